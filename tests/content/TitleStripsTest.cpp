// The titles of the 9-unit strips in the shipped small font, a window's title bar and a list's
// header row (the tavern's and the harbour's menus): every character the font draws,
// descenders and accents included, stays inside its strip at every interface scale: the strips
// draw their titles 2 units below their tops, and the font begins a row higher.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/text/StringUtils.h"
#include "gui/text/BitmapFont.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/TitleBar.h"
#include "ui/layouts/FontManager.h"

namespace {

const sf::Color kBackground(1, 2, 3);
constexpr int kMargin = 12;

class TitleStrips : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const std::filesystem::path data(testsupport::sourceDir());
        if (!std::filesystem::exists(data / "data/gui/fonts/small.dat")) GTEST_SKIP() << "fonts not generated";
        s = GetParam();
        cwd = std::make_unique<testsupport::WorkingDirectory>(data);
        game::setScaleFactor(s);
        g.spriteManager = new SpriteManager(&g);
        g.spriteManager->applyPaletteSetting(1);
        g.fonts = new game::FontManager(&g);
        g.fonts->reloadFonts();
        font = g.fonts->getFont(gui::FONT_SMALL);
        ASSERT_TRUE(font && font->isLoaded());
    }
    void TearDown() override { game::setScaleFactor(2); }

    int s = 1;
    std::unique_ptr<testsupport::WorkingDirectory> cwd;
    game::Game g;
    const gui::BitmapFont* font = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Scales, TitleStrips, ::testing::Values(1, 2, 3));

// The rows of a picture that hold anything but the background, outside the strip's rows
// [top, top + 9 units): none, or the first such column for the failure's message.
struct Stray {
    int above = 0, below = 0, firstColumn = -1;
};
Stray strayInk(const sf::Image& shot, int top, int height) {
    Stray stray;
    for (unsigned y = 0; y < shot.getSize().y; ++y)
        for (unsigned x = 0; x < shot.getSize().x; ++x) {
            if (shot.getPixel(x, y) == kBackground) continue;
            const bool above = int(y) < top, below = int(y) >= top + height;
            if ((above || below) && stray.firstColumn < 0) stray.firstColumn = int(x);
            stray.above += above;
            stray.below += below;
        }
    return stray;
}

TEST_P(TitleStrips, EveryCharacterOfTheSmallFontStaysInsideItsStrip) {
    for (const gui::FontSet& set : font->getDescription().fontSets) {
        // The header rows keep their small letters, so the set is drawn as it stands.
        const std::string title = game::wideToUtf8(set.characters);
        const int width = font->measureText(title).x + 20 * s;
        const int strip = 9 * s;
        for (const bool header : {false, true}) {
            SCOPED_TRACE(header ? "a list's header row" : "a title bar");
            sf::RenderTexture canvas;
            ASSERT_TRUE(canvas.create(unsigned(width + 2 * kMargin), unsigned(strip + 2 * kMargin)));
            canvas.clear(kBackground);
            if (header) {
                // One row as high as the strip, so the strip fills it.
                gui::List list(&g, nullptr, kMargin, kMargin, width, 1);
                list.rowHeight = 9;
                list.separators = false;
                list.dataSource->addItemIVal(title, 0, 0)->special = gui::kHeaderRow;
                list.draw(canvas, 0.f);
            } else {
                gui::TitleBar bar(&g, kMargin, kMargin, width);
                ASSERT_EQ(bar.height, strip);
                bar.setTitle(title, false);
                bar.draw(canvas, 0.f);
            }
            canvas.display();
            const Stray stray = strayInk(canvas.getTexture().copyToImage(), kMargin, strip);
            EXPECT_EQ(stray.above, 0) << "first at column " << stray.firstColumn << " of \"" << title << "\"";
            EXPECT_EQ(stray.below, 0) << "first at column " << stray.firstColumn << " of \"" << title << "\"";
        }
    }
}

} // namespace
