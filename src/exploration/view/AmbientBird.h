#pragma once
// The ambient eagle over the local map: it rests, then flies from 900 pixels away toward the
// party, cries once, turns and lands again; never in winter. Owned by the controller, never
// saved.
#include <SFML/System/Vector2.hpp>

#include <cstdint>

namespace game {

class Game;
class MapObject;
class WorldInstance;

class AmbientBird {
public:
    AmbientBird() = default;
    ~AmbientBird();
    AmbientBird(const AmbientBird&) = delete;
    AmbientBird& operator=(const AmbientBird&) = delete;

    // A fresh bird of the game, resting until its first flight.
    void renew(Game* game);
    // A flight starts from 900 pixels away toward `party` (the selected member's position).
    void startFlight(sf::Vector2f party);
    // One frame: rest, or fly, cry, turn and land; a flying bird goes to the world's draw list.
    // True when the rest is over and a flight should start now.
    bool update(Game* game, WorldInstance* world);

    MapObject* object = nullptr; // owned
    float rotation = 0.0f;
    uint8_t flying = 0;
    float timer = 0.0f;
    uint8_t cried = 0;
    int16_t turning = 0;
};

} // namespace game
