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

namespace {

// The kind picks the length limits a file is held to, and Music also enters it in the loudness
// comparison. Lament exempts music/death.ogg from both music rules: it may last 3 to 20 seconds
// and its level is not compared.
enum class Kind { Effect, Ambience, Jingle, Music, Lament };

struct SoundFile {
    const char* path; // under data/
    Kind kind;
};

// Feeds both the per-file test and the loudness test, so a new row needs no further code. A path
// may appear only once, because the test name is built from it and GoogleTest rejects duplicate
// names.
const SoundFile FILES[] = {
    // interface bank
    {"sfx/click1.wav", Kind::Effect}, {"sfx/cancel.wav", Kind::Effect}, {"sfx/listselection.wav", Kind::Effect},
    {"sfx/randomize.wav", Kind::Effect}, {"sfx/empty.wav", Kind::Effect}, {"sfx/endturn.wav", Kind::Effect},
    {"sfx/menuselection.wav", Kind::Effect}, {"sfx/inventoryclick.wav", Kind::Effect},
    {"sfx/changevalue.wav", Kind::Effect}, {"sfx/pagechange.wav", Kind::Effect}, {"sfx/tabswitch.wav", Kind::Effect},
    {"sfx/loadship.wav", Kind::Effect}, {"sfx/unloadship.wav", Kind::Effect}, {"sfx/page.wav", Kind::Effect},
    {"sfx/scroll.wav", Kind::Effect},
    // ambience bank
    {"sfx/wind1.ogg", Kind::Ambience}, {"sfx/wind2.ogg", Kind::Ambience}, {"sfx/wind3.ogg", Kind::Ambience},
    {"sfx/wavecrush1.ogg", Kind::Ambience}, {"sfx/wavecrush2.ogg", Kind::Ambience},
    {"sfx/wavecrush3.ogg", Kind::Ambience}, {"sfx/birds1.ogg", Kind::Ambience}, {"sfx/birds2.wav", Kind::Ambience},
    {"sfx/birds3.wav", Kind::Ambience}, {"sfx/birds4.wav", Kind::Ambience}, {"sfx/birds5.ogg", Kind::Ambience},
    {"sfx/birds6.wav", Kind::Ambience}, {"sfx/eagle.wav", Kind::Ambience}, {"sfx/thunder1.wav", Kind::Ambience},
    {"sfx/thunder2.wav", Kind::Ambience}, {"sfx/birds7.wav", Kind::Ambience},
    {"sfx/cricketfrogs.wav", Kind::Ambience}, {"sfx/seagull1.wav", Kind::Ambience},
    {"sfx/seagull2.wav", Kind::Ambience}, {"sfx/seagull3.wav", Kind::Ambience}, {"sfx/seagull4.wav", Kind::Ambience},
    {"sfx/cave1.wav", Kind::Ambience}, {"sfx/cave2.wav", Kind::Ambience}, {"sfx/cave3.wav", Kind::Ambience},
    {"sfx/insects.wav", Kind::Ambience},
    // effects bank
    {"sfx/disembark.wav", Kind::Effect}, {"sfx/footstep.wav", Kind::Effect}, {"sfx/drop.wav", Kind::Effect},
    {"sfx/restcomplete.wav", Kind::Effect}, {"sfx/drink.wav", Kind::Effect}, {"sfx/eat.wav", Kind::Effect},
    {"sfx/pickup.wav", Kind::Effect}, {"sfx/shipready.ogg", Kind::Effect}, {"sfx/axehit1.wav", Kind::Effect},
    {"sfx/axehit2.wav", Kind::Effect}, {"sfx/axehit3.wav", Kind::Effect}, {"sfx/axehit4.wav", Kind::Effect},
    {"sfx/timber.wav", Kind::Effect}, {"sfx/rain.wav", Kind::Ambience}, {"music/questcomplete.ogg", Kind::Jingle},
    {"music/villagediscovered.ogg", Kind::Jingle}, {"music/acceptquest.ogg", Kind::Jingle},
    {"sfx/attack_melee.wav", Kind::Effect}, {"sfx/attack_ranged.wav", Kind::Effect},
    {"sfx/bearattack.wav", Kind::Effect}, {"sfx/arrowland.wav", Kind::Effect}, {"music/newland.ogg", Kind::Jingle},
    {"sfx/letterwriting.ogg", Kind::Effect}, {"sfx/nextdialog.wav", Kind::Effect},
    {"music/levelup.ogg", Kind::Jingle}, {"sfx/wavecrush_ship1.wav", Kind::Effect},
    {"sfx/wavecrush_ship2.wav", Kind::Effect}, {"sfx/wavecrush_ship3.wav", Kind::Effect},
    {"sfx/townevent.wav", Kind::Effect}, {"sfx/icecracking.wav", Kind::Effect}, {"sfx/pickaxehit1.wav", Kind::Effect},
    {"sfx/pickaxehit2.wav", Kind::Effect}, {"sfx/pickaxehit3.wav", Kind::Effect},
    {"sfx/footstep_snow.wav", Kind::Effect}, {"sfx/jumpinwater.wav", Kind::Effect},
    {"sfx/getoutofwater.wav", Kind::Effect}, {"sfx/shovel1.wav", Kind::Effect}, {"sfx/shovel2.wav", Kind::Effect},
    {"sfx/firecrackling.wav", Kind::Ambience}, {"sfx/jumpincave.wav", Kind::Effect},
    {"sfx/polishingtheshaft.wav", Kind::Effect}, {"sfx/putoutfire.wav", Kind::Effect},
    {"sfx/startfire.wav", Kind::Effect}, {"sfx/swimming.wav", Kind::Effect}, {"music/newsymbol.ogg", Kind::Jingle},
    // music streams
    {"music/menu.ogg", Kind::Music}, {"music/1.ogg", Kind::Music}, {"music/death.ogg", Kind::Lament},
    {"music/gameover.ogg", Kind::Music}, {"music/battle.ogg", Kind::Music}, {"music/2.ogg", Kind::Music},
    {"music/3.ogg", Kind::Music}, {"music/4.ogg", Kind::Music}, {"music/5.ogg", Kind::Music},
    {"music/6.ogg", Kind::Music}, {"music/7.ogg", Kind::Music}, {"music/8.ogg", Kind::Music},
    {"music/9.ogg", Kind::Music}, {"music/10.ogg", Kind::Music}, {"music/11.ogg", Kind::Music},
    {"music/12.ogg", Kind::Music}, {"music/13.ogg", Kind::Music}, {"music/14.ogg", Kind::Music},
    {"music/15.ogg", Kind::Music},
};

// Test output names the file rather than dumping the record's bytes.
void PrintTo(const SoundFile& f, std::ostream* os) { *os << f.path; }

struct Decoded {
    // Becomes true only once at least one whole frame is decoded, so front() and back() of mono
    // may be used after asserting it.
    bool ok = false;
    unsigned rate = 0;
    unsigned channels = 0;
    std::vector<float> mono; // channels averaged
    // mono holds one value per frame whatever the channel count, so the rate alone gives the
    // length: 88200 values at 44100 make 2 seconds.
    double seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0.0; }
};

