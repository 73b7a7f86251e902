#pragma once
// The widget classes as scripts see them. Every widget class begins with the same 25 methods
// (same names, same numbers), written once in WidgetBinding; its own methods follow them. Any
// widget may be wrapped by any widget class and answers the common methods (they use only what
// every widget has); a class's own methods need a widget of that class.
//
// A widget class declares `static const LuaMethod<C>* const methods;` and builds the table with
// widgetMethodTable<C>({own entries}). A class that declares a common method itself (a button's
// setWidth) gets its own body under the common name and number.
#include <array>
#include <cstddef>

#include "gui/Event.h"
#include "gui/Widget.h"
#include "script/LuaClassBinding.h"
#include "script/LuaValues.h"

namespace gui {
class Button;
class Window;
class Text;
class TextField;
class ValueBar;
class TitleBar;
class CheckBox;
class Image;
} // namespace gui

// Number of methods every widget binding class begins with.
constexpr int kCommonWidgetMethodCount = 25;

// The conversions the widget methods share.
// A script length in screen pixels: the integer argument at a position (refused when it is
// missing or no number) times the UI scale, held inside the int range.
int widgetScaledArgument(lua_State* L, int position, const char* name);
// Screen pixels as a script length (division towards zero).
int widgetUnscaled(int pixels);
// Pushes the widget as a light pointer, nil for none. Returns 1.
int luaPushWidget(lua_State* L, gui::Widget* widget);
// The child named by argument 1 (a number, else a script error), or null outside them.
gui::Widget* luaChildWidgetArgument(lua_State* L, gui::Widget* parent);
// The widget with the id of argument 1 (a number, else a script error) among the children,
// or the whole subtree when exactly two arguments are given and the second is true.
gui::Widget* luaWidgetWithIDArgument(lua_State* L, gui::Widget* parent);
// Makes the live widget at the argument position a child of `parent`, taking it from its old
// parent. A value that is no game object is refused; nothing happens for a pointer that is no
// live widget, for `parent` itself or one of its ancestors (the tree would become a loop) and
// for a root of the GUI, which the GUI owns.
void luaAdoptWidget(gui::Widget* parent, lua_State* L, int position);

template <class T, int... OwnTypes>
class WidgetBinding : public ObjectBinding<T, game::ScriptObjectKind::Widget> {
public:
    using ObjectBinding<T, game::ScriptObjectKind::Widget>::ObjectBinding;

    bool isLive(int methodIndex) const {
        int type = 0;
        if (!game::scriptObjectSubtype(this->object, game::ScriptObjectKind::Widget, type)) return false;
        if (methodIndex < kCommonWidgetMethodCount) return true;
        return ((type == OwnTypes) || ...);
    }

    // widget.instance() is the object binding's own. Lengths cross in unscaled units: the
    // setters multiply by the UI scale, the getters divide by it.

