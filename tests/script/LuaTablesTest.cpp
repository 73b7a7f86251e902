// Reading scripts' parameter tables: one conversion per asked type, raw reads, the checked form
// that tells a missing key from a wrong one, and the stack left as it was found.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "ScriptFixture.h"
#include "gui/Widget.h"
#include "script/LuaClassBinding.h"
#include "script/LuaTables.h"
#include "bindings/HostBindings.h"
#include "bindings/WidgetBindings.h"

namespace {

using game::luaTable::Field;
namespace luaTable = game::luaTable;
using testsupport::captureStdout;

// Reads one parameter table in several ways and checks after the reads that the Lua stack has its
// old height. pushParameters builds the table with a value of each kind a script may pass; get
// answers with a fallback, check reports how the read went, and forEach walks the text keys. The
// last two tests leave the table aside: they cover the report of an unbalanced stack and the
// methods that store a script function.
class LuaTables : public testsupport::ScriptFixture {
protected:
    // Leaves the parameter table on top, as a method finds it.
    int pushParameters() {
        // The pointer has to be a global before the chunk runs, because the table constructor
        // reads somePointer; otherwise p would be nil and the key absent.
        setPointer("somePointer", &marker);
        // big is 2^32 + 1, whose low 32 bits are 1. The __index function raises an error, so a
        // read of a missing key that is not raw cannot pass unnoticed.
        EXPECT_EQ(run("parameters = setmetatable({n = 7, big = 4294967297, f = 2.5, digits = '12', word = 'abc', "
                      "yes = true, no = false, p = somePointer, inner = {}, [1] = 'first'}, "
                      "{__index = function() error('a metamethod ran') end})"),
                  "");
        lua_getglobal(L, "parameters");
        return luaTable::parameters(L, lua_gettop(L));
    }

