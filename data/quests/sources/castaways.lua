-- The first town the survivors reach hears of the castaways still waiting on the shore.
QuestManager.registerSource({
    id = "castaways",
    quest = "returnsafely",
    ready = function()
        local index = LuaTownState(gTownState).getTownIndex()
        return index >= 0 and index <= 2
    end,
})
