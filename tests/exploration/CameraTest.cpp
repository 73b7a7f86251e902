// The camera on the local map: following the selected member, edge and key scrolling, the
// loaded region around the view, the members listed for drawing, the work sounds of members
// at work and the ambient eagle.
#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakeAudio.h"
#include "GlobalContextScope.h"
#include "LooseTileWorld.h"
#include "PartyMember.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/Logic.h"
#include "exploration/input/ExplorationInput.h"
#include "exploration/view/AmbientBird.h"
#include "exploration/view/CameraControl.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/Screens.h"
#include "gui/Event.h"
#include "gui/Widget.h"
#include "map/party/Character.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

// Remembers where the loaded region stood each time the controller announced a move of it.
class RegionWorld : public testsupport::LooseTileWorld {
public:
    using LooseTileWorld::LooseTileWorld;
    // The four numbers are copied here because the controller overwrites them right after this
    // call. Each new notice replaces the previous copy.
    void beforeVisibleAreaUpdate() override {
        ++notices;
        regionAtNotice = {lastVisibleArea[0], lastVisibleArea[1], lastVisibleArea[2], lastVisibleArea[3]};
    }
    int notices = 0;
    std::vector<int32_t> regionAtNotice;
    // Left, top, width and height of the loaded region, in tiles; left and top may be negative.
    std::vector<int32_t> region() const {
        return {lastVisibleArea[0], lastVisibleArea[1], lastVisibleArea[2], lastVisibleArea[3]};
    }
};

// The view size the fixture starts with. Tests that need another size set it on the viewport.
constexpr int kWindowW = 640, kWindowH = 480;

// Runs the real controller against substitutes for its inputs and outputs: keys come from the set
// `keys`, the mouse from `mouse`, time from game.frameTime, and sounds end in counting fake
// voices. Nothing advances by itself, so a test sets the frame time and calls the controller's
// steps in the order it needs. The aliases further down are this same fixture under other names,
// which groups the tests in the report.
class Camera : public ::testing::Test {
protected:
    void SetUp() override {
        // Eagle flights and work sounds draw random numbers, so a fixed seed makes a run
        // repeatable.
        std::srand(1);
        game.config = new ConfigStore();
        game.config->loadDefaults();
        // The settings under test are switched on here, and tests that need them off change them.
        game.config->setValue("viewfollow", "yes");
        game.config->setValue("mousemapscroll", "yes");
        game.config->setValue("sfx", "yes");
        game.soundManager = new SoundManager(&game, std::make_unique<testsupport::FakeDevice>());
        // Both banks get 40 voices, numbered from 0, so a voice's index in `voices` is its sound
        // number.
        for (int bank : {SOUND_BANK_AMBIENCE, SOUND_BANK_EFFECTS}) {
            for (int number = 0; number < 40; ++number) {
                auto voice = std::make_unique<testsupport::FakeVoice>(true, 1.0f);
                // The raw pointer has to be taken before the voice is moved into the sound
                // manager, which owns it from then on.
                voices[bank].push_back(voice.get());
                game.soundManager->placeSound(bank, "sound" + std::to_string(number), 50.0f, std::move(voice));
            }
        }
        game.world = world = new RegionWorld(&game);
        game.party = new Party(&game);
        game.viewport = new Viewport(&game, 0.0f, 0.0f, kWindowW, kWindowH, 1);
        // The far limits are set well beyond the positions used below, such as 12000, so that they
        // do not cut a view short.
        game.viewport->bounds = {0, 0, 100000, 100000};
        game.screens = new Screens(&game);
        game.gui = new GUI(game.interfaceHost());
        game.gui->screenSizeWithoutWindow = {unsigned(kWindowW), unsigned(kWindowH)};
        game.logic = logic = new Logic(&game);
        logic->reset(); // the eagle
        game.state = STATE_EXPLORATION;
        game.frameTime = 0.0f;
        context.set(&game);
        // The key source reads `keys` at the moment of the call, so a test changes what is held
        // just by editing the set.
        logic->camera.keyHeldSource = [this](int key) { return keys.count(key) > 0; };
        // This source is global, not part of the game, and it captures the fixture. TearDown has
        // to take it away again or it would outlive the object it points to.
        gui::setMousePositionSource([this](const Game*) { return mouse; });
    }
    void TearDown() override {
        gui::setMousePositionSource(nullptr);
    }

    // Ids follow the party's size: 100 for the first member, 101 for the second. A test that
    // empties the party therefore gets 100 again.
    Player* addMember(float x, float y) {
        Player* member = testsupport::addPartyMember(game, int32_t(100 + game.party->members.size()), x, y);
        return member;
    }
    // The id is what a member's vesselID refers to when that member is aboard.
    Ship* addShip(int32_t id) {
        auto* ship = new Ship(id);
        ship->game = &game;
        game.party->vessels.push_back(ship);
        return ship;
    }
    // One frame of the controller's scrolling: keyboard first, then the mouse.
    void scrollFrame(float dt) {
        // The order matters: the keyboard step replaces the scroll flags and the mouse step adds
        // to them. The other way round, the flags from the edge would be lost.
        game.frameTime = dt;
        logic->camera.keyboardScroll(*logic);
        logic->camera.mouseEdgeScroll(*logic);
    }
    int plays(int bank) const {
        int n = 0;
        for (const testsupport::FakeVoice* voice : voices.at(bank)) n += voice->plays;
        return n;
    }
    // True only for exactly one entry, so an object queued twice in the same list fails a test
    // that expects it to be listed.
    static bool listed(const WorldInstance& w, const MapObject* object, int list) {
        return std::count(w.drawLists[list].begin(), w.drawLists[list].end(), object) == 1;
    }
    // The tests never run the drawing that would use up the lists, so entries from an earlier
    // frame or case must be dropped by hand.
    void clearDrawLists() {
        for (auto& list : world->drawLists) list.clear();
    }

