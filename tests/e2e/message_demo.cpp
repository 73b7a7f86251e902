// A script asks two yes/no questions through message boxes of the GUI and hears the answers
// through the windows' close callbacks; after the second answer it queues a notification
// banner, which slides in and leaves after its time. For clicking through xdotool.
//   message_demo [SECONDS]
#include <cstdio>
#include <cstdlib>

#include "DemoGame.h"
#include "gui/Button.h"
#include "gui/Window.h"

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

void printButton(const char* name, gui::Widget* window, int id) {
    gui::Widget* button = window ? window->getWidgetWithID(id, false) : nullptr;
    if (!button) return;
    const sf::Vector2i at = button->getAbsolutePosition();
    std::printf("(demo) %s %d %d %d %d\n", name, at.x, at.y, button->width, button->height);
}

} // namespace

int main(int argc, char** argv) {
    const float seconds = argc > 1 ? static_cast<float>(std::atof(argv[1])) : 60.0f;
    game::Game g;
    setUpDemoGame(g, 640, 400, "Derorariv messages");
    if (luaL_dostring(g.luaState, kScript) != LUA_OK) {
        std::printf("(demo) script failed: %s\n", lua_tostring(g.luaState, -1));
        return 1;
    }
    gui::Widget* box = g.gui->getRootWidget(game::GUI_ROOT_GLOBAL)->getWidgetWithID(game::GUI_ID_MESSAGE_WINDOW, false);
    printButton("yes", box, game::GUI_ID_YES);
    printButton("no", box, game::GUI_ID_NO);
    std::fflush(stdout);

    bool bannerShown = false, bannerGone = false;
    runDemoFrames(g, seconds, [&] {
        if (!bannerShown && !g.gui->notifications.empty() && g.gui->notifications.back()->laidOut) {
            bannerShown = true;
            std::printf("(demo) banner shown in slot %d\n", g.gui->notificationSlot - 1);
            std::fflush(stdout);
        }
        if (bannerShown && !bannerGone && g.gui->notifications.empty()) {
            bannerGone = true;
            std::printf("(demo) banner gone\n");
            std::fflush(stdout);
        }
    });
    std::printf("(demo) closed\n");
    return 0;
}
