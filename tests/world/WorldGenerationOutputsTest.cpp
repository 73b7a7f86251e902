// The generator's outputs read back from the scratch folder: the discovery points file, the
// sector images with their zoom levels, and the counts the images hold.
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SmallDisk.h"
#include "TestSupport.h"
#include "world/generation/WorldGeneration.h"

using namespace game;

namespace {

std::unique_ptr<WorldGeneration> outputsWorld(int width, int height, const std::string& scratch) {
    GenerationArguments arguments;
    arguments.width = uint16_t(width);
    arguments.height = uint16_t(height);
    arguments.numberOfTemples = 500;
    arguments.numberOfVillages = 1500;
    return std::make_unique<WorldGeneration>(arguments, nullptr, "", scratch, nullptr);
}

std::set<std::string> outputsFiles(const testsupport::TempDir& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.insert(entry.path().filename().string());
    return names;
}

std::string outputsBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A world pixel that differs from every other one nearby, never a village, temple or eye.
sf::Color outputsPattern(int x, int y) {
    return sf::Color(uint8_t((x * 2 + y * 6) & 0xFE), uint8_t((x + 3 * y) % 200), uint8_t(y % 128), uint8_t(129 + (x * y) % 127));
}

} // namespace

// ---- meta.sav --------------------------------------------------------------------------------

