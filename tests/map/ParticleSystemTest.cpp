// Emitters, presets, missiles and who owns which emitter.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "map/DynamicMapObject.h"
#include "map/MapDelegates.h"
#include "map/view/ParticleSystem.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"

namespace {

using namespace game;

// Differs from the red, blue and white of the sprites, so a pixel search cannot mistake background
// for a drawn particle.
const sf::Color kCanvasColor(1, 2, 3);

// A game with one-pixel effect sprites (the missile red, its shadow blue, the rest white), a
// viewport and a particle system.
class ParticleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setScaleFactor(2);
        g.config = new ConfigStore();
        g.spriteManager = new SpriteManager(&g);
        // Sprites are numbered in the order they are added, so the loop has to run through the
        // numbers without a gap up to the blue one. The presets look them up by number in the
        // effects group.
        for (int i = 0; i <= PARTICLE_SPRITE_BLUE; ++i) {
            sf::Color color = sf::Color::White;
            if (i == PARTICLE_SPRITE_BLACK) color = sf::Color::Red;
            if (i == PARTICLE_SPRITE_BLUE) color = sf::Color::Blue;
            sf::Image image;
            image.create(1, 1, color);
            g.spriteManager->addSprite(image, SPRITES_EFFECTS);
        }
        g.viewport = new Viewport(&g, 0.0f, 0.0f, 200, 200, 2);
        // The game and the fixture point at the same system; the tests reach it through the
        // shorter name, while code under test, such as a ship, finds it through the game.
        g.particles = particles = new ParticleSystem(&g);
        ASSERT_TRUE(canvas.create(200, 200));
        canvas.clear(kCanvasColor);
    }

    // display() has to come first, or the texture may lack what was just drawn. The picture is
    // kept in the fixture, so the returned reference stays valid, but the next call overwrites its
    // content.
    const sf::Image& shot() {
        canvas.display();
        image = canvas.getTexture().copyToImage();
        return image;
    }
    // Top-left pixel of the given colour, (-1, -1) when absent.
    sf::Vector2i firstPixel(sf::Color color) {
        const sf::Image& picture = shot();
        for (unsigned y = 0; y < picture.getSize().y; ++y)
            for (unsigned x = 0; x < picture.getSize().x; ++x)
                if (picture.getPixel(x, y) == color) return {int(x), int(y)};
        return {-1, -1};
    }
    bool listed(const ParticleEmitter* emitter) const {
        for (const auto& layer : particles->layers)
            for (const auto& e : layer)
                if (e.get() == emitter) return true;
        return false;
    }
    size_t listedCount() const {
        return particles->layers[0].size() + particles->layers[1].size() + particles->layers[2].size();
    }

    Game g;
    ParticleSystem* particles = nullptr;
    sf::RenderTexture canvas;
    sf::Image image;
};

// ---- emitter update and spawning ----

using ParticleEmitterUpdate = ParticleFixture;

// Four steps of 0.5 s make 2 s: x goes from 10 to 10 + 2 * 2 = 14, y from 20 to 20 - 4 * 2 = 12,
// and life from 3 to 1. Pausing stops the spawn timer as well, so no spawns pile up for later.
TEST_F(ParticleEmitterUpdate, APausedEmitterSpawnsNothingButItsParticlesMoveAndAge) {
    ParticleEmitter* emitter = particles->createEmitter(0, true, PARTICLE_SPRITE_WHITE);
    emitter->growth = 500;
    emitter->particles.push_back({.x = 10.0f, .y = 20.0f, .vx = 2.0f, .vy = -4.0f, .life = 3.0f, .size = 2.0f});
    for (int i = 0; i < 4; ++i) particles->update(0.5f);
    ASSERT_EQ(emitter->particles.size(), 1u);
    const Particle& p = emitter->particles[0];
    EXPECT_FLOAT_EQ(p.x, 14.0f);
    EXPECT_FLOAT_EQ(p.y, 12.0f);
    EXPECT_FLOAT_EQ(p.life, 1.0f);
    // Growth counts in thousandths: 2 s x 0.5 x |2 - 4| x 0.25 x UI scale 2.
    EXPECT_FLOAT_EQ(p.size, 2.0f + 2.0f * 0.5f * 2.0f * 0.25f * 2.0f);
    EXPECT_FLOAT_EQ(emitter->spawnTimer, 0.0f);

    // A new emitter's interval is 0.5 s and the timer still stands at 0, so this one step is just
    // enough for a single spawn. The old particle has 0.5 s left and still counts.
    emitter->paused = 0;
    particles->update(0.5f);
    EXPECT_EQ(emitter->particles.size(), 2u);
}

