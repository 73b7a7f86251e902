// The selected member's available actions, their selection and immediate effects, the walk
// toward an object and the use of the selected inventory item.
#include "exploration/menu/AvailableActions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/menu/ActionBar.h"
#include "exploration/menu/MenuBar.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/ActionStates.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/TileTools.h"
#include "exploration/view/BinocularsSweep.h"
#include "exploration/windows/ConsumeWindows.h"
#include "exploration/windows/Screens.h"
#include "gui/Event.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "gui/Widget.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "story/Tutorial.h"
#include "ui/HudView.h"
#include "ui/WindowKit.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace available {

constexpr int kMessageBoxPlain = 0;
// Item types the use action knows besides the tools.
constexpr int kBinoculars = 9;
constexpr int kRope = 8;
// The default case of useSelectedItem opens the consume window for these types alone. The flask is
// not among them because its own case first looks at how full it is.
constexpr int kEdibleTypes[] = {25, 26, 27, 37, 40, 41, 44, 45, 46};

Player* selectedMember(const Logic& logic) {
    return logic.game && logic.game->party ? logic.game->party->getSelectedPlayer() : nullptr;
}

HudView* hudOf(const Logic& logic) { return logic.game ? logic.game->hud() : nullptr; }

MapNotices* noticesOf(const Logic& logic) { return logic.game ? logic.game->mapNotices() : nullptr; }

void refillOpenActionsMenus(Logic& logic) {
    HudView* hud = hudOf(logic);
    if (!hud) return;
    // A hidden menu is passed over, as its populator fills it on opening.
    auto refill = [](gui::Menu* menu) {
        if (menu && menu->isVisible() && menu->populator) menu->populator->populateMenu(menu);
    };
    // The Actions menu can stand in two places, by itself on the HUD or as a menu of the menu bar,
    // and both are refilled.
    refill(hud->hudActionsMenu());
    if (hud->hudMenuBar())
        for (gui::Menu* menu : hud->hudMenuBar()->menus)
            if (menu && menu->id == MenuBar::MENU_ACTIONS) refill(menu);
}

void inform(const Logic& logic, const std::string& text) {
    if (MapNotices* notices = noticesOf(logic)) notices->showInfoMessage(text, Logic::kMessageDelay);
}

void playEffect(const Logic& logic, int sound) {
    if (logic.game && logic.game->soundManager) logic.game->soundManager->playSound(sound, SOUND_BANK_EFFECTS);
}

bool inTutorial(const Logic& logic) { return logic.game && logic.game->state == STATE_TUTORIAL; }

bool tutorialHas(const Logic& logic, uint32_t flag) {
    return logic.game && logic.game->tutorial && logic.game->tutorial->hasStepFlag(flag);
}

// A shower is under way while the weather's timer runs and its sky is not clear.
bool showerUnderWay(const Logic& logic) {
    // A timer of exactly 0 still counts as running; only a negative one ends the shower.
    const Weather* weather = logic.game ? logic.game->weather : nullptr;
    return weather && weather->timer >= 0 && weather->state != WEATHER_CLEAR;
}

const Screens* screensOf(const Logic& logic) { return logic.game ? logic.game->screens : nullptr; }

int shownView(const Logic& logic) {
    const Screens* screens = screensOf(logic);
    return screens ? screens->currentView : SCREEN_NONE;
}

// The view alone is not enough, since it may show another camp or ship than the member's. The id
// of the object on show decides, so -1 for a member in no camp finds no match with a real object.
bool shows(const Logic& logic, int view, int32_t objectId) {
    const Screens* screens = screensOf(logic);
    return screens && screens->currentView == view && screens->object && screens->object->id == objectId;
}

Camp* campsiteById(Logic& logic, int32_t id) {
    // -1 marks a member in no camp. The kind is compared before the cast, so an id that belongs to
    // another sort of object gives null as well.
    if (id == -1) return nullptr;
    MapObject* object = logic.findObjectById(id);
    return object && object->kind == OBJECT_CAMP ? dynamic_cast<Camp*>(object) : nullptr;
}

