#pragma once
// What the local map's objects and the world ask of the layers above them, without knowing
// them: the controller that runs the map (MapController, implemented by the exploration
// controller), the interface that shows the player what changed (MapNotices, implemented by
// the GUI), the world around the map (MapSurroundings, implemented by the world instance),
// the sky (MapWeather) and the full-screen object view (ObjectView). The game hands each one
// out (Game::mapController() and its neighbours), null while it has none: a caller checks
// and skips, as with the delegates of MapDelegates.h.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SpriteRecord;
struct SoundSlot;

namespace gui {
class Widget;
class Window;
} // namespace gui

namespace game {

class CharacterDelegate;
class Inventory;
class MapObject;
class PathMovementDelegate;
class Player;
struct SMapTile;

// The world's levels: the surface, or the caves beneath it.
enum WorldLevel : uint8_t {
    LEVEL_SURFACE = 0,
    LEVEL_CAVE = 1,
};

// The world's counters of what lies in view; the others of the sixteen stay 0.
enum ViewCounter {
    VIEW_WATER_TILES = 0,
    VIEW_LAND_TILES = 1,
    VIEW_TREES = 2,
};

// The controller of the local map: object ids, lookups and removal, free spots, and the
// notices after which it refreshes what it offers.
class MapController {
public:
    // A fresh object id; safe from the loader threads.
    virtual int32_t nextObjectId() = 0;
    // A loaded object's id, so that later ids are never below it.
    virtual void noteLoadedObjectId(int32_t id) = 0;
    // The live object with an id, or null.
    virtual MapObject* findObjectById(int32_t id) = 0;
    // A new object of a kind on a tile, registered with the controller.
    virtual MapObject* spawnObject(int kind, int x, int y) = 0;
    // Removes the object at the end of the frame.
    virtual void queueObjectRemoval(MapObject* object) = 0;
    // Drops every reference the controller holds to an object that goes away.
    virtual void forgetObject(MapObject* object) = 0;
    virtual void forgetObjectsWhere(const std::function<bool(const MapObject*)>& doomed) = 0;
    // A pixel spot on a tile not taken by another object.
    virtual sf::Vector2f findFreeSpotInTile(int tileX, int tileY) = 0;
    // Something the selected member can do may have changed.
    virtual void refreshAvailableActions(bool select) = 0;
    virtual void onMemberSelected(Player* member) = 0;
    // A member reached a new level.
    virtual void queueLevelUp(Player* member) = 0;
    // A fighter fell or left: the fight may be over.
    virtual void checkCombatEnd() = 0;
    // An object attacks another (null: the nearest foe).
    virtual void engageTarget(MapObject* attacker, MapObject* target) = 0;
    // The map is uncovered around a tile, as seen by a member.
    virtual void revealAround(int x, int y, int radius, Player* member) = 0;
    // The controller as the delegate of the party's members and vessels.
    virtual PathMovementDelegate* asPathDelegate() = 0;
    virtual CharacterDelegate* asCharacterDelegate() = 0;

protected:
    ~MapController() = default;
};

// What the model tells the player and which panels it refreshes.
class MapNotices {
public:
    virtual gui::Window* showInfoMessage(const std::string& text, float delay) = 0;
    virtual gui::Window* showMessageBox(const std::string& title, const std::string& text, int kind) = 0;
    virtual void showNotification(const std::string& text, SoundSlot* sound, int useDefault) = 0;
    virtual void addNotificationText(const std::string& text, SpriteRecord* icon) = 0;
    virtual void updateExperienceBar(Player* member) = 0;
    virtual void updatePlayerPanel(Player* member) = 0;
    virtual void updateInventorySpace(Inventory* inventory) = 0;
    // A widget the model made (a pin) goes, through the deferred deletion queue.
    virtual void scheduleForDeletion(gui::Widget* widget) = 0;
    virtual sf::Vector2u getScreenSize() const = 0;
    virtual bool sidePanelShown() const = 0;

protected:
    ~MapNotices() = default;
};

// The world around the local map: the level shown, its tiles, and the visible-tile pass.
class MapSurroundings {
public:
    virtual uint8_t currentLevel() const = 0;
    virtual void setCurrentLevel(uint8_t level) = 0;
    virtual SMapTile* getTile(int x, int y) const = 0;
    virtual std::vector<SMapTile*> neighbourTiles(const SMapTile* tile, bool fourOnly) const = 0;
    virtual bool hasPathBetween(int x1, int y1, int x2, int y2) const = 0;
    virtual MapObject* staticObjectForID(int32_t id, bool visibleOnly) const = 0;
    // The visible-tile pass reports each tile and object in view, and counts them.
    virtual void addVisibleTile(SMapTile* tile) = 0;
    virtual void addToDrawList(MapObject* object) = 0;
    virtual void countInView(ViewCounter counter) = 0;

protected:
    ~MapSurroundings() = default;
};

// The sky over the map.
class MapWeather {
public:
    // Snow is falling now.
    virtual bool snowFalling() const = 0;
    virtual void clearParticles() = 0;

protected:
    ~MapWeather() = default;
};

// The full-screen view of a campsite or ship.
class ObjectView {
public:
    virtual bool viewShown() const = 0;
    virtual void selectedMemberChanged(Player* member) = 0;

protected:
    ~ObjectView() = default;
};

} // namespace game
