// A window built in code below the GUI's root of the exploration state; window events go
// through the game's dispatcher into the GUI, and a script handler of the GUI-event list
// prints what reaches it and closes the window. For clicking through xdotool.
//   gui_demo [SECONDS]
#include <cstdio>
#include <cstdlib>

#include "DemoGame.h"
#include "gui/Button.h"
#include "gui/Window.h"

namespace {

const char* kScript =
    "function onGui(e)\n"
    "  if e.type == 1 then\n"
    "    print('(script) click on the button: ' .. tostring(e.source == btn))\n"
    "    LuaGUI(gGUI).scheduleForDeletion(win)\n"
    "  elseif e.type == 13 then\n"
    "    print('(script) window closed: ' .. tostring(e.source == win))\n"
    "  end\n"
    "  return false\n"
    "end\n"
    "LuaHandler(gLuaHandler).registerDelegateCallbacks({}, 3, 0, onGui)\n";

} // namespace

int main(int argc, char** argv) {
    const float seconds = argc > 1 ? static_cast<float>(std::atof(argv[1])) : 60.0f;
    game::Game g;
    setUpDemoGame(g, 320, 200, "Derorariv GUI");

    auto* window = new gui::Window(&g, 40, 40, 200, 100);
    window->eventSender = g.gui;
    window->build(1);
    window->setIDFromName("demoWnd");
    g.gui->getRootWidget(game::STATE_EXPLORATION)->addWidget(window);
    auto* button = new gui::Button(&g, sf::IntRect(20, 30, 80, 20), gui::BUTTON_TEXT);
    button->build(0);
    button->eventSender = g.gui;
    button->setTitle("Close");
    button->setIDFromName("demoBtn");
    window->addWidget(button);

    lua_pushlightuserdata(g.luaState, window);
    lua_setglobal(g.luaState, "win");
    lua_pushlightuserdata(g.luaState, button);
    lua_setglobal(g.luaState, "btn");
    if (luaL_dostring(g.luaState, kScript) != LUA_OK) {
        std::printf("(demo) script failed: %s\n", lua_tostring(g.luaState, -1));
        return 1;
    }

    const sf::Vector2i b = button->getAbsolutePosition();
    std::printf("(demo) button %d %d %d %d\n", b.x, b.y, button->width, button->height);
    std::fflush(stdout);

    runDemoFrames(g, seconds, [] {});
    std::printf("(demo) closed\n");
    return 0;
}
