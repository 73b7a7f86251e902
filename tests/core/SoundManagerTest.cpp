// The sound manager against a fake audio device: the test owns the clock (the frame step and
// the game's total time) and reads what every sound and stream was told to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "FakeAudio.h"
#include "GlobalContextScope.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"

using game::AudioStatus;

namespace {

using testsupport::FakeDevice;
using testsupport::FakeMusic;
using testsupport::FakeVoice;

// Gives a test its own folder, game and counters. make() builds a manager over a fake device,
// step() moves the clock and the manager together, and voice() and music() reach the fakes to
// check what they were told. The folder is declared before the game, so it is destroyed after it.
class SoundTest : public ::testing::Test {
protected:
    // The fixed seed makes choices drawn from rand() repeat from run to run. The state matters
    // because step() hands it to the manager, and the main menu state changes which music plays.
    void SetUp() override {
        std::srand(7);
        configure("sfx=yes\nmusic=yes\nnotifications=yes\n");
        game.state = game::STATE_EXPLORATION;
    }

    // Replaces the settings object as a whole. A manager already made sees the new values too,
    // since it reaches them through the game; the sfx tests rely on this to switch sound off
    // halfway.
    void configure(const std::string& lines) {
        dir.write("conf.dat", lines);
        delete game.config;
        game.config = new ConfigStore();
        game.config->load(dir.file("conf.dat"));
    }

    // The manager, loaded; the device stays reachable through `device`.
    std::unique_ptr<SoundManager> make(bool load = true) {
        auto owned = std::make_unique<FakeDevice>();
        // The raw pointer is taken before ownership moves into the manager, so it must not be used
        // once that manager is gone.
        device = owned.get();
        // Runs before the manager exists, so files a test marks as missing are already missing
        // when loading starts.
        customise(*device);
        auto manager = std::make_unique<SoundManager>(&game, std::move(owned));
        // Both hooks capture the fixture, so the manager must not outlive the test.
        manager->hooks.announce = [this](const std::string& text, SpriteRecord*) { announced.push_back(text); };
        manager->hooks.refreshJukebox = [this] { ++jukeboxRefreshes; };
        // Passing false leaves the banks unloaded, which lets a test hand over voices first or
        // look at the playlist alone.
        if (load) manager->load();
        return manager;
    }
    // Does nothing unless a test replaces it; the replacement then holds for each later make() in
    // the same test.
    std::function<void(FakeDevice&)> customise = [](FakeDevice&) {};

    // The cast is unchecked: it holds because the voices come from a FakeDevice. The number must
    // be in range, as getSound gives null otherwise and this dereferences it.
    FakeVoice* voice(SoundManager& sounds, int number, int bank) {
        return static_cast<FakeVoice*>(sounds.getSound(number, bank)->sound);
    }
    FakeMusic* music(SoundManager& sounds, int stream) { return static_cast<FakeMusic*>(sounds.getMusic(stream)); }

    // One frame of the fake clock.
    void step(SoundManager& sounds, float dt) {
        // Frame time and total time are set before the update, so code that reads either one
        // during the frame agrees with the dt passed in.
        game.frameTime = dt;
        game.totalTime += dt;
        sounds.update(dt, game.state);
    }

    testsupport::TempDir dir;
    game::Game game;
    // Borrowed from the manager made last. When a test calls make() again, this moves on to the
    // new device.
    FakeDevice* device = nullptr;
    // Texts from the announce hook pile up here; tests clear the list when they want to count from
    // a certain point.
    std::vector<std::string> announced;
    int jukeboxRefreshes = 0;
};

} // namespace

THREAD_SUITE(SoundTest);

