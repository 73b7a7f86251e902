// The HUD of the playing modes: its menus per state, the widgets of the local map's HUD, their
// places after a resize at both scales, the woodgrain filler and the rebuild.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "HudFixture.h"
#include "core/text/CheckedFormat.h"
#include "exploration/menu/MenuBar.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/MenuBar.h"
#include "gui/windows/Panel.h"
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"
#include "gui/windows/Window.h"
#include "ui/layouts/FontManager.h"

using namespace guitest;

namespace {

// A menu reduced to plain values, so that a whole bar can be written as a table and compared with
// ==. The last field tells menus whose entries come from the logic from those with fixed entries.
struct MenuShape {
    int id;
    std::string title;
    std::vector<std::pair<std::string, int>> entries;
    bool filledByLogic;
    bool operator==(const MenuShape&) const = default;
};

// Lets a failed comparison print the menus as text. Googletest finds it by argument-dependent
// lookup, so it has to stay in the same namespace as MenuShape.
std::ostream& operator<<(std::ostream& out, const MenuShape& m) {
    out << "{" << m.id << " " << m.title << " [";
    for (const auto& [text, value] : m.entries) out << text << "=" << value << " ";
    return out << "] " << m.filledByLogic << "}";
}

// Reads the bar in its stored order without opening a menu. Menus that the logic fills are
// therefore expected with no entries, since they get them on opening.
std::vector<MenuShape> shapesOf(const gui::MenuBar* bar, const game::Logic* logic) {
    std::vector<MenuShape> shapes;
    for (const gui::Menu* menu : bar->menus) {
        MenuShape shape{menu->id, menu->title, {}, menu->populator == logic};
        for (int i = 0; i < menu->countItems(); ++i) {
            const gui::ListDataItem* item = menu->list->dataSource->getItemAtIndex(i);
            shape.entries.push_back({item->title, item->iValue1});
        }
        shapes.push_back(shape);
    }
    return shapes;
}

} // namespace

TEST_F(HudTest, EachPlayingModeHasItsMenus) {
    const std::vector<std::pair<std::string, int>> fullFile = {
        {"menu_file_save", 1}, {"menu_file_load", 0}, {"menu_file_return", 2}, {"menu_file_exit", 3}};
    // The tutorial offers neither saving nor loading. The two remaining entries keep their
    // numbers, so 2 and 3 mean the same in both lists.
    const std::vector<std::pair<std::string, int>> shortFile = {{"menu_file_return", 2}, {"menu_file_exit", 3}};
    // The order counts: the party menu with id 20 stands fourth, and other tests reach it as
    // menus[3].
    auto localMap = [](const std::vector<std::pair<std::string, int>>& file) {
        return std::vector<MenuShape>{{13, "menu_file", file, false},         {14, "menu_settings", {}, true},
                                      {15, "menu_view", {}, true},           {20, "menu_party", {}, true},
                                      {16, "menu_actions", {}, true},        {17, "menu_inv", {}, true},
                                      {19, "menu_help", {{"menu_help_about", 6}}, false}};
    };
    // Town and sea differ from each other in the help menu alone. Their view menu has two fixed
    // entries, where the one of the local map is filled by the logic.
    auto atSeaOrInTown = [&](const std::vector<std::pair<std::string, int>>& help) {
        return std::vector<MenuShape>{{13, "menu_file", fullFile, false},
                                      {14, "menu_settings", {}, true},
                                      {15, "menu_view", {{"menu_view_map", 8}, {"menu_view_journal", 9}}, false},
                                      {19, "menu_help", help, false}};
    };
    const struct {
        int state;
        std::vector<MenuShape> menus;
        // On the local map the bar ends at 1280 - 98 = 1182, two pixels before the side column at
        // 1184; in town and at sea it spans the window.
        int barWidth;
        bool explorationHud;
    } cases[] = {
        {game::STATE_EXPLORATION, localMap(fullFile), 1280 - 98, true},
        {game::STATE_TUTORIAL, localMap(shortFile), 1280 - 98, true},
        {game::STATE_TOWN, atSeaOrInTown({{"menu_help_about", 6}}), 1280, false},
        {game::STATE_OVERWORLD, atSeaOrInTown({{"menu_help_sail_overview", 5}, {"menu_help_about", 6}}), 1280, false},
    };
    gui::BitmapFont* font = g.fonts->getFont(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        gui->reset();
        build(c.state);
        ASSERT_NE(gui->menuBar, nullptr);
        EXPECT_EQ(shapesOf(gui->menuBar, g.logic), c.menus);
        EXPECT_EQ(gui->menuBar->width, c.barWidth);
        EXPECT_EQ(gui->menuBar->parent, root(c.state));
        EXPECT_EQ(gui->explorationHud, c.explorationHud);
        // Each title is as wide as its text plus 6s.
        for (const gui::Menu* menu : gui->menuBar->menus)
            EXPECT_EQ(menu->titleButton->width, font->measureText(menu->title).x + 6);
        // Without the side column the menu bar is the whole HUD, and playerPanel stays null.
        if (!c.explorationHud) {
            EXPECT_EQ(std::vector<gui::Widget*>(gui->hudWidgets.begin(), gui->hudWidgets.end()), std::vector<gui::Widget*>{gui->menuBar});
            EXPECT_EQ(gui->playerPanel, nullptr);
        }
    }
    // Other states build nothing.
    gui->reset();
    build(game::STATE_WORLD_MAP);
    EXPECT_EQ(gui->menuBar, nullptr);
    EXPECT_EQ(root(game::STATE_WORLD_MAP)->getChildrenCount(), 0u);
}

