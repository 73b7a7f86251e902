// Event routing through the GUI: consumption of window events, dragging, the keyboard rules
// for message windows, bindings, the reserved ids and the way on to the game's receivers.
#include <gtest/gtest.h>

#include "GuiRoutingFixture.h"
#include "core/Helpers.h"
#include "core/persistence/ConfigStore.h"
#include "core/platform/Launcher.h"
#include "core/platform/WebAddresses.h"
#include "app/states/MainMenu.h"
#include "LooseTileWorld.h"
#include "exploration/menu/MenuBar.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "world/WorldInstance.h"
#include "gui/text/TextField.h"
#include "ui/worldmap/WorldMap.h"

using namespace guitest;
using game::GUI;

namespace {

// A receiver after the GUI: the key codes it is handed.
struct KeyLog : game::SystemEventReceiver {
    std::vector<int> codes;
    bool onEventSystem(const sf::Event& event) override {
        if (event.type == sf::Event::KeyPressed) codes.push_back(event.key.code);
        return true;
    }
};

} // namespace

TEST_F(GuiRoutingTest, PressesAndReleasesOnWidgetsAreConsumed) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
    // On the window: consumed; beside it: passed on to the map.
    EXPECT_FALSE(offer(mouseEvent(sf::Event::MouseButtonPressed, 150, 150)));
    EXPECT_FALSE(offer(mouseEvent(sf::Event::MouseButtonReleased, 150, 150)));
    EXPECT_TRUE(offer(mouseEvent(sf::Event::MouseButtonPressed, 10, 10)));
    EXPECT_TRUE(offer(mouseEvent(sf::Event::MouseButtonReleased, 10, 10)));
    // A move over it is not consumed, nor is a key.
    EXPECT_TRUE(offer(moveTo(150, 150)));
    EXPECT_TRUE(offer(key(sf::Keyboard::A)));
    // Only mouse and key events are looked at.
    sf::Event resized;
    resized.type = sf::Event::Resized;
    EXPECT_TRUE(offer(resized));
    // Every left release is reported to the logic, consumed or not; right ones too.
    EXPECT_EQ(logic->leftUps, 2);
    offer(mouseEvent(sf::Event::MouseButtonReleased, 10, 10, sf::Mouse::Right));
    EXPECT_EQ(logic->rightUps, 1);
    // A widget in the global layer is seen in every state; the journal's root only while open.
    window->setIsVisible(false);
    addWindow(game::GUI_ROOT_GLOBAL, 2);
    EXPECT_FALSE(offer(mouseEvent(sf::Event::MouseButtonPressed, 150, 150)));
}

TEST_F(GuiRoutingTest, TheReleaseThatClosesANoteOverTheMapDoesNotReachTheMap) {
    // A note of the global layer over the local map, its Okay at (100, 100, 10, 10): the
    // button takes the press and closes the note on the release, and neither may order a walk.
    gui::Window* note = addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_INFO, 0, 0.0);
    gui::Widget* okay = note->getWidgetWithID(game::GUI_ID_DISMISS, false);
    ASSERT_NE(okay, nullptr);
    const sf::Vector2i at = okay->getAbsolutePosition() + sf::Vector2i(5, 5);
    EXPECT_FALSE(offer(mouseEvent(sf::Event::MouseButtonPressed, at.x, at.y)));
    EXPECT_FALSE(offer(mouseEvent(sf::Event::MouseButtonReleased, at.x, at.y)));
    EXPECT_TRUE(note->pendingRemoval);
    // Beside the note, and on a banner's words (no window), a click still reaches the map.
    EXPECT_TRUE(offer(mouseEvent(sf::Event::MouseButtonPressed, 10, 10)));
    EXPECT_TRUE(offer(mouseEvent(sf::Event::MouseButtonReleased, 10, 10)));
    auto* banner = new gui::Widget(&g, 400, 20, 100, 20);
    root(game::GUI_ROOT_GLOBAL)->addWidget(banner);
    EXPECT_TRUE(offer(mouseEvent(sf::Event::MouseButtonReleased, 450, 30)));
    // A note waiting hidden takes nothing.
    gui::Window* waiting = addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_INFO, 0, 0.0);
    waiting->setPosition(600, 300, true);
    waiting->setIsVisible(false);
    EXPECT_TRUE(offer(mouseEvent(sf::Event::MouseButtonReleased, 605, 305)));
}

