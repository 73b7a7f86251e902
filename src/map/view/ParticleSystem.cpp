/*
 * Runs the map's particle emitters and the missiles in flight. update() spawns, ages and moves
 * particles in the layers' active emitters, and drawLayer() draws one layer, then deletes its
 * emitters that are finished, empty and not held. Missiles have no update step: they advance while
 * layer 2 is drawn and report to their delegate on arrival. Layers own the emitters listed in
 * them, while an unlisted emitter belongs to whoever asked for it until hold() takes it over.
 * Positions are kept unscaled and turned into screen positions at drawing.
 */
#include "map/view/ParticleSystem.h"

#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/Helpers.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteManager.h"
#include "map/MapDelegates.h"
#include "map/MapHost.h"
#include "map/view/Viewport.h"

namespace game {

namespace {

// A flight takes 1 / 0.85, about 1.2 seconds, whatever its distance.
constexpr float kProjectileSpeed = 0.85f; // flight progress per second

// A speed drawn between two bounds in thousandths. Bounds that meet or cross after the
// truncation leave no range to draw from: the lower bound is the speed.
float speedBetween(float low, float high) {
    const int a = static_cast<int>(1000.0f * low);
    const int b = static_cast<int>(1000.0f * high);
    if (b <= a) return static_cast<float>(a) / 1000.0f;
    // The upper bound is not reached: 0 and 0.54 become 0 and 540, so the result lies between 0
    // and 0.539.
    return static_cast<float>(a + std::rand() % (b - a)) / 1000.0f;
}

// Entry `index` of the effects group, or null when the manager does not hold it (quietly:
// missiles ask every frame).
SpriteRecord* effectSprite(const MapHosts* game, int index) {
    if (!game || !game->sprites()) return nullptr;
    const std::vector<SpriteRecord*>& group = game->sprites()->groupSprites(SPRITES_EFFECTS);
    if (index < 0 || static_cast<size_t>(index) >= group.size()) return nullptr;
    return group[static_cast<size_t>(index)];
}

// Works on a copy of the sprite, so the shared record keeps its own scale and position.
void drawScaledSprite(sf::RenderTarget& target, const SpriteRecord* record, float x, float y, float scale) {
    if (!record || !record->sprite) return;
    sf::Sprite sprite(*record->sprite);
    sprite.setScale(scale, scale);
    sprite.setPosition(x, y);
    target.draw(sprite);
}

// One row of the preset table. The rows are filled by position, so the order of the fields here
// must match them.
struct PresetEmitter {
    int sprite;
    float interval;
    int perSpawn;
    float minSpeedX, maxSpeedX, minSpeedY, maxSpeedY;
    int growth;
    float particleLife;
    float lifetime; // negative: endless
    int directionFlags;
};

// Indexed by preset kind, two emitters for each. Flags 13 contain 0x4 but not 0x2: particles drift
// to either side but only upwards, while 15 lets them fall as well. An interval of 0 spawns on
// each update: with 0.06 s frames and a lifetime of 0.2 s that makes four bursts of 3.
constexpr PresetEmitter kPresets[4][2] = {
    {{PARTICLE_SPRITE_BLUE, 0.8f, 4, 0.0f, 0.54f, 0.6f, 1.9f, 120, 7.5f, -1.0f, 13},
     {PARTICLE_SPRITE_BLACK, 0.5f, 3, 0.0f, 0.65f, 0.8f, 3.6f, 140, 7.5f, -1.0f, 13}},
    {{PARTICLE_SPRITE_BLUE, 1.0f, 4, 0.0f, 0.44f, 0.6f, 1.4f, 118, 7.5f, -1.0f, 13},
     {PARTICLE_SPRITE_BLACK, 0.9f, 4, 0.0f, 0.5f, 0.6f, 2.4f, 154, 7.5f, -1.0f, 13}},
    {{PARTICLE_SPRITE_BLUE, 0.9f, 1, 0.0f, 3.0f, 3.6f, 13.9f, 50, 16.0f, -1.0f, 13},
     {PARTICLE_SPRITE_BLACK, 0.7f, 3, 0.0f, 2.1f, 4.8f, 14.6f, 75, 18.0f, -1.0f, 13}},
    {{PARTICLE_SPRITE_BLACK, 0.0f, 3, 0.4f, 25.0f, 0.0f, 10.0f, 170, 0.45f, 0.2f, 15},
     {PARTICLE_SPRITE_WHITE, 0.08f, 1, 0.0f, 22.0f, 0.0f, 9.0f, 130, 0.3f, 0.2f, 15}},
};

} // namespace

// ---- emitter ----

ParticleEmitter::ParticleEmitter() : MapObject(nullptr, OBJECT_PLAIN) {}

ParticleEmitter::~ParticleEmitter() = default;

// Pausing stops spawning and the emitter's ageing, but particles already in the air go on moving
// and fading out.
void ParticleEmitter::update(float dt) {
    if (!paused) {
        spawnTimer += dt;
        if (spawnTimer >= spawnInterval && !finished) {
            // The excess time is dropped, so one update gives at most one burst, however long the
            // frame was.
            spawnTimer = 0.0f;
            spawnParticles();
        }
        if (lifetime >= 0.0f) {
            age += dt;
            // Finishing only stops new bursts; the emitter stays until its last particles have
            // gone.
            if (age >= lifetime) finished = 1;
        }
    }
    // Runs before the ageing below, so a particle whose life ends in this call stays listed until
    // the next update.
    std::erase_if(particles, [](const Particle& p) { return p.life <= 0.0f; });
    // Growth 120 at scale factor 1 gives 0.12 * 0.25 = 0.03; a particle with vx 0.4 and vy -1.4
    // then grows by 0.03 a second.
    const float growthPerSpeed = static_cast<float>(growth) / 1000.0f * 0.25f * static_cast<float>(scaleFactor());
    for (auto p = particles.rbegin(); p != particles.rend(); ++p) {
        p->life -= dt;
        p->size += dt * growthPerSpeed * std::fabs(p->vx + p->vy);
        p->x += dt * p->vx;
        p->y += dt * p->vy;
    }
}

void ParticleEmitter::spawnParticles() {
    for (int i = 0; i < particlesPerSpawn; ++i) {
        Particle p;
        p.life = particleLifetime;
        p.size = static_cast<float>(scaleFactor());
        p.x = x;
        p.y = y + static_cast<float>(drawOffsetY);
        p.vx = speedBetween(minSpeedX, maxSpeedX);
        const float v = speedBetween(minSpeedY, maxSpeedY);
        // Screen y runs downwards, so the negative speed makes the particle rise; flag 0x2 turns
        // about half of them round.
        p.vy = -v;
        if ((directionFlags & 0x4) && std::rand() % 2 == 0) p.vx = -p.vx;
        if ((directionFlags & 0x2) && std::rand() % 2 == 0) p.vy = v;
        particles.push_back(p);
    }
}

void ParticleEmitter::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    // The same quads as the layer's shared batch, in one call of their own.
    SpriteBatch batch(target, game ? game->sprites() : nullptr, nullptr);
    addToBatch(batch, scale, viewX, viewY);
}

