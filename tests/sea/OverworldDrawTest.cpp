// The sailing map over hand-made sector images: what the update's survey makes of each pixel
// (the blocked grid the ships collide with, read by the update alone and left alone by the
// drawing), what the lead ship's sight rays let through,
// towns and their names, points of interest sighted again on their return, the pointers and
// wind aids of the overlay, the ship's frame by heading and the sea's cells. The tests read the
// frame's picture; the last ones paint it and compare the batched picture with the one drawn
// item by item, with the game's own images and fonts, at scales 1 and 2.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <SFML/Graphics.hpp>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "SeaCanvas.h"

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"
#include "gui/text/BitmapFont.h"
#include "map/view/Viewport.h"
#include "script/ScriptHost.h"
#include "sea/Overworld.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;

namespace {

constexpr int kCanvasW = 640, kCanvasH = 480;
const sf::Color kSea(0, 0, 0, 255);
const sf::Color kLow(4, 0, 0, 255); // land of height class 1

// Positions the drawing uses, named as the sprite tables name them.
constexpr int kMapLandImage = 36, kMapObjectsImage = 40; // SPRITES_GUI
constexpr int kTownImage = 4, kForestImage = 5, kForest2Image = 6, kArrowImage = 3, kVaneImage = 7,
              kTailwindImage = 8, kHeadwindImage = 9, kPointerImage = 20, kPoiImage = 21, kShipImage = 1; // SPRITES_OVERWORLD

// Town keys read as the town's name.
struct TownNames : Localization {
    using Localization::Localization;
    std::string getTranslation(const std::string& key) override {
        if (key == "town1") return "Harrowmouth";
        if (key == "town2") return "Saltmarsh Landing";
        if (key == "town3") return "Cape Verity";
        return key;
    }
};

class OverworldDrawing : public SeaCanvas {
protected:
    static void SetUpTestSuite() {
        SeaCanvas::SetUpTestSuite();
        shared->localization = new TownNames(shared);
    }

    void SetUp() override {
        openSea(kCanvasW, kCanvasH, 256, 256);
        useScale(1);
        game->difficulty = 0;
        for (int sy = 0; sy < 2; ++sy)
            for (int sx = 0; sx < 2; ++sx) imageSector(sx, sy);
    }
    void TearDown() override {
        closeSea();
        if (game->luaState) {
            lua_close(game->luaState);
            game->luaState = nullptr;
        }
        delete game->luaHandler;
        game->luaHandler = nullptr;
    }

    void useScale(int s) {
        if (scaleFactor() != s || !scaled) {
            setScaleFactor(s);
            game->spriteManager->rescaleSprites();
            testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
            testsupport::captureStdout([&] { game->fonts->reloadFonts(); });
            scaled = true;
        }
        showView(canvasW(), canvasH());
    }
    static int canvasW() { return kCanvasW * scaleFactor(); }
    static int canvasH() { return kCanvasH * scaleFactor(); }

    // The lead ship at the centre of a tile, the view centred on it as the sea centres it, and
    // the waters round it surveyed as the update leaves them.
    void placeFleet(int tileX, int tileY, float heading = 90.0f) {
        const SShipRepresentation& lead = placeLead(tileX, tileY, heading);
        centreOn(int(lead.x), int(lead.y));
    }
    void centreOn(int ix, int iy) {
        const int s = scaleFactor();
        overworld->viewCentre = sf::Vector2f(float(ix), float(iy));
        overworld->viewOrigin = sf::Vector2f(float(ix - (canvasW() / s) / 2), float(iy - (canvasH() / s / 2 + 13 * s)));
        overworld->surveyWaters();
    }
    // The grid cell of a tile in the window last built.
    int cell(int x, int y) const {
        return overworld->blockedGrid[x - overworld->gridOrigin.x][y - overworld->gridOrigin.y];
    }
    // Where a tile's ground lies on screen.
    sf::Vector2f tileScreen(int x, int y) const {
        const float s = float(scaleFactor());
        return sf::Vector2f((4.0f * x - overworld->viewOrigin.x) * s, (4.0f * y - overworld->viewOrigin.y) * s);
    }

    bool groundDrawnAt(int x, int y) const {
        const sf::Vector2f at = tileScreen(x, y) - sf::Vector2f(float(scaleFactor()), float(scaleFactor()));
        for (const OverworldDrawItem& item : spritesOf(SPRITES_GUI, kMapLandImage))
            if (item.position == at) return true;
        return false;
    }
    std::vector<std::string> labels() const { return overworld->picture.labels; }

    // The end of a frame as the game runs it: the update's survey of the waters round the view,
    // then the drawing, into nothing (the picture only).
    void drawFrame() {
        overworld->surveyWaters();
        overworld->onDraw();
    }

