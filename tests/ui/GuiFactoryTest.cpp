// The widget factories: each kind's look, its event sender, that nothing gets attached, and where
// the item-actions popup hangs at each UI scale.
#include <gtest/gtest.h>

#include "GuiRoutingFixture.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/CheckBox.h"
#include "gui/windows/DropReceiver.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "gui/windows/Panel.h"
#include "gui/controls/Separator.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "gui/windows/TitleBar.h"
#include "gui/controls/ValueBar.h"

namespace {

using guitest::GuiRoutingTest;

// Calls the factories directly and checks the widgets they return, mostly without putting them
// into a window or root. Pictures are compared by pointer, which works because the sprite manager
// hands out the same record for the same index.
class GuiFactoryTest : public GuiRoutingTest {
protected:
    SpriteRecord* guiImage(int index) { return g.spriteManager->getSprite(index, SPRITES_GUI); }

    // Widgets the factories made, deleted by the test, since nobody else owns them.
    template <class T>
    T* keep(T* widget) {
        made.emplace_back(widget);
        return widget;
    }
    // A widget in here must not be given a parent as well, or it would be deleted twice. Tests
    // that need an attached widget add it to a root and leave it out of this list.
    std::vector<std::unique_ptr<gui::Widget>> made;
};

// The tables below fill this by position, so the order of the fields matters. For style 2, {5, 5,
// 5, 5, 18, 5, 5, 18} means corners of 5 by 5, edges 5 thick and a middle of 18 by 18.
struct FrameExpectation {
    int top, topH, bottom, bottomH, middleW, edgeH, side, middleH;
};

// Compares field by field with EXPECT, so one run reports each border that differs. It also
// demands that the frame is switched on; callers test for an absent frame themselves.
void expectFrame(const gui::PanelFrame& frame, SpriteRecord* texture, const FrameExpectation& e, bool filled) {
    EXPECT_TRUE(frame.on);
    EXPECT_EQ(frame.texture, texture);
    EXPECT_EQ(frame.topCornerWidth, e.top);
    EXPECT_EQ(frame.topCornerHeight, e.topH);
    EXPECT_EQ(frame.bottomCornerWidth, e.bottom);
    EXPECT_EQ(frame.bottomCornerHeight, e.bottomH);
    EXPECT_EQ(frame.middleWidth, e.middleW);
    EXPECT_EQ(frame.edgeHeight, e.edgeH);
    EXPECT_EQ(frame.sideWidth, e.side);
    EXPECT_EQ(frame.middleHeight, e.middleH);
    EXPECT_EQ(frame.filled, filled);
}

TEST_F(GuiFactoryTest, FramedPanelStylesTakeTheirPicturesAndBorders) {
    struct Case {
        int style;
        int image; // -1: no frame at all
        FrameExpectation borders;
        bool filled;
    };
    // Styles 0, 5 and 7 are the values around and between the known ones: they must give a plain
    // panel without a frame, not fail or borrow a neighbour's look.
    const Case cases[] = {
        {1, 73, {24, 24, 24, 24, 24, 24, 24, 24}, true},   // bigpanel
        {2, 76, {5, 5, 5, 5, 18, 5, 5, 18}, true},         // smallpanel_b
        {3, 85, {24, 24, 24, 24, 24, 24, 24, 24}, false},  // bigpanel_grayed_out
        {4, 86, {24, 24, 24, 24, 24, 24, 24, 24}, true},   // bigpanel_b
        {6, 157, {9, 9, 9, 9, 1, 9, 9, 1}, true},          // detailed_window_bordered
        {0, -1, {}, false},
        {5, -1, {}, false},
        {7, -1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        gui::Panel* panel = keep(gui->createFramedPanel(sf::IntRect(4, 6, 100, 50), c.style));
        EXPECT_EQ(panel->eventSender, gui);
        EXPECT_EQ(panel->parent, nullptr);
        EXPECT_EQ(sf::IntRect(panel->x, panel->y, panel->width, panel->height), sf::IntRect(4, 6, 100, 50));
        // Without a frame the borders in the table are just zeros, so there is nothing further to
        // compare.
        if (c.image < 0) {
            EXPECT_FALSE(panel->frame.on);
            continue;
        }
        // setFrame takes the flag it is given; setFrameBorders (styles 2 and 6) always sets it.
        expectFrame(panel->frame, guiImage(c.image), c.borders, c.filled);
    }
}

TEST_F(GuiFactoryTest, WindowFrameFlags) {
    struct Case {
        int flags;
        bool frameVisible;
        int frameImage; // -1: no frame picture set
        bool shadowed;
        int shadowImage;
    };
    // All eight combinations of three bits. Bit 1 adds the shadow, bit 2 picks frame 168 in place
    // of 157, and bit 4 hides the frame unless bit 2 is set too, which is why 6 and 7 look like 2
    // and 3. The shadow picture follows bit 2: 169 with it and 165 without it, even for 5, where
    // the frame is hidden.
    const Case cases[] = {
        {0, true, 157, false, -1}, {1, true, 157, true, 165}, {2, true, 168, false, -1},
        {3, true, 168, true, 169}, {4, false, -1, false, -1}, {5, false, -1, true, 165},
        {6, true, 168, false, -1}, {7, true, 168, true, 169},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        gui::Window* window = keep(gui->createWindow(sf::IntRect(10, 20, 300, 200), c.flags, "Hello", 77));
        EXPECT_EQ(window->id, 77);
        EXPECT_EQ(window->eventSender, gui);
        EXPECT_EQ(window->parent, nullptr);
        ASSERT_NE(window->framePanel, nullptr);
        // The frame panel exists and comes first among the children even when the flags hide it,
        // so code may use framePanel without asking for the flags.
        EXPECT_EQ(window->children.front(), window->framePanel);
        EXPECT_EQ(window->framePanel->eventSender, gui);
        EXPECT_EQ(window->framePanel->isVisible(), c.frameVisible);
        EXPECT_EQ(window->framePanel->shadowed, c.shadowed);
        EXPECT_EQ(window->framePanel->shadowFrame, c.shadowImage < 0 ? nullptr : guiImage(c.shadowImage));
        if (c.frameImage == 168)
            expectFrame(window->framePanel->frame, guiImage(168), {28, 28, 28, 28, 26, 28, 28, 20}, true);
        else if (c.frameImage == 157)
            expectFrame(window->framePanel->frame, guiImage(157), {9, 9, 9, 9, 1, 9, 9, 1}, true);
        else
            EXPECT_FALSE(window->framePanel->frame.on);
        EXPECT_TRUE(window->titleBar->isVisible());
        // The title bar shows its title in capitals, whatever case the caller used.
        EXPECT_EQ(window->titleBar->getTitle(), "HELLO");
    }
}

TEST_F(GuiFactoryTest, ImagesLandOnEvenPositionsTowardZero) {
    SpriteRecord* sprite = guiImage(3);
    gui::Image* a = keep(gui->createImage(7, 9, sprite));
    // Halving and doubling in whole numbers drops the odd pixel: 7 becomes 6 and 9 becomes 8.
    EXPECT_EQ(sf::Vector2i(a->x, a->y), sf::Vector2i(6, 8));
    gui::Image* b = keep(gui->createImage(-3, 5, sprite));
    // Integer division rounds toward zero, so -3 / 2 is -1 and the result is -2. Rounding down
    // would give -4.
    EXPECT_EQ(sf::Vector2i(b->x, b->y), sf::Vector2i(-2, 4));
    EXPECT_EQ(b->sprite, sprite);
    EXPECT_EQ(b->eventSender, gui);
}

TEST_F(GuiFactoryTest, ButtonsOfEachKind) {
    gui::Button* text = keep(gui->createButton("Go", sf::IntRect(0, 0, 60, 18), 42, 2));
    EXPECT_EQ(text->kind, gui::BUTTON_TEXT);
    EXPECT_EQ(text->id, 42);
    EXPECT_EQ(text->eventSender, gui);
    EXPECT_TRUE(text->framePanel->shadowed);
    EXPECT_EQ(text->framePanel->shadowFrame, guiImage(165));
    // A plain text button wears the same border and shadow as a window made with flags 1.
    expectFrame(text->framePanel->frame, guiImage(157), {9, 9, 9, 9, 1, 9, 9, 1}, true);
    auto* label = dynamic_cast<gui::Text*>(text->content);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "Go");
    EXPECT_EQ(label->fontIndex, 2);
    EXPECT_EQ(label->colorIndex, 3);
    // The short label of build(1): one scale unit less than the button.
    EXPECT_EQ(label->height, 17);

    // The last two numbers are the picture index and then the id, the reverse of what a reader of
    // createButton might expect. This kind is drawn from a corner sprite, not from the border
    // frame checked above.
    gui::Button* framed = keep(gui->createFramedButton("Tab", sf::IntRect(0, 0, 40, 16), 12, 43));
    EXPECT_EQ(framed->framePanel->cornerSprite, guiImage(12));
    EXPECT_EQ(dynamic_cast<gui::Text*>(framed->content)->fontIndex, 0);
    EXPECT_EQ(framed->id, 43);

    SpriteRecord* picture = guiImage(20);
    gui::Button* image = keep(gui->createImageButton(picture, 4, 5, 16, 16, 44));
    EXPECT_EQ(image->kind, gui::BUTTON_IMAGE);
    EXPECT_EQ(image->id, 44);
    EXPECT_EQ(sf::IntRect(image->x, image->y, image->width, image->height), sf::IntRect(4, 5, 16, 16));
    EXPECT_EQ(image->eventSender, gui);
}

TEST_F(GuiFactoryTest, TheCloseButtonIsAFactoryButtonThatClosesItsWindow) {
    // The scale is set before anything is built, because the position and size checked below are
    // those the button gets when it is made.
    game::setScaleFactor(2);
    gui::Window* window = gui->createWindow(sf::IntRect(10, 20, 300, 200), 0, "", 5);
    // The root takes the window over, so it must not go through keep() as well.
    root(game::STATE_EXPLORATION)->addWidget(window);
    gui->createCloseButton(window, 91);
    // createCloseButton attaches the button itself, so the test picks it up as the window's last
    // child.
    auto* button = dynamic_cast<gui::Button*>(window->children.back());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->id, 91);
    EXPECT_EQ(button->eventSender, gui);
    // The position is relative to the window, so the window's own 10 and 20 play no part. The
    // button is centred, (300 - 176) / 2 = 62, and with its top at 174 and a height of 36 it ends
    // at 210, 10 pixels below the window's lower edge at 200.
    EXPECT_EQ(sf::IntRect(button->x, button->y, button->width, button->height), sf::IntRect(62, 174, 176, 36));
    // The look of every createButton button, in font 3.
    EXPECT_TRUE(button->framePanel->shadowed);
    EXPECT_EQ(button->framePanel->shadowFrame, guiImage(165));
    expectFrame(button->framePanel->frame, guiImage(157), {9, 9, 9, 9, 1, 9, 9, 1}, true);
    auto* label = dynamic_cast<gui::Text*>(button->content);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), game::translate("close_button"));
    EXPECT_EQ(label->fontIndex, 3);
    EXPECT_EQ(label->colorIndex, 3);
    button->click();
    // The click only marks the window; it is taken away in a later frame, so the pointer is still
    // valid here.
    EXPECT_TRUE(window->pendingRemoval);
}

