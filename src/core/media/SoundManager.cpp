/*
 * Loads the sound banks and music streams, then drives playback frame by frame. The constructor
 * creates the streams and shuffles the playlist; load() must follow before sounds have numbers or
 * streams have files. Bank sounds are then reached through slotAt(), which bounds-checks bank and
 * number, and the playing paths pass through playIfEnabled(), which applies the "sfx" setting.
 * update() moves the playlist on when a tune ends and steps the fade, whose state is shared by
 * fadeTo(), fadeOutMusic() and fadeInMusic(). updateAmbience() runs separate countdowns that start
 * bank 1 sounds, each restarted from the length of the sound it played.
 */
#include "core/media/SoundManager.h"

#include <cstdio>
#include <cstdlib>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/Seasons.h"
#include "core/ServiceHost.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/random/Parallel.h"

namespace {

// Sounds are numbered by their position in their bank; scripts and the game play them by
// these numbers, so an entry never moves.
const std::vector<SoundFileEntry> kInterfaceSounds = {
    {"data/sfx/click1.wav", 27.0f},  // 0
    {"data/sfx/cancel.wav", 36.0f},  // 1
    {"data/sfx/listselection.wav", 58.0f},  // 2
    {"data/sfx/randomize.wav", 32.0f},  // 3
    {"data/sfx/empty.wav", 38.0f},  // 4
    {"data/sfx/endturn.wav", 30.0f},  // 5
    {"data/sfx/menuselection.wav", 37.0f},  // 6
    {"data/sfx/inventoryclick.wav", 42.0f},  // 7
    {"data/sfx/empty.wav", 20.0f},  // 8
    {"data/sfx/changevalue.wav", 20.0f},  // 9
    {"data/sfx/pagechange.wav", 18.0f},  // 10
    {"data/sfx/tabswitch.wav", 10.2f},  // 11
    {"data/sfx/loadship.wav", 29.0f},  // 12
    {"data/sfx/unloadship.wav", 29.0f},  // 13
    {"data/sfx/page.wav", 50.0f},  // 14
    {"data/sfx/scroll.wav", 16.0f},  // 15
};

// updateAmbience() reaches into this table by fixed offsets: 0-2 wind, 3-5 waves, 16 and 24
// insects, 17-20 gulls, 21-23 cave. Each group it steps through must stay contiguous.
const std::vector<SoundFileEntry> kAmbienceSounds = {
    {"data/sfx/wind1.ogg", 45.0f},  // 0
    {"data/sfx/wind2.ogg", 45.0f},  // 1
    {"data/sfx/wind3.ogg", 40.0f},  // 2
    {"data/sfx/wavecrush1.ogg", 12.0f},  // 3
    {"data/sfx/wavecrush2.ogg", 12.0f},  // 4
    {"data/sfx/wavecrush3.ogg", 12.0f},  // 5
    {"data/sfx/birds1.ogg", 25.0f},  // 6
    {"data/sfx/birds2.wav", 28.0f},  // 7
    {"data/sfx/birds3.wav", 29.0f},  // 8
    {"data/sfx/birds4.wav", 23.0f},  // 9
    {"data/sfx/birds5.ogg", 23.0f},  // 10
    {"data/sfx/birds6.wav", 23.0f},  // 11
    {"data/sfx/eagle.wav", 32.0f},  // 12
    {"data/sfx/thunder1.wav", 24.0f},  // 13
    {"data/sfx/thunder2.wav", 20.0f},  // 14
    {"data/sfx/birds7.wav", 23.0f},  // 15
    {"data/sfx/cricketfrogs.wav", 12.0f},  // 16
    {"data/sfx/seagull1.wav", 16.0f},  // 17
    {"data/sfx/seagull2.wav", 16.0f},  // 18
    {"data/sfx/seagull3.wav", 16.0f},  // 19
    {"data/sfx/seagull4.wav", 16.0f},  // 20
    {"data/sfx/cave1.wav", 16.0f},  // 21
    {"data/sfx/cave2.wav", 16.0f},  // 22
    {"data/sfx/cave3.wav", 16.0f},  // 23
    {"data/sfx/insects.wav", 12.0f},  // 24
};

// The jingles from data/music are in this bank, not among the streams, so the "sfx" setting
// governs them and they can sound over a playlist tune.
const std::vector<SoundFileEntry> kEffectSounds = {
    {"data/sfx/disembark.wav", 28.0f},  // 0
    {"data/sfx/footstep.wav", 19.0f},  // 1
    {"data/sfx/drop.wav", 22.0f},  // 2
    {"data/sfx/restcomplete.wav", 24.0f},  // 3
    {"data/sfx/drink.wav", 22.0f},  // 4
    {"data/sfx/eat.wav", 63.0f},  // 5
    {"data/sfx/pickup.wav", 21.0f},  // 6
    {"data/sfx/shipready.ogg", 60.0f},  // 7
    {"data/sfx/axehit1.wav", 25.0f},  // 8
    {"data/sfx/axehit2.wav", 25.0f},  // 9
    {"data/sfx/axehit3.wav", 25.0f},  // 10
    {"data/sfx/axehit4.wav", 25.0f},  // 11
    {"data/sfx/timber.wav", 24.0f},  // 12
    {"data/sfx/rain.wav", 7.0f},  // 13
    {"data/music/questcomplete.ogg", 45.0f},  // 14
    {"data/music/villagediscovered.ogg", 40.0f},  // 15
    {"data/music/acceptquest.ogg", 34.0f},  // 16
    {"data/sfx/attack_melee.wav", 28.0f},  // 17
    {"data/sfx/attack_ranged.wav", 27.0f},  // 18
    {"data/sfx/bearattack.wav", 20.0f},  // 19
    {"data/sfx/arrowland.wav", 20.0f},  // 20
    {"data/music/newland.ogg", 54.0f},  // 21
    {"data/sfx/letterwriting.ogg", 62.0f},  // 22
    {"data/sfx/nextdialog.wav", 66.0f},  // 23
    {"data/music/levelup.ogg", 38.0f},  // 24
    {"data/sfx/wavecrush_ship1.wav", 9.0f},  // 25
    {"data/sfx/wavecrush_ship2.wav", 8.0f},  // 26
    {"data/sfx/wavecrush_ship3.wav", 8.0f},  // 27
    {"data/sfx/townevent.wav", 47.0f},  // 28
    {"data/sfx/icecracking.wav", 28.0f},  // 29
    {"data/sfx/pickaxehit1.wav", 28.0f},  // 30
    {"data/sfx/pickaxehit2.wav", 28.0f},  // 31
    {"data/sfx/pickaxehit3.wav", 28.0f},  // 32
    {"data/sfx/footstep_snow.wav", 26.0f},  // 33
    {"data/sfx/jumpinwater.wav", 29.0f},  // 34
    {"data/sfx/getoutofwater.wav", 24.0f},  // 35
    {"data/sfx/shovel1.wav", 17.0f},  // 36
    {"data/sfx/shovel2.wav", 17.0f},  // 37
    {"data/sfx/firecrackling.wav", 20.0f},  // 38
    {"data/sfx/jumpincave.wav", 28.0f},  // 39
    {"data/sfx/polishingtheshaft.wav", 28.0f},  // 40
    {"data/sfx/putoutfire.wav", 22.0f},  // 41
    {"data/sfx/startfire.wav", 31.0f},  // 42
    {"data/sfx/swimming.wav", 33.0f},  // 43
    {"data/music/newsymbol.ogg", 50.0f},  // 44
};

// The position is the stream number. load() indexes the stream array with it, so the table must
// not outgrow kStreamCount. Streams 4 and 7 open the same file but keep volumes of their own.
const std::vector<SoundFileEntry> kMusicFiles = {
    {"data/music/menu.ogg", 45.0f},  // 0
    {"data/music/1.ogg", 54.0f},  // 1
    {"data/music/death.ogg", 50.0f},  // 2
    {"data/music/gameover.ogg", 30.0f},  // 3
    {"data/music/battle.ogg", 46.0f},  // 4
    {"data/music/2.ogg", 49.0f},  // 5
    {"data/music/3.ogg", 45.0f},  // 6
    {"data/music/battle.ogg", 45.0f},  // 7
    {"data/music/4.ogg", 66.0f},  // 8
    {"data/music/5.ogg", 50.0f},  // 9
    {"data/music/6.ogg", 48.0f},  // 10
    {"data/music/7.ogg", 50.0f},  // 11
    {"data/music/8.ogg", 50.0f},  // 12
    {"data/music/9.ogg", 53.0f},  // 13
    {"data/music/10.ogg", 51.0f},  // 14
    {"data/music/11.ogg", 45.0f},  // 15
    {"data/music/12.ogg", 38.0f},  // 16
    {"data/music/13.ogg", 44.0f},  // 17
    {"data/music/14.ogg", 59.0f},  // 18
    {"data/music/15.ogg", 58.0f},  // 19
};
// soundBankFiles() returns references, so the empty answer needs an object that outlives the call.
const std::vector<SoundFileEntry> kNoSounds;

// The playlist tunes: music stream and the track number that names the tune for the player.
const PlaylistEntry kPlaylistTunes[] = {{1, 1},   {5, 2},   {6, 3},   {8, 4},   {9, 5},
                                        {10, 6},  {11, 7},  {12, 8},  {13, 9},  {14, 10},
                                        {15, 11}, {16, 12}, {17, 13}, {18, 14}, {19, 15}};

// The bird sounds of bank 1 the birds index chooses from.
const int kBirdSounds[] = {6, 7, 8, 9, 10, 11, 15};

// Listed volumes are multiplied by these while loading: click1.wav at 27 plays at 43.2, and
// menu.ogg at 45 plays at 43.65.
constexpr float kSoundVolumeScale = 1.6f;
constexpr float kMusicVolumeScale = 0.97f;

// Gives 0 to n - 1; n must be above zero, because the remainder by zero is undefined.
int r(int n) { return std::rand() % n; }

} // namespace

