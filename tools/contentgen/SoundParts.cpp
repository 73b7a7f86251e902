/*
 * Adds single synthesised events to a sample buffer. The builders end in addSignal, directly or
 * through one another, and hand it a closure that returns one sample for a time counted from the
 * event's start. Several closures carry a phase, filter or delay line from sample to sample, so
 * they depend on addSignal calling them once per sample in rising time order. Events are summed
 * onto what the buffer already holds.
 */
#include "SoundParts.h"

#include <algorithm>

namespace contentgen::snd {

void addSignal(Mono& x, double at, double seconds, const std::function<float(double)>& f) {
    // Times must not be negative, because samples casts to an unsigned size.
    size_t start = samples(at);
    size_t n = samples(seconds);
    if (start + n > x.size()) x.resize(start + n, 0.f);
    // The last t stays below seconds, so tails built from (seconds - t) do not go negative.
    for (size_t i = 0; i < n; ++i) x[start + i] += f(static_cast<double>(i) / RATE);
}

namespace {
void addSweep(Mono& x, double at, double seconds, double f0, double f1, float amp, double attack, double tau,
              bool hollow) {
    double phase = 0.0;
    // Both frequencies must be positive. Equal times give equal ratios: a glide from 200 to 800 Hz
    // passes 400 Hz halfway.
    double ratio = std::log(f1 / f0);
    addSignal(x, at, seconds, [&](double t) {
        double f = f0 * std::exp(ratio * t / seconds);
        // Summing the phase keeps the wave continuous while f moves; sin(TAU * f * t) would give a
        // wrong pitch during a glide.
        phase += TAU * f / RATE;
        double s = std::sin(phase);
        if (hollow) s += 0.33 * std::sin(3 * phase) + 0.18 * std::sin(5 * phase) + 0.1 * std::sin(7 * phase);
        // A short tail-off keeps the end of the span from clicking.
        double tail = std::min(1.0, (seconds - t) / 0.005);
        return static_cast<float>(s * amp * attackDecay(t, attack, tau) * tail);
    });
}
} // namespace

void addTone(Mono& x, double at, double seconds, double f0, double f1, float amp, double attack, double tau) {
    addSweep(x, at, seconds, f0, f1, amp, attack, tau, false);
}

void addHollowTone(Mono& x, double at, double seconds, double f0, double f1, float amp, double attack,
                   double tau) {
    addSweep(x, at, seconds, f0, f1, amp * 0.7f, attack, tau, true);
}

void addNoise(Mono& x, double at, double seconds, double c0, double c1, double q, float amp,
              const std::function<float(double)>& envelope, uint64_t seed) {
    Noise rng(seed);
    Svf filter;
    double ratio = std::log(c1 / c0);
    int count = 0;
    addSignal(x, at, seconds, [&](double t) {
        // Refreshes the coefficients every 16 samples, about 0.36 ms. Testing count before it is
        // incremented makes the first sample set them too.
        if ((count++ & 15) == 0) filter.set(c0 * std::exp(ratio * t / seconds), q);
        // Band-pass output scaled so that narrow bands keep their loudness.
        return filter.bp(rng.white()) * amp * envelope(t) * static_cast<float>(std::sqrt(q));
    });
}

void addModes(Mono& x, double at, const std::vector<double>& freqs, const std::vector<double>& taus,
              const std::vector<float>& amps) {
    double longest = 0.0;
    // After six time constants a mode has fallen to about 0.25 percent.
    for (double tau : taus) longest = std::max(longest, tau * 6.0);
    addSignal(x, at, longest, [&](double t) {
        double s = 0.0;
        // taus and amps need at least as many entries as freqs.
        for (size_t i = 0; i < freqs.size(); ++i)
            s += amps[i] * std::sin(TAU * freqs[i] * t) * std::exp(-t / taus[i]);
        return static_cast<float>(s * std::min(1.0, t / 0.0008));
    });
}

void addThump(Mono& x, double at, double freq, float amp, double tau, uint64_t seed) {
    addTone(x, at, tau * 6.0, freq * 1.8, freq, amp, 0.002, tau);
    addNoise(x, at, tau * 3.0, freq * 4.0, freq * 2.0, 0.8, amp * 0.4f,
             [tau](double t) { return attackDecay(t, 0.001, tau * 0.5); }, seed);
}

void addTick(Mono& x, double at, double freq, float amp, uint64_t seed) {
    addNoise(x, at, 0.02, freq, freq, 2.0, amp, [](double t) { return attackDecay(t, 0.0005, 0.003); }, seed);
    addTone(x, at, 0.04, freq, freq * 0.9, amp * 0.4f, 0.0005, 0.008);
}

void addBubble(Mono& x, double at, double freq, float amp, double seconds) {
    addTone(x, at, seconds, freq, freq * 2.2, amp, 0.003, seconds * 0.35);
}

void addPluck(Mono& x, double at, double freq, float amp, double seconds, double brightness, uint64_t seed) {
    Noise rng(seed);
    // The delay is a whole number of samples: 440 Hz gives 100.2, so 100.
    size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(RATE / freq)));
    Mono line(period);
    OnePole excite(800.0 + brightness * 8000.0);
    for (float& v : line) v = excite(rng.white());
    // Loss per round trip chosen so the string falls by 60 dB over the given time.
    float loss = static_cast<float>(std::pow(0.001, 1.0 / (seconds * freq)));
    // Brightness 0 averages two neighbouring samples equally, which dulls the string fastest; 1
    // weights them 0.95 and 0.05.
    float blend = static_cast<float>(0.5 + 0.45 * brightness);
    size_t pos = 0;
    float previous = 0.f;
    addSignal(x, at, seconds, [&](double t) {
        float v = line[pos];
        float filtered = (v * blend + previous * (1.f - blend)) * loss;
        // Keeps the sample as read; the filtered value would make the averaging recursive.
        previous = v;
        line[pos] = filtered;
        if (++pos == period) pos = 0;
        // A millisecond of attack and a short tail keep the edges free of clicks.
        double edges = std::min({1.0, t / 0.001, (seconds - t) / 0.02});
        return static_cast<float>(v * amp * edges);
    });
}

void addBell(Mono& x, double at, double freq, float amp, double seconds, double ratio, double index) {
    addSignal(x, at, seconds, [&](double t) {
        double env = attackDecay(t, 0.002, seconds * 0.3) * std::min(1.0, (seconds - t) / 0.02);
        // The index fades twice as fast as the loudness, so a rich strike settles towards a plain
        // sine.
        double mod = index * std::exp(-t / (seconds * 0.15)) * std::sin(TAU * freq * ratio * t);
        return static_cast<float>(amp * env * std::sin(TAU * freq * t + mod));
    });
}

} // namespace contentgen::snd
