// The GUI object: roots, the deletion queue, its own pointers into the trees, timers, window
// rectangles and the sprite group words.
#include <gtest/gtest.h>

#include <functional>

#include "GuiRoutingFixture.h"
#include "core/Helpers.h"
#include "app/states/MiniGameBase.h"
#include "gui/lists/MenuBar.h"
#include "gui/windows/Panel.h"

using namespace guitest;
using game::GUI;

// Builds small widget trees under the GUI's roots and checks what the GUI does with them when it
// deletes, resets, counts down timers, lays out windows and draws. Deletion has two steps:
// scheduleForDeletion marks a widget at once, while the freeing waits for a frame, a reset, the
// GUI's destructor or the parent's draw. The tests ask alive() about a widget that may be gone,
// because its pointer must no longer be followed. The fixture's receiver records the events, and
// some tests add a receiver of their own that acts from inside a delivery. The drawing tests
// render to off-screen textures and judge by a log of names or by pixels.
TEST_F(GuiRoutingTest, SeventeenEmptyRootsAndTheActiveRoot) {
    for (int i = 0; i < game::GUI_ROOT_COUNT; ++i) {
        ASSERT_NE(root(i), nullptr) << i;
        EXPECT_EQ(root(i)->getChildrenCount(), 0u);
        EXPECT_EQ(root(i)->tag, -1);
        EXPECT_EQ(root(i)->getWidth(), 0);
    }
    // The loop covers indices 0 to 16, so 17 is the first one past the end. Of the negative
    // indices tried here only -1 has a meaning; -2 gives null like any index without a root.
    EXPECT_EQ(root(17), nullptr);
    EXPECT_EQ(root(-2), nullptr);
    // Without an open journal, -1 is the state's root.
    EXPECT_EQ(root(-1), root(game::STATE_EXPLORATION));
    // The root behind -1 is looked up on each call: changing the state is enough to move it, with
    // nothing to refresh in the GUI.
    g.state = game::STATE_TOWN;
    EXPECT_EQ(root(-1), root(game::STATE_TOWN));
    // The roots themselves are never queued.
    gui->scheduleForDeletion(root(13));
    EXPECT_TRUE(gui->deletionQueue.empty());
}

TEST_F(GuiRoutingTest, AWindowScheduledTwiceIsClosedAndFreedOnce) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, game::hash("w"));
    gui->scheduleForDeletion(window);
    gui->scheduleForDeletion(window);
    // A second entry for the same window would make the next frame close and free it twice.
    EXPECT_EQ(gui->deletionQueue.size(), 1u);
    // Still in its tree until the next frame, but no longer found by id.
    EXPECT_EQ(root(1)->getChildrenCount(), 1u);
    EXPECT_EQ(root(1)->getWidgetWithID(game::hash("w"), true), nullptr);
    frame();
    EXPECT_FALSE(alive(window));
    EXPECT_EQ(root(1)->getChildrenCount(), 0u);
    ASSERT_EQ(receiver.count(gui::EVENT_WINDOW_CLOSED), 1);
    // The window is already freed here, so the recorded source serves only as an address to
    // compare.
    EXPECT_EQ(receiver.events[0].source, window);
    EXPECT_EQ(receiver.events[0].param1, -1);
}

TEST_F(GuiRoutingTest, AWindowAndItsDescendantsQueuedTogetherAreFreedOnce) {
    // Every order of an outer window, an inner window inside it and a button inside that.
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1}};
    // The numbers index the widgets array below: 0 is the outer window, 1 the inner one, 2 the
    // button. Freeing the outer window also frees what it holds, so entries for its descendants
    // must not be followed afterwards.
    for (const auto& order : orders) {
        receiver.events.clear();
        gui::Window* outer = addWindow(game::STATE_EXPLORATION, 1);
        auto* inner = new gui::Window(&g, 10, 10, 50, 50);
        inner->eventSender = gui;
        outer->addWidget(inner);
        gui::Button* button = addButton(inner, 7);
        gui::Widget* widgets[3] = {outer, inner, button};
        for (int i : order) gui->scheduleForDeletion(widgets[i]);
        frame();
        EXPECT_FALSE(alive(outer));
        EXPECT_FALSE(alive(inner));
        EXPECT_FALSE(alive(button));
        EXPECT_EQ(root(1)->getChildrenCount(), 0u);
        // The inner window is told only when it is taken from the queue before its outer one.
        const bool innerFirst = std::find(order, order + 3, 1) > std::find(order, order + 3, 0);
        EXPECT_EQ(receiver.count(gui::EVENT_WINDOW_CLOSED), innerFirst ? 2 : 1);
    }
}

