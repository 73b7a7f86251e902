// The GUI. Scripts call every method with a dot and no self argument: gui.getScreenSize().
#include "bindings/GuiBindings.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Panel.h"
#include "gui/controls/Separator.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "gui/windows/TitleBar.h"
#include "gui/controls/ValueBar.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "script/LuaTables.h"
#include "script/LuaValues.h"
#include "bindings/MediaBindings.h"
#include "ui/GUI.h"

using namespace game;

namespace {

// The fields the message methods read from their parameter table; "key" is translated and
// wins over "text".
struct MessageArguments {
    std::string text;
    std::string title;
    // -1 stands for "no id given": showMessageBox and showInfoMessage then leave the window's own
    // id as the GUI set it.
    int id = -1;
    int type = 0;
    // Read by showMessageBox alone, which reacts to WINDOW_MIDDLE_THIRD and to no other value, so
    // this default leaves the window where the GUI placed it.
    int verticalAlign = WINDOW_BOTTOM_THIRD;
    double delay = 0.2;
    bool middle = false;
    // The two sound fields are handed on by showNotification; the message windows ignore them.
    int soundIndex = -1;
    SoundSlot* sound = nullptr;
};

// Shared by the message box, the info message and the notification. One record serves them, so a
// key that a method has no use for is read and then ignored. Passing the field itself as the
// fallback keeps the struct's default when the key is missing.
MessageArguments readMessageArguments(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    MessageArguments args;
    args.text = luaTable::get<std::string>(L, table, "text", {});
    // Only a text key is translated (a number is not).
    if (luaTable::type(L, table, "key") == LUA_TSTRING)
        args.text = translate(luaTable::get<std::string>(L, table, "key", {}));
    args.title = luaTable::get<std::string>(L, table, "title", {});
    args.id = luaTable::get(L, table, "id", args.id);
    args.type = luaTable::get(L, table, "type", args.type);
    args.verticalAlign = luaTable::get(L, table, "verticalAlign", args.verticalAlign);
    args.delay = luaTable::get(L, table, "delay", args.delay);
    args.middle = luaTable::get(L, table, "middle", args.middle);
    args.soundIndex = luaTable::get(L, table, "soundIndex", args.soundIndex);
    // soundArgument reads from a stack position, so the value is pushed first and popped
    // afterwards to leave the stack as it was.
    luaTable::push(L, table, "sound");
    args.sound = soundArgument(L, -1);
    lua_pop(L, 1);
    return args;
}

// Moves a window to the vertical middle of the screen.
void centreVertically(GUI* gui, gui::Widget* window) {
    // The screen size is unsigned. Without the cast, a window taller than the screen would wrap to
    // a huge number instead of giving a negative y: screen 600 and window 700 give -50, while
    // screen 600 and window 200 give 200.
    const int screenHeight = static_cast<int>(gui->getScreenSize().y);
    window->setY(static_cast<int>((screenHeight - window->height) * 0.5), true);
}

// The widget factory: every create method reads one parameter table and builds its widget
// through the GUI's factories, then places, names and binds it.

// The working record of one create call, with the defaults of a missing key.
struct WidgetParameters {
    // Pixels by the time buildWidget sees them: readKey multiplies the single keys by the scale
    // factor, while a rectangle is stored unscaled.
    int x = 0, y = 0, width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    // These tell a missing key from an explicit 0. The title bar and the vertical separator choose
    // their own defaults when the flag is false.
    bool xSet = false, widthSet = false;
    // For font and the two colours -1 means "not given". The builder of the widget type puts in
    // its own default, such as font 2 for a button and 0 for a text or a list.
    int font = -1;
    int color = -1;
    int selectionColor = -1;
    int visibleRows = 0;
    int selectedRow = -1;
    gui::Widget* parent = nullptr;
    bool noStyle = false;
    bool on = false;
    bool outline = false;
    bool visible = true;
    bool noParent = false;
    bool showSelection = true;
    bool bindClose = false;
    bool bindConfirmation = false;
    bool showSeparator = true;
    bool vertical = false;
    int debugData = 0;
    // Stays in script units, unlike width and height; the list multiplies it by the scale factor
    // when it works out its height.
    int rowHeight = 13;
    int textIndent = 0;
    int maxLength = 32;
    bool chromeless = false;
    std::string idName;
    int idNumber = -1;
    int flags = 1;
    std::string caption;
    SpriteRecord* image = nullptr;
    SpriteRecord* backgroundImage = nullptr;
    SoundSlot* sound = nullptr;
    gui::ListDataSource* dataSource = nullptr;
    int hAlign = 0;
    // Serves two purposes: the vertical alignment inside a text, and the screen placement that
    // getWindowRect receives for a window.
    int vAlign = 11;
    int textFlags = gui::TEXT_WRAP;
    double value = 50.0, minValue = 0.0, maxValue = 100.0, blink = -1.0;
    bool clickRepeat = false;
    float clickRepeatSpeed = 0.095f;
    bool shadow = false;
    int shadowColor = 0;
    int shadowDirection = 0;
};

// Lets several spellings of a key reach one field. The comparison is exact, including case.
bool keyIs(const char* key, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::strcmp(key, name) == 0) return true;
    return false;
}