// Expected volumes are the bank's figure times 1.6: click1 has 27 and gets 43.2. The two written
// out as products follow the same rule, 63 giving 100.8 and 66 giving 105.6, so values above 100
// are kept as they are.
TEST_F(SoundTest, LoadsTheBanksWithTheirVolumes) {
    auto sounds = make();
    EXPECT_EQ(sounds->getLoadedCount(SOUND_BANK_INTERFACE), 16);
    EXPECT_EQ(sounds->getLoadedCount(SOUND_BANK_AMBIENCE), 25);
    EXPECT_EQ(sounds->getLoadedCount(SOUND_BANK_SPARE), 0);
    EXPECT_EQ(sounds->getLoadedCount(SOUND_BANK_EFFECTS), 45);
    struct Case {
        int bank, number;
        const char* file;
        float volume;
    } cases[] = {
        {0, 0, "data/sfx/click1.wav", 27 * 1.6f},        {0, 11, "data/sfx/tabswitch.wav", 10.2f * 1.6f},
        {0, 15, "data/sfx/scroll.wav", 16 * 1.6f},       {1, 12, "data/sfx/eagle.wav", 32 * 1.6f},
        {1, 24, "data/sfx/insects.wav", 12 * 1.6f},      {3, 5, "data/sfx/eat.wav", 100.8f},
        {3, 23, "data/sfx/nextdialog.wav", 105.6f},      {3, 14, "data/music/questcomplete.ogg", 45 * 1.6f},
        {3, 44, "data/music/newsymbol.ogg", 50 * 1.6f},
    };
    for (const Case& c : cases) {
        SoundSlot* slot = sounds->getSound(c.number, c.bank);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->number, c.number);
        EXPECT_EQ(slot->bank, c.bank);
        EXPECT_FLOAT_EQ(slot->sound->getVolume(), c.volume) << c.file;
        ASSERT_EQ(device->voices[c.file].size(), c.number == 4 || c.number == 8 ? 2u : 1u) << c.file;
    }
    // Bank 0 loads "empty.wav" twice, as two sounds.
    EXPECT_EQ(device->voices["data/sfx/empty.wav"].size(), 2u);
    // Stream numbers and file numbers differ: stream 8 plays 4.ogg. Its base volume is 66 x 0.97 =
    // 64.02, and the stream already has it after loading, before anything plays.
    EXPECT_EQ(music(*sounds, 8)->path, "data/music/4.ogg");
    EXPECT_FLOAT_EQ(sounds->getBaseVolume(8), 66 * 0.97f);
    EXPECT_FLOAT_EQ(music(*sounds, 8)->getVolume(), 66 * 0.97f);
    // Two streams may share one file and still be separate, so one can play while the other is
    // stopped.
    EXPECT_EQ(music(*sounds, 4)->path, music(*sounds, 7)->path);
    EXPECT_FLOAT_EQ(device->listenerVolume, 100);
    EXPECT_FALSE(sounds->isMusicPaused());
}

TEST_F(SoundTest, MusicSettingOtherThanYesStartsPaused) {
    // The match is exact: capitals or a trailing space count as off, just like an empty value.
    for (const char* value : {"no", "", "YES", "yes "}) {
        configure(std::string("sfx=yes\nmusic=") + value + "\n");
        auto sounds = make();
        EXPECT_TRUE(sounds->isMusicPaused()) << value;
        // Nothing changes when the music is off.
        const int position = sounds->getPlaylistPosition();
        // With music off the request is dropped whole: the playlist position does not move to
        // stream 6 and the stream is not started.
        sounds->playMusic(6);
        EXPECT_EQ(sounds->getPlaylistPosition(), position);
        EXPECT_EQ(music(*sounds, 6)->plays, 0);
    }
}

TEST_F(SoundTest, EffectsPlayOnlyWithSfxOn) {
    auto sounds = make();
    sounds->playSound(5, SOUND_BANK_EFFECTS);
    EXPECT_EQ(voice(*sounds, 5, 3)->plays, 1);
    EXPECT_TRUE(sounds->sfxEnabled());
    // The settings change under a living manager. The play counts below stay at 1 and 0, which
    // shows that the switch is looked up again at each play.
    configure("sfx=no\nmusic=yes\n");
    EXPECT_FALSE(sounds->sfxEnabled());
    sounds->playSound(5, SOUND_BANK_EFFECTS);
    sounds->playIfEnabled(sounds->getSound(0, 0));
    EXPECT_EQ(voice(*sounds, 5, 3)->plays, 1);
    EXPECT_EQ(voice(*sounds, 0, 0)->plays, 0);
}

TEST_F(SoundTest, AVolumeGivenWithThePlayStaysWithTheSlot) {
    auto sounds = make();
    sounds->playSound(4, SOUND_BANK_EFFECTS, kWaterSoundVolume);
    EXPECT_EQ(voice(*sounds, 4, 3)->plays, 1);
    EXPECT_FLOAT_EQ(voice(*sounds, 4, 3)->volume, kWaterSoundVolume);
    // No volume is given here, so the slot keeps the one from the call before instead of going
    // back to its bank volume.
    sounds->playSound(4, SOUND_BANK_EFFECTS);
    EXPECT_EQ(voice(*sounds, 4, 3)->plays, 2);
    EXPECT_FLOAT_EQ(voice(*sounds, 4, 3)->volume, kWaterSoundVolume);
    // Sound off: the volume is still set for when it comes back, nothing plays.
    configure("sfx=no\nmusic=yes\n");
    sounds->playSound(4, SOUND_BANK_EFFECTS, 50.0f);
    EXPECT_EQ(voice(*sounds, 4, 3)->plays, 2);
    EXPECT_FLOAT_EQ(voice(*sounds, 4, 3)->volume, 50.0f);
}

