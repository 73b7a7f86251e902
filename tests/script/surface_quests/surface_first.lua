-- A quest file of the script surface's cases: it only counts that it ran.
SurfaceQuestFiles = (SurfaceQuestFiles or "") .. "first "
