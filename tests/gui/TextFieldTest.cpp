// Text fields: focus by clicking, typing as key press and character pairs, the length limit
// in characters, BackSpace removing whole characters, font-set filters, hiding the typed keys
// from later receivers, and the blinking caret.
#include <gtest/gtest.h>

#include "GuiWorld.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/text/TextField.h"

using namespace guitest;

namespace {

struct TextFieldTest : ::testing::Test {
    GuiWorld world{1};
    gui::Widget root;
    gui::TextField* field = nullptr;

    void SetUp() override {
        field = new gui::TextField(&world.game, 10, 10, 120, 16);
        root.addWidget(field);
        field->setHasFocus(true);
    }
    void TearDown() override { root.removeChildren(); }

    // Delivers an event through the root and returns it as the widgets left it.
    sf::Event deliver(sf::Event e, int handled = 0) {
        root.handleEvent(e, handled);
        return e;
    }
    sf::Event key(sf::Keyboard::Key code) { return deliver(keyEvent(code)); }
    void character(uint32_t codePoint) {
        sf::Event e;
        e.type = sf::Event::TextEntered;
        e.text.unicode = codePoint;
        deliver(e);
    }
    // A key and the character SFML makes of it.
    void type(sf::Keyboard::Key code, uint32_t codePoint) {
        key(code);
        character(codePoint);
    }
    void typeText(const std::u32string& text) {
        for (char32_t c : text) type(sf::Keyboard::A, c); // the key itself does not matter
    }
};

} // namespace

TEST_F(TextFieldTest, TypingSequences) {
    struct Case {
        const char* name;
        std::string start;
        int maxLength;
        std::function<void(TextFieldTest&)> typing;
        std::string result;
    } cases[] = {
        {"three letters", "", 32, [](TextFieldTest& t) { t.typeText(U"abc"); }, "abc"},
        {"a shifted letter", "", 32,
         [](TextFieldTest& t) {
             t.key(sf::Keyboard::LShift);
             t.type(sf::Keyboard::A, U'A');
         },
         "A"},
        {"the length limit counts characters", "", 3, [](TextFieldTest& t) { t.typeText(U"äöüß"); }, "äöü"},
        {"BackSpace removes a whole two-byte character", "aä", 32,
         [](TextFieldTest& t) { t.type(sf::Keyboard::BackSpace, 8); }, "a"},
        {"BackSpace on nothing", "", 32, [](TextFieldTest& t) { t.type(sf::Keyboard::BackSpace, 8); }, ""},
        {"Return and Escape type nothing", "x", 32,
         [](TextFieldTest& t) {
             t.type(sf::Keyboard::Return, 13);
             t.type(sf::Keyboard::Escape, 27);
         },
         "x"},
        {"a character without its key press", "x", 32, [](TextFieldTest& t) { t.character(U'y'); }, "x"},
        {"control characters are no text", "", 32,
         [](TextFieldTest& t) {
             t.type(sf::Keyboard::Tab, 9);
             t.type(sf::Keyboard::C, 3);
         },
         ""},
        {"a character beyond 16 bits", "", 32, [](TextFieldTest& t) { t.typeText(U"\U0001F600"); }, ""},
    };
    for (const Case& c : cases) {
        field->setText(c.start, 0);
        field->maxLength = c.maxLength;
        field->acceptText = false;
        c.typing(*this);
        EXPECT_EQ(field->getText(), c.result) << c.name;
        ASSERT_FALSE(field->lines.empty()) << c.name;
        EXPECT_EQ(field->lines[0], c.result) << c.name << ": the lines follow the text";
    }
    // Text set by the program is not limited.
    field->maxLength = 3;
    field->setText("longer than three", 0);
    EXPECT_EQ(field->getText(), "longer than three");
}

TEST_F(TextFieldTest, WithoutFocusNothingIsTypedAndKeysPassUnchanged) {
    field->setHasFocus(false);
    sf::Event e = key(sf::Keyboard::A);
    character(U'a');
    EXPECT_EQ(field->getText(), "");
    EXPECT_EQ(e.key.code, sf::Keyboard::A);
}

TEST_F(TextFieldTest, TypedKeysAreHiddenFromLaterReceiversButNotTheEditingKeys) {
    struct Case {
        sf::Keyboard::Key key;
        sf::Keyboard::Key seenAfter;
    } cases[] = {
        {sf::Keyboard::M, sf::Keyboard::KeyCount},         {sf::Keyboard::Space, sf::Keyboard::KeyCount},
        {sf::Keyboard::Num1, sf::Keyboard::KeyCount},      {sf::Keyboard::BackSpace, sf::Keyboard::BackSpace},
        {sf::Keyboard::Escape, sf::Keyboard::Escape},      {sf::Keyboard::Return, sf::Keyboard::Return},
        {sf::Keyboard::LShift, sf::Keyboard::LShift},      {sf::Keyboard::RShift, sf::Keyboard::RShift},
    };
    for (const Case& c : cases) EXPECT_EQ(key(c.key).key.code, c.seenAfter) << c.key;
}

