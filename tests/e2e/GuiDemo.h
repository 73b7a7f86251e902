#pragma once
// The demos that run a whole GUI: a game with a window, the sprite, sound and font managers,
// the script host and the GUI in the exploration state, and its frame loop.
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <functional>

#include <lua.hpp>

#include "app/Game.h"
#include "core/media/VideoMode.h"
#include "core/GameStateId.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/Logic.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/windows/Window.h"
#include "map/party/Party.h"
#include "script/ScriptHost.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"

// Opens the window and makes the subsystems; the GUI gets the window events. With guiImages
// the interface images are loaded (frames, scroll arrows, corners).
inline void setUpGuiDemo(game::Game& g, const char* title, unsigned width, unsigned height, bool guiImages) {
    g.config = new ConfigStore();
    g.window = new sf::RenderWindow(sf::VideoMode(width, height), title, sf::Style::Close);
    game::keepGraphicsDriversLoaded();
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
    g.gui = new game::GUI(g.interfaceHost());
    g.logic = new game::Logic(&g);
    g.screens = new game::Screens(&g);
    g.party = new game::Party(&g);
    g.state = game::STATE_EXPLORATION;
    g.systemReceivers.push_back(g.gui);
}

// Window events go through the game's dispatcher; each frame the window is cleared to a colour,
// `drawUnderGui` draws what lies beneath the interface (a screen of the game), the GUI updates
// and draws the game state's root, and `afterFrame` runs; then "(demo) key handled" is printed
// once per key pressed before that frame. Ends when the window is closed or after `seconds`,
// printing "(demo) closed".
inline void runGuiDemoLoop(game::Game& g, float seconds, sf::Color clearColour,
                           const std::function<void()>& afterFrame,
                           const std::function<void()>& drawUnderGui = nullptr) {
    sf::Clock clock, total;
    while (g.window->isOpen() && total.getElapsedTime().asSeconds() < seconds) {
        sf::Event event;
        int keysPressed = 0;
        while (g.window->pollEvent(event)) {
            if (event.type == sf::Event::Closed) {
                g.window->close();
                break;
            }
            if (event.type == sf::Event::KeyPressed) ++keysPressed;
            g.dispatchSystemEvent(event);
        }
        if (!g.window->isOpen()) break;
        g.frameTime = clock.restart().asSeconds();
        g.window->clear(clearColour);
        if (drawUnderGui) drawUnderGui();
        g.gui->updateAndDraw(g.state);
        g.window->display();
        if (afterFrame) afterFrame();
        // Told after the frame that followed the keys: a run that sees this line knows what
        // the keys did has been drawn and reported, and can check that nothing happened.
        for (int i = 0; i < keysPressed; ++i) std::printf("(demo) key handled\n");
        if (keysPressed) std::fflush(stdout);
    }
    std::printf("(demo) closed\n");
}

// The same over the palette's background colour.
inline void runGuiDemoLoop(game::Game& g, float seconds) {
    runGuiDemoLoop(g, seconds, g.spriteManager->paletteColor(3), nullptr);
}

// A window "demoWnd" with one text button "demoBtn" in the exploration root, both handed to the
// script as the globals win and btn; runs the script, prints the button's rectangle for the
// driving shell script, then the frame loop. Returns the demo's exit status.
inline int runButtonDemo(game::Game& g, const char* buttonTitle, const char* script, float seconds) {
    auto* window = new gui::Window(&g, 40, 40, 200, 100);
    window->eventSender = g.gui;
    window->build(1);
    window->setIDFromName("demoWnd");
    g.gui->getRootWidget(game::STATE_EXPLORATION)->addWidget(window);
    auto* button = new gui::Button(&g, sf::IntRect(20, 30, 80, 20), gui::BUTTON_TEXT);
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
        return 1;
    }

    const sf::Vector2i b = button->getAbsolutePosition();
    std::printf("(demo) button %d %d %d %d\n", b.x, b.y, button->width, button->height);
    std::fflush(stdout);

    runGuiDemoLoop(g, seconds);
    return 0;
}
