#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the exploration subsystem replaces it with turns, actions and input.
#include <SFML/System/Vector2.hpp>

#include <atomic>
#include <cstdint>

#include "app/SectionSeam.h"
#include "map/MapDelegates.h"
#include "world/MapDrawDelegate.h"

namespace game {

class Game;
class MapObject;
class Player;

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

    // The pixel point inside the tile where an object stops. Stand-in until the movement
    // rules land: always the tile's centre. Loader threads call it too, so it reads nothing.
    virtual sf::Vector2f findFreeSpotInTile(int tileX, int tileY) {
        return {static_cast<float>(tileX * 32 + 16), static_cast<float>(tileY * 32 + 16)};
    }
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

    Game* game;

private:
    std::atomic<int32_t> objectIdCounter{1};
};

// Experience at which the member's current level begins (lower) and ends (upper); a null
// output is skipped. The seam knows no experience curve yet and writes nothing, so callers
// start the outputs from a range of their own.
inline void getLevelXpBounds(Player* member, double* lower, double* upper) {}

} // namespace game
