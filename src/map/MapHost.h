#pragma once
// What the local map's objects and the world ask of the layers above them, without knowing
// them: the controller that runs the map (MapController, implemented by the exploration
// controller), the interface that shows the player what changed (MapNotices, implemented by
// the GUI), the world around the map (MapSurroundings, implemented by the world instance),
// the sky (MapWeather), the full-screen object view (ObjectView), where the game stands
// (MapSituation), the one-time hints (MapHints) and the camera's listener (CameraHost). The
// game hands each one out through MapHosts (the model's only view of the game), null while
// it has none: a caller checks and skips, as with the delegates of MapDelegates.h.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SpriteRecord;
struct SoundSlot;
class PathFinder;
class SoundManager;
class SpriteManager;

namespace gui {
class Widget;
class Window;
} // namespace gui

namespace game {

class CharacterDelegate;
class Inventory;
class MapObject;
class ParticleSystem;
class PathMovementDelegate;
class Player;
class Viewport;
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

// Where the game stands, as the model's rules ask it: plain answers, so that no model file
// reads the game's state number.
class MapSituation {
public:
    // 0-3 (kSeasonWinter is the last).
    virtual uint8_t currentSeason() const = 0;
    // Seconds the frame being run covers.
    virtual float getFrameTime() const = 0;
    virtual int32_t currentTurn() const = 0;
    // 0 the easiest, 2 the hardest.
    virtual uint8_t difficultyLevel() const = 0;
    // The local map of a running game (not the tutorial's island).
    virtual bool exploring() const = 0;
    // The tutorial's island.
    virtual bool inTutorial() const = 0;
    // The sailing map.
    virtual bool atSea() const = 0;
    // A town's screens.
    virtual bool inTown() const = 0;
    // The battle screen.
    virtual bool inBattle() const = 0;
    // The title screen.
    virtual bool atTitle() const = 0;
    // The tutorial runs and has reached every step of `flags`.
    virtual bool tutorialStepReached(uint32_t flags) const = 0;
    // The version of the save files being written or read.
    virtual int savedVersion() const = 0;

protected:
    ~MapSituation() = default;
};

// The one-time hints of the game's hint word: each is shown once a game, and saved.
class MapHints {
public:
    virtual bool hintShown(int32_t flag) const = 0;
    virtual void markHintShown(int32_t flag) = 0;

protected:
    ~MapHints() = default;
};

// What the camera asks of the game: the player's scroll speed, and who hears that a scripted
// camera move ended.
class CameraHost {
public:
    // The setting "scrollspeed" as a number, 0 when there is none.
    virtual int scrollSpeedSetting() const = 0;
    virtual void cameraMoveFinished(int animationId) = 0;

protected:
    ~CameraHost() = default;
};

// The model's one view of the game that runs it: each host above, and the services below the
// model (pictures, sounds, the camera, the path finder, the particles), each null while the
// game has none.
class MapHosts {
public:
    virtual MapController* mapController() const = 0;
    virtual MapNotices* mapNotices() const = 0;
    virtual MapSurroundings* surroundings() const = 0;
    virtual MapWeather* mapWeather() const = 0;
    virtual ObjectView* objectView() const = 0;
    virtual const MapSituation& situation() const = 0;
    virtual MapHints& hints() = 0;
    virtual CameraHost& cameraHost() = 0;
    virtual SpriteManager* sprites() const = 0;
    virtual SoundManager* sounds() const = 0;
    virtual Viewport* mapViewport() const = 0;
    virtual ::PathFinder* paths() const = 0;
    virtual ParticleSystem* particleSystem() const = 0;
    // The supplies of the town shown, or null (no town, or one without them).
    virtual Inventory* shownTownSupplies() const = 0;
    // Recolours every sprite for a palette (0-3 the season, 6 the caves).
    virtual void setPalette(int index) = 0;

protected:
    ~MapHosts() = default;
};

// The hosts of the game set as the global context (Game's setGlobalContext), for model code
// that runs without an owner of its own (a member read from a save); null when there is none.
void setContextHosts(MapHosts* hosts);
MapHosts* contextHosts();

} // namespace game
