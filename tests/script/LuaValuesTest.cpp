// Moving single values between the game and the script stack.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <string>

#include "ScriptFixture.h"
#include "script/LuaValues.h"

namespace {

using namespace game;
using testsupport::captureStdout;

// Checks how single C++ values cross the Lua stack in both directions, and which error texts come
// back when a script passes the wrong kind. Each test gets a fresh state with the standard
// libraries, closed again afterwards. Pushes, field setters and callback slots are called directly
// on that state. Readers and argument checks go through readArguments, which evaluates a Lua
// argument list and runs the reader as a C function under lua_pcall, so a raised error returns as
// a string that the test can compare.
class LuaValues : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
    }
    void TearDown() override { lua_close(L); }
    lua_State* L = nullptr;
};

// The values pile up on one stack without being popped. Index -1 therefore always reads the newest
// one, and the final height shows whether a push left more or less than one value.
TEST_F(LuaValues, PushFunctionsPushOneValueOfTheirType) {
    EXPECT_EQ(luaPushUChar(L, 200), 1);
    EXPECT_EQ(lua_tointeger(L, -1), 200);
    // 200 does not fit a signed byte: 200 - 256 = -56, and the script must see the signed value.
    luaPushChar(L, static_cast<int8_t>(200));
    EXPECT_EQ(lua_tointeger(L, -1), -56);
    // All 32 bits set arrives as -1, so a script sees unsigned 32-bit values as signed ones. The
    // 16-bit 65535 below stays positive.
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
    // The array holds a zero byte after "ab". The push takes a C string and ends at that byte, so
    // the length is 2 and "cd" never reaches Lua.
    const char withNul[] = "ab\0cd";
    luaPushString(L, withNul);
    EXPECT_EQ(lua_rawlen(L, -1), 2u);
    // Nine pushes were made above, so a height of nine means one value for each.
    EXPECT_EQ(lua_gettop(L), 9);
}

// Runs `read` as a C function called with the given arguments (a chunk's results), in
// protected mode; "" or the error message. With a method name it runs as a binding method does,
// whose closure carries "Class.method" as its third upvalue.
std::function<void(lua_State*)> currentRead;

// A plain C function pointer cannot carry a capturing lambda, so the reader comes in through
// currentRead. The height is compared only when the reader returns; a raised Lua error leaves this
// function at the call and ends up in the pcall of readArguments.
int runCurrentRead(lua_State* L) {
    const int top = lua_gettop(L);
    currentRead(L);
    EXPECT_EQ(lua_gettop(L), top) << "the arguments stay where they are";
    return 0;
}

// Puts the closure at index 1 and lets the chunk's results land above it, which is the layout
// lua_pcall expects. For "7.9, 'unused'" the height is 3, so two arguments are passed; for "" it
// is 1 and none are. The stack is cleared before and after, so anything a test left there is lost.
std::string readArguments(lua_State* L, const char* arguments, std::function<void(lua_State*)> read,
                          const char* method = nullptr) {
    currentRead = std::move(read);
    lua_settop(L, 0);
    // The first two upvalues are only placeholders that put the method name in third place.
    // Without a method the third is nil too.
    lua_pushnil(L);
    lua_pushnil(L);
    if (method) lua_pushstring(L, method);
    else lua_pushnil(L);
    lua_pushcclosure(L, &runCurrentRead, 3);
    const std::string chunk = std::string("return ") + arguments;
    EXPECT_EQ(luaL_loadstring(L, chunk.c_str()), LUA_OK);
    // This call is not protected, so the argument text itself must evaluate without an error. Only
    // the reader's errors are caught, by the pcall below.
    lua_call(L, 0, LUA_MULTRET);
    std::string error;
    // The message is copied into a std::string before lua_settop drops the Lua string that owns
    // its characters.
    if (lua_pcall(L, lua_gettop(L) - 1, 0, 0) != LUA_OK) error = lua_tostring(L, -1);
    lua_settop(L, 0);
    return error;
}

