// The script classes of lists, data sources, rows, tables, check boxes and text fields, called
// the way the data scripts call them.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "core/Helpers.h"
#include "gui/controls/CheckBox.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Table.h"
#include "gui/text/TextField.h"

using testsupport::captureStdout;

namespace {

// Drives native lists, rows, tables, check boxes and text fields through Lua snippets and then
// compares the C++ fields with what the script sees. Each test publishes an object's address as a
// global with setPointer, and the snippet wraps that address in a script class. run returns the
// error text, empty on success, so EXPECT_NE against an empty string means that a script error is
// wanted. Script globals outlive a single run, so later snippets reuse wrappers made by earlier
// ones.
class ListBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // At a factor other than 1, script units and native units differ, so a missing conversion
        // shows: a column added as 40 must be stored as 80.
        game::setScaleFactor(2);
        // fitToContent returns a value whose metatable is the global Vector2, so the class has to
        // exist before a test calls it.
        run("Vector2 = {} Vector2.__index = Vector2 "
            "function Vector2:new(x, y) return setmetatable({x = x, y = y}, self) end");
    }
    void TearDown() override { game::setScaleFactor(2); }
};

} // namespace

TEST_F(ListBindings, DataSourceRowsFromScripts) {
    gui::ListDataSource source;
    setPointer("p", &source);
    // 257 is 256 + 1, so keeping 8 bits leaves 1. The result is stored in the global first, which
    // later snippets compare and then use after its row is removed.
    EXPECT_EQ(run("ds = LuaListDataSource(p) "
                  "first = ds.addItem({text = 'first', str1 = 'extra', accessoryType = 257, iValue1 = -3}) "
                  "ds.addItem({text = 'second'})"),
              "");
    ASSERT_EQ(source.countItems(), 2);
    const gui::ListDataItem* first = source.items[0];
    EXPECT_EQ(first->title, "first");
    EXPECT_EQ(first->str1, "extra");
    EXPECT_EQ(first->accessoryType, 1) << "the low 8 bits";
    EXPECT_EQ(first->iValue1, -3);
    EXPECT_TRUE(check("ds.countItems() == 2"));
    // Both sides are bare addresses, so this compares the identity of the row, not its contents.
    EXPECT_TRUE(check("ds.getItemAtIndex(0) == first"));
    EXPECT_TRUE(check("LuaListDataItem(ds.getLastItem()).title() == 'second'"));
    // Outside the rows: nil, which a script can test for.
    EXPECT_TRUE(check("ds.getItemAtIndex(ds.countItems()) == nil"));
    EXPECT_NE(run("LuaListDataItem(ds.getItemAtIndex(2)).title()"), "") << "a missing row raises a script error";
    // With two rows, index 5 is ignored without an error, and index 0 then removes the first row,
    // which leaves one.
    EXPECT_EQ(run("ds.removeItemAtIndex(5) ds.removeItemAtIndex(0)"), "");
    EXPECT_EQ(source.countItems(), 1);
    // The global still holds the old address, which is not nil, so the error has to come from
    // noticing that the row no longer exists.
    EXPECT_NE(run("LuaListDataItem(first).title()"), "") << "a removed row is gone for the script too";
    EXPECT_EQ(run("ds.removeAllItems()"), "");
    EXPECT_TRUE(check("ds.getLastItem() == nil"));
    EXPECT_EQ(source.countItems(), 0);
}

