-- The town's store and tavern as the scripts run them: the store button on the town's HUD while
-- the store is open to the party, the store window once the camera has reached the store, the
-- season passed from the tavern, and who is in the tavern to talk to.

local TownShops = {}

local StateTown = 2
local TownRoot = 2
local StoreLocation = 4
local PassSeasonTransition = 3
local EventButtonClicked = 1
local ViewportAnimationDelegates = 5
local GuiEventDelegates = 3
local TownSprites = 6
local StoreButtonImage = 13
local ButtonWidth, ButtonHeight, ButtonGap, HudButtons = 44, 45, 6, 5

-- Who sits in each town's tavern (by town index), each row naming its conversation.
local People = {
    [0] = {{key = "chat_innkeeper", dialog = "innkeeper"}, {key = "chat_captain", dialog = "captain"}},
    [1] = {{key = "chat_innkeeper", dialog = "innkeeper"}},
    [2] = {{key = "chat_innkeeper", dialog = "innkeeper"}, {key = "chat_harbour_master", dialog = "harbourmaster"},
           {key = "chat_captain", dialog = "captain"}},
}

local function hash(name)
    return LuaUtils(gUtils).calculateHash(name)
end

local function inTown()
    return LuaGame(gGame).getState() == StateTown
end

-- The store button stands left of the town's row of location buttons. The row outlives a trip
-- between towns, so a town without a store open to the party takes away the last town's button.
function TownShops.buildStoreButton()
    local town = LuaTownState(gTownState)
    local ui = LuaGUI(gGUI)
    local root = ui.getRootWidget(-1)
    if root == nil then return end
    local existing = LuaWidget(root).getWidgetWithID(hash("storeBtn"))
    if not town.isLocationAvailable(StoreLocation) then
        if existing ~= nil then ui.scheduleForDeletion(existing) end
        return
    end
    if existing ~= nil then return end
    local screen = ui.getScreenSize(true)
    local rowWidth = HudButtons * ButtonWidth + (HudButtons - 1) * ButtonGap
    local x = math.floor((screen.x - rowWidth) / 2) - ButtonWidth - ButtonGap
    ui.createButton({x = x, y = screen.y - ButtonHeight - 12, width = ButtonWidth, height = ButtonHeight,
                     id = "storeBtn", image = LuaSpriteManager(gSpriteManager).getSprite(StoreButtonImage, TownSprites)})
end

function TownShops.onInit(code)
    local town = LuaTownState(gTownState)
    -- The first town the party reaches by sea opens its store to the party on the first visit.
    if town.getTownIndex() == 0 and code >= 0 then town.unlockLocation(StoreLocation) end
    TownShops.buildStoreButton()
end

-- The store window, opened once when the camera arrives; the first tab fills its table.
function TownShops.openStore()
    local ui = LuaGUI(gGUI)
    local root = ui.getRootWidget(TownRoot)
    if root == nil or LuaWidget(root).getWidgetWithID(hash("storeWnd")) ~= nil then return end
    if ui.loadInterface("store") == nil then return end
    ui.triggerButtonClickEvent(hash("storeTab1"))
end

function TownShops.onViewportAnimationFinished(event)
    if event.id == TownCamera.TO_STORE and inTown() then TownShops.openStore() end
end

function TownShops.onGuiEvent(event)
    if event.type ~= EventButtonClicked or event.source == nil or not inTown() then return end
    if LuaWidget(event.source).getID() == hash("passSeasonBtn") then
        LuaWorldInstance(gWorld).clearPinnedWidgets()
        LuaGUI(gGUI).doScreenTransition({delay = 0, callbackId = PassSeasonTransition, type = 1})
    end
end

-- The chat window's list: the people of the current town's tavern.
function Town.populateDialogList()
    local ui = LuaGUI(gGUI)
    local root = ui.getRootWidget(TownRoot)
    if root == nil then return end
    local window = LuaWidget(root).getWidgetWithID(hash("townchatWnd"))
    if window == nil then return end
    local list = LuaWidget(window).getWidgetWithID(hash("personsList"))
    if list == nil then return end
    local rows = LuaListDataSource(LuaList(list).getDataSource())
    rows.removeAllItems()
    for _, person in ipairs(People[LuaTownState(gTownState).getTownIndex()] or {}) do
        rows.addItem({key = person.key, str1 = person.dialog})
    end
end

local townInit = Town.onInit
function Town.onInit(code)
    if townInit then townInit(code) end
    TownShops.onInit(code)
end

local handler = LuaHandler(gLuaHandler)
handler.registerDelegateCallbacks(TownShops, ViewportAnimationDelegates, 0, TownShops.onViewportAnimationFinished)
handler.registerDelegateCallbacks(TownShops, GuiEventDelegates, 0, TownShops.onGuiEvent)