// The spare bank has no table and falls to the default along with unknown numbers, so callers can
// loop over the result without a check.
const std::vector<SoundFileEntry>& soundBankFiles(int bank) {
    switch (bank) {
    case SOUND_BANK_INTERFACE: return kInterfaceSounds;
    case SOUND_BANK_AMBIENCE: return kAmbienceSounds;
    case SOUND_BANK_EFFECTS: return kEffectSounds;
    default: return kNoSounds;
    }
}

const std::vector<SoundFileEntry>& musicFiles() { return kMusicFiles; }

SoundManager::SoundManager(game::ServiceHost* host) : SoundManager(host, game::createSfmlAudioDevice()) {}

SoundManager::SoundManager(game::ServiceHost* host, std::unique_ptr<game::AudioDevice> audioDevice)
    : host(host), device(std::move(audioDevice)) {
    // The first index of each ambience group is drawn at random, so sessions do not all open with
    // the same sound.
    windIndex = r(3);
    wavesIndex = r(3);
    birdsIndex = r(5);
    gullsIndex = r(4);
    // Only streams 0-19 exist from here on; the remaining places stay null until loadMusic() fills
    // one. The playlist code dereferences its streams unchecked and relies on this loop.
    for (int stream = 0; stream < kUsedStreams; ++stream) streams[stream] = device->createMusic();
    for (const PlaylistEntry& entry : kPlaylistTunes) playlist.push_back(entry);
    // Fifteen entries get thirty random swaps.
    shufflePlaylist(static_cast<int>(playlist.size()) * 2);
    startPosition = r(static_cast<int>(playlist.size()));
}

