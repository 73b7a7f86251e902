/*
 * Runs showers as a small state machine on two clocks: tick() counts turns, update() counts frame
 * seconds. A negative timer is a pause; when it reaches 0, tick() rolls the shower's length and
 * starts the fade in. update() moves on to falling at full intensity, tick() starts the fade out
 * once the turns are used up, and update() then calls restart() for the next pause. Intensity
 * links the two clocks, setting both the size of the particle bursts and the rain's volume. The
 * particle vector owns its heap objects, so whatever drops an entry must delete it as well.
 */
#include "world/Weather.h"

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "map/MapHost.h"
#include "map/view/Viewport.h"
#include "world/drawing/QuadBatch.h"
#include "world/drawing/ViewDrawing.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr int kWeatherWinter = 3;
constexpr int kSummer = 1;
// Positions in SPRITES_EFFECTS.

constexpr float kFadePerSecond = 0.27f;
constexpr float kBurstSeconds = 0.3f;
constexpr float kThunderCheckSeconds = 6.0f;
constexpr float kSnowRerollSeconds = 5.0f;
constexpr int kRainFlakes = 36;
constexpr float kFlashSeconds = 0.08f;
constexpr float kThunderShake = 0.27f;
// Below the bar at the top of the local map while the side panel is shown.
constexpr float kFlashTop = 26.0f;
// A particle this far below the bottom edge is gone.
constexpr float kBottomMargin = 10.0f;
constexpr float kSwayDegreesPerSecond = 70.0f;
constexpr float kWeatherDegreesToRadians = 3.14159265358979f / 180.0f;

// The result runs from base to base + spread - 1, so rollBetween(8, 8) gives 8 to 15. The spread
// must be above 0, since it is the divisor of the remainder.
int rollBetween(int base, int spread) { return base + std::rand() % spread; }

// The time the screen of the local map shows; the others stretch the pause between showers.
float pauseStretch(const MapSituation& situation) {
    if (situation.atTitle()) return 1.6f;
    if (situation.exploring()) return 1.0f;
    return situation.currentSeason() == kWeatherWinter ? 4.5f : 5.1f;
}

// The corners of a sprite's quad as the sprite itself would place them with its origin and
// rotation, at `position` and `scale`: the same arithmetic as sf::Transformable, so a batch of
// these shows exactly the pixels of drawing the sprite once per particle.
struct SpriteShape {
    sf::Vector2f origin;
    float cosine = 1.0f;
    float sine = 0.0f;
    sf::Color color = sf::Color::White;

    SpriteShape() = default;
    explicit SpriteShape(const sf::Sprite& sprite) : origin(sprite.getOrigin()), color(sprite.getColor()) {
        // SFML counts degrees clockwise on screen and negates the angle when it builds its matrix;
        // the sign here has to match for the quads to turn the same way as the sprite.
        const float angle = -sprite.getRotation() * kWeatherDegreesToRadians;
        cosine = std::cos(angle);
        sine = std::sin(angle);
    }

    void add(QuadBatch& batch, const sf::IntRect& rect, float x, float y, float scale) const {
        const float sxc = scale * cosine, syc = scale * cosine, sxs = scale * sine, sys = scale * sine;
        // The translation puts the origin on (x, y). Without rotation, an origin of 4 at scale 2
        // and x = 100 gives tx = -8 + 100 = 92, so the quad starts 8 pixels to the left.
        const float tx = -origin.x * sxc - origin.y * sys + x;
        const float ty = origin.x * sxs - origin.y * syc + y;
        batch.add(rect, sf::Transform(sxc, sys, tx, -sxs, syc, ty, 0.0f, 0.0f, 1.0f), color);
    }
};

} // namespace

Weather::Weather(WorldHosts* owner) : game(owner) {}

// Only the particles: the sound manager may be gone already, and a rain sound left looping
// stops when its manager goes.
Weather::~Weather() {
    for (WeatherParticle* particle : particles) delete particle;
    particles.clear();
}

// Changes the state alone: timer, intensity, particles and sound stay as they were.
void Weather::setState(int newState) { state = uint8_t(newState); }

// The result is negative because tick() counts it up to 0. Case 0, for instance, gives -15 to -8
// and case 3 gives -7 to -4. Without a game the default range of -10 to -6 applies.
void Weather::rollPause() {
    switch (game ? int(game->situation().currentSeason()) : -1) {
    case 0: timer = -rollBetween(8, 8); break;
    case 1: timer = -rollBetween(12, 9); break;
    case 2: timer = -rollBetween(5, 6); break;
    case 3: timer = -rollBetween(4, 4); break;
    default: timer = -rollBetween(6, 5); break;
    }
}

