// The map objects drawn in runs: batched, a frame shows every pixel that drawing the objects
// one by one shows, with the game's own images of several trees interleaved, a member, a
// village, plain objects, and an object that draws itself in between; the runs stay few
// because the images share the atlas's pages, and copies follow the textures when a palette
// switch recolours them.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Pictures.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "map/party/Character.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/view/Viewport.h"
#include "map/objects/Village.h"
#include "world/WorldInstance.h"

using namespace game;
using testsupport::differingPixels;

namespace {

constexpr int kCanvasW = 480, kCanvasH = 360;

// Draws a shape of its own, so it cannot join a run of sprites.
class ShapeObject : public MapObject {
public:
    void draw(sf::RenderTarget& target, float scale, int viewX, int viewY) override {
        sf::RectangleShape shape(sf::Vector2f(40.0f, 24.0f));
        shape.setFillColor(sf::Color(200, 30, 30, 160));
        shape.setPosition(scale * x - float(viewX), scale * y - float(viewY));
        target.draw(shape);
    }
    bool addToBatch(SpriteBatch&, float, int, int) override { return false; }
};

class SpriteBatching : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setScaleFactor(2);
        shared = new Game();
        testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
        shared->config = new ConfigStore();
        shared->spriteManager = new SpriteManager(shared);
        testsupport::captureStdout([] { shared->spriteManager->loadAll(false); });
    }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }

    void SetUp() override {
        setScaleFactor(2);
        game = shared;
        game->state = STATE_EXPLORATION;
        game->season = 0;
        game->viewport = new Viewport(game, 0, 0, kCanvasW, kCanvasH, 2);
        game->viewport->view = sf::IntRect(100, 60, kCanvasW, kCanvasH);
        world = new WorldInstance(game);
        world->setWorldSize(256, 256);
        game->world = world;
        ASSERT_TRUE(canvas.create(kCanvasW, kCanvasH));
        world->drawTarget = &canvas;
        map = std::make_unique<Map>(game);
    }
    void TearDown() override {
        for (MapObject* object : objects) delete object;
        game->world = nullptr;
        delete world;
        delete game->viewport;
        game->viewport = nullptr;
    }

    MapObject* keep(MapObject* object, float x, float y) {
        object->game = game;
        object->setPosition(x, y);
        objects.push_back(object);
        return object;
    }

    // Trees of every size, rows close enough for crowns to overlap the row above, with
    // other kinds between them.
    void fillScene() {
        int size = 0;
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 9; ++column) {
                const float x = float(60 + column * 26 + (row % 2) * 11);
                const float y = float(60 + row * 24);
                if (column == 4 && row == 2) {
                    keep(new ShapeObject(), x, y);
                } else if (column == 6 && row == 1) {
                    auto* member = new Character();
                    member->sprites[0] = game->spriteManager->getSprite(3, 2);
                    member->facing = 2;
                    keep(member, x, y);
                } else if (column == 2 && row == 4) {
                    auto* village = new Village();
                    village->sprites[0] = game->spriteManager->getSprite(MAP_IMAGE_TREE_5, SPRITES_MAP);
                    village->drawOffsetX = 7; // a village takes no side offset
                    keep(village, x, y);
                } else if (column == 7 && row == 3) {
                    MapObject* bush = keep(map->createObject(OBJECT_BUSH, LAYER_SURFACE), x, y);
                    bush->drawOffsetX = -5;
                } else {
                    MapObject* tree = keep(map->createTree(size % 16 + 1), x, y);
                    if (size % 5 == 0) tree->stateWords[stateword::kTreeStock] = -1; // a stump's frame
                    ++size;
                }
            }
        for (MapObject* object : objects) world->addToDrawList(object);
    }

    // The objects drawn one after the other, each with its own call.
    sf::Image drawnOneByOne() {
        canvas.clear(sf::Color(10, 90, 140));
        for (const std::vector<MapObject*>& list : world->drawLists)
            for (MapObject* object : list) {
                if (object->layer != world->level || !world->prepareObjectSprite(*object)) continue;
                object->draw(canvas, 2.0f, game->viewport->view.left, game->viewport->view.top);
            }
        canvas.display();
        return canvas.getTexture().copyToImage();
    }
    sf::Image drawnBatched() {
        canvas.clear(sf::Color(10, 90, 140));
        world->frameDrawCalls = 0;
        world->drawObjects();
        canvas.display();
        return canvas.getTexture().copyToImage();
    }

    static Game* shared;
    Game* game = nullptr;
    WorldInstance* world = nullptr;
    std::unique_ptr<Map> map;
    std::vector<MapObject*> objects;
    sf::RenderTexture canvas;
};
Game* SpriteBatching::shared = nullptr;

TEST_F(SpriteBatching, EveryPixelAsDrawnOneByOneInThreeCalls) {
    fillScene();
    for (uint8_t season : {0, 3}) {
        game->season = season; // autumn and winter show the trees' third frame
        const sf::Image expected = drawnOneByOne();
        const sf::Image batched = drawnBatched();
        EXPECT_EQ(differingPixels(expected, batched), 0) << "season " << int(season);
        // The run before the shape, the shape, the run after it: every image shares one page.
        EXPECT_EQ(world->frameDrawCalls, 3u) << "season " << int(season);
    }
}