TEST_F(GuiRoutingTest, TheGuiForgetsItsPointersWhenTheirWidgetGoes) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, 5);
    gui::Button* button = addButton(window, 9);
    gui::Window* other = addWindow(game::GUI_ROOT_GLOBAL, 6);
    auto* panel = new gui::Panel(&g, 0, 0, 10, 10);
    other->addWidget(panel);
    // The dragged button is not queued itself, only the window around it. Clearing the pointer
    // therefore depends on the GUI looking at descendants too, not just at the queued widget.
    gui->draggedWidget = button;
    gui->dragging = true;
    gui->pendingInfoWindow = window;
    gui->playerPanel = panel;
    // One of the two HUD entries goes and the other stays, which shows that the list is filtered
    // and not emptied. The panel sits in the surviving window for the same reason.
    gui->hudWidgets = {window, other};
    gui->scheduleForDeletion(window);
    frame();
    EXPECT_EQ(gui->draggedWidget, nullptr);
    EXPECT_FALSE(gui->dragging);
    EXPECT_EQ(gui->pendingInfoWindow, nullptr);
    EXPECT_EQ(gui->playerPanel, panel);
    EXPECT_EQ(std::vector<gui::Widget*>(gui->hudWidgets.begin(), gui->hudWidgets.end()), std::vector<gui::Widget*>{other});
    // A reset empties every root and forgets the rest.
    gui->reset();
    EXPECT_EQ(gui->playerPanel, nullptr);
    EXPECT_FALSE(alive(other));
}

TEST_F(GuiRoutingTest, AWindowFlaggedWhileWindowsAreBeingClosedGoesWithoutItsEvent) {
    gui::Window* first = addWindow(game::STATE_EXPLORATION, 1);
    gui::Window* second = addWindow(game::STATE_EXPLORATION, 2);
    gui->pendingInfoWindow = second;
    // The receiver of the first window's closing closes the second one.
    struct Closer : gui::EventReceiver {
        GUI* gui;
        gui::Widget* target;
        bool onEventGUI(const gui::Event& event) override {
            // This runs while the queue is being worked through. The target is only flagged then
            // and gets no queue entry, which is why its own closing is never reported.
            if (event.type == gui::EVENT_WINDOW_CLOSED) gui->scheduleForDeletion(target);
            return true;
        }
    } closer;
    closer.gui = gui;
    closer.target = second;
    // Placed in front of the fixture's receiver; returning true lets the event go on to that one,
    // so the first window's closing is still counted.
    g.guiReceivers.insert(g.guiReceivers.begin(), &closer);
    gui->scheduleForDeletion(first);
    frame();
    EXPECT_FALSE(alive(first));
    EXPECT_EQ(receiver.count(gui::EVENT_WINDOW_CLOSED), 1);
    // The queue is empty although the second window still exists: from here on only its flag leads
    // to its removal. The GUI's pointer to it is cleared already, before the window is freed.
    EXPECT_TRUE(gui->deletionQueue.empty());
    EXPECT_EQ(gui->pendingInfoWindow, nullptr);
    // Its parent's next draw removes it.
    sf::RenderTexture target;
    target.create(4, 4);
    // The draw matters for its side effect: drawing a parent frees its flagged children. The size
    // of the target plays no part.
    root(1)->draw(target, 0.0f);
    EXPECT_FALSE(alive(second));
}

