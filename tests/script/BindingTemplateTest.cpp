// How script objects behave: construction, method reads and calls, assignment, comparison,
// printing, collection, and the guard that keeps stale or mistyped pointers from reaching code.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "ScriptFixture.h"
#include "gui/Event.h"
#include "gui/text/Text.h"
#include "core/LiveObjects.h"
#include "script/LuaClassBinding.h"

namespace {

using game::ScriptObjectKind;
using testsupport::captureStdout;

// A binding with a method that has no operation, to show what a table entry without a body does.
class LuaLaterObject : public ObjectBinding<game::Quests, ScriptObjectKind::Quests> {
public:
    // The name scripts construct the object by, and the one that appears in its error messages.
    static constexpr const char* className = "LuaLaterObject";
    static const LuaMethod<LuaLaterObject> methods[];
    using ObjectBinding::ObjectBinding;
};
// The first entry has a name and no operation; the pair of nulls ends the list.
const LuaMethod<LuaLaterObject> LuaLaterObject::methods[] = {{"later"}, {nullptr, nullptr}};

// Gives the scripts a global p that points to plain memory instead of a real widget. SetUp does
// not register that address as a live object, so calls through p are refused unless a test
// registers it first. The extra class can only be registered after the base SetUp, which provides
// the state L.
class BindingTemplate : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        LuaClassBinding<LuaLaterObject>::registerClass(L);
        setPointer("p", &widgetMemory);
    }
    // The register of live objects is not part of the fixture, so an address left in it could pass
    // as live in a later test. Tests that never registered p come through here as well.
    void TearDown() override { game::unregisterScriptObject(&widgetMemory); }

    // Stands in for a widget: scripts only ever see its address.
    int widgetMemory[8] = {};
};

TEST_F(BindingTemplate, ObjectModelFollowsTheScriptRules) {
    struct Case {
        const char* what;
        const char* expression;
    };
    // p is not registered as live, so these cases also show that wrapping, reading a method,
    // comparing and printing need no live object; only a method call does. Lua finds a value equal
    // to itself without asking __eq, whereas two separate wrappers do go through it.
    const Case cases[] = {
        {"a null pointer still makes an object", "type(LuaWidget(nil)) == 'userdata'"},
        {"no argument makes an object too", "type(LuaWidget()) == 'userdata'"},
        {"setX is method 16 with the method bit", "getmetatable(LuaWidget(p)).setX == 272"},
        {"two objects around one pointer differ", "LuaWidget(p) ~= LuaWidget(p)"},
        {"an object equals itself", "(function() local w = LuaWidget(p) return w == w end)()"},
        {"each read makes a new closure", "(function() local w = LuaWidget(p) return w.setX ~= w.setX end)()"},
        {"a method read is a function", "type(LuaWidget(p).getX) == 'function'"},
        {"an unknown name reads nil", "LuaWidget(p).foo == nil"},
        {"assigning an unknown name is ignored",
         "(function() local w = LuaWidget(p) w.foo = 5 return w.foo == nil end)()"},
        {"a metamethod name reads the host function", "type(LuaWidget(p).__index) == 'function'"},
        {"tostring gives the class and an address",
         "string.match(tostring(LuaWidget(p)), '^LuaWidget %(.+%)$') ~= nil"},
        {"two objects print different addresses", "tostring(LuaWidget(p)) ~= tostring(LuaWidget(p))"},
        {"LuaUtils works with any argument or none",
         "LuaUtils().scaleFactor() == LuaUtils(5).scaleFactor() and LuaUtils(gGame).scaleFactor() >= 1"},
        {"classes do not share metatables", "getmetatable(LuaWidget(p)) ~= getmetatable(LuaButton(p))"},
    };
    for (const Case& c : cases) EXPECT_TRUE(check(c.expression)) << c.what;
}

TEST_F(BindingTemplate, AssigningAMethodNameIsAnError) {
    std::string error = run("local w = LuaWidget(p)\nw.setX = 5");
    EXPECT_NE(error.find("Trying to set the method [setX] of class [LuaWidget]"), std::string::npos) << error;
    EXPECT_NE(error.find(":2:"), std::string::npos) << "the script position comes first: " << error;
}

TEST_F(BindingTemplate, CallingAnUnknownNameIsTheScriptLibrarysError) {
    std::string error = run("LuaWidget(p).foo()");
    // The unknown name reads as nil, so the error comes from Lua when it tries to call that nil,
    // not from the binding.
    EXPECT_NE(error.find("attempt to call"), std::string::npos) << error;
}

