// Message boxes and information windows (geometry, buttons, duplicates, delayed display), the
// notification queue against a stepped clock, the notification log and the floating texts.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "GuiWorld.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/SoundManager.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "script/ScriptHost.h"
#include "ui/GUI.h"

using namespace guitest;

namespace {

// A GUI over the widget test world: a 1280 x 720 screen without window, at a chosen scale.
class MessageWorld {
public:
    explicit MessageWorld(int scale) : world(scale), g(world.game) {
        g.luaHandler = new ScriptHost(&g);
        g.gui = gui = new game::GUI(g.interfaceHost());
        g.state = game::STATE_EXPLORATION;
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
    }
    // One GUI frame of dt seconds without drawing; the music's fade machine runs alongside.
    void frame(float dt) {
        g.frameTime = dt;
        g.totalTime += dt;
        gui->updateAndDrawOn(nullptr, g.state);
        g.soundManager->update(dt, g.state);
    }
    void run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) frame(dt);
    }
    void soundOn() {
        world.dir.write("conf.dat", "sfx=yes\nmusic=yes\n");
        ASSERT_TRUE(g.config->load(world.dir.file("conf.dat")));
    }
    int rowHeight() { return g.fonts->getFont(0)->getRowHeight(); }
    gui::Widget* global() { return gui->getRootWidget(game::GUI_ROOT_GLOBAL); }
    static gui::Text* messageText(gui::Widget* window) {
        for (gui::Widget* child : window->children)
            if (auto* text = dynamic_cast<gui::Text*>(child)) return text;
        return nullptr;
    }
    static gui::Image* icon(gui::Widget* window) {
        for (gui::Widget* child : window->children)
            if (auto* image = dynamic_cast<gui::Image*>(child)) return image;
        return nullptr;
    }

    GuiWorld world;
    game::Game& g;
    game::GUI* gui = nullptr;
};

sf::IntRect rectOf(const gui::Widget* w) { return sf::IntRect(w->x, w->y, w->width, w->height); }

class MessageGeometry : public ::testing::TestWithParam<int> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Scales, MessageGeometry, ::testing::Values(1, 2));

TEST_P(MessageGeometry, AMessageBoxSitsInTheLowerThirdAndFitsItsText) {
    const int s = GetParam();
    MessageWorld m(s);
    m.g.totalTime = 12.5f;
    struct Case {
        const char* title;
        int kind;
        std::vector<int> buttons;
    };
    const Case cases[] = {{"Question", 1, {game::GUI_ID_YES, game::GUI_ID_NO}},
                          {"", 0, {game::GUI_ID_DISMISS}},
                          {"Odd", 7, {}}};
    for (const Case& c : cases) {
        gui::Window* box = m.gui->showMessageBox(c.title, "Short text", c.kind);
        ASSERT_EQ(box->parent, m.global()) << c.kind;
        EXPECT_EQ(box->id, game::GUI_ID_MESSAGE_WINDOW);
        EXPECT_EQ(box->userInts[3], game::WINDOW_MODE_MESSAGE_BOX);
        EXPECT_EQ(box->userInts[2], c.kind);
        EXPECT_DOUBLE_EQ(box->userDoubles[0], 12.5);
        // One line of text; an empty title takes 25 pixels (scaled) off and lifts the text.
        const bool titled = c.title[0] != 0;
        const int h = m.rowHeight() + 25 * s + (titled ? 25 * s : 0);
        const int x = s == 1 ? 524 : 410; // (1280 - 230 s) / 2, made even
        EXPECT_EQ(rectOf(box), sf::IntRect(x, 720 - h - 25 * s, 230 * s, h)) << c.kind;
        gui::Text* text = MessageWorld::messageText(box);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(rectOf(text), sf::IntRect(9 * s, titled ? 20 * s : 12 * s, 218 * s, 64 * s));
        EXPECT_EQ(text->text, "Short text");
        EXPECT_EQ(text->vAlign, gui::TEXT_VALIGN_TOP);
        // The buttons straddle the lower edge, centred.
        std::vector<int> ids;
        for (gui::Widget* child : box->children)
            if (child->type == gui::WIDGET_BUTTON) ids.push_back(child->id);
        EXPECT_EQ(ids, c.buttons) << c.kind;
        if (c.kind == 1) {
            EXPECT_EQ(rectOf(box->getWidgetWithID(game::GUI_ID_YES, false)),
                      sf::IntRect(115 * s - 82 * s, h - 13 * s, 80 * s, 18 * s));
            EXPECT_EQ(rectOf(box->getWidgetWithID(game::GUI_ID_NO, false)),
                      sf::IntRect(117 * s, h - 13 * s, 80 * s, 18 * s));
        } else if (c.kind == 0) {
            EXPECT_EQ(rectOf(box->getWidgetWithID(game::GUI_ID_DISMISS, false)),
                      sf::IntRect(45 * s, h - 13 * s, 140 * s, 18 * s));
        }
    }
}

