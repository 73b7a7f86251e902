// The text widget: lines and sizes, alignment, shadows, pulled content, the typewriter with
// its pauses and typing sound, and clicks.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "GuiWorld.h"
#include "gui/text/BitmapFont.h"
#include "gui/text/Text.h"

using namespace guitest;

namespace {

// The frames (1-based) at which the typewriter revealed a byte or finished a line, under a
// clock stepped by 1/64 s with a delay of 4/64 s.
std::vector<int> revealFrames(gui::Text& text, sf::RenderTarget& target, int maxFrames = 400) {
    std::vector<int> frames;
    int lastLine = text.currentLine, lastVisible = text.visibleCharacters;
    for (int frame = 1; frame <= maxFrames && text.animating; ++frame) {
        text.draw(target, 1.0f / 64);
        if (text.currentLine != lastLine || text.visibleCharacters != lastVisible || !text.animating)
            frames.push_back(frame);
        lastLine = text.currentLine;
        lastVisible = text.visibleCharacters;
    }
    return frames;
}

std::vector<int> gaps(const std::vector<int>& frames) {
    std::vector<int> result;
    int previous = 0;
    for (int f : frames) {
        result.push_back(f - previous);
        previous = f;
    }
    return result;
}

struct TextTest : ::testing::Test {
    GuiWorld world{1};
    sf::RenderTexture target;
    void SetUp() override { target.create(8, 8); }
    gui::BitmapFont& font(int index = 0) { return *world.game.fonts->getFont(index); }
};

} // namespace

TEST_F(TextTest, SetTextSplitsMeasuresWrapsAndUpperCases) {
    gui::Text text(&world.game, 0, 0, 20, 40);
    text.setText("", 0);
    ASSERT_EQ(text.getLineCount(), 1u);
    EXPECT_EQ(text.getLine(0), "");
    EXPECT_EQ(text.getTextSize(), sf::Vector2i(0, font().getRowHeight()));

    text.setText("ab\n\ncd\n", 0);
    ASSERT_EQ(text.getLineCount(), 3u);
    EXPECT_EQ(text.getLine(1), "");
    EXPECT_EQ(text.getLineSize(0), font().measureText("ab"));
    EXPECT_EQ(text.getTextSize(), sf::Vector2i(8, 3 * 7));
    EXPECT_EQ(text.getText(), "ab\n\ncd\n");

    // Letters take 4, the blank 3: "abc def" is 12 + 3 + 12 = 27 wide; width 20 wraps it.
    text.setText("abc def", gui::TEXT_WRAP);
    ASSERT_EQ(text.getLineCount(), 2u);
    EXPECT_EQ(text.getLine(1), "def");
    EXPECT_EQ(text.getText(), "abc def");
    text.generateLineBreaks = true;
    text.setText("abc def", 0);
    EXPECT_EQ(text.getLineCount(), 2u);
    text.generateLineBreaks = false;

    text.setText("abc где", gui::TEXT_UPPER_CASE);
    EXPECT_EQ(text.getLine(0), "ABC ГДЕ");
    EXPECT_EQ(text.getText(), "abc где");
}

TEST_F(TextTest, SetFontMeasuresAgainButKeepsTheLineBreaks) {
    gui::Text text(&world.game, 0, 0, 20, 40);
    text.setText("abc def", gui::TEXT_WRAP);
    ASSERT_EQ(text.getLineCount(), 2u);
    text.setFont(4); // the large font: wider lines, same breaks
    EXPECT_EQ(text.getLineCount(), 2u);
    EXPECT_EQ(text.getLineSize(0), font(4).measureText("abc"));
    EXPECT_EQ(text.getTextSize().y, 2 * font(4).getRowHeight());
    // A font index outside the table is refused: nothing is measured or drawn.
    text.setFont(9);
    EXPECT_EQ(text.getLineSize(0), sf::Vector2i(0, 0));
    text.draw(target, 0.f);
}