TEST_F(SoundTest, OutOfRangeSoundsAreIgnored) {
    auto sounds = make();
    // Pairs of number and bank. The banks hold 16, 25, 0 and 45 sounds, so 16/0, 25/1 and 45/3 are
    // the first numbers past the end, 0/2 asks an empty bank, and banks 4 and -1 do not exist.
    const std::pair<int, int> cases[] = {{16, 0}, {-1, 0}, {0, 2}, {25, 1}, {45, 3}, {0, 4}, {0, -1}, {70000, 3}};
    for (auto [number, bank] : cases) {
        EXPECT_EQ(sounds->getSound(number, bank), nullptr) << number << "/" << bank;
        sounds->playSound(number, bank); // must not touch memory past the banks
        sounds->playSound(number, bank, 22.0f);
    }
    sounds->playIfEnabled(nullptr);
    int plays = 0;
    // Sums the plays of the whole device, so a bad number that landed on some other slot would
    // show up as well.
    for (auto& [path, list] : device->voices)
        for (FakeVoice* v : list) plays += v->plays;
    EXPECT_EQ(plays, 0);
}

TEST_F(SoundTest, MissingFilesKeepTheirNumbersAndPlaySilently) {
    customise = [](FakeDevice& d) { d.missing = {"data/sfx/drop.wav", "data/music/4.ogg"}; };
    auto sounds = make();
    // A file that fails to load still takes its place and is counted. Without that, the sounds
    // behind it would slide down by one and callers would play the wrong effect.
    EXPECT_EQ(sounds->getLoadedCount(SOUND_BANK_EFFECTS), 45);
    EXPECT_EQ(sounds->getSound(3, 3)->number, 3); // the numbers after the gap stay in place
    // The stream object exists even when its file is missing; isOpen is how the two cases are told
    // apart.
    EXPECT_FALSE(sounds->getMusic(8)->isOpen());
}

TEST_F(SoundTest, PlaylistHoldsEveryTuneOnceAndShuffles) {
    // Pairs of stream and track. Streams 0, 2, 3, 4 and 7 are not in the playlist, and from stream
    // 8 on the track is the stream minus 4, so stream 19 is track 15.
    const std::vector<std::pair<int, int>> table = {{1, 1},   {5, 2},   {6, 3},   {8, 4},   {9, 5},
                                                    {10, 6},  {11, 7},  {12, 8},  {13, 9},  {14, 10},
                                                    {15, 11}, {16, 12}, {17, 13}, {18, 14}, {19, 15}};
    int unchanged = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // Seeded before the manager is made, because the list is already filled and shuffled
        // without load().
        std::srand(seed);
        auto sounds = make(false);
        std::vector<std::pair<int, int>> entries;
        for (const PlaylistEntry& e : sounds->getPlaylist()) entries.emplace_back(e.stream, e.track);
        // Compared before the sort below, which throws the shuffled order away; after it, equality
        // shows that nothing is lost or doubled.
        unchanged += entries == table;
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, table);
        // One swap always exchanges two different positions.
        const std::vector<PlaylistEntry> before = sounds->getPlaylist();
        // One swap must leave exactly two positions different. If an entry could be swapped with
        // itself, the count would sometimes be 0.
        sounds->shufflePlaylist(1);
        int moved = 0;
        for (size_t i = 0; i < before.size(); ++i) moved += before[i].stream != sounds->getPlaylist()[i].stream;
        EXPECT_EQ(moved, 2);
    }
    // One seed out of twenty may by chance give back the table order; two would suggest that no
    // shuffle takes place.
    EXPECT_LT(unchanged, 2);
}

TEST_F(SoundTest, IndexOfTrack) {
    auto sounds = make();
    // Streams 4 and 2 are not in the playlist and give 0, the same answer as for the first entry,
    // so a caller cannot tell the two apart by the index.
    EXPECT_EQ(sounds->indexOfTrack(4), 0);
    EXPECT_EQ(sounds->indexOfTrack(2), 0);
    for (int stream : {1, 5, 19}) EXPECT_EQ(sounds->getPlaylist()[sounds->indexOfTrack(stream)].stream, stream);
}

