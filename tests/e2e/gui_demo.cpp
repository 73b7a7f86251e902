// A window built in code below the GUI's root of the exploration state; window events go
// through the game's dispatcher into the GUI, and a script handler of the GUI-event list
// prints what reaches it and closes the window. For clicking through xdotool.
//   gui_demo [SECONDS]
#include <SFML/Graphics.hpp>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>

#include "GuiDemo.h"
#include "core/Helpers.h"
#include "gui/controls/Button.h"
#include "gui/windows/Window.h"
#include "script/ScriptHost.h"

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
    game::setScaleFactor(1);
    game::Game g;
    setUpGuiDemo(g, "Derorariv GUI", 320, 200, false);
    g.luaState = luaL_newstate();
    g.luaHandler->registerBindings(g.luaState);

    return runButtonDemo(g, "Close", kScript, seconds);
}