// The three readers take the value on top of the stack and fall back to zero or empty text, not to
// the default in WidgetParameters. A maxLength that cannot be converted therefore becomes 0, not
// 32.
int integerValue(lua_State* L) { return luaTable::value<int>(L, -1, 0); }

double numberValue(lua_State* L) { return luaTable::value<double>(L, -1, 0.0); }

std::string textValue(lua_State* L) { return luaTable::value<std::string>(L, -1, {}); }

// The live object of a kind behind the light pointer on top of the stack, or null.
template <class T>
T* liveValue(lua_State* L, ScriptObjectKind kind) {
    // A light pointer carries neither a type nor a lifetime, so it is looked up among the live
    // objects of the wanted kind before the cast. A stale pointer or one of another kind ends up
    // as null, just like a missing key.
    void* pointer = luaTable::value<void*>(L, -1, nullptr);
    return pointer && isScriptObjectLive(pointer, kind) ? static_cast<T*>(pointer) : nullptr;
}

// Called by createWidgetFromTable for one key at a time, with the key's value on top of the stack.
// Unknown keys fall through without an error. When two spellings of a field, or a rectangle and a
// single x, are both given, the one visited last wins, and Lua does not define the order in which
// a table is visited.
void readKey(lua_State* L, const char* key, WidgetParameters& p) {
    // Positions, sizes and offsets come in script units and are stored in pixels: with a factor of
    // 2, x = 10 is stored as 20.
    const int s = scaleFactor();
    if (keyIs(key, {"x"})) {
        p.x = integerValue(L) * s;
        p.xSet = true;
    } else if (keyIs(key, {"y"})) p.y = integerValue(L) * s;
    else if (keyIs(key, {"width"})) {
        p.width = integerValue(L) * s;
        p.widthSet = true;
    } else if (keyIs(key, {"height"})) p.height = integerValue(L) * s;
    else if (keyIs(key, {"offsetX"})) p.offsetX = integerValue(L) * s;
    else if (keyIs(key, {"offsetY"})) p.offsetY = integerValue(L) * s;
    else if (keyIs(key, {"font", "fontIndex"})) p.font = integerValue(L);
    else if (keyIs(key, {"color", "colorIndex"})) p.color = integerValue(L);
    else if (keyIs(key, {"selectionColor", "selectionColorIndex"})) p.selectionColor = integerValue(L);
    else if (keyIs(key, {"visibleRows"})) p.visibleRows = integerValue(L);
    else if (keyIs(key, {"selected", "selectedRow"})) p.selectedRow = integerValue(L);
    else if (keyIs(key, {"parent"})) p.parent = liveValue<gui::Widget>(L, ScriptObjectKind::Widget);
    else if (keyIs(key, {"noStyle"})) p.noStyle = lua_toboolean(L, -1);
    else if (keyIs(key, {"on"})) p.on = lua_toboolean(L, -1);
    else if (keyIs(key, {"drawOutline", "outline"})) p.outline = lua_toboolean(L, -1);
    else if (keyIs(key, {"visible"})) p.visible = lua_toboolean(L, -1);
    else if (keyIs(key, {"noParent"})) p.noParent = lua_toboolean(L, -1);
    else if (keyIs(key, {"showSelection"})) p.showSelection = lua_toboolean(L, -1);
    else if (keyIs(key, {"bindClose"})) p.bindClose = lua_toboolean(L, -1);
    else if (keyIs(key, {"bindConfirmation"})) p.bindConfirmation = lua_toboolean(L, -1);
    else if (keyIs(key, {"showSeparator"})) p.showSeparator = lua_toboolean(L, -1);
    else if (keyIs(key, {"vertical"})) p.vertical = lua_toboolean(L, -1);
    else if (keyIs(key, {"debugData"})) p.debugData = integerValue(L);
    else if (keyIs(key, {"rowHeight"})) p.rowHeight = integerValue(L);
    else if (keyIs(key, {"textIndent"})) p.textIndent = integerValue(L);
    else if (keyIs(key, {"maxLength"})) p.maxLength = integerValue(L);
    else if (keyIs(key, {"chromeless", "clearStyle", "borderless"})) p.chromeless = lua_toboolean(L, -1);
    else if (keyIs(key, {"id"})) {
        // The exact Lua type decides, because lua_isstring would also accept numbers: "12" becomes
        // a name and 12 a number.
        if (lua_type(L, -1) == LUA_TSTRING) p.idName = lua_tostring(L, -1);
        else if (lua_type(L, -1) == LUA_TNUMBER) p.idNumber = static_cast<int>(lua_tointeger(L, -1));
    } else if (keyIs(key, {"flags"})) p.flags = integerValue(L);
    else if (keyIs(key, {"title", "text"})) p.caption = textValue(L);
    else if (keyIs(key, {"image", "sprite"})) p.image = spriteValue(L, -1);
    else if (keyIs(key, {"backgroundImage", "backgroundSprite"})) p.backgroundImage = spriteValue(L, -1);
    else if (keyIs(key, {"sound"})) p.sound = liveValue<SoundSlot>(L, ScriptObjectKind::Sound);
    else if (keyIs(key, {"dataSource"}))
        p.dataSource = liveValue<gui::ListDataSource>(L, ScriptObjectKind::ListDataSource);
    else if (keyIs(key, {"horizontalAlign", "horizontalAlignment", "textAlign", "hAlign"})) p.hAlign = integerValue(L);
    else if (keyIs(key, {"verticalAlign", "verticalAlignment", "vAlign"})) p.vAlign = integerValue(L);
    else if (keyIs(key, {"textTransform"}))
        p.textFlags = textValue(L) == "uppercase" ? gui::TEXT_WRAP | gui::TEXT_UPPER_CASE : gui::TEXT_WRAP;
    else if (keyIs(key, {"value"})) p.value = numberValue(L);
    else if (keyIs(key, {"min"})) p.minValue = numberValue(L);
    else if (keyIs(key, {"max"})) p.maxValue = numberValue(L);
    else if (keyIs(key, {"blink"})) p.blink = numberValue(L);
    else if (keyIs(key, {"clickRepeat"})) {
        // Inside the callback -1 is the value of the sub-key, no longer the clickRepeat table.
        luaTable::forEach(L, -1, [&](const char* sub) {
            if (std::strcmp(sub, "enabled") == 0) p.clickRepeat = lua_toboolean(L, -1);
            else if (std::strcmp(sub, "speed") == 0) p.clickRepeatSpeed = static_cast<float>(numberValue(L));
            // Runs once per sub-key, so the first line printed may still show the other field at
            // its default.
            std::printf("buttonClickRepeatEnabled = %d  buttonClickRepeatSpeed = %f\n", p.clickRepeat ? 1 : 0,
                        static_cast<double>(p.clickRepeatSpeed));
        });
    } else if (keyIs(key, {"shadow"})) {
        // A plain shadow = true is ignored; the shadow needs a table. An empty table is enough and
        // gives colour 0 and direction 0.
        if (!lua_istable(L, -1)) return;
        p.shadow = true;
        luaTable::forEach(L, -1, [&](const char* sub) {
            if (std::strcmp(sub, "color") == 0) p.shadowColor = integerValue(L);
            else if (std::strcmp(sub, "direction") == 0) p.shadowDirection = integerValue(L);
        });
    } else if (keyIs(key, {"rectangle", "rect"})) {
        // {x, y, width, height} as a list or by name, taken as they stand.
        if (!lua_istable(L, -1)) return;
        // names and fields run in parallel: entry i of both belongs to list position i + 1, as Lua
        // lists count from 1.
        const char* names[4] = {"x", "y", "width", "height"};
        int* fields[4] = {&p.x, &p.y, &p.width, &p.height};
        for (int i = 0; i < 4; ++i) {
            // With the list value pushed, the rectangle table moves from -1 to -2, which is where
            // the lookup by name expects it. The pop brings it back to -1 for the next round.
            lua_rawgeti(L, -1, i + 1);
            // The list position comes first, then the name, then 0. {10, 20, width = 50} gives x
            // 10, y 20, width 50 and height 0; a part left out is set to 0 even if a single key
            // had filled it before.
            if (!luaTable::convert(L, -1, *fields[i])) *fields[i] = luaTable::get<int>(L, -2, names[i], 0);
            lua_pop(L, 1);
        }
        // Set even when x or width was left out, so a title bar given a rectangle keeps that x and
        // width instead of its own defaults.
        p.xSet = p.widthSet = true;
    }
}

