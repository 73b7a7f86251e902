#pragma once
// Showers over the picture: after a pause of some turns it rains (snows in winter) for some
// turns, fading in and out, with particles falling across the screen, a looping rain sound
// whose volume follows the intensity, and thunder with a flash of the screen in rain. Turns
// are counted by tick(), seconds by update().
#include <cstdint>
#include <vector>

#include "core/persistence/Serializable.h"
#include "map/MapHost.h"
#include "world/drawing/QuadBatch.h"

struct SoundSlot;
struct SpriteRecord;

namespace sf {
class RenderTarget;
}

namespace game {

class WorldHosts;

enum WeatherState : uint8_t {
    WEATHER_CLEAR = 0,
    WEATHER_FADING_IN = 1,
    WEATHER_FALLING = 2,
    WEATHER_FADING_OUT = 3,
};

// One flake or drop; screen pixels.
struct WeatherParticle {
    float x = 0.0f;
    float y = 0.0f;
    float swayAmplitude = 0.0f;
    float speed = 0.0f; // pixels per second
    float swayPhase = 0.0f; // degrees
    float size = 0.0f;
    uint8_t variant = 0;
};

class Weather : public Serializable, public MapWeather {
public:
    // A timer that restart() leaves alone (a scripted sky).
    static constexpr int32_t kFixedTimer = 999;
    static constexpr int32_t kInitialFlakeCount = 14;

    explicit Weather(WorldHosts* game);
    ~Weather() override;
    Weather(const Weather&) = delete;
    Weather& operator=(const Weather&) = delete;

    void setState(int newState);
    // A new negative timer: the turns of pause before the next shower, by season.
    void rollPause();
    // Deletes the particles, stops the rain sound, clears the sky and rolls a pause.
    virtual void reset();
    // As reset, with the pause stretched outside the local map; nothing while the timer is 999.
    virtual void restart();
    // One turn: trails fade, the pause counts up, a shower begins or counts down.
    virtual void tick();
    // One frame: fades the shower and draws the falling particles and the flash.
    virtual void update();
    void startSound();
    void stopSound();
    // Deletes every particle and stops the rain sound.
    void clearParticles() override;
    bool snowFalling() const override { return timer >= 0 && flakeCount != 0; }
    // Flash, shake and a thunder roll.
    void thunder();

    void registerFields(bool saving, int version) override;
    // Tag, timer, state, intensity: 13 bytes.
    void serialize(SaveStream& stream, int version) override;
    // Reads the three fields after the tag; clears the particles first and starts the sound
    // when the timer is positive. A state outside 0-3, an intensity outside 0-1 (or not a
    // number) or a short section is refused with one line and leaves the weather reset; the
    // stream stays as good as its reads were, so the sections after it still load.
    void deserialize(SaveStream& stream, int version) override;

    WorldHosts* game;
    // Turns: negative while the sky is clear (counting up to the next shower), positive while
    // a shower falls. Trails fade faster during a shower.
    int32_t timer = 0;
    int32_t flakeCount = kInitialFlakeCount; // particles per burst at full intensity, before the width
    float spawnTime = 0.0f;
    int32_t spare = 0;
    std::vector<WeatherParticle*> particles; // owned
    float flash = 0.0f;
    float thunderTime = 0.0f;
    float snowRerollTime = 0.0f;
    uint8_t state = WEATHER_CLEAR;
    float intensity = 0.0f; // 0 ... 1
    // Where update() draws; null draws into the game's window. Not owned; tests and the
    // benchmark draw into a texture.
    sf::RenderTarget* drawTarget = nullptr;

private:
    // The looping rain sound, or null while the sounds are not loaded.
    SoundSlot* rainSound() const;
    // Whether the caves are on screen: the local map or an object view over the cave level.
    bool caveShown() const;
    // One frame of falling particles of a kind, then the flash.
    void drawShower(bool snow, float dt);
    void spawnBurst(bool snow, float width, float s);
    // Moves every particle by dt and gathers their quads into `quads` when there is a sprite.
    void moveParticles(bool snow, float dt, const SpriteRecord* sprite, float s);
    void drawFlash(sf::RenderTarget* target, float dt, float width, float height);

    // The quads of one kind of particle, drawn with one call; kept between frames.
    QuadBatch quads;
};

} // namespace game
