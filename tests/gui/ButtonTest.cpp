// Buttons: press and release with the live pointer, right clicks, latching, auto-repeat per
// drawn frame, the pressed offset, the click sound rule and the "onClick" script callback.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "GuiWorld.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/windows/Panel.h"
#include "gui/text/Text.h"

using namespace guitest;

namespace {

// Drives a text button through press, release, draw and direct click calls, then checks the
// events, sounds, script calls and pixels that come out. The fixture hangs one 40 by 20 button at
// (10, 10) under a bare root widget, and a recording sender collects what the button reports.
// Mouse events usually enter through the root with their own coordinates, while world.mouse stands
// for the live pointer, so the two can disagree. The handled counter travels by reference through
// handleEvent and is set back to 0 before a new event. The root is declared after the world and
// the sender, so it is destroyed while both still exist.
struct ButtonTest : ::testing::Test {
    GuiWorld world{1};
    RecordingSender sender;
    gui::Button* button = nullptr;
    gui::Widget root;
    sf::RenderTexture target;

    void SetUp() override {
        target.create(8, 8);
        button = new gui::Button(&world.game, sf::IntRect(10, 10, 40, 20), gui::BUTTON_TEXT);
        button->build(0);
        button->eventSender = &sender;
        root.addWidget(button);
    }
    // Delivers a mouse event at (mx, my) through the root; the pointer has deliberately moved
    // on elsewhere, as it has on a slow frame by the time the event is handled.
    bool send(sf::Event::EventType type, int mx, int my, sf::Mouse::Button which = sf::Mouse::Left, int handled = 0) {
        // A point far outside the button: code that asked the live pointer instead of the event
        // would miss, and the click tests would fail.
        world.mouse = {-500, -500};
        sf::Event e = mouseEvent(type, mx, my, which);
        // handled is this function's own copy, so a caller sees only whether the event was taken,
        // not the changed counter.
        return root.handleEvent(e, handled);
    }
    bool pressAt(int mx, int my, sf::Mouse::Button which = sf::Mouse::Left, int handled = 0) {
        return send(sf::Event::MouseButtonPressed, mx, my, which, handled);
    }
    void releaseAt(int mx, int my, sf::Mouse::Button which = sf::Mouse::Left) {
        send(sf::Event::MouseButtonReleased, mx, my, which);
    }
    std::vector<int> sentTypes() const {
        std::vector<int> types;
        for (const auto& s : sender.sent) types.push_back(s.type);
        return types;
    }
};

} // namespace

// One button serves the whole table, so a row that left it down would spoil the next one. That is
// why pressState and pressedInside are checked after each release. The button covers x from 10 to
// 49: a release at 60 or a press at 50 is outside, while 10 is inside.
TEST_F(ButtonTest, PressAndReleaseTable) {
    struct Case {
        const char* name;
        sf::Vector2i press, release;
        sf::Mouse::Button which;
        int handledBefore;
        std::vector<int> events;
    } cases[] = {
        {"click", {20, 15}, {25, 18}, sf::Mouse::Left, 0, {gui::EVENT_BUTTON_CLICKED}},
        {"middle button click", {20, 15}, {25, 18}, sf::Mouse::Middle, 0, {gui::EVENT_BUTTON_CLICKED}},
        {"right click", {20, 15}, {25, 18}, sf::Mouse::Right, 0, {gui::EVENT_BUTTON_RIGHT_CLICKED}},
        {"dragged off", {20, 15}, {60, 18}, sf::Mouse::Left, 0, {}},
        {"pressed elsewhere", {5, 5}, {20, 15}, sf::Mouse::Left, 0, {}},
        {"taken above", {20, 15}, {20, 15}, sf::Mouse::Left, 1, {}},
        {"right and bottom edges are outside", {50, 15}, {50, 15}, sf::Mouse::Left, 0, {}},
        {"left and top edges are inside", {10, 10}, {10, 10}, sf::Mouse::Left, 0, {gui::EVENT_BUTTON_CLICKED}},
    };
    for (const Case& c : cases) {
        sender.sent.clear();
        pressAt(c.press.x, c.press.y, c.which, c.handledBefore);
        // The release starts with handled at 0 in each row, so in "taken above" only the press was
        // claimed by someone else. Without an accepted press the release inside sends nothing.
        releaseAt(c.release.x, c.release.y, c.which);
        EXPECT_EQ(sentTypes(), c.events) << c.name;
        EXPECT_EQ(button->pressState, 0) << c.name;
        EXPECT_FALSE(button->pressedInside) << c.name;
        // Rows that expect no event have no first entry to look at, hence the condition.
        if (!c.events.empty()) EXPECT_EQ(sender.sent[0].source, button);
        if (!c.events.empty()) EXPECT_EQ(sender.sent[0].param1, -1);
    }
}

