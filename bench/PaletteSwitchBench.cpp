// A palette switch over the game's own pictures, against the least that any switch has to do
// with the same pixels: copy each cached image once, in the order the game loads them, into a
// buffer of its own, and upload every sprite's texture once. Both are measured in turns in the
// same run, so a busy machine slows both. Textures need a display: run under xvfb-run.
//
//   PaletteSwitchBench [--data=<folder holding data/>] [--rounds=<n>]
//
// The folder defaults to the one the build generates the content into. The switch is the
// game's own (SpriteManager::switchPalette), alternating summer and winter as the seasons do,
// with every sprite group and the loading picture loaded as at start-up. Printed: the switch,
// the floor (copy plus upload, each also alone) and their ratio. Aim: within 2 x the floor.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <SFML/Window/Context.hpp>

#include "app/Game.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"

#ifndef DERORARIV_CONTENT_FOLDER
#define DERORARIV_CONTENT_FOLDER "."
#endif

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The pixels the game holds, one block per cached image in load order, and a destination of
// the same size for each, written once beforehand so that no page is first touched while timed.
struct PixelCopy {
    std::vector<const sf::Uint8*> sources;
    std::vector<size_t> sizes;
    std::vector<std::vector<sf::Uint8>> targets;
    size_t bytes = 0;

    void add(const sf::Image* image) {
        const size_t size = size_t(image->getSize().x) * image->getSize().y * 4;
        if (size == 0) return;
        sources.push_back(image->getPixelsPtr());
        sizes.push_back(size);
        targets.emplace_back(size, sf::Uint8(1));
        bytes += size;
    }

    double run() {
        const auto start = Clock::now();
        for (size_t i = 0; i < sources.size(); ++i) std::memcpy(targets[i].data(), sources[i], sizes[i]);
        const double ms = millisecondsSince(start);
        // Keeps the copies from being dropped as unused.
        unsigned sum = 0;
        for (const auto& target : targets) sum += target[target.size() / 2];
        if (sum == 1234567u) std::printf(" ");
        return ms;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string folder = DERORARIV_CONTENT_FOLDER;
    int rounds = 40;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--data=", 7) == 0) {
            folder = argv[i] + 7;
        } else if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::max(2, std::atoi(argv[i] + 9));
        } else {
            std::printf("usage: %s [--data=<folder holding data/>] [--rounds=<n>]\n", argv[0]);
            return 2;
        }
    }
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error || !std::filesystem::exists("data/gui/loading.png")) {
        std::printf("no generated content under %s/data (build the content target first)\n", folder.c_str());
        return 1;
    }

    // As in the game, where the window's context is active on the main thread: without one
    // every texture operation would activate a context of its own.
    sf::Context context;
    game::Game game;
    game.config = new ConfigStore();
    auto* sprites = new SpriteManager(&game);
    game.spriteManager = sprites;
    sprites->applyPaletteSetting(1);
    sprites->loadSpriteFile("data/gui/loading.png", 4, false);
    sprites->loadAll(false);

    PixelCopy copy;
    std::set<const sf::Image*> seen;
    size_t textures = 0;
    auto hold = [&](const sf::Image* image) {
        ++textures;
        if (seen.insert(image).second) copy.add(image);
    };
    hold(sprites->getImage("data/gui/loading.png"));
    for (int group : spriteGroupLoadOrder())
        for (const SpriteFileEntry& entry : spriteGroupFiles(group)) hold(sprites->getImage(entry.file));

    // Every sprite's texture given the pixels it already shows: the upload any switch makes.
    auto upload = [&] {
        const auto start = Clock::now();
        for (int group : spriteGroupLoadOrder())
            for (SpriteRecord* record : sprites->groupSprites(group)) {
                const sf::Image* image = sprites->getImage(spriteGroupFiles(group)[record->index].file);
                if (image->getSize().x > 0 && image->getSize() == record->texture->getSize())
                    record->texture->update(*image);
            }
        return millisecondsSince(start);
    };

    // One of each first, so caches and the driver's storage are warm for both.
    sprites->switchPalette(3);
    copy.run();
    upload();
    std::vector<double> switches, floors, copies, uploads;
    int next = 1;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        sprites->switchPalette(next);
        switches.push_back(millisecondsSince(start));
        copies.push_back(copy.run());
        uploads.push_back(upload());
        floors.push_back(copies.back() + uploads.back());
        next = next == 1 ? 3 : 1;
    }

    const double figure = median(switches);
    const double floor = median(floors);
    std::printf("content: %s/data, %zu sprites on %zu images, %.1f MB of pixels\n", folder.c_str(), textures,
                copy.sources.size(), static_cast<double>(copy.bytes) / 1e6);
    std::printf("palette switch (median of %d): %.2f ms (fastest %.2f, slowest %.2f)\n", rounds, figure,
                *std::min_element(switches.begin(), switches.end()),
                *std::max_element(switches.begin(), switches.end()));
    std::printf("floor, one copy of the same pixels and one upload of every texture (median): %.2f ms "
                "(copy %.2f, upload %.2f)\n",
                floor, median(copies), median(uploads));
    std::printf("ratio: %.2f (aim: within 2), fits a 16 ms frame: %s\n", figure / floor, figure <= 16.0 ? "yes" : "no");
    return 0;
}
