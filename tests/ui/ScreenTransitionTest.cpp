// Screen transitions: dissolves and bars, the covered and finished events with the starter's
// id, the permanent cover, and what a transition leaves on the screen.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "GuiRoutingFixture.h"
#include "TestSupport.h"
#include "core/media/SpriteManager.h"

using namespace guitest;

namespace {

class ScreenTransitionTest : public GuiRoutingTest {
protected:
    // One transition frame without drawing; the cover rectangles it would draw.
    std::vector<sf::IntRect> step(float dt, int width = 1280, int height = 720) {
        std::vector<sf::IntRect> cover;
        gui->stepTransition(dt, width, height, cover);
        return cover;
    }
    // The transition events in the order the receivers saw them, as (type, id).
    std::vector<std::pair<int, int>> transitionEvents() const {
        std::vector<std::pair<int, int>> seen;
        for (const gui::Event& e : receiver.events)
            if (e.type == gui::EVENT_TRANSITION_COVERED || e.type == gui::EVENT_TRANSITION_FINISHED)
                seen.emplace_back(e.type, e.param1);
        return seen;
    }
    // Runs frames until the first transition event; the number of frames it took.
    int runToEvent(float dt) {
        int frames = 0;
        while (transitionEvents().empty() && frames < 1000) {
            step(dt);
            ++frames;
        }
        return frames;
    }
    // Runs frames until the transition stops running; the number of frames it took.
    int runOut(float dt, int width = 1280, int height = 720, int limit = 1000) {
        int frames = 0;
        while (gui->transitionActive && frames < limit) {
            step(dt, width, height);
            ++frames;
        }
        return frames;
    }
    static bool coversWhole(const std::vector<sf::IntRect>& cover, int width, int height) {
        for (const sf::IntRect& r : cover)
            if (r == sf::IntRect(0, 0, width, height)) return true;
        return false;
    }
};

constexpr int kCovered = gui::EVENT_TRANSITION_COVERED;
constexpr int kFinished = gui::EVENT_TRANSITION_FINISHED;

} // namespace

TEST_F(ScreenTransitionTest, DissolveOutThenInSendsCoveredThenFinishedWithTheStartersId) {
    gui->doScreenTransition(1, 0.0f, 2, 0.5f, 0.5f);
    EXPECT_EQ(gui->transitionColumns, 41);
    EXPECT_EQ(gui->transitionRows, 23);
    // The first frame already closes 1280 * 720 / 12000 cells, drawn one rectangle each.
    std::vector<sf::IntRect> cover = step(0.016f);
    EXPECT_EQ(gui->transitionFlipped, 76);
    ASSERT_EQ(cover.size(), 76u);
    for (const sf::IntRect& r : cover) {
        EXPECT_EQ(r.width, 32);
        EXPECT_EQ(r.left % 32, 0);
        EXPECT_EQ(r.top % 32, 0);
    }
    // 943 cells at 76 a frame: full after 13 frames, the covered event on the next.
    const int closing = 1 + runToEvent(0.016f);
    EXPECT_EQ(closing, 14);
    ASSERT_EQ(transitionEvents(), (std::vector<std::pair<int, int>>{{kCovered, 2}}));
    // The dissolve-in of the same id follows at once, fully covered for half a second.
    EXPECT_TRUE(gui->transitionActive);
    EXPECT_EQ(gui->transitionType, 0);
    EXPECT_EQ(gui->transitionId, 2);
    EXPECT_FALSE(gui->transitionCovered);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(coversWhole(step(0.1f), 1280, 720)) << i;
    cover = step(0.1f + 1e-4f); // the delay runs out on this frame
    EXPECT_TRUE(coversWhole(cover, 1280, 720));
    cover = step(0.016f);
    EXPECT_EQ(cover.size(), 943u - 76u);
    runOut(0.016f);
    EXPECT_FALSE(gui->transitionActive);
    EXPECT_EQ(transitionEvents(), (std::vector<std::pair<int, int>>{{kCovered, 2}, {kFinished, 2}}));
}

