-- The quick game: a small window to choose the size of a new world and the season it starts
-- in. "Start" generates the world; the game then puts the crew aboard their ship at sea.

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

UI.Interfaces["quickgame"] = {
    create = function()
        local ui = LuaGUI(gGUI)
        local utils = LuaUtils(gUtils)
        local window = ui.createWindow({width = 220, height = 124, id = "quickGameWnd",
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

        local start = ui.createButton({parent = window, x = 12, y = 98, width = 94, height = 18,
                                       title = utils.translate("quickgame_start"), id = "quickGameStart"})
        ui.createButton({parent = window, x = 114, y = 98, width = 94, height = 18,
                         title = utils.translate("cancel_button"), id = "quickGameCancel", bindClose = true})

        LuaButton(start).onClick(function()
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