TEST_P(MessageGeometry, AnInfoWindowCentresItsIconOnTheText) {
    const int s = GetParam();
    MessageWorld m(s);
    // Long enough for two lines in the text's width.
    const std::string note = "The tide is turning and the boats are coming back before the storm";
    gui::Window* info = m.gui->showInfoMessage(note, 0.0f);
    ASSERT_EQ(info->parent, m.global());
    EXPECT_EQ(m.gui->pendingInfoWindow, info);
    EXPECT_EQ(info->userInts[3], game::WINDOW_MODE_INFO);
    EXPECT_TRUE(info->visible);
    gui::Text* text = MessageWorld::messageText(info);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(rectOf(text), sf::IntRect(34 * s, 20 * s, 184 * s, 64 * s));
    ASSERT_EQ(text->getLineCount(), 2u);
    const int t = 2 * m.rowHeight();
    const int h = t + 44 * s;
    const int x = s == 1 ? 522 : 406; // (1280 - 233 s) / 2, made even
    EXPECT_EQ(rectOf(info), sf::IntRect(x, 720 - h - 30 * s, 233 * s, h));
    gui::Image* icon = MessageWorld::icon(info);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->x, s == 1 ? 8 : 18);
    EXPECT_EQ(icon->y, t / 2 + 12 * s);
    const gui::Widget* okay = info->getWidgetWithID(game::GUI_ID_DISMISS, false);
    ASSERT_NE(okay, nullptr);
    EXPECT_EQ(rectOf(okay), sf::IntRect((233 * s) / 2 - 60 * s, h - 12 * s, 120 * s, 18 * s));
}

TEST(InfoWindow, TheSameTextTwiceBringsTheOpenWindowForward) {
    MessageWorld m(1);
    gui::Window* first = m.gui->showInfoMessage("Same note", 0.0f);
    gui::Window* other = m.gui->showMessageBox("", "Something else", 0);
    ASSERT_EQ(m.global()->children.back(), other);
    const size_t timers = m.gui->timers.size();
    EXPECT_EQ(m.gui->showInfoMessage("Same note", 0.5f), first);
    EXPECT_EQ(m.global()->children.size(), 2u);
    EXPECT_EQ(m.global()->children.back(), first);
    EXPECT_EQ(m.gui->timers.size(), timers) << "a duplicate starts no timer";
    // A different text is a window of its own; one on its way out no longer counts.
    EXPECT_NE(m.gui->showInfoMessage("Another note", 0.0f), first);
    m.gui->scheduleForDeletion(first);
    gui::Window* again = m.gui->showInfoMessage("Same note", 0.0f);
    EXPECT_NE(again, first);
    m.frame(0.016f);
    EXPECT_FALSE(alive(first));
    EXPECT_EQ(m.global()->children.size(), 3u);
}