TEST_F(LuaValues, ReadFunctionsTakeArgumentOneOfTheirKind) {
    int32_t i = 99;
    // 7.9 is cut to 7, and the second argument shows that the reader looks at index 1 and not at
    // the top of the stack.
    EXPECT_EQ(readArguments(L, "7.9, 'unused'", [&](lua_State* S) { luaReadInt(S, i); }), "");
    EXPECT_EQ(i, 7);
    bool flag = false;
    // Lua counts 0 as true; only nil and false are false. A C-style test for zero would fail here.
    EXPECT_EQ(readArguments(L, "0", [&](lua_State* S) { luaReadBool(S, flag); }), "");
    EXPECT_TRUE(flag);
    // An explicit nil is a value and reads as false, whereas a missing argument is refused in the
    // table below. The trailing true would win if the reader took the top of the stack.
    EXPECT_EQ(readArguments(L, "nil, true", [&](lua_State* S) { luaReadBool(S, flag); }), "");
    EXPECT_FALSE(flag);
    std::string text = "old";
    EXPECT_EQ(readArguments(L, "12", [&](lua_State* S) { luaReadString(S, text); }), "");
    EXPECT_EQ(text, "12");
    int16_t shortValue = 0;
    EXPECT_EQ(readArguments(L, "-1", [&](lua_State* S) { luaReadShort(S, shortValue); }), "");
    EXPECT_EQ(static_cast<uint16_t>(shortValue), 65535);
    uint8_t byte = 0;
    int8_t signedByte = 0;
    // 0x1FF is 511, and its low 8 bits are 0xFF. The same bits read as 255 in the unsigned byte
    // and as -1 in the signed one.
    EXPECT_EQ(readArguments(L, "0x1FF", [&](lua_State* S) { luaReadUChar(S, byte); }), "");
    EXPECT_EQ(readArguments(L, "0x1FF", [&](lua_State* S) { luaReadChar(S, signedByte); }), "");
    EXPECT_EQ(byte, 0xFF);
    EXPECT_EQ(signedByte, -1);
    float f = 0;
    EXPECT_EQ(readArguments(L, "'2.5'", [&](lua_State* S) { luaReadFloat(S, f); }), "") << "a text that reads as a number";
    EXPECT_EQ(f, 2.5f);
    // Starts as a real address, so the null found afterwards must have been written by the reader.
    void* pointer = &i;
    EXPECT_EQ(readArguments(L, "nil", [&](lua_State* S) { luaReadPointer(S, pointer); }), "");
    EXPECT_EQ(pointer, nullptr) << "nil is no object";

    // Anything else is refused, and the field keeps its value.
    double d = 5;
    // Each message is a fragment looked for inside the full error. An empty argument text calls
    // the reader with no value at all. io.stdout is a full userdata, while game objects travel as
    // light userdata, so the pointer reader can tell them apart.
    const struct {
        const char* arguments;
        std::function<void(lua_State*)> read;
        const char* message;
    } refused[] = {
        {"{}", [&](lua_State* S) { luaReadInt(S, i); }, "argument 1 (value): number expected, got table"},
        {"", [&](lua_State* S) { luaReadInt(S, i); }, "argument 1 (value): number expected, got no value"},
        {"'not a number'", [&](lua_State* S) { luaReadDouble(S, d); }, "number expected, got string"},
        {"'2.5 kg'", [&](lua_State* S) { luaReadFloat(S, f); }, "number expected, got string"},
        {"{}", [&](lua_State* S) { luaReadString(S, text); }, "string expected, got table"},
        {"", [&](lua_State* S) { luaReadBool(S, flag); }, "value expected, got no value"},
        {"io.stdout", [&](lua_State* S) { luaReadPointer(S, pointer); }, "game object expected, got userdata"},
    };
    for (const auto& c : refused) {
        const std::string error = readArguments(L, c.arguments, c.read);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.arguments << " gave: " << error;
    }
    // These are the values left by the successful reads above, plus the initial 5 of d. A reader
    // that stored before checking would have changed them.
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(text, "12");
    EXPECT_EQ(f, 2.5f);
}

