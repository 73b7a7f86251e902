// Start-up to the title screen: the wall time from the start of the process to the end of the
// first frame drawn in the main-menu state, against the floor of the same work done as fast as
// this machine can: every image and sound file the loader reads decoded on every core at once,
// plus opening a window of the same size in a fresh process (process start to its first
// frame, so that it pays the graphics start-up as the game does). Also reported: the time
// until the title takes clicks (its curtain has opened). Opens real windows: run under
// xvfb-run, from the folder that holds data/ (or pass it).
//
//   StartupBench [--data=<folder holding data/>] [--rounds=<rounds, default 3>]
//
// The game's start-up and the window alone each run in a fresh process, once per round, and
// the medians are compared: one start-up alone varies by tens of milliseconds with what the
// machine does meanwhile. A child's age is measured from the moment this program starts it
// (both pay the same shell), on the monotonic clock every process shares.
//
// Sounds are decoded the game's way (plain 16-bit WAV files as ready samples, the rest by the
// audio library), which is the fastest this machine has for them.
//
// The files are read once untimed first, so that every measurement finds them in the system's
// cache.
//
// Both are also timed in processor time (every thread of the process): on a machine shared with
// other work the wall time follows the share of the cores the process is given, the processor
// time the work it does.
#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BenchTiming.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/media/WavData.h"
#include "core/persistence/ConfigStore.h"
#include "core/random/Parallel.h"
#include "core/text/ErrorStream.h"
#include "app/states/MainMenu.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The shared monotonic clock, in nanoseconds: a child compares it with its parent's reading.
long long monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double millisecondsSinceSpawn(long long spawnedAt) { return (monotonicNanoseconds() - spawnedAt) / 1e6; }

// The processor time of every thread of this process so far.
double processCpuMilliseconds() { return benchtiming::processCpuSeconds() * 1e3; }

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

// The window part of the floor, in a process of its own so that it pays the graphics start-up
// as the game does: from process start to the first displayed frame of a window of that size.
int openWindowOnly(unsigned width, unsigned height, long long spawnedAt) {
    sf::RenderWindow window(sf::VideoMode(width, height, 32), "floor", sf::Style::Close);
    window.clear();
    window.display();
    std::printf("%.3f %.3f\n", millisecondsSinceSpawn(spawnedAt), processCpuMilliseconds());
    return 0;
}

// The game's start-up as main() runs it, in a process of its own, up to the first frame of the
// title screen; then until the title takes clicks. Prints the window size, both ages, the time
// spent in init, the number of frames before the title and how many of them drew the loading
// picture.
int startGameOnly(long long spawnedAt) {
    game::useThreadSafeLibraryErrors();
    const double ageAtMain = millisecondsSinceSpawn(spawnedAt);
    double initMs = 0.0, titleMs = 0.0, clicksMs = -1.0, titleCpuMs = 0.0;
    unsigned width = 0, height = 0;
    int frames = 0, drawnFrames = 0;
    {
        game::Game game;
        // The game's own update check must not leave the machine during a measurement.
        game.updateCheck.server.host = "127.0.0.1";
        game.updateCheck.server.port = 1;
        game.init();
        initMs = millisecondsSinceSpawn(spawnedAt);
        width = game.window->getSize().x;
        height = game.window->getSize().y;
        while (game.state != game::STATE_MAIN_MENU && game.window->isOpen()) {
            game.runFrame();
            ++frames;
            // A frame that showed the loading picture leaves its age at 0.
            if (game.loadingPictureAgeMs == 0) ++drawnFrames;
        }
        // The loading screen's last frame is not shown: the title screen's first one is.
        game.runFrame();
        ++frames;
        titleMs = millisecondsSinceSpawn(spawnedAt);
        titleCpuMs = processCpuMilliseconds();
        // The title takes clicks once its curtain has opened.
        const auto limit = Clock::now() + std::chrono::seconds(30);
        while (game.mainMenu->curtainActive && game.window->isOpen() && Clock::now() < limit) game.runFrame();
        if (!game.mainMenu->curtainActive) clicksMs = millisecondsSinceSpawn(spawnedAt);
        game.window->close();
    }
    // The game's own lines went to standard output before: the figures are the last line.
    std::fflush(stdout);
    std::printf("\nFIGURES %u %u %.3f %.3f %.3f %.3f %d %.3f %d\n", width, height, ageAtMain, initMs - ageAtMain,
                titleMs, clicksMs, frames, titleCpuMs, drawnFrames);
    return 0;
}

