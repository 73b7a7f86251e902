// What members see, remember and discover on the local map, climbing between heights, the
// way into and out of the cave level, falls through holes and cave spiders.
#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../world/SectorFixtures.h"
#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/VarStore.h"
#include "exploration/Logic.h"
#include "exploration/rules/FrameUpdate.h"
#include "exploration/rules/Turns.h"
#include "exploration/view/CameraControl.h"
#include "exploration/view/Sight.h"
#include "gui/controls/Button.h"
#include "map/view/MapMemory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "map/objects/CaveSpider.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

using namespace game;
using testsupport::captureStdout;

namespace {

// The member stands in the middle of one loaded sector of land.
constexpr int kX = 64;
constexpr int kY = 40;
// Small enough that the tests can count a memory down turn by turn: a seen tile is stored as 5 * 4
// = 20 and reaches 0 after twenty fades.
constexpr int kIntellect = 5;

// A controller whose spider factory makes plain objects, which draw nothing from the random
// source: only the spawn's own draws place them.
class SpiderLogic : public Logic {
public:
    using Logic::Logic;
    // A spawned object lands in Sight::caveSpiders, where the tests look for it. Being plain, it
    // leaves the rand() sequence untouched, so the next draw after the spawn's own is still
    // predictable.
    MapObject* createCaveSpider() override { return new MapObject(nullptr, OBJECT_PLAIN); }
};

// Two members share the middle tile of flat land at height 1, one level above the water, and the
// first is the selected one. Inside this namespace the fixture's name hides game::Sight, so
// constants of the real class have to be written as game::Sight::.
class Sight : public ::testing::Test {
protected:
    void SetUp() override {
        std::srand(1);
        context.set(&g);
        g.state = STATE_EXPLORATION;
        g.difficulty = 1;
        // The world is exactly one sector large, so the sector loaded by hand on the next line is
        // the whole of it and the assertion after that can hold.
        g.world->setWorldSize(kSectorSize, kSectorSize);
        loadedSectorByHand(*g.world, 0, 0);
        ASSERT_TRUE(g.world->allSectorsLoaded());
        setGround(1);
        captureStdout([&] {
            member = g.party->addMember(0);
            // Without the flag the second member could take over the selection. The tests need the
            // first one selected, since exploring, climbing, caves and falls are checked through
            // it.
            other = g.party->addMember(ADD_MEMBER_KEEP_SELECTION);
        });
        for (Player* m : {member, other}) {
            // The intellect is set after the members are made, so the tests do not depend on
            // whatever value a new member gets.
            m->params->attributes[ATTRIBUTE_INTELLECT] = kIntellect;
            m->params->flags |= MEMBER_ACTIVE;
            place(m, kX, kY);
        }
    }

    SMapTile* tile(int x, int y) { return g.world->getTile(x, y); }
    void setGround(int height) {
        for (int y = 0; y < kSectorSize; ++y)
            for (int x = 0; x < kSectorSize; ++x) tile(x, y)->height = uint8_t(height);
    }
    // Puts the member on the centre of the tile. Tile (64, 40) becomes pixel (2064, 1296): 64 * 32
    // + 16 and 40 * 32 + 16.
    static void place(Player* m, int tileX, int tileY) { m->setPosition(float(tileX * 32 + 16), float(tileY * 32 + 16)); }
    // revealAround takes the viewer's position in pixels and the radius in tiles. The member is
    // passed on as well, because the memory written is its own.
    void reveal(Player* m, int radius) { g.logic->revealAround(int(m->x), int(m->y), radius, m); }
    static bool remembers(const Player* m, int x, int y) { return m->mapMemory->get(x, y) != 0; }
    // Every tile remembered by the member but the one given.
    void rememberAllBut(Player* m, int x, int y) {
        // Leaves one tile that can count as newly seen, so a following reveal raises the discovery
        // progress by at most one. The rest hold 1, the lowest value that still counts as
        // remembered.
        for (int ty = 0; ty < kSectorSize; ++ty)
            for (int tx = 0; tx < kSectorSize; ++tx) m->mapMemory->set(tx, ty, 1);
        m->mapMemory->set(x, y, 0);
    }
    // State 0 stands for a standing tree and -1 for a felled one in the cases below. The tree
    // belongs to no game, hence the null pointer.
    static MapObject* tree(int state) {
        auto* object = new MapObject(nullptr, OBJECT_TREE);
        object->stateWords[0] = state;
        return object;
    }

