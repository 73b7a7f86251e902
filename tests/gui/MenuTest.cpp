// Menus and the menu bar: the populator on show, the once-per-frame visibility guard, hiding an
// empty menu, auto width, the chosen and dismissed events, the title buttons and the limit of
// ten menus.
#include <gtest/gtest.h>

#include "GuiWorld.h"
#include "ScriptFixture.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "gui/windows/Panel.h"
#include "ui/GUI.h"

using namespace guitest;
using testsupport::captureStdout;

namespace {

// Refills the menu from entries whenever the menu asks for it, clearing it first so that a second
// show does not append the same rows again. The call count is how the tests tell whether a show
// reached the populator.
struct Populator : gui::MenuPopulator {
    int calls = 0;
    std::vector<std::string> entries;
    void populateMenu(gui::Menu* menu) override {
        ++calls;
        menu->removeAllItems();
        // Each entry carries 100 plus its index, so a value cannot be mistaken for a row number:
        // the second entry carries 101.
        for (size_t i = 0; i < entries.size(); ++i) menu->addItem(entries[i], static_cast<int>(i) + 100, 0);
    }
};

// One hidden menu at scale 2 under a plain root widget, with recorded events and a populator
// offering two entries. Tests show it through setIsVisible and let a frame pass with frame().
struct MenuTest : ::testing::Test {
    GuiWorld world{2};
    RecordingSender sender;
    Populator populator;
    gui::Widget root;
    gui::Menu* menu = nullptr;
    Canvas canvas{400, 300};

    // The field visible is written directly, so hiding the menu here neither runs the populator
    // nor uses up the one visibility change a frame allows. Every test therefore starts with zero
    // populator calls and a change still free.
    void SetUp() override {
        menu = new gui::Menu(&world.game, "File", 77);
        menu->build(0);
        menu->eventSender = &sender;
        menu->populator = &populator;
        menu->visible = false;
        menu->setPosition(10, 20, true);
        root.addWidget(menu);
        populator.entries = {"Open", "Save"};
    }
    // Runs before the fixture's members are destroyed, so the menu leaves the root while the
    // world, the sender and the populator it points to still exist.
    void TearDown() override { root.removeChildren(); }
    // Drawing is what ends a frame for a menu: it allows the next visibility change and is also
    // the moment an empty menu hides itself.
    void frame() { root.draw(canvas.target(), 0.016f); }
    // Expected widths come from the menu's font 0 as loaded by this world, so they are already in
    // screen pixels at scale 2.
    int textWidth(const std::string& text) { return world.game.fonts->getFont(0)->measureText(text).x; }
};

} // namespace

TEST_F(MenuTest, ShowingRunsThePopulatorAndClearsTheSelection) {
    // A stale selection, so that the -1 below proves a reset and not just the starting value.
    menu->list->selectedRow = 1;
    menu->setIsVisible(true);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(populator.calls, 1);
    EXPECT_EQ(menu->countItems(), 2);
    EXPECT_EQ(menu->list->selectedRow, -1);
    EXPECT_EQ(menu->list->dataSource->items[1]->iValue1, 101);
    // The list shows every entry and the menu is as high as its frame.
    const int s = 2;
    EXPECT_EQ(menu->list->visibleRows, 2);
    // At scale 2 two rows give 13 * 2 * 2 + 4 = 56 pixels; the frame panel, and with it the menu,
    // is one scale step lower at 54.
    EXPECT_EQ(menu->list->height, 13 * s * 2 + 2 * s);
    EXPECT_EQ(menu->framePanel->height, menu->list->height - s);
    EXPECT_EQ(menu->height, menu->framePanel->height);
    EXPECT_TRUE(menu->framePanel->shadowed);
    EXPECT_EQ(menu->framePanel->style, 1);
}

// Show and hide within one frame must leave the menu shown, since only a draw lifts the guard. The
// populator count stays at 1 because hiding does not refill the menu.
TEST_F(MenuTest, VisibilityChangesAtMostOncePerFrame) {
    menu->setIsVisible(true);
    menu->setIsVisible(false);
    EXPECT_TRUE(menu->isVisible()) << "the second change of the frame is ignored";
    frame();
    menu->setIsVisible(false);
    EXPECT_FALSE(menu->isVisible()) << "after a draw the menu changes again";
    EXPECT_EQ(populator.calls, 1);
}