// Common part of texts and text fields. It returns the exact type, so that the caller can go on to
// set fields that belong to one of them, such as maxLength.
template <class T>
T* styledTextFromParameters(GUI* gui, WidgetParameters& p, const sf::IntRect& rect) {
    if (p.font == -1) p.font = 0;
    if (p.color == -1) p.color = 3;
    T* text = nullptr;
    // Resolved at compile time: an ordinary if would have to compile both assignments for either
    // T, although the two factories build different types.
    if constexpr (std::is_same_v<T, gui::TextField>) text = gui->createTextField(p.color, p.font, rect, "", -1, 0);
    else text = gui->createStyledText(p.color, p.font, rect, "", -1, 0);
    // The widget is created empty and gets its caption here, because the wrap and upper-case flags
    // travel with setText.
    text->setText(p.caption, p.textFlags);
    text->vAlign = p.vAlign;
    text->hAlign = p.hAlign;
    if (p.shadow) text->setShadow(true, p.shadowDirection, p.shadowColor);
    return text;
}

// Creates the widget and sets what is special to its type; id, visibility, parent and bindings
// follow in createWidgetFromTable. p is changed on the way, as missing values are replaced by the
// defaults of the type. block matters to WIDGET_TEXT alone.
gui::Widget* buildWidget(GUI* gui, int type, WidgetParameters& p, bool block) {
    const int s = scaleFactor();
    // Offsets add to the position: x = 10 and offsetX = 3 at a factor of 2 give 20 + 6 = 26. x, y
    // and rect are fixed here, so a default put into p further down does not reach them.
    const int x = p.x + p.offsetX;
    const int y = p.y + p.offsetY;
    const sf::IntRect rect(x, y, p.width, p.height);
    switch (type) {
    case gui::WIDGET_PLAIN: {
        gui::Widget* widget = gui->createWidget(x, y);
        widget->setWidth(p.width, true);
        widget->setHeight(p.height, true);
        return widget;
    }
    case gui::WIDGET_IMAGE: return gui->createImage(x, y, p.image);
    case gui::WIDGET_BUTTON: {
        if (p.font == -1) p.font = 2;
        if (p.color == -1) p.color = 3;
        gui::Button* button = nullptr;
        // An image replaces the caption: font, colour and backgroundImage have no effect on such a
        // button.
        if (p.image) {
            button = gui->createImageButton(p.image, x, y, p.width, p.height, -1);
        } else {
            button = gui->createButton(p.caption, rect, -1, p.font);
            // The content of a button is not known to be a text, so the colour is set only if the
            // cast succeeds.
            if (auto* label = dynamic_cast<gui::Text*>(button->content)) label->colorIndex = p.color;
            if (p.backgroundImage) button->setIcon(p.backgroundImage);
        }
        if (p.chromeless && button->framePanel) button->framePanel->setIsVisible(false);
        button->autoRepeat = p.clickRepeat;
        if (p.clickRepeat) button->repeatInterval = p.clickRepeatSpeed;
        // Assigned without a test, so a button without a valid sound key ends up with a null click
        // sound.
        button->clickSound = p.sound;
        return button;
    }
    case gui::WIDGET_TEXT: {
        gui::Text* text = styledTextFromParameters<gui::Text>(gui, p, rect);
        // Has to follow styledTextFromParameters, which has just stored p.vAlign; a text block
        // stays at the top whatever alignment the script asked for.
        if (block) {
            text->vAlign = gui::TEXT_VALIGN_TOP;
            text->generateLineBreaks = true;
        }
        return text;
    }
    case gui::WIDGET_TEXT_FIELD: {
        gui::TextField* field = styledTextFromParameters<gui::TextField>(gui, p, rect);
        field->maxLength = p.maxLength;
        return field;
    }
    case gui::WIDGET_WINDOW: {
        sf::IntRect place = rect;
        // Without a parent, or with one whose tag is -1, the GUI works out the place from size and
        // alignment. The script's x and y are then ignored and the offsets shift the result: a
        // computed x of 300 with offsetX = 10 at a factor of 2 gives 320. Under another parent the
        // rectangle is used as given.
        if (!p.parent || p.parent->tag == -1) {
            const WindowRect centred = gui->getWindowRect(p.height, p.vAlign, p.width);
            place = sf::IntRect(centred.x + p.offsetX, centred.y + p.offsetY, centred.width, centred.height);
        }
        // noStyle adds one bit and keeps the others: the default flags 1 become 5.
        const int flags = p.noStyle ? p.flags | 4 : p.flags;
        gui::Window* window = gui->createWindow(place, flags, "", -1);
        window->setTitle(p.caption);
        return window;
    }
    case gui::WIDGET_SEPARATOR: {
        // An explicit width = 0 is kept, because the flag and not the value is tested. A height
        // key takes effect on a vertical separator only.
        if (p.vertical && !p.widthSet) p.width = 5 * s;
        gui::Separator* separator = gui->createSeparator(x, y, 3 * s, 0);
        separator->setWidth(p.width, true);
        separator->vertical = p.vertical;
        if (p.vertical) separator->setHeight(p.height, true);
        return separator;
    }
    case gui::WIDGET_VALUE_BAR: {
        gui::ValueBar* bar = gui->createValueBar(x, y, p.width);
        bar->style = 1;
        bar->minValue = p.minValue;
        bar->maxValue = p.maxValue;
        // The upper limit is applied first, so the minimum wins if the limits are swapped: value
        // 50, min 80 and max 20 give 80. std::clamp would be undefined for such limits. With the
        // default limits 150 becomes 100.
        bar->currentValue = std::max(std::min(p.value, p.maxValue), p.minValue);
        bar->blinkThreshold = p.blink;
        return bar;
    }
    case gui::WIDGET_LIST: {
        // A count of zero or less would give a list without height, so it becomes 5.
        if (p.visibleRows <= 0) p.visibleRows = 5;
        if (p.font == -1) p.font = 0;
        if (p.color == -1) p.color = 3;
        if (p.selectionColor == -1) p.selectionColor = 1;
        // A data source already shown by another list is not taken twice.
        gui::ListDataSource* rows = p.dataSource && !p.dataSource->owner ? p.dataSource : nullptr;
        gui::List* list = gui->createList(x, y, p.width, p.visibleRows, rows, gui::LIST_STYLE_ARROW_BUTTONS);
        // Filler rows for trying out a layout: debugData = 3 adds "Data row 0" to "Data row 2".
        // Zero or less adds none, and 1000 is the ceiling.
        for (int i = 0; i < std::min(p.debugData, 1000); ++i)
            list->dataSource->addItem("Data row " + std::to_string(i), 0);
        list->textColor = p.color;
        // -1 has to be replaced before this cast, which would turn it into 65535.
        list->fontIndex = static_cast<uint16_t>(p.font);
        list->selectionColor = p.selectionColor;
        list->rowHeight = p.rowHeight;
        // Rows are scaled here, plus one script unit at the top and bottom together: 5 rows of 13
        // at a factor of 2 give 130 + 4 = 134 pixels.
        list->setHeight(p.visibleRows * p.rowHeight * s + 2 * s, false);
        list->layout();
        list->rowTextIndent = p.textIndent;
        list->showSelection = p.showSelection;
        list->separators = p.showSeparator;
        // Comes after the filler rows have been added, so that the selected row can be one of
        // them.
        list->selectRow(p.selectedRow);
        list->outline = p.outline;
        return list;
    }
    case gui::WIDGET_TABLE: {
        if (p.visibleRows <= 0) p.visibleRows = 5;
        return gui->createTable(x, y, p.visibleRows, p.rowHeight);
    }
    case gui::WIDGET_TITLE_BAR: {
        // Default is an inset of 5 units on both sides: at a factor of 2 and a parent 400 wide, x
        // is 10 and width 380. The parent must be named in the table, since the root widget is
        // chosen only after building; without one the width stays 0.
        if (!p.xSet) p.x = 5 * s;
        if (!p.widthSet && p.parent) p.width = p.parent->width - 10 * s;
        // Uses p.x and not the local x, which was computed before the default above was put in.
        return gui->createTitleBar(p.x + p.offsetX, y, p.width, p.caption);
    }
    case gui::WIDGET_CHECK_BOX: {
        gui::CheckBox* box = gui->createCheckBox(x, y, p.caption, -1);
        box->setOn(p.on);
        return box;
    }
    default: return nullptr;
    }
}

