#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the sea-travel subsystem replaces it with travel between towns.
#include <string>

#include "app/SectionSeam.h"

namespace game {

class Game;

class Travel : public PassEventsOn {
public:
    explicit Travel(Game* game) : game(game) {}
    virtual ~Travel() = default;

    // Run by the state switch on entering the travel state.
    virtual void begin() {}
    virtual void update() {}
    virtual void draw() {}

    // What the trip is: set by whoever starts it before its transition covers the screen.
    void setDestinationId(int id) { destinationId = id; }
    void setDepartureId(int id) { departureId = id; }
    void setTravelCost(double cost) { travelCost = cost; }
    void setDestinationName(const std::string& name) { destinationName = name; }
    int destinationId = -1;
    int departureId = -1;
    double travelCost = 0.0;
    std::string destinationName;

    Game* game;
};

} // namespace game