TEST_F(GuiRoutingTest, AMenuDismissedByAClickBesideItConsumesTheClick) {
    struct Dismisser : gui::Widget {
        GUI* gui;
        bool handleEvent(sf::Event& event, int&) override {
            if (event.type == sf::Event::MouseButtonReleased) gui->sendEvent(gui::EVENT_MENU_DISMISSED, this, -1);
            return false;
        }
    };
    auto* menu = new Dismisser();
    menu->gui = gui;
    root(game::STATE_EXPLORATION)->addWidget(menu);
    EXPECT_TRUE(offer(mouseEvent(sf::Event::MouseButtonPressed, 500, 500)));
    EXPECT_FALSE(offer(mouseEvent(sf::Event::MouseButtonReleased, 500, 500)));
    // The dismissal still reaches the receivers.
    EXPECT_EQ(receiver.count(gui::EVENT_MENU_DISMISSED), 1);
    // The flag lives for one window event.
    EXPECT_TRUE(offer(moveTo(1, 1)));
}

TEST_F(GuiRoutingTest, ADragStartsAtFourPixels) {
    // An item picture: the deepest widget under the pointer is the one that is dragged.
    auto* window = new gui::Widget(&g, 100, 100, 100, 100);
    window->draggable = true;
    root(game::STATE_EXPLORATION)->addWidget(window);
    gui::Window* top = addWindow(game::STATE_EXPLORATION, 2, sf::IntRect(400, 400, 10, 10));
    offer(mouseEvent(sf::Event::MouseButtonPressed, 150, 150));
    ASSERT_EQ(gui->draggedWidget, window);
    // Brought to the front of its parent.
    EXPECT_EQ(root(1)->getChildAt(1), window);
    EXPECT_EQ(root(1)->getChildAt(0), top);
    struct Move {
        int dx, dy;
        bool dragging;
    } moves[] = {{3, 0}, {0, -3}, {2, 2}, {4, 0}, {0, -4}, {3, 3}, {1, 1}};
    for (const Move& m : moves) {
        offer(moveTo(150 + m.dx, 150 + m.dy));
        const bool expected = m.dx * m.dx + m.dy * m.dy >= 16;
        EXPECT_EQ(gui->dragging, expected) << m.dx << "," << m.dy;
        EXPECT_EQ(window->isEnabled(), !expected) << m.dx << "," << m.dy;
        EXPECT_EQ(window->offsetX, expected ? m.dx : 0);
        EXPECT_EQ(window->offsetY, expected ? m.dy : 0);
    }
    offer(moveTo(160, 160));
    offer(mouseEvent(sf::Event::MouseButtonReleased, 160, 160));
    EXPECT_EQ(gui->draggedWidget, nullptr);
    EXPECT_FALSE(gui->dragging);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->offsetX, 0);
    // A press on a widget that is not draggable starts nothing.
    offer(mouseEvent(sf::Event::MouseButtonPressed, 405, 405));
    EXPECT_EQ(gui->draggedWidget, nullptr);
}

