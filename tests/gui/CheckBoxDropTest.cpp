// Check boxes toggle on a release over them; drop receivers follow the GUI's drag, show their
// caption and report the grid cell of a drop straight to the GUI.
#include <gtest/gtest.h>

#include "GuiWorld.h"
#include "ScriptFixture.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/CheckBox.h"
#include "gui/windows/DropReceiver.h"
#include "ui/GUI.h"

using namespace guitest;

namespace {

// The GUI's drag state and the events that reach it.
struct RecordingGui : game::GUI {
    using game::GUI::GUI;
    // Replaces the GUI's own handling, so events are only stored and a test can look at them
    // without side effects.
    void sendEvent(int32_t type, gui::Widget* source, int32_t param1) override { sent.push_back({type, source, param1}); }
    std::vector<RecordingSender::Sent> sent;
};

// sf::Event is a union selected by type, so mouseMove may be filled in only for a MouseMoved
// event.
sf::Event moveEvent(int x, int y) {
    sf::Event e;
    e.type = sf::Event::MouseMoved;
    e.mouseMove.x = x;
    e.mouseMove.y = y;
    return e;
}

} // namespace

// At scale 2 a box without a title is 18 by 18. A title adds its measured width and 8 more pixels,
// and 18 + 8 gives the 26 below.
TEST(CheckBoxTest, TheTitleWidensTheBoxOverItsLabel) {
    GuiWorld world{2};
    gui::CheckBox box(&world.game, 0, 0);
    EXPECT_EQ(box.width, 18);
    EXPECT_EQ(box.height, 18);
    const std::string title = "Sound on";
    box.setTitle(title);
    EXPECT_EQ(box.width, world.game.fonts->getFont(0)->measureText(title).x + 26);
}

// The release alone decides; no press has to come before it on the box. The table reads
// box->width, so it has to be built after setTitle: 10 + width - 1 is the last column inside and
// 10 + width the first one outside.
TEST(CheckBoxTest, AReleaseOverTheBoxTogglesWhereverThePressWas) {
    GuiWorld world{2};
    world.dir.write("conf.dat", "sfx=yes\n");
    // Sound has to be on, because a toggle is also recognised by the sound it plays.
    world.game.config->load(world.dir.file("conf.dat"));
    RecordingSender sender;
    gui::Widget root;
    auto* box = new gui::CheckBox(&world.game, 10, 10);
    box->setTitle("Label");
    box->eventSender = &sender;
    root.addWidget(box);
    struct Case {
        const char* name;
        sf::Vector2i press, release;
        bool enabled;
        bool toggles;
    } cases[] = {
        {"on the box", {12, 12}, {12, 12}, true, true},
        {"released on the label", {12, 12}, {10 + box->width - 1, 15}, true, true},
        {"pressed on the box, released outside", {12, 12}, {10 + box->width, 15}, true, false},
        {"pressed outside, released inside", {200, 200}, {14, 14}, true, true},
        {"disabled", {12, 12}, {12, 12}, false, false},
    };
    for (const Case& c : cases) {
        sender.sent.clear();
        box->enabled = c.enabled;
        // State and play count carry over from row to row, so each row compares with the values it
        // found.
        const bool before = box->on;
        const int plays = world.voice(0, 0).plays;
        sf::Event press = mouseEvent(sf::Event::MouseButtonPressed, c.press.x, c.press.y);
        // The press uses the left button and the release the right one, which shows that the box
        // neither pairs them nor asks which button it was.
        sf::Event release = mouseEvent(sf::Event::MouseButtonReleased, c.release.x, c.release.y, sf::Mouse::Right);
        int handled = 0;
        root.handleEvent(press, handled);
        handled = 0;
        // The release counts as taken only when it toggles; otherwise it stays free for other
        // widgets.
        EXPECT_EQ(root.handleEvent(release, handled), c.toggles) << c.name;
        EXPECT_EQ(box->on != before, c.toggles) << c.name;
        EXPECT_EQ(sender.sent.size(), c.toggles ? 1u : 0u) << c.name;
        EXPECT_EQ(world.voice(0, 0).plays - plays, c.toggles ? 1 : 0) << c.name;
        if (c.toggles) {
            EXPECT_EQ(sender.sent[0].type, gui::EVENT_CHECKBOX_TOGGLED);
            EXPECT_EQ(sender.sent[0].source, box);
            EXPECT_EQ(sender.sent[0].param1, -1);
        }
    }
}

