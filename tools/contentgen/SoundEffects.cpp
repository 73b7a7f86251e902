// The game's sound effects and ambience, made from noise, sines and a few physical models.
// Every effect is mono 16-bit at 44.1 kHz and normalised to one loudness; the game's
// per-sound volumes then balance them against each other.
#include <cstdio>
#include <utility>

#include "Generators.h"
#include "SoundParts.h"

namespace contentgen::snd {
namespace {

// Renders game sounds in memory and writes them out. A recipe builds one buffer by mixing layers
// into it at given start times, usually with room reverb and trimming last, and a table binds the
// recipe to an output path and a loop flag. The generator at the end walks that table: it calls
// the recipe, fades the sound unless it loops, sets its level and writes it. Random choices come
// from generators with fixed seeds, so adding or reordering draws changes what follows in that
// recipe. Filters, phases and counters live in the recipe and advance once per sample, in time
// order.
constexpr float EFFECT_RMS = 0.16f;
constexpr float EFFECT_PEAK = 0.89f;

// Smooth random wobble between 0 and 1, one new value every `step` seconds.
class SlowRandom {
public:
    // Two values are drawn at once because at() needs both ends of the current step. The step must
    // be above zero, or the catch-up loop in at() would never end.
    SlowRandom(uint64_t seed, double stepSeconds) : rng(seed), step(stepSeconds) {
        a = static_cast<float>(rng.uniform());
        b = static_cast<float>(rng.uniform());
    }
    // Time may only move forward between calls, since passed values are thrown away. Asking twice
    // for the same time is fine and gives the same answer, which wind() relies on.
    float at(double t) {
        // Catches up however many steps have passed. With a step of 0.7, t = 1.0 shifts once: b
        // moves into a, a new b is drawn and index becomes 1.
        while (t >= (index + 1) * step) {
            a = b;
            b = static_cast<float>(rng.uniform());
            ++index;
        }
        double f = (t - index * step) / step;
        // Flattens the slope at both ends of a step, so the curve has no corner where one step
        // meets the next. For t = 1.0 and a step of 0.7, f goes from 0.43 to 0.39, and the result
        // lies 39% of the way from a to b.
        f = f * f * (3.0 - 2.0 * f);
        return static_cast<float>(a + (b - a) * f);
    }

private:
    Noise rng;
    double step;
    int index = 0;
    float a = 0.f, b = 0.f;
};

// Adds everything past `length` seconds back onto the start: sparse events then wrap
// around a loop exactly, with nothing lost at the seam.
void foldLoop(Mono& x, double length) {
    // The length must come to at least one sample, as n is the divisor below. In a 6 s loop of
    // 264600 samples, a tail sample at index 264610 is added onto index 10. Sources lie at n or
    // beyond and targets below n, so nothing is folded twice. A buffer that is too short is padded
    // with silence, so the result has n samples either way.
    size_t n = samples(length);
    for (size_t i = n; i < x.size(); ++i) x[i % n] += x[i];
    x.resize(n, 0.f);
}

// Cuts a sound to its length, places it in a room and softens its edges.
void inRoom(Mono& x, double seconds, float reverbMix, float roomSize, double fadeIn, double fadeOut) {
    // The dry sound is cut or padded first, so the reverb works on the final material. The fades
    // come last because they must also cover what the reverb added.
    x.resize(samples(seconds), 0.f);
    reverb(x, reverbMix, roomSize);
    fadeEdges(x, fadeIn, fadeOut);
}

// Many tiny noise grains: gravel, crunchy food, snow, dry grass.
void addCrunch(Mono& x, double at, double seconds, int grains, double lowHz, double highHz, float amp,
               uint64_t seed) {
    // The duration must be above zero because the loudness formula divides by it. The last grains
    // may ring up to 24 ms past the end, as a grain lasts six times a tau of at most 4 ms.
    Noise rng(seed);
    for (int i = 0; i < grains; ++i) {
        // The power crowds grains towards the start: a draw of 0.5 becomes 0.38, so about half of
        // them fall in the first 38% of the time.
        double t = at + seconds * std::pow(rng.uniform(), 1.4);
        double f = rng.range(lowHz, highHz);
        // Later grains are quieter: the last factor falls from 1.0 at the start to 0.4 at the end,
        // on top of the random level.
        float a = amp * static_cast<float>(rng.range(0.3, 1.0)) * static_cast<float>(1.0 - 0.6 * (t - at) / seconds);
        double tau = rng.range(0.001, 0.004);
        addNoise(x, t, tau * 6, f, f, 1.5, a, [tau](double s) { return attackDecay(s, 0.0003, tau); }, rng.next());
    }
}

// Stick-slip creaking: a pulse train at a gliding rate, rung through a wooden resonance.
void addCreak(Mono& x, double at, double seconds, double rate0, double rate1, double resonance, float amp,
              uint64_t seed) {
    // The phase counts fractions of a pulse period and gains rate / RATE per sample, so a rate of
    // 70 fires about once in 630 samples. Filter and phase are kept outside the callback because
    // they must carry over from sample to sample.
    Noise rng(seed);
    Svf body;
    body.set(resonance, 7.0);
    double phase = 0.0;
    addSignal(x, at, seconds, [&](double t) {
        double rate = rate0 + (rate1 - rate0) * t / seconds;
        // The noise makes the steps uneven, which roughens the spacing of the pulses while their
        // average rate still follows the glide.
        phase += rate / RATE * (1.0 + 0.3 * rng.white());
        float pulse = 0.f;
        if (phase >= 1.0) {
            // Subtracting one keeps the overshoot for the next period. Resetting to zero would
            // lose it and make the pulses slightly too slow.
            phase -= 1.0;
            pulse = 1.f;
        }
        return body.bp(pulse * 4.f + rng.white() * 0.02f) * amp * swell(t, seconds);
    });
}

// A whoosh through the air: band-passed noise rising and falling.
void addWhoosh(Mono& x, double at, double seconds, double c0, double c1, float amp, uint64_t seed) {
    addNoise(x, at, seconds, c0, c1, 1.2, amp,
             [seconds](double t) { float s = swell(t, seconds); return s * s; }, seed);
}

// A splash: a slap of low noise, a washing body and a few bubbles.
void addSplash(Mono& x, double at, float amp, double size, uint64_t seed) {
    // Size stretches the wash, its decay and the spread of the bubbles, while the opening slap
    // stays the same. It has to be well above 0.03, or the range of bubble times would turn round.
    Noise rng(seed);
    addNoise(x, at, 0.15, 1800, 900, 0.7, amp, [](double t) { return attackDecay(t, 0.002, 0.03); }, rng.next());
    addNoise(x, at + 0.01, 0.7 * size, 1400, 700, 0.8, amp * 0.6f,
             [size](double t) { return attackDecay(t, 0.03, 0.18 * size); }, rng.next());
    // The count is cut to a whole number: size 1.3 gives 15 bubbles and size 0.4 gives 4.
    int bubbles = static_cast<int>(12 * size);
    for (int i = 0; i < bubbles; ++i)
        addBubble(x, at + rng.range(0.02, 0.7 * size), rng.range(350, 1100), amp * static_cast<float>(rng.range(0.08, 0.25)),
                  rng.range(0.03, 0.07));
}

// --- interface ----------------------------------------------------------------------

// A click with a short pitched ring behind it.
Mono ringingClick(double clickHz, float clickAmp, double from, double to, float ringAmp, double seconds, double tau,
                  uint64_t seed) {
    // The seed only shapes the click; the ring is a plain tone gliding between the two pitches and
    // dying with tau.
    Mono x;
    addTick(x, 0, clickHz, clickAmp, seed);
    addTone(x, 0, seconds, from, to, ringAmp, 0.0005, tau);
    return x;
}

Mono click() { return ringingClick(3200, 0.8f, 1800, 1500, 0.3f, 0.035, 0.006, 11); }

Mono cancel() {
    Mono x;
    addHollowTone(x, 0, 0.09, 660, 620, 0.5f, 0.003, 0.04);
    addHollowTone(x, 0.08, 0.16, 440, 400, 0.5f, 0.003, 0.05);
    return x;
}

// A soft blip: a gliding tone with a faint upper partial and a click on its front.
Mono blip(double from, double to, double partial, double seconds, double tau, float tickAmp, uint64_t seed) {
    // The upper partial is a multiple of the main pitch at both ends of the glide, so the interval
    // stays the same throughout. It also decays faster, at three quarters of tau. The tick follows
    // the start pitch too: 900 Hz puts it at 2340 Hz.
    Mono x;
    addTone(x, 0, seconds, from, to, 0.55f, 0.002, tau);
    addTone(x, 0, seconds, from * partial, to * partial, 0.18f, 0.002, tau * 0.75);
    addTick(x, 0, from * 2.6, tickAmp, seed);
    return x;
}

Mono listSelection() { return blip(900, 1150, 2.0, 0.09, 0.025, 0.2f, 12); }

Mono randomize() {
    // Dice rattled in a cup and thrown on the table.
    Mono x;
    Noise rng(13);
    // The rattles sit in slots of about 21 ms with at most 15 ms of jitter, so they stay in order
    // and the last starts before 0.3 s. The main level falls with i from 0.4 to 0.14.
    for (int i = 0; i < 14; ++i) {
        double t = 0.3 * i / 14.0 + rng.range(0, 0.015);
        double f = rng.range(1800, 3600);
        addModes(x, t, {f, f * 1.63}, {0.008, 0.005}, {0.4f * static_cast<float>(1.0 - i / 20.0), 0.2f});
    }
    // The throw and its two bounces come at shrinking gaps, 90 ms and then 60 ms, and at falling
    // levels, as a settling die would.
    addModes(x, 0.36, {1500, 2480}, {0.02, 0.01}, {0.7f, 0.3f});
    addModes(x, 0.45, {1700, 2800}, {0.015, 0.008}, {0.4f, 0.2f});
    addModes(x, 0.51, {1650, 2700}, {0.01, 0.006}, {0.2f, 0.1f});
    return x;
}

// Stands in the bank slots that must make no sound: a valid file of a few milliseconds of zeros.
Mono silence() { return Mono(samples(0.005), 0.f); }

Mono endTurn() {
    Mono x;
    addBell(x, 0, 783.99, 0.45f, 0.9, 2.0, 1.5);
    addBell(x, 0.13, 1046.5, 0.45f, 1.2, 2.0, 1.5);
    reverb(x, 0.25f, 0.5f);
    return x;
}

Mono menuSelection() { return blip(1200, 1260, 1.5, 0.1, 0.03, 0.15f, 16); }

Mono inventoryClick() {
    Mono x;
    addModes(x, 0, {420, 1130, 2050}, {0.03, 0.015, 0.008}, {0.6f, 0.3f, 0.2f});
    addTick(x, 0, 2500, 0.4f, 17);
    return x;
}

Mono changeValue() { return ringingClick(2200, 0.5f, 1600, 1650, 0.4f, 0.04, 0.01, 18); }

Mono pageChange() {
    Mono x;
    // The 0.26 in the envelope repeats the length of the noise. Change both together, or the swell
    // no longer ends where the noise does. The same pairing recurs in other recipes here.
    addNoise(x, 0, 0.26, 1800, 4800, 0.7, 0.8f, [](double t) { float s = swell(t, 0.26); return s * s; }, 19);
    addTick(x, 0.2, 1500, 0.15f, 20);
    return x;
}

Mono tabSwitch() {
    Mono x;
    addTick(x, 0, 2600, 0.6f, 21);
    addTick(x, 0.035, 1900, 0.5f, 22);
    return x;
}

Mono loadShip() {
    // A crate set down on the deck, then the rope creaks as the hold takes the weight.
    Mono x;
    addThump(x, 0, 85, 0.9f, 0.06, 23);
    addModes(x, 0, {180, 410, 730}, {0.08, 0.04, 0.02}, {0.4f, 0.25f, 0.12f});
    // The creak slows from 70 to 40 pulses a second as the rope takes up the load; unloadShip()
    // runs it the other way, from 40 to 75.
    addCreak(x, 0.25, 0.5, 70, 40, 900, 0.35f, 24);
    reverb(x, 0.15f, 0.3f);
    return x;
}

Mono unloadShip() {
    // The rope creaks first, then the load lands on the sand.
    Mono x;
    addCreak(x, 0, 0.45, 40, 75, 800, 0.35f, 25);
    addThump(x, 0.42, 95, 0.8f, 0.05, 26);
    addCrunch(x, 0.42, 0.15, 25, 700, 2200, 0.25f, 27);
    reverb(x, 0.12f, 0.3f);
    return x;
}

Mono pageTurn() {
    Mono x;
    // The sine makes the paper flutter 23 times a second, moving the level between 0.2 and 1.0 of
    // the swell.
    addNoise(x, 0, 0.36, 2400, 3600, 0.8, 0.7f,
             [](double t) { return swell(t, 0.36) * static_cast<float>(0.6 + 0.4 * std::sin(TAU * 23 * t)); }, 28);
    addCrunch(x, 0.05, 0.25, 20, 3000, 6000, 0.15f, 29);
    return x;
}

Mono scroll() {
    Mono x;
    addTick(x, 0, 3000, 0.5f, 30);
    addTick(x, 0.04, 2800, 0.4f, 31);
    addTick(x, 0.08, 2600, 0.3f, 32);
    return x;
}

// --- ambience ----------------------------------------------------------------------

Mono wind(uint64_t seed, double seconds, double centre) {
    // Four random streams start from seed to seed + 3, so gust strength, filter sweep and the two
    // noises move independently. Gusts drive loudness while the sweep drives pitch.
    Mono x;
    BrownNoise brown(seed);
    Noise white(seed + 1);
    SlowRandom gust(seed + 2, 0.7), sweep(seed + 3, 1.1);
    Svf body, whistle;
    int count = 0;
    addSignal(x, 0, seconds, [&](double t) {
        float g = gust.at(t);
        // Filters are retuned once in 32 samples, about 0.7 ms, which is fine enough for such a
        // slow sweep. The counter starts at zero so that the first sample already sets them. With
        // a centre of 420 the body moves between 252 and 630 Hz.
        if ((count++ & 31) == 0) {
            body.set(centre * (0.6 + 0.9 * sweep.at(t)), 1.3);
            whistle.set(centre * 2.2 * (0.8 + 0.5 * sweep.at(t)), 12.0);
        }
        float n = brown.next() * 0.6f + white.white() * 0.4f;
        // The whistle grows with the square of the gust, so it is heard mainly at the peaks: its
        // gain is 0.125 at g = 0.5 and 0.5 at g = 1. The body never falls silent, because it keeps
        // a floor of 0.25.
        float s = body.bp(n) * (0.25f + 0.9f * g) + whistle.bp(white.white()) * 0.5f * g * g;
        // Soft in and out, so the gust may start and stop anywhere.
        float edge = static_cast<float>(std::min({1.0, t / 1.2, (seconds - t) / 1.6}));
        return s * edge * edge;
    });
    return x;
}

Mono waveCrush(uint64_t seed, double seconds, double crashAt) {
    // The break must come after the start and more than a second before the end, since the foam's
    // duration is what remains after that second.
    Mono x;
    Noise rng(seed);
    Svf lp;
    SlowRandom wobble(seed + 1, 0.25);
    int count = 0;
    addSignal(x, 0, seconds, [&](double t) {
        double cutoff, amp;
        // Squaring u holds the swell back and lets it gather late: halfway up, the cutoff is 525
        // Hz of a final 1200.
        if (t < crashAt) { // the wave rises
            double u = t / crashAt;
            cutoff = 300 + 900 * u * u;
            amp = 0.15 + 0.45 * u * u;
        } else { // it breaks and washes out
            double u = (t - crashAt) / (seconds - crashAt);
            // The break opens the filter to 4500 Hz, then it closes along an exponential to about
            // 940 Hz at the end, so the wash grows duller as it runs out.
            cutoff = 4000 * std::exp(-u * 2.2) + 500;
            amp = std::min(1.0, (t - crashAt) / 0.05) * (0.3 + 0.7 * std::exp(-u * 3.0));
        }
        if ((count++ & 15) == 0) lp.set(cutoff, 0.7);
        float edge = static_cast<float>(std::min({1.0, t / 0.4, (seconds - t) / 0.8}));
        return lp.lp(rng.white()) * static_cast<float>(amp) * (0.7f + 0.6f * wobble.at(t)) * edge;
    });
    // Foam: fizzing grains as the water runs back.
    addCrunch(x, crashAt + 0.2, seconds - crashAt - 1.0, 180, 2500, 7000, 0.08f, seed + 2);
    return x;
}

// A new kind needs a length in addSyllable() and a slot in birds(). Without them it gets the short
// chirp timing and a steady pitch.
enum Syllable { CHIRP_DOWN, CHIRP_UP, TRILL, WHISTLE, WARBLE };

void addSyllable(Mono& x, double at, Syllable kind, double base, float amp, Noise& rng) {
    // These lengths must stay below the slots that birds() uses for the same kinds, or
    // neighbouring syllables would overlap: a trill lasts 0.35 s in a slot of 0.38.
    double seconds = kind == TRILL ? 0.35 : kind == WHISTLE ? 0.3 : kind == WARBLE ? 0.22 : 0.07;
    double phase = 0.0;
    // Only the trill and the warble use this rate, but it is drawn for the other kinds too, so the
    // number of draws does not depend on the kind.
    double rate = rng.range(24, 34);
    addSignal(x, at, seconds, [&](double t) {
        double u = t / seconds, f = base, env = swell(t, seconds);
        switch (kind) {
        case CHIRP_DOWN: f = base * (1.6 - 0.7 * u); break;
        case CHIRP_UP: f = base * (0.8 + 0.6 * u); break;
        // A rate of 30 packs about ten short notes into the 0.35 s. A note falls from 1.1 to 0.9
        // of the base, and the half sine brings it to zero at both ends, which hides the pitch
        // jump back up.
        case TRILL: {
            double cycle = std::fmod(t * rate, 1.0);
            f = base * (1.1 - 0.2 * cycle);
            env *= std::sin(PI * cycle);
            break;
        }
        case WHISTLE: f = base * (0.75 + 0.12 * u + 0.02 * std::sin(TAU * 9 * t)); break;
        case WARBLE: f = base * (1.0 + 0.18 * std::sin(TAU * rate * t)); break;
        }
        // The phase is summed sample by sample because the pitch moves. Multiplying a changing
        // frequency by the elapsed time would give the wrong pitch.
        phase += TAU * f / RATE;
        return static_cast<float>(amp * env * (std::sin(phase) + 0.08 * std::sin(2 * phase)));
    });
}

// A songbird phrase, and a quieter second bird answering from further off.
Mono birds(uint64_t seed, double seconds, std::vector<Syllable> song) {
    // No phrase starts in the last second, though a long one may still run past the end; inRoom()
    // cuts it there and fades the final 0.3 s. Even an empty song ends the loop, because the pause
    // moves time forward.
    Mono x;
    Noise rng(seed);
    double base = rng.range(2800, 4200);
    double t = 0.1;
    for (int phrase = 0; t < seconds - 1.0; ++phrase) {
        for (Syllable s : song) {
            addSyllable(x, t, s, base * rng.range(0.95, 1.05), 0.5f, rng);
            t += (s == TRILL ? 0.38 : s == WHISTLE ? 0.34 : s == WARBLE ? 0.25 : 0.1) + rng.range(0, 0.05);
        }
        t += rng.range(0.35, 0.7);
        // The answer comes after the first phrase and then after every second one. Its three notes
        // start 0.3 s before the next phrase and end 0.05 s before it. As the pause is at least
        // 0.35 s, they fit inside it and do not cover the main bird.
        if (phrase % 2 == 0) {
            double other = base * rng.range(0.7, 0.85);
            for (int i = 0; i < 3; ++i)
                addSyllable(x, t - 0.3 + i * 0.09, i == 2 ? CHIRP_UP : CHIRP_DOWN, other, 0.15f, rng);
        }
    }
    inRoom(x, seconds, 0.2f, 0.6f, 0.05, 0.3);
    return x;
}

Mono eagle() {
    Mono x;
    Noise rng(40);
    for (int call = 0; call < 2; ++call) {
        // The second call is longer and starts 0.3 s after the first has ended. Both are over by
        // 1.55 s, which leaves room for the echo within the 2 s total.
        double at = call * 0.85, seconds = call ? 0.7 : 0.55;
        double phase = 0.0;
        addSignal(x, at, seconds, [&](double t) {
            double u = t / seconds;
            double f = (2900 - 1000 * u * u) * (1.0 + 0.03 * std::sin(TAU * 17 * t));
            phase += TAU * f / RATE;
            double s = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
            // The last factor ramps to zero over the final 50 ms, so the call does not stop with a
            // step whatever level the decay has left.
            return static_cast<float>(0.35 * s * attackDecay(t, 0.03, seconds * 0.5) * std::min(1.0, (seconds - t) / 0.05));
        });
        addNoise(x, at, seconds, 3000, 2000, 2.0, 0.15f, [seconds](double t) { return swell(t, seconds); }, rng.next());
    }
    inRoom(x, 2.0, 0.35f, 0.8f, 0.01, 0.3);
    return x;
}

Mono thunder(uint64_t seed, double seconds, bool close) {
    Mono x;
    BrownNoise brown(seed);
    SlowRandom rolls(seed + 1, 0.35);
    Svf lp;
    // A near strike is brighter and hits within 50 ms, while a distant one is duller and takes 0.6
    // s to build. Only the near one gets the crack layers further down.
    lp.set(close ? 260 : 160, 0.7);
    addSignal(x, 0, seconds, [&](double t) {
        double env = attackDecay(t, close ? 0.05 : 0.6, seconds * 0.35) * std::min(1.0, (seconds - t) / 1.0);
        float r = rolls.at(t);
        // Squaring the roll value deepens the contrast between rumbles: the bracket gives 0.3 at r
        // = 0, 0.6 at 0.5 and 1.5 at 1.
        return lp.lp(brown.next()) * static_cast<float>(env) * (0.3f + 1.2f * r * r) * 2.f;
    });
    if (close) { // the crack of a near strike
        addNoise(x, 0, 0.6, 3000, 600, 0.5, 0.7f, [](double t) { return attackDecay(t, 0.004, 0.12); }, seed + 2);
        addCrunch(x, 0, 0.25, 40, 800, 4000, 0.3f, seed + 3);
    }
    reverb(x, 0.3f, 0.9f);
    return x;
}

Mono cricketFrogs() {
    Mono x;
    Noise rng(50);
    const double seconds = 6.0;
    // Two crickets chirping in threes.
    for (int cricket = 0; cricket < 2; ++cricket) {
        // A chirp is three pulses of 20 ms with 10 ms of silence between them. The second cricket
        // is higher and quieter, which sets it further away. The pitch is constant, so elapsed
        // time can go straight into the sine without a running phase.
        double f = cricket ? 4700 : 4300;
        float amp = cricket ? 0.12f : 0.2f;
        for (double t = rng.range(0, 0.3); t < seconds - 0.2; t += rng.range(0.42, 0.6))
            for (int pulse = 0; pulse < 3; ++pulse)
                addSignal(x, t + pulse * 0.03, 0.02, [f, amp](double s) {
                    return static_cast<float>(amp * swell(s, 0.02) * std::sin(TAU * f * s));
                });
    }
    // Frogs: throaty croaks made of fast pulses.
    for (int frog = 0; frog < 2; ++frog) {
        double f = frog ? 180 : 240;
        // No croak starts in the last half second and none lasts longer than 0.3 s, so none is cut
        // off by the trim at the end.
        for (double t = 0.4 + frog * 0.6; t < seconds - 0.5; t += rng.range(1.1, 1.8)) {
            double length = rng.range(0.18, 0.3);
            addSignal(x, t, length, [f, length](double s) {
                // Beats at 38 Hz chop the voice into a croak; squaring them later narrows the
                // pulses and widens the gaps.
                double pulses = 0.5 + 0.5 * std::sin(TAU * 38 * s);
                double body = std::sin(TAU * f * s) + 0.5 * std::sin(TAU * 2 * f * s) + 0.3 * std::sin(TAU * 3 * f * s);
                return static_cast<float>(0.22 * swell(s, length) * pulses * pulses * body);
            });
        }
    }
    inRoom(x, seconds, 0.2f, 0.5f, 0.3, 0.5);
    return x;
}

Mono seagull(uint64_t seed, int cries) {
    Mono x;
    Noise rng(seed);
    double t = 0.05;
    double base = rng.range(800, 1000);
    for (int i = 0; i < cries; ++i) {
        double seconds = rng.range(0.3, 0.45);
        double phase = 0.0;
        // Filter and phase are made anew for a cry, so nothing rings over from the one before.
        Svf nasal;
        nasal.set(1600, 1.2);
        double b = base * (1.0 - 0.05 * i);
        addSignal(x, t, seconds, [&](double s) {
            double u = s / seconds;
            // The pitch leaps up in the first quarter and then sags. With b = 900 it goes from 675
            // to 1170 Hz and down to about 799. Both branches give 1.3 at u = 0.25, so the curve
            // has no jump; keep that when changing either one.
            double f = u < 0.25 ? b * (0.75 + 2.2 * u) : b * (1.3 - 0.55 * (u - 0.25));
            phase += TAU * f / RATE;
            double saw = 0.0;
            // Six harmonics at falling strength make a sawtooth-like voice. Even the highest stays
            // under 8 kHz, well below half the sample rate, so none folds back as a false tone.
            for (int h = 1; h <= 6; ++h) saw += std::sin(h * phase) / h;
            return nasal.bp(static_cast<float>(saw)) * 0.8f * swell(s, seconds);
        });
        t += seconds + rng.range(0.08, 0.2);
    }
    // The time t already includes the gap after the last cry, and the further 0.6 s leaves space
    // for the echo.
    inRoom(x, t + 0.6, 0.25f, 0.6f, 0.01, 0.3);
    return x;
}

Mono cave(uint64_t seed, int drips, double moan) {
    Mono x;
    const double seconds = 4.5;
    Noise rng(seed);
    BrownNoise brown(seed + 1);
    Svf low, hollow;
    low.set(180, 0.7);
    SlowRandom drift(seed + 2, 0.8);
    int count = 0;
    addSignal(x, 0, seconds, [&](double t) {
        // The hollow tone drifts 15% either side of the given pitch. A moan of zero means no such
        // tone, and the gain two lines below then mutes this filter.
        if ((count++ & 31) == 0) hollow.set(moan * (0.85 + 0.3 * drift.at(t)), 9.0);
        float n = brown.next();
        return (low.lp(n) * 0.5f + hollow.bp(n) * (moan > 0 ? 0.6f : 0.f)) * swell(t, seconds);
    });
    for (int i = 0; i < drips; ++i) {
        // Drips are spread over equal slots and land in the first 70% of their slot, so two never
        // coincide. With three drips a slot is 1.1 s, the gaps are at least 0.33 s and the last
        // drip falls no later than 3.27 s.
        double at = 0.3 + (seconds - 1.2) * (i + rng.range(0.0, 0.7)) / drips;
        double f = rng.range(1200, 2400);
        addTone(x, at, 0.12, f, f * 1.6, 0.5f, 0.001, 0.03);
    }
    if (drips < 2) addThump(x, 2.1, 120, 0.3f, 0.05, seed + 3); // a loose stone
    reverb(x, 0.55f, 0.95f);
    fadeEdges(x, 0.3, 0.6);
    return x;
}

Mono caveInsects() {
    Mono x;
    const double seconds = 5.0;
    for (int fly = 0; fly < 3; ++fly) {
        Noise rng(60 + fly);
        SlowRandom path(70 + fly, 0.6);
        Svf wings;
        wings.set(1300 + 300 * fly, 2.0);
        double phase = 0.0, f0 = 210 + 55 * fly;
        addSignal(x, 0, seconds, [&](double t) {
            double p = path.at(t);
            // The same path value drives pitch here and loudness below, so a fly sounds higher and
            // louder as it comes near and lower and fainter as it leaves. For the first one, the
            // pitch moves between 189 and about 242 Hz.
            phase += (f0 * (0.9 + 0.25 * p)) / RATE;
            // Keeps the phase between 0 and 1, which the sawtooth formula needs to stay between -1
            // and 1.
            phase -= std::floor(phase);
            float saw = static_cast<float>(2 * phase - 1) + rng.white() * 0.1f;
            return wings.bp(saw) * static_cast<float>(0.3 * p * p * (0.7 + 0.3 * std::sin(TAU * 9 * t)));
        });
    }
    addCrunch(x, 1.5, 2.0, 40, 3000, 7000, 0.08f, 80); // chittering in the dark
    reverb(x, 0.4f, 0.8f);
    // The length is fixed only after the reverb, and the fade then closes the cut.
    x.resize(samples(seconds), 0.f);
    fadeEdges(x, 0.6, 0.8);
    return x;
}

// --- game effects ------------------------------------------------------------------

// A footstep: the heel's soft knock, the crunch of what is underfoot and its rustle.
struct Ground {
    // Field order matters, because the footsteps below fill this by position. For grass, 90 and
    // 0.02 are the knock, 0.13 and 45 the crunch, 2000 to 5000 its band, and 3500, 2500 and 0.04
    // the rustle.
    double knockHz, knockTau;
    double crunchSeconds;
    int grains;
    double lowHz, highHz;
    double rustleFrom, rustleTo, rustleTau;
};

Mono footstep(const Ground& g, uint64_t seed) {
    Mono x;
    // The three layers use seed, seed + 1 and seed + 2, so a new ground needs a seed at least
    // three away from the others to avoid sharing noise.
    addThump(x, 0, g.knockHz, 0.35f, g.knockTau, seed);
    addCrunch(x, 0.0, g.crunchSeconds, g.grains, g.lowHz, g.highHz, 0.35f, seed + 1);
    double tau = g.rustleTau;
    addNoise(x, 0, g.crunchSeconds + 0.02, g.rustleFrom, g.rustleTo, 0.6, 0.22f,
             [tau](double t) { return attackDecay(t, tau * 0.4, tau); }, seed + 2);
    return x;
}

// Dry grass: short and bright. Snow: longer, denser and darker, the squeak of packed flakes.
Mono footstepGrass() { return footstep({90, 0.02, 0.13, 45, 2000, 5000, 3500, 2500, 0.04}, 100); }
Mono footstepSnow() { return footstep({80, 0.03, 0.24, 90, 1200, 4200, 1800, 1200, 0.06}, 110); }

Mono disembark() {
    Mono x;
    addModes(x, 0, {160, 390}, {0.05, 0.03}, {0.4f, 0.2f}); // off the boat's plank
    addSplash(x, 0.05, 0.4f, 0.6, 120);
    addThump(x, 0.3, 100, 0.6f, 0.04, 121);
    addCrunch(x, 0.3, 0.14, 35, 800, 2600, 0.3f, 122);
    return x;
}

Mono drop() {
    Mono x;
    addThump(x, 0, 130, 0.9f, 0.04, 130);
    addModes(x, 0, {260, 590}, {0.04, 0.02}, {0.3f, 0.15f});
    addThump(x, 0.12, 140, 0.3f, 0.025, 131);
    return x;
}

Mono restComplete() {
    Mono x;
    // The bells start 0.15 s apart but ring for 1.5 s, so the rising notes pile up into a chord.
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) addBell(x, i * 0.15, notes[i], 0.35f, 1.5, 2.0, 1.2);
    reverb(x, 0.3f, 0.6f);
    return x;
}

Mono drink() {
    Mono x;
    Noise rng(140);
    for (int i = 0; i < 3; ++i) {
        double at = i * 0.38;
        addHollowTone(x, at, 0.16, 240, 430, 0.6f, 0.01, 0.05);
        addBubble(x, at + 0.05, rng.range(500, 800), 0.2f, 0.05);
        addNoise(x, at, 0.2, 400, 300, 0.8, 0.2f, [](double t) { return swell(t, 0.2); }, rng.next());
    }
    return x;
}

Mono eat() {
    Mono x;
    Noise rng(150);
    for (int i = 0; i < 3; ++i) {
        double at = i * 0.35;
        addCrunch(x, at, 0.11, 30, 1000, 3800, 0.5f, rng.next());
        addThump(x, at, 180, 0.3f, 0.02, rng.next());
    }
    // The chewing starts after the third bite, which ends at about 0.81 s, and uses a lower,
    // quieter band than the bites.
    addCrunch(x, 1.0, 0.35, 25, 700, 2000, 0.2f, rng.next()); // chewing
    return x;
}

Mono pickup() {
    Mono x;
    addNoise(x, 0, 0.12, 2000, 3500, 0.7, 0.4f, [](double t) { return swell(t, 0.12); }, 160);
    addTone(x, 0.06, 0.09, 700, 900, 0.4f, 0.003, 0.03);
    addTone(x, 0.13, 0.12, 1050, 1080, 0.35f, 0.003, 0.04);
    return x;
}

Mono shipReady() {
    // A short horn call over a bell: the good-news sting.
    Mono x;
    const double notes[] = {392.0, 523.25, 659.25, 783.99};
    // The first three notes are played one after another as the call; the upper three are then
    // held together from 0.45 s. The middle two belong to both, and the last short note overlaps
    // the chord slightly, so no gap opens.
    for (int i = 0; i < 3; ++i) addHollowTone(x, i * 0.14, 0.2, notes[i], notes[i], 0.35f, 0.015, 0.15);
    for (int i = 1; i < 4; ++i) addHollowTone(x, 0.45, 1.4, notes[i], notes[i], 0.28f, 0.02, 0.6);
    addBell(x, 0.45, 1567.98, 0.25f, 1.6, 3.0, 1.0);
    reverb(x, 0.3f, 0.6f);
    return x;
}

Mono axeHit(uint64_t seed) {
    Mono x;
    Noise rng(seed);
    // The wood's pitch is random, but the other two modes are fixed multiples of it, so
    // differently seeded hits still sound like the same material. A draw of 400 Hz gives 920 and
    // 1640 above it.
    double f = rng.range(360, 520);
    addTick(x, 0, rng.range(2500, 3500), 0.9f, rng.next());
    addModes(x, 0, {f, f * 2.3, f * 4.1}, {0.06, 0.03, 0.015}, {0.7f, 0.35f, 0.2f});
    addNoise(x, 0, 0.08, 1200, 900, 1.0, 0.5f, [](double t) { return attackDecay(t, 0.001, 0.02); }, rng.next());
    addCrunch(x, 0.01, 0.08, 10, 1500, 4000, 0.2f, rng.next()); // chips flying
    reverb(x, 0.12f, 0.4f);
    return x;
}

Mono timber() {
    Mono x;
    // The creaks slow down, from 40 pulses a second to 14, as the trunk gives way. The later times
    // hang together: the snap at 1.55 cuts into the last creaking, the rush of air begins at 1.8
    // and is still sounding when the trunk lands at 2.6.
    addCreak(x, 0.0, 1.6, 40, 14, 480, 0.5f, 170);
    addCreak(x, 0.4, 1.2, 25, 10, 320, 0.35f, 171);
    addNoise(x, 1.55, 0.6, 3000, 800, 0.6, 0.7f, [](double t) { return attackDecay(t, 0.003, 0.08); }, 172);
    addTick(x, 1.55, 2000, 0.8f, 173);
    addWhoosh(x, 1.8, 0.9, 1500, 3500, 0.4f, 174); // leaves rushing through the air
    addThump(x, 2.6, 55, 1.0f, 0.25, 175);
    addNoise(x, 2.6, 1.4, 1500, 300, 0.6, 0.6f, [](double t) { return attackDecay(t, 0.005, 0.35); }, 176);
    addCrunch(x, 2.6, 0.6, 50, 1000, 4000, 0.3f, 177);
    reverb(x, 0.2f, 0.6f);
    return x;
}

Mono rain() {
    // A hiss bed crossfaded into a loop, with single drops wrapped around the same seam.
    const double seconds = 6.0;
    Mono bed;
    Noise rng(180);
    Svf band, soft;
    band.set(2500, 0.5);
    soft.set(6000, 0.7);
    SlowRandom swellRandom(181, 0.9);
    // The extra second is the material that makeLoop() needs for its crossfade. It has to match
    // the 1.0 passed there, so that the bed comes out at the intended length.
    addSignal(bed, 0, seconds + 1.0, [&](double t) {
        return soft.lp(band.bp(rng.white())) * (0.4f + 0.15f * swellRandom.at(t));
    });
    makeLoop(bed, 1.0);
    Mono drops;
    for (int i = 0; i < 900; ++i) {
        double at = rng.range(0, seconds);
        // About four drops in five are tiny noise ticks and the rest are short rising tones.
        if (rng.chance(0.8)) {
            double f = rng.range(3000, 8000);
            addNoise(drops, at, 0.01, f, f, 1.5, static_cast<float>(rng.range(0.05, 0.25)),
                     [](double t) { return attackDecay(t, 0.0003, 0.0015); }, rng.next());
        } else {
            addTone(drops, at, 0.03, rng.range(1800, 3500), rng.range(3500, 4500), static_cast<float>(rng.range(0.04, 0.12)),
                    0.001, 0.006);
        }
    }
    foldLoop(drops, seconds);
    // The sum indexes the drops by the length of the bed, so the bed must not be longer. Folding
    // has just fixed the drops at exactly the loop length.
    for (size_t i = 0; i < bed.size(); ++i) bed[i] += drops[i];
    return bed;
}

Mono attackMelee() {
    Mono x;
    // The swing is still fading when the blow lands at 0.17 s. The thump, tick and crunch share
    // that moment and must move together to be heard as one hit.
    addWhoosh(x, 0, 0.2, 600, 2200, 0.6f, 190);
    addThump(x, 0.17, 100, 1.0f, 0.05, 191);
    addTick(x, 0.17, 1800, 0.6f, 192);
    addCrunch(x, 0.17, 0.08, 15, 800, 2500, 0.3f, 193);
    return x;
}

Mono attackRanged() {
    Mono x;
    addPluck(x, 0, 98, 0.7f, 0.45, 0.6, 200); // the bowstring
    addTick(x, 0, 1400, 0.4f, 201);
    addWhoosh(x, 0.03, 0.35, 2600, 1400, 0.45f, 202);
    return x;
}

Mono bearAttack() {
    Mono x;
    Noise rng(210);
    // A new value every 30 ms roughens the growl by shaking the level of the sawtooth between 0.4
    // and 1.0, while the breath noise stays steady.
    SlowRandom rough(211, 0.03);
    Svf throat;
    throat.set(650, 1.5);
    double phase = 0.0;
    addSignal(x, 0, 0.95, [&](double t) {
        // The growl rises from 80 to 105 Hz in the middle and sinks back. The 0.95 here is the
        // full duration, and is repeated in the swell.
        double f = 80 + 25 * std::sin(PI * t / 0.95);
        phase += f / RATE;
        phase -= std::floor(phase);
        float saw = static_cast<float>(2 * phase - 1) * (0.4f + 0.6f * rough.at(t)) + rng.white() * 0.3f;
        return throat.lp(saw) * swell(t, 0.95) * 0.9f;
    });
    addWhoosh(x, 0.55, 0.25, 500, 1800, 0.5f, 212);
    addThump(x, 0.78, 90, 0.8f, 0.05, 213);
    return x;
}

Mono arrowLand() {
    Mono x;
    addTick(x, 0, 2000, 0.7f, 220);
    addThump(x, 0, 220, 0.6f, 0.02, 221);
    // The shaft quivering in the wood.
    addSignal(x, 0.01, 0.35, [](double t) {
        // Two sines are multiplied: 140 Hz is the tone, and 18 Hz opens and closes it as the shaft
        // swings, while the decay lets it die.
        return static_cast<float>(0.3 * std::sin(TAU * 140 * t) * (0.5 + 0.5 * std::sin(TAU * 18 * t)) * decay(t, 0.09));
    });
    return x;
}

Mono letterWriting() {
    // Pen strokes and taps that loop under animated text.
    const double seconds = 2.4;
    Mono x;
    Noise rng(230);
    for (double t = 0; t < seconds; t += rng.range(0.08, 0.15)) {
        addTick(x, t, rng.range(2500, 4200), static_cast<float>(rng.range(0.45, 0.8)), rng.next());
        addThump(x, t, 320, 0.12f, 0.01, rng.next());
    }
    // Leaves up to 0.2 s of ringing after the loop length for foldLoop() to wrap, so a tap near
    // the end rings on into the start.
    x.resize(samples(seconds + 0.2), 0.f);
    foldLoop(x, seconds);
    return x;
}

Mono nextDialog() {
    Mono x;
    addTone(x, 0, 0.12, 520, 780, 0.6f, 0.003, 0.035);
    addTone(x, 0, 0.12, 1040, 1560, 0.12f, 0.003, 0.02);
    return x;
}

Mono waveCrushShip(uint64_t seed, int slaps) {
    Mono x;
    Noise rng(seed);
    double at = 0.02;
    for (int i = 0; i < slaps; ++i) {
        addNoise(x, at, 0.3, 1500, 700, 0.7, 0.8f, [](double t) { return attackDecay(t, 0.005, 0.07); }, rng.next());
        addThump(x, at, 90, 0.4f, 0.06, rng.next()); // the hull answers
        addNoise(x, at + 0.05, 0.9, 3200, 2200, 0.8, 0.25f, [](double t) { return attackDecay(t, 0.05, 0.25); }, rng.next());
        at += rng.range(0.35, 0.55);
    }
    // The time at has already moved on past the last slap by at least 0.35 s, so another 0.9 s
    // holds its whole wash, which ends 0.95 s after the slap.
    x.resize(samples(at + 0.9), 0.f);
    fadeEdges(x, 0.005, 0.3);
    return x;
}

Mono townEvent() {
    Mono x;
    for (int strike = 0; strike < 2; ++strike) {
        addBell(x, strike * 0.9, 392.0, 0.5f, 2.4, 1.41, 2.5);
        addBell(x, strike * 0.9, 196.0, 0.2f, 2.4, 2.0, 0.5);
    }
    reverb(x, 0.35f, 0.8f);
    return x;
}

Mono iceCracking() {
    Mono x;
    Noise rng(240);
    addNoise(x, 0.1, 0.8, 260, 180, 3.0, 0.3f, [](double t) { return swell(t, 0.8); }, rng.next()); // the groan
    double at = 0.0;
    for (int i = 0; i < 7; ++i) {
        double f = rng.range(3000, 6000);
        addTick(x, at, f, static_cast<float>(rng.range(0.5, 0.9)), rng.next());
        addTone(x, at, 0.07, rng.range(3500, 4500), 1500, 0.35f, 0.0005, 0.02); // the ice's ping
        // Uneven gaps of 50 to 180 ms make the cracks run on irregularly. The low groan underneath
        // keeps its own fixed time and ties them together.
        at += rng.range(0.05, 0.18);
    }
    reverb(x, 0.2f, 0.5f);
    return x;
}

Mono pickaxeHit(uint64_t seed) {
    Mono x;
    Noise rng(seed);
    double f = rng.range(900, 1200);
    addTick(x, 0, 4000, 1.0f, rng.next());
    // The modes sit at fixed ratios, and the higher ones die sooner, so the ring starts bright and
    // turns mellow. At the top draw of 1200 Hz the highest reaches about 10.7 kHz, still below
    // half the sample rate.
    addModes(x, 0, {f, f * 2.76, f * 5.4, f * 8.93}, {0.15, 0.08, 0.05, 0.03}, {0.5f, 0.35f, 0.2f, 0.1f});
    addCrunch(x, 0.03, 0.22, 30, 900, 3500, 0.3f, rng.next()); // stone crumbling
    reverb(x, 0.15f, 0.5f);
    return x;
}

Mono jumpInWater() {
    Mono x;
    addSplash(x, 0, 1.0f, 1.3, 250);
    return x;
}

Mono getOutOfWater() {
    Mono x;
    Noise rng(260);
    addSplash(x, 0, 0.5f, 0.5, rng.next());
    addNoise(x, 0.05, 0.9, 2800, 1500, 0.8, 0.35f,
             [](double t) { return static_cast<float>(attackDecay(t, 0.03, 0.25) * (0.7 + 0.3 * std::sin(TAU * 11 * t))); },
             rng.next());
    for (int i = 0; i < 6; ++i) addBubble(x, rng.range(0.3, 1.1), rng.range(1500, 2500), 0.15f, 0.03);
    return x;
}

Mono shovel(uint64_t seed, double tossAt) {
    Mono x;
    Noise rng(seed);
    addModes(x, 0, {1800, 3900}, {0.03, 0.015}, {0.2f, 0.1f}); // the blade meets a stone
    addNoise(x, 0, 0.25, 1800, 900, 1.0, 0.5f, [](double t) { return swell(t, 0.25); }, rng.next());
    addCrunch(x, 0, 0.25, 40, 700, 2500, 0.35f, rng.next());
    // The toss should come after the scoop, which lasts 0.25 s; the table passes 0.35 and 0.28.
    // The earth is darker here than in the scoop, and the thump shares its start.
    addCrunch(x, tossAt, 0.3, 50, 500, 1500, 0.3f, rng.next());
    addThump(x, tossAt, 110, 0.3f, 0.04, rng.next());
    return x;
}

Mono fireCrackling() {
    const double seconds = 5.0;
    Mono bed;
    BrownNoise brown(270);
    Noise rng(271);
    Svf lp;
    lp.set(420, 0.7);
    SlowRandom flicker(272, 0.2);
    // Built like the rain: one second more than the loop for the crossfade, with single events
    // folded over the same seam afterwards. The low rumble flickers, but the faint hiss stays
    // constant.
    addSignal(bed, 0, seconds + 1.0, [&](double t) {
        return lp.lp(brown.next()) * (0.5f + 0.5f * flicker.at(t)) + rng.white() * 0.015f;
    });
    makeLoop(bed, 1.0);
    Mono pops;
    for (int i = 0; i < 110; ++i) {
        double at = rng.range(0, seconds);
        // Roughly one pop in seven is a heavy one, with a thump under its tick; the others are
        // ticks alone.
        if (rng.chance(0.15)) {
            addThump(pops, at, 420, 0.35f, 0.01, rng.next());
            addTick(pops, at, rng.range(1500, 3000), 0.6f, rng.next());
        } else {
            addTick(pops, at, rng.range(2000, 6000), static_cast<float>(rng.range(0.15, 0.5)), rng.next());
        }
    }
    foldLoop(pops, seconds);
    for (size_t i = 0; i < bed.size(); ++i) bed[i] += pops[i];
    return bed;
}

Mono jumpInCave() {
    Mono x;
    addThump(x, 0, 80, 1.0f, 0.08, 280);
    addCrunch(x, 0, 0.15, 40, 600, 2500, 0.4f, 281);
    inRoom(x, 1.6, 0.6f, 0.95f, 0.0, 0.3);
    return x;
}

Mono polishingTheShaft() {
    // Rubbing a wooden shaft smooth: strokes back and forth.
    Mono x;
    Noise rng(290);
    for (int i = 0; i < 4; ++i) {
        // Forward strokes sweep the noise upwards and backward ones downwards. A stroke lasts 0.3
        // s in a slot of 0.33, which leaves a short pause at the turn.
        bool forward = i % 2 == 0;
        addNoise(x, i * 0.33, 0.3, forward ? 1200 : 1800, forward ? 1800 : 1200, 1.2, 0.6f,
                 [](double t) { return swell(t, 0.3); }, rng.next());
        addCrunch(x, i * 0.33 + 0.03, 0.24, 20, 2500, 5000, 0.12f, rng.next());
    }
    return x;
}

Mono putOutFire() {
    Mono x;
    addSplash(x, 0, 0.4f, 0.4, 300);
    addNoise(x, 0.03, 1.3, 5200, 3500, 0.5, 0.6f, [](double t) { return attackDecay(t, 0.03, 0.35); }, 301);
    Noise rng(302);
    for (int i = 0; i < 12; ++i) {
        // Squaring crowds the sizzling pops towards the start: a draw of 0.5 lands at 0.275 s
        // instead of 0.5. The time stays below 0.95 s, so the level computed from it cannot go
        // negative.
        double at = 0.05 + std::pow(rng.uniform(), 2.0) * 0.9;
        addTick(x, at, rng.range(2000, 5000), static_cast<float>(0.4 * (1.0 - at)), rng.next());
    }
    return x;
}

Mono startFire() {
    Mono x;
    Noise rng(310);
    for (int i = 0; i < 2; ++i) { // flint on steel
        addTick(x, i * 0.35, 5000, 0.8f, rng.next());
        addModes(x, i * 0.35, {3200, 5100}, {0.02, 0.012}, {0.3f, 0.2f});
    }
    // The flame catches after the second spark at 0.35 s, its noise climbing from 300 to 1500 Hz,
    // and the crackle below begins while it is still swelling.
    addNoise(x, 0.6, 0.7, 300, 1500, 0.7, 0.7f, [](double t) { return swell(t, 0.7); }, rng.next());
    for (int i = 0; i < 20; ++i)
        addTick(x, rng.range(0.8, 1.9), rng.range(2000, 5000), static_cast<float>(rng.range(0.15, 0.45)), rng.next());
    return x;
}

Mono swimming() {
    Mono x;
    Noise rng(320);
    for (int stroke = 0; stroke < 2; ++stroke) {
        double at = stroke * 0.7;
        // A stroke has a quick push of bright water and a slower, darker pull that starts 0.1 s
        // later. The bubbles are placed from the stroke's own start, so they move with it.
        addNoise(x, at, 0.45, 700, 1400, 0.8, 0.7f, [](double t) { return attackDecay(t, 0.06, 0.12); }, rng.next());
        addNoise(x, at + 0.1, 0.4, 500, 400, 1.5, 0.3f, [](double t) { return swell(t, 0.4); }, rng.next());
        for (int i = 0; i < 4; ++i) addBubble(x, at + rng.range(0.05, 0.4), rng.range(400, 900), 0.15f, 0.05);
    }
    return x;
}

struct Effect {
    const char* path;
    // A plain function pointer, so a recipe that takes parameters is wrapped in a lambda, and that
    // lambda must capture nothing.
    Mono (*make)();
    bool loop; // looped by the game: keep the seam, do not touch the edges
};

// Variants of one sound share a recipe and differ in seed and sometimes in length or pitch. Set
// the loop flag only for recipes that join their own ends, as rain, letterWriting and
// fireCrackling do.
const Effect EFFECTS[] = {
    // interface
    {"sfx/click1.wav", click, false},
    {"sfx/cancel.wav", cancel, false},
    {"sfx/listselection.wav", listSelection, false},
    {"sfx/randomize.wav", randomize, false},
    {"sfx/empty.wav", silence, false},
    {"sfx/endturn.wav", endTurn, false},
    {"sfx/menuselection.wav", menuSelection, false},
    {"sfx/inventoryclick.wav", inventoryClick, false},
    {"sfx/changevalue.wav", changeValue, false},
    {"sfx/pagechange.wav", pageChange, false},
    {"sfx/tabswitch.wav", tabSwitch, false},
    {"sfx/loadship.wav", loadShip, false},
    {"sfx/unloadship.wav", unloadShip, false},
    {"sfx/page.wav", pageTurn, false},
    {"sfx/scroll.wav", scroll, false},
    // ambience
    {"sfx/wind1.ogg", [] { return wind(1, 6.0, 420); }, false},
    {"sfx/wind2.ogg", [] { return wind(2, 7.0, 320); }, false},
    {"sfx/wind3.ogg", [] { return wind(3, 5.5, 560); }, false},
    {"sfx/wavecrush1.ogg", [] { return waveCrush(4, 4.5, 1.6); }, false},
    {"sfx/wavecrush2.ogg", [] { return waveCrush(5, 5.0, 2.0); }, false},
    {"sfx/wavecrush3.ogg", [] { return waveCrush(6, 4.2, 1.3); }, false},
    {"sfx/birds1.ogg", [] { return birds(7, 3.0, {CHIRP_DOWN, CHIRP_DOWN, TRILL}); }, false},
    {"sfx/birds2.wav", [] { return birds(8, 2.5, {WHISTLE, CHIRP_UP, CHIRP_UP}); }, false},
    {"sfx/birds3.wav", [] { return birds(9, 3.2, {WARBLE, CHIRP_DOWN, WARBLE}); }, false},
    {"sfx/birds4.wav", [] { return birds(10, 2.2, {TRILL, CHIRP_UP}); }, false},
    {"sfx/birds5.ogg", [] { return birds(11, 3.5, {WHISTLE, WHISTLE, CHIRP_DOWN, TRILL}); }, false},
    {"sfx/birds6.wav", [] { return birds(12, 2.8, {CHIRP_UP, CHIRP_DOWN, CHIRP_UP, WARBLE}); }, false},
    {"sfx/eagle.wav", eagle, false},
    {"sfx/thunder1.wav", [] { return thunder(13, 5.5, true); }, false},
    {"sfx/thunder2.wav", [] { return thunder(14, 6.5, false); }, false},
    {"sfx/birds7.wav", [] { return birds(15, 3.0, {CHIRP_DOWN, WHISTLE, CHIRP_DOWN}); }, false},
    {"sfx/cricketfrogs.wav", cricketFrogs, false},
    {"sfx/seagull1.wav", [] { return seagull(16, 3); }, false},
    {"sfx/seagull2.wav", [] { return seagull(17, 2); }, false},
    {"sfx/seagull3.wav", [] { return seagull(18, 4); }, false},
    {"sfx/seagull4.wav", [] { return seagull(19, 1); }, false},
    {"sfx/cave1.wav", [] { return cave(20, 3, 0); }, false},
    {"sfx/cave2.wav", [] { return cave(21, 1, 0); }, false},
    {"sfx/cave3.wav", [] { return cave(22, 2, 170); }, false},
    {"sfx/insects.wav", caveInsects, false},
    // game effects
    {"sfx/disembark.wav", disembark, false},
    {"sfx/footstep.wav", footstepGrass, false},
    {"sfx/drop.wav", drop, false},
    {"sfx/restcomplete.wav", restComplete, false},
    {"sfx/drink.wav", drink, false},
    {"sfx/eat.wav", eat, false},
    {"sfx/pickup.wav", pickup, false},
    {"sfx/shipready.ogg", shipReady, false},
    {"sfx/axehit1.wav", [] { return axeHit(23); }, false},
    {"sfx/axehit2.wav", [] { return axeHit(24); }, false},
    {"sfx/axehit3.wav", [] { return axeHit(25); }, false},
    {"sfx/axehit4.wav", [] { return axeHit(26); }, false},
    {"sfx/timber.wav", timber, false},
    {"sfx/rain.wav", rain, true},
    {"sfx/attack_melee.wav", attackMelee, false},
    {"sfx/attack_ranged.wav", attackRanged, false},
    {"sfx/bearattack.wav", bearAttack, false},
    {"sfx/arrowland.wav", arrowLand, false},
    {"sfx/letterwriting.ogg", letterWriting, true},
    {"sfx/nextdialog.wav", nextDialog, false},
    {"sfx/wavecrush_ship1.wav", [] { return waveCrushShip(27, 1); }, false},
    {"sfx/wavecrush_ship2.wav", [] { return waveCrushShip(28, 2); }, false},
    {"sfx/wavecrush_ship3.wav", [] { return waveCrushShip(29, 3); }, false},
    {"sfx/townevent.wav", townEvent, false},
    {"sfx/icecracking.wav", iceCracking, false},
    {"sfx/pickaxehit1.wav", [] { return pickaxeHit(30); }, false},
    {"sfx/pickaxehit2.wav", [] { return pickaxeHit(31); }, false},
    {"sfx/pickaxehit3.wav", [] { return pickaxeHit(32); }, false},
    {"sfx/footstep_snow.wav", footstepSnow, false},
    {"sfx/jumpinwater.wav", jumpInWater, false},
    {"sfx/getoutofwater.wav", getOutOfWater, false},
    {"sfx/shovel1.wav", [] { return shovel(33, 0.35); }, false},
    {"sfx/shovel2.wav", [] { return shovel(34, 0.28); }, false},
    {"sfx/firecrackling.wav", fireCrackling, true},
    {"sfx/jumpincave.wav", jumpInCave, false},
    {"sfx/polishingtheshaft.wav", polishingTheShaft, false},
    {"sfx/putoutfire.wav", putOutFire, false},
    {"sfx/startfire.wav", startFire, false},
    {"sfx/swimming.wav", swimming, false},
};

} // namespace
} // namespace contentgen::snd

CONTENT_GENERATOR(sound_effects) {
    using namespace contentgen::snd;
    for (const Effect& effect : EFFECTS) {
        Mono x = effect.make();
        // One-shot sounds end on silence; a few milliseconds of fade keep them click-free.
        if (!effect.loop) fadeEdges(x, 0.0, 0.004);
        // The level is set after the fade, so it is measured on the sound as it will be written.
        normalise(x, EFFECT_RMS, EFFECT_PEAK);
        // A failed write is reported with its path and the loop goes on, so one bad file does not
        // stop the others.
        if (!writeSound(out.path(effect.path), x)) out.failed(effect.path);
    }
}