    // Only its address matters, as a pointer value that the tests can recognize.
    int marker = 0;
};

TEST_F(LuaTables, EachTypeReadsWhatItAcceptsAndFallsBackOtherwise) {
    const int table = pushParameters();
    ASSERT_EQ(table, lua_gettop(L));
    const int top = lua_gettop(L);

    struct IntCase {
        const char* key;
        int expected;
    };
    const IntCase ints[] = {
        {"n", 7},         {"digits", 12},  // numbers and texts that read as numbers
        {"big", 1},                        // converted as Lua converts it, to 32 bits
        {"word", -1},     {"yes", -1},    {"inner", -1}, // wrong types fall back
        {"missing", -1},  {"__index", -1}, // no metamethod is consulted
    };
    // No field holds -1, so that answer can only be the fallback.
    for (const IntCase& c : ints) EXPECT_EQ(luaTable::get<int>(L, table, c.key, -1), c.expected) << c.key;

    // The type of the fallback selects the conversion: 0.0 reads a double and 0.0f a float. Text
    // needs its type spelled out, since a literal is not a std::string.
    EXPECT_DOUBLE_EQ(luaTable::get(L, table, "f", 0.0), 2.5);
    EXPECT_FLOAT_EQ(luaTable::get(L, table, "digits", 0.0f), 12.0f);
    EXPECT_DOUBLE_EQ(luaTable::get(L, table, "word", 9.0), 9.0);

    EXPECT_EQ(luaTable::get<std::string>(L, table, "word", "-"), "abc");
    EXPECT_EQ(luaTable::get<std::string>(L, table, "n", "-"), "7");
    EXPECT_EQ(luaTable::get<std::string>(L, table, "yes", "-"), "-");
    // lua_tolstring turns a number into text in the very stack slot it is given, so the conversion
    // must work on a copy of the field.
    EXPECT_EQ(luaTable::type(L, table, "n"), LUA_TNUMBER) << "reading a number as text leaves the field alone";

    EXPECT_TRUE(luaTable::get(L, table, "yes", false));
    // The fallback is true here, so a stored false must be told apart from a missing key.
    EXPECT_FALSE(luaTable::get(L, table, "no", true));
    EXPECT_TRUE(luaTable::get(L, table, "word", false)) << "any value counts by its truth";
    EXPECT_TRUE(luaTable::get(L, table, "missing", true));

    EXPECT_EQ(luaTable::get<void*>(L, table, "p", nullptr), &marker);
    EXPECT_EQ(luaTable::get<void*>(L, table, "inner", nullptr), nullptr) << "only a light pointer is a pointer";

    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaTables, TheCheckedFormTellsMissingFromWrong) {
    const int table = pushParameters();
    const int top = lua_gettop(L);
    int value = 42;
    EXPECT_EQ(luaTable::check(L, table, "missing", value), Field::Missing);
    EXPECT_EQ(value, 42) << "a missing key leaves the value alone";
    // Unlike get, check overwrites the variable on a wrong type: 42 becomes 0 here, and the text
    // below becomes empty. A default set beforehand survives only when the key is missing.
    EXPECT_EQ(luaTable::check(L, table, "word", value), Field::WrongType);
    EXPECT_EQ(value, 0) << "a wrong value reads as the script library converts it";
    EXPECT_EQ(luaTable::check(L, table, "n", value), Field::Read);
    EXPECT_EQ(value, 7);
    std::string text = "kept";
    EXPECT_EQ(luaTable::check(L, table, "inner", text), Field::WrongType);
    EXPECT_EQ(text, "");
    EXPECT_EQ(luaTable::type(L, table, "word"), LUA_TSTRING);
    EXPECT_EQ(luaTable::type(L, table, "missing"), LUA_TNIL);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaTables, WithoutATableEveryReadFallsBack) {
    lua_settop(L, 0);
    // 0 is never a valid stack index, so it can stand for having no table, and the readers accept
    // it.
    EXPECT_EQ(luaTable::parameters(L, 1), 0) << "no arguments";
    lua_pushnil(L);
    EXPECT_EQ(luaTable::parameters(L, 1), 0) << "a nil argument";
    lua_settop(L, 0);
    lua_pushinteger(L, 5);
    // Index 0 is the no-table answer, and index 1 holds the integer 5, which is no table either.
    // Both must read as missing, not as a wrong type.
    for (int table : {0, 1}) {
        int value = 3;
        EXPECT_EQ(luaTable::get(L, table, "n", 9), 9);
        EXPECT_EQ(luaTable::check(L, table, "n", value), Field::Missing);
        int visits = 0;
        luaTable::forEach(L, table, [&](const char*) { ++visits; });
        EXPECT_EQ(visits, 0);
        EXPECT_EQ(lua_gettop(L), 1);
    }
}

TEST_F(LuaTables, ForEachVisitsTheTextKeysWithTheirValuesOnTop) {
    const int table = pushParameters();
    const int top = lua_gettop(L);
    std::string seen;
    int strings = 0;
    luaTable::forEach(L, table, [&](const char* key) {
        // The value is on top at -1 with its key below it, which is why the height is top + 2
        // during a visit.
        if (std::string(key) == "word") seen = luaTable::value<std::string>(L, -1, {});
        ++strings;
        EXPECT_EQ(lua_gettop(L), top + 2) << "the key and the value";
    });
    EXPECT_EQ(seen, "abc");
    // The table has ten entries. no counts although its value is false, and only [1] is left out.
    EXPECT_EQ(strings, 9) << "the numeric key [1] is skipped";
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaTables, AStackLeftUnbalancedIsReportedOnOneLine) {
    lua_settop(L, 0);
    lua_pushinteger(L, 1);
    // Starting from height 0 with one result, the expected height is 1, which is what the stack
    // has.
    EXPECT_TRUE(luaStackBalanced(L, 0, 1, "LuaThing", "get"));
    bool balanced = true;
    // The starting height is now given as 1, so one result would need height 2. The stack has 1,
    // and 1 - 1 gives the 0 values in the message.
    const std::string out = captureStdout([&] { balanced = luaStackBalanced(L, 1, 1, "LuaThing", "get"); });
    EXPECT_FALSE(balanced) << "an argument was popped";
    EXPECT_EQ(out, "(LuaThing) get: left 0 values on the stack for 1 results (had 1)\n");
}

// The methods that keep a script function reference a copy, so the caller's arguments stay and
// the method's stack holds exactly its results.
TEST_F(LuaTables, MethodsThatKeepAFunctionLeaveTheirArgumentsInPlace) {
    lua_settop(L, 0);
    lua_pushlightuserdata(L, &host());
    LuaHandler handler(L);
    // Clears the constructor's argument so that the method finds its own arguments from index 1,
    // with the function at index 4.
    lua_settop(L, 0);
    lua_pushlightuserdata(L, &marker);
    lua_pushinteger(L, 0);
    lua_pushinteger(L, 0);
    ASSERT_EQ(run("function handlerFunction() end"), "");
    lua_getglobal(L, "handlerFunction");
    EXPECT_EQ(handler.registerDelegateCallbacks(L), 0);
    // The method returns 0 results, so the three values and the function must all still be there.
    // Storing the function with luaL_ref directly would have popped it.
    EXPECT_EQ(lua_gettop(L), 4);
    EXPECT_TRUE(lua_isfunction(L, 4));
    handler.unregisterDelegateCallbacks(L);

    gui::Widget widget;
    lua_settop(L, 0);
    lua_getglobal(L, "handlerFunction");
    EXPECT_EQ(luaStoreWidgetCallback(L, &widget, 0), 0);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, widget.luaRefs[0]);
    // Index 1 is the caller's argument and index 2 the value fetched from the registry, so
    // equality shows that both refer to the same function.
    EXPECT_TRUE(lua_rawequal(L, 1, 2)) << "the slot holds the function";
    lua_settop(L, 0);
}

} // namespace
