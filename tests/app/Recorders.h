#pragma once
// Subsystems that write what happens to them into a shared log, for tests of the order of
// the frame's calls and of event delivery.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "HeadlessGame.h"
#include "TestSupport.h"

namespace testsupport {

using CallLog = std::vector<std::string>;

// A receiver seam that logs each event it gets and answers with `passSystem` / `passGui`,
// or with what the hooks return when they are set.
template <typename Base>
class LoggingReceiver : public Base {
public:
    LoggingReceiver(game::Game* game, std::string name, CallLog* log) : Base(game), name(std::move(name)), log(log) {}

    bool onEventSystem(const sf::Event& event) override {
        log->push_back(name);
        return onSystem ? onSystem() : true;
    }
    bool onEventGUI(const gui::Event& event) override {
        log->push_back(name + ":gui");
        return onGui ? onGui() : true;
    }

    std::string name;
    CallLog* log;
    std::function<bool()> onSystem;
    std::function<bool()> onGui;
};

// Gives the game a script state with one handler on each of the delegate lists for window
// events (4) and GUI events (3); the handlers write "scripts" and "scripts:gui" into the log.
inline void logScriptDelegates(game::Game& game, CallLog* log) {
    lua_State* L = luaL_newstate();
    game.luaState = L;
    const std::pair<int, const char*> lists[] = {{4, "scripts"}, {3, "scripts:gui"}};
    for (const auto& [list, name] : lists) {
        lua_pushlightuserdata(L, log);
        lua_pushstring(L, name);
        lua_pushcclosure(
            L,
            [](lua_State* S) {
                auto* into = static_cast<CallLog*>(lua_touserdata(S, lua_upvalueindex(1)));
                into->push_back(lua_tostring(S, lua_upvalueindex(2)));
                return 0; // nothing: the event is not consumed
            },
            2);
        game.luaHandler->registerDelegateCallbacks(game.luaHandler, list, luaL_ref(L, LUA_REGISTRYINDEX), 0);
    }
}

class LoggingGUI : public game::GUI {
public:
    LoggingGUI(game::Game* game, CallLog* log) : GUI(game->interfaceHost()), log(log) {}
    bool onEventSystem(const sf::Event& event) override {
        log->push_back("gui");
        return true;
    }
    void updateAndDraw(int root) override { log->push_back("gui.updateAndDraw(" + std::to_string(root) + ")"); }
    void closeAllWindows() override { log->push_back("gui.closeAllWindows"); }
    void reset() override { log->push_back("gui.reset"); }
    void buildHUD() override { log->push_back("gui.buildHUD"); }
    void createTutorialDialog() override { log->push_back("gui.createTutorialDialog"); }
    gui::Window* showInfoMessage(const std::string& text, float delay) override {
        log->push_back("info: " + text);
        messages.push_back(text);
        return nullptr;
    }
    void doScreenTransition(int type, float delay, int callbackId, float x, float y) override {
        log->push_back("transition " + std::to_string(type) + " " + std::to_string(callbackId));
    }
    CallLog* log;
    std::vector<std::string> messages;
};

} // namespace testsupport