// The slots are members of this object, so they must leave the script registry before their memory
// goes.
SoundManager::~SoundManager() {
    releaseSounds();
    for (auto& stream : streams) stream.reset();
}

// A missing host or config store counts as no match, so without settings both effects and
// playMusic() stay silent.
bool SoundManager::settingIs(const char* key, const char* value) const {
    const ConfigStore* config = host ? host->hostSettings() : nullptr;
    return config && config->isValue(key, value);
}

// Without a host the state reads as the main menu, which makes playCurrentTrack() and pauseMusic()
// act on stream 0 alone.
int SoundManager::gameState() const { return host ? host->hostState() : game::STATE_MAIN_MENU; }

// The bank order here must match the one in load(), since adopted voices are paired with files
// purely by position. The three tables give 16 + 25 + 45 = 86 paths.
std::vector<std::string> SoundManager::bankLoadFiles() {
    std::vector<std::string> files;
    for (int bank : {SOUND_BANK_INTERFACE, SOUND_BANK_AMBIENCE, SOUND_BANK_EFFECTS})
        for (const SoundFileEntry& entry : soundBankFiles(bank)) files.push_back(entry.file);
    return files;
}

// Takes ownership and replaces a list handed over earlier. The list is not examined until load(),
// so this has to come first to have an effect.
void SoundManager::adoptSounds(std::vector<std::unique_ptr<game::SoundVoice>> voices) { adopted = std::move(voices); }