// Cooking does not count as busy: a cook in camp keeps the full list, with the cook row turned
// into a stop row. Resting and training do count, so rebuild has to test them earlier to offer
// their own stop actions.
bool isBusyState(int state) { return state != ACTION_IDLE && state != ACTION_COOKING; }

void setStatus(Logic& logic, const std::string& text) {
    if (HudView* hud = hudOf(logic)) hud->setStatusText(text);
}

std::string actionName(int action) {
    return action > ACTION_NONE && size_t(action) < ACTION_KEY_COUNT ? translate(ActionKeys[action]) : std::string();
}

} // namespace available
} // namespace

// --- Rebuilding the list.

void AvailableActions::rebuild(Logic& logic, bool refreshActionsMenu) {
    using namespace available;
    // This is the controller's own vector, refilled in place. Whoever holds an index or a
    // reference into it across a rebuild sees the new entries afterwards, which select has to
    // allow for.
    std::vector<int32_t>& list = logic.availableActions;
    list.clear();
    Game* game = logic.game;
    Party* party = game ? game->party : nullptr;
    Player* member = selectedMember(logic);
    if (!member || !member->params) {
        std::printf("NULL SELECTED PLAYER!!\n");
        std::printf("\t%d of %d\n", party ? party->selected : -1, party ? int(party->members.size()) : 0);
        return;
    }
    const SPlayerParameters& params = *member->params;
    const int state = member->action.actionState;
    // -1 clears, 0 selects the first entry, anything else leaves the selection alone.
    int selection = 1;
    const int view = shownView(logic);
    if (member->isDead()) {
        // The list stays empty for a dead member, and the selection is cleared with it.
        selection = -1;
    } else if ((view == SCREEN_CAMPSITE && !shows(logic, SCREEN_CAMPSITE, params.campID)) ||
               (view == SCREEN_SHIP_DECK && !shows(logic, SCREEN_SHIP_DECK, params.vesselID))) {
        // The open view shows a camp or ship the member is not in, so nothing is offered while it
        // stands open. A member in no camp at all falls here too when a campsite is on show.
        selection = -1;
    } else if (params.vesselID != -1) {
        // The branch above has already taken out the decks of other ships, so a deck on show here
        // is the member's own.
        const bool deck = view == SCREEN_SHIP_DECK;
        if (state == ACTION_RESTING) {
            // Details would open the view that is already on show, so it is offered only while the
            // deck is closed. The camp lists below follow the same rule.
            list = deck ? std::vector<int32_t>{ACTION_STOP_RESTING}
                        : std::vector<int32_t>{ACTION_STOP_RESTING, ACTION_DETAILS};
            selection = -1;
        } else if (deck) {
            // This is the one list that leaves the earlier selection alone, because selection
            // keeps its value of 1. It has two entries, so an old index of 0 or 1 stays and one of
            // 2 or more becomes -1 further down.
            list = {ACTION_REST, ACTION_DISEMBARK};
        } else {
            list = {ACTION_SAIL, ACTION_REST, ACTION_DISEMBARK, ACTION_DETAILS};
            selection = 0;
        }
    } else if (params.campID != -1) {
        const bool shown = shows(logic, SCREEN_CAMPSITE, params.campID);
        if (state == ACTION_RESTING) {
            list = {ACTION_STOP_RESTING};
            if (!shown) list.push_back(ACTION_DETAILS);
        } else if (inTutorial(logic)) {
            if (!shown) list.push_back(ACTION_DETAILS);
            list.push_back(ACTION_REST);
            // In the tutorial the way out of the camp appears only once the step flag for the
            // guide is set.
            if (tutorialHas(logic, TUTORIAL_GUIDE_OUTSIDE)) list.push_back(ACTION_LEAVE_CAMP);
        } else if (state == ACTION_BUILDING_HOUSING) {
            // Building is tested before the view, so a builder can only stop, whether the campsite
            // is on show or not.
            list = {ACTION_STOP_ACTION_STATE};
        } else if (!shown) {
            list = {ACTION_DETAILS, ACTION_REST, ACTION_LEAVE_CAMP};
        } else {
            const Camp* camp = campsiteById(logic, params.campID);
            list.push_back(ACTION_REST);
            // Winter is tested first: during a winter shower the member melts snow and is not
            // offered rainwater.
            if (game->season == kSeasonWinter) list.push_back(ACTION_MELT_SNOW);
            else if (showerUnderWay(logic)) list.push_back(ACTION_COLLECT_RAINWATER);
            // If the camp can't be found, the list falls back to upgrading and to starting a fire.
            const bool underConstruction = camp && camp->stateWords[stateword::kCampTurnsLeft] > 0;
            list.push_back(underConstruction ? ACTION_RESUME_CONSTRUCTION : ACTION_UPGRADE_CAMPSITE);
            list.push_back(camp && camp->hasFire() ? ACTION_PUT_OUT_FIRE : ACTION_START_FIRE);
            list.push_back(state == ACTION_COOKING ? ACTION_STOP_ACTION_STATE : ACTION_COOK);
            list.push_back(ACTION_LEAVE_CAMP);
        }
        // No camp action stays selected: each of them runs as soon as it is picked, so there is
        // nothing to mark.
        selection = -1;
    } else if (member->swimming) {
        // Swimming is tested before resting, training and work, so a swimmer is offered nothing
        // but moving on, whatever the action state says.
        list = {ACTION_MOVE};
        selection = 0;
    } else if (state == ACTION_RESTING) {
        list = {ACTION_STOP_RESTING};
        selection = -1;
    } else if (state == ACTION_TRAINING_SKILL) {
        list = {ACTION_STOP_TRAINING};
        selection = -1;
    } else if (isBusyState(state)) {
        list = {ACTION_STOP_ACTION_STATE};
        selection = -1;
    } else {
        list.push_back(ACTION_MOVE);
        // The same lookup serves ACTION_ENTER_CAMP in select, so the row offered and the camp
        // entered come from one rule.
        list.push_back(campsiteOnTile(logic, member) ? ACTION_ENTER_CAMP : ACTION_MAKE_CAMP);
        list.push_back(ACTION_CRAFT);
        list.push_back(ACTION_REST);
        if (!inTutorial(logic)) list.push_back(ACTION_PLACE_FLAG);
        list.push_back(ACTION_ATTACK);
        selection = 0;
    }
    if (selection == -1) {
        // With -1, select returns before it runs an action. It therefore can't call back into a
        // rebuild, and this call does not recurse.
        select(logic, -1);
    } else if (selection == 0) {
        logic.selectedActionIndex = 0;
        // front() needs an entry. The three branches that set selection to 0, aboard ship,
        // swimming and free on the map, all fill the list first.
        setStatus(logic, actionName(list.front()));
        logic.hudDirty = 1;
    } else if (logic.selectedActionIndex >= int32_t(list.size())) {
        // A kept index past the rebuilt list is no selection.
        logic.selectedActionIndex = -1;
    }
    // An Actions menu standing open shows the new list at once; a closed one is filled by its
    // populator when it opens.
    if (refreshActionsMenu) available::refillOpenActionsMenus(logic);
    // The bar reads both the list and the selected index, so it is rebuilt after both are settled.
    logic.refreshActionBar();
}

