// The GUI's own reactions to lists and menus: the menu-bar titles, the load and save lists,
// the view menu and the tune list of the jukebox.
#include <gtest/gtest.h>

#include "GuiRoutingFixture.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "ui/worldmap/WorldMap.h"

using namespace guitest;

namespace {

// Checks how the GUI answers list selections, menu choices and button clicks, and which of these
// still reach the fixture's receiver. Each test builds its widgets by hand, names the GUI as their
// event sender and then fires events or clicks directly. The results are read from the GUI's own
// fields, from a counting world map or the sound manager, and from what the receiver recorded.
class GuiListTest : public GuiRoutingTest {
protected:
    // Rows are pairs of title and integer value. The id comes from the name, and the GUI tells
    // lists apart by it: below, three lists share one window and are handled differently.
    gui::List* addList(gui::Widget* parent, const char* name, const std::vector<std::pair<std::string, int>>& rows) {
        auto* list = new gui::List(&g, nullptr, 0, 0, 100, 5);
        list->eventSender = gui;
        list->build(0);
        list->setIDFromName(name);
        for (const auto& [title, value] : rows) list->getDataSource()->addItemIVal(title, value, 0);
        parent->addWidget(list);
        return list;
    }
    // The selection event a list sends when a row is released on.
    void select(gui::List* list, int row) {
        // The row is set in the list before the event goes out, so the list's state and the
        // event's row agree when the GUI handles it.
        list->selectRow(row);
        gui->sendEvent(gui::EVENT_LIST_ITEM_SELECTED, list, row);
    }
};

} // namespace

TEST_F(GuiListTest, MenuBarTitlesOpenAndCloseTheirMenus) {
    auto* bar = new gui::MenuBar(&g, 300);
    bar->eventSender = gui;
    root(game::STATE_EXPLORATION)->addWidget(bar);
    gui::Menu* menus[2];
    for (int i = 0; i < 2; ++i) {
        menus[i] = new gui::Menu(&g, "Menu", 20 + i);
        menus[i]->eventSender = gui;
        menus[i]->build(0);
        menus[i]->addItem("entry", 1, 0);
        bar->addMenu(menus[i], 40);
    }
    // Nothing reads the pixels; the target exists only because the menus need a draw call to
    // change their visibility.
    sf::RenderTexture target;
    target.create(8, 8);
    auto clickTitle = [&](int id) {
        gui->triggerButtonClickEvent(id);
        bar->draw(target, 0.0f); // a menu changes its visibility once per frame
    };
    // Title buttons count from 5 by menu index, apart from the menus' own ids 20 and 21: id 6
    // opens index 1, id 5 opens index 0, and a second click on 5 leaves -1, no open menu.
    clickTitle(6);
    EXPECT_EQ(bar->getOpenMenuIndex(), 1);
    clickTitle(5);
    EXPECT_TRUE(menus[0]->isVisible());
    clickTitle(5);
    EXPECT_EQ(bar->getOpenMenuIndex(), -1);
    // The titles are the GUI's own business.
    EXPECT_TRUE(receiver.clickedIds().empty());
}

TEST_F(GuiListTest, TheLoadAndSaveListsChooseTheSaveName) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, game::hash("loadWnd"));
    gui::List* load = addList(window, "loadWndList", {{"first.sav", 0}, {"second.sav", 0}});
    select(load, 1);
    // The ".sav" ending is dropped, while a title without it, such as "third", is taken whole.
    EXPECT_EQ(gui->selectedSaveName, "second");
    gui::List* save = addList(window, "saveWndList", {{"new", 1}, {"first.sav", 0}, {"third", 0}});
    select(save, 2);
    EXPECT_EQ(gui->selectedSaveName, "third");
    EXPECT_EQ(gui->selectedSaveRow, 2);
    select(save, 0);
    // Row 0 is the entry with value 1: it clears the name, and the stored row becomes 1 rather
    // than 0.
    EXPECT_EQ(gui->selectedSaveName, "");
    EXPECT_EQ(gui->selectedSaveRow, 1);
    // Consumed: nothing reached the receivers. Another list's selection goes on.
    EXPECT_EQ(receiver.count(gui::EVENT_LIST_ITEM_SELECTED), 0);
    select(addList(window, "otherList", {{"x", 0}}), 0);
    EXPECT_EQ(receiver.count(gui::EVENT_LIST_ITEM_SELECTED), 1);
    // A list without a valid selection leaves the name alone.
    select(load, 7);
    // The load list has two rows, so row 7 selects nothing and the empty name left by the save
    // list stays.
    EXPECT_EQ(gui->selectedSaveName, "");
}

