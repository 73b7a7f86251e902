/*
 * Runs the smoke puffs and keeps the list of launched missiles. An emitter's update ages, moves
 * and drops its particles, then sends out new ones; draw only reads them and takes each size from
 * sizeAt. Speeds and lifetimes are fixed at a particle's birth, so a later change of style speeds
 * reaches only new particles. createPreset builds emitters with their own seeds, and forgetSource
 * detaches missiles from a map object.
 */
#include "map/ParticleSystem.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/core/SpriteManager.h"

namespace game {

namespace {

// A chimney's smoke: light puffs that swell as they climb and drift off with the wind, and
// a few smaller, darker ones low down that shade the column.
constexpr ParticleEmitter::Style kLightSmoke{.interval = 0.2f, .lifeMin = 5.0f, .lifeMax = 7.0f,
                                             .riseMin = 10.0f, .riseMax = 14.0f, .driftMin = 4.0f,
                                             .driftMax = 7.0f, .spread = 1.0f, .wobble = 2.5f,
                                             .sizeStart = 2.0f, .sizeEnd = 8.0f, .colorIndex = 0};
// A shade puff lives at most 2.4 seconds at 10 pixels a second, so it climbs no more than 24
// pixels, while a light puff climbs 50 to 98.
constexpr ParticleEmitter::Style kSmokeShade{.interval = 0.3f, .lifeMin = 1.6f, .lifeMax = 2.4f,
                                             .riseMin = 7.0f, .riseMax = 10.0f, .driftMin = 2.0f,
                                             .driftMax = 4.0f, .spread = 1.5f, .wobble = 1.0f,
                                             .sizeStart = 2.0f, .sizeEnd = 5.0f, .colorIndex = 2};

void fillRect(sf::RenderTarget& target, float x, float y, float w, float h, const sf::Color& color) {
    sf::RectangleShape shape(sf::Vector2f(w, h));
    shape.setPosition(x, y);
    shape.setFillColor(color);
    target.draw(shape);
}

} // namespace

ParticleEmitter::ParticleEmitter(Game* game, const Style& style, uint32_t seed)
    : game(game), style(style), random(seed == 0 ? 1u : seed) {}

float ParticleEmitter::between(float low, float high) {
    // Wake speeds scaled by a negative factor arrive with their bounds swapped.
    if (high < low) std::swap(low, high);
    std::uniform_real_distribution<float> pick(low, high);
    return pick(random);
}

void ParticleEmitter::update(float dt) {
    if (dt <= 0.0f) return;
    for (Particle& p : particles) {
        p.age += dt;
        p.x += p.vx * dt;
        p.y -= p.vy * dt;
    }
    // Dropping the dead comes before the pause check, so a paused emitter still empties.
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.age >= p.life; }),
                    particles.end());
    if (paused) return;
    untilNext -= dt;
    // One long step can send out several: with untilNext at 0, an interval of 0.2 and a dt of 0.5,
    // three are born and untilNext ends at 0.1. The 0.01 floor keeps a zero interval from looping
    // forever.
    while (untilNext <= 0.0f) {
        untilNext += std::max(style.interval, 0.01f);
        Particle p;
        p.x = sourceX + between(-style.spread, style.spread);
        p.y = sourceY + between(-style.spread, style.spread) * 0.5f;
        p.vx = between(style.driftMin, style.driftMax);
        p.vy = between(style.riseMin, style.riseMax);
        p.life = between(style.lifeMin, style.lifeMax);
        p.phase = between(0.0f, 6.2832f);
        // A particle born late in the step has already travelled part of it.
        p.age = std::min(-untilNext, dt);
        if (p.age < 0.0f) p.age = 0.0f;
        p.x += p.vx * p.age;
        p.y -= p.vy * p.age;
        particles.push_back(p);
    }
}

// Size runs linearly from sizeStart to sizeEnd before the fade: light smoke at 0.875 of its life
// measures 7.25 * 0.5, about 3.6 pixels. The early return also avoids dividing by a zero life.
float ParticleEmitter::sizeAt(const Particle& particle) const {
    if (particle.life <= 0.0f || particle.age >= particle.life) return 0.0f;
    const float t = particle.age / particle.life;
    float size = style.sizeStart + (style.sizeEnd - style.sizeStart) * t;
    // The last quarter of its life a puff thins out to nothing.
    if (t > 0.75f) size *= (1.0f - t) / 0.25f;
    return size;
}

void ParticleEmitter::draw(sf::RenderTarget& target, int scale, float offsetX, float offsetY) const {
    const sf::Color color =
        game && game->spriteManager ? game->spriteManager->paletteColor(style.colorIndex) : sf::Color::White;
    const float s = static_cast<float>(scale);
    for (const Particle& p : particles) {
        const int d = static_cast<int>(std::lround(sizeAt(p)));
        if (d <= 0) continue;
        // Sway is worked out from age and phase and not written back to p.x, so it swings about
        // the drift path without adding up.
        const float sway = style.wobble * std::sin(p.phase + p.age * 2.2f);
        // Whole unscaled pixels, so the smoke keeps the pixel grid of the pictures around it.
        const float left = std::floor(p.x + sway - d * 0.5f) * s + offsetX;
        const float top = std::floor(p.y - d * 0.5f) * s + offsetY;
        // Below 3 pixels, d - 2 would leave the crossed bars without width, so a plain square is
        // drawn.
        if (d < 3) {
            fillRect(target, left, top, d * s, d * s, color);
            continue;
        }
        // A square with its corners cut reads as a round puff.
        fillRect(target, left, top + s, d * s, (d - 2) * s, color);
        // At d = 5 the bars measure 5 by 3 and 3 by 5, leaving one unscaled pixel empty at each
        // corner.
        fillRect(target, left + s, top, (d - 2) * s, d * s, color);
    }
}

std::vector<ParticleEmitter*> ParticleSystem::createPreset(int kind, float x, float y, bool enter) {
    std::vector<ParticleEmitter*> made;
    if (kind != PARTICLES_SMOKE_PLUME) return made;
    for (const ParticleEmitter::Style& style : {kLightSmoke, kSmokeShade}) {
        auto* emitter = new ParticleEmitter(game, style, nextSeed++);
        emitter->setPosition(x, y);
        made.push_back(emitter);
    }
    // Once entered, the emitters are owned by the system's unique_ptrs; the returned pointers must
    // not be deleted and dangle after clear().
    if (enter)
        for (ParticleEmitter* emitter : made) emitters.emplace_back(emitter);
    return made;
}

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

// Must run before the object is destroyed, since missiles hold a plain pointer to it.
void ParticleSystem::forgetSource(const MapObject* source) {
    for (auto& projectile : projectiles)
        if (projectile->source == source) projectile->source = nullptr;
}

} // namespace game
