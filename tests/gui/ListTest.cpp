// Lists: pressing, selecting and double-clicking rows against the game clock, the wheel and
// the scroll buttons, selectRow and fitToContent, the scroll column, the drawn rows, and the
// list's ownership of its data source.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "GuiWorld.h"
#include "ScriptFixture.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"

using namespace guitest;

namespace {

struct ListTest : ::testing::Test {
    GuiWorld world{1};
    RecordingSender sender;
    gui::Widget root;
    gui::List* list = nullptr;
    lua_State* L = nullptr;

    void SetUp() override {
        world.dir.write("conf.dat", "sfx=yes\n");
        world.game.config->load(world.dir.file("conf.dat"));
        makeList(8, 5);
    }
    void TearDown() override {
        root.removeChildren();
        if (L) lua_close(L);
    }

    void makeList(int rows, int visibleRows) {
        root.removeChildren();
        list = new gui::List(&world.game, nullptr, 10, 10, 100, visibleRows);
        list->eventSender = &sender;
        list->build(0);
        for (int i = 0; i < rows; ++i) list->dataSource->addItem("row " + std::to_string(i), 0);
        root.addWidget(list);
    }
    // The middle of a visible row, as the list lays them out at scale 1 (13 pixels each).
    int rowY(int visibleIndex) const { return 10 + 13 * visibleIndex + 6; }
    bool mouse(sf::Event::EventType type, int y, float time, int x = 40) {
        world.game.totalTime = time;
        sf::Event e = mouseEvent(type, x, y);
        int handled = 0;
        return root.handleEvent(e, handled);
    }
    void click(int visibleIndex, float pressTime, float releaseTime) {
        mouse(sf::Event::MouseButtonPressed, rowY(visibleIndex), pressTime);
        mouse(sf::Event::MouseButtonReleased, rowY(visibleIndex), releaseTime);
    }
    void wheel(int delta, float time, int y = 30) {
        world.game.totalTime = time;
        sf::Event e;
        e.type = sf::Event::MouseWheelMoved;
        e.mouseWheel.delta = delta;
        e.mouseWheel.x = 40;
        e.mouseWheel.y = y;
        int handled = 0;
        root.handleEvent(e, handled);
    }
    std::vector<std::pair<int, int>> sent() const {
        std::vector<std::pair<int, int>> events;
        for (const auto& s : sender.sent) events.push_back({s.type, s.param1});
        return events;
    }
    // Script callbacks that append "<slot>:<row>:<item title>" to a global log.
    void installScriptCallbacks() {
        L = luaL_newstate();
        luaL_openlibs(L);
        luaL_dostring(L, "log = {} "
                         "function titleOf(item) return item and 'item' or 'nil' end "
                         "selected = function(row, item) log[#log + 1] = 'selected:' .. row .. ':' .. titleOf(item) end "
                         "double = function(row, item) log[#log + 1] = 'double:' .. row .. ':' .. titleOf(item) end");
        lua_getglobal(L, "selected");
        list->setLuaRef(0, L, luaL_ref(L, LUA_REGISTRYINDEX));
        lua_getglobal(L, "double");
        list->setLuaRef(1, L, luaL_ref(L, LUA_REGISTRYINDEX));
    }
    std::string scriptLog() {
        luaL_dostring(L, "return table.concat(log, ' ')");
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }
};

using gui::EVENT_LIST_ITEM_DOUBLE_CLICKED;
using gui::EVENT_LIST_ITEM_SELECTED;
using gui::EVENT_LIST_ROW_PRESSED;

} // namespace

