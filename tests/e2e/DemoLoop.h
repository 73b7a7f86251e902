#pragma once
// The frame loop of the demos that run a whole GUI: window events go through the game's
// dispatcher, each frame the GUI updates and draws the game state's root. Ends when the window
// is closed or after `seconds`, printing "(demo) closed".
#include <SFML/Graphics.hpp>

#include <cstdio>

#include "app/Game.h"
#include "app/SpriteManager.h"
#include "ui/GUI.h"

inline void runGuiDemoLoop(game::Game& g, float seconds) {
    sf::Clock clock, total;
    while (g.window->isOpen() && total.getElapsedTime().asSeconds() < seconds) {
        sf::Event event;
        while (g.window->pollEvent(event)) {
            if (event.type == sf::Event::Closed) {
                g.window->close();
                break;
            }
            g.dispatchSystemEvent(event);
        }
        if (!g.window->isOpen()) break;
        g.frameTime = clock.restart().asSeconds();
        g.window->clear(g.spriteManager->paletteColor(3));
        g.gui->updateAndDraw(g.state);
        g.window->display();
    }
    std::printf("(demo) closed\n");
}