TEST_F(BindingTemplate, MethodsSeeOnlyTheCallsArguments) {
    // Statistics live in the game object, so their methods run for real.
    EXPECT_EQ(run("local s = LuaStatistics(LuaGame(gGame).getStatistics())\n"
                  "s.setVar1(3, -1) s.setVar2(3, -7) s.setVar3(3, 0.5)\n"
                  "r1, r2, r3 = s.getVar1(3), s.getVar2(3), s.getVar3(3)\n"
                  "outside = s.getVar1(64) == nil and s.getVar2(-1) == nil\n"
                  "s.setVar2(64, 9)"),
              "");
    // The getter returns the first kind of value as an unsigned 16-bit number: the stored -1 reads
    // as 65536 - 1 = 65535. The second kind keeps its sign.
    EXPECT_EQ(globalInt("r1"), 65535);
    EXPECT_EQ(globalInt("r2"), -7);
    // The indices 64 and -1 are out of range: reading there gives nil, and the write to 64 is
    // ignored without an error.
    EXPECT_TRUE(check("r3 == 0.5 and outside"));
    // The field itself still holds -1; only the reading through the script changes it.
    EXPECT_EQ(game.statistics.var1[3], -1);
    // A colon call passes the script object as the first argument, which is no index.
    EXPECT_NE(run("local s = LuaStatistics(LuaGame(gGame).getStatistics()) s:setVar2(5)")
                  .find("LuaStatistics.setVar2: argument 1 (index): number expected, got userdata"),
              std::string::npos);
    // In s:setVar2(5) the 5 lands in the value's place and the object in the index's, so the call
    // is refused before anything is stored.
    EXPECT_EQ(game.statistics.var2[0], 0);
}

TEST_F(BindingTemplate, StaleNullAndMistypedObjectsRaiseScriptErrors) {
    struct Case {
        const char* what;
        const char* code;
        bool fails;
    };
    // Methods with a body touch their object, so a real text stands in here.
    auto* text = new gui::Text(&game, 0, 0, 10, 10);
    setPointer("t", text);
    // Common methods accept a widget of another class, so getType works on a text wrapped as a
    // button. A method of the button's own needs a real button, and a game class needs an object
    // of its own kind.
    const Case cases[] = {
        {"a common method on any widget", "LuaButton(t).getType()", false},
        {"a text's own method on a text", "LuaText(t).stopAnimation()", false},
        {"a button's own method on a text", "LuaButton(t).setTitle('x')", true},
        {"a widget class on a non-widget", "LuaWidget(gGame).getX()", true},
        {"a game class on a widget", "LuaGame(t).getSeason()", true},
        {"a null object", "LuaWidget(nil).getX()", true},
        {"a party wrapped with a nil last argument", "LuaParty(gParty, nil).getTreasure()", true},
        {"the instance of a null object is nil", "assert(LuaWidget(nil).instance() == nil)", false},
        {"a full userdata is no game pointer", "LuaGame(LuaGame(gGame)).getSeason()", true},
    };
    for (const Case& c : cases) {
        std::string error;
        // Captures whatever the calls print, to keep it out of the test's output.
        captureStdout([&] { error = run(c.code); });
        EXPECT_EQ(!error.empty(), c.fails) << c.what << ": " << error;
    }
    // The script global t keeps the old address after this, so the next call is made through a
    // stale pointer.
    delete text;
    std::string error = run("LuaText(t).getX()");
    EXPECT_NE(error.find("no longer exists"), std::string::npos) << "deleted widget: " << error;
}

TEST_F(BindingTemplate, AMethodWithoutABodyIsAScriptErrorNotASilentSuccess) {
    // p stands in for the game object the method would work on.
    game::registerScriptObject(&widgetMemory, ScriptObjectKind::Quests);
    std::string error;
    // select counts the results, so a method that quietly returned nothing would leave the error
    // empty and fail the check below.
    std::string out = captureStdout([&] { error = run("results = select('#', LuaLaterObject(p).later({}))"); });
    EXPECT_NE(error.find("LuaLaterObject.later has no body"), std::string::npos) << error;
    EXPECT_EQ(out, "");
}

TEST_F(BindingTemplate, AMethodWithoutABodyStillRefusesAStaleObjectFirst) {
    // p is registered as nothing: the liveness check comes before anything else.
    for (const char* code : {"LuaInventory(p).countItems()", "LuaLaterObject(p).later({})", "LuaWidget(p).getX()"}) {
        std::string error;
        const std::string out = captureStdout([&] { error = run(code); });
        // LuaLaterObject shows the order of the checks: its method has no body, yet the message is
        // about the object and not about the missing body.
        EXPECT_NE(error.find("no longer exists"), std::string::npos) << code << ": " << error;
        EXPECT_EQ(out, "") << code;
    }
}