TEST_F(ParticleEmitterUpdate, AShortLivedEmitterSpawnsEveryFrameThenStopsAndIsRetiredOnceEmpty) {
    ParticleEmitter* emitter = particles->createEmitter(1, true, PARTICLE_SPRITE_WHITE);
    emitter->lifetime = 0.2f;
    // An interval of 0 makes a spawn due in every update, until the emitter's age passes its
    // lifetime.
    emitter->spawnInterval = 0.0f;
    emitter->particleLifetime = 0.1f;
    emitter->paused = 0;
    // Frames of 1/16 s: spawns in frames 1-4 (the age reaches 0.25 in frame 4), each particle
    // dies in its second frame and is dropped at the start of its third.
    const size_t alive[] = {1, 2, 2, 2, 1, 0};
    const bool finished[] = {false, false, false, true, true, true};
    for (int frame = 0; frame < 6; ++frame) {
        particles->update(0.0625f);
        // update() leaves even a finished, empty emitter in its layer. Retiring it is the work of
        // drawLayer() for that layer, which is why the list is checked before and after drawing.
        ASSERT_TRUE(listed(emitter)) << frame;
        EXPECT_EQ(emitter->particles.size(), alive[frame]) << frame;
        EXPECT_EQ(bool(emitter->finished), finished[frame]) << frame;
        particles->drawLayer(canvas, 1);
        EXPECT_EQ(listed(emitter), frame < 5) << frame;
    }
}

// The emitter is updated directly, without a system. The particle with no life left goes, and the
// other moves by 5 * 0.1 to 2.5.
TEST_F(ParticleEmitterUpdate, AParticleWithNoLifeLeftIsDroppedBeforeItMovesAgain) {
    ParticleEmitter emitter;
    emitter.particles.push_back({.x = 1.0f, .y = 1.0f, .vx = 5.0f, .life = 0.0f, .size = 1.0f});
    emitter.particles.push_back({.x = 2.0f, .y = 2.0f, .vx = 5.0f, .life = 0.5f, .size = 1.0f});
    emitter.update(0.1f);
    ASSERT_EQ(emitter.particles.size(), 1u);
    EXPECT_FLOAT_EQ(emitter.particles[0].x, 2.5f);
}

// drawOffsetY is added to the source's y: 50 - 6 = 44. Calling spawnParticles() directly bypasses
// both the timer and the pause in which a new emitter starts.
TEST_F(ParticleEmitterUpdate, NewParticlesStartBelowTheSourceWithTheirLifeAndTheUIScale) {
    ParticleEmitter* emitter = particles->createEmitter(0, false, PARTICLE_SPRITE_WHITE);
    emitter->setPosition(40.0f, 50.0f);
    emitter->drawOffsetY = -6;
    emitter->particlesPerSpawn = 3;
    emitter->particleLifetime = 4.0f;
    emitter->spawnParticles();
    ASSERT_EQ(emitter->particles.size(), 3u);
    for (const Particle& p : emitter->particles) {
        EXPECT_FLOAT_EQ(p.x, 40.0f);
        EXPECT_FLOAT_EQ(p.y, 44.0f);
        EXPECT_FLOAT_EQ(p.life, 4.0f);
        EXPECT_FLOAT_EQ(p.size, 2.0f);
    }
    // Made with false, the emitter is on no layer, so the test has to delete it.
    delete emitter;
}

