// The end of a turn in its two phases (the members report done, the animals walk, then the new
// turn), the season's transition and change, a member's death, and the frame that carries the
// ended turn: the party stands still, unseen animals jump, the turn completes once no animal
// in sight walks.
#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "MessageGui.h"
#include "../world/SectorFixtures.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Seasons.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/FrameUpdate.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/rules/Turns.h"
#include "exploration/view/CameraControl.h"
#include "gui/controls/Button.h"
#include "gui/text/Text.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "map/objects/Camp.h"
#include "map/view/MapMemory.h"
#include "map/items/Inventory.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/objects/Animal.h"
#include "story/Tutorial.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

using namespace game;
using testsupport::captureStdout;

namespace {

struct Started {
    int type;
    float delay;
    int id;
};

class TransitionGui : public testsupport::MessageGui {
public:
    using MessageGui::MessageGui;
    void doScreenTransition(int type, float delay, int callbackId, float, float) override {
        started.push_back({type, delay, callbackId});
    }
    std::vector<Started> started;
};

class FinishingTutorial : public Tutorial {
public:
    using Tutorial::Tutorial;
    void finish() override { ++finished; }
    int finished = 0;
};

constexpr int kWaterX = 20;
constexpr int kWaterY = 20;

class EndTurn : public ::testing::Test {
protected:
    void SetUp() override {
        std::srand(1);
        gui = headless.replace(g.gui, new TransitionGui(g.interfaceHost()));
        context.set(&g);
        g.state = STATE_EXPLORATION;
        g.season = 1;
        g.world->setWorldSize(kSectorSize, kSectorSize);
        loadedSectorByHand(*g.world, 0, 0);
        ASSERT_TRUE(g.world->allSectorsLoaded());
        g.world->getTile(kWaterX, kWaterY)->land = 0;
        ASSERT_TRUE(g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        captureStdout([&] {
            g.setState(STATE_EXPLORATION);
            g.gui->buildHUD();
        });
        g.logic->camera.keyHeldSource = [this](int key) {
            return shift && (key == sf::Keyboard::LShift || key == sf::Keyboard::RShift);
        };
    }
    void TearDown() override { g.logic->reset(); }

    // Members on land in a row, the first selected.
    void addMembers(int count) {
        captureStdout([&] {
            for (int i = 0; i < count; ++i) {
                Player* member = g.party->addMember(i == 0 ? 0 : ADD_MEMBER_KEEP_SELECTION);
                member->params->flags |= MEMBER_ACTIVE;
                member->setPosition(float((10 + i) * 32 + 16), float(10 * 32 + 16));
            }
            g.party->selectMember(0, false);
        });
    }
    Player* member(int i) { return g.party->members[size_t(i)]; }
    int selectedIndex() {
        Player* selected = g.party->getSelectedPlayer();
        for (size_t i = 0; i < g.party->members.size(); ++i)
            if (g.party->members[i] == selected) return int(i);
        return -1;
    }
    gui::Button* button() { return g.gui->endTurnButton; }
    std::string label() { return static_cast<gui::Text*>(button()->content)->text; }
    int labelColour() { return static_cast<gui::Text*>(button()->content)->colorIndex; }
    // One frame of the animals (and the turn's completion).
    void animalsFrame(float dt = 0.0f) {
        captureStdout([&] { g.logic->frame.updateAnimals(*g.logic, dt); });
    }
    void pressEndTurn() {
        captureStdout([&] { button()->click(); });
    }
    int transitionsWithId(int id) {
        int n = 0;
        for (const Started& s : gui->started) n += s.id == id;
        return n;
    }

    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    TransitionGui* gui = nullptr;
    testsupport::GlobalContextScope context;
    bool shift = false;
};

// --- Phase 0 and 1.

struct OrderCase {
    const char* what;
    uint8_t doneBefore;   // members flagged done before the press, by bit
    uint8_t aboard;       // members aboard a ship, by bit
    uint8_t guide;        // members that are the guide, by bit
    bool shift;
    bool ends;
    int selectedAfterPress;
    int selectedAfterTurn;
};

TEST_F(EndTurn, ThePressCountsTheSelectedMemberDoneAndEndsTheTurnWhenNobodyCountedIsLeft) {
    const OrderCase cases[] = {
        {"one of three done: the next not done is selected", 0b010, 0, 0, false, false, 2, 2},
        // The player goes on with the next member not done, also one aboard; the turn waits
        // only for those ashore.
        {"the next not done is aboard: it is selected", 0, 0b010, 0, false, false, 1, 1},
        {"everyone else done: the turn ends, the selection moves on after it", 0b110, 0, 0, false, true, 0, 1},
        {"Shift: at once, the selection stays", 0, 0, 0, true, true, 0, 0},
        {"those aboard and the guide never hold the turn up", 0, 0b010, 0b100, false, true, 0, 1},
        {"nobody counted: at once, the selection stays", 0, 0b011, 0b100, false, true, 0, 0},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        g.logic->reset();
        g.party->clear();
        addMembers(3);
        Ship* ship = g.party->createShip();
        g.party->vessels.push_back(ship);
        for (int i = 0; i < 3; ++i) {
            if (c.doneBefore & (1 << i)) member(i)->params->flags |= MEMBER_TURN_FINISHED;
            if (c.aboard & (1 << i)) member(i)->params->vesselID = ship->id;
            if (c.guide & (1 << i)) member(i)->params->flags |= MEMBER_NOT_SELECTABLE;
        }
        g.turn = 7;
        g.turnInProgress = 0;
        shift = c.shift;

        pressEndTurn();
        EXPECT_TRUE(member(0)->params->flags & MEMBER_TURN_FINISHED) << "the pressing member counts as done";
        EXPECT_EQ(g.turnInProgress, c.ends ? 1 : 0);
        EXPECT_EQ(selectedIndex(), c.selectedAfterPress);
        if (!c.ends) continue;
        EXPECT_EQ(label(), "Please wait");
        EXPECT_EQ(labelColour(), 2);

        // With no animal walking the next frame completes the turn.
        shift = false;
        animalsFrame();
        EXPECT_EQ(g.turnInProgress, 0);
        EXPECT_EQ(g.turn, 8);
        EXPECT_EQ(selectedIndex(), c.selectedAfterTurn);
        EXPECT_EQ(label(), "End turn");
        EXPECT_EQ(labelColour(), 0);
        EXPECT_FALSE(member(0)->params->flags & MEMBER_TURN_FINISHED);
    }
}

TEST_F(EndTurn, IsRefusedWithoutAnEnabledButtonDuringATransitionAndWhileThePartyWalks) {
    addMembers(1);
    struct Case {
        const char* what;
        bool disabled, transition, walking, viaButton;
    };
    const Case cases[] = {
        {"the button disabled", true, false, false, false},
        {"a transition running", false, true, false, false},
        {"the party walking (the button)", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        member(0)->params->flags &= uint16_t(~MEMBER_TURN_FINISHED);
        button()->setIsEnabled(!c.disabled);
        gui->transitionActive = c.transition;
        g.logic->frame.partyMoving = c.walking;
        shift = true;
        if (c.viaButton) pressEndTurn();
        else captureStdout([&] { g.logic->turns.endTurn(*g.logic); });
        EXPECT_EQ(g.turnInProgress, 0);
        EXPECT_FALSE(member(0)->params->flags & MEMBER_TURN_FINISHED);
    }
    // Without the button in the interface at all.
    button()->setIsEnabled(true);
    gui->transitionActive = false;
    g.logic->frame.partyMoving = false;
    button()->id = -1;
    captureStdout([&] { g.logic->turns.endTurn(*g.logic); });
    EXPECT_EQ(g.turnInProgress, 0);
}

// --- Seasons.

TEST_F(EndTurn, EachNewTurnPastTheSeasonsLastStartsOneTransitionUntilTheSeasonChanges) {
    addMembers(1);
    g.turn = 88;
    for (int expected : {0, 1, 2}) {
        captureStdout([&] { g.logic->nextTurn(0); });
        EXPECT_EQ(transitionsWithId(TRANSITION_ID_SEASON_CHANGE), expected) << "turn " << g.turn;
    }
    ASSERT_EQ(gui->started.size(), 2u);
    EXPECT_EQ(gui->started[0].type, TRANSITION_DISSOLVE_OUT_IN);
    EXPECT_EQ(gui->started[0].delay, 0.0f);
    // The covered screen changes the season: turn 0 of the next one.
    captureStdout([&] { g.logic->onEventGUI({gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_SEASON_CHANGE}); });
    EXPECT_EQ(g.turn, 0);
    EXPECT_EQ(g.season, 2);
    captureStdout([&] { g.logic->nextTurn(0); });
    EXPECT_EQ(transitionsWithId(TRANSITION_ID_SEASON_CHANGE), 2);
}

TEST_F(EndTurn, TheCalendarWrapsAfterWinterAndNothingChangesOutsideTheLocalMap) {
    struct Case {
        int state;
        uint8_t season;
        uint8_t seasonAfter;
        int32_t yearAfter;
        int32_t turnAfter;
    };
    for (const Case c : {Case{STATE_EXPLORATION, 3, 0, 1501, 0}, Case{STATE_TUTORIAL, 0, 1, 1500, 0},
                         Case{STATE_TOWN, 3, 3, 1500, 90}}) {
        SCOPED_TRACE(c.state);
        g.state = c.state;
        g.season = c.season;
        g.year = 1500;
        g.turn = 90;
        captureStdout([&] { g.logic->turns.advanceSeason(*g.logic); });
        EXPECT_EQ(g.season, c.seasonAfter);
        EXPECT_EQ(g.year, c.yearAfter);
        EXPECT_EQ(g.turn, c.turnAfter);
    }
}

// Spring melts the ice under a member camped on the lake: it leaves its campsite, which goes
// from the water through the removal queue, and swims; winter freezes the water again.
TEST_F(EndTurn, TheThawPutsACampedMemberIntoTheWaterAndTheFreezeTakesItOut) {
    addMembers(1);
    Player* camper = member(0);
    camper->setPosition(float(kWaterX * 32 + 16), float(kWaterY * 32 + 16));
    auto* camp = new Camp();
    camp->game = &g;
    camp->id = g.logic->nextObjectId();
    camp->setPosition(camper->x, camper->y);
    g.world->staticObjects.push_back(camp);
    g.world->rebuildVisibleStaticObjects();
    camp->members.push_back(camper->id);
    camper->params->campID = camp->id;
    g.season = 3;

    captureStdout([&] { g.logic->turns.advanceSeason(*g.logic); });
    EXPECT_EQ(g.season, 0);
    EXPECT_EQ(camper->params->campID, -1);
    EXPECT_TRUE(camp->members.empty());
    EXPECT_EQ(camper->swimming, 1);
    ASSERT_EQ(g.logic->registry.removalQueue.size(), 1u);
    EXPECT_EQ(g.logic->registry.removalQueue[0], camp);
    captureStdout([&] { g.logic->registry.processRemovalQueue(*g.logic); });
    EXPECT_TRUE(g.world->staticObjects.empty());

    // A member on land stays as it is; in winter the swimmer stands on the ice.
    g.season = 2;
    captureStdout([&] { g.logic->turns.advanceSeason(*g.logic); });
    EXPECT_EQ(g.season, 3);
    EXPECT_EQ(camper->swimming, 0);
}

// The path graph is built again with the season: frozen water can be walked in winter only.
TEST_F(EndTurn, TheSeasonsPathGraphWalksOnIceInWinterOnly) {
    addMembers(1);
    PathFinder& finder = *g.pathFinder;
    auto blocked = [&] {
        finder.finishBackgroundBuilds();
        const int index = finder.gridIndex(kWaterX, kWaterY);
        return index < 0 || (finder.node(index).flags & NODE_BLOCKED) != 0;
    };
    g.season = 2;
    g.world->rebuildPathGraphFromSectors();
    EXPECT_TRUE(blocked()) << "open water in fall";
    captureStdout([&] { g.logic->turns.advanceSeason(*g.logic); });
    EXPECT_FALSE(blocked()) << "ice in winter";
    captureStdout([&] { g.logic->turns.advanceSeason(*g.logic); });
    EXPECT_TRUE(blocked()) << "open water again in spring";
}

// --- Deaths.

// A lowered rope's climb lives in the path graph alone: a graph built again (a load, the
// season) links the rope's two tiles once more.
TEST_F(EndTurn, ARebuiltPathGraphKeepsTheClimbOfEveryHangingRope) {
    PathFinder& finder = *g.pathFinder;
    // Above the levels winter lets a walker cross.
    g.world->getTile(12, 10)->height = 3;
    g.world->getTile(13, 10)->height = 2;
    auto linked = [&] {
        finder.finishBackgroundBuilds();
        const int a = finder.gridIndex(12, 10), b = finder.gridIndex(13, 10);
        return a >= 0 && b >= 0 && finder.node(a).links[PATH_EAST][MOVE_WALK] == &finder.node(b) &&
               finder.node(b).links[PATH_WEST][MOVE_WALK] == &finder.node(a);
    };
    g.season = 2;
    g.world->rebuildPathGraphFromSectors();
    ASSERT_FALSE(linked()) << "a level apart, without a rope";

    SpriteRecord ropes;
    ropes.group = SPRITES_MAP;
    ropes.index = MAP_IMAGE_ROPES;
    auto* rope = new MapObject(&ropes, OBJECT_PLAIN);
    rope->stateWords[stateword::kTreeStock] = 40;
    rope->stateWords[stateword::kRopeLowerTile] = 13 + 10 * int(g.world->width);
    rope->setPosition(float(12 * 32 + 16), float(10 * 32 + 16));
    g.world->staticObjects.push_back(rope);
    g.world->rebuildPathGraphFromSectors();
    EXPECT_TRUE(linked()) << "the graph of a load";
    g.season = kSeasonWinter - 1;
    captureStdout([&] { g.logic->turns.advanceSeason(*g.logic); });
    EXPECT_TRUE(linked()) << "the graph of the season";
    rope->sprites[0] = nullptr; // the record goes before the world does
}

TEST_F(EndTurn, TheLastDeathStartsThePartyLostTransitionThatReturnsToTheTitle) {
    addMembers(2);
    for (Player* m : g.party->members) m->characterDelegate = g.logic;
    g.config->loadDefaults();
    g.config->setValue("music", "yes");
    g.soundManager->load();
    captureStdout([&] {
        member(0)->params->health = 0.0;
        member(0)->checkHealth();
    });
    EXPECT_EQ(transitionsWithId(TRANSITION_ID_PARTY_LOST), 0) << "one member lives";
    EXPECT_EQ(g.party->getSelectedPlayer(), member(1));
    captureStdout([&] {
        member(1)->params->health = 0.0;
        member(1)->checkHealth();
    });
    ASSERT_EQ(transitionsWithId(TRANSITION_ID_PARTY_LOST), 1);
    EXPECT_EQ(gui->started.back().type, TRANSITION_DISSOLVE_OUT_IN);
    EXPECT_EQ(gui->started.back().delay, 4.0f);
    ASSERT_NE(g.soundManager->getMusic(MUSIC_DEATH), nullptr);
    EXPECT_EQ(g.soundManager->getMusic(MUSIC_DEATH)->getStatus(), AudioStatus::Playing) << "the death music";

    captureStdout([&] { g.logic->onEventGUI({gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_PARTY_LOST}); });
    EXPECT_EQ(g.pendingState, STATE_MAIN_MENU);
}

TEST_F(EndTurn, ADeathInTheTutorialEndsTheTutorialInstead) {
    addMembers(1);
    auto* tutorial = headless.replace(g.tutorial, new FinishingTutorial(&g));
    g.state = STATE_TUTORIAL;
    member(0)->characterDelegate = g.logic;
    captureStdout([&] {
        member(0)->params->health = 0.0;
        member(0)->checkHealth();
    });
    EXPECT_EQ(tutorial->finished, 1);
    EXPECT_TRUE(gui->started.empty());
}

// --- The frame of an ended turn.

TEST_F(EndTurn, DuringTheAnimalsMovesAWalkingMemberWaitsAndWalksOnInTheNewTurn) {
    addMembers(1);
    Player* walker = member(0);
    walker->maxMoves = walker->movesLeft = 5;
    walker->stepTo(11, 10, 1);
    walker->stepTo(12, 10, 1);
    const float startX = walker->x;
    g.turnInProgress = 1;
    g.turn = 3;
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.1f); });
    EXPECT_EQ(walker->x, startX) << "the party stands still while the animals move";
    EXPECT_EQ(g.turnInProgress, 0) << "no animal walked: the turn completed in this frame";
    EXPECT_EQ(g.turn, 4);
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.1f); });
    EXPECT_GT(walker->x, startX);
}

