// Inventories, their items, ships and camps. Their game objects are not built yet: each class
// answers instance() (the object binding's own) and reports its other methods unavailable.
#include "script/bindings/InventoryBindings.h"

#include <lua.hpp>

const LuaMethod<LuaInventory> LuaInventory::methods[] = {
    {"instance", &LuaInventory::instance, false},
    {"addItem"},
    {"countItemOfType"},
    {"getItemOfType"},
    {"getItemsWithCategory"},
    {"countItems"},
    {"getItemAtIndex"},
    {nullptr, nullptr},
};

const LuaMethod<LuaInventoryItem> LuaInventoryItem::methods[] = {
    {"instance", &LuaInventoryItem::instance, false},
    {"type"},
    {"condition"},
    {"param1"},
    {"param2"},
    {"param3"},
    {"param4"},
    {nullptr, nullptr},
};

const LuaMethod<LuaShip> LuaShip::methods[] = {
    {"instance", &LuaShip::instance, false},
    {"setStateFlag"},
    {"checkStateFlag"},
    {"embark"},
    {"getInventory"},
    {nullptr, nullptr},
};

const LuaMethod<LuaMapObjCamp> LuaMapObjCamp::methods[] = {
    {"instance", &LuaMapObjCamp::instance, false},
    {"getInventory"},
    {"buildHousing"},
    {"startCooking"},
    {"hasFire"},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaInventory>;
template class LuaClassBinding<LuaInventoryItem>;
template class LuaClassBinding<LuaShip>;
template class LuaClassBinding<LuaMapObjCamp>;