TEST(TextAlign, HorizontalAndVerticalArithmeticAtScales1To3) {
    struct XCase {
        int align, width, lineWidth, x;
    } xs[] = {{gui::TEXT_ALIGN_LEFT, 50, 21, 10},   {gui::TEXT_ALIGN_CENTER, 50, 21, 24}, {gui::TEXT_ALIGN_RIGHT, 50, 21, 39},
              {gui::TEXT_ALIGN_CENTER, 20, 25, 8}, {7, 50, 21, 10}};
    for (const XCase& c : xs) EXPECT_EQ(gui::alignLineX(c.align, 10, c.width, c.lineWidth), c.x) << c.align;

    struct YCase {
        int align, scale, height, rowHeight, line, lines, y;
    } ys[] = {
        {gui::TEXT_VALIGN_TOP, 2, 40, 10, 1, 2, 110},
        {gui::TEXT_VALIGN_BOTTOM, 2, 40, 10, 1, 2, 130},
        // t = (30 - 24) / 2 = 3: down by t + 1 at scale 2, by t at scale 1, t at scale 3.
        {gui::TEXT_VALIGN_MIDDLE, 2, 30, 12, 0, 2, 104},
        {gui::TEXT_VALIGN_MIDDLE, 1, 30, 12, 0, 2, 103},
        {gui::TEXT_VALIGN_MIDDLE, 3, 30, 12, 0, 2, 103},
        {gui::TEXT_VALIGN_MIDDLE, 3, 34, 12, 1, 2, 100 + 12 + 5 + 2},
        // A block higher than the widget: t = -3 moves up by 4 at scale 2.
        {gui::TEXT_VALIGN_MIDDLE, 2, 18, 12, 0, 2, 96},
        {99, 2, 40, 10, 1, 2, 110},
    };
    for (const YCase& c : ys)
        EXPECT_EQ(gui::alignLineY(c.align, 100, c.height, c.rowHeight, c.line, c.lines, c.scale), c.y)
            << c.align << " @" << c.scale << " h" << c.height;
}

TEST(TextShadow, OffsetsOfEachDirection) {
    EXPECT_EQ(gui::shadowOffsets(gui::SHADOW_DOWN, 2), (std::vector<sf::Vector2i>{{0, 2}}));
    EXPECT_EQ(gui::shadowOffsets(gui::SHADOW_DOWN_RIGHT, 2), (std::vector<sf::Vector2i>{{2, 2}}));
    EXPECT_EQ(gui::shadowOffsets(gui::SHADOW_DOWN_LEFT, 3), (std::vector<sf::Vector2i>{{-3, 3}}));
    EXPECT_EQ(gui::shadowOffsets(gui::SHADOW_BORDER, 1).size(), 8u);
    EXPECT_EQ(gui::shadowOffsets(12, 2), (std::vector<sf::Vector2i>{{0, 0}}));
}

TEST(TextRender, ColouredTextWithAnOutlineAtScale2) {
    GuiWorld world(2);
    gui::Text text(&world.game, 10, 10, 40, 20);
    text.vAlign = gui::TEXT_VALIGN_TOP;
    text.hAlign = gui::TEXT_ALIGN_RIGHT;
    text.colorIndex = 1;
    text.setShadow(true, gui::SHADOW_BORDER, 2);
    text.setText("I", 0); // 3 texels wide + 1 spacing: 8 pixels, 6 texels high
    Canvas canvas(60, 40);
    text.draw(canvas.target(), 0.f);
    const sf::Image& img = canvas.image();
    // Right aligned: x = 10 + 40 - 8 = 42; the glyph covers 42..47 × 10..21.
    EXPECT_EQ(img.getPixel(42, 10), pal(1));
    EXPECT_EQ(img.getPixel(47, 21), pal(1));
    EXPECT_EQ(img.getPixel(40, 15), pal(2)); // outline left
    EXPECT_EQ(img.getPixel(49, 15), pal(2)); // outline right
    EXPECT_EQ(img.getPixel(44, 23), pal(2)); // outline below
    EXPECT_EQ(img.getPixel(44, 8), pal(2));  // outline above
    EXPECT_EQ(img.getPixel(39, 15), kBackground);
    // setShadow without shadow keeps the colour.
    text.setShadow(false, gui::SHADOW_DOWN, 0);
    EXPECT_EQ(text.shadowColorIndex, 2);
}