TEST_F(ScreenTransitionTest, DissolveOutStaysCoveredUntilTheNextTransition) {
    gui->doScreenTransition(2, 0.0f, 0, 0.5f, 0.5f);
    runOut(0.016f);
    EXPECT_EQ(transitionEvents(), (std::vector<std::pair<int, int>>{{kCovered, 0}}));
    EXPECT_FALSE(gui->transitionActive);
    EXPECT_TRUE(gui->transitionCovered);
    // Later frames of the GUI send nothing more; any new transition lifts the cover at once.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(transitionEvents().size(), 1u);
    gui->doScreenTransition(3, 0.0f, 4, 0.5f, 0.5f);
    EXPECT_FALSE(gui->transitionCovered);
}

TEST_F(ScreenTransitionTest, DissolveInOpensAfterItsDelayAndFinishes) {
    gui->doScreenTransition(0, 0.5f, 11, 0.5f, 0.5f);
    // Fully covered through the delay, then cells open.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(coversWhole(step(0.1f + 1e-4f), 1280, 720)) << i;
    EXPECT_EQ(step(0.016f).size(), 943u - 76u);
    runOut(0.016f);
    EXPECT_EQ(transitionEvents(), (std::vector<std::pair<int, int>>{{kFinished, 11}}));
}

TEST_F(ScreenTransitionTest, ADissolveInATinyWindowStillEnds) {
    // 50 x 50 pixels: fewer than 12000, yet one cell a frame flips, so the four cells close.
    const struct {
        int type;
        int width, height;
        int frames;
        std::vector<std::pair<int, int>> events;
    } cases[] = {
        {0, 50, 50, 5, {{kFinished, 21}}},
        {2, 50, 50, 5, {{kCovered, 21}}},
        {0, 0, 0, 2, {{kFinished, 21}}}, // a window of no size: one cell
    };
    for (const auto& c : cases) {
        receiver.events.clear();
        gui->screenSizeWithoutWindow = sf::Vector2u(c.width, c.height);
        gui->doScreenTransition(c.type, 0.0f, 21, 0.5f, 0.5f);
        EXPECT_EQ(runOut(0.016f, c.width, c.height, 100), c.frames) << c.type << " " << c.width;
        EXPECT_EQ(transitionEvents(), c.events) << c.type << " " << c.width;
    }
}

TEST_F(ScreenTransitionTest, BarsCloseTowardsTheFocusPointThenOpenFromIt) {
    gui->doScreenTransition(4, 0.0f, 12, 0.2f, 0.7f);
    // Progress 0.34: the open window is 844 x 475; the rest is split 20/80 and 70/30.
    std::vector<sf::IntRect> cover = step(0.2f);
    ASSERT_EQ(cover.size(), 4u);
    EXPECT_EQ(cover[0], sf::IntRect(0, 0, 1280, 171));         // top
    EXPECT_EQ(cover[1], sf::IntRect(0, 720 - 73, 1280, 73));   // bottom
    EXPECT_EQ(cover[2], sf::IntRect(0, 0, 87, 720));           // left
    EXPECT_EQ(cover[3], sf::IntRect(1280 - 348, 0, 348, 720)); // right
    // From 96% progress the whole window is covered, whatever the rounding left.
    gui->transitionProgress = 0.95f;
    EXPECT_TRUE(coversWhole(step(0.01f), 1280, 720));
    EXPECT_TRUE(transitionEvents().empty());
    // At full progress: covered, and the same transition opens again from the same point.
    step(0.1f);
    EXPECT_EQ(transitionEvents(), (std::vector<std::pair<int, int>>{{kCovered, 12}}));
    EXPECT_EQ(gui->transitionType, 3);
    EXPECT_EQ(gui->transitionProgress, 0.0f);
    cover = step(0.2f);
    EXPECT_EQ(cover[2], sf::IntRect(0, 0, 169, 720)); // open 0.34: (1280 - 435) * 0.2
    EXPECT_EQ(runOut(0.2f), 2);
    EXPECT_EQ(transitionEvents(), (std::vector<std::pair<int, int>>{{kCovered, 12}, {kFinished, 12}}));
}

