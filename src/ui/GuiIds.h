#pragma once
// The ids and kinds of the interface that files beside the GUI name: its roots, the widget ids
// with a fixed meaning, the binding kinds, the window placements, the transitions and their
// callback ids, and a window's rectangle. Kept apart from the GUI so that a controller names
// them without seeing the window manager.
#include <cstdint>

namespace game {

// Width of the HUD's right-hand side column at UI scale 1: the map view, the centred windows and
// the bottom bar leave this strip to the season header and the member and inventory panels.
constexpr int kHudSidePanelWidth = 97;

// Root widget indices that are not game states.
enum GuiRootIndex {
    GUI_ROOT_GLOBAL = 13, // STATE_GLOBAL: message, info and notification windows above every state
    GUI_ROOT_JOURNAL = 14,
    GUI_ROOT_MINIGAME = 15,
    GUI_ROOT_COUNT = 17,
};

// Widget ids with a fixed meaning in the GUI's own event handling.
enum GuiReservedId {
    GUI_ID_CLOSE_PARENT = 0,
    GUI_ID_LIST_SCROLL_UP = 3,
    GUI_ID_LIST_SCROLL_DOWN = 4,
    GUI_ID_MENU_TITLE_FIRST = 5,
    GUI_ID_MENU_TITLE_LAST = 12,
    GUI_ID_VIEW_MENU = 15,
    // The selected member's health bar in the HUD's side panel.
    GUI_ID_HEALTH_BAR = 31,
    GUI_ID_PLAYER_TAB_ACTIONS = 45,
    GUI_ID_PLAYER_TAB_STATS = 46,
    GUI_ID_PLAYER_TAB_SKILLS = 47,
    // The HUD's action bar: one row per action the selected member may take.
    GUI_ID_ACTION_LIST = 52,
    GUI_ID_NEXT_MEMBER = 65,
    GUI_ID_PREVIOUS_MEMBER = 66,
    GUI_ID_ITEM_ACTIONS = 86,
    GUI_ID_INVENTORY_TAB_ITEMS = 87,
    GUI_ID_INVENTORY_TAB_INFO = 88,
    GUI_ID_DIALOG_WINDOW = 123,
    GUI_ID_MESSAGE_WINDOW = 124,
    // The town screen's row of location buttons, which Town.lua makes and Town routes; scripts
    // read them from the table GuiId (GuiId.TOWN_TAVERN, ...).
    GUI_ID_TOWN_TAVERN = 136,
    GUI_ID_TOWN_HARBOUR = 137,
    GUI_ID_TOWN_TRAVEL = 138,
    GUI_ID_TOWN_WORLD_MAP = 139,
    GUI_ID_TOWN_QUESTS = 140,
    GUI_ID_CLOSE_DIALOG = 141,
    GUI_ID_DISMISS = 142,
    GUI_ID_YES = 143,
    GUI_ID_NO = 144,
    GUI_ID_END_TURN = 99,
    // The HUD's end-expedition button: sails out from the island; hidden while an object's
    // view (a campsite, a ship's deck) covers the map.
    GUI_ID_END_EXPEDITION = 101,
    // The character window of a new member (the town's, the story's, the quick game's); the
    // skill window opened from it stands beside it.
    GUI_ID_CHARACTER_WINDOW = 9001,
};

// What clicking a bound widget id does to the binding's target.
enum GuiBindingKind {
    BINDING_CLOSE = 0,
    BINDING_INT_UP = 1,
    BINDING_INT_DOWN = 2,
    BINDING_DOUBLE_UP = 3,
    BINDING_DOUBLE_DOWN = 4,
    BINDING_CONFIRM = 5,
};

// User int 3 of a window with id 124.
enum WindowMode {
    WINDOW_MODE_INFO = 11,
    WINDOW_MODE_MESSAGE_BOX = 12,
};

// Vertical placement of getWindowRect: upper, middle and lower third of the screen.
enum VerticalWindowKind {
    WINDOW_TOP_THIRD = 10,
    WINDOW_MIDDLE_THIRD = 11,
    WINDOW_BOTTOM_THIRD = 12,
};

// Timer ids with handlers of the GUI's own; others are hashes of names.
enum GuiTimerId {
    GUI_TIMER_REMOVE_NOTIFICATION = 7,
    GUI_TIMER_NEXT_NOTIFICATION = 8,
    GUI_TIMER_FIRST_NOTIFICATION = 9,
    GUI_TIMER_PENDING_INFO = 10,
};

// The pictures of doScreenTransition.
enum ScreenTransitionType {
    TRANSITION_DISSOLVE_IN = 0,      // starts covered; random cells open
    TRANSITION_DISSOLVE_OUT_IN = 1,  // random cells close; covered event; then a dissolve-in
    TRANSITION_DISSOLVE_OUT = 2,     // random cells close; the screen stays covered
    TRANSITION_BARS_OPEN = 3,        // a covered frame opens around the focus point
    TRANSITION_BARS_CLOSE_OPEN = 4,  // the frame closes on the focus point; covered event; it opens
};

// Callback ids a transition hands back with its covered and finished events. These numbers
// are fixed; other ids are hashes of names, and scripts may pass any id.
enum TransitionCallbackId {
    TRANSITION_ID_TUTORIAL = 0,
    TRANSITION_ID_PARTY_LOST = 1,
    TRANSITION_ID_NEW_STORY_GAME = 2,
    TRANSITION_ID_SEASON_CHANGE = 3,
    TRANSITION_ID_LEAVE_TOWN = 4,
    TRANSITION_ID_LOAD_GAME = 5,
    TRANSITION_ID_BACK_TO_TOWN = 6,
    TRANSITION_ID_LAND_ON_ISLAND = 7,
    TRANSITION_ID_SAIL_OUT = 8,
    TRANSITION_ID_OPEN_WORLD_MAP = 9,
    TRANSITION_ID_CLOSE_WORLD_MAP = 10,
    TRANSITION_ID_WORLD_GENERATED = 11,
    TRANSITION_ID_CAVE = 12,
};

// A window rectangle {x, y, width, height}.
struct WindowRect {
    int32_t x, y, width, height;
    bool operator==(const WindowRect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

} // namespace game
