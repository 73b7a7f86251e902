#pragma once
// Subsystems that write what happens to them into a shared log, for tests of the order of
// the frame's calls and of event delivery.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessGame.h"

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

class LoggingScriptHost : public ScriptHost {
public:
    LoggingScriptHost(game::Game* game, CallLog* log) : ScriptHost(game), log(log) {}
    void dispatchSystemEvent(const sf::Event& event) override { log->push_back("scripts"); }
    void dispatchGuiEvent(const gui::Event& event) override { log->push_back("scripts:gui"); }
    CallLog* log;
};

class LoggingGUI : public game::GUI {
public:
    LoggingGUI(game::Game* game, CallLog* log) : GUI(game), log(log) {}
    bool onEventSystem(const sf::Event& event) override {
        log->push_back("gui");
        return true;
    }
    void updateAndDraw(int root) override { log->push_back("gui.updateAndDraw(" + std::to_string(root) + ")"); }
    void closeAllWindows() override { log->push_back("gui.closeAllWindows"); }
    void reset() override { log->push_back("gui.reset"); }
    void buildHUD() override { log->push_back("gui.buildHUD"); }
    void createTutorialDialog() override { log->push_back("gui.createTutorialDialog"); }
    void showInfoMessage(const std::string& text, float delay) override {
        log->push_back("info: " + text);
        messages.push_back(text);
    }
    void doScreenTransition(int type, float delay, int callbackId, float x, float y) override {
        log->push_back("transition " + std::to_string(type) + " " + std::to_string(callbackId));
    }
    CallLog* log;
    std::vector<std::string> messages;
};

// Runs a block and returns what it printed on standard output.
template <typename Body>
std::string captureOutput(Body body) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

} // namespace testsupport