TEST_F(MenuTest, AnEmptyMenuHidesItselfAtTheNextDraw) {
    populator.entries.clear();
    // Showing succeeds even with no entries, because emptiness is only noticed while drawing. That
    // is why the menu still counts as visible on the next line.
    menu->setIsVisible(true);
    EXPECT_TRUE(menu->isVisible());
    const std::string out = captureStdout([&] { frame(); });
    EXPECT_EQ(out, "MENU: Hiding because nothing to show\n");
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(captureStdout([&] { frame(); }), "") << "said once";
}

// The width starts at 50 and only rises as entries are added: an entry needs its text plus 8s, and
// 7s more with a check mark. At scale 2 that is 16 and 14 pixels beyond the text. Removing all
// items is what brings it back to 50.
TEST_F(MenuTest, AutoWidthGrowsWithTheWidestEntryAndResetsWhenEmptied) {
    const int s = 2;
    menu->removeAllItems();
    EXPECT_EQ(menu->width, 50);
    menu->addItem("A", 1, 0);
    EXPECT_EQ(menu->width, 50) << "never narrower than before";
    const std::string longText = "A much longer entry";
    menu->addItem(longText, 2, 0);
    EXPECT_EQ(menu->width, textWidth(longText) + 8 * s);
    EXPECT_EQ(menu->list->width, menu->width - 2 * s);
    const std::string withMark = "A much longer entry too";
    menu->addItem(withMark, 3, gui::ACCESSORY_CHECKMARK);
    EXPECT_EQ(menu->width, textWidth(withMark) + 8 * s + 7 * s);
    menu->addItem("B", 4, 0);
    EXPECT_EQ(menu->width, textWidth(withMark) + 15 * s) << "it never shrinks while adding";
    menu->removeAllItems();
    EXPECT_EQ(menu->width, 50);
    // With autoSize off even the long text leaves the width alone.
    menu->autoSize = false;
    menu->addItem(longText, 1, 0);
    EXPECT_EQ(menu->width, 50);
}

TEST_F(MenuTest, AChosenEntryBecomesMenuItemChosenFromTheList) {
    menu->setIsVisible(true);
    frame();
    world.game.totalTime = 3.0f;
    const sf::Vector2i p = menu->list->getAbsolutePosition();
    for (auto type : {sf::Event::MouseButtonPressed, sf::Event::MouseButtonReleased}) {
        // Rows are 26 pixels high at scale 2, so 30 pixels below the list's top lies in the second
        // row, index 1.
        sf::Event e = mouseEvent(type, p.x + 4, p.y + 13 * 2 + 4);
        int handled = 0;
        root.handleEvent(e, handled);
    }
    ASSERT_EQ(sender.sent.size(), 2u);
    EXPECT_EQ(sender.sent[0].type, gui::EVENT_LIST_ROW_PRESSED);
    // The list's selection arrives as a menu event but keeps the list as its source and the row as
    // its parameter. Exactly two events means the plain selection event is not sent as well.
    EXPECT_EQ(sender.sent[1].type, gui::EVENT_MENU_ITEM_CHOSEN);
    EXPECT_EQ(sender.sent[1].source, menu->list);
    EXPECT_EQ(sender.sent[1].param1, 1);
    EXPECT_TRUE(menu->isVisible()) << "a release inside keeps it open";
}

// The point (300, 250) lies far outside the menu. The release is never reported as taken, even
// when it closes the menu, so other widgets can still react to it.
TEST_F(MenuTest, AReleaseOutsideDismissesOnceButNotInTheFrameItOpened) {
    auto releaseAt = [&](int x, int y) {
        sf::Event e = mouseEvent(sf::Event::MouseButtonReleased, x, y);
        int handled = 0;
        return root.handleEvent(e, handled);
    };
    menu->setIsVisible(true);
    EXPECT_FALSE(releaseAt(300, 250));
    EXPECT_TRUE(sender.sent.empty()) << "the release that opened it";
    EXPECT_TRUE(menu->isVisible());
    frame();
    EXPECT_FALSE(releaseAt(300, 250));
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].type, gui::EVENT_MENU_DISMISSED);
    EXPECT_EQ(sender.sent[0].source, menu);
    EXPECT_EQ(sender.sent[0].param1, -1);
    EXPECT_FALSE(menu->isVisible());
    // The draw lifts the once-per-frame guard, so the silence after the next release can only come
    // from the menu being closed.
    frame();
    releaseAt(300, 250);
    EXPECT_EQ(sender.sent.size(), 1u) << "a closed menu dismisses nothing";
}

