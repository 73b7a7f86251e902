// The widget tree: drawing order, event delivery with the shared handled flag, hit testing,
// lookup by id, removal (deferred while the tree is walked) and script references.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <functional>
#include <string>
#include <vector>

#include "GuiWorld.h"
#include "gui/Widget.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "core/LiveObjects.h"

using namespace guitest;

namespace {

// Logs its draws and events, and takes the events it is told to take.
struct Probe : gui::Widget {
    // The raw pointer goes to addWidget, and from then on the parent destroys the probe. The
    // probes of a test share one log, so its lines show the order of work across the whole tree.
    Probe(std::vector<std::string>* log, std::string name, int x = 0, int y = 0, int w = 10, int h = 10)
        : gui::Widget(nullptr, x, y, w, h), log(log), name(std::move(name)) {}
    // A null log silences the destructor. Tests set it to null on their last lines so that the
    // final teardown writes nothing. draw and handleEvent use log unchecked, so silence a probe
    // only when nothing but its destruction is left.
    ~Probe() override {
        if (log) log->push_back("~" + name);
    }
    // The line is written before the children are drawn, so the log lists a parent ahead of its
    // subtree. A hidden probe returns first and leaves neither its own line nor those of its
    // children.
    void draw(sf::RenderTarget& target, float dt) override {
        if (!visible) return;
        log->push_back("draw " + name);
        drawChildren(target, dt);
    }
    // Logs the flag as it stood on arrival, then offers the event to the children, then runs the
    // hook. The probe does not write handled itself: it reports a take through its return value,
    // and the delivery in the parent turns that into the 1 that later siblings see.
    bool handleEvent(sf::Event& event, int& handled) override {
        if (!enabled) return false;
        log->push_back(name + " sees handled=" + std::to_string(handled));
        bool took = deliverToChildren(event, handled);
        if (onEvent) onEvent();
        return took || takes;
    }
    std::vector<std::string>* log;
    std::string name;
    bool takes = false;
    // Runs after the probe's own children have had the event but while the parent is still walking
    // its list, which lets a test change the tree in the middle of a delivery.
    std::function<void()> onEvent;
};

struct TreeTest : ::testing::Test {
    std::vector<std::string> log;
    sf::RenderTexture target;
    // The texture must be created before anything draws to it. Its tiny size is enough because
    // these tests read the log and not the pixels.
    void SetUp() override { target.create(8, 8); }
    Probe* probe(const std::string& name, int x = 0, int y = 0, int w = 10, int h = 10) {
        return new Probe(&log, name, x, y, w, h);
    }
};

sf::Event press(int x, int y) { return mouseEvent(sf::Event::MouseButtonPressed, x, y); }

} // namespace

// Expects a depth-first walk: b1 comes right after its parent b, and the children of one parent
// keep the order in which they were added.
TEST_F(TreeTest, ChildrenDrawFirstToLastAndHiddenParentsHideTheirSubtree) {
    Probe root(&log, "root");
    Probe* a = probe("a");
    Probe* b = probe("b");
    root.addWidget(a);
    root.addWidget(b);
    b->addWidget(probe("b1"));
    root.draw(target, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"draw root", "draw a", "draw b", "draw b1"}));

    log.clear();
    b->setIsVisible(false);
    // Makes b1 visible in its own right, whatever hiding b did to it. Its absence from the log
    // below then comes from the hidden parent stopping the walk.
    b->children[0]->setIsVisible(true);
    root.draw(target, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"draw root", "draw a"}));
    root.log = nullptr;
}

// Delivery runs against the drawing order: high was added last, is drawn on top and is asked
// first. The hidden child sits between the other two, so skipping it must not end the walk early.
TEST_F(TreeTest, EveryVisibleChildSeesTheEventLastToFirstWithTheSharedFlag) {
    Probe root(&log, "root");
    Probe* low = probe("low");
    Probe* high = probe("high");
    Probe* hidden = probe("hidden");
    root.addWidget(low);
    root.addWidget(hidden);
    root.addWidget(high);
    hidden->setIsVisible(false);
    high->takes = true;
    int handled = 0;
    sf::Event e = press(1, 1);
    EXPECT_TRUE(root.handleEvent(e, handled));
    EXPECT_EQ(handled, 1);
    // The lower widget still sees the press, and knows it was taken above.
    EXPECT_EQ(log, (std::vector<std::string>{"root sees handled=0", "high sees handled=0", "low sees handled=1"}));

    log.clear();
    high->takes = false;
    handled = 0;
    // With no taker left, the return value and the flag must both stay clear. The flag is reset by
    // hand because the delivery shares the caller's variable.
    EXPECT_TRUE(root.handleEvent(e, handled) == false);
    EXPECT_EQ(handled, 0);
    root.log = nullptr;
}

