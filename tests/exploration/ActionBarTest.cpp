// The selected member's action bar and what it may do with its hands and tools: the labels of
// the bar's rows, the actions on offer, taking goods into the pack, the binoculars sweep, work
// with bare hands, the pickaxe and the shovel, and leaving the local map for the sea.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "LooseTileWorld.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "SectorIsland.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/Localization.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/items/ContainerItems.h"
#include "exploration/items/ItemActions.h"
#include "exploration/menu/ActionBar.h"
#include "exploration/rules/Departure.h"
#include "exploration/rules/PathArrivals.h"
#include "exploration/view/BinocularsSweep.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/view/MapMemory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "sea/Overworld.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {
namespace actionbar {


// Drives the exploration controller directly, without a window, and checks what it leaves in the
// party, the world and the widgets. The action bar tests use a full headless game, the item,
// binoculars and tool tests assemble only the parts they need, and the departure tests swap in
// recorders. Tool tests stop at the arrival: a planned walk is read from the member, and work that
// could start at once from the recorded path endings. Positions are in pixels with 32 to a tile,
// so tile (10, 10) has its centre at (336, 336).
sf::Vector2f centreOfTile(int x, int y) { return {float(x * 32 + 16), float(y * 32 + 16)}; }

// --- The bar's rows and the actions on offer.

class ActionBar : public ::testing::Test {
protected:
    // The expected labels are English text, so the string table has to load first. The member
    // joins before the bar is built, and each test triggers its own refresh.
    void SetUp() override {
        game = &headless.game;
        ASSERT_TRUE(game->localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(game);
        game->state = STATE_EXPLORATION;
        member = testsupport::addPartyMember(*game);
        bar = new gui::List(game, nullptr, 0, 0, 100, 6);
        // The controller finds the bar by this id, and the list in the real HUD carries it too, as
        // the fresh HUD test shows.
        bar->id = 52;
        // Deep in the HUD, as the player panel holds it.
        gui::Widget* panel = new gui::Widget();
        panel->addWidget(bar);
        game->gui->getRootWidget(STATE_EXPLORATION)->addWidget(panel);
    }

    // Reads the titles from the data source in row order, so a comparison checks the text, the
    // order and the number of rows together.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const gui::ListDataItem* row : bar->getDataSource()->items) out.push_back(row->title);
        return out;
    }

