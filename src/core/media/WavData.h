#pragma once
// Finds the samples of a plain 16-bit PCM WAV file in its bytes, so that the game's own sound
// files reach the audio library as ready samples instead of through its reader, which pulls
// every sample from the file on its own. Anything else (other sample sizes, extended format
// blocks, odd chunk sizes, a data block cut short) is not taken: the caller hands those
// files to the library, which decodes them as it always did.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace sf {
class SoundBuffer;
}

namespace game {

struct WavSamples {
    // The first sample's byte offset in the file, and the count over all channels.
    size_t offset = 0;
    uint64_t count = 0;
    unsigned channels = 0;
    unsigned sampleRate = 0;
};

// True when `bytes` hold a plain 16-bit PCM WAV file with at least one sample.
bool findWavSamples(const unsigned char* bytes, size_t size, WavSamples& out);

} // namespace game

namespace game {

// Loads a sound file into a buffer: a plain 16-bit WAV file as ready samples (the same ones
// the library's reader would give), every other file and one that cannot be read through the
// library. Safe to call from several threads at once, each with its own buffer.
bool loadSoundBuffer(sf::SoundBuffer& buffer, const std::string& path);

// Runs `open` (anything that opens a file through the audio library's readers, a sound buffer or
// a music stream) so that the first such open of the process runs alone: the library fills its
// table of file readers on that first open, unguarded. Later opens may run beside each other.
bool openThroughAudioLibrary(const std::function<bool()>& open);

} // namespace game
