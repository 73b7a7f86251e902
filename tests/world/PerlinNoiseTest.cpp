// The world's gradient noise: lattice zeros, values that depend on the parameters only
// (whichever thread builds the tables, whatever else draws random numbers), the cell wrap,
// far coordinates and degenerate tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <latch>
#include <thread>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "core/random/ThreadRandom.h"
#include "world/generation/PerlinNoise.h"

namespace {

// The parameters the world generator uses, over a small world's coordinates (i mod w) / w.
constexpr int kWorldOctaves = 26;
constexpr float kWorldFrequency = 10.0f;
constexpr float kWorldAmplitude = 20.0f;

std::vector<float> sampleWorld(game::PerlinNoise& noise, int width) {
    std::vector<float> values;
    values.reserve(static_cast<size_t>(width * width));
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            values.push_back(noise.get(static_cast<float>(x) / width, static_cast<float>(y) / width));
    return values;
}

std::vector<float> worldValues(int seed, int width = 64) {
    game::PerlinNoise noise;
    noise.setParameters(kWorldOctaves, kWorldFrequency, kWorldAmplitude, seed);
    return sampleWorld(noise, width);
}

// One octave at frequency 1 and amplitude 1: get() is the plain noise at the point.
game::PerlinNoise singleOctave(int seed) {
    game::PerlinNoise noise;
    noise.setParameters(1, 1.0f, 1.0f, seed);
    return noise;
}

// The noise written again from its description, in doubles and without the game's tables: the
// C standard's sample generator seeded with the seed, gradients ((r mod 2048) - 1024) / 1024
// made unit, a shuffle from the top, and the s-curve t·t·(3 - 2t) between the corners.
class ReferenceNoise {
public:
    explicit ReferenceNoise(int seed) {
        uint32_t next = static_cast<uint32_t>(seed);
        auto draw = [&next] {
            next = next * 1103515245u + 12345u;
            return static_cast<int>((next / 65536u) % 32768u);
        };
        for (int i = 0; i < 1024; ++i) {
            p[i] = i;
            gx[i] = (draw() % 2048 - 1024) / 1024.0;
            gy[i] = (draw() % 2048 - 1024) / 1024.0;
            const double length = std::sqrt(gx[i] * gx[i] + gy[i] * gy[i]);
            if (length > 0.0) {
                gx[i] /= length;
                gy[i] /= length;
            }
        }
        for (int i = 1023; i > 0; --i) std::swap(p[i], p[draw() % 1024]);
        for (int i = 0; i < 1026; ++i) {
            p[1024 + i] = p[i];
            gx[1024 + i] = gx[i];
            gy[1024 + i] = gy[i];
        }
    }

    double noise2(double x, double y) const {
        const double tx = x + 4096.0, ty = y + 4096.0;
        const int bx0 = static_cast<int>(std::floor(tx)) & 1023, bx1 = (bx0 + 1) & 1023;
        const int by0 = static_cast<int>(std::floor(ty)) & 1023, by1 = (by0 + 1) & 1023;
        const double rx0 = tx - std::floor(tx), rx1 = rx0 - 1.0;
        const double ry0 = ty - std::floor(ty), ry1 = ry0 - 1.0;
        const int i = p[bx0], j = p[bx1];
        auto at = [this](int corner, double rx, double ry) { return rx * gx[corner] + ry * gy[corner]; };
        auto curve = [](double t) { return t * t * (3.0 - 2.0 * t); };
        auto lerp = [](double t, double a, double b) { return a + t * (b - a); };
        const double a = lerp(curve(rx0), at(p[i + by0], rx0, ry0), at(p[j + by0], rx1, ry0));
        const double b = lerp(curve(rx0), at(p[i + by1], rx0, ry1), at(p[j + by1], rx1, ry1));
        return lerp(curve(ry0), a, b);
    }

    double get(double x, double y, int octaves, double frequency, double amplitude) const {
        double sum = 0.0;
        for (int octave = 0; octave < octaves; ++octave, frequency *= 2.0, amplitude *= 0.5)
            sum += amplitude * noise2(x * frequency, y * frequency);
        return sum;
    }

private:
    int p[2050];
    double gx[2050], gy[2050];
};

} // namespace

