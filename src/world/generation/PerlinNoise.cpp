#include "world/generation/PerlinNoise.h"

#include <cmath>

#include "core/random/ThreadRandom.h"

namespace game {

namespace {

constexpr int kNoiseMask = PerlinNoise::kLatticeSize - 1;

struct NoiseAxis {
    int cell0;    // cell of the point, mod B
    int cell1;    // the next cell, mod B
    float offset0; // from the point's cell corner
    float offset1; // from the next corner (offset0 - 1)
};

NoiseAxis noiseAxis(float coordinate) {
    const float t = coordinate + PerlinNoise::kCoordinateOffset;
    // The integer part in 64 bits, so cells stay right far past 2^31. From 2^24 on every float
    // is integral, so a value too large even for 64 bits is a multiple of B: cell 0, offset 0.
    // (A NaN lands there too and gives 0.)
    const bool inRange = std::fabs(t) < 4.0e18f;
    const int64_t whole = inRange ? static_cast<int64_t>(t) : 0;
    NoiseAxis axis;
    axis.cell0 = static_cast<int>(whole & kNoiseMask);
    axis.cell1 = (axis.cell0 + 1) & kNoiseMask;
    axis.offset0 = inRange ? t - static_cast<float>(whole) : 0.0f;
    axis.offset1 = axis.offset0 - 1.0f;
    return axis;
}

inline float noiseCurve(float t) { return t * t * (3.0f - 2.0f * t); }
inline float noiseLerp(float t, float a, float b) { return a + t * (b - a); }

} // namespace

void PerlinNoise::setParameters(int newOctaves, float newFrequency, float newAmplitude, int newSeed) {
    octaves = newOctaves;
    frequency = newFrequency;
    amplitude = newAmplitude;
    seed = newSeed;
    needsInit = true;
}

void PerlinNoise::init() {
    // The C standard's sample rand() on this instance's own state: 15 bits per draw.
    uint32_t randomState = static_cast<uint32_t>(seed);
    for (int i = 0; i < kLatticeSize; ++i) {
        permutation[static_cast<size_t>(i)] = i;
        Gradient& g = gradients[static_cast<size_t>(i)];
        g.x = static_cast<float>(standardRandStep(randomState) % (2 * kLatticeSize) - kLatticeSize) / kLatticeSize;
        g.y = static_cast<float>(standardRandStep(randomState) % (2 * kLatticeSize) - kLatticeSize) / kLatticeSize;
        const float length = std::sqrt(g.x * g.x + g.y * g.y);
        // Both draws can land on 0 (one seed in a few thousand): such a gradient stays 0,
        // a flat corner, where dividing would spread NaN over the whole world.
        if (length > 0.0f) {
            g.x /= length;
            g.y /= length;
        }
    }
    for (int i = kLatticeSize - 1; i > 0; --i) {
        const int k = standardRandStep(randomState) % kLatticeSize;
        std::swap(permutation[static_cast<size_t>(i)], permutation[static_cast<size_t>(k)]);
    }
    for (int i = 0; i < kLatticeSize + 2; ++i) {
        permutation[static_cast<size_t>(kLatticeSize + i)] = permutation[static_cast<size_t>(i)];
        gradients[static_cast<size_t>(kLatticeSize + i)] = gradients[static_cast<size_t>(i)];
    }
    for (int k = 0; k < kTableSize; ++k)
        cornerGradients[static_cast<size_t>(k)] = gradients[static_cast<size_t>(permutation[static_cast<size_t>(k)])];
}

float PerlinNoise::noise2(float px, float py) const {
    const NoiseAxis ax = noiseAxis(px), ay = noiseAxis(py);
    const int i = permutation[static_cast<size_t>(ax.cell0)];
    const int j = permutation[static_cast<size_t>(ax.cell1)];
    const Gradient& g00 = cornerGradients[static_cast<size_t>(i + ay.cell0)];
    const Gradient& g10 = cornerGradients[static_cast<size_t>(j + ay.cell0)];
    const Gradient& g01 = cornerGradients[static_cast<size_t>(i + ay.cell1)];
    const Gradient& g11 = cornerGradients[static_cast<size_t>(j + ay.cell1)];

    const float sx = noiseCurve(ax.offset0);
    const float sy = noiseCurve(ay.offset0);
    const float a = noiseLerp(sx, ax.offset0 * g00.x + ay.offset0 * g00.y, ax.offset1 * g10.x + ay.offset0 * g10.y);
    const float b = noiseLerp(sx, ax.offset0 * g01.x + ay.offset1 * g01.y, ax.offset1 * g11.x + ay.offset1 * g11.y);
    return noiseLerp(sy, a, b);
}

uint64_t PerlinNoise::latticeOctaves(float coordinate) {
    if (!std::isfinite(amplitude)) return 0;
    // The point's coordinate as get() makes it for each octave: times the frequency, then
    // doubled, which is exact.
    float p = coordinate * frequency;
    uint64_t bits = 0;
    const int known = octaves < 64 ? octaves : 64;
    for (int octave = 0; octave < known; ++octave) {
        if (noiseAxis(p).offset0 == 0.0f) bits |= uint64_t{1} << octave;
        p *= 2.0f;
    }
    return bits;
}

float PerlinNoise::get(float x, float y, uint64_t skipped) {
    if (needsInit) {
        needsInit = false;
        init();
    }
    // Past the last octave that can add anything the loop ends; before it, a skipped octave
    // only moves the point and the weight on. Leaving out a zero changes no bit of the sum: it
    // starts at +0 and is never -0, and x + (±0) is x.
    int end = octaves;
    if (octaves <= 64) {
        const uint64_t all = octaves == 64 ? ~uint64_t{0} : (uint64_t{1} << (octaves > 0 ? octaves : 0)) - 1;
        const uint64_t contributing = all & ~skipped;
        end = contributing == 0 ? 0 : 64 - __builtin_clzll(contributing);
    }
    float px = x * frequency, py = y * frequency;
    float weight = amplitude;
    float sum = 0.0f;
    for (int octave = 0; octave < end; ++octave) {
        if (octave >= 64 || !((skipped >> octave) & 1)) sum += weight * noise2(px, py);
        px *= 2.0f;
        py *= 2.0f;
        weight *= 0.5f;
    }
    return sum;
}

float PerlinNoise::get(float x, float y) {
    if (needsInit) {
        needsInit = false;
        init();
    }
    float px = x * frequency, py = y * frequency;
    float weight = amplitude;
    float sum = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * noise2(px, py);
        px *= 2.0f;
        py *= 2.0f;
        weight *= 0.5f;
    }
    return sum;
}

} // namespace game