    inline static bool scaled = false;
};

TEST_F(OverworldDrawing, LandPassClassifiesEachPixelIntoTheBlockedGrid) {
    placeFleet(100, 100);
    // Window 70-129, centre tile 100: the inner area is 76-124.
    world->numberOfTowns = 3;
    const int towns[3][2] = {{104, 96}, {96, 104}, {110, 110}};
    for (int t = 0; t < 3; ++t) {
        world->townX[t] = uint16_t(towns[t][0]);
        world->townY[t] = uint16_t(towns[t][1]);
    }
    struct Case {
        const char* what;
        int x, y;
        sf::Color pixel;
        int expected;
    };
    const Case cases[] = {
        {"open water", 90, 90, kSea, SEA_WATER},
        {"R 1 is water", 91, 91, sf::Color(1, 0, 0), SEA_WATER},
        {"R 128 is water", 93, 91, sf::Color(128, 0, 0), SEA_WATER},
        {"R 129 is water", 95, 91, sf::Color(129, 0, 0), SEA_WATER},
        {"R 2 is land", 91, 93, sf::Color(2, 0, 0), SEA_LAND},
        {"R 130 is land", 93, 93, sf::Color(130, 0, 0), SEA_LAND},
        {"height class 1", 95, 93, kLow, SEA_LAND},
        {"feature on an odd tile is land", 97, 95, sf::Color(0, 3, 0), SEA_LAND},
        {"feature with land east", 90, 96, sf::Color(4, 3, 0), SEA_FEATURE},
        {"feature with water east", 94, 96, sf::Color(4, 3, 0), SEA_SHORE_FEATURE},
        {"feature on an odd row is land", 90, 97, sf::Color(4, 3, 0), SEA_LAND},
        {"town 0 even on water", 104, 96, kSea, SEA_TOWN_0},
        {"town 1 over land", 96, 104, kLow, SEA_TOWN_1},
        {"town 2", 110, 110, kSea, SEA_TOWN_2},
        {"outer land", 72, 100, kLow, SEA_LAND_OUTER},
        {"outer R 1 is land", 73, 100, sf::Color(1, 0, 0), SEA_LAND_OUTER},
        {"outer R 129 is land", 74, 102, sf::Color(129, 0, 0), SEA_LAND_OUTER},
        {"outer R 128 is water", 75, 100, sf::Color(128, 0, 0), SEA_WATER},
        {"outer feature on water", 72, 104, sf::Color(0, 5, 0), SEA_WATER},
        {"inner edge", 76, 100, kLow, SEA_LAND},
        {"last outer column", 125, 100, kLow, SEA_LAND_OUTER},
    };
    for (const Case& c : cases) setPixel(c.x, c.y, c.pixel);
    setPixel(91, 96, kLow); // east of the first feature
    drawFrame();
    EXPECT_EQ(overworld->gridOrigin, sf::Vector2i(70, 70));
    EXPECT_EQ(overworld->gridSize, sf::Vector2i(60, 60));
    for (const Case& c : cases) EXPECT_EQ(cell(c.x, c.y), c.expected) << c.what;
    EXPECT_TRUE(overworld->landInView);
    EXPECT_TRUE(overworld->isBlocked(90, 96));
    EXPECT_FALSE(overworld->isBlocked(90, 90));
}

TEST_F(OverworldDrawing, WindowIsClampedAtTheWorldsEdgesAndUnreadSectorsAreUnknown) {
    // Near the top-left corner the window starts at 0; near the far corner it is cut.
    placeFleet(10, 12);
    drawFrame();
    EXPECT_EQ(overworld->gridOrigin, sf::Vector2i(0, 0));
    EXPECT_EQ(overworld->gridSize, sf::Vector2i(60, 60));
    placeFleet(250, 240);
    drawFrame();
    EXPECT_EQ(overworld->gridOrigin, sf::Vector2i(220, 210));
    EXPECT_EQ(overworld->gridSize, sf::Vector2i(36, 46));

    // The tiles of a sector that is not listed, and of one whose loader has not moved its image
    // in, are unknown whatever their cells held: they block, are not drawn and are no land in
    // view.
    world->clearSectors();
    imageSector(0, 0);
    auto* pending = new SSector(game, 0, 1);
    world->insertSector(pending);
    placeFleet(110, 110);
    overworld->blockedGrid[130 - 80][100 - 80] = SEA_TOWN_1;  // tile (130, 100): sector (1, 0), not listed
    overworld->blockedGrid[100 - 80][130 - 80] = SEA_WATER;   // tile (100, 130): sector (0, 1), no image
    overworld->blockedGrid[100 - 80][100 - 80] = SEA_LAND;    // tile (100, 100): read, open water
    drawFrame();
    EXPECT_EQ(cell(130, 100), SEA_UNKNOWN);
    EXPECT_EQ(cell(100, 130), SEA_UNKNOWN);
    EXPECT_EQ(cell(100, 100), SEA_WATER);
    EXPECT_TRUE(overworld->isBlocked(130, 100));
    EXPECT_TRUE(overworld->isBlocked(100, 130));
    EXPECT_FALSE(overworld->isKnownLand(100, 130));
    EXPECT_FALSE(groundDrawnAt(130, 100));
    EXPECT_FALSE(groundDrawnAt(110, 128));
    EXPECT_FALSE(overworld->landInView) << "unknown tiles are not land in view";
}

// The grid's cells are addressed from the window's corner, which moves with the view: a cell
// whose sector is not loaded stands for another tile after a move, so what it held before says
// nothing of its tile now.
TEST_F(OverworldDrawing, AWindowMovedOverAnUnloadedSectorKeepsNothingOfItsOldTiles) {
    // Land in the column x = 100 of sector (0, 1); water beside it.
    for (int y = 128; y < 160; ++y) setPixel(100, y, kLow);
    placeFleet(100, 110);
    drawFrame();
    ASSERT_TRUE(overworld->isBlocked(100, 130));
    ASSERT_FALSE(overworld->isBlocked(101, 130));
    // The sector's image goes (its sector is unloaded and asked for again); the fleet moves one
    // tile west, and with it the window.
    SSector* lower = world->getSector(0, 1);
    ASSERT_NE(lower, nullptr);
    lower->image = sf::Image();
    placeFleet(99, 110);
    drawFrame();
    EXPECT_TRUE(overworld->isBlocked(100, 130)) << "the land column";
    EXPECT_TRUE(overworld->isBlocked(99, 130)) << "water, but nobody can tell yet";
    // Once its image is back, water is water again and the land is land.
    lower->image.create(kSectorSize, kSectorSize, kSea);
    for (int y = 128; y < 160; ++y) setPixel(100, y, kLow);
    drawFrame();
    EXPECT_TRUE(overworld->isBlocked(100, 130));
    EXPECT_FALSE(overworld->isBlocked(99, 130));
}

// Sailing frame after frame (the update moves the ship against the grid its last survey built)
// toward land whose sector streams in late: the ship waits at the sector's edge while it is
// unknown, then sails on to the coast, and at no frame stands on a tile of land.
TEST_F(OverworldDrawing, AShipNeverSailsIntoLandWhoseSectorIsStillLoading) {
    // Land from row 132 down in sector (0, 1), whose image comes only after a while.
    world->clearSectors();
    imageSector(0, 0);
    imageSector(1, 0);
    imageSector(1, 1);
    auto* pending = new SSector(game, 0, 1);
    world->insertSector(pending);
    auto isLand = [](int, int y) { return y >= 132; };
    placeFleet(100, 110, 180.0f);
    overworld->windDirection = overworld->targetWindDirection = 180.0f; // from the north
    overworld->keyHeld = [](sf::Keyboard::Key key) { return key == sf::Keyboard::Up; };
    int frames = 0;
    auto sail = [&](int count) {
        testsupport::captureStdout([&] {
            for (int i = 0; i < count; ++i, ++frames) {
                overworld->onUpdate(0.05f);
                drawFrame();
                const SShipRepresentation& lead = overworld->ships.front();
                const int tx = int(lead.x / 4.0f), ty = int(lead.y / 4.0f);
                ASSERT_FALSE(isLand(tx, ty)) << "frame " << frames << " at tile (" << tx << ", " << ty << ")";
            }
        });
    };
    sail(200);
    EXPECT_EQ(int(overworld->ships.front().y / 4.0f), 127) << "it waits at the edge of what is known";

    {
        std::lock_guard<std::mutex> lock(pending->mutex);
        pending->image.create(kSectorSize, kSectorSize, kSea);
        for (int y = 132; y < 256; ++y)
            for (int x = 0; x < kSectorSize; ++x) pending->image.setPixel(unsigned(x), unsigned(y - 128), kLow);
        pending->finished = true;
    }
    sail(100);
    EXPECT_EQ(int(overworld->ships.front().y / 4.0f), 131) << "then it reaches the coast";
}

// The sea's rules need no drawing: frame after frame of the update alone, with nothing drawn and
// nowhere to draw, a ship steered at a coast stops at its last row of water.
TEST_F(OverworldDrawing, TheUpdateAloneStopsAShipAtTheCoast) {
    for (int y = 112; y < 128; ++y)
        for (int x = 60; x < 140; ++x) setPixel(x, y, kLow);
    placeLead(100, 100, 180.0f);
    overworld->centreViewOn(overworld->ships.front());
    overworld->forgetGrid(); // as on entering the sea
    overworld->windDirection = overworld->targetWindDirection = 180.0f; // from the north
    overworld->keyHeld = [](sf::Keyboard::Key key) { return key == sf::Keyboard::Up; };
    ASSERT_EQ(game->window, nullptr);
    ASSERT_EQ(overworld->drawTarget, nullptr);
    testsupport::captureStdout([&] {
        for (int frame = 0; frame < 300; ++frame) {
            overworld->onUpdate(0.05f);
            const SShipRepresentation& lead = overworld->ships.front();
            ASSERT_LT(int(lead.y / 4.0f), 112) << "frame " << frame << " on land";
        }
    });
    const SShipRepresentation& lead = overworld->ships.front();
    EXPECT_EQ(int(lead.y / 4.0f), 111) << "she made way to the coast";
    EXPECT_LT(lead.speed, 1.0f) << "and the land took her way";
    EXPECT_TRUE(overworld->picture.items.empty()) << "nothing was drawn";
    EXPECT_TRUE(overworld->landInView);
}

// Drawing reads what the update's survey left and changes none of it: land that appears in the
// world image after the survey is neither blocked nor in view until the next update.
TEST_F(OverworldDrawing, DrawingChangesNoRuleState) {
    placeFleet(100, 100);
    setPixel(103, 100, kLow);
    const std::vector<uint8_t> grid(&overworld->blockedGrid[0][0],
                                    &overworld->blockedGrid[0][0] + sizeof overworld->blockedGrid);
    const std::vector<SShipRepresentation> ships = overworld->ships;
    const sf::Vector2i origin = overworld->gridOrigin, size = overworld->gridSize;
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(unsigned(canvasW()), unsigned(canvasH())));
    overworld->onDraw();
    overworld->drawTarget = &canvas;
    overworld->onDraw();
    overworld->drawTarget = nullptr;
    EXPECT_EQ(std::vector<uint8_t>(&overworld->blockedGrid[0][0],
                                   &overworld->blockedGrid[0][0] + sizeof overworld->blockedGrid),
              grid);
    EXPECT_EQ(overworld->gridOrigin, origin);
    EXPECT_EQ(overworld->gridSize, size);
    EXPECT_FALSE(overworld->isBlocked(103, 100));
    EXPECT_FALSE(overworld->landInView);
    EXPECT_FALSE(groundDrawnAt(103, 100));
    ASSERT_EQ(overworld->ships.size(), ships.size());
    EXPECT_EQ(overworld->ships[0].x, ships[0].x);
    EXPECT_EQ(overworld->ships[0].y, ships[0].y);
    // The update's survey reads it.
    drawFrame();
    EXPECT_TRUE(overworld->isBlocked(103, 100));
    EXPECT_TRUE(overworld->landInView);
    EXPECT_TRUE(groundDrawnAt(103, 100));
}