TEST_F(SoundTest, EndedTuneIsFollowedWithinTheCheckAndAnnounced) {
    auto sounds = make();
    // Position 14 is the last of the 15 entries, so the next advance has to wrap to 0.
    sounds->setPlaylistPosition(14);
    sounds->playCurrentTrack();
    const int first = sounds->getCurrentTrack();
    ASSERT_EQ(music(*sounds, first)->status, AudioStatus::Playing);
    EXPECT_FLOAT_EQ(music(*sounds, first)->volume, sounds->getBaseVolume(first));
    ASSERT_EQ(announced.size(), 1u);
    announced.clear();

    // While the tune plays nothing changes.
    for (int i = 0; i < 10; ++i) step(*sounds, 1.0f);
    EXPECT_EQ(sounds->getPlaylistPosition(), 14);

    // It ends; the next check (at most 2.5 s later) wraps to the first entry and announces it.
    music(*sounds, first)->status = AudioStatus::Stopped;
    // These two steps add up to 2 s, less than the 2.5 s limit, so the result also depends on how
    // far the ten frames above brought the check. Changing their number may move the check past
    // these steps.
    step(*sounds, 1.0f);
    step(*sounds, 1.0f);
    EXPECT_EQ(sounds->getPlaylistPosition(), 0);
    const int next = sounds->getCurrentTrack();
    EXPECT_EQ(music(*sounds, next)->status, AudioStatus::Playing);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].front(), '^');
    EXPECT_EQ(announced[0].back(), '^');
    // This counter is not cleared along the way, so 1 is the total for the whole test, the first
    // play included.
    EXPECT_EQ(jukeboxRefreshes, 1);
}

TEST_F(SoundTest, AnnouncementTranslatesTheTrackTitle) {
    // The localization path is relative, so the test folder has to be the working directory for
    // the strings to be found.
    testsupport::WorkingDirectory wd(dir.path());
    dir.write("data/localization/en/strings.dat", "track_3:Third Tune\n");
    game.localization = new game::Localization(&game);
    game.localization->setLanguage("en");
    testsupport::GlobalContextScope context(&game);
    auto sounds = make();
    // Stream 6 is track 3, and the title is looked up by track number, hence the key track_3 in
    // the strings file.
    sounds->setPlaylistPosition(sounds->indexOfTrack(6));
    sounds->playCurrentTrack();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], "^Third Tune^");
}

TEST_F(SoundTest, MissingMusicNeverMakesThePlaylistSpin) {
    customise = [](FakeDevice& d) {
        for (int i = 0; i < 20; ++i) d.missing.insert("data/music/" + std::to_string(i) + ".ogg");
        d.missing.insert("data/music/menu.ogg");
        d.missing.insert("data/music/death.ogg");
        d.missing.insert("data/music/gameover.ogg");
        d.missing.insert("data/music/battle.ogg");
    };
    auto sounds = make();
    sounds->playCurrentTrack();
    announced.clear();
    // Forty seconds cover many checks. With nothing playable, a check must give up without
    // announcing and without searching for ever.
    for (int i = 0; i < 40; ++i) step(*sounds, 1.0f);
    EXPECT_TRUE(announced.empty());

    // With only a few tunes present, the missing ones are passed over.
    customise = [](FakeDevice& d) {
        for (int i = 1; i <= 15; ++i)
            if (i != 4 && i != 9) d.missing.insert("data/music/" + std::to_string(i) + ".ogg");
    };
    // The new manager is made before the old one is destroyed by the assignment, and by then the
    // device pointer already refers to the new one.
    sounds = make();
    sounds->playCurrentTrack();
    announced.clear();
    std::set<int> played;
    for (int i = 0; i < 20; ++i) {
        music(*sounds, sounds->getCurrentTrack())->status = AudioStatus::Stopped;
        // A 2.5 s step brings one check per pass, which is why 20 passes give exactly 20
        // announcements. Files 4 and 9 belong to streams 8 and 13, the only ones that may turn up.
        step(*sounds, 2.5f);
        played.insert(sounds->getCurrentTrack());
    }
    EXPECT_EQ(played, (std::set<int>{8, 13}));
    EXPECT_EQ(announced.size(), 20u);
}

TEST_F(SoundTest, NoAdvanceInTheMainMenuOrWhilePaused) {
    auto sounds = make();
    sounds->playCurrentTrack();
    const int position = sounds->getPlaylistPosition();
    music(*sounds, sounds->getCurrentTrack())->status = AudioStatus::Stopped;
    game.state = game::STATE_MAIN_MENU;
    // Five seconds are twice the check interval, so an unchanged position means the advance was
    // held back and not merely late.
    for (int i = 0; i < 5; ++i) step(*sounds, 1.0f);
    EXPECT_EQ(sounds->getPlaylistPosition(), position);
    game.state = game::STATE_EXPLORATION;
    sounds->pauseMusic(false);
    for (int i = 0; i < 5; ++i) step(*sounds, 1.0f);
    EXPECT_EQ(sounds->getPlaylistPosition(), position);
}

