// The HUD of the playing modes: the menu bar of every mode and, on the local map, the side
// column, the bottom bar and the experience bar; their places for the window size, the
// woodgrain filler of the side column, and the rebuild after the size or scale changed.
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/media/Contrast.h"
#include "core/media/SpriteManager.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "gui/windows/Panel.h"
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "ui/HudParts.h"

namespace game {

namespace {

// Menu ids of the HUD and the ids of the bottom bar.
enum HudId {
    MENU_FILE = 13,
    MENU_SETTINGS = 14,
    MENU_VIEW = 15,
    MENU_ACTIONS = 16,
    MENU_INVENTORY = 17,
    MENU_HELP = 19,
    MENU_PARTY = 20,
    ID_END_EXPEDITION = GUI_ID_END_EXPEDITION,
    ID_INFO_TEXT = 107,
};

constexpr int kPartyMenuWidth = 100; // scaled; the party menu does not widen to its entries
constexpr int kSideFillerGrains = 3; // woodgrain strokes in the box above the end-turn button
// The experience row's texts: 10 units high, ending a unit below the top of the bar's frame
// picture, whose light line (its row 2) stays clear of their plates.
constexpr int kXpTextTop = -9;
constexpr int kHudPanelFill = 3;    // the palette entry the side column's panels are filled with

struct MenuEntry {
    const char* key;
    int value;
};

// One menu of the bar: its fixed entries, or none when the game logic fills it as it opens.
struct MenuPlan {
    const char* titleKey;
    int id;
    std::vector<MenuEntry> entries;
    bool filledByLogic;
};

bool isLocalMap(int state) { return state == STATE_EXPLORATION || state == STATE_TUTORIAL; }

std::vector<MenuPlan> menuPlans(int state) {
    std::vector<MenuEntry> file;
    // The tutorial cannot be saved or left for another game.
    if (state != STATE_TUTORIAL) file = {{"menu_file_save", 1}, {"menu_file_load", 0}};
    file.push_back({"menu_file_return", 2});
    file.push_back({"menu_file_exit", 3});
    if (isLocalMap(state))
        return {{"menu_file", MENU_FILE, file, false},        {"menu_settings", MENU_SETTINGS, {}, true},
                {"menu_view", MENU_VIEW, {}, true},           {"menu_party", MENU_PARTY, {}, true},
                {"menu_actions", MENU_ACTIONS, {}, true},     {"menu_inv", MENU_INVENTORY, {}, true},
                {"menu_help", MENU_HELP, {{"menu_help_about", 6}}, false}};
    std::vector<MenuEntry> help;
    if (state == STATE_OVERWORLD) help.push_back({"menu_help_sail_overview", 5});
    help.push_back({"menu_help_about", 6});
    return {{"menu_file", MENU_FILE, file, false},
            {"menu_settings", MENU_SETTINGS, {}, true},
            {"menu_view", MENU_VIEW, {{"menu_view_map", 8}, {"menu_view_journal", 9}}, false},
            {"menu_help", MENU_HELP, help, false}};
}

// A pop-up menu starts closed. Its flag is stored directly: the once-per-frame guard of
// `setIsVisible` would otherwise refuse to open it in the frame it was built.
void startHidden(gui::Menu* menu) { menu->visible = false; }

void shadowLikeHudText(gui::Text* text) { text->setShadow(true, gui::SHADOW_BORDER, 3); }

// Every text below the widget that names no plate of its own stands on the entry `backdrop`.
void standTextsOn(gui::Widget* widget, int backdrop) {
    if (!widget) return;
    for (gui::Widget* child : widget->children) {
        if (child->getType() == gui::WIDGET_TEXT && static_cast<gui::Text*>(child)->backdropIndex < 0)
            static_cast<gui::Text*>(child)->backdropIndex = backdrop;
        if (child->getType() == gui::WIDGET_VALUE_BAR && static_cast<gui::ValueBar*>(child)->backdropIndex < 0)
            static_cast<gui::ValueBar*>(child)->backdropIndex = backdrop;
        standTextsOn(child, backdrop);
    }
}

void placeText(gui::Text* text, const sf::IntRect& rect) {
    if (!text) return;
    text->setPosition(rect.left, rect.top, true);
    text->setWidth(rect.width, true);
    text->setHeight(rect.height, true);
}

} // namespace

GUI::HudFrame GUI::hudFrame() const {
    const sf::Vector2u size = getScreenSize();
    return HudFrame{static_cast<int>(size.x), static_cast<int>(size.y), scaleFactor()};
}

void GUI::buildHUD() {
    gui::Widget* root = stateRoot();
    if (!host || !root) return;
    const int state = host->state();
    if (!isLocalMap(state) && state != STATE_TOWN && state != STATE_OVERWORLD) return;
    const auto [W, H, s] = hudFrame();
    gui::MenuPopulator* logicMenus = host->hudMenus();
    gui::TextSource* logicTexts = host->hudTexts();

    menuBar = createMenuBar(isLocalMap(state) ? W - (kHudSidePanelWidth + 1) * s : W);
    gui::BitmapFont* titleFont = host->fonts() ? host->fonts()->getFont(FONT_NORMAL) : nullptr;
    for (const MenuPlan& plan : menuPlans(state)) {
        gui::Menu* menu = createMenu(translate(plan.titleKey), plan.id);
        for (const MenuEntry& entry : plan.entries) menu->addItem(translate(entry.key), entry.value, 0);
        if (plan.filledByLogic) menu->populator = logicMenus;
        if (plan.id == MENU_PARTY) {
            menu->autoSize = false;
            menu->setWidth(kPartyMenuWidth * s, true);
        }
        const int titleWidth = (titleFont ? titleFont->measureText(menu->title).x : 0) + 6 * s;
        menuBar->addMenu(menu, titleWidth);
    }
    root->addWidget(menuBar);

    if (!isLocalMap(state)) {
        hudWidgets.push_back(menuBar);
        explorationHud = false;
        layoutHUD();
        return;
    }

    actionsMenu = createMenu(translate("menu_actions"), MENU_ACTIONS);
    actionsMenu->populator = logicMenus;
    startHidden(actionsMenu);
    root->addWidget(actionsMenu);
    hudWidgets.push_back(actionsMenu);
    hudWidgets.push_back(menuBar);

    buildSeasonHeader();
    buildPlayerPanel();
    buildInventoryPanel();
    buildGearPanel();

    // The bottom bar: end turn and end expedition under the side column, the status and info
    // lines over the map; the hidden party menu beside the side column.
    endTurnButton = createFramedButton(translate("end_turn_button"), sf::IntRect(W - 96 * s, H - 16 * s, 77 * s, 15 * s),
                                       IMAGE_PANEL_CORNER, GUI_ID_END_TURN);
    if (auto* title = dynamic_cast<gui::Text*>(endTurnButton->content)) title->setFont(FONT_BOLD1_B);
    endExpeditionButton = createImageButton(guiSprite(IMAGE_END_EXPEDITION), W - 18 * s, H - 16 * s, 17 * s, 15 * s,
                                            ID_END_EXPEDITION);
    const int mapWidth = W - kHudSidePanelWidth * s;
    statusText = createText(sf::IntRect(0, H - 24 * s, mapWidth, 5 * s), "", gui::TEXT_ALIGN_CENTER, -1);
    statusText->setFont(FONT_BOLD1);
    shadowLikeHudText(statusText);
    infoText = createText(sf::IntRect(0, H - 21 * s, mapWidth, 5 * s), "", gui::TEXT_ALIGN_CENTER, ID_INFO_TEXT);
    shadowLikeHudText(infoText);
    infoText->textSource = logicTexts;
    // Unscaled but for the side column: layoutHUD moves it to its final place.
    explorersMenu = createMenu("Explorers", MENU_PARTY);
    explorersMenu->autoSize = false;
    explorersMenu->setPosition(W - kHudSidePanelWidth * s - 184, 74, true);
    explorersMenu->setWidth(194, true);
    explorersMenu->setHeight(100, true);
    explorersMenu->populator = logicMenus;
    startHidden(explorersMenu);
    for (gui::Widget* widget : {static_cast<gui::Widget*>(endTurnButton), static_cast<gui::Widget*>(endExpeditionButton),
                                static_cast<gui::Widget*>(statusText), static_cast<gui::Widget*>(infoText),
                                static_cast<gui::Widget*>(explorersMenu)})
        root->addWidget(widget);
    hudWidgets.insert(hudWidgets.end(), {endTurnButton, infoText, statusText, explorersMenu, endExpeditionButton});

    // The experience bar; layoutHUD places its holder.
    xpContainer = createWidget(0, 0);
    xpContainer->addWidget(createImage(0, 0, guiSprite(IMAGE_XP_BAR)));
    // The row's texts end a unit above the frame's light line: their plates, a unit past the
    // words, then leave the bar's hole and its fill in sight, whatever the plate's colour.
    gui::Text* label = createText(sf::IntRect(9 * s, kXpTextTop * s, 80 * s, 10 * s), translate("experience_points"),
                                  gui::TEXT_ALIGN_LEFT, -1);
    label->vAlign = gui::TEXT_VALIGN_BOTTOM;
    label->setFont(FONT_BOLD1_B);
    shadowLikeHudText(label);
    xpContainer->addWidget(label);
    xpValueText = createText(sf::IntRect(12 * s + firstLineWidth(label), kXpTextTop * s, 60 * s, 10 * s), "37 / 300",
                             gui::TEXT_ALIGN_LEFT, hash("xpValue"));
    xpValueText->vAlign = gui::TEXT_VALIGN_BOTTOM;
    xpValueText->setFont(FONT_SMALL);
    shadowLikeHudText(xpValueText);
    xpValueText->textSource = logicTexts;
    xpContainer->addWidget(xpValueText);
    xpBar = createValueBar(5 * s, 3 * s, 285 * s);
    xpBar->minValue = 0.0;
    xpBar->maxValue = 100.0;
    xpBar->currentValue = 70.0;
    xpBar->drawFrame = false;
    xpBar->colorIndex = 1;
    xpBar->backdropIndex = kHudPanelFill; // the fill of the bar's frame
    xpContainer->addWidget(xpBar);
    xpLevelText = createText(sf::IntRect(188 * s, kXpTextTop * s, 100 * s, 10 * s), "Lvl. 1", gui::TEXT_ALIGN_RIGHT,
                             hash("xpLevel"));
    xpLevelText->vAlign = gui::TEXT_VALIGN_BOTTOM;
    xpLevelText->setFont(FONT_BOLD1_B);
    shadowLikeHudText(xpLevelText);
    xpLevelText->textSource = logicTexts;
    xpContainer->addWidget(xpLevelText);
    root->addWidget(xpContainer);
    hudWidgets.push_back(xpContainer);
    // The tutorial introduces experience later.
    if (state == STATE_TUTORIAL) xpContainer->setIsVisible(false);
    // A fresh player panel lists the selected member's actions at once.
    host->refreshActionBar();

    explorationHud = true;
    // The side column's texts stand on their panels' fill.
    for (gui::Widget* panel : std::initializer_list<gui::Widget*>{seasonHeader, playerPanel, inventoryPanel, gearPanel})
        standTextsOn(panel, kHudPanelFill);
    if (host->sprites()) paletteChanged(host->sprites()->currentPalette());
    layoutHUD();
}

std::vector<gui::Text*> GUI::mapTexts() const {
    std::vector<gui::Text*> texts;
    for (gui::Text* text : {statusText, infoText})
        if (text) texts.push_back(text);
    if (xpContainer)
        for (gui::Widget* child : xpContainer->children)
            if (child->getType() == gui::WIDGET_TEXT) texts.push_back(static_cast<gui::Text*>(child));
    return texts;
}

void GUI::paletteChanged(int palette) {
    // Light letters in a dark border on a dark plate read on the green, brown and grey land of
    // the other seasons; winter draws its snow in the palette's two light greys, which swallow
    // them, so there the letters are dark in a light border on a light plate. Light and dark are
    // the palette's lightest and darkest entries, the pair that stands out most; the plate keeps
    // a flower or a stone of the map from showing between the letters.
    const bool winter = palette == kSeasonWinter;
    const Palette* colours =
        host && host->sprites() ? host->sprites()->palette(host->sprites()->shownPalette(palette)) : nullptr;
    const int light = colours ? lightestEntry(*colours) : 0, dark = colours ? darkestEntry(*colours) : 3;
    for (gui::Text* text : mapTexts()) {
        text->colorIndex = winter ? dark : light;
        text->shadowColorIndex = winter ? light : dark;
        text->backdropIndex = text->shadowColorIndex;
        text->backdropPlate = true;
        text->tellPlace = true; // where its letters and their plate stand is told
    }
    for (gui::Widget* root : roots)
        if (root) fitToBackdrops(root, palette);
}

void GUI::fitToBackdrops(gui::Widget* widget, int palette) {
    const Palette* colours =
        host && host->sprites() ? host->sprites()->palette(host->sprites()->shownPalette(palette)) : nullptr;
    if (!widget || !colours) return;
    std::vector<gui::Widget*> open{widget};
    while (!open.empty()) {
        gui::Widget* next = open.back();
        open.pop_back();
        if (next->getType() == gui::WIDGET_TEXT) {
            auto* text = static_cast<gui::Text*>(next);
            if (text->backdropIndex >= 0) text->colorIndex = mostContrastingEntry(*colours, text->backdropIndex);
        } else if (next->getType() == gui::WIDGET_VALUE_BAR) {
            auto* bar = static_cast<gui::ValueBar*>(next);
            if (bar->backdropIndex >= 0) bar->colorIndex = uint16_t(mostContrastingEntry(*colours, bar->backdropIndex));
        }
        open.insert(open.end(), next->children.begin(), next->children.end());
    }
}

void GUI::layoutHUD() {
    if (!host) return;
    const int state = host->state();
    const auto [W, H, s] = hudFrame();
    if (isLocalMap(state)) {
        const int columnX = W - (kHudSidePanelWidth - 1) * s;
        const int mapWidth = W - kHudSidePanelWidth * s;
        for (gui::Widget* panel : {playerPanel, inventoryPanel, gearPanel, seasonHeader})
            if (panel) panel->setX(columnX, true);
        if (endTurnButton) endTurnButton->setPosition(columnX, H - 16 * s, true);
        if (endExpeditionButton) endExpeditionButton->setPosition(W - 18 * s, H - 16 * s, true);
        if (menuBar) menuBar->setWidth(W - (kHudSidePanelWidth + 1) * s, true);
        if (explorersMenu) explorersMenu->setX(W - 189 * s, true);
        // The action line stands above the experience row, whose texts share its old line, and
        // the status line above it: a long line ("Waiting for your turn in combat...") would
        // run into "Experience". Each is as high as a line of its font.
        placeText(statusText, sf::IntRect(0, H - 39 * s, mapWidth, 10 * s));
        placeText(infoText, sf::IntRect(0, H - 28 * s, mapWidth, 10 * s));
        if (xpContainer) xpContainer->setPosition((W - 392 * s + 2) / 2, H - 10 * s, true);
    }
    if (isLocalMap(state) || state == STATE_TOWN || state == STATE_OVERWORLD) layoutSidePanel();
}

void GUI::layoutSidePanel() {
    if (!host || !isLocalMap(host->state()) || !explorationHud) return;
    gui::Widget* root = stateRoot();
    if (sideFiller) {
        std::erase(hudWidgets, sideFiller);
        scheduleForDeletion(sideFiller);
        sideFiller = nullptr;
    }
    if (!root || !endTurnButton || !inventoryPanel) return;
    const auto [W, H, s] = hudFrame();
    // The filler takes what the panels above the end-turn button leave.
    const gui::Widget* lowest = gearPanel ? static_cast<gui::Widget*>(gearPanel) : inventoryPanel;
    const int inventoryBottom = topOf(lowest) + lowest->height;
    const int gap = topOf(endTurnButton) - inventoryBottom - s;
    if (gap < 1) return;

    sideFiller = createWidget(0, 0);
    gui::Panel* panel = createPanel(
        sf::IntRect(W - (kHudSidePanelWidth - 1) * s, H - gap - endTurnButton->height - s, 95 * s, gap - s),
        IMAGE_PANEL_CORNER_2);
    // The grain is decoration: the platform's generator, so the game's sequence stays untouched.
    int y = 7 * s + s * (std::rand() % 12);
    // A few grains, as in the box at scale 2: a tall box at scale 1 would otherwise fill with
    // rows of them.
    int grains = 0;
    while (y < gap - 5 * s && grains++ < kSideFillerGrains) {
        SpriteRecord* grain = guiSprite(IMAGE_WOODGRAIN_FIRST + std::rand() % 3);
        const int grainWidth =
            grain && grain->sprite ? static_cast<int>(grain->sprite->getLocalBounds().width * static_cast<float>(s)) : 0;
        const int room = (panel->width - grainWidth) / 3;
        // A grain as wide as the panel has no room to wander: it sits in the middle.
        const int x = room > 0 ? panel->width / 2 - room + std::rand() % (2 * room) : panel->width / 2;
        panel->addWidget(createImage(x, y - y % 2, grain));
        y += std::rand() % (28 * s) + 18 * s;
    }
    sideFiller->addWidget(panel);
    root->addWidget(sideFiller);
    hudWidgets.push_back(sideFiller);
}

void GUI::rebuildHUD() {
    clearRoots();
    buildHUD();
    if (host) host->hudRebuilt();
    dropStoryCloseCallback();
}

} // namespace game
