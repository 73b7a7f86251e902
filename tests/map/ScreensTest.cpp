// The campsite and ship-deck views: where the view and its window lie at each window size and
// UI scale; opening and closing (the window, the close button, the HUD's end-expedition button,
// the crackling, the smoke the view owns); the grid following the storage; the selected item's
// detail; the item-actions popup with its sizes per scale and its rows; the take button; the
// selection kept on an existing item when items go; the view closed when the local map is left.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LooseTileWorld.h"
#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "GuiWorld.h"
#include "HeadlessGame.h"
#include "ItemActionsGame.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/text/Localization.h"
#include "core/text/StringUtils.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace {

using namespace game;

// --- Placement.

TEST(ScreenPlacement, ViewAndWindowAtTwoWindowSizesAndTwoScales) {
    // Besides the window size and the scale s, a case gives the expected top left corner of the
    // view and of the inventory window, in screen pixels.
    struct Case {
        int width, height, s;
        int left, top, windowX, windowY;
    };
    // The expected tops fit (height - 350 * s) / 2 + 8 * s: at 720 and scale 1 that is 185 + 8 =
    // 193, at 600 and scale 2 it is -50 + 16 = -34. Negative positions are therefore valid
    // results, not errors.
    const Case cases[] = {
        {1280, 720, 1, 292, 193, 762, 209},
        // (1280 - 1200) / 2 - 97 = -57, snapped to -56; the window keeps clear of the side panel.
        {1280, 720, 2, -56, 26, 816, 58},
        {800, 600, 1, 52, 133, 522, 149},
        // The view is wider and taller than the window: the top border stays under the menu bar.
        {800, 600, 2, -296, -34, 336, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.s));
        const ScreenPlacement at = screenPlacement(c.width, c.height, c.s);
        EXPECT_EQ(at.left, c.left);
        EXPECT_EQ(at.top, c.top);
        EXPECT_EQ(at.windowX, c.windowX);
        EXPECT_EQ(at.windowY, c.windowY);
        // The view has to start on a whole scaled pixel. The check also works left of the screen:
        // -56 % 2 is 0, while the unsnapped -57 % 2 would give -1.
        EXPECT_EQ(at.left % c.s, 0);
        EXPECT_EQ(at.top % c.s, 0);
    }
}

// --- The views in a game with a GUI.

// Records the item actions the view asks for, then lets the controller carry them out.
struct ViewRecordingLogic : Logic {
    using Logic::Logic;
    // The arguments of one request, kept as plain pointers and numbers. The pointers serve for
    // comparing with the camp and its inventory, so a test must read them while those still exist.
    struct Call {
        Inventory* container;
        int index;
        int action;
        MapObject* object;
    };
    std::vector<Call> calls;
    // The request is noted before the base class runs, so it is counted whatever the action then
    // does or returns. The real action still follows, which lets tests check the pack and the
    // storage afterwards as well.
    bool performItemAction(Inventory* container, int index, int action, MapObject* object) override {
        calls.push_back({container, index, action, object});
        return Logic::performItemAction(container, index, action, object);
    }
    int pickUpWindows = 0;
    // Replaces the window that asks for an amount with a counter. Picking up a stack such as the
    // berries stops here, so a test sees the question but no goods moved by it.
    void showItemPickUpWindow(InventoryItem*, Inventory*) override { ++pickUpWindows; }
};


// Fixture with a running game, one party member and a camp that the member is inside. Tests call
// start() first, change the storage or the member, then open the view and send events straight to
// Screens. The raw pointers below refer to objects of the current world and change with each
// start().
class ScreensView : public ::testing::Test {
protected:
    // May be called several times in one test, once per size or scale. The old view is closed
    // while its world still exists, then the world goes, and only then is the new one built.
    // Anything a test fetched earlier, such as widgets, the camp or the member, is invalid after
    // the call.
    void start(int scale, unsigned width = 1280, unsigned height = 720) {
        s = scale;
        W = int(width);
        H = int(height);
        if (screens) screens->showScreen(0);
        context.set(nullptr);
        // Destroying the old world has to be a step of its own: assigning the result of
        // make_unique alone would build the new world while the old one was still alive.
        world.reset();
        // The old pointer is dropped at once. If the assertion further down ends start() early,
        // TearDown then finds null instead of an object from the destroyed world.
        screens = nullptr;
        world = std::make_unique<guitest::GuiWorld>(scale);
        Game& g = world->game;
        game = &g;
        // The fixture keeps its own typed pointer to the logic it installs, because the recorded
        // calls are not reachable through the base class.
        g.logic = logic = new ViewRecordingLogic(&g);
        // The campsite's own tile is loaded land: a member leaving the camp steps onto it.
        auto* ground = new testsupport::LooseTileWorld(&g);
        ground->add(0, 0);
        g.world = ground;
        // A failed ASSERT leaves start() but not the test that called it, so later lines of the
        // test would still run with a half-built fixture.
        ASSERT_TRUE(testsupport::startExploring(g));
        g.gui->screenSizeWithoutWindow = sf::Vector2u(width, height);
        g.weather->timer = -3; // a clear sky
        guitest::installLayouts(*world, {"object_screen_inv.gui"});
        screens = g.screens;
        member = testsupport::addPackMember(g);
        camp = testsupport::addCamp(g);
        // Being inside a camp is expressed by campID matching the camp's id. Tests put a member
        // outside by setting it to -1.
        member->params->campID = camp->id;
        // The HUD's end-expedition button.
        auto* endButton = new gui::Button(&g, sf::IntRect(0, 0, 10, 10), gui::BUTTON_TEXT);
        endButton->build(0);
        // The view finds the HUD button by this id to hide it on opening and show it again on
        // closing. Without the id the visibility checks would have no button to look at.
        endButton->id = Screens::kEndExpeditionButton;
        root()->addWidget(endButton);
    }
    // Runs before the fixture's members are destroyed, so the view lets go of its widgets and
    // smoke while the game is still there. The check covers a test that never got as far as having
    // screens.
    void TearDown() override {
        if (screens) screens->showScreen(0);
    }

