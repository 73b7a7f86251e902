#pragma once
// The quick game's worlds as its script asks for them (data/interfaces/scripts/quickgame.lua),
// for benchmarks that generate one as the game does.
#include <cstdint>
#include <filesystem>
#include <string>

#include "world/WorldInstance.h"

namespace benchworlds {

// Size, temples, villages; and the noise's octaves, frequency, amplitude and land threshold.
struct QuickWorld {
    uint16_t size, temples, villages;
};
constexpr QuickWorld kQuickWorlds[] = {{1024, 32, 94}, {2048, 125, 375}, {4096, 500, 1500}};
constexpr int32_t kQuickOctaves = 26;
constexpr float kQuickFrequency = 10.0f;
constexpr float kQuickAmplitude = 20.0f;
constexpr float kQuickThreshold = 0.3f;

// Points `world` at the generator's images in `resourceFolder` and at `scratch` for its files,
// with the quick game's arguments for a world of this kind.
inline void setQuickArguments(game::WorldInstance& world, const QuickWorld& quick, const std::string& resourceFolder,
                              const std::filesystem::path& scratch) {
    // Appended, not added: the sum made GCC 12 warn of a copy past the string's inline buffer.
    world.resourceFolder = resourceFolder;
    world.resourceFolder += '/';
    world.scratchFolder = scratch.string() + "/";
    world.generationArguments.width = quick.size;
    world.generationArguments.height = quick.size;
    world.generationArguments.numberOfTemples = quick.temples;
    world.generationArguments.numberOfVillages = quick.villages;
    world.generationArguments.perlinOctaves = kQuickOctaves;
    world.generationArguments.perlinFrequency = kQuickFrequency;
    world.generationArguments.perlinAmplitude = kQuickAmplitude;
    world.generationArguments.perlinThreshold = kQuickThreshold;
    world.generationArguments.scripted = 1;
}

} // namespace benchworlds