TEST(TypewriterPauses, RulesInOrder) {
    const std::string first = "x";
    const std::string bracket = "[";
    struct Case {
        const char* line;
        int visible;
        const std::string* previous;
        float pause;
    } cases[] = {
        {"Hi, you there", 3, nullptr, -0.13f},
        {"Go. Now then", 3, nullptr, -0.52f},
        {"Go! Now then", 3, nullptr, -0.51f},
        {"Go? Now then", 3, nullptr, -0.56f},
        {"Go- Now then", 3, nullptr, -0.42f},
        {"Go^ Now then", 3, nullptr, -0.4f},
        {"Go.] Now then", 3, nullptr, 0.0f},
        {"Wait... and see", 5, nullptr, 0.0f},   // inside the ellipsis: "..", no pause
        {"Wait...and see", 7, nullptr, -0.4f},   // just after it ended
        {"Wait... and see", 7, nullptr, -0.52f}, // ". " comes first in the order
        {"Wait... and see", 4, nullptr, 0.0f},   // an ellipsis follows
        {"Dear Mr. Smith", 8, nullptr, 0.0f},    // a title's point makes no pause
        {"Dear mr. Smith", 8, nullptr, 0.0f},
        {"Hi, you", 2, nullptr, 0.0f},
        {"Hi, ", 3, nullptr, 0.0f},              // too near the end for the rule
        {"", 1, &first, -0.5f},                  // an empty line after another line
        {"", 1, &bracket, 0.0f},                 // ... unless that line is "["
        {"", 1, nullptr, 0.0f},                  // the first line
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(gui::typewriterPause(c.line, c.visible, c.previous), c.pause) << c.line << " @" << c.visible;
}

TEST_F(TextTest, TheTypewriterRevealsOneByteAtATimeWithItsPauses) {
    gui::Text text(&world.game, 0, 0, 200, 40);
    text.setText("Hi, yo", 0);
    text.startAnimation(4.0f / 64, 0.0f, false);
    // Every 4 frames a byte; after ", " the timer restarts at -0.13: 13 frames.
    EXPECT_EQ(gaps(revealFrames(text, target)), (std::vector<int>{4, 4, 4, 13, 4, 4}));
    EXPECT_FALSE(text.animating);
    EXPECT_EQ(text.currentLine, 0);

    // An empty line waits half a second more, unless the line before is "[".
    text.setText("ab\n\ncd", 0);
    text.startAnimation(4.0f / 64, 0.0f, false);
    EXPECT_EQ(gaps(revealFrames(text, target)), (std::vector<int>{4, 4, 4, 36, 4}));
    text.setText("[\n\ncd", 0);
    text.startAnimation(4.0f / 64, 0.0f, false);
    EXPECT_EQ(gaps(revealFrames(text, target)), (std::vector<int>{4, 4, 4, 4}));

    // A negative initial timer delays the first letter; one letter at most per frame.
    text.setText("abc", 0);
    text.startAnimation(4.0f / 64, -0.5f, false);
    EXPECT_EQ(gaps(revealFrames(text, target)), (std::vector<int>{36, 4, 4}));
    text.startAnimation(0.0f, 0.0f, false);
    EXPECT_EQ(gaps(revealFrames(text, target)), (std::vector<int>{1, 1, 1}));
}

TEST_F(TextTest, TheAnimatedLineShowsItsRevealedBytesAndLaterLinesWait) {
    struct Spy : gui::TextSource {
        void updateText(gui::Text*) override {}
    };
    gui::Text text(&world.game, 0, 0, 200, 40);
    text.vAlign = gui::TEXT_VALIGN_TOP;
    text.colorIndex = 0;
    text.setText("ab\ncd", 0);
    text.startAnimation(1.0f, 0.0f, false);
    text.visibleCharacters = 1; // "a" shown, "b" not yet
    Canvas canvas(40, 30);
    text.draw(canvas.target(), 0.f);
    const sf::Image& img = canvas.image();
    EXPECT_EQ(img.getPixel(1, 1), pal(0));     // "a"
    EXPECT_EQ(img.getPixel(5, 1), kBackground); // "b" waits
    EXPECT_EQ(img.getPixel(1, 8), kBackground); // the second line waits
    // Paused: everything shows; resumed only with a visible character.
    text.pauseAnimation();
    Canvas all(40, 30);
    text.draw(all.target(), 0.f);
    EXPECT_EQ(all.image().getPixel(5, 1), pal(0));
    EXPECT_EQ(all.image().getPixel(1, 8), pal(0));
    text.resumeAnimation();
    EXPECT_TRUE(text.animating);
    text.stopAnimation();
    text.resumeAnimation();
    EXPECT_FALSE(text.animating);
}

TEST_F(TextTest, ClicksEscapeAndReturnStopTheAnimationFirst) {
    RecordingSender sender;
    gui::Text text(&world.game, 10, 10, 50, 20);
    text.eventSender = &sender;
    text.setText("hello", 0);
    text.startAnimation(0.1f, 0.f, false);
    int handled = 0;
    sf::Event click = mouseEvent(sf::Event::MouseButtonReleased, 20, 15);
    EXPECT_TRUE(text.handleEvent(click, handled));
    EXPECT_FALSE(text.animating);
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_TRUE(text.handleEvent(click, handled));
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].type, gui::EVENT_TEXT_CLICKED);
    EXPECT_EQ(sender.sent[0].source, &text);
    EXPECT_EQ(sender.sent[0].param1, -1);

    struct Case {
        sf::Event event;
        int handled;
        bool animatingAfter;
    } cases[] = {
        {keyEvent(sf::Keyboard::Escape), 0, false},
        {keyEvent(sf::Keyboard::Return), 0, false},
        {keyEvent(sf::Keyboard::Space), 0, true},
        {mouseEvent(sf::Event::MouseButtonReleased, 5, 15), 0, true},               // outside
        {mouseEvent(sf::Event::MouseButtonReleased, 20, 15), 1, true},              // taken above
        {mouseEvent(sf::Event::MouseButtonReleased, 20, 15, sf::Mouse::Right), 0, true},
        {mouseEvent(sf::Event::MouseButtonPressed, 20, 15), 0, true},
    };
    for (Case& c : cases) {
        text.startAnimation(0.1f, 0.f, false);
        int h = c.handled;
        text.handleEvent(c.event, h);
        EXPECT_EQ(text.animating, c.animatingAfter);
    }
    EXPECT_EQ(sender.sent.size(), 1u);
}