TEST_F(OverworldDrawing, SightRaysStopAfterTheirEighthBlockingCell) {
    placeFleet(100, 100); // rays start at tile (100, 101)
    for (int x = 103; x <= 121; ++x) setPixel(x, 101, kLow);
    drawFrame();
    for (int x = 103; x <= 110; ++x) EXPECT_TRUE(groundDrawnAt(x, 101)) << "blocking cell " << x - 102;
    for (int x = 111; x <= 121; ++x) EXPECT_FALSE(groundDrawnAt(x, 101)) << "behind the wall at " << x;
    for (int x = 103; x <= 121; ++x) EXPECT_NE(cell(x, 101), SEA_WATER) << "hidden land still blocks";
}

TEST_F(OverworldDrawing, TownsOutOfSightAreNeitherDrawnNorNamed) {
    placeFleet(100, 100);
    world->numberOfTowns = 2;
    world->townX[0] = 106; // in sight
    world->townY[0] = 101;
    world->townX[1] = 120; // in the inner area, 27 tiles from the rays' start
    world->townY[1] = 120;
    drawFrame();
    EXPECT_EQ(cell(120, 120), SEA_TOWN_1);
    const std::vector<OverworldDrawItem> townImages = spritesOf(SPRITES_OVERWORLD, kTownImage);
    ASSERT_EQ(townImages.size(), 1u);
    const sf::Vector2f at = tileScreen(106, 101);
    EXPECT_EQ(townImages[0].rect, sf::IntRect(0, 0, 64, 32));
    EXPECT_EQ(townImages[0].position, at + sf::Vector2f(-2.0f, 2.0f));
    EXPECT_EQ(townImages[0].origin, sf::Vector2f(32.0f, 16.0f));
    ASSERT_EQ(labels(), std::vector<std::string>{"Harrowmouth"});

    // The name's backing lies one scale step up and left of the text, (w + s) x (h - s).
    const sf::Vector2i size = game->fonts->getFont(5)->measureText("Harrowmouth");
    const OverworldDrawItem* backing = nullptr;
    const OverworldDrawItem* label = nullptr;
    for (const OverworldDrawItem& item : overworld->picture.items) {
        if (item.layer != OVERWORLD_LAYER_TOWNS) continue;
        if (item.kind == OVERWORLD_FILL) backing = &item;
        if (item.kind == OVERWORLD_LABEL) label = &item;
    }
    ASSERT_TRUE(backing && label);
    const int textX = int(at.x - size.x / 2.0f + 8.0f), textY = int(at.y - 16.0f);
    EXPECT_EQ(label->position, sf::Vector2f(float(textX), float(textY)));
    EXPECT_EQ(label->colour, 0);
    EXPECT_EQ(label->font, 5);
    EXPECT_EQ(backing->rect, sf::IntRect(textX - 1, textY - 1, size.x + 1, size.y - 1));
    EXPECT_EQ(backing->colour, 3);
}

