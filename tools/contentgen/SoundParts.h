#pragma once
// Building blocks shared by the effects and the music: every function adds one event into a
// buffer at a time in seconds, growing the buffer when the event runs past its end.
#include "SoundSynth.h"

#include <functional>

namespace contentgen::snd {

// Calls f(t) for every sample of a span of `seconds` starting at `at` and adds the result.
void addSignal(Mono& x, double at, double seconds, const std::function<float(double)>& f);

// A sine whose pitch glides exponentially from f0 to f1 over the span, shaped by
// an attack and an exponential decay.
void addTone(Mono& x, double at, double seconds, double f0, double f1, float amp, double attack, double tau);
// The same with a few odd harmonics for a hollower, reedier sound.
void addHollowTone(Mono& x, double at, double seconds, double f0, double f1, float amp, double attack, double tau);
// Band-passed noise whose centre glides from c0 to c1; the envelope is given per time.
void addNoise(Mono& x, double at, double seconds, double c0, double c1, double q, float amp,
              const std::function<float(double)>& envelope, uint64_t seed);
// A struck object: decaying sines at the given frequencies (decay times in seconds).
void addModes(Mono& x, double at, const std::vector<double>& freqs, const std::vector<double>& taus,
              const std::vector<float>& amps);
// A short knock: a pitch-dropping sine body with a noisy edge.
void addThump(Mono& x, double at, double freq, float amp, double tau, uint64_t seed);
// A dry click: a few milliseconds of filtered noise with a tiny ping.
void addTick(Mono& x, double at, double freq, float amp, uint64_t seed);
// A water bubble: a short sine chirping upwards.
void addBubble(Mono& x, double at, double freq, float amp, double seconds);
// A plucked string (Karplus-Strong), decaying over roughly `seconds`.
void addPluck(Mono& x, double at, double freq, float amp, double seconds, double brightness, uint64_t seed);
// A two-operator FM bell: modulator at ratio × freq, its index fading with the note.
void addBell(Mono& x, double at, double freq, float amp, double seconds, double ratio, double index);

} // namespace contentgen::snd