TEST_F(GuiListTest, TheViewMenuOpensTheWorldMapOrClicksTheTownsButton) {
    // Counts the calls to open() instead of opening a real map.
    struct OpeningMap : game::WorldMap {
        using WorldMap::WorldMap;
        int opens = 0;
        void open() override { ++opens; }
    };
    auto* map = new OpeningMap(g.interfaceHost());
    g.worldMap = map;
    auto* menu = new gui::Menu(&g, "View", game::GUI_ID_VIEW_MENU);
    menu->eventSender = gui;
    menu->build(0);
    // The item's value decides, not its title or row: 8 asks for the world map, 3 does not.
    menu->addItem("world map", 8, 0);
    menu->addItem("other", 3, 0);
    root(game::STATE_EXPLORATION)->addWidget(menu);
    menu->list->selectRow(0);
    // Sent through the menu, not the GUI, so that the menu can turn the list's event into
    // EVENT_MENU_ITEM_CHOSEN. Three such sends give the count of 3 at the end.
    menu->sendEvent(gui::EVENT_LIST_ITEM_SELECTED, menu->list, 0);
    EXPECT_EQ(map->opens, 1);
    menu->list->selectRow(1);
    menu->sendEvent(gui::EVENT_LIST_ITEM_SELECTED, menu->list, 1);
    EXPECT_EQ(map->opens, 1);
    // In a town the map opens through the town's own button.
    g.state = game::STATE_TOWN;
    addButton(root(game::STATE_TOWN), game::GUI_ID_TOWN_WORLD_MAP);
    menu->list->selectRow(0);
    menu->sendEvent(gui::EVENT_LIST_ITEM_SELECTED, menu->list, 0);
    EXPECT_EQ(map->opens, 1);
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{game::GUI_ID_TOWN_WORLD_MAP});
    // The choice still reaches the receivers.
    EXPECT_EQ(receiver.count(gui::EVENT_MENU_ITEM_CHOSEN), 3);
}

TEST_F(GuiListTest, PlayTuneTicksThePlayedRow) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, game::hash("jukeboxWnd"));
    const std::vector<PlaylistEntry>& playlist = g.soundManager->getPlaylist();
    // The loop below reads entries 0 to 2, so a shorter playlist must stop the test here.
    ASSERT_GE(playlist.size(), 3u);
    gui::List* tunes = addList(window, "tunesList", {});
    for (size_t i = 0; i < 3; ++i) tunes->getDataSource()->addItemIVal("tune", playlist[i].stream, 4);
    tunes->selectRow(1);
    addButton(window, game::hash("playTuneBtn"))->click();
    // The position is an index into the playlist while the row holds a stream, hence the lookup.
    EXPECT_EQ(g.soundManager->getPlaylistPosition(), g.soundManager->indexOfTrack(playlist[1].stream));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tunes->getDataSource()->getItemAtIndex(i)->accessoryType, i == 1 ? gui::ACCESSORY_CHECKMARK_DARK : 0);
    // Unlike the menu-bar titles, this click is handled by the GUI and still passed on.
    EXPECT_EQ(receiver.clickedIds().size(), 1u);
}
