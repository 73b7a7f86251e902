#include "map/objects/Animal.h"

#include <cstring>

namespace game {

Animal::Animal(uint8_t species) : species(species) { kind = OBJECT_ANIMAL; }

void Animal::registerFields(bool saving, int version) { DynamicMapObject::registerFields(saving, version); }
void Animal::serialize(SaveStream& stream, int version) { DynamicMapObject::serialize(stream, version); }
void Animal::deserialize(SaveStream& stream, int version) { DynamicMapObject::deserialize(stream, version); }
void Animal::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    DynamicMapObject::draw(target, scale, viewX, viewY);
}
bool Animal::addToBatch(ObjectBatch& batch, float scale, int viewX, int viewY) {
    return DynamicMapObject::addToBatch(batch, scale, viewX, viewY);
}
void Animal::update(float dt) { DynamicMapObject::update(dt); }
void Animal::updateAttack(float dt) {}
void Animal::clearVisitedTiles() { std::memset(visited, 0, sizeof visited); }
void Animal::reduceChaseTime(float seconds) { chaseTimer = chaseTimer - seconds > 0.0f ? chaseTimer - seconds : 0.0f; }
void Animal::checkDeath() {}

} // namespace game
