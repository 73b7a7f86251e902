// The HUD's live texts; see Hud.h. The action line and the status line above it follow the
// selected member's action state, and while it is idle the action chosen in the action bar.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/CheckedFormat.h"
#include "core/text/StringUtils.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/TileTools.h"
#include "exploration/view/Hud.h"
#include "exploration/windows/LevelUpWindows.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "map/party/Character.h"
#include "map/DynamicMapObject.h"
#include "map/party/Experience.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/HudView.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace hudtexts {

// Ids of the texts whose content the controller gives.
enum HudTextId {
    TEXT_MOVES_LEFT = 54,
    TEXT_MARKERS = 55,
    // The icon ids have no case in updateText; gearValue looks these widgets up to show or hide
    // them beside their value.
    ICON_HAND_LEFT = 91,
    ICON_HAND_RIGHT = 92,
    ICON_ARMOUR = 93,
    TEXT_HAND_LEFT = 94,
    TEXT_HAND_RIGHT = 95,
    TEXT_ARMOUR = 96,
    TEXT_CALENDAR = 98,
    TEXT_DRINK_AMOUNT = 106,
    TEXT_ACTION_LINE = 107,
    TEXT_REST_DURATION = 108,
    TEXT_ITEM_AMOUNT = 109,
    TEXT_ITEM_WEIGHT = 110,
    TEXT_RESOURCE_AMOUNT = 111,
    TEXT_RESOURCE_WEIGHT = 112,
};

// The number serves as both the suffix of the text's name and the index into the level-up points,
// running from 1 to 5; entry 0 is not shown.
constexpr int kLevelUpAllocations = 5;

// The longest result, -2147483648, takes 11 characters and a terminator, so 16 bytes are enough.
std::string printInt(int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    return buffer;
}

// A double that is no number or lies beyond an int is shown as 0 or the nearest bound, never
// converted with undefined behaviour.
int32_t truncateToInt(double value) {
    // Infinity is caught here as well as NaN, so it shows as 0 and not as the nearest bound.
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

// The window a text belongs to: its nearest window ancestor, or its parent when it lies in
// no window (a text a layout puts straight into a plain container).
gui::Widget* owningWindow(const gui::Text* text) {
    // The search starts at the parent, so the text itself is not considered; a text without a
    // parent yields null, which callers have to check.
    for (gui::Widget* widget = text->getParent(); widget; widget = widget->getParent())
        if (widget->getType() == gui::WIDGET_WINDOW) return widget;
    return text->getParent();
}

// "Done next turn" for fewer than two turns, else the count.
std::string turnsText(int32_t turns) {
    // Zero and negative counts also take this branch, so a job whose count has run out still reads
    // as finishing next turn.
    if (turns < 2) return translate("completed_next_turn");
    return formatTranslated("format_completed_in_x_turns", "d", static_cast<int>(turns));
}

} // namespace hudtexts
} // namespace

using namespace hudtexts;