TEST_F(GuiRoutingTest, APressOrReleaseActsWhereItHappenedNotWhereThePointerIsNow) {
    // Two items side by side; on a slow frame the pointer has already moved on to the next
    // one (or off the window) when the event is handled.
    auto* berries = new gui::Widget(&g, 100, 100, 16, 16);
    auto* flask = new gui::Widget(&g, 120, 100, 16, 16);
    berries->draggable = flask->draggable = true;
    root(game::STATE_EXPLORATION)->addWidget(berries);
    root(game::STATE_EXPLORATION)->addWidget(flask);
    struct Case {
        const char* name;
        sf::Event::EventType type;
        sf::Vector2i at, pointerNow;
        gui::Widget* dragged;
        bool passedOn;
    } cases[] = {
        {"press on the berries, pointer on the flask", sf::Event::MouseButtonPressed, {105, 105}, {125, 105}, berries, false},
        {"press on the flask, pointer on the berries", sf::Event::MouseButtonPressed, {125, 105}, {105, 105}, flask, false},
        {"press on the berries, pointer on the map", sf::Event::MouseButtonPressed, {105, 105}, {600, 600}, berries, false},
        {"press on the map, pointer on the flask", sf::Event::MouseButtonPressed, {600, 600}, {125, 105}, nullptr, true},
        {"release on the flask, pointer on the map", sf::Event::MouseButtonReleased, {125, 105}, {600, 600}, nullptr, false},
        {"release on the map, pointer on the flask", sf::Event::MouseButtonReleased, {600, 600}, {125, 105}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.mouse = c.pointerNow;
        EXPECT_EQ(gui->onEventSystem(mouseEvent(c.type, c.at.x, c.at.y)), c.passedOn);
        EXPECT_EQ(gui->draggedWidget, c.dragged);
        if (c.type == sf::Event::MouseButtonPressed) {
            // Let go again, where the press was, before the next case.
            world.mouse = c.at;
            gui->onEventSystem(mouseEvent(sf::Event::MouseButtonReleased, c.at.x, c.at.y));
        }
    }
}

TEST_F(GuiRoutingTest, ReturnAndSpaceConfirmAMessageBoxOnlyAfterOneAndAHalfSeconds) {
    for (sf::Keyboard::Key confirm : {sf::Keyboard::Return, sf::Keyboard::Space}) {
        receiver.events.clear();
        gui::Window* box = addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_MESSAGE_BOX, 1, 10.0);
        g.totalTime = 11.4f;
        EXPECT_TRUE(offer(key(confirm)));
        EXPECT_TRUE(receiver.clickedIds().empty());
        g.totalTime = 11.5f;
        EXPECT_TRUE(offer(key(confirm)));
        EXPECT_EQ(receiver.clickedIds(), std::vector<int>{game::GUI_ID_YES});
        EXPECT_TRUE(box->pendingRemoval);
        frame();
    }
}

TEST_F(GuiRoutingTest, TheConfirmKeyTable) {
    struct Case {
        const char* name;
        int mode, kind; // mode -1: no message window
        bool visible;
        bool dialog;
        bool confirmBinding;
        std::vector<int> clicked; // what reaches the receivers
        bool dialogClosed;
    } cases[] = {
        {"info window", game::WINDOW_MODE_INFO, 0, true, true, true, {game::GUI_ID_DISMISS}, false},
        {"box with one button", game::WINDOW_MODE_MESSAGE_BOX, 0, true, true, true, {game::GUI_ID_DISMISS}, false},
        {"box with yes and no", game::WINDOW_MODE_MESSAGE_BOX, 1, true, false, false, {game::GUI_ID_YES}, false},
        {"box without buttons", game::WINDOW_MODE_MESSAGE_BOX, 2, true, true, true, {}, false},
        {"hidden box: the dialog", game::WINDOW_MODE_INFO, 0, false, true, true, {}, true},
        {"no box: the dialog", -1, 0, true, true, true, {}, true},
        {"nothing: the confirmation binding", -1, 0, true, false, true, {77}, false},
        {"nothing at all", -1, 0, true, false, false, {}, false},
    };
    for (const Case& c : cases) {
        gui->reset();
        receiver.events.clear();
        g.totalTime = 100.0f;
        if (c.mode != -1) addMessageBox(game::STATE_EXPLORATION, c.mode, c.kind, 0.0)->setIsVisible(c.visible);
        gui::Window* dialog = nullptr;
        if (c.dialog) {
            dialog = addWindow(game::STATE_EXPLORATION, game::GUI_ID_DIALOG_WINDOW);
            addButton(dialog, game::GUI_ID_CLOSE_DIALOG);
        }
        if (c.confirmBinding) {
            gui::Window* window = addWindow(game::STATE_EXPLORATION, 5);
            gui->addBinding(game::BINDING_CONFIRM, addButton(window, 77), 1234);
        }
        EXPECT_TRUE(offer(key(sf::Keyboard::Return))) << c.name;
        EXPECT_EQ(receiver.clickedIds(), c.clicked) << c.name;
        EXPECT_EQ(dialog && dialog->pendingRemoval, c.dialogClosed) << c.name;
    }
}