    Game game;
    RegionWorld* world = nullptr;
    Logic* logic = nullptr;
    std::set<int> keys;
    // Starts in the middle of the view, away from the scrolling edges.
    sf::Vector2i mouse{kWindowW / 2, kWindowH / 2};
    std::map<int, std::vector<testsupport::FakeVoice*>> voices;
    // Declared after the game, so it is destroyed before it.
    testsupport::GlobalContextScope context;
};

// --- Following the selected member or its vessel.

using CameraFollow = Camera;

TEST_F(CameraFollow, OnlyTheIdleSelectedMemberOrTheVesselItIsAboardDragsTheView) {
    // The values index the `movers` array below, so both must keep the same order.
    enum Mover { SELECTED, OTHER_MEMBER, ITS_VESSEL, OTHER_VESSEL, ANIMAL };
    const struct {
        const char* follow;
        Mover mover;
        int32_t actionState;
        bool aboard;
        bool moves;
    } cases[] = {
        {"yes", SELECTED, ACTION_IDLE, false, true},
        {"no", SELECTED, ACTION_IDLE, false, false},
        {"yes", SELECTED, ACTION_CUTTING_FOREST, false, false},
        {"yes", SELECTED, ACTION_RESTING, false, false},
        {"yes", OTHER_MEMBER, ACTION_IDLE, false, false},
        {"yes", ITS_VESSEL, ACTION_IDLE, true, true},
        {"yes", ITS_VESSEL, ACTION_CUTTING_FOREST, true, true}, // the vessel sails whatever the member does
        {"yes", ITS_VESSEL, ACTION_IDLE, false, false},
        {"yes", OTHER_VESSEL, ACTION_IDLE, true, false},
        {"no", ITS_VESSEL, ACTION_IDLE, true, false},
        {"yes", ANIMAL, ACTION_IDLE, false, false},
    };
    // At scale 2 a step of (3, -1.5) on the map moves the view by (6, -3) pixels, from (1000,
    // 2000) to (1006, 1997).
    game.viewport->scale = 2;
    Player* selected = addMember(100.0f, 100.0f);
    Player* other = addMember(200.0f, 100.0f);
    Ship* vessel = addShip(7);
    Ship* otherVessel = addShip(8);
    DynamicMapObject animal;
    animal.kind = OBJECT_ANIMAL;
    for (const auto& c : cases) {
        game.config->setValue("viewfollow", c.follow);
        selected->action.actionState = c.actionState;
        // The first vessel has id 7, so only `vessel` can be the one the member is aboard; -1
        // means none.
        selected->params->vesselID = c.aboard ? 7 : -1;
        DynamicMapObject* movers[] = {selected, other, vessel, otherVessel, &animal};
        // Every case starts from the same view, otherwise the shifts would add up.
        game.viewport->setPosition(1000.0f, 2000.0f);
        logic->objectMoved(movers[c.mover], 3.0f, -1.5f);
        const sf::Vector2f expected = c.moves ? sf::Vector2f(1006.0f, 1997.0f) : sf::Vector2f(1000.0f, 2000.0f);
        EXPECT_EQ(game.viewport->position, expected) << c.follow << " mover " << c.mover << " state " << c.actionState;
    }
}

TEST_F(CameraFollow, AWalkingMemberKeepsItsPlaceOnScreen) {
    // The centre of tile (10, 10): tiles are 32 pixels wide, so 16 + 320 = 336.
    Player* member = addMember(16.0f + 32.0f * 10, 16.0f + 32.0f * 10);
    // The member reports its movements to this delegate, and that is the only link through which
    // the view learns of the walk.
    member->pathDelegate = logic;
    game.viewport->setPosition(member->x - kWindowW / 2, member->y - kWindowH / 2);
    const sf::Vector2f onScreen(member->x - game.viewport->position.x, member->y - game.viewport->position.y);
    // The step budget is set before newTurn(), which prepares the member for walking.
    member->maxMoves = 5;
    member->newTurn();
    member->stepTo(11, 11, 1);
    // Runs until no step is under way and the path is empty. The limit of 200 frames, 4 seconds of
    // game time, stops a member that never arrives from hanging the test.
    for (int frame = 0; frame < 200 && member->stepping + member->path.size() > 0; ++frame) member->update(0.02f);
    ASSERT_NEAR(member->x, 16.0f + 32.0f * 11, 0.01f);
    // The walk reports every movement but the last snap onto the waypoint (under half a pixel).
    EXPECT_NEAR(member->x - game.viewport->position.x, onScreen.x, 0.5f);
    EXPECT_NEAR(member->y - game.viewport->position.y, onScreen.y, 0.5f);
}

