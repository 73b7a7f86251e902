/*
 * Implements the methods a Lua script can call on the game's GUI, widgets, lists and list rows. A
 * call arrives with its arguments on the Lua stack, is turned into a call on the wrapped object,
 * and leaves its results on the stack with their count as the return value. Parameter tables are
 * first read into plain structs, and pointers from scripts are compared with known objects before
 * use. Sizes given by scripts are unscaled and are multiplied or divided by scaleFactor at this
 * border. The method tables near the end link script names to these functions, so a method and its
 * entry must change together.
 */
#include "script/InterfaceBindings.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>

#include "app/Game.h"
#include "app/core/Helpers.h"
#include "app/core/SoundManager.h"
#include "app/core/SpriteManager.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/List.h"
#include "gui/ListDataSource.h"
#include "gui/Table.h"
#include "gui/TextField.h"
#include "gui/Widget.h"
#include "gui/Window.h"
#include "ui/GUI.h"
#include "script/GameBindings.h"
#include "script/LuaValues.h"
#include "script/ScriptHost.h"

using namespace game;

namespace {

// The integer argument at a position (0 when it is missing or no number).
int intArgument(lua_State* L, int index) { return static_cast<int>(lua_tointeger(L, index)); }

// The integer on top of the stack.
int topInteger(lua_State* L) {
    // Starts at 0, so a read that leaves the variable untouched gives 0. Unlike intArgument this
    // looks at the top of the stack, which inside a table walk is the value just visited.
    int32_t value = 0;
    luaReadInt(L, value);
    return value;
}

// A point for the script, built by the script's own Vector2:new; a plain {x, y} table when the
// script state has no Vector2 class.
int pushVector2(lua_State* L, int x, int y) {
    // Asking for the global on each call means a script that replaces Vector2 gets points of its
    // own new class.
    lua_getglobal(L, "Vector2");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "new");
        if (lua_isfunction(L, -1)) {
            // The class goes in again as the first argument, because Vector2:new(x, y) is short
            // for Vector2.new(Vector2, x, y). The stack now holds class, new, class; with x and y
            // added the call takes three arguments.
            lua_pushvalue(L, -2);
            lua_pushinteger(L, x);
            lua_pushinteger(L, y);
            if (pcallReporting(L, 3, 1) == LUA_OK) {
                // The class lies under the new point; removing it leaves the point alone on top as
                // the single result.
                lua_remove(L, -2); // the Vector2 class
                return 1;
            }
        } else {
            // Drops the field "new" that is no function, so the class is on top again for the pop
            // below.
            lua_pop(L, 1);
        }
    }
    // Reached when Vector2 is no table, has no function "new", or its call failed. What is on top
    // makes way for the plain table.
    lua_pop(L, 1);
    // No array part and room for two named fields, so filling in x and y needs no rehash.
    lua_createtable(L, 0, 2);
    luaSetFieldInt(L, "x", x);
    luaSetFieldInt(L, "y", y);
    return 1;
}

// Takes the function on top of the stack into a script callback slot of a widget, releasing
// the function the slot held.
int storeWidgetCallback(lua_State* L, gui::Widget* widget, int slot) {
    // Without an argument there is nothing to store and the slot keeps its function.
    if (lua_gettop(L) == 0) return 0;
    // luaL_ref pops the value and keeps it in the registry, so the garbage collector can't take it
    // while the widget holds the number. The type is not checked: for nil luaL_ref stores nothing
    // and returns LUA_REFNIL, which is -1, the value reloadData takes as "no function".
    widget->setLuaRef(slot, L, luaL_ref(L, LUA_REGISTRYINDEX));
    return 0;
}

} // namespace

// A sprite reference from a script: only a record of the sprite manager is taken, anything
// else (a stale or foreign pointer) counts as none, so the widgets never draw garbage.
SpriteRecord* spriteArgument(lua_State* L) {
    // Reads the top of the stack, so callers must have the sprite value there and not at some
    // other position.
    void* pointer = nullptr;
    luaReadPointer(L, pointer);
    Game* g = contextGame();
    // Without a game or a sprite manager no pointer can be verified, so the answer is none, even
    // for one that would be good later.
    if (!pointer || !g || !g->spriteManager) return nullptr;
    // A linear search over all groups that compares addresses only. The script's pointer is never
    // dereferenced, so even one to freed memory can be tested here.
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (SpriteRecord* record : g->spriteManager->groupSprites(group))
            if (record == pointer) return record;
    return nullptr;
}

namespace {

// The fields of a table row parameter table ({"column", "text", "value", "icon", "textAlignment"}).
struct TableRowArguments {
    // Also the value for a missing field or a missing table, so a row without "column" goes to
    // column 0.
    int column = 0;
    std::string text;
    double value = 0.0;
    // Second reading of the same "value" field. addItemIVal uses this one and addItemDVal the
    // double, so neither has to convert the other's number.
    int32_t intValue = 0;
    SpriteRecord* icon = nullptr;
    uint8_t textAlignment = 0;
};

// Pushes t[key] without metamethods, so reading the table raises no script error.
void pushRawField(lua_State* L, int table, const char* key) {
    // Pushing the key moves every relative index by one, so table must be an absolute index; -1
    // would point at the key itself. The value replaces the key on top and stays there until the
    // caller removes it.
    lua_pushstring(L, key);
    lua_rawget(L, table);
}

// Collects the fields by name instead of walking the table, so the order in which the script wrote
// them has no influence. The values pile up on the stack while reading and are dropped together at
// the end.
TableRowArguments readTableRowArguments(lua_State* L) {
    TableRowArguments row;
    // Only the top argument is looked at. If it is no table the defaults go back to the caller,
    // which then still adds a row: column 0 with an empty text.
    if (lua_gettop(L) == 0 || !lua_istable(L, -1)) return row;
    // With the table on top, the height of the stack is its absolute index, which stays right
    // while fields are pushed above it.
    const int table = lua_gettop(L);
    pushRawField(L, table, "column");
    row.column = intArgument(L, -1);
    pushRawField(L, table, "text");
    luaReadString(L, row.text);
    pushRawField(L, table, "value");
    row.value = lua_tonumber(L, -1);
    // Converted straight from the Lua value and not from row.value, so a large integer doesn't
    // lose digits on the way through a double.
    row.intValue = static_cast<int32_t>(lua_tointeger(L, -1));
    pushRawField(L, table, "icon");
    // spriteArgument reads the top, which is the field just pushed; a value that is no known
    // sprite leaves the row without an icon.
    row.icon = spriteArgument(L);
    pushRawField(L, table, "textAlignment");
    // Cut to 8 bits: 1 stays 1, while 256 would become 0 and -1 would become 255.
    row.textAlignment = static_cast<uint8_t>(intArgument(L, -1));
    // Cuts the stack back to the table whatever number of field values lies above it, so a field
    // added to the list needs no pop of its own.
    lua_settop(L, table);
    return row;
}

// Second half of adding a table row. The add methods of the table take only column, text and
// value, so icon and alignment are written into the item they return.
void finishTableRow(gui::ListDataItem* item, const TableRowArguments& row) {
    // The add methods give null for a column that does not exist.
    if (!item) return;
    item->icon = row.icon;
    item->textAlignment = row.textAlignment;
}

} // namespace

// The bodies of this template are kept here and not in the header. The method tables below take
// their addresses, and that is what instantiates them for each widget class.
template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::instance(lua_State* L) {
    // This method tests object itself and answers nil for none, and its entries in the method
    // tables are the ones that carry false as a third value. The script gets the bare address,
    // which is the form scheduleForDeletion accepts.
    if (!this->object) lua_pushnil(L);
    else lua_pushlightuserdata(L, this->object);
    return 1;
}

