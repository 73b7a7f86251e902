-- The tables the scripted game states forward their hooks to. Each starts as a quiet state that
-- draws nothing and passes every event on; the conversations, the fire mini-game, the journal,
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

MinigameFire = newState()

Journal = newState()
Journal.active = false

function Journal.toggle()
    -- The journal opens once it has pages to show.
end

function Journal.isActive()
    return Journal.active
end

Town = newState()

Overworld = newState()