TEST_F(ListTest, ClickSequencesAgainstTheGameClock) {
    struct Step {
        int row;
        float press, release;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<int, int>> events;
    } cases[] = {
        {"double click", {{1, 10.0f, 10.1f}, {1, 10.2f, 10.3f}},
         {{EVENT_LIST_ROW_PRESSED, 1}, {EVENT_LIST_ITEM_SELECTED, 1}, {EVENT_LIST_ROW_PRESSED, 1}, {EVENT_LIST_ITEM_DOUBLE_CLICKED, 1}}},
        {"second release just inside 0.4 s of the first press", {{2, 2.0f, 2.1f}, {2, 2.2f, 2.39f}},
         {{EVENT_LIST_ROW_PRESSED, 2}, {EVENT_LIST_ITEM_SELECTED, 2}, {EVENT_LIST_ROW_PRESSED, 2}, {EVENT_LIST_ITEM_DOUBLE_CLICKED, 2}}},
        {"second release 0.4 s after the first press", {{2, 2.0f, 2.1f}, {2, 2.2f, 2.4f}},
         {{EVENT_LIST_ROW_PRESSED, 2}, {EVENT_LIST_ITEM_SELECTED, 2}, {EVENT_LIST_ROW_PRESSED, 2}, {EVENT_LIST_ITEM_SELECTED, 2}}},
        {"second click on another row", {{1, 10.0f, 10.1f}, {3, 10.2f, 10.3f}},
         {{EVENT_LIST_ROW_PRESSED, 1}, {EVENT_LIST_ITEM_SELECTED, 1}, {EVENT_LIST_ROW_PRESSED, 3}, {EVENT_LIST_ITEM_SELECTED, 3}}},
        {"press held for a second", {{4, 10.0f, 11.0f}}, {{EVENT_LIST_ROW_PRESSED, 4}, {EVENT_LIST_ITEM_SELECTED, 4}}},
        {"a slow click then a double click", {{0, 10.0f, 11.0f}, {0, 20.0f, 20.1f}, {0, 20.2f, 20.3f}},
         {{EVENT_LIST_ROW_PRESSED, 0}, {EVENT_LIST_ITEM_SELECTED, 0}, {EVENT_LIST_ROW_PRESSED, 0},
          {EVENT_LIST_ITEM_SELECTED, 0}, {EVENT_LIST_ROW_PRESSED, 0}, {EVENT_LIST_ITEM_DOUBLE_CLICKED, 0}}},
    };
    for (const Case& c : cases) {
        makeList(8, 5);
        sender.sent.clear();
        for (const Step& step : c.steps) click(step.row, step.press, step.release);
        EXPECT_EQ(sent(), c.events) << c.name;
        for (const auto& s : sender.sent) EXPECT_EQ(s.source, list) << c.name;
    }
}

TEST_F(ListTest, DoubleClickCallsEachScriptCallbackOnceWithRowAndItem) {
    installScriptCallbacks();
    click(1, 5.0f, 5.1f);
    click(1, 5.2f, 5.3f);
    EXPECT_EQ(scriptLog(), "selected:1:item double:1:item");
    // Interface sound 2 for the selection, 0 for the double click.
    EXPECT_EQ(world.voice(2, 0).plays, 1);
    EXPECT_EQ(world.voice(0, 0).plays, 1);
}

// A receiver that empties the rows when a row is chosen, as a window refreshing itself would.
struct EmptyingSender : gui::EventSender {
    gui::ListDataSource* source = nullptr;
    void sendEvent(int32_t type, gui::Widget*, int32_t) override {
        if (type == gui::EVENT_LIST_ITEM_SELECTED) source->removeAllItems();
    }
};

TEST_F(ListTest, ARowRemovedByAReceiverReachesTheScriptAsNil) {
    installScriptCallbacks();
    EmptyingSender emptying;
    emptying.source = list->dataSource;
    list->eventSender = &emptying;
    click(2, 1.0f, 1.1f);
    EXPECT_EQ(scriptLog(), "selected:2:nil");
}

TEST_F(ListTest, DisabledHeaderAndMissingRowsSelectNothing) {
    list->dataSource->items[1]->enabled = false;
    list->dataSource->items[2]->special = gui::kHeaderRow;
    for (int row : {1, 2}) {
        sender.sent.clear();
        EXPECT_TRUE(mouse(sf::Event::MouseButtonPressed, rowY(row), 1.0f)) << "the press is consumed";
        mouse(sf::Event::MouseButtonReleased, rowY(row), 1.1f);
        EXPECT_TRUE(sender.sent.empty()) << row;
        EXPECT_EQ(list->selectedRow, -1) << row;
    }
    // Three rows in five visible: a press below the last row is not taken.
    makeList(3, 5);
    EXPECT_FALSE(mouse(sf::Event::MouseButtonPressed, rowY(4), 1.0f));
    EXPECT_TRUE(sender.sent.empty());
}

