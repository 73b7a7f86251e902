// The members' work over turns: each kind of work from its start to its end, skill training,
// cooking, building, the temple search and its trap questions, and the axe on a tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "SectorIsland.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/CheckedFormat.h"
#include "core/text/Localization.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/rules/TileTools.h"
#include "gui/Event.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/party/Experience.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/view/MapMemory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "story/Tutorial.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {
namespace actionstates {

// Tiles in one row of the sector. Targets and return tiles are single indices, y * kW + x, so (12,
// 10) is written 10 * kW + 12.
constexpr int kW = Map::kSectorTiles;

// Land with a row of water from x = 30 on; the member stands at (8, 10).
class ActionStatesTest : public ::testing::Test {
public:
    // The order matters: messages are looked up through the localization, and world and logic must
    // exist before the island is built from them. The member comes after the map, because its
    // position and its map memory refer to tiles. A failed load of the strings is fatal here, and
    // GoogleTest then skips the test body.
    void SetUp() override {
        game.localization = new Localization(&game);
        ASSERT_TRUE(game.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(&game);
        world = new testsupport::SectorIslandWorld(&game);
        logic = new Logic(&game);
        map = testsupport::buildSectorIsland(game, world, logic, [](SMapTile& t) {
            t.land = t.x < 30 ? 1 : 0;
            t.height = t.x < 30 ? 1 : 0;
        });
        game.gui = gui = new testsupport::MessageGui(game.interfaceHost());
        game.tutorial = new Tutorial(&game);
        game.state = STATE_EXPLORATION;
        member = testsupport::addPartyMember(game, 77);
        member->pathDelegate = logic;
        member->characterDelegate = logic;
        member->params->setName("Ada Stone");
        member->params->attributes[ATTRIBUTE_STAMINA] = 10;
        place(member, 8, 10);
        // The member remembers the whole sector: its walks may cross every tile.
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < kW; ++y) member->mapMemory->set(x, y, 1);
        // The path finder works on nodes built from the map at this moment. A test that makes a
        // tile an obstacle later has to build again before the nodes show it.
        game.pathFinder->build({map.get()});
    }
    // The map belongs to the fixture's unique_ptr and is destroyed before game, since members go
    // in reverse order of declaration. Clearing the world's pointer first keeps it from pointing
    // at a dead map.
    void TearDown() override { world->map = nullptr; }
    // Stops the walk first, so no old path carries the member on, then puts it in the centre of a
    // 32-unit tile: column 8 becomes 8 * 32 + 16 = 272.
    void place(Player* who, int x, int y) {
        who->stopMoving(true);
        who->setPosition(float(x * 32 + 16), float(y * 32 + 16));
    }
    // Puts the member straight into a kind of work without going through the call that normally
    // starts it. The whole action is replaced, so progress and return data of earlier work are
    // gone; further fields such as actionAmount must be set after this call.
    void work(int state, int target, int parameter = 0) {
        member->action = CharacterAction();
        member->action.actionState = state;
        member->action.actionTarget = target;
        member->action.actionParameter = parameter;
    }
    // Sets a tree with two kinds of yield whose available amounts stay unset until it is felled.
    // The obstacle flag goes on the tile alone; the path finder's node stays as it was until the
    // next build. The tile keeps the tree, so a test must not delete it.
    MapObject* putTree(int x, int y, int stock, int size) {
        auto* tree = new MapObject(nullptr, OBJECT_TREE);
        tree->stateWords[stateword::kTreeStock] = stock;
        tree->stateWords[stateword::kTreeSize] = size;
        tree->yields[0].itemType = ITEM_TYPE_WOOD;
        tree->yields[1].itemType = 36;
        tree->yieldCount = 2;
        tree->setPosition(float(x * 32 + 16), float(y * 32 + 16));
        SMapTile* tile = map->getTile(x, y);
        tile->setObject(LAYER_SURFACE, tree);
        tile->flags |= TILE_OBSTACLE;
        return tree;
    }
    // Registers a campsite under an id and ties the member to it. Cooking and building name their
    // campsite by this id in actionTarget, not by a tile index.
    Camp* addCamp(int32_t id) {
        auto* camp = new Camp();
        camp->id = id;
        camp->game = &game;
        world->staticObjects.push_back(camp);
        member->params->campID = id;
        return camp;
    }
    // The experience the same amount gives a twin of the member as it is now.
    double experienceOf(double amount, double factor) {
        // The gain can depend on level and present experience, so the twin copies both and takes
        // the amount in the member's place. Call this before the turn that pays out: afterwards
        // the member's own values have moved and the answer would be for a different start.
        Player twin;
        twin.game = &game;
        twin.params->level = member->params->level;
        twin.params->xp = member->params->xp;
        addExperience(&twin, amount, factor);
        return twin.params->xp - member->params->xp;
    }
    // Reads the path finder's view of a tile, which is separate from the tile's own flags; tests
    // compare both to see that they change together.
    uint8_t nodeFlags(int x, int y) const { return game.pathFinder->node(game.pathFinder->gridIndex(x, y)).flags; }

