/*
 * Lets Lua scripts reach the game: each binding class pairs a table of script names with the
 * member functions behind them. A call finds its arguments on the Lua stack, works on the
 * binding's object pointer and returns how many results it left on top. Many methods read from the
 * top of the stack, so for them the last argument counts, while the statistics, the delegate
 * callbacks and the viewport switch read fixed positions. Arguments of the wrong type mostly fall
 * back to 0, an empty text or no action. Methods without work of their own pass their class and
 * method name to luaMethodNotAvailable.
 */
#include "script/GameBindings.h"

#include <lua.hpp>

#include <cstdio>
#include <string>

#include "app/Game.h"
#include "app/core/Helpers.h"
#include "app/core/VarStore.h"
#include "exploration/Logic.h"
#include "map/Viewport.h"
#include "script/LuaValues.h"
#include "script/ScriptHost.h"

using namespace game;

// Each row joins a script name to a member function. The array carries no length, so the row of
// null pointers marks its end and new rows belong above it.
const LuaMethod<LuaGame> LuaGame::methods[] = {
    {"getDifficulty", &LuaGame::getDifficulty},
    {"getSeason", &LuaGame::getSeason},
    {"getState", &LuaGame::getState},
    {"readLocalizationFile", &LuaGame::readLocalizationFile},
    {"fillRect", &LuaGame::fillRect},
    {"drawSprite", &LuaGame::drawSprite},
    {"endCurrentMiniGame", &LuaGame::endCurrentMiniGame},
    {"goIntoExplorationMode", &LuaGame::goIntoExplorationMode},
    {"exitExplorationMode", &LuaGame::exitExplorationMode},
    {"setViewportUserControllable", &LuaGame::setViewportUserControllable},
    {"requestFullScreenUI", &LuaGame::requestFullScreenUI},
    {"getStatistics", &LuaGame::getStatistics},
    {"generateWorld", &LuaGame::generateWorld},
    {"showCharacterCreation", &LuaGame::showCharacterCreation},
    {"getMode", &LuaGame::getMode},
    {"isMouseButtonPressed", &LuaGame::isMouseButtonPressed},
    {"isKeyPressed", &LuaGame::isKeyPressed},
    {nullptr, nullptr},
};

// The three load rows differ in what they accept: a table of names, a single name, or a folder
// whose scripts are all loaded.
const LuaMethod<LuaHandler> LuaHandler::methods[] = {
    {"registerDelegateCallbacks", &LuaHandler::registerDelegateCallbacks},
    {"unregisterDelegateCallbacks", &LuaHandler::unregisterDelegateCallbacks},
    {"loadFiles", &LuaHandler::loadFiles},
    {"loadFile", &LuaHandler::loadFile},
    {"loadDirectory", &LuaHandler::loadDirectory},
    {nullptr, nullptr},
};

// calculateHash and hash are two script names for the same computation, so a change to one has to
// be made to the other as well.
const LuaMethod<LuaUtils> LuaUtils::methods[] = {
    {"calculateHash", &LuaUtils::calculateHash},
    {"hash", &LuaUtils::hash},
    {"scale", &LuaUtils::scale},
    {"unscale", &LuaUtils::unscale},
    {"scaleFactor", &LuaUtils::scaleFactor},
    {"translate", &LuaUtils::translate},
    {"createInventoryItem", &LuaUtils::createInventoryItem},
    {nullptr, nullptr},
};

const LuaMethod<LuaSpriteManager> LuaSpriteManager::methods[] = {
    {"getSprite", &LuaSpriteManager::getSprite},
    {nullptr, nullptr},
};

const LuaMethod<LuaSoundManager> LuaSoundManager::methods[] = {
    {"sfxEnabled", &LuaSoundManager::sfxEnabled},
    {"getSound", &LuaSoundManager::getSound},
    {"playSound", &LuaSoundManager::playSound},
    {nullptr, nullptr},
};

// The instance row sets the third field to false; the rows that leave it out take the field's
// default.
const LuaMethod<LuaSound> LuaSound::methods[] = {
    {"instance", &LuaSound::instance, false},
    {"play", &LuaSound::play},
    {"stop", &LuaSound::stop},
    {"pause", &LuaSound::pause},
    {nullptr, nullptr},
};

const LuaMethod<LuaViewport> LuaViewport::methods[] = {
    {"getRect", &LuaViewport::getRect},
    {"getPosition", &LuaViewport::getPosition},
    {"setPosition", &LuaViewport::setPosition},
    {"animateMoveTo", &LuaViewport::animateMoveTo},
    {nullptr, nullptr},
};

// Takes argument 1 only when the last argument is not nil.
LuaParty::LuaParty(lua_State* L) : ObjectBinding(L) {
    // The base constructor has already run, so a pointer it took is cleared again here. The empty
    // stack is tested first because index -1 refers to nothing there. With the arguments (p, nil)
    // the top is the nil, and object ends up null although argument 1 was given.
    if (lua_gettop(L) == 0 || lua_isnil(L, -1)) object = nullptr;
}

const LuaMethod<LuaParty> LuaParty::methods[] = {
    {"getVesselCount", &LuaParty::getVesselCount},
    {"getMemberCount", &LuaParty::getMemberCount},
    {"getSelectedPlayer", &LuaParty::getSelectedPlayer},
    {"getPlayer", &LuaParty::getPlayer},
    {"createShip", &LuaParty::createShip},
    {"getVessel", &LuaParty::getVessel},
    {"countResource", &LuaParty::countResource},
    {"removeResource", &LuaParty::removeResource},
    {"getTreasure", &LuaParty::getTreasure},
    {"getReputation", &LuaParty::getReputation},
    {"increaseTreasure", &LuaParty::increaseTreasure},
    {"decreaseTreasure", &LuaParty::decreaseTreasure},
    {"increaseReputation", &LuaParty::increaseReputation},
    {"decreaseReputation", &LuaParty::decreaseReputation},
    {"clear", &LuaParty::clear},
    {"dismissMember", &LuaParty::dismissMember},
    {"enableCampfire", &LuaParty::enableCampfire},
    {nullptr, nullptr},
};

