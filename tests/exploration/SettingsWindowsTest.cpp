// The windows of the settings and help menus: the jukebox follows the music setting and the
// playing tune, the scroll-speed window keeps its value within 4-40 and stores it, the about
// window opens once and makes room for a translator, the settings menu lists its eight
// rows and opens the windows, and every menu of the HUD closes once a row is chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExplorationWindowsFixture.h"
#include "GuiRoutingFixture.h"
#include "GuiWorld.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "exploration/menu/MenuBar.h"
#include "exploration/windows/Screens.h"
#include "exploration/windows/SettingsWindows.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"
#include "gui/windows/Window.h"
#include "map/party/Party.h"
#include "script/ScriptHost.h"
#include "ui/GUI.h"

namespace {

using namespace game;

// The jukebox's rows in order: the tune's stream.
const int kTuneStreams[15] = {1, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

class SettingsWindowsTest : public testsupport::ExplorationWindowsTest<> {
protected:
    // With the shipped settings: music on, scroll speed 8.
    SettingsWindowsTest() : ExplorationWindowsTest({"jukebox.gui"}) {}

    // Null while the window is closed. The helpers below use the result without a check, so a test
    // asserts on it before calling them.
    gui::Widget* jukebox() { return root()->getWidgetWithID(hash("jukeboxWnd"), false); }
    gui::List* tunes() { return dynamic_cast<gui::List*>(jukebox()->getWidgetWithID(hash("tunesList"), true)); }
    gui::Button* button(const char* name) {
        return dynamic_cast<gui::Button*>(jukebox()->getWidgetWithID(hash(name), true));
    }
    SpriteRecord* guiSprite(int index) { return g.spriteManager->getSprite(index, SPRITES_GUI); }
    // The cast is unchecked: the button's content has to be an image. Tests compare the returned
    // pointer with that of guiSprite(), not the pixels.
    const SpriteRecord* imageOf(gui::Button* b) { return static_cast<gui::Image*>(b->content)->getSprite(); }
    // Lets a test name a tune by its stream; the sound manager turns that into a playlist
    // position. Stream and row differ: stream 5 is row 1.
    void playStream(int stream) { g.soundManager->setPlaylistPosition(g.soundManager->indexOfTrack(stream)); }
    // Counts a row with any accessory at all as marked, so a test that cares about the kind of
    // tick has to check accessoryType itself.
    std::vector<int> markedRows() {
        std::vector<int> rows;
        gui::ListDataSource* data = tunes()->getDataSource();
        for (int i = 0; i < data->countItems(); ++i)
            if (data->getItemAtIndex(i)->accessoryType != gui::ACCESSORY_NONE) rows.push_back(i);
        return rows;
    }
    // Runs a GUI frame without a drawing target. Tests call it after scheduleForDeletion, since
    // the window goes with the frame and not with the request.
    void frame() { gui->updateAndDrawOn(nullptr, g.state); }
    // Hands the click straight to the controller and skips the GUI's own delivery. Tests that want
    // the delivery included use gui->sendEvent instead.
    void click(gui::Widget* source) {
        gui::Event event;
        event.type = gui::EVENT_BUTTON_CLICKED;
        event.source = source;
        logic->onEventGUI(event);
    }
};

// --- Jukebox ---------------------------------------------------------------------------------

TEST_F(SettingsWindowsTest, JukeboxListsTheFifteenTunesInOrderAndMarksThePlayingOne) {
    // The tune is set before the window opens, so the first filling of the list has to find it.
    playStream(13);
    logic->showJukeboxWindow(false);
    ASSERT_NE(jukebox(), nullptr);
    gui::ListDataSource* rows = tunes()->getDataSource();
    ASSERT_EQ(rows->countItems(), 15);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows->getItemAtIndex(i)->iValue1, kTuneStreams[i]);
        // Titles are numbered by row and not by stream: row 1 plays stream 5 but is called by
        // "track_2".
        EXPECT_EQ(rows->getItemAtIndex(i)->title, g.localization->translate("track_" + std::to_string(i + 1)));
    }
    // Stream 13 is the ninth row: selected and ticked, and no other row.
    EXPECT_EQ(tunes()->getSelectedRow(), 8);
    EXPECT_EQ(markedRows(), std::vector<int>{8});
    // markedRows() accepts any accessory, so the dark tick is checked on its own.
    EXPECT_EQ(rows->getItemAtIndex(8)->accessoryType, gui::ACCESSORY_CHECKMARK_DARK);
    EXPECT_TRUE(button("playTuneBtn")->isEnabled());
    // With music on, the play button shows sprite 175 and the mute button 177; with music off they
    // show 176 and 178, as the next test expects.
    EXPECT_EQ(imageOf(button("playTuneBtn")), guiSprite(175));
    EXPECT_EQ(imageOf(button("toggleMuteBtn")), guiSprite(177));
    // The close button sits on the bottom edge, centred.
    gui::Widget* close = jukebox()->getWidgetWithID(hash("closeJukebox"), false);
    ASSERT_NE(close, nullptr);
    // Half the window's width less 40 * s is the left edge of a button 80 * s wide whose middle is
    // the window's middle.
    EXPECT_EQ(close->x, jukebox()->width / 2 - 40 * s);
    EXPECT_EQ(close->y, jukebox()->height - 13 * s);
}