// An animal out of sight shows up where its moves take it and walks on from there; a dead one
// never holds the turn up.
TEST_F(EndTurn, AnUnseenAnimalJumpsAheadAndWalksOnFromWhereItLanded) {
    addMembers(1);
    auto* wolf = new Animal(ANIMAL_WOLF);
    wolf->game = &g;
    wolf->pathDelegate = g.logic;
    wolf->setPosition(float(30 * 32 + 16), float(30 * 32 + 16));
    for (int x = 31; x <= 35; ++x) wolf->stepTo(x, 30, 1);
    wolf->maxMoves = wolf->movesLeft = 3;
    auto* body = new Animal(ANIMAL_BEAR);
    body->game = &g;
    body->setPosition(float(12 * 32 + 16), float(10 * 32 + 16));
    body->stepTo(13, 10, 1);
    body->maxMoves = body->movesLeft = 3;
    body->stateFlags = ANIMAL_DEAD;
    g.world->queueAnimal(wolf);
    g.world->queueAnimal(body);
    for (int x = 0; x < kSectorSize; ++x) g.world->getTile(x, 10)->flags = TILE_EXPLORED;

    g.turnInProgress = 1;
    animalsFrame(0.05f);
    EXPECT_EQ(tileOfObject(*wolf), sf::Vector2i(33, 30)) << "three moves: the third waypoint";
    EXPECT_EQ(wolf->movesLeft, 0);
    EXPECT_EQ(g.turnInProgress, 0) << "nothing in sight walked";

    // Next turn the land is in sight: it walks on toward the fourth waypoint.
    wolf->newTurn();
    for (int x = 0; x < kSectorSize; ++x) g.world->getTile(x, 30)->flags = TILE_EXPLORED;
    g.turnInProgress = 1;
    animalsFrame(0.1f);
    EXPECT_GT(wolf->x, float(33 * 32 + 16));
    EXPECT_LT(wolf->x, float(34 * 32 + 16));
    EXPECT_EQ(g.turnInProgress, 1) << "a seen animal walks";

    // Out of sight again, its path shorter than its moves: it stands on the last waypoint.
    for (int x = 0; x < kSectorSize; ++x) g.world->getTile(x, 30)->flags = 0;
    animalsFrame(0.0f);
    EXPECT_EQ(tileOfObject(*wolf), sf::Vector2i(35, 30));
    EXPECT_EQ(g.turnInProgress, 0);
}

