#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/random/Parallel.h"
#include "world/generation/NoiseSlices.h"
#include "world/generation/WorldGeneration.h"

namespace game {

namespace {

int64_t runElapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

// Removes the sector images and tile records an earlier world left in the folder.
void runRemoveOldSectorFiles(const std::string& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (name.rfind("m_", 0) != 0 || (ext != ".png" && ext != ".dat")) continue;
        std::error_code removeError;
        if (!std::filesystem::remove(entry.path(), removeError) && removeError)
            std::printf("Could not remove the old sector file %s\n", entry.path().string().c_str());
    }
}

} // namespace

void WorldGeneration::onEveryCore(size_t count, const std::function<void(size_t)>& job) {
    if (team)
        team->forEach(count, job);
    else
        forEachOnEveryCore(count, job);
}

bool WorldGeneration::run(LargeBuffer<float>* noiseOwner) {
    ThreadTeam crew(availableCores());
    team = &crew;
    const bool done = runStages(noiseOwner);
    team = nullptr;
    return done;
}

bool WorldGeneration::runStages(LargeBuffer<float>* noiseOwner) {
    std::printf("World generation started ...\n");
    stages.clear();
    auto stageStart = std::chrono::steady_clock::now();
    // Ends the stage that began at the last mark, under this name.
    auto endStage = [&](const char* name) {
        const auto now = std::chrono::steady_clock::now();
        stages.push_back({name, std::chrono::duration<double>(now - stageStart).count()});
        stageStart = now;
    };
    static const char* const kPassNames[] = {"", "height pass 1", "height pass 2", "height pass 3", "height pass 4"};

    discoveryPoints.clear();
    settlementSites.clear();
    tilesDiscovered = 0;
    numberOfTowns = 0;
    loadWaterStamps();
    endStage("water stamps");

    auto passStart = std::chrono::steady_clock::now();
    for (int pass = 0; pass <= 4; ++pass) {
        if (pass == 0) {
            // A bit a tile, the land tiles: found on every core; only the draws go tile by tile.
            const LargeBuffer<uint64_t> land = classifyLand();
            endStage("land classes");
            const size_t words = rowWords();
            for (int y = 0; y < height; ++y) {
                plantRow(y, land.data() + size_t(y) * words);
                addRowProgress(y);
                if (stopRequested()) return false;
            }
            endStage("land draws");
            keepTakenBits(true);
            addWater();
            endStage("water");
            if (stopRequested()) return false;
            if (arguments.scripted == 1)
                pasteStartArea();
            else
                pasteTownMap();
            keepTakenBits(false);
            endStage("towns");
        } else {
            // From here on the water tiles are asked for in windows millions of times.
            if (pass == 1) keepWaterBits(true, true);
            if (!raisePass(pass, availableCores())) return false;
            endStage(kPassNames[pass]);
        }
        std::printf("iter %d done!\n", pass);
        std::printf("\t%d ms\n", int(runElapsedMs(passStart)));
        passStart = std::chrono::steady_clock::now();
        if (stopRequested()) return false;
    }
    if (shared) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->firstPhaseDone = true;
    }

    // The height passes were the noise's last readers.
    noise = nullptr;
    std::vector<LargeBuffer<uint64_t>>().swap(raisePlanes);
    if (noiseOwner) LargeBuffer<float>().swap(*noiseOwner);

    endStage("noise freed");
    keepTakenBits(true);
    populateAnimals();
    endStage("animals");
    populateVillages();
    endStage("villages");
    populateTemples();
    endStage("temples");
    keepTakenBits(false);
    createDiscoveryPoints();
    // The last reader of the water bits the height passes started.
    keepWaterBits(false);
    endStage("discovery points");
    if (stopRequested()) return false;

    // A new world inherits no sector images or tile records of an earlier one: a stale record
    // would be applied on top of the new world's tiles when its sector loads. The files go on
    // a thread of their own while the contours become cliffs, and are gone before anything of
    // the new world is written.
    std::thread remover(runRemoveOldSectorFiles, scratchFolder);
    widenContours();
    applyCliffs();
    remover.join();
    LargeBuffer<uint8_t>().swap(contour);
    endStage("contours and cliffs");
    if (stopRequested()) return false;

    const bool written = writeMeta() && writeSectorImages();
    endStage("meta and sector images");
    if (!written) {
        if (stopRequested()) return false;
        // A world whose files are not all on disk would stream in as sea: it is no world.
        writeFailed = true;
        std::printf("World generation failed: its files could not be written\n");
        return false;
    }

    settlementSites.clear();
    std::printf("World generation completed!\n");
    LargeBuffer<sf::Color>().swap(world);
    std::vector<TilePoint>().swap(riverSources);
    for (sf::Image& stamp : waterStamps) stamp = sf::Image();
    endStage("buffers freed");
    return !stopRequested();
}

} // namespace game