TEST_F(GuiRoutingTest, AResetWithQueuedWidgetsFreesEachOnce) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
    gui::Button* button = addButton(window, 2);
    gui::Window* global = addWindow(game::GUI_ROOT_GLOBAL, 3);
    // The button is queued while its window is not, and the global window is queued itself. The
    // reset thus meets one queued widget below a root's child and one that is a direct child, and
    // each must be freed through one path only.
    gui->scheduleForDeletion(button);
    gui->scheduleForDeletion(global);
    gui->addBinding(game::BINDING_CLOSE, window, 2);
    gui->reset();
    EXPECT_FALSE(alive(window));
    EXPECT_FALSE(alive(button));
    EXPECT_FALSE(alive(global));
    EXPECT_TRUE(gui->bindings.empty());
    // A frame after the reset would trip over an entry left in the queue. The count below also
    // shows that a reset closes windows without reporting it.
    frame();
    EXPECT_EQ(receiver.count(gui::EVENT_WINDOW_CLOSED), 0);
}

// Widgets that left the tree's lists without being destroyed yet (removed while the tree was
// walked, flagged while the queue ran, or dropped from their parent's list while queued) are
// freed when the GUI lets go of everything before their parent's next draw. The leak check of
// the sanitizer run sees any that stay behind; the live registry shows it here.
TEST_F(GuiRoutingTest, WidgetsAwaitingTheirParentsDrawGoWithAReset) {
    // Closes its target when a window's closing reaches it.
    struct Closer : gui::EventReceiver {
        GUI* gui = nullptr;
        gui::Widget* target = nullptr;
        bool onEventGUI(const gui::Event& event) override {
            if (event.type == gui::EVENT_WINDOW_CLOSED) gui->scheduleForDeletion(target);
            return true;
        }
    } closer;
    closer.gui = gui;
    struct Case {
        const char* name;
        // Brings a widget into a state where no tree lists it but it still exists, and returns it
        // for the checks in the loop.
        std::function<gui::Widget*()> letGo;
    } cases[] = {
        {"removed while an event is delivered",
         [this]() -> gui::Widget* {
             gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
             gui::Button* button = addButton(window, 2);
             // While the guard lives, removal takes a widget out of the lists but puts off the
             // freeing. It needs a name so that it lasts until the lambda ends; the end of the
             // guard does not free the widget either.
             gui::TreeWalkGuard delivery;
             button->removeFromParent();
             return button;
         }},
        {"every child removed while an event is delivered",
         [this]() -> gui::Widget* {
             gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
             gui::Button* button = addButton(window, 2);
             gui::TreeWalkGuard delivery;
             window->removeChildren();
             return button;
         }},
        {"flagged while the queue closes windows",
         [this, &closer]() -> gui::Widget* {
             gui::Window* first = addWindow(game::STATE_EXPLORATION, 1);
             closer.target = addWindow(game::STATE_EXPLORATION, 2);
             g.guiReceivers.insert(g.guiReceivers.begin(), &closer);
             gui->scheduleForDeletion(first);
             frame();
             // The closer has to leave the receivers again, because its target is freed by the
             // reset that follows and a later closing would hand that pointer to the GUI.
             std::erase(g.guiReceivers, &closer);
             return closer.target;
         }},
        {"queued, then dropped by its parent",
         [this]() -> gui::Widget* {
             gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
             gui->scheduleForDeletion(window);
             // The parent lets go of a widget that is already queued and does not free it, since
             // the queue still holds its pointer.
             root(game::STATE_EXPLORATION)->removeChildren();
             return window;
         }},
    };
    for (const Case& c : cases) {
        gui::Widget* widget = c.letGo();
        // Confirms that the case reached its state; without this, a widget freed too early would
        // pass the checks after the reset.
        ASSERT_TRUE(alive(widget)) << c.name;
        gui->reset();
        EXPECT_FALSE(alive(widget)) << c.name;
        EXPECT_EQ(root(game::STATE_EXPLORATION)->getChildrenCount(), 0u) << c.name;
    }
}