// Values at points whose fractions a float holds exactly once 4096 is added (so both sides take
// the same fractions), away from 0.5 where every symmetric curve agrees: a wrong curve, corner,
// gradient or table would move them.
TEST(PerlinNoise, ValuesEqualTheNoiseComputedFromItsDescription) {
    struct Case {
        int octaves;
        float frequency, amplitude, x, y;
    } cases[] = {
        {1, 1.0f, 1.0f, 0.25f, 0.625f},
        {1, 1.0f, 1.0f, 3.75f, 10.125f},
        {1, 1.0f, 1.0f, 1000.375f, 7.875f},
        {1, 4.0f, 3.0f, 0.0625f, 0.90625f},
        {3, 1.0f, 2.0f, 0.125f, 0.375f},
        {4, 2.0f, 20.0f, 0.3125f, 0.5625f},
    };
    for (int seed : {1, 42, 123456}) {
        const ReferenceNoise reference(seed);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " at " << c.x << ", " << c.y << ", "
                                              << c.octaves << " octaves");
            game::PerlinNoise noise;
            noise.setParameters(c.octaves, c.frequency, c.amplitude, seed);
            const double expected = reference.get(c.x, c.y, c.octaves, c.frequency, c.amplitude);
            EXPECT_NEAR(noise.get(c.x, c.y), expected, 1e-5 * (1.0 + std::fabs(expected)));
        }
    }
}

TEST(PerlinNoise, OneOctaveIsZeroAtEveryLatticePoint) {
    struct Case {
        float frequency;
        float x, y;
    } cases[] = {
        {1.0f, 0.0f, 0.0f},     {1.0f, 3.0f, 7.0f},       {1.0f, 1023.0f, 1023.0f}, {1.0f, 1024.0f, 5.0f},
        {1.0f, -1.0f, -3.0f},   {10.0f, 0.5f, 0.25f * 4}, {10.0f, 0.1f * 5, 0.7f * 10}, {4.0f, 0.75f, 1.25f},
        {1.0f, 100000.0f, 2.0f},
    };
    for (int seed : {1, 42, 123456}) {
        for (const Case& c : cases) {
            game::PerlinNoise noise;
            noise.setParameters(1, c.frequency, 3.0f, seed);
            ASSERT_EQ(std::floor(c.x * c.frequency), c.x * c.frequency);
            EXPECT_EQ(noise.get(c.x, c.y), 0.0f) << "seed " << seed << " at " << c.x << ", " << c.y << " x" << c.frequency;
        }
    }
    // Between the lattice points the noise is not flat.
    game::PerlinNoise noise = singleOctave(42);
    int nonZero = 0;
    for (int i = 0; i < 100; ++i) nonZero += noise.get(i + 0.3f, i * 0.7f + 0.4f) != 0.0f;
    EXPECT_GT(nonZero, 90);
}

TEST(PerlinNoise, SameParametersGiveTheSameValues) {
    const std::vector<float> first = worldValues(1700000000);
    EXPECT_EQ(worldValues(1700000000), first);

    // Values stay within the octaves' total weight (|noise2| < 1 for unit gradients) and
    // spread over a good part of it.
    float low = 0.0f, high = 0.0f;
    for (float v : first) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LT(std::fabs(v), 2.0f * kWorldAmplitude);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GT(high - low, 0.25f * kWorldAmplitude);

    // A change of seed rebuilds the tables on the next get(); going back rebuilds the first.
    game::PerlinNoise noise;
    noise.setParameters(kWorldOctaves, kWorldFrequency, kWorldAmplitude, 1700000000);
    EXPECT_EQ(sampleWorld(noise, 64), first);
    noise.setParameters(kWorldOctaves, kWorldFrequency, kWorldAmplitude, 5);
    EXPECT_EQ(sampleWorld(noise, 64), worldValues(5));
    noise.setParameters(kWorldOctaves, kWorldFrequency, kWorldAmplitude, 1700000000);
    EXPECT_EQ(sampleWorld(noise, 64), first);
}

