-- A captain without a crew: he charters his ship to the party once.
DialogManager.register("captain", {
    title = "chat_captain",
    start = function()
        if LuaVarStore(gVarStore).getBool("durazi_hired") then
            return {text = "dialog_captain_done", options = {{text = "dialog_leave", leave = true}}}
        end
        return {text = "dialog_captain_greeting",
                options = {{text = "dialog_captain_ask", go = "charter"}, {text = "dialog_leave", leave = true}}}
    end,
    charter = function()
        local vars = LuaVarStore(gVarStore)
        if not vars.getBool("durazi_hired") then
            LuaParty(gParty).createShip({type = 0, chartered = true})
            vars.setBool("durazi_hired", true)
        end
        return {text = "dialog_captain_answer", options = {{text = "dialog_leave", leave = true}}}
    end,
})
