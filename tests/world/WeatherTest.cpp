// The showers: pause and shower lengths by season and state, the fades, the bursts of
// particles by screen width, thunder, the rain sound, the cave's silence, the drawing of the
// particles and the flash, and the weather's section of game.sav.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "RecordFile.h"
#include "FakeAudio.h"
#include "HeadlessGame.h"
#include "TestSupport.h"

#include "core/Helpers.h"

namespace {

using namespace game;
using testsupport::FakeVoice;
using testsupport::RecordFile;

// Stored in g.season as a uint8_t, so tests that read a season from a table cast it first.
constexpr int kSpring = 0, kSummer = 1, kFall = 2, kWinter = 3;
// A number in the effects bank. The thunder test uses 13 and 14 in the ambience bank, so a voice
// has to be looked up by number and bank together.
constexpr int kRainSound = 13;
// Places in the effects sprite bank. addEffectSprites() has to add its pictures in order for them
// to land here.
constexpr int kRaindrop = 10, kSnowflake = 17;

// Every test gets a fresh headless game, set to a summer shower's conditions: the local map,
// effects on, a screen of 1280 x 720. Tests then write the weather's timer, state and intensity
// directly. A negative timer is a pause counting up to 0, a positive one the turns a shower has
// left.
class WeatherTest : public ::testing::Test {
protected:
    // The effects setting is written after the defaults, so the rain tests do not depend on what
    // the defaults hold. The sound manager's output while loading is swallowed.
    void SetUp() override {
        g.config->loadDefaults();
        g.config->setValue("sfx", "yes");
        testsupport::captureStdout([&] { g.soundManager->load(); });
        g.state = STATE_EXPLORATION;
        g.season = kSummer;
        g.gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
        weather = g.weather;
    }
    // The scale factor is set through a free function and not through the game object, so a test
    // that sets 2 would pass it on to the next test.
    void TearDown() override { setScaleFactor(1); }

    // The cast is unchecked: it holds because the headless game's sounds are backed by FakeVoice,
    // whose play counter and status the tests read.
    FakeVoice* voice(int number, int bank) {
        return static_cast<FakeVoice*>(g.soundManager->getSound(number, bank)->sound);
    }
    FakeVoice* rain() { return voice(kRainSound, SOUND_BANK_EFFECTS); }
    bool rainPlaying() { return rain()->getStatus() == AudioStatus::Playing; }

    // A shower in full fall with no burst due yet.
    void fullRain(int timer = 5) {
        weather->timer = timer;
        weather->state = WEATHER_FALLING;
        weather->intensity = 1.0f;
    }
    // Frames of `dt` seconds; the lines the world prints per turn are swallowed.
    void frames(int count, float dt) {
        // The frame time stays set after the call. A dt of 0 still runs a whole update, which lets
        // a test see a burst or a volume change without the particles moving.
        g.frameTime = dt;
        for (int i = 0; i < count; ++i) weather->update();
    }
    // Discards what the turn prints. A test that wants the text has to call weather->tick()
    // itself.
    void tick() {
        testsupport::captureStdout([&] { weather->tick(); });
    }
    // The particle goes into the weather's own list and no test deletes it, so freeing it is left
    // to the weather. Places are screen pixels, speed is pixels per second and the phase is in
    // degrees.
    void addParticle(float x, float y, float speed, float size = 0.0f, uint8_t variant = 0, float sway = 0.0f,
                     float phase = 0.0f) {
        auto* p = new WeatherParticle();
        p->x = x;
        p->y = y;
        p->speed = speed;
        p->size = size;
        p->variant = variant;
        p->swayAmplitude = sway;
        p->swayPhase = phase;
        weather->particles.push_back(p);
    }
    // The effect sprites up to the snowflake: a raindrop of 1 x 6 and a snowflake of 2 x 1, in
    // distinct greys so that a wrong texture rectangle shows.
    void addEffectSprites() {
        // The places before and between the two real pictures are filled with black dots, so that
        // the raindrop gets index 10 and the snowflake index 17.
        for (int i = 0; i <= kSnowflake; ++i) {
            sf::Image image;
            if (i == kRaindrop) {
                image.create(1, 6, sf::Color::White);
                // The lower half is darker, so a drop drawn upside down or shifted differs from
                // the reference picture.
                for (unsigned y = 3; y < 6; ++y) image.setPixel(0, y, sf::Color(64, 64, 64));
            } else if (i == kSnowflake) {
                image.create(2, 1, sf::Color(128, 128, 128));
                // The two pixels are the two snow variants; a particle's variant is the x of the
                // one-pixel rectangle cut from this picture.
                image.setPixel(1, 0, sf::Color::White);
            } else {
                image.create(1, 1, sf::Color::Black);
            }
            SpriteRecord* record = g.spriteManager->addSprite(image, SPRITES_EFFECTS);
            // As the game's loader anchors the particle pictures: at their centres.
            if (i == kRaindrop) record->sprite->setOrigin(0.0f, 3.0f);
            // The origin fits the two-pixel picture. A flake shows one pixel of it, so with this
            // origin it spans from x - size to x, and the batched drawing has to reproduce that
            // offset.
            if (i == kSnowflake) record->sprite->setOrigin(1.0f, 0.0f);
        }
    }