TEST(PerlinNoise, DifferentSeedsGiveDifferentValues) {
    const int seeds[] = {0, 1, 2, 1000, 1700000000, -7};
    std::vector<std::vector<float>> values;
    // On a 17-wide world only (0, 0) is a lattice point of the octaves (10·x / 17 is integral
    // for x = 0 only there): 0 for every seed.
    for (int seed : seeds) values.push_back(worldValues(seed, 17));
    for (size_t a = 0; a < values.size(); ++a)
        for (size_t b = a + 1; b < values.size(); ++b) {
            int same = 0;
            for (size_t i = 0; i < values[a].size(); ++i) same += values[a][i] == values[b][i];
            EXPECT_LE(same, 1) << "seeds " << seeds[a] << " and " << seeds[b];
        }
}

TEST(PerlinNoise, NoOctavesGiveZero) {
    for (int octaves : {0, -1, -100}) {
        game::PerlinNoise noise;
        noise.setParameters(octaves, kWorldFrequency, kWorldAmplitude, 99);
        for (float x : {0.0f, 0.123f, 0.5f, 0.999f}) EXPECT_EQ(noise.get(x, 0.37f), 0.0f) << octaves << " octaves";
    }
}

TEST(PerlinNoise, ContinuousAcrossCellsAndTheTableWrap) {
    // Every cell line is crossed once per cell, so every corner of the tables, the repeated
    // tail included, meets its neighbour: a wrong table entry shows as a jump. The cell index
    // wraps from 1023 to 0 at coordinates 0 and 1024 (the offset 4096 is a multiple of the
    // lattice size), and the noise repeats every 1024 cells.
    for (int seed : {3, 1700000000}) {
        game::PerlinNoise noise = singleOctave(seed);
        constexpr float kEpsilon = 1.0f / 512.0f;
        float worst = 0.0f;
        for (int line = 0; line <= 1024; ++line)
            for (int cell = 0; cell < 1024; ++cell) {
                const float l = static_cast<float>(line), c = cell + 0.37f;
                worst = std::max(worst, std::fabs(noise.get(l - kEpsilon, c) - noise.get(l + kEpsilon, c)));
                worst = std::max(worst, std::fabs(noise.get(c, l - kEpsilon) - noise.get(c, l + kEpsilon)));
            }
        // The slope of one octave with unit gradients stays below 3.
        EXPECT_LT(worst, 3.0f * 2.0f * kEpsilon) << "seed " << seed;

        for (float x : {0.3f, 1023.5f, -0.75f})
            for (float y : {0.6f, 1023.25f, -0.5f}) {
                EXPECT_NEAR(noise.get(x + 1024.0f, y), noise.get(x, y), 1e-3f) << x << ", " << y;
                EXPECT_NEAR(noise.get(x, y + 1024.0f), noise.get(x, y), 1e-3f) << x << ", " << y;
            }
    }
}

TEST(PerlinNoise, FarCoordinatesKeepTheirCell) {
    // Past 2^31 the cell must still be the coordinate's own, mod 1024. Floats this large are
    // integral, so the noise there equals the noise at the same cell with offset 0.
    game::PerlinNoise noise = singleOctave(11);
    for (double far : {3.0e9, 7.5e12, 1.0e17}) {
        const float x = static_cast<float>(far);
        const double t = static_cast<double>(x) + 4096.0;
        const float sameCell = static_cast<float>(std::fmod(t, 1024.0));
        for (float y : {0.37f, 5.81f}) {
            EXPECT_EQ(noise.get(x, y), noise.get(sameCell, y)) << far;
            EXPECT_EQ(noise.get(y, x), noise.get(y, sameCell)) << far;
        }
    }
    // Beyond what any integer holds the value is still a lattice value, not garbage.
    EXPECT_EQ(noise.get(1.0e30f, 1.0e30f), 0.0f);
}

