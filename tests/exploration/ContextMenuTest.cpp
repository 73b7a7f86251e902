// The context menu of the local map: which rows a right click offers for the member's situation
// and the clicked tile, how the menu is shown and pinned, when it does not open, and what each
// chosen row sets in motion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeAudio.h"
#include "GlobalContextScope.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "SectorIsland.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/text/Localization.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/PathArrivals.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/rules/TileTools.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/view/MapMemory.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "story/Tutorial.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {
// Kept apart from the other test files of this folder, which are compiled in one batch.
namespace contextmenutest {

constexpr int kAxe = 1, kFishingRod = 4, kShovel = 6, kPickaxe = 7, kFlask = 22;
// The tests load no sounds, so a request for the menu sound shows up as this printed line.
// Searching the captured output for it is how they know that the sound was asked for.
const std::string kMenuSound = "(SoundManager) no sound 2 in bank 0";

using MenuWorld = testsupport::SectorIslandWorld;

// Accepts null, since the inspection of a bare tile passes no object; otherwise gives the id, such
// as "#500".
std::string nameOf(const MapObject* object) { return object ? "#" + std::to_string(object->id) : "null"; }

// Records every hand-over to the windows and orders of other parts.
class RecordingLogic : public Logic {
public:
    using Logic::Logic;
    void approachObject(MapObject* object, Player*) override { calls.push_back("approachObject " + nameOf(object)); }
    void leaveContainerTo(int x, int y, int mode) override {
        calls.push_back(at("leaveContainerTo", x, y) + " mode " + std::to_string(mode));
    }
    // Records whether the tile passed on is the very tile of the menu. The pointers are compared
    // at the moment of the call, so the menu's tile must still be set when a row hands over.
    void showObjectInfo(MapObject* object, SMapTile* tile) override {
        calls.push_back("showObjectInfo " + nameOf(object) + (tile == contextMenu.tile ? " tile" : " other"));
    }
    void showInspectionWindow(MapObject* object, SMapTile* tile) override {
        calls.push_back("showInspectionWindow " + nameOf(object) + (tile == contextMenu.tile ? " tile" : " other"));
    }
    void examineObject(MapObject* object) override { calls.push_back("examineObject " + nameOf(object)); }
    // Yields for example "useToolOnTile 6 (12,10) #500 #501": the tool, the tile, then the objects
    // in the order given. With no objects the text ends after the tile.
    void useToolOnTile(int tool, int x, int y, const std::vector<MapObject*>& objects) override {
        std::string text = "useToolOnTile " + std::to_string(tool) + at("", x, y);
        for (const MapObject* object : objects) text += " " + nameOf(object);
        calls.push_back(text);
    }
    void engageTarget(MapObject* attacker, MapObject* target) override {
        calls.push_back("engageTarget " + nameOf(attacker) + " " + nameOf(target));
    }
    bool triggerActionById(int action) override {
        calls.push_back("triggerActionById " + std::to_string(action));
        return true;
    }
    // The arrival is only written down, not carried out, so the tests can compare the stored
    // action and target without the camp, swim or climb that would follow.
    void pathEnded(DynamicMapObject* object, int action, int target) override {
        calls.push_back("pathEnded " + nameOf(object) + " " + std::to_string(action) + " " + std::to_string(target));
    }
    // The steps of a walk are only counted: what a step does to the world is not this menu's.
    void pathStep(DynamicMapObject*, int, int, int, int) override { ++steps; }
    int steps = 0;
    // In order of the calls, which matters where a row makes two: an attack must engage the target
    // before it triggers its action.
    std::vector<std::string> calls;

private:
    static std::string at(const std::string& what, int x, int y) {
        return what + " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
};

using MessageGUI = testsupport::MessageGui;

// One row as the player sees it: its text, entry id, integer value and accessory.
struct Row {
    std::string title;
    // What the row does when chosen: handleContextAction prints this id and acts on it. The cave
    // rows use hashes of a name in place of small numbers.
    int32_t id;
    // Index into the objects under the click, or -1 for the tile itself. With an animal and a
    // campsite there, value 1 on a title row means the campsite.
    int32_t iValue;
    int accessory;
    // Lets whole vectors of rows be compared at once, so a missing, extra or reordered row fails
    // as well as a wrong field.
    bool operator==(const Row& other) const {
        return title == other.title && id == other.id && iValue == other.iValue && accessory == other.accessory;
    }
};

// Used by the test framework to print rows when a comparison fails, nearly in the form in which
// the tables write them.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{\"" << row.title << "\", " << row.id << ", " << row.iValue << ", " << row.accessory << "}";
}

// The text is translated when a table is built, which happens after SetUp has loaded the strings.
// The row keeps its own copy, so it stays valid when rebuild() deletes the localization.
Row act(const std::string& key, int32_t id, int32_t iValue = 0) { return {translate(key), id, iValue, 0}; }
// A row that names something. Id 9 leads to the information about it; a village passes its own id
// instead.
Row title(const std::string& key, int32_t iValue, int32_t id = 9) { return {translate(key), id, iValue, 3}; }

// Sector (0, 0), all at height 0: land up to x = 29, water from x = 30. The member stands at
// (10, 10), remembers every tile, and the view shows the map from its corner at scale 1.
class ContextMenu : public ::testing::Test {
protected:
    // Runs before each test and again from rebuild(), so whatever a case may change on the member,
    // world or game has to be set anew here.
    void SetUp() override {
        // A fixed seed gives each case the same sequence from std::rand.
        std::srand(1);
        setScaleFactor(1);
        game.state = STATE_EXPLORATION;
        game.season = 1;
        world = new MenuWorld(&game);
        world->setWorldSize(Map::kSectorTiles, Map::kSectorTiles);
        game.world = world;
        game.logic = logic = new RecordingLogic(&game);
        game.party = new Party(&game);
        game.pathFinder = new PathFinder(&game);
        game.gui = messages = new MessageGUI(game.interfaceHost());
        game.viewport = new Viewport(&game, 0, 0, 703, 600, 1);
        game.tutorial = new Tutorial(&game);
        game.soundManager = new SoundManager(&game, std::make_unique<testsupport::FakeDevice>());
        game.localization = new Localization(&game);
        // The rows are compared by their translated text, so the real English strings are needed.
        ASSERT_TRUE(game.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(&game);
        map = testsupport::makeSectorMap(game, [](SMapTile& t) { t.land = t.x < 30 ? 1 : 0; });
        // The world only borrows the map; the fixture owns it and TearDown takes it away from the
        // world again.
        world->map = map.get();
        member = testsupport::addPartyMember(game, 100);
        place(member, 10, 10);
        // The member must remember a tile for a route to lead over it and for a click on it to
        // open a menu. Cases that need an unknown tile set it back to 0.
        for (int y = 0; y < Map::kSectorTiles; ++y)
            for (int x = 0; x < Map::kSectorTiles; ++x) member->mapMemory->set(x, y, 1);
        // The source reads the mouse field at each query, so a test moves the pointer by assigning
        // to it. The lambda holds this fixture, which is why TearDown has to remove it.
        gui::setMousePositionSource([this](const Game*) { return mouse; });
    }
    // Unhooks what would outlive the fixture or point into it: the global mouse source, the pinned
    // menu and the borrowed map. It leaves the subsystems alive, so rebuild() can delete them
    // afterwards in order.
    void TearDown() override {
        gui::setMousePositionSource(nullptr);
        world->clearPinnedWidgets();
        world->map = nullptr;
    }
    // A fresh game for the next case of a table: the subsystems go in the game's own order.
    void rebuild() {
        TearDown();
        // Takes the pointer by reference and nulls it, so nothing is left pointing at a deleted
        // subsystem while the next ones are made.
        auto drop = [](auto*& subsystem) {
            delete subsystem;
            subsystem = nullptr;
        };
        drop(game.localization);
        drop(game.world);
        drop(game.soundManager);
        drop(game.tutorial);
        drop(game.party);
        drop(game.logic);
        drop(game.gui);
        drop(game.pathFinder);
        drop(game.viewport);
        // Freed only after the world, party and path finder that worked on it are gone.
        map.reset();
        // Numbering restarts so that a table can name its objects in advance: the first one made
        // in each case is #500, the second #501.
        nextId = 500;
        SetUp();
    }

    // Puts the object at the middle of its 32 unit tile: (10, 10) becomes (336, 336).
    static void place(MapObject* object, int x, int y) { object->setPosition(float(x * 32 + 16), float(y * 32 + 16)); }
    SMapTile* tile(int x, int y) { return map->getTile(x, y); }

    // The tile's own object of a layer (trees, villages, stalagmites).
    MapObject* tileObject(int x, int y, uint8_t kind, int layer = LAYER_SURFACE) {
        // Stored in the tile's slot for the layer and not in the world's object lists, unlike
        // placed(). A second object on the same tile and layer would replace the first in that
        // slot.
        auto* object = new MapObject(nullptr, kind);
        object->id = nextId++;
        object->layer = uint8_t(layer);
        place(object, x, y);
        tile(x, y)->objects[layer] = object;
        return object;
    }
    // A stock of 0 or more is a standing tree and blocks its tile; a negative stock is a stump
    // that can be walked onto. The flag has to be set along with the stock, because the route
    // search goes by the tile.
    MapObject* tree(int x, int y, int stock) {
        MapObject* object = tileObject(x, y, OBJECT_TREE);
        object->stateWords[stateword::kTreeStock] = stock;
        if (stock >= 0) tile(x, y)->flags |= TILE_OBSTACLE;
        return object;
    }
    // An object placed in play, in view.
    MapObject* placed(int x, int y, uint8_t kind, int layer = LAYER_SURFACE) {
        auto* object = new MapObject(nullptr, kind);
        object->id = nextId++;
        object->layer = uint8_t(layer);
        object->onScreen = 1;
        place(object, x, y);
        // Entered in the list of all static objects and in the list of visible ones, matching the
        // onScreen mark set above.
        world->staticObjects.push_back(object);
        world->visibleStaticObjects.push_back(object);
        return object;
    }
    // A flag is a plain object whose marker word holds the marker value; without that word it
    // would be just a plain object.
    MapObject* marker(int x, int y, int layer = LAYER_SURFACE) {
        MapObject* object = placed(x, y, OBJECT_PLAIN, layer);
        object->stateWords[stateword::kMarker] = kMarkerValue;
        return object;
    }
    // A dead animal stays on its tile and is still named by the menu, but gets no attack row.
    Animal* animal(int x, int y, bool dead = false) {
        auto* beast = new Animal(ANIMAL_BEAR);
        beast->id = nextId++;
        beast->onScreen = 1;
        if (dead) beast->stateFlags |= ANIMAL_DEAD;
        place(beast, x, y);
        world->queueAnimal(beast);
        return beast;
    }
    // The id is chosen by the caller and not drawn from nextId, since a member is tied to a vessel
    // by id. The ship is entered both in the party's vessels and among the registry's active
    // objects.
    Ship* ship(int x, int y, int32_t id) {
        auto* vessel = new Ship(id);
        vessel->game = &game;
        vessel->onScreen = 1;
        place(vessel, x, y);
        game.party->vessels.push_back(vessel);
        logic->registry.activeObjects.push_back(vessel);
        return vessel;
    }
    void give(int type) {
        auto* item = new InventoryItem();
        item->type = uint8_t(type);
        member->inventory->addItem(item, true);
    }
    // Makes vessel 5 and ties the member to it by id, so other ships in a case need another id;
    // the tables use 6. The member's own position is left alone, and the rows offered aboard go by
    // where the vessel is.
    void board(int x, int y) {
        ship(x, y, 5);
        member->params->vesselID = 5;
    }
    void swimAt(int x, int y) {
        place(member, x, y);
        member->swimming = 1;
    }
    // Gives the member 3 moves, because leaving a camp is offered only with moves left. A case
    // that wants none must set movesLeft after this call.
    MapObject* campAt(int x, int y, int layer = LAYER_SURFACE) {
        MapObject* camp = placed(x, y, OBJECT_CAMP, layer);
        member->params->campID = camp->id;
        member->movesLeft = 3;
        return camp;
    }
    // The member's flag, its layer and the world's level must all say cave together. The floor
    // flag goes on (10, 10), where SetUp placed the member; a tile without it is solid rock.
    void goUnderground() {
        member->params->flags |= MEMBER_IN_CAVE;
        member->layer = LAYER_CAVE;
        world->level = LEVEL_CAVE;
        tile(10, 10)->flags |= TILE_CAVE_FLOOR;
    }
    // The member forgets the tiles around (x, y), so no remembered route leads there.
    void fenceOff(int x, int y) {
        // The middle tile itself stays remembered. A tile the member never saw opens no menu at
        // all, so forgetting it too would hide the very case being tested: seen but out of reach.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) member->mapMemory->set(x + dx, y + dy, 0);
    }
    // Replaces the step flags and does not add to them, so a case must pass all the flags it needs
    // in one call.
    void tutorial(uint32_t flags) {
        game.state = STATE_TUTORIAL;
        game.tutorial->stepFlags = flags;
    }

    // A right click's menu for the tile under the window point: what it printed.
    std::string openAt(int screenX, int screenY) {
        // The path finder is built here, after the case has arranged its world, so that obstacles,
        // forgotten tiles and changed seasons are in the grid when the menu looks for its route.
        mouse = {screenX, screenY};
        game.pathFinder->build({map.get()});
        return testsupport::captureStdout([&] { logic->populateContextSensitiveActionMenu(); });
    }
    // Works while the view starts at the map's corner at scale 1, where a window point equals a
    // map point: tile (12, 10) is clicked at (400, 336).
    std::string open(int x, int y) { return openAt(x * 32 + 16, y * 32 + 16); }

    // The rows under the header of the shown menu; none when no menu shows.
    std::vector<Row> rows() const {
        std::vector<Row> out;
        if (!logic->contextMenu.menuWindow || !logic->contextMenu.menuList) return out;
        const gui::ListDataSource* source = logic->contextMenu.menuList->getDataSource();
        // Starts at 1 to skip the header. entryIds has an entry for the header too, so the same
        // index serves the list and the ids.
        for (int i = 1; i < source->countItems(); ++i) {
            const gui::ListDataItem* item = source->getItemAtIndex(i);
            out.push_back({item->title, logic->contextMenu.entryIds[size_t(i)], item->iValue1, item->accessoryType});
        }
        return out;
    }

    // Declared before the map and so destroyed after it, which is another reason for TearDown to
    // clear the world's map pointer first.
    Game game;
    MenuWorld* world = nullptr;
    RecordingLogic* logic = nullptr;
    MessageGUI* messages = nullptr;
    std::unique_ptr<Map> map;
    Player* member = nullptr;
    sf::Vector2i mouse;
    int32_t nextId = 500;
    testsupport::GlobalContextScope context;
};

// --- Which rows a situation offers.

struct Situation {
    const char* name;
    // Runs after rebuild(), which replaces the member, world and logic. It must therefore reach
    // them through the captured fixture and not through pointers copied when the table was built.
    std::function<void()> arrange;
    std::pair<int, int> click;
    std::vector<Row> rows; // empty: no menu shows
    // The tool the menu remembers for its tool row; 0 when no row needs one, including work done
    // by hand.
    int32_t tool = 0;
};

class ContextRows : public ContextMenu {
protected:
    // Each case gets a fresh game, then its arrangement, then the click. The checks are not fatal,
    // so one wrong case does not hide the results of those after it.
    void check(const std::vector<Situation>& cases) {
        for (const Situation& c : cases) {
            rebuild();
            c.arrange();
            const std::string printed = open(c.click.first, c.click.second);
            EXPECT_EQ(rows(), c.rows) << c.name;
            EXPECT_EQ(logic->contextMenu.tool, c.tool) << c.name;
            // The sound plays exactly when a menu shows.
            EXPECT_EQ(printed.find(kMenuSound) != std::string::npos, !c.rows.empty()) << c.name << "\n" << printed;
        }
    }
};

// The values in the rows number the objects found at the click. A move row needs a remembered
// route and a tile that can be entered, and it comes before the object rows. Reach matters for
// trees, animals, rocks and herbs, but not for a ship.
TEST_F(ContextRows, LandTilesAndWhatStandsOnThem) {
    check({
        {"the member's own tile offers a camp but no walk", [] {}, {10, 10}, {act("ctx_action_set_up_camp", 15)}},
        {"a campsite on the own tile is named and entered instead",
         [this] { placed(10, 10, OBJECT_CAMP); },
         {10, 10},
         {title("ctx_object_campsite", 0), act("ctx_action_enter", 6, 0)}},
        {"free land nearby", [] {}, {12, 10}, {act("ctx_action_move_to", 1), act("ctx_action_set_up_camp", 15)}},
        {"a standing tree is reached through its blocked tile and felled with the axe",
         [this] {
             // A stock of 10 blocks the tile, so there is no move row, yet the tree can be felled
             // because the route may end on the blocked tile.
             tree(12, 10, 10);
             give(kAxe);
         },
         {12, 10},
         {title("ctx_tile_forest", 0), act("ctx_action_cut_down", 16, 0)},
         kAxe},
        {"a tree out of reach is only named",
         [this] {
             tree(20, 20, 10);
             fenceOff(20, 20);
             give(kAxe);
         },
         {20, 20},
         {title("ctx_tile_forest", 0)}},
        {"a stump is walked onto and dug up with the shovel",
         [this] {
             tree(12, 10, -1);
             give(kShovel);
         },
         {12, 10},
         {act("ctx_action_move_to", 1), title("ctx_tile_forest", 0), act("ctx_action_remove_stump", 16, 0)},
         kShovel},
        {"a standing tree without the axe",
         [this] { tree(12, 10, 10); },
         {12, 10},
         {title("ctx_tile_forest", 0)}},
        {"animals first, then a rock and a bush; the dead animal cannot be attacked",
         [this] {
             // The four objects take the values 0 to 3 in the expected rows: the living animal,
             // the dead one, the rock and the bush. Digging therefore carries 3, the bush, and not
             // the rock.
             animal(12, 10);
             animal(12, 10, true);
             placed(12, 10, OBJECT_ROCK);
             placed(12, 10, OBJECT_BUSH);
             give(kShovel);
         },
         {12, 10},
         {act("ctx_action_move_to", 1), act("ctx_action_set_up_camp", 15), title("ctx_object_animal", 0),
          act("ctx_action_attack", 12, 0), title("ctx_object_animal", 1), title("ctx_object_stone", 2),
          title("ctx_object_bush", 3), act("ctx_action_dig_out", 16, 3)},
         kShovel},
        {"a rock, a bush and an animal out of reach are not listed",
         [this] {
             animal(20, 20);
             placed(20, 20, OBJECT_ROCK);
             placed(20, 20, OBJECT_BUSH);
             fenceOff(20, 20);
             give(kShovel);
         },
         {20, 20},
         {}},
        {"a ship out of reach is listed, and its water offers nothing more",
         [this] {
             // The member on land cannot walk to x = 40, which is water. The animal on the same
             // tile is dropped for that reason, while the ship keeps value 0 and its embark row.
             ship(40, 10, 6);
             animal(40, 10);
         },
         {40, 10},
         {title("ctx_object_chatellin", 0), act("ctx_action_embark", 5, 0)}},
        {"a village is named with its own id and cannot be walked onto",
         [this] { tileObject(12, 10, OBJECT_VILLAGE); },
         {12, 10},
         {title("ctx_object_village", 0, 9999)}},
        {"a guardian eye and a flag marker",
         [this] {
             // The eye is object 0 and the flag object 1, so each action row must carry the value
             // of its own object.
             placed(12, 10, OBJECT_GUARDIAN_EYE);
             marker(12, 10);
         },
         {12, 10},
         {act("ctx_action_move_to", 1), act("ctx_action_set_up_camp", 15), act("ctx_action_examine_object", 18, 0),
          act("ctx_action_pick_up_flag", 14, 1)}},
        {"herbs on an explored tile",
         [this] {
             // The herbs belong to the tile and not to an object, hence the value -1 in the row
             // that names it.
             tile(12, 10)->features |= FEATURE_HEALING_HERBS;
             tile(12, 10)->flags |= TILE_EXPLORED;
         },
         {12, 10},
         {act("ctx_action_move_to", 1), act("ctx_action_set_up_camp", 15), title("ctx_tile_meadow", -1)}},
        {"herbs on an explored tile out of reach are not named",
         [this] {
             tile(20, 20)->features |= FEATURE_HEALING_HERBS;
             tile(20, 20)->flags |= TILE_EXPLORED;
             fenceOff(20, 20);
         },
         {20, 20},
         {}},
        {"herbs on a tile out of sight are not named",
         [this] {
             // Explored and in reach like the herbs above; the hidden flag alone removes the
             // naming row, while moving and camping remain.
             tile(12, 10)->features |= FEATURE_SPICES;
             tile(12, 10)->flags |= TILE_EXPLORED | TILE_HIDDEN;
         },
         {12, 10},
         {act("ctx_action_move_to", 1), act("ctx_action_set_up_camp", 15)}},
        {"a busy member on an empty tile gets nothing",
         [this] { member->action.actionState = ACTION_RESTING; },
         {12, 10},
         {}},
    });
}

TEST_F(ContextRows, HeightsAndCaveEntrances) {
    // Sets the heights of the member's tile and of its eastern neighbour. A difference of one is
    // enough to replace both the move and the camp row by a climb.
    auto step = [this](int own, int other) {
        tile(10, 10)->height = uint8_t(own);
        tile(11, 10)->height = uint8_t(other);
    };
    check({
        {"a step up", [=] { step(1, 2); }, {11, 10}, {act("ctx_action_climb_up", 13)}},
        {"a step down", [=] { step(2, 1); }, {11, 10}, {act("ctx_action_climb_down", 13)}},
        {"the tutorial offers no climbing",
         [=, this] {
             step(1, 2);
             tutorial(TUTORIAL_HUD_SHOWN);
         },
         {11, 10},
         {}},
        {"a light shaft leads down",
         [this] { tile(12, 10)->flags |= TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT; },
         {12, 10},
         {act("ctx_action_move_to", 1), act("ctx_action_enter_cave", hash("enterCave"), 0)}},
        {"a small shaft is widened with the shovel",
         [this] {
             // The small shaft offers no way down, only the widening, and that only with the
             // shovel. The case after this one repeats the tile without it.
             tile(12, 10)->flags |= TILE_CAVE_FLOOR | TILE_SMALL_LIGHT_SHAFT;
             give(kShovel);
         },
         {12, 10},
         {act("ctx_action_move_to", 1), act("ctx_expand_cave_entrance", hash("expandCaveEnt"), 0)},
         kShovel},
        {"a small shaft without the shovel",
         [this] { tile(12, 10)->flags |= TILE_CAVE_FLOOR | TILE_SMALL_LIGHT_SHAFT; },
         {12, 10},
         {act("ctx_action_move_to", 1)}},
    });
}

// Land ends at x = 29, so a vessel at (30, 10) lies right at the shore. Season 3 turns the same
// water into ice that can be walked and camped on, and a tile flagged as an obstacle is then a
// hole in it.
TEST_F(ContextRows, WaterIceAndVessels) {
    check({
        {"aboard, open water holding another ship cannot be sailed to",
         [this] {
             // The other ship takes away both sailing and swimming to its tile, and it is named
             // without an embark row while the member is already aboard.
             board(30, 10);
             ship(32, 10, 6);
         },
         {32, 10},
         {title("ctx_object_chatellin", 0)}},
        {"aboard, free water", [this] { board(30, 10); }, {32, 10},
         {act("ctx_action_sail_to", 2), act("action_swim", 17)}},
        {"aboard, the free land beside the vessel", [this] { board(30, 10); }, {29, 10},
         {act("action_disembark", 7, 0)}},
        {"aboard, land two tiles away", [this] { board(30, 10); }, {28, 10}, {}},
        {"aboard in the tutorial: sailing but no swimming",
         [this] {
             board(30, 10);
             tutorial(TUTORIAL_HUD_SHOWN);
         },
         {32, 10},
         {act("ctx_action_sail_to", 2)}},
        {"winter: the ice carries, and the pickaxe breaks it",
         [this] {
             // The member starts at x = 27, four tiles from the click, so the route has to cross
             // the ice at x = 30.
             game.season = 3;
             place(member, 27, 10);
             give(kPickaxe);
         },
         {31, 10},
         {act("ctx_action_move_to", 1), act("ctx_action_set_up_camp", 15), act("ctx_action_break_ice", 16, 0)},
         kPickaxe},
        {"winter: a hole in the ice is swum, drunk and fished",
         [this] {
             // With both flask and rod in the pack the rows appear in a fixed order, and only the
             // rod is remembered as the tool; filling and drinking need none.
             game.season = 3;
             place(member, 27, 10);
             tile(31, 10)->flags |= TILE_OBSTACLE;
             give(kFlask);
             give(kFishingRod);
         },
         {31, 10},
         {act("ctx_action_move_to", 1), act("action_swim", 17), act("action_fill_up_flask", 10), act("action_drink", 11),
          act("ctx_action_ice_fish", 16, 0)},
         kFishingRod},
        {"summer water from the shore",
         [this] {
             // The member stands two tiles from the water. Swimming and fishing are still offered,
             // because the approach to the shore is part of the chosen action.
             place(member, 28, 10);
             give(kFishingRod);
         },
         {30, 10},
         {act("action_swim", 17), act("action_drink", 11), act("ctx_action_fish", 16, 0)},
         kFishingRod},
        {"the tutorial offers drinking but no swimming",
         [this] {
             place(member, 28, 10);
             tutorial(TUTORIAL_HUD_SHOWN);
         },
         {30, 10},
         {act("action_drink", 11)}},
        {"a swimmer clicking land climbs out and is not walked there", [this] { swimAt(31, 10); }, {29, 10},
         {act("ctx_action_exit_water", 13, 0)}},
        {"a swimmer clicking open water only swims there", [this] { swimAt(31, 10); }, {33, 10},
         {act("ctx_action_swim_to", 1)}},
    });
}

// Leaving goes to the camp's own tile or a neighbouring one and needs moves left. In the tutorial
// it also waits for the step flag that sends the player outside.
TEST_F(ContextRows, LeavingACampsite) {
    check({
        {"the neighbouring tile", [this] { campAt(10, 10); }, {11, 10}, {act("ctx_action_leave_to", 8, 0)}},
        {"the camp's own tile", [this] { campAt(10, 10); }, {10, 10},
         {title("ctx_object_campsite", 0), act("ctx_action_leave", 8, 0)}},
        {"no moves left this turn",
         [this] {
             campAt(10, 10);
             // Has to follow campAt(), which hands out 3 moves.
             member->movesLeft = 0;
         },
         {11, 10},
         {}},
        {"the tutorial before its leave step",
         [this] {
             campAt(10, 10);
             tutorial(TUTORIAL_HUD_SHOWN);
         },
         {10, 10},
         {title("ctx_object_campsite", 0)}},
        {"the tutorial after its leave step",
         [this] {
             campAt(10, 10);
             tutorial(TUTORIAL_HUD_SHOWN | TUTORIAL_GUIDE_OUTSIDE);
         },
         {11, 10},
         {act("ctx_action_leave_to", 8, 0)}},
    });
}

// None of these cases offers a move or camp row; underground the menu holds only what can be done
// at the tile. The cases aboard, in a camp and swimming use the same light shaft as the first one,
// so only the member's state can explain their empty menus.
TEST_F(ContextRows, TheCaveLevel) {
    // Adds the floor flag and keeps the other flags. Without it a tile counts as solid rock and
    // offers digging.
    auto floor = [this](int x, int y) { tile(x, y)->flags |= TILE_CAVE_FLOOR; };
    check({
        {"a light shaft leads out",
         [=, this] {
             goUnderground();
             tile(11, 10)->flags |= TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT;
         },
         {11, 10},
         {act("ctx_action_exit_cave", hash("exitCave"))}},
        {"aboard, nothing",
         [=, this] {
             goUnderground();
             board(30, 10);
             tile(11, 10)->flags |= TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT;
         },
         {11, 10},
         {}},
        {"in a campsite, nothing",
         [=, this] {
             goUnderground();
             campAt(10, 10, LAYER_CAVE);
             tile(11, 10)->flags |= TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT;
         },
         {11, 10},
         {}},
        {"swimming, nothing",
         [=, this] {
             goUnderground();
             member->swimming = 1;
             tile(11, 10)->flags |= TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT;
         },
         {11, 10},
         {}},
        {"solid rock is dug into with the pickaxe",
         [this] {
             // The clicked tile is left without a floor flag, which is what makes it rock here.
             goUnderground();
             give(kPickaxe);
         },
         {11, 10},
         {act("ctx_action_excavate_wall", hash("digOut"))},
         kPickaxe},
        {"solid rock without the pickaxe", [this] { goUnderground(); }, {11, 10}, {}},
        {"a stalagmite is cleared with the pickaxe",
         [=, this] {
             goUnderground();
             floor(11, 10);
             tileObject(11, 10, OBJECT_STALAGMITE, LAYER_CAVE);
             give(kPickaxe);
         },
         {11, 10},
         {act("ctx_action_clear_way", hash("digOut"))},
         kPickaxe},
        {"a stalagmite is cleared by hand",
         [=, this] {
             goUnderground();
             floor(11, 10);
             tileObject(11, 10, OBJECT_STALAGMITE, LAYER_CAVE);
             // The shovel is no help against a stalagmite: the row changes to the one done by hand
             // and no tool is remembered.
             give(kShovel);
         },
         {11, 10},
         {act("ctx_action_clear_way", hash("lemmeSmash"))}},
        {"a puddle",
         [=, this] {
             goUnderground();
             floor(11, 10);
             tile(11, 10)->features |= FEATURE_CAVE_WATER;
             give(kFlask);
         },
         {11, 10},
         {act("action_fill_up_flask", 10), act("action_drink", 11)}},
        {"a mossy rock on a floor that yields",
         [=, this] {
             goUnderground();
             floor(11, 10);
             tileObject(11, 10, OBJECT_MOSSY_ROCK, LAYER_CAVE);
             // The yield gives the tile a row of its own with value -1, listed after the rock that
             // stands on it.
             tile(11, 10)->yields[0].itemType = 44;
             tile(11, 10)->yields[0].amount = 2.0f;
         },
         {11, 10},
         {title("ctx_object_mossy_rock", 0), title("ctx_tile_cavefloor", -1)}},
        {"a flag marker in reach",
         [=, this] {
             goUnderground();
             floor(11, 10);
             marker(11, 10, LAYER_CAVE);
         },
         {11, 10},
         {act("ctx_action_pick_up_flag", 14, 0)}},
        {"a flag marker out of reach",
         [=, this] {
             // Same flag as in the case before, but no floor joins (20, 20) to the member, so it
             // cannot be picked up. A campsite at that distance is still offered.
             goUnderground();
             floor(20, 20);
             marker(20, 20, LAYER_CAVE);
         },
         {20, 20},
         {}},
        {"a campsite out of reach is still entered",
         [=, this] {
             goUnderground();
             floor(20, 20);
             placed(20, 20, OBJECT_CAMP, LAYER_CAVE);
         },
         {20, 20},
         {title("ctx_object_campsite", 0), act("ctx_action_enter", 6, 0)}},
    });
}

// --- The route the move rows reuse.

TEST_F(ContextMenu, TheRouteMayEndOnABlockedTileWhichStaysBlocked) {
    // The member is at (10, 10), so the route is (11, 10) and then the tree's tile. The start is
    // not part of it, which makes the length 2.
    tree(12, 10, 10);
    open(12, 10);
    PathFinder& finder = *game.pathFinder;
    const int target = finder.gridIndex(12, 10);
    ASSERT_EQ(logic->contextMenu.pathLength, 2);
    EXPECT_EQ(logic->contextMenu.path[0], target); // written from the target back
    EXPECT_EQ(logic->contextMenu.path[1], finder.gridIndex(11, 10));
    // Whatever lets the route end on the tree must not linger in the grid, or later walks could
    // pass through it.
    EXPECT_TRUE(finder.node(target).flags & NODE_BLOCKED);
    // A cave route is not let onto a cave obstacle.
    rebuild();
    goUnderground();
    // A cave obstacle, unlike a blocked surface tile, is not opened up for the route, so the
    // length is 0 even for a direct neighbour.
    tile(11, 10)->flags |= TILE_CAVE_FLOOR | TILE_CAVE_OBSTACLE;
    marker(11, 10, LAYER_CAVE);
    open(11, 10);
    EXPECT_EQ(logic->contextMenu.pathLength, 0);
    // Asked of the game's current path finder: the reference taken above belongs to the one that
    // rebuild() deleted.
    EXPECT_TRUE(game.pathFinder->node(game.pathFinder->gridIndex(11, 10)).flags & NODE_CAVE_BLOCKED);
}

// --- Showing the menu.

TEST_F(ContextMenu, AShownMenuIsSizedAndPinnedBesideThePointer) {
    // Run at two scales, because the window is laid out in scaled pixels while the pin is kept in
    // unscaled map units.
    for (int s : {1, 2}) {
        rebuild();
        setScaleFactor(s);
        game.viewport->scale = s;
        // The view begins two tiles in and one tile down at either scale, so the same map tile is
        // clicked both times.
        game.viewport->view.left = 64 * s;
        game.viewport->view.top = 32 * s;
        // Window point (100·s + 5, 40·s + 3): world tile ((100·s + 5 + 64·s) / 32s, ...) = (5, 2).
        const int mx = 100 * s + 5, my = 40 * s + 3;
        const std::string printed = openAt(mx, my);
        EXPECT_EQ(logic->contextMenu.tileX, (mx + 64 * s) / (32 * s)) << s;
        EXPECT_EQ(logic->contextMenu.tileY, (my + 32 * s) / (32 * s)) << s;
        ASSERT_NE(logic->contextMenu.menuWindow, nullptr) << printed;
        gui::List* list = logic->contextMenu.menuList;
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getParent(), logic->contextMenu.menuWindow);
        EXPECT_EQ(list->id, 21);
        EXPECT_EQ(list->rowHeight, 13 - s);
        EXPECT_EQ(list->textColor, 3);
        EXPECT_FALSE(list->separators);
        EXPECT_FALSE(list->showSelection);
        EXPECT_FALSE(list->sounds);
        const int n = list->getDataSource()->countItems();
        EXPECT_EQ(n, 3); // header, move, camp
        EXPECT_EQ(list->visibleRows, n);
        EXPECT_TRUE(list->getDataSource()->getItemAtIndex(0)->isHeader());
        EXPECT_EQ(list->getDataSource()->getItemAtIndex(0)->title, "Actions");
        const gui::Widget* window = logic->contextMenu.menuWindow;
        // The margins around the list grow with the scale: 8 by 13 pixels at scale 1, 16 by 26 at
        // scale 2.
        EXPECT_EQ(window->getWidth() - list->getWidth(), 8 * s);
        EXPECT_EQ(window->getHeight() - list->getHeight(), 13 * s);
        // The pointer image sits under the middle of the window.
        const gui::Widget* arrow = window->children.back();
        EXPECT_EQ(arrow->getType(), gui::WIDGET_IMAGE);
        EXPECT_EQ(arrow->getX(), window->getWidth() / 2 - 6 * s);
        EXPECT_EQ(arrow->getY(), window->getHeight() - 4 * s);
        ASSERT_EQ(world->pinnedWidgets.size(), 1u);
        const PinnedWidget& pin = *world->pinnedWidgets[0];
        EXPECT_EQ(pin.widget, window);
        EXPECT_EQ(pin.origin, 7);
        // At scale 2 the pointer is at 205, 83, and integer division gives x = 64 + 2 + 102 = 168
        // and y = 32 + 12 + 41 = 85. At scale 1 the same sums give 170 and 81.
        EXPECT_EQ(pin.x, 64 + s + mx / s) << s;
        EXPECT_EQ(pin.y, 32 + 6 * s + my / s) << s;
        EXPECT_EQ(pin.subjectObject, nullptr);
        // Pinned about the clicked tile, so the menu goes when the tile's sector leaves.
        EXPECT_EQ(pin.subjectTile, logic->contextMenu.tile);
        EXPECT_NE(pin.subjectTile, nullptr);
        EXPECT_EQ(testsupport::linesContaining(printed, "populateContextSensitiveActionMenu"), 1);
        EXPECT_EQ(testsupport::linesContaining(printed, kMenuSound), 1);
    }
}

// Five ways to end without a menu. The first four give up before a tile is kept; the last gets as
// far as building the window and finds nothing to put under the header.
TEST_F(ContextMenu, NothingOpensWithoutATileASeenTileOrTheTutorialsLeave) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::pair<int, int> click;
        const char* diagnostic; // the line after the first one; "" for none
        // True only for the menu that was built and then dropped: its tile is still remembered
        // although no window shows.
        bool tileKept;
    };
    const Case cases[] = {
        {"no tile under the pointer", [] {}, {200, 10}, "NULL tile at 200 10\n", false},
        {"a surface tile the member never saw", [this] { member->mapMemory->set(12, 10, 0); }, {12, 10}, "", false},
        {"the tutorial before the menu's step", [this] { tutorial(0); }, {12, 10}, "", false},
        {"a dead member", [this] { member->params->flags |= MEMBER_DEAD; }, {12, 10}, "", false},
        {"only the header", [this] { member->action.actionState = ACTION_RESTING; }, {12, 10}, "", true},
    };
    const std::string first = "populateContextSensitiveActionMenu\n";
    for (const Case& c : cases) {
        rebuild();
        c.arrange();
        const std::string printed = open(c.click.first, c.click.second);
        // This line is printed whatever the outcome, so a test can count the attempts to open a
        // menu separately from the menus shown.
        EXPECT_EQ(printed.substr(0, first.size()), first) << c.name;
        EXPECT_EQ(testsupport::linesContaining(printed, "NULL tile"), *c.diagnostic ? 1 : 0) << c.name;
        if (*c.diagnostic) EXPECT_EQ(printed.substr(first.size()), c.diagnostic) << c.name;
        EXPECT_EQ(logic->contextMenu.menuWindow, nullptr) << c.name;
        EXPECT_TRUE(world->pinnedWidgets.empty()) << c.name;
        EXPECT_EQ(logic->contextMenu.tile != nullptr, c.tileKept) << c.name;
        EXPECT_EQ(testsupport::linesContaining(printed, kMenuSound), 0) << c.name;
    }
    // The window built for a menu of only its header is handed to the deletion queue.
    const std::vector<gui::Widget*>& shown = game.gui->getRootWidget(-1)->children;
    // Looks at the game left by the last case, so the case with only the header has to stay at the
    // end of the table.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]->pendingRemoval);
}

