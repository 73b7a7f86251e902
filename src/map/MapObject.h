#pragma once
// The base of everything that stands on a tile of the local map: its id and kind, its pixel
// position and layer, its sprite and sound slots, sixteen raw state words, up to eight
// resource yields and its combat links. It saves itself as a tagged record and, after
// loading, turns the saved sprite, sound and object numbers back into pointers.
//
// Objects are built on the sector loaders' threads too: nothing here touches the main
// thread's engine (no shared random source, no textures; sprite records are the sprite
// manager's existing ones).
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

#include "core/GameUtils.h"
#include "core/persistence/Serializable.h"

namespace sf {
class Sprite;
}
struct SpriteRecord;
struct SoundSlot;
class SpriteManager;
class SoundManager;

namespace game {

class AnimatingSprite;
class MapHosts;
class SpriteBatch;
class ParticleEmitter;

// The kind byte of a map object (saved).
enum MapObjectKind : uint8_t {
    OBJECT_PLAIN = 0, // ambient bird, particle emitter, flag marker
    OBJECT_SHIP = 1,
    OBJECT_PLAYER = 2,
    OBJECT_TREE = 4,
    OBJECT_BUSH = 5,
    OBJECT_ROCK = 6,
    OBJECT_WATER_ROCK = 7,
    OBJECT_DESTINATION_FLAG = 8,
    OBJECT_CAMP = 9,
    OBJECT_ANIMAL = 10,
    OBJECT_VILLAGE = 11,
    OBJECT_TEMPLE = 12,
    OBJECT_GUARDIAN_EYE = 13,
    OBJECT_STALAGMITE = 14,
    OBJECT_LIGHT_SHAFT = 16,
    OBJECT_SMALL_LIGHT_SHAFT = 17,
    OBJECT_CAVE_SPIDER = 18,
    OBJECT_MOSSY_ROCK = 19,
};

// Whether objects of the kind are of a class of their own (member, ship, campsite, animal,
// village, temple, cave spider); whether the kind is one the game knows at all.
bool kindHasClass(uint8_t kind);
bool isKnownKind(uint8_t kind);
// Whether an object made as `ownKind` may read a record that says `savedKind`.
bool acceptsSavedKind(uint8_t ownKind, uint8_t savedKind);

// While one lives on a thread, the objects read on that thread note no ids with the running
// game: a load first reads the save into blank objects to check it, and that read must leave
// the game as it was.
class SaveCheckScope {
public:
    SaveCheckScope();
    ~SaveCheckScope();
    SaveCheckScope(const SaveCheckScope&) = delete;
    SaveCheckScope& operator=(const SaveCheckScope&) = delete;
    static bool active();
};

// The layer an object stands on; a tile holds one object per layer.
enum MapLayer : uint8_t {
    LAYER_SURFACE = 0,
    LAYER_CAVE = 1,
};

// Which of the sixteen state words a kind uses for what. The base saves them raw.
namespace stateword {
constexpr int kCombat = 7;           // every object that fights: CombatFlag bits
constexpr int kMarker = 0;           // flag marker: kMarkerValue
constexpr int kShipHull = 1;         // ship: hull level
constexpr int kShipSails = 2;        // ship: sail level
constexpr int kMemberWage = 1;       // party member: gold per season, 0 = not hired
constexpr int kTreeStock = 0;        // tree: wood stock, negative once felled (-1 = stump)
constexpr int kTreeSize = 3;         // tree: size class 1-16
constexpr int kCampFire = 0;         // campsite: 1 while the fire burns
constexpr int kCampTurnsLeft = 1;    // campsite: construction turns left
constexpr int kCampBuilding = 2;     // campsite: housing level under construction
constexpr int kCampHousing = 3;      // campsite: housing level built, 0-3
constexpr int kSightType = 0;        // village and temple: type 0 or 1
constexpr int kSightState = 3;       // village and temple: SightStateBit
constexpr int kEyeDirection = 0;     // guardian eye: direction 0-7
constexpr int kRopeLowerTile = 1;    // rope: x + y * world width of the tile it hangs down to
} // namespace stateword

// The value of state word 0 that identifies a flag marker.
constexpr int32_t kMarkerValue = 40;

// Bits of the combat word (state word 7).
enum CombatFlag : int32_t {
    COMBAT_ENGAGED = 1,
    COMBAT_ACTED = 2, // has acted in this combat turn; a moving object then keeps still
    COMBAT_TARGETED = 4,
};

// Bits of a village's or temple's state word 3.
enum SightStateBit : int32_t {
    SIGHT_DISCOVERED = 1,
    SIGHT_LOOTED = 2,
};

// What an object or a tile gives when harvested. Saved raw, 10 bytes; slots are filled from
// the first without gaps, and an item type of 0 ends them.
#pragma pack(push, 1)
struct ResourceYield {
    uint16_t itemType = 0;
    float amount = 0.0f;
    uint16_t parameter = 0; // subtype of the item it gives (the herb kind for herbs)
    uint8_t flags = 0;      // meaning belongs to the kind that fills the yield
    uint8_t available = 0;  // 0 until the yield may be taken

