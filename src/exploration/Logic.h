#pragma once
// The controller of exploration mode: turns input into orders for the party on the local map,
// runs the frame and keeps its save section; each feature is a part it holds and forwards to
// (the object registry, sight, movement, combat, the animals, the windows...). One object serves
// every island, the tutorial map and the town's local view; it is reset whenever a map is
// entered or left.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/SystemEventReceiver.h"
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
#include "exploration/rules/FrameUpdate.h"
#include "exploration/rules/Meals.h"
#include "exploration/rules/ActionStates.h"
#include "exploration/rules/Animals.h"
#include "exploration/rules/Combat.h"
#include "exploration/rules/Departure.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/PathArrivals.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/rules/TileTools.h"
#include "exploration/rules/Turns.h"
#include "exploration/view/AmbientBird.h"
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
#include "exploration/view/BinocularsSweep.h"
#include "gui/Event.h"
#include "map/MapDelegates.h"
#include "map/MapHost.h"
#include "world/MapDrawDelegate.h"

struct InventoryItem;
struct PathNode;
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
struct ResourceYield;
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

    // --- The controller's virtual operations, in their fixed order.

    // Keyboard and mouse on the local map (ExplorationInput.cpp).
    bool onEventSystem(const sf::Event& event) override { return input.onEventSystem(*this, event); }
    // Once a frame in exploration and the tutorial while the game runs.
    virtual void update();
    virtual void draw() {}
    // Buttons, lists, menus, drops, window closings and transitions of exploration's windows:
    // the window owners' handlers and GuiEvents. The covered screen of a finished world
    // generation (transition 11) starts the quick game on the new world and is consumed; every
    // other event is passed on.
    bool onEventGUI(const gui::Event& event) override;
    // Empties a HUD menu and fills it by its id with the entries valid now; a menu left empty
    // hides itself when it would open (menu/MenuBar).
    void populateMenu(gui::Menu* menu) override { menuBar.populateMenu(*this, menu); }
    // Writes a HUD text by its id (and for some by its window) each time it is drawn:
    // calendar, activity, gear values, window amounts, level-up points, experience
    // (view/Hud). Nothing changes while sectors load.
    void updateText(gui::Text* text) override { hud.updateText(*this, text); }
    // A moving object reached a waypoint (pixels), and a mover's path ended with its stored
    // arrival action (PathArrivals.cpp).
    void pathStep(DynamicMapObject* object, int fromX, int fromY, int toX, int toY) override {
        arrivals.pathStep(*this, object, fromX, fromY, toX, toY);
    }
    void pathEnded(DynamicMapObject* object, int arrivalAction, int targetId) override {
        arrivals.pathEnded(*this, object, arrivalAction, targetId);
    }
    // The camera follows the selected member (idle) or its vessel while "viewfollow" is on.
    void objectMoved(DynamicMapObject* object, float dx, float dy) override { camera.objectMoved(*this, object, dx, dy); }
    // The HUD of the selected member is rebuilt at the next update.
    void characterChanged(Character* character) override;
    // Rebuilds the available actions.
    void characterActionEnded(Character* character) override;
    // A member died: it stops its work, the death music plays, the selection passes to a
    // living member; the last death ends the game (rules/Turns.cpp).
    void characterDied(Character* character) override;
    // Between the terrain passes: particle layers (1, 4), and after the map objects (100) the
    // projectiles, the binoculars sweep and the overlays of members at work with their sounds.
    void drawMapLayer(int pass) override { camera.drawMapLayer(*this, pass); }
    // selectedActionIndex, nextObjectId and the view block, in this order.
    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Entered after the tag: resets the per-map state, reads the fields, lists the party's
    // vessels again in exploration, restores the view and closes the object screen.
    void deserialize(SaveStream& stream, int version) override;
    // A missile landed: a member's shot is resolved (rules/Combat).
    void projectileArrived(Projectile* projectile) override { combat.projectileArrived(*this, projectile); }

    // --- Further operations other code calls (filled in by the parts that own them).

    // Drops the per-map state: active objects, cave spiders, looping sounds, the destination
    // flag's height, and makes a fresh ambient bird.
    virtual void reset();
    // Begins a new turn; 1 on entering a local map (the active objects, the animals' plans and
    // the loaded region renewed, the turn not counted), else counted with its sound; then the
    // active objects, campsites and members (new turn, work, meals) in this order, the object
    // screens, the weather (rules/Turns.cpp).
    virtual void nextTurn(int kind);
    // The covered season transition: the calendar, thaw or freeze under the members, the
    // world's season, path graph and palette, the scripts (rules/Turns.cpp).
    void advanceSeason() { turns.advanceSeason(*this); }
    // Once per turn for each member, after its newTurn: one step of its work (ActionStates),
    // and its eating and drinking (rules/Meals).
    virtual void updateActionState(Player* member);
    virtual void eatAndDrink(Player* member) { meals.eatAndDrink(*this, member); }
    // Puts an item of the member's pack (null: its selected item) into the storage of the
    // campsite or the cargo of the ship the member is in (items/ContainerItems).
    virtual void dropItem(Player* member, InventoryItem* item) { containerItems.dropItem(*this, member, item); }
    // The end-turn order in two phases: the members report done (the animals then take their
    // moves), and the new turn once none in sight walks (rules/Turns.cpp).
    void endTurn() { turns.endTurn(*this); }
    // Whether a ship or a controlled member walked in this frame.
    bool isPartyMoving() const { return frame.partyMoving; }
    // Leaves the local map (for the sea with true): saves the sectors, ends every fight, leaves
    // members in camps behind, closes all windows, builds the HUD of the overworld and enters
    // it (rules/Departure).
    virtual void exitExplorationMode(bool toSea) { departure.exitExplorationMode(*this, toSea); }
    // The GUI reports every mouse release it sees, before it decides whether it consumes it.
    virtual void clearLeftMouseDown() { input.clearLeftMouseDown(); }
    // The item popup survives the right release that opened it; the next one closes it.
    virtual void clearRightMouseDown() { input.clearRightMouseDown(*this); }
    // false opens (or refreshes) the jukebox window; true only refreshes an open one.
    virtual void showJukeboxWindow(bool refreshOnly) { settingsWindows.showJukeboxWindow(*this, refreshOnly); }
    // The scroll-speed window (id 119) and the about window (id 122, opened once), and the
    // events of the settings and help menus and of the scroll-speed buttons; true when the
    // event was one of those (windows/SettingsWindows).
    void showScrollSpeedWindow() { settingsWindows.showScrollSpeedWindow(*this); }
    void showAboutWindow() { settingsWindows.showAboutWindow(*this); }
    bool handleSettingsEvent(const gui::Event& event) { return settingsWindows.handleSettingsEvent(*this, event); }
    // Puts the member into the skill-training action state for the skill, for 10 turns, and
    // refreshes the actions; each new turn counts one down and the last teaches the skill
    // (ActionStates).
    virtual void startSkillTraining(Player* member, int skillId);
    void completeSkillTraining(Player* member);
    // One turn of a temple search (ActionStates).
    void updateTempleSearch(Player* member);
    // The selected member lights its campsite's fire: at once with firemaking, else through
    // the start-fire window (windows/StartFireWindow).
    virtual void startFire() { fireWindow.startFire(*this); }
    // The start-fire window's choice: the sticks start the fire-lighting game; the window closes.
    virtual void chooseFireOption(gui::Widget* window) { fireWindow.chooseFireOption(*this, window); }
    // The start-fire window's choose button; true when the event was it.
    // Appends a member to the level-up queue; the first one waiting gets the level-up window.
    // A member already waiting is not queued again (windows/LevelUpWindows).
    void queueLevelUp(Player* member) override;
    // Raises the level of the member at the front of the queue (the member passed in) and
    // opens its level-up window (LevelUpWindows.cpp).
    virtual void showLevelUpWindow(Player* member);
    // Forgets every waiting member and the open window's points: the members may be deleted
    // next (a load, a new game, the main menu), and a queue left waiting would never open
    // its window again.
    void clearLevelUpQueue();
    // --- Add-skill and level-up windows (LevelUpWindows.cpp).

    // The add-skill window left of the side panel; a member with every slot used gets a
    // message instead, and a second call while it is open does nothing.
    virtual void showTrainSkillWindow(Player* member);
    // The level-up window's +, - and Done buttons; true when the event was one of them.
    bool handleLevelUpEvent(const gui::Event& event);
    // The skill slots after reaching a level: one more at 3, 5, 8 and 10, and at every level
    // above 10 while there are at most 9.
    static int skillSlotsAfterLevel(int level, int slots);
    // Attribute points a new level brings: 2 up to level 3, then 1.
    static int attributePointsForLevel(int level);
    // The open window's points less its five allocations (negative when overspent).
    int levelUpPointsLeft() const;

    // Ends the battle music once no living member fights (rules/Combat).
    void checkCombatEnd() override { combat.checkCombatEnd(*this); }
    // Rebuilds the selected member's actions by its situation, preselects or clears, and
    // rebuilds the action bar (AvailableActions).
    void refreshAvailableActions(bool select) override;
    // Selects the entry (or carries out its effect); -1 or an index outside the list clears.
    virtual void selectAction(int index);
    // The selected member (member null: the selected one) walks to a campsite, ship or temple
    // and acts on arrival.
    virtual void approachObject(MapObject* target, Player* member);
    // Uses the item selected in the selected member's inventory; bit 0 of the result: tool
    // mode (ACTION_USE stays selected), bit 1: tool mode or binoculars started.
    virtual int useSelectedItem();
    // The party selected another member: the loaded region follows, pinned widgets and the
    // item popup close.
    void onMemberSelected(Player* member) override { camera.onMemberSelected(*this, member); }
    // The character's finished action becomes its previous one and it goes idle; the actions,
    // the inventory and the HUD are refreshed.
    virtual void endCharacterAction(Character* character);

    // Accessors of the game's services (null when the game has none).
    PathFinder* getPathFinder() const;
    WorldInstance* getWorld() const;
    Party* getParty() const;
    Viewport* getViewport() const;

    // --- Climbing, sight and caves (view/Sight).

    // The tile of the selected member, or of the vessel or camp it is in; null when none.
    SMapTile* tileUnderSelected() { return sight.tileUnderSelected(*this); }
    // Whether the selected member may climb from its tile to this neighbouring one.
    bool canClimb(const SMapTile* target) { return sight.canClimb(*this, target); }
    // One member's sight from the world pixel (x, y) with a base radius in tiles: 180 rays,
    // longer from high ground, stopped by trees and higher land; remembers, explores and
    // discovers what it sees.
    void revealAround(int x, int y, int radius, Player* member) override {
        sight.revealAround(*this, x, y, radius, member);
    }
    // At the end of a turn every member forgets a little (fadeMemory for each).
    void fadeMemories() { sight.fadeMemories(*this); }
    void fadeMemory(Player* member) { sight.fadeMemory(*this, member); }
    // The level change at the covered point of the cave transition.
    void enterCave(Player* member) { sight.enterCave(*this, member); }
    void exitCave(Player* member) { sight.exitCave(*this, member); }
    // Now and then a spider appears on a dim cave tile next to a member.
    void spawnCaveSpider(SMapTile* tile) { sight.spawnCaveSpider(*this, tile); }
    // A new cave spider of this game with its graphics set up.
    virtual MapObject* createCaveSpider() { return sight.createCaveSpider(*this); }
    // A member may fall through a hole in the ground (member null: the selected one).
    void checkFallIntoCave(SMapTile* tile, Player* member) { sight.checkFallIntoCave(*this, tile, member); }
    // After the frame's light, for each tile a member stepped onto on the cave layer:
    // spawnCaveSpider for each tile around it that is cave floor on the rim of the light and
    // not hidden.
    void spawnCaveSpidersAround(int tileX, int tileY) { sight.spawnCaveSpidersAround(*this, tileX, tileY); }
    // The world lights the area around the member (its vessel or camp when in one) with the
    // member's sight less 1.
    void lightAround(Player* member) { sight.lightAround(*this, member); }
    // Newly seen land tiles per flag marker, by difficulty (easy, normal, hard).
    static constexpr int kDiscoveryThresholds[3] = {50, 64, 80};
    static constexpr int kMaxMarkers = 10;

    // --- Camera, scrolling and map overlays (view/CameraControl).

    // Every frame, keyboard first: the scroll keys and Control's resource indicators, then
    // the mouse resting on a screen edge.
    void keyboardScroll() { camera.keyboardScroll(*this); }
    void mouseEdgeScroll() { camera.mouseEdgeScroll(*this); }
    // Asks the world to load the 128 x 128 tiles around the view's centre.
    void updateVisibleRegion(bool force) { camera.updateVisibleRegion(*this, force); }
    // Lists the members on foot that are in view (and in sight) for drawing.
    void queueVisibleMembers() { camera.queueVisibleMembers(*this); }
    // The ambient eagle: a flight starts from 900 pixels away toward the party; never in
    // winter.
    void startBirdFlight() { camera.startBirdFlight(*this); }
    void updateBird() { camera.updateBird(*this); }
    // After the season-change transition: a new eagle flight, then the party pays wages.
    void applySeasonToObjects() { camera.applySeasonToObjects(*this); }
    // Whether a keyboard key (an sf::Keyboard::Key code) is held (tests set
    // camera.keyHeldSource).
    bool isKeyHeld(int key) const { return camera.isKeyHeld(*this, key); }

    // --- Object registry (registry/ObjectRegistry).

    // A fresh map-object id; ids only grow and are never reused within a game. One atomic
    // step, since sector loader threads take ids for their animals.
    int32_t nextObjectId() override { return registry.nextObjectId(); }
    // Every loaded map object reports its id, so that ids taken after a load never repeat
    // one of the save, even when the saved counter lags behind them.
    void noteLoadedObjectId(int32_t id) override { registry.noteLoadedObjectId(id); }
    // A new game, or a load about to read its objects, counts from 1 again.
    void resetObjectIds() { registry.resetObjectIds(); }
    // The id the next object will get.
    int32_t upcomingObjectId() const { return registry.upcomingObjectId(); }
    // The first object with the id among the world's animals, the party's members, its
    // vessels, the active objects and the world's static objects; null when none.
    MapObject* findObjectById(int32_t id) override { return registry.findObjectById(*this, id); }
    // The active object (a vessel on this map) with the id, or null.
    MapObject* findActiveObjectById(int32_t id) { return registry.findActiveObjectById(id); }
    // The objects under a screen point (window pixels): active objects, animals and visible
    // static objects in that tile on the current level, then the tile's own object.
    std::vector<MapObject*> getObjectsAt(int screenX, int screenY) { return registry.getObjectsAt(*this, screenX, screenY); }
    // Makes an object of a kind (1 flag marker, 2 camp) at the centre of tile (x, y) a static
    // object of the world with a fresh id, and returns it; any other kind makes nothing.
    MapObject* spawnObject(int kind, int x, int y) override { return registry.spawnObject(*this, kind, x, y); }
    // The selected member's flag action: one marker per tile, while it has markers left.
    void placeFlagMarker() { registry.placeFlagMarker(*this); }
    // The first visible camp on the member's tile, on any layer; null when none.
    Camp* findCampAt(Player* member) { return registry.findCampAt(*this, member); }
    // The camp of the tile on the member's layer (null: the selected member), built when
    // there is none; the member's tent moves into it.
    Camp* getOrCreateCampAt(int tileX, int tileY, Player* member) { return registry.getOrCreateCampAt(*this, tileX, tileY, member); }
    // Deletes the object at the start of the next update; queuing it twice changes nothing.
    void queueObjectRemoval(MapObject* object) override { registry.queueObjectRemoval(object); }
    // Takes every queued object off its tile and out of every list, then deletes it.
    void processRemovalQueue() { registry.processRemovalQueue(*this); }
    // The active objects become the party's vessels; the selected member is selected again.
    void rebuildActiveObjects() { registry.rebuildActiveObjects(*this); }
    // The world or the party is about to delete the object: it leaves every fight (see
    // withdrawFromCombat) and every reference the controller keeps to it goes (active
    // objects, spiders, the pending order).
    void forgetObject(MapObject* object) override { registry.forgetObject(*this, object); }
    // forgetObject for every object the controller or a fighter holds that `doomed` picks (the
    // objects of tiles about to be deleted).
    void forgetObjectsWhere(const std::function<bool(const MapObject*)>& doomed) override {
        registry.forgetObjectsWhere(*this, doomed);
    }

    // --- Frame (Logic.cpp).

    // Ships, members, campsites and animals of the frame (rules/FrameUpdate.cpp).
    void updateMovingObjects(float dt) { frame.updateMovingObjects(*this, dt); }
    // The trail a step leaves on the surface: 2 for a bear and 3 for a wolf in every season,
    // else 5 in winter, 1 for a member and 0 (no trail) for anything else.
    static int trailStage(const MapObject& object, int season);
    // The action type of the selected entry of availableActions; 0 while the index (a saved
    // one included) does not index the list.
    int32_t selectedAction() const;

    // --- Movement rules and orders (rules/Movement).

    // Move points of the step between two tiles: 2 when their transitions meet across one of
    // the corner pairs (0x20 with 0x40, 0x10 with 0x80), else 1, also beside an unloaded tile.
    int stepCost(int fromX, int fromY, int toX, int toY) const { return movement.stepCost(*this, fromX, fromY, toX, toY); }
    // Appends the tile of a path-finder node as a waypoint, costed from the object's last
    // waypoint (its own tile on an empty path). A node outside the grid adds nothing.
    void addPathStep(DynamicMapObject* object, int node) { movement.addPathStep(*this, object, node); }
    // Finds and sets a path for any mover. Flags: MOVE_ONTO_TARGET goes onto the tile itself,
    // otherwise next to it (MOVE_ORTHOGONAL_ONLY: only its four side neighbours);
    // MOVE_ANY_TILES lets a member route over tiles it does not remember.
    void moveObjectTo(DynamicMapObject* object, int tileX, int tileY, int flags) {
        movement.moveObjectTo(*this, object, tileX, tileY, flags);
    }
    // moveObjectTo for the selected member toward the object's tile.
    void moveSelectedTo(MapObject* object, int flags) { movement.moveSelectedTo(*this, object, flags); }
    // How many steps the path finder finds, without keeping them; 0 for none.
    int getPathLength(int fromX, int fromY, int toX, int toY, int kind, bool flag) {
        return movement.getPathLength(*this, fromX, fromY, toX, toY, kind, flag);
    }
    // The player's move order for the selected member or, with controlVessel, for the vessel
    // it is aboard; `nodes` (path-finder indices, target first) may give the path. A refused
    // order leaves no pending order and changes nothing.
    void orderMove(int tileX, int tileY, bool controlVessel, const int32_t* nodes, int count) {
        movement.orderMove(*this, tileX, tileY, controlVessel, nodes, count);
    }
    // Each frame: runs the pending move order once its delay has passed.
    void executePendingMove() { movement.executePendingMove(*this); }
    // One keypad step (directions 0-8 for keys 1-9) of the selected member or its vessel.
    void stepSelected(int direction) { movement.stepSelected(*this, direction); }
    // Whether the selected member may walk onto the tile.
    bool isTileWalkable(const SMapTile* tile) const { return movement.isTileWalkable(*this, tile); }
    // Whether the tiles are neighbours and, with checkHeights, one can step from a to b: a
    // change of height only orthogonally, through the open side of the higher tile.
    bool canStepBetween(int ax, int ay, int bx, int by, bool checkHeights) const {
        return movement.canStepBetween(*this, ax, ay, bx, by, checkHeights);
    }
    // The pixel point inside the tile where an object stops: the centre, or one of four spots
    // around it when the centre is taken. Main thread only: it reads the party, the animals
    // and the spiders; on any other thread it answers the centre and reads nothing.
    sf::Vector2f findFreeSpotInTile(int tileX, int tileY) override { return movement.findFreeSpotInTile(*this, tileX, tileY); }
    // Moves the object to a free spot of its own tile.
    void placeInFreeSpot(MapObject* object) { movement.placeInFreeSpot(*this, object); }
    // The member's last waypoint costs nothing, and it counts as standing on the tile before.
    void makeLastStepFree(Player* member) { movement.makeLastStepFree(*this, member); }
    // Records a step between two neighbouring tiles as a trail of the stage (1 fresh to 5)
    // on the tile at its northern or western end.
    void markTrail(int fromX, int fromY, int toX, int toY, int stage) {
        movement.markTrail(*this, fromX, fromY, toX, toY, stage);
    }
    // Stores the arrival action; a mover with nothing left to walk arrives at once.
    void arriveNowOrLater(DynamicMapObject* mover, int action, int32_t target) {
        movement.arriveNowOrLater(*this, mover, action, target);
    }
    // Whether the selected member may use the inventory item now.
    bool canUseItem(const InventoryItem* item) const { return movement.canUseItem(*this, item); }

    // Bits of moveObjectTo's flags.
    static constexpr int MOVE_ONTO_TARGET = 0x1;
    static constexpr int MOVE_ORTHOGONAL_ONLY = 0x2;
    static constexpr int MOVE_ANY_TILES = 0x4;
    // Seconds a move order waits before it runs, and the height the destination flag drops from.
    static constexpr float kMoveOrderDelay = 0.0015f;
    static constexpr float kMoveTargetDropStart = 12.0f;

    // --- Context action menu (ContextMenu.cpp).

    // The menu's list: the GUI reports its selections under this id.
    static constexpr int32_t kContextListId = 21;

    // Builds the menu of what the selected member can do with the tile under the mouse and
    // its objects, and shows it beside the pointer; shows nothing when nothing applies.
    void populateContextSensitiveActionMenu();
    // The same for the window point POINTER, where a right click was made.
    void populateContextSensitiveActionMenu(sf::Vector2i pointer);
    // Carries out the chosen row, then unpins the menu. Always true.
    bool handleContextAction(unsigned rowIndex);
    // Unpins an open menu and forgets its rows, objects, tile and route: its rows point into
    // contextMenu.objects by index, so the menu cannot outlive a change of that list.
    void closeContextMenu();
    // The name of an object chosen in the menu: a ship or campsite opens its object screen,
    // a tree, bush, rock, animal or mossy rock its inspection window (windows/InspectionWindows).
    virtual void showObjectInfo(MapObject* object, SMapTile* tile) { inspectionWindows.showObjectInfo(*this, object, tile); }
    // The inspection window of an object or a tile (windows/InspectionWindows).
    virtual void showInspectionWindow(MapObject* object, SMapTile* tile) {
        inspectionWindows.showInspectionWindow(*this, object, tile);
    }
    // The examine window (windows/ExamineWindow); only a guardian eye has one: the glyph of the
    // symbol of the way back to its temple and what that symbol means. The first look
    // discovers the symbol.
    virtual void examineObject(MapObject* object) { examineWindow.examineObject(*this, object); }
    // The tool (item type; 0 bare hands) on a tile and its objects: hands, pickaxe and shovel
    // (rules/TileTools), the axe, the fishing rod and the rope (ActionStates).
    virtual void useToolOnTile(int tool, int tileX, int tileY, const std::vector<MapObject*>& objects);
    // --- Object information and item actions (items/ContainerItems).

    // The actions (ActionType) an item type offers in a container of a kind (MapObjectKind),
    // in the order the object screen lists them.
    std::vector<int32_t> getItemActions(int itemType, int objectKind) { return containerItems.getItemActions(*this, itemType, objectKind); }
    // Called after inventories change; the object screens and inspection windows refresh
    // themselves, so there is nothing to do.
    void refreshObjectInfoWindow() {}

    // --- Action bar (menu/ActionBar), tools and taking items (their parts).

    // Rebuilds the rows of the action bar (list 52 of the current state's root) from
    // availableActions; nothing without the list.
    void refreshActionBar() { actionBar.refresh(*this); }
    // One row: the translated key of the action, the action as the first integer value.
    void addActionRow(gui::List* list, int action) { actionBar.addRow(*this, list, action); }
    // Moves an amount of an offered item into the selected member's inventory (fresh water
    // into its flask).
    void takeItem(InventoryItem* item, double amount) { containerItems.takeItem(*this, item, amount); }
    // One 5-degree step of the binoculars sweep.
    void binocularsSweep() { binoculars.step(getWorld(), getParty()); }
    // Bare hands, the pickaxe and the shovel on a tile (rules/TileTools).
    void clearByHand(int tileX, int tileY) { tools.clearByHand(*this, tileX, tileY); }
    void handlePickaxeUsage(int tileX, int tileY) { tools.usePickaxe(*this, tileX, tileY); }
    void useShovel(int tileX, int tileY, const std::vector<MapObject*>& objects) { tools.useShovel(*this, tileX, tileY, objects); }
    void sailOut() { departure.sailOut(*this); }
    // The cooking window (windows/ConsumeWindows); whether the inventory window is open.
    void openCookingWindow() { consumeWindows.openCookingWindow(*this); }
    bool isInventoryWindowOpen() { return inventoryWindow.isOpen(*this); }
    // Sets (never clears) the flags for the selected member's equipped one- and two-handed
    // weapons.
    void handsInUse(bool* oneHanded, bool* twoHanded) { items.handsInUse(*this, oneHanded, twoHanded); }
    // Selects the action among availableActions (the action bar's row follows); false when
    // it is not offered.
    virtual bool triggerActionById(int action);

    // --- Items of a campsite's storage or a ship's cargo (items/ContainerItems).

    // Carries out an item action of the selected member on the container's item at the
    // index: eat or drink (the consume window), pack up the tent, fill the flask, pick up. An
    // index outside the container does nothing. False after a direct move or fill.
    virtual bool performItemAction(Inventory* container, int index, int action, MapObject* containerObject) {
        return containerItems.performItemAction(*this, container, index, action, containerObject);
    }
    // The last tent of the campsite's storage goes to the selected member; a storage left
    // empty sends the member out of the camp and closes an open campsite view.
    void packUpTent(MapObject* campsite) { containerItems.packUpTent(*this, campsite); }
    // The selected member steps out of its campsite (mode 1) or off its ship (mode 2) onto
    // the neighbouring tile (ExplorationInput.cpp).
    virtual void leaveContainerTo(int tileX, int tileY, int mode) { input.leaveContainerTo(*this, tileX, tileY, mode); }
    // Left and right releases on the map (ExplorationInput.cpp).
    void onLeftClick(const sf::Event::MouseButtonEvent& button, bool isRepeat) { input.onLeftClick(*this, button, isRepeat); }
    void onRightClick(const sf::Event::MouseButtonEvent& button) { input.onRightClick(*this, button); }
    // Windows of later parts; each does nothing until its owner fills it in.
    virtual void showConsumeWindow(InventoryItem* item, Inventory* container) {
        consumeWindows.showConsumeWindow(*this, item, container);
    }
    // The item pick-up window for an item of a container (windows/PickupWindows).
    virtual void showItemPickUpWindow(InventoryItem* item, Inventory* container) {
        pickupWindows.showItemPickUpWindow(*this, item, container);
    }

    // --- Animal behaviour (rules/Animals).

    // One turn of every animal: wander, notice members next to it and attack them.
    void updateAI() { animals.updateAI(*this); }
    // A random walk of up to `steps` tiles from the animal's tile, given to it as its path.
    void buildRandomWalk(DynamicMapObject* animal, int steps) { animals.buildRandomWalk(*this, animal, steps); }
    // Every frame: the animals walk or behave and are listed for drawing when in sight, the
    // spiders while the cave is shown; an ended turn completes (rules/FrameUpdate.cpp).
    void updateAnimals(float dt) { frame.updateAnimals(*this, dt); }

    // --- Combat (rules/Combat).

    // The attacker engages the target (null: its nearest opponent): walks there, strikes on
    // the same tile or shoots.
    void engageTarget(MapObject* attacker, MapObject* target) override { combat.engageTarget(*this, attacker, target); }
    PathMovementDelegate* asPathDelegate() override { return this; }
    CharacterDelegate* asCharacterDelegate() override { return this; }
    // One attack of the attacker on its target: damage, experience, floating text, shake.
    void resolveAttack(MapObject* attacker) { combat.resolveAttack(*this, attacker); }
    // The animals' combat turns (filter null: all; else only those fighting the filter).
    void updateCombatTurns(MapObject* filter) { combat.updateCombatTurns(*this, filter); }
    // Ends the fight between a and b.
    void disengage(MapObject* a, MapObject* b) { combat.disengage(*this, a, b); }
    // The object leaves every fight: disengaged from every member and animal that fights it,
    // dropped from the missiles in flight, the removal queue, the open context menu and the
    // approach target (an animal about to be unloaded).
    virtual void withdrawFromCombat(MapObject* object) { combat.withdrawFromCombat(*this, object); }
    // Fades the playlist out and loops the battle music unless it already plays.
    void startBattleMusic() { combat.startBattleMusic(*this); }

    // --- Consume and rest windows (windows/ConsumeWindows).

    // The rest window ("restWnd") for the selected member: refused without the side panel,
    // and in the tutorial until it allows resting; opened once.
    virtual void showRestWindow() { consumeWindows.showRestWindow(*this); }
    // The buttons of the consume window (117) and the rest window, and the action bar's rest
    // row; true when the event was one of those.
    bool handleConsumeAndRestEvent(const gui::Event& event) { return consumeWindows.handleConsumeAndRestEvent(*this, event); }
    // Eats or drinks the chosen amount of the window's item, at most what it holds; an item
    // that has gone meanwhile closes the window and nothing is taken.
    void consumeChosenAmount(gui::Widget* window, bool eat) { consumeWindows.consumeChosenAmount(*this, window, eat); }
    // The member stored in the window rests for the chosen turns; the window closes.
    void startRestFromWindow(gui::Widget* window) { consumeWindows.startRestFromWindow(*this, window); }

    // --- The inventory window "invWnd" (InventoryWindow.cpp).

    // Opens the window (layout "master_inv") or closes an open one with its item popup.
    virtual void toggleInventoryWindow();
    // Rebuilds an open window from the selected member: capacity, grid, quick slots, hands,
    // armour and the selected item. Nothing without the window.
    void refreshInventoryWindow();
    // The window's buttons, item popup, drops and the menu row that opens it; true when the
    // event was one of those.
    bool handleInventoryEvent(const gui::Event& event);
    // The mouse wheel steps the selected item when "mouseinvscroll" is "yes"; true when it did.
    bool handleInventoryWheel(const sf::Event& event);
    // Fills the view menu (id 15) on the local map: in the tutorial only the inventory row
    // (code 10), else the world map (8), the journal (9) and the inventory; false for
    // another menu.
    bool populateViewMenu(gui::Menu* menu);
    // A drag let go over one of the window's receivers (or the object view's "objInvDrop").
    bool handleInventoryDrop(gui::Widget* receiver, int cell);
    // Closes the open item popup, if any.
    void closeItemPopup();
    // Once a frame: a window closed by any way (its close button, Escape, I) closes its item
    // popup and, in the tutorial, sets the tutorial's step flag 0x10.
    void noteInventoryWindowClosed();
    // --- Items and equipment of the selected member (items/ItemActions).

    // Slot 0 left hand, 1 right hand, 2 armour, -1 chosen by the item; item null: the
    // selected item. fromOtherHand: dragged over from the other hand, which is emptied.
    void equipItem(int slot, InventoryItem* item, bool fromOtherHand);
    void unequipSlot(int slot);
    // The actions offered for the item (null: the selected one), in display order.
    std::vector<ItemActionRow> getItemActionList(InventoryItem* item);
    // Runs a row's action by its code (iValue1) on the item at its index (iValue2); the use
    // row gives useSelectedItem's result (bit 0x2: the inventory window closes), others 1.
    virtual int handleItemAction(const gui::ListDataItem* row);
    // How far left the window moves beside an object view: 65 units, but never past the
    // screen's left edge.
    static int inventoryShiftBesideView(const gui::Widget& window, int scale);

    // --- Members, in their fixed order.

    Game* game;
    // Ids, lookups, the active objects and the removal queue.
    ObjectRegistry registry;
    // Sight, memory, climbing, the cave level and its spiders.
    Sight sight;
    // The animals' turns.
    Animals animals;
    // Fights, the combat timer and the battle music.
    Combat combat;
    // Paths, move orders, steps, free spots and trails.
    Movement movement;

    int32_t selectedActionIndex = -1;
    uint8_t inventoryDirty = 0;
    uint8_t hudDirty = 0;
    std::vector<int32_t> availableActions;
    AmbientBird bird;
    // The camera, its scrolling and the overlays drawn between the map's layers.
    CameraControl camera;
    // The HUD's live texts and the status line of the action state.
    Hud hud;
    // The jukebox, scroll-speed and about windows and the settings menu.
    SettingsWindows settingsWindows;
    // The consume and rest windows.
    ConsumeWindows consumeWindows;
    // The item and resource pick-up windows.
    PickupWindows pickupWindows;
    // The inspection windows.
    InspectionWindows inspectionWindows;
    // The examine window.
    ExamineWindow examineWindow;
    // The start-fire window.
    StartFireWindow fireWindow;
    BinocularsSweep binoculars;
    LevelUpWindows levelUp;
    // The view block of the save section: 0, view x, view y, 0.
    int32_t savedView[4] = {};
    PendingMove pendingMove;
    // The open context menu's rows and subject.
    ContextMenu contextMenu;
    // The available actions and their selection; the members' work over turns.
    AvailableActions actionMenu;
    // The action bar's rows.
    ActionBar actionBar;
    ActionStates actionStates;
    // The tool mode and the hands, pickaxe and shovel on a tile.
    TileTools tools;
    // Leaving the local map.
    Departure departure;
    // The members' meals at the end of a turn.
    Meals meals;
    // The inventory window and its item popup.
    InventoryWindow inventoryWindow;
    // Equipment, item actions and drags of the selected member's items.
    ItemActions items;
    // The items of a campsite's storage or a ship's cargo in the selected member's hands.
    ContainerItems containerItems;
    // The menus of the menu bar the controller fills.
    MenuBar menuBar;
    // Menu choices, the item popup's list, the destination list and the transitions.
    GuiEvents guiEvents;
    // The end of turns, new turns and seasons; the frame.
    Turns turns;
    FrameUpdate frame;
    // Keys, clicks and the wheel on the local map; steps and arrivals of the walkers.
    ExplorationInput input;
    PathArrivals arrivals;