TEST_F(ScreenTransitionTest, AnUnknownTypeDrawsNothingAndStaysActive) {
    gui->doScreenTransition(7, 0.2f, 1, 0.5f, 0.5f);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(step(0.1f).empty());
    EXPECT_TRUE(gui->transitionActive);
    EXPECT_TRUE(receiver.events.empty());
}

TEST_F(ScreenTransitionTest, ATransitionStartedOnCoveredGivesWayToTheDissolveIn) {
    struct Starter : gui::EventReceiver {
        game::GUI* gui = nullptr;
        bool onEventGUI(const gui::Event& event) override {
            if (event.type == gui::EVENT_TRANSITION_COVERED) gui->doScreenTransition(3, 0.0f, 99, 0.5f, 0.5f);
            return true; // the next receivers hear of it too
        }
    } starter;
    starter.gui = gui;
    g.guiReceivers.insert(g.guiReceivers.begin(), &starter);
    gui->doScreenTransition(1, 0.0f, 6, 0.5f, 0.5f);
    runToEvent(0.016f);
    g.guiReceivers.erase(g.guiReceivers.begin());
    EXPECT_EQ(gui->transitionType, 0);
    EXPECT_EQ(gui->transitionId, 6);
    EXPECT_FLOAT_EQ(gui->transitionDelay, 0.5f);
}

// A game's load and a season's end at sea meet: neither replaces the other before it has run.
// The load here finds no save (none is chosen), so the game asking for the season goes on.
TEST_F(ScreenTransitionTest, ALoadAndASeasonsEndEachRunWhicheverCameFirst) {
    const int load = game::TRANSITION_ID_LOAD_GAME, season = game::TRANSITION_ID_SEASON_CHANGE;
    const std::vector<std::pair<int, int>> loadFirst = {{kCovered, load}, {kFinished, load}, {kCovered, season},
                                                        {kFinished, season}};
    const std::vector<std::pair<int, int>> seasonFirst = {{kCovered, season}, {kFinished, season},
                                                          {kCovered, load}, {kFinished, load}};
    struct Case {
        const char* what;
        int first, second;
        int framesBetween; // frames of the first before the second is asked for
        std::vector<std::pair<int, int>> events;
    };
    const Case cases[] = {
        {"the season ends as the load starts", load, season, 0, loadFirst},
        {"the season ends while the load covers the screen", load, season, 5, loadFirst},
        {"the season ends while the load uncovers it", load, season, 16, loadFirst},
        {"a load chosen as the season ends", season, load, 3, seasonFirst},
    };
    for (const Case& c : cases) {
        receiver.events.clear();
        testsupport::captureStdout([&] {
            gui->doScreenTransition(game::TRANSITION_DISSOLVE_OUT_IN, 0.0f, c.first, 0.5f, 0.5f);
            for (int i = 0; i < c.framesBetween; ++i) step(0.016f);
            gui->doScreenTransition(game::TRANSITION_DISSOLVE_OUT_IN, 0.0f, c.second, 0.5f, 0.5f);
            for (int i = 0; i < 400 && transitionEvents().size() < c.events.size(); ++i) step(0.05f);
        });
        EXPECT_EQ(transitionEvents(), c.events) << c.what;
        EXPECT_FALSE(gui->deferredTransition) << c.what;
        runOut(0.05f);
    }
}

