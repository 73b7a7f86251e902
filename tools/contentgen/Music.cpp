// The game's music: every piece is composed here from a seed, a key, a mode, a chord
// progression and a band of instruments, then rendered as a seamless loop. Short jingles are
// written out note by note. Pieces render on several threads, each with its own state.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

#include "Generators.h"
#include "MusicScore.h"

namespace contentgen::snd {
namespace {

// Both the looping pieces and the jingles hand this to Score::finish as the level to reach, so the
// two kinds come out at about the same loudness.
constexpr float MUSIC_RMS = 0.12f;

using Scale = std::array<int, 7>;
// Semitones above the tonic for the seven scale degrees. Entries stay below 12 because pitch adds
// the octaves itself; melodies and chords are kept as scale indices, so the same rules serve
// whichever mode a piece names.
constexpr Scale MAJOR = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale MINOR = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale DORIAN = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale MIXOLYDIAN = {0, 2, 4, 5, 7, 9, 10};
constexpr Scale HARMONIC_MINOR = {0, 2, 3, 5, 7, 8, 11};

enum class Bass { Whole, RootFifth, Pulse, OomPah, Walking };
enum class Arp { None, Up, UpDown, Broken };
// March, Driving and Folk put hits on beat 3 and later, so they belong to pieces with four beats
// in the bar; Waltz fills three. Soft and Tribal check the bar length and work with both.
enum class Beat { None, Soft, March, Driving, Waltz, Tribal, Folk };

// The table in pieces fills this by position, so the order of the fields matters: one inserted in
// the middle shifts the values after it.
struct Piece {
    const char* path;
    uint64_t seed;
    double bpm;
    int beats; // per bar: 3 or 4
    int tonic; // MIDI note of the key's tonic around middle C
    Scale scale;
    // Degrees run from 0 to 6. The list needs at least one chord, since bar numbers are taken
    // modulo its size; the same holds for the bridge.
    std::vector<int> progression; // scale degrees, one chord per bar
    std::vector<int> bridge;      // chords of the middle section
    Instrument lead, counter, pad;
    Arp arp;
    Instrument arpInstrument;
    Bass bass;
    Beat beat;
    // Picks the row in rhythms, so it must stay within 0 to 2. The answer phrase is composed one
    // step calmer than this, but not below 0.
    int busy; // melody density: 0 calm, 1 moderate, 2 lively
    float reverb;
};

// Scale index (0 = tonic, 7 = the octave above) to a MIDI note.
int pitch(const Piece& p, int index, int octaveShift) {
    // Rounds the octave down for negative indices too, where plain division would round toward
    // zero and leave a negative degree. For index -3, (3 + 6) / 7 is 1, so the octave is -1 and
    // the degree is -3 + 7 = 4.
    int octave = index >= 0 ? index / 7 : -((-index + 6) / 7);
    int degree = index - octave * 7;
    return p.tonic + 12 * (octave + octaveShift) + p.scale[static_cast<size_t>(degree)];
}

// A phrase is stored without key or tempo: times count from its own start, so one phrase can be
// played in several sections, and pitches are scale indices, so harmonise can shift them within
// the key.
struct Note {
    double beat;   // from the start of the phrase
    double length; // in beats
    int index;     // scale index
};

// The lengths in each inner list add up to a full bar, which compose relies on, as it walks a bar
// by summing them. They are multiples of a half, which doubles hold exactly, so positions can be
// compared with ==.
const std::vector<std::vector<double>>& rhythms(int beats, int busy) {
    static const std::vector<std::vector<double>> four[3] = {
        {{4}, {2, 2}, {3, 1}, {2, 1, 1}, {1, 1, 2}},
        {{1, 1, 2}, {2, 1, 1}, {1.5, 0.5, 2}, {1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {3, 1}},
        {{0.5, 0.5, 1, 1, 1}, {1, 0.5, 0.5, 1, 1}, {0.5, 0.5, 0.5, 0.5, 2}, {1, 1, 0.5, 0.5, 1}, {1.5, 0.5, 1, 0.5, 0.5}}};
    static const std::vector<std::vector<double>> three[3] = {
        {{3}, {2, 1}, {1, 2}},
        {{1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {1, 2}},
        {{1, 0.5, 0.5, 1}, {0.5, 0.5, 1, 1}, {1, 1, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5, 1}}};
    return beats == 3 ? three[busy] : four[busy];
}

// Picks a tone of the triad on this chord close to the given index. From 4 on chord 0 the
// candidates begin 4, 2, 7 at distances 0, 2 and 3, so without a leap the result is 4 or 2 with
// equal chance.
int nearestChordTone(int from, int chord, Noise& rng, bool allowLeap) {
    std::vector<int> tones;
    // The candidates reach from chord - 14 to chord + 25, well beyond the -3 to 11 that compose
    // keeps its notes in, so there are near tones on both sides.
    for (int octave = -2; octave <= 3; ++octave)
        for (int k : {0, 2, 4}) tones.push_back(chord + k + 7 * octave);
    std::sort(tones.begin(), tones.end(), [from](int a, int b) { return std::abs(a - from) < std::abs(b - from); });
    // A leap, taken one time in four when allowed, uses the second or third nearest tone. The
    // number of draws depends on allowLeap and on the outcome, so altering a condition here
    // changes the rest of the melody for the same seed.
    size_t pick = allowLeap && rng.chance(0.25) ? 1 + rng.below(2) : (rng.chance(0.5) ? 0 : std::min<size_t>(1, tones.size() - 1));
    if (std::abs(tones[pick] - from) > 4) pick = 0;
    return tones[pick];
}

// An eight-bar period over the chords: a motif, its answer on the next chords, the motif
// again and a closing line that comes home to the tonic.
std::vector<Note> compose(const Piece& p, const std::vector<int>& chords, int busy, Noise& rng) {
    const int bars = 8;
    const auto& choices = rhythms(p.beats, busy);
    std::vector<std::vector<double>> barRhythm(bars);
    barRhythm[0] = choices[rng.below(static_cast<int>(choices.size()))];
    barRhythm[1] = choices[rng.below(static_cast<int>(choices.size()))];
    // Bars 2, 4 and 5 read the motif by position, so their rhythms must have as many notes as the
    // bars they echo; a longer one would run past the stored notes.
    barRhythm[2] = barRhythm[0];
    barRhythm[3] = p.beats == 4 ? std::vector<double>{2, 2} : std::vector<double>{2, 1};
    barRhythm[4] = barRhythm[0];
    barRhythm[5] = barRhythm[1];
    barRhythm[6] = choices[rng.below(static_cast<int>(choices.size()))];
    barRhythm[7] = {static_cast<double>(p.beats)};

    std::vector<Note> notes;
    // Index 4 is the middle of the range -3 to 11, so the tune has room to move both ways. It is
    // only a starting point and is not played itself.
    int current = nearestChordTone(4, chords[0], rng, false);
    std::vector<int> motif; // the notes of bars 0-1, echoed in bars 2, 4 and 5
    for (int bar = 0; bar < bars; ++bar) {
        int chord = chords[static_cast<size_t>(bar) % chords.size()];
        double pos = 0;
        for (size_t k = 0; k < barRhythm[static_cast<size_t>(bar)].size(); ++k) {
            double length = barRhythm[static_cast<size_t>(bar)][k];
            // Strong beats take chord tones, so the tune agrees with the accompaniment where it is
            // most exposed; the notes between them move by scale steps.
            bool strong = pos == 0 || (p.beats == 4 && pos == 2);
            bool last = k + 1 == barRhythm[static_cast<size_t>(bar)].size();
            int next;
            if (bar == 7) {
                // Home to the tonic when the chord holds it, else to the chord's nearest tone.
                bool holdsTonic = chord % 7 == 0 || (chord + 2) % 7 == 0 || (chord + 4) % 7 == 0;
                // Chords 0, 3 and 5 hold the tonic; chord 5, for instance, has 5 + 2 = 7.
                // Splitting at 4 then takes the nearer of the tonics 0 and 7. Chord 4 has 4, 6 and
                // 8, none a multiple of 7, so such a phrase closes on a chord tone.
                next = holdsTonic ? (current >= 4 ? 7 : 0) : nearestChordTone(current, chord, rng, false);
            } else if (bar == 3 && last) {
                next = nearestChordTone(current, chord, rng, false); // half cadence
            } else if (bar == 2) {
                // The motif as a sequence: its steps again from a tone of the new chord.
                next = k == 0 ? nearestChordTone(current, chord, rng, false) : current + motif[k] - motif[k - 1];
            } else if (bar == 4 || bar == 5) {
                // The motif holds bar 0 followed by bar 1, so bar 5 skips the notes of bar 0. With
                // a progression of four chords, bars 4 and 5 fall on the chords of bars 0 and 1,
                // so the notes fit again unchanged.
                next = motif[(bar == 4 ? 0 : barRhythm[0].size()) + k]; // the motif returns as it was
            } else if (strong) {
                next = nearestChordTone(current, chord, rng, true);
            } else {
                // One step comes 70 percent of the time, two steps in 0.3 * 0.65 or about 20
                // percent, and a repeated note in the rest.
                int step = rng.chance(0.7) ? 1 : (rng.chance(0.65) ? 2 : 0);
                next = current + (rng.chance(0.5) ? step : -step);
            }
            // Holds the tune within two octaves. This must come before the motif is stored and
            // current is updated, so that echoes and later steps start from the note really
            // played.
            next = std::clamp(next, -3, 11);
            if (bar < 2) motif.push_back(next);
            notes.push_back({bar * p.beats + pos, length, next});
            current = next;
            pos += length;
        }
    }
    return notes;
}

// The chords of a section, one per bar, repeating the progression as needed.
std::vector<int> chordsFor(const std::vector<int>& progression, int bars) {
    // Render cycles the progression in the same way from the first bar of each section, so the
    // tune and the accompaniment agree on the chord of a bar.
    std::vector<int> chords;
    for (int i = 0; i < bars; ++i) chords.push_back(progression[static_cast<size_t>(i) % progression.size()]);
    return chords;
}

// The kind decides which phrase is played and how the drums behave. Phrases are eight bars long,
// so a section with a tune needs eight bars or it runs into the next one.
struct Section {
    enum Kind { Intro, Theme, Answer, Bridge, Reprise } kind;
    int bars;
};

// Arranges one piece: the constructor fixes the form and length, and render composes the phrases
// and writes them into a Score. The piece is held by reference and must outlive this object. The
// generator moves on as notes are played, so a second render would not start from the same
// velocities.
class Composer {
public:
    Composer(const Piece& piece) : p(piece), rng(piece.seed), beatSeconds(60.0 / piece.bpm) {
        // Intro, theme, answer, theme again, bridge, reprise; repeated until over a minute.
        std::vector<Section> plan = {{Section::Intro, 4}, {Section::Theme, 8}, {Section::Answer, 8},
                                     {Section::Theme, 8}, {Section::Bridge, 8}, {Section::Reprise, 8}};
        double barSeconds = beatSeconds * p.beats;
        int bars = 0;
        for (const Section& s : plan) bars += s.bars;
        // The plan starts at 44 bars. At 138 bpm with 3 beats a bar lasts about 1.30 seconds,
        // which makes 57.4 seconds, so one round of 16 bars is added and the piece ends at 60
        // bars, about 78 seconds. Adding whole pairs keeps a reprise at the end.
        while (bars * barSeconds < 62.0) {
            plan.push_back({Section::Answer, 8});
            plan.push_back({Section::Reprise, 8});
            bars += 16;
        }
        sections = plan;
        totalBars = bars;
    }

    Stereo render() {
        // The length is exactly that of the bars, so tails wrapped past the end fall in time on
        // the beginning. Score, melody and velocities each have a generator with its own seed, so
        // extra draws in one do not disturb the others.
        Score score(totalBars * p.beats * beatSeconds, true, p.seed * 31 + 7);
        Noise melodyRng(p.seed * 17 + 3);
        // The three phrases share one generator, so their order is part of what a seed means:
        // swapping two calls gives other tunes.
        std::vector<Note> theme = compose(p, chordsFor(p.progression, 8), p.busy, melodyRng);
        std::vector<Note> answer = compose(p, chordsFor(p.progression, 8), std::max(0, p.busy - 1), melodyRng);
        std::vector<Note> bridge = compose(p, chordsFor(p.bridge, 8), p.busy, melodyRng);

        int bar = 0;
        for (const Section& s : sections) {
            const std::vector<int>& progression = s.kind == Section::Bridge ? p.bridge : p.progression;
            for (int i = 0; i < s.bars; ++i) {
                int chord = progression[static_cast<size_t>(i) % progression.size()];
                accompany(score, s.kind, bar + i, chord, i == s.bars - 1);
            }
            // Sections are counted in bars but notes in beats: with 4 beats to the bar, the theme
            // after the intro starts at bar 4, beat 16.
            double start = bar * p.beats;
            switch (s.kind) {
            case Section::Intro: break;
            case Section::Theme: play(score, theme, start, p.lead, 1, 0.5f, 0.05f); break;
            case Section::Answer: play(score, answer, start, p.counter, 1, 0.42f, -0.25f); break;
            case Section::Bridge: play(score, bridge, start, p.counter, 1, 0.42f, -0.2f); break;
            case Section::Reprise:
                play(score, theme, start, p.lead, 1, 0.5f, 0.05f);
                harmonise(score, theme, start, p.counter, 0.22f, -0.35f);
                break;
            }
            bar += s.bars;
        }
        return score.finish(p.reverb, 0.7f, MUSIC_RMS);
    }

private:
    // Serves for lengths as well as positions, since the tempo is constant through a piece.
    double at(double beat) const { return beat * beatSeconds; }

    void play(Score& score, const std::vector<Note>& notes, double startBeat, Instrument instrument, int octave,
              float velocity, float pan) {
        for (const Note& n : notes) {
            // Each note is up to 15 percent softer than asked, so repeats of a phrase vary. Score
            // caches rendered notes by velocity among other things, so these notes rarely share a
            // rendering, unlike the fixed velocities in accompany.
            float v = velocity * static_cast<float>(rng.range(0.85, 1.0));
            double legato = instrument == Instrument::Reed || instrument == Instrument::Flute ? 0.92 : 0.8;
            score.note(instrument, at(startBeat + n.beat), pitch(p, n.index, octave), at(n.length) * legato, v, pan);
        }
    }

    // A second voice a third below the tune, on the longer notes only.
    void harmonise(Score& score, const std::vector<Note>& notes, double startBeat, Instrument instrument, float velocity,
                   float pan) {
        // Subtracting two scale indices instead of a fixed number of semitones keeps the voice in
        // the key: in MAJOR it lies four semitones below index 2 but three below index 3.
        for (const Note& n : notes)
            if (n.length >= 1.0)
                score.note(instrument, at(startBeat + n.beat), pitch(p, n.index - 2, 1), at(n.length) * 0.9, velocity, pan);
    }

    void accompany(Score& score, Section::Kind kind, int bar, int chord, bool lastBar) {
        double barBeat = bar * p.beats;
        double barLength = at(p.beats);
        // The pad: the triad held through the bar.
        for (int k = 0; k < 3; ++k)
            score.note(p.pad, at(barBeat), pitch(p, chord + 2 * k, 0), barLength * 0.95, 0.16f, -0.3f + 0.3f * k);
        // The bass.
        int root = pitch(p, chord, -2);
        switch (p.bass) {
        case Bass::Whole: score.note(Instrument::Bass, at(barBeat), root, barLength * 0.95, 0.5f, 0.f); break;
        case Bass::RootFifth:
            // Dividing by 2.0 keeps the half bar at 1.5 beats when there are three. The second
            // note, four scale steps above the root, is the chord's fifth.
            score.note(Instrument::Bass, at(barBeat), root, at(p.beats / 2.0) * 0.9, 0.5f, 0.f);
            score.note(Instrument::Bass, at(barBeat + p.beats / 2.0), pitch(p, chord + 4, -2), at(p.beats / 2.0) * 0.9, 0.42f, 0.f);
            break;
        case Bass::Pulse:
            // With four beats the octave jumps fall on eighths 3 and 7, just before beats 2 and 4.
            for (int e = 0; e < p.beats * 2; ++e)
                score.note(Instrument::Bass, at(barBeat + e * 0.5), root + (e % 4 == 3 ? 12 : 0), at(0.45), e % 2 ? 0.32f : 0.45f, 0.f);
            break;
        case Bass::OomPah:
            score.note(Instrument::Bass, at(barBeat), root, at(0.9), 0.5f, 0.f);
            for (int b = 1; b < p.beats; ++b)
                for (int k = 0; k < 3; ++k)
                    score.note(Instrument::Pluck, at(barBeat + b), pitch(p, chord + 2 * k, 0), at(0.6), 0.16f, 0.3f);
            break;
        case Bass::Walking: {
            // Scale steps above the chord's root: on chord 1 the bass walks 1, 3, 5, 6. A bar of
            // three beats stops before the last step.
            const int steps[] = {0, 2, 4, 5};
            for (int b = 0; b < p.beats; ++b)
                score.note(Instrument::Bass, at(barBeat + b), pitch(p, chord + steps[b % 4], -2), at(0.9), b ? 0.38f : 0.48f, 0.f);
            break;
        }
        }
        // Broken chords.
        if (p.arp != Arp::None) {
            // The patterns start afresh in each bar. The six notes of upDown fill a bar of three
            // exactly; in a bar of four they are followed by the first two again.
            static const int up[] = {0, 2, 4, 7}, upDown[] = {0, 2, 4, 7, 4, 2}, broken[] = {0, 4, 2, 7};
            const int* pattern = p.arp == Arp::Up ? up : p.arp == Arp::UpDown ? upDown : broken;
            int length = p.arp == Arp::UpDown ? 6 : 4;
            for (int e = 0; e < p.beats * 2; ++e)
                score.note(p.arpInstrument, at(barBeat + e * 0.5), pitch(p, chord + pattern[e % length], 0), at(0.7),
                           e % 2 ? 0.16f : 0.22f, 0.4f);
        }
        if (kind == Section::Intro) return;
        drums(score, kind, barBeat, lastBar);
    }

    void drums(Score& score, Section::Kind kind, double barBeat, bool lastBar) {
        float level = kind == Section::Theme ? 0.75f : 1.f;
        // The bridge thins the beat: Soft loses its kicks, March and Driving their regular snares,
        // Folk its tambourine. Waltz and Tribal play on unchanged.
        bool light = kind == Section::Bridge;
        // Beats count from the start of the bar. Each hit draws from the generator that play also
        // uses, so adding or removing one changes the accents of what follows.
        auto hit = [&](Drum d, double beat, float v, float pan) {
            score.drum(d, at(barBeat + beat), v * level * static_cast<float>(rng.range(0.85, 1.0)), pan);
        };
        int eighths = p.beats * 2;
        switch (p.beat) {
        case Beat::None: break;
        case Beat::Soft:
            if (!light) hit(Drum::Kick, 0, 0.45f, 0.f);
            if (!light && p.beats == 4) hit(Drum::Kick, 2, 0.35f, 0.f);
            for (int e = 0; e < eighths; ++e) hit(Drum::Shaker, e * 0.5, e % 2 ? 0.07f : 0.1f, 0.3f);
            for (int b = 1; b < p.beats; b += 2) hit(Drum::Rim, b, 0.25f, -0.15f);
            break;
        case Beat::March:
            hit(Drum::Kick, 0, 0.5f, 0.f);
            hit(Drum::Kick, 2, 0.42f, 0.f);
            if (!light) {
                hit(Drum::Snare, 1, 0.35f, -0.1f);
                hit(Drum::Snare, 3, 0.35f, -0.1f);
                hit(Drum::Snare, 3.5, 0.14f, -0.1f);
            }
            for (int e = 0; e < eighths; ++e) hit(Drum::Hat, e * 0.5, 0.1f, 0.3f);
            // The fill covers eighths from beat 2 to 3.5, rising from 0.2 to 0.35 before scaling.
            // It is added to the regular snares and sounds in the bridge too.
            if (lastBar)
                for (int e = 0; e < 4; ++e) hit(Drum::Snare, 2 + e * 0.5, 0.2f + 0.05f * e, -0.1f);
            break;
        case Beat::Driving:
            hit(Drum::Kick, 0, 0.55f, 0.f);
            hit(Drum::Kick, 1.5, 0.4f, 0.f);
            hit(Drum::Kick, 2, 0.5f, 0.f);
            if (!light) {
                hit(Drum::Snare, 1, 0.42f, -0.1f);
                hit(Drum::Snare, 3, 0.42f, -0.1f);
            }
            for (int e = 0; e < eighths; ++e) hit(Drum::Hat, e * 0.5, e % 2 ? 0.1f : 0.15f, 0.3f);
            if (lastBar)
                for (int e = 0; e < 4; ++e) hit(Drum::Tom, 2 + e * 0.5, 0.35f, -0.3f + 0.2f * e);
            break;
        case Beat::Waltz:
            hit(Drum::Kick, 0, 0.4f, 0.f);
            hit(Drum::Rim, 1, 0.2f, -0.15f);
            hit(Drum::Rim, 2, 0.2f, -0.15f);
            for (int e = 0; e < eighths; ++e) hit(Drum::Shaker, e * 0.5, 0.07f, 0.3f);
            break;
        case Beat::Tribal: {
            const double toms[] = {0, 1.5, 2, 3};
            // In a bar of three the test drops the hit on beat 3, which would otherwise land on
            // the first beat of the next bar.
            for (double b : toms)
                if (b < p.beats) hit(Drum::Tom, b, b == 0 ? 0.45f : 0.3f, b == 0 ? 0.f : 0.25f);
            for (int e = 0; e < eighths; ++e) hit(Drum::Shaker, e * 0.5, e % 2 ? 0.06f : 0.1f, -0.3f);
            break;
        }
        case Beat::Folk:
            hit(Drum::Kick, 0, 0.45f, 0.f);
            hit(Drum::Kick, 2, 0.38f, 0.f);
            if (!light) {
                hit(Drum::Tambourine, 1, 0.3f, 0.3f);
                hit(Drum::Tambourine, 3, 0.3f, 0.3f);
            }
            for (int e = 0; e < eighths; ++e) hit(Drum::Shaker, e * 0.5, 0.06f, -0.3f);
            break;
        }
    }

    const Piece& p;
    Noise rng;
    double beatSeconds;
    std::vector<Section> sections;
    int totalBars = 0;
};

using I = Instrument;

// Built once and kept until the program exits, so the jobs can hold references to its entries
// while they run.
const std::vector<Piece>& pieces() {
    static const std::vector<Piece> all = {
        {"music/menu.ogg", 100, 72, 4, 62, MAJOR, {0, 5, 3, 4}, {3, 4, 2, 5}, I::Flute, I::Harp, I::Strings, Arp::Up, I::Harp, Bass::Whole, Beat::None, 1, 0.35f},
        {"music/1.ogg", 101, 100, 4, 60, MAJOR, {0, 4, 5, 3}, {3, 0, 3, 4}, I::Flute, I::Pluck, I::Organ, Arp::Broken, I::Pluck, Bass::RootFifth, Beat::Soft, 1, 0.25f},
        {"music/2.ogg", 102, 126, 3, 65, MAJOR, {0, 3, 0, 4}, {5, 3, 1, 4}, I::Reed, I::Flute, I::Organ, Arp::None, I::Pluck, Bass::OomPah, Beat::Waltz, 1, 0.2f},
        {"music/3.ogg", 103, 80, 4, 57, MINOR, {0, 5, 2, 6}, {3, 0, 3, 4}, I::Bell, I::Flute, I::Strings, Arp::UpDown, I::EPiano, Bass::Whole, Beat::None, 1, 0.4f},
        {"music/4.ogg", 104, 112, 4, 62, DORIAN, {0, 3, 0, 6}, {2, 3, 4, 6}, I::Reed, I::Pluck, I::Organ, Arp::None, I::Pluck, Bass::RootFifth, Beat::Folk, 2, 0.2f},
        {"music/5.ogg", 105, 64, 4, 64, MINOR, {0, 3, 6, 2}, {5, 3, 6, 4}, I::EPiano, I::Flute, I::Strings, Arp::None, I::Harp, Bass::Whole, Beat::None, 0, 0.4f},
        {"music/6.ogg", 106, 104, 4, 55, MIXOLYDIAN, {0, 6, 3, 0}, {3, 4, 6, 0}, I::Pluck, I::Reed, I::Organ, Arp::Broken, I::Harp, Bass::RootFifth, Beat::Folk, 2, 0.25f},
        {"music/7.ogg", 107, 76, 3, 58, MAJOR, {0, 2, 3, 4}, {5, 3, 1, 4}, I::Bell, I::Flute, I::Strings, Arp::UpDown, I::Harp, Bass::Whole, Beat::None, 1, 0.4f},
        {"music/8.ogg", 108, 96, 4, 63, MAJOR, {0, 3, 0, 4}, {5, 3, 1, 4}, I::Brass, I::Strings, I::Strings, Arp::None, I::Pluck, Bass::RootFifth, Beat::March, 1, 0.3f},
        {"music/9.ogg", 109, 88, 4, 60, DORIAN, {0, 3, 6, 3}, {2, 6, 3, 4}, I::Flute, I::Harp, I::Organ, Arp::Up, I::Pluck, Bass::Whole, Beat::Tribal, 1, 0.3f},
        {"music/10.ogg", 110, 90, 3, 64, HARMONIC_MINOR, {0, 3, 4, 0}, {5, 3, 1, 4}, I::Reed, I::Harp, I::Strings, Arp::Broken, I::Harp, Bass::OomPah, Beat::Waltz, 1, 0.3f},
        {"music/11.ogg", 111, 116, 4, 57, MAJOR, {1, 4, 0, 5}, {3, 4, 2, 5}, I::EPiano, I::Pluck, I::Organ, Arp::None, I::Pluck, Bass::Walking, Beat::Soft, 2, 0.2f},
        {"music/12.ogg", 112, 60, 4, 62, MINOR, {0, 6, 5, 6}, {3, 2, 3, 4}, I::Bell, I::Organ, I::Organ, Arp::None, I::Harp, Bass::Whole, Beat::None, 0, 0.45f},
        {"music/13.ogg", 113, 138, 3, 66, MINOR, {0, 6, 5, 6}, {2, 6, 3, 4}, I::Reed, I::Flute, I::Organ, Arp::None, I::Pluck, Bass::OomPah, Beat::Tribal, 2, 0.2f},
        {"music/14.ogg", 114, 92, 4, 56, MAJOR, {5, 3, 0, 4}, {1, 4, 0, 0}, I::EPiano, I::Strings, I::Strings, Arp::Up, I::Harp, Bass::RootFifth, Beat::Soft, 1, 0.3f},
        {"music/15.ogg", 115, 108, 4, 59, MINOR, {0, 5, 2, 6}, {3, 4, 0, 0}, I::Pluck, I::Flute, I::Organ, Arp::Broken, I::Pluck, Bass::Pulse, Beat::Tribal, 2, 0.25f},
        {"music/battle.ogg", 116, 144, 4, 60, HARMONIC_MINOR, {0, 5, 4, 0}, {3, 4, 5, 4}, I::Brass, I::Strings, I::Strings, Arp::None, I::Pluck, Bass::Pulse, Beat::Driving, 2, 0.2f},
        {"music/gameover.ogg", 117, 58, 4, 57, HARMONIC_MINOR, {0, 5, 3, 4}, {3, 0, 3, 4}, I::Flute, I::Strings, I::Strings, Arp::UpDown, I::Bell, Bass::Whole, Beat::None, 0, 0.45f},
    };
    return all;
}

// --- jingles: short written pieces that play once ----------------------------------

struct Jingle {
    const char* path;
    // A minimum: a score that does not wrap grows when a note's tail runs past it.
    double seconds;
    // Works in seconds and MIDI notes, not in beats and scale indices as the pieces do.
    std::function<void(Score&)> write;
};

void chord(Score& s, Instrument instrument, double at, std::initializer_list<int> notes, double length, float v) {
    // Spreads the notes from left to right in the order given: four notes sit at -0.3, -0.1, 0.1
    // and 0.3.
    float pan = -0.3f;
    for (int n : notes) {
        s.note(instrument, at, n, length, v, pan);
        pan += 0.2f;
    }
}

const std::vector<Jingle>& jingles() {
    static const std::vector<Jingle> all = {
        {"music/questcomplete.ogg", 3.4, [](Score& s) {
             // Three notes 0.13 seconds apart lead to 3 * 0.13 = 0.39, where the held note, chord,
             // bell, bass and kick land together. A change of spacing has to move them all.
             const int line[] = {67, 72, 76};
             for (int i = 0; i < 3; ++i) s.note(I::Brass, i * 0.13, line[i], 0.12, 0.5f, 0.f);
             s.note(I::Brass, 0.39, 79, 1.6, 0.55f, 0.f);
             chord(s, I::Strings, 0.39, {60, 64, 67, 72}, 1.8, 0.22f);
             s.note(I::Bell, 0.39, 84, 1.0, 0.3f, 0.2f);
             s.note(I::Bass, 0.39, 48, 1.6, 0.5f, 0.f);
             for (int i = 0; i < 3; ++i) s.drum(Drum::Tom, i * 0.13, 0.3f, 0.f);
             s.drum(Drum::Kick, 0.39, 0.5f, 0.f);
         }},
        {"music/villagediscovered.ogg", 3.6, [](Score& s) {
             // The held flute note follows at 4 * 0.28 = 1.12, after the harp's own faster run has
             // started its last note at 5 * 0.19 = 0.95.
             const int line[] = {72, 77, 81, 79};
             for (int i = 0; i < 4; ++i) s.note(I::Flute, i * 0.28, line[i], 0.26, 0.45f, 0.f);
             s.note(I::Flute, 1.12, 77, 1.6, 0.45f, 0.f);
             const int harp[] = {53, 60, 65, 69, 72, 77};
             for (int i = 0; i < 6; ++i) s.note(I::Harp, i * 0.19, harp[i], 1.5, 0.25f, 0.3f);
             chord(s, I::Strings, 0.0, {53, 60, 65, 69}, 2.4, 0.16f);
         }},
        {"music/acceptquest.ogg", 2.4, [](Score& s) {
             chord(s, I::Pluck, 0.0, {55, 62, 67, 71}, 0.6, 0.3f);
             s.note(I::Bell, 0.0, 74, 0.4, 0.3f, 0.1f);
             chord(s, I::Pluck, 0.36, {60, 64, 67, 72}, 1.2, 0.32f);
             s.note(I::Bell, 0.36, 76, 1.0, 0.35f, 0.1f);
             s.note(I::Bass, 0.36, 48, 1.0, 0.4f, 0.f);
         }},
        {"music/newland.ogg", 4.6, [](Score& s) {
             const int line[] = {62, 69, 74, 78};
             for (int i = 0; i < 4; ++i) s.note(I::Brass, i * 0.3, line[i], 0.28, 0.45f, 0.f);
             s.note(I::Brass, 1.2, 81, 2.2, 0.5f, 0.f);
             chord(s, I::Strings, 0.0, {50, 57, 62, 66, 69}, 3.2, 0.18f);
             s.note(I::Bell, 1.2, 86, 1.5, 0.25f, 0.25f);
             s.note(I::Bass, 1.2, 38, 2.2, 0.5f, 0.f);
             // Eight hits from 0.6 to 1.125 seconds, each a little louder, run into the kick and
             // the long brass note at 1.2.
             for (int i = 0; i < 8; ++i) s.drum(Drum::Tom, 0.6 + i * 0.075, 0.15f + 0.03f * i, 0.f);
             s.drum(Drum::Kick, 1.2, 0.55f, 0.f);
         }},
        {"music/levelup.ogg", 2.8, [](Score& s) {
             const int line[] = {72, 76, 79, 84, 88, 91};
             for (int i = 0; i < 6; ++i) s.note(I::Bell, i * 0.08, line[i], 0.5, 0.32f, -0.4f + 0.16f * i);
             chord(s, I::EPiano, 0.5, {60, 64, 67, 72}, 1.4, 0.25f);
             s.note(I::Bass, 0.5, 48, 1.2, 0.4f, 0.f);
         }},
        {"music/newsymbol.ogg", 3.8, [](Score& s) {
             const int line[] = {77, 81, 83, 88};
             for (int i = 0; i < 4; ++i) s.note(I::Bell, i * 0.32, line[i], 1.4, 0.3f, -0.3f + 0.2f * i);
             chord(s, I::Strings, 0.0, {53, 60, 64, 71}, 2.8, 0.18f);
             s.note(I::Organ, 0.0, 41, 2.8, 0.2f, 0.f);
         }},
        // A party member's death: a short lament over the still playing tune.
        {"music/death.ogg", 7.0, [](Score& s) {
             const int line[] = {76, 74, 72, 71, 69};
             const double lengths[] = {0.9, 0.45, 0.45, 0.9, 2.2};
             // The notes start at 0.2, 1.1, 1.55, 2.0 and 2.9, so the fourth falls just after the
             // chord change at 1.9 and the last just before the return at 3.0.
             double t = 0.2;
             for (int i = 0; i < 5; ++i) {
                 s.note(I::Reed, t, line[i], lengths[i] * 0.95, 0.4f, 0.f);
                 t += lengths[i];
             }
             chord(s, I::Strings, 0.0, {57, 60, 64}, 1.9, 0.18f);
             chord(s, I::Strings, 1.9, {56, 59, 64}, 1.1, 0.18f);
             chord(s, I::Strings, 3.0, {57, 60, 64}, 2.6, 0.18f);
             s.note(I::Bass, 0.0, 45, 1.9, 0.4f, 0.f);
             s.note(I::Bass, 1.9, 40, 1.1, 0.4f, 0.f);
             s.note(I::Bass, 3.0, 45, 2.6, 0.4f, 0.f);
         }},
    };
    return all;
}

} // namespace
} // namespace contentgen::snd

CONTENT_GENERATOR(music) {
    using namespace contentgen::snd;
    // Each job renders and writes one file; the seeds live in the job, so the thread that
    // happens to run it changes nothing.
    std::vector<std::function<bool()>> jobs;
    // Filled in step with jobs, so that an index names the same file in both when failures are
    // reported.
    std::vector<std::string> paths;
    for (const Piece& piece : pieces()) {
        paths.push_back(piece.path);
        std::string path = out.path(piece.path);
        jobs.push_back([&piece, path] { return writeSound(path, Composer(piece).render()); });
    }
    uint64_t seed = 500;
    for (const Jingle& jingle : jingles()) {
        paths.push_back(jingle.path);
        std::string path = out.path(jingle.path);
        // The seed is captured by value because it is incremented before the job runs. It follows
        // the position in the table, so inserting a jingle changes the seeds of those after it.
        jobs.push_back([&jingle, path, seed] {
            Score score(jingle.seconds, false, seed);
            jingle.write(score);
            return writeSound(path, score.finish(0.35f, 0.7f, MUSIC_RMS));
        });
        ++seed;
    }
    // One char per job lets threads write neighbouring results without a race, which the packed
    // bits of vector<bool> would not. The size is fixed before the threads start, so nothing moves
    // under them.
    std::vector<char> ok(jobs.size(), 0);
    std::atomic<size_t> nextJob{0};
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is
    // started.
    unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            // The atomic increment hands each index to one thread. A worker stops at the first
            // index past the end, so long and short jobs share out without a fixed split.
            for (size_t j; (j = nextJob++) < jobs.size();) ok[j] = jobs[j]() ? 1 : 0;
        });
    // The results may be read only after the joins, and failures are then reported from this
    // thread in table order.
    for (std::thread& t : threads) t.join();
    for (size_t j = 0; j < jobs.size(); ++j)
        if (!ok[j]) out.failed(paths[j]);
}
