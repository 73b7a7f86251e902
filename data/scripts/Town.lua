-- The town screen's own buttons and windows: the row of location buttons at the bottom of the
-- screen and the window that sails the party's own vessels to another town or out to sea.
-- The game routes the buttons' clicks first (tavern, harbour, map, quests); the travel button
-- and the party window's extra buttons are made here.

local TownSprites = 6
local Images = {tavern = 12, harbour = 14, sailOut = 15, map = 16, quests = 17, empty = 10}
local SailOutTransition = 4
local ButtonWidth, ButtonHeight, ButtonGap = 44, 45, 6
-- The town names by town index (0-2).
local TownKeys = {[0] = "town1", [1] = "town2", [2] = "town3"}

local EventButtonClicked = 1

local function sprite(number)
    return LuaSpriteManager(gSpriteManager).getSprite(number, TownSprites)
end

local function hash(name)
    return LuaUtils(gUtils).calculateHash(name)
end

local function townIndex()
    return LuaTownState(gTownState).getTownIndex()
end

-- Whether any member stands aboard one of the party's vessels.
local function vesselHasCrew()
    local party = LuaParty(gParty)
    for i = 0, party.getMemberCount() - 1 do
        local member = party.getPlayer(i)
        if member and LuaPlayer(member).isOnShip() then return true end
    end
    return false
end

-- The location buttons, made once per town interface (the HUD rebuild empties the root).
local function buildButtons()
    local ui = LuaGUI(gGUI)
    local root = ui.getRootWidget(-1)
    if root == nil or LuaWidget(root).getWidgetWithID(GuiId.TOWN_TRAVEL) ~= nil then return end
    local screen = ui.getScreenSize(true)
    local buttons = {
        {id = GuiId.TOWN_TAVERN, image = Images.tavern},
        {id = GuiId.TOWN_HARBOUR, image = Images.harbour},
        -- The game gives the travel button its state and picture as soon as it exists.
        {id = GuiId.TOWN_TRAVEL, image = LuaParty(gParty).getVesselCount() > 0 and Images.sailOut or Images.empty},
        {id = GuiId.TOWN_WORLD_MAP, image = Images.map},
        {id = GuiId.TOWN_QUESTS, image = Images.quests},
    }
    local rowWidth = #buttons * ButtonWidth + (#buttons - 1) * ButtonGap
    local x = math.floor((screen.x - rowWidth) / 2)
    local y = screen.y - ButtonHeight - 12
    for _, button in ipairs(buttons) do
        ui.createButton({x = x, y = y, width = ButtonWidth, height = ButtonHeight, id = button.id,
                         image = sprite(button.image)})
        x = x + ButtonWidth + ButtonGap
    end
end

-- Whether a vessel of the party is finished: one on the slipway cannot sail yet.
local UnderConstruction = 1
local function hasFinishedVessel()
    local party = LuaParty(gParty)
    for i = 0, party.getVesselCount() - 1 do
        local vessel = party.getVessel(i)
        if vessel ~= nil and not LuaShip(vessel).checkStateFlag(UnderConstruction) then return true end
    end
    return false
end

-- Where the party's own vessels can take it: the other towns, and out to sea once a vessel
-- has crew aboard.
local function showSailWindow()
    local ui = LuaGUI(gGUI)
    local words = LuaUtils(gUtils)
    local root = ui.getRootWidget(-1)
    if root ~= nil and LuaWidget(root).getWidgetWithID(hash("sailTWnd")) ~= nil then return end
    local crewed = vesselHasCrew()
    local window = ui.createWindow({width = 200, height = crewed and 118 or 96, id = "sailTWnd",
                                    title = words.translate("town_sail_title")})
    ui.createText({parent = window, x = 10, y = 20, width = 180, height = 12,
                   text = words.translate("town_sail_choose")})
    local list = ui.createList({parent = window, x = 10, y = 34, width = 180, visibleRows = 2, id = "townDests"})
    local rows = LuaListDataSource(LuaList(list).getDataSource())
    local here = townIndex()
    for index = 0, 2 do
        if index ~= here then rows.addItem({key = TownKeys[index], iValue1 = index}) end
    end
    local y = 68
    if crewed then
        local sail = ui.createButton({parent = window, x = 10, y = y, width = 180, height = 18,
                                      title = words.translate("town_sail_out"), id = "sailOutTownBtn"})
        LuaButton(sail).onClick(function()
            ui.scheduleForDeletion(window)
            ui.doScreenTransition({delay = 0, callbackId = SailOutTransition, type = 1})
        end)
        y = y + 22
    end
    ui.createButton({parent = window, x = 55, y = y, width = 90, height = 18,
                     title = words.translate("close_button"), id = "sailTClose", bindClose = true})
end

-- The party window's buttons the game does not make: a new member, and a skill for the member
-- chosen in its list.
local function addPartyButtons()
    local ui = LuaGUI(gGUI)
    local words = LuaUtils(gUtils)
    local root = ui.getRootWidget(2)
    local window = root and LuaWidget(root).getWidgetWithID(hash("tavernWnd"))
    if window == nil or LuaWidget(window).getWidgetWithID(GuiId.PARTY_NEW_MEMBER) ~= nil then return end
    local width = LuaWidget(window).getWidth()
    ui.createButton({parent = window, x = width - 106, y = 20, width = 95, height = 18, id = GuiId.PARTY_NEW_MEMBER,
                     title = words.translate("town_new_member_button")})
    ui.createButton({parent = window, x = width - 106, y = 42, width = 95, height = 18, id = GuiId.PARTY_ADD_SKILL,
                     title = words.translate("town_add_skill_button")})
end

function Town.onInit(code)
    buildButtons()
    -- A town's people tell the party what they need as soon as it arrives.
    if QuestManager then QuestManager.checkActiveQuests() end
end

function Town.onEventGUI(event)
    if event.type == EventButtonClicked and event.source ~= nil then
        local id = LuaWidget(event.source).getID()
        if id == hash("showPartyBtn") then
            addPartyButtons()
        elseif id == GuiId.TOWN_TRAVEL then
            -- A party with a finished vessel of its own sails it; one whose ship is still on
            -- the slipway is told so; without, the booked passage waits at the harbour.
            if hasFinishedVessel() then
                showSailWindow()
            elseif LuaParty(gParty).getVesselCount() > 0 then
                LuaGUI(gGUI).showInfoMessage({key = "town_sail_ship_in_build", delay = 0.16})
            else
                LuaGUI(gGUI).triggerButtonClickEvent(GuiId.TOWN_HARBOUR)
            end
        end
    end
    return true
end
