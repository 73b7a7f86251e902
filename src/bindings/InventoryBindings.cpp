// Inventories, their items, ships and camps.
#include "bindings/InventoryBindings.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <vector>

#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/items/ItemRules.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "script/LuaTables.h"
#include "script/LuaValues.h"

using namespace game;

namespace {

// The item code of a query table {primary = type, secondary = subtype}; each key sets its own
// byte, so their order does not matter. Missing keys and a missing table give 0.
int32_t queryCode(lua_State* L) {
    int32_t code = 0;
    luaTable::forEach(L, luaTable::parameters(L, 1), [&](const char* key) {
        const int32_t value = luaTable::value<int32_t>(L, -1, 0) & 0xFF;
        if (std::strcmp(key, "primary") == 0) code = (code & 0xFF00) | value;
        else if (std::strcmp(key, "secondary") == 0) code = (code & 0x00FF) | value << 8;
    });
    return code;
}

// The member in the first argument of a ship or camp method; a script error naming the method
// when it is gone or no member: the vessel or camp would keep or set up someone not there.
Player* memberArgument(lua_State* L, const char* method) {
    void* pointer = luaArg::objectOrNull(L, 1, "member");
    if (!pointer || !isScriptObjectLive(pointer, ScriptObjectKind::Player))
        luaL_error(L, "%s: the member %p no longer exists or is not a member", method, pointer);
    return static_cast<Player*>(pointer);
}

} // namespace

