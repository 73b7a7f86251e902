-- The journal: a book over whatever is on screen, in its own interface root (14). Its left page
-- lists the tasks begun; its right page shows, by the tab chosen, the chosen task's story, its
-- objectives, the expedition's records or the symbols found. The game asks Journal.isActive()
-- every frame and calls Journal.toggle() for the menu row, the J key and Escape.
Journal = Journal or {}
Journal.active = false
Journal.tab = "quests"
Journal.selected = nil -- id of the task shown on the right page

local GUI_GROUP = 1
local BOOK = 111
local CLOSE_BUTTON = 112
local TAB_IMAGES = {quests = 113, objectives = 115, statistics = 179, symbols = 189}
local TABS = {"quests", "objectives", "statistics", "symbols"}

local function words() return LuaUtils(gUtils) end
local function ui() return LuaGUI(gGUI) end
local function sprite(index) return LuaSpriteManager(gSpriteManager).getSprite(index, GUI_GROUP) end

function Journal.isActive()
    return Journal.active
end

function Journal.onInit(n) end
function Journal.onClear() end
function Journal.onDraw() end
function Journal.onUpdate(dt) end
function Journal.onEventSystem(event) return true end
function Journal.onEventGUI(event) return true end

function Journal.toggle()
    if Journal.active then Journal.close() else Journal.open() end
end

function Journal.open()
    if QuestManager then QuestManager.checkActiveQuests() end
    Journal.active = true
    Journal.build()
    print("Journal opened")
end

function Journal.close()
    if Journal.window then
        ui().scheduleForDeletion(Journal.window)
        Journal.window = nil
    end
    Journal.active = false
    print("Journal closed")
end

local function text(parent, x, y, width, height, value, font)
    return ui().createTextBlock({parent = parent, x = x, y = y, width = width, height = height, font = font or 0,
                                 text = value})
end

-- The right page of each tab, written into the page widget.
local pages = {}

function pages.quests(page, quest)
    if not quest then return end
    text(page, 0, 0, 170, 16, words().translate(quest.title), 3)
    text(page, 0, 20, 170, 190, words().translate(quest.description))
end

function pages.objectives(page, quest)
    if not quest then return end
    text(page, 0, 0, 170, 16, words().translate(quest.title), 3)
    for i, objective in ipairs(quest.objectives) do
        local done = QuestManager.isObjectiveDone(quest.id, i)
        text(page, 0, 24 + 30 * (i - 1), 16, 12, done and "[x]" or "[ ]")
        text(page, 22, 24 + 30 * (i - 1), 150, 28, words().translate(objective.text))
    end
end

function pages.statistics(page)
    local records = LuaStatistics(LuaGame(gGame).getStatistics())
    local lines = {
        string.format(words().translate("journal_villages_found"), records.getVar1(0)),
        string.format(words().translate("journal_temples_found"), records.getVar1(1)),
        string.format(words().translate("journal_tasks_done"), QuestManager and QuestManager.countCompleted() or 0),
    }
    for i, line in ipairs(lines) do text(page, 0, 20 * (i - 1), 170, 16, line) end
end

function pages.symbols(page)
    local symbols = LuaSymbols(gSymbols)
    local count = symbols.countDiscoveredSymbols()
    if count == 0 then
        text(page, 0, 0, 170, 40, words().translate("journal_no_symbols"))
        return
    end
    for i = 0, math.min(count, 9) - 1 do
        local number = symbols.getDiscoveredSymbol(i)
        local definition = number and symbols.definitionForSymbol(number) or ""
        text(page, 0, 20 * i, 170, 16, tostring(number) .. "  " .. (definition or ""))
    end
end

function Journal.build()
    if Journal.window then ui().scheduleForDeletion(Journal.window) end
    -- The journal is open by now, so the active root is its own.
    local window = ui().createWindow({width = 400, height = 260, noStyle = true, id = "journalWnd"})
    Journal.window = window
    ui().createImage({parent = window, x = 0, y = 0, image = sprite(BOOK)})

    -- Left page: the tabs, then the tasks begun.
    for i, name in ipairs(TABS) do
        local tab = ui().createButton({parent = window, x = 16 + 28 * (i - 1), y = 14, width = 24, height = 24,
                                       image = sprite(TAB_IMAGES[name]), id = "journalTab_" .. name})
        LuaButton(tab).onClick(function()
            Journal.tab = name
            Journal.build()
        end)
    end
    local close = ui().createButton({parent = window, x = 372, y = 14, width = 15, height = 15,
                                     image = sprite(CLOSE_BUTTON), id = "closeJournal"})
    LuaButton(close).onClick(function() Journal.close() end)

    text(window, 16, 44, 170, 16, words().translate("journal_" .. Journal.tab), 3)
    local known = QuestManager and QuestManager.knownQuests() or {}
    if #known == 0 then text(window, 16, 64, 170, 40, words().translate("journal_no_quests")) end
    local chosen = nil
    for i, quest in ipairs(known) do
        if quest.id == Journal.selected then chosen = quest end
        print("Journal lists " .. quest.id)
        local state = QuestManager.getState(quest.id) == QuestManager.COMPLETE and "journal_done" or "journal_active"
        local row = ui().createButton({parent = window, x = 16, y = 64 + 22 * (i - 1), width = 170, height = 18,
                                       title = words().translate(quest.title) .. " - " .. words().translate(state),
                                       id = "journalQuest_" .. quest.id})
        LuaButton(row).onClick(function()
            Journal.selected = quest.id
            Journal.build()
        end)
    end
    chosen = chosen or known[1]

    -- Right page.
    local page = ui().createWidget({parent = window, x = 212, y = 44, width = 176, height = 200})
    pages[Journal.tab](page, chosen)
end
