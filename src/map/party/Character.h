#pragma once
// A moving map object that acts: it carries the block of what it is busy with over several
// turns, reports its changes to a character delegate, and draws itself from a sheet of eight
// facings with a swimming pose that bobs above a ripple.
#include <SFML/Graphics/Sprite.hpp>

#include <cstdint>

#include "map/DynamicMapObject.h"

class SpriteManager;

namespace game {

class CharacterDelegate;

// What a character is busy with; anything but idle keeps it from new work.
enum CharacterActionState : int32_t {
    ACTION_IDLE = 0,
    ACTION_RESTING = 1,
    ACTION_CUTTING_FOREST = 2,
    ACTION_CLIMBING = 3,
    ACTION_FISHING = 4,
    ACTION_LOWERING_ROPE = 5,
    ACTION_REMOVING_STUMP = 6,
    ACTION_SEARCHING_TEMPLE = 7,
    ACTION_BREAKING_ICE = 8,
    ACTION_TRAINING_SKILL = 9,
    ACTION_EXPANDING_CAVE_OPENING = 10,
    ACTION_EXCAVATING_WALL = 11,
    ACTION_CLEARING_CAVE_WAY = 12,
    ACTION_BUILDING_HOUSING = 13,
    ACTION_COOKING = 14,
};

// The busy state and its per-state values, saved raw.
#pragma pack(push, 1)
struct CharacterAction {
    int32_t actionState = ACTION_IDLE;
    int32_t previousActionState = ACTION_IDLE;
    int32_t actionTarget = 0;    // a tile index, an object id or a turn counter
    int32_t actionParameter = 0; // a skill id, an item code or turns left
    int32_t actionWord5 = 0;     // tool work: the tool's item type; temple search: progress
    int32_t actionWord6 = 0;     // temple search: progress
    double actionProgress = 0.0;
    double actionAmount = 0.0;
    double actionValue3 = 0.0;
    double actionValue4 = 0.0;
};
#pragma pack(pop)
static_assert(sizeof(CharacterAction) == 56, "the action block is saved as 56 bytes");

class Character : public DynamicMapObject {
public:
    static constexpr int kFrameSize = 16;
    static constexpr int kSwimFrameX = 128;
    // Where the swimming ripple comes from: the sprite manager's group and entry.
    static constexpr int kRippleGroup = 3;
    static constexpr int kRippleEntry = 21;
    static constexpr float kSwimDegreesPerSecond = 120.0f;

    Character();
    ~Character() override = default;

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;

    // Sprite slot 0 from its bottom middle: the frame of the facing, or the swimming pose
    // bobbing above the ripple. Any other facing (a dead member's) draws the whole sprite.
    void draw(sf::RenderTarget& target, float scale, int viewX, int viewY) override;
    // A swimmer's ripple is an animation of its own: a swimming character with one draws itself.
    bool addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) override;
    // Path following, then the ripple, then the swimming bob.
    void update(float dt) override;

    // The busy state ends; the state it had is kept as the previous one.
    void endAction();
    // Puts the swimming ripple into animation slot 0, replacing any there; without the
    // manager's ripple sprite the slot stays empty.
    void createSwimRipple(SpriteManager& sprites);

    CharacterDelegate* characterDelegate = nullptr; // not owned
    float swimPhase = 0.0f; // degrees, 0-360
    CharacterAction action;

private:
    // The bottom middle of the body on screen, bobbing while swimming.
    sf::Vector2f screenPoint(float scale, int viewX, int viewY) const;
    // The frame of the pose, placed at the point.
    void pose(sf::Sprite& sprite, sf::Vector2f point) const;
};

} // namespace game