// Notes show one at a time: the next waits hidden, above the one on the screen. Return and Space
// answer the note the player reads, and the waiting one comes up in its place.
TEST_F(GuiRoutingTest, ReturnAndSpaceConfirmTheNoteOnTheScreenNotOneWaitingAboveIt) {
    for (sf::Keyboard::Key confirm : {sf::Keyboard::Return, sf::Keyboard::Space}) {
        gui->reset();
        receiver.events.clear();
        gui::Window* read = gui->showInfoMessage("The note on the screen", 0.0f);
        gui::Window* waiting = gui->showInfoMessage("The note that waits", 0.0f);
        ASSERT_TRUE(read->isVisible());
        ASSERT_FALSE(waiting->isVisible());
        ASSERT_EQ(root(game::GUI_ROOT_GLOBAL)->children.back(), waiting);
        EXPECT_TRUE(offer(key(confirm)));
        EXPECT_EQ(receiver.clickedIds(), std::vector<int>{game::GUI_ID_DISMISS});
        EXPECT_TRUE(read->pendingRemoval);
        frame();
        EXPECT_TRUE(waiting->isVisible());
        EXPECT_FALSE(waiting->pendingRemoval);
    }
}

TEST_F(GuiRoutingTest, AltReturnTogglesFullScreenAndConfirmsNothing) {
    // The switch opens a real window: a size the display offers for full screen.
    const std::vector<sf::VideoMode>& modes = sf::VideoMode::getFullscreenModes();
    if (modes.empty()) GTEST_SKIP() << "the display offers no full-screen mode";
    world.dir.write("conf.dat", "fullscreen=no\nwidth=" + std::to_string(modes[0].width) +
                                    "\nheight=" + std::to_string(modes[0].height) + "\n");
    ASSERT_TRUE(g.config->load(world.dir.file("conf.dat")));
    g.mainMenu = new game::MainMenu(&g);
    addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_INFO, 0, 0.0);
    EXPECT_TRUE(offer(key(sf::Keyboard::Return, true)));
    EXPECT_TRUE(g.config->isValue("fullscreen", "yes"));
    EXPECT_TRUE(offer(key(sf::Keyboard::Return, true)));
    EXPECT_TRUE(g.config->isValue("fullscreen", "no"));
    EXPECT_TRUE(receiver.clickedIds().empty());
}

TEST_F(GuiRoutingTest, EscapeAnswersNoOnlyInTheActiveRootAndElseClosesTheNewestBoundWindow) {
    // A box in the state's root: "no" at once, without the 1.5 s guard.
    g.totalTime = 0.1f;
    addMessageBox(game::STATE_EXPLORATION, game::WINDOW_MODE_MESSAGE_BOX, 1, 0.0);
    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{game::GUI_ID_NO});
    frame();

    // A box in the global layer is not looked at: the bindings decide.
    receiver.events.clear();
    gui::Window* box = addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_MESSAGE_BOX, 1, 0.0);
    gui::Window* older = addWindow(game::STATE_EXPLORATION, 20);
    gui::Window* newer = addWindow(game::STATE_EXPLORATION, 21);
    gui::Window* elsewhere = addWindow(game::STATE_TOWN, 22);
    gui->addBinding(game::BINDING_CLOSE, older, 30);
    gui->addBinding(game::BINDING_CLOSE, newer, 31);
    gui->addBinding(game::BINDING_CLOSE, elsewhere, 32);
    gui->addBinding(game::BINDING_CONFIRM, older, 33);
    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    EXPECT_TRUE(receiver.clickedIds().empty());
    EXPECT_FALSE(box->pendingRemoval);
    EXPECT_TRUE(newer->pendingRemoval);
    EXPECT_FALSE(older->pendingRemoval);
    EXPECT_FALSE(elsewhere->pendingRemoval);
    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    EXPECT_TRUE(older->pendingRemoval);
    EXPECT_FALSE(elsewhere->pendingRemoval);

    // Nothing bound any more: an open full-screen view closes.
    g.screens->currentView = 2;
    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    EXPECT_EQ(g.screens->currentView, 0);
}