// Fills one text, chosen by its id: the numbered ids go through the switch, and texts known by
// name are compared by hash after it. Wherever the data is missing the method mostly returns
// without calling setText, which leaves the previous content standing.
void Hud::updateText(Logic& logic, gui::Text* text) {
    Game* game = logic.game;
    if (!text || !game) return;
    // The tile and object look-ups of the action line find nothing while sectors load.
    if (game->world && !game->world->allSectorsLoaded()) return;
    Player* member = game->party ? game->party->getSelectedPlayer() : nullptr;
    gui::Widget* window = owningWindow(text);

    // Shows the value of an item in a hand or worn, with its icon beside it; without the item
    // the text empties and the icon hides.
    auto gearValue = [&](const InventoryItem* item, int iconId) {
        if (item) text->setText(printInt(itemDefinition(item->type).value), 0);
        else text->setText("", 0);
        // The icon is searched for from the root of the current game state, not from the text's
        // own window, and a missing root or icon is skipped.
        gui::Widget* root = game->windows() ? game->windows()->getRootWidget(game->state) : nullptr;
        if (gui::Widget* icon = root ? root->getWidgetWithID(iconId, true) : nullptr) icon->setIsVisible(item != nullptr);
    };
    auto itemWeight = [&](const gui::Widget* from) {
        // The window carries the amount in userDoubles[0] and the item type in userInts[1]. An
        // amount of 2.5 of an item weighing 4 gives 10.
        return from ? from->userDoubles[0] * itemDefinition(from->userInts[1]).weight : 0.0;
    };

    switch (text->getID()) {
    case TEXT_MOVES_LEFT:
        if (member) text->setText(printInt(member->movesLeft), 0);
        return;
    case TEXT_MARKERS:
        if (member && member->params) text->setText(printInt(member->params->markersCount), 0);
        return;
    case TEXT_HAND_LEFT:
    case TEXT_HAND_RIGHT:
        // An empty hand still goes through gearValue, which clears the text and hides the icon;
        // only a missing member leaves both as they were.
        if (member) {
            const int slot = text->getID() == TEXT_HAND_LEFT ? 0 : 1;
            gearValue(member->equipment[slot], text->getID() == TEXT_HAND_LEFT ? ICON_HAND_LEFT : ICON_HAND_RIGHT);
        }
        return;
    case TEXT_ARMOUR:
        if (member && member->inventory)
            gearValue(member->inventory->getEquippedItemWithCategory(ITEM_FLAG_ARMOR), ICON_ARMOUR);
        return;
    case TEXT_CALENDAR: {
        // A season at or past SEASON_COUNT gets an empty key instead of a read beyond the end of
        // SeasonKeys.
        const char* seasonKey = game->season < SEASON_COUNT ? SeasonKeys[game->season] : "";
        // Held in a local so that the characters behind c_str stay alive while the line is
        // formatted.
        const std::string season = translate(seasonKey);
        // Turns are counted from 0 but shown from 1, so turn 0 appears as 1; the year is shown as
        // stored.
        text->setText(formatTranslated("format_season_turn", "sdd", season.c_str(), static_cast<int>(game->turn + 1),
                                       static_cast<int>(game->year)),
                      0);
        return;
    }
    case TEXT_DRINK_AMOUNT:
        if (window) text->setText(formatTranslated("format_drink_amount", "f", window->userDoubles[0]), 0);
        return;
    case TEXT_ACTION_LINE:
        updateActionLine(logic, text, member);
        return;
    case TEXT_REST_DURATION:
        if (window) {
            const int turns = window->userInts[0];
            // Zero turns use the singular wording along with one.
            text->setText(formatTranslated(turns <= 1 ? "format_rest_duration_single" : "format_rest_duration_multiple",
                                           "d", turns),
                          0);
        }
        return;
    case TEXT_ITEM_AMOUNT:
        if (window) text->setText(formatTranslated("format_item_pick_up_amount", "f", window->userDoubles[0]), 0);
        return;
    case TEXT_ITEM_WEIGHT:
        if (window) text->setText(formatTranslated("format_item_pick_up_weight_amount", "f", itemWeight(window)), 0);
        return;
    case TEXT_RESOURCE_AMOUNT:
        if (window) text->setText(formatTranslated("format_resource_pick_up_amount", "f", window->userDoubles[0]), 0);
        return;
    case TEXT_RESOURCE_WEIGHT:
        if (window)
            text->setText(formatTranslated("format_resource_pick_up_weight_amount", "f", itemWeight(window)), 0);
        return;
    // Other ids leave the switch here and are tried as hashed names below.
    default: break;
    }

    const int32_t id = text->getID();
    // Inside the level-up window every path returns, so an id that matches nothing there is not
    // tried against the experience texts further down.
    if (window && window->getID() == hash(kLevelUpWindowName)) {
        if (id == hash("avail")) {
            text->setText("(" + printInt(logic.levelUp.pointsLeft()) + ")", 0);
            return;
        }
        for (int i = 1; i <= kLevelUpAllocations; ++i)
            if (id == hash("addAttr" + std::to_string(i))) {
                // The text named addAttr3 shows points[3]: an allocation of 2 reads "+ 2", and 0
                // leaves the text empty.
                const int allocation = logic.levelUp.state.points[i];
                text->setText(allocation != 0 ? "+ " + printInt(allocation) : "", 0);
                return;
            }
        return;
    }
    if (!member || !member->params) return;
    if (id == hash("xpLevel")) {
        text->setText(formatTranslated("format_character_level", "d", static_cast<int>(member->params->level)), 0);
    } else if (id == hash("xpValue")) {
        double upper = 0.0;
        // Only the upper bound is wanted, so null is passed for the lower one.
        getLevelXpBounds(member, nullptr, &upper);
        // Fractions are cut and not rounded, so 1999.9 of 2000 reads "1999 / 2000" and the bound
        // does not look reached too early.
        text->setText(printInt(truncateToInt(member->params->xp)) + " / " + printInt(truncateToInt(upper)), 0);
    }
}

