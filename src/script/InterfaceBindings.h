/*
 * Declares the classes through which Lua scripts act on the game's interface: one for the GUI, one
 * for each kind of widget, and two for list data. Each class names a C++ type and a
 * ScriptObjectKind in its base, then adds a className, a methods table and the member functions
 * that take the Lua state. The widget classes go through WidgetBinding, whose isLive decides by
 * method number whether a call fits the wrapped widget. The GUI and list classes derive from
 * ObjectBinding directly and have no such numbering rule. Calls in the other direction, from C++
 * into Lua functions, are in LuaCalls.cpp.
 */
#pragma once
// Binding classes of the interface: the GUI, the eleven widget classes and the list rows.
// The widget classes share their first 25 methods (same names, same numbers); the methods after
// those belong to one widget class each.
#include "gui/Event.h"
#include "script/LuaClassBinding.h"

struct SpriteRecord;

namespace game {
class GUI;
} // namespace game

namespace gui {
// Declarations are enough here because the types serve as template arguments and no member of
// theirs is touched. A source file whose binding methods call into a widget needs that widget's
// full definition. The WIDGET_ constants used below are not declared here, so the includes above
// must supply them.
class Widget;
class Button;
class List;
class Table;
class Window;
class Text;
class TextField;
class ValueBar;
class TitleBar;
class CheckBox;
class Image;
class ListDataSource;
class ListDataItem;
} // namespace gui

// Number of methods every widget binding class begins with.
constexpr int kCommonWidgetMethodCount = 25;

// Any widget may be wrapped by any widget class and answers the common methods (they use only
// what every widget has); a class's own methods need a widget of that class.
template <class Derived, class T, int... OwnTypes>
class WidgetBinding : public ObjectBinding<T, game::ScriptObjectKind::Widget> {
public:
    using ObjectBinding<T, game::ScriptObjectKind::Widget>::ObjectBinding;

    // Tells whether the method with this number may run on the wrapped object. The answer depends
    // on the number as well as the object: the same wrapper can accept method 10 and refuse method
    // 25.
    bool isLive(int methodIndex) const {
        int type = 0;
        // This lookup comes first because even the common methods need a widget that is still
        // there. It also fills in the type that the last test compares.
        if (!game::scriptObjectSubtype(this->object, game::ScriptObjectKind::Widget, type)) return false;
        // Numbers count from 0, so 0 to 24 pass here for a widget of any type, and 25 is the first
        // to reach the type test.
        if (methodIndex < kCommonWidgetMethodCount) return true;
        // Expands to one comparison per listed type, joined by "or". With WIDGET_TEXT and
        // WIDGET_TEXT_FIELD listed, either type passes. With no types listed the fold is false.
        return ((type == OwnTypes) || ...);
    }

    // The 25 declarations from here to hide must stay in step with kCommonWidgetMethodCount. If
    // one were added without raising the constant, the last common method would get number 25 and
    // be refused on widgets of other types. The bodies are not in this header, so they must be
    // visible where the classes are instantiated.
    int instance(lua_State* L);
    int getX(lua_State* L);
    int getY(lua_State* L);
    int getWidth(lua_State* L);
    int getHeight(lua_State* L);
    int getType(lua_State* L);
    int getID(lua_State* L);
    int getTag(lua_State* L);
    int isVisible(lua_State* L);
    int isEnabled(lua_State* L);
    int countChildren(lua_State* L);
    int removeChildren(lua_State* L);
    int bringToFront(lua_State* L);
    int getParent(lua_State* L);
    int getChildWidget(lua_State* L);
    int getWidgetWithID(lua_State* L);
    int setX(lua_State* L);
    int setY(lua_State* L);
    int setWidth(lua_State* L);
    int setHeight(lua_State* L);
    int setIsVisible(lua_State* L);
    int setIsEnabled(lua_State* L);
    int addWidget(lua_State* L);
    int show(lua_State* L);
    int hide(lua_State* L);
};

