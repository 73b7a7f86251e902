-- The quick game: a small window to choose the size of a new world and the season it starts
-- in, and to make the crew. "New member" opens the character window for one more settler; the
-- members kept from the game before stay in the crew. "Start" generates the world once the crew
-- has a member and none is still being made; the game then puts the crew aboard their ship at sea.

local WorldSizes = {
    {key = "quickgame_size_small", width = 1024, height = 1024, temples = 32, villages = 94},
    {key = "quickgame_size_medium", width = 2048, height = 2048, temples = 125, villages = 375},
    {key = "quickgame_size_large", width = 4096, height = 4096, temples = 500, villages = 1500},
}

-- Season numbers 0-3, in the order of the list.
local SeasonKeys = {"season_spring", "season_summer", "season_fall", "season_winter"}

-- The shape of the land: the same noise as a new story world, land wherever the noise lies 0.3
-- of its amplitude away from zero, which gives about as much land as a story world. A higher
-- threshold (0.45 once) leaves islands too small and too close to the sea for the temples: a
-- small world then held 1-3 of its 32.
local Noise = {octaves = 26, frequency = 10.0, amplitude = 20.0, threshold = 0.3}

local function fillList(list, keys)
    local rows = LuaListDataSource(LuaList(list).getDataSource())
    for _, key in ipairs(keys) do rows.addItem({key = key}) end
end

-- The row a list shows as chosen, kept inside the table it indexes.
local function chosenRow(list, count, default)
    local row = LuaList(list).getSelectedRow()
    if type(row) ~= "number" or row < 0 or row >= count then return default end
    return row
end

-- The character window the game opens for a member being made.
local CharacterWindowId = 9001

-- The member being made stands last in the party until its window is done or cancelled.
local function memberBeingMade(window)
    local root = LuaWidget(window).getParent()
    return root ~= nil and LuaWidget(root).getWidgetWithID(CharacterWindowId, true) ~= nil
end

-- The character window opens at the left of the title screen, over the middle of a narrow one:
-- the quick-game window steps right of it, both seen whole, as far as the screen reaches.
local WindowGap = 8

local function standClearOfCharacterWindow(window)
    local root = LuaWidget(window).getParent()
    local other = root ~= nil and LuaWidget(root).getWidgetWithID(CharacterWindowId, true) or nil
    if other == nil then return end
    local own, made = LuaWidget(window), LuaWidget(other)
    local left, right = own.getX(), own.getX() + own.getWidth()
    local madeLeft, madeRight = made.getX(), made.getX() + made.getWidth()
    local apart = right <= madeLeft or left >= madeRight or own.getY() + own.getHeight() <= made.getY()
        or own.getY() >= made.getY() + made.getHeight()
    if apart then return end
    local screenWidth = LuaGUI(gGUI).getScreenSize(true).x
    own.setX(math.max(0, math.min(madeRight + WindowGap, screenWidth - own.getWidth())))
end

-- The names of the finished members, in the party's order.
local function crewNames(window)
    local party = LuaParty(gParty)
    local count = party.getMemberCount()
    if memberBeingMade(window) then count = count - 1 end
    local names = {}
    for i = 0, count - 1 do
        names[#names + 1] = LuaPlayerParams(LuaPlayer(party.getPlayer(i)).getParams()).name()
    end
    return names
end

-- Why the world cannot be made yet, or nil when it can.
local function startRefusal(window)
    if memberBeingMade(window) then return "quickgame_member_unfinished" end
    if #crewNames(window) == 0 then return "quickgame_no_crew" end
    return nil
end

UI.Interfaces["quickgame"] = {
    create = function()
        local ui = LuaGUI(gGUI)
        local utils = LuaUtils(gUtils)
        local window = ui.createWindow({width = 220, height = 184, id = "quickGameWnd",
                                        title = utils.translate("quickgame_title")})

        ui.createText({parent = window, x = 12, y = 22, width = 94, height = 12,
                       text = utils.translate("quickgame_size")})
        local sizes = ui.createList({parent = window, x = 12, y = 35, width = 94, visibleRows = 4})
        local sizeKeys = {}
        for i, size in ipairs(WorldSizes) do sizeKeys[i] = size.key end
        fillList(sizes, sizeKeys)
        LuaList(sizes).selectRow(0)

        ui.createText({parent = window, x = 114, y = 22, width = 94, height = 12,
                       text = utils.translate("quickgame_season")})
        local seasons = ui.createList({parent = window, x = 114, y = 35, width = 94, visibleRows = 4})
        fillList(seasons, SeasonKeys)
        LuaList(seasons).selectRow(1)

        -- The crew: the rows follow the party, checked each time the heading is drawn, so a
        -- member done or cancelled in the character window shows at once.
        local crew = ui.createList({parent = window, x = 12, y = 111, width = 94, visibleRows = 3})
        local crewRows = LuaListDataSource(LuaList(crew).getDataSource())
        local shown = nil
        local heading = ui.createText({parent = window, x = 12, y = 98, width = 94, height = 12,
                                       text = utils.translate("quickgame_crew")})
        LuaText(heading).content(function()
            local names = crewNames(window)
            local joined = table.concat(names, "\n")
            if joined ~= shown then
                shown = joined
                crewRows.removeAllItems()
                for _, name in ipairs(names) do crewRows.addItem({text = name}) end
            end
            return utils.translate("quickgame_crew")
        end)
        local newMember = ui.createButton({parent = window, x = 114, y = 111, width = 94, height = 18,
                                           title = utils.translate("quickgame_new_member"), id = "quickGameNewMember"})
        LuaButton(newMember).onClick(function()
            LuaGame(gGame).showCharacterCreation()
            standClearOfCharacterWindow(window)
        end)

        -- Three rows of 13 below the crew list's top at 111.
        local buttonsY = 158
        local start = ui.createButton({parent = window, x = 12, y = buttonsY, width = 94, height = 18,
                                       title = utils.translate("quickgame_start"), id = "quickGameStart"})
        ui.createButton({parent = window, x = 114, y = buttonsY, width = 94, height = 18,
                         title = utils.translate("cancel_button"), id = "quickGameCancel", bindClose = true})

        LuaButton(start).onClick(function()
            local refusal = startRefusal(window)
            if refusal then
                print("Quick game: no world yet, " .. refusal)
                ui.showInfoMessage({key = refusal, delay = 0.16})
                return
            end
            local size = WorldSizes[chosenRow(sizes, #WorldSizes, 0) + 1]
            local season = chosenRow(seasons, #SeasonKeys, 1)
            ui.scheduleForDeletion(window)
            LuaGame(gGame).generateWorld({
                width = size.width,
                height = size.height,
                numberOfTemples = size.temples,
                numberOfVillages = size.villages,
                perlinOctaves = Noise.octaves,
                perlinFrequency = Noise.frequency,
                perlinAmplitude = Noise.amplitude,
                perlinThreshold = Noise.threshold,
                season = season,
            })
        end)
    end,
}