bool ParticleEmitter::addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) {
    // The sprite placed and scaled once per particle, last particle first.
    SpriteRecord* record = sprites[0];
    if (!record || !record->sprite) return true;
    sf::Sprite& sprite = *record->sprite;
    // The sprite belongs to the shared record, so its placement is saved here and put back after
    // the loop.
    const sf::Vector2f position = sprite.getPosition();
    const sf::Vector2f spriteScale = sprite.getScale();
    for (auto p = particles.rbegin(); p != particles.rend(); ++p) {
        // The size started from scaleFactor() and already contains the map scale; only the
        // position still needs multiplying.
        sprite.setScale(p->size, p->size);
        sprite.setPosition(p->x * scale - static_cast<float>(viewX), p->y * scale - static_cast<float>(viewY));
        batch.add(sprite);
    }
    sprite.setScale(spriteScale);
    sprite.setPosition(position);
    return true;
}

// ---- system ----

ParticleSystem::~ParticleSystem() = default;

// Drops held emitters too, unlike clear(), so pointers to listed emitters are invalid afterwards.
void ParticleSystem::init(MapHosts* owner) {
    game = owner;
    for (auto& layer : layers) layer.clear();
    projectiles.clear();
}

void ParticleSystem::update(float dt) {
    for (auto& layer : layers)
        for (auto& emitter : layer)
            if (emitter->active) emitter->update(dt);
}

