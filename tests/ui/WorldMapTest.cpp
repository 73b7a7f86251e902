// The world map: its view (centre, zoom, clamping, drag and keys), opening and closing, the
// cell codes read from sector images, the grids kept near the view, the terrain pieces and
// the grid lines with their latitudes, the icon area and the drawing of land and icons.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "Pictures.h"
#include "TestSupport.h"

#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Button.h"
#include "gui/Widget.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "towns/Town.h"
#include "ui/GUI.h"
#include "ui/worldmap/WorldMap.h"

using namespace game;
using testsupport::captureStdout;
using testsupport::linesContaining;

namespace {

void addWhiteWorldMapSprites(Game& g);

// A world map over a headless game with a world of the given size and a screen without window.
class WorldMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        setScaleFactor(1);
        map = g.worldMap;
        map->imageFolder = folder.path().string() + "/";
        map->keyHeld = [this](sf::Keyboard::Key key) { return held.count(key) > 0; };
        map->leftButtonHeld = [this] { return buttonHeld; };
    }
    void TearDown() override { setScaleFactor(1); }

    void setScreen(unsigned w, unsigned h, int scale) {
        setScaleFactor(scale);
        g.gui->screenSizeWithoutWindow = sf::Vector2u(w, h);
    }
    void setWorld(uint16_t tiles) {
        g.world->width = tiles;
        g.world->height = tiles;
    }
    // The icons' setting: a 640x480 window at scale 1 over a 4096-tile world with white
    // sprites, the map drawn into CANVAS around tile (1000, 1000). False when no canvas is made.
    bool drawIconsInto(sf::RenderTexture& canvas) {
        setScreen(640, 480, 1);
        setWorld(4096);
        addWhiteWorldMapSprites(g);
        if (!canvas.create(640, 480)) return false;
        map->drawTarget = &canvas;
        map->centerOn(1000, 1000);
        return true;
    }
    static sf::Event key(sf::Keyboard::Key code) {
        sf::Event e{};
        e.type = sf::Event::KeyPressed;
        e.key.code = code;
        return e;
    }
    static sf::Event mouse(sf::Event::EventType type, int x, int y) {
        sf::Event e{};
        e.type = type;
        if (type == sf::Event::MouseMoved) {
            e.mouseMove.x = x;
            e.mouseMove.y = y;
        } else {
            e.mouseButton.button = sf::Mouse::Left;
            e.mouseButton.x = x;
            e.mouseButton.y = y;
        }
        return e;
    }
    // A drag from (x, y) by (dx, dy), through the mouse events.
    void drag(int x, int y, int dx, int dy) {
        buttonHeld = true;
        map->onEventSystem(mouse(sf::Event::MouseButtonPressed, x, y));
        map->onEventSystem(mouse(sf::Event::MouseMoved, x + dx, y + dy));
        buttonHeld = false;
        map->onEventSystem(mouse(sf::Event::MouseButtonReleased, x + dx, y + dy));
    }

    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    WorldMap* map = nullptr;
    testsupport::TempDir folder;
    std::set<sf::Keyboard::Key> held;
    bool buttonHeld = false;
};

// A sector image: every tile discovered (alpha 255) and of one class in every zoom area.
sf::Image sectorImage(uint8_t r = 4) {
    sf::Image image;
    image.create(192, 128, sf::Color(r, 0, 0, 255));
    return image;
}

// ------------------------------------------------------------------------------------------
// The view

TEST_F(WorldMapTest, TheCentreStaysInsideTheWorldAndAWorldNarrowerThanTheViewKeepsItAtTheHalf) {
    struct Case {
        unsigned w, h;
        int scale, zoom;
        uint16_t world;
        float x, y, wantX, wantY;
    };
    const Case cases[] = {
        // 80 x 45 cells: at least (40, 22).
        {1280, 720, 2, 1, 4096, 0, 0, 40, 22},
        {1280, 720, 2, 1, 4096, 30.5f, 10, 40, 22},
        {1280, 720, 2, 1, 4096, 700.25f, 300, 700.25f, 300},
        // At zoom 4 on a 4096-tile world at most (984, 1002).
        {1280, 720, 2, 4, 4096, 5000, 5000, 984, 1002},
        // The 256-tile world: at zoom 2 and scale 1 the 128 cells are narrower than the 160 in
        // view, but taller than the 90; at zoom 4 and scale 2 the 64 cells are narrower than 80.
        {1280, 720, 1, 2, 256, 0, 0, 80, 45},
        {1280, 720, 1, 2, 256, 300, 300, 80, 83},
        {1280, 720, 2, 4, 256, 0, 0, 40, 22},
        {1280, 720, 2, 4, 256, 300, 300, 40, 42},
        // Bigger than the view in neither direction: both at the half, never negative.
        {1280, 720, 1, 4, 256, -50, -50, 80, 45},
    };
    for (const Case& c : cases) {
        setScreen(c.w, c.h, c.scale);
        setWorld(c.world);
        map->zoom = uint16_t(c.zoom);
        map->centreX = c.x;
        map->centreY = c.y;
        map->clampView();
        EXPECT_FLOAT_EQ(map->centreX, c.wantX) << c.world << " zoom " << c.zoom << " from " << c.x;
        EXPECT_FLOAT_EQ(map->centreY, c.wantY) << c.world << " zoom " << c.zoom << " from " << c.y;
    }
}

TEST_F(WorldMapTest, DraggingOverAWorldNarrowerThanTheViewNeverMovesItsCentre) {
    setScreen(1280, 720, 2);
    setWorld(256);
    map->zoom = 4;
    map->clampView();
    std::vector<float> seen;
    captureStdout([&] {
        for (int dx : {-300, -40, -5, 5, 40, 300}) {
            drag(600, 300, dx, 0);
            seen.push_back(map->centreX);
        }
    });
    for (float x : seen) EXPECT_FLOAT_EQ(x, 40.0f);
}

TEST_F(WorldMapTest, CentringDividesTheTileByTheZoomAndZoomingKeepsTheWorldPointInTheMiddle) {
    setScreen(1280, 720, 1);
    setWorld(4096);
    captureStdout([&] {
        map->centerOn(1000, 800);
        EXPECT_FLOAT_EQ(map->centreX, 1000);
        EXPECT_FLOAT_EQ(map->centreY, 800);
        map->onEventSystem(key(sf::Keyboard::Num2));
        EXPECT_EQ(map->zoom, 2);
        EXPECT_FLOAT_EQ(map->centreX, 500);
        EXPECT_FLOAT_EQ(map->centreY, 400);
        // The same zoom again changes nothing.
        map->centreX = 501.5f;
        map->onEventSystem(key(sf::Keyboard::Num2));
        EXPECT_FLOAT_EQ(map->centreX, 501.5f);
        map->onEventSystem(key(sf::Keyboard::Num3));
        EXPECT_EQ(map->zoom, 4);
        EXPECT_FLOAT_EQ(map->centreX, 250.75f);
        map->onEventSystem(key(sf::Keyboard::Num1));
        EXPECT_EQ(map->zoom, 1);
        EXPECT_FLOAT_EQ(map->centreX, 1003);
        map->centerOn(1003, 801);
        map->setZoom(4);
        map->centerOn(1003, 801);
        EXPECT_FLOAT_EQ(map->centreX, 250);
        EXPECT_FLOAT_EQ(map->centreY, 200);
        // Zoom levels the map does not have are refused.
        map->setZoom(3);
        EXPECT_EQ(map->zoom, 4);
    });
}