// --- The right button.

TEST_F(ContextMenu, TheRightReleaseOpensClosesOrPutsTheItemAway) {
    sf::Event release;
    release.type = sf::Event::MouseButtonReleased;
    release.mouseButton = {sf::Mouse::Right, 12 * 32 + 16, 10 * 32 + 16};
    // The grid is built anew before each release, and the output tells whether the menu code ran
    // at all.
    auto rightRelease = [&] {
        game.pathFinder->build({map.get()});
        return testsupport::captureStdout([&] { logic->onEventSystem(release); });
    };
    mouse = {12 * 32 + 16, 10 * 32 + 16};

    // The menu opens, and the next right release only closes it.
    EXPECT_EQ(testsupport::linesContaining(rightRelease(), "populateContextSensitiveActionMenu"), 1);
    ASSERT_EQ(world->pinnedWidgets.size(), 1u);
    // Kept because the menu forgets its window on closing. The window is only marked for removal
    // at that point and can still be examined.
    gui::Widget* first = logic->contextMenu.menuWindow;
    EXPECT_EQ(testsupport::linesContaining(rightRelease(), "populateContextSensitiveActionMenu"), 0);
    EXPECT_TRUE(world->pinnedWidgets.empty());
    EXPECT_TRUE(first->pendingRemoval);

    // An item in use is put away instead.
    logic->tools.activeType = kAxe;
    logic->tools.helpText = "Click a tree.";
    // The second action is selected, so that the fall back to index 0 can be seen.
    logic->availableActions = {ACTION_MOVE, ACTION_REST};
    logic->selectedActionIndex = 1;
    EXPECT_EQ(testsupport::linesContaining(rightRelease(), "populateContextSensitiveActionMenu"), 0);
    EXPECT_EQ(logic->tools.activeType, 0);
    EXPECT_EQ(logic->selectedActionIndex, 0);

    // While the view is not the player's, nothing; the tutorial's menu step overrides that.
    game.viewport->userControllable = false;
    EXPECT_EQ(testsupport::linesContaining(rightRelease(), "populateContextSensitiveActionMenu"), 0);
    tutorial(TUTORIAL_HUD_SHOWN);
    EXPECT_EQ(testsupport::linesContaining(rightRelease(), "populateContextSensitiveActionMenu"), 1);
    // With a menu still pinned, the next release would merely close it, and the last check would
    // pass without testing the game state.
    world->clearPinnedWidgets();
    // Other states never open it.
    game.state = STATE_TOWN;
    // Control is given back so that the state alone can be what keeps the menu shut.
    game.viewport->userControllable = true;
    EXPECT_EQ(testsupport::linesContaining(rightRelease(), "populateContextSensitiveActionMenu"), 0);
}

