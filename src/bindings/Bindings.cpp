/*
 * Joins a Lua state to the game: it makes the binding classes known to the state and publishes
 * shared widget ids as fields of global tables. The ids come from one constant array, which the
 * publishing and the printing function both walk, so a row added there reaches both. The stack
 * check stands apart and works on any state from the heights it is given. Nothing here keeps a
 * state or changes data of its own between calls.
 */
#include <lua.hpp>

#include <cstdio>

#include "script/ScriptHost.h"
#include "bindings/GameBindings.h"
#include "bindings/GuiBindings.h"
#include "bindings/HostBindings.h"
#include "bindings/InventoryBindings.h"
#include "bindings/ListBindings.h"
#include "bindings/MediaBindings.h"
#include "bindings/PartyBindings.h"
#include "bindings/TownBindings.h"
#include "bindings/WidgetBindings.h"
#include "bindings/WorldBindings.h"
#include "exploration/menu/ActionBar.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/rules/Departure.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/PickupWindows.h"
#include "exploration/windows/StartFireWindow.h"
#include "sea/Overworld.h"
#include "towns/Town.h"
#include "ui/GuiIds.h"

// Compares the present stack height with the height before the method plus its declared results.
// With top 2 and results 1 it expects 3; at height 4 it reports 2 values left for 1 result and
// returns false. The printed difference is negative when the method popped more than it pushed. It
// only reports: the stack stays as it was found.
bool luaStackBalanced(lua_State* L, int top, int results, const char* className, const char* method) {
    const int now = lua_gettop(L);
    if (now == top + results) return true;
    std::printf("(%s) %s: left %d values on the stack for %d results (had %d)\n", className, method, now - top, results,
                top);
    return false;
}

