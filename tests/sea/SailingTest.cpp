// Sailing a frame under the wind: speeds by the angle to the wind, the eight courses, sliding
// along a coast, the turn clock and its pauses, supplies at sea, the season's end at sea, the
// map's edges and wrap, the land button's choice, landing, sailing out and calling at a town.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "SeaGame.h"
#include "core/Helpers.h"
#include "core/persistence/VarStore.h"
#include "core/text/Localization.h"
#include "gui/controls/Button.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "story/Journal.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

namespace {

using namespace game;
using seatest::SeaGame;

// The sailing tests sail over open water: the update reads the world's one sector.
class Sailing : public SeaGame {
protected:
    Sailing() { openWater(); }
};

// Item types: food (category 0x40), water (0x80) and a resource.
constexpr int kMushrooms = 42;

struct SpeedCase {
    float angle;   // heading less the wind
    int sailLevel;
    float start;
    bool sail;
    bool brake;
    float expected; // after one second
};

TEST_F(Sailing, SpeedFollowsTheAngleToTheWindAndTheLeadVesselsSails) {
    const SpeedCase cases[] = {
        {180.0f, 0, 10.0f, true, false, 5.0f},    // into the wind: no factor
        {30.0f, 0, 10.0f, true, false, 5.0f},     // tailwind factor 0 at 30
        {330.0f, 0, 10.0f, true, false, 5.0f},    // and at 330
        {122.0f, 0, 10.0f, true, false, 5.0f},    // reach factor 0 at 122
        {162.0f, 0, 10.0f, true, false, 5.0f},    // and at 162
        {142.0f, 0, 10.0f, true, false, 23.0f},   // full reach: accelerates by 13
        {218.0f, 0, 30.0f, true, false, 36.5f},   // full reach, level 0 top speed
        {218.0f, 2, 40.0f, true, false, 49.6f},   // level 2 on the reach
        {0.0f, 0, 10.0f, true, false, 21.0f},     // dead downwind, level 0
        {0.0f, 1, 20.0f, true, false, 26.0f},     // level 1
        {0.0f, 2, 30.0f, true, false, 32.0f},     // level 2
        {15.0f, 0, 10.0f, true, false, 10.5f},    // half the tailwind
        {0.0f, 0, 40.0f, true, false, 39.1f},     // faster than the target: slows by 0.9
        {0.0f, 0, 21.5f, true, false, 21.0f},     // ... not below it
        {0.0f, 0, 10.0f, false, true, 0.0f},      // sails down, brake held
        {0.0f, 0, 10.0f, false, false, 9.08f},    // sails down, drifting
        {0.0f, 7, 10.0f, true, false, 21.0f},     // a level outside 0-2 reads 0
    };
    for (const SpeedCase& c : cases) {
        SShipRepresentation ship;
        ship.heading = c.angle + 40.0f;
        ship.speed = c.start;
        ship.sail = c.sail;
        ship.brake = c.brake;
        sea.windDirection = 40.0f;
        dropVessels();
        addVessel(0, c.sailLevel);
        sea.ships.clear();
        addShip(0.0f, 0.0f, 0.0f);
        sea.updateShipSpeed(ship, 1.0f, sea.leadVesselSailLevel());
        EXPECT_NEAR(ship.speed, c.expected, 1e-3f) << "angle " << c.angle << " level " << c.sailLevel;
    }
}

// The sailing tips tell the rule the speed follows: which headings make way under sail.
TEST_F(Sailing, TheSailingTipsNameTheHeadingsThatMakeWay) {
    Localization english(nullptr);
    ASSERT_TRUE(english.loadFile(DERORARIV_SOURCE_DIR "/data/localization/en/strings.dat", nullptr));
    for (const char* key : {"sailing_tip_1", "sailing_tip_1_b"}) {
        const std::string tip = english.getTranslation(key);
        for (const char* words : {"within 30 degrees", "within 20 degrees", "38 degrees", "fastest"})
            EXPECT_NE(tip.find(words), std::string::npos) << key << " lacks \"" << words << "\": " << tip;
    }
    // Under sail from a standstill, a heading `a` degrees off the way the wind blows.
    auto makesWay = [&](float a) {
        SShipRepresentation ship;
        ship.sail = 1;
        ship.heading = a;
        sea.windDirection = 0.0f;
        sea.updateShipSpeed(ship, 1.0f, 0);
        return ship.speed > 0.0f;
    };
    for (const float a : {0.0f, 29.5f, 330.5f}) EXPECT_TRUE(makesWay(a)) << "the wind behind, " << a;
    for (const float a : {30.5f, 329.5f, 90.0f, 180.0f, 270.0f}) EXPECT_FALSE(makesWay(a)) << a;
    for (const float fastest : {180.0f - 38.0f, 180.0f + 38.0f}) {
        for (const float off : {0.0f, -19.5f, 19.5f}) EXPECT_TRUE(makesWay(fastest + off)) << fastest + off;
        for (const float off : {-20.5f, 20.5f}) EXPECT_FALSE(makesWay(fastest + off)) << fastest + off;
    }
}

TEST_F(Sailing, ShipsSailTheNearestOfEightCourses) {
    const struct {
        float heading;
        int dx, dy; // signs of the move
    } cases[] = {{20.0f, 0, -1}, {23.0f, 1, -1}, {-10.0f, 0, -1}, {90.0f, 1, 0}, {200.0f, 0, 1}, {247.6f, -1, 0}};
    for (const auto& c : cases) {
        sea.ships.clear();
        addShip(200.0f, 200.0f, c.heading, 20.0f, -1);
        sea.onUpdate(0.05f);
        const SShipRepresentation& ship = sea.ships.front();
        const float dx = ship.x - 200.0f, dy = ship.y - 200.0f;
        EXPECT_EQ(dx > 0.01f ? 1 : dx < -0.01f ? -1 : 0, c.dx) << c.heading;
        EXPECT_EQ(dy > 0.01f ? 1 : dy < -0.01f ? -1 : 0, c.dy) << c.heading;
        if (c.dx != 0 && c.dy != 0) EXPECT_NEAR(std::fabs(dx), std::fabs(dy), 1e-3f);
        EXPECT_EQ(ship.heading, c.heading) << "the heading itself is not snapped";
    }
}

TEST_F(Sailing, ABlockedAxisKeepsItsCoordinateAndCostsSpeed) {
    openGrid();
    sea.blockedGrid[11][10] = SEA_LAND; // east of the ship's tile
    SShipRepresentation& ship = addShip(43.9f, 40.1f, 45.0f, 20.0f, -1);
    sea.onUpdate(0.1f);
    EXPECT_FLOAT_EQ(ship.x, 43.9f) << "land to the east";
    EXPECT_LT(ship.y, 40.0f) << "water to the north: it slides along the coast";
    EXPECT_NEAR(ship.speed, 20.0f - 0.092f - 3.6f, 1e-3f);
    // Outside the window the grid was built for nothing blocks.
    EXPECT_FALSE(sea.isBlocked(200, 10));
    EXPECT_FALSE(sea.isBlocked(-1, 10));
}

// Moving diagonally into a new tile on both axes at once, the tile reached is tested too: a
// corner of land whose two neighbours beside the ship are water does not let it through.
TEST_F(Sailing, ADiagonalCourseDoesNotSlipThroughACornerOfLand) {
    openGrid();
    sea.blockedGrid[11][9] = SEA_LAND; // north-east of tile (10, 10); north and east are water
    SShipRepresentation& ship = addShip(43.9f, 40.1f, 45.0f, 20.0f, -1);
    sea.onUpdate(0.1f);
    EXPECT_EQ(int(ship.x / 4.0f), 11) << "east is water";
    EXPECT_FLOAT_EQ(ship.y, 40.1f) << "north-east is land: y keeps its coordinate";
    EXPECT_FALSE(sea.isBlocked(int(ship.x / 4.0f), int(ship.y / 4.0f)));
    EXPECT_NEAR(ship.speed, 20.0f - 0.092f - 3.6f, 1e-3f);
}

// A tile whose land has not been read yet blocks like land; a ship lying on land (a save from
// before, a shore the local map let it reach) may sail off it.
TEST_F(Sailing, UnknownTilesBlockAndAShipOnLandMaySailOff) {
    openGrid();
    // Heading north-east from tile (10, 10): every neighbour is land.
    for (int x = 9; x <= 11; ++x)
        for (int y = 9; y <= 11; ++y) sea.blockedGrid[x][y] = SEA_LAND;
    const struct {
        const char* what;
        uint8_t own, around;
        bool leaves;
        float speed; // after the frame: drift 0.092, and 3.6 for each axis land holds
    } cases[] = {
        {"water among land", SEA_WATER, SEA_LAND, false, 20.0f - 0.092f - 7.2f},
        {"water among unknown tiles", SEA_WATER, SEA_UNKNOWN, false, 20.0f - 0.092f},
        {"unknown among unknown tiles", SEA_UNKNOWN, SEA_UNKNOWN, false, 20.0f - 0.092f},
        {"land among land", SEA_LAND, SEA_LAND, true, 20.0f - 0.092f},
        {"a forest among unknown tiles", SEA_FEATURE, SEA_UNKNOWN, true, 20.0f - 0.092f},
    };
    for (const auto& c : cases) {
        for (int x = 9; x <= 11; ++x)
            for (int y = 9; y <= 11; ++y) sea.blockedGrid[x][y] = c.around;
        sea.blockedGrid[10][10] = c.own;
        EXPECT_EQ(sea.isBlocked(11, 10), c.around != SEA_WATER) << c.what;
        sea.ships.clear();
        SShipRepresentation& ship = addShip(43.9f, 40.1f, 45.0f, 20.0f, -1);
        sea.onUpdate(0.1f);
        const bool left = int(ship.x / 4.0f) != 10 || int(ship.y / 4.0f) != 10;
        EXPECT_EQ(left, c.leaves) << c.what;
        EXPECT_NEAR(ship.speed, c.speed, 1e-3f) << c.what;
    }
}

// Back at sea (a new quick game enters the same way), nothing the grid held of the place or the
// world left behind lets a ship through: she waits at her tile's edge, keeping her way, until
// the land is read again.
TEST_F(Sailing, EnteringTheSeaForgetsTheGridUntilTheLandIsRead) {
    openGrid(); // all water, as another world's sea left it
    Ship* vessel = addVessel(1);
    vessel->setPosition(10 * 32 + 31, 10 * 32 + 16); // the east edge of tile (10, 10)
    vessel->facing = FACING_RIGHT;
    sea.enter(OVERWORLD_ENTER_FROM_MAP, -1);
    ASSERT_EQ(sea.ships.size(), 1u);
    SShipRepresentation& ship = sea.ships.front();
    ship.speed = 20.0f;
    EXPECT_TRUE(sea.isBlocked(11, 10));
    sea.onUpdate(0.1f);
    EXPECT_EQ(int(ship.x / 4.0f), 10) << "east is not known yet";
    EXPECT_NEAR(ship.speed, 20.0f - 0.092f, 1e-3f) << "only the drift: waiting costs no way";
    // Once the grid knows east to be water she sails on.
    std::memset(sea.blockedGrid, SEA_WATER, sizeof sea.blockedGrid);
    sea.onUpdate(0.1f);
    EXPECT_EQ(int(ship.x / 4.0f), 11);
}

TEST_F(Sailing, ATurnPassesAfterNineSecondsOfSailingOnly) {
    addShip(200.0f, 200.0f, 0.0f, 30.0f, -1);
    sea.turnClock = 8.49f;
    sea.onUpdate(0.5f);
    EXPECT_EQ(g.turn, 0) << "8.99 s";
    sea.turnClock = 8.5f;
    sea.onUpdate(0.5f);
    EXPECT_EQ(g.turn, 1);
    EXPECT_EQ(sea.turnClock, 0.0f);

    // The binoculars and the journal stop the clock and the fleet.
    const float x = sea.ships.front().x, y = sea.ships.front().y;
    sea.binocularsMode = true;
    sea.onUpdate(5.0f);
    sea.binocularsMode = false;
    struct OpenJournal : Journal {
        using Journal::Journal;
        bool isActive() override { return true; }
    };
    headless.replace(g.journal, new OpenJournal(&g));
    sea.onUpdate(5.0f);
    EXPECT_EQ(sea.turnClock, 0.0f);
    EXPECT_EQ(sea.ships.front().x, x);
    EXPECT_EQ(sea.ships.front().y, y);

    // A fleet lying still passes no turn.
    headless.replace(g.journal, new Journal(&g));
    sea.ships.front().speed = 0.0f;
    sea.onUpdate(20.0f);
    EXPECT_EQ(g.turn, 1);
}

TEST_F(Sailing, ATurnAtSeaFeedsTheCrewFromTheCargo) {
    Ship* vessel = addVessel(3);
    InventoryItem* meat = stock(vessel, ITEM_TYPE_MEAT, 10.0);
    InventoryItem* berries = stock(vessel, ITEM_TYPE_BERRIES, 10.0);
    InventoryItem* mushrooms = stock(vessel, kMushrooms, 0.5); // a small stack that runs out
    InventoryItem* wood = stock(vessel, ITEM_TYPE_WOOD, 3.0);              // not food
    InventoryItem* spices = vessel->inventory.addItem(createInventoryItem(41, 1, 0, 5.0, 100.0));
    InventoryItem* water = stock(vessel, 24, 10.0);
    addShip(200.0f, 200.0f, 0.0f, 0.0f, 0);
    addShip(200.0f, 200.0f, 0.0f, 0.0f, -1); // no vessel: nothing eaten for it
    ASSERT_EQ(g.party->countAboard(vessel), 3);

    sea.consumeSupplies();
    const double share = 3 * 0.78 / 3.0;
    EXPECT_EQ(g.turn, 1);
    EXPECT_NEAR(meat->param3, 10.0 - share, 1e-4);
    EXPECT_NEAR(berries->param3, 10.0 - share, 1e-4);
    EXPECT_NEAR(spices->param3, 5.0, 1e-6) << "spices are not eaten";
    EXPECT_NEAR(water->param3, 10.0 - 3 * 0.84, 1e-4);
    EXPECT_NEAR(wood->param3, 3.0, 1e-6);
    EXPECT_EQ(vessel->inventory.indexOf(mushrooms), -1) << "an emptied stack leaves the cargo";
}

TEST_F(Sailing, TheNinetiethTurnStartsTheSeasonTransitionOnce) {
    addShip(200.0f, 200.0f, 0.0f, 20.0f, -1);
    g.turn = 89;
    sea.consumeSupplies();
    EXPECT_TRUE(sea.seasonTransitionRunning);
    EXPECT_EQ(gui->transitions, std::vector<int>{TRANSITION_ID_SEASON_CHANGE});
    sea.consumeSupplies();
    EXPECT_EQ(gui->transitions.size(), 1u);
    // Frozen until the screen is covered.
    const float y = sea.ships.front().y;
    sea.onUpdate(1.0f);
    EXPECT_EQ(sea.ships.front().y, y);

    gui::Event covered{gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_SEASON_CHANGE};
    EXPECT_TRUE(sea.onEventGUI(covered));
    EXPECT_FALSE(sea.seasonTransitionRunning);
}

TEST_F(Sailing, WinterStopsEveryShipAndLowersItsSails) {
    SShipRepresentation& a = addShip(200.0f, 200.0f, 0.0f, 20.0f, -1);
    a.sail = 1;
    addShip(210.0f, 200.0f, 0.0f, 30.0f, -1).sail = 1;
    sea.seasonTransitionRunning = true;
    g.season = 2;
    g.turn = 90;
    sea.passSeasonAtSea();
    EXPECT_EQ(g.season, 3);
    EXPECT_EQ(g.turn, 0);
    for (const SShipRepresentation& ship : sea.ships) {
        EXPECT_EQ(ship.speed, 0.0f);
        EXPECT_EQ(ship.sail, 0);
    }
}

// The covered season transition at sea takes the calendar one season on, once, whoever else
// hears of it (the exploration controller also receives it at sea).
TEST_F(Sailing, TheCoveredSeasonTransitionPassesOneSeason) {
    struct Case {
        uint8_t season;
        int32_t year;
        uint8_t seasonAfter;
        int32_t yearAfter;
    };
    for (const Case c : {Case{0, 1500, 1, 1500}, Case{3, 1500, 0, 1501}}) {
        SCOPED_TRACE(int(c.season));
        g.season = c.season;
        g.year = c.year;
        g.turn = 90;
        gui::Event covered{gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_SEASON_CHANGE};
        sea.onEventGUI(covered);
        if (g.logic) g.logic->onEventGUI(covered);
        EXPECT_EQ(g.season, c.seasonAfter);
        EXPECT_EQ(g.year, c.yearAfter);
        EXPECT_EQ(g.turn, 0);
    }
}

TEST_F(Sailing, TheMapEdgesTurnShipsBackWithAMessage) {
    gui::Widget* global = gui->getRootWidget(GUI_ROOT_GLOBAL);
    ASSERT_NE(global, nullptr);
    const size_t windows = global->children.size();
    // Into the last row: turned to 180 - heading once.
    SShipRepresentation& ship = addShip(200.0f, 4 * 98 + 3.9f, 180.0f, 20.0f, -1);
    sea.onUpdate(0.1f);
    EXPECT_EQ(ship.heading, 0.0f);
    EXPECT_TRUE(sea.edgeTurned);
    EXPECT_EQ(global->children.size(), windows + 1);

    // Into the last column: turned by 90, onto a course along it, which is not turned again.
    sea.ships.clear();
    sea.edgeTurned = false;
    SShipRepresentation& east = addShip(4 * 98 + 3.9f, 200.0f, 90.0f, 20.0f, -1);
    sea.onUpdate(0.1f);
    EXPECT_EQ(east.heading, 180.0f);
    sea.onUpdate(0.05f);
    EXPECT_FALSE(sea.edgeTurned);
    EXPECT_EQ(east.heading, 180.0f);
    sea.onUpdate(0.05f);
    EXPECT_EQ(east.heading, 180.0f);
}

// An edge turns a ship only while her course leads into it: a course along the edge or away
// from it is left alone, or a ship turned on the first row would be flipped back into it.
TEST_F(Sailing, AnEdgeTurnsOnlyACourseThatLeadsIntoIt) {
    const struct {
        const char* where;
        int tx, ty;
        float heading;
        bool turned;
        float after; // normalised
    } cases[] = {
        {"first row, north", 50, 0, 0.0f, true, 180.0f},
        {"first row, north-west", 50, 0, 315.0f, true, 225.0f},
        {"first row, east along it", 50, 0, 87.0f, false, 87.0f},
        {"first row, south away", 50, 0, 180.0f, false, 180.0f},
        {"last row, south", 50, 99, 180.0f, true, 0.0f},
        {"last row, north away", 50, 99, 0.0f, false, 0.0f},
        {"last column, east", 99, 50, 90.0f, true, 180.0f},
        {"last column, south along it", 99, 50, 180.0f, false, 180.0f},
        {"first column, west", 0, 50, 270.0f, true, 180.0f},
        {"first column, east away", 0, 50, 90.0f, false, 90.0f},
        {"open sea", 50, 50, 0.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        float heading = c.heading;
        EXPECT_EQ(Overworld::turnAtEdge(heading, c.tx, c.ty, kWorldTiles, kWorldTiles), c.turned) << c.where;
        EXPECT_FLOAT_EQ(normalizeAngle(heading), c.after) << c.where;
    }
}

// Sailing north into the first row with the sail set: the ship is brought about once, one
// message box opens, and she leaves the edge behind; Return closes the box.
TEST_F(Sailing, AShipTurnedAtTheEdgeSailsOffItWithOneMessageBox) {
    gui::Widget* global = gui->getRootWidget(GUI_ROOT_GLOBAL);
    ASSERT_NE(global, nullptr);
    const size_t windows = global->children.size();
    addVessel(1);
    SShipRepresentation& ship = addShip(200.0f, 4 * 1 + 0.5f, 0.0f, 20.0f);
    hold({sf::Keyboard::Up});
    int turns = 0;
    float last = ship.heading;
    for (int frame = 0; frame < 120; ++frame) {
        sea.onUpdate(0.05f);
        if (ship.heading != last) ++turns;
        last = ship.heading;
    }
    EXPECT_EQ(turns, 1);
    EXPECT_FLOAT_EQ(normalizeAngle(ship.heading), 180.0f);
    EXPECT_GE(int(ship.y / 4.0f), 2) << "she sailed off the edge";
    size_t boxes = 0;
    for (const gui::Widget* child : global->children)
        if (child->tag == Overworld::kEdgeBoxTag && !child->pendingRemoval) ++boxes;
    EXPECT_EQ(boxes, 1u);
    EXPECT_EQ(global->children.size(), windows + 1);

    sf::Event key{};
    key.type = sf::Event::KeyPressed;
    key.key.code = sf::Keyboard::Return;
    EXPECT_FALSE(sea.onEventSystem(key));
    EXPECT_FALSE(sea.closeEdgeBox()) << "Return closed it";
}

// A second edge reached while the first box is open adds no box; Escape, routed as the game
// routes it at sea, closes what lies on top, one window a press: the box, then a window of the
// sea's own; the next turn shows a box again.
TEST_F(Sailing, TheEdgeShowsOneMessageBoxAtATimeAndEscapeClosesTheTopmostWindow) {
    gui::Widget* global = gui->getRootWidget(GUI_ROOT_GLOBAL);
    const auto open = [&] {
        size_t n = 0;
        for (const gui::Widget* child : global->children)
            if (child->tag == Overworld::kEdgeBoxTag && !child->pendingRemoval) ++n;
        return n;
    };
    g.systemReceivers = {gui, &sea};
    auto* window = new gui::Window(&g, 100, 100, 200, 100);
    window->build(1);
    gui->getRootWidget(STATE_OVERWORLD)->addWidget(window);
    gui->addBinding(BINDING_CLOSE, window, 30);
    sea.showEdgeBox();
    sea.showEdgeBox();
    EXPECT_EQ(open(), 1u);
    sf::Event key{};
    key.type = sf::Event::KeyPressed;
    key.key.code = sf::Keyboard::Escape;
    testsupport::captureStdout([&] { g.dispatchSystemEvent(key); });
    EXPECT_EQ(open(), 0u);
    EXPECT_FALSE(window->pendingRemoval) << "one window a press";
    testsupport::captureStdout([&] { g.dispatchSystemEvent(key); });
    EXPECT_TRUE(window->pendingRemoval);
    sea.showEdgeBox();
    EXPECT_EQ(open(), 1u);
}

TEST_F(Sailing, AShipPastTheMapWrapsAndTakesTheCloudsAlong) {
    SShipRepresentation& ship = addShip(4.0f * kWorldTiles - 0.1f, 200.0f, 90.0f, 20.0f, -1);
    OverworldCloud cloud;
    cloud.x = 380.0f;
    cloud.y = 200.0f;
    sea.clouds.push_back(cloud);
    sea.onUpdate(0.05f);
    EXPECT_LT(ship.x, 4.0f);
    EXPECT_NEAR(sea.clouds.front().x, 380.0f - 4.0f * kWorldTiles, 1.0f);
}

TEST_F(Sailing, TheLandButtonCallsAtATownInReachOrLands) {
    addVessel(1);
    addShip(4 * 50 + 2.0f, 4 * 50 + 2.0f, 0.0f);
    g.world->numberOfTowns = 1;
    const struct {
        int townX, townY;
        uint8_t scripted;
        int transition;
    } cases[] = {{66, 50, 0, TRANSITION_ID_BACK_TO_TOWN},   // 16.0 tiles
                 {66, 51, 0, TRANSITION_ID_LAND_ON_ISLAND}, // 16.03 tiles
                 {50, 50, 1, TRANSITION_ID_LAND_ON_ISLAND}}; // a scripted world has no towns to call at
    for (const auto& c : cases) {
        gui->transitions.clear();
        g.world->townX[0] = uint16_t(c.townX);
        g.world->townY[0] = uint16_t(c.townY);
        g.world->generationArguments.scripted = c.scripted;
        gui::Button button(&g, sf::IntRect(0, 0, 1, 1), gui::BUTTON_IMAGE);
        button.id = Overworld::kLandButtonId;
        EXPECT_FALSE(sea.onEventGUI({gui::EVENT_BUTTON_CLICKED, &button, 0})) << "consumed";
        EXPECT_EQ(gui->transitions, std::vector<int>{c.transition}) << c.townX << "," << c.townY;
    }
}

// The fleet sails on while the screen dissolves: the town the button found is the one called
// at, though the lead ship is out of its reach by the time the screen is covered.
TEST_F(Sailing, TheTownCalledAtIsTheOneInReachWhenTheButtonIsPressed) {
    addVessel();
    SShipRepresentation& lead = addShip(4 * 50 + 2.0f, 4 * 50 + 2.0f, 90.0f, 30.0f);
    g.world->numberOfTowns = 1;
    g.world->townX[0] = 60;
    g.world->townY[0] = 50;
    gui::Button button(&g, sf::IntRect(0, 0, 1, 1), gui::BUTTON_IMAGE);
    button.id = Overworld::kLandButtonId;
    sea.onEventGUI({gui::EVENT_BUTTON_CLICKED, &button, 0});
    ASSERT_EQ(gui->transitions, std::vector<int>{TRANSITION_ID_BACK_TO_TOWN});
    lead.x += 4 * 30.0f;
    ASSERT_EQ(sea.findTownInReach(), -1);
    sea.onEventGUI({gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_BACK_TO_TOWN});
    EXPECT_EQ(g.state, STATE_TOWN);
    EXPECT_EQ(town->entered, std::vector<int>{0});
    // A call that no button chose, with no town in reach, stays at sea.
    g.state = STATE_OVERWORLD;
    town->entered.clear();
    const std::string out = testsupport::captureStdout(
        [&] { sea.onEventGUI({gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_BACK_TO_TOWN}); });
    EXPECT_EQ(g.state, STATE_OVERWORLD);
    EXPECT_TRUE(town->entered.empty());
    EXPECT_EQ(testsupport::linesContaining(out, "Overworld:"), 1);
}

// A sailing tip still waiting for its delay when the fleet calls at a town is dropped with the
// sea: it would show its advice on the town screen.
TEST_F(Sailing, ATownCallTakesTheWaitingSailingTipAlong) {
    addVessel();
    addShip(4 * 50 + 2.0f, 4 * 50 + 2.0f, 90.0f);
    g.world->numberOfTowns = 1;
    g.world->townX[0] = 52;
    g.world->townY[0] = 50;
    gui::Widget* global = gui->getRootWidget(GUI_ROOT_GLOBAL);
    gui::Window* tip = gui->createWindow(sf::IntRect(0, 0, 40, 20), 1, "", GUI_ID_MESSAGE_WINDOW);
    tip->id = hash("sail3");
    tip->setIsVisible(false);
    global->addWidget(tip);
    gui->pendingInfoWindow = tip;
    sea.onLandButton();
    sea.onEventGUI({gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_BACK_TO_TOWN});
    ASSERT_EQ(town->entered, std::vector<int>{0});
    EXPECT_TRUE(tip->pendingRemoval);
    EXPECT_EQ(gui->pendingInfoWindow, nullptr);
}

TEST_F(Sailing, OnlyTheFirstThreeTownsAreInReach) {
    addShip(4 * 50 + 2.0f, 4 * 50 + 2.0f, 0.0f);
    g.world->numberOfTowns = 8;
    for (int i = 0; i < 8; ++i) {
        g.world->townX[i] = 5;
        g.world->townY[i] = 5;
    }
    g.world->townX[5] = 51;
    g.world->townY[5] = 50;
    EXPECT_EQ(sea.findTownInReach(), -1);
    g.world->townX[2] = 51;
    g.world->townY[2] = 50;
    EXPECT_EQ(sea.findTownInReach(), 2);
}

TEST_F(Sailing, TheCastawaysKeepTheFleetFromLandingElsewhere) {
    addVessel(1);
    addShip(200.0f, 200.0f, 0.0f);
    g.varStore->setBool("rs_campsite", true);
    sea.onLandButton();
    EXPECT_TRUE(gui->transitions.empty());
    ASSERT_EQ(gui->messages.size(), 1u);
    EXPECT_EQ(gui->messages.front().first, translate("return_castaways_text"));
    g.varStore->setBool("q_returnsafely_complete", true);
    sea.onLandButton();
    EXPECT_EQ(gui->transitions, std::vector<int>{TRANSITION_ID_LAND_ON_ISLAND});
}

TEST_F(Sailing, WithoutShipsTheLandButtonDoesNothing) {
    const std::string out = testsupport::captureStdout([&] { sea.onLandButton(); });
    EXPECT_TRUE(gui->transitions.empty());
    EXPECT_EQ(testsupport::linesContaining(out, "Overworld:"), 1);
}

// A crewless fleet (a quick game saved before its crew was made) has nobody to put ashore: the
// button starts no landing; a town in reach is still called at.
TEST_F(Sailing, WithNobodyAboardTheLandButtonDoesNotLand) {
    addVessel(0);
    addShip(4 * 50 + 2.0f, 4 * 50 + 2.0f, 0.0f);
    const std::string out = testsupport::captureStdout([&] { sea.onLandButton(); });
    EXPECT_TRUE(gui->transitions.empty());
    EXPECT_EQ(testsupport::linesContaining(out, "Overworld: nobody aboard"), 1) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    g.world->numberOfTowns = 1;
    g.world->townX[0] = 52;
    g.world->townY[0] = 50;
    sea.onLandButton();
    EXPECT_EQ(gui->transitions, std::vector<int>{TRANSITION_ID_BACK_TO_TOWN});
}

TEST_F(Sailing, LandingFacesEachShipByItsCompassSector) {
    const struct {
        float heading;
        int facing;
    } cases[] = {{350.0f, FACING_UP},   {337.5f, FACING_UP},        {337.0f, FACING_UP_LEFT}, {0.0f, FACING_UP},
                 {45.0f, FACING_UP_RIGHT}, {90.0f, FACING_RIGHT},   {135.0f, FACING_DOWN_RIGHT}, {180.0f, FACING_DOWN},
                 {225.0f, FACING_DOWN_LEFT}, {270.0f, FACING_LEFT}, {315.0f, FACING_UP_LEFT}, {-30.0f, FACING_UP_LEFT},
                 {725.0f, FACING_UP}};
    for (const auto& c : cases) addShip(4 * 30 + 1.0f, 4 * 40 + 3.0f, c.heading, 12.0f, -1).sail = 1;
    std::vector<EntryPoint> entries;
    const std::string out = testsupport::captureStdout([&] { entries = sea.landingEntries(); });
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].direction, cases[i].facing) << cases[i].heading;
        EXPECT_EQ(entries[i].x, 30);
        EXPECT_EQ(entries[i].y, 40);
        EXPECT_EQ(sea.ships[i].speed, 0.0f);
        EXPECT_EQ(sea.ships[i].sail, 0);
    }
    EXPECT_NE(out.find("entryPoint for ship 0 = (30, 40)\n"), std::string::npos);
    EXPECT_EQ(testsupport::linesContaining(out, "entryPoint for ship"), int(std::size(cases)));
}

