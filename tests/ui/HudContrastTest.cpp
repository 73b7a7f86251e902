// Every text of the local map's HUD (the menu bar, the side column's panels, the lines and the
// experience row over the map) and of the sailing panel against what stands behind it, drawn
// with the game's own pictures and fonts in every palette at scales 1 and 2: the edge round
// each letter contrasts 3:1 or more with the letter's colour. A failure names the text, the
// palette and the share of its letters' edge that falls short.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/Contrast.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "exploration/windows/Screens.h"
#include "gui/Text.h"
#include "map/Party.h"
#include "map/Player.h"
#include "map/PlayerParameters.h"
#include "map/Viewport.h"
#include "script/ScriptHost.h"
#include "sea/Overworld.h"
#include "ui/FontManager.h"
#include "ui/GUI.h"

namespace {

using namespace game;

constexpr unsigned kScreenW = 1280, kScreenH = 720;
constexpr double kLeastContrast = 3.0;
// A letter's edge may fall short where it meets another letter's stroke or a picture's line:
// a tenth of it, no more.
constexpr double kMostShortEdge = 0.1;

class HudContrast : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        shared = new Game();
        testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
        shared->config = new ConfigStore();
        shared->spriteManager = new SpriteManager(shared);
        shared->fonts = new FontManager(shared);
        shared->localization = new Localization(shared);
        testsupport::captureStdout([] {
            shared->localization->loadFile("data/localization/en/strings.dat", nullptr);
            shared->spriteManager->loadAll(false);
        });
    }
    static void TearDownTestSuite() {
        setScaleFactor(1);
        shared->spriteManager->rescaleSprites();
        delete shared;
        shared = nullptr;
    }

    void SetUp() override {
        g = shared;
        s = GetParam();
        setScaleFactor(s);
        g->spriteManager->rescaleSprites();
        {
            testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
            testsupport::captureStdout([&] { g->fonts->reloadFonts(); });
        }
        context.set(g);
        g->luaHandler = new ScriptHost(g);
        g->gui = new GUI(g);
        g->gui->screenSizeWithoutWindow = sf::Vector2u(kScreenW, kScreenH);
        g->logic = new Logic(g);
        g->screens = new Screens(g);
        g->party = new Party(g);
        g->viewport = new Viewport(g, 0, 0, int(kScreenW), int(kScreenH), 1);
        g->overworld = new Overworld(g);
        g->season = 3;
        g->turn = 4;
        g->year = 1500;
        Player* member = nullptr;
        testsupport::captureStdout([&] { member = g->party->addMember(0); });
        SPlayerParameters& p = *member->params;
        p.setName("Anthony Cutler");
        p.profession = 0;
        p.flags = MEMBER_LEADER | MEMBER_ACTIVE;
        const uint8_t attributes[5] = {4, 5, 3, 2, 3};
        std::copy(attributes, attributes + 5, p.attributes);
        p.health = p.maxHealth = 80;
        p.energy = p.maxEnergy = 50;
        p.food = p.water = 60;
        p.xp = 10;
        g->party->selectMember(0, false);
        ASSERT_TRUE(canvas.create(kScreenW, kScreenH));
    }
    void TearDown() override {
        delete g->overworld;
        g->overworld = nullptr;
        delete g->gui;
        g->gui = nullptr;
        delete g->viewport;
        g->viewport = nullptr;
        delete g->party;
        g->party = nullptr;
        delete g->screens;
        g->screens = nullptr;
        delete g->logic;
        g->logic = nullptr;
        delete g->luaHandler;
        g->luaHandler = nullptr;
    }

    void usePalette(int palette) {
        testsupport::captureStdout([&] {
            g->gui->paletteChanged(palette);
            g->spriteManager->switchPalette(palette);
        });
    }
    // The whole screen as the frame draws it. Under the local map's HUD the map shows the
    // land's colour; the sailing panel stands on the dark fills round the porthole.
    sf::Image screen(int state) {
        canvas.clear(g->spriteManager->paletteColor(state == STATE_OVERWORLD ? 3 : 1));
        testsupport::captureStdout([&] { g->gui->updateAndDrawOn(&canvas, state); });
        canvas.display();
        return canvas.getTexture().copyToImage();
    }

    static bool shown(const gui::Widget* widget) {
        for (; widget; widget = widget->getParent())
            if (!widget->isVisible()) return false;
        return true;
    }
    static void collectTexts(gui::Widget* widget, std::vector<gui::Text*>& out) {
        for (gui::Widget* child : widget->children) {
            if (!child->isVisible()) continue;
            if (child->getType() == gui::WIDGET_TEXT) out.push_back(static_cast<gui::Text*>(child));
            collectTexts(child, out);
        }
    }

    // The pixels of the text's letters: the text drawn alone, where its own colour lands.
    std::set<std::pair<int, int>> letterPixels(gui::Text* text) {
        const sf::Vector2i at = text->getAbsolutePosition();
        const int margin = 4 * s;
        sf::RenderTexture alone;
        const unsigned w = unsigned(text->width + 2 * margin), h = unsigned(text->height + 2 * margin);
        if (!alone.create(w, h)) return {};
        sf::View view(sf::FloatRect(float(at.x - margin), float(at.y - margin), float(w), float(h)));
        alone.setView(view);
        alone.clear(sf::Color::Transparent);
        text->draw(alone, 0.0f);
        alone.display();
        const sf::Image picture = alone.getTexture().copyToImage();
        const sf::Color letters = g->spriteManager->paletteColor(text->colorIndex);
        std::set<std::pair<int, int>> pixels;
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
                if (picture.getPixel(x, y) == letters)
                    pixels.insert({at.x - margin + int(x), at.y - margin + int(y)});
        return pixels;
    }

    // The share of the letters' edge (the pixels beside a letter's pixel that are no letter)
    // whose colour contrasts less than 3:1 with the letters; -1 when no letter shows.
    double shortEdge(const sf::Image& picture, gui::Text* text) {
        const sf::Color letters = g->spriteManager->paletteColor(text->colorIndex);
        std::set<std::pair<int, int>> glyphs;
        for (const auto& [x, y] : letterPixels(text))
            if (x >= 0 && y >= 0 && x < int(kScreenW) && y < int(kScreenH) &&
                picture.getPixel(unsigned(x), unsigned(y)) == letters)
                glyphs.insert({x, y});
        if (glyphs.empty()) return -1.0;
        int edge = 0, low = 0;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        std::set<std::pair<int, int>> seen;
        for (const auto& [x, y] : glyphs)
            for (const auto& step : steps) {
                const std::pair<int, int> next{x + step[0], y + step[1]};
                if (glyphs.count(next) || !seen.insert(next).second) continue;
                if (next.first < 0 || next.second < 0 || next.first >= int(kScreenW) || next.second >= int(kScreenH))
                    continue;
                ++edge;
                low += contrastRatio(letters, picture.getPixel(unsigned(next.first), unsigned(next.second))) < kLeastContrast;
            }
        return edge ? double(low) / edge : 0.0;
    }

    // Every shown text of the state's screen in every palette; the ones that fall short, named.
    std::string shortfalls(int state, const std::vector<int>& palettes) {
        std::ostringstream out;
        for (int palette : palettes) {
            usePalette(palette);
            const sf::Image picture = screen(state);
            std::vector<gui::Text*> texts;
            collectTexts(g->gui->getRootWidget(state), texts);
            for (gui::Text* text : texts) {
                if (text->getText().empty() || !shown(text)) continue;
                const double share = shortEdge(picture, text);
                if (share < 0.0)
                    out << "palette " << palette << ": \"" << text->getText() << "\" (colour " << text->colorIndex
                        << ") shows no letter\n";
                else if (share > kMostShortEdge)
                    out << "palette " << palette << ": \"" << text->getText() << "\" (colour " << text->colorIndex
                        << ") " << int(share * 100) << "% of its edge below 3:1\n";
            }
        }
        return out.str();
    }

    static std::vector<int> everyPalette() {
        std::vector<int> palettes;
        for (int i = 0; i < SpriteManager::kPaletteCount; ++i)
            if (i != SpriteManager::kSourcePalette && shared->spriteManager->palette(i)) palettes.push_back(i);
        return palettes;
    }

    inline static Game* shared = nullptr;
    Game* g = nullptr;
    int s = 1;
    sf::RenderTexture canvas;
    testsupport::GlobalContextScope context;
};

TEST_P(HudContrast, TheLocalMapsHudReadsInEveryPalette) {
    g->state = STATE_EXPLORATION;
    testsupport::captureStdout([&] { g->gui->buildHUD(); });
    g->gui->updatePlayerPanel(g->party->getSelectedPlayer());
    EXPECT_EQ(shortfalls(STATE_EXPLORATION, everyPalette()), "");
}

TEST_P(HudContrast, TheSailingPanelReadsInEveryPalette) {
    g->state = STATE_OVERWORLD;
    testsupport::captureStdout([&] {
        g->gui->buildHUD();
        g->overworld->buildSailingPanel();
    });
    EXPECT_EQ(shortfalls(STATE_OVERWORLD, everyPalette()), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, HudContrast, ::testing::Values(1, 2));

} // namespace
