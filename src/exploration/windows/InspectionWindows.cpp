// The inspection windows: pinned over a tree, a bush, a rock, an animal, a mossy rock or a
// tile, each shows what its subject holds as a grid of icons, and for the chosen resource its
// name, its amount and a take button. The take button follows the selected member: it works
// only while the member stands on the resource's tile and the resource may be taken (a tree
// felled, an animal killed). Taking opens the resource pick-up window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "exploration/Logic.h"
#include "exploration/windows/InspectionWindows.h"
#include "exploration/windows/PickupWindows.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Animal.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace inspection {

constexpr int kIconButton = 155;
constexpr int kPinOriginBottomCentre = 7;
constexpr int kIconsPerRow = 4;
// Take modes of the take button.
constexpr int kMayTake = 0;
constexpr int kNotOnTile = 10;
constexpr int kNotAvailable = 11;
// Pictures of the take button (GUI group).
// Tile features of a tile where herbs grow.
constexpr uint32_t kHerbFeatures = 0x4 | 0x8;

gui::Widget* childNamed(gui::Widget* parent, const char* name) {
    return parent ? parent->getWidgetWithID(hash(name), false) : nullptr;
}

void setChildText(gui::Widget* window, const char* name, const std::string& value, int flags = 0) {
    if (auto* text = dynamic_cast<gui::Text*>(childNamed(window, name))) text->setText(value, flags);
}

SpriteRecord* sprite(Game* game, int index, int group) {
    return game && game->spriteManager ? game->spriteManager->getSprite(index, group) : nullptr;
}

// The subject's slots: the object's eight, or without an object the tile's four.
ResourceYield* slotsOf(const PinnedWidget& pin, int& count) {
    if (pin.subjectObject) {
        count = MapObject::kMaxYields;
        return pin.subjectObject->yields;
    }
    if (pin.subjectTile) {
        count = SMapTile::kYields;
        return pin.subjectTile->yields;
    }
    count = 0;
    return nullptr;
}

bool holdsSomething(const ResourceYield& slot) { return std::isfinite(slot.amount) && slot.amount > 0.0f; }

// The resource's tile: the object's pixel position in tiles, or the subject tile's place.
sf::Vector2i tileOf(const PinnedWidget& pin) {
    if (pin.subjectObject)
        return {int(std::trunc(pin.subjectObject->x / kTileSize)), int(std::trunc(pin.subjectObject->y / kTileSize))};
    if (pin.subjectTile) return {pin.subjectTile->x, pin.subjectTile->y};
    return {-1, -1};
}

std::string titleOf(const MapObject* object, const SMapTile* tile) {
    if (object) {
        switch (object->kind) {
        case OBJECT_TREE: return translate("inspect_forest");
        case OBJECT_ROCK: return translate("inspect_rock");
        case OBJECT_BUSH: return translate("inspect_bush");
        case OBJECT_MOSSY_ROCK: return translate("inspect_mossy_rock");
        case OBJECT_ANIMAL:
            if (const auto* animal = dynamic_cast<const Animal*>(object); animal && animal->species < ANIMAL_COUNT)
                return translate(AnimalKeys[animal->species]);
            break;
        default: break;
        }
        return translate("inspect_object");
    }
    if (tile && (tile->features & kHerbFeatures)) return translate("inspect_meadow");
    return translate("inspect_ground");
}

// Whether the pinned window's subject object has left the map (dug out, unloaded, removed).
// Compared by address only: nothing is read from an object before it is found again.
bool subjectGone(Logic& logic, const PinnedWidget& pin) {
    if (!pin.subjectObject) return false;
    const sf::Vector2i at = pin.subjectTile ? sf::Vector2i(pin.subjectTile->x, pin.subjectTile->y) : sf::Vector2i(-1, -1);
    return !logic.pickupWindows.isObjectStillThere(logic, pin.subjectObject, 0, at.x, at.y);
}

} // namespace inspection
} // namespace

