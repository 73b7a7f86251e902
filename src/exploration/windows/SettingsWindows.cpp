// The small windows of the settings and help menus: the jukebox, the scroll speed and the
// about window, with the settings menu's rows and the events that open them (SettingsWindows.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/SettingsWindows.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"
#include "gui/windows/Window.h"
#include "ui/layouts/FontManager.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

// Menus are told apart by these ids: populateMenu compares them with the menu itself,
// handleSettingsEvent with the parent of the list that sent the event.
constexpr int kFileMenuId = 13;
constexpr int kSettingsMenuId = 14;
constexpr int kHelpMenuId = 19;
// Compared with the value stored in the chosen row, not with the row's position in the help menu.
constexpr int kHelpAboutRow = 6;
// The handler checks the two window ids on a clicked button's parent, so a button elsewhere that
// reuses one of the small button numbers is not taken for one of these.
constexpr int kScrollSpeedWindowId = 119;
constexpr int kAboutWindowId = 122;
// The about window's page buttons and its two pages: the credits, then the map's keys.
constexpr int kAboutPreviousButton = 157;
constexpr int kAboutNextButton = 158;
// Hashed into the ids of the page widgets. The order is the meaning of aboutPage, and the number
// of names must match kAboutPageCount, which sizes the loops over this table.
constexpr const char* kAboutPageNames[] = {"aboutCredits", "aboutKeys"};
constexpr int kAboutPageCount = 2;
constexpr int kPlusButtonId = 131;
constexpr int kMinusButtonId = 132;
// Starting from a multiple of the step, the buttons walk 4, 8, 12 and so on up to 40. A stored
// value off that grid keeps its offset until an end of the range clamps it: 38 goes to 40, and
// from there down to 36.
constexpr int kScrollSpeedMin = 4;
constexpr int kScrollSpeedMax = 40;
constexpr int kScrollSpeedStep = 4;
// The value bar comes after the window's own frame and title bar.
constexpr size_t kScrollSpeedBarChild = 2;

// Pictures of the GUI group the windows show.

// The jukebox's rows: the tune's title key and its stream in the sound manager's playlist.
// Streams 2, 3, 4 and 7 are not offered.
struct JukeboxTune {
    const char* key;
    // Kept as the list row's value and compared with the sound manager's current track, so it must
    // be the playlist's number and not the row's position: the second row is stream 5.
    int track;
};
constexpr JukeboxTune kJukeboxTunes[] = {
    {"track_1", 1},   {"track_2", 5},   {"track_3", 6},   {"track_4", 8},   {"track_5", 9},
    {"track_6", 10},  {"track_7", 11},  {"track_8", 12},  {"track_9", 13},  {"track_10", 14},
    {"track_11", 15}, {"track_12", 16}, {"track_13", 17}, {"track_14", 18}, {"track_15", 19}};
// Taken from the table itself, so the random pick in showJukeboxWindow stays in range when tunes
// are added or removed.
constexpr int kJukeboxTuneCount = static_cast<int>(sizeof(kJukeboxTunes) / sizeof(kJukeboxTunes[0]));

// The build this is, as the about window names it; the main menu shows the same label.
constexpr const char* kAboutBuildLabel = "Dev Build 7";
// The trailing space separates it from the build label, which is appended directly behind it.
constexpr const char* kAboutPlatform = "Linux ";

// The keys of the local map the about window's second page lists: the key's name and the
// text key of what it does.
struct AboutKey {
    // Shown as it stands, while the meaning goes through translate.
    const char* name;
    const char* meaning;
};
// The page gives each entry one line of 11 units, starting at 50. The eleven entries put the last
// line at 160, so further ones need room above the Close button.
constexpr AboutKey kAboutKeys[] = {
    {"E", "about_key_end_turn"},   {"Shift+E", "about_key_end_turn_now"}, {"I", "about_key_inventory"},
    {"M", "about_key_world_map"},  {"J", "about_key_journal"},        {"R", "about_key_rest"},
    {"C", "about_key_camp"},       {"F", "about_key_flag"},           {"Tab", "about_key_next_member"},
    {"1-9", "about_key_step"},     {"F5, F6", "about_key_save_load"},
};

