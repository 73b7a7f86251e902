-- The spice trader's errand: accepting it lets the party notice the wild spice plants.
local SPICES = 41 -- herbs; subtype 1 are spices

QuestManager.register({
    id = "spicerun",
    title = "q_spicerun_title",
    description = "q_spicerun_desc",
    objectives = {
        {text = "q_spicerun_obj_1", done = function() return LuaParty(gParty).countResource(SPICES, 1) >= 5 end},
    },
    onAccept = function()
        LuaVarStore(gVarStore).setBool("q_spicerun_accepted", true)
    end,
    onComplete = function()
        LuaParty(gParty).removeResource({primary = SPICES, secondary = 1, amount = 5})
        LuaParty(gParty).increaseTreasure(120)
    end,
})