TEST_F(SettingsWindowsTest, JukeboxWithMusicOffShowsUnmuteAndADisabledPlayButtonAndNoMark) {
    // The setting changes before the window is opened, so this covers the first building of the
    // buttons and not a later refresh.
    g.config->setValue("music", "no");
    playStream(5);
    logic->showJukeboxWindow(false);
    ASSERT_NE(jukebox(), nullptr);
    EXPECT_TRUE(markedRows().empty());
    // The playing tune's row is still the selected one.
    EXPECT_EQ(tunes()->getSelectedRow(), 1);
    EXPECT_FALSE(button("playTuneBtn")->isEnabled());
    EXPECT_EQ(imageOf(button("playTuneBtn")), guiSprite(176));
    EXPECT_EQ(imageOf(button("toggleMuteBtn")), guiSprite(178));
    // Its greyed picture is all that shows: nothing is laid over it, so it has the children of
    // the mute button beside it, built the same way.
    EXPECT_EQ(button("playTuneBtn")->children.size(), button("toggleMuteBtn")->children.size());
}

TEST_F(SettingsWindowsTest, JukeboxOpensOnceAndARefreshFollowsTheMusicSetting) {
    playStream(1);
    logic->showJukeboxWindow(false);
    // The second call finds the window open and must not add another, hence the count of one
    // below.
    logic->showJukeboxWindow(false);
    EXPECT_EQ(openWithId(hash("jukeboxWnd")).size(), 1u);

    // Music switched off: a refresh takes the mark away and disables play; refreshing again
    // and switching back on leave the button's children as they were.
    const size_t children = button("playTuneBtn")->children.size();
    g.config->setValue("music", "no");
    // Refreshing twice in a row would show a picture or overlay that is added on each refresh: the
    // number of children would grow past the count taken above.
    logic->showJukeboxWindow(true);
    logic->showJukeboxWindow(true);
    EXPECT_TRUE(markedRows().empty());
    EXPECT_FALSE(button("playTuneBtn")->isEnabled());
    EXPECT_EQ(button("playTuneBtn")->children.size(), children);

    g.config->setValue("music", "yes");
    logic->showJukeboxWindow(true);
    frame();
    EXPECT_TRUE(button("playTuneBtn")->isEnabled());
    EXPECT_EQ(button("playTuneBtn")->children.size(), children);
    // The tune has not changed since the start: stream 1 is row 0, and its mark returns with the
    // music.
    EXPECT_EQ(markedRows(), std::vector<int>{0});
}

// The argument true asks for a refresh of an open jukebox, false for opening it. A refresh is
// tried both before the first opening and after a closing, since a window kept in mind from
// earlier could otherwise come back.
TEST_F(SettingsWindowsTest, ARefreshAloneNeverOpensTheJukebox) {
    logic->showJukeboxWindow(true);
    EXPECT_EQ(jukebox(), nullptr);
    logic->showJukeboxWindow(false);
    gui->scheduleForDeletion(jukebox());
    frame();
    logic->showJukeboxWindow(true);
    EXPECT_TRUE(openWithId(hash("jukeboxWnd")).empty());
}