// The settings menu's rows: the title key, the name hashed into the row's code and the
// setting whose "yes" ticks it (null: the row opens a window and shows the disclosure mark).
struct SettingsRow {
    const char* key;
    // Its hash is the link between populateMenu, which stores it in the row, and
    // handleSettingsEvent, which looks for it. The two rows without a setting are matched there by
    // literal strings, so renaming their codes means changing both places.
    const char* code;
    const char* setting;
    // Such a row is still listed outside the exploration and tutorial states, but disabled.
    bool onlyOnLocalMap;
};
constexpr SettingsRow kSettingsRows[] = {
    {"menu_settings_scroll_speed", "settings_scroll_spd", nullptr, true},
    {"menu_settings_music", "settings_music", nullptr, false},
    {"menu_settings_sfx", "settings_sfx", "sfx", false},
    {"menu_settings_follow", "settings_view_follow", "viewfollow", true},
    {"menu_settings_map_scrolling", "settings_map_scroll", "mousemapscroll", true},
    {"menu_settings_inventory_scroll", "settings_inv_scroll", "mouseinvscroll", true},
    {"menu_settings_fullscreen", "settings_fullscreen", "fullscreen", false},
    {"menu_settings_notifications", "settings_notifications", "notifications", false},
};

// Null without a game or a sprite manager; the callers hand the result on unchecked as the
// picture.
SpriteRecord* settingsImage(Game* game, int index) {
    return game && game->spriteManager ? game->spriteManager->getSprite(index, SPRITES_GUI) : nullptr;
}

// Any value other than "yes" counts as off, and so does a missing config store.
bool settingIsOn(Game* game, const char* key) { return game && game->config && game->config->isValue(key, "yes"); }

// A window of the state's root with the id, unless it is already on its way out.
gui::Widget* openSettingsWindow(gui::Widget* root, int32_t id) {
    gui::Widget* window = root ? root->getWidgetWithID(id, false) : nullptr;
    // A closing window counts as absent, so a new one can be opened while the old one still waits
    // to be removed.
    return window && !window->pendingRemoval ? window : nullptr;
}

// The stored scroll step as a number (absent or unreadable: 0), clamped to the window's range.
int clampedScrollSpeed(Game* game) {
    const std::string text = game && game->config ? game->config->getValue("scrollspeed") : std::string();
    // strtol stops at the first character that is no digit and gives 0 for empty text. An absent
    // setting therefore ends up at 4, "12" stays 12 and "100" becomes 40.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, kScrollSpeedMin, kScrollSpeedMax));
}

// The preprocessor fills this in when this source file is compiled, so an incremental build that
// leaves the file alone keeps the earlier date.
std::string buildDateText() { return __DATE__; }

} // namespace

// --- Jukebox ---------------------------------------------------------------------------------

