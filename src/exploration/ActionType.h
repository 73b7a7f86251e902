#pragma once
// What a party member can be told to do: the rows of the action bar (ActionType, the index of
// the action's text key in ActionKeys) and what a member does when its path ends
// (ArrivalAction, stored with DynamicMapObject::setArrivalAction).
#include <cstdint>

namespace game {

enum ActionType : int32_t {
    ACTION_NONE = 0, // index 0 of the key table is empty; a 0 among the available actions is skipped
    ACTION_MOVE = 1,
    ACTION_SAIL = 2,
    ACTION_DISEMBARK = 3,
    ACTION_REST = 4,
    ACTION_MAKE_CAMP = 5,
    ACTION_ENTER_CAMP = 6,
    ACTION_CRAFT = 7,
    ACTION_BUILD = 8,
    ACTION_LEAVE_CAMP = 9,
    ACTION_ENTER = 10,
    ACTION_EAT = 11,
    ACTION_DRINK = 12,
    ACTION_STOP_RESTING = 13,
    ACTION_STOP_TRAINING = 14,
    ACTION_STOP_ACTION_STATE = 15, // always relabelled by the member's action state
    ACTION_USE = 16,
    ACTION_SWIM = 17,
    ACTION_DETAILS = 18,
    ACTION_ENGAGE_COMBAT = 19,
    ACTION_ATTACK = 20,
    ACTION_PLACE_FLAG = 21,
    ACTION_TRAIN_SKILL = 22,
    ACTION_PACK_UP = 23,
    ACTION_FILL_UP_FLASK = 24,
    ACTION_PICK_UP = 25,
    ACTION_COLLECT_RAINWATER = 26,
    ACTION_START_FIRE = 27,
    ACTION_PUT_OUT_FIRE = 28,
    ACTION_UPGRADE_CAMPSITE = 29,
    ACTION_RESUME_CONSTRUCTION = 30,
    ACTION_COOK = 31,
    ACTION_MELT_SNOW = 32,
};
constexpr int kActionTypeCount = 33;

// The target id stored with each arrival action says what it names (a map-object id, a tile
// index x + y * world width, an action state, or nothing).
enum ArrivalAction : int32_t {
    ARRIVE_NOTHING = 0,
    ARRIVE_BOARD_SHIP = 1,         // a ship's id
    ARRIVE_ENTER_CAMP = 3,         // a campsite's id, or any other id: make a new one
    ARRIVE_FILL_FLASK = 4,         // ignored
    ARRIVE_DRINK = 5,              // ignored
    ARRIVE_ATTACK = 6,             // ignored: the mover attacks its target
    ARRIVE_CLIMB = 7,              // tile index
    ARRIVE_PICK_UP_FLAG = 8,       // the flag's id
    ARRIVE_START_ACTION_STATE = 9, // the CharacterActionState to start
    ARRIVE_LOWER_ROPE = 10,        // ignored
    ARRIVE_SEARCH_TEMPLE = 11,     // tile index of the temple
    ARRIVE_SWIM = 12,              // tile index of the water
};

} // namespace game