void SoundManager::load() {
    // Every sound file is decoded on every core first (or was decoded ahead); the banks are
    // then filled in their order, each slot exactly as loading the files one by one fills it.
    struct Pending {
        int bank;
        // Points into the constant tables, which outlive the load.
        const SoundFileEntry* entry;
    };
    std::vector<Pending> pending;
    for (int bank : {SOUND_BANK_INTERFACE, SOUND_BANK_AMBIENCE, SOUND_BANK_EFFECTS})
        for (const SoundFileEntry& entry : soundBankFiles(bank)) pending.push_back({bank, &entry});
    std::vector<std::unique_ptr<game::SoundVoice>> voices = std::move(adopted);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    adopted.clear();
    // The list is used whole or not at all: a wrong length or a single null voice discards it and
    // decodes everything again. Placing a null voice would crash in placeSound(), which
    // dereferences it.
    bool ahead = voices.size() == pending.size();
    for (const auto& voice : voices) ahead = ahead && voice;
    if (!ahead) {
        voices.clear();
        // Sized before the parallel loop so that each task writes only its own element; growing
        // the vector from several threads would be a race.
        voices.resize(pending.size());
        game::forEachOnEveryCore(pending.size(), [&](size_t i) {
            voices[i] = device->loadSound(game::resourcePath() + pending[i].entry->file);
        });
    }
    // Placing stays sequential because a sound's number is simply the bank's count at that moment;
    // parallel placing would scramble the numbers.
    for (size_t i = 0; i < pending.size(); ++i)
        placeSound(pending[i].bank, pending[i].entry->file, pending[i].entry->volume, std::move(voices[i]));
    // The music streams open on every core too (each reads its own file's headers); what
    // could not be opened is then said in stream order.
    const int musicCount = static_cast<int>(kMusicFiles.size());
    // Holds char rather than bool because vector<bool> packs flags into shared bytes, and parallel
    // writes to neighbouring flags would race.
    std::vector<char> opened(kMusicFiles.size(), 0);
    game::forEachOnEveryCore(kMusicFiles.size(), [&](size_t i) {
        opened[i] = streams[i] && streams[i]->open(game::resourcePath() + kMusicFiles[i].file);
    });
    for (int stream = 0; stream < musicCount; ++stream) {
        // A stream that does not exist yet could not be opened above; loadMusic() creates it and
        // opens it here.
        if (!streams[stream]) {
            loadMusic(stream, kMusicFiles[stream].file, kMusicFiles[stream].volume);
            continue;
        }
        settleMusic(stream, kMusicFiles[stream].file, kMusicFiles[stream].volume, opened[stream] != 0);
    }
    playlistPosition = startPosition;
    musicPaused = !settingIs("music", "yes");
    device->setListener(100.0f);
}

// A bank takes 64 sounds, numbers 0-63. The range test on the bank comes first so that the count
// is never read out of bounds.
bool SoundManager::bankHasRoom(int bank, const std::string& path) const {
    if (bank >= 0 && bank < kBankCount && loadedCounts[bank] < kBankSize) return true;
    std::printf("(SoundManager) no room for %s in bank %d\n", path.c_str(), bank);
    return false;
}

void SoundManager::loadSound(int bank, const std::string& path, float volume) {
    // Checked before decoding, so a full bank costs no file read. placeSound() checks again
    // because load() calls it directly.
    if (!bankHasRoom(bank, path)) return;
    placeSound(bank, path, volume, device->loadSound(game::resourcePath() + path));
}