void SettingsWindows::showJukeboxWindow(Logic& logic, bool refreshOnly) {
    Game* game = logic.game;
    WindowKit* windows = game ? game->windows() : nullptr;
    if (!windows) return;
    const int s = scaleFactor();
    // Looked up afresh on each call, because no pointer to the window is kept. An open window
    // skips the loading below and just has its rows and buttons brought up to date.
    gui::Widget* window = openSettingsWindow(windows->getRootWidget(game->state), hash("jukeboxWnd"));
    if (!window) {
        // A refresh must not bring up a jukebox the player has not opened.
        if (refreshOnly) return;
        gui::Window* loaded = windows->loadInterface("jukebox");
        if (!loaded) return;
        // Later calls find the window by this id. One loaded under another id could not be
        // refreshed or recognised as open, so it is discarded.
        if (loaded->id != hash("jukeboxWnd")) {
            std::printf("Jukebox: the layout holds no window jukeboxWnd\n");
            windows->scheduleForDeletion(loaded);
            return;
        }
        // The button is 80 units wide and centred. Its top lies 13 units above the lower edge and
        // it is 18 high, so it hangs 5 units out of the window; the other two windows place Close
        // the same way.
        const int W = loaded->width, H = loaded->height;
        const int closeId = hash("closeJukebox");
        loaded->addWidget(windows->createButton(translate("close_button"),
                                            sf::IntRect(W / 2 - 40 * s, H - 13 * s, 80 * s, 18 * s), closeId,
                                            FONT_BOLD1_B));
        windows->addBinding(BINDING_CLOSE, loaded, closeId);
        window = loaded;
    }

    const bool musicOn = settingIsOn(game, "music");
    if (auto* list = dynamic_cast<gui::List*>(window->getWidgetWithID(hash("tunesList"), true));
        list && list->getDataSource()) {
        gui::ListDataSource* rows = list->getDataSource();
        // Without this a refresh would append the whole playlist a second time.
        rows->removeAllItems();
        for (const JukeboxTune& tune : kJukeboxTunes) rows->addItemIVal(translate(tune.key), tune.track, 0);
        // A starting suggestion from 0 to 14, which the loop below replaces if the current track
        // is in the list. It stays when the current track is one that is not offered, such as
        // stream 2.
        list->selectRow(std::rand() % kJukeboxTuneCount);
        // The fallback of -1 matches no tune, so without a sound manager no row is ticked.
        const int playing = game->soundManager ? game->soundManager->getCurrentTrack() : -1;
        for (int i = 0; i < rows->countItems(); ++i) {
            gui::ListDataItem* row = rows->getItemAtIndex(i);
            const bool isPlaying = row->iValue1 == playing;
            if (isPlaying) list->selectRow(i);
            // The tick needs both the current track and music switched on. With music off the row
            // is still selected, but carries no mark.
            row->accessoryType = isPlaying && musicOn ? gui::ACCESSORY_CHECKMARK_DARK : gui::ACCESSORY_NONE;
        }
    }
    // The cast gives null when the layout has no such button, and each button is then skipped on
    // its own.
    auto* play = dynamic_cast<gui::Button*>(window->getWidgetWithID(hash("playTuneBtn"), true));
    auto* mute = dynamic_cast<gui::Button*>(window->getWidgetWithID(hash("toggleMuteBtn"), true));
    if (play) {
        // The greyed picture is the whole look of the switched-off button: no cover goes over
        // it, since a framed cover is far larger than this small button.
        play->setImage(settingsImage(game, musicOn ? IMAGE_PLAY_MUSIC : IMAGE_PLAY_MUSIC_OFF));
        play->setIsEnabled(musicOn);
    }
    // The picture shows what a click would do, not the present state: the mute picture while music
    // is on.
    if (mute) mute->setImage(settingsImage(game, musicOn ? IMAGE_MUTE : IMAGE_UNMUTE));
}

// --- Scroll speed ----------------------------------------------------------------------------

void SettingsWindows::showScrollSpeedWindow(Logic& logic) {
    Game* game = logic.game;
    WindowKit* windows = game ? game->windows() : nullptr;
    gui::Widget* root = windows ? windows->getRootWidget(game->state) : nullptr;
    // Checked before anything is built, since the finished window needs a root to be attached to.
    if (!root) return;
    const int s = scaleFactor();
    // The window grows with the scaled content it holds, at scale 1 too: a window of scale 2's
    // size would stand mostly empty around it.
    const WindowRect rect = windows->getWindowRect(65 * s, WINDOW_MIDDLE_THIRD, 165 * s);
    gui::Window* window = windows->createWindow(sf::IntRect(rect.x, rect.y, rect.width, rect.height), 1,
                                            translate("scroll_speed"), kScrollSpeedWindowId);
    // Read back from the created window, so the buttons are placed against the size it really has.
    const int W = window->width, H = window->height;

    gui::ValueBar* bar = windows->createValueBar(8 * s, 28 * s, 92 * s);
    bar->minValue = kScrollSpeedMin;
    bar->maxValue = kScrollSpeedMax;
    // Clamped before it is shown, so an absent or out-of-range setting still starts the bar within
    // its limits. The stored value itself changes on the first click of a button.
    bar->currentValue = clampedScrollSpeed(game);
    bar->style = 1;
    // Must stay the first widget added here: handleSettingsEvent finds the bar by its child
    // position. With another widget in front, the cast there would fail and the plus and minus
    // buttons would do nothing.
    window->addWidget(bar);

    window->addWidget(windows->createButton("+", sf::IntRect(W - 57 * s, 25 * s, 20 * s, 18 * s), kPlusButtonId,
                                        FONT_BOLD1_B));
    // Plus covers W - 57 to W - 37 and minus W - 33 to W - 13 in scaled units, which leaves a gap
    // of 4 between them.
    window->addWidget(windows->createButton("-", sf::IntRect(W - 33 * s, 25 * s, 20 * s, 18 * s), kMinusButtonId,
                                        FONT_BOLD1_B));
    const int closeId = hash("closeScrlSpd");
    window->addWidget(windows->createButton(translate("close_button"),
                                        sf::IntRect(W / 2 - 42 * s, H - 13 * s, 84 * s, 18 * s), closeId,
                                        FONT_BOLD1_B));
    windows->addBinding(BINDING_CLOSE, window, closeId);
    root->addWidget(window);
}