TEST_F(EndTurn, TheSelectionSignFollowsTheShipAndTheCampsite) {
    addMembers(1);
    Player* selected = member(0);
    Ship* ship = g.party->createShip();
    g.party->vessels.push_back(ship);
    ship->setPosition(float(kWaterX * 32 + 16), float(kWaterY * 32 + 16));
    selected->params->vesselID = ship->id;
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.0f); });
    EXPECT_EQ(g.world->targetIndicatorX, int(ship->x));
    EXPECT_EQ(g.world->targetIndicatorY, int(ship->y) - 44);

    selected->params->vesselID = -1;
    auto* camp = new Camp();
    camp->game = &g;
    camp->id = g.logic->nextObjectId();
    camp->setPosition(float(14 * 32 + 16), float(12 * 32 + 16));
    g.world->staticObjects.push_back(camp);
    g.world->rebuildVisibleStaticObjects();
    camp->members.push_back(selected->id);
    selected->params->campID = camp->id;
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.0f); });
    EXPECT_EQ(g.world->targetIndicatorX, int(camp->x));
    EXPECT_EQ(g.world->targetIndicatorY, int(camp->y) - 22);
}

// A vessel still in the yard lies in a town's harbour: the local map's frame neither draws it nor
// lets a member aboard it see from the place it was made with; the vessel afloat is drawn.
TEST_F(EndTurn, AVesselInTheYardIsNeitherDrawnNorSeenFromOnTheMap) {
    addMembers(2);
    Player* aboard = member(1);
    aboard->params->attributes[ATTRIBUTE_INTELLECT] = 5; // remembers what it sees for a while
    g.viewport->view.left = g.viewport->view.top = 0;
    Ship* afloat = g.party->createShip();
    afloat->setPosition(float(16 * 32 + 16), float(14 * 32 + 16));
    Ship* yard = g.party->createShip();
    yard->state.flags = SHIP_UNDER_CONSTRUCTION;
    yard->setPosition(float(14 * 32 + 16), float(16 * 32 + 16));
    g.party->vessels = {yard, afloat};
    yard->embark(aboard);
    aboard->mapMemory->clear();
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.1f); });
    EXPECT_EQ(afloat->onScreen, 1) << "the vessel afloat is listed for drawing";
    EXPECT_EQ(yard->onScreen, 0) << "the vessel in the yard is not";
    EXPECT_EQ(aboard->mapMemory->get(14, 16), 0) << "nothing is seen around the yard's vessel";
}