TEST_F(ListTest, APressAnotherWidgetTookIsNotAPress) {
    world.game.totalTime = 1.0f;
    sf::Event e = mouseEvent(sf::Event::MouseButtonPressed, 40, rowY(1));
    int handled = 1;
    EXPECT_FALSE(list->handleEvent(e, handled));
    EXPECT_EQ(list->selectedRow, -1);
    EXPECT_TRUE(sender.sent.empty());
}

TEST_F(ListTest, WheelStepsStopAtBothEndsAndPlayTheScrollSound) {
    // 8 rows, 5 visible: the first visible row goes from 0 to 3.
    wheel(+1, 1.0f);
    EXPECT_EQ(list->firstVisibleRow, 0);
    EXPECT_EQ(world.voice(15, 0).plays, 1) << "the sound plays at the top too";
    float t = 2.0f;
    for (int i = 0; i < 6; ++i) wheel(-1, t += 1.0f);
    EXPECT_EQ(list->firstVisibleRow, 3);
    wheel(+1, t += 1.0f);
    EXPECT_EQ(list->firstVisibleRow, 2);
    // Steps closer than 0.01 s are dropped.
    wheel(+1, t + 0.005f);
    EXPECT_EQ(list->firstVisibleRow, 2);
    // Outside the list nothing moves.
    wheel(+1, t += 1.0f, 200);
    EXPECT_EQ(list->firstVisibleRow, 2);
}

TEST_F(ListTest, ScrollButtonsScrollAndReportBeforePassingTheClickOn) {
    // Up at the top: still EVENT_LIST_SCROLLED, then the button's own click.
    list->upButton->click();
    ASSERT_EQ(sender.sent.size(), 2u);
    EXPECT_EQ(sender.sent[0].type, gui::EVENT_LIST_SCROLLED);
    EXPECT_EQ(sender.sent[0].source, list);
    EXPECT_EQ(sender.sent[1].type, gui::EVENT_BUTTON_CLICKED);
    EXPECT_EQ(sender.sent[1].source, list->upButton);
    EXPECT_EQ(list->firstVisibleRow, 0);
    for (int i = 0; i < 5; ++i) list->downButton->click();
    EXPECT_EQ(list->firstVisibleRow, 3);
    list->upButton->click();
    EXPECT_EQ(list->firstVisibleRow, 2);
    EXPECT_EQ(list->upButton->id, 3);
    EXPECT_EQ(list->downButton->id, 4);
    EXPECT_TRUE(list->upButton->autoRepeat);
    EXPECT_FLOAT_EQ(list->upButton->repeatInterval, 0.095f);
}

TEST_F(ListTest, ScrollButtonsSitInTheCornerOrInside) {
    // Away from the parent's corner.
    EXPECT_EQ(list->upButton->x, 100 - 11);
    EXPECT_EQ(list->upButton->y, 0);
    EXPECT_EQ(list->downButton->y, list->height - 14 - 4);
    // At the corner they stick out by two pixels.
    list->setPosition(0, 2, true);
    EXPECT_EQ(list->upButton->x, 100 + 2 - 11);
    EXPECT_EQ(list->upButton->y, -2);
    EXPECT_EQ(list->downButton->y, list->height - 14);
}

TEST_F(ListTest, SelectRowScrollsByTheRules) {
    struct Case {
        int rows, visible, first, row, expectedFirst;
    } cases[] = {
        {3, 5, 0, -1, 0},   // all rows fit
        {8, 5, 3, 1, 3},    // exactly a page left from the first row: unchanged
        {8, 5, 5, 2, 3},    // less than a page left: the last page
        {20, 5, 10, 15, 5}, // more than a page left and the row past that count
        {20, 5, 0, 7, 0},   // more than a page left, the row within it
    };
    for (const Case& c : cases) {
        makeList(c.rows, c.visible);
        list->firstVisibleRow = c.first;
        list->selectRow(c.row);
        EXPECT_EQ(list->firstVisibleRow, c.expectedFirst) << c.rows << " rows from " << c.first << ", row " << c.row;
        EXPECT_EQ(list->selectedRow, c.row);
    }
}

