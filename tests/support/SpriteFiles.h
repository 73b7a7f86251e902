#pragma once
// A full set of sprite files for tests of loading and palettes: one picture for every file of
// every sprite group, and the loading picture, below a folder.
#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <set>
#include <string>

#include "app/core/media/SpriteManager.h"

namespace testsupport {

// False when a file could not be written.
inline bool writeSpriteFiles(const std::filesystem::path& root, const sf::Image& image) {
    bool written = true;
    auto save = [&](const std::string& path) {
        std::filesystem::create_directories((root / path).parent_path());
        written = image.saveToFile((root / path).string()) && written;
    };
    std::set<std::string> files;
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (const SpriteFileEntry& entry : spriteGroupFiles(group))
            if (files.insert(entry.file).second) save(entry.file);
    save("data/gui/loading.png");
    return written;
}

} // namespace testsupport
