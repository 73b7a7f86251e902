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

// Not built yet: each reports itself unavailable.
int LuaButton::setWidth(lua_State* L) { return luaMethodNotAvailable(className, "setWidth"); }
int LuaButton::setHeight(lua_State* L) { return luaMethodNotAvailable(className, "setHeight"); }
int LuaButton::setTitle(lua_State* L) { return luaMethodNotAvailable(className, "setTitle"); }
int LuaButton::setImage(lua_State* L) { return luaMethodNotAvailable(className, "setImage"); }
// button.onClick(function)
int LuaButton::onClick(lua_State* L) { return luaStoreWidgetCallback(L, object, 0); }

namespace {
constexpr auto kButtonMethods = widgetMethodTable<LuaButton>({
    {"setTitle", &LuaButton::setTitle},
    {"setImage", &LuaButton::setImage},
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
// Not built yet: each reports itself unavailable.
int LuaText::setText(lua_State* L) { return luaMethodNotAvailable(className, "setText"); }
int LuaText::getTextBoundsForLine(lua_State* L) { return luaMethodNotAvailable(className, "getTextBoundsForLine"); }
int LuaText::startAnimation(lua_State* L) { return luaMethodNotAvailable(className, "startAnimation"); }
int LuaText::stopAnimation(lua_State* L) { return luaMethodNotAvailable(className, "stopAnimation"); }
int LuaText::pauseAnimation(lua_State* L) { return luaMethodNotAvailable(className, "pauseAnimation"); }
int LuaText::resumeAnimation(lua_State* L) { return luaMethodNotAvailable(className, "resumeAnimation"); }

namespace {
constexpr auto kTextMethods = widgetMethodTable<LuaText>({
    {"content", &LuaText::content},
    {"setText", &LuaText::setText},
    {"getTextBoundsForLine", &LuaText::getTextBoundsForLine},
    {"startAnimation", &LuaText::startAnimation},
    {"stopAnimation", &LuaText::stopAnimation},
    {"pauseAnimation", &LuaText::pauseAnimation},
    {"resumeAnimation", &LuaText::resumeAnimation},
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

// Not built yet: each reports itself unavailable.
int LuaProgressBar::setMinValue(lua_State* L) { return luaMethodNotAvailable(className, "setMinValue"); }
int LuaProgressBar::setMaxValue(lua_State* L) { return luaMethodNotAvailable(className, "setMaxValue"); }
int LuaProgressBar::setCurrentValue(lua_State* L) { return luaMethodNotAvailable(className, "setCurrentValue"); }
int LuaProgressBar::setBlinkingTreshold(lua_State* L) { return luaMethodNotAvailable(className, "setBlinkingTreshold"); }
int LuaProgressBar::getMinValue(lua_State* L) { return luaMethodNotAvailable(className, "getMinValue"); }
int LuaProgressBar::getMaxValue(lua_State* L) { return luaMethodNotAvailable(className, "getMaxValue"); }
int LuaProgressBar::getCurrentValue(lua_State* L) { return luaMethodNotAvailable(className, "getCurrentValue"); }

namespace {
constexpr auto kProgressBarMethods = widgetMethodTable<LuaProgressBar>({
    {"setMinValue", &LuaProgressBar::setMinValue},
    {"setMaxValue", &LuaProgressBar::setMaxValue},
    {"setCurrentValue", &LuaProgressBar::setCurrentValue},
    {"setBlinkingTreshold", &LuaProgressBar::setBlinkingTreshold},
    {"getMinValue", &LuaProgressBar::getMinValue},
    {"getMaxValue", &LuaProgressBar::getMaxValue},
    {"getCurrentValue", &LuaProgressBar::getCurrentValue},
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

// Not built yet: reports itself unavailable.
int LuaImage::setSprite(lua_State* L) { return luaMethodNotAvailable(className, "setSprite"); }

namespace {
constexpr auto kImageMethods = widgetMethodTable<LuaImage>({
    {"setSprite", &LuaImage::setSprite},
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
