// The action bar, taking items, the binoculars, the tools on a tile and leaving the map.
#include "exploration/Logic.h"

namespace game {

void Logic::refreshAvailableActions(bool select) {}
bool Logic::triggerActionById(int action) { return false; }
void Logic::refreshActionBar() {}
void Logic::addActionRow(gui::List* list, int action) {}
void Logic::takeItem(InventoryItem* item, int amount) {}
void Logic::binocularsSweep() {}
void Logic::useToolOnTile(int tool, int tileX, int tileY, const std::vector<MapObject*>& objects) {}
void Logic::clearByHand(int tileX, int tileY) {}
void Logic::handlePickaxeUsage(int tileX, int tileY) {}
void Logic::useShovel(int tileX, int tileY, const std::vector<MapObject*>& objects) {}
void Logic::exitExplorationMode(bool toSea) {}
void Logic::sailOut() {}
void Logic::openCookingWindow() {}
bool Logic::isInventoryWindowOpen() { return false; }
void Logic::handsInUse(bool* oneHanded, bool* twoHanded) {}

} // namespace game
