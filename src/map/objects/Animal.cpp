/*
 * Gives each species its starting values, saves and restores an animal's record, places its
 * sprite, and runs its attack cool-down and death. The constructor copies size, health and yields
 * from a table, but the yields stay closed until checkDeath opens them. checkDeath also sets the
 * dead flag, which posedSprite reads to choose the body's frame. draw and addToBatch share
 * posedSprite, so both ways of drawing show the same pose.
 */
#include "map/objects/Animal.h"

#include <cstdio>
#include <cstring>

#include "core/SharedTables.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteManager.h"
#include "map/MapHost.h"

namespace game {

namespace {

// The row order must follow AnimalSpecies, because the species value is the index into the table.
struct SpeciesValues {
    // Pixels of one frame on the sheet. The save record keeps width and height in one byte each,
    // so values above 255 would not survive a save.
    int32_t frameWidth;
    int32_t frameHeight;
    float health;
    float meat;
    float fur; // 0: the body gives no fur
    // Becomes the parameter of the fur yield, and is read only when fur is above 0.
    uint16_t furKind;
};

// Bears and wolves are what the world places. The others only come from scripts: small game
// gives meat and no fur, and none of them has a sprite sheet, so they draw nothing.
constexpr SpeciesValues kSpecies[ANIMAL_COUNT] = {
    {24, 24, 40.0f, 40.0f, 15.0f, 0}, // bear
    {24, 10, 25.0f, 15.0f, 4.0f, 1},  // wolf
    {16, 16, 6.0f, 4.0f, 0.0f, 0},    // rabbit
    {16, 8, 8.0f, 3.0f, 0.0f, 0},     // snake
    {24, 24, 30.0f, 30.0f, 0.0f, 0},  // deer
};

} // namespace

Animal::Animal(uint8_t species) : species(species) {
    kind = OBJECT_ANIMAL;
    facing = FACING_DOWN;
    movesLeft = -1;
    stepSoundTimer = 1.0f;
    stepSoundPeriod = 0.38f;
    drawOffsetY = 0;
    drawList = 1;
    // An unknown species keeps health 0 and a frame size of 0 instead of reading past the table.
    if (species >= ANIMAL_COUNT) return;
    const SpeciesValues& values = kSpecies[species];
    frameWidth = values.frameWidth;
    frameHeight = values.frameHeight;
    health = values.health;
    // A wolf gets 15 units of meat here and 4 of fur with parameter 1; a rabbit gets 4 of meat and
    // no fur item.
    yields[kMeatSlot].itemType = kMeatItem;
    yields[kMeatSlot].amount = values.meat;
    if (values.fur > 0.0f) {
        yields[kFurSlot].itemType = kFurItem;
        yields[kFurSlot].amount = values.fur;
        yields[kFurSlot].parameter = values.furKind;
    }
}

void Animal::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(&species, 1);
    addField(visited, sizeof visited);
    addField(&savedFrameWidth, 1);
    addField(&savedFrameHeight, 1);
    addField(&health, 4);
    addField(&chaseTimer, 4);
    addField(&stateFlags, 1);
    addField(reserved, sizeof reserved);
}

void Animal::serialize(SaveStream& stream, int version) {
    // The record holds single bytes while the members are int32, so the sizes pass through these
    // staging fields.
    savedFrameWidth = uint8_t(frameWidth & 0xFF);
    savedFrameHeight = uint8_t(frameHeight & 0xFF);
    std::memset(reserved, 0, sizeof reserved);
    stream.writeInt32(SERIALIZE_OBJECT_ANIMAL);
    // The qualified call registers this class's fields even if a derived class overrides
    // registerFields. The base record follows with its own tag, which deserialize expects in the
    // same place.
    Animal::registerFields(true, version);
    writeFields(stream);
    DynamicMapObject::serialize(stream, version);
}

void Animal::deserialize(SaveStream& stream, int version) {
    // readFields overwrites species directly, so the old value is kept to restore it when the
    // record names one outside the table.
    const uint8_t ownSpecies = species;
    Animal::registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    if (species >= ANIMAL_COUNT) {
        std::printf("(Animal) record names species %u, out of range\n", unsigned(species));
        species = ownSpecies;
        stream.fail();
        return;
    }
    frameWidth = savedFrameWidth;
    frameHeight = savedFrameHeight;
    if (readExpectedTag(stream, SERIALIZE_DYNAMIC_OBJECT, "Animal")) DynamicMapObject::deserialize(stream, version);
}

sf::Sprite* Animal::posedSprite(float scale, int viewX, int viewY) {
    SpriteRecord* record = sprites[0];
    if (!record || !record->sprite) return nullptr;
    sf::Sprite& sprite = *record->sprite;
    // The origin is the bottom middle of the frame, so the position below is where the feet stand.
    sprite.setOrigin(float(frameWidth) / 2.0f, float(frameHeight));
    float deadShift = 0.0f;
    // Tested before facing, because checkDeath sets facing to FACING_NONE. The body is the first
    // frame of the sheet's second row, lowered by half its height: 12 pixels for a bear.
    if (isDead()) {
        sprite.setTextureRect({0, frameHeight, frameWidth, frameHeight});
        deadShift = float(frameHeight) / 2.0f;
    } else if (facing >= FACING_DOWN && facing <= FACING_DOWN_LEFT) {
        // Living frames lie side by side in the first row, one for each facing: with a width of
        // 24, a facing of 2 starts at x 48. A facing outside the range keeps the previous
        // rectangle.
        sprite.setTextureRect({facing * frameWidth, 0, frameWidth, frameHeight});
    }
    // Only the world position is scaled; the view offset and the lifts are in screen pixels. At
    // scale 2, x 100 with viewX 50 lands at 150.
    sprite.setPosition(scale * x - float(viewX),
                       scale * y - float(viewY) + float(drawOffsetY) + float(kDrawLift) + deadShift);
    return &sprite;
}

void Animal::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    if (sf::Sprite* sprite = posedSprite(scale, viewX, viewY)) target.draw(*sprite);
}

// Returns true even when there was no sprite to add.
bool Animal::addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) {
    if (sf::Sprite* sprite = posedSprite(scale, viewX, viewY)) batch.add(*sprite);
    return true;
}

// Neither updateAttack nor checkDeath runs from here; they need calls of their own.
void Animal::update(float dt) { DynamicMapObject::update(dt); }

void Animal::updateAttack(float dt) {
    if (attackTimer <= 0.0f) return;
    attackTimer -= dt;
    if (attackTimer > 0.0f) return;
    attackTimer = 0.0f;
    movesLeft = 1;
    if (MapController* controller = game ? game->mapController() : nullptr) controller->engageTarget(this, nullptr);
}

void Animal::clearVisitedTiles() { std::memset(visited, 0, sizeof visited); }

void Animal::reduceChaseTime(float seconds) {
    chaseTimer -= seconds;
    if (chaseTimer < 0.0f) chaseTimer = 0.0f;
}

void Animal::checkDeath() {
    // The dead test makes later calls do nothing, so yields already closed again are not reopened.
    if (health > 0.0f || isDead()) return;
    stateFlags |= ANIMAL_DEAD;
    facing = FACING_NONE;
    stopMoving(true);
    // Only filled slots open: a species without fur leaves its fur slot empty.
    for (int slot : {kMeatSlot, kFurSlot})
        if (yields[slot].itemType != 0) yields[slot].available = 1;
}

} // namespace game
