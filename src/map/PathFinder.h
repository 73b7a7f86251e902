#pragma once
// Seam: holds only what start-up and the frame need today; the local-map subsystem replaces it with the grid path finder.

namespace game {
class Game;
}

class PathFinder {
public:
    explicit PathFinder(game::Game* game) : game(game) {}
    virtual ~PathFinder() = default;

    game::Game* game;
};
