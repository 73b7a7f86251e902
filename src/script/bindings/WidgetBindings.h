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
#include "script/LuaClassBinding.h"

namespace gui {
class Widget;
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

template <class Derived, class T, int... OwnTypes>
class WidgetBinding : public ObjectBinding<T, game::ScriptObjectKind::Widget> {
public:
    using ObjectBinding<T, game::ScriptObjectKind::Widget>::ObjectBinding;

    bool isLive(int methodIndex) const {
        int type = 0;
        if (!game::scriptObjectSubtype(this->object, game::ScriptObjectKind::Widget, type)) return false;
        if (methodIndex < kCommonWidgetMethodCount) return true;
        return ((type == OwnTypes) || ...);
    }

    // widget.instance() is the object binding's own. Not built yet: each reports itself
    // unavailable under the script class's name.
    int getX(lua_State*) { return notAvailable("getX"); }
    int getY(lua_State*) { return notAvailable("getY"); }
    int getWidth(lua_State*) { return notAvailable("getWidth"); }
    int getHeight(lua_State*) { return notAvailable("getHeight"); }
    int getType(lua_State*) { return notAvailable("getType"); }
    int getID(lua_State*) { return notAvailable("getID"); }
    int getTag(lua_State*) { return notAvailable("getTag"); }
    int isVisible(lua_State*) { return notAvailable("isVisible"); }
    int isEnabled(lua_State*) { return notAvailable("isEnabled"); }
    int countChildren(lua_State*) { return notAvailable("countChildren"); }
    int removeChildren(lua_State*) { return notAvailable("removeChildren"); }
    int bringToFront(lua_State*) { return notAvailable("bringToFront"); }
    int getParent(lua_State*) { return notAvailable("getParent"); }
    int getChildWidget(lua_State*) { return notAvailable("getChildWidget"); }
    int getWidgetWithID(lua_State*) { return notAvailable("getWidgetWithID"); }
    int setX(lua_State*) { return notAvailable("setX"); }
    int setY(lua_State*) { return notAvailable("setY"); }
    int setWidth(lua_State*) { return notAvailable("setWidth"); }
    int setHeight(lua_State*) { return notAvailable("setHeight"); }
    int setIsVisible(lua_State*) { return notAvailable("setIsVisible"); }
    int setIsEnabled(lua_State*) { return notAvailable("setIsEnabled"); }
    int addWidget(lua_State*) { return notAvailable("addWidget"); }
    int show(lua_State*) { return notAvailable("show"); }
    int hide(lua_State*) { return notAvailable("hide"); }

private:
    static int notAvailable(const char* method) { return luaMethodNotAvailable(Derived::className, method); }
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

class LuaWidget : public WidgetBinding<LuaWidget, gui::Widget> {
public:
    static constexpr const char* className = "LuaWidget";
    static const LuaMethod<LuaWidget>* const methods;

    using WidgetBinding::WidgetBinding;
};

class LuaButton : public WidgetBinding<LuaButton, gui::Button, gui::WIDGET_BUTTON> {
public:
    static constexpr const char* className = "LuaButton";
    static const LuaMethod<LuaButton>* const methods;

    using WidgetBinding::WidgetBinding;

    // A button resizes its frame, image and label with it.
    int setWidth(lua_State* L);
    int setHeight(lua_State* L);
    int onClick(lua_State* L);
};

class LuaWindow : public WidgetBinding<LuaWindow, gui::Window, gui::WIDGET_WINDOW> {
public:
    static constexpr const char* className = "LuaWindow";
    static const LuaMethod<LuaWindow>* const methods;

    using WidgetBinding::WidgetBinding;

    int onClose(lua_State* L);
};

class LuaText : public WidgetBinding<LuaText, gui::Text, gui::WIDGET_TEXT, gui::WIDGET_TEXT_FIELD> {
public:
    static constexpr const char* className = "LuaText";
    static const LuaMethod<LuaText>* const methods;

    using WidgetBinding::WidgetBinding;

    int content(lua_State* L);
};

class LuaTextField : public WidgetBinding<LuaTextField, gui::TextField, gui::WIDGET_TEXT_FIELD> {
public:
    static constexpr const char* className = "LuaTextField";
    static const LuaMethod<LuaTextField>* const methods;

    using WidgetBinding::WidgetBinding;

    int setText(lua_State* L);
    int getText(lua_State* L);
    int setHasFocus(lua_State* L);
};

class LuaProgressBar : public WidgetBinding<LuaProgressBar, gui::ValueBar, gui::WIDGET_VALUE_BAR> {
public:
    static constexpr const char* className = "LuaProgressBar";
    static const LuaMethod<LuaProgressBar>* const methods;

    using WidgetBinding::WidgetBinding;

};

class LuaTitleBar : public WidgetBinding<LuaTitleBar, gui::TitleBar, gui::WIDGET_TITLE_BAR> {
public:
    static constexpr const char* className = "LuaTitleBar";
    static const LuaMethod<LuaTitleBar>* const methods;

    using WidgetBinding::WidgetBinding;
};

class LuaCheckBox : public WidgetBinding<LuaCheckBox, gui::CheckBox, gui::WIDGET_CHECK_BOX> {
public:
    static constexpr const char* className = "LuaCheckBox";
    static const LuaMethod<LuaCheckBox>* const methods;

    using WidgetBinding::WidgetBinding;

    int isOn(lua_State* L);
    int setOn(lua_State* L);
};

class LuaImage : public WidgetBinding<LuaImage, gui::Image, gui::WIDGET_IMAGE> {
public:
    static constexpr const char* className = "LuaImage";
    static const LuaMethod<LuaImage>* const methods;

    using WidgetBinding::WidgetBinding;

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