TEST_F(Sailing, SailingOutOfATownPlacesTheFleetBesideIt) {
    addVessel();
    addVessel();
    g.world->numberOfTowns = 4;
    const uint16_t tx[4] = {20, 40, 60, 80}, ty[4] = {30, 31, 32, 33};
    for (int i = 0; i < 4; ++i) {
        g.world->townX[i] = tx[i];
        g.world->townY[i] = ty[i];
    }
    const struct {
        int town, column;
        float heading;
    } cases[] = {{0, 21, 87.0f}, {1, 34, 267.0f}, {2, 61, 87.0f}, {3, 80, 87.0f}};
    for (const auto& c : cases) {
        sea.enter(OVERWORLD_ENTER_FROM_TOWN, c.town);
        ASSERT_EQ(sea.ships.size(), 2u);
        for (size_t j = 0; j < 2; ++j) {
            EXPECT_EQ(sea.ships[j].x, float(4 * c.column + 13)) << c.town;
            EXPECT_EQ(sea.ships[j].y, float(4 * ty[c.town] + 2)) << c.town;
            EXPECT_EQ(sea.ships[j].heading, c.heading);
            EXPECT_EQ(sea.ships[j].vessel, int(j));
        }
        EXPECT_EQ(sea.viewCentre.x, float(int(sea.ships[0].x)));
        EXPECT_FALSE(sea.clouds.empty());
    }
    // The first sailing tip, once per game.
    EXPECT_TRUE(g.tipFlags & 0x100);
    ASSERT_EQ(gui->messages.size(), 1u);
    EXPECT_EQ(gui->messages.front().first, translate("sailing_tip_1"));
    EXPECT_FLOAT_EQ(gui->messages.front().second, 1.25f);
}