    gui::Widget* root() { return game->gui->getRootWidget(-1); }
    // Gives an empty string for a null widget, for one that is no window and for a window without
    // a title bar, so a missing window shows up as a failed comparison instead of a crash.
    static std::string titleOf(gui::Widget* window) {
        auto* shown = dynamic_cast<gui::Window*>(window);
        return shown && shown->titleBar ? shown->titleBar->getTitle() : std::string();
    }
    // One GUI frame: the deletion queue is emptied.
    void frame() { game->gui->updateAndDrawOn(nullptr, game->state); }
    // Puts an item straight into the camp's storage without telling the view. Single things such
    // as a knife or a tent are stored with amount 0 and still count as one piece; for goods such
    // as water or berries the amount is the quantity. Note that param1 comes last here but second
    // in createInventoryItem.
    InventoryItem* store(int type, double amount, int param1 = 0) {
        return camp->inventory.addItem(createInventoryItem(type, param1, 0, amount, 100.0));
    }
    // The object has to be set before showScreen, which opens nothing when there is none.
    void openCamp() {
        screens->object = camp;
        screens->showScreen(SCREEN_CAMPSITE);
    }
    gui::Widget* child(const char* name) {
        return screens->inventoryWindow ? screens->inventoryWindow->getWidgetWithID(hash(name), true) : nullptr;
    }
    std::string text(const char* name) {
        auto* widget = dynamic_cast<gui::Text*>(child(name));
        return widget ? widget->text : std::string("<none>");
    }
    gui::Button* takeButton() { return dynamic_cast<gui::Button*>(child("getBtn")); }
    // The live grid buttons, in cell order.
    std::vector<gui::Widget*> gridButtons() {
        // A rebuilt grid may still hold its former buttons, marked for removal, until a GUI frame
        // deletes them. They are skipped here; otherwise a count taken right after a refresh would
        // include old and new buttons together.
        std::vector<gui::Widget*> found;
        if (gui::Widget* grid = child("scrInvBg"))
            for (gui::Widget* w : grid->children)
                if (w->type == gui::WIDGET_BUTTON && !w->pendingRemoval) found.push_back(w);
        return found;
    }
    // Hands the event directly to the view, without a mouse position or a check whether the widget
    // is enabled. A test can thus press a button the player could not, and reach the view's own
    // checks. For a list selection param1 is the row number.
    void click(gui::Widget* source, int type = gui::EVENT_BUTTON_CLICKED, int param1 = -1) {
        gui::Event event;
        event.type = type;
        event.source = source;
        event.param1 = param1;
        screens->onEventGUI(event);
    }
    // Null when no popup is open, so tests assert that the popup exists before they use the list.
    gui::List* popupList() {
        gui::Widget* popup = screens->actionsPopup;
        return popup ? dynamic_cast<gui::List*>(popup->getWidgetWithID(hash("scrActs"), false)) : nullptr;
    }
    testsupport::FakeVoice& crackling() { return world->voice(Screens::kCracklingSound, SOUND_BANK_EFFECTS); }

    std::unique_ptr<guitest::GuiWorld> world;
    Game* game = nullptr;
    ViewRecordingLogic* logic = nullptr;
    Screens* screens = nullptr;
    Player* member = nullptr;
    Camp* camp = nullptr;
    // Declared after world and therefore destroyed before it, as members go in reverse order of
    // declaration.
    testsupport::GlobalContextScope context;
    // The scale and window size last given to start(), used to work out expected positions. They
    // must match the running game or the comparisons mean nothing.
    int s = 1, W = 1280, H = 720;
};

TEST_F(ScreensView, OpeningPlacesTheWindowAndCloseButtonAndClosingUndoesIt) {
    struct Case {
        unsigned width, height;
        int s;
    };
    // Each size and scale runs in a fresh world, so a widget left behind by one case cannot
    // satisfy or spoil the next.
    for (const Case& c : {Case{1280, 720, 1}, Case{1280, 720, 2}, Case{800, 600, 1}, Case{800, 600, 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.s));
        start(c.s, c.width, c.height);
        store(ITEM_TYPE_KNIFE, 0.0);
        openCamp();
        ASSERT_EQ(screens->currentView, SCREEN_CAMPSITE);
        ASSERT_NE(screens->inventoryWindow, nullptr);
        const ScreenPlacement at = screenPlacement(W, H, s);
        EXPECT_EQ(screens->inventoryWindow->getAbsolutePosition(), sf::Vector2i(at.windowX, at.windowY));
        EXPECT_EQ(titleOf(screens->inventoryWindow), utf8ToUpper(translate("screen_campsite")));
        gui::Widget* close = root()->getWidgetWithID(hash("closeCurrentScreen"), false);
        ASSERT_NE(close, nullptr);
        // The button sits in the bottom right corner and grows with the scale: at 1280 x 720 and
        // scale 2 the rectangle is (1244, 688, 34, 30), which leaves 2 pixels to each edge.
        EXPECT_EQ(sf::IntRect(close->x, close->y, close->width, close->height),
                  sf::IntRect(W - 18 * s, H - 16 * s, 17 * s, 15 * s));
        gui::Widget* endButton = root()->getWidgetWithID(Screens::kEndExpeditionButton, false);
        EXPECT_FALSE(endButton->visible);
        EXPECT_TRUE(crackling().loop);

        // Closing through the button's event, not through showScreen(0), also proves that the view
        // recognises its own close button.
        click(close);
        EXPECT_EQ(screens->currentView, SCREEN_NONE);
        EXPECT_EQ(screens->object, nullptr);
        EXPECT_EQ(screens->selection, -1);
        EXPECT_TRUE(endButton->visible);
        // Closing only marks the widgets for removal. They leave the tree with the next GUI frame,
        // so the lookups below must come after it.
        frame();
        EXPECT_EQ(root()->getWidgetWithID(hash("closeCurrentScreen"), true), nullptr);
        EXPECT_EQ(root()->getWidgetWithID(hash("objScrInvWnd"), true), nullptr);
    }
}

// Asking again for the kind that is already open, with the same object, keeps the window, as the
// pointer comparison shows. Switching to another kind replaces it.
TEST_F(ScreensView, TheDeckViewTitlesItsWindowAndAKindAlreadyOpenChangesNothing) {
    start(1);
    Ship* ship = game->party->createShip();
    ship->id = 91;
    ship->inventory.addItem(createInventoryItem(ITEM_TYPE_FRESH_WATER, 0, 0, 5.0, 100.0));
    screens->object = ship;
    screens->showScreen(SCREEN_SHIP_DECK);
    ASSERT_EQ(screens->currentView, SCREEN_SHIP_DECK);
    gui::Widget* window = screens->inventoryWindow;
    EXPECT_EQ(titleOf(window), utf8ToUpper(translate("screen_chatellin")));
    screens->showScreen(SCREEN_SHIP_DECK);
    EXPECT_EQ(screens->inventoryWindow, window);
    // The member is not aboard: the cargo shows, but nothing can be taken.
    EXPECT_EQ(gridButtons().size(), 1u);
    EXPECT_FALSE(takeButton()->enabled);
    // Opening the campsite closes the deck first.
    screens->object = camp;
    screens->showScreen(SCREEN_CAMPSITE);
    EXPECT_EQ(screens->currentView, SCREEN_CAMPSITE);
    // The old window may still be read here because no GUI frame has run since it was marked for
    // removal.
    EXPECT_TRUE(window->pendingRemoval);
    // The test deletes the ship itself, and does so after the view has moved on to the camp, so
    // the open view does not refer to a deleted object.
    delete ship;
}