TEST_F(SettingsWindowsTest, TheMuteButtonFlipsTheSettingAndTheJukeboxFollows) {
    playStream(6);
    logic->showJukeboxWindow(false);
    // Sent through the GUI, so the path from button to controller is covered as well. No frame
    // runs before the checks: setting, pictures and marks have to be up to date once the click has
    // been handled.
    gui->sendEvent(gui::EVENT_BUTTON_CLICKED, button("toggleMuteBtn"), 0);
    EXPECT_TRUE(g.config->isValue("music", "no"));
    EXPECT_EQ(imageOf(button("toggleMuteBtn")), guiSprite(178));
    EXPECT_FALSE(button("playTuneBtn")->isEnabled());
    EXPECT_TRUE(markedRows().empty());
    gui->sendEvent(gui::EVENT_BUTTON_CLICKED, button("toggleMuteBtn"), 0);
    EXPECT_TRUE(g.config->isValue("music", "yes"));
    EXPECT_EQ(imageOf(button("toggleMuteBtn")), guiSprite(177));
    // Stream 6 is the third tune, so the mark is back on row 2.
    EXPECT_EQ(markedRows(), std::vector<int>{2});
}

TEST_F(SettingsWindowsTest, AMissingJukeboxLayoutOpensNothing) {
    // The layout is removed before this test first asks for the window. The call has to come back
    // without a window and without a crash.
    std::filesystem::remove(world.dir.path() / "data" / "interfaces" / "jukebox.gui");
    logic->showJukeboxWindow(false);
    EXPECT_EQ(jukebox(), nullptr);
}

// --- Scroll speed ----------------------------------------------------------------------------

gui::ValueBar* scrollBar(gui::Widget* window) {
    // Finds the bar by its place among the children, so a widget put in before it breaks these
    // tests. A null window, too few children or a child of another type gives null, which the
    // callers assert on.
    return window && window->children.size() > 2 ? dynamic_cast<gui::ValueBar*>(window->children[2]) : nullptr;
}

// Values outside the range go to the nearer end: "100" shows 40 and "-12" shows 4. Text without a
// number, such as "fast", shows the lower end.
TEST_F(SettingsWindowsTest, ScrollSpeedIsClampedOnOpening) {
    const struct {
        const char* stored;
        double shown;
    } cases[] = {{"8", 8}, {"17", 17}, {"100", 40}, {"40", 40}, {"1", 4}, {"-12", 4}, {"", 4}, {"fast", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        g.config->setValue("scrollspeed", c.stored);
        logic->settingsWindows.showScrollSpeedWindow(*logic);
        // The window just opened is taken to be the last child of the root; the id check below
        // catches the case where it is not.
        gui::Widget* window = root()->children.back();
        ASSERT_EQ(window->id, 119);
        gui::ValueBar* bar = scrollBar(window);
        ASSERT_NE(bar, nullptr) << "the value bar is the third child";
        EXPECT_EQ(bar->currentValue, c.shown);
        EXPECT_EQ(bar->minValue, 4);
        EXPECT_EQ(bar->maxValue, 40);
        EXPECT_EQ(bar->style, 1);
        // Opening stores nothing.
        EXPECT_EQ(g.config->getValue("scrollspeed"), c.stored);
        // Each case needs a window built from its own stored value, so the old one is removed and
        // a frame run before the next round.
        gui->scheduleForDeletion(window);
        frame();
    }
}

// A step is four, cut off at the ends: 38 + 4 = 42 becomes 40, and 6 - 4 = 2 becomes 4. Values
// need not be multiples of four, so 17 goes down to 13.
TEST_F(SettingsWindowsTest, PlusAndMinusStepByFourWithinTheRangeAndStoreTheValue) {
    const struct {
        double start;
        int button;
        double after;
    } cases[] = {{8, 131, 12},  {36, 131, 40}, {38, 131, 40}, {40, 131, 40},
                 {12, 132, 8},  {4, 132, 4},   {6, 132, 4},   {17, 132, 13}};
    logic->settingsWindows.showScrollSpeedWindow(*logic);
    gui::Widget* window = root()->children.back();
    gui::ValueBar* bar = scrollBar(window);
    ASSERT_NE(bar, nullptr);
    gui::Widget* plus = window->getWidgetWithID(131, false);
    gui::Widget* minus = window->getWidgetWithID(132, false);
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.button == 131 ? " +" : " -"));
        // The start value is put in the bar and not in the settings. In the second case the
        // setting still holds 12 from the first, yet 36 has to become 40, so the step must count
        // from the bar.
        bar->currentValue = c.start;
        click(c.button == 131 ? plus : minus);
        EXPECT_EQ(bar->currentValue, c.after);
        // The value is stored as a whole number: "12", with no decimals from the bar's double.
        EXPECT_EQ(g.config->getValue("scrollspeed"), std::to_string(static_cast<int>(c.after)));
    }
}