Camp* AvailableActions::campsiteOnTile(Logic& logic, Player* member) { return logic.registry.findCampAt(logic, member); }

bool AvailableActions::canMakeCampAt(const SMapTile* tile, bool winter) {
    if (!tile) return false;
    // Only the surface layer is looked at. Kinds other than the five below do not stand in the way
    // of a camp.
    const MapObject* object = tile->objects[LAYER_SURFACE];
    if (object) {
        switch (object->kind) {
        case OBJECT_TREE:
        case OBJECT_BUSH:
        case OBJECT_ROCK:
        case OBJECT_TEMPLE:
        case OBJECT_GUARDIAN_EYE: return false;
        default: break;
        }
    }
    if (tile->land) {
        // Not over a hole into the cave.
        return !((tile->flags & TILE_CAVE_FLOOR) && (tile->flags & (TILE_LIGHT_SHAFT | TILE_SMALL_LIGHT_SHAFT)));
    }
    // A tile that is not land takes a camp in winter only, and not where it carries the obstacle
    // flag.
    return winter && !(tile->flags & TILE_OBSTACLE);
}

// --- Selecting.

void AvailableActions::select(Logic& logic, int index) {
    using namespace available;
    std::vector<int32_t>& list = logic.availableActions;
    // Any index outside the list, -1 included, is the way to clear the selection: index, status
    // text and the bar's mark go together.
    if (index < 0 || size_t(index) >= list.size()) {
        logic.selectedActionIndex = -1;
        setStatus(logic, std::string());
        logic.hudDirty = 1;
        logic.refreshActionBar();
        return;
    }
    Game* game = logic.game;
    Player* member = selectedMember(logic);
    // The action is copied out here because several cases below rebuild the list, after which the
    // index may point at another entry.
    const int action = list[size_t(index)];
    // The list is read when this is called, not when it is defined, so after a rebuild the caller
    // must pass an index into the new list.
    auto becomeSelection = [&](int at) {
        logic.selectedActionIndex = at;
        setStatus(logic, actionName(list[size_t(at)]));
        logic.hudDirty = 1;
        // The bar's highlighted row follows.
        logic.refreshActionBar();
    };
    // Without a member there is no one to act, so the entry is only marked.
    if (!member || !member->params) {
        becomeSelection(index);
        return;
    }
    WorldInstance* world = logic.getWorld();
    // Actions with a case take effect at once and mostly leave the selected index alone. Those
    // without one, such as Move, Sail and Attack, become the selection and wait for what follows.
    switch (action) {
    case ACTION_DISEMBARK:
        // The view is closed before the rebuild because the list depends on it. Picked on the
        // deck, Disembark is entry 1 of {Rest, Disembark}; in the list for a closed deck it is
        // entry 2, and entry 1 there is Rest. That is why it is looked up again below.
        if (game && game->screens) game->screens->showScreen(SCREEN_NONE);
        logic.refreshAvailableActions(true);
        // The rebuilt list's own entry becomes the selection; selecting it again would close
        // the view once more.
        if (const auto at = std::find(list.begin(), list.end(), int32_t(ACTION_DISEMBARK)); at != list.end())
            becomeSelection(int(at - list.begin()));
        break;
    case ACTION_REST: logic.showRestWindow(); break;
    case ACTION_MAKE_CAMP: {
        const int tileX = int(member->x) / kTileSize;
        const int tileY = int(member->y) / kTileSize;
        const SMapTile* tile = world ? world->getTile(tileX, tileY) : nullptr;
        // A tile that can't take a camp ends the action with no message, and the earlier selection
        // stays.
        if (!canMakeCampAt(tile, game && game->season == kSeasonWinter)) break;
        Camp* camp = logic.getOrCreateCampAt(tileX, tileY, member);
        if (!camp) break;
        // The camp is entered through the same path as any other: approachObject stores the
        // arrival action, and a member with no way left to go arrives within this call.
        logic.approachObject(camp, member);
        playEffect(logic, SOUND_DROP);
        logic.inventoryDirty = 1;
        break;
    }
    case ACTION_ENTER_CAMP:
        if (Camp* camp = campsiteOnTile(logic, member)) {
            playEffect(logic, SOUND_DISEMBARK);
            logic.approachObject(camp, member);
        }
        break;
    case ACTION_CRAFT:
        if (MapNotices* notices = noticesOf(logic))
            notices->showMessageBox(translate("missing_feature_title"), translate("missing_feature_crafting"), kMessageBoxPlain);
        break;
    case ACTION_LEAVE_CAMP:
        if (inTutorial(logic)) {
            // In the tutorial this action never takes the member out of the camp here. It gives at
            // most one hint, the one about the supplies first, then the one about following the
            // guide.
            if (!tutorialHas(logic, TUTORIAL_SUPPLIES_TAKEN)) inform(logic, translate("tut_take_all_stuff"));
            else if (!tutorialHas(logic, TUTORIAL_GUIDE_OUTSIDE)) inform(logic, translate("tut_follow_vuriri_info"));
            break;
        } else {
            const sf::Vector2f at = game->party->getSelectedPosition(member);
            // Whether the campsite was on show is noted before the member leaves, and the view is
            // looked at again afterwards. It is closed only if it was open and leaving has not
            // already changed it.
            const bool open = game->screens && game->screens->currentView == SCREEN_CAMPSITE;
            logic.leaveContainerTo(int(at.x) / kTileSize, int(at.y) / kTileSize, 1);
            if (open && game->screens->currentView == SCREEN_CAMPSITE) game->screens->showScreen(SCREEN_NONE);
        }
        break;
    case ACTION_STOP_RESTING:
    case ACTION_STOP_TRAINING:
        // A training left early teaches nothing.
        member->action.actionState = ACTION_IDLE;
        // The rebuild picks its list by the action state, so the state has to be idle before this
        // call or the stop action would be offered again.
        logic.refreshAvailableActions(true);
        logic.refreshInventoryWindow();
        break;
    case ACTION_STOP_ACTION_STATE: stopActionState(logic); break;
    case ACTION_USE:
        // For a tool, useSelectedItem clears the selection on its way and returns the keep bit.
        // The index is put back here so that the use entry stays selected.
        if (useSelectedItem(logic) & kUseKeepsSelection) logic.selectedActionIndex = index;
        break;
    case ACTION_DETAILS:
        if (MapObject* container = game->party->getContainerOf(member)) logic.showObjectInfo(container, nullptr);
        break;
    case ACTION_PLACE_FLAG: logic.registry.placeFlagMarker(logic); break;
    case ACTION_TRAIN_SKILL: logic.showTrainSkillWindow(member); break;
    case ACTION_COLLECT_RAINWATER: collectWater(logic, false); break;
    case ACTION_MELT_SNOW: collectWater(logic, true); break;
    case ACTION_START_FIRE: logic.startFire(); break;
    case ACTION_PUT_OUT_FIRE:
        // The fire goes out before the rebuild below, which asks the camp whether it has a fire to
        // choose between lighting it and putting it out.
        if (Camp* camp = campsiteById(logic, member->params->campID)) camp->stateWords[stateword::kCampFire] = 0;
        playEffect(logic, SOUND_PUT_OUT_FIRE);
        logic.refreshAvailableActions(true);
        break;
    case ACTION_UPGRADE_CAMPSITE:
        if (logic.game && logic.game->windows()) logic.game->windows()->loadScriptedInterface("campsite_upgrade", true);
        break;
    case ACTION_RESUME_CONSTRUCTION:
        if (Camp* camp = campsiteById(logic, member->params->campID)) camp->buildHousing(member, 0.0, 0);
        break;
    case ACTION_COOK: logic.consumeWindows.openCookingWindow(logic); break;
    default: becomeSelection(index); break;
    }
}

