// Loads data/interfaces/layout_demo.gui through the GUI into the exploration state's root and
// shows it; window and widget events go through the GUI, and the demo prints the closed window
// and the clicked buttons. For clicking and screenshots through xdotool.
//   layout_demo SCALE [SECONDS]
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <cstdlib>

#include "GuiDemo.h"
#include "core/Helpers.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/windows/Window.h"
#include "script/ScriptHost.h"

namespace {

// Widgets are told apart by comparing their id with the hash of a layout name. Any other source
// prints "?", so a click on demoCloseBtn that arrives here shows as "?".
struct PrintingReceiver : gui::EventReceiver {
    bool onEventGUI(const gui::Event& event) override {
        if (event.type == gui::EVENT_WINDOW_CLOSED && event.source)
            std::printf("(demo) window closed %s\n", event.source->id == game::hash("layoutDemoWnd") ? "layoutDemoWnd" : "?");
        else if (event.type == gui::EVENT_BUTTON_CLICKED && event.source)
            std::printf("(demo) button clicked %s\n", event.source->id == game::hash("demoOtherBtn") ? "demoOtherBtn" : "?");
        // Output to a pipe is buffered, so without the flush a driving script could wait for a
        // line already printed.
        std::fflush(stdout);
        return true;
    }
};

// Looks the name up by its hash below root and prints x, y, width and height. A name that isn't
// found prints no line at all.
void printWidget(gui::Widget* root, const char* name) {
    gui::Widget* widget = root->getWidgetWithID(game::hash(name), true);
    if (!widget) return;
    const sf::Vector2i at = widget->getAbsolutePosition();
    std::printf("(demo) %s %d %d %d %d\n", name, at.x, at.y, widget->width, widget->height);
}

} // namespace

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    const float seconds = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 60.0f;
    game::setScaleFactor(scale);
    game::Game g;
    // The window grows with the scale: 2 gives 640 by 480.
    setUpGuiDemo(g, "Derorariv layout", 320 * scale, 240 * scale, true);
    PrintingReceiver receiver;
    g.guiReceivers.push_back(&receiver);

    gui::Window* window = g.gui->loadInterface("layout_demo");
    if (!window) {
        std::printf("(demo) no window in the layout\n");
        return 1;
    }
    // The search starts at the root, not at window, so that layoutDemoWnd itself can be found by
    // printWidget too.
    gui::Widget* root = g.gui->getRootWidget(game::STATE_EXPLORATION);
    auto* list = dynamic_cast<gui::List*>(root->getWidgetWithID(game::hash("demoList"), true));
    // -1 means that demoList is missing or not a List, while 0 is an empty list.
    std::printf("(demo) list rows %d\n", list ? list->countRows() : -1);
    for (const char* name : {"layoutDemoWnd", "demoList", "demoOtherBtn", "demoCloseBtn"}) printWidget(root, name);
    std::fflush(stdout);

    runGuiDemoLoop(g, seconds);
    return 0;
}