    // Must stay above g: members are initialised in the order of declaration, and g refers into
    // this object.
    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    // Borrowed from the game, which owns it; set in SetUp().
    Weather* weather = nullptr;
};

// ---- Pauses and showers ----

struct LengthCase {
    const char* what;
    int state;
    int season;
    bool shower; // false: the pause of restart(); true: the shower tick() begins
    // The extremes that must actually turn up, not mere bounds. Pauses are negative, so here least
    // is the longest pause and most the shortest.
    int least;
    int most;
};

// The scaled rows follow from the local map's by multiplying and cutting off the fraction.
// Summer's pause of 12 to 20 turns at x 1.6 gives 19.2 and 32, so -19 and -32; winter's shower of
// 10 to 15 at x 1.26 gives 12.6 and 18.9, so 12 and 18.
TEST_F(WeatherTest, PausesAndShowersLastBySeasonAndState) {
    const LengthCase cases[] = {
        {"pause, local map, spring", STATE_EXPLORATION, kSpring, false, -15, -8},
        {"pause, local map, summer", STATE_EXPLORATION, kSummer, false, -20, -12},
        {"pause, local map, fall", STATE_EXPLORATION, kFall, false, -10, -5},
        {"pause, local map, winter", STATE_EXPLORATION, kWinter, false, -7, -4},
        {"pause, local map, no season", STATE_EXPLORATION, 9, false, -10, -6},
        {"pause, title, summer (x 1.6)", STATE_MAIN_MENU, kSummer, false, -32, -19},
        {"pause, title, spring (x 1.6)", STATE_MAIN_MENU, kSpring, false, -24, -12},
        {"pause, town, winter (x 4.5)", STATE_TOWN, kWinter, false, -31, -18},
        {"pause, town, fall (x 5.1)", STATE_TOWN, kFall, false, -51, -25},
        {"pause, tutorial, summer (x 5.1)", STATE_TUTORIAL, kSummer, false, -102, -61},
        {"shower, local map, summer", STATE_EXPLORATION, kSummer, true, 3, 5},
        {"shower, local map, winter", STATE_EXPLORATION, kWinter, true, 10, 15},
        {"shower, local map, spring", STATE_EXPLORATION, kSpring, true, 7, 14},
        {"shower, town, winter (x 1.26)", STATE_TOWN, kWinter, true, 12, 18},
        {"shower, title, summer (x 1.26)", STATE_MAIN_MENU, kSummer, true, 3, 6},
        {"shower, overworld, fall (x 1.26)", STATE_OVERWORLD, kFall, true, 8, 17},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeding inside the loop keeps a row's draws the same when rows are added, removed or
        // moved.
        std::srand(11);
        g.state = c.state;
        g.season = uint8_t(c.season);
        int least = INT_MAX, most = INT_MIN;
        for (int i = 0; i < 3000; ++i) {
            if (c.shower) {
                // One turn before the end of a pause, so a single tick() brings the timer to 0 and
                // begins a shower with a newly drawn length. The intensity of 0.5 is planted to
                // show that the start sets it back to 0.
                weather->state = WEATHER_CLEAR;
                weather->timer = -1;
                weather->intensity = 0.5f;
                tick();
                ASSERT_EQ(weather->state, WEATHER_FADING_IN);
                ASSERT_EQ(weather->intensity, 0.0f);
            } else {
                weather->restart();
                ASSERT_EQ(weather->state, WEATHER_CLEAR);
            }
            least = std::min(least, int(weather->timer));
            most = std::max(most, int(weather->timer));
        }
        // Equality catches a range that is too narrow as well as one that is too wide. With 3000
        // draws, both ends of even the widest range here, 42 values, are all but certain to
        // appear.
        EXPECT_EQ(least, c.least);
        EXPECT_EQ(most, c.most);
    }
}

TEST_F(WeatherTest, TurnsCountThePauseUpAndTheShowerDown) {
    std::srand(5);
    // Two turns take -3 to -1 with the sky still clear; the third reaches 0, where the shower and
    // its looping sound begin.
    weather->timer = -3;
    tick();
    tick();
    EXPECT_EQ(weather->timer, -1);
    EXPECT_EQ(weather->state, WEATHER_CLEAR);
    EXPECT_FALSE(rainPlaying());
    tick();
    EXPECT_EQ(weather->state, WEATHER_FADING_IN);
    EXPECT_TRUE(rainPlaying());
    EXPECT_TRUE(rain()->getLoop());

    // A fading shower does not count its turns; a falling one does, then fades out.
    const int length = weather->timer;
    // The state is still fading in, because fades advance in update(), which this test does not
    // call.
    tick();
    EXPECT_EQ(weather->timer, length);
    // Puts the shower past its fade by hand. The first turn takes 2 to 1 and it goes on falling;
    // the second reaches 0 and starts the fade out.
    weather->state = WEATHER_FALLING;
    weather->timer = 2;
    tick();
    EXPECT_EQ(weather->state, WEATHER_FALLING);
    tick();
    EXPECT_EQ(weather->timer, 0);
    EXPECT_EQ(weather->state, WEATHER_FADING_OUT);
}

TEST_F(WeatherTest, ATurnFadesTheTrailsFirst) {
    weather->timer = -2;
    // Calls tick() directly, since the fixture's helper throws the captured text away.
    const std::string out = testsupport::captureStdout([&] { weather->tick(); });
    EXPECT_NE(out.find("updatePathCounters"), std::string::npos);
}

TEST_F(WeatherTest, AFixedSkyIgnoresRestart) {
    // With this timer the sky is held as it is, so restart() has to return before it touches
    // anything. The falling state, the odd intensity, the particle and the sound are each
    // something an ordinary restart would have changed.
    weather->timer = Weather::kFixedTimer;
    weather->state = WEATHER_FALLING;
    weather->intensity = 0.75f;
    addParticle(5, 5, 100);
    weather->startSound();
    ASSERT_TRUE(rainPlaying());
    weather->restart();
    EXPECT_EQ(weather->timer, Weather::kFixedTimer);
    EXPECT_EQ(weather->state, WEATHER_FALLING);
    EXPECT_EQ(weather->intensity, 0.75f);
    EXPECT_EQ(weather->particles.size(), 1u);
    EXPECT_TRUE(rainPlaying());
}

TEST_F(WeatherTest, ResetClearsTheSkyAndSilencesTheRain) {
    fullRain();
    addParticle(5, 5, 100);
    weather->startSound();
    weather->reset();
    EXPECT_EQ(weather->state, WEATHER_CLEAR);
    // Not just cleared: the timer of 5 has been replaced by a new pause, from which the next
    // shower can come.
    EXPECT_LT(weather->timer, 0);
    EXPECT_TRUE(weather->particles.empty());
    EXPECT_FALSE(rainPlaying());
}

// ---- Fades ----

TEST_F(WeatherTest, AFadeInAtSixtyFramesASecondIsFullAfterAboutThreePointSevenSeconds) {
    weather->timer = 8;
    weather->state = WEATHER_FADING_IN;
    weather->intensity = 0.0f;
    g.frameTime = 1.0f / 60.0f;
    int frameCount = 0;
    // The cap turns a fade that never finishes into a failed check instead of a test that hangs.
    while (weather->state == WEATHER_FADING_IN && frameCount < 1000) {
        weather->update();
        ++frameCount;
    }
    EXPECT_EQ(weather->state, WEATHER_FALLING);
    EXPECT_EQ(weather->intensity, 1.0f);
    // The tolerance of 0.05 s is three frames either way, or about 219 to 225 frames.
    EXPECT_NEAR(frameCount / 60.0, 3.7, 0.05);
}

TEST_F(WeatherTest, TheEndOfAFadeOutRestartsWithAClearSkyThatSavesAndLoads) {
    std::srand(3);
    weather->timer = 0;
    weather->state = WEATHER_FADING_OUT;
    // So little is left that a frame of 0.1 s takes the fade past its end. The intensity must then
    // be exactly 0 and not slightly negative.
    weather->intensity = 0.01f;
    weather->startSound();
    addParticle(5, 5, 100);
    frames(1, 0.1f);
    EXPECT_EQ(weather->state, WEATHER_CLEAR);
    EXPECT_LE(weather->timer, -12); // summer on the local map
    EXPECT_EQ(weather->intensity, 0.0f);
    EXPECT_TRUE(weather->particles.empty());
    EXPECT_FALSE(rainPlaying());

    RecordFile file;
    // A section whose intensity lies below 0 is refused on loading, so an overshoot left by the
    // fade would make this very save unreadable.
    const std::string bytes = file.save(*weather);
    Weather loaded(&g);
    EXPECT_TRUE(file.load(loaded, SERIALIZE_WEATHER, bytes));
    EXPECT_EQ(loaded.timer, weather->timer);
}

// ---- Bursts ----

struct BurstCase {
    unsigned width;
    int season;
    bool objectView;
};

TEST_F(WeatherTest, BurstsScaleWithTheScreenWidth) {
    const BurstCase cases[] = {
        {1280, kSummer, false}, {2560, kSummer, false}, {1280, kWinter, false},
        {2560, kWinter, false}, {2560, kSummer, true},  {1280, kWinter, true},
    };
    // Speeds, sway and flake sizes grow with the scale factor, while the lowest starting heights
    // checked below do not.
    setScaleFactor(2);
    const float s = 2.0f;
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " season " << c.season << " view " << c.objectView);
        g.gui->screenSizeWithoutWindow = sf::Vector2u(c.width, 1440);
        g.season = uint8_t(c.season);
        g.screens->currentView = c.objectView ? 1 : 0;
        weather->clearParticles();
        fullRain();
        // Already past the time between bursts, so a frame of length 0 sets one off and the new
        // particles are examined where they were made.
        weather->spawnTime = 0.3f;
        // At 0 the winter's flake count is drawn anew in this frame, which is why the prediction
        // below draws that number first.
        weather->snowRerollTime = 0.0f;

