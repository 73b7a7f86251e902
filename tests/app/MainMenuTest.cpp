// The title screen over the real layout files and string table: the resolution and palette
// lists, the settings the options window writes, the curtain, the floating title, Escape, the
// game-type and difficulty windows, the game-over window and the social link.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "TestSupport.h"
#include "core/media/AudioDevice.h"
#include "core/media/SpriteIds.h"
#include "core/persistence/ConfigStore.h"
#include "core/platform/Launcher.h"
#include "core/platform/WebAddresses.h"
#include "core/text/Localization.h"
#include "app/states/MainMenu.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/view/ParticleSystem.h"
#include "script/ScriptHost.h"
#include "world/Weather.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

// --- The resolution table -------------------------------------------------------------------

std::vector<std::string> rowTexts(const ResolutionTable& table) {
    // Goes by count rather than by the extent of records, so a longer record array would not add
    // rows to the list.
    std::vector<std::string> texts;
    for (int i = 0; i < table.count; ++i) texts.push_back(resolutionRowText(table.records[static_cast<size_t>(i)]));
    return texts;
}

// The expected list is the eight usual sizes followed by each case's tail. Both desktops that are
// 1080 high get nine rows, their own row standing where the others have 1920 * 1080; the other
// desktops here get ten. Width alone does not pick the scale: 2560 x 1080 gets 3x, while the wider
// 2879 x 1000 gets 2x.
TEST(ResolutionTable, TheDesktopRowEndsTheUsualSizes) {
    const std::vector<std::string> usual = {"800 * 600 * 2x",  "1024 * 768 * 2x", "1280 * 720 * 2x",
                                            "1280 * 768 * 2x", "1280 * 800 * 2x", "1440 * 900 * 2x",
                                            "1600 * 900 * 2x", "1680 * 1050 * 3x"};
    struct Case {
        int width, height;
        std::vector<std::string> tail; // the rows after the eight usual ones
    };
    const Case cases[] = {
        // A full-HD desktop is its own row; the table has 9 rows.
        {1920, 1080, {"1920 * 1080 * 3x"}},
        {1366, 768, {"1920 * 1080 * 3x", "1366 * 768 * 2x"}},
        {3840, 2160, {"1920 * 1080 * 3x", "3840 * 2160 * 4x"}},
        {1280, 1024, {"1920 * 1080 * 3x", "1280 * 1024 * 3x"}},
        {2560, 1080, {"2560 * 1080 * 3x"}},
        {2880, 1800, {"1920 * 1080 * 3x", "2880 * 1800 * 4x"}},
        {2879, 1000, {"1920 * 1080 * 3x", "2879 * 1000 * 2x"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected = usual;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(rowTexts(makeResolutionTable(c.width, c.height)), expected) << c.width << " x " << c.height;
    }
}

TEST(ResolutionTable, TheLastRowOfTheSizeIsChosen) {
    // A 1280 x 720 desktop repeats row 2: its own row, the last, is the one selected.
    const ResolutionTable small = makeResolutionTable(1280, 720);
    // Eight usual sizes, the 1920 x 1080 row and the desktop's own row make ten, so the repeated
    // 1280 x 720 stands at both index 2 and index 9.
    ASSERT_EQ(small.count, 10);
    EXPECT_EQ(resolutionRowFor(small, 1280, 720), 9);
    // With a 1920 x 1200 desktop the size occurs once, among the usual rows, so the same lookup
    // gives 2.
    EXPECT_EQ(resolutionRowFor(makeResolutionTable(1920, 1200), 1280, 720), 2);
    EXPECT_EQ(resolutionRowFor(small, 0, 0), -1);
    // Both sides must match exactly: one pixel more in height is a size of no row and gives -1,
    // not the nearest row.
    EXPECT_EQ(resolutionRowFor(small, 1280, 721), -1);
}

// --- The title and the curtain ----------------------------------------------------------------

TEST(TitleLayout, TheTitleFloatsAboveTheNewGameWindow) {
    EXPECT_EQ(titleGap(600, 2), 38);
    EXPECT_EQ(titleGap(720, 2), 80);
    EXPECT_EQ(titleGap(600, 1), 49); // (600 - 300) x 0.08 = 24, less 6
    // Never above 70 x s from the top; the bob swings 5 x s up and down.
    EXPECT_EQ(titleBottom(100, 720, 2, 0.0f), 140);
    // The gap for 720 at scale 2 is 80, so 354 - 80 = 274. The last argument is an angle in
    // degrees: at 90 the sine is 1 and adds 5 x 2 = 10, at 270 it takes 10 away. In the line
    // before, 100 - 80 = 20 lies above the limit of 70 x 2, so 140 is returned.
    EXPECT_EQ(titleBottom(354, 720, 2, 0.0f), 274);
    EXPECT_EQ(titleBottom(354, 720, 2, 90.0f), 284);
    EXPECT_EQ(titleBottom(354, 720, 2, 270.0f), 264);
    // The scene moves up 20 pixels on a 600-pixel screen at scale 2.
    EXPECT_EQ(sceneOrigin(800, 600, 2), sf::Vector2i(400 - 960, 300 - 540 - 20));
    // Each pair is half the screen less half the scaled picture, 960 x 540 at scale 2. The last
    // term is an extra lift that depends on the screen: 16 at 720 high, 40 at 768, and none at
    // 1080 with scale 3.
    EXPECT_EQ(sceneOrigin(1280, 720, 2), sf::Vector2i(640 - 960, 360 - 540 - 16));
    EXPECT_EQ(sceneOrigin(1366, 768, 2), sf::Vector2i(683 - 960, 384 - 540 - 40));
    EXPECT_EQ(sceneOrigin(1920, 1080, 3), sf::Vector2i(960 - 1440, 540 - 810));
}

TEST(CurtainLayout, CoversAllAtRestAndNothingOnceOpen) {
    // A negative progress is the waiting time before the curtain moves and must give the same
    // rectangles as 0. The odd height of 721 checks the rounding: the upper half gets 360 rows and
    // the lower 361, so no row is left uncovered between them.
    for (float progress : {-0.035f, 0.0f}) {
        const auto halves = curtainHalves(progress, 1280, 721);
        EXPECT_EQ(halves[0], sf::IntRect(0, 0, 1280, 360));
        EXPECT_EQ(halves[1], sf::IntRect(0, 360, 1280, 361));
    }
    // Halfway, each half has moved by half its own height of 360: the upper from 0 to -180, the
    // lower from 360 to 540. Their sizes stay the same.
    const auto half = curtainHalves(0.5f, 1280, 720);
    EXPECT_EQ(half[0], sf::IntRect(0, -180, 1280, 360));
    EXPECT_EQ(half[1], sf::IntRect(0, 540, 1280, 360));
    // Compared with inequalities because a half may travel past the edge; what counts is that
    // neither still reaches into rows 0 to 719.
    const auto open = curtainHalves(1.0f, 1280, 720);
    EXPECT_LE(open[0].top + open[0].height, 0);
    EXPECT_GE(open[1].top, 720);
}

// --- The menu over its layout files ---------------------------------------------------------------

const char* const kSettings = "fullscreen=no\nwidth=1280\nheight=720\nscale=2\nmusic=yes\nsfx=yes\n"
                              "warmcolors=no\npal=0\n";

// Fixture with a whole game at scale 2 around a real menu and GUI. The gui and menu pointers are
// shortcuts to the objects also stored in g. The context scope is declared after world, so it is
// destroyed first, while the game it was set to still exists.
class MainMenuTest : public ::testing::Test {
protected:
    guitest::GuiWorld world{2};
    Game& g = world.game;
    GUI* gui = nullptr;
    MainMenu* menu = nullptr;

    void SetUp() override {
        // The layouts and strings come from the source tree but are copied into the test's own
        // folder, so a test can overwrite its copy, as the one with unreadable layouts does.
        const fs::path source = fs::path(DERORARIV_SOURCE_DIR) / "data";
        const fs::path data = world.dir.path() / "data";
        // copy_file does not make missing folders, so the target folders have to exist before each
        // group of copies.
        fs::create_directories(data / "interfaces");
        for (const char* name : {"newgame.gui", "options.gui", "gametype.gui", "difficulty_options.gui"})
            fs::copy_file(source / "interfaces" / name, data / "interfaces" / name);
        fs::create_directories(data / "localization" / "en");
        for (const char* name : {"strings.dat", "meta.dat"})
            fs::copy_file(source / "localization" / "en" / name, data / "localization" / "en" / name);
        useSettings(kSettings);

        g.localization = new Localization(&g);
        g.localization->setLanguage("en");
        g.luaHandler = new ScriptHost(&g);
        g.gui = gui = new GUI(g.interfaceHost());
        g.particles = new ParticleSystem(&g);
        g.weather = new Weather(&g);
        g.mainMenu = menu = new MainMenu(&g);
        context.set(&g);
        g.state = STATE_MAIN_MENU;
        // The desktop differs from the 1280 x 720 in the settings on purpose: the resolution list
        // then has ten rows, with the desktop's last and the selected one at index 2.
        g.desktopWidth = 1366;
        g.desktopHeight = 768;
        // Keys sent through the game have both the GUI and the menu as receivers, while GUI events
        // have the menu alone. Tests that send a click therefore exercise the menu's handler and
        // not the GUI's own.
        g.systemReceivers = {gui, menu};
        g.guiReceivers = {menu};
        // The positions expected in the tests follow from this size unless a test changes it: the
        // centre is at 640, and 0.8 x 720 gives the 576 used for the windows.
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
        // The scene's sprites, as plain pictures where the real ones would be.
        while (g.spriteManager->groupSprites(SPRITES_TOWN).size() < TOWN_IMAGE_BACKGROUND)
            g.spriteManager->addSprite(guitest::solidImage(1, 1), SPRITES_TOWN);
        // The loop above fills the group up to just below TOWN_IMAGE_BACKGROUND, so this picture
        // lands on exactly that index. Its even grey lets the scene test tell smoke from picture,
        // and 960 x 540 at scale 2 is larger than the screen.
        g.spriteManager->addSprite(guitest::solidImage(960, 540, sf::Color(128, 128, 128)), SPRITES_TOWN);
        // The smoke's particles: white dots, up to the last entry the chimneys use.
        while (g.spriteManager->groupSprites(SPRITES_EFFECTS).size() <= PARTICLE_SPRITE_BLUE)
            g.spriteManager->addSprite(guitest::solidImage(3, 3), SPRITES_EFFECTS);
    }

    // Makes a new store instead of loading into the old one, so a key left out of the text is
    // really absent; the test without a stored palette number depends on that. A pointer to the
    // earlier store is dangling after this call.
    void useSettings(const std::string& text) {
        world.dir.write("conf.dat", text);
        delete g.config;
        g.config = new ConfigStore();
        g.config->load(world.dir.file("conf.dat"));
    }

    // Compares the whole output, so a layout that could not be read, which adds lines of its own,
    // fails the test that called this. Tests that expect such lines call menu->build() directly.
    void build() {
        testing::internal::CaptureStdout();
        menu->build();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Mainmenu init\n");
    }
    // One GUI frame without drawing: the deletion pass.
    void frame() {
        g.frameTime = 0.016f;
        gui->updateAndDrawOn(nullptr, g.state);
    }
    // Searches below the windows too, and gives null for a widget of another type. A removed
    // widget stays in the tree until the deletion pass, so one marked pendingRemoval counts as
    // missing; a test can thus ask for a closed window without running a frame first.
    template <class T = gui::Widget>
    T* find(const char* name) {
        gui::Widget* found = gui->getRootWidget(STATE_MAIN_MENU)->getWidgetWithID(hash(name), true);
        return found && !found->pendingRemoval ? dynamic_cast<T*>(found) : nullptr;
    }
    // Goes through the game's dispatch rather than calling the menu, so the receivers set in SetUp
    // are part of what is tested. In param1 a list event carries the row and a covered transition
    // its id.
    void send(int type, gui::Widget* source, int param1 = -1) { g.dispatchGuiEvent(gui::Event{type, source, param1}); }
    // Does both halves of a click: the list changes its row first, then the menu hears of it, so a
    // handler that reads the list sees the new row. The assertion leaves only this helper, not the
    // calling test.
    void selectRow(const char* listName, int row) {
        auto* list = find<gui::List>(listName);
        ASSERT_NE(list, nullptr) << listName;
        list->selectRow(row);
        send(gui::EVENT_LIST_ITEM_SELECTED, list, row);
    }
    void toggle(const char* boxName) {
        auto* box = find<gui::CheckBox>(boxName);
        ASSERT_NE(box, nullptr) << boxName;
        // The box is flipped before the event goes out, so the menu finds it in its new state, as
        // with a selected row.
        box->setOn(!box->isOn());
        send(gui::EVENT_CHECKBOX_TOGGLED, box);
    }
    std::vector<std::string> rows(const char* listName) {
        std::vector<std::string> titles;
        auto* list = find<gui::List>(listName);
        // A missing list gives no titles, so the caller's comparison fails instead of the test
        // crashing on a null pointer.
        if (!list) return titles;
        for (int i = 0; i < list->getDataSource()->countItems(); ++i)
            titles.push_back(list->getDataSource()->getItemAtIndex(i)->title);
        return titles;
    }
    // Runs the curtain until it has opened; the number of frames it took.
    int openCurtain(float dt) {
        // drawCurtainOn also advances the curtain, and does so without a target. The limit of
        // 10000 frames ends the test with a failure, not a hang, should the curtain never finish.
        // Frames run before the call are not counted.
        int frames = 0;
        while (menu->curtainActive && frames < 10000) {
            menu->drawCurtainOn(nullptr, dt);
            ++frames;
        }
        return frames;
    }
    static sf::Event key(sf::Keyboard::Key code) { return guitest::keyEvent(code); }
    testsupport::GlobalContextScope context;
};

TEST_F(MainMenuTest, BuildsTheWindowsTextsAndTitleInTheMenuRoot) {
    build();
    ASSERT_NE(menu->newGameWindow, nullptr);
    for (const char* name : {"startBtn", "loadBtn", "optsBtn", "exitBtn"}) EXPECT_NE(find(name), nullptr) << name;
    // The options are made together with the menu and kept hidden, so their lists and boxes can be
    // found and changed before the window is ever opened.
    ASSERT_NE(menu->optionsWindow, nullptr);
    EXPECT_FALSE(menu->optionsWindow->visible);
    for (const char* name : {"resList", "palList", "fullCB", "warmCB", "musCB", "sfxCB", "closeOptions"})
        EXPECT_NE(menu->optionsWindow->getWidgetWithID(hash(name), true), nullptr) << name;
    EXPECT_EQ(menu->footerText->getText(), "Settle, explore and survive the seasons");
    EXPECT_EQ(menu->buildText->getText(), "Dev Build 7");
    EXPECT_EQ(menu->socialText->getText(), kSocialHandle);
    // These three texts hang directly in the menu's root and not in a window, so hiding the
    // new-game window does not hide them; the game-over window has to hide the footer and the
    // build text itself.
    for (gui::Text* text : {menu->footerText, menu->buildText, menu->socialText}) {
        EXPECT_EQ(text->parent, gui->getRootWidget(STATE_MAIN_MENU));
        EXPECT_TRUE(text->shadowed);
        EXPECT_EQ(text->shadowDirection, gui::SHADOW_BORDER);
    }
    // While the curtain is closed the menu and the cursor wait.
    EXPECT_FALSE(menu->newGameWindow->visible);
    EXPECT_FALSE(gui->cursorVisible);
    for (const auto& plume : menu->plumes) EXPECT_EQ(plume.size(), 2u);
    // The new-game window stands at 0.8 x h - its height + 5 x s.
    EXPECT_EQ(menu->newGameWindow->y, 576 - menu->newGameWindow->height + 10);
}

TEST_F(MainMenuTest, ATitleLayoutThatCannotBeReadIsReportedAsTheMenuIsBuilt) {
    const fs::path folder = world.dir.path() / "data" / "interfaces";
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {{"newgame.gui", "Mainmenu: no title menu"}, {"options.gui", "Mainmenu: no options window"}};
    for (const Case& c : cases) {
        // The menu is built twice without a reset, each time with one damaged layout, so the state
        // checked after the loop is that of the second build, where only the options are missing.
        SCOPED_TRACE(c.file);
        const std::string good = world.dir.read("data/interfaces/" + std::string(c.file));
        world.dir.write("data/interfaces/" + std::string(c.file), testsupport::noiseBytes(1500));
        testing::internal::CaptureStdout();
        menu->build();
        const std::string out = testing::internal::GetCapturedStdout();
        // The good file goes back before the checks and before the next case, so each build meets
        // a single damaged layout.
        world.dir.write("data/interfaces/" + std::string(c.file), good);
        // The loader's line must name the file by its path relative to the game folder, which
        // tells a player which one to replace.
        EXPECT_EQ(testsupport::linesContaining(out, (folder / c.file).lexically_relative(world.dir.path()).string()), 1)
            << out;
        EXPECT_EQ(testsupport::linesContaining(out, c.says), 1) << out;
        // The report, then nothing more than the menu's own first line.
        EXPECT_EQ(testsupport::linesContaining(out, ""), 3) << out;
    }
    // The other window is still made when one is missing.
    EXPECT_NE(menu->newGameWindow, nullptr);
    EXPECT_EQ(menu->optionsWindow, nullptr);
}

TEST_F(MainMenuTest, TheCurtainOpensAndShowsTheMenu) {
    build();
    // Covered for the first 0.22 seconds.
    for (int i = 0; i < 21; ++i) menu->drawCurtainOn(nullptr, 0.01f);
    EXPECT_LE(menu->curtainProgress, 0.0f);
    EXPECT_TRUE(menu->curtainActive);
    const int frames = openCurtain(0.01f);
    // About 3.2 seconds after the start, at 1.12 it is gone for good.
    EXPECT_GT(frames, 280);
    EXPECT_LT(frames, 360);
    EXPECT_FALSE(menu->curtainActive);
    // Progress returns to 0 once the curtain is done, the same value as when it is closed. Code
    // that needs to know whether it still covers the screen must therefore ask curtainActive.
    EXPECT_EQ(menu->curtainProgress, 0.0f);
    EXPECT_TRUE(menu->newGameWindow->visible);
    EXPECT_TRUE(gui->cursorVisible);
    // Later entries show the menu at once.
    gui->reset();
    // The curtain belongs to the first entry: curtainActive stays false through the reset and the
    // new build, so the window is visible without a further frame.
    build();
    EXPECT_TRUE(menu->newGameWindow->visible);
}

TEST_F(MainMenuTest, TheCurtainDrawsInTheBackgroundColourUntilItHasOpened) {
    build();
    guitest::Canvas canvas(1280, 720);
    // A step of zero draws the curtain without moving it. The points are two opposite corners and
    // the rows 359 and 360 on either side of the seam.
    menu->drawCurtainOn(&canvas.target(), 0.0f);
    const sf::Color background = g.spriteManager->paletteColor(3);
    for (sf::Vector2i p : {sf::Vector2i(0, 0), sf::Vector2i(640, 359), sf::Vector2i(640, 360), sf::Vector2i(1279, 719)})
        EXPECT_TRUE(guitest::colorNear(canvas.at(p.x, p.y), background)) << p.x << "," << p.y;
    openCurtain(0.05f);
    // A fresh canvas, since the first one already holds the closed curtain. Its own background
    // must still be there after the call, which shows that a finished curtain draws nothing.
    guitest::Canvas after(1280, 720);
    menu->drawCurtainOn(&after.target(), 0.05f);
    EXPECT_TRUE(guitest::colorNear(after.at(640, 360), guitest::kBackground));
}

TEST_F(MainMenuTest, TheTitleFloatsAboveTheNewGameWindow) {
    build();
    // A zero step places everything for the present screen size and leaves the bob at its start,
    // where it adds nothing.
    menu->update(0.0f);
    gui::Window* newGame = menu->newGameWindow;
    EXPECT_EQ(newGame->x, 640 - newGame->width / 2);
    EXPECT_EQ(menu->titleImage->x, 640);
    // The 80 is titleGap(720, 2); after the change to 600 pixels below it becomes titleGap(600, 2)
    // = 38.
    EXPECT_EQ(menu->titleImage->y, newGame->y - 80);
    // The layout is worked out again from the screen size in update, so a resized window needs no
    // new build: the same widgets move.
    gui->screenSizeWithoutWindow = sf::Vector2u(800, 600);
    menu->update(0.0f);
    EXPECT_EQ(menu->titleImage->y, newGame->y - 38);
    EXPECT_EQ(menu->titleImage->x, 400);
    EXPECT_EQ(menu->footerText->y, 600 - 50);
    EXPECT_EQ(menu->buildText->width, 800 - 30);
    // A quarter turn of the bob later it stands 10 pixels lower.
    menu->update(90.0f / 70.0f);
    // The bob turns 70 degrees a second, so 90 / 70 seconds bring it to 90 degrees and the full
    // swing of 5 x 2 = 10 pixels. y grows downwards, so adding means lower.
    EXPECT_EQ(menu->titleImage->y, newGame->y - 38 + 10);
}

TEST_F(MainMenuTest, ResolutionListFromTheDesktopWithTheSettingSelected) {
    build();
    const std::vector<std::string> texts = rows("resList");
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[8], "1920 * 1080 * 3x");
    EXPECT_EQ(texts[9], "1366 * 768 * 2x");
    // The setting is 1280 x 720, the third of the usual sizes, and not the desktop's size, which
    // is the last row.
    EXPECT_EQ(find<gui::List>("resList")->getSelectedRow(), 2);
    // A size of no row leaves the list without a selection.
    gui->reset();
    useSettings("width=0\nheight=0\npal=0\n");
    build();
    EXPECT_EQ(find<gui::List>("resList")->getSelectedRow(), -1);
}

TEST_F(MainMenuTest, PaletteRowsWriteTheNumberAndShowTheirPalette) {
    build();
    const std::vector<std::string> names = rows("palList");
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[0], "Seasons");
    EXPECT_EQ(names[3], "Sunflower");
    EXPECT_EQ(find<gui::List>("palList")->getSelectedRow(), 0);
    // Three numberings meet here: the row in the list, the number stored under pal and the palette
    // put in force. Row 3, for example, stores 1 and shows palette 7. Row 0 comes back in the
    // middle and at the end to check the return from a fixed palette to the game's own.
    const struct {
        int row;
        const char* pal;
        int palette;
    } cases[] = {{3, "1", 7}, {0, "0", 1}, {1, "6", 12}, {2, "5", 11}, {4, "2", 10},
                 {5, "4", 8}, {6, "3", 9},  {7, "7", 14}, {8, "8", 15}, {0, "0", 1}};
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        selectRow("palList", c.row);
        EXPECT_EQ(g.config->getValue("pal"), c.pal) << "row " << c.row;
        EXPECT_EQ(g.spriteManager->currentPalette(), c.palette) << "row " << c.row;
    }
    // The message would appear if a stored number or a row were used as a palette without going
    // through the row table.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("no palette"), std::string::npos);
    // The stored number selects its row when the menu is built again.
    selectRow("palList", 6);
    gui->reset();
    build();
    // Row 6 stored the number 3, so the build has to look for the row that holds 3; taking the
    // number as a row would select Sunflower.
    EXPECT_EQ(find<gui::List>("palList")->getSelectedRow(), 6);
}