void InspectionWindows::showInspectionWindow(Logic& logic, MapObject* object, SMapTile* tile) {
    Game* game = logic.game;
    WindowKit* windows = game ? game->windows() : nullptr;
    WorldInstance* world = logic.getWorld();
    if (!windows || !world || (!object && !tile)) return;
    opened = true;
    gui::Window* window = windows->loadInterface("inspection");
    if (!window) return;
    // It lives only as a pinned widget.
    if (gui::Widget* parent = window->getParent()) parent->detachChild(window);
    if (object) {
        world->pinWidgetToPosition(window, int(std::trunc(object->x)), int(std::trunc(object->y)),
                                   inspection::kPinOriginBottomCentre, object, tile);
    } else {
        world->pinWidgetToPosition(window, kTileSize * tile->x + kTileSize / 2,
                                   kTileSize * (tile->y + 1), inspection::kPinOriginBottomCentre, nullptr,
                                   tile);
    }
    window->setTitle(inspection::titleOf(object, tile));
    logic.inspectionWindows.refreshResourceWindows(logic);
}

void InspectionWindows::refreshResourceWindows(Logic& logic) {
    Game* game = logic.game;
    WorldInstance* world = logic.getWorld();
    WindowKit* windows = game ? game->windows() : nullptr;
    if (!world || !windows) return;
    const int s = scaleFactor();
    // From the last to the first; a window that closes leaves the list, so the index is
    // checked against the list's length at every step.
    for (size_t i = world->pinnedWidgets.size(); i-- > 0;) {
        if (i >= world->pinnedWidgets.size()) continue;
        PinnedWidget* pin = world->pinnedWidgets[i];
        gui::Widget* window = pin ? pin->widget : nullptr;
        gui::Widget* grid = inspection::childNamed(window, "gridBg");
        if (!grid) continue;
        // A subject object that left the map closes its window, changing nothing.
        if (inspection::subjectGone(logic, *pin)) {
            std::printf("Inspection: the inspected object is gone; its window closes\n");
            world->unpinWidget(window);
            continue;
        }
        gui::Widget* take = inspection::childNamed(window, "addInvBtn");
        if (take) take->userInts[2] = pin->id;

        const bool hadIcons = !grid->children.empty();
        for (gui::Widget* child : std::vector<gui::Widget*>(grid->children)) windows->scheduleForDeletion(child);
        int count = 0;
        ResourceYield* slots = inspection::slotsOf(*pin, count);
        int made = 0;
        for (int slot = 0; slot < count; ++slot) {
            // The same test as the details use, so icon k always shows the k-th available
            // slot: an amount that is no number or below 0 (a damaged save) counts as empty.
            if (!inspection::holdsSomething(slots[slot])) continue;
            const int k = made++;
            gui::Button* icon = windows->createImageButton(
                inspection::sprite(game, slots[slot].itemType, SPRITES_INVENTORY),
                4 + 17 * s * (k % inspection::kIconsPerRow), 4 + 17 * s * (k / inspection::kIconsPerRow), 16 * s,
                16 * s, inspection::kIconButton);
            icon->userInts[0] = k;
            icon->userInts[1] = pin->id;
            grid->addWidget(icon);
        }
        gui::Widget* selector = inspection::childNamed(window, "itemSelector");
        if (made == 0) {
            if (hadIcons) {
                // Every resource has been taken.
                world->unpinWidget(window);
                opened = false;
                continue;
            }
            inspection::setChildText(window, "resourceTitle", "");
            inspection::setChildText(window, "resourceAmount", "");
            if (selector) selector->setIsVisible(false);
            if (take) take->setIsVisible(false);
            continue;
        }
        if (take) take->setIsVisible(true);
        if (selector) selector->setIsVisible(true);
        logic.inspectionWindows.showResourceDetails(logic, 0, pin);
    }
}