// The stray button has id 131, the same as the real plus button, but stands in window 117. The
// button's id alone is therefore not enough for the controller to act on; the setting keeps the 8
// it starts with.
TEST_F(SettingsWindowsTest, PlusAndMinusOfAnotherWindowLeaveTheScrollSpeedAlone) {
    gui::Window* other = gui->createWindow(sf::IntRect(0, 0, 200, 100), 1, "Other", 117);
    gui::Button* plus = gui->createButton("+", sf::IntRect(10, 10, 20, 18), 131, 3);
    other->addWidget(plus);
    root()->addWidget(other);
    click(plus);
    EXPECT_EQ(g.config->getValue("scrollspeed"), "8");
}

// --- About -----------------------------------------------------------------------------------

std::vector<const gui::Text*> textsOf(const gui::Widget* window) {
    // Looks at direct children and keeps their order. The tests below pick lines by index, so the
    // order in which a page adds its texts matters to them.
    std::vector<const gui::Text*> texts;
    for (const gui::Widget* child : window->children)
        if (const auto* text = dynamic_cast<const gui::Text*>(child)) texts.push_back(text);
    return texts;
}

// The about window's pages: the credits and the keys.
gui::Widget* aboutPage(gui::Widget* about, const char* name) { return about->getWidgetWithID(hash(name), false); }

TEST_F(SettingsWindowsTest, AboutOpensOnceWithCreditsVersionAndLinks) {
    logic->settingsWindows.showAboutWindow(*logic);
    logic->settingsWindows.showAboutWindow(*logic);
    // Two openings in a row leave a single window 122.
    ASSERT_EQ(openWithId(122).size(), 1u);
    gui::Widget* about = openWithId(122)[0];
    EXPECT_EQ(about->height, 220 * s);
    EXPECT_EQ(about->width, 200 * s);
    gui::Widget* credits = aboutPage(about, "aboutCredits");
    ASSERT_NE(credits, nullptr);
    std::vector<std::pair<int, std::string>> lines;
    for (const gui::Text* text : textsOf(credits)) lines.emplace_back(text->y, text->text);
    // Without a translator there are seven lines: four of credits at 0 to 3, the build line at 4,
    // and the SFML credit last at 6.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], std::make_pair(50 * s, g.localization->translate("credits_1_a")));
    EXPECT_EQ(lines[3], std::make_pair(94 * s, g.localization->translate("credits_2_b")));
    EXPECT_EQ(lines[4].first, 120 * s);
    // rfind with position 0 tests for a prefix, so what follows the opening bracket is free to
    // vary.
    EXPECT_EQ(lines[4].second.rfind("Linux Dev Build 7 (", 0), 0u) << lines[4].second;
    EXPECT_EQ(lines[6], std::make_pair(149 * s, g.localization->translate("credits_sfml")));
    gui::Widget* site = credits->getWidgetWithID(hash("visitWebsite"), false);
    gui::Widget* social = credits->getWidgetWithID(hash("visitTwitter"), false);
    ASSERT_NE(site, nullptr);
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(site->y, 172 * s);
    EXPECT_EQ(social->x - site->x, 37 * s);

    // Closed, it opens again.
    gui->scheduleForDeletion(about);
    // The frame carries out the deletion; without it the old window could still count as open and
    // the next call would add nothing.
    frame();
    logic->settingsWindows.showAboutWindow(*logic);
    EXPECT_EQ(openWithId(122).size(), 1u);
}