// Takes ownership of the voice, which must not be null. A voice whose file failed to load still
// takes up its number: if cancel.wav is missing, slot 1 is silent and listselection.wav remains
// number 2.
void SoundManager::placeSound(int bank, const std::string& path, float volume, std::unique_ptr<game::SoundVoice> loaded) {
    if (!bankHasRoom(bank, path)) return;
    const int number = loadedCounts[bank];
    voices[bank][number] = std::move(loaded);
    game::SoundVoice* voice = voices[bank][number].get();
    if (!voice->isLoaded()) std::printf("(SoundManager) cannot load sound %s\n", path.c_str());
    voice->setVolume(volume * kSoundVolumeScale);
    // The slot borrows the voice; the array of voices owns it. releaseSounds() has to clear this
    // pointer when it frees the voice.
    slots[bank][number].sound = voice;
    slots[bank][number].number = static_cast<int16_t>(number);
    slots[bank][number].bank = static_cast<uint8_t>(bank);
    // Scripts hold slots as plain pointers (LuaSoundManager.getSound); a slot is theirs to use
    // from here until its sound is released.
    game::registerScriptObject(&slots[bank][number], game::ScriptObjectKind::Sound);
    ++loadedCounts[bank];
}

// Works for any stream number from 0 to 31 and creates the stream on first use, then shares the
// volume handling with load() through settleMusic().
void SoundManager::loadMusic(int stream, const std::string& path, float volume) {
    if (stream < 0 || stream >= kStreamCount) {
        std::printf("(SoundManager) no music stream %d for %s\n", stream, path.c_str());
        return;
    }
    if (!streams[stream]) streams[stream] = device->createMusic();
    settleMusic(stream, path, volume, streams[stream]->open(game::resourcePath() + path));
}

void SoundManager::settleMusic(int stream, const std::string& path, float volume, bool opened) {
    // One opened stream is enough to let update() run its playlist check.
    if (opened)
        anyStreamOpen = true;
    else
        std::printf("(SoundManager) cannot open music %s\n", path.c_str());
    streams[stream]->setVolume(volume * kMusicVolumeScale);
    // Kept apart from the stream's current volume, which fades change: fadeInMusic() rises to this
    // value and playCurrentTrack() resets to it. It is set even when the file would not open.
    baseVolumes[stream] = volume * kMusicVolumeScale;
}

void SoundManager::shufflePlaylist(int swaps) {
    const int length = static_cast<int>(playlist.size());
    // With a single entry the search below for a second, different position would never end, and
    // with none r() would divide by zero.
    if (length < 2) return;
    for (int i = 0; i < swaps; ++i) {
        const int a = r(length);
        int b = r(length);
        while (b == a) b = r(length);
        std::swap(playlist[a], playlist[b]);
    }
}

bool SoundManager::sfxEnabled() const { return settingIs("sfx", "yes"); }

// The setting is read on each play, so a change takes effect with the next sound. The sound
// pointer is tested because slots keep their place after releaseSounds() with a null sound.
void SoundManager::playIfEnabled(SoundSlot* slot) {
    if (!slot || !slot->sound || !sfxEnabled()) return;
    slot->sound->play();
}

// The upper limit is the number of sounds placed, not the bank size, so an unfilled slot is never
// handed out. The ambience passes false for report, which keeps a missing sound from printing a
// line each time its timer fires.
SoundSlot* SoundManager::slotAt(int number, int bank, bool report) {
    if (bank < 0 || bank >= kBankCount || number < 0 || number >= loadedCounts[bank]) {
        if (report) std::printf("(SoundManager) no sound %d in bank %d\n", number, bank);
        return nullptr;
    }
    return &slots[bank][number];
}

void SoundManager::playSound(int number, int bank) { playIfEnabled(slotAt(number, bank, true)); }

// The volume is used as given, without kSoundVolumeScale, and is changed even while effects are
// switched off.
void SoundManager::playSound(int number, int bank, float volume) {
    SoundSlot* slot = slotAt(number, bank, true);
    if (slot && slot->sound) slot->sound->setVolume(volume);
    playIfEnabled(slot);
}

SoundSlot* SoundManager::getSound(int number, int bank) { return slotAt(number, bank, true); }

int SoundManager::getLoadedCount(int bank) const {
    return bank >= 0 && bank < kBankCount ? loadedCounts[bank] : 0;
}

float SoundManager::getBaseVolume(int stream) const {
    return stream >= 0 && stream < kStreamCount ? baseVolumes[stream] : 0.0f;
}

// Null also comes back for numbers 20-31 unless loadMusic() has created that stream.
game::MusicStream* SoundManager::getMusic(int stream) {
    if (stream < 0 || stream >= kStreamCount) return nullptr;
    return streams[stream].get();
}