    // widget.getX() -> integer, the position with its offset
    int getX(lua_State* L) { return game::luaPushInt(L, widgetUnscaled(widget()->x + widget()->offsetX)); }
    // widget.getY() -> integer, the position with its offset
    int getY(lua_State* L) { return game::luaPushInt(L, widgetUnscaled(widget()->y + widget()->offsetY)); }
    // widget.getWidth() -> integer
    int getWidth(lua_State* L) { return game::luaPushInt(L, widgetUnscaled(widget()->width)); }
    // widget.getHeight() -> integer
    int getHeight(lua_State* L) { return game::luaPushInt(L, widgetUnscaled(widget()->height)); }
    // widget.getType() -> the widget type code
    int getType(lua_State* L) { return game::luaPushInt(L, widget()->getType()); }
    // widget.getID() -> integer, -1 for none
    int getID(lua_State* L) { return game::luaPushInt(L, widget()->getID()); }
    // widget.getTag() -> integer
    int getTag(lua_State* L) { return game::luaPushInt(L, widget()->getTag()); }
    // widget.isVisible() -> boolean
    int isVisible(lua_State* L) { return game::luaPushBool(L, widget()->isVisible()); }
    // widget.isEnabled() -> boolean
    int isEnabled(lua_State* L) { return game::luaPushBool(L, widget()->isEnabled()); }
    // widget.countChildren() -> integer
    int countChildren(lua_State* L) { return game::luaPushInt(L, static_cast<int32_t>(widget()->getChildrenCount())); }
    // widget.removeChildren()
    int removeChildren(lua_State*) {
        widget()->removeChildren();
        return 0;
    }
    // widget.bringToFront()
    int bringToFront(lua_State*) {
        widget()->bringToFront();
        return 0;
    }
    // widget.getParent() -> the parent, nil for none
    int getParent(lua_State* L) { return luaPushWidget(L, widget()->getParent()); }
    // widget.getChildWidget(index) -> child number index in drawing order, nil outside them;
    // a non-number index is a script error
    int getChildWidget(lua_State* L) { return luaPushWidget(L, luaChildWidgetArgument(L, widget())); }
    // widget.getWidgetWithID(id [, recursive]) -> the widget, nil for none: the whole subtree
    // only when exactly two arguments are given and the second is true; a non-number id is an
    // script error
    int getWidgetWithID(lua_State* L) { return luaPushWidget(L, luaWidgetWithIDArgument(L, widget())); }
    // widget.setX(x)
    int setX(lua_State* L) {
        widget()->setX(widgetScaledArgument(L, 1, "x"), true);
        return 0;
    }
    // widget.setY(y)
    int setY(lua_State* L) {
        widget()->setY(widgetScaledArgument(L, 1, "y"), true);
        return 0;
    }
    // widget.setWidth(width)
    int setWidth(lua_State* L) {
        widget()->setWidth(widgetScaledArgument(L, 1, "width"), true);
        return 0;
    }
    // widget.setHeight(height)
    int setHeight(lua_State* L) {
        widget()->setHeight(widgetScaledArgument(L, 1, "height"), true);
        return 0;
    }
    // widget.setIsVisible(on)
    int setIsVisible(lua_State* L) {
        widget()->setIsVisible(game::luaArg::flag(L, 1, "visible"));
        return 0;
    }
    // widget.setIsEnabled(on): the children follow
    int setIsEnabled(lua_State* L) {
        widget()->setIsEnabled(game::luaArg::flag(L, 1, "enabled"));
        return 0;
    }
    // widget.addWidget(child)
    int addWidget(lua_State* L) {
        luaAdoptWidget(widget(), L, 1);
        return 0;
    }
    // widget.show()
    int show(lua_State*) {
        widget()->setIsVisible(true);
        return 0;
    }
    // widget.hide()
    int hide(lua_State*) {
        widget()->setIsVisible(false);
        return 0;
    }

protected:
    // The wrapped object as the widget it is: the common methods serve a widget of any class,
    // and the registry has checked that a widget lives at this address.
    gui::Widget* widget() const { return static_cast<gui::Widget*>(static_cast<void*>(this->object)); }
};

// The method table of widget class C: the common methods, then C's N own entries, then the end.
template <class C, std::size_t N>
constexpr std::array<LuaMethod<C>, kCommonWidgetMethodCount + N + 1> buildWidgetMethodTable(const LuaMethod<C>* own) {
    const LuaMethod<C> common[] = {
        {"instance", &C::instance, false},
        {"getX", &C::getX},
        {"getY", &C::getY},
        {"getWidth", &C::getWidth},
        {"getHeight", &C::getHeight},
        {"getType", &C::getType},
        {"getID", &C::getID},
        {"getTag", &C::getTag},
        {"isVisible", &C::isVisible},
        {"isEnabled", &C::isEnabled},
        {"countChildren", &C::countChildren},
        {"removeChildren", &C::removeChildren},
        {"bringToFront", &C::bringToFront},
        {"getParent", &C::getParent},
        {"getChildWidget", &C::getChildWidget},
        {"getWidgetWithID", &C::getWidgetWithID},
        {"setX", &C::setX},
        {"setY", &C::setY},
        {"setWidth", &C::setWidth},
        {"setHeight", &C::setHeight},
        {"setIsVisible", &C::setIsVisible},
        {"setIsEnabled", &C::setIsEnabled},
        {"addWidget", &C::addWidget},
        {"show", &C::show},
        {"hide", &C::hide},
    };
    static_assert(std::size(common) == kCommonWidgetMethodCount);
    std::array<LuaMethod<C>, kCommonWidgetMethodCount + N + 1> table{};
    for (int i = 0; i < kCommonWidgetMethodCount; ++i) table[i] = common[i];
    for (std::size_t i = 0; i < N; ++i) table[kCommonWidgetMethodCount + i] = own[i];
    table[kCommonWidgetMethodCount + N] = {nullptr, nullptr};
    return table;
}

template <class C, std::size_t N>
constexpr auto widgetMethodTable(const LuaMethod<C> (&own)[N]) {
    return buildWidgetMethodTable<C, N>(own);
}