void InspectionWindows::showResourceDetails(Logic& logic, int index, PinnedWidget* record) {
    Game* game = logic.game;
    if (!record || !record->widget) return;
    gui::Widget* window = record->widget;
    const int s = scaleFactor();
    // A subject that is gone is shown as with nothing available (nothing of it is read);
    // the next refresh closes the window.
    const bool gone = inspection::subjectGone(logic, *record);
    const sf::Vector2i tile = gone ? sf::Vector2i(-1, -1) : inspection::tileOf(*record);
    int count = 0;
    ResourceYield* slots = gone ? nullptr : inspection::slotsOf(*record, count);
    std::vector<int> available;
    for (int slot = 0; slot < count; ++slot)
        if (inspection::holdsSomething(slots[slot])) available.push_back(slot);

    auto* take = dynamic_cast<gui::Button*>(inspection::childNamed(window, "addInvBtn"));
    gui::Widget* selector = inspection::childNamed(window, "itemSelector");
    gui::Widget* grid = inspection::childNamed(window, "gridBg");
    // A stale icon (an index past the available slots) shows the window as with none.
    if (index < 0 || size_t(index) >= available.size()) {
        if (selector) selector->setIsVisible(false);
        if (take) {
            take->setImage(inspection::sprite(game, IMAGE_ADD_TO_INV_OFF, SPRITES_GUI));
            if (take->content) take->content->setIsEnabled(false);
        }
        inspection::setChildText(window, "resourceTitle", "");
        inspection::setChildText(window, "resourceAmount", "");
        return;
    }
    if (take && take->content) take->content->setIsEnabled(true);
    const int slotNumber = available[size_t(index)];
    const ResourceYield& slot = slots[slotNumber];
    std::string key = itemDefinition(slot.itemType).key;
    if (slot.itemType == ITEM_TYPE_HERBS && slot.parameter < HERB_KEY_COUNT) key = HerbKeys[slot.parameter];

    int mode = slot.available == 0 ? inspection::kNotAvailable : inspection::kMayTake;
    Party* party = logic.getParty();
    Player* member = party ? party->getSelectedPlayer() : nullptr;
    const sf::Vector2f position = member ? party->getSelectedPosition(member) : sf::Vector2f(-1.0f, -1.0f);
    const sf::Vector2i standing(int(std::trunc(position.x / kTileSize)),
                                int(std::trunc(position.y / kTileSize)));
    // Only what may be taken asks the member to stand on its tile: a living animal or a standing
    // tree cannot be gathered from anywhere, and saying "stand on the spot" would promise it.
    if (mode == inspection::kMayTake && (!member || standing != tile)) mode = inspection::kNotOnTile;

    inspection::setChildText(window, "resourceTitle", translate(key), gui::TEXT_UPPER_CASE);
    char amount[64];
    std::snprintf(amount, sizeof amount, "%.1f %s", double(slot.amount), translate("format_suffix_units").c_str());
    inspection::setChildText(window, "resourceAmount", amount);
    if (take) {
        take->userInts[0] = mode;
        take->userInts[1] = slotNumber;
        take->setImage(inspection::sprite(
            game, mode == inspection::kMayTake ? IMAGE_ADD_TO_INV : IMAGE_ADD_TO_INV_OFF, SPRITES_GUI));
    }
    if (selector && grid) {
        const gui::Widget* icon = grid->getChildAt(size_t(index));
        for (gui::Widget* child : grid->children)
            if (child->id == inspection::kIconButton && child->userInts[0] == index && !child->pendingRemoval) icon = child;
        if (icon) {
            selector->setX(grid->x + grid->offsetX + icon->x + icon->offsetX - 4 * s, true);
            selector->setY(grid->y + grid->offsetY + icon->y + icon->offsetY - 4 * s, true);
            selector->bringToFront();
        }
    }
}

