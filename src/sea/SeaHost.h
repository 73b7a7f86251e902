#pragma once
// What the sailing map asks of the game that runs it, and nothing more: the world and the
// party it sails with, the services it draws and sounds with, where the game stands, the
// interface's narrow parts, and the hand-overs that leave the sea. The game implements it; the
// sea never sees the game itself. Each pointer is null while the game has none.
#include <cstdint>
#include <vector>

#include "map/MapHost.h"

class ScriptHost;
struct lua_State;

namespace sf {
class RenderTarget;
} // namespace sf

namespace game {

class FontManager;
class HudView;
class Party;
class ScreenFlow;
class VarStore;
class Weather;
class WindowKit;
class WorldInstance;

// Where a vessel enters the local map or the sea: a tile and a heading index. Entry i belongs
// to the party's vessel i.
struct EntryPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t direction = 0;
};

class SeaHost {
public:
    // The world sailed over, the party whose vessels sail, the sky, the game's variables.
    virtual WorldInstance* worldInstance() const = 0;
    virtual Party* mapParty() const = 0;
    virtual Weather* weatherSystem() const = 0;
    virtual VarStore* variables() const = 0;

    // What the sea draws and sounds with: the window (null in a game without one), the
    // pictures, the sounds, the fonts and the camera whose view the porthole fills.
    virtual sf::RenderTarget* screen() const = 0;
    virtual SpriteManager* sprites() const = 0;
    virtual SoundManager* sounds() const = 0;
    virtual FontManager* fontManager() const = 0;
    virtual Viewport* mapViewport() const = 0;

    // Where the game stands (map/MapHost.h: the season, the turn, the frame's seconds, the
    // difficulty), the year, and the state number the ambience sounds by.
    virtual const MapSituation& situation() const = 0;
    virtual int32_t currentYear() const = 0;
    virtual int hostState() const = 0;
    // Whether the journal stands open over the sea, which then holds still.
    virtual bool journalOpen() const = 0;
    // The one-time hints of the game's hint word.
    virtual MapHints& hints() = 0;

    // The calendar at sea: one more turn; the next season (turn 0, and after winter a new
    // year); the season announced (its palette, the scripts' season handlers).
    virtual void passTurn() = 0;
    virtual void stepSeason() = 0;
    virtual void announceSeason() = 0;

    // The interface's narrow parts, and the world map screen the panel opens and the fleet
    // centres.
    virtual WindowKit* windows() const = 0;
    virtual HudView* hud() const = 0;
    virtual ScreenFlow* screenFlow() const = 0;
    virtual MapNotices* mapNotices() const = 0;
    virtual void openWorldMap() = 0;
    virtual void centreWorldMapOn(int tileX, int tileY) = 0;

    // The scripts: the state whose "Overworld" table holds the sea's hooks, and the host that
    // raises the event of a place of interest come into view.
    virtual lua_State* currentScriptState() const = 0;
    virtual ScriptHost* scripts() const = 0;

    // The hand-overs that leave the sea: the fleet goes ashore at the entries, or calls at a
    // town (the town screen, its windows and HUD afresh).
    virtual void goIntoExplorationMode(const std::vector<EntryPoint>& entries) = 0;
    virtual void callAtTownFromSea(int townIndex) = 0;

protected:
    ~SeaHost() = default;
};

} // namespace game