// Speeds are drawn in thousandths from the lower bound up to (not including) the upper one;
// bounds that meet or cross give the lower bound. Truncating a float bound may cost it one
// thousandth, hence the slack.
TEST_F(ParticleEmitterUpdate, SpeedsStayWithinTheirBoundsAndFallBackToTheLowerOne) {
    struct Case {
        float minX, maxX, minY, maxY;
        float lowX, highX, lowY, highY; // inclusive range of what may come out
    };
    // Bounds are compared after conversion to whole thousandths. 0 to 0.54 can give 0 to 539, so
    // at most 0.539; 0.0001 and 0.0009 both become 0 and count as equal, as do 1.0 and 1.0004.
    const Case cases[] = {
        {0.0f, 0.54f, 0.6f, 1.9f, 0.0f, 0.539f, 0.6f, 1.899f},
        {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.999f},         // a fresh emitter's x
        {2.5f, 2.5f, 3.0f, 3.0f, 2.5f, 2.5f, 3.0f, 3.0f},           // equal
        {2.1f, 0.5f, 2.4f, 0.0f, 2.1f, 2.1f, 2.4f, 2.4f},           // crossed: a wake turned round
        {0.0001f, 0.0009f, 1.0f, 1.0004f, 0.0f, 0.0f, 1.0f, 1.0f},  // equal once truncated
    };
    // A fixed seed makes std::rand() give the same sequence on each run.
    std::srand(11);
    for (const Case& c : cases) {
        ParticleEmitter emitter;
        emitter.directionFlags = 0;
        emitter.minSpeedX = c.minX;
        emitter.maxSpeedX = c.maxX;
        emitter.minSpeedY = c.minY;
        emitter.maxSpeedY = c.maxY;
        emitter.particlesPerSpawn = 200;
        emitter.spawnParticles();
        for (const Particle& p : emitter.particles) {
            EXPECT_GE(p.vx, c.lowX - 2e-3f) << c.minX << " " << c.maxX;
            EXPECT_LE(p.vx, c.highX + 2e-3f) << c.minX << " " << c.maxX;
            // Without direction bits every particle rises.
            EXPECT_GE(-p.vy, c.lowY - 2e-3f) << c.minY << " " << c.maxY;
            EXPECT_LE(-p.vy, c.highY + 2e-3f) << c.minY << " " << c.maxY;
        }
    }
}

// Bit 0x4 lets particles go left and bit 0x2 lets them go down; 0x9, the other two bits, turns
// nothing. Speeds start at 1, so a particle cannot stand still and its sign always tells its
// direction.
TEST_F(ParticleEmitterUpdate, DirectionBitsTurnSpeedsAboutHalfTheTime) {
    struct Case {
        int flags;
        bool leftToo, downToo;
    };
    const Case cases[] = {{0, false, false}, {0x4, true, false}, {0x2, false, true}, {15, true, true}, {0x9, false, false}};
    std::srand(5);
    for (const Case& c : cases) {
        ParticleEmitter emitter;
        emitter.directionFlags = c.flags;
        emitter.minSpeedX = 1.0f;
        emitter.maxSpeedX = 2.0f;
        emitter.minSpeedY = 1.0f;
        emitter.maxSpeedY = 2.0f;
        emitter.particlesPerSpawn = 400;
        emitter.spawnParticles();
        int left = 0, down = 0;
        for (const Particle& p : emitter.particles) {
            left += p.vx < 0.0f;
            down += p.vy > 0.0f;
        }
        if (c.leftToo) {
            // Half of 400 is 200, with a standard deviation of 10 for a fair choice. The limits
            // lie 80 to either side, so they catch a bit that is ignored or always obeyed, not
            // ordinary chance.
            EXPECT_GT(left, 120) << c.flags;
            EXPECT_LT(left, 280) << c.flags;
        } else {
            EXPECT_EQ(left, 0) << c.flags;
        }
        if (c.downToo) {
            EXPECT_GT(down, 120) << c.flags;
            EXPECT_LT(down, 280) << c.flags;
        } else {
            EXPECT_EQ(down, 0) << c.flags;
        }
    }
}

// ---- emitter drawing ----

using ParticleEmitterDrawing = ParticleFixture;

