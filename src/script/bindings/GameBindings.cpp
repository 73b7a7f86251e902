// The game object and its play statistics. Scripts call every method with a dot and no self
// argument: gGame.getSeason().
#include "script/bindings/GameBindings.h"

#include <lua.hpp>

#include <cstdio>

#include "app/Game.h"
#include "exploration/Logic.h"
#include "map/Viewport.h"
#include "script/LuaTables.h"
#include "script/LuaValues.h"

using namespace game;

namespace {

// The statistics index in argument 1: outside the 64 entries it reads nil and writes nothing; a
// non-number reads as 0.
bool statisticsIndex(lua_State* L, int& index) {
    // The range test runs on the value as Lua gives it, before narrowing counts: 4294967296 would
    // narrow to 0 yet is still refused. A numeric string such as "3" converts and reads entry 3.
    // The index is written even when the result is false, so a caller must test the result before
    // using it.
    int isNumber = 0;
    lua_Integer value = lua_tointegerx(L, 1, &isNumber);
    if (!isNumber) value = 0;
    index = static_cast<int>(value);
    return value >= 0 && value < 64;
}

// Keeps the low 32 bits of a larger integer, so 4294967295 gives -1. A missing or non-numeric
// argument gives 0, which the setters below then store as the value.
int argumentInt(lua_State* L, int argument) {
    int isNumber = 0;
    lua_Integer value = lua_tointegerx(L, argument, &isNumber);
    return isNumber ? static_cast<int32_t>(static_cast<uint32_t>(value)) : 0;
}

// Shared body of the three getters. Taking the array by reference fixes its length at 64, the same
// bound statisticsIndex checks, so an array of another size does not compile.
template <class Entry, class Push>
int pushStatistic(lua_State* L, const Entry (&entries)[64], Push push) {
    int index = 0;
    if (!statisticsIndex(L, index)) {
        lua_pushnil(L);
        return 1;
    }
    // The pusher's return value goes back to Lua as the number of results, so a pusher must return
    // the count it left on the stack.
    return push(L, entries[index]);
}

} // namespace

// game.getDifficulty() -> integer
int LuaGame::getDifficulty(lua_State* L) { return luaPushInt(L, object->difficulty); }
// game.getSeason() -> integer (0-3)
int LuaGame::getSeason(lua_State* L) { return luaPushInt(L, object->season); }
// game.getState() -> integer
int LuaGame::getState(lua_State* L) { return luaPushInt(L, object->state); }
// game.endCurrentMiniGame(): never at once, the overlay may be the caller.
int LuaGame::endCurrentMiniGame(lua_State* L) {
    object->endCurrentMiniGame(false);
    return 0;
}
// game.goIntoExplorationMode({x, y, direction}): the tile and heading of the party's first vessel.
int LuaGame::goIntoExplorationMode(lua_State* L) {
    const int table = luaTable::parameters(L);
    // One entry is filled per call, and 0 is the fallback for each key: {x = 5} gives tile 5, 0
    // with direction 0.
    EntryPoint entry;
    entry.x = luaTable::get<int32_t>(L, table, "x", 0);
    entry.y = luaTable::get<int32_t>(L, table, "y", 0);
    entry.direction = luaTable::get<int32_t>(L, table, "direction", 0);
    object->goIntoExplorationMode({entry});
    return 0;
}
// game.exitExplorationMode()
int LuaGame::exitExplorationMode(lua_State* L) {
    object->logic->exitExplorationMode(true);
    return 0;
}
// game.setViewportUserControllable(on)
int LuaGame::setViewportUserControllable(lua_State* L) {
    // Lua truth applies: only nil and false switch control off, while 0 and "" switch it on. A
    // call without arguments also switches it off.
    object->viewport->userControllable = lua_gettop(L) > 0 && lua_toboolean(L, 1) != 0;
    return 0;
}
// game.requestFullScreenUI()
int LuaGame::requestFullScreenUI(lua_State* L) {
    // Only raises a flag; no layout work is done within the script's call.
    object->relayoutRequested = true;
    return 0;
}
// game.getStatistics() -> the record the script wraps in LuaStatistics
int LuaGame::getStatistics(lua_State* L) {
    // Passes the address of the game's own record, not a copy, so the setters of LuaStatistics
    // change the live statistics. The pointer is good only as long as the game object exists.
    luaPushObject(L, &object->statistics, "LuaStatistics");
    return 1;
}
// game.generateWorld({width, height, numberOfTemples, numberOfVillages, perlinOctaves,
//                     perlinFrequency, perlinAmplitude, perlinThreshold [, season]})
int LuaGame::generateWorld(lua_State* L) {
    const int table = luaTable::parameters(L);
    // The season picks a palette: only 0-3 are seasons.
    int32_t season = 0;
    // An absent season leaves the current one as it is, with no message. A rejected one also
    // leaves it, but prints the message, and the world is generated in either case.
    const luaTable::Field seasonField = luaTable::check(L, table, "season", season);
    if (seasonField != luaTable::Field::Missing) {
        // -1 lies outside 0-3, so a value of the wrong type takes the same path as a number out of
        // range.
        if (seasonField == luaTable::Field::WrongType) season = -1;
        // Checked before the cast to 8 bits, as 256 would otherwise turn into season 0. The season
        // is stored ahead of the generateWorld call, so it is already in place when generation
        // starts.
        if (season >= 0 && season <= 3)
            object->season = static_cast<uint8_t>(season);
        else
            std::printf("(LuaGame) generateWorld: the season must be 0-3; it stays %d\n", object->season);
    }
    auto integer = [&](const char* key) { return luaTable::get<int32_t>(L, table, key, 0); };
    auto number = [&](const char* key) { return luaTable::get<float>(L, table, key, 0.0f); };
    // C++ leaves the order of these reads open; that is harmless because each looks up its own key
    // in the same table.
    object->generateWorld(integer("width"), integer("height"), integer("numberOfTemples"), integer("numberOfVillages"),
                          integer("perlinOctaves"), number("perlinFrequency"), number("perlinAmplitude"),
                          number("perlinThreshold"));
    return 0;
}
// game.showCharacterCreation()
int LuaGame::showCharacterCreation(lua_State* L) {
    object->showCharacterCreation();
    return 0;
}

