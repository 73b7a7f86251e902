#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the local-map subsystem replaces it with the campsite and ship-deck views.
#include "app/SectionSeam.h"

namespace game {

class Game;
class MapObject;

class Screens : public PassEventsOn {
public:
    explicit Screens(Game* game) : game(game) {}
    virtual ~Screens() = default;

    virtual void update(float dt) {}
    virtual void draw() {}
    // Once per turn: an open view refreshes what it shows.
    virtual void onNewTurn() {}
    // 0 closes the open full-screen view.
    virtual void showScreen(int view) { currentView = view; }
    // Not 0 while a full-screen object view (campsite, ship deck) is open.
    int currentView = 0;
    // Set by whoever changed a shown container (a drop into it); the next update refreshes
    // the view's grid.
    bool refreshPending = false;

    // The camp or ship a view shows; set before the view opens. Not owned.
    MapObject* object = nullptr;

    Game* game;
};

} // namespace game