// A new turn's glide onto the selected member runs while the member walks on: the view ends
// where following alone would have put it, not where the member stood when the turn began.
TEST_F(CameraFollow, AGlideUnderWayFollowsTheWalkingMemberToo) {
    Player* member = addMember(16.0f + 32.0f * 10, 16.0f + 32.0f * 10);
    member->pathDelegate = logic;
    const sf::Vector2f centred(member->x - kWindowW / 2, member->y - kWindowH / 2);
    // The view starts 40 pixels left of centre, so the glide has a distance of its own to cover
    // besides the walk.
    game.viewport->setPosition(centred.x - 40.0f, centred.y);
    game.viewport->animateMoveTo(centred.x, centred.y, 1, 0.01f, 0); // slow: it lasts into the walk
    member->maxMoves = 5;
    member->newTurn();
    member->stepTo(12, 10, 1);
    // Both the walk and the glide have to finish, in whichever order, before the end position
    // means anything.
    for (int frame = 0; frame < 400 && (member->stepping + member->path.size() > 0 || game.viewport->animating);
         ++frame) {
        member->update(0.02f);
        game.viewport->update(0.02f);
    }
    // The member ends at x = 400, so the view should end near 400 - 320 = 80. A glide that ignored
    // the walk would stop at 16, its target when it was started.
    ASSERT_NEAR(member->x, 16.0f + 32.0f * 12, 0.01f);
    EXPECT_FALSE(game.viewport->animating);
    EXPECT_NEAR(member->x - game.viewport->position.x, kWindowW / 2, 1.0f);
    EXPECT_NEAR(member->y - game.viewport->position.y, kWindowH / 2, 1.0f);
}

// --- Scrolling with the mouse on a window edge.

using EdgeScroll = Camera;

TEST_F(EdgeScroll, TheMouseMustRestOnTheEdgeForTheDelayFirst) {
    // The values on either side of the limit show that 0.114 seconds of rest is too short and
    // 0.115 is enough.
    const struct {
        float rest;
        bool scrolls;
    } cases[] = {{0.1f, false}, {0.114f, false}, {0.115f, true}, {0.5f, true}};
    for (const auto& c : cases) {
        // The timer is cleared for each case, or rest from the previous one would count.
        logic->camera.edgeScrollTimer = 0.0f;
        mouse = {kWindowW / 2, 0};
        scrollFrame(c.rest);
        EXPECT_EQ(game.viewport->scrollDirections, 0) << "the frame that arrives never scrolls";
        // A frame of zero length adds no rest, so the outcome depends only on the time gathered in
        // the frame before.
        scrollFrame(0.0f);
        EXPECT_EQ(game.viewport->scrollDirections, c.scrolls ? SCROLL_UP : 0) << c.rest;
    }
}

// The zones are not symmetric: at the top, rows 0 and 1 both scroll, while at the bottom row H - 1
// does and H - 2 does not. Positions outside the window count as its edge, and a corner gives two
// directions at once.
TEST_F(EdgeScroll, EachEdgeZoneGivesItsDirection) {
    const int W = kWindowW, H = kWindowH;
    const struct {
        int x, y;
        int flags;
    } cases[] = {
        {W / 2, 0, SCROLL_UP},       {W / 2, 1, SCROLL_UP},         {W / 2, 2, 0},
        {W / 2, H - 1, SCROLL_DOWN}, {W / 2, H + 5, SCROLL_DOWN},   {W / 2, H - 2, 0},
        {0, H / 2, SCROLL_LEFT},     {-3, H / 2, SCROLL_LEFT},      {2, H / 2, 0},
        {W - 1, H / 2, SCROLL_RIGHT}, {W - 2, H / 2, 0},           {0, 0, SCROLL_UP | SCROLL_LEFT},
        {W - 1, H - 1, SCROLL_DOWN | SCROLL_RIGHT},
    };
    for (const auto& c : cases) {
        // A full second is already on the timer, so the delay is over and only the position
        // decides.
        logic->camera.edgeScrollTimer = 1.0f;
        mouse = {c.x, c.y};
        scrollFrame(0.016f);
        EXPECT_EQ(game.viewport->scrollDirections, c.flags) << c.x << "," << c.y;
    }
}

TEST_F(EdgeScroll, LeavingTheEdgeStopsUnlessAScrollKeyIsHeld) {
    const struct {
        int key; // -1: none
        int flagsAfter;
    } cases[] = {{-1, 0}, {sf::Keyboard::W, SCROLL_UP}, {sf::Keyboard::Up, SCROLL_UP}, {sf::Keyboard::D, SCROLL_RIGHT},
                 {sf::Keyboard::LControl, 0}};
    for (const auto& c : cases) {
        keys.clear();
        logic->camera.edgeScrollTimer = 0.0f;
        mouse = {0, kWindowH / 2};
        // This first frame only fills the timer; the scrolling shows in the next one.
        scrollFrame(0.2f);
        if (c.key >= 0) keys.insert(c.key);
        scrollFrame(0.016f);
        // Tested as a single bit because a held key may have added its own flag: with D held, both
        // left and right are set here.
        EXPECT_TRUE(game.viewport->scrollDirections & SCROLL_LEFT) << c.key;
        mouse = {kWindowW / 2, kWindowH / 2};
        // The keyboard step writes the held key's flags afresh, which drops the edge's left flag.
        // The mouse step then adds nothing and clears the timer, so coming back to the edge means
        // waiting again.
        scrollFrame(0.016f);
        EXPECT_EQ(game.viewport->scrollDirections, c.flagsAfter) << c.key;
        EXPECT_EQ(logic->camera.edgeScrollTimer, 0.0f);
    }
}

TEST_F(EdgeScroll, TheDirectionsAddToThoseOfTheKeys) {
    // Right comes from the keyboard and up from the mouse at the top edge, and neither may erase
    // the other.
    keys = {sf::Keyboard::Right};
    logic->camera.edgeScrollTimer = 1.0f;
    mouse = {kWindowW / 2, 0};
    scrollFrame(0.016f);
    EXPECT_EQ(game.viewport->scrollDirections, SCROLL_UP | SCROLL_RIGHT);
}