TEST_F(ScreensView, OnlyAMemberAboardTakesFromTheCargo) {
    start(1);
    // Takes the member out of the camp, so that vesselID alone decides whether the cargo can be
    // taken.
    member->params->campID = -1;
    Ship* ship = game->party->createShip();
    ship->inventory.addItem(createInventoryItem(ITEM_TYPE_KNIFE, 0, 0, 0.0, 100.0));
    struct Case {
        const char* name;
        int32_t shipId, vesselId;
        bool takeable;
    };
    // The last case guards against a bare comparison of ids: -1 equals -1, yet it means no ship on
    // the member's side and no id on the ship's, so it must not count as being aboard.
    for (const Case& c : {Case{"aboard", 91, 91, true}, Case{"aboard another ship", 91, 92, false},
                          Case{"on no ship, the ship without an id", -1, -1, false}}) {
        SCOPED_TRACE(c.name);
        ship->id = c.shipId;
        member->params->vesselID = c.vesselId;
        screens->object = ship;
        screens->showScreen(SCREEN_SHIP_DECK);
        EXPECT_EQ(takeButton()->enabled, c.takeable);
        // The button exists for an outsider too, since the cargo is shown to everyone. What being
        // aboard decides is whether the right click opens a popup.
        click(gridButtons()[0], gui::EVENT_BUTTON_RIGHT_CLICKED);
        EXPECT_EQ(screens->actionsPopup != nullptr, c.takeable);
        screens->showScreen(0);
    }
    delete ship;
}

TEST_F(ScreensView, TheGridShowsEveryItemThatHoldsSomethingAndClosesUpBehindAnEmptyStack) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        start(scale);
        store(ITEM_TYPE_KNIFE, 0.0);
        store(ITEM_TYPE_FRESH_WATER, 0.0); // drunk up: no button
        store(ITEM_TYPE_BERRIES, 2.0);
        store(ITEM_TYPE_TENT, 0.0);
        openCamp();
        const std::vector<gui::Widget*> buttons = gridButtons();
        ASSERT_EQ(buttons.size(), 3u);
        // A button carries the item's place in the storage, not its cell. With the empty water
        // stack at index 1 left out, the second button stands for index 2 and the third for index
        // 3. Using the cell number would act on the wrong item.
        const int expectedIndex[] = {0, 2, 3};
        for (int n = 0; n < 3; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(buttons[size_t(n)]->userInts[0], expectedIndex[n]);
            EXPECT_EQ(buttons[size_t(n)]->id, hash("srcInvBtn"));
            EXPECT_EQ(buttons[size_t(n)]->tag, hash("scrn"));
            // Cells are 17 * s apart with a fixed margin of 4 that does not grow with the scale.
            // The third button at scale 2 starts at 17 * 2 * 2 + 4 = 72 and is 32 wide.
            EXPECT_EQ(sf::IntRect(buttons[size_t(n)]->x, buttons[size_t(n)]->y, buttons[size_t(n)]->width,
                                  buttons[size_t(n)]->height),
                      sf::IntRect(17 * s * n + 4, 4, 16 * s, 16 * s));
            // Knife and berries are picked up, the tent in a campsite is packed up.
            EXPECT_TRUE(buttons[size_t(n)]->draggable);
        }
        screens->showScreen(0);
    }
}

TEST_F(ScreensView, TheSeventhItemStartsTheSecondRow) {
    start(2);
    // Knives do not merge into a stack, so seven of them need seven cells.
    for (int i = 0; i < 7; ++i) store(ITEM_TYPE_KNIFE, 0.0);
    openCamp();
    const std::vector<gui::Widget*> buttons = gridButtons();
    ASSERT_EQ(buttons.size(), 7u);
    // A row holds six cells. At scale 2 the sixth button is at (174, 4), and the seventh wraps
    // round to (4, 38).
    EXPECT_EQ(sf::Vector2i(buttons[5]->x, buttons[5]->y), sf::Vector2i(17 * 2 * 5 + 4, 4));
    EXPECT_EQ(sf::Vector2i(buttons[6]->x, buttons[6]->y), sf::Vector2i(4, 17 * 2 + 4));
}

TEST_F(ScreensView, TheDetailNamesTheSelectedItemWithItsAmountAndFramesItsCell) {
    start(2);
    struct Case {
        int type;
        double amount;
        int param1;
        const char* title;
        const char* amountText;
        bool takeable;
    };
    const Case cases[] = {
        {ITEM_TYPE_KNIFE, 0.0, 0, "KNIFE", "1 piece", true},
        {ITEM_TYPE_BERRIES, 2.0, 0, "BERRIES", "2.0 UNITS", true},
        {ITEM_TYPE_FLASK, 0.0, 0, "FLASK", "0.0 UNITS", true}, // an empty flask still counts in units
        {ITEM_TYPE_HERBS, 1.5, 1, "HERBSSPICES", "1.5 UNITS", true},
        {ITEM_TYPE_TENT, 0.0, 0, "TENT", "1 piece", true},
        {ITEM_TYPE_FRESH_WATER, 5.0, 0, "FRESH WATER", "5.0 UNITS", false}, // drunk or poured, never taken
    };
    // The six items are of different types and each gets a button, so the cell number, the storage
    // index and the position in the table agree throughout this test.
    for (const Case& c : cases) store(c.type, c.amount, c.param1);
    openCamp();
    ASSERT_EQ(gridButtons().size(), std::size(cases));
    gui::Widget* selector = child("itemSelector");
    ASSERT_NE(selector, nullptr);
    for (int cell = 0; cell < int(std::size(cases)); ++cell) {
        const Case& c = cases[cell];
        SCOPED_TRACE(c.title);
        // The buttons are fetched anew in every pass, so the test holds no pointer from before a
        // click.
        click(gridButtons()[size_t(cell)]);
        EXPECT_EQ(screens->selection, cell);
        EXPECT_EQ(text("title"), c.title);
        EXPECT_EQ(text("amount"), c.amountText);
        EXPECT_EQ(takeButton()->enabled, c.takeable);
        EXPECT_TRUE(selector->visible);
        EXPECT_FALSE(selector->enabled);
        // The frame starts 2 * s left of and above its cell: at scale 2, cell 4 gives 17 * 2 * 4 -
        // 4 = 132 across and -4 down. All six cases lie in the first row, so the vertical position
        // stays the same.
        EXPECT_EQ(sf::Vector2i(selector->x, selector->y), sf::Vector2i(17 * s * (cell % 6) - 2 * s, -2 * s));
    }
    // The water button cannot be dragged out: only the actions that take an item allow it.
    EXPECT_FALSE(gridButtons().back()->draggable);
}