TEST_F(HudTest, ThePartyMenuKeepsItsWidthWhileTheOthersWidenToTheirEntries) {
    build(game::STATE_EXPLORATION);
    menus->entry = "An entry far longer than any menu is wide";
    gui::Menu* party = gui->menuBar->menus[3];
    gui::Menu* settings = gui->menuBar->menus[1];
    ASSERT_EQ(party->id, 20);
    gui->menuBar->openMenu(3);
    gui->menuBar->openMenu(1);
    // The menus are filled when they are opened, in the order of the calls and not in their order
    // on the bar.
    EXPECT_EQ(menus->filled, (std::vector<int>{20, 14}));
    // Both menus were opened with the same long entry, so the difference lies in the menus: this
    // one keeps its 100 pixels while the other grows.
    EXPECT_EQ(party->width, 100);
    EXPECT_GT(settings->width, 100);
}

TEST_F(HudTest, TheLocalMapHudHasItsWidgetsInTheirOrder) {
    build(game::STATE_EXPLORATION);
    // The side column, the bottom bar, the pop-up menus and the experience bar, built in order;
    // the item actions menu goes with them, and the filler comes last from the layout.
    ASSERT_NE(gui->sideFiller, nullptr);
    // Other tests depend on both ends of this list: the actions menu at the front after a rebuild
    // and the filler at the back after a layout.
    EXPECT_EQ(std::vector<gui::Widget*>(gui->hudWidgets.begin(), gui->hudWidgets.end()),
              (std::vector<gui::Widget*>{gui->actionsMenu, gui->menuBar, gui->seasonHeader, gui->playerPanel,
                                         gui->inventoryPanel, gui->itemActionsMenu, gui->gearPanel, gui->endTurnButton,
                                         gui->infoText,
                                         gui->statusText, gui->explorersMenu, gui->endExpeditionButton, gui->xpContainer,
                                         gui->sideFiller}));
    for (gui::Widget* widget : gui->hudWidgets) EXPECT_EQ(widget->parent, root(1));
    const struct {
        gui::Widget* widget;
        int id;
        bool visible;
    } expected[] = {{gui->actionsMenu, 16, false},     {gui->explorersMenu, 20, false}, {gui->itemActionsMenu, 18, false},
                    {gui->endTurnButton, 99, true},    {gui->endExpeditionButton, 101, true},
                    {gui->infoText, 107, true},        {gui->statusText, -1, true},
                    {gui->playerPanel, 23, true},      {gui->inventoryPanel, 24, true}};
    for (const auto& e : expected) {
        EXPECT_EQ(e.widget->id, e.id);
        EXPECT_EQ(e.widget->visible, e.visible) << e.id;
    }
    EXPECT_EQ(gui->actionsMenu->title, "menu_actions");
    EXPECT_EQ(gui->explorersMenu->title, "Explorers");
    EXPECT_EQ(gui->itemActionsMenu->title, "Actions");
    for (gui::Menu* menu : {gui->actionsMenu, gui->explorersMenu, gui->itemActionsMenu})
        EXPECT_EQ(menu->populator, static_cast<gui::MenuPopulator*>(g.logic));
    // With autoSize off the menu keeps the width of 194 it was built with, whatever entries it
    // gets.
    EXPECT_FALSE(gui->explorersMenu->autoSize);
    EXPECT_EQ(sf::Vector2i(gui->explorersMenu->width, gui->explorersMenu->y), sf::Vector2i(194, 74));
    EXPECT_EQ(gui->infoText->textSource, static_cast<gui::TextSource*>(g.logic));
    EXPECT_EQ(gui->statusText->fontIndex, 2);
    EXPECT_TRUE(gui->statusText->shadowed);
    EXPECT_EQ(gui->statusText->shadowDirection, gui::SHADOW_BORDER);

    // The experience bar with its placeholders until the logic writes them.
    ASSERT_EQ(gui->xpContainer->getChildrenCount(), 5u);
    EXPECT_EQ(gui->xpContainer->getChildAt(3), gui->xpBar);
    // The placeholders in words and in the bar are unrelated: 37 of 300 here, 70 of 100 in the bar
    // below.
    EXPECT_EQ(gui->xpValueText->getText(), "37 / 300");
    EXPECT_EQ(gui->xpLevelText->getText(), "Lvl. 1");
    EXPECT_EQ(gui->xpValueText->id, game::hash("xpValue"));
    EXPECT_EQ(gui->xpLevelText->id, game::hash("xpLevel"));
    EXPECT_EQ(gui->xpBar->currentValue, 70.0);
    EXPECT_EQ(gui->xpBar->maxValue, 100.0);
    EXPECT_FALSE(gui->xpBar->drawFrame);
    EXPECT_TRUE(gui->xpContainer->visible);
    // The value follows the label.
    auto* label = dynamic_cast<gui::Text*>(gui->xpContainer->getChildAt(1));
    EXPECT_EQ(gui->xpValueText->x, 12 + label->getLineSize(0).x);

    gui->reset();
    build(game::STATE_TUTORIAL);
    // The tutorial builds the experience bar too and merely hides it, so its pointers are valid
    // there as well.
    EXPECT_FALSE(gui->xpContainer->visible);
}

