// The inspection windows: where they are pinned and what they are titled, the icon grid and
// the take button's mode as the member moves, a stale icon, the window that closes once its
// resources are gone or its subject left the map, and the release after opening that is no
// map click.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GuiRoutingFixture.h"
#include "GuiWorld.h"
#include "HeadlessGame.h"
#include "LooseTileWorld.h"
#include "MessageGui.h"
#include "TestSupport.h"
#include "TileWindowsFixture.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/text/Localization.h"
#include "core/text/StringUtils.h"
#include "exploration/Logic.h"
#include "exploration/windows/InspectionWindows.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Animal.h"
#include "world/WorldInstance.h"

namespace {
// Kept apart from the other test files of this folder, which are compiled in one batch.
namespace inspectiontest {

using namespace game;


// The tests share one scene: a member who starts on tile (3, 3) and a subject on tile (5, 5). They
// open a window through the logic, then read it back as the newest pinned widget.
class Inspection : public testsupport::TileWindowsTest {
protected:
    // Both layouts are needed, because a successful press of the take button opens a second
    // window, the pickup.
    Inspection() : TileWindowsTest({"inspection.gui", "respickupwindow.gui"}) {}
    void SetUp() override {
        TileWindowsTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this test the
        // next line could use a member that was never made.
        if (HasFatalFailure()) return;
        // The member starts away from tile (5, 5), so a test that wants a take to succeed must
        // first move him there.
        standOn(3, 3);
    }

