-- The quest manager: the quests and their givers register here, and their state lives in the
-- variable store, so it is saved with the game. A quest's state is the int "quest_<id>":
-- 0 not begun, 1 under way, 2 done.
QuestManager = {}
QuestManager.Quests = {}  -- by id
QuestManager.Order = {}   -- ids in the order the quests registered
QuestManager.Sources = {} -- the givers, in the order they registered

QuestManager.NOT_STARTED = 0
QuestManager.ACTIVE = 1
QuestManager.COMPLETE = 2

local function vars() return LuaVarStore(gVarStore) end

local TOWN_STATE = 2 -- the game's state while the party is in a town

-- Whether the party stands in one of the three towns (the town's index keeps its last value
-- through the story and the tutorial, so the game's state tells).
function QuestManager.inTown()
    local index = LuaTownState(gTownState).getTownIndex()
    return LuaGame(gGame).getState() == TOWN_STATE and index >= 0 and index <= 2
end

-- quest = {id, title, description, objectives = {{text = key, done = function}}, onAccept, onComplete}
function QuestManager.register(quest)
    if type(quest) ~= "table" or type(quest.id) ~= "string" then return end
    if not QuestManager.Quests[quest.id] then table.insert(QuestManager.Order, quest.id) end
    quest.objectives = quest.objectives or {}
    QuestManager.Quests[quest.id] = quest
end

-- source = {id, quest = quest id, ready = function}: offers its quest once ready() holds.
function QuestManager.registerSource(source)
    if type(source) ~= "table" or type(source.quest) ~= "string" then return end
    table.insert(QuestManager.Sources, source)
end

function QuestManager.getState(id)
    return vars().getInt("quest_" .. id)
end

local function setState(id, state)
    vars().setInt("quest_" .. id, state)
end

-- A banner of the notification log, with the quest jingle: it asks nothing of the player, so
-- it never stands in the way of what the player is doing when a quest moves on.
local function note(key, quest)
    local words = LuaUtils(gUtils)
    LuaGUI(gGUI).showNotification({text = string.format(words.translate(key), words.translate(quest.title)),
                                   soundIndex = 1})
    print("Quest " .. quest.id .. ": " .. key)
end

-- Moves a known quest from one state to the next, runs its hook and tells the player; false
-- when the quest is unknown or not in the state the step starts from.
local function advance(id, from, to, hook, key)
    local quest = QuestManager.Quests[id]
    if not quest or QuestManager.getState(id) ~= from then return false end
    setState(id, to)
    if quest[hook] then quest[hook]() end
    note(key, quest)
    return true
end

function QuestManager.accept(id)
    return advance(id, QuestManager.NOT_STARTED, QuestManager.ACTIVE, "onAccept", "quest_started_msg")
end

function QuestManager.complete(id)
    return advance(id, QuestManager.ACTIVE, QuestManager.COMPLETE, "onComplete", "quest_completed_msg")
end

-- Whether objective i of a quest is reached; a done quest has reached all of them.
function QuestManager.isObjectiveDone(id, i)
    local quest = QuestManager.Quests[id]
    if not quest or not quest.objectives[i] then return false end
    if QuestManager.getState(id) == QuestManager.COMPLETE then return true end
    local done = quest.objectives[i].done
    return done ~= nil and done() and true or false
end

-- The quests begun (under way or done), in registration order.
function QuestManager.knownQuests()
    local known = {}
    for _, id in ipairs(QuestManager.Order) do
        if QuestManager.getState(id) ~= QuestManager.NOT_STARTED then table.insert(known, QuestManager.Quests[id]) end
    end
    return known
end

function QuestManager.countCompleted()
    local count = 0
    for _, id in ipairs(QuestManager.Order) do
        if QuestManager.getState(id) == QuestManager.COMPLETE then count = count + 1 end
    end
    return count
end

-- Givers offer what is ready; quests under way whose objectives are all reached end. Nothing
-- happens before the expedition has its first member (the title screen, the story's start).
-- A quest begun by this call ends at a later one at the earliest, so the player reads what it
-- asks before it is marked done.
function QuestManager.checkActiveQuests()
    if LuaParty(gParty).getMemberCount() == 0 then return end
    local begun = {}
    for _, source in ipairs(QuestManager.Sources) do
        if QuestManager.getState(source.quest) == QuestManager.NOT_STARTED and (not source.ready or source.ready()) then
            if QuestManager.accept(source.quest) then begun[source.quest] = true end
        end
    end
    for _, id in ipairs(QuestManager.Order) do
        local quest = QuestManager.Quests[id]
        if not begun[id] and QuestManager.getState(id) == QuestManager.ACTIVE and #quest.objectives > 0 then
            local all = true
            for i = 1, #quest.objectives do
                if not QuestManager.isObjectiveDone(id, i) then all = false break end
            end
            if all then QuestManager.complete(id) end
        end
    end
end

-- The game's events that may move a quest on: a season passing, a place sighted at sea, a step
-- of the party, a member joining. The handlers return nothing, so the lists go on to others.
do
    local handler = LuaHandler(gLuaHandler)
    handler.unregisterDelegateCallbacks(QuestManager)
    for _, list in ipairs({1, 6, 7, 8}) do
        handler.registerDelegateCallbacks(QuestManager, list, 0, function(event) QuestManager.checkActiveQuests() end)
    end
end