TEST_F(HudTest, TheGearPanelHoldsTheHandAndArmourValuesBesideTheirIcons) {
    build(game::STATE_EXPLORATION);
    ASSERT_NE(gui->gearPanel, nullptr);
    EXPECT_EQ(gui->gearPanel->id, 25);
    EXPECT_EQ(gui->gearPanel->y, gui->inventoryPanel->y + gui->inventoryPanel->height + 1);
    // The tutorial and the controller find them as direct children of panel 25.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Icons have the ids 91 to 93 and values 94 to 96, so an icon and its value are 3 apart.
        auto* icon = dynamic_cast<gui::Image*>(gui->gearPanel->getWidgetWithID(91 + i, false));
        ASSERT_NE(icon, nullptr);
        auto* value = dynamic_cast<gui::Text*>(gui->gearPanel->getWidgetWithID(94 + i, false));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->textSource, static_cast<gui::TextSource*>(g.logic));
        EXPECT_EQ(value->hAlign, gui::TEXT_ALIGN_CENTER);
        // Each value sits to the right of its icon, inside the panel.
        EXPECT_GT(value->x, icon->x);
        EXPECT_LE(value->x + value->width, gui->gearPanel->width);
    }
}

// The parameter is the interface scale. Expected places are written as multiples of s, so one test
// body covers both scales.
class HudLayoutTest : public HudTest, public ::testing::WithParamInterface<int> {};

