// Start-up to an interactive title screen: the wall time from the construction of the game
// (and from the start of the process) to the end of the first frame drawn in the main-menu
// state, beside the time to decode the same image and sound files alone, measured in the same
// run. Opens the real window: run under xvfb-run, from the folder that holds data/ (or pass it).
//
//   StartupBench [--data=<folder holding data/>] [--rounds=<decode rounds, default 3>]
//
// The decode baseline reads every picture of the sprite groups, the loading picture and the
// font pictures into images, decodes every sound of the banks completely and opens every
// music file, as the loader does; it runs once untimed first so that both measurements find
// the files in the system's cache. The time from process start leaves that warm-up out.
#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Game.h"
#include "app/core/ConfigStore.h"
#include "app/core/GameStateId.h"
#include "app/core/SoundManager.h"
#include "app/core/SpriteManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds since the process started, from its start time in /proc.
double processAgeMilliseconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22 (start time in clock ticks) follows the command name in parentheses.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::vector<std::string> fields;
    size_t pos = close + 2;
    while (pos < text.size() && fields.size() < 21) {
        const size_t space = text.find(' ', pos);
        fields.push_back(text.substr(pos, space - pos));
        if (space == std::string::npos) break;
        pos = space + 1;
    }
    if (fields.size() < 20) return -1.0;
    const double startTicks = std::stod(fields[19]);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0.0;
    uptimeFile >> uptime;
    return (uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

std::vector<std::string> imageFiles() {
    std::set<std::string> files;
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (const SpriteFileEntry& entry : spriteGroupFiles(group)) files.insert(entry.file);
    files.insert("data/gui/loading.png");
    for (const char* font : {"normal", "bold1", "large", "small"})
        files.insert(std::string("data/gui/fonts/") + font + ".png");
    return {files.begin(), files.end()};
}

struct DecodeCount {
    size_t images = 0;
    size_t sounds = 0;
    size_t music = 0;
    size_t failed = 0;
    double imageMs = 0.0;
    double soundMs = 0.0;
    double musicMs = 0.0;
};

// Every decoded picture and sound stays until the round ends, as the loaded ones stay in the
// game: memory freed by one file is not handed to the next.
struct Decoded {
    std::vector<std::unique_ptr<sf::Image>> images;
    std::vector<std::unique_ptr<sf::SoundBuffer>> sounds;
    std::vector<std::unique_ptr<sf::Music>> music;
};

DecodeCount decodeAll() {
    // Holds the audio device open, as the game's loaded sounds do; otherwise every buffer
    // would open and close the device again and the baseline would measure that instead.
    sf::SoundBuffer keepDeviceOpen;
    Decoded decoded;
    DecodeCount count;
    auto start = Clock::now();
    for (const std::string& file : imageFiles()) {
        decoded.images.push_back(std::make_unique<sf::Image>());
        if (decoded.images.back()->loadFromFile(file)) ++count.images;
        else ++count.failed;
    }
    count.imageMs = millisecondsSince(start);
    start = Clock::now();
    for (int bank = 0; bank < SoundManager::kBankCount; ++bank)
        for (const SoundFileEntry& entry : soundBankFiles(bank)) {
            decoded.sounds.push_back(std::make_unique<sf::SoundBuffer>());
            if (decoded.sounds.back()->loadFromFile(entry.file)) ++count.sounds;
            else ++count.failed;
        }
    count.soundMs = millisecondsSince(start);
    start = Clock::now();
    for (const SoundFileEntry& entry : musicFiles()) {
        decoded.music.push_back(std::make_unique<sf::Music>());
        if (decoded.music.back()->openFromFile(entry.file)) ++count.music;
        else ++count.failed;
    }
    count.musicMs = millisecondsSince(start);
    return count;
}

} // namespace

int main(int argc, char** argv) {
    std::string dataFolder;
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--data=", 7) == 0) dataFolder = argv[i] + 7;
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
        else {
            std::fprintf(stderr, "usage: %s [--data=<folder holding data/>] [--rounds=<n>]\n", argv[0]);
            return 1;
        }
    }
    if (!dataFolder.empty()) std::filesystem::current_path(dataFolder);
    if (!std::filesystem::is_directory("data/gui")) {
        std::fprintf(stderr, "no data/gui here: build the content first or pass --data\n");
        return 1;
    }
    const double processAgeAtMain = processAgeMilliseconds();
    decodeAll(); // untimed: both measurements then find the files in the system's cache

    // Start-up, as main() runs it, up to the first frame of the title screen.
    const auto constructed = Clock::now();
    double startupMs = 0.0;
    int frames = 0;
    {
        game::Game game;
        // The game's own update check must not leave the machine during a measurement.
        game.updateCheck.server.host = "127.0.0.1";
        game.updateCheck.server.port = 1;
        game.init();
        while (game.state != game::STATE_MAIN_MENU && game.window->isOpen()) {
            game.runFrame();
            ++frames;
        }
        // The loading screen's last frame is not shown: the title screen's first one is.
        game.runFrame();
        ++frames;
        startupMs = millisecondsSince(constructed);
        game.window->close();
    }
    const double processMs = processAgeAtMain >= 0.0 ? processAgeAtMain + startupMs : -1.0;

    std::vector<double> decodeTimes;
    DecodeCount count;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        count = decodeAll();
        decodeTimes.push_back(millisecondsSince(start));
    }
    std::sort(decodeTimes.begin(), decodeTimes.end());
    const double decodeMs = decodeTimes[decodeTimes.size() / 2];

    std::printf("\n");
    std::printf("files decoded: %zu images, %zu sounds, %zu music files opened, %zu failed\n", count.images,
                count.sounds, count.music, count.failed);
    std::printf("decode split (last round): images %.1f ms, sounds %.1f ms, music opened %.1f ms\n", count.imageMs,
                count.soundMs, count.musicMs);
    std::printf("startup_to_main_menu_ms (from Game construction): %.1f (%d frames)\n", startupMs, frames);
    if (processMs >= 0.0) std::printf("startup_to_main_menu_ms (from process start): %.1f\n", processMs);
    std::printf("decode_same_files_ms (median of %d): %.1f\n", rounds, decodeMs);
    std::printf("ratio (construction) = %.2f  aim <= 1.5\n", startupMs / decodeMs);
    if (processMs >= 0.0) std::printf("ratio (process start) = %.2f\n", processMs / decodeMs);
    return 0;
}
