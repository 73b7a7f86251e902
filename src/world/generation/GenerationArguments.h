#pragma once
// What the game asks of the next world it generates. Saved raw with the world's fields, so the
// packed layout is a file format: the record is written field by field, never as one block.
#include <cstddef>
#include <cstdint>

namespace game {

#pragma pack(push, 1)
struct GenerationArguments {
    uint16_t width = 0;            // tiles
    uint16_t height = 0;           // tiles
    uint16_t numberOfTemples = 0;  // asked for; after a generation, the temple tiles found
    uint16_t numberOfVillages = 0; // asked for; after a generation, the village tiles found
    int32_t perlinOctaves = 0;
    float perlinFrequency = 0.0f;
    float perlinAmplitude = 0.0f;
    uint8_t scripted = 0;          // 1 when a script asked for the world, 0 for a new game
    float perlinThreshold = 0.0f;  // land threshold factor, read only for a scripted world
};
#pragma pack(pop)

static_assert(sizeof(GenerationArguments) == 25, "the arguments are a 25-byte file record");
static_assert(offsetof(GenerationArguments, perlinOctaves) == 8);
static_assert(offsetof(GenerationArguments, scripted) == 20);
static_assert(offsetof(GenerationArguments, perlinThreshold) == 21);

// The most a script may ask of a world generation: a world no larger than a new game's (the
// noise alone takes 4 bytes a tile), and noise of at most 32 octaves (each octave is a pass
// over every tile, and past 32 its weight is lost below a float's precision of the sum).
constexpr int kMaxGeneratedWorldSide = 4096;
constexpr int kMaxPerlinOctaves = 32;

// The world of a new game; the land threshold is not part of it (a new game keeps the previous
// world's).
struct NewGameWorld {
    static constexpr int width = 4096;
    static constexpr int height = 4096;
    static constexpr int temples = 500;
    static constexpr int villages = 1500;
    static constexpr int octaves = 26;
    static constexpr float frequency = 10.0f;
    static constexpr float amplitude = 20.0f;
};

struct SaveStream;

// The 25 bytes of the record, field by field in their order, little-endian.
void writeGenerationArguments(SaveStream& stream, const GenerationArguments& arguments);
// Reads the 25 bytes into `arguments`; false (and `arguments` unchanged) when they are not
// all there.
bool readGenerationArguments(SaveStream& stream, GenerationArguments& arguments);

} // namespace game