// On a slow frame the pointer has moved on by the time the release is handled: the menu is for
// the tile the click was made on, and stands there.
TEST_F(ContextMenu, TheMenuIsForTheTileWhereTheRightButtonWasReleased) {
    tree(12, 10, 3);
    sf::Event release;
    release.type = sf::Event::MouseButtonReleased;
    release.mouseButton = {sf::Mouse::Right, 12 * 32 + 16, 10 * 32 + 16};
    // The live pointer is far off, over open land four tiles south.
    mouse = {10 * 32 + 16, 14 * 32 + 16};
    game.pathFinder->build({map.get()});
    const std::string printed = testsupport::captureStdout([&] { logic->onEventSystem(release); });
    EXPECT_EQ(testsupport::linesContaining(printed, "populateContextSensitiveActionMenu"), 1);
    EXPECT_EQ(logic->contextMenu.tileX, 12);
    EXPECT_EQ(logic->contextMenu.tileY, 10);
    EXPECT_EQ(logic->contextMenu.tile, tile(12, 10));
    ASSERT_EQ(world->pinnedWidgets.size(), 1u);
    // At scale 1 and with the view at the corner this gives 401, and 342 for the height below: the
    // release point plus the fixed offset of 1 and 6.
    EXPECT_EQ(world->pinnedWidgets[0]->x, 12 * 32 + 16 + 1);
    EXPECT_EQ(world->pinnedWidgets[0]->y, 10 * 32 + 16 + 6);
}

