#pragma once
// The demos that run a whole GUI: a game with a window, the sprite, sound and font managers,
// the script host and the GUI in the exploration state, and its frame loop.
#include <SFML/Graphics.hpp>

#include <cstdio>

#include "app/ConfigStore.h"
#include "app/Game.h"
#include "app/GameStateId.h"
#include "app/SoundManager.h"
#include "app/SpriteManager.h"
#include "exploration/Logic.h"
#include "map/Party.h"
#include "map/Screens.h"
#include "script/ScriptHost.h"
#include "ui/FontManager.h"
#include "ui/GUI.h"

// Opens the window and makes the subsystems; the GUI gets the window events. With guiImages
// the interface images are loaded (frames, scroll arrows, corners).
inline void setUpGuiDemo(game::Game& g, const char* title, unsigned width, unsigned height, bool guiImages) {
    g.config = new ConfigStore();
    g.window = new sf::RenderWindow(sf::VideoMode(width, height), title, sf::Style::Close);
    g.window->setFramerateLimit(60);
    g.spriteManager = new SpriteManager(&g);
    g.spriteManager->applyPaletteSetting(1);
    if (guiImages)
        for (const SpriteFileEntry& entry : spriteGroupFiles(SPRITES_GUI))
            g.spriteManager->loadSprite(SPRITES_GUI, entry.file, entry.anchor, false);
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
}

// Window events go through the game's dispatcher; each frame the GUI updates and draws the
// game state's root. Ends when the window is closed or after `seconds`, printing "(demo) closed".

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
