// The inventory window "invWnd" of the selected member: the grid of its items, five quick
// slots, both hands and the armour slot, the selected item's details and the carrying
// capacity; its item popup, the drags onto its receivers and the wheel that steps the
// selection.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/CheckedFormat.h"
#include "core/text/Localization.h"
#include "core/text/StringUtils.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/items/ItemActions.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "story/Tutorial.h"
#include "ui/layouts/FontManager.h"
#include "ui/WindowKit.h"

namespace game {

namespace {
namespace invwindow {

// Builds and drives the inventory window from the selected member's pack and equipment. Toggling
// loads the layout, then a refresh fills it by removing the old item buttons and making new ones.
// Each item button carries its item's index in the pack in userInts[0], and clicks and the popup
// read it back, so the index holds only while the item list is unchanged. Click handlers just set
// selectedIndex and raise logic.inventoryDirty; they do not rebuild the grid themselves. Closed
// widgets are scheduled for deletion, not removed at once, so a lookup can still meet one that is
// pending.
constexpr int kBackpackButtonId = 153;
constexpr int kItemButtonId = InventoryWindow::kItemButtonId;
constexpr int kMarkerCountTextId = 55;
constexpr int kInventoryMenuId = 15;
constexpr int kInventoryMenuRow = 10;
constexpr int kViewMenuWorldMapRow = 8;
constexpr int kViewMenuJournalRow = 9;
constexpr int kGridColumns = 6;
// Unscaled pitch of the grid and the quick slots: a 16-unit button and a 1-unit gap. It is
// multiplied by scaleFactor() where it is used.
constexpr int kCell = 17;
// Only this many entries of member->quickSlots are drawn, so the array must hold at least five.
constexpr int kShownQuickSlots = 5;
constexpr int kShiftBesideView = 65;
// Pictures of the GUI group.
// Equipment slots of a member.
constexpr int kSlotLeft = 0;
constexpr int kSlotRight = 1;
constexpr int kSlotArmor = 2;
// One bit of the item's category, tested with & because the category can carry other bits too.
constexpr uint16_t kTwoHandedFlag = 0x2000;
// The saved hint bit of the first look into the pack, and when the hint shows.
constexpr int32_t kUsageHintBit = 0x1000;
constexpr float kUsageHintDelay = 0.3f;

// Gives null also for a member without an inventory or parameters, so callers that check the
// result may dereference both.
Player* selectedMember(Game* game) {
    Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
    return member && member->inventory && member->params ? member : nullptr;
}

// A window already scheduled for deletion counts as closed. Without that test, a toggle right
// after closing would close the same window again instead of loading a new one.
gui::Widget* openWindow(Game* game) {
    gui::Widget* root = game && game->windows() ? game->windows()->getRootWidget(game->state) : nullptr;
    gui::Widget* window = root ? root->getWidgetWithID(hash(kInventoryWindowName), false) : nullptr;
    return window && !window->pendingRemoval ? window : nullptr;
}

// A part of the window: a direct child of the window or of its "content".
gui::Widget* part(gui::Widget* window, const char* name) {
    if (!window) return nullptr;
    // A direct child wins over a part of the same name inside "content".
    if (gui::Widget* found = window->getWidgetWithID(hash(name), false)) return found;
    gui::Widget* content = window->getWidgetWithID(hash("content"), false);
    return content ? content->getWidgetWithID(hash(name), false) : nullptr;
}

// A part that is absent, or is not a gui::Text, is passed over silently, so a layout may leave a
// field out.
void setPartText(gui::Widget* window, const char* name, const std::string& text) {
    if (auto* shown = dynamic_cast<gui::Text*>(part(window, name))) shown->setText(text, 0);
}

SpriteRecord* guiSprite(Game* game, int index) {
    return game && game->spriteManager ? game->spriteManager->getSprite(index, SPRITES_GUI) : nullptr;
}

SpriteRecord* itemIcon(Game* game, int type) {
    return game && game->spriteManager ? game->spriteManager->getSprite(type, SPRITES_INVENTORY) : nullptr;
}

// Schedules the children (only the buttons with `buttonsOnly`), last to first.
void clearChildren(WindowKit* windows, gui::Widget* container, bool buttonsOnly) {
    if (!container) return;
    // The unsigned index is tested before it is decremented: the body sees size - 1 down to 0, and
    // an empty container runs it not at all.
    for (size_t i = container->children.size(); i-- > 0;) {
        gui::Widget* child = container->children[i];
        // Children already pending are not scheduled twice. With buttonsOnly the grid's other
        // children survive, which refresh relies on when it looks up "itemSelector" after
        // clearing.
        if (child->pendingRemoval || (buttonsOnly && child->type != gui::WIDGET_BUTTON)) continue;
        windows->scheduleForDeletion(child);
    }
}

// The item's name key as one key: herbs append the key of their kind.
std::string itemNameKey(const InventoryItem& item) {
    std::string key = itemDefinition(item.type).key;
    // A param1 at or above HERB_KEY_COUNT leaves the plain herb key instead of indexing past the
    // table.
    if (item.type == ITEM_TYPE_HERBS && item.param1 < HERB_KEY_COUNT) key += HerbKeys[item.param1];
    return key;
}

// What the selected item weighs: the flask with its water, a stack by its amount.
double shownWeight(const InventoryItem& item) {
    // With a flask of 0.5, water of 1.0 a unit and 2 units inside, this gives 2.5. A stack of 30
    // at 0.1 each gives 3.0. An amount of 0 on anything but a flask keeps the weight of a single
    // piece.
    double weight = itemDefinition(item.type).weight;
    const double amount = item.usableAmount();
    if (item.type == ITEM_TYPE_FLASK) weight += amount * itemDefinition(ITEM_TYPE_FRESH_WATER).weight;
    else if (amount > 0.0) weight *= amount;
    return weight;
}

} // namespace invwindow
} // namespace

using namespace invwindow;

int InventoryWindow::shiftBesideView(const gui::Widget& window, int scale) {
    // At scale 2 the limit is 130: a window at x 200 moves by 130, one at x 90 by 90 and so ends
    // at 0, and one at a negative x does not move.
    return std::clamp(window.x, 0, kShiftBesideView * scale);
}

void InventoryWindow::toggle(Logic& logic) {
    Game* game = logic.game;
    WindowKit* windows = game ? game->windows() : nullptr;
    if (!windows) return;
    if (gui::Widget* open = openWindow(game)) {
        logic.closeItemPopup();
        // wasOpen stays set here, so the next noteClosed still sees the closing and can set the
        // tutorial's flag.
        windows->scheduleForDeletion(open);
        return;
    }
    // In the tutorial the window stays shut until the supplies are taken, and a null tutorial
    // counts as not taken. The test follows the closing branch, so a window that is already open
    // can be closed regardless.
    if (game->state == STATE_TUTORIAL &&
        !(game->tutorial && game->tutorial->hasStepFlag(TUTORIAL_SUPPLIES_TAKEN)))
        return;
    gui::Window* window = windows->loadInterface("master_inv");
    if (!window) return;
    // Other methods find the window by this id. One loaded under a different id could be neither
    // refreshed nor toggled shut, so it is discarded.
    if (window->id != hash(kInventoryWindowName)) {
        std::printf("Inventory: the layout master_inv holds no window invWnd\n");
        windows->scheduleForDeletion(window);
        return;
    }
    wasOpen = true;
    // Has to follow loadInterface, because refresh looks the window up by its id and returns
    // without doing anything if there is none.
    logic.refreshInventoryWindow();
    const int s = scaleFactor();
    if (game->screens && game->screens->currentView != SCREEN_NONE) {
        // The shift goes into offsetX, so window->x, from which it is computed, keeps the layout's
        // position.
        window->offsetX = -shiftBesideView(*window, s);
        window->offsetY = 0;
    }
    if (auto* markers = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash("markerCount"), true))) {
        // From here on the widget answers to the numeric id; a later search for
        // hash("markerCount") no longer finds it.
        markers->id = kMarkerCountTextId;
        markers->textSource = &logic;
    }
    const int W = window->width, H = window->height;
    const int closeId = hash("closeInv");
    // The button starts 13 units above the lower edge and is 18 high, so it hangs 5 units over the
    // window's border. It shares its id with the BINDING_CLOSE registered below.
    window->addWidget(windows->createButton(translate("close_button"),
                                        sf::IntRect(W / 2 - 45 * s, H - 13 * s, 90 * s, 18 * s), closeId,
                                        FONT_BOLD1_B));
    windows->addBinding(BINDING_CLOSE, window, closeId);
}