TEST_F(ParticleEmitterDrawing, EachParticleIsTheSpriteScaledByItsSizeAtItsScreenPlace) {
    // The viewport position is in screen pixels: it is subtracted after map coordinates have been
    // multiplied by the scale factor.
    g.viewport->setPosition(4.0f, 6.0f);
    ParticleEmitter* emitter = particles->createEmitter(0, true, PARTICLE_SPRITE_BLACK);
    emitter->particles.push_back({.x = 10.0f, .y = 20.0f, .life = 1.0f, .size = 3.0f});
    emitter->particles.push_back({.x = 50.0f, .y = 30.0f, .life = 1.0f, .size = 1.0f});
    particles->drawLayer(canvas, 0);
    const sf::Image& picture = shot();
    auto red = [&](int x, int y) { return picture.getPixel(unsigned(x), unsigned(y)) == sf::Color::Red; };
    // (10, 20) x 2 - (4, 6) = (16, 34), three pixels square.
    EXPECT_TRUE(red(16, 34));
    EXPECT_TRUE(red(18, 36));
    EXPECT_FALSE(red(19, 36));
    EXPECT_FALSE(red(15, 34));
    EXPECT_FALSE(red(16, 33));
    // (50, 30) x 2 - (4, 6) = (96, 54), one pixel.
    EXPECT_TRUE(red(96, 54));
    EXPECT_FALSE(red(97, 54));

    // An inactive emitter is neither drawn nor updated by the system.
    canvas.clear(kCanvasColor);
    // Being inactive is stronger than being paused: a paused emitter's particles still move and
    // age, while these keep their life and are not drawn.
    emitter->active = 0;
    particles->update(0.5f);
    EXPECT_FLOAT_EQ(emitter->particles[0].life, 1.0f);
    particles->drawLayer(canvas, 0);
    EXPECT_EQ(firstPixel(sf::Color::Red), sf::Vector2i(-1, -1));
}

// ---- presets ----

using ParticlePresets = ParticleFixture;

// The rows come in pairs, one for each of a preset's two emitters, and pin down their order in the
// returned list as well as their values.
TEST_F(ParticlePresets, EachPresetMakesItsTwoRunningEmittersForTheCaller) {
    struct Row {
        int kind, emitter, sprite;
        float interval;
        int perSpawn;
        float minX, maxX, minY, maxY;
        int growth;
        float life, lifetime;
        int flags;
    };
    const Row rows[] = {
        {0, 0, 8, 0.8f, 4, 0.0f, 0.54f, 0.6f, 1.9f, 120, 7.5f, -1.0f, 13},
        {0, 1, 7, 0.5f, 3, 0.0f, 0.65f, 0.8f, 3.6f, 140, 7.5f, -1.0f, 13},
        {1, 0, 8, 1.0f, 4, 0.0f, 0.44f, 0.6f, 1.4f, 118, 7.5f, -1.0f, 13},
        {1, 1, 7, 0.9f, 4, 0.0f, 0.5f, 0.6f, 2.4f, 154, 7.5f, -1.0f, 13},
        {2, 0, 8, 0.9f, 1, 0.0f, 3.0f, 3.6f, 13.9f, 50, 16.0f, -1.0f, 13},
        {2, 1, 7, 0.7f, 3, 0.0f, 2.1f, 4.8f, 14.6f, 75, 18.0f, -1.0f, 13},
        {3, 0, 7, 0.0f, 3, 0.4f, 25.0f, 0.0f, 10.0f, 170, 0.45f, 0.2f, 15},
        {3, 1, 5, 0.08f, 1, 0.0f, 22.0f, 0.0f, 9.0f, 130, 0.3f, 0.2f, 15},
    };
    // The preset is made anew for each row, so it is created twice, and each time one of its two
    // emitters is compared.
    for (const Row& r : rows) {
        std::vector<ParticleEmitter*> made = particles->createPreset(r.kind, 30.0f, 40.0f);
        ASSERT_EQ(made.size(), 2u) << r.kind;
        const ParticleEmitter& e = *made[size_t(r.emitter)];
        SCOPED_TRACE(::testing::Message() << "preset " << r.kind << " emitter " << r.emitter + 1);
        EXPECT_EQ(e.sprites[0], g.spriteManager->getSprite(r.sprite, SPRITES_EFFECTS));
        EXPECT_FLOAT_EQ(e.spawnInterval, r.interval);
        EXPECT_EQ(e.particlesPerSpawn, r.perSpawn);
        EXPECT_FLOAT_EQ(e.minSpeedX, r.minX);
        EXPECT_FLOAT_EQ(e.maxSpeedX, r.maxX);
        EXPECT_FLOAT_EQ(e.minSpeedY, r.minY);
        EXPECT_FLOAT_EQ(e.maxSpeedY, r.maxY);
        EXPECT_EQ(e.growth, r.growth);
        EXPECT_FLOAT_EQ(e.particleLifetime, r.life);
        EXPECT_FLOAT_EQ(e.lifetime, r.lifetime);
        EXPECT_EQ(e.directionFlags, r.flags);
        EXPECT_FALSE(e.paused);
        EXPECT_TRUE(e.active);
        EXPECT_EQ(e.kind, OBJECT_PLAIN);
        EXPECT_FLOAT_EQ(e.x, 30.0f);
        EXPECT_FLOAT_EQ(e.y, 40.0f);
        // Neither emitter is on a layer: the caller owns both until it frees them or gives them to
        // the system with hold().
        EXPECT_FALSE(listed(made[0]) || listed(made[1]));
        // Deletes the emitters and empties the list, so no dangling pointers stay behind in it.
        ParticleSystem::freePointerList(made);
        EXPECT_TRUE(made.empty());
    }
    // A kind just outside 0 to 3 gives an empty list and not a null entry.
    for (int unknown : {-1, 4}) EXPECT_TRUE(particles->createPreset(unknown, 0.0f, 0.0f).empty());
}