    // The order of these members matters: g refers into headless, so headless has to be built
    // first. The context is declared last and is therefore destroyed before the game it was given.
    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    Player* member = nullptr;
    Player* other = nullptr;
    testsupport::GlobalContextScope context;
};

// --- How far a member sees, straight south of its tile (the ray at 0 degrees).

struct ReachCase {
    const char* name;
    int viewerHeight;
    int groundHeight;
    int radius;
    int treeState; // a tree on each tile south of the viewer with this state word; none when 99
    int state;
    // Both sides of the border are checked, so a reach that is too long fails as surely as one
    // that is too short.
    int farthest; // the last tile seen south; the next one is not
};

class SightReach : public Sight, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(SightReach, EndsWhereTheRulesSay) {
    const ReachCase& c = GetParam();
    g.state = c.state;
    // The whole ground is levelled first and the viewer's tile raised or lowered after it. The
    // other way round setGround would overwrite the viewer's height.
    setGround(c.groundHeight);
    tile(kX, kY)->height = uint8_t(c.viewerHeight);
    // Trees stand on tiles 1 to 8 south. The longest reach in the table is 6 and the tile checked
    // beyond it is the 7th, so the row of trees covers the whole checked stretch.
    if (c.treeState != 99)
        for (int s = 1; s <= 8; ++s) tile(kX, kY + s)->setObject(LAYER_SURFACE, tree(c.treeState));
    reveal(member, c.radius);
    // Step 0 is the viewer's own tile, which has to be remembered too, even where a tree or higher
    // land blocks the view right after it.
    for (int s = 0; s <= c.farthest; ++s) EXPECT_TRUE(remembers(member, kX, kY + s)) << "step " << s;
    EXPECT_FALSE(remembers(member, kX, kY + c.farthest + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SightReach,
    ::testing::Values(
        // Beyond the base radius only lower ground: radius + (h - 1) from height 4.
        ReachCase{"HighOverLowGround", 4, 1, 3, 99, STATE_EXPLORATION, 6},
        ReachCase{"FlatGround", 1, 1, 3, 99, STATE_EXPLORATION, 2},
        // Higher bare land stops a viewer above water level after the first tile, not one at it.
        ReachCase{"BelowHigherLand", 1, 2, 3, 99, STATE_EXPLORATION, 1},
        ReachCase{"WaterLevelUnderHigherLand", 0, 2, 3, 99, STATE_EXPLORATION, 2},
        // ceil(3 * 0.6) + 1 = 3 standing trees deep from height 4.
        ReachCase{"TreeLimitFromHeight4", 4, 1, 3, 0, STATE_EXPLORATION, 3},
        ReachCase{"TreeAsHighAsViewer", 1, 1, 3, 0, STATE_EXPLORATION, 1},
        ReachCase{"TreeAboveWaterLevelViewer", 0, 1, 3, 0, STATE_EXPLORATION, 1},
        ReachCase{"FelledTreesDoNotBlock", 4, 1, 3, -1, STATE_EXPLORATION, 6},
        ReachCase{"TreesBlockInTheTutorial", 4, 1, 3, 0, STATE_TUTORIAL, 3},
        ReachCase{"NoBlockersOutsideTheLocalMap", 4, 1, 3, 0, STATE_TOWN, 6}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(Sight, SeenTilesAreRememberedForIntellectTimesFourAndExploredOnlyBySelected) {
    ASSERT_EQ(g.party->getSelectedPlayer(), member);
    reveal(member, 3);
    EXPECT_EQ(member->mapMemory->get(kX + 1, kY), kIntellect * 4);
    EXPECT_TRUE(tile(kX + 1, kY)->flags & TILE_EXPLORED);

    // The first reveal marked this tile as explored. The flag and the selected member's memory are
    // wiped, so a flag found afterwards could come only from the other member's look.
    tile(kX - 1, kY)->flags = 0;
    member->mapMemory->set(kX - 1, kY, 0);
    reveal(other, 3);
    EXPECT_EQ(other->mapMemory->get(kX - 1, kY), kIntellect * 4);
    EXPECT_FALSE(tile(kX - 1, kY)->flags & TILE_EXPLORED);
}

TEST_F(Sight, MissingTilesAndTheCaveLayerRevealNothing) {
    // The viewer's tile in a sector that is not listed.
    g.world->setWorldSize(2 * kSectorSize, 2 * kSectorSize);
    // The position is passed in directly, so the member itself stays on its loaded tile and can be
    // used for the cave check that follows.
    g.logic->revealAround(200 * 32, 200 * 32, 3, member);
    member->layer = LAYER_CAVE;
    reveal(member, 3);
    // Stronger than reading zeros: a reveal that shows nothing must not even create a chunk in the
    // member's memory.
    EXPECT_TRUE(member->mapMemory->chunks.empty());
}

TEST_F(Sight, RaysEndAtASectorStillLoading) {
    g.world->setWorldSize(2 * kSectorSize, kSectorSize);
    loadedSectorByHand(*g.world, 1, 0, kUnseenLand, false);
    // From height 4 over ground at height 1 the reach is 3 + (4 - 1) = 6 tiles. The view would
    // therefore cross into the next sector, and it also covers the tile three steps west that is
    // checked below.
    tile(kSectorSize - 2, kY)->height = 4;
    place(member, kSectorSize - 2, kY);
    reveal(member, 3);
    EXPECT_TRUE(remembers(member, kSectorSize - 1, kY));
    EXPECT_FALSE(remembers(member, kSectorSize, kY));
    // The control for the other direction: this tile is three steps west, beyond the two that flat
    // ground allows, so the raised viewer does see far and it is the unloaded sector that ends the
    // eastern rays.
    EXPECT_TRUE(remembers(member, kSectorSize - 5, kY));
}

// --- Discovery and flag markers.

TEST_F(Sight, ThresholdTileOfTheDifficultyEarnsOneMarker) {
    for (int difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        g.difficulty = uint8_t(difficulty);
        const int threshold = game::Sight::kDiscoveryThresholds[difficulty];
        member->params->markersCount = 0;
        // Two short of the threshold, so the first discovery must stop at threshold - 1 without a
        // marker and the second must complete it. This catches a limit that is off by one in
        // either direction.
        member->params->flagProgress = uint8_t(threshold - 2);
        rememberAllBut(member, kX, kY + 1);
        reveal(member, 3);
        EXPECT_EQ(member->params->flagProgress, threshold - 1);
        EXPECT_EQ(member->params->markersCount, 0);

        // The reveal above has just remembered the tile, so it has to be forgotten again before it
        // can count a second time.
        rememberAllBut(member, kX, kY + 1);
        const double xpBefore = member->params->xp;
        reveal(member, 3);
        // Completing the threshold starts the count again from 0 as well as giving the marker and
        // some experience.
        EXPECT_EQ(member->params->flagProgress, 0);
        EXPECT_EQ(member->params->markersCount, 1);
        EXPECT_GT(member->params->xp, xpBefore);
    }
}

TEST_F(Sight, MarkersStopAtTen) {
    member->params->markersCount = game::Sight::kMaxMarkers;
    // Index 1 matches the difficulty that SetUp chose. One more discovery completes the threshold
    // while the member already holds the maximum.
    member->params->flagProgress = uint8_t(game::Sight::kDiscoveryThresholds[1] - 1);
    rememberAllBut(member, kX, kY + 1);
    reveal(member, 3);
    EXPECT_EQ(member->params->markersCount, game::Sight::kMaxMarkers);
    // The progress is spent although no marker is given, so a full member does not stay one step
    // from the next marker.
    EXPECT_EQ(member->params->flagProgress, 0);
}

TEST_F(Sight, OnlyForgottenLandIsADiscovery) {
    rememberAllBut(member, kX, kY + 1);
    // With land 0 the tile is still seen and remembered, but it does not count towards the
    // progress.
    tile(kX, kY + 1)->land = 0;
    reveal(member, 3);
    EXPECT_EQ(member->params->flagProgress, 0);
    EXPECT_TRUE(remembers(member, kX, kY + 1));
}

TEST_F(Sight, InACampOrAboardNothingIsDiscovered) {
    for (bool aboard : {false, true}) {
        SCOPED_TRACE(aboard ? "aboard" : "in a camp");
        // Forgetting everything first makes all the tiles in view new, so an unchanged progress
        // comes from the camp or the vessel and not from a lack of unseen land.
        member->mapMemory->clear();
        // An id of -1 means none. Each pass sets one of the two ids and clears the other, so the
        // two conditions are tested apart.
        member->params->campID = aboard ? -1 : 7;
        member->params->vesselID = aboard ? 3 : -1;
        reveal(member, 3);
        EXPECT_EQ(member->params->flagProgress, 0);
        EXPECT_EQ(member->params->xp, 0.0);
        EXPECT_TRUE(remembers(member, kX, kY + 2));
    }
}

// --- Forgetting.

TEST_F(Sight, TileIsForgottenIntellectTimesFourTurnsAfterItWasSeen) {
    reveal(member, 3);
    reveal(other, 3);
    // Runs 19 turns, from 1 to 19, which takes the memory from 20 down to 1: the last value at
    // which the tile is still remembered and explored.
    for (int turn = 1; turn < kIntellect * 4; ++turn) g.logic->sight.fadeMemories(*g.logic);
    EXPECT_EQ(member->mapMemory->get(kX, kY + 1), 1);
    EXPECT_EQ(other->mapMemory->get(kX, kY + 1), 1);
    EXPECT_TRUE(tile(kX, kY + 1)->flags & TILE_EXPLORED);

    // The twentieth turn brings the memory to 0, and with it the selected member's explored flag
    // goes.
    g.logic->sight.fadeMemories(*g.logic);
    EXPECT_EQ(member->mapMemory->get(kX, kY + 1), 0);
    EXPECT_EQ(other->mapMemory->get(kX, kY + 1), 0);
    EXPECT_FALSE(tile(kX, kY + 1)->flags & TILE_EXPLORED);
}

TEST_F(Sight, AnotherMembersForgettingLeavesTheExploredFlags) {
    reveal(member, 3);
    // A value of 1 means that the single fade below makes this member forget the tile. It is not
    // the selected one, so the flag from the first member's reveal has to stay.
    other->mapMemory->set(kX, kY, 1);
    g.logic->sight.fadeMemory(*g.logic, other);
    EXPECT_TRUE(tile(kX, kY)->flags & TILE_EXPLORED);
}

TEST_F(Sight, EndTurnButtonFadesTheMemoriesAtOnce) {
    captureStdout([&] {
        // The state is entered before the HUD is built, and the end-turn button exists only once
        // that is done. The assertion below guards the pointer before it is used.
        g.setState(STATE_EXPLORATION);
        g.gui->buildHUD();
    });
    gui::Button* button = g.gui->endTurnButton;
    ASSERT_NE(button, nullptr);
    member->mapMemory->set(kX, kY, 5);
    other->mapMemory->set(kX, kY, 5);

    // One click with Shift held ends the turn for everyone, whoever is selected.
    g.logic->camera.keyHeldSource = [](int key) { return key == sf::Keyboard::LShift; };
    captureStdout([&] { button->click(); });
    EXPECT_EQ(member->mapMemory->get(kX, kY), 4);
    EXPECT_EQ(other->mapMemory->get(kX, kY), 4);
    EXPECT_EQ(g.party->getSelectedPlayer(), member);
    EXPECT_EQ(g.turnInProgress, 1);

    // Not while a turn is being ended, nor with the button disabled.
    captureStdout([&] { button->click(); });
    EXPECT_EQ(member->mapMemory->get(kX, kY), 4);
    // The turn in progress is cleared so that the disabled button is the one remaining reason to
    // refuse. endTurn is called directly, which tests its own check and not that of the button's
    // click.
    g.turnInProgress = 0;
    button->setIsEnabled(false);
    g.logic->turns.endTurn(*g.logic);
    EXPECT_EQ(member->mapMemory->get(kX, kY), 4);
}

// A member halted for lack of moves keeps its path; the end of the turn gives every member
// its moves back, so the halted one walks on, and counts the turn.
TEST_F(Sight, TheEndOfTheTurnGivesTheMovesBackAndAHaltedWalkGoesOn) {
    captureStdout([&] {
        g.setState(STATE_EXPLORATION);
        g.gui->buildHUD();
    });
    gui::Button* button = g.gui->endTurnButton;
    ASSERT_NE(button, nullptr);
    for (Player* m : {member, other}) {
        m->params->attributes[ATTRIBUTE_AGILITY] = 3;
        m->params->energy = m->params->maxEnergy;
        m->updateMovesPerTurn();
        // Emptied after updateMovesPerTurn, so the member has no moves left whatever that call
        // does to the count.
        m->movesLeft = 0;
        m->params->flags |= MEMBER_TURN_FINISHED;
    }
    member->stepTo(kX + 1, kY, 1);
    const float startX = member->x;
    // The path is set but there are no moves, so this update must not shift the member. The same
    // update after the turn has ended must, which shows that the path was kept.
    member->update(0.1f);
    ASSERT_EQ(member->x, startX) << "out of moves, the member waits";
    const int32_t turn = g.turn;

    // Shift ends the turn at once; with no animal walking the next frame completes it.
    g.logic->camera.keyHeldSource = [](int key) { return key == sf::Keyboard::RShift; };
    captureStdout([&] {
        button->click();
        // The click only starts the end of the turn. This call completes it, and the turn counter,
        // the moves and the finished flags are checked after it. A time step of 0 is enough.
        g.logic->frame.updateAnimals(*g.logic, 0.0f);
    });
    EXPECT_EQ(g.turn, turn + 1);
    for (Player* m : {member, other}) {
        EXPECT_EQ(m->movesLeft, m->maxMoves);
        EXPECT_FALSE(m->params->flags & MEMBER_TURN_FINISHED);
    }
    member->update(0.1f);
    EXPECT_GT(member->x, startX) << "the walk goes on";
}

// --- Climbing.

struct ClimbCase {
    int ownHeight;
    int dx;
    int dy;
    int targetHeight;
    bool obstacle;
    bool climbs;
    // The exact text printed, line break included. It tells the refusals apart, since they all
    // return false; an obstacle refuses without printing anything.
    const char* line;
};

TEST_F(Sight, ClimbingTakesOneLevelUpOrDownInEveryDirectionAboveWater) {
    const ClimbCase cases[] = {
        {1, 0, -1, 2, false, true, "can climb!\n"},
        {2, 0, 1, 1, false, true, "can climb!\n"},
        {2, 1, 0, 3, false, true, "can climb!\n"},
        // Westward as eastward, also from an explored tile.
        {1, -1, 0, 2, false, true, "can climb!\n"},
        {3, -1, 0, 2, false, true, "can climb!\n"},
        {0, 0, -1, 1, false, false, "Break climb water level ...\n"},
        {1, 1, 0, 0, false, false, "Break climb water level ...\n"},
        {1, 0, -1, 3, false, false, "Height diff = 2...\n"},
        {2, -1, 0, 2, false, false, "Height diff = 0...\n"},
        {1, 0, -1, 2, true, false, ""},
    };
    for (const ClimbCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ownHeight << " to " << c.targetHeight << " at " << c.dx << "," << c.dy);
        SMapTile* own = tile(kX, kY);
        SMapTile* target = tile(kX + c.dx, kY + c.dy);
        // Cases share tiles, so heights and flags are written anew for each one. Otherwise the
        // obstacle or a height of an earlier case could decide a later one.
        own->height = uint8_t(c.ownHeight);
        own->flags = TILE_EXPLORED;
        target->height = uint8_t(c.targetHeight);
        target->flags = c.obstacle ? TILE_OBSTACLE : 0;
        // Starts as the opposite of the expected answer, so the check below cannot pass unless
        // canClimb's result was really stored.
        bool climbs = !c.climbs;
        EXPECT_EQ(captureStdout([&] { climbs = g.logic->sight.canClimb(*g.logic, target); }), c.line);
        EXPECT_EQ(climbs, c.climbs);
    }
    // A missing target tile, as beyond the edge of the world, is refused and must not be
    // dereferenced.
    EXPECT_FALSE(g.logic->sight.canClimb(*g.logic, nullptr));
}

// --- Caves.

TEST_F(Sight, CaveTransitionTakesTheSelectedMemberDownAndUp) {
    // Any season but the default would do as long as its palette differs from the cave's 6: going
    // up has to bring back palette 2, not just some surface palette.
    g.season = 2;
    captureStdout([&] { g.setPalette(g.season); });
    gui::Event covered;
    covered.type = gui::EVENT_TRANSITION_COVERED;
    covered.param1 = TRANSITION_ID_CAVE;

    // The same event is sent for both directions. The level the world is on when it arrives
    // decides whether the member goes down or up.
    captureStdout([&] { g.logic->onEventGUI(covered); });
    EXPECT_EQ(g.world->level, LEVEL_CAVE);
    EXPECT_EQ(g.spriteManager->currentPalette(), 6);
    EXPECT_TRUE(member->params->flags & MEMBER_IN_CAVE);
    EXPECT_EQ(member->layer, LAYER_CAVE);
    EXPECT_FLOAT_EQ(g.viewport->shakeIntensity, 0.4f);
    EXPECT_EQ(other->layer, LAYER_SURFACE);

    // Cleared so that the 0.3 checked below must come from the way up and is not left over from
    // the 0.4 of the way down.
    g.viewport->shakeIntensity = 0.0f;
    captureStdout([&] { g.logic->onEventGUI(covered); });
    EXPECT_EQ(g.world->level, LEVEL_SURFACE);
    EXPECT_EQ(g.spriteManager->currentPalette(), 2);
    EXPECT_FALSE(member->params->flags & MEMBER_IN_CAVE);
    EXPECT_EQ(member->layer, LAYER_SURFACE);
    EXPECT_FLOAT_EQ(g.viewport->shakeIntensity, 0.3f);
    // Back on the surface at a free spot of its tile.
    EXPECT_EQ(int(member->x) / 32, kX);
    // Compares tiles, not pixels, because the free spot may lie anywhere in the tile: an x from
    // 2048 to 2079 divides to 64.
    EXPECT_EQ(int(member->y) / 32, kY);
}

struct FallCase {
    const char* name;
    bool questDone;
    bool scriptedWorld;
    bool mayFall;
};

TEST_F(Sight, FallsThroughAHoleOnlyAfterTheQuestOrOnAScriptedWorld) {
    const FallCase cases[] = {
        {"neither", false, false, false},
        {"quest", true, false, true},
        {"scripted", false, true, true},
    };
    // A fixed screen size, since the transition's focus is given as a fraction of it and the
    // checks below divide by 800 and 600.
    g.gui->screenSizeWithoutWindow = sf::Vector2u(800, 600);
    SMapTile* hole = tile(kX, kY + 1);
    hole->flags |= TILE_SMALL_LIGHT_SHAFT;
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        g.varStore->setBool("q_returnsafely_complete", c.questDone);
        g.world->generationArguments.scripted = c.scriptedWorld ? 1 : 0;
        int falls = 0;
        for (unsigned seed = 1; seed <= 24; ++seed) {
            std::srand(seed);
            // Repeats the draw that decides a fall, one chance in four, then seeds again so that
            // the code meets the same number. This holds as long as the decision is the first use
            // of rand() in checkFallIntoCave.
            const bool drawn = std::rand() % 4 == 2;
            std::srand(seed);
            // An earlier seed may have caused a fall, so health, transition and shake are put back
            // before each try. Health below 100 is then the sign of a new fall.
            member->params->health = 100.0;
            g.gui->transitionActive = false;
            g.viewport->shakeIntensity = 0.0f;
            g.logic->sight.checkFallIntoCave(*g.logic, hole, nullptr);
            const bool fell = member->params->health < 100.0;
            EXPECT_EQ(fell, c.mayFall && drawn) << "seed " << seed;
            if (!fell) continue;
            ++falls;
            EXPECT_DOUBLE_EQ(member->params->health, 80.0);
            EXPECT_FLOAT_EQ(g.viewport->shakeIntensity, 0.75f);
            EXPECT_TRUE(g.gui->transitionActive);
            EXPECT_EQ(g.gui->transitionType, TRANSITION_BARS_CLOSE_OPEN);
            EXPECT_EQ(g.gui->transitionId, TRANSITION_ID_CAVE);
            EXPECT_FLOAT_EQ(g.gui->transitionDelay, 0.8f);
            const float scale = float(scaleFactor());
            // The focus is the centre of the hole, scaled, moved by the viewport and divided by
            // the screen size. At scale 1 with the viewport at 0 that is 2064 / 800 = 2.58 across
            // and 1328 / 600, about 2.21, down.
            EXPECT_FLOAT_EQ(g.gui->transitionFocusX, (float(kX * 32 + 16) * scale - g.viewport->position.x) / 800.0f);
            EXPECT_FLOAT_EQ(g.gui->transitionFocusY,
                            (float((kY + 1) * 32 + 16) * scale - g.viewport->position.y) / 600.0f);
        }
        // Without at least one fall among the 24 seeds the checks after the continue would never
        // have run.
        if (c.mayFall) EXPECT_GT(falls, 0);
    }
}

TEST_F(Sight, NoFallWithoutAHoleOrFromTheCave) {
    // The quest is done and 24 seeds are tried, so neither the quest nor an unlucky draw can be
    // the reason that no fall happens.
    g.varStore->setBool("q_returnsafely_complete", true);
    SMapTile* hole = tile(kX, kY + 1);
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::srand(seed);
        g.logic->sight.checkFallIntoCave(*g.logic, tile(kX + 1, kY), nullptr);
        // The second half of the try uses a real hole, but with the member already in the cave.
        // Layer and flags are put back afterwards, so the next seed's first call again starts on
        // the surface.
        member->layer = LAYER_CAVE;
        hole->flags |= TILE_SMALL_LIGHT_SHAFT;
        g.logic->sight.checkFallIntoCave(*g.logic, hole, nullptr);
        member->layer = LAYER_SURFACE;
        hole->flags = 0;
    }
    // One check is enough for all the seeds, because nothing in the loop restores health.
    EXPECT_DOUBLE_EQ(member->params->health, 100.0);
}

TEST_F(Sight, SpidersAppearOneTimeInFiveOnDimCaveFloorNearby) {
    auto* logic = headless.replace(g.logic, new SpiderLogic(&g));
    // Only the tile east of the member is dim cave floor in view.
    const std::vector<std::pair<int, int>> around = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                     {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    // All eight neighbours start as hidden. Then the north tile loses both the rim and the hidden
    // flag, and the east one just the hidden flag, so a rule that ignored either condition would
    // spawn on a wrong tile.
    for (auto [dx, dy] : around) tile(kX + dx, kY + dy)->flags = TILE_CAVE_FLOOR | TILE_LIGHT_RIM | TILE_HIDDEN;
    tile(kX, kY - 1)->flags = TILE_CAVE_FLOOR;
    tile(kX + 1, kY)->flags = TILE_CAVE_FLOOR | TILE_LIGHT_RIM;

    size_t expected = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::srand(seed);
        // Predicts the spawn's three draws in their order: the chance, then the offset in x, then
        // in y. A draw spent on one of the unsuitable tiles would shift the sequence and break the
        // match.
        const bool drawn = std::rand() % 5 == 2;
        const int offsetX = std::rand() % 16 - 8;
        const int offsetY = std::rand() % 16 - 8;
        std::srand(seed);
        logic->sight.spawnCaveSpidersAround(*logic, kX, kY);
        if (!drawn) {
            EXPECT_EQ(logic->sight.caveSpiders.size(), expected) << "seed " << seed;
            continue;
        }
        // The list grows over the seeds and is not cleared, so the expected count rises with each
        // spawn and the newest spider is at the back.
        ASSERT_EQ(logic->sight.caveSpiders.size(), ++expected) << "seed " << seed;
        const MapObject* spider = logic->sight.caveSpiders.back();
        // The offset runs from -8 to 7 around the tile's centre. For x that is 2096 - 8 = 2088 to
        // 2096 + 7 = 2103, well inside the tile's 2080 to 2111.
        EXPECT_FLOAT_EQ(spider->x, float((kX + 1) * 32 + 16 + offsetX));
        EXPECT_FLOAT_EQ(spider->y, float(kY * 32 + 16 + offsetY));
        EXPECT_EQ(spider->layer, LAYER_CAVE);
    }
    EXPECT_GT(expected, 0u);
}

// Uses the controller's own factory instead of the plain objects, so it checks the type and the
// starting values of the spiders, not which seeds produce one.
TEST_F(Sight, TheControllerMakesSpidersOfThisGameReadyToRun) {
    tile(kX + 1, kY)->flags = TILE_CAVE_FLOOR | TILE_LIGHT_RIM;
    captureStdout([&] {
        for (unsigned seed = 1; seed <= 30; ++seed) {
            std::srand(seed);
            g.logic->sight.spawnCaveSpidersAround(*g.logic, kX, kY);
        }
    });
    // The loop below would pass on an empty list, so at least one of the 30 seeds must have
    // spawned a spider.
    ASSERT_FALSE(g.logic->sight.caveSpiders.empty());
    for (const MapObject* object : g.logic->sight.caveSpiders) {
        const auto* spider = dynamic_cast<const CaveSpider*>(object);
        ASSERT_NE(spider, nullptr);
        EXPECT_EQ(spider->kind, OBJECT_CAVE_SPIDER);
        EXPECT_EQ(spider->game, &g);
        EXPECT_EQ(spider->layer, LAYER_CAVE);
        EXPECT_GE(spider->speed, 18);
        EXPECT_LE(spider->speed, 22);
        EXPECT_EQ(spider->targetSpot, sf::Vector2f(-1.0f, -1.0f));
        // The tile is enough here: any offset from -8 to 7 keeps the spider on the one suitable
        // tile.
        EXPECT_EQ(tileOfObject(*spider), sf::Vector2i(kX + 1, kY));
    }
}

} // namespace
