// The world's noise as the noise workers draw it: 26 octaves at frequency 10 and amplitude 20
// over world coordinates ((i mod w) / w, (i / w) / w), measured in the same run as
//   - a worker's share filled as the workers fill it (rows of points side by side in the vector
//     lanes, lattice octaves left out), against the same share point by point through get()
//     with the same octaves left out:
//     samples per second per core for both, printed beside published figures of gradient-noise
//     code (one octave of 2D noise a sample: 93 M/s scalar on one core, 624 M/s with AVX2);
//   - a plain 2D gradient-noise loop over the same samples and octaves (aim: within 2x),
//     reporting samples per second per core through PerlinNoise::get;
//   - the same work on four threads, each with its own instance, against one thread: the
//     speed-up of four noise workers, beside the speed-up the machine gives a loop of plain
//     arithmetic with the same thread layout (on a shared machine that is the ceiling).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <thread>
#include <vector>

#include "BenchTiming.h"
#include "world/generation/NoiseSlices.h"
#include "world/generation/PerlinNoise.h"

namespace {

constexpr int kOctaves = 26;
constexpr float kFrequency = 10.0f;
constexpr float kAmplitude = 20.0f;
constexpr int kWorldWidth = 1024;
constexpr int kRows = 128; // samples per share: 128 rows of a 1024-wide world

// A textbook gradient noise: 256-entry hash, eight fixed gradient directions, the cubic
// s-curve.
class PlainGradientNoise {
public:
    PlainGradientNoise() {
        uint32_t state = 12345;
        for (int i = 0; i < 256; ++i) hash_[i] = static_cast<uint8_t>(i);
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            std::swap(hash_[i], hash_[(state >> 8) % static_cast<uint32_t>(i + 1)]);
        }
        for (int i = 0; i < 256; ++i) hash_[256 + i] = hash_[i];
    }

    float noise(float x, float y) const {
        // The samples are never negative: truncation is the floor.
        const int wx = static_cast<int>(x), wy = static_cast<int>(y);
        const int xi = wx & 255, yi = wy & 255;
        const float rx = x - static_cast<float>(wx), ry = y - static_cast<float>(wy);
        const float sx = rx * rx * (3.0f - 2.0f * rx), sy = ry * ry * (3.0f - 2.0f * ry);
        const float n00 = dot(hash_[hash_[xi] + yi], rx, ry);
        const float n10 = dot(hash_[hash_[xi + 1] + yi], rx - 1.0f, ry);
        const float n01 = dot(hash_[hash_[xi] + yi + 1], rx, ry - 1.0f);
        const float n11 = dot(hash_[hash_[xi + 1] + yi + 1], rx - 1.0f, ry - 1.0f);
        const float a = n00 + sx * (n10 - n00), b = n01 + sx * (n11 - n01);
        return a + sy * (b - a);
    }

    float fractal(float x, float y) const {
        float px = x * kFrequency, py = y * kFrequency, weight = kAmplitude, sum = 0.0f;
        for (int octave = 0; octave < kOctaves; ++octave) {
            sum += weight * noise(px, py);
            px *= 2.0f;
            py *= 2.0f;
            weight *= 0.5f;
        }
        return sum;
    }

private:
    static float dot(int h, float x, float y) {
        static constexpr float gx[8] = {1.0f, -1.0f, 1.0f, -1.0f, 0.7071f, -0.7071f, 0.7071f, -0.7071f};
        static constexpr float gy[8] = {0.0f, 0.0f, 1.0f, -1.0f, 0.7071f, 0.7071f, -0.7071f, -0.7071f};
        return x * gx[h & 7] + y * gy[h & 7];
    }
    uint8_t hash_[512];
};

// One worker's share: rows [firstRow, firstRow + kRows) of the world, as the workers number it.
template <typename Noise> float sampleRows(Noise&& noise, int firstRow) {
    float sum = 0.0f;
    const int begin = firstRow * kWorldWidth, end = begin + kRows * kWorldWidth;
    for (int i = begin; i < end; ++i)
        sum += noise(static_cast<float>(i % kWorldWidth) / kWorldWidth, static_cast<float>(i / kWorldWidth) / kWorldWidth);
    return sum;
}

game::PerlinNoise worldNoise() {
    game::PerlinNoise noise;
    noise.setParameters(kOctaves, kFrequency, kAmplitude, 1700000000);
    noise.get(0.0f, 0.0f); // the tables are built outside the timing
    return noise;
}

