// Many points of one row at once: the octave loop of PerlinNoise::get with the points side by
// side in the processor's vector lanes, eight with AVX2 (chosen when the processor has it),
// four with SSE2 otherwise. Every lane does the scalar code's operations in the scalar code's
// order, on the same floats, so each value comes out bit for bit as get() gives it. The AVX2
// code is compiled for AVX2 alone, without fused multiply-add, which would round differently.
#include "world/generation/PerlinNoise.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#define DERORARIV_NOISE_LANES 1
#endif

namespace game {

namespace {

constexpr int kRowNoiseMask = PerlinNoise::kLatticeSize - 1;

// One past the last octave of a point that adds anything, as get() finds it.
int contributingEnd(int octaves, uint64_t skipped) {
    if (octaves > 64) return octaves;
    const uint64_t all = octaves == 64 ? ~uint64_t{0} : (uint64_t{1} << (octaves > 0 ? octaves : 0)) - 1;
    const uint64_t contributing = all & ~skipped;
    return contributing == 0 ? 0 : 64 - __builtin_clzll(contributing);
}

bool octaveAdds(int octave, int end, uint64_t skipped) {
    return octave < end && (octave >= 64 || !((skipped >> octave) & 1));
}

} // namespace

#ifdef DERORARIV_NOISE_LANES

namespace {

// The lattice axis of one coordinate, for the row's common y.
struct RowAxis {
    int cell0, cell1;
    float offset0, offset1, curve;
};

RowAxis rowAxis(float coordinate) {
    const float t = coordinate + PerlinNoise::kCoordinateOffset;
    const bool inRange = std::fabs(t) < 4.0e18f;
    const int64_t whole = inRange ? static_cast<int64_t>(t) : 0;
    RowAxis axis;
    axis.cell0 = static_cast<int>(whole & kRowNoiseMask);
    axis.cell1 = (axis.cell0 + 1) & kRowNoiseMask;
    axis.offset0 = inRange ? t - static_cast<float>(whole) : 0.0f;
    axis.offset1 = axis.offset0 - 1.0f;
    axis.curve = axis.offset0 * axis.offset0 * (3.0f - 2.0f * axis.offset0);
    return axis;
}

// The scalar code's a + t * (b - a) and x * gx + y * gy, lane by lane.
__attribute__((target("avx2"), always_inline)) inline __m256 lerpEight(__m256 t, __m256 a, __m256 b) {
    return _mm256_add_ps(a, _mm256_mul_ps(t, _mm256_sub_ps(b, a)));
}
__attribute__((target("avx2"), always_inline)) inline __m256 dotEight(__m256 x, __m256 y, __m256 gx, __m256 gy) {
    return _mm256_add_ps(_mm256_mul_ps(x, gx), _mm256_mul_ps(y, gy));
}
__attribute__((target("avx2"), always_inline)) inline __m256 dotEight(__m256 x, __m256 y, __m256i corner,
                                                                       const float* gradientX, const float* gradientY) {
    return dotEight(x, y, _mm256_i32gather_ps(gradientX, corner, 4), _mm256_i32gather_ps(gradientY, corner, 4));
}
// Two corners a lane, entries k and k + 1 of the corner table (four floats in a row from
// pairs + 2k), for eight lanes at once: read as one 16-byte piece a lane and turned into the
// lanes' first x, first y, second x and second y. Plain loads and shuffles cost less than four
// gathers.
__attribute__((target("avx2"), always_inline)) inline __m256 cornerPieces(const float* pairs, int low, int high) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(pairs + 2 * low)), _mm_loadu_ps(pairs + 2 * high), 1);
}
__attribute__((target("avx2"), always_inline)) inline void cornerPairsEight(const float* pairs, const int* k,
                                                                            __m256& x0, __m256& y0, __m256& x1,
                                                                            __m256& y1) {
    const __m256 r0 = cornerPieces(pairs, k[0], k[4]), r1 = cornerPieces(pairs, k[1], k[5]);
    const __m256 r2 = cornerPieces(pairs, k[2], k[6]), r3 = cornerPieces(pairs, k[3], k[7]);
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpackhi_ps(r0, r1);
    const __m256 t2 = _mm256_unpacklo_ps(r2, r3), t3 = _mm256_unpackhi_ps(r2, r3);
    x0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    y0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    x1 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    y1 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
}
inline __m128 lerpFour(__m128 t, __m128 a, __m128 b) { return _mm_add_ps(a, _mm_mul_ps(t, _mm_sub_ps(b, a))); }
inline __m128 dotFour(__m128 x, __m128 y, const float* gx, const float* gy) {
    return _mm_add_ps(_mm_mul_ps(x, _mm_load_ps(gx)), _mm_mul_ps(y, _mm_load_ps(gy)));
}

