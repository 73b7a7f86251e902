// The controller's forwards of one line to the part that does the work.
#include "exploration/Logic.h"

#include <SFML/Window/Event.hpp>

#include "exploration/events/GuiEvents.h"
#include "exploration/input/ExplorationInput.h"
#include "exploration/items/ContainerItems.h"
#include "exploration/items/ItemActions.h"
#include "exploration/menu/ActionBar.h"
#include "exploration/menu/AvailableActions.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/menu/MenuBar.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/ActionStates.h"
#include "exploration/rules/Animals.h"
#include "exploration/rules/Combat.h"
#include "exploration/rules/Departure.h"
#include "exploration/rules/FrameUpdate.h"
#include "exploration/rules/Meals.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/PathArrivals.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/rules/TileTools.h"
#include "exploration/rules/Turns.h"
#include "exploration/view/AmbientBird.h"
#include "exploration/view/BinocularsSweep.h"
#include "exploration/view/CameraControl.h"
#include "exploration/view/Hud.h"
#include "exploration/view/Sight.h"
#include "exploration/windows/ConsumeWindows.h"
#include "exploration/windows/ExamineWindow.h"
#include "exploration/windows/InspectionWindows.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/LevelUpWindows.h"
#include "exploration/windows/PickupWindows.h"
#include "exploration/windows/SettingsWindows.h"
#include "exploration/windows/StartFireWindow.h"