// Each saved method must keep its object alive by itself, because the local s is gone when the
// loop step ends. The collection runs twice since Lua calls __gc in one cycle and frees the memory
// in a later one.
TEST_F(BindingTemplate, CollectingKeepsSavedMethodsWorking) {
    // Method values outlive every other reference to their object; a full collection runs
    // between saving them and calling them.
    EXPECT_EQ(run("saved = {}\n"
                  "for i = 1, 200 do\n"
                  "  local s = LuaStatistics(LuaGame(gGame).getStatistics())\n"
                  "  saved[i] = s.setVar2\n"
                  "  local w = LuaWidget(p); w = nil\n"
                  "end\n"
                  "collectgarbage('collect') collectgarbage('collect')\n"
                  "for i = 1, 200 do saved[i](1, i) end\n"
                  "saved = nil collectgarbage('collect')"),
              "");
    // The calls write 1 to 200 into the same slot in turn, so 200 shows that the last one took
    // effect.
    EXPECT_EQ(game.statistics.var2[1], 200);
}

TEST_F(BindingTemplate, MetamethodsCalledDirectlyCannotBeMisused) {
    struct Case {
        const char* what;
        const char* code;
    };
    // The forged numbers lie far outside the widget's 25 methods: 256 + 999 is 1255, where the
    // last real number is 280. The cases cover wrong receivers, a repeated __gc and altered
    // closures.
    const Case cases[] = {
        {"__gc on another class's object", "local mt = getmetatable(LuaWidget(p)) mt.__gc(LuaButton(p))"},
        {"__gc twice, then a call", "local w = LuaWidget(p) local mt = getmetatable(w) mt.__gc(w) mt.__gc(w) w.getX()"},
        {"__index on a table", "getmetatable(LuaWidget(p)).__index({}, 'setX')()"},
        {"__eq with other values", "assert(getmetatable(LuaWidget(p)).__eq(1, {}) == false)"},
        {"__tostring of a number", "assert(getmetatable(LuaWidget(p)).__tostring(3) == 'Empty object')"},
        {"__newindex on a table", "getmetatable(LuaWidget(p)).__newindex({}, 'setX', 1)"},
        {"a forged method number", "local mt = getmetatable(LuaWidget(p)) mt.bogus = 256 + 999 LuaWidget(p).bogus()"},
        {"a forged closure upvalue", "local f = LuaWidget(p).getX debug.setupvalue(f, 1, 4000) f()"},
    };
    // The error text is only reported, since a case may either fail in the script or pass.
    for (const Case& c : cases) {
        std::string error;
        captureStdout([&] { error = run(c.code); });
        SUCCEED() << c.what << ": " << error; // reaching here without a crash is the test
    }
    // The second upvalue of a method closure holds the object, so a table in its place must be
    // noticed before the method runs.
    EXPECT_NE(run("local f = LuaWidget(p).getX debug.setupvalue(f, 2, {}) f()").find("no object"), std::string::npos);
}

} // namespace

namespace {

TEST_F(BindingTemplate, MethodsCalledWithoutTheirArgumentsAreRefusedAndLeaveTheStackSound) {
    const char* calls[] = {"h.registerDelegateCallbacks()", "h.loadFile()", "h.loadFiles()", "h.loadDirectory()",
                           "u.hash()", "u.scale()", "u.unscale()", "u.translate()"};
    // ASSERT_EQ leaves only the lambda when it fails; the checks after the capture still run.
    std::string out = captureStdout([&] {
        // h and u are globals because each call below is a separate run.
        ASSERT_EQ(run("h = LuaHandler(gLuaHandler) u = LuaUtils()"), "");
        for (const char* call : calls) {
            const std::string error = run(call);
            EXPECT_NE(error.find("argument 1"), std::string::npos) << call << ": " << error;
            EXPECT_NE(error.find("got no value"), std::string::npos) << call << ": " << error;
        }
        // A plain script run after the refused calls shows that they left the state usable.
        EXPECT_EQ(run("after = 'fine'"), "");
    });
    EXPECT_EQ(globalString("after"), "fine");
    // The refused registerDelegateCallbacks must not have left a half-made entry in a delegate
    // list.
    for (const auto& list : host().delegates) EXPECT_TRUE(list.empty());
}

} // namespace
