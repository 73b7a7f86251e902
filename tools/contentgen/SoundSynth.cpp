/*
 * Mixes, loops, levels and reverberates sample buffers in place, then writes them as 16-bit sound
 * files. The stereo versions mostly run the mono code on each side, but normalise takes one gain
 * for both. Anything that raises the level after normalise can push samples past full scale, where
 * toPcm clips them. A reverb with wrap set expects a buffer that makeLoop has already cut to its
 * final length.
 */
#include "SoundSynth.h"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace contentgen::snd {

void mixInto(Mono& dst, const Mono& src, double atSeconds, float gain) {
    size_t start = samples(atSeconds);
    if (start + src.size() > dst.size()) dst.resize(start + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void fadeEdges(Mono& x, double inSeconds, double outSeconds) {
    // Capped at the buffer length so that a short sound is not indexed outside; a zero length
    // skips the loop and its division.
    size_t in = std::min(samples(inSeconds), x.size());
    size_t out = std::min(samples(outSeconds), x.size());
    for (size_t i = 0; i < in; ++i) x[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / out;
}

void makeLoop(Mono& x, double overlapSeconds) {
    size_t overlap = samples(overlapSeconds);
    // The overlap may be at most half the buffer, so the start being written and the tail being
    // read stay apart. With 1000 samples and an overlap of 200 the loop keeps 800, and x[0]
    // becomes the old x[800], the sample that followed the new last one.
    if (overlap == 0 || overlap * 2 > x.size()) return;
    size_t n = x.size() - overlap;
    for (size_t i = 0; i < overlap; ++i) {
        double w = (PI / 2) * static_cast<double>(i) / overlap;
        x[i] = static_cast<float>(x[i] * std::sin(w) + x[n + i] * std::cos(w));
    }
    x.resize(n);
}

void makeLoop(Stereo& x, double overlapSeconds) {
    makeLoop(x.left, overlapSeconds);
    makeLoop(x.right, overlapSeconds);
}

float peak(const Mono& x) {
    float p = 0.f;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

float rms(const Mono& x) {
    if (x.empty()) return 0.f;
    double sum = 0.0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / x.size()));
}

namespace {
// Silence keeps a gain of 1. With RMS 0.05, peak 0.8, target 0.1 and cap 0.9 the target asks for
// 2, but the cap allows 1.125 and wins.
float gainFor(float r, float p, float targetRms, float peakCap) {
    if (p <= 0.f) return 1.f;
    float g = r > 0.f ? targetRms / r : peakCap / p;
    return std::min(g, peakCap / p);
}
} // namespace

void normalise(Mono& x, float targetRms, float peakCap) {
    float g = gainFor(rms(x), peak(x), targetRms, peakCap);
    for (float& v : x) v *= g;
}

void normalise(Stereo& x, float targetRms, float peakCap) {
    // Averages the power of both sides; a shared gain keeps the stereo balance.
    float r = std::sqrt((rms(x.left) * rms(x.left) + rms(x.right) * rms(x.right)) / 2.f);
    float g = gainFor(r, std::max(peak(x.left), peak(x.right)), targetRms, peakCap);
    for (float& v : x.left) v *= g;
    for (float& v : x.right) v *= g;
}

namespace {

class Comb {
public:
    Comb(size_t length, float feedback, float damp) : buf(length, 0.f), fb(feedback), d(damp) {}
    float run(float x) {
        float y = buf[pos];
        // Low-passes the feedback, so high frequencies die away sooner than low ones.
        z = y * (1.f - d) + z * d;
        buf[pos] = x + z * fb;
        if (++pos == buf.size()) pos = 0;
        return y;
    }

private:
    Mono buf;
    size_t pos = 0;
    float fb, d, z = 0.f;
};

class Allpass {
public:
    explicit Allpass(size_t length) : buf(length, 0.f) {}
    float run(float x) {
        float b = buf[pos];
        float y = b - x;
        buf[pos] = x + b * 0.5f;
        if (++pos == buf.size()) pos = 0;
        return y;
    }

private:
    Mono buf;
    size_t pos = 0;
};

struct ReverbChannel {
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    ReverbChannel(float roomSize, int spread) {
        const int combLengths[] = {1116, 1188, 1277, 1356};
        const int allpassLengths[] = {556, 441};
        // Feedback must stay below 1 or the tail would not die out; a roomSize from 0 to 1 gives
        // 0.70 to 0.98.
        for (int l : combLengths) combs.emplace_back(l + spread, 0.70f + 0.28f * roomSize, 0.3f);
        for (int l : allpassLengths) allpasses.emplace_back(l + spread);
    }
    float run(float x) {
        float y = 0.f;
        for (Comb& c : combs) y += c.run(x);
        for (Allpass& a : allpasses) y = a.run(y);
        return y * 0.25f;
    }
};

void reverbChannel(Mono& x, float mix, float roomSize, int spread, bool wrap) {
    if (x.empty()) return;
    ReverbChannel channel(roomSize, spread);
    size_t n = x.size();
    Mono wet(n, 0.f);
    size_t passes = wrap ? 2 : 1;
    // The second pass starts with the delay lines still full from the first and overwrites wet.
    for (size_t pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) wet[i] = channel.run(x[i] * 0.3f);
    // The dry part drops by only half the mix: 0.4 leaves 0.8 dry plus 0.4 wet.
    for (size_t i = 0; i < n; ++i) x[i] = x[i] * (1.f - mix * 0.5f) + wet[i] * mix;
}

} // namespace

void reverb(Stereo& x, float mix, float roomSize, bool wrap) {
    reverbChannel(x.left, mix, roomSize, 0, wrap);
    // The 23 extra samples per delay line keep the echoes of the two sides from coinciding, which
    // widens the sound.
    reverbChannel(x.right, mix, roomSize, 23, wrap);
}

void reverb(Mono& x, float mix, float roomSize) { reverbChannel(x, mix, roomSize, 0, false); }

namespace {

std::mutex openMutex;

bool writeInterleaved(const std::string& path, const std::vector<sf::Int16>& data, unsigned channels) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    sf::OutputSoundFile file;
    {
        // The Vorbis writer takes its stream serial number from rand(); seeding it from the
        // file name keeps the bytes the same from run to run and independent of thread order.
        std::lock_guard<std::mutex> lock(openMutex);
        // Hashes the name without its directory, so the output folder does not change the bytes.
        unsigned seed = 2166136261u;
        for (char c : std::filesystem::path(path).filename().string()) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
        std::srand(seed);
        if (!file.openFromFile(path, RATE, channels)) return false;
    }
    // Runs outside the lock, so threads can write their samples in parallel.
    file.write(data.data(), data.size());
    return true;
}

sf::Int16 toPcm(float v) {
    // Values beyond full scale would not fit 16 bits.
    v = std::clamp(v, -1.f, 1.f);
    return static_cast<sf::Int16>(std::lround(v * 32767.f));
}

} // namespace

bool writeSound(const std::string& path, const Mono& x) {
    std::vector<sf::Int16> data(x.size());
    for (size_t i = 0; i < x.size(); ++i) data[i] = toPcm(x[i]);
    return writeInterleaved(path, data, 1);
}

bool writeSound(const std::string& path, const Stereo& x) {
    std::vector<sf::Int16> data(x.size() * 2);
    for (size_t i = 0; i < x.size(); ++i) {
        data[2 * i] = toPcm(x.left[i]);
        data[2 * i + 1] = toPcm(x.right[i]);
    }
    return writeInterleaved(path, data, 2);
}

} // namespace contentgen::snd