TEST_F(GuiFactoryTest, TextsAndFields) {
    gui::Text* plain = keep(gui->createText(sf::IntRect(1, 2, 80, 12), "abc", gui::TEXT_ALIGN_CENTER, 5));
    EXPECT_EQ(plain->hAlign, gui::TEXT_ALIGN_CENTER);
    EXPECT_EQ(plain->id, 5);
    EXPECT_EQ(plain->fontIndex, 0);
    EXPECT_EQ(plain->getText(), "abc");
    EXPECT_EQ(plain->eventSender, gui);

    gui::Text* label = keep(gui->createLabel(sf::IntRect(1, 2, 80, 12), "lbl", 6));
    // A label gets no event sender, unlike the text made by createText above, so it reports
    // nothing to the GUI.
    EXPECT_EQ(label->eventSender, nullptr);
    EXPECT_EQ(label->colorIndex, 3);
    EXPECT_EQ(label->vAlign, gui::TEXT_VALIGN_TOP);
    EXPECT_EQ(label->id, 6);

    // The colour comes first and the font second, and createTextField takes them in the same
    // order. The two differ in each call so that a mix-up would show.
    gui::Text* styled = keep(gui->createStyledText(2, 4, sf::IntRect(0, 0, 50, 10), "s", 7, gui::TEXT_ALIGN_RIGHT));
    EXPECT_EQ(styled->colorIndex, 2);
    EXPECT_EQ(styled->fontIndex, 4);
    EXPECT_EQ(styled->hAlign, gui::TEXT_ALIGN_RIGHT);

    gui::TextField* field = keep(gui->createTextField(1, 5, sf::IntRect(0, 0, 50, 10), "f", 8, gui::TEXT_ALIGN_CENTER));
    EXPECT_EQ(field->getType(), gui::WIDGET_TEXT_FIELD);
    EXPECT_EQ(field->colorIndex, 1);
    EXPECT_EQ(field->fontIndex, 5);
    EXPECT_EQ(field->getText(), "f");
    EXPECT_EQ(field->eventSender, gui);
}

