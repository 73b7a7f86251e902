// Every method of the widget classes, called the way the data scripts call them, on real widgets
// of a game with fonts and sprites at UI scale 2.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiWorld.h"
#include "ScriptFixture.h"
#include "core/LiveObjects.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Panel.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "gui/windows/TitleBar.h"
#include "gui/controls/ValueBar.h"
#include "gui/windows/Window.h"
#include "script/ScriptHost.h"
#include "bindings/ListBindings.h"
#include "bindings/WidgetBindings.h"
#include "ui/GUI.h"

using testsupport::captureStdout;

namespace {

// One call of a method: the chunk, then what it must have done. A chunk that must fail names
// the part of the error message it expects.
struct Case {
    // Recorded as covered after the case has run, so it must be spelled as in the binding's method
    // table for the coverage checks to match.
    const char* method;
    std::string code;
    // May be empty when the chunk makes its own checks with assert.
    std::function<void()> expect;
    // Null means the chunk must run without an error. Otherwise it is enough for the message to
    // contain this text.
    const char* error = nullptr;
};

// Runs tables of cases against real widgets and notes which methods were tried, by class name.
// Each test ends by comparing those names with the binding's own method table, so a method added
// to a binding without a case makes the test fail.
class WidgetBindings : public ::testing::Test, protected testsupport::ScriptCalls {
protected:
    void SetUp() override {
        // The context is set to this game before the script host is created and the bindings are
        // registered.
        context.set(&g);
        g.luaHandler = new ScriptHost(&g);
        // The state is stored both in the game and in L, so the widgets' callbacks and the chunks
        // run by the tests share one set of globals and one registry.
        g.luaState = L = luaL_newstate();
        g.luaHandler->registerBindings(L);
        // This fixture does not load the startup script, so it supplies the small part of Vector2
        // that the bindings need to return a size. Its metatable is Vector2 itself, which the
        // cases check.
        ASSERT_EQ(run("Vector2 = {} Vector2.__index = Vector2 "
                      "function Vector2:new(x, y) return setmetatable({x = x, y = y}, self) end"),
                  "");
    }

    // Runs the cases in order; a case runs with every earlier case's effect in place.
    void runCases(const std::string& className, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Names the class, method and chunk in any failure below, including one raised inside
            // the expect function.
            SCOPED_TRACE(className + "." + c.method + ": " + c.code);
            std::string error;
            const std::string out = captureStdout([&] { error = run(c.code); });
            // A call that prints this text fails the case even if it raised no script error.
            EXPECT_EQ(out.find("not available"), std::string::npos) << out;
            if (c.error) EXPECT_NE(error.find(c.error), std::string::npos) << error;
            else EXPECT_EQ(error, "");
            // Runs after the error check, also for a chunk that was meant to fail, so a case can
            // verify that the refused call changed nothing.
            if (c.expect) c.expect();
            covered[className].insert(c.method);
        }
    }

    // The method names of a binding class from `first` on.
    template <class B>
    static std::set<std::string> methodNames(int first) {
        std::set<std::string> names;
        // The table ends with an entry whose name is null. For widget classes the common methods
        // come first, so starting at kCommonWidgetMethodCount leaves only the class's own.
        for (int i = first; B::methods[i].name; ++i) names.insert(B::methods[i].name);
        return names;
    }

    guitest::GuiWorld world{2};
    // A reference into world, so world has to be declared above it: members are initialised in the
    // order of declaration.
    game::Game& g = world.game;
    std::map<std::string, std::set<std::string>> covered;
    // Declared last and so destroyed first, while the game it was set to still exists.
    testsupport::GlobalContextScope context;
};

const char* const kWidgetClasses[] = {"LuaWidget", "LuaButton",   "LuaCheckBox",  "LuaImage",
                                      "LuaList",   "LuaProgressBar", "LuaTable", "LuaText",
                                      "LuaTextField", "LuaTitleBar", "LuaWindow"};

} // namespace