// With nothing to select the selection is -1. The detail widgets still exist but are blank, and
// the frame is hidden.
TEST_F(ScreensView, AnEmptyStorageShowsNothingAndDisablesTheTakeButton) {
    start(1);
    openCamp();
    EXPECT_TRUE(gridButtons().empty());
    EXPECT_EQ(screens->selection, -1);
    EXPECT_EQ(text("title"), "");
    EXPECT_EQ(text("amount"), "");
    EXPECT_FALSE(takeButton()->enabled);
    EXPECT_FALSE(child("itemSelector")->visible);
}

TEST_F(ScreensView, AMemberOutsideSeesTheItemsButCanNeitherTakeNorOpenThePopup) {
    start(1);
    store(ITEM_TYPE_KNIFE, 0.0);
    member->params->campID = -1;
    openCamp();
    ASSERT_EQ(gridButtons().size(), 1u);
    // Opening selects the first item without a click, so the detail is filled at once, even for
    // someone who may not take anything.
    EXPECT_EQ(text("title"), "KNIFE");
    EXPECT_FALSE(takeButton()->enabled);
    click(gridButtons()[0], gui::EVENT_BUTTON_RIGHT_CLICKED);
    EXPECT_EQ(screens->actionsPopup, nullptr);
    // Another member inside is selected: the take button follows the selection.
    Player* other = game->party->addMember(0);
    other->params->campID = camp->id;
    // No refresh is requested by hand: changing the selected member is enough for the view to work
    // out the take button again, in both directions.
    game->party->selectMember(1, false);
    EXPECT_TRUE(takeButton()->enabled);
    game->party->selectMember(0, false);
    EXPECT_FALSE(takeButton()->enabled);
}

TEST_F(ScreensView, ThePopupListsTheActionsWithItsSizePerScale) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        start(scale);
        store(ITEM_TYPE_KNIFE, 0.0);
        store(ITEM_TYPE_BERRIES, 2.0);
        openCamp();
        gui::Widget* button = gridButtons()[1];
        click(button, gui::EVENT_BUTTON_RIGHT_CLICKED);
        ASSERT_NE(screens->actionsPopup, nullptr);
        EXPECT_EQ(screens->actionsPopup->parent, root());
        gui::List* list = popupList();
        ASSERT_NE(list, nullptr);
        // The list remembers the storage index of the item it was opened for. The berries are at
        // index 1.
        EXPECT_EQ(list->userInts[0], 1);

        struct Row {
            std::string title;
            int value;
        };
        // Rows carry their action in iValue1. The header has -1, while the empty row and the
        // dismiss row both have 0, so the value alone does not tell those two apart.
        const std::vector<Row> rows = {{"BERRIES", -1},
                                       {translate("action_pick_up"), ACTION_PICK_UP},
                                       {translate("action_eat"), ACTION_EAT},
                                       {"", 0},
                                       {translate("dismiss_button"), 0}};
        ASSERT_EQ(list->getDataSource()->countItems(), int(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(list->getDataSource()->getItemAtIndex(int(i))->title, rows[i].title) << i;
            EXPECT_EQ(list->getDataSource()->getItemAtIndex(int(i))->iValue1, rows[i].value) << i;
        }
        EXPECT_TRUE(list->getDataSource()->getItemAtIndex(0)->isHeader());

        // Rows of 12 pixels at scale 1 and 11 (22 on screen) at scale 2, not the usual 13.
        EXPECT_EQ(list->rowHeight, scale == 1 ? 12 : 11);
        // Five rows plus a border of 2 * s: 5 * 12 + 2 = 62 at scale 1, and 5 * 11 * 2 + 4 = 114
        // at scale 2.
        EXPECT_EQ(list->height, scale == 1 ? 62 : 114);
        EXPECT_EQ(list->visibleRows, 5);
        gui::Widget* popup = screens->actionsPopup;
        // The popup adds 12 * s to the list's height: 62 + 12 = 74 and 114 + 24 = 138.
        EXPECT_EQ(popup->height, scale == 1 ? 74 : 138);
        // Every row of the fixture font fits the list's first 50 pixels a scale step: the list
        // grows by 9 and the popup by 17 beyond it.
        EXPECT_EQ(list->width, scale == 1 ? 59 : 118);
        EXPECT_EQ(popup->width, scale == 1 ? 76 : 152);
        const sf::Vector2i at = button->getAbsolutePosition();
        // The popup is centred under the middle of the 16 * s wide button and overlaps its lower
        // edge by 2 * s. At scale 1, with a width of 76, it starts 30 pixels left of the button
        // and 14 below its top.
        EXPECT_EQ(sf::Vector2i(popup->x, popup->y), sf::Vector2i(at.x + 8 * scale - popup->width / 2, at.y + 14 * scale));
        screens->showScreen(0);
    }
}

// The rows are header, pick up, eat, empty and dismiss, numbered from 0. A closed popup is taken
// out of actionsPopup immediately, while the widget itself lives on until the next GUI frame,
// which is why the saved pointer can still be asked for pendingRemoval.
TEST_F(ScreensView, PopupRowsEmptyKeepsItOpenDismissClosesAnActionRunsAndRefreshes) {
    start(1);
    store(ITEM_TYPE_KNIFE, 0.0);
    store(ITEM_TYPE_BERRIES, 2.0);
    openCamp();
    click(gridButtons()[1], gui::EVENT_BUTTON_RIGHT_CLICKED);
    gui::Widget* popup = screens->actionsPopup;
    click(popupList(), gui::EVENT_LIST_ITEM_SELECTED, 3); // the empty row
    EXPECT_EQ(screens->actionsPopup, popup);
    EXPECT_FALSE(popup->pendingRemoval);
    click(popupList(), gui::EVENT_LIST_ITEM_SELECTED, 4); // dismiss
    EXPECT_EQ(screens->actionsPopup, nullptr);
    EXPECT_TRUE(popup->pendingRemoval);
    EXPECT_TRUE(logic->calls.empty());

    // "Pick up" on the berries: a stack asks for the amount.
    click(gridButtons()[1], gui::EVENT_BUTTON_RIGHT_CLICKED);
    click(popupList(), gui::EVENT_LIST_ITEM_SELECTED, 1);
    ASSERT_EQ(logic->calls.size(), 1u);
    EXPECT_EQ(logic->calls[0].container, &camp->inventory);
    EXPECT_EQ(logic->calls[0].index, 1);
    EXPECT_EQ(logic->calls[0].action, ACTION_PICK_UP);
    // The camp goes along with its inventory, so the logic knows which object the goods belong to
    // as well as where they lie.
    EXPECT_EQ(logic->calls[0].object, camp);
    EXPECT_EQ(logic->pickUpWindows, 1);
    EXPECT_EQ(screens->actionsPopup, nullptr);

    // A release that no widget took closes an open popup.
    click(gridButtons()[0], gui::EVENT_BUTTON_RIGHT_CLICKED);
    ASSERT_NE(screens->actionsPopup, nullptr);
    // The release is passed straight to the view, which stands for the case that no widget
    // consumed it. The position (5, 5) is therefore not tested against any widget.
    screens->onEventSystem(guitest::mouseEvent(sf::Event::MouseButtonReleased, 5, 5));
    EXPECT_EQ(screens->actionsPopup, nullptr);
}