TEST_F(OverworldDrawing, TownOneUsesItsOwnFrameRightOfItsTile) {
    placeFleet(100, 100);
    world->numberOfTowns = 2;
    world->townX[1] = 98;
    world->townY[1] = 104;
    drawFrame();
    const std::vector<OverworldDrawItem> townImages = spritesOf(SPRITES_OVERWORLD, kTownImage);
    ASSERT_EQ(townImages.size(), 1u);
    EXPECT_EQ(townImages[0].rect, sf::IntRect(64, 0, 64, 32));
    EXPECT_EQ(townImages[0].position, tileScreen(98, 104) + sf::Vector2f(8.0f, 2.0f));
    EXPECT_EQ(labels(), std::vector<std::string>{"Saltmarsh Landing"});
}

TEST_F(OverworldDrawing, FeaturesDrawForestsAndLandMarksSkipThem) {
    placeFleet(100, 100);
    setPixel(104, 100, sf::Color(4, 2, 0)); // feature, land east
    setPixel(105, 100, kLow);
    setPixel(104, 102, sf::Color(4, 2, 0)); // feature, water east
    setPixel(96, 96, kLow);                 // x mod 4 = y mod 4, y mod 3 = 0: a land mark
    setPixel(100, 96, sf::Color(4, 2, 0));  // the same rule on a feature: no mark
    setPixel(100, 97, kLow);                // its eastern neighbour is water
    drawFrame();
    const std::vector<OverworldDrawItem> forests = spritesOf(SPRITES_OVERWORLD, kForestImage);
    const std::vector<OverworldDrawItem> shoreForests = spritesOf(SPRITES_OVERWORLD, kForest2Image);
    ASSERT_EQ(forests.size(), 1u);
    ASSERT_EQ(shoreForests.size(), 2u);
    EXPECT_EQ(forests[0].position, tileScreen(104, 100) + sf::Vector2f(3.0f, 3.0f));
    EXPECT_EQ(shoreForests[0].position, tileScreen(100, 96) + sf::Vector2f(3.0f, 3.0f));
    EXPECT_EQ(shoreForests[1].position, tileScreen(104, 102) + sf::Vector2f(3.0f, 3.0f));
    const std::vector<OverworldDrawItem> marks = spritesOf(SPRITES_GUI, kMapObjectsImage);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].rect, sf::IntRect(16, 0, 4, 4));
    EXPECT_EQ(marks[0].position, tileScreen(96, 96) - sf::Vector2f(1.0f, 1.0f));
}

TEST_F(OverworldDrawing, PointersShowOnlyWhileNoLandIsInView) {
    placeFleet(100, 100);
    world->discoveryPoints = {{100, 20}, {100, 230}, {200, 100}};
    // Open sea: pointers to the points within 120 tiles of the view centre, 0 pointing up.
    drawFrame();
    EXPECT_FALSE(overworld->landInView);
    std::vector<OverworldDrawItem> pointers = spritesOf(SPRITES_OVERWORLD, kPointerImage);
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_FLOAT_EQ(pointers[0].rotation, 0.0f);   // straight up, on the first frame at once
    EXPECT_FLOAT_EQ(pointers[1].rotation, 90.0f); // east: atan2(0, 100) + 90
    EXPECT_EQ(pointers[0].origin, sf::Vector2f(0.0f, 126.0f));
    EXPECT_FLOAT_EQ(overworld->pointerAngles[2].current, 90.0f);
    EXPECT_FLOAT_EQ(overworld->pointerAngles[1].current, -999.0f) << "130 tiles away: never aimed";

    // The point now lies south: the pointer eases toward it at 0.78 degrees per second of
    // frame time, the shorter way round.
    world->discoveryPoints[2] = {100, 200};
    drawFrame();
    EXPECT_FLOAT_EQ(overworld->pointerAngles[2].target, 180.0f);
    EXPECT_NEAR(overworld->pointerAngles[2].current, 90.0f + 0.78f * 0.1f, 1e-4);

    // A shore feature in the inner area counts as land in view: no pointers.
    setPixel(110, 110, sf::Color(4, 1, 0));
    drawFrame();
    EXPECT_TRUE(overworld->landInView);
    EXPECT_TRUE(spritesOf(SPRITES_OVERWORLD, kPointerImage).empty());
    EXPECT_EQ(spritesOf(SPRITES_OVERWORLD, kForest2Image).size(), 1u);
}