TEST_F(WorldMapTest, ADragMovesACellPerTenPixelsOnlyBeyondTwoPixels) {
    setScreen(1280, 720, 1);
    setWorld(4096);
    map->centerOn(500, 300);
    captureStdout([&] {
        drag(400, 400, 2, -2);
        EXPECT_FLOAT_EQ(map->centreX, 500);
        EXPECT_FLOAT_EQ(map->centreY, 300);
        drag(400, 400, 30, 0);
        EXPECT_FLOAT_EQ(map->centreX, 497);
        EXPECT_FLOAT_EQ(map->centreY, 300);
        drag(400, 400, 0, -3);
        EXPECT_FLOAT_EQ(map->centreY, 300.3f);
        // The mouse moving without the button held moves nothing.
        map->onEventSystem(mouse(sf::Event::MouseMoved, 0, 0));
        EXPECT_FLOAT_EQ(map->centreX, 497);
    });
    EXPECT_EQ(map->dragging, 0);
}

// The map's buttons take a release over them: the drag ends at the next move without the
// button instead of following the pointer.
TEST_F(WorldMapTest, ADragReleasedOverAButtonEndsAtTheNextMove) {
    setScreen(1280, 720, 1);
    setWorld(4096);
    map->centerOn(500, 300);
    captureStdout([&] {
        buttonHeld = true;
        map->onEventSystem(mouse(sf::Event::MouseButtonPressed, 600, 400));
        map->onEventSystem(mouse(sf::Event::MouseMoved, 570, 400));
        EXPECT_FLOAT_EQ(map->centreX, 503);
        buttonHeld = false; // released where the map never hears it
        map->onEventSystem(mouse(sf::Event::MouseMoved, 30, 25));
    });
    EXPECT_EQ(map->dragging, 0);
    EXPECT_FLOAT_EQ(map->centreX, 503);
    EXPECT_FLOAT_EQ(map->centreY, 300);
}

TEST_F(WorldMapTest, HeldKeysScrollByFrameTimeAndLeftAndUpWin) {
    setScreen(1280, 720, 2);
    setWorld(4096);
    map->centerOn(500, 300);
    g.frameTime = 0.1f; // 0.1 s x 15 cells x scale 2 = 3 cells
    struct Case {
        std::set<sf::Keyboard::Key> keys;
        float dx, dy;
    };
    using K = sf::Keyboard;
    const Case cases[] = {
        {{}, 0, 0},
        {{K::Left}, -3, 0},
        {{K::D}, 3, 0},
        {{K::Left, K::Right}, -3, 0},
        {{K::A, K::D}, -3, 0},
        {{K::Up, K::Down}, 0, -3},
        {{K::S}, 0, 3},
        {{K::W, K::S, K::Right}, 3, -3},
    };
    captureStdout([&] {
        for (const Case& c : cases) {
            map->centreX = 500;
            map->centreY = 300;
            held = c.keys;
            map->scrollByKeyboard();
            EXPECT_FLOAT_EQ(map->centreX, 500 + c.dx) << c.keys.size();
            EXPECT_FLOAT_EQ(map->centreY, 300 + c.dy) << c.keys.size();
        }
    });
}

TEST_F(WorldMapTest, IconsAndLabelsAreDrawnOnlyInsideTheirRectangleWhateverTheView) {
    setScreen(1280, 720, 1);
    map->centreX = 500;
    map->centreY = 300;
    EXPECT_FALSE(map->insideIconArea(451, 300));
    EXPECT_TRUE(map->insideIconArea(452, 300));
    EXPECT_TRUE(map->insideIconArea(547, 300));
    EXPECT_FALSE(map->insideIconArea(548, 300));
    EXPECT_TRUE(map->insideIconArea(500, 277));
    EXPECT_FALSE(map->insideIconArea(500, 276));
    EXPECT_TRUE(map->insideIconArea(500, 323));
    EXPECT_FALSE(map->insideIconArea(500, 324));
    // The view itself shows the cells 420 to 579.
    EXPECT_EQ(map->firstColumn(), 420);
    EXPECT_EQ(map->firstColumn() + map->cellsWide() - 1, 579);
    // A cell's centre on the screen: half a cell in from its corner.
    EXPECT_EQ(map->cellCentre(420, 255), sf::Vector2f(4, 4));
    setScaleFactor(2);
    map->centreX = 40.5f;
    map->centreY = 22;
    EXPECT_EQ(map->cellCentre(0, 0), sf::Vector2f(0, 8)); // (0 - 0.5)·16 + 8, (0 - 0)·16 + 8
}

// ------------------------------------------------------------------------------------------
// Opening and closing

TEST_F(WorldMapTest, OpeningTwiceBuildsTheButtonsAndTheIslandLabelOnce) {
    setScreen(1280, 720, 2);
    setWorld(256);
    g.state = STATE_EXPLORATION;
    const int palette = g.spriteManager->currentPalette();
    captureStdout([&] {
        map->open();
        map->open();
    });
    EXPECT_EQ(g.gui->transitionId, TRANSITION_ID_OPEN_WORLD_MAP);
    EXPECT_EQ(g.gui->transitionType, 1);
    EXPECT_EQ(map->savedState, STATE_EXPLORATION);
    EXPECT_EQ(map->savedPalette, palette);
    ASSERT_EQ(map->labels.size(), 1u);
    EXPECT_EQ(map->labels[0]->tileX, 494);
    EXPECT_EQ(map->labels[0]->tileY, 3946);
    gui::Widget* root = g.gui->getRootWidget(STATE_WORLD_MAP);
    ASSERT_EQ(root->getChildrenCount(), 4u);
    struct Want {
        int32_t id;
        sf::IntRect rect;
        int32_t zoom;
    };
    const Want want[] = {
        {hash("wmapclose"), {1280 - 66, 36, 32, 36}, 0},
        {hash("zoomBtn"), {32, 32, 48, 44}, 1},
        {hash("zoomBtn"), {88, 32, 48, 44}, 2},
        {hash("zoomBtn"), {144, 32, 48, 44}, 4},
    };
    for (size_t i = 0; i < 4; ++i) {
        gui::Widget* w = root->getChildAt(i);
        EXPECT_EQ(w->id, want[i].id) << i;
        EXPECT_EQ(w->userInts[0], want[i].zoom) << i;
        EXPECT_EQ(sf::IntRect(w->x, w->y, w->width, w->height), want[i].rect) << i;
    }
}