bool AvailableActions::handleEvent(Logic& logic, const gui::Event& event) {
    // Events of other kinds or from other widgets are left to the caller by returning false. Once
    // the bar is the source the event counts as handled, even if the row finds no entry.
    if (event.type != gui::EVENT_LIST_ITEM_SELECTED || !event.source || event.source->id != ActionBar::kListId) return false;
    // The bar has no row for a 0 of the list: the row counts the entries that are not 0.
    int row = event.param1;
    const std::vector<int32_t>& list = logic.availableActions;
    int index = -1;
    // Each entry that is not 0 uses up one row. With {0, 5, 0, 9} and row 1, the 5 brings row down
    // to 0 and the 9 is the hit, so index is 3. The hit makes row negative, which ends the loop. A
    // row that is negative or past the end leaves -1, which clears the selection.
    for (size_t i = 0; i < list.size() && row >= 0; ++i) {
        if (list[i] == ACTION_NONE) continue;
        if (row-- == 0) index = int(i);
    }
    logic.chooseAction(index);
    return true;
}

void AvailableActions::choose(Logic& logic, int index) {
    const std::vector<int32_t>& list = logic.availableActions;
    // This is worked out before selectAction, which may rebuild the list and put another action at
    // the index.
    const bool attack = index >= 0 && size_t(index) < list.size() && list[size_t(index)] == ACTION_ATTACK;
    logic.selectAction(index);
    if (!attack) return;
    // Selected alone, Attack waits for a click on an animal; in a fight the foe is known.
    Player* member = logic.getParty() ? logic.getParty()->getSelectedPlayer() : nullptr;
    if (!member || member->isDead() || member->opponents.empty()) return;
    // A member whose combat word says it has acted keeps Attack selected but does not engage
    // again.
    if (member->stateWords[stateword::kCombat] & COMBAT_ACTED) return;
    logic.engageTarget(member, nullptr);
}