// The counter is both input and output: the button takes the press only while it is 0, and raises
// it to 1 so that later widgets can tell.
TEST_F(ButtonTest, APressInsideIsTakenAndMarksHandled) {
    world.mouse = {0, 0};
    int handled = 0;
    sf::Event e = mouseEvent(sf::Event::MouseButtonPressed, 20, 15);
    EXPECT_TRUE(root.handleEvent(e, handled));
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(button->pressState, 1);
    // A second press while held is refused.
    handled = 0;
    // The counter is 0 again and the event goes straight to the button, so the refusal can come
    // only from the button being held already.
    EXPECT_FALSE(button->handleEvent(e, handled));
}

TEST_F(ButtonTest, APressAndReleaseCountWhereTheyHappenedWhereverThePointerIsNow) {
    // Pointer on the button, events beside it: nothing; the other way round: a click.
    world.mouse = {20, 15};
    int handled = 0;
    sf::Event press = mouseEvent(sf::Event::MouseButtonPressed, 60, 15);
    sf::Event release = mouseEvent(sf::Event::MouseButtonReleased, 60, 15);
    EXPECT_FALSE(root.handleEvent(press, handled));
    root.handleEvent(release, handled);
    EXPECT_TRUE(sender.sent.empty());
    world.mouse = {60, 15};
    press = mouseEvent(sf::Event::MouseButtonPressed, 20, 15);
    release = mouseEvent(sf::Event::MouseButtonReleased, 25, 18);
    // handled still carries the value left by the two misses. Had they raised it to 1, this press
    // would be refused as in the "taken above" row.
    EXPECT_TRUE(root.handleEvent(press, handled));
    // The accepted press raised the counter, so it has to be cleared before the release goes out
    // as a new event.
    handled = 0;
    root.handleEvent(release, handled);
    EXPECT_EQ(sentTypes(), std::vector<int>{gui::EVENT_BUTTON_CLICKED});
}

// The release must still bring pressState back to 0 when there is nobody to notify, or the button
// would stay down and refuse the next press.
TEST_F(ButtonTest, WithoutEventSenderNoClickCompletes) {
    button->eventSender = nullptr;
    pressAt(20, 15);
    releaseAt(20, 15);
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_EQ(button->pressState, 0);
}

TEST_F(ButtonTest, DisabledButtonsIgnoreEverything) {
    button->setIsEnabled(false);
    // Pointer and event both lie inside the button, so position cannot explain the refusal. The
    // event also bypasses the root, which shows that the button itself declines.
    world.mouse = {20, 15};
    int handled = 0;
    sf::Event e = mouseEvent(sf::Event::MouseButtonPressed, 20, 15);
    EXPECT_FALSE(button->handleEvent(e, handled));
    EXPECT_EQ(button->pressState, 0);
}

// pressState takes three values here: 0 is up, 1 is held by the mouse and 2 is latched. The first
// full click sends its event and ends in 2 instead of 0; a later press and release inside leads
// back to 0 without an event.
TEST_F(ButtonTest, LatchingStaysDownUntilAReleaseInsideWithoutASecondClick) {
    button->latching = true;
    pressAt(20, 15);
    releaseAt(20, 15);
    EXPECT_EQ(sentTypes(), std::vector<int>{gui::EVENT_BUTTON_CLICKED});
    EXPECT_EQ(button->pressState, 2);
    // Drawn shifted while latched, back in place afterwards.
    int seenX = -1;
    // Notes its absolute x at the moment it is drawn. The shift exists only while the button
    // draws, so reading button->x afterwards could not show it.
    struct Spy : gui::Widget {
        int* seen;
        explicit Spy(int* s) : seen(s) {}
        void draw(sf::RenderTarget&, float) override { *seen = getAbsolutePosition().x; }
    };
    // The spy sits at offset 0 in the button, so it sees 10 + 0 + 1 = 11. It writes through a
    // pointer to a local variable and therefore must not be drawn after this test body ends.
    button->addWidget(new Spy(&seenX));
    button->draw(target, 0.01f);
    EXPECT_EQ(seenX, 11);
    // The shift is undone after drawing; if it stayed, the button would creep by a pixel per frame
    // and its hit area with it.
    EXPECT_EQ(button->x, 10);
    // The next press is ignored; its release outside keeps the latch, inside it unlatches silently.
    pressAt(20, 15);
    releaseAt(60, 15);
    EXPECT_EQ(button->pressState, 2);
    pressAt(20, 15);
    releaseAt(20, 15);
    EXPECT_EQ(button->pressState, 0);
    // Three presses and releases have passed, and the one event is still that of the first click.
    EXPECT_EQ(sender.sent.size(), 1u);
}

