// A window whose scene is palette colour 0 and one button; each click on the button makes a
// script start the next screen transition (stay covered, dissolve in, out and in again) and the
// script prints the covered and finished events with their ids. For xdotool and screenshots.
//   transition_demo [SECONDS]
#include <cstdlib>

#include "GuiDemoGame.h"

namespace {

const char* kScript =
    "step = 0\n"
    "function onGui(e)\n"
    "  if e.type == 1 and e.source == btn then\n"
    "    step = step + 1\n"
    "    if step == 1 then LuaGUI(gGUI).doScreenTransition({type = 2, id = 42})\n"
    "    elseif step == 2 then LuaGUI(gGUI).doScreenTransition({transitionType = 0, callbackId = 43})\n"
    "    else LuaGUI(gGUI).doScreenTransition({id = 44}) end\n"
    "  elseif e.type == 14 then print('(script) covered ' .. e.param1)\n"
    "  elseif e.type == 15 then print('(script) finished ' .. e.param1)\n"
    "  end\n"
    "  return false\n"
    "end\n"
    "LuaHandler(gLuaHandler).registerDelegateCallbacks({}, 3, 0, onGui)\n";

} // namespace

int main(int argc, char** argv) {
    const float seconds = argc > 1 ? static_cast<float>(std::atof(argv[1])) : 60.0f;
    demo::GuiDemoGame demo("Derorariv transitions", "Next", kScript);
    return demo.run(seconds, [&demo](sf::RenderWindow& window) {
        const sf::Vector2u size = window.getSize();
        gui::drawRectangle(window, 0, 0, static_cast<int>(size.x), static_cast<int>(size.y),
                           demo.g.spriteManager->paletteColor(0));
    });
}