TEST_F(SettingsWindowsTest, AboutMakesRoomForTheTranslatorOfTheLanguage) {
    // Both files have to exist before setLanguage is called. The first gives the heading's
    // wording, the second the translator's name that makes the extra lines appear.
    world.dir.write("data/localization/xx/strings.dat", "credits_translated_by: Put into words by\n");
    world.dir.write("data/localization/xx/meta.dat", "name: Test\ntranslator: Ada Quill\n");
    g.localization->setLanguage("xx");
    ASSERT_NE(g.localization->getMeta(), nullptr);
    logic->settingsWindows.showAboutWindow(*logic);
    ASSERT_EQ(openWithId(122).size(), 1u);
    gui::Widget* about = openWithId(122)[0];
    // The translator takes 30 * s: the height grows from 220 to 250, the build line moves from 120
    // to 150 and the website button from 172 to 202. A change to one of these numbers needs the
    // same change in the others.
    EXPECT_EQ(about->height, 250 * s);
    gui::Widget* credits = aboutPage(about, "aboutCredits");
    ASSERT_NE(credits, nullptr);
    std::vector<std::pair<int, std::string>> lines;
    for (const gui::Text* text : textsOf(credits)) lines.emplace_back(text->y, text->text);
    // The seven usual lines plus the heading and the name, which come in at 4 and 5 and push the
    // build line to 6.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4], std::make_pair(114 * s, std::string("Put into words by")));
    EXPECT_EQ(lines[5], std::make_pair(126 * s, std::string("Ada Quill")));
    EXPECT_EQ(lines[6].first, 150 * s);
    EXPECT_EQ(credits->getWidgetWithID(hash("visitWebsite"), false)->y, 202 * s);
}

// Buttons 157 and 158 page between the credits and the keys, one page shown at a time, and stop
// at either end; every opening starts on the credits.
TEST_F(SettingsWindowsTest, AboutPagesBetweenTheCreditsAndTheKeys) {
    logic->settingsWindows.showAboutWindow(*logic);
    ASSERT_EQ(openWithId(122).size(), 1u);
    gui::Widget* about = openWithId(122)[0];
    gui::Widget* credits = aboutPage(about, "aboutCredits");
    gui::Widget* keys = aboutPage(about, "aboutKeys");
    gui::Widget* previous = about->getWidgetWithID(157, false);
    gui::Widget* next = about->getWidgetWithID(158, false);
    // The pages and buttons are used directly from here on, so the test stops if one of the four
    // was not found.
    ASSERT_TRUE(credits && keys && previous && next);
    // The paging buttons stand on the window's lower edge beside Close, inside the window.
    for (const gui::Widget* button : {previous, next}) {
        EXPECT_EQ(button->y, about->height - 13 * s);
        EXPECT_GE(button->x, 0);
        EXPECT_LE(button->x + button->width, about->width);
    }

    const struct {
        int button;
        // The first step goes back from the first page and the third goes forward from the last;
        // both must change nothing. The last step ends on the keys page, which the checks after
        // the loop rely on.
        bool creditsShown;
    } steps[] = {{157, true}, {158, false}, {158, false}, {157, true}, {158, false}};
    EXPECT_TRUE(credits->isVisible());
    EXPECT_FALSE(keys->isVisible());
    for (const auto& step : steps) {
        click(step.button == 157 ? previous : next);
        EXPECT_EQ(credits->isVisible(), step.creditsShown) << step.button;
        EXPECT_EQ(keys->isVisible(), !step.creditsShown) << step.button;
    }
    // The controller's page number has to agree with what is shown: 0 would be the credits, 1 is
    // the keys.
    EXPECT_EQ(logic->settingsWindows.aboutPage, 1);

    // The keys page names each key of the map and what it does.
    std::vector<std::string> texts;
    for (const gui::Text* text : textsOf(keys)) texts.push_back(text->text);
    // The texts come in pairs, a key and then its meaning, so 22 texts are eleven keys. Index 20
    // is the key of the last pair.
    ASSERT_EQ(texts.size(), 22u);
    EXPECT_EQ(texts[0], "E");
    EXPECT_EQ(texts[1], g.localization->translate("about_key_end_turn"));
    EXPECT_EQ(texts[20], "F5, F6");
    for (const std::string& text : texts) EXPECT_FALSE(text.empty());

    // A 158 of another window pages nothing.
    gui::Window* other = gui->createWindow(sf::IntRect(0, 0, 200, 100), 1, "Other", 117);
    gui::Button* stray = gui->createButton("<", sf::IntRect(10, 10, 20, 18), 157, 3);
    other->addWidget(stray);
    root()->addWidget(other);
    // The stray button carries 157, which pages back. If the controller heeded it, the keys page
    // left open by the loop would be hidden.
    click(stray);
    EXPECT_TRUE(keys->isVisible());

    gui->scheduleForDeletion(about);
    frame();
    // The window was closed on the keys page, so this opening shows whether the page number is set
    // back to the first.
    logic->settingsWindows.showAboutWindow(*logic);
    ASSERT_EQ(openWithId(122).size(), 1u);
    EXPECT_TRUE(aboutPage(openWithId(122)[0], "aboutCredits")->isVisible()) << "a new opening shows the credits";
    EXPECT_FALSE(aboutPage(openWithId(122)[0], "aboutKeys")->isVisible());
}

