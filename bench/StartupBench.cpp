// Start-up to the title screen: the wall time from the start of the process to the end of the
// first frame drawn in the main-menu state, against the floor of the same work done as fast as
// this machine can: every image and sound file the loader reads decoded on every core at once,
// plus opening a window of the same size in a fresh process (process start to its first
// frame, so that it pays the graphics start-up as the game does). Also reported: the time
// until the title takes clicks (its curtain has opened). Process ages come from /proc, to the
// nearest 10 ms. Opens real windows: run under xvfb-run, from the folder that holds data/ (or
// pass it).
//
//   StartupBench [--data=<folder holding data/>] [--rounds=<floor rounds, default 3>]
//
// Sounds are decoded the game's way (plain 16-bit WAV files as ready samples, the rest by the
// audio library), which is the fastest this machine has for them.
//
// The files are read once untimed first, so that both measurements find them in the system's
// cache; the time from process start leaves that warm-up out.
#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/Game.h"
#include "app/core/ConfigStore.h"
#include "app/core/ErrorStream.h"
#include "app/core/GameStateId.h"
#include "app/core/Parallel.h"
#include "app/core/SoundManager.h"
#include "app/core/SpriteManager.h"
#include "app/core/WavData.h"
#include "app/states/MainMenu.h"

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
    // would open and close the device again and the floor would measure that instead.
    sf::SoundBuffer keepDeviceOpen;
    const std::vector<std::string> images = imageFiles();
    std::vector<std::string> sounds;
    for (int bank = 0; bank < SoundManager::kBankCount; ++bank)
        for (const SoundFileEntry& entry : soundBankFiles(bank)) sounds.push_back(entry.file);
    std::vector<std::string> music;
    for (const SoundFileEntry& entry : musicFiles()) music.push_back(entry.file);

    Decoded decoded;
    decoded.images.resize(images.size());
    decoded.sounds.resize(sounds.size());
    decoded.music.resize(music.size());
    // One list of jobs, the sounds (the largest) first, taken by every core in turn.
    const size_t total = images.size() + sounds.size() + music.size();
    std::atomic<size_t> failed{0};
    game::forEachOnEveryCore(total, [&](size_t i) {
        bool ok;
        if (i < sounds.size()) {
            decoded.sounds[i] = std::make_unique<sf::SoundBuffer>();
            ok = game::loadSoundBuffer(*decoded.sounds[i], sounds[i]);
        } else if (i < sounds.size() + images.size()) {
            const size_t k = i - sounds.size();
            decoded.images[k] = std::make_unique<sf::Image>();
            ok = decoded.images[k]->loadFromFile(images[k]);
        } else {
            const size_t k = i - sounds.size() - images.size();
            decoded.music[k] = std::make_unique<sf::Music>();
            ok = decoded.music[k]->openFromFile(music[k]);
        }
        if (!ok) ++failed;
    });
    DecodeCount count;
    count.images = images.size();
    count.sounds = sounds.size();
    count.music = music.size();
    count.failed = failed;
    return count;
}

} // namespace

// The window part of the floor, in a process of its own so that it pays the graphics start-up
// as the game does: from process start to the first displayed frame of a window of that size.
int openWindowOnly(unsigned width, unsigned height) {
    sf::RenderWindow window(sf::VideoMode(width, height, 32), "floor", sf::Style::Close);
    window.clear();
    window.display();
    std::printf("%.3f\n", processAgeMilliseconds());
    return 0;
}

// Runs this program again with --window-only and reads its figure; negative on failure.
double coldWindowMilliseconds(const char* self, unsigned width, unsigned height) {
    const std::string command =
        std::string("'") + self + "' --window-only=" + std::to_string(width) + "x" + std::to_string(height);
    FILE* child = popen(command.c_str(), "r");
    if (!child) return -1.0;
    double ms = -1.0;
    if (std::fscanf(child, "%lf", &ms) != 1) ms = -1.0;
    pclose(child);
    return ms;
}

int main(int argc, char** argv) {
    std::string dataFolder;
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        unsigned w = 0, h = 0;
        if (std::sscanf(argv[i], "--window-only=%ux%u", &w, &h) == 2) return openWindowOnly(w, h);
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
    game::useThreadSafeLibraryErrors(); // the floor decodes on every core, failures included
    decodeAll(); // untimed: both measurements then find the files in the system's cache

    // Start-up, as main() runs it, up to the first frame of the title screen.
    const auto constructed = Clock::now();
    double initMs = 0.0, titleMs = 0.0, clicksMs = -1.0;
    unsigned width = 0, height = 0;
    int frames = 0;
    {
        game::Game game;
        // The game's own update check must not leave the machine during a measurement.
        game.updateCheck.server.host = "127.0.0.1";
        game.updateCheck.server.port = 1;
        game.init();
        initMs = millisecondsSince(constructed);
        width = game.window->getSize().x;
        height = game.window->getSize().y;
        while (game.state != game::STATE_MAIN_MENU && game.window->isOpen()) {
            game.runFrame();
            ++frames;
        }
        // The loading screen's last frame is not shown: the title screen's first one is.
        game.runFrame();
        ++frames;
        titleMs = millisecondsSince(constructed);
        // The title takes clicks once its curtain has opened.
        const auto limit = Clock::now() + std::chrono::seconds(30);
        while (game.mainMenu->curtainActive && game.window->isOpen() && Clock::now() < limit) game.runFrame();
        if (!game.mainMenu->curtainActive) clicksMs = millisecondsSince(constructed);
        game.window->close();
    }
    const double offset = processAgeAtMain >= 0.0 ? processAgeAtMain : 0.0;

    // The floor: the same files decoded on every core, plus opening a window of the same size.
    std::vector<double> decodeTimes, windowTimes;
    DecodeCount count;
    for (int i = 0; i < rounds; ++i) {
        auto start = Clock::now();
        count = decodeAll();
        decodeTimes.push_back(millisecondsSince(start));
        const double windowMs = coldWindowMilliseconds(argv[0], width, height);
        if (windowMs >= 0.0) windowTimes.push_back(windowMs);
    }
    if (windowTimes.empty()) {
        std::fprintf(stderr, "could not time opening a window in a process of its own\n");
        return 1;
    }
    std::sort(decodeTimes.begin(), decodeTimes.end());
    std::sort(windowTimes.begin(), windowTimes.end());
    const double decodeMs = decodeTimes[decodeTimes.size() / 2];
    const double windowMs = windowTimes[windowTimes.size() / 2];
    const double floorMs = decodeMs + windowMs;

    std::printf("\n");
    std::printf("files: %zu images, %zu sounds, %zu music files opened, %zu failed; %zu cores\n", count.images,
                count.sounds, count.music, count.failed, game::availableCores());
    std::printf("process start to the game's construction: %.1f ms (left out of the warm-up)\n", offset);
    std::printf("init %.1f ms, loading screen %d frames\n", initMs, frames);
    std::printf("startup_to_title_frame_ms (from process start): %.1f\n", offset + titleMs);
    if (clicksMs >= 0.0) std::printf("title_takes_clicks_ms (from process start): %.1f\n", offset + clicksMs);
    std::printf("floor_ms: %.1f (decode on every core %.1f + process start to a window's first frame %.1f, "
                "medians of %d)\n",
                floorMs,
                decodeMs, windowMs, rounds);
    std::printf("ratio = %.2f  aim <= 1.5\n", (offset + titleMs) / floorMs);
    return 0;
}