// The getters expect the variable's name as the last argument. The setters expect the name and
// then the value, which puts the name second from the top.
const LuaMethod<LuaVarStore> LuaVarStore::methods[] = {
    {"getBool", &LuaVarStore::getBool},
    {"getInt", &LuaVarStore::getInt},
    {"getDouble", &LuaVarStore::getDouble},
    {"getString", &LuaVarStore::getString},
    {"setBool", &LuaVarStore::setBool},
    {"setInt", &LuaVarStore::setInt},
    {"setDouble", &LuaVarStore::setDouble},
    {"setString", &LuaVarStore::setString},
    {nullptr, nullptr},
};

const LuaMethod<LuaInventory> LuaInventory::methods[] = {
    {"instance", &LuaInventory::instance, false},
    {"addItem", &LuaInventory::addItem},
    {"countItemOfType", &LuaInventory::countItemOfType},
    {"getItemOfType", &LuaInventory::getItemOfType},
    {"getItemsWithCategory", &LuaInventory::getItemsWithCategory},
    {"countItems", &LuaInventory::countItems},
    {"getItemAtIndex", &LuaInventory::getItemAtIndex},
    {nullptr, nullptr},
};

const LuaMethod<LuaInventoryItem> LuaInventoryItem::methods[] = {
    {"instance", &LuaInventoryItem::instance, false},
    {"type", &LuaInventoryItem::type},
    {"condition", &LuaInventoryItem::condition},
    {"param1", &LuaInventoryItem::param1},
    {"param2", &LuaInventoryItem::param2},
    {"param3", &LuaInventoryItem::param3},
    {"param4", &LuaInventoryItem::param4},
    {nullptr, nullptr},
};

const LuaMethod<LuaShip> LuaShip::methods[] = {
    {"instance", &LuaShip::instance, false},
    {"setStateFlag", &LuaShip::setStateFlag},
    {"checkStateFlag", &LuaShip::checkStateFlag},
    {"embark", &LuaShip::embark},
    {"getInventory", &LuaShip::getInventory},
    {nullptr, nullptr},
};

const LuaMethod<LuaPlayer> LuaPlayer::methods[] = {
    {"instance", &LuaPlayer::instance, false},
    {"getParams", &LuaPlayer::getParams},
    {"isInCamp", &LuaPlayer::isInCamp},
    {"isOnShip", &LuaPlayer::isOnShip},
    {"levelUpSkill", &LuaPlayer::levelUpSkill},
    {"decreaseEnergy", &LuaPlayer::decreaseEnergy},
    {nullptr, nullptr},
};

const LuaMethod<LuaPlayerParams> LuaPlayerParams::methods[] = {
    {"health", &LuaPlayerParams::health},
    {"energy", &LuaPlayerParams::energy},
    {"maxHealth", &LuaPlayerParams::maxHealth},
    {"maxEnergy", &LuaPlayerParams::maxEnergy},
    {"hunger", &LuaPlayerParams::hunger},
    {"thirst", &LuaPlayerParams::thirst},
    {"xp", &LuaPlayerParams::xp},
    {"profession", &LuaPlayerParams::profession},
    {"vesselID", &LuaPlayerParams::vesselID},
    {"campID", &LuaPlayerParams::campID},
    {"markersCount", &LuaPlayerParams::markersCount},
    {"hasSkill", &LuaPlayerParams::hasSkill},
    {"hasSkillAvailable", &LuaPlayerParams::hasSkillAvailable},
    {"getAttribute", &LuaPlayerParams::getAttribute},
    {"name", &LuaPlayerParams::name},
    {nullptr, nullptr},
};

const LuaMethod<LuaTownState> LuaTownState::methods[] = {
    {"countSupplyTypeTotal", &LuaTownState::countSupplyTypeTotal},
    {"countSupplyCategoryTotal", &LuaTownState::countSupplyCategoryTotal},
    {"unlockLocation", &LuaTownState::unlockLocation},
    {"isLocationAvailable", &LuaTownState::isLocationAvailable},
    {"getTownIndex", &LuaTownState::getTownIndex},
    {"setTownIndex", &LuaTownState::setTownIndex},
    {"getSupplies", &LuaTownState::getSupplies},
    {"showScheduleAndCharterWindow", &LuaTownState::showScheduleAndCharterWindow},
    {"showShipwrightWindow", &LuaTownState::showShipwrightWindow},
    {"showDocksWindow", &LuaTownState::showDocksWindow},
    {"showPartyWindow", &LuaTownState::showPartyWindow},
    {"showHireWindow", &LuaTownState::showHireWindow},
    {"showTownChatWindow", &LuaTownState::showTownChatWindow},
    {"showShipConstructionCompleteWindow", &LuaTownState::showShipConstructionCompleteWindow},
    {nullptr, nullptr},
};

const LuaMethod<LuaQuests> LuaQuests::methods[] = {
    {"loadQuests", &LuaQuests::loadQuests},
    {"loadSources", &LuaQuests::loadSources},
    {nullptr, nullptr},
};

const LuaMethod<LuaWorldInstance> LuaWorldInstance::methods[] = {
    {"pinWidgetToPosition", &LuaWorldInstance::pinWidgetToPosition},
    {"clearPinnedWidgets", &LuaWorldInstance::clearPinnedWidgets},
    {"staticObjectForID", &LuaWorldInstance::staticObjectForID},
    {"getGenerationArguments", &LuaWorldInstance::getGenerationArguments},
    {"addPOI", &LuaWorldInstance::addPOI},
    {"deletePOI", &LuaWorldInstance::deletePOI},
    {"getPOI", &LuaWorldInstance::getPOI},
    {"getPOICount", &LuaWorldInstance::getPOICount},
    {"beginEditing", &LuaWorldInstance::beginEditing},
    {"endEditing", &LuaWorldInstance::endEditing},
    {"clearTile", &LuaWorldInstance::clearTile},
    {"placeObject", &LuaWorldInstance::placeObject},
    {"getDiscoveredPercentString", &LuaWorldInstance::getDiscoveredPercentString},
    {"getPlayerCampsite", &LuaWorldInstance::getPlayerCampsite},
    {nullptr, nullptr},
};

