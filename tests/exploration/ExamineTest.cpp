// The examine window over its real layout: only a guardian eye has one; it shows the glyph of
// the symbol pointing back from the eye and that symbol's definition or "?"; the first look at
// a symbol discovers it with a jingle, a quieter tune and a message, later looks do not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"
#include "gui/controls/Image.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "map/MapObject.h"
#include "world/Symbols.h"

namespace {

using namespace game;

constexpr int kJingle = 44, kJingleBank = 3;

class ExamineTest : public guitest::GuiRoutingTest {
protected:
    MapObject eye;

    void SetUp() override {
        GuiRoutingTest::SetUp();
        g.localization = new Localization(&g);
        ASSERT_TRUE(g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        g.config->loadDefaults();
        g.config->setValue("sfx", "yes");
        g.symbols = new Symbols(&g);
        context.set(&g);
        guitest::installLayouts(world, {"examine_guardianeye.gui"});
        sf::Image glyph;
        glyph.create(32, 32, sf::Color(0, 0, 0));
        for (int i = 0; i < Symbols::kGlyphCount; ++i) g.spriteManager->addSprite(glyph, SPRITES_GLYPHS);
        eye.kind = OBJECT_GUARDIAN_EYE;
        std::srand(1);
    }

    std::string examine(MapObject* object) {
        return testsupport::captureStdout([&] { logic->examineObject(object); });
    }
    // The newest examine window of the state's root that is not on its way out.
    gui::Widget* window() {
        gui::Widget* found = nullptr;
        for (gui::Widget* child : root(-1)->children)
            if (child->id == hash("examineEyeWnd") && !child->pendingRemoval) found = child;
        return found;
    }
    int openWindows() {
        int n = 0;
        for (gui::Widget* child : root(-1)->children) n += child->id == hash("examineEyeWnd") && !child->pendingRemoval;
        return n;
    }
    gui::Image* image() { return dynamic_cast<gui::Image*>(window()->getWidgetWithID(hash("symbolImage"), true)); }
    std::string meaning() {
        auto* text = dynamic_cast<gui::Text*>(window()->getWidgetWithID(hash("symbolMeaning"), true));
        return text ? text->text : "<none>";
    }
    // The glyph the window shows, -1 for none.
    int shownGlyph() {
        gui::Image* shown = image();
        if (!shown || !shown->visible || !shown->sprite) return -1;
        const auto& glyphs = g.spriteManager->groupSprites(SPRITES_GLYPHS);
        for (size_t i = 0; i < glyphs.size(); ++i)
            if (glyphs[i] == shown->sprite) return int(i);
        return -2;
    }
    gui::Widget* infoWindow() {
        for (gui::Widget* child : root(GUI_ROOT_GLOBAL)->children)
            if (child->userInts[3] == WINDOW_MODE_INFO && !child->pendingRemoval) return child;
        return nullptr;
    }
    std::string infoText() {
        gui::Widget* info = infoWindow();
        if (!info) return "";
        for (gui::Widget* child : info->children)
            if (auto* text = dynamic_cast<gui::Text*>(child)) {
                std::string out = text->text;
                for (char& c : out)
                    if (c == '\n') c = ' ';
                return out;
            }
        return "";
    }
    int jinglePlays() { return world.voice(kJingle, kJingleBank).plays; }
    testsupport::GlobalContextScope context;
};

TEST_F(ExamineTest, OtherObjectsOnlySayTheyAreExamined) {
    for (int kind : {int(OBJECT_PLAIN), int(OBJECT_ANIMAL), int(OBJECT_CAMP), int(OBJECT_TEMPLE), 12, 14}) {
        SCOPED_TRACE(kind);
        MapObject other;
        other.kind = static_cast<uint8_t>(kind);
        EXPECT_EQ(examine(&other), "Examine object\n");
        EXPECT_EQ(openWindows(), 0);
    }
    EXPECT_EQ(examine(nullptr), "Examine object\n");
    EXPECT_EQ(openWindows(), 0);
    EXPECT_EQ(g.symbols->countDiscoveredSymbols(), 0);
}

// The eye looks toward its temple; the symbol shown is the one of the way back.
TEST_F(ExamineTest, TheSymbolIsTheOppositeOfTheEyesDirection) {
    const int opposite[8] = {1, 0, 3, 2, 7, 6, 5, 4};
    for (int direction = 0; direction < 8; ++direction) {
        SCOPED_TRACE(direction);
        eye.stateWords[0] = direction;
        const std::string printed = examine(&eye);
        EXPECT_EQ(printed.substr(0, printed.find("Sprite unset")),
                  "Examine object\n\tGuardian eye .. direction to temple: " + std::to_string(opposite[direction]) +
                      "\n");
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(g.symbols->getDiscoveredSymbol(direction), opposite[direction]);
        EXPECT_EQ(shownGlyph(), g.symbols->record(opposite[direction]).sprite);
    }
}

TEST_F(ExamineTest, TheFirstLookDiscoversTheSymbolAndTheSecondOnlyShowsIt) {
    eye.stateWords[0] = 4; // symbol 7
    const std::string first = examine(&eye);
    ASSERT_NE(window(), nullptr);
    const int glyph = g.symbols->record(7).sprite;
    ASSERT_GE(glyph, 0);
    EXPECT_EQ(shownGlyph(), glyph);
    EXPECT_EQ(meaning(), "?");
    EXPECT_EQ(jinglePlays(), 1);
    EXPECT_EQ(testsupport::linesContaining(first, "TARGET  VOL"), 1) << first;
    // The message waits 0.4 s.
    ASSERT_NE(infoWindow(), nullptr);
    EXPECT_EQ(infoText(), translate("new_symbol_discovered_msg"));
    EXPECT_FALSE(translate("new_symbol_discovered_msg").empty());
    EXPECT_FALSE(infoWindow()->visible);
    frame(0.38f);
    EXPECT_FALSE(infoWindow()->visible);
    frame(0.03f);
    EXPECT_TRUE(infoWindow()->visible);
    gui->scheduleForDeletion(infoWindow());
    frame();

    // Another window for the same eye: the same glyph, no jingle, no message, no fade.
    const std::string second = examine(&eye);
    EXPECT_EQ(openWindows(), 2);
    EXPECT_EQ(shownGlyph(), glyph);
    EXPECT_EQ(jinglePlays(), 1);
    EXPECT_EQ(infoWindow(), nullptr);
    EXPECT_EQ(testsupport::linesContaining(second, "VOL"), 0) << second;
    EXPECT_EQ(g.symbols->discoveryOrder(), std::vector<int32_t>{7});
}

TEST_F(ExamineTest, TheDefinitionShowsOnceTheSymbolHasOne) {
    eye.stateWords[0] = 0; // symbol 1
    testsupport::captureStdout([&] {
        g.symbols->spriteIndexForSymbol(1);
        g.symbols->defineSymbol(1, "toward the river mouth");
    });
    examine(&eye);
    EXPECT_EQ(meaning(), "toward the river mouth");
    EXPECT_EQ(jinglePlays(), 0) << "the symbol was known before";
}

// An eye whose direction is no direction points at no symbol: the window opens without a
// glyph and discovers nothing; with every glyph taken the symbol stays undiscovered.
TEST_F(ExamineTest, NoSymbolOrNoFreeGlyphShowsNoGlyph) {
    for (int direction : {8, -1, 255}) {
        SCOPED_TRACE(direction);
        eye.stateWords[0] = direction;
        examine(&eye);
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(shownGlyph(), -1);
        EXPECT_EQ(meaning(), "?");
    }
    EXPECT_EQ(g.symbols->countDiscoveredSymbols(), 0);
    EXPECT_EQ(jinglePlays(), 0);

    testsupport::captureStdout([&] {
        for (int number = 100; number < 100 + Symbols::kGlyphCount; ++number) g.symbols->spriteIndexForSymbol(number);
    });
    eye.stateWords[0] = 2; // symbol 3
    examine(&eye);
    EXPECT_EQ(shownGlyph(), -1);
    EXPECT_EQ(g.symbols->record(3).discovered, 0);
    EXPECT_EQ(jinglePlays(), 0);
    EXPECT_EQ(infoWindow(), nullptr);
}

// The glyph is drawn where the layout puts the image: a window with it and one without differ
// there and nowhere else inside the window.
TEST_F(ExamineTest, TheWindowDrawsItsGlyph) {
    auto render = [&](int direction) {
        eye.stateWords[0] = direction;
        examine(&eye);
        gui::Widget* shown = window();
        EXPECT_NE(shown, nullptr);
        sf::RenderTexture target;
        target.create(1280, 720);
        target.clear(sf::Color::Magenta);
        if (shown) shown->draw(target, 0.0f);
        target.display();
        if (shown) gui->scheduleForDeletion(shown);
        frame();
        return target.getTexture().copyToImage();
    };
    // White glyphs, so they stand out of the window's dark ground.
    for (SpriteRecord* glyph : g.spriteManager->groupSprites(SPRITES_GLYPHS))
        glyph->texture->update(guitest::solidImage(32, 32, sf::Color(255, 255, 255)));
    const sf::Image without = render(8);
    const sf::Image with = render(0);
    eye.stateWords[0] = 0;
    examine(&eye);
    const sf::Vector2i at = image()->getAbsolutePosition();
    int inside = 0, outside = 0;
    for (unsigned y = 0; y < 720; ++y)
        for (unsigned x = 0; x < 1280; ++x) {
            if (with.getPixel(x, y) == without.getPixel(x, y)) continue;
            const bool inImage = int(x) >= at.x && int(x) < at.x + 32 && int(y) >= at.y && int(y) < at.y + 32;
            ++(inImage ? inside : outside);
        }
    EXPECT_EQ(inside, 32 * 32);
    EXPECT_EQ(outside, 0);
}

TEST_F(ExamineTest, TheCloseButtonAndEscapeCloseTheWindow) {
    eye.stateWords[0] = 1;
    examine(&eye);
    gui::Widget* shown = window();
    ASSERT_NE(shown, nullptr);
    gui::Widget* close = shown->getWidgetWithID(hash("xExWnd"), false);
    ASSERT_NE(close, nullptr);
    // Centred on the lower edge, 80 x 18.
    EXPECT_EQ(close->x, shown->width / 2 - 40);
    EXPECT_EQ(close->y, shown->height - 13);
    EXPECT_EQ(close->width, 80);
    EXPECT_EQ(close->height, 18);
    const sf::Vector2i at = close->getAbsolutePosition();
    clickAt(at.x + 40, at.y + 9);
    frame();
    EXPECT_EQ(openWindows(), 0);

    examine(&eye);
    ASSERT_NE(window(), nullptr);
    dispatch(key(sf::Keyboard::Escape));
    frame();
    EXPECT_EQ(openWindows(), 0);
}

} // namespace