TEST_F(SoundTest, MainMenuPlaysAndPausesTheMenuStream) {
    auto sounds = make();
    game.state = game::STATE_MAIN_MENU;
    // The same call that starts a playlist tune picks stream 0 in the main menu, and announces
    // nothing.
    sounds->playCurrentTrack();
    EXPECT_EQ(music(*sounds, 0)->status, AudioStatus::Playing);
    EXPECT_TRUE(announced.empty());
    sounds->pauseMusic(true);
    EXPECT_EQ(music(*sounds, 0)->status, AudioStatus::Paused);
}

TEST_F(SoundTest, PlayMusicStopsThePlaylistAndPlaysTheEntry) {
    auto sounds = make();
    sounds->playCurrentTrack();
    const int before = sounds->getCurrentTrack();
    music(*sounds, 7)->play(); // combat music is not the playlist's
    // Takes a stream number, not a playlist position. It must differ from the running tune, or the
    // test could not see the old one being stopped.
    sounds->playMusic(before == 6 ? 1 : 6);
    const int now = before == 6 ? 1 : 6;
    EXPECT_EQ(sounds->getCurrentTrack(), now);
    EXPECT_EQ(music(*sounds, now)->status, AudioStatus::Playing);
    EXPECT_EQ(music(*sounds, before)->status, AudioStatus::Stopped);
    EXPECT_EQ(music(*sounds, 7)->status, AudioStatus::Playing);
    EXPECT_FALSE(sounds->isMusicPaused());
    EXPECT_EQ(announced.size(), 1u); // only the first track was announced
}

// fadeTo(0.02, 1.5) from volume 50: down at 130/s, held 1.5 s, up at 30/s to the base volume.
TEST_F(SoundTest, DuckWithHoldTimeline) {
    auto sounds = make();
    sounds->playCurrentTrack();
    const int stream = sounds->getCurrentTrack();
    FakeMusic* m = music(*sounds, stream);
    // Set by hand so the fall is known. The target is a share of the current volume, 0.02 x 50 =
    // 1, while the way back up ends at the stream's base volume.
    m->volume = 50;
    const float base = sounds->getBaseVolume(stream);
    sounds->fadeTo(0.02f, 1.5f);
    ASSERT_TRUE(sounds->isFading());

    const float dt = 0.01f;
    float t = 0;
    float reachedBottom = -1, leftBottom = -1, ended = -1;
    // The 10 s limit keeps a fade that never finishes from hanging the test.
    while (t < 10 && ended < 0) {
        step(*sounds, dt);
        t += dt;
        if (reachedBottom < 0 && m->volume <= 1.0f + 1e-4f) reachedBottom = t;
        if (reachedBottom >= 0 && leftBottom < 0 && m->volume > 1.0f + 1e-4f) leftBottom = t;
        if (!sounds->isFading()) {
            ended = t;
            break;
        }
        // A fade already running wins over a new one. If this call were taken, the bottom would no
        // longer be 1 and the hold would no longer last 1.5 s.
        sounds->fadeTo(0.5f, 4.0f); // ignored all the way
        EXPECT_GE(m->volume, 1.0f - 1e-4f);
        EXPECT_LE(m->volume, std::max(50.0f, base) + 1e-3f);
    }
    // Falling from 50 to 1 at 130 per second takes 49 / 130, about 0.377 s. Times are seen only at
    // frame ends, so the tolerance is one and a half frames.
    EXPECT_NEAR(reachedBottom, 49.0f / 130.0f, 0.015f);
    EXPECT_NEAR(leftBottom - reachedBottom, 1.5f, 0.03f);
    EXPECT_NEAR(ended - leftBottom, (base - 1.0f) / 30.0f, 0.03f);
    EXPECT_FLOAT_EQ(m->volume, base);
    // With the fade over, a new duck is taken.
    sounds->fadeTo(0.5f, -1);
    // One frame of 0.1 s at 130 per second takes off 13. Half volume is not reached yet, so the
    // exact drop can be compared.
    step(*sounds, 0.1f);
    EXPECT_FLOAT_EQ(m->volume, base - 13.0f);
}