// The buttons are made once, but each opening places them for the window and scale of the day.
TEST_F(WorldMapTest, ReopeningAfterTheWindowChangedPlacesTheSameButtonsAgain) {
    setScreen(1280, 720, 2);
    setWorld(256);
    g.state = STATE_EXPLORATION;
    captureStdout([&] { map->open(); });
    gui::Widget* root = g.gui->getRootWidget(STATE_WORLD_MAP);
    ASSERT_EQ(root->getChildrenCount(), 4u);
    const gui::Widget* first = root->getChildAt(0);
    setScreen(800, 600, 1);
    captureStdout([&] { map->open(); });
    ASSERT_EQ(root->getChildrenCount(), 4u);
    EXPECT_EQ(root->getChildAt(0), first);
    const sf::IntRect want[] = {{800 - 33, 18, 16, 18}, {16, 16, 24, 22}, {44, 16, 24, 22}, {72, 16, 24, 22}};
    for (size_t i = 0; i < 4; ++i) {
        gui::Widget* w = root->getChildAt(i);
        EXPECT_EQ(sf::IntRect(w->x, w->y, w->width, w->height), want[i]) << i;
    }
}

TEST_F(WorldMapTest, EscapeAndTheCloseButtonCloseThroughTransitionTenAndZoomButtonsZoom) {
    setScreen(1280, 720, 1);
    setWorld(4096);
    g.state = STATE_EXPLORATION;
    captureStdout([&] { map->open(); });
    gui::Widget* root = g.gui->getRootWidget(STATE_WORLD_MAP);
    ASSERT_EQ(root->getChildrenCount(), 4u);

    g.gui->transitionId = -1;
    map->onEventSystem(key(sf::Keyboard::Escape));
    EXPECT_EQ(g.gui->transitionId, TRANSITION_ID_CLOSE_WORLD_MAP);
    g.gui->transitionId = -1;
    EXPECT_TRUE(map->onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, root->getChildAt(0), 0}));
    EXPECT_EQ(g.gui->transitionId, TRANSITION_ID_CLOSE_WORLD_MAP);

    captureStdout([&] { map->onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, root->getChildAt(3), 0}); });
    EXPECT_EQ(map->zoom, 4);
    captureStdout([&] { map->onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, root->getChildAt(2), 0}); });
    EXPECT_EQ(map->zoom, 2);
    // Other events of the buttons do nothing.
    map->onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED + 1, root->getChildAt(1), 0});
    EXPECT_EQ(map->zoom, 2);
}

TEST_F(WorldMapTest, ClosingRestoresThePaletteAndTheStateOfTheOpening) {
    setScreen(1280, 720, 1);
    setWorld(256);
    g.state = STATE_EXPLORATION;
    const int palette = g.spriteManager->currentPalette();
    captureStdout([&] {
        map->open();
        g.setState(STATE_WORLD_MAP);
        EXPECT_NE(g.spriteManager->currentPalette(), palette);
        map->close();
    });
    EXPECT_EQ(g.state, STATE_EXPLORATION);
    EXPECT_EQ(g.spriteManager->currentPalette(), palette);
}

// ------------------------------------------------------------------------------------------
// Cell codes and grids

TEST(WorldMapCells, CodesComeFromTheTileAlphaAndTheZoomPixelsClass) {
    struct Case {
        const char* what;
        int zoom;
        uint8_t r, neighbourR;
        uint8_t want;
    };
    const Case cases[] = {
        {"coast beside water", 1, 4, 0, 0x11},
        {"contour beside class 2", 1, 12, 8, 0x23},
        {"plain class 2", 1, 8, 8, 0x02},
        {"class 1 beside higher", 1, 4, 8, 0x01},
        {"coast at zoom 2", 2, 4, 0, 0x11},
        {"contour at zoom 4", 4, 12, 4, 0x23},
        {"class 3 beside class 1 is a contour only", 1, 12, 4, 0x23},
        {"high class wraps into four bits", 1, 68, 68, 0x01},
        {"water", 1, 0, 0, 0x00},
    };
    for (const Case& c : cases) {
        sf::Image image = sectorImage(c.r);
        const sf::Vector2i origin = mipLevelOffset(c.zoom);
        // The cell (5, 5) of the zoom area with the neighbour to its lower right.
        image.setPixel(unsigned(origin.x + 6), unsigned(origin.y + 6), sf::Color(c.neighbourR, 0, 0, 255));
        WorldMapGrid grid;
        EXPECT_TRUE(fillWorldMapGrid(grid, &image, c.zoom)) << c.what;
        EXPECT_EQ(int(grid.cells[5][5]), int(c.want)) << c.what;
    }
}

TEST(WorldMapCells, TheTileAtTheCellsCornerDecidesDiscovery) {
    for (int zoom : {1, 2, 4}) {
        sf::Image image = sectorImage(8);
        image.setPixel(0, 0, sf::Color(8, 0, 0, 128));
        // A discovered tile inside the block does not help; alpha 129 counts as discovered.
        image.setPixel(unsigned(zoom * 3), 0, sf::Color(8, 0, 0, 129));
        WorldMapGrid grid;
        fillWorldMapGrid(grid, &image, zoom);
        EXPECT_EQ(grid.cells[0][0], kMapCellUndiscovered) << zoom;
        EXPECT_EQ(grid.cells[0][3], 0x02) << zoom;
        EXPECT_EQ(grid.cells[0][1], 0x02) << zoom;
        // The cells past the zoom's area stay undiscovered.
        if (zoom > 1) EXPECT_EQ(grid.cells[0][128 / zoom], kMapCellUndiscovered) << zoom;
    }
}

// Every cell of random sectors (heights 0 to 4 with odd reds, discovered or not) at every zoom
// is coded as the contour rule and the class give it, pixel by pixel.
TEST(WorldMapCells, EveryCellFollowsTheContourRuleOnRandomSectors) {
    std::mt19937 random(11);
    for (int zoom : {1, 2, 4, 8}) {
        sf::Image image;
        image.create(192, 128);
        for (unsigned y = 0; y < 128; ++y)
            for (unsigned x = 0; x < 192; ++x)
                image.setPixel(x, y, sf::Color(sf::Uint8(4 * (random() % 5) + (random() % 7 == 0 ? 1 : 0)), 0, 0,
                                               sf::Uint8(random() % 4 ? 255 : 128 + random() % 3)));
        WorldMapGrid grid;
        ASSERT_TRUE(fillWorldMapGrid(grid, &image, zoom));
        const int m = 128 / zoom;
        const sf::Vector2i origin = mipLevelOffset(zoom);
        int mismatches = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                uint8_t expected = kMapCellUndiscovered;
                if (x < m && y < m && image.getPixel(unsigned(zoom * x), unsigned(zoom * y)).a > 128) {
                    const int c = image.getPixel(unsigned(origin.x + x), unsigned(origin.y + y)).r / 4;
                    const int e = (isContourPixel(image, x, y, 1, zoom) ? 1 : 0) + (isContourPixel(image, x, y, 3, zoom) ? 2 : 0);
                    expected = uint8_t(16 * e + c % 16);
                }
                mismatches += grid.cells[y][x] != expected;
            }
        EXPECT_EQ(mismatches, 0) << "zoom " << zoom;
    }
}

