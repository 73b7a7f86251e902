// The routing of the GUI events of the town's windows: by event type, then by the id of the
// widget that sent it (sometimes by its parent's). After the town's own branch the event goes
// on to the "Town" script handler, whose answer is returned; three routes consume their event.
#include <algorithm>
#include <cstdio>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "gui/Event.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/Widget.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "towns/Town.h"
#include "towns/harbour/Travel.h"
#include "ui/HudView.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr int kLocationsMenu = 22;
constexpr int kPassSeasonTransition = 3;
constexpr int kSailOutTransition = 4;
constexpr int kPartyList = 9072;
// Skill slot texts have id 9012 plus the slot number, so these bounds cover the ten slots the
// creation window builds and must move with it.
constexpr int kFirstSkillSlot = 9012;
constexpr int kLastSkillSlot = 9021;
constexpr int kMessageBoxYes = GUI_ID_YES;
constexpr int kSailUpgradeBoxTag = 200;
constexpr float kOwnVesselTripDelay = 0.52f;
constexpr float kInfoNoticeDelay = 0.16f;

// Named widgets are recognised by the hash of their name in id. A null widget matches no name, so
// parents can be passed unchecked.
bool named(const gui::Widget* widget, const char* name) { return widget && widget->id == hash(name); }

// Store rows are remembered per category group; armour alone has no entry.
int storeRowEntry(uint16_t category) {
    // The first group that matches wins, so a category with bits of several groups takes the
    // lowest entry: 0x41 gives 0, 0x14 gives 1, 0x80 gives 2. A category outside these bits, such
    // as 0x200, gives -1.
    if (category & 0x1) return 0;
    if (category & 0x3E) return 1;
    if (category & 0xC0) return 2;
    if (category & 0x100) return 3;
    return -1;
}

} // namespace

// Leaving the switch with break passes the event on to GameState::onEventGUI, while return false
// ends it here. The host may be absent, so windows can be null in every branch.
bool Town::onEventGUI(const gui::Event& event) {
    gui::Widget* source = event.source;
    WindowKit* windows = host ? host->windows() : nullptr;
    switch (event.type) {
    case gui::EVENT_TRANSITION_COVERED:
        // The season changes while the transition hides the screen; the follow-up in
        // onSeasonPassed waits for the same transition to finish.
        if (event.param1 == kPassSeasonTransition) {
            passSeason();
        } else if (event.param1 == kSailOutTransition) {
            leaveTown();
        } else if (event.param1 == hash("transBeginTravelFromTown") || event.param1 == hash("transBeginTravelToTown")) {
            // The town's windows are closed before the town index is cleared and the state
            // changes. The departure town has to be read before this point, as the sailing branch
            // below does when it fills in the trip.
            if (windows) windows->closeAllWindows();
            townIndex = kOutsideTown;
            if (host) host->setState(STATE_TRAVEL);
        } else if (event.param1 == hash("init_dialog") && host) {
            host->enterConversation();
        }
        break;
    case gui::EVENT_TRANSITION_FINISHED:
        if (event.param1 == kPassSeasonTransition) onSeasonPassed();
        break;
    case gui::EVENT_LIST_ITEM_SELECTED: {
        if (!source) break;
        auto* list = dynamic_cast<gui::List*>(source);
        if (source->id == kPartyList && list && host && model->mapParty()) {
            // The selected row becomes the party's selected member, on whom the character edits,
            // dismissal and boarding then act.
            model->mapParty()->selectMember(list->getSelectedRow(), false);
        } else if (named(source->parent, "townchatWnd") && named(source, "personsList")) {
            startTownConversation();
        } else if (named(source, "townDests")) {
            // The party's own vessel takes it to the chosen town, free of charge.
            if (windows) {
                // The sail windows are closed whatever the choice leads to. They are scheduled for
                // deletion, not deleted on the spot, because the selected row of the list is still
                // read below.
                if (gui::Widget* root = windows->getRootWidget(-1)) {
                    for (const char* window : {"sailTWnd", "sailWnd"})
                        if (gui::Widget* open = root->getWidgetWithID(hash(window), false)) windows->scheduleForDeletion(open);
                }
            }
            const gui::ListDataItem* row =
                list && list->dataSource ? list->dataSource->getItemAtIndex(list->getSelectedRow()) : nullptr;
            // The row's iValue1 is used as an index into TownKeys, so a missing row or a number
            // outside 0 to kTownCount - 1 ends the route before the trip is touched.
            if (!row || row->iValue1 < 0 || row->iValue1 >= kTownCount) {
                std::printf("Town: no town to sail to in that row\n");
                return false;
            }
            // A ship on the slipway is the party's but does not sail yet.
            if (host && model->mapParty() && !model->mapParty()->hasFinishedVessel()) {
                if (windows) model->mapNotices()->showInfoMessage(translate("town_sail_ship_in_build"), kInfoNoticeDelay);
                return false;
            }
            if (host && host->tripScreen()) {
                Travel& travel = *host->tripScreen();
                // The trip is filled in before the transition starts, while townIndex still names
                // the town being left. When the transition covers the screen, the case above sets
                // townIndex to kOutsideTown.
                travel.setDestinationId(row->iValue1);
                travel.setDestinationName(translate(TownKeys[row->iValue1]));
                travel.setDepartureId(townIndex);
                travel.setTravelCost(0.0);
            }
            // The hash passed here returns as param1 of the covered event, and that is where the
            // state changes to travel.
            if (windows) host->screenFlow()->doScreenTransition(1, kOwnVesselTripDelay, hash("transBeginTravelToTown"), 0.5f, 0.5f);
            return false;
        } else if (named(source, "dests")) {
            return false;
        }
        break;
    }
    case gui::EVENT_MENU_ITEM_CHOSEN:
        // Entries 0, 1 and 2 lead to the tavern, store and harbour. Any other entry only hides the
        // menu, which is kept for later use, not deleted.
        if (source && source->parent && source->parent->id == kLocationsMenu) {
            if (event.param1 == 0) moveToTavern();
            else if (event.param1 == 1) moveToStore();
            else if (event.param1 == 2) moveToHarbour();
            source->parent->setIsVisible(false);
            return false;
        }
        break;
    case gui::EVENT_TEXT_CLICKED:
        // A non-null windows implies a host, so the host is not checked again.
        if (source && source->id >= kFirstSkillSlot && source->id <= kLastSkillSlot && windows)
            host->hud()->showAddSkillWindow();
        break;
    case gui::EVENT_TABLE_ROW_ACTIVATED:
        std::printf("table row selected\n");
        if (named(source, "scheduleTable")) {
            updateScheduleTable();
        } else if (const int entry = storeRowEntry(storeCategory); entry >= 0) {
            storeSelectedRows[entry] = event.param1;
        }
        break;
    case gui::EVENT_BUTTON_CLICKED:
        if (source) onButtonClicked(*source);
        break;
    default: break;
    }
    return GameState::onEventGUI(event);
}