TEST_F(TreeTest, ADisabledParentBlocksEventsAndHitsButStillDraws) {
    gui::Widget root(nullptr, 0, 0, 100, 100);
    // A plain widget, so the base class's own handling of the enabled state is exercised and not
    // the check written in Probe.
    auto* parent = new gui::Widget(nullptr, 10, 10, 50, 50);
    Probe* child = probe("child");
    root.addWidget(parent);
    parent->addWidget(child);
    parent->setIsEnabled(false);
    EXPECT_FALSE(child->isEnabled()); // the subtree follows
    int handled = 0;
    sf::Event e = press(15, 15);
    root.handleEvent(e, handled);
    EXPECT_TRUE(log.empty());
    // The point lies inside the parent (10 to 59) and the child (10 to 19 absolute), yet the hit
    // falls through to root because the disabled branch is passed over.
    EXPECT_EQ(root.widgetAt(15, 15, nullptr), &root);
    root.draw(target, 0.f);
    EXPECT_EQ(log, std::vector<std::string>{"draw child"});

    // Enabling again enables the whole subtree, even what was disabled on its own before.
    parent->setIsEnabled(true);
    EXPECT_TRUE(child->isEnabled());
    EXPECT_EQ(root.widgetAt(15, 15, nullptr), child);
    child->log = nullptr;
}

// A rectangle includes its left and top edge and excludes the far one. second spans 30 to 69, so
// (70, 70) belongs to root; inner spans 35 to 44, so (45, 45) falls back to second. Where first
// and second overlap, as at (34, 34), the one added later wins.
TEST_F(TreeTest, HitTestingFindsTheTopmostDeepestWidget) {
    gui::Widget root(nullptr, 0, 0, 100, 100);
    auto* first = new gui::Widget(nullptr, 10, 10, 40, 40);
    auto* second = new gui::Widget(nullptr, 30, 30, 40, 40);
    auto* inner = new gui::Widget(nullptr, 5, 5, 10, 10); // at 35..45 absolute
    auto* outside = new gui::Widget(nullptr, 200, 0, 10, 10);
    root.addWidget(first);
    root.addWidget(second);
    second->addWidget(inner);
    // The absolute position is 10 + 200 = 210 across and 10 down, so (215, 15) hits it although
    // that point is also beyond root's own width of 100. (150, 150) hits nothing and gives null.
    first->addWidget(outside); // children are searched outside their parent's rectangle too
    struct Case {
        int x, y;
        gui::Widget* expected;
    } cases[] = {
        {5, 5, &root},    {15, 15, first},  {35, 35, inner}, {45, 45, second}, {34, 34, second},
        {49, 49, second}, {70, 70, &root}, {215, 15, outside}, {150, 150, nullptr}, {29, 29, first},
    };
    for (const Case& c : cases) EXPECT_EQ(root.widgetAt(c.x, c.y, nullptr), c.expected) << c.x << "," << c.y;
    second->setIsVisible(false);
    // Hiding second takes inner out of the search with it, so the same point now reaches first,
    // which spans 10 to 49.
    EXPECT_EQ(root.widgetAt(35, 35, nullptr), first);
}

// Two grandchildren share the id 7, so the result depends on the search order: b was added after
// a, and its branch is searched first.
TEST_F(TreeTest, LookupByIdSearchesTopmostFirstAndSkipsPendingWidgets) {
    gui::Widget root;
    auto* a = new gui::Widget();
    auto* b = new gui::Widget();
    auto* a1 = new gui::Widget();
    auto* b1 = new gui::Widget();
    root.addWidget(a);
    root.addWidget(b);
    a->addWidget(a1);
    b->addWidget(b1);
    a1->id = 7;
    b1->id = 7;
    a->id = 5;
    // With false only the direct children are compared. The id 7 sits one level deeper, so nothing
    // is found, while id 5 on a is.
    EXPECT_EQ(root.getWidgetWithID(7, false), nullptr);
    EXPECT_EQ(root.getWidgetWithID(7, true), b1);
    EXPECT_EQ(root.getWidgetWithID(5, false), a);
    // The flag is set by hand, which leaves b1 in its parent's list. The lookup has to skip it by
    // the flag alone and go on to the other branch.
    b1->pendingRemoval = true;
    EXPECT_EQ(root.getWidgetWithID(7, true), a1);
    // A pending widget is skipped, but its subtree is still searched.
    a->pendingRemoval = true;
    // Now a itself carries the wanted id while pending. It must not be returned, but a1 below it
    // still must.
    a->id = 7;
    EXPECT_EQ(root.getWidgetWithID(7, true), a1);
    EXPECT_EQ(root.getWidgetWithID(12345, true), nullptr);
}

