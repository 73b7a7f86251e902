-- The innkeeper: asking to wait out the season opens the tavern's pass-season button.
DialogManager.register("innkeeper", {
    title = "chat_innkeeper",
    start = function()
        return {text = "dialog_innkeeper_greeting",
                options = {{text = "dialog_innkeeper_ask", go = "rooms"}, {text = "dialog_leave", leave = true}}}
    end,
    rooms = function()
        LuaVarStore(gVarStore).setBool("askedseasonpass", true)
        return {text = "dialog_innkeeper_answer", options = {{text = "dialog_leave", leave = true}}}
    end,
})