// From here to hide, the shared widget methods answer through luaMethodNotAvailable and read
// neither object nor the Lua stack themselves. Derived::className makes the answer name the
// concrete widget class. The method name is a plain string, so it has to be kept equal to the name
// in the method tables by hand.
template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::getX(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "getX");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::getY(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "getY");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::getWidth(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "getWidth");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::getHeight(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "getHeight");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::getType(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "getType");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::getID(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "getID");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::getTag(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "getTag");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::isVisible(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "isVisible");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::isEnabled(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "isEnabled");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::countChildren(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "countChildren");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::removeChildren(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "removeChildren");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::bringToFront(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "bringToFront");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::getParent(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "getParent");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::getChildWidget(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "getChildWidget");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::getWidgetWithID(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "getWidgetWithID");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::setX(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "setX");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::setY(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "setY");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::setWidth(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "setWidth");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::setHeight(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "setHeight");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::setIsVisible(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "setIsVisible");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::setIsEnabled(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "setIsEnabled");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::addWidget(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "addWidget");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::show(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "show");
}

template <class Derived, class T, int... OwnTypes>
int WidgetBinding<Derived, T, OwnTypes...>::hide(lua_State* L) {
    return luaMethodNotAvailable(Derived::className, "hide");
}

// Returns a Vector2 in real pixels, or in script units when the one argument is true. With a scale
// factor of 2, a screen of 1920 by 1080 gives 960 by 540.
int LuaGUI::getScreenSize(lua_State* L) {
    const sf::Vector2u size = object->getScreenSize();
    // The sizes are unsigned; they become int before the division and for the integer array that
    // luaPushScriptInstance takes.
    int values[2] = {static_cast<int>(size.x), static_cast<int>(size.y)};
    // The flag counts only when it is the single argument; with two or more the pixel size is
    // returned.
    if (lua_gettop(L) == 1 && lua_toboolean(L, 1)) {
        values[0] /= scaleFactor();
        values[1] /= scaleFactor();
    }
    return luaPushScriptInstance(L, "Vector2", values, 2);
}

// Works out where a window of the wanted size would lie and returns it as a Rect, without creating
// a window. With a scale factor of 2, a width of 300 is asked for as 600 pixels, and a resulting
// width of 600 goes back as 300.
int LuaGUI::getWindowRect(lua_State* L) {
    // What an absent field means: no width or height wanted, and the middle third as vertical
    // place.
    int width = 0, height = 0, verticalAlign = WINDOW_MIDDLE_THIRD;
    bool fullScreen = false;
    if (lua_istable(L, -1)) {
        // Fixed before the walk, because lua_next keeps key and value on the stack and -1 would no
        // longer mean the table.
        const int table = lua_absindex(L, -1);
        lua_pushnil(L);
        while (lua_next(L, table)) {
            // Keys of another type are skipped before lua_tostring sees them. It would turn a
            // number key into a string in place, and lua_next would then lose its position in the
            // table.
            if (lua_type(L, -2) == LUA_TSTRING) {
                const char* key = lua_tostring(L, -2);
                // Only the two lengths are scaled; fullScreen is a flag and verticalAlign one of
                // the WINDOW_ constants. Unknown names are ignored.
                if (std::strcmp(key, "width") == 0) width = static_cast<int>(lua_tointeger(L, -1)) * scaleFactor();
                else if (std::strcmp(key, "height") == 0) height = static_cast<int>(lua_tointeger(L, -1)) * scaleFactor();
                else if (std::strcmp(key, "fullScreen") == 0) fullScreen = lua_toboolean(L, -1) != 0;
                else if (std::strcmp(key, "verticalAlign") == 0) verticalAlign = static_cast<int>(lua_tointeger(L, -1));
            }
            // Removes the value but leaves the key, from which lua_next finds the following entry.
            lua_pop(L, 1);
        }
    }
    // Both calls take the height first and the width last, with the alignment between them.
    // Swapping the two sizes would still compile.
    const WindowRect rect = fullScreen ? object->createWindowRectFullScreen(height, verticalAlign, width)
                                       : object->getWindowRect(height, verticalAlign, width);
    const int s = scaleFactor();
    // Integer division drops the remainder: with a factor of 2, a width of 601 pixels is reported
    // as 300.
    const int values[4] = {rect.x / s, rect.y / s, rect.width / s, rect.height / s};
    return luaPushScriptInstance(L, "Rect", values, 4);
}

int LuaGUI::setIsCursorVisible(lua_State* L) {
    // Lua's notion of truth applies: nil, false or no argument hides the cursor, while every other
    // value, even 0, shows it.
    object->setIsCursorVisible(lua_toboolean(L, 1) != 0);
    return 0;
}

int LuaGUI::getRootWidget(lua_State* L) {
    const int count = lua_gettop(L);
    std::printf("getRootWidget: %d\n", count);
    // No argument is passed on as -1, which differs from an argument that is no number: that one
    // reads as 0.
    const int index = count > 0 ? static_cast<int>(lua_tointeger(L, 1)) : -1;
    gui::Widget* root = object->getRootWidget(index);
    // A missing root gives plain nil, so the script can test the result with a simple comparison;
    // it does not go through luaPushPointer.
    if (!root) {
        lua_pushnil(L);
        return 1;
    }
    return luaPushPointer(L, root);
}

int LuaGUI::scheduleForDeletion(lua_State* L) {
    if (lua_gettop(L) == 0) return 0;
    // A stale or foreign pointer is not a widget of ours: nothing happens.
    void* widget = lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr;
    // The address is looked up among the live widgets before it is cast. A void pointer carries no
    // type, so the cast is valid only for an address recorded as a Widget. A value that is no
    // light userdata has already become null above.
    if (widget && isScriptObjectLive(widget, ScriptObjectKind::Widget))
        object->scheduleForDeletion(static_cast<gui::Widget*>(widget));
    return 0;
}

int LuaGUI::triggerButtonClickEvent(lua_State* L) {
    if (lua_gettop(L) == 0) return 0;
    // Takes the last argument if there are several; one that is no number is sent as 0.
    object->triggerButtonClickEvent(static_cast<int>(lua_tointeger(L, -1)));
    return 0;
}