        // What the burst will draw: the winter's flake count first, then the size.
        std::srand(21);
        // Repeats the weather's use of rand() in the same order; an extra draw or a swapped one in
        // the weather breaks the match. Summer has a fixed count of 36 and draws nothing here,
        // winter gets 60 to 87.
        const int flakes = c.season == kWinter ? 60 + std::rand() % 28 : 36;
        // At 1280 in summer: 1280 / 640 x 36 = 72, less a draw of 0 to 10, since int(0.3 x 36) + 1
        // is 11. That gives 62 to 72 particles. At 2560 the 72 becomes 144, but the amount taken
        // off stays 0 to 10.
        const int expected = int(float(c.width) / 640.0f * float(flakes) - float(std::rand() % (int(0.3f * flakes) + 1)));
        // Back to the same seed, so that the weather sees the numbers the prediction has just
        // used.
        std::srand(21);
        frames(1, 0.0f);

        EXPECT_EQ(weather->flakeCount, flakes);
        ASSERT_EQ(int(weather->particles.size()), expected);
        const bool snow = c.season == kWinter;
        // Over the object view particles fall faster: at scale 2 the bonus is 60 to 108, so snow
        // runs from 200 to below 280 instead of 140 to below 172.
        const float bonusLeast = c.objectView ? 30 * s : 0, bonusMost = c.objectView ? 54 * s : 0;
        for (const WeatherParticle* p : weather->particles) {
            ASSERT_GE(p->x, 0.0f);
            ASSERT_LT(p->x, float(c.width));
            if (snow) {
                ASSERT_GE(p->speed, 70 * s + bonusLeast);
                ASSERT_LT(p->speed, 86 * s + bonusMost);
                ASSERT_GE(p->y, -19.0f);
                // The small margins here absorb float rounding in the scaled limits.
                ASSERT_LE(p->swayAmplitude, 14.9f * s + 1e-4f);
                ASSERT_GE(p->size, 1.6f * s - 1e-4f);
                ASSERT_LE(p->size, 2.3f * s + 1e-4f);
                ASSERT_LE(p->variant, 1);
            } else {
                ASSERT_GE(p->speed, 190 * s + bonusLeast);
                ASSERT_LE(p->speed, 269 * s + bonusMost);
                ASSERT_GE(p->y, -69.0f);
                // Rain falls straight, so its sway fields must stay 0.
                ASSERT_EQ(p->swayAmplitude, 0.0f);
                ASSERT_EQ(p->swayPhase, 0.0f);
            }
        }
        // A burst sets the clock to 0 and drops the excess over the interval, so a slow frame is
        // not made up for by an earlier next burst.
        EXPECT_EQ(weather->spawnTime, 0.0f);
    }
}

