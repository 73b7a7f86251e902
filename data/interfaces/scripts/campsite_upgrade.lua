-- The campsite upgrade window of the local map: the three housing levels a campsite can get,
-- each with the wood it takes from the campsite's storage. The player picks a level; the build
-- button sets the selected member building it (the campsite refuses the level it already has)
-- and closes the window. The campsite view's upgrade action opens it.
UI = UI or {}
UI.Interfaces = UI.Interfaces or {}

local WOOD = 35
-- Shelter, small hut, large hut: the name key and the wood each takes.
local housingLevels = {
    {key = "housing_level_shelter", wood = 4},
    {key = "housing_level_small_hut", wood = 12},
    {key = "housing_level_large_hut", wood = 24},
}

UI.Interfaces["campsite_upgrade"] = {
    create = function()
        local ui = LuaGUI(gGUI)
        local words = LuaUtils(gUtils)
        local window = ui.createWindow({width = 220, height = 140, title = words.translate("campsite_upgrade_title"),
                                        id = "campUpgradeWnd"})
        local member, camp = selectedCampsite()
        local wood = 0
        if camp ~= nil then
            wood = LuaInventory(camp.getInventory()).countItemOfType({primary = WOOD})
        end
        ui.createText({parent = window, x = 12, y = 22, width = 196, height = 12,
                       text = string.format(words.translate("campsite_upgrade_wood"), math.floor(wood))})
        local list = LuaList(ui.createList({parent = window, x = 12, y = 38, width = 196, visibleRows = 3,
                                           id = "campUpgradeList"}))
        local rows = LuaListDataSource(list.getDataSource())
        for _, level in ipairs(housingLevels) do
            rows.addItem({text = string.format(words.translate("campsite_upgrade_row"), words.translate(level.key),
                                               level.wood)})
        end
        list.selectRow(0)
        local note = LuaText(ui.createText({parent = window, x = 12, y = 92, width = 196, height = 12,
                                            id = "campUpgradeNote", text = ""}))

        local build = ui.createButton({parent = window, x = 18, y = 114, width = 88, height = 18,
                                       title = words.translate("campsite_upgrade_build"), id = "campUpgradeBuildBtn"})
        LuaButton(build).onClick(function()
            local index = list.getSelectedRow() + 1
            local level = housingLevels[index]
            if camp == nil or level == nil then return end
            if wood < level.wood then
                note.setText(words.translate("campsite_upgrade_no_wood"))
                return
            end
            camp.buildHousing(member, level.wood, index)
            ui.scheduleForDeletion(window)
        end)
        ui.createButton({parent = window, x = 114, y = 114, width = 88, height = 18,
                         title = words.translate("close_button"), id = "campUpgradeCloseBtn", bindClose = true})
        return window
    end,
}
