// The generated pictures must have the sizes and strip layouts the drawing code cuts them
// by, and the tutorial island must hold what the tutorial walks through.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "sea/Overworld.h"

namespace {

sf::Image load(const std::string& relative) {
    sf::Image img;
    EXPECT_TRUE(img.loadFromFile(testsupport::sourceDir() + "/data/" + relative)) << relative;
    return img;
}

struct SizeCase {
    const char* file;
    unsigned minWidth, minHeight;
    unsigned exactWidth, exactHeight; // 0: any
};

class PictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, FitsWhereItIsDrawn) {
    const SizeCase& c = GetParam();
    sf::Image img = load(c.file);
    EXPECT_GE(img.getSize().x, c.minWidth);
    EXPECT_GE(img.getSize().y, c.minHeight);
    if (c.exactWidth) EXPECT_EQ(img.getSize().x, c.exactWidth);
    if (c.exactHeight) EXPECT_EQ(img.getSize().y, c.exactHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PictureSize,
    ::testing::Values(
        // town pictures bound the camera by these sizes
        SizeCase{"town/background2.png", 0, 0, 960, 640}, SizeCase{"town/background3.png", 0, 0, 960, 640},
        SizeCase{"town/background.png", 0, 0, 960, 540},
        // six 40 x 128 fire frames side by side
        SizeCase{"screens/campsite/large_fire_animation.png", 0, 0, 240, 128},
        // the views are 600 x 350; the travel screen scrolls a 240 x 240 window over the deck
        SizeCase{"screens/campsite/background.png", 600, 350, 0, 0},
        SizeCase{"screens/campsite/background_cave.png", 600, 350, 0, 0},
        SizeCase{"screens/brig/background.png", 600, 350, 0, 0}, SizeCase{"screens/brig/railing.png", 600, 346, 0, 0},
        SizeCase{"battle/bg.png", 0, 0, 640, 500},
        // location buttons are 44 x 45, the character window's plus and minus 9 x 11
        SizeCase{"town/party_button.png", 0, 0, 44, 45}, SizeCase{"town/docks_button.png", 0, 0, 44, 45},
        SizeCase{"town/plus.png", 0, 0, 9, 11}, SizeCase{"town/randomize_button.png", 0, 0, 15, 14},
        // the tutorial dialog puts its name in the first 68 pixels and its text in 184 after 73
        SizeCase{"intro/speechbubble.png", 257, 42, 0, 0}));

TEST(ItemIcons, AreSixteenSquareAndAllDifferent) {
    const char* names[] = {"axe", "machete", "flint", "fishingrod", "saw", "shovel", "pickaxe", "unknown", "binoculars",
                           "knife", "sword", "bow", "crossbow", "musket", "greatsword", "mace", "spear", "halberd",
                           "dagger", "battleaxe", "tobacco", "flask", "tent", "water", "driedmeat", "bread", "biscuits",
                           "armorleather", "armorscale", "armorbrigandine", "armorcoatofplates", "armorsplinted",
                           "armormail", "armorplate", "reswood", "resstone", "resmeat", "resfur", "resbark",
                           "resberries", "resherbs", "rescavemushroom", "rescaveplants", "rescavemoss", "fish_raw",
                           "fish_cooked", "fish_dried", "meat_cooked"};
    std::set<std::vector<sf::Uint8>> seen;
    for (const char* name : names) {
        sf::Image img = load(std::string("inventory/") + name + ".png");
        ASSERT_EQ(img.getSize(), sf::Vector2u(16, 16)) << name;
        const sf::Uint8* p = img.getPixelsPtr();
        EXPECT_TRUE(seen.insert(std::vector<sf::Uint8>(p, p + 16 * 16 * 4)).second) << name << " looks like another icon";
    }
}

TEST(PageIndicator, DissolvesInSevenFramesAndEndsEmpty) {
    sf::Image img = load("intro/ditheranim.png");
    ASSERT_EQ(img.getSize().y, 16u);
    ASSERT_EQ(img.getSize().x % 192, 0u);
    ASSERT_GE(img.getSize().x / 192, 8u) << "the stopped animation shows the frame after the last";
    auto covered = [&](unsigned frame) {
        int n = 0;
        for (unsigned y = 0; y < 16; ++y)
            for (unsigned x = 0; x < 192; ++x) n += img.getPixel(frame * 192 + x, y).a != 0;
        return n;
    };
    for (unsigned f = 1; f < 7; ++f) EXPECT_LT(covered(f), covered(f - 1));
    EXPECT_EQ(covered(7), 0);
}

// The tutorial walks from the starting camp through its waypoints to the goal: every leg
// must be walkable land (no water, no tree) and the trees to fell must stand by waypoint 1.
TEST(TutorialMap, RoutesAreWalkableAndTheTreesStandBesideWaypointOne) {
    sf::Image img = load("intro/tutorialmap.png");
    ASSERT_EQ(img.getSize(), sf::Vector2u(128, 128));
    auto walkable = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= 128 || y >= 128) return false;
        sf::Color p = img.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        return p.r != 0 && (p.r & 1) == 0 && p.r < 128 && p.g == 0;
    };
    auto connected = [&](std::pair<int, int> from, std::pair<int, int> to) {
        std::vector<bool> seen(128 * 128, false);
        std::queue<std::pair<int, int>> open;
        open.push(from);
        seen[static_cast<size_t>(from.second * 128 + from.first)] = true;
        while (!open.empty()) {
            auto [x, y] = open.front();
            open.pop();
            if (std::pair{x, y} == to) return true;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = x + dx, ny = y + dy;
                if (!walkable(nx, ny) || seen[static_cast<size_t>(ny * 128 + nx)]) continue;
                seen[static_cast<size_t>(ny * 128 + nx)] = true;
                open.push({nx, ny});
            }
        }
        return false;
    };
    const std::vector<std::pair<int, int>> stops = {{10, 29}, {10, 27}, {12, 19}, {17, 14}, {31, 10}, {40, 12}, {40, 7}};
    for (size_t i = 0; i + 1 < stops.size(); ++i)
        EXPECT_TRUE(connected(stops[i], stops[i + 1])) << "leg " << i;
    for (auto [x, y] : {std::pair{17, 13}, {8, 18}, {33, 13}, {34, 16}, {37, 19}, {40, 13}})
        EXPECT_TRUE(walkable(x, y)) << x << "," << y << " must be free land for its bush or trail";
    for (int y : {18, 19, 20}) {
        sf::Color p = img.getPixel(13, static_cast<unsigned>(y));
        EXPECT_NE(p.r, 0);
        EXPECT_GE(p.g, 1);
        EXPECT_LE(p.g, 16) << "a tree of a size class at (13, " << y << ")";
    }
}

