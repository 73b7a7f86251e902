// The load, save and new-save windows over the real layout files and the real save folder:
// saving under a typed name, listing it, loading it back, and refusing names that would
// leave the save folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GuiRoutingFixture.h"
#include "HeadlessGame.h"
#include "core/persistence/SaveGames.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/TextField.h"
#include "world/WorldInstance.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

class GuiSaveWindowsTest : public guitest::GuiRoutingTest {
protected:
    void SetUp() override {
        GuiRoutingTest::SetUp();
        // Saving and loading visit every section owner.
        testsupport::addMissingSubsystems(g);
        guitest::installLayouts(world, {"load_game.gui", "save_game.gui", "save_game_new.gui"});
        createSaveFolders();
        // Saved in a state a load can enter; the town enters itself, so nothing else switches.
        g.state = STATE_TOWN;
        // A load refuses a world of no size.
        g.world->setWorldSize(256, 256);
    }

    gui::Widget* live(const char* name) {
        gui::Widget* root = gui->getRootWidget(-1);
        return root ? root->getWidgetWithID(hash(name), true) : nullptr;
    }
    gui::List* list(const char* name) { return static_cast<gui::List*>(live(name)); }
    gui::TextField* input() { return static_cast<gui::TextField*>(live("saveWndInput")); }

    // Opens the save window, picks its "new" row and types the name into the new-save window.
    bool saveThroughWindows(const std::string& name) {
        gui->showSaveWindow();
        EXPECT_NE(live("saveWnd"), nullptr);
        gui->selectedSaveName.clear();
        gui->saveSelectedSave();
        EXPECT_NE(input(), nullptr);
        if (!input()) return false;
        EXPECT_TRUE(input()->hasFocus);
        input()->text = name;
        bool saved = false;
        testing::internal::CaptureStdout();
        saved = gui->saveUnderTypedName();
        testing::internal::GetCapturedStdout();
        return saved;
    }
};

TEST_F(GuiSaveWindowsTest, SaveUnderANewNameListItAndLoadItBack) {
    gui->showLoadWindow();
    ASSERT_NE(live("loadWnd"), nullptr);
    EXPECT_TRUE(live("noSaves")->visible);
    EXPECT_TRUE(live("noSavesTxt")->visible);
    EXPECT_EQ(list("loadWndList")->getSelectedRow(), -1);
    gui->triggerButtonClickEvent(hash("loadWndCancelBtn"));
    EXPECT_EQ(live("loadWnd"), nullptr);

    g.turn = 17;
    g.year = 1502;
    ASSERT_TRUE(saveThroughWindows("harbour"));
    EXPECT_TRUE(fs::exists("data/savegames/harbour.sav"));
    EXPECT_EQ(gui->selectedSaveName, "harbour");
    EXPECT_EQ(live("saveWnd"), nullptr);
    EXPECT_EQ(live("saveWndNew"), nullptr);

    // The save window now lists it after the "new" row and preselects it.
    gui->showSaveWindow();
    gui::ListDataSource* saveRows = list("saveWndList")->getDataSource();
    ASSERT_EQ(saveRows->countItems(), 2);
    EXPECT_EQ(saveRows->getItemAtIndex(0)->iValue1, 1);
    EXPECT_EQ(saveRows->getItemAtIndex(1)->title, "harbour.sav");
    EXPECT_EQ(list("saveWndList")->getSelectedRow(), 1);
    gui->triggerButtonClickEvent(hash("saveWndCancelBtn"));

    g.turn = 90;
    g.year = 1600;
    gui->showLoadWindow();
    gui::ListDataSource* loadRows = list("loadWndList")->getDataSource();
    ASSERT_EQ(loadRows->countItems(), 1);
    EXPECT_EQ(loadRows->getItemAtIndex(0)->title, "harbour.sav");
    EXPECT_EQ(list("loadWndList")->getSelectedRow(), 0);
    EXPECT_FALSE(live("noSaves")->visible);
    gui->loadSelectedSave();
    EXPECT_EQ(live("loadWnd"), nullptr);
    EXPECT_TRUE(gui->transitionActive);
    EXPECT_EQ(gui->transitionId, 5);

    // The covered screen loads the chosen save.
    testing::internal::CaptureStdout();
    gui->handleEvent(gui::Event{gui::EVENT_TRANSITION_COVERED, nullptr, 5});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g.turn, 17);
    EXPECT_EQ(g.year, 1502);
}