void ParticleSystem::drawLayer(sf::RenderTarget& target, int layer) {
    if (layer < 0 || layer >= kLayers) return;
    const float scale = static_cast<float>(scaleFactor());
    const Viewport* viewport = game ? game->mapViewport() : nullptr;
    const int viewX = viewport ? viewport->view.left : 0;
    const int viewY = viewport ? viewport->view.top : 0;
    auto& list = layers[layer];
    {
        // Emitters in list order; those whose pictures share an atlas page share one call.
        SpriteBatch batch(target, game ? game->sprites() : nullptr, nullptr);
        for (auto& emitter : list)
            if (emitter->active) emitter->addToBatch(batch, scale, viewX, viewY);
    }
    // Walks backwards so that an erase does not shift entries still to be visited. The batch has
    // ended by now, before any emitter is deleted.
    for (size_t i = list.size(); i-- > 0;) {
        const ParticleEmitter& emitter = *list[i];
        if (emitter.finished && emitter.particles.empty() && !emitter.held) list.erase(list.begin() + i);
    }
    if (layer == 2) drawProjectiles(target, scale, static_cast<float>(viewX), static_cast<float>(viewY));
}

void ParticleSystem::drawProjectiles(sf::RenderTarget& target, float scale, float viewX, float viewY) {
    // Missiles advance by this time on each call, so drawing layer 2 twice in a frame would double
    // their speed. Without a host they stand still.
    const float dt = game ? game->situation().getFrameTime() : 0.0f;
    const SpriteRecord* shadow = effectSprite(game, PARTICLE_SPRITE_BLUE);
    const SpriteRecord* missile = effectSprite(game, PARTICLE_SPRITE_BLACK);
    for (size_t i = projectiles.size(); i-- > 0;) {
        // A delegate may launch the next missile or clear the list while it is told.
        if (i >= projectiles.size()) {
            if (projectiles.empty()) break;
            i = projectiles.size() - 1;
        }
        Projectile& flight = *projectiles[i];
        if (flight.progress >= 1.0f) {
            // Out of the list before the report, kept alive through it.
            std::unique_ptr<Projectile> arrived = std::move(projectiles[i]);
            projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(i));
            if (arrived->delegate) arrived->delegate->projectileArrived(arrived.get());
            continue;
        }
        // The height is zero at both ends and twice arcHeight halfway: an arcHeight of 10 lifts
        // the missile by 20 at progress 0.5, while the shadow follows the straight line.
        const float arc = 2.0f * std::sin(flight.progress * std::numbers::pi_v<float>) * flight.arcHeight;
        const float groundX = (flight.fromX + flight.progress * (flight.toX - flight.fromX)) * scale - viewX;
        const float groundY = (flight.fromY + flight.progress * (flight.toY - flight.fromY)) * scale - viewY;
        drawScaledSprite(target, shadow, groundX, groundY, scale);
        drawScaledSprite(target, missile, groundX, groundY - arc * scale, scale);
        // Advancing after drawing means that a missile passing 1 here is reported on the next
        // call.
        flight.progress += dt * kProjectileSpeed;
    }
}