// Runs the first entry with this code as if it had been picked, and returns false if the list does
// not offer it. True means only that it was offered: the action itself may still have come to
// nothing, as with a camp on a blocked tile.
bool AvailableActions::trigger(Logic& logic, int actionType) {
    const std::vector<int32_t>& list = logic.availableActions;
    for (uint16_t i = 0; i < list.size(); ++i) {
        if (list[i] != actionType) continue;
        logic.selectAction(i);
        // The loop must end here, since selectAction may have rebuilt the list it runs over.
        return true;
    }
    return false;
}

// --- Stopping work.

void AvailableActions::stopActionState(Logic& logic) { logic.actionStates.stopActionState(logic, nullptr); }

// --- Water from the sky.

void AvailableActions::collectWater(Logic& logic, bool snow) {
    using namespace available;
    Player* member = selectedMember(logic);
    if (!member || !member->params) return;
    // The remainder runs from 0 to 39, so r lies between 0.30 and 0.69.
    const double r = double(std::rand() % 40 + 30) / 100.0;
    auto playWater = [&] {
        if (!logic.game || !logic.game->soundManager) return;
        logic.game->soundManager->playSound(SOUND_DRINK, SOUND_BANK_EFFECTS, kWaterSoundVolume);
    };
    // A member without an inventory is treated like one without a flask and drinks on the spot.
    InventoryItem* flask = member->inventory ? member->inventory->findItemOfType(ITEM_TYPE_FLASK) : nullptr;
    if (flask) {
        const double capacity = carryCapacity(member->params->attributes[ATTRIBUTE_STRENGTH]);
        const double weight = member->inventory->getTotalWeight();
        const double unit = itemDefinition(ITEM_TYPE_FRESH_WATER).weight;
        // Counts the whole units of water the member can still carry. It is 0 for one at or over
        // the limit, and also when a unit has no weight, which avoids dividing by zero. Capacity
        // 40, weight 30.5 and unit weight 1 give 9.
        const double fits = weight >= capacity || unit <= 0.0 ? 0.0 : std::floor((capacity - weight) / unit);
        // The flask gains the share r of what fits, on top of its present content and up to its
        // capacity. With 9 units and r at 0.5 it gains 4.5.
        flask->param3 = float(std::min(double(kFlaskCapacity), double(flask->param3) + r * fits));
        playWater();
        inform(logic, translate(snow ? "flask_filled_snow" : "flask_filled_rainwater"));
        logic.inventoryDirty = 1;
        return;
    }
    playWater();
    // Without a flask the amount depends on r alone, from 1.2 to 2.76, and what the member carries
    // plays no part.
    member->drink(nullptr, r * 4.0);
    inform(logic, translate(snow ? "drank_melted_snow" : "drank_rainwater"));
    logic.hudDirty = 1;
}

