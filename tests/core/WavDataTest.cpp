// Plain 16-bit WAV files reach the sound buffers as ready samples: which layouts are taken, and
// that a buffer loaded that way holds exactly what the audio library's own reader gives.
#include <gtest/gtest.h>

#include <SFML/Audio/SoundBuffer.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/media/WavData.h"

namespace {

// Low byte first, as WAV requires: 0x1234 becomes 34 12. The braces build the string from two
// characters, so zero bytes are kept.
std::string wavPut16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// The low half goes first, so 44100 (0xAC44) becomes 44 AC 00 00.
std::string wavPut32(uint32_t v) { return wavPut16(static_cast<uint16_t>(v & 0xFFFF)) + wavPut16(static_cast<uint16_t>(v >> 16)); }

// The size field counts the body alone, not the 8-byte header. No pad byte follows an odd body, so
// the next chunk then starts at an odd offset.
std::string wavChunk(const std::string& id, const std::string& body) { return id + wavPut32(static_cast<uint32_t>(body.size())) + body; }

// The derived fields follow from the arguments: 2 channels of 16 bits give an align of 4, and at
// 22050 that makes 88200 bytes per second. The body is 16 bytes plus `extra` zeros, which the
// chunk size includes, so extra = 2 yields an 18-byte format block.
std::string wavFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t extra = 0) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return wavChunk("fmt ", wavPut16(tag) + wavPut16(channels) + wavPut32(rate) + wavPut32(rate * align) + wavPut16(align) + wavPut16(bits) +
                             std::string(extra, '\0'));
}

// Samples 0, 1, -1, 1000, ... as 16-bit little-endian words.
std::string wavSampleBytes(size_t count) {
    std::string bytes;
    // The values run -3000, -2003, -1006, -9, 988 and so on. Only the low 16 bits are kept, so
    // index 36 wraps from 32892 to -32644.
    for (size_t i = 0; i < count; ++i) bytes += wavPut16(static_cast<uint16_t>(static_cast<int16_t>(i * 997 - 3000)));
    return bytes;
}

// The RIFF size covers the "WAVE" tag and the chunks but not the first 8 bytes, hence the 4.
std::string wavRiff(const std::string& chunks) { return "RIFF" + wavPut32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

bool wavFind(const std::string& file, game::WavSamples& out) {
    return game::findWavSamples(reinterpret_cast<const unsigned char*>(file.data()), file.size(), out);
}

} // namespace

// Offset 44 is the 12-byte RIFF header, the 24-byte format chunk and the 8-byte data header; a
// LIST chunk with 4 bytes of body adds 12, giving 56. The count covers all channels together, so
// the stereo file reports 8 samples, not 4 pairs. A 5-byte data body counts as 2 samples.
TEST(WavSamples, PlainPcm16LayoutsAreFound) {
    struct Case {
        const char* name;
        std::string file;
        size_t offset;
        uint64_t count;
        unsigned channels, rate;
    } cases[] = {
        {"mono", wavRiff(wavFormat(1, 1, 44100, 16) + wavChunk("data", wavSampleBytes(10))), 44, 10, 1, 44100},
        {"stereo", wavRiff(wavFormat(1, 2, 22050, 16) + wavChunk("data", wavSampleBytes(8))), 44, 8, 2, 22050},
        {"an even chunk before the data", wavRiff(wavFormat(1, 1, 8000, 16) + wavChunk("LIST", "abcd") + wavChunk("data", wavSampleBytes(3))),
         56, 3, 1, 8000},
        {"an odd byte after the last sample", wavRiff(wavFormat(1, 1, 8000, 16) + wavChunk("data", wavSampleBytes(2) + "x")), 44, 2, 1,
         8000},
    };
    for (const Case& c : cases) {
        game::WavSamples found;
        ASSERT_TRUE(wavFind(c.file, found)) << c.name;
        EXPECT_EQ(found.offset, c.offset) << c.name;
        EXPECT_EQ(found.count, c.count) << c.name;
        EXPECT_EQ(found.channels, c.channels) << c.name;
        EXPECT_EQ(found.sampleRate, c.rate) << c.name;
    }
}