Decoded decode(const std::string& relativePath) {
    Decoded d;
    sf::InputSoundFile file;
    if (!file.openFromFile(testsupport::sourceDir() + "/data/" + relativePath)) return d;
    d.rate = file.getSampleRate();
    d.channels = file.getChannelCount();
    // A channel count of zero would make the frame division below divide by zero.
    if (d.channels == 0) return d;
    std::vector<sf::Int16> pcm(static_cast<size_t>(file.getSampleCount()));
    // A read may deliver fewer samples than the file announced. Cutting the buffer to the
    // delivered count keeps leftover zeros from lengthening the sound and lowering its RMS.
    pcm.resize(static_cast<size_t>(file.read(pcm.data(), pcm.size())));
    // Samples of the channels are interleaved, so 7 samples in stereo give 3 frames and the odd
    // last one is dropped.
    d.mono.resize(pcm.size() / d.channels);
    for (size_t i = 0; i < d.mono.size(); ++i) {
        float sum = 0.f;
        // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1. Left 16384 with
        // right 0 averages to 0.25, while opposite channels cancel to silence.
        for (unsigned c = 0; c < d.channels; ++c) sum += pcm[i * d.channels + c] / 32768.f;
        d.mono[i] = sum / static_cast<float>(d.channels);
    }
    d.ok = !d.mono.empty();
    return d;
}