// --- Approaching an object.

void AvailableActions::approachObject(Logic& logic, MapObject* target, Player* member) {
    using namespace available;
    if (!member) member = selectedMember(logic);
    if (!member || !target) return;
    // These defaults stay for kinds without a case: no walk is started and nothing is to happen on
    // arrival.
    int action = ARRIVE_NOTHING;
    int32_t targetId = 0;
    switch (target->kind) {
    case OBJECT_CAMP:
        logic.movement.moveSelectedTo(logic, target, Movement::MOVE_ONTO_TARGET);
        action = ARRIVE_ENTER_CAMP;
        targetId = target->id;
        break;
    case OBJECT_SHIP:
        logic.movement.moveSelectedTo(logic, target, Movement::MOVE_ONTO_TARGET);
        action = ARRIVE_BOARD_SHIP;
        targetId = target->id;
        break;
    case OBJECT_TEMPLE: {
        // A looted temple is turned down before any path is laid, so the member's present walk and
        // arrival action stay as they are.
        if (target->stateWords[stateword::kSightState] & SIGHT_LOOTED) {
            inform(logic, translate("temple_already_looted"));
            return;
        }
        logic.movement.moveSelectedTo(logic, target, Movement::MOVE_ONTO_TARGET);
        WorldInstance* world = logic.getWorld();
        const int width = world ? int(world->width) : 0;
        action = ARRIVE_SEARCH_TEMPLE;
        // A temple is passed on by its tile, not by its id as camps and ships are. The number is
        // row times map width plus column: column 7 of row 3 on a map 100 wide gives 307. Whatever
        // handles the arrival must take it apart with the same width.
        targetId = int(target->y) / kTileSize * width + int(target->x) / kTileSize;
        break;
    }
    default: break;
    }
    member->setArrivalAction(action, targetId, false);
    // While there is a way to go, the list's first entry is selected, which is Move for a free
    // member on the map. A member already there has no walk that could end, so the arrival is
    // handled right away.
    if (member->hasWaypointsLeft()) logic.selectAction(0);
    else logic.pathEnded(member, action, targetId);
}

