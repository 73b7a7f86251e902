#pragma once
// The controller of exploration mode: turns input into orders for the party on the local map,
// runs the frame and keeps its save section. Each feature is a part it holds (below); the
// operations other code calls are forwards of one line to their part, documented in the
// part's header. One object serves every island, the tutorial map and the town's local view;
// it is reset whenever a map is entered or left.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/core/SystemEventReceiver.h"
#include "app/core/persistence/Serializable.h"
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
#include "gui/Event.h"
#include "map/MapDelegates.h"
#include "map/MapHost.h"
#include "world/MapDrawDelegate.h"

struct InventoryItem;
class PathFinder;

namespace gui {
class List;
class ListDataItem;
class Widget;
}

namespace game {

class Camp;
class DynamicMapObject;
class Game;
class Inventory;
class MapObject;
class Party;
class Player;
class Viewport;
class WorldInstance;
struct PinnedWidget;
struct SMapTile;

class Logic : public SystemEventReceiver,
              public PathMovementDelegate,
              public gui::EventReceiver,
              public gui::MenuPopulator,
              public gui::TextSource,
              public CharacterDelegate,
              public MapDrawDelegate,
              public Serializable,
              public ProjectileDelegate,
              public MapController {
public:
    static constexpr int32_t kTag = SERIALIZE_GAME_LOGIC;
    // Bytes of the section after its tag: the selected action, the id counter, the view.
    static constexpr int kRecordBytes = 4 + 4 + 16;
    // Seconds between two left releases on the map that make a double click.
    static constexpr float kDoubleClickSeconds = 0.24f;
    // Delay of the information messages the controller shows.
    static constexpr float kMessageDelay = 0.16f;

    explicit Logic(Game* game);
    // Runs `reset`, then frees its own lists; what `registry.activeObjects` and `levelUp` point to
    // belongs to others.
    ~Logic() override;
    Logic(const Logic&) = delete;
    Logic& operator=(const Logic&) = delete;

    // --- The controller's virtual operations, in their fixed order (Logic.cpp and the parts).
    bool onEventSystem(const sf::Event& event) override { return input.onEventSystem(*this, event); }
    virtual void update();
    virtual void draw() {}
    // Buttons, lists, menus, drops, window closings and transitions of exploration's windows:
    // the parts' handlers and GuiEvents hear each. The covered screen of a finished world
    // generation (transition 11) starts the quick game on the new world and is consumed, as is
    // a level-up confirmation that raised the attributes; every other event is passed on.
    bool onEventGUI(const gui::Event& event) override;
    void populateMenu(gui::Menu* menu) override { menuBar.populateMenu(*this, menu); }
    void updateText(gui::Text* text) override { hud.updateText(*this, text); }
    void pathStep(DynamicMapObject* object, int fromX, int fromY, int toX, int toY) override { arrivals.pathStep(*this, object, fromX, fromY, toX, toY); }
    void pathEnded(DynamicMapObject* object, int arrivalAction, int targetId) override { arrivals.pathEnded(*this, object, arrivalAction, targetId); }
    void objectMoved(DynamicMapObject* object, float dx, float dy) override { camera.objectMoved(*this, object, dx, dy); }
    // The HUD of the selected member is rebuilt at the next update.
    void characterChanged(Character* character) override;
    // Rebuilds the available actions.
    void characterActionEnded(Character* character) override;
    void characterDied(Character* character) override;
    void drawMapLayer(int pass) override { camera.drawMapLayer(*this, pass); }
    // The save section: selectedActionIndex, nextObjectId and the view block, in this order.
    // Reading resets the per-map state, lists the party's vessels again in exploration,
    // restores the view and closes the object screen.
    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;
    void projectileArrived(Projectile* projectile) override { combat.projectileArrived(*this, projectile); }

    // --- The controller's own (Logic.cpp).
    // Drops the per-map state: active objects, cave spiders, looping sounds, pending orders,
    // the context menu, the level-up queue, the status line, and makes a fresh ambient bird.
    virtual void reset();
    // The character's finished action becomes its previous one and it goes idle; the actions,
    // the inventory and the HUD are refreshed.
    virtual void endCharacterAction(Character* character);
    // The trail a step leaves on the surface: 2 for a bear and 3 for a wolf in every season,
    // else 5 in winter, 1 for a member and 0 (no trail) for anything else.
    static int trailStage(const MapObject& object, int season);
    // The action type of the selected entry of availableActions; 0 while the index (a saved
    // one included) does not index the list.
    int32_t selectedAction() const;
    // Accessors of the game's services (null when the game has none).
    PathFinder* getPathFinder() const;
    WorldInstance* getWorld() const;
    Party* getParty() const;
    Viewport* getViewport() const;

    // --- Turns and seasons (rules/Turns, rules/FrameUpdate).
    virtual void nextTurn(int kind);
    void advanceSeason() { turns.advanceSeason(*this); }
    void endTurn() { turns.endTurn(*this); }
    void updateMovingObjects(float dt) { frame.updateMovingObjects(*this, dt); }
    void updateAnimals(float dt) { frame.updateAnimals(*this, dt); }

    // --- Work over turns, training, temple search (rules/ActionStates).
    virtual void updateActionState(Player* member);
    virtual void startSkillTraining(Player* member, int skillId);
    void completeSkillTraining(Player* member);
    void updateTempleSearch(Player* member);
    virtual void useToolOnTile(int tool, int tileX, int tileY, const std::vector<MapObject*>& objects);

    // --- Hands, pickaxe and shovel on a tile; the tool mode (rules/TileTools).
    void clearByHand(int tileX, int tileY) { tools.clearByHand(*this, tileX, tileY); }
    void handlePickaxeUsage(int tileX, int tileY) { tools.usePickaxe(*this, tileX, tileY); }
    void useShovel(int tileX, int tileY, const std::vector<MapObject*>& objects) { tools.useShovel(*this, tileX, tileY, objects); }

    // --- Meals (rules/Meals) and leaving the map (rules/Departure).
    virtual void eatAndDrink(Player* member) { meals.eatAndDrink(*this, member); }
    virtual void exitExplorationMode(bool toSea) { departure.exitExplorationMode(*this, toSea); }
    void sailOut() { departure.sailOut(*this); }

    // --- Mouse buttons, keys and clicks on the map (input/ExplorationInput).
    virtual void clearLeftMouseDown() { input.clearLeftMouseDown(); }
    virtual void clearRightMouseDown() { input.clearRightMouseDown(*this); }
    virtual void leaveContainerTo(int tileX, int tileY, int mode) { input.leaveContainerTo(*this, tileX, tileY, mode); }
    void onLeftClick(const sf::Event::MouseButtonEvent& button, bool isRepeat) { input.onLeftClick(*this, button, isRepeat); }
    void onRightClick(const sf::Event::MouseButtonEvent& button) { input.onRightClick(*this, button); }

    // --- Settings, jukebox, scroll-speed and about windows (windows/SettingsWindows).
    virtual void showJukeboxWindow(bool refreshOnly) { settingsWindows.showJukeboxWindow(*this, refreshOnly); }
    void showScrollSpeedWindow() { settingsWindows.showScrollSpeedWindow(*this); }
    void showAboutWindow() { settingsWindows.showAboutWindow(*this); }

    // --- Lighting a campsite's fire (windows/StartFireWindow).
    virtual void startFire() { fireWindow.startFire(*this); }
    virtual void chooseFireOption(gui::Widget* window) { fireWindow.chooseFireOption(*this, window); }

    // --- Level-up and add-skill windows and the level-up queue (windows/LevelUpWindows).
    void queueLevelUp(Player* member) override;
    virtual void showLevelUpWindow(Player* member);
    void clearLevelUpQueue();
    virtual void showTrainSkillWindow(Player* member);

    // --- Available actions, their selection, approach, use of an item (menu/AvailableActions).
    void refreshAvailableActions(bool select) override;
    virtual void selectAction(int index);
    // The player's choice of an entry in the action bar or the Actions menu.
    void chooseAction(int index);
    virtual bool triggerActionById(int action);
    virtual void approachObject(MapObject* target, Player* member);
    virtual int useSelectedItem();

    // --- The action bar (menu/ActionBar).
    void refreshActionBar() { actionBar.refresh(*this); }
    void addActionRow(gui::List* list, int action) { actionBar.addRow(*this, list, action); }

    // --- Climbing, sight and caves (view/Sight).
    SMapTile* tileUnderSelected() { return sight.tileUnderSelected(*this); }
    bool canClimb(const SMapTile* target) { return sight.canClimb(*this, target); }
    void revealAround(int x, int y, int radius, Player* member) override { sight.revealAround(*this, x, y, radius, member); }
    void fadeMemories() { sight.fadeMemories(*this); }
    void fadeMemory(Player* member) { sight.fadeMemory(*this, member); }
    void enterCave(Player* member) { sight.enterCave(*this, member); }
    void exitCave(Player* member) { sight.exitCave(*this, member); }
    void spawnCaveSpider(SMapTile* tile) { sight.spawnCaveSpider(*this, tile); }
    virtual MapObject* createCaveSpider() { return sight.createCaveSpider(*this); }
    void checkFallIntoCave(SMapTile* tile, Player* member) { sight.checkFallIntoCave(*this, tile, member); }
    // Newly seen land tiles per flag marker, by difficulty (easy, normal, hard).
    static constexpr int kDiscoveryThresholds[3] = {50, 64, 80};
    static constexpr int kMaxMarkers = 10;

    // --- Camera, scrolling, the ambient eagle and map overlays (view/CameraControl).
    void onMemberSelected(Player* member) override { camera.onMemberSelected(*this, member); }
    void keyboardScroll() { camera.keyboardScroll(*this); }
    void mouseEdgeScroll() { camera.mouseEdgeScroll(*this); }
    void updateVisibleRegion(bool force) { camera.updateVisibleRegion(*this, force); }
    void queueVisibleMembers() { camera.queueVisibleMembers(*this); }
    void startBirdFlight() { camera.startBirdFlight(*this); }
    void updateBird() { camera.updateBird(*this); }
    void applySeasonToObjects() { camera.applySeasonToObjects(*this); }
    bool isKeyHeld(int key) const { return camera.isKeyHeld(*this, key); }

    // --- The binoculars sweep (view/BinocularsSweep).
    void binocularsSweep() { binoculars.step(getWorld(), getParty()); }

    // --- Object registry (registry/ObjectRegistry).
    int32_t nextObjectId() override { return registry.nextObjectId(); }
    void noteLoadedObjectId(int32_t id) override { registry.noteLoadedObjectId(id); }
    void resetObjectIds() { registry.resetObjectIds(); }
    int32_t upcomingObjectId() const { return registry.upcomingObjectId(); }
    MapObject* findObjectById(int32_t id) override { return registry.findObjectById(*this, id); }
    MapObject* findActiveObjectById(int32_t id) { return registry.findActiveObjectById(id); }
    std::vector<MapObject*> getObjectsAt(int screenX, int screenY) { return registry.getObjectsAt(*this, screenX, screenY); }
    MapObject* spawnObject(int kind, int x, int y) override { return registry.spawnObject(*this, kind, x, y); }
    void placeFlagMarker() { registry.placeFlagMarker(*this); }
    Camp* findCampAt(Player* member) { return registry.findCampAt(*this, member); }
    Camp* getOrCreateCampAt(int tileX, int tileY, Player* member) { return registry.getOrCreateCampAt(*this, tileX, tileY, member); }
    void queueObjectRemoval(MapObject* object) override { registry.queueObjectRemoval(object); }
    void processRemovalQueue() { registry.processRemovalQueue(*this); }
    void rebuildActiveObjects() { registry.rebuildActiveObjects(*this); }
    void forgetObject(MapObject* object) override { registry.forgetObject(*this, object); }
    void forgetObjectsWhere(const std::function<bool(const MapObject*)>& doomed) override { registry.forgetObjectsWhere(*this, doomed); }

    // --- Movement rules and orders (rules/Movement).
    int stepCost(int fromX, int fromY, int toX, int toY) const { return movement.stepCost(*this, fromX, fromY, toX, toY); }
    void addPathStep(DynamicMapObject* object, int node) { movement.addPathStep(*this, object, node); }
    void moveObjectTo(DynamicMapObject* object, int tileX, int tileY, int flags) { movement.moveObjectTo(*this, object, tileX, tileY, flags); }
    void moveSelectedTo(MapObject* object, int flags) { movement.moveSelectedTo(*this, object, flags); }
    int getPathLength(int fromX, int fromY, int toX, int toY, int kind, bool flag) { return movement.getPathLength(*this, fromX, fromY, toX, toY, kind, flag); }
    void orderMove(int tileX, int tileY, bool controlVessel, const int32_t* nodes, int count) { movement.orderMove(*this, tileX, tileY, controlVessel, nodes, count); }
    void executePendingMove() { movement.executePendingMove(*this); }
    void stepSelected(int direction) { movement.stepSelected(*this, direction); }
    bool isTileWalkable(const SMapTile* tile) const { return movement.isTileWalkable(*this, tile); }
    bool canStepBetween(int ax, int ay, int bx, int by, bool checkHeights) const { return movement.canStepBetween(*this, ax, ay, bx, by, checkHeights); }
    sf::Vector2f findFreeSpotInTile(int tileX, int tileY) override { return movement.findFreeSpotInTile(*this, tileX, tileY); }
    void placeInFreeSpot(MapObject* object) { movement.placeInFreeSpot(*this, object); }
    void setReturnTile(DynamicMapObject* member) { movement.setReturnTile(*this, member); }
    void makeLastStepFree(Player* member) { movement.makeLastStepFree(*this, member); }
    void markTrail(int fromX, int fromY, int toX, int toY, int stage) { movement.markTrail(*this, fromX, fromY, toX, toY, stage); }
    void arriveNowOrLater(DynamicMapObject* mover, int action, int32_t target) { movement.arriveNowOrLater(*this, mover, action, target); }
    bool canUseItem(const InventoryItem* item) const { return movement.canUseItem(*this, item); }
    // Bits of moveObjectTo's flags.
    static constexpr int MOVE_ONTO_TARGET = 0x1;
    static constexpr int MOVE_ORTHOGONAL_ONLY = 0x2;
    static constexpr int MOVE_ANY_TILES = 0x4;
    // Seconds a move order waits before it runs, and the height the destination flag drops from.
    static constexpr float kMoveOrderDelay = 0.0015f;
    static constexpr float kMoveTargetDropStart = 12.0f;

    // --- Context action menu (menu/ContextMenu).
    // The menu's list: the GUI reports its selections under this id.
    static constexpr int32_t kContextListId = 21;
    void populateContextSensitiveActionMenu();
    void populateContextSensitiveActionMenu(sf::Vector2i pointer);
    bool handleContextAction(unsigned rowIndex);
    void closeContextMenu();

    // --- Object information, inspection and examine windows (windows/InspectionWindows,
    // windows/ExamineWindow).
    virtual void showObjectInfo(MapObject* object, SMapTile* tile) { inspectionWindows.showObjectInfo(*this, object, tile); }
    virtual void showInspectionWindow(MapObject* object, SMapTile* tile) { inspectionWindows.showInspectionWindow(*this, object, tile); }
    void refreshResourceWindows() { inspectionWindows.refreshResourceWindows(*this); }
    void showResourceDetails(int index, PinnedWidget* record) { inspectionWindows.showResourceDetails(*this, index, record); }
    virtual void examineObject(MapObject* object) { examineWindow.examineObject(*this, object); }
    // The object screens and inspection windows refresh themselves: nothing to do.
    void refreshObjectInfoWindow() {}

    // --- Items of a campsite's storage or a ship's cargo (items/ContainerItems).
    std::vector<int32_t> getItemActions(int itemType, int objectKind) { return containerItems.getItemActions(*this, itemType, objectKind); }
    virtual bool performItemAction(Inventory* container, int index, int action, MapObject* containerObject) { return containerItems.performItemAction(*this, container, index, action, containerObject); }
    void packUpTent(MapObject* campsite) { containerItems.packUpTent(*this, campsite); }
    void takeItem(InventoryItem* item, double amount) { containerItems.takeItem(*this, item, amount); }
    virtual void dropItem(Player* member, InventoryItem* item) { containerItems.dropItem(*this, member, item); }

    // --- Items and equipment of the selected member (items/ItemActions).
    void equipItem(int slot, InventoryItem* item, bool fromOtherHand);
    void unequipSlot(int slot);
    std::vector<ItemActionRow> getItemActionList(InventoryItem* item);
    virtual int handleItemAction(const gui::ListDataItem* row);
    void handsInUse(bool* oneHanded, bool* twoHanded) { items.handsInUse(*this, oneHanded, twoHanded); }

    // --- The inventory window "invWnd" (windows/InventoryWindow).
    virtual void toggleInventoryWindow();
    void refreshInventoryWindow();
    void closeItemPopup();
    bool isInventoryWindowOpen() { return inventoryWindow.isOpen(*this); }

    // --- Consume, rest and cooking windows (windows/ConsumeWindows).
    virtual void showConsumeWindow(InventoryItem* item, Inventory* container) { consumeWindows.showConsumeWindow(*this, item, container); }
    virtual void showRestWindow() { consumeWindows.showRestWindow(*this); }
    void openCookingWindow() { consumeWindows.openCookingWindow(*this); }

    // --- Item and resource pick-up windows (windows/PickupWindows).
    using YieldHandle = PickupWindows::YieldHandle;
    virtual void showItemPickUpWindow(InventoryItem* item, Inventory* container) { pickupWindows.showItemPickUpWindow(*this, item, container); }
    gui::Widget* showResourcePickupWindow(const YieldHandle& slot) { return pickupWindows.showResourcePickupWindow(*this, slot); }

    // --- Animal behaviour (rules/Animals).
    void updateAI() { animals.updateAI(*this); }
    void buildRandomWalk(DynamicMapObject* animal, int steps) { animals.buildRandomWalk(*this, animal, steps); }

    // --- Combat (rules/Combat).
    void engageTarget(MapObject* attacker, MapObject* target) override { combat.engageTarget(*this, attacker, target); }
    PathMovementDelegate* asPathDelegate() override { return this; }
    CharacterDelegate* asCharacterDelegate() override { return this; }
    void checkCombatEnd() override { combat.checkCombatEnd(*this); }
    void resolveAttack(MapObject* attacker) { combat.resolveAttack(*this, attacker); }
    void updateCombatTurns(MapObject* filter) { combat.updateCombatTurns(*this, filter); }
    void disengage(MapObject* a, MapObject* b) { combat.disengage(*this, a, b); }
    virtual void withdrawFromCombat(MapObject* object) { combat.withdrawFromCombat(*this, object); }

    // --- Members: the shared state, then the parts.
    Game* game;
    // The save section's fields.
    int32_t selectedActionIndex = -1;
    int32_t savedView[4] = {}; // 0, view x, view y, 0
    // The selected member's available actions (ActionType), shown by the action bar.
    std::vector<int32_t> availableActions;
    // Set by any part: the inventory window and the HUD are rebuilt at the next update.
    uint8_t inventoryDirty = 0;
    uint8_t hudDirty = 0;

    ObjectRegistry registry;
    Sight sight;
    Animals animals;
    Combat combat;
    Movement movement;
    AmbientBird bird;
    CameraControl camera;
    Hud hud;
    SettingsWindows settingsWindows;
    ConsumeWindows consumeWindows;
    PickupWindows pickupWindows;
    InspectionWindows inspectionWindows;
    ExamineWindow examineWindow;
    StartFireWindow fireWindow;
    BinocularsSweep binoculars;
    LevelUpWindows levelUp;
    PendingMove pendingMove;
    ContextMenu contextMenu;
    AvailableActions actionMenu;
    ActionBar actionBar;
    ActionStates actionStates;
    TileTools tools;
    Meals meals;
    Departure departure;
    InventoryWindow inventoryWindow;
    ItemActions items;
    ContainerItems containerItems;
    MenuBar menuBar;
    GuiEvents guiEvents;
    Turns turns;
    FrameUpdate frame;
    ExplorationInput input;
    PathArrivals arrivals;

private:
    friend class FrameUpdate;
    friend class Turns;
    // Where the world draws the target indicator (world pixels).
    void setTargetIndicator(float x, float y);
};

} // namespace game