// --- About -----------------------------------------------------------------------------------

void SettingsWindows::showAboutWindow(Logic& logic) {
    Game* game = logic.game;
    WindowKit* windows = game ? game->windows() : nullptr;
    gui::Widget* root = windows ? windows->getRootWidget(game->state) : nullptr;
    // Asking again while the window is open leaves it as it is, on the page the player had
    // reached.
    if (!root || openSettingsWindow(root, kAboutWindowId)) return;
    const int s = scaleFactor();
    const LocalizationMeta* meta = game->localization ? game->localization->getMeta() : nullptr;
    // An empty translator name means there is nobody to credit, and the extra pair of lines and
    // the taller window are both left out.
    const bool translated = meta && meta->translator[0] != '\0';
    // The 30 units of extra height match the shift t that moves the lower credits down.
    const WindowRect rect = windows->getWindowRect((translated ? 250 : 220) * s, WINDOW_MIDDLE_THIRD, 200 * s);
    gui::Window* window = windows->createWindow(sf::IntRect(rect.x, rect.y, rect.width, rect.height), 1,
                                            translate("title_about"), kAboutWindowId);
    const int W = window->width, H = window->height;

    window->addWidget(windows->createImage(W / 2, 39 * s, settingsImage(game, IMAGE_ABOUT_TITLE)));
    const int closeId = hash("aboutClose");
    window->addWidget(windows->createButton(translate("close_button"),
                                        sf::IntRect(W / 2 - 50 * s, H - 13 * s, 100 * s, 18 * s), closeId,
                                        FONT_BOLD1_B));
    windows->addBinding(BINDING_CLOSE, window, closeId);
    // The page buttons beside Close.
    window->addWidget(windows->createButton("<", sf::IntRect(W / 2 - 78 * s, H - 13 * s, 24 * s, 18 * s),
                                        kAboutPreviousButton, FONT_BOLD1_B));
    // Close reaches 50 units to either side of the middle. The page buttons cover 54 to 78 on each
    // side, leaving gaps of 4.
    window->addWidget(windows->createButton(">", sf::IntRect(W / 2 + 54 * s, H - 13 * s, 24 * s, 18 * s),
                                        kAboutNextButton, FONT_BOLD1_B));

    gui::Widget* pages[kAboutPageCount];
    for (int page = 0; page < kAboutPageCount; ++page) {
        // Each page is a container laid over the whole window from its corner, so its children use
        // the window's own coordinates and hiding the page hides them together.
        pages[page] = windows->createWidget(0, 0);
        pages[page]->setWidth(W, false);
        pages[page]->setHeight(H, false);
        // showAboutPage finds the pages through the same hash, so they must be named and added
        // before it is called below.
        pages[page]->id = hash(kAboutPageNames[page]);
        window->addWidget(pages[page]);
    }

    // The credits: pairs of lines, a heading in the normal font, then its text in the bold one.
    const int t = translated ? 30 * s : 0;
    struct AboutLine {
        // Measured from the top of the page and already scaled.
        int y;
        std::string text;
        int font;
    };
    std::vector<AboutLine> lines = {{50 * s, translate("credits_1_a"), FONT_NORMAL},
                                    {62 * s, translate("credits_1_b"), FONT_BOLD1_B},
                                    {82 * s, translate("credits_2_a"), FONT_NORMAL},
                                    {94 * s, translate("credits_2_b"), FONT_BOLD1_B}};
    if (translated) {
        // These two lines take the room freed by the shift: the build line moves from 120 to 150
        // units, behind the translator's name at 126.
        lines.push_back({114 * s, translate("credits_translated_by"), FONT_NORMAL});
        // strnlen stops at the end of the array, so a name that fills it without a closing zero is
        // not read past.
        lines.push_back({126 * s, std::string(meta->translator, strnlen(meta->translator, sizeof(meta->translator))),
                         FONT_BOLD1_B});
    }
    // Appended piece by piece: the chain of + made GCC 12 warn of a copy past the string's
    // inline buffer that never happens.
    std::string build = kAboutPlatform;
    build.append(kAboutBuildLabel).append(" (").append(buildDateText()).append(")");
    lines.push_back({120 * s + t, build, FONT_NORMAL});
    lines.push_back({137 * s + t, translate("credits_powered_by"), FONT_NORMAL});
    lines.push_back({149 * s + t, translate("credits_sfml"), FONT_BOLD1_B});
    // Each text box spans the full window width, so centring inside it centres the line in the
    // window whatever its length.
    for (const AboutLine& line : lines)
        pages[0]->addWidget(windows->createStyledText(3, line.font, sf::IntRect(0, line.y, W, 11 * s), line.text, -1,
                                                  gui::TEXT_ALIGN_CENTER));
    // The two picture buttons mirror each other about the middle: this one covers 30 to 7 units
    // left of it, the next one 7 to 30 units right.
    pages[0]->addWidget(windows->createImageButton(settingsImage(game, IMAGE_WEBSITE), W / 2 - 30 * s, 172 * s + t,
                                               23 * s, 25 * s, hash("visitWebsite")));
    pages[0]->addWidget(windows->createImageButton(settingsImage(game, IMAGE_SOCIAL), W / 2 + 7 * s, 172 * s + t, 23 * s,
                                               25 * s, hash("visitTwitter")));

    // The keys of the local map: the key right-aligned before what it does.
    int y = 50 * s;
    // Key names fill 6 to 54 units and end flush right; the meanings start at 60 and stop 6 units
    // before the right edge.
    for (const AboutKey& key : kAboutKeys) {
        pages[1]->addWidget(windows->createStyledText(3, FONT_BOLD1_B, sf::IntRect(6 * s, y, 48 * s, 11 * s), key.name, -1,
                                                  gui::TEXT_ALIGN_RIGHT));
        pages[1]->addWidget(windows->createStyledText(3, FONT_NORMAL, sf::IntRect(60 * s, y, W - 66 * s, 11 * s),
                                                  translate(key.meaning), -1, gui::TEXT_ALIGN_LEFT));
        y += 11 * s;
    }

    // Reset before the pages are shown, because aboutPage outlives the window and would otherwise
    // reopen it on the page last read.
    aboutPage = 0;
    showAboutPage(window);
    root->addWidget(window);
}

