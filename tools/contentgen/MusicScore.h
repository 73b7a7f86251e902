#pragma once
// A small score renderer for the music: instruments made by additive, FM and plucked-string
// synthesis, a light drum kit, and a stereo buffer that can wrap around so a whole piece
// loops without a seam.
#include <map>
#include <tuple>

#include "SoundSynth.h"

namespace contentgen::snd {

enum class Instrument { Pluck, Harp, Bell, EPiano, Flute, Reed, Strings, Brass, Bass, Organ };
enum class Drum { Kick, Snare, Rim, Hat, Shaker, Tom, Tambourine };

class Score {
public:
    // With wrap set the buffer is a loop of exactly `seconds`: events running past the end
    // continue at the start.
    Score(double seconds, bool wrap, uint64_t seed);

    void note(Instrument instrument, double at, double midi, double length, float velocity, float pan);
    void drum(Drum drum, double at, float velocity, float pan);
    // Reverb, loudness and a gentle limiter; returns the finished stereo buffer.
    Stereo finish(float reverbMix, float roomSize, float targetRms);

private:
    void add(const Mono& x, double at, float pan);
    Stereo buffer;
    bool wrap;
    Noise rng;
    // A piece repeats its notes many times over: each note of an instrument that draws no
    // random numbers is rendered once per piece and mixed in again wherever it recurs.
    using NoteKey = std::tuple<Instrument, double, double, float>;
    std::map<NoteKey, Mono> renderedNotes;
};

} // namespace contentgen::snd
