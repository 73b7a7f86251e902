// Lists, their data sources and rows, and tables. Scripts call every method with a dot and no
// self argument: list.getSelectedRow().
#include "bindings/ListBindings.h"

#include <lua.hpp>

#include <string>

#include "core/Helpers.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Table.h"
#include "script/LuaTables.h"
#include "script/LuaValues.h"
#include "script/ScriptHost.h"
#include "bindings/MediaBindings.h"

using namespace game;

namespace {

// An integer field of a parameter table, on top of the stack while the table is walked.
int fieldInt32(lua_State* L) { return luaTable::value<int32_t>(L, -1, 0); }

// The fields of a table row parameter table ({column, text, value, icon, textAlignment}).
struct TableRowArguments {
    int column = 0;
    std::string text;
    double value = 0.0;
    int32_t intValue = 0;
    SpriteRecord* icon = nullptr;
    uint8_t textAlignment = 0;
};

TableRowArguments readTableRowArguments(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    TableRowArguments row;
    row.column = luaTable::get<int>(L, table, "column", 0);
    row.text = luaTable::get<std::string>(L, table, "text", {});
    row.value = luaTable::get<double>(L, table, "value", 0.0);
    row.intValue = luaTable::get<int32_t>(L, table, "value", 0);
    row.icon = spriteRecord(luaTable::get<void*>(L, table, "icon", nullptr));
    row.textAlignment = luaTable::get<uint8_t>(L, table, "textAlignment", 0);
    return row;
}

void finishTableRow(gui::ListDataItem* item, const TableRowArguments& row) {
    if (!item) return;
    item->icon = row.icon;
    item->textAlignment = row.textAlignment;
}

// A row field as getter (no argument: push it) and setter (read argument 1 into it).
int accessField(lua_State* L, std::string& field) {
    return lua_gettop(L) ? luaReadString(L, field) : luaPushString(L, field);
}
int accessField(lua_State* L, double& field) { return lua_gettop(L) ? luaReadDouble(L, field) : luaPushDouble(L, field); }
int accessField(lua_State* L, int32_t& field) { return lua_gettop(L) ? luaReadInt(L, field) : luaPushInt(L, field); }
int accessField(lua_State* L, uint8_t& field) { return lua_gettop(L) ? luaReadUChar(L, field) : luaPushUChar(L, field); }
int accessField(lua_State* L, bool& field) { return lua_gettop(L) ? luaReadBool(L, field) : luaPushBool(L, field); }
// A byte field scripts see as signed (-128..127).
int accessSignedByte(lua_State* L, uint8_t& field) {
    if (!lua_gettop(L)) return luaPushChar(L, static_cast<int8_t>(field));
    int8_t value = 0;
    luaReadChar(L, value);
    field = static_cast<uint8_t>(value);
    return 0;
}

} // namespace

// list.getSelectedRow() -> integer
int LuaList::getSelectedRow(lua_State* L) { return luaPushInt(L, object->selectedRow); }
// list.getDataSource() -> the data source the script wraps in LuaListDataSource
int LuaList::getDataSource(lua_State* L) {
    return luaPushPointerOrNil(L, object->dataSource);
}
// list.setSelectedRow(row)
int LuaList::setSelectedRow(lua_State* L) {
    object->selectRow(luaArg::integer(L, 1, "row"));
    return 0;
}
// list.selectRow(row)
int LuaList::selectRow(lua_State* L) {
    object->selectRow(luaArg::integer(L, 1, "row"));
    return 0;
}
// list.fitToContent() -> Vector2, unscaled
int LuaList::fitToContent(lua_State* L) {
    const sf::Vector2i size = object->fitToContent();
    const int values[2] = {widgetUnscaled(size.x), widgetUnscaled(size.y)};
    return luaPushScriptInstance(L, "Vector2", values, 2);
}
// list.onItemSelected(function)
int LuaList::onItemSelected(lua_State* L) { return luaStoreWidgetCallback(L, object, 0); }
// list.onItemDoubleClicked(function)
int LuaList::onItemDoubleClicked(lua_State* L) { return luaStoreWidgetCallback(L, object, 1); }

namespace {
constexpr auto kListMethods = widgetMethodTable<LuaList>({
    {"getSelectedRow", &LuaList::getSelectedRow},
    {"getDataSource", &LuaList::getDataSource},
    {"setSelectedRow", &LuaList::setSelectedRow},
    {"selectRow", &LuaList::selectRow},
    {"fitToContent", &LuaList::fitToContent},
    {"onItemSelected", &LuaList::onItemSelected},
    {"onItemDoubleClicked", &LuaList::onItemDoubleClicked},
});
} // namespace