// The 25 common methods through each of the eleven classes on a plain widget tree: root with
// children a and b, b with child c. Positions and sizes are screen pixels at scale 2.
TEST_F(WidgetBindings, CommonMethodsOfEveryWidgetClass) {
    // The tree is built anew for each class, because the cases move, hide and finally remove its
    // widgets.
    for (const char* className : kWidgetClasses) {
        // The root lives on the stack and its children come from new, since the tree frees them:
        // after removeChildren the widget c is no longer live.
        gui::Widget root(&g, 20, 40, 200, 101);
        // An odd sum would hide nothing here: (20 + 6) / 2 is 13, while leaving the offset out
        // would give 10.
        root.offsetX = 6;
        auto* a = new gui::Widget(&g, 0, 0, 10, 10);
        auto* b = new gui::Widget(&g, 0, 0, 10, 10);
        auto* c = new gui::Widget(&g, 0, 0, 10, 10);
        a->id = 5;
        a->tag = 9;
        b->id = 6;
        c->id = 7;
        root.addWidget(a);
        root.addWidget(b);
        b->addWidget(c);
        setPointer("root", &root);
        setPointer("a", a);
        setPointer("b", b);
        setPointer("c", c);
        // W is the class under test, so the same chunks serve all eleven classes without naming
        // one.
        ASSERT_EQ(run(std::string("W = ") + className), "");

        // The order matters. Reads come first, on the tree as built. Then come the changes, such
        // as setY, where -3.9 is cut to -3 and doubled to -6. The cases that move c and remove the
        // children stand last, as nothing after them could use the old tree.
        const std::vector<Case> cases = {
            {"instance", "assert(W(root).instance() == root and W(nil).instance() == nil)", nullptr},
            {"getX", "assert(W(root).getX() == 13)", nullptr},  // (20 + 6) / 2
            {"getY", "assert(W(root).getY() == 20)", nullptr},
            {"getWidth", "assert(W(root).getWidth() == 100)", nullptr},
            {"getHeight", "assert(W(root).getHeight() == 50)", nullptr}, // 101 / 2, towards zero
            {"getType", "assert(W(root).getType() == 10)", nullptr},
            {"getID", "assert(W(root).getID() == -1 and W(a).getID() == 5)", nullptr},
            {"getTag", "assert(W(a).getTag() == 9)", nullptr},
            {"isVisible", "assert(W(a).isVisible() == true)", nullptr},
            {"isEnabled", "assert(W(a).isEnabled() == true)", nullptr},
            {"countChildren", "assert(W(root).countChildren() == 2 and W(a).countChildren() == 0)", nullptr},
            {"getParent", "assert(W(c).getParent() == b and W(root).getParent() == nil)", nullptr},
            {"getChildWidget",
             "local w = W(root) assert(w.getChildWidget(0) == a and w.getChildWidget(1.7) == b)\n"
             "assert(w.getChildWidget(2) == nil and w.getChildWidget(-1) == nil and w.getChildWidget(0/0) == nil)",
             nullptr},
            {"getChildWidget", "W(root).getChildWidget('first')", nullptr, "number expected"},
            {"getWidgetWithID",
             "local w = W(root) assert(w.getWidgetWithID(6) == b and w.getWidgetWithID(7) == nil)\n"
             "assert(w.getWidgetWithID(7, false) == nil and w.getWidgetWithID(7, true) == c)\n"
             "assert(w.getWidgetWithID(7, true, 1) == nil and w.getWidgetWithID(2^40) == nil)",
             nullptr},
            {"getWidgetWithID", "W(root).getWidgetWithID({})", nullptr, "number expected"},
            {"bringToFront", "W(a).bringToFront() W(root).bringToFront()",
             [&] { EXPECT_EQ(root.children.back(), a); }},
            {"setX", "W(a).setX(10)", [&] { EXPECT_EQ(a->x, 20); }},
            {"setY", "W(a).setY(-3.9)", [&] { EXPECT_EQ(a->y, -6); }},
            {"setWidth", "W(a).setWidth(40)", [&] { EXPECT_EQ(a->width, 80); }},
            {"setHeight", "W(a).setHeight('x')", [&] { EXPECT_EQ(a->height, 10); }, "argument 1 (height): number expected"},
            {"setIsVisible", "W(a).setIsVisible(false)", [&] { EXPECT_FALSE(a->visible); }},
            {"show", "W(a).show()", [&] { EXPECT_TRUE(a->visible); }},
            {"hide", "W(a).hide()", [&] { EXPECT_FALSE(a->visible); }},
            {"setIsEnabled", "W(root).setIsEnabled(false)", [&] {
                 EXPECT_FALSE(root.enabled);
                 // c is two levels below the root, so the change has to pass through b as well.
                 EXPECT_FALSE(c->enabled) << "the children follow";
             }},
            // c changes parent; a loop is refused, a value that is no object is a script error.
            {"addWidget", "W(a).addWidget(5)", nullptr, "argument 1 (widget): game object expected, got number"},
            {"addWidget", "W(a).addWidget(W)", nullptr, "argument 1 (widget): game object expected, got function"},
            {"addWidget", "W(a).addWidget(c) W(c).addWidget(root) W(c).addWidget(c)",
             [&] {
                 // Only the first of the three calls takes effect. c leaves b and joins a; putting
                 // root under c would then close the loop root, a, c, root, and c cannot be its
                 // own child. The two refusals raise no script error, as this case expects none.
                 EXPECT_EQ(c->parent, a);
                 EXPECT_EQ(a->children, std::vector<gui::Widget*>{c});
                 EXPECT_TRUE(b->children.empty());
                 EXPECT_TRUE(c->children.empty());
             }},
            {"removeChildren", "W(a).removeChildren()", [&] {
                 EXPECT_TRUE(a->children.empty());
                 // The address is only looked up among the live objects and is not followed, so
                 // asking about a removed widget is allowed.
                 EXPECT_FALSE(game::isScriptObjectLive(c, game::ScriptObjectKind::Widget));
             }},
        };
        runCases(className, cases);
        // The remaining classes would mostly repeat the same failure.
        if (::testing::Test::HasFailure()) break;
    }
    // The expected names come from the first entries of LuaWidget's table, so the list needs no
    // upkeep here.
    const std::set<std::string> common = [] {
        std::set<std::string> names;
        for (int i = 0; i < kCommonWidgetMethodCount; ++i) names.insert(LuaWidget::methods[i].name);
        return names;
    }();
    // The sets must be equal, so a common method without a case and a case naming a method outside
    // the common ones both fail.
    for (const char* className : kWidgetClasses) EXPECT_EQ(covered[className], common) << className;
}