// --- The settings and help menus -------------------------------------------------------------

TEST_F(SettingsWindowsTest, SettingsMenuListsItsEightRowsWithTheirTicks) {
    // The ticks are read from the settings when the menu is filled, so the values are set first.
    g.config->setValue("sfx", "yes");
    g.config->setValue("viewfollow", "no");
    g.config->setValue("mousemapscroll", "yes");
    // The capital letter is deliberate in the table: "Yes" does not count as "yes", and row 5 is
    // expected without a tick.
    g.config->setValue("mouseinvscroll", "Yes");
    g.config->setValue("fullscreen", "no");
    g.config->setValue("notifications", "yes");
    gui::Menu* menu = gui->createMenu("Settings", 14);
    logic->populateMenu(menu);
    // Filled twice (each opening fills it), it still holds eight rows.
    logic->populateMenu(menu);
    ASSERT_EQ(menu->countItems(), 8);
    const struct {
        const char* key;
        const char* code;
        // 2 stands on the two rows that open a window, 1 on a setting that is on and 0 on one that
        // is off.
        int accessory;
    } rows[] = {{"menu_settings_scroll_speed", "settings_scroll_spd", 2},
                {"menu_settings_music", "settings_music", 2},
                {"menu_settings_sfx", "settings_sfx", 1},
                {"menu_settings_follow", "settings_view_follow", 0},
                {"menu_settings_map_scrolling", "settings_map_scroll", 1},
                {"menu_settings_inventory_scroll", "settings_inv_scroll", 0},
                {"menu_settings_fullscreen", "settings_fullscreen", 0},
                {"menu_settings_notifications", "settings_notifications", 1}};
    gui::ListDataSource* data = menu->list->getDataSource();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(rows[i].key);
        const gui::ListDataItem* item = data->getItemAtIndex(i);
        EXPECT_EQ(item->title, g.localization->translate(rows[i].key));
        EXPECT_FALSE(item->title.empty());
        // A row carries the hash of its code text, not its position, as the value that tells it
        // apart.
        EXPECT_EQ(item->iValue1, hash(rows[i].code));
        EXPECT_EQ(item->accessoryType, rows[i].accessory);
        EXPECT_TRUE(item->enabled);
    }
    // Another menu is left as it is.
    gui::Menu* other = gui->createMenu("Party", 20);
    logic->populateMenu(other);
    EXPECT_EQ(other->countItems(), 0);
    // These menus were never added to the root, so the test deletes them itself.
    delete menu;
    delete other;
}

TEST_F(SettingsWindowsTest, OffTheLocalMapTheMapRowsOfTheSettingsMenuAreDisabled) {
    // The state is changed before the menu is filled, because the rows are enabled or disabled at
    // that moment.
    g.state = STATE_TOWN;
    gui::Menu* menu = gui->createMenu("Settings", 14);
    logic->populateMenu(menu);
    ASSERT_EQ(menu->countItems(), 8);
    std::vector<bool> enabled;
    for (int i = 0; i < 8; ++i) enabled.push_back(menu->list->getDataSource()->getItemAtIndex(i)->enabled);
    // Rows 0, 3, 4 and 5 are off: scroll speed, view follow, map scrolling and inventory
    // scrolling. Music, sound effects, fullscreen and notifications can still be chosen.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false, false, false, true, true}));
    delete menu;
}

