// The first load of the sprite groups with its files decoded on every core, and image files
// decoded ahead (while the window opens) and handed over. Textures need a display: Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "TestSupport.h"
#include "app/Game.h"
#include "core/media/ImagePrefetch.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/random/Parallel.h"

namespace {

// Every file the groups name, each with a width of its own (its position in the file list),
// so that an image handed to the wrong file shows in the texture sizes.
class FirstLoad : public ::testing::Test {
protected:
    void SetUp() override {
        useConfig("lang=en\n");
        unsigned width = 1;
        for (int group = 0; group < kSpriteGroupCount; ++group)
            for (const SpriteFileEntry& entry : spriteGroupFiles(group))
                if (!widths.count(entry.file)) {
                    widths[entry.file] = width;
                    writeImage(entry.file, width++, 1);
                }
    }

    void useConfig(const std::string& lines) {
        dir.write("conf.dat", lines);
        delete game.config;
        game.config = new ConfigStore();
        game.config->load(dir.file("conf.dat"));
    }

    void writeImage(const std::string& path, unsigned w, unsigned h) {
        std::filesystem::create_directories((dir.path() / path).parent_path());
        sf::Image image;
        image.create(w, h, sf::Color(128, 128, 128));
        ASSERT_TRUE(image.saveToFile(dir.file(path)));
    }

    // Each record of every group has the size of its own file, in the order of the tables.
    void expectEveryRecordFromItsFile(const SpriteManager& sprites, const std::set<std::string>& except = {}) {
        for (int group = 0; group < kSpriteGroupCount; ++group) {
            const std::vector<SpriteFileEntry>& files = spriteGroupFiles(group);
            ASSERT_EQ(sprites.groupSprites(group).size(), files.size()) << group;
            for (size_t i = 0; i < files.size(); ++i) {
                const SpriteRecord* record = sprites.groupSprites(group)[i];
                EXPECT_EQ(record->index, static_cast<int>(i));
                if (except.count(files[i].file)) continue;
                EXPECT_EQ(record->texture->getSize(), sf::Vector2u(widths[files[i].file], 1))
                    << group << "/" << i << " " << files[i].file;
            }
        }
    }

    testsupport::TempDir dir;
    testsupport::WorkingDirectory wd{dir.path()};
    game::Game game;
    std::map<std::string, unsigned> widths;
};

} // namespace

THREAD_SUITE(FirstLoad);

TEST_F(FirstLoad, EveryRecordGetsItsOwnFileAndAMissingOneIsReportedOnce) {
    // A file several records share, gone: one line for it, in the place of the first reader.
    const std::string gone = "data/empty.png";
    ASSERT_TRUE(widths.count(gone));
    std::filesystem::remove(dir.file(gone));
    SpriteManager sprites(&game);
    testing::internal::CaptureStdout();
    sprites.loadAll(false);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(SpriteManager) cannot load image " + gone + "\n");
    expectEveryRecordFromItsFile(sprites, {gone});
}

TEST_F(FirstLoad, ImagesDecodedAheadAreTakenAndNotReadAgain) {
    writeImage("data/localization/xx/sprites/title.png", 3, 7);
    useConfig("lang=xx\n");
    const std::vector<std::string> files = SpriteManager::firstLoadFiles("xx");
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size()) << "each file once";
    EXPECT_NE(std::find(files.begin(), files.end(), "data/localization/xx/sprites/title.png"), files.end());
    EXPECT_EQ(std::find(files.begin(), files.end(), "data/menu/title.png"), files.end());

    game::ImagePrefetch ahead;
    ahead.start(files);
    std::vector<game::ImagePrefetch::Decoded> decoded = ahead.take();
    ASSERT_EQ(decoded.size(), files.size());
    // The files are gone once decoded (but for the language's own, which decides the paths):
    // the load finds every picture in what it was handed.
    for (const auto& [file, width] : widths) std::filesystem::remove(dir.file(file));
    SpriteManager sprites(&game);
    sprites.adoptImages(std::move(decoded));
    testing::internal::CaptureStdout();
    sprites.loadAll(false);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Both pictures named title.png take the language's own.
    expectEveryRecordFromItsFile(sprites, {"data/menu/title.png", "data/gui/map/title.png"});
    EXPECT_EQ(sprites.getSprite(14, SPRITES_GUI)->texture->getSize(), sf::Vector2u(3, 7));
    EXPECT_TRUE(ahead.take().empty());
}

