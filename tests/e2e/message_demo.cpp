// A script asks two yes/no questions through message boxes of the GUI and hears the answers
// through the windows' close callbacks; after the second answer it queues a notification
// banner, which slides in and leaves after its time. For clicking through xdotool.
//   message_demo [SECONDS]
#include <SFML/Graphics.hpp>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>

#include "GuiDemo.h"
#include "core/Helpers.h"
#include "gui/windows/Window.h"

namespace {

const char* kScript =
    "function ask(step)\n"
    "  local box = LuaGUI(gGUI).showMessageBox({title = 'Question', text = 'Set sail now?', type = 1})\n"
    "  LuaWindow(box).onClose(function(button)\n"
    "    print('(script) answer ' .. step .. ': ' .. button)\n"
    "    if step == 1 then ask(2) else LuaGUI(gGUI).showNotification({text = 'Land ho'}) end\n"
    "  end)\n"
    "end\n"
    "ask(1)\n";

// The GUI's timers pass on to the game after the GUI has acted on them: the banner's own
// timers tell when it was shown and when it left.
struct BannerWatch : gui::EventReceiver {
    game::GUI* gui = nullptr;
    bool onEventGUI(const gui::Event& event) override {
        if (event.type != gui::EVENT_TIMER) return false;
        if (event.param1 == game::GUI_TIMER_FIRST_NOTIFICATION && !gui->notifications.empty() &&
            gui->notifications.back()->laidOut)
            std::printf("(demo) banner shown in slot %d\n", gui->notificationSlot - 1);
        else if (event.param1 == game::GUI_TIMER_REMOVE_NOTIFICATION && gui->notifications.empty())
            std::printf("(demo) banner gone\n");
        std::fflush(stdout);
        return false;
    }
};

void printButton(const char* name, gui::Widget* window, int id) {
    gui::Widget* button = window ? window->getWidgetWithID(id, false) : nullptr;
    if (!button) return;
    const sf::Vector2i at = button->getAbsolutePosition();
    std::printf("(demo) %s %d %d %d %d\n", name, at.x, at.y, button->width, button->height);
}

} // namespace

int main(int argc, char** argv) {
    const float seconds = argc > 1 ? static_cast<float>(std::atof(argv[1])) : 60.0f;
    game::setScaleFactor(1);
    game::Game g;
    setUpGuiDemo(g, "Derorariv messages", 640, 400, false);
    BannerWatch watch;
    watch.gui = g.gui;
    g.guiReceivers.push_back(&watch);
    g.luaState = luaL_newstate();
    g.luaHandler->registerBindings(g.luaState);
    if (luaL_dostring(g.luaState, kScript) != LUA_OK) {
        std::printf("(demo) script failed: %s\n", lua_tostring(g.luaState, -1));
        return 1;
    }
    gui::Widget* box = g.gui->getRootWidget(game::GUI_ROOT_GLOBAL)->getWidgetWithID(game::GUI_ID_MESSAGE_WINDOW, false);
    printButton("yes", box, game::GUI_ID_YES);
    printButton("no", box, game::GUI_ID_NO);
    std::fflush(stdout);

    runGuiDemoLoop(g, seconds);
    g.guiReceivers.clear();
    return 0;
}
