#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the story subsystem replaces it with the tutorial.
#include <cstdint>

#include "app/SectionSeam.h"

namespace game {

class DynamicMapObject;
class Game;

// The tutorial's progress bits. The tutorial sets most of them as its steps advance;
// exploration mode reads them to shape actions, menus and hints, and sets two itself.
enum TutorialStepFlag : uint32_t {
    TUTORIAL_HUD_SHOWN = 0x1,           // the tutorial built the HUD (the context menu opens)
    TUTORIAL_SUPPLIES_TAKEN = 0x4,      // the member carries the axe, the biscuits and the flask
    TUTORIAL_INVENTORY_CLOSED = 0x10,   // exploration mode saw the inventory window close
    TUTORIAL_GUIDE_OUTSIDE = 0x20,      // the guide's first walk out of the starting camp ended
    TUTORIAL_LEFT_CAMP = 0x40,          // the member is outside any camp for the first time
    TUTORIAL_AT_WAYPOINT_1 = 0x80,
    TUTORIAL_TREE_FELLED = 0x100,       // a tree beside the first waypoint was used up
    TUTORIAL_AT_WAYPOINT_2 = 0x200,
    TUTORIAL_GUIDE_CAMPED = 0x400,      // the guide made its camp at the second waypoint
    TUTORIAL_BERRIES_PICKED = 0x800,    // exploration mode saw the member pick up berries
    TUTORIAL_BERRIES_STORED = 0x1000,   // the guide camp's storage holds berries
    TUTORIAL_RESTED = 0x2000,           // the member ended a rest with energy 90 or more
    TUTORIAL_AT_WAYPOINT_3 = 0x4000,
    TUTORIAL_GOAL_REACHED = 0x8000,
    TUTORIAL_GUIDE_AT_GOAL = 0x10000,
    TUTORIAL_PLAYING = 0x20000,
    TUTORIAL_PROMPT_SHOWN = 0x40000,
    TUTORIAL_FINISHED = 0x80000,
};

class Tutorial : public PassEventsOn, public TagOnlySection<SERIALIZE_TUTORIAL> {
public:
    explicit Tutorial(Game* game) : game(game) {}
    virtual ~Tutorial() = default;

    virtual void update() {}
    // Rebuilds the fixed tutorial island after a tutorial game was loaded.
    virtual void buildTutorialMap(int kind) {}
    // Starts the lessons once the intro has built the map; the step machine fills it in.
    virtual void init() {}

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
