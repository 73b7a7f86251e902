// The docks: the party's vessel at the quay, who is aboard, and the goods moved between the
// vessel's cargo and the goods kept in the town; a chosen amount through the cargo window.
#include <algorithm>
#include <cstdio>
#include <tuple>

#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/CheckedFormat.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/items/ItemRules.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "towns/Town.h"
#include "towns/harbour/TownHarbourParts.h"
#include "ui/ItemList.h"

namespace game {

using namespace harbour;

namespace {

// Lets the player crew a vessel and move goods between its hold and the town's supplies. The docks
// window is built once; after that each action changes the party or the inventories first and then
// calls updateDocksWindow, which refills the lists and switches these widget groups on or off.
// docksVesselIndex picks the vessel for all of it and is corrected by docksVessel before use.
// Goods move either all of a kind at once or through the cargo window, whose userInts hold item,
// amount and maximum until transferCargo reads them. Both ways go through transferWithinSlots.
enum DocksGroup {
    DOCKS_SHIP = 0,
    DOCKS_NO_VESSEL = 1,
    DOCKS_NOBODY_ABOARD = 2,
    DOCKS_NO_CARGO = 3,
    DOCKS_NO_SUPPLIES = 4,
    DOCKS_ALL_ABOARD = 5,
    DOCKS_LISTS = 6,
};

// Town::updateText answers 9039 to 9041 and 9062 by their plain numbers, so a change to one of
// these needs the same change there.
enum DocksId {
    ID_DONE = Town::kDocksDoneId,
    ID_SHIP_TYPE = 9039,
    ID_SHIP_CREW = 9040,
    ID_SHIP_CARGO = 9041,
    ID_ABOARD = Town::kDocksAboardId,
    ID_ASHORE = Town::kDocksAshoreId,
    ID_CARGO = Town::kDocksCargoId,
    ID_SUPPLIES = Town::kDocksSuppliesId,
    ID_CARGO_WINDOW = Town::kCargoWindowId,
    ID_EMBARK = Town::kDocksEmbarkId,
    ID_DISEMBARK = Town::kDocksDisembarkId,
    ID_TO_SHIP = 9051,
    ID_ALL_TO_SHIP = 9052,
    ID_FROM_SHIP = Town::kDocksFromShipId,
    ID_ALL_FROM_SHIP = 9054,
    ID_AMOUNT_UP = 9056,
    ID_AMOUNT_DOWN = 9057,
    ID_TRANSFER_TO_SHIP = 9058,
    ID_TRANSFER_FROM_SHIP = 9061,
    ID_AMOUNT = 9062,
    ID_CONDITION = 9064,
};

// Town sprite positions.
constexpr int kArrowRight = 31, kArrowLeft = 32, kAddAll = 43, kRemoveAll = 44;
constexpr int kPartyForeground = 72, kShipSilhouette = 78, kShipBackground = 79;
constexpr int kSingleItemBorder = 163; // gui group

constexpr int kWidth = 267, kHeight = 229;
// The button columns keep their screen-pixel offsets at every scale, so at scale 1 the goods
// column reaches 22 pixels above and 24 below its list: the sections are spaced for that.
constexpr int kRowHeight = 10;
constexpr int kCrewRows = 5, kGoodsRows = 6;
constexpr int kLeftListX = 8, kRightListX = 150, kListWidth = 110;
constexpr int kCrewListY = 60, kGoodsListY = 145;
// The ship's name, then its two rows of values ten units apart, between the window's title
// bar (ending 16 units down) and the crew's (48 down): at scale 1 the fonts are a pixel or two
// taller for their scale unit than at 2, and they need that room.
constexpr int kShipNameTop = 17, kShipRowsTop = 27;
constexpr int kPictureTop = 19, kPictureRows = 27; // unscaled: under the title bar, over the crew's
// Goods with either flag count as stacks: they are chosen in steps of five, and they can join a
// stack of their kind in a full inventory.
constexpr int kStackingCategories = ITEM_FLAG_FOOD | ITEM_FLAG_DRINK;
constexpr int kCargoWidth = 220, kCargoHeight = 74;

// An item code holds the type in its low byte and a parameter in the next one. Code 0x0218 is type
// 24 with parameter 2, and the parameter plays no part in the category.
uint16_t categoryOf(int32_t code) { return itemDefinition(code & 0xFF).flags; }

// Gives null when the window is closed or the id belongs to something other than a list, so
// callers test the result and not the window.
gui::List* docksList(gui::Widget* window, int id) {
    return dynamic_cast<gui::List*>(window ? window->getWidgetWithID(id, false) : nullptr);
}

int rowCount(const gui::List* list) {
    return list && list->getDataSource() ? list->getDataSource()->countItems() : 0;
}

// A selection at or past the end moves to the last row, a negative one to row 0.
void clampSelection(gui::List* list) {
    const int rows = rowCount(list);
    if (rows == 0) return;
    const int row = list->getSelectedRow();
    if (row >= rows) list->selectRow(rows - 1);
    else if (row < 0) list->selectRow(0);
}

void setText(gui::Widget* parent, int id, const std::string& text) {
    if (auto* t = dynamic_cast<gui::Text*>(parent ? parent->getWidgetWithID(id, true) : nullptr)) t->setText(text, 0);
}

// The item code of the selected row of a goods list, or -1.
int32_t selectedCode(gui::List* list) {
    // A hidden list counts as having no selection, because updateDocksWindow hides goods lists
    // that are empty. Callers treat the -1 as nothing to do.
    if (!list || !list->visible || rowCount(list) == 0) return -1;
    const int row = list->getSelectedRow();
    if (row < 0 || row >= rowCount(list)) return -1;
    const gui::ListDataItem* item = list->getDataSource()->getItemAtIndex(row);
    return item ? itemCode(item->iValue2, item->iValue3) : -1;
}

std::vector<ItemListEntry> entriesOf(const Inventory& inventory) {
    std::vector<ItemListEntry> entries;
    entries.reserve(inventory.items.size());
    // One entry for each inventory item, in order. A null item becomes type 0 with parameter 0 and
    // is not skipped.
    for (const InventoryItem* item : inventory.items) entries.push_back({item ? int(item->type) : 0, item ? int(item->param1) : 0});
    return entries;
}

void fillGoods(gui::List* list, const Inventory& inventory) {
    list->getDataSource()->removeAllItems();
    // The entries name the goods and the callback supplies the total for a code, so amounts come
    // from the inventory at the moment of filling.
    fillItemList(entriesOf(inventory), [&inventory](int32_t code) { return inventory.countItemOfType(code); },
                 list->getDataSource());
}

void fillMembers(gui::List* list, const std::vector<Player*>& members) {
    list->getDataSource()->removeAllItems();
    // The member's id travels with the row, and embarking or disembarking finds the person by it.
    // Row numbers would not do, as each list shows just a part of the party.
    for (Player* member : members)
        if (member) list->getDataSource()->addItemIVal(list->cutTitle(member->params->getName(), int(members.size())), member->id, 0);
}

} // namespace

// An inventory saves its first 128 items, so a move never makes a list longer than that:
// whole items stop at the limit, and food or drink needs a stack of its kind or a free slot.
// False when something stayed behind for want of room.
bool transferWithinSlots(int32_t code, double amount, Inventory* from, Inventory* to, const MapObject* carrier) {
    // With either inventory missing nothing could be moved, but nothing is reported as left behind
    // either.
    if (!from || !to) return true;
    const int room = Inventory::kSlotCount - int(to->items.size());
    if (categoryOf(code) & kStackingCategories) {
        // A full list without a stack of this code can take nothing. The result is then true just
        // when the source had none to give.
        if (room <= 0 && to->getItemsOfCode(code).empty()) return from->getItemsOfCode(code).empty();
        // The amount is passed on unchanged, including the negative value that asks for
        // everything.
        Inventory::transfer(code, amount, from, to, carrier);
        return true;
    }
    const double available = from->countItemOfType(code);
    // A negative amount means all there is; a larger request than the stock is cut down to the
    // stock.
    const double wanted = amount < 0.0 ? available : std::min(amount, available);
    // With 126 items held, room is 2: of five swords wanted two move and the result is false. A
    // list already past 128 gives a negative room, which counts as zero.
    const double allowed = std::min(wanted, double(std::max(room, 0)));
    if (allowed >= 1.0) Inventory::transfer(code, allowed, from, to, carrier);
    return allowed >= wanted;
}

Ship* docksVessel(TownHost* host, uint16_t& index) {
    if (!host || !host->townModel().mapParty() || host->townModel().mapParty()->vessels.empty()) return nullptr;
    const size_t count = host->townModel().mapParty()->vessels.size();
    // The corrected index is written back to the caller: index 3 with two vessels becomes 1. An
    // empty fleet returns before this, so count - 1 cannot wrap around.
    if (index >= count) index = uint16_t(count - 1);
    return host->townModel().mapParty()->vessels[index];
}

void Town::showDocksWindow() {
    if (!host || !host->windows()) return;
    WindowKit& g = *host->windows();
    // An open window is not built again; the call then just refreshes it at the end.
    if (!openWindow(host, "harbourWnd")) {
        const int s = scaleFactor();
        WindowRect rect = g.createWindowRectFullScreen(kHeight * s, WINDOW_MIDDLE_THIRD, kWidth * s);
        gui::Window* window = g.createWindow(sf::IntRect(rect.x, rect.y + 10, rect.width, rect.height), 1,
                                             translate("town_docks_window_title"), hash("harbourWnd"));
        // The group is set before the widget joins the window, because updateDocksWindow shows and
        // hides these widgets by group alone.
        auto add = [&](gui::Widget* widget, int group) {
            widget->group = group;
            window->addWidget(widget);
            return widget;
        };
        auto text = [&](int group, int colour, int font, int x, int y, int w, int h, const std::string& value, int id,
                        int align = gui::TEXT_ALIGN_LEFT) {
            return add(g.createStyledText(colour, font, sf::IntRect(x * s, y * s, w * s, h * s), value, id, align), group);
        };
        // The ship: its pictures, name, and two rows of two values. The pictures fill the band
        // between the window's title bar and the crew's, each showing its lower rows (the sea,
        // the hull, the frame's foot): the whole pictures are taller than the band.
        for (const auto& [sprite, px, py] : {std::tuple{kShipBackground, 10, kPictureTop},
                                              std::tuple{kShipSilhouette, 12, kPictureTop + 2},
                                              std::tuple{kPartyForeground, 17, kPictureTop}}) {
            gui::Image* picture = g.createImage(px * s, py * s, townSprite(host, sprite));
            // The pictures are anchored at their centre; the widget places their corner.
            picture->centerOrigin = true;
            if (picture->sprite && picture->sprite->sprite) {
                // A picture set lower gets fewer rows, so that the three end at the same height:
                // 19 + 27 and 21 + 25 both give 46, just above the crew's bar at 48.
                const int rows = kPictureRows - (py - kPictureTop);
                const int pictureHeight = int(picture->sprite->sprite->getLocalBounds().height);
                // The source rectangle is in unscaled sprite pixels, hence the division by the
                // scale here and the multiplication below. A picture 60 high showing 27 rows
                // starts at row 33; one shorter than the band starts at 0.
                picture->sourceRect = sf::IntRect(0, std::max(pictureHeight - rows, 0), picture->width / s, rows);
                picture->height = picture->sourceRect.height * s;
            }
            picture->tellPlace = true;
            add(picture, DOCKS_LISTS);
        }
        // The name's words begin a unit below the window's title bar, whatever the font's height.
        auto* name = static_cast<gui::Text*>(
            text(DOCKS_SHIP, 3, gui::FONT_BOLD1_B, 84, kShipNameTop, 175, 9, "", hash("docksShipName")));
        name->setShadow(true, gui::SHADOW_DOWN, 2);
        name->vAlign = gui::TEXT_VALIGN_TOP;
        name->tellPlace = true; // where its words stand is told, for a driver to see them clear of the bar
        const char* labels[4] = {"ship_type_label", "ship_condition_label", "ship_crew_label", "ship_cargo_label"};
        const int values[4] = {ID_SHIP_TYPE, ID_CONDITION, ID_SHIP_CREW, ID_SHIP_CARGO};
        // Type and condition with their labels; the crew and cargo texts name themselves, their
        // labels head the sections below.
        for (int i = 0; i < 4; ++i) {
            // Two columns by two rows: the values land at (84, 27), (174, 27), (84, 37) and (174,
            // 37).
            const int x = 84 + 90 * (i % 2), y = kShipRowsTop + 10 * (i / 2);
            if (i < 2) {
                text(DOCKS_SHIP, 3, gui::FONT_NORMAL, x, y, 36, 10, translate(labels[i]), -1);
                text(DOCKS_SHIP, 3, gui::FONT_NORMAL, x + 36, y, 52, 10, i == 1 ? "100%" : "", values[i]);
            } else {
                text(DOCKS_SHIP, 3, gui::FONT_NORMAL, x, y, 88, 10, "", values[i]);
            }
        }
        // Takes the place of the vessel's name and rows; updateDocksWindow shows one group and
        // hides the other.
        text(DOCKS_NO_VESSEL, 3, gui::FONT_NORMAL, 84, 16, 175, 30, translate("no_owned_ships_in_dock"), -1);

        // Crew and goods: two lists side by side under a title bar, a column of buttons between.
        const int listHeight[2] = {kCrewRows, kGoodsRows};
        const int listY[2] = {kCrewListY, kGoodsListY};
        const char* titles[2] = {"ship_crew_label", "ship_cargo_label"};
        const char* headers[2] = {"docks_party_title", "docks_supplies_title"};
        const int leftIds[2] = {ID_ABOARD, ID_CARGO}, rightIds[2] = {ID_ASHORE, ID_SUPPLIES};
        const int leftNone[2] = {DOCKS_NOBODY_ABOARD, DOCKS_NO_CARGO};
        // Section 0 is the crew and section 1 the goods; in both, the left list is the vessel's
        // side and the right one the town's. The arrays above are indexed by section.
        for (int section = 0; section < 2; ++section) {
            const int y = listY[section];
            gui::Widget* bar = add(g.createTitleBar(5 * s, (y - 12) * s, 120 * s, translate(titles[section])), DOCKS_LISTS);
            // The pictures above keep off the window's title bar and the crew's: the bars are told.
            bar->tellPlace = true;
            if (window->titleBar) window->titleBar->tellPlace = true;
            text(DOCKS_LISTS, 3, gui::FONT_SMALL, kRightListX, y - 11, kListWidth, 10, translate(headers[section]), -1);
            int bottom = 0;
            for (int side = 0; side < 2; ++side) {
                gui::List* list = g.createList((side ? kRightListX : kLeftListX) * s, y * s, kListWidth * s,
                                               listHeight[section], nullptr, gui::LIST_STYLE_ARROW_BUTTONS);
                list->id = side ? rightIds[section] : leftIds[section];
                list->rowHeight = kRowHeight;
                // Dark words on the window's light ground, the chosen row in a lighter band, so
                // that every row reads, not only the chosen one.
                list->textColor = 3;
                list->selectionColor = 1;
                // Height for the full rows plus two units: five rows at scale 2 give 100 + 4 = 104
                // pixels.
                list->setHeight(s * kRowHeight * listHeight[section] + 2 * s, false);
                list->layout();
                add(list, DOCKS_LISTS);
                bottom = list->height;
            }
            // The words for an empty list stand where its first row would be, in a group of their
            // own, so they can replace the list.
            text(leftNone[section], 2, gui::FONT_NORMAL, kLeftListX + 4, y + 2, kListWidth - 8, 10, translate("none_label"), -1);
            if (section == 0)
                text(DOCKS_ALL_ABOARD, 2, gui::FONT_NORMAL, kRightListX + 4, y + 2, kListWidth - 8, 22,
                     translate("ship_all_party_aboard"), -1);
            else
                text(DOCKS_NO_SUPPLIES, 2, gui::FONT_NORMAL, kRightListX + 4, y + 2, kListWidth - 8, 10,
                     translate("none_label"), -1);
            // Offsets and sizes of these buttons are screen pixels.
            const int column = (kLeftListX + kListWidth) * s + 6;
            // The buttons are centred on the list's height. At scale 2 a crew list at y 120 and
            // 104 high has its middle at 172, which puts embark at 142 and disembark at 182.
            const int middle = y * s + bottom / 2;
            struct Arrow {
                int id, sprite, dy, w;
            };
            const Arrow crew[2] = {{ID_EMBARK, kArrowLeft, -30, 22}, {ID_DISEMBARK, kArrowRight, 10, 22}};
            const Arrow goods[4] = {{ID_ALL_TO_SHIP, kAddAll, -54, 24},
                                    {ID_TO_SHIP, kArrowLeft, -30, 22},
                                    {ID_FROM_SHIP, kArrowRight, 10, 22},
                                    {ID_ALL_FROM_SHIP, kRemoveAll, 34, 24}};
            const Arrow* arrows = section ? goods : crew;
            for (int i = 0; i < (section ? 4 : 2); ++i)
                add(g.createImageButton(townSprite(host, arrows[i].sprite), column, middle + arrows[i].dy, arrows[i].w, 24,
                                        arrows[i].id),
                    DOCKS_LISTS);
        }
        // Done stands under the supplies list, clear of the goods buttons.
        window->addWidget(g.createButton(translate("done_button"),
                                         sf::IntRect(window->width - 97 * s, window->height - 13 * s, 90 * s, 18 * s),
                                         ID_DONE, 3));
        g.getRootWidget(-1)->addWidget(window);
    }
    // Runs for a new window as well as an open one: the lists are built empty and get their rows
    // here.
    updateDocksWindow();
}

// Rebuilds what the window shows from the party and the vessel; nothing in the game data changes
// except an index that is out of range. An empty fleet or a vessel still being built ends in the
// no-vessel view.
void Town::updateDocksWindow() {
    gui::Widget* window = openWindow(host, "harbourWnd");
    if (!window || !host || !model->mapParty()) return;
    auto noVessel = [window] {
        for (int group : {DOCKS_SHIP, DOCKS_NOBODY_ABOARD, DOCKS_NO_CARGO, DOCKS_NO_SUPPLIES, DOCKS_ALL_ABOARD, DOCKS_LISTS})
            window->setGroupVisible(group, false);
        window->setGroupVisible(DOCKS_NO_VESSEL, true);
    };
    Party& party = *model->mapParty();
    if (party.vessels.empty()) {
        noVessel();
        return;
    }
    Ship* vessel = docksVessel(host, docksVesselIndex);
    // The fleet is not empty and the index has been corrected, so null means an empty entry in the
    // fleet. The window keeps its former contents.
    if (!vessel) {
        std::printf("no ship for index %d\n", int(docksVesselIndex));
        return;
    }
    // A vessel under construction holds a place in the fleet but has no crew or cargo to show yet.
    if (vessel->state.flags & SHIP_UNDER_CONSTRUCTION) {
        noVessel();
        return;
    }
    // An earlier no-vessel view may have hidden these groups, so they are all shown first and the
    // sections below hide what does not apply.
    for (int group : {DOCKS_LISTS, DOCKS_ALL_ABOARD, DOCKS_NOBODY_ABOARD, DOCKS_NO_CARGO, DOCKS_NO_SUPPLIES})
        window->setGroupVisible(group, true);
    window->setGroupVisible(DOCKS_SHIP, true);
    window->setGroupVisible(DOCKS_NO_VESSEL, false);
    setText(window, hash("docksShipName"), vessel->state.name);

    const SVesselType* type = vesselType(vessel->vesselType);
    // An unknown vessel type gives an empty name and capacities of 0 in the two texts below.
    setText(window, ID_SHIP_TYPE, type ? translate(type->key) : std::string());
    setText(window, ID_SHIP_CREW,
            formatTranslated("format_ship_crew", "dd", party.countAboard(vessel), type ? int(type->crewCapacity) : 0));
    setText(window, ID_SHIP_CARGO, formatTranslated("format_ship_cargo", "dd", int(vessel->inventory.getTotalWeight()),
                                                     type ? int(type->cargoCapacity) : 0));

    // Aboard: in party order.
    gui::List* aboard = docksList(window, ID_ABOARD);
    std::vector<Player*> onBoard, ashore;
    for (Player* member : party.members) {
        if (!member) continue;
        // Members aboard another vessel appear in neither list. With one person on each of two
        // ships and a third ashore, the lists hold one name each.
        if (member->params->vesselID == vessel->id) onBoard.push_back(member);
        else if (member->params->vesselID == -1) ashore.push_back(member);
    }
    if (aboard) {
        if (onBoard.empty()) {
            // An empty crew list gives way to the words for nobody aboard; its old rows stay in
            // the hidden list, which embarking and disembarking refuse to read.
            aboard->setIsVisible(false);
            window->setGroupVisible(DOCKS_NOBODY_ABOARD, true);
        } else {
            window->setGroupVisible(DOCKS_NOBODY_ABOARD, false);
            aboard->setIsVisible(true);
            fillMembers(aboard, onBoard);
            clampSelection(aboard);
        }
    }
    // A missing inventory is treated like an empty one. Whether the list is shown depends on the
    // rows it ended up with, not on the inventory's own size.
    auto goods = [window](gui::List* list, const Inventory* inventory, int noneGroup) {
        if (!list) return;
        if (inventory && !inventory->items.empty()) fillGoods(list, *inventory);
        else list->getDataSource()->removeAllItems();
        const bool empty = rowCount(list) == 0;
        list->setIsVisible(!empty);
        window->setGroupVisible(noneGroup, empty);
        // Goods that were moved away can leave the selection past the end, so it is corrected
        // after each refill.
        if (!empty) clampSelection(list);
    };
    goods(docksList(window, ID_CARGO), &vessel->inventory, DOCKS_NO_CARGO);
    goods(docksList(window, ID_SUPPLIES), currentSupplies(), DOCKS_NO_SUPPLIES);

    gui::List* shore = docksList(window, ID_ASHORE);
    if (shore) {
        if (party.members.empty()) {
            shore->setIsVisible(false);
            window->setGroupVisible(DOCKS_ALL_ABOARD, false);
        } else {
            // Unlike the crew list, this one stays visible without rows, and the words for a full
            // crew aboard appear over its place. A party with no members gets neither.
            shore->setIsVisible(true);
            fillMembers(shore, ashore);
            window->setGroupVisible(DOCKS_ALL_ABOARD, ashore.empty());
            clampSelection(shore);
        }
    }
}

// Just the sign of the step counts, and the ends do not wrap: with two vessels, a step forward
// from index 1 stays at 1. The window is not refreshed here.
void Town::selectDocksVessel(int step) {
    if (step > 0) ++docksVesselIndex;
    else if (step < 0 && docksVesselIndex > 0) --docksVesselIndex;
    const size_t count = host && model->mapParty() ? model->mapParty()->vessels.size() : 0;
    if (count == 0) docksVesselIndex = 0;
    else if (docksVesselIndex >= count) docksVesselIndex = uint16_t(count - 1);
}

namespace {

void closeCargoWindow(TownHost* host) {
    gui::Widget* root = stateRoot(host);
    if (gui::Widget* window = root ? root->getWidgetWithID(ID_CARGO_WINDOW, false) : nullptr)
        if (!window->pendingRemoval) host->windows()->scheduleForDeletion(window);
}

} // namespace

void Town::transferAllToShip(int32_t code) {
    Ship* vessel = docksVessel(host, docksVesselIndex);
    if (!vessel || !currentSupplies()) return;
    // The -1 asks for everything of this code. What did fit stays moved even when the message
    // appears, and the refresh below shows the result.
    if (!transferWithinSlots(code, -1.0, currentSupplies(), &vessel->inventory, vessel)) info(host, "not_enough_space");
    updateDocksWindow();
    closeCargoWindow(host);
}

void Town::transferAllFromShip(int32_t code) {
    Ship* vessel = docksVessel(host, docksVesselIndex);
    if (!vessel || !currentSupplies()) return;
    // The carrier goes along when goods enter the vessel; the town's supplies have none, hence the
    // null.
    if (!transferWithinSlots(code, -1.0, &vessel->inventory, currentSupplies(), nullptr)) info(host, "not_enough_space");
    updateDocksWindow();
    closeCargoWindow(host);
}

void Town::transferSelectedToShip() {
    // The supplies are the source when loading; with no selected row the code is -1 and nothing
    // happens.
    const int32_t code = selectedCode(docksList(openWindow(host, "harbourWnd"), ID_SUPPLIES));
    if (code >= 0) transferAllToShip(code);
}

void Town::transferSelectedFromShip() {
    const int32_t code = selectedCode(docksList(openWindow(host, "harbourWnd"), ID_CARGO));
    if (code >= 0) transferAllFromShip(code);
}

void Town::showCargoTransferWindow(bool toShip) {
    gui::Widget* docks = openWindow(host, "harbourWnd");
    gui::Widget* root = stateRoot(host);
    // Needs the docks window open and allows one cargo window at a time, since the later steps
    // find it by its id.
    if (!docks || !root || root->getWidgetWithID(ID_CARGO_WINDOW, false)) return;
    const int32_t code = selectedCode(docksList(docks, toShip ? ID_SUPPLIES : ID_CARGO));
    if (code < 0) return;
    Ship* vessel = docksVessel(host, docksVesselIndex);
    Inventory* source = toShip ? currentSupplies() : (vessel ? &vessel->inventory : nullptr);
    if (!source) return;
    // The count is cut to whole units, so a remainder of 0.5 opens no window.
    const int count = int(source->countItemOfType(code));
    if (count <= 0) return;
    const bool stacking = (categoryOf(code) & kStackingCategories) != 0;
    // A single whole item leaves no amount to choose and moves at once. One unit of food or drink
    // still opens the window.
    if (count == 1 && !stacking) {
        if (toShip) transferAllToShip(code);
        else transferAllFromShip(code);
        return;
    }
    WindowKit& g = *host->windows();
    const int s = scaleFactor();
    // Placed in screen pixels from the docks window, then kept on the screen.
    int x = docks->width / 2 + docks->x + docks->offsetX - 210;
    int y = docks->height + docks->y + docks->offsetY - 200;
    const sf::Vector2u screen = g.getScreenSize();
    // The upper limit is applied first and zero last. At scale 2 on a screen 800 wide, x 500
    // becomes 800 - 440 = 360; on a screen narrower than the window, x becomes 0.
    x = std::max(0, std::min(x, int(screen.x) - kCargoWidth * s));
    y = std::max(0, std::min(y, int(screen.y) - kCargoHeight * s));
    const std::string title = translate(toShip ? "transfer_to_ship_title" : "transfer_from_ship_title");
    gui::Window* window = g.createWindow(sf::IntRect(x, y, kCargoWidth * s, kCargoHeight * s), 1, title, ID_CARGO_WINDOW);
    const int step = stacking ? 5 : 1;
    // The window carries the transfer's state: type, chosen amount, maximum and parameter, in that
    // order. changeTransferAmount and transferCargo work from these alone.
    window->userInts[0] = code & 0xFF;
    window->userInts[1] = std::min(step, count);
    // The choice starts at one step or at the whole stock if that is less: 12 units of food start
    // at 5, 3 units at 3.
    window->userInts[2] = count;
    window->userInts[3] = (code >> 8) & 0xFF;

    window->addWidget(g.createImage(8 * s, 18 * s, guiSprite(host, kSingleItemBorder)));
    if (model->sprites())
        window->addWidget(g.createImage(9 * s, 19 * s, model->sprites()->getSprite(code & 0xFF, SPRITES_INVENTORY)));
    const ItemDefinition& item = itemDefinition(code & 0xFF);
    window->addWidget(g.createStyledText(3, gui::FONT_BOLD1_B, sf::IntRect(32 * s, 17 * s, 180 * s, 11 * s),
                                         translate(item.key), -1, gui::TEXT_ALIGN_LEFT));
    window->addWidget(g.createStyledText(3, gui::FONT_NORMAL, sf::IntRect(32 * s, 28 * s, 180 * s, 10 * s),
                                         formatTranslated("format_fleet_cargo", "d", count), -1, gui::TEXT_ALIGN_LEFT));
    window->addWidget(g.createStyledText(3, gui::FONT_NORMAL, sf::IntRect(8 * s, 42 * s, 50 * s, 12 * s),
                                         translate("amount_label"), -1, gui::TEXT_ALIGN_LEFT));
    window->addWidget(g.createStyledText(3, gui::FONT_NORMAL, sf::IntRect(60 * s, 42 * s, 62 * s, 12 * s),
                                         formatTranslated("format_fleet_cargo", "d", window->userInts[1]), ID_AMOUNT,
                                         gui::TEXT_ALIGN_LEFT));
    // A held button repeats about twice as fast for stacks as for single items.
    const float repeat = stacking ? 0.045f : 0.095f;
    for (int i = 0; i < 2; ++i) {
        gui::Button* button = g.createButton(i ? "-" : "+", sf::IntRect((126 + 22 * i) * s, 40 * s, 20 * s, 16 * s),
                                             i ? ID_AMOUNT_DOWN : ID_AMOUNT_UP, 3);
        button->autoRepeat = true;
        button->repeatInterval = repeat;
        window->addWidget(button);
    }
    window->addWidget(g.createButton(translate("all_button"), sf::IntRect(172 * s, 40 * s, 40 * s, 16 * s),
                                     hash("trasferAllBtn"), 3));
    // The direction is not kept in userInts; it lies in this button's id, and transferCargo gets
    // it as its argument.
    window->addWidget(g.createButton(translate("transfer_button"), sf::IntRect(14 * s, 61 * s, 92 * s, 18 * s),
                                     toShip ? ID_TRANSFER_TO_SHIP : ID_TRANSFER_FROM_SHIP, 3));
    window->addWidget(g.createButton(translate("cancel_button"), sf::IntRect(114 * s, 61 * s, 92 * s, 18 * s),
                                     hash("XTransfer"), 3));
    // Closing the window by its binding sends the same id as the cancel button, so both take one
    // path.
    g.addBinding(BINDING_CLOSE, window, hash("XTransfer"));
    // The window joins the state's root, not the docks window, and that root is where the later
    // lookups search for it.
    root->addWidget(window);
}

void Town::changeCargoAmount(bool up) { changeTransferAmount(up ? 1 : -1); }

void Town::setCargoAmountToMaximum(gui::Widget* row) {
    // No row, or the cargo window itself, means the amount in this window; any other widget is
    // ignored.
    if (!row || row->id == ID_CARGO_WINDOW) changeTransferAmount(0);
}

// A positive direction adds a step, a negative one takes a step off, and 0 jumps to the maximum.
void Town::changeTransferAmount(int direction) {
    gui::Widget* root = stateRoot(host);
    gui::Widget* window = root ? root->getWidgetWithID(ID_CARGO_WINDOW, false) : nullptr;
    if (!window) return;
    const bool stacking = (itemDefinition(window->userInts[0]).flags & kStackingCategories) != 0;
    const int step = stacking ? 5 : 1;
    // A reference into the window, so each change below is stored for transferCargo without being
    // written back.
    int& amount = window->userInts[1];
    const int maximum = window->userInts[2];
    if (direction > 0) amount += step;
    else if (direction < 0 && amount >= step) amount -= step;
    else if (direction == 0) amount = maximum;
    // With a maximum of 12 in steps of 5, going up gives 5, 10, 12, as 15 is cut back.
    if (amount > maximum) amount = maximum;
    // Going down from 12 gives 7, then 2, which is raised to 5. A stock smaller than one step
    // keeps its maximum: with 3 units the amount stays 3 both ways.
    if (amount < step && amount != maximum) amount = step;
    setText(window, ID_AMOUNT, formatTranslated("format_fleet_cargo", "d", amount));
}

void Town::transferCargo(bool toShip) {
    gui::Widget* root = stateRoot(host);
    gui::Widget* window = root ? root->getWidgetWithID(ID_CARGO_WINDOW, false) : nullptr;
    if (!window) return;
    const int amount = window->userInts[1];
    // An amount of zero leaves the window open and moves nothing.
    if (amount == 0) return;
    // The code is put together again from the type and parameter stored when the window opened, so
    // a selection changed since then has no effect.
    const int32_t code = itemCode(window->userInts[0], window->userInts[3]);
    Ship* vessel = docksVessel(host, docksVesselIndex);
    if (vessel && currentSupplies()) {
        const bool fitted = toShip ? transferWithinSlots(code, amount, currentSupplies(), &vessel->inventory, vessel)
                                   : transferWithinSlots(code, amount, &vessel->inventory, currentSupplies(), nullptr);
        // The part that fitted has already moved when this message appears.
        if (!fitted) info(host, "not_enough_space");
    }
    // Refresh and close also run when the vessel or the supplies are missing, so the cargo window
    // does not linger.
    updateDocksWindow();
    closeCargoWindow(host);
}

void Town::embarkSelectedMember() {
    gui::List* shore = docksList(openWindow(host, "harbourWnd"), ID_ASHORE);
    Ship* vessel = docksVessel(host, docksVesselIndex);
    // A vessel found by docksVessel also proves that the party exists, which the lookups below
    // rely on.
    if (!shore || !vessel || !shore->visible) return;
    const gui::ListDataItem* row = shore->getSelectedItem();
    Player* member = row ? model->mapParty()->findMemberById(row->iValue1) : nullptr;
    if (!member) return;
    const SVesselType* type = vesselType(vessel->vesselType);
    // A full vessel refuses without a message: with a capacity of 4 and four aboard, nothing
    // changes. An unknown vessel type sets no limit.
    if (type && model->mapParty()->countAboard(vessel) >= int(type->crewCapacity)) return;
    vessel->embark(member);
    updateDocksWindow();
}

void Town::disembarkSelectedMember() {
    gui::List* aboard = docksList(openWindow(host, "harbourWnd"), ID_ABOARD);
    Ship* vessel = docksVessel(host, docksVesselIndex);
    if (!aboard || !vessel || !aboard->visible) return;
    const gui::ListDataItem* row = aboard->getSelectedItem();
    Player* member = row ? model->mapParty()->findMemberById(row->iValue1) : nullptr;
    // A vesselID of -1 means ashore, so there is nothing to leave.
    if (!member || member->params->vesselID == -1) return;
    vessel->disembark(member);
    // The refresh moves the name to the other list and corrects both selections.
    updateDocksWindow();
}

} // namespace game