void SoundManager::setPlaylistPosition(int position) {
    if (position < 0 || position >= static_cast<int>(playlist.size())) {
        std::printf("(SoundManager) no playlist position %d\n", position);
        return;
    }
    playlistPosition = position;
}

// Turns a playlist position into a stream number. There is no bounds check: setPlaylistPosition()
// refuses positions outside the list, and the other writers derive theirs from the list itself.
int SoundManager::currentStream() const { return playlist[playlistPosition].stream; }

int SoundManager::getCurrentTrack() const { return currentStream(); }

// A stream that is not in the playlist, such as 2, gives position 0, so playMusic() with it starts
// whichever tune the shuffle put first.
int SoundManager::indexOfTrack(int stream) const {
    for (size_t i = 0; i < playlist.size(); ++i)
        if (playlist[i].stream == stream) return static_cast<int>(i);
    return 0;
}

void SoundManager::playCurrentTrack() {
    musicPaused = false;
    // The menu stream has no playlist entry, so the menu returns before the volume reset and the
    // announcement.
    if (gameState() == game::STATE_MAIN_MENU) {
        streams[0]->play();
        return;
    }
    const int stream = currentStream();
    // During a fade update() owns the volume; resetting it here would make the music jump for a
    // frame.
    if (!fading) streams[stream]->setVolume(baseVolumes[stream]);
    streams[stream]->play();

    char key[32];
    // The name comes from the track number, not the stream: stream 5 is looked up as "track_2".
    std::snprintf(key, sizeof(key), "track_%d", playlist[playlistPosition].track);
    SpriteRecord* icon = nullptr;
    if (SpriteManager* sprites = host ? host->hostSprites() : nullptr) {
        const auto& notifications = sprites->groupSprites(SPRITES_NOTIFICATIONS);
        if (notifications.size() > 3) icon = notifications[3];
    }
    if (hooks.announce) hooks.announce("^" + game::translate(key) + "^", icon);
}

void SoundManager::playMusic(int stream) {
    if (!settingIs("music", "yes")) return;
    // Stops the other tunes before the new one starts. It also sets musicPaused, which is why the
    // flag is cleared only at the end.
    pauseMusic(true);
    playlistPosition = indexOfTrack(stream);
    streams[currentStream()]->play();
    musicPaused = false;
}

// In the main menu only stream 0 is paused, and stop makes no difference there. Elsewhere the
// whole playlist is silenced, not just the current tune. The musicPaused flag keeps update() from
// taking the silence for a finished tune and moving on.
void SoundManager::pauseMusic(bool stop) {
    musicPaused = true;
    if (gameState() == game::STATE_MAIN_MENU) {
        streams[0]->pause();
        return;
    }
    for (const PlaylistEntry& entry : playlist) {
        if (stop)
            streams[entry.stream]->stop();
        else
            streams[entry.stream]->pause();
    }
}

void SoundManager::advanceTrack() {
    // Entries whose file could not be opened are passed over, so missing music never makes
    // the playlist announce one silent tune after another.
    const int length = static_cast<int>(playlist.size());
    // Starts one past the current entry and wraps round: from position 13 of 15 it tries 14, then
    // 0, then 1. The last step returns to the current entry, so a lone playable tune repeats, and
    // with nothing open the position stays as it was.
    for (int step = 1; step <= length; ++step) {
        const int position = (playlistPosition + step) % length;
        if (streams[playlist[position].stream]->isOpen()) {
            playlistPosition = position;
            break;
        }
    }
    // Comes after the position change, so the jukebox can read the new entry.
    if (hooks.refreshJukebox) hooks.refreshJukebox();
    playCurrentTrack();
}