TEST(WorldMapCells, OnlyNeighboursInsideTheZoomAreaCount) {
    // The zoom-4 area is columns 128-159 and rows 64-95: the pixel right of its last column
    // and the one below its last row are water, but lie outside it.
    sf::Image image = sectorImage(4);
    image.setPixel(160, 64 + 10, sf::Color(0, 0, 0, 255));
    image.setPixel(128 + 10, 96, sf::Color(0, 0, 0, 255));
    EXPECT_FALSE(isContourPixel(image, 31, 10, 1, 4));
    EXPECT_FALSE(isContourPixel(image, 10, 31, 1, 4));
    // At zoom 2 the area is 64 wide: its column 63 is image column 191, the image's last.
    sf::Image two = sectorImage(4);
    two.setPixel(191, 5, sf::Color(0, 0, 0, 255));
    EXPECT_TRUE(isContourPixel(two, 62, 5, 1, 2));
    EXPECT_FALSE(isContourPixel(two, 60, 5, 1, 2));
    // Pixels outside the area are never contour pixels.
    EXPECT_FALSE(isContourPixel(two, 64, 5, 1, 2));
    EXPECT_FALSE(isContourPixel(two, -1, 5, 1, 2));
    EXPECT_EQ(mipLevelOffset(8), sf::Vector2i(128, 96));
    EXPECT_EQ(mipLevelOffset(3), sf::Vector2i(0, 0));
}

TEST(WorldMapCells, AnImageTooSmallOrMissingGivesUndiscoveredCells) {
    sf::Image small;
    small.create(191, 128, sf::Color(8, 0, 0, 255));
    sf::Image flat;
    flat.create(192, 127, sf::Color(8, 0, 0, 255));
    const sf::Image* images[] = {&small, &flat, nullptr};
    for (const sf::Image* image : images) {
        WorldMapGrid grid;
        grid.cells[7][7] = 3;
        EXPECT_FALSE(fillWorldMapGrid(grid, image, 1));
        EXPECT_EQ(grid.cells[7][7], kMapCellUndiscovered);
        EXPECT_EQ(grid.cells[127][127], kMapCellUndiscovered);
    }
}

TEST_F(WorldMapTest, GridsAreBuiltOncePerSectorInColumnOrderAndUnusableImagesSayIt) {
    setScreen(1280, 720, 1);
    setWorld(512); // 4 x 4 sectors; at zoom 4 one sector is 32 cells
    sectorImage(4).saveToFile(folder.file("m_0_0.png"));
    sf::Image small;
    small.create(100, 100, sf::Color(8, 0, 0, 255));
    small.saveToFile(folder.file("m_0_1.png"));
    folder.write("m_1_0.png", testsupport::noiseBytes(300));
    map->zoom = 4;
    map->clampView();
    const std::string out = captureStdout([&] { map->buildSectorImages(); });
    // 160 x 90 cells from (0, 0): sector columns 0-3, rows 0-2.
    std::string order;
    for (int sx = 0; sx < 4; ++sx)
        for (int sy = 0; sy < 3; ++sy) order += "Sector (" + std::to_string(sx) + ", " + std::to_string(sy) + ")\n";
    std::string sectors;
    size_t at = 0;
    while ((at = out.find("Sector (", at)) != std::string::npos) {
        const size_t end = out.find('\n', at);
        sectors += out.substr(at, end - at + 1);
        at = end;
    }
    EXPECT_EQ(sectors, order);
    EXPECT_EQ(linesContaining(out, "unusable"), 11);
    ASSERT_EQ(map->grids.size(), 12u);
    EXPECT_EQ(map->findCachedSector(0, 0)->cells[0][0], 0x01);
    EXPECT_EQ(map->findCachedSector(0, 1)->cells[0][0], kMapCellUndiscovered);
    EXPECT_EQ(map->findCachedSector(1, 0)->cells[31][31], kMapCellUndiscovered);
    // Built once: a second pass reads nothing.
    EXPECT_EQ(captureStdout([&] { map->buildSectorImages(); }), "");
}

// Sector images decoded once stay while the map is open: a zoom and back builds the same
// cells, and a file written anew since (or gone) is read again rather than served stale.
TEST_F(WorldMapTest, AZoomBuildsItsCellsFromTheFilesAsTheyAreNow) {
    setScreen(640, 480, 1);
    setWorld(512);
    auto write = [&](const std::string& name, uint8_t r, int secondsLater) {
        const std::string path = folder.file(name);
        const bool existed = std::filesystem::exists(path);
        const auto before = existed ? std::filesystem::last_write_time(path) : std::filesystem::file_time_type();
        sectorImage(r).saveToFile(path);
        // The clock of the file system may not have moved since the last writing.
        if (existed) std::filesystem::last_write_time(path, before + std::chrono::seconds(secondsLater));
    };
    for (int sx = 0; sx < 4; ++sx)
        for (int sy = 0; sy < 4; ++sy) write("m_" + std::to_string(sx) + "_" + std::to_string(sy) + ".png", 4, 0);
    map->centerOn(0, 0);
    captureStdout([&] { map->buildSectorImages(); });
    ASSERT_NE(map->findCachedSector(0, 0), nullptr);
    const uint8_t first = map->findCachedSector(0, 0)->cells[5][5];
    EXPECT_EQ(first, 0x01);

    struct Case {
        const char* what;
        uint8_t red;       // the new class x 4 of sector (0, 0); 0: the file is removed
        int secondsLater;  // its new time of writing
        uint8_t expected;  // the cell after a zoom and back
    };
    const Case cases[] = {
        {"nothing written", 255, 0, 0x01},
        {"written anew with another class", 8, 5, 0x02},
        {"removed", 0, 0, kMapCellUndiscovered},
        {"written again", 12, 0, 0x03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.red == 0)
            std::filesystem::remove(folder.file("m_0_0.png"));
        else if (c.red != 255)
            write("m_0_0.png", c.red, c.secondsLater);
        const std::string out = captureStdout([&] {
            map->setZoom(2);
            map->setZoom(1);
        });
        EXPECT_NE(out.find("Sector (0, 0)"), std::string::npos) << "the grid is built again";
        ASSERT_NE(map->findCachedSector(0, 0), nullptr);
        EXPECT_EQ(map->findCachedSector(0, 0)->cells[5][5], c.expected);
    }
}

TEST_F(WorldMapTest, ZoomingOutAtTheEdgeBuildsEverySectorTheClampedViewShows) {
    setScreen(1280, 720, 2); // 80 x 45 cells
    setWorld(1024);
    map->centerOn(0, 0);
    captureStdout([&] {
        map->buildSectorImages();
        map->setZoom(4);
    });
    EXPECT_FLOAT_EQ(map->centreX, 40);
    EXPECT_FLOAT_EQ(map->centreY, 22);
    // The clamped view shows the cells 0-79 and rows 0-44: sector columns 0-2, rows 0-1.
    for (int sx = 0; sx < 3; ++sx)
        for (int sy = 0; sy < 2; ++sy) EXPECT_NE(map->findCachedSector(sx, sy), nullptr) << sx << "," << sy;
    EXPECT_EQ(map->findCachedSector(3, 0), nullptr);
}

