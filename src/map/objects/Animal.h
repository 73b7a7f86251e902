#pragma once
// A wild animal of the local map: a bear or a wolf that wanders, chases party members and
// fights. The world spawns animals anew for every loaded sector, so no save section holds
// them; the record below is written and read only through the animal's own serialize.
#include <SFML/Graphics/Sprite.hpp>

#include <cstdint>

#include "map/DynamicMapObject.h"

namespace game {

enum AnimalSpecies : uint8_t {
    ANIMAL_BEAR = 0,
    ANIMAL_WOLF = 1,
    ANIMAL_RABBIT = 2,
    ANIMAL_SNAKE = 3,
    ANIMAL_DEER = 4,
};

// Bits of Animal::stateFlags.
enum AnimalFlag : uint8_t {
    ANIMAL_DEAD = 0x1,
};

class Animal : public DynamicMapObject {
public:
    static constexpr int32_t kTag = 0x10008;
    static constexpr int kVisitedSize = 32;
    // Item types of what a body gives, and the yield slots they fill.
    static constexpr uint16_t kMeatItem = 37;
    static constexpr uint16_t kFurItem = 38;
    static constexpr int kMeatSlot = 0;
    static constexpr int kFurSlot = 1;
    // Pixels the sprite stands below the object's point.
    static constexpr int kDrawLift = 7;

    explicit Animal(uint8_t species);

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;
    void draw(sf::RenderTarget& target, float scale, int viewX, int viewY) override;
    bool addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) override;
    // The moving object's path following only.
    void update(float dt) override;
    // Counts the attack cool-down down; when it runs out the animal attacks the nearest of
    // its attackers.
    virtual void updateAttack(float dt);

    void clearVisitedTiles();
    void setChaseTime(float seconds) { chaseTimer = seconds; }
    // Lowers the chase timer, never below 0.
    void reduceChaseTime(float seconds);
    // At health 0 or below, once: dead, facing -1, stopped, meat and fur may be taken.
    void checkDeath();
    bool isDead() const { return (stateFlags & ANIMAL_DEAD) != 0; }

    uint8_t species;
    float health = 0.0f;
    float chaseTimer = 0.0f;
    uint8_t stateFlags = 0;
    uint8_t visited[kVisitedSize][kVisitedSize] = {};
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;

private:
    // Places sprite slot 0 as draw() shows it; null when there is nothing to show.
    sf::Sprite* posedSprite(float scale, int viewX, int viewY);

    // The record's frame size bytes and reserved bytes, filled while saving.
    uint8_t savedFrameWidth = 0;
    uint8_t savedFrameHeight = 0;
    uint8_t reserved[3] = {};
};

} // namespace game
