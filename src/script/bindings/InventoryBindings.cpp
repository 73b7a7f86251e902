// Inventories, their items, ships and camps. Their game objects are not built yet: each class
// answers instance() (the object binding's own) and reports its other methods unavailable.
#include "script/bindings/InventoryBindings.h"

#include <lua.hpp>

int LuaInventory::addItem(lua_State* L) { return luaMethodNotAvailable(className, "addItem"); }
int LuaInventory::countItemOfType(lua_State* L) { return luaMethodNotAvailable(className, "countItemOfType"); }
int LuaInventory::getItemOfType(lua_State* L) { return luaMethodNotAvailable(className, "getItemOfType"); }
int LuaInventory::getItemsWithCategory(lua_State* L) { return luaMethodNotAvailable(className, "getItemsWithCategory"); }
int LuaInventory::countItems(lua_State* L) { return luaMethodNotAvailable(className, "countItems"); }
int LuaInventory::getItemAtIndex(lua_State* L) { return luaMethodNotAvailable(className, "getItemAtIndex"); }

const LuaMethod<LuaInventory> LuaInventory::methods[] = {
    {"instance", &LuaInventory::instance, false},
    {"addItem", &LuaInventory::addItem},
    {"countItemOfType", &LuaInventory::countItemOfType},
    {"getItemOfType", &LuaInventory::getItemOfType},
    {"getItemsWithCategory", &LuaInventory::getItemsWithCategory},
    {"countItems", &LuaInventory::countItems},
    {"getItemAtIndex", &LuaInventory::getItemAtIndex},
    {nullptr, nullptr},
};

int LuaInventoryItem::type(lua_State* L) { return luaMethodNotAvailable(className, "type"); }
int LuaInventoryItem::condition(lua_State* L) { return luaMethodNotAvailable(className, "condition"); }
int LuaInventoryItem::param1(lua_State* L) { return luaMethodNotAvailable(className, "param1"); }
int LuaInventoryItem::param2(lua_State* L) { return luaMethodNotAvailable(className, "param2"); }
int LuaInventoryItem::param3(lua_State* L) { return luaMethodNotAvailable(className, "param3"); }
int LuaInventoryItem::param4(lua_State* L) { return luaMethodNotAvailable(className, "param4"); }

const LuaMethod<LuaInventoryItem> LuaInventoryItem::methods[] = {
    {"instance", &LuaInventoryItem::instance, false},
    {"type", &LuaInventoryItem::type},
    {"condition", &LuaInventoryItem::condition},
    {"param1", &LuaInventoryItem::param1},
    {"param2", &LuaInventoryItem::param2},
    {"param3", &LuaInventoryItem::param3},
    {"param4", &LuaInventoryItem::param4},
    {nullptr, nullptr},
};

int LuaShip::setStateFlag(lua_State* L) { return luaMethodNotAvailable(className, "setStateFlag"); }
int LuaShip::checkStateFlag(lua_State* L) { return luaMethodNotAvailable(className, "checkStateFlag"); }
int LuaShip::embark(lua_State* L) { return luaMethodNotAvailable(className, "embark"); }
int LuaShip::getInventory(lua_State* L) { return luaMethodNotAvailable(className, "getInventory"); }

const LuaMethod<LuaShip> LuaShip::methods[] = {
    {"instance", &LuaShip::instance, false},
    {"setStateFlag", &LuaShip::setStateFlag},
    {"checkStateFlag", &LuaShip::checkStateFlag},
    {"embark", &LuaShip::embark},
    {"getInventory", &LuaShip::getInventory},
    {nullptr, nullptr},
};

int LuaMapObjCamp::getInventory(lua_State* L) { return luaMethodNotAvailable(className, "getInventory"); }
int LuaMapObjCamp::buildHousing(lua_State* L) { return luaMethodNotAvailable(className, "buildHousing"); }
int LuaMapObjCamp::startCooking(lua_State* L) { return luaMethodNotAvailable(className, "startCooking"); }
int LuaMapObjCamp::hasFire(lua_State* L) { return luaMethodNotAvailable(className, "hasFire"); }

const LuaMethod<LuaMapObjCamp> LuaMapObjCamp::methods[] = {
    {"instance", &LuaMapObjCamp::instance, false},
    {"getInventory", &LuaMapObjCamp::getInventory},
    {"buildHousing", &LuaMapObjCamp::buildHousing},
    {"startCooking", &LuaMapObjCamp::startCooking},
    {"hasFire", &LuaMapObjCamp::hasFire},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaInventory>;
template class LuaClassBinding<LuaInventoryItem>;
template class LuaClassBinding<LuaShip>;
template class LuaClassBinding<LuaMapObjCamp>;
