// The side column's panels on the local map: the season header, the player panel with its three
// tabs and the inventory panel; and the operations that show a party member in them.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SpriteManager.h"
#include "core/text/CheckedFormat.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/windows/Panel.h"
#include "gui/controls/Separator.h"
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"
#include "map/party/Experience.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "ui/HudParts.h"

namespace game {

namespace {

// Ids of the panels' widgets that the updates reach.
enum PanelId {
    ID_PLAYER_PANEL = 23,
    ID_INVENTORY_PANEL = 24,
    ID_MEMBER_NAME = 26,
    ID_HEALTH_BAR = GUI_ID_HEALTH_BAR,
    ID_ENERGY_BAR = 32,
    ID_FOOD_BAR = 33,
    ID_DRINK_BAR = 34,
    ID_ATTRIBUTE_VALUE_FIRST = 35,
    ID_ATTRIBUTE_NAME_FIRST = 40,
    ID_ATTRIBUTE_NAME_LAST = 44,
    ID_TAB_TITLE_FIRST = 48, // actions, stats, skills
    ID_SKILL_LIST = 51,
    ID_ACTION_LIST = GUI_ID_ACTION_LIST,
    ID_TITLE_SEPARATOR = 53,
    ID_PROFESSION = 56,
    ID_MEMBER_ROLE = 58,
    ID_BACKPACK = 153,
    ID_GEAR_PANEL = 25,
    ID_GEAR_ICON_FIRST = 91, // left hand, right hand, armour
    ID_GEAR_VALUE_FIRST = 94,
    ID_ITEM_COUNT = 89,
    ID_FREE_SPACE = 90,
    ID_CALENDAR = 98,
    MENU_ITEM_ACTIONS = 18,
};

// Widget groups the tutorial's highlighting switches.
enum PanelGroup {
    GROUP_GEAR_LABEL = 10,
    GROUP_MEMBER_BUTTONS = 11,
    GROUP_INV_PLACEHOLDER = 15,
    GROUP_INV_BLINKER = 16,
};

enum PlayerTab { TAB_ACTIONS = 1, TAB_STATS = 2, TAB_SKILLS = 3 };

constexpr int kStrength = 0; // attribute index
constexpr int kListRows = 8;
constexpr int kListRowHeight = 9;

struct TabLook {
    int id;
    int active;
    int inactive;
};
constexpr TabLook kPlayerTabs[3] = {{GUI_ID_PLAYER_TAB_ACTIONS, IMAGE_ACTIONS_TAB_ACTIVE, IMAGE_ACTIONS_TAB_INACTIVE},
                                    {GUI_ID_PLAYER_TAB_STATS, IMAGE_ATTR_TAB_ACTIVE, IMAGE_ATTR_TAB_INACTIVE},
                                    {GUI_ID_PLAYER_TAB_SKILLS, IMAGE_SKILLS_TAB_ACTIVE, IMAGE_SKILLS_TAB_INACTIVE}};

// A picture is placed by its anchor, which may lie below its top edge.
int drawnTop(const gui::Image* image) {
    const SpriteRecord* sprite = image->sprite;
    if (!sprite || !sprite->sprite || image->centerOrigin) return topOf(image);
    return topOf(image) - static_cast<int>(sprite->sprite->getOrigin().y) * scaleFactor();
}

template <class T>
T* child(gui::Widget* parent, int id) {
    return parent ? dynamic_cast<T*>(parent->getWidgetWithID(id, false)) : nullptr;
}

void showWidget(gui::Widget* widget, bool visible) {
    if (widget) widget->setIsVisible(visible);
}

void setBar(gui::ValueBar* bar, double value) {
    if (bar) bar->currentValue = std::max(bar->minValue, std::min(value, bar->maxValue));
}

} // namespace

// --- Building ----------------------------------------------------------------------------------

void GUI::buildSeasonHeader() {
    gui::Widget* root = stateRoot();
    if (!root) return;
    const auto [W, H, s] = hudFrame();
    seasonHeader = createPanel(sf::IntRect(W - 96 * s, s, 95 * s, 28 * s), IMAGE_PANEL_CORNER);
    seasonHeader->addWidget(createImage(seasonHeader->width / 2, 3 * s, guiSprite(IMAGE_SIDEBAR_TITLE)));
    gui::Text* calendar =
        createText(sf::IntRect(0, 18 * s, seasonHeader->width, 8 * s), "", gui::TEXT_ALIGN_CENTER, ID_CALENDAR);
    calendar->textSource = host ? host->hudTexts() : nullptr;
    seasonHeader->addWidget(calendar);
    root->addWidget(seasonHeader);
    hudWidgets.push_back(seasonHeader);
}

void GUI::buildPlayerPanel() {
    gui::Widget* root = stateRoot();
    if (!root) return;
    const auto [W, H, s] = hudFrame();
    // Built one column further in; layoutHUD puts it in line with the other panels.
    playerPanel = createPanel(sf::IntRect(W - kHudSidePanelWidth * s + 2, 30 * s, 95 * s, 204 * s), IMAGE_PANEL_CORNER);
    playerPanel->id = ID_PLAYER_PANEL;
    root->addWidget(playerPanel);
    gui::Panel& panel = *playerPanel;
    const int pw = panel.width;
    const int middle = kHudSidePanelWidth * s / 2;
    auto add = [&panel](auto* widget) {
        panel.addWidget(widget);
        return widget;
    };
    auto label = [&](const sf::IntRect& rect, const std::string& text, int hAlign, int id, int font) {
        gui::Text* made = add(createText(rect, text, hAlign, id));
        made->setFont(font);
        return made;
    };

    add(createText(sf::IntRect(9 * s, s, pw - 18 * s, 13 * s), "Name Surname", gui::TEXT_ALIGN_CENTER, ID_MEMBER_NAME));
    nameOrnament = add(createImage(middle, 14 * s, guiSprite(IMAGE_NAME_ORNAMENT)));
    gravestoneImage = add(createImage(pw / 2, 90 * s, guiSprite(IMAGE_GRAVESTONE)));
    gui::Image* portrait = add(createImage(middle, 50 * s, guiSprite(IMAGE_PORTRAIT)));
    struct BarPlan {
        int id, x, y;
        double blink;
        uint16_t color;
    };
    // The bars' frames are one picture drawn over them; each bar stands in its frame's hole,
    // 5 and 44 units in and 5 and 10 down, from where the picture really stands (pictures keep
    // to even pixels).
    gui::Image* frames = createImage(3 * s, 89 * s, guiSprite(IMAGE_PANEL_PARAMS));
    const int left = frames->x + 5 * s, right = frames->x + 44 * s;
    const int upper = frames->y + 5 * s, lower = frames->y + 10 * s;
    const BarPlan bars[4] = {{ID_HEALTH_BAR, left, upper, 20.0, 1},
                             {ID_ENERGY_BAR, right, upper, 20.0, 2},
                             {ID_FOOD_BAR, left, lower, 15.0, 1},
                             {ID_DRINK_BAR, right, lower, 15.0, 2}};
    gui::ValueBar* made[4] = {};
    for (int i = 0; i < 4; ++i) {
        made[i] = add(createValueBar(bars[i].x, bars[i].y, 40 * s));
        made[i]->id = bars[i].id;
        made[i]->blinkThreshold = bars[i].blink;
        made[i]->colorIndex = bars[i].color;
        made[i]->drawFrame = false;
        made[i]->tellPlace = true; // a driver watches the fill where the game says the bar stands
    }
    add(frames);
    // The bars' names: above the upper pair, below the lower pair. Each stands on a plate of the
    // panel's fill, which reaches a unit past its words: the plate ends at the frame's line
    // round the bars (a unit outside each bar) and covers neither that line nor a bar, whatever
    // the font's height at the scale.
    const char* barKeys[4] = {"player_panel_health", "player_panel_energy", "player_panel_food", "player_panel_drink"};
    for (int i = 0; i < 4; ++i) {
        const bool above = i < 2;
        const int y = above ? topOf(made[i]) - 10 * s : topOf(made[i]) + 6 * s;
        gui::Text* name = label(sf::IntRect(bars[i].x, y, 40 * s, 8 * s), translate(barKeys[i]),
                                i % 2 == 0 ? gui::TEXT_ALIGN_LEFT : gui::TEXT_ALIGN_RIGHT, -1, FONT_SMALL);
        name->vAlign = above ? gui::TEXT_VALIGN_BOTTOM : gui::TEXT_VALIGN_TOP;
        name->colorIndex = 0;
        name->backdropPlate = true;
    }
    add(createImageButton(guiSprite(IMAGE_PREVIOUS_MEMBER), 5 * s, 46 * s, 8 * s, 8 * s, GUI_ID_PREVIOUS_MEMBER))->group =
        GROUP_MEMBER_BUTTONS;
    add(createImageButton(guiSprite(IMAGE_NEXT_MEMBER), pw - 13 * s, 46 * s, 8 * s, 8 * s, GUI_ID_NEXT_MEMBER))->group =
        GROUP_MEMBER_BUTTONS;
    // The member stands in front of the portrait's landscape.
    add(createImage(middle, drawnTop(portrait) + 30 * s, guiSprite(IMAGE_REGULAR_MEMBER)))->id = ID_MEMBER_ROLE;
    // At the foot of its place, so its capitals keep a row clear of the portrait's frame above.
    label(sf::IntRect(0, 67 * s, kHudSidePanelWidth * s, 10 * s), "Class", gui::TEXT_ALIGN_CENTER, ID_PROFESSION,
          FONT_SMALL)
        ->vAlign = gui::TEXT_VALIGN_BOTTOM;
    const char* tabKeys[3] = {"char_tab_actions", "char_tab_stats", "char_tab_skills"};
    for (int i = 0; i < 3; ++i)
        label(sf::IntRect(pw - 48 * s, 115 * s, 45 * s, 10 * s), translate(tabKeys[i]), gui::TEXT_ALIGN_RIGHT,
              ID_TAB_TITLE_FIRST + i, FONT_BOLD1_B);
    add(createSeparator(3 * s, 120 * s, 25 * s, 0))->id = ID_TITLE_SEPARATOR;
    for (int i = 0; i < static_cast<int>(ATTRIBUTE_COUNT); ++i) {
        const int y = 124 * s + 9 * s * i;
        add(createText(sf::IntRect(5 * s, y, 50 * s, 9 * s), translate(AttributeKeys[i]), gui::TEXT_ALIGN_LEFT,
                       ID_ATTRIBUTE_NAME_FIRST + i));
        add(createText(sf::IntRect(pw - 24 * s, y, 20 * s, 9 * s), "3", gui::TEXT_ALIGN_RIGHT,
                       ID_ATTRIBUTE_VALUE_FIRST + i))
            ->colorIndex = 2;
    }
    // The tab buttons stick out to the left of the panel.
    for (int i = 0; i < 3; ++i)
        add(createImageButton(guiSprite(kPlayerTabs[i].active), -10 * s, (120 + 16 * i) * s, 13 * s, 15 * s,
                              kPlayerTabs[i].id));
    for (int id : {ID_SKILL_LIST, ID_ACTION_LIST}) {
        gui::List* list = add(createList(2 * s, 124 * s, 91 * s, kListRows, nullptr, 0));
        list->id = id;
        list->rowHeight = kListRowHeight;
        list->setHeight(list->heightForRows(kListRows), true);
        list->rowTextIndent = 0;
        list->separators = false;
        list->setScrollButtonSize(7 * s, 9 * s);
        // The skills are only shown; the actions are chosen without a lasting highlight.
        list->selectable = id == ID_ACTION_LIST;
        if (id == ID_ACTION_LIST) list->showSelection = false;
    }
    hudWidgets.push_back(playerPanel);
    selectPlayerPanelTab(TAB_ACTIONS);
}

void GUI::buildInventoryPanel() {
    gui::Widget* root = stateRoot();
    if (!root || !playerPanel) return;
    const auto [W, H, s] = hudFrame();
    const int top = topOf(playerPanel) + playerPanel->height + s;
    inventoryPanel = createPanel(sf::IntRect(W - 96 * s, top, 95 * s, 48 * s), IMAGE_PANEL_CORNER);
    inventoryPanel->id = ID_INVENTORY_PANEL;
    root->addWidget(inventoryPanel);
    hudWidgets.push_back(inventoryPanel);
    gui::Panel& panel = *inventoryPanel;

    gui::Separator* line = createSeparator(3 * s, 7 * s, 39 * s, 0);
    line->group = GROUP_GEAR_LABEL;
    panel.addWidget(line);
    gui::Text* gear = createText(sf::IntRect(playerPanel->width - 53 * s, 2 * s, 49 * s, 9 * s), translate("gear"),
                                 gui::TEXT_ALIGN_RIGHT, -1);
    gear->setFont(FONT_BOLD1_B);
    gear->group = GROUP_GEAR_LABEL;
    panel.addWidget(gear);
    panel.addWidget(createImageButton(guiSprite(IMAGE_BACKPACK_BUTTON), 4 * s, 11 * s, 32 * s, 33 * s, ID_BACKPACK));
    struct TextPlan {
        int y, id, color, font;
        std::string text;
    };
    const TextPlan texts[4] = {{12 * s, -1, 1, FONT_SMALL, translate("inv_panel_items")},
                               {19 * s, ID_ITEM_COUNT, 0, 0, "0"},
                               {29 * s, -1, 1, FONT_SMALL, translate("inv_panel_space")},
                               {36 * s, ID_FREE_SPACE, 0, 0, "10.0 u."}};
    for (const TextPlan& plan : texts)
        panel.addWidget(createStyledText(plan.color, plan.font, sf::IntRect(39 * s, plan.y, 50 * s, 8 * s), plan.text,
                                         plan.id, gui::TEXT_ALIGN_LEFT));
    // The 4 stays unscaled.
    gui::Image* placeholder = createImage(panel.width / 2 - 4, panel.height / 2 + 4 * s, guiSprite(IMAGE_INV_PLACEHOLDER));
    placeholder->group = GROUP_INV_PLACEHOLDER;
    placeholder->setIsVisible(false);
    panel.addWidget(placeholder);
    gui::Image* blinker = createImage(0, 0, guiSprite(IMAGE_INV_BLINKER));
    blinker->group = GROUP_INV_BLINKER;
    blinker->setIsVisible(false);
    panel.addWidget(blinker);
    gui::Image* frame = createImage(s, 8 * s, guiSprite(IMAGE_ITEM_FRAME));
    panel.addWidget(frame);

    // The line ends 8s before the label, however long its translation.
    line->setWidth(kHudSidePanelWidth * s - line->x - line->offsetX - firstLineWidth(gear) - 8 * s, true);

    SpriteRecord* firstItem = host && host->sprites() ? host->sprites()->getSprite(1, SPRITES_INVENTORY) : nullptr;
    itemImage = createImage(4 * s, 4 * s, firstItem);
    frame->addWidget(itemImage);

    // Stays where it is built when the window is resized; it goes with the HUD, so that a new
    // HUD leaves no hidden copy of it behind.
    itemActionsMenu = createMenu("Actions", MENU_ITEM_ACTIONS);
    itemActionsMenu->setPosition(W - 100 * s, 200 * s, false);
    itemActionsMenu->setWidth(90 * s, false);
    itemActionsMenu->setHeight(50 * s, false);
    itemActionsMenu->layout();
    itemActionsMenu->populator = host ? host->hudMenus() : nullptr;
    itemActionsMenu->visible = false; // closed, and free to open in this frame
    root->addWidget(itemActionsMenu);
    hudWidgets.push_back(itemActionsMenu);
}

void GUI::buildGearPanel() {
    gui::Widget* root = stateRoot();
    if (!root || !inventoryPanel) return;
    const auto [W, H, s] = hudFrame();
    constexpr int kGearPanelHeight = 13;
    const int top = topOf(inventoryPanel) + inventoryPanel->height + s;
    gearPanel = createPanel(sf::IntRect(W - 96 * s, top, 95 * s, kGearPanelHeight * s), IMAGE_PANEL_CORNER);
    gearPanel->id = ID_GEAR_PANEL;
    root->addWidget(gearPanel);
    hudWidgets.push_back(gearPanel);
    gui::Panel& panel = *gearPanel;
    // Three columns: the two hands, then the armour; an icon and its value on a badge. The
    // controller writes the values and hides an icon while its slot is empty.
    constexpr int kColumnLeft = 5, kColumnStride = 30, kBadgeOffset = 10, kBadgeWidth = 14, kBadgeHeight = 9;
    constexpr int kTop = 2;
    const int icons[3] = {IMAGE_ATTACK_ICON, IMAGE_ATTACK_ICON, IMAGE_ARMOR_ICON};
    for (int i = 0; i < 3; ++i) {
        const int x = (kColumnLeft + i * kColumnStride) * s;
        gui::Image* icon = createImage(x, kTop * s, guiSprite(icons[i]));
        icon->id = ID_GEAR_ICON_FIRST + i;
        panel.addWidget(icon);
        panel.addWidget(createImage(x + kBadgeOffset * s, kTop * s, guiSprite(IMAGE_EQUIPMENT_VALUE_BG)));
        gui::Text* value = createStyledText(0, FONT_SMALL,
                                            sf::IntRect(x + kBadgeOffset * s, kTop * s, kBadgeWidth * s, kBadgeHeight * s),
                                            "", ID_GEAR_VALUE_FIRST + i, gui::TEXT_ALIGN_CENTER);
        value->textSource = host ? host->hudTexts() : nullptr;
        panel.addWidget(value);
    }
}

// --- Tabs --------------------------------------------------------------------------------------

void GUI::selectPlayerPanelTab(int tab) {
    selectedPlayerTab = tab;
    if (!playerPanel || tab < TAB_ACTIONS || tab > TAB_SKILLS) return;
    gui::Button* buttons[3];
    for (int i = 0; i < 3; ++i) buttons[i] = child<gui::Button>(playerPanel, kPlayerTabs[i].id);
    // The chosen tab is drawn over the panel's edge, the others under it.
    if (buttons[tab - 1]) buttons[tab - 1]->bringToFront();
    for (int i = 0; i < 3; ++i)
        if (i != tab - 1 && buttons[i]) buttons[i]->sendToBack();
    for (int i = 0; i < 3; ++i)
        if (buttons[i])
            buttons[i]->setImage(guiSprite(i == tab - 1 ? kPlayerTabs[i].active : kPlayerTabs[i].inactive));
}

void GUI::selectInventoryPanelTab(int tab) {
    selectedInventoryTab = tab;
    if (tab != 1 && tab != 2) return;
    gui::Button* items = child<gui::Button>(inventoryPanel, GUI_ID_INVENTORY_TAB_ITEMS);
    gui::Button* info = child<gui::Button>(inventoryPanel, GUI_ID_INVENTORY_TAB_INFO);
    gui::Button* front = tab == 1 ? items : info;
    gui::Button* back = tab == 1 ? info : items;
    if (front) front->bringToFront();
    if (back) back->sendToBack();
    if (items) items->setImage(guiSprite(tab == 1 ? IMAGE_ITEMS_TAB_ACTIVE : IMAGE_ITEMS_TAB_INACTIVE));
    if (info) info->setImage(guiSprite(tab == 2 ? IMAGE_INFO_TAB_ACTIVE : IMAGE_INFO_TAB_INACTIVE));
    showWidget(inventoryItemsPage, tab == 1);
    showWidget(inventoryInfoPage, tab == 2);
}

// --- Contents ----------------------------------------------------------------------------------

void GUI::updateInventorySpace(Inventory* inventory) {
    Player* member = selectedMember();
    if (!inventoryPanel || !inventory || !member) return;
    const double free = carryCapacity(member->params->attributes[kStrength]) - inventory->getTotalWeight();
    if (auto* space = child<gui::Text>(inventoryPanel, ID_FREE_SPACE))
        space->setText(formatTranslated("format_inv_empty_space", "f", free), 0);
    if (auto* count = child<gui::Text>(inventoryPanel, ID_ITEM_COUNT))
        count->setText(std::to_string(inventory->items.size()), 0);
    if (!itemImage) return;
    const InventoryItem* selected = inventory->getSelectedItem();
    if (!selected) {
        itemImage->setIsVisible(false);
        return;
    }
    if (host && host->sprites()) itemImage->setSprite(host->sprites()->getSprite(selected->type, SPRITES_INVENTORY));
    itemImage->setIsVisible(true);
}

void GUI::updateExperienceBar(Player* member) {
    if (!xpContainer || !xpBar || !member) return;
    // Until the experience curve gives the level's bounds, the bar keeps its range.
    double lower = xpBar->minValue;
    double upper = xpBar->maxValue;
    getLevelXpBounds(member, &lower, &upper);
    xpBar->minValue = lower;
    xpBar->maxValue = upper;
    setBar(xpBar, member->params->xp);
}

void GUI::updatePlayerPanel(Player* member) {
    if (!member) return;
    updateExperienceBar(member);
    const SPlayerParameters& params = *member->params;
    const bool alive = (params.flags & MEMBER_DEAD) == 0;
    const int state = host ? host->state() : STATE_MAIN_MENU;
    if ((state != STATE_EXPLORATION && state != STATE_TUTORIAL) || !playerPanel) return;
    gui::Panel& panel = *playerPanel;
    const int tab = selectedPlayerTab;

    // The name, its ornament and the gravestone stay; the rest shows a living member. The tab
    // buttons change places among the children, so the three are known by what they are.
    gui::Widget* name = panel.getWidgetWithID(ID_MEMBER_NAME, false);
    for (gui::Widget* widget : panel.children)
        if (widget != name && widget != nameOrnament && widget != gravestoneImage) widget->setIsVisible(alive);
    for (int id = ID_ATTRIBUTE_VALUE_FIRST; id <= ID_ATTRIBUTE_NAME_LAST; ++id)
        showWidget(panel.getWidgetWithID(id, false), tab == TAB_STATS && alive);
    showWidget(panel.getWidgetWithID(ID_SKILL_LIST, false), tab == TAB_SKILLS && alive);
    showWidget(panel.getWidgetWithID(ID_ACTION_LIST, false), tab == TAB_ACTIONS && alive);
    for (int i = 0; i < 3; ++i) showWidget(panel.getWidgetWithID(ID_TAB_TITLE_FIRST + i, false), tab == i + 1 && alive);

    // The line beside the title ends 7s before the shown title.
    const int s = scaleFactor();
    const int titleId = ID_TAB_TITLE_FIRST + (tab == TAB_ACTIONS ? 0 : tab == TAB_STATS ? 1 : 2);
    if (gui::Widget* line = panel.getWidgetWithID(ID_TITLE_SEPARATOR, false))
        line->setWidth(kHudSidePanelWidth * s - line->x - line->offsetX -
                           firstLineWidth(child<gui::Text>(&panel, titleId)) - 7 * s,
                       true);

    if (tab == TAB_SKILLS) {
        auto* skills = child<gui::List>(&panel, ID_SKILL_LIST);
        if (skills && skills->dataSource) {
            skills->dataSource->removeAllItems();
            for (uint8_t skill : params.learnedSkills) {
                if (skill == 0) break;
                if (skill >= SKILL_KEY_COUNT) continue; // no such skill: nothing to name
                gui::ListDataItem* row = skills->dataSource->addItem(translate(SkillKeys[skill]), 0);
                row->valueText = std::to_string(params.skillLevels[skill]);
                row->valueColor = 2;
            }
        }
        panel.setGroupVisible(GROUP_GEAR_LABEL, true);
    } else {
        panel.setGroupVisible(GROUP_GEAR_LABEL, false);
    }

    showWidget(gravestoneImage, !alive);
    for (const TabLook& look : kPlayerTabs) showWidget(panel.getWidgetWithID(look.id, false), alive);

    if (name) static_cast<gui::Text*>(name)->setTextCut(params.getName());
    if (auto* profession = child<gui::Text>(&panel, ID_PROFESSION))
        profession->setText(params.profession < PROFESSION_COUNT ? translate(ProfessionKeys[params.profession]) : "", 0);
    if (auto* role = child<gui::Image>(&panel, ID_MEMBER_ROLE))
        role->setSprite(guiSprite((params.flags & MEMBER_LEADER) ? IMAGE_LEADER_MEMBER : IMAGE_REGULAR_MEMBER));

    // A member on no vessel, or a dead one, cannot take the party back to sea.
    if (endExpeditionButton) {
        const bool canSail = params.vesselID != -1 && alive;
        endExpeditionButton->setIsEnabled(canSail);
        endExpeditionButton->setImage(guiSprite(canSail ? IMAGE_END_EXPEDITION : IMAGE_END_EXPEDITION_OFF));
    }
    if (!alive) return;

    if (tab == TAB_STATS)
        for (int i = 0; i < static_cast<int>(ATTRIBUTE_COUNT); ++i)
            if (auto* value = child<gui::Text>(&panel, ID_ATTRIBUTE_VALUE_FIRST + i))
                value->setText(std::to_string(params.attributes[i]), 0);

    auto* health = child<gui::ValueBar>(&panel, ID_HEALTH_BAR);
    auto* energy = child<gui::ValueBar>(&panel, ID_ENERGY_BAR);
    if (health) health->maxValue = params.maxHealth;
    if (energy) energy->maxValue = params.maxEnergy;
    setBar(health, params.health);
    setBar(energy, params.energy);
    setBar(child<gui::ValueBar>(&panel, ID_FOOD_BAR), params.food);
    setBar(child<gui::ValueBar>(&panel, ID_DRINK_BAR), params.water);
}

void GUI::setStatusText(const std::string& text) {
    statusString = text;
    if (statusText) statusText->setText(text, 0);
}

void GUI::enableWidget(gui::Widget* widget) {
    if (!widget) return;
    widget->setIsEnabled(true);
    if (!widget->children.empty()) scheduleForDeletion(widget->children.back());
}

} // namespace game
