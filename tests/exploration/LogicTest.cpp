// The exploration controller itself: its save section, the per-map reset, the experience
// curve, the input flags the GUI clears, finished actions and the trail a step leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RecordFile.h"
#include "GlobalContextScope.h"
#include "LooseTileWorld.h"
#include "PartyMember.h"
#include "app/Game.h"
#include "core/persistence/Serializable.h"
#include "exploration/Logic.h"
#include "exploration/input/ExplorationInput.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/view/AmbientBird.h"
#include "exploration/view/Sight.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/Screens.h"
#include "gui/Widget.h"
#include "map/party/Character.h"
#include "map/party/Experience.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

using testsupport::LooseTileWorld;

// Notes each requested view before passing it on to the real screens, so a test can check which
// views the controller asked for and in what order.
class CountingScreens : public Screens {
public:
    using Screens::Screens;
    void showScreen(int view) override {
        shown.push_back(view);
        Screens::showScreen(view);
    }
    std::vector<int> shown;
};

// Replaces the rebuild of the action list with a counter and never calls the base. So
// availableActions holds just what a test puts there, and refreshes tells how often a rebuild was
// asked for.
class ActionCountingLogic : public Logic {
public:
    using Logic::Logic;
    void refreshAvailableActions(bool select) override { ++refreshes; }
    int refreshes = 0;
};

class Controller : public ::testing::Test {
protected:
    // Fills the game with the parts a controller works on. The raw members are shortcuts to the
    // objects game points to, so whoever replaces game.logic must replace logic in the same step.
    void SetUp() override {
        // A fixed seed makes whatever is drawn from rand() repeat from run to run.
        std::srand(1);
        game.world = world = new LooseTileWorld(&game);
        game.party = new Party(&game);
        game.viewport = new Viewport(&game, 0.0f, 0.0f, 640, 480, 1);
        game.viewport->bounds = {0, 0, 100000, 100000};
        game.screens = screens = new CountingScreens(&game);
        game.logic = logic = new ActionCountingLogic(&game);
        context.set(&game);
    }

    Ship* addShip(int32_t id) {
        auto* ship = new Ship(id);
        ship->game = &game;
        game.party->vessels.push_back(ship);
        return ship;
    }
    // The section a controller in this state writes, and a fresh controller that read it.
    std::string save() { return file.save(*logic); }
    // Deletes the old controller before the new one is made and moves both pointers to it. A
    // failed ASSERT here leaves only this helper, not the test that called it, which then goes on
    // to its own checks.
    void loadIntoFreshController(const std::string& bytes) {
        delete game.logic;
        game.logic = logic = new ActionCountingLogic(&game);
        ASSERT_TRUE(file.load(*logic, SERIALIZE_GAME_LOGIC, bytes));
    }
    // Builds the expected bytes by hand, lowest byte first: 0x10000 becomes 00 00 01 00. The cast
    // to unsigned comes before the shift, so a negative value such as -1 gives four FF bytes.
    static std::string int32s(std::initializer_list<int32_t> values) {
        std::string out;
        for (int32_t v : values)
            for (int i = 0; i < 4; ++i) out.push_back(char(uint32_t(v) >> (8 * i) & 0xFF));
        return out;
    }

    Game game;
    LooseTileWorld* world = nullptr;
    CountingScreens* screens = nullptr;
    ActionCountingLogic* logic = nullptr;
    testsupport::RecordFile file;
    testsupport::GlobalContextScope context;
};

// --- The save section.

using ControllerSection = Controller;

// Pins the bytes themselves: seven values of four bytes make 28. A round trip alone would not
// notice two fields changing places in both the writer and the reader.
TEST_F(ControllerSection, IsTwentyEightBytesInItsFixedLayout) {
    logic->selectedActionIndex = 3;
    // The counter starts at 1 and i runs from 1 to 56, so 56 ids are taken and the next one, 57,
    // is what the section must hold.
    for (int i = 1; i < 57; ++i) logic->nextObjectId();
    game.viewport->setPosition(96.0f, 160.0f);
    // The selected index is the second value, the id counter the third, and the view position the
    // fifth and sixth, written as whole numbers rather than floats.
    EXPECT_EQ(save(), int32s({0x10000, 3, 57, 0, 96, 160, 0}));
}

