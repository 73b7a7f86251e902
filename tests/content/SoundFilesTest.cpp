// Every sound and music file the sound manager loads must exist under data/, decode, last a
// sensible time and carry sound; looped sounds must join end to start without a click.
#include <gtest/gtest.h>

#include <SFML/Audio/InputSoundFile.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/media/SoundManager.h"

namespace {

enum class Kind { Effect, Silent, Ambience, Jingle, Music, Lament };

struct SoundFile {
    std::string path; // as the sound manager names it, "data/..."
    Kind kind;
};

// Every file the sound manager's tables name, each once, with what kind of sound it is.
std::vector<SoundFile> allSoundFiles() {
    std::vector<SoundFile> files;
    auto add = [&files](const std::string& path, Kind kind) {
        for (const SoundFile& f : files)
            if (f.path == path) return;
        files.push_back({path, kind});
    };
    for (int bank : {SOUND_BANK_INTERFACE, SOUND_BANK_AMBIENCE, SOUND_BANK_EFFECTS})
        for (const SoundFileEntry& e : soundBankFiles(bank)) {
            std::string path = e.file;
            bool jingle = path.rfind("data/music/", 0) == 0;
            if (path == "data/sfx/empty.wav") add(path, Kind::Silent);
            else add(path, jingle ? Kind::Jingle : bank == SOUND_BANK_AMBIENCE ? Kind::Ambience : Kind::Effect);
        }
    // The death tune is a short lament; every other stream is a piece of at least a minute.
    for (const SoundFileEntry& e : musicFiles())
        add(e.file, std::string(e.file) == "data/music/death.ogg" ? Kind::Lament : Kind::Music);
    return files;
}

// Test output names the file rather than dumping the record's bytes.
void PrintTo(const SoundFile& f, std::ostream* os) { *os << f.path; }

struct Decoded {
    bool ok = false;
    unsigned rate = 0;
    unsigned channels = 0;
    std::vector<float> mono; // channels averaged
    double seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0.0; }
};

// Decodes a file named as the game names it, relative to the game's working folder.
Decoded decode(const std::string& relativePath) {
    Decoded d;
    sf::InputSoundFile file;
    if (!file.openFromFile(testsupport::sourceDir() + "/" + relativePath)) return d;
    d.rate = file.getSampleRate();
    d.channels = file.getChannelCount();
    if (d.channels == 0) return d;
    std::vector<sf::Int16> pcm(static_cast<size_t>(file.getSampleCount()));
    pcm.resize(static_cast<size_t>(file.read(pcm.data(), pcm.size())));
    d.mono.resize(pcm.size() / d.channels);
    for (size_t i = 0; i < d.mono.size(); ++i) {
        float sum = 0.f;
        for (unsigned c = 0; c < d.channels; ++c) sum += pcm[i * d.channels + c] / 32768.f;
        d.mono[i] = sum / static_cast<float>(d.channels);
    }
    d.ok = !d.mono.empty();
    return d;
}

float rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return x.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
}

float peak(const std::vector<float>& x) {
    float p = 0.f;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

class SoundFileTest : public ::testing::TestWithParam<SoundFile> {};

TEST_P(SoundFileTest, DecodesWithSaneLengthAndSound) {
    const SoundFile& f = GetParam();
    Decoded d = decode(f.path);
    ASSERT_TRUE(d.ok) << f.path << " is missing or does not decode";
    EXPECT_GE(d.rate, 22050u) << f.path;
    if (f.kind == Kind::Silent) {
        // The stand-in for bank slots that must make no sound: short, and nothing but zeros.
        EXPECT_LE(d.seconds(), 0.02) << f.path;
        EXPECT_EQ(peak(d.mono), 0.f) << f.path;
        return;
    }
    double minSeconds = 0.02, maxSeconds = 10.0;
    switch (f.kind) {
    case Kind::Effect: case Kind::Silent: break;
    case Kind::Ambience: minSeconds = 1.0; break;
    case Kind::Jingle: minSeconds = 1.0; break;
    case Kind::Music: minSeconds = 60.0; maxSeconds = 600.0; break;
    case Kind::Lament: minSeconds = 3.0; maxSeconds = 20.0; break;
    }
    EXPECT_GE(d.seconds(), minSeconds) << f.path;
    EXPECT_LE(d.seconds(), maxSeconds) << f.path;
    // Audible, and not one loud click in silence.
    EXPECT_GT(peak(d.mono), 0.1f) << f.path;
    EXPECT_GT(rms(d.mono), 0.01f) << f.path;
    EXPECT_LE(peak(d.mono), 1.0f) << f.path;
}

// Test names from file paths: "sfx/rain.wav" becomes "sfx_rain_wav".
std::string testName(std::string path) {
    for (char& c : path)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return path;
}

TEST(SoundFiles, TablesNameEveryBankAndStream) {
    // 15 distinct interface files (one is listed twice), 25 ambience, 45 effects and jingles,
    // 19 distinct music files (the battle music is two streams).
    EXPECT_EQ(allSoundFiles().size(), 15u + 25u + 45u + 19u);
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundFileTest, ::testing::ValuesIn(allSoundFiles()),
                         [](const ::testing::TestParamInfo<SoundFile>& info) { return testName(info.param.path); });

// The largest step between neighbouring samples that the file itself makes 999 times in
// 1000: a seam that jumps further than that is heard as a click on every repeat.
float typicalLargestStep(const std::vector<float>& x) {
    std::vector<float> steps;
    for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps.empty() ? 0.f : steps[steps.size() * 999 / 1000];
}

class LoopSeamTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LoopSeamTest, EndJoinsStartWithoutAJump) {
    Decoded d = decode(GetParam());
    ASSERT_TRUE(d.ok) << GetParam();
    float seam = std::fabs(d.mono.back() - d.mono.front());
    EXPECT_LE(seam, typicalLargestStep(d.mono)) << GetParam();
    // The neighbourhood on both sides of the seam is just as loud: no fade to silence.
    size_t window = d.rate / 4;
    std::vector<float> head(d.mono.begin(), d.mono.begin() + window), tail(d.mono.end() - window, d.mono.end());
    EXPECT_GT(rms(head), rms(d.mono) * 0.2f) << GetParam();
    EXPECT_GT(rms(tail), rms(d.mono) * 0.2f) << GetParam();
}

// Sounds the game loops: the rain, the campfire, the typing sound and the fight music.
INSTANTIATE_TEST_SUITE_P(LoopedSounds, LoopSeamTest,
                         ::testing::Values("data/sfx/rain.wav", "data/sfx/firecrackling.wav",
                                           "data/sfx/letterwriting.ogg", "data/music/battle.ogg",
                                           "data/music/1.ogg"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return testName(info.param); });

TEST(MusicLoudness, TracksSitWithinTwoDecibelsOfEachOther) {
    float quietest = 1.f, loudest = 0.f;
    for (const SoundFile& f : allSoundFiles()) {
        if (f.kind != Kind::Music) continue;
        Decoded d = decode(f.path);
        ASSERT_TRUE(d.ok) << f.path;
        float r = rms(d.mono);
        quietest = std::min(quietest, r);
        loudest = std::max(loudest, r);
    }
    EXPECT_LE(20.f * std::log10(loudest / quietest), 2.f);
}

} // namespace