private:
    friend class FrameUpdate;
    friend class Turns;
    // Where the world draws the target indicator (world pixels).
    void setTargetIndicator(float x, float y);


public:
    // --- Pick-up windows (windows/PickupWindows) and inspection windows (windows/InspectionWindows).

    // A resource slot held by where it lies (PickupWindows::YieldHandle).
    using YieldHandle = PickupWindows::YieldHandle;
    // The slot the handle names while its object or tile is still there and the slot still
    // holds the same kind of goods; null otherwise.
    ResourceYield* resolveYield(const YieldHandle& handle) { return pickupWindows.resolveYield(*this, handle); }
    // Whether the object is still on the map: on its tile (tileX, tileY) or found by its id.
    bool isObjectStillThere(const MapObject* object, int32_t objectId, int tileX, int tileY) {
        return pickupWindows.isObjectStillThere(*this, object, objectId, tileX, tileY);
    }
    // Opens the resource pick-up window for the slot (replacing an open one); null when the
    // slot is gone or no window could be made.
    gui::Widget* showResourcePickupWindow(const YieldHandle& slot) { return pickupWindows.showResourcePickupWindow(*this, slot); }
    // The take buttons of both pick-up windows; true when the event was one of them.
    bool handlePickupEvent(const gui::Event& event) { return pickupWindows.handlePickupEvent(*this, event); }
    // Rebuilds the icon grid of every pinned inspection window; one whose subject is gone,
    // or whose resources were all taken, closes.
    void refreshResourceWindows() { inspectionWindows.refreshResourceWindows(*this); }
    // Shows the index-th available resource of the pinned window's subject.
    void showResourceDetails(int index, PinnedWidget* record) { inspectionWindows.showResourceDetails(*this, index, record); }
    // The icon and take buttons of the inspection windows; true when the event was one of them.
    bool handleInspectionEvent(const gui::Event& event) { return inspectionWindows.handleInspectionEvent(*this, event); }
};

} // namespace game