TEST_F(SpriteBatching, CopiesFollowAPaletteSwitch) {
    fillScene();
    const sf::Image before = drawnBatched();
    {
        testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
        testsupport::captureStdout([&] { game->spriteManager->switchPalette(3); });
    }
    const sf::Image expected = drawnOneByOne();
    const sf::Image batched = drawnBatched();
    EXPECT_GT(differingPixels(before, expected), 1000) << "the switch recolours the trees";
    EXPECT_EQ(differingPixels(expected, batched), 0);
    {
        testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
        testsupport::captureStdout([&] { game->spriteManager->switchPalette(SpriteManager::kSourcePalette); });
    }
}

TEST_F(SpriteBatching, WithoutTheAtlasEachRunOfOneTextureIsOneCall) {
    fillScene();
    // Textures the sprite manager does not know never go onto a page.
    sf::Texture foreign;
    ASSERT_TRUE(foreign.loadFromImage(game->spriteManager->getSprite(MAP_IMAGE_TREE_5, SPRITES_MAP)->texture->copyToImage()));
    sf::Sprite foreignSprite(foreign);
    SpriteRecord foreignRecord;
    foreignRecord.sprite = &foreignSprite;
    foreignSprite.setScale(2.0f, 2.0f);
    keep(new MapObject(&foreignRecord, OBJECT_ROCK), 130.0f, 97.0f);
    world->addToDrawList(objects.back());

    SpriteManager* sprites = game->spriteManager;
    for (bool withManager : {true, false}) {
        game->spriteManager = withManager ? sprites : nullptr;
        const sf::Image expected = drawnOneByOne();
        const sf::Image batched = drawnBatched();
        EXPECT_EQ(differingPixels(expected, batched), 0) << withManager;
        // Calls counted in drawing order: a run per texture, where every image of the
        // manager shares one page; the shape draws on its own.
        uint32_t calls = 0;
        const void* run = nullptr;
        for (MapObject* object : world->drawLists[1]) {
            const sf::Texture* texture = object->sprites[0] ? object->sprites[0]->sprite->getTexture() : nullptr;
            if (!texture) {
                ++calls;
                run = nullptr;
                continue;
            }
            const void* key = withManager && texture != &foreign ? static_cast<const void*>(sprites) : texture;
            if (key != run) ++calls;
            run = key;
        }
        EXPECT_EQ(world->frameDrawCalls, calls) << withManager;
        if (withManager) EXPECT_GE(calls, 4u);
    }
    game->spriteManager = sprites;
}

// Sparse pictures go out as only their parts that are not clear where every texel lands on
// whole pixels, and whole otherwise: either way each placement shows what drawing the sprite
// on its own shows, over a background the clear texels must leave alone. (Placements that put
// pixel centres exactly on texel edges are left out: which texel they show is up to rounding.)
TEST_F(SpriteBatching, SparsePicturesShowTheSamePixelsWhateverTheirPlacement) {
    struct Case {
        const char* what;
        sf::Vector2f position, scale, origin;
        float rotation;
        bool shows = true;
    };
    const float W = float(kCanvasW), H = float(kCanvasH);
    const Case cases[] = {
        {"whole pixels, the view's scale", {101, 57}, {2, 2}, {0, 0}, 0},
        {"mirrored", {170, 90}, {-2, 2}, {16, 8}, 0},
        {"upside down", {77, 140}, {2, -2}, {3, 5}, 0},
        {"scale three at an odd place", {33, 201}, {3, 3}, {7, 1}, 0},
        {"a quarter pixel off", {120.25f, 60.75f}, {2, 2}, {0, 0}, 0},
        {"an origin of half a texel, whole pixels at scale two", {120, 60}, {2, 2}, {7.5f, 2}, 0},
        {"scale between whole numbers", {90, 80}, {1.2f, 1.2f}, {0, 0}, 0},
        {"turned", {200, 150}, {2, 2}, {10, 10}, 90},
        // Across the target's edges: an odd number of pixels out cuts through texels.
        {"over the left and top edges", {-13, -7}, {2, 2}, {0, 0}, 0},
        {"mirrored over the right edge", {W + 9, 100}, {-2, 2}, {0, 0}, 0},
        {"over the bottom edge at scale three", {50, H - 136}, {3, 3}, {0, 0}, 0},
        {"upside down over the top edge", {60, 91}, {2, -2}, {0, 0}, 0},
        {"wholly outside", {W + 40, 20}, {2, 2}, {0, 0}, 0, false},
    };
    const SpriteRecord* pictures[] = {game->spriteManager->getSprite(MAP_IMAGE_WAVES_HIGHLIGHT, SPRITES_MAP),
                                      game->spriteManager->getSprite(1, SPRITES_MAP),
                                      game->spriteManager->getSprite(MAP_IMAGE_TREE_5, SPRITES_MAP)};
    canvas.clear(sf::Color(10, 90, 140));
    canvas.display();
    const sf::Image background = canvas.getTexture().copyToImage();
    for (const SpriteRecord* picture : pictures) {
        ASSERT_NE(picture, nullptr);
        sf::Sprite sprite(*picture->texture);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", picture " + std::to_string(picture->index));
            sprite.setPosition(c.position);
            sprite.setScale(c.scale);
            sprite.setOrigin(c.origin);
            sprite.setRotation(c.rotation);
            auto shot = [&](bool batched) {
                canvas.clear(sf::Color(10, 90, 140));
                if (batched) {
                    SpriteBatch batch(canvas, game->spriteManager, nullptr);
                    batch.add(sprite);
                } else {
                    canvas.draw(sprite);
                }
                canvas.display();
                return canvas.getTexture().copyToImage();
            };
            const sf::Image alone = shot(false);
            if (c.shows) EXPECT_GT(differingPixels(alone, background), 0) << "the picture shows";
            EXPECT_EQ(differingPixels(alone, shot(true)), 0);
        }
    }
}

} // namespace