void InventoryWindow::noteClosed(Logic& logic) {
    Game* game = logic.game;
    // wasOpen is cleared just below, so each closing is handled once however often this is called.
    if (!wasOpen || openWindow(game)) return;
    wasOpen = false;
    logic.closeItemPopup();
    if (game && game->state == STATE_TUTORIAL && game->tutorial)
        game->tutorial->stepFlags |= TUTORIAL_INVENTORY_CLOSED;
}

void InventoryWindow::closePopup(Logic& logic) {
    Game* game = logic.game;
    // The reference is dropped right after scheduling, so a second call before the deletion
    // schedules nothing and a new popup can take its place.
    if (popup && game && game->windows()) game->windows()->scheduleForDeletion(popup);
    popup = nullptr;
    popupFirstRelease = 0;
}

void InventoryWindow::refresh(Logic& logic) {
    Game* game = logic.game;
    gui::Widget* window = openWindow(game);
    WindowKit* windows = game ? game->windows() : nullptr;
    Player* member = selectedMember(game);
    if (!window || !windows || !member) return;
    // The popup belongs to a button that is about to be deleted, and its rows hold item indexes
    // that may have changed, so it goes first.
    logic.closeItemPopup();
    Inventory* inventory = member->inventory;
    const int s = scaleFactor();

    const double capacity = carryCapacity(member->params->attributes[ATTRIBUTE_STRENGTH]);
    // Not clamped: a capacity of 40 with a load of 45.5 shows -5.5.
    const double free = capacity - inventory->getTotalWeight();
    setPartText(window, "invSpace", formatTranslated("format_amount_units", "f", free));
    setPartText(window, "invCapa", formatTranslated("format_amount_units", "f", capacity));

    gui::Widget* grid = part(window, "gridBg");
    gui::Widget* quick = part(window, "gridBgQuick");
    // Indexed like member->equipment and gearTags below, so the order left, right, armour must
    // match kSlotLeft, kSlotRight and kSlotArmor.
    gui::Widget* slots[3] = {part(window, "slotHandLeft"), part(window, "slotHandRight"), part(window, "slotArmor")};
    clearChildren(windows, grid, true);
    clearChildren(windows, quick, true);
    for (gui::Widget* slot : slots) clearChildren(windows, slot, false);

    // One item can have several buttons at once, say in the grid, in a hand and in a quick slot.
    // They share the index in userInts[0], and the tag tells them apart.
    auto itemButton = [&](InventoryItem* item, int x, int y, const char* tag) -> gui::Button* {
        gui::Button* button = windows->createImageButton(itemIcon(game, item->type), x, y, 16 * s, 16 * s, kItemButtonId);
        button->userInts[0] = inventory->indexOf(item);
        button->tag = hash(tag);
        button->draggable = true;
        return button;
    };
    // Hands: a two-handed weapon shows a greyed copy in the other hand; fists only when both
    // hands stay empty.
    const char* gearTags[3] = {"gearLeft", "gearRight", "gearArmor"};
    bool handsShown = false;
    for (int hand : {kSlotLeft, kSlotRight}) {
        InventoryItem* item = member->equipment[hand];
        // An equipped item is shown only while the pack still holds it; otherwise indexOf would
        // leave the button a negative index.
        if (!item || inventory->indexOf(item) < 0) continue;
        if (slots[hand]) slots[hand]->addWidget(itemButton(item, 4 * s, 4 * s, gearTags[hand]));
        handsShown = true;
        gui::Widget* other = slots[hand == kSlotLeft ? kSlotRight : kSlotLeft];
        if (!(itemCategory(*item) & kTwoHandedFlag) || !other) continue;
        // The id -1 matches none of the ids in handleEvent, so the copy can neither select the
        // item nor open its popup.
        gui::Button* copy = windows->createImageButton(itemIcon(game, item->type), 4 * s, 4 * s, 16 * s, 16 * s, -1);
        copy->setIsEnabled(false);
        copy->draggable = false;
        copy->addWidget(windows->createImage(0, 0, guiSprite(game, IMAGE_ITEM_FRAME_GREYED)));
        other->addWidget(copy);
    }
    if (!handsShown)
        for (int hand : {kSlotLeft, kSlotRight}) {
            if (!slots[hand]) continue;
            gui::Button* fist = windows->createImageButton(guiSprite(game, IMAGE_UNARMED_FIST), 4 * s, 4 * s, 16 * s, 16 * s, -1);
            fist->setIsEnabled(false);
            slots[hand]->addWidget(fist);
        }
    if (InventoryItem* armour = member->equipment[kSlotArmor]; armour && slots[kSlotArmor] &&
                                                               inventory->indexOf(armour) >= 0)
        slots[kSlotArmor]->addWidget(itemButton(armour, 4 * s, 4 * s, gearTags[kSlotArmor]));

    gui::Widget* content = window->getWidgetWithID(hash("content"), false);
    gui::Widget* noItems = window->getWidgetWithID(hash("noItems"), false);
    // Equipment slots are already done at this point. Returning here also leaves the usage hint
    // unspent, so it waits for a refresh with items in the pack.
    if (inventory->items.empty()) {
        if (content) content->setIsVisible(false);
        if (noItems) noItems->setIsVisible(true);
        return;
    }
    gui::Widget* selector = grid ? grid->getWidgetWithID(hash("itemSelector"), false) : nullptr;
    // Hidden first and shown again only if the loop below meets the selected item, so no frame
    // stays behind around an old position.
    if (selector) {
        selector->setIsEnabled(false);
        selector->setIsVisible(false);
    }
    if (content) content->setIsVisible(true);
    if (noItems) noItems->setIsVisible(false);
    InventoryItem* selected = inventory->getSelectedItem();
    if (grid)
        for (size_t i = 0; i < inventory->items.size(); ++i) {
            InventoryItem* item = inventory->items[i];
            if (!item) continue;
            const int n = int(i);
            // Row by row, six to a row: item 8 at scale 2 lands in column 2, row 1, so x = 34 * 2
            // + 4 = 72 and y = 34 * 1 + 4 = 38.
            gui::Button* button = itemButton(item, kCell * s * (n % kGridColumns) + 2 * s,
                                             kCell * s * (n / kGridColumns) + 2 * s, "inv");
            grid->addWidget(button);
            if (item == selected && selector) {
                selector->setPosition(button->x + button->offsetX - 4 * s, button->y + button->offsetY - 4 * s, true);
                // The button's own offsets are already part of the position set above; a leftover
                // offset would shift the frame a second time.
                selector->offsetX = selector->offsetY = 0;
                selector->setIsVisible(true);
            }
        }
    // The buttons were added after the selector, so it is raised above them again.
    if (selector) selector->bringToFront();
    if (quick)
        for (int q = 0; q < kShownQuickSlots; ++q) {
            InventoryItem* item = member->quickSlots[q];
            if (!item || inventory->indexOf(item) < 0) continue;
            gui::Button* button = itemButton(item, 6 * s, kCell * s * q + 2 * s, "quick");
            // The slot number goes beside the pack index, which itemButton has already stored in
            // userInts[0].
            button->userInts[1] = q;
            quick->addWidget(button);
        }

    if (selected) {
        if (gui::Widget* amount = part(window, "itemAmount")) amount->setIsVisible(true);
        const double units = selected->usableAmount();
        // A flask shows its amount even when empty. Any other item with a param3 of 0 is shown as
        // one piece.
        if (selected->type == ITEM_TYPE_FLASK || selected->param3 != 0.0f)
            setPartText(window, "itemAmount", formatTranslated("format_amount_units", "f", units));
        else
            setPartText(window, "itemAmount", "1 " + translate("format_suffix_piece"));
        if (auto* name = dynamic_cast<gui::TitleBar*>(part(window, "itemName")))
            name->setTitle(translate(itemNameKey(*selected)), false);
        if (auto* icon = dynamic_cast<gui::Image*>(part(window, "selItemIco")))
            icon->setSprite(itemIcon(game, selected->type));
        setPartText(window, "itemWeight", formatTranslated("format_weight_units", "f", shownWeight(*selected)));
    }

    // Only exploration uses up the hint bit, so opening the window in the tutorial does not cost
    // the player the hint later.
    if (game->state == STATE_EXPLORATION && !(game->tipFlags & kUsageHintBit)) {
        game->tipFlags |= kUsageHintBit;
        game->mapNotices()->showInfoMessage(translate("inventory_usage_hint"), kUsageHintDelay);
    }
}

