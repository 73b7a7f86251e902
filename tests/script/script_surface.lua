-- Every method of every script class, called on the running game's own objects. Each entry of
-- SurfaceCases is one "Class.method" with the save it starts from ("town2": in town 2 with two
-- members and a ship; "camp": on the island with a camp and a ship) and whether it needs a
-- fresh load of its own (it switches the state). A case raises an error naming what differs;
-- the runner prefixes the method's name. A case may leave a check for after the next frames
-- with later(function).

local cases = {}
local pending = {}
local running = nil
-- The windows the cases made, removed once their checks have run.
local windows = {}


local function fail(format, ...)
    error(string.format(format, ...), 0)
end

local function expect(condition, format, ...)
    if not condition then fail(format or "expectation failed", ...) end
end

local function equal(actual, wanted, what)
    if actual ~= wanted then fail("%s: %s, wanted %s", what or "value", tostring(actual), tostring(wanted)) end
end

local function near(actual, wanted, what)
    if type(actual) ~= "number" or math.abs(actual - wanted) > 1e-4 then
        fail("%s: %s, wanted %s", what or "value", tostring(actual), tostring(wanted))
    end
end

-- The call raises a script error whose message holds `part`.
local function raises(call, part, what)
    local ok, message = pcall(call)
    if ok then fail("%s: no error raised", what or "call") end
    if part and not tostring(message):find(part, 1, true) then
        fail("%s: error %q lacks %q", what or "call", tostring(message), part)
    end
end