// The guide's last words send the player east to where a narrow inlet of the sea ends: the
// goal must be the one land tile that meets the inlet's end head on. The sea lies east of it,
// land north, south and west of it, and the inlet's end touches no other tile side by side
// but the land beside it north and south, which stands across the inlet, not at its end.
TEST(TutorialMap, TheGoalStandsAtTheTipOfASeaInletToItsEast) {
    sf::Image img = load("intro/tutorialmap.png");
    ASSERT_EQ(img.getSize(), sf::Vector2u(128, 128));
    auto water = [&](int x, int y) { return img.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).r == 0; };
    const int gx = 40, gy = 12;
    EXPECT_FALSE(water(gx, gy));
    EXPECT_TRUE(water(gx + 1, gy)) << "no sea east of the goal";
    for (auto [dx, dy] : {std::pair{-1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {0, -2}, {0, 2}})
        EXPECT_FALSE(water(gx + dx, gy + dy)) << "water at " << gx + dx << "," << gy + dy;
    // The inlet is one tile wide and runs east until it opens into the sea.
    int x = gx + 1;
    while (x < 127 && water(x, gy) && !water(x, gy - 1) && !water(x, gy + 1)) ++x;
    EXPECT_GT(x, gx + 3) << "the inlet is shorter than a few tiles";
    EXPECT_TRUE(water(x, gy) && (water(x, gy - 1) || water(x, gy + 1) || x == 127)) << "the inlet ends in land at " << x;
}

// The speech bubble keeps its text box (73 units in, 184 wide, the bubble's 42 high) on its
// white with a margin on either side, so that no line of the guide's words touches its edge.
TEST(SpeechBubble, TheTextBoxLiesOnTheWhiteWithAMargin) {
    sf::Image img = load("intro/speechbubble.png");
    const int left = 73, width = 184, margin = 2;
    ASSERT_GE(int(img.getSize().x), left + width + margin);
    for (int y = 3; y < 40; ++y)
        for (int x = left - margin; x < left + width + margin; ++x)
            ASSERT_EQ(img.getPixel(unsigned(x), unsigned(y)), sf::Color::White) << x << "," << y;
}

