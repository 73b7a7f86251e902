#pragma once
// How the noise map of a world is shared among its noise workers, one for each core the
// process may use: contiguous slices of the row-major tile indices, the last one also taking
// the remainder, so every index is written by exactly one worker and no two workers touch the
// same cache line twice. Every value is the same whichever worker writes it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/random/Parallel.h"

namespace game {

// At most this many noise workers, and as many clearing workers beside them.
constexpr int kMaxNoiseWorkers = 16;
// Progress is published once per this many tiles, never per tile.
constexpr int32_t kProgressStep = 2048;

// The noise workers of a new world: one for each core the process may use.
inline int noiseWorkerCount() { return int(std::min<size_t>(availableCores(), size_t(kMaxNoiseWorkers))); }

struct NoiseSlice {
    size_t begin = 0;
    size_t end = 0; // one past the last index
};

inline NoiseSlice noiseSlice(size_t tileCount, int part, int parts) {
    const size_t share = tileCount / size_t(parts);
    NoiseSlice slice;
    slice.begin = size_t(part) * share;
    slice.end = part == parts - 1 ? tileCount : slice.begin + share;
    return slice;
}

// Fills buffer[i] for every i of the slice with the noise at ((i mod width) / width,
// (i div width) / width): both coordinates are scaled by the width, so a world that is not
// square keeps the noise's proportions. After every index that is a multiple of the progress
// step, `step()` is called; when it returns false the fill ends there.
//
// A noise that tells its lattice octaves (PerlinNoise) is asked, once per column and once per
// row, which octaves lie on lattice points there; at each point the octaves lattice in both
// coordinates add exactly zero and are not evaluated. From the ninth octave on at width 1024
// every point is such a point: the values come out bit for bit as the full evaluation's.
template <class Noise, class Step>
void fillNoiseSlice(Noise& noise, float* buffer, int width, NoiseSlice slice, Step&& step) {
    const float w = float(width);
    if (slice.begin >= slice.end) return;
    if constexpr (requires { noise.latticeOctaves(0.0f); }) {
        const size_t firstRow = slice.begin / size_t(width);
        const size_t lastRow = (slice.end - 1) / size_t(width);
        std::vector<float> xs(static_cast<size_t>(width));
        std::vector<uint64_t> columns(static_cast<size_t>(width));
        std::vector<uint64_t> rows(lastRow - firstRow + 1);
        for (size_t x = 0; x < columns.size(); ++x) {
            xs[x] = float(x) / w;
            columns[x] = noise.latticeOctaves(xs[x]);
        }
        for (size_t y = firstRow; y <= lastRow; ++y) rows[y - firstRow] = noise.latticeOctaves(float(y) / w);
        // A row's points are worked on several at a time, in pieces that end at a row's end or
        // right after an index of a progress step.
        for (size_t i = slice.begin; i < slice.end;) {
            const size_t x = i % size_t(width);
            const size_t y = i / size_t(width);
            const size_t nextStep = (i / size_t(kProgressStep) + (i % size_t(kProgressStep) != 0)) * size_t(kProgressStep);
            const size_t end = std::min({slice.end, i - x + size_t(width), nextStep + 1});
            noise.getRow(xs.data() + x, float(y) / w, columns.data() + x, rows[y - firstRow], buffer + i, end - i);
            i = end;
            if ((end - 1) % size_t(kProgressStep) == 0 && !step()) return;
        }
    } else {
        for (size_t i = slice.begin; i < slice.end; ++i) {
            const size_t x = i % size_t(width);
            const size_t y = i / size_t(width);
            buffer[i] = noise.get(float(x) / w, float(y) / w);
            if (i % size_t(kProgressStep) == 0 && !step()) return;
        }
    }
}

} // namespace game