const LuaMethod<LuaSymbols> LuaSymbols::methods[] = {
    {"spriteIndexForSymbol", &LuaSymbols::spriteIndexForSymbol},
    {"countDiscoveredSymbols", &LuaSymbols::countDiscoveredSymbols},
    {"getDiscoveredSymbol", &LuaSymbols::getDiscoveredSymbol},
    {"definitionForSymbol", &LuaSymbols::definitionForSymbol},
    {"defineSymbol", &LuaSymbols::defineSymbol},
    {nullptr, nullptr},
};

const LuaMethod<LuaLocalization> LuaLocalization::methods[] = {
    {"getTranslation", &LuaLocalization::getTranslation},
    {nullptr, nullptr},
};

const LuaMethod<LuaTravelScreen> LuaTravelScreen::methods[] = {
    {"setDepartureId", &LuaTravelScreen::setDepartureId},
    {"setDestinationId", &LuaTravelScreen::setDestinationId},
    {"setTravelCost", &LuaTravelScreen::setTravelCost},
    {"setDestinationName", &LuaTravelScreen::setDestinationName},
    {"getDepartureId", &LuaTravelScreen::getDepartureId},
    {"getDestinationId", &LuaTravelScreen::getDestinationId},
    {"onComplete", &LuaTravelScreen::onComplete},
    {nullptr, nullptr},
};

// The digit picks one array of the record. Each has its own pair of accessors because the values
// travel differently: var1 as 16-bit numbers, var2 as 32-bit integers and var3 as floats.
const LuaMethod<LuaStatistics> LuaStatistics::methods[] = {
    {"getVar1", &LuaStatistics::getVar1},
    {"getVar2", &LuaStatistics::getVar2},
    {"getVar3", &LuaStatistics::getVar3},
    {"setVar1", &LuaStatistics::setVar1},
    {"setVar2", &LuaStatistics::setVar2},
    {"setVar3", &LuaStatistics::setVar3},
    {nullptr, nullptr},
};

const LuaMethod<LuaMapObjCamp> LuaMapObjCamp::methods[] = {
    {"instance", &LuaMapObjCamp::instance, false},
    {"getInventory", &LuaMapObjCamp::getInventory},
    {"buildHousing", &LuaMapObjCamp::buildHousing},
    {"startCooking", &LuaMapObjCamp::startCooking},
    {"hasFire", &LuaMapObjCamp::hasFire},
    {nullptr, nullptr},
};


namespace {

// The parameter table a method takes as its last argument, read without metamethods. A
// missing key, a value that is no number, or no table at all reads as 0.
class ParameterTable {
public:
    // The table's position is stored counted from the bottom, because -1 would point at something
    // else as soon as a key is pushed. Called with two arguments of which the second is a table,
    // index is 2; with a number last, or with no arguments, it is 0 and every key reads as absent.
    explicit ParameterTable(lua_State* L) : L(L), index(lua_gettop(L) > 0 && lua_istable(L, -1) ? lua_gettop(L) : 0) {}

    // Tells apart what integer() and number() fold together: both give 0 for a key that is not
    // there, for a value that is no number and for a real 0. A caller to whom these differ asks
    // for the kind first.
    enum class Kind { Absent, Number, Other };
    // A text that reads as a number counts as a number, as the script library converts it.
    Kind kind(const char* key) const {
        // Without a table nothing was pushed, so there is nothing to pop on this way out.
        if (!push(key)) return Kind::Absent;
        // The text "2" is a Number here, while "winter", true or a nested table is Other.
        const Kind found = lua_isnil(L, -1) ? Kind::Absent : lua_isnumber(L, -1) ? Kind::Number : Kind::Other;
        // Takes the value off again, so the table's arguments stand as the script passed them and
        // the next key can be read the same way.
        lua_pop(L, 1);
        return found;
    }
    int32_t integer(const char* key) const { return read<int32_t>(key, &luaReadInt); }
    float number(const char* key) const { return read<float>(key, &luaReadFloat); }

private:
    // Shared by integer() and number(), which differ only in the result type and the reader they
    // pass in. The reader works on the value at the top of the stack, so it has to run between the
    // push and the pop.
    template <typename T>
    T read(const char* key, int (*reader)(lua_State*, T&)) const {
        // Starts at zero, which is the result when there is no table to read from.
        T value{};
        if (push(key)) {
            reader(L, value);
            lua_pop(L, 1);
        }
        return value;
    }
    // Puts the key's value on top of the stack. True means that exactly one value was pushed, a
    // nil if the table lacks the key, and that the caller must pop it; false means the stack was
    // not touched.
    bool push(const char* key) const {
        if (index == 0) return false;
        lua_pushstring(L, key);
        // Replaces the key just pushed with its value. The raw access runs no __index function, so
        // reading a parameter cannot start script code.
        lua_rawget(L, index);
        return true;
    }

    lua_State* L;
    // Stack position of the table, or 0 for none. The table has to stay at this position for as
    // long as the object is used.
    int index;
};

} // namespace

