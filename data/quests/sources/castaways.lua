-- The first town the survivors reach hears of the castaways still waiting on the shore.
QuestManager.registerSource({
    id = "castaways",
    quest = "returnsafely",
    ready = function()
        return QuestManager.inTown()
    end,
})
