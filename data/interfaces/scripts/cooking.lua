-- The cooking window of the local map: who of the party sits at a campsite, and so may cook
-- over its fire. The campsite view's cook action opens it; it closes with its button.
UI = UI or {}
UI.Interfaces = UI.Interfaces or {}

-- The names of the members who are in a campsite, in party order.
local function membersAtCampsites()
    local names = {}
    local ok = pcall(function()
        local party = LuaParty(gParty)
        for i = 0, party.getMemberCount() - 1 do
            local member = LuaPlayer(party.getPlayer(i))
            if member.isInCamp() then
                names[#names + 1] = LuaPlayerParams(member.getParams()).name()
            end
        end
    end)
    if not ok then return {} end
    return names
end

UI.Interfaces["cooking"] = {
    create = function()
        local ui = LuaGUI(gGUI)
        local words = LuaUtils(gUtils)
        local window = ui.createWindow({width = 220, height = 132, title = words.translate("cooking_title"),
                                        id = "cookWnd"})
        ui.createText({parent = window, x = 12, y = 22, width = 196, height = 12,
                       text = words.translate("cooking_text")})
        local list = ui.createList({parent = window, x = 12, y = 38, width = 196, visibleRows = 5})
        local rows = LuaListDataSource(LuaList(list).getDataSource())
        local names = membersAtCampsites()
        for _, name in ipairs(names) do rows.addItem({text = name}) end
        if #names == 0 then rows.addItem({key = "cooking_nobody"}) end
        ui.createButton({parent = window, x = 66, y = 106, width = 88, height = 18,
                         title = words.translate("close_button"), id = "cookCloseBtn", bindClose = true})
        return window
    end,
}