// The children that are not pending are destroyed first to last. k2 leaves the list like the
// others, but its destructor must not run, or its other owner would destroy it a second time.
TEST_F(TreeTest, RemoveChildrenDropsPendingOnesWithoutDestroyingThem) {
    Probe root(&log, "root");
    std::vector<Probe*> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(probe("k" + std::to_string(i)));
        root.addWidget(kids.back());
    }
    kids[2]->pendingRemoval = true; // owned by the deletion queue
    root.removeChildren();
    EXPECT_EQ(root.getChildrenCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"~k0", "~k1", "~k3", "~k4"}));
    // After removeChildren the parent no longer holds k2, so the test has to free it. This happens
    // after the log was compared, so the extra line does no harm.
    delete kids[2];
    root.log = nullptr;
}

TEST_F(TreeTest, OrderOperationsAndRemoval) {
    gui::Widget root;
    auto* a = new gui::Widget();
    auto* b = new gui::Widget();
    auto* c = new gui::Widget();
    root.addWidget(a);
    root.addWidget(b);
    root.addWidget(c);
    // The front is the end of the list, because the last child is drawn on top; the back is index
    // 0. So a, b, c becomes b, c, a here, and c, b, a after c is sent to the back.
    a->bringToFront();
    EXPECT_EQ(root.children, (std::vector<gui::Widget*>{b, c, a}));
    c->sendToBack();
    EXPECT_EQ(root.children, (std::vector<gui::Widget*>{c, b, a}));
    b->group = 3;
    c->group = 3;
    // No event is being delivered here, so the two widgets leave the list at once instead of
    // waiting for a draw.
    root.removeChildrenInGroup(3);
    EXPECT_EQ(root.children, std::vector<gui::Widget*>{a});
    gui::Widget stranger;
    root.removeChild(&stranger); // not a child: nothing happens
    EXPECT_EQ(root.getChildrenCount(), 1u);
    // Detaching clears the parent link and hands the widget back alive, unlike removeChild. The
    // caller then owns it, hence the delete below.
    root.detachChild(a);
    EXPECT_EQ(root.getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
    delete a;
}

TEST_F(TreeTest, GroupsAndAbsolutePositions) {
    gui::Widget root(nullptr, 5, 6, 100, 100);
    root.offsetX = 1;
    auto* child = new gui::Widget(nullptr, 10, 20, 5, 5);
    child->offsetY = 2;
    auto* grandchild = new gui::Widget(nullptr, 1, 1, 5, 5);
    grandchild->group = 2;
    root.addWidget(child);
    child->addWidget(grandchild);
    // Positions and ancestors' offsets add up along the chain: across 5 + 1 + 10 + 1 = 17, down 6
    // + 20 + 2 + 1 = 29.
    EXPECT_EQ(grandchild->getAbsolutePosition(), sf::Vector2i(17, 29));
    EXPECT_EQ(grandchild->getRoot(), &root);
    // The group belongs to a grandchild of root, so this call must leave it visible. The same call
    // on its direct parent hides it.
    root.setGroupVisible(2, false); // only direct children
    EXPECT_TRUE(grandchild->isVisible());
    child->setGroupVisible(2, false);
    EXPECT_FALSE(grandchild->isVisible());
    root.setIDFromName("ab");
    EXPECT_EQ(root.getID(), game::hash("ab"));
}

TEST_F(TreeTest, ARemovalDuringDeliveryWaitsForTheNextDraw) {
    Probe root(&log, "root");
    Probe* button = probe("button");
    Probe* sibling = probe("sibling");
    root.addWidget(sibling);
    root.addWidget(button);
    // The topmost widget removes itself and its sibling while the event is delivered.
    button->onEvent = [&] {
        root.removeChild(sibling);
        button->removeFromParent();
        // Both children are already pending and still in the default group -1. Removing them again
        // must neither destroy them now nor cause a second destruction later.
        root.removeChildrenInGroup(-1);
    };
    int handled = 0;
    sf::Event e = press(1, 1);
    root.handleEvent(e, handled);
    // Both were still offered the event and nothing was destroyed yet.
    EXPECT_EQ(log, (std::vector<std::string>{"root sees handled=0", "button sees handled=0", "sibling sees handled=0"}));
    EXPECT_EQ(root.getChildrenCount(), 2u);
    EXPECT_TRUE(button->pendingRemoval);
    log.clear();
    root.draw(target, 0.f);
    // The pending children are destroyed before any child is drawn, so neither logs a draw. The
    // root's line comes first because Probe::draw logs before it calls drawChildren. They go last
    // to first: button, then sibling.
    EXPECT_EQ(log, (std::vector<std::string>{"draw root", "~button", "~sibling"}));
    EXPECT_EQ(root.getChildrenCount(), 0u);
    root.log = nullptr;
}

TEST_F(TreeTest, EmptyingAfterADeliveryDestroysWhatTheDeliveryRemoved) {
    // However the delivery removed them, the children wait for the next draw; emptying the
    // widget before that draw must destroy them, since no deletion queue holds them.
    struct Case {
        const char* name;
        std::function<void(Probe& root, Probe* button, Probe* sibling)> removal;
    } cases[] = {
        {"removeChild", [](Probe& root, Probe*, Probe* sibling) { root.removeChild(sibling); }},
        {"removeFromParent", [](Probe&, Probe*, Probe* sibling) { sibling->removeFromParent(); }},
        {"removeChildrenInGroup", [](Probe& root, Probe*, Probe*) { root.removeChildrenInGroup(-1); }},
        {"removeChildren", [](Probe& root, Probe*, Probe*) { root.removeChildren(); }},
    };
    for (const Case& c : cases) {
        log.clear();
        Probe root(&log, "root");
        Probe* sibling = probe("sibling");
        Probe* button = probe("button");
        root.addWidget(sibling);
        root.addWidget(button);
        // The hook calls the removal while root is still walking its children, which is what makes
        // the removal wait.
        button->onEvent = [&] { c.removal(root, button, sibling); };
        int handled = 0;
        sf::Event e = press(1, 1);
        root.handleEvent(e, handled);
        // Only sibling is checked because the first two cases leave button alone. The flag is read
        // before removeChildren, which destroys the widget.
        EXPECT_TRUE(sibling->pendingRemoval) << c.name;
        log.clear();
        root.removeChildren();
        // Here pending children are destroyed too, unlike one flagged by hand for the deletion
        // queue, which removeChildren merely drops. An unflagged button goes the same way, so the
        // four cases give the same log, in list order.
        EXPECT_EQ(log, (std::vector<std::string>{"~sibling", "~button"})) << c.name;
        EXPECT_EQ(root.getChildrenCount(), 0u) << c.name;
        root.log = nullptr;
    }
}

TEST_F(TreeTest, ACustomDrawerReplacesTheChildrenAndTheOverlay) {
    struct Drawer : gui::CustomDrawer {
        int calls = 0;
        void draw(gui::Widget*, sf::RenderTarget&, float) override { ++calls; }
    } drawer;
    Probe root(&log, "root");
    root.addWidget(probe("child"));
    // The drawer is borrowed and is declared before root, so it outlives the widget that points to
    // it.
    root.customDrawer = &drawer;
    root.debug = true;
    root.draw(target, 0.f);
    EXPECT_EQ(drawer.calls, 1);
    // The root's line still appears because Probe::draw logs before drawChildren, where the drawer
    // takes over. The child's line is missing.
    EXPECT_EQ(log, std::vector<std::string>{"draw root"});
    root.log = nullptr;
    static_cast<Probe*>(root.children[0])->log = nullptr;
}

TEST(WidgetDebugOverlay, TranslucentRedWithAnOpaqueOutlineOverTheChildren) {
    Canvas canvas(40, 40);
    gui::Widget root(nullptr, 5, 5, 20, 10);
    root.debug = true;
    root.draw(canvas.target(), 0.f);
    const sf::Image& img = canvas.image();
    const sf::Color red(255, 0, 0);
    // The widget covers 5 to 24 across and 5 to 14 down, and the outline lies inside that
    // rectangle. Two corners, the right edge and the bottom edge are sampled; column 25 is the
    // first one outside and must keep the background.
    EXPECT_EQ(img.getPixel(5, 5), red);
    EXPECT_EQ(img.getPixel(24, 14), red);
    EXPECT_EQ(img.getPixel(24, 8), red);
    EXPECT_EQ(img.getPixel(15, 14), red);
    // Inside: red at alpha 30 over the background (1, 2, 3).
    const sf::Color inside = img.getPixel(15, 9);
    // With integer division this is 1 + 254 * 30 / 255 = 30 for red and 2 - 0 = 2 for green. The
    // tolerance of 1 allows for rounding in the blend.
    EXPECT_NEAR(inside.r, 1 + (255 - 1) * 30 / 255, 1);
    EXPECT_NEAR(inside.g, 2 - 2 * 30 / 255, 1);
    EXPECT_EQ(img.getPixel(25, 9), kBackground);
}

TEST(WidgetScriptRefs, AreReleasedOnDestructionAndReplacement) {
    lua_State* L = luaL_newstate();
    // luaL_ref pops the value it stores, so making a reference leaves the stack as it was.
    auto makeRef = [&](const char* value) {
        lua_pushstring(L, value);
        return luaL_ref(L, LUA_REGISTRYINDEX);
    };
    // A released registry slot may hold a number that Lua uses to chain free slots, so the check
    // is for a string and not for nil.
    auto refValue = [&](int ref) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        std::string v = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "<none>";
        lua_pop(L, 1);
        return v;
    };
    // The three references are made before any is released. Lua reuses freed slots, so one made
    // later could receive the number of first and make it look alive.
    int first = makeRef("first");
    int second = makeRef("second");
    int third = makeRef("third");
    {
        // The inner scope destroys the widget while the Lua state is still open, which its
        // destructor needs to release the references.
        gui::Widget w;
        w.setLuaRef(0, L, first);
        w.setLuaRef(0, L, second); // replaces: first is released
        w.setLuaRef(1, L, third);
        EXPECT_EQ(refValue(first), "<none>");
        EXPECT_EQ(refValue(second), "second");
    }
    EXPECT_EQ(refValue(second), "<none>");
    EXPECT_EQ(refValue(third), "<none>");
    EXPECT_EQ(lua_gettop(L), 0);
    lua_close(L);
}

