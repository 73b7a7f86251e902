// The shipwright: a new vessel built over two seasons, sail upgrades, and the window that
// announces and names a finished vessel.
#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "core/persistence/VarStore.h"
#include "core/text/CheckedFormat.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "towns/Town.h"
#include "towns/harbour/TownHarbourParts.h"

namespace game {

using namespace harbour;

namespace {

constexpr int kTabLeftUnselected = 56, kTabLeftSelected = 57, kTabRightUnselected = 58, kTabRightSelected = 59;
constexpr int kUpgradeBar1 = 60;
// upgradeShip puts this tag on its question box and applySailUpgrade searches for the same tag, so
// the two must go on sharing it.
constexpr int kSailUpgradeTag = 200;
constexpr int kSailUpgrade = 2;
// Stored sail levels run from 0 to this one. An upgrade price is read only for a level below it,
// so costs at indices 0 and 1 are used.
constexpr int kMaxSailLevel = 2;
constexpr int kShipReadySound = 7;
constexpr int kNewBuildType = 0;
// The starting value of the countdown that advanceConstruction lowers by one at a time; the vessel
// is finished by the call that finds 1 or less.
constexpr int kBuildSeasons = 2;
// Where a vessel keeps the seasons its build has left.
constexpr int kShipBuildSeasons = 0;

// dynamic_cast gives null both for a missing widget and for one that is not a Text, so a layout
// without the named label is passed over silently.
void setTextOf(gui::Widget* parent, const char* name, const std::string& text) {
    if (auto* t = dynamic_cast<gui::Text*>(child(parent, name, true))) t->setText(text, 0);
}

// Tabs and bars may be laid out as buttons or as plain images, and the two set their picture
// through different calls. A null widget fails both casts and nothing happens.
void setImageOf(gui::Widget* widget, SpriteRecord* sprite) {
    if (auto* button = dynamic_cast<gui::Button*>(widget)) button->setImage(sprite);
    else if (auto* image = dynamic_cast<gui::Image*>(widget)) image->setSprite(sprite);
}

gui::List* upgradeList(TownHost* host) {
    return dynamic_cast<gui::List*>(child(openWindow(host, "shipwrightWnd"), "upShipsList", true));
}

// At most 63 bytes, never ending inside a character.
std::string cutShipName(const std::string& text) {
    // Text that fits has end equal to its size, so the loop does not run. In a 70-byte text whose
    // two-byte character fills bytes 62 and 63, end starts at 63, byte 63 is a continuation byte,
    // end steps back to 62 and the whole character is dropped.
    size_t end = std::min<size_t>(text.size(), ShipState::kNameSize - 1);
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The slots `goods` would add to `into`: a food or drink stack joins a stack of its kind (or one
// an earlier stack started), every other item takes a slot of its own.
size_t slotsTaken(const Inventory& goods, const Inventory& into) {
    // For example, two bread stacks and three axes going into supplies without bread need 1 + 3 =
    // 4 slots; with bread already there they need 3.
    size_t needed = 0;
    std::unordered_set<int32_t> started;
    for (const InventoryItem* item : goods.items) {
        if (!(itemCategory(*item) & (ITEM_FLAG_FOOD | ITEM_FLAG_DRINK))) {
            ++needed;
            continue;
        }
        // The order of the tests matters: insert runs last, so a stack that moves nothing, or that
        // joins one already in `into`, is not recorded as having started a slot. The negated
        // comparison also passes over an amount that is not a number.
        const int32_t code = codeOfItem(*item);
        // Less than a whole unit moves nothing.
        if (!(item->param3 >= 1.0f) || into.getItemOfType(code) || !started.insert(code).second) continue;
        ++needed;
    }
    return needed;
}

} // namespace

// Builds the window from its layout, adds the close button and opens on the building tab. The
// binding carries the same id as the button, so the close action and a click arrive as one event.
void Town::showShipwrightWindow() {
    if (!host || !host->windows()) return;
    gui::Window* window = host->windows()->loadInterface("shipwright");
    if (!window) return;
    const int s = scaleFactor();
    // Layout numbers are multiplied by the scale factor. The button starts 44 units left of the
    // middle and is 88 wide, which centres it, and its 18 units of height from 13 above the edge
    // let it overhang by 5.
    window->addWidget(host->windows()->createButton(translate("close_button"),
                                              sf::IntRect(window->width / 2 - 44 * s, window->height - 13 * s, 88 * s, 18 * s),
                                              hash("closeShipwrightWnd"), 3));
    host->windows()->addBinding(BINDING_CLOSE, window, hash("closeShipwrightWnd"));
    updateShipwrightWindow(0);
}

// Redraws everything from the party's vessels, so it is called again after whatever changes them.
// Tab 0 is the building page and any other value the upgrade page; both paths set the shared
// containers' visibility themselves, as the previous tab may have left them either way.
void Town::updateShipwrightWindow(int tab) {
    gui::Widget* window = openWindow(host, "shipwrightWnd");
    if (!window || !host || !model->mapParty()) return;
    gui::Widget* left = child(window, "tabl");
    gui::Widget* right = child(window, "tabr");
    gui::Widget* upgrades = child(window, "uContainer");
    gui::Widget* build = child(window, "cContainer");
    gui::Widget* noFleet = child(window, "noFleet");
    std::vector<Ship*>& vessels = model->mapParty()->vessels;
    if (tab == 0) {
        setImageOf(left, townSprite(host, kTabLeftSelected));
        setImageOf(right, townSprite(host, kTabRightUnselected));
        show(upgrades, false);
        show(build, true);
        show(noFleet, false);
        gui::Widget* offer = child(build, "newBuildContainer");
        gui::Widget* current = child(build, "curBuildContainer");
        show(offer, true);
        show(current, false);
        // Only the last vessel is looked at, because startShipConstruction appends the new one to
        // the end of the list.
        const Ship* last = vessels.empty() ? nullptr : vessels.back();
        if (last && (last->state.flags & SHIP_UNDER_CONSTRUCTION)) {
            show(offer, false);
            show(current, true);
            // A build starts at 2, which shows the text with the number and no progress bar. After
            // one season it is 1, which shows the half-way bar and the "next season" text.
            const int left = last->stateWords[kShipBuildSeasons];
            if (left == 1) {
                setTextOf(current, "buildTime", translate("completed_next_season"));
                show(child(current, "progressBar50", true), true);
            } else {
                setTextOf(current, "buildTime", formatTranslated("format_completed_in_x_seasons", "d", left));
                show(child(current, "progressBar50", true), false);
            }
        }
        return;
    }
    setImageOf(left, townSprite(host, kTabLeftUnselected));
    setImageOf(right, townSprite(host, kTabRightSelected));
    if (vessels.empty()) {
        show(upgrades, false);
        show(noFleet, true);
        show(build, false);
        return;
    }
    show(upgrades, true);
    show(noFleet, false);
    gui::List* list = dynamic_cast<gui::List*>(child(upgrades, "upShipsList", true));
    if (!list) return;
    // The chosen row is read before the list is emptied, then put back if it still names a vessel.
    // With two vessels a kept row of 1 stays, while 2 or -1 falls back to 0.
    const int kept = list->getSelectedRow();
    list->getDataSource()->removeAllItems();
    for (const Ship* vessel : vessels) list->getDataSource()->addItem(vessel->state.name, 3);
    list->selectRow(kept >= 0 && kept < int(vessels.size()) ? kept : 0);
    // Indexing is possible here because the empty fleet returned earlier and the row selected
    // above lies inside the list.
    const Ship* vessel = vessels[size_t(list->getSelectedRow())];
    if (vessel->state.flags & SHIP_UNDER_CONSTRUCTION) {
        show(upgrades, false);
        show(build, false);
        show(noFleet, true);
        return;
    }
    // The clamped levels serve as offsets into the bar sprites and the cost arrays, so an odd
    // stored value cannot index outside them. Sails 0 to 2 give sprites 60 to 62, and the texts
    // show the level plus one.
    const int sails = std::clamp(vessel->stateWords[stateword::kShipSails], 0, kMaxSailLevel);
    const int hull = std::clamp(vessel->stateWords[stateword::kShipHull], 0, 2);
    setImageOf(child(upgrades, "sailbar", true), townSprite(host, kUpgradeBar1 + sails));
    setTextOf(upgrades, "hullLevel", formatTranslated("format_upgrade_level", "d", hull + 1));
    setTextOf(upgrades, "sailLevel", formatTranslated("format_upgrade_level", "d", sails + 1));
    const SVesselType* type = vesselType(vessel->vesselType);
    const bool top = vessel->stateWords[stateword::kShipSails] >= kMaxSailLevel;
    show(child(upgrades, "upgradeSails", true), !top);
    show(child(upgrades, "sailsUpCost", true), !top);
    if (!top && type)
        setTextOf(upgrades, "sailsUpCost", formatTranslated("format_upgrade_cost", "d", int(type->sailUpgradeCosts[sails])));
    if (type)
        setTextOf(upgrades, "hullUpCost", formatTranslated("format_upgrade_cost", "d", int(type->hullUpgradeCosts[hull])));
    show(build, false);
}

// Only asks the question: no gold is taken and no level changes here. When the player agrees,
// applySailUpgrade finds the box and carries the upgrade out from the values stored in it.
void Town::upgradeShip(int kind) {
    if (!openWindow(host, "shipwrightWnd") || !model->mapParty() || !host->windows()) return;
    gui::List* list = upgradeList(host);
    const int row = list ? list->getSelectedRow() : -1;
    std::vector<Ship*>& vessels = model->mapParty()->vessels;
    if (row < 0 || row >= int(vessels.size())) return;
    const Ship* vessel = vessels[size_t(row)];
    if (kind == 1) {
        // These two refusals are the game's literal words, not keys.
        model->mapNotices()->showInfoMessage("Hull upgrades are not yet available in this version of the game.", kInfoDelay);
        return;
    }
    // A chartered ship belongs to its captain, so this comes before any price is worked out.
    if (vessel->state.flags & SHIP_CHARTERED) {
        model->mapNotices()->showInfoMessage("Captain Durazi is happy with the way his ship is and does not wish to upgrade. "
                                   "Wait until you have your own vessel.",
                                   kInfoDelay);
        return;
    }
    if (kind != kSailUpgrade) return;
    const int level = vessel->stateWords[stateword::kShipSails];
    const SVesselType* type = vesselType(vessel->vesselType);
    // The last level has no upgrade after it.
    if (!type || level < 0 || level >= kMaxSailLevel) return;
    const double cost = type->sailUpgradeCosts[level];
    // Gold exactly equal to the cost is enough.
    if (cost > model->mapParty()->treasure) {
        info(host, "not_enough_gold_for_upgrade");
        return;
    }
    // Stored levels start at 0 and shown ones at 1, so the level being bought reads as level + 2:
    // a vessel stored at 0 is shown as level 1 and offered level 2.
    gui::Window* box = model->mapNotices()->showMessageBox(translate("title_upgrade"),
                                                 formatTranslated("format_upgrade_sails", "dd", level + 2, int(cost)), 1);
    if (!box) return;
    // The box itself carries the order: what is upgraded, which row of the fleet and at what
    // price. The amount charged later is therefore the one the player was shown, even if the
    // selection in the list has moved since.
    box->tag = kSailUpgradeTag;
    box->userInts[0] = kSailUpgrade;
    box->userInts[1] = row;
    box->userDoubles[0] = cost;
}

// The second half of upgradeShip. It takes the order from the question box, raises the sail level,
// charges the stored price and redraws the upgrade tab.
void Town::applySailUpgrade() {
    gui::Widget* box = nullptr;
    if (host && host->windows()) {
        gui::Widget* global = host->windows()->getRootWidget(GUI_ROOT_GLOBAL);
        // The walk goes from the last child to the first, so of several tagged boxes the latest in
        // the list is used. A box already waiting for removal is skipped, as its question is over.
        for (size_t i = global ? global->getChildrenCount() : 0; i-- > 0;) {
            gui::Widget* candidate = global->getChildAt(i);
            if (candidate && candidate->tag == kSailUpgradeTag && !candidate->pendingRemoval) {
                box = candidate;
                break;
            }
        }
    }
    if (!box || box->userInts[0] != kSailUpgrade || !host || !model->mapParty()) return;
    const int index = box->userInts[1];
    std::vector<Ship*>& vessels = model->mapParty()->vessels;
    // The row was stored when the question was asked, so it is checked again against the fleet as
    // it is now.
    if (index < 0 || index >= int(vessels.size())) return;
    int& level = vessels[size_t(index)]->stateWords[stateword::kShipSails];
    // Checked before any gold is taken: a vessel already at the top level costs nothing and stays
    // as it is.
    if (level >= kMaxSailLevel) return;
    ++level;
    model->mapParty()->treasure -= box->userDoubles[0];
    // One answer buys one upgrade.
    box->userInts[0] = 0;
    updateShipwrightWindow(1);
}

// Makes all its refusals before creating anything, so a refused build leaves fleet, supplies and
// captain untouched. After that the new ship joins the list first, and a hired captain then
// unloads, puts his passengers ashore and leaves.
void Town::startShipConstruction() {
    if (!host || !model->mapParty()) return;
    Party& party = *model->mapParty();
    const bool captainHired = model->variables() && model->variables()->getBool("durazi_hired");
    // A hired captain lifts this limit, since his departure is part of the build.
    if (party.vessels.size() == 1 && !captainHired) {
        info(host, "vessel_count_limit_text");
        return;
    }
    // The captain's ship leaves with whatever stays in its hold, and the supplies save only their
    // first 128 items: a build whose unloading would not all be kept is refused whole. The
    // captain charters to a party that has a ship of its own too, so his ship is found by its
    // flag, wherever it stands in the list.
    int chartered = -1;
    if (captainHired) party.hasCharteredShip(&chartered);
    Inventory* kept = captainHired ? currentSupplies() : nullptr;
    if (chartered >= 0) {
        const Inventory& hold = party.vessels[size_t(chartered)]->inventory;
        // Both counts are added before comparing with the limit of 128: 120 items kept and 8 slots
        // needed just fit, 121 and 8 do not. Without supplies to unload into, the build is refused
        // as well.
        if (!kept || kept->items.size() + slotsTaken(hold, *kept) > size_t(Inventory::kSlotCount)) {
            info(host, "not_enough_space");
            return;
        }
    }
    Ship* ship = party.createShip();
    if (!ship) return;
    ship->setupGraphics(kNewBuildType);
    // The flag and the countdown belong together: updateShipwrightWindow and advanceConstruction
    // read the season count only on a vessel that has this flag.
    ship->state.flags = SHIP_UNDER_CONSTRUCTION;
    ship->stateWords[kShipBuildSeasons] = kBuildSeasons;
    party.vessels.push_back(ship);
    std::printf("Shipwright: a new ship is being built, ready in %d seasons\n", int(kBuildSeasons));
    docksVesselIndex = uint16_t(party.vessels.size() - 1);
    updateShipwrightWindow(0);
    if (!captainHired) return;
    // The variables exist here, because captainHired can be true only if they were found above.
    model->variables()->setBool("durazi_hired", false);
    if (chartered >= 0) {
        Ship* captain = party.vessels[size_t(chartered)];
        // The hold is emptied and the members are put ashore while the ship still exists. Once
        // removeVessel has run, its goods are no longer in the fleet and a member's vesselID would
        // name a ship that is gone.
        captain->inventory.transferAll(kept);
        for (Player* member : party.members)
            if (member && member->params->vesselID == captain->id) captain->disembark(member);
        party.removeVessel(chartered);
        // The new vessel, last in the list, moves up with the ones after the captain's.
        docksVesselIndex = uint16_t(party.vessels.size() - 1);
    }
    info(host, "dismiss_durazi_text");
}

// One call stands for one season. It lowers the count of each unfinished vessel and opens a naming
// window for those now done; the result tells the caller whether any was finished.
bool Town::advanceConstruction() {
    if (!host || !model->mapParty()) return false;
    bool completed = false;
    // Windows may add vessels; walk by index over the ones there now.
    const size_t count = model->mapParty()->vessels.size();
    for (size_t i = 0; i < count && i < model->mapParty()->vessels.size(); ++i) {
        Ship* vessel = model->mapParty()->vessels[i];
        if (!vessel || !(vessel->state.flags & SHIP_UNDER_CONSTRUCTION)) continue;
        int& left = vessel->stateWords[kShipBuildSeasons];
        // The value before the decrement decides. A new build goes from 2 to 1 and waits, the next
        // call finds 1 and completes it, and a count already at 0 or below completes too.
        const int before = left--;
        if (before > 1) continue;
        vessel->state.flags = 0;
        if (model->sounds()) model->sounds()->playSound(kShipReadySound, SOUND_BANK_EFFECTS);
        completed = true;
        // A single flag rather than a count, so two ships finished in one season still lead to one
        // rats event. It is raised before the window opens, ready for when that window closes.
        ratsAfterNaming = true;
        showShipConstructionCompleteWindow();
        // The window names this vessel, whichever vessel is last when it is closed.
        gui::Widget* root = stateRoot(host);
        // Searching from the end finds the window nearest the top when several ships finish
        // together. userInts[1] marks it as a season's window and userInts[0] holds the ship's id,
        // which stays right if list positions shift.
        for (size_t k = root ? root->getChildrenCount() : 0; k-- > 0;) {
            gui::Widget* window = root->getChildAt(k);
            if (window && window->id == hash("buildComplWnd") && !window->pendingRemoval) {
                window->userInts[0] = vessel->id;
                window->userInts[1] = 1;
                break;
            }
        }
    }
    return completed;
}

void Town::showShipConstructionCompleteWindow() {
    if (!host || !host->windows()) return;
    gui::Window* window = host->windows()->loadInterface("ship_build_complete");
    if (!window) return;
    const int s = scaleFactor();
    window->addWidget(host->windows()->createButton(translate("done_button"),
                                              sf::IntRect(window->width / 2 - 50 * s, window->height - 13 * s, 100 * s, 18 * s),
                                              hash("clBldCmplWnd"), 3));
    // Must follow the loading of the window, because the suggested name is written into that
    // window's own field.
    fillRandomShipName(1);
}

void Town::fillRandomShipName(int set) {
    if (set != 1) return;
    gui::Widget* window = openWindow(host, "buildComplWnd");
    if (auto* field = dynamic_cast<gui::Text*>(child(window, "nameField"))) field->setText(randomShipName(), 0);
}

// Without a window it looks for the open one. A season's window names its ship by id, and nothing
// happens if that ship is gone; a window without the mark names the last vessel in the list.
void Town::applyShipName(gui::Widget* window) {
    if (!window) window = openWindow(host, "buildComplWnd");
    if (!window || !host || !model->mapParty() || model->mapParty()->vessels.empty()) return;
    Ship* vessel = window->userInts[1] ? model->mapParty()->findVesselById(window->userInts[0]) : model->mapParty()->vessels.back();
    if (!vessel) return;
    const auto* field = dynamic_cast<const gui::Text*>(child(window, "nameField", true));
    std::string name = cutShipName(field ? field->getText() : std::string());
    // An empty field gets a random name, cut by the same rule, so both sources respect the length
    // limit.
    if (name.empty()) name = cutShipName(randomShipName());
    vessel->setName(name.c_str());
    std::printf("Shipwright: the finished ship is named %s\n", name.c_str());
}

void Town::closeShipConstructionCompleteWindow(gui::Widget* button) {
    gui::Widget* window = button ? button->getParent() : openWindow(host, "buildComplWnd");
    // A second click on a window already on its way out must not name the ship or bring the rats
    // again.
    if (!window || window->pendingRemoval) return;
    applyShipName(window);
    // Scheduled before the search below, which passes over windows pending removal; otherwise this
    // window would count as one still open. Its integers are still read on the next lines, so the
    // removal has to be a deferred one.
    host->windows()->scheduleForDeletion(window);
    // A window the scripts opened brings its own rats event; a season's windows share the one
    // that season held back, which comes when the last of them is gone.
    const bool seasonWindow = window->userInts[1] != 0;
    if (!seasonWindow) {
        ratsEvent();
        return;
    }
    gui::Widget* root = stateRoot(host);
    for (size_t k = root ? root->getChildrenCount() : 0; k-- > 0;) {
        const gui::Widget* other = root->getChildAt(k);
        if (other && other->id == hash("buildComplWnd") && !other->pendingRemoval && other->userInts[1] != 0) return;
    }
    if (!ratsAfterNaming) return;
    // Cleared before the event runs, so that closing another window cannot release the same
    // held-back event twice.
    ratsAfterNaming = false;
    ratsEvent();
}

} // namespace game
