/*
 * Lets scripts query and change inventories, items, ships and camps through bindings that each
 * hold one game object. Ships and camps hand out their inventory as a bare pointer, which a script
 * wraps in LuaInventory to reach the items inside.
 */
#pragma once
// Inventories, their items, ships and camps as scripts see them.
#include "script/LuaClassBinding.h"

struct InventoryItem;

namespace game {
class Inventory;
class Ship;
class Camp;
} // namespace game

class LuaInventory : public ObjectBinding<game::Inventory, game::ScriptObjectKind::Inventory> {
public:
    static constexpr const char* className = "LuaInventory";
    static const LuaMethod<LuaInventory> methods[];

    using ObjectBinding::ObjectBinding;

    int addItem(lua_State* L);
    // The two query bytes form one code: primary 3 and secondary 2 give 0x0203, or 515. Values are
    // cut to their low byte, so 258 counts as 2.
    int countItemOfType(lua_State* L);
    int getItemOfType(lua_State* L);
    int getItemsWithCategory(lua_State* L);
    int countItems(lua_State* L);
    // Counts from 0, unlike the table from getItemsWithCategory, which starts at 1. With three
    // items, 0 to 2 are valid and -1 or 3 gives nil.
    int getItemAtIndex(lua_State* L);
};

class LuaInventoryItem : public ObjectBinding<InventoryItem, game::ScriptObjectKind::InventoryItem> {
public:
    static constexpr const char* className = "LuaInventoryItem";
    static const LuaMethod<LuaInventoryItem> methods[];

    using ObjectBinding::ObjectBinding;

    // Each reads its field without an argument and writes it from the topmost one.
    int type(lua_State* L);
    int condition(lua_State* L);
    int param1(lua_State* L);
    int param2(lua_State* L);
    int param3(lua_State* L);
    int param4(lua_State* L);
};

class LuaShip : public ObjectBinding<game::Ship, game::ScriptObjectKind::Ship> {
public:
    static constexpr const char* className = "LuaShip";
    static const LuaMethod<LuaShip> methods[];

    using ObjectBinding::ObjectBinding;

    int setStateFlag(lua_State* L);
    // With flags 5, asking for 6 is true because bit 4 is shared; asking for 2 or 0 is false.
    int checkStateFlag(lua_State* L);
    int embark(lua_State* L);
    // The pointer leads into the ship itself and does not keep it alive.
    int getInventory(lua_State* L);
};

class LuaMapObjCamp : public ObjectBinding<game::Camp, game::ScriptObjectKind::Camp> {
public:
    static constexpr const char* className = "LuaMapObjCamp";
    static const LuaMethod<LuaMapObjCamp> methods[];

    using ObjectBinding::ObjectBinding;

    int getInventory(lua_State* L);
    int buildHousing(lua_State* L);
    int startCooking(lua_State* L);
    int hasFire(lua_State* L);
};

// Pairs with the instantiations ending InventoryBindings.cpp; a new class needs a line in both.
extern template class LuaClassBinding<LuaInventory>;
extern template class LuaClassBinding<LuaInventoryItem>;
extern template class LuaClassBinding<LuaShip>;
extern template class LuaClassBinding<LuaMapObjCamp>;
