// Tables: the column geometry, row selection and scrolling kept in step across the columns,
// the translated events, the row callback, sprite rows and emptying.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>

#include "GuiWorld.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Table.h"

using namespace guitest;

namespace {

// The fixture puts a table at (20, 30) with four visible rows of 13 pixels under a bare root, then
// fills three columns with the same seven titles. Seven rows against four visible leave room to
// scroll. Events the table passes on end up in the sender, where the tests read them back in
// order.
struct TableTest : ::testing::Test {
    GuiWorld world{1};
    RecordingSender sender;
    gui::Widget root;
    gui::Table* table = nullptr;

    void SetUp() override {
        table = new gui::Table(&world.game, 20, 30, 4, 13);
        table->eventSender = &sender;
        root.addWidget(table);
        for (int width : {40, 60, 30}) table->addColumn(width);
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 3; ++column) table->addItem(column, "r" + std::to_string(row), 0);
    }
    void TearDown() override { root.removeChildren(); }

    // Aims 5 pixels into the column and 6 into the 13-pixel row, so visible row 2 is hit 32 pixels
    // below the list's top. The row counts from the top of the view, so it equals the row index
    // only while the column is unscrolled. The event enters at the root, as real input would.
    void mouseOn(sf::Event::EventType type, int column, int visibleRow, float time) {
        world.game.totalTime = time;
        const gui::List* list = table->columns[static_cast<size_t>(column)];
        const sf::Vector2i p = list->getAbsolutePosition();
        sf::Event e = mouseEvent(type, p.x + 5, p.y + 13 * visibleRow + 6);
        int handled = 0;
        root.handleEvent(e, handled);
    }
};

} // namespace

TEST_F(TableTest, ColumnsSitSideBySideAndOnlyTheLastScrolls) {
    // The columns add up to 40 + 60 + 30 = 130, and a margin of 2 on both sides makes 134.
    EXPECT_EQ(table->width, 134);
    EXPECT_EQ(table->height, 13 * 4 + 2);
    // Each column starts where the one before ends: 2, then 2 + 40 = 42, then 42 + 60 = 102.
    const int expectedX[] = {2, 42, 102};
    for (int i = 0; i < 3; ++i) {
        const gui::List* column = table->columns[static_cast<size_t>(i)];
        EXPECT_EQ(column->x, expectedX[i]);
        EXPECT_EQ(column->y, 2);
        EXPECT_EQ(column->scrollingAllowed, i == 2) << i;
        EXPECT_EQ(column->style, gui::LIST_STYLE_ARROW_BUTTONS);
        EXPECT_FALSE(column->separators);
        EXPECT_EQ(column->selectionColor, 1);
        EXPECT_EQ(column->textColor, 3);
        EXPECT_EQ(column->eventSender, table);
        EXPECT_EQ(column->getParent(), table);
    }
    EXPECT_EQ(table->getColumn(3), nullptr);
    EXPECT_EQ(table->addItem(5, "nowhere", 0), nullptr);
}

TEST(TableEmpty, WithoutColumnsATableHasNoSize) {
    GuiWorld world{2};
    gui::Table table(&world.game, 5, 5, 3, 12);
    EXPECT_EQ(table.width, 0);
    EXPECT_EQ(table.height, 0);
    Canvas canvas(40, 40);
    table.draw(canvas.target(), 0.0f);
    EXPECT_TRUE(colorNear(canvas.at(5, 5), kBackground));
    // Its frame, outlined around a rectangle of -2S x -2S at (x + 2, y + S), still shows: a
    // small ring in palette colour 3 beside the table's position, and nothing far from it.
    const sf::Image& shot = canvas.image();
    int framePixels = 0;
    for (unsigned py = 0; py < 40; ++py)
        for (unsigned px = 0; px < 40; ++px) {
            if (!colorNear(shot.getPixel(px, py), pal(3))) continue;
            ++framePixels;
            // At scale 2 the rectangle runs back from 7 to 3 on both axes; pixels 0 to 10 pass,
            // which leaves room for the outline.
            EXPECT_LT(std::abs(static_cast<int>(px) - 5), 6) << px << "," << py;
            EXPECT_LT(std::abs(static_cast<int>(py) - 5), 6) << px << "," << py;
        }
    // Without this count, a canvas with no frame at all would pass the loop unnoticed.
    EXPECT_GT(framePixels, 0);
}