// luaPushInt's return value is passed on as the method's own, which is the number of results the
// script receives.
int LuaGame::getDifficulty(lua_State* L) { return luaPushInt(L, object->difficulty); }
int LuaGame::getSeason(lua_State* L) { return luaPushInt(L, object->season); }
int LuaGame::getState(lua_State* L) { return luaPushInt(L, object->state); }
// The method name is repeated here as text, so renaming an entry means changing the table row, the
// function and this literal together.
int LuaGame::readLocalizationFile(lua_State* L) { return luaMethodNotAvailable(className, "readLocalizationFile"); }
int LuaGame::fillRect(lua_State* L) { return luaMethodNotAvailable(className, "fillRect"); }
int LuaGame::drawSprite(lua_State* L) { return luaMethodNotAvailable(className, "drawSprite"); }
int LuaGame::endCurrentMiniGame(lua_State* L) {
    // Never at once: the overlay may be the caller.
    object->endCurrentMiniGame(false);
    return 0;
}
// {x, y, direction}: the tile and heading of the party's first vessel.
int LuaGame::goIntoExplorationMode(lua_State* L) {
    // Keys left out read as 0: {x = 12, y = 7} enters at tile (12, 7) with direction 0.
    const ParameterTable table(L);
    EntryPoint entry;
    entry.x = table.integer("x");
    entry.y = table.integer("y");
    entry.direction = table.integer("direction");
    object->goIntoExplorationMode({entry});
    return 0;
}
int LuaGame::exitExplorationMode(lua_State* L) {
    object->logic->exitExplorationMode(true);
    return 0;
}
int LuaGame::setViewportUserControllable(lua_State* L) {
    // Lua's own truth rule applies: only nil and false switch the control off, and the number 0
    // counts as true. A call without arguments switches it off too. While it is off,
    // Viewport::update drops scroll requests outside animated moves.
    object->viewport->userControllable = lua_gettop(L) > 0 && lua_toboolean(L, 1) != 0;
    return 0;
}
int LuaGame::requestFullScreenUI(lua_State* L) {
    // Only leaves a request behind; the layout is not redone inside the script's call.
    object->relayoutRequested = true;
    return 0;
}
// The script wraps the record in LuaStatistics.
int LuaGame::getStatistics(lua_State* L) {
    // Hands over the address of the game's own statistics member together with the name of the
    // class whose getVar and setVar methods work on such a record.
    luaPushObject(L, &object->statistics, "LuaStatistics");
    return 1;
}
int LuaGame::generateWorld(lua_State* L) {
    const ParameterTable table(L);
    // The season picks a palette: only 0-3 are seasons.
    const ParameterTable::Kind seasonKind = table.kind("season");
    // A call without a season, or without a table, keeps the current one and prints nothing.
    if (seasonKind != ParameterTable::Kind::Absent) {
        // Anything that is no number becomes -1 and fails the range test below. Read through
        // integer() directly, season = "winter" would come out as 0, which is a valid season.
        const int32_t season = seasonKind == ParameterTable::Kind::Number ? table.integer("season") : -1;
        // Tested at full width before the value is narrowed to 8 bits: 256 would shrink to 0 and
        // pass as a season.
        if (season >= 0 && season <= 3)
            object->season = static_cast<uint8_t>(season);
        else
            std::printf("(LuaGame) generateWorld: the season must be 0-3; it stays %d\n", object->season);
    }
    // The season is settled before this call, so the generation starts with the new one in place.
    // The other keys go through as read, with 0 for those the script left out.
    object->generateWorld(table.integer("width"), table.integer("height"), table.integer("numberOfTemples"),
                          table.integer("numberOfVillages"), table.integer("perlinOctaves"),
                          table.number("perlinFrequency"), table.number("perlinAmplitude"),
                          table.number("perlinThreshold"));
    return 0;
}
int LuaGame::showCharacterCreation(lua_State* L) {
    object->showCharacterCreation();
    return 0;
}
int LuaGame::getMode(lua_State* L) { return luaMethodNotAvailable(className, "getMode"); }
int LuaGame::isMouseButtonPressed(lua_State* L) { return luaMethodNotAvailable(className, "isMouseButtonPressed"); }
int LuaGame::isKeyPressed(lua_State* L) { return luaMethodNotAvailable(className, "isKeyPressed"); }

// (owner, list, param, handler): the handler is the last argument, taken from the top of the stack.
int LuaHandler::registerDelegateCallbacks(lua_State* L) {
    // Only the identity of the Lua value matters: the pointer serves to recognise the owner again,
    // so unregisterDelegateCallbacks must be given the very same object. A plain number has no
    // such pointer and gives null. Holding the pointer does not keep the object from being
    // collected.
    const void* owner = lua_topointer(L, 1);
    // A list or param that is no number, or was not passed, reads as 0.
    const int list = static_cast<int>(lua_tointeger(L, 2));
    const int param = static_cast<int>(lua_tointeger(L, 3));
    if (lua_gettop(L) == 0) return 0; // no handler to take
    // Pops the handler and stores it in the registry, which keeps it from being collected while
    // the host knows it only by number. For (owner, 3, 7, handler) list is 3, param is 7 and the
    // function on top becomes functionRef. The host's call takes the reference before param,
    // unlike the order in which the script passes them.
    const int functionRef = luaL_ref(L, LUA_REGISTRYINDEX);
    object->registerDelegateCallbacks(owner, list, functionRef, param);
    return 0;
}
int LuaHandler::unregisterDelegateCallbacks(lua_State* L) {
    // Takes the owner from the first argument, as the registration does, and looks at neither list
    // nor handler.
    object->unregisterDelegateCallbacks(lua_topointer(L, 1));
    return 0;
}
namespace {

// Prints each name before loading it, so the last name in the log shows which file was being
// loaded when a batch stops. The single loadFile method does not print.
void loadNamedFile(ScriptHost* host, const char* name) {
    std::printf("\t%s\n", name);
    host->loadFile(name);
}

} // namespace

// Every value of the table on top that has a text, in the table's traversal order.
int LuaHandler::loadFiles(lua_State* L) {
    // Without a table as the last argument nothing is loaded and the script gets no results.
    if (lua_gettop(L) == 0 || !lua_istable(L, -1)) return 0;
    // Fixes the position from the bottom of the stack; the key and value pushed by the traversal
    // would make -1 mean something else.
    const int table = lua_absindex(L, -1);
    // A nil key asks lua_next for the first pair.
    lua_pushnil(L);
    // Each round takes the previous key off the stack and pushes the next key and its value. At
    // the end it returns 0 and leaves neither behind.
    while (lua_next(L, table)) {
        // lua_tostring turns a number value into its text; the key is left alone, so the
        // traversal goes on undisturbed.
        if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) loadNamedFile(object, lua_tostring(L, -1));
        // Removes only the value: the key must be on top when lua_next is called again. Popping
        // both would break the traversal, and popping neither would pass the value as a key.
        lua_pop(L, 1);
    }
    return 0;
}
int LuaHandler::loadFile(lua_State* L) {
    // A number is accepted and used as its text, so 12 asks for the file named "12". Any other
    // type is passed over without a message.
    if (lua_gettop(L) > 0 && (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER))
        object->loadFile(lua_tostring(L, -1));
    return 0;
}
namespace {

void loadScriptFolder(ScriptHost* host, const std::string& folder) {
    // The listing needs the full path below the resource folder, while loadFile is given a name
    // without that prefix. For the folder "quests" and the file "a.lua", data/quests is listed and
    // "quests/a.lua" is loaded.
    for (const std::string& file : listDirectory(resourcePath() + "data/" + folder, "lua")) {
        // Checks the ending exactly: "a.lua" passes, "a.luac" ends in "luac" and is skipped. The
        // length is tested first because size() - 4 on a shorter name wraps round to a huge
        // position, and compare would throw.
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".lua") != 0) continue;
        host->loadFile(folder + "/" + file);
    }
}

} // namespace