TEST_F(ListTest, SelectedItemIsNullOutsideTheRows) {
    list->selectedRow = list->dataSource->countItems();
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    list->selectedRow = 2;
    EXPECT_EQ(list->getSelectedItem(), list->dataSource->items[2]);
}

TEST_F(ListTest, ScrollColumnAppearsOnlyWhenRowsOverflow) {
    Canvas canvas(200, 120);
    makeList(3, 5);
    list->draw(canvas.target(), 0.0f);
    EXPECT_FALSE(list->scrollColumnShown);
    EXPECT_FALSE(list->upButton->isVisible());
    EXPECT_EQ(list->rowArea().width, 100);
    makeList(6, 5);
    list->draw(canvas.target(), 0.0f);
    EXPECT_TRUE(list->scrollColumnShown);
    EXPECT_TRUE(list->downButton->isVisible());
    EXPECT_EQ(list->rowArea().width, 100 - 11);
    // A press on the scroll column is no row press.
    EXPECT_FALSE(mouse(sf::Event::MouseButtonPressed, rowY(1), 1.0f, 10 + 95));
}

TEST(ListScale, FitToContentGivesMultiplesOfTheScale) {
    GuiWorld world{3};
    gui::List list(&world.game, nullptr, 0, 0, 10, 5);
    list.rowTextIndent = 1;
    list.dataSource->addItem("WWW", 0);
    list.dataSource->addItem("a", 0);
    list.dataSource->addItem("Header", 0)->special = gui::kHeaderRow;
    const sf::Vector2i size = list.fitToContent();
    EXPECT_EQ(size.x % 3, 0);
    EXPECT_EQ(size.y % 3, 0);
    EXPECT_EQ(size.y, 13 * 3 * 3);
    // "WWW" in the normal font: three 5-pixel glyphs and their spacing at scale 3.
    const int www = world.game.fonts->getFont(0)->measureText("WWW").x;
    const int header = world.game.fonts->getFont(5)->measureText("Header").x + 14 * 3;
    const int widest = std::max(www, header) + 1 + 9;
    EXPECT_EQ(size.x, widest / 3 * 3);
    EXPECT_EQ(list.width, 10) << "the list keeps its size";
    gui::List empty(&world.game, nullptr, 0, 0, 10, 5);
    empty.dataSource->removeAllItems();
    EXPECT_EQ(empty.fitToContent().y, 0);
}

TEST(ListOwnership, ADataSourceHasOneOwningList) {
    GuiWorld world{1};
    auto* source = new gui::ListDataSource();
    source->addItem("shared", 0);
    auto* first = new gui::List(&world.game, source, 0, 0, 50, 3);
    gui::List* second = nullptr;
    const std::string out = testsupport::captureStdout(
        [&] { second = new gui::List(&world.game, source, 0, 0, 50, 3); });
    EXPECT_EQ(first->dataSource, source);
    EXPECT_NE(second->dataSource, source);
    EXPECT_EQ(second->dataSource->countItems(), 0);
    EXPECT_NE(out.find("already belongs to a list"), std::string::npos);
    // Each list frees its own source once (the sanitizer build sees a double free).
    delete first;
    delete second;
}

TEST(ListDataSourceRows, AddAndRemoveKeepTheOrderAndDefaults) {
    gui::ListDataSource source;
    gui::ListDataItem* a = source.addItem("a", 1);
    gui::ListDataItem* b = source.addItemIVal("b", -7, 0);
    gui::ListDataItem* c = source.addItemDVal("c", 2.5, 3);
    EXPECT_EQ(a->valueFont, 0);
    EXPECT_EQ(b->valueFont, -1);
    EXPECT_EQ(c->valueFont, -1);
    EXPECT_EQ(b->iValue1, -7);
    EXPECT_DOUBLE_EQ(c->dValue1, 2.5);
    EXPECT_EQ(a->overwriteTextColorIndex, 255);
    EXPECT_EQ(a->valueColor, -1);
    EXPECT_TRUE(a->enabled);
    source.removeItemAtIndex(3);
    source.removeItemAtIndex(-1);
    EXPECT_EQ(source.countItems(), 3);
    source.removeItemAtIndex(1);
    ASSERT_EQ(source.countItems(), 2);
    EXPECT_EQ(source.getItemAtIndex(1), c);
    EXPECT_EQ(source.getItemAtIndex(2), nullptr);
    EXPECT_EQ(source.getLastItem(), c);
    source.removeAllItems();
    EXPECT_EQ(source.getLastItem(), nullptr);
}

