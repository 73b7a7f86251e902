// Every text and value bar of the local map's HUD (the menu bar, the side column's panels, the
// lines and the experience row over the map), of the sailing panel and of the town's party and
// creation windows against what stands behind it, drawn with the game's own pictures and fonts
// in every palette at scales 1 and 2: the edge round each letter, and round each bar's fill,
// contrasts 3:1 or more with its colour. A failure names the text or bar, the palette and the
// share of its edge that falls short.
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
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "script/ScriptHost.h"
#include "sea/Overworld.h"
#include "towns/Town.h"
#include "ui/GuiIds.h"
#include "ui/layouts/FontManager.h"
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
        g->gui = new GUI(g->interfaceHost());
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
    // The texts and value bars below `widget` that show.
    static void collectShown(gui::Widget* widget, std::vector<gui::Widget*>& out) {
        if (!shown(widget)) return;
        for (gui::Widget* child : widget->children) {
            if (!child->isVisible()) continue;
            if (child->getType() == gui::WIDGET_TEXT || child->getType() == gui::WIDGET_VALUE_BAR) out.push_back(child);
            collectShown(child, out);
        }
    }

    // The pixels a widget paints in `colour` (any colour with `whole`): the widget drawn alone,
    // where that colour lands.
    std::set<std::pair<int, int>> paintedPixels(gui::Widget* widget, sf::Color colour, bool whole) {
        const sf::Vector2i at = widget->getAbsolutePosition();
        const int margin = 4 * s;
        sf::RenderTexture alone;
        const unsigned w = unsigned(widget->width + 2 * margin), h = unsigned(widget->height + 2 * margin);
        if (!alone.create(w, h)) return {};
        sf::View view(sf::FloatRect(float(at.x - margin), float(at.y - margin), float(w), float(h)));
        alone.setView(view);
        alone.clear(sf::Color::Transparent);
        widget->draw(alone, 0.0f);
        alone.display();
        const sf::Image picture = alone.getTexture().copyToImage();
        std::set<std::pair<int, int>> pixels;
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
                if (whole ? picture.getPixel(x, y).a != 0 : picture.getPixel(x, y) == colour)
                    pixels.insert({at.x - margin + int(x), at.y - margin + int(y)});
        return pixels;
    }

    // The share of the edge round the pixels a widget paints in `colour` (the pixels beside one
    // of them that are none) whose colour contrasts less than 3:1 with it; -1 when none shows.
    // With `whole` the edge runs round everything the widget paints (a bar's fill and its
    // shaded tip are one shape).
    double shortEdge(const sf::Image& picture, gui::Widget* widget, sf::Color colour, bool whole) {
        std::set<std::pair<int, int>> painted;
        for (const auto& [x, y] : paintedPixels(widget, colour, whole))
            if (x >= 0 && y >= 0 && x < int(kScreenW) && y < int(kScreenH) &&
                (whole || picture.getPixel(unsigned(x), unsigned(y)) == colour))
                painted.insert({x, y});
        if (painted.empty()) return -1.0;
        int edge = 0, low = 0;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        std::set<std::pair<int, int>> seen;
        for (const auto& [x, y] : painted)
            for (const auto& step : steps) {
                const std::pair<int, int> next{x + step[0], y + step[1]};
                if (painted.count(next) || !seen.insert(next).second) continue;
                if (next.first < 0 || next.second < 0 || next.first >= int(kScreenW) || next.second >= int(kScreenH))
                    continue;
                ++edge;
                low += contrastRatio(colour, picture.getPixel(unsigned(next.first), unsigned(next.second))) < kLeastContrast;
            }
        return edge ? double(low) / edge : 0.0;
    }

    // Every shown text and value bar below `within` (the state's root when null) in every
    // palette; the ones that fall short, named. A bar is measured by its fill.
    std::string shortfalls(int state, const std::vector<int>& palettes, gui::Widget* within = nullptr) {
        std::ostringstream out;
        for (int palette : palettes) {
            usePalette(palette);
            const sf::Image picture = screen(state);
            std::vector<gui::Widget*> widgets;
            collectShown(within ? within : g->gui->getRootWidget(state), widgets);
            for (gui::Widget* widget : widgets) {
                std::string name;
                sf::Color colour;
                if (widget->getType() == gui::WIDGET_TEXT) {
                    auto* text = static_cast<gui::Text*>(widget);
                    if (text->getText().empty()) continue;
                    name = "\"" + text->getText() + "\" (colour " + std::to_string(text->colorIndex) + ")";
                    colour = g->spriteManager->paletteColor(text->colorIndex);
                } else if (widget->getType() == gui::WIDGET_VALUE_BAR) {
                    auto* bar = static_cast<gui::ValueBar*>(widget);
                    if (bar->style != 0 || bar->fraction() <= 0.0) continue;
                    name = "bar " + std::to_string(bar->id) + " (colour " + std::to_string(bar->colorIndex) + ")";
                    colour = g->spriteManager->paletteColor(bar->colorIndex);
                } else {
                    continue;
                }
                const double share = shortEdge(picture, widget, colour, widget->getType() == gui::WIDGET_VALUE_BAR);
                if (share < 0.0)
                    out << "palette " << palette << ": " << name << " shows nothing\n";
                else if (share > kMostShortEdge)
                    out << "palette " << palette << ": " << name << " " << int(share * 100) << "% of its edge below 3:1\n";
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

// The town's party window and the creation window, for a member with three skill slots and
// one skill: the prompt for the next slot and the count of free slots read on the windows'
// fill as the other texts do.
TEST_P(HudContrast, TheTownsPartyAndCreationWindowsReadInEveryPalette) {
    g->state = STATE_TOWN;
    Town town(g);
    g->townState = &town;
    town.townIndex = 2;
    SPlayerParameters& params = *g->party->getSelectedPlayer()->params;
    params.skillSlots = 3;
    params.clearSkills();
    params.learnedSkills[0] = 7;
    gui::Widget* root = g->gui->getRootWidget(STATE_TOWN);
    ASSERT_NE(root, nullptr);
    const auto close = [&](gui::Widget* window) {
        g->gui->scheduleForDeletion(window);
        testsupport::captureStdout([&] { g->gui->updateAndDrawOn(nullptr, g->state); });
    };

    testsupport::captureStdout([&] { town.showPartyWindow(); });
    gui::Widget* party = root->getWidgetWithID(hash("tavernWnd"), true);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(shortfalls(STATE_TOWN, everyPalette(), party), "") << "the party window";
    close(party);

    testsupport::captureStdout([&] { town.showCharacterWindow(0); });
    gui::Widget* creation = root->getWidgetWithID(GUI_ID_CHARACTER_WINDOW, false);
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(shortfalls(STATE_TOWN, everyPalette(), creation), "") << "the creation window";
    close(creation);
    g->townState = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Scales, HudContrast, ::testing::Values(1, 2));

} // namespace
