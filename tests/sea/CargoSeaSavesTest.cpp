// The cargo sea saves loaded as "Load game" does: the gauges show the lead vessel's food and
// water against its type (the water beyond the capacity stands full), a turn at sea with five
// aboard takes its share of the food, and the binoculars see the coast 40 tiles ahead; in the
// winter save the sea stands still in palette colour 1.
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "SeaFixture.h"
#include "SeaSaveLoading.h"
#include "core/Helpers.h"
#include "core/persistence/SaveGames.h"
#include "gui/controls/ValueBar.h"
#include "sea/OverworldBinoculars.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace {

using namespace game;
namespace sea = testsupport::sea;

class CargoSeaSaves : public seatest::SeaSaveLoading {
protected:
    // Waits, with a generous bound, until the sectors the ship's rays cross have their images.
    bool sectorsRead() {
        for (int sy = 0; sy < 2; ++sy)
            for (int sx = 0; sx < 2; ++sx) {
                SSector* sector = g.world->getSector(sx, sy);
                if (!sector) return false;
                std::lock_guard<std::mutex> lock(sector->mutex);
                if (sector->image.getSize().x < unsigned(kSectorSize)) return false;
            }
        return true;
    }
    void waitForSectors() {
        for (int i = 0; i < 6000 && !sectorsRead(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(sectorsRead());
    }

};

TEST_F(CargoSeaSaves, GaugesShowTheCargoAndFiveEatTheirShare) {
    ASSERT_TRUE(load(sea::kCargoSaveName, DERORARIV_SEA_CARGO_SAVE)) << output;
    ASSERT_EQ(g.state, STATE_OVERWORLD);
    ASSERT_EQ(g.party->vessels.size(), 1u);
    Ship* vessel = g.party->vessels.front();
    EXPECT_EQ(g.party->countAboard(vessel), sea::kCargoCrew);
    ASSERT_NE(sea.foodGauge, nullptr);
    sea.onUpdate(0.0f);
    EXPECT_EQ(sea.foodGauge->maxValue, 200.0);
    EXPECT_EQ(sea.foodGauge->currentValue, 150.0);
    EXPECT_EQ(sea.waterGauge->maxValue, 300.0);
    EXPECT_EQ(sea.waterGauge->currentValue, 300.0);
    EXPECT_EQ(sea.crewHealthGauge->currentValue, 90.0);
    EXPECT_EQ(sea.moraleGauge->currentValue, 85.0);

    // Nine seconds under way: one turn, 5 x 0.78 food gone, the water still full.
    ASSERT_TRUE(landWindowRead());
    const int turn = g.turn;
    for (int frame = 0; frame < 200 && g.turn == turn; ++frame) sailFrame(0.1f);
    ASSERT_EQ(g.turn, turn + 1);
    EXPECT_NEAR(sea.foodGauge->currentValue, 150.0 - 5 * 0.78, 1e-3);
    EXPECT_EQ(sea.waterGauge->currentValue, 300.0);
}

TEST_F(CargoSeaSaves, TheBinocularsSeeTheCoastAheadAndWinterStandsStill) {
    for (const char* name : {sea::kCargoSaveName, sea::kCargoWinterSaveName}) {
        const bool winter = std::string(name) == sea::kCargoWinterSaveName;
        ASSERT_TRUE(load(name, winter ? DERORARIV_SEA_CARGO_WINTER_SAVE : DERORARIV_SEA_CARGO_SAVE)) << output;
        waitForSectors();
        EXPECT_EQ(g.season, winter ? sea::kWinterSeason : sea::kSeason) << name;
        ASSERT_EQ(sea.ships.size(), 1u);
        const int tx = int(sea.viewCentre.x / 4), ty = int(sea.viewCentre.y / 4);
        EXPECT_EQ(tx, sea::kCargoShip.x);
        BinocularsColumns columns;
        std::vector<sf::Vector2i> points;
        castBinocularsRays(g.world, tx, ty, sea.ships.front().heading, columns, points);
        EXPECT_DOUBLE_EQ(columns.distances[150], double(sea::kCoastAhead)) << name;
        EXPECT_GT(columns.heights[150], 0) << name;

        g.frameTime = 0.1f;
        sea.binocularsMode = true;
        sea.seaPhases[0] = 10.0f;
        sea.picture.clear();
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(64, 64));
        sea.drawBinocularsView(canvas);
        bool stillInOne = false;
        for (const OverworldDrawItem& item : sea.picture.items)
            if (item.kind == OVERWORLD_FILL && item.rect.height == 150 * scaleFactor() && item.rect.width == 300 * scaleFactor())
                stillInOne |= item.colour == (winter ? 1 : 2) && item.layer == OVERWORLD_LAYER_WATER;
        EXPECT_TRUE(stillInOne) << name;
        EXPECT_EQ(sea.seaPhases[0] == 10.0f, winter) << name;
        sea.binocularsMode = false;
    }
}

} // namespace