// Repeats are driven by the time handed to draw, not by a clock. Three intervals of 0.095 s need
// 0.285 s and fit into the 0.3 s drawn; a fourth would need 0.38 s, so small rounding errors in
// the sum cannot change the count.
TEST_F(ButtonTest, AutoRepeatFiresPerDrawnFrameAndNotOnRelease) {
    button->autoRepeat = true;
    button->repeatInterval = 0.095f;
    pressAt(20, 15);
    for (int frame = 0; frame < 30; ++frame) button->draw(target, 0.01f); // 0.3 s at 100 frames per second
    EXPECT_EQ(sender.sent.size(), 3u);
    EXPECT_EQ(button->repeatCount, 3);
    releaseAt(20, 15);
    // A hold that has already repeated has delivered its clicks; its release would otherwise make
    // a fourth.
    EXPECT_EQ(sender.sent.size(), 3u);
    // A quick click without any repeat is an ordinary click.
    pressAt(20, 15);
    // 0.01 s is far below the interval, so no repeat fires. The three repeats of the earlier hold
    // must not suppress this click either.
    button->draw(target, 0.01f);
    releaseAt(20, 15);
    EXPECT_EQ(sender.sent.size(), 4u);
    // Nothing repeats while the button is up.
    for (int frame = 0; frame < 30; ++frame) button->draw(target, 0.01f);
    EXPECT_EQ(sender.sent.size(), 4u);
}

// The shift is one screen pixel, not one scaled pixel: even at scale 4 the frame moves from column
// 10 to column 11. Its last column moves from 49 to 50, because the button is 40 wide.
TEST(ButtonOffset, APressedButtonShiftsByOneScreenPixelAtEveryScale) {
    for (int scale = 1; scale <= 4; ++scale) {
        GuiWorld world(scale);
        gui::Button button(&world.game, sf::IntRect(10, 10, 40, 20), gui::BUTTON_TEXT);
        button.build(0);
        button.framePanel->style = 2;
        world.mouse = {20, 15};
        int handled = 0;
        sf::Event e = mouseEvent(sf::Event::MouseButtonPressed, 20, 15);
        button.handleEvent(e, handled);
        Canvas canvas(80, 60);
        // No time passes in this draw, so only the held state set by the press can affect the
        // picture.
        button.draw(canvas.target(), 0.f);
        const sf::Image& img = canvas.image();
        // The column the frame has left must show the background.
        EXPECT_EQ(img.getPixel(10, 20), kBackground) << scale;
        EXPECT_EQ(img.getPixel(11, 20), pal(0)) << scale;
        EXPECT_EQ(img.getPixel(50, 20), pal(0)) << scale;
        EXPECT_EQ(button.x, 10);
        // Checked after the draw, when the panel has to be back at its resting place along with
        // the button.
        EXPECT_EQ(button.framePanel->getAbsolutePosition(), sf::Vector2i(10, 10));
        // The button is still held here; turning the offset off is enough to put the frame back on
        // column 10.
        button.pressOffset = false;
        Canvas still(80, 60);
        button.draw(still.target(), 0.f);
        EXPECT_EQ(still.image().getPixel(10, 20), pal(0)) << scale;
    }
}

TEST(ButtonSound, TheClickSoundFollowsSpriteFlagsAndLabels) {
    GuiWorld world(1);
    // The flags are tested as bits in a fixed order: 1 gives sound 3, then 2 gives 9, then 4 gives
    // 11. So 6, which is 2 and 4 together, gives 9, and 7 gives 3. No sprite or no flag gives 0.
    struct ImageCase {
        bool sprite;
        uint32_t flags;
        int sound;
    } imageCases[] = {{false, 0, 0}, {true, 0, 0}, {true, 1, 3}, {true, 2, 9}, {true, 4, 11}, {true, 6, 9}, {true, 7, 3}};
    for (const ImageCase& c : imageCases) {
        gui::Button button(&world.game, sf::IntRect(0, 0, 20, 20), gui::BUTTON_IMAGE);
        button.build(0);
        if (c.sprite) {
            SpriteRecord* record = world.sprite(solidImage(4, 4));
            record->flags = c.flags;
            button.setImage(record);
        }
        EXPECT_EQ(button.clickSoundNumber(), c.sound) << "flags " << c.flags;
    }
    // Only a label that is exactly one plus or minus sign gets sound 9. There is no trimming and
    // no prefix match, so " +" and "++" fall back to 0, as does an empty label.
    struct TextCase {
        const char* label;
        int sound;
    } textCases[] = {{"+", 9}, {"-", 9}, {"Done", 0}, {"++", 0}, {"", 0}, {" +", 0}};
    for (const TextCase& c : textCases) {
        gui::Button button(&world.game, sf::IntRect(0, 0, 20, 20), gui::BUTTON_TEXT);
        button.build(0);
        button.setTitle(c.label);
        EXPECT_EQ(button.clickSoundNumber(), c.sound) << c.label;
    }
}

