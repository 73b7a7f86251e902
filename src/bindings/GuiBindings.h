/*
 * Declares the class that turns script calls into calls on a game::GUI object. Its methods share
 * one signature: they take the Lua state, read their arguments from its stack and return the
 * number of results left there. That lets a single table list them by name, and LuaClassBinding is
 * instantiated for the class to connect it to Lua.
 */
#pragma once
// The GUI as scripts see it (gGUI): screen and window geometry, message windows, the story-text
// panel, screen transitions and the widget factory.
#include "script/LuaClassBinding.h"

namespace game {
class GUI;
} // namespace game

class LuaGUI : public ObjectBinding<game::GUI, game::ScriptObjectKind::GUI> {
public:
    static constexpr const char* className = "LuaGUI";
    static const LuaMethod<LuaGUI> methods[];

    using ObjectBinding::ObjectBinding;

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

// Keeps files that include this header from generating the template again; GuiBindings.cpp holds
// the instantiation.
extern template class LuaClassBinding<LuaGUI>;