// A member inside a campsite sees from it three quarters of its sight radius, rounded down,
// and never less than 3 tiles.
TEST_F(EndTurn, ACamperSeesFromItsCampsiteThreeQuartersOfItsSightAndNeverLessThanThree) {
    addMembers(2);
    Player* camper = member(0);
    Player* witness = member(1);
    auto* camp = new Camp();
    camp->game = &g;
    camp->id = g.logic->nextObjectId();
    camp->setPosition(float(20 * 32 + 16), float(12 * 32 + 16));
    g.world->staticObjects.push_back(camp);
    g.world->rebuildVisibleStaticObjects();
    camp->members.push_back(camper->id);
    camper->params->campID = camp->id;
    // Both remember what they see for a while.
    for (Player* m : {camper, witness}) m->params->attributes[ATTRIBUTE_INTELLECT] = 5;
    const struct {
        int perception;
        int radius;
    } cases[] = {
        {9, 6}, // sight 8 in a campsite: three quarters is 6
        {3, 3}, // sight 2: three quarters is 1, raised to 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.perception);
        camper->params->attributes[ATTRIBUTE_PERCEPTION] = uint8_t(c.perception);
        camper->mapMemory->clear();
        captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.0f); });
        // What the camper remembers is what a reveal of that radius from the campsite shows.
        witness->mapMemory->clear();
        g.logic->revealAround(int(camp->x), int(camp->y), c.radius, witness);
        int seen = 0, differing = 0;
        for (int y = 0; y < kSectorSize; ++y)
            for (int x = 0; x < kSectorSize; ++x) {
                const bool camperSees = camper->mapMemory->get(x, y) != 0;
                seen += camperSees;
                differing += camperSees != (witness->mapMemory->get(x, y) != 0);
            }
        EXPECT_GT(seen, 0);
        EXPECT_EQ(differing, 0);
    }
}