// The story panel's text (25 units in, 215 x 77 from 11 down) stands on plain paper: no line
// or stain of the picture runs through the words.
TEST(StoryPanel, TheTextStandsOnPlainPaper) {
    sf::Image img = load("gui/lettercut.png");
    ASSERT_GE(img.getSize().x, 240u);
    ASSERT_GE(img.getSize().y, 88u);
    for (int y = 11; y < 11 + 77; ++y)
        for (int x = 25; x < 25 + 215; ++x)
            ASSERT_EQ(img.getPixel(unsigned(x), unsigned(y)), sf::Color::White) << x << "," << y;
}

// The sailing map strews land tiles with the 4 x 4 cut at (16, 0) of the map symbols: it must be
// a whole mark of its own, not the corner of a neighbouring symbol showing through the cut.
TEST(MapSymbols, LandMarkCellHoldsAWholeMark) {
    sf::Image img = load("gui/map/map_objects.png");
    ASSERT_GE(img.getSize().x, 24u);
    ASSERT_GE(img.getSize().y, 8u);
    int opaque = 0;
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 16; x < 20; ++x) opaque += img.getPixel(x, y).a != 0;
    EXPECT_GE(opaque, 4) << "the mark must show";
    // Nothing touches the cut from the right or from below: a stroke running on past it would
    // be a piece of a larger symbol.
    for (unsigned y = 0; y < 5; ++y) EXPECT_EQ(img.getPixel(20, y).a, 0) << "right of the mark, row " << y;
    for (unsigned x = 16; x < 21; ++x) EXPECT_EQ(img.getPixel(x, 4).a, 0) << "below the mark, column " << x;
}

} // namespace

// The about window stands its title picture on the picture's bottom edge 39 units below the
// window's top, under a title bar that ends 16 units down: the picture's ink keeps to the rows
// below the bar, or the name runs into the title.
TEST(AboutTitle, ItsInkStaysBelowTheWindowsTitleBar) {
    sf::Image img = load("gui/title_aboutscreen.png");
    ASSERT_EQ(img.getSize().y, 40u);
    const int top = 39 - 40; // the picture's top row, from the window's top
    const int titleBarBottom = 16;
    int firstInk = -1;
    for (unsigned y = 0; y < img.getSize().y && firstInk < 0; ++y)
        for (unsigned x = 0; x < img.getSize().x; ++x)
            if (img.getPixel(x, y).a != 0) {
                firstInk = int(y);
                break;
            }
    ASSERT_GE(firstInk, 0);
    EXPECT_GT(top + firstInk, titleBarBottom + 1) << "a line of the window between the bar and the name";
}

// The sailing panel's speed figure and its unit stand in the rectangles (C - 106, V/2 + 113,
// 20, 10) and (C - 104, V/2 + 120, 20, 10), and the porthole's overlay picture is centred at
// (C, V/2 + 24): the dial drawn into the picture round the readout has its middle there, so
// the figure sits inside it and not on its rim.
TEST(SpeedDial, SurroundsTheSpeedReadout) {
    sf::Image img = load("overworld/overworld_overlay.png");
    ASSERT_EQ(img.getSize(), sf::Vector2u(256, 256));
    // The readout's box in the picture's pixels.
    const double left = 128 - 106, right = 128 - 104 + 20, top = 128 - 24 + 113, bottom = 128 - 24 + 120 + 10;
    // The dial's rim: the dark grey pixels in the picture's lower left corner.
    int x0 = 256, x1 = -1, y0 = 256, y1 = -1;
    for (unsigned y = 160; y < 256; ++y)
        for (unsigned x = 0; x < 96; ++x)
            if (img.getPixel(x, y) == sf::Color(64, 64, 64)) {
                x0 = std::min(x0, int(x));
                x1 = std::max(x1, int(x));
                y0 = std::min(y0, int(y));
                y1 = std::max(y1, int(y));
            }
    ASSERT_GE(x1, 0) << "no dial";
    EXPECT_NEAR((x0 + x1 + 1) / 2.0, (left + right) / 2.0, 1.5) << "the dial's middle across";
    EXPECT_NEAR((y0 + y1 + 1) / 2.0, (top + bottom) / 2.0, 1.5) << "the dial's middle down";
    // The readout's letters keep inside the rim.
    EXPECT_LT(x0, left + 2);
    EXPECT_GT(x1, right - 4);
    // The game tells the dial where the picture draws it: the picture's middle at (C, V/2 + 24),
    // on a screen tall enough for the whole picture (400 high: its top at 224 - 128 = 96).
    EXPECT_EQ(game::Overworld::speedDialPlace(256, 400, 1), sf::IntRect(x0, y0 + 96, x1 - x0 + 1, y1 - y0 + 1));
}
