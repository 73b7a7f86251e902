// Going ashore and back: the covered landing transition puts the fleet on the local map at the
// ship's tile, and the local map's sail-out button leads, through its own transition, back to
// sea at that tile.
#include <string>

#include "SeaGame.h"
#include "exploration/Logic.h"
#include "gui/controls/Button.h"
#include "world/WorldInstance.h"

namespace {

using namespace game;
using seatest::SeaGame;

using LandAndSailOut = SeaGame;

TEST_F(LandAndSailOut, TheFleetLandsAtItsTileAndSailsOutFromThere) {
    Ship* vessel = addVessel(2);
    addShip(4 * 30 + 1.5f, 4 * 40 + 3.0f, 95.0f, 12.0f, 0).sail = 1;
    std::string out = testsupport::captureStdout(
        [&] { EXPECT_TRUE(sea.onEventGUI({gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_LAND_ON_ISLAND})); });
    EXPECT_NE(out.find("entryPoint for ship 0 = (30, 40)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("goIntoExplorationMode (1)"), std::string::npos);
    EXPECT_EQ(g.state, STATE_EXPLORATION);
    EXPECT_EQ(int(vessel->x) / 32, 30);
    EXPECT_EQ(int(vessel->y) / 32, 40);
    EXPECT_EQ(vessel->facing, FACING_RIGHT);

    // The local map's sail-out button starts the sail-out transition ...
    gui::Button sailOut(&g, sf::IntRect(0, 0, 1, 1), gui::BUTTON_IMAGE);
    sailOut.id = 101;
    g.logic->onEventGUI({gui::EVENT_BUTTON_CLICKED, &sailOut, 0});
    EXPECT_EQ(gui->transitions, std::vector<int>{TRANSITION_ID_SAIL_OUT});
    // ... and its covered screen goes back to sea at the landing tile.
    g.logic->onEventGUI({gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_SAIL_OUT});
    EXPECT_EQ(g.state, STATE_OVERWORLD);
    ASSERT_EQ(sea.ships.size(), 1u);
    EXPECT_EQ(int(sea.ships[0].x) / 4, 30);
    EXPECT_EQ(int(sea.ships[0].y) / 4, 40);
    EXPECT_EQ(sea.ships[0].heading, 90.0f);
    EXPECT_EQ(sea.ships[0].speed, 0.0f);
}

} // namespace