TEST_P(HudLayoutTest, AResizeKeepsTheSideColumnAtTheRightEdge) {
    const int s = GetParam();
    useScale(s);
    build(game::STATE_EXPLORATION, 1280, 720);
    // Kept to follow the old filler's removal. The widget outlives the layout and can be used
    // until frame() runs near the end.
    gui::Widget* oldFiller = gui->sideFiller;
    ASSERT_NE(oldFiller, nullptr);
    // Narrower and taller than the size at build, so a widget that follows the wrong edge shows up
    // on either axis.
    const int W = 1000, H = 860;
    gui->screenSizeWithoutWindow = sf::Vector2u(W, H);
    gui->layoutHUD();

    for (gui::Widget* panel : {static_cast<gui::Widget*>(gui->playerPanel), static_cast<gui::Widget*>(gui->inventoryPanel),
                               static_cast<gui::Widget*>(gui->gearPanel), static_cast<gui::Widget*>(gui->seasonHeader)})
        EXPECT_EQ(panel->x, W - 96 * s);
    EXPECT_EQ(sf::Vector2i(gui->endTurnButton->x, gui->endTurnButton->y), sf::Vector2i(W - 96 * s, H - 16 * s));
    EXPECT_EQ(sf::Vector2i(gui->endExpeditionButton->x, gui->endExpeditionButton->y), sf::Vector2i(W - 18 * s, H - 16 * s));
    EXPECT_EQ(gui->menuBar->width, W - 98 * s);
    EXPECT_EQ(gui->explorersMenu->x, W - 189 * s);
    // The action line stands above the experience row, the status line above it.
    EXPECT_EQ(rectOf(gui->statusText), sf::IntRect(0, H - 39 * s, W - 97 * s, 10 * s));
    EXPECT_EQ(rectOf(gui->infoText), sf::IntRect(0, H - 28 * s, W - 97 * s, 10 * s));
    EXPECT_EQ(sf::Vector2i(gui->xpContainer->x, gui->xpContainer->y), sf::Vector2i((W - 392 * s + 2) / 2, H - 10 * s));
    // The item actions menu stays where it was built.
    EXPECT_EQ(gui->itemActionsMenu->x, 1280 - 100 * s);

    // A new filler fills the gap between the gear panel and the end-turn button.
    EXPECT_TRUE(oldFiller->pendingRemoval);
    ASSERT_NE(gui->sideFiller, oldFiller);
    ASSERT_EQ(gui->sideFiller->getChildrenCount(), 1u);
    const gui::Widget* panel = gui->sideFiller->getChildAt(0);
    EXPECT_EQ(gui->gearPanel->y, gui->inventoryPanel->y + gui->inventoryPanel->height + s);
    const int inventoryBottom = gui->gearPanel->y + gui->gearPanel->height;
    // One unit is left free below the gear panel here, and one more comes off the height in the
    // next check, so the filler touches neither neighbour. At scale 1 the gap is 844 - 297 - 1 =
    // 546, and the filler is 545 high, from 298 to 843.
    const int gap = gui->endTurnButton->y - inventoryBottom - s;
    EXPECT_EQ(rectOf(panel), sf::IntRect(W - 96 * s, inventoryBottom + s, 95 * s, gap - s));
    EXPECT_GT(panel->getChildrenCount(), 0u);
    // The grains' places are relative to the filler's panel and are checked by bounds and
    // evenness, not by exact values.
    for (const gui::Widget* grain : panel->children) {
        EXPECT_GE(grain->y, 7 * s - 1); // the first may start at 7 and be made even
        EXPECT_LT(grain->y, gap - 5 * s);
        EXPECT_EQ(grain->y % 2, 0);
    }
    EXPECT_EQ(gui->hudWidgets.back(), gui->sideFiller);
    // The layout only marked the old filler; this frame destroys it, and from here on the old
    // pointer must not be dereferenced.
    frame();
    EXPECT_FALSE(alive(oldFiller));
}

