#pragma once
// A full set of sprite files for tests of loading and palettes: one picture for every file of
// every sprite group, and the loading picture, below a folder.
#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <set>
#include <string>

#include "core/media/SpriteManager.h"

namespace testsupport {

// False when a file could not be written.
inline bool writeSpriteFiles(const std::filesystem::path& root, const sf::Image& image) {
    // Every file holds the same picture: it is encoded once and copied, since encoding a few
    // hundred pictures for each test cost more than the tests themselves.
    bool written = true;
    std::filesystem::path first;
    auto save = [&](const std::string& path) {
        std::error_code ec;
        std::filesystem::create_directories((root / path).parent_path(), ec);
        if (first.empty()) {
            first = root / path;
            written = image.saveToFile(first.string()) && written;
        } else {
            written = std::filesystem::copy_file(first, root / path, std::filesystem::copy_options::overwrite_existing, ec) && written;
        }
    };
    std::set<std::string> files;
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (const SpriteFileEntry& entry : spriteGroupFiles(group))
            if (files.insert(entry.file).second) save(entry.file);
    save("data/gui/loading.png");
    return written;
}

} // namespace testsupport