TEST_F(LuaValues, FieldSettersFillTheTableOnTop) {
    lua_newtable(L);
    int object = 0;
    luaSetFieldString(L, "s", "text");
    luaSetFieldInt(L, "i", -3);
    luaSetFieldFloat(L, "f", 1.5f);
    luaSetFieldBool(L, "b", true);
    luaSetFieldPointer(L, "p", &object);
    // Light userdata compare by address, so t.o equals t.p in the check below although only one of
    // them was given a class name.
    luaSetFieldObject(L, "o", &object, "LuaWidget");
    // Setting nil on a missing key adds nothing, and setting it on "gone" removes the entry made
    // just before. That leaves the six keys s, i, f, b, p and o for the count.
    luaSetFieldNil(L, "absent");
    luaSetFieldInt(L, "gone", 1);
    luaSetFieldNil(L, "gone");
    // Each setter must consume the value it pushed and leave the table on top. The next line
    // depends on it, because lua_setglobal names whatever is on top.
    ASSERT_EQ(lua_gettop(L), 1);
    lua_setglobal(L, "t");
    ASSERT_EQ(luaL_dostring(L, "n = 0 for _ in pairs(t) do n = n + 1 end "
                               "return t.s == 'text' and t.i == -3 and t.f == 1.5 and t.b == true and "
                               "type(t.p) == 'userdata' and t.o == t.p and n == 6"),
              LUA_OK);
    EXPECT_TRUE(lua_toboolean(L, -1));
}

TEST_F(LuaValues, WidgetTypesNameTheirBindingClass) {
    // Covers the types 10 to 25 without a gap. Those with no binding class of their own, such as
    // 11 or 16, must answer with the general LuaWidget.
    const std::pair<int, const char*> cases[] = {
        {10, "LuaWidget"}, {11, "LuaWidget"},      {12, "LuaImage"},     {13, "LuaButton"},
        {14, "LuaText"},   {15, "LuaWindow"},      {16, "LuaWidget"},    {17, "LuaProgressBar"},
        {18, "LuaList"},   {19, "LuaWidget"},      {20, "LuaWidget"},    {21, "LuaTable"},
        {22, "LuaTextField"}, {23, "LuaTitleBar"}, {24, "LuaWidget"},    {25, "LuaWidget"},
    };
    for (const auto& [type, name] : cases) EXPECT_STREQ(luaClassNameForWidget(type), name) << type;
}

TEST_F(LuaValues, ArgumentChecksNameTheMethodAndTheArgument) {
    using namespace game::luaArg;
    // The optional forms use their fallback for nil or a missing argument only; a value of the
    // wrong kind, such as 'four', is still an error. An absent table is reported as 0, which is no
    // valid stack index. -7.9 becomes -7, cut toward zero and not rounded down to -8.
    const struct {
        const char* arguments;
        std::function<void(lua_State*)> read;
        const char* message; // "" when the arguments are taken
    } cases[] = {
        {"'x'", [](lua_State* S) { integer(S, 1, "count"); }, "LuaThing.get: argument 1 (count): number expected, got string"},
        {"1", [](lua_State* S) { text(S, 2, "name"); }, "LuaThing.get: argument 2 (name): string expected, got no value"},
        {"1, 2", [](lua_State* S) { function(S, 2, "callback"); }, "argument 2 (callback): function expected, got number"},
        {"{}", [](lua_State* S) { object(S, 1, "item"); }, "argument 1 (item): game object expected, got table"},
        {"5", [](lua_State* S) { table(S, 1, "parameters"); }, "argument 1 (parameters): table expected, got number"},
        {"1, 2, 3", [](lua_State* S) { expectCount(S, 2); }, "LuaThing.get: takes 2 arguments, not 3"},
        {"nil", [](lua_State* S) { EXPECT_EQ(integerOr(S, 1, "n", 4), 4); }, ""},
        {"", [](lua_State* S) { EXPECT_EQ(numberOr(S, 1, "n", 1.5), 1.5); }, ""},
        {"'four'", [](lua_State* S) { integerOr(S, 1, "n", 4); }, "argument 1 (n): number expected, got string"},
        {"nil", [](lua_State* S) { EXPECT_EQ(objectOrNull(S, 1, "o"), nullptr); }, ""},
        {"nil", [](lua_State* S) { EXPECT_EQ(tableOrNone(S, 1, "t"), 0); }, ""},
        {"false", [](lua_State* S) { EXPECT_FALSE(flag(S, 1, "on")); }, ""},
        {"-7.9", [](lua_State* S) { EXPECT_EQ(integer(S, 1, "n"), -7); }, ""},
        {"12", [](lua_State* S) { EXPECT_EQ(text(S, 1, "t"), "12"); }, ""},
    };
    for (const auto& c : cases) {
        const std::string error = readArguments(L, c.arguments, c.read, "LuaThing.get");
        // Accepted arguments need a comparison of their own: searching for an empty message
        // succeeds in any string, so an unexpected error would go unnoticed.
        if (*c.message == 0) EXPECT_EQ(error, "") << c.arguments;
        else EXPECT_NE(error.find(c.message), std::string::npos) << c.arguments << " gave: " << error;
    }
    // Outside a binding method the message has no method to name.
    EXPECT_NE(readArguments(L, "'x'", [](lua_State* S) { integer(S, 1, "n"); }).find("?: argument 1 (n)"),
              std::string::npos);
}

