-- The harbour master of the town the party starts in: once treated to an ale he opens his
-- schedule to the party.
DialogManager.register("harbourmaster", {
    title = "chat_harbour_master",
    start = function()
        return {text = "dialog_harbmaster_greeting",
                options = {{text = "dialog_harbmaster_ask", go = "ale"}, {text = "dialog_leave", leave = true}}}
    end,
    ale = function()
        LuaVarStore(gVarStore).setBool("harbmasterale", true)
        return {text = "dialog_harbmaster_answer", options = {{text = "dialog_leave", leave = true}}}
    end,
})
