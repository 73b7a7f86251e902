#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the story subsystem replaces it with the tutorial.
#include <cstdint>

#include "app/SectionSeam.h"

namespace game {

class DynamicMapObject;
class Game;

// Bits of the tutorial's step flags that other subsystems read; the tutorial sets them as its
// steps advance.
enum TutorialStepFlag : uint32_t {
    TUTORIAL_CONTEXT_MENU = 0x1,       // the context action menu opens
    TUTORIAL_INVENTORY_UNLOCKED = 0x4, // the inventory window, and leaving a campsite by menu
    TUTORIAL_INVENTORY_CLOSED = 0x10,
    TUTORIAL_LEAVE_ENTRIES = 0x20,     // the menu offers its leave entries
    TUTORIAL_REST_READY_A = 0x40,      // with 0x1000: the rest window opens
    TUTORIAL_BERRIES_TIP = 0x400,
    TUTORIAL_BERRIES_TAKEN = 0x800,
    TUTORIAL_REST_READY_B = 0x1000,
    TUTORIAL_LOW_ENERGY_HINT = 0x2000,
};

class Tutorial : public PassEventsOn, public TagOnlySection<SERIALIZE_TUTORIAL> {
public:
    explicit Tutorial(Game* game) : game(game) {}
    virtual ~Tutorial() = default;

    virtual void update() {}
    // Rebuilds the fixed tutorial island after a tutorial game was loaded.
    virtual void buildTutorialMap(int kind) {}

    bool hasStepFlag(uint32_t flag) const { return (stepFlags & flag) == flag; }
    // Every step and every path end on the tutorial map is reported here first, and the
    // tutorial ends itself through finish; the step machine fills these in.
    virtual void onPathStep(DynamicMapObject* object, int fromX, int fromY, int toX, int toY) {}
    virtual void onPathFinished(DynamicMapObject* object, int arrivalAction, int targetId) {}
    virtual void finish() {}

    Game* game;
    // TutorialStepFlag bits. Stand-in until the tutorial's steps land: nothing sets them yet,
    // and they are not saved until the tutorial's own record does it.
    uint32_t stepFlags = 0;
};

} // namespace game