TEST_F(WorldMapTest, GridsFarFromTheViewAreDroppedAndNoSectorOutsideTheWorldIsRead) {
    setScreen(1280, 720, 1);
    setWorld(4096);
    map->centerOn(0, 0);
    const std::string first = captureStdout([&] { map->buildSectorImages(); });
    EXPECT_EQ(linesContaining(first, "Sector ("), 2); // 160 x 90 cells: (0, 0) and (1, 0)
    map->centerOn(3000, 3000);
    captureStdout([&] { map->buildSectorImages(); });
    EXPECT_EQ(map->findCachedSector(0, 0), nullptr);
    EXPECT_NE(map->findCachedSector(23, 23), nullptr);
    // Up against the far edge nothing past the last sector is asked for.
    map->centerOn(4095, 4095);
    const std::string edge = captureStdout([&] { map->buildSectorImages(); });
    EXPECT_EQ(linesContaining(edge, "Sector (32"), 0);
    EXPECT_EQ(linesContaining(edge, ", 32)"), 0);
    for (const WorldMapGrid* grid : map->grids) {
        EXPECT_LT(grid->sectorX, 32);
        EXPECT_LT(grid->sectorY, 32);
    }
}

// ------------------------------------------------------------------------------------------
// Terrain pieces, lines and latitudes

TEST(WorldMapPieces, EdgeImagesGoByLocalPositionAndTheInsideIsTurned) {
    struct Case {
        int pass;
        uint8_t code;
        int x, y;
        int image, rotation;
    };
    const Case cases[] = {
        {0, 0x11, 0, 5, WORLDMAP_IMAGE_EDGE2, 0},
        {0, 0x11, 5, 0, WORLDMAP_IMAGE_EDGE5, 0},
        {0, 0x11, 0, 0, WORLDMAP_IMAGE_EDGE2, 0},
        {0, 0x11, 127, 5, WORLDMAP_IMAGE_EDGE3, 0},
        {0, 0x11, 5, 127, WORLDMAP_IMAGE_EDGE4, 0},
        {0, 0x11, 5, 5, WORLDMAP_IMAGE_EDGE1, 1080}, // 90·(5 + 640 / 90)
        {0, 0x11, 1, 1, WORLDMAP_IMAGE_EDGE1, 180},
        {0, kMapCellUndiscovered, 5, 5, WORLDMAP_IMAGE_UNDISCOVERED, 0},
        {2, 0x23, 0, 9, WORLDMAP_IMAGE_EDGE2_LIGHT, 0},
        {2, 0x23, 9, 0, WORLDMAP_IMAGE_EDGE5_LIGHT, 0},
        {2, 0x23, 127, 9, WORLDMAP_IMAGE_EDGE3_LIGHT, 0},
        {2, 0x23, 9, 127, WORLDMAP_IMAGE_EDGE4_LIGHT, 0},
        {2, 0x23, 5, 5, WORLDMAP_IMAGE_EDGE1_LIGHT, 1080},
        {1, 0x01, 2, 90, WORLDMAP_IMAGE_CLEAR, 90 * (2 + 128)},
        {1, 0x02, 5, 5, WORLDMAP_IMAGE_CLEAR, 1080},
        {3, 0x03, 5, 5, WORLDMAP_IMAGE_CLEAR, 1080},
        {3, 0x05, 5, 5, WORLDMAP_IMAGE_CLEAR, 1080},
    };
    for (const Case& c : cases) {
        const WorldMapPiece piece = worldMapPiece(c.pass, c.code, c.x, c.y, 1000, 1000, 128);
        EXPECT_EQ(piece.image, c.image) << "pass " << c.pass << " at " << c.x << "," << c.y;
        EXPECT_EQ(piece.rotation, c.rotation) << "pass " << c.pass << " at " << c.x << "," << c.y;
    }
}

TEST(WorldMapPieces, EachCodeAppearsInItsPassesOnly) {
    // Which of the passes 0-3 draw something for a code (pass 4 is the scattered detail).
    const std::map<int, std::string> want = {
        {0x00, "...."}, {kMapCellUndiscovered, "x..."}, {0x11, "x..."}, {0x01, ".x.."},
        {0x02, ".x.."}, {0x23, "..x."}, {0x03, "...x"}, {0x0F, "...x"},
    };
    for (const auto& [code, passes] : want) {
        std::string got;
        for (int pass = 0; pass < 4; ++pass)
            got += worldMapPiece(pass, uint8_t(code), 5, 5, 1000, 1000, 128).image >= 0 ? 'x' : '.';
        EXPECT_EQ(got, passes) << code;
    }
}

TEST(WorldMapPieces, LandDetailFollowsTheCellsOwnNumbers) {
    // Row 0: b = column, and (b + 5·(b mod 23)) mod 105 = 9 first at column 19.
    EXPECT_TRUE(worldMapHasDetail(19, 0, 128));
    EXPECT_FALSE(worldMapHasDetail(18, 0, 128));
    EXPECT_EQ(worldMapPiece(4, 0x01, 19, 0, 19, 0, 128).image, WORLDMAP_IMAGE_LAND_DETAIL);
    EXPECT_EQ(worldMapPiece(4, 0x11, 19, 0, 19, 0, 128).image, WORLDMAP_IMAGE_LAND_DETAIL);
    // Not on water nor on undiscovered cells; the local position does not matter.
    EXPECT_EQ(worldMapPiece(4, 0x00, 19, 0, 19, 0, 128).image, -1);
    EXPECT_EQ(worldMapPiece(4, kMapCellUndiscovered, 19, 0, 19, 0, 128).image, -1);
    EXPECT_EQ(worldMapPiece(4, 0x01, 3, 3, 18, 0, 128).image, -1);
    // Row 1 of a 128-cell sector: b = 128 + column, factor 6.
    int found = -1;
    for (int column = 0; column < 128 && found < 0; ++column)
        if (worldMapHasDetail(column, 1, 128)) found = column;
    ASSERT_GE(found, 0);
    const int b = 128 + found;
    EXPECT_EQ((b + (b % 23) * 6) % 105, 9);
}

TEST(WorldMapLines, RowLinesStartAtTheMultipleOfNinetyAndCarryTheirLatitude) {
    const std::vector<int> rows = worldMapLineRows(460, 90);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 450);
    EXPECT_EQ(rows[1], 495);
    EXPECT_EQ(rows.back(), 675); // below 450 + 90 + 180
    EXPECT_EQ(rows.size(), 6u);
    EXPECT_EQ(worldMapLatitude(1, 450), 80);
    EXPECT_EQ(worldMapLatitude(4, 450), 50);
    EXPECT_EQ(worldMapLatitude(1, 495), 79);
    EXPECT_EQ(worldMapLatitude(1, 0), 90);
    const std::vector<int> columns = worldMapLineColumns(100, 160);
    EXPECT_EQ(columns.front(), 96);
    EXPECT_EQ(columns.back(), 288); // below 96 + 160 + 64
    EXPECT_EQ(columns.size(), 7u);
    EXPECT_EQ(worldMapLineColumns(0, 80).size(), 4u); // 0 .. 96
    EXPECT_EQ(worldMapLineRows(0, 45).front(), 0);
    EXPECT_EQ(worldMapLineRows(0, 45).size(), 4u); // 0 .. 135
}

// ------------------------------------------------------------------------------------------
// Drawing