// An entry with a name alone has no member function behind it. The null pair ends the table, so
// new entries go before it.
const LuaMethod<LuaGame> LuaGame::methods[] = {
    {"getDifficulty", &LuaGame::getDifficulty},
    {"getSeason", &LuaGame::getSeason},
    {"getState", &LuaGame::getState},
    {"readLocalizationFile"},
    {"fillRect"},
    {"drawSprite"},
    {"endCurrentMiniGame", &LuaGame::endCurrentMiniGame},
    {"goIntoExplorationMode", &LuaGame::goIntoExplorationMode},
    {"exitExplorationMode", &LuaGame::exitExplorationMode},
    {"setViewportUserControllable", &LuaGame::setViewportUserControllable},
    {"requestFullScreenUI", &LuaGame::requestFullScreenUI},
    {"getStatistics", &LuaGame::getStatistics},
    {"generateWorld", &LuaGame::generateWorld},
    {"showCharacterCreation", &LuaGame::showCharacterCreation},
    {"getMode"},
    {"isMouseButtonPressed"},
    {"isKeyPressed"},
    {nullptr, nullptr},
};

// statistics.getVar1(index) -> integer (0-65535), or nil outside 0-63
int LuaStatistics::getVar1(lua_State* L) {
    // The 16 bits are stored signed and read back unsigned: 40000 is held as -25536 and comes back
    // as 40000.
    return pushStatistic(L, object->var1,
                         [](lua_State* S, int16_t value) { return luaPushUShort(S, static_cast<uint16_t>(value)); });
}
// statistics.getVar2(index) -> integer, or nil outside 0-63
int LuaStatistics::getVar2(lua_State* L) { return pushStatistic(L, object->var2, &luaPushInt); }
// statistics.getVar3(index) -> number, or nil outside 0-63
int LuaStatistics::getVar3(lua_State* L) { return pushStatistic(L, object->var3, &luaPushFloat); }
// statistics.setVar1(index, value): the low 16 bits
int LuaStatistics::setVar1(lua_State* L) {
    // The mask wraps a larger value: 70000 is stored as 4464. An index out of range leaves the
    // record untouched and raises no Lua error.
    int index = 0;
    if (statisticsIndex(L, index))
        object->var1[index] = static_cast<int16_t>(static_cast<uint16_t>(argumentInt(L, 2) & 0xFFFF));
    return 0;
}
// statistics.setVar2(index, value)
int LuaStatistics::setVar2(lua_State* L) {
    // Calling with an index and no value stores 0 in that entry.
    int index = 0;
    if (statisticsIndex(L, index)) object->var2[index] = argumentInt(L, 2);
    return 0;
}
// statistics.setVar3(index, value)
int LuaStatistics::setVar3(lua_State* L) {
    int index = 0;
    // A value that is not a number becomes 0. Narrowing to float rounds large integers: 16777217
    // is stored as 16777216.
    if (statisticsIndex(L, index)) object->var3[index] = static_cast<float>(lua_tonumberx(L, 2, nullptr));
    return 0;
}

// Names and functions are paired by hand here, so a renamed method needs both halves changed.
const LuaMethod<LuaStatistics> LuaStatistics::methods[] = {
    {"getVar1", &LuaStatistics::getVar1},
    {"getVar2", &LuaStatistics::getVar2},
    {"getVar3", &LuaStatistics::getVar3},
    {"setVar1", &LuaStatistics::setVar1},
    {"setVar2", &LuaStatistics::setVar2},
    {"setVar3", &LuaStatistics::setVar3},
    {nullptr, nullptr},
};

// Compiles the members of both bindings in this file, where their method tables are defined.
template class LuaClassBinding<LuaGame>;
template class LuaClassBinding<LuaStatistics>;