TEST_F(OverworldDrawing, WindAidsAndHeadingArrowFollowSeasonAndDifficulty) {
    placeFleet(100, 100, 33.0f);
    overworld->windDirection = 200.0f;
    struct Case {
        int season, difficulty;
        bool arrow, aids;
    };
    const Case cases[] = {{0, 0, true, true},  {1, 1, true, true},  {2, 2, true, false},
                          {1, 3, true, false}, {3, 0, false, false}, {3, 2, false, false}};
    for (const Case& c : cases) {
        game->season = uint8_t(c.season);
        game->difficulty = uint8_t(c.difficulty);
        drawFrame();
        const auto arrows = spritesOf(SPRITES_OVERWORLD, kArrowImage);
        ASSERT_EQ(arrows.size(), c.arrow ? 1u : 0u) << c.season << "/" << c.difficulty;
        if (c.arrow) {
            EXPECT_FLOAT_EQ(arrows[0].rotation, 33.0f);
            EXPECT_EQ(arrows[0].origin, sf::Vector2f(0.0f, 114.0f));
        }
        EXPECT_EQ(spritesOf(SPRITES_OVERWORLD, kVaneImage).size(), c.aids ? 1u : 0u);
        EXPECT_EQ(spritesOf(SPRITES_OVERWORLD, kTailwindImage).size(), c.aids ? 1u : 0u);
        const auto headwinds = spritesOf(SPRITES_OVERWORLD, kHeadwindImage);
        ASSERT_EQ(headwinds.size(), c.aids ? 2u : 0u);
        if (c.aids) {
            EXPECT_FLOAT_EQ(headwinds[0].rotation, 200.0f - 180.0f - 38.0f);
            EXPECT_FLOAT_EQ(headwinds[1].rotation, 200.0f - 180.0f + 38.0f);
            const auto vane = spritesOf(SPRITES_OVERWORLD, kVaneImage)[0];
            EXPECT_EQ(vane.position, sf::Vector2f(float(kCanvasW / 2 + 95), float(kCanvasH / 2 + 118)));
            EXPECT_EQ(vane.origin, sf::Vector2f(4.0f, 9.0f));
        }
    }
}

TEST_F(OverworldDrawing, OverlayFramesTheSeaAndBinocularsEndIt) {
    placeFleet(100, 100);
    drawFrame();
    std::vector<sf::IntRect> covers;
    for (const OverworldDrawItem& item : overworld->picture.items)
        if (item.layer == OVERWORLD_LAYER_OVERLAY && item.kind == OVERWORLD_FILL) covers.push_back(item.rect);
    const int W = kCanvasW, V = kCanvasH, left = (W - 250) / 2, top = (V - 255) / 2;
    const std::vector<sf::IntRect> expected = {{0, 13, left, V},
                                               {W - left, 13, left, V},
                                               {left, 13, W - 2 * left, top + 11},
                                               {left, V - top + 16, W - 2 * left, top - 11}};
    EXPECT_EQ(covers, expected);

    overworld->binocularsMode = true;
    drawFrame();
    EXPECT_TRUE(spritesOf(SPRITES_GUI, kMapLandImage).empty());
    EXPECT_TRUE(spritesOf(SPRITES_OVERWORLD, kArrowImage).empty()) << "the overlay ends after its background";
    EXPECT_EQ(spritesOf(SPRITES_OVERWORLD, 2).size(), 1u);
}