TEST_F(ControllerSection, LoadingRestoresTheViewTheIndexAndTheVesselsAndClosesTheObjectScreen) {
    Ship* ship = addShip(5);
    logic->selectedActionIndex = 2;
    game.viewport->setPosition(320.0f, 64.0f);
    const std::string bytes = save();

    game.state = STATE_EXPLORATION;
    game.viewport->setPosition(0.0f, 0.0f);
    logic->registry.activeObjects.push_back(ship); // already listed before the load: not kept twice
    loadIntoFreshController(bytes);
    EXPECT_EQ(logic->selectedActionIndex, 2);
    EXPECT_EQ(logic->registry.activeObjects, std::vector<MapObject*>{ship});
    EXPECT_EQ(game.viewport->position, sf::Vector2f(320.0f, 64.0f));
    // The record of shown views is never cleared, so this check has to come before the further
    // loads below can add to it.
    EXPECT_EQ(screens->shown, std::vector<int>{0});
    EXPECT_EQ(logic->pendingMove.object, nullptr);

    // A vessel still in the yard is not on the map.
    Ship* yard = addShip(6);
    yard->state.flags = SHIP_UNDER_CONSTRUCTION;
    // Turns {ship, yard} into {yard, ship}. The unfinished vessel now comes first, so a load that
    // gave up at it instead of skipping it would lose the finished one.
    std::swap(game.party->vessels.front(), game.party->vessels.back());
    loadIntoFreshController(bytes);
    EXPECT_EQ(logic->registry.activeObjects, std::vector<MapObject*>{ship});

    // Outside exploration (a town's local view) the vessels are not listed.
    game.state = STATE_TOWN;
    // The bytes are the same as before and only game.state differs: whether vessels are listed
    // depends on the state at load time, not on the section.
    loadIntoFreshController(bytes);
    EXPECT_TRUE(logic->registry.activeObjects.empty());
}

// Each case loads a counter and takes two ids. A saved 57 gives 57 and then 58, while 0 and -40
// are raised to 1 and give 1 and then 2.
TEST_F(ControllerSection, TheIdCounterSurvivesSaveAndLoadAndNeverReadsBelowOne) {
    const struct {
        int32_t saved, next;
    } cases[] = {{57, 57}, {1, 1}, {0, 1}, {-40, 1}};
    for (const auto& c : cases) {
        const std::string bytes = int32s({0x10000, -1, c.saved, 0, 0, 0, 0});
        loadIntoFreshController(bytes);
        EXPECT_EQ(logic->nextObjectId(), c.next) << c.saved;
        EXPECT_EQ(logic->nextObjectId(), c.next + 1) << c.saved;
    }
    // Ids taken while earlier sections were read do not move the saved counter.
    delete game.logic;
    game.logic = logic = new ActionCountingLogic(&game);
    // The helper is not used here because the id has to be noted on the fresh controller before it
    // loads. The section's 57 must win although 80 was already seen.
    logic->noteLoadedObjectId(80);
    ASSERT_TRUE(file.load(*logic, SERIALIZE_GAME_LOGIC, int32s({0x10000, -1, 57, 0, 0, 0, 0})));
    EXPECT_EQ(logic->nextObjectId(), 57);
}

