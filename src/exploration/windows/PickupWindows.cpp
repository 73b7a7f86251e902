// The two small windows in which the selected member chooses how much of a divisible good to
// take: the item pick-up window (a stack of a campsite's storage, a ship's cargo or another
// shown inventory) and the resource pick-up window (berries of a bush, the wood of a felled
// tree, the meat of a killed animal, the herbs of a tile).
//
// Neither window keeps a pointer it could follow after its target went away: the item window
// checks its item and container with the registry of live objects, the resource window finds
// its slot again from the object or tile it lies on. A target that is gone closes the window
// and changes nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/SharedTables.h"
#include "core/media/SpriteManager.h"
#include "core/text/StringUtils.h"
#include "exploration/Logic.h"
#include "exploration/items/ContainerItems.h"
#include "exploration/windows/InspectionWindows.h"
#include "exploration/windows/PickupWindows.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/party/Experience.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Animal.h"
#include "story/Tutorial.h"
#include "ui/layouts/FontManager.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace pickup {

constexpr int kTakeItemButton = 135;
constexpr int kTakeResourceButton = PickupWindows::kTakeResourceButtonId;
// The live texts of both windows: the chosen amount and its weight.
constexpr int kAmountText = 111;
constexpr int kWeightText = 112;
// "+" and "-" repeat this often while held.
constexpr float kRepeatSeconds = 0.065f;
constexpr double kExperiencePerUnit = 0.08;
constexpr double kExperienceFactor = 0.13;
constexpr float kBerriesTipDelay = 0.5f;

enum class Kind { Item, Resource };

struct Names {
    const char* layout;
    const char* window;
    const char* cancel;
    int take;
};

Names namesOf(Kind kind) {
    if (kind == Kind::Item) return {"itempickupwindow", "ipickupWnd", "clsItemPckupWnd", kTakeItemButton};
    return {"respickupwindow", "rpickupWnd", "clsPckupWnd", kTakeResourceButton};
}

std::string formatUnits(double amount) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.1f", amount);
    return std::string(buffer) + " " + translate("format_suffix_units");
}

gui::Widget* childNamed(gui::Widget* parent, const char* name) {
    return parent ? parent->getWidgetWithID(hash(name), false) : nullptr;
}

void setChildText(gui::Widget* window, const char* name, const std::string& value, int flags = 0) {
    if (auto* text = dynamic_cast<gui::Text*>(childNamed(window, name))) text->setText(value, flags);
}

// Free carrying capacity of the member; what it carries beyond its capacity counts below 0.
double freeCapacity(const Player* member) {
    if (!member || !member->params || !member->inventory) return 0.0;
    return carryCapacity(member->params->attributes[ATTRIBUTE_STRENGTH]) - member->inventory->getTotalWeight();
}

// The chosen amount as the window holds it; a value that is no number counts as nothing.
double chosenAmount(const gui::Widget* window) {
    const double value = window->userDoubles[0];
    return std::isfinite(value) ? value : 0.0;
}

// A window of the id in the state's root that is not on its way out already.
gui::Widget* openWindow(Game* game, int32_t id) {
    gui::Widget* root = game && game->windows() ? game->windows()->getRootWidget(game->state) : nullptr;
    gui::Widget* window = root ? root->getWidgetWithID(id, false) : nullptr;
    return window && !window->pendingRemoval ? window : nullptr;
}

// What opening the two windows shares: an open one of the kind goes, the
// layout is loaded, the two buttons and the bindings added, the icon, the live texts and the
// free capacity filled. Null when the layout is missing or holds another window.
gui::Window* buildWindow(Game* game, Kind kind, int itemType, double freeWeight) {
    WindowKit* windows = game ? game->windows() : nullptr;
    if (!windows) return nullptr;
    const Names names = namesOf(kind);
    if (gui::Widget* old = openWindow(game, hash(names.window))) windows->scheduleForDeletion(old);
    gui::Window* window = windows->loadInterface(names.layout);
    if (!window) return nullptr;
    if (window->id != hash(names.window)) {
        std::printf("Pick-up: the layout %s holds no window %s\n", names.layout, names.window);
        windows->scheduleForDeletion(window);
        return nullptr;
    }
    const int s = scaleFactor();
    const int W = window->width, H = window->height;
    const int cancelId = hash(names.cancel);
    window->addWidget(windows->createButton(translate("cancel_button"), sf::IntRect(W / 2 - 78 * s, H - 13 * s, 75 * s, 18 * s),
                                        cancelId, FONT_BOLD1_B));
    windows->addBinding(BINDING_CLOSE, window, cancelId);
    window->addWidget(windows->createButton(translate("take_button"), sf::IntRect(W / 2 + 3 * s, H - 13 * s, 75 * s, 18 * s),
                                        names.take, FONT_BOLD1_B));
    if (kind == Kind::Resource) windows->addBinding(BINDING_CONFIRM, window, names.take);

    window->userInts[1] = itemType;
    if (gui::Widget* background = childNamed(window, "itemBg")) {
        SpriteRecord* icon = game->spriteManager ? game->spriteManager->getSprite(itemType, SPRITES_INVENTORY) : nullptr;
        background->addWidget(windows->createImage(2, 2, icon));
    }
    if (gui::Widget* amount = childNamed(window, "amount")) {
        amount->id = kAmountText;
        if (auto* text = dynamic_cast<gui::Text*>(amount)) text->textSource = game->logic;
    }
    if (gui::Widget* weight = childNamed(window, "weight")) {
        weight->id = kWeightText;
        if (auto* text = dynamic_cast<gui::Text*>(weight)) text->textSource = game->logic;
    }
    for (const char* name : {"increase", "decrease"}) {
        auto* button = dynamic_cast<gui::Button*>(childNamed(window, name));
        if (!button) continue;
        button->autoRepeat = true;
        button->repeatInterval = kRepeatSeconds;
        windows->addBinding(name[0] == 'i' ? BINDING_DOUBLE_UP : BINDING_DOUBLE_DOWN, window, button->id);
    }
    setChildText(window, "space", formatUnits(freeWeight));
    return window;
}