TEST_F(MainMenuTest, PaletteRowsStayInsideThePaletteTableWithoutAStoredNumber) {
    // Leaves pal out of the store, so the palette can't be found by reading the setting back after
    // it was written; it has to come from the chosen row.
    useSettings("music=yes\nsfx=yes\n");
    build();
    testing::internal::CaptureStdout();
    for (int row = 0; row < kPaletteRowCount; ++row) {
        selectRow("palList", row);
        EXPECT_EQ(g.spriteManager->currentPalette(), kPaletteRows[row].palette) << "row " << row;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("no palette"), std::string::npos) << out;
    // Choosing a row recolours the game but does not add the missing key, so the choice is not
    // kept in this store.
    EXPECT_FALSE(g.config->hasKey("pal"));
}

TEST_F(MainMenuTest, CheckBoxesShowAndWriteTheirSettings) {
    // sfx and warmcolors are the opposite of the usual test settings, so a box that ignores the
    // store shows up. The store must be replaced before the build, which is where the boxes get
    // their state.
    useSettings("fullscreen=no\nwidth=1280\nheight=720\nmusic=yes\nsfx=no\nwarmcolors=yes\npal=0\n");
    build();
    EXPECT_FALSE(find<gui::CheckBox>("fullCB")->isOn());
    EXPECT_TRUE(find<gui::CheckBox>("warmCB")->isOn());
    EXPECT_TRUE(find<gui::CheckBox>("musCB")->isOn());
    EXPECT_FALSE(find<gui::CheckBox>("sfxCB")->isOn());
    toggle("sfxCB");
    EXPECT_EQ(g.config->getValue("sfx"), "yes");
    toggle("warmCB");
    EXPECT_EQ(g.config->getValue("warmcolors"), "no");
    MusicStream* menuMusic = g.soundManager->getMusic(0);
    ASSERT_NE(menuMusic, nullptr);
    toggle("musCB");
    EXPECT_EQ(g.config->getValue("music"), "no");
    // Stopped and paused are both accepted here; the stream just may not go on playing.
    EXPECT_NE(menuMusic->getStatus(), AudioStatus::Playing);
    toggle("musCB");
    EXPECT_EQ(g.config->getValue("music"), "yes");
    // SetUp assigns the state directly instead of entering the menu through setState, so it is the
    // box switched back on that starts the stream.
    EXPECT_EQ(menuMusic->getStatus(), AudioStatus::Playing);
}

