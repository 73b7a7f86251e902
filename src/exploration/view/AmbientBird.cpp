/*
 * Runs one decorative bird that alternates between a random rest and a sixteen-second flight. One
 * timer serves both: it counts down while the bird rests and up while it flies, so flying decides
 * how to read it. renew has to come first, because the other methods do nothing without the
 * object. update reports when a rest has run out, and the caller answers with startFlight, which
 * sets flying.
 */
#include "exploration/view/AmbientBird.h"

#include <cmath>
#include <cstdlib>

#include "app/Game.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "map/MapObject.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr int kBirdSprite = EFFECT_IMAGE_EAGLE;
constexpr int kBirdSpriteGroup = SPRITES_EFFECTS;
constexpr uint8_t kBirdDrawList = 2;

constexpr int kEagleSeasonAway = 3; // winter
constexpr float kEagleStartDistance = 900.0f;
constexpr float kEagleSpeed = 100.0f;    // pixels per second
// At 100 pixels per second, 9 seconds cover exactly the 900 pixels of the approach, so the turn
// begins as the bird reaches its target point.
constexpr float kEagleTurnStart = 9.0f;  // seconds into the flight
constexpr float kEagleTurnSpeed = 10.0f; // degrees per second
constexpr float kEagleCryTime = 8.0f;
constexpr float kEagleFlightLength = 16.0f;

constexpr float kBirdDegrees = 3.14159265358979f / 180.0f;

} // namespace

AmbientBird::~AmbientBird() { delete object; }

void AmbientBird::renew(Game* game) {
    delete object;
    SpriteRecord* sprite = nullptr;
    // The size check keeps the index inside the group; when it fails the bird is still created,
    // with a null sprite.
    if (game && game->spriteManager && int(game->spriteManager->groupSprites(kBirdSpriteGroup).size()) > kBirdSprite)
        sprite = game->spriteManager->getSprite(kBirdSprite, kBirdSpriteGroup);
    object = new MapObject(sprite, OBJECT_PLAIN);
    object->game = game;
    object->drawList = kBirdDrawList;
    flying = 0;
    timer = float(std::rand() % 540) / 10.0f + 90.0f;
}

void AmbientBird::startFlight(sf::Vector2f from) {
    if (!object) return;
    const float angle = float(std::rand() % 360);
    object->setPosition(from.x + kEagleStartDistance * std::sin(angle * kBirdDegrees),
                        from.y - kEagleStartDistance * std::cos(angle * kBirdDegrees));
    // Angle 0 starts the bird straight above the point, and a rotation of 180 then heads it down
    // toward it.
    rotation = angle + 180.0f;
    turning = int16_t(std::rand() % 2);
    flying = 1;
    cried = 0;
    timer = 0.0f;
}

bool AmbientBird::update(Game* game, WorldInstance* world) {
    // Winter returns before the timer changes, so a rest or a flight under way freezes and later
    // resumes.
    if (!game || !object || game->season == kEagleSeasonAway) return false;
    const float dt = game->getFrameTime();
    if (!flying) {
        timer -= dt;
        return timer <= 0.0f;
    }
    timer += dt;
    if (timer >= kEagleCryTime && !cried) {
        cried = 1;
        if (game->soundManager) game->soundManager->playSound(AMBIENCE_EAGLE, SOUND_BANK_AMBIENCE);
    }
    // Taken before the move, so the last frame of a flight is still moved and queued for drawing.
    const bool landing = timer >= kEagleFlightLength;

    const float heading = rotation * kBirdDegrees;
    object->setPosition(object->x + kEagleSpeed * dt * std::sin(heading), object->y - kEagleSpeed * dt * std::cos(heading));
    if (timer >= kEagleTurnStart) rotation += (turning == 1 ? -kEagleTurnSpeed : kEagleTurnSpeed) * dt;
    if (SpriteRecord* record = object->sprites[0]; record && record->sprite) record->sprite->setRotation(rotation);
    object->onScreen = 0;
    if (world) world->addToDrawList(object);

    if (landing) {
        flying = 0;
        timer = float(std::rand() % 500) / 10.0f + 80.0f;
    }
    return false;
}

} // namespace game