TEST(InfoWindow, ADelayedWindowAppearsWithItsSoundWhenTheTimerRuns) {
    MessageWorld m(1);
    m.soundOn();
    testsupport::FakeVoice& sound = m.world.voice(23, SOUND_BANK_EFFECTS);
    gui::Window* info = m.gui->showInfoMessage("Later", 0.5f);
    EXPECT_FALSE(info->visible);
    EXPECT_EQ(sound.plays, 0);
    m.run(0.4f);
    EXPECT_FALSE(info->visible);
    m.run(0.2f);
    EXPECT_TRUE(info->visible);
    EXPECT_EQ(sound.plays, 1);
    // Its okay button closes it and the GUI forgets it.
    m.gui->triggerButtonClickEvent(game::GUI_ID_DISMISS);
    EXPECT_EQ(m.gui->pendingInfoWindow, nullptr);
    EXPECT_TRUE(info->pendingRemoval);
}

// Notes never lie on one another: the second waits hidden until the first is closed, a
// delayed one until its time has come and the screen is free, each in the order it fell due.
TEST(InfoWindow, NotesShowOneAtATimeInTheOrderTheyFellDue) {
    MessageWorld m(1);
    auto shown = [&m] {
        std::vector<std::string> texts;
        for (gui::Widget* child : m.global()->children)
            if (child->visible && !child->pendingRemoval && child->userInts[3] == game::WINDOW_MODE_INFO)
                texts.push_back(MessageWorld::messageText(child)->text);
        return texts;
    };
    using Texts = std::vector<std::string>;
    // The player clicks the okay button of the note on the screen.
    auto okay = [&m] {
        for (gui::Widget* child : m.global()->children)
            if (child->visible && !child->pendingRemoval && child->userInts[3] == game::WINDOW_MODE_INFO)
                if (auto* button = dynamic_cast<gui::Button*>(child->getWidgetWithID(game::GUI_ID_DISMISS, false)))
                    return button->click();
        FAIL() << "no note on the screen";
    };
    // The game tells which note the player reads each time one comes up, and only then.
    std::string told = testsupport::captureStdout([&] {
        m.gui->showInfoMessage("Later", 0.3f);
        m.gui->showInfoMessage("First", 0.0f);
        m.gui->showInfoMessage("Second", 0.0f);
    });
    EXPECT_EQ(shown(), Texts{"First"});
    EXPECT_EQ(told, "Note shown \"First\"\n");
    told = testsupport::captureStdout([&] { m.run(0.5f); });
    EXPECT_EQ(shown(), Texts{"First"}) << "a delayed note waits while another is read";
    EXPECT_EQ(told.find("Note shown"), std::string::npos);
    told = testsupport::captureStdout([&] {
        okay();
        m.frame(0.016f);
    });
    EXPECT_EQ(shown(), Texts{"Second"});
    EXPECT_NE(told.find("Note shown \"Second\"\n"), std::string::npos);
    told = testsupport::captureStdout([&] {
        okay();
        m.frame(0.016f);
    });
    EXPECT_EQ(shown(), Texts{"Later"});
    EXPECT_NE(told.find("Note shown \"Later\"\n"), std::string::npos);
    okay();
    m.frame(0.016f);
    EXPECT_EQ(shown(), Texts{});
}

// A note wrapped onto several lines is told on one, with its words as they were given.
TEST(InfoWindow, AWrappedNoteIsToldOnOneLine) {
    MessageWorld m(1);
    const std::string text = "To fell a tree, open your inventory with I, right-click the axe, choose Use and click "
                             "one of the trees. End turns until it falls.";
    const std::string told = testsupport::captureStdout([&] { m.gui->showInfoMessage(text, 0.0f); });
    EXPECT_EQ(told, "Note shown \"" + text + "\"\n");
}

TEST(MessageBox, OpeningOnePlaysTheMessageSound) {
    MessageWorld m(1);
    m.soundOn();
    m.gui->showMessageBox("T", "x", 0);
    EXPECT_EQ(m.world.voice(23, SOUND_BANK_EFFECTS).plays, 1);
}

