-- The tables the scripted game states forward their hooks to. Each starts as a quiet state that
-- draws nothing and passes every event on; the conversations, the fire mini-game,
-- the towns and the open sea fill them in.

local function newState()
    local state = {}
    function state.onInit(n) end
    function state.onClear() end
    function state.onDraw() end
    function state.onUpdate(dt) end
    -- A handler that returns nothing consumes the event, so these pass it on explicitly.
    function state.onEventSystem(event) return true end
    function state.onEventGUI(event) return true end
    return state
end

DialogManager = newState()
DialogManager.CurrentDialogKey = ""

-- The conversations: data/dialogs/<key>/main.lua registers one under its key. A conversation is
-- a table of pages; each page is a function that does what saying it does and returns
-- {text = key, options = {{text = key, go = page} or {text = key, leave = true}, ...}}.
DialogManager.Dialogs = {}

function DialogManager.register(key, pages)
    DialogManager.Dialogs[key] = pages
end

-- A key names a folder of data/dialogs: letters, digits and underscores only.
local function isDialogKey(key)
    return type(key) == "string" and key:match("^[%w_]+$") ~= nil
end

function DialogManager.onInit(n)
    local key = DialogManager.CurrentDialogKey
    if isDialogKey(key) and not DialogManager.Dialogs[key] then
        LuaHandler(gLuaHandler).loadFiles({"dialogs/" .. key .. "/main.lua"})
    end
    DialogManager.current = DialogManager.Dialogs[key]
    DialogManager.show("start")
end

function DialogManager.onClear()
    if DialogManager.window then
        LuaGUI(gGUI).scheduleForDeletion(DialogManager.window)
        DialogManager.window = nil
    end
    DialogManager.current = nil
end

-- Leaving: the window goes and the closing transition returns the party to the town.
function DialogManager.leave()
    if DialogManager.leaving then return end
    DialogManager.leaving = true
    DialogManager.onClear()
    LuaGUI(gGUI).doScreenTransition({delay = 0, callbackId = LuaUtils(gUtils).hash("end_dialog"), type = 1})
end

