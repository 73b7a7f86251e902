// A window whose scene is palette colour 0 and one button; each click on the button makes a
// script start the next screen transition (stay covered, dissolve in, out and in again) and the
// script prints the covered and finished events with their ids. For xdotool and screenshots.
//   transition_demo [SECONDS]
#include <SFML/Graphics.hpp>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>

#include "GuiDemo.h"
#include "core/Helpers.h"
#include "gui/controls/Button.h"
#include "gui/windows/Window.h"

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

// The scene under the GUI: the whole window in palette colour 0.
class Backdrop : public gui::Widget {
public:
    using Widget::Widget;
    void draw(sf::RenderTarget& target, float dt) override {
        const sf::Vector2u size = target.getSize();
        gui::drawRectangle(target, 0, 0, static_cast<int>(size.x), static_cast<int>(size.y), paletteColor(0));
        drawChildren(target, dt);
    }
};

} // namespace

int main(int argc, char** argv) {
    const float seconds = argc > 1 ? static_cast<float>(std::atof(argv[1])) : 60.0f;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    game::setScaleFactor(1);
    game::Game g;
    setUpGuiDemo(g, "Derorariv transitions", 320, 200, false);
    g.luaState = luaL_newstate();
    g.luaHandler->registerBindings(g.luaState);

    g.gui->getRootWidget(game::STATE_EXPLORATION)->addWidget(new Backdrop(&g));
    return runButtonDemo(g, "Next", kScript, seconds);
}
