/*
 * Drives the map camera from Lua and checks where it ends up, both in the values scripts read back
 * and in the C++ view. The fixture builds a 640 by 480 viewport at scale 2 and loads the game's
 * startup script, whose Rect and Vector2 tables the returned values must use. One test covers
 * reading, setting and limiting the position. The other steps an animated move by calling update
 * with fixed times, and follows its end first to the C++ delegate and then to the callback
 * registered in Lua.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "core/Helpers.h"
#include "map/MapDelegates.h"
#include "map/view/Viewport.h"

namespace {

// Appends its id to a string owned by the test, which must outlive the delegate. Ids are added in
// the order the moves finish.
class RecordingAnimationDelegate : public game::ViewportAnimationDelegate {
public:
    explicit RecordingAnimationDelegate(std::string* order) : order(order) {}
    void viewportAnimationFinished(int id) override { *order += "delegate" + std::to_string(id) + " "; }
    std::string* order;
};

// The camera as scripts reach it, with the shipped startup script's Rect and Vector2.
class ViewportBindings : public testsupport::ScriptFixture {
protected:
    // The scale is set before the viewport is built, and the startup script is loaded after the
    // base SetUp because it needs the Lua state. If it fails to load, Lua's own message is shown.
    void SetUp() override {
        game::setScaleFactor(2);
        game.viewport = new game::Viewport(&game, 0, 0, 640, 480, 2);
        ScriptFixture::SetUp();
        const std::string startup = std::string(DERORARIV_SOURCE_DIR) + "/data/scripts/startup.lua";
        ASSERT_EQ(luaL_dofile(L, startup.c_str()), LUA_OK) << lua_tostring(L, -1);
        ASSERT_EQ(run("v = LuaViewport(gViewport)"), "");
    }

    game::Viewport& viewport() { return *game.viewport; }
};

TEST_F(ViewportBindings, RectAndPositionArePixelsAtScaleTwo) {
    // Fractions are given on purpose: scripts must see 123 and 45, cut and not rounded. A key left
    // out of setPosition counts as 0, so the old x is not kept.
    viewport().setPosition(123.75f, 45.5f);
    EXPECT_TRUE(check("getmetatable(v.getRect()) == Rect"));
    EXPECT_TRUE(check("getmetatable(v.getPosition()) == Vector2"));
    runCases({
        {"getRect", "r = v.getRect()", "r.x == 123 and r.y == 45 and r.width == 640 and r.height == 480"},
        {"getPosition", "p = v.getPosition()", "p.x == 123 and p.y == 45"},
        {"setPosition", "v.setPosition({x = 30.5, y = 7})", "v.getRect().x == 30 and v.getRect().y == 7"},
        {"setPosition defaults", "v.setPosition({y = 9})", "v.getPosition().x == 0 and v.getPosition().y == 9"},
    });
    // With a map 1000 wide and a view 640 wide, x can be at most 1000 - 640 = 360, so 900 is
    // pulled back to it. The -3 is raised to the top edge, 0.
    viewport().bounds = {0, 0, 1000, 800};
    EXPECT_EQ(run("v.setPosition({x = 900, y = -3})"), "");
    EXPECT_TRUE(check("v.getPosition().x == 360 and v.getPosition().y == 0"));
}

TEST_F(ViewportBindings, AnimatedMoveReportsToTheDelegateThenToScripts) {
    std::string order;
    RecordingAnimationDelegate delegate(&order);
    viewport().animationDelegate = &delegate;
    // The Lua callback collects the ids of finished moves in a table, whose length then shows how
    // many reports came.
    ASSERT_EQ(run("ids = {} H = LuaHandler(gLuaHandler) "
                  "H.registerDelegateCallbacks({}, 5, 0, function(e) ids[#ids + 1] = e.id end)"),
              "");

    // Only x and y: 16 pixels every 0.01 s, id 0.
    ASSERT_EQ(run("v.animateMoveTo({x = 40, y = 0})"), "");
    EXPECT_TRUE(viewport().animating);
    EXPECT_EQ(viewport().step, 16);
    EXPECT_FLOAT_EQ(viewport().delay, 0.01f);
    std::vector<int> columns;
    // Each update lasts exactly one delay, so each makes one step of 16. The third would reach 48
    // and stops at the target 40, and the fourth has nothing left to do.
    for (int i = 0; i < 4; ++i) {
        viewport().update(0.01f);
        columns.push_back(viewport().view.left);
    }
    EXPECT_EQ(columns, (std::vector<int>{16, 32, 40, 40}));
    EXPECT_FALSE(viewport().animating);
    EXPECT_EQ(order, "delegate0 ");
    EXPECT_TRUE(check("#ids == 1 and ids[1] == 0"));

    // A new move replaces the running one, with every key read.
    ASSERT_EQ(run("v.animateMoveTo({x = 0, y = 500, step = 100, delay = 0.5, id = 9})"), "");
    // No update runs between the two calls, so the move with id 9 is dropped before it takes a
    // step, and neither list may contain its id.
    ASSERT_EQ(run("v.animateMoveTo({x = 40, y = -30, step = 20, delay = 0.02, id = 4})"), "");
    // The limit of 40 only keeps a move that fails to finish from hanging the test. The 30 pixels
    // up need two steps of 20, each after 0.02 s, so about four updates are enough.
    for (int i = 0; i < 40 && viewport().animating; ++i) viewport().update(0.01f);
    EXPECT_EQ(viewport().view.top, -30);
    EXPECT_EQ(viewport().view.left, 40);
    EXPECT_EQ(order, "delegate0 delegate4 ");
    EXPECT_TRUE(check("#ids == 2 and ids[2] == 4"));
}

} // namespace