-- Draws one page: the speaker's picture and title strip, what is said, and the answers.
function DialogManager.show(name)
    local ui = LuaGUI(gGUI)
    local words = LuaUtils(gUtils)
    local sprites = LuaSpriteManager(gSpriteManager)
    if DialogManager.window then ui.scheduleForDeletion(DialogManager.window) end
    DialogManager.leaving = false
    local pages = DialogManager.current
    local page = pages and pages[name] and pages[name]() or {text = "", options = {}}
    local options = page.options or {}
    if #options == 0 then options = {{text = "dialog_leave", leave = true}} end
    -- Room for three answers at least, so that a page of fewer keeps the window's place.
    local height = 196 + 22 * math.max(#options, 3)
    local window = ui.createWindow({width = 400, height = height, id = "dialogWnd"})
    DialogManager.window = window
    -- The title strip is centred on its point, the speaker stands on hers.
    ui.createImage({parent = window, x = 200, y = 20, image = sprites.getSprite(2, 14)})
    ui.createImage({parent = window, x = 72, y = 188, image = sprites.getSprite(1, 14)})
    ui.createText({parent = window, x = 80, y = 12, width = 240, height = 16, font = 3, hAlign = 1,
                   text = words.translate(pages and pages.title or "")})
    ui.createTextBlock({parent = window, x = 144, y = 40, width = 244, height = 130,
                        text = words.translate(page.text or "")})
    for i, option in ipairs(options) do
        local button = ui.createButton({parent = window, x = 144, y = 172 + 22 * (i - 1), width = 244, height = 18,
                                        title = words.translate(option.text), id = "dialogOption" .. i})
        LuaButton(button).onClick(function()
            if option.leave then DialogManager.leave() else DialogManager.show(option.go) end
        end)
    end
end

MinigameFire = newState()

-- The fire-lighting game of the sticks: a drill twirled on a board. Each twirl (Space, or the
-- Twirl button) warms the tinder, which cools while the drill rests; it catches once its heat
-- is full, and the sticks wear through after a fixed number of twirls. Success lights the
-- campsite's fire; success, failure and Escape end the game. Time only cools: the game never
-- ends by itself while the player waits.
MinigameFire.Root = 15
MinigameFire.HeatPerTwirl = 9
MinigameFire.CoolingPerSecond = 6
MinigameFire.Twirls = 40
-- A long frame cools no more than this: a stalled game must not undo the twirls before it.
MinigameFire.LongestStep = 0.1
MinigameFire.KeySpace = 57
MinigameFire.KeyEscape = 36
MinigameFire.EventKeyPressed = 5
MinigameFire.EventKeyReleased = 6
MinigameFire.EventTextEntered = 4
-- Pictures: the firewood's in the inventory group, the campsite's fire icons in the GUI group.
MinigameFire.WoodSprite, MinigameFire.InventorySprites = 35, 4
MinigameFire.FlameSprite, MinigameFire.NoFlameSprite, MinigameFire.GuiSprites = 202, 203, 1

function MinigameFire.say(key)
    return LuaUtils(gUtils).translate(key)
end

function MinigameFire.onInit(n)
    local game = MinigameFire
    game.heat = 0
    game.twirlsLeft = game.Twirls
    game.over = false
    local ui = LuaGUI(gGUI)
    local sprites = LuaSpriteManager(gSpriteManager)
    local root = ui.getRootWidget(game.Root)
    local window = ui.createWindow({parent = root, width = 300, height = 150, id = "fireGameWnd",
                                    title = "%minigame_fire_title"})
    game.window = window
    ui.createImage({parent = window, x = 24, y = 34, image = sprites.getSprite(game.WoodSprite, game.InventorySprites)})
    game.icon = ui.createImage({parent = window, x = 260, y = 34,
                                image = sprites.getSprite(game.NoFlameSprite, game.GuiSprites)})
    ui.createTextBlock({parent = window, x = 50, y = 26, width = 200, height = 40, text = "%minigame_fire_help"})
    game.bar = ui.createProgressBar({parent = window, x = 24, y = 76, width = 252, min = 0, max = 100, value = 0})
    game.count = ui.createText({parent = window, x = 24, y = 92, width = 252, height = 12, hAlign = 1, text = ""})
    local twirl = ui.createButton({parent = window, x = 100, y = 137, width = 100, height = 18, id = "fireTwirl",
                                   title = "%minigame_fire_twirl"})
    LuaButton(twirl).onClick(function() MinigameFire.twirl() end)
    game.show()
    print("MinigameFire: started with " .. game.twirlsLeft .. " twirls")
end

function MinigameFire.show()
    local game = MinigameFire
    if game.bar then LuaProgressBar(game.bar).setCurrentValue(game.heat) end
    if game.count then
        LuaText(game.count).setText(game.say("minigame_fire_twirls_left") .. " " .. game.twirlsLeft)
    end
end

function MinigameFire.onClear()
    MinigameFire.window = nil
    MinigameFire.bar = nil
    MinigameFire.count = nil
    MinigameFire.icon = nil
end

-- Ends the game once: the layer is emptied by the overlay as it goes.
function MinigameFire.finish(outcome, messageKey)
    local game = MinigameFire
    if game.over then return end
    game.over = true
    print("MinigameFire: " .. outcome)
    if messageKey then LuaGUI(gGUI).showInfoMessage({key = messageKey, delay = 0.16}) end
    LuaGame(gGame).endCurrentMiniGame()
end

function MinigameFire.twirl()
    local game = MinigameFire
    if game.over or game.twirlsLeft <= 0 then return end
    game.twirlsLeft = game.twirlsLeft - 1
    game.heat = math.min(100, game.heat + game.HeatPerTwirl)
    game.show()
    if game.heat >= 100 then
        if game.icon then
            LuaImage(game.icon).setSprite(LuaSpriteManager(gSpriteManager).getSprite(game.FlameSprite, game.GuiSprites))
        end
        LuaParty(gParty).enableCampfire(true)
        game.finish("the fire is lit", "minigame_fire_lit")
    elseif game.twirlsLeft <= 0 then
        game.finish("the sticks wore through", "minigame_fire_failed")
    end
end

function MinigameFire.onUpdate(dt)
    local game = MinigameFire
    if game.over or game.heat <= 0 then return end
    game.heat = math.max(0, game.heat - game.CoolingPerSecond * math.min(dt, game.LongestStep))
    game.show()
end

-- The keys are the game's while it runs: Space twirls, Escape gives up, and no other key reaches
-- the map beneath. The mouse passes on to the window's button.
function MinigameFire.onEventSystem(event)
    local game = MinigameFire
    if event.type == game.EventKeyPressed and event.key then
        if event.key.code == game.KeySpace then game.twirl()
        elseif event.key.code == game.KeyEscape then game.finish("given up", nil) end
        return false
    end
    return event.type ~= game.EventKeyReleased and event.type ~= game.EventTextEntered
end

Town = newState()

Overworld = newState()