TEST(ButtonSound, AClickPlaysTheChosenInterfaceSoundWhenSoundIsOn) {
    GuiWorld world(1);
    world.dir.write("conf.dat", "sfx=yes\n");
    // The later checks need sound switched on, so the test stops here if the settings cannot be
    // read.
    ASSERT_TRUE(world.game.config->load(world.dir.file("conf.dat")));
    testsupport::FakeVoice& click = world.voice(0, SOUND_BANK_INTERFACE);
    testsupport::FakeVoice& change = world.voice(9, SOUND_BANK_INTERFACE);
    gui::Button button(&world.game, sf::IntRect(0, 0, 20, 20), gui::BUTTON_TEXT);
    button.build(0);
    button.setTitle("+");
    // Called directly, without a press. The "+" label selects number 9, so number 0 has to stay
    // silent.
    button.click();
    EXPECT_EQ(change.plays, 1);
    EXPECT_EQ(click.plays, 0);
    // A sound of its own replaces the rule.
    SoundSlot* own = world.game.soundManager->getSound(5, SOUND_BANK_EFFECTS);
    // A slot set here wins over the label: sound 5 plays, and the count for number 9 stays at 1.
    button.clickSound = own;
    button.click();
    EXPECT_EQ(world.voice(5, SOUND_BANK_EFFECTS).plays, 1);
    EXPECT_EQ(change.plays, 1);
    // With "sfx" off nothing plays.
    world.dir.write("conf.dat", "sfx=no\n");
    *world.game.config = ConfigStore();
    world.game.config->load(world.dir.file("conf.dat"));
    button.click();
    // The first click with sound off had its own slot; clearing it sends the second one through
    // the label rule, so both ways are covered.
    button.clickSound = nullptr;
    button.click();
    // One play each from the two clicks made while sound was on: 1 + 1 = 2.
    EXPECT_EQ(change.plays + world.voice(5, SOUND_BANK_EFFECTS).plays, 2);
}

// The sender runs in the middle of the click and reads the script's counter at that moment. Seeing
// 0 there and 1 afterwards proves the order: event first, then onClick.
TEST_F(ButtonTest, OnClickRunsAfterTheEventAndScriptErrorsStayOneLine) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, "clicks = 0; function onClick() clicks = clicks + 1 end; function broken() error('bad thing') end");
    struct OrderSender : gui::EventSender {
        lua_State* L;
        // Starts at -1, so a sender that was never called cannot be mistaken for one that saw 0.
        int clicksSeen = -1;
        void sendEvent(int32_t, gui::Widget*, int32_t) override {
            lua_getglobal(L, "clicks");
            clicksSeen = static_cast<int>(lua_tointeger(L, -1));
            lua_pop(L, 1);
        }
    } order;
    order.L = L;
    button->eventSender = &order;
    lua_getglobal(L, "onClick");
    // luaL_ref pops the function and keeps it in the registry, which leaves the stack empty. Slot
    // 0 is the one a click calls.
    button->setLuaRef(0, L, luaL_ref(L, LUA_REGISTRYINDEX));
    pressAt(20, 15);
    releaseAt(20, 15);
    lua_getglobal(L, "clicks");
    EXPECT_EQ(lua_tointeger(L, -1), 1);
    lua_pop(L, 1);
    EXPECT_EQ(order.clicksSeen, 0); // the event went first

    // A right click does not call the script.
    pressAt(20, 15, sf::Mouse::Right);
    releaseAt(20, 15, sf::Mouse::Right);
    lua_getglobal(L, "clicks");
    EXPECT_EQ(lua_tointeger(L, -1), 1);
    lua_pop(L, 1);

    lua_getglobal(L, "broken");
    // Slot 0 is set again, so the next click runs the failing function instead of onClick.
    button->setLuaRef(0, L, luaL_ref(L, LUA_REGISTRYINDEX));
    testing::internal::CaptureStdout();
    button->click();
    const std::string out = testing::internal::GetCapturedStdout();
    // Lua puts the position in front of the message, so the text is searched for rather than
    // compared whole. The line break right after it shows that no traceback follows on the same
    // line.
    EXPECT_NE(out.find("bad thing\n"), std::string::npos);
    // Neither the successful call nor the failed one may leave values behind, since the stack
    // would grow with each click.
    EXPECT_EQ(lua_gettop(L), 0);
    root.removeChildren(); // the button's references go before the state
    lua_close(L);
}

