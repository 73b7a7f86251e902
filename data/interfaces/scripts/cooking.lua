-- The cooking window of the local map: the raw food stored in the selected member's campsite.
-- The player picks a food and how much of it; the cook button sets the member cooking over the
-- camp's fire and closes the window. The campsite view's cook action opens it.
UI = UI or {}
UI.Interfaces = UI.Interfaces or {}

-- Category bit of food that wants cooking, and the names of the raw foods by item type.
local RAW_FOOD = 0x1000
local rawFoodNames = {[37] = "item_meat", [42] = "item_caveglowmushroom", [45] = "item_raw_fish"}
-- What the fire makes of a raw food: the cook's recipe (1 cooked meat, 3 cooked fish); a food
-- without one cooks nothing.
local recipes = {[37] = 1, [45] = 3}

-- The campsite's raw food, one entry per stack: {code, amount, title}.
local function rawFoodOf(camp, words)
    local foods = {}
    local storage = LuaInventory(camp.getInventory())
    for _, pointer in ipairs(storage.getItemsWithCategory(RAW_FOOD)) do
        local item = LuaInventoryItem(pointer)
        local amount = item.param3()
        if amount > 0 then
            local name = rawFoodNames[item.type()]
            local title = (name and words.translate(name) or tostring(item.type()))
                          .. string.format(" (%.1f)", amount)
            foods[#foods + 1] = {recipe = recipes[item.type()] or 0, amount = amount, title = title}
        end
    end
    return foods
end

UI.Interfaces["cooking"] = {
    create = function()
        local ui = LuaGUI(gGUI)
        local words = LuaUtils(gUtils)
        local window = ui.createWindow({width = 220, height = 156, title = words.translate("cooking_title"),
                                        id = "cookWnd"})
        ui.createText({parent = window, x = 12, y = 22, width = 196, height = 12,
                       text = words.translate("cooking_text")})
        local list = LuaList(ui.createList({parent = window, x = 12, y = 38, width = 196, visibleRows = 5,
                                           id = "cookFoodList"}))
        local rows = LuaListDataSource(list.getDataSource())

        local member, camp = selectedCampsite()
        local foods = camp and rawFoodOf(camp, words) or {}
        for _, food in ipairs(foods) do rows.addItem({text = food.title}) end
        if camp == nil then
            rows.addItem({key = "cooking_nobody"})
        elseif #foods == 0 then
            rows.addItem({key = "cooking_no_raw_food"})
        end

        -- How much of the chosen food: whole units, at most what the stack holds (all of a
        -- stack smaller than one unit).
        local amount = 0
        local amountText = LuaText(ui.createText({parent = window, x = 12, y = 108, width = 100, height = 12,
                                                  id = "cookAmount", text = ""}))
        local function chosen()
            return foods[list.getSelectedRow() + 1]
        end
        local function showAmount()
            amountText.setText(words.translate("cooking_amount") .. " " .. string.format("%.1f", amount))
        end
        local function setAmount(wanted)
            local food = chosen()
            if food == nil then
                amount = 0
            else
                amount = math.max(math.min(wanted, food.amount), math.min(1, food.amount))
            end
            showAmount()
        end
        list.onItemSelected(function() setAmount(1) end)
        if #foods > 0 then
            list.selectRow(0)
            setAmount(1)
        else
            showAmount()
        end

        local less = ui.createButton({parent = window, x = 120, y = 104, width = 20, height = 18, title = "-",
                                      id = "cookLessBtn"})
        local more = ui.createButton({parent = window, x = 144, y = 104, width = 20, height = 18, title = "+",
                                      id = "cookMoreBtn"})
        LuaButton(less).onClick(function() setAmount(amount - 1) end)
        LuaButton(more).onClick(function() setAmount(amount + 1) end)

        local cook = ui.createButton({parent = window, x = 18, y = 130, width = 88, height = 18,
                                      title = words.translate("cooking_start"), id = "cookStartBtn"})
        LuaButton(cook).onClick(function()
            local food = chosen()
            if food == nil or amount <= 0 then return end
            camp.startCooking(member, food.recipe, amount)
            ui.scheduleForDeletion(window)
        end)
        ui.createButton({parent = window, x = 114, y = 130, width = 88, height = 18,
                         title = words.translate("close_button"), id = "cookCloseBtn", bindClose = true})
        return window
    end,
}