// A notice of the global layer (an information window, a box with one dismiss button) lies over
// every window of the state: Escape dismisses the newest one shown, by its own button, before
// any bound window; a question there (yes and no) and a notice still waiting for its delay are
// left alone.
TEST_F(GuiRoutingTest, EscapeDismissesTheNewestNoticeOfTheGlobalLayerFirst) {
    g.state = game::STATE_OVERWORLD;
    gui::Window* bound = addWindow(game::STATE_OVERWORLD, 20);
    gui->addBinding(game::BINDING_CLOSE, bound, 30);
    gui::Window* info = addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_INFO, 0, 0.0);
    info->id = 7001; // as the sailing tips are named
    gui::Window* notice = addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_MESSAGE_BOX, 0, 0.0);
    gui::Window* question = addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_MESSAGE_BOX, 1, 0.0);
    gui::Window* waiting = addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_INFO, 0, 0.0);
    waiting->setIsVisible(false);
    std::vector<gui::Window*> left = {bound, info, notice};
    for (gui::Window* closed : {notice, info, bound}) {
        receiver.events.clear();
        EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
        for (gui::Window* window : left) EXPECT_EQ(window->pendingRemoval, window == closed) << window->id;
        if (closed != bound) {
            ASSERT_EQ(receiver.clickedIds(), std::vector<int>{game::GUI_ID_DISMISS});
            EXPECT_EQ(receiver.events.back().source->parent, closed) << "by its own button";
        }
        std::erase(left, closed);
        frame();
    }
    EXPECT_FALSE(question->pendingRemoval);
    EXPECT_FALSE(waiting->pendingRemoval);
}

// Where no rule of its own gives Escape a meaning, it closes what lies on top: an open menu of
// the menu bar before anything else, and on the local map or in town, once no bound window or
// view is left, the newest window pinned over the map or the town picture.
TEST_F(GuiRoutingTest, EscapeClosesAnOpenMenuFirstAndTheNewestPinnedWindowLast) {
    auto* map = new testsupport::LooseTileWorld(&g);
    g.world = map;
    gui::MenuBar* bar = gui->createMenuBar(600);
    root(game::STATE_EXPLORATION)->addWidget(bar);
    gui->menuBar = bar;
    auto* menu = new gui::Menu(&g, "File", 1);
    bar->addMenu(menu, 40);
    gui::Window* bound = addWindow(game::STATE_EXPLORATION, 20);
    gui->addBinding(game::BINDING_CLOSE, bound, 30);
    gui::Window* older = addWindow(-1, 40);
    gui::Window* newer = addWindow(-1, 41);
    map->pinWidgetToPosition(older, 10, 10, 7, nullptr, nullptr);
    map->pinWidgetToPosition(newer, 50, 10, 7, nullptr, nullptr);
    bar->openMenu(0);
    menu->visibilityChanged = false; // as after a drawn frame

    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    EXPECT_EQ(bar->getOpenMenuIndex(), -1);
    EXPECT_FALSE(bound->pendingRemoval);
    EXPECT_EQ(map->pinnedWidgets.size(), 2u);

    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    EXPECT_TRUE(bound->pendingRemoval);
    EXPECT_EQ(map->pinnedWidgets.size(), 2u);
    frame();

    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    ASSERT_EQ(map->pinnedWidgets.size(), 1u);
    EXPECT_EQ(map->pinnedWidgets[0]->widget, older);
    EXPECT_TRUE(newer->pendingRemoval);
    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    EXPECT_TRUE(map->pinnedWidgets.empty());
    EXPECT_TRUE(older->pendingRemoval);
    frame();

    // In town the menus pinned over the picture (the harbour's, the tavern's) close the same way.
    g.state = game::STATE_TOWN;
    gui::Window* harbourMenu = addWindow(-1, 42);
    map->pinWidgetToPosition(harbourMenu, 10, 10, 7, nullptr, nullptr);
    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    EXPECT_TRUE(map->pinnedWidgets.empty());
    EXPECT_TRUE(harbourMenu->pendingRemoval);
    frame();

    // At sea the pins are left to their own state.
    gui::Window* sea = addWindow(-1, 43);
    map->pinWidgetToPosition(sea, 10, 10, 7, nullptr, nullptr);
    g.state = game::STATE_OVERWORLD;
    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    EXPECT_EQ(map->pinnedWidgets.size(), 1u);
    g.state = game::STATE_EXPLORATION;
    map->clearPinnedWidgets();
    frame();
    g.world = nullptr;
    delete map;
}