// fadeTo(0.4, -1) stays at 40 % until fadeInMusic(0).
TEST_F(SoundTest, DuckWithoutHoldWaitsForFadeIn) {
    auto sounds = make();
    sounds->playCurrentTrack();
    const int stream = sounds->getCurrentTrack();
    FakeMusic* m = music(*sounds, stream);
    const float base = sounds->getBaseVolume(stream);
    sounds->fadeTo(0.4f, -1);
    // Ten seconds pass, far more than the fall needs. A negative hold means no return by itself,
    // and isFading stays true throughout the wait, so other fades are still refused.
    for (int i = 0; i < 500; ++i) {
        step(*sounds, 0.02f);
        sounds->fadeTo(0.01f, 1.0f);
    }
    EXPECT_FLOAT_EQ(m->volume, base * 0.4f);
    EXPECT_TRUE(sounds->isFading());
    EXPECT_EQ(m->status, AudioStatus::Playing);

    sounds->fadeInMusic(0);
    float t = 0;
    while (sounds->isFading() && t < 10) {
        step(*sounds, 0.01f);
        t += 0.01f;
    }
    // The rise covers the missing 60 % at 30 per second: for a base of 64.02 that is 38.4 / 30,
    // about 1.28 s.
    EXPECT_NEAR(t, base * 0.6f / 30.0f, 0.02f);
    EXPECT_FLOAT_EQ(m->volume, base);
}

// fadeOutMusic: silence, the playlist paused on every step; a tune resumed in the same frame
// as fadeInMusic(2.1) stays silent for 2.1 s, then rises at 30/s.
TEST_F(SoundTest, FadeOutThenResumeSilentlyAndRise) {
    auto sounds = make();
    sounds->playCurrentTrack();
    const int stream = sounds->getCurrentTrack();
    FakeMusic* m = music(*sounds, stream);
    const float base = sounds->getBaseVolume(stream);
    sounds->fadeOutMusic();
    // Two seconds are ample: at 130 per second even a volume of 100 is gone in 0.77 s.
    for (int i = 0; i < 100; ++i) step(*sounds, 0.02f);
    EXPECT_FLOAT_EQ(m->volume, 0);
    EXPECT_EQ(m->status, AudioStatus::Paused);
    EXPECT_TRUE(sounds->isMusicPaused());
    m->play(); // someone resumes it: the next step pauses it again
    step(*sounds, 0.02f);
    EXPECT_EQ(m->status, AudioStatus::Paused);

    // The two calls must come in the same frame. The fade-out pauses the music on each step, so a
    // step between them would pause the tune again.
    sounds->playCurrentTrack();
    sounds->fadeInMusic(2.1f);
    EXPECT_EQ(m->status, AudioStatus::Playing);
    EXPECT_FLOAT_EQ(m->volume, 0); // a running fade keeps the volume
    float t = 0, rose = -1;
    while (sounds->isFading() && t < 20) {
        step(*sounds, 0.01f);
        t += 0.01f;
        if (rose < 0 && m->volume > 0) rose = t;
        EXPECT_EQ(m->status, AudioStatus::Playing);
    }
    // The tune plays unheard for the 2.1 s given, then rises at 30 per second from silence to its
    // base volume.
    EXPECT_NEAR(rose, 2.1f, 0.02f);
    EXPECT_NEAR(t - rose, base / 30.0f, 0.03f);
    EXPECT_FLOAT_EQ(m->volume, base);
}

// A fade-in asked for while no fade runs ends at the base volume and leaves the machine free.
TEST_F(SoundTest, FadeInWithoutAFadeDoesNotLockTheMachine) {
    auto sounds = make();
    sounds->playCurrentTrack();
    const int stream = sounds->getCurrentTrack();
    // The volume is already at its base, so a single step has to finish the fade. If it stayed
    // active, the fadeTo below would be ignored.
    sounds->fadeInMusic(0);
    step(*sounds, 0.02f);
    EXPECT_FALSE(sounds->isFading());
    EXPECT_FLOAT_EQ(music(*sounds, stream)->volume, sounds->getBaseVolume(stream));
    sounds->fadeTo(0.3f, 1.0f);
    EXPECT_TRUE(sounds->isFading());
}

TEST_F(SoundTest, NoFadeOrAdvanceWithoutUpdate) {
    auto sounds = make();
    sounds->playCurrentTrack();
    FakeMusic* m = music(*sounds, sounds->getCurrentTrack());
    const float volume = m->volume;
    sounds->fadeTo(0.1f, 1.0f);
    // Only the total time moves here. Fades advance by the step given to update, so the volume
    // must stay where it was.
    game.totalTime += 5.0f;
    EXPECT_FLOAT_EQ(m->volume, volume);
}

namespace {

enum Kind { WIND, WAVES, BIRDS, GULLS, CAVE, INSECTS };

// Sorts the numbers of the ambience bank by range. The tests build on each other: 3 counts as
// waves only because it has already failed the first one, so their order matters.
Kind kindOf(int number) {
    if (number <= 2) return WIND;
    if (number <= 5) return WAVES;
    if (number <= 11 || number == 15) return BIRDS;
    if (number >= 17 && number <= 20) return GULLS;
    if (number >= 21 && number <= 23) return CAVE;
    return INSECTS; // 16, 24
}

} // namespace