// Works from aboutPage alone, so callers set that first. All pages are hidden before one is shown,
// which makes the result independent of what was visible before.
void SettingsWindows::showAboutPage(gui::Widget* window) {
    if (!window) return;
    gui::Widget* pages[kAboutPageCount];
    for (int page = 0; page < kAboutPageCount; ++page) {
        pages[page] = window->getWidgetWithID(hash(kAboutPageNames[page]), false);
        if (pages[page]) pages[page]->setIsVisible(false);
    }
    // An index out of range or a page that was not found leaves every page hidden.
    if (aboutPage >= 0 && aboutPage < kAboutPageCount && pages[aboutPage]) pages[aboutPage]->setIsVisible(true);
}

// --- Menus and events ------------------------------------------------------------------------

void SettingsWindows::populateMenu(Logic& logic, gui::Menu* menu) {
    Game* game = logic.game;
    // The view menu's rows open the world map, the journal and the inventory window.
    if (menu && logic.inventoryWindow.populateViewMenu(logic, menu)) return;
    // Any other menu is left untouched.
    if (!menu || menu->id != kSettingsMenuId) return;
    // Rebuilt from the table each time, so ticks and disabled rows follow the present settings and
    // game state.
    menu->removeAllItems();
    const bool localMap = game && (game->state == STATE_EXPLORATION || game->state == STATE_TUTORIAL);
    for (const SettingsRow& row : kSettingsRows) {
        const uint8_t accessory = !row.setting                      ? gui::ACCESSORY_DISCLOSURE
                                  : settingIsOn(game, row.setting) ? gui::ACCESSORY_CHECKMARK
                                                                    : gui::ACCESSORY_NONE;
        // The hashed code becomes the row's value, which the handler reads back to recognise the
        // row whatever its translated title or position.
        gui::ListDataItem* item = menu->addItem(translate(row.key), hash(row.code), accessory);
        if (item && row.onlyOnLocalMap && !localMap) item->enabled = false;
    }
}