// The box covers pixels 10 to 27. Its outline lies around that, two pixels thick at scale 2, so 8
// and 9 are outline and 7 is background. The tick keeps two pixels clear on the inside: it runs
// from 12 to 25, and 26 shows the box colour again.
TEST(CheckBoxTest, DrawsTheBoxAndTheTickInPaletteColours) {
    GuiWorld world{2};
    gui::CheckBox box(&world.game, 10, 10);
    Canvas off(60, 40);
    box.draw(off.target(), 0.0f);
    EXPECT_TRUE(colorNear(off.at(10, 10), pal(0)));
    EXPECT_TRUE(colorNear(off.at(12, 12), pal(0)));
    EXPECT_TRUE(colorNear(off.at(9, 9), pal(3))) << "the outline lies outside";
    EXPECT_TRUE(colorNear(off.at(8, 8), pal(3))) << "as thick as the scale";
    EXPECT_TRUE(colorNear(off.at(7, 7), kBackground));
    box.on = true;
    Canvas on(60, 40);
    box.draw(on.target(), 0.0f);
    EXPECT_TRUE(colorNear(on.at(12, 12), pal(1)));
    EXPECT_TRUE(colorNear(on.at(25, 25), pal(1)));
    EXPECT_TRUE(colorNear(on.at(26, 26), pal(0)));
}

// Puts a drag in progress over a receiver that covers x from 100 to 259 and y from 100 to 179.
// Mouse events go in through the root, and the report comes out at the recording GUI instead of an
// event sender.
struct DropTest : ::testing::Test {
    GuiWorld world{1};
    // The member has the same name as the namespace. That works because a name in front of :: is
    // looked up only among namespaces, types and templates.
    RecordingGui* gui = nullptr;
    gui::Widget root;
    gui::Widget* dragged = nullptr;
    gui::DropReceiver* receiver = nullptr;

    void SetUp() override {
        gui = new RecordingGui(world.game.interfaceHost());
        world.game.gui = gui; // the game frees it
        dragged = new gui::Widget(&world.game, 0, 0, 10, 10);
        dragged->tag = 5;
        root.addWidget(dragged);
        receiver = new gui::DropReceiver(&world.game, 100, 100, 160, 80);
        receiver->label = "Drop here";
        root.addWidget(receiver);
        // Both fields are needed: the receiver ignores a drag that has the flag without a widget,
        // or the widget without the flag.
        gui->draggedWidget = dragged;
        gui->dragging = true;
    }
    // The widgets go while the game and its GUI still exist; the fixture's pointers must not be
    // used after this.
    void TearDown() override { root.removeChildren(); }
    bool deliver(sf::Event e) {
        int handled = 0;
        const bool took = root.handleEvent(e, handled);
        return took;
    }
    // Moves over a point and releases there; returns the reported cell, or -2 for no report.
    int dropAt(int x, int y) {
        gui->sent.clear();
        // The move comes first, as in a real drag, so the receiver can update its hover state
        // before the release.
        deliver(moveEvent(x, y));
        std::string out = testsupport::captureStdout(
            [&] { deliver(mouseEvent(sf::Event::MouseButtonReleased, x, y)); });
        // -2 stands apart from -1, which is a real report from a receiver without a grid.
        if (gui->sent.empty()) return -2;
        EXPECT_EQ(out, "Handle dropped item ...\n");
        EXPECT_EQ(gui->sent.size(), 1u);
        EXPECT_EQ(gui->sent[0].type, gui::EVENT_ITEM_DROPPED);
        EXPECT_EQ(gui->sent[0].source, receiver);
        return gui->sent[0].param1;
    }
};

