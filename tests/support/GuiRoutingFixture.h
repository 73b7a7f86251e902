#pragma once
// A game with a real GUI object over the widget test world: its window events go through the
// GUI, its widget events reach a recording receiver, and the screen is 1280 x 720 at scale 1 unless
// a test asks for another scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "GuiWorld.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "exploration/Logic.h"
#include "gui/controls/Button.h"
#include "gui/windows/Window.h"
#include "map/party/Party.h"
#include "exploration/windows/Screens.h"
#include "script/ScriptHost.h"
#include "ui/GUI.h"

namespace guitest {

// Remembers every GUI event that reaches the game's receivers.
struct RecordingReceiver : gui::EventReceiver {
    std::vector<gui::Event> events;
    bool onEventGUI(const gui::Event& event) override {
        events.push_back(event);
        return true;
    }
    int count(int type) const {
        int n = 0;
        for (const gui::Event& e : events) n += e.type == type;
        return n;
    }
    std::vector<int> clickedIds() const {
        std::vector<int> ids;
        for (const gui::Event& e : events)
            if (e.type == gui::EVENT_BUTTON_CLICKED && e.source) ids.push_back(e.source->id);
        return ids;
    }
};

struct CountingLogic : game::Logic {
    using Logic::Logic;
    int leftUps = 0, rightUps = 0;
    void clearLeftMouseDown() override { ++leftUps; }
    void clearRightMouseDown() override { ++rightUps; }
};

class GuiRoutingTest : public ::testing::Test {
protected:
    explicit GuiRoutingTest(int scale = 1) : world(scale) {}

    GuiWorld world;
    game::Game& g = world.game;
    game::GUI* gui = nullptr;
    CountingLogic* logic = nullptr;
    RecordingReceiver receiver;

    void SetUp() override {
        g.luaHandler = new ScriptHost(&g);
        g.gui = gui = new game::GUI(g.interfaceHost());
        g.logic = logic = new CountingLogic(&g);
        g.screens = new game::Screens(&g);
        g.party = new game::Party(&g);
        g.state = game::STATE_EXPLORATION;
        g.systemReceivers.push_back(gui);
        g.guiReceivers.push_back(&receiver);
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
    }

    gui::Widget* root(int index) { return gui->getRootWidget(index); }

    gui::Window* addWindow(int rootIndex, int id, sf::IntRect rect = sf::IntRect(100, 100, 200, 100)) {
        auto* window = new gui::Window(&g, rect.left, rect.top, rect.width, rect.height);
        window->eventSender = gui;
        window->build(1);
        window->id = id;
        root(rootIndex)->addWidget(window);
        return window;
    }

    gui::Button* addButton(gui::Widget* parent, int id, sf::IntRect rect = sf::IntRect(10, 10, 40, 20)) {
        auto* button = new gui::Button(&g, rect, gui::BUTTON_TEXT);
        button->build(0);
        button->eventSender = gui;
        button->id = id;
        parent->addWidget(button);
        return button;
    }

    // A message window as the message box makes it: id 124, mode, kind, creation time.
    gui::Window* addMessageBox(int rootIndex, int mode, int kind, double createdAt) {
        gui::Window* box = addWindow(rootIndex, game::GUI_ID_MESSAGE_WINDOW);
        box->userInts[3] = mode;
        box->userInts[2] = kind;
        box->userDoubles[0] = createdAt;
        addButton(box, game::GUI_ID_DISMISS, sf::IntRect(0, 0, 10, 10));
        addButton(box, game::GUI_ID_YES, sf::IntRect(20, 0, 10, 10));
        addButton(box, game::GUI_ID_NO, sf::IntRect(40, 0, 10, 10));
        return box;
    }

    // A window event through the game's dispatcher, with the pointer where the event says.
    void dispatch(sf::Event event) {
        if (event.type == sf::Event::MouseMoved) world.mouse = {event.mouseMove.x, event.mouseMove.y};
        else if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased)
            world.mouse = {event.mouseButton.x, event.mouseButton.y};
        g.dispatchSystemEvent(event);
    }
    bool offer(sf::Event event) {
        if (event.type == sf::Event::MouseMoved) world.mouse = {event.mouseMove.x, event.mouseMove.y};
        else if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased)
            world.mouse = {event.mouseButton.x, event.mouseButton.y};
        return gui->onEventSystem(event);
    }
    void clickAt(int x, int y) {
        dispatch(mouseEvent(sf::Event::MouseButtonPressed, x, y));
        dispatch(mouseEvent(sf::Event::MouseButtonReleased, x, y));
    }
    static sf::Event moveTo(int x, int y) {
        sf::Event event;
        event.type = sf::Event::MouseMoved;
        event.mouseMove.x = x;
        event.mouseMove.y = y;
        return event;
    }
    static sf::Event key(sf::Keyboard::Key code, bool alt = false) {
        sf::Event event = keyEvent(code);
        event.key.alt = alt;
        return event;
    }
    // One GUI frame without drawing: the deletion pass and the timers.
    void frame(float dt = 0.016f) {
        g.frameTime = dt;
        gui->updateAndDrawOn(nullptr, g.state);
    }
};

// Copies the game's own layout files into the test's data folder, where loadInterface reads them.
inline void installLayouts(const GuiWorld& world, std::initializer_list<const char*> names) {
    const std::filesystem::path from = std::filesystem::path(DERORARIV_SOURCE_DIR) / "data" / "interfaces";
    const std::filesystem::path to = world.dir.path() / "data" / "interfaces";
    std::filesystem::create_directories(to);
    for (const char* name : names)
        std::filesystem::copy_file(from / name, to / name, std::filesystem::copy_options::overwrite_existing);
}

} // namespace guitest
