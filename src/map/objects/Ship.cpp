/*
 * Draws a sailing vessel in eight facings and keeps its crew and saved state. setupGraphics
 * fetches the sprites and makes the flags, the wake emitter and the destination flag; update()
 * advances the phases, and pose() turns phases, facing and season into sprite positions for both
 * draw() and addToBatch(). embark and disembark keep the aboard list and a member's vesselID in
 * step. For a save the list is copied into a fixed block, and it is rebuilt from that block on
 * loading.
 */
#include "map/objects/Ship.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Seasons.h"
#include "core/media/AnimatingSprite.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteManager.h"
#include "map/MapHost.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Player.h"

namespace game {

namespace {

constexpr float kShipStepSoundPeriod = 0.85f;
constexpr float kShipRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// Where the ship's images lie in their sprite groups.
constexpr int kObjectsHullSide = 0;
constexpr int kObjectsHullUp = 1;
constexpr int kObjectsHullDown = 2;
constexpr int kObjectsHullDiagonalDown = 17;
constexpr int kObjectsHullDiagonalUp = 18;
constexpr int kEffectsWaveSide = 0;
constexpr int kEffectsWaveTop = 1;
constexpr int kEffectsFlags = 2;
constexpr int kEffectsPathTarget = 3;
constexpr int kEffectsWaveDiagonalUp = 15;
constexpr int kEffectsWaveDiagonalDown = 16;
constexpr int kEffectsIce = 18;

// The flag sheet: 6 x 5 frames, two for each flag, a quarter second each.
constexpr int kFlagFrameWidth = 6;
constexpr int kFlagFrameHeight = 5;
constexpr int kFlagFrames = 2;
constexpr float kFlagFrameTime = 0.25f;

// Degrees per second of the hull's bobbing and of the wave sprite.
constexpr float kBobDegreesPerSecond = 200.0f;
constexpr float kWaveDegreesPerSecond = 65.0f;

// The wake: white particles on layer 0.
constexpr int kWakeLayer = 0;
constexpr int kWakeSprite = PARTICLE_SPRITE_WHITE;
constexpr float kWakeSpawnInterval = 0.06f;
constexpr int kWakeParticlesPerSpawn = 2;

// The wake's place and speeds for the four straight facings; the diagonals borrow up or down.
struct WakeAim {
    sf::Vector2f offset;
    sf::Vector2f velocityA;
    sf::Vector2f velocityB;
};
// Indexed by facing value, as setupGraphics copies entry f to facing f, so the order of the rows
// matters.
const WakeAim kWakeAims[4] = {
    {{0.0f, -8.5f}, {3.4f, 0.5f}, {2.1f, 0.0f}}, // down
    {{0.0f, 4.0f}, {3.4f, 0.5f}, {2.1f, 0.0f}},  // up
    {{12.0f, 6.0f}, {0.5f, 3.6f}, {0.0f, 2.4f}}, // right
    {{-12.0f, 6.0f}, {0.5f, 3.6f}, {0.0f, 2.4f}}, // left
};

// One flag relative to the hull, in units of the scale; flip -1 mirrors it.
struct FlagPlace {
    bool shown;
    float dx;
    float dy;
    float flip;
};

// How the ship looks in one facing. Shifts are in units of the scale, yExtra in pixels.
struct ShipLook {
    // hull and wave are slots of the ship's sprites array, not image numbers.
    int hull;
    int wave;
    float flip;
    float waveDx;
    float waveDy;
    float yExtra;
    FlagPlace flagA;
    FlagPlace flagB;
};

constexpr FlagPlace kNoFlag{false, 0.0f, 0.0f, 1.0f};

// Indexed by facing. From the third row on, the rows come in pairs that mirror each other: flip
// and the horizontal shifts change sign, the vertical ones stay. A change to one row needs the
// same change, with that sign rule, in its partner.
constexpr ShipLook kShipLooks[8] = {
    {Ship::kHullDown, Ship::kWaveTop, 1.0f, 0.0f, 0.0f, 0.0f, {true, 7.0f, -40.0f, -1.0f}, kNoFlag},
    {Ship::kHullUp, Ship::kWaveTop, 1.0f, 0.0f, 0.0f, 0.0f, {true, -6.0f, -40.0f, 1.0f}, kNoFlag},
    {Ship::kHullSide, Ship::kWaveSide, 1.0f, 0.0f, 0.0f, 0.0f, {true, -11.0f, -40.0f, 1.0f}, {true, 0.0f, -37.0f, 1.0f}},
    {Ship::kHullSide, Ship::kWaveSide, -1.0f, 0.0f, 0.0f, 0.0f, {true, 11.0f, -40.0f, -1.0f}, {true, 0.0f, -37.0f, -1.0f}},
    {Ship::kHullDiagonalUp, Ship::kWaveDiagonalUp, 1.0f, 2.0f, 5.0f, 4.0f, {true, -9.0f, -41.0f, 1.0f},
     {true, 0.0f, -40.0f, 1.0f}},
    {Ship::kHullDiagonalUp, Ship::kWaveDiagonalUp, -1.0f, -2.0f, 5.0f, 4.0f, {true, 9.0f, -41.0f, -1.0f},
     {true, 0.0f, -40.0f, -1.0f}},
    {Ship::kHullDiagonalDown, Ship::kWaveDiagonalDown, 1.0f, -4.0f, 5.0f, 0.0f, {true, -11.0f, -39.0f, 1.0f},
     {true, -2.0f, -34.0f, 1.0f}},
    {Ship::kHullDiagonalDown, Ship::kWaveDiagonalDown, -1.0f, 4.0f, 5.0f, 0.0f, {true, 11.0f, -39.0f, -1.0f},
     {true, 2.0f, -34.0f, -1.0f}},
};

// The ice lies mirrored both ways under a ship turned up and to the left.
constexpr int kIceTurnedFacing = FACING_UP_LEFT;

// A phase in degrees moved on, brought back under 360 once.
float advancePhase(float phase, float step) {
    // 350 plus 20 gives 10. Only one turn is taken off, so a very long step can leave more than
    // 360; the sine in pose() gives the same result for it.
    phase += step;
    if (phase > 360.0f) phase -= 360.0f;
    return phase;
}

class TargetSink : public Ship::SpriteSink {
public:
    explicit TargetSink(sf::RenderTarget& target) : target(target) {}
    void put(const sf::Sprite& sprite) override { target.draw(sprite); }

private:
    sf::RenderTarget& target;
};

class BatchSink : public Ship::SpriteSink {
public:
    explicit BatchSink(SpriteBatch& batch) : batch(batch) {}
    void put(const sf::Sprite& sprite) override { batch.add(sprite); }

private:
    SpriteBatch& batch;
};

} // namespace

Ship::Ship(int32_t shipId) {
    id = shipId;
    kind = OBJECT_SHIP;
    pathIndex = 0;
    stepSoundPeriod = kShipStepSoundPeriod;
    facing = FACING_DOWN;
    drawList = 1;
}

Ship::~Ship() { dropWake(); }

// Uses the particle system the wake was made in, which may be another than the game's. Both
// pointers end null, so a second call does nothing.
void Ship::dropWake() {
    if (emitter && wakeParticles) wakeParticles->removeEmitter(emitter);
    emitter = nullptr;
    wakeParticles = nullptr;
}

void Ship::setupGraphics(int32_t type, SpriteManager* spriteManager, ParticleSystem* particles) {
    vesselType = type;
    if (!spriteManager && game) spriteManager = game->sprites();
    if (!particles && game) particles = game->particleSystem();

    // A second set-up replaces what the first made.
    dropWake();
    for (int slot : {kFlagA, kFlagB}) {
        delete animations[slot];
        // The slots are refilled only for type 0 with a sprite manager; otherwise they stay null
        // and pose() leaves the flags out.
        animations[slot] = nullptr;
    }
    delete destinationFlag;
    destinationFlag = nullptr;

    if (type == 0 && spriteManager) {
        SpriteManager& manager = *spriteManager;
        sprites[kHullSide] = manager.getSprite(kObjectsHullSide, SPRITES_OBJECTS);
        sprites[kHullUp] = manager.getSprite(kObjectsHullUp, SPRITES_OBJECTS);
        sprites[kHullDown] = manager.getSprite(kObjectsHullDown, SPRITES_OBJECTS);
        sprites[kHullDiagonalDown] = manager.getSprite(kObjectsHullDiagonalDown, SPRITES_OBJECTS);
        sprites[kHullDiagonalUp] = manager.getSprite(kObjectsHullDiagonalUp, SPRITES_OBJECTS);
        sprites[kWaveSide] = manager.getSprite(kEffectsWaveSide, SPRITES_EFFECTS);
        sprites[kWaveTop] = manager.getSprite(kEffectsWaveTop, SPRITES_EFFECTS);
        sprites[kWaveDiagonalUp] = manager.getSprite(kEffectsWaveDiagonalUp, SPRITES_EFFECTS);
        sprites[kWaveDiagonalDown] = manager.getSprite(kEffectsWaveDiagonalDown, SPRITES_EFFECTS);
        sprites[kIce] = manager.getSprite(kEffectsIce, SPRITES_EFFECTS);
        SpriteRecord* flags = manager.getSprite(kEffectsFlags, SPRITES_EFFECTS);
        for (int slot : {kFlagA, kFlagB}) {
            animations[slot] = new AnimatingSprite(flags, kFlagFrameWidth, kFlagFrameHeight, kFlagFrames, kFlagFrameTime, true);
            // Both flags share one sheet: slot 0 starts at frame 0, slot 1 at frame 2.
            animations[slot]->firstFrame = uint16_t(slot * kFlagFrames);
        }
    }

    sortOffsetY = -4;
    drawOffsetY = 10;
    drawOffsetX = 0;
    maxMoves = 8;

    // kWakeAims has four rows, so f < 4 guards the read; the diagonals get scale 0 and zero
    // vectors.
    for (int f = 0; f < 8; ++f) {
        emitterScale[f] = f < 4 ? 1.0f : 0.0f;
        emitterOffset[f] = f < 4 ? kWakeAims[f].offset : sf::Vector2f();
        emitterVelocityA[f] = f < 4 ? kWakeAims[f].velocityA : sf::Vector2f();
        emitterVelocityB[f] = f < 4 ? kWakeAims[f].velocityB : sf::Vector2f();
    }
    if (particles) {
        ParticleEmitter* wake = particles->createEmitter(kWakeLayer, true, kWakeSprite);
        wake->sortOffsetY = -8;
        wake->spawnInterval = kWakeSpawnInterval;
        wake->particlesPerSpawn = kWakeParticlesPerSpawn;
        wake->setPosition(x, y);
        particles->hold(wake, kWakeLayer);
        emitter = wake;
        wakeParticles = particles;
    }

    destinationFlag = new MapObject(spriteManager ? spriteManager->getSprite(kEffectsPathTarget, SPRITES_EFFECTS) : nullptr,
                                    OBJECT_DESTINATION_FLAG);
    // Game and layer are copied as they stand now, so both must be set before setupGraphics.
    destinationFlag->game = game;
    destinationFlag->drawOffsetY = 4;
    destinationFlag->sortOffsetY = -16;
    destinationFlag->layer = layer;
}

bool Ship::frozen() const { return game && game->situation().currentSeason() == kSeasonWinter; }

void Ship::update(float dt) {
    for (int slot : {kFlagA, kFlagB})
        if (animations[slot]) animations[slot]->update(dt);
    // The phases run on in winter too; pose() ignores them while the ship is frozen.
    wavePhaseA = advancePhase(wavePhaseA, kBobDegreesPerSecond * dt);
    wavePhaseB = advancePhase(wavePhaseB, kWaveDegreesPerSecond * dt);
    DynamicMapObject::update(dt);
}

// Places every part from one screen point and hands them over in a fixed order: the hull first,
// then wave or ice, then the flags.
void Ship::pose(SpriteSink& sink, float scale, int viewX, int viewY) {
    const float s = scale;
    // A facing outside the eight (never set on a ship) shows the ship head-on.
    const ShipLook& look = kShipLooks[facing >= FACING_DOWN && facing <= FACING_DOWN_LEFT ? facing : FACING_DOWN];
    const float screenX = s * x - float(viewX) + s * float(drawOffsetX);
    // The draw offset scales with the view, yExtra doesn't. At scale 2 with y 50, viewY 20,
    // drawOffsetY 10 and yExtra 4 the ship stands at 100 - 20 + 20 + 4 = 104.
    const float screenY = s * y - float(viewY) + s * float(drawOffsetY) + look.yExtra;
    const float waveDx = look.waveDx * s;
    const float waveDy = look.waveDy * s;

    auto show = [&](SpriteRecord* record, float px, float py, float scaleX, float scaleY, float degrees) {
        if (!record || !record->sprite) return;
        sf::Sprite& sprite = *record->sprite;
        sprite.setPosition(px, py);
        // Position, scale and rotation are all set every time, because the sprite still holds the
        // pose of whatever used it last.
        sprite.setScale(scaleX, scaleY);
        sprite.setRotation(degrees);
        sink.put(sprite);
    };

    // The flags hang from this height: in ice it stays level, in open water it follows the bobbing
    // hull.
    float hullY = screenY;
    if (frozen()) {
        show(sprites[look.hull], screenX, screenY, look.flip * s, s, 0.0f);
        // The ice sprite is shared by every ship: each facing sets the scale it shows.
        const float iceScale = facing == kIceTurnedFacing ? -s : s;
        // waveDy is subtracted here but added for the wave: on a diagonal at scale 2 the ice lies
        // 10 pixels above the ship's point.
        show(sprites[kIce], screenX, screenY - waveDy, iceScale, iceScale, 0.0f);
    } else {
        const float phaseB = wavePhaseB * kShipRadiansPerDegree;
        // The sine plus one runs from 0 to 2, so the hull moves 0 to 3 pixels down, whatever the
        // scale: phase 0 gives 1.5, phase 90 gives 3.
        hullY = screenY + (std::sin(wavePhaseA * kShipRadiansPerDegree) + 1.0f) * 1.5f;
        show(sprites[look.hull], screenX, hullY, look.flip * s, s, 0.0f);
        show(sprites[look.wave], screenX + waveDx, screenY + waveDy + (std::sin(phaseB) + 1.0f) * 0.5f, look.flip * s, s,
             std::sin(phaseB) * 3.0f);
    }

    const FlagPlace* places[2] = {&look.flagA, &look.flagB};
    for (int slot : {kFlagA, kFlagB}) {
        const FlagPlace& place = *places[slot];
        AnimatingSprite* flag = animations[slot];
        if (!place.shown || !flag || !flag->sprite || !flag->sprite->sprite) continue;
        // Both flags pose the same record's sprite, so the frame has to be chosen right before
        // show() passes it on.
        flag->sprite->sprite->setTextureRect(flag->frameRect());
        show(flag->sprite, screenX + place.dx * s, hullY + place.dy * s, place.flip * s, s, 0.0f);
    }
}

void Ship::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    TargetSink sink(target);
    pose(sink, scale, viewX, viewY);
}