namespace game {

void registerBindingClasses(lua_State* L) {
    // The order is the scripts' order of classes; it never changes.
    LuaClassBinding<LuaGame>::registerClass(L);
    LuaClassBinding<LuaHandler>::registerClass(L);
    LuaClassBinding<LuaUtils>::registerClass(L);
    LuaClassBinding<LuaGUI>::registerClass(L);
    LuaClassBinding<LuaSpriteManager>::registerClass(L);
    LuaClassBinding<LuaSoundManager>::registerClass(L);
    LuaClassBinding<LuaSound>::registerClass(L);
    LuaClassBinding<LuaViewport>::registerClass(L);
    LuaClassBinding<LuaParty>::registerClass(L);
    LuaClassBinding<LuaVarStore>::registerClass(L);
    LuaClassBinding<LuaInventory>::registerClass(L);
    LuaClassBinding<LuaInventoryItem>::registerClass(L);
    LuaClassBinding<LuaShip>::registerClass(L);
    LuaClassBinding<LuaPlayer>::registerClass(L);
    LuaClassBinding<LuaPlayerParams>::registerClass(L);
    LuaClassBinding<LuaTownState>::registerClass(L);
    LuaClassBinding<LuaQuests>::registerClass(L);
    LuaClassBinding<LuaWorldInstance>::registerClass(L);
    LuaClassBinding<LuaSymbols>::registerClass(L);
    LuaClassBinding<LuaLocalization>::registerClass(L);
    LuaClassBinding<LuaTravelScreen>::registerClass(L);
    LuaClassBinding<LuaStatistics>::registerClass(L);
    LuaClassBinding<LuaWidget>::registerClass(L);
    LuaClassBinding<LuaButton>::registerClass(L);
    LuaClassBinding<LuaList>::registerClass(L);
    LuaClassBinding<LuaListDataSource>::registerClass(L);
    LuaClassBinding<LuaListDataItem>::registerClass(L);
    LuaClassBinding<LuaTable>::registerClass(L);
    LuaClassBinding<LuaWindow>::registerClass(L);
    LuaClassBinding<LuaText>::registerClass(L);
    LuaClassBinding<LuaTextField>::registerClass(L);
    LuaClassBinding<LuaProgressBar>::registerClass(L);
    LuaClassBinding<LuaTitleBar>::registerClass(L);
    LuaClassBinding<LuaCheckBox>::registerClass(L);
    LuaClassBinding<LuaImage>::registerClass(L);
    LuaClassBinding<LuaMapObjCamp>::registerClass(L);
}

namespace {

// The ids the game and the scripts share, each declared once on the game's side: a script reads
// GuiId.TOWN_TAVERN, never a number of its own.
struct NamedId {
    // Name of the Lua global that holds the id; rows with the same text share one table.
    const char* table;
    const char* name;
    int value;
};
// Rows may stand in any order, since the table is looked up afresh for each one. Within one table
// a name must be unique, or the later row overwrites the earlier.
constexpr NamedId kNamedIds[] = {
    {"GuiId", "TOWN_TAVERN", GUI_ID_TOWN_TAVERN},
    {"GuiId", "TOWN_HARBOUR", GUI_ID_TOWN_HARBOUR},
    {"GuiId", "TOWN_TRAVEL", GUI_ID_TOWN_TRAVEL},
    {"GuiId", "TOWN_WORLD_MAP", GUI_ID_TOWN_WORLD_MAP},
    {"GuiId", "TOWN_QUESTS", GUI_ID_TOWN_QUESTS},
    {"GuiId", "DISMISS", GUI_ID_DISMISS},
    {"GuiId", "YES", GUI_ID_YES},
    {"GuiId", "NO", GUI_ID_NO},
    {"GuiId", "MESSAGE_WINDOW", GUI_ID_MESSAGE_WINDOW},
    {"GuiId", "CHARACTER_WINDOW", GUI_ID_CHARACTER_WINDOW},
    {"GuiId", "CHARACTER_DONE", Town::kCharacterDoneId},
    {"GuiId", "PARTY_ADD_SKILL", Town::kAddSkillButtonId},
    {"GuiId", "DOCKS_DONE", Town::kDocksDoneId},
    {"GuiId", "DOCKS_ABOARD", Town::kDocksAboardId},
    {"GuiId", "DOCKS_ASHORE", Town::kDocksAshoreId},
    {"GuiId", "DOCKS_CARGO", Town::kDocksCargoId},
    {"GuiId", "DOCKS_SUPPLIES", Town::kDocksSuppliesId},
    {"GuiId", "DOCKS_EMBARK", Town::kDocksEmbarkId},
    {"GuiId", "DOCKS_DISEMBARK", Town::kDocksDisembarkId},
    {"GuiId", "DOCKS_FROM_SHIP", Town::kDocksFromShipId},
    {"GuiId", "PARTY_NEW_MEMBER", Town::kNewMemberButtonId},
    {"GuiId", "SEA_LAND", Overworld::kLandButtonId},
    {"GuiId", "CONTEXT_MENU", ContextMenu::kContextListId},
    {"GuiId", "ACTION_BAR", ActionBar::kListId},
    {"GuiId", "HEALTH_BAR", GUI_ID_HEALTH_BAR},
    {"GuiId", "INVENTORY_ITEM", InventoryWindow::kItemButtonId},
    {"GuiId", "PICKUP_TAKE", PickupWindows::kTakeResourceButtonId},
    {"GuiId", "START_FIRE_CHOOSE", StartFireWindow::kChooseId},
    {"GuiId", "SAIL_OUT", Departure::kSailOutButtonId},
    {"TownCamera", "TO_STORE", Town::kCameraToStore},
};

} // namespace

// Reads the array and not a Lua state, so it shows the ids as compiled, even if a script has since
// changed a field.
void printNamedIds() {
    for (const NamedId& id : kNamedIds) std::printf("Named id %s.%s = %d\n", id.table, id.name, id.value);
}

// Fields already in an existing table survive, and a second run on the same state writes the same
// values again.
void registerNamedIds(lua_State* L) {
    for (const NamedId& id : kNamedIds) {
        lua_getglobal(L, id.table);
        // The first GuiId row normally finds nil and creates the table; the following rows find it
        // and only add their field. A global of another type is replaced.
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            // lua_setglobal pops one copy, so the second keeps the table on the stack for the
            // field below.
            lua_pushvalue(L, -1);
            lua_setglobal(L, id.table);
        }
        lua_pushinteger(L, id.value);
        // The value is on top, which puts the table at -2; the call pops the value only.
        lua_setfield(L, -2, id.name);
        // Drops the table, so that each round ends at the height it began with instead of leaving
        // one table per row.
        lua_pop(L, 1);
    }
}

} // namespace game