TEST_F(TableTest, PressSelectsTheRowEverywhereAndReleaseActivatesIt) {
    lua_State* L = luaL_newstate();
    luaL_dostring(L, "calls = {} rowSelected = function(row) calls[#calls + 1] = row end");
    lua_getglobal(L, "rowSelected");
    // luaL_ref pops the function that lua_getglobal pushed and returns its registry key, which the
    // table keeps in slot 1.
    table->setLuaRef(1, L, luaL_ref(L, LUA_REGISTRYINDEX));

    mouseOn(sf::Event::MouseButtonPressed, 1, 2, 1.0f);
    EXPECT_EQ(table->selectedRow, 2);
    for (const gui::List* column : table->columns) EXPECT_EQ(column->selectedRow, 2);
    // Carrying the selection over to the other two columns sends nothing more: one press gives one
    // event, and its source is the pressed list, not the table.
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].type, gui::EVENT_LIST_ROW_PRESSED);
    EXPECT_EQ(sender.sent[0].source, table->columns[1]);
    EXPECT_EQ(sender.sent[0].param1, 2);
    // The chunk leaves two results on the stack, the call count at -2 and the row at -1. The
    // script gets the row counted from zero.
    luaL_dostring(L, "return #calls, calls[1]");
    EXPECT_EQ(lua_tointeger(L, -2), 1);
    EXPECT_EQ(lua_tointeger(L, -1), 2);

    mouseOn(sf::Event::MouseButtonReleased, 1, 2, 1.1f);
    ASSERT_EQ(sender.sent.size(), 2u);
    EXPECT_EQ(sender.sent[1].type, gui::EVENT_TABLE_ROW_ACTIVATED);
    EXPECT_EQ(sender.sent[1].source, table);
    EXPECT_EQ(sender.sent[1].param1, 2);
    root.removeChildren(); // the table lets go of its script function before the state closes
    lua_close(L);
}

TEST_F(TableTest, ScrollButtonsScrollEveryColumnTheWheelOnlyItsOwn) {
    gui::List* last = table->columns[2];
    last->downButton->click();
    last->downButton->click();
    for (const gui::List* column : table->columns) EXPECT_EQ(column->firstVisibleRow, 2);
    // The scrolled event and the click both go on to the table's sender.
    ASSERT_EQ(sender.sent.size(), 4u);
    // Within each click the scroll is reported before the click itself.
    EXPECT_EQ(sender.sent[0].type, gui::EVENT_LIST_SCROLLED);
    EXPECT_EQ(sender.sent[1].type, gui::EVENT_BUTTON_CLICKED);

    world.game.totalTime = 5.0f;
    sf::Event e;
    e.type = sf::Event::MouseWheelMoved;
    e.mouseWheel.delta = 1;
    const sf::Vector2i p = table->columns[0]->getAbsolutePosition();
    e.mouseWheel.x = p.x + 3;
    e.mouseWheel.y = p.y + 3;
    int handled = 0;
    root.handleEvent(e, handled);
    // A positive delta scrolls up, from row 2 to 1, even though scrollingAllowed is off for this
    // column.
    EXPECT_EQ(table->columns[0]->firstVisibleRow, 1);
    EXPECT_EQ(table->columns[1]->firstVisibleRow, 2);
}

TEST_F(TableTest, SpriteRowsShowOnlyWhileVisibleAndGoWithTheRows) {
    SpriteRecord* stripe = world.sprite(solidImage(8, 2, sf::Color(128, 128, 128)));
    table->addSpriteRow(stripe);
    ASSERT_EQ(table->spriteRows.size(), 1u);
    // Rows 0 to 6 exist already, so the sprite row takes index 7. Every column gets a disabled
    // blank item there, which keeps their row counts equal.
    EXPECT_EQ(table->spriteRows[0].row, 7);
    for (const gui::List* column : table->columns) {
        ASSERT_EQ(column->countRows(), 8);
        EXPECT_FALSE(column->dataSource->items[7]->enabled);
        EXPECT_EQ(column->dataSource->items[7]->title, " ");
    }
    const sf::Color grey = world.game.spriteManager->paletteColor(1);
    auto stripeShown = [&](int y) {
        Canvas canvas(200, 120);
        root.draw(canvas.target(), 0.0f);
        return colorNear(canvas.at(20 + 4 + 1, y), grey);
    };
    for (gui::List* column : table->columns) column->firstVisibleRow = 0;
    EXPECT_FALSE(stripeShown(30));
    // From row 4 the view holds rows 4 to 7, so the sprite row is the fourth line, 39 pixels down.
    for (gui::List* column : table->columns) column->firstVisibleRow = 4;
    EXPECT_TRUE(stripeShown(30 + 13 * 3));

    // A row is selected first so that the -1 below proves a reset and not just a starting value.
    table->setSelectedRow(3);
    table->removeAllRows();
    EXPECT_EQ(table->selectedRow, -1);
    EXPECT_TRUE(table->spriteRows.empty());
    for (const gui::List* column : table->columns) EXPECT_EQ(column->countRows(), 0);
}
