#pragma once
// Two-dimensional gradient noise over lattice tables of 1024 entries, summed over octaves into
// one fractal value per point: the height source of the world generator.
//
// The tables depend only on the seed: they are drawn from a random source private to the
// instance, so instances built at the same time on different threads with the same parameters
// return the same values. A query reads the tables only and allocates nothing.
#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

class PerlinNoise {
public:
    static constexpr int kLatticeSize = 1024;               // B; cells are taken mod B
    static constexpr int kTableSize = 2 * kLatticeSize + 2; // entries B ... 2B+1 repeat 0 ... B+1
    static constexpr float kCoordinateOffset = 4096.0f;     // N, added before taking the cell

    // Stores the values; the tables are rebuilt on the next get().
    void setParameters(int octaves, float frequency, float amplitude, int seed);

    // The fractal value at (x, y): `octaves` octaves starting at x·frequency, y·frequency with
    // weight `amplitude`, each next one at twice the point and half the weight. 0 when
    // `octaves` is 0 or less.
    float get(float x, float y);
    // The same value, leaving out the octaves whose bit is set in `skipped` (octaves 0-63):
    // exactly get(x, y) when each skipped octave lies on a lattice point at x and at y, where
    // its noise is zero (see latticeOctaves).
    float get(float x, float y, uint64_t skipped);
    // Bit k set when octave k of a point with this coordinate lies on a lattice line along the
    // coordinate's axis (its offset from the cell corner is exactly 0). An octave whose bit is
    // set for both coordinates of a point adds exactly zero to its value. No bit is set when
    // the amplitude is not finite, where zero times the weight would not be zero.
    uint64_t latticeOctaves(float coordinate);

    // How many points getRow works on at once: the widest the processor offers (eight with
    // AVX2, else four), or a given width (a width it lacks falls back to a narrower one).
    enum class RowLanes { Widest, Eight, Four, One };
    // out[k] = get(xs[k], y, skippedX[k] & skippedY) for every k below count, bit for bit, with
    // several points of the row computed side by side.
    void getRow(const float* xs, float y, const uint64_t* skippedX, uint64_t skippedY, float* out, size_t count,
                RowLanes lanes = RowLanes::Widest);

private:
    struct Gradient {
        float x = 0.0f;
        float y = 0.0f;
    };

    void init();
    // One octave of noise at a point; 0 at every integral lattice point.
    float noise2(float px, float py) const;
    // getRow's groups of eight and of four points; each returns how many points it did.
    size_t rowEightLanes(const float* xs, float y, const uint64_t* skippedX, uint64_t skippedY, float* out,
                         size_t count) const;
    size_t rowFourLanes(const float* xs, float y, const uint64_t* skippedX, uint64_t skippedY, float* out,
                        size_t count) const;

    int32_t octaves = 0;
    float frequency = 0.0f;
    float amplitude = 0.0f;
    int32_t seed = 0;
    std::array<int32_t, kTableSize> permutation{};
    std::array<Gradient, kTableSize> gradients{};
    // gradients[permutation[k]]: the gradient a corner lookup ends on, one read instead of two.
    std::array<Gradient, kTableSize> cornerGradients{};
    bool needsInit = true;
};

} // namespace game
