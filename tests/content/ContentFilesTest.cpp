// Every image file the sprite tables name must be in data/ and decode, so that a player never
// meets a sprite that draws nothing. (Sound files are checked the same way beside the sounds.)
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <set>
#include <string>

#include "core/media/SpriteManager.h"

namespace {

std::string inSource(const std::string& relative) {
    return (std::filesystem::path(DERORARIV_SOURCE_DIR) / relative).string();
}

} // namespace

TEST(ContentFiles, EverySpriteFileExistsAndDecodes) {
    std::set<std::string> files;
    for (int group = 0; group < 18; ++group)
        for (const SpriteFileEntry& entry : spriteGroupFiles(group)) files.insert(entry.file);
    files.insert("data/gui/loading.png");
    files.insert("data/gui/appicon.png");
    ASSERT_GT(files.size(), 400u);
    for (const std::string& file : files) {
        sf::Image image;
        EXPECT_TRUE(image.loadFromFile(inSource(file))) << file;
        EXPECT_GT(image.getSize().x * image.getSize().y, 0u) << file;
    }
}