TEST(WorldGenerationMeta, WritesTheCountThenEachPointAsTwoShorts) {
    struct Case {
        std::vector<TilePoint> points;
        std::string bytes;
    };
    const Case cases[] = {
        {{}, std::string("\0\0\0\0", 4)},
        {{{1, 2}}, std::string("\1\0\0\0\1\0\2\0", 8)},
        {{{65535, 300}, {4095, 0}}, std::string("\2\0\0\0\xFF\xFF\x2C\x01\xFF\x0F\0\0", 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        testsupport::TempDir scratch;
        scratch.write("meta.sav", std::string(100, 'x')); // an earlier, longer file is replaced
        auto generation = outputsWorld(16, 16, scratch.path().string() + "/");
        generation->discoveryPoints = c.points;
        ::testing::internal::CaptureStdout();
        generation->writeMeta();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "Write " + std::to_string(c.points.size()) + " discovery points ...\n");
        EXPECT_EQ(outputsBytes(scratch.file("meta.sav")), c.bytes);
        EXPECT_EQ(outputsFiles(scratch), std::set<std::string>{"meta.sav"}); // no temporary file stays
    }
}

TEST(WorldGenerationMeta, AFileThatCannotBeWrittenFailsTheWriteAndLeavesNothing) {
    for (bool injected : {false, true}) {
        SCOPED_TRACE(injected ? "a full disk" : "a folder that is not there");
        testsupport::TempDir scratch;
        auto generation = outputsWorld(16, 16, injected ? scratch.path().string() + "/" : scratch.file("missing") + "/");
        generation->discoveryPoints = {{3, 4}};
        testsupport::InjectedFullDisk full(injected ? 0 : 1 << 20);
        bool written = true;
        const std::string said = testsupport::captureStdout([&] { written = generation->writeMeta(); });
        EXPECT_FALSE(written);
        EXPECT_EQ(said, "Write 1 discovery points ...\nCouldnt write meta.sav ...\n");
        EXPECT_TRUE(outputsFiles(scratch).empty());
    }
}

// The sector images are built, encoded and written on every core.
THREAD_SUITE(WorldGenerationSectorImages);

// ---- zoom levels -----------------------------------------------------------------------------

// Each zoom level reads the tile area alone: the largest R and the smallest A of its block.
TEST(WorldGenerationSectorImages, MipLevelTakesLargestRedAndSmallestAlphaOfItsBlock) {
    struct Tile {
        int x, y;
        sf::Color color;
    };
    struct Case {
        const char* what;
        int zoom;
        std::vector<Tile> tiles;
        int px, py;
        sf::Color expected;
    };
    const Case cases[] = {
        {"land, cliff and undiscovered in one block", 2,
         {{0, 0, {0, 0, 0, 255}}, {1, 0, {4, 0, 0, 255}}, {0, 1, {8, 0, 0, 128}}, {1, 1, {132, 0, 0, 255}}}, 128, 0,
         {132, 0, 0, 128}},
        {"green and blue never carried", 2, {{126, 126, {20, 240, 131, 200}}}, 191, 63, {20, 0, 0, 200}},
        {"zoom 4 block", 4, {{7, 5, {16, 3, 0, 130}}}, 129, 65, {16, 0, 0, 130}},
        {"zoom 4 neighbour block untouched", 4, {{7, 5, {16, 3, 0, 130}}}, 130, 65, {0, 0, 0, 255}},
        {"zoom 8 last block", 8, {{120, 127, {12, 0, 0, 129}}}, 143, 111, {12, 0, 0, 129}},
        {"zoom 8 first block", 8, {{7, 7, {20, 0, 0, 255}}, {0, 6, {4, 0, 0, 140}}}, 128, 96, {20, 0, 0, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sf::Image image;
        image.create(192, 128, sf::Color(0, 0, 0, 255));
        for (const Tile& t : c.tiles) image.setPixel(unsigned(t.x), unsigned(t.y), t.color);
        // Rubbish in the finer levels must not leak into a coarser one.
        for (unsigned y = 0; y < 64; ++y)
            for (unsigned x = 128; x < 192; ++x)
                if (c.zoom != 2) image.setPixel(x, y, sf::Color(250, 0, 0, 0));
        WorldGeneration::buildSectorMipLevels(image, c.zoom);
        EXPECT_EQ(image.getPixel(unsigned(c.px), unsigned(c.py)), c.expected);
    }
}

// Each zoom fills exactly its own rectangle right of the tiles and nothing else.
TEST(WorldGenerationSectorImages, MipLevelsFillOnlyTheirRectangles) {
    struct Case {
        int zoom, left, top, size;
    };
    const Case cases[] = {{2, 128, 0, 64}, {4, 128, 64, 32}, {8, 128, 96, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        const sf::Color marker(1, 2, 3, 4);
        sf::Image image;
        image.create(192, 128, marker);
        for (unsigned y = 0; y < 128; ++y)
            for (unsigned x = 0; x < 128; ++x) image.setPixel(x, y, sf::Color(8, 9, 9, 200));
        WorldGeneration::buildSectorMipLevels(image, c.zoom);
        for (int y = 0; y < 128; ++y)
            for (int x = 128; x < 192; ++x) {
                const bool inside = x >= c.left && x < c.left + c.size && y >= c.top && y < c.top + c.size;
                ASSERT_EQ(image.getPixel(unsigned(x), unsigned(y)), inside ? sf::Color(8, 0, 0, 200) : marker)
                    << x << "," << y;
            }
    }
}

// ---- sector images ---------------------------------------------------------------------------

// One image per whole sector, named by its column and row; each holds its own tiles, its own
// zoom levels and the fill elsewhere, whatever an earlier sector left in the shared image.
TEST(WorldGenerationSectorImages, EachWholeSectorIsSavedWithItsTilesAndZooms) {
    struct Case {
        int width, height;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {300, 200, {"m_0_0.png", "m_1_0.png"}}, // the last 44 columns and 72 rows are left out
        {256, 384, {"m_0_0.png", "m_1_0.png", "m_0_1.png", "m_1_1.png", "m_0_2.png", "m_1_2.png"}},
        {100, 300, {}}, // narrower than a sector
        {300, 127, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        testsupport::TempDir scratch;
        auto generation = outputsWorld(c.width, c.height, scratch.path().string() + "/");
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) generation->setWorldPixel(x, y, outputsPattern(x, y));
        // The first sector is all land; the later ones keep the pattern, whose blocks differ.
        for (int y = 0; y < 128 && y < c.height; ++y)
            for (int x = 0; x < 128 && x < c.width; ++x) generation->setWorldPixel(x, y, sf::Color(20, 0, 0, 255));
        ::testing::internal::CaptureStdout();
        generation->writeSectorImages();
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(outputsFiles(scratch), c.names);

        for (const std::string& name : c.names) {
            int sx = 0, sy = 0;
            ASSERT_EQ(std::sscanf(name.c_str(), "m_%d_%d.png", &sx, &sy), 2);
            sf::Image image;
            ASSERT_TRUE(image.loadFromFile(scratch.file(name))) << name;
            ASSERT_EQ(image.getSize(), sf::Vector2u(192, 128)) << name;
            for (int ly = 0; ly < 128; ++ly)
                for (int lx = 0; lx < 128; ++lx)
                    ASSERT_EQ(image.getPixel(unsigned(lx), unsigned(ly)),
                              generation->getWorldPixel(sx * 128 + lx, sy * 128 + ly))
                        << name << " " << lx << "," << ly;
            for (int zoom : {2, 4, 8}) {
                const int offset = zoom == 2 ? 0 : zoom == 4 ? 64 : 96;
                for (int by = 0; by < 128; by += zoom)
                    for (int bx = 0; bx < 128; bx += zoom) {
                        uint8_t r = 0, a = 255;
                        for (int y = by; y < by + zoom; ++y)
                            for (int x = bx; x < bx + zoom; ++x) {
                                const sf::Color p = generation->getWorldPixel(sx * 128 + x, sy * 128 + y);
                                r = std::max(r, p.r);
                                a = std::min(a, p.a);
                            }
                        ASSERT_EQ(image.getPixel(unsigned(128 + bx / zoom), unsigned(offset + by / zoom)),
                                  sf::Color(r, 0, 0, a))
                            << name << " zoom " << zoom << " block " << bx << "," << by;
                    }
            }
            for (const auto& [x, y] : {std::pair{150, 120}, {191, 127}, {160, 64}, {144, 96}, {130, 112}})
                EXPECT_EQ(image.getPixel(unsigned(x), unsigned(y)), kWaterColor) << name;
        }
    }
}

// The counts are what the saved images hold: villages by G 254-255, temples by G 240-253 with
// B 0, never a guardian eye; nothing in the columns and rows left out. They replace the numbers
// asked for.
TEST(WorldGenerationSectorImages, CountsWhatTheImagesHoldAndWritesThemBack) {
    struct Mark {
        int x, y;
        sf::Color color;
        int village, temple;
    };
    const Mark marks[] = {
        {0, 0, {4, 255, 0, 255}, 1, 0},     {5, 9, {8, 254, 0, 128}, 1, 0},     {200, 100, {4, 254, 7, 128}, 1, 0},
        {10, 10, {4, 240, 0, 128}, 0, 1},   {130, 3, {4, 241, 0, 128}, 0, 1},   {131, 3, {4, 253, 0, 128}, 0, 1},
        {20, 20, {4, 240, 128, 128}, 0, 0}, {21, 20, {4, 240, 131, 128}, 0, 0}, {22, 20, {4, 239, 0, 128}, 0, 0},
        {23, 20, {4, 230, 0, 128}, 0, 0},   {260, 5, {4, 255, 0, 128}, 0, 0},   {5, 130, {4, 240, 0, 128}, 0, 0},
    };
    testsupport::TempDir scratch;
    auto generation = outputsWorld(270, 140, scratch.path().string() + "/"); // sectors (0,0) and (1,0)
    int villages = 0, temples = 0;
    for (const Mark& m : marks) {
        generation->setWorldPixel(m.x, m.y, m.color);
        villages += m.village;
        temples += m.temple;
    }
    generation->tilesDiscovered = 1234;
    ::testing::internal::CaptureStdout();
    generation->writeSectorImages();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Checks:\n\tvillages: " + std::to_string(villages) + "\n\ttemples:  " + std::to_string(temples) +
                  "\n\nTiles discovered: 1234\n");
    EXPECT_EQ(+generation->arguments.numberOfVillages, villages);
    EXPECT_EQ(+generation->arguments.numberOfTemples, temples);
}

TEST(WorldGenerationSectorImages, WorldWithoutWholeSectorCountsNothing) {
    testsupport::TempDir scratch;
    auto generation = outputsWorld(100, 300, scratch.path().string() + "/");
    generation->setWorldPixel(5, 5, sf::Color(4, 255, 0, 128));
    ::testing::internal::CaptureStdout();
    generation->writeSectorImages();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Checks:\n\tvillages: 0\n\ttemples:  0\n\nTiles discovered: 0\n");
    EXPECT_EQ(+generation->arguments.numberOfVillages, 0);
    EXPECT_EQ(+generation->arguments.numberOfTemples, 0);
    EXPECT_TRUE(outputsFiles(scratch).empty());
}

// An image that cannot be written whole (a folder in its way, a disk that fills at the first
// byte or half-way) is named in the log and fails the writing: no count is published, and no
// half-written file is left.
TEST(WorldGenerationSectorImages, AnImageThatCannotBeWrittenFailsTheWholeWrite) {
    struct Case {
        const char* what;
        bool folderInTheWay;
        int64_t budget; // bytes the disk takes; -1 for no limit
        const char* named;
    };
    const Case cases[] = {
        {"a folder in the way", true, -1, "Couldnt write m_1_0.png ...\n"},
        {"a full disk", false, 0, "Couldnt write m_"},
        {"a disk that fills half-way", false, 600, "Couldnt write m_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir scratch;
        if (c.folderInTheWay) std::filesystem::create_directory(scratch.path() / "m_1_0.png");
        auto generation = outputsWorld(384, 256, scratch.path().string() + "/");
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 384; ++x) generation->setWorldPixel(x, y, outputsPattern(x, y));
        generation->setWorldPixel(300, 5, sf::Color(4, 240, 0, 128));
        std::unique_ptr<testsupport::InjectedFullDisk> full;
        if (c.budget >= 0) full = std::make_unique<testsupport::InjectedFullDisk>(c.budget);
        bool written = true;
        const std::string log = testsupport::captureStdout([&] { written = generation->writeSectorImages(); });
        full.reset();
        EXPECT_FALSE(written);
        EXPECT_NE(log.find(c.named), std::string::npos) << log;
        EXPECT_EQ(log.find("Checks:"), std::string::npos) << log;
        EXPECT_EQ(+generation->arguments.numberOfTemples, 500);
        for (const std::string& name : outputsFiles(scratch)) {
            EXPECT_NE(name.rfind("tmp_", 0), 0u) << name;
            if (name == "m_1_0.png" && c.folderInTheWay) continue;
            // Whatever did get written is whole.
            sf::Image image;
            EXPECT_TRUE(image.loadFromFile(scratch.file(name))) << name;
        }
    }
}

// A whole run on a real disk too small for its images: the generation ends as failed, never as
// completed, and says so.
TEST(WorldGenerationOutputsFullDisk, ARunThatCannotWriteItsImagesFails) {
    testsupport::SmallDisk disk(160);
    if (!disk.available()) GTEST_SKIP() << "mounting a small disk needs root";
    GenerationArguments arguments;
    arguments.width = 1024;
    arguments.height = 1024;
    arguments.numberOfTemples = 4;
    arguments.numberOfVillages = 4;
    std::vector<float> noise(size_t(1024) * 1024);
    // Land and water in bands of many widths, so that the images do not compress to nothing.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = float(int((i * 2654435761u) >> 7) % 41 - 20);
    GenerationProgress shared;
    WorldGeneration generation(arguments, noise.data(), testsupport::sourceDir() + "/", disk.path() + "/", &shared);
    bool ran = true;
    const std::string log = testsupport::captureStdout([&] { ran = generation.run(); });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(generation.writeFailed);
    EXPECT_NE(log.find("World generation failed: its files could not be written\n"), std::string::npos);
    EXPECT_EQ(log.find("World generation completed!"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(disk.path()))
        EXPECT_NE(entry.path().filename().string().rfind("tmp_", 0), 0u) << entry.path();
}

// Once a stop is asked for (a load, a new world, exit), nothing more reaches the scratch folder.
TEST(WorldGenerationOutputsStop, StoppedRunWritesNoFile) {
    testsupport::TempDir scratch;
    GenerationProgress shared;
    GenerationArguments arguments;
    arguments.width = 256;
    arguments.height = 256;
    WorldGeneration generation(arguments, nullptr, "", scratch.path().string() + "/", &shared);
    generation.discoveryPoints = {{1, 1}};
    shared.stop = true;
    ::testing::internal::CaptureStdout();
    generation.writeMeta();
    generation.writeSectorImages();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(outputsFiles(scratch).empty());
}
