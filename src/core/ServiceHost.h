#pragma once
// What the services read of the game that owns them: its settings, its pictures, the state
// it is in and its clock. The game implements it; the services never see the game itself, so
// they stay usable (and testable) without the rest of the application.
class ConfigStore;
class SpriteManager;

namespace game {

class ServiceHost {
public:
    // Each may be null or default while the game is still being built.
    virtual const ConfigStore* hostSettings() const = 0;
    virtual SpriteManager* hostSprites() const = 0;
    // A GameStateId.
    virtual int hostState() const = 0;
    // Seconds since the game started.
    virtual float hostClock() const = 0;

protected:
    ~ServiceHost() = default;
};

} // namespace game