TEST_F(FirstLoad, TexturesMadeAheadServeOneRecordEachAndGetTheirPixels) {
    const std::vector<std::string> files = SpriteManager::firstLoadFiles("en");
    game::ImagePrefetch ahead;
    ahead.start(files, {}, nullptr, true);
    std::vector<game::ImagePrefetch::Decoded> decoded = ahead.take();
    ASSERT_EQ(decoded.size(), files.size());
    std::map<const sf::Texture*, std::string> madeAhead;
    for (const game::ImagePrefetch::Decoded& entry : decoded) {
        ASSERT_TRUE(entry.loaded) << entry.path;
        ASSERT_NE(entry.texture, nullptr) << entry.path;
        EXPECT_EQ(entry.texture->getSize(), entry.image->getSize()) << entry.path;
        madeAhead[entry.texture.get()] = entry.path;
    }

    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    sprites.adoptImages(std::move(decoded));
    sprites.loadAll(false);
    expectEveryRecordFromItsFile(sprites);

    // Every texture made ahead went to a record of its own file, no texture serves two
    // records, and each holds the pixels of its file in the palette in force.
    std::set<const sf::Texture*> seen;
    size_t taken = 0;
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (size_t i = 0; i < sprites.groupSprites(group).size(); ++i) {
            const sf::Texture* texture = sprites.groupSprites(group)[i]->texture;
            EXPECT_TRUE(seen.insert(texture).second) << group << "/" << i;
            if (auto found = madeAhead.find(texture); found != madeAhead.end()) {
                ++taken;
                EXPECT_EQ(found->second, spriteGroupFiles(group)[i].file) << group << "/" << i;
            }
            EXPECT_EQ(texture->copyToImage().getPixel(0, 0), sprites.paletteColor(1)) << group << "/" << i;
        }
    EXPECT_EQ(taken, madeAhead.size());
}

TEST_F(FirstLoad, TexturesAheadSkipFilesThatDoNotDecodeAndStillFinish) {
    // A missing file and one that is no picture, among good ones: those two get no texture,
    // and taking the results does not wait for textures that will never come.
    std::vector<std::string> files = SpriteManager::firstLoadFiles("en");
    files.insert(files.begin() + 1, "data/missing.png");
    dir.write("data/notapicture.png", "text, not a picture");
    files.push_back("data/notapicture.png");
    game::ImagePrefetch ahead;
    ahead.start(files, {}, nullptr, true);
    const std::vector<game::ImagePrefetch::Decoded> decoded = ahead.take();
    ASSERT_EQ(decoded.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const bool bad = files[i] == "data/missing.png" || files[i] == "data/notapicture.png";
        EXPECT_EQ(decoded[i].path, files[i]);
        EXPECT_EQ(decoded[i].loaded, !bad) << files[i];
        EXPECT_EQ(decoded[i].texture != nullptr, !bad) << files[i];
        if (!bad) EXPECT_EQ(decoded[i].texture->getSize(), decoded[i].image->getSize()) << files[i];
    }
}

THREAD_SUITE(EveryCore);

TEST(EveryCore, EachIndexRunsExactlyOnce) {
    EXPECT_GE(game::availableCores(), 1u);
    for (size_t count : {size_t(0), size_t(1), size_t(3), size_t(1000)}) {
        std::vector<int> runs(count, 0);
        game::forEachOnEveryCore(count, [&](size_t i) { ++runs[i]; });
        EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), static_cast<long>(count)) << count;
    }
    // A given number of threads, fewer or more than the jobs, the calling thread counted.
    for (size_t threads : {size_t(0), size_t(1), size_t(2), size_t(64)}) {
        std::vector<int> runs(100, 0);
        game::forEachOnThreads(runs.size(), threads, [&](size_t i) { ++runs[i]; });
        EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), 100) << threads;
    }
}
