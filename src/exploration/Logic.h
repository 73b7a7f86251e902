#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the exploration subsystem replaces it with turns, actions and input.
#include <SFML/System/Vector2.hpp>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "app/SectionSeam.h"
#include "map/MapDelegates.h"
#include "world/MapDrawDelegate.h"

struct InventoryItem;

namespace game {

class DynamicMapObject;
class Game;
class MapObject;
class Player;
struct SMapTile;

class Logic : public PassEventsOn,
              public TagOnlySection<SERIALIZE_GAME_LOGIC>,
              public MapDrawDelegate,
              public CharacterDelegate,
              public PathMovementDelegate,
              public ProjectileDelegate,
              public gui::MenuPopulator,
              public gui::TextSource {
public:
    explicit Logic(Game* game) : game(game) {}
    virtual ~Logic() = default;

    virtual void update() {}
    virtual void draw() {}
    // The covered screen of a finished world generation (transition 11) starts the quick game
    // on the new world; every other event is passed on.
    bool onEventGUI(const gui::Event& event) override;
    // Drops the per-map state: hover window, active objects, looping sounds...
    virtual void reset() {}
    // Begins a new turn; 1 after entering a local map.
    virtual void nextTurn(int kind) {}
    // Leaves the local map (for the sea with true): closes all windows, builds the HUD of the
    // overworld and enters it.
    virtual void exitExplorationMode(bool toSea) {}
    // The GUI reports every mouse release it sees, before it decides whether it consumes it.
    virtual void clearLeftMouseDown() {}
    virtual void clearRightMouseDown() {}
    // false opens (or refreshes) the jukebox window; true only refreshes an open one.
    virtual void showJukeboxWindow(bool refreshOnly) {}

    // Puts the member into the skill-training action state for the skill; each turn tells
    // whether the training is complete.
    virtual void startSkillTraining(Player* member, int skillId) {}

    // Fills a HUD menu by its id with the entries valid now; the seam has none, so the menu
    // hides itself when it would open.
    void populateMenu(gui::Menu* menu) override {}
    // Writes a HUD text by its id each time it is drawn: calendar, activity, experience.
    void updateText(gui::Text* text) override {}

    // The map object with this id, or null. Stand-in until the object registry lands: it
    // knows no objects yet.
    virtual MapObject* findObjectById(int32_t id) { return nullptr; }

    // Stand-ins until the exploration controller lands: the controller hears the characters,
    // paths, map drawing and projectiles and does nothing with them yet.
    void characterChanged(Character* character) override {}
    void characterActionEnded(Character* character) override {}
    void characterDied(Character* character) override {}

    // Appends a member to the level-up queue; the first one waiting gets the level-up window.
    virtual void queueLevelUp(Player* member) {}

    // Makes an object of a kind (1, 2) at tile (x, y) a static object of the world with a
    // fresh id, and returns it. Stand-in until the object registry lands: makes nothing.
    virtual MapObject* spawnObject(int kind, int x, int y) { return nullptr; }
    // The world is about to delete the object: every reference the controller keeps to it
    // goes (target, hover, active lists). Stand-in until the controller keeps any.
    virtual void forgetObject(MapObject* object) {}
    // Ends the battle music once no living member fights. Stand-in until combat lands.
    virtual void checkCombatEnd() {}
    // Rebuilds the selected member's actions and the action bar. Stand-in until the action
    // bar lands.
    virtual void refreshAvailableActions(bool select) {}
    // The party selected another member. Stand-in until the exploration controller's input
    // lands: nothing to update yet.
    virtual void onMemberSelected(Player* member) {}

    // A fresh map-object id; ids only grow and are never reused within a game. One atomic
    // step, since sector loader threads take ids for their animals.
    int32_t nextObjectId() { return objectIdCounter.fetch_add(1); }
    // Every loaded map object reports its id, so that ids taken after a load never repeat
    // one of the save. Stand-in until the controller saves its counter.
    void noteLoadedObjectId(int32_t id) {
        const int32_t above = id < INT32_MAX ? id + 1 : INT32_MAX;
        int32_t next = objectIdCounter.load();
        while (above > next && !objectIdCounter.compare_exchange_weak(next, above)) {
        }
    }
    // A new game, or a load about to read its objects, counts from 1 again.
    void resetObjectIds() { objectIdCounter.store(1); }

    // --- Movement rules and orders (LogicMovement.cpp).

    // Move points of the step between two tiles: 2 when their transitions meet across one of
    // the corner pairs (0x20 with 0x40, 0x10 with 0x80), else 1, also beside an unloaded tile.
    int stepCost(int fromX, int fromY, int toX, int toY) const;
    // Appends the tile of a path-finder node as a waypoint, costed from the object's last
    // waypoint (its own tile on an empty path). A node outside the grid adds nothing.
    void addPathStep(DynamicMapObject* object, int node);
    // Finds and sets a path for any mover. Flags: MOVE_ONTO_TARGET goes onto the tile itself,
    // otherwise next to it (MOVE_ORTHOGONAL_ONLY: only its four side neighbours);
    // MOVE_ANY_TILES lets a member route over tiles it does not remember.
    void moveObjectTo(DynamicMapObject* object, int tileX, int tileY, int flags);
    // moveObjectTo for the selected member toward the object's tile.
    void moveSelectedTo(MapObject* object, int flags);
    // How many steps the path finder finds, without keeping them; 0 for none.
    int getPathLength(int fromX, int fromY, int toX, int toY, int kind, bool flag);
    // The player's move order for the selected member or, with controlVessel, for the vessel
    // it is aboard; `nodes` (path-finder indices, target first) may give the path. A refused
    // order leaves no pending order and changes nothing.
    void orderMove(int tileX, int tileY, bool controlVessel, const int32_t* nodes, int count);
    // Each frame: runs the pending move order once its delay has passed.
    void executePendingMove();
    // One keypad step (directions 0-8 for keys 1-9) of the selected member or its vessel.
    void stepSelected(int direction);
    // Whether the selected member may walk onto the tile.
    bool isTileWalkable(const SMapTile* tile) const;
    // Whether the tiles are neighbours and, with checkHeights, one can step from a to b: a
    // change of height only orthogonally, through the open side of the higher tile.
    bool canStepBetween(int ax, int ay, int bx, int by, bool checkHeights) const;
    // The pixel point inside the tile where an object stops: the centre, or one of four spots
    // around it when the centre is taken. Main thread only: it reads the party, the animals
    // and the spiders; on any other thread it answers the centre and reads nothing.
    virtual sf::Vector2f findFreeSpotInTile(int tileX, int tileY);
    // Moves the object to a free spot of its own tile.
    void placeInFreeSpot(MapObject* object);
    // The member's last waypoint costs nothing, and it counts as standing on the tile before.
    void makeLastStepFree(Player* member);
    // Records a step between two neighbouring tiles as a trail of the stage (1 fresh to 5)
    // on the tile at its northern or western end.
    void markTrail(int fromX, int fromY, int toX, int toY, int stage);
    // Whether the selected member may use the inventory item now.
    bool canUseItem(const InventoryItem* item) const;

    // Bits of moveObjectTo's flags.
    static constexpr int MOVE_ONTO_TARGET = 0x1;
    static constexpr int MOVE_ORTHOGONAL_ONLY = 0x2;
    static constexpr int MOVE_ANY_TILES = 0x4;
    // Seconds a move order waits before it runs, and the height the destination flag drops from.
    static constexpr float kMoveOrderDelay = 0.0015f;
    static constexpr float kMoveTargetDropStart = 12.0f;

    // The pending move order (object null: none).
    DynamicMapObject* pendingMoveObject = nullptr;
    float pendingMoveDelay = 0.0f;
    int32_t pendingMoveFromX = 0;
    int32_t pendingMoveFromY = 0;
    int32_t pendingMoveToX = 0;
    int32_t pendingMoveToY = 0;
    std::vector<int32_t> pendingMoveNodes; // as the caller gave them, target first
    int32_t pendingMoveNodeCount = 0;
    int32_t pendingMoveKind = 0;
    // Height of the destination flag above the ground; 12 when an order is placed.
    float moveTargetDrop = 0.0f;
    // The party's vessels on the current map.
    std::vector<MapObject*> activeObjects;
    // The spiders of the cave level.
    std::vector<MapObject*> caveSpiders;
    // The thread that made the controller: the only one findFreeSpotInTile searches on.
    std::thread::id movementThread = std::this_thread::get_id();

    Game* game;

private:
    std::atomic<int32_t> objectIdCounter{1};
};

// Experience at which the member's current level begins (lower) and ends (upper); a null
// output is skipped. The seam knows no experience curve yet and writes nothing, so callers
// start the outputs from a range of their own.
inline void getLevelXpBounds(Player* member, double* lower, double* upper) {}

} // namespace game