    Game game;
    testsupport::SectorIslandWorld* world = nullptr;
    Logic* logic = nullptr;
    testsupport::MessageGui* gui = nullptr;
    std::unique_ptr<Map> map;
    Player* member = nullptr;
    // Declared after game and so destroyed before it: the global context is given up while the
    // game it points to still exists.
    testsupport::GlobalContextScope context;
};

TEST_F(ActionStatesTest, TheAxeWalksOntoTheTreeAndFellsItWhenItsWorkIsDone) {
    MapObject* tree = putTree(12, 10, 2, 10);
    // Without this second build the node under the tree would still be free, and the checks on
    // opening and closing it would prove nothing.
    game.pathFinder->build({map.get()});
    ASSERT_TRUE(nodeFlags(12, 10) & NODE_BLOCKED);
    logic->tools.activeType = ITEM_TYPE_AXE;
    logic->useToolOnTile(ITEM_TYPE_AXE, 12, 10, {tree});
    ASSERT_FALSE(member->path.empty());
    EXPECT_EQ(member->path.back(), sf::Vector2i(12, 10));
    EXPECT_EQ(member->action.actionState, ACTION_CUTTING_FOREST);
    EXPECT_EQ(member->action.actionTarget, 10 * kW + 12);
    // The walk runs along row 10 from column 8, so the last tile before the tree at column 12 is
    // column 11. The member can return there when the work is over.
    EXPECT_EQ(member->returnTile, 10 * kW + 11) << "the waypoint before the tree";
    EXPECT_EQ(logic->tools.activeType, 0) << "the tool mode ends";
    EXPECT_TRUE(nodeFlags(12, 10) & NODE_BLOCKED) << "the tree's tile is opened for the search only";
    EXPECT_EQ(logic->availableActions, std::vector<int32_t>{ACTION_STOP_ACTION_STATE});
    ASSERT_EQ(gui->messages.size(), 1u);
    EXPECT_EQ(gui->messages[0].first, translate("working_end_turn_reminder_hint"));
    EXPECT_TRUE(game.tipFlags & 0x2000);

    // Nothing while walking; then a turn of work each.
    logic->updateActionState(member);
    EXPECT_EQ(tree->stateWords[stateword::kTreeStock], 2);
    // Stands in for the walk: it drops the remaining path and sets the member on the tree's tile,
    // after which turns count as work.
    place(member, 12, 10);
    const double energy = member->params->energy;
    logic->updateActionState(member);
    EXPECT_EQ(tree->stateWords[stateword::kTreeStock], 1);
    EXPECT_LT(member->params->energy, energy);
    EXPECT_EQ(member->action.actionState, ACTION_CUTTING_FOREST);

    // The last turn still costs energy; size 10 gives (4 - 1) x 0.08 + 1.1 experience.
    const double gain = experienceOf(1.34, 0.195);
    const double xp = member->params->xp;
    const double before = member->params->energy;
    logic->updateActionState(member);
    EXPECT_LT(member->params->energy, before);
    // The stock goes from 1 to -1, not to 0: the negative value marks a felled tree, so code
    // reading the stock must not expect zero at the end.
    EXPECT_EQ(tree->stateWords[stateword::kTreeStock], -1);
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    EXPECT_EQ(member->action.previousActionState, ACTION_CUTTING_FOREST);
    EXPECT_EQ(tree->yields[0].available, 1);
    EXPECT_EQ(tree->yields[1].available, 1);
    const SMapTile* tile = map->getTile(12, 10);
    EXPECT_FALSE(tile->flags & TILE_OBSTACLE);
    EXPECT_TRUE(tile->extraFlags & TILE_EXTRA_CHANGED);
    EXPECT_FALSE(nodeFlags(12, 10) & NODE_BLOCKED) << "the felled tree's tile is passable";
    EXPECT_NEAR(member->params->xp - xp, gain, 1e-9);
    EXPECT_EQ(logic->availableActions.front(), ACTION_MOVE);

    // The hint shows once.
    putTree(14, 10, 3, 1);
    place(member, 8, 10);
    // The first use set a bit in tipFlags along with showing the hint, so a second tree leaves the
    // message count at one.
    logic->useToolOnTile(ITEM_TYPE_AXE, 14, 10, {map->getTile(14, 10)->objects[LAYER_SURFACE]});
    EXPECT_EQ(gui->messages.size(), 1u);
}

TEST_F(ActionStatesTest, TheAxeNeedsATreeAPathAndInTheTutorialItsStep) {
    // The rock can live on the stack because it is passed only as a candidate and never set on a
    // tile, so no tile takes it over.
    MapObject rock(nullptr, OBJECT_ROCK);
    logic->useToolOnTile(ITEM_TYPE_AXE, 12, 10, {&rock});
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);