TEST_F(TextFieldTest, FontSetsFilterTypedCharacters) {
    // Marks in set 0, letters in set 1, digits in set 2.
    FixtureSet marks{".,", {1, 1}};
    FixtureSet letters{"abcdefghijklmnopqrstuvwxyz", std::vector<int>(26, 3)};
    FixtureSet digits{"0123456789", std::vector<int>(10, 3)};
    writeFixtureFont(world.dir, "normal", {marks, letters, digits});
    world.game.fonts->reloadFonts();
    field->allowedFontSets = {2};
    typeText(U"a1b2.");
    EXPECT_EQ(field->getText(), "12");
    // A character the font lacks counts as set 0.
    field->setText("", 0);
    field->allowedFontSets = {0};
    typeText(U"#a.");
    EXPECT_EQ(field->getText(), "#.");
}

TEST_F(TextFieldTest, FocusFollowsPresses) {
    field->setHasFocus(false);
    deliver(mouseEvent(sf::Event::MouseButtonPressed, 20, 15));
    EXPECT_TRUE(field->hasFocus);
    deliver(mouseEvent(sf::Event::MouseButtonPressed, 200, 15));
    EXPECT_FALSE(field->hasFocus) << "a press elsewhere";
    deliver(mouseEvent(sf::Event::MouseButtonPressed, 20, 15));
    deliver(mouseEvent(sf::Event::MouseButtonPressed, 20, 15), 1);
    EXPECT_FALSE(field->hasFocus) << "a press another widget took";

    // A button lying above the field takes the press first.
    auto* button = new gui::Button(&world.game, sf::IntRect(15, 12, 20, 10), gui::BUTTON_TEXT);
    button->build(0);
    root.addWidget(button);
    field->setHasFocus(true);
    world.mouse = {20, 15};
    deliver(mouseEvent(sf::Event::MouseButtonPressed, 20, 15));
    EXPECT_FALSE(field->hasFocus);
    // The field sends no click of its own.
    RecordingSender sender;
    field->eventSender = &sender;
    deliver(mouseEvent(sf::Event::MouseButtonReleased, 100, 15));
    EXPECT_TRUE(sender.sent.empty());
}

TEST(TextFieldCaret, BlinksAtTheEndOfTheTextAtTheScale) {
    GuiWorld world{2};
    gui::TextField field(&world.game, 10, 10, 200, 20);
    field.colorIndex = 3;
    field.setText("abc", 0);
    EXPECT_EQ(field.hOffset, 8);
    field.setHasFocus(true);
    const int textWidth = field.lineSizes[0].x;
    const int caretX = 10 + 8 + textWidth;
    // 0.75 of 20 is 15 pixels, centred: from y 12 to 26.
    auto caretShown = [&](float dt) {
        Canvas canvas(300, 60);
        field.draw(canvas.target(), dt);
        return colorNear(canvas.at(caretX, 12), pal(3)) && colorNear(canvas.at(caretX + 1, 26), pal(3));
    };
    EXPECT_TRUE(caretShown(0.0f));
    {
        Canvas canvas(300, 60);
        field.draw(canvas.target(), 0.0f);
        EXPECT_TRUE(colorNear(canvas.at(caretX + 2, 20), pal(0))) << "two pixels wide";
        EXPECT_TRUE(colorNear(canvas.at(caretX, 11), pal(0)));
        EXPECT_TRUE(colorNear(canvas.at(caretX, 27), pal(0)));
        EXPECT_TRUE(colorNear(canvas.at(9, 9), pal(3))) << "the frame's outline";
    }
    EXPECT_TRUE(caretShown(0.4f));
    EXPECT_FALSE(caretShown(0.1f)) << "0.5 s";
    EXPECT_FALSE(caretShown(0.3f)) << "0.8 s";
    EXPECT_TRUE(caretShown(0.05f)) << "past 0.8 s the period starts again";
    field.setHasFocus(false);
    EXPECT_FALSE(caretShown(0.0f));
}

// A text wider than its field (a long name before the button beside it) is drawn inside the
// field, cut with dots: after its start, and while the player types, before its end, where the
// caret stands. The field keeps the whole text.
TEST(TextFieldCut, ALongTextIsDrawnCutInsideTheField) {
    GuiWorld world{1};
    gui::TextField field(&world.game, 10, 10, 60, 12);
    field.colorIndex = 3;
    field.outlineColor = 0;
    const std::string name = "M" + std::string(30, 'a');
    field.setText(name, 0);
    // The width of the run of ink that starts the drawn line, and whether any ink lies right
    // of the field.
    struct Look {
        int firstRun = 0;
        bool outside = false;
    };
    const auto look = [&](bool focus) {
        field.setHasFocus(focus);
        Canvas canvas(200, 40);
        field.draw(canvas.target(), 0.0f);
        Look seen;
        for (int y = 10; y < 22; ++y)
            for (int x = 70; x < 200; ++x)
                if (colorNear(canvas.at(x, y), pal(3))) seen.outside = true;
        const int row = 16;
        int x = 10;
        while (x < 70 && !colorNear(canvas.at(x, row), pal(3))) ++x;
        while (x < 70 && colorNear(canvas.at(x, row), pal(3))) {
            ++x;
            ++seen.firstRun;
        }
        return seen;
    };
    const Look idle = look(false);
    EXPECT_FALSE(idle.outside);
    EXPECT_EQ(idle.firstRun, 5) << "the name's start, its M, shows";
    const Look typing = look(true);
    EXPECT_FALSE(typing.outside);
    EXPECT_EQ(typing.firstRun, 1) << "the dots come first";
    EXPECT_EQ(field.text, name);
    EXPECT_EQ(field.lines.at(0), name);
}