namespace {

// The fields the message methods read from their parameter table; "key" is translated and
// wins over "text".
struct MessageArguments {
    std::string text;
    std::string title;
    // -1 stands for "not given": the window then keeps the id it got when it was created. A script
    // therefore can't set -1 as an id.
    int id = -1;
    int type = 0;
    // Read by showMessageBox, which reacts to WINDOW_MIDDLE_THIRD alone. With this default the box
    // stays where it was put.
    int verticalAlign = WINDOW_BOTTOM_THIRD;
    // Handed to showInfoMessage as a float; the other message methods don't use it.
    double delay = 0.2;
    // The counterpart of verticalAlign for showInfoMessage, which centres its window when this is
    // true.
    bool middle = false;
    // showNotification passes on both this index and the sound pointer, so a script may name its
    // sound in either way. -1 and null mean that none was given.
    int soundIndex = -1;
    SoundSlot* sound = nullptr;
};

// A sound slot of the game's sound manager, given as a light pointer or a LuaSound object;
// anything else (a stale or foreign pointer) counts as none.
SoundSlot* soundArgument(lua_State* L, int index) {
    // Two forms are accepted. A light pointer is taken as it is; for a full userdata
    // luaL_testudata checks the type and returns null without raising an error, and the block
    // holds a pointer to the LuaSound, which may itself be null.
    const void* pointer = nullptr;
    if (lua_islightuserdata(L, index)) pointer = lua_touserdata(L, index);
    else if (auto** block = static_cast<LuaSound**>(luaL_testudata(L, index, LuaSound::className)))
        pointer = *block ? (*block)->wrappedAddress() : nullptr;
    Game* g = contextGame();
    if (!pointer || !g || !g->soundManager) return nullptr;
    // Goes through each bank up to its loaded count and compares addresses, so the script's
    // pointer is not followed. The slot returned is the manager's own pointer and not the
    // script's, which also gives it the right type.
    for (int bank = 0; bank < SoundManager::kBankCount; ++bank)
        for (int number = 0; number < g->soundManager->getLoadedCount(bank); ++number)
            if (g->soundManager->getSound(number, bank) == pointer) return g->soundManager->getSound(number, bank);
    return nullptr;
}

// Shared by the message methods, each of which uses just the fields it needs. Fields are read raw,
// so values that a metatable would supply through __index are not seen.
MessageArguments readMessageArguments(lua_State* L) {
    MessageArguments args;
    // Without a table the message is still shown by the callers, with empty text and the default
    // settings.
    if (lua_gettop(L) == 0 || !lua_istable(L, -1)) return args;
    // An absolute index is needed here: after "key" the stack height differs from case to case, as
    // a string stays on it and other values are popped.
    const int table = lua_gettop(L);
    pushRawField(L, table, "text");
    luaReadString(L, args.text);
    // Must come after "text", since a translated key overwrites what was read there. A script can
    // so give both, and the text counts only when the key is no string.
    pushRawField(L, table, "key");
    // The strict type test keeps numbers out; lua_isnumber and lua_tostring would convert, and a
    // number is no translation key here.
    if (lua_type(L, -1) == LUA_TSTRING) {
        std::string key;
        luaReadString(L, key);
        args.text = translate(key);
    } else {
        lua_pop(L, 1);
    }
    pushRawField(L, table, "title");
    luaReadString(L, args.title);
    pushRawField(L, table, "id");
    // The test separates a missing number from a real 0: without it an absent id would become 0
    // and overwrite the window's id. Strings that hold a number, such as "5", pass too.
    if (lua_isnumber(L, -1)) args.id = intArgument(L, -1);
    pushRawField(L, table, "type");
    if (lua_isnumber(L, -1)) args.type = intArgument(L, -1);
    pushRawField(L, table, "verticalAlign");
    if (lua_isnumber(L, -1)) args.verticalAlign = intArgument(L, -1);
    pushRawField(L, table, "delay");
    if (lua_isnumber(L, -1)) args.delay = lua_tonumber(L, -1);
    pushRawField(L, table, "middle");
    // No test is needed, because an absent field is nil and so reads as false, the default.
    args.middle = lua_toboolean(L, -1) != 0;
    pushRawField(L, table, "soundIndex");
    if (lua_isnumber(L, -1)) args.soundIndex = intArgument(L, -1);
    pushRawField(L, table, "sound");
    args.sound = soundArgument(L, -1);
    // Up to ten field values lie above the table by now, which fits in the 20 free slots Lua
    // grants a C function. A much longer list of fields would need lua_checkstack.
    lua_settop(L, table);
    return args;
}

// Moves a window to the vertical middle of the screen.
void centreVertically(GUI* gui, gui::Widget* window) {
    // Made signed before the subtraction, so a window taller than the screen gives a negative
    // distance and not a huge positive one.
    const int screenHeight = static_cast<int>(gui->getScreenSize().y);
    // Half the free height goes above the window, with fractions cut off: 1080 - 301 = 779 gives
    // 389. A window of 1200 on the same screen gets -60 and sticks out equally at both ends. The
    // height must be final before this call.
    window->setY(static_cast<int>((screenHeight - window->height) * 0.5), true);
}

} // namespace

// Creates the box first and then adjusts it, because id and position are not among the values the
// GUI call takes. The script gets the window back and can pass it on, for example to
// scheduleForDeletion.
int LuaGUI::showMessageBox(lua_State* L) {
    const MessageArguments args = readMessageArguments(L);
    gui::Window* window = object->showMessageBox(args.title, args.text, args.type);
    if (args.id != -1) window->id = args.id;
    // Any other alignment leaves the box where the GUI placed it.
    if (args.verticalAlign == WINDOW_MIDDLE_THIRD) centreVertically(object, window);
    return luaPushPointer(L, window);
}

// Works like showMessageBox, but gives nothing back to the script, with or without a window.
int LuaGUI::showInfoMessage(lua_State* L) {
    const MessageArguments args = readMessageArguments(L);
    gui::Window* window = object->showInfoMessage(args.text, static_cast<float>(args.delay));
    // The GUI may answer with no window; id and centring then have nothing to act on.
    if (!window) return 0;
    if (args.id != -1) window->id = args.id;
    if (args.middle) centreVertically(object, window);
    return 0;
}

// A second script name for the same behaviour, so a change to showInfoMessage reaches callers of
// both.
int LuaGUI::showInformation(lua_State* L) { return showInfoMessage(L); }

int LuaGUI::showNotification(lua_State* L) {
    const MessageArguments args = readMessageArguments(L);
    // Of the message fields just text, sound and soundIndex matter here; title, id and placement
    // are ignored.
    object->showNotification(args.text, args.sound, args.soundIndex);
    return 0;
}

// (name [, create]): create counts only when exactly two arguments are given.
int LuaGUI::loadScriptedInterface(lua_State* L) {
    const int count = lua_gettop(L);
    std::printf("argumentCount %d\n", count);
    if (count == 0) return 0;
    const char* text = lua_tostring(L, 1);
    // lua_tostring gives null for a value that is neither string nor number, and a std::string
    // must not be built from null. Such a name is passed on as an empty one.
    const std::string name = text ? text : "";
    const bool create = count == 2 && lua_toboolean(L, 2) != 0;
    std::printf("loadScriptedInterface(%s, %d)\n", name.c_str(), create ? 1 : 0);
    object->loadScriptedInterface(name, create);
    // The script gets a null object reference on every path with arguments, whatever the loading
    // did; only a call without arguments returns no value at all.
    return luaPushPointer(L, nullptr);
}