TEST_F(GuiFactoryTest, BarsSeparatorsAndReceivers) {
    gui::ValueBar* bar = keep(gui->createValueBar(3, 4, 60));
    // A new bar runs from 0 to 100 and stands at 50, half full, until its owner sets real values.
    EXPECT_EQ(bar->minValue, 0.0);
    EXPECT_EQ(bar->maxValue, 100.0);
    EXPECT_EQ(bar->currentValue, 50.0);
    EXPECT_EQ(bar->tipSprite, guiImage(10));
    ASSERT_NE(bar->framePanel, nullptr);
    EXPECT_EQ(bar->framePanel->cornerSprite, guiImage(9));
    EXPECT_EQ(bar->eventSender, gui);

    struct SeparatorCase {
        int style;
        int left, right;
    };
    // Styles 0 and 1 differ in their end pictures; style 2, marked with -1, must have none at
    // either end.
    for (const SeparatorCase& c : {SeparatorCase{0, 4, 5}, SeparatorCase{1, 6, 42}, SeparatorCase{2, -1, -1}}) {
        gui::Separator* separator = keep(gui->createSeparator(1, 2, 90, c.style));
        EXPECT_EQ(separator->leftCap, c.left < 0 ? nullptr : guiImage(c.left));
        EXPECT_EQ(separator->rightCap, c.right < 0 ? nullptr : guiImage(c.right));
        EXPECT_EQ(separator->eventSender, nullptr);
    }

    gui::TitleBar* title = keep(gui->createTitleBar(5, 0, 100, "Inventory"));
    EXPECT_EQ(title->getTitle(), "INVENTORY");
    EXPECT_EQ(title->eventSender, nullptr);

    gui::DropReceiver* receiver = keep(gui->createDropReceiver(sf::IntRect(0, 0, 20, 20), 9, 31));
    // The id comes before the tag in the call. Both are plain integers, so swapping them would
    // compile without complaint.
    EXPECT_EQ(receiver->id, 9);
    EXPECT_EQ(receiver->tag, 31);
    EXPECT_EQ(receiver->eventSender, nullptr);

    gui::CheckBox* box = keep(gui->createCheckBox(2, 3, "Sound", 11));
    EXPECT_EQ(box->id, 11);
    EXPECT_EQ(box->title, "Sound");
    EXPECT_EQ(box->eventSender, gui);
}

