/*
 * Checks where a Viewport's view stands after it is placed, centred, scrolled, animated or shaken,
 * and when its moves count as finished. Time passes only through calls to update with a chosen
 * number of seconds, so each test decides exactly which frame takes a step. The scroll speed comes
 * from the config in the fixture's Game, and a recording delegate shows which moves reported their
 * end. Bounds are assigned after construction and take effect at the next placement or step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/persistence/ConfigStore.h"
#include "map/MapDelegates.h"
#include "map/view/Viewport.h"

using namespace game;

namespace {

// Keeps every reported id in order, so a test can tell a missing report from a repeated one.
class RecordingAnimationDelegate : public ViewportAnimationDelegate {
public:
    void viewportAnimationFinished(int id) override { ids.push_back(id); }
    std::vector<int> ids;
};

class ViewportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game.config = new ConfigStore();
        game.config->loadDefaults();
        // Set after the defaults so they cannot replace it; the scrolling test counts on steps of
        // 8.
        game.config->setValue("scrollspeed", "8");
    }

    // Runs frames of `dt` until the move ends or the frame limit is reached; returns the frames.
    static int runAnimation(Viewport& view, float dt, int limit) {
        int frames = 0;
        // The limit keeps a move that does not end from hanging the test; callers check animating
        // afterwards.
        while (view.animating && frames < limit) {
            view.update(dt);
            ++frames;
        }
        return frames;
    }

    Game game;
};

sf::Vector2i corner(const Viewport& view) { return {view.view.left, view.view.top}; }

// A view larger than the bounds along an axis shows what they hold in its middle, with equal
// bands on either side, wherever it is asked to stand.
TEST_F(ViewportFixture, SetPositionClampsIntoTheBoundsAndCentresWhatIsSmallerThanTheView) {
    struct Case {
        const char* name;
        ViewportBounds bounds;
        int width, height;
        float x, y;
        sf::Vector2i expected;
    };
    // Bounds are edges, not sizes: 100 to 500 is 400 wide, so a 640 view overhangs by 240 and
    // starts 120 before the left edge. A larger area clamps to right minus width, as in 1000 - 640
    // = 360. Four zeros mean no bounds, but with only the bottom set x is held to 0 - 640 = -640,
    // not centred at -320.
    const Case cases[] = {
        {"no bounds", {0, 0, 0, 0}, 640, 480, -500, -500, {-500, -500}},
        {"right and top", {0, 0, 1000, 800}, 640, 480, 900, -3, {360, 0}},
        {"left and bottom", {100, 50, 1000, 800}, 640, 480, 20, 900, {100, 320}},
        {"inside, truncated", {0, 0, 1000, 800}, 640, 480, 10.7f, 3.9f, {10, 3}},
        {"view wider than bounds", {100, 100, 500, 400}, 640, 480, 200, 200, {100 - 120, 100 - 90}},
        {"wider only", {0, 0, 960, 1600}, 1024, 768, -300, 2000, {-32, 1600 - 768}},
        {"higher only", {0, 0, 1920, 540}, 1280, 768, 5000, -300, {1920 - 1280, -114}},
        {"only bottom set", {0, 0, 0, 800}, 640, 480, -40, 900, {-640, 320}},
    };
    for (const Case& c : cases) {
        Viewport view(&game, 0, 0, c.width, c.height, 1);
        view.bounds = c.bounds;
        view.setPosition(c.x, c.y);
        EXPECT_EQ(corner(view), c.expected) << c.name;
        // Only the whole part is compared, so the check holds whether or not position keeps the
        // fraction of 10.7.
        EXPECT_EQ(static_cast<int>(view.position.x), c.expected.x) << c.name;
        EXPECT_EQ(static_cast<int>(view.position.y), c.expected.y) << c.name;
        EXPECT_EQ(view.view.width, c.width) << c.name;
        EXPECT_EQ(view.view.height, c.height) << c.name;
    }
}

TEST_F(ViewportFixture, ConstructionAndCenteringGoThroughTheClamp) {
    Viewport view(&game, -30, 40, 640, 480, 2);
    EXPECT_EQ(corner(view), sf::Vector2i(-30, 40));
    EXPECT_TRUE(view.userControllable);
    EXPECT_FALSE(view.animating);
    EXPECT_FALSE(view.shaking);

    view.bounds = {0, 0, 1000, 800};
    // Gives centerTo a running move to cancel.
    view.animateMoveTo(500, 500, 16, 0.01f, 3);
    RecordingAnimationDelegate delegate;
    view.animationDelegate = &delegate;
    ::testing::internal::CaptureStdout();
    // Half the view is taken off: 641 - 320 = 321 and 241 - 240 = 1. The printed pair is the
    // resulting corner, not the requested centre.
    view.centerTo(641, 241);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "center to: (321, 1)\n");
    EXPECT_EQ(corner(view), sf::Vector2i(321, 1));
    EXPECT_FALSE(view.animating);
    view.update(0.01f);
    EXPECT_TRUE(delegate.ids.empty()) << "centering ends a move without reporting it";

    view.centerTo(5000, 5000);
    EXPECT_EQ(corner(view), sf::Vector2i(360, 320));
}

TEST_F(ViewportFixture, VisibilityWidensTheViewByOneScaledTileLeftAndUpOnly) {
    struct Case {
        int scale;
        float dx, dy; // relative to the view's top-left
        bool visible;
    };
    // The margin is 32 pixels times the scale: -32 still shows at scale 1 and -64 at scale 2, one
    // pixel more does not. The right and bottom edges count as inside, so 640 shows and 641 does
    // not, at either scale.
    const Case cases[] = {
        {1, -20, 0, true},   {1, 641, 0, false},  {1, 640, 480, true}, {1, 0, 481, false},
        {1, -32, -32, true}, {1, -33, 0, false},  {1, 0, -33, false},  {2, -64, 0, true},
        {2, -65, 0, false},  {2, 641, 0, false},  {2, 0, -40, true},
    };
    for (const Case& c : cases) {
        Viewport view(&game, 100, 200, 640, 480, c.scale);
        EXPECT_EQ(view.isVisible(100 + c.dx, 200 + c.dy), c.visible)
            << "scale " << c.scale << " at (" << c.dx << ", " << c.dy << ")";
    }
}

TEST_F(ViewportFixture, AnimatedMovesEndOnceAtTheTargetOrTheBound) {
    struct Case {
        const char* name;
        ViewportBounds bounds;
        sf::Vector2f start, target;
        int step;
        sf::Vector2i end;
    };
    // A target outside the bounds ends the move at the edge, or it would go on forever. 100 is not
    // a multiple of 16, so the last step must be cut short to land on it. A move that starts at
    // its target still has to report its end.
    const Case cases[] = {
        {"beyond the right bound", {0, 0, 1000, 800}, {0, 0}, {2000, 0}, 16, {360, 0}},
        {"beyond the top-left bound", {0, 0, 1000, 800}, {300, 300}, {-100, -900}, 16, {0, 0}},
        {"snaps to an unaligned target", {0, 0, 0, 0}, {0, 0}, {100, -50}, 16, {100, -50}},
        {"diagonal, axes apart", {0, 0, 0, 0}, {7, 9}, {-41, 200}, 10, {-41, 200}},
        {"already there", {0, 0, 0, 0}, {5, 5}, {5, 5}, 16, {5, 5}},
        {"a step of 0 counts as 1", {0, 0, 0, 0}, {0, 0}, {5, 3}, 0, {5, 3}},
        {"a negative step counts as 1", {0, 0, 0, 0}, {0, 0}, {-4, 0}, -16, {-4, 0}},
    };
    for (const Case& c : cases) {
        Viewport view(&game, c.start.x, c.start.y, 640, 480, 1);
        view.bounds = c.bounds;
        view.setPosition(c.start.x, c.start.y);
        RecordingAnimationDelegate delegate;
        view.animationDelegate = &delegate;
        // The delay equals the frame time, so each update can take one step and 1000 frames are
        // ample.
        view.animateMoveTo(c.target.x, c.target.y, c.step, 0.01f, 7);
        runAnimation(view, 0.01f, 1000);
        EXPECT_FALSE(view.animating) << c.name;
        EXPECT_EQ(corner(view), c.end) << c.name;
        // Further updates must neither report the end again nor shift the view.
        for (int i = 0; i < 5; ++i) view.update(0.01f);
        EXPECT_EQ(delegate.ids, std::vector<int>{7}) << c.name;
        EXPECT_EQ(corner(view), c.end) << c.name << ": the view stays after the move";
    }
}

TEST_F(ViewportFixture, AnimatedStepsWaitForTheirDelay) {
    Viewport view(&game, 0, 0, 640, 480, 1);
    // The timer starts over after a step. Carrying over the spare 0.01 s would bring the second
    // step forward to about the fifth frame.
    view.animateMoveTo(0, 100, 10, 0.05f, 1);
    std::vector<int> rows;
    for (int i = 0; i < 6; ++i) {
        view.update(0.02f);
        rows.push_back(view.view.top);
    }
    // The timer reaches 0.05 s on every third frame of 0.02 s.
    EXPECT_EQ(rows, (std::vector<int>{0, 0, 10, 10, 10, 20}));
}

TEST_F(ViewportFixture, RequestedScrollingStepsBySettingAndKeepsItsRequest) {
    Viewport view(&game, 100, 100, 640, 480, 1);
    view.scrollDirections = SCROLL_DOWN | SCROLL_LEFT;
    view.update(0.006f);
    EXPECT_EQ(corner(view), sf::Vector2i(100, 100)) << "the timer has not reached 0.01 s";
    // 0.012 s have now passed, which allows a single step of 8 on both axes.
    view.update(0.006f);
    EXPECT_EQ(corner(view), sf::Vector2i(92, 108));
    EXPECT_EQ(view.scrollDirections, SCROLL_DOWN | SCROLL_LEFT);
    view.scrollDirections = SCROLL_UP | SCROLL_DOWN | SCROLL_RIGHT; // up wins over down
    view.update(0.01f);
    EXPECT_EQ(corner(view), sf::Vector2i(100, 100));

    // The speed is read while scrolling, so a changed setting counts from the next step without a
    // new viewport.
    game.config->setValue("scrollspeed", "3");
    view.update(0.01f);
    EXPECT_EQ(corner(view), sf::Vector2i(103, 97));

    // Taking control away also drops the pending request, so scrolling would not resume by itself
    // when control returns.
    view.userControllable = false;
    view.update(0.01f);
    EXPECT_EQ(corner(view), sf::Vector2i(103, 97));
    EXPECT_EQ(view.scrollDirections, 0);
}

TEST_F(ViewportFixture, OnlyAStrongerShakeReplacesTheRunningOne) {
    Viewport view(&game, 0, 0, 640, 480, 1);
    view.shake(0.5f);
    EXPECT_TRUE(view.shaking);
    view.shake(0.2f);
    EXPECT_FLOAT_EQ(view.shakeIntensity, 0.5f);
    view.shake(0.6f);
    EXPECT_FLOAT_EQ(view.shakeIntensity, 0.6f);
}

TEST_F(ViewportFixture, ShakingMovesOnlyTheViewAndDecaysToRest) {
    // A fixed seed makes std::rand give the same sequence on every run.
    std::srand(5);
    Viewport view(&game, 300, 200, 640, 480, 2);
    // Wide enough that an offset of up to 20 pixels around (300, 200) is not cut off by the clamp.
    view.bounds = {0, 0, 2000, 2000};
    view.shake(1.0f);
    bool moved = false;
    // Follows the decay alongside the view: 0.165 for each 0.1 s frame. Six frames leave 0.01, and
    // the seventh stops at 0 instead of going negative.
    float expected = 1.0f;
    while (view.shaking) {
        view.update(0.1f);
        expected = std::max(0.0f, expected - 0.165f);
        EXPECT_NEAR(view.shakeIntensity, expected, 1e-5f);
        EXPECT_EQ(view.position, sf::Vector2f(300, 200)) << "the offset is never stored";
        // With intensity 1 and scale 2 the offset reaches at most 999 / 100 × 2 = 19.98 pixels;
        // the extra 1 in the check allows for rounding.
        const int dx = view.view.left - 300, dy = view.view.top - 200;
        // At most (n - 1) / 100 pixels per scale unit for n = intensity × 1000 before the decay.
        EXPECT_LE(dx * dx + dy * dy, 20 * 20 + 1);
        // A view that stood still would pass the distance check too, so at least one frame must
        // show a shift.
        moved = moved || dx != 0 || dy != 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(view.shakeIntensity, 0.0f);
    EXPECT_EQ(corner(view), sf::Vector2i(300, 200)) << "the view comes back when the shake ends";

    // The earlier shake has decayed to 0, so even this tiny one is stronger and gets accepted.
    // 0.0005 × 1000 is less than one whole unit.
    view.shake(0.0005f); // below one thousandth: nothing moves and nothing decays
    view.update(1.0f);
    EXPECT_TRUE(view.shaking);
    EXPECT_FLOAT_EQ(view.shakeIntensity, 0.0005f);
    EXPECT_EQ(corner(view), sf::Vector2i(300, 200));
}

} // namespace