void Weather::reset() {
    clearParticles();
    stopSound();
    // Intensity is not touched here; tick() sets it to 0 when the next shower begins.
    state = WEATHER_CLEAR;
    rollPause();
}

void Weather::restart() {
    if (timer == kFixedTimer) return;
    stopSound();
    reset();
    rollPause();
    if (!game) return;
    // The cast drops the fraction toward zero: a pause of -8 stretched by 1.6 is -12.8 and becomes
    // -12. The factors are at least 1, so the timer stays negative and tick() can count it up.
    timer = int32_t(float(timer) * pauseStretch(game->situation()));
}

void Weather::tick() {
    // Trails fade each turn whatever the weather, so this comes before the state is looked at.
    if (game && game->worldInstance()) game->worldInstance()->updatePathCounters();
    // A pause of -3 ends on the third tick, and the shower's length is rolled in that same tick. A
    // clear sky with the timer at 0 matches neither branch and stays clear until something sets a
    // timer.
    if (state == WEATHER_CLEAR && timer < 0) {
        ++timer;
        if (timer != 0) return;
        const int season = game ? int(game->situation().currentSeason()) : -1;
        if (season == kSummer)
            timer = rollBetween(3, 3);
        else if (season == kWeatherWinter)
            timer = rollBetween(10, 6);
        else
            timer = rollBetween(7, 8);
        // Truncated again: 10 turns become 12 (12.6), while 3 turns stay 3 (3.78).
        if (game && !game->situation().exploring()) timer = int32_t(float(timer) * 1.26f);
        intensity = 0.0f;
        state = WEATHER_FADING_IN;
        startSound();
    } else if (state == WEATHER_FALLING && timer > 0) {
        // Turns are used up only while the shower is falling, so a fade in, which lasts about 3.7
        // seconds (1 / 0.27), does not shorten it. The timer then rests at 0 through the fade out,
        // which lets drawShower() go on drawing.
        --timer;
        if (timer == 0) state = WEATHER_FADING_OUT;
    }
}

// Outside exploring and the tutorial, the cave level counts only while an object view is shown.
bool Weather::caveShown() const {
    if (!game || !game->worldInstance() || game->worldInstance()->level != LEVEL_CAVE) return false;
    if (game->situation().exploring() || game->situation().inTutorial()) return true;
    return game->objectView() && game->objectView()->viewShown();
}

void Weather::update() {
    if (!game) return;
    // Returning here freezes fades, particles and thunder while the caves are on screen, although
    // tick() still counts turns.
    if (caveShown()) {
        stopSound();
        return;
    }
    const float dt = game->situation().getFrameTime();
    // Asked every frame so that the loop comes back after the caves silenced it; startSound() does
    // nothing while it is already playing.
    if (timer > 0) startSound();
    if (state == WEATHER_FADING_IN) {
        intensity += kFadePerSecond * dt;
        if (intensity >= 1.0f) {
            intensity = 1.0f;
            state = WEATHER_FALLING;
        }
    } else if (state == WEATHER_FADING_OUT) {
        intensity -= kFadePerSecond * dt;
        if (intensity <= 0.0f) {
            // Kept in range: a clear sky saved now must load again.
            intensity = 0.0f;
            // This makes the timer negative and deletes the remaining particles, so the
            // drawShower() call below returns at once.
            restart();
        }
    }
    const bool snow = game->situation().currentSeason() == kWeatherWinter;
    if (snow) {
        // The countdown starts at 0, so the first winter frame already rolls a density of 60 to 87
        // flakes; later rolls come every 5 seconds and make the snowfall vary.
        snowRerollTime -= dt;
        if (snowRerollTime <= 0.0f) {
            flakeCount = rollBetween(60, 28);
            snowRerollTime = kSnowRerollSeconds;
        }
    } else {
        flakeCount = kRainFlakes;
    }
    drawShower(snow, dt);
}

