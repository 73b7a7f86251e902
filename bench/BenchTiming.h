#pragma once
// Timing two pieces of work in turns within one benchmark run, so that their ratio is measured
// under the same load: each iteration runs `first`, then `second`, and the run reports both
// mean times in microseconds and first / second under `ratioName`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

namespace benchtiming {

// The calling thread's processor time in seconds: on a shared machine the wall time of a call
// also holds the time the thread waited for a core, and the graphics driver's own threads
// are left out.
inline double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The whole process's processor time in seconds: the calling thread and every thread the
// graphics driver rasterizes on, which a software renderer keeps busy for each pixel painted.
inline double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// As timeBoth, in the process's processor time: the work must finish its own drawing (glFinish)
// before it returns, so that the driver's threads are done with it.
template <typename A, typename B>
void timeBothProcessCpu(benchmark::State& state, A first, B second, const std::string& firstName,
                        const std::string& ratioName) {
    double firstSeconds = 0.0, secondSeconds = 0.0;
    for (auto _ : state) {
        double start = processCpuSeconds();
        first();
        firstSeconds += processCpuSeconds() - start;
        start = processCpuSeconds();
        second();
        secondSeconds += processCpuSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[firstName] = firstSeconds / n * 1e6;
    state.counters["baseline_cpu_us"] = secondSeconds / n * 1e6;
    state.counters[ratioName] = firstSeconds / secondSeconds;
}

template <typename A, typename B>
void timeBoth(benchmark::State& state, A first, B second, const std::string& firstName, const std::string& ratioName) {
    using Clock = std::chrono::steady_clock;
    double firstSeconds = 0.0, secondSeconds = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        first();
        firstSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        second();
        secondSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[firstName] = firstSeconds / n * 1e6;
    state.counters["baseline_us"] = secondSeconds / n * 1e6;
    state.counters[ratioName] = firstSeconds / secondSeconds;
}

} // namespace benchtiming
