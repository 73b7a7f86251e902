#pragma once

namespace game {

// The number of a state is also the index of its root widget in the GUI.
enum GameStateId {
    STATE_MAIN_MENU = 0,
    STATE_EXPLORATION = 1,
    STATE_TOWN = 2,
    STATE_OVERWORLD = 3,
    STATE_WORLD_MAP = 4,
    STATE_TUTORIAL = 5,
    STATE_WORLD_GENERATION = 6,
    STATE_STORY = 7,
    STATE_BATTLE = 8,
    STATE_TRAVEL = 9,
    STATE_DIALOG = 10,
    STATE_LOADING = 11,
    STATE_VILLAGE = 12,
    STATE_GLOBAL = 13,
    STATE_DEBUG = 16,
    STATE_NONE = 17,
};

} // namespace game