TEST_F(GuiRoutingTest, BindingKinds) {
    struct Case {
        const char* name;
        int kind;
        int int0;
        double double0, double3;
        int clicks;
        int expectedInt0;
        double expectedDouble0;
        bool consumed;
    } cases[] = {
        {"int up stops at the maximum", game::BINDING_INT_UP, 4, 0.0, 5.0, 2, 5, 0.0, true},
        {"int up truncates the maximum", game::BINDING_INT_UP, 2, 0.0, 3.7, 3, 3, 0.0, true},
        {"int down stops at 1", game::BINDING_INT_DOWN, 2, 0.0, 0.0, 3, 1, 0.0, true},
        {"double up stops at the maximum", game::BINDING_DOUBLE_UP, 0, 1.0, 1.8, 2, 0, 1.8, true},
        {"double down stops at 0.5", game::BINDING_DOUBLE_DOWN, 0, 0.8, 5.0, 1, 0, 0.5, true},
        // Less than 0.5 on offer: the floor is the offer itself, so the range never crosses.
        {"double down on an offer of 0.3 stops at 0.3", game::BINDING_DOUBLE_DOWN, 0, 0.3, 0.3, 2, 0, 0.3, true},
        {"double up on an offer of 0.3 stops at 0.3", game::BINDING_DOUBLE_UP, 0, 0.0, 0.3, 2, 0, 0.3, true},
        {"double down from 0 on an offer of 0.3 gives 0.3", game::BINDING_DOUBLE_DOWN, 0, 0.0, 0.3, 1, 0, 0.3, true},
        {"double down on an empty offer stays at 0", game::BINDING_DOUBLE_DOWN, 0, 0.0, 0.0, 3, 0, 0.0, true},
        {"confirmation does nothing on a click", game::BINDING_CONFIRM, 4, 0.8, 5.0, 1, 4, 0.8, false},
    };
    for (const Case& c : cases) {
        gui->reset();
        receiver.events.clear();
        gui::Window* target = addWindow(game::STATE_EXPLORATION, 1);
        target->userInts[0] = c.int0;
        target->userDoubles[0] = c.double0;
        target->userDoubles[3] = c.double3;
        gui::Window* panel = addWindow(game::STATE_EXPLORATION, 2, sf::IntRect(500, 500, 100, 100));
        gui::Button* button = addButton(panel, 300);
        gui->addBinding(c.kind, target, 300);
        for (int i = 0; i < c.clicks; ++i) button->click();
        EXPECT_EQ(target->userInts[0], c.expectedInt0) << c.name;
        EXPECT_DOUBLE_EQ(target->userDoubles[0], c.expectedDouble0) << c.name;
        EXPECT_EQ(receiver.clickedIds().size(), c.consumed ? 0u : static_cast<size_t>(c.clicks)) << c.name;
    }
}

TEST_F(GuiRoutingTest, ASecondCloseBindingForAnIdOnlyRetargetsTheFirst) {
    gui::Window* first = addWindow(game::STATE_EXPLORATION, 1);
    gui::Window* second = addWindow(game::STATE_EXPLORATION, 2);
    gui::Button* button = addButton(addWindow(game::STATE_EXPLORATION, 3), 400);
    gui->addBinding(game::BINDING_CLOSE, first, 400);
    gui->addBinding(game::BINDING_CLOSE, second, 400);
    EXPECT_EQ(gui->bindings.size(), 1u);
    button->click();
    EXPECT_FALSE(first->pendingRemoval);
    EXPECT_TRUE(second->pendingRemoval);
    EXPECT_TRUE(receiver.clickedIds().empty());
}