    void standOn(int x, int y) {
        // Tiles are 32 units wide and the 16 puts him in the middle, so standOn(5, 5) gives 176,
        // 176. Only the coordinates change; an open window learns of it through a refresh or a
        // path step.
        member->x = float(32 * x + 16);
        member->y = float(32 * y + 16);
    }
    // An object of the kind on tile (5, 5), a little off the tile's centre, with the yields.
    MapObject* place(int kind, std::vector<ResourceYield> yields) {
        // The object is handed to the tile below and the tests never delete it themselves.
        auto* object = new MapObject(nullptr, uint8_t(kind));
        // The position is 176.7, 190.9. Truncation gives 176, 190 where rounding would give 177,
        // 191, so the pin's coordinates show which of the two was used.
        object->x = 5 * 32 + 16.7f;
        object->y = 5 * 32 + 30.9f;
        // Slots beyond the given yields keep what the constructor left in them. The list must not
        // be longer than the object's yield array.
        for (size_t i = 0; i < yields.size(); ++i) object->yields[i] = yields[i];
        tile->setObject(LAYER_SURFACE, object);
        return object;
    }
    // New pins are appended, so the last one belongs to the window just opened. Null means that
    // nothing is pinned, which is why callers assert on it before use.
    PinnedWidget* lastPin() { return g.world->pinnedWidgets.empty() ? nullptr : g.world->pinnedWidgets.back(); }
    // Widgets are found by the hash of their layout name, and the result is null when the window
    // has no such widget.
    gui::Widget* child(const PinnedWidget* pin, const char* name) {
        return pin->widget->getWidgetWithID(hash(name), false);
    }
    std::string shown(const PinnedWidget* pin, const char* name) {
        auto* text = dynamic_cast<gui::Text*>(child(pin, name));
        if (!text) return "<none>";
        return text->getLineCount() ? text->getLine(0) : "";
    }
    // The button carries its state in userInts: [0] is the mode (0 takes, 10 is too far away, 11
    // is not yet available), [1] the yield slot and [2] the id of its pin.
    gui::Button* take(const PinnedWidget* pin) { return dynamic_cast<gui::Button*>(child(pin, "addInvBtn")); }
    // Icons already marked for removal can still be among the children, so they are skipped and
    // the result holds the current grid in its order.
    std::vector<gui::Widget*> icons(const PinnedWidget* pin) {
        std::vector<gui::Widget*> live;
        for (gui::Widget* icon : child(pin, "gridBg")->children)
            if (!icon->pendingRemoval) live.push_back(icon);
        return live;
    }
    // The title bar shows its title in capitals.
    std::string title(const PinnedWidget* pin) {
        // The cast is unchecked: the pinned widget has to be a window. A missing or hidden title
        // bar gives an empty title.
        auto* window = static_cast<gui::Window*>(pin->widget.get());
        return window->titleBar && window->titleBar->isVisible() ? window->titleBar->title : "";
    }
    // Only the pointer values are compared and the widget is never dereferenced, so this may be
    // asked about a window that has already been closed.
    bool isPinned(const gui::Widget* widget) {
        for (const PinnedWidget* pin : g.world->pinnedWidgets)
            if (pin->widget == widget) return true;
        return false;
    }
};

// The arguments are not in the order of the fields: the parameter is the third field and the
// availability the last, with a zero between them. By default a resource can be taken at once.
ResourceYield yieldOf(int type, float amount, uint8_t available = 1, uint16_t parameter = 0) {
    return {uint16_t(type), amount, parameter, 0, available};
}

TEST_F(Inspection, AnObjectsWindowIsPinnedAtItsTruncatedPositionAndTitledByItsKind) {
    struct Case {
        const char* name;
        int kind;
        const char* title; // key
    };
    // The first four kinds have titles of their own; the last case checks the fallback for a kind
    // without one.
    const Case cases[] = {
        {"a tree", OBJECT_TREE, "inspect_forest"},
        {"a rock", OBJECT_ROCK, "inspect_rock"},
        {"a bush", OBJECT_BUSH, "inspect_bush"},
        {"a mossy rock", OBJECT_MOSSY_ROCK, "inspect_mossy_rock"},
        {"any other object", OBJECT_PLAIN, "inspect_object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapObject* object = place(c.kind, {yieldOf(ITEM_TYPE_WOOD, 3.0f)});
        logic->showInspectionWindow(object, tile);
        PinnedWidget* pin = lastPin();
        ASSERT_NE(pin, nullptr);
        // The object's 176.7 and 190.9 must arrive here as 176 and 190.
        EXPECT_EQ(pin->x, 5 * 32 + 16);
        EXPECT_EQ(pin->y, 5 * 32 + 30);
        EXPECT_EQ(pin->origin, 7);
        EXPECT_EQ(pin->subjectObject, object);
        EXPECT_EQ(pin->subjectTile, tile);
        // Taken out of the state's root: it lives only as a pinned widget.
        EXPECT_EQ(pin->widget->getParent(), nullptr);
        EXPECT_EQ(title(pin), utf8ToUpper(translate(c.title)));
        EXPECT_TRUE(logic->inspectionWindows.opened);
        // Without this the pins would pile up from case to case.
        g.world->clearPinnedWidgets();
    }
    // title() gives an empty string when there is no title bar, so an empty translation would let
    // such a window pass the comparison above. This rules that out for the fallback title.
    EXPECT_NE(translate("inspect_object"), "");
}

TEST_F(Inspection, AnAnimalIsTitledByItsSpecies) {
    // The species is the constructor's argument; 1 is the one expected to be titled as the wolf.
    auto* wolf = new Animal(1);
    wolf->x = 5 * 32 + 16;
    wolf->y = 5 * 32 + 16;
    wolf->id = 4242;
    // The zero marks the berries as not yet available, which is what leads to mode 11 below.
    wolf->yields[0] = yieldOf(ITEM_TYPE_BERRIES, 2.0f, 0);
    g.world->queueAnimal(wolf);
    logic->showInspectionWindow(wolf, tile);
    PinnedWidget* pin = lastPin();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(title(pin), utf8ToUpper(translate("animal_wolf")));
    // A living animal's goods are shown but cannot be taken yet, from beside it or on its tile.
    EXPECT_EQ(take(pin)->userInts[0], 11);
    // Moving the member changes no widget by itself, hence the explicit refresh. The mode stays 11
    // because availability counts before distance.
    standOn(5, 5);
    logic->inspectionWindows.refreshResourceWindows(*logic);
    EXPECT_EQ(take(pin)->userInts[0], 11);
}

TEST_F(Inspection, ATileIsPinnedAtTheMiddleOfItsLowerEdge) {
    struct Case {
        const char* name;
        uint32_t features;
        const char* title; // key
    };
    // Either feature bit is enough for the meadow's title, and with neither set the window falls
    // back to plain ground.
    const Case cases[] = {
        {"spices grow there", 0x4, "inspect_meadow"},
        {"healing herbs grow there", 0x8, "inspect_meadow"},
        {"nothing grows there", 0, "inspect_ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tile->features = c.features;
        // With no object given, the tile itself is the subject, and both title and position come
        // from it.
        logic->showInspectionWindow(nullptr, tile);
        PinnedWidget* pin = lastPin();
        ASSERT_NE(pin, nullptr);
        EXPECT_EQ(pin->x, 32 * 5 + 16);
        // Tile row 5 ends where row 6 begins, at 192, while x is the column's middle, 176.
        EXPECT_EQ(pin->y, 32 * 6);
        EXPECT_EQ(pin->origin, 7);
        EXPECT_EQ(pin->subjectObject, nullptr);
        EXPECT_EQ(pin->subjectTile, tile);
        EXPECT_EQ(title(pin), utf8ToUpper(translate(c.title)));
        g.world->clearPinnedWidgets();
    }
}

TEST_F(Inspection, HerbsOfKindTwoAreNamedByTheirHerbKey) {
    tile->features = 0x8;
    // The last argument, 2, is the herb's parameter. It selects the name herbs_healing, where the
    // grid test below gets herbs_spices from a 1.
    tile->yields[0] = yieldOf(ITEM_TYPE_HERBS, 2.5f, 1, 2);
    standOn(5, 5);
    logic->showInspectionWindow(nullptr, tile);
    PinnedWidget* pin = lastPin();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(title(pin), utf8ToUpper(translate("inspect_meadow")));
    EXPECT_EQ(shown(pin, "resourceTitle"), utf8ToUpper(translate("herbs_healing")));
    EXPECT_EQ(shown(pin, "resourceAmount"), "2.5 " + translate("format_suffix_units"));
    // The member stands on the tile and the herbs are available, so the mode is 0, and the slot is
    // the tile's first.
    EXPECT_EQ(take(pin)->userInts[0], 0);
    EXPECT_EQ(take(pin)->userInts[1], 0);
}

TEST_F(Inspection, TheGridHasOneIconPerResourceFourToARow) {
    // Icon sizes and steps grow with the interface scale, but the grid's margin of 4 does not, so
    // the two must not be folded together.
    const int s = scaleFactor();
    // Slot 2 is empty and makes no icon.
    MapObject* bush = place(OBJECT_BUSH, {yieldOf(ITEM_TYPE_WOOD, 1.0f), yieldOf(ITEM_TYPE_STONE, 2.0f), yieldOf(ITEM_TYPE_WOOD, 0.0f),
                                          yieldOf(ITEM_TYPE_BERRIES, 3.0f), yieldOf(ITEM_TYPE_HERBS, 4.0f, 1, 1),
                                          yieldOf(ITEM_TYPE_BERRIES, 5.0f)});
    logic->showInspectionWindow(bush, tile);
    PinnedWidget* pin = lastPin();
    ASSERT_NE(pin, nullptr);
    const std::vector<gui::Widget*> grid = icons(pin);
    ASSERT_EQ(grid.size(), 5u);
    for (size_t k = 0; k < grid.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(grid[k]->id, 155);
        // The icon stores its place in the grid, not the yield slot. The two part after the empty
        // slot 2: icons 0 to 4 stand for slots 0, 1, 3, 4 and 5.
        EXPECT_EQ(grid[k]->userInts[0], int(k));
        EXPECT_EQ(grid[k]->userInts[1], pin->id);
        // Four icons make a row. For k = 3 the column is 3 and the row 0; for k = 4 the column is
        // 0 and the row 1.
        EXPECT_EQ(grid[k]->x, 4 + 17 * s * int(k % 4));
        EXPECT_EQ(grid[k]->y, 4 + 17 * s * int(k / 4));
        EXPECT_EQ(grid[k]->width, 16 * s);
    }
    // The fifth starts the second row.
    EXPECT_EQ(grid[4]->x, 4);
    EXPECT_EQ(grid[4]->y, 4 + 17 * s);
    EXPECT_EQ(take(pin)->userInts[2], pin->id);
    // The details show the first resource, the selector over its icon.
    EXPECT_EQ(shown(pin, "resourceTitle"), utf8ToUpper(translate("item_wood")));
    gui::Widget* selector = child(pin, "itemSelector");
    gui::Widget* gridBg = child(pin, "gridBg");
    EXPECT_TRUE(selector->isVisible());
    // The selector's position is counted from outside the grid, so the grid's own x is added. It
    // then starts 4 * s to the left of the icon, as its frame reaches beyond it.
    EXPECT_EQ(selector->x, gridBg->x + 4 - 4 * s);

    // An icon shows its resource: the fourth icon is slot 4, the spices.
    click(grid[3]);
    EXPECT_EQ(shown(pin, "resourceTitle"), utf8ToUpper(translate("herbs_spices")));
    // The button holds the real yield slot, 4, although the clicked icon stores 3. Mixing up the
    // two numbers would take the berries of slot 3 instead.
    EXPECT_EQ(take(pin)->userInts[1], 4);
    EXPECT_EQ(selector->x, gridBg->x + 4 + 17 * s * 3 - 4 * s);
}

TEST_F(Inspection, TheTakeModeFollowsTheMemberAndTheResource) {
    struct Case {
        const char* name;
        uint8_t available;
        int standX, standY;
        int mode;
    };
    // The four cases cover both answers for availability and for distance. Distance decides the
    // mode only when the resource is available.
    const Case cases[] = {
        {"available, the member on the tile", 1, 5, 5, 0},
        {"available, the member a tile away", 1, 4, 5, 10},
        {"not yet available, the member on the tile", 0, 5, 5, 11},
        // Standing there would not help: it still cannot be gathered.
        {"not yet available, the member away", 0, 6, 6, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the previous case would otherwise be compared with this one's expectation.
        gui->messages.clear();
        MapObject* tree = place(OBJECT_TREE, {yieldOf(ITEM_TYPE_WOOD, 6.0f, c.available)});
        standOn(c.standX, c.standY);
        logic->showInspectionWindow(tree, tile);
        PinnedWidget* pin = lastPin();
        ASSERT_NE(pin, nullptr);
        gui::Button* button = take(pin);
        EXPECT_EQ(button->userInts[0], c.mode);
        // The button stays visible in the refusing modes too, since pressing it is how the player
        // learns the reason.
        EXPECT_TRUE(button->isVisible());
        click(button);
        // The list stays empty for mode 0, so a successful take must not report anything.
        std::vector<std::string> expected;
        if (c.mode == 10) expected = {translate("not_near_enough")};
        if (c.mode == 11) expected = {translate("need_to_extract_resources")};
        EXPECT_EQ(messages(), expected);
        // The pickup window hangs under the root of the current state, unlike the inspection
        // window, which lives as a pin only.
        gui::Widget* pickup = gui->getRootWidget(g.state)->getWidgetWithID(hash("rpickupWnd"), false);
        if (c.mode == 0) {
            ASSERT_NE(pickup, nullptr);
            // The tile is packed into one number, 5 + 5 * 64 = 325.
            EXPECT_EQ(pickup->userInts[0], 5 + 5 * 64);
            EXPECT_DOUBLE_EQ(pickup->userDoubles[3], 6.0);
            // Closed here because the cases that follow expect to find no pickup window.
            gui->scheduleForDeletion(pickup);
        } else {
            EXPECT_EQ(pickup, nullptr);
            EXPECT_FLOAT_EQ(tree->yields[0].amount, 6.0f);
        }
        g.world->clearPinnedWidgets();
    }
}

TEST_F(Inspection, StepsOfTheMemberRefreshTheMode) {
    MapObject* tree = place(OBJECT_TREE, {yieldOf(ITEM_TYPE_WOOD, 6.0f)});
    standOn(4, 5);
    logic->showInspectionWindow(tree, tile);
    PinnedWidget* pin = lastPin();
    ASSERT_NE(pin, nullptr);
    // One tile away is already too far, so this is the mode that the step has to change.
    EXPECT_EQ(take(pin)->userInts[0], 10);
    standOn(5, 5);
    // The step runs from the middle of tile (4, 5), at 144, 176, to the middle of (5, 5), at 176,
    // 176. The test calls no refresh, so the new mode must come from the step itself.
    logic->pathStep(member, 4 * 32 + 16, 5 * 32 + 16, 5 * 32 + 16, 5 * 32 + 16);
    EXPECT_EQ(take(pin)->userInts[0], 0);
}

TEST_F(Inspection, AStaleIconShowsTheWindowAsWithNothingAvailable) {
    MapObject* bush = place(OBJECT_BUSH, {yieldOf(ITEM_TYPE_BERRIES, 3.0f), yieldOf(ITEM_TYPE_WOOD, 1.0f)});
    standOn(5, 5);
    logic->showInspectionWindow(bush, tile);
    PinnedWidget* pin = lastPin();
    ASSERT_NE(pin, nullptr);
    // The bush has two resources at indices 0 and 1, so 2 is just past the end, 7 far past it and
    // -1 before the start.
    for (int index : {2, 7, -1}) {
        SCOPED_TRACE(index);
        logic->inspectionWindows.showResourceDetails(*logic, index, pin);
        EXPECT_EQ(shown(pin, "resourceTitle"), "");
        EXPECT_EQ(shown(pin, "resourceAmount"), "");
        EXPECT_FALSE(child(pin, "itemSelector")->isVisible());
        gui::Button* button = take(pin);
        ASSERT_NE(button->content, nullptr);
        // The button's content is its picture. It is disabled and shows sprite 150 when there is
        // nothing to take, and sprite 148 when there is.
        EXPECT_FALSE(button->content->isEnabled());
        EXPECT_EQ(static_cast<gui::Image*>(button->content)->getSprite(), g.spriteManager->getSprite(150, SPRITES_GUI));
    }
    // A valid index after the stale ones must bring everything back: the text, the enabled picture
    // and its sprite.
    logic->inspectionWindows.showResourceDetails(*logic, 1, pin);
    EXPECT_EQ(shown(pin, "resourceTitle"), utf8ToUpper(translate("item_wood")));
    EXPECT_TRUE(take(pin)->content->isEnabled());
    EXPECT_EQ(static_cast<gui::Image*>(take(pin)->content)->getSprite(), g.spriteManager->getSprite(148, SPRITES_GUI));
    // A record that is gone shows nothing and changes nothing.
    logic->inspectionWindows.showResourceDetails(*logic, 0, nullptr);
}

TEST_F(Inspection, AWindowWithNothingToShowStaysOpenWithoutItsTakeButton) {
    MapObject* rock = place(OBJECT_ROCK, {});
    logic->showInspectionWindow(rock, tile);
    PinnedWidget* pin = lastPin();
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(icons(pin).empty());
    EXPECT_EQ(shown(pin, "resourceTitle"), "");
    EXPECT_FALSE(take(pin)->isVisible());
    EXPECT_FALSE(child(pin, "itemSelector")->isVisible());
    // This window never had a resource, so a refresh must not treat it like one whose resources
    // have all been taken, which closes.
    logic->inspectionWindows.refreshResourceWindows(*logic);
    EXPECT_TRUE(isPinned(pin->widget));
}

TEST_F(Inspection, TakingTheLastResourceClosesTheWindowAtTheNextRefresh) {
    MapObject* bush = place(OBJECT_BUSH, {yieldOf(ITEM_TYPE_BERRIES, 1.5f)});
    standOn(5, 5);
    logic->showInspectionWindow(bush, tile);
    PinnedWidget* pin = lastPin();
    ASSERT_NE(pin, nullptr);
    // The widget is remembered on its own because its pin may be gone once the window closes;
    // isPinned needs no more than the pointer.
    gui::Widget* inspected = pin->widget;
    click(take(pin));
    gui::Widget* pickup = gui->getRootWidget(g.state)->getWidgetWithID(hash("rpickupWnd"), false);
    ASSERT_NE(pickup, nullptr);
    EXPECT_DOUBLE_EQ(pickup->userDoubles[0], 1.5);
    // Set by hand, so that the false at the end of the test must come from what the take does.
    logic->inspectionWindows.opened = true;
    // The button with id 152 confirms the pickup. It moves the amount, the whole 1.5 here, from
    // the bush to the member's inventory.
    click(pickup->getWidgetWithID(152, false));
    EXPECT_FLOAT_EQ(bush->yields[0].amount, 0.0f);
    EXPECT_NEAR(member->inventory->countItemOfType(ITEM_TYPE_BERRIES), 1.5, 1e-6);
    // The take refreshed the windows: every resource is gone, so the window closed.
    EXPECT_FALSE(isPinned(inspected));
    EXPECT_FALSE(logic->inspectionWindows.opened);
}

TEST_F(Inspection, AWindowWhoseObjectLeftTheMapClosesAndChangesNothing) {
    enum Act { kTake, kIcon, kRefresh };
    struct Case {
        const char* name;
        Act act;
    };
    const Case cases[] = {{"the take button", kTake}, {"an icon", kIcon}, {"the next refresh", kRefresh}};
    // On the tile an available resource would have mode 0 and open the pickup window, so its
    // absence below is due to the missing object and not to distance.
    standOn(5, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapObject* bush = place(OBJECT_BUSH, {yieldOf(ITEM_TYPE_BERRIES, 3.0f)});
        logic->showInspectionWindow(bush, tile);
        PinnedWidget* pin = lastPin();
        ASSERT_NE(pin, nullptr);
        gui::Widget* inspected = pin->widget;
        // The icon case uses front() on this list, which needs at least one element.
        ASSERT_FALSE(icons(pin).empty());
        // The object goes while its window is still pinned, so each act below meets a window whose
        // subject is no longer on the tile.
        tile->removeObject(LAYER_SURFACE, true);
        switch (c.act) {
        case kTake: click(take(pin)); break;
        case kIcon: click(icons(pin).front()); break;
        case kRefresh: logic->inspectionWindows.refreshResourceWindows(*logic); break;
        }
        EXPECT_FALSE(isPinned(inspected));
        EXPECT_EQ(gui->getRootWidget(g.state)->getWidgetWithID(hash("rpickupWnd"), false), nullptr);
        EXPECT_TRUE(member->inventory->items.empty());
        g.world->clearPinnedWidgets();
    }
}

TEST_F(Inspection, TheReleaseAfterOpeningIsNoMapClick) {
    MapObject* bush = place(OBJECT_BUSH, {yieldOf(ITEM_TYPE_BERRIES, 3.0f)});
    logic->showInspectionWindow(bush, tile);
    PinnedWidget* pin = lastPin();
    ASSERT_NE(pin, nullptr);
    gui::Widget* inspected = pin->widget;
    sf::Event release;
    release.type = sf::Event::MouseButtonReleased;
    release.mouseButton = {sf::Mouse::Left, 300, 300};
    // Opening left the flag set. This release only clears it, and the pins stay.
    logic->onEventSystem(release);
    EXPECT_FALSE(logic->inspectionWindows.opened);
    EXPECT_TRUE(isPinned(inspected));
    // The next release on the map is a map click again: it clears the pinned widgets.
    logic->onEventSystem(release);
    EXPECT_FALSE(isPinned(inspected));

    // A right release clears the flag too.
    logic->showInspectionWindow(bush, tile);
    // The window is opened again only to set the flag; the same event is then sent with the other
    // button.
    release.mouseButton.button = sf::Mouse::Right;
    logic->onEventSystem(release);
    EXPECT_FALSE(logic->inspectionWindows.opened);
}

} // namespace inspectiontest
} // namespace