TEST_F(GuiFactoryTest, ListsTablesAndMenus) {
    // With no data source given the list makes its own, so callers can add rows at once. A source
    // that is passed in, as further down, is used as it is and not copied.
    gui::List* own = keep(gui->createList(0, 0, 100, 4, nullptr, gui::LIST_STYLE_ARROW_BUTTONS));
    ASSERT_NE(own->dataSource, nullptr);
    EXPECT_EQ(own->style, gui::LIST_STYLE_ARROW_BUTTONS);
    EXPECT_EQ(own->fontIndex, 0);
    EXPECT_EQ(own->eventSender, gui);
    auto* rows = new gui::ListDataSource();
    gui::List* given = keep(gui->createList(0, 0, 100, 4, rows, 0));
    EXPECT_EQ(given->dataSource, rows);

    // The last two arguments are the number of visible rows and the height of one row, not a size
    // in pixels.
    gui::Table* table = keep(gui->createTable(1, 2, 6, 13));
    EXPECT_EQ(table->visibleRows, 6);
    EXPECT_EQ(table->rowHeight, 13);
    EXPECT_EQ(table->eventSender, gui);

    gui::MenuBar* bar = keep(gui->createMenuBar(640));
    EXPECT_EQ(sf::IntRect(bar->x, bar->y, bar->width, bar->height), sf::IntRect(0, 0, 640, 13));
    gui::Menu* menu = keep(gui->createMenu("File", 21));
    EXPECT_EQ(sf::IntRect(menu->x, menu->y, menu->width, menu->height), sf::IntRect(0, 0, 80, 16));
    EXPECT_EQ(menu->id, 21);
    EXPECT_NE(menu->list, nullptr);

    gui::Widget* plain = keep(gui->createWidget(12, 13));
    EXPECT_EQ(sf::IntRect(plain->x, plain->y, plain->width, plain->height), sf::IntRect(12, 13, 0, 0));
    // This widget knows neither the game nor a sender and has no size: it is a bare position until
    // the caller fills in the rest.
    EXPECT_EQ(plain->game, nullptr);
    EXPECT_EQ(plain->eventSender, nullptr);
}