    testsupport::HeadlessGame headless;
    Game* game = nullptr;
    Player* member = nullptr;
    gui::List* bar = nullptr;
    // Declared last and therefore destroyed first, while the game it was set to still exists.
    testsupport::GlobalContextScope context;
};

// Each case offers a single action, so the whole bar must be one row with the expected label. The
// member's situation alone decides between labels for the same action.
TEST_F(ActionBar, RowsAreRelabelledByTheMembersSituation) {
    struct Case {
        const char* what;
        std::function<void(Player&)> setUp;
        int32_t action;
        std::string label;
    };
    // Captures the state by value, because the inner function runs long after this call has
    // returned.
    auto state = [](int s) { return [s](Player& m) { m.action.actionState = s; }; };
    auto nothing = [](Player&) {};
    // The first case sets both a vessel and a camp to show that the ship wins. In the training
    // case three slots less one learned skill give the 2 in the label.
    const Case cases[] = {
        {"details aboard", [](Player& m) { m.params->vesselID = 3; m.params->campID = 4; }, ACTION_DETAILS, "Ship details"},
        {"details in camp", [](Player& m) { m.params->campID = 4; }, ACTION_DETAILS, "Camp details"},
        {"details ashore", nothing, ACTION_DETAILS, "Details"},
        {"training, two slots free",
         [](Player& m) {
             m.params->skillSlots = 3;
             m.params->learnedSkills[0] = SKILL_HUNTING;
         },
         ACTION_TRAIN_SKILL, "Train skill (2)"},
        {"cutting forest", state(ACTION_CUTTING_FOREST), ACTION_STOP_ACTION_STATE, "Stop working"},
        {"removing stump", state(ACTION_REMOVING_STUMP), ACTION_STOP_ACTION_STATE, "Stop working"},
        {"breaking ice", state(ACTION_BREAKING_ICE), ACTION_STOP_ACTION_STATE, "Stop working"},
        {"widening a cave opening", state(ACTION_EXPANDING_CAVE_OPENING), ACTION_STOP_ACTION_STATE, "Stop working"},
        {"excavating", state(ACTION_EXCAVATING_WALL), ACTION_STOP_ACTION_STATE, "Stop working"},
        {"clearing the way", state(ACTION_CLEARING_CAVE_WAY), ACTION_STOP_ACTION_STATE, "Stop working"},
        {"climbing", state(ACTION_CLIMBING), ACTION_STOP_ACTION_STATE, "Stop climbing"},
        {"fishing", state(ACTION_FISHING), ACTION_STOP_ACTION_STATE, "Stop fishing"},
        {"in a temple", state(ACTION_SEARCHING_TEMPLE), ACTION_STOP_ACTION_STATE, "Leave temple"},
        {"building", state(ACTION_BUILDING_HOUSING), ACTION_STOP_ACTION_STATE, "Pause work"},
        {"cooking", state(ACTION_COOKING), ACTION_STOP_ACTION_STATE, "Stop cooking"},
        {"resting", state(ACTION_RESTING), ACTION_STOP_ACTION_STATE, "Stop"},
        {"lowering a rope", state(ACTION_LOWERING_ROPE), ACTION_STOP_ACTION_STATE, "Stop"},
        {"swimming", [](Player& m) { m.swimming = 1; }, ACTION_MOVE, "Swim"},
        {"walking", nothing, ACTION_MOVE, "Move"},
        {"a plain action", nothing, ACTION_PICK_UP, "Pick up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The member owns its parameters through a plain pointer, so the old block is freed before
        // a new one takes its place. Starting afresh keeps one case's camp, vessel or skills out
        // of the next.
        delete member->params;
        member->params = new SPlayerParameters();
        member->action = CharacterAction();
        member->swimming = 0;
        c.setUp(*member);
        // The offer is written by hand instead of being worked out by the controller, so only the
        // labelling is under test.
        game->logic->availableActions = {c.action};
        game->logic->refreshActionBar();
        EXPECT_EQ(labels(), std::vector<std::string>{c.label});
    }
}

// Refreshing twice with different lists shows that rows are replaced and not appended: two rows
// first, then three from a list of four entries with a 0 among them.
TEST_F(ActionBar, EveryOfferedActionBecomesOneRowCarryingIt) {
    Logic& logic = *game->logic;
    logic.availableActions = {ACTION_REST, ACTION_MOVE};
    logic.refreshActionBar();
    // The old rows go; a 0 in the list is no action and gets no row.
    logic.availableActions = {ACTION_MOVE, 0, ACTION_ATTACK, ACTION_EAT};
    logic.refreshActionBar();
    ASSERT_EQ(labels(), (std::vector<std::string>{"Move", "Attack", "Eat"}));
    // Because the 0 gets no row, a row's number can differ from the index in the offer: attack is
    // entry 2 but row 1. The row therefore has to carry the action itself.
    const std::vector<ActionType> carried = {ACTION_MOVE, ACTION_ATTACK, ACTION_EAT};
    for (size_t i = 0; i < carried.size(); ++i) {
        const gui::ListDataItem* row = bar->getDataSource()->items[i];
        EXPECT_EQ(row->iValue1, carried[i]);
        EXPECT_EQ(row->accessoryType, gui::ACCESSORY_DISCLOSURE);
    }
    // Without the list in the state's root nothing is touched.
    game->state = STATE_TOWN;
    logic.availableActions = {ACTION_REST};
    logic.refreshActionBar();
    // The three rows of the earlier refresh are still there, although the offer now holds one
    // action.
    EXPECT_EQ(labels().size(), 3u);
}

TEST_F(ActionBar, TheBarShowsTheRebuiltListAndFollowsTheSelection) {
    Logic& logic = *game->logic;
    // This time the controller works out the offer itself from the member's situation, ashore with
    // neither camp nor ship.
    logic.refreshAvailableActions(true);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Move", translate(ActionKeys[ACTION_MAKE_CAMP]),
                                                  translate(ActionKeys[ACTION_CRAFT]), translate(ActionKeys[ACTION_REST]),
                                                  translate(ActionKeys[ACTION_PLACE_FLAG]), "Attack"}));
    EXPECT_EQ(bar->getSelectedRow(), 0);

    // Choosing attack selects its row; an action not on offer is refused and changes nothing.
    EXPECT_TRUE(logic.triggerActionById(ACTION_ATTACK));
    EXPECT_EQ(logic.selectedAction(), ACTION_ATTACK);
    // Attack is the last of the six rows, hence index 5.
    EXPECT_EQ(bar->getSelectedRow(), 5);
    EXPECT_FALSE(logic.triggerActionById(ACTION_EAT));
    EXPECT_FALSE(logic.triggerActionById(ACTION_NONE));
    EXPECT_EQ(logic.selectedAction(), ACTION_ATTACK);

    // Aboard, sailing is preselected.
    member->params->vesselID = 7;
    // The same call rebuilds the offer and moves the selection: attack was chosen before, and sail
    // is selected after.
    logic.refreshAvailableActions(true);
    EXPECT_EQ(logic.selectedAction(), ACTION_SAIL);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Sail", translate(ActionKeys[ACTION_REST]),
                                                  translate(ActionKeys[ACTION_DISEMBARK]), "Ship details"}));

    // A dead member can do nothing; no index points past the empty list.
    member->params->flags |= MEMBER_DEAD;
    logic.refreshAvailableActions(false);
    EXPECT_TRUE(logic.availableActions.empty());
    // An index of -1 stands for no selection; 0 would point at a row that does not exist.
    EXPECT_EQ(logic.selectedActionIndex, -1);
    EXPECT_TRUE(labels().empty());
}

