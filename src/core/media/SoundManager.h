#pragma once
// Every sound effect and music stream of the game. Effects are decoded once on the loader
// thread and played by bank and number; the music runs as a shuffled playlist that announces
// each new tune, ducks and recovers around jingles and notifications through a small fade
// machine, and the ambience picks random wind, wave, bird, gull, insect and cave sounds by
// the state, the season, the map level and what is in view. The settings "sfx" and "music"
// switch effects and music.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/media/AudioDevice.h"

namespace game {
class ServiceHost;
}
struct SpriteRecord;

enum SoundBank {
    SOUND_BANK_INTERFACE = 0,
    SOUND_BANK_AMBIENCE = 1,
    SOUND_BANK_SPARE = 2,
    SOUND_BANK_EFFECTS = 3,
};

// Sounds the code plays by number, one enum per bank (SoundManager.cpp binds each number to its
// file; a test checks these names against those tables).
enum InterfaceSound {
    UI_SOUND_CLICK = 0,          // data/sfx/click1.wav
    UI_SOUND_LIST_SELECTION = 2, // data/sfx/listselection.wav
    UI_SOUND_END_TURN = 5,       // data/sfx/endturn.wav
    UI_SOUND_PAGE = 14,          // data/sfx/page.wav
    UI_SOUND_SCROLL = 15,        // data/sfx/scroll.wav
};

enum AmbienceSound {
    AMBIENCE_EAGLE = 12,          // data/sfx/eagle.wav
    AMBIENCE_THUNDER_FIRST = 13,  // data/sfx/thunder1.wav; thunder2.wav follows
};

enum EffectSound {
    SOUND_DISEMBARK = 0,            // data/sfx/disembark.wav
    SOUND_FOOTSTEP = 1,             // data/sfx/footstep.wav
    SOUND_DROP = 2,                 // data/sfx/drop.wav
    SOUND_REST_COMPLETE = 3,        // data/sfx/restcomplete.wav
    SOUND_DRINK = 4,                // data/sfx/drink.wav (water: played at kWaterSoundVolume)
    SOUND_EAT = 5,                  // data/sfx/eat.wav
    SOUND_PICKUP = 6,               // data/sfx/pickup.wav
    SOUND_TIMBER = 12,              // data/sfx/timber.wav
    SOUND_RAIN = 13,                // data/sfx/rain.wav
    SOUND_QUEST_COMPLETE = 14,      // data/music/questcomplete.ogg
    SOUND_VILLAGE_DISCOVERED = 15,  // data/music/villagediscovered.ogg
    SOUND_ATTACK_MELEE = 17,        // data/sfx/attack_melee.wav
    SOUND_ATTACK_RANGED = 18,       // data/sfx/attack_ranged.wav
    SOUND_BEAR_ATTACK = 19,         // data/sfx/bearattack.wav
    SOUND_ARROW_LAND = 20,          // data/sfx/arrowland.wav
    SOUND_NEW_LAND = 21,            // data/music/newland.ogg
    SOUND_LETTER_WRITING = 22,      // data/sfx/letterwriting.ogg
    SOUND_TOWN_EVENT = 28,          // data/sfx/townevent.wav
    SOUND_ICE_CRACKING = 29,        // data/sfx/icecracking.wav
    SOUND_NEXT_DIALOG = 23,         // data/sfx/nextdialog.wav
    SOUND_FOOTSTEP_SNOW = 33,       // data/sfx/footstep_snow.wav
    SOUND_JUMP_IN_WATER = 34,       // data/sfx/jumpinwater.wav
    SOUND_GET_OUT_OF_WATER = 35,    // data/sfx/getoutofwater.wav
    SOUND_FIRE_CRACKLING = 38,      // data/sfx/firecrackling.wav
    SOUND_JUMP_IN_CAVE = 39,        // data/sfx/jumpincave.wav
    SOUND_PUT_OUT_FIRE = 41,        // data/sfx/putoutfire.wav
    SOUND_START_FIRE = 42,          // data/sfx/startfire.wav
    SOUND_SWIMMING = 43,            // data/sfx/swimming.wav
    SOUND_NEW_SYMBOL = 44,          // data/music/newsymbol.ogg
};