TEST_F(ScreenTransitionTest, ScriptsStartTransitionsAndHearTheirEvents) {
    lua_State* L = g.luaState = luaL_newstate();
    g.luaHandler->registerBindings(L);
    const char* script = "seen = ''\n"
                         "function onGui(e)\n"
                         "  if e.type == 14 or e.type == 15 then seen = seen .. e.type .. ':' .. e.param1 .. ',' end\n"
                         "  return true\n"
                         "end\n"
                         "LuaHandler(gLuaHandler).registerDelegateCallbacks({}, 3, 0, onGui)\n"
                         "LuaGUI(gGUI).doScreenTransition({})\n";
    ASSERT_EQ(luaL_dostring(L, script), LUA_OK) << lua_tostring(L, -1);
    // The defaults: type 1, id 0, no delay, focus in the middle.
    EXPECT_TRUE(gui->transitionActive);
    EXPECT_EQ(gui->transitionType, 1);
    EXPECT_EQ(gui->transitionId, 0);
    EXPECT_EQ(gui->transitionDelay, 0.0f);
    const struct {
        const char* call;
        int type, id;
        float delay;
    } cases[] = {
        {"LuaGUI(gGUI).doScreenTransition({type = 2, id = 77, delay = 0.25})", 2, 77, 0.25f},
        {"LuaGUI(gGUI).doScreenTransition({transitionType = 4, callbackId = 9})", 4, 9, 0.0f},
        // Both spellings: the long names win.
        {"LuaGUI(gGUI).doScreenTransition({type = 3, transitionType = 0, id = 1, callbackId = 8})", 0, 8, 0.0f},
        {"LuaGUI(gGUI).doScreenTransition({callbackId = 8, id = 1, transitionType = 0, type = 3})", 0, 8, 0.0f},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(luaL_dostring(L, c.call), LUA_OK) << lua_tostring(L, -1);
        EXPECT_EQ(gui->transitionType, c.type) << c.call;
        EXPECT_EQ(gui->transitionId, c.id) << c.call;
        EXPECT_EQ(gui->transitionDelay, c.delay) << c.call;
        EXPECT_EQ(gui->transitionFocusX, 0.5f);
        EXPECT_EQ(gui->transitionFocusY, 0.5f);
    }
    // Neither event is consumed by the GUI: the game's receiver and the script both see them.
    ASSERT_EQ(luaL_dostring(L, "LuaGUI(gGUI).doScreenTransition({id = 31})"), LUA_OK);
    runToEvent(0.016f);
    runOut(0.1f);
    EXPECT_EQ(transitionEvents(), (std::vector<std::pair<int, int>>{{kCovered, 31}, {kFinished, 31}}));
    lua_getglobal(L, "seen");
    EXPECT_STREQ(lua_tostring(L, -1), "14:31,15:31,");
    lua_pop(L, 1);
}

TEST_F(ScreenTransitionTest, AScriptCannotStartATransitionThatNeverEnds) {
    // A type the GUI does not run would stay active for good, and the local map refuses
    // walking, turns and the world map while a transition runs.
    lua_State* L = g.luaState = luaL_newstate();
    g.luaHandler->registerBindings(L);
    const char* refused[] = {
        "LuaGUI(gGUI).doScreenTransition({type = 9})",
        "LuaGUI(gGUI).doScreenTransition({transitionType = -1, type = 1})",
        "LuaGUI(gGUI).doScreenTransition({type = 5, id = 3})",
        "LuaGUI(gGUI).doScreenTransition({type = 'bars'})",
    };
    for (const char* call : refused) {
        ASSERT_NE(luaL_dostring(L, call), LUA_OK) << call;
        EXPECT_NE(std::string(lua_tostring(L, -1)).find("LuaGUI.doScreenTransition"), std::string::npos)
            << lua_tostring(L, -1);
        lua_pop(L, 1);
        EXPECT_FALSE(gui->transitionActive) << call;
    }
    // The last known type still runs, and ends.
    ASSERT_EQ(luaL_dostring(L, "LuaGUI(gGUI).doScreenTransition({type = 4})"), LUA_OK) << lua_tostring(L, -1);
    EXPECT_TRUE(gui->transitionActive);
    runOut(0.1f);
    EXPECT_FALSE(gui->transitionActive);
}

