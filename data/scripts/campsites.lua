-- What the campsite windows (cooking, housing) share.

-- The selected member and its campsite (a LuaMapObjCamp); nil when the member is in no campsite.
-- The campsite windows (cooking, housing) act on this pair.
function selectedCampsite()
    local member, camp
    local ok = pcall(function()
        member = LuaParty(gParty).getSelectedPlayer()
        local found = LuaWorldInstance(gWorld).getPlayerCampsite(member)
        if found ~= nil then
            camp = LuaMapObjCamp(found)
            camp.hasFire() -- an error unless it is a campsite
        end
    end)
    if not ok or camp == nil then return nil end
    return member, camp
end
