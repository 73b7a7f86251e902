/*
 * Checks how window size, full screen and scale are picked from stored settings and the desktop,
 * and how far a frame limit override counts. Each video test loads settings text into a store,
 * describes the desktop in a request and passes both to chooseVideoMode. That call can also write
 * corrected settings back, so the tests look at the returned choice and at the store afterwards.
 * The window failure test goes one step further and hands the same store, request and choice to
 * fallBackToDefaultWindow.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/media/VideoMode.h"
#include "core/persistence/ConfigStore.h"

using namespace game;

namespace {

ConfigStore storeFrom(const std::string& text) {
    testsupport::TempDir dir;
    dir.write("conf.dat", text);
    ConfigStore store;
    store.load(dir.file("conf.dat"));
    return store;
}

// Leaves fullscreenModeBits as the request's default; a test that needs bit depths sets them
// itself.
VideoModeRequest desktop(unsigned w, unsigned h, std::vector<std::pair<unsigned, unsigned>> modes = {}) {
    VideoModeRequest r;
    r.desktopWidth = w;
    r.desktopHeight = h;
    r.fullscreenModes = std::move(modes);
    return r;
}

} // namespace

// Width and height are settled separately. With no settings, 1280 or 720 is used only if the
// desktop is strictly larger in that direction: 1024 x 768 gives 800 x 720, and 1280 x 720 gives
// 800 x 600. A configured window size is cut to the desktop, while an offered full screen mode may
// exceed it.
TEST(VideoMode, ChoosesSizeFullscreenAndScaleFromSettings) {
    const std::vector<std::pair<unsigned, unsigned>> modes = {{1920, 1080}, {1280, 720}, {800, 600}};
    // The three After strings are what the store holds once the choice is made, with "" for a key
    // that was never set. So defaults chosen for absent keys are not stored, while a present
    // width=0 is replaced by 1280. A missing scale gives 2, but a present one that is empty or not
    // a number gives 1.
    struct Case {
        const char* name;
        std::string conf;
        unsigned dw, dh;
        unsigned w, h;
        bool fullscreen;
        int scale;
        std::string widthAfter, heightAfter, fullscreenAfter;
    } cases[] = {
        {"empty store, large desktop", "", 1920, 1080, 1280, 720, false, 2, "", "", ""},
        {"empty store, 1024 desktop", "", 1024, 768, 800, 720, false, 2, "", "", ""},
        {"empty store, 1280x720 desktop", "", 1280, 720, 800, 600, false, 2, "", "", ""},
        {"zero sizes are written back", "width=0\nheight=0\n", 1920, 1080, 1280, 720, false, 2, "1280", "720", ""},
        {"configured size kept", "width=1024\nheight=700\nscale=3\n", 1920, 1080, 1024, 700, false, 3, "1024", "700", ""},
        {"too wide window clamped", "width=5000\nheight=4000\n", 1920, 1080, 1920, 1080, false, 2, "1920", "1080", ""},
        {"letters read as zero", "width=abc\nheight=600\n", 1920, 1080, 1280, 600, false, 2, "1280", "600", ""},
        {"full screen mode offered", "fullscreen=yes\nwidth=1920\nheight=1080\n", 1024, 768, 1920, 1080, true, 2, "1920", "1080", "yes"},
        {"full screen mode not offered", "fullscreen=yes\nwidth=1000\nheight=700\n", 1920, 1080, 1280, 720, false, 2, "1280", "720", "no"},
        {"full screen not clamped", "fullscreen=yes\nwidth=1920\nheight=1080\n", 800, 600, 1920, 1080, true, 2, "1920", "1080", "yes"},
        {"fullscreen other than yes", "fullscreen=YES\nwidth=1920\nheight=1080\n", 1920, 1080, 1920, 1080, false, 2, "1920", "1080", "YES"},
        {"scale 7 clamps to 4", "scale=7\n", 1920, 1080, 1280, 720, false, 4, "", "", ""},
        {"scale 0 gives 1", "scale=0\n", 1920, 1080, 1280, 720, false, 1, "", "", ""},
        {"scale letters give 1", "scale=big\n", 1920, 1080, 1280, 720, false, 1, "", "", ""},
        {"scale empty gives 1", "scale=\n", 1920, 1080, 1280, 720, false, 1, "", "", ""},
    };
    for (const auto& c : cases) {
        ConfigStore store = storeFrom(c.conf);
        VideoModeChoice choice = chooseVideoMode(store, desktop(c.dw, c.dh, modes));
        EXPECT_EQ(choice.width, c.w) << c.name;
        EXPECT_EQ(choice.height, c.h) << c.name;
        EXPECT_EQ(choice.fullscreen, c.fullscreen) << c.name;
        EXPECT_EQ(choice.scale, c.scale) << c.name;
        EXPECT_EQ(store.getValue("width"), c.widthAfter) << c.name;
        EXPECT_EQ(store.getValue("height"), c.heightAfter) << c.name;
        EXPECT_EQ(store.getValue("fullscreen"), c.fullscreenAfter) << c.name;
    }
}

TEST(VideoMode, FullScreenFallbackPrintsItsThreeKindsOfLines) {
    ConfigStore store = storeFrom("fullscreen=yes\nwidth=1000\nheight=700\n");
    VideoModeRequest request = desktop(1920, 1080, {{1920, 1080}, {800, 600}});
    // Depths pair with the modes by index, so 1920 x 1080 is reported with 32 bits and 800 x 600
    // with 24.
    request.fullscreenModeBits = {32, 24};
    VideoModeChoice choice = chooseVideoMode(store, request);
    EXPECT_EQ(choice.diagnostics, (std::vector<std::string>{
                                      "Requesting video mode: 1000 x 700\n",
                                      "Available video mode: 1920 x 1080 x 32 bits\n",
                                      "Available video mode: 800 x 600 x 24 bits\n",
                                      "\n",
                                      "1000 x 700 NOT SUPPORTED IN FULLSCREEN MODE\n",
                                  }));
}

TEST(VideoMode, WindowFailureFallsBackToDefaultWindow) {
    ConfigStore store = storeFrom("fullscreen=yes\nwidth=1920\nheight=1080\n");
    VideoModeRequest request = desktop(1920, 1080, {{1920, 1080}});
    VideoModeChoice choice = chooseVideoMode(store, request);
    // The fallback is only worth testing from a full screen choice, so the test stops here if 1920
    // x 1080 was not accepted.
    ASSERT_TRUE(choice.fullscreen);
    fallBackToDefaultWindow(store, request, choice);
    EXPECT_FALSE(choice.fullscreen);
    EXPECT_EQ(choice.width, 1280u);
    EXPECT_EQ(choice.height, 720u);
    EXPECT_EQ(store.getValue("fullscreen"), "no");
    EXPECT_EQ(store.getValue("width"), "1280");
    EXPECT_EQ(choice.diagnostics.back(), "Window is NOT open!\n");
}

// An override counts only if the whole text is a positive number below 90. "30fps" is refused
// rather than read as 30, and the twenty-digit value, too large for 64 bits, also leaves 90.
TEST(VideoMode, AFrameLimitOverrideOnlyLowersTheCap) {
    const struct {
        const char* override;
        int limit;
    } cases[] = {
        {nullptr, 90}, {"", 90},  {"30", 30},   {"1", 1},     {"89", 89}, {"90", 90},
        {"120", 90},   {"0", 90}, {"-5", 90},   {"30fps", 90}, {"x", 90}, {"99999999999999999999", 90},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameRateLimit(c.override), c.limit) << (c.override ? c.override : "(none)");
}
