// Points of interest that scripts keep, and widgets pinned to world positions.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/LiveObjects.h"
#include "gui/Widget.h"
#include "map/Map.h"
#include "map/MapHost.h"
#include "map/objects/Animal.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

namespace {

// The origin whose position is the widget's bottom centre.
constexpr int32_t kPinOriginBottomCentre = 7;
// Pinned widgets sit this many unscaled pixels above their position.
constexpr int kPinLift = 16;

bool isLivePinWidget(const gui::Widget* widget) {
    return widget && isScriptObjectLive(widget, ScriptObjectKind::Widget);
}

bool isMouseButtonEvent(const sf::Event& event) {
    return event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased;
}

} // namespace

// --- Points of interest ------------------------------------------------------------------------

SPOI* WorldInstance::addPOI(const std::string& id, int32_t x, int32_t y) {
    auto* poi = new SPOI();
    // Cut to what the record holds, its terminating NUL kept.
    std::memcpy(poi->id, id.data(), std::min(id.size(), sizeof poi->id - 1));
    poi->x = x;
    poi->y = y;
    std::printf("POIS: %d, %d\n", x, y);
    pois.push_back(poi);
    return poi;
}

void WorldInstance::deletePOI(const std::string& id) {
    std::printf("Delete POI (%s)\n", id.c_str());
    for (auto it = pois.begin(); it != pois.end(); ++it) {
        const SPOI* poi = *it;
        const size_t stored = strnlen(poi->id, sizeof poi->id);
        if (stored == id.size() && std::memcmp(poi->id, id.data(), stored) == 0) {
            delete poi;
            pois.erase(it);
            return;
        }
    }
}

void WorldInstance::clearPOIs() {
    for (SPOI* poi : pois) delete poi;
    pois.clear();
}

// --- Pinned widgets ----------------------------------------------------------------------------

PinnedWidget* WorldInstance::pinWidgetToPosition(gui::Widget* widget, int32_t x, int32_t y, int32_t origin,
                                                 MapObject* subjectObject, SMapTile* subjectTile) {
    auto* pin = new PinnedWidget();
    pin->widget = widget;
    pin->x = x;
    pin->y = y;
    pin->origin = origin;
    pin->subjectObject = subjectObject;
    pin->subjectTile = subjectTile;
    pin->id = nextPinId++;
    pinnedWidgets.push_back(pin);
    return pin;
}

PinnedWidget* WorldInstance::pinnedWidgetForID(int32_t id) const {
    for (PinnedWidget* pin : pinnedWidgets)
        if (pin->id == id) return pin;
    return nullptr;
}

namespace {

// Hands the pinned widget to the GUI's deletion queue (a widget already gone is left alone)
// and deletes the record.
void closePin(WorldHosts* game, PinnedWidget* pin) {
    if (game && game->mapNotices() && isLivePinWidget(pin->widget)) {
        // A widget taken out of its tree to live only as a pin has no other owner.
        if (!pin->widget->parent) pin->widget->freedOutsideTree = true;
        game->mapNotices()->scheduleForDeletion(pin->widget);
    }
    delete pin;
}

} // namespace

void WorldInstance::unpinWidget(gui::Widget* widget) {
    for (size_t i = pinnedWidgets.size(); i-- > 0;) {
        PinnedWidget* pin = pinnedWidgets[i];
        if (pin->widget != widget) continue;
        pinnedWidgets.erase(pinnedWidgets.begin() + std::ptrdiff_t(i));
        closePin(game, pin);
        return;
    }
}

void WorldInstance::clearPinnedWidgets() {
    // Taken out first: closing a widget never sees a half-emptied list.
    std::vector<PinnedWidget*> closing;
    closing.swap(pinnedWidgets);
    for (PinnedWidget* pin : closing) closePin(game, pin);
}

void WorldInstance::placePinnedWidget(const PinnedWidget& pin, int scale, int viewX, int viewY) {
    gui::Widget* widget = pin.widget;
    if (!widget) return;
    int x = scale * pin.x - viewX;
    int y = scale * pin.y - viewY - kPinLift * scale;
    if (pin.origin == kPinOriginBottomCentre) {
        x -= widget->getWidth() / 2;
        y -= widget->getHeight();
    }
    widget->setX(x, false);
    widget->setY(y, false);
}

bool WorldInstance::onEventSystem(const sf::Event& received) {
    if (!isMouseButtonEvent(received)) return true;
    if (received.type == sf::Event::MouseButtonReleased && received.mouseButton.button == sf::Mouse::Right &&
        !pinnedWidgets.empty()) {
        clearPinnedWidgets();
        return false;
    }
    if (pinnedWidgets.empty()) return true;

    sf::Event event = received;
    // Tested where the press or release happened, not where the pointer has moved on to since.
    const sf::Vector2i mouse(received.mouseButton.x, received.mouseButton.y);
    int handled = 0;
    bool taken = false;
    bool overWidget = false;
    // Nothing a handler removes is destroyed while the pinned widgets see the event.
    gui::TreeWalkGuard guard;
    // A widget's handling may unpin widgets: the length is read again at every step.
    for (size_t i = 0; i < pinnedWidgets.size(); ++i) {
        gui::Widget* widget = pinnedWidgets[i]->widget;
        if (!isLivePinWidget(widget)) continue;
        if (widget->handleEvent(event, handled)) taken = true;
        if (pinnedWidgets.size() <= i) {
            // The list lost the position just handled: the click was on a pinned widget.
            overWidget = true;
            break;
        }
        if (isLivePinWidget(widget) && widget->containsPoint(mouse.x, mouse.y)) overWidget = true;
    }
    return !(taken || handled || overWidget);
}

void WorldInstance::forgetPinnedWidgetsInside(const gui::Widget* doomed) {
    auto gone = [doomed](const PinnedWidget* pin) {
        return !isLivePinWidget(pin->widget) || gui::isWidgetInside(pin->widget, doomed);
    };
    for (size_t i = pinnedWidgets.size(); i-- > 0;) {
        if (!gone(pinnedWidgets[i])) continue;
        delete pinnedWidgets[i];
        pinnedWidgets.erase(pinnedWidgets.begin() + std::ptrdiff_t(i));
    }
}

void WorldInstance::unpinAboutObject(const MapObject* object) {
    if (!object) return;
    for (size_t i = pinnedWidgets.size(); i-- > 0;) {
        PinnedWidget* pin = pinnedWidgets[i];
        if (pin->subjectObject != object) continue;
        pinnedWidgets.erase(pinnedWidgets.begin() + std::ptrdiff_t(i));
        closePin(game, pin);
    }
}

void WorldInstance::unpinAboutSectorTiles(const SSector& sector) {
    if (!sector.map) return;
    const std::vector<SMapTile*>& tiles = sector.map->tiles;
    for (size_t i = pinnedWidgets.size(); i-- > 0;) {
        PinnedWidget* pin = pinnedWidgets[i];
        // Compared by address only: nothing is read from a tile that may be about to go.
        if (!pin->subjectTile || std::find(tiles.begin(), tiles.end(), pin->subjectTile) == tiles.end()) continue;
        pinnedWidgets.erase(pinnedWidgets.begin() + std::ptrdiff_t(i));
        closePin(game, pin);
    }
}

void WorldInstance::discardAnimal(Animal* animal) {
    if (!animal) return;
    if (game && game->mapController()) {
        // Out of every fight and list: no member, animal or missile may still point at it.
        game->mapController()->forgetObject(animal);
    }
    unpinAboutObject(animal);
    delete animal;
}

} // namespace game