// Music streams the game plays, stops or loops by number, outside the playlist's order.
enum MusicTrack {
    MUSIC_MENU = 0,
    MUSIC_FIRST_TRACK = 1, // "1.ogg", the first playlist track; a new story game starts with it
    MUSIC_DEATH = 2,
    MUSIC_GAME_OVER = 3,
    MUSIC_COMBAT = 7,
};

// The volume of the water sound, whether drunk, filled into a flask or caught from the sky.
constexpr float kWaterSoundVolume = 22.0f;

// The handle callers and scripts hold for one sound; the sound pointer comes first.
struct SoundSlot {
    game::SoundVoice* sound = nullptr;
    int16_t number = 0;
    uint8_t bank = 0;
};

struct PlaylistEntry {
    int32_t stream;
    int32_t track;
};

// One file of a bank or one music stream: the path below the resource path ("data/...")
// and its listed volume (the manager scales it when it loads the file).
struct SoundFileEntry {
    const char* file;
    float volume;
};

// The files of a bank in number order (empty for the spare bank and numbers out of range).
const std::vector<SoundFileEntry>& soundBankFiles(int bank);
// The music files by stream number, 0-19.
const std::vector<SoundFileEntry>& musicFiles();

// What the ambience needs to know about the world: the map level (0 surface, 1 caves) and
// the water tiles, land tiles and trees in view.
struct AmbienceView {
    int mapLevel = 0;
    int waterTiles = 0;
    int landTiles = 0;
    int trees = 0;
};

class SoundManager {
public:
    static constexpr int kBankCount = 4;
    static constexpr int kBankSize = 64;
    static constexpr int kStreamCount = 32;
    static constexpr int kUsedStreams = 20;
    static constexpr float kTrackCheckSeconds = 2.5f;
    static constexpr float kFadeDownPerSecond = 130.0f;
    static constexpr float kFadeUpPerSecond = 30.0f;

    // The host gives the settings ("sfx", "music"), the notification icons, the state (the
    // main menu plays its own stream) and the clock a delayed fade-in waits for.
    explicit SoundManager(game::ServiceHost* host);
    // The same with a device of the caller's choosing (tests pass a fake one).
    SoundManager(game::ServiceHost* host, std::unique_ptr<game::AudioDevice> device);
    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void load();
    // The sound files of the banks in the order load() fills them (a file listed twice is
    // listed twice: each slot gets a voice of its own).
    static std::vector<std::string> bankLoadFiles();
    // Voices decoded ahead from bankLoadFiles(), through a device of the same kind as this
    // manager's, in that order; load() places them instead of decoding the files again. A list
    // of another length is dropped and the files are decoded as usual.
    void adoptSounds(std::vector<std::unique_ptr<game::SoundVoice>> voices);
    void loadSound(int bank, const std::string& path, float volume);
    // Says so in one line when a bank cannot take another sound.
    bool bankHasRoom(int bank, const std::string& path) const;
    // Puts a sound already read from its file into the next slot of a bank.
    void placeSound(int bank, const std::string& path, float volume, std::unique_ptr<game::SoundVoice> loaded);
    void loadMusic(int stream, const std::string& path, float volume);
    void shufflePlaylist(int swaps);

    bool sfxEnabled() const;
    void playIfEnabled(SoundSlot* slot);
    // Out-of-range banks and numbers are ignored with one diagnostic line.
    void playSound(int number, int bank);
    // The same with the slot's volume set first (it stays set for later plays).
    void playSound(int number, int bank, float volume);
    SoundSlot* getSound(int number, int bank);
    // One frame of ambience: `state` is a GameStateId, `season` 0-3.
    void updateAmbience(float dt, int season, int state);