const LuaMethod<LuaList>* const LuaList::methods = kListMethods.data();

// rows.instance() is the object binding's own.
// rows.removeAllItems()
int LuaListDataSource::removeAllItems(lua_State* L) {
    object->removeAllItems();
    return 0;
}
// rows.removeItemAtIndex(index)
int LuaListDataSource::removeItemAtIndex(lua_State* L) {
    object->removeItemAtIndex(luaArg::integer(L, 1, "index"));
    return 0;
}
// rows.countItems() -> integer
int LuaListDataSource::countItems(lua_State* L) { return luaPushInt(L, object->countItems()); }
// rows.getItemAtIndex(index) -> the row, nil for an index outside the rows
int LuaListDataSource::getItemAtIndex(lua_State* L) {
    return luaPushPointerOrNil(L, object->getItemAtIndex(luaArg::integer(L, 1, "index")));
}
// rows.getLastItem() -> the row, nil for none
int LuaListDataSource::getLastItem(lua_State* L) { return luaPushPointerOrNil(L, object->getLastItem()); }
// rows.addItem({text, key, str1, icon, accessoryType, iValue1}) -> the new row: of "text" and
// "key" (translated) the one visited last gives the title.
int LuaListDataSource::addItem(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    std::string title, str1;
    SpriteRecord* icon = nullptr;
    int accessory = 0, iValue1 = 0;
    luaTable::forEach(L, table, [&](const char* key) {
        const std::string name = key;
        if (name == "text") title = luaTable::value<std::string>(L, -1, {});
        else if (name == "key") title = translate(luaTable::value<std::string>(L, -1, {}));
        else if (name == "str1") str1 = luaTable::value<std::string>(L, -1, {});
        else if (name == "icon") icon = spriteValue(L, -1);
        else if (name == "accessoryType") accessory = fieldInt32(L);
        else if (name == "iValue1") iValue1 = fieldInt32(L);
    });
    gui::ListDataItem* item = object->addItem(title, 0);
    item->icon = icon;
    item->str1 = str1;
    item->accessoryType = static_cast<uint8_t>(accessory);
    item->iValue1 = iValue1;
    return luaPushPointer(L, item);
}

const LuaMethod<LuaListDataSource> LuaListDataSource::methods[] = {
    {"instance", &LuaListDataSource::instance, false},
    {"removeAllItems", &LuaListDataSource::removeAllItems},
    {"removeItemAtIndex", &LuaListDataSource::removeItemAtIndex},
    {"countItems", &LuaListDataSource::countItems},
    {"getItemAtIndex", &LuaListDataSource::getItemAtIndex},
    {"getLastItem", &LuaListDataSource::getLastItem},
    {"addItem", &LuaListDataSource::addItem},
    {nullptr, nullptr},
};

// Each row field is both getter and setter: row.title() -> text, row.title(text).
int LuaListDataItem::title(lua_State* L) { return accessField(L, object->title); }
int LuaListDataItem::dValue1(lua_State* L) { return accessField(L, object->dValue1); }
int LuaListDataItem::dValue2(lua_State* L) { return accessField(L, object->dValue2); }
int LuaListDataItem::dValue3(lua_State* L) { return accessField(L, object->dValue3); }
int LuaListDataItem::iValue1(lua_State* L) { return accessField(L, object->iValue1); }
int LuaListDataItem::iValue2(lua_State* L) { return accessField(L, object->iValue2); }
int LuaListDataItem::iValue3(lua_State* L) { return accessField(L, object->iValue3); }
// row.icon() -> sprite, row.icon(sprite): a stale or foreign pointer sets none
int LuaListDataItem::icon(lua_State* L) {
    if (!lua_gettop(L)) return luaPushPointerOrNil(L, object->icon);
    object->icon = spriteArgument(L, 1);
    return 0;
}
int LuaListDataItem::str1(lua_State* L) { return accessField(L, object->str1); }
// row.overwriteTextColorIndex() -> integer: 255 ("none") reads as -1
int LuaListDataItem::overwriteTextColorIndex(lua_State* L) { return accessSignedByte(L, object->overwriteTextColorIndex); }
int LuaListDataItem::textAlignment(lua_State* L) { return accessField(L, object->textAlignment); }
int LuaListDataItem::accessoryType(lua_State* L) { return accessField(L, object->accessoryType); }
int LuaListDataItem::special(lua_State* L) { return accessSignedByte(L, object->special); }
int LuaListDataItem::enabled(lua_State* L) { return accessField(L, object->enabled); }