// Every picture of the world map group as a small white square, the icon sheet three frames
// wide, each anchored at its centre as the game's table has it.
void addWhiteWorldMapSprites(Game& g) {
    for (int i = 0; i <= WORLDMAP_IMAGE_COMPASS; ++i) {
        sf::Image image;
        if (i == WORLDMAP_IMAGE_ICONS) image.create(45, 15, sf::Color::White);
        else if (i == WORLDMAP_IMAGE_LINE_H || i == WORLDMAP_IMAGE_LINE_V) image.create(1, 1, sf::Color::Transparent);
        else image.create(8, 8, sf::Color::White);
        SpriteRecord* record = g.spriteManager->addSprite(image, SPRITES_WORLDMAP);
        SpriteManager::setSpriteOrigin(record->sprite, 4);
    }
}

// The world map group with only its two line pieces visible: solid white, 256 pixels long and
// anchored top-left as the game's table has them.
void addWhiteGridLineSprites(Game& g) {
    for (int i = 0; i <= WORLDMAP_IMAGE_COMPASS; ++i) {
        sf::Image image;
        if (i == WORLDMAP_IMAGE_LINE_H) image.create(256, 1, sf::Color::White);
        else if (i == WORLDMAP_IMAGE_LINE_V) image.create(1, 256, sf::Color::White);
        else image.create(1, 1, sf::Color::Transparent);
        SpriteRecord* record = g.spriteManager->addSprite(image, SPRITES_WORLDMAP);
        SpriteManager::setSpriteOrigin(record->sprite, 0);
    }
}

TEST_F(WorldMapTest, TheTerrainCoversLandAndUndiscoveredCellsAndLeavesWaterBare) {
    for (int scale : {1, 2}) {
        setScreen(640, 480, scale);
        setWorld(256);
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(640, 480));
        map->drawTarget = &canvas;
        if (g.spriteManager->groupSprites(SPRITES_WORLDMAP).empty()) addWhiteWorldMapSprites(g);
        for (int i = 0; i <= WORLDMAP_IMAGE_COMPASS; ++i)
            g.spriteManager->groupSprites(SPRITES_WORLDMAP)[size_t(i)]->sprite->setScale(float(scale), float(scale));
        // Sector (0, 0): water with an undiscovered corner and a land block.
        sf::Image image = sectorImage(0);
        for (unsigned y = 0; y < 4; ++y)
            for (unsigned x = 0; x < 4; ++x) image.setPixel(x, y, sf::Color(0, 0, 0, 0));
        for (unsigned y = 10; y < 14; ++y)
            for (unsigned x = 10; x < 14; ++x) image.setPixel(x, y, sf::Color(8, 0, 0, 255));
        image.saveToFile(folder.file("m_0_0.png"));
        map->grids.clear();
        map->zoom = 1;
        map->centerOn(0, 0);
        captureStdout([&] { map->buildSectorImages(); });
        canvas.clear(sf::Color::Black);
        map->drawTerrain();
        canvas.display();
        const sf::Image shot = canvas.getTexture().copyToImage();
        auto at = [&](int column, int row) {
            const sf::Vector2f c = map->cellCentre(column, row);
            return shot.getPixel(unsigned(c.x), unsigned(c.y));
        };
        EXPECT_EQ(at(1, 1), sf::Color::White) << scale;
        EXPECT_EQ(at(11, 11), sf::Color::White) << scale;
        EXPECT_EQ(at(20, 20), sf::Color::Black) << scale;
        EXPECT_EQ(at(11, 20), sf::Color::Black) << scale;
        // One draw per image used: undiscovered, clear land and the latitudes' lines.
        EXPECT_LE(map->terrainDrawCalls, 4u) << scale;
        for (WorldMapGrid* grid : map->grids) delete grid;
        map->grids.clear();
        map->drawTarget = nullptr;
    }
}

// The first row line may lie far above the screen (up to 89 cells above the first visible
// row); the column lines must still run down to the screen's bottom edge.
TEST_F(WorldMapTest, ColumnLinesRunFromTheTopToTheBottomOfTheScreenWhereverTheView) {
    struct Case {
        const char* name;
        int scale;
        float centreX, centreY;
    };
    const Case cases[] = {
        {"first row line on the top edge", 1, 500.0f, 135.0f},
        {"first row line 80 cells above", 1, 500.0f, 215.0f},
        {"first row line 89 cells above, between cells", 1, 500.0f, 224.5f},
        {"scale 2, first row line 85 cells above", 2, 500.0f, 197.0f},
        {"scale 2, first row line 89 cells above", 2, 500.0f, 201.5f},
    };
    const unsigned W = 1280, H = 720;
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(W, H));
    map->drawTarget = &canvas;
    setWorld(4096);
    addWhiteGridLineSprites(g);
    for (const Case& c : cases) {
        setScreen(W, H, c.scale);
        for (SpriteRecord* record : g.spriteManager->groupSprites(SPRITES_WORLDMAP))
            record->sprite->setScale(float(c.scale), float(c.scale));
        map->zoom = 1;
        map->centreX = c.centreX;
        map->centreY = c.centreY;
        canvas.clear(sf::Color::Black);
        map->drawTerrain();
        canvas.display();
        const sf::Image shot = canvas.getTexture().copyToImage();
        // A column line's screen x, as the map places it.
        const int cellPixels = 8 * c.scale;
        const int firstLine = map->firstColumn() - map->firstColumn() % 32;
        int lines = 0;
        for (int column = firstLine;; column += 32) {
            const int x = int((float(column) - (map->centreX - float(map->cellsWide() / 2))) * float(cellPixels));
            if (x >= int(W)) break;
            if (x < 0) continue;
            ++lines;
            int bare = -1;
            for (unsigned y = 0; y < H && bare < 0; ++y)
                if (shot.getPixel(unsigned(x), y) != sf::Color::White) bare = int(y);
            EXPECT_EQ(bare, -1) << c.name << ": the line at column " << column << " (x " << x << ") is missing from y "
                                << bare;
        }
        EXPECT_GE(lines, 2) << c.name;
    }
    map->drawTarget = nullptr;
}

