#pragma once
// Small synthesis kit for the game's sounds and music: deterministic noise, oscillators,
// filters, envelopes, a reverb and the file writers. Everything works on float samples at
// one fixed rate; nothing reads a clock, so the same code always gives the same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace contentgen::snd {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2.0 * PI;

using Mono = std::vector<float>;

struct Stereo {
    Mono left, right;
    explicit Stereo(size_t n = 0) : left(n, 0.f), right(n, 0.f) {}
    size_t size() const { return left.size(); }
};

inline size_t samples(double seconds) { return static_cast<size_t>(std::lround(seconds * RATE)); }
inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A fixed-seed generator (xorshift64*), cheap enough to draw per sample.
class Noise {
public:
    explicit Noise(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (!s) s = 1;
    }
    uint64_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 0x2545F4914F6CDD1Dull;
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    float white() { return static_cast<float>(uniform() * 2.0 - 1.0); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t s;
};

// Brownish noise: integrated white noise with a leak, for rumbles and wind.
class BrownNoise {
public:
    explicit BrownNoise(uint64_t seed) : rng(seed) {}
    float next() {
        z = z * 0.995f + rng.white() * 0.1f;
        return z * 1.6f;
    }

private:
    Noise rng;
    float z = 0.f;
};

// Zero-delay-feedback state variable filter; its cutoff may change on every sample.
class Svf {
public:
    void set(double cutoffHz, double q) {
        cutoffHz = std::clamp(cutoffHz, 10.0, RATE * 0.45);
        g = static_cast<float>(std::tan(PI * cutoffHz / RATE));
        k = static_cast<float>(1.0 / q);
        a1 = 1.f / (1.f + g * (g + k));
    }
    // Runs one sample; the three outputs are then in low, band and high.
    void run(float x) {
        float v3 = x - ic2;
        float v1 = a1 * (ic1 + g * v3);
        float v2 = ic2 + g * v1;
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
    float lp(float x) { run(x); return low; }
    float bp(float x) { run(x); return band; }
    float hp(float x) { run(x); return high; }
    float low = 0.f, band = 0.f, high = 0.f;

private:
    float g = 0.1f, k = 1.f, a1 = 1.f, ic1 = 0.f, ic2 = 0.f;
};

// One-pole low-pass, for smoothing and gentle darkening.
class OnePole {
public:
    explicit OnePole(double cutoffHz = 1000.0) { set(cutoffHz); }
    void set(double cutoffHz) { a = static_cast<float>(1.0 - std::exp(-TAU * cutoffHz / RATE)); }
    float operator()(float x) { return z += a * (x - z); }

private:
    float a = 0.f, z = 0.f;
};

// Envelope shapes; t and the lengths are in seconds.
inline float decay(double t, double tau) { return t < 0 ? 0.f : static_cast<float>(std::exp(-t / tau)); }
inline float attackDecay(double t, double attack, double tau) {
    if (t < 0) return 0.f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / tau));
}
// Rises over attack, holds until length, then falls over release.
inline float arEnvelope(double t, double attack, double length, double release) {
    if (t < 0 || t > length + release) return 0.f;
    double a = t < attack ? t / attack : 1.0;
    if (t > length) a *= 1.0 - (t - length) / release;
    return static_cast<float>(a);
}
// Half-sine window over [0, length]: a swell that starts and ends at zero.
inline float swell(double t, double length) {
    if (t < 0 || t > length) return 0.f;
    return static_cast<float>(std::sin(PI * t / length));
}

// Buffer helpers.
void mixInto(Mono& dst, const Mono& src, double atSeconds, float gain = 1.f);
void fadeEdges(Mono& x, double inSeconds, double outSeconds);
// Turns a buffer that is `overlap` seconds longer than the wanted loop into a seamless loop:
// the extra tail is crossfaded (equal power) into the start.
void makeLoop(Mono& x, double overlapSeconds);
void makeLoop(Stereo& x, double overlapSeconds);
float peak(const Mono& x);
float rms(const Mono& x);
// Scales to the target RMS unless that would push the peak over peakCap.
void normalise(Mono& x, float targetRms, float peakCap);
void normalise(Stereo& x, float targetRms, float peakCap);

// A plain Schroeder reverb (four combs, two allpasses per channel). With wrap set the
// buffer is treated as a loop: the reverb runs over it twice and keeps the second pass,
// so the tail of the end rings on into the start.
void reverb(Stereo& x, float mix, float roomSize, bool wrap);
void reverb(Mono& x, float mix, float roomSize);

// Writers: 16-bit PCM; the extension picks WAV or OGG Vorbis. Safe to call from several
// threads at once. Return false when the file could not be written.
bool writeSound(const std::string& path, const Mono& x);
bool writeSound(const std::string& path, const Stereo& x);

} // namespace contentgen::snd