const LuaMethod<LuaListDataItem> LuaListDataItem::methods[] = {
    {"title", &LuaListDataItem::title},
    {"dValue1", &LuaListDataItem::dValue1},
    {"dValue2", &LuaListDataItem::dValue2},
    {"dValue3", &LuaListDataItem::dValue3},
    {"iValue1", &LuaListDataItem::iValue1},
    {"iValue2", &LuaListDataItem::iValue2},
    {"iValue3", &LuaListDataItem::iValue3},
    {"icon", &LuaListDataItem::icon},
    {"str1", &LuaListDataItem::str1},
    {"overwriteTextColorIndex", &LuaListDataItem::overwriteTextColorIndex},
    {"textAlignment", &LuaListDataItem::textAlignment},
    {"accessoryType", &LuaListDataItem::accessoryType},
    {"special", &LuaListDataItem::special},
    {"enabled", &LuaListDataItem::enabled},
    {nullptr, nullptr},
};

// table.addColumn(width), unscaled
int LuaTable::addColumn(lua_State* L) {
    object->addColumn(luaArg::integer(L, 1, "width") * scaleFactor());
    return 0;
}
// table.removeAllRows()
int LuaTable::removeAllRows(lua_State* L) {
    object->removeAllRows();
    return 0;
}
// table.addItemDVal({column, text, value, icon, textAlignment}): a column that does not exist
// takes no row; so for the two below.
int LuaTable::addItemDVal(lua_State* L) {
    const TableRowArguments row = readTableRowArguments(L);
    finishTableRow(object->addItemDVal(row.column, row.text, row.value, 0), row);
    return 0;
}
// table.addItemIVal({column, text, value, icon, textAlignment})
int LuaTable::addItemIVal(lua_State* L) {
    const TableRowArguments row = readTableRowArguments(L);
    finishTableRow(object->addItemIVal(row.column, row.text, row.intValue, 0), row);
    return 0;
}
// table.addItem({column, text, icon, textAlignment})
int LuaTable::addItem(lua_State* L) {
    const TableRowArguments row = readTableRowArguments(L);
    finishTableRow(object->addItem(row.column, row.text, 0), row);
    return 0;
}
// table.setSelectedRow(row)
int LuaTable::setSelectedRow(lua_State* L) {
    object->setSelectedRow(luaArg::integer(L, 1, "row"));
    return 0;
}
// table.getSelectedRow() -> integer
int LuaTable::getSelectedRow(lua_State* L) { return luaPushInt(L, object->getSelectedRow()); }
// table.getColumnCount() -> integer
int LuaTable::getColumnCount(lua_State* L) { return luaPushInt(L, object->getColumnCount()); }
// table.getColumn(index) -> the column's list, for LuaList
int LuaTable::getColumn(lua_State* L) {
    return luaPushPointerOrNil(L, object->getColumn(luaArg::integer(L, 1, "index")));
}
// table.onReloadData(function)
int LuaTable::onReloadData(lua_State* L) { return luaStoreWidgetCallback(L, object, 0); }
// table.reloadData(): the reload function runs on the calling script state; without one
// nothing happens.
int LuaTable::reloadData(lua_State* L) {
    if (object->luaRefs[0] == -1) return 0;
    lua_rawgeti(L, LUA_REGISTRYINDEX, object->luaRefs[0]);
    pcallReporting(L, 0, 0);
    return 0;
}
// table.onRowSelected(function)
int LuaTable::onRowSelected(lua_State* L) { return luaStoreWidgetCallback(L, object, 1); }

namespace {
constexpr auto kTableMethods = widgetMethodTable<LuaTable>({
    {"addColumn", &LuaTable::addColumn},
    {"removeAllRows", &LuaTable::removeAllRows},
    {"addItemDVal", &LuaTable::addItemDVal},
    {"addItemIVal", &LuaTable::addItemIVal},
    {"addItem", &LuaTable::addItem},
    {"setSelectedRow", &LuaTable::setSelectedRow},
    {"getSelectedRow", &LuaTable::getSelectedRow},
    {"getColumnCount", &LuaTable::getColumnCount},
    {"getColumn", &LuaTable::getColumn},
    {"onReloadData", &LuaTable::onReloadData},
    {"reloadData", &LuaTable::reloadData},
    {"onRowSelected", &LuaTable::onRowSelected},
});
} // namespace

const LuaMethod<LuaTable>* const LuaTable::methods = kTableMethods.data();

template class LuaClassBinding<LuaList>;
template class LuaClassBinding<LuaListDataSource>;
template class LuaClassBinding<LuaListDataItem>;
template class LuaClassBinding<LuaTable>;