TEST(PerlinNoise, ZeroGradientStaysFinite) {
    // Seed 889 draws (0, 0) for one of its gradients; normalising it must not spread NaN.
    game::PerlinNoise noise = singleOctave(889);
    for (int cy = 0; cy < 1024; ++cy)
        for (int cx = 0; cx < 1024; ++cx) {
            const float v = noise.get(cx + 0.5f, cy + 0.5f);
            ASSERT_TRUE(std::isfinite(v)) << "cell " << cx << ", " << cy;
        }
}

THREAD_SUITE(PerlinNoiseThreads);

TEST(PerlinNoiseThreads, InstancesBuiltAtOnceOnTwoThreadsAgree) {
    const std::vector<float> reference = worldValues(1234567, 48);
    std::vector<float> results[2];
    std::latch start(2);
    auto worker = [&](int index) {
        // Other draws of the thread's rand() and the C library's must not reach the tables.
        game::threadSrand(static_cast<unsigned>(index + 10));
        for (int i = 0; i < 5 + index; ++i) game::threadRand();
        start.arrive_and_wait();
        game::PerlinNoise noise;
        noise.setParameters(kWorldOctaves, kWorldFrequency, kWorldAmplitude, 1234567);
        results[index] = sampleWorld(noise, 48);
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    EXPECT_EQ(results[0], reference);
    EXPECT_EQ(results[1], reference);
}

TEST(PerlinNoiseThreads, OtherRandomDrawsDoNotChangeTheTables) {
    const std::vector<float> reference = worldValues(31337, 32);
    std::srand(99);
    for (int i = 0; i < 17; ++i) std::rand();
    game::threadSrand(4242);
    game::threadRand();
    EXPECT_EQ(worldValues(31337, 32), reference);
}

// A row worked on several points at once gives every point's bits as get() gives them: at every
// lane width, for the world's own rows with their lattice octaves left out, for far and
// negative coordinates that leave the lanes' range, for tables without octaves, with more
// octaves than the skip bits cover, and with an amplitude that is not finite.
TEST(PerlinNoiseRows, EveryLaneWidthGivesTheValuesOfGetBitForBit) {
    struct Parameters {
        int octaves;
        float frequency, amplitude;
    };
    const Parameters parameters[] = {{kWorldOctaves, kWorldFrequency, kWorldAmplitude},
                                     {1, 1.0f, 1.0f},
                                     {0, 10.0f, 20.0f},
                                     {70, 3.0f, 2.0f},
                                     {9, 1e6f, 1.0f},
                                     {5, 10.0f, INFINITY}};
    using Lanes = game::PerlinNoise::RowLanes;
    std::mt19937 random(3);
    for (const Parameters& p : parameters) {
        game::PerlinNoise noise;
        noise.setParameters(p.octaves, p.frequency, p.amplitude, 99);
        for (int row = 0; row < 24; ++row) {
            // Rows of a 1024-wide world; then coordinates from all over, some far out.
            const int width = 37 + row % 13; // not a multiple of any lane width
            std::vector<float> xs(static_cast<size_t>(width));
            std::vector<uint64_t> skippedX(static_cast<size_t>(width));
            float y = float(row * 41) / 1024.0f;
            for (int x = 0; x < width; ++x) {
                xs[size_t(x)] = row < 12 ? float(x + row * 7) / 1024.0f
                                         : float(int(random() % 2000000) - 1000000) / float(1 + random() % 100);
                skippedX[size_t(x)] = noise.latticeOctaves(xs[size_t(x)]);
            }
            if (row >= 12) y = float(int(random() % 2000000) - 1000000) / 7.0f;
            const uint64_t skippedY = noise.latticeOctaves(y);
            std::vector<float> expected(static_cast<size_t>(width));
            for (int x = 0; x < width; ++x)
                expected[size_t(x)] = noise.get(xs[size_t(x)], y, skippedX[size_t(x)] & skippedY);
            for (Lanes lanes : {Lanes::Widest, Lanes::Eight, Lanes::Four, Lanes::One}) {
                std::vector<float> got(static_cast<size_t>(width), -1.0f);
                noise.getRow(xs.data(), y, skippedX.data(), skippedY, got.data(), got.size(), lanes);
                EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(float)), 0)
                    << "octaves " << p.octaves << " row " << row << " lanes " << int(lanes);
            }
        }
    }
}