TEST_F(EdgeScroll, NothingScrollsWhilePausedOnAnObjectScreenOrWithTheSettingOff) {
    // The top left corner with the delay already over would give up and left, so any flag other
    // than the planted SCROLL_DOWN would betray a scroll. The mouse step is called alone because
    // the keyboard step could overwrite that marker.
    mouse = {0, 0};
    logic->camera.edgeScrollTimer = 1.0f;
    logic->input.timeSinceLeftRelease = 3.0f;

    game.paused = true;
    game.frameTime = 0.5f;
    game.viewport->scrollDirections = SCROLL_DOWN;
    logic->camera.mouseEdgeScroll(*logic);
    EXPECT_EQ(logic->input.timeSinceLeftRelease, 3.0f) << "paused, not even the click clock runs";
    EXPECT_EQ(game.viewport->scrollDirections, SCROLL_DOWN);
    game.paused = false;

    // With a screen open the click clock still runs, from 3.0 to 3.5, although the view must not
    // move.
    game.screens->currentView = 2;
    logic->camera.mouseEdgeScroll(*logic);
    EXPECT_EQ(logic->input.timeSinceLeftRelease, 3.5f);
    EXPECT_EQ(game.viewport->scrollDirections, SCROLL_DOWN);
    game.screens->currentView = 0;

    // Switching the setting off stops the scrolling and leaves the edge timer as it was, but the
    // clock goes on to 4.0.
    game.config->setValue("mousemapscroll", "no");
    logic->camera.mouseEdgeScroll(*logic);
    EXPECT_EQ(logic->input.timeSinceLeftRelease, 4.0f);
    EXPECT_EQ(game.viewport->scrollDirections, SCROLL_DOWN);
    EXPECT_EQ(logic->camera.edgeScrollTimer, 1.0f);
}

TEST_F(EdgeScroll, TheClickClockStartsAgainAtOneBeforeItLosesPrecision) {
    // The clock restarts only when it goes past 9999: 9998.9 + 0.2 does and becomes 1.0, while
    // exactly 9999.0 is kept. It restarts at one instead of zero, so a long wait is not mistaken
    // for a release that has just happened.
    const struct {
        float before, dt, after;
    } cases[] = {{9998.5f, 0.25f, 9998.75f}, {9998.9f, 0.2f, 1.0f}, {9999.0f, 0.0f, 9999.0f}};
    for (const auto& c : cases) {
        logic->input.timeSinceLeftRelease = c.before;
        game.frameTime = c.dt;
        logic->camera.mouseEdgeScroll(*logic);
        EXPECT_FLOAT_EQ(logic->input.timeSinceLeftRelease, c.after) << c.before;
    }
}

// --- Scrolling with the keys, and Control for the resource indicators.

using KeyScroll = Camera;

TEST_F(KeyScroll, UpBeatsDownAndLeftBeatsRight) {
    using K = sf::Keyboard;
    // Letters and arrows are equivalent. Opposite keys do not cancel out: up and left win, while
    // one vertical and one horizontal direction combine. Control and unrelated keys give no
    // direction.
    const struct {
        std::set<int> held;
        int flags;
    } cases[] = {
        {{}, 0},
        {{K::W}, SCROLL_UP},
        {{K::Up}, SCROLL_UP},
        {{K::S}, SCROLL_DOWN},
        {{K::Down}, SCROLL_DOWN},
        {{K::W, K::S}, SCROLL_UP},
        {{K::Up, K::Down}, SCROLL_UP},
        {{K::A}, SCROLL_LEFT},
        {{K::Right}, SCROLL_RIGHT},
        {{K::A, K::D}, SCROLL_LEFT},
        {{K::Left, K::Right}, SCROLL_LEFT},
        {{K::S, K::D}, SCROLL_DOWN | SCROLL_RIGHT},
        {{K::W, K::S, K::A, K::D}, SCROLL_UP | SCROLL_LEFT},
        {{K::Q, K::LControl}, 0},
    };
    for (const auto& c : cases) {
        keys = c.held;
        game.viewport->scrollDirections = SCROLL_DOWN | SCROLL_RIGHT; // replaced, not added to
        logic->camera.keyboardScroll(*logic);
        EXPECT_EQ(game.viewport->scrollDirections, c.flags) << "case with " << c.held.size() << " keys";
    }
}

TEST_F(KeyScroll, AScrollMovesTheLoadedRegionWithTheView) {
    // The view's centre is pixel (3520, 1840), which lies in tile (110, 57). The region is 128
    // tiles on a side and starts 64 tiles before that, at (46, -7).
    game.viewport->setPosition(3200.0f, 1600.0f);
    logic->camera.keyboardScroll(*logic);
    EXPECT_EQ(world->notices, 0) << "no key, no region update";
    keys = {sf::Keyboard::W};
    logic->camera.keyboardScroll(*logic);
    EXPECT_EQ(world->notices, 1);
    EXPECT_EQ(world->region(), (std::vector<int32_t>{110 - 64, 57 - 64, 128, 128}));
}

TEST_F(KeyScroll, NoKeyCountsWhileAnObjectScreenIsShown) {
    // Both a scroll key and Control are held, so one call checks that neither gets through. The
    // planted SCROLL_RIGHT shows that the flags are not even cleared.
    keys = {sf::Keyboard::W, sf::Keyboard::LControl};
    game.screens->currentView = 1;
    game.viewport->scrollDirections = SCROLL_RIGHT;
    logic->camera.keyboardScroll(*logic);
    EXPECT_EQ(game.viewport->scrollDirections, SCROLL_RIGHT);
    EXPECT_EQ(world->indicatorsShown, 0);
    EXPECT_EQ(world->notices, 0);
}