TEST_F(GuiRoutingTest, ReservedIds) {
    // Button 0 closes the window that holds it and the click goes on.
    gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
    addButton(window, game::GUI_ID_CLOSE_PARENT)->click();
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{0});
    // Scroll buttons a list did not translate stop here.
    receiver.events.clear();
    gui::Window* other = addWindow(game::STATE_EXPLORATION, 2);
    addButton(other, game::GUI_ID_LIST_SCROLL_UP)->click();
    addButton(other, game::GUI_ID_LIST_SCROLL_DOWN)->click();
    EXPECT_TRUE(receiver.clickedIds().empty());
    // 141 closes the dialog window of the state's root.
    gui::Window* dialog = addWindow(game::STATE_EXPLORATION, game::GUI_ID_DIALOG_WINDOW);
    addButton(other, game::GUI_ID_CLOSE_DIALOG)->click();
    EXPECT_TRUE(dialog->pendingRemoval);
    EXPECT_TRUE(receiver.clickedIds().empty());
    // 86 shows and hides the item actions menu and brings it forward.
    auto* actions = new gui::Menu(&g, "Actions", 18);
    actions->build(0);
    root(game::STATE_EXPLORATION)->addWidget(actions);
    addWindow(game::STATE_EXPLORATION, 4);
    gui->itemActionsMenu = actions;
    addButton(other, game::GUI_ID_ITEM_ACTIONS)->click();
    EXPECT_FALSE(actions->isVisible());
    EXPECT_EQ(root(1)->getChildAt(root(1)->getChildrenCount() - 1), actions);
    // Tab buttons store the tab.
    addButton(other, game::GUI_ID_PLAYER_TAB_SKILLS)->click();
    EXPECT_EQ(gui->selectedPlayerTab, 3);
    addButton(other, game::GUI_ID_INVENTORY_TAB_INFO)->click();
    EXPECT_EQ(gui->selectedInventoryTab, 2);
    EXPECT_TRUE(receiver.clickedIds().empty());
    // Widgets without an id fall through to the receivers.
    addButton(other, -1)->click();
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{-1});
}

TEST_F(GuiRoutingTest, MessageButtonsCloseTheirWindowAndReachTheReceivers) {
    gui::Window* box = addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_INFO, 0, 0.0);
    gui->pendingInfoWindow = box;
    gui->triggerButtonClickEvent(game::GUI_ID_DISMISS);
    EXPECT_TRUE(box->pendingRemoval);
    EXPECT_EQ(gui->pendingInfoWindow, nullptr);
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{game::GUI_ID_DISMISS});
    // A click of an id no widget has changes nothing.
    gui->triggerButtonClickEvent(9999);
    EXPECT_EQ(receiver.clickedIds().size(), 1u);
}

TEST_F(GuiRoutingTest, NamedButtonsCloseTheirWindows) {
    struct Case {
        const char* button;
        const char* window;
        bool nested;
    } cases[] = {{"loadWndCancelBtn", "loadWnd", false},
                 {"saveWndCancelBtn", "saveWnd", false},
                 {"newSaveCancel", "saveWndNew", true}};
    for (const Case& c : cases) {
        receiver.events.clear();
        gui::Widget* parent = root(game::STATE_EXPLORATION);
        if (c.nested) parent = addWindow(game::STATE_EXPLORATION, 1);
        auto* window = new gui::Window(&g, 0, 0, 10, 10);
        window->setIDFromName(c.window);
        parent->addWidget(window);
        gui::Button* button = addButton(addWindow(game::STATE_EXPLORATION, 2), game::hash(c.button));
        button->click();
        EXPECT_TRUE(window->pendingRemoval) << c.button;
        EXPECT_TRUE(receiver.clickedIds().empty()) << c.button;
    }
    // The story text's close button asks for the slide-out.
    addButton(root(game::STATE_EXPLORATION), game::hash("txtCloseBtn"))->click();
    EXPECT_EQ(gui->storySlideState, 3);
}

TEST_F(GuiRoutingTest, TheClosingWorldMapTransitionClosesTheMap) {
    struct ClosingMap : game::WorldMap {
        using WorldMap::WorldMap;
        int closes = 0;
        void close() override { ++closes; }
    };
    auto* map = new ClosingMap(g.interfaceHost());
    g.worldMap = map;
    gui->sendEvent(gui::EVENT_TRANSITION_COVERED, nullptr, 10);
    gui->sendEvent(gui::EVENT_TRANSITION_COVERED, nullptr, 4);
    EXPECT_EQ(map->closes, 1);
    // Not consumed: the receivers see both.
    EXPECT_EQ(receiver.count(gui::EVENT_TRANSITION_COVERED), 2);
}

