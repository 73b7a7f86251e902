// What the name of an object in the context menu opens (a campsite's or ship's own screen, or
// the inspection window of a tree, bush, rock or animal), and which actions an item in a
// campsite's storage or a ship's cargo offers.
#include <cstdint>
#include <vector>

#include "app/Game.h"
#include "app/core/Helpers.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "gui/Widget.h"
#include "map/Inventory.h"
#include "map/MapObject.h"
#include "map/Party.h"
#include "map/Player.h"
#include "exploration/Screens.h"
#include "ui/GUI.h"

namespace game {

namespace {
namespace itemactions {

enum ItemTypeNumber {
    ITEM_FLASK = 22,
    ITEM_TENT = 23,
    ITEM_FRESH_WATER = 24,
};

// Food that may be taken along or eaten on the spot.
bool isStoredFood(int itemType) {
    switch (itemType) {
    case 25: // dried meat
    case 26: // bread
    case 27: // biscuits
    case 37: // meat
    case 40: // berries
    case 41: // herbs
    case 45: // raw fish
    case 46: // cooked fish
    case 47: // dried fish
    case 48: // cooked meat
        return true;
    default: return false;
    }
}

// The full-screen views of the object screens.
constexpr int kCampsiteView = 1;
constexpr int kShipDeckView = 2;

} // namespace itemactions
} // namespace

using namespace itemactions;

std::vector<int32_t> Logic::getItemActions(int itemType, int objectKind) {
    switch (itemType) {
    case ITEM_FLASK: return {ACTION_DRINK, ACTION_PICK_UP};
    case ITEM_TENT:
        if (objectKind == OBJECT_CAMP) return {ACTION_PACK_UP};
        return {ACTION_PICK_UP};
    case ITEM_FRESH_WATER: {
        // Water is only ever carried in a flask.
        std::vector<int32_t> actions;
        Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
        if (member && member->inventory && member->inventory->hasItemOfType(ITEM_FLASK))
            actions.push_back(ACTION_FILL_UP_FLASK);
        actions.push_back(ACTION_DRINK);
        return actions;
    }
    default:
        if (isStoredFood(itemType)) return {ACTION_PICK_UP, ACTION_EAT};
        return {ACTION_PICK_UP};
    }
}

void Logic::showObjectInfo(MapObject* object, SMapTile* tile) {
    if (!object || !game) return;
    // One information window at a time: an open one goes before the next opens.
    if (gui::Widget* root = game->gui ? game->gui->getRootWidget(game->state) : nullptr)
        if (gui::Widget* open = root->getWidgetWithID(hash("objInfoWnd"), false))
            game->gui->scheduleForDeletion(open);
    switch (object->kind) {
    case OBJECT_SHIP: openObjectScreen(object, kShipDeckView); break;
    case OBJECT_CAMP: openObjectScreen(object, kCampsiteView); break;
    case OBJECT_TREE:
    case OBJECT_BUSH:
    case OBJECT_ROCK:
    case OBJECT_ANIMAL:
    case OBJECT_MOSSY_ROCK: showInspectionWindow(object, tile); break;
    default: break;
    }
}

void Logic::openObjectScreen(MapObject* object, int view) {
    Screens* screens = game ? game->screens : nullptr;
    if (!screens) return;
    screens->object = object;
    screens->showScreen(view);
}

} // namespace game