local function later(check)
    pending[#pending + 1] = {name = running, check = check}
end

-- A case: case("Class.method", function(o) ... end [, {save = "camp", fresh = true}])
local function case(name, body, options)
    options = options or {}
    cases[name] = {body = body, save = options.save or "town2", fresh = options.fresh or false}
end

-- The objects the cases work on, made again for every run so that no case sees another's widgets.
local function objects()
    local o = {}
    o.game = LuaGame(gGame)
    o.gui = LuaGUI(gGUI)
    o.party = LuaParty(gParty)
    o.world = LuaWorldInstance(gWorld)
    o.viewport = LuaViewport(gViewport)
    o.symbols = LuaSymbols(gSymbols)
    o.utils = LuaUtils(gUtils)
    o.vars = LuaVarStore(gVarStore)
    o.town = LuaTownState(gTownState)
    o.travel = LuaTravelScreen(gTravelScreen)
    o.quests = LuaQuests(gQuestsManager)
    o.sprites = LuaSpriteManager(gSpriteManager)
    o.sounds = LuaSoundManager(gSoundManager)
    o.handler = LuaHandler(gLuaHandler)
    o.scale = o.utils.scaleFactor()
    -- One widget of each kind, in a window of their own on the current state's root.
    local gui = o.gui
    o.window = gui.createWindow({x = 10, y = 20, width = 200, height = 150, id = "surfaceWindow"})
    windows[#windows + 1] = o.window
    o.plain = gui.createWidget({parent = o.window, x = 4, y = 6, width = 30, height = 10, id = "surfacePlain"})
    o.button = gui.createButton({parent = o.window, x = 1, y = 1, width = 40, height = 12, title = "Go"})
    o.text = gui.createText({parent = o.window, x = 1, y = 30, width = 100, height = 20, text = "Hello there"})
    o.block = gui.createTextBlock({parent = o.window, width = 60, height = 40, text = "one two three four five six"})
    o.field = gui.createTextField({parent = o.window, width = 60, height = 12, text = "abc"})
    o.image = gui.createImage({parent = o.window, width = 8, height = 8})
    o.list = gui.createList({parent = o.window, width = 60, height = 40, rowHeight = 10})
    o.table = gui.createTable({parent = o.window, width = 80, height = 40})
    o.bar = gui.createProgressBar({parent = o.window, width = 50, height = 6, min = 0, max = 10, value = 5})
    o.titleBar = gui.createTitleBar({parent = o.window, width = 200, height = 12, title = "Surface"})
    o.separator = gui.createSeparator({parent = o.window, width = 50, height = 2})
    o.box = gui.createCheckBox({parent = o.window, width = 12, height = 12})
    o.sprite = o.sprites.getSprite(0, 1)
    o.member = o.party.getPlayer(0)
    o.second = o.party.getPlayer(1)
    return o
end

-- The widget classes and, for the common methods, the widget each is tried on.
local widgetClasses = {
    {"LuaWidget", "plain"}, {"LuaButton", "button"}, {"LuaCheckBox", "box"}, {"LuaImage", "image"},
    {"LuaList", "list"}, {"LuaProgressBar", "bar"}, {"LuaTable", "table"}, {"LuaText", "text"},
    {"LuaTextField", "field"}, {"LuaTitleBar", "titleBar"}, {"LuaWindow", "window"},
}

-- The 25 common widget methods, each run through every widget class. W wraps a widget with the
-- class under test, w is its own widget.
local common = {
    instance = function(o, W, w) equal(W(w).instance(), w, "instance") end,
    getX = function(o, W, w)
        local plain = W(o.plain)
        plain.setX(7)
        equal(plain.getX(), 7, "getX after setX(7)")
    end,
    getY = function(o, W, w)
        local plain = W(o.plain)
        plain.setY(9)
        equal(plain.getY(), 9, "getY after setY(9)")
    end,
    getWidth = function(o, W, w) equal(W(o.plain).getWidth(), 30, "getWidth") end,
    getHeight = function(o, W, w) equal(W(o.plain).getHeight(), 10, "getHeight") end,
    getType = function(o, W, w)
        -- Any widget may be wrapped by any class: the type is the widget's own.
        equal(W(o.text).getType(), 14, "getType of a text")
        equal(W(o.window).getType(), 15, "getType of a window")
    end,
    getID = function(o, W, w)
        equal(W(o.plain).getID(), o.utils.hash("surfacePlain"), "getID")
        equal(W(o.button).getID(), -1, "getID without one")
    end,
    getTag = function(o, W, w) equal(type(W(w).getTag()), "number", "getTag") end,
    isVisible = function(o, W, w) equal(W(w).isVisible(), true, "isVisible") end,
    isEnabled = function(o, W, w) equal(W(w).isEnabled(), true, "isEnabled") end,
    countChildren = function(o, W, w)
        equal(W(o.plain).countChildren(), 0, "countChildren of a leaf")
        expect(W(o.window).countChildren() >= 12, "the window holds the widgets")
    end,
    removeChildren = function(o, W, w)
        local holder = o.gui.createWidget({parent = o.window, width = 5, height = 5})
        o.gui.createWidget({parent = holder, width = 1, height = 1})
        W(holder).removeChildren()
        -- Removal is deferred to the frame's end.
        later(function() equal(W(holder).countChildren(), 0, "children after the frame") end)
    end,
    bringToFront = function(o, W, w)
        W(o.plain).bringToFront()
        equal(LuaWidget(o.window).getChildWidget(LuaWidget(o.window).countChildren() - 1), o.plain, "front child")
        -- A root has nowhere to go.
        local root = o.gui.getRootWidget()
        W(root).bringToFront()
        equal(LuaWidget(root).getParent(), nil, "the root's parent")
    end,
    getParent = function(o, W, w)
        equal(W(o.plain).getParent(), o.window, "getParent")
        equal(W(o.gui.getRootWidget()).getParent(), nil, "getParent of a root")
    end,
    getChildWidget = function(o, W, w)
        equal(W(o.plain).getChildWidget(0), nil, "child of a leaf")
        equal(W(o.window).getChildWidget(-1), nil, "child -1")
        equal(W(o.window).getChildWidget(1000), nil, "child past the end")
        expect(W(o.window).getChildWidget(0) ~= nil, "the first child")
        raises(function() W(o.window).getChildWidget("first") end, "number expected", "a text index")
    end,
    getWidgetWithID = function(o, W, w)
        local id = o.utils.hash("surfaceDeep")
        o.gui.createWidget({parent = o.plain, width = 1, height = 1, id = "surfaceDeep"})
        local window = W(o.window)
        equal(window.getWidgetWithID(id), nil, "direct children only")
        equal(window.getWidgetWithID(id, false), nil, "false: direct children only")
        expect(window.getWidgetWithID(id, true) ~= nil, "true: the whole subtree")
        equal(window.getWidgetWithID(id, true, 1), nil, "three arguments: direct children only")
        equal(window.getWidgetWithID(o.utils.hash("surfacePlain")), o.plain, "a direct child")
        raises(function() window.getWidgetWithID("x") end, "number expected", "a text id")
    end,
    setX = function(o, W, w)
        W(o.plain).setX(12)
        equal(LuaWidget(o.plain).getX(), 12, "getX")
    end,
    setY = function(o, W, w)
        W(o.plain).setY(13)
        equal(LuaWidget(o.plain).getY(), 13, "getY")
    end,
    setWidth = function(o, W, w)
        W(o.plain).setWidth(44)
        equal(LuaWidget(o.plain).getWidth(), 44, "getWidth")
    end,
    setHeight = function(o, W, w)
        W(o.plain).setHeight(22)
        equal(LuaWidget(o.plain).getHeight(), 22, "getHeight")
    end,
    setIsVisible = function(o, W, w)
        W(o.plain).setIsVisible(false)
        equal(LuaWidget(o.plain).isVisible(), false, "hidden")
        W(o.plain).setIsVisible(1)
        equal(LuaWidget(o.plain).isVisible(), true, "shown by a true value")
    end,
    setIsEnabled = function(o, W, w)
        W(o.window).setIsEnabled(false)
        equal(LuaWidget(o.plain).isEnabled(), false, "a child disabled with its window")
        W(o.window).setIsEnabled(true)
        equal(LuaWidget(o.plain).isEnabled(), true, "enabled again")
    end,
    addWidget = function(o, W, w)
        local orphan = o.gui.createWidget({noParent = true, width = 3, height = 3})
        W(o.plain).addWidget(orphan)
        equal(LuaWidget(orphan).getParent(), o.plain, "adopted")
        local before = LuaWidget(o.plain).countChildren()
        raises(function() W(o.plain).addWidget(42) end, "game object expected", "a number")
        W(o.plain).addWidget(o.window) -- its own ancestor
        equal(LuaWidget(o.plain).countChildren(), before, "nothing but a widget is adopted")
    end,
    show = function(o, W, w)
        LuaWidget(o.plain).hide()
        W(o.plain).show()
        equal(LuaWidget(o.plain).isVisible(), true, "shown")
    end,
    hide = function(o, W, w)
        W(o.plain).hide()
        equal(LuaWidget(o.plain).isVisible(), false, "hidden")
    end,
}

for _, entry in ipairs(widgetClasses) do
    local className, field = entry[1], entry[2]
    for method, body in pairs(common) do
        case(className .. "." .. method, function(o) body(o, _G[className], o[field]) end)
    end
end

-- LuaButton's own sizes move the whole button; the common copy only its rectangle.
case("LuaButton.setTitle", function(o)
    LuaButton(o.button).setTitle("%not_a_key")
    LuaButton(o.button).setTitle(12)
end)
case("LuaButton.setImage", function(o)
    LuaButton(o.button).setImage(o.sprite)
    LuaButton(o.button).setImage(nil)
    raises(function() LuaButton(o.button).setImage("no sprite") end, "game object expected", "a text")
end)
case("LuaButton.onClick", function(o)
    local clicked = 0
    LuaButton(o.button).onClick(function() clicked = clicked + 1 end)
    LuaButton(o.button).onClick(function() clicked = clicked + 10 end) -- replaces the first
    local button = LuaButton(o.gui.createButton({parent = o.window, width = 10, height = 10, id = "surfaceClick"}))
    button.onClick(function() clicked = clicked + 100 end)
    button.onClick(function() clicked = clicked + 1000 end)
    o.gui.triggerButtonClickEvent(o.utils.hash("surfaceClick"))
    later(function() equal(clicked, 1000, "only the clicked button's second function") end)
end)
-- The button's own width and height, at whatever scale the game runs, come back unscaled.
local buttonSizes = function(o)
    local b = LuaButton(o.button)
    b.setWidth(40)
    b.setHeight(14)
    equal(b.getWidth(), 40, "button width")
    equal(b.getHeight(), 14, "button height")
    -- A text wrapped as a button is resized as any widget.
    LuaButton(o.text).setWidth(33)
    equal(LuaWidget(o.text).getWidth(), 33, "a text resized through LuaButton")
end
cases["LuaButton.setWidth"].body = buttonSizes
cases["LuaButton.setHeight"].body = buttonSizes

case("LuaCheckBox.isOn", function(o) equal(LuaCheckBox(o.box).isOn(), false, "a new box") end)
case("LuaCheckBox.setOn", function(o)
    local box = LuaCheckBox(o.box)
    box.setOn(true)
    equal(box.isOn(), true, "on")
    box.setOn(nil)
    equal(box.isOn(), false, "nil turns it off")
end)

case("LuaImage.setSprite", function(o)
    local image = LuaImage(o.image)
    image.setSprite(o.sprite)
    expect(image.getWidth() > 0, "the image takes the sprite's size")
    image.setSprite(nil)
    raises(function() image.setSprite({}) end, "game object expected", "a table")
end)

case("LuaList.getSelectedRow", function(o) equal(LuaList(o.list).getSelectedRow(), -1, "no row selected") end)
case("LuaList.getDataSource", function(o)
    local rows = LuaList(o.list).getDataSource()
    expect(rows ~= nil, "a list has a data source")
    equal(LuaListDataSource(rows).countItems(), 0, "empty")
end)
local function filledList(o)
    local rows = LuaListDataSource(LuaList(o.list).getDataSource())
    for i = 1, 3 do rows.addItem({text = "row " .. i}) end
    return LuaList(o.list)
end
case("LuaList.setSelectedRow", function(o)
    local list = filledList(o)
    list.setSelectedRow(2)
    equal(list.getSelectedRow(), 2, "row 2")
end)
case("LuaList.selectRow", function(o)
    local list = filledList(o)
    list.selectRow(1)
    equal(list.getSelectedRow(), 1, "row 1")
end)
case("LuaList.fitToContent", function(o)
    local size = filledList(o).fitToContent()
    expect(type(size) == "table" and size.y >= 30, "three rows of 10: %s", tostring(size and size.y))
end)
case("LuaList.onItemSelected", function(o)
    local seen = nil
    local list = filledList(o)
    list.onItemSelected(function(row) seen = row end)
    list.selectRow(0)
end)
case("LuaList.onItemDoubleClicked", function(o) LuaList(o.list).onItemDoubleClicked(function() end) end)

case("LuaListDataSource.instance", function(o)
    local source = o.gui.createListDataSource()
    o.gui.createList({parent = o.window, width = 20, height = 20, dataSource = source}) -- its owner
    equal(LuaListDataSource(source).instance(), source, "instance")
    equal(LuaListDataSource(nil).instance(), nil, "instance of none")
end)
local function source(o)
    local rows = LuaListDataSource(LuaList(o.list).getDataSource())
    rows.addItem({text = "first", str1 = "a", iValue1 = 7, accessoryType = 2})
    rows.addItem({text = "second"})
    return rows
end
case("LuaListDataSource.removeAllItems", function(o)
    local rows = source(o)
    rows.removeAllItems()
    equal(rows.countItems(), 0, "count")
end)
case("LuaListDataSource.removeItemAtIndex", function(o)
    local rows = source(o)
    rows.removeItemAtIndex(5)
    equal(rows.countItems(), 2, "an index outside removes nothing")
    rows.removeItemAtIndex(0)
    equal(rows.countItems(), 1, "count")
end)
case("LuaListDataSource.countItems", function(o) equal(source(o).countItems(), 2, "count") end)
case("LuaListDataSource.getItemAtIndex", function(o)
    local rows = source(o)
    equal(LuaListDataItem(rows.getItemAtIndex(0)).str1(), "a", "row 0")
    equal(rows.getItemAtIndex(2), nil, "getItemAtIndex(countItems())")
    equal(rows.getItemAtIndex(-1), nil, "row -1")
end)
case("LuaListDataSource.getLastItem", function(o)
    local rows = source(o)
    equal(LuaListDataItem(rows.getLastItem()).title(), "second", "the last row")
    rows.removeAllItems()
    equal(rows.getLastItem(), nil, "an empty source")
end)
case("LuaListDataSource.addItem", function(o)
    local row = LuaListDataItem(source(o).getItemAtIndex(0))
    equal(row.title(), "first", "title")
    equal(row.iValue1(), 7, "iValue1")
    equal(row.accessoryType(), 2, "accessoryType")
    local keyed = LuaListDataItem(LuaListDataSource(LuaList(o.list).getDataSource()).addItem({key = "surface_no_key"}))
    equal(keyed.title(), o.utils.translate("surface_no_key"), "a key is translated")
end)

-- Each row field reads without an argument and writes with one.
local rowFields = {
    {"title", "Title"}, {"dValue1", 1.5}, {"dValue2", -2.25}, {"dValue3", 3}, {"iValue1", 11}, {"iValue2", -12},
    {"iValue3", 13}, {"str1", "s"}, {"textAlignment", 2}, {"accessoryType", 3}, {"special", -5},
    {"overwriteTextColorIndex", 4}, {"enabled", false},
}
for _, field in ipairs(rowFields) do
    local name, value = field[1], field[2]
    case("LuaListDataItem." .. name, function(o)
        local row = LuaListDataItem(source(o).getItemAtIndex(0))
        row[name](value)
        equal(row[name](), value, name)
    end)
end
case("LuaListDataItem.icon", function(o)
    local row = LuaListDataItem(source(o).getItemAtIndex(0))
    equal(row.icon(), nil, "no icon")
    row.icon(o.sprite)
    equal(row.icon(), o.sprite, "icon")
    row.icon(o.window) -- not a sprite
    equal(row.icon(), nil, "a foreign pointer sets none")
end)
cases["LuaListDataItem.overwriteTextColorIndex"].body = function(o)
    local row = LuaListDataItem(source(o).getItemAtIndex(0))
    equal(row.overwriteTextColorIndex(), -1, "none reads -1")
    row.overwriteTextColorIndex(4)
    equal(row.overwriteTextColorIndex(), 4, "index 4")
end

case("LuaProgressBar.setMinValue", function(o)
    local bar = LuaProgressBar(o.bar)
    bar.setMinValue(2)
    near(bar.getMinValue(), 2, "min")
end)
case("LuaProgressBar.setMaxValue", function(o)
    local bar = LuaProgressBar(o.bar)
    bar.setMaxValue(100)
    bar.setCurrentValue(50)
    bar.setMaxValue(8)
    near(bar.getMaxValue(), 8, "max")
    near(bar.getCurrentValue(), 50, "the value waits for the next setCurrentValue")
end)
case("LuaProgressBar.setCurrentValue", function(o)
    local bar = LuaProgressBar(o.bar)
    bar.setCurrentValue(50)
    near(bar.getCurrentValue(), 10, "held to the maximum")
    bar.setCurrentValue(-3)
    near(bar.getCurrentValue(), 0, "held to the minimum")
end)
case("LuaProgressBar.setBlinkingTreshold", function(o) LuaProgressBar(o.bar).setBlinkingTreshold(3) end)
case("LuaProgressBar.getMinValue", function(o) near(LuaProgressBar(o.bar).getMinValue(), 0, "min") end)
case("LuaProgressBar.getMaxValue", function(o) near(LuaProgressBar(o.bar).getMaxValue(), 10, "max") end)
case("LuaProgressBar.getCurrentValue", function(o) near(LuaProgressBar(o.bar).getCurrentValue(), 5, "value") end)

local function columns(o)
    local t = LuaTable(o.table)
    t.addColumn(30)
    t.addColumn(40)
    return t
end
case("LuaTable.addColumn", function(o)
    local t = columns(o)
    equal(t.getColumnCount(), 2, "columns")
    equal(LuaList(t.getColumn(1)).getWidth(), 40, "the column's width, unscaled")
end)
case("LuaTable.removeAllRows", function(o)
    local t = columns(o)
    t.addItem({column = 0, text = "a"})
    t.removeAllRows()
    equal(LuaListDataSource(LuaList(t.getColumn(0)).getDataSource()).countItems(), 0, "rows")
end)
local function columnRows(t, column)
    return LuaListDataSource(LuaList(t.getColumn(column)).getDataSource()).countItems()
end
case("LuaTable.addItemDVal", function(o)
    local t = columns(o)
    t.addItemDVal({column = 1, text = "d", value = 2.5})
    t.addItemDVal({column = 7, text = "nowhere", value = 1})
    equal(columnRows(t, 1), 1, "rows of column 1")
end)
case("LuaTable.addItemIVal", function(o)
    local t = columns(o)
    t.addItemIVal({column = 0, text = "i", value = 3})
    equal(columnRows(t, 0), 1, "rows of column 0")
end)
case("LuaTable.addItem", function(o)
    local t = columns(o)
    t.addItem({column = 0, text = "a"})
    t.addItem({column = -1, text = "nowhere"})
    equal(columnRows(t, 0), 1, "rows of column 0")
end)
case("LuaTable.setSelectedRow", function(o)
    local t = columns(o)
    t.addItem({column = 0, text = "a"})
    t.addItem({column = 0, text = "b"})
    t.setSelectedRow(1)
    equal(t.getSelectedRow(), 1, "selected")
end)
case("LuaTable.getSelectedRow", function(o) equal(LuaTable(o.table).getSelectedRow(), -1, "none selected") end)
case("LuaTable.getColumnCount", function(o) equal(LuaTable(o.table).getColumnCount(), 0, "a new table") end)
case("LuaTable.getColumn", function(o)
    local t = columns(o)
    expect(t.getColumn(1) ~= nil, "column 1")
    equal(t.getColumn(2), nil, "a column past the end")
    equal(t.getColumn(-1), nil, "column -1")
end)
case("LuaTable.onReloadData", function(o)
    local reloaded = 0
    LuaTable(o.table).onReloadData(function() reloaded = reloaded + 1 end)
    LuaTable(o.table).reloadData()
    equal(reloaded, 1, "the reload function ran")
end)
case("LuaTable.reloadData", function(o) LuaTable(o.table).reloadData() end) -- none set: nothing
case("LuaTable.onRowSelected", function(o) LuaTable(o.table).onRowSelected(function() end) end)

case("LuaText.content", function(o)
    LuaText(o.text).content(function() return "from the function" end)
end)
case("LuaText.setText", function(o)
    local text = LuaText(o.block)
    text.setText("a b c d e f g h i j k l m n o p q r s t u v w x y z", true)
    expect(text.getTextBoundsForLine(1).x > 0, "a wrapped text has a second line")
    text.setText(123)
end)
case("LuaText.getTextBoundsForLine", function(o)
    local text = LuaText(o.text)
    local first = text.getTextBoundsForLine()
    expect(first.x > 0 and first.y > 0, "line 0 by default")
    local outside = text.getTextBoundsForLine(9)
    expect(outside.x == 0 and outside.y == 0, "a line outside is (0, 0)")
end)
case("LuaText.startAnimation", function(o) LuaText(o.text).startAnimation(0.05, 0, false) end)
case("LuaText.stopAnimation", function(o) LuaText(o.text).stopAnimation() end)
case("LuaText.pauseAnimation", function(o)
    LuaText(o.text).startAnimation(0.05, 0, true)
    LuaText(o.text).pauseAnimation()
end)
case("LuaText.resumeAnimation", function(o) LuaText(o.text).resumeAnimation() end)

case("LuaTextField.setText", function(o)
    local field = LuaTextField(o.field)
    field.setText("typed")
    equal(field.getText(), "typed", "text")
    raises(function() field.setText(nil) end, "string expected", "nil")
    equal(field.getText(), "typed", "a refused text changes nothing")
    field.setText("")
    equal(field.getText(), "", "an empty text empties the field")
end)
case("LuaTextField.getText", function(o) equal(LuaTextField(o.field).getText(), "abc", "the factory's text") end)
case("LuaTextField.setHasFocus", function(o)
    LuaTextField(o.field).setHasFocus(true)
    LuaTextField(o.field).setHasFocus(false)
end)

case("LuaWindow.onClose", function(o)
    LuaWindow(o.window).onClose(function() end)
    LuaWindow(o.window).onClose(function() end) -- the first is released
end)

-- LuaGUI
case("LuaGUI.getScreenSize", function(o)
    local pixels = o.gui.getScreenSize()
    local units = o.gui.getScreenSize(true)
    equal(units.x, math.floor(pixels.x / o.scale), "unscaled width")
    equal(o.gui.getScreenSize(true, true).x, pixels.x, "two arguments: pixels")
    equal(o.gui.getScreenSize(false).x, pixels.x, "false: pixels")
end)
case("LuaGUI.getWindowRect", function(o)
    local rect = o.gui.getWindowRect({width = 100, height = 50})
    equal(rect.width, 100, "width")
    equal(rect.height, 50, "height")
end)
case("LuaGUI.setIsCursorVisible", function(o)
    o.gui.setIsCursorVisible(false)
    o.gui.setIsCursorVisible(true)
end)
case("LuaGUI.loadInterface", function(o)
    equal(o.gui.loadInterface("no_such_layout"), nil, "a layout that does not exist")
    local root = o.gui.loadInterface("townchat")
    expect(root ~= nil, "the tavern chat's layout")
    o.gui.scheduleForDeletion(root)
end)
case("LuaGUI.loadScriptedInterface", function(o)
    local result = o.gui.loadScriptedInterface("no_such_scripted_layout", false)
    expect(type(result) == "userdata", "a null reference")
    equal(select("#", o.gui.loadScriptedInterface()), 0, "nothing without a name")
end)
case("LuaGUI.showMessageBox", function(o)
    local box = o.gui.showMessageBox({text = "Surface message", title = "T", id = 4242})
    equal(LuaWindow(box).getID(), 4242, "the id")
    o.gui.scheduleForDeletion(box)
end)
case("LuaGUI.showInformation", function(o) o.gui.showInformation({text = "info", delay = 0.1}) end)
case("LuaGUI.showInfoMessage", function(o) o.gui.showInfoMessage({key = "no_such_key", delay = 0.1, middle = true}) end)
case("LuaGUI.showStoryText", function(o)
    o.gui.showStoryText({text = "A story line", closeTime = 0.5})
    equal(o.gui.isStoryTextShown(), true, "shown")
end)
case("LuaGUI.isStoryTextShown", function(o) equal(type(o.gui.isStoryTextShown()), "boolean", "a flag") end)
case("LuaGUI.onStoryTextClose", function(o)
    o.gui.onStoryTextClose(function() end)
    raises(function() o.gui.onStoryTextClose(5) end, "function expected", "a number")
end)
case("LuaGUI.showNotification", function(o) o.gui.showNotification({text = "Noted"}) end)
case("LuaGUI.getRootWidget", function(o)
    expect(o.gui.getRootWidget() ~= nil, "the active root")
    expect(o.gui.getRootWidget(2) ~= nil, "the town's root")
    equal(o.gui.getRootWidget(99), nil, "no root 99")
end)
-- While the journal is open the factory adds to its root, 14, and that is the active root.
case("LuaGUI.getRootWidget while the journal is open", function(o)
    local kept = Journal
    Journal = setmetatable({isActive = function() return true end}, {__index = kept})
    local ok, message = pcall(function()
        local journalRoot = o.gui.getRootWidget(14)
        expect(journalRoot ~= nil, "root 14")
        equal(o.gui.getRootWidget(), journalRoot, "the active root")
        local w = o.gui.createWidget({width = 2, height = 2})
        equal(LuaWidget(w).getParent(), journalRoot, "the factory's parent")
        o.gui.scheduleForDeletion(w)
    end)
    Journal = kept
    expect(ok, "%s", tostring(message))
    expect(o.gui.getRootWidget() ~= o.gui.getRootWidget(14), "closed again: the state's root")
end)
case("LuaGUI.scheduleForDeletion", function(o)
    local gone = o.gui.createWidget({parent = o.window, width = 1, height = 1, id = "surfaceGone"})
    o.gui.scheduleForDeletion(gone)
    raises(function() o.gui.scheduleForDeletion(o.party) end, "game object expected", "a script object")
    o.gui.scheduleForDeletion(nil) -- no widget: nothing
    later(function()
        raises(function() LuaWidget(gone).getX() end, "no longer exists", "a deleted widget")
    end)
end)
case("LuaGUI.triggerButtonClickEvent", function(o) o.gui.triggerButtonClickEvent(o.utils.hash("nothing here")) end)
local factories = {
    createWidget = 10, createWindow = 15, createButton = 13, createText = 14, createTextField = 22,
    createTextBlock = 14, createImage = 12, createTable = 21, createList = 18, createProgressBar = 17,
    createTitleBar = 23, createSeparator = 16, createCheckBox = 24,
}
for method, widgetType in pairs(factories) do
    case("LuaGUI." .. method, function(o)
        local w = o.gui[method]({parent = o.window, x = 3, y = 4, width = 20, height = 10, id = "made"})
        equal(LuaWidget(w).getType(), widgetType, "type")
        equal(LuaWidget(w).getParent(), o.window, "parent")
        equal(LuaWidget(w).getX(), 3, "x, unscaled")
        -- A check box, an image and a table size themselves.
        if widgetType ~= 24 and widgetType ~= 12 and widgetType ~= 21 then
            equal(LuaWidget(w).getWidth(), 20, "width, unscaled")
        end
    end)
end
case("LuaGUI.createWidget ids", function(o)
    local ids = {{"named", o.utils.hash("named")}, {7, 7}, {-3, -1}, {"", -1}}
    for _, row in ipairs(ids) do
        local w = o.gui.createWidget({parent = o.window, width = 1, height = 1, id = row[1]})
        equal(LuaWidget(w).getID(), row[2], "id " .. tostring(row[1]))
    end
end)
case("LuaGUI.createProgressBar start value", function(o)
    for _, row in ipairs({{50, 20}, {5, 10}}) do
        local bar = o.gui.createProgressBar({parent = o.window, width = 5, height = 5, min = 10, max = 20, value = row[1]})
        near(LuaProgressBar(bar).getCurrentValue(), row[2], "value " .. row[1])
    end
end)
case("LuaGUI.createListDataSource", function(o)
    local rows = o.gui.createListDataSource()
    equal(LuaListDataSource(rows).countItems(), 0, "empty")
    local list = o.gui.createList({parent = o.window, width = 20, height = 20, dataSource = rows})
    equal(LuaList(list).getDataSource(), rows, "taken by a list")
end)
case("LuaGUI.doScreenTransition", function(o)
    o.gui.doScreenTransition({delay = 0, id = 0, type = 1})
end)
-- The transitions' ids reach the handlers of the state: 3 passes the season and 4 leaves the
-- town, 8 sails out from the local map, hash("init_dialog") starts the chosen conversation.
case("LuaGUI.doScreenTransition 3 in town", function(o)
    local season = o.game.getSeason()
    o.gui.doScreenTransition({callbackId = 3})
    later(function() equal(o.game.getSeason(), (season + 1) % 4, "the next season") end)
end, {fresh = true})
case("LuaGUI.doScreenTransition 4 in town", function(o)
    o.gui.doScreenTransition({id = 4, type = 1})
    later(function() equal(o.game.getState(), 3, "at sea") end)
end, {fresh = true})
case("LuaGUI.doScreenTransition 8 on the map", function(o)
    o.gui.doScreenTransition({callbackId = 8})
    later(function() equal(o.game.getState(), 3, "at sea") end)
end, {save = "camp", fresh = true})
case("LuaGUI.doScreenTransition init_dialog", function(o)
    DialogManager.CurrentDialogKey = "innkeeper"
    o.gui.doScreenTransition({callbackId = o.utils.hash("init_dialog")})
    later(function() equal(o.game.getState(), 10, "in the conversation") end)
end, {fresh = true})

-- LuaGame
case("LuaGame.getDifficulty", function(o)
    local d = o.game.getDifficulty()
    expect(d >= 0 and d <= 3, "difficulty %s", tostring(d))
end)
case("LuaGame.getSeason", function(o)
    equal(o.game.getSeason(), 1, "the town save's season")
end)
case("LuaGame.getState", function(o) equal(o.game.getState(), 2, "in town") end)
case("LuaGame.readLocalizationFile", function(o)
    local strings = o.game.readLocalizationFile("en", "localization/en/strings.dat")
    expect(strings ~= nil, "the English table")
    expect(#LuaLocalization(strings).getTranslation("language") >= 0, "a lookup")
end)
case("LuaGame.fillRect", function(o) o.game.fillRect({x = 0, y = 0, width = 4, height = 4, colorIndex = 2}) end)
case("LuaGame.drawSprite", function(o)
    o.game.drawSprite(o.sprite, {x = 5})
    o.game.drawSprite(nil, {x = 5})
end)
case("LuaGame.setViewportUserControllable", function(o)
    o.game.setViewportUserControllable(false)
    o.game.setViewportUserControllable(true)
end)
case("LuaGame.getStatistics", function(o)
    local stats = LuaStatistics(o.game.getStatistics())
    stats.setVar1(3, 17)
    equal(stats.getVar1(3), 17, "var1[3]")
end)
case("LuaGame.getMode", function(o) equal(o.game.getMode(), 0, "a saved new game's world") end)
case("LuaGame.isMouseButtonPressed", function(o)
    equal(o.game.isMouseButtonPressed(0), false, "left")
    equal(o.game.isMouseButtonPressed(99), false, "no such button")
end)
case("LuaGame.isKeyPressed", function(o)
    equal(o.game.isKeyPressed(0), false, "key 0")
    equal(o.game.isKeyPressed(-4), false, "no such key")
end)
case("LuaGame.showCharacterCreation", function(o)
    local members = o.party.getMemberCount()
    o.game.showCharacterCreation()
    equal(o.party.getMemberCount(), members + 1, "a member under creation")
    -- The window is open: a second call would put a second member under creation.
    o.game.showCharacterCreation()
    equal(o.party.getMemberCount(), members + 1, "one member at a time")
end, {fresh = true})
case("LuaGame.requestFullScreenUI", function(o)
    o.viewport.setPosition({x = 0, y = 0})
    o.game.requestFullScreenUI()
    later(function()
        -- At the frame's end the view takes the whole screen.
        local view = LuaViewport(gViewport).getRect()
        local screen = o.gui.getScreenSize()
        equal(view.width, screen.x, "the view spans the screen")
    end)
end, {fresh = true})
case("LuaGame.endCurrentMiniGame", function(o)
    o.game.endCurrentMiniGame()
    later(function() equal(o.game.getState(), 2, "no mini-game: the state stays") end)
end, {fresh = true})
case("LuaGame.goIntoExplorationMode", function(o)
    local ship = LuaParty(gParty).getVessel(0)
    o.game.goIntoExplorationMode({x = 10, y = 12, direction = 2})
    equal(o.game.getState(), 1, "on the local map")
end, {fresh = true})
case("LuaGame.exitExplorationMode", function(o)
    o.game.exitExplorationMode()
    equal(o.game.getState(), 3, "at sea")
end, {save = "camp", fresh = true})
case("LuaGame.generateWorld", function(o)
    -- Keys left out take a new game's world; asked again before any frame, so that world is
    -- never made.
    o.game.generateWorld({season = 3})
    equal(o.game.getSeason(), 3, "the season alone")
    local defaults = o.world.getGenerationArguments()
    equal(defaults.temples, 500, "a new game's temples")
    equal(defaults.villages, 1500, "a new game's villages")
    o.game.generateWorld({width = 64, height = 48, numberOfTemples = 2, numberOfVillages = 3, perlinOctaves = 4,
                          perlinFrequency = 1.5, perlinAmplitude = 0.5, perlinThreshold = 0.25, season = 2})
    equal(o.game.getState(), 6, "the world being made")
    equal(o.game.getSeason(), 2, "the season given")
    equal(o.game.getMode(), 1, "a world a script asked for")
    local args = o.world.getGenerationArguments()
    equal(args.temples, 2, "temples")
    equal(args.villages, 3, "villages")
    raises(function() o.game.generateWorld({width = 1e9}) end, "width", "a world too wide")
end, {fresh = true})

-- LuaHandler
case("LuaHandler.registerDelegateCallbacks", function(o)
    o.handler.registerDelegateCallbacks(o.window, 1, 0, function() end)
end)
case("LuaHandler.unregisterDelegateCallbacks", function(o)
    o.handler.registerDelegateCallbacks(o.window, 1, 0, function() end)
    o.handler.unregisterDelegateCallbacks(o.window)
end)
case("LuaHandler.loadFiles", function(o)
    SurfaceLoaded = nil
    o.handler.loadFiles({"no_such_script_file.lua"})
    equal(SurfaceLoaded, nil, "nothing loaded")
end)
case("LuaHandler.loadFile", function(o) o.handler.loadFile("no_such_script_file.lua") end)
case("LuaHandler.loadDirectory", function(o) o.handler.loadDirectory("no_such_folder") end)

-- LuaUtils
case("LuaUtils.calculateHash", function(o)
    equal(o.utils.calculateHash("ab"), 160, "(97 << 1) xor 98")
    equal(o.utils.calculateHash("abc"), o.utils.hash("abc"), "the same hash")
end)
case("LuaUtils.hash", function(o) equal(o.utils.hash("a"), 97, "hash of a") end)
-- The game runs at scale 2 here.
case("LuaUtils.scale", function(o) equal(o.utils.scale(5), 10, "scaled") end)
case("LuaUtils.unscale", function(o)
    equal(o.utils.unscale(7), 3, "7 unscaled")
    equal(o.utils.unscale(-7), -3, "towards zero")
end)
case("LuaUtils.scaleFactor", function(o) equal(o.scale, 2, "the settings' scale") end)
case("LuaUtils.translate", function(o) equal(type(o.utils.translate("no_such_key")), "string", "a text") end)
case("LuaUtils.createInventoryItem", function(o)
    local made = o.utils.createInventoryItem({primary = 1, secondary = 0, amount = 2})
    local item = LuaInventoryItem(made)
    equal(item.type(), 1, "type")
    near(item.param3(), 2, "amount")
    near(item.condition(), 100, "a new item's condition")
    LuaInventory(LuaShip(o.party.getVessel(0)).getInventory()).addItem(made)
    raises(function() o.utils.createInventoryItem({primary = 250}) end, "no item type", "type 250")
end)

case("LuaLocalization.getTranslation", function(o)
    local strings = LuaLocalization(o.game.readLocalizationFile("en", "localization/en/strings.dat"))
    equal(strings.getTranslation("surface_no_such_key"), "", "a missing key")
end)

-- LuaSpriteManager, LuaSoundManager, LuaSound
case("LuaSpriteManager.getSprite", function(o)
    expect(o.sprite ~= nil, "sprite 0 of the interface")
    equal(o.sprites.getSprite(99999, 1), nil, "outside the group")
end)
case("LuaSoundManager.sfxEnabled", function(o) equal(o.sounds.sfxEnabled(), true, "the setting") end)
case("LuaSoundManager.getSound", function(o)
    equal(o.sounds.getSound(64, 0), nil, "number 64")
    equal(o.sounds.getSound(0, 4), nil, "bank 4")
end)
case("LuaSoundManager.playSound", function(o) o.sounds.playSound(0, 0) end)
local function slot(o)
    for bank = 0, 3 do
        for number = 0, 63 do
            local s = o.sounds.getSound(number, bank)
            if s then return s end
        end
    end
    fail("no sound slot in any bank")
end
case("LuaSound.instance", function(o)
    local s = slot(o)
    equal(LuaSound(s).instance(), s, "instance")
end)
case("LuaSound.play", function(o) LuaSound(slot(o)).play() end)
case("LuaSound.stop", function(o) LuaSound(slot(o)).stop() end)
case("LuaSound.pause", function(o) LuaSound(slot(o)).pause() end)

-- LuaViewport: pixels, not script units.
case("LuaViewport.getRect", function(o)
    local rect = o.viewport.getRect()
    expect(rect.width > o.gui.getScreenSize(true).x, "pixels, not script units: %d", rect.width)
end, {save = "camp"})
case("LuaViewport.getPosition", function(o)
    local rect, position = o.viewport.getRect(), o.viewport.getPosition()
    equal(position.x, rect.x, "left")
    equal(position.y, rect.y, "top")
end, {save = "camp"})
case("LuaViewport.setPosition", function(o)
    o.viewport.setPosition({x = 320, y = 256})
    equal(o.viewport.getPosition().x, 320, "x in pixels")
end, {save = "camp"})
case("LuaViewport.animateMoveTo", function(o)
    o.viewport.animateMoveTo({x = 400, y = 300})
    o.viewport.animateMoveTo({x = 420, y = 300, step = 8, delay = 0, id = 3}) -- replaces the first
end, {save = "camp"})

-- LuaParty
case("LuaParty.getVesselCount", function(o) expect(o.party.getVesselCount() >= 1, "the ship") end)
case("LuaParty.getMemberCount", function(o) equal(o.party.getMemberCount(), 2, "two members") end)
case("LuaParty.getSelectedPlayer", function(o) expect(o.party.getSelectedPlayer() ~= nil, "a member") end)
case("LuaParty.getPlayer", function(o)
    expect(o.member ~= nil and o.second ~= nil, "two members")
    equal(o.party.getPlayer(2), nil, "past the members")
    equal(o.party.getPlayer(-1), nil, "member -1")
end)
case("LuaParty.createShip", function(o)
    local count = o.party.getVesselCount()
    local ship = o.party.createShip({type = 0, chartered = true, name = "Surface"})
    equal(o.party.getVesselCount(), count + 1, "one more vessel")
    equal(o.party.getVessel(count), ship, "the last vessel")
    equal(LuaShip(ship).checkStateFlag(4), true, "chartered")
end)
case("LuaParty.getVessel", function(o)
    expect(o.party.getVessel(0) ~= nil, "vessel 0")
    equal(o.party.getVessel(99), nil, "past the vessels")
    raises(function() o.party.getVessel("first") end, "number expected", "a text index")
end)
case("LuaParty.countResource", function(o)
    expect(o.party.countResource(0) >= 0, "a count")
    equal(o.party.countResource(25), o.party.countResource(25, 0), "no subtype is subtype 0")
end)
case("LuaParty.removeResource", function(o)
    local before = o.party.countResource(1)
    o.party.removeResource({primary = 1, secondary = 0, amount = 0})
    near(o.party.countResource(1), before, "nothing taken")
end)
-- In town the goods kept there count too, and are taken last (dried meat: food stacks, so
-- each inventory holds one amount of it).
case("LuaParty.countResource in town", function(o)
    local supplies = LuaInventory(o.town.getSupplies(2))
    local cargo = LuaInventory(LuaShip(o.party.getVessel(0)).getInventory())
    local item = LuaInventoryItem(o.utils.createInventoryItem({primary = 25, secondary = 0, amount = 4}))
    local kept = LuaInventoryItem(o.utils.createInventoryItem({primary = 25, secondary = 0, amount = 3}))
    local before = o.party.countResource(25, 0)
    local inTown = supplies.countItemOfType({primary = 25, secondary = 0})
    cargo.addItem(item.instance())
    supplies.addItem(kept.instance())
    near(o.party.countResource(25, 0), before + 7, "the cargo and the town's goods")
    -- Exactly what the members and vessels hold: the town keeps all of its own.
    o.party.removeResource({primary = 25, secondary = 0, amount = before - inTown + 4})
    near(o.party.countResource(25, 0), inTown + 3, "what is left")
    near(supplies.countItemOfType({primary = 25, secondary = 0}), inTown + 3, "the town's goods go last")
end)
case("LuaParty.getTreasure", function(o) equal(type(o.party.getTreasure()), "number", "gold") end)
case("LuaParty.getReputation", function(o) equal(type(o.party.getReputation()), "number", "reputation") end)
case("LuaParty.increaseTreasure", function(o)
    local before = o.party.getTreasure()
    o.party.increaseTreasure(30)
    near(o.party.getTreasure(), before + 30, "gold")
end)
case("LuaParty.decreaseTreasure", function(o)
    local before = o.party.getTreasure()
    o.party.decreaseTreasure(before + 5)
    near(o.party.getTreasure(), -5, "below zero")
end)
case("LuaParty.increaseReputation", function(o)
    local before = o.party.getReputation()
    o.party.increaseReputation(2)
    near(o.party.getReputation(), before + 2, "reputation")
end)
case("LuaParty.decreaseReputation", function(o)
    local before = o.party.getReputation()
    o.party.decreaseReputation(2)
    near(o.party.getReputation(), before - 2, "reputation")
end)
case("LuaParty.clear", function(o)
    o.party.clear()
    equal(o.party.getMemberCount(), 0, "members")
    equal(o.party.getVesselCount(), 0, "vessels")
end, {fresh = true})
case("LuaParty.dismissMember", function(o)
    o.party.dismissMember(7)
    equal(o.party.getMemberCount(), 2, "an index outside dismisses nobody")
    o.party.dismissMember(1)
    equal(o.party.getMemberCount(), 1, "in town a member goes")
    raises(function() LuaPlayer(o.second).isOnShip() end, "no longer exists", "the dismissed member")
end, {fresh = true})
case("LuaParty.enableCampfire", function(o)
    local camp = LuaMapObjCamp(o.world.getPlayerCampsite(o.party.getSelectedPlayer()))
    o.party.enableCampfire(false)
    equal(camp.hasFire(), false, "put out")
    o.party.enableCampfire(true)
    equal(camp.hasFire(), true, "lit")
end, {save = "camp"})

-- LuaPlayer and LuaPlayerParams
case("LuaPlayer.instance", function(o) equal(LuaPlayer(o.member).instance(), o.member, "instance") end)
case("LuaPlayer.getParams", function(o) expect(LuaPlayer(o.member).getParams() ~= nil, "parameters") end)
case("LuaPlayer.isInCamp", function(o)
    equal(LuaPlayer(o.party.getSelectedPlayer()).isInCamp(), true, "inside the camp")
end, {save = "camp"})
case("LuaPlayer.isOnShip", function(o)
    equal(LuaPlayer(o.member).isOnShip(), true, "the first member is aboard")
    equal(LuaPlayer(o.second).isOnShip(), false, "the second on the quay")
end)
case("LuaPlayer.levelUpSkill", function(o) equal(type(LuaPlayer(o.member).levelUpSkill(0, 0)), "boolean", "a flag") end)
case("LuaPlayer.decreaseEnergy", function(o)
    local params = LuaPlayerParams(LuaPlayer(o.member).getParams())
    local before = params.energy()
    LuaPlayer(o.member).decreaseEnergy(1)
    expect(params.energy() <= before, "energy went down")
end)
local function params(o) return LuaPlayerParams(LuaPlayer(o.member).getParams()) end
for _, name in ipairs({"health", "energy", "maxHealth", "maxEnergy", "hunger", "thirst", "xp"}) do
    case("LuaPlayerParams." .. name, function(o)
        local p = params(o)
        p[name](12.5)
        near(p[name](), 12.5, name)
    end)
end
for _, name in ipairs({"profession", "markersCount"}) do
    case("LuaPlayerParams." .. name, function(o)
        local p = params(o)
        p[name](3)
        equal(p[name](), 3, name)
    end)
end
for _, name in ipairs({"vesselID", "campID"}) do
    case("LuaPlayerParams." .. name, function(o)
        local p = params(o)
        local kept = p[name]()
        p[name](-1)
        equal(p[name](), -1, name .. " -1 stays -1")
        p[name](kept)
    end)
end
case("LuaPlayerParams.health two values", function(o)
    local p = params(o)
    p.health(20, 10)
    near(p.health(), 20, "the first value")
end)
case("LuaPlayerParams.vesselID ashore", function(o)
    params(o).vesselID(-1)
    equal(LuaPlayer(o.member).isOnShip(), false, "no vessel")
end, {fresh = true})
case("LuaPlayerParams.hasSkill", function(o)
    equal(params(o).hasSkill(0x100), params(o).hasSkill(0), "the low 8 bits count")
end)
case("LuaPlayerParams.hasSkillAvailable", function(o) equal(type(params(o).hasSkillAvailable(1)), "boolean", "a flag") end)
case("LuaPlayerParams.getAttribute", function(o)
    equal(type(params(o).getAttribute(0)), "number", "attribute 0")
    equal(params(o).getAttribute(5), nil, "attribute 5")
    equal(params(o).getAttribute(-1), nil, "attribute -1")
end)
case("LuaPlayerParams.name", function(o) expect(#params(o).name() > 0, "a name") end)

-- LuaVarStore
local varKinds = {
    {"Bool", true}, {"Int", -42}, {"Double", 2.5}, {"String", "surface"},
}
for _, kind in ipairs(varKinds) do
    local suffix, value = kind[1], kind[2]
    case("LuaVarStore.set" .. suffix, function(o)
        o.vars["set" .. suffix]("surface_" .. suffix, value)
        equal(o.vars["get" .. suffix]("surface_" .. suffix), value, suffix)
    end)
    case("LuaVarStore.get" .. suffix, function(o)
        local missing = o.vars["get" .. suffix]("surface_never_set_" .. suffix)
        expect(missing == false or missing == 0 or missing == "", "a missing %s: %s", suffix, tostring(missing))
    end)
end

-- LuaInventory, LuaInventoryItem, LuaShip
local function cargo(o) return LuaInventory(LuaShip(o.party.getVessel(0)).getInventory()) end
case("LuaInventory.instance", function(o)
    local inventory = LuaShip(o.party.getVessel(0)).getInventory()
    equal(LuaInventory(inventory).instance(), inventory, "instance")
end)
case("LuaInventory.addItem", function(o)
    local inventory = cargo(o)
    local count = inventory.countItems()
    local item = o.utils.createInventoryItem({primary = 2, amount = 1})
    inventory.addItem(item)
    expect(inventory.countItems() >= count, "taken")
    raises(function() inventory.addItem(item) end, "already belongs", "the same item twice")
    raises(function() inventory.addItem(o.window) end, "not an item", "a widget")
end)
case("LuaInventory.countItemOfType", function(o)
    equal(cargo(o).countItemOfType({primary = 250, secondary = 0}), 0, "no such item")
end)
case("LuaInventory.getItemOfType", function(o)
    equal(cargo(o).getItemOfType({primary = 250, secondary = 0}), nil, "no such item")
    local made = o.utils.createInventoryItem({primary = 5, secondary = 2, amount = 1})
    cargo(o).addItem(made)
    equal(cargo(o).getItemOfType({secondary = 2, primary = 5}), made, "secondary first")
    equal(cargo(o).getItemOfType({primary = 5, secondary = 2}), made, "primary first")
end)
case("LuaInventory.getItemsWithCategory", function(o)
    equal(type(cargo(o).getItemsWithCategory(0xFFFF)), "table", "a list")
end)
case("LuaInventory.countItems", function(o) expect(cargo(o).countItems() >= 0, "a count") end)
case("LuaInventory.getItemAtIndex", function(o)
    local inventory = cargo(o)
    equal(inventory.getItemAtIndex(inventory.countItems()), nil, "past the items")
    equal(inventory.getItemAtIndex(-1), nil, "item -1")
end)
-- A new item, kept in the ship's cargo (an item nobody holds would never be freed).
local function keep(o, made)
    LuaInventory(LuaShip(o.party.getVessel(0)).getInventory()).addItem(made)
    return made
end
local function item(o) return LuaInventoryItem(keep(o, o.utils.createInventoryItem({primary = 1, amount = 1}))) end
case("LuaInventoryItem.instance", function(o)
    local made = keep(o, o.utils.createInventoryItem({primary = 1, amount = 1}))
    equal(LuaInventoryItem(made).instance(), made, "instance")
end)
case("LuaInventoryItem.type", function(o)
    local i = item(o)
    equal(i.type(), 1, "type")
    raises(function() i.type(250) end, "no item type", "type 250")
    equal(i.type(), 1, "unchanged")
end)
case("LuaInventoryItem.condition", function(o)
    local i = item(o)
    near(i.condition(), 100, "a new item")
    i.condition(40)
    near(i.condition(), 40, "condition")
end)
case("LuaInventoryItem.param1", function(o)
    local i = item(o)
    i.param1(7)
    equal(i.param1(), 7, "param1")
end)
case("LuaInventoryItem.param2", function(o)
    local i = item(o)
    i.param2(-1)
    equal(i.param2(), 65535, "-1 reads back unsigned")
end)
case("LuaInventoryItem.param3", function(o)
    local i = item(o)
    i.param3(3.5)
    near(i.param3(), 3.5, "param3")
end)
case("LuaInventoryItem.param4", function(o)
    local i = item(o)
    i.param4(0.25)
    near(i.param4(), 0.25, "param4")
end)
case("LuaShip.instance", function(o)
    local ship = o.party.getVessel(0)
    equal(LuaShip(ship).instance(), ship, "instance")
end)
case("LuaShip.setStateFlag", function(o)
    local ship = LuaShip(o.party.getVessel(0))
    ship.setStateFlag(0x40000000)
    equal(ship.checkStateFlag(0x40000000), true, "set")
    ship.setStateFlag(0)
    equal(ship.checkStateFlag(0x40000000), true, "flags are only added")
end)
case("LuaShip.checkStateFlag", function(o)
    equal(LuaShip(o.party.getVessel(0)).checkStateFlag(0), false, "no bits")
end)
case("LuaShip.embark", function(o)
    local ship = LuaShip(o.party.getVessel(0))
    ship.embark(o.member) -- already aboard: nothing
    equal(LuaPlayer(o.member).isOnShip(), true, "aboard")
    raises(function() ship.embark(o.window) end, "LuaShip.embark", "a widget as the member")
end)
case("LuaShip.getInventory", function(o) expect(LuaShip(o.party.getVessel(0)).getInventory() ~= nil, "cargo") end)

-- LuaMapObjCamp, on the island
local function camp(o)
    local site = o.world.getPlayerCampsite(o.party.getSelectedPlayer())
    expect(site ~= nil, "the selected member's campsite")
    return LuaMapObjCamp(site), site
end
case("LuaMapObjCamp.instance", function(o)
    local c, site = camp(o)
    equal(c.instance(), site, "instance")
end, {save = "camp"})
case("LuaMapObjCamp.getInventory", function(o)
    expect(LuaInventory(camp(o).getInventory()).countItems() > 0, "the storage holds goods")
end, {save = "camp"})
case("LuaMapObjCamp.buildHousing", function(o)
    camp(o).buildHousing(o.party.getSelectedPlayer(), 0, 1)
    raises(function() camp(o).buildHousing(o.window, 0, 1) end, "buildHousing", "a widget as the member")
end, {save = "camp"})
case("LuaMapObjCamp.startCooking", function(o)
    camp(o).startCooking(o.party.getSelectedPlayer(), 0, 0)
    raises(function() camp(o).startCooking(nil, 0, 0) end, "startCooking", "no member")
end, {save = "camp"})
case("LuaMapObjCamp.hasFire", function(o) equal(camp(o).hasFire(), true, "the fire is lit") end, {save = "camp"})

-- LuaTownState, in town 2
case("LuaTownState.countSupplyTypeTotal", function(o)
    equal(o.town.countSupplyTypeTotal({primary = 1, secondary = 0}), o.town.countSupplyTypeTotal(1), "two spellings")
end)
case("LuaTownState.countSupplyCategoryTotal", function(o)
    expect(o.town.countSupplyCategoryTotal(0xFFFF) >= 0, "a count")
end)
case("LuaTownState.unlockLocation", function(o)
    o.town.unlockLocation(0x40)
    equal(o.town.isLocationAvailable(0x40), true, "unlocked")
end)
case("LuaTownState.isLocationAvailable", function(o) equal(type(o.town.isLocationAvailable(1)), "boolean", "a flag") end)
case("LuaTownState.getTownIndex", function(o) equal(o.town.getTownIndex(), 2, "town 2") end)
case("LuaTownState.setTownIndex", function(o)
    raises(function() o.town.setTownIndex(3) end, "no town", "town 3")
    equal(o.town.getTownIndex(), 2, "unchanged")
    o.town.setTownIndex(2)
end)
case("LuaTownState.getSupplies", function(o)
    expect(o.town.getSupplies(2) ~= nil, "town 2's goods")
    local here = o.town.getSupplies(2)
    o.town.setTownIndex(0)
    local elsewhere = o.town.getSupplies(2)
    o.town.setTownIndex(2)
    equal(elsewhere, here, "the same inventory in any town")
    equal(o.town.getSupplies(4), nil, "no fifth")
end)
for _, window in ipairs({"showScheduleAndCharterWindow", "showShipwrightWindow", "showDocksWindow", "showPartyWindow",
                         "showHireWindow", "showTownChatWindow", "showShipConstructionCompleteWindow"}) do
    case("LuaTownState." .. window, function(o)
        local before = LuaWidget(o.gui.getRootWidget(2)).countChildren()
        o.town[window]()
        expect(LuaWidget(o.gui.getRootWidget(2)).countChildren() >= before, "nothing taken away")
    end)
end

-- LuaTravelScreen
case("LuaTravelScreen.setDepartureId", function(o)
    o.travel.setDepartureId(2)
    equal(o.travel.getDepartureId(), 2, "departure")
end)
case("LuaTravelScreen.setDestinationId", function(o)
    o.travel.setDestinationId(1)
    equal(o.travel.getDestinationId(), 1, "destination")
end)
case("LuaTravelScreen.setTravelCost", function(o) o.travel.setTravelCost(120) end)
case("LuaTravelScreen.setDestinationName", function(o) o.travel.setDestinationName("Far town") end)
case("LuaTravelScreen.getDepartureId", function(o) equal(type(o.travel.getDepartureId()), "number", "an id") end)
case("LuaTravelScreen.getDestinationId", function(o) equal(type(o.travel.getDestinationId()), "number", "an id") end)
case("LuaTravelScreen.onComplete", function(o)
    o.travel.onComplete(function() end)
    o.travel.onComplete(function() end) -- the first is released
end)

-- LuaQuests: the cases' own quest files (tests/script/surface_quests), each adding its name.
case("LuaQuests.loadQuests", function(o)
    SurfaceQuestFiles = ""
    o.quests.loadQuests({})
    equal(SurfaceQuestFiles, "", "an empty table loads nothing")
    o.quests.loadQuests({"surface_first", "surface_second"})
    equal(SurfaceQuestFiles, "first second ", "both files, in the table's order")
    o.quests.loadQuests({"surface_no_such_quest", "surface_first"})
    equal(SurfaceQuestFiles, "first second first ", "a missing file, then the next")
end)
case("LuaQuests.loadSources", function(o)
    SurfaceQuestFiles = ""
    o.quests.loadSources({"surface_source"})
    equal(SurfaceQuestFiles, "source ", "the source file")
end)

-- LuaWorldInstance
case("LuaWorldInstance.pinWidgetToPosition", function(o)
    o.world.pinWidgetToPosition({x = 128, y = 128, widget = o.plain, origin = 0})
    raises(function() o.world.pinWidgetToPosition({x = 1, y = 1}) end, "no live widget", "no widget")
    raises(function() o.world.pinWidgetToPosition({x = 1, y = 1, widget = o.party}) end, "no live widget", "a party")
    o.world.clearPinnedWidgets()
end, {save = "camp"})
case("LuaWorldInstance.clearPinnedWidgets", function(o) o.world.clearPinnedWidgets() end, {save = "camp"})
case("LuaWorldInstance.staticObjectForID", function(o)
    equal(o.world.staticObjectForID(-12345), nil, "no such object")
    local site = o.world.getPlayerCampsite(o.party.getSelectedPlayer())
    local id = LuaPlayerParams(LuaPlayer(o.party.getSelectedPlayer()).getParams()).campID()
    equal(o.world.staticObjectForID(id), site, "the camp by its id")
end, {save = "camp"})
case("LuaWorldInstance.getGenerationArguments", function(o)
    local first, second = o.world.getGenerationArguments(), o.world.getGenerationArguments()
    expect(first ~= second, "a new table each time")
    equal(type(first.temples), "number", "temples")
    equal(type(first.villages), "number", "villages")
end)
case("LuaWorldInstance.addPOI", function(o)
    local count = o.world.getPOICount()
    o.world.addPOI({x = 5, y = 6, id = "surfacePoint"})
    equal(o.world.getPOICount(), count + 1, "one more point")
end, {save = "camp"})
case("LuaWorldInstance.deletePOI", function(o)
    o.world.addPOI({x = 5, y = 6, id = "surfaceDeleted"})
    local count = o.world.getPOICount()
    o.world.deletePOI("surfaceDeleted")
    equal(o.world.getPOICount(), count - 1, "one fewer point")
    raises(function() o.world.deletePOI({}) end, "string expected", "a table id")
end, {save = "camp"})
case("LuaWorldInstance.getPOI", function(o)
    o.world.addPOI({x = 5, y = 6, id = "surfaceRead"})
    expect(o.world.getPOI(o.world.getPOICount() - 1) ~= nil, "the last point")
    equal(o.world.getPOI(o.world.getPOICount()), nil, "past the points")
    equal(o.world.getPOI(-1), nil, "point -1")
end, {save = "camp"})
case("LuaWorldInstance.getPOICount", function(o) expect(o.world.getPOICount() >= 0, "a count") end, {save = "camp"})
case("LuaWorldInstance.beginEditing", function(o)
    o.world.beginEditing()
    o.world.endEditing()
end, {save = "camp"})
case("LuaWorldInstance.endEditing", function(o) o.world.endEditing() end, {save = "camp"})
case("LuaWorldInstance.clearTile", function(o)
    o.world.clearTile({x = 3, y = 3}) -- outside an editing run: nothing
    o.world.beginEditing()
    o.world.clearTile({x = 3, y = 3})
    o.world.endEditing()
end, {save = "camp"})
case("LuaWorldInstance.placeObject", function(o)
    o.world.placeObject({x = 2, y = 2, type = 0})
end, {save = "camp"})
case("LuaWorldInstance.getDiscoveredPercentString", function(o)
    local text = o.world.getDiscoveredPercentString()
    expect(text:match("^%d+%.%d%d%%$") ~= nil, "a percentage with two decimals: %q", text)
end)
case("LuaWorldInstance.getPlayerCampsite", function(o)
    expect(o.world.getPlayerCampsite(o.party.getSelectedPlayer()) ~= nil, "inside the camp")
    expect(o.world.getPlayerCampsite(o.party.getSelectedPlayer(), o.window) ~= nil, "the member is the first argument")
    local other = nil
    for i = 0, o.party.getMemberCount() - 1 do
        local member = o.party.getPlayer(i)
        if LuaPlayerParams(LuaPlayer(member).getParams()).campID() == -1 then other = member end
    end
    if other then equal(o.world.getPlayerCampsite(other), nil, "campID -1") end
    raises(function() o.world.getPlayerCampsite(o.window) end, "not a member", "a widget")
end, {save = "camp"})

-- LuaSymbols
case("LuaSymbols.spriteIndexForSymbol", function(o)
    local entry = o.symbols.spriteIndexForSymbol(3)
    equal(type(entry.spriteIndex), "number", "spriteIndex")
    equal(type(entry.discovered), "boolean", "discovered")
    equal(o.symbols.spriteIndexForSymbol(255), nil, "no symbol 255")
    -- A symbol not seen before is discovered by the first call only, with one sprite.
    for number = 0, 254 do
        local first = o.symbols.spriteIndexForSymbol(number)
        if first.discovered then
            local second = o.symbols.spriteIndexForSymbol(number)
            equal(second.discovered, false, "the second call")
            equal(second.spriteIndex, first.spriteIndex, "the same sprite")
            return
        end
    end
    fail("no symbol left to discover")
end)
case("LuaSymbols.countDiscoveredSymbols", function(o) expect(o.symbols.countDiscoveredSymbols() >= 0, "a count") end)
case("LuaSymbols.getDiscoveredSymbol", function(o)
    equal(o.symbols.getDiscoveredSymbol(o.symbols.countDiscoveredSymbols()), nil, "past the list")
end)
case("LuaSymbols.definitionForSymbol", function(o)
    equal(type(o.symbols.definitionForSymbol(3)), "string", "a definition")
    equal(o.symbols.definitionForSymbol(300), nil, "no symbol 300")
end)
case("LuaSymbols.defineSymbol", function(o)
    local count = o.symbols.countDiscoveredSymbols()
    if count > 0 then
        local number = o.symbols.getDiscoveredSymbol(0)
        o.symbols.defineSymbol(number, "surface meaning")
        equal(o.symbols.definitionForSymbol(number), "surface meaning", "defined")
    end
    o.symbols.defineSymbol(254, "never seen") -- not discovered: ignored
end)

-- LuaStatistics
for _, n in ipairs({1, 2, 3}) do
    case("LuaStatistics.setVar" .. n, function(o)
        local stats = LuaStatistics(o.game.getStatistics())
        stats["setVar" .. n](2, 55)
        equal(stats["getVar" .. n](2), 55, "var" .. n)
    end)
    case("LuaStatistics.getVar" .. n, function(o)
        equal(type(LuaStatistics(o.game.getStatistics())["getVar" .. n](0)), "number", "var" .. n)
    end)
end

SurfaceCases = cases

-- The names of the cases for a save, fresh ("fresh") or on the shared load ("shared"), one a
-- line, sorted.
function surfaceCaseNames(save, which)
    local names = {}
    for name, entry in pairs(cases) do
        if entry.save == save and entry.fresh == (which == "fresh") then names[#names + 1] = name end
    end
    table.sort(names)
    return table.concat(names, "\n")
end

-- Runs the named cases (one a line); returns their failures, one a line.
function surfaceRun(list)
    local failures = {}
    pending = {}
    for name in list:gmatch("[^\n]+") do
        local entry = cases[name]
        if not entry then
            failures[#failures + 1] = name .. ": no such case"
        elseif not (SurfaceNotBuilt or {})[name] then
            -- A method whose game code is not built yet (the host lists them in SurfaceNotBuilt)
            -- keeps its case, which runs once the code is there.
            running = name
            local ok, message = pcall(function() entry.body(objects()) end)
            if not ok then failures[#failures + 1] = name .. ": " .. tostring(message) end
        end
    end
    running = nil
    return table.concat(failures, "\n") .. (#failures > 0 and "\n" or "")
end

-- The checks the cases left for after the frames; then their windows go. With "try" a check
-- that does not hold yet is kept and "waiting" returned, so that the host runs more frames (a
-- screen transition takes its time); otherwise every check that fails is reported.
function surfaceFinish(mode)
    local failures, waiting = {}, {}
    for _, entry in ipairs(pending) do
        local ok, message = pcall(entry.check)
        if not ok then
            if mode == "try" then
                waiting[#waiting + 1] = entry
            else
                failures[#failures + 1] = entry.name .. " (after the frames): " .. tostring(message)
            end
        end
    end
    if #waiting > 0 then
        pending = waiting
        return "waiting"
    end
    pending = {}
    local gui = LuaGUI(gGUI)
    for _, window in ipairs(windows) do gui.scheduleForDeletion(window) end
    windows = {}
    return table.concat(failures, "\n") .. (#failures > 0 and "\n" or "")
end