// The knife at index 1 is selected and taken. Only index 0 is left then, so a selection kept at 1
// would point past the end.
TEST_F(ScreensView, TakingTheLastItemMovesTheSelectionToTheLastRemainingOne) {
    start(1);
    store(ITEM_TYPE_BERRIES, 2.0);
    store(ITEM_TYPE_KNIFE, 0.0);
    openCamp();
    click(gridButtons()[1]);
    ASSERT_EQ(screens->selection, 1);
    click(takeButton());
    ASSERT_EQ(logic->calls.size(), 1u);
    EXPECT_EQ(logic->calls[0].action, ACTION_PICK_UP);
    EXPECT_EQ(member->inventory->items.size(), 1u) << "the knife went into the pack";
    ASSERT_EQ(gridButtons().size(), 1u);
    EXPECT_EQ(screens->selection, 0);
    EXPECT_EQ(text("title"), "BERRIES");
}

// The tent is stored first, so opening selects it and no click on the grid is needed. The take
// button asks for ACTION_PICK_UP, whereas the popup offers ACTION_PACK_UP for a tent in a camp,
// and that one sends the member out.
TEST_F(ScreensView, TheTakeButtonPicksUpATentEvenWhereItsActionIsPackingUp) {
    start(1);
    store(ITEM_TYPE_TENT, 0.0);
    store(ITEM_TYPE_BERRIES, 1.0);
    openCamp();
    EXPECT_TRUE(takeButton()->enabled);
    click(takeButton());
    ASSERT_EQ(logic->calls.size(), 1u);
    EXPECT_EQ(logic->calls[0].action, ACTION_PICK_UP);
    EXPECT_TRUE(member->inventory->hasItemOfType(ITEM_TYPE_TENT));
    EXPECT_EQ(screens->currentView, SCREEN_CAMPSITE) << "picking up is not packing up: the view stays";
    EXPECT_EQ(member->params->campID, camp->id);
}

TEST_F(ScreensView, ItemsTakenUnderAnOpenViewLeaveNoStaleSelectionOrPopup) {
    start(1);
    store(ITEM_TYPE_BERRIES, 2.0);
    store(ITEM_TYPE_KNIFE, 0.0);
    store(ITEM_TYPE_KNIFE, 0.0);
    openCamp();
    click(gridButtons()[2]);
    click(gridButtons()[2], gui::EVENT_BUTTON_RIGHT_CLICKED);
    ASSERT_NE(screens->actionsPopup, nullptr);
    // The turn's meals and a script empty the storage but for the berries.
    camp->inventory.removeItemOfType(ITEM_TYPE_KNIFE);
    // Two calls for two knives. Afterwards just index 0 remains, while both the selection and the
    // open popup still name index 2.
    camp->inventory.removeItemOfType(ITEM_TYPE_KNIFE);
    // The popup's row names an index that is gone: no action runs, the grid follows the
    // storage and the selection moves onto the berries.
    click(popupList(), gui::EVENT_LIST_ITEM_SELECTED, 1);
    EXPECT_TRUE(logic->calls.empty());
    EXPECT_EQ(screens->actionsPopup, nullptr);
    EXPECT_EQ(gridButtons().size(), 1u);
    EXPECT_EQ(screens->selection, 0);
    EXPECT_EQ(text("title"), "BERRIES");
}

// The popup names its item by its place in the storage: whatever may move the goods or
// change who takes them closes it first.
TEST_F(ScreensView, ATurnARefreshOrAnotherMemberClosesThePopup) {
    // The three kinds of change enter the view by different ways: the turn callback, the refresh
    // flag read by update(), and the notice of a changed member.
    enum Change { NEW_TURN_AFTER_A_MEAL, DROP_INTO_THE_STORAGE, ANOTHER_MEMBER };
    struct Case {
        const char* name;
        Change change;
    };
    const Case cases[] = {{"a new turn after a meal", NEW_TURN_AFTER_A_MEAL},
                          {"a drop into the storage", DROP_INTO_THE_STORAGE},
                          {"another member selected", ANOTHER_MEMBER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1);
        store(ITEM_TYPE_BERRIES, 2.0);
        store(ITEM_TYPE_FRESH_WATER, 5.0);
        store(ITEM_TYPE_KNIFE, 0.0);
        openCamp();
        click(gridButtons()[2], gui::EVENT_BUTTON_RIGHT_CLICKED);
        ASSERT_NE(screens->actionsPopup, nullptr);
        switch (c.change) {
        case NEW_TURN_AFTER_A_MEAL:
            // With the berries gone the knife moves from index 2 to index 1, so a popup kept open
            // would name a place that no longer exists.
            camp->inventory.removeItemOfType(ITEM_TYPE_BERRIES);
            screens->onNewTurn();
            break;
        case DROP_INTO_THE_STORAGE:
            screens->refreshPending = true;
            screens->update(0.01f);
            break;
        // The notice closes the popup even though the member it names is the one already selected:
        // the call itself counts, not a comparison with the former member.
        case ANOTHER_MEMBER: screens->selectedMemberChanged(member); break;
        }
        EXPECT_EQ(screens->actionsPopup, nullptr);
        EXPECT_TRUE(logic->calls.empty());
    }
}

TEST_F(ScreensView, AMemberWhoLeftTheCampTakesNothingThroughAnOpenView) {
    start(1);
    store(ITEM_TYPE_KNIFE, 0.0);
    openCamp();
    click(gridButtons()[0]);
    // The member leaves without any notice to the view, so the take button may still look as it
    // did on opening. The click has to be judged by where the member is now, not by the state of
    // the button.
    member->params->campID = -1;
    click(takeButton());
    EXPECT_TRUE(logic->calls.empty());
    EXPECT_EQ(camp->inventory.items.size(), 1u);
    EXPECT_EQ(member->inventory->items.size(), 0u);
}