TEST_F(KeyScroll, ControlShowsTheIndicatorsAndReleasingItStartsTheirCycleAgain) {
    // The left and right Control keys have to behave alike.
    for (int control : {int(sf::Keyboard::LControl), int(sf::Keyboard::RControl)}) {
        keys = {control};
        logic->camera.keyboardScroll(*logic);
        EXPECT_EQ(world->indicatorsShown, 1);
        // The step and timer are moved off zero by hand, so that a restart on release can be told
        // from a cycle that never ran.
        world->indicatorStep = 3;
        world->indicatorTimer = 0.5f;
        logic->camera.keyboardScroll(*logic); // held on: the cycle goes on
        EXPECT_EQ(world->indicatorStep, 3);
        keys.clear();
        // Release is noticed by the first keyboard step that finds no Control key held.
        logic->camera.keyboardScroll(*logic);
        EXPECT_EQ(world->indicatorsShown, 0);
        EXPECT_EQ(world->indicatorStep, 0);
        EXPECT_EQ(world->indicatorTimer, 0.0f);
    }
}

// --- The loaded region around the view.

using VisibleRegion = Camera;

TEST_F(VisibleRegion, IsTheSquareAroundTheViewCentreTileAtEachScale) {
    // View positions are in scaled pixels, so the centre is divided by the scale before it is
    // turned into a tile. In the second case (6400 + 640) / 2 = 3520 gives tile 110, the same as
    // at scale 1.
    const struct {
        int scale;
        float x, y;
        int w, h;
        int32_t left, top;
    } cases[] = {
        {1, 3200.0f, 1600.0f, 640, 480, 110 - 64, 57 - 64},
        {2, 6400.0f, 3200.0f, 1280, 960, 110 - 64, 57 - 64},
        {2, 100.0f, 100.0f, 1086, 720, 10 - 64, 7 - 64},   // (100 + 543) / 2 = 321 -> tile 10
        {1, 8191.0f, 8191.0f, 2, 2, 256 - 64, 256 - 64},   // the centre pixel 8192 starts tile 256
        {3, 12000.0f, 300.0f, 1500, 900, 132 - 64, 7 - 64}, // (12000 + 750) / 3 = 4250 -> 132
    };
    for (const auto& c : cases) {
        game.viewport->scale = c.scale;
        game.viewport->setSize(c.w, c.h);
        game.viewport->setPosition(c.x, c.y);
        // Cleared for each case so that exactly one notice per update can be checked.
        world->notices = 0;
        logic->camera.updateVisibleRegion(*logic, true);
        EXPECT_EQ(world->notices, 1);
        EXPECT_EQ(world->region(), (std::vector<int32_t>{c.left, c.top, 128, 128})) << c.scale << " " << c.x;
    }
}

TEST_F(VisibleRegion, TheWorldHearsOfTheMoveBeforeItHappens) {
    game.viewport->setPosition(3200.0f, 1600.0f);
    logic->camera.updateVisibleRegion(*logic, false);
    game.viewport->setPosition(6400.0f, 1600.0f);
    logic->camera.updateVisibleRegion(*logic, false);
    // The copy made at the second notice still holds the first region. The new one starts at 146,
    // because the centre moved to 6720, which is tile 210, and 210 - 64 = 146.
    EXPECT_EQ(world->regionAtNotice, (std::vector<int32_t>{46, -7, 128, 128}));
    EXPECT_EQ(world->region(), (std::vector<int32_t>{146, -7, 128, 128}));
}

// --- Selecting another member.

using MemberSelection = Camera;

TEST_F(MemberSelection, MovesTheRegionUnpinsEverythingAndClosesThePopupAndTheMemberView) {
    // Widgets are attached to the root of the current state, which SetUp made the exploration
    // state.
    gui::Widget* root = game.gui->getRootWidget(game.state);
    auto* popup = new gui::Widget();
    auto* memberView = new gui::Widget();
    memberView->id = 116;
    root->addWidget(popup);
    root->addWidget(memberView);
    for (int i = 0; i < 3; ++i) world->pinnedWidgets.push_back(new PinnedWidget());
    // The popup is reachable in two ways, as a child of the root and through this pointer, and
    // both have to be dealt with.
    logic->inventoryWindow.popup = popup;
    game.viewport->setPosition(3200.0f, 1600.0f);

    // The call is made with no member at all, so the tidying up must not depend on having one.
    logic->onMemberSelected(nullptr);
    EXPECT_EQ(world->region(), (std::vector<int32_t>{46, -7, 128, 128}));
    EXPECT_TRUE(world->pinnedWidgets.empty());
    EXPECT_EQ(logic->inventoryWindow.popup, nullptr);
    // The widgets are only marked here. No GUI frame has run, so they can still be read.
    EXPECT_TRUE(popup->pendingRemoval);
    EXPECT_TRUE(memberView->pendingRemoval);
}

TEST_F(MemberSelection, ThePopupStaysWhileTheInventoryIsOpen) {
    gui::Widget* root = game.gui->getRootWidget(game.state);
    auto* inventory = new gui::Widget();
    // The open inventory is stood in for by a bare widget that carries this name's id, which is
    // enough to keep the popup.
    inventory->setIDFromName("invWnd");
    auto* popup = new gui::Widget();
    root->addWidget(inventory);
    root->addWidget(popup);
    logic->inventoryWindow.popup = popup;
    logic->onMemberSelected(nullptr);
    EXPECT_EQ(logic->inventoryWindow.popup, popup);
    EXPECT_FALSE(popup->pendingRemoval);
    EXPECT_FALSE(inventory->pendingRemoval);
}