// Lanes whose coordinate plus the offset stays below 2^31 in size take their cell from a
// 32-bit truncation, which equals the 64-bit one there; others go the scalar way.
constexpr float kLaneLimit = 2147483520.0f; // the largest float below 2^31

} // namespace

__attribute__((target("avx2"))) size_t PerlinNoise::rowEightLanes(const float* xs, float y, const uint64_t* skippedX,
                                                                  uint64_t skippedY, float* out, size_t count) const {
    const float* gradientX = &cornerGradients[0].x;
    const float* gradientY = &cornerGradients[0].y;
    const __m256i mask = _mm256_set1_epi32(kRowNoiseMask);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256 offset = _mm256_set1_ps(kCoordinateOffset);
    const __m256 limit = _mm256_set1_ps(kLaneLimit);
    const __m256 negativeLimit = _mm256_set1_ps(-kLaneLimit);
    const __m256 three = _mm256_set1_ps(3.0f), two = _mm256_set1_ps(2.0f), unit = _mm256_set1_ps(1.0f);
    // The row's axis at each octave is the same for every group: worked out once here.
    RowAxis rowAxes[64];
    const int axesKnown = std::clamp(octaves, 0, 64);
    {
        float py = y * frequency;
        for (int octave = 0; octave < axesKnown; ++octave, py *= 2.0f) rowAxes[octave] = rowAxis(py);
    }
    // With 32 octaves or fewer a lane's octaves that add anything fit in 32 bits: bit k of
    // (all octaves & ~skipped) is set exactly when octave k adds (it lies below the lane's last
    // contributing octave by definition), so each octave's lanes come from one shift.
    const bool narrowMasks = octaves <= 32;
    const uint32_t allNarrow = octaves >= 32 ? ~uint32_t{0} : (uint32_t{1} << (octaves > 0 ? octaves : 0)) - 1;
    size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        uint64_t skipped[8];
        int end[8];
        int groupEnd = 0;
        alignas(32) uint32_t contributing[8];
        uint32_t groupContributing = 0;
        if (narrowMasks) {
            for (int l = 0; l < 8; ++l) {
                contributing[l] = allNarrow & ~uint32_t(skippedX[k + size_t(l)] & skippedY);
                groupContributing |= contributing[l];
            }
            groupEnd = groupContributing == 0 ? 0 : 32 - __builtin_clz(groupContributing);
        } else {
            for (int l = 0; l < 8; ++l) {
                skipped[l] = skippedX[k + size_t(l)] & skippedY;
                end[l] = contributingEnd(octaves, skipped[l]);
                groupEnd = std::max(groupEnd, end[l]);
            }
        }
        const __m256i laneContributing =
            narrowMasks ? _mm256_load_si256(reinterpret_cast<const __m256i*>(contributing)) : _mm256_setzero_si256();
        __m256 px = _mm256_mul_ps(_mm256_loadu_ps(xs + k), _mm256_set1_ps(frequency));
        float py = y * frequency;
        float weight = amplitude;
        __m256 sum = _mm256_setzero_ps();
        for (int octave = 0; octave < groupEnd; ++octave) {
            alignas(32) int adds[8];
            int any = 0;
            if (narrowMasks) {
                any = int((groupContributing >> octave) & 1);
                const __m256i bit = _mm256_and_si256(_mm256_srl_epi32(laneContributing, _mm_cvtsi32_si128(octave)), one);
                _mm256_store_si256(reinterpret_cast<__m256i*>(adds), _mm256_cmpeq_epi32(bit, one));
            } else {
                for (int l = 0; l < 8; ++l) any |= adds[l] = octaveAdds(octave, end[l], skipped[l]) ? -1 : 0;
            }
            if (any) {
                const __m256 t = _mm256_add_ps(px, offset);
                const bool lanesInRange = _mm256_movemask_ps(_mm256_or_ps(_mm256_cmp_ps(t, limit, _CMP_NLT_UQ),
                                                                          _mm256_cmp_ps(t, negativeLimit, _CMP_NGT_UQ))) == 0;
                __m256 noise;
                if (lanesInRange) {
                    const RowAxis ay = octave < axesKnown ? rowAxes[octave] : rowAxis(py);
                    const __m256i whole = _mm256_cvttps_epi32(t);
                    const __m256i cell0 = _mm256_and_si256(whole, mask);
                    const __m256i cell1 = _mm256_and_si256(_mm256_add_epi32(cell0, one), mask);
                    const __m256 offset0 = _mm256_sub_ps(t, _mm256_cvtepi32_ps(whole));
                    const __m256 offset1 = _mm256_sub_ps(offset0, unit);
                    const __m256i i = _mm256_i32gather_epi32(permutation.data(), cell0, 4);
                    const __m256i j = _mm256_i32gather_epi32(permutation.data(), cell1, 4);
                    const __m256 oy0 = _mm256_set1_ps(ay.offset0), oy1 = _mm256_set1_ps(ay.offset1);
                    const __m256 sx = _mm256_mul_ps(_mm256_mul_ps(offset0, offset0), _mm256_sub_ps(three, _mm256_mul_ps(two, offset0)));
                    __m256 a, b;
                    if (ay.cell1 == ay.cell0 + 1) {
                        // The row's two cells are neighbours: a lane's corners (i, y0) and
                        // (i, y1) are neighbouring entries, and so are (j, y0) and (j, y1).
                        alignas(32) int first[8], second[8];
                        _mm256_store_si256(reinterpret_cast<__m256i*>(first), _mm256_add_epi32(i, _mm256_set1_epi32(ay.cell0)));
                        _mm256_store_si256(reinterpret_cast<__m256i*>(second), _mm256_add_epi32(j, _mm256_set1_epi32(ay.cell0)));
                        __m256 g00x, g00y, g01x, g01y, g10x, g10y, g11x, g11y;
                        cornerPairsEight(gradientX, first, g00x, g00y, g01x, g01y);
                        cornerPairsEight(gradientX, second, g10x, g10y, g11x, g11y);
                        a = lerpEight(sx, dotEight(offset0, oy0, g00x, g00y), dotEight(offset1, oy0, g10x, g10y));
                        b = lerpEight(sx, dotEight(offset0, oy1, g01x, g01y), dotEight(offset1, oy1, g11x, g11y));
                    } else {
                        // Entry k of the corner table is the pair of floats at 2k.
                        const __m256i c00 = _mm256_slli_epi32(_mm256_add_epi32(i, _mm256_set1_epi32(ay.cell0)), 1);
                        const __m256i c10 = _mm256_slli_epi32(_mm256_add_epi32(j, _mm256_set1_epi32(ay.cell0)), 1);
                        const __m256i c01 = _mm256_slli_epi32(_mm256_add_epi32(i, _mm256_set1_epi32(ay.cell1)), 1);
                        const __m256i c11 = _mm256_slli_epi32(_mm256_add_epi32(j, _mm256_set1_epi32(ay.cell1)), 1);
                        a = lerpEight(sx, dotEight(offset0, oy0, c00, gradientX, gradientY),
                                      dotEight(offset1, oy0, c10, gradientX, gradientY));
                        b = lerpEight(sx, dotEight(offset0, oy1, c01, gradientX, gradientY),
                                      dotEight(offset1, oy1, c11, gradientX, gradientY));
                    }
                    noise = lerpEight(_mm256_set1_ps(ay.curve), a, b);
                } else {
                    alignas(32) float lanes[8], values[8];
                    _mm256_store_ps(lanes, px);
                    for (int l = 0; l < 8; ++l) values[l] = adds[l] ? noise2(lanes[l], py) : 0.0f;
                    noise = _mm256_load_ps(values);
                }
                const __m256 added = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(weight), noise));
                sum = _mm256_blendv_ps(sum, added, _mm256_castsi256_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(adds))));
            }
            px = _mm256_mul_ps(px, two);
            py *= 2.0f;
            weight *= 0.5f;
        }
        _mm256_storeu_ps(out + k, sum);
    }
    return k;
}

