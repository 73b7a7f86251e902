/*
 * Wraps four gui classes for Lua on two bases: the list and the table sit on WidgetBinding with a
 * widget constant, the data source and its items on ObjectBinding with a script object kind. The
 * methods have the shape of a Lua C function, so the int they return is the number of results left
 * on the stack. The gui classes are only forward declared, so a source file that reaches into one
 * needs its full definition.
 */
#pragma once
// Lists, their data sources and rows, and tables as scripts see them. The list and table
// classes are widget classes (see WidgetBindings.h).
#include "bindings/WidgetBindings.h"

namespace gui {
class List;
class Table;
class ListDataSource;
class ListDataItem;
} // namespace gui

class LuaList : public WidgetBinding<gui::List, gui::WIDGET_LIST> {
public:
    static constexpr const char* className = "LuaList";
    // A pointer, unlike the arrays of the ObjectBinding classes below, so sizeof tells nothing
    // about the table's length.
    static const LuaMethod<LuaList>* const methods;

    using WidgetBinding::WidgetBinding;

    int getSelectedRow(lua_State* L);
    int getDataSource(lua_State* L);
    int setSelectedRow(lua_State* L);
    int selectRow(lua_State* L);
    int fitToContent(lua_State* L);
    int onItemSelected(lua_State* L);
    int onItemDoubleClicked(lua_State* L);
};

class LuaListDataSource : public ObjectBinding<gui::ListDataSource, game::ScriptObjectKind::ListDataSource> {
public:
    static constexpr const char* className = "LuaListDataSource";
    // The bound is set where the array is defined; a walk from elsewhere needs an end mark, like
    // the null pair that closes the tables in MediaBindings.cpp.
    static const LuaMethod<LuaListDataSource> methods[];

    using ObjectBinding::ObjectBinding;

    int removeAllItems(lua_State* L);
    int removeItemAtIndex(lua_State* L);
    int countItems(lua_State* L);
    int getItemAtIndex(lua_State* L);
    int getLastItem(lua_State* L);
    int addItem(lua_State* L);
};

class LuaListDataItem : public ObjectBinding<gui::ListDataItem, game::ScriptObjectKind::ListDataItem> {
public:
    static constexpr const char* className = "LuaListDataItem";
    static const LuaMethod<LuaListDataItem> methods[];

    using ObjectBinding::ObjectBinding;

    int title(lua_State* L);
    int dValue1(lua_State* L);
    int dValue2(lua_State* L);
    int dValue3(lua_State* L);
    int iValue1(lua_State* L);
    int iValue2(lua_State* L);
    int iValue3(lua_State* L);
    int icon(lua_State* L);
    int str1(lua_State* L);
    int overwriteTextColorIndex(lua_State* L);
    int textAlignment(lua_State* L);
    int accessoryType(lua_State* L);
    int special(lua_State* L);
    int enabled(lua_State* L);
};

class LuaTable : public WidgetBinding<gui::Table, gui::WIDGET_TABLE> {
public:
    static constexpr const char* className = "LuaTable";
    static const LuaMethod<LuaTable>* const methods;

    using WidgetBinding::WidgetBinding;

    int addColumn(lua_State* L);
    int removeAllRows(lua_State* L);
    int addItemDVal(lua_State* L);
    int addItemIVal(lua_State* L);
    int addItem(lua_State* L);
    int setSelectedRow(lua_State* L);
    int getSelectedRow(lua_State* L);
    int getColumnCount(lua_State* L);
    int getColumn(lua_State* L);
    int onReloadData(lua_State* L);
    int reloadData(lua_State* L);
    int onRowSelected(lua_State* L);
};

// Stops including files from instantiating the bindings themselves; each line needs its matching
// "template class" line in one source file, or linking fails.
extern template class LuaClassBinding<LuaList>;
extern template class LuaClassBinding<LuaListDataSource>;
extern template class LuaClassBinding<LuaListDataItem>;
extern template class LuaClassBinding<LuaTable>;
