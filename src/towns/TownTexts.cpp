// The texts of the town's windows that fill themselves before every draw, by their id: party
// figures, attribute points, skill slots, the docks' vessel and the trade rows.
#include <cstdio>
#include <string>

#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/CheckedFormat.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "towns/Town.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

// Turns live game data into words for text widgets, chosen by the widget's id. updateText looks up
// the party and its selected member once, answers plain ids in a switch, then works through ranges
// of ids, where the offset from the first id picks the attribute or skill slot. Cargo and trade
// texts read their figures from their parent's userInts instead. Skill slots go to
// updateSkillSlotText, which also sets clicks and the remove button to suit the surrounding
// window. refreshPartyList runs apart from these and rebuilds the rows of the member list.
constexpr int kCharacterWindowTexts = GUI_ID_CHARACTER_WINDOW;
constexpr int kSlotTextFirst = 9012;
constexpr int kSlotTextCount = 10;
// A skill slot's words, the prompt for the next slot and the count of free slots included, are
// the window's dark words on its light fill: the palettes' middle entries stand too close to
// the fill to be read.
constexpr int kSlotWords = 3;
constexpr int kCreationPoints = 17;
constexpr double kSellShare = 0.8;

std::string number(long long value) { return std::to_string(value); }

bool parentIs(const gui::Text& text, int32_t id) { return text.parent && text.parent->id == id; }

// The room of a text on its own row: up to the first shown sibling that stands beside it
// further right (the party window's buttons stand beside the member's name).
int roomBeside(const gui::Text& text) {
    int room = text.width;
    if (!text.parent) return room;
    for (const gui::Widget* other : text.parent->children) {
        if (other == &text || !other->visible) continue;
        const bool rowsMeet = other->y < text.y + text.height && text.y < other->y + other->height;
        // Each nearer neighbour shrinks the room further. With a text at x 10, 100 wide, a button
        // at x 80 and a scale of 2, the room is 80 - 10 - 2 = 68.
        if (rowsMeet && other->x > text.x && other->x < text.x + room) room = other->x - text.x - scaleFactor();
    }
    return room;
}

int attributeSum(const SPlayerParameters& params) {
    int sum = 0;
    for (uint8_t value : params.attributes) sum += value;
    return sum;
}

} // namespace

// Rows are professions, columns are attributes, and each row adds up to 5. updateText shows the
// bonus beside the member's own value and does not add it to the stored attribute.
const int Town::kProfessionBonus[5][5] = {
    {3, 2, 0, 0, 0}, {0, 2, 3, 0, 0}, {0, 0, 2, 0, 3}, {0, 0, 0, 3, 2}, {2, 1, 0, 1, 1},
};

// An id that matches nothing leaves the text as it was, and so does a party figure without a
// party. Member and docks texts are emptied instead, so that no figures of an earlier member or
// vessel remain.
void Town::updateText(gui::Text* text) {
    if (!text || !host) return;
    const int32_t id = text->id;
    Party* party = model->mapParty();
    Player* member = party ? party->getSelectedPlayer() : nullptr;
    SPlayerParameters* params = member ? member->params : nullptr;
    const auto set = [text](const std::string& value) { text->setText(value, 0); };

    switch (id) {
    case 98:
        set(translate(SeasonKeys[model->situation().currentSeason() % SEASON_COUNT]) + ", " + number(host->currentYear()));
        return;
    case 103:
        if (party) set(number((long long)party->treasure));
        return;
    case 104:
        if (party) set(number((long long)party->members.size()));
        return;
    case 105:
        if (party) set(number((long long)party->vessels.size()));
        return;
    default: break;
    }

    if (id == 9000 || id == 9002 || (id >= 9003 && id <= 9008) || id == hash("tpLvl") || id == hash("tpXP")) {
        // Without a member the texts stay empty.
        if (!params) {
            set("");
            return;
        }
        // The name is cut to the room left by its neighbours, since buttons can stand inside the
        // text's own width.
        if (id == 9000) text->setTextCut(params->getName(), roomBeside(*text));
        else if (id == 9002) text->setTextCut(translate(ProfessionKeys[params->profession % PROFESSION_COUNT]));
        else if (id == 9008) set("(" + number(kCreationPoints - attributeSum(*params)) + ")");
        else if (id == hash("tpLvl")) set(number(params->level));
        else if (id == hash("tpXP")) set(number((long long)params->xp));
        else {
            // Ids 9003 to 9007 give attributes 0 to 4; 9008 was answered above and must stay ahead
            // of this branch, as it would index past the bonus table.
            const int a = id - 9003;
            const int bonus = kProfessionBonus[params->profession % 5][a];
            if (bonus > 0 && !(text->parent && text->parent->id == hash("tavernWnd")))
                set(number(params->attributes[a]) + " + " + number(bonus));
            else
                set(number(params->attributes[a]));
        }
        return;
    }
    // Ids 9012 to 9021 stand for slots 0 to 9.
    if (id >= kSlotTextFirst && id < kSlotTextFirst + kSlotTextCount) {
        updateSkillSlotText(*text, params, id - kSlotTextFirst);
        return;
    }
    if (id >= 9038 && id <= 9041) {
        // The index is tested here without being changed, unlike in docksVessel, which writes the
        // corrected index back.
        Ship* vessel = party && docksVesselIndex < party->vessels.size() ? party->vessels[docksVesselIndex] : nullptr;
        const SVesselType* type =
            vessel && vessel->vesselType >= 0 && size_t(vessel->vesselType) < VESSEL_TYPE_COUNT ? &VesselTypes[vessel->vesselType]
                                                                                               : nullptr;
        // Without a vessel at the docks' index the texts stay empty.
        if (!vessel || !type) {
            set("");
            return;
        }
        if (id == 9038)
            set(formatTranslated("format_ship_index", "dd", int(docksVesselIndex) + 1, int(party->vessels.size())));
        else if (id == 9039) set(translate(type->key));
        else if (id == 9040)
            set(formatTranslated("format_ship_crew", "dd", party->countAboard(vessel), int(type->crewCapacity)));
        else
            set(formatTranslated("format_ship_cargo", "dd", int(vessel->inventory.getTotalWeight()), int(type->cargoCapacity)));
        return;
    }
    const gui::Widget* parent = text->parent;
    // The docks' cargo window keeps its chosen amount in userInts[1], so this text follows the
    // amount whenever it is refreshed.
    if (id == 9062 && parent) {
        set(formatTranslated("format_fleet_cargo", "d", parent->userInts[1]));
        return;
    }
    if ((id == 9074 || id == 9075) && parent) {
        const int amount = parent->userInts[0];
        const int type = parent->userInts[1];
        // A type outside the town's range keeps the old text, and the check also guards the price
        // lookup below.
        if (type < 0 || type >= kTownItemTypes) return;
        if (id == 9074) {
            const bool consumable = size_t(type) < ITEM_TYPE_COUNT &&
                                    (ItemDefinitions[type].flags & (ITEM_FLAG_FOOD | ITEM_FLAG_DRINK)) != 0;
            set(number(amount) + " " + translate(consumable ? "format_suffix_units" : "format_suffix_pieces"));
        } else if (inTown()) {
            double value = amount * prices[townIndex][type];
            // A zero in userInts[2] applies the selling share. Three pieces at a price of 7 give
            // 21 * 0.8 = 16.8, shown as 16 because the fraction is dropped.
            if (parent->userInts[2] == 0) value = amount * prices[townIndex][type] * kSellShare;
            set(number((long long)value) + " " + translate("price_suffix_gold"));
        }
        return;
    }
    if (id == hash("townNameLabel") && inTown()) set(translate(TownKeys[townIndex]));
}

