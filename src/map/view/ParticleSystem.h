#pragma once
// Small moving effects of the local map, the town and the title scene: emitters of drifting
// particles (smoke, wakes, dust) kept on three layers, and the missiles in flight. Nothing
// here is saved; owners rebuild their emitters when a map, town or screen is set up.
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "map/MapObject.h"

namespace game {

class MapHosts;
class ProjectileDelegate;

// One moving dot; map pixels (unscaled) and pixels per second.
struct Particle {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float life = 0.0f; // seconds left
    float size = 0.0f; // scale of the emitter's sprite for this particle
};

// A source of particles at its map position (moved down by drawOffsetY), drawn with its
// sprite slot 0. Never saved.
class ParticleEmitter : public MapObject {
public:
    ParticleEmitter();
    ~ParticleEmitter() override;

    // Spawns (unless paused), ages the emitter, drops dead particles and moves the rest.
    void update(float dt) override;
    // Every particle: the sprite scaled by its size at (x * scale - viewX, y * scale - viewY).
    void draw(sf::RenderTarget& target, float scale, int viewX, int viewY) override;
    // The particles as draw() shows them, into a batch that joins emitters whose pictures
    // share an atlas page into one call.
    bool addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) override;
    // Creates particlesPerSpawn particles at the source.
    void spawnParticles();

    float spawnInterval = 0.5f;
    float spawnTimer = 0.0f;
    float particleLifetime = 7.5f;
    float lifetime = -1.0f; // negative: spawns for ever
    float age = 0.0f;
    int32_t particlesPerSpawn = 1;
    // 0x4: horizontal speed negated on an even rand; 0x2: falls instead of rising on an even
    // rand. createEmitter sets 15.
    int32_t directionFlags = 0;
    int32_t growth = 1; // size growth rate, thousandths
    float maxSpeedX = 0.0f;
    float maxSpeedY = 1.0f;
    float minSpeedX = 0.0f;
    float minSpeedY = 0.0f;
    std::vector<Particle> particles;
    uint8_t paused = 1;   // no spawns while set; live particles still move
    uint8_t active = 1;   // the system updates and draws only active emitters
    uint8_t finished = 0; // lifetime ran out: no more spawns, retired once empty
    // Set through ParticleSystem::hold: an owner points at this emitter, so the system keeps it
    // listed through clear() and never retires it; only removeEmitter deletes it.
    uint8_t held = 0;
};

// One missile in flight (kind 0: arrows, bolts and bullets look alike); map pixels.
struct Projectile {
    int32_t kind = 0;
    float fromX = 0.0f, fromY = 0.0f, toX = 0.0f, toY = 0.0f;
    float progress = 0.0f; // 0 at launch, 1 on arrival
    float arcHeight = 0.0f;
    MapObject* source = nullptr;             // not owned
    ProjectileDelegate* delegate = nullptr;  // not owned; told of the arrival once
};

// The kinds of createPreset.
enum ParticlePreset {
    PARTICLES_CHIMNEY_SMOKE = 0, // town chimneys and the title scene
    PARTICLES_CAMP_SMOKE = 1,
    PARTICLES_LARGE_FIRE = 2, // the camp screen's fireplace
    PARTICLES_BURST = 3,      // a short puff of dust
};

// Entries of sprite group 3 the particles and missiles are drawn with.
enum ParticleSprite {
    PARTICLE_SPRITE_WHITE = 5,
    PARTICLE_SPRITE_BLACK = 7, // also the missile
    PARTICLE_SPRITE_BLUE = 8,  // also the missile's shadow
};

class ParticleSystem {
public:
    static constexpr int kLayers = 3;

    explicit ParticleSystem(MapHosts* game = nullptr) { init(game); }
    // Deletes every listed emitter, held ones too, and the missiles.
    virtual ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Stores the game; the layers and the missile list start empty. Start-up only.
    void init(MapHosts* owner);
    // Updates every active emitter, layer 0 first, each layer in list order.
    virtual void update(float dt);
    // Draws the layer's active emitters with the UI scale at the viewport's position, then
    // deletes its finished, empty emitters that nobody holds. Layer 2 also moves and draws the
    // missiles and reports each arrival once, then deletes the missile.
    virtual void drawLayer(sf::RenderTarget& target, int layer);
    // Deletes every emitter nobody holds and drops the missiles in flight unreported (their
    // sources and delegates may be gone after a state switch or a load).
    virtual void clear();
    // A paused emitter drawn with entry spriteIndex of sprite group 3, directionFlags 15;
    // listed on the layer (and owned there) when addToLayer is set, else the caller's.
    ParticleEmitter* createEmitter(int layer, bool addToLayer, int spriteIndex);
    // Deletes the emitter where a layer lists it; an emitter listed nowhere is left alone.
    void removeEmitter(ParticleEmitter* emitter);
    // Lists the emitter on the layer (unless a layer lists it already) and marks it held: the
    // system updates and draws it while it is active and keeps it through clear() and the
    // retiring of finished emitters. The owner calls removeEmitter before it lets go of it.
    void hold(ParticleEmitter* emitter, int layer);
    // The two running emitters of a preset at (x, y); the caller owns them. An unknown kind
    // gives none.
    std::vector<ParticleEmitter*> createPreset(int kind, float x, float y);

    // Launches a missile; layer 2's drawing moves it and reports its arrival.
    void addProjectile(int kind, float fromX, float fromY, float toX, float toY, float arcHeight, MapObject* source,
                       ProjectileDelegate* delegate);
    // Missiles from the object fly on without a source.
    void forgetSource(const MapObject* source);

    // Deletes every element of a list of owned pointers and empties it.
    template <typename T>
    static void freePointerList(std::vector<T*>& list) {
        for (T* element : list) delete element;
        list.clear();
    }

    MapHosts* game = nullptr;
    std::vector<std::unique_ptr<ParticleEmitter>> layers[kLayers];
    std::vector<std::unique_ptr<Projectile>> projectiles;

private:
    void drawProjectiles(sf::RenderTarget& target, float scale, float viewX, float viewY);
};

} // namespace game