// Every ".lua" file of a folder under data/, in name order.
int LuaHandler::loadDirectory(lua_State* L) {
    // Accepts a real string only; unlike loadFile, it ignores a number.
    if (lua_gettop(L) > 0 && lua_type(L, -1) == LUA_TSTRING) loadScriptFolder(object, lua_tostring(L, -1));
    return 0;
}

namespace {

// The last argument as text, never null: an empty stack, nil, a boolean or a table gives "". A
// number is turned into text on the stack itself. The pointer belongs to Lua and holds only while
// the value stays on the stack, so callers use it at once.
const char* topText(lua_State* L) {
    if (lua_gettop(L) == 0) return "";
    const char* text = (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) ? lua_tostring(L, -1) : nullptr;
    return text ? text : "";
}

// The last argument as an integer, through the same reader ParameterTable uses for its integers;
// value starts at 0 for the case that the reader stores nothing.
int topInt(lua_State* L) {
    int32_t value = 0;
    luaReadInt(L, value);
    return value;
}

} // namespace

// Inside this class the bare name hash means the member function, so game:: is needed to reach the
// free function. The same holds for scaleFactor and translate below.
int LuaUtils::calculateHash(lua_State* L) { return luaPushInt(L, game::hash(topText(L))); }
int LuaUtils::hash(lua_State* L) { return luaPushInt(L, game::hash(topText(L))); }
// With a scale factor of 3, scale(10) gives 30.
int LuaUtils::scale(lua_State* L) { return luaPushInt(L, topInt(L) * game::scaleFactor()); }
// The fraction is lost: with a factor of 3, unscale(10) gives 3, and scaling that again gives 9,
// not 10.
int LuaUtils::unscale(lua_State* L) { return luaPushInt(L, topInt(L) / game::scaleFactor()); }
int LuaUtils::scaleFactor(lua_State* L) { return luaPushInt(L, game::scaleFactor()); }
int LuaUtils::translate(lua_State* L) {
    // The local string keeps the characters alive until lua_pushstring has copied them into Lua.
    const std::string text = game::translate(topText(L));
    lua_pushstring(L, text.c_str());
    return 1;
}
int LuaUtils::createInventoryItem(lua_State* L) { return luaMethodNotAvailable(className, "createInventoryItem"); }

int LuaSpriteManager::getSprite(lua_State* L) { return luaMethodNotAvailable(className, "getSprite"); }

int LuaSoundManager::sfxEnabled(lua_State* L) { return luaMethodNotAvailable(className, "sfxEnabled"); }
int LuaSoundManager::getSound(lua_State* L) { return luaMethodNotAvailable(className, "getSound"); }
int LuaSoundManager::playSound(lua_State* L) { return luaMethodNotAvailable(className, "playSound"); }

int LuaSound::instance(lua_State* L) {
    // A null pointer becomes nil because a light userdata counts as true in Lua even when it holds
    // null; a script testing the result would take it for a real object.
    if (!object) lua_pushnil(L);
    else lua_pushlightuserdata(L, object);
    return 1;
}
int LuaSound::play(lua_State* L) { return luaMethodNotAvailable(className, "play"); }
int LuaSound::stop(lua_State* L) { return luaMethodNotAvailable(className, "stop"); }
int LuaSound::pause(lua_State* L) { return luaMethodNotAvailable(className, "pause"); }

int LuaViewport::getRect(lua_State* L) { return luaMethodNotAvailable(className, "getRect"); }
int LuaViewport::getPosition(lua_State* L) { return luaMethodNotAvailable(className, "getPosition"); }
int LuaViewport::setPosition(lua_State* L) { return luaMethodNotAvailable(className, "setPosition"); }
int LuaViewport::animateMoveTo(lua_State* L) { return luaMethodNotAvailable(className, "animateMoveTo"); }

int LuaParty::getVesselCount(lua_State* L) { return luaMethodNotAvailable(className, "getVesselCount"); }
int LuaParty::getMemberCount(lua_State* L) { return luaMethodNotAvailable(className, "getMemberCount"); }
int LuaParty::getSelectedPlayer(lua_State* L) { return luaMethodNotAvailable(className, "getSelectedPlayer"); }
int LuaParty::getPlayer(lua_State* L) { return luaMethodNotAvailable(className, "getPlayer"); }
int LuaParty::createShip(lua_State* L) { return luaMethodNotAvailable(className, "createShip"); }
int LuaParty::getVessel(lua_State* L) { return luaMethodNotAvailable(className, "getVessel"); }
int LuaParty::countResource(lua_State* L) { return luaMethodNotAvailable(className, "countResource"); }
int LuaParty::removeResource(lua_State* L) { return luaMethodNotAvailable(className, "removeResource"); }
int LuaParty::getTreasure(lua_State* L) { return luaMethodNotAvailable(className, "getTreasure"); }
int LuaParty::getReputation(lua_State* L) { return luaMethodNotAvailable(className, "getReputation"); }
int LuaParty::increaseTreasure(lua_State* L) { return luaMethodNotAvailable(className, "increaseTreasure"); }
int LuaParty::decreaseTreasure(lua_State* L) { return luaMethodNotAvailable(className, "decreaseTreasure"); }
int LuaParty::increaseReputation(lua_State* L) { return luaMethodNotAvailable(className, "increaseReputation"); }
int LuaParty::decreaseReputation(lua_State* L) { return luaMethodNotAvailable(className, "decreaseReputation"); }
int LuaParty::clear(lua_State* L) { return luaMethodNotAvailable(className, "clear"); }
int LuaParty::dismissMember(lua_State* L) { return luaMethodNotAvailable(className, "dismissMember"); }
int LuaParty::enableCampfire(lua_State* L) { return luaMethodNotAvailable(className, "enableCampfire"); }

namespace {

// A variable name from the stack; a value without a text gives the empty name.
std::string varName(lua_State* L, int index) {
    // lua_tostring gives null for nil, booleans and tables, and building a std::string from null
    // is undefined, hence the test below. A number is turned into its text, so 12 names the
    // variable "12". The name ends at its first zero byte.
    const char* text = lua_tostring(L, index);
    return text ? text : "";
}

} // namespace