void SoundManager::update(float dt, int state) {
    // The menu is excluded because its stream is outside the playlist. Without the test for an
    // open stream, a game with no music files would announce a silent tune at every check.
    if (state != game::STATE_MAIN_MENU && !musicPaused && anyStreamOpen) {
        trackTimer += dt;
        if (trackTimer >= kTrackCheckSeconds) {
            trackTimer = 0.0f;
            // The status is polled every 2.5 seconds, so the gap between two tunes can last about
            // that long.
            if (streams[currentStream()]->getStatus() != game::AudioStatus::Playing) advanceTrack();
        }
    }
    if (!fading) return;
    // Fetched after the possible track change above, so a running fade carries over to the new
    // tune.
    game::MusicStream* stream = streams[currentStream()].get();
    if (!fadingUp) {
        // Tests the next value before taking it, so the fade cannot overshoot. From 48.5 to 24.25
        // with dt 0.1 each step is 13: the first gives 35.5, the second would give 22.5 and lands
        // on 24.25 instead.
        if (fadeVolume - kFadeDownPerSecond * dt > fadeTarget) {
            fadeVolume -= kFadeDownPerSecond * dt;
        } else {
            // Reaching the bottom does not end the fade. This branch runs again each frame,
            // holding the volume down and keeping a faded-out playlist paused, until fadeInMusic()
            // turns the direction.
            fadeVolume = fadeTarget;
            if (pauseAfterFade) pauseMusic(false);
            if (hold) {
                // The hold is counted only once the target is reached, so the fall is not part of
                // it.
                holdSeconds -= dt;
                if (holdSeconds <= 0.0f) {
                    hold = false;
                    fadeInMusic(0.0f);
                }
            }
        }
    } else if (host && host->hostClock() >= fadeInStart) {
        if (fadeVolume + kFadeUpPerSecond * dt < fadeTarget) {
            fadeVolume += kFadeUpPerSecond * dt;
        } else {
            fadeVolume = fadeTarget;
            fading = false;
            fadingUp = false;
        }
    }
    // Written on every frame of a fade, even while it waits or holds, so a volume set elsewhere on
    // the current stream is overwritten.
    stream->setVolume(fadeVolume);
}

// Lowers the music to a share of its present volume: 0.5 on a stream at 48.5 aims for 24.25.
// Ignored while a fade runs, since a second call would take its share of an already lowered volume
// and sink further. With seconds above zero update() brings the music back by itself after that
// time.
void SoundManager::fadeTo(float factor, float seconds) {
    if (fading) return;
    const float volume = streams[currentStream()]->getVolume();
    fadeVolume = volume;
    fadeTarget = volume * factor;
    fading = true;
    fadingUp = false;
    std::printf("CURRENT VOL: %f\n", volume);
    std::printf("TARGET  VOL: %f\n", fadeTarget);
    if (seconds > 0.0f) {
        hold = true;
        holdSeconds = seconds;
    }
    pauseAfterFade = false;
}

// Unlike fadeTo() this takes over a running fade.
void SoundManager::fadeOutMusic() {
    fadeVolume = streams[currentStream()]->getVolume();
    fadeTarget = 0.0f;
    fading = true;
    fadingUp = false;
    // A hold left from fadeTo() would otherwise run out at the bottom and raise the music again.
    hold = false;
    pauseAfterFade = true;
}

// Only the volume is handled here; a stream paused by fadeOutMusic() has to be started by the
// caller. Called before the music is resumed, it also stops update() from pausing it again at the
// bottom of the fade.
void SoundManager::fadeInMusic(float delaySeconds) {
    // Without a fade running the rise starts from the volume the stream really has.
    if (!fading) fadeVolume = streams[currentStream()]->getVolume();
    fadeInStart = (host ? host->hostClock() : 0.0f) + delaySeconds;
    // Aims for the loaded volume rather than the one before the fade, so repeated fades cannot
    // drift.
    fadeTarget = baseVolumes[currentStream()];
    fading = true;
    fadingUp = true;
}

// Does not restart the timer: it reports true on each call until the caller sets a new time
// through playAmbient(). A timer counts only while it is asked, so it stands still when its sound
// does not suit the view.
bool SoundManager::timerFires(float& timer, float dt) {
    if (timer <= 0.0f) return true;
    timer -= dt;
    return false;
}

// The next sound starts after this one has ended plus the pause. With effects off the length still
// counts, so the rhythm goes on silently; with no sound in the slot only the pause remains.
void SoundManager::playAmbient(float& timer, int number, float pauseSeconds) {
    SoundSlot* slot = slotAt(number, SOUND_BANK_AMBIENCE, false);
    float length = 0.0f;
    if (slot && slot->sound) {
        playIfEnabled(slot);
        length = slot->sound->getDuration();
    }
    timer = length + pauseSeconds;
}