// --- Carrying out a row.

class ContextActions : public ContextMenu {
protected:
    // A shown menu of the rows (id, integer value) about tile (x, y) and the objects.
    void menu(int x, int y, std::vector<std::pair<int32_t, int32_t>> entries, std::vector<MapObject*> objects) {
        // The state is written directly and not through a click, so a row of any id can be chosen,
        // including ones that the situation would not offer. The tool is not set here; a case that
        // needs one assigns it afterwards.
        logic->contextMenu.tileX = x;
        logic->contextMenu.tileY = y;
        logic->contextMenu.tile = tile(x, y);
        logic->contextMenu.objects = std::move(objects);
        logic->contextMenu.entryIds.clear();
        gui::Widget* window = game.gui->createWindow(sf::IntRect(0, 0, 0, 0), 0, "", -1);
        game.gui->getRootWidget(-1)->addWidget(window);
        gui::List* list = game.gui->createList(0, 0, 60, 6, nullptr, 1);
        list->id = 21;
        window->addWidget(list);
        // List rows and ids are added in step, since a chosen row number is looked up in entryIds.
        // Callers put {0, 0} first for the header, so the row under test is number 1.
        for (const auto& [id, iValue] : entries) {
            list->getDataSource()->addItemIVal("row", iValue, 0);
            logic->contextMenu.entryIds.push_back(id);
        }
        logic->contextMenu.menuWindow = window;
        logic->contextMenu.menuList = list;
        world->pinWidgetToPosition(window, 0, 0, 7, nullptr, nullptr);
        // Cleared last, so that only what the chosen row hands over is left in the record.
        logic->calls.clear();
    }
    std::string choose(unsigned row) {
        return testsupport::captureStdout([&] { logic->handleContextAction(row); });
    }
    static std::string waypoints(const DynamicMapObject& object) {
        std::string out;
        for (const sf::Vector2i& p : object.path) out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        return out;
    }
};