TEST(MessageBox, YesAndNoReachTheScriptsCallback) {
    MessageWorld m(1);
    lua_State* L = m.g.luaState = luaL_newstate();
    m.g.luaHandler->registerBindings(L);
    auto run = [&](const char* code) {
        std::string error;
        if (luaL_loadstring(L, code) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) error = lua_tostring(L, -1);
        lua_settop(L, 0);
        return error;
    };
    auto global = [&](const char* name) {
        lua_getglobal(L, name);
        const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "nil";
        lua_settop(L, 0);
        return value;
    };
    const char* open = "answers = answers or ''\n"
                       "box = LuaGUI(gGUI).showMessageBox({title = 'Sail?', text = 'Leave the harbour now?',"
                       " type = 1, id = 77})\n"
                       "LuaWindow(box).onClose(function(button) answers = answers .. button .. ',' end)\n";
    ASSERT_EQ(run(open), "");
    gui::Widget* box = m.global()->getWidgetWithID(77, false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->userInts[2], 1);
    m.gui->triggerButtonClickEvent(game::GUI_ID_YES);
    EXPECT_EQ(global("answers"), "2,");
    m.frame(0.016f);
    EXPECT_FALSE(alive(box));
    ASSERT_EQ(run(open), "");
    m.gui->triggerButtonClickEvent(game::GUI_ID_NO);
    EXPECT_EQ(global("answers"), "2,1,");
    m.frame(0.016f);
    lua_close(L);
    m.g.luaState = nullptr;
}