bool InventoryWindow::populateViewMenu(Logic& logic, gui::Menu* menu) {
    Game* game = logic.game;
    if (!menu || menu->id != kInventoryMenuId) return false;
    // Emptying the menu first keeps a repeated call from doubling the rows.
    menu->removeAllItems();
    if (!game || game->state != STATE_TUTORIAL) {
        menu->addItem(translate("menu_view_map"), kViewMenuWorldMapRow, gui::ACCESSORY_NONE);
        menu->addItem(translate("menu_view_journal"), kViewMenuJournalRow, gui::ACCESSORY_NONE);
    }
    menu->addItem(translate("menu_view_inventory"), kInventoryMenuRow, gui::ACCESSORY_NONE);
    return true;
}

// --- The item popup ------------------------------------------------------------------------

namespace {
namespace invwindow {

// The popup under an item button: the name in capitals, one row per offered action (its code
// and item index), an empty row and the dismiss row.
gui::Widget* buildItemPopup(Game* game, Logic& logic, gui::Widget* button, InventoryItem& item, int32_t index) {
    std::string title = translate(itemDefinition(item.type).key);
    if (item.type == ITEM_TYPE_HERBS && item.param1 < HERB_KEY_COUNT) title += translate(HerbKeys[item.param1]);
    const std::vector<ItemActionRow> actions = logic.getItemActionList(&item);
    std::vector<std::pair<std::string, int32_t>> rows;
    for (const ItemActionRow& action : actions) rows.emplace_back(action.title, action.code);
    gui::Window* popup = game->windows()->createItemPopup(button, utf8ToUpper(title), rows, hash("itemActsList"), index);
    // createItemPopup takes just a title and a code for each row, so every action's item index is
    // written into iValue2 afterwards. The action at position 0 sits in row 1.
    auto* list = popup ? dynamic_cast<gui::List*>(popup->getWidgetWithID(hash("itemActsList"), false)) : nullptr;
    // Row 0 is the header; the action rows follow in order.
    if (list)
        for (size_t i = 0; i < actions.size(); ++i)
            if (gui::ListDataItem* row = list->getDataSource()->getItemAtIndex(int(i) + 1)) row->iValue2 = actions[i].index;
    return popup;
}

} // namespace invwindow
} // namespace

