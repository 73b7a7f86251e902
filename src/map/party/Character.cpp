/*
 * Saves an acting map object's busy state ahead of its moving-object record and draws it either by
 * facing or as a swimmer. update() advances the ripple and the bob phase, screenPoint() turns that
 * phase into an offset, and pose() picks the frame just before drawing or batching. Both drawing
 * paths use these two helpers, so a body looks the same either way.
 */
#include "map/party/Character.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cmath>

#include "core/Helpers.h"
#include "core/media/AnimatingSprite.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteManager.h"

namespace game {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int kRippleFrames = 3;
constexpr float kRippleFrameTime = 0.34f;

} // namespace

Character::Character() {
    pathIndex = 0;
    drawOffsetY = 0;
    sortOffsetY = 0;
    drawList = 1;
}

void Character::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(&action, sizeof action);
}

void Character::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_OBJECT_CHARACTER);
    // Qualified so that a subclass's override cannot put its own fields into this part of the
    // record; deserialize() does the same to read the same layout.
    Character::registerFields(true, version);
    writeFields(stream);
    DynamicMapObject::serialize(stream, version);
}

void Character::deserialize(SaveStream& stream, int version) {
    Character::registerFields(false, version);
    readFields(stream);
    // The moving object's reader starts after its tag, so the tag is consumed here, and a mismatch
    // skips that part.
    if (readExpectedTag(stream, SERIALIZE_DYNAMIC_OBJECT, "Character")) DynamicMapObject::deserialize(stream, version);
}

sf::Vector2f Character::screenPoint(float scale, int viewX, int viewY) const {
    sf::Vector2f point(scale * x - float(viewX), scale * y - float(viewY) + float(drawOffsetY));
    if (swimming) {
        const float s = float(scaleFactor());
        // The body sways up to half a scaled pixel vertically and a whole one sideways. At phase
        // 90 and factor 2 it moves down by 1 and right by about 1.41. When the phase wraps at 360
        // the sideways angle is 540 degrees, whose sine is 0 as at phase 0, so the body does not
        // jump.
        point.y += s * 0.5f * float(std::sin(swimPhase * kRadiansPerDegree));
        point.x += s * float(std::sin(1.5 * swimPhase * kRadiansPerDegree));
    }
    return point;
}

void Character::pose(sf::Sprite& sprite, sf::Vector2f point) const {
    sprite.setOrigin(float(kFrameSize / 2), float(kFrameSize));
    // Swimming is tested first and overrides the facing. Otherwise the facing selects the column:
    // facing 3 starts at x 48, and the swimming frame lies right after the eight facings at 128.
    if (swimming) {
        sprite.setTextureRect({kSwimFrameX, 0, kFrameSize, kFrameSize});
    } else if (facing >= FACING_DOWN && facing <= FACING_DOWN_LEFT) {
        sprite.setTextureRect({kFrameSize * facing, 0, kFrameSize, kFrameSize});
    } else if (const sf::Texture* texture = sprite.getTexture()) {
        // Sprites are shared between members, so a rectangle left from before would be another
        // member's frame: the dead-member sprite is shown whole.
        sprite.setTextureRect({0, 0, int(texture->getSize().x), int(texture->getSize().y)});
    }
    sprite.setPosition(point);
}

void Character::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    SpriteRecord* record = sprites[0];
    if (!record || !record->sprite) return;
    const sf::Vector2f point = screenPoint(scale, viewX, viewY);
    // Drawn before the body so that the body covers it. The shift is half a 16-pixel frame,
    // scaled: 16 pixels at factor 2.
    if (swimming && animations[0]) {
        const float s = float(scaleFactor());
        animations[0]->draw(target, point.x - 8.0f * s, point.y - 8.0f * s);
    }
    pose(*record->sprite, point);
    target.draw(*record->sprite);
}

bool Character::addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) {
    SpriteRecord* record = sprites[0];
    // With no sprite there is nothing left to draw, so this counts as handled; false is kept for
    // the swimmer that needs draw().
    if (!record || !record->sprite) return true;
    if (swimming && animations[0]) return false;
    pose(*record->sprite, screenPoint(scale, viewX, viewY));
    batch.add(*record->sprite);
    return true;
}

void Character::update(float dt) {
    DynamicMapObject::update(dt);
    if (animations[0]) animations[0]->update(dt);
    if (!swimming) return;
    swimPhase += kSwimDegreesPerSecond * dt;
    // At 120 degrees a second a round takes 3 seconds, so one subtraction is enough for any
    // shorter step: 359 plus 6 becomes 5.
    if (swimPhase > 360.0f) swimPhase -= 360.0f;
}

void Character::endAction() {
    // Has to be copied before the state is reset. The target, parameter and progress values keep
    // what they held.
    action.previousActionState = action.actionState;
    action.actionState = ACTION_IDLE;
}

void Character::createSwimRipple(SpriteManager& spriteManager) {
    delete animations[0];
    // Cleared before the lookup, so the early return leaves an empty slot and not a pointer to the
    // deleted animation.
    animations[0] = nullptr;
    SpriteRecord* ripple = spriteManager.getSprite(kRippleEntry, kRippleGroup);
    if (!ripple) return;
    animations[0] = new AnimatingSprite(ripple, kFrameSize, kFrameSize, kRippleFrames, kRippleFrameTime, true);
}

} // namespace game