    void playCurrentTrack();
    void playMusic(int stream);
    void pauseMusic(bool stop);
    int getCurrentTrack() const;
    int indexOfTrack(int stream) const;
    void fadeTo(float factor, float holdSeconds);
    void fadeOutMusic();
    void fadeInMusic(float delaySeconds);
    // One frame of the playlist and the fades; `state` is a GameStateId.
    void update(float dt, int state);
    void releaseSounds();

    // Streams 0, 2, 3 and 7 are played, stopped and looped directly by number; null for a
    // number without a stream.
    game::MusicStream* getMusic(int stream);
    int getPlaylistPosition() const { return playlistPosition; }
    // Makes an entry current (the jukebox, a new game); out of range is ignored.
    void setPlaylistPosition(int position);
    const std::vector<PlaylistEntry>& getPlaylist() const { return playlist; }
    int getLoadedCount(int bank) const;
    float getBaseVolume(int stream) const;
    bool isMusicPaused() const { return musicPaused; }
    bool isFading() const { return fading; }
    float getFadeVolume() const { return fadeVolume; }

    // Reaches the parts of the game the manager serves. The game connects them once those
    // parts exist; an unset hook does nothing (no announcement, no refresh, surface view
    // with nothing in sight).
    struct Hooks {
        // A line for the notification log with its icon (the new tune's title).
        std::function<void(const std::string& text, SpriteRecord* icon)> announce;
        // Marks the playing tune in the jukebox window when that window is open.
        std::function<void()> refreshJukebox;
        std::function<AmbienceView()> view;
    };
    Hooks hooks;

    game::ServiceHost* host;

private:
    SoundSlot* slotAt(int number, int bank, bool report);
    int currentStream() const;
    bool settingIs(const char* key, const char* value) const;
    int gameState() const;
    // Fires an ambience timer: plays a bank 1 sound and restarts the timer after its length
    // plus the pause; otherwise counts the timer down.
    bool timerFires(float& timer, float dt);
    void playAmbient(float& timer, int number, float pauseSeconds);
    void advanceTrack();
    // What follows opening a stream (its volume, and one line when it would not open).
    void settleMusic(int stream, const std::string& path, float volume, bool opened);

    std::unique_ptr<game::AudioDevice> device;
    int32_t loadedCounts[kBankCount] = {};
    std::unique_ptr<game::SoundVoice> voices[kBankCount][kBankSize];
    SoundSlot slots[kBankCount][kBankSize];
    std::unique_ptr<game::MusicStream> streams[kStreamCount];
    std::vector<PlaylistEntry> playlist;
    int32_t playlistPosition = 0;
    float trackTimer = 0.0f;
    float baseVolumes[kStreamCount] = {};
    bool musicPaused = false;
    bool fading = false;
    float fadeTarget = 0.0f;
    float fadeVolume = 0.0f;
    bool hold = false;
    float holdSeconds = 0.0f;
    bool pauseAfterFade = false;
    float fadeInStart = 0.0f;
    // Set by fadeInMusic, cleared by the fades down: which way the running fade goes.
    bool fadingUp = false;
    float windTimer = 0.7f;
    float wavesTimer = 5.5f;
    float birdsTimer = 7.0f;
    float insectsTimer = 16.0f;
    float gullsTimer = 9.0f;
    int32_t windIndex = 0;
    int32_t wavesIndex = 0;
    int32_t birdsIndex = 0;
    int32_t gullsIndex = 0;
    // The playlist position load() starts from, drawn on the main thread at construction so
    // that the loader thread never touches the shared random generator.
    int32_t startPosition = 0;
    // Handed over by adoptSounds, taken by load().
    std::vector<std::unique_ptr<game::SoundVoice>> adopted;
    // Missing music files are reported once, at load.
    bool anyStreamOpen = false;
};
