/*
 * Four script classes each tie a game type and an object kind to the shared object binding, adding
 * just a script class name and a method table. The game types are only forward declared, as they
 * serve here as template arguments.
 */
#pragma once
// Inventories, their items, ships and camps as scripts see them.
#include "script/LuaClassBinding.h"

// Declared outside the game namespace, unlike the three below; moving it inside would name a
// different type.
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

};

class LuaInventoryItem : public ObjectBinding<InventoryItem, game::ScriptObjectKind::InventoryItem> {
public:
    static constexpr const char* className = "LuaInventoryItem";
    static const LuaMethod<LuaInventoryItem> methods[];

    using ObjectBinding::ObjectBinding;

};

class LuaShip : public ObjectBinding<game::Ship, game::ScriptObjectKind::Ship> {
public:
    static constexpr const char* className = "LuaShip";
    static const LuaMethod<LuaShip> methods[];

    using ObjectBinding::ObjectBinding;

};

class LuaMapObjCamp : public ObjectBinding<game::Camp, game::ScriptObjectKind::Camp> {
public:
    static constexpr const char* className = "LuaMapObjCamp";
    static const LuaMethod<LuaMapObjCamp> methods[];

    using ObjectBinding::ObjectBinding;

};

// Files that include this header do not instantiate the bindings themselves; the matching
// instantiations stand beside the method tables.
extern template class LuaClassBinding<LuaInventory>;
extern template class LuaClassBinding<LuaInventoryItem>;
extern template class LuaClassBinding<LuaShip>;
extern template class LuaClassBinding<LuaMapObjCamp>;