TEST_F(GuiRoutingTest, AQueuedWindowItsParentDroppedGoesWithTheGui) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
    gui->scheduleForDeletion(window);
    root(game::STATE_EXPLORATION)->removeChildren();
    EXPECT_TRUE(alive(window)); // the queue owns it now
    // The GUI is listed among the system receivers, so it must be taken out before it is deleted
    // or the list would keep a dangling pointer.
    std::erase(g.systemReceivers, gui);
    delete gui;
    g.gui = gui = nullptr;
    EXPECT_FALSE(alive(window));
    // Both pointers get a fresh GUI so that neither is left null when the test body ends.
    g.gui = gui = new game::GUI(g.interfaceHost());
}

TEST_F(GuiRoutingTest, SchedulingDropsTheBindingsOfEverythingInside) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
    gui::Button* button = addButton(window, 2);
    gui::Window* other = addWindow(game::STATE_EXPLORATION, 3);
    gui->addBinding(game::BINDING_CLOSE, window, 10);
    gui->addBinding(game::BINDING_CONFIRM, button, 11);
    gui->addBinding(game::BINDING_CLOSE, other, 12);
    gui->scheduleForDeletion(window);
    // No frame has run yet: the bindings go when the window is scheduled, so a click or key in
    // between cannot reach a target about to be freed. The button's binding goes with its window
    // although the button was not scheduled itself.
    ASSERT_EQ(gui->bindings.size(), 1u);
    EXPECT_EQ(gui->bindings[0]->target, other);
}

TEST_F(GuiRoutingTest, TimersFireNewestFirstAndLaterOnesWaitAFrame) {
    gui->addTimer(0.5f, 40);
    gui->addTimer(0.5f, 40);
    gui->addTimer(0.1f, 41);
    gui->addTimer(2.0f, 42);
    // A timer added by a handler is first counted down in the next frame.
    struct Adder : gui::EventReceiver {
        GUI* gui;
        std::vector<int> order;
        bool onEventGUI(const gui::Event& event) override {
            if (event.type != gui::EVENT_TIMER) return true;
            order.push_back(event.param1);
            // Adds to the timer list while the GUI is going through it. Even with 0 seconds the
            // new timer must not fire in the same pass.
            if (event.param1 == 41) gui->addTimer(0.0f, 43);
            return true;
        }
    } adder;
    adder.gui = gui;
    g.guiReceivers.push_back(&adder);
    frame(0.1f);
    EXPECT_EQ(adder.order, (std::vector<int>{41}));
    // Timer 41 has fired and 43 has been added, so the two 40s, 42 and 43 remain.
    EXPECT_EQ(gui->timers.size(), 4u);
    frame(0.1f);
    EXPECT_EQ(adder.order, (std::vector<int>{41, 43}));
    frame(0.3f);
    // The three frames add up to 0.1 + 0.1 + 0.3 = 0.5 seconds, which brings both 40s to zero in
    // the same frame.
    EXPECT_EQ(adder.order, (std::vector<int>{41, 43, 40, 40}));
    ASSERT_EQ(gui->timers.size(), 1u);
    EXPECT_EQ(gui->timers[0]->id, 42);
    // A timer event has no source.
    EXPECT_EQ(receiver.events.back().source, nullptr);
    // removeTimer takes the newest of an id.
    gui->addTimer(5.0f, 42);
    gui->removeTimer(42);
    ASSERT_EQ(gui->timers.size(), 1u);
    // The timer left is the older one: 2.0 - 0.5 seconds of frames = 1.5. The newer one would
    // still show 5.0.
    EXPECT_FLOAT_EQ(gui->timers[0]->seconds, 1.5f);
}