    MapObject* tree = putTree(12, 10, 2, 4);
    // With the tutorial running and its tree step not yet recorded, the axe is refused before a
    // path is searched; the player gets a message, and neither action nor path changes.
    game.state = STATE_TUTORIAL;
    logic->useToolOnTile(ITEM_TYPE_AXE, 12, 10, {tree});
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    EXPECT_TRUE(member->path.empty());
    ASSERT_FALSE(gui->messages.empty());
    EXPECT_EQ(gui->messages.back().first, translate("tut_prohibit_axe"));

    // Once the tree is felled in the tutorial, cutting breaks the axe instead.
    game.tutorial->stepFlags = TUTORIAL_TREE_FELLED;
    // The inventory needs an axe here, or the check that it is gone would pass without anything
    // having been broken.
    member->inventory->addItem(createInventoryItem(ITEM_TYPE_AXE, 0, 0, 1, 100.0), true);
    work(ACTION_CUTTING_FOREST, 10 * kW + 12);
    logic->updateActionState(member);
    EXPECT_FALSE(member->inventory->hasItemOfType(ITEM_TYPE_AXE));
    EXPECT_EQ(gui->messages.back().first, translate("tut_shitty_axe"));
    // The turn is spent on the axe, not on the tree: the stock stays at 2 and the member remains
    // in the cutting state.
    EXPECT_EQ(tree->stateWords[stateword::kTreeStock], 2);
    EXPECT_EQ(member->action.actionState, ACTION_CUTTING_FOREST);
}

TEST_F(ActionStatesTest, ClimbingCostsAQuarterMoreWithoutTheSkillAndEndsOnTheTarget) {
    // Index 0 holds the cost without the skill, index 1 with it. Energy is reset to 100 before
    // both runs, so the two differences are comparable: if the skilled climb cost 4, the unskilled
    // one would have to cost 5.
    double costs[2] = {};
    for (int withSkill = 0; withSkill < 2; ++withSkill) {
        SCOPED_TRACE(withSkill);
        member->params->learnedSkills[0] = withSkill ? SKILL_CLIMBING : 0;
        member->params->energy = 100.0;
        place(member, 8, 10);
        // The target (9, 11) lies diagonally next to the member. One turn puts the member in the
        // centre of that tile and clears the target to -1.
        work(ACTION_CLIMBING, 11 * kW + 9);
        logic->updateActionState(member);
        costs[withSkill] = 100.0 - member->params->energy;
        EXPECT_EQ(member->action.actionState, ACTION_IDLE);
        EXPECT_EQ(member->action.previousActionState, ACTION_CLIMBING);
        EXPECT_EQ(member->action.actionTarget, -1);
        EXPECT_FLOAT_EQ(member->x, 9 * 32 + 16);
        EXPECT_FLOAT_EQ(member->y, 11 * 32 + 16);
    }
    EXPECT_NEAR(costs[0] / costs[1], 1.25, 1e-6);
}