void Town::updateSkillSlotText(gui::Text& text, const SPlayerParameters* params, int slot) {
    const bool inCharacterWindow = parentIs(text, kCharacterWindowTexts);
    // The remove button's id lies ten above its slot's text: 9012 goes with 9022. Outside the
    // character window there is none, and showRemove then does nothing.
    gui::Widget* removeButton = inCharacterWindow ? text.parent->getWidgetWithID(text.id + 10, false) : nullptr;
    // Switched off on every pass and turned on again just for the slot that can be assigned, so a
    // slot that has since been filled stops clicking.
    text.clickSound = false;
    const auto showRemove = [removeButton](bool on) {
        if (removeButton) removeButton->setIsVisible(on);
    };
    // Slots beyond the member's own number stay blank and disabled; this test also comes before
    // learnedSkills is read.
    if (!params || slot >= params->skillSlots) {
        text.setText("", 0);
        text.setIsEnabled(false);
        showRemove(false);
        return;
    }
    const uint8_t skill = params->learnedSkills[slot];
    if (skill != 0) {
        // The slot's text is as wide as its column; a skill's name keeps clear of its remove
        // button, which stands inside that width.
        const int room = removeButton ? removeButton->x - text.x - scaleFactor() : -1;
        text.setTextCut(skill < SKILL_KEY_COUNT ? translate(SkillKeys[skill]) : std::string(), room);
        text.colorIndex = kSlotWords;
        text.setIsEnabled(false);
        showRemove(true);
        return;
    }
    // A zero means an empty slot, and an empty slot opens once the one before it is filled. With
    // skills in slots 0 and 1, slot 2 shows the prompt and slot 3 stays blank.
    const bool open = slot == 0 || params->learnedSkills[slot - 1] != 0;
    if (inCharacterWindow) {
        if (open) {
            text.setTextCut(translate("assign_skill_label"));
            text.colorIndex = kSlotWords;
            text.clickSound = true;
            text.setIsEnabled(true);
        } else {
            text.setText("", 0);
            text.setIsEnabled(false);
        }
        showRemove(false);
        return;
    }
    if (parentIs(text, hash("tavernWnd")) && open) {
        // The count stands in the open slot: five slots with two skills learned give 3.
        const int free = int(params->skillSlots) - params->countSkills();
        text.setTextCut(formatTranslated("format_skill_slots_available", "d", free));
        text.colorIndex = kSlotWords;
    } else {
        text.setText("", 0);
    }
    text.setIsEnabled(false);
}

void Town::refreshPartyList(gui::Widget* widget) {
    // Called without a widget, it looks for list 9072 under the town's root.
    if (!widget && host && host->windows())
        if (gui::Widget* root = host->windows()->getRootWidget(kTownRoot)) widget = root->getWidgetWithID(9072, true);
    auto* list = dynamic_cast<gui::List*>(widget);
    // Without the party window's list there is nothing to fill.
    if (!list || !list->dataSource || !host || !model->mapParty()) return;
    list->dataSource->removeAllItems();
    const int members = int(model->mapParty()->members.size());
    for (Player* member : model->mapParty()->members) {
        // A missing member still gets an empty row, so row numbers match positions in the party
        // and the selection below lands on the right person.
        const std::string name = member && member->params ? member->params->getName() : std::string();
        list->dataSource->addItem(list->cutTitle(name, members), 0);
    }
    list->selectRow(model->mapParty()->selected);
}

} // namespace game