// Builds the widget of a type code from the parameter table on top of the stack and pushes it,
// or nil for a type the scripts cannot make.
int createWidgetFromTable(GUI* gui, int type, lua_State* L, bool block) {
    // The order matters: the keys are read in full, then the caption is translated, then the
    // widget is built from it, and the id is set before a binding uses it.
    WidgetParameters p;
    luaTable::forEach(L, luaTable::parameters(L, 1), [&](const char* key) { readKey(L, key, p); });
    // A leading '%' marks the caption as a translation key: "%ok" shows the translation of "ok".
    // This works for title and text alike, as both fill the caption.
    if (!p.caption.empty() && p.caption[0] == '%') p.caption = translate(p.caption.substr(1));
    gui::Widget* widget = buildWidget(gui, type, p, block);
    if (!widget) {
        lua_pushnil(L);
        return 1;
    }
    // A name wins over a number. With neither, or with a negative number, the widget keeps the id
    // its factory gave it.
    if (!p.idName.empty()) widget->setIDFromName(p.idName);
    else if (p.idNumber >= 0) widget->id = p.idNumber;
    widget->setIsVisible(p.visible);
    widget->luaState = L;
    gui::Widget* parent = nullptr;
    // noParent beats a given parent, and the script has to attach the widget itself. buildWidget
    // has still used that parent for the place of a window or the width of a title bar.
    if (!p.noParent) {
        parent = p.parent ? p.parent : gui->getRootWidget(-1);
        if (parent) parent->addWidget(widget);
    }
    if (type == gui::WIDGET_BUTTON) {
        // Closing is bound to the parent and confirming to the button itself. If a script sets
        // both, bindClose wins.
        if (p.bindClose) gui->addBinding(BINDING_CLOSE, parent, widget->id);
        else if (p.bindConfirmation) gui->addBinding(BINDING_CONFIRM, widget, widget->id);
    }
    return luaPushPointer(L, widget);
}

} // namespace

