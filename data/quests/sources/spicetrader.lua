-- The spice trader gives the errand once the castaways are home.
QuestManager.registerSource({
    id = "spicetrader",
    quest = "spicerun",
    ready = function()
        local index = LuaTownState(gTownState).getTownIndex()
        return index >= 0 and index <= 2 and LuaVarStore(gVarStore).getBool("q_returnsafely_complete")
    end,
})