size_t PerlinNoise::rowFourLanes(const float* xs, float y, const uint64_t* skippedX, uint64_t skippedY, float* out,
                                 size_t count) const {
    const __m128i mask = _mm_set1_epi32(kRowNoiseMask);
    const __m128 offset = _mm_set1_ps(kCoordinateOffset);
    const __m128 limit = _mm_set1_ps(kLaneLimit);
    const __m128 negativeLimit = _mm_set1_ps(-kLaneLimit);
    const __m128 three = _mm_set1_ps(3.0f), two = _mm_set1_ps(2.0f), unit = _mm_set1_ps(1.0f);
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        uint64_t skipped[4];
        int end[4];
        int groupEnd = 0;
        for (int l = 0; l < 4; ++l) {
            skipped[l] = skippedX[k + size_t(l)] & skippedY;
            end[l] = contributingEnd(octaves, skipped[l]);
            groupEnd = std::max(groupEnd, end[l]);
        }
        __m128 px = _mm_mul_ps(_mm_loadu_ps(xs + k), _mm_set1_ps(frequency));
        float py = y * frequency;
        float weight = amplitude;
        __m128 sum = _mm_setzero_ps();
        for (int octave = 0; octave < groupEnd; ++octave) {
            alignas(16) int adds[4];
            int any = 0;
            for (int l = 0; l < 4; ++l) any |= adds[l] = octaveAdds(octave, end[l], skipped[l]) ? -1 : 0;
            if (any) {
                const __m128 t = _mm_add_ps(px, offset);
                const bool lanesInRange =
                    _mm_movemask_ps(_mm_or_ps(_mm_cmpnlt_ps(t, limit), _mm_cmpngt_ps(t, negativeLimit))) == 0;
                alignas(16) float values[4];
                if (lanesInRange) {
                    const RowAxis ay = rowAxis(py);
                    const __m128i whole = _mm_cvttps_epi32(t);
                    alignas(16) int cells[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(cells), _mm_and_si128(whole, mask));
                    const __m128 offset0 = _mm_sub_ps(t, _mm_cvtepi32_ps(whole));
                    const __m128 offset1 = _mm_sub_ps(offset0, unit);
                    // No gather here: the corners' gradients are picked lane by lane.
                    alignas(16) float g[8][4];
                    for (int l = 0; l < 4; ++l) {
                        const int i = permutation[size_t(cells[l])];
                        const int j = permutation[size_t((cells[l] + 1) & kRowNoiseMask)];
                        const Gradient* corners[4] = {&cornerGradients[size_t(i + ay.cell0)], &cornerGradients[size_t(j + ay.cell0)],
                                                      &cornerGradients[size_t(i + ay.cell1)], &cornerGradients[size_t(j + ay.cell1)]};
                        for (int c = 0; c < 4; ++c) {
                            g[2 * c][l] = corners[c]->x;
                            g[2 * c + 1][l] = corners[c]->y;
                        }
                    }
                    const __m128 oy0 = _mm_set1_ps(ay.offset0), oy1 = _mm_set1_ps(ay.offset1);
                    const __m128 sx = _mm_mul_ps(_mm_mul_ps(offset0, offset0), _mm_sub_ps(three, _mm_mul_ps(two, offset0)));
                    const __m128 a = lerpFour(sx, dotFour(offset0, oy0, g[0], g[1]), dotFour(offset1, oy0, g[2], g[3]));
                    const __m128 b = lerpFour(sx, dotFour(offset0, oy1, g[4], g[5]), dotFour(offset1, oy1, g[6], g[7]));
                    _mm_store_ps(values, lerpFour(_mm_set1_ps(ay.curve), a, b));
                } else {
                    alignas(16) float lanes[4];
                    _mm_store_ps(lanes, px);
                    for (int l = 0; l < 4; ++l) values[l] = adds[l] ? noise2(lanes[l], py) : 0.0f;
                }
                const __m128 added = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weight), _mm_load_ps(values)));
                const __m128 chosen = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(adds)));
                sum = _mm_or_ps(_mm_and_ps(chosen, added), _mm_andnot_ps(chosen, sum));
            }
            px = _mm_mul_ps(px, two);
            py *= 2.0f;
            weight *= 0.5f;
        }
        _mm_storeu_ps(out + k, sum);
    }
    return k;
}

#endif

void PerlinNoise::getRow(const float* xs, float y, const uint64_t* skippedX, uint64_t skippedY, float* out,
                         size_t count, RowLanes lanes) {
    if (needsInit) {
        needsInit = false;
        init();
    }
    size_t done = 0;
#ifdef DERORARIV_NOISE_LANES
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (lanes == RowLanes::Widest) lanes = avx2 ? RowLanes::Eight : RowLanes::Four;
    if (lanes == RowLanes::Eight && avx2) done = rowEightLanes(xs, y, skippedX, skippedY, out, count);
    else if (lanes != RowLanes::One) done = rowFourLanes(xs, y, skippedX, skippedY, out, count);
#else
    (void)lanes;
#endif
    for (size_t k = done; k < count; ++k) out[k] = get(xs[k], y, skippedX[k] & skippedY);
}

} // namespace game
