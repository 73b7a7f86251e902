// The game's loader thread fills the sprite groups and the sound banks while the main thread
// draws the loading picture, and the palette command recolours in place. Runs under Xvfb.
#include <gtest/gtest.h>


#include "FakeAudio.h"
#include "SpriteFiles.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"

namespace {

class GameResources : public ::testing::Test {
protected:
    void SetUp() override {
        sf::Image image;
        image.create(4, 2, sf::Color(128, 128, 128));
        ASSERT_TRUE(testsupport::writeSpriteFiles(dir.path(), image));
        dir.write("data/conf.dat", "lang=en\nsfx=yes\nmusic=yes\npal=0\n");
        game.config = new ConfigStore();
        game.config->load("data/conf.dat");
        game.spriteManager = new SpriteManager(&game);
        game.spriteManager->applyPaletteSetting(1);
        game.loadingSprite = game.spriteManager->loadSpriteFile("data/gui/loading.png", 4, false);
        game.soundManager = new SoundManager(&game, std::make_unique<testsupport::FakeDevice>());
    }

    testsupport::TempDir dir;
    testsupport::WorkingDirectory wd{dir.path()};
    game::Game game;
};

} // namespace

THREAD_SUITE(GameResources);

TEST_F(GameResources, LoaderThreadFillsGroupsAndBanks) {
    // A window, as the game draws into: a render texture would bring the library's own
    // bookkeeping of its frame buffers into the picture, which the game never uses.
    sf::RenderWindow screen(sf::VideoMode(32, 32), "loading", sf::Style::None);
    ASSERT_TRUE(screen.isOpen());
    game.startLoaderThread();
    bool done = false;
    while (!done) {
        // The main thread keeps drawing the loading picture meanwhile.
        screen.clear();
        screen.draw(*game.loadingSprite->sprite);
        screen.display();
        sf::Lock lock(game.mutex);
        done = game.loadingDone;
    }
    game.loaderThread->wait();
    for (int group = 0; group < kSpriteGroupCount; ++group)
        EXPECT_EQ(game.spriteManager->groupSprites(group).size(), spriteGroupFiles(group).size()) << group;
    EXPECT_EQ(game.soundManager->getLoadedCount(SOUND_BANK_INTERFACE), 16);
    EXPECT_EQ(game.soundManager->getLoadedCount(SOUND_BANK_AMBIENCE), 25);
    EXPECT_EQ(game.soundManager->getLoadedCount(SOUND_BANK_EFFECTS), 45);
    EXPECT_FALSE(game.soundManager->isMusicPaused());
    EXPECT_EQ(game.spriteManager->getSprite(0, SPRITES_MAP)->texture->copyToImage().getPixel(0, 0),
              sf::Color(92, 155, 70));
}

TEST_F(GameResources, SetPaletteSwitchesOnlyToAnotherPalette) {
    game.loadResources();
    SpriteRecord* record = game.spriteManager->getSprite(3, SPRITES_GUI);
    const sf::Texture* before = record->texture;

    testing::internal::CaptureStdout();
    game.setPalette(1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Palette 1 already set!\n");
    EXPECT_EQ(record->texture, before);

    testing::internal::CaptureStdout();
    game.setPalette(3);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Changing to pal 3\n");
    EXPECT_EQ(game.spriteManager->currentPalette(), 3);
    EXPECT_EQ(record->texture->copyToImage().getPixel(0, 0), sf::Color(206, 207, 203));
    EXPECT_EQ(game.loadingSprite->texture->copyToImage().getPixel(0, 0), sf::Color(206, 207, 203));

    // Reapplying keeps the palette and the colours.
    game.reapplyPalette();
    EXPECT_EQ(game.spriteManager->currentPalette(), 3);
    EXPECT_EQ(record->texture->copyToImage().getPixel(0, 0), sf::Color(206, 207, 203));
}