// --- Using the selected item.

int AvailableActions::useSelectedItem(Logic& logic) {
    using namespace available;
    Player* member = selectedMember(logic);
    // 0 carries neither bit: the selection is not kept and the inventory window stays open. The
    // cases below that refuse an item or open another window return it as well.
    if (!member || !member->params || !member->inventory) return 0;
    InventoryItem* item = member->inventory->getSelectedItem();
    if (!item) return 0;
    // Aboard ship or in camp the axe and the rope are refused, while the fishing rod is allowed.
    const bool contained = member->params->campID != -1 || member->params->vesselID != -1;
    auto toolMode = [&](const std::string& help) {
        logic.tools.activeType = uint8_t(item->type);
        logic.tools.helpText = help;
        std::printf("Tool in hand: item type %d\n", int(item->type));
        // Clearing the selection also empties the status text, so the tool's name has to be set
        // after this call. An item type without a text key passes an empty string to translate.
        logic.selectAction(-1);
        setStatus(logic, translate(itemDefinition(item->type).key ? itemDefinition(item->type).key : ""));
        return kUseKeepsSelection | kUseClosesInventory;
    };
    switch (item->type) {
    case ITEM_TYPE_AXE:
        if (contained) {
            inform(logic, translate("cannot_use_axe"));
            return 0;
        }
        return toolMode(translate("axe_help_text"));
    case ITEM_TYPE_FISHING_ROD: return toolMode(translate("fishing_rod_help_text"));
    case kRope:
        if (contained) {
            inform(logic, "Can't use rope while in camp or on a vessel.");
            return 0;
        }
        return toolMode("Click to lower rope down.");
    case kBinoculars:
        // Angle and timer go back to the start before the sweep is switched on, so a second use
        // does not go on from where the last one stopped.
        logic.binoculars.angle = 0;
        logic.binoculars.timer = 0.0f;
        logic.binoculars.active = 1;
        logic.binocularsSweep();
        return kUseClosesInventory;
    case ITEM_TYPE_FLASK:
        // An empty flask only brings up a message. One with any water left opens the consume
        // window.
        if (item->param3 <= 0.0f) {
            if (MapNotices* notices = noticesOf(logic))
                notices->showMessageBox(translate("flask_empty_title"), translate("flask_empty_msg"), kMessageBoxPlain);
        } else {
            logic.showConsumeWindow(item, nullptr);
        }
        return 0;
    default:
        // Any other item type does nothing when used, and gives no message.
        if (std::find(std::begin(kEdibleTypes), std::end(kEdibleTypes), int(item->type)) != std::end(kEdibleTypes))
            logic.showConsumeWindow(item, nullptr);
        return 0;
    }
}

// --- The controller's forwards.

void Logic::refreshAvailableActions(bool select) { actionMenu.rebuild(*this, select); }
// AvailableActions calls itself through these forwards too, so selecting can rebuild the list and
// rebuilding can clear the selection. A change to one has to be checked against the other.
void Logic::selectAction(int index) { actionMenu.select(*this, index); }
void Logic::chooseAction(int index) { actionMenu.choose(*this, index); }
bool Logic::triggerActionById(int action) { return actionMenu.trigger(*this, action); }
void Logic::approachObject(MapObject* target, Player* member) { actionMenu.approachObject(*this, target, member); }
int Logic::useSelectedItem() { return actionMenu.useSelectedItem(*this); }

} // namespace game