// inventory.addItem(item): appended unselected, or merged into a stack of the same food or
// drink (the offered item is then gone). An item that no longer exists or already lies in an
// inventory is refused: taking it would free or share goods another holder still owns.
int LuaInventory::addItem(lua_State* L) {
    void* pointer = luaArg::objectOrNull(L, 1, "item");
    if (!pointer || !isScriptObjectLive(pointer, ScriptObjectKind::InventoryItem))
        return luaL_error(L, "LuaInventory.addItem: the item %p no longer exists or is not an item", pointer);
    auto* item = static_cast<InventoryItem*>(pointer);
    if (item->owner)
        return luaL_error(L, "LuaInventory.addItem: the item %p already belongs to an inventory", pointer);
    object->addItem(item, false);
    return 0;
}
// inventory.countItemOfType({primary, secondary}) -> number
int LuaInventory::countItemOfType(lua_State* L) { return luaPushDouble(L, object->countItemOfType(queryCode(L))); }
// inventory.getItemOfType({primary, secondary}) -> the last matching item, or nil
int LuaInventory::getItemOfType(lua_State* L) {
    return luaPushPointerOrNil(L, object->getItemOfType(queryCode(L)));
}
// inventory.getItemsWithCategory(mask[, exclude]) -> {item, ...}, the last item first
int LuaInventory::getItemsWithCategory(lua_State* L) {
    const int mask = luaArg::integer(L, 1, "mask");
    const int exclude = luaArg::integerOr(L, 2, "exclude", 0);
    // The array part is made for every item the inventory holds before the list is built, so
    // filling it allocates nothing and cannot raise a script error while the list is held.
    lua_createtable(L, static_cast<int>(object->items.size()), 0);
    const std::vector<InventoryItem*> found = object->getItemsWithCategory(mask, exclude);
    const int count = static_cast<int>(found.size());
    std::printf("ITEMS WITH THAT CATEGORY: %d\n", count);
    for (int i = 0; i < count; ++i) {
        lua_pushlightuserdata(L, found[static_cast<size_t>(i)]);
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}
// inventory.countItems() -> integer
int LuaInventory::countItems(lua_State* L) { return luaPushInt(L, static_cast<int32_t>(object->items.size())); }
// inventory.getItemAtIndex(i) -> item i (0 = first), nil outside the list
int LuaInventory::getItemAtIndex(lua_State* L) {
    const int index = luaArg::integer(L, 1, "index");
    const bool inside = index >= 0 && static_cast<size_t>(index) < object->items.size();
    return luaPushPointerOrNil(L, inside ? object->items[static_cast<size_t>(index)] : nullptr);
}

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

int LuaInventoryItem::type(lua_State* L) {
    if (lua_gettop(L) == 0) return luaPushUChar(L, object->type);
    // The byte the setter has always stored, checked by the rule every item is made by.
    uint8_t wanted = 0;
    luaReadUChar(L, wanted);
    if (!game::isItemType(wanted))
        return luaL_error(L, "LuaInventoryItem.type: %d is no item type", int(wanted));
    object->type = wanted;
    return 0;
}
int LuaInventoryItem::condition(lua_State* L) {
    return lua_gettop(L) == 0 ? luaPushFloat(L, object->condition) : luaReadFloat(L, object->condition);
}
int LuaInventoryItem::param1(lua_State* L) {
    return lua_gettop(L) == 0 ? luaPushUChar(L, object->param1) : luaReadUChar(L, object->param1);
}
// Read as an unsigned 16-bit number, stored as signed: -1 reads back as 65535.
int LuaInventoryItem::param2(lua_State* L) {
    return lua_gettop(L) == 0 ? luaPushUShort(L, static_cast<uint16_t>(object->param2))
                              : luaReadShort(L, object->param2);
}
int LuaInventoryItem::param3(lua_State* L) {
    return lua_gettop(L) == 0 ? luaPushFloat(L, object->param3) : luaReadFloat(L, object->param3);
}
int LuaInventoryItem::param4(lua_State* L) {
    return lua_gettop(L) == 0 ? luaPushFloat(L, object->param4) : luaReadFloat(L, object->param4);
}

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

// ship.setStateFlag(bits): flags are only ever added.
int LuaShip::setStateFlag(lua_State* L) {
    object->state.flags |= static_cast<uint32_t>(luaArg::integer(L, 1, "flags"));
    return 0;
}
// ship.checkStateFlag(bits) -> true when any of the bits is set
int LuaShip::checkStateFlag(lua_State* L) {
    return luaPushBool(L, (object->state.flags & static_cast<uint32_t>(luaArg::integer(L, 1, "flags"))) != 0);
}
// ship.embark(member): the member goes aboard unless it is on a vessel already.
int LuaShip::embark(lua_State* L) {
    object->embark(memberArgument(L, "LuaShip.embark"));
    return 0;
}
// ship.getInventory() -> the cargo
int LuaShip::getInventory(lua_State* L) {
    lua_pushlightuserdata(L, &object->inventory);
    return 1;
}

const LuaMethod<LuaShip> LuaShip::methods[] = {
    {"instance", &LuaShip::instance, false},
    {"setStateFlag", &LuaShip::setStateFlag},
    {"checkStateFlag", &LuaShip::checkStateFlag},
    {"embark", &LuaShip::embark},
    {"getInventory", &LuaShip::getInventory},
    {nullptr, nullptr},
};

// camp.getInventory() -> the storage
int LuaMapObjCamp::getInventory(lua_State* L) {
    lua_pushlightuserdata(L, &object->inventory);
    return 1;
}
// camp.buildHousing(member, woodCost, level): starts or resumes building housing here
int LuaMapObjCamp::buildHousing(lua_State* L) {
    Player* member = memberArgument(L, "LuaMapObjCamp.buildHousing");
    const double woodCost = luaArg::number(L, 2, "woodCost");
    object->buildHousing(member, woodCost, luaArg::integer(L, 3, "level"));
    return 0;
}
// camp.startCooking(member, itemCode, amount): an idle member starts cooking here
int LuaMapObjCamp::startCooking(lua_State* L) {
    Player* member = memberArgument(L, "LuaMapObjCamp.startCooking");
    const int itemCode = luaArg::integer(L, 2, "itemCode");
    const double amount = luaArg::number(L, 3, "amount");
    object->startCooking(member, itemCode, amount);
    return 0;
}
// camp.hasFire() -> true while the fire burns
int LuaMapObjCamp::hasFire(lua_State* L) { return luaPushBool(L, object->hasFire()); }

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
