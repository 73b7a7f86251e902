// Every script method of every binding class, called by a script on the real game: the game
// started as the program starts it (its window under Xvfb, the shipped content, the null sound
// driver), then a saved game loaded as "Load game" loads it. The cases are written in Lua
// (script_surface.lua beside this file), one entry per "Class.method"; the script names the
// failing method in each message. The methods that move the game into another state run each
// from a fresh load of their save.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/persistence/SaveGames.h"
#include "map/party/Party.h"
#include "map/objects/Ship.h"
#include "script/LuaCalls.h"
#include "script/LuaClassBinding.h"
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
#include "story/Journal.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "script/LuaClassBinding.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

// The number every method entry of a class metatable carries beside its position.
constexpr lua_Integer kMethodBit = 0x100;

// The saves the cases start from, by the names the script gives them.
const std::map<std::string, const char*> kSaves = {
    {"town2", DERORARIV_SURFACE_TOWN_SAVE},
    {"camp", DERORARIV_SURFACE_CAMP_SAVE},
    {"sea", DERORARIV_SURFACE_SEA_SAVE},
};

// The 36 script classes, in the host's order of registration.
const char* const kSurfaceClasses[] = {
    "LuaGame", "LuaHandler", "LuaUtils", "LuaGUI", "LuaSpriteManager", "LuaSoundManager", "LuaSound", "LuaViewport",
    "LuaParty", "LuaVarStore", "LuaInventory", "LuaInventoryItem", "LuaShip", "LuaPlayer", "LuaPlayerParams",
    "LuaTownState", "LuaQuests", "LuaWorldInstance", "LuaSymbols", "LuaLocalization", "LuaTravelScreen",
    "LuaStatistics", "LuaWidget", "LuaButton", "LuaList", "LuaListDataSource", "LuaListDataItem", "LuaTable",
    "LuaWindow", "LuaText", "LuaTextField", "LuaProgressBar", "LuaTitleBar", "LuaCheckBox", "LuaImage",
    "LuaMapObjCamp"};

// The methods whose entry names no operation: a script calling one gets an error.
template <class... B>
std::set<std::string> methodsWithoutABody() {
    std::set<std::string> names;
    (
        [&] {
            for (int i = 0; B::methods[i].name; ++i)
                if (!B::methods[i].operation) names.insert(std::string(B::className) + "." + B::methods[i].name);
        }(),
        ...);
    return names;
}

std::set<std::string> methodsNotBuilt() {
    return methodsWithoutABody<LuaGame, LuaHandler, LuaUtils, LuaGUI, LuaSpriteManager, LuaSoundManager, LuaSound,
                               LuaViewport, LuaParty, LuaVarStore, LuaInventory, LuaInventoryItem, LuaShip, LuaPlayer,
                               LuaPlayerParams, LuaTownState, LuaQuests, LuaWorldInstance, LuaSymbols,
                               LuaLocalization, LuaTravelScreen, LuaStatistics, LuaWidget, LuaButton, LuaList,
                               LuaListDataSource, LuaListDataItem, LuaTable, LuaWindow, LuaText, LuaTextField,
                               LuaProgressBar, LuaTitleBar, LuaCheckBox, LuaImage, LuaMapObjCamp>();
}