// Runs this program again with `mode` and returns the last line of its output ("" on failure).
std::string runChild(const char* self, const std::string& mode) {
    const std::string command = std::string("'") + self + "' " + mode + " --spawned-at=" +
                                std::to_string(monotonicNanoseconds()) + " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return "";
    std::string last, line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, child)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            if (line.size() > 1) last = line;
            line.clear();
        }
    }
    if (!line.empty()) last = line;
    pclose(child);
    return last;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::string dataFolder;
    int rounds = 3;
    long long spawnedAt = -1;
    unsigned windowWidth = 0, windowHeight = 0;
    bool gameOnly = false;
    for (int i = 1; i < argc; ++i) {
        unsigned w = 0, h = 0;
        if (std::sscanf(argv[i], "--window-only=%ux%u", &w, &h) == 2) {
            windowWidth = w;
            windowHeight = h;
        } else if (std::strcmp(argv[i], "--game-only") == 0) gameOnly = true;
        else if (std::strncmp(argv[i], "--spawned-at=", 13) == 0) spawnedAt = std::atoll(argv[i] + 13);
        else if (std::strncmp(argv[i], "--data=", 7) == 0) dataFolder = argv[i] + 7;
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
        else {
            std::fprintf(stderr, "usage: %s [--data=<folder holding data/>] [--rounds=<n>]\n", argv[0]);
            return 1;
        }
    }
    if (spawnedAt < 0) spawnedAt = monotonicNanoseconds();
    if (windowWidth > 0) return openWindowOnly(windowWidth, windowHeight, spawnedAt);
    if (!dataFolder.empty()) std::filesystem::current_path(dataFolder);
    if (!std::filesystem::is_directory("data/gui")) {
        std::fprintf(stderr, "no data/gui here: build the content first or pass --data\n");
        return 1;
    }
    if (gameOnly) return startGameOnly(spawnedAt);

    game::useThreadSafeLibraryErrors(); // the floor decodes on every core, failures included
    decodeAll(); // untimed: every measurement then finds the files in the system's cache

    std::vector<double> mains, inits, titles, clicks, frames, drawn, decodeTimes, windowTimes;
    std::vector<double> titleCpus, decodeCpus, windowCpus;
    unsigned width = 0, height = 0;
    DecodeCount count;
    for (int i = 0; i < rounds; ++i) {
        unsigned w = 0, h = 0;
        double atMain = 0, init = 0, title = 0, click = 0, titleCpu = 0;
        int frameCount = 0, drawnCount = 0;
        const std::string figures = runChild(argv[0], "--game-only");
        if (std::sscanf(figures.c_str(), "FIGURES %u %u %lf %lf %lf %lf %d %lf %d", &w, &h, &atMain, &init, &title,
                        &click, &frameCount, &titleCpu, &drawnCount) != 9) {
            std::fprintf(stderr, "the game's start-up in a process of its own gave no figures\n");
            return 1;
        }
        width = w;
        height = h;
        mains.push_back(atMain);
        inits.push_back(init);
        titles.push_back(title);
        if (click >= 0.0) clicks.push_back(click);
        frames.push_back(frameCount);
        drawn.push_back(drawnCount);
        titleCpus.push_back(titleCpu);

        // The floor: the same files decoded on every core, plus opening a window of the same size.
        auto start = Clock::now();
        const double cpuBefore = processCpuMilliseconds();
        count = decodeAll();
        decodeCpus.push_back(processCpuMilliseconds() - cpuBefore);
        decodeTimes.push_back(millisecondsSince(start));
        const std::string windowFigure =
            runChild(argv[0], "--window-only=" + std::to_string(width) + "x" + std::to_string(height));
        double windowMs = -1.0, windowCpu = -1.0;
        if (std::sscanf(windowFigure.c_str(), "%lf %lf", &windowMs, &windowCpu) == 2 && windowMs >= 0.0) {
            windowTimes.push_back(windowMs);
            windowCpus.push_back(windowCpu);
        }
    }
    if (windowTimes.empty()) {
        std::fprintf(stderr, "could not time opening a window in a process of its own\n");
        return 1;
    }
    const double decodeMs = median(decodeTimes);
    const double windowMs = median(windowTimes);
    const double floorMs = decodeMs + windowMs;
    const double titleMs = median(titles);

    std::printf("\n");
    std::printf("files: %zu images, %zu sounds, %zu music files opened, %zu failed; %zu cores; %d rounds\n",
                count.images, count.sounds, count.music, count.failed, game::availableCores(), rounds);
    std::printf("process start to main: %.1f ms, init %.1f ms, loading screen %.0f frames, %.0f of "
                "them drawn (medians)\n",
                median(mains), median(inits), median(frames), median(drawn));
    std::printf("startup_to_title_frame_ms (from process start, median): %.1f\n", titleMs);
    if (!clicks.empty())
        std::printf("title_takes_clicks_ms (from process start, median): %.1f\n", median(clicks));
    std::printf("floor_ms: %.1f (decode on every core %.1f + process start to a window's first frame %.1f, "
                "medians of %d)\n",
                floorMs, decodeMs, windowMs, rounds);
    std::printf("ratio = %.2f  aim <= 1.5\n", titleMs / floorMs);
    const double floorCpuMs = median(decodeCpus) + median(windowCpus);
    std::printf("processor time to the title frame (all threads, median): %.1f ms; floor %.1f ms (decode %.1f + "
                "window process %.1f); cpu_ratio = %.2f\n",
                median(titleCpus), floorCpuMs, median(decodeCpus), median(windowCpus), median(titleCpus) / floorCpuMs);
    return 0;
}
