-- The innkeeper: asking to wait out the season opens the tavern's pass-season button; asking
-- after hands for the ship, once, has him vouch for the party, which makes folk willing to sign
-- on with it.
local Vouched = "innkeepervouched"
local VouchReputation = 100

local function vouch()
    return {text = "dialog_innkeeper_vouch_ask", go = "vouch"}
end

DialogManager.register("innkeeper", {
    title = "chat_innkeeper",
    start = function()
        return {text = "dialog_innkeeper_greeting",
                options = {{text = "dialog_innkeeper_ask", go = "rooms"}, vouch(), {text = "dialog_leave", leave = true}}}
    end,
    rooms = function()
        LuaVarStore(gVarStore).setBool("askedseasonpass", true)
        return {text = "dialog_innkeeper_answer", options = {vouch(), {text = "dialog_leave", leave = true}}}
    end,
    vouch = function()
        local vars = LuaVarStore(gVarStore)
        if vars.getBool(Vouched) then
            return {text = "dialog_innkeeper_vouched", options = {{text = "dialog_leave", leave = true}}}
        end
        vars.setBool(Vouched, true)
        LuaParty(gParty).increaseReputation(VouchReputation)
        return {text = "dialog_innkeeper_vouch_answer", options = {{text = "dialog_leave", leave = true}}}
    end,
})