int LuaVarStore::getBool(lua_State* L) {
    // The name is read from the top, so earlier arguments are ignored. The same is true of the
    // other getters.
    bool value = object->getBool(varName(L, -1));
    lua_pushboolean(L, value);
    return 1;
}

int LuaVarStore::getInt(lua_State* L) {
    int32_t value = object->getInt(varName(L, -1));
    lua_pushinteger(L, value);
    return 1;
}

int LuaVarStore::getDouble(lua_State* L) {
    double value = object->getDouble(varName(L, -1));
    lua_pushnumber(L, value);
    return 1;
}

int LuaVarStore::getString(lua_State* L) {
    std::string value = object->getString(varName(L, -1));
    // Passes the length along, so a text with zero bytes inside reaches the script whole;
    // lua_pushstring would stop at the first one.
    lua_pushlstring(L, value.data(), value.size());
    return 1;
}

int LuaVarStore::setBool(lua_State* L) {
    // The value follows Lua's truth rule: nil and false store false, while 0 and the empty text
    // store true.
    object->setBool(varName(L, -2), lua_toboolean(L, -1) != 0);
    return 0;
}

int LuaVarStore::setInt(lua_State* L) {
    // A value that is no number stores 0. A larger integer keeps its low 32 bits: where
    // lua_Integer has 64 bits, 4294967297 is stored as 1.
    object->setInt(varName(L, -2), static_cast<int32_t>(lua_tointeger(L, -1)));
    return 0;
}

int LuaVarStore::setDouble(lua_State* L) {
    // A text that reads as a number is converted, so "1.5" stores 1.5; anything else that is no
    // number stores 0.
    object->setDouble(varName(L, -2), lua_tonumber(L, -1));
    return 0;
}

int LuaVarStore::setString(lua_State* L) {
    size_t length = 0;
    // Asks for the length as well, so zero bytes inside the text survive, matching getString. A
    // number is stored as its text.
    const char* text = lua_tolstring(L, -1, &length);
    // A value without a text, such as nil or a table, stores the empty string; the variable is set
    // to it, not left as it was.
    object->setString(varName(L, -2), text ? std::string(text, length) : std::string());
    return 0;
}

int LuaInventory::instance(lua_State* L) {
    // Light userdata is the bare address: Lua neither owns nor frees the inventory, and two
    // results for the same inventory compare equal in a script.
    if (!object) lua_pushnil(L);
    else lua_pushlightuserdata(L, object);
    return 1;
}
int LuaInventory::addItem(lua_State* L) { return luaMethodNotAvailable(className, "addItem"); }
int LuaInventory::countItemOfType(lua_State* L) { return luaMethodNotAvailable(className, "countItemOfType"); }
int LuaInventory::getItemOfType(lua_State* L) { return luaMethodNotAvailable(className, "getItemOfType"); }
int LuaInventory::getItemsWithCategory(lua_State* L) { return luaMethodNotAvailable(className, "getItemsWithCategory"); }
int LuaInventory::countItems(lua_State* L) { return luaMethodNotAvailable(className, "countItems"); }
int LuaInventory::getItemAtIndex(lua_State* L) { return luaMethodNotAvailable(className, "getItemAtIndex"); }

int LuaInventoryItem::instance(lua_State* L) {
    // As with the other instance methods, the script receives nil for a null object and otherwise
    // an address that says nothing about how long the item lives.
    if (!object) lua_pushnil(L);
    else lua_pushlightuserdata(L, object);
    return 1;
}
int LuaInventoryItem::type(lua_State* L) { return luaMethodNotAvailable(className, "type"); }
int LuaInventoryItem::condition(lua_State* L) { return luaMethodNotAvailable(className, "condition"); }
int LuaInventoryItem::param1(lua_State* L) { return luaMethodNotAvailable(className, "param1"); }
int LuaInventoryItem::param2(lua_State* L) { return luaMethodNotAvailable(className, "param2"); }
int LuaInventoryItem::param3(lua_State* L) { return luaMethodNotAvailable(className, "param3"); }
int LuaInventoryItem::param4(lua_State* L) { return luaMethodNotAvailable(className, "param4"); }

int LuaShip::instance(lua_State* L) {
    // Nil when there is no ship. The address has no methods of its own in the script; it serves to
    // be compared or handed back.
    if (!object) lua_pushnil(L);
    else lua_pushlightuserdata(L, object);
    return 1;
}
int LuaShip::setStateFlag(lua_State* L) { return luaMethodNotAvailable(className, "setStateFlag"); }
int LuaShip::checkStateFlag(lua_State* L) { return luaMethodNotAvailable(className, "checkStateFlag"); }
int LuaShip::embark(lua_State* L) { return luaMethodNotAvailable(className, "embark"); }
int LuaShip::getInventory(lua_State* L) { return luaMethodNotAvailable(className, "getInventory"); }

int LuaPlayer::instance(lua_State* L) {
    // Nil for no player, so that a script can test the result directly; otherwise the address,
    // which Lua does not manage.
    if (!object) lua_pushnil(L);
    else lua_pushlightuserdata(L, object);
    return 1;
}
int LuaPlayer::getParams(lua_State* L) { return luaMethodNotAvailable(className, "getParams"); }
int LuaPlayer::isInCamp(lua_State* L) { return luaMethodNotAvailable(className, "isInCamp"); }
int LuaPlayer::isOnShip(lua_State* L) { return luaMethodNotAvailable(className, "isOnShip"); }
int LuaPlayer::levelUpSkill(lua_State* L) { return luaMethodNotAvailable(className, "levelUpSkill"); }
int LuaPlayer::decreaseEnergy(lua_State* L) { return luaMethodNotAvailable(className, "decreaseEnergy"); }

