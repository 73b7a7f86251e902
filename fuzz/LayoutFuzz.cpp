// Feeds arbitrary bytes to the interface layout reader as a .gui file. The first byte picks
// the UI scale and the game state the widgets are attached under; the rest is the file. Any
// crash, hang, out-of-bounds read or overflow is a finding.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "HeadlessGame.h"
#include "core/Helpers.h"
#include "ui/GUI.h"
#include "ui/layouts/LayoutLoader.h"

namespace {

testsupport::HeadlessGame* headless = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The reader's diagnostic lines would drown the fuzzer's own.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    headless = new testsupport::HeadlessGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    game::Game& g = headless->game;
    game::setScaleFactor(1 + data[0] % 3);
    g.state = (data[0] >> 2) % 13;
    // A GUI of its own per input, so every file starts from empty roots.
    game::GUI gui(g.interfaceHost());
    gui.screenSizeWithoutWindow = sf::Vector2u(1280, 720);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    game::readLayout(gui, in);
    return 0;
}