// The land kept in a texture shows, pixel for pixel, what drawing its pieces directly shows:
// with the game's own images and fonts (turned pieces overlapping their neighbours, grid lines
// and latitudes), at scales 1 and 2, zooms 1 and 2, and a view between cells; copied over a
// target of the screen's size, drawn over a larger one.
TEST_F(WorldMapTest, TheKeptLandShowsWhatDrawingItsPiecesDirectlyShows) {
    {
        testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
        captureStdout([&] {
            g.spriteManager->loadAll(false);
            g.fonts->reloadFonts();
        });
    }
    ASSERT_NE(g.spriteManager->getSprite(WORLDMAP_IMAGE_CLEAR, SPRITES_WORLDMAP), nullptr);
    setWorld(1024);
    // Sectors of random heights in every zoom's area: coasts, contours, undiscovered corners.
    std::mt19937 random(5);
    for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            sf::Image image = sectorImage(0);
            for (unsigned y = 0; y < 128; ++y)
                for (unsigned x = 0; x < 192; ++x)
                    image.setPixel(x, y, sf::Color(sf::Uint8(4 * (random() % 5)), 0, 0, random() % 9 ? 255 : 0));
            image.saveToFile(folder.file("m_" + std::to_string(sx) + "_" + std::to_string(sy) + ".png"));
        }
    g.world->numberOfTowns = 1;
    g.world->townX[0] = 200;
    g.world->townY[0] = 150;
    struct Case {
        int scale, zoom;
        float centreX, centreY;
        unsigned beyondScreen; // pixels of target right of and below the screen
    };
    const Case cases[] = {{1, 1, 200.0f, 150.0f, 0},  {1, 2, 100.5f, 75.25f, 0}, {2, 1, 201.5f, 149.0f, 0},
                          {2, 2, 99.0f, 76.5f, 0},    {1, 1, 200.0f, 150.0f, 40}, {2, 2, 99.0f, 76.5f, 24}};
    for (const Case& c : cases) {
        const unsigned screenW = 1024, screenH = 640;
        setScreen(screenW, screenH, c.scale);
        const unsigned W = screenW + c.beyondScreen, H = screenH + c.beyondScreen;
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(W, H));
        map->drawTarget = &canvas;
        map->zoom = uint16_t(c.zoom);
        map->centreX = c.centreX;
        map->centreY = c.centreY;
        captureStdout([&] { map->buildSectorImages(); });
        ASSERT_FALSE(map->grids.empty());
        auto shot = [&](bool kept) {
            map->cacheLand = kept;
            canvas.clear(sf::Color::Red);
            map->draw();
            canvas.display();
            return canvas.getTexture().copyToImage();
        };
        const sf::Image direct = shot(false);
        const sf::Image kept = shot(true);
        // The screen's part of the target: past it drawing directly lets pieces run on.
        int differing = 0, firstX = -1, firstY = -1;
        for (unsigned y = 0; y < screenH; ++y)
            for (unsigned x = 0; x < screenW; ++x)
                if (direct.getPixel(x, y) != kept.getPixel(x, y) && differing++ == 0) {
                    firstX = int(x);
                    firstY = int(y);
                }
        EXPECT_EQ(differing, 0) << "scale " << c.scale << " zoom " << c.zoom << ": first at " << firstX << ", "
                                << firstY;
        // The land was composed, not drawn piece by piece: one call for the pieces, then the lines.
        EXPECT_LE(map->terrainDrawCalls, 3u) << "scale " << c.scale;
        // The land showed something besides the paper.
        std::set<uint32_t> colours;
        for (unsigned y = 0; y < H; y += 7)
            for (unsigned x = 0; x < W; x += 7) colours.insert(kept.getPixel(x, y).toInteger());
        EXPECT_GE(colours.size(), 3u) << "scale " << c.scale;
        for (WorldMapGrid* grid : map->grids) delete grid;
        map->grids.clear();
        map->drawTarget = nullptr;
    }
}

// After a discovery (read when the map opens) and after a change of zoom the kept land shows
// the new land, pixel for pixel as drawing its pieces directly does, at scales 1 and 2: a
// drawing kept from before either would show the old land.
TEST_F(WorldMapTest, AfterADiscoveryOrAZoomTheKeptLandShowsTheNewLand) {
    {
        testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
        captureStdout([&] {
            g.spriteManager->loadAll(false);
            g.fonts->reloadFonts();
        });
    }
    ASSERT_NE(g.spriteManager->getSprite(WORLDMAP_IMAGE_CLEAR, SPRITES_WORLDMAP), nullptr);
    setWorld(1024);
    // Sectors of random heights, every other one not yet discovered.
    auto writeSectors = [&](bool allDiscovered) {
        std::mt19937 random(11);
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
                const bool discovered = allDiscovered || (sx + sy) % 2 == 0;
                sf::Image image = sectorImage(0);
                for (unsigned y = 0; y < 128; ++y)
                    for (unsigned x = 0; x < 192; ++x)
                        image.setPixel(x, y, sf::Color(sf::Uint8(4 * (random() % 5)), 0, 0, discovered ? 255 : 0));
                image.saveToFile(folder.file("m_" + std::to_string(sx) + "_" + std::to_string(sy) + ".png"));
            }
    };
    const unsigned W = 800, H = 600;
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        setScreen(W, H, scale);
        writeSectors(false);
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(W, H));
        map->drawTarget = &canvas;
        captureStdout([&] {
            map->open();
            map->setZoom(1);
        });
        map->centreX = 256.0f;
        map->centreY = 256.0f;
        captureStdout([&] { map->buildSectorImages(); });
        auto shot = [&](bool kept) {
            map->cacheLand = kept;
            canvas.clear(sf::Color::Red);
            map->draw();
            canvas.display();
            return canvas.getTexture().copyToImage();
        };
        const sf::Image before = shot(true);

        // A discovery: the world's images now show every sector, and the map opens again.
        writeSectors(true);
        captureStdout([&] {
            map->open();
            map->buildSectorImages();
        });
        const sf::Image discovered = shot(true);
        EXPECT_GT(testsupport::differingPixels(before, discovered), 0) << "the discovered land shows";
        EXPECT_EQ(testsupport::differingPixels(discovered, shot(false)), 0);

        // A change of zoom.
        captureStdout([&] { map->setZoom(2); });
        const sf::Image zoomed = shot(true);
        EXPECT_GT(testsupport::differingPixels(discovered, zoomed), 0) << "the zoomed land shows";
        EXPECT_EQ(testsupport::differingPixels(zoomed, shot(false)), 0);

        map->cacheLand = true;
        map->drawTarget = nullptr;
    }
}

// The land is drawn again only when what it shows changes: the view, the zoom, the palette
// or the grids; the icons over it move without it.
TEST_F(WorldMapTest, TheLandIsDrawnAgainOnlyWhenWhatItShowsChanges) {
    setScreen(640, 480, 1);
    setWorld(1024);
    addWhiteWorldMapSprites(g);
    for (int sx = 0; sx < 8; ++sx)
        for (int sy = 0; sy < 8; ++sy) {
            sf::Image image = sectorImage(8);
            image.saveToFile(folder.file("m_" + std::to_string(sx) + "_" + std::to_string(sy) + ".png"));
        }
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(640, 480));
    map->drawTarget = &canvas;
    map->centerOn(500, 500);
    captureStdout([&] { map->buildSectorImages(); });
    auto frame = [&] {
        canvas.clear();
        map->draw();
        canvas.display();
        return map->landRedraws;
    };
    const uint32_t first = frame();
    EXPECT_EQ(frame(), first) << "nothing changed";
    g.world->townX[0] = 510;
    g.world->numberOfTowns = 1;
    EXPECT_EQ(frame(), first) << "an icon moved";
    captureStdout([&] { map->setZoom(2); });
    EXPECT_EQ(frame(), first + 1) << "the zoom";
    EXPECT_EQ(frame(), first + 1);
    map->centreX += 0.5f;
    EXPECT_EQ(frame(), first + 2) << "the view";
    captureStdout([&] { g.spriteManager->applyPaletteSetting(g.spriteManager->currentPalette() == 1 ? 3 : 1); });
    EXPECT_EQ(frame(), first + 3) << "the palette";
    captureStdout([&] { map->open(); });
    EXPECT_EQ(frame(), first + 4) << "the grids read again for new discoveries";
    EXPECT_EQ(frame(), first + 4);
    map->drawTarget = nullptr;
}