// The data source has its own copy of the widgets' instance method, with the same rule of nil for
// no object.
int LuaListDataSource::instance(lua_State* L) {
    if (!object) lua_pushnil(L);
    else lua_pushlightuserdata(L, object);
    return 1;
}
int LuaListDataSource::removeAllItems(lua_State* L) {
    object->removeAllItems();
    return 0;
}
int LuaListDataSource::removeItemAtIndex(lua_State* L) {
    // A missing or non-numeric index reads as 0 and is passed on as 0, so a call without an
    // argument is not the same as no call.
    object->removeItemAtIndex(intArgument(L, 1));
    return 0;
}
int LuaListDataSource::countItems(lua_State* L) { return luaPushInt(L, object->countItems()); }
// A null object reference for an index outside the rows.
int LuaListDataSource::getItemAtIndex(lua_State* L) {
    return luaPushPointer(L, object->getItemAtIndex(intArgument(L, 1)));
}
int LuaListDataSource::getLastItem(lua_State* L) { return luaPushPointer(L, object->getLastItem()); }
// {text, key, str1, icon, accessoryType, iValue1}: of "text" and "key" the one visited last
// gives the title.
int LuaListDataSource::addItem(lua_State* L) {
    // The values are gathered first and the row is added after the walk, since the title is needed
    // to create it. Whatever the table lacks stays empty or 0.
    std::string title, str1;
    SpriteRecord* icon = nullptr;
    int accessory = 0, iValue1 = 0;
    // Without a table an empty row is still added and returned.
    if (lua_gettop(L) > 0 && lua_istable(L, -1)) {
        const int table = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, table)) {
            // Only string keys are converted; lua_tostring on a number key would change it in
            // place and disturb lua_next.
            if (lua_type(L, -2) == LUA_TSTRING) {
                const std::string key = lua_tostring(L, -2);
                if (key == "text") luaReadString(L, title);
                else if (key == "key") {
                    // Lua does not define the order of a table walk, so when a table holds both
                    // "text" and "key" the winner can't be predicted. This differs from the
                    // message methods, where "key" wins.
                    std::string textKey;
                    luaReadString(L, textKey);
                    title = translate(textKey);
                } else if (key == "str1") luaReadString(L, str1);
                else if (key == "icon") icon = spriteArgument(L);
                else if (key == "accessoryType") accessory = topInteger(L);
                else if (key == "iValue1") iValue1 = topInteger(L);
            }
            // Takes off exactly one value, so the read helpers used above have to leave the stack
            // as they found it.
            lua_pop(L, 1);
        }
    }
    // The source creates the row and hands back its pointer; the remaining fields are written into
    // it directly.
    gui::ListDataItem* item = object->addItem(title, 0);
    item->icon = icon;
    item->str1 = str1;
    // Cut to 8 bits, so 256 becomes 0 and -1 becomes 255.
    item->accessoryType = static_cast<uint8_t>(accessory);
    item->iValue1 = iValue1;
    // With this reference the script can go on to set the fields that the table doesn't cover,
    // such as dValue1 or enabled.
    return luaPushPointer(L, item);
}

// Each row field reads without an argument and takes the top argument when there is one.
int LuaListDataItem::title(lua_State* L) {
    // The read helper writes straight into the row through a reference, so the change needs no
    // further call.
    return lua_gettop(L) ? luaReadString(L, object->title) : luaPushString(L, object->title);
}
int LuaListDataItem::dValue1(lua_State* L) {
    // The count of arguments alone chooses between reading and writing. An explicit nil is an
    // argument too and takes the writing path.
    return lua_gettop(L) ? luaReadDouble(L, object->dValue1) : luaPushDouble(L, object->dValue1);
}
int LuaListDataItem::dValue2(lua_State* L) {
    return lua_gettop(L) ? luaReadDouble(L, object->dValue2) : luaPushDouble(L, object->dValue2);
}
int LuaListDataItem::dValue3(lua_State* L) {
    return lua_gettop(L) ? luaReadDouble(L, object->dValue3) : luaPushDouble(L, object->dValue3);
}
int LuaListDataItem::iValue1(lua_State* L) {
    // The integer fields follow the same pattern as the double ones, with the int helpers matching
    // their type.
    return lua_gettop(L) ? luaReadInt(L, object->iValue1) : luaPushInt(L, object->iValue1);
}
int LuaListDataItem::iValue2(lua_State* L) {
    return lua_gettop(L) ? luaReadInt(L, object->iValue2) : luaPushInt(L, object->iValue2);
}
int LuaListDataItem::iValue3(lua_State* L) {
    return lua_gettop(L) ? luaReadInt(L, object->iValue3) : luaPushInt(L, object->iValue3);
}
int LuaListDataItem::icon(lua_State* L) {
    // The pointer goes out as a reference that can be given to another row's icon later, where
    // spriteArgument checks it again.
    if (!lua_gettop(L)) return luaPushPointer(L, object->icon);
    // Any value that is no sprite of the manager, nil included, removes the icon.
    object->icon = spriteArgument(L);
    return 0;
}
int LuaListDataItem::str1(lua_State* L) {
    return lua_gettop(L) ? luaReadString(L, object->str1) : luaPushString(L, object->str1);
}
// 255 ("none") reads as -1.
int LuaListDataItem::overwriteTextColorIndex(lua_State* L) {
    // The byte is stored unsigned but shown signed: 0 to 127 read the same, 200 reads as -56.
    if (!lua_gettop(L)) return luaPushChar(L, static_cast<int8_t>(object->overwriteTextColorIndex));
    int8_t value = 0;
    luaReadChar(L, value);
    // The reverse conversion restores the stored byte: -1 becomes 255 and -56 becomes 200, so a
    // value that was read can be written back unchanged.
    object->overwriteTextColorIndex = static_cast<uint8_t>(value);
    return 0;
}
int LuaListDataItem::textAlignment(lua_State* L) {
    // Unlike overwriteTextColorIndex this goes through the unsigned helpers, so 255 reads as 255.
    return lua_gettop(L) ? luaReadUChar(L, object->textAlignment) : luaPushUChar(L, object->textAlignment);
}
int LuaListDataItem::accessoryType(lua_State* L) {
    return lua_gettop(L) ? luaReadUChar(L, object->accessoryType) : luaPushUChar(L, object->accessoryType);
}
int LuaListDataItem::special(lua_State* L) {
    // Signed for the script and unsigned in the row, as with overwriteTextColorIndex: a stored 255
    // reads as -1, and writing -1 stores 255 again.
    if (!lua_gettop(L)) return luaPushChar(L, static_cast<int8_t>(object->special));
    int8_t value = 0;
    luaReadChar(L, value);
    object->special = static_cast<uint8_t>(value);
    return 0;
}
int LuaListDataItem::enabled(lua_State* L) {
    return lua_gettop(L) ? luaReadBool(L, object->enabled) : luaPushBool(L, object->enabled);
}

int LuaButton::setTitle(lua_State* L) { return luaMethodNotAvailable(className, "setTitle"); }
int LuaButton::setImage(lua_State* L) { return luaMethodNotAvailable(className, "setImage"); }
// What a slot number means depends on the widget: slot 0 is the click here, the selection for a
// list, the reload for a table and the closing for a window. The numbers must match those under
// which the widget looks up its function.
int LuaButton::onClick(lua_State* L) { return storeWidgetCallback(L, object, 0); }
// Declared by the button itself, this hides the shared setWidth of WidgetBinding, and so does
// setHeight below. The button's method table therefore points to these two.
int LuaButton::setWidth(lua_State* L) { return luaMethodNotAvailable(className, "setWidth"); }
int LuaButton::setHeight(lua_State* L) { return luaMethodNotAvailable(className, "setHeight"); }

int LuaList::getSelectedRow(lua_State* L) { return luaPushInt(L, object->selectedRow); }
int LuaList::getDataSource(lua_State* L) {
    // The class is named by a string, so the compiler will not notice if the binding is renamed.
    luaPushObject(L, object->dataSource, "LuaListDataSource");
    return 1;
}
// Does the same as selectRow under a second name; both leave the checking of the row number to the
// list.
int LuaList::setSelectedRow(lua_State* L) {
    object->selectRow(intArgument(L, 1));
    return 0;
}
int LuaList::selectRow(lua_State* L) {
    object->selectRow(intArgument(L, 1));
    return 0;
}
// Script sizes are unscaled.
int LuaList::fitToContent(lua_State* L) {
    // Resizes first and then reports the resulting size, which comes in real pixels and has to be
    // divided for the script. With a factor of 2, 301 by 90 pixels is returned as 150 by 45.
    const sf::Vector2i size = object->fitToContent();
    const int s = scaleFactor();
    return pushVector2(L, size.x / s, size.y / s);
}
// Slot 0 holds the selection function and slot 1 the double click, so one can be replaced without
// touching the other.
int LuaList::onItemSelected(lua_State* L) { return storeWidgetCallback(L, object, 0); }
int LuaList::onItemDoubleClicked(lua_State* L) { return storeWidgetCallback(L, object, 1); }

