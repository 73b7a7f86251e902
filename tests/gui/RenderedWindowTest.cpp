// One whole window drawn under Xvfb: a title, a button, a value bar and wrapped text in every
// font slot, checked pixel by pixel against what the geometry functions say.
#include <gtest/gtest.h>

#include "GuiWorld.h"
#include "core/media/SpriteIds.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/windows/Panel.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/controls/ValueBar.h"
#include "gui/windows/Window.h"

using namespace guitest;

class RenderedWindow : public ::testing::TestWithParam<int> {};

TEST_P(RenderedWindow, EveryPartLiesWhereTheGeometrySays) {
    const int s = GetParam();
    GuiWorld world(s);
    world.setGuiSprite(IMAGE_SUBSECTION, solidImage(24, 9, sf::Color(128, 128, 128)));
    const int W = 160 * s, H = 150 * s;
    gui::Window window(&world.game, 4, 6, W, H);
    window.build(1);
    window.setTitle("Status ok");

    auto* button = new gui::Button(&world.game, sf::IntRect(10 * s, 20 * s, 40 * s, 12 * s), gui::BUTTON_TEXT);
    button->build(0);
    button->framePanel->style = 2;
    button->setTitle("Done");
    window.addWidget(button);

    auto* bar = new gui::ValueBar(&world.game, 60 * s, 24 * s, 80 * s, 0, 10, 7);
    bar->build(0);
    bar->framePanel->style = 3; // no picture of its own: only the fill shows
    bar->colorIndex = 1;
    window.addWidget(bar);

    const std::string words = "many small words fill every line аб вг";
    std::vector<gui::Text*> texts;
    for (int slot = 0; slot < 6; ++slot) {
        auto* text = new gui::Text(&world.game, 10 * s + (slot % 2) * 75 * s, 40 * s + (slot / 2) * 35 * s, 70 * s, 34 * s);
        text->setFont(slot);
        text->hAlign = slot % 3;
        text->vAlign = gui::TEXT_VALIGN_TOP + slot % 3;
        text->setText(words, gui::TEXT_WRAP);
        texts.push_back(text);
        window.addWidget(text);
    }

    Canvas canvas(static_cast<unsigned>(W + 20), static_cast<unsigned>(H + 20));
    window.draw(canvas.target(), 0.f);
    const sf::Image& img = canvas.image();
    auto at = [&](int x, int y) { return img.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)); };

    // The frame panel (style 0): lines in palette colours 1 and 2, the box in colour 3.
    EXPECT_EQ(at(4, 6 + 50), pal(1));
    EXPECT_EQ(at(4 + W - 1, 6 + 50), pal(2));
    EXPECT_EQ(at(4 + W / 2, 6 + H - 1), pal(2));
    EXPECT_EQ(at(4 + W, 6 + 50), kBackground);

    // The title bar at (5s, 7s): its ends, and the first capital at (6s, 2s) inside it.
    const sf::Vector2i bar0 = window.titleBar->getAbsolutePosition();
    EXPECT_EQ(bar0, sf::Vector2i(4 + 5 * s, 6 + 7 * s));
    EXPECT_EQ(at(bar0.x, bar0.y), pal(1));
    EXPECT_EQ(at(bar0.x + 4 * s, bar0.y), pal(3));
    EXPECT_EQ(window.titleBar->getTitle(), "STATUS OK");
    EXPECT_EQ(at(bar0.x + 6 * s, bar0.y + 2 * s), pal(0));
    EXPECT_EQ(at(bar0.x + 6 * s - 1, bar0.y + 2 * s), pal(3));

    // The button's label is centred and middle-aligned inside its frame panel.
    auto* label = static_cast<gui::Text*>(button->content);
    gui::BitmapFont* font0 = world.game.fonts->getFont(0);
    const sf::Vector2i b = button->getAbsolutePosition();
    const int lx = gui::alignLineX(gui::TEXT_ALIGN_CENTER, b.x, label->width, label->getLineSize(0).x);
    const int ly = gui::alignLineY(gui::TEXT_VALIGN_MIDDLE, b.y, label->height, font0->getRowHeight(), 0, 1, s);
    EXPECT_EQ(at(lx, ly), pal(0));
    EXPECT_EQ(at(lx - 1, ly + s), pal(3));
    EXPECT_EQ(at(b.x, b.y), pal(0)); // the style-2 border

    // The value bar's fill: 70 % of half the bar, twice.
    const sf::Vector2i v = bar->getAbsolutePosition();
    gui::FlatBarLayout fill = gui::flatBarLayout(v.x, v.y, bar->width, 0.7, s);
    EXPECT_EQ(at(fill.fill.left, fill.fill.top), pal(1));
    EXPECT_EQ(at(fill.fill.left + fill.fill.width - 1, fill.fill.top + fill.fill.height - 1), pal(1));
    EXPECT_EQ(at(fill.fill.left + fill.fill.width, fill.fill.top), pal(3));

    // Every line of every text starts where the alignment puts it, in its own font.
    for (int slot = 0; slot < 6; ++slot) {
        gui::Text* text = texts[static_cast<size_t>(slot)];
        gui::BitmapFont* font = world.game.fonts->getFont(slot);
        const std::string wrapped = font->wrapText(words, text->width);
        EXPECT_EQ(text->getLineCount(), static_cast<size_t>(std::count(wrapped.begin(), wrapped.end(), '\n') + 1));
        EXPECT_GE(text->getLineCount(), 2u) << slot;
        const sf::Vector2i p = text->getAbsolutePosition();
        for (size_t i = 0; i < text->getLineCount(); ++i) {
            const int x = gui::alignLineX(text->hAlign, p.x, text->width, text->getLineSize(i).x);
            const int y = gui::alignLineY(text->vAlign, p.y, text->height, font->getRowHeight(), static_cast<int>(i),
                                          static_cast<int>(text->getLineCount()), s);
            EXPECT_EQ(at(x, y), pal(0)) << "slot " << slot << " line " << i;
            EXPECT_EQ(at(x - 1, y), pal(3)) << "slot " << slot << " line " << i;
            EXPECT_LE(text->getLineSize(i).x, text->width + 2 * s * 4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, RenderedWindow, ::testing::Values(1, 2, 3, 4));