bool InspectionWindows::handleInspectionEvent(Logic& logic, const gui::Event& event) {
    Game* game = logic.game;
    if (event.type != gui::EVENT_BUTTON_CLICKED || !event.source || !game) return false;
    gui::Widget* source = event.source;
    WorldInstance* world = logic.getWorld();
    if (source->id == inspection::kIconButton) {
        PinnedWidget* pin = world ? world->pinnedWidgetForID(source->userInts[1]) : nullptr;
        if (pin && inspection::subjectGone(logic, *pin)) {
            std::printf("Inspection: the inspected object is gone; its window closes\n");
            world->unpinWidget(pin->widget);
            return true;
        }
        logic.inspectionWindows.showResourceDetails(logic, source->userInts[0], pin);
        return true;
    }
    if (source->id != hash("addInvBtn")) return false;
    auto message = [&](const char* key) {
        if (game->mapNotices()) game->mapNotices()->showInfoMessage(translate(key), Logic::kMessageDelay);
    };
    switch (source->userInts[0]) {
    case inspection::kNotOnTile: message("not_near_enough"); return true;
    case inspection::kNotAvailable: message("need_to_extract_resources"); return true;
    case inspection::kMayTake: break;
    default: return true;
    }
    PinnedWidget* pin = world ? world->pinnedWidgetForID(source->userInts[2]) : nullptr;
    if (!pin || (!pin->subjectObject && !pin->subjectTile)) return true;
    if (inspection::subjectGone(logic, *pin)) {
        std::printf("Inspection: the inspected object is gone; its window closes\n");
        world->unpinWidget(pin->widget);
        return true;
    }
    const int slotNumber = source->userInts[1];
    int count = 0;
    const ResourceYield* slots = inspection::slotsOf(*pin, count);
    if (slotNumber < 0 || slotNumber >= count) return true;
    const sf::Vector2i tile = inspection::tileOf(*pin);
    PickupWindows::YieldHandle handle;
    handle.object = pin->subjectObject;
    if (pin->subjectObject) {
        handle.objectId = pin->subjectObject->id;
        handle.objectKind = pin->subjectObject->kind;
    }
    // The object is found again on the tile it was inspected on, or by its id.
    const sf::Vector2i lookup = pin->subjectTile ? sf::Vector2i(pin->subjectTile->x, pin->subjectTile->y) : tile;
    handle.tileX = lookup.x;
    handle.tileY = lookup.y;
    handle.slot = slotNumber;
    handle.itemType = slots[slotNumber].itemType;
    if (gui::Widget* window = logic.pickupWindows.showResourcePickupWindow(logic, handle))
        window->userInts[0] = tile.x + tile.y * int32_t(world->width);
    return true;
}

void InspectionWindows::showObjectInfo(Logic& logic, MapObject* object, SMapTile* tile) {
    Game* game = logic.game;
    if (!object || !game) return;
    // One information window at a time: an open one goes before the next opens.
    if (gui::Widget* root = game->windows() ? game->windows()->getRootWidget(game->state) : nullptr)
        if (gui::Widget* open = root->getWidgetWithID(hash("objInfoWnd"), false))
            game->windows()->scheduleForDeletion(open);
    switch (object->kind) {
    case OBJECT_SHIP: openObjectScreen(logic, object, kShipDeckView); break;
    case OBJECT_CAMP: openObjectScreen(logic, object, kCampsiteView); break;
    case OBJECT_TREE:
    case OBJECT_BUSH:
    case OBJECT_ROCK:
    case OBJECT_ANIMAL:
    case OBJECT_MOSSY_ROCK: logic.showInspectionWindow(object, tile); break;
    default: break;
    }
}

void InspectionWindows::openObjectScreen(Logic& logic, MapObject* object, int view) {
    Screens* screens = logic.game ? logic.game->screens : nullptr;
    if (!screens) return;
    screens->object = object;
    screens->showScreen(view);
}

} // namespace game