// The selected member's destination: the end of the path it walks, bouncing up after the order
// and sinking back at 240 pixels a second; nothing once it is told to stop; the target of a
// move order still waiting for its path.
TEST_F(EndTurn, TheDestinationIndicatorStandsWhereTheSelectedMemberIsGoing) {
    addMembers(1);
    Player* walker = member(0);
    MapObject* flag = walker->destinationFlag;
    ASSERT_NE(flag, nullptr);
    g.viewport->view.left = g.viewport->view.top = 0; // the member's corner of the island in view
    walker->maxMoves = walker->movesLeft = 5;
    for (int x = 11; x <= 13; ++x) walker->stepTo(x, 10, 1);
    g.logic->movement.moveTargetDrop = game::Movement::kMoveTargetDropStart;
    g.turnInProgress = 1; // the party stands still; the frame completes the turn
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.025f); });
    EXPECT_EQ(flag->x, float(13 * 32 + 16));
    EXPECT_EQ(flag->y, float(10 * 32 + 16));
    EXPECT_EQ(flag->drawOffsetY, -12);
    EXPECT_EQ(flag->onScreen, 1) << "listed for drawing";
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.025f); });
    EXPECT_EQ(flag->drawOffsetY, -6);
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.025f); });
    EXPECT_EQ(flag->drawOffsetY, 0) << "never below rest";

    // Told to stop mid-step: the step ends, but the indicator goes.
    walker->stepping = 1;
    walker->stopMoving(false);
    ASSERT_TRUE(walker->hasWaypointsLeft());
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.0f); });
    EXPECT_EQ(flag->onScreen, 0);

    // A new order waiting for its path: its target tile.
    walker->stopMoving(true);
    g.logic->pendingMove.order(walker, 10, 10, 15, 11, nullptr, 0, 0, 1.0f);
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.0f); });
    EXPECT_EQ(flag->x, float(15 * 32 + 16));
    EXPECT_EQ(flag->y, float(11 * 32 + 16));
    EXPECT_EQ(flag->onScreen, 1);
    g.logic->pendingMove.clear();

    // Aboard, the ship's own indicator shows the ship's course.
    Ship* ship = g.party->createShip();
    ship->setupGraphics(0, nullptr, nullptr);
    g.party->vessels.push_back(ship);
    ship->setPosition(float(kWaterX * 32 + 16), float(kWaterY * 32 + 16));
    ship->stepTo(kWaterX, kWaterY + 1, 1);
    walker->params->vesselID = ship->id;
    g.viewport->view.top = 300;
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.0f); });
    ASSERT_NE(ship->destinationFlag, nullptr);
    EXPECT_EQ(ship->destinationFlag->y, float((kWaterY + 1) * 32 + 16));
    EXPECT_EQ(ship->destinationFlag->onScreen, 1);
}