float rms(const std::vector<float>& x) {
    double sum = 0.0;
    // Summed in double because a track of minutes adds up millions of squares, and a float total
    // would lose the small ones. For {0.3, -0.4} the sum is 0.25, the mean 0.125 and the result
    // about 0.354.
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
    // These limits hold as they stand for Effect. Ambience and Jingle raise only the minimum and
    // so keep the 10 second maximum, while Music and Lament replace both.
    double minSeconds = 0.02, maxSeconds = 10.0;
    switch (f.kind) {
    case Kind::Effect: break;
    case Kind::Ambience: minSeconds = 1.0; break;
    case Kind::Jingle: minSeconds = 1.0; break;
    case Kind::Music: minSeconds = 60.0; maxSeconds = 600.0; break;
    case Kind::Lament: minSeconds = 3.0; maxSeconds = 20.0; break;
    }
    EXPECT_GE(d.seconds(), minSeconds) << f.path;
    EXPECT_LE(d.seconds(), maxSeconds) << f.path;
    // Audible, and not one loud click in silence.
    EXPECT_GT(peak(d.mono), 0.1f) << f.path;
    // The peak alone would accept a lone click: one full-scale sample in a second of silence at
    // 44100 has a peak of 1.0 but an RMS of only about 0.005, which fails here.
    EXPECT_GT(rms(d.mono), 0.01f) << f.path;
    EXPECT_LE(peak(d.mono), 1.0f) << f.path;
}

// Test names from file paths: "sfx/rain.wav" becomes "sfx_rain_wav".
std::string testName(std::string path) {
    // GoogleTest accepts only letters, digits and underscores in these names. The extension stays
    // in the name, so two files that differ only in it do not collide.
    for (char& c : path)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return path;
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundFileTest, ::testing::ValuesIn(FILES),
                         [](const ::testing::TestParamInfo<SoundFile>& info) { return testName(info.param.path); });

// The largest step between neighbouring samples that the file itself makes 999 times in
// 1000: a seam that jumps further than that is heard as a click on every repeat.
float typicalLargestStep(const std::vector<float>& x) {
    std::vector<float> steps;
    for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The index stays below the size for any non-empty list. With 2000 steps it is 1998, the
    // second largest, so a single freak step in the file cannot raise the limit for the seam.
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
    // Each window is a quarter of a second, 11025 values at 44100. A looped file must be at least
    // that long, or these iterators would leave the vector.
    std::vector<float> head(d.mono.begin(), d.mono.begin() + window), tail(d.mono.end() - window, d.mono.end());
    EXPECT_GT(rms(head), rms(d.mono) * 0.2f) << GetParam();
    EXPECT_GT(rms(tail), rms(d.mono) * 0.2f) << GetParam();
}

// Sounds the game loops: the rain, the campfire, the typing sound and the fight music.
INSTANTIATE_TEST_SUITE_P(LoopedSounds, LoopSeamTest,
                         ::testing::Values("sfx/rain.wav", "sfx/firecrackling.wav", "sfx/letterwriting.ogg",
                                           "music/battle.ogg", "music/1.ogg"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return testName(info.param); });

TEST(MusicLoudness, TracksSitWithinTwoDecibelsOfEachOther) {
    // An RMS lies between 0 and 1, so starting at the opposite ends lets the first track replace
    // both values.
    float quietest = 1.f, loudest = 0.f;
    for (const SoundFile& f : FILES) {
        if (f.kind != Kind::Music) continue;
        Decoded d = decode(f.path);
        // Stopping here matters: an empty track has an RMS of 0, which would become the divisor in
        // the ratio below.
        ASSERT_TRUE(d.ok) << f.path;
        float r = rms(d.mono);
        quietest = std::min(quietest, r);
        loudest = std::max(loudest, r);
    }
    // Comparing only the extremes covers every pair. RMS values of 0.10 and 0.125 are 1.9 dB apart
    // and pass; 0.10 and 0.13 are 2.3 dB apart and fail.
    EXPECT_LE(20.f * std::log10(loudest / quietest), 2.f);
}

} // namespace
