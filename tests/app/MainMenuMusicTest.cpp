// Entering the title screen starts the menu music, unless the player switched music off.
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "TestSupport.h"
#include "core/media/AudioDevice.h"

namespace {

// The setting is loaded before the sound manager, then the state goes from STATE_LOADING to the
// menu through setState, so the entry itself has to start the music. A missing stream also reads
// as Stopped, so only the "yes" case shows that stream 0 exists.
game::AudioStatus menuMusicAfterEntering(const std::string& setting) {
    testsupport::TempDir dir;
    dir.write("conf.dat", "music=" + setting + "\n");
    testsupport::HeadlessGame headless;
    game::Game& g = headless.game;
    g.config->load(dir.file("conf.dat"));
    g.soundManager->load();
    g.state = game::STATE_LOADING;
    g.setState(game::STATE_MAIN_MENU);
    game::MusicStream* menuMusic = g.soundManager->getMusic(0);
    return menuMusic ? menuMusic->getStatus() : game::AudioStatus::Stopped;
}

} // namespace

TEST(MainMenuMusic, PlaysTheMenuStreamOnlyWithMusicOn) {
    EXPECT_EQ(menuMusicAfterEntering("yes"), game::AudioStatus::Playing);
    EXPECT_EQ(menuMusicAfterEntering("no"), game::AudioStatus::Stopped);
}