// Rows that lead nowhere must be harmless: the header, a value of 7 with only two objects, a
// village and an id without a handler all record no call. Digging and widening pass no objects,
// while the general tool row passes the ones under the click.
TEST_F(ContextActions, EachRowHandsOverToItsOwner) {
    struct Case {
        const char* name;
        int32_t id;
        int32_t iValue;
        std::vector<std::string> calls;
        bool clickSound;
    };
    // The objects under the click: #500 an animal, #501 a campsite.
    const Case cases[] = {
        {"header", 0, 0, {}, false},
        {"embark", 5, 1, {"approachObject #501"}, false},
        {"enter", 6, 0, {"approachObject #500"}, false},
        {"enter without an object", 6, 7, {}, false},
        {"disembark", 7, 0, {"leaveContainerTo (12,10) mode 2"}, false},
        {"leave the campsite", 8, 0, {"leaveContainerTo (12,10) mode 1"}, false},
        {"an object's title", 9, 1, {"showObjectInfo #501 tile"}, true},
        {"the tile's title", 9, -1, {"showInspectionWindow null tile"}, true},
        {"attack", 12, 0, {"engageTarget #100 #500", "triggerActionById 20"}, false},
        {"a tool", 16, 0, {"useToolOnTile 6 (12,10) #500 #501"}, false},
        {"examine: the row's object", 18, 1, {"examineObject #501"}, false},
        {"examine without an object", 18, 7, {}, false},
        {"a village", 9999, 0, {}, false},
        {"an id without a handler", 4, 0, {}, false},
        {"dig out", hash("digOut"), 0, {"useToolOnTile 6 (12,10)"}, false},
        {"widen", hash("expandCaveEnt"), 0, {"useToolOnTile 6 (12,10)"}, false},
        {"by hand", hash("lemmeSmash"), 0, {"useToolOnTile 0 (12,10)"}, false},
    };
    for (const Case& c : cases) {
        rebuild();
        Animal* beast = animal(12, 10);
        MapObject* camp = placed(12, 10, OBJECT_CAMP);
        // The expected calls spell out #500 and #501, so a change in numbering should stop the
        // test here and not show up as wrong hand-overs.
        ASSERT_EQ(beast->id, 500);
        ASSERT_EQ(camp->id, 501);
        game.pathFinder->build({map.get()});
        menu(12, 10, {{0, 0}, {c.id, c.iValue}}, {beast, camp});
        // The tool rows must pass on this remembered tool, type 6. The row done by hand ignores it
        // and passes 0.
        logic->contextMenu.tool = kShovel;
        // Remembered before the choice, because the menu's own pointer is expected to be null
        // afterwards.
        gui::Widget* window = logic->contextMenu.menuWindow;
        const std::string printed = choose(1);
        EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), "handleContextAction = " + std::to_string(c.id) + "\n")
            << c.name;
        EXPECT_EQ(logic->calls, c.calls) << c.name;
        EXPECT_EQ(testsupport::linesContaining(printed, "no sound 14 in bank 0"), c.clickSound ? 1 : 0) << c.name;
        // The menu closes whatever the row did.
        EXPECT_EQ(logic->contextMenu.menuWindow, nullptr) << c.name;
        EXPECT_TRUE(window->pendingRemoval) << c.name;
        EXPECT_TRUE(world->pinnedWidgets.empty()) << c.name;
    }
}