// The second argument decides the ownership. With true the emitter is put on the layer and belongs
// to the system; with false it is listed nowhere and the caller deletes it. The starting values
// are the same either way.
TEST_F(ParticlePresets, ANewEmitterIsPausedWithAllDirectionsAndTheGroupSprite) {
    ParticleEmitter* kept = particles->createEmitter(2, true, PARTICLE_SPRITE_WHITE);
    ParticleEmitter* own = particles->createEmitter(2, false, PARTICLE_SPRITE_BLUE);
    EXPECT_EQ(particles->layers[2].size(), 1u);
    EXPECT_TRUE(listed(kept));
    EXPECT_FALSE(listed(own));
    for (const ParticleEmitter* e : {kept, own}) {
        EXPECT_TRUE(e->paused);
        EXPECT_EQ(e->directionFlags, 15);
        EXPECT_FLOAT_EQ(e->spawnInterval, 0.5f);
        EXPECT_FLOAT_EQ(e->particleLifetime, 7.5f);
        EXPECT_FLOAT_EQ(e->lifetime, -1.0f);
        EXPECT_FLOAT_EQ(e->maxSpeedY, 1.0f);
    }
    EXPECT_EQ(kept->sprites[0], g.spriteManager->getSprite(PARTICLE_SPRITE_WHITE, SPRITES_EFFECTS));
    EXPECT_EQ(own->sprites[0], g.spriteManager->getSprite(PARTICLE_SPRITE_BLUE, SPRITES_EFFECTS));
    delete own;
}

// ---- missiles ----

class MissileArrivalLog : public ProjectileDelegate {
public:
    std::vector<Projectile> arrived;
    std::function<void(Projectile*)> onArrival;
    void projectileArrived(Projectile* projectile) override {
        // The copy has to be made before the callback runs, since that callback may clear the
        // system and destroy the missile.
        arrived.push_back(*projectile);
        if (onArrival) onArrival(projectile);
    }
};

using MissileFlight = ParticleFixture;