TEST_F(SoundTest, AmbienceByStateSeasonLevelAndView) {
    // The level, water, land and trees make up the view the manager is told about. In exploration,
    // water 6 still gives the quiet wind of 32 and water 8 the loud 58; on level 1 the wind gives
    // way to the cave sounds.
    struct Case {
        int state, season, level, water, land, trees;
        std::set<Kind> expected;
        float windVolume; // -1: not checked
    } cases[] = {
        {game::STATE_OVERWORLD, 1, 0, 0, 0, 0, {WIND, WAVES}, 58},
        {game::STATE_OVERWORLD, 3, 0, 20, 20, 20, {}, -1},
        {game::STATE_EXPLORATION, 3, 0, 20, 20, 20, {WIND}, 58},
        {game::STATE_EXPLORATION, 3, 1, 20, 20, 20, {CAVE}, -1},
        {game::STATE_EXPLORATION, 0, 1, 20, 20, 20, {CAVE, INSECTS}, -1},
        {game::STATE_EXPLORATION, 1, 0, 6, 6, 0, {WIND, GULLS, WAVES}, 32},
        {game::STATE_TUTORIAL, 2, 0, 6, 5, 0, {WIND, WAVES}, 32},
        {game::STATE_TOWN, 1, 0, 5, 6, 4, {WIND}, 32},
        {game::STATE_EXPLORATION, 1, 0, 8, 0, 0, {WIND, WAVES}, 58},
        {game::STATE_EXPLORATION, 0, 0, 0, 10, 5, {WIND, BIRDS, INSECTS}, 32},
        {game::STATE_EXPLORATION, 2, 0, 10, 10, 10, {WIND, GULLS, WAVES, BIRDS, INSECTS}, 58},
    };
    for (const Case& c : cases) {
        // A new manager for each row, so timers and play counts left by the row before cannot leak
        // in.
        auto sounds = make();
        game.state = c.state;
        game.season = static_cast<uint8_t>(c.season);
        sounds->hooks.view = [&c] { return AmbienceView{c.level, c.water, c.land, c.trees}; };
        // The first frame counts every reached timer below zero, the second fires them.
        game.frameTime = 100.0f;
        sounds->updateAmbience(game.getFrameTime(), game.season, game.state);
        sounds->updateAmbience(game.getFrameTime(), game.season, game.state);
        std::set<Kind> played;
        float windVolume = -1;
        for (int n = 0; n < 25; ++n) {
            FakeVoice* v = voice(*sounds, n, SOUND_BANK_AMBIENCE);
            if (v->plays == 0) continue;
            // Two sounds of one kind would merge in the set, so this count at least makes sure
            // that no single sound fired twice.
            EXPECT_EQ(v->plays, 1) << n;
            played.insert(kindOf(n));
            if (n <= 2) windVolume = v->volume;
        }
        EXPECT_EQ(played, c.expected) << "state " << c.state << " season " << c.season << " level " << c.level
                                      << " water " << c.water << " land " << c.land << " trees " << c.trees;
        if (c.windVolume >= 0) EXPECT_FLOAT_EQ(windVolume, c.windVolume) << "state " << c.state;

        // A fired timer waits the sound's length plus its pause before firing again.
        game.frameTime = 0.5f;
        // Counts are cleared so that the check below sees only what the next half second starts,
        // which must be nothing.
        for (auto& [path, list] : device->voices)
            for (FakeVoice* v : list) v->plays = 0;
        sounds->updateAmbience(game.getFrameTime(), game.season, game.state);
        int again = 0;
        for (int n = 0; n < 25; ++n) again += voice(*sounds, n, SOUND_BANK_AMBIENCE)->plays;
        EXPECT_EQ(again, 0);
    }
}

TEST_F(SoundTest, AmbienceIsSilentWithSfxOff) {
    configure("sfx=no\nmusic=yes\n");
    auto sounds = make();
    game.season = 1;
    sounds->hooks.view = [] { return AmbienceView{0, 10, 10, 10}; };
    game.frameTime = 100.0f;
    // Two such frames are enough to fire the timers with sound on, so silence after four comes
    // from the setting.
    for (int i = 0; i < 4; ++i) sounds->updateAmbience(game.getFrameTime(), game.season, game.state);
    for (int n = 0; n < 25; ++n) EXPECT_EQ(voice(*sounds, n, SOUND_BANK_AMBIENCE)->plays, 0);
}

