/*
 * Keeps an ordered list of owned items and implements merging, moving, counting and saving them.
 * Goods normally come in through addItem, which folds food and drink into an existing stack, and
 * leave through removeItem, which tells the holder first; moveItem and destroyItem build on these.
 * transfer and transferAll move food and drink in whole units through moveStackUnits and other
 * goods as whole items. Look-ups walk from the end of the list, so counting, taking and moving
 * agree on which stack they mean. Saving copies the list into a fixed slot array, and loading
 * checks that array before it replaces the list.
 */
#include "map/items/Inventory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "core/SharedTables.h"
#include "map/items/ItemRules.h"
#include "map/objects/Ship.h"

namespace game {

namespace {

// Only these categories merge in addItem and move by the unit. Resources are counted by amount in
// countItemOfType, yet they move as whole items.
constexpr uint16_t kStackingCategories = ITEM_FLAG_FOOD | ITEM_FLAG_DRINK;
constexpr double kWaterWeightPerUnit = 0.065;
// Row 0 is the empty definition, so the valid types run from 1 to this value inclusive.
constexpr int kLastItemType = static_cast<int>(ITEM_TYPE_COUNT) - 1;

// Slot layout of the save record.
constexpr int kSlotType = 0;
// A float in bytes 1 to 4, so it is unaligned and has to be copied with memcpy. With param2 in
// bytes 6 to 7, param3 in 8 to 11 and the owner id in 12 to 15, the fields fill the 16 bytes
// without a gap.
constexpr int kSlotCondition = 1;
constexpr int kSlotParam1 = 5;
constexpr int kSlotParam2 = 6;
constexpr int kSlotParam3 = 8;
constexpr int kSlotOwnerId = 12;

// An amount in whole units, truncated toward zero; amounts from files may be anything, so the
// result saturates and NaN counts as nothing.
int32_t wholeUnits(double amount) {
    // NaN would pass through the clamp below unchanged, and converting it to an integer is
    // undefined.
    if (std::isnan(amount)) return 0;
    // Clamping comes before the cast because casting a double outside the int32 range is
    // undefined. For example 7.9 gives 7, -0.7 gives 0 and 1e12 gives 2147483647.
    return static_cast<int32_t>(std::clamp(std::trunc(amount), -2147483648.0, 2147483647.0));
}

// Moves `units` (negative: back from the destination) between a food or drink stack of one
// inventory and the matching stack of another, creating that stack when there is none.
void moveStackUnits(InventoryItem* stack, int32_t code, int32_t units, Inventory* to) {
    // Leaving here also keeps an empty stack from being created at the destination.
    if (units == 0) return;
    if (InventoryItem* target = to->getItemOfType(code)) {
        target->param3 += static_cast<float>(units);
    } else {
        // A new stack starts at condition 100, unequipped and unselected, whatever the condition
        // of the source stack.
        to->addItem(createInventoryItem(code & 0xFF, (code >> 8) & 0xFF, 0, units, 100.0), false);
    }
    // The source stack stays in its list even when this brings it to 0; removing it is left to the
    // caller.
    stack->param3 -= static_cast<float>(units);
}

} // namespace

// The match is one-sided: an item of subtype 0 answers to every code of its type, but a code of
// subtype 0 finds only items of subtype 0. Code 553 is type 41 with subtype 2 (41 + 2 * 256), so
// it matches items of type 41 whose param1 is 2 or 0, but not 3.
bool itemMatchesCode(const InventoryItem& item, int32_t code) {
    const int type = code & 0xFF;
    const int param1 = (code >> 8) & 0xFF;
    return item.type == type && (item.param1 == param1 || item.param1 == 0);
}

uint16_t itemCategory(const InventoryItem& item) { return itemDefinition(item.type).flags; }

bool isItemType(int type) { return type >= 1 && type <= kLastItemType; }

// The arguments are narrowed to the field sizes, so a param1 outside 0 to 255 keeps only its low
// byte.
InventoryItem* createInventoryItem(int type, int param1, int param2, double amount, double condition) {
    if (!isItemType(type)) {
        std::printf("(Inventory) no item is of type %d\n", type);
        return nullptr;
    }
    auto* item = new InventoryItem;
    item->type = static_cast<uint8_t>(type);
    item->param1 = static_cast<uint8_t>(param1);
    item->param2 = static_cast<int16_t>(param2);
    item->param3 = static_cast<float>(amount);
    item->param4 = 0.0f;
    item->condition = static_cast<float>(condition);
    return item;
}

Inventory::~Inventory() { clear(); }

// After a merge the pointer passed in is dangling, so callers must go on with the returned one.
// The stack keeps its own condition and param2, and `select` has no effect in that case.
InventoryItem* Inventory::addItem(InventoryItem* item, bool select) {
    if (!item) return nullptr;
    if (itemCategory(*item) & kStackingCategories) {
        // The comparison with `item` covers an item that is already in this list: merging it with
        // itself would double its amount and then free it.
        if (InventoryItem* stack = getItemOfType(codeOfItem(*item)); stack && stack != item) {
            stack->param3 += item->param3;
            delete item;
            return stack;
        }
    }
    item->owner = this;
    items.push_back(item);
    if (select) selectedIndex = static_cast<int32_t>(items.size()) - 1;
    return item;
}

int32_t Inventory::removeItem(InventoryItem* item) {
    if (items.empty()) return 0;
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return -1;
    // The holder is told while the item is still listed and alive, so it can clear its slots by
    // comparing pointers.
    if (holder) holder->itemLeaving(item);
    items.erase(found);
    item->owner = nullptr;
    const int32_t count = static_cast<int32_t>(items.size());
    if (count == 0) selectedIndex = 0;
    else selectedIndex = std::min(selectedIndex, count - 1);
    return count;
}

// Matches by type alone, so the subtype of the destroyed item does not matter.
int32_t Inventory::removeItemOfType(int type) {
    if (items.empty()) return 0;
    InventoryItem* item = findItemOfType(type);
    if (!item) return -1;
    destroyItem(item);
    const int32_t count = static_cast<int32_t>(items.size());
    if (selectedIndex >= count) selectedIndex = count - 1;
    return count;
}

// The item must belong to this list, since the result of removeItem is not checked before the
// delete. Detaching first lets the holder drop its pointers while the item still exists.
void Inventory::destroyItem(InventoryItem* item) {
    removeItem(item);
    delete item;
}

// Each pass looks up the last matching item again, because the one before may have been destroyed.
// Taking 5 from stacks of 3 and 4, the 4 being last, destroys the 4, leaves 1 to take and lowers
// the 3 to 2, so the result is 0.
double Inventory::removeAmount(int32_t code, double amount) {
    double remaining = amount;
    if (remaining <= 0.0) return 0.0;
    while (remaining > 0.0) {
        InventoryItem* item = getItemOfType(code);
        if (!item) return remaining;
        std::printf("Have %f left to remove %f\n", item->param3, remaining);
        if (item->param3 > 0.0f && remaining > item->param3) {
            remaining -= item->param3;
            destroyItem(item);
        } else if (item->param3 > 0.0f) {
            item->param3 = static_cast<float>(item->param3 - remaining);
            // The amount may have been exactly used up, and a stack left at 0 would count as a
            // single piece on the next call.
            if (item->param3 <= 0.0f) destroyItem(item);
            return 0.0;
        } else {
            // An item without a positive amount is a single piece and pays for one unit. A request
            // for 0.5 therefore takes the whole piece and ends with -0.5 remaining, which is
            // returned.
            destroyItem(item);
            remaining -= 1.0;
        }
    }
    return remaining;
}

void Inventory::moveItem(InventoryItem* item, Inventory* other, bool select) {
    // Only an item of this list moves: another holder's item would end up in two lists.
    if (!item || !other || indexOf(item) < 0) return;
    removeItem(item);
    other->addItem(item, select);
}

void Inventory::transfer(int32_t code, double amount, Inventory* from, Inventory* to, const MapObject* carrier) {
    if (!from || !to || from == to) return;
    // This list is a copy of the pointers, so the loop below can move items out of `from` without
    // disturbing its own iteration.
    const std::vector<InventoryItem*> collected = from->getItemsOfCode(code);
    if (collected.empty()) return;
    const int32_t requestedUnits = wholeUnits(amount);
    // The test runs on the truncated amount, so -1.5 also means everything. Other negative amounts
    // become a request for 0.
    const bool everything = requestedUnits == -1;
    const int32_t requested = std::max(0, requestedUnits);

    const uint16_t category = itemCategory(*collected.front());
    if (!(category & kStackingCategories)) {
        const size_t count = everything ? collected.size() : std::min<size_t>(size_t(requested), collected.size());
        for (size_t i = 0; i < count; ++i) {
            collected[i]->param2 = 0;
            collected[i]->ownerId = 0;
            from->moveItem(collected[i], to, false);
        }
        return;
    }

    InventoryItem* stack = collected.front();
    stack->param2 = 0;
    stack->ownerId = 0;
    // Never more than the stack holds: the goods would be made from nothing.
    const int32_t available = std::max(0, wholeUnits(stack->param3));
    int32_t units = everything ? available : std::min(requested, available);
    // A null carrier, or one that is not a ship, fails the cast and the move has no cap.
    if (const auto* ship = dynamic_cast<const Ship*>(carrier)) {
        if (const SVesselType* row = vesselType(ship->vesselType)) {
            const double capacity = (category & ITEM_FLAG_DRINK) ? row->drinkCapacity : row->foodCapacity;
            const int32_t held = wholeUnits(to->countItemOfType(code));
            // The sum is made in double so that two large integers cannot overflow. With capacity
            // 100 and 90 held, a request for 20 is cut to 10; with 110 held, units becomes -10 and
            // moveStackUnits carries 10 back to the source.
            if (static_cast<double>(units) + held > capacity) units = wholeUnits(capacity - held);
        }
    }
    moveStackUnits(stack, code, units, to);
}

// Emptied stacks stay in the list until the final clear, so `handled` is what keeps the loop from
// picking them again. The search restarts from the end each time because moveItem erases from the
// list and invalidates iterators.
void Inventory::transferAll(Inventory* other) {
    if (!other || other == this) return;
    std::unordered_set<const InventoryItem*> handled;
    for (;;) {
        InventoryItem* next = nullptr;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!handled.count(*it)) {
                next = *it;
                break;
            }
        }
        if (!next) break;
        handled.insert(next);
        next->param2 = 0;
        next->ownerId = 0;
        // Each stack moves its own goods: the code of a stack with a subtype also matches a
        // later stack of subtype 0, which may already be empty.
        if (itemCategory(*next) & kStackingCategories)
            moveStackUnits(next, codeOfItem(*next), std::max(0, wholeUnits(next->param3)), other);
        else
            moveItem(next, other, false);
    }
    // Destroys the drained stacks and the fractions left in them, such as the 0.6 of a stack of
    // 7.6.
    clear();
}