// On the screen the ground point is (80 - 10, 140 - 20) = (70, 120). The missile is 2 * 18 = 36
// map pixels higher, 72 on the screen, so at 120 - 72 = 48.
TEST_F(MissileFlight, AtMidFlightTheMissileIsTwiceTheArcHeightAboveItsShadow) {
    g.viewport->setPosition(10.0f, 20.0f);
    g.frameTime = 0.1f;
    particles->addProjectile(0, 20.0f, 60.0f, 60.0f, 80.0f, 18.0f, nullptr, nullptr);
    particles->projectiles[0]->progress = 0.5f;
    particles->drawLayer(canvas, 2);
    // Ground point (40, 70) x 2 - (10, 20); the missile 36 map pixels, 72 screen pixels, higher.
    EXPECT_EQ(firstPixel(sf::Color::Blue), sf::Vector2i(70, 120));
    EXPECT_EQ(firstPixel(sf::Color::Red), sf::Vector2i(70, 48));
    // Both sprites are drawn at the UI scale.
    EXPECT_EQ(image.getPixel(71, 49), sf::Color::Red);
    EXPECT_EQ(image.getPixel(72, 49), kCanvasColor);
    // Drawing also moves the missile on, by frameTime * 0.85, but only after it has been placed:
    // the pixels above still belong to progress 0.5.
    EXPECT_NEAR(particles->projectiles[0]->progress, 0.5f + 0.1f * 0.85f, 1e-6f);
}

// At progress 0 the missile has no height, so both sprites fall on (20, 20) * 2 = (40, 40). If the
// shadow were drawn last, blue would be found there in place of red.
TEST_F(MissileFlight, ShadowIsDrawnFirstSoTheMissileCoversItAtLaunch) {
    g.frameTime = 0.0f;
    particles->addProjectile(0, 20.0f, 20.0f, 80.0f, 20.0f, 18.0f, nullptr, nullptr);
    particles->drawLayer(canvas, 2);
    EXPECT_EQ(firstPixel(sf::Color::Red), sf::Vector2i(40, 40));
    EXPECT_EQ(firstPixel(sf::Color::Blue), sf::Vector2i(-1, -1));
}

TEST_F(MissileFlight, AnArrivalIsReportedOnceAndOnlyWhenLayerTwoIsDrawn) {
    MissileArrivalLog log;
    MapObject source;
    g.frameTime = 0.5f;
    particles->addProjectile(0, 1.0f, 2.0f, 3.0f, 4.0f, 18.0f, &source, &log);
    particles->addProjectile(0, 1.0f, 2.0f, 3.0f, 4.0f, 18.0f, nullptr, nullptr); // no one to tell
    // The map is not drawn, or only its lower layers: the missiles stay in flight.
    for (int frame = 0; frame < 10; ++frame) {
        // Neither update() nor the two lower layers advance a missile; its clock runs only in the
        // drawing of layer 2.
        particles->update(0.5f);
        particles->drawLayer(canvas, 0);
        particles->drawLayer(canvas, 1);
    }
    EXPECT_TRUE(log.arrived.empty());
    ASSERT_EQ(particles->projectiles.size(), 2u);
    EXPECT_FLOAT_EQ(particles->projectiles[0]->progress, 0.0f);
    // 0 -> 0.425 -> 0.85 -> 1.275, reported on the fourth drawing.
    for (int frame = 0; frame < 3; ++frame) particles->drawLayer(canvas, 2);
    EXPECT_TRUE(log.arrived.empty());
    particles->drawLayer(canvas, 2);
    ASSERT_EQ(log.arrived.size(), 1u);
    EXPECT_EQ(log.arrived[0].source, &source);
    EXPECT_FLOAT_EQ(log.arrived[0].toX, 3.0f);
    // The missile without a delegate is dropped too, though there is no one to tell.
    EXPECT_TRUE(particles->projectiles.empty());
    particles->drawLayer(canvas, 2);
    EXPECT_EQ(log.arrived.size(), 1u);
}