TEST_F(ActionStatesTest, FishingCatchesEveryTurnWithinItsBoundsAndNeverEnds) {
    game.difficulty = 1;
    work(ACTION_FISHING, 10 * kW + 30);
    double caught = 0.0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // Seeding, drawing and seeding again shows in advance the number the turn will draw. The
        // remainder runs from 0 to 50, so the catch is 0.8 to 1.3; a remainder of 25 gives 1.05.
        // This holds as long as the catch uses the first draw of the turn, so another std::rand
        // call ahead of it would break the test.
        std::srand(seed);
        const double expected = (double(std::rand() % 51) / 100.0 + 0.8);
        std::srand(seed);
        const double before = member->inventory->countItemOfTypeAndParam(45, 0);
        logic->updateActionState(member);
        const double catchOf = member->inventory->countItemOfTypeAndParam(45, 0) - before;
        EXPECT_NEAR(catchOf, expected, 1e-5) << "a fraction of a unit on top of 0.8";
        EXPECT_GE(catchOf, 0.8 - 1e-6);
        EXPECT_LE(catchOf, 1.3 + 1e-6);
        caught += catchOf;
    }
    EXPECT_EQ(member->action.actionState, ACTION_FISHING);
    // The progress field adds up the catch over the turns, so after twenty turns it equals the sum
    // of what went into the inventory.
    EXPECT_NEAR(member->action.actionProgress, caught, 1e-4);
}

