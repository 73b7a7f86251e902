/*
 * Copies the world-generation settings to and from a save stream through two typed helpers, with
 * the writer and the reader visiting the fields in one order that must stay matched.
 */
#include "world/generation/GenerationArguments.h"

#include "core/persistence/Serializable.h"

namespace game {

namespace {

// Taken by value, so the stream gets the address of an aligned copy even for perlinThreshold, at
// offset 21 of the packed struct. The field's declared type sets the byte count.
template <class T>
void argumentsPut(SaveStream& stream, T value) {
    stream.write(&value, int(sizeof value));
}

template <class T>
T argumentsGet(SaveStream& stream) {
    T value{};
    stream.read(&value, int(sizeof value));
    return value;
}

} // namespace

void writeGenerationArguments(SaveStream& stream, const GenerationArguments& arguments) {
    argumentsPut(stream, arguments.width);
    argumentsPut(stream, arguments.height);
    argumentsPut(stream, arguments.numberOfTemples);
    argumentsPut(stream, arguments.numberOfVillages);
    argumentsPut(stream, arguments.perlinOctaves);
    argumentsPut(stream, arguments.perlinFrequency);
    argumentsPut(stream, arguments.perlinAmplitude);
    argumentsPut(stream, arguments.scripted);
    argumentsPut(stream, arguments.perlinThreshold);
}

bool readGenerationArguments(SaveStream& stream, GenerationArguments& arguments) {
    // Without padding, sizeof equals what the reads below take: 4*2 + 3*4 + 1 + 4 = 25. With 24
    // left, it fails before reading any field.
    if (stream.remaining() < int(sizeof(GenerationArguments))) {
        stream.fail();
        return false;
    }
    GenerationArguments read;
    read.width = argumentsGet<uint16_t>(stream);
    read.height = argumentsGet<uint16_t>(stream);
    read.numberOfTemples = argumentsGet<uint16_t>(stream);
    read.numberOfVillages = argumentsGet<uint16_t>(stream);
    read.perlinOctaves = argumentsGet<int32_t>(stream);
    read.perlinFrequency = argumentsGet<float>(stream);
    read.perlinAmplitude = argumentsGet<float>(stream);
    read.scripted = argumentsGet<uint8_t>(stream);
    read.perlinThreshold = argumentsGet<float>(stream);
    // One check covers all the reads above.
    if (!stream.good()) return false;
    arguments = read;
    return true;
}

} // namespace game