// --- Which members are listed for drawing.

using VisibleMembers = Camera;

TEST_F(VisibleMembers, OnFootInViewAndSeenOrBothInTheCave) {
    // A tile can be absent, present but never explored, explored, or explored and hidden again.
    enum TileState { NO_TILE, UNEXPLORED, EXPLORED, EXPLORED_HIDDEN };
    // The right edge itself is still in view, 704 but not 705. On the left there is a margin of
    // one tile: 64 - 32 = 32, so 40 is listed and 30 is not. In the cave the tile is not consulted
    // when the member is there too, but a surface member on an explored tile is listed even while
    // the cave is shown.
    const struct {
        const char* name;
        float x, y; // pixels; the view is (64, 64) to (704, 544) at scale 1
        TileState tile;
        bool aboard, inCamp;
        bool memberInCave, worldInCave;
        bool listed;
    } cases[] = {
        {"seen", 200, 200, EXPLORED, false, false, false, false, true},
        {"hidden", 200, 200, EXPLORED_HIDDEN, false, false, false, false, false},
        {"unexplored", 200, 200, UNEXPLORED, false, false, false, false, false},
        {"no tile", 200, 200, NO_TILE, false, false, false, false, false},
        {"on the right edge", 704, 200, EXPLORED, false, false, false, false, true},
        {"right of the view", 705, 200, EXPLORED, false, false, false, false, false},
        {"one tile of margin left", 40, 200, EXPLORED, false, false, false, false, true},
        {"beyond the margin", 30, 200, EXPLORED, false, false, false, false, false},
        {"aboard", 200, 200, EXPLORED, true, false, false, false, false},
        {"in camp", 200, 200, EXPLORED, false, true, false, false, false},
        {"both in the cave", 200, 200, NO_TILE, false, false, true, true, true},
        {"cave member, surface shown", 200, 200, UNEXPLORED, false, false, true, false, false},
        {"cave shown, member above", 200, 200, EXPLORED, false, false, false, true, true},
    };
    game.viewport->setPosition(64.0f, 64.0f);
    for (const auto& c : cases) {
        // The map holds plain pointers, so the tiles are deleted before their entries are dropped.
        for (auto& entry : world->tiles) delete entry.second;
        world->tiles.clear();
        clearDrawLists();
        Player* member = addMember(c.x, c.y);
        // Pixels to tile: x = 200 gives tile 6 and x = 704 gives tile 22.
        const int tx = int(c.x) / 32, ty = int(c.y) / 32;
        if (c.tile != NO_TILE) {
            SMapTile* tile = world->add(tx, ty);
            // An unexplored tile exists but lacks the flag. A hidden one carries both flags, so
            // hiding has to win over exploring.
            if (c.tile != UNEXPLORED) tile->flags |= TILE_EXPLORED;
            if (c.tile == EXPLORED_HIDDEN) tile->flags |= TILE_HIDDEN;
        }
        // An id of -1 means no vessel or camp; the numbers 3 and 4 are enough to put the member
        // inside one.
        member->params->vesselID = c.aboard ? 3 : -1;
        member->params->campID = c.inCamp ? 4 : -1;
        member->layer = c.memberInCave ? LAYER_CAVE : LAYER_SURFACE;
        world->level = c.worldInCave ? LEVEL_CAVE : LEVEL_SURFACE;
        // Planted as already on screen, so the check below can tell a mark that was cleared from
        // one that was left alone.
        member->onScreen = 1;
        logic->camera.queueVisibleMembers(*logic);
        EXPECT_EQ(listed(*world, member, member->drawList), c.listed) << c.name;
        // Members on foot are offered afresh every frame; those inside keep their mark.
        EXPECT_EQ(member->onScreen, (c.listed || c.aboard || c.inCamp) ? 1 : 0) << c.name;
        // The party's list is emptied before the member is deleted, so it never holds a pointer to
        // a dead one.
        game.party->members.clear();
        delete member;
    }
}

// --- The overlays and sounds of members at work.

using WorkOverlays = Camera;

TEST_F(WorkOverlays, OneWorkSoundEvery1Point95SecondsHoweverManyWork) {
    // The timer is shared by the whole party, so three workers must be heard exactly as often as
    // one.
    for (int workers : {1, 3}) {
        // Counts and timer are cleared so that the second round does not inherit sounds or waiting
        // time from the first.
        for (auto& entry : voices[SOUND_BANK_EFFECTS]) entry->plays = 0;
        logic->camera.actionSoundTimer = 0.0f;
        for (Player* member : game.party->members) delete member;
        game.party->members.clear();
        for (int i = 0; i < workers; ++i) {
            Player* member = addMember(100.0f + 40 * i, 100.0f);
            member->action.actionState = ACTION_CUTTING_FOREST;
            member->onScreen = 1;
        }
        game.frameTime = 0.1f;
        // 10 seconds: a sound once the timer exceeds 1.95, i.e. at every 20th frame.
        for (int frame = 0; frame < 100; ++frame) logic->drawMapLayer(100);
        EXPECT_EQ(plays(SOUND_BANK_EFFECTS), 5) << workers << " workers";
    }
}

