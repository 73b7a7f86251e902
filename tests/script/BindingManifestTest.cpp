// The script interface as scripts see it: every class with exactly its methods, in order, and the
// globals. Method numbers are the positions in these lists, so the order is part of the interface.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "ScriptFixture.h"
#include "core/LiveObjects.h"

namespace {

// Holds the expected script interface as text and compares it with what registration left in the
// Lua state. The lists are expanded into method names, while methodsOf reads the names back from a
// class's metatable in the order of their numbers, and the two must be equal. Further tests check
// numbers shared by the widget classes, the addresses behind the globals and the standard
// libraries. A method added, removed or moved in a binding needs the same change in its list here,
// and in its count if the length changes.
const char* const kCommon =
    "instance getX getY getWidth getHeight getType getID getTag isVisible isEnabled countChildren removeChildren "
    "bringToFront getParent getChildWidget getWidgetWithID setX setY setWidth setHeight setIsVisible setIsEnabled "
    "addWidget show hide";

// The count repeats the length of the expanded list on purpose: a name lost, or two names run
// together by a missing blank, is then noticed in the manifest itself. LuaList has the 25 common
// names and 7 of its own, which makes 32.
struct ClassManifest {
    const char* name;
    std::string methods; // blank separated, "*" stands for the 25 common widget methods
    size_t count;
};

// Position in a list decides the number: in LuaGame, getDifficulty is 256 and isKeyPressed, the
// seventeenth, is 272. The order of the classes does not matter, as they are looked up by name.
// Adjacent string pieces are joined without a separator, so a piece that is continued must end in
// a blank.
const std::vector<ClassManifest> kClasses = {
    {"LuaGame",
     "getDifficulty getSeason getState readLocalizationFile fillRect drawSprite endCurrentMiniGame "
     "goIntoExplorationMode exitExplorationMode setViewportUserControllable requestFullScreenUI getStatistics "
     "generateWorld showCharacterCreation getMode isMouseButtonPressed isKeyPressed",
     17},
    {"LuaHandler", "registerDelegateCallbacks unregisterDelegateCallbacks loadFiles loadFile loadDirectory", 5},
    {"LuaUtils", "calculateHash hash scale unscale scaleFactor translate createInventoryItem", 7},
    {"LuaGUI",
     "getScreenSize getWindowRect setIsCursorVisible loadInterface loadScriptedInterface showMessageBox "
     "showInformation showInfoMessage showStoryText isStoryTextShown onStoryTextClose showNotification "
     "getRootWidget scheduleForDeletion triggerButtonClickEvent createWidget createWindow createButton createText "
     "createTextField createTextBlock createImage createTable createList createListDataSource createProgressBar "
     "createTitleBar createSeparator createCheckBox doScreenTransition",
     30},
    {"LuaSpriteManager", "getSprite", 1},
    {"LuaSoundManager", "sfxEnabled getSound playSound", 3},
    {"LuaSound", "instance play stop pause", 4},
    {"LuaViewport", "getRect getPosition setPosition animateMoveTo", 4},
    {"LuaParty",
     "getVesselCount getMemberCount getSelectedPlayer getPlayer createShip getVessel countResource removeResource "
     "getTreasure getReputation increaseTreasure decreaseTreasure increaseReputation decreaseReputation clear "
     "dismissMember enableCampfire",
     17},
    {"LuaVarStore", "getBool getInt getDouble getString setBool setInt setDouble setString", 8},
    {"LuaInventory", "instance addItem countItemOfType getItemOfType getItemsWithCategory countItems getItemAtIndex", 7},
    {"LuaInventoryItem", "instance type condition param1 param2 param3 param4", 7},
    {"LuaShip", "instance setStateFlag checkStateFlag embark getInventory", 5},
    {"LuaPlayer", "instance getParams isInCamp isOnShip levelUpSkill decreaseEnergy", 6},
    {"LuaPlayerParams",
     "health energy maxHealth maxEnergy hunger thirst xp profession vesselID campID markersCount hasSkill "
     "hasSkillAvailable getAttribute name",
     15},
    {"LuaTownState",
     "countSupplyTypeTotal countSupplyCategoryTotal unlockLocation isLocationAvailable getTownIndex setTownIndex "
     "getSupplies showScheduleAndCharterWindow showShipwrightWindow showDocksWindow showPartyWindow showHireWindow "
     "showTownChatWindow showShipConstructionCompleteWindow",
     14},
    {"LuaQuests", "loadQuests loadSources", 2},
    {"LuaWorldInstance",
     "pinWidgetToPosition clearPinnedWidgets staticObjectForID getGenerationArguments addPOI deletePOI getPOI "
     "getPOICount beginEditing endEditing clearTile placeObject getDiscoveredPercentString getPlayerCampsite",
     14},
    {"LuaSymbols", "spriteIndexForSymbol countDiscoveredSymbols getDiscoveredSymbol definitionForSymbol defineSymbol", 5},
    {"LuaLocalization", "getTranslation", 1},
    {"LuaTravelScreen",
     "setDepartureId setDestinationId setTravelCost setDestinationName getDepartureId getDestinationId onComplete", 7},
    {"LuaStatistics", "getVar1 getVar2 getVar3 setVar1 setVar2 setVar3", 6},
    {"LuaWidget", "*", 25},
    {"LuaButton", "* setTitle setImage onClick", 28},
    {"LuaList",
     "* getSelectedRow getDataSource setSelectedRow selectRow fitToContent onItemSelected onItemDoubleClicked", 32},
    {"LuaListDataSource", "instance removeAllItems removeItemAtIndex countItems getItemAtIndex getLastItem addItem", 7},
    {"LuaListDataItem",
     "title dValue1 dValue2 dValue3 iValue1 iValue2 iValue3 icon str1 overwriteTextColorIndex textAlignment "
     "accessoryType special enabled",
     14},
    {"LuaTable",
     "* addColumn removeAllRows addItemDVal addItemIVal addItem setSelectedRow getSelectedRow getColumnCount "
     "getColumn onReloadData reloadData onRowSelected",
     37},
    {"LuaWindow", "* onClose", 26},
    {"LuaText", "* content setText getTextBoundsForLine startAnimation stopAnimation pauseAnimation resumeAnimation", 32},
    {"LuaTextField", "* setText getText setHasFocus", 28},
    {"LuaProgressBar",
     "* setMinValue setMaxValue setCurrentValue setBlinkingTreshold getMinValue getMaxValue getCurrentValue", 32},
    {"LuaTitleBar", "*", 25},
    {"LuaCheckBox", "* isOn setOn", 27},
    {"LuaImage", "* setSprite", 26},
    {"LuaMapObjCamp", "instance getInventory buildHousing startCooking hasFire", 5},
};

// Splits a list at its blanks and puts the common names where the "*" stands. For "* isOn setOn"
// the common names take positions 0 to 24 and isOn takes 25, which is method number 281.
std::vector<std::string> expand(const std::string& list) {
    std::vector<std::string> names;
    std::istringstream words(list);
    for (std::string word; words >> word;) {
        if (word == "*") {
            std::istringstream common(kCommon);
            for (std::string name; common >> name;) names.push_back(name);
        } else {
            names.push_back(word);
        }
    }
    return names;
}

class BindingManifest : public testsupport::ScriptFixture {
protected:
    // The class metatable's method entries, ordered by their numbers; anything else that is not
    // one of the five metamethods is reported as an extra entry.
    std::vector<std::string> methodsOf(const char* className, std::vector<std::string>& extras) {
        // lua_next visits keys in no fixed order, so the map sorts the names by number.
        std::map<int, std::string> byNumber;
        // A class's metatable is kept in the registry under the class name.
        lua_getfield(L, LUA_REGISTRYINDEX, className);
        EXPECT_TRUE(lua_istable(L, -1)) << className;
        // A nil key starts the traversal; each step replaces the key on the stack with the next
        // key and its value.
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            // The traversal relies on string keys, because lua_tostring changes a number key in
            // place and lua_next could not go on from it.
            std::string key = lua_tostring(L, -2);
            if (lua_type(L, -1) == LUA_TNUMBER) {
                int number = static_cast<int>(lua_tointeger(L, -1));
                // Two names with one number would leave a single map entry, so the clash is
                // recorded before the later name replaces the earlier one.
                if (byNumber.count(number)) extras.push_back(key + " (duplicate number)");
                byNumber[number] = key;
            } else if (key != "__gc" && key != "__tostring" && key != "__eq" && key != "__index" &&
                       key != "__newindex") {
                extras.push_back(key);
            }
            // Removes the value only; the key has to stay for the next lua_next.
            lua_pop(L, 1);
        }
        // The last lua_next has already taken the key, so only the metatable is left to remove.
        lua_pop(L, 1);
        std::vector<std::string> names;
        // Method numbers are 256 plus the position in the list, without gaps.
        int expected = 256;
        for (const auto& [number, name] : byNumber) {
            // The expected number moves on by one per name whatever was found, so after a gap the
            // names that follow are reported too: 256, 258, 259 fails at 258 and again at 259.
            EXPECT_EQ(number, expected++) << className << "." << name << " is out of sequence";
            names.push_back(name);
        }
        return names;
    }
};

