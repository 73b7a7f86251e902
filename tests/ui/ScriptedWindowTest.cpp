// A window that a script builds and drives by itself through the widget classes: a title bar,
// a text, a list with rows, a progress bar and a button that closes it. Drawn at scales 1 and 2,
// every piece shows where the script's unscaled numbers put it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiScriptFixture.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"
#include "gui/windows/Window.h"

using namespace guitest;

namespace {

// Built from the script's side only; every length is unscaled.
const char* const kStoresWindow = R"(
ui = LuaGUI(gGUI)
win = LuaWindow(ui.createWindow({width = 160, height = 120}))
win.setX(20) win.setY(10)
local w = win.instance()

heading = LuaTitleBar(ui.createTitleBar({noParent = true, text = 'Stores'}))
win.addWidget(heading.instance())
heading.setX(5) heading.setY(2) heading.setWidth(150)

label = LuaText(ui.createText({parent = w}))
label.setX(8) label.setY(20) label.setWidth(100) label.setHeight(10)
label.setText('Supplies')

rows = LuaList(ui.createList({parent = w, width = 100}))
rows.setX(8) rows.setY(34)
local source = LuaListDataSource(rows.getDataSource())
for _, name in ipairs({'Rope', 'Nails', 'Tar'}) do source.addItem({text = name}) end
rows.setSelectedRow(1)

fill = LuaProgressBar(ui.createProgressBar({parent = w, width = 100}))
fill.setX(8) fill.setY(104)
fill.setMaxValue(10) fill.setCurrentValue(7)

close = LuaButton(ui.createButton({parent = w, title = 'Close'}))
close.setX(112) close.setY(96) close.setWidth(40) close.setHeight(16)
close.onClick(function() ui.scheduleForDeletion(win.instance()) end)
)";

class ScriptedWindow : public GuiScriptTest, public ::testing::WithParamInterface<int> {
protected:
    ScriptedWindow() : GuiScriptTest(GetParam()) {}

    void SetUp() override {
        GuiScriptTest::SetUp();
        // The strip picture of the segmented progress bar.
        world.setGuiSprite(182, solidImage(13, 11));
    }

    void TearDown() override {
        frame();
        for (gui::Widget* r : gui->roots) r->removeChildren();
        lua_close(L);
        g.luaState = nullptr;
    }

    gui::Widget* widget(const char* name) {
        lua_getglobal(L, name);
        lua_getfield(L, -1, "instance");
        lua_call(L, 0, 1);
        auto* found = static_cast<gui::Widget*>(lua_touserdata(L, -1));
        lua_pop(L, 2);
        return found;
    }

    sf::Image draw() {
        Canvas canvas(400, 300);
        gui->updateAndDrawOn(&canvas.target(), g.state);
        return canvas.image();
    }

    // The rectangle around every pixel that differs between two pictures; empty when none does.
    static sf::IntRect changed(const sf::Image& a, const sf::Image& b) {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        for (unsigned y = 0; y < a.getSize().y; ++y)
            for (unsigned x = 0; x < a.getSize().x; ++x)
                if (a.getPixel(x, y) != b.getPixel(x, y)) {
                    left = std::min(left, int(x));
                    top = std::min(top, int(y));
                    right = std::max(right, int(x));
                    bottom = std::max(bottom, int(y));
                }
        if (right < 0) return {};
        return {left, top, right - left + 1, bottom - top + 1};
    }

    static bool inside(const sf::IntRect& inner, const sf::IntRect& outer) {
        return inner.left >= outer.left && inner.top >= outer.top &&
               inner.left + inner.width <= outer.left + outer.width &&
               inner.top + inner.height <= outer.top + outer.height;
    }
};

} // namespace

TEST_P(ScriptedWindow, EveryPieceIsDrawnWhereTheScriptPutIt) {
    const int s = GetParam();
    ASSERT_EQ(run(kStoresWindow), "");
    auto* window = dynamic_cast<gui::Window*>(widget("win"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent, root(g.state));

    // Where the script's numbers put each piece, in screen pixels.
    const sf::Vector2i origin(20 * s, 10 * s);
    EXPECT_EQ(window->getAbsolutePosition(), origin);
    struct Piece {
        const char* name;
        sf::IntRect place; // relative to the window, unscaled; height 0: the widget's own
        int drawnHeight;   // unscaled; 0: the widget's height
    };
    const Piece pieces[] = {
        {"heading", {5, 2, 150, 0}, 0},
        {"label", {8, 20, 100, 10}, 0},
        {"rows", {8, 34, 100, 0}, 0},
        {"fill", {8, 104, 100, 0}, 11}, // the segmented strip is as high as its picture
        {"close", {112, 96, 40, 16}, 0},
    };
    const sf::Image whole = draw();
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        gui::Widget* w = widget(piece.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parent, window);
        const sf::Vector2i at = origin + sf::Vector2i(piece.place.left, piece.place.top) * s;
        EXPECT_EQ(w->getAbsolutePosition(), at);
        EXPECT_EQ(w->width, piece.place.width * s);
        if (piece.place.height) EXPECT_EQ(w->height, piece.place.height * s);
        // The piece's own pixels are those that go when it is hidden: there are some, and all
        // of them lie inside its rectangle.
        w->setIsVisible(false);
        const sf::IntRect footprint = changed(whole, draw());
        w->setIsVisible(true);
        EXPECT_GT(footprint.width, 0) << "nothing drawn";
        const sf::IntRect drawn(at.x, at.y, w->width, piece.drawnHeight ? piece.drawnHeight * s : w->height);
        EXPECT_TRUE(inside(footprint, drawn))
            << "drawn at " << footprint.left << "," << footprint.top << " " << footprint.width << "x"
            << footprint.height << ", placed at " << at.x << "," << at.y << " " << drawn.width << "x" << drawn.height;
    }
    // The list shows its rows and the script's selection, the bar the limited value.
    auto* list = dynamic_cast<gui::List*>(widget("rows"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->dataSource->countItems(), 3);
    EXPECT_EQ(list->selectedRow, 1);
    EXPECT_DOUBLE_EQ(dynamic_cast<gui::ValueBar*>(widget("fill"))->currentValue, 7.0);
    EXPECT_EQ(dynamic_cast<gui::Text*>(widget("label"))->text, "Supplies");
}

TEST_P(ScriptedWindow, TheButtonClosesTheWindow) {
    const int s = GetParam();
    ASSERT_EQ(run(kStoresWindow), "");
    gui::Widget* window = widget("win");
    const sf::Image open = draw();
    ASSERT_NE(changed(open, Canvas(400, 300).image()).width, 0) << "the window shows";

    clickAt((20 + 112 + 20) * s, (10 + 96 + 8) * s);
    frame();
    EXPECT_FALSE(alive(window));
    EXPECT_EQ(root(g.state)->getChildrenCount(), 0u);
    EXPECT_EQ(changed(draw(), Canvas(400, 300).image()).width, 0) << "nothing is left on the screen";
    EXPECT_NE(run("win.getX()").find("no longer exists"), std::string::npos) << "the script's reference is stale";
}

INSTANTIATE_TEST_SUITE_P(Scales, ScriptedWindow, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); });