// A member who dies stops its work and offers nothing; the selection passes to a living member,
// and only when none is left does the dead one stay selected, with an empty bar.
TEST_F(ActionBar, AMemberWhoDiesHandsTheSelectionToALivingOne) {
    Logic& logic = *game->logic;
    auto* other = new Player();
    other->game = game;
    game->party->members.push_back(other);
    // Both members need the controller as their delegate, since a death has to reach it for the
    // selection to move on. The active flag makes both of them part of the running game.
    for (Player* m : {member, other}) {
        m->params->flags |= MEMBER_ACTIVE;
        m->characterDelegate = &logic;
    }
    game->party->selectMember(0, false);
    ASSERT_TRUE(logic.triggerActionById(ACTION_ATTACK));
    // Gives the member some work, so that the idle state checked after its death is a real change.
    member->action.actionState = ACTION_TRAINING_SKILL;

    // Far more damage than needed to kill; the assertion after it makes sure the rest of the test
    // really deals with a dead member.
    member->damage(1000.0f);
    ASSERT_TRUE(member->isDead());
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    EXPECT_EQ(game->party->getSelectedPlayer(), other);
    EXPECT_FALSE(logic.availableActions.empty());

    // Choosing the dead one (a portrait arrow, a load) selects the living one.
    game->party->selectMember(0, false);
    EXPECT_EQ(game->party->getSelectedPlayer(), other);

    // Now nobody living is left to take over, so the selection stays where it is and the offer is
    // emptied.
    other->damage(1000.0f);
    EXPECT_EQ(game->party->getSelectedPlayer(), other);
    EXPECT_TRUE(logic.availableActions.empty());
    EXPECT_EQ(logic.selectedActionIndex, -1);
    EXPECT_TRUE(labels().empty());
}

TEST_F(ActionBar, AFreshHudListsTheMembersActions) {
    // Set before the HUD is built, and no refresh follows in this test, so the rows must come from
    // building the HUD.
    game->logic->availableActions = {ACTION_MOVE, ACTION_ATTACK};
    // Only the HUD's own list this time.
    game->gui->getRootWidget(STATE_EXPLORATION)->removeChildren();
    // The fixture's list has left the widget tree, so labels() must not be used from here on.
    bar = nullptr;
    game->gui->buildHUD();
    // Searches the whole tree below the root, as the list sits deep in the HUD. A widget of
    // another kind under the same id would give null and fail the next check.
    auto* hudBar = dynamic_cast<gui::List*>(game->gui->getRootWidget(STATE_EXPLORATION)->getWidgetWithID(52, true));
    ASSERT_NE(hudBar, nullptr);
    ASSERT_EQ(hudBar->getDataSource()->countItems(), 2);
    EXPECT_EQ(hudBar->getDataSource()->items[1]->title, "Attack");
}

// --- Taking goods and the hands in use.

class TakingItems : public ::testing::Test {
protected:
    // A bare game with a party and a controller is enough here: no map, GUI or string table is set
    // up.
    void SetUp() override {
        game.party = new Party(&game);
        game.logic = logic = new Logic(&game);
        member = testsupport::addPartyMember(game);
    }
    // Puts an item straight into the member's pack, bypassing the code under test, and returns it
    // so that a test can watch its amount in param3. The condition of 50 is below perfect on
    // purpose of telling old goods from newly taken ones.
    InventoryItem* carry(int type, int param1, double amount) {
        return member->inventory->addItem(createInventoryItem(type, param1, 0, amount, 50.0));
    }

    Game game;
    Logic* logic = nullptr;
    Player* member = nullptr;
};

