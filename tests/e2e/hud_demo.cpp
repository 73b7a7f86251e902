// The HUD of the local map over an empty map area: a party of two in the exploration state, the
// HUD built and showing the selected member, for screenshots and clicks through xdotool.
//   hud_demo SCALE [SECONDS]
// Runs in a folder whose data/ holds the game's content. Prints the window's size and the
// rectangles of the HUD's parts, then one line each time a menu of the bar opens or closes and
// for each button click that reaches the game.
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GuiDemo.h"
#include "core/Helpers.h"
#include "core/text/Localization.h"
#include "exploration/menu/MenuBar.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "gui/windows/Panel.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"

namespace {

// The sea drawn where the map would be: a colour no interface picture uses.
const sf::Color kMapColour(20, 90, 140);

// Fills the party menu with the members and prints the buttons that reach the game.
struct DemoLogic : game::Logic {
    using Logic::Logic;
    void populateMenu(gui::Menu* menu) override {
        menu->removeAllItems();
        if (menu->id != 20 || !game->party) return;
        for (size_t i = 0; i < game->party->members.size(); ++i)
            menu->addItem(game->party->members[i]->params->name, static_cast<int>(i), 0);
    }
    bool onEventGUI(const gui::Event& event) override {
        if (event.type == gui::EVENT_BUTTON_CLICKED && event.source) {
            std::printf("(demo) clicked %d\n", event.source->getID());
            std::fflush(stdout);
        }
        return true;
    }
};

void printRect(const char* name, const gui::Widget* widget) {
    if (!widget) return;
    const sf::Vector2i p = widget->getAbsolutePosition();
    std::printf("(demo) rect %s %d %d %d %d\n", name, p.x, p.y, widget->width, widget->height);
}

game::Player* addMember(game::Party& party, const char* name, const uint8_t (&attributes)[5]) {
    game::Player* member = party.addMember(0);
    member->params->setName(name);
    std::copy(attributes, attributes + 5, member->params->attributes);
    member->params->flags |= game::MEMBER_ACTIVE;
    return member;
}

} // namespace

int main(int argc, char** argv) {
    const int s = argc > 1 ? std::max(1, std::min(2, std::atoi(argv[1]))) : 1;
    const float seconds = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 60.0f;
    game::setScaleFactor(s);
    const unsigned W = s == 1 ? 800 : 1100;
    const unsigned H = s == 1 ? 600 : 760;

    game::Game g;
    setUpGuiDemo(g, "Derorariv HUD", W, H, true);
    for (const SpriteFileEntry& entry : spriteGroupFiles(SPRITES_INVENTORY))
        g.spriteManager->loadSprite(SPRITES_INVENTORY, entry.file, entry.anchor, false);
    g.localization = new game::Localization(&g);
    if (!g.localization->loadFile("data/localization/en/strings.dat", nullptr))
        std::printf("(demo) no English texts\n");
    delete g.logic;
    auto* logic = new DemoLogic(&g);
    g.logic = logic;
    g.guiReceivers.push_back(logic);
    game::setGlobalContext(&g);
    g.gui->resetCursor();

    // The test party: a leader aboard a ship and a scout ashore, the leader selected.
    game::Player* leader = addMember(*g.party, "Ann Ashdown", {5, 4, 3, 2, 3});
    addMember(*g.party, "Bo Brook", {3, 3, 5, 3, 3});
    g.party->selected = 0; // a new member is selected as it joins
    leader->params->profession = 2;
    leader->params->health = 62;
    leader->params->energy = 18;
    leader->params->food = 74;
    leader->params->water = 12;
    leader->params->xp = 40;
    game::Ship* ship = g.party->createShip();
    g.party->vessels.push_back(ship);
    ship->embark(leader);
    leader->inventory->addItem(game::createInventoryItem(1, 0, 0, 0.0, 100.0));
    leader->inventory->addItem(game::createInventoryItem(21, 0, 0, 0.0, 100.0));
    // The axe in hand: the gear panel shows its value beside the hand icon.
    if (InventoryItem* axe = leader->inventory->findItemOfType(1)) {
        axe->param2 |= 1;
        leader->equipment[0] = axe;
    }

    g.state = game::STATE_EXPLORATION;
    game::GUI& gui = *g.gui;
    gui.buildHUD();
    gui.updatePlayerPanel(leader);
    gui.updateInventorySpace(leader->inventory);
    gui.setStatusText("Ann Ashdown is looking around.");

    std::printf("(demo) size %u %u\n", W, H);
    printRect("seasonHeader", gui.seasonHeader);
    printRect("playerPanel", gui.playerPanel);
    printRect("inventoryPanel", gui.inventoryPanel);
    printRect("gearPanel", gui.gearPanel);
    if (gui.sideFiller && gui.sideFiller->getChildrenCount() > 0) printRect("filler", gui.sideFiller->getChildAt(0));
    printRect("endTurnButton", gui.endTurnButton);
    printRect("endExpeditionButton", gui.endExpeditionButton);
    printRect("menuBar", gui.menuBar);
    printRect("xpContainer", gui.xpContainer);
    for (const gui::Menu* menu : gui.menuBar->menus) {
        const std::string name = "title" + std::to_string(menu->id);
        printRect(name.c_str(), menu->titleButton);
    }
    std::fflush(stdout);

    // One line each time a menu of the bar opens or closes.
    std::vector<bool> open(gui.menuBar->menus.size(), false);
    runGuiDemoLoop(g, seconds, kMapColour, [&] {
        for (size_t i = 0; i < open.size(); ++i) {
            const gui::Menu* menu = gui.menuBar->menus[i];
            if (menu->visible == open[i]) continue;
            open[i] = menu->visible;
            const sf::Vector2i p = menu->getAbsolutePosition();
            std::printf("(demo) menu %d %s %d %d %d %d\n", menu->id, open[i] ? "open" : "closed", p.x, p.y,
                        menu->width, menu->height);
            std::fflush(stdout);
        }
    });
    return 0;
}