// A menu that was open when its member died carries out nothing: the dead take no orders.
TEST_F(ContextActions, ADeadMembersRowsDoNothing) {
    for (int32_t id : {1, 9, 12, 15, 16}) {
        SCOPED_TRACE(id);
        rebuild();
        Animal* beast = animal(12, 10);
        game.pathFinder->build({map.get()});
        menu(12, 10, {{0, 0}, {id, 0}}, {beast});
        // Set only once the menu is up; a dead member could not have opened it.
        member->params->flags |= MEMBER_DEAD;
        choose(1);
        EXPECT_TRUE(logic->calls.empty());
        EXPECT_TRUE(member->path.empty());
        EXPECT_EQ(logic->pendingMove.object, nullptr);
        EXPECT_EQ(logic->contextMenu.menuWindow, nullptr);
    }
    // Nor does a click on the map walk it.
    rebuild();
    member->params->flags |= MEMBER_DEAD;
    game.pathFinder->build({map.get()});
    // Orders the walk directly, without the menu, to show that the movement rules refuse the dead
    // on their own.
    logic->movement.orderMove(*logic, 12, 10, false, nullptr, 0);
    EXPECT_EQ(logic->pendingMove.object, nullptr);
}

// Each walking row orders its walk and stores its arrival, which runs at once when the member
// already stands there, and otherwise when the member has walked the path to its end. A climb
// knows its tile before the walk starts.
TEST_F(ContextActions, WalkingRowsReachTheirArrival) {
    // Where an arrival aims at a tile, its target is the tile's index x + y * width; (30, 10) is
    // 30 + 10 * width.
    const int32_t width = Map::kSectorTiles;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::pair<int, int> target;
        int32_t id;
        std::pair<int, int> end; // the member's last waypoint; (-1, -1) for none
        // Waypoints, with a diagonal counting as one: from (27, 10) to (29, 9) takes 2. Summer
        // water is approached from the shore, whereas ice and cave puddles are entered.
        size_t steps;
        int32_t arrival; // stored arrival action and its target
        // A tile index, an object id or -1, depending on the action. For the flag it is 500, the
        // first object made in the case.
        int32_t arrivalTarget;
    };
    const std::pair<int, int> none{-1, -1};
    const Case cases[] = {
        {"drink: next to the water", [this] { place(member, 27, 10); }, {30, 10}, 11, {29, 9}, 2, ARRIVE_DRINK, -1},
        {"fill the flask from beside it", [this] { place(member, 29, 10); }, {30, 10}, 10, none, 0, ARRIVE_FILL_FLASK,
         -1},
        {"swim: next to the water", [this] { place(member, 28, 10); }, {30, 10}, 17, {29, 9}, 1, ARRIVE_SWIM,
         30 + 10 * width},
        {"winter water is walked onto",
         [this] {
             game.season = 3;
             place(member, 28, 10);
         },
         {30, 10}, 11, {30, 10}, 2, ARRIVE_DRINK, -1},
        {"a cave puddle is walked onto", [this] { tile(12, 10)->features |= FEATURE_CAVE_WATER; }, {12, 10}, 11,
         {12, 10}, 2, ARRIVE_DRINK, -1},
        {"swimming from a vessel needs no walk", [this] { board(31, 10); }, {32, 10}, 17, none, 0, ARRIVE_SWIM,
         32 + 10 * width},
        {"set up camp on the tile", [] {}, {12, 10}, 15, {12, 10}, 2, ARRIVE_ENTER_CAMP, -1},
        {"set up camp on the own tile", [] {}, {10, 10}, 15, none, 0, ARRIVE_ENTER_CAMP, -1},
        {"pick up the row's flag", [] {}, {12, 10}, 14, {12, 10}, 2, ARRIVE_PICK_UP_FLAG, 500},
        {"climb: to a side neighbour",
         [this] { member->params->attributes[ATTRIBUTE_STRENGTH] = 5; },
         {13, 13}, 13, {13, 12}, 3, ARRIVE_CLIMB, 13 + 13 * width},
        {"climb with the skill from beside the tile",
         [this] {
             member->params->learnSkill(SKILL_CLIMBING);
             place(member, 11, 10);
         },
         {12, 10}, 13, none, 0, ARRIVE_CLIMB, 12 + 10 * width},
        {"enter the cave on the tile", [] {}, {12, 10}, hash("enterCave"), {12, 10}, 2, hash("enterCave"),
         12 + 10 * width},
        {"leave the cave from the tile", [] {}, {10, 10}, hash("exitCave"), none, 0, hash("exitCave"),
         10 + 10 * width},
    };
    for (const Case& c : cases) {
        rebuild();
        c.arrange();
        // Placed in every case so that value 0 has an object to refer to; only the flag row uses
        // it.
        MapObject* flag = marker(c.target.first, c.target.second);
        game.pathFinder->build({map.get()});
        menu(c.target.first, c.target.second, {{0, 0}, {c.id, 0}}, {flag});
        choose(1);
        const std::pair<int, int> end =
            member->path.empty() ? none : std::make_pair(member->path.back().x, member->path.back().y);
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_EQ(member->path.size(), c.steps) << c.name;
        EXPECT_EQ(member->arrivalAction, c.arrival) << c.name;
        EXPECT_EQ(member->arrivalTargetId, c.arrivalTarget) << c.name;
        // Standing there already, the member arrives at once.
        const std::string arrived =
            "pathEnded #100 " + std::to_string(c.arrival) + " " + std::to_string(c.arrivalTarget);
        // With no walk to make, the arrival must already be recorded. With a walk ahead, nothing
        // may be recorded yet.
        EXPECT_EQ(logic->calls, c.steps == 0 ? std::vector<std::string>{arrived} : std::vector<std::string>{})
            << c.name;
        const sf::Vector2i climbTarget = c.id == 13 ? sf::Vector2i(c.target.first, c.target.second) : sf::Vector2i(-1, -1);
        EXPECT_EQ(logic->arrivals.climbTarget, climbTarget) << c.name;
        if (c.steps == 0) continue;
        // Walked to its end, the path ends with the stored arrival, once.
        member->pathDelegate = logic;
        // Far more than the longest walk in the table, 3 steps, so running out of moves cannot cut
        // it short.
        member->movesLeft = 99;
        // Stops at the first recorded call. The limit of 10000 frames makes a walk that never
        // arrives fail instead of running for ever.
        for (int frame = 0; frame < 10000 && logic->calls.empty(); ++frame) member->update(0.05f);
        EXPECT_EQ(logic->calls, std::vector<std::string>{arrived}) << c.name;
        EXPECT_EQ(logic->steps, int(c.steps)) << c.name;
        const sf::Vector2i stand = tileOfObject(*member);
        EXPECT_EQ(std::make_pair(stand.x, stand.y), c.end) << c.name;
    }
}