TEST_F(WidgetBindings, AddingARootOfTheGuiIsRefused) {
    g.gui = new game::GUI(g.interfaceHost());
    gui::Widget holder(&g, 0, 0, 10, 10);
    setPointer("holder", &holder);
    setPointer("r", g.gui->roots[0]);
    // The refusal is quiet: the script gets no error, and only the unchanged tree shows that the
    // call did nothing.
    EXPECT_EQ(run("LuaWidget(holder).addWidget(r)"), "");
    EXPECT_TRUE(holder.children.empty());
    // A root must stay without a parent, or it would belong to both the GUI and the holder.
    EXPECT_EQ(g.gui->roots[0]->parent, nullptr);
}

// Each class's own methods on a widget of its class. Every own method of every widget class
// has a case here or in the list test below.
TEST_F(WidgetBindings, OwnMethodsOfTheSimpleWidgetClasses) {
    gui::Widget root(&g, 0, 0, 400, 300);
    auto* button = new gui::Button(&g, sf::IntRect(0, 0, 40, 20), gui::BUTTON_TEXT);
    // The buttons are built before use because the cases read their content: a text for this one
    // and an image for the next.
    button->build(0);
    auto* picture = new gui::Button(&g, sf::IntRect(0, 0, 40, 20), gui::BUTTON_IMAGE);
    picture->build(0);
    auto* box = new gui::CheckBox(&g, 0, 0);
    auto* image = new gui::Image(&g, 0, 0, nullptr);
    auto* window = new gui::Window(&g, 0, 0, 100, 60);
    auto* text = new gui::Text(&g, 0, 0, 60, 40);
    auto* field = new gui::TextField(&g, 0, 0, 60, 12);
    auto* bar = new gui::ValueBar(&g, 0, 0, 50, 0.0, 100.0, 50.0);
    auto* title = new gui::TitleBar(&g, 0, 0, 50);
    for (gui::Widget* w : std::vector<gui::Widget*>{button, picture, box, image, window, text, field, bar, title})
        root.addWidget(w);
    // Five by three source pixels, which are drawn as 10 by 6 at scale 2. The odd sizes make a
    // mistake in centring or scaling show up.
    SpriteRecord* sprite = world.sprite(guitest::solidImage(5, 3));
    setPointer("button", button);
    setPointer("picture", picture);
    setPointer("box", box);
    setPointer("image", image);
    setPointer("window", window);
    setPointer("text", text);
    setPointer("field", field);
    setPointer("bar", bar);
    setPointer("title", title);
    setPointer("sprite", sprite);
    // The root also serves as the widget that is neither a button nor a sprite.
    setPointer("plain", &root);

    // Valid only for a button of the text kind, as the cast does not check what the content is.
    auto label = [](gui::Button* b) { return static_cast<gui::Text*>(b->content); };
    runCases("LuaButton", {
        {"setWidth", "LuaButton(button).setWidth(30)", [&] {
             EXPECT_EQ(button->width, 60);
             EXPECT_EQ(label(button)->width, 60) << "the label follows";
             // An assertion that ends this expect function, so that the next line does not follow
             // a null pointer.
             ASSERT_NE(button->framePanel, nullptr);
             EXPECT_EQ(button->framePanel->width, 60) << "the frame follows";
         }},
        {"setHeight", "LuaButton(button).setHeight(12)", [&] {
             EXPECT_EQ(button->height, 24);
             EXPECT_EQ(label(button)->height, 24);
         }},
        // On another widget they are the common resize.
        {"setWidth", "LuaButton(plain).setWidth(5) LuaButton(plain).setHeight(6)", [&] {
             // The root is 400 by 300 before this call, and the unit conversion still applies: 5
             // becomes 10 and 6 becomes 12.
             EXPECT_EQ(root.width, 10);
             EXPECT_EQ(root.height, 12);
         }},
        {"setTitle", "LuaButton(button).setTitle('%close')", [&] { EXPECT_EQ(label(button)->text, "%close"); }},
        {"setImage", "LuaButton(picture).setImage(sprite)", [&] {
             auto* shown = static_cast<gui::Image*>(picture->content);
             EXPECT_EQ(shown->sprite, sprite);
             // The image takes 10 of the button's 40 pixels, which leaves 15 on each side. Down
             // the button it is (20 - 6) / 2 = 7.
             EXPECT_EQ(shown->x, (40 - 5 * 2) / 2) << "centred";
             EXPECT_EQ(shown->y, (20 - 3 * 2) / 2);
         }},
        {"setImage", "LuaButton(picture).setImage(plain)", [&] {
             // A live object of another kind is treated like no image: the picture set by the case
             // before is cleared, without a script error.
             EXPECT_EQ(static_cast<gui::Image*>(picture->content)->sprite, nullptr) << "no sprite of ours";
         }},
        {"setTitle", "LuaButton(text).setTitle('x')", nullptr, "no longer exists or is not a LuaButton"},
        {"onClick", "clicks = 0 LuaButton(button).onClick(function() clicks = clicks + 1 end)", [&] {
             // The click is made from C++, so the count can rise only if the button kept the Lua
             // function.
             button->click();
             EXPECT_EQ(globalInt("clicks"), 1);
         }},
    });
    // The second case starts from the box left on by the first, then switches it off with nil,
    // which counts as false.
    runCases("LuaCheckBox", {
        {"setOn", "LuaCheckBox(box).setOn(true)", [&] { EXPECT_TRUE(box->isOn()); }},
        {"isOn", "assert(LuaCheckBox(box).isOn() == true) LuaCheckBox(box).setOn(nil) assert(not LuaCheckBox(box).isOn())",
         nullptr},
    });
    runCases("LuaImage", {
        {"setSprite", "LuaImage(image).setSprite(sprite)", [&] {
             EXPECT_EQ(image->sprite, sprite);
             // The widget takes the size of the scaled sprite, 5 by 3 doubled.
             EXPECT_EQ(sf::Vector2i(image->width, image->height), sf::Vector2i(10, 6));
         }},
        {"setSprite", "LuaImage(image).setSprite(nil)", [&] { EXPECT_EQ(image->sprite, nullptr); }},
    });
    runCases("LuaWindow", {
        {"onClose", "LuaWindow(window).onClose(function(button) closedWith = button end)", [&] {
             // Calls the stored function directly, without closing the window. lua_pcall wants the
             // function below its argument, but the number is pushed first, so lua_insert moves
             // the function under it.
             lua_pushinteger(L, 2);
             lua_rawgeti(L, LUA_REGISTRYINDEX, window->luaRefs[0]);
             lua_insert(L, -2);
             ASSERT_EQ(lua_pcall(L, 1, 0, 0), LUA_OK);
             EXPECT_EQ(globalInt("closedWith"), 2);
         }},
    });
    runCases("LuaText", {
        {"setText", "LuaText(text).setText('AB AB AB AB AB AB AB', true)", [&] {
             // The flag turns wrapping on, and the text has no line break of its own, so a second
             // line can only come from the width.
             EXPECT_GT(text->getLineCount(), 1u) << "wrapped to the width";
         }},
        {"setText", "LuaText(text).setText('AB\\nC')", [&] {
             EXPECT_EQ(text->getLineCount(), 2u);
             EXPECT_EQ(text->text, "AB\nC");
         }},
        {"getTextBoundsForLine", "first = LuaText(text).getTextBoundsForLine() second = LuaText(text).getTextBoundsForLine(1)\n"
                                 "outside = LuaText(text).getTextBoundsForLine(2) assert(getmetatable(first) == Vector2)",
         [&] {
             // These are the lines left by the case before, AB and C. The first must be wider, or
             // a binding that ignored its line argument could pass. Sizes are halved for scripts,
             // and a line past the end gives a zero size, not nil.
             const sf::Vector2i one = text->getLineSize(0), two = text->getLineSize(1);
             ASSERT_GT(one.x, two.x);
             EXPECT_TRUE(check("first.x == " + std::to_string(one.x / 2) + " and first.y == " + std::to_string(one.y / 2)));
             EXPECT_TRUE(check("second.x == " + std::to_string(two.x / 2)));
             EXPECT_TRUE(check("outside.x == 0 and outside.y == 0"));
         }},
        {"content", "LuaText(text).content(function() return 'made' end)", [&] {
             // A successful call leaves the one requested result on the stack, and it must be
             // popped here so that the stack is level for the next chunk.
             ASSERT_TRUE(text->callLuaRef(0, 1));
             EXPECT_STREQ(lua_tostring(L, -1), "made");
             lua_pop(L, 1);
         }},
        {"startAnimation", "LuaText(text).startAnimation(0.25, -1, false)", [&] {
             EXPECT_TRUE(text->animating);
             EXPECT_FLOAT_EQ(text->characterDelay, 0.25f);
             // A negative start is kept as given and is not raised to zero.
             EXPECT_FLOAT_EQ(text->animationTimer, -1.0f);
             EXPECT_FALSE(text->typingSound);
             // Set by hand because no time passes in this test. Without it the stop case would
             // find the count already at 0 and could not show that stopping resets it.
             text->visibleCharacters = 1;
         }},
        {"pauseAnimation", "LuaText(text).pauseAnimation()", [&] { EXPECT_FALSE(text->animating); }},
        {"resumeAnimation", "LuaText(text).resumeAnimation()", [&] { EXPECT_TRUE(text->animating); }},
        {"stopAnimation", "LuaText(text).stopAnimation()", [&] {
             EXPECT_FALSE(text->animating);
             EXPECT_EQ(text->visibleCharacters, 0);
         }},
        // A text field is a text too.
        {"setText", "LuaText(field).setText('typed')", [&] { EXPECT_EQ(field->getText(), "typed"); }},
    });
    // The number is stored as text, and the getText case reads what this one wrote.
    runCases("LuaTextField", {
        {"setText", "LuaTextField(field).setText(42)", [&] { EXPECT_EQ(field->getText(), "42"); }},
        {"getText", "assert(LuaTextField(field).getText() == '42')", nullptr},
        {"setHasFocus", "LuaTextField(field).setHasFocus(true)", [&] { EXPECT_TRUE(field->hasFocus); }},
    });
    runCases("LuaProgressBar", {
        {"setMaxValue", "LuaProgressBar(bar).setMaxValue(10)", [&] {
             // The new maximum is below the current value of 50, which shows that changing a limit
             // does not touch the value.
             EXPECT_DOUBLE_EQ(bar->maxValue, 10.0);
             EXPECT_DOUBLE_EQ(bar->currentValue, 50.0) << "not limited until it is set";
         }},
        {"setMinValue", "LuaProgressBar(bar).setMinValue(2)", [&] { EXPECT_DOUBLE_EQ(bar->minValue, 2.0); }},
        {"setCurrentValue", "LuaProgressBar(bar).setCurrentValue(150)", [&] { EXPECT_DOUBLE_EQ(bar->currentValue, 10.0); }},
        {"setCurrentValue", "LuaProgressBar(bar).setCurrentValue(-5)", [&] { EXPECT_DOUBLE_EQ(bar->currentValue, 2.0); }},
        {"setCurrentValue", "LuaProgressBar(bar).setMinValue(20) LuaProgressBar(bar).setCurrentValue(15)",
         [&] { EXPECT_DOUBLE_EQ(bar->currentValue, 20.0) << "a minimum above the maximum wins"; }},
        {"setBlinkingTreshold", "LuaProgressBar(bar).setBlinkingTreshold(3.5)",
         [&] { EXPECT_DOUBLE_EQ(bar->blinkThreshold, 3.5); }},
        {"getMinValue", "assert(LuaProgressBar(bar).getMinValue() == 20)", nullptr},
        {"getMaxValue", "assert(LuaProgressBar(bar).getMaxValue() == 10)", nullptr},
        {"getCurrentValue", "assert(LuaProgressBar(bar).getCurrentValue() == 20)", nullptr},
    });
    runCases("LuaTitleBar", {
        {"getWidth", "assert(LuaTitleBar(title).getWidth() == LuaWidget(title).getWidth())", nullptr},
    });

    std::set<std::string> buttonMethods = methodNames<LuaButton>(kCommonWidgetMethodCount);
    // These two names belong to the common part of the table, so methodNames leaves them out. They
    // must be added because the cases above cover them.
    buttonMethods.insert({"setWidth", "setHeight"}); // a button's own resize
    EXPECT_EQ(covered["LuaButton"], buttonMethods);
    EXPECT_EQ(covered["LuaCheckBox"], methodNames<LuaCheckBox>(kCommonWidgetMethodCount));
    EXPECT_EQ(covered["LuaImage"], methodNames<LuaImage>(kCommonWidgetMethodCount));
    EXPECT_EQ(covered["LuaWindow"], methodNames<LuaWindow>(kCommonWidgetMethodCount));
    EXPECT_EQ(covered["LuaText"], methodNames<LuaText>(kCommonWidgetMethodCount));
    EXPECT_EQ(covered["LuaTextField"], methodNames<LuaTextField>(kCommonWidgetMethodCount));
    EXPECT_EQ(covered["LuaProgressBar"], methodNames<LuaProgressBar>(kCommonWidgetMethodCount));
    EXPECT_TRUE(methodNames<LuaTitleBar>(kCommonWidgetMethodCount).empty()) << "a title bar has only the common methods";
}