TEST_F(WorkOverlays, EachWorkHasItsSoundsAndShake) {
    // Sounds are a run of consecutive numbers: first 8 with 4 choices means 8, 9, 10 and 11.
    // Shaking the view is separate from sounding, since removing a stump is heard but does not
    // shake.
    const struct {
        int32_t state;
        int firstSound, choices; // -1: silent
        float shake;
    } cases[] = {
        {ACTION_CUTTING_FOREST, 8, 4, 0.15f},  {ACTION_CLIMBING, -1, 0, 0.0f},       {ACTION_LOWERING_ROPE, -1, 0, 0.0f},
        {ACTION_FISHING, -1, 0, 0.0f},         {ACTION_REMOVING_STUMP, 36, 2, 0.0f}, {ACTION_EXPANDING_CAVE_OPENING, 36, 2, 0.0f},
        {ACTION_BREAKING_ICE, 30, 3, 0.15f},   {ACTION_EXCAVATING_WALL, 30, 3, 0.15f}, {ACTION_CLEARING_CAVE_WAY, 30, 3, 0.15f},
        {ACTION_RESTING, -1, 0, 0.0f},         {ACTION_SEARCHING_TEMPLE, -1, 0, 0.0f},
    };
    Player* member = addMember(100.0f, 100.0f);
    member->onScreen = 1;
    for (const auto& c : cases) {
        member->action.actionState = c.state;
        std::set<int> heard;
        // The sound is picked at random, so the rounds are repeated until each choice has very
        // likely turned up. With four equally likely sounds, the chance that one stays unheard in
        // 40 rounds is about 4 in 100,000.
        for (int round = 0; round < 40; ++round) {
            for (auto& entry : voices[SOUND_BANK_EFFECTS]) entry->plays = 0;
            game.viewport->shakeIntensity = 0.0f;
            // Two seconds is already past the 1.95 second interval, so with a frame time of zero a
            // sounding action is heard in this very call.
            logic->camera.actionSoundTimer = 2.0f;
            game.frameTime = 0.0f;
            logic->drawMapLayer(100);
            for (int n = 0; n < 40; ++n)
                if (voices[SOUND_BANK_EFFECTS][size_t(n)]->plays) heard.insert(n);
            EXPECT_FLOAT_EQ(game.viewport->shakeIntensity, c.shake) << c.state;
            // A sound puts the timer back to zero. Silent work leaves it alone, so it does not use
            // up the wait of other members.
            EXPECT_EQ(logic->camera.actionSoundTimer, c.firstSound < 0 ? 2.0f : 0.0f) << c.state;
        }
        std::set<int> expected;
        for (int n = 0; n < c.choices; ++n) expected.insert(c.firstSound + n);
        EXPECT_EQ(heard, expected) << c.state;
    }
}

TEST_F(WorkOverlays, NoSoundFromAMemberOffScreenOrStillWalkingToItsTree) {
    Player* member = addMember(100.0f, 100.0f);
    member->action.actionState = ACTION_CUTTING_FOREST;
    game.frameTime = 0.0f;

    // The timer is already due, so being off screen is the only thing that keeps the member
    // silent.
    member->onScreen = 0;
    logic->camera.actionSoundTimer = 2.0f;
    logic->drawMapLayer(100);
    EXPECT_EQ(plays(SOUND_BANK_EFFECTS), 0);
    EXPECT_EQ(logic->camera.actionSoundTimer, 2.0f) << "the timer waits for a member on screen";

    member->onScreen = 1;
    // One waypoint still ahead counts as walking, even though no step is in progress.
    member->path = {{4, 3}};
    member->pathIndex = 0;
    logic->drawMapLayer(100);
    EXPECT_EQ(plays(SOUND_BANK_EFFECTS), 0);

    member->path.clear();
    // The opposite case: the path is used up, but the last step is still being made.
    member->stepping = 1;
    logic->drawMapLayer(100);
    EXPECT_EQ(plays(SOUND_BANK_EFFECTS), 0);

    member->stepping = 0;
    // The sound comes at once, without a new wait, because the timer stayed due through all the
    // silent calls.
    logic->drawMapLayer(100);
    EXPECT_EQ(plays(SOUND_BANK_EFFECTS), 1);
}

TEST_F(WorkOverlays, OnlyTheLastPassCountsTheSoundTimer) {
    Player* member = addMember(100.0f, 100.0f);
    member->action.actionState = ACTION_BREAKING_ICE;
    member->onScreen = 1;
    game.frameTime = 1.0f;
    // Includes the neighbours 99 and 101, so only pass 100 itself can advance the timer.
    for (int pass : {1, 2, 3, 4, 99, 101}) logic->drawMapLayer(pass);
    EXPECT_EQ(logic->camera.actionSoundTimer, 0.0f);
    logic->drawMapLayer(100);
    // One second is below the interval, so the timer shows the added time instead of having been
    // reset by a sound.
    EXPECT_EQ(logic->camera.actionSoundTimer, 1.0f);
}

// --- The ambient eagle.

using Eagle = Camera;