void BM_NoiseAgainstPlainGradientNoise(benchmark::State& state) {
    game::PerlinNoise noise = worldNoise();
    const PlainGradientNoise plain;
    float sink = 0.0f;
    benchtiming::timeBoth(
        state, [&] { sink += sampleRows([&](float x, float y) { return noise.get(x, y); }, 100); },
        [&] { sink += sampleRows([&](float x, float y) { return plain.fractal(x, y); }, 100); }, "noise_us",
        "ratio_to_plain_noise");
    benchmark::DoNotOptimize(sink);
    const double samples = static_cast<double>(kRows) * kWorldWidth;
    state.counters["samples_per_s_per_core"] = samples / (state.counters["noise_us"].value * 1e-6);
    state.counters["plain_samples_per_s"] = samples / (state.counters["baseline_us"].value * 1e-6);
}
BENCHMARK(BM_NoiseAgainstPlainGradientNoise)->Unit(benchmark::kMillisecond);

void BM_WorkerShareInLanes(benchmark::State& state) {
    game::PerlinNoise noise = worldNoise();
    std::vector<float> buffer(static_cast<size_t>(kWorldWidth) * kRows);
    const game::NoiseSlice slice{0, buffer.size()};
    // The baseline: the same share point by point, also leaving out the lattice octaves.
    std::vector<uint64_t> columns(kWorldWidth), rows(kRows);
    for (int x = 0; x < kWorldWidth; ++x) columns[size_t(x)] = noise.latticeOctaves(float(x) / kWorldWidth);
    for (int y = 0; y < kRows; ++y) rows[size_t(y)] = noise.latticeOctaves(float(y) / kWorldWidth);
    float sink = 0.0f;
    benchtiming::timeBoth(
        state, [&] { game::fillNoiseSlice(noise, buffer.data(), kWorldWidth, slice, [] { return true; }); },
        [&] {
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kWorldWidth; ++x)
                    sink += noise.get(float(x) / kWorldWidth, float(y) / kWorldWidth, columns[size_t(x)] & rows[size_t(y)]);
        },
        "lanes_us", "ratio_to_point_by_point");
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(buffer.data());
    const double samples = static_cast<double>(kRows) * kWorldWidth;
    const double lanes = samples / (state.counters["lanes_us"].value * 1e-6);
    const double single = samples / (state.counters["baseline_us"].value * 1e-6);
    state.counters["samples_per_s_per_core"] = lanes;
    state.counters["point_by_point_samples_per_s"] = single;
    // Each sample is 26 octaves, of which a 1024-wide world's lattice leaves the first nine to
    // compute; the published figures are of one octave a sample.
    std::printf("noise share of %g samples: %.2f M samples/s/core in lanes (%.1f M octaves/s), %.2f M point by point; "
                "published one-octave 2D gradient noise: 93 M/s scalar, 624 M/s AVX2\n",
                samples, lanes / 1e6, lanes * 9 / 1e6, single / 1e6);
}
BENCHMARK(BM_WorkerShareInLanes)->Unit(benchmark::kMillisecond);

// Four shares on four threads against one share on this thread; reports 4 × one / four.
template <typename Share> void timeFourWorkers(benchmark::State& state, Share share) {
    benchtiming::timeBoth(
        state,
        [&] {
            std::vector<std::thread> workers;
            for (int w = 0; w < 4; ++w) workers.emplace_back(share, w);
            for (std::thread& t : workers) t.join();
        },
        [&] { share(0); }, "four_workers_us", "ratio_four_to_one");
    state.counters["speedup_4"] = 4.0 * state.counters["baseline_us"].value / state.counters["four_workers_us"].value;
}

void BM_NoiseFourWorkers(benchmark::State& state) {
    // Each worker builds its own instance, as the noise workers do.
    float sinks[4] = {};
    timeFourWorkers(state, [&](int worker) {
        game::PerlinNoise noise = worldNoise();
        sinks[worker] += sampleRows([&](float x, float y) { return noise.get(x, y); }, worker * kRows);
    });
    benchmark::DoNotOptimize(sinks);
}
BENCHMARK(BM_NoiseFourWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ArithmeticFourWorkers(benchmark::State& state) {
    // No memory at all: what four threads can gain on this machine right now.
    float sinks[4] = {};
    timeFourWorkers(state, [&](int worker) {
        float x = 1.0f + static_cast<float>(worker);
        for (int i = 0; i < 40'000'000; ++i) x = x * 0.999999f + 0.5f;
        sinks[worker] += x;
    });
    benchmark::DoNotOptimize(sinks);
}
BENCHMARK(BM_ArithmeticFourWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