// Cells are 160 / 4 = 40 wide and 80 / 2 = 40 high, numbered row by row. The point (230, 170) lies
// 130 and 70 into the receiver: column 3, row 1, so 1 * 4 + 3 = 7.
TEST_F(DropTest, TheGridCellOfADrop) {
    receiver->gridColumns = 4;
    receiver->gridRows = 2;
    EXPECT_EQ(dropAt(150, 130), 1);
    EXPECT_EQ(dropAt(230, 170), 7);
    EXPECT_EQ(dropAt(100, 100), 0);
    receiver->gridColumns = 0;
    // Without columns the drop is still reported, only with no cell.
    EXPECT_EQ(dropAt(150, 130), -1);
    EXPECT_EQ(dropAt(300, 130), -2) << "released outside";
}

TEST_F(DropTest, ADropOnTheLeftoverPixelsStaysInsideTheGrid) {
    // 161 pixels in 4 columns: cells of 40, and the last pixel column belongs to column 3.
    receiver->width = 161;
    receiver->height = 81;
    receiver->gridColumns = 4;
    receiver->gridRows = 2;
    // 160 / 40 would be column 4 and 80 / 40 row 2, both one too far. They are held at 3 and 1,
    // which gives 1 * 4 + 3 = 7.
    EXPECT_EQ(dropAt(100 + 160, 100 + 80), 7);
    EXPECT_EQ(gui::dropGridCell(160, 0, 161, 80, 4, 2), 3);
    // Narrower than its column count: every drop goes to the first column.
    EXPECT_EQ(gui::dropGridCell(2, 0, 3, 80, 4, 2), 0);
    // Zero columns must be caught before the division for the cell width.
    EXPECT_EQ(gui::dropGridCell(5, 5, 10, 10, 0, 2), -1);
}

TEST_F(DropTest, AcceptedTagsAndTheHoverCaption) {
    // The dragged widget carries tag 5 and so matches. The other tests set no list, and the same
    // tag is accepted there too.
    receiver->setAllowedIDs({5});
    deliver(moveEvent(150, 130));
    EXPECT_TRUE(receiver->hover);
    Canvas canvas(300, 300);
    // The caption reaches the GUI during drawing, not when the pointer moves.
    root.draw(canvas.target(), 0.0f);
    EXPECT_EQ(gui->hoverCaption, "Drop here");
    deliver(moveEvent(50, 50));
    EXPECT_FALSE(receiver->hover);

    dragged->tag = 6;
    // The drop is made where tag 5 was accepted, so only the tag can be the reason. A refused
    // widget does not set hover either.
    EXPECT_EQ(dropAt(150, 130), -2);
    EXPECT_FALSE(receiver->hover);
    // The caption from the earlier draw is still there, so it is emptied first; otherwise the
    // check could not tell whether this draw wrote it.
    gui->hoverCaption.clear();
    root.draw(canvas.target(), 0.0f);
    EXPECT_EQ(gui->hoverCaption, "");
}

TEST_F(DropTest, NothingHappensWithoutADrag) {
    gui->dragging = false;
    EXPECT_EQ(dropAt(150, 130), -2);
    EXPECT_FALSE(receiver->hover);
    gui->dragging = true;
    gui->draggedWidget = nullptr;
    EXPECT_EQ(dropAt(150, 130), -2);
}

// Being disabled keeps the receiver out of widgetAt, yet the root still passes it mouse events, as
// the drops in the other tests show. Enabling it would let it cover whatever lies below in the hit
// test.
TEST_F(DropTest, TheHitTestPassesOverTheReceiver) {
    EXPECT_FALSE(receiver->isEnabled());
    EXPECT_EQ(root.widgetAt(150, 130, nullptr), nullptr);
}