int LuaTable::addColumn(lua_State* L) {
    // The script's number is unscaled: 120 with a scale factor of 2 reaches the table as 240.
    object->addColumn(topInteger(L) * scaleFactor());
    return 0;
}
int LuaTable::removeAllRows(lua_State* L) {
    object->removeAllRows();
    return 0;
}
// A column that does not exist takes no row.
int LuaTable::addItemDVal(lua_State* L) {
    const TableRowArguments row = readTableRowArguments(L);
    // Adding and finishing are one step, so the row has its icon and alignment before the script
    // continues. A null from addItemDVal is caught in finishTableRow.
    finishTableRow(object->addItemDVal(row.column, row.text, row.value, 0), row);
    return 0;
}
int LuaTable::addItemIVal(lua_State* L) {
    const TableRowArguments row = readTableRowArguments(L);
    // Passes the integer reading of "value"; the rest matches addItemDVal.
    finishTableRow(object->addItemIVal(row.column, row.text, row.intValue, 0), row);
    return 0;
}
int LuaTable::addItem(lua_State* L) {
    const TableRowArguments row = readTableRowArguments(L);
    // A "value" field in the table is read but plays no part here.
    finishTableRow(object->addItem(row.column, row.text, 0), row);
    return 0;
}
int LuaTable::setSelectedRow(lua_State* L) {
    object->setSelectedRow(topInteger(L));
    return 0;
}
int LuaTable::getSelectedRow(lua_State* L) { return luaPushInt(L, object->getSelectedRow()); }
int LuaTable::getColumnCount(lua_State* L) { return luaPushInt(L, object->getColumnCount()); }
int LuaTable::getColumn(lua_State* L) {
    // A column is itself a list, so the script can use the list methods on it, for instance
    // getDataSource to reach its rows.
    luaPushObject(L, object->getColumn(topInteger(L)), "LuaList");
    return 1;
}
int LuaTable::onReloadData(lua_State* L) { return storeWidgetCallback(L, object, 0); }
// The reload function runs on the calling script state; without one nothing happens.
int LuaTable::reloadData(lua_State* L) {
    // -1 marks an empty slot. It is also the number luaL_ref gives for nil, so onReloadData(nil)
    // switches reloading off.
    if (object->luaRefs[0] == -1) return 0;
    // Fetches the function by the number that storeWidgetCallback put into slot 0. The registry is
    // shared by all coroutines of a Lua state, so it doesn't matter which of them stored it.
    lua_rawgeti(L, LUA_REGISTRYINDEX, object->luaRefs[0]);
    // Called without arguments and with results dropped, so the function has to find the table by
    // itself, for example as an upvalue.
    pcallReporting(L, 0, 0);
    return 0;
}
// Slot 1, as slot 0 of a table belongs to the reload function.
int LuaTable::onRowSelected(lua_State* L) { return storeWidgetCallback(L, object, 1); }

int LuaWindow::onClose(lua_State* L) { return storeWidgetCallback(L, object, 0); }

// The argument is stored as a reference like an event function; it is not read as a text at this
// point.
int LuaText::content(lua_State* L) { return storeWidgetCallback(L, object, 0); }
int LuaText::setText(lua_State* L) { return luaMethodNotAvailable(className, "setText"); }
int LuaText::getTextBoundsForLine(lua_State* L) { return luaMethodNotAvailable(className, "getTextBoundsForLine"); }
int LuaText::startAnimation(lua_State* L) { return luaMethodNotAvailable(className, "startAnimation"); }
int LuaText::stopAnimation(lua_State* L) { return luaMethodNotAvailable(className, "stopAnimation"); }
int LuaText::pauseAnimation(lua_State* L) { return luaMethodNotAvailable(className, "pauseAnimation"); }
int LuaText::resumeAnimation(lua_State* L) { return luaMethodNotAvailable(className, "resumeAnimation"); }

int LuaTextField::setText(lua_State* L) {
    std::string text;
    // A number is written out as text, so 42 gives "42". Anything else, nil and booleans included,
    // leaves text empty and thereby clears the field.
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) text = lua_tostring(L, 1);
    object->setText(text, 0);
    return 0;
}
int LuaTextField::getText(lua_State* L) { return luaPushString(L, object->getText()); }
int LuaTextField::setHasFocus(lua_State* L) {
    // A call without an argument counts as false and takes the focus away.
    object->setHasFocus(lua_toboolean(L, 1) != 0);
    return 0;
}

int LuaProgressBar::setMinValue(lua_State* L) { return luaMethodNotAvailable(className, "setMinValue"); }
int LuaProgressBar::setMaxValue(lua_State* L) { return luaMethodNotAvailable(className, "setMaxValue"); }
int LuaProgressBar::setCurrentValue(lua_State* L) { return luaMethodNotAvailable(className, "setCurrentValue"); }
// Scripts use this spelling, and the table entry and the string here repeat it; correcting one
// place alone would break calls or make the answer misleading.
int LuaProgressBar::setBlinkingTreshold(lua_State* L) { return luaMethodNotAvailable(className, "setBlinkingTreshold"); }
int LuaProgressBar::getMinValue(lua_State* L) { return luaMethodNotAvailable(className, "getMinValue"); }
int LuaProgressBar::getMaxValue(lua_State* L) { return luaMethodNotAvailable(className, "getMaxValue"); }
int LuaProgressBar::getCurrentValue(lua_State* L) { return luaMethodNotAvailable(className, "getCurrentValue"); }

int LuaCheckBox::isOn(lua_State* L) { return luaPushBool(L, object->isOn()); }
// No event is sent.
int LuaCheckBox::setOn(lua_State* L) {
    // Truth as Lua sees it: setOn(0) switches the box on, since only nil and false count as false.
    object->setOn(lua_toboolean(L, 1) != 0);
    return 0;
}

int LuaImage::setSprite(lua_State* L) { return luaMethodNotAvailable(className, "setSprite"); }


// The first string of an entry is the name scripts use, so renaming it breaks them even though the
// C++ code still compiles. The pair of nulls ends the table in place of a length, so new entries
// must go before it.
const LuaMethod<LuaGUI> LuaGUI::methods[] = {
    {"getScreenSize", &LuaGUI::getScreenSize},
    {"getWindowRect", &LuaGUI::getWindowRect},
    {"setIsCursorVisible", &LuaGUI::setIsCursorVisible},
    {"loadInterface", &LuaGUI::loadInterface},
    {"loadScriptedInterface", &LuaGUI::loadScriptedInterface},
    {"showMessageBox", &LuaGUI::showMessageBox},
    {"showInformation", &LuaGUI::showInformation},
    {"showInfoMessage", &LuaGUI::showInfoMessage},
    {"showStoryText", &LuaGUI::showStoryText},
    {"isStoryTextShown", &LuaGUI::isStoryTextShown},
    {"onStoryTextClose", &LuaGUI::onStoryTextClose},
    {"showNotification", &LuaGUI::showNotification},
    {"getRootWidget", &LuaGUI::getRootWidget},
    {"scheduleForDeletion", &LuaGUI::scheduleForDeletion},
    {"triggerButtonClickEvent", &LuaGUI::triggerButtonClickEvent},
    {"createWidget", &LuaGUI::createWidget},
    {"createWindow", &LuaGUI::createWindow},
    {"createButton", &LuaGUI::createButton},
    {"createText", &LuaGUI::createText},
    {"createTextField", &LuaGUI::createTextField},
    {"createTextBlock", &LuaGUI::createTextBlock},
    {"createImage", &LuaGUI::createImage},
    {"createTable", &LuaGUI::createTable},
    {"createList", &LuaGUI::createList},
    {"createListDataSource", &LuaGUI::createListDataSource},
    {"createProgressBar", &LuaGUI::createProgressBar},
    {"createTitleBar", &LuaGUI::createTitleBar},
    {"createSeparator", &LuaGUI::createSeparator},
    {"createCheckBox", &LuaGUI::createCheckBox},
    {"doScreenTransition", &LuaGUI::doScreenTransition},
    {nullptr, nullptr},
};

