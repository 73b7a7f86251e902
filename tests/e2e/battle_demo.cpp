// The battle screen on its own: the background, the frame strips and the four windows with
// "End turn" and "Flee", for screenshots and keys through xdotool. Ctrl+C returns to
// exploration, which shows an empty root over the clear colour.
//   battle_demo SCALE [SECONDS]
// Runs in a folder whose data/ holds the game's content. Prints the window's size and the
// rectangles of the windows and buttons, and "(demo) back to exploration" once the screen left.
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "GlobalContextScope.h"
#include "GuiDemo.h"
#include "HeadlessGame.h"
#include "core/Helpers.h"
#include "exploration/battle/Battle.h"

namespace {

// The colour the window is cleared to: no battle picture uses it.
const sf::Color kClearColour(20, 90, 140);

void printRect(const char* name, const gui::Widget* widget) {
    if (!widget) {
        std::printf("(demo) no %s\n", name);
        return;
    }
    const sf::Vector2i p = widget->getAbsolutePosition();
    std::printf("(demo) rect %s %d %d %d %d\n", name, p.x, p.y, widget->width, widget->height);
}

} // namespace

int main(int argc, char** argv) {
    const int s = argc > 1 ? std::max(1, std::min(2, std::atoi(argv[1]))) : 1;
    const float seconds = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 60.0f;
    game::setScaleFactor(s);
    // No taller than 768: the window opens lower on the X screen than its height alone says,
    // and a screenshot holds only what lies on the screen.
    const unsigned W = s == 1 ? 1024 : 1100;
    const unsigned H = s == 1 ? 768 : 760;

    game::Game g;
    setUpGuiDemo(g, "Derorariv battle", W, H, true);
    for (const SpriteFileEntry& entry : spriteGroupFiles(SPRITES_BATTLE))
        g.spriteManager->loadSprite(SPRITES_BATTLE, entry.file, entry.anchor, false);
    // The state switch hands events to every subsystem of its state.
    testsupport::addMissingSubsystems(g);
    testsupport::GlobalContextScope context(&g);
    g.gui->resetCursor();
    g.setState(game::STATE_BATTLE);
    game::Battle& battle = *g.battle;
    battle.start({}, {});

    const sf::Vector2u size = g.gui->getScreenSize();
    std::printf("(demo) size %u %u\n", size.x, size.y);
    printRect("player", battle.playerWindow);
    printRect("actions", battle.actionsWindow);
    printRect("opponent", battle.opponentWindow);
    printRect("log", battle.logWindow);
    printRect("endturn", battle.endTurnButton);
    printRect("flee", battle.fleeButton);
    std::fflush(stdout);

    bool announced = false;
    runGuiDemoLoop(
        g, seconds, kClearColour,
        [&] {
            if (!announced && g.state == game::STATE_EXPLORATION) {
                announced = true;
                std::printf("(demo) back to exploration\n");
                std::fflush(stdout);
            }
        },
        [&] {
            if (g.state == game::STATE_BATTLE) battle.draw();
        });
    return 0;
}
