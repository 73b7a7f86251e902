#pragma once
// The controller of exploration mode: turns input into orders for the party on the local map,
// runs the frame and keeps its save section. Each feature is a part it holds (below), declared
// in its own header: a file that reaches into a part includes that part's header, and the parts
// call each other directly. What stays here is what other layers and the model's interfaces
// call: the virtual operations, and forwards of one line (LogicForwards.cpp, the parts' sources)
// for the rest. One object serves every island, the tutorial map and the town's local view; it is
// reset whenever a map is entered or left.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/SystemEventReceiver.h"
#include "core/persistence/Serializable.h"
#include "gui/Event.h"
#include "map/MapDelegates.h"
#include "map/MapHost.h"
#include "story/TutorialIsland.h"
#include "world/MapDrawDelegate.h"

struct InventoryItem;
class PathFinder;

namespace gui {
class ListDataItem;
class Widget;
}

namespace game {

// The parts, each declared in its own header under exploration/<folder>/.
class GuiEvents; // events/
class ExplorationInput; // input/
class ContainerItems; class ItemActions; // items/
class ActionBar; class AvailableActions; class ContextMenu; class MenuBar; // menu/
class ObjectRegistry; // registry/
class ActionStates; class Animals; class Combat; class Departure; class FrameUpdate; class Meals;
class Movement; class PathArrivals; class PendingMove; class TileTools; class Turns; // rules/
class AmbientBird; class BinocularsSweep; class CameraControl; class Hud; class Sight; // view/
class ConsumeWindows; class ExamineWindow; class InspectionWindows; class InventoryWindow;
class LevelUpWindows; class PickupWindows; class SettingsWindows; class StartFireWindow; // windows/
struct ItemActionRow;
struct LogicParts;

class Camp;
class DynamicMapObject;
class Game;
class Inventory;
class MapObject;
class Party;
class Player;
class Viewport;
class WorldInstance;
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
              public MapController, public TutorialIsland {
public:
    static constexpr int32_t kTag = SERIALIZE_GAME_LOGIC;
    // Bytes of the section after its tag: the selected action, the id counter, the view.
    static constexpr int kRecordBytes = 4 + 4 + 16;
    // Delay of the information messages the controller shows.
    static constexpr float kMessageDelay = 0.16f;

    explicit Logic(Game* game);
    // Runs `reset`, then frees its own lists; what `registry.activeObjects` and `levelUp` point to
    // belongs to others.
    ~Logic() override;
    Logic(const Logic&) = delete;
    Logic& operator=(const Logic&) = delete;

    // --- The controller's virtual operations, in their fixed order (Logic.cpp and the parts).
    bool onEventSystem(const sf::Event& event) override;
    virtual void update();
    virtual void draw() {}
    // Buttons, lists, menus, drops, window closings and transitions of exploration's windows:
    // the parts' handlers and GuiEvents hear each. The covered screen of a finished world
    // generation (transition 11) starts the quick game on the new world and is consumed, as is
    // a level-up confirmation that raised the attributes; every other event is passed on.
    bool onEventGUI(const gui::Event& event) override;
    void populateMenu(gui::Menu* menu) override;
    void updateText(gui::Text* text) override;
    void pathStep(DynamicMapObject* object, int fromX, int fromY, int toX, int toY) override;
    void pathEnded(DynamicMapObject* object, int arrivalAction, int targetId) override;
    void objectMoved(DynamicMapObject* object, float dx, float dy) override;
    // The HUD of the selected member is rebuilt at the next update.
    void characterChanged(Character* character) override;
    // Rebuilds the available actions.
    void characterActionEnded(Character* character) override;
    void characterDied(Character* character) override;
    void drawMapLayer(int pass) override;
    // The save section: selectedActionIndex, nextObjectId and the view block, in this order.
    // Reading resets the per-map state, lists the party's vessels again in exploration,
    // restores the view and closes the object screen.
    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;
    void projectileArrived(Projectile* projectile) override;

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

    // --- Turns (rules/Turns).
    virtual void nextTurn(int kind);

    // --- Work over turns, training, temple search (rules/ActionStates).
    virtual void updateActionState(Player* member);
    virtual void startSkillTraining(Player* member, int skillId);
    virtual void useToolOnTile(int tool, int tileX, int tileY, const std::vector<MapObject*>& objects);

    // --- Meals (rules/Meals) and leaving the map (rules/Departure).
    virtual void eatAndDrink(Player* member);
    virtual void exitExplorationMode(bool toSea);

    // --- Mouse buttons, keys and clicks on the map (input/ExplorationInput).
    virtual void clearLeftMouseDown();
    virtual void clearRightMouseDown();
    virtual void leaveContainerTo(int tileX, int tileY, int mode);

    // --- The jukebox window (windows/SettingsWindows).
    virtual void showJukeboxWindow(bool refreshOnly);

    // --- Lighting a campsite's fire (windows/StartFireWindow).
    virtual void startFire();
    virtual void chooseFireOption(gui::Widget* window);

    // --- Level-up and add-skill windows (windows/LevelUpWindows).
    void queueLevelUp(Player* member) override;
    virtual void showLevelUpWindow(Player* member);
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
    void refreshActionBar();

    // --- Sight and caves (view/Sight).
    void revealAround(int x, int y, int radius, Player* member) override;
    virtual MapObject* createCaveSpider();

    // --- The camera (view/CameraControl).
    void onMemberSelected(Player* member) override;

    // --- The binoculars sweep (view/BinocularsSweep).
    void binocularsSweep();

    // --- Object registry (registry/ObjectRegistry).
    int32_t nextObjectId() override;
    void noteLoadedObjectId(int32_t id) override;
    void resetObjectIds();
    int32_t upcomingObjectId() const;
    MapObject* findObjectById(int32_t id) override;
    MapObject* spawnObject(int kind, int x, int y) override;
    Camp* getOrCreateCampAt(int tileX, int tileY, Player* member);
    void queueObjectRemoval(MapObject* object) override;
    void forgetObject(MapObject* object) override;
    void forgetObjectsWhere(const std::function<bool(const MapObject*)>& doomed) override;

    // --- Movement rules and orders (rules/Movement).
    void moveObjectTo(DynamicMapObject* object, int tileX, int tileY, int flags);
    int getPathLength(int fromX, int fromY, int toX, int toY, int kind, bool flag);
    sf::Vector2f findFreeSpotInTile(int tileX, int tileY) override;
    void markTrail(int fromX, int fromY, int toX, int toY, int stage);

    // --- Context action menu (menu/ContextMenu).
    void populateContextSensitiveActionMenu();
    void populateContextSensitiveActionMenu(sf::Vector2i pointer);
    bool handleContextAction(unsigned rowIndex);
    void closeContextMenu();

    // --- Object information, inspection and examine windows (windows/InspectionWindows,
    // windows/ExamineWindow).
    virtual void showObjectInfo(MapObject* object, SMapTile* tile);
    virtual void showInspectionWindow(MapObject* object, SMapTile* tile);
    virtual void examineObject(MapObject* object);

    // --- Items of a campsite's storage or a ship's cargo (items/ContainerItems).
    virtual bool performItemAction(Inventory* container, int index, int action, MapObject* containerObject);
    virtual void dropItem(Player* member, InventoryItem* item);

    // --- Items and equipment of the selected member (items/ItemActions).
    void equipItem(int slot, InventoryItem* item, bool fromOtherHand);
    void unequipSlot(int slot);
    std::vector<ItemActionRow> getItemActionList(InventoryItem* item);
    virtual int handleItemAction(const gui::ListDataItem* row);

    // --- The inventory window "invWnd" (windows/InventoryWindow).
    virtual void toggleInventoryWindow();
    void refreshInventoryWindow();
    void closeItemPopup();
    bool isInventoryWindowOpen();

    // --- Consume and rest windows (windows/ConsumeWindows).
    virtual void showConsumeWindow(InventoryItem* item, Inventory* container);
    virtual void showRestWindow();

    // --- The item pick-up window (windows/PickupWindows).
    virtual void showItemPickUpWindow(InventoryItem* item, Inventory* container);

    // --- Combat (rules/Combat).
    void engageTarget(MapObject* attacker, MapObject* target) override;
    PathMovementDelegate* asPathDelegate() override { return this; }
    CharacterDelegate* asCharacterDelegate() override { return this; }
    void checkCombatEnd() override;
    virtual void withdrawFromCombat(MapObject* object);

    // --- Members: the shared state, then the parts.
private:
    // Owns the parts (Logic.cpp); declared first, so that the references below are bound to it.
    std::unique_ptr<LogicParts> parts;

public:
    Game* game;
    // The save section's fields.
    int32_t selectedActionIndex = -1;
    int32_t savedView[4] = {}; // 0, view x, view y, 0
    // The selected member's available actions (ActionType), shown by the action bar.
    std::vector<int32_t> availableActions;
    // Set by any part: the inventory window and the HUD are rebuilt at the next update.
    uint8_t inventoryDirty = 0;
    uint8_t hudDirty = 0;

    ObjectRegistry& registry;
    Sight& sight;
    Animals& animals;
    Combat& combat;
    Movement& movement;
    AmbientBird& bird;
    CameraControl& camera;
    Hud& hud;
    SettingsWindows& settingsWindows;
    ConsumeWindows& consumeWindows;
    PickupWindows& pickupWindows;
    InspectionWindows& inspectionWindows;
    ExamineWindow& examineWindow;
    StartFireWindow& fireWindow;
    BinocularsSweep& binoculars;
    LevelUpWindows& levelUp;
    PendingMove& pendingMove;
    ContextMenu& contextMenu;
    AvailableActions& actionMenu;
    ActionBar& actionBar;
    ActionStates& actionStates;
    TileTools& tools;
    Meals& meals;
    Departure& departure;
    InventoryWindow& inventoryWindow;
    ItemActions& items;
    ContainerItems& containerItems;
    MenuBar& menuBar;
    GuiEvents& guiEvents;
    Turns& turns;
    FrameUpdate& frame;
    ExplorationInput& input;
    PathArrivals& arrivals;

private:
    friend class FrameUpdate;
    friend class Turns;
    // Where the world draws the target indicator (world pixels).
    void setTargetIndicator(float x, float y);
};

} // namespace game