void Weather::drawShower(bool snow, float dt) {
    if (timer < 0 || flakeCount == 0) return;
    sf::RenderTarget* target = drawTarget ? drawTarget : game->screen();
    const ViewFrame view = currentViewFrame(game);
    const float s = float(view.s);
    sf::Vector2u screen(0, 0);
    if (game->mapNotices())
        screen = game->mapNotices()->getScreenSize();
    else if (target)
        screen = target->getSize();
    const float width = float(screen.x), height = float(screen.y);

    spawnTime += dt;
    if (!snow) {
        // Thunder belongs to a shower: a clear sky at timer 0 (a weather never reset) stays
        // quiet.
        if (state != WEATHER_CLEAR) {
            // Every 6 seconds of a shower there is a one in four chance of thunder, about one roll
            // in 24 seconds on average.
            if (thunderTime + dt >= kThunderCheckSeconds) {
                thunderTime = 0.0f;
                if (std::rand() % 4 == 2) thunder();
            } else {
                thunderTime += dt;
            }
        }
        if (SoundSlot* sound = rainSound()) sound->sound->setVolume(10.0f * intensity + 0.5f);
    }
    if (spawnTime >= kBurstSeconds && state != WEATHER_CLEAR) {
        // Set to 0 rather than reduced by the interval, so a long frame yields one burst and not
        // several to catch up.
        spawnTime = 0.0f;
        spawnBurst(snow, width, s);
    }

    SpriteRecord* sprite = viewSprite(game, SPRITES_EFFECTS, snow ? EFFECT_IMAGE_SNOWFLAKE : EFFECT_IMAGE_RAINDROP);
    // Without a target the particles still move and expire; only their quads are left out.
    if (!target) sprite = nullptr;
    quads.begin(sprite ? sprite->sprite->getTexture() : nullptr);
    moveParticles(snow, dt, sprite, s);
    if (target) quads.draw(*target, nullptr);
    const float bottom = height + kBottomMargin;
    // remove_if calls the predicate exactly once for each element, so deleting inside it frees
    // each particle once. The erase below then drops the leftover tail, whose pointers must not be
    // used.
    auto gone = std::remove_if(particles.begin(), particles.end(), [bottom](WeatherParticle* particle) {
        if (particle->y < bottom) return false;
        delete particle;
        return true;
    });
    particles.erase(gone, particles.end());

    drawFlash(target, dt, width, height);
}

void Weather::spawnBurst(bool snow, float width, float s) {
    const float f = intensity * float(flakeCount);
    // The count grows with the width, less a random share. At width 1280, full intensity and 36
    // drops, f is 36: 72 minus 0 to 10 gives 62 to 72. The + 1 keeps the divisor above 0 when f is
    // small.
    const int n = int(width / 640.0f * f - float(std::rand() % (int(kBurstSeconds * f) + 1)));
    if (n <= 0) return;
    // A screen without width has no column to start in.
    const int columns = std::max(1, int(width));
    const bool objectView = game->objectView() && game->objectView()->viewShown();
    particles.reserve(particles.size() + size_t(n));
    for (int i = 0; i < n; ++i) {
        auto* particle = new WeatherParticle();
        if (snow) {
            particle->swayAmplitude = s * float(std::rand() % 150) / 10.0f;
            particle->x = float(std::rand() % columns);
            // Starting at different heights above the top edge keeps a burst from coming down as
            // one straight row.
            particle->y = -float(std::rand() % 20);
            particle->speed = (float(std::rand() % 1600) / 100.0f + 70.0f) * s;
            particle->swayPhase = float(std::rand() % 360);
            particle->size = 1.6f * s + s * float(std::rand() % 8) / 10.0f;
            particle->variant = uint8_t(std::rand() % 2);
        } else {
            particle->x = float(std::rand() % columns);
            particle->y = -float(std::rand() % 70);
            particle->speed = float(190 + std::rand() % 80) * s;
        }
        if (objectView) particle->speed += s * float(30 + std::rand() % 25);
        particles.push_back(particle);
    }
}

void Weather::moveParticles(bool snow, float dt, const SpriteRecord* sprite, float s) {
    SpriteShape shape;
    if (sprite) shape = SpriteShape(*sprite->sprite);
    if (!snow) {
        const sf::IntRect rect = sprite ? sprite->sprite->getTextureRect() : sf::IntRect();
        for (WeatherParticle* particle : particles) {
            particle->y += particle->speed * dt;
            if (sprite) shape.add(quads, rect, particle->x, particle->y, s);
        }
        return;
    }
    for (WeatherParticle* particle : particles) {
        particle->swayPhase += kSwayDegreesPerSecond * dt;
        // One subtraction is enough for ordinary frames, since a full swing of 360 degrees takes
        // about 5.1 seconds.
        if (particle->swayPhase > 360.0f) particle->swayPhase -= 360.0f;
        particle->y += particle->speed * dt;
        if (!sprite) continue;
        // The two variants are single texels side by side in the snowflake image, scaled up to the
        // particle's size.
        const sf::IntRect rect(particle->variant == 1 ? 1 : 0, 0, 1, 1);
        // The sway is added only to the drawn position; particle->x stays the column the flake
        // swings around, so it cannot drift away.
        const float x = particle->x + std::sin(particle->swayPhase * kWeatherDegreesToRadians) * particle->swayAmplitude;
        shape.add(quads, rect, x, particle->y, particle->size);
    }
}

