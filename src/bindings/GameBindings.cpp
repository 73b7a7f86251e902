// The game object and its play statistics. Scripts call every method with a dot and no self
// argument: gGame.getSeason().
#include "bindings/GameBindings.h"

#include <lua.hpp>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <cstdio>
#include <string>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "map/party/Party.h"
#include "map/view/Viewport.h"
#include "script/LuaTables.h"
#include "script/LuaValues.h"
#include "bindings/MediaBindings.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

// The statistics index in argument 1: outside the 64 entries it reads nil and writes nothing.
bool statisticsIndex(lua_State* L, int& index) {
    index = luaArg::integer(L, 1, "index");
    return index >= 0 && index < 64;
}

template <class Entry, class Push>
int pushStatistic(lua_State* L, const Entry (&entries)[64], Push push) {
    int index = 0;
    if (!statisticsIndex(L, index)) {
        lua_pushnil(L);
        return 1;
    }
    return push(L, entries[index]);
}

// The metatable of the blocks through which a script state owns the string tables its scripts
// load: collecting a block (at the latest when the state closes) deletes its table.
constexpr const char* kLocalizationOwner = "LuaGame.localizationOwner";

int deleteOwnedLocalization(lua_State* L) {
    auto** block = static_cast<Localization**>(luaL_testudata(L, 1, kLocalizationOwner));
    if (block && *block) {
        delete *block;
        *block = nullptr;
    }
    return 0;
}

// A new block, anchored in the registry for the life of the state, that will own a table.
Localization** newLocalizationOwner(lua_State* L) {
    auto** block = static_cast<Localization**>(lua_newuserdata(L, sizeof(Localization*)));
    *block = nullptr;
    if (luaL_newmetatable(L, kLocalizationOwner)) {
        lua_pushcfunction(L, &deleteOwnedLocalization);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    luaL_ref(L, LUA_REGISTRYINDEX);
    return block;
}

} // namespace

