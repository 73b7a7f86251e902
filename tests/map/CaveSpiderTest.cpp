// Cave spiders: their look and pace, their scurrying over open cave floor, the one removal
// request once old and out of view, and their drawing.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "../exploration/SectorIsland.h"
#include "LoadedSpritesGame.h"
#include "TestSupport.h"
#include "WhiteSprite.h"
#include "app/Game.h"
#include "core/media/AnimatingSprite.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "map/MapTile.h"
#include "map/objects/CaveSpider.h"
#include "world/WorldInstance.h"

using namespace game;
using testsupport::captureStdout;

namespace {

constexpr int kSpiderX = 10;
constexpr int kSpiderY = 10;

// A cave of closed rock, one sector large, with the controller the spiders report to.
class SpiderCave : public ::testing::Test {
protected:
    void SetUp() override {
        std::srand(3);
        world = new testsupport::SectorIslandWorld(&game);
        map = testsupport::buildSectorIsland(game, world, new Logic(&game), [](SMapTile&) {});
        world->level = LEVEL_CAVE;
        spider = std::make_unique<CaveSpider>();
        spider->game = &game;
        spider->layer = LAYER_CAVE;
        captureStdout([&] { spider->setupGraphics(); });
        spider->setPosition(float(kSpiderX * 32 + 16), float(kSpiderY * 32 + 16));
    }
    void TearDown() override {
        game.logic->registry.removalQueue.clear();
        world->map = nullptr;
    }
    SMapTile* tile(int x, int y) { return map->getTile(x, y); }
    // Runs the spider for `seconds` in frames of 0.05 s; returns what it printed.
    std::string run(float seconds) {
        return captureStdout([&] {
            for (float t = 0.0f; t < seconds; t += 0.05f) spider->update(0.05f);
        });
    }
    sf::Vector2i spiderTile() const { return tileOfObject(*spider); }

    Game game;
    testsupport::SectorIslandWorld* world = nullptr;
    std::unique_ptr<Map> map;
    std::unique_ptr<CaveSpider> spider;
};

TEST_F(SpiderCave, ASpiderAmongClosedRockStaysWhereItIs) {
    struct Case {
        const char* what;
        uint16_t neighbourFlags;
    };
    const Case cases[] = {
        {"rock without cave floor", 0},
        {"cave floor blocked by a stalagmite", TILE_CAVE_FLOOR | TILE_CAVE_OBSTACLE},
        {"blocked rock", TILE_CAVE_OBSTACLE},
    };
    for (const Case& c : cases) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0) tile(kSpiderX + dx, kSpiderY + dy)->flags = c.neighbourFlags;
        const sf::Vector2f start(spider->x, spider->y);
        run(2.0f);
        EXPECT_TRUE(spider->path.empty()) << c.what;
        EXPECT_EQ(sf::Vector2f(spider->x, spider->y), start) << c.what;
        EXPECT_EQ(spider->targetSpot, sf::Vector2f(-1.0f, -1.0f)) << c.what;
    }
}

TEST_F(SpiderCave, ASpiderScurriesOnlyOntoOpenCaveFloor) {
    // One open neighbour among closed and blocked ones; the spider's own tile is rock, so it
    // stays once there.
    tile(kSpiderX + 1, kSpiderY - 1)->flags = TILE_CAVE_FLOOR;
    tile(kSpiderX - 1, kSpiderY)->flags = TILE_CAVE_FLOOR | TILE_CAVE_OBSTACLE;
    spider->update(0.0f);
    ASSERT_EQ(spider->path.size(), 1u);
    EXPECT_EQ(spider->path[0], sf::Vector2i(kSpiderX + 1, kSpiderY - 1));
    EXPECT_EQ(spider->stepCosts[0], 0);
    // The spot chosen inside the tile is where the step goes.
    EXPECT_EQ(pixelToTile(spider->targetSpot.x, spider->targetSpot.y), sf::Vector2i(kSpiderX + 1, kSpiderY - 1));
    EXPECT_EQ(sf::Vector2i(spider->stepTargetX, spider->stepTargetY),
              sf::Vector2i(int(spider->targetSpot.x), int(spider->targetSpot.y)));

    // 18-22 pixels a second: about 32 pixels take under two seconds; a step costs no moves.
    run(3.0f);
    EXPECT_EQ(spiderTile(), sf::Vector2i(kSpiderX + 1, kSpiderY - 1));
    EXPECT_EQ(sf::Vector2f(spider->x, spider->y), spider->targetSpot);
    EXPECT_TRUE(spider->path.empty());
}

TEST_F(SpiderCave, AnOldSpiderInViewStaysAndIsRemovedOnceWhenItLeaves) {
    Logic* logic = game.logic;
    // Young and out of view: nothing yet.
    spider->onScreen = 0;
    EXPECT_EQ(run(14.9f), "");
    EXPECT_TRUE(logic->registry.removalQueue.empty());

    // Old, but in view every frame.
    spider->onScreen = 1;
    EXPECT_EQ(run(10.0f), "");
    EXPECT_GE(spider->age, CaveSpider::kLifetime);
    EXPECT_TRUE(logic->registry.removalQueue.empty());
    EXPECT_EQ(spider->removed, 0);

    // Out of view: asked for once, however long it waits in the queue.
    spider->onScreen = 0;
    EXPECT_EQ(run(0.05f), "remove spider ..\n");
    EXPECT_EQ(spider->removed, 1);
    ASSERT_EQ(logic->registry.removalQueue.size(), 1u);
    EXPECT_EQ(logic->registry.removalQueue[0], spider.get());
    EXPECT_EQ(run(5.0f), "");
    spider->onScreen = 1;
    run(0.5f);
    spider->onScreen = 0;
    EXPECT_EQ(run(0.5f), "");
    EXPECT_EQ(logic->registry.removalQueue.size(), 1u);
}