    bool operator==(const ResourceYield&) const = default;
};

// A sprite or sound slot as saved: the group (bank) and the number inside it; group 255 is
// an empty slot.
struct SavedMediaRef {
    uint8_t group = 0;
    uint16_t number = 0;
};
#pragma pack(pop)
static_assert(sizeof(ResourceYield) == 10, "a resource yield is saved as 10 bytes");
static_assert(sizeof(SavedMediaRef) == 3, "a sprite or sound reference is saved as 3 bytes");

// The combat links as saved: filled while saving, read while loading, relinked later.
struct MapObjectLinks {
    int32_t opponentIds[16];
    uint8_t opponentCount; // written, not used when reading
    uint8_t padding[3];
    int32_t targetId;
    int32_t previousTargetId;
};
static_assert(sizeof(MapObjectLinks) == 76, "the link block covers record bytes 11-86");

class MapObject : public Serializable {
public:
    static constexpr int kMaxYields = 8;
    static constexpr int kMaxSprites = 16;
    static constexpr int kMaxSounds = 16;
    static constexpr int kMaxAnimations = 4;
    static constexpr int kMaxSavedOpponents = 16;
    static constexpr int kStateWords = 16;
    // Bytes of a record before the yields, with its tag.
    static constexpr int kFixedRecordSize = 163;

    MapObject();
    // Slot 0 shows `sprite`; the id and sortOffsetY are the caller's to set.
    MapObject(SpriteRecord* sprite, uint8_t kind);
    ~MapObject() override;
    MapObject(const MapObject&) = delete;
    MapObject& operator=(const MapObject&) = delete;

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Reads the record after its tag. A count past its slots ends the read with one line and
    // a failed stream, before any field changes.
    void deserialize(SaveStream& stream, int version) override;

    // Sprite slot 0 at (scale * x - viewX + drawOffsetX, scale * y - viewY + drawOffsetY), or
    // only its part firstSpriteView at (scale * (x + offset x) - viewX, ...).
    virtual void draw(sf::RenderTarget& target, float scale, int viewX, int viewY);
    // Adds to the batch exactly what draw() would draw and answers true; false when the object
    // draws more than sprites with default render states can show, and must draw itself. A
    // kind that overrides draw() overrides this too.
    virtual bool addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY);
    virtual void update(float dt) {}
    virtual void setPosition(float newX, float newY) {
        x = newX;
        y = newY;
    }
    // Saved object ids back to pointers, through the exploration controller's lookup; called
    // once every object of a loaded game exists. When none of the saved opponents is found
    // the combat word is left as removing the last opponent leaves it.
    virtual void relinkReferences();
    virtual void layerChanged() {}
    virtual void onNewTurn() {}

    // Saved sprite and sound numbers back to the managers' records; a saved group of 255
    // leaves the slot empty, and so does a number the manager does not know (it says so in
    // one line). A null manager leaves its slots empty.
    void relinkSprites(SpriteManager* sprites, SoundManager* sounds);

    // Whole tiles between the two objects' tiles, truncated.
    int distanceTo(const MapObject& other) const;
    // False for an object already listed (or null). A new opponent strictly nearer than the
    // current target becomes the target, and the previous target is forgotten.
    bool addOpponent(MapObject* object);
    // Removes the first occurrence and returns how many opponents are left. Once none are
    // left the combat word loses COMBAT_TARGETED while a target is still set (the other bits
    // stay for combat to clear), and is 0 otherwise.
    int removeOpponent(MapObject* object);
    void clearOpponents() { opponents.clear(); }
    // What losing the last opponent does to the combat word.
    void leaveCombat();
    void setAttackTimer(float seconds);

    MapHosts* game = nullptr; // not saved
    int32_t id = 0;
    uint8_t kind = OBJECT_PLAIN;
    float x = 0.0f; // pixels of the local map
    float y = 0.0f;
    SpriteRecord* sprites[kMaxSprites] = {}; // the sprite manager's records
    SoundSlot* sounds[kMaxSounds] = {};       // the sound manager's records
    AnimatingSprite* animations[kMaxAnimations] = {}; // owned
    int8_t sortOffsetY = 0;
    int8_t drawOffsetY = 0;
    int8_t drawOffsetX = 0;
    uint8_t drawList = 1;
    uint8_t layer = LAYER_SURFACE;
    uint8_t onScreen = 0;
    ParticleEmitter* emitter = nullptr; // not owned, not saved
    int32_t stateWords[kStateWords] = {};
    ResourceYield yields[kMaxYields] = {};
    MapObject* target = nullptr;         // not owned
    MapObject* previousTarget = nullptr; // not owned
    std::vector<MapObject*> opponents;   // not owned, no duplicates
    float attackTimer = 0.0f;
    // A part of slot 0's picture shown instead of the whole when its width is above 0, drawn
    // at firstSpriteOffset (map pixels, scaled with the map) from the position. Not saved: the
    // kind that shows a part sets it again when it is read back (a rope, map/objects/Rope.h).
    sf::IntRect firstSpriteView;
    sf::Vector2f firstSpriteOffset;

    // Filled while saving, read while loading.
    SavedMediaRef savedSprites[kMaxSprites] = {};
    SavedMediaRef savedSounds[kMaxSounds] = {};
    uint8_t yieldCount = 0;
    uint8_t spriteCount = 0;
    uint8_t soundCount = 0;
    MapObjectLinks links;

protected:
    // Sprite slot 0, when set, at a screen point with default render states.
    void drawFirstSprite(sf::RenderTarget& target, float screenX, float screenY);
    void addFirstSprite(SpriteBatch& batch, float screenX, float screenY);

private:
    // Slot 0 showing only firstSpriteView where the map draws it; false without a picture.
    bool viewedFirstSprite(sf::Sprite& shown, float scale, int viewX, int viewY) const;
};

// The tile an object stands on.
inline sf::Vector2i tileOfObject(const MapObject& object) { return pixelToTile(object.x, object.y); }

} // namespace game