// Drawn for real: the cover hides what the roots drew and goes away again.
TEST_F(ScreenTransitionTest, ATransitionCoversAndUncoversTheScreen) {
    const int W = 320, H = 240;
    gui->screenSizeWithoutWindow = sf::Vector2u(W, H);
    g.spriteManager->paletteColor(3);
    sf::RenderTexture texture;
    ASSERT_TRUE(texture.create(W, H));
    const sf::Color background(200, 0, 200);
    const sf::Color cover = g.spriteManager->paletteColor(3);
    ASSERT_NE(cover, background);
    // The share of the picture in the cover colour after one drawn frame.
    auto drawnFrame = [&](float dt) {
        g.frameTime = dt;
        texture.clear(background);
        gui->updateAndDrawOn(&texture, g.state);
        texture.display();
        const sf::Image image = texture.getTexture().copyToImage();
        int covered = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) covered += image.getPixel(x, y) == cover;
        return static_cast<double>(covered) / (W * H);
    };
    EXPECT_EQ(drawnFrame(0.016f), 0.0);
    gui->doScreenTransition(1, 0.0f, 3, 0.5f, 0.5f);
    const double first = drawnFrame(0.016f);
    EXPECT_GT(first, 0.0);
    EXPECT_LT(first, 1.0);
    int frames = 0;
    while (transitionEvents().empty() && frames++ < 100) drawnFrame(0.016f);
    EXPECT_EQ(gui->transitionId, 3);
    ASSERT_EQ(transitionEvents().size(), 1u);
    EXPECT_EQ(drawnFrame(0.1f), 1.0); // the half second of full cover
    frames = 0;
    while (gui->transitionActive && frames++ < 100) drawnFrame(0.1f);
    EXPECT_EQ(transitionEvents(), (std::vector<std::pair<int, int>>{{kCovered, 3}, {kFinished, 3}}));
    EXPECT_EQ(drawnFrame(0.016f), 0.0);
    // A dissolve that stays keeps the screen covered frame after frame.
    gui->doScreenTransition(2, 0.0f, 0, 0.5f, 0.5f);
    frames = 0;
    while (gui->transitionActive && frames++ < 100) drawnFrame(0.016f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(drawnFrame(0.016f), 1.0) << i;
}

// A frame's cover goes out in one draw call; each cell and bar fills exactly the pixels a
// rectangle of its own would.
TEST_F(ScreenTransitionTest, OneDrawOfTheCoverFillsThePixelsOfARectangleEach) {
    const sf::Color background(200, 0, 200), colour(10, 20, 30);
    auto picture = [&](int W, int H, const std::vector<sf::IntRect>& cover, bool oneDraw) {
        sf::RenderTexture texture;
        EXPECT_TRUE(texture.create(W, H));
        texture.clear(background);
        if (oneDraw) {
            gui::drawRectangles(texture, cover, colour);
        } else {
            for (const sf::IntRect& r : cover) gui::drawRectangle(texture, r.left, r.top, r.width, r.height, colour);
        }
        texture.display();
        return texture.getTexture().copyToImage();
    };
    auto same = [](const sf::Image& a, const sf::Image& b) {
        const sf::Vector2u size = a.getSize();
        return size == b.getSize() &&
               std::equal(a.getPixelsPtr(), a.getPixelsPtr() + size.x * size.y * 4, b.getPixelsPtr());
    };
    // Window sizes that end on a whole cell and inside one; a dissolve out and in, and bars
    // closing on an off-centre point and opening again.
    const struct {
        int width, height, type;
        float focusX, focusY;
    } cases[] = {{320, 240, 1, 0.5f, 0.5f}, {333, 250, 1, 0.5f, 0.5f}, {333, 250, 4, 0.2f, 0.7f}};
    for (const auto& c : cases) {
        gui->screenSizeWithoutWindow = sf::Vector2u(c.width, c.height);
        gui->doScreenTransition(c.type, 0.0f, 1, c.focusX, c.focusY);
        int frames = 0, compared = 0;
        while (gui->transitionActive && frames++ < 200) {
            std::vector<sf::IntRect> cover = step(0.05f, c.width, c.height);
            if (cover.empty()) continue;
            ++compared;
            EXPECT_TRUE(same(picture(c.width, c.height, cover, true), picture(c.width, c.height, cover, false)))
                << "type " << c.type << " " << c.width << "x" << c.height << " frame " << frames;
        }
        EXPECT_GT(compared, 3) << c.type;
    }
}