// One game for the whole suite: starting it reads every sprite and sound of the content.
class ScriptSurface : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testsupport::TempDir();
        const fs::path data = fs::path(testsupport::sourceDir()) / "data";
        fs::create_directories(dir->path() / "data" / "savegames");
        for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name == "savegames" || name == "conf.dat" || name == "quests") continue;
            fs::create_symlink(entry.path(), dir->path() / "data" / name);
        }
        // The quest folders hold the game's quest files and the cases' own, read through
        // LuaQuests.
        const fs::path cases = fs::path(testsupport::sourceDir()) / "tests" / "script" / "surface_quests";
        for (const char* folder : {"", "sources"}) {
            const fs::path into = dir->path() / "data" / "quests" / folder;
            fs::create_directories(into);
            for (const fs::path& from : {data / "quests" / folder, cases / folder}) {
                if (!fs::is_directory(from)) continue;
                for (const fs::directory_entry& entry : fs::directory_iterator(from))
                    if (entry.is_regular_file()) fs::create_symlink(entry.path(), into / entry.path().filename());
            }
        }
        for (const auto& [name, archive] : kSaves)
            fs::copy_file(archive, dir->path() / "data" / "savegames" / (name + ".sav"),
                          fs::copy_options::overwrite_existing);
        dir->write("data/conf.dat", "fullscreen=no\nwidth=1280\nheight=1024\nscale=2\nfpslimit=no\nlang=en\n"
                                    "music=no\nsfx=yes\n");
        cwd = new testsupport::WorkingDirectory(dir->path());
        g = new Game();
        // Nothing leaves the machine: the update check asks a port where nothing listens.
        g->updateCheck.server.host = "127.0.0.1";
        g->updateCheck.server.port = 1;
        startOutput = testsupport::captureStdout([] {
            g->init();
            // Loading runs on its own thread; the frames go on until the main menu is up.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
            while (!(g->loadingDone && g->state == STATE_MAIN_MENU) && std::chrono::steady_clock::now() < deadline)
                g->runFrame();
        });
        startSeason = seasonSeenByScripts();
    }

    // What LuaGame.getSeason answers now.
    static std::string seasonSeenByScripts() {
        lua_State* L = g->luaState;
        if (!L) return "no script state";
        std::string season = "error";
        if (luaL_loadstring(L, "return LuaGame(gGame).getSeason()") == LUA_OK && lua_pcall(L, 0, 1, 0) == LUA_OK)
            season = std::to_string(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return season;
    }

    static void TearDownTestSuite() {
        testsupport::captureStdout([] {
            delete g;
            g = nullptr;
        });
        delete cwd;
        cwd = nullptr;
        delete dir;
        dir = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(g->loadingDone) << startOutput;
        L = g->luaState;
        ASSERT_NE(L, nullptr);
        lua_getglobal(L, "SurfaceCases");
        const bool loaded = lua_istable(L, -1);
        lua_pop(L, 1);
        if (!loaded) {
            const std::string file = testsupport::sourceDir() + "/tests/script/script_surface.lua";
            ASSERT_EQ(luaL_dofile(L, file.c_str()), LUA_OK) << lua_tostring(L, -1);
        }
        lua_newtable(L);
        for (const std::string& name : methodsNotBuilt()) {
            lua_pushboolean(L, 1);
            lua_setfield(L, -2, name.c_str());
        }
        lua_setglobal(L, "SurfaceNotBuilt");
    }

    // Loads a save of the cases as "Load game" does, then lets a few frames settle it.
    bool load(const std::string& name) {
        bool loaded = false;
        std::string loadName = name;
        output += testsupport::captureStdout([&] {
            loaded = g->loadGame(loadName);
            frames(3);
        });
        return loaded;
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) g->runFrame();
    }

    // Calls a function of the script's runner with string arguments; returns its results as
    // strings (a failing call gives its message as the only result).
    std::vector<std::string> call(const char* function, std::initializer_list<std::string> arguments, int results) {
        const int top = lua_gettop(L);
        std::vector<std::string> values;
        lua_getglobal(L, function);
        for (const std::string& argument : arguments) lua_pushstring(L, argument.c_str());
        int status = LUA_OK;
        output += testsupport::captureStdout(
            [&] { status = lua_pcall(L, int(arguments.size()), results, 0); });
        if (status != LUA_OK) {
            values.push_back(std::string("script error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?"));
        } else {
            for (int i = top + 1; i <= lua_gettop(L); ++i)
                values.push_back(lua_tostring(L, i) ? lua_tostring(L, i) : "");
        }
        lua_settop(L, top);
        return values;
    }

    // The names of the cases the script holds for a save, fresh or not.
    std::vector<std::string> caseNames(const std::string& save, bool fresh) {
        std::vector<std::string> names;
        for (const std::string& line : call("surfaceCaseNames", {save, fresh ? "fresh" : "shared"}, 1)) {
            size_t start = 0;
            while (start < line.size()) {
                size_t end = line.find('\n', start);
                if (end == std::string::npos) end = line.size();
                if (end > start) names.push_back(line.substr(start, end - start));
                start = end + 1;
            }
        }
        return names;
    }

    // Runs the named cases, then frames until what the cases left to check afterwards holds
    // (what the game does at a frame's end, a screen transition that takes its time), with a
    // generous deadline. Every failure is one line naming its method.
    std::string runCases(const std::string& names) {
        std::string failures;
        for (const std::string& line : call("surfaceRun", {names}, 1)) failures += line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            output += testsupport::captureStdout([] { frames(2); });
            const std::vector<std::string> waiting = call("surfaceFinish", {"try"}, 1);
            if (waiting.empty() || waiting.front() != "waiting") {
                for (const std::string& line : waiting) failures += line;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                for (const std::string& line : call("surfaceFinish", {"final"}, 1)) failures += line;
                break;
            }
        }
        return failures;
    }

    static testsupport::TempDir* dir;
    static testsupport::WorkingDirectory* cwd;
    static Game* g;
    static std::string startOutput;
    static std::string startSeason;
    lua_State* L = nullptr;
    std::string output;
};

