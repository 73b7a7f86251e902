#pragma once
// Seam: holds only what start-up and the frame need today; the local-map subsystem replaces it with the campsite and ship-deck views.

namespace game {

class Game;

class Screens {
public:
    explicit Screens(Game* game) : game(game) {}
    virtual ~Screens() = default;

    Game* game;
};

} // namespace game
