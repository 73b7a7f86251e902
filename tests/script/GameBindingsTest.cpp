// What scripts read and draw through gGame: the calendar and state, extra string tables, direct
// drawing on the window, the generation mode, the input state and the statistics record. The
// commands that move the whole game are tested with the commands themselves (tests/app).
// Draws on a real window: runs under Xvfb.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <string>

#include "GlobalContextScope.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/SpriteManager.h"
#include "core/text/Localization.h"
#include "map/view/Viewport.h"
#include "world/WorldInstance.h"

namespace {

// Runs Lua chunks against a game object with real managers and, where a test asks for one, a real
// window, then checks the answers in Lua and the effects in C++. The fixture writes string files
// into a temporary working directory, fills in the game and then starts the script state, where
// `g` wraps the game. Drawing tests open the window, run a chunk and read the pixels back; this
// colour marks those that nothing has touched. The last test closes the script state itself to see
// what is freed with it.
const sf::Color kBackground(1, 2, 3);

class GameBindings : public testsupport::ScriptFixture {
protected:
    // The files, the managers and the global context are in place before the base set-up runs, and
    // the wrapper `g` comes last because it needs `gGame`. `NULL` gives scripts a null pointer,
    // which is not the same as nil.
    void SetUp() override {
        dir.write("data/extra/en/strings.dat", "greeting: Hello\nfarewell: Bye\n");
        dir.write("data/extra/de/strings.dat", "greeting: Hallo\n");
        dir.write("data/notes.dat", "greeting: Note\n");
        game.spriteManager = new SpriteManager(&game);
        game.viewport = new game::Viewport(&game, 0, 0, 64, 64, 1);
        game.world = new game::WorldInstance(&game);
        context.set(&game);
        ScriptFixture::SetUp();
        setPointer("NULL", nullptr);
        ASSERT_EQ(run("g = LuaGame(gGame)"), "");
    }

    // Opened by the tests and not by the set-up, so that drawing without a window can be tested
    // too. Clearing gives all 32 by 32 pixels a known colour.
    void openWindow() {
        game.window = new sf::RenderWindow(sf::VideoMode(32, 32), "bindings", sf::Style::None);
        game.window->clear(kBackground);
    }
    // Copies what has been drawn so far out of the window. Nothing calls `display()`, so the
    // drawing is still in the buffer that is read, and the texture has to be at least as large as
    // the window.
    sf::Image windowPixels() {
        sf::Texture texture;
        texture.create(32, 32);
        texture.update(*game.window);
        return texture.copyToImage();
    }
    // The comparison adds 1 for an exact match and 0 otherwise; a colour that is off by one step
    // in a channel does not count.
    int countPixels(const sf::Image& image, sf::Color color) {
        int count = 0;
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x) count += image.getPixel(x, y) == color;
        return count;
    }

    // The order of these members matters: `cwd` is built from `dir.path()`, so `dir` must come
    // first. They are destroyed in reverse, so the working directory object goes before the folder
    // it refers to.
    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd{dir.path()};
    testsupport::GlobalContextScope context;
};

TEST_F(GameBindings, EveryMethodReadsOrDrivesTheGame) {
    openWindow();
    sf::Image image;
    image.create(2, 2, sf::Color::White);
    SpriteRecord* sprite = game.spriteManager->addSprite(image, SPRITES_GUI);
    ASSERT_NE(sprite, nullptr);
    setPointer("sprite", sprite);
    // The values differ from one another and from zero, so a getter that reads the wrong field or
    // returns a default is noticed.
    game.difficulty = 2;
    game.season = 3;
    game.state = game::STATE_EXPLORATION;
    game.world->generationArguments.scripted = 1;
    game.statistics.var2[4] = 77;

    // A row is a label, a chunk to run and an expression that must then be true. Rows with "true"
    // merely show that the call raises no error; their effects are checked below. Button 99 and
    // key -1 do not exist and must read as not pressed, without an error.
    runCases({
        {"getDifficulty", "", "g.getDifficulty() == 2"},
        {"getSeason", "", "g.getSeason() == 3"},
        {"getState", "", "g.getState() == 1"}, // STATE_EXPLORATION
        {"readLocalizationFile", "t = LuaLocalization(g.readLocalizationFile('en', 'extra'))",
         "t.getTranslation('greeting') == 'Hello'"},
        {"fillRect", "g.fillRect{x = 1, y = 1, width = 2, height = 2}", "true"},
        {"drawSprite", "g.drawSprite(sprite, {x = 20, y = 20})", "true"},
        {"setViewportUserControllable", "g.setViewportUserControllable(false)", "true"},
        {"requestFullScreenUI", "g.requestFullScreenUI()", "true"},
        {"getStatistics", "stats = LuaStatistics(g.getStatistics())", "stats.getVar2(4) == 77"},
        {"getMode", "", "g.getMode() == 1"},
        {"isMouseButtonPressed", "", "g.isMouseButtonPressed(0) == false and g.isMouseButtonPressed(99) == false"},
        {"isKeyPressed", "", "g.isKeyPressed(0) == false and g.isKeyPressed(-1) == false"},
    });
    EXPECT_FALSE(game.viewport->userControllable);
    EXPECT_TRUE(game.relayoutRequested);
    EXPECT_EQ(sprite->sprite->getPosition(), sf::Vector2f(20, 20));
    // A rectangle at 1 with size 2 covers pixels 1 and 2, so pixel 3 still has the background. It
    // is white because the call gave no colour index.
    const sf::Image pixels = windowPixels();
    EXPECT_EQ(pixels.getPixel(1, 1), sf::Color::White);
    EXPECT_EQ(pixels.getPixel(3, 3), kBackground);
    EXPECT_NE(pixels.getPixel(20, 20), kBackground);
}

