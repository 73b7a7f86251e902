// Scripts find sprites and sounds through gSpriteManager and gSoundManager and play sound slots
// through LuaSound, on a sound manager whose device records what it was told.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <SFML/Graphics/Image.hpp>

#include <memory>
#include <string>

#include "FakeAudio.h"
#include "GlobalContextScope.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"

namespace {

using testsupport::FakeVoice;

// Runs scripts against a real sprite manager and a real sound manager, with a fake audio device in
// place of the hardware. The fixture wraps both managers as the script globals sprites and sounds.
// A test then runs Lua chunks through them and compares either the Lua results or the play count
// and status recorded by the FakeVoice behind a slot. These globals live as long as the fixture's
// script state, so later chunks in a test can use what earlier ones set.
class MediaBindings : public testsupport::ScriptFixture {
protected:
    // The order matters: the settings file is written before it is loaded, and the managers exist
    // before the base SetUp, because the closing chunk expects gSoundManager and gSpriteManager to
    // be there.
    void SetUp() override {
        settings.write("conf.dat", "sfx=yes\n");
        game.config = new ConfigStore();
        ASSERT_TRUE(game.config->load(settings.file("conf.dat")));
        game.spriteManager = new SpriteManager(&game);
        // The manager takes ownership of the device, so tests reach the recorded calls through the
        // slots and keep no pointer to the device.
        game.soundManager = new SoundManager(&game, std::make_unique<testsupport::FakeDevice>());
        game.soundManager->load();
        context.set(&game);
        ScriptFixture::SetUp();
        setPointer("NULL", nullptr);
        ASSERT_EQ(run("sounds = LuaSoundManager(gSoundManager) sprites = LuaSpriteManager(gSpriteManager)"), "");
    }

    testsupport::TempDir settings;
    // The cast holds because the sounds come from the fake device. The result of getSound is used
    // unchecked, so ask only for slots that hold a sound; bank 2, for one, has none.
    FakeVoice* voice(int number, int bank) {
        return static_cast<FakeVoice*>(game.soundManager->getSound(number, bank)->sound);
    }
    testsupport::GlobalContextScope context;
};

TEST_F(MediaBindings, EveryMethodReachesTheManagersAndTheSlot) {
    sf::Image image;
    image.create(2, 2, sf::Color::White);
    // As the first sprite added to the GUI group it gets number 0, and scripts find it with
    // getSprite(0, 1): number first, then group.
    SpriteRecord* icon = game.spriteManager->addSprite(image, SPRITES_GUI);
    ASSERT_NE(icon, nullptr);
    setPointer("icon", icon);
    setPointer("slot", game.soundManager->getSound(2, 0));
    FakeVoice* listSelection = voice(2, 0);

    // The cases run in order on the same slot, and the checks after them count on that: playSound
    // and LuaSound.play give two plays, then come pause and stop. Slot numbers run from 0 to 63,
    // so 64 is the first one refused.
    runCases({
        {"getSprite finds a group's sprite", "", "sprites.getSprite(0, 1) == icon"},
        {"getSprite outside the group is nil", "", "sprites.getSprite(1, 1) == nil"},
        {"getSprite in no group is nil", "", "sprites.getSprite(0, 99) == nil"},
        {"sfxEnabled reads the setting", "", "sounds.sfxEnabled() == true"},
        {"getSound takes the number, then the bank", "", "sounds.getSound(2, 0, 'x') == slot"},
        {"getSound beyond the bank's 64 slots", "", "sounds.getSound(64, 0) == nil"},
        {"getSound of no bank", "", "sounds.getSound(0, 4) == nil and sounds.getSound(-1, 0) == nil"},
        {"playSound plays the slot", "sounds.playSound(2, 0)", "true"},
        {"LuaSound.instance is the slot", "", "LuaSound(slot).instance() == slot"},
        {"LuaSound.play", "LuaSound(sounds.getSound(2, 0)).play()", "true"},
        {"LuaSound.pause", "LuaSound(slot).pause()", "true"},
        {"LuaSound.stop", "LuaSound(slot).stop()", "true"},
    });
    // playSound and play: two plays; pause then stop left it stopped.
    EXPECT_EQ(listSelection->plays, 2);
    EXPECT_EQ(listSelection->status, game::AudioStatus::Stopped);
}

TEST_F(MediaBindings, TheSettingGatesPlaySoundButNotASlotsPlay) {
    // Changed after the managers were set up, so this also shows that the setting is looked up
    // when asked and not remembered from loading.
    game.config->setValue("sfx", "no");
    FakeVoice* click = voice(0, 0);
    EXPECT_TRUE(check("sounds.sfxEnabled() == false"));
    // With the setting off the call is no error; it just starts nothing, as the unchanged play
    // count shows.
    EXPECT_EQ(run("sounds.playSound(0, 0)"), "");
    EXPECT_EQ(click->plays, 0);
    EXPECT_EQ(run("s = LuaSound(sounds.getSound(0, 0)) s.play()"), "");
    EXPECT_EQ(click->plays, 1);
    EXPECT_EQ(click->status, game::AudioStatus::Playing);
    EXPECT_EQ(run("s.pause()"), "");
    EXPECT_EQ(click->status, game::AudioStatus::Paused);
    // Plays again first, so that stop acts on a running voice and not on the paused one.
    EXPECT_EQ(run("s.play() s.stop()"), "");
    EXPECT_EQ(click->status, game::AudioStatus::Stopped);
}

TEST_F(MediaBindings, ASlotWithoutASoundIsNil) {
    // Bank 2 holds no sounds: its slots were never made.
    std::string out = testsupport::captureStdout([&] { EXPECT_TRUE(check("sounds.getSound(0, 2) == nil")); });
    EXPECT_NE(out.find("no sound 0 in bank 2"), std::string::npos) << out;
    // Wrapping nil in LuaSound raises nothing by itself; the error comes when a method needs the
    // object.
    EXPECT_NE(run("LuaSound(sounds.getSound(0, 2)).play()").find("no longer exists"), std::string::npos);
}

} // namespace