int LuaPlayerParams::health(lua_State* L) { return luaMethodNotAvailable(className, "health"); }
int LuaPlayerParams::energy(lua_State* L) { return luaMethodNotAvailable(className, "energy"); }
int LuaPlayerParams::maxHealth(lua_State* L) { return luaMethodNotAvailable(className, "maxHealth"); }
int LuaPlayerParams::maxEnergy(lua_State* L) { return luaMethodNotAvailable(className, "maxEnergy"); }
int LuaPlayerParams::hunger(lua_State* L) { return luaMethodNotAvailable(className, "hunger"); }
int LuaPlayerParams::thirst(lua_State* L) { return luaMethodNotAvailable(className, "thirst"); }
int LuaPlayerParams::xp(lua_State* L) { return luaMethodNotAvailable(className, "xp"); }
int LuaPlayerParams::profession(lua_State* L) { return luaMethodNotAvailable(className, "profession"); }
int LuaPlayerParams::vesselID(lua_State* L) { return luaMethodNotAvailable(className, "vesselID"); }
int LuaPlayerParams::campID(lua_State* L) { return luaMethodNotAvailable(className, "campID"); }
int LuaPlayerParams::markersCount(lua_State* L) { return luaMethodNotAvailable(className, "markersCount"); }
int LuaPlayerParams::hasSkill(lua_State* L) { return luaMethodNotAvailable(className, "hasSkill"); }
int LuaPlayerParams::hasSkillAvailable(lua_State* L) { return luaMethodNotAvailable(className, "hasSkillAvailable"); }
int LuaPlayerParams::getAttribute(lua_State* L) { return luaMethodNotAvailable(className, "getAttribute"); }
int LuaPlayerParams::name(lua_State* L) { return luaMethodNotAvailable(className, "name"); }

int LuaTownState::countSupplyTypeTotal(lua_State* L) { return luaMethodNotAvailable(className, "countSupplyTypeTotal"); }
int LuaTownState::countSupplyCategoryTotal(lua_State* L) { return luaMethodNotAvailable(className, "countSupplyCategoryTotal"); }
int LuaTownState::unlockLocation(lua_State* L) { return luaMethodNotAvailable(className, "unlockLocation"); }
int LuaTownState::isLocationAvailable(lua_State* L) { return luaMethodNotAvailable(className, "isLocationAvailable"); }
int LuaTownState::getTownIndex(lua_State* L) { return luaMethodNotAvailable(className, "getTownIndex"); }
int LuaTownState::setTownIndex(lua_State* L) { return luaMethodNotAvailable(className, "setTownIndex"); }
int LuaTownState::getSupplies(lua_State* L) { return luaMethodNotAvailable(className, "getSupplies"); }
int LuaTownState::showScheduleAndCharterWindow(lua_State* L) { return luaMethodNotAvailable(className, "showScheduleAndCharterWindow"); }
int LuaTownState::showShipwrightWindow(lua_State* L) { return luaMethodNotAvailable(className, "showShipwrightWindow"); }
int LuaTownState::showDocksWindow(lua_State* L) { return luaMethodNotAvailable(className, "showDocksWindow"); }
int LuaTownState::showPartyWindow(lua_State* L) { return luaMethodNotAvailable(className, "showPartyWindow"); }
int LuaTownState::showHireWindow(lua_State* L) { return luaMethodNotAvailable(className, "showHireWindow"); }
int LuaTownState::showTownChatWindow(lua_State* L) { return luaMethodNotAvailable(className, "showTownChatWindow"); }
int LuaTownState::showShipConstructionCompleteWindow(lua_State* L) { return luaMethodNotAvailable(className, "showShipConstructionCompleteWindow"); }

int LuaQuests::loadQuests(lua_State* L) { return luaMethodNotAvailable(className, "loadQuests"); }
int LuaQuests::loadSources(lua_State* L) { return luaMethodNotAvailable(className, "loadSources"); }

int LuaWorldInstance::pinWidgetToPosition(lua_State* L) { return luaMethodNotAvailable(className, "pinWidgetToPosition"); }
int LuaWorldInstance::clearPinnedWidgets(lua_State* L) { return luaMethodNotAvailable(className, "clearPinnedWidgets"); }
int LuaWorldInstance::staticObjectForID(lua_State* L) { return luaMethodNotAvailable(className, "staticObjectForID"); }
int LuaWorldInstance::getGenerationArguments(lua_State* L) { return luaMethodNotAvailable(className, "getGenerationArguments"); }
int LuaWorldInstance::addPOI(lua_State* L) { return luaMethodNotAvailable(className, "addPOI"); }
int LuaWorldInstance::deletePOI(lua_State* L) { return luaMethodNotAvailable(className, "deletePOI"); }
int LuaWorldInstance::getPOI(lua_State* L) { return luaMethodNotAvailable(className, "getPOI"); }
int LuaWorldInstance::getPOICount(lua_State* L) { return luaMethodNotAvailable(className, "getPOICount"); }
int LuaWorldInstance::beginEditing(lua_State* L) { return luaMethodNotAvailable(className, "beginEditing"); }
int LuaWorldInstance::endEditing(lua_State* L) { return luaMethodNotAvailable(className, "endEditing"); }
int LuaWorldInstance::clearTile(lua_State* L) { return luaMethodNotAvailable(className, "clearTile"); }
int LuaWorldInstance::placeObject(lua_State* L) { return luaMethodNotAvailable(className, "placeObject"); }
int LuaWorldInstance::getDiscoveredPercentString(lua_State* L) { return luaMethodNotAvailable(className, "getDiscoveredPercentString"); }
int LuaWorldInstance::getPlayerCampsite(lua_State* L) { return luaMethodNotAvailable(className, "getPlayerCampsite"); }

int LuaSymbols::spriteIndexForSymbol(lua_State* L) { return luaMethodNotAvailable(className, "spriteIndexForSymbol"); }
int LuaSymbols::countDiscoveredSymbols(lua_State* L) { return luaMethodNotAvailable(className, "countDiscoveredSymbols"); }
int LuaSymbols::getDiscoveredSymbol(lua_State* L) { return luaMethodNotAvailable(className, "getDiscoveredSymbol"); }
int LuaSymbols::definitionForSymbol(lua_State* L) { return luaMethodNotAvailable(className, "definitionForSymbol"); }
int LuaSymbols::defineSymbol(lua_State* L) { return luaMethodNotAvailable(className, "defineSymbol"); }

int LuaLocalization::getTranslation(lua_State* L) { return luaMethodNotAvailable(className, "getTranslation"); }