TEST_F(EndTurn, ADeadSelectedMemberStillLightsTheTilesBesideIt) {
    addMembers(1);
    member(0)->params->flags |= MEMBER_DEAD;
    for (int y = 0; y < kSectorSize; ++y)
        for (int x = 0; x < kSectorSize; ++x) g.world->getTile(x, y)->flags = TILE_EXPLORED | TILE_HIDDEN;
    captureStdout([&] { g.logic->frame.updateMovingObjects(*g.logic, 0.0f); });
    EXPECT_FALSE(g.world->getTile(11, 10)->flags & TILE_HIDDEN);
    EXPECT_TRUE(g.world->getTile(13, 10)->flags & TILE_HIDDEN);
}

// The member panel is refreshed once per change: the frame clears the flag, and a new turn,
// damage, a meal, a level or a new selection set it again.
TEST_F(EndTurn, TheMemberPanelFlagStaysClearedUntilSomethingChanges) {
    addMembers(2);
    for (Player* m : g.party->members) m->characterDelegate = g.logic;
    auto frame = [&] { captureStdout([&] { g.logic->update(); }); };
    frame();
    EXPECT_EQ(g.logic->hudDirty, 0);
    frame();
    EXPECT_EQ(g.logic->hudDirty, 0) << "it stays cleared";
    struct Trigger {
        const char* what;
        std::function<void()> run;
    };
    const Trigger triggers[] = {
        {"new turn", [&] { g.logic->nextTurn(0); }},
        {"damage", [&] { member(0)->damage(1.0f); }},
        {"selection", [&] { g.party->selectMember(1, false); }},
        {"meal", [&] {
             member(0)->params->water = 10.0;
             member(0)->inventory->addItem(createInventoryItem(24, 0, 0, 5.0, 100.0));
             g.logic->eatAndDrink(member(0));
         }},
    };
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.what);
        frame();
        ASSERT_EQ(g.logic->hudDirty, 0);
        captureStdout(t.run);
        EXPECT_EQ(g.logic->hudDirty, 1);
    }
}

} // namespace