// The porthole's picture stands 24 units below the screen's middle where the screen holds it
// (1280 x 720 at scale 2) and is raised to end at the screen's foot where it does not (800 x 600
// at scale 2); the fills above and below it, the dial and the lead ship follow it.
TEST_F(OverworldDrawing, ThePortholeEndsAtTheFootOfALowScreen) {
    useScale(2);
    const int s = 2;
    struct Case {
        int width, height, middle;
    };
    int firstShipFromMiddle = 0;
    for (const Case& c : {Case{1280, 720, 720 / 2 + 24 * s}, Case{800, 600, 600 - 128 * s}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        showView(c.width, c.height);
        placeFleet(100, 100);
        drawFrame();
        const std::vector<OverworldDrawItem> overlay = spritesOf(SPRITES_OVERWORLD, 25);
        ASSERT_EQ(overlay.size(), 1u);
        EXPECT_EQ(overlay[0].position, sf::Vector2f(float(c.width / 2), float(c.middle)));
        EXPECT_LE(c.middle + 128 * s, c.height) << "the picture runs past the screen's foot";
        std::vector<sf::IntRect> covers;
        for (const OverworldDrawItem& item : overworld->picture.items)
            if (item.layer == OVERWORLD_LAYER_OVERLAY && item.kind == OVERWORLD_FILL) covers.push_back(item.rect);
        ASSERT_EQ(covers.size(), 4u);
        // The fill above ends a pixel inside the picture's top, the one below begins 8 units and
        // a pixel above its foot.
        EXPECT_EQ(covers[2].top + covers[2].height, c.middle - 128 * s + 1);
        EXPECT_EQ(c.middle + 128 * s - covers[3].top, 8 * s + 1);
        EXPECT_EQ(Overworld::speedDialPlace(c.width, c.height, s).top, c.middle + (213 - 128) * s);
        // The view centred on the lead ship keeps it at its place in the porthole.
        const SShipRepresentation& lead = overworld->ships.front();
        overworld->centreViewOn(lead);
        const int shipFromMiddle = int((lead.y - overworld->viewOrigin.y) * float(s)) - c.middle;
        if (c.height == 720) firstShipFromMiddle = shipFromMiddle;
        EXPECT_EQ(shipFromMiddle, firstShipFromMiddle);
    }
}

TEST_F(OverworldDrawing, ShipFrameFollowsTheExactHeading) {
    struct Case {
        float heading;
        int frame;
    };
    const Case cases[] = {{0.0f, 3},    {22.4f, 3},   {22.5f, 4},   {-10.0f, 3},  {337.5f, 3},  {337.4f, 5},
                          {67.5f, 0},   {112.5f, 6},  {157.5f, 2},  {202.5f, 7},  {247.5f, 1},  {292.5f, 5},
                          {725.0f, 3},  {-370.0f, 3}, {-45.0f, 5},  {359.99f, 3}, {90.0f, 0},   {270.0f, 1}};
    placeFleet(100, 100);
    for (const Case& c : cases) {
        overworld->ships[0].heading = c.heading;
        drawFrame();
        const auto ships = spritesOf(SPRITES_OVERWORLD, kShipImage);
        ASSERT_EQ(ships.size(), 1u);
        EXPECT_EQ(ships[0].rect, sf::IntRect(11 * c.frame, 0, 11, 16)) << c.heading;
    }
    const auto ship = spritesOf(SPRITES_OVERWORLD, kShipImage)[0];
    EXPECT_EQ(ship.origin, sf::Vector2f(5.0f, 10.0f));
    const SShipRepresentation& lead = overworld->ships[0];
    EXPECT_EQ(ship.position, sf::Vector2f(float(int(lead.x - overworld->viewOrigin.x - 1)),
                                          float(int(lead.y - overworld->viewOrigin.y - 1))));
}

TEST_F(OverworldDrawing, SeaStartsOneCellBeforeTheOriginAndStandsStillInWinter) {
    centreOn(0, 0);
    overworld->viewOrigin = sf::Vector2f(10.0f, 20.0f); // both start cells are 0: they become -1
    drawFrame();
    const auto waves = spritesOf(SPRITES_MAP, 26);
    const auto highlights = spritesOf(SPRITES_MAP, 44);
    ASSERT_EQ(waves.size(), 99u);
    ASSERT_EQ(highlights.size(), 99u);
    const double pi = 3.14159265358979323846;
    auto sinD = [&](double d) { return std::sin(d * pi / 180.0); };
    const int X = int(-96.0 - 10.0), Y = int(-96.0 - 20.0);
    EXPECT_EQ(waves[0].position, sf::Vector2f(float(16 + int(X + 4 * sinD(125))), float(16 + int(Y + 1.5 * sinD(55)))));
    // Row -1 and row 0 are not odd: the highlight sways with sin A; row 1 with sin(A + 75).
    EXPECT_EQ(highlights[0].position, sf::Vector2f(float(16 + int(X + 0.0)), float(16 + int(Y + 2.7 * sinD(0)))));
    EXPECT_EQ(highlights[22].position.y, float(16 + int(Y + 192 + 2.7 * sinD(75))));
    EXPECT_EQ(highlights[11].position.y, float(16 + int(Y + 96 + 2.7 * sinD(0))));
    EXPECT_FLOAT_EQ(overworld->seaPhases[0], 10.0f);
    EXPECT_FLOAT_EQ(overworld->seaPhases[1], 5.0f);
    EXPECT_EQ(overworld->picture.items[0].colour, 2);

    game->season = 3;
    drawFrame();
    EXPECT_EQ(spritesOf(SPRITES_MAP, 24).size(), 99u) << "the winter waves";
    EXPECT_FLOAT_EQ(overworld->seaPhases[0], 10.0f);
    EXPECT_EQ(overworld->picture.items[0].colour, 1);
}

// A point of interest raises the sighting each time it comes into the 60 x 60 window, with
// whether it had been discovered before; a handler may delete points, its own included.
class OverworldSightings : public OverworldDrawing {
protected:
    void SetUp() override {
        OverworldDrawing::SetUp();
        game->luaHandler = new ScriptHost(game);
        game->luaState = luaL_newstate();
        luaL_openlibs(game->luaState);
        game->luaHandler->registerBindings(game->luaState);
        // The handler deletes the point "wreck" when it is sighted, as a quest script may.
        lua_pushlightuserdata(game->luaState, world);
        lua_pushcclosure(
            game->luaState,
            [](lua_State* state) -> int {
                auto* w = static_cast<WorldInstance*>(lua_touserdata(state, lua_upvalueindex(1)));
                w->deletePOI(luaL_checkstring(state, 1));
                return 0;
            },
            1);
        lua_setglobal(game->luaState, "deletePoint");
        run("Overworld = { onDraw = function() end }\n"
            "seen = ''\n"
            "H = LuaHandler(gLuaHandler)\n"
            "H.registerDelegateCallbacks({}, 6, 0, function(e)\n"
            "  seen = seen .. e.id .. (e.discovered and '+' or '-') .. ' '\n"
            "  if e.id == 'wreck' then deletePoint('wreck') end\n"
            "end)\n");
    }
    void run(const std::string& code) {
        lua_State* L = game->luaState;
        ASSERT_EQ(luaL_dostring(L, code.c_str()), LUA_OK) << lua_tostring(L, -1);
    }
    std::string seen() {
        lua_State* L = game->luaState;
        lua_getglobal(L, "seen");
        std::string value = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        run("seen = ''");
        return value;
    }
};

TEST_F(OverworldSightings, APointSightedAgainAfterLeavingTheWindow) {
    testsupport::captureStdout([&] {
        world->addPOI("cairn", 110, 100);
        world->addPOI("far", 200, 200);
    });
    placeFleet(100, 100);
    drawFrame();
    EXPECT_EQ(seen(), "cairn- ");
    ASSERT_EQ(spritesOf(SPRITES_OVERWORLD, kPoiImage).size(), 1u);
    EXPECT_EQ(spritesOf(SPRITES_OVERWORLD, kPoiImage)[0].position, tileScreen(110, 100) + sf::Vector2f(2.0f, 2.0f));
    EXPECT_EQ(world->pois[0]->flag, 1);
    drawFrame();
    EXPECT_EQ(seen(), "") << "still in view";

    placeFleet(180, 180); // the cairn leaves the window, the far point enters it
    drawFrame();
    EXPECT_EQ(seen(), "far- ");
    placeFleet(100, 100);
    drawFrame();
    EXPECT_EQ(seen(), "cairn+ ");
}

TEST_F(OverworldSightings, AHandlerDeletingItsOwnPointLeavesTheOthersSighted) {
    testsupport::captureStdout([&] {
        world->addPOI("wreck", 101, 100);
        world->addPOI("cairn", 102, 100);
    });
    placeFleet(100, 100);
    testsupport::captureStdout([&] { drawFrame(); });
    EXPECT_EQ(seen(), "wreck- cairn- ");
    ASSERT_EQ(world->pois.size(), 1u);
    EXPECT_EQ(world->pois[0]->spare, 1);
    EXPECT_EQ(world->pois[0]->flag, 1);
}

// The update alone, with nothing drawn, raises a place's sighting once as the fleet brings it
// into the window; a drawing raises none and marks nothing.
TEST_F(OverworldSightings, TheUpdateSightsAPlaceOnceAndTheDrawingNever) {
    testsupport::captureStdout([&] { world->addPOI("cairn", 100, 135); });
    placeLead(100, 100, 180.0f);
    overworld->centreViewOn(overworld->ships.front());
    overworld->forgetGrid();
    overworld->windDirection = overworld->targetWindDirection = 180.0f; // from the north
    overworld->keyHeld = [](sf::Keyboard::Key key) { return key == sf::Keyboard::Up; };
    std::string sightings;
    testsupport::captureStdout([&] {
        for (int frame = 0; frame < 100; ++frame) {
            overworld->onUpdate(0.05f);
            sightings += seen();
        }
    });
    ASSERT_GE(int(overworld->ships.front().y / 4.0f), 110) << "the cairn came into the window";
    EXPECT_EQ(sightings, "cairn- ");
    EXPECT_EQ(world->pois[0]->flag, 1);
    EXPECT_TRUE(overworld->picture.items.empty()) << "nothing was drawn";

    // A point that comes into the window between two updates is drawn but not sighted by the
    // drawing; the next update sights it.
    testsupport::captureStdout([&] { world->addPOI("wreck", 101, 120); });
    overworld->onDraw();
    EXPECT_EQ(seen(), "");
    EXPECT_EQ(world->pois[1]->spare, 0);
    EXPECT_EQ(world->pois[1]->flag, 0);
    EXPECT_EQ(spritesOf(SPRITES_OVERWORLD, kPoiImage).size(), 2u);
    testsupport::captureStdout([&] { overworld->onUpdate(0.05f); });
    EXPECT_EQ(seen(), "wreck- ");
}

// The batched picture shows every pixel the picture drawn item by item shows, over a coast with
// forests, land marks, towns with their names, points of interest, overlapping clouds of every
// kind, a fleet, and the overlay with its pointers or without them.
class OverworldPainting : public OverworldDrawing, public ::testing::WithParamInterface<int> {
protected:
    void buildCoast() {
        world->numberOfTowns = 3;
        const int towns[3][2] = {{104, 94}, {92, 108}, {112, 112}};
        for (int t = 0; t < 3; ++t) {
            world->townX[t] = uint16_t(towns[t][0]);
            world->townY[t] = uint16_t(towns[t][1]);
        }
        for (int y = 86; y < 118; ++y)
            for (int x = 104; x < 124; ++x) {
                if ((x - 114) * (x - 114) + (y - 102) * (y - 102) > 90) continue;
                const bool feature = (x * 7 + y * 3) % 5 == 0;
                setPixel(x, y, feature ? sf::Color(4, 3, 0) : kLow);
            }
        for (int y = 92; y < 100; ++y)
            for (int x = 86; x < 96; ++x) setPixel(x, y, (x + y) % 3 == 0 ? sf::Color(4, 1, 0) : kLow);
        // Stands of trees on the shore, with water east of them.
        for (int y : {94, 96, 98}) setPixel(96, y, sf::Color(4, 2, 0));
        testsupport::captureStdout([&] {
            world->addPOI("cairn", 99, 94);
            world->addPOI("wreck", 97, 106);
        });
        for (int i = 0; i < 10; ++i) {
            OverworldCloud cloud;
            cloud.x = 402.0f + 12.0f * float(i - 5);
            cloud.y = 402.0f + 7.0f * float((i * 3) % 7 - 3);
            cloud.height = 60 + 4 * i;
            cloud.variant = uint8_t(i % 5);
            overworld->clouds.push_back(cloud);
        }
    }
    void addFleet() {
        for (int i = 1; i < 4; ++i) {
            SShipRepresentation ship = overworld->ships[0];
            ship.x += 3.0f * float(i);
            ship.heading = 45.0f * float(i);
            overworld->ships.push_back(ship);
        }
    }

    // Paints the frame batched into one canvas and the same picture item by item into another;
    // every pixel must agree.
    void expectSamePixels(const char* what) {
        sf::RenderTexture batched, single;
        ASSERT_TRUE(batched.create(unsigned(canvasW()), unsigned(canvasH())));
        ASSERT_TRUE(single.create(unsigned(canvasW()), unsigned(canvasH())));
        batched.clear(sf::Color::Magenta);
        overworld->drawTarget = &batched;
        overworld->onDraw();
        batched.display();
        const uint32_t batchedCalls = overworld->frameDrawCalls;
        single.clear(sf::Color::Magenta);
        uint32_t singleCalls = 0;
        paintOverworldPicture(single, game->spriteManager, game->fonts, overworld->picture, 0, false, &singleCalls);
        single.display();
        overworld->drawTarget = nullptr;

        const sf::Image a = batched.getTexture().copyToImage(), b = single.getTexture().copyToImage();
        if (const char* keep = std::getenv("OVERWORLD_DRAW_PICTURES"))
            a.saveToFile(std::string(keep) + "/" + what + "_" + std::to_string(scaleFactor()) + ".png");
        int differing = 0;
        for (unsigned y = 0; y < a.getSize().y; ++y)
            for (unsigned x = 0; x < a.getSize().x; ++x) differing += a.getPixel(x, y) != b.getPixel(x, y);
        EXPECT_EQ(differing, 0) << what << " at scale " << scaleFactor();
        // Something of every kind was painted, in far fewer calls.
        int covered = 0;
        for (unsigned y = 0; y < a.getSize().y; y += 3)
            for (unsigned x = 0; x < a.getSize().x; x += 3) covered += a.getPixel(x, y) != sf::Color::Magenta;
        EXPECT_GT(covered, 1000) << what;
        EXPECT_LT(batchedCalls * 4, singleCalls) << what;
    }
};

TEST_P(OverworldPainting, BatchedFrameEqualsDrawingItemByItem) {
    useScale(GetParam());
    placeFleet(100, 100, 60.0f);
    overworld->windDirection = 75.0f;
    buildCoast();
    addFleet();
    world->discoveryPoints = {{60, 100}, {150, 180}};
    drawFrame(); // the points of interest are sighted once, so both frames below are plain
    expectSamePixels("coast");
    ASSERT_FALSE(spritesOf(SPRITES_OVERWORLD, kForestImage).empty());
    ASSERT_FALSE(spritesOf(SPRITES_OVERWORLD, kForest2Image).empty());
    ASSERT_FALSE(spritesOf(SPRITES_GUI, kMapObjectsImage).empty());
    ASSERT_EQ(spritesOf(SPRITES_OVERWORLD, kTownImage).size(), 3u);

    // Open sea with the pointers, in winter without the arrow and wind aids.
    placeFleet(60, 180, 200.0f);
    for (OverworldCloud& cloud : overworld->clouds) {
        cloud.x -= 160.0f;
        cloud.y += 320.0f;
    }
    expectSamePixels("open sea");
    ASSERT_EQ(spritesOf(SPRITES_OVERWORLD, kPointerImage).size(), 2u);
    game->season = 3;
    expectSamePixels("winter sea");
}

// The water filled only where the overlay's opaque frame leaves it in sight paints the frame the
// water under the whole view painted, pixel for pixel: over the coast and on open sea, in summer
// and in winter, on a screen wider than the porthole and on one narrower than it.
TEST_P(OverworldPainting, WaterSparedUnderTheOverlayLeavesThePictureAsItWas) {
    useScale(GetParam());
    const int s = scaleFactor();
    buildCoast();
    world->discoveryPoints = {{60, 100}, {150, 180}};
    struct Case {
        int season, tileX, tileY, width, height;
    };
    const Case cases[] = {{1, 100, 100, kCanvasW, kCanvasH}, {3, 100, 100, kCanvasW, kCanvasH},
                          {1, 60, 180, kCanvasW, kCanvasH},  {3, 60, 180, 1024, 600},
                          {1, 100, 100, 200, 240},           {3, 100, 100, 260, 200}};
    for (const Case& c : cases) {
        game->season = uint8_t(c.season);
        const int w = c.width * s, h = c.height * s;
        showView(w, h);
        placeFleet(c.tileX, c.tileY, 60.0f);
        addFleet();
        drawFrame(); // points of interest sighted and pointers turned: both frames below are plain
        auto paint = [&](bool spare) {
            const float phases[2] = {overworld->seaPhases[0], overworld->seaPhases[1]};
            sf::RenderTexture canvas;
            EXPECT_TRUE(canvas.create(unsigned(w), unsigned(h)));
            canvas.clear(sf::Color::Magenta);
            overworld->seaSparesOverlay = spare;
            overworld->drawTarget = &canvas;
            overworld->onDraw();
            canvas.display();
            overworld->drawTarget = nullptr;
            overworld->seaSparesOverlay = true;
            overworld->seaPhases[0] = phases[0];
            overworld->seaPhases[1] = phases[1];
            return canvas.getTexture().copyToImage();
        };
        const sf::Image whole = paint(false), spared = paint(true);
        long water = 0;
        for (const OverworldDrawItem& item : overworld->picture.items)
            if (item.layer == OVERWORLD_LAYER_WATER) water += long(item.rect.width) * long(item.rect.height);
        int differing = 0;
        for (unsigned y = 0; y < unsigned(h); ++y)
            for (unsigned x = 0; x < unsigned(w); ++x) differing += whole.getPixel(x, y) != spared.getPixel(x, y);
        const std::string what = "season " + std::to_string(c.season) + " screen " + std::to_string(c.width) + "x" +
                                 std::to_string(c.height) + " scale " + std::to_string(s);
        EXPECT_EQ(differing, 0) << what;
        EXPECT_NE(spared.getPixel(unsigned(w / 2), 0), sf::Color::Magenta) << what << ": the water above the frame";
        // On a screen wider than the porthole most of the water lay under the frame.
        if (c.width > 300) EXPECT_LT(water * 3, long(w) * long(h)) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, OverworldPainting, ::testing::Values(1, 2));

} // namespace