// Lists, tables, data sources and rows, one case per method.
TEST_F(WidgetBindings, OwnMethodsOfTheListClasses) {
    gui::Widget root(&g, 0, 0, 400, 300);
    auto* list = new gui::List(&g, nullptr, 0, 0, 40, 5);
    auto* table = new gui::Table(&g, 0, 0, 4, 12);
    root.addWidget(list);
    root.addWidget(table);
    setPointer("list", list);
    setPointer("tbl", table);
    // The source belongs to the list, so rows added through ds are the rows that the later list
    // cases select.
    setPointer("source", list->dataSource);
    setPointer("sprite", world.sprite(guitest::solidImage(2, 2)));
    ASSERT_EQ(run("l = LuaList(list) t = LuaTable(tbl) ds = LuaListDataSource(source)"), "");

    // The cases leave two rows behind, one and three, since removing index 1 takes out the second
    // of three. The global row keeps pointing to the first, which the field cases and both row
    // callbacks still need.
    runCases("LuaListDataSource", {
        {"instance", "assert(ds.instance() == source)", nullptr},
        {"addItem", "row = ds.addItem({text = 'one', iValue1 = 4}) ds.addItem({text = 'two'}) ds.addItem({text = 'three'})",
         [&] { EXPECT_EQ(list->dataSource->countItems(), 3); }},
        {"countItems", "assert(ds.countItems() == 3)", nullptr},
        {"getItemAtIndex", "assert(ds.getItemAtIndex(0) == row and ds.getItemAtIndex(3) == nil)", nullptr},
        {"getLastItem", "assert(LuaListDataItem(ds.getLastItem()).title() == 'three')", nullptr},
        {"removeItemAtIndex", "ds.removeItemAtIndex(1)", [&] { EXPECT_EQ(list->dataSource->items[1]->title, "three"); }},
    });
    // Each row field is read without and written with an argument.
    std::vector<Case> rowCases;
    // One pattern fits all fields of a kind: the call with an argument writes, and the call
    // without one must return the same value. The fields are grouped by the values they can hold.
    for (const char* field : {"title", "str1"})
        rowCases.push_back({field, std::string("local r = LuaListDataItem(row) r.") + field + "('x') assert(r." + field + "() == 'x')"});
    for (const char* field : {"dValue1", "dValue2", "dValue3"})
        rowCases.push_back({field, std::string("local r = LuaListDataItem(row) r.") + field + "(2.5) assert(r." + field + "() == 2.5)"});
    for (const char* field : {"iValue1", "iValue2", "iValue3", "overwriteTextColorIndex", "special"})
        rowCases.push_back({field, std::string("local r = LuaListDataItem(row) r.") + field + "(-1) assert(r." + field + "() == -1)"});
    // These fields keep only the low byte: 258 is 256 + 2, so 2 comes back.
    for (const char* field : {"textAlignment", "accessoryType"})
        rowCases.push_back({field, std::string("local r = LuaListDataItem(row) r.") + field + "(258) assert(r." + field + "() == 2)"});
    rowCases.push_back({"enabled", "local r = LuaListDataItem(row) r.enabled(false) assert(r.enabled() == false)"});
    // The icon is compared as a pointer, so the same sprite object must come back.
    rowCases.push_back({"icon", "local r = LuaListDataItem(row) r.icon(sprite) assert(r.icon() == sprite)"});
    runCases("LuaListDataItem", rowCases);

    // setSelectedRow and selectRow are given different rows, so each case can see its own effect,
    // and getSelectedRow then expects the row chosen last.
    runCases("LuaList", {
        {"setSelectedRow", "l.setSelectedRow(1)", [&] { EXPECT_EQ(list->selectedRow, 1); }},
        {"selectRow", "l.selectRow(0)", [&] { EXPECT_EQ(list->selectedRow, 0); }},
        {"getSelectedRow", "assert(l.getSelectedRow() == 0)", nullptr},
        {"getDataSource", "assert(l.getDataSource() == source)", nullptr},
        {"fitToContent", "size = l.fitToContent() assert(getmetatable(size) == Vector2 and size.y == 26)", nullptr},
        {"onItemSelected", "l.onItemSelected(function(row) picked = row end)", [&] {
             // Calls the callback in slot 0 for row 1, as a selection would, without needing mouse
             // input. The double click below uses slot 1 with row 0.
             gui::callRowCallback(list, 0, 1, list->dataSource->items[1], true);
             EXPECT_EQ(globalInt("picked"), 1);
         }},
        {"onItemDoubleClicked", "l.onItemDoubleClicked(function(row) doubled = row end)", [&] {
             gui::callRowCallback(list, 1, 0, list->dataSource->items[0], true);
             EXPECT_EQ(globalInt("doubled"), 0);
         }},
    });
    // The columns must be added first, as the later cases put items into them by index. Column 1
    // gets the decimal item and then the whole number, which is why the second is looked up at
    // index 1.
    runCases("LuaTable", {
        {"addColumn", "t.addColumn(40) t.addColumn(20)", [&] {
             ASSERT_EQ(table->getColumnCount(), 2);
             // Widths from scripts are doubled like other sizes: 40 becomes 80, and the second
             // column reads back as 20 through LuaList.
             EXPECT_EQ(table->getColumn(0)->width, 80);
         }},
        {"getColumnCount", "assert(t.getColumnCount() == 2)", nullptr},
        {"getColumn", "assert(LuaList(t.getColumn(1)).getWidth() == 20 and t.getColumn(2) == nil)", nullptr},
        {"addItem", "t.addItem({column = 0, text = 'name', textAlignment = 1})",
         [&] { EXPECT_EQ(table->getColumn(0)->dataSource->items[0]->textAlignment, 1); }},
        {"addItemDVal", "t.addItemDVal({column = 1, text = 'd', value = 2.5})",
         [&] { EXPECT_DOUBLE_EQ(table->getColumn(1)->dataSource->items[0]->dValue1, 2.5); }},
        {"addItemIVal", "t.addItemIVal({column = 1, text = 'i', value = 7})",
         [&] { EXPECT_EQ(table->getColumn(1)->dataSource->items[1]->iValue1, 7); }},
        {"setSelectedRow", "t.setSelectedRow(0)", [&] { EXPECT_EQ(table->getSelectedRow(), 0); }},
        {"getSelectedRow", "assert(t.getSelectedRow() == 0)", nullptr},
        {"reloadData", "t.reloadData()", nullptr},
        {"onReloadData", "reloads = 0 t.onReloadData(function() reloads = reloads + 1 end) t.reloadData()",
         [&] { EXPECT_EQ(globalInt("reloads"), 1); }},
        {"onRowSelected", "t.onRowSelected(function(row) rowPicked = row end)", [&] { EXPECT_NE(table->luaRefs[1], -1); }},
        {"removeAllRows", "t.removeAllRows()", [&] { EXPECT_EQ(table->getColumn(0)->dataSource->countItems(), 0); }},
    });

    // Kept apart from the first group because the row and list cases above need the rows it
    // removes. The name is added to the same set for the class.
    runCases("LuaListDataSource", {
        {"removeAllItems", "ds.removeAllItems()", [&] { EXPECT_EQ(list->dataSource->countItems(), 0); }},
    });

    // Sources and rows are not widgets and have no common methods, so their tables are read from
    // the first entry.
    EXPECT_EQ(covered["LuaListDataSource"], methodNames<LuaListDataSource>(0));
    EXPECT_EQ(covered["LuaListDataItem"], methodNames<LuaListDataItem>(0));
    // Lists and tables skip the common methods, which the first test covers for them.
    EXPECT_EQ(covered["LuaList"], methodNames<LuaList>(kCommonWidgetMethodCount));
    EXPECT_EQ(covered["LuaTable"], methodNames<LuaTable>(kCommonWidgetMethodCount));
}