// The flask holds 24. With 20 in it and 10 on offer it takes 4 and leaves 6; without a flask the
// offer stays whole.
TEST_F(TakingItems, WaterGoesIntoTheFlaskUpToItsCapacity) {
    struct Case {
        const char* what;
        bool hasFlask;
        double inFlask;
        int offered;
        float flaskAfter;
        float offerAfter;
    };
    const Case cases[] = {
        {"nearly full", true, 20, 10, 24, 6},
        {"empty", true, 0, 10, 10, 0},
        {"already full", true, 24, 5, 24, 5},
        {"no flask", false, 0, 10, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's flask, which would otherwise take this case's water.
        member->inventory->clear();
        InventoryItem* flask = c.hasFlask ? carry(ITEM_TYPE_FLASK, 0, c.inFlask) : nullptr;
        // The test keeps ownership of the offer; taking only lowers its amount, so the remainder
        // can be read afterwards.
        std::unique_ptr<InventoryItem> water(createInventoryItem(ITEM_TYPE_FRESH_WATER, 0, 0, c.offered, 100.0));
        logic->containerItems.takeItem(*logic, water.get(), c.offered);
        if (flask) EXPECT_FLOAT_EQ(flask->param3, c.flaskAfter);
        EXPECT_FLOAT_EQ(water->param3, c.offerAfter);
        // The water never becomes an item of its own.
        EXPECT_EQ(member->inventory->items.size(), c.hasFlask ? 1u : 0u);
    }
}

TEST_F(TakingItems, GoodsJoinTheirStackOrBecomeANewItem) {
    InventoryItem* berries = carry(ITEM_TYPE_BERRIES, 0, 3);
    std::unique_ptr<InventoryItem> offer(createInventoryItem(ITEM_TYPE_BERRIES, 0, 0, 12, 80.0));
    // Takes 5 of the 12 on offer: the stack grows from 3 to 8 and 7 are left.
    logic->containerItems.takeItem(*logic, offer.get(), 5);
    EXPECT_EQ(member->inventory->items.size(), 1u);
    EXPECT_FLOAT_EQ(berries->param3, 8);
    EXPECT_FLOAT_EQ(offer->param3, 7);
    // The flag records that the pack has changed.
    EXPECT_EQ(logic->inventoryDirty, 1);

    // Another subtype of herbs is another item: new, in perfect condition.
    carry(41, 2, 1);
    std::unique_ptr<InventoryItem> herbs(createInventoryItem(41, 3, 0, 4, 30.0));
    logic->containerItems.takeItem(*logic, herbs.get(), 4);
    ASSERT_EQ(member->inventory->items.size(), 3u);
    // New items go to the end of the pack, after the berries and the herbs of subtype 2.
    const InventoryItem* taken = member->inventory->items.back();
    EXPECT_EQ(taken->type, 41);
    EXPECT_EQ(taken->param1, 3);
    EXPECT_FLOAT_EQ(taken->param3, 4);
    // The offered herbs were at 30, so the new item does not inherit the condition of the offer.
    EXPECT_FLOAT_EQ(taken->condition, 100.0f);
    // An offer taken whole remains as an object with amount 0; the caller still has to dispose of
    // it.
    EXPECT_FLOAT_EQ(herbs->param3, 0);
}

TEST_F(TakingItems, HandsInUseFollowTheWeaponsInBothHands) {
    // Looks the types up by their category flags instead of naming them, so the test does not
    // depend on particular item numbers. Types with both flags are passed over, as they could not
    // tell the two answers apart.
    int oneHandedType = 0, twoHandedType = 0;
    for (int type = 1; type < 64 && !(oneHandedType && twoHandedType); ++type) {
        InventoryItem probe;
        probe.type = uint8_t(type);
        const uint16_t category = itemCategory(probe);
        if (!oneHandedType && (category & ITEM_FLAG_ONE_HANDED) && !(category & ITEM_FLAG_TWO_HANDED)) oneHandedType = type;
        if (!twoHandedType && (category & ITEM_FLAG_TWO_HANDED) && !(category & ITEM_FLAG_ONE_HANDED)) twoHandedType = type;
    }
    ASSERT_NE(oneHandedType, 0);
    ASSERT_NE(twoHandedType, 0);
    InventoryItem* sword = carry(oneHandedType, 0, 0);
    InventoryItem* bow = carry(twoHandedType, 0, 0);

    struct Case {
        const char* what;
        InventoryItem* left;
        InventoryItem* right;
        bool one, two;
    };
    const Case cases[] = {
        {"empty hands", nullptr, nullptr, false, false},
        {"one-handed in the right hand", nullptr, sword, true, false},
        {"two-handed in the left hand", bow, nullptr, false, true},
        {"both", sword, bow, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        member->equipment[0] = c.left;
        member->equipment[1] = c.right;
        // Both start false because the call never clears them; a value left from the previous case
        // would hide a wrong answer.
        bool one = false, two = false;
        logic->items.handsInUse(*logic, &one, &two);
        EXPECT_EQ(one, c.one);
        EXPECT_EQ(two, c.two);
    }
    // It only ever sets the flags.
    member->equipment[0] = member->equipment[1] = nullptr;
    bool one = true, two = true;
    logic->items.handsInUse(*logic, &one, &two);
    EXPECT_TRUE(one && two);
    member->equipment[0] = member->equipment[1] = nullptr;
}

// --- The binoculars.

class Binoculars : public ::testing::Test {
protected:
    void SetUp() override {
        game.world = world = new testsupport::LooseTileWorld(&game);
        // The world has a size but no tiles at first; a tile exists only where a test adds it,
        // which is how unloaded land is made.
        world->width = world->height = 64;
        game.party = new Party(&game);
        game.logic = logic = new Logic(&game);
        member = testsupport::addPartyMember(game, 0, centreOfTile(10, 10).x, centreOfTile(10, 10).y);
    }
    // Land along the ray to the east of the member, (10, 10) to (25, 10).
    void landEastward() {
        // Sixteen tiles, more than the ten points of a ray, so a ray that ends at 19 ended by its
        // own length and not for want of land.
        for (int x = 10; x <= 25; ++x) world->add(x, 10);
    }
    // Lists the columns whose tile is marked explored, and checks for each that the member's own
    // map memory holds the matching value. World and memory must agree on what was seen.
    std::vector<int> seenEastward() {
        std::vector<int> seen;
        for (int x = 10; x <= 25; ++x) {
            const SMapTile* tile = world->getTile(x, 10);
            if (tile && (tile->flags & TILE_EXPLORED)) {
                EXPECT_EQ(member->mapMemory->get(x, 10), 8) << x;
                seen.push_back(x);
            }
        }
        return seen;
    }

    Game game;
    testsupport::LooseTileWorld* world = nullptr;
    Logic* logic = nullptr;
    Player* member = nullptr;
};

TEST_F(Binoculars, ARaySeesTenPointsAndStopsAtTreesAndUnloadedLand) {
    landEastward();
    // 90 degrees looks east: ten points, 32 pixels apart, from the member's own tile.
    logic->binoculars.angle = 90;
    logic->binocularsSweep();
    EXPECT_EQ(seenEastward(), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // Each call looks along one ray and then turns by 5 degrees.
    EXPECT_EQ(logic->binoculars.angle, 95);

    // A tree is seen; what lies behind it is not. A felled one hides as much.
    for (const int32_t stock : {5, -1}) {
        SCOPED_TRACE(stock);
        // Makes the tiles anew so that the explored marks of the last ray are gone. The member's
        // memory is not reset here, which is why the tile flags decide what counts as seen.
        world->clearTiles();
        landEastward();
        auto* tree = new MapObject(nullptr, OBJECT_TREE);
        tree->stateWords[stateword::kTreeStock] = stock;
        // The tree stands three tiles east, so the ray covers 10 to 13, its own tile included.
        world->getTile(13, 10)->setObject(LAYER_SURFACE, tree);
        logic->binoculars.angle = 90;
        logic->binocularsSweep();
        EXPECT_EQ(seenEastward(), (std::vector<int>{10, 11, 12, 13}));
    }

    // A tile that is not loaded ends the ray before it.
    world->clearTiles();
    landEastward();
    // The world holds plain pointers, so the tile is freed before its entry goes; erasing alone
    // would leak it.
    delete world->tiles[{12, 10}];
    world->tiles.erase({12, 10});
    logic->binoculars.angle = 90;
    logic->binocularsSweep();
    EXPECT_EQ(seenEastward(), (std::vector<int>{10, 11}));
}

TEST_F(Binoculars, AFullSweepTakesSeventyTwoSteps) {
    landEastward();
    logic->binoculars.angle = 0;
    logic->binoculars.active = 1;
    // 72 steps of 5 degrees come to 360. The sweep is still active then, and only the next call
    // switches it off, without turning further.
    for (int step = 0; step < 72; ++step) logic->binocularsSweep();
    EXPECT_EQ(logic->binoculars.angle, 360);
    EXPECT_EQ(logic->binoculars.active, 1);
    logic->binocularsSweep();
    EXPECT_EQ(logic->binoculars.active, 0);
    EXPECT_EQ(logic->binoculars.angle, 360);
}

// --- Tools on a tile.

// Records what the controller is asked to do when a path ends.
class ToolLogic : public Logic {
public:
    using Logic::Logic;
    // Does not pass the call on, so no work begins and the member's state stays as the tool code
    // left it.
    void pathEnded(DynamicMapObject* object, int arrivalAction, int targetId) override {
        arrivals.push_back({arrivalAction, targetId});
    }
    std::vector<std::pair<int, int>> arrivals;
};

// One sector: a cave corridor three tiles wide along rows 9-11 from x = 4 to 20 under land; the
// member stands in it at (8, 10). A stalagmite blocks (12, 10).
class ToolWork : public ::testing::Test {
protected:
    static constexpr int kRow = 10;
    static constexpr int kStalagmiteX = 12;

    void SetUp() override {
        game.localization = new Localization(&game);
        ASSERT_TRUE(game.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(&game);
        world = new testsupport::SectorIslandWorld(&game);
        // A single sector makes world and sector coordinates the same, so tile numbers can be used
        // for both.
        world->setWorldSize(Map::kSectorTiles, Map::kSectorTiles);
        world->level = LEVEL_CAVE;
        game.world = world;
        // A season without ice; the ice test switches to 3 and has to rebuild the path grid
        // afterwards.
        game.season = 1;
        game.logic = logic = new ToolLogic(&game);
        game.gui = gui = new testsupport::MessageGui(game.interfaceHost());
        game.party = new Party(&game);
        game.pathFinder = new PathFinder(&game);
        // Columns 0 to 39 are land and the rest is water, so the shore lies between 39 and 40. The
        // corridor's floor is marked only by a flag; land without it is solid rock on the cave
        // level.
        map = testsupport::makeSectorMap(game, [](SMapTile& t) {
            t.land = t.x < 40 ? 1 : 0;
            t.height = t.x < 40 ? 1 : 0;
            if (t.y >= kRow - 1 && t.y <= kRow + 1 && t.x >= 4 && t.x <= 20) t.flags |= TILE_CAVE_FLOOR;
        });
        world->map = map.get();
        SMapTile* blocked = map->getTile(kStalagmiteX, kRow);
        // The flag and the object belong together: one marks the tile as obstructed, the other
        // says what stands there.
        blocked->flags |= TILE_CAVE_OBSTACLE;
        blocked->setObject(LAYER_CAVE, new MapObject(nullptr, OBJECT_STALAGMITE));
        member = testsupport::addPartyMember(game);
        // Walks report their end to the recorder, as does work that needs no walk.
        member->pathDelegate = logic;
        member->layer = LAYER_CAVE;
        member->params->flags |= MEMBER_IN_CAVE;
        // Exactly the strength that clearing by hand asks for; tests lower it to 5 to get a
        // refusal.
        member->params->attributes[ATTRIBUTE_STRENGTH] = 6;
        placeMember(8, kRow);
        // Comes last because the grid is built from the finished tiles; later changes to the flags
        // need another build.
        game.pathFinder->build({map.get()});
    }
    void TearDown() override {
        // The fixture owns the map and frees it before the game goes, so the world must let go of
        // it first.
        world->map = nullptr;
    }
    // Drops any walk left from an earlier step before moving the member, so that the next path
    // starts from the new tile.
    void placeMember(int x, int y) {
        member->stopMoving(true);
        member->setPosition(centreOfTile(x, y).x, centreOfTile(x, y).y);
    }
    // The same row-by-row number that the action target and the return tile hold.
    int tileIndex(int x, int y) const { return x + y * Map::kSectorTiles; }
    std::pair<int, int> lastWaypoint() const {
        // Gives (-1, -1) when there is no path, a value that no tile has, so a comparison fails
        // cleanly instead of reading an empty list.
        return member->path.empty() ? std::pair{-1, -1} : std::pair{member->path.back().x, member->path.back().y};
    }
    uint8_t nodeFlags(int x, int y) const { return game.pathFinder->node(game.pathFinder->gridIndex(x, y)).flags; }

    Game game;
    testsupport::SectorIslandWorld* world = nullptr;
    ToolLogic* logic = nullptr;
    testsupport::MessageGui* gui = nullptr;
    std::unique_ptr<Map> map;
    Player* member = nullptr;
    testsupport::GlobalContextScope context;
};

TEST_F(ToolWork, ClearingAStalagmiteByHandNeedsStrengthSix) {
    member->params->attributes[ATTRIBUTE_STRENGTH] = 5;
    // Tool 0 is work with bare hands. At strength 5 the refusal must leave neither a path nor an
    // arrival action behind.
    logic->useToolOnTile(0, kStalagmiteX, kRow, {});
    ASSERT_EQ(gui->messages.size(), 1u);
    EXPECT_EQ(gui->messages[0].first, "You are not strong enough for that.");
    EXPECT_FLOAT_EQ(gui->messages[0].second, 0.16f);
    EXPECT_TRUE(member->path.empty());
    EXPECT_EQ(member->arrivalAction, 0);

    member->params->attributes[ATTRIBUTE_STRENGTH] = 6;
    logic->useToolOnTile(0, kStalagmiteX, kRow, {});
    // Still the one message from the refusal; success adds none.
    EXPECT_EQ(gui->messages.size(), 1u);
    // The walk ends on the stalagmite itself, its last step free.
    EXPECT_EQ(lastWaypoint(), (std::pair{kStalagmiteX, kRow}));
    EXPECT_EQ(member->stepCosts.back(), 0);
    // The member comes from the west, so the tile before the stalagmite is column 11.
    EXPECT_EQ(member->returnTile, tileIndex(kStalagmiteX - 1, kRow)) << "stopped, it steps back beside it";
    EXPECT_EQ(member->action.actionTarget, tileIndex(kStalagmiteX, kRow));
    EXPECT_EQ(member->action.actionParameter, 3);
    // The word holds the tool in use: 0 for bare hands, 7 in the pickaxe test.
    EXPECT_EQ(member->action.actionWord5, 0);
    EXPECT_EQ(member->arrivalAction, ARRIVE_START_ACTION_STATE);
    EXPECT_EQ(member->arrivalTargetId, ACTION_CLEARING_CAVE_WAY);
    EXPECT_TRUE(logic->arrivals.empty());
    // The stalagmite still blocks every other search.
    EXPECT_TRUE(nodeFlags(kStalagmiteX, kRow) & NODE_CAVE_BLOCKED);
}

TEST_F(ToolWork, ThePickaxeClearsAStalagmiteForAWeakMemberAndDigsIntoRock) {
    // Below the limit for bare hands, to show that the pickaxe does not ask for that strength.
    member->params->attributes[ATTRIBUTE_STRENGTH] = 5;
    testing::internal::CaptureStdout();
    logic->useToolOnTile(7, kStalagmiteX, kRow, {});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("handlePickaxeUsage\n"), std::string::npos);
    EXPECT_TRUE(gui->messages.empty());
    EXPECT_EQ(lastWaypoint(), (std::pair{kStalagmiteX, kRow}));
    EXPECT_EQ(member->stepCosts.back(), 0);
    EXPECT_EQ(member->returnTile, tileIndex(kStalagmiteX - 1, kRow)) << "stopped, it steps back beside it";
    // The same job has parameter 1 with the pickaxe and 3 by hand, so the two ways stay
    // distinguishable once the work starts.
    EXPECT_EQ(member->action.actionParameter, 1);
    EXPECT_EQ(member->action.actionWord5, 7);
    EXPECT_EQ(member->arrivalTargetId, ACTION_CLEARING_CAVE_WAY);
    EXPECT_TRUE(nodeFlags(kStalagmiteX, kRow) & NODE_CAVE_BLOCKED);

    // Rock at the corridor's end is worked from its side neighbour in the corridor.
    placeMember(8, kRow);
    // The corridor ends at column 20, so 21 is the first tile of rock. The walk stops at 20 while
    // the target is still 21, unlike a stalagmite, which is entered.
    logic->useToolOnTile(7, 21, kRow, {});
    EXPECT_EQ(lastWaypoint(), (std::pair{20, kRow}));
    EXPECT_EQ(member->action.actionTarget, tileIndex(21, kRow));
    EXPECT_EQ(member->action.actionParameter, 5);
    EXPECT_EQ(member->arrivalTargetId, ACTION_EXCAVATING_WALL);
    EXPECT_TRUE(logic->arrivals.empty());

    // Standing beside the rock already, the work begins at once.
    placeMember(20, kRow);
    logic->useToolOnTile(7, 21, kRow, {});
    // With no step to take there is no path, and the ending is reported directly from the call.
    EXPECT_TRUE(member->path.empty());
    EXPECT_EQ(logic->arrivals, (std::vector<std::pair<int, int>>{{ARRIVE_START_ACTION_STATE, ACTION_EXCAVATING_WALL}}));

    // Open floor gives the pickaxe nothing to do; neither does the surface outside winter.
    logic->arrivals.clear();
    // Clears the tool word, which still holds 7 from the digging, so that the check for 0 below
    // can catch a new job.
    member->action = CharacterAction();
    placeMember(8, kRow);
    logic->useToolOnTile(7, 6, kRow, {});
    world->level = LEVEL_SURFACE;
    logic->useToolOnTile(7, 30, 30, {});
    EXPECT_TRUE(member->path.empty());
    EXPECT_EQ(member->action.actionWord5, 0);
    EXPECT_TRUE(logic->arrivals.empty());
}

TEST_F(ToolWork, ThePickaxeBreaksIceInWinter) {
    world->level = LEVEL_SURFACE;
    member->layer = LAYER_SURFACE;
    member->params->flags &= ~MEMBER_IN_CAVE;
    // Fills the member's map memory for the whole sector, so that what it has or has not seen
    // cannot decide the outcome.
    for (int x = 0; x < Map::kSectorTiles; ++x)
        for (int y = 0; y < Map::kSectorTiles; ++y) member->mapMemory->set(x, y, 1);
    game.season = 3;
    // The grid has to be built again, since the season decides whether water can be walked on.
    game.pathFinder->build({map.get()});
    // Starts on land at 38 and goes to 42, beyond the shore, so the path itself has to cross ice.
    // The ice is worked from on top, not from a neighbouring tile.
    placeMember(38, 30);
    logic->useToolOnTile(7, 42, 30, {});
    EXPECT_EQ(lastWaypoint(), (std::pair{42, 30}));
    EXPECT_EQ(member->action.actionTarget, tileIndex(42, 30));
    EXPECT_EQ(member->action.actionWord5, 7);
    EXPECT_EQ(member->arrivalTargetId, ACTION_BREAKING_ICE);
    EXPECT_TRUE(logic->arrivals.empty());
    // On the ice already: at once.
    placeMember(42, 30);
    logic->useToolOnTile(7, 42, 30, {});
    EXPECT_EQ(logic->arrivals, (std::vector<std::pair<int, int>>{{ARRIVE_START_ACTION_STATE, ACTION_BREAKING_ICE}}));
}

TEST_F(ToolWork, TheShovelDigsStumpsBushesAndCaveOpenings) {
    world->level = LEVEL_SURFACE;
    member->layer = LAYER_SURFACE;
    member->params->flags &= ~MEMBER_IN_CAVE;
    for (int x = 0; x < Map::kSectorTiles; ++x)
        for (int y = 0; y < Map::kSectorTiles; ++y) member->mapMemory->set(x, y, 1);
    // Marks the opening used by the hole case; the other cases use column 12, where the ground is
    // plain.
    map->getTile(15, 30)->flags |= TILE_SMALL_LIGHT_SHAFT;
    // These objects live on the stack and are handed over in the call's list, never placed on the
    // map, so the map cannot try to free them.
    MapObject stump(nullptr, OBJECT_TREE), tree(nullptr, OBJECT_TREE), bush(nullptr, OBJECT_BUSH),
        rock(nullptr, OBJECT_ROCK);
    // A stock of -1 means a felled tree, of which the stump is left; a positive stock means it
    // still stands.
    stump.stateWords[stateword::kTreeStock] = -1;
    tree.stateWords[stateword::kTreeStock] = 12;
    struct Case {
        const char* what;
        std::vector<MapObject*> objects;
        int tileX;
        int actionState; // 0: nothing happens
        int parameter;
    };
    // The first object in the list decides: a bush before a rock is dug out, but a rock before a
    // bush stops the shovel. With no object, the tile's own flags count.
    const Case cases[] = {
        {"stump", {&stump}, 12, ACTION_REMOVING_STUMP, 4},
        {"bush", {&bush, &rock}, 12, ACTION_REMOVING_STUMP, 4},
        {"standing tree", {&tree}, 12, 0, 0},
        {"rock first", {&rock, &bush}, 12, 0, 0},
        {"hole into the cave", {}, 15, ACTION_EXPANDING_CAVE_OPENING, 0},
        {"plain ground", {}, 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeMember(8, 30);
        // Takes away the job of the previous case, so the target and parameter read below come
        // from this call.
        member->action = CharacterAction();
        logic->useToolOnTile(6, c.tileX, 30, c.objects);
        if (c.actionState == 0) {
            EXPECT_TRUE(member->path.empty());
            EXPECT_EQ(member->arrivalAction, 0);
            continue;
        }
        // The walk ends on the worked tile itself, for the opening as well as for stumps and
        // bushes.
        EXPECT_EQ(lastWaypoint(), (std::pair{c.tileX, 30}));
        EXPECT_EQ(member->action.actionTarget, tileIndex(c.tileX, 30));
        EXPECT_EQ(member->action.actionParameter, c.parameter);
        EXPECT_EQ(member->arrivalAction, ARRIVE_START_ACTION_STATE);
        EXPECT_EQ(member->arrivalTargetId, c.actionState);
    }
    // Every case starts at column 8, tiles away from its target, so no job may begin without a
    // walk.
    EXPECT_TRUE(logic->arrivals.empty());
}

// --- Leaving the map.

class RecordingOverworld : public Overworld {
public:
    using Overworld::Overworld;
    // Notes the arguments and opens nothing, so the test sees that the sea view was asked for
    // without needing one.
    void enter(int kind, int town) override { entered.push_back({kind, town}); }
    std::vector<std::pair<int, int>> entered;
};

class LeavingLogic : public Logic {
public:
    using Logic::Logic;
    // Stands in for the real check and counts the opponents still listed at that moment. The final
    // state alone could not show whether the fights ended before the check or after it.
    void checkCombatEnd() override {
        // The fights are over before the check.
        for (Player* m : game->party->members) openFightsAtCheck += int(m->opponents.size());
        ++combatChecks;
    }
    int combatChecks = 0;
    int openFightsAtCheck = 0;
};

TEST(LeavingTheMap, ForTheSeaEndsTheFightsAndLeavesTheCampersBehind) {
    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    // The recorder takes the place of the headless game's own overworld, and the pointer is kept
    // to read its notes.
    auto* overworld = headless.replace(g.overworld, new RecordingOverworld(&g));
    auto* logic = headless.replace(g.logic, new LeavingLogic(&g));
    g.setState(STATE_EXPLORATION);
    // Set to false first, so that finding it true afterwards proves that leaving gives control
    // back.
    g.viewport->userControllable = false;
    // An id of -1 stands for no vessel or no camp. Everyone starts active, so a cleared flag is
    // the work of the departure.
    auto addMember = [&](int vessel, int camp) {
        Player* m = testsupport::addPartyMember(g);
        m->params->vesselID = vessel;
        m->params->campID = camp;
        m->params->flags |= MEMBER_ACTIVE;
        return m;
    };
    Player* sailor = addMember(1, -1);
    Player* ashore = addMember(-1, -1);
    Player* camper = addMember(-1, 4);
    auto* bear = new Animal(0);
    g.world->queueAnimal(bear);
    // A fight is recorded on both sides, and both lists must be emptied, or one fighter would keep
    // pointing at an opponent left behind.
    bear->opponents.push_back(ashore);
    ashore->opponents.push_back(bear);
    // Two waiting steps give the departure a path to cancel.
    ashore->stepTo(3, 3, 1);
    ashore->stepTo(4, 3, 1);

    testing::internal::CaptureStdout();
    logic->exitExplorationMode(true);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("LOGIC::exitExplorationMode\n"), std::string::npos);

    EXPECT_EQ(g.state, STATE_OVERWORLD);
    EXPECT_TRUE(g.viewport->userControllable);
    EXPECT_TRUE(bear->opponents.empty());
    EXPECT_TRUE(ashore->opponents.empty());
    EXPECT_EQ(logic->combatChecks, 1);
    // Zero here means that every member's fights were already closed when the combat check ran.
    EXPECT_EQ(logic->openFightsAtCheck, 0);
    EXPECT_TRUE(ashore->path.empty());
    // Only the member aboard sails on; those without a vessel are dropped from the active party,
    // camping or not.
    EXPECT_TRUE(sailor->params->flags & MEMBER_ACTIVE);
    EXPECT_FALSE(ashore->params->flags & MEMBER_ACTIVE);
    EXPECT_FALSE(camper->params->flags & MEMBER_ACTIVE);
    // One single entry, with -1 in place of a town.
    EXPECT_EQ(overworld->entered, (std::vector<std::pair<int, int>>{{2, -1}}));
}

TEST(LeavingTheMap, WithoutTheSeaTheStateStaysAndNoSeaViewOpens) {
    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    auto* overworld = headless.replace(g.overworld, new RecordingOverworld(&g));
    g.setState(STATE_EXPLORATION);
    Player* m = testsupport::addPartyMember(g);
    // Aboard and in a camp at once: being on a vessel does not keep this member active when the
    // map is left without going to sea.
    m->params->vesselID = 1;
    m->params->campID = 2;
    m->params->flags |= MEMBER_ACTIVE;
    // Captured only to keep the controller's trace line out of the test output; its text is not
    // checked.
    testing::internal::CaptureStdout();
    g.logic->exitExplorationMode(false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g.state, STATE_EXPLORATION);
    EXPECT_TRUE(overworld->entered.empty());
    EXPECT_FALSE(m->params->flags & MEMBER_ACTIVE);
}

TEST(LeavingTheMap, SailingOutAsksThePilotOrStartsTheDeparture) {
    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    g.setState(STATE_EXPLORATION);
    // No member is added to this fresh game, and the call starts the transition straight away, so
    // only the departure without a question is covered.
    g.logic->departure.sailOut(*g.logic);
    EXPECT_TRUE(g.gui->transitionActive);
    EXPECT_EQ(g.gui->transitionId, TRANSITION_ID_SAIL_OUT);
    EXPECT_EQ(g.gui->transitionType, TRANSITION_DISSOLVE_OUT_IN);
    // It begins without a delay and is centred, 0.5 being the middle of the screen on either axis.
    EXPECT_FLOAT_EQ(g.gui->transitionDelay, 0.0f);
    EXPECT_FLOAT_EQ(g.gui->transitionFocusX, 0.5f);
    EXPECT_FLOAT_EQ(g.gui->transitionFocusY, 0.5f);
}

} // namespace actionbar
} // namespace