// The kind of view stays the same but its object changes, which is different from opening the same
// object twice: the popup closes, the grid shows the new camp's storage and the selection goes
// from index 1 back to 0.
TEST_F(ScreensView, AnotherCampHandedToTheOpenViewShowsItsOwnGoods) {
    start(1);
    store(ITEM_TYPE_KNIFE, 0.0);
    store(ITEM_TYPE_FRESH_WATER, 5.0);
    openCamp();
    click(gridButtons()[1]);
    click(gridButtons()[1], gui::EVENT_BUTTON_RIGHT_CLICKED);
    auto* other = new Camp();
    other->game = game;
    other->id = 78;
    // The view looks for its camp among the world's objects and closes when it is not there, so
    // the second camp has to be listed like the first.
    game->world->staticObjects.push_back(other);
    other->inventory.addItem(createInventoryItem(ITEM_TYPE_BERRIES, 0, 0, 2.0, 100.0));
    screens->object = other;
    screens->showScreen(SCREEN_CAMPSITE);
    EXPECT_EQ(screens->actionsPopup, nullptr);
    EXPECT_EQ(gridButtons().size(), 1u);
    EXPECT_EQ(screens->selection, 0);
    EXPECT_EQ(text("title"), "BERRIES");
}

// The selection may be out of date between a change in the storage and the next refresh. Reading
// the detail in that gap gives an empty title, and the new turn then moves the selection from 1 to
// the remaining index 0.
TEST_F(ScreensView, ANewTurnKeepsTheSelectionOnAnItemThatIsStillThere) {
    start(1);
    store(ITEM_TYPE_BERRIES, 2.0);
    store(ITEM_TYPE_KNIFE, 0.0);
    openCamp();
    click(gridButtons()[1]);
    camp->inventory.removeItemOfType(ITEM_TYPE_KNIFE);
    // Before the turn refreshes the grid the detail asks for an index that is gone.
    screens->updateSelectionDetail();
    EXPECT_EQ(text("title"), "");
    screens->onNewTurn();
    EXPECT_EQ(gridButtons().size(), 1u);
    EXPECT_EQ(screens->selection, 0);
    EXPECT_EQ(text("title"), "BERRIES");
}

TEST_F(ScreensView, PackingUpTheLastTentClosesTheViewAndSendsTheMemberOutOfTheCamp) {
    start(1);
    // Membership is recorded on both sides. start() sets the member's campID, and here the camp's
    // own list gets the member's id, so that leaving has both to undo.
    camp->members.push_back(member->id);
    store(ITEM_TYPE_TENT, 0.0);
    openCamp();
    click(gridButtons()[0], gui::EVENT_BUTTON_RIGHT_CLICKED);
    // Row 1 is the first action below the header. Checking its value first makes sure the click
    // below really packs up and does not pick up.
    ASSERT_EQ(popupList()->getDataSource()->getItemAtIndex(1)->iValue1, ACTION_PACK_UP);
    click(popupList(), gui::EVENT_LIST_ITEM_SELECTED, 1);
    EXPECT_EQ(screens->currentView, SCREEN_NONE);
    EXPECT_EQ(member->params->campID, -1);
    EXPECT_TRUE(member->inventory->hasItemOfType(ITEM_TYPE_TENT));
    EXPECT_EQ(game->world->staticObjectForID(77, false), camp) << "the camp stays";
}

TEST_F(ScreensView, ThePendingRefreshRebuildsTheGridOnTheNextFrame) {
    start(1);
    store(ITEM_TYPE_KNIFE, 0.0);
    openCamp();
    store(ITEM_TYPE_BERRIES, 1.0);
    // This update runs without the flag and leaves the grid alone: changing the storage does not
    // by itself rebuild it. The flag makes the next update do so once, and update then clears it.
    screens->update(0.01f);
    EXPECT_EQ(gridButtons().size(), 1u);
    screens->refreshPending = true;
    screens->update(0.01f);
    EXPECT_FALSE(screens->refreshPending);
    EXPECT_EQ(gridButtons().size(), 2u);
}

// --- Smoke, fire, deck motion and the frame.

TEST_F(ScreensView, TheSmokeBelongsToTheViewRisesFromTheFireplaceAndGoesWithIt) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        start(scale, 1280, 720);
        // The fire is lit before opening, as the view reads its state from the camp. Set back to 0
        // further down, the same word stops the sound.
        camp->stateWords[stateword::kCampFire] = 1;
        openCamp();
        ASSERT_EQ(screens->smoke.size(), 2u);
        // The smoke starts above the fireplace, offset by scaled amounts. At scale 1 that is 292 +
        // 398 + 5 = 695 across and 193 + 277 - 30 = 440 down; at scale 2 it is (750, 520).
        const ScreenPlacement at = screenPlacement(1280, 720, s);
        for (ParticleEmitter* emitter : screens->smoke)
            EXPECT_EQ(sf::Vector2f(emitter->x, emitter->y),
                      sf::Vector2f(float(at.left + 398 * s + 5 * s), float(at.top + 277 * s - 30 * s)))
                << "placed before the first frame is drawn";
        // The emitters must not appear in the particle system's layers as well: the view creates
        // and drops them itself, and a second owner there would outlive or double that.
        for (auto& layer : game->particles->layers)
            for (auto& listed : layer)
                for (ParticleEmitter* emitter : screens->smoke) EXPECT_NE(listed.get(), emitter);
        // Four seconds of small steps give the emitters time to produce particles. The positions
        // are checked again after drawing to show that they stay at the fireplace.
        for (int i = 0; i < 40; ++i) screens->update(0.1f);
        guitest::Canvas canvas(1280, 720);
        screens->draw(canvas.target());
        for (ParticleEmitter* emitter : screens->smoke) {
            EXPECT_FLOAT_EQ(emitter->x, float(at.left + 398 * s + 5 * s));
            EXPECT_FLOAT_EQ(emitter->y, float(at.top + 277 * s - 30 * s));
            EXPECT_FALSE(emitter->particles.empty());
        }
        EXPECT_EQ(crackling().status, AudioStatus::Playing);
        // The fire goes out: the crackling stops.
        camp->stateWords[stateword::kCampFire] = 0;
        // The change of the fire takes effect in a draw alone, with no update in between.
        screens->draw(canvas.target());
        EXPECT_EQ(crackling().status, AudioStatus::Stopped);
        screens->showScreen(0);
        EXPECT_TRUE(screens->smoke.empty());
        EXPECT_EQ(screens->fireAnimation, nullptr);
    }
}