TEST_F(SettingsWindowsTest, ChoosingMenuRowsOpensTheWindows) {
    gui::Menu* settings = gui->createMenu("Settings", 14);
    gui::Menu* help = gui->createMenu("Help", 19);
    root()->addWidget(settings);
    root()->addWidget(help);
    logic->populateMenu(settings);
    // The help menu gets its row by hand; the controller has to know it by the code 6.
    help->addItem("About", 6, 0);
    // The menu clears its selection as it closes: the row comes with the event.
    const auto choose = [&](gui::Menu* menu, int row) {
        menu->list->selectRow(-1);
        gui::Event event;
        event.type = gui::EVENT_MENU_ITEM_CHOSEN;
        // The source is the list inside the menu, not the menu itself, so the controller has to
        // find its way from the one to the other.
        event.source = menu->list;
        event.param1 = row;
        logic->onEventGUI(event);
    };
    choose(settings, 1);
    EXPECT_EQ(openWithId(hash("jukeboxWnd")).size(), 1u);
    choose(settings, 0);
    EXPECT_EQ(openWithId(119).size(), 1u);
    choose(help, 0);
    EXPECT_EQ(openWithId(122).size(), 1u);
    // The other rows open nothing.
    const size_t before = root()->children.size();
    // Row 2 switches the sound effects, so it changes a setting but adds no widget to the root.
    choose(settings, 2);
    EXPECT_EQ(root()->children.size(), before);
}

