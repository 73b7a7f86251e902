#pragma once
// One of the party's vessels on the local map: a moving object that sails its paths with the
// members aboard and a cargo, bobs on animated waves under two waving flags, lies frozen in
// winter, trails a wake of particles, and saves itself with its crew and cargo.
#include <SFML/Graphics/Sprite.hpp>

#include <cstdint>
#include <vector>

#include "core/LiveObjects.h"
#include "map/DynamicMapObject.h"
#include "map/items/Inventory.h"

class SpriteManager;

namespace game {

class ParticleSystem;
class Player;

// Bits of a ship's state flags.
enum ShipStateFlags : uint32_t {
    SHIP_UNDER_CONSTRUCTION = 1,
    SHIP_CHARTERED = 4,
};

// The ship's state, saved byte for byte.
#pragma pack(push, 1)
struct ShipState {
    static constexpr int kNameSize = 64;
    uint32_t flags = 0;
    uint8_t marker = 255;
    uint8_t reserved[3] = {};
    float sailed = 0.0f; // grows while the ship sails; shown with one decimal
    char name[kNameSize] = {}; // NUL-terminated, at most 63 characters
};

// The members aboard as saved: a count and the first ids, the rest -1.
struct SavedCrew {
    static constexpr int kMaxIds = 32;
    int32_t count = 0;
    int32_t ids[kMaxIds] = {};
};
#pragma pack(pop)
static_assert(sizeof(ShipState) == 76, "the ship's state block is saved as 76 bytes");
static_assert(sizeof(SavedCrew) == 132, "the crew block is saved as 132 bytes");

class Ship : public DynamicMapObject {
public:
    // Bytes of a record after its tag, before the cargo.
    static constexpr int kRecordSize = 4 + 4 + 4 + int(sizeof(ShipState)) + int(sizeof(SavedCrew));

    // Receives the sprites of one drawing of the ship in drawing order, each posed (texture
    // rectangle, position, scale, rotation) exactly as it is to be shown.
    class SpriteSink {
    public:
        virtual ~SpriteSink() = default;
        virtual void put(const sf::Sprite& sprite) = 0;
    };

    // Sprite slots of the hull for each look, the wave sprites and the ice.
    static constexpr int kHullSide = 0;
    static constexpr int kHullUp = 1;
    static constexpr int kHullDown = 2;
    static constexpr int kHullDiagonalDown = 3;
    static constexpr int kHullDiagonalUp = 4;
    static constexpr int kWaveSide = 8;
    static constexpr int kWaveTop = 9;
    static constexpr int kWaveDiagonalUp = 10;
    static constexpr int kWaveDiagonalDown = 11;
    static constexpr int kIce = 12;
    // Animation slots of the two flags.
    static constexpr int kFlagA = 0;
    static constexpr int kFlagB = 1;

    explicit Ship(int32_t shipId);
    // The wake leaves the particle system with the ship.
    ~Ship() override;

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Reads the record after its tag: the fields, the cargo, then the moving object; the crew
    // is the saved ids up to the first -1.
    void deserialize(SaveStream& stream, int version) override;

    // Stores the vessel type; type 0 gets its hull, wave and ice sprites and both flags. Every
    // type gets its offsets, 8 moves a turn, the wake (held in the particle system, so that it
    // outlives the system's clear() on a state switch) and its destination flag. A null manager
    // or particle system means the owner's. Running it again replaces what the last run made.
    void setupGraphics(int32_t type, SpriteManager* spriteManager = nullptr, ParticleSystem* particles = nullptr);
    // The wake leaves the particle system that holds it; nothing happens without one.
    void dropWake();
    // Flags and waves move on, then the path is followed.
    void update(float dt) override;
    // Hull, wave (or, in winter, ice) and flags for the facing.
    void draw(sf::RenderTarget& target, float scale, int viewX, int viewY) override;
    bool addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) override;
    // The sprites draw() shows, in order, to any sink.
    void pose(SpriteSink& sink, float scale, int viewX, int viewY);
    // Season 3 of the owner's game: the ship is frozen in.
    bool frozen() const;
    // Puts a member aboard unless it is aboard a vessel already (one line says so).
    void embark(Player* member);
    // Takes the member off: the last entry of its id goes.
    void disembark(Player* member);
    // The name, cut to 63 characters.
    void setName(const char* text);

    int32_t direction = 0; // heading index 0-7 the ship enters the local map with
    int32_t vesselType = -1; // row of VesselTypes (capacities); -1 until set up
    float wavePhaseA = 0.0f; // degrees: the hull's bobbing
    float wavePhaseB = 0.0f; // degrees: the wave sprite
    std::vector<int32_t> aboard; // ids of the members aboard
    Inventory inventory;         // the cargo
    ShipState state;
    SavedCrew crewBlock;
    ParticleSystem* wakeParticles = nullptr; // the system holding `emitter`, the wake; not owned
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Ship};
};

} // namespace game