// The item-actions popup at every UI scale: centred under its item button, its top over the
// button's lowest units, its arrow centred on the button and reaching up into the item.
class ItemPopupPlacement : public GuiRoutingTest, public ::testing::WithParamInterface<int> {
protected:
    // The test parameter is already set when the fixture is constructed, so it can go to the base
    // as the UI scale and the whole GUI is built at that scale.
    ItemPopupPlacement() : GuiRoutingTest(GetParam()) {}
    SpriteRecord* guiImage(int index) { return g.spriteManager->getSprite(index, SPRITES_GUI); }
};

TEST_P(ItemPopupPlacement, HangsCentredUnderTheItemWithItsArrowPointingAtIt) {
    // At scale 2 the button covers 200 to 232 across and 300 to 332 down, so its centre is at 216,
    // the popup's top has to lie between 328 and 332, and the arrow is 22 pixels wide.
    const int s = GetParam();
    // The arrow as the game draws it: 11 x 7 image pixels.
    world.setGuiSprite(158, guitest::solidImage(11, 7));
    g.state = game::STATE_EXPLORATION;
    gui::Widget* button = gui->createImageButton(nullptr, 200, 300, 16 * s, 16 * s, 7);
    root(game::STATE_EXPLORATION)->addWidget(button);
    gui::Window* popup = gui->createItemPopup(button, "BERRIES", {{"Eat", 11}}, 99, 1);
    ASSERT_NE(popup, nullptr);
    SpriteRecord* arrowSprite = guiImage(158);
    gui::Widget* arrow = nullptr;
    // The arrow has no id of its own, so it is recognised by its sprite record among the popup's
    // direct children.
    for (gui::Widget* child : popup->children)
        if (auto* image = dynamic_cast<gui::Image*>(child); image && image->sprite == arrowSprite) arrow = image;
    ASSERT_NE(arrow, nullptr);
    const int buttonCentre = 200 + 8 * s;
    // One pixel of tolerance is needed because positions are whole numbers: at scale 1 half the
    // arrow is 5.5 pixels, so it cannot be centred exactly.
    EXPECT_NEAR(popup->x + popup->width / 2.0, buttonCentre, 1.0);
    EXPECT_NEAR(popup->x + arrow->x + 11 * s / 2.0, buttonCentre, 1.0);
    // No gap between the item and the popup, and the popup hides at most the button's last
    // two units; the arrow's tip lies inside the button.
    const int buttonBottom = 300 + 16 * s;
    EXPECT_LE(popup->y, buttonBottom);
    EXPECT_GE(popup->y, buttonBottom - 2 * s);
    // The arrow's y counts from the popup's top, so the popup's own y is added before it is
    // compared with the button.
    const int arrowTop = popup->y + arrow->y;
    // The tip must lie below the button's top edge at 300 or on it, and above its bottom edge, so
    // the arrow overlaps the item without sticking out over it.
    EXPECT_GE(arrowTop, 300);
    EXPECT_LT(arrowTop, buttonBottom);
}

// The placement test runs once for each scale, since an offset that was not multiplied by the
// scale could still pass at 1.
INSTANTIATE_TEST_SUITE_P(Scales, ItemPopupPlacement, ::testing::Values(1, 2, 3, 4));

} // namespace
