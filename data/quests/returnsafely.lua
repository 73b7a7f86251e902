-- The castaways left at the camp on the shore: the harbour master fetches them once the party
-- has a ship of its own and three members.
-- While the quest is under way the fleet lands nowhere but in towns.
QuestManager.register({
    id = "returnsafely",
    title = "q_returnsafely_title",
    description = "q_returnsafely_desc",
    objectives = {
        {text = "q_returnsafely_obj_1", done = function() return LuaParty(gParty).getVesselCount() > 0 end},
        {text = "q_returnsafely_obj_2", done = function() return LuaParty(gParty).getMemberCount() >= 3 end},
    },
    onAccept = function()
        LuaVarStore(gVarStore).setBool("rs_campsite", true)
    end,
    onComplete = function()
        LuaVarStore(gVarStore).setBool("q_returnsafely_complete", true)
        LuaParty(gParty).increaseReputation(5)
    end,
})