TEST_F(ActionStatesTest, EachWorkOnATileRunsToItsEnd) {
    struct Case {
        const char* what;
        int state;
        int parameter;
        int turns;
        // Bits that must be set when the work is done. Zero asks for nothing, since the check
        // masks with this same value; it does not mean that the flags must be empty.
        uint16_t flagsAfter;
        uint8_t extraAfter;
    };
    const Case cases[] = {
        {"removing a stump", ACTION_REMOVING_STUMP, 0, 1, 0, TILE_EXTRA_CHANGED},
        {"breaking ice", ACTION_BREAKING_ICE, 0, 1, TILE_OBSTACLE, TILE_EXTRA_ALTERED},
        {"excavating a wall", ACTION_EXCAVATING_WALL, 5, 5, TILE_CAVE_FLOOR, TILE_EXTRA_ALTERED},
        {"clearing the way", ACTION_CLEARING_CAVE_WAY, 3, 3, 0, TILE_EXTRA_CHANGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SMapTile* tile = map->getTile(9, 10);
        tile->flags = 0;
        tile->extraFlags = 0;
        // Both layers get an object, so surface work and cave work can run through the same loop,
        // and the tile is set up afresh for every case.
        tile->setObject(LAYER_SURFACE, new MapObject(nullptr, OBJECT_TREE));
        tile->setObject(LAYER_CAVE, new MapObject(nullptr, OBJECT_STALAGMITE));
        place(member, 8, 10);
        work(c.state, 10 * kW + 9, c.parameter);
        const double energy = member->params->energy;
        // Runs the turns before the last and expects the work to go on. Excavating with parameter
        // 5 therefore stays active for four turns and ends on the fifth; one-turn work skips this
        // loop.
        for (int turn = 1; turn < c.turns; ++turn) {
            logic->updateActionState(member);
            EXPECT_EQ(member->action.actionState, c.state) << "turn " << turn;
        }
        logic->updateActionState(member);
        EXPECT_EQ(member->action.actionState, ACTION_IDLE);
        EXPECT_EQ(member->action.previousActionState, c.state);
        EXPECT_LT(member->params->energy, energy);
        EXPECT_EQ(tile->flags & c.flagsAfter, c.flagsAfter);
        EXPECT_EQ(tile->extraFlags & c.extraAfter, c.extraAfter);
        // Refilled so that one case's cost does not carry over into the next.
        member->params->energy = 100.0;
    }
    // A stump already gone: the work waits.
    SMapTile* tile = map->getTile(9, 10);
    // The stump is taken away before the work begins. The turn then finds nothing to remove and
    // leaves the state as it is instead of ending it.
    tile->removeObject(LAYER_SURFACE, true);
    work(ACTION_REMOVING_STUMP, 10 * kW + 9);
    logic->updateActionState(member);
    EXPECT_EQ(member->action.actionState, ACTION_REMOVING_STUMP);
}

TEST_F(ActionStatesTest, TrainingEndsAtTheTenthTurnWithTheSkillLearned) {
    logic->startSkillTraining(member, SKILL_FISHING);
    EXPECT_EQ(member->action.actionState, ACTION_TRAINING_SKILL);
    EXPECT_EQ(logic->availableActions, std::vector<int32_t>{ACTION_STOP_TRAINING});
    // Nine turns, after which the skill must still be missing; the tenth, run on its own below,
    // grants it.
    for (int turn = 1; turn < 10; ++turn) logic->updateActionState(member);
    EXPECT_EQ(member->action.actionState, ACTION_TRAINING_SKILL);
    EXPECT_FALSE(member->params->hasSkill(SKILL_FISHING));
    logic->hudDirty = 0;
    // The closing message has two wordings, chosen by whether a random number is even. Drawing
    // once and seeding again tells the test which one the last turn will pick.
    std::srand(4);
    const bool even = std::rand() % 2 == 0;
    std::srand(4);
    logic->updateActionState(member);
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    EXPECT_TRUE(member->params->hasSkill(SKILL_FISHING));
    EXPECT_EQ(logic->hudDirty, 1);
    EXPECT_EQ(logic->availableActions.front(), ACTION_MOVE);
    std::string skill = translate(SkillKeys[SKILL_FISHING]);
    // The message has the skill's name in lower case. The cast to unsigned char matters because
    // std::tolower is undefined for negative values, which bytes beyond ASCII can be where char is
    // signed.
    for (char& ch : skill) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    char expected[256];
    std::snprintf(expected, sizeof expected,
                  translate(even ? "skill_training_complete_a" : "skill_training_complete_b").c_str(), "Ada Stone",
                  skill.c_str());
    ASSERT_FALSE(gui->messages.empty());
    EXPECT_EQ(gui->messages.back().first, expected);
}

TEST_F(ActionStatesTest, CookingUsesUpTheRawMaterialAndEndsWithItsMessage) {
    struct Case {
        const char* what;
        double raw;
        double rate;
        bool skill;
        std::vector<double> perTurn; // cooked each turn; the last turn ends
    };
    // Cooking ends on the turn that finds less than a full portion. With 2.5 the third turn cooks
    // the last 0.5; with exactly 2.0 the second turn still takes a full portion, so a third, empty
    // turn is needed to end it. The skill raises the portion to 1.15, leaving 3.0 - 2.3 = 0.7 for
    // the third turn.
    const Case cases[] = {
        {"2.5 at 1.0", 2.5, 1.0, false, {1.0, 1.0, 0.5}},
        {"exactly 2.0 at 1.0", 2.0, 1.0, false, {1.0, 1.0, 0.0}},
        {"the cook's skill", 3.0, 1.0, true, {1.15, 1.15, 0.7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The campsite of the previous case has to go: the new one reuses id 90, and its stock
        // must start with just this case's raw material. The list holds plain pointers, so the
        // objects are deleted before it is cleared.
        for (MapObject* object : world->staticObjects) delete object;
        world->staticObjects.clear();
        Camp* camp = addCamp(90);
        camp->inventory.addItem(createInventoryItem(37, 0, 0, c.raw, 100.0));
        member->params->learnedSkills[0] = c.skill ? SKILL_COOKING : 0;
        work(ACTION_COOKING, 90, 1);
        // Set after work(), which resets the action and with it this rate.
        member->action.actionAmount = c.rate;
        double total = 0.0;
        for (size_t turn = 0; turn < c.perTurn.size(); ++turn) {
            const double before = camp->inventory.countItemOfTypeAndParam(48, 0);
            logic->updateActionState(member);
            EXPECT_NEAR(camp->inventory.countItemOfTypeAndParam(48, 0) - before, c.perTurn[turn], 1e-5);
            total += c.perTurn[turn];
            const bool last = turn + 1 == c.perTurn.size();
            EXPECT_EQ(member->action.actionState, last ? ACTION_IDLE : ACTION_COOKING) << "turn " << turn;
        }
        EXPECT_NEAR(camp->inventory.countItemOfTypeAndParam(37, 0), 0.0, 1e-5);
        // Progress still holds the cooked total after the work has ended; going idle does not wipe
        // it.
        EXPECT_NEAR(member->action.actionProgress, total, 1e-5);
    }
    // The campsite gone: the cooking simply ends.
    for (MapObject* object : world->staticObjects) delete object;
    world->staticObjects.clear();
    work(ACTION_COOKING, 90, 1);
    logic->updateActionState(member);
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
}

TEST_F(ActionStatesTest, BuildingHousingEndsWhenTheConstructionIsDone) {
    Camp* camp = addCamp(91);
    camp->stateWords[stateword::kCampTurnsLeft] = 2;
    work(ACTION_BUILDING_HOUSING, 91);
    logic->updateActionState(member);
    EXPECT_EQ(member->action.actionState, ACTION_BUILDING_HOUSING);
    // The counter is set to zero by hand, so the end is shown to depend on the campsite's
    // remaining turns and not on how often this member has worked.
    camp->stateWords[stateword::kCampTurnsLeft] = 0;
    const double progress = member->params->skillProgress[SKILL_CONSTRUCTION];
    logic->updateActionState(member);
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    // Reaching a level may reset the progress, so a level is counted as 100 points. Going from 99
    // to level 1 with 2 left gives 102, which still compares as a gain.
    EXPECT_GT(member->params->skillProgress[SKILL_CONSTRUCTION] + member->params->skillLevels[SKILL_CONSTRUCTION] * 100.0,
              progress);
}

// --- The temple search.

class TempleSearch : public ActionStatesTest {
public:
    void SetUp() override {
        // The base set-up creates the member, so it must run before the attributes are changed.
        // The values 6 and 9 give chances strictly between 0 and 1 for both traps.
        ActionStatesTest::SetUp();
        member->params->attributes[ATTRIBUTE_INTELLECT] = 6;
        member->params->attributes[ATTRIBUTE_AGILITY] = 9;
    }
    // A temple on (x, 10), searched by the member arriving there from the tile west of it.
    MapObject* search(int x) {
        // An object already on the tile is kept, so calling this twice with one column searches
        // the same temple again. The arrival is reported directly through pathEnded instead of
        // walking, and the tile to the west becomes the way back.
        SMapTile* tile = map->getTile(x, 10);
        if (!tile->objects[LAYER_SURFACE]) {
            auto* temple = new MapObject(nullptr, OBJECT_TEMPLE);
            temple->setPosition(float(x * 32 + 16), float(10 * 32 + 16));
            tile->setObject(LAYER_SURFACE, temple);
        }
        place(member, x - 1, 10);
        member->action = CharacterAction();
        logic->pathEnded(member, ARRIVE_SEARCH_TEMPLE, 10 * kW + x);
        EXPECT_EQ(member->action.actionState, ACTION_SEARCHING_TEMPLE);
        return tile->objects[LAYER_SURFACE];
    }
    // Finds the open trap window among the children of the global root, and gives null when there
    // is none or no root. Windows marked for removal are still in the list, so they are skipped;
    // setting that mark is how the tests close a question.
    gui::Window* question() {
        gui::Widget* root = game.gui->getRootWidget(STATE_GLOBAL);
        for (gui::Widget* child : root ? root->children : std::vector<gui::Widget*>{})
            if (!child->pendingRemoval && (child->tag == 100 || child->tag == 101)) return dynamic_cast<gui::Window*>(child);
        return nullptr;
    }
    // The first temple column (from x = 2) whose first turn of search meets `wanted`; its
    // question stays open, those of the others are closed.
    int templeWhere(const std::function<bool()>& wanted) {
        // On success the member is left one turn into the search of the column returned, which the
        // tests then continue. If none of the columns 2 to 39 fits, the result is -1, so callers
        // must check it before using it as a column.
        for (int x = 2; x < 40; ++x) {
            search(x);
            logic->updateActionState(member);
            if (wanted()) return x;
            if (gui::Window* open = question()) open->pendingRemoval = true;
        }
        return -1;
    }
    // The first whose way in is free (or blocked).
    int templeWith(bool obstacle) {
        // After the first turn actionWord6 is 1 when a trap blocks the way in; other values count
        // as free.
        return templeWhere([&] { return (member->action.actionWord6 == 1) == obstacle; });
    }
    // The first blocked by the trap of the tag: 100 the first trap, 101 the second.
    int templeWithTrap(int tag) {
        return templeWhere([&] {
            const gui::Window* open = question();
            return open && open->tag == tag;
        });
    }
};

TEST_F(TempleSearch, OneTempleAlwaysGivesTheSameTreasureAndLeavesTheSharedSequenceAlone) {
    std::set<int> treasures;
    for (int x = 2; x < 28; ++x) {
        SCOPED_TRACE(x);
        search(x);
        // Notes the first number after the seed, seeds again and lets the search run. If the
        // search drew from std::rand or seeded it, the next draw would differ.
        std::srand(42);
        const int next = std::rand();
        std::srand(42);
        logic->updateActionState(member);
        EXPECT_EQ(std::rand(), next) << "the search draws from its own generator";
        const int treasure = member->action.actionWord5;
        const int outcome = member->action.actionWord6;
        EXPECT_TRUE(treasure >= 2000 && treasure <= 4000 && treasure % 500 == 0) << treasure;
        treasures.insert(treasure);
        if (gui::Window* open = question()) open->pendingRemoval = true;
        // A second search of the same column has to give the same treasure and the same outcome,
        // so both depend on the temple and not on the moment or number of attempts.
        search(x);
        logic->updateActionState(member);
        EXPECT_EQ(member->action.actionWord5, treasure);
        EXPECT_EQ(member->action.actionWord6, outcome);
        if (gui::Window* open = question()) open->pendingRemoval = true;
    }
    // More than one amount must turn up across the columns; a constant treasure would pass the
    // checks inside the loop.
    EXPECT_GT(treasures.size(), 1u);
}

// Each trap asks with its own chance: the first by intellect of 12, the second by agility of 11
// and a quarter more with acrobatics, never above 1.
TEST_F(TempleSearch, EachTrapAsksWithTheChanceOfItsOwnAttribute) {
    const struct {
        const char* what;
        int tag;
        bool acrobatics;
        double chance;
    } traps[] = {
        {"the first trap: intellect 6 of 12", 100, false, 0.5},
        {"the second trap: agility 9 of 11", 101, false, 9.0 / 11.0},
        {"the second trap with acrobatics: capped at 1", 101, true, 1.0},
    };
    // The order of the cases matters: acrobatics is learned for the last one and not taken away
    // again. Its chance would be 9 / 11 * 1.25, about 1.02, which the cap brings down to 1.
    for (const auto& trap : traps) {
        SCOPED_TRACE(trap.what);
        if (trap.acrobatics) member->params->learnSkill(SKILL_ACROBATICS);
        ASSERT_GE(templeWithTrap(trap.tag), 0);
        EXPECT_NEAR(member->action.actionProgress, trap.chance, 1e-12);
        // Left open, this window would be found again by the next case, which could then match an
        // old question instead of a new one.
        question()->pendingRemoval = true;
    }
}

TEST_F(TempleSearch, ATrapAsksWithItsChanceAndNoStopsTheSearcherNotTheSelectedMember) {
    const int x = templeWith(true);
    ASSERT_GE(x, 0);
    gui::Window* window = question();
    ASSERT_NE(window, nullptr);
    const double chance = member->action.actionProgress;
    if (window->tag == 100) EXPECT_DOUBLE_EQ(chance, 0.5) << "intellect 6 of 12";
    else EXPECT_NEAR(chance, 9.0 / 11.0, 1e-12) << "agility 9 of 11, no acrobatics";

    // Someone else is selected when the answer comes.
    Player* other = testsupport::addPartyMember(game, 78);
    other->pathDelegate = logic;
    place(other, 3, 3);
    other->action.actionState = ACTION_FISHING;
    // The selection moves to the second member while the question belongs to the first. An answer
    // applied to the selected member would stop the fishing and leave the searcher in the temple.
    game.party->selected = 1;
    gui::Widget* no = nullptr;
    for (gui::Widget* child : window->children)
        if (child->id == GUI_ID_NO) no = child;
    ASSERT_NE(no, nullptr);
    // The click is handed to the logic as an event on the No button found by its id, so the answer
    // takes the same entry point as other interface events.
    logic->onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, no, 0});
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    EXPECT_EQ(member->action.previousActionState, ACTION_SEARCHING_TEMPLE);
    ASSERT_FALSE(member->path.empty()) << "the searcher walks back";
    EXPECT_EQ(member->path.back(), sf::Vector2i(x - 1, 10)) << "to the tile it entered from";
    EXPECT_EQ(other->action.actionState, ACTION_FISHING);
}

TEST_F(TempleSearch, AFreeWayInGivesTheTreasureOnTheSecondTurn) {
    const int x = templeWith(false);
    ASSERT_GE(x, 0);
    MapObject* temple = map->getTile(x, 10)->objects[LAYER_SURFACE];
    EXPECT_EQ(question(), nullptr);
    // The amount is fixed on the first turn but not paid yet. It is read now because the next turn
    // ends the action, and the party's 100 makes the sum added visible.
    const int treasure = member->action.actionWord5;
    game.party->treasure = 100.0;
    logic->updateActionState(member);
    EXPECT_DOUBLE_EQ(game.party->treasure, 100.0 + treasure);
    EXPECT_DOUBLE_EQ(game.party->reputation, 15.0);
    EXPECT_EQ(game.statistics.var1[2], 1);
    EXPECT_TRUE(temple->stateWords[stateword::kSightState] & SIGHT_LOOTED);
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    ASSERT_FALSE(member->path.empty());
    EXPECT_EQ(member->path.back(), sf::Vector2i(x - 1, 10)) << "to the tile it entered from";
}

TEST_F(TempleSearch, AMemberWhoAlwaysPassesEmergesAfterTheTrap) {
    // Both attributes are at their full measure, 12 of 12 and 11 of 11, so the chance is 1
    // whichever trap the search meets first.
    member->params->attributes[ATTRIBUTE_INTELLECT] = 12;
    member->params->attributes[ATTRIBUTE_AGILITY] = 11;
    const int x = templeWith(true);
    ASSERT_GE(x, 0);
    EXPECT_DOUBLE_EQ(member->action.actionProgress, 1.0);
    // The question has not been answered. Running the turn anyway lets the chance decide, and at 1
    // the member gets through and the temple is looted.
    logic->updateActionState(member);
    EXPECT_FALSE(member->isDead());
    EXPECT_TRUE(map->getTile(x, 10)->objects[LAYER_SURFACE]->stateWords[stateword::kSightState] & SIGHT_LOOTED);
}

TEST_F(TempleSearch, AMemberWithNoChanceDiesInTheTrapAndTheOthersAreTold) {
    member->params->attributes[ATTRIBUTE_INTELLECT] = 0;
    member->params->attributes[ATTRIBUTE_AGILITY] = 0;
    // A second member is needed so that someone is left to receive the news of the death.
    Player* other = testsupport::addPartyMember(game, 78);
    other->params->setName("Bram Hill");
    const int x = templeWith(true);
    ASSERT_GE(x, 0);
    // With both attributes at 0 either trap gives a chance of 0, so the outcome does not hang on a
    // random draw. The temple must stay unlooted after the death.
    EXPECT_DOUBLE_EQ(member->action.actionProgress, 0.0);
    logic->updateActionState(member);
    EXPECT_TRUE(member->isDead());
    EXPECT_FALSE(map->getTile(x, 10)->objects[LAYER_SURFACE]->stateWords[stateword::kSightState] & SIGHT_LOOTED);
    ASSERT_FALSE(gui->messages.empty());
    EXPECT_EQ(gui->messages.back().first, formatTranslated("temple_death", "s", "Ada Stone"));
}

TEST_F(ActionStatesTest, WideningACaveOpeningTurnsTheSmallShaftIntoALargeOne) {
    SMapTile* tile = map->getTile(9, 10);
    tile->flags = TILE_SMALL_LIGHT_SHAFT | TILE_CAVE_FLOOR;
    tile->setObject(LAYER_CAVE, new MapObject(nullptr, OBJECT_STALAGMITE));
    work(ACTION_EXPANDING_CAVE_OPENING, 10 * kW + 9);
    logic->updateActionState(member);
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    EXPECT_EQ(member->action.previousActionState, ACTION_EXPANDING_CAVE_OPENING);
    EXPECT_TRUE(tile->flags & TILE_LIGHT_SHAFT);
    EXPECT_FALSE(tile->flags & TILE_SMALL_LIGHT_SHAFT);
    // Both bits have to be set, hence the comparison with the full mask; a plain truth check would
    // pass with one of them.
    EXPECT_EQ(tile->extraFlags & (TILE_EXTRA_CHANGED | TILE_EXTRA_ALTERED), TILE_EXTRA_CHANGED | TILE_EXTRA_ALTERED);
    // The stalagmite must be gone from the cave layer. An empty layer is accepted as well as a
    // light shaft object.
    EXPECT_TRUE(tile->objects[LAYER_CAVE] == nullptr || tile->objects[LAYER_CAVE]->kind == OBJECT_LIGHT_SHAFT);
    ASSERT_FALSE(gui->messages.empty());
    EXPECT_EQ(gui->messages.back().first, translate("cave_opening_expanded"));
    EXPECT_FLOAT_EQ(gui->messages.back().second, 0.8f);
}

} // namespace actionstates
} // namespace