TEST_F(MainMenuTest, TheFullScreenBoxFollowsASwitchMadeOutsideTheOptions) {
    useSettings("fullscreen=no\nwidth=1280\nheight=720\n");
    build();
    openCurtain(0.05f);
    send(gui::EVENT_BUTTON_CLICKED, find("optsBtn"));
    ASSERT_TRUE(menu->optionsWindow->visible);
    auto* box = find<gui::CheckBox>("fullCB");
    ASSERT_NE(box, nullptr);
    // Alt+Return switches the setting and recreates the window, the options still open.
    g.config->setValue("fullscreen", "yes");
    menu->windowChanged();
    // Nobody touched the box: windowChanged reads the setting again and puts the box in line with
    // it.
    EXPECT_TRUE(box->isOn());
    // A full screen the display refuses leaves the setting off: so is the box.
    g.config->setValue("fullscreen", "no");
    menu->windowChanged();
    EXPECT_FALSE(box->isOn());
    // A window recreated after the GUI threw the options away touches nothing.
    gui->reset();
    // The reset followed by the deletion pass destroys the options window, and box with it. The
    // last windowChanged has no expectation after it: the check is that the menu does not use its
    // old pointers.
    frame();
    g.config->setValue("fullscreen", "yes");
    menu->windowChanged();
}