TEST_F(ButtonTest, ImagesIconsAndResizing) {
    auto* imageButton = new gui::Button(&world.game, sf::IntRect(0, 0, 40, 30), gui::BUTTON_IMAGE);
    imageButton->build(0);
    root.addWidget(imageButton);
    EXPECT_EQ(imageButton->framePanel, nullptr);
    // The cast is valid because this button was built as an image button; a text button holds a
    // Text in the same field.
    auto* picture = static_cast<gui::Image*>(imageButton->content);
    EXPECT_TRUE(picture->centerOrigin);
    imageButton->setImage(world.sprite(solidImage(10, 6)));
    // The picture is centred in the button: (40 - 10) / 2 = 15 across and (30 - 6) / 2 = 12 down.
    EXPECT_EQ(sf::Vector2i(picture->x, picture->y), sf::Vector2i(15, 12));
    EXPECT_EQ(sf::Vector2i(picture->width, picture->height), sf::Vector2i(10, 6));

    // The label of a text button is one scaled pixel wider, or lower with a short label.
    auto* label = static_cast<gui::Text*>(button->content);
    // 41 is the button's 40 plus one pixel at scale 1.
    EXPECT_EQ(sf::Vector2i(label->width, label->height), sf::Vector2i(41, 20));
    EXPECT_EQ(label->hAlign, gui::TEXT_ALIGN_CENTER);
    EXPECT_EQ(label->vAlign, gui::TEXT_VALIGN_MIDDLE);
    gui::Button shortOne(&world.game, sf::IntRect(0, 0, 40, 20), gui::BUTTON_TEXT);
    // The argument 1 asks for the short label, whose height is 20 - 1 = 19; the other buttons pass
    // 0.
    shortOne.build(1);
    EXPECT_EQ(shortOne.content->height, 19);

    // An icon replaces the frame panel.
    EXPECT_FALSE(button->icon->isVisible());
    button->setIcon(world.sprite(solidImage(4, 4)));
    EXPECT_TRUE(button->icon->isVisible());
    EXPECT_FALSE(button->framePanel->isVisible());
    // Taking the icon away must bring the frame back, or the button would have neither.
    button->setIcon(nullptr);
    EXPECT_TRUE(button->framePanel->isVisible());

    button->setButtonWidth(60);
    button->setButtonHeight(25);
    EXPECT_EQ(sf::Vector2i(button->framePanel->width, button->framePanel->height), sf::Vector2i(60, 25));
    // A resize gives the label the plain button size: 60, not 61, so the extra pixel from build is
    // not added again.
    EXPECT_EQ(sf::Vector2i(label->width, label->height), sf::Vector2i(60, 25));
    // The icon is hidden at this point but is resized all the same, so it fits if it is shown
    // later.
    EXPECT_EQ(button->icon->width, 60);
    imageButton->setButtonWidth(80);
    EXPECT_EQ(picture->width, 10); // the picture keeps its size
}

// A receiver may remove the button while the button's own code is still running. Removal therefore
// only marks it, and the parent drops it when it is next drawn; freeing it at once would leave
// draw or click working on a dead object.
TEST_F(ButtonTest, AButtonRemovedByItsOwnClickGoesAtTheNextDraw) {
    struct Remover : gui::EventSender {
        void sendEvent(int32_t, gui::Widget* source, int32_t) override { source->removeFromParent(); }
    } remover;
    button->eventSender = &remover;
    button->autoRepeat = true;
    button->repeatInterval = 0.01f;
    pressAt(20, 15);
    // Drawn directly and not through the root, so the parent has no chance to drop it yet. The
    // 0.02 s span two intervals, but only one repeat is counted.
    button->draw(target, 0.02f); // the repeat removes it while it draws
    EXPECT_TRUE(button->pendingRemoval);
    EXPECT_EQ(button->repeatCount, 1);
    button->click(); // and a direct click outside any delivery, while it is still there
    // The parent's draw is what carries out the removal.
    root.draw(target, 0.f);
    EXPECT_EQ(root.getChildrenCount(), 0u);
}
