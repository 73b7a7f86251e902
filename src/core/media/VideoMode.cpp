/*
 * Turns the stored settings and a description of the desktop into a window size, a full-screen
 * flag, a UI scale and log lines. chooseVideoMode makes the choice, and fallBackToDefaultWindow
 * amends that same choice if the window then fails to open. Both write the sizes they replace back
 * to the ConfigStore, so the next start reads what was really used once the store is saved. The
 * frame-rate cap and the driver handling stand apart and share no state with the rest.
 */
#include "core/media/VideoMode.h"

#include <algorithm>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string_view>
#include <vector>
#endif

#include "core/persistence/ConfigStore.h"
#include "core/text/StringUtils.h"

namespace game {

namespace {

// The decimal value of a setting; no number reads as 0. Negative values wrap like the
// unsigned sizes they become, so they are clamped or refused like any oversized value.
unsigned decimalSetting(const ConfigStore& config, const char* key) {
    // With a 32-bit unsigned, a stored "-1" becomes 4294967295, which the windowed branch of
    // chooseVideoMode cuts to the desktop's size.
    return static_cast<unsigned>(config.decimalValue(key));
}

// Replaces both sides together, in the choice and in the store, so a width from a refused mode is
// never paired with a default height.
void takeDefaultSize(ConfigStore& config, const VideoModeRequest& request, VideoModeChoice& choice) {
    auto size = defaultVideoSize(request.desktopWidth, request.desktopHeight);
    choice.width = size.first;
    choice.height = size.second;
    config.setInt("width", static_cast<int>(choice.width));
    config.setInt("height", static_cast<int>(choice.height));
}

} // namespace

bool offersFullscreenSize(const VideoModeRequest& request, unsigned width, unsigned height) {
    return std::any_of(request.fullscreenModes.begin(), request.fullscreenModes.end(),
                       [&](const auto& mode) { return mode.first == width && mode.second == height; });
}

std::pair<unsigned, unsigned> defaultVideoSize(unsigned desktopWidth, unsigned desktopHeight) {
    // Each side is decided on its own and the limits themselves count as small: a 1366 x 720
    // desktop gives 1280 x 600.
    return {desktopWidth <= 1280 ? 800u : 1280u, desktopHeight <= 720 ? 600u : 720u};
}

VideoModeChoice chooseVideoMode(ConfigStore& config, const VideoModeRequest& request) {
    VideoModeChoice choice;
    choice.width = decimalSetting(config, "width");
    choice.height = decimalSetting(config, "height");
    auto defaults = defaultVideoSize(request.desktopWidth, request.desktopHeight);
    // Zero also stands for a key that is absent, empty or not a number. The two sides are filled
    // separately, so a stored width of 1000 survives a missing height.
    if (choice.width == 0) {
        choice.width = defaults.first;
        config.setInt("width", static_cast<int>(choice.width));
    }
    if (choice.height == 0) {
        choice.height = defaults.second;
        config.setInt("height", static_cast<int>(choice.height));
    }

    const bool requested = config.isValue("fullscreen", "yes");
    choice.fullscreen = requested;
    if (requested) {
        choice.diagnostics.push_back(formatString("Requesting video mode: %d x %d\n", choice.width, choice.height));
        for (size_t i = 0; i < request.fullscreenModes.size(); ++i) {
            // The bit depths are a parallel list that may be shorter than the modes; a mode past
            // its end is listed with 32 bits.
            unsigned bits = i < request.fullscreenModeBits.size() ? request.fullscreenModeBits[i] : 32;
            choice.diagnostics.push_back(formatString("Available video mode: %d x %d x %d bits\n",
                                                      request.fullscreenModes[i].first,
                                                      request.fullscreenModes[i].second, bits));
        }
        choice.diagnostics.push_back("\n");
        // Without an exact match the size is dropped along with full screen, so the window gets
        // the default size and not the refused one.
        if (!offersFullscreenSize(request, choice.width, choice.height)) {
            choice.diagnostics.push_back(
                formatString("%d x %d NOT SUPPORTED IN FULLSCREEN MODE\n", choice.width, choice.height));
            config.setValue("fullscreen", "no");
            choice.fullscreen = false;
            takeDefaultSize(config, request, choice);
        }
    } else {
        // A window is cut to the desktop one side at a time: 1920 x 700 on a 1366 x 768 desktop
        // becomes 1366 x 700, and only the width is written back.
        if (choice.width > request.desktopWidth) {
            choice.width = request.desktopWidth;
            config.setInt("width", static_cast<int>(choice.width));
        }
        if (choice.height > request.desktopHeight) {
            choice.height = request.desktopHeight;
            config.setInt("height", static_cast<int>(choice.height));
        }
    }

    // A missing scale means 2, but one that is present and unreadable parses as 0 and is clamped
    // to 1. The clamped value is not written back.
    if (!config.hasKey("scale")) {
        choice.scale = 2;
    } else {
        long scale = std::strtol(config.getValue("scale").c_str(), nullptr, 10);
        choice.scale = static_cast<int>(std::clamp(scale, 1L, 4L));
    }
    return choice;
}

void fallBackToDefaultWindow(ConfigStore& config, const VideoModeRequest& request, VideoModeChoice& choice) {
    choice.diagnostics.push_back("Window is NOT open!\n");
    config.setValue("fullscreen", "no");
    choice.fullscreen = false;
    takeDefaultSize(config, request, choice);
}

int frameRateLimit(const char* override) {
    if (!override || !*override) return kFrameRateLimit;
    char* end = nullptr;
    const long value = std::strtol(override, &end, 10);
    // The parse must end at the terminator, so "60fps" is refused. A number too big for a long
    // saturates and then fails the range test.
    if (*end != '\0' || value < 1 || value >= kFrameRateLimit) return kFrameRateLimit;
    return static_cast<int>(value);
}

void keepGraphicsDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    // The names are copied out first and dlopen runs after the walk, so the list of loaded modules
    // is not changed while it is being iterated.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            // Zero tells dl_iterate_phdr to go on to the next module.
            return 0;
        },
        &drivers);
    // Only drivers already loaded; the handle is never closed, so the driver stays.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace game