TEST_F(WorldMapTest, IconsShowTheTownsAndThePartyOrAtSeaTheFleet) {
    sf::RenderTexture canvas;
    ASSERT_TRUE(drawIconsInto(canvas));
    g.world->numberOfTowns = 1;
    g.world->townX[0] = 1010;
    g.world->townY[0] = 1000;
    SShipRepresentation ship;
    ship.x = 990.0f * 4;
    ship.y = 1000.0f * 4;
    g.overworld->ships.push_back(ship);
    auto shot = [&] {
        canvas.clear(sf::Color::Black);
        map->drawIcons();
        canvas.display();
        return canvas.getTexture().copyToImage();
    };
    auto pixel = [&](const sf::Image& image, int column, int row) {
        const sf::Vector2f c = map->cellCentre(column, row);
        return image.getPixel(unsigned(c.x), unsigned(c.y));
    };
    map->savedState = STATE_OVERWORLD;
    const sf::Image sea = shot();
    EXPECT_EQ(pixel(sea, 1010, 1000), sf::Color::White);
    EXPECT_EQ(pixel(sea, 990, 1000), sf::Color::White);
    map->savedState = STATE_EXPLORATION;
    const sf::Image land = shot();
    EXPECT_EQ(pixel(land, 1010, 1000), sf::Color::White);
    EXPECT_EQ(pixel(land, 990, 1000), sf::Color::Black);
    // Outside the icon rectangle nothing is drawn, though the cell is in view.
    g.world->townX[0] = uint16_t(1000 - 40);
    const sf::Image culled = shot();
    EXPECT_EQ(pixel(culled, 960, 1000), sf::Color::Black);
    map->drawTarget = nullptr;
}

// On the local map the party's vessels are shown where they lie; one still in the yard lies in a
// town's harbour, and the place it was made with shows nothing.
TEST_F(WorldMapTest, OnTheLocalMapAVesselInTheYardIsNotShown) {
    sf::RenderTexture canvas;
    ASSERT_TRUE(drawIconsInto(canvas));
    g.world->numberOfTowns = 0;
    Ship* yard = g.party->createShip();
    yard->state.flags = SHIP_UNDER_CONSTRUCTION;
    yard->setPosition(1005.0f * 32 + 16, 1000.0f * 32 + 16);
    Ship* afloat = g.party->createShip();
    afloat->setPosition(990.0f * 32 + 16, 1000.0f * 32 + 16);
    g.party->vessels = {yard, afloat};
    canvas.clear(sf::Color::Black);
    map->savedState = STATE_EXPLORATION;
    map->drawIcons();
    canvas.display();
    const sf::Image image = canvas.getTexture().copyToImage();
    const sf::Vector2f atSea = map->cellCentre(990, 1000);
    EXPECT_EQ(image.getPixel(unsigned(atSea.x), unsigned(atSea.y)), sf::Color::White) << "the vessel afloat";
    const sf::Vector2f inYard = map->cellCentre(1005, 1000);
    EXPECT_EQ(image.getPixel(unsigned(inYard.x), unsigned(inYard.y)), sf::Color::Black) << "the vessel in the yard";
    map->drawTarget = nullptr;
}

// At the smallest zoom the three towns' cells lie two to eight cells apart: their names, each
// asking for the place over its icon, are placed apart from each other and off the other cells'
// icons (the party stands in Cape Verity), at scales 1 and 2; a name with room keeps its place.
TEST(WorldMapLabels, TheTownsNamesStandApartAndOffTheOtherIcons) {
    for (int s : {1, 2}) {
        const int cell = 8 * s;
        struct Town {
            const char* name;
            int column, row, width; // the name's width at scale 1 in the map's font
        } const towns[] = {{"Harrowmouth", 36, 23, 77}, {"Saltmarsh Landing", 28, 24, 117}, {"Cape Verity", 40, 22, 75}};
        std::vector<sf::IntRect> asked, icons;
        std::vector<sf::Vector2i> anchors;
        for (const Town& town : towns) {
            const sf::Vector2i centre(town.column * cell + 4 * s, town.row * cell + 4 * s);
            anchors.push_back(centre);
            asked.emplace_back(centre.x - town.width * s / 2, centre.y - 20 * s, town.width * s, 13 * s);
            icons.emplace_back(centre.x - 7 * s, centre.y - 7 * s, 15 * s, 15 * s);
        }
        icons.push_back(icons[2]); // the party in Cape Verity
        const std::vector<sf::IntRect> placed = placeMapLabels(asked, anchors, icons, s);
        ASSERT_EQ(placed.size(), 3u);
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].width, asked[i].width);
            EXPECT_EQ(placed[i].left, asked[i].left) << towns[i].name << ": centred over its icon";
            // The outline reaches a scaled pixel round each.
            const sf::IntRect outlined(placed[i].left - s, placed[i].top - s, placed[i].width + 2 * s,
                                       placed[i].height + 2 * s);
            for (size_t j = 0; j < placed.size(); ++j) {
                if (j == i) continue;
                EXPECT_FALSE(outlined.intersects(placed[j])) << towns[i].name << " over " << towns[j].name << " at scale " << s;
                EXPECT_FALSE(outlined.intersects(icons[j])) << towns[i].name << " over the icon of " << towns[j].name;
            }
        }
        // Far apart, each keeps the place it asked for.
        std::vector<sf::IntRect> apart = asked;
        std::vector<sf::Vector2i> apartAnchors = anchors;
        for (size_t i = 0; i < apart.size(); ++i) {
            apart[i].left += int(i) * 200 * s;
            apartAnchors[i].x += int(i) * 200 * s;
        }
        EXPECT_EQ(placeMapLabels(apart, apartAnchors, {}, s), apart);
    }
}

// Opened from a town, the map shows the party in that town: the place a member had on the map
// it left (the tutorial's island, a coast long sailed from) shows no one.
TEST_F(WorldMapTest, FromATownThePartyIsShownInTheTown) {
    sf::RenderTexture canvas;
    ASSERT_TRUE(drawIconsInto(canvas));
    g.world->numberOfTowns = 3;
    for (int t = 0; t < 3; ++t) {
        g.world->townX[t] = uint16_t(1000 + 10 * t);
        g.world->townY[t] = 1000;
    }
    g.townState->townIndex = 1;
    Player* member = nullptr;
    captureStdout([&] { member = g.party->addMember(0); });
    member->setPosition(990.0f * 32 + 16, 1000.0f * 32 + 16);
    canvas.clear(sf::Color::Black);
    map->savedState = STATE_TOWN;
    map->drawIcons();
    canvas.display();
    const sf::Image image = canvas.getTexture().copyToImage();
    const sf::Vector2f left = map->cellCentre(990, 1000);
    EXPECT_EQ(image.getPixel(unsigned(left.x), unsigned(left.y)), sf::Color::Black);
    const sf::Vector2f here = map->cellCentre(1010, 1000);
    EXPECT_EQ(image.getPixel(unsigned(here.x), unsigned(here.y)), sf::Color::White);
    map->drawTarget = nullptr;
}

} // namespace