// The mirror flips when the timer passes 0.25 s: 0.2 is too little, 0.3 is enough. The timer then
// restarts at 0 and does not carry over the extra 0.05.
TEST_F(ScreensView, TheDeckMirrorsItsRainEveryQuarterSecondAndSwaysTheRailing) {
    start(1);
    Ship* ship = game->party->createShip();
    ship->id = 5;
    screens->object = ship;
    screens->showScreen(SCREEN_SHIP_DECK);
    EXPECT_FALSE(screens->mirror);
    screens->update(0.2f);
    EXPECT_FALSE(screens->mirror);
    screens->update(0.1f);
    EXPECT_TRUE(screens->mirror);
    EXPECT_FLOAT_EQ(screens->blinkTimer, 0.0f);
    for (int i = 0; i < 20; ++i) screens->update(0.3f); // 6.3 s at 60 degrees a second
    EXPECT_GE(screens->railingPhase, 0.0f);
    EXPECT_LE(screens->railingPhase, 360.0f);
    // Both first updates count as well: 0.3 s and twenty times 0.3 s make 6.3 s, or 378 degrees,
    // which wraps round to 18.
    EXPECT_NEAR(screens->railingPhase, std::fmod(0.3f * 60.0f * 21.0f, 360.0f), 0.01f);
    screens->showScreen(0);
    delete ship;
}

TEST_F(ScreensView, TheAreasBesideTheViewAreCoveredInTheBackgroundColour) {
    start(1, 800, 600);
    openCamp();
    guitest::Canvas canvas(800, 600);
    screens->draw(canvas.target());
    const sf::Color background = game->spriteManager->paletteColor(3);
    // The view spans x 52-652; the side panel begins at 703.
    EXPECT_TRUE(guitest::colorNear(canvas.at(20, 300), background));
    // x = 680 lies in the strip between the view's right edge at 652 and the side panel at 703,
    // which is the narrow part that is easily missed.
    EXPECT_TRUE(guitest::colorNear(canvas.at(680, 300), background));
    EXPECT_TRUE(guitest::colorNear(canvas.at(300, 60), background)) << "above the view, top at 133";
    // No pictures are loaded in this test, so the view's own area keeps the canvas colour. That
    // separates the covered surroundings from the view and from the panel.
    EXPECT_TRUE(guitest::colorNear(canvas.at(300, 300), guitest::kBackground)) << "the view itself";
    EXPECT_TRUE(guitest::colorNear(canvas.at(750, 300), guitest::kBackground)) << "the side panel";
}

// --- The pictures: stand-ins in the grey levels, anchored as the game anchors them.

class ScreensPictures : public ScreensView {
protected:
    // Grey levels the palette turns into four different colours.
    static constexpr int kWhite = 255, kGrey = 128, kDark = 64, kBlack = 0, kNone = -1;

    // Must be called after start(), which makes the sprite manager, and before anything is drawn.
    // The order of the table is the sprite index, so a new picture has to go in at the same place
    // as in the game's file list.
    void addPictures() {
        struct Picture {
            unsigned w, h;
            int grey, rightGrey; // the right half may differ
        };
        const Picture pictures[] = {
            {600, 350, kWhite, kWhite}, // campsite
            {600, 350, kGrey, kGrey},   // campsite in a shower
            {600, 20, kNone, kNone},    // foreground
            {20, 10, kBlack, kBlack},   // tent
            {44, 18, kNone, kNone},     // fireplace
            {600, 350, kWhite, kWhite}, // deck
            {600, 350, kGrey, kGrey},   // deck in a shower
            {600, 10, kNone, kNone},    // railing
            {600, 20, kDark, kBlack},   // rain on the water
            {600, 350, kDark, kDark},   // campsite in winter
            {240, 128, kNone, kNone},   // fire animation
            {600, 350, kBlack, kBlack}, // campsite in the cave
        };
        const std::vector<SpriteFileEntry>& files = spriteGroupFiles(SPRITES_SCREENS);
        ASSERT_EQ(files.size(), std::size(pictures));
        for (size_t i = 0; i < std::size(pictures); ++i) {
            const Picture& p = pictures[i];
            sf::Image image;
            image.create(p.w, p.h, sf::Color::Transparent);
            for (unsigned x = 0; x < p.w; ++x) {
                const int grey = x < p.w / 2 ? p.grey : p.rightGrey;
                // Pictures marked kNone stay fully transparent. They can be drawn like the others
                // but cannot cover the pixels that the tests sample.
                if (grey == kNone) continue;
                for (unsigned y = 0; y < p.h; ++y) image.setPixel(x, y, sf::Color(grey, grey, grey));
            }
            SpriteRecord* record = game->spriteManager->addSprite(image, SPRITES_SCREENS);
            // The index has to equal the table position, because the tests name pictures by
            // number. A sprite already present in the group would shift them all.
            ASSERT_EQ(record->index, int(i));
            SpriteManager::setSpriteOrigin(record->sprite, files[i].anchor);
        }
        // The four grey levels show four different colours, so every check below tells them apart.
        const sf::Color shown[] = {colourOf(0, 0, 0), colourOf(1, 0, 0), colourOf(9, 0, 0), colourOf(11, 0, 0)};
        // Compares each pair once. If two of the levels mapped to nearly the same palette colour,
        // a check for the wrong picture could pass unnoticed.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) ASSERT_FALSE(guitest::colorNear(shown[a], shown[b])) << a << " " << b;
    }
    // The colour a picture shows at one of its own pixels.
    sf::Color colourOf(int index, int x, int y) {
        guitest::Canvas canvas(600, 350);
        // Works on a copy, so clearing the origin and scale does not disturb the anchor of the
        // sprite the view draws. With both neutral, canvas pixel (x, y) is the picture's own pixel
        // (x, y).
        sf::Sprite sprite(*game->spriteManager->getSprite(index, SPRITES_SCREENS)->sprite);
        sprite.setOrigin(0, 0);
        sprite.setScale(1, 1);
        canvas.target().draw(sprite);
        return canvas.at(x, y);
    }
    // Each call draws the whole view on a new canvas, so a sample shows the present state and
    // nothing left from an earlier draw.
    sf::Color drawnAt(int x, int y) {
        guitest::Canvas canvas{unsigned(W), unsigned(H)};
        screens->draw(canvas.target());
        return canvas.at(x, y);
    }
};

