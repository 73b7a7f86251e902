#include "core/media/WavData.h"

#include <SFML/Audio/SoundBuffer.hpp>

#include <atomic>
#include <bit>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace game {

namespace {

uint32_t readLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t readLe16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::mutex firstLibraryOpen;
std::atomic<bool> libraryReadersReady{false};

// Reads a file whole into 16-bit words (the last one padded with a zero byte), so that the
// samples of a WAV file can be handed on where they lie; empty when it cannot be read.
std::vector<sf::Int16> fileWords(const std::string& path, size_t& size) {
    size = 0;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return {};
    const std::streamoff length = file.tellg();
    if (length <= 0) return {};
    std::vector<sf::Int16> words((static_cast<size_t>(length) + 1) / 2, 0);
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(words.data()), length)) return {};
    size = static_cast<size_t>(length);
    return words;
}

} // namespace

bool findWavSamples(const unsigned char* bytes, size_t size, WavSamples& out) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
    size_t pos = 12;
    bool haveFormat = false;
    WavSamples found;
    while (size - pos >= 8) {
        const unsigned char* chunk = bytes + pos;
        const uint32_t length = readLe32(chunk + 4);
        pos += 8;
        if (length > size - pos) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Only the plain 16-byte PCM block: the extended forms go to the library.
            if (length != 16 || readLe16(chunk + 8) != 1 || readLe16(chunk + 22) != 16) return false;
            found.channels = readLe16(chunk + 10);
            found.sampleRate = readLe32(chunk + 12);
            if (found.channels == 0 || found.sampleRate == 0) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || length < 2) return false;
            found.offset = pos;
            found.count = length / 2;
            out = found;
            return true;
        } else if (length % 2 != 0) {
            // A padded odd chunk is read differently by different readers: not ours to settle.
            return false;
        }
        pos += length;
    }
    return false;
}

bool loadSoundBuffer(sf::SoundBuffer& buffer, const std::string& path) {
    static_assert(std::endian::native == std::endian::little, "WAV samples are little-endian");
    size_t size = 0;
    const std::vector<sf::Int16> words = fileWords(path, size);
    WavSamples wav;
    if (size == 0 || !findWavSamples(reinterpret_cast<const unsigned char*>(words.data()), size, wav) ||
        wav.offset % 2 != 0)
        return openThroughAudioLibrary([&] { return buffer.loadFromFile(path); });
    return buffer.loadFromSamples(words.data() + wav.offset / 2, wav.count, wav.channels, wav.sampleRate);
}

bool openThroughAudioLibrary(const std::function<bool()>& open) {
    if (libraryReadersReady.load(std::memory_order_acquire)) return open();
    std::lock_guard<std::mutex> lock(firstLibraryOpen);
    const bool opened = open();
    libraryReadersReady.store(true, std::memory_order_release);
    return opened;
}

} // namespace game
