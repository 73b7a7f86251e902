#pragma once
// The game of the small end-to-end demos: a window, the sprite, sound and font managers, the
// GUI routing the window's events, and a script state with the bindings; and the frame loop
// that runs until the window is closed or the time is up.
#include <SFML/Graphics.hpp>
#include <lua.hpp>

#include "app/ConfigStore.h"
#include "app/Game.h"
#include "app/GameStateId.h"
#include "app/Helpers.h"
#include "app/SoundManager.h"
#include "app/SpriteManager.h"
#include "exploration/Logic.h"
#include "map/Party.h"
#include "map/Screens.h"
#include "script/ScriptHost.h"
#include "ui/FontManager.h"
#include "ui/GUI.h"

inline void setUpDemoGame(game::Game& g, unsigned width, unsigned height, const char* title) {
    game::setScaleFactor(1);
    g.config = new ConfigStore();
    g.window = new sf::RenderWindow(sf::VideoMode(width, height), title, sf::Style::Close);
    g.window->setFramerateLimit(60);
    g.spriteManager = new SpriteManager(&g);
    g.spriteManager->applyPaletteSetting(1);
    g.soundManager = new SoundManager(&g);
    g.fonts = new game::FontManager(&g);
    g.fonts->reloadFonts();
    g.luaHandler = new ScriptHost(&g);
    g.gui = new game::GUI(&g);
    g.logic = new game::Logic(&g);
    g.screens = new game::Screens(&g);
    g.party = new game::Party(&g);
    g.state = game::STATE_EXPLORATION;
    g.systemReceivers.push_back(g.gui);
    g.luaState = luaL_newstate();
    g.luaHandler->registerBindings(g.luaState);
}

// Window events go through the game's dispatcher; `afterFrame` runs after each drawn frame.
template <class AfterFrame>
void runDemoFrames(game::Game& g, float seconds, AfterFrame afterFrame) {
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
        g.totalTime += g.frameTime;
        g.window->clear(g.spriteManager->paletteColor(3));
        g.gui->updateAndDraw(g.state);
        g.window->display();
        afterFrame();
    }
}