TEST_F(ListBindings, RowFieldsReadWithoutAndWriteWithAnArgument) {
    gui::ListDataSource source;
    setPointer("p", source.addItem("row", 0));
    EXPECT_TRUE(check("LuaListDataItem(p).overwriteTextColorIndex() == -1"));
    // The local r lives only within this chunk, so all writes share one run. The false and -1
    // arguments must count as values to write, not as absent arguments.
    EXPECT_EQ(run("local r = LuaListDataItem(p) r.iValue1(-1) r.title('renamed') r.dValue2(2.5) r.enabled(false) "
                  "r.overwriteTextColorIndex(2) r.special(10) r.textAlignment(1) r.str1('s')"),
              "");
    const gui::ListDataItem* row = source.items[0];
    EXPECT_EQ(row->iValue1, -1);
    EXPECT_EQ(row->title, "renamed");
    EXPECT_DOUBLE_EQ(row->dValue2, 2.5);
    EXPECT_FALSE(row->enabled);
    EXPECT_EQ(row->overwriteTextColorIndex, 2);
    EXPECT_TRUE(row->isHeader());
    EXPECT_EQ(row->textAlignment, 1);
    // Reading must not write: a call without an argument has to return the stored false and -1
    // unchanged.
    EXPECT_TRUE(check("LuaListDataItem(p).iValue1() == -1 and LuaListDataItem(p).enabled() == false"));
    // A pointer that is no sprite of the sprite manager is no icon.
    setPointer("notASprite", &source);
    // The address belongs to a live object of another kind. The call raises no error and leaves
    // the icon null.
    EXPECT_EQ(run("LuaListDataItem(p).icon(notASprite)"), "");
    EXPECT_EQ(row->icon, nullptr);
}

TEST_F(ListBindings, ListSelectionSizeAndCallbacks) {
    gui::List list(&game, nullptr, 0, 0, 40, 5);
    for (int i = 0; i < 3; ++i) list.dataSource->addItem("r", 0);
    setPointer("p", &list);
    EXPECT_EQ(run("l = LuaList(p) l.setSelectedRow(2)"), "");
    EXPECT_EQ(list.selectedRow, 2);
    EXPECT_TRUE(check("l.getSelectedRow() == 2"));
    EXPECT_EQ(run("l.selectRow(1)"), "");
    EXPECT_EQ(list.selectedRow, 1);
    EXPECT_TRUE(check("LuaListDataSource(l.getDataSource()).countItems() == 3"));
    // Three rows of 13 at scale 2, unscaled for the script.
    EXPECT_TRUE(check("l.fitToContent().y == 39 and l.fitToContent().x == 20"));
    EXPECT_TRUE(check("getmetatable(l.fitToContent()) == Vector2"));
    EXPECT_EQ(run("l.onItemSelected(function(row, item) chosen = row end) "
                  "l.onItemDoubleClicked(function(row, item) doubled = row end)"),
              "");
    // Slot 0 holds the selection callback and slot 1 the double click. Different rows, 2 and 1,
    // would expose swapped slots.
    gui::callRowCallback(&list, 0, 2, list.dataSource->items[2], true);
    gui::callRowCallback(&list, 1, 1, list.dataSource->items[1], true);
    EXPECT_EQ(globalInt("chosen"), 2);
    EXPECT_EQ(globalInt("doubled"), 1);
    // Replacing a callback releases the old function.
    const int before = list.luaRefs[0];
    EXPECT_EQ(run("l.onItemSelected(function() end)"), "");
    // luaL_ref hands out freed slots again, so a different number also shows that the new function
    // was stored before the old reference was released.
    EXPECT_NE(list.luaRefs[0], before);
    lua_rawgeti(L, LUA_REGISTRYINDEX, before);
    // A released registry slot may hold the library's free-list link instead of nil, so the test
    // asks only that it is no longer a function.
    EXPECT_FALSE(lua_isfunction(L, -1));
    lua_pop(L, 1);
}

TEST_F(ListBindings, ADataSourceGoesWithItsList) {
    // Allocated on the heap so that the list can be deleted while the script still holds its data
    // source.
    auto* list = new gui::List(&game, nullptr, 0, 0, 40, 5);
    setPointer("p", list);
    EXPECT_EQ(run("ds = LuaList(p).getDataSource() LuaListDataSource(ds).addItem({text = 'x'})"), "");
    delete list;
    EXPECT_NE(run("LuaListDataSource(ds).countItems()"), "");
}