TEST_F(LuaValues, DumpingTheStack) {
    EXPECT_EQ(captureStdout([&] { dumpLuaStack(L); }), "total in stack 0\n\n");
    lua_pushnumber(L, 1.5);
    lua_pushstring(L, "s");
    lua_newtable(L);
    // The dump prints no text for a boolean. Two spaces follow each entry, so the boolean shows
    // only as the doubled indent before "nil" in the expected output.
    lua_pushboolean(L, 1);
    lua_pushnil(L);
    EXPECT_EQ(captureStdout([&] { dumpLuaStack(L); }),
              "total in stack 5\nnumber: 1.5\n  string: 's'\n  table\n    nil\n  \n");
}

} // namespace

namespace {

TEST_F(LuaValues, ACallbackSlotSetAgainReleasesItsOldFunction) {
    // -1 marks a slot that holds no function. A stored one is a registry reference of 0 or more.
    int32_t slot = -1;
    ASSERT_EQ(luaL_dostring(L, "return function() return 'first' end"), LUA_OK);
    luaStoreCallback(L, slot);
    EXPECT_EQ(lua_gettop(L), 0);
    const int32_t first = slot;
    ASSERT_GE(first, 0);
    // Keep a weak view of the first function to see it collected once the slot lets go.
    lua_rawgeti(L, LUA_REGISTRYINDEX, first);
    lua_setglobal(L, "f");
    // The probe's values are weak and do not keep the function alive. The global f would, so it is
    // cleared in the same chunk, leaving the registry reference as the holder under test.
    ASSERT_EQ(luaL_dostring(L, "probe = setmetatable({}, {__mode = 'v'}) probe[1] = f f = nil"), LUA_OK);

    ASSERT_EQ(luaL_dostring(L, "return function() return 'second' end"), LUA_OK);
    luaStoreCallback(L, slot);
    // A weak entry disappears only when the collector runs, so a full collection has to come
    // before the probe is read.
    lua_gc(L, LUA_GCCOLLECT, 0);
    ASSERT_EQ(luaL_dostring(L, "return probe[1] == nil"), LUA_OK);
    EXPECT_TRUE(lua_toboolean(L, -1)) << "the replaced function is no longer held";
    lua_pop(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot);
    lua_call(L, 0, 1);
    EXPECT_STREQ(lua_tostring(L, -1), "second");
    // Leaves the stack empty, which the last store below needs to find no function there.
    lua_pop(L, 1);

    luaReleaseCallback(L, slot);
    EXPECT_EQ(slot, -1);
    luaStoreCallback(L, slot); // nothing on the stack: nothing changes
    EXPECT_EQ(slot, -1);
}

} // namespace
