#pragma once
// The small rules of items that many screens share: the food value of an item, the line an
// item list shows, and the code the inventory counts items by.
#include <cstdint>
#include <string>

namespace game {

// How much one unit of a food item nourishes; 0 for everything that is not eaten.
double foodValueForItem(int itemType);

// "007 x Wood": the count zero-padded to three digits. A line holds at most 63 bytes and is
// cut at a character boundary when the name is too long.
std::string formatItemLine(int count, const std::string& name);

// The code the inventory counts items by: type | first parameter << 8.
inline int32_t itemCode(int type, int param) { return type | (param << 8); }

} // namespace game