TEST_F(Eagle, NeverFliesInWinterAndStartsAtOnceWhenSpringComes) {
    Player* member = addMember(1000.0f, 1000.0f);
    game.party->treasure = 500;
    member->stateWords[stateword::kMemberWage] = 20;
    logic->reset();
    // The resting time is random, so it is remembered here and compared later instead of being
    // written as a number.
    const float resting = logic->bird.timer;
    game.season = 3;
    game.frameTime = 0.5f;
    // 600 frames of half a second are 300 seconds, far more than the longest rest of about 130.
    // Only a halted countdown explains that no flight begins.
    for (int frame = 0; frame < 600; ++frame) {
        clearDrawLists();
        // The mark is cleared each frame, so that a bird wrongly left flying would be free to
        // enter the list again.
        logic->bird.object->onScreen = 0;
        logic->camera.updateBird(*logic);
        ASSERT_FALSE(listed(*world, logic->bird.object, 2)) << "frame " << frame;
    }
    EXPECT_EQ(logic->bird.timer, resting);
    EXPECT_EQ(logic->bird.flying, 0);

    // The change of season: the flight starts at once, and the wages are paid.
    game.season = 0;
    // The flight begins through the end of the season transition, not through the timer, which
    // still held its full rest. The same event takes the member's wage of 20 out of the 500.
    logic->onEventGUI(gui::Event{gui::EVENT_TRANSITION_FINISHED, nullptr, TRANSITION_ID_SEASON_CHANGE});
    EXPECT_EQ(game.party->treasure, 480);
    EXPECT_EQ(logic->bird.flying, 1);
    EXPECT_EQ(logic->bird.timer, 0.0f);
    const float dx = logic->bird.object->x - member->x, dy = logic->bird.object->y - member->y;
    // The eagle starts 900 pixels from the member in some random direction, so the distance is
    // checked and not the coordinates.
    EXPECT_NEAR(std::hypot(dx, dy), 900.0f, 0.5f);
    game.frameTime = 0.1f;
    logic->camera.updateBird(*logic);
    EXPECT_TRUE(listed(*world, logic->bird.object, 2));
}

TEST_F(Eagle, TheSeasonTouchesNoEagleAndNoWagesOffTheLocalMap) {
    addMember(0.0f, 0.0f)->stateWords[stateword::kMemberWage] = 20;
    game.party->treasure = 500;
    // In these two states the call has to leave both the eagle and the money untouched.
    for (int state : {int(STATE_TOWN), int(STATE_OVERWORLD)}) {
        game.state = state;
        logic->bird.flying = 0;
        logic->camera.applySeasonToObjects(*logic);
        EXPECT_EQ(logic->bird.flying, 0);
        EXPECT_EQ(game.party->treasure, 500);
    }
    // The tutorial counts as the local map here, so the same call now does both.
    game.state = STATE_TUTORIAL;
    logic->camera.applySeasonToObjects(*logic);
    EXPECT_EQ(logic->bird.flying, 1);
    EXPECT_EQ(game.party->treasure, 480);
}

TEST_F(Eagle, FliesOverTheMemberCriesOnceTurnsAndRestsAfterSixteenSeconds) {
    Player* member = addMember(5000.0f, 5000.0f);
    // Heading and turning side are random, so several seeds are tried. The flight is restarted
    // directly, without waiting out the rest.
    for (int seed = 1; seed <= 12; ++seed) {
        std::srand(unsigned(seed));
        logic->camera.startBirdFlight(*logic);
        const float heading = logic->bird.rotation;
        const int16_t turning = logic->bird.turning;
        for (auto* voice : voices[SOUND_BANK_AMBIENCE]) voice->plays = 0;
        // An eighth of a second is exact in binary, so the sums reach 8, 9 and 16 seconds exactly,
        // at frames 64, 72 and 128, with no rounding to shift an event by one frame.
        game.frameTime = 0.125f;
        int frames = 0;
        // 9 seconds straight toward the member at 100 pixels a second: over its head.
        for (; frames < 72; ++frames) logic->camera.updateBird(*logic);
        EXPECT_NEAR(logic->bird.object->x, member->x, 0.5f) << seed;
        EXPECT_NEAR(logic->bird.object->y, member->y, 0.5f) << seed;
        EXPECT_EQ(voices[SOUND_BANK_AMBIENCE][12]->plays, 1) << "the cry at 8 seconds";
        // Turning runs at 10 degrees a second, which is 1.25 per frame, and the first turned frame
        // is the 72nd, the one that reaches 9 seconds. `turning` chooses the side: 1 lowers the
        // angle.
        EXPECT_FLOAT_EQ(logic->bird.rotation, heading + (turning == 1 ? -1.25f : 1.25f)) << "turning from 9 seconds";
        for (; frames < 127; ++frames) logic->camera.updateBird(*logic);
        EXPECT_EQ(logic->bird.flying, 1) << seed;
        // Frames 72 to 127 are 56 turned frames, and 56 x 1.25 = 70 degrees.
        EXPECT_NEAR(logic->bird.rotation, heading + (turning == 1 ? -70.0f : 70.0f), 0.01f);
        logic->camera.updateBird(*logic); // 16 seconds: the last frame of the flight
        EXPECT_EQ(logic->bird.flying, 0);
        // The rest drawn for the next flight lies between 80 and 129.9 seconds; the small
        // allowance above is for float rounding.
        EXPECT_GE(logic->bird.timer, 80.0f);
        EXPECT_LE(logic->bird.timer, 129.9f + 1e-3f);
        EXPECT_EQ(voices[SOUND_BANK_AMBIENCE][12]->plays, 1) << "one cry per flight";
        // The total over the whole bank, so no other ambient sound may have been played either.
        EXPECT_EQ(plays(SOUND_BANK_AMBIENCE), 1);
    }
}

TEST_F(Eagle, TheRestingTimeRunsDownToTheNextFlight) {
    addMember(0.0f, 0.0f);
    logic->bird.flying = 0;
    // One second less 0.4 per frame leaves 0.6, then 0.2, and runs out in the third frame, which
    // starts the flight in that same call.
    logic->bird.timer = 1.0f;
    game.frameTime = 0.4f;
    logic->camera.updateBird(*logic);
    logic->camera.updateBird(*logic);
    EXPECT_EQ(logic->bird.flying, 0);
    logic->camera.updateBird(*logic);
    EXPECT_EQ(logic->bird.flying, 1);
    // The overshoot of 0.2 is not carried over: the same field starts the flight at exactly zero.
    EXPECT_EQ(logic->bird.timer, 0.0f);
}

} // namespace