Player* selectedMember(Game* game) {
    Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
    return member && member->params && member->inventory ? member : nullptr;
}

void showMessage(Game* game, const char* key, float delay) {
    if (game && game->mapNotices()) game->mapNotices()->showInfoMessage(translate(key), delay);
}

// A window whose target went away closes without touching anything.
void closeGone(Game* game, gui::Widget* window, const char* what) {
    std::printf("Pick-up: the %s to take from is gone; the window closes\n", what);
    if (game && game->windows()) game->windows()->scheduleForDeletion(window);
}

} // namespace pickup
} // namespace

// --- Resource slots held by where they lie -----------------------------------------------------

bool PickupWindows::isObjectStillThere(Logic& logic, const MapObject* object, int32_t objectId, int tileX, int tileY) {
    if (!object) return false;
    WorldInstance* world = logic.getWorld();
    // Compared by address only until found: nothing is read from an object that may be gone.
    if (SMapTile* tile = world ? world->getTile(tileX, tileY) : nullptr)
        for (const MapObject* onTile : tile->objects)
            if (onTile == object) return true;
    if (world) {
        const int count = world->getAnimalCount();
        for (int i = 0; i < count; ++i)
            if (static_cast<const MapObject*>(world->getAnimal(i)) == object) return true;
    }
    return objectId != 0 && logic.findObjectById(objectId) == object;
}

ResourceYield* PickupWindows::resolveYield(Logic& logic, const YieldHandle& handle) {
    WorldInstance* world = logic.getWorld();
    if (!world || handle.slot < 0) return nullptr;
    ResourceYield* slot = nullptr;
    if (handle.object) {
        if (!isObjectStillThere(logic, handle.object, handle.objectId, handle.tileX, handle.tileY)) return nullptr;
        auto* object = const_cast<MapObject*>(handle.object);
        if (object->kind != handle.objectKind || handle.slot >= MapObject::kMaxYields) return nullptr;
        slot = &object->yields[handle.slot];
    } else {
        SMapTile* tile = world->getTile(handle.tileX, handle.tileY);
        if (!tile || handle.slot >= SMapTile::kYields) return nullptr;
        slot = &tile->yields[handle.slot];
    }
    return slot->itemType == handle.itemType ? slot : nullptr;
}

// --- Opening ---------------------------------------------------------------------------------

void PickupWindows::showItemPickUpWindow(Logic& logic, InventoryItem* item, Inventory* container) {
    Game* game = logic.game;
    if (!item || !container) return;
    Player* member = pickup::selectedMember(game);
    const double free = pickup::freeCapacity(member);
    gui::Window* window = pickup::buildWindow(game, pickup::Kind::Item, item->type, free);
    if (!window) return;
    const double offered = item->usableAmount();
    window->userDoubles[0] = 0.0;
    window->userDoubles[3] = offered;
    window->userItem = item;
    window->userInventory = container;
    // Herbs are named by one key: the type's key with the herb kind's key appended.
    std::string key = itemDefinition(item->type).key;
    if (item->type == ITEM_TYPE_HERBS && item->param1 < HERB_KEY_COUNT) key += HerbKeys[item->param1];
    pickup::setChildText(window, "itemName", utf8ToUpper(translate(key)));
    pickup::setChildText(window, "itemAmount", pickup::formatUnits(offered));
}

gui::Widget* PickupWindows::showResourcePickupWindow(Logic& logic, const YieldHandle& handle) {
    Game* game = logic.game;
    const ResourceYield* slot = resolveYield(logic, handle);
    if (!slot) return nullptr;
    Player* member = pickup::selectedMember(game);
    const double free = pickup::freeCapacity(member);
    gui::Window* window = pickup::buildWindow(game, pickup::Kind::Resource, slot->itemType, free);
    if (!window) return nullptr;
    pickUpYield = handle;
    const double offered = std::isfinite(slot->amount) ? std::max(0.0, double(slot->amount)) : 0.0;
    const double unitWeight = itemDefinition(slot->itemType).weight;
    // As much as the member can still carry, never below 0.
    double start = offered;
    if (unitWeight > 0.0) start = std::min(offered, std::floor(free / unitWeight));
    window->userDoubles[0] = std::max(0.0, start);
    window->userDoubles[3] = offered;
    std::string name = translate(itemDefinition(slot->itemType).key);
    if (slot->itemType == ITEM_TYPE_HERBS && slot->parameter < HERB_KEY_COUNT) name += translate(HerbKeys[slot->parameter]);
    pickup::setChildText(window, "itemName", utf8ToUpper(name));
    char amount[48];
    std::snprintf(amount, sizeof amount, "%.1f UNITS", offered);
    pickup::setChildText(window, "itemAmount", amount);
    return window;
}