// The sprite record on top of a script's stack; a stale or foreign pointer gives null.
SpriteRecord* spriteArgument(lua_State* L);

// Not a WidgetBinding, so the common widget methods and their numbers do not apply to it.
class LuaGUI : public ObjectBinding<game::GUI, game::ScriptObjectKind::GUI> {
public:
    static constexpr const char* className = "LuaGUI";
    // The array has no size here, so a file that sees just this declaration cannot use sizeof on
    // it. It needs exactly one definition in a source file; the same holds for the other classes'
    // tables.
    static const LuaMethod<LuaGUI> methods[];

    using ObjectBinding<game::GUI, game::ScriptObjectKind::GUI>::ObjectBinding;

    int getScreenSize(lua_State* L);
    int getWindowRect(lua_State* L);
    int setIsCursorVisible(lua_State* L);
    int loadInterface(lua_State* L);
    int loadScriptedInterface(lua_State* L);
    int showMessageBox(lua_State* L);
    int showInformation(lua_State* L);
    int showInfoMessage(lua_State* L);
    int showStoryText(lua_State* L);
    int isStoryTextShown(lua_State* L);
    int onStoryTextClose(lua_State* L);
    int showNotification(lua_State* L);
    int getRootWidget(lua_State* L);
    int scheduleForDeletion(lua_State* L);
    int triggerButtonClickEvent(lua_State* L);
    int createWidget(lua_State* L);
    int createWindow(lua_State* L);
    int createButton(lua_State* L);
    int createText(lua_State* L);
    int createTextField(lua_State* L);
    int createTextBlock(lua_State* L);
    int createImage(lua_State* L);
    int createTable(lua_State* L);
    int createList(lua_State* L);
    int createListDataSource(lua_State* L);
    int createProgressBar(lua_State* L);
    int createTitleBar(lua_State* L);
    int createSeparator(lua_State* L);
    int createCheckBox(lua_State* L);
    int doScreenTransition(lua_State* L);
};

// Has its own instance method, separate from the one in WidgetBinding, since it does not share
// that base.
class LuaListDataSource : public ObjectBinding<gui::ListDataSource, game::ScriptObjectKind::ListDataSource> {
public:
    static constexpr const char* className = "LuaListDataSource";
    static const LuaMethod<LuaListDataSource> methods[];

    using ObjectBinding<gui::ListDataSource, game::ScriptObjectKind::ListDataSource>::ObjectBinding;

    int instance(lua_State* L);
    int removeAllItems(lua_State* L);
    int removeItemAtIndex(lua_State* L);
    int countItems(lua_State* L);
    int getItemAtIndex(lua_State* L);
    int getLastItem(lua_State* L);
    int addItem(lua_State* L);
};

// callScriptRowCallback in LuaCalls.cpp hands scripts a ListDataItem as light userdata, or nil
// when there is no item. Lua neither owns nor collects what a light userdata points to, so a
// script that keeps one does not keep the row alive.
class LuaListDataItem : public ObjectBinding<gui::ListDataItem, game::ScriptObjectKind::ListDataItem> {
public:
    static constexpr const char* className = "LuaListDataItem";
    static const LuaMethod<LuaListDataItem> methods[];

    using ObjectBinding<gui::ListDataItem, game::ScriptObjectKind::ListDataItem>::ObjectBinding;

    int title(lua_State* L);
    int dValue1(lua_State* L);
    int dValue2(lua_State* L);
    int dValue3(lua_State* L);
    int iValue1(lua_State* L);
    int iValue2(lua_State* L);
    int iValue3(lua_State* L);
    int icon(lua_State* L);
    int str1(lua_State* L);
    int overwriteTextColorIndex(lua_State* L);
    int textAlignment(lua_State* L);
    int accessoryType(lua_State* L);
    int special(lua_State* L);
    int enabled(lua_State* L);
};