// Writes two places for the member's current state: the status line through showStateStatus and
// this text directly. States with fixed wording are answered from the table, and the switch
// handles those whose line depends on a count, an amount or the chosen action. The meaning of
// actionTarget and actionParameter changes with the state, so each case reads them its own way.
void Hud::updateActionLine(Logic& logic, gui::Text* text, Player* member) {
    // Comes before the member check, so the line is made visible even when nobody is selected.
    text->setIsVisible(true);
    if (!member) return;
    Game* game = logic.game;
    auto status = [this, &logic](const std::string& line) { showStateStatus(logic, line); };
    const CharacterAction& action = member->action;
    // The states whose line is a fixed text: the status key, then the line's.
    static constexpr struct {
        int state;
        const char* statusKey;
        const char* lineKey;
    } kFixedLines[] = {
        {ACTION_CLIMBING, "action_state_climbing", "action_state_climbing_msg"},
        {ACTION_LOWERING_ROPE, "action_state_lowering_rope", "action_state_lowering_rope_msg"},
        {ACTION_REMOVING_STUMP, "action_state_removing_stump", "action_state_removing_stump_msg"},
        {ACTION_SEARCHING_TEMPLE, "action_state_searching_temple", "action_state_searching_temple_msg"},
        {ACTION_BREAKING_ICE, "action_state_breaking_ice", "completed_next_turn"},
        {ACTION_EXPANDING_CAVE_OPENING, "action_state_expanding_cave_opening", "action_state_expanding_cave_opening_msg"},
    };
    // A state found in the table returns here and does not reach the switch; giving it a case
    // below would have no effect while its row stays.
    for (const auto& fixed : kFixedLines)
        if (int(action.actionState) == fixed.state) {
            status(translate(fixed.statusKey));
            text->setText(translate(fixed.lineKey), 0);
            return;
        }
    switch (action.actionState) {
    case ACTION_IDLE: {
        // Runs before the clearing below, because it may itself put up the swimming status. The
        // swimmingLine test repeats the conditions under which it does so; if the two drift apart,
        // that status is either wiped in the same pass or left standing.
        updateIdleActionLine(logic, text, member);
        // Idle writes no line of its own but swimming's: the line of a state that ended, or of
        // the member selected before, goes.
        const bool swimmingLine = !member->isDead() && member->swimming && logic.selectedActionIndex >= 0 &&
                                  logic.selectedAction() == ACTION_MOVE;
        if (!swimmingLine) clearStateStatus(logic);
        return;
    }
    case ACTION_RESTING:
        status(translate("action_state_resting"));
        // For a resting member actionTarget is the number of turns left, not a place or an object.
        text->setText(formatTranslated("format_turns_left", "d", static_cast<int>(action.actionTarget)), 0);
        return;
    case ACTION_CUTTING_FOREST: {
        status(translate("action_state_cutting_forest"));
        // The target is the tree's tile as x + y * world width.
        WorldInstance* world = game->world;
        const int worldWidth = world ? world->width : 0;
        // A zero width would divide by zero in the next line, and a negative target names no tile.
        // The status is already set by then, while the text keeps its content.
        if (worldWidth <= 0 || action.actionTarget < 0) return;
        // In a world 100 tiles wide, target 705 is column 5 of row 7.
        const SMapTile* tile = world->getTile(action.actionTarget % worldWidth, action.actionTarget / worldWidth);
        const MapObject* tree = tile ? tile->objects[LAYER_SURFACE] : nullptr;
        // The tree's stock is read as turns of work left: 4 shows the count, 1 shows the next-turn
        // wording.
        if (tree) text->setText(turnsText(tree->stateWords[stateword::kTreeStock]), 0);
        return;
    }
    case ACTION_FISHING:
        status(translate("action_state_fishing"));
        text->setText(formatTranslated("format_fish_caught", "f", action.actionProgress), 0);
        return;
    case ACTION_TRAINING_SKILL: {
        // A skill id from a save may lie outside the skills: then no name is shown.
        const int skill = action.actionParameter;
        // Index 0 is refused along with those past the end, and the name is kept in a local so its
        // characters outlive the formatting call.
        const std::string name =
            skill >= 1 && skill < static_cast<int>(SKILL_KEY_COUNT) ? utf8ToLower(translate(SkillKeys[skill])) : "";
        status(formatTranslated("format_training_skill", "s", name.c_str()));
        // Training keeps its remaining turns in actionTarget because actionParameter holds the
        // skill; wall and cave work below keep theirs in actionParameter.
        text->setText(turnsText(action.actionTarget), 0);
        return;
    }
    case ACTION_EXCAVATING_WALL:
        status(translate("action_state_excavating_wall"));
        text->setText(turnsText(action.actionParameter), 0);
        return;
    case ACTION_CLEARING_CAVE_WAY:
        status(translate("action_state_cave_clearing_way"));
        text->setText(turnsText(action.actionParameter), 0);
        return;
    case ACTION_BUILDING_HOUSING: {
        status(translate("action_state_building_housing"));
        const MapObject* camp = game->world ? game->world->staticObjectForID(action.actionTarget, false) : nullptr;
        // The state words are read only after the kind is confirmed, since the target is just an
        // id and the turn count belongs to a camp. If the lookup fails, the status still changes
        // but the text does not.
        if (camp && camp->kind == OBJECT_CAMP) text->setText(turnsText(camp->stateWords[stateword::kCampTurnsLeft]), 0);
        return;
    }
    case ACTION_COOKING:
        status(translate("action_state_cooking"));
        text->setText(formatTranslated("format_food_produced", "f", action.actionProgress), 0);
        return;
    default:
        status("Unknown state");
        text->setText("ADDME!", 0);
        return;
    }
}