// The saved index can't be checked against the list while loading, since the list is filled later.
// So selectedAction checks it at each use and falls back to 0 when it points at nothing.
TEST_F(ControllerSection, ASavedActionIndexCountsOnlyWhileItIndexesTheActions) {
    loadIntoFreshController(int32s({0x10000, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(logic->selectedAction(), 0); // nothing rebuilt yet
    // Index 1 now has an entry, so the second action, 4, is returned without another load.
    logic->availableActions = {21, 4};
    EXPECT_EQ(logic->selectedAction(), 4);
    // Index 9 lies past a list of two, so the answer is 0 and not one of the listed actions.
    loadIntoFreshController(int32s({0x10000, 9, 1, 0, 0, 0, 0}));
    logic->availableActions = {21, 4};
    EXPECT_EQ(logic->selectedAction(), 0);
    // A negative index is stored as -1 whatever its size, so -7 does not survive the load.
    loadIntoFreshController(int32s({0x10000, -7, 1, 0, 0, 0, 0}));
    EXPECT_EQ(logic->selectedActionIndex, -1);
}

// A section that ends early must leave the controller as it was, not half loaded. The stream holds
// a readable 9 for the index but nothing after it, and even that 9 must not be taken over.
TEST_F(ControllerSection, AShortSectionChangesNoSavedValue) {
    logic->selectedActionIndex = 4;
    delete game.logic;
    game.logic = logic = new ActionCountingLogic(&game);
    logic->selectedActionIndex = 4;
    SaveStream& s = file.open(int32s({0x10000, 9}));
    // The leading value is read before deserialize is called, which starts at the selected index.
    ASSERT_EQ(s.readInt32(), 0x10000);
    logic->deserialize(s, SAVE_VERSION);
    EXPECT_FALSE(s.good());
    EXPECT_EQ(logic->selectedActionIndex, 4);
    EXPECT_EQ(logic->nextObjectId(), 1);
}

// --- The per-map reset.

using ControllerReset = Controller;

TEST_F(ControllerReset, KeepsTheVesselsDeletesEverythingElseAndLeavesOneRestingBird) {
    Ship* ship = addShip(9);
    auto* stray = new MapObject();
    logic->registry.activeObjects = {ship, stray};
    logic->sight.caveSpiders = {new MapObject(nullptr, OBJECT_CAVE_SPIDER), new MapObject(nullptr, OBJECT_CAVE_SPIDER)};
    // Both queued objects are also ones the reset deletes. If they stayed queued, the next pass
    // over the queue would delete them a second time.
    logic->queueObjectRemoval(stray);
    logic->queueObjectRemoval(logic->sight.caveSpiders[0]);
    logic->movement.moveTargetDrop = 12.0f;

    // The timer is drawn at random, so one round would prove little about its range. Repeating
    // also covers a reset that finds the resting bird of the previous one.
    for (int round = 0; round < 20; ++round) {
        // A flying bird with a timer below the allowed range shows that both values are set anew
        // by the reset and not just left alone.
        logic->bird.flying = 1;
        logic->bird.timer = 5.0f;
        logic->reset();
        EXPECT_TRUE(logic->registry.activeObjects.empty());
        EXPECT_TRUE(logic->sight.caveSpiders.empty());
        EXPECT_TRUE(logic->registry.removalQueue.empty()); // nothing deleted here is deleted again
        EXPECT_EQ(logic->movement.moveTargetDrop, 0.0f);
        ASSERT_NE(logic->bird.object, nullptr);
        EXPECT_EQ(logic->bird.object->kind, OBJECT_PLAIN);
        EXPECT_EQ(logic->bird.object->drawList, 2);
        EXPECT_EQ(logic->bird.flying, 0);
        EXPECT_GE(logic->bird.timer, 90.0f);
        EXPECT_LE(logic->bird.timer, 143.9f + 1e-4f);
    }
    // Reading the id makes sense only because the vessel was dropped from the list without being
    // deleted.
    EXPECT_EQ(ship->id, 9); // still the party's
    logic->update();        // the queue holds nothing stale
}

// --- Experience curve.

TEST(ExperienceCurve, LevelsNeedTheirRoundedAmounts) {
    // The amounts are totals, not steps between levels: level 2 needs 280 in all, 180 more than
    // level 1. Level 0 and below need nothing.
    const std::pair<int, int32_t> levels[] = {{0, 0}, {1, 100}, {2, 280}, {3, 510}, {4, 760}, {5, 1030}, {-3, 0}};
    for (const auto& [level, xp] : levels) EXPECT_EQ(xpForLevel(level), xp) << level;
    for (int level = 1; level < 200; ++level) EXPECT_EQ(xpForLevel(level) % 10, 0) << level;
}

// The range runs from the total of the level before to that of the member's own level: 280 to 510
// at level 3, and 0 to 100 at level 1. Either output pointer may be null when only one end is
// wanted.
TEST(ExperienceCurve, BoundsAreTheEndsOfTheMembersLevel) {
    Player member;
    member.params->level = 3;
    double lower = -1.0, upper = -1.0;
    getLevelXpBounds(&member, &lower, &upper);
    EXPECT_EQ(lower, 280.0);
    EXPECT_EQ(upper, 510.0);
    member.params->level = 1;
    getLevelXpBounds(&member, nullptr, &upper);
    EXPECT_EQ(upper, 100.0);
    getLevelXpBounds(&member, &lower, nullptr);
    EXPECT_EQ(lower, 0.0);
}

// --- Input flags, finished actions, the frame.

using ControllerInput = Controller;

TEST_F(ControllerInput, TheItemPopupClosesOnTheSecondRightRelease) {
    // A widget of no GUI: the controller only keeps it, and forgets it on the second release.
    gui::Widget popupWidget;
    gui::Widget* popup = &popupWidget;
    logic->inventoryWindow.popup = popup;
    // The flag is set once only. The second call therefore closes the popup although the button
    // already counts as up, so closing must not depend on the flag.
    logic->input.rightMouseDown = 1;
    logic->clearRightMouseDown();
    EXPECT_EQ(logic->input.rightMouseDown, 0);
    EXPECT_EQ(logic->inventoryWindow.popup, popup);
    logic->clearRightMouseDown();
    EXPECT_EQ(logic->inventoryWindow.popup, nullptr);
    // The mark of the first release has to be cleared with the popup, or the next popup would
    // close on its first release.
    EXPECT_EQ(logic->inventoryWindow.popupFirstRelease, 0);
}

TEST_F(ControllerInput, AFinishedActionMakesTheMemberIdleAndRefreshesEverything) {
    Player member;
    member.action.actionState = ACTION_TRAINING_SKILL;
    logic->endCharacterAction(&member);
    EXPECT_EQ(member.action.actionState, ACTION_IDLE);
    EXPECT_EQ(member.action.previousActionState, ACTION_TRAINING_SKILL);
    EXPECT_EQ(logic->refreshes, 1);
    EXPECT_EQ(logic->inventoryDirty, 1);
    EXPECT_EQ(logic->hudDirty, 1);
}

// One frame of 0.025 s lowers the flag by 240 * 0.025 = 6, so 12 becomes 6 and then 0. The third
// update would reach -6 and must stop at 0.
TEST_F(ControllerInput, TheDestinationFlagSinksAt240PerSecondToTheGround) {
    game.frameTime = 0.025f;
    logic->movement.moveTargetDrop = 12.0f;
    logic->update();
    EXPECT_FLOAT_EQ(logic->movement.moveTargetDrop, 6.0f);
    logic->update();
    logic->update();
    EXPECT_EQ(logic->movement.moveTargetDrop, 0.0f);
}

TEST_F(ControllerInput, TheMembersAndVesselsAreListedForDrawingEveryFrame) {
    Player* member = testsupport::addPartyMember(game, 0, 100.0f, 100.0f);
    // With tiles of 32 units, the member at (100, 100) stands on tile (3, 3), since 100 / 32
    // rounds down to 3.
    world->add(3, 3)->flags |= TILE_EXPLORED; // members are drawn where the party has seen
    Ship* ship = addShip(3);
    ship->setPosition(200.0f, 100.0f);
    // Asks for exactly one entry in some draw list. An object added again each frame without the
    // lists being emptied would show up twice in the second frame and fail.
    auto listed = [&](const MapObject* object) {
        for (const std::vector<MapObject*>& list : world->drawLists)
            if (std::count(list.begin(), list.end(), object) == 1) return true;
        return false;
    };
    for (int frame = 0; frame < 3; ++frame) {
        logic->update();
        EXPECT_TRUE(listed(member)) << "frame " << frame;
        EXPECT_TRUE(listed(ship)) << "frame " << frame;
    }
}

// --- Trails.

TEST(TrailStage, BySpeciesSeasonAndMover) {
    // Species 7 is neither bear nor wolf and stands for the animals without a stage of their own.
    Animal bear(ANIMAL_BEAR), wolf(ANIMAL_WOLF), other(7);
    Player member;
    MapObject rock(nullptr, OBJECT_ROCK);
    // Bear and wolf keep their stage in the seasons tried, while the member goes from 1 to 5 and
    // the other animal from 0 to 5 in season 3. A rock leaves no trail.
    const struct {
        const MapObject* object;
        int season, stage;
    } cases[] = {{&bear, 1, 2}, {&bear, 3, 2}, {&wolf, 0, 3}, {&wolf, 3, 3}, {&member, 1, 1},
                 {&member, 3, 5}, {&other, 2, 0}, {&other, 3, 5}, {&rock, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Logic::trailStage(*c.object, c.season), c.stage) << int(c.object->kind) << " " << c.season;
}

TEST_F(Controller, AStepOfStageZeroLeavesTheTileAsItWas) {
    SMapTile* west = world->add(5, 5);
    world->add(6, 5);
    // The tile starts with a path already on it, so a step that wrote its stage 0 would wipe
    // something the comparison can see.
    west->paths[0] = 0x2;
    west->paths[1] = 1;
    const auto before = std::vector<uint8_t>(std::begin(west->paths), std::end(west->paths));
    Animal deer(7);
    game.season = 1;
    // Tile n has its middle at n * 32 + 16, so this step goes from (176, 176) on tile (5, 5) to
    // (208, 176) on tile (6, 5).
    logic->pathStep(&deer, 5 * 32 + 16, 5 * 32 + 16, 6 * 32 + 16, 5 * 32 + 16);
    EXPECT_EQ(std::vector<uint8_t>(std::begin(west->paths), std::end(west->paths)), before);

    west->paths[0] = 0;
    west->paths[1] = 0;
    Player member;
    member.game = &game;
    // The member walks the other way, from (6, 5) into (5, 5). The tile entered gets the bit for
    // the side it was entered from, and the stage 1 that a member leaves in season 1.
    logic->pathStep(&member, 6 * 32 + 16, 5 * 32 + 16, 5 * 32 + 16, 5 * 32 + 16);
    EXPECT_EQ(west->paths[0] & 0x2, 0x2);
    EXPECT_EQ(west->paths[1], 1);
}

} // namespace