TEST_F(GuiRoutingTest, WindowRectangles) {
    // Kinds 10, 11 and 12 centre a window in the upper, middle and lower third of the screen, and
    // positions come out even. Without the HUD a width of 230 on 1280 gives (1280 - 230) / 2 =
    // 525, so 524. Kind 12 with height 90 on 720 gives 480 + (240 - 90) / 2 = 555, so 554; kind 10
    // with height 100 gives (240 - 100) / 2 = 70.
    struct Case {
        const char* name;
        sf::Vector2u screen;
        int scale;
        bool hud;
        // A pending relayout makes the side panel count as absent even with the HUD on, so the
        // window is centred on the whole width.
        bool relayout;
        int state;
        int height, kind, width;
        game::WindowRect expected;
    } cases[] = {
        {"message box beside the side panel", {1280, 720}, 1, true, false, 1, 90, 12, 230, {476, 554, 230, 90}},
        {"no HUD: the whole width", {1280, 720}, 1, false, false, 1, 90, 12, 230, {524, 554, 230, 90}},
        {"relayout pending", {1280, 720}, 1, true, true, 1, 90, 12, 230, {524, 554, 230, 90}},
        {"dialog state", {1280, 720}, 1, true, false, 10, 90, 12, 230, {524, 554, 230, 90}},
        {"too wide: x is kept at 20", {1280, 720}, 1, true, false, 1, 90, 11, 1270, {20, 314, 1270, 90}},
        {"upper third", {1280, 720}, 1, false, false, 1, 100, 10, 200, {540, 70, 200, 100}},
        {"scale 2 panel", {1280, 720}, 2, true, false, 1, 180, 12, 460, {312, 510, 460, 180}},
        {"negative values round toward zero", {100, 30}, 1, false, false, 1, 17, 10, 103, {0, -2, 103, 17}},
    };
    for (const Case& c : cases) {
        game::setScaleFactor(c.scale);
        gui->screenSizeWithoutWindow = c.screen;
        gui->explorationHud = c.hud;
        g.relayoutRequested = c.relayout;
        g.state = c.state;
        EXPECT_EQ(gui->getWindowRect(c.height, c.kind, c.width), c.expected) << c.name;
    }
    // The scale factor is global and outlives the fixture, so it is put back for the tests that
    // follow.
    game::setScaleFactor(1);
}

TEST_F(GuiRoutingTest, FullScreenRectanglesIgnoreTheSidePanel) {
    gui->explorationHud = true;
    // The function prints its own name; the capture lets the test check that line and must be
    // ended by GetCapturedStdout.
    testing::internal::CaptureStdout();
    const game::WindowRect rect = gui->createWindowRectFullScreen(90, 12, 230);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "createWindowRectFullScreen\n");
    // With the HUD on, getWindowRect puts the same window at x 476; here it stays at 524, the
    // centre of the whole width.
    EXPECT_EQ(rect, (game::WindowRect{524, 554, 230, 90}));
}

TEST(GuiTextures, GroupWords) {
    const std::pair<const char*, int> words[] = {{"map", 0},      {"gui", 1},     {"object", 2},  {"header", 5},
                                                 {"town", 6},     {"intro", 10},  {"screen", 11}, {"battle", 12},
                                                 {"gfx", 13},     {"GUI", 3},     {"", 3},        {"effects", 3}};
    // The match is case-sensitive: "gui" gives 1, while "GUI" gives 3, the same group as an
    // unknown word such as "effects".
    for (const auto& [word, group] : words) EXPECT_EQ(GUI::getTextureTypeIndex(word), group) << word;
}

TEST_F(GuiRoutingTest, TexturesByNumberAndWord) {
    EXPECT_EQ(gui->getTexture("3", "gui"), g.spriteManager->getSprite(3, SPRITES_GUI));
    // A number without a sprite in its group, too large or negative, has to give null and not an
    // index outside the sprites.
    EXPECT_EQ(gui->getTexture("9999", "gui"), nullptr);
    EXPECT_EQ(gui->getTexture("-1", "gui"), nullptr);
    EXPECT_EQ(gui->getTexture("0", "header"), nullptr);
}