// --- Taking ----------------------------------------------------------------------------------

bool PickupWindows::handlePickupEvent(Logic& logic, const gui::Event& event) {
    Game* game = logic.game;
    if (event.type != gui::EVENT_BUTTON_CLICKED || !event.source || !game) return false;
    const int32_t id = event.source->id;
    if (id != pickup::kTakeItemButton && id != pickup::kTakeResourceButton) return false;
    gui::Widget* window = event.source->getParent();
    const pickup::Names names = pickup::namesOf(id == pickup::kTakeItemButton ? pickup::Kind::Item : pickup::Kind::Resource);
    if (!window || window->id != hash(names.window) || window->pendingRemoval) return true;
    Player* member = pickup::selectedMember(game);
    if (!member) return true;
    const double free = pickup::freeCapacity(member);
    const double chosen = pickup::chosenAmount(window);
    const double unitWeight = itemDefinition(window->userInts[1]).weight;

    if (id == pickup::kTakeItemButton) {
        InventoryItem* item = window->userItem;
        Inventory* container = window->userInventory;
        // The item must still lie in its container, as the same kind of goods.
        if (!container || !isScriptObjectLive(container, ScriptObjectKind::Inventory) || container->indexOf(item) < 0 ||
            !isScriptObjectLive(item, ScriptObjectKind::InventoryItem) || item->type != window->userInts[1]) {
            pickup::closeGone(game, window, "item");
            return true;
        }
        if (free < chosen * unitWeight) {
            pickup::showMessage(game, "not_enough_space", Logic::kMessageDelay);
            return true;
        }
        if (!(chosen > 0.0)) return true;
        logic.containerItems.takeItem(logic, item, chosen);
        std::printf("Pick-up: %.2f of item %d taken, %.2f left\n", chosen, item->type, item->usableAmount());
        if (game->screens) game->screens->refreshPending = true;
        logic.inventoryDirty = 1;
        if (game->windows()) game->windows()->scheduleForDeletion(window);
        return true;
    }

    ResourceYield* slot = resolveYield(logic, pickUpYield);
    if (!slot) {
        pickup::closeGone(game, window, "resource");
        return true;
    }
    if (free < chosen * unitWeight) {
        pickup::showMessage(game, "unable_to_carry_weight", Logic::kMessageDelay);
        return true;
    }
    if (!(chosen > 0.0)) return true;
    // No take leaves the slot below 0.
    const double held = std::isfinite(slot->amount) ? std::max(0.0, double(slot->amount)) : 0.0;
    const double amount = std::min(chosen, held);
    if (!(amount > 0.0)) return true;
    const int type = window->userInts[1];
    if (!isItemType(type)) return true; // nothing can be made of it: the yield stays
    const int param1 = slot->parameter & 0xFF;
    Inventory& pack = *member->inventory;
    if (InventoryItem* stack = pack.getItemOfTypeAndParam(type, param1))
        stack->param3 = float(stack->usableAmount() + amount);
    else
        pack.addItem(createInventoryItem(type, param1, 0, amount, 100.0), true);
    slot->amount = float(std::max(0.0, held - amount));
    std::printf("Pick-up: %.2f of resource %d taken, %.2f left\n", amount, type, double(slot->amount));
    if (WorldInstance* world = logic.getWorld(); world && world->width > 0) {
        const int32_t index = window->userInts[0];
        if (index >= 0)
            if (SMapTile* tile = world->getTile(index % int32_t(world->width), index / int32_t(world->width)))
                tile->extraFlags |= TILE_EXTRA_YIELDS_CHANGED;
    }
    // The window's own cancel button is clicked: its binding closes the window, and whoever
    // listens for the window's buttons hears it close.
    if (game->windows()) game->windows()->triggerButtonClickEvent(hash(names.cancel));
    addExperience(member, amount * pickup::kExperiencePerUnit, pickup::kExperienceFactor);
    logic.inspectionWindows.refreshResourceWindows(logic);
    logic.inventoryDirty = 1;
    if (game->state == STATE_TUTORIAL && type == ITEM_TYPE_BERRIES && game->tutorial &&
        !game->tutorial->hasStepFlag(TUTORIAL_BERRIES_PICKED)) {
        game->tutorial->stepFlags |= TUTORIAL_BERRIES_PICKED;
        if (game->tutorial->hasStepFlag(TUTORIAL_GUIDE_CAMPED))
            pickup::showMessage(game, "tutorial_berries_tip", pickup::kBerriesTipDelay);
    }
    return true;
}

} // namespace game