TEST_F(MainMenuTest, WarmColoursReapplyOnlyTheGamesOwnPalette) {
    build();
    // A re-applied palette is chosen again: the one before it is then the same one.
    ASSERT_NE(g.spriteManager->previousPalette(), 1);
    toggle("warmCB");
    EXPECT_EQ(g.config->getValue("warmcolors"), "yes");
    // Palette 1 was already in force, so choosing it again moves it into the place of the previous
    // one while the current one stays the same. That is the trace that tells a reapplied palette
    // from an untouched one.
    EXPECT_EQ(g.spriteManager->previousPalette(), 1);
    EXPECT_EQ(g.spriteManager->currentPalette(), 1);

    useSettings(std::string(kSettings) + "");
    g.config->setValue("pal", "3");
    // Setting 3 puts palette 9 in force and makes 1 the previous one. Had the toggle below chosen
    // 9 again, the previous palette would be 9 and no longer 1.
    g.spriteManager->applyPaletteSetting(1); // the fixed palette 9 is in force
    ASSERT_EQ(g.spriteManager->currentPalette(), 9);
    toggle("warmCB");
    // The box is still on from the first toggle although the new store says no, so this toggle
    // switches it off and the setting ends as no.
    EXPECT_EQ(g.config->getValue("warmcolors"), "no");
    EXPECT_EQ(g.spriteManager->previousPalette(), 1) << "a fixed palette is not chosen again";
}