// Sorts events into three groups in turn: a chosen menu row, the about window's page buttons, and
// the scroll-speed buttons. The menu branch returns in every case, so the button checks below see
// no menu events.
bool SettingsWindows::handleSettingsEvent(Logic& logic, const gui::Event& event) {
    Game* game = logic.game;
    gui::Widget* source = event.source;
    if (!source || !game) return false;
    if (event.type == gui::EVENT_MENU_ITEM_CHOSEN && source->parent) {
        // The chosen row comes with the event; the menu may have cleared its selection already.
        auto* list = dynamic_cast<gui::List*>(source);
        // The event's first parameter is the row's index; the selected row is the fallback when
        // that index yields none.
        gui::ListDataSource* rows = list ? list->getDataSource() : nullptr;
        const gui::ListDataItem* row = rows ? rows->getItemAtIndex(event.param1) : nullptr;
        if (!row && list) row = list->getSelectedItem();
        if (!row) return false;
        const int menu = source->parent->id;
        // The two rows that open windows are handled before the loop over the settings, which
        // passes over rows without a setting.
        if (menu == kSettingsMenuId && row->iValue1 == hash("settings_music")) {
            logic.showJukeboxWindow(false);
            return true;
        }
        if (menu == kSettingsMenuId && row->iValue1 == hash("settings_scroll_spd")) {
            logic.settingsWindows.showScrollSpeedWindow(logic);
            return true;
        }
        if (menu == kSettingsMenuId) {
            for (const SettingsRow& settingsRow : kSettingsRows) {
                if (!settingsRow.setting || row->iValue1 != hash(settingsRow.code)) continue;
                // With nowhere to store the switch, the event is reported as not handled.
                if (!game->config) return false;
                game->config->toggle(settingsRow.setting);
                // Fullscreen is also applied at once. The value is read after the toggle, so the
                // window takes the new state; the other settings are just switched in the store.
                if (std::strcmp(settingsRow.setting, "fullscreen") == 0)
                    game->setFullscreen(game->config->isValue("fullscreen", "yes"));
                return true;
            }
        }
        if (menu == kFileMenuId) {
            // Load, save, back to the title, quit.
            switch (row->iValue1) {
            case 0:
                if (game->screenFlow()) game->screenFlow()->showLoadWindow();
                return true;
            case 1:
                if (game->screenFlow()) game->screenFlow()->showSaveWindow();
                return true;
            case 2:
                // Only requests the change of state; nothing is torn down while the event is still
                // being handled.
                game->pendingState = STATE_MAIN_MENU;
                return true;
            case 3:
                if (game->window) game->window->close();
                return true;
            default:
                return false;
            }
        }
        if (menu == kHelpMenuId && row->iValue1 == kHelpAboutRow) {
            logic.settingsWindows.showAboutWindow(logic);
            return true;
        }
        return false;
    }
    if (event.type == gui::EVENT_BUTTON_CLICKED && (source->id == kAboutPreviousButton || source->id == kAboutNextButton)) {
        gui::Widget* window = source->parent;
        if (!window || window->id != kAboutWindowId) return false;
        // The pages do not wrap round: "<" on the credits and ">" on the keys leave the page as it
        // is, yet the click still counts as handled.
        if (source->id == kAboutPreviousButton && aboutPage > 0) --aboutPage;
        if (source->id == kAboutNextButton && aboutPage < kAboutPageCount - 1) ++aboutPage;
        showAboutPage(window);
        return true;
    }
    if (event.type != gui::EVENT_BUTTON_CLICKED || (source->id != kPlusButtonId && source->id != kMinusButtonId))
        return false;
    gui::Widget* window = source->parent;
    // The size check must come before the child is indexed: the window needs at least three
    // children for position 2 to exist.
    if (!window || window->id != kScrollSpeedWindowId || window->children.size() <= kScrollSpeedBarChild) return false;
    auto* bar = dynamic_cast<gui::ValueBar*>(window->children[kScrollSpeedBarChild]);
    if (!bar) return false;
    if (source->id == kPlusButtonId && bar->currentValue < bar->maxValue) bar->currentValue += kScrollSpeedStep;
    if (source->id == kMinusButtonId && bar->currentValue > bar->minValue) bar->currentValue -= kScrollSpeedStep;
    // Catches a step past either end when the value was off the grid: 38 plus 4 gives 42, which is
    // cut back to 40.
    bar->currentValue = std::clamp<double>(bar->currentValue, kScrollSpeedMin, kScrollSpeedMax);
    // Stored on each click, so the window needs no confirming button and Close has nothing to
    // save.
    if (game->config) game->config->setInt("scrollspeed", static_cast<int>(bar->currentValue));
    return true;
}

} // namespace game
