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

Town = newState()

Overworld = newState()
