/*
 * Makes a new world in two steps: worker threads fill a noise buffer and clear two images slice by
 * slice, then a blocking run turns these into the finished world. generateNoise starts the
 * workers, and waitForNoise or isNoiseDone has to report true before generateWorld may use the
 * buffers. Workers report through one bit each under noiseMutex, while the phase flags and the
 * progress count that other code polls are read under generationProgress.mutex.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/random/ThreadRandom.h"
#include "world/WorldInstance.h"
#include "world/generation/NoiseSlices.h"
#include "world/generation/PerlinNoise.h"

namespace game {

namespace {

// The steady clock does not jump when the system time is changed, so differences between two
// readings are valid durations; a single reading is no calendar time.
int64_t generationNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void WorldInstance::setWorldSize(uint16_t newWidth, uint16_t newHeight) {
    width = newWidth;
    height = newHeight;
}

void WorldInstance::generateNoise(int /*kind*/) {
    // A request while an earlier world is still being made: its workers end first, so the
    // buffer and the flags are never reset under them.
    requestGenerationStop();
    std::printf("Generating noise ... ");
    noiseStartMs = generationNowMs();
    setWorldSize(generationArguments.width, generationArguments.height);
    {
        std::lock_guard<std::mutex> lock(generationProgress.mutex);
        generationProgress.noiseDone = false;
        generationProgress.firstPhaseDone = false;
        generationProgress.generationComplete = false;
        generationProgress.writeFailed = false;
        generationProgress.progress = 0;
    }
    // Lowered only after the old workers are joined and before new ones start: a flag still raised
    // would end each new noise fill at its first check.
    generationProgress.stop.store(false);
    // Sized, not written: the workers write the noise and clear the other two slice by slice.
    const size_t tiles = size_t(width) * size_t(height);
    noiseBuffer.clear();
    noiseBuffer.resize(tiles);
    generationWorld.clear();
    generationWorld.resize(tiles);
    generationContour.clear();
    generationContour.resize(tiles);
    noiseStartMs = generationNowMs();
    // Drawn once, before any thread starts: all workers must share the seed, or their slices would
    // belong to different noises.
    noiseSeed = int32_t(timeSeed());
    {
        // Must come before the first launch, since a bit set by a quick worker and then wiped
        // would leave the noise unfinished for good.
        std::lock_guard<std::mutex> lock(noiseMutex);
        noiseDoneBits = 0;
    }
    // Not guarded by a mutex because no worker touches it: starting, polling and stopping belong
    // on one thread.
    noiseLaunchedBits = 0;
    const int workers = noiseWorkerCount();
    noiseThreads.reserve(size_t(2 * workers));
    for (int part = 0; part < workers; ++part) {
        noiseThreads.emplace_back(&WorldInstance::noiseWorker, this, part, workers);
        noiseLaunchedBits |= 1u << part;
    }
    for (int part = 0; part < workers; ++part) {
        noiseThreads.emplace_back(&WorldInstance::clearWorker, this, part, workers);
        // Clearing bits follow the noise bits: with 4 workers, noise takes bits 0 to 3 and
        // clearing 4 to 7, so the full mask is 0xFF. Twice the worker count must therefore stay
        // within 32 bits.
        noiseLaunchedBits |= 1u << (workers + part);
    }
}

void WorldInstance::clearWorker(int part, int parts) {
    const NoiseSlice slice = noiseSlice(generationWorld.size(), part, parts);
    std::fill(generationWorld.begin() + slice.begin, generationWorld.begin() + slice.end, kWaterColor);
    std::fill(generationContour.begin() + slice.begin, generationContour.begin() + slice.end, uint8_t(0));
    noiseThreadDone(parts + part);
}

void WorldInstance::noiseThreadDone(int index) {
    {
        std::lock_guard<std::mutex> lock(noiseMutex);
        // Changed under the mutex so that a waiter cannot miss it between testing the bits and
        // falling asleep.
        noiseDoneBits |= 1u << index;
    }
    noiseFinished.notify_all();
}

void WorldInstance::noiseWorker(int part, int parts) {
    {
        // Every value of the slice is written once; a stopped fill leaves a noise never used.
        const NoiseSlice slice = noiseSlice(noiseBuffer.size(), part, parts);
        PerlinNoise noise;
        noise.setParameters(generationArguments.perlinOctaves, generationArguments.perlinFrequency,
                            generationArguments.perlinAmplitude, noiseSeed);
        fillNoiseSlice(noise, noiseBuffer.data(), width, slice, [this] {
            // Called by the fill as it advances; returning false asks it to stop early.
            generationProgress.add(kProgressStep);
            return !generationProgress.stop.load(std::memory_order_relaxed);
        });
    }
    // Reported after a stopped fill too: the bit means the worker has ended, not that its slice is
    // complete.
    noiseThreadDone(part);
}