// A vessel still in the yard belongs to the party but stays in the harbour: the fleet that sails
// out, comes back from the local map, lands and calls at a town is the finished vessels', in
// their order, wherever the one in the yard stands in the list.
class SailingWithAYard : public Sailing, public ::testing::WithParamInterface<int> {};

TEST_P(SailingWithAYard, AVesselInTheYardStaysInTheHarbour) {
    g.world->numberOfTowns = 1;
    g.world->townX[0] = 20;
    g.world->townY[0] = 30;
    const int yard = GetParam();
    Ship* vessels[2] = {addVessel(1), addVessel()};
    vessels[yard]->state.flags = SHIP_UNDER_CONSTRUCTION;
    vessels[yard]->setPosition(5 * 32 + 16, 5 * 32 + 16);
    Ship* finished = vessels[1 - yard];
    const int finishedIndex = 1 - yard;

    sea.enter(OVERWORLD_ENTER_FROM_TOWN, 0);
    ASSERT_EQ(sea.ships.size(), 1u);
    EXPECT_EQ(sea.ships[0].vessel, finishedIndex);
    EXPECT_TRUE(sea.fleetIsWhole(*g.party)) << "a game saved now loads again";

    // Ashore and back: the finished vessel is placed and followed; the one in the yard stays.
    sea.ships[0].x = 4 * 40 + 2.0f;
    sea.ships[0].y = 4 * 50 + 2.0f;
    testsupport::captureStdout([&] { sea.land(); });
    EXPECT_EQ(int(finished->x) / 32, 40);
    EXPECT_EQ(int(finished->y) / 32, 50);
    EXPECT_EQ(int(vessels[yard]->x) / 32, 5);
    finished->setPosition(41 * 32 + 16, 50 * 32 + 16);
    sea.enter(OVERWORLD_ENTER_FROM_MAP, -1);
    ASSERT_EQ(sea.ships.size(), 1u);
    EXPECT_EQ(int(sea.ships[0].x) / 4, 41);
    EXPECT_EQ(sea.ships[0].vessel, finishedIndex);

    // Calling at a town moves the finished vessel to her ship.
    sea.ships[0].x = 4 * 22 + 2.0f;
    sea.ships[0].y = 4 * 30 + 2.0f;
    testsupport::captureStdout([&] { sea.callAtTown(); });
    EXPECT_EQ(int(finished->x) / 32, 22);
    EXPECT_EQ(int(vessels[yard]->x) / 32, 5);
}