TEST_F(SoundTest, WindCyclesThroughItsThreeSounds) {
    auto sounds = make();
    game.state = game::STATE_OVERWORLD;
    game.season = 1;
    game.frameTime = 100.0f;
    std::vector<int> order;
    for (int i = 0; i < 12; ++i) {
        sounds->updateAmbience(game.getFrameTime(), game.season, game.state);
        for (int n = 0; n < 3; ++n) {
            FakeVoice* v = voice(*sounds, n, SOUND_BANK_AMBIENCE);
            if (v->plays) order.push_back(n);
            // Cleared after each frame, so a sound enters the order once per firing and not again
            // in later frames.
            v->plays = 0;
        }
    }
    // Four firings in a row must include the step from sound 2 back to 0, whichever sound came
    // first.
    ASSERT_GE(order.size(), 4u);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], (order[i - 1] + 1) % 3);
}

TEST_F(SoundTest, EverySlotHoldsTheVoiceMadeFromItsOwnFile) {
    // The banks decode on several threads: each slot must still get its own file's voice.
    auto sounds = make();
    // The spare bank is left out because it holds no files.
    for (int bank : {SOUND_BANK_INTERFACE, SOUND_BANK_AMBIENCE, SOUND_BANK_EFFECTS}) {
        const std::vector<SoundFileEntry>& files = soundBankFiles(bank);
        for (size_t i = 0; i < files.size(); ++i) {
            SoundSlot* slot = sounds->getSound(static_cast<int>(i), bank);
            ASSERT_NE(slot, nullptr);
            // A file listed more than once has several voices, as empty.wav does, so the slot may
            // hold any one of them. A file without a voice gives an empty list here, and the check
            // fails.
            const std::vector<FakeVoice*>& made = device->voices[files[i].file];
            EXPECT_NE(std::find(made.begin(), made.end(), slot->sound), made.end())
                << bank << "/" << i << " " << files[i].file;
        }
    }
}

TEST_F(SoundTest, VoicesDecodedAheadFillTheBanksWithoutDecodingAgain) {
    // Voices made ahead from the bank file list, in its order, through a device of the kind the
    // manager is given: each slot takes the one made from its own file.
    FakeDevice ahead;
    std::vector<std::unique_ptr<game::SoundVoice>> voices;
    for (const std::string& file : SoundManager::bankLoadFiles()) voices.push_back(ahead.loadSound(file));
    std::vector<game::SoundVoice*> made;
    // Plain pointers are kept because the owning list is moved into the manager below and can no
    // longer be compared against.
    for (const auto& v : voices) made.push_back(v.get());

    auto sounds = make(false);
    // Has to come before load(), which fills the slots from these voices instead of decoding the
    // files.
    sounds->adoptSounds(std::move(voices));
    sounds->load();
    EXPECT_TRUE(device->voices.empty()) << "nothing decoded a second time";
    // Runs on across the banks without a reset, since the file list is one sequence: interface,
    // ambience, effects. Ending at the full size shows that no voice was left over.
    size_t next = 0;
    for (int bank : {SOUND_BANK_INTERFACE, SOUND_BANK_AMBIENCE, SOUND_BANK_EFFECTS})
        for (size_t i = 0; i < soundBankFiles(bank).size(); ++i)
            EXPECT_EQ(sounds->getSound(static_cast<int>(i), bank)->sound, made[next++]) << bank << "/" << i;
    EXPECT_EQ(next, made.size());
    // Adopted voices still get their bank volume, here 63 x 1.6.
    EXPECT_FLOAT_EQ(sounds->getSound(5, SOUND_BANK_EFFECTS)->sound->getVolume(), 100.8f);
}

TEST_F(SoundTest, AListOfAnotherLengthIsDroppedAndTheFilesDecoded) {
    FakeDevice ahead;
    std::vector<std::unique_ptr<game::SoundVoice>> voices;
    // One voice, where the banks need 16 + 25 + 45 = 86. Voices are matched to slots by position,
    // so a list of another length cannot be used even in part.
    voices.push_back(ahead.loadSound("data/sfx/click1.wav"));
    auto sounds = make(false);
    sounds->adoptSounds(std::move(voices));
    sounds->load();
    EXPECT_EQ(sounds->getLoadedCount(SOUND_BANK_INTERFACE), 16);
    // The early voice came from the other device and is not counted here, so this one was decoded
    // by load() itself.
    EXPECT_EQ(device->voices["data/sfx/click1.wav"].size(), 1u);
    EXPECT_EQ(device->voices["data/sfx/empty.wav"].size(), 2u);
}