TEST_F(TextTest, ContentComesFromTheTextSourceOrTheScriptEveryDraw) {
    struct Counter : gui::TextSource {
        int calls = 0;
        void updateText(gui::Text* text) override { text->setText("n" + std::to_string(++calls), 0); }
    } source;
    gui::Text text(&world.game, 0, 0, 100, 20);
    text.textSource = &source;
    text.draw(target, 0.f);
    text.draw(target, 0.f);
    EXPECT_EQ(text.getText(), "n2");
    text.setIsVisible(false);
    text.draw(target, 0.f);
    EXPECT_EQ(source.calls, 2); // an invisible text refreshes nothing

    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, "value = 'first'; function content() return value end");
    gui::Text scripted(&world.game, 0, 0, 100, 20);
    lua_getglobal(L, "content");
    scripted.setLuaRef(0, L, luaL_ref(L, LUA_REGISTRYINDEX));
    scripted.draw(target, 0.f);
    EXPECT_EQ(scripted.getText(), "first");
    luaL_dostring(L, "value = 42");
    scripted.draw(target, 0.f);
    EXPECT_EQ(scripted.getText(), "42");
    luaL_dostring(L, "value = {}"); // neither text nor number: the text stays
    scripted.draw(target, 0.f);
    EXPECT_EQ(scripted.getText(), "42");
    luaL_dostring(L, "function content() error('no content') end");
    lua_getglobal(L, "content");
    scripted.setLuaRef(0, L, luaL_ref(L, LUA_REGISTRYINDEX));
    testing::internal::CaptureStdout();
    scripted.draw(target, 0.f);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no content"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
    scripted.luaState = nullptr; // the state goes first in this test
    lua_close(L);
}

TEST_F(TextTest, TheTypingSoundLoopsWhileTheFirstLineTypes) {
    world.dir.write("conf.dat", "sfx=yes\n");
    world.game.config->load(world.dir.file("conf.dat"));
    testsupport::FakeVoice& typing = world.voice(gui::Text::kTypingSound, SOUND_BANK_EFFECTS);
    gui::Text text(&world.game, 0, 0, 100, 20);
    text.setText("abc", 0);
    text.startAnimation(1.0f, 0.0f, true);
    text.draw(target, 0.5f);
    EXPECT_EQ(typing.getStatus(), game::AudioStatus::Stopped);
    text.draw(target, 0.5f); // the first letter starts it
    EXPECT_EQ(typing.getStatus(), game::AudioStatus::Playing);
    EXPECT_TRUE(typing.getLoop());
    text.draw(target, 1.0f); // already playing: not started again
    EXPECT_EQ(typing.plays, 1);
    text.pauseAnimation();
    EXPECT_EQ(typing.getStatus(), game::AudioStatus::Paused);
    text.resumeAnimation();
    EXPECT_EQ(typing.getStatus(), game::AudioStatus::Playing);
    text.stopAnimation();
    EXPECT_EQ(typing.getStatus(), game::AudioStatus::Stopped);
}