template <class C>
constexpr auto widgetMethodTable() {
    return buildWidgetMethodTable<C, 0>(nullptr);
}

// Takes the function on top of the stack into a script callback slot of a widget, releasing the
// function the slot held; the argument stays where it is.
int luaStoreWidgetCallback(lua_State* L, gui::Widget* widget, int slot);

class LuaWidget : public WidgetBinding<gui::Widget> {
public:
    static constexpr const char* className = "LuaWidget";
    static const LuaMethod<LuaWidget>* const methods;

    using WidgetBinding::WidgetBinding;
};

class LuaButton : public WidgetBinding<gui::Button, gui::WIDGET_BUTTON> {
public:
    static constexpr const char* className = "LuaButton";
    static const LuaMethod<LuaButton>* const methods;

    using WidgetBinding::WidgetBinding;

    // A button resizes its frame, image and label with it.
    int setWidth(lua_State* L);
    int setHeight(lua_State* L);
    int setTitle(lua_State* L);
    int setImage(lua_State* L);
    int onClick(lua_State* L);
};

class LuaWindow : public WidgetBinding<gui::Window, gui::WIDGET_WINDOW> {
public:
    static constexpr const char* className = "LuaWindow";
    static const LuaMethod<LuaWindow>* const methods;

    using WidgetBinding::WidgetBinding;

    int onClose(lua_State* L);
};

class LuaText : public WidgetBinding<gui::Text, gui::WIDGET_TEXT, gui::WIDGET_TEXT_FIELD> {
public:
    static constexpr const char* className = "LuaText";
    static const LuaMethod<LuaText>* const methods;

    using WidgetBinding::WidgetBinding;

    int content(lua_State* L);
    int setText(lua_State* L);
    int getTextBoundsForLine(lua_State* L);
    int startAnimation(lua_State* L);
    int stopAnimation(lua_State* L);
    int pauseAnimation(lua_State* L);
    int resumeAnimation(lua_State* L);
};

class LuaTextField : public WidgetBinding<gui::TextField, gui::WIDGET_TEXT_FIELD> {
public:
    static constexpr const char* className = "LuaTextField";
    static const LuaMethod<LuaTextField>* const methods;

    using WidgetBinding::WidgetBinding;

    int setText(lua_State* L);
    int getText(lua_State* L);
    int setHasFocus(lua_State* L);
};

class LuaProgressBar : public WidgetBinding<gui::ValueBar, gui::WIDGET_VALUE_BAR> {
public:
    static constexpr const char* className = "LuaProgressBar";
    static const LuaMethod<LuaProgressBar>* const methods;

    using WidgetBinding::WidgetBinding;

    int setMinValue(lua_State* L);
    int setMaxValue(lua_State* L);
    int setCurrentValue(lua_State* L);
    int setBlinkingTreshold(lua_State* L);
    int getMinValue(lua_State* L);
    int getMaxValue(lua_State* L);
    int getCurrentValue(lua_State* L);
};

class LuaTitleBar : public WidgetBinding<gui::TitleBar, gui::WIDGET_TITLE_BAR> {
public:
    static constexpr const char* className = "LuaTitleBar";
    static const LuaMethod<LuaTitleBar>* const methods;

    using WidgetBinding::WidgetBinding;
};

class LuaCheckBox : public WidgetBinding<gui::CheckBox, gui::WIDGET_CHECK_BOX> {
public:
    static constexpr const char* className = "LuaCheckBox";
    static const LuaMethod<LuaCheckBox>* const methods;

    using WidgetBinding::WidgetBinding;

    int isOn(lua_State* L);
    int setOn(lua_State* L);
};

class LuaImage : public WidgetBinding<gui::Image, gui::WIDGET_IMAGE> {
public:
    static constexpr const char* className = "LuaImage";
    static const LuaMethod<LuaImage>* const methods;

    using WidgetBinding::WidgetBinding;

    int setSprite(lua_State* L);
};

extern template class LuaClassBinding<LuaWidget>;
extern template class LuaClassBinding<LuaButton>;
extern template class LuaClassBinding<LuaWindow>;
extern template class LuaClassBinding<LuaText>;
extern template class LuaClassBinding<LuaTextField>;
extern template class LuaClassBinding<LuaProgressBar>;
extern template class LuaClassBinding<LuaTitleBar>;
extern template class LuaClassBinding<LuaCheckBox>;
extern template class LuaClassBinding<LuaImage>;