// --- Events --------------------------------------------------------------------------------

bool InventoryWindow::handleEvent(Logic& logic, const gui::Event& event) {
    Game* game = logic.game;
    gui::Widget* source = event.source;
    if (!game || !source) return false;
    Player* member = selectedMember(game);
    const int32_t id = source->id;

    if (event.type == gui::EVENT_MENU_ITEM_CHOSEN && source->parent && source->parent->id == kInventoryMenuId) {
        auto* list = dynamic_cast<gui::List*>(source);
        gui::ListDataSource* rows = list ? list->getDataSource() : nullptr;
        const gui::ListDataItem* row = rows ? rows->getItemAtIndex(event.param1) : nullptr;
        // Falls back to the list's selection when the event's row number yields no row.
        if (!row && list) row = list->getSelectedItem();
        // Rows with another code return false, which leaves the map and journal rows to other
        // handlers.
        if (!row || row->iValue1 != kInventoryMenuRow) return false;
        logic.toggleInventoryWindow();
        return true;
    }
    if (event.type == gui::EVENT_BUTTON_CLICKED) {
        if (id == kBackpackButtonId) {
            logic.toggleInventoryWindow();
            return true;
        }
        // The backpack button above works without a selected member; everything from here on needs
        // an inventory.
        if (!member) return false;
        Inventory* inventory = member->inventory;
        if (id == kItemButtonId) {
            const int32_t index = source->userInts[0];
            // A button can outlive a change of the item list, so its index is checked. An index
            // out of range keeps the old selection, but the click is still consumed.
            if (index >= 0 && size_t(index) < inventory->items.size()) inventory->selectedIndex = index;
            logic.inventoryDirty = 1;
            return true;
        }
        const std::pair<const char*, int> gear[] = {
            {"btnEqL", kSlotLeft}, {"btnEqR", kSlotRight}, {"btnEqAm", kSlotArmor}};
        for (const auto& [name, slot] : gear) {
            if (id != hash(name)) continue;
            const int32_t index = inventory->indexOf(member->equipment[slot]);
            // An empty slot, or one whose item has left the pack, changes nothing, yet the click
            // counts as handled.
            if (member->equipment[slot] && index >= 0) {
                inventory->selectedIndex = index;
                logic.inventoryDirty = 1;
            }
            return true;
        }
        return false;
    }
    if (event.type == gui::EVENT_BUTTON_RIGHT_CLICKED && id == kItemButtonId && member) {
        // Compared before closeItemPopup clears the reference. Index and tag must both match:
        // after a right click on item 3 in the grid, one on the same item's "gearLeft" button
        // moves the popup there instead of just closing it.
        const bool sameButton = popup && popup->userInts[0] == source->userInts[0] &&
                                popup->userInts[1] == source->tag;
        // This local hides the member of the same name and speaks of the popup, not of the window.
        const bool wasOpen = popup != nullptr;
        logic.closeItemPopup();
        if (wasOpen && sameButton) return true;
        const int32_t index = source->userInts[0];
        if (index < 0 || size_t(index) >= member->inventory->items.size() || !member->inventory->items[size_t(index)])
            return true;
        popup = buildItemPopup(game, logic, source, *member->inventory->items[size_t(index)], index);
        // Kept for the sameButton comparison at the next right click.
        popup->userInts[1] = source->tag;
        popupFirstRelease = 0;
        return true;
    }
    if (event.type == gui::EVENT_ITEM_DROPPED) return logic.items.handleDrop(logic, source, event.param1);
    return false;
}

// --- The controller's operations -----------------------------------------------------------------

bool InventoryWindow::isOpen(Logic& logic) const {
    Game* game = logic.game;
    gui::Widget* root = game && game->windows() ? game->windows()->getRootWidget(game->state) : nullptr;
    return root && root->getWidgetWithID(hash(kInventoryWindowName), false);
}

// The window's own methods also go through these three, so a call such as logic.closeItemPopup()
// in refresh comes back to closePopup on the controller's inventoryWindow.
void Logic::toggleInventoryWindow() { inventoryWindow.toggle(*this); }
void Logic::closeItemPopup() { inventoryWindow.closePopup(*this); }
void Logic::refreshInventoryWindow() { inventoryWindow.refresh(*this); }

} // namespace game
