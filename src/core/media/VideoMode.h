#pragma once
// The start-up choice of window size, full screen and UI scale, kept free of any window so
// that every rule can be checked against a table of desktops and settings.
#include <string>
#include <utility>
#include <vector>

class ConfigStore;

namespace game {

struct VideoModeRequest {
    unsigned desktopWidth = 0;
    unsigned desktopHeight = 0;
    std::vector<std::pair<unsigned, unsigned>> fullscreenModes; // width, height
    std::vector<unsigned> fullscreenModeBits;                   // bits per pixel, for the listing
};

struct VideoModeChoice {
    unsigned width = 0;
    unsigned height = 0;
    bool fullscreen = false;
    int scale = 2;
    std::vector<std::string> diagnostics; // complete lines, each ending in "\n"
};

// A full-screen mode of exactly this width and height exists (bits per pixel not compared).
bool offersFullscreenSize(const VideoModeRequest& request, unsigned width, unsigned height);

// 800 x 600 on small desktops, 1280 x 720 on larger ones.
std::pair<unsigned, unsigned> defaultVideoSize(unsigned desktopWidth, unsigned desktopHeight);

// Reads "width", "height", "fullscreen" and "scale" and writes back the sizes it had to
// change; a key absent from the store stays absent.
VideoModeChoice chooseVideoMode(ConfigStore& config, const VideoModeRequest& request);

// The frame-rate cap with "fpslimit" "yes": 90, or the lower cap OVERRIDE names (the
// environment's DERORARIV_FRAME_LIMIT, a whole number from 1 to 89; anything else is ignored).
// Runs that only watch the game through a software renderer draw every frame on the processor,
// and ask for fewer.
constexpr int kFrameRateLimit = 90;
int frameRateLimit(const char* override);

// Builds with the leak checker only (elsewhere nothing): keeps the OpenGL driver that the
// first window loaded (a "*_dri.so") loaded until the program ends. Called once a window is
// open. The checker looks at memory after the display has closed, and closing the display
// unloads the driver: what the driver's own variables still pointed to would then look
// leaked, allocated in a module the checker can no longer name, so no suppression could
// single it out.
void keepGraphicsDriversLoaded();

// After a window failed to open: the default size in a window, written back, "fullscreen" "no".
void fallBackToDefaultWindow(ConfigStore& config, const VideoModeRequest& request, VideoModeChoice& choice);

} // namespace game
