-- The spice trader gives the errand once the castaways are home.
QuestManager.registerSource({
    id = "spicetrader",
    quest = "spicerun",
    ready = function()
        return QuestManager.inTown() and LuaVarStore(gVarStore).getBool("q_returnsafely_complete")
    end,
})