TEST_F(BindingManifest, EveryClassHasExactlyItsMethodsInOrder) {
    // Guards the table itself, since the loop below would pass without a word over a class dropped
    // from it.
    ASSERT_EQ(kClasses.size(), 36u);
    for (const ClassManifest& entry : kClasses) {
        SCOPED_TRACE(entry.name);
        // The global with the class's name must be the constructor, a C function.
        lua_getglobal(L, entry.name);
        EXPECT_TRUE(lua_iscfunction(L, -1)) << "no constructor";
        lua_pop(L, 1);
        std::vector<std::string> extras;
        std::vector<std::string> actual = methodsOf(entry.name, extras);
        std::vector<std::string> expected = expand(entry.methods);
        // Checks the manifest against its own count first, so that a slip in the list can be told
        // from a wrong binding.
        EXPECT_EQ(expected.size(), entry.count);
        EXPECT_EQ(actual, expected);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(extras.empty()) << "extra entry " << extras.front();
        // methodsOf lets these five names pass but does not notice when one is absent, so each is
        // asked for here.
        for (const char* meta : {"__gc", "__tostring", "__eq", "__index", "__newindex"}) {
            lua_getfield(L, LUA_REGISTRYINDEX, entry.name);
            lua_getfield(L, -1, meta);
            EXPECT_TRUE(lua_iscfunction(L, -1)) << meta;
            // Two values go: the metamethod and the metatable.
            lua_pop(L, 2);
        }
    }
}