TEST_F(MainMenuTest, EscapeClosesOnlyAnOpenOptionsWindow) {
    build();
    openCurtain(0.05f);
    // With the options closed Escape has nothing to close, and the new-game window must stay as it
    // is.
    g.dispatchSystemEvent(key(sf::Keyboard::Escape));
    EXPECT_TRUE(menu->newGameWindow->visible);
    EXPECT_FALSE(menu->optionsWindow->visible);

    send(gui::EVENT_BUTTON_CLICKED, find("optsBtn"));
    EXPECT_TRUE(menu->optionsWindow->visible);
    // The two windows take turns: opening the options hides the new-game window, and each way of
    // closing them brings it back.
    EXPECT_FALSE(menu->newGameWindow->visible);
    g.dispatchSystemEvent(key(sf::Keyboard::Escape));
    EXPECT_FALSE(menu->optionsWindow->visible);
    EXPECT_TRUE(menu->newGameWindow->visible);

    // The numeric close button does the same.
    send(gui::EVENT_BUTTON_CLICKED, find("optsBtn"));
    auto* other = gui->createButton("x", sf::IntRect(0, 0, 10, 10), MainMenu::kCloseOptionsId, 3);
    menu->optionsWindow->addWidget(other);
    send(gui::EVENT_BUTTON_CLICKED, other);
    EXPECT_FALSE(menu->optionsWindow->visible);
    EXPECT_TRUE(menu->newGameWindow->visible);
}

