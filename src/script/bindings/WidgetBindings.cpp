// The simple widget classes. Their tables begin with the common widget methods of
// WidgetBinding; a script calls every method with a dot and no self argument: button.onClick(f).
#include "script/bindings/WidgetBindings.h"

#include <lua.hpp>

#include <string>

#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/TextField.h"
#include "gui/Widget.h"
#include "gui/Window.h"
#include "script/LuaValues.h"

using namespace game;

int luaStoreWidgetCallback(lua_State* L, gui::Widget* widget, int slot) {
    if (lua_gettop(L) == 0) return 0;
    lua_pushvalue(L, -1);
    widget->setLuaRef(slot, L, luaL_ref(L, LUA_REGISTRYINDEX));
    return 0;
}

namespace {
constexpr auto kWidgetMethods = widgetMethodTable<LuaWidget>();
} // namespace

const LuaMethod<LuaWidget>* const LuaWidget::methods = kWidgetMethods.data();

// button.setWidth(width), button.setHeight(height): a button's own, as it resizes its frame,
// image and label with it. Not built yet: each reports itself unavailable.
int LuaButton::setWidth(lua_State* L) { return luaMethodNotAvailable(className, "setWidth"); }
int LuaButton::setHeight(lua_State* L) { return luaMethodNotAvailable(className, "setHeight"); }
// button.onClick(function)
int LuaButton::onClick(lua_State* L) { return luaStoreWidgetCallback(L, object, 0); }

namespace {
constexpr auto kButtonMethods = widgetMethodTable<LuaButton>({
    {"setTitle"},
    {"setImage"},
    {"onClick", &LuaButton::onClick},
});
} // namespace

const LuaMethod<LuaButton>* const LuaButton::methods = kButtonMethods.data();

// window.onClose(function)
int LuaWindow::onClose(lua_State* L) { return luaStoreWidgetCallback(L, object, 0); }

namespace {
constexpr auto kWindowMethods = widgetMethodTable<LuaWindow>({
    {"onClose", &LuaWindow::onClose},
});
} // namespace

const LuaMethod<LuaWindow>* const LuaWindow::methods = kWindowMethods.data();

// text.content(function): the function that gives the text its content
int LuaText::content(lua_State* L) { return luaStoreWidgetCallback(L, object, 0); }

namespace {
constexpr auto kTextMethods = widgetMethodTable<LuaText>({
    {"content", &LuaText::content},
    {"setText"},
    {"getTextBoundsForLine"},
    {"startAnimation"},
    {"stopAnimation"},
    {"pauseAnimation"},
    {"resumeAnimation"},
});
} // namespace

const LuaMethod<LuaText>* const LuaText::methods = kTextMethods.data();

// field.setText(text): a value without a text empties the field
int LuaTextField::setText(lua_State* L) {
    std::string text;
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) text = lua_tostring(L, 1);
    object->setText(text, 0);
    return 0;
}
// field.getText() -> text
int LuaTextField::getText(lua_State* L) { return luaPushString(L, object->getText()); }
// field.setHasFocus(on)
int LuaTextField::setHasFocus(lua_State* L) {
    object->setHasFocus(lua_toboolean(L, 1) != 0);
    return 0;
}

namespace {
constexpr auto kTextFieldMethods = widgetMethodTable<LuaTextField>({
    {"setText", &LuaTextField::setText},
    {"getText", &LuaTextField::getText},
    {"setHasFocus", &LuaTextField::setHasFocus},
});
} // namespace

const LuaMethod<LuaTextField>* const LuaTextField::methods = kTextFieldMethods.data();


namespace {
constexpr auto kProgressBarMethods = widgetMethodTable<LuaProgressBar>({
    {"setMinValue"},
    {"setMaxValue"},
    {"setCurrentValue"},
    {"setBlinkingTreshold"},
    {"getMinValue"},
    {"getMaxValue"},
    {"getCurrentValue"},
});
} // namespace

const LuaMethod<LuaProgressBar>* const LuaProgressBar::methods = kProgressBarMethods.data();

namespace {
constexpr auto kTitleBarMethods = widgetMethodTable<LuaTitleBar>();
} // namespace

const LuaMethod<LuaTitleBar>* const LuaTitleBar::methods = kTitleBarMethods.data();

// box.isOn() -> boolean
int LuaCheckBox::isOn(lua_State* L) { return luaPushBool(L, object->isOn()); }
// box.setOn(on): no event is sent
int LuaCheckBox::setOn(lua_State* L) {
    object->setOn(lua_toboolean(L, 1) != 0);
    return 0;
}

namespace {
constexpr auto kCheckBoxMethods = widgetMethodTable<LuaCheckBox>({
    {"isOn", &LuaCheckBox::isOn},
    {"setOn", &LuaCheckBox::setOn},
});
} // namespace

const LuaMethod<LuaCheckBox>* const LuaCheckBox::methods = kCheckBoxMethods.data();


namespace {
constexpr auto kImageMethods = widgetMethodTable<LuaImage>({
    {"setSprite"},
});
} // namespace

const LuaMethod<LuaImage>* const LuaImage::methods = kImageMethods.data();

template class LuaClassBinding<LuaWidget>;
template class LuaClassBinding<LuaButton>;
template class LuaClassBinding<LuaWindow>;
template class LuaClassBinding<LuaText>;
template class LuaClassBinding<LuaTextField>;
template class LuaClassBinding<LuaProgressBar>;
template class LuaClassBinding<LuaTitleBar>;
template class LuaClassBinding<LuaCheckBox>;
template class LuaClassBinding<LuaImage>;