// This covers the whole suite, so the parameterised test that follows it also runs at both scales.
INSTANTIATE_TEST_SUITE_P(Scales, HudLayoutTest, ::testing::Values(1, 2));

// A note over the local map, its okay button included, ends above the HUD's status and
// moves-left lines, whose words stay readable under it.
TEST_P(HudLayoutTest, AnInformationWindowLeavesTheLinesUnderTheViewUncovered) {
    const int s = GetParam();
    useScale(s);
    build(game::STATE_EXPLORATION, 1280, 720);
    gui::Window* note = gui->showInfoMessage("This explorer has no moves left this turn.", 0.0f);
    ASSERT_NE(note, nullptr);
    const gui::Widget* okay = note->getWidgetWithID(game::GUI_ID_DISMISS, false);
    ASSERT_NE(okay, nullptr);
    // The button's y is relative to the note, so the note's own y is added. The larger end is
    // taken because the button may reach below the note's frame.
    const int lowest = std::max(note->y + note->height, note->y + okay->y + okay->height);
    for (const gui::Text* line : {static_cast<gui::Text*>(gui->statusText), static_cast<gui::Text*>(gui->infoText)})
        EXPECT_LE(lowest, line->y) << "the note reaches down to " << lowest << ", the line starts at " << line->y;
}

TEST_F(HudTest, AWindowTooShortForTheColumnHasNoFiller) {
    build(game::STATE_EXPLORATION, 1280, 720);
    gui::Widget* oldFiller = gui->sideFiller;
    // Gear panel bottom 297; end-turn button top 298: no pixel left between them.
    gui->screenSizeWithoutWindow = sf::Vector2u(1280, 314);
    // The button's top is 314 - 16 = 298, so the gap is 298 - 297 - 1 = 0 and no filler is built.
    gui->layoutHUD();
    EXPECT_EQ(gui->sideFiller, nullptr);
    EXPECT_TRUE(oldFiller->pendingRemoval);
    // The old filler has to leave the list at once although it is destroyed later; a pointer kept
    // here would dangle after the next frame.
    EXPECT_EQ(std::count(gui->hudWidgets.begin(), gui->hudWidgets.end(), oldFiller), 0);
    // Two more pixels put the button at 300. The gap is then 300 - 297 - 1 = 2 and the filler one
    // less, so it is back with a height of 1.
    gui->screenSizeWithoutWindow = sf::Vector2u(1280, 316);
    gui->layoutHUD();
    ASSERT_NE(gui->sideFiller, nullptr);
    EXPECT_EQ(gui->sideFiller->getChildAt(0)->height, 1);
}

TEST_F(HudTest, AtSeaAndInTownTheLayoutMovesNothing) {
    for (int state : {game::STATE_TOWN, game::STATE_OVERWORLD}) {
        gui->reset();
        build(state);
        gui->screenSizeWithoutWindow = sf::Vector2u(900, 600);
        gui->layoutHUD();
        // The window shrank to 900, but the bar keeps the width it was built with: layoutHUD
        // leaves a HUD without a side column as it is.
        EXPECT_EQ(gui->menuBar->width, 1280);
        EXPECT_EQ(gui->sideFiller, nullptr);
        EXPECT_EQ(root(state)->getChildrenCount(), 1u);
    }
}