// Two rows can be refused, climbing and leaving the tutorial's camp. Each refusal must give
// exactly one message and leave the order undone; where no message is expected the order must go
// through.
TEST_F(ContextActions, RefusedRowsTellThePlayerWhy) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int32_t id;
        const char* message; // null: carried out
    };
    const Case cases[] = {
        {"climbing too weak", [] {}, 13, "not_strong_enough_msg"},
        {"climbing while swimming", [this] { member->swimming = 1; }, 13, nullptr},
        {"leaving the tutorial's camp before the supplies are taken",
         [this] { tutorial(TUTORIAL_HUD_SHOWN | TUTORIAL_GUIDE_OUTSIDE); }, 8, "tut_take_all_stuff"},
        {"leaving the tutorial's camp after", [this] { tutorial(TUTORIAL_HUD_SHOWN | TUTORIAL_SUPPLIES_TAKEN); },
         8, nullptr},
        {"leaving a camp outside the tutorial", [] {}, 8, nullptr},
    };
    for (const Case& c : cases) {
        rebuild();
        c.arrange();
        game.pathFinder->build({map.get()});
        menu(11, 10, {{0, 0}, {c.id, 0}}, {});
        choose(1);
        using Messages = std::vector<std::pair<std::string, float>>;
        const Messages expected = c.message ? Messages{{translate(c.message), Logic::kMessageDelay}} : Messages{};
        EXPECT_EQ(messages->messages, expected) << c.name;
        // The two rows leave different traces: leaving the camp is a recorded call, while an
        // accepted climb is stored as the member's arrival action.
        const bool carriedOut = c.id == 8 ? !logic->calls.empty() : member->arrivalAction == ARRIVE_CLIMB;
        EXPECT_EQ(carriedOut, c.message == nullptr) << c.name;
    }
}