// Waits at most the given milliseconds; a negative value counts as 0 and just polls. With nothing
// launched the wait is skipped, as no worker would ever wake it.
bool WorldInstance::waitForNoise(int ms) {
    if (noiseLaunchedBits != 0) {
        std::unique_lock<std::mutex> lock(noiseMutex);
        noiseFinished.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms),
                               [this] { return noiseDoneBits == noiseLaunchedBits; });
    }
    return isNoiseDone();
}

// More than a query: the first call that finds all bits set joins the threads, prints the time
// taken and records the result, which later calls return at once.
bool WorldInstance::isNoiseDone() {
    {
        std::lock_guard<std::mutex> lock(generationProgress.mutex);
        if (generationProgress.noiseDone) return true;
    }
    // Nothing requested, or a request that was stopped: no noise to wait for.
    if (noiseLaunchedBits == 0) return false;
    {
        std::lock_guard<std::mutex> lock(noiseMutex);
        if (noiseDoneBits != noiseLaunchedBits) return false;
    }
    joinNoiseWorkers();
    std::printf("done! (%d ms)\n", int(generationNowMs() - noiseStartMs));
    std::lock_guard<std::mutex> lock(generationProgress.mutex);
    generationProgress.noiseDone = true;
    return true;
}

void WorldInstance::joinNoiseWorkers() {
    for (std::thread& worker : noiseThreads)
        if (worker.joinable()) worker.join();
    noiseThreads.clear();
}

unsigned WorldInstance::getNoiseProgress() {
    std::lock_guard<std::mutex> lock(generationProgress.mutex);
    return unsigned(generationProgress.progress);
}

bool WorldInstance::isFirstPhaseDone() {
    std::lock_guard<std::mutex> lock(generationProgress.mutex);
    return generationProgress.firstPhaseDone;
}

bool WorldInstance::hasGenerationFailed() {
    std::lock_guard<std::mutex> lock(generationProgress.mutex);
    return generationProgress.writeFailed;
}

bool WorldInstance::isGenerationComplete() {
    std::lock_guard<std::mutex> lock(generationProgress.mutex);
    return generationProgress.generationComplete;
}

// The flag goes up before the join, so noise workers can leave early; clearing workers do not look
// at it and finish their slices. Zeroing the mask makes an unfinished noise report as not done.
void WorldInstance::requestGenerationStop() {
    generationProgress.stop.store(true);
    joinNoiseWorkers();
    noiseLaunchedBits = 0;
}

// Each run needs its own finished generateNoise beforehand, because the two images are moved out
// of the world here.
void WorldInstance::generateWorld() {
    // The run works on a copy of the arguments and owns its images; the world sees only the
    // published results, so the tutorial's setWorldSize or a save never race it.
    WorldGeneration generation(generationArguments, noiseBuffer.data(), resourceFolder, scratchFolder,
                               &generationProgress, std::move(generationWorld), std::move(generationContour));
    if (!generation.run(&noiseBuffer)) {
        // Both failures leave generationComplete false; only a failed write also raises
        // writeFailed, which is how a caller tells it from a stop.
        if (generation.writeFailed) {
            std::lock_guard<std::mutex> lock(generationProgress.mutex);
            generationProgress.writeFailed = true;
            return;
        }
        std::printf("World generation stopped\n");
        return;
    }
    // Held until the end, so whoever sees isGenerationComplete return true also sees all the
    // results copied below.
    std::lock_guard<std::mutex> lock(generationProgress.mutex);
    std::copy(std::begin(generation.townX), std::end(generation.townX), std::begin(townX));
    std::copy(std::begin(generation.townY), std::end(generation.townY), std::begin(townY));
    numberOfTowns = generation.numberOfTowns;
    generationArguments.numberOfTemples = generation.arguments.numberOfTemples;
    generationArguments.numberOfVillages = generation.arguments.numberOfVillages;
    discoveryPoints = generation.discoveryPoints;
    settlementSites.clear();
    tilesDiscovered = generation.tilesDiscovered;
    generationStages = generation.stages;
    generationProgress.generationComplete = true;
}

} // namespace game