bool Ship::addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) {
    // A batch places every corner through the sprite's own transform, rotation included.
    BatchSink sink(batch);
    pose(sink, scale, viewX, viewY);
    return true;
}

void Ship::registerFields(bool saving, int version) {
    fieldList.clear();
    // The order and sizes from here on are the layout of the saved block; changing them changes
    // what an existing save reads as.
    addField(&vesselType, 4);
    addField(&wavePhaseA, 4);
    addField(&wavePhaseB, 4);
    addField(&state, sizeof state);
    addField(&crewBlock, sizeof crewBlock);
}

void Ship::serialize(SaveStream& stream, int version) {
    crewBlock = SavedCrew{};
    // Unused places hold -1, which deserialize takes as the end of the crew.
    std::fill(std::begin(crewBlock.ids), std::end(crewBlock.ids), -1);
    const size_t count = std::min(aboard.size(), size_t(SavedCrew::kMaxIds));
    crewBlock.count = int32_t(count);
    std::copy_n(aboard.begin(), count, crewBlock.ids);

    stream.writeInt32(SERIALIZE_OBJECT_SHIP);
    Ship::registerFields(true, version);
    writeFields(stream);
    inventory.serialize(stream, version);
    DynamicMapObject::serialize(stream, version);
}

void Ship::deserialize(SaveStream& stream, int version) {
    Ship::registerFields(false, version);
    readFields(stream);
    // A name from a file may lack its end.
    state.name[ShipState::kNameSize - 1] = '\0';
    // Cleared before the stream is tested, so a failed read leaves nobody aboard rather than the
    // former crew.
    aboard.clear();
    if (!stream.good()) return;
    if (!readExpectedTag(stream, SERIALIZE_INVENTORY, "Ship")) return;
    inventory.deserialize(stream, version);
    if (!stream.good() || !readExpectedTag(stream, SERIALIZE_DYNAMIC_OBJECT, "Ship")) return;
    DynamicMapObject::deserialize(stream, version);
    if (!stream.good()) return;
    // Runs only after the base record has been read. A block of 3, 8, -1 puts members 3 and 8
    // aboard; the count is not consulted.
    for (int32_t memberId : crewBlock.ids) {
        if (memberId == -1) break;
        aboard.push_back(memberId);
    }
}

void Ship::embark(Player* member) {
    if (!member) return;
    // -1 stands for no vessel. The test keeps a member from being listed on two ships.
    if (member->params->vesselID != -1) {
        std::printf("Player trying to enter ship (%d). Already on board (%d)\n", int(id), int(member->params->vesselID));
        return;
    }
    member->params->vesselID = id;
    member->swimming = 0;
    aboard.push_back(member->id);
}

void Ship::disembark(Player* member) {
    if (!member) return;
    auto last = std::find(aboard.rbegin(), aboard.rend(), member->id);
    // As base() points one past the found element, std::next brings it back onto it; an id not
    // listed erases nothing.
    if (last != aboard.rend()) aboard.erase(std::next(last).base());
    member->params->vesselID = -1;
}

// snprintf cuts a name longer than the buffer and still ends it with a zero; null becomes an empty
// name.
void Ship::setName(const char* text) { std::snprintf(state.name, sizeof state.name, "%s", text ? text : ""); }

} // namespace game