// Remembers the line as well as showing it, so that clearStateStatus can later tell this class's
// own line from one written by other code. It is remembered even when there is no HUD to show it.
void Hud::showStateStatus(Logic& logic, const std::string& line) {
    Game* game = logic.game;
    stateStatusLine = line;
    if (game && game->hud()) game->hud()->setStatusText(line);
}

void Hud::clearStateStatus(Logic& logic) {
    if (stateStatusLine.empty()) return;
    Game* game = logic.game;
    // The HUD is emptied only while it still shows the remembered line; a message that has
    // replaced it since stays.
    if (game && game->hud() && game->hud()->statusLine() == stateStatusLine) game->hud()->setStatusText("");
    // Forgotten even when the HUD was left alone, so a later message that happens to have the same
    // wording is not erased.
    stateStatusLine.clear();
}

// Picks the line for a member with no work in progress: nothing for the dead, the active tool's
// help when no action is chosen, otherwise a hint for the chosen action.
void Hud::updateIdleActionLine(Logic& logic, gui::Text* text, Player* member) {
    if (member->isDead()) { // the dead have no turn and no action
        text->setText("", 0);
        return;
    }
    // A negative index means that no action is chosen, so this test has to come before
    // selectedAction is asked.
    if (logic.selectedActionIndex < 0) {
        text->setText(logic.tools.activeType ? logic.tools.helpText : std::string(), 0);
        return;
    }
    switch (logic.selectedAction()) {
    case ACTION_MOVE:
        text->setText(formatTranslated("format_moves_left", "d", static_cast<int>(member->movesLeft)), 0);
        // Swimming is the one status set while idle; the caller keeps it under the same conditions
        // and clears other state lines.
        if (member->swimming) showStateStatus(logic, translate("action_state_swimming"));
        return;
    case ACTION_SAIL: {
        // Without parameters or a matching object the pointer is null, and casting null gives null
        // again, so the single check below covers a missing vessel and an object of another type.
        const auto* vessel = dynamic_cast<DynamicMapObject*>(
            member->params ? logic.registry.findActiveObjectById(member->params->vesselID) : nullptr);
        // Sailing spends the vessel's moves, so its count is shown and not the member's.
        if (vessel) text->setText(formatTranslated("format_moves_left", "d", static_cast<int>(vessel->movesLeft)), 0);
        return;
    }
    case ACTION_DISEMBARK: text->setText(translate("action_disembark_msg"), 0); return;
    case ACTION_ENTER: text->setText(translate("action_enter_msg"), 0); return;
    case ACTION_ATTACK:
        // The bit test binds tighter than the conditional: with COMBAT_ACTED set the member has
        // had its go and the waiting text appears, whatever the other bits hold.
        text->setText(translate(member->stateWords[stateword::kCombat] & COMBAT_ACTED ? "waiting_combat_turn"
                                                                                        : "your_combat_turn"),
                      0);
        return;
    // Other chosen actions write nothing, so the text keeps what it showed before.
    default: return;
    }
}

} // namespace game