// The false at "instance" sets it apart from the other entries: it is the method that copes with a
// missing object, while the rest use object without a test.
const LuaMethod<LuaListDataSource> LuaListDataSource::methods[] = {
    {"instance", &LuaListDataSource::instance, false},
    {"removeAllItems", &LuaListDataSource::removeAllItems},
    {"removeItemAtIndex", &LuaListDataSource::removeItemAtIndex},
    {"countItems", &LuaListDataSource::countItems},
    {"getItemAtIndex", &LuaListDataSource::getItemAtIndex},
    {"getLastItem", &LuaListDataSource::getLastItem},
    {"addItem", &LuaListDataSource::addItem},
    {nullptr, nullptr},
};

// Each entry serves both reading and writing, so there are no separate get and set names. Row
// objects offer no "instance".
const LuaMethod<LuaListDataItem> LuaListDataItem::methods[] = {
    {"title", &LuaListDataItem::title},
    {"dValue1", &LuaListDataItem::dValue1},
    {"dValue2", &LuaListDataItem::dValue2},
    {"dValue3", &LuaListDataItem::dValue3},
    {"iValue1", &LuaListDataItem::iValue1},
    {"iValue2", &LuaListDataItem::iValue2},
    {"iValue3", &LuaListDataItem::iValue3},
    {"icon", &LuaListDataItem::icon},
    {"str1", &LuaListDataItem::str1},
    {"overwriteTextColorIndex", &LuaListDataItem::overwriteTextColorIndex},
    {"textAlignment", &LuaListDataItem::textAlignment},
    {"accessoryType", &LuaListDataItem::accessoryType},
    {"special", &LuaListDataItem::special},
    {"enabled", &LuaListDataItem::enabled},
    {nullptr, nullptr},
};

// The entries from "instance" to "hide" are repeated in the table of each widget class, since
// tables don't inherit from each other. A new shared method must be entered in all of them, or
// some widgets will lack it.
const LuaMethod<LuaWidget> LuaWidget::methods[] = {
    {"instance", &LuaWidget::instance, false},
    {"getX", &LuaWidget::getX},
    {"getY", &LuaWidget::getY},
    {"getWidth", &LuaWidget::getWidth},
    {"getHeight", &LuaWidget::getHeight},
    {"getType", &LuaWidget::getType},
    {"getID", &LuaWidget::getID},
    {"getTag", &LuaWidget::getTag},
    {"isVisible", &LuaWidget::isVisible},
    {"isEnabled", &LuaWidget::isEnabled},
    {"countChildren", &LuaWidget::countChildren},
    {"removeChildren", &LuaWidget::removeChildren},
    {"bringToFront", &LuaWidget::bringToFront},
    {"getParent", &LuaWidget::getParent},
    {"getChildWidget", &LuaWidget::getChildWidget},
    {"getWidgetWithID", &LuaWidget::getWidgetWithID},
    {"setX", &LuaWidget::setX},
    {"setY", &LuaWidget::setY},
    {"setWidth", &LuaWidget::setWidth},
    {"setHeight", &LuaWidget::setHeight},
    {"setIsVisible", &LuaWidget::setIsVisible},
    {"setIsEnabled", &LuaWidget::setIsEnabled},
    {"addWidget", &LuaWidget::addWidget},
    {"show", &LuaWidget::show},
    {"hide", &LuaWidget::hide},
    {nullptr, nullptr},
};

// "setWidth" and "setHeight" look like shared entries but lead to the button's own versions.
const LuaMethod<LuaButton> LuaButton::methods[] = {
    {"instance", &LuaButton::instance, false},
    {"getX", &LuaButton::getX},
    {"getY", &LuaButton::getY},
    {"getWidth", &LuaButton::getWidth},
    {"getHeight", &LuaButton::getHeight},
    {"getType", &LuaButton::getType},
    {"getID", &LuaButton::getID},
    {"getTag", &LuaButton::getTag},
    {"isVisible", &LuaButton::isVisible},
    {"isEnabled", &LuaButton::isEnabled},
    {"countChildren", &LuaButton::countChildren},
    {"removeChildren", &LuaButton::removeChildren},
    {"bringToFront", &LuaButton::bringToFront},
    {"getParent", &LuaButton::getParent},
    {"getChildWidget", &LuaButton::getChildWidget},
    {"getWidgetWithID", &LuaButton::getWidgetWithID},
    {"setX", &LuaButton::setX},
    {"setY", &LuaButton::setY},
    {"setWidth", &LuaButton::setWidth},
    {"setHeight", &LuaButton::setHeight},
    {"setIsVisible", &LuaButton::setIsVisible},
    {"setIsEnabled", &LuaButton::setIsEnabled},
    {"addWidget", &LuaButton::addWidget},
    {"show", &LuaButton::show},
    {"hide", &LuaButton::hide},
    {"setTitle", &LuaButton::setTitle},
    {"setImage", &LuaButton::setImage},
    {"onClick", &LuaButton::onClick},
    {nullptr, nullptr},
};

// "setSelectedRow" and "selectRow" are two names for one action; both are kept here so that
// scripts can use either.
const LuaMethod<LuaList> LuaList::methods[] = {
    {"instance", &LuaList::instance, false},
    {"getX", &LuaList::getX},
    {"getY", &LuaList::getY},
    {"getWidth", &LuaList::getWidth},
    {"getHeight", &LuaList::getHeight},
    {"getType", &LuaList::getType},
    {"getID", &LuaList::getID},
    {"getTag", &LuaList::getTag},
    {"isVisible", &LuaList::isVisible},
    {"isEnabled", &LuaList::isEnabled},
    {"countChildren", &LuaList::countChildren},
    {"removeChildren", &LuaList::removeChildren},
    {"bringToFront", &LuaList::bringToFront},
    {"getParent", &LuaList::getParent},
    {"getChildWidget", &LuaList::getChildWidget},
    {"getWidgetWithID", &LuaList::getWidgetWithID},
    {"setX", &LuaList::setX},
    {"setY", &LuaList::setY},
    {"setWidth", &LuaList::setWidth},
    {"setHeight", &LuaList::setHeight},
    {"setIsVisible", &LuaList::setIsVisible},
    {"setIsEnabled", &LuaList::setIsEnabled},
    {"addWidget", &LuaList::addWidget},
    {"show", &LuaList::show},
    {"hide", &LuaList::hide},
    {"getSelectedRow", &LuaList::getSelectedRow},
    {"getDataSource", &LuaList::getDataSource},
    {"setSelectedRow", &LuaList::setSelectedRow},
    {"selectRow", &LuaList::selectRow},
    {"fitToContent", &LuaList::fitToContent},
    {"onItemSelected", &LuaList::onItemSelected},
    {"onItemDoubleClicked", &LuaList::onItemDoubleClicked},
    {nullptr, nullptr},
};