void Inventory::clear() {
    std::vector<InventoryItem*> taken;
    // The list is already empty when the holder is called, so a look-up made from itemLeaving
    // cannot find an item about to be freed.
    taken.swap(items);
    for (InventoryItem* item : taken) {
        if (holder) holder->itemLeaving(item);
        delete item;
    }
}

double Inventory::countItemOfType(int32_t code) const {
    double count = 0.0;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const InventoryItem& item = **it;
        if (!itemMatchesCode(item, code)) continue;
        // Matching items share one type and so one category, which is why the first match decides.
        // For goods kept by amount only the last stack is reported, the same one that transfer
        // draws from.
        if (itemCategory(item) & (kStackingCategories | ITEM_FLAG_RESOURCE)) return item.param3;
        count += 1.0;
    }
    return count;
}

double Inventory::countItemOfTypeAndParam(int type, int param1) const { return countItemOfType(itemCode(type, param1)); }

double Inventory::countItemsWithCategory(int mask) const {
    // The mask must be exactly one of these; with another bit added, the result is a number of
    // items rather than an amount.
    const bool sumAmounts = mask == ITEM_FLAG_FOOD || mask == ITEM_FLAG_DRINK || mask == kStackingCategories;
    double total = 0.0;
    for (const InventoryItem* item : items) {
        if (!(itemCategory(*item) & mask)) continue;
        total += sumAmounts ? item->param3 : 1.0;
    }
    return total;
}

