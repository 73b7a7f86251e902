// The script host, the utility functions, the string tables and the variable store as scripts
// reach them (gLuaHandler, gUtils, LuaLocalization, gVarStore): every method once, through the
// real host, on real objects.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "GlobalContextScope.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/persistence/VarStore.h"
#include "core/text/Localization.h"

namespace {

// Calls the methods of four script wrappers on real services and checks the results from Lua. The
// fixture writes a string file and some scripts into a temporary folder, gives the game its
// variable store and translations, and then starts the script state, whose globals are wrapped as
// `host`, `utils` and `vars`. The tests run small chunks on these, in an order where later rows
// may use what earlier ones left.
class HostBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        dir.write("data/localization/en/strings.dat", "title: Derorariv\n");
        dir.write("data/scripts/a.lua", "loaded = (loaded or '') .. 'a'\n");
        dir.write("data/scripts/b.lua", "loaded = (loaded or '') .. 'b'\n");
        dir.write("data/scripts/notes.txt", "loaded = 'wrong'\n");
        game.varStore = new game::VarStore(&game);
        game.localization = new game::Localization(&game);
        game.localization->setLanguage("en");
        context.set(&game);
        ScriptFixture::SetUp();
        ASSERT_EQ(run("host = LuaHandler(gLuaHandler) utils = LuaUtils(gUtils) vars = LuaVarStore(gVarStore)"), "");
    }
    // The scale factor outlives the game object, so it is put back for the next test. The two
    // services made in the set-up are deleted here, and their pointers are cleared so that none is
    // left dangling.
    void TearDown() override {
        game::setScaleFactor(1);
        delete game.varStore;
        game.varStore = nullptr;
        delete game.localization;
        game.localization = nullptr;
    }

    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd{dir.path()};
    testsupport::GlobalContextScope context;
};

TEST_F(HostBindings, EveryMethodReachesItsService) {
    game::setScaleFactor(2);
    // A second string table, separate from the game's own, so that the wrapper is tried on an
    // object reached by pointer.
    game::Localization extra(&game);
    extra.loadFile(dir.file("data/localization"), "en");
    setPointer("extra", &extra);

    // The second row needs the `owner` of the first. `loaded` is cleared before each load, so an
    // old value cannot pass. The folder load takes a.lua before b.lua and must skip notes.txt,
    // which would set 'wrong'. With a factor of 2, 7 unscales to 3 and -7 to -3: the half is cut
    // off towards zero, not rounded down to -4.
    runCases({
        {"LuaHandler.registerDelegateCallbacks", "owner = {} host.registerDelegateCallbacks(owner, 7, 0, function() end)",
         "true"},
        {"LuaHandler.unregisterDelegateCallbacks", "host.unregisterDelegateCallbacks(owner)", "true"},
        {"LuaHandler.loadFiles", "loaded = nil host.loadFiles{'scripts/a.lua', 'scripts/b.lua'}", "loaded == 'ab'"},
        {"LuaHandler.loadFile", "loaded = nil host.loadFile('scripts/b.lua')", "loaded == 'b'"},
        {"LuaHandler.loadDirectory", "loaded = nil host.loadDirectory('scripts')", "loaded == 'ab'"},
        {"LuaUtils.calculateHash", "", "utils.calculateHash('ab') == 160"},
        {"LuaUtils.hash", "", "utils.hash('a') == 97"},
        {"LuaUtils.scale", "", "utils.scale(5) == 10"},
        {"LuaUtils.unscale", "", "utils.unscale(7) == 3 and utils.unscale(-7) == -3"},
        {"LuaUtils.scaleFactor", "", "utils.scaleFactor() == 2"},
        {"LuaUtils.translate", "", "utils.translate('title') == 'Derorariv'"},
        {"LuaLocalization.getTranslation", "", "LuaLocalization(extra).getTranslation('title') == 'Derorariv'"},
        {"LuaVarStore.setBool", "vars.setBool('b', true)", "vars.getBool('b') == true"},
        {"LuaVarStore.setInt", "vars.setInt('i', 7)", "vars.getInt('i') == 7"},
        {"LuaVarStore.setDouble", "vars.setDouble('d', 2.5)", "vars.getDouble('d') == 2.5"},
        {"LuaVarStore.setString", "vars.setString('s', 'x')", "vars.getString('s') == 'x'"},
    });
    // The first two rows cancel each other out, so no handler is left behind.
    for (const auto& list : host().delegates) EXPECT_TRUE(list.empty());
}

// Asking for an unknown key is no error: the answer is an empty text, and the lookup itself adds
// the key to the table. The second argument must not leave a trace there. A call with no argument
// at all is an error.
TEST_F(HostBindings, GetTranslationTakesTheFirstArgumentAndAddsAMissingKey) {
    game::Localization extra(&game);
    setPointer("extra", &extra);
    EXPECT_TRUE(check("LuaLocalization(extra).getTranslation('absent', 'ignored') == ''"));
    EXPECT_EQ(extra.table().count("absent"), 1u);
    EXPECT_EQ(extra.table().count("ignored"), 0u);
    EXPECT_NE(run("LuaLocalization(extra).getTranslation()").find("LuaLocalization.getTranslation: argument 1 (key)"),
              std::string::npos);
}

} // namespace
