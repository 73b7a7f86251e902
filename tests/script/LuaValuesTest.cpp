// Moving single values between the game and the script stack.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "ScriptFixture.h"
#include "script/LuaValues.h"

namespace {

using namespace game;
using testsupport::captureStdout;

class LuaValues : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
    }
    void TearDown() override { lua_close(L); }
    lua_State* L = nullptr;
};

TEST_F(LuaValues, PushFunctionsPushOneValueOfTheirType) {
    EXPECT_EQ(luaPushUChar(L, 200), 1);
    EXPECT_EQ(lua_tointeger(L, -1), 200);
    luaPushChar(L, static_cast<int8_t>(200));
    EXPECT_EQ(lua_tointeger(L, -1), -56);
    luaPushUInt(L, 0xFFFFFFFFu);
    EXPECT_EQ(lua_tointeger(L, -1), -1);
    luaPushUShort(L, 65535);
    EXPECT_EQ(lua_tointeger(L, -1), 65535);
    luaPushFloat(L, 0.25f);
    EXPECT_EQ(lua_tonumber(L, -1), 0.25);
    luaPushBool(L, false);
    EXPECT_TRUE(lua_isboolean(L, -1));
    int object = 0;
    luaPushPointer(L, &object);
    EXPECT_TRUE(lua_islightuserdata(L, -1));
    luaPushObject(L, &object, "LuaList");
    EXPECT_EQ(lua_touserdata(L, -1), &object);
    const char withNul[] = "ab\0cd";
    luaPushString(L, withNul);
    EXPECT_EQ(lua_rawlen(L, -1), 2u);
    EXPECT_EQ(lua_gettop(L), 9);
}

TEST_F(LuaValues, ReadFunctionsConvertAndLeaveTheValue) {
    int32_t i = 99;
    lua_newtable(L);
    EXPECT_EQ(luaReadInt(L, i), 0);
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(lua_istable(L, -1));
    lua_settop(L, 0);

    bool flag = false;
    lua_pushinteger(L, 0);
    luaReadBool(L, flag);
    EXPECT_TRUE(flag);
    lua_pushnil(L);
    luaReadBool(L, flag);
    EXPECT_FALSE(flag);

    std::string text = "old";
    lua_pushinteger(L, 12);
    luaReadString(L, text);
    EXPECT_EQ(text, "12");
    lua_newtable(L);
    luaReadString(L, text);
    EXPECT_EQ(text, "");

    int16_t shortValue = 0;
    lua_pushinteger(L, -1);
    luaReadShort(L, shortValue);
    luaPushUShort(L, static_cast<uint16_t>(shortValue));
    EXPECT_EQ(lua_tointeger(L, -1), 65535);

    uint8_t byte = 0;
    lua_pushinteger(L, 0x1FF);
    luaReadUChar(L, byte);
    EXPECT_EQ(byte, 0xFF);
    int8_t signedByte = 0;
    luaReadChar(L, signedByte);
    EXPECT_EQ(signedByte, -1);

    double d = 5;
    lua_pushstring(L, "not a number");
    luaReadDouble(L, d);
    EXPECT_EQ(d, 0.0);
    lua_pushstring(L, "2.5");
    float f = 0;
    luaReadFloat(L, f);
    EXPECT_EQ(f, 2.5f);
    lua_pushnumber(L, 7.9);
    luaReadInt(L, i);
    EXPECT_EQ(i, 7);

    void* pointer = &i;
    lua_newuserdata(L, 8);
    luaReadPointer(L, pointer);
    EXPECT_EQ(pointer, nullptr) << "a full userdata is no game object";
    lua_pushlightuserdata(L, &d);
    luaReadPointer(L, pointer);
    EXPECT_EQ(pointer, &d);
}

TEST_F(LuaValues, FieldSettersFillTheTableOnTop) {
    lua_newtable(L);
    int object = 0;
    luaSetFieldString(L, "s", "text");
    luaSetFieldInt(L, "i", -3);
    luaSetFieldFloat(L, "f", 1.5f);
    luaSetFieldBool(L, "b", true);
    luaSetFieldPointer(L, "p", &object);
    luaSetFieldObject(L, "o", &object, "LuaWidget");
    luaSetFieldNil(L, "absent");
    luaSetFieldInt(L, "gone", 1);
    luaSetFieldNil(L, "gone");
    ASSERT_EQ(lua_gettop(L), 1);
    lua_setglobal(L, "t");
    ASSERT_EQ(luaL_dostring(L, "n = 0 for _ in pairs(t) do n = n + 1 end "
                               "return t.s == 'text' and t.i == -3 and t.f == 1.5 and t.b == true and "
                               "type(t.p) == 'userdata' and t.o == t.p and n == 6"),
              LUA_OK);
    EXPECT_TRUE(lua_toboolean(L, -1));
}

