// The simple widget classes. Their tables begin with the common widget methods of
// WidgetBinding; a script calls every method with a dot and no self argument: button.onClick(f).
#include "bindings/WidgetBindings.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "app/Game.h"
#include "core/Helpers.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/Image.h"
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

// A text argument at a position: a string or a number's text.
std::string textArgument(lua_State* L, int position) { return std::string(luaArg::text(L, position, "text")); }

// The GUI's roots are made without a game of their own, so the running game is asked too.
bool isGuiRoot(const gui::Widget* widget) {
    for (const Game* g : {widget->game, contextGame()}) {
        const GUI* owner = g ? g->gui : nullptr;
        if (owner && std::find(std::begin(owner->roots), std::end(owner->roots), widget) != std::end(owner->roots))
            return true;
    }
    return false;
}

} // namespace

int widgetScaledArgument(lua_State* L, int position, const char* name) {
    const int64_t pixels = static_cast<int64_t>(luaArg::integer(L, position, name)) * scaleFactor();
    return static_cast<int>(std::clamp<int64_t>(pixels, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int widgetUnscaled(int pixels) { return pixels / scaleFactor(); }

int luaPushWidget(lua_State* L, gui::Widget* widget) {
    return luaPushPointerOrNil(L, widget);
}

gui::Widget* luaChildWidgetArgument(lua_State* L, gui::Widget* parent) {
    const lua_Number index = luaArg::number(L, 1, "index");
    // Written so that NaN lies outside too.
    if (!(index >= 0 && index < static_cast<lua_Number>(parent->getChildrenCount()))) return nullptr;
    return parent->getChildAt(static_cast<size_t>(index));
}

gui::Widget* luaWidgetWithIDArgument(lua_State* L, gui::Widget* parent) {
    const lua_Number number = luaArg::number(L, 1, "id");
    const bool recursive = lua_gettop(L) == 2 && luaArg::flag(L, 2, "recursive");
    // Ids are 32-bit: a hash read back as unsigned names the same widget; anything beyond
    // names none.
    if (!(number > -2147483649.0 && number < 4294967296.0)) return nullptr;
    const auto id = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(number)));
    return parent->getWidgetWithID(id, recursive);
}

void luaAdoptWidget(gui::Widget* parent, lua_State* L, int position) {
    void* pointer = luaArg::object(L, position, "widget");
    if (!isScriptObjectLive(pointer, ScriptObjectKind::Widget)) return;
    auto* child = static_cast<gui::Widget*>(pointer);
    for (const gui::Widget* up = parent; up; up = up->parent)
        if (up == child) return;
    if (isGuiRoot(child)) return;
    // One parent at a time, or both would destroy it.
    if (child->parent) child->parent->detachChild(child);
    parent->addWidget(child);
}

int luaStoreWidgetCallback(lua_State* L, gui::Widget* widget, int slot) {
    lua_pushvalue(L, luaArg::function(L, 1, "callback"));
    widget->setLuaRef(slot, L, luaL_ref(L, LUA_REGISTRYINDEX));
    return 0;
}

namespace {
constexpr auto kWidgetMethods = widgetMethodTable<LuaWidget>();
} // namespace

const LuaMethod<LuaWidget>* const LuaWidget::methods = kWidgetMethods.data();

// button.setWidth(width): the frame, image and label follow. Another widget wrapped as a
// button resizes as any widget does.
int LuaButton::setWidth(lua_State* L) {
    if (widget()->getType() != gui::WIDGET_BUTTON) return WidgetBinding::setWidth(L);
    object->setButtonWidth(widgetScaledArgument(L, 1, "width"));
    return 0;
}
// button.setHeight(height): as setWidth
int LuaButton::setHeight(lua_State* L) {
    if (widget()->getType() != gui::WIDGET_BUTTON) return WidgetBinding::setHeight(L);
    object->setButtonHeight(widgetScaledArgument(L, 1, "height"));
    return 0;
}
// button.setTitle(text): used as it stands, no text key
int LuaButton::setTitle(lua_State* L) {
    object->setTitle(textArgument(L, 1));
    return 0;
}
// button.setImage(sprite): centred on the button
int LuaButton::setImage(lua_State* L) {
    object->setImage(spriteArgument(L, 1));
    return 0;
}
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
// text.setText(text [, wrap]): wraps to the widget width when the second argument is true
int LuaText::setText(lua_State* L) {
    const bool wrap = luaArg::flagOr(L, 2, "wrap", false);
    object->setText(textArgument(L, 1), wrap ? gui::TEXT_WRAP : 0);
    return 0;
}
// text.getTextBoundsForLine([line]) -> Vector2 of the laid-out line's size, (0, 0) outside the
// lines; line 0 without an argument
int LuaText::getTextBoundsForLine(lua_State* L) {
    const int32_t line = luaArg::integerOr(L, 1, "line", 0);
    const sf::Vector2i size = line >= 0 ? object->getLineSize(static_cast<size_t>(line)) : sf::Vector2i();
    const int values[2] = {widgetUnscaled(size.x), widgetUnscaled(size.y)};
    return luaPushScriptInstance(L, "Vector2", values, 2);
}
// text.startAnimation([secondsPerCharacter [, startTimer [, typingSound]]]): 0, 0, false when left out
int LuaText::startAnimation(lua_State* L) {
    const double delay = luaArg::numberOr(L, 1, "secondsPerCharacter", 0.0);
    const double start = luaArg::numberOr(L, 2, "startTimer", 0.0);
    const bool sound = luaArg::flagOr(L, 3, "typingSound", false);
    object->startAnimation(static_cast<float>(delay), static_cast<float>(start), sound);
    return 0;
}
// text.stopAnimation()
int LuaText::stopAnimation(lua_State*) {
    object->stopAnimation();
    return 0;
}
// text.pauseAnimation(): the typing sound pauses too
int LuaText::pauseAnimation(lua_State*) {
    object->pauseAnimation();
    return 0;
}
// text.resumeAnimation()
int LuaText::resumeAnimation(lua_State*) {
    object->resumeAnimation();
    return 0;
}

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
    object->setText(textArgument(L, 1), 0);
    return 0;
}
// field.getText() -> text
int LuaTextField::getText(lua_State* L) { return luaPushString(L, object->getText()); }
// field.setHasFocus(on)
int LuaTextField::setHasFocus(lua_State* L) {
    object->setHasFocus(luaArg::flag(L, 1, "focus"));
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

// The value bar's numbers are written as they come: the current value is limited only when it
// is set itself.
// bar.setMinValue(value)
int LuaProgressBar::setMinValue(lua_State* L) { return luaReadDouble(L, object->minValue); }
// bar.setMaxValue(value)
int LuaProgressBar::setMaxValue(lua_State* L) { return luaReadDouble(L, object->maxValue); }
// bar.setCurrentValue(value): held to at most the maximum, then to at least the minimum
int LuaProgressBar::setCurrentValue(lua_State* L) {
    double value = luaArg::number(L, 1, "value");
    if (value > object->maxValue) value = object->maxValue;
    if (value < object->minValue) value = object->minValue;
    object->currentValue = value;
    return 0;
}
// bar.setBlinkingTreshold(value): the fill blinks at or below it
int LuaProgressBar::setBlinkingTreshold(lua_State* L) { return luaReadDouble(L, object->blinkThreshold); }
// bar.getMinValue() -> number
int LuaProgressBar::getMinValue(lua_State* L) { return luaPushDouble(L, object->minValue); }
// bar.getMaxValue() -> number
int LuaProgressBar::getMaxValue(lua_State* L) { return luaPushDouble(L, object->maxValue); }
// bar.getCurrentValue() -> number
int LuaProgressBar::getCurrentValue(lua_State* L) { return luaPushDouble(L, object->currentValue); }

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
    object->setOn(luaArg::flag(L, 1, "on"));
    return 0;
}

namespace {
constexpr auto kCheckBoxMethods = widgetMethodTable<LuaCheckBox>({
    {"isOn", &LuaCheckBox::isOn},
    {"setOn", &LuaCheckBox::setOn},
});
} // namespace

const LuaMethod<LuaCheckBox>* const LuaCheckBox::methods = kCheckBoxMethods.data();

// image.setSprite(sprite): the image takes the sprite's size; nil empties it
int LuaImage::setSprite(lua_State* L) {
    object->setSprite(spriteArgument(L, 1));
    return 0;
}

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