TEST_F(ScreensPictures, TheCampsiteBackgroundFollowsWinterTheCaveAndTheWeather) {
    struct Case {
        const char* name;
        int season;
        int layer;
        int weatherTimer;
        int picture;
    };
    // The cases fix the order of precedence: winter comes before the cave, and the cave before the
    // shower. The weather counts only in the two surface cases, where a timer of -3 is clear and 2
    // is a shower.
    const Case cases[] = {
        {"a clear summer day", 1, LAYER_SURFACE, -3, 0},
        {"a summer shower", 1, LAYER_SURFACE, 2, 1},
        {"winter, even in a shower and in the cave", 3, LAYER_CAVE, 2, 9},
        {"the cave, even in a shower", 1, LAYER_CAVE, 2, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1);
        addPictures();
        game->season = c.season;
        camp->layer = uint8_t(c.layer);
        // Set after start(), which puts the timer back to a clear sky in every pass.
        game->weather->timer = c.weatherTimer;
        openCamp();
        const ScreenPlacement at = screenPlacement(W, H, s);
        // At scale 1 a point of the view is the same point of the picture, so (300, 100) can be
        // compared directly. It lies well above the tent and the foreground.
        EXPECT_TRUE(guitest::colorNear(drawnAt(at.left + 300, at.top + 100), colourOf(c.picture, 300, 100)));
    }
}

TEST_F(ScreensPictures, TheTentStandsBeforeTheCampOnlyWhileTheStorageHoldsOne) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        start(scale);
        addPictures();
        openCamp();
        const ScreenPlacement at = screenPlacement(W, H, s);
        // Anchored at the middle of its lower edge.
        const int x = at.left + 75 * s, y = at.top + 274 * s - 2 * s;
        // The sample is 2 * s above the tent's lower edge, at (367, 465) for scale 1. Without a
        // tent the campsite picture shows there.
        EXPECT_TRUE(guitest::colorNear(drawnAt(x, y), colourOf(0, 0, 0)));
        // The tent is stored while the view is open and no refresh is asked for. The next draw
        // already shows it, so drawing looks at the storage itself and not at the grid.
        store(ITEM_TYPE_TENT, 0.0);
        EXPECT_TRUE(guitest::colorNear(drawnAt(x, y), colourOf(3, 0, 0)));
        EXPECT_TRUE(guitest::colorNear(drawnAt(x, at.top + 274 * s + s), colourOf(0, 0, 0))) << "below the tent";
    }
}

TEST_F(ScreensPictures, TheDeckShowsRainOnTheWaterInAShowerMirroredEveryOtherQuarterSecond) {
    start(1);
    addPictures();
    Ship* ship = game->party->createShip();
    screens->object = ship;
    screens->showScreen(SCREEN_SHIP_DECK);
    const ScreenPlacement at = screenPlacement(W, H, s);
    // A point near the left edge and 5 pixels above the bottom of the 350 pixel high picture,
    // within the strip of water that the rain covers.
    const int x = at.left + 10, y = at.top + 345;
    EXPECT_TRUE(guitest::colorNear(drawnAt(x, y), colourOf(5, 0, 0))) << "no rain on a clear day";
    // The weather changes under the open view, and the next draw follows it without reopening.
    game->weather->timer = 2;
    EXPECT_TRUE(guitest::colorNear(drawnAt(x, y), colourOf(8, 10, 10))) << "the left half on the left";
    EXPECT_TRUE(guitest::colorNear(drawnAt(at.left + 100, at.top + 100), colourOf(6, 0, 0))) << "the foggy deck";
    screens->update(0.3f);
    ASSERT_TRUE(screens->mirror);
    // The rain picture is dark in its left half and black in its right. Once mirrored, the point
    // near the left edge shows the colour from the other end, here taken at x = 590.
    EXPECT_TRUE(guitest::colorNear(drawnAt(x, y), colourOf(8, 590, 10))) << "the right half on the left";
    screens->showScreen(0);
    delete ship;
}

// --- Leaving the local map.

TEST_F(ScreensView, AReturnToTheTitleClosesTheViewBeforeTheCampGoes) {
    start(1);
    camp->stateWords[stateword::kCampFire] = 1;
    store(ITEM_TYPE_KNIFE, 0.0);
    openCamp();
    ASSERT_EQ(screens->smoke.size(), 2u);
    // Leaving the local map drops the world's objects, the camp among them. The fixture's camp
    // pointer must not be used after this line.
    game->setState(STATE_MAIN_MENU);
    EXPECT_EQ(screens->currentView, SCREEN_NONE);
    EXPECT_EQ(screens->object, nullptr);
    EXPECT_TRUE(screens->smoke.empty());
    // The world has let its camp go; the frame and a turn touch nothing of it.
    EXPECT_TRUE(game->world->staticObjects.empty());
    // The three entry points that run without the player's doing, update, turn and draw, are
    // called once more with no view open and no object set.
    screens->update(0.1f);
    screens->onNewTurn();
    guitest::Canvas canvas(64, 64);
    screens->draw(canvas.target());
}

// Covers two kinds of bad object: none at all, which is refused on opening, and one that has the
// camp's type number but is not a Camp. The second does open, without an inventory, and is closed
// by the first update.
TEST_F(ScreensView, NoObjectOpensNothingAndAnObjectThatIsNoCampClosesAtItsFirstFrame) {
    start(1);
    screens->object = nullptr;
    screens->showScreen(SCREEN_CAMPSITE);
    EXPECT_EQ(screens->currentView, SCREEN_NONE);

    // Lives on the stack of this test, so the view must have let go of it before the test ends.
    // The update at the end sees to that.
    MapObject plain(nullptr, OBJECT_CAMP);
    screens->object = &plain;
    screens->showScreen(SCREEN_CAMPSITE);
    EXPECT_EQ(screens->currentView, SCREEN_CAMPSITE);
    EXPECT_EQ(screens->getObjectInventory(), nullptr);
    EXPECT_TRUE(gridButtons().empty());
    EXPECT_FALSE(screens->isSelectedMemberInside());
    // A kind set back by hand and the view opened again: what the first opening made goes.
    screens->currentView = SCREEN_NONE;
    screens->showScreen(SCREEN_CAMPSITE);
    // Two emitters and not four: the second opening replaces those of the first instead of adding
    // to them.
    EXPECT_EQ(screens->smoke.size(), 2u);
    screens->update(0.1f);
    EXPECT_EQ(screens->currentView, SCREEN_NONE);
    EXPECT_TRUE(screens->smoke.empty());
}

TEST_F(ScreensView, AViewWhoseCampWentClosesItself) {
    start(1);
    openCamp();
    // The list is cleared first so that the world does not keep the address of the camp deleted
    // next. The view is told nothing and still holds that address until its update finds the camp
    // missing from the world.
    game->world->staticObjects.clear();
    delete camp;
    camp = nullptr;
    screens->update(0.1f);
    EXPECT_EQ(screens->currentView, SCREEN_NONE);
    EXPECT_EQ(screens->object, nullptr);
}

} // namespace