bool Inventory::hasItemOfType(int type) const { return findItemOfType(type) != nullptr; }

InventoryItem* Inventory::findItemOfType(int type) const {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->type == type) return *it;
    return nullptr;
}

InventoryItem* Inventory::getItemOfType(int32_t code) const {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (itemMatchesCode(**it, code)) return *it;
    return nullptr;
}

InventoryItem* Inventory::getItemOfTypeAndParam(int type, int param1) const {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->type == type && (*it)->param1 == param1) return *it;
    return nullptr;
}

InventoryItem* Inventory::getEquippedItemWithCategory(int mask) const {
    // Bit 0 of param2 marks an item as equipped.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((itemCategory(**it) & mask) && ((*it)->param2 & 1)) return *it;
    return nullptr;
}

std::vector<InventoryItem*> Inventory::getItemsOfType(int type) const {
    std::vector<InventoryItem*> found;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->type == type) found.push_back(*it);
    return found;
}

std::vector<InventoryItem*> Inventory::getItemsOfCode(int32_t code) const {
    std::vector<InventoryItem*> found;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (itemMatchesCode(**it, code)) found.push_back(*it);
    return found;
}

std::vector<InventoryItem*> Inventory::getItemsWithCategory(int mask, int exclude) const {
    std::vector<InventoryItem*> found;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const uint16_t category = itemCategory(**it);
        if (!(category & mask)) continue;
        if (exclude >= 1 && (category & exclude)) continue;
        found.push_back(*it);
    }
    return found;
}

