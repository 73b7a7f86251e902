// A quick game's fleet starts 20 rows above the bottom in the middle of its world; the town map
// is pasted at the bottom against the west edge. No town may lie within calling reach of the
// start, or the first land button would call at a town instead of landing.
#include <cmath>
#include <filesystem>

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "sea/Overworld.h"

namespace {

TEST(QuickStart, NoTownWithinReachOfTheQuickGamesStart) {
    const std::filesystem::path file = std::filesystem::path(testsupport::sourceDir()) / "data/map/world/townsmap.png";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the generated town map is not there";
    sf::Image map;
    ASSERT_TRUE(map.loadFromFile(file.string()));
    const int w = int(map.getSize().x), h = int(map.getSize().y);
    // The sizes the quick-game window offers.
    for (const int size : {1024, 2048, 4096}) {
        const int startX = size / 2, startY = size - 20;
        int towns = 0;
        for (int ty = 0; ty < h; ++ty)
            for (int tx = 0; tx < w; ++tx) {
                const sf::Color c = map.getPixel(unsigned(tx), unsigned(ty));
                if (c.a == 0 || c.r < 253 || c.g != 0 || c.b != 0) continue;
                ++towns;
                // The map's last row lands one row above the world's bottom.
                const int x = tx, y = size - 1 - h + ty;
                EXPECT_GT(std::hypot(double(x - startX), double(y - startY)), double(game::Overworld::kTownReach))
                    << "town at (" << x << ", " << y << ") in a world of " << size;
            }
        EXPECT_EQ(towns, 3);
    }
}

} // namespace
