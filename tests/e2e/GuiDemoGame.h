#pragma once
// A game with a real window, the GUI over the exploration state's root, a script state with
// the bindings, and one window holding one button, for the demos that xdotool clicks through.
#include <SFML/Graphics.hpp>
#include <lua.hpp>

#include <cstdio>
#include <functional>
#include <string>

#include "app/ConfigStore.h"
#include "app/Game.h"
#include "app/GameStateId.h"
#include "app/Helpers.h"
#include "app/SoundManager.h"
#include "app/SpriteManager.h"
#include "exploration/Logic.h"
#include "gui/Button.h"
#include "gui/Window.h"
#include "map/Party.h"
#include "map/Screens.h"
#include "script/ScriptHost.h"
#include "ui/FontManager.h"
#include "ui/GUI.h"

namespace demo {

class GuiDemoGame {
public:
    // `script` runs once the globals "win" and "btn" name the window and its button.
    GuiDemoGame(const char* title, const char* buttonTitle, const char* script) {
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        game::setScaleFactor(1);
        g.config = new ConfigStore();
        g.window = new sf::RenderWindow(sf::VideoMode(320, 200), title, sf::Style::Close);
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

        window = new gui::Window(&g, 40, 40, 200, 100);
        window->eventSender = g.gui;
        window->build(1);
        window->setIDFromName("demoWnd");
        g.gui->getRootWidget(game::STATE_EXPLORATION)->addWidget(window);
        button = new gui::Button(&g, sf::IntRect(20, 30, 80, 20), gui::BUTTON_TEXT);
        button->build(0);
        button->eventSender = g.gui;
        button->setTitle(buttonTitle);
        button->setIDFromName("demoBtn");
        window->addWidget(button);

        lua_pushlightuserdata(g.luaState, window);
        lua_setglobal(g.luaState, "win");
        lua_pushlightuserdata(g.luaState, button);
        lua_setglobal(g.luaState, "btn");
        if (luaL_dostring(g.luaState, script) != LUA_OK) {
            std::printf("(demo) script failed: %s\n", lua_tostring(g.luaState, -1));
            scriptFailed = true;
        }
    }

    // Prints where the button is, then runs frames until the window is closed or the time is
    // up; `drawScene` draws below the GUI each frame. Returns the program's exit status.
    int run(float seconds, const std::function<void(sf::RenderWindow&)>& drawScene = {}) {
        if (scriptFailed) return 1;
        const sf::Vector2i b = button->getAbsolutePosition();
        std::printf("(demo) button %d %d %d %d\n", b.x, b.y, button->width, button->height);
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
            if (drawScene) drawScene(*g.window);
            g.gui->updateAndDraw(g.state);
            g.window->display();
        }
        std::printf("(demo) closed\n");
        return 0;
    }

    game::Game g;
    gui::Window* window = nullptr;
    gui::Button* button = nullptr;
    bool scriptFailed = false;
};

} // namespace demo