TEST_F(GuiRoutingTest, CloseAllWindowsQueuesTheHud) {
    gui::Window* hud = addWindow(game::STATE_EXPLORATION, 1);
    auto* bar = new gui::MenuBar(&g, 100);
    hud->addWidget(bar);
    gui->hudWidgets.push_back(hud);
    gui->menuBar = bar;
    gui->explorationHud = true;
    gui->closeAllWindows();
    // No frame has run, so the window is only flagged. The GUI's list and its menu bar pointer are
    // dropped straight away, before the bar is freed along with the window.
    EXPECT_TRUE(hud->pendingRemoval);
    EXPECT_TRUE(gui->hudWidgets.empty());
    EXPECT_EQ(gui->menuBar, nullptr);
    EXPECT_FALSE(gui->explorationHud);
}

TEST_F(GuiRoutingTest, TheCursorAndTheHoverCaptionAreDrawnOnlyWhileTheCursorIsVisible) {
    sf::RenderTexture target;
    target.create(64, 64);
    gui->screenSizeWithoutWindow = sf::Vector2u(64, 64);
    world.mouse = {10, 10};
    gui->hoverCaption = "AB";
    gui->cursorVisible = false;
    gui->updateAndDrawOn(&target, g.state);
    // A caption lasts until a frame draws it. With the cursor hidden it is kept; the next visible
    // frame draws it and clears it, so whoever wants it shown longer has to set it again.
    EXPECT_EQ(gui->hoverCaption, "AB");
    gui->cursorVisible = true;
    gui->updateAndDrawOn(&target, g.state);
    EXPECT_EQ(gui->hoverCaption, "");
    // The caption is outlined: colour 0 inside, colour 3 around it, below the pointer.
    target.display();
    const sf::Image shot = target.getTexture().copyToImage();
    bool sawText = false;
    // Searches an area around the pointer at (10, 10) and is content with one pixel of the text
    // colour, so the exact place and shape of the letters may change.
    for (unsigned y = 10; y < 40; ++y)
        for (unsigned x = 0; x < 30; ++x) sawText = sawText || shot.getPixel(x, y) == pal(0);
    EXPECT_TRUE(sawText);
}

namespace {

// Draws a solid rectangle and notes its name in a shared log.
struct NamedDrawer : gui::CustomDrawer {
    // Borrowed from the test and shared by the drawers, so that the order of names is the order of
    // drawing.
    std::vector<std::string>* log;
    std::string name;
    sf::IntRect area;
    sf::Color color;
    void draw(gui::Widget*, sf::RenderTarget& target, float) override {
        log->push_back(name);
        gui::drawRectangle(target, area.left, area.top, area.width, area.height, color);
    }
};

} // namespace

