#pragma once
// The animals' turns on the local map: each animal wanders on a random walk of its own height,
// and now and then notices a party member next to it and attacks. The controller holds one and
// forwards to it; the animals' frame is the frame update's.
namespace game {

class DynamicMapObject;
class Logic;

class Animals {
public:
    // One turn of every animal: wander, notice members next to it and attack them.
    void updateAI(Logic& logic);
    // A random walk of up to `steps` tiles from the walker's tile, given to it as its path.
    void buildRandomWalk(Logic& logic, DynamicMapObject* walker, int steps);
};

} // namespace game