// The callback changes the very list that is being worked through, so the system must not hold on
// to list positions or missiles across the call.
TEST_F(MissileFlight, ADelegateMayLaunchTheNextMissileOrClearWhileItIsTold) {
    MissileArrivalLog log;
    g.frameTime = 0.0f;
    log.onArrival = [&](Projectile*) { particles->addProjectile(0, 0.0f, 0.0f, 5.0f, 5.0f, 18.0f, nullptr, &log); };
    particles->addProjectile(0, 0.0f, 0.0f, 5.0f, 5.0f, 18.0f, nullptr, &log);
    particles->addProjectile(0, 0.0f, 0.0f, 5.0f, 5.0f, 18.0f, nullptr, &log);
    for (auto& p : particles->projectiles) p->progress = 1.0f;
    particles->drawLayer(canvas, 2);
    EXPECT_EQ(log.arrived.size(), 2u);
    // Two have gone and two have been launched. The new ones are not reported in the same pass, or
    // the callback would go on launching without end.
    ASSERT_EQ(particles->projectiles.size(), 2u);
    for (auto& p : particles->projectiles) EXPECT_FLOAT_EQ(p->progress, 0.0f);

    log.arrived.clear();
    log.onArrival = [&](Projectile*) { particles->clear(); };
    for (auto& p : particles->projectiles) p->progress = 1.0f;
    particles->drawLayer(canvas, 2);
    // Both missiles were due, but the first report cleared the list. The second is dropped
    // unreported, as clear() does with any missile.
    EXPECT_EQ(log.arrived.size(), 1u);
    EXPECT_TRUE(particles->projectiles.empty());
}

TEST_F(MissileFlight, ClearDropsMissilesUnreportedAndForgettingASourceKeepsThemFlying) {
    MissileArrivalLog log;
    MapObject a, b;
    particles->addProjectile(0, 0.0f, 0.0f, 1.0f, 1.0f, 18.0f, &a, &log);
    particles->addProjectile(0, 0.0f, 0.0f, 1.0f, 1.0f, 18.0f, &b, &log);
    // Meant for a source that is about to go: the missile flies on with a null source, and one
    // from another source keeps its own.
    particles->forgetSource(&a);
    ASSERT_EQ(particles->projectiles.size(), 2u);
    EXPECT_EQ(particles->projectiles[0]->source, nullptr);
    EXPECT_EQ(particles->projectiles[1]->source, &b);
    particles->clear();
    EXPECT_TRUE(particles->projectiles.empty());
    particles->drawLayer(canvas, 2);
    EXPECT_TRUE(log.arrived.empty());
}

// ---- ownership ----

using ParticleOwnership = ParticleFixture;

// A ship's wake is made on layer 0 and held while the ship points at it: a state switch
// keeps it, and the ship going takes it along.
TEST_F(ParticleOwnership, AHeldWakeOutlivesClearAndGoesWithItsShip) {
    auto* ship = new Ship(1);
    // The ship reaches the particle system through its game, so this must be set before
    // setupGraphics() makes the wake.
    ship->game = &g;
    ship->setupGraphics(1); // the wake, made and held on layer 0
    ASSERT_NE(ship->emitter, nullptr);
    // Asks for layer 1, though the wake is on layer 0. A second entry would give one emitter two
    // owners, so the call must neither move nor repeat it.
    particles->hold(ship->emitter, 1); // already listed: stays where it is, once
    ParticleEmitter* loose = particles->createEmitter(0, true, PARTICLE_SPRITE_WHITE);
    particles->createEmitter(2, true, PARTICLE_SPRITE_WHITE);
    particles->clear();
    EXPECT_FALSE(listed(loose));
    // clear() has dropped the loose emitters on layers 0 and 2, and the held wake is what remains.
    ASSERT_EQ(listedCount(), 1u);
    EXPECT_EQ(particles->layers[0][0].get(), ship->emitter);
    // Held, it is never retired, even finished and empty.
    ship->emitter->finished = 1;
    particles->drawLayer(canvas, 0);
    EXPECT_EQ(listedCount(), 1u);
    // The ship has to be deleted while the particle system still exists, because it takes its wake
    // out of it.
    delete ship;
    EXPECT_EQ(listedCount(), 0u);
}