TEST_F(WeatherTest, NothingSpawnsWithoutAFlakeCountAClearSkyOrAPause) {
    struct Case {
        const char* what;
        int timer;
        uint8_t state;
        float intensity;
    };
    // Each row breaks one condition and leaves the others fulfilled, so a missing check shows up
    // in its own row.
    const Case cases[] = {
        {"clear sky", 0, WEATHER_CLEAR, 1.0f},
        {"pause", -3, WEATHER_FALLING, 1.0f},
        {"no intensity yet", 4, WEATHER_FADING_IN, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        weather->clearParticles();
        weather->timer = c.timer;
        weather->state = c.state;
        weather->intensity = c.intensity;
        // A burst is due, so an empty list can only come from the condition under test.
        weather->spawnTime = 0.3f;
        frames(1, 0.0f);
        EXPECT_TRUE(weather->particles.empty());
    }
}

TEST_F(WeatherTest, ParticlesFallAndGoBelowTheScreen) {
    // 720 high: a particle at 730 or below is gone after the pass.
    fullRain();
    addParticle(10, 700, 100);   // 700 -> 710: stays
    // Placed between two that stay, so the removal must neither skip the next particle nor change
    // the order of the rest.
    addParticle(20, 725, 100);   // 725 -> 735: gone
    addParticle(30, 729.9f, 0);  // stays just above the margin
    frames(1, 0.1f);
    ASSERT_EQ(weather->particles.size(), 2u);
    EXPECT_FLOAT_EQ(weather->particles[0]->y, 710.0f);
    EXPECT_FLOAT_EQ(weather->particles[1]->y, 729.9f);

    // Snow sways: the phase moves 70 degrees a second and wraps past 360.
    weather->clearParticles();
    g.season = kWinter;
    addParticle(10, 0, 80, 2.0f, 0, 5.0f, 350.0f);
    // Half a second at 70 degrees adds 35: 350 + 35 = 385, which wraps to 25. The time also brings
    // a burst due, so only the particle added first is looked at.
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(weather->particles[0]->swayPhase, 25.0f);
    EXPECT_FLOAT_EQ(weather->particles[0]->y, 40.0f);
}

// ---- Thunder and the rain sound ----

TEST_F(WeatherTest, ThunderIsCheckedEverySixSecondsAndRollsOnTwoOfFour) {
    // A shower without intensity: each burst draws one number and makes no particle.
    weather->timer = 0;
    weather->state = WEATHER_FALLING;
    weather->intensity = 0.0f;
    // A quarter has an exact binary form, so the summed times reach 6 s on frame 24 without
    // rounding; with 1/60 the check could slip by a frame.
    const float dt = 0.25f; // exact: a burst every 2 frames, a thunder check every 24
    const int frameCount = 24 * 40;
    // The first pass plays the dice alone and notes which frame should thunder; the second runs
    // the weather from the same seed. The two agree only if the weather draws its numbers in this
    // order.
    std::srand(77);
    std::vector<int> expected; // per frame: 0 none, else the thunder sound's number
    int rolls = 0;
    for (int frame = 1; frame <= frameCount; ++frame) {
        int sound = 0;
        // A roll comes when the remainder is 2, one check in four on average, and only then is a
        // second number drawn to choose the sound.
        if (frame % 24 == 0 && std::rand() % 4 == 2) {
            sound = 13 + std::rand() % 2;
            ++rolls;
        }
        // On frames such as 24 both are due, and the thunder's draws come before the burst's.
        if (frame % 2 == 0) std::rand();
        expected.push_back(sound);
    }
    // Guards the test itself: with a seed that hardly ever rolled, two nearly empty lists would
    // agree and prove little. The sequence of rand() differs between platforms.
    ASSERT_GT(rolls, 3);
    std::srand(77);
    g.frameTime = dt;
    std::vector<int> seen;
    for (int frame = 1; frame <= frameCount; ++frame) {
        // The counters only grow, so comparing them around one update tells which thunder, if
        // either, began in that frame.
        const int before13 = voice(13, SOUND_BANK_AMBIENCE)->plays, before14 = voice(14, SOUND_BANK_AMBIENCE)->plays;
        weather->update();
        int sound = 0;
        if (voice(13, SOUND_BANK_AMBIENCE)->plays > before13) sound = 13;
        if (voice(14, SOUND_BANK_AMBIENCE)->plays > before14) sound = 14;
        seen.push_back(sound);
    }
    EXPECT_TRUE(weather->particles.empty());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(g.viewport->shakeIntensity, 0.27f);
}

TEST_F(WeatherTest, NeitherSnowNorAClearSkyThunders) {
    struct Case {
        const char* what;
        int season;
        uint8_t state;
    };
    const Case cases[] = {{"snow", kWinter, WEATHER_FALLING}, {"clear sky at timer 0", kSummer, WEATHER_CLEAR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.season = uint8_t(c.season);
        weather->timer = 0;
        weather->state = c.state;
        weather->intensity = 0.0f;
        // 24 frames of 0.25 s make one thunder check per seed. Over 19 seeds a roll would be very
        // likely if these skies were checked at all.
        for (unsigned seed = 1; seed < 20; ++seed) {
            std::srand(seed);
            frames(24, 0.25f);
        }
        EXPECT_EQ(voice(13, SOUND_BANK_AMBIENCE)->plays + voice(14, SOUND_BANK_AMBIENCE)->plays, 0);
        EXPECT_EQ(weather->flash, 0.0f);
        EXPECT_EQ(g.viewport->shakeIntensity, 0.0f);
    }
}

TEST_F(WeatherTest, ThunderFlashesShakesAndRolls) {
    std::srand(4);
    weather->thunder();
    EXPECT_EQ(weather->flash, 0.08f);
    EXPECT_EQ(g.viewport->shakeIntensity, 0.27f);
    // The choice between the two sounds is random, so the sum is checked: exactly one of them
    // plays.
    EXPECT_EQ(voice(13, SOUND_BANK_AMBIENCE)->plays + voice(14, SOUND_BANK_AMBIENCE)->plays, 1);
}

TEST_F(WeatherTest, TheRainVolumeFollowsTheIntensity) {
    weather->timer = 5;
    weather->state = WEATHER_FADING_IN;
    weather->intensity = 0.5f;
    // startSound() is not called here; the update itself gets the rain going and sets its volume.
    frames(1, 0.0f);
    EXPECT_TRUE(rainPlaying());
    // Both checks fit 0.5 + 10 x intensity: 0.5 gives 5.5 and full rain gives 10.5.
    EXPECT_FLOAT_EQ(rain()->getVolume(), 5.5f);
    fullRain();
    frames(1, 0.0f);
    EXPECT_FLOAT_EQ(rain()->getVolume(), 10.5f);
}

TEST_F(WeatherTest, TheRainSoundNeedsRainAndTheEffectsSetting) {
    weather->timer = 5;
    // The two conditions fail one at a time, first the season and then the setting, before the
    // sound is allowed to start.
    g.season = kWinter;
    weather->startSound();
    EXPECT_FALSE(rainPlaying());
    g.season = kSummer;
    g.config->setValue("sfx", "no");
    weather->startSound();
    EXPECT_FALSE(rainPlaying());
    g.config->setValue("sfx", "yes");
    weather->startSound();
    // The second call must not restart the loop, or a caller that repeats it would make the rain
    // stutter.
    weather->startSound();
    EXPECT_TRUE(rainPlaying());
    EXPECT_EQ(rain()->plays, 1); // a playing sound is left alone
    weather->stopSound();
    EXPECT_FALSE(rainPlaying());
}

// ---- The caves ----

struct CaveCase {
    const char* what;
    int state;
    // The value for currentView: 0 is the map itself, anything else here an object view over it.
    int view;
    // Silent also means still: where the sound stops, the particles stop moving too.
    bool silent;
};

TEST_F(WeatherTest, AShowerOverTheCavesIsSilentAndStillCountsItsTurns) {
    const CaveCase cases[] = {
        {"local map", STATE_EXPLORATION, 0, true},
        {"tutorial", STATE_TUTORIAL, 0, true},
        {"object view over the caves", STATE_TOWN, 2, true},
        {"title screen", STATE_MAIN_MENU, 0, false},
        {"town", STATE_TOWN, 0, false},
    };
    // The cave level stays set for all rows, so the game state and the view alone decide. Town
    // shows this: silent under view 2, audible under view 0.
    g.world->level = LEVEL_CAVE;
    for (const CaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        g.state = c.state;
        g.screens->currentView = c.view;
        weather->clearParticles();
        fullRain(5);
        // Asks for the sound first, so the silent rows show that the update ends it or keeps it
        // off.
        weather->startSound();
        addParticle(10, 10, 100);
        frames(1, 0.1f);
        EXPECT_EQ(rainPlaying(), !c.silent);
        // 100 pixels a second for 0.1 s moves the particle from 10 to 20, unless the cave holds it
        // at 10.
        EXPECT_FLOAT_EQ(weather->particles[0]->y, c.silent ? 10.0f : 20.0f);
        tick();
        // The turn counter ignores the silence, so a shower runs out while the player is
        // underground.
        EXPECT_EQ(weather->timer, 4);
    }
}

// ---- Drawing ----

// Draws the weather's frame into one texture and the same particles sprite by sprite into
// another, and returns whether every pixel agrees.
TEST_F(WeatherTest, OneVertexArrayShowsThePixelsOfTheSpritesDrawnOneByOne) {
    setScaleFactor(2);
    addEffectSprites();
    constexpr unsigned kSize = 64;
    g.gui->screenSizeWithoutWindow = sf::Vector2u(kSize, kSize);
    for (const int season : {kSummer, kWinter}) {
        SCOPED_TRACE(season == kWinter ? "snow" : "rain");
        g.season = uint8_t(season);
        weather->clearParticles();
        fullRain();
        // Keeps the drawing of a new flake count out of this frame.
        weather->snowRerollTime = 10.0f;
        // Fractional places, both snow variants, every size of flake, swaying.
        for (int i = 0; i < 12; ++i)
            addParticle(3.3f + 4.7f * float(i), 1.6f + 3.9f * float(i), 20.0f, 3.2f + 0.2f * float(i % 8), uint8_t(i % 2),
                        float(i % 5) * 2.5f, float(i) * 37.0f);

        sf::RenderTexture batched, oneByOne;
        ASSERT_TRUE(batched.create(kSize, kSize));
        ASSERT_TRUE(oneByOne.create(kSize, kSize));
        batched.clear(sf::Color::Black);
        // Set for a single frame and taken back afterwards, as the texture is local to this loop
        // and the weather outlives it.
        weather->drawTarget = &batched;
        // The update moves the particles before it draws them, so the reference below can use
        // their places as they stand after the call.
        frames(1, 0.05f);
        weather->drawTarget = nullptr;
        batched.display();

        oneByOne.clear(sf::Color::Black);
        // A copy, so the scale, place and rectangle set below do not alter the sprite the manager
        // shares.
        sf::Sprite sprite = *g.spriteManager->getSprite(season == kWinter ? kSnowflake : kRaindrop, SPRITES_EFFECTS)->sprite;
        for (const WeatherParticle* p : weather->particles) {
            if (season == kWinter) {
                sprite.setTextureRect(sf::IntRect(p->variant, 0, 1, 1));
                sprite.setScale(p->size, p->size);
                // The phase is in degrees and std::sin takes radians. The sway shifts only the
                // place drawn and leaves p->x alone.
                sprite.setPosition(p->x + std::sin(p->swayPhase * 3.14159265358979f / 180.0f) * p->swayAmplitude, p->y);
            } else {
                // Raindrops take the scale factor and ignore size and sway. The particles carry
                // both anyway, so a batch that applied them to rain would differ.
                sprite.setScale(2.0f, 2.0f);
                sprite.setPosition(p->x, p->y);
            }
            oneByOne.draw(sprite);
        }
        oneByOne.display();

        const sf::Image a = batched.getTexture().copyToImage(), b = oneByOne.getTexture().copyToImage();
        int lit = 0, differing = 0;
        for (unsigned y = 0; y < kSize; ++y)
            for (unsigned x = 0; x < kSize; ++x) {
                if (b.getPixel(x, y) != sf::Color::Black) ++lit;
                if (a.getPixel(x, y) != b.getPixel(x, y)) ++differing;
            }
        // Two black pictures would agree as well; this makes sure the comparison has something to
        // compare.
        EXPECT_GT(lit, 40);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(WeatherTest, TheFlashCoversTheMapBesideTheSidePanelOrTheWholeScreen) {
    constexpr unsigned kW = 160, kH = 120;
    g.gui->screenSizeWithoutWindow = sf::Vector2u(kW, kH);
    // The map is 100 x 80 inside a canvas of 160 x 120, which leaves room above it and to its
    // right for the points checked below.
    g.viewport->view = sf::IntRect(0, 0, 100, 80);
    const sf::Color flashColor = g.spriteManager->paletteColor(1);
    // The canvas is cleared to black, so a black flash could not be told from no flash.
    ASSERT_NE(flashColor, sf::Color::Black);
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "side panel" : "no panel");
        g.gui->sidePanelDrawn = panel;
        weather->timer = 0;
        // A clear sky, so that nothing but the flash marks the canvas.
        weather->state = WEATHER_CLEAR;
        weather->flash = 0.08f;
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(kW, kH));
        canvas.clear(sf::Color::Black);
        weather->drawTarget = &canvas;
        frames(1, 0.05f);
        weather->drawTarget = nullptr;
        canvas.display();
        // 0.08 less the frame's 0.05. Some time is left, so the flash is still drawn in this
        // frame.
        EXPECT_FLOAT_EQ(weather->flash, 0.03f);
        const sf::Image image = canvas.getTexture().copyToImage();
        EXPECT_EQ(image.getPixel(50, 50), flashColor);
        EXPECT_EQ(image.getPixel(5, 10) == flashColor, !panel);   // above the map
        EXPECT_EQ(image.getPixel(150, 50) == flashColor, !panel); // over the panel
        // The map's last row: its 80 rows run from 26 to 105. It is covered with and without the
        // panel.
        EXPECT_EQ(image.getPixel(50, 26 + 79), flashColor);
    }
    // Spent: nothing more is drawn.
    frames(1, 0.05f);
    // 0.03 less 0.05 goes below 0 and is not pulled back up, so code that asks whether a flash is
    // on has to test for more than 0 and not for a difference from 0.
    EXPECT_LT(weather->flash, 0.0f);
}

// ---- The section ----

TEST_F(WeatherTest, TheSectionIsTagTimerStateAndIntensity) {
    // A negative timer shows the sign's encoding: -7 as four bytes, lowest first, is F9 FF FF FF.
    weather->timer = -7;
    weather->state = WEATHER_FALLING;
    weather->intensity = 0.5f;
    RecordFile file;
    const std::string bytes = file.save(*weather);
    // Four bytes of tag, four of timer, one of state and four of intensity, where 0.5 is the float
    // 3F000000, again lowest byte first. The length of 13 must be given, because the string would
    // otherwise end at its first zero byte.
    const std::string expected("\x1E\x00\x01\x00"
                               "\xF9\xFF\xFF\xFF"
                               "\x02"
                               "\x00\x00\x00\x3F",
                               13);
    EXPECT_EQ(bytes, expected);

    Weather loaded(&g);
    EXPECT_TRUE(file.load(loaded, SERIALIZE_WEATHER, bytes));
    EXPECT_EQ(loaded.timer, -7);
    EXPECT_EQ(loaded.state, WEATHER_FALLING);
    EXPECT_EQ(loaded.intensity, 0.5f);
}

TEST_F(WeatherTest, AFallingShowerReloadsAsFullRainWithItsSound) {
    // A second weather on the same game, so that the one under test differs from what is saved
    // until the load.
    Weather saved(&g);
    saved.timer = 5;
    saved.state = WEATHER_FALLING;
    saved.intensity = 1.0f;
    RecordFile file;
    const std::string bytes = file.save(saved);

    // Left over from before the load, which has to clear it.
    addParticle(1, 1, 1);
    ASSERT_TRUE(file.load(*weather, SERIALIZE_WEATHER, bytes));
    EXPECT_TRUE(weather->particles.empty());
    EXPECT_TRUE(rainPlaying());
    EXPECT_TRUE(rain()->getLoop());

    std::srand(8);
    // A third of a second: long enough for one burst and too short for a second.
    frames(20, 1.0f / 60.0f);
    EXPECT_EQ(weather->state, WEATHER_FALLING);
    EXPECT_EQ(weather->intensity, 1.0f);
    // At this width a summer burst is 72 less at most 10, so 62 is the fewest it can make.
    EXPECT_GE(int(weather->particles.size()), 2 * 36 - 10); // one full burst at 1280
    EXPECT_FLOAT_EQ(rain()->getVolume(), 10.5f);

    // A pause reloads silent.
    weather->stopSound();
    // The rain was stopped just before, so a playing sound after this load could only have been
    // started by the load.
    saved.timer = -4;
    saved.state = WEATHER_CLEAR;
    saved.intensity = 0.0f;
    ASSERT_TRUE(file.load(*weather, SERIALIZE_WEATHER, file.save(saved)));
    EXPECT_FALSE(rainPlaying());
}

// A weather no game can have is a damaged save: the section fails, and the load refuses the
// whole save (the weather read is then a blank one made for the check).
TEST_F(WeatherTest, ASectionOutsideItsRangesFailsWithOneLine) {
    struct Case {
        const char* what;
        uint8_t state;
        float intensity;
        // 9 is the whole section: timer, state and intensity. 5 ends after the state and leaves no
        // byte of the intensity.
        size_t keep; // bytes of the section after the tag that the file holds
    };
    // The row that is not a number matters for how the check is written: such a value compares
    // false with everything, so asking whether it is below 0 or above 1 lets it through. The check
    // has to demand that it lies inside the range.
    const Case cases[] = {
        {"state 4", 4, 0.5f, 9},
        {"state 255", 255, 0.5f, 9},
        {"intensity below 0", 2, -0.1f, 9},
        {"intensity above 1", 2, 1.5f, 9},
        {"intensity not a number", 2, std::numeric_limits<float>::quiet_NaN(), 9},
        {"intensity infinite", 2, std::numeric_limits<float>::infinity(), 9},
        {"short section", 2, 0.5f, 5},
    };
    const int32_t marker = 0x5A5A1234;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weather saved(&g);
        saved.timer = 6;
        saved.state = c.state;
        saved.intensity = c.intensity;
        RecordFile file;
        // The four bytes of the tag are cut off, because deserialize() is called directly here and
        // starts with the timer.
        std::string bytes = file.save(saved).substr(4, c.keep);
        // With more data behind a complete section, the failed stream below must come from the
        // refusal of the values and not from reaching the end of the file.
        if (c.keep == 9) bytes += std::string(reinterpret_cast<const char*>(&marker), 4);

        // Starts from running rain with a particle and sound, so the blank state checked below has
        // to be set by the failed load.
        fullRain(3);
        addParticle(1, 1, 1);
        weather->startSound();
        SaveStream& stream = file.open(bytes);
        const std::string out = testsupport::captureStdout([&] { weather->deserialize(stream, SAVE_VERSION); });
        EXPECT_EQ(testsupport::linesContaining(out, "(Weather) refusing"), 1);
        // The empty pattern matches any line, so this counts all of them: the refusal is reported
        // once and nothing else is printed.
        EXPECT_EQ(testsupport::linesContaining(out, ""), 1);
        EXPECT_EQ(weather->state, WEATHER_CLEAR);
        EXPECT_EQ(weather->intensity, 0.0f);
        EXPECT_TRUE(weather->particles.empty());
        EXPECT_FALSE(rainPlaying());
        // The stream is left failed, which is how the code that loads the rest of the save learns
        // of the refusal.
        EXPECT_FALSE(stream.good());
    }
}