void SoundManager::updateAmbience(float dt, int season, int state) {
    auto setWindVolume = [this](int number, float volume) {
        SoundSlot* slot = slotAt(number, SOUND_BANK_AMBIENCE, false);
        if (slot && slot->sound) slot->sound->setVolume(volume);
    };

    if (state == game::STATE_OVERWORLD) {
        // On the overworld winter silences wind and waves alike; on the local map below, the wind
        // goes on.
        if (season == game::kSeasonWinter) return;
        if (timerFires(windTimer, dt)) {
            const int number = windIndex;
            // Replaces the loaded volume, 45 x 1.6 = 72 for wind1.ogg, and must precede the play.
            // The number was taken beforehand because the index moves on before playAmbient()
            // runs.
            setWindVolume(number, 58.0f);
            windIndex = (windIndex + 1) % 3;
            // The pause is drawn in hundredths: 160 + 0..129 gives 1.60 to 2.89 seconds.
            playAmbient(windTimer, number, (160 + r(130)) / 100.0f);
        }
        if (timerFires(wavesTimer, dt)) {
            const int number = 3 + wavesIndex;
            wavesIndex = (wavesIndex + 1) % 3;
            playAmbient(wavesTimer, number, (260 + r(180)) / 100.0f);
        }
        return;
    }

    // An unset hook gives surface level with nothing in view, which leaves only the quieter wind.
    const AmbienceView view = hooks.view ? hooks.view() : AmbienceView{};
    const bool cave = view.mapLevel == 1;
    if (timerFires(windTimer, dt)) {
        // Cave and surface share the timer and index, so after a change of level the first sound
        // waits for the time already running.
        if (cave) {
            const int number = 21 + windIndex;
            windIndex = (windIndex + 1) % 3;
            playAmbient(windTimer, number, (360 + r(130)) / 100.0f);
        } else {
            const int number = windIndex;
            // More than seven water tiles in view count as open water and get the stronger wind.
            setWindVolume(number, view.waterTiles > 7 ? 58.0f : 32.0f);
            windIndex = (windIndex + 1) % 3;
            playAmbient(windTimer, number, (160 + r(130)) / 100.0f);
        }
    }
    if (season == game::kSeasonWinter) return;
    if (cave) {
        // The fixed 16 seconds come on top of 8.00 to 15.49 drawn, so at least 24 seconds pass
        // after the sound ends.
        if (timerFires(insectsTimer, dt)) playAmbient(insectsTimer, 24, 16.0f + (800 + r(750)) / 100.0f);
        return;
    }
    if (view.waterTiles > 5) {
        // Gulls need a shore, with both water and land in view. The timer is the last condition,
        // so it does not count down away from one.
        if (view.landTiles > 5 && timerFires(gullsTimer, dt)) {
            const int number = 17 + gullsIndex;
            gullsIndex = r(4);
            playAmbient(gullsTimer, number, (620 + r(880)) / 100.0f);
        }
        if (timerFires(wavesTimer, dt)) {
            const int number = 3 + wavesIndex;
            wavesIndex = (wavesIndex + 1) % 3;
            playAmbient(wavesTimer, number, (260 + r(180)) / 100.0f);
        }
    }
    if (view.trees > 4) {
        if (timerFires(birdsTimer, dt)) {
            const int number = kBirdSounds[birdsIndex];
            // The range must equal the length of kBirdSounds; a larger one would read past its
            // end.
            birdsIndex = r(7);
            playAmbient(birdsTimer, number, (520 + r(880)) / 100.0f);
        }
        if (timerFires(insectsTimer, dt)) playAmbient(insectsTimer, 16, 16.0f + (600 + r(750)) / 100.0f);
    }
}

// Goes over whole banks rather than the loaded counts, which it leaves unchanged, so slotAt()
// still returns these slots afterwards with a null sound. The destructor runs it again after an
// earlier call.
void SoundManager::releaseSounds() {
    for (int bank = 0; bank < kBankCount; ++bank)
        for (int number = 0; number < kBankSize; ++number) {
            // Each slot leaves the script registry before its voice is freed, so no registered
            // slot ever points to a dead voice.
            game::unregisterScriptObject(&slots[bank][number], game::ScriptObjectKind::Sound);
            slots[bank][number].sound = nullptr;
            voices[bank][number].reset();
        }
}