// game.getDifficulty() -> integer
int LuaGame::getDifficulty(lua_State* L) { return luaPushInt(L, object->difficulty); }
// game.getSeason() -> integer (0-3)
int LuaGame::getSeason(lua_State* L) { return luaPushInt(L, object->season); }
// game.getState() -> integer
int LuaGame::getState(lua_State* L) { return luaPushInt(L, object->state); }
// game.readLocalizationFile(code, file) -> a new table for LuaLocalization: data/<file> read
// directly when it ends in ".dat", else data/<file>/<code>/strings.dat. The script state owns
// the table; it goes when the state closes.
int LuaGame::readLocalizationFile(lua_State* L) {
    const char* code = luaArg::text(L, 1, "code").data();
    const char* file = luaArg::text(L, 2, "file").data();
    // The owning block first: a script error while it is made leaves nothing behind.
    Localization** owner = newLocalizationOwner(L);
    *owner = new Localization(object);
    (*owner)->loadFile(resourcePath() + "data/" + file, code);
    return luaPushPointer(L, *owner);
}
// game.fillRect({x, y, width, height, colorIndex}): window pixels, unscaled; white without a
// colour index.
int LuaGame::fillRect(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    if (!object->window) return 0;
    sf::RectangleShape shape(sf::Vector2f(0.0f, 0.0f));
    shape.setOutlineThickness(0.0f);
    shape.setPosition(static_cast<float>(luaTable::get<int32_t>(L, table, "x", 0)),
                      static_cast<float>(luaTable::get<int32_t>(L, table, "y", 0)));
    shape.setSize(sf::Vector2f(static_cast<float>(luaTable::get<int32_t>(L, table, "width", 0)),
                               static_cast<float>(luaTable::get<int32_t>(L, table, "height", 0))));
    int32_t colorIndex = 0;
    if (luaTable::check(L, table, "colorIndex", colorIndex) != luaTable::Field::Missing && object->spriteManager)
        shape.setFillColor(object->spriteManager->paletteColor(colorIndex));
    object->window->draw(shape);
    return 0;
}
// game.drawSprite(sprite, {x, y}): a missing coordinate keeps the sprite's own; the sprite keeps
// the new position.
int LuaGame::drawSprite(lua_State* L) {
    SpriteRecord* record = spriteArgument(L, 1);
    const int table = luaTable::parameters(L, 2);
    if (!record || !record->sprite || !object->window) return 0;
    sf::Vector2f position = record->sprite->getPosition();
    int32_t coordinate = 0;
    if (luaTable::check(L, table, "x", coordinate) != luaTable::Field::Missing) position.x = static_cast<float>(coordinate);
    coordinate = 0;
    if (luaTable::check(L, table, "y", coordinate) != luaTable::Field::Missing) position.y = static_cast<float>(coordinate);
    record->sprite->setPosition(position);
    object->window->draw(*record->sprite);
    return 0;
}
// game.endCurrentMiniGame(): never at once, the overlay may be the caller.
int LuaGame::endCurrentMiniGame(lua_State* L) {
    object->endCurrentMiniGame(false);
    return 0;
}
// game.goIntoExplorationMode({x, y, direction}): the tile and heading of the party's first vessel.
// Without a vessel nobody would be placed on the map: a script error, and the state stays.
int LuaGame::goIntoExplorationMode(lua_State* L) {
    if (!object->party || object->party->vessels.empty())
        return luaL_error(L, "LuaGame.goIntoExplorationMode: the party has no vessel to land");
    const int table = luaTable::parameters(L, 1);
    EntryPoint entry;
    entry.x = luaTable::get<int32_t>(L, table, "x", 0);
    entry.y = luaTable::get<int32_t>(L, table, "y", 0);
    entry.direction = luaTable::get<int32_t>(L, table, "direction", 0);
    object->goIntoExplorationMode({entry});
    return 0;
}
// game.exitExplorationMode(): only from a local map (the tutorial's is one); elsewhere the
// controller's members and sectors are not the game's, and the state stays.
int LuaGame::exitExplorationMode(lua_State* L) {
    if (object->state != STATE_EXPLORATION && object->state != STATE_TUTORIAL)
        return luaL_error(L, "LuaGame.exitExplorationMode: not on a local map (state %d)", object->state);
    object->logic->exitExplorationMode(true);
    return 0;
}
// game.setViewportUserControllable(on)
int LuaGame::setViewportUserControllable(lua_State* L) {
    object->viewport->userControllable = luaArg::flag(L, 1, "on");
    return 0;
}
// game.requestFullScreenUI()
int LuaGame::requestFullScreenUI(lua_State* L) {
    object->relayoutRequested = true;
    return 0;
}
// game.getStatistics() -> the record the script wraps in LuaStatistics
int LuaGame::getStatistics(lua_State* L) {
    luaPushObject(L, &object->statistics, "LuaStatistics");
    return 1;
}
// game.generateWorld({width, height, numberOfTemples, numberOfVillages, perlinOctaves,
//                     perlinFrequency, perlinAmplitude, perlinThreshold [, season]})
int LuaGame::generateWorld(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    // Bounded before anything changes: a world past a new game's size, or noise of thousands
    // of octaves, would have the generator run for hours or run out of memory, and the size
    // is kept in 16 bits.
    const struct {
        const char* key;
        int most;
    } bounded[] = {{"width", kMaxGeneratedWorldSide},
                   {"height", kMaxGeneratedWorldSide},
                   {"perlinOctaves", kMaxPerlinOctaves}};
    for (const auto& field : bounded) {
        const double value = luaTable::get<double>(L, table, field.key, 0.0);
        if (!(value >= 0.0 && value <= field.most))
            return luaL_error(L, "LuaGame.generateWorld: %s must be 0-%d, not %f", field.key, field.most, value);
    }
    // The season picks a palette: only 0-3 are seasons.
    int32_t season = 0;
    const luaTable::Field seasonField = luaTable::check(L, table, "season", season);
    if (seasonField != luaTable::Field::Missing) {
        if (seasonField == luaTable::Field::WrongType) season = -1;
        if (season >= 0 && season <= 3)
            object->season = static_cast<uint8_t>(season);
        else
            std::printf("(LuaGame) generateWorld: the season must be 0-3; it stays %d\n", object->season);
    }
    // A key the table leaves out takes the value of a new game's world; the threshold, which a
    // new game keeps, stays the world's.
    auto integer = [&](const char* key, int32_t missing) { return luaTable::get<int32_t>(L, table, key, missing); };
    auto number = [&](const char* key, float missing) { return luaTable::get<float>(L, table, key, missing); };
    object->generateWorld(integer("width", NewGameWorld::width), integer("height", NewGameWorld::height),
                          integer("numberOfTemples", NewGameWorld::temples),
                          integer("numberOfVillages", NewGameWorld::villages),
                          integer("perlinOctaves", NewGameWorld::octaves),
                          number("perlinFrequency", NewGameWorld::frequency),
                          number("perlinAmplitude", NewGameWorld::amplitude),
                          number("perlinThreshold", object->world->generationArguments.perlinThreshold));
    return 0;
}
// game.showCharacterCreation()
int LuaGame::showCharacterCreation(lua_State* L) {
    object->showCharacterCreation();
    return 0;
}