TEST_F(WeatherTest, EveryStateAndTheEndsOfTheIntensityLoad) {
    for (const uint8_t state : {WEATHER_CLEAR, WEATHER_FADING_IN, WEATHER_FALLING, WEATHER_FADING_OUT})
        for (const float intensity : {0.0f, 1.0f}) {
            Weather saved(&g);
            // A pause's timer combined with all four states, showers included: the ranges are
            // checked field by field, and a state that does not match its timer still loads.
            saved.timer = -2;
            saved.state = state;
            saved.intensity = intensity;
            RecordFile file;
            std::string out;
            bool ok = false;
            out = testsupport::captureStdout([&] { ok = file.load(*weather, SERIALIZE_WEATHER, file.save(saved)); });
            EXPECT_TRUE(ok);
            // A valid section must load without printing the refusal line.
            EXPECT_EQ(out, "");
            EXPECT_EQ(weather->state, state);
            EXPECT_EQ(weather->intensity, intensity);
        }
}

// ---- Lifetime ----

TEST_F(WeatherTest, TheWeatherGoesAfterTheSoundManagerWithoutTouchingIt) {
    // The game's teardown order may leave the sound manager gone first; a sanitizer run
    // sees any use.
    fullRain();
    // A live particle and a playing sound give the destructor something to free and something it
    // must leave alone.
    addParticle(1, 1, 1);
    weather->startSound();
    delete g.soundManager;
    // The weather frees its particles here but must not try to stop the rain, since the manager
    // that holds the sound is already deleted.
    delete g.weather;
    // Both pointers are cleared so that the game's own teardown does not delete the objects a
    // second time; deleting a null pointer does nothing.
    g.soundManager = nullptr;
    g.weather = nullptr;
}

} // namespace