// Over many spiders the offsets and speeds cover exactly their ranges: the speed's hundredths
// are a fraction, so every speed from 18 to 22 comes up.
TEST(SpiderLook, OffsetsAndSpeedCoverTheirRangesSeeded) {
    std::set<int> offsetsY, offsetsX, speeds;
    std::srand(11);
    for (int i = 0; i < 400; ++i) {
        CaveSpider spider;
        spider.setupGraphics();
        offsetsY.insert(spider.drawOffsetY);
        offsetsX.insert(spider.drawOffsetX);
        speeds.insert(spider.speed);
        EXPECT_EQ(spider.targetSpot, sf::Vector2f(-1.0f, -1.0f));
    }
    EXPECT_EQ(offsetsY, (std::set<int>{-4, -3, -2, -1, 0, 1, 2, 3, 4}));
    EXPECT_EQ(offsetsX, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(speeds, (std::set<int>{18, 19, 20, 21, 22}));

    // The three draws in their order: vertical offset, horizontal offset, speed.
    std::srand(5);
    const int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
    std::srand(5);
    CaveSpider spider;
    spider.setupGraphics();
    EXPECT_EQ(spider.drawOffsetY, r1 % 9 - 4);
    EXPECT_EQ(spider.drawOffsetX, r2 % 5 - 2);
    EXPECT_EQ(spider.speed, int((r3 % 20 / 100.0 + 0.85) * 22));
}

TEST(SpiderLook, AFreshSpiderIsKindEighteenWithNothingToGive) {
    CaveSpider spider;
    EXPECT_EQ(spider.kind, OBJECT_CAVE_SPIDER);
    EXPECT_EQ(spider.game, nullptr);
    EXPECT_EQ(spider.age, 0.0f);
    EXPECT_EQ(spider.removed, 0);
    EXPECT_EQ(spider.targetSpot, sf::Vector2f(0.0f, 0.0f));
    for (const ResourceYield& yield : spider.yields) EXPECT_EQ(yield, ResourceYield{});
}

TEST(SpiderLook, TheAnimationRunsTwoFramesOfTheSpiderSheet) {
    testsupport::LoadedSpritesGame loaded;
    ASSERT_TRUE(loaded.filesWritten);
    CaveSpider spider;
    spider.game = &loaded.game;
    spider.setupGraphics();
    AnimatingSprite* animation = spider.animations[0];
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->sprite, loaded.game.spriteManager->getSprite(EFFECT_IMAGE_CAVE_SPIDER, SPRITES_EFFECTS));
    EXPECT_EQ(animation->frameWidth, 16);
    EXPECT_EQ(animation->frameHeight, 16);
    EXPECT_EQ(animation->frameCount, 2);
    EXPECT_FLOAT_EQ(animation->frameTime, 0.24f);
    EXPECT_TRUE(animation->loop);

    // The spider's own update runs it.
    spider.update(0.25f);
    EXPECT_EQ(animation->currentFrame, 1);
    spider.update(0.25f);
    EXPECT_EQ(animation->currentFrame, 0);
    // Set up again, the spider keeps one animation.
    spider.setupGraphics();
    EXPECT_NE(spider.animations[0], nullptr);
}

// The white pixels a drawing leaves on a black canvas, as a rectangle.
sf::IntRect litArea(sf::RenderTexture& canvas) {
    canvas.display();
    const sf::Image pixels = canvas.getTexture().copyToImage();
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    for (unsigned py = 0; py < pixels.getSize().y; ++py)
        for (unsigned px = 0; px < pixels.getSize().x; ++px)
            if (pixels.getPixel(px, py) == sf::Color::White) {
                left = std::min(left, int(px));
                top = std::min(top, int(py));
                right = std::max(right, int(px));
                bottom = std::max(bottom, int(py));
            }
    return right < 0 ? sf::IntRect() : sf::IntRect(left, top, right - left + 1, bottom - top + 1);
}

TEST(SpiderDrawing, TheFrameIsCentredOnTheSpiderWithBothOffsets) {
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(64, 64));
    // Two frames side by side.
    testsupport::WhiteSprite sheet(32);
    ASSERT_TRUE(sheet.loaded);
    sheet.record.texture = &sheet.texture;
    CaveSpider spider;
    spider.animations[0] = new AnimatingSprite(&sheet.record, 16, 16, 2, 0.24f, true);
    spider.animations[0]->currentFrame = 1;
    spider.setPosition(10.0f, 20.0f);
    spider.drawOffsetX = 2;
    spider.drawOffsetY = -3;
    // Point (2 * 10 - 4 + 2, 2 * 20 - 5 - 3) = (18, 32), the 16-pixel frame around it.
    const sf::IntRect expected(10, 24, 16, 16);

    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "batched" : "drawn");
        canvas.clear(sf::Color::Black);
        sheet.sprite.setOrigin(0, 0);
        sheet.sprite.setTextureRect({0, 0, 32, 32});
        if (batched) {
            SpriteBatch batch(canvas, nullptr, nullptr);
            EXPECT_TRUE(spider.addToBatch(batch, 2.0f, 4, 5));
        } else {
            spider.draw(canvas, 2.0f, 4, 5);
        }
        EXPECT_EQ(sheet.sprite.getOrigin(), sf::Vector2f(8, 8));
        EXPECT_EQ(sheet.sprite.getTextureRect(), sf::IntRect(16, 0, 16, 16));
        EXPECT_EQ(litArea(canvas), expected);
    }
}

} // namespace