testsupport::TempDir* ScriptSurface::dir = nullptr;
testsupport::WorkingDirectory* ScriptSurface::cwd = nullptr;
Game* ScriptSurface::g = nullptr;
std::string ScriptSurface::startOutput;
std::string ScriptSurface::startSeason;

std::string joined(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += name + "\n";
    return list;
}

// A method added to a class without a case here fails, and so does a case of no method. A case
// named "Class.method what" is a further case of the method.
TEST_F(ScriptSurface, EveryMethodOfEveryClassHasACase) {
    std::set<std::string> methods;
    for (const char* className : kSurfaceClasses) {
        lua_getfield(L, LUA_REGISTRYINDEX, className);
        ASSERT_TRUE(lua_istable(L, -1)) << className;
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER &&
                (lua_tointeger(L, -1) & kMethodBit))
                methods.insert(std::string(className) + "." + lua_tostring(L, -2));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    std::set<std::string> cases;
    for (const char* save : {"town2", "camp"})
        for (bool fresh : {false, true})
            for (const std::string& name : caseNames(save, fresh)) cases.insert(name.substr(0, name.find(' ')));
    for (const std::string& method : methods) EXPECT_TRUE(cases.count(method)) << method << " has no case";
    for (const std::string& name : cases) EXPECT_TRUE(methods.count(name)) << name << " is no method";
}

// Every method of every table has its body: none answers a script with nothing done.
TEST_F(ScriptSurface, EveryMethodHasItsBody) {
    for (const std::string& name : methodsNotBuilt()) ADD_FAILURE() << name << " has no body";
}

// The cases on one loaded game each: they leave the state as it is.
TEST_F(ScriptSurface, MethodsOnTheLoadedGames) {
    for (const char* save : {"town2", "camp"}) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(load(save)) << output;
        const std::string failures = runCases(joined(caseNames(save, false)));
        EXPECT_EQ(failures, "") << output;
        output.clear();
    }
}

// The cases that switch the game to another state, each from a fresh load of its save.
TEST_F(ScriptSurface, MethodsThatSwitchTheStateFromAFreshLoadEach) {
    for (const char* save : {"town2", "camp"}) {
        for (const std::string& name : caseNames(save, true)) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(load(save)) << output;
            EXPECT_EQ(runCases(name + "\n"), "") << output;
            output.clear();
        }
    }
}

// The season scripts read: summer when the program has started, spring once a story game has
// begun, the saved one after a load.
TEST_F(ScriptSurface, TheSeasonScriptsReadFollowsTheGame) {
    EXPECT_EQ(startSeason, "1");
    output += testsupport::captureStdout([] { g->startNewGame(1, false); });
    EXPECT_EQ(seasonSeenByScripts(), "0") << "a story game";
    ASSERT_TRUE(load("town2")) << output;
    EXPECT_EQ(seasonSeenByScripts(), "1") << "the town save's";
    // A quick game keeps the season chosen for it.
    g->season = 2;
    output += testsupport::captureStdout([] {
        g->startNewGame(1, true);
        frames(2);
    });
    EXPECT_EQ(seasonSeenByScripts(), "2") << "a quick game";
}