// game.getMode() -> 0 for the world of a new game, 1 for a world a script asked for
int LuaGame::getMode(lua_State* L) { return luaPushInt(L, object->world ? object->world->generationArguments.scripted : 0); }
// game.isMouseButtonPressed(button) -> boolean; 0 left, 1 right, 2 middle
int LuaGame::isMouseButtonPressed(lua_State* L) {
    const int button = luaArg::integer(L, 1, "button");
    return luaPushBool(L, button >= 0 && button < sf::Mouse::ButtonCount &&
                              sf::Mouse::isButtonPressed(static_cast<sf::Mouse::Button>(button)));
}
// game.isKeyPressed(key) -> boolean, by the keyboard's key code
int LuaGame::isKeyPressed(lua_State* L) {
    const int key = luaArg::integer(L, 1, "key");
    return luaPushBool(L, key >= 0 && key < sf::Keyboard::KeyCount &&
                              sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key)));
}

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

// statistics.getVar1(index) -> integer (0-65535), or nil outside 0-63
int LuaStatistics::getVar1(lua_State* L) {
    return pushStatistic(L, object->var1,
                         [](lua_State* S, int16_t value) { return luaPushUShort(S, static_cast<uint16_t>(value)); });
}
// statistics.getVar2(index) -> integer, or nil outside 0-63
int LuaStatistics::getVar2(lua_State* L) { return pushStatistic(L, object->var2, &luaPushInt); }
// statistics.getVar3(index) -> number, or nil outside 0-63
int LuaStatistics::getVar3(lua_State* L) { return pushStatistic(L, object->var3, &luaPushFloat); }
// statistics.setVar1(index, value): the low 16 bits
int LuaStatistics::setVar1(lua_State* L) {
    int index = 0;
    const int32_t value = luaArg::integer(L, 2, "value");
    if (statisticsIndex(L, index)) object->var1[index] = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
    return 0;
}
// statistics.setVar2(index, value)
int LuaStatistics::setVar2(lua_State* L) {
    int index = 0;
    const int32_t value = luaArg::integer(L, 2, "value");
    if (statisticsIndex(L, index)) object->var2[index] = value;
    return 0;
}
// statistics.setVar3(index, value)
int LuaStatistics::setVar3(lua_State* L) {
    int index = 0;
    const double value = luaArg::number(L, 2, "value");
    if (statisticsIndex(L, index)) object->var3[index] = static_cast<float>(value);
    return 0;
}

const LuaMethod<LuaStatistics> LuaStatistics::methods[] = {
    {"getVar1", &LuaStatistics::getVar1},
    {"getVar2", &LuaStatistics::getVar2},
    {"getVar3", &LuaStatistics::getVar3},
    {"setVar1", &LuaStatistics::setVar1},
    {"setVar2", &LuaStatistics::setVar2},
    {"setVar3", &LuaStatistics::setVar3},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaGame>;
template class LuaClassBinding<LuaStatistics>;