// Held emitters survive. Missiles are dropped without telling their delegates.
void ParticleSystem::clear() {
    for (auto& layer : layers) std::erase_if(layer, [](const auto& emitter) { return !emitter->held; });
    projectiles.clear();
}

// The caller owns the result unless it was listed, which also needs a valid layer. A missing
// picture leaves the sprite null, and such an emitter runs but draws nothing.
ParticleEmitter* ParticleSystem::createEmitter(int layer, bool addToLayer, int spriteIndex) {
    auto* emitter = new ParticleEmitter();
    emitter->game = game;
    emitter->sprites[0] = effectSprite(game, spriteIndex);
    emitter->directionFlags = 15;
    if (addToLayer && layer >= 0 && layer < kLayers) layers[layer].emplace_back(emitter);
    return emitter;
}

// Erasing the entry deletes the emitter, held or not. One that is in no layer is left alone and
// stays with its owner.
void ParticleSystem::removeEmitter(ParticleEmitter* emitter) {
    if (!emitter) return;
    for (auto& layer : layers) {
        const auto found =
            std::find_if(layer.begin(), layer.end(), [emitter](const auto& listed) { return listed.get() == emitter; });
        if (found == layer.end()) continue;
        layer.erase(found);
        return;
    }
}

// A listed emitter is only marked and keeps its layer, because a second entry would delete it
// twice. An unlisted one passes into the system's ownership, unless the layer is invalid: then
// nothing changes and the caller still owns it.
void ParticleSystem::hold(ParticleEmitter* emitter, int layer) {
    if (!emitter) return;
    for (const auto& list : layers)
        for (const auto& listed : list)
            if (listed.get() == emitter) {
                emitter->held = 1;
                return;
            }
    if (layer < 0 || layer >= kLayers) return;
    emitter->held = 1;
    layers[layer].emplace_back(emitter);
}

// The emitters are returned unlisted, so the caller must pass them to hold() or delete them. An
// unknown kind gives an empty list.
std::vector<ParticleEmitter*> ParticleSystem::createPreset(int kind, float x, float y) {
    std::vector<ParticleEmitter*> made;
    if (kind < 0 || kind >= static_cast<int>(std::size(kPresets))) return made;
    for (const PresetEmitter& preset : kPresets[kind]) {
        ParticleEmitter* emitter = createEmitter(0, false, preset.sprite);
        emitter->setPosition(x, y);
        emitter->spawnInterval = preset.interval;
        emitter->particlesPerSpawn = preset.perSpawn;
        emitter->minSpeedX = preset.minSpeedX;
        emitter->maxSpeedX = preset.maxSpeedX;
        emitter->minSpeedY = preset.minSpeedY;
        emitter->maxSpeedY = preset.maxSpeedY;
        emitter->growth = preset.growth;
        emitter->particleLifetime = preset.particleLife;
        emitter->lifetime = preset.lifetime;
        emitter->directionFlags = preset.directionFlags;
        emitter->paused = 0;
        made.push_back(emitter);
    }
    return made;
}

// Source and delegate are borrowed, not owned: the delegate must live until the missile arrives or
// is cleared.
void ParticleSystem::addProjectile(int kind, float fromX, float fromY, float toX, float toY, float arcHeight,
                                   MapObject* source, ProjectileDelegate* delegate) {
    auto projectile = std::make_unique<Projectile>();
    projectile->kind = kind;
    projectile->fromX = fromX;
    projectile->fromY = fromY;
    projectile->toX = toX;
    projectile->toY = toY;
    projectile->arcHeight = arcHeight;
    projectile->source = source;
    projectile->delegate = delegate;
    projectiles.push_back(std::move(projectile));
}

// Lets an object go away while its missile flies: the flight continues and the delegate later
// finds a null source. Delegate pointers are not touched.
void ParticleSystem::forgetSource(const MapObject* source) {
    for (auto& projectile : projectiles)
        if (projectile->source == source) projectile->source = nullptr;
}

} // namespace game