TEST_F(ContextActions, MoveRowsOrderTheComputedRoute) {
    tile(12, 10)->flags |= TILE_EXPLORED;
    open(12, 10);
    // Rows are chosen by position, so this makes sure that row 1 really is the move.
    ASSERT_EQ(logic->contextMenu.entryIds, (std::vector<int32_t>{0, 1, 15}));
    choose(1);
    EXPECT_EQ(logic->pendingMove.object, member);
    EXPECT_EQ(logic->pendingMove.nodeCount, 2);
    // The order takes over the menu's route as it stands, target first, without searching again.
    EXPECT_EQ(logic->pendingMove.nodes, (std::vector<int32_t>{logic->contextMenu.path[0], logic->contextMenu.path[1]}));
    EXPECT_TRUE(world->pinnedWidgets.empty());

    // Sailing moves the vessel along the route.
    rebuild();
    board(30, 10);
    open(32, 10);
    ASSERT_EQ(logic->contextMenu.entryIds, (std::vector<int32_t>{0, 2, 17}));
    choose(1);
    // The member is aboard, so the vessel has to be the object that moves and not the member.
    EXPECT_EQ(logic->pendingMove.object, game.party->vessels[0]);
    EXPECT_EQ(logic->pendingMove.nodeCount, 2);
}

TEST_F(ContextActions, TheChosenRowOfTheMenuListArrivesThroughTheGui) {
    open(12, 10);
    ASSERT_NE(logic->contextMenu.menuList, nullptr);
    gui::List* list = logic->contextMenu.menuList;
    // Another list with the same id is not the menu.
    gui::List* other = game.gui->createList(0, 0, 60, 6, nullptr, 1);
    other->id = 21;
    game.gui->getRootWidget(-1)->addWidget(other);
    std::string printed = testsupport::captureStdout([&] { logic->onEventGUI({gui::EVENT_LIST_ITEM_SELECTED, other, 1}); });
    EXPECT_EQ(testsupport::linesContaining(printed, "handleContextAction"), 0);
    // Row 2 is the camp row, since the header is row 0 and the move row 1. It closes the menu like
    // a direct choice.
    printed = testsupport::captureStdout([&] { logic->onEventGUI({gui::EVENT_LIST_ITEM_SELECTED, list, 2}); });
    EXPECT_EQ(testsupport::linesContaining(printed, "handleContextAction = 15"), 1);
    EXPECT_EQ(logic->contextMenu.menuWindow, nullptr);
}

} // namespace contextmenutest
} // namespace