// Camp smoke: a preset the camp holds, updated and drawn by the system while the fire burns
// (active), still while it is out, and deleted when the camp goes.
TEST_F(ParticleOwnership, HeldCampSmokeIsUpdatedWhileActiveAndRemovedByItsOwner) {
    // Follows the owner's part in three steps: hold() puts the emitters on layer 0 when the camp
    // is made, active is switched with the fire, and removeEmitter() deletes them at the end. Its
    // pointers stay usable in between because held emitters survive clear().
    struct StandInCamp {
        ParticleSystem* system;
        std::vector<ParticleEmitter*> smoke;
        explicit StandInCamp(ParticleSystem* system) : system(system) {
            smoke = system->createPreset(PARTICLES_CAMP_SMOKE, 0.0f, 0.0f);
            for (ParticleEmitter* e : smoke) system->hold(e, 0);
        }
        ~StandInCamp() {
            for (ParticleEmitter* e : smoke) system->removeEmitter(e);
        }
        void setFire(bool burning) {
            for (ParticleEmitter* e : smoke) {
                e->setPosition(50.0f, 50.0f);
                e->active = burning;
            }
        }
    };
    {
        StandInCamp camp(particles);
        camp.setFire(true);
        // Two seconds in small steps, enough for the smoke to have spawned before the fire goes
        // out.
        for (int i = 0; i < 20; ++i) particles->update(0.1f);
        particles->clear();
        ASSERT_EQ(listedCount(), 2u);
        EXPECT_FALSE(camp.smoke[0]->particles.empty());
        particles->drawLayer(canvas, 0);
        EXPECT_NE(firstPixel(sf::Color::Blue), sf::Vector2i(-1, -1));
        // From here on the count and the remaining life must stand still. Even a full second of
        // update() may not add, move or age a particle of an inactive emitter.
        camp.setFire(false);
        const size_t before = camp.smoke[1]->particles.size();
        const float life = camp.smoke[1]->particles[0].life;
        particles->update(1.0f);
        EXPECT_EQ(camp.smoke[1]->particles.size(), before);
        EXPECT_FLOAT_EQ(camp.smoke[1]->particles[0].life, life);
    }
    EXPECT_EQ(listedCount(), 0u);
}

// The camp screen's fire smoke: held but inactive, so the screen alone runs and draws it;
// closing the screen deletes it.
TEST_F(ParticleOwnership, AScreensHeldSmokeIsDeletedWhenTheScreenCloses) {
    std::vector<ParticleEmitter*> smoke = particles->createPreset(PARTICLES_LARGE_FIRE, 0.0f, 0.0f);
    for (ParticleEmitter* e : smoke) {
        particles->hold(e, 2);
        // Held keeps the emitter from being cleared or retired, and inactive keeps the system from
        // running it. Without the second, it would be updated by the system as well as by the
        // screen.
        e->active = 0;
    }
    for (int i = 0; i < 10; ++i)
        for (ParticleEmitter* e : smoke) e->update(0.2f);
    particles->clear();
    EXPECT_EQ(listedCount(), 2u);
    for (ParticleEmitter* e : smoke) particles->removeEmitter(e);
    // removeEmitter() has deleted the emitters, so the pointers in the list are no longer valid.
    smoke.clear();
    EXPECT_EQ(listedCount(), 0u);
}

// The emitter lives on the stack, so deleting it would be an error: removeEmitter() may delete
// only what it finds on one of its layers. Null is accepted and does nothing.
TEST_F(ParticleOwnership, RemovingAnEmitterNoLayerListsLeavesItAlone) {
    ParticleEmitter own;
    own.particles.push_back({.life = 1.0f});
    ParticleEmitter* other = particles->createEmitter(1, true, PARTICLE_SPRITE_WHITE);
    particles->removeEmitter(&own);
    particles->removeEmitter(nullptr);
    EXPECT_EQ(own.particles.size(), 1u);
    EXPECT_TRUE(listed(other));
    // The counterpart: an emitter that is on a layer is taken off and deleted by the same call.
    particles->removeEmitter(other);
    EXPECT_EQ(listedCount(), 0u);
}

} // namespace