namespace game {

// Hands calls from the engine's interfaces and other layers to the parts that hold the exploration
// rules. Most forwards pass the controller itself as the first argument, so a part can reach the
// game, the shared state and the other parts through it; a few registry and input calls go without
// it. Arguments and results cross unchanged, with no null or range check on the way, so such
// checks belong to the caller or the part. The references used here are bound to objects that
// `parts` owns, so no forward may run once that owner is gone.
bool Logic::onEventSystem(const sf::Event& event) { return input.onEventSystem(*this, event); }
void Logic::populateMenu(gui::Menu* menu) { menuBar.populateMenu(*this, menu); }
void Logic::updateText(gui::Text* text) { hud.updateText(*this, text); }
// Steps and arrivals of a path go to the same part, not to `movement`, which takes the orders.
// Start comes before destination, and as all four are plain ints a swapped pair would still
// compile.
void Logic::pathStep(DynamicMapObject* object, int fromX, int fromY, int toX, int toY) {
    arrivals.pathStep(*this, object, fromX, fromY, toX, toY);
}
void Logic::pathEnded(DynamicMapObject* object, int arrivalAction, int targetId) {
    arrivals.pathEnded(*this, object, arrivalAction, targetId);
}
// Goes to the camera rather than to `movement`: dx and dy are the shift of an object that has
// already moved.
void Logic::objectMoved(DynamicMapObject* object, float dx, float dy) { camera.objectMoved(*this, object, dx, dy); }
void Logic::drawMapLayer(int pass) { camera.drawMapLayer(*this, pass); }
void Logic::projectileArrived(Projectile* projectile) { combat.projectileArrived(*this, projectile); }
void Logic::eatAndDrink(Player* member) { meals.eatAndDrink(*this, member); }
void Logic::exitExplorationMode(bool toSea) { departure.exitExplorationMode(*this, toSea); }
// The part gets no controller here, unlike for the right button, so through this call it can reach
// only what it holds itself.
void Logic::clearLeftMouseDown() { input.clearLeftMouseDown(); }
void Logic::clearRightMouseDown() { input.clearRightMouseDown(*this); }
void Logic::leaveContainerTo(int tileX, int tileY, int mode) { input.leaveContainerTo(*this, tileX, tileY, mode); }
void Logic::showJukeboxWindow(bool refreshOnly) { settingsWindows.showJukeboxWindow(*this, refreshOnly); }
void Logic::startFire() { fireWindow.startFire(*this); }
void Logic::chooseFireOption(gui::Widget* window) { fireWindow.chooseFireOption(*this, window); }
void Logic::refreshActionBar() { actionBar.refresh(*this); }
void Logic::revealAround(int x, int y, int radius, Player* member) { sight.revealAround(*this, x, y, radius, member); }
MapObject* Logic::createCaveSpider() { return sight.createCaveSpider(*this); }
// Only the camera is told. Neither `hudDirty` nor `inventoryDirty` is raised here, so a rebuild
// has to be requested elsewhere.
void Logic::onMemberSelected(Player* member) { camera.onMemberSelected(*this, member); }
// World and party are fetched anew on each call, so no stale pointer is kept across a change of
// map. Either may be null when the game has none.
void Logic::binocularsSweep() { binoculars.step(getWorld(), getParty()); }
int32_t Logic::nextObjectId() { return registry.nextObjectId(); }
void Logic::noteLoadedObjectId(int32_t id) { registry.noteLoadedObjectId(id); }
void Logic::resetObjectIds() { registry.resetObjectIds(); }
// The const covers the controller but not the part behind the reference: the compiler would accept
// a call here that changes the registry.
int32_t Logic::upcomingObjectId() const { return registry.upcomingObjectId(); }
MapObject* Logic::findObjectById(int32_t id) { return registry.findObjectById(*this, id); }
MapObject* Logic::spawnObject(int kind, int x, int y) { return registry.spawnObject(*this, kind, x, y); }
Camp* Logic::getOrCreateCampAt(int tileX, int tileY, Player* member) {
    return registry.getOrCreateCampAt(*this, tileX, tileY, member);
}
void Logic::queueObjectRemoval(MapObject* object) { registry.queueObjectRemoval(object); }
void Logic::forgetObject(MapObject* object) { registry.forgetObject(*this, object); }
// The predicate is passed on by reference, not copied. A lambda written in the caller's argument
// lives only until the call returns, so it must not be kept for later.
void Logic::forgetObjectsWhere(const std::function<bool(const MapObject*)>& doomed) {
    registry.forgetObjectsWhere(*this, doomed);
}
void Logic::moveObjectTo(DynamicMapObject* object, int tileX, int tileY, int flags) {
    movement.moveObjectTo(*this, object, tileX, tileY, flags);
}
// `kind` and `flag` convert into each other silently: 2 and false given in the wrong order would
// arrive as kind 0 and flag true.
int Logic::getPathLength(int fromX, int fromY, int toX, int toY, int kind, bool flag) {
    return movement.getPathLength(*this, fromX, fromY, toX, toY, kind, flag);
}
sf::Vector2f Logic::findFreeSpotInTile(int tileX, int tileY) {
    return movement.findFreeSpotInTile(*this, tileX, tileY);
}
// A stage of 0 from `trailStage`, meaning no trail, is not filtered out here.
void Logic::markTrail(int fromX, int fromY, int toX, int toY, int stage) {
    movement.markTrail(*this, fromX, fromY, toX, toY, stage);
}
void Logic::showObjectInfo(MapObject* object, SMapTile* tile) { inspectionWindows.showObjectInfo(*this, object, tile); }
void Logic::showInspectionWindow(MapObject* object, SMapTile* tile) {
    inspectionWindows.showInspectionWindow(*this, object, tile);
}
void Logic::examineObject(MapObject* object) { examineWindow.examineObject(*this, object); }
bool Logic::performItemAction(Inventory* container, int index, int action, MapObject* containerObject) {
    return containerItems.performItemAction(*this, container, index, action, containerObject);
}
void Logic::dropItem(Player* member, InventoryItem* item) { containerItems.dropItem(*this, member, item); }
bool Logic::isInventoryWindowOpen() { return inventoryWindow.isOpen(*this); }
void Logic::showConsumeWindow(InventoryItem* item, Inventory* container) {
    consumeWindows.showConsumeWindow(*this, item, container);
}
void Logic::showRestWindow() { consumeWindows.showRestWindow(*this); }
void Logic::showItemPickUpWindow(InventoryItem* item, Inventory* container) {
    pickupWindows.showItemPickUpWindow(*this, item, container);
}
// Both arguments have the same type, so their order alone tells who attacks whom.
void Logic::engageTarget(MapObject* attacker, MapObject* target) { combat.engageTarget(*this, attacker, target); }
// Names no fighter, so the part has to judge from its own state and what it reaches through the
// controller.
void Logic::checkCombatEnd() { combat.checkCombatEnd(*this); }
void Logic::withdrawFromCombat(MapObject* object) { combat.withdrawFromCombat(*this, object); }

} // namespace game