// Character creation from the title screen and in town: one member under creation at a time.
TEST_F(ScriptSurface, CharacterCreationMakesOneMemberAtATime) {
    for (int state : {int(STATE_MAIN_MENU), int(STATE_TOWN)}) {
        SCOPED_TRACE(state);
        ASSERT_TRUE(load("town2")) << output;
        if (state == STATE_MAIN_MENU) {
            output += testsupport::captureStdout([] {
                g->setState(STATE_MAIN_MENU);
                frames(2);
            });
        }
        ASSERT_EQ(g->state, state);
        const size_t members = g->party->members.size();
        std::string error;
        output += testsupport::captureStdout([&] {
            if (luaL_dostring(L, "LuaGame(gGame).showCharacterCreation() LuaGame(gGame).showCharacterCreation()") !=
                LUA_OK) {
                error = lua_tostring(L, -1);
                lua_pop(L, 1);
            }
        });
        EXPECT_EQ(error, "");
        EXPECT_EQ(g->party->members.size(), members + 1);
        EXPECT_NE(output.find("the character window is already open"), std::string::npos);
        output.clear();
    }
}

// A ship a script makes is a ship of the game: type 0 has its hull and wave pictures from the
// content and trails its wake; no type is none of these, and still a vessel.
TEST_F(ScriptSurface, AShipAScriptMakesIsSetUpForItsType) {
    ASSERT_TRUE(load("town2")) << output;
    const struct {
        const char* table;
        bool pictures;
    } ships[] = {{"{type = 0, name = 'Made'}", true}, {"{name = 'Plain'}", false}};
    for (const auto& c : ships) {
        SCOPED_TRACE(c.table);
        const size_t vessels = g->party->vessels.size();
        std::string error;
        output += testsupport::captureStdout([&] {
            if (luaL_dostring(L, (std::string("LuaParty(gParty).createShip(") + c.table + ")").c_str()) != LUA_OK) {
                error = lua_tostring(L, -1);
                lua_pop(L, 1);
            }
        });
        ASSERT_EQ(error, "");
        ASSERT_EQ(g->party->vessels.size(), vessels + 1);
        const Ship* ship = g->party->vessels.back();
        for (int slot : {Ship::kHullSide, Ship::kHullUp, Ship::kHullDown, Ship::kWaveSide, Ship::kWaveTop})
            EXPECT_EQ(ship->sprites[slot] != nullptr, c.pictures) << slot;
        EXPECT_NE(ship->emitter, nullptr) << "the wake";
        EXPECT_EQ(ship->maxMoves, 8);
    }
}