// Numeric ids are tried first, then the remove-skill range, the hire window's buttons, the other
// named buttons and finally the store. Returning here does not consume the click: onEventGUI still
// passes it on afterwards.
void Town::onButtonClicked(gui::Widget& button) {
    WindowKit* windows = host ? host->windows() : nullptr;
    WorldInstance* world = host ? model->worldInstance() : nullptr;
    const int id = button.id;
    switch (id) {
    case GUI_ID_TOWN_TAVERN: moveToTavern(); return;
    case GUI_ID_TOWN_HARBOUR: moveToHarbour(); return;
    case GUI_ID_TOWN_WORLD_MAP:
        // inTown is checked first because townIndex is used as an array index and may hold
        // kOutsideTown.
        if (host && world && inTown()) host->showWorldMapAt(world->townX[townIndex], world->townY[townIndex]);
        return;
    case GUI_ID_TOWN_QUESTS:
        if (windows) host->screenFlow()->toggleJournal();
        return;
    case kMessageBoxYes: {
        // The message boxes share one Yes id, so the box around the button decides what is
        // confirmed: by its id for dismissal and completion, by its tag for the sail upgrade.
        const gui::Widget* box = button.parent;
        if (!box) return;
        if (box->id == hash("disMemConfBox")) dismissSelectedMember();
        else if (box->id == hash("complChar")) completeCharacter();
        else if (box->tag == kSailUpgradeBoxTag) applySailUpgrade();
        return;
    }
    case 9009: newRandomName(); return;
    case 9010: rerollAttributes(); return;
    case 9011: nextProfession(); return;
    case 9032:
    // The attribute's row was stored in userInts when the creation window was built; the id only
    // gives the direction.
    case 9033: changeAttribute(button.userInts[0], id == 9032 ? 1 : -1); return;
    case kCharacterDoneId: confirmCharacter(); return;
    case 9035: cancelCharacterCreation(); return;
    case kDocksDoneId:
        if (windows)
            if (gui::Widget* root = windows->getRootWidget(kTownRoot))
                if (gui::Widget* docks = root->getWidgetWithID(hash("harbourWnd"), false)) windows->scheduleForDeletion(docks);
        return;
    case 9042:
    case 9043: {
        // Without vessels the index stays 0: nothing lies below it to clamp to.
        const int vessels = host && model->mapParty() ? int(model->mapParty()->vessels.size()) : 0;
        // Computed as a signed int so that stepping back from 0 gives -1, which can be clamped,
        // instead of wrapping in uint16_t. With 3 vessels, stepping forward from index 2 gives 3
        // and is brought back to 2.
        int index = int(docksVesselIndex) + (id == 9042 ? 1 : -1);
        if (index < 0) index = 0;
        if (index > vessels - 1) index = vessels - 1;
        docksVesselIndex = uint16_t(index < 0 ? 0 : index);
        return;
    }
    case kDocksEmbarkId: embarkSelectedMember(); return;
    case kDocksDisembarkId: disembarkSelectedMember(); return;
    case 9051: showCargoTransferWindow(true); return;
    case kDocksFromShipId: showCargoTransferWindow(false); return;
    case 9052:
    case 9054: {
        // The whole stack of the item selected in the supplies (cargo) list.
        if (id == 9052) transferSelectedToShip();
        else transferSelectedFromShip();
        return;
    }
    case 9055:
        if (windows)
            if (gui::Widget* root = windows->getRootWidget(kTownRoot))
                if (gui::Widget* cargo = root->getWidgetWithID(kCargoWindowId, true)) windows->scheduleForDeletion(cargo);
        return;
    case 9056:
    case 9057: changeCargoAmount(id == 9056); return;
    case 9058: transferCargo(true); return;
    case 9061: transferCargo(false); return;
    case kNewMemberButtonId: createPartyMember(); return;
    case 9069:
        if (windows)
            if (gui::Widget* root = windows->getRootWidget(kTownRoot))
                if (gui::Widget* tavern = root->getWidgetWithID(hash("tavernWnd"), false)) windows->scheduleForDeletion(tavern);
        return;
    case 9070: askDismissSelectedMember(); return;
    case kAddSkillButtonId: showPartyAddSkillWindow(); return;
    case 9076: closeTransactionWindow(); return;
    case 9077: confirmTransaction(); return;
    case 9078:
    case 9079: changeTransactionAmount(id == 9078); return;
    default: break;
    }
    // Each remove button's id is 9022 plus its slot, so 9029 removes the skill in slot 7.
    if (id >= 9022 && id <= 9031) {
        removeSkill(id - 9022);
        return;
    }

    // Named buttons.
    if (named(button.parent, "hireWnd")) {
        if (named(&button, "next")) {
            // The cursor stops at the ends of the list and does not wrap round: with 3 candidates,
            // next at index 2 stays at 2 and prev at 0 stays at 0.
            hireCursor = std::min(hireCursor + 1, int32_t(hireCount) - 1);
            refreshHireWindow();
        } else if (named(&button, "prev")) {
            hireCursor = std::max(hireCursor - 1, int32_t(0));
            refreshHireWindow();
        } else if (named(&button, "hireBtn")) {
            hireCandidate();
            refreshHireWindow();
        }
        return;
    }
    // Called before a new town window is shown. The comma in the branches below joins both calls
    // into one statement and guarantees that the clearing runs first. Without a world it does
    // nothing.
    const auto clearPinned = [world] {
        if (world) world->clearPinnedWidgets();
    };
    // The look button is passed whole because its tag and position are needed, while the paired
    // buttons differ only in the number they pass on. The order matters only at the end: an id
    // that matched nothing so far goes to routeStoreButton, so a new named button has to be added
    // before that last branch.
    if (named(&button, "charAppearanceBtn")) setAppearance(&button);
    else if (named(&button, "upgradeSails")) upgradeShip(2);
    else if (named(&button, "upgradeHull")) upgradeShip(1);
    else if (named(&button, "showDocksBtn")) clearPinned(), showDocksWindow();
    else if (named(&button, "showScheduleBtn")) clearPinned(), showScheduleAndCharterWindow();
    else if (named(&button, "showShipwrightBtn")) clearPinned(), showShipwrightWindow();
    else if (named(&button, "showPartyBtn")) clearPinned(), showPartyWindow();
    else if (named(&button, "travelStateBtn")) toggleDepartureBooking();
    else if (named(&button, "tabl")) updateShipwrightWindow(0);
    else if (named(&button, "tabr")) updateShipwrightWindow(1);
    else if (named(&button, "startShipBuild")) startShipConstruction();
    else if (named(&button, "rndShipName1")) fillRandomShipName(1);
    else if (named(&button, "rndShipName2")) fillRandomShipName(2);
    else if (named(&button, "clBldCmplWnd")) {
        // Names this window's ship; the season's held-back rats come after its last window.
        closeShipConstructionCompleteWindow(&button);
    } else if (named(&button, "availHireBtn")) clearPinned(), showHireWindow();
    else if (named(&button, "townchatBtn")) clearPinned(), showTownChatWindow();
    else if (named(&button, "trasferAllBtn")) setCargoAmountToMaximum(button.parent);
    else if (named(&button, "travelBtn")) startTownTravel();
    // The store's HUD button, tabs and trade buttons.
    else routeStoreButton(button.id);
}

} // namespace game