// A false result does not mean the file is bad: 8-bit sound is refused here yet still loads
// through loadSoundBuffer in the next test. Most cases change one thing in a file that would
// otherwise be accepted, so each points at a single condition.
TEST(WavSamples, EverythingElseIsLeftToTheLibrary) {
    const std::string data = wavChunk("data", wavSampleBytes(4));
    // The accepted layout that the tag and length cases cut up: bytes 0 to 3 hold "RIFF" and 8 to
    // 11 hold "WAVE". Dropping its last byte leaves the data chunk declaring more than the file
    // holds.
    const std::string whole = wavRiff(wavFormat(1, 1, 44100, 16) + data);
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + whole.substr(4)},
        {"not WAVE", whole.substr(0, 8) + "AVI " + whole.substr(12)},
        {"8-bit samples", wavRiff(wavFormat(1, 1, 44100, 8) + data)},
        {"24-bit samples", wavRiff(wavFormat(1, 1, 44100, 24) + data)},
        {"floating point", wavRiff(wavFormat(3, 1, 44100, 16) + data)},
        {"extended format block", wavRiff(wavFormat(1, 1, 44100, 16, 2) + data)},
        {"no channels", wavRiff(wavFormat(1, 0, 44100, 16) + data)},
        {"no sample rate", wavRiff(wavFormat(1, 1, 0, 16) + data)},
        {"data before the format", wavRiff(data + wavFormat(1, 1, 44100, 16))},
        {"no data", wavRiff(wavFormat(1, 1, 44100, 16))},
        {"no samples", wavRiff(wavFormat(1, 1, 44100, 16) + wavChunk("data", ""))},
        {"an odd chunk before the data", wavRiff(wavFormat(1, 1, 44100, 16) + wavChunk("junk", "abc") + data)},
        {"data cut short", whole.substr(0, whole.size() - 1)},
        {"a chunk header cut short", wavRiff(wavFormat(1, 1, 44100, 16)) + "da"},
    };
    for (const Case& c : cases) {
        game::WavSamples found;
        EXPECT_FALSE(wavFind(c.file, found)) << c.name;
    }
}

TEST(WavSamples, BufferHoldsTheLibrarysOwnSamples) {
    testsupport::TempDir dir;
    // Files the library writes itself, and hand-made ones with a chunk before the data.
    std::vector<sf::Int16> tone(3001);
    // Steps of 7919 modulo 65536 spread the samples over the whole signed range, starting -32768,
    // -24849, -16930. No value repeats within the 3001 samples, so a shifted or swapped sample
    // would show up in the comparison.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<sf::Int16>((i * 7919) % 65536 - 32768);
    sf::SoundBuffer mono, stereo;
    ASSERT_TRUE(mono.loadFromSamples(tone.data(), tone.size(), 1, 44100));
    // A stereo buffer needs an even number of samples, so the last of the 3001 is left out.
    ASSERT_TRUE(stereo.loadFromSamples(tone.data(), tone.size() - 1, 2, 22050));
    ASSERT_TRUE(mono.saveToFile(dir.file("mono.wav")));
    ASSERT_TRUE(stereo.saveToFile(dir.file("stereo.wav")));
    dir.write("listed.wav", wavRiff(wavFormat(1, 1, 11025, 16) + wavChunk("LIST", "INFOabcd") + wavChunk("data", wavSampleBytes(501))));
    // Left to the library, loaded all the same.
    dir.write("eight.wav", wavRiff(wavFormat(1, 1, 8000, 8) + wavChunk("data", "\x01\x80\xff\x40")));
    // Each file is loaded twice, by the library and by loadSoundBuffer, and the two buffers must
    // agree. The library's result is the reference, so no expected samples are written out by
    // hand.
    for (const char* name : {"mono.wav", "stereo.wav", "listed.wav", "eight.wav"}) {
        sf::SoundBuffer library, ours;
        ASSERT_TRUE(library.loadFromFile(dir.file(name))) << name;
        ASSERT_TRUE(game::loadSoundBuffer(ours, dir.file(name))) << name;
        EXPECT_EQ(ours.getChannelCount(), library.getChannelCount()) << name;
        EXPECT_EQ(ours.getSampleRate(), library.getSampleRate()) << name;
        // Equal counts are required before the comparison below, which walks both arrays by our
        // count and would otherwise read past the end of a shorter library buffer.
        ASSERT_EQ(ours.getSampleCount(), library.getSampleCount()) << name;
        EXPECT_TRUE(std::equal(ours.getSamples(), ours.getSamples() + ours.getSampleCount(), library.getSamples()))
            << name;
    }
    // A file that is not there, or holds no sound, fails as the library's load does.
    dir.write("broken.wav", "RIFF....WAVEfmt ");
    // broken.wav ends right after the "fmt " tag, without even a chunk size. On failure the fresh
    // buffer must still hold no samples.
    for (const char* name : {"missing.wav", "broken.wav"}) {
        sf::SoundBuffer ours;
        EXPECT_FALSE(game::loadSoundBuffer(ours, dir.file(name))) << name;
        EXPECT_EQ(ours.getSampleCount(), 0u) << name;
    }
}