TEST_F(BindingManifest, WidgetMethodNumbersAreSharedAcrossWidgetClasses) {
    // Any pointer will do, because wrapping does not check the object and only the metatable is
    // read. setX stands at position 16 of the common list, giving 256 + 16 = 272.
    EXPECT_TRUE(check("getmetatable(LuaWidget(gGame)).setX == 272"));
    // The common block comes first in each of these classes, so its numbers do not depend on what
    // the class adds. hide is the last common name, at position 24, hence 280.
    for (const char* name : {"LuaButton", "LuaList", "LuaTable", "LuaWindow", "LuaText", "LuaTextField",
                             "LuaProgressBar", "LuaTitleBar", "LuaCheckBox", "LuaImage"}) {
        EXPECT_TRUE(check(std::string("getmetatable(") + name + "(nil)).setX == 272")) << name;
        EXPECT_TRUE(check(std::string("getmetatable(") + name + "(nil)).hide == 280")) << name;
    }
}

// Checks that the globals are bare addresses, which scripts must wrap in a class before calling
// methods. A null pointer is light userdata as well, so the loop proves the type only; the address
// is compared for some globals below and for the rest of the game's objects in ScriptGlobals.
TEST_F(BindingManifest, TheFourteenGlobalsAreLightUserdata) {
    const char* globals[] = {"gGame", "gUtils", "gGUI", "gViewport", "gParty", "gVarStore", "gTownState",
                             "gQuestsManager", "gWorld", "gSymbols", "gSpriteManager", "gSoundManager",
                             "gLuaHandler", "gTravelScreen"};
    for (const char* name : globals) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_islightuserdata(L, -1)) << name;
        lua_pop(L, 1);
    }
    lua_getglobal(L, "gGame");
    EXPECT_EQ(lua_touserdata(L, -1), &game);
    lua_getglobal(L, "gLuaHandler");
    EXPECT_EQ(lua_touserdata(L, -1), &host());
    lua_getglobal(L, "gUtils");
    // There is no game field to compare this one with, so it only has to be non-null.
    EXPECT_NE(lua_touserdata(L, -1), nullptr);
    // The three globals read above were left on the stack.
    lua_pop(L, 3);
}

// On a game with every subsystem, each global is that subsystem itself (the game's own address
// for gGame), and the statistics block is live for LuaGame.getStatistics.
TEST(ScriptGlobals, EachGlobalIsTheGamesOwnObject) {
    testsupport::HeadlessGame headless;
    game::Game& g = headless.game;
    // A state of its own, so the globals found in it come from the registration on the next line
    // and nothing else.
    lua_State* L = luaL_newstate();
    g.luaHandler->registerBindings(L);
    // gUtils is left out because no object of the game corresponds to it.
    const struct {
        const char* global;
        const void* object;
    } cases[] = {
        {"gGame", &g},
        {"gGUI", g.gui},
        {"gViewport", g.viewport},
        {"gParty", g.party},
        {"gVarStore", g.varStore},
        {"gTownState", g.townState},
        {"gQuestsManager", g.questsManager},
        {"gWorld", g.world},
        {"gSymbols", g.symbols},
        {"gSpriteManager", g.spriteManager},
        {"gSoundManager", g.soundManager},
        {"gLuaHandler", g.luaHandler},
        {"gTravelScreen", g.travelScreen},
    };
    for (const auto& c : cases) {
        // lua_touserdata gives null for an undefined global too, so without this check a subsystem
        // the game lacks would match a global that was never set.
        ASSERT_NE(c.object, nullptr) << c.global << ": the headless game lacks it";
        lua_getglobal(L, c.global);
        EXPECT_EQ(lua_touserdata(L, -1), c.object) << c.global;
        lua_pop(L, 1);
    }
    // The statistics are a member of the game and have no global; scripts get their address from
    // getStatistics, and the guard accepts it only while it is registered under this kind.
    EXPECT_TRUE(game::isScriptObjectLive(&g.statistics, game::ScriptObjectKind::Statistics));
    lua_close(L);
}

// One function from each library is enough to show that it was opened. bit32 is not part of every
// Lua release, so a change of the library would show here.
TEST_F(BindingManifest, StandardLibrariesAreOpen) {
    EXPECT_TRUE(check("type(string.format) == 'function' and type(math.floor) == 'function' and "
                      "type(table.insert) == 'function' and type(os.time) == 'function' and "
                      "type(io.open) == 'function' and type(debug.traceback) == 'function' and "
                      "type(coroutine.create) == 'function' and type(bit32.band) == 'function'"));
}

} // namespace