TEST(WidgetScriptReach, EveryWidgetIsLiveForScriptsWithItsTypeUntilItGoes) {
    GuiWorld world(1);
    int subtype = 0;
    auto* window = new gui::Window(&world.game, 0, 0, 50, 50);
    window->build(1);
    EXPECT_TRUE(game::scriptObjectSubtype(window, game::ScriptObjectKind::Widget, subtype));
    EXPECT_EQ(subtype, gui::WIDGET_WINDOW);
    // Kept in a local because the window cannot be asked for it after the delete. Deleting the
    // window must end the title bar's registration as well.
    gui::Widget* titleBar = window->titleBar;
    EXPECT_TRUE(game::scriptObjectSubtype(titleBar, game::ScriptObjectKind::Widget, subtype));
    EXPECT_EQ(subtype, gui::WIDGET_TITLE_BAR);
    delete window;
    EXPECT_FALSE(game::isScriptObjectLive(window, game::ScriptObjectKind::Widget));
    EXPECT_FALSE(game::isScriptObjectLive(titleBar, game::ScriptObjectKind::Widget));
}

TEST(WidgetUserData, StartsClearedForItsOwner) {
    gui::Widget plain(nullptr, 0, 0, 10, 10);
    gui::Window window(nullptr, 0, 0, 100, 80);
    // The cast gives both entries the same pointer type, without which the braced list would not
    // compile. The window is included so that a derived widget is held to the same cleared fields
    // as a plain one.
    for (gui::Widget* widget : {&plain, static_cast<gui::Widget*>(&window)}) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(widget->userInts[i], 0);
            EXPECT_EQ(widget->userDoubles[i], 0.0);
        }
        EXPECT_EQ(widget->userItem, nullptr);
        EXPECT_EQ(widget->userInventory, nullptr);
    }
}
