// A window with a list, a table, a menu bar with a drop-down menu, a check box and a text field,
// for clicking and typing through xdotool.
//   list_demo SCALE [SECONDS]
// Runs in the current folder with data/gui/fonts. The window lies in the GUI's root of the
// exploration state; window events go through the game's dispatcher into the GUI, and the GUI
// events it passes on reach a script handler of the GUI-event list, which prints one line per
// event. Also one line per change of the text field's text and per key a later receiver sees.
#include <SFML/Graphics.hpp>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "core/media/VideoMode.h"
#include "core/SystemEventReceiver.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "gui/lists/Table.h"
#include "gui/text/TextField.h"
#include "gui/windows/Window.h"
#include "script/ScriptHost.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"

namespace {

const char* kScript =
    "function onGui(e)\n"
    "  print(string.format('(demo) event %d from widget %d param %d', e.type, widgetId(e.source), e.param1))\n"
    "  return false\n"
    "end\n"
    "LuaHandler(gLuaHandler).registerDelegateCallbacks({}, 3, 0, onGui)\n";

// The id of a live widget for the script's lines; -1 for none.
int widgetId(lua_State* L) {
    void* pointer = lua_islightuserdata(L, 1) ? lua_touserdata(L, 1) : nullptr;
    const bool live = pointer && game::isScriptObjectLive(pointer, game::ScriptObjectKind::Widget);
    lua_pushinteger(L, live ? static_cast<gui::Widget*>(pointer)->getID() : -1);
    return 1;
}

// Comes after the GUI: sees what the widgets left of each key.
struct KeyPrinter : game::SystemEventReceiver {
    bool onEventSystem(const sf::Event& event) override {
        if (event.type == sf::Event::KeyPressed)
            std::printf("(demo) key %d after the widgets\n", static_cast<int>(event.key.code));
        return true;
    }
};

struct DemoMenus : gui::MenuPopulator {
    void populateMenu(gui::Menu* menu) override {
        menu->removeAllItems();
        menu->addItem("Journal", 9, 0);
        menu->addItem("World map", 8, gui::ACCESSORY_CHECKMARK);
        menu->addItem("Options", 7, 0);
    }
};

void printRect(const char* name, const gui::Widget* widget) {
    const sf::Vector2i p = widget->getAbsolutePosition();
    std::printf("(demo) %s %d %d %d %d\n", name, p.x, p.y, widget->width, widget->height);
}

} // namespace

int main(int argc, char** argv) {
    const int s = argc > 1 ? std::max(1, std::min(4, std::atoi(argv[1]))) : 2;
    const float seconds = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 60.0f;
    game::setScaleFactor(s);
    game::Game game;
    game.config = new ConfigStore();
    game.window = new sf::RenderWindow(sf::VideoMode(240 * s, 170 * s), "Derorariv lists", sf::Style::Close);
    game::keepGraphicsDriversLoaded();
    game.window->setFramerateLimit(60);
    game.spriteManager = new SpriteManager(&game);
    game.spriteManager->applyPaletteSetting(1);
    // The interface images only: scroll arrows, accessories, panel corners.
    for (const SpriteFileEntry& entry : spriteGroupFiles(SPRITES_GUI))
        game.spriteManager->loadSprite(SPRITES_GUI, entry.file, entry.anchor, false);
    game.soundManager = new SoundManager(&game);
    game.fonts = new game::FontManager(&game);
    game.fonts->reloadFonts();

    game.luaHandler = new ScriptHost(&game);
    game.gui = new game::GUI(game.interfaceHost());
    game.state = game::STATE_EXPLORATION;
    KeyPrinter keys;
    game.systemReceivers = {game.gui, &keys};
    game.luaState = luaL_newstate();
    game.luaHandler->registerBindings(game.luaState);
    lua_register(game.luaState, "widgetId", &widgetId);
    if (luaL_dostring(game.luaState, kScript) != LUA_OK) {
        std::printf("(demo) script failed: %s\n", lua_tostring(game.luaState, -1));
        return 1;
    }

    game::GUI* sender = game.gui;
    DemoMenus menus;
    gui::Widget& root = *game.gui->getRootWidget(game::STATE_EXPLORATION);
    auto* window = new gui::Window(&game, 0, 16 * s, 240 * s, 154 * s);
    window->eventSender = sender;
    window->build(1);
    window->setTitle("Lists");
    root.addWidget(window);

    auto* list = new gui::List(&game, nullptr, 10 * s, 20 * s, 90 * s, 5);
    list->eventSender = sender;
    list->setIDFromName("demoList");
    list->build(0);
    for (int i = 0; i < 8; ++i) list->dataSource->addItem("Row " + std::to_string(i), 0);
    list->dataSource->addItem("Header", 0)->special = gui::kHeaderRow;
    window->addWidget(list);

    auto* table = new gui::Table(&game, 115 * s, 20 * s, 4, 13);
    table->eventSender = sender;
    table->setIDFromName("demoTable");
    table->addColumn(50 * s);
    table->addColumn(60 * s);
    for (int row = 0; row < 6; ++row) {
        table->addItem(0, "Item " + std::to_string(row), 0);
        table->addItemIVal(1, std::to_string(row * 10), row * 10, 0);
    }
    window->addWidget(table);

    auto* box = new gui::CheckBox(&game, 10 * s, 110 * s);
    box->setTitle("Music");
    box->setIDFromName("demoCheck");
    box->eventSender = sender;
    window->addWidget(box);

    auto* field = new gui::TextField(&game, 115 * s, 105 * s, 110 * s, 16 * s);
    field->colorIndex = 3;
    field->maxLength = 12;
    window->addWidget(field);

    auto* bar = new gui::MenuBar(&game, 240 * s);
    bar->eventSender = sender;
    auto* menu = new gui::Menu(&game, "View", 15);
    menu->build(0);
    menu->eventSender = sender;
    menu->populator = &menus;
    bar->addMenu(menu, 40 * s);
    root.addWidget(bar);

    std::printf("(demo) list %d %d %d %d rowheight %d\n", list->getAbsolutePosition().x, list->getAbsolutePosition().y,
                list->width, list->height, 13 * s);
    printRect("table", table->getColumn(1));
    printRect("check", box);
    printRect("field", field);
    printRect("title", menu->titleButton);
    std::fflush(stdout);

    std::string shownText;
    sf::Clock clock, total;
    while (game.window->isOpen() && total.getElapsedTime().asSeconds() < seconds) {
        game.frameTime = clock.restart().asSeconds();
        game.totalTime += game.frameTime;
        sf::Event event;
        while (game.window->pollEvent(event)) {
            if (event.type == sf::Event::Closed) {
                game.window->close();
                break;
            }
            // SFML reports every wheel step twice; the game listens to the older report only.
            if (event.type == sf::Event::MouseWheelScrolled) continue;
            game.dispatchSystemEvent(event);
        }
        if (!game.window->isOpen()) break;
        if (field->getText() != shownText) {
            shownText = field->getText();
            std::printf("(demo) text [%s]\n", shownText.c_str());
        }
        std::fflush(stdout);
        game.window->clear(game.spriteManager->paletteColor(3));
        game.gui->updateAndDraw(game.state);
        game.window->display();
    }
    std::printf("(demo) closed\n");
    return 0;
}