// gui.getScreenSize([unscaled]) -> Vector2: with true as the only argument, in script units
int LuaGUI::getScreenSize(lua_State* L) {
    const sf::Vector2u size = object->getScreenSize();
    int values[2] = {static_cast<int>(size.x), static_cast<int>(size.y)};
    // Integer division drops the rest: 1366 pixels at a factor of 3 are 455 units. With a second
    // argument the flag is not looked at and the size stays in pixels.
    if (lua_gettop(L) == 1 && luaArg::flag(L, 1, "unscaled")) {
        values[0] /= scaleFactor();
        values[1] /= scaleFactor();
    }
    return luaPushScriptInstance(L, "Vector2", values, 2);
}
// gui.getWindowRect({width, height, fullScreen, verticalAlign}) -> Rect, unscaled
int LuaGUI::getWindowRect(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    // A value of the wrong type reads as 0, as the script library converts it.
    int width = 0, height = 0, verticalAlign = WINDOW_MIDDLE_THIRD;
    // A missing key leaves the variable at its initial value, so an absent verticalAlign means the
    // middle third while one of the wrong type means 0.
    luaTable::check(L, table, "width", width);
    luaTable::check(L, table, "height", height);
    luaTable::check(L, table, "verticalAlign", verticalAlign);
    const bool fullScreen = luaTable::get(L, table, "fullScreen", false);
    // The GUI computes in pixels, so sizes are scaled on the way in and the result is divided on
    // the way out; an x of 301 at a factor of 2 comes back as 150. verticalAlign is a code and is
    // not scaled.
    width *= scaleFactor();
    height *= scaleFactor();
    // Both functions take height first and width last. The three are integers, so a swapped pair
    // would still compile.
    const WindowRect rect = fullScreen ? object->createWindowRectFullScreen(height, verticalAlign, width)
                                       : object->getWindowRect(height, verticalAlign, width);
    const int s = scaleFactor();
    const int values[4] = {rect.x / s, rect.y / s, rect.width / s, rect.height / s};
    return luaPushScriptInstance(L, "Rect", values, 4);
}
// gui.setIsCursorVisible(on)
int LuaGUI::setIsCursorVisible(lua_State* L) {
    object->setIsCursorVisible(luaArg::flag(L, 1, "visible"));
    return 0;
}
// gui.loadInterface(name) -> the layout's root widget
int LuaGUI::loadInterface(lua_State* L) {
    if (lua_gettop(L) == 0) return 0;
    const std::string name(luaArg::text(L, 1, "name"));
    // A null result becomes nil, which a script can test; a null light pointer would count as true
    // in Lua.
    return luaPushPointerOrNil(L, object->loadInterface(name));
}
// gui.loadScriptedInterface(name [, create]) -> null: create counts only when exactly two
// arguments are given.
int LuaGUI::loadScriptedInterface(lua_State* L) {
    const int count = lua_gettop(L);
    std::printf("argumentCount %d\n", count);
    if (count == 0) return 0;
    // With three or more arguments create is false, even if the second one is true.
    const bool create = count == 2 && luaArg::flag(L, 2, "create");
    const std::string name(luaArg::text(L, 1, "name"));
    std::printf("loadScriptedInterface(%s, %d)\n", name.c_str(), create ? 1 : 0);
    object->loadScriptedInterface(name, create);
    return luaPushPointer(L, nullptr);
}
// gui.showMessageBox({text | key, title, type, id, verticalAlign}) -> the window
int LuaGUI::showMessageBox(lua_State* L) {
    const MessageArguments args = readMessageArguments(L);
    gui::Window* window = object->showMessageBox(args.title, args.text, args.type);
    if (args.id != -1) window->id = args.id;
    // Moves the window after it has been built, because the calculation needs its final height.
    if (args.verticalAlign == WINDOW_MIDDLE_THIRD) centreVertically(object, window);
    return luaPushPointer(L, window);
}
// gui.showInformation(...): the same as showInfoMessage
int LuaGUI::showInformation(lua_State* L) { return showInfoMessage(L); }
// gui.showInfoMessage({text | key, delay, id, middle})
int LuaGUI::showInfoMessage(lua_State* L) {
    const MessageArguments args = readMessageArguments(L);
    gui::Window* window = object->showInfoMessage(args.text, static_cast<float>(args.delay));
    // The GUI may give no window, and then there is nothing to name or move. The script receives
    // no value in either case.
    if (!window) return 0;
    if (args.id != -1) window->id = args.id;
    if (args.middle) centreVertically(object, window);
    return 0;
}
// gui.showStoryText({key | text, closeTime}): a key (translated) wins over a text; closeTime
// defaults to -1.
int LuaGUI::showStoryText(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    std::string keyed;
    // The presence of the key decides, not its type: a key of the wrong type still suppresses the
    // text. readMessageArguments differs, as it falls back to the text unless the key is a string.
    const bool hasKey = luaTable::check(L, table, "key", keyed) != luaTable::Field::Missing;
    float closeTime = -1.0f;
    luaTable::check(L, table, "closeTime", closeTime);
    object->showStoryText(hasKey ? translate(keyed) : luaTable::get<std::string>(L, table, "text", {}), closeTime);
    return 0;
}
// gui.isStoryTextShown() -> boolean
int LuaGUI::isStoryTextShown(lua_State* L) { return luaPushBool(L, object->storyPanel != nullptr); }
// gui.onStoryTextClose(function): anything but a function is a script error
int LuaGUI::onStoryTextClose(lua_State* L) {
    // A wrong argument raises its error here, before the stored callback is touched.
    lua_pushvalue(L, luaArg::function(L, 1, "callback")); // the slot takes a copy: the argument stays
    luaStoreCallback(L, object->storyCloseCallback);
    std::printf("onClose functionRefIndex = %d\n", object->storyCloseCallback);
    return 0;
}
// gui.showNotification({text | key, sound, soundIndex})
int LuaGUI::showNotification(lua_State* L) {
    const MessageArguments args = readMessageArguments(L);
    object->showNotification(args.text, args.sound, args.soundIndex);
    return 0;
}
// gui.getRootWidget([index]) -> the root widget, or nil
int LuaGUI::getRootWidget(lua_State* L) {
    const int count = lua_gettop(L);
    std::printf("getRootWidget: %d\n", count);
    // -1 is also the index createWidgetFromTable uses, so a call without arguments returns the
    // widget to which new widgets are added by default.
    const int index = luaArg::integerOr(L, 1, "state", -1);
    gui::Widget* root = object->getRootWidget(index);
    if (!root) {
        lua_pushnil(L);
        return 1;
    }
    return luaPushPointer(L, root);
}
// gui.scheduleForDeletion(widget): nil, or a stale or foreign pointer (not a widget of ours):
// nothing happens.
int LuaGUI::scheduleForDeletion(lua_State* L) {
    void* widget = luaArg::objectOrNull(L, 1, "widget");
    if (widget && isScriptObjectLive(widget, ScriptObjectKind::Widget))
        object->scheduleForDeletion(static_cast<gui::Widget*>(widget));
    return 0;
}
// gui.triggerButtonClickEvent(id)
int LuaGUI::triggerButtonClickEvent(lua_State* L) {
    object->triggerButtonClickEvent(luaArg::integer(L, 1, "id"));
    return 0;
}
// gui.createWidget({...}) and the create methods below -> the new widget, added to its parent
// (the root widget unless parent or noParent says otherwise).
int LuaGUI::createWidget(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_PLAIN, L, false); }
// These wrappers differ in the type code and the block flag alone; how a type treats its keys is
// decided in buildWidget.
int LuaGUI::createWindow(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_WINDOW, L, false); }
int LuaGUI::createButton(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_BUTTON, L, false); }
int LuaGUI::createText(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_TEXT, L, false); }
int LuaGUI::createTextField(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_TEXT_FIELD, L, false); }
// gui.createTextBlock({...}): a text aligned to the top that breaks its lines
int LuaGUI::createTextBlock(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_TEXT, L, true); }
int LuaGUI::createImage(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_IMAGE, L, false); }
int LuaGUI::createTable(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_TABLE, L, false); }
// Shows the rows of a source from createListDataSource, passed as dataSource.
int LuaGUI::createList(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_LIST, L, false); }
// gui.createListDataSource() -> a new, empty data source
int LuaGUI::createListDataSource(lua_State* L) { return luaPushPointer(L, new gui::ListDataSource()); }
// A progress bar is a value bar and takes the keys value, min, max and blink.
int LuaGUI::createProgressBar(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_VALUE_BAR, L, false); }
int LuaGUI::createTitleBar(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_TITLE_BAR, L, false); }
int LuaGUI::createSeparator(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_SEPARATOR, L, false); }
int LuaGUI::createCheckBox(lua_State* L) { return createWidgetFromTable(object, gui::WIDGET_CHECK_BOX, L, false); }
// gui.doScreenTransition({delay = 0, callbackId (or id) = 0, transitionType (or type) = 1}): the
// focus is the centre. Where both spellings are given the longer name wins. A type the GUI
// cannot run is refused: its transition would never end, and the game waits for it.
int LuaGUI::doScreenTransition(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    using luaTable::Field;
    const float delay = luaTable::get(L, table, "delay", 0.0f);
    int callbackId = 0, id = 0, transitionType = 1, type = 1;
    // Presence is recorded apart from the value, so an explicit callbackId = 0 still beats id = 5.
    const bool hasCallbackId = luaTable::check(L, table, "callbackId", callbackId) != Field::Missing;
    const bool hasId = luaTable::check(L, table, "id", id) != Field::Missing;
    const Field longType = luaTable::check(L, table, "transitionType", transitionType);
    const Field shortType = luaTable::check(L, table, "type", type);
    // The long name is used when given, and also when neither is, which yields the default 1.
    // {type = 3} gives 3, and {transitionType = 2, type = 3} gives 2.
    const bool useLong = longType != Field::Missing || shortType == Field::Missing;
    const Field typeField = useLong ? longType : shortType;
    const int chosen = useLong ? transitionType : type;
    // Tested before the range, since a wrong type reads as 0 and would be reported as a bad
    // number. The spelling that lost is not checked. luaL_error does not return and may leave by
    // longjmp, so keep locals with destructors out of this method.
    if (typeField == Field::WrongType)
        return luaL_error(L, "LuaGUI.doScreenTransition: the transition type must be a number");
    if (chosen < TRANSITION_DISSOLVE_IN || chosen > TRANSITION_BARS_CLOSE_OPEN)
        return luaL_error(L, "LuaGUI.doScreenTransition: %d is no transition type (%d-%d)", chosen,
                          int(TRANSITION_DISSOLVE_IN), int(TRANSITION_BARS_CLOSE_OPEN));
    // callbackId is also taken when neither key is given, which passes its default 0.
    object->doScreenTransition(chosen, delay, hasCallbackId || !hasId ? callbackId : id, 0.5f, 0.5f);
    return 0;
}

// The position of an entry is the method's number for scripts, so inserting or reordering entries
// renumbers those behind them. Add new methods at the end, before the null pair that closes the
// table.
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

// The one place where the binding code for LuaGUI is generated; the header's extern declaration
// relies on it, and without it the program would not link.
template class LuaClassBinding<LuaGUI>;