int LuaTravelScreen::setDepartureId(lua_State* L) { return luaMethodNotAvailable(className, "setDepartureId"); }
int LuaTravelScreen::setDestinationId(lua_State* L) { return luaMethodNotAvailable(className, "setDestinationId"); }
int LuaTravelScreen::setTravelCost(lua_State* L) { return luaMethodNotAvailable(className, "setTravelCost"); }
int LuaTravelScreen::setDestinationName(lua_State* L) { return luaMethodNotAvailable(className, "setDestinationName"); }
int LuaTravelScreen::getDepartureId(lua_State* L) { return luaMethodNotAvailable(className, "getDepartureId"); }
int LuaTravelScreen::getDestinationId(lua_State* L) { return luaMethodNotAvailable(className, "getDestinationId"); }
int LuaTravelScreen::onComplete(lua_State* L) { return luaMethodNotAvailable(className, "onComplete"); }

namespace {

// An index outside the 64 entries reads nil and writes nothing; a non-number reads as 0.
bool statisticsIndex(lua_State* L, int& index) {
    int isNumber = 0;
    lua_Integer value = lua_tointegerx(L, 1, &isNumber);
    // A call without arguments, or with a text such as "x", therefore reaches entry 0.
    if (!isNumber) value = 0;
    index = static_cast<int>(value);
    // Tests the full-width value, not the narrowed index: 4294967296 would narrow to 0 and look
    // valid, but is refused here.
    return value >= 0 && value < 64;
}

// A whole argument cut to 32 bits, or 0 when it is no number or was not passed. Going through the
// unsigned type keeps the low 32 bits, so 4294967295 becomes -1.
int argumentInt(lua_State* L, int argument) {
    int isNumber = 0;
    lua_Integer value = lua_tointegerx(L, argument, &isNumber);
    return isNumber ? static_cast<int32_t>(static_cast<uint32_t>(value)) : 0;
}

} // namespace

int LuaStatistics::getVar1(lua_State* L) {
    int index = 0;
    if (!statisticsIndex(L, index)) {
        // Nil tells the script that the index was out of range, which a 0 could not, as 0 is also
        // a possible entry.
        lua_pushnil(L);
        return 1;
    }
    // The entry is shown to scripts without a sign: a stored -1 reads as 65535. This undoes the
    // conversion in setVar1, so values from 0 to 65535 come back as they were set.
    return luaPushUShort(L, static_cast<uint16_t>(object->var1[index]));
}
int LuaStatistics::getVar2(lua_State* L) {
    int index = 0;
    if (!statisticsIndex(L, index)) {
        lua_pushnil(L);
        return 1;
    }
    // Keeps the sign, unlike getVar1: a stored -1 reads as -1.
    return luaPushInt(L, object->var2[index]);
}
int LuaStatistics::getVar3(lua_State* L) {
    int index = 0;
    if (!statisticsIndex(L, index)) {
        // Same rule as in the other two getters: one nil result, never an empty return.
        lua_pushnil(L);
        return 1;
    }
    return luaPushFloat(L, object->var3[index]);
}
int LuaStatistics::setVar1(lua_State* L) {
    int index = 0;
    // Keeps the low 16 bits and stores them as a signed value: 65535 is stored as -1, and 70000 as
    // 4464. An index out of range drops the write without telling the script.
    if (statisticsIndex(L, index)) object->var1[index] = static_cast<int16_t>(static_cast<uint16_t>(argumentInt(L, 2) & 0xFFFF));
    return 0;
}
int LuaStatistics::setVar2(lua_State* L) {
    int index = 0;
    // Takes all 32 bits without the narrowing of setVar1. A value that is not a number writes 0
    // and does not leave the old entry.
    if (statisticsIndex(L, index)) object->var2[index] = argumentInt(L, 2);
    return 0;
}
int LuaStatistics::setVar3(lua_State* L) {
    int index = 0;
    // Lua's number is narrowed to float, so a value such as 0.1 reads back slightly changed. No
    // flag is asked for, because a value that is no number simply writes 0.
    if (statisticsIndex(L, index)) object->var3[index] = static_cast<float>(lua_tonumberx(L, 2, nullptr));
    return 0;
}

int LuaMapObjCamp::instance(lua_State* L) {
    // Nil when the binding holds no camp, by the same rule as the other instance methods.
    if (!object) lua_pushnil(L);
    else lua_pushlightuserdata(L, object);
    return 1;
}
int LuaMapObjCamp::getInventory(lua_State* L) { return luaMethodNotAvailable(className, "getInventory"); }
int LuaMapObjCamp::buildHousing(lua_State* L) { return luaMethodNotAvailable(className, "buildHousing"); }
int LuaMapObjCamp::startCooking(lua_State* L) { return luaMethodNotAvailable(className, "startCooking"); }
int LuaMapObjCamp::hasFire(lua_State* L) { return luaMethodNotAvailable(className, "hasFire"); }


// Each line makes the compiler generate the members of LuaClassBinding for one class in this
// translation unit. There is one for every class with a methods table above, and a class added to
// this file needs its own line to be generated here. They stand last, after the tables and the
// member functions have been defined.
template class LuaClassBinding<LuaGame>;
template class LuaClassBinding<LuaHandler>;
template class LuaClassBinding<LuaUtils>;
template class LuaClassBinding<LuaSpriteManager>;
template class LuaClassBinding<LuaSoundManager>;
template class LuaClassBinding<LuaSound>;
template class LuaClassBinding<LuaViewport>;
template class LuaClassBinding<LuaParty>;
template class LuaClassBinding<LuaVarStore>;
template class LuaClassBinding<LuaInventory>;
template class LuaClassBinding<LuaInventoryItem>;
template class LuaClassBinding<LuaShip>;
template class LuaClassBinding<LuaPlayer>;
template class LuaClassBinding<LuaPlayerParams>;
template class LuaClassBinding<LuaTownState>;
template class LuaClassBinding<LuaQuests>;
template class LuaClassBinding<LuaWorldInstance>;
template class LuaClassBinding<LuaSymbols>;
template class LuaClassBinding<LuaLocalization>;
template class LuaClassBinding<LuaTravelScreen>;
template class LuaClassBinding<LuaStatistics>;
template class LuaClassBinding<LuaMapObjCamp>;