TEST_F(LuaValues, WidgetTypesNameTheirBindingClass) {
    const std::pair<int, const char*> cases[] = {
        {10, "LuaWidget"}, {11, "LuaWidget"},      {12, "LuaImage"},     {13, "LuaButton"},
        {14, "LuaText"},   {15, "LuaWindow"},      {16, "LuaWidget"},    {17, "LuaProgressBar"},
        {18, "LuaList"},   {19, "LuaWidget"},      {20, "LuaWidget"},    {21, "LuaTable"},
        {22, "LuaTextField"}, {23, "LuaTitleBar"}, {24, "LuaWidget"},    {25, "LuaWidget"},
    };
    for (const auto& [type, name] : cases) EXPECT_STREQ(luaClassNameForWidget(type), name) << type;
}

int typeErrorFunction(lua_State* L) { luaTypeError(L, 1, "number"); }

int checkValueFunction(lua_State* L) {
    lua_pushinteger(L, luaCheckValue(L, 1));
    return 1;
}

TEST_F(LuaValues, ArgumentChecksRaiseScriptErrors) {
    lua_pushcfunction(L, &typeErrorFunction);
    lua_pushstring(L, "word");
    ASSERT_NE(lua_pcall(L, 1, 0, 0), LUA_OK);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("number expected, got string"), std::string::npos)
        << lua_tostring(L, -1);
    lua_settop(L, 0);

    lua_register(L, "checkValue", &checkValueFunction);
    ASSERT_EQ(luaL_dostring(L, "return checkValue({value = 41})"), LUA_OK);
    EXPECT_EQ(lua_tointeger(L, -1), 41);
    lua_settop(L, 0);
    EXPECT_NE(luaL_dostring(L, "return checkValue({value = 'x'})"), LUA_OK);
}

TEST_F(LuaValues, DumpingTheStack) {
    EXPECT_EQ(captureStdout([&] { dumpLuaStack(L); }), "total in stack 0\n\n");
    lua_pushnumber(L, 1.5);
    lua_pushstring(L, "s");
    lua_newtable(L);
    lua_pushboolean(L, 1);
    lua_pushnil(L);
    EXPECT_EQ(captureStdout([&] { dumpLuaStack(L); }),
              "total in stack 5\nnumber: 1.5\n  string: 's'\n  table\n    nil\n  \n");
}

} // namespace

namespace {

TEST_F(LuaValues, ACallbackSlotSetAgainReleasesItsOldFunction) {
    int32_t slot = -1;
    ASSERT_EQ(luaL_dostring(L, "return function() return 'first' end"), LUA_OK);
    luaStoreCallback(L, slot);
    EXPECT_EQ(lua_gettop(L), 0);
    const int32_t first = slot;
    ASSERT_GE(first, 0);
    // Keep a weak view of the first function to see it collected once the slot lets go.
    lua_rawgeti(L, LUA_REGISTRYINDEX, first);
    lua_setglobal(L, "f");
    ASSERT_EQ(luaL_dostring(L, "probe = setmetatable({}, {__mode = 'v'}) probe[1] = f f = nil"), LUA_OK);

    ASSERT_EQ(luaL_dostring(L, "return function() return 'second' end"), LUA_OK);
    luaStoreCallback(L, slot);
    lua_gc(L, LUA_GCCOLLECT, 0);
    ASSERT_EQ(luaL_dostring(L, "return probe[1] == nil"), LUA_OK);
    EXPECT_TRUE(lua_toboolean(L, -1)) << "the replaced function is no longer held";
    lua_pop(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot);
    lua_call(L, 0, 1);
    EXPECT_STREQ(lua_tostring(L, -1), "second");
    lua_pop(L, 1);

    luaReleaseCallback(L, slot);
    EXPECT_EQ(slot, -1);
    luaStoreCallback(L, slot); // nothing on the stack: nothing changes
    EXPECT_EQ(slot, -1);
}

} // namespace
