/*
 * Shows the open campsite or ship deck: a painted scene, a window with the goods stored there and
 * a popup of actions for one item. showScreen swaps views through close and open, with the caller
 * storing the object beforehand. The grid shows only items that count, so cell numbers and
 * inventory indexes differ; the selection, the buttons and the popup all carry inventory indexes.
 * After the storage changes, the grid is rebuilt before the selection is clamped. The object and
 * widgets may vanish between frames, so both are checked against the registry of live objects
 * before use.
 */
#include "exploration/windows/Screens.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/SharedTables.h"
#include "core/media/AnimatingSprite.h"
#include "core/media/AudioDevice.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/text/StringUtils.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/items/ContainerItems.h"
#include "exploration/windows/InventoryWindow.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "ui/WindowKit.h"
#include "world/Weather.h"

namespace game {

namespace {

// Pictures of the screens group.
enum ScreenImage {
    // The values are positions in the screens group and go to screensSprite as indexes, so they
    // must follow the order in which the pictures are loaded.
    SCREEN_IMAGE_CAMP_BACKGROUND = 0,
    SCREEN_IMAGE_CAMP_FOGGY = 1,
    SCREEN_IMAGE_CAMP_FOREGROUND = 2,
    SCREEN_IMAGE_TENT = 3,
    SCREEN_IMAGE_FIREPLACE = 4,
    SCREEN_IMAGE_DECK_BACKGROUND = 5,
    SCREEN_IMAGE_DECK_FOGGY = 6,
    SCREEN_IMAGE_RAILING = 7,
    SCREEN_IMAGE_RAIN_ON_WATER = 8,
    SCREEN_IMAGE_CAMP_WINTER = 9,
    SCREEN_IMAGE_FIRE_ANIMATION = 10,
    SCREEN_IMAGE_CAMP_CAVE = 11,
};

// Pictures of the GUI group the window uses.

// The fire animation: six frames of 40 x 128 pixels.
constexpr int kScreensFireFrameWidth = 40;
constexpr int kScreensFireFrameHeight = 128;
constexpr int kScreensFireFrames = 6;
// Six frames of 0.12 seconds make one pass of 0.72 seconds.
constexpr float kScreensFireFrameSeconds = 0.12f;

constexpr int kScreensWinterSeason = 3;
// Width of one border picture: the frame repeats it along the top and bottom.
constexpr int kScreensBorderTileWidth = 431;

// The order of the tests matters: pendingRemoval is read only once the registry has confirmed the
// widget, since the pointer may outlive it. A widget already on its way out counts as gone.
bool screensWidgetLive(gui::Widget* widget) {
    return widget && isScriptObjectLive(widget, ScriptObjectKind::Widget) && !widget->pendingRemoval;
}

// Null stands for a missing sprite manager, an index outside the group or a record without a
// picture. drawScreenSprite then draws nothing, so a missing picture leaves a gap in the scene and
// does not stop the frame.
SpriteRecord* screensSprite(const Game* game, int index, int group) {
    if (!game || !game->spriteManager) return nullptr;
    const std::vector<SpriteRecord*>& sprites = game->spriteManager->groupSprites(group);
    if (index < 0 || size_t(index) >= sprites.size()) return nullptr;
    SpriteRecord* record = sprites[size_t(index)];
    return record && record->sprite ? record : nullptr;
}

// A picture of the group at (x, y) (its anchor there) at scale (sx, sy).
void drawScreenSprite(sf::RenderTarget& target, const Game* game, int index, int group, float x, float y, float sx,
                      float sy) {
    SpriteRecord* record = screensSprite(game, index, group);
    if (!record) return;
    // Scale and position are set on a copy, so the record's own sprite, which others may draw too,
    // keeps its state.
    sf::Sprite sprite(*record->sprite);
    sprite.setScale(sx, sy);
    sprite.setPosition(x, y);
    target.draw(sprite);
}

bool containsAction(const std::vector<int32_t>& actions, int action) {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

gui::Widget* directChildNamed(gui::Widget* parent, const char* name) {
    return parent ? parent->getWidgetWithID(hash(name), false) : nullptr;
}

} // namespace

// Finds the top left corner of the scene and of the goods window for a screen size and interface
// scale. The scene is centred in the width left of the side panel and set 8 scaled pixels below
// the vertical middle. On a screen smaller than the scene, left and top turn negative and the
// scene is cut at the edges.
ScreenPlacement screenPlacement(int width, int height, int s) {
    ScreenPlacement at;
    // The scale divides below, so 0 or less becomes 1.
    s = std::max(1, s);
    const int left0 = (width - Screens::kViewWidth * s) / 2 - (kHudSidePanelWidth * s) / 2;
    // Rounds towards zero to a multiple of the scale, which keeps the scene on the scaled pixel
    // grid: at scale 2 a left0 of 7 gives 6 and one of -7 gives -6.
    at.left = left0 - left0 % s;
    const int top0 = (height - Screens::kViewHeight * s) / 2 + 8 * s;
    at.top = top0 - top0 % s;
    // The window wants to stand 470 scaled pixels from the visible left edge of the scene; the
    // first term pulls it back on narrow screens so that 135 scaled pixels remain before the side
    // panel.
    at.windowX = std::min(width - 135 * s - kHudSidePanelWidth * s, std::max(0, at.left) + 470 * s);
    // The offset counts from the visible top of the scene, which is never above 13 scaled pixels:
    // at scale 2 a top of 10 is raised to 26 and the window stands at 32 + 26 = 58.
    at.windowY = 16 * s + std::max(13 * s, at.top);
    return at;
}

Screens::Screens(Game* game) : game(game) {}

// The fire animation and the smoke emitters belong to this object. The widgets are not deleted
// here; close hands them to the GUI for deletion.
Screens::~Screens() {
    delete fireAnimation;
    for (ParticleEmitter* emitter : smoke) delete emitter;
}

// --- Opening and closing --------------------------------------------------------------------

void Screens::showScreen(int view) {
    // Asking for the open view again does not reopen it. The object comparison has to come before
    // objectStillThere, because that call records the new object and makes the two equal.
    if (view == currentView) {
        // The open view handed another camp or ship of its kind shows that one's goods from
        // the start: a grid or popup of the old one would act on the new storage by position.
        if (view != SCREEN_NONE && object != shownObject && objectStillThere()) {
            closePopup();
            selection = 0;
            refreshInventory();
            clampSelection();
        }
        return;
    }
    // The caller stored the object of the next view before: closing the open one keeps it.
    MapObject* next = object;
    // close clears the object, which is why it is put back from next before open. For SCREEN_NONE,
    // or a view that is neither of the two, the object stays null and no view is open.
    if (currentView != SCREEN_NONE) close();
    if (view == SCREEN_CAMPSITE || view == SCREEN_SHIP_DECK) {
        object = next;
        open(view);
    }
}

// Builds the view for the object already stored. The view kind is set first, then the shown object
// is noted, then the inventory is filled: noteShownObject picks its cast by the view, and
// getObjectInventory returns null until the object has been noted.
void Screens::open(int view) {
    WindowKit* windows = game ? game->windows() : nullptr;
    // Without an object there is nothing to show. An object that is no camp (ship) opens an
    // empty view, which closes at its first frame.
    if (!object) return;
    currentView = view;
    noteShownObject();
    // What an earlier view left (a caller may have reset the kind by hand) goes first.
    delete fireAnimation;
    fireAnimation = nullptr;
    for (ParticleEmitter* emitter : smoke) delete emitter;
    smoke.clear();
    const int s = scaleFactor();
    const sf::Vector2u size = windows ? windows->getScreenSize() : sf::Vector2u(0, 0);
    const int W = int(size.x), H = int(size.y);
    const ScreenPlacement at = screenPlacement(W, H, s);

    if (windows) {
        gui::Window* window = windows->loadInterface("object_screen_inv");
        inventoryWindow = window;
        if (window) {
            window->setTitle(translate(view == SCREEN_CAMPSITE ? "screen_campsite" : "screen_chatellin"));
            window->setPosition(at.windowX, at.windowY, true);
        }
    }
    // The first item is selected at first; refreshInventory turns this into -1 when the grid stays
    // empty.
    selection = 0;
    refreshInventory();
    gui::Widget* root = windows ? windows->getRootWidget(-1) : nullptr;
    // The end-expedition button is hidden while a view is open, and close shows it again.
    if (root)
        if (gui::Widget* endButton = root->getWidgetWithID(kEndExpeditionButton, true)) endButton->setIsVisible(false);
    if (windows && root) {
        // This button goes into the root and not into the goods window, so deleting that window
        // does not remove it; closeButton is kept for close to do so.
        gui::Button* button = windows->createImageButton(screensSprite(game, IMAGE_CLOSE_SCREEN, SPRITES_GUI), W - 18 * s,
                                                     H - 16 * s, 17 * s, 15 * s, hash("closeCurrentScreen"));
        root->addWidget(button);
        closeButton = button;
    }
    if (view == SCREEN_CAMPSITE) {
        // Only a campsite gets the animation, so update takes a non-null fireAnimation as the sign
        // that there is fire and smoke to advance.
        fireAnimation = new AnimatingSprite(screensSprite(game, SCREEN_IMAGE_FIRE_ANIMATION, SPRITES_SCREENS),
                                            kScreensFireFrameWidth, kScreensFireFrameHeight, kScreensFireFrames,
                                            kScreensFireFrameSeconds, true);
        // The smoke rises from the fireplace from its first puff on.
        const float fs = float(s);
        // The same point drawCampsite gives the emitters each frame: 5 right of and 30 above the
        // fireplace's anchor. At scale 2 this is left + 796 + 10 and top + 554 - 60.
        const float smokeX = float(at.left) + 398.0f * fs + 5.0f * fs;
        const float smokeY = float(at.top) + 277.0f * fs - 30.0f * fs;
        if (game && game->particles) smoke = game->particles->createPreset(PARTICLES_LARGE_FIRE, smokeX, smokeY);
        // Only looping is set here. The sound starts in setCrackling, once a frame finds the
        // camp's fire burning.
        if (game && game->soundManager && game->soundManager->getLoadedCount(SOUND_BANK_EFFECTS) > kCracklingSound)
            if (SoundSlot* slot = game->soundManager->getSound(kCracklingSound, SOUND_BANK_EFFECTS))
                if (slot->sound) slot->sound->setLoop(true);
    }
    if (root)
        if (gui::Widget* inventory = root->getWidgetWithID(hash(kInventoryWindowName), false)) {
            inventory->bringToFront();
            // The member's own inventory is moved aside so both can be used together; close sets
            // the offset back to 0.
            inventory->offsetX = -InventoryWindow::shiftBesideView(*inventory, s);
        }
    if (game && game->logic) game->logic->refreshAvailableActions(true);
}

// Takes the view down and restores the widgets that open had hidden or moved. It never reads the
// object, so it can also run after the object has been deleted.
void Screens::close() {
    // Pointers to widgets deleted elsewhere are cleared first, so no dead widget is scheduled for
    // deletion below.
    forgetGoneWidgets();
    WindowKit* windows = game ? game->windows() : nullptr;
    if (windows) {
        windows->scheduleForDeletion(inventoryWindow);
        windows->scheduleForDeletion(closeButton);
        windows->scheduleForDeletion(actionsPopup);
    }
    delete fireAnimation;
    fireAnimation = nullptr;
    // The smoke was never listed anywhere: it goes with the view.
    for (ParticleEmitter* emitter : smoke) delete emitter;
    smoke.clear();
    setCrackling(false);
    inventoryWindow = nullptr;
    closeButton = nullptr;
    actionsPopup = nullptr;
    gridButtons.clear();
    gridItems.clear();
    object = nullptr;
    shownObject = nullptr;
    shownKey = nullptr;
    selection = -1;
    // A refresh asked for during the old view must not run on the next one.
    refreshPending = false;
    currentView = SCREEN_NONE;
    gui::Widget* root = windows ? windows->getRootWidget(-1) : nullptr;
    if (root) {
        if (gui::Widget* endButton = root->getWidgetWithID(kEndExpeditionButton, true)) endButton->setIsVisible(true);
        if (gui::Widget* inventory = root->getWidgetWithID(hash(kInventoryWindowName), false)) inventory->offsetX = 0;
    }
    // This comes last, when the view is already SCREEN_NONE and the object null, so the actions
    // are worked out for the closed state.
    if (game && game->logic) game->logic->refreshAvailableActions(true);
}

// Must run before the stored widget pointers are followed. The grid's buttons are children of the
// goods window, so both grid lists are emptied with it.
void Screens::forgetGoneWidgets() {
    if (!screensWidgetLive(inventoryWindow)) {
        inventoryWindow = nullptr;
        gridButtons.clear();
        gridItems.clear();
    }
    if (!screensWidgetLive(actionsPopup)) actionsPopup = nullptr;
    if (!screensWidgetLive(closeButton)) closeButton = nullptr;
}

// Records which object the view stands for. The dynamic_cast reads the object, so it must be alive
// at this call. An object of the wrong kind leaves shownKey null, which objectStillThere then
// treats as gone.
void Screens::noteShownObject() {
    shownObject = object;
    shownKey = nullptr;
    if (currentView == SCREEN_CAMPSITE) shownKey = dynamic_cast<Camp*>(object);
    if (currentView == SCREEN_SHIP_DECK) shownKey = dynamic_cast<Ship*>(object);
}

// Answering false is more than a test: when the object is gone, the view has been closed as well,
// so a caller must stop there and use no state of the view.
bool Screens::objectStillThere() {
    if (currentView == SCREEN_NONE) return false;
    // A caller may hand the open view another object of its kind; it is alive as it is given.
    if (object != shownObject) noteShownObject();
    const ScriptObjectKind kind = currentView == SCREEN_CAMPSITE ? ScriptObjectKind::Camp : ScriptObjectKind::Ship;
    if (shownKey && isScriptObjectLive(shownKey, kind)) return true;
    std::printf("Screens: the shown object is gone, the view closes\n");
    // The dangling pointer is dropped first, so nothing that runs during the closing can follow
    // it.
    object = nullptr;
    showScreen(SCREEN_NONE);
    return false;
}

// --- The shown inventory ----------------------------------------------------------------------

Inventory* Screens::getObjectInventory() const {
    // An object just handed over does not match shownObject until objectStillThere has noted it;
    // until then there is no inventory, which keeps the casts below from acting on an object of
    // unchecked kind.
    if (!object || object != shownObject || !shownKey) return nullptr;
    if (currentView == SCREEN_CAMPSITE && isScriptObjectLive(shownKey, ScriptObjectKind::Camp))
        return &static_cast<Camp*>(object)->inventory;
    if (currentView == SCREEN_SHIP_DECK && isScriptObjectLive(shownKey, ScriptObjectKind::Ship))
        return &static_cast<Ship*>(object)->inventory;
    return nullptr;
}

// Looks an item up by its position in the storage, not by its grid cell. Null covers a closed
// view, an object that is gone and an index past the end, so an index kept from an earlier frame
// can be tried; it may however name another item by then.
InventoryItem* Screens::itemAt(int index) const {
    Inventory* inventory = getObjectInventory();
    if (!inventory || index < 0 || size_t(index) >= inventory->items.size()) return nullptr;
    return inventory->items[size_t(index)];
}

// Decides whether the selected member may take goods from the shown storage. With no view open the
// answer is true, as there is no storage to be outside of.
bool Screens::isSelectedMemberInside() const {
    if (currentView == SCREEN_NONE) return true;
    Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
    // The inventory lookup also proves the object alive, so its id may be read on the next lines.
    if (!member || !member->params || !getObjectInventory()) return false;
    // -1 is the member's "in none": an object without an id holds nobody.
    if (object->id == -1) return false;
    if (currentView == SCREEN_CAMPSITE) return member->params->campID == object->id;
    return member->params->vesselID == object->id;
}

// Turns an inventory index into the cell that shows it: with gridItems {0, 2}, index 2 lies in
// cell 1, while index 1 is not shown and gives -1.
int Screens::gridCellOf(int32_t inventoryIndex) const {
    for (size_t cell = 0; cell < gridItems.size(); ++cell)
        if (gridItems[cell] == inventoryIndex) return int(cell);
    return -1;
}

std::string Screens::itemTitle(const InventoryItem& item) const {
    std::string title = translate(itemDefinition(item.type).key);
    // A herb's title joins two translated parts; a herb kind outside the key table keeps the plain
    // name.
    if (item.type == ITEM_TYPE_HERBS && item.param1 < HERB_KEY_COUNT) title += translate(HerbKeys[item.param1]);
    return utf8ToUpper(title);
}

// Rebuilds the grid from the storage: the old buttons go, each item that counts gets a new one,
// and the detail below is brought up to date. It settles only whether there is a selection at all;
// an index past the last shown item is left to clampSelection.
void Screens::refreshInventory() {
    forgetGoneWidgets();
    if (!inventoryWindow) return;
    gui::Widget* grid = inventoryWindow->getWidgetWithID(hash("scrInvBg"), true);
    if (!grid) return;
    WindowKit* windows = game ? game->windows() : nullptr;
    // Counting down keeps the indexes still to visit valid even if a child leaves the list.
    // Children that are not buttons stay in the grid.
    for (size_t i = grid->children.size(); i-- > 0;) {
        gui::Widget* child = grid->children[i];
        if (child->type != gui::WIDGET_BUTTON) continue;
        if (windows) windows->scheduleForDeletion(child);
        else child->setIsVisible(false);
    }
    gridButtons.clear();
    gridItems.clear();
    Inventory* inventory = getObjectInventory();
    const int s = scaleFactor();
    if (inventory && windows) {
        for (size_t i = 0; i < inventory->items.size(); ++i) {
            const InventoryItem* item = inventory->items[i];
            // Skipped items leave no empty cell. If item 1 of three is skipped, gridItems becomes
            // {0, 2} and item 2 moves up into the second cell.
            if (!item || inventory->countItemOfType(codeOfItem(*item)) <= 0.0) continue;
            // The number of buttons so far is the next cell: its remainder by the column count
            // gives the column, its quotient the row.
            const int n = int(gridButtons.size());
            gui::Button* button = windows->createImageButton(screensSprite(game, item->type, SPRITES_INVENTORY),
                                                         kCellSize * s * (n % kGridColumns) + 4,
                                                         kCellSize * s * (n / kGridColumns) + 4, 16 * s, 16 * s,
                                                         hash("srcInvBtn"));
            // The click handlers read the inventory index back from here.
            button->userInts[0] = int32_t(i);
            button->tag = hash("scrn");
            if (game->logic) {
                const std::vector<int32_t> actions = game->logic->containerItems.getItemActions(*game->logic, item->type, object->kind);
                button->draggable = containsAction(actions, ACTION_PICK_UP) || containsAction(actions, ACTION_PACK_UP);
            }
            grid->addWidget(button);
            gridButtons.push_back(button);
            gridItems.push_back(int32_t(i));
        }
    }
    // An empty grid has no selection, and a grid that was empty before starts again at index 0.
    if (gridButtons.empty()) selection = -1;
    else if (selection < 0) selection = 0;
    updateSelectionDetail();
}

// Brings title, amount, take button and selector in line with the selection. A part missing from
// the layout is passed over, so each one is tested on its own.
void Screens::updateSelectionDetail() {
    forgetGoneWidgets();
    if (!inventoryWindow) return;
    auto* title = dynamic_cast<gui::Text*>(directChildNamed(inventoryWindow, "title"));
    auto* amount = dynamic_cast<gui::Text*>(directChildNamed(inventoryWindow, "amount"));
    auto* take = dynamic_cast<gui::Button*>(directChildNamed(inventoryWindow, "getBtn"));
    gui::Widget* grid = directChildNamed(inventoryWindow, "scrInvBg");
    gui::Widget* selector = grid ? directChildNamed(grid, "itemSelector") : nullptr;
    const int s = scaleFactor();
    InventoryItem* item = selection == -1 ? nullptr : itemAt(selection);
    const int cell = item ? gridCellOf(selection) : -1;
    auto disableTake = [&] {
        if (!take) return;
        take->setIsEnabled(false);
        take->setImage(screensSprite(game, IMAGE_ADD_TO_INV_OFF, SPRITES_GUI));
    };
    // An item that exists but is not shown in the grid is treated like no selection: the texts are
    // emptied and nothing can be taken.
    if (!item || cell < 0) {
        if (title) title->setText("", 0);
        if (amount) amount->setText("", 0);
        disableTake();
        if (selector) selector->setIsVisible(false);
        return;
    }
    std::vector<int32_t> actions;
    if (game && game->logic) actions = game->logic->containerItems.getItemActions(*game->logic, item->type, object ? object->kind : 0);
    if (take) {
        // Taking needs both a member inside and an item that can be picked up or packed up. The
        // answer depends on the selected member, so this must run again whenever that changes.
        if (isSelectedMemberInside() &&
            (containsAction(actions, ACTION_PICK_UP) || containsAction(actions, ACTION_PACK_UP))) {
            take->setIsEnabled(true);
            take->setImage(screensSprite(game, IMAGE_ADD_TO_INV, SPRITES_GUI));
        } else {
            disableTake();
        }
    }
    if (selector) {
        selector->setIsVisible(true);
        selector->setIsEnabled(false);
        // The selector starts 2 scaled pixels up and left of its cell's corner, so it frames the
        // button and lies in front of it.
        selector->setPosition(kCellSize * s * (cell % kGridColumns) - 2 * s,
                              kCellSize * s * (cell / kGridColumns) - 2 * s, true);
        selector->bringToFront();
    }
    if (title) title->setText(itemTitle(*item), 0);
    if (amount) {
        char text[64];
        const double units = item->usableAmount();
        // An amount of 2.5 reads "2.5 UNITS". Goods with no amount count as one piece, except a
        // flask, whose 0 means empty and reads "0.0 UNITS".
        if (units != 0.0 || item->type == ITEM_TYPE_FLASK)
            std::snprintf(text, sizeof text, "%.1f UNITS", units);
        else
            std::snprintf(text, sizeof text, "1 %s", translate("format_suffix_piece").c_str());
        amount->setText(text, 0);
    }
}

void Screens::selectedMemberChanged(Player* member) {
    // The popup's rows were offered to the member who opened it.
    closePopup();
    // Another member may be outside the camp or ship, which changes whether the take button works.
    updateSelectionDetail();
}

void Screens::onNewTurn() {
    // The storage is touched only after the object has been found alive; otherwise the view has
    // just closed and nothing remains to refresh.
    if (currentView == SCREEN_NONE || !objectStillThere()) return;
    // The popup names its item by position: the turn's meals may have moved the goods.
    closePopup();
    refreshInventory();
    // The turn's meals may have taken the selected item or those behind it.
    clampSelection();
}

// Pulls the selection back when the storage has become shorter. It reads gridItems, so
// refreshInventory must have run before.
void Screens::clampSelection() {
    if (selection == -1) return;
    // gridItems is filled in rising order, so its last entry is the highest shown index. With {0,
    // 2} a selection of 4 becomes 2, and with an empty grid it becomes -1.
    const int32_t last = gridItems.empty() ? -1 : gridItems.back();
    if (selection > last) {
        selection = last;
        updateSelectionDetail();
    }
}

// --- The popup and the events -----------------------------------------------------------------

void Screens::closePopup() {
    if (screensWidgetLive(actionsPopup) && game && game->windows()) game->windows()->scheduleForDeletion(actionsPopup);
    actionsPopup = nullptr;
}

// Offers the actions of one item as a popup at its button. An open popup is closed first, so there
// is one at a time, and a button whose index no longer names an item opens none.
void Screens::openPopup(gui::Widget* button) {
    WindowKit* windows = game ? game->windows() : nullptr;
    if (!windows || !button) return;
    closePopup();
    const int32_t index = button->userInts[0];
    InventoryItem* item = itemAt(index);
    if (!item) return;
    std::vector<std::pair<std::string, int32_t>> rows;
    if (game->logic)
        for (int32_t action : game->logic->containerItems.getItemActions(*game->logic, item->type, object ? object->kind : 0)) {
            // The code is checked against the table before indexing, so an action without an entry
            // still gets a row and cannot read past the end.
            const char* key = action > 0 && size_t(action) < ACTION_KEY_COUNT ? ActionKeys[action] : "";
            rows.emplace_back(translate(key), action);
        }
    // The index travels with the popup, because onEventGUI needs both the item and the action when
    // a row is picked.
    gui::Window* popup = windows->createItemPopup(button, itemTitle(*item), rows, hash("scrActs"), index);
    actionsPopup = popup;
}

// Performs one action on the item at an index and then rebuilds the grid. Callers check
// objectStillThere first, as this reads the object and passes it on.
void Screens::runAction(int32_t index, int action) {
    // Only a member inside takes from the storage (another may have been selected since).
    if (!isSelectedMemberInside()) return;
    if (game && game->logic && itemAt(index))
        game->logic->performItemAction(getObjectInventory(), index, action, object);
    // The action may have closed the view (the last tent packed up).
    if (currentView == SCREEN_NONE) return;
    refreshInventory();
    // After the last of four items is taken, index 3 no longer exists and the selection falls back
    // to the highest one still shown.
    clampSelection();
}

// Sorts the view's own clicks by widget id and event type. Every path returns true, also for
// events that are not the view's, so the result does not tell whether something was handled.
bool Screens::onEventGUI(const gui::Event& event) {
    if (currentView == SCREEN_NONE || !event.source) return true;
    forgetGoneWidgets();
    gui::Widget* source = event.source;
    const int32_t id = source->id;
    if (event.type == gui::EVENT_BUTTON_RIGHT_CLICKED && id == hash("srcInvBtn")) {
        if (isSelectedMemberInside()) openPopup(source);
    } else if (event.type == gui::EVENT_BUTTON_CLICKED && id == hash("closeCurrentScreen")) {
        showScreen(SCREEN_NONE);
    } else if (event.type == gui::EVENT_BUTTON_CLICKED && id == hash("srcInvBtn")) {
        closePopup();
        // A click on a button whose item has gone leaves the selection as it was.
        if (itemAt(source->userInts[0])) selection = source->userInts[0];
        updateSelectionDetail();
    } else if (event.type == gui::EVENT_BUTTON_CLICKED && id == hash("getBtn")) {
        if (objectStillThere() && selection != -1) runAction(selection, ACTION_PICK_UP);
    } else if (event.type == gui::EVENT_LIST_ITEM_SELECTED && id == hash("scrActs")) {
        auto* list = dynamic_cast<gui::List*>(source);
        gui::ListDataItem* row = list ? list->getDataSource()->getItemAtIndex(event.param1) : nullptr;
        // If the event's row number finds nothing, the list's own selected row is used.
        if (!row) row = list ? list->getSelectedItem() : nullptr;
        if (!row || row->title.empty()) return true;
        // Index and action are copied before closePopup, because the list and its row belong to
        // the popup being scheduled for deletion.
        const int32_t index = source->userInts[0];
        const int action = row->iValue1;
        closePopup();
        if (action > 0 && objectStillThere()) runAction(index, action);
    }
    return true;
}

bool Screens::onEventSystem(const sf::Event& event) {
    // Neither the mouse button nor the position is looked at: a release anywhere closes the popup.
    if (currentView != SCREEN_NONE && event.type == sf::Event::MouseButtonReleased) closePopup();
    return true;
}

// --- The frame --------------------------------------------------------------------------------

void Screens::update(float dt) {
    if (currentView == SCREEN_NONE || !objectStillThere()) return;
    if (currentView == SCREEN_SHIP_DECK) {
        railingPhase += kRailingDegreesPerSecond * dt;
        // The phase is an angle for the sine in drawShipDeck, so taking off a full turn causes no
        // jump: 361 goes on as 1.
        if (railingPhase > 360.0f) railingPhase -= 360.0f;
        blinkTimer += dt;
        if (blinkTimer > kMirrorSeconds) {
            // Flipping the rain picture at intervals makes two pictures out of one, which gives
            // the water movement.
            mirror = !mirror;
            blinkTimer = 0.0f;
        }
    }
    // The item pick-up window sets this flag after a take, so the grid is rebuilt here and not in
    // the middle of that window's event.
    if (refreshPending) {
        refreshPending = false;
        closePopup();
        refreshInventory();
    }
    if (fireAnimation) {
        fireAnimation->update(dt);
        // The smoke advances even while the fire is out; drawCampsite decides whether it is seen.
        for (ParticleEmitter* emitter : smoke) emitter->update(dt);
    }
}

void Screens::draw() {
    if (game && game->window) draw(*game->window);
}

void Screens::draw(sf::RenderTarget& target) {
    // The painters cast the object without a check of their own and rely on this one.
    if (currentView == SCREEN_NONE || !objectStillThere()) return;
    const int s = scaleFactor();
    const sf::Vector2u size = game && game->windows() ? game->windows()->getScreenSize() : target.getSize();
    const int W = int(size.x), H = int(size.y);
    const ScreenPlacement at = screenPlacement(W, H, s);
    if (currentView == SCREEN_CAMPSITE) drawCampsite(target, at, W, H, s);
    else drawShipDeck(target, at, W, H, s);
    // The frame is drawn last, since its bars must hide whatever the scene draws beyond the
    // visible area.
    drawFrame(target, at, W, H, s);
}

// Called on every drawn campsite frame, so it acts only on a change: starting a sound already
// playing would restart it each time.
void Screens::setCrackling(bool on) {
    SoundManager* sounds = game ? game->soundManager : nullptr;
    if (!sounds || sounds->getLoadedCount(SOUND_BANK_EFFECTS) <= kCracklingSound) return;
    SoundSlot* slot = sounds->getSound(kCracklingSound, SOUND_BANK_EFFECTS);
    if (!slot || !slot->sound) return;
    const bool playing = slot->sound->getStatus() == AudioStatus::Playing;
    if (on && !playing) sounds->playIfEnabled(slot);
    if (!on && playing) slot->sound->stop();
}

void Screens::runWeatherFrame() {
    // The weather moves on with each drawn view and takes no dt. Both painters call this after the
    // background and before the foreground or railing.
    if (game && game->weather) game->weather->update();
}

void Screens::drawCampsite(sf::RenderTarget& target, const ScreenPlacement& at, int width, int height, int s) {
    auto* camp = static_cast<Camp*>(object);
    const float fs = float(s);
    const float L = float(at.left), T = float(at.top);
    // The first match wins: winter comes before the cave, and the cave before bad weather, so a
    // cave camp in winter shows the winter picture.
    int background = SCREEN_IMAGE_CAMP_BACKGROUND;
    if (game && game->season == kScreensWinterSeason) background = SCREEN_IMAGE_CAMP_WINTER;
    else if (camp->layer == LAYER_CAVE) background = SCREEN_IMAGE_CAMP_CAVE;
    else if (game && game->weather && game->weather->timer >= 0) background = SCREEN_IMAGE_CAMP_FOGGY;
    drawScreenSprite(target, game, background, SPRITES_SCREENS, L, T, fs, fs);
    if (camp->inventory.hasItemOfType(ITEM_TYPE_TENT))
        drawScreenSprite(target, game, SCREEN_IMAGE_TENT, SPRITES_SCREENS, L + 75.0f * fs, T + 274.0f * fs, fs, fs);
    const float fireX = L + 398.0f * fs, fireY = T + 277.0f * fs;
    drawScreenSprite(target, game, SCREEN_IMAGE_FIREPLACE, SPRITES_SCREENS, fireX, fireY, fs, fs);
    if (camp->hasFire()) {
        setCrackling(true);
        for (ParticleEmitter* emitter : smoke) {
            // The position is set anew each frame, so the smoke stays on the fireplace when the
            // screen size changes.
            emitter->setPosition(fireX + 5.0f * fs, fireY - 30.0f * fs);
            emitter->draw(target, 1.0f, 0, 0);
        }
        if (fireAnimation && fireAnimation->sprite && fireAnimation->sprite->sprite) {
            sf::Sprite& sprite = *fireAnimation->sprite->sprite;
            // Unlike drawScreenSprite, this scales the record's own sprite, so the old scale has
            // to be put back for its other users.
            const sf::Vector2f oldScale = sprite.getScale();
            sprite.setScale(fs, fs);
            fireAnimation->draw(target, fireX - 16.0f * fs, fireY - 118.0f * fs);
            sprite.setScale(oldScale);
        }
    } else {
        setCrackling(false);
    }
    runWeatherFrame();
    // On a screen 600 high the foreground moves up: at scale 1 it lies at T + 337 instead of T +
    // 350.
    const float raise = height == 600 ? 13.0f * fs : 0.0f;
    drawScreenSprite(target, game, SCREEN_IMAGE_CAMP_FOREGROUND, SPRITES_SCREENS, L, T + 350.0f * fs - raise, fs, fs);
    (void)width;
}

void Screens::drawShipDeck(sf::RenderTarget& target, const ScreenPlacement& at, int width, int height, int s) {
    const float fs = float(s);
    const float L = float(at.left), T = float(at.top);
    const bool precipitation = game && game->weather && game->weather->timer >= 0;
    if (!precipitation) {
        drawScreenSprite(target, game, SCREEN_IMAGE_DECK_BACKGROUND, SPRITES_SCREENS, L, T, fs, fs);
    } else {
        drawScreenSprite(target, game, SCREEN_IMAGE_DECK_FOGGY, SPRITES_SCREENS, L, T, fs, fs);
        // A negative x scale draws leftwards from the anchor, so the mirrored picture starts 600
        // scaled pixels further right to cover the same water.
        if (mirror)
            drawScreenSprite(target, game, SCREEN_IMAGE_RAIN_ON_WATER, SPRITES_SCREENS, L + 600.0f * fs,
                             T + 350.0f * fs, -fs, fs);
        else
            drawScreenSprite(target, game, SCREEN_IMAGE_RAIN_ON_WATER, SPRITES_SCREENS, L, T + 350.0f * fs, fs, fs);
    }
    runWeatherFrame();
    float x = L;
    if (width == 800) x += 55.0f * fs;
    if (width == 1024) x += 5.0f * fs;
    // The railing sways up to 8 pixels either way, whatever the scale: a phase of 90 puts it 8
    // lower, one of 270 puts it 8 higher.
    float y = T + 350.0f * fs + 8.0f * std::sin(railingPhase * 3.14159265f / 180.0f);
    y += height == 600 ? -7.0f * fs : 15.0f * fs;
    drawScreenSprite(target, game, SCREEN_IMAGE_RAILING, SPRITES_SCREENS, x, y, fs, fs);
}

void Screens::drawFrame(sf::RenderTarget& target, const ScreenPlacement& at, int width, int height, int s) {
    const int L = at.left, T = at.top;
    // These four edges bound the part of the scene that can be seen, clipped to the screen, the
    // strip at the top and the side panel.
    const int left = std::max(L, 0);
    const int top = std::max(13 * s, T);
    const int bottom = std::min(height, T + kViewHeight * s);
    const int right = std::min(width - kHudSidePanelWidth * s, L + kViewWidth * s);
    const float fs = float(s);
    // Top and bottom are made of repeated pictures, one every 431 scaled pixels, until the width
    // of the scene is covered.
    for (int d = 0; d < kViewWidth * s; d += kScreensBorderTileWidth * s) {
        drawScreenSprite(target, game, IMAGE_BORDER_TOP, SPRITES_GUI, float(left + d), float(top), fs, fs);
        drawScreenSprite(target, game, IMAGE_BORDER_BOTTOM, SPRITES_GUI, float(left + d), float(bottom), fs, fs);
    }
    drawScreenSprite(target, game, IMAGE_BORDER_LEFT, SPRITES_GUI, float(left), float(top), fs, fs);
    drawScreenSprite(target, game, IMAGE_BORDER_RIGHT, SPRITES_GUI, float(right), float(top), fs, fs);

    const sf::Color background =
        game && game->spriteManager ? game->spriteManager->paletteColor(3) : sf::Color::Black;
    auto cover = [&](int x, int y, int w, int h) {
        // A scene larger than the screen yields strips of no or negative size, which are left out.
        if (w <= 0 || h <= 0) return;
        sf::RectangleShape shape{sf::Vector2f(float(w), float(h))};
        shape.setPosition(float(x), float(y));
        shape.setFillColor(background);
        target.draw(shape);
    };
    if (top > 26) cover(0, 0, width, T);
    if (left > 0) cover(0, 0, L, height);
    const int sideStart = width - kHudSidePanelWidth * s;
    // Fills the gap between the scene and the side panel; when the scene reaches the panel, right
    // equals sideStart and nothing is drawn.
    if (right < sideStart) cover(right, 0, sideStart - right, height);
    if (bottom < height) cover(0, bottom, width, height - bottom);
}

} // namespace game