TEST_F(GuiRoutingTest, AKeyAWidgetTookForTypingReachesNoLaterRule) {
    // Stands for a focused text field: it types the key and rewrites it, so that nothing after
    // it acts on the key as a shortcut.
    struct Typist : gui::Widget {
        bool handleEvent(sf::Event& event, int&) override {
            if (event.type == sf::Event::KeyPressed && event.key.code != sf::Keyboard::Return)
                event.key.code = sf::Keyboard::KeyCount;
            return false;
        }
    };
    root(game::STATE_EXPLORATION)->addWidget(new Typist());
    addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_INFO, 0, 0.0);
    KeyLog later;
    g.systemReceivers.push_back(&later);
    dispatch(key(sf::Keyboard::Space));
    EXPECT_TRUE(receiver.clickedIds().empty());
    dispatch(key(sf::Keyboard::Return));
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{game::GUI_ID_DISMISS});
    EXPECT_EQ(later.codes, (std::vector<int>{sf::Keyboard::KeyCount, sf::Keyboard::Return}));
}

namespace {
std::vector<std::vector<std::string>> g_spawned;
int recordSpawn(const std::vector<std::string>& argv) {
    g_spawned.push_back(argv);
    return 0;
}
} // namespace

TEST_F(GuiRoutingTest, WebButtonsOpenTheirPagesAfterLeavingFullScreen) {
    world.dir.write("conf.dat", "fullscreen=yes\n");
    ASSERT_TRUE(g.config->load(world.dir.file("conf.dat")));
    g.mainMenu = new game::MainMenu(&g); // leaving full screen opens a new window
    g_spawned.clear();
    game::SpawnFunction previous = game::setSpawnFunction(&recordSpawn);
    gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
    addButton(window, game::hash("visitForum"))->click();
    addButton(window, game::hash("visitWebsite"))->click();
    addButton(window, game::hash("visitTwitter"))->click();
    game::setSpawnFunction(previous);
    ASSERT_EQ(g_spawned.size(), 3u);
    EXPECT_EQ(g_spawned[0], (std::vector<std::string>{"xdg-open", game::kForumAddress}));
    EXPECT_EQ(g_spawned[1], (std::vector<std::string>{"xdg-open", game::kWebSiteAddress}));
    EXPECT_EQ(g_spawned[2], (std::vector<std::string>{"xdg-open", game::kSocialPageAddress}));
    EXPECT_TRUE(g.config->isValue("fullscreen", "no"));
    // The clicks go on to the receivers.
    EXPECT_EQ(receiver.clickedIds().size(), 3u);
}

TEST_F(GuiRoutingTest, TypingIntoAFocusedTextFieldFiresNoShortcutAndNoConfirmation) {
    auto* field = new gui::TextField(&g, 10, 10, 100, 12);
    field->eventSender = gui;
    root(game::STATE_EXPLORATION)->addWidget(field);
    addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_INFO, 0, 0.0);
    KeyLog later;
    g.systemReceivers.push_back(&later);
    clickAt(20, 15);
    ASSERT_TRUE(field->hasFocus);
    dispatch(key(sf::Keyboard::Space));
    sf::Event typed;
    typed.type = sf::Event::TextEntered;
    typed.text.unicode = ' ';
    dispatch(typed);
    dispatch(key(sf::Keyboard::S));
    typed.text.unicode = 's';
    dispatch(typed);
    EXPECT_EQ(field->getText(), " s");
    EXPECT_TRUE(receiver.clickedIds().empty());
    // Return still reaches the rules and the receivers unchanged.
    dispatch(key(sf::Keyboard::Return));
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{game::GUI_ID_DISMISS});
    EXPECT_EQ(later.codes, (std::vector<int>{sf::Keyboard::KeyCount, sf::Keyboard::KeyCount, sf::Keyboard::Return}));
}
