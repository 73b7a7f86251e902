-- The question the local map asks before the party leaves the island, once a pilot has joined
-- it. Sailing out starts the departure transition (8); when it has covered the screen the
-- party goes back to sea.
UI = UI or {}
UI.Interfaces = UI.Interfaces or {}

UI.Interfaces["sailout"] = {
    create = function()
        local ui = LuaGUI(gGUI)
        local words = LuaUtils(gUtils)
        local window = ui.createWindow({width = 220, height = 92, title = words.translate("sailout_title"),
                                        id = "sailOutWnd"})
        ui.createText({parent = window, x = 12, y = 22, width = 196, height = 34,
                       text = words.translate("sailout_text")})
        local sail = ui.createButton({parent = window, x = 18, y = 64, width = 88, height = 18,
                                      title = words.translate("sailout_confirm"), id = "sailOutBtn",
                                      bindConfirmation = true})
        ui.createButton({parent = window, x = 114, y = 64, width = 88, height = 18,
                         title = words.translate("cancel_button"), id = "sailOutCancelBtn", bindClose = true})
        LuaButton(sail).onClick(function()
            ui.scheduleForDeletion(window)
            ui.doScreenTransition({delay = 0, callbackId = 8, type = 1})
        end)
        return window
    end,
}
