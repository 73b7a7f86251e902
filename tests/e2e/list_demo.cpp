// A window with a list, a table, a menu bar with a drop-down menu, a check box and a text field,
// for clicking and typing through xdotool.
//   list_demo SCALE [SECONDS]
// Runs in the current folder with data/gui/fonts. Prints where the widgets are, then one line
// per GUI event and one per change of the text field's text. The sender stands in for the
// GUI's handling of the menu titles: a title click opens or closes its menu.
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ConfigStore.h"
#include "app/Game.h"
#include "app/Helpers.h"
#include "app/SoundManager.h"
#include "app/SpriteManager.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/List.h"
#include "gui/ListDataSource.h"
#include "gui/Menu.h"
#include "gui/MenuBar.h"
#include "gui/Table.h"
#include "gui/TextField.h"
#include "gui/Window.h"
#include "ui/FontManager.h"

namespace {

struct DemoSender : gui::EventSender, gui::MenuPopulator {
    gui::MenuBar* bar = nullptr;
    void sendEvent(int32_t type, gui::Widget* source, int32_t param1) override {
        std::printf("(demo) event %d from widget %d param %d\n", type, source ? source->getID() : -1, param1);
        std::fflush(stdout);
        if (type == gui::EVENT_BUTTON_CLICKED && source && bar && source->getID() >= 5 && source->getID() <= 14) {
            const int index = source->getID() - 5;
            if (bar->getOpenMenuIndex() == index) bar->closeMenus();
            else bar->openMenu(index);
        }
    }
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
    game.window->setFramerateLimit(60);
    game.spriteManager = new SpriteManager(&game);
    game.spriteManager->applyPaletteSetting(1);
    // The interface images only: scroll arrows, accessories, panel corners.
    for (const SpriteFileEntry& entry : spriteGroupFiles(SPRITES_GUI))
        game.spriteManager->loadSprite(SPRITES_GUI, entry.file, entry.anchor, false);
    game.soundManager = new SoundManager(&game);
    game.fonts = new game::FontManager(&game);
    game.fonts->reloadFonts();

    DemoSender sender;
    gui::Widget root(&game, 0, 0, 240 * s, 170 * s);
    auto* window = new gui::Window(&game, 0, 16 * s, 240 * s, 154 * s);
    window->eventSender = &sender;
    window->build(1);
    window->setTitle("Lists");
    root.addWidget(window);

    auto* list = new gui::List(&game, nullptr, 10 * s, 20 * s, 90 * s, 5);
    list->eventSender = &sender;
    list->setIDFromName("demoList");
    list->build(0);
    for (int i = 0; i < 8; ++i) list->dataSource->addItem("Row " + std::to_string(i), 0);
    list->dataSource->addItem("Header", 0)->special = gui::kHeaderRow;
    window->addWidget(list);

    auto* table = new gui::Table(&game, 115 * s, 20 * s, 4, 13);
    table->eventSender = &sender;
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
    box->eventSender = &sender;
    window->addWidget(box);

    auto* field = new gui::TextField(&game, 115 * s, 105 * s, 110 * s, 16 * s);
    field->colorIndex = 3;
    field->maxLength = 12;
    window->addWidget(field);

    auto* bar = new gui::MenuBar(&game, 240 * s);
    bar->eventSender = &sender;
    sender.bar = bar;
    auto* menu = new gui::Menu(&game, "View", 15);
    menu->build(0);
    menu->eventSender = &sender;
    menu->populator = &sender;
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
            int handled = 0;
            root.handleEvent(event, handled);
            if (event.type == sf::Event::KeyPressed)
                std::printf("(demo) key %d after the widgets\n", static_cast<int>(event.key.code));
        }
        if (!game.window->isOpen()) break;
        if (field->getText() != shownText) {
            shownText = field->getText();
            std::printf("(demo) text [%s]\n", shownText.c_str());
        }
        std::fflush(stdout);
        game.window->clear(game.spriteManager->paletteColor(3));
        root.draw(*game.window, game.frameTime);
        game.window->display();
    }
    std::printf("(demo) closed\n");
    return 0;
}