TEST_F(MainMenuTest, StartOpensTheGameTypeWindowAndStoryTheDifficulties) {
    build();
    send(gui::EVENT_BUTTON_CLICKED, find("startBtn"));
    gui::Widget* gameType = find("gameModeWnd");
    ASSERT_NE(gameType, nullptr);
    for (const char* name : {"gmStory", "gmQuickGame", "closeModeWnd"}) EXPECT_NE(find(name), nullptr) << name;
    // The window's close button works through a binding in the GUI that pairs the button's id with
    // the window to close, so each window opened here has to register its own.
    ASSERT_EQ(gui->bindings.size(), 1u);
    EXPECT_EQ(gui->bindings[0]->kind, BINDING_CLOSE);
    EXPECT_EQ(gui->bindings[0]->target, gameType);
    EXPECT_EQ(gui->bindings[0]->widgetId, hash("closeModeWnd"));

    send(gui::EVENT_BUTTON_CLICKED, find("gmStory"));
    // The window is only marked until a frame runs the deletion pass, so this pointer can still be
    // read.
    EXPECT_TRUE(gameType->pendingRemoval);
    gui::Widget* difficulty = find("difficultyWnd");
    ASSERT_NE(difficulty, nullptr);
    // 576 is 0.8 x 720. The new-game window stands 5 x 2 = 10 pixels lower than this, as its own
    // position adds that offset.
    EXPECT_EQ(difficulty->y, 576 - menu->newGameWindow->height);
    EXPECT_EQ(rows("optionsList"), (std::vector<std::string>{"Easy", "Normal", "Hard"}));
    auto* levels = find<gui::List>("optionsList");
    EXPECT_EQ(levels->getSelectedRow(), 1);
    EXPECT_EQ(levels->getDataSource()->getItemAtIndex(0)->textAlignment, gui::TEXT_ALIGN_CENTER);
    EXPECT_EQ(gui->bindings.back()->target, difficulty);
    EXPECT_EQ(gui->bindings.back()->widgetId, hash("closeDiffWnd"));
    EXPECT_NE(find("beginGameStory"), nullptr);

    send(gui::EVENT_BUTTON_CLICKED, find("beginGameStory"));
    // The click starts a transition. Its id is 2, while 1 is the id that brings up the game-over
    // window once the screen is covered, so the two must not be mixed up.
    EXPECT_TRUE(gui->transitionActive);
    EXPECT_EQ(gui->transitionType, 1);
    EXPECT_EQ(gui->transitionId, 2);
}