TEST(MenuBarTest, TitlesLineUpWithIdsFromFiveAndTenMenusAtMost) {
    GuiWorld world{2};
    RecordingSender sender;
    const int s = 2;
    gui::MenuBar bar(&world.game, 600);
    bar.eventSender = &sender;
    EXPECT_EQ(bar.height, 13 * s);
    std::vector<gui::Menu*> made;
    for (int i = 0; i < 10; ++i) {
        auto* menu = new gui::Menu(&world.game, "M" + std::to_string(i), 100 + i);
        menu->build(0);
        // Widths 30, 31, 32 and so on differ per menu, so a title given its neighbour's width
        // would show.
        bar.addMenu(menu, 30 + i);
        made.push_back(menu);
    }
    ASSERT_EQ(bar.menus.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        gui::Button* title = made[static_cast<size_t>(i)]->titleButton;
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->id, 5 + i);
        EXPECT_EQ(title->eventSender, &sender);
        EXPECT_EQ(title->width, 30 + i);
        EXPECT_EQ(title->height, 12 * s);
        EXPECT_FALSE(title->framePanel->isVisible());
        EXPECT_FALSE(made[static_cast<size_t>(i)]->isVisible());
        EXPECT_EQ(made[static_cast<size_t>(i)]->y, 14 * s);
        EXPECT_EQ(made[static_cast<size_t>(i)]->x, title->x);
    }
    EXPECT_EQ(made[0]->titleButton->x, s);
    // Titles follow each other with a gap of one scale step: the first starts at 2, the second at
    // 2 + 30 + 2 = 34.
    EXPECT_EQ(made[1]->titleButton->x, s + 30 + s);

    auto* eleventh = new gui::Menu(&world.game, "extra", 1);
    eleventh->build(0);
    // Counted before the refused call, so that a title button left behind without its menu would
    // be noticed too.
    const size_t childCount = bar.getChildrenCount();
    const std::string out = captureStdout([&] { bar.addMenu(eleventh, 30); });
    EXPECT_EQ(out, "MENUBAR ERROR: Menubar already contains 10 menus\n");
    EXPECT_EQ(bar.menus.size(), 10u);
    EXPECT_EQ(bar.getChildrenCount(), childCount);
    EXPECT_EQ(eleventh->getParent(), nullptr);
    // A refused menu gets no parent, so it still belongs to the caller, who has to delete it.
    delete eleventh;
}

TEST(MenuBarTest, OpeningBringsTheMenuToTheFrontAndClosingHidesAll) {
    GuiWorld world{1};
    gui::MenuBar bar(&world.game, 300);
    Populator populator;
    populator.entries = {"x"};
    std::vector<gui::Menu*> made;
    for (int i = 0; i < 3; ++i) {
        auto* menu = new gui::Menu(&world.game, "M", i);
        menu->build(0);
        menu->populator = &populator;
        bar.addMenu(menu, 20);
        made.push_back(menu);
    }
    EXPECT_EQ(bar.getOpenMenuIndex(), -1);
    bar.openMenu(1);
    EXPECT_EQ(bar.getOpenMenuIndex(), 1);
    // The last child is drawn last, which puts the opened menu over the bar and its siblings.
    EXPECT_EQ(bar.getChildAt(bar.getChildrenCount() - 1), made[1]);
    EXPECT_EQ(populator.calls, 1);
    Canvas canvas(300, 100);
    // A menu changes visibility only once per frame, so without this draw closeMenus would be
    // ignored and menu 1 would stay open.
    bar.draw(canvas.target(), 0.0f);
    bar.closeMenus();
    EXPECT_EQ(bar.getOpenMenuIndex(), -1);
    bar.openMenu(7); // no such menu
    EXPECT_EQ(bar.getOpenMenuIndex(), -1);
}

TEST(MenuBarTest, TheSidePanelCornerIsDrawnOnlyWhileTheInterfaceShowsTheSidePanel) {
    GuiWorld world{1};
    world.setGuiSprite(82, solidImage(4, 4, sf::Color::White));
    gui::MenuBar bar(&world.game, 100);
    // Draws the bar on a fresh canvas and reports whether the pixel just below its 13 pixel height
    // differs from the untouched colour (1, 2, 3).
    auto cornerShown = [&] {
        Canvas canvas(120, 40);
        bar.draw(canvas.target(), 0.0f);
        // Below the bar, where only the corner piece reaches.
        return canvas.image().getPixel(97, 14) != sf::Color(1, 2, 3);
    };
    EXPECT_FALSE(cornerShown()) << "a game without an interface has no side panel";
    auto* gui = new game::GUI(world.game.interfaceHost());
    world.game.gui = gui; // the game frees it
    EXPECT_FALSE(cornerShown());
    gui->sidePanelDrawn = true;
    EXPECT_TRUE(cornerShown());
}
