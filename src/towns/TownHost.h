#pragma once
// What the town screen and the travel screen ask of the game that runs them, without knowing
// it: the model they work on and the services below it (the party, the world and its sky, the
// camera, pictures, sounds, particles, the variables and the one-time hints, through
// world/WorldHost.h), the interface's narrow parts, the script host that hears what changed,
// the calendar a season in town moves on, and the hand-overs to the screens a town leads to.
// The game implements it; each pointer is null while the game has none.
#include <cstdint>

#include "world/WorldHost.h"

class ScriptHost;
struct SpriteRecord;
struct lua_State;

namespace gui {
class FontTable;
} // namespace gui

namespace game {

class HudView;
class ScreenFlow;
class Town;
class Travel;
class WindowKit;

class TownHost {
public:
    // The model and the services below it, as the world sees the game.
    virtual WorldHosts& townModel() = 0;

    // The interface's narrow parts (ui/WindowKit.h, ui/HudView.h, ui/ScreenFlow.h) and the
    // fonts the travel screen writes with.
    virtual WindowKit* windows() const = 0;
    virtual HudView* hud() const = 0;
    virtual ScreenFlow* screenFlow() const = 0;
    virtual const gui::FontTable* fontTable() const = 0;
    // The script host, for the events the town raises, and its state, for a trip's callback.
    virtual ScriptHost* scripts() const = 0;
    virtual lua_State* currentScriptState() const = 0;

    // The state the game runs (the ids of core/GameStateId.h), and the switch to another one.
    virtual int hostState() const = 0;
    virtual void setState(int newState) = 0;

    // The calendar: the season and the turn are read through MapSituation, the year here; a
    // season passing in town sets all three.
    virtual int32_t currentYear() const = 0;
    virtual void setCalendar(uint8_t season, int32_t year, int32_t turn) = 0;

    // The screens a town leads to: the town screen itself and the trip between towns, the
    // conversation (its key first, then the screen), the world map centred on a tile, and the
    // sea, after the view is fitted to it. A world still being made keeps the party waiting.
    virtual Town* townScreen() const = 0;
    virtual Travel* tripScreen() const = 0;
    virtual void setConversationKey(const char* key) = 0;
    virtual void enterConversation() = 0;
    virtual void showWorldMapAt(int tileX, int tileY) = 0;
    virtual bool worldGenerationPending() = 0;
    virtual void fitViewportToSea() = 0;
    virtual void sailFromTown(int townIndex) = 0;

protected:
    ~TownHost() = default;
};

// Picture INDEX of sprite group GROUP, or null while the host has no sprites.
SpriteRecord* townSprite(TownHost* host, int index, int group);

} // namespace game