// The ticked rows switch their setting; the next opening of the menu shows the new tick.
TEST_F(SettingsWindowsTest, ChoosingATickedRowSwitchesItsSetting) {
    gui::Menu* settings = gui->createMenu("Settings", 14);
    root()->addWidget(settings);
    logic->populateMenu(settings);
    // A choice turns "yes" into "no" and another value into "yes", which is why "maybe" ends as
    // "yes".
    const struct {
        int row;
        const char* setting;
        const char* before;
        const char* after;
    } cases[] = {{2, "sfx", "yes", "no"},
                 {3, "viewfollow", "no", "yes"},
                 {4, "mousemapscroll", "yes", "no"},
                 {5, "mouseinvscroll", "maybe", "yes"},
                 {7, "notifications", "yes", "no"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // The setting is changed after the menu was filled, so the switch has to start from the
        // stored value and not from the tick the row shows.
        g.config->setValue(c.setting, c.before);
        gui::Event event;
        event.type = gui::EVENT_MENU_ITEM_CHOSEN;
        event.source = settings->list;
        event.param1 = c.row;
        logic->onEventGUI(event);
        EXPECT_EQ(g.config->getValue(c.setting), c.after);
        // Filling the menu again stands for its next opening; the tick is compared after that, not
        // right after the choice.
        logic->populateMenu(settings);
        EXPECT_EQ(settings->list->getDataSource()->getItemAtIndex(c.row)->accessoryType,
                  std::string(c.after) == "yes" ? 1 : 0);
    }
}

// --- Closing a menu after a choice ----------------------------------------------------------

class MenuChoiceTest : public SettingsWindowsTest {
protected:
    // The base comes first because it makes the GUI and controller used here. The controller then
    // joins the receivers of GUI events, since choose() in this class reports through the list and
    // does not call it directly.
    void SetUp() override {
        SettingsWindowsTest::SetUp();
        guitest::installLayouts(world, {"save_game.gui", "load_game.gui"});
        gui->buildHUD();
        g.guiReceivers.push_back(logic);
    }
    // A drawn frame: a menu shown in it may be hidden again from the next one on.
    void drawnFrame() { gui->updateAndDrawOn(&canvas.target(), g.state); }
    // The row chosen as a click on it reports it: the list's selection, through the menu.
    void choose(gui::Menu* menu, int row) {
        // Unlike the direct event in the earlier menu tests, this starts at the list and passes
        // through the menu. That is the path on which the menu closes, so calling onEventGUI here
        // would miss what these tests check.
        menu->list->selectRow(row);
        menu->list->eventSender->sendEvent(gui::EVENT_LIST_ITEM_SELECTED, menu->list, row);
    }
    guitest::Canvas canvas{1280, 1024};
};

// The reported case: "Music" opens the jukebox, and the settings menu does not stay open
// beside it.
TEST_F(MenuChoiceTest, ChoosingMusicOpensTheJukeboxAndClosesTheSettingsMenu) {
    ASSERT_NE(gui->menuBar, nullptr);
    gui::Menu* settings = gui->menuBar->menus[1];
    // The bar's index 1 and the menu's id 14 are separate numbers; this check stops the test if
    // the bar's order changes.
    ASSERT_EQ(settings->id, 14);
    gui->menuBar->openMenu(1);
    // The menu has to have been drawn once before the choice, as it may not be hidden before that.
    drawnFrame();
    ASSERT_EQ(gui->menuBar->getOpenMenuIndex(), 1);
    choose(settings, 1);
    EXPECT_EQ(openWithId(hash("jukeboxWnd")).size(), 1u);
    EXPECT_FALSE(settings->isVisible());
    // -1 means that no menu is open: the bar has to forget the menu as well as hide it.
    EXPECT_EQ(gui->menuBar->getOpenMenuIndex(), -1);
}

// Every menu of the bar and the two pop-up menus close after a choice, also when the row
// does nothing.
TEST_F(MenuChoiceTest, EveryMenuClosesAfterAChoice) {
    ASSERT_NE(gui->menuBar, nullptr);
    std::vector<gui::Menu*> menus(gui->menuBar->menus.begin(), gui->menuBar->menus.end());
    menus.push_back(gui->actionsMenu);
    menus.push_back(gui->explorersMenu);
    // Seven menus from the bar and the two pop-ups. A menu added to the bar changes this number.
    ASSERT_EQ(menus.size(), 9u);
    for (gui::Menu* menu : menus) {
        ASSERT_NE(menu, nullptr);
        SCOPED_TRACE(menu->id);
        menu->bringToFront();
        // Shown directly and not through the bar's openMenu, because the two pop-ups are not in
        // the bar.
        menu->setIsVisible(true);
        // A row no one answers, so that even an empty menu stays open to be chosen from.
        menu->addItem("Nothing", 9999, 0);
        drawnFrame();
        ASSERT_TRUE(menu->isVisible());
        // The row just added is the last one, whatever the menu held before.
        choose(menu, menu->countItems() - 1);
        EXPECT_FALSE(menu->isVisible());
        // One more frame makes sure that drawing does not bring the menu back.
        drawnFrame();
        EXPECT_FALSE(menu->isVisible());
    }
}

// The File menu's rows: save and load open their windows, "return" goes back to the title at
// the end of the frame.
TEST_F(MenuChoiceTest, TheFileMenuOpensTheSaveAndLoadWindowsAndReturnsToTheTitle) {
    ASSERT_NE(gui->menuBar, nullptr);
    gui::Menu* file = gui->menuBar->menus[0];
    ASSERT_EQ(file->id, 13);
    ASSERT_EQ(file->countItems(), 4);
    // Looks a row up by its code, so the test does not depend on the order of the rows. An unknown
    // code gives -1, no row is then chosen, and the check that follows fails.
    const auto rowWithCode = [&](int code) {
        for (int i = 0; i < file->countItems(); ++i)
            if (file->list->getDataSource()->getItemAtIndex(i)->iValue1 == code) return i;
        return -1;
    };
    choose(file, rowWithCode(1));
    EXPECT_EQ(openWithId(hash("saveWnd")).size(), 1u);
    choose(file, rowWithCode(0));
    EXPECT_EQ(openWithId(hash("loadWnd")).size(), 1u);
    // Saving and loading only open windows; no change of state may be waiting until "return" is
    // chosen.
    EXPECT_EQ(g.pendingState, STATE_NONE);
    choose(file, rowWithCode(2));
    // The choice leaves a request in pendingState; no frame is run here, so the request and not
    // the change itself is checked.
    EXPECT_EQ(g.pendingState, STATE_MAIN_MENU);
}

} // namespace
