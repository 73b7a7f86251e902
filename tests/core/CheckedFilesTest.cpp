// Files that count as written only when whole: the PNG encoder that writes to memory, the
// checked writes with their size check, and a save archive on a full disk, which must leave the
// previous archive as it was.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "SmallDisk.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/persistence/CheckedFiles.h"
#include "core/persistence/SaveGames.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

sf::Image checkedImage(unsigned width, unsigned height, unsigned seed) {
    std::mt19937 rng(seed);
    sf::Image image;
    image.create(width, height, sf::Color(0, 0, 0, 128));
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            if (rng() % 3 == 0)
                image.setPixel(x, y, sf::Color(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())));
    return image;
}

TEST(CheckedFiles, AnEncodedPictureDecodesToTheSamePixels) {
    struct Case {
        const char* what;
        sf::Image image;
    };
    sf::Image water;
    water.create(192, 128, sf::Color(0, 0, 0, 128));
    const Case cases[] = {
        {"a sector of open water", water},
        {"a sector of mixed pixels", checkedImage(192, 128, 1)},
        {"one pixel", checkedImage(1, 1, 2)},
        {"a tall strip", checkedImage(3, 300, 3)},
    };
    for (const Case& c : cases) {
        std::string png;
        ASSERT_TRUE(encodePngRgba(c.image.getPixelsPtr(), c.image.getSize().x, c.image.getSize().y, png)) << c.what;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(readPngSize(reinterpret_cast<const unsigned char*>(png.data()), png.size(), w, h)) << c.what;
        EXPECT_EQ(sf::Vector2u(w, h), c.image.getSize()) << c.what;
        sf::Image decoded;
        ASSERT_TRUE(decoded.loadFromMemory(png.data(), png.size())) << c.what;
        ASSERT_EQ(decoded.getSize(), c.image.getSize()) << c.what;
        const size_t bytes = size_t(c.image.getSize().x) * c.image.getSize().y * 4;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded.getPixelsPtr()), bytes),
                  std::string(reinterpret_cast<const char*>(c.image.getPixelsPtr()), bytes))
            << c.what;
    }
    std::string png = "left over";
    EXPECT_FALSE(encodePngRgba(nullptr, 0, 0, png));
    EXPECT_TRUE(png.empty());
}

// A disk that fills after some bytes: the file is not written, nothing of it is left, and the
// file it was to replace keeps its bytes.
TEST(CheckedFiles, AFullDiskFailsTheWriteAndKeepsThePreviousFile) {
    testsupport::TempDir dir;
    const std::string bytes(100000, 'n');
    for (int64_t budget : {int64_t(0), int64_t(1), int64_t(65536), int64_t(99999)}) {
        SCOPED_TRACE(budget);
        dir.write("file", "the previous file");
        {
            testsupport::InjectedFullDisk full(budget);
            EXPECT_FALSE(writeWholeFile(dir.file("other"), bytes.data(), bytes.size()));
            EXPECT_FALSE(replaceFileWhole(dir.file("tmp_file"), dir.file("file"), bytes.data(), bytes.size()));
        }
        EXPECT_FALSE(fs::exists(dir.file("other")));
        EXPECT_FALSE(fs::exists(dir.file("tmp_file")));
        EXPECT_EQ(dir.read("file"), "the previous file");
    }
    // With room for every byte, the same calls go through.
    testsupport::InjectedFullDisk roomy(int64_t(bytes.size()) * 2);
    EXPECT_TRUE(writeWholeFile(dir.file("other"), bytes.data(), bytes.size()));
    EXPECT_TRUE(replaceFileWhole(dir.file("tmp_file"), dir.file("file"), bytes.data(), bytes.size()));
    EXPECT_EQ(dir.read("file"), bytes);
    EXPECT_TRUE(fileHasSize(dir.file("other"), bytes.size()));
    EXPECT_FALSE(fileHasSize(dir.file("other"), bytes.size() - 1));
}

// The same on a real disk of 256 KB, and a save archive written there: a good archive stays
// when the next one does not fit.
TEST(CheckedFiles, OnARealFullDiskNothingHalfWrittenReplacesAGoodFile) {
    testsupport::SmallDisk disk(256);
    if (!disk.available()) GTEST_SKIP() << "mounting a small disk needs root";
    testsupport::TempDir source;
    fs::create_directory(source.path() / "small");
    source.write("small/game.sav", "a small good save");
    ASSERT_TRUE(packFolder(source.file("small"), disk.path("a.sav")));
    std::string good;
    {
        std::ifstream in(disk.path("a.sav"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(good.empty());
    ASSERT_TRUE(writeWholeFile(disk.path("image.png"), "old", 3));

    disk.fillLeaving(16 * 1024);
    // Bytes that do not compress: the archive of them cannot fit in what is left.
    fs::create_directory(source.path() / "large");
    source.write("large/game.sav", "a new save");
    source.write("large/m_0_0.png", testsupport::noiseBytes(64 * 1024));
    EXPECT_FALSE(packFolder(source.file("large"), disk.path("a.sav")));
    std::string after;
    {
        std::ifstream in(disk.path("a.sav"), std::ios::binary);
        after.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(after, good);

    const std::string image = testsupport::noiseBytes(64 * 1024);
    EXPECT_FALSE(replaceFileWhole(disk.path("tmp_image.png"), disk.path("image.png"), image.data(), image.size()));
    EXPECT_TRUE(fileHasSize(disk.path("image.png"), 3));
    for (const auto& entry : fs::directory_iterator(disk.path()))
        EXPECT_TRUE(entry.path().filename() == "a.sav" || entry.path().filename() == "image.png" ||
                    entry.path().filename() == "filler")
            << entry.path();
}

} // namespace