TEST_F(GuiSaveWindowsTest, TypedNamesThatWouldLeaveTheSaveFolderAreRefused) {
    for (const std::string name : std::vector<std::string>{"", ".", "..", ".hidden", "a/b", "..\\up", "tab\there",
                                                           "harbour.sav", "harbour.chk", "my.chk.old", "x.savegame"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(saveThroughWindows(name));
        // The message window is shown (a repeated message brings the open one forward).
        EXPECT_EQ(gui->getRootWidget(GUI_ROOT_GLOBAL)->children.size(), 1u);
        // The window stays open with a message; nothing is written.
        EXPECT_NE(live("saveWndNew"), nullptr);
        EXPECT_NE(live("saveWnd"), nullptr);
        EXPECT_EQ(listSaveGames().size(), 0u);
        gui->triggerButtonClickEvent(hash("newSaveCancel"));
        gui->triggerButtonClickEvent(hash("saveWndCancelBtn"));
    }
    EXPECT_TRUE(gui->selectedSaveName.empty());
    EXPECT_FALSE(fs::exists("data/savegames/.hidden.sav"));
    EXPECT_FALSE(fs::exists("data/savegames/a"));
    EXPECT_FALSE(fs::exists("data/savegames/harbour.chk"));
    EXPECT_FALSE(fs::exists("data/savegames/my.chk.old"));
}

TEST_F(GuiSaveWindowsTest, AnyPrintableCharacterCanBeTypedAndSavedUnder) {
    // The layout's "allowed" list does not filter typing; only unsafe names are refused.
    gui->showSaveWindow();
    gui->selectedSaveName.clear();
    gui->saveSelectedSave();
    ASSERT_NE(input(), nullptr);
    const std::u32string typed = U"Ann's camp, day 3! (#1)";
    for (char32_t c : typed) {
        int handled = 0;
        sf::Event press = guitest::keyEvent(sf::Keyboard::A);
        input()->handleEvent(press, handled);
        sf::Event text{};
        text.type = sf::Event::TextEntered;
        text.text.unicode = static_cast<sf::Uint32>(c);
        input()->handleEvent(text, handled);
    }
    EXPECT_EQ(input()->text, "Ann's camp, day 3! (#1)");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(gui->saveUnderTypedName());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(fs::exists("data/savegames/Ann's camp, day 3! (#1).sav"));
}

TEST_F(GuiSaveWindowsTest, TheChosenNameSelectsItsRow) {
    ASSERT_TRUE(saveThroughWindows("a"));
    ASSERT_TRUE(saveThroughWindows("b"));
    gui->selectedSaveName = "b";
    gui->showLoadWindow();
    EXPECT_EQ(list("loadWndList")->getSelectedRow(), 1);
    EXPECT_EQ(gui->selectedSaveName, "b");
    gui->triggerButtonClickEvent(hash("loadWndCancelBtn"));
    gui->selectedSaveName = "c";
    gui->showLoadWindow();
    EXPECT_EQ(list("loadWndList")->getSelectedRow(), 0);
    EXPECT_EQ(gui->selectedSaveName, "a");
    gui->triggerButtonClickEvent(hash("loadWndCancelBtn"));

    // A name matching no save keeps the old name in the save window, which then overwrites it.
    gui->selectedSaveName = "c";
    gui->showSaveWindow();
    EXPECT_EQ(list("saveWndList")->getSelectedRow(), 1);
    EXPECT_EQ(gui->selectedSaveName, "c");

    // Choosing a row keeps its title up to the last four characters after any ".sav".
    gui::ListDataSource* rows = list("saveWndList")->getDataSource();
    rows->addItemIVal("my.savegame", 0, gui::ACCESSORY_NONE);
    list("saveWndList")->selectRow(3);
    gui->handleEvent(gui::Event{gui::EVENT_LIST_ITEM_SELECTED, list("saveWndList"), 3});
    EXPECT_EQ(gui->selectedSaveName, "my.save");
}

// Escape closes these windows as it closes every other window with a cancel button: the newest
// first, so the new-save window goes before the save window under it.
TEST_F(GuiSaveWindowsTest, EscapeClosesTheNewestOfTheWindows) {
    auto closed = [this](const char* name) {
        gui::Widget* window = live(name);
        return window == nullptr || window->pendingRemoval;
    };
    gui->showLoadWindow();
    ASSERT_NE(live("loadWnd"), nullptr);
    offer(key(sf::Keyboard::Escape));
    EXPECT_TRUE(closed("loadWnd"));
    frame();

    gui->showSaveWindow();
    gui->selectedSaveName.clear();
    gui->saveSelectedSave();
    ASSERT_NE(live("saveWndNew"), nullptr);
    offer(key(sf::Keyboard::Escape));
    EXPECT_TRUE(closed("saveWndNew"));
    EXPECT_FALSE(closed("saveWnd"));
    frame();
    offer(key(sf::Keyboard::Escape));
    EXPECT_TRUE(closed("saveWnd"));
    frame();
    EXPECT_EQ(live("saveWnd"), nullptr);
}

} // namespace