TEST_F(MainMenuTest, GameOverWindowAndTheWayBack) {
    build();
    openCurtain(0.05f);
    MusicStream* menuMusic = g.soundManager->getMusic(0);
    MusicStream* gameOverMusic = g.soundManager->getMusic(3);
    ASSERT_TRUE(menuMusic && gameOverMusic);
    // Playing the menu music and setting the loop first give the later checks something to change:
    // the one has to stop and the other has to be cleared.
    menuMusic->play();
    gameOverMusic->setLoop(true);
    // Stands for the moment when the transition with id 1 hides the whole screen; the windows are
    // exchanged at that point.
    send(gui::EVENT_TRANSITION_COVERED, nullptr, 1);
    gui::Window* window = menu->gameOverWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent, gui->getRootWidget(STATE_MAIN_MENU));
    EXPECT_EQ(sf::Vector2i(window->width, window->height), sf::Vector2i(628, 444));
    // The position is that of a 628 x 444 window in the middle third, raised by 12 pixels.
    EXPECT_EQ(window->y, gui->getWindowRect(444, WINDOW_MIDDLE_THIRD, 628).y - 12);
    EXPECT_FALSE(menu->footerText->visible);
    EXPECT_FALSE(menu->buildText->visible);
    EXPECT_FALSE(menu->newGameWindow->visible);
    EXPECT_EQ(gameOverMusic->getStatus(), AudioStatus::Playing);
    EXPECT_FALSE(gameOverMusic->getLoop());
    EXPECT_NE(menuMusic->getStatus(), AudioStatus::Playing);
    // The message is an unnamed child of the window, so it is looked for by its text among the
    // direct children.
    bool sad = false;
    for (gui::Widget* child : window->children)
        if (auto* text = dynamic_cast<gui::Text*>(child)) sad = sad || text->getText() == "Sadly, all of your men died ...";
    EXPECT_TRUE(sad);

    gui::Widget* back = window->getWidgetWithID(MainMenu::kBackToMenuId, true);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->height, 38);
    send(gui::EVENT_BUTTON_CLICKED, back);
    // Going back undoes each change made on the way in: the texts and the new-game window return
    // and the two streams swap again. The window itself is marked and goes with the next deletion
    // pass.
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_TRUE(menu->footerText->visible);
    EXPECT_TRUE(menu->buildText->visible);
    EXPECT_TRUE(menu->newGameWindow->visible);
    EXPECT_NE(gameOverMusic->getStatus(), AudioStatus::Playing);
    EXPECT_EQ(menuMusic->getStatus(), AudioStatus::Playing);
}

// Kept outside the test because recordLaunch is a free function and has no other place to store
// what it gets. It outlives a single test, so it is cleared before use.
std::vector<std::vector<std::string>> g_launched;
int recordLaunch(const std::vector<std::string>& argv) {
    g_launched.push_back(argv);
    return 0;
}

TEST_F(MainMenuTest, TheSocialTextOpensTheSocialPage) {
    build();
    g_launched.clear();
    SpawnFunction previous = setSpawnFunction(&recordLaunch);
    // A click on the footer is the counter-check: both are texts that send the same event, so the
    // menu has to compare the source.
    send(gui::EVENT_TEXT_CLICKED, menu->footerText);
    EXPECT_TRUE(g_launched.empty());
    send(gui::EVENT_TEXT_CLICKED, menu->socialText);
    // The earlier function is put back before the assertion, which could leave the test early and
    // keep the recorder in place for the tests that follow.
    setSpawnFunction(previous);
    ASSERT_EQ(g_launched.size(), 1u);
    EXPECT_EQ(g_launched[0], webPageLaunchArguments(kSocialPageAddress));
}

TEST_F(MainMenuTest, WidgetsThrownAwayByTheGuiAreNotTouched) {
    build();
    gui->reset();
    // A frame of the generation screen runs the menu's update over an emptied root.
    menu->update(0.1f);
    // This button has the id that opens the options, but the options window is gone after the
    // reset, so the handler has to cope without one. The curtain that opens next would likewise
    // show a new-game window that no longer exists.
    gui::Button* stray = gui->createButton("x", sf::IntRect(0, 0, 1, 1), hash("optsBtn"), 3);
    gui->getRootWidget(STATE_MAIN_MENU)->addWidget(stray);
    send(gui::EVENT_BUTTON_CLICKED, stray);
    openCurtain(0.5f);
    EXPECT_FALSE(menu->curtainActive);
    // Building twice without a reset leaves one set of windows.
    build();
    build();
    // The deletion pass comes before the count, since windows replaced by the second build may
    // still be among the root's children until then.
    frame();
    int windows = 0;
    for (gui::Widget* child : gui->getRootWidget(STATE_MAIN_MENU)->children)
        windows += child->id == hash("newGameWnd");
    EXPECT_EQ(windows, 1);
}