TEST(ListDrawing, SelectionSeparatorsAndTheValueTextBesideAnAccessory) {
    GuiWorld world{2};
    Canvas canvas(300, 200);
    gui::Widget root;
    auto* list = new gui::List(&world.game, nullptr, 10, 10, 120, 4);
    root.addWidget(list);
    list->build(0);
    list->selectionColor = 1;
    list->separatorColor = 3;
    list->dataSource->addItem("one", 0);
    list->dataSource->addItem("two", 0);
    list->selectRow(1);
    root.draw(canvas.target(), 0.0f);
    const int s = 2, h = 13 * s;
    // Row 1 is highlighted (one row minus the separator line) in palette colour 1.
    EXPECT_TRUE(colorNear(canvas.at(10 + 100, 10 + h + 2), pal(1)));
    EXPECT_TRUE(colorNear(canvas.at(10 + 100, 10 + 2 * h - s - 1), pal(1)));
    EXPECT_TRUE(colorNear(canvas.at(10 + 100, 10 + 2 * h - 1), kBackground));
    // The separator above row 1, none above row 0.
    EXPECT_TRUE(colorNear(canvas.at(10 + 100, 10 + h - 1), pal(3)));
    EXPECT_TRUE(colorNear(canvas.at(10 + 100, 9), kBackground));

    // The value text ends 2s from the right edge, 5s further left with an accessory.
    auto valueRight = [&](int accessory) {
        Canvas picture(300, 200);
        gui::Widget holder;
        auto* valueList = new gui::List(&world.game, nullptr, 10, 10, 120, 4);
        holder.addWidget(valueList);
        valueList->showSelection = false;
        gui::ListDataItem* item = valueList->dataSource->addItem("", static_cast<uint8_t>(accessory));
        item->valueText = "ABC";
        item->valueColor = 1;
        holder.draw(picture.target(), 0.0f);
        const sf::Image& image = picture.image();
        int right = -1;
        for (unsigned x = 0; x < 300; ++x)
            for (unsigned y = 10; y < 10 + 26; ++y)
                if (colorNear(image.getPixel(x, y), pal(1))) right = static_cast<int>(x);
        return right;
    };
    const int plain = valueRight(0);
    // The measured width ends with one letter gap.
    EXPECT_EQ(plain, 10 + 120 - 2 * s - s - 1);
    // Accessory 3 draws nothing in palette colour 1 beside the text here: only the text moves.
    EXPECT_EQ(valueRight(3), plain - 5 * s);
}

// A title from the left longer than its row (a long name a script lists beside a button) ends
// in dots inside the row; a centred title is drawn as it is.
TEST(ListDrawing, ALongTitleIsCutWithDotsInsideItsRow) {
    GuiWorld world{1};
    const auto inkRightOf = [&](uint8_t alignment) {
        Canvas canvas(300, 60);
        gui::Widget root;
        auto* list = new gui::List(&world.game, nullptr, 10, 10, 60, 3);
        root.addWidget(list);
        list->build(0);
        list->showSelection = false;
        gui::ListDataItem* item = list->dataSource->addItem("Maximilian Bartholomew Fairweather", 0);
        item->textAlignment = alignment;
        root.draw(canvas.target(), 0.0f);
        int ink = 0;
        for (int x = 70; x < 300; ++x)
            for (int y = 10; y < 23; ++y)
                if (!colorNear(canvas.at(x, y), kBackground)) ++ink;
        EXPECT_EQ(item->title, "Maximilian Bartholomew Fairweather") << "the row keeps its whole title";
        return ink;
    };
    EXPECT_EQ(inkRightOf(0), 0);
    EXPECT_GT(inkRightOf(1), 0) << "a centred title is not cut";
}