void Weather::drawFlash(sf::RenderTarget* target, float dt, float width, float height) {
    if (flash <= 0.0f) return;
    // Counted down before the target is checked, so a flash also ends without a window. The frame
    // that takes it below 0 still draws, so each flash shows for at least one frame.
    flash -= dt;
    if (!target) return;
    sf::RectangleShape cover;
    if (game->mapNotices() && game->mapNotices()->sidePanelShown() && game->mapViewport()) {
        cover.setPosition(0.0f, kFlashTop);
        cover.setSize(sf::Vector2f(float(game->mapViewport()->view.width), float(game->mapViewport()->view.height)));
    } else {
        cover.setSize(sf::Vector2f(width, height));
    }
    cover.setFillColor(game->sprites() ? game->sprites()->paletteColor(1) : sf::Color::White);
    target->draw(cover);
}

SoundSlot* Weather::rainSound() const {
    SoundManager* sounds = game ? game->sounds() : nullptr;
    // Asked every frame of a shower: a missing sound is passed over without a line.
    if (!sounds || sounds->getLoadedCount(SOUND_BANK_EFFECTS) <= SOUND_RAIN) return nullptr;
    // The count checked above must be greater than the index for the slot to exist.
    SoundSlot* slot = sounds->getSound(SOUND_RAIN, SOUND_BANK_EFFECTS);
    return slot && slot->sound ? slot : nullptr;
}

void Weather::startSound() {
    // Winter showers are snow and start no rain loop.
    if (!game || game->situation().currentSeason() == kWeatherWinter) return;
    SoundSlot* slot = rainSound();
    if (!slot || slot->sound->getStatus() == AudioStatus::Playing) return;
    slot->sound->setLoop(true);
    game->sounds()->playIfEnabled(slot);
}

void Weather::stopSound() {
    SoundSlot* slot = rainSound();
    if (slot && slot->sound->getStatus() == AudioStatus::Playing) slot->sound->stop();
}

void Weather::clearParticles() {
    for (WeatherParticle* particle : particles) delete particle;
    particles.clear();
    stopSound();
}

void Weather::thunder() {
    flash = kFlashSeconds;
    if (!game) return;
    if (game->mapViewport()) game->mapViewport()->shake(kThunderShake);
    // Picks one of two neighbouring thunder sounds; the check below makes sure the bank reaches
    // the chosen one.
    const int number = AMBIENCE_THUNDER_FIRST + std::rand() % 2;
    if (game->sounds() && game->sounds()->getLoadedCount(SOUND_BANK_AMBIENCE) > number)
        game->sounds()->playSound(number, SOUND_BANK_AMBIENCE);
}

// The order and sizes given here are the save layout, 9 bytes after the tag, used for both writing
// and reading. Changing either breaks existing saves.
void Weather::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(&timer, 4);
    addField(&state, 1);
    addField(&intensity, 4);
}

void Weather::serialize(SaveStream& stream, int version) {
    // The tag is written here but not read in deserialize(), which expects the stream to stand
    // just behind it.
    stream.writeInt32(SERIALIZE_WEATHER);
    registerFields(true, version);
    writeFields(stream);
}

void Weather::deserialize(SaveStream& stream, int version) {
    // The old particles and rain loop belong to the sky being replaced, so they go before the
    // fields are overwritten.
    clearParticles();
    registerFields(false, version);
    readFields(stream);
    // NaN fails both comparisons and so is refused too.
    const bool inRange = state <= WEATHER_FADING_OUT && intensity >= 0.0f && intensity <= 1.0f;
    if (!stream.good() || !inRange) {
        std::printf("(Weather) refusing the saved weather (timer %d, state %d, intensity %g)\n", int(timer),
                    int(state), double(intensity));
        // A weather no game can have is a damaged save: the load is refused as a whole, and
        // this object (a blank one read for the check) is never used.
        intensity = 0.0f;
        state = WEATHER_CLEAR;
        stream.fail();
        return;
    }
    if (timer > 0) startSound();
}

} // namespace game