// "onReloadData" has to be called before "reloadData" has any effect, because it fills the slot
// the latter reads.
const LuaMethod<LuaTable> LuaTable::methods[] = {
    {"instance", &LuaTable::instance, false},
    {"getX", &LuaTable::getX},
    {"getY", &LuaTable::getY},
    {"getWidth", &LuaTable::getWidth},
    {"getHeight", &LuaTable::getHeight},
    {"getType", &LuaTable::getType},
    {"getID", &LuaTable::getID},
    {"getTag", &LuaTable::getTag},
    {"isVisible", &LuaTable::isVisible},
    {"isEnabled", &LuaTable::isEnabled},
    {"countChildren", &LuaTable::countChildren},
    {"removeChildren", &LuaTable::removeChildren},
    {"bringToFront", &LuaTable::bringToFront},
    {"getParent", &LuaTable::getParent},
    {"getChildWidget", &LuaTable::getChildWidget},
    {"getWidgetWithID", &LuaTable::getWidgetWithID},
    {"setX", &LuaTable::setX},
    {"setY", &LuaTable::setY},
    {"setWidth", &LuaTable::setWidth},
    {"setHeight", &LuaTable::setHeight},
    {"setIsVisible", &LuaTable::setIsVisible},
    {"setIsEnabled", &LuaTable::setIsEnabled},
    {"addWidget", &LuaTable::addWidget},
    {"show", &LuaTable::show},
    {"hide", &LuaTable::hide},
    {"addColumn", &LuaTable::addColumn},
    {"removeAllRows", &LuaTable::removeAllRows},
    {"addItemDVal", &LuaTable::addItemDVal},
    {"addItemIVal", &LuaTable::addItemIVal},
    {"addItem", &LuaTable::addItem},
    {"setSelectedRow", &LuaTable::setSelectedRow},
    {"getSelectedRow", &LuaTable::getSelectedRow},
    {"getColumnCount", &LuaTable::getColumnCount},
    {"getColumn", &LuaTable::getColumn},
    {"onReloadData", &LuaTable::onReloadData},
    {"reloadData", &LuaTable::reloadData},
    {"onRowSelected", &LuaTable::onRowSelected},
    {nullptr, nullptr},
};

// Adds the closing function to the shared entries; it is the only slot a script can fill for a
// window.
const LuaMethod<LuaWindow> LuaWindow::methods[] = {
    {"instance", &LuaWindow::instance, false},
    {"getX", &LuaWindow::getX},
    {"getY", &LuaWindow::getY},
    {"getWidth", &LuaWindow::getWidth},
    {"getHeight", &LuaWindow::getHeight},
    {"getType", &LuaWindow::getType},
    {"getID", &LuaWindow::getID},
    {"getTag", &LuaWindow::getTag},
    {"isVisible", &LuaWindow::isVisible},
    {"isEnabled", &LuaWindow::isEnabled},
    {"countChildren", &LuaWindow::countChildren},
    {"removeChildren", &LuaWindow::removeChildren},
    {"bringToFront", &LuaWindow::bringToFront},
    {"getParent", &LuaWindow::getParent},
    {"getChildWidget", &LuaWindow::getChildWidget},
    {"getWidgetWithID", &LuaWindow::getWidgetWithID},
    {"setX", &LuaWindow::setX},
    {"setY", &LuaWindow::setY},
    {"setWidth", &LuaWindow::setWidth},
    {"setHeight", &LuaWindow::setHeight},
    {"setIsVisible", &LuaWindow::setIsVisible},
    {"setIsEnabled", &LuaWindow::setIsEnabled},
    {"addWidget", &LuaWindow::addWidget},
    {"show", &LuaWindow::show},
    {"hide", &LuaWindow::hide},
    {"onClose", &LuaWindow::onClose},
    {nullptr, nullptr},
};

// "content" is the entry here that stores a reference in the widget; the ones after it answer
// through luaMethodNotAvailable.
const LuaMethod<LuaText> LuaText::methods[] = {
    {"instance", &LuaText::instance, false},
    {"getX", &LuaText::getX},
    {"getY", &LuaText::getY},
    {"getWidth", &LuaText::getWidth},
    {"getHeight", &LuaText::getHeight},
    {"getType", &LuaText::getType},
    {"getID", &LuaText::getID},
    {"getTag", &LuaText::getTag},
    {"isVisible", &LuaText::isVisible},
    {"isEnabled", &LuaText::isEnabled},
    {"countChildren", &LuaText::countChildren},
    {"removeChildren", &LuaText::removeChildren},
    {"bringToFront", &LuaText::bringToFront},
    {"getParent", &LuaText::getParent},
    {"getChildWidget", &LuaText::getChildWidget},
    {"getWidgetWithID", &LuaText::getWidgetWithID},
    {"setX", &LuaText::setX},
    {"setY", &LuaText::setY},
    {"setWidth", &LuaText::setWidth},
    {"setHeight", &LuaText::setHeight},
    {"setIsVisible", &LuaText::setIsVisible},
    {"setIsEnabled", &LuaText::setIsEnabled},
    {"addWidget", &LuaText::addWidget},
    {"show", &LuaText::show},
    {"hide", &LuaText::hide},
    {"content", &LuaText::content},
    {"setText", &LuaText::setText},
    {"getTextBoundsForLine", &LuaText::getTextBoundsForLine},
    {"startAnimation", &LuaText::startAnimation},
    {"stopAnimation", &LuaText::stopAnimation},
    {"pauseAnimation", &LuaText::pauseAnimation},
    {"resumeAnimation", &LuaText::resumeAnimation},
    {nullptr, nullptr},
};

// The three entries after the shared ones act on the field directly, and none of them stores a
// function.
const LuaMethod<LuaTextField> LuaTextField::methods[] = {
    {"instance", &LuaTextField::instance, false},
    {"getX", &LuaTextField::getX},
    {"getY", &LuaTextField::getY},
    {"getWidth", &LuaTextField::getWidth},
    {"getHeight", &LuaTextField::getHeight},
    {"getType", &LuaTextField::getType},
    {"getID", &LuaTextField::getID},
    {"getTag", &LuaTextField::getTag},
    {"isVisible", &LuaTextField::isVisible},
    {"isEnabled", &LuaTextField::isEnabled},
    {"countChildren", &LuaTextField::countChildren},
    {"removeChildren", &LuaTextField::removeChildren},
    {"bringToFront", &LuaTextField::bringToFront},
    {"getParent", &LuaTextField::getParent},
    {"getChildWidget", &LuaTextField::getChildWidget},
    {"getWidgetWithID", &LuaTextField::getWidgetWithID},
    {"setX", &LuaTextField::setX},
    {"setY", &LuaTextField::setY},
    {"setWidth", &LuaTextField::setWidth},
    {"setHeight", &LuaTextField::setHeight},
    {"setIsVisible", &LuaTextField::setIsVisible},
    {"setIsEnabled", &LuaTextField::setIsEnabled},
    {"addWidget", &LuaTextField::addWidget},
    {"show", &LuaTextField::show},
    {"hide", &LuaTextField::hide},
    {"setText", &LuaTextField::setText},
    {"getText", &LuaTextField::getText},
    {"setHasFocus", &LuaTextField::setHasFocus},
    {nullptr, nullptr},
};

