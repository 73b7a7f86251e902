#pragma once
// What the world asks of the game that runs it, on top of what the local map asks
// (map/MapHost.h): the world itself and its sky as the game holds them, the party, the screen
// it draws on, the game's variables and the counts it keeps of what was found. The game
// implements it; the world never sees the game itself.
#include "map/MapHost.h"

namespace sf {
class RenderTarget;
} // namespace sf

namespace game {

class Party;
class VarStore;
class Weather;
class WorldInstance;

// What a discovery writes down for the game: the counts of its statistics block.
class WorldRecords {
public:
    // One more of the statistic at `index` (a village, a temple ...).
    virtual void countDiscovery(int index) = 0;

protected:
    ~WorldRecords() = default;
};

class WorldHosts : public MapHosts {
public:
    // Each null while the game has none.
    virtual WorldInstance* worldInstance() const = 0;
    virtual Weather* weatherSystem() const = 0;
    virtual Party* mapParty() const = 0;
    // The window, null in a game without one.
    virtual sf::RenderTarget* screen() const = 0;
    virtual VarStore* variables() const = 0;
    virtual WorldRecords& records() = 0;

protected:
    ~WorldHosts() = default;
};

} // namespace game