// Lists no types of its own, so isLive accepts numbers 0 to 24 on any live widget and refuses 25
// and up on all of them. A method special to one widget type therefore belongs in that type's
// class, not here.
class LuaWidget : public WidgetBinding<LuaWidget, gui::Widget> {
public:
    static constexpr const char* className = "LuaWidget";
    static const LuaMethod<LuaWidget> methods[];

    using WidgetBinding<LuaWidget, gui::Widget>::WidgetBinding;
};

class LuaButton : public WidgetBinding<LuaButton, gui::Button, gui::WIDGET_BUTTON> {
public:
    static constexpr const char* className = "LuaButton";
    static const LuaMethod<LuaButton> methods[];

    using WidgetBinding<LuaButton, gui::Button, gui::WIDGET_BUTTON>::WidgetBinding;

    // A button resizes its frame, image and label with it.
    int setTitle(lua_State* L);
    int setImage(lua_State* L);
    int onClick(lua_State* L);
    // This and setHeight hide the versions in WidgetBinding, so &LuaButton::setWidth names this
    // one. A LuaWidget wrapped around the same button still uses the general version. Both keep
    // their common numbers, so isLive does not compare the widget's type for them.
    int setWidth(lua_State* L);
    int setHeight(lua_State* L);
};

class LuaList : public WidgetBinding<LuaList, gui::List, gui::WIDGET_LIST> {
public:
    static constexpr const char* className = "LuaList";
    static const LuaMethod<LuaList> methods[];

    using WidgetBinding<LuaList, gui::List, gui::WIDGET_LIST>::WidgetBinding;

    int getSelectedRow(lua_State* L);
    int getDataSource(lua_State* L);
    int setSelectedRow(lua_State* L);
    int selectRow(lua_State* L);
    int fitToContent(lua_State* L);
    int onItemSelected(lua_State* L);
    int onItemDoubleClicked(lua_State* L);
};

class LuaTable : public WidgetBinding<LuaTable, gui::Table, gui::WIDGET_TABLE> {
public:
    static constexpr const char* className = "LuaTable";
    static const LuaMethod<LuaTable> methods[];

    using WidgetBinding<LuaTable, gui::Table, gui::WIDGET_TABLE>::WidgetBinding;

    int addColumn(lua_State* L);
    int removeAllRows(lua_State* L);
    int addItemDVal(lua_State* L);
    int addItemIVal(lua_State* L);
    int addItem(lua_State* L);
    int setSelectedRow(lua_State* L);
    int getSelectedRow(lua_State* L);
    int getColumnCount(lua_State* L);
    int getColumn(lua_State* L);
    int onReloadData(lua_State* L);
    int reloadData(lua_State* L);
    int onRowSelected(lua_State* L);
};

class LuaWindow : public WidgetBinding<LuaWindow, gui::Window, gui::WIDGET_WINDOW> {
public:
    static constexpr const char* className = "LuaWindow";
    static const LuaMethod<LuaWindow> methods[];

    using WidgetBinding<LuaWindow, gui::Window, gui::WIDGET_WINDOW>::WidgetBinding;

    // As the first method after the common ones it has number 25, so isLive lets it run on a
    // WIDGET_WINDOW and on no other type.
    int onClose(lua_State* L);
};

// Accepts two widget types for its own methods, so a text field can be wrapped here too. The
// reverse does not hold: LuaTextField on a plain text answers method 10 but refuses method 25.
// Since both types are handled as gui::Text, these methods must keep to what gui::Text offers.
class LuaText : public WidgetBinding<LuaText, gui::Text, gui::WIDGET_TEXT, gui::WIDGET_TEXT_FIELD> {
public:
    static constexpr const char* className = "LuaText";
    static const LuaMethod<LuaText> methods[];

    using WidgetBinding<LuaText, gui::Text, gui::WIDGET_TEXT, gui::WIDGET_TEXT_FIELD>::WidgetBinding;

