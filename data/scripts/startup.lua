-- Runs once in every new script state, after the game's classes and globals exist.

-- Scripted interfaces register their creation function here under the interface's name.
UI = {Interfaces = {}}

-- Points and rectangles the game hands to scripts ("return Vector2:new(x,y)").
Vector2 = {}
Vector2.__index = Vector2

function Vector2:new(x, y)
    return setmetatable({x = x or 0, y = y or 0}, self)
end

Rect = {}
Rect.__index = Rect

function Rect:new(x, y, width, height)
    return setmetatable({x = x or 0, y = y or 0, width = width or 0, height = height or 0}, self)
end

function Rect:contains(px, py)
    return px >= self.x and py >= self.y and px < self.x + self.width and py < self.y + self.height
end

-- The tables of the scripted game states.
LuaHandler(gLuaHandler).loadFiles({"scripts/states.lua", "scripts/Town.lua", "scripts/TownShops.lua",
                                  "scripts/campsites.lua", "scripts/Journal.lua"})

-- The quests and the people who give them; the manager keeps their state in the variable store.
-- A bare game without a quest store (a test's) refuses the calls and simply has no quests.
local quests = LuaQuests(gQuestsManager)
if pcall(quests.loadQuests, {"QuestManager", "returnsafely", "spicerun"}) then
    quests.loadSources({"castaways", "spicetrader"})
end
if QuestManager then QuestManager.checkActiveQuests() end