TEST_F(HudTest, ARebuildReplacesEveryWidgetAndGivesTownAndSeaTheirInterfacesBack) {
    // The last two fields list the arguments with which the town's and the sea's interfaces must
    // be entered again; an empty list means no call.
    const struct {
        int state;
        std::vector<int> town;
        std::vector<std::pair<int, int>> sea;
    } cases[] = {{game::STATE_EXPLORATION, {}, {}},
                 {game::STATE_TOWN, {-4}, {}},
                 {game::STATE_OVERWORLD, {}, {{3, -1}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        gui->reset();
        town->entered.clear();
        sea->entered.clear();
        build(c.state);
        // One window goes into the global root and one into the state's own root, because the
        // rebuild has to clear both.
        gui::Window* window = addWindow(game::GUI_ROOT_GLOBAL, 5);
        addWindow(c.state, 6);
        // The binding refers to a window that the rebuild destroys, so it must go too or it would
        // point at a dead widget.
        gui->addBinding(game::BINDING_CLOSE, window, 9);
        ASSERT_EQ(run("function later() end"), "");
        // Pushes the function onto the Lua stack; luaL_ref then pops it and returns its registry
        // key. The rebuild must drop this callback and leave -1, which stands for none.
        lua_getglobal(L, "later");
        gui->storyCloseCallback = luaL_ref(L, LUA_REGISTRYINDEX);

        gui->rebuildHUD();
        EXPECT_EQ(root(game::GUI_ROOT_GLOBAL)->getChildrenCount(), 0u);
        // Only the new HUD is left in the state's root.
        EXPECT_EQ(root(c.state)->getChildrenCount(), gui->hudWidgets.size());
        EXPECT_TRUE(gui->bindings.empty());
        EXPECT_EQ(gui->storyCloseCallback, -1);
        ASSERT_NE(gui->menuBar, nullptr);
        EXPECT_EQ(gui->menuBar->parent, root(c.state));
        EXPECT_EQ(gui->hudWidgets.front(), c.state == game::STATE_EXPLORATION ? static_cast<gui::Widget*>(gui->actionsMenu)
                                                                               : gui->menuBar);
        EXPECT_EQ(town->entered, c.town);
        EXPECT_EQ(sea->entered, c.sea);
    }
}

TEST_F(HudTest, ClosingAndBuildingAgainLeavesOneCopyOfEachPopUpMenu) {
    build(game::STATE_EXPLORATION);
    gui->closeAllWindows();
    // Closing takes the HUD along and clears its members, so nothing points at a removed menu when
    // the second build begins.
    EXPECT_EQ(gui->itemActionsMenu, nullptr);
    EXPECT_EQ(gui->xpBar, nullptr);
    build(game::STATE_EXPLORATION);
    // Lets widgets marked for removal disappear, so that the count below sees the second HUD
    // alone.
    frame();
    int itemMenus = 0;
    for (const gui::Widget* widget : root(1)->children) itemMenus += widget->type == gui::WIDGET_MENU && widget->id == 18;
    EXPECT_EQ(itemMenus, 1);
    EXPECT_EQ(root(1)->getChildrenCount(), gui->hudWidgets.size());
}

// Reads the real English file instead of the fixture's words. A key missing there would otherwise
// just appear on screen as its own name.
TEST(ShippedHudTexts, EveryHudKeyHasAnEnglishTextThatFitsItsValues) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(game::readKeyTextFile(std::string(DERORARIV_SOURCE_DIR) + "/data/localization/en/strings.dat", table));
    // The table's operator[] adds an empty text for an unknown key, so a missing key fails the
    // same check as an empty one.
    for (const char* key :
         {"menu_file", "menu_file_save", "menu_file_load", "menu_file_return", "menu_file_exit", "menu_settings",
          "menu_view", "menu_view_map", "menu_view_journal", "menu_party", "menu_actions", "menu_inv", "menu_help",
          "menu_help_sail_overview", "menu_help_about", "end_turn_button", "experience_points", "player_panel_health",
          "player_panel_energy", "player_panel_food", "player_panel_drink", "char_tab_actions", "char_tab_stats",
          "char_tab_skills", "gear", "inv_panel_items", "inv_panel_space", "attribute_strength", "attribute_stamina",
          "attribute_agility", "attribute_intellect", "attribute_perception"})
        EXPECT_FALSE(table[key].empty()) << key;
    // The letters name the expected values in order: f a floating-point number, d an integer, s a
    // string. The season's format thus takes a string and two integers.
    const std::pair<const char*, const char*> formats[] = {
        {"format_inv_empty_space", "f"}, {"format_character_level", "d"}, {"format_season_turn", "sdd"}};
    for (const auto& [key, kinds] : formats) EXPECT_TRUE(game::formatMatches(table[key].c_str(), kinds)) << key;
    EXPECT_EQ(game::formatChecked(table["format_inv_empty_space"], "", "f", 10.0), "10.0 u.");
}

// A menu opened from the bar (the party's names) stands above a notification banner shown
// meanwhile: in an 800-pixel window the banner's column runs through the menu's rows.
TEST_F(HudTest, AMenuOpenedFromTheBarStandsAboveTheNotificationBanners) {
    build(game::STATE_EXPLORATION, 800, 720);
    menus->entry = "Anthony Cutler";
    gui::Menu* party = gui->menuBar->menus[3];
    ASSERT_EQ(party->id, 20);
    gui->menuBar->openMenu(3);
    for (const char* name : {"Edmund Haffield", "Ann Ashdown", "Moll Fenwick", "Tobias Reed", "Jonah Pell"})
        party->addItem(name, 0, 0);
    // The names were added after the menu was opened, so its size is worked out again before the
    // rectangle is taken below.
    party->layout();
    gui->showNotification("A village has been discovered! A village has been discovered!", nullptr, 0);
    // The banner is laid out when its first timer runs out.
    g.frameTime = 0.5f;
    gui->updateAndDrawOn(nullptr, g.state);
    // Time stands still from here on, so the two pictures can differ by the banner alone and not
    // by a timer that moved on.
    g.frameTime = 0.0f;
    gui::Widget* banners = root(game::GUI_ROOT_GLOBAL);
    ASSERT_FALSE(banners->children.empty()) << "the banner was not shown";
    // Both rectangles use absolute positions, because the menu and the banner's line have
    // different parents.
    const sf::IntRect menu(party->getAbsolutePosition(), sf::Vector2i(party->width, party->height));
    gui::Widget* banner = banners->children.back();
    ASSERT_FALSE(banner->children.empty());
    const gui::Widget* line = banner->children.front()->children.front();
    // The pixel count below proves something only while the two overlap; without this check it
    // would also pass with the banner somewhere else.
    ASSERT_TRUE(menu.intersects(sf::IntRect(line->getAbsolutePosition(), sf::Vector2i(line->width, line->height))))
        << "the banner's line does not cross the menu here";

    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(800, 720));
    // Draws the whole GUI anew into the canvas and copies it out. SFML finishes a render texture
    // in display(), so that call has to come before the texture is read.
    auto picture = [&] {
        canvas.clear(sf::Color::Magenta);
        testsupport::captureStdout([&] { gui->updateAndDrawOn(&canvas, g.state); });
        canvas.display();
        return canvas.getTexture().copyToImage();
    };
    const sf::Image withBanner = picture();
    banner->setIsVisible(false);
    const sf::Image without = picture();
    // Counts the pixels inside the menu's rectangle that change when the banner is hidden. The
    // menu has to lie within the canvas, because getPixel does not check its coordinates.
    int covered = 0;
    for (int y = menu.top; y < menu.top + menu.height; ++y)
        for (int x = menu.left; x < menu.left + menu.width; ++x)
            covered += withBanner.getPixel(unsigned(x), unsigned(y)) != without.getPixel(unsigned(x), unsigned(y));
    EXPECT_EQ(covered, 0) << "pixels of the open menu covered by the banner";
}