TEST(MessageBox, ScriptsOpenInformationAndNotificationsFromParameterTables) {
    MessageWorld m(1);
    lua_State* L = m.g.luaState = luaL_newstate();
    m.g.luaHandler->registerBindings(L);
    const char* code = "LuaGUI(gGUI).showInfoMessage({text = 'Centred', middle = true, id = 55, delay = 0})\n"
                       "LuaGUI(gGUI).showInformation({text = 'Soon'})\n"
                       "LuaGUI(gGUI).showNotification({text = 'Found a cove', soundIndex = 1})\n"
                       "box = LuaGUI(gGUI).showMessageBox({text = 'Mid', verticalAlign = 11})\n";
    ASSERT_EQ(luaL_dostring(L, code), LUA_OK) << lua_tostring(L, -1);
    gui::Widget* centred = m.global()->getWidgetWithID(55, false);
    ASSERT_NE(centred, nullptr);
    EXPECT_TRUE(centred->visible);
    EXPECT_EQ(centred->y, (720 - centred->height) / 2);
    // The default delay hides the second window for a moment.
    gui::Widget* soon = m.gui->pendingInfoWindow;
    ASSERT_NE(soon, nullptr);
    EXPECT_FALSE(soon->visible);
    ASSERT_EQ(m.gui->notifications.size(), 1u);
    EXPECT_EQ(m.gui->notifications[0]->sound, m.g.soundManager->getSound(14, SOUND_BANK_EFFECTS));
    lua_getglobal(L, "box");
    auto* box = static_cast<gui::Widget*>(lua_touserdata(L, -1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->y, (720 - box->height) / 2);
    lua_close(L);
    m.g.luaState = nullptr;
}

// --- Notifications -----------------------------------------------------------------------------

namespace {

// The absolute top of each banner on screen, oldest first.
std::vector<int> bannerTops(game::GUI& gui) {
    std::vector<int> tops;
    for (size_t i = gui.notifications.size(); i-- > 0;) {
        const game::GuiNotification& record = *gui.notifications[i];
        if (!record.laidOut || !record.container || record.container->children.empty()) continue;
        tops.push_back(record.container->y + record.container->offsetY + record.container->children[0]->y);
    }
    return tops;
}

} // namespace

TEST(Notifications, AQueueShowsOneBannerAfterAnotherAndMovesUpAsTheyLeave) {
    MessageWorld m(1);
    m.soundOn();
    testsupport::FakeVoice& jingle = m.world.voice(14, SOUND_BANK_EFFECTS);
    m.g.soundManager->playCurrentTrack();
    game::MusicStream* music = m.g.soundManager->getMusic(m.g.soundManager->getCurrentTrack());
    const float before = music->getVolume();

    m.gui->showNotification("One", nullptr, 1);
    m.run(0.3f);
    m.gui->showNotification("Two", nullptr, 1);
    m.run(0.3f);
    m.gui->showNotification("Three", nullptr, 1);
    // 0.6 s: the first appeared at 0.4 s in slot 1 with its jingle.
    EXPECT_EQ(bannerTops(*m.gui), std::vector<int>{38});
    EXPECT_EQ(jingle.plays, 1);
    EXPECT_NEAR(music->getVolume(), before * 0.4f, 0.5f);
    m.run(2.5f); // 3.1 s: the second 2.5 s after the first, one slot lower
    EXPECT_EQ(bannerTops(*m.gui), (std::vector<int>{38, 76}));
    m.run(2.5f); // 5.6 s
    EXPECT_EQ(bannerTops(*m.gui), (std::vector<int>{38, 76, 114}));
    EXPECT_EQ(jingle.plays, 3);
    m.run(1.0f); // 6.6 s: the first has gone after 6 s and the column moved up
    EXPECT_EQ(bannerTops(*m.gui), (std::vector<int>{38, 76}));
    EXPECT_EQ(m.gui->notificationSlot, 3);
    EXPECT_NEAR(music->getVolume(), before * 0.4f, 0.5f) << "the music stays low while the queue runs";
    m.run(2.5f); // 9.1 s
    EXPECT_EQ(bannerTops(*m.gui), std::vector<int>{38});
    m.run(2.5f); // 11.6 s: the last has gone, the music comes back
    EXPECT_TRUE(m.gui->notifications.empty());
    EXPECT_EQ(m.gui->notificationSlot, 1);
    m.run(5.0f);
    EXPECT_NEAR(music->getVolume(), m.g.soundManager->getBaseVolume(m.g.soundManager->getCurrentTrack()), 0.5f);
}

TEST(Notifications, WithoutSoundTheQueueStartsSoonerAndALateBannerIsStillShown) {
    MessageWorld m(1);
    m.gui->showNotification("Quiet", nullptr, 0);
    ASSERT_EQ(m.gui->timers.size(), 1u);
    EXPECT_EQ(m.gui->timers[0]->id, game::GUI_TIMER_FIRST_NOTIFICATION);
    EXPECT_FLOAT_EQ(m.gui->timers[0]->seconds, 0.1f);
    // A second one while the first is queued does not restart the queue.
    m.gui->showNotification("Also quiet", nullptr, 0);
    EXPECT_EQ(m.gui->timers.size(), 1u);
    m.run(0.2f);
    EXPECT_EQ(bannerTops(*m.gui), std::vector<int>{38});
    m.run(3.0f);
    EXPECT_EQ(bannerTops(*m.gui), (std::vector<int>{38, 76}));
    // 5.7 s: both shown and no banner waits, so no call for the next is pending; a third
    // banner now still appears, below the others.
    m.run(2.5f);
    m.gui->showNotification("Late", nullptr, 0);
    m.run(0.2f);
    EXPECT_EQ(bannerTops(*m.gui), (std::vector<int>{38, 76, 114}));
    m.run(12.0f);
    EXPECT_TRUE(m.gui->notifications.empty());
}

TEST(Notifications, BannersWaitUnseenWhileTheWorldMapIsOpen) {
    MessageWorld m(2);
    m.gui->showNotification("A new task", nullptr, 0);
    m.run(1.0f);
    ASSERT_EQ(bannerTops(*m.gui).size(), 1u);
    gui::Widget* shown = m.gui->notifications.back()->container;
    EXPECT_TRUE(shown->isVisible());
    // The map opens: the banner goes out of sight and its time stands still.
    m.g.state = game::STATE_WORLD_MAP;
    m.gui->showNotification("Found a cove", nullptr, 0);
    m.run(20.0f);
    EXPECT_FALSE(shown->isVisible());
    ASSERT_EQ(m.gui->notifications.size(), 2u);
    EXPECT_FALSE(m.gui->notifications.front()->laidOut) << "the second waits to be shown";
    // Closed again, the first is seen for the rest of its time and the second follows.
    m.g.state = game::STATE_EXPLORATION;
    m.run(0.1f);
    EXPECT_TRUE(shown->isVisible());
    m.run(2.5f);
    EXPECT_EQ(bannerTops(*m.gui).size(), 2u);
    m.run(12.0f);
    EXPECT_TRUE(m.gui->notifications.empty());
}

// --- Notification log --------------------------------------------------------------------------

TEST(NotificationLog, LinesSlideInHoldByTheirLengthAndSlideOut) {
    MessageWorld m(1);
    Canvas canvas(640, 200);
    auto frameDrawn = [&](float dt) {
        m.g.frameTime = dt;
        m.gui->drawNotificationTexts(canvas.target());
    };
    struct Case {
        int length;
        float hold;
    };
    for (const Case c : {Case{12, 2.0f}, Case{25, 4.4f}}) {
        m.gui->addNotificationText(std::string(static_cast<size_t>(c.length), 'a'), nullptr);
        ASSERT_EQ(m.gui->notificationTexts.size(), 1u);
        EXPECT_EQ(m.gui->notificationTexts[0].icon, m.g.spriteManager->getSprite(0, SPRITES_NOTIFICATIONS));
        float t = 0;
        const float dt = 0.01f;
        while (!m.gui->notificationTexts.empty() && t < 10.0f) {
            frameDrawn(dt);
            t += dt;
        }
        // A quarter of a second in, the hold, about a seventh of a second out.
        EXPECT_NEAR(t, 0.25f + c.hold + 1.0f / 7.0f, 0.05f) << c.length;
    }
}

TEST(NotificationLog, EmptyTextsAndTheSettingNoAddNothing) {
    MessageWorld m(1);
    m.gui->addNotificationText("", nullptr);
    EXPECT_TRUE(m.gui->notificationTexts.empty());
    m.world.dir.write("conf.dat", "notifications=no\n");
    ASSERT_TRUE(m.g.config->load(m.world.dir.file("conf.dat")));
    m.gui->addNotificationText("Tune", nullptr);
    EXPECT_TRUE(m.gui->notificationTexts.empty());
}

TEST(NotificationLog, TheSoundManagerAnnouncesANewTuneInTheLog) {
    MessageWorld m(1);
    // The hook as the game connects it at start-up.
    m.g.soundManager->hooks.announce = [&](const std::string& text, SpriteRecord* icon) {
        m.gui->addNotificationText(text, icon);
    };
    m.soundOn();
    m.g.soundManager->playCurrentTrack();
    ASSERT_EQ(m.gui->notificationTexts.size(), 1u);
    EXPECT_EQ(m.gui->notificationTexts[0].text.front(), '^');
}

// --- Floating texts ----------------------------------------------------------------------------

TEST(FloatingTexts, TheirTextsAndLifetime) {
    const struct {
        int kind;
        double value;
        const char* text;
    } cases[] = {{0, 7.9, "-7"}, {0, 12.0, "-12"}, {1, 1.25, "+1.2 XP"}, {1, 3.0, "+3.0 XP"}};
    for (const auto& c : cases)
        EXPECT_EQ(game::floatingTextContent(game::FloatingText{c.kind, 0, 0, 0, c.value}), c.text) << c.text;
    EXPECT_EQ(game::floatingTextContent(game::FloatingText{2, 0, 0, 0, 0}), game::translate("hit_miss"));

    MessageWorld m(1);
    Canvas canvas(320, 240);
    m.gui->addFloatingText(0, 100, 200, 5);
    m.g.frameTime = 0.5f;
    for (int i = 0; i < 4; ++i) m.gui->drawFloatingTexts(canvas.target());
    // Two seconds of rising at 21 pixels a second, then gone at the next frame.
    ASSERT_EQ(m.gui->floatingTexts.size(), 1u);
    EXPECT_FLOAT_EQ(m.gui->floatingTexts[0]->y, 200 - 42);
    m.gui->drawFloatingTexts(canvas.target());
    EXPECT_TRUE(m.gui->floatingTexts.empty());
}
