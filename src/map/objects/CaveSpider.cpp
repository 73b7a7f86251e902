/*
 * Walks a small creature at random over cave floor and retires it. Each update() starts a new
 * one-tile step when the path is empty, then lets the base class follow it, so the spider wanders
 * without any longer plan. After its lifetime it queues its own removal with the map controller.
 * The constructor leaves game null, so game has to be set before setupGraphics can find the sprite
 * sheet.
 */
#include "map/objects/CaveSpider.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/media/AnimatingSprite.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "map/MapHost.h"
#include "map/MapTile.h"

namespace game {

CaveSpider::CaveSpider() {
    kind = OBJECT_CAVE_SPIDER;
    drawOffsetY = 0;
    sortOffsetY = 0;
    game = nullptr;
    for (ResourceYield& yield : yields) yield = ResourceYield{};
}

void CaveSpider::setupGraphics() {
    delete animations[0];
    animations[0] = nullptr;
    SpriteRecord* sheet =
        game && game->sprites() ? game->sprites()->getSprite(EFFECT_IMAGE_CAVE_SPIDER, SPRITES_EFFECTS) : nullptr;
    if (sheet) animations[0] = new AnimatingSprite(sheet, kFrameSize, kFrameSize, kFrameCount, kFrameTime, true);
    // One draw after the other, so the sequence does not hang on the order of evaluation.
    drawOffsetY = int8_t(std::rand() % 9 - 4);
    drawOffsetX = int8_t(std::rand() % 5 - 2);
    const int hundredths = std::rand() % 20;
    // Truncation gives whole speeds: 0 hundredths yields 18.7, stored as 18, and 19 yields 22.88,
    // stored as 22.
    speed = int32_t((double(hundredths) / 100.0 + 0.85) * 22.0);
    targetSpot = {-1.0f, -1.0f};
}

void CaveSpider::update(float dt) {
    if (animations[0]) animations[0]->update(dt);
    age += dt;

    if (path.empty()) pickNextTile();

    // onScreen still tells whether the spider was listed for drawing in the last frame: the
    // frame clears it only after this update.
    MapController* controller = game ? game->mapController() : nullptr;
    // Setting removed afterwards keeps the request from being queued again in later frames.
    if (age >= kLifetime && !onScreen && !removed && controller) {
        controller->queueObjectRemoval(this);
        removed = 1;
        std::printf("remove spider ..\n");
    }

    DynamicMapObject::update(dt);
}

// Each early return leaves the path empty, so the next update() tries again; a spider shut in by
// obstacles stays where it is.
void CaveSpider::pickNextTile() {
    const MapSurroundings* world = game ? game->surroundings() : nullptr;
    if (!world) return;
    const sf::Vector2i at = tileOfObject(*this);
    const SMapTile* here = world->getTile(at.x, at.y);
    if (!here) return;
    std::vector<SMapTile*> open;
    for (SMapTile* tile : world->neighbourTiles(here, false))
        if ((tile->flags & TILE_CAVE_FLOOR) && !(tile->flags & TILE_CAVE_OBSTACLE)) open.push_back(tile);
    if (open.empty()) return;
    const SMapTile* next = open[size_t(std::rand() % int(open.size()))];
    const int tileX = next->x;
    const int tileY = next->y;
    // The step picks a free spot of the tile (the centre without a controller): that is the
    // spider's target.
    stepTo(tileX, tileY, 0);
    targetSpot = {float(stepTargetX), float(stepTargetY)};
}

sf::Sprite* CaveSpider::posedFrame(float scale, int viewX, int viewY) {
    AnimatingSprite* animation = animations[0];
    if (!animation || !animation->sprite || !animation->sprite->sprite) return nullptr;
    sf::Sprite& sprite = *animation->sprite->sprite;
    // The pose is written into the sheet's own sprite, so it holds only until that sprite is posed
    // again.
    sprite.setTextureRect(animation->frameRect());
    sprite.setOrigin(float(kFrameSize) / 2.0f, float(kFrameSize) / 2.0f);
    // The offsets are screen pixels, not scaled: at scale 3 with x 40, viewX 20 and drawOffsetX 2,
    // the frame is centred at 102.
    sprite.setPosition(scale * x - float(viewX) + float(drawOffsetX), scale * y - float(viewY) + float(drawOffsetY));
    return &sprite;
}

void CaveSpider::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    MapObject::draw(target, scale, viewX, viewY);
    if (sf::Sprite* frame = posedFrame(scale, viewX, viewY)) target.draw(*frame);
}

bool CaveSpider::addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) {
    MapObject::addToBatch(batch, scale, viewX, viewY);
    if (sf::Sprite* frame = posedFrame(scale, viewX, viewY)) batch.add(*frame);
    return true;
}

} // namespace game