const LuaMethod<LuaProgressBar> LuaProgressBar::methods[] = {
    {"instance", &LuaProgressBar::instance, false},
    {"getX", &LuaProgressBar::getX},
    {"getY", &LuaProgressBar::getY},
    {"getWidth", &LuaProgressBar::getWidth},
    {"getHeight", &LuaProgressBar::getHeight},
    {"getType", &LuaProgressBar::getType},
    {"getID", &LuaProgressBar::getID},
    {"getTag", &LuaProgressBar::getTag},
    {"isVisible", &LuaProgressBar::isVisible},
    {"isEnabled", &LuaProgressBar::isEnabled},
    {"countChildren", &LuaProgressBar::countChildren},
    {"removeChildren", &LuaProgressBar::removeChildren},
    {"bringToFront", &LuaProgressBar::bringToFront},
    {"getParent", &LuaProgressBar::getParent},
    {"getChildWidget", &LuaProgressBar::getChildWidget},
    {"getWidgetWithID", &LuaProgressBar::getWidgetWithID},
    {"setX", &LuaProgressBar::setX},
    {"setY", &LuaProgressBar::setY},
    {"setWidth", &LuaProgressBar::setWidth},
    {"setHeight", &LuaProgressBar::setHeight},
    {"setIsVisible", &LuaProgressBar::setIsVisible},
    {"setIsEnabled", &LuaProgressBar::setIsEnabled},
    {"addWidget", &LuaProgressBar::addWidget},
    {"show", &LuaProgressBar::show},
    {"hide", &LuaProgressBar::hide},
    {"setMinValue", &LuaProgressBar::setMinValue},
    {"setMaxValue", &LuaProgressBar::setMaxValue},
    {"setCurrentValue", &LuaProgressBar::setCurrentValue},
    {"setBlinkingTreshold", &LuaProgressBar::setBlinkingTreshold},
    {"getMinValue", &LuaProgressBar::getMinValue},
    {"getMaxValue", &LuaProgressBar::getMaxValue},
    {"getCurrentValue", &LuaProgressBar::getCurrentValue},
    {nullptr, nullptr},
};

// Holds the shared entries alone, but still needs a table of its own because the member pointers
// belong to this class.
const LuaMethod<LuaTitleBar> LuaTitleBar::methods[] = {
    {"instance", &LuaTitleBar::instance, false},
    {"getX", &LuaTitleBar::getX},
    {"getY", &LuaTitleBar::getY},
    {"getWidth", &LuaTitleBar::getWidth},
    {"getHeight", &LuaTitleBar::getHeight},
    {"getType", &LuaTitleBar::getType},
    {"getID", &LuaTitleBar::getID},
    {"getTag", &LuaTitleBar::getTag},
    {"isVisible", &LuaTitleBar::isVisible},
    {"isEnabled", &LuaTitleBar::isEnabled},
    {"countChildren", &LuaTitleBar::countChildren},
    {"removeChildren", &LuaTitleBar::removeChildren},
    {"bringToFront", &LuaTitleBar::bringToFront},
    {"getParent", &LuaTitleBar::getParent},
    {"getChildWidget", &LuaTitleBar::getChildWidget},
    {"getWidgetWithID", &LuaTitleBar::getWidgetWithID},
    {"setX", &LuaTitleBar::setX},
    {"setY", &LuaTitleBar::setY},
    {"setWidth", &LuaTitleBar::setWidth},
    {"setHeight", &LuaTitleBar::setHeight},
    {"setIsVisible", &LuaTitleBar::setIsVisible},
    {"setIsEnabled", &LuaTitleBar::setIsEnabled},
    {"addWidget", &LuaTitleBar::addWidget},
    {"show", &LuaTitleBar::show},
    {"hide", &LuaTitleBar::hide},
    {nullptr, nullptr},
};

// There is no entry for a change function, so scripts learn the state by calling "isOn".
const LuaMethod<LuaCheckBox> LuaCheckBox::methods[] = {
    {"instance", &LuaCheckBox::instance, false},
    {"getX", &LuaCheckBox::getX},
    {"getY", &LuaCheckBox::getY},
    {"getWidth", &LuaCheckBox::getWidth},
    {"getHeight", &LuaCheckBox::getHeight},
    {"getType", &LuaCheckBox::getType},
    {"getID", &LuaCheckBox::getID},
    {"getTag", &LuaCheckBox::getTag},
    {"isVisible", &LuaCheckBox::isVisible},
    {"isEnabled", &LuaCheckBox::isEnabled},
    {"countChildren", &LuaCheckBox::countChildren},
    {"removeChildren", &LuaCheckBox::removeChildren},
    {"bringToFront", &LuaCheckBox::bringToFront},
    {"getParent", &LuaCheckBox::getParent},
    {"getChildWidget", &LuaCheckBox::getChildWidget},
    {"getWidgetWithID", &LuaCheckBox::getWidgetWithID},
    {"setX", &LuaCheckBox::setX},
    {"setY", &LuaCheckBox::setY},
    {"setWidth", &LuaCheckBox::setWidth},
    {"setHeight", &LuaCheckBox::setHeight},
    {"setIsVisible", &LuaCheckBox::setIsVisible},
    {"setIsEnabled", &LuaCheckBox::setIsEnabled},
    {"addWidget", &LuaCheckBox::addWidget},
    {"show", &LuaCheckBox::show},
    {"hide", &LuaCheckBox::hide},
    {"isOn", &LuaCheckBox::isOn},
    {"setOn", &LuaCheckBox::setOn},
    {nullptr, nullptr},
};

const LuaMethod<LuaImage> LuaImage::methods[] = {
    {"instance", &LuaImage::instance, false},
    {"getX", &LuaImage::getX},
    {"getY", &LuaImage::getY},
    {"getWidth", &LuaImage::getWidth},
    {"getHeight", &LuaImage::getHeight},
    {"getType", &LuaImage::getType},
    {"getID", &LuaImage::getID},
    {"getTag", &LuaImage::getTag},
    {"isVisible", &LuaImage::isVisible},
    {"isEnabled", &LuaImage::isEnabled},
    {"countChildren", &LuaImage::countChildren},
    {"removeChildren", &LuaImage::removeChildren},
    {"bringToFront", &LuaImage::bringToFront},
    {"getParent", &LuaImage::getParent},
    {"getChildWidget", &LuaImage::getChildWidget},
    {"getWidgetWithID", &LuaImage::getWidgetWithID},
    {"setX", &LuaImage::setX},
    {"setY", &LuaImage::setY},
    {"setWidth", &LuaImage::setWidth},
    {"setHeight", &LuaImage::setHeight},
    {"setIsVisible", &LuaImage::setIsVisible},
    {"setIsEnabled", &LuaImage::setIsEnabled},
    {"addWidget", &LuaImage::addWidget},
    {"show", &LuaImage::show},
    {"hide", &LuaImage::hide},
    {"setSprite", &LuaImage::setSprite},
    {nullptr, nullptr},
};


// Explicit instantiation generates every member of LuaClassBinding for the class in this
// translation unit, where the method tables are defined. A new binding class needs its own line
// here besides its table.
template class LuaClassBinding<LuaGUI>;
template class LuaClassBinding<LuaWidget>;
template class LuaClassBinding<LuaButton>;
template class LuaClassBinding<LuaList>;
template class LuaClassBinding<LuaTable>;
template class LuaClassBinding<LuaWindow>;
template class LuaClassBinding<LuaText>;
template class LuaClassBinding<LuaTextField>;
template class LuaClassBinding<LuaProgressBar>;
template class LuaClassBinding<LuaTitleBar>;
template class LuaClassBinding<LuaCheckBox>;
template class LuaClassBinding<LuaImage>;
// The last two wrap no widget, so they take no part in WidgetBinding, but they are bound to Lua
// through the same class template.
template class LuaClassBinding<LuaListDataSource>;
template class LuaClassBinding<LuaListDataItem>;