TEST_F(MainMenuTest, TheWeatherAdvancesEveryTwoSecondsOnTheTitleScreenOnly) {
    // Counts the calls in place of the weather's real step, so the result depends on the menu's
    // timing alone.
    struct CountingWeather : Weather {
        using Weather::Weather;
        int ticks = 0;
        void tick() override { ++ticks; }
    };
    // The menu was made in SetUp with the earlier weather in g, so it has to reach the weather
    // through the game each time and may not keep a pointer to it.
    auto* weather = new CountingWeather(&g);
    delete g.weather;
    g.weather = weather;
    build();
    for (int i = 0; i < 10; ++i) menu->update(0.5f);
    // Ten steps of 0.5 make 5 seconds: ticks at 2 and 4 seconds, with 1 second left over.
    EXPECT_EQ(weather->ticks, 2);
    g.state = STATE_WORLD_GENERATION;
    for (int i = 0; i < 10; ++i) menu->update(0.5f);
    // Another 5 seconds would bring further ticks on the title screen; in the generation state the
    // menu's update may not add one.
    EXPECT_EQ(weather->ticks, 2);
}

TEST_F(MainMenuTest, TheSceneDrawsThePictureSmokeAndFrame) {
    build();
    // 1.5 seconds of updates let the chimneys send out particles and let those rise before the
    // single drawing.
    for (int i = 0; i < 30; ++i) menu->update(0.05f);
    guitest::Canvas canvas(1280, 720);
    menu->drawSceneOn(canvas.target());
    const sf::Image& shot = canvas.image();
    // The picture covers the screen; the smoke of the first chimney rises above its spot.
    const sf::Color picture = shot.getPixel(640, 700);
    EXPECT_FALSE(guitest::colorNear(picture, guitest::kBackground));
    // The origin is (-320, -196), so picture points are doubled and shifted: the area searched
    // covers x from 200 to 339 and y from 444 to 563, well inside the canvas.
    const sf::Vector2i origin = sceneOrigin(1280, 720, 2);
    int smoke = 0;
    for (int y = origin.y + 2 * (380 - 60); y < origin.y + 2 * 380; ++y)
        for (int x = origin.x + 2 * 260; x < origin.x + 2 * 330; ++x)
            smoke += shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) != picture;
    EXPECT_GT(smoke, 50);
}

// On a screen larger than the title picture (scale 1) a shower falls on the picture only: the
// dark frame around it stays dry.
TEST_F(MainMenuTest, AShowerFallsOnThePictureNotOnTheFrameAroundIt) {
    // At scale 1 the picture is 960 x 540 on a 1280 x 720 screen, which leaves the frame the test
    // needs; at scale 2 it would cover everything.
    setScaleFactor(1);
    build();
    while (g.spriteManager->groupSprites(SPRITES_EFFECTS).size() <= 10) // the raindrop
        g.spriteManager->addSprite(guitest::solidImage(3, 3), SPRITES_EFFECTS);
    // The shower is set directly so that rain falls at once and does not depend on the weather's
    // own changes.
    g.weather->state = WEATHER_FALLING;
    g.weather->timer = 5;
    g.weather->intensity = 1.0f;
    g.weather->flakeCount = 200;
    guitest::Canvas canvas(1280, 720);
    // The weather draws to a target of its own, separate from the one handed to drawSceneOn, so
    // both must name this canvas. It is cleared again below, before the canvas goes away.
    g.weather->drawTarget = &canvas.target();
    for (int i = 0; i < 60; ++i) {
        g.frameTime = 0.05f;
        menu->update(0.05f);
        // Clearing before each drawing leaves only the last frame's drops on the canvas, in a
        // colour that is easy to tell from the drops.
        canvas.target().clear(sf::Color(1, 2, 3));
        testsupport::captureStdout([&] { menu->drawSceneOn(canvas.target()); });
    }
    g.weather->drawTarget = nullptr;
    const sf::Image& shot = canvas.image();
    const sf::Vector2i origin = sceneOrigin(1280, 720, 1);
    const sf::IntRect picture(origin.x, origin.y, kScenePictureWidth, kScenePictureHeight);
    // The drops take the palette's light colour, as the white pictures do.
    const sf::Color drop = g.spriteManager->paletteColor(0);
    int onPicture = 0, onFrame = 0;
    for (unsigned y = 0; y < 720; ++y)
        for (unsigned x = 0; x < 1280; ++x) {
            // Compares the exact colour, so a blended or shaded pixel is not counted on either
            // side.
            if (shot.getPixel(x, y) != drop) continue;
            if (picture.contains(int(x), int(y))) ++onPicture;
            else ++onFrame;
        }
    // The scale is set through a free function and is not part of the fixture's objects, so it
    // goes back to the 2 that SetUp's world began with.
    setScaleFactor(2);
    // Guards the check below, which a run without a single drop would also satisfy.
    EXPECT_GT(onPicture, 0) << "no rain fell";
    EXPECT_EQ(onFrame, 0) << "rain fell on the frame around the picture";
}

} // namespace