    int content(lua_State* L);
    int setText(lua_State* L);
    int getTextBoundsForLine(lua_State* L);
    int startAnimation(lua_State* L);
    int stopAnimation(lua_State* L);
    int pauseAnimation(lua_State* L);
    int resumeAnimation(lua_State* L);
};

class LuaTextField : public WidgetBinding<LuaTextField, gui::TextField, gui::WIDGET_TEXT_FIELD> {
public:
    static constexpr const char* className = "LuaTextField";
    static const LuaMethod<LuaTextField> methods[];

    using WidgetBinding<LuaTextField, gui::TextField, gui::WIDGET_TEXT_FIELD>::WidgetBinding;

    // Unrelated to LuaText::setText, as neither class derives from the other. For the same text
    // field, the wrapper's class decides which of the two runs.
    int setText(lua_State* L);
    int getText(lua_State* L);
    int setHasFocus(lua_State* L);
};

class LuaProgressBar : public WidgetBinding<LuaProgressBar, gui::ValueBar, gui::WIDGET_VALUE_BAR> {
public:
    static constexpr const char* className = "LuaProgressBar";
    static const LuaMethod<LuaProgressBar> methods[];

    using WidgetBinding<LuaProgressBar, gui::ValueBar, gui::WIDGET_VALUE_BAR>::WidgetBinding;

    int setMinValue(lua_State* L);
    int setMaxValue(lua_State* L);
    int setCurrentValue(lua_State* L);
    int setBlinkingTreshold(lua_State* L);
    int getMinValue(lua_State* L);
    int getMaxValue(lua_State* L);
    int getCurrentValue(lua_State* L);
};

// Declares no methods beyond the common ones. The listed type would matter for a method added with
// number 25 or higher.
class LuaTitleBar : public WidgetBinding<LuaTitleBar, gui::TitleBar, gui::WIDGET_TITLE_BAR> {
public:
    static constexpr const char* className = "LuaTitleBar";
    static const LuaMethod<LuaTitleBar> methods[];

    using WidgetBinding<LuaTitleBar, gui::TitleBar, gui::WIDGET_TITLE_BAR>::WidgetBinding;
};

class LuaCheckBox : public WidgetBinding<LuaCheckBox, gui::CheckBox, gui::WIDGET_CHECK_BOX> {
public:
    static constexpr const char* className = "LuaCheckBox";
    static const LuaMethod<LuaCheckBox> methods[];

    using WidgetBinding<LuaCheckBox, gui::CheckBox, gui::WIDGET_CHECK_BOX>::WidgetBinding;

    int isOn(lua_State* L);
    int setOn(lua_State* L);
};

class LuaImage : public WidgetBinding<LuaImage, gui::Image, gui::WIDGET_IMAGE> {
public:
    static constexpr const char* className = "LuaImage";
    static const LuaMethod<LuaImage> methods[];

    using WidgetBinding<LuaImage, gui::Image, gui::WIDGET_IMAGE>::WidgetBinding;

    int setSprite(lua_State* L);
};

// These lines stop including files from instantiating the bindings themselves. One source file
// must hold the matching explicit instantiation for each class, or uses of it may fail to link. A
// new binding class needs both the line here and the one there.
extern template class LuaClassBinding<LuaGUI>;
extern template class LuaClassBinding<LuaWidget>;
extern template class LuaClassBinding<LuaButton>;
extern template class LuaClassBinding<LuaList>;
extern template class LuaClassBinding<LuaTable>;
extern template class LuaClassBinding<LuaWindow>;
extern template class LuaClassBinding<LuaText>;
extern template class LuaClassBinding<LuaTextField>;
extern template class LuaClassBinding<LuaProgressBar>;
extern template class LuaClassBinding<LuaTitleBar>;
extern template class LuaClassBinding<LuaCheckBox>;
extern template class LuaClassBinding<LuaImage>;
extern template class LuaClassBinding<LuaListDataSource>;
extern template class LuaClassBinding<LuaListDataItem>;
