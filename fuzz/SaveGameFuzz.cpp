// Feeds arbitrary bytes to the save-game reader: as an archive through the whole load, or as
// a game.sav read from the scratch folder beside sound other sections. Besides crashes and
// hangs it catches any file that appears outside the save folder's own places. It works in a folder of its own under the
// system's temporary folder, so give it the corpus and artifact paths as absolute paths.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "FuzzSandbox.h"
#include "HeadlessGame.h"
#include "core/persistence/SaveGames.h"

namespace fs = std::filesystem;

namespace {

fs::path sandbox;

void writeFile(const fs::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Everything in the sandbox must be one of the save folder's own places.
void checkNothingEscaped() {
    for (auto it = fs::recursive_directory_iterator(sandbox); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), sandbox);
        const std::string s = rel.generic_string();
        const bool allowed = s == "data" || s == "data/savegames" || s == "data/savegames/fuzz.sav" ||
                             s == "data/savegames/current" || s.rfind("data/savegames/current/", 0) == 0;
        if (!allowed) {
            std::fprintf(stderr, "file outside the scratch folder: %s\n", s.c_str());
            std::abort();
        }
        if (s.rfind("data/savegames/current/", 0) == 0 && it->is_directory()) {
            std::fprintf(stderr, "folder inside the scratch folder: %s\n", s.c_str());
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    sandbox = fuzzsupport::openSandbox("derorariv-fuzz");
    fs::create_directories(sandbox / "data");
    fs::current_path(sandbox);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    testsupport::HeadlessGame headless;
    game::Game& g = headless.game;
    g.state = game::STATE_DEBUG;
    game::createSaveFolders();
    game::clearExtractedSaves();
    {
        std::ofstream(game::getScratchDir() + "/sector_0_0.png") << "streamed";
    }
    if (data[0] & 1) {
        // game.sav beside sound section files of its own: the load reads every section.
        writeFile(game::getScratchDir() + "/game.sav", data + 1, size - 1);
        std::ofstream(game::getScratchDir() + "/overworld.sav", std::ios::binary) << std::string("\x13\0\1\0", 4);
        std::ofstream(game::getScratchDir() + "/vars.sav", std::ios::binary)
            << std::string("\x25\0\1\0", 4) + std::string(16, '\0');
        std::ofstream(game::getScratchDir() + "/symbols.sav", std::ios::binary) << std::string("\x27\0\1\0", 4);
        g.restoreSaveSections("fuzz");
    } else {
        writeFile(game::getSaveDir() + "fuzz.sav", data + 1, size - 1);
        std::string name = "fuzz";
        if (!g.loadGame(name)) {
            // A refused load keeps the game's own files.
            std::ifstream kept(game::getScratchDir() + "/sector_0_0.png");
            std::string content;
            kept >> content;
            if (content != "streamed") std::abort();
        }
    }
    checkNothingEscaped();
    return 0;
}
