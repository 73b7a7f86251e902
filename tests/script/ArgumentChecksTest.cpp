// The arguments of the binding methods: read by their position, and a missing one or one of
// another kind refused with a script error that names the method and the argument.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "ScriptFixture.h"
#include "core/Helpers.h"
#include "core/persistence/VarStore.h"
#include "gui/Widget.h"
#include "towns/harbour/Travel.h"

namespace {

// Runs calls on the script bindings as Lua text and compares both the error text and the C++
// fields behind the calls. SetUp fills the game with a variable store and a travel screen, then
// wraps each object in a script global that the tests use by name. The first test makes calls that
// must be refused and checks that they wrote nothing. The second passes surplus values and checks
// that the right ones were stored.
class ArgumentChecks : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        // The store and the travel screen go into the game before the base SetUp, because the
        // script below reaches them through gVarStore and gTravelScreen, which this class does not
        // set itself.
        game.varStore = new game::VarStore(&game);
        travel = new game::Travel(&game);
        game.travelScreen = travel;
        ScriptFixture::SetUp();
        setPointer("w", &widget);
        setPointer("gStats", &game.statistics);
        // The wrappers are globals, not locals, so that they last from this run to the later ones.
        ASSERT_EQ(run("utils = LuaUtils(gUtils) travel = LuaTravelScreen(gTravelScreen) vars = LuaVarStore(gVarStore) "
                      "widget = LuaWidget(w) host = LuaHandler(gLuaHandler) stats = LuaStatistics(gStats)"),
                  "");
    }
    // Clears both pointers in the game, since the game still exists after the objects are deleted.
    void TearDown() override {
        game.travelScreen = nullptr;
        delete travel;
        delete game.varStore;
        game.varStore = nullptr;
    }

    game::Travel* travel = nullptr;
    gui::Widget widget;
};

TEST_F(ArgumentChecks, AnArgumentOfAnotherKindIsRefusedByName) {
    expectRefused({
        {"utils.scale('ten')", "LuaUtils.scale: argument 1 (length): number expected, got string"},
        {"utils.unscale()", "LuaUtils.unscale: argument 1 (length): number expected, got no value"},
        {"utils.hash({})", "LuaUtils.hash: argument 1 (text): string expected, got table"},
        {"widget.setX('left')", "LuaWidget.setX: argument 1 (x): number expected, got string"},
        {"widget.setHeight(nil)", "LuaWidget.setHeight: argument 1 (height): number expected, got nil"},
        {"widget.setIsVisible()", "LuaWidget.setIsVisible: argument 1 (visible): value expected, got no value"},
        {"widget.addWidget('child')", "LuaWidget.addWidget: argument 1 (widget): game object expected, got string"},
        {"widget.getChildWidget('first')", "LuaWidget.getChildWidget: argument 1 (index): number expected, got string"},
        {"travel.setDestinationId('harbour')", "LuaTravelScreen.setDestinationId: argument 1 (id): number expected"},
        {"travel.setTravelCost(true)", "LuaTravelScreen.setTravelCost: argument 1 (cost): number expected, got boolean"},
        {"travel.setDestinationName({})", "LuaTravelScreen.setDestinationName: argument 1 (name): string expected"},
        {"host.registerDelegateCallbacks({}, 3, 0)",
         "LuaHandler.registerDelegateCallbacks: argument 4 (handler): function expected, got no value"},
        {"host.loadFiles('a.lua')", "LuaHandler.loadFiles: argument 1 (files): table expected, got string"},
        {"stats.setVar2(1, 'many')", "LuaStatistics.setVar2: argument 2 (value): number expected, got string"},
        {"stats.getVar1('x')", "LuaStatistics.getVar1: argument 1 (index): number expected, got string"},
    });
    // A refused call changed nothing.
    EXPECT_EQ(widget.x, 0);
    // The refused call had no argument, which lua_toboolean would have read as false and so hidden
    // the widget.
    EXPECT_TRUE(widget.visible);
    EXPECT_EQ(travel->destinationId, 0);
    EXPECT_EQ(travel->travelCost, 0.0);
    // Index 1 was valid in the refused setVar2(1, 'many'), so a write made before the second
    // argument was checked would show here.
    EXPECT_EQ(game.statistics.var2[1], 0);
}

TEST_F(ArgumentChecks, ArgumentsAreReadByPositionNotFromTheTop) {
    // A value after the arguments a method takes is never read in their place.
    ASSERT_EQ(run("travel.setDestinationId(4, 'unused') travel.setTravelCost(2.5, 9) "
                  "widget.setX(3, 'unused') widget.setIsVisible(false, true)"),
              "");
    // Read from the top of the stack, the id would be 'unused' and the cost below 9 instead of
    // 2.5.
    EXPECT_EQ(travel->destinationId, 4);
    EXPECT_EQ(travel->travelCost, 2.5);
    // setX takes an unscaled length and the widget keeps the scaled one.
    EXPECT_EQ(widget.x, 3 * game::scaleFactor());
    EXPECT_FALSE(widget.visible);
    // 97 is the character code of 'a', so the second string had no part in the hash.
    EXPECT_TRUE(check("utils.hash('a', 'b') == 97"));
    EXPECT_TRUE(check("utils.scale(5, 100) == 5 * utils.scaleFactor()"));
    ASSERT_EQ(run("seen = 0 travel.onComplete(function() seen = seen + 1 end, 'unused')"), "");
}

} // namespace