// The panel names the vessel that sails and her sails set the speed and the turn, though a
// vessel in the yard may come first in the party's list.
TEST_P(SailingWithAYard, TheVesselThatSailsSetsTheSpeedAndNamesThePanel) {
    g.world->numberOfTowns = 1;
    g.world->townX[0] = 20;
    g.world->townY[0] = 30;
    const int yard = GetParam();
    Ship* vessels[2] = {addVessel(1, 0), addVessel(1, 0)};
    vessels[yard]->state.flags = SHIP_UNDER_CONSTRUCTION;
    vessels[yard]->setName("Hull in the Yard");
    Ship* finished = vessels[1 - yard];
    finished->setName("Grey Gull");
    finished->stateWords[stateword::kShipSails] = 2;

    sea.enter(OVERWORLD_ENTER_FROM_TOWN, 0);
    ASSERT_EQ(sea.ships.size(), 1u);
    ASSERT_NE(sea.vesselNameText, nullptr);
    EXPECT_EQ(sea.leadVesselSailLevel(), 2);
    testsupport::captureStdout([&] { sea.onUpdate(0.0f); });
    EXPECT_EQ(sea.vesselNameText->getText(), "Grey Gull");

    // Dead downwind under full sail: level 2's top speed, 32, not level 0's 21.
    SShipRepresentation& lead = sea.ships.front();
    lead.speed = 31.0f;
    lead.heading = 90.0f;
    lead.sail = 1;
    sea.windDirection = 90.0f;
    sea.updateShipSpeed(lead, 1.0f, sea.leadVesselSailLevel());
    EXPECT_NEAR(lead.speed, 32.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(YardLast, SailingWithAYard, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(YardFirst, SailingWithAYard, ::testing::Values(0));

// A game saved at sea is whole when its ships stand for the vessels that can put to sea, and, as
// saved before yards kept their vessels, for every vessel.
TEST_F(Sailing, ASavedFleetStandsForTheVesselsAtSea) {
    addVessel();
    addVessel()->state.flags = SHIP_UNDER_CONSTRUCTION;
    addVessel();
    const struct {
        std::vector<int> ships;
        bool whole;
    } cases[] = {{{0, 2}, true}, {{0, 1, 2}, true}, {{0, 2, -1}, true}, {{0}, false}, {{2, 0}, false}, {{0, 1}, false}};
    for (const auto& c : cases) {
        sea.ships.clear();
        for (int vessel : c.ships) addShip(0.0f, 0.0f, 0.0f, 0.0f, vessel);
        std::string out;
        bool whole = false;
        out = testsupport::captureStdout([&] { whole = sea.fleetIsWhole(*g.party); });
        EXPECT_EQ(whole, c.whole) << c.ships.size() << " ships: " << out;
    }
}

TEST_F(Sailing, ATownIndexOutsideTheTableEntersAsAfterLoading) {
    addShip(100.0f, 100.0f, 33.0f, 4.0f, -1);
    g.world->numberOfTowns = 3;
    for (int town : {9999, -5, 3}) {
        const std::string out = testsupport::captureStdout([&] { sea.enter(OVERWORLD_ENTER_FROM_TOWN, town); });
        EXPECT_EQ(testsupport::linesContaining(out, "Overworld:"), 1) << town;
        ASSERT_EQ(sea.ships.size(), 1u);
        EXPECT_EQ(sea.ships.front().heading, 33.0f);
    }
}

TEST_F(Sailing, BackFromTheLocalMapTheShipsFollowTheirVessels) {
    Ship* first = addVessel();
    Ship* second = addVessel();
    first->setPosition(10 * 32 + 16, 20 * 32 + 16);
    first->facing = FACING_DOWN_LEFT;
    second->setPosition(11 * 32 + 16, 20 * 32 + 16);
    second->facing = 9; // not a facing
    addShip(0.0f, 0.0f, 0.0f, 7.0f, 0).sail = 1;
    addShip(0.0f, 0.0f, 0.0f, 0.0f, 5);
    addShip(1.0f, 1.0f, 0.0f, 0.0f, 6); // surplus: stays
    sea.enter(OVERWORLD_ENTER_FROM_MAP, -1);
    ASSERT_EQ(sea.ships.size(), 3u);
    EXPECT_EQ(sea.ships[0].x, 42.0f);
    EXPECT_EQ(sea.ships[0].y, 82.0f);
    EXPECT_EQ(sea.ships[0].heading, 225.0f);
    EXPECT_EQ(sea.ships[0].speed, 7.0f);
    EXPECT_EQ(sea.ships[0].sail, 1);
    EXPECT_EQ(sea.ships[1].x, 46.0f);
    EXPECT_EQ(sea.ships[1].heading, 0.0f);
    EXPECT_EQ(sea.ships[1].vessel, 5) << "a reused ship keeps its vessel index";
    EXPECT_EQ(sea.ships[2].x, 1.0f);
}

TEST_F(Sailing, CallingAtATownMovesTheVesselsAndEntersIt) {
    Ship* vessel = addVessel(1);
    addShip(4 * 50 + 2.0f, 4 * 60 + 2.0f, 0.0f, 10.0f, 0);
    g.world->numberOfTowns = 2;
    g.world->townX[0] = 5;
    g.world->townY[0] = 5;
    g.world->townX[1] = 55;
    g.world->townY[1] = 62;
    gui::Event covered{gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_BACK_TO_TOWN};
    EXPECT_TRUE(sea.onEventGUI(covered));
    EXPECT_EQ(g.state, STATE_TOWN);
    EXPECT_EQ(town->entered, std::vector<int>{1});
    EXPECT_FLOAT_EQ(vessel->x, (4 * 50 + 2.0f) / 4.0f * 32.0f);
    EXPECT_FLOAT_EQ(vessel->y, (4 * 60 + 2.0f) / 4.0f * 32.0f);
}

TEST_F(Sailing, AShipWithoutItsVesselSailsButCountsNothing) {
    Ship* vessel = addVessel(2);
    stock(vessel, ITEM_TYPE_MEAT, 10.0);
    addShip(200.0f, 200.0f, 0.0f, 20.0f, -1);
    addShip(200.0f, 220.0f, 0.0f, 20.0f, 4);
    sea.onUpdate(0.5f);
    EXPECT_LT(sea.ships[0].y, 200.0f);
    EXPECT_LT(sea.ships[1].y, 220.0f);
    EXPECT_EQ(vessel->state.sailed, 0.0f);
    sea.consumeSupplies();
    EXPECT_NEAR(vessel->inventory.items.front()->param3, 10.0f, 1e-6f);
}

TEST_F(Sailing, TheSailedDistanceGrowsWithTheRepresentedVessel) {
    Ship* vessel = addVessel();
    addShip(200.0f, 200.0f, 0.0f, 20.0f, 0);
    sea.onUpdate(1.0f);
    const float speed = 20.0f - 0.92f;
    EXPECT_NEAR(vessel->state.sailed, speed * 0.328f * 0.625f * 0.036f, 1e-5f);
}

TEST_F(Sailing, ThePanelTextsShowTheLeadShip) {
    Ship* vessel = addVessel();
    vessel->setName("Grey Gull");
    addShip(200.0f, 200.0f, 0.0f, 10.0f, 0);
    sea.enter(OVERWORLD_ENTER_LOADED, -1);
    ASSERT_TRUE(sea.panelBuilt);
    ASSERT_NE(sea.speedText, nullptr);
    ASSERT_NE(sea.landButton, nullptr);
    EXPECT_EQ(sea.landButton->id, Overworld::kLandButtonId);
    sea.onUpdate(0.0f);
    EXPECT_EQ(sea.speedText->getText(), "3.3");
    EXPECT_EQ(sea.vesselNameText->getText(), "Grey Gull");
    EXPECT_NE(sea.seasonText->getText(), "Summer, t. 6, 1500");
    EXPECT_EQ(sea.speedUnitText->getText(), "kt");
}

} // namespace