TEST_F(ListBindings, TableColumnsRowsAndCallbacks) {
    gui::Table table(&game, 0, 0, 4, 12);
    setPointer("p", &table);
    EXPECT_EQ(run("t = LuaTable(p) t.addColumn(40) t.addColumn(20)"), "");
    ASSERT_EQ(table.getColumnCount(), 2);
    EXPECT_EQ(table.columns[0]->width, 80);
    EXPECT_TRUE(check("t.getColumnCount() == 2"));
    // Column 0 receives two rows in call order, n with an integer value and d with a floating one.
    // Column 9 does not exist, and that row is dropped without an error.
    EXPECT_EQ(run("t.addItem({column = 1, text = 'name', textAlignment = 2}) "
                  "t.addItemIVal({column = 0, text = 'n', value = 7}) "
                  "t.addItemDVal({column = 0, text = 'd', value = 1.5}) "
                  "t.addItem({column = 9, text = 'nowhere'})"),
              "");
    EXPECT_EQ(table.columns[1]->dataSource->items[0]->title, "name");
    EXPECT_EQ(table.columns[1]->dataSource->items[0]->textAlignment, 2);
    EXPECT_EQ(table.columns[0]->dataSource->items[0]->iValue1, 7);
    EXPECT_DOUBLE_EQ(table.columns[0]->dataSource->items[1]->dValue1, 1.5);
    EXPECT_TRUE(check("LuaList(t.getColumn(1)).getWidth ~= nil"));
    EXPECT_TRUE(check("t.getColumn(1) ~= nil and t.getColumn(2) == nil"));
    EXPECT_EQ(run("t.setSelectedRow(1)"), "");
    EXPECT_TRUE(check("t.getSelectedRow() == 1"));
    // The selection is passed on to the columns: column 1 takes row 1 although only one item was
    // added to it.
    EXPECT_EQ(table.columns[1]->selectedRow, 1);
    EXPECT_EQ(run("t.reloadData()"), "") << "nothing stored: nothing happens";
    // The counter starts as nil, so a result of 1 means that storing the function did not call it
    // and reloadData called it once.
    EXPECT_EQ(run("t.onReloadData(function() reloaded = (reloaded or 0) + 1 end) t.reloadData()"), "");
    EXPECT_EQ(globalInt("reloaded"), 1);
    EXPECT_EQ(run("t.onRowSelected(function(row) picked = row end) t.removeAllRows()"), "");
    // -1 marks an empty callback slot, so removing all rows clears the selection but keeps the
    // stored function.
    EXPECT_NE(table.luaRefs[1], -1);
    EXPECT_TRUE(check("t.getSelectedRow() == -1"));
}

TEST_F(ListBindings, CheckBoxAndTextField) {
    gui::CheckBox box(&game, 0, 0);
    gui::TextField field(&game, 0, 0, 50, 10);
    setPointer("box", &box);
    setPointer("field", &field);
    EXPECT_EQ(run("c = LuaCheckBox(box) c.setOn(true)"), "");
    EXPECT_TRUE(box.on);
    EXPECT_TRUE(check("c.isOn() == true"));
    // A nonzero start makes the reset to 0 visible.
    field.caretTime = 0.7f;
    EXPECT_EQ(run("f = LuaTextField(field) f.setText('name') f.setHasFocus(true)"), "");
    EXPECT_EQ(field.getText(), "name");
    EXPECT_TRUE(field.hasFocus);
    EXPECT_FLOAT_EQ(field.caretTime, 0.0f);
    EXPECT_TRUE(check("f.getText() == 'name'"));
    // The field is alive, so this error depends on the kind of object and not merely on whether it
    // exists.
    EXPECT_NE(run("LuaCheckBox(field).isOn()"), "") << "a text field is no check box";
}