// What a script may not do, each from a fresh load: a Lua error or nothing at all, never a
// crash, and the game as it was. The tutorial and the battle are the camp's game in that state:
// the members stand on the map as they do there.
TEST_F(ScriptSurface, RefusedCallsChangeNothing) {
    struct Refusal {
        const char* what;
        const char* save;
        int state; // forced after the load; -1 keeps the save's
        const char* setup;
        const char* call;
        const char* error; // part of the error message; nullptr: the call raises none
        const char* after; // true afterwards
    };
    const Refusal refusals[] = {
        {"landing without a vessel", "town2", -1, "LuaParty(gParty).clear()",
         "LuaGame(gGame).goIntoExplorationMode({x = 3, y = 4})", "no vessel", "LuaGame(gGame).getState() == 2"},
        {"leaving a local map from town", "town2", -1, "", "LuaGame(gGame).exitExplorationMode()",
         "not on a local map", "LuaGame(gGame).getState() == 2"},
        {"leaving a local map from the sea", "sea", -1, "", "LuaGame(gGame).exitExplorationMode()",
         "not on a local map", "LuaGame(gGame).getState() == 3"},
        {"character creation with its window open", "town2", -1, "LuaGame(gGame).showCharacterCreation()",
         "LuaGame(gGame).showCharacterCreation()", nullptr, "LuaParty(gParty).getMemberCount() == 3"},
        {"pinning a deleted widget", "camp", -1,
         "dead = LuaGUI(gGUI).createWidget({width = 4, height = 4}) LuaGUI(gGUI).scheduleForDeletion(dead)",
         "LuaWorldInstance(gWorld).pinWidgetToPosition({x = 1, y = 1, widget = dead})", "no live widget", "true"},
        {"clear on the local map", "camp", -1, "", "LuaParty(gParty).clear()", "not while",
         "LuaParty(gParty).getMemberCount() == 2"},
        {"dismissMember on the local map", "camp", -1, "", "LuaParty(gParty).dismissMember(1)", "not while",
         "LuaParty(gParty).getMemberCount() == 2"},
        {"clear in the tutorial", "camp", STATE_TUTORIAL, "", "LuaParty(gParty).clear()", "not while",
         "LuaParty(gParty).getMemberCount() == 2"},
        {"dismissMember in the tutorial", "camp", STATE_TUTORIAL, "", "LuaParty(gParty).dismissMember(0)", "not while",
         "LuaParty(gParty).getMemberCount() == 2"},
        {"clear in battle", "camp", STATE_BATTLE, "", "LuaParty(gParty).clear()", "not while",
         "LuaParty(gParty).getMemberCount() == 2"},
        {"dismissMember in battle", "camp", STATE_BATTLE, "", "LuaParty(gParty).dismissMember(1)", "not while",
         "LuaParty(gParty).getMemberCount() == 2"},
        // Where nothing holds the members they go.
        {"clear at sea", "sea", -1, "", "LuaParty(gParty).clear()", nullptr,
         "LuaParty(gParty).getMemberCount() == 0 and LuaParty(gParty).getVesselCount() == 0"},
        {"dismissMember at sea", "sea", -1, "", "LuaParty(gParty).dismissMember(1)", nullptr,
         "LuaParty(gParty).getMemberCount() == 1"},
        {"clear in town", "town2", -1, "", "LuaParty(gParty).clear()", nullptr,
         "LuaParty(gParty).getMemberCount() == 0"},
        {"dismissMember in town", "town2", -1, "", "LuaParty(gParty).dismissMember(0)", nullptr,
         "LuaParty(gParty).getMemberCount() == 1"},
    };
    auto run = [&](const std::string& code) {
        std::string error;
        output += testsupport::captureStdout([&] {
            if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
                error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
                lua_pop(L, 1);
            }
        });
        return error;
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(load(r.save)) << output;
        if (r.state >= 0) g->state = r.state;
        ASSERT_EQ(run(r.setup), "") << output;
        output += testsupport::captureStdout([] { frames(1); });
        if (r.state >= 0) g->state = r.state;
        const int state = g->state;
        const size_t pins = g->world->pinnedWidgets.size();
        const size_t vessels = g->party->vessels.size();
        const std::string error = run(r.call);
        if (r.error) {
            EXPECT_NE(error.find(r.error), std::string::npos) << error;
            EXPECT_EQ(g->state, state);
            EXPECT_EQ(g->party->vessels.size(), vessels);
        } else {
            EXPECT_EQ(error, "");
        }
        EXPECT_EQ(g->world->pinnedWidgets.size(), pins);
        EXPECT_EQ(run("assert(" + std::string(r.after) + ")"), "");
        // Two frames in the state the refusal left, then back to a state a load may leave.
        output += testsupport::captureStdout([] { frames(2); });
        if (r.state >= 0) g->state = STATE_MAIN_MENU;
        output.clear();
    }
}

// The frame calls the scripts' hooks (the state's update and draw, the journal's question
// whether it is open, the open journal's own hooks) and compiles no script text for them: after
// the first frame of a loaded game, at sea, in town and on the island, with the journal shut and
// open, frames compile nothing.
TEST_F(ScriptSurface, FramesCallTheirHooksWithoutCompilingScripts) {
    const struct {
        const char* save;
        int state;
    } places[] = {{"sea", STATE_OVERWORLD}, {"town2", STATE_TOWN}, {"camp", STATE_EXPLORATION}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.save);
        ASSERT_TRUE(load(place.save)) << output;
        ASSERT_EQ(g->state, place.state);
        for (bool journalOpen : {false, true}) {
            SCOPED_TRACE(journalOpen ? "journal open" : "journal shut");
            output += testsupport::captureStdout([] { frames(1); });
            const uint64_t before = scriptCompileCount();
            output += testsupport::captureStdout([] { frames(5); });
            EXPECT_EQ(scriptCompileCount() - before, 0u) << "compiled in five frames";
            EXPECT_EQ(g->state, place.state);
            // The J key's toggle; the journal stays open for the next round.
            if (!journalOpen) output += testsupport::captureStdout([] { g->gui->toggleJournal(); });
        }
        ASSERT_TRUE(g->journal->isActive());
        output += testsupport::captureStdout([] { g->gui->toggleJournal(); });
        ASSERT_FALSE(g->journal->isActive());
        output.clear();
    }
}

} // namespace