TEST_F(GuiRoutingTest, AFrameDrawsTheLayersInOrderAndRunsTimersLast) {
    std::vector<std::string> log;
    // Each widget keeps a raw pointer to its drawer. Holding the drawers by unique_ptr keeps their
    // addresses fixed while the vector grows.
    std::vector<std::unique_ptr<NamedDrawer>> drawers;
    auto layer = [&](int rootIndex, const char* name, sf::IntRect area, sf::Color color) {
        // The widget has no size; what appears on the target comes from its drawer, at the
        // drawer's own area.
        auto* widget = new gui::Widget(&g, 0, 0, 0, 0);
        drawers.push_back(std::make_unique<NamedDrawer>());
        drawers.back()->log = &log;
        drawers.back()->name = name;
        drawers.back()->area = area;
        drawers.back()->color = color;
        widget->customDrawer = drawers.back().get();
        root(rootIndex)->addWidget(widget);
        return widget;
    };
    layer(game::STATE_EXPLORATION, "state", {0, 0, 32, 32}, sf::Color::Red);
    layer(game::STATE_TOWN, "town", {0, 0, 32, 32}, sf::Color::Blue);
    layer(game::GUI_ROOT_MINIGAME, "minigame", {8, 0, 8, 8}, sf::Color::Green);
    layer(game::GUI_ROOT_GLOBAL, "global", {0, 0, 8, 8}, sf::Color::Yellow);
    gui::Widget* dragged = layer(game::STATE_EXPLORATION, "dragged", {24, 24, 4, 4}, sf::Color::White);
    // Covers the whole target in black, so it would show in the log and in the picture if the
    // queue ran after the drawing.
    gui::Widget* doomed = layer(game::STATE_EXPLORATION, "doomed", {0, 0, 32, 32}, sf::Color::Black);
    gui->scheduleForDeletion(doomed);
    gui->draggedWidget = dragged;
    gui->dragging = true;
    gui->addTimer(0.0f, 5);
    struct TimerLog : gui::EventReceiver {
        std::vector<std::string>* log;
        bool onEventGUI(const gui::Event& event) override {
            if (event.type == gui::EVENT_TIMER) log->push_back("timer");
            return true;
        }
    } timerLog;
    timerLog.log = &log;
    g.guiReceivers.push_back(&timerLog);

    sf::RenderTexture target;
    target.create(32, 32);
    target.clear(sf::Color(1, 2, 3));
    gui->updateAndDrawOn(&target, game::STATE_EXPLORATION);
    // The queued widget went first; the dragged one is drawn once more above everything.
    EXPECT_EQ(log, (std::vector<std::string>{"state", "dragged", "global", "dragged", "timer"}));

    // With a mini-game open its layer follows the state's; a covering transition lies between
    // the state and the global layer.
    log.clear();
    // Ends the second drawing of the dragged widget. The timer has fired in the frame before, so
    // it does not appear in the next log either.
    gui->dragging = false;
    g.miniGame = new game::MinigameFire(&g);
    gui->transitionCovered = true;
    target.clear(sf::Color(1, 2, 3));
    gui->updateAndDrawOn(&target, game::STATE_EXPLORATION);
    EXPECT_EQ(log, (std::vector<std::string>{"state", "dragged", "minigame", "global"}));
    target.display();
    const sf::Image shot = target.getTexture().copyToImage();
    // (2, 2) lies in the 8 by 8 area of the global layer, which is drawn after the cover and stays
    // yellow. (20, 20) lies only in the state's red area, and the cover hides it.
    EXPECT_EQ(shot.getPixel(2, 2), sf::Color::Yellow);
    EXPECT_EQ(shot.getPixel(20, 20), pal(3));
    gui->transitionCovered = false;
}

TEST_F(GuiRoutingTest, WidgetsFreedOutsideTheQueueAreNeitherTouchedNorBound) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
    gui::Button* inner = addButton(window, 2);
    gui->draggedWidget = inner;
    gui->dragging = true;
    gui->pendingInfoWindow = window;
    // Id 300 is given to a second button below. If this binding outlived its target, a click on
    // that button would be taken as a close order for the freed one.
    gui->addBinding(game::BINDING_CLOSE, inner, 300);
    gui->addBinding(game::BINDING_CONFIRM, inner, 301);
    // Made before the free, so that it cannot take the freed button's place.
    gui::Button* other = addButton(addWindow(game::STATE_EXPLORATION, 3, sf::IntRect(500, 500, 50, 50)), 300);
    // A script empties the window itself.
    window->removeChildren();
    EXPECT_FALSE(alive(inner));
    // The GUI still believes it is dragging, and a move would normally shift the dragged widget.
    // It has to notice that the widget is gone before it follows the pointer.
    EXPECT_TRUE(offer(moveTo(400, 400)));
    EXPECT_EQ(gui->draggedWidget, nullptr);
    other->click();
    // The click arrives at the receivers, which shows that the dead binding did not consume it.
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{300});
    EXPECT_FALSE(gui->triggerConfirmationBinding());
    // Escape looks for the newest bound window; with its only close target freed it must find
    // none.
    EXPECT_TRUE(offer(key(sf::Keyboard::Escape)));
    gui->scheduleForDeletion(window);
    frame();
    // The window itself was still alive after it was emptied, so this pointer stayed valid until
    // the queue freed the window.
    EXPECT_EQ(gui->pendingInfoWindow, nullptr);
}