TEST_F(GameBindings, FillRectFillsExactlyItsPixelsInAPaletteColour) {
    openWindow();
    const sf::Color colour = game.spriteManager->paletteColor(0);
    // If the palette colour equalled the background, the count below would say nothing.
    ASSERT_NE(colour, kBackground);
    // With the scale applied, the 5 by 5 square would cover 10 by 10 pixels, and the count would
    // be 100 instead of 25. The factor belongs to no object, so it is set back right after the
    // call.
    game::setScaleFactor(2); // drawing is in window pixels whatever the scale
    EXPECT_EQ(run("g.fillRect{x = 10, y = 10, width = 5, height = 5, colorIndex = 0}"), "");
    game::setScaleFactor(1);
    const sf::Image pixels = windowPixels();
    EXPECT_EQ(countPixels(pixels, colour), 25);
    EXPECT_EQ(pixels.getPixel(10, 10), colour);
    // From 10 with width 5 the last pixel is 14. Pixels 9 and 15 lie just outside on either side
    // and catch a shift or a size that is off by one.
    EXPECT_EQ(pixels.getPixel(14, 14), colour);
    EXPECT_EQ(pixels.getPixel(15, 15), kBackground);
    EXPECT_EQ(pixels.getPixel(9, 9), kBackground);
}

TEST_F(GameBindings, DrawingWithoutAWindowOrWithSomethingElseDrawsNothing) {
    int number = 0;
    setPointer("notASprite", &number);
    // No window yet: nothing to draw on, and no error.
    EXPECT_EQ(run("g.fillRect{width = 4, height = 4} g.drawSprite(notASprite, {x = 1})"), "");
    openWindow();
    // A pointer to something else, a null pointer and a missing argument table are all accepted
    // and draw nothing.
    EXPECT_EQ(run("g.drawSprite(notASprite, {x = 1}) g.drawSprite(NULL, {}) g.fillRect()"), "");
    // A table in place of the sprite is a different matter: it is no pointer at all, so the call
    // raises an error that names the argument.
    EXPECT_NE(run("g.drawSprite({x = 1})").find("LuaGame.drawSprite: argument 1 (sprite): game object expected, got table"),
              std::string::npos);
    EXPECT_EQ(countPixels(windowPixels(), kBackground), 32 * 32);
}

TEST_F(GameBindings, DrawSpriteKeepsACoordinateTheTableLeavesOut) {
    openWindow();
    sf::Image image;
    image.create(1, 1, sf::Color::White);
    SpriteRecord* sprite = game.spriteManager->addSprite(image, SPRITES_GUI);
    // The sprite's earlier position supplies what the table omits: x becomes 4 and y stays 9.
    sprite->sprite->setPosition(7, 9);
    setPointer("sprite", sprite);
    EXPECT_EQ(run("g.drawSprite(sprite, {x = 4})"), "");
    EXPECT_EQ(sprite->sprite->getPosition(), sf::Vector2f(4, 9));
    EXPECT_NE(windowPixels().getPixel(4, 9), kBackground);
}

// A folder name leads to data/<folder>/<code>/strings.dat, while a file name is read straight from
// data. The two are told apart by the second argument, and the code matters just for the folder.
TEST_F(GameBindings, ReadLocalizationFileReadsAFolderByCodeOrAFileDirectly) {
    struct Case {
        const char* call;
        const char* greeting;
    };
    const Case cases[] = {
        {"g.readLocalizationFile('en', 'extra')", "Hello"},
        {"g.readLocalizationFile('de', 'extra')", "Hallo"},
        {"g.readLocalizationFile('de', 'notes.dat')", "Note"},   // the code is not used
        {"g.readLocalizationFile('en', 'missing')", ""},          // unreadable: empty texts
        {"g.readLocalizationFile('en', 'extra', 'x', 'y')", "Hello"}, // the first two arguments
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(std::string("t = LuaLocalization(") + c.call + ")"), "") << c.call;
        // The text goes through a global so that a failure shows the text that was found, not just
        // that it was wrong.
        EXPECT_EQ(run("greeting = t.getTranslation('greeting')"), "") << c.call;
        EXPECT_EQ(globalString("greeting"), c.greeting) << c.call;
    }
    // Every call makes a table of its own.
    EXPECT_TRUE(check("g.readLocalizationFile('en', 'extra') ~= g.readLocalizationFile('en', 'extra')"));
}

TEST_F(GameBindings, ScriptTablesLiveAsLongAsTheScriptState) {
    ASSERT_EQ(run("t = g.readLocalizationFile('en', 'extra') collectgarbage()"), "");
    // The raw address is kept in C++ because the Lua variable is about to be cleared, and the
    // liveness check asks by address.
    lua_getglobal(L, "t");
    const void* table = lua_touserdata(L, -1);
    lua_pop(L, 1);
    // Dropping the script's handle does not free it while the state lives: the script may have
    // kept the pointer elsewhere.
    ASSERT_EQ(run("u = t t = nil collectgarbage() collectgarbage()"), "");
    EXPECT_TRUE(game::isScriptObjectLive(table, game::ScriptObjectKind::Localization));
    EXPECT_TRUE(check("LuaLocalization(u).getTranslation('farewell') == 'Bye'"));
    // Closing the state frees it (the sanitizer run sees a leak otherwise).
    lua_close(L);
    // Both copies of the state pointer are cleared, so nothing that runs later can reach the
    // closed state through them.
    game.luaState = L = nullptr;
    EXPECT_FALSE(game::isScriptObjectLive(table, game::ScriptObjectKind::Localization));
}

} // namespace