int32_t Inventory::indexOf(const InventoryItem* item) const {
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int32_t>(found - items.begin());
}

// Not const because it writes the corrected index back. The empty check must come first, since
// clamp needs a lower bound that is not above the upper one.
InventoryItem* Inventory::getSelectedItem() {
    if (items.empty()) return nullptr;
    selectedIndex = std::clamp<int32_t>(selectedIndex, 0, static_cast<int32_t>(items.size()) - 1);
    return items[static_cast<size_t>(selectedIndex)];
}

uint8_t Inventory::getSelectedItemType() {
    const InventoryItem* item = getSelectedItem();
    return item ? item->type : 0;
}

double Inventory::getTotalWeight() const {
    double total = 0.0;
    for (const InventoryItem* item : items) {
        const double weight = itemDefinition(item->type).weight;
        // A flask's param3 is its water, not a number of flasks, so it must not multiply the
        // flask's weight. A full flask of 24 units adds 24 * 0.065 = 1.56 to its own weight.
        if (item->type == ITEM_TYPE_FLASK) total += weight + kWaterWeightPerUnit * item->param3;
        else total += weight * (item->param3 > 0.0f ? item->param3 : 1.0);
    }
    return total;
}

void Inventory::registerFields(bool, int) {
    // Starting from an empty list keeps repeated saves and loads from registering the fields
    // twice.
    fieldList.clear();
    addField(&savedSelected, 4);
    addField(&savedCount, 4);
    addField(savedSlots, sizeof(savedSlots));
}

void Inventory::serialize(SaveStream& stream, int version) {
    // Clears what an earlier save or load left in the slots beyond the current count.
    std::memset(savedSlots, 0, sizeof(savedSlots));
    savedSelected = selectedIndex;
    // Capped at the slot array's size, so the loop below never writes past it.
    savedCount = static_cast<int32_t>(std::min<size_t>(items.size(), kSlotCount));
    for (int32_t k = 0; k < savedCount; ++k) {
        const InventoryItem& item = *items[static_cast<size_t>(k)];
        uint8_t* slot = savedSlots[k];
        slot[kSlotType] = item.type;
        std::memcpy(slot + kSlotCondition, &item.condition, 4);
        slot[kSlotParam1] = item.param1;
        std::memcpy(slot + kSlotParam2, &item.param2, 2);
        std::memcpy(slot + kSlotParam3, &item.param3, 4);
        std::memcpy(slot + kSlotOwnerId, &item.ownerId, 4);
    }
    stream.writeInt32(SERIALIZE_INVENTORY);
    registerFields(true, version);
    writeFields(stream);
}

// Does not read the tag that serialize writes in front of the fields. The count and each type are
// checked before clear, so a rejected record leaves the current items in place and marks the
// stream as failed.
void Inventory::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    if (savedCount < 0 || savedCount > kSlotCount) {
        std::printf("(Inventory) item count %d outside 0-%d\n", savedCount, kSlotCount);
        stream.fail();
        return;
    }
    for (int32_t k = 0; k < savedCount; ++k) {
        if (!isItemType(savedSlots[k][kSlotType])) {
            std::printf("(Inventory) item %d has unknown type %d\n", k, savedSlots[k][kSlotType]);
            stream.fail();
            return;
        }
    }
    clear();
    for (int32_t k = 0; k < savedCount; ++k) {
        const uint8_t* slot = savedSlots[k];
        auto* item = new InventoryItem;
        item->type = slot[kSlotType];
        std::memcpy(&item->condition, slot + kSlotCondition, 4);
        item->param1 = slot[kSlotParam1];
        std::memcpy(&item->param2, slot + kSlotParam2, 2);
        std::memcpy(&item->param3, slot + kSlotParam3, 4);
        std::memcpy(&item->ownerId, slot + kSlotOwnerId, 4);
        item->owner = this;
        // Appended directly rather than through addItem, which could merge stacks and shift the
        // positions that the saved selection refers to.
        items.push_back(item);
    }
    selectedIndex = savedSelected;
    if (selectedIndex < 0) selectedIndex = 0;
    // An empty record leaves the index at -1; getSelectedItem returns null for an empty list and
    // clamps the index once there are items.
    if (selectedIndex >= savedCount) selectedIndex = savedCount - 1;
}

} // namespace game
