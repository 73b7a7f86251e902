/*
 * Turns notes and drum hits into samples and mixes them into one stereo buffer. Score::note and
 * Score::drum have a mono sound rendered from sines, saws, filters and noise, and Score::add pans
 * it and sums it into the buffer at its time. The buffer, the random generator and the cache of
 * rendered notes belong to the Score, so the order of calls affects the noise that later sounds
 * draw. Score::finish comes last: it adds reverb, sets the loudness and gives the buffer away.
 */
#include "MusicScore.h"

#include "SoundParts.h"

namespace contentgen::snd {
namespace {

// Band-limited sawtooth step correction (polyBLEP).
double blep(double t, double dt) {
    // The correction reaches one sample to either side of the jump and is zero elsewhere. Just
    // after the wrap it is -1 and fades to 0 at t = dt; just before the wrap it rises to 1.
    // Subtracted from the raw saw's -1 and 1, both sides meet at 0 instead of jumping.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class Saw {
public:
    explicit Saw(double phase = 0.0) : p(phase) {}
    double next(double freq) {
        double dt = freq / RATE;
        double v = 2.0 * p - 1.0 - blep(p, dt);
        p += dt;
        // One subtraction is enough to bring the phase back into 0 to 1 as long as the frequency
        // stays below the sample rate.
        if (p >= 1.0) p -= 1.0;
        return v;
    }

private:
    double p;
};

// Sustained notes end with a release after their written length.
double sustainEnvelope(double t, double attack, double length, double release) {
    return arEnvelope(t, attack, length, release);
}

// Balances the voices against each other, so that a velocity means about the same
// loudness whichever instrument plays it (measured over whole pieces).
float balance(Instrument instrument) {
    switch (instrument) {
    case Instrument::Pluck:
    case Instrument::Harp: return 3.5f;
    case Instrument::Bell: return 1.3f;
    case Instrument::Flute: return 0.75f;
    case Instrument::Reed: return 0.8f;
    case Instrument::Bass: return 0.6f;
    case Instrument::Organ: return 0.5f;
    // EPiano, Strings and Brass are left at the level the others are matched to.
    default: return 1.f;
    }
}

// Must name exactly the instruments whose branch in render uses rng. One left out would be cached,
// so its repeats would reuse the same noise and skip their draws.
bool drawsRandomNumbers(Instrument instrument) {
    return instrument == Instrument::Pluck || instrument == Instrument::Harp || instrument == Instrument::Flute;
}

// The result usually outlasts the written length, because each voice adds room for its release or
// decay. Harp and Bell ignore the length and ring for a fixed time.
Mono render(Instrument instrument, double f, double length, float v, Noise& rng) {
    Mono x;
    v *= balance(instrument);
    switch (instrument) {
    case Instrument::Pluck:
        addPluck(x, 0, f, v, std::min(2.2, length + 1.2), 0.45, rng.next());
        break;
    case Instrument::Harp:
        addPluck(x, 0, f, v, 2.6, 0.7, rng.next());
        break;
    case Instrument::Bell:
        // A whole-number ratio keeps the partials harmonic, so the bell can carry a tune.
        addBell(x, 0, f, v * 0.8f, 2.6, 3.0, 1.6);
        addBell(x, 0, f * 2.0, v * 0.15f, 1.2, 1.0, 0.5);
        break;
    case Instrument::EPiano: {
        double seconds = length + 0.3;
        addSignal(x, 0, seconds, [&](double t) {
            double env = attackDecay(t, 0.004, 0.9) * sustainEnvelope(t, 0.001, length, 0.3);
            // The modulation depth falls from 1.9 at the start toward 0.3, so a bright attack
            // mellows into a nearly plain tone. The modulator runs at the note's own frequency,
            // which keeps the overtones harmonic.
            double index = 1.6 * std::exp(-t / 0.25) + 0.3;
            double s = std::sin(TAU * f * t + index * std::sin(TAU * f * t)) + 0.15 * std::sin(TAU * 2 * f * t);
            return static_cast<float>(v * env * s);
        });
        break;
    }
    case Instrument::Flute: {
        double seconds = length + 0.15;
        Svf breath;
        breath.set(f * 2.0, 2.0);
        addSignal(x, 0, seconds, [&](double t) {
            double vib = 1.0 + 0.004 * std::min(1.0, t / 0.4) * std::sin(TAU * 5.2 * t);
            double ph = TAU * f * vib * t;
            double s = std::sin(ph) + 0.22 * std::sin(2 * ph) + 0.07 * std::sin(3 * ph);
            double env = sustainEnvelope(t, 0.06, length, 0.15);
            // Takes one random number per sample, so a longer flute note also shifts the draws of
            // whatever is rendered after it.
            return static_cast<float>(v * env * (s + breath.bp(rng.white()) * 0.15));
        });
        break;
    }
    case Instrument::Reed: {
        double seconds = length + 0.1;
        // The cutoff follows the pitch, so low and high notes keep a similar colour.
        OnePole tone(f * 4.0);
        addSignal(x, 0, seconds, [&](double t) {
            double ph = TAU * f * (1.0 + 0.003 * std::sin(TAU * 5.8 * t)) * t;
            double s = std::sin(ph) + 0.45 * std::sin(3 * ph) + 0.25 * std::sin(5 * ph) + 0.12 * std::sin(7 * ph) +
                       0.1 * std::sin(2 * ph);
            double env = sustainEnvelope(t, 0.03, length, 0.1);
            return tone(static_cast<float>(s)) * static_cast<float>(v * env * 0.8);
        });
        break;
    }
    case Instrument::Strings: {
        double seconds = length + 0.6;
        // Three saws, two of them detuned by 0.4 percent up and down, beat slowly against each
        // other like a section. Different starting phases keep their jumps from coinciding at the
        // attack.
        Saw a(0.0), b(0.33), c(0.71);
        OnePole warm(std::min(2600.0, f * 5.0)), warm2(std::min(2600.0, f * 5.0));
        addSignal(x, 0, seconds, [&](double t) {
            double vib = 1.0 + 0.003 * std::sin(TAU * 4.6 * t);
            double s = a.next(f * vib) + b.next(f * 1.004 * vib) + c.next(f * 0.996 * vib);
            double env = sustainEnvelope(t, 0.35, length, 0.6);
            return warm2(warm(static_cast<float>(s))) * static_cast<float>(v * env * 0.35);
        });
        break;
    }
    case Instrument::Brass: {
        double seconds = length + 0.12;
        Saw a(0.0), b(0.5);
        Svf filter;
        int count = 0;
        addSignal(x, 0, seconds, [&](double t) {
            double env = sustainEnvelope(t, 0.04, length, 0.12);
            // The filter is retuned on every 16th sample to save work, starting with sample 0 so
            // that it is set before its first use. The cutoff opens from 1.5 f to about 6.1 f at
            // 0.08 seconds, then settles toward 4.5 f.
            if ((count++ & 15) == 0) filter.set(f * (1.5 + 5.0 * std::min(1.0, t / 0.08) * (0.6 + 0.4 * std::exp(-t / 0.4))), 0.9);
            double s = a.next(f) + 0.6 * b.next(f * 1.003);
            return filter.lp(static_cast<float>(s)) * static_cast<float>(v * env * 0.6);
        });
        break;
    }
    case Instrument::Bass: {
        double seconds = length + 0.08;
        addSignal(x, 0, seconds, [&](double t) {
            double env = attackDecay(t, 0.006, 0.7) * sustainEnvelope(t, 0.001, length, 0.08);
            double s = std::sin(TAU * f * t) + 0.35 * std::sin(TAU * 2 * f * t) + 0.12 * std::sin(TAU * 3 * f * t);
            return static_cast<float>(v * env * s);
        });
        break;
    }
    case Instrument::Organ: {
        double seconds = length + 0.4;
        addSignal(x, 0, seconds, [&](double t) {
            double env = sustainEnvelope(t, 0.25, length, 0.4);
            double s = std::sin(TAU * f * t) + 0.4 * std::sin(TAU * 2 * f * t) + 0.15 * std::sin(TAU * 3 * f * t) +
                       0.08 * std::sin(TAU * 4 * f * t);
            return static_cast<float>(v * env * s * (1.0 + 0.06 * std::sin(TAU * 5.5 * t)));
        });
        break;
    }
    }
    return x;
}

// Hits are not cached: except for the rim, each takes a fresh noise seed, so repeated hits differ
// slightly.
Mono renderDrum(Drum drum, float v, Noise& rng) {
    Mono x;
    switch (drum) {
    case Drum::Kick:
        addTone(x, 0, 0.35, 110, 45, v, 0.002, 0.11);
        addTick(x, 0, 1200, v * 0.15f, rng.next());
        break;
    case Drum::Snare:
        addNoise(x, 0, 0.25, 2000, 1600, 0.7, v * 0.8f, [](double t) { return attackDecay(t, 0.001, 0.05); }, rng.next());
        addTone(x, 0, 0.15, 210, 180, v * 0.4f, 0.001, 0.04);
        break;
    case Drum::Rim:
        addModes(x, 0, {1700, 2650}, {0.015, 0.008}, {v * 0.6f, v * 0.3f});
        break;
    case Drum::Hat:
        addNoise(x, 0, 0.08, 8000, 8000, 1.0, v, [](double t) { return attackDecay(t, 0.0005, 0.015); }, rng.next());
        break;
    case Drum::Shaker:
        addNoise(x, 0, 0.09, 6000, 6500, 1.0, v, [](double t) { float s = swell(t, 0.09); return s * s; }, rng.next());
        break;
    case Drum::Tom:
        addTone(x, 0, 0.6, 170, 110, v, 0.002, 0.18);
        addNoise(x, 0, 0.1, 500, 400, 1.0, v * 0.3f, [](double t) { return attackDecay(t, 0.001, 0.02); }, rng.next());
        break;
    case Drum::Tambourine:
        addNoise(x, 0, 0.2, 7000, 7000, 1.2, v * 0.6f, [](double t) { return attackDecay(t, 0.001, 0.05); }, rng.next());
        addModes(x, 0, {5200, 6800, 8100}, {0.04, 0.03, 0.02}, {v * 0.12f, v * 0.1f, v * 0.08f});
        break;
    }
    return x;
}

} // namespace

Score::Score(double seconds, bool wrapAround, uint64_t seed) : buffer(samples(seconds)), wrap(wrapAround), rng(seed) {}

void Score::add(const Mono& x, double at, float pan) {
    // Constant-power panning, scaled so that the centre leaves both sides at 1: pan 0 gives an
    // angle of PI / 4 and 0.707 * 1.414 = 1. Hard left gives 1.414 and 0.
    double angle = (pan + 1.0) * PI / 4.0;
    float l = static_cast<float>(std::cos(angle)) * 1.41421356f, r = static_cast<float>(std::sin(angle)) * 1.41421356f;
    size_t n = buffer.size();
    size_t start = samples(at);
    // A jingle's buffer grows to hold the tail. n must be read again afterwards, or the modulo
    // below would fold the tail back to the start, which is meant for looping scores only.
    if (!wrap && start + x.size() > n) {
        buffer.left.resize(start + x.size(), 0.f);
        buffer.right.resize(start + x.size(), 0.f);
        n = buffer.size();
    }
    for (size_t i = 0; i < x.size(); ++i) {
        size_t j = (start + i) % n;
        buffer.left[j] += x[i] * l;
        buffer.right[j] += x[i] * r;
    }
}

void Score::note(Instrument instrument, double at, double midi, double length, float velocity, float pan) {
    const double f = midiToHz(midi);
    // The plucked strings seed their excitation from the score's random numbers and the flute
    // draws its breath from them: those are rendered every time, so the draws stay in order.
    if (drawsRandomNumbers(instrument)) {
        add(render(instrument, f, length, velocity, rng), at, pan);
        return;
    }
    // Time and pan are left out of the key because add applies them, so one rendering serves the
    // same note anywhere in the piece. The values must match exactly to be found.
    const NoteKey key{instrument, f, length, velocity};
    auto found = renderedNotes.find(key);
    if (found == renderedNotes.end()) found = renderedNotes.emplace(key, render(instrument, f, length, velocity, rng)).first;
    add(found->second, at, pan);
}

void Score::drum(Drum drum, double at, float velocity, float pan) { add(renderDrum(drum, velocity, rng), at, pan); }

Stereo Score::finish(float reverbMix, float roomSize, float targetRms) {
    reverb(buffer, reverbMix, roomSize, wrap);
    // Measured after the reverb, so its energy counts toward the target, and over both channels
    // together, so one gain keeps the stereo balance. A silent buffer gets a gain of 1 instead of
    // a division by zero.
    float r = std::sqrt((rms(buffer.left) * rms(buffer.left) + rms(buffer.right) * rms(buffer.right)) / 2.f);
    float gain = r > 0.f ? targetRms / r : 1.f;
    // Above 0.8 the peaks are bent down smoothly, so every piece can sit at one loudness.
    auto limit = [gain](float v) {
        v *= gain;
        float a = std::fabs(v);
        if (a <= 0.8f) return v;
        // The curve leaves 0.8 with the same slope it arrives with and approaches 0.99 without
        // passing it; a peak of 1.0 becomes about 0.95.
        float bent = 0.8f + 0.19f * std::tanh((a - 0.8f) / 0.19f);
        return v < 0 ? -bent : bent;
    };
    for (float& v : buffer.left) v = limit(v);
    for (float& v : buffer.right) v = limit(v);
    // A looping score is left unfaded, since a fade would open a gap at the seam.
    if (!wrap) {
        // Linear pieces end on a short fade so the reverb tail does not stop abruptly.
        fadeEdges(buffer.left, 0.0, 0.3);
        fadeEdges(buffer.right, 0.0, 0.3);
    }
    // A member is not moved out on return by itself, so the move avoids copying the whole buffer.
    // The score is spent afterwards.
    return std::move(buffer);
}

} // namespace contentgen::snd
