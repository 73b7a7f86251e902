#include "map/items/ItemRules.h"

#include "core/text/StringUtils.h"

namespace game {

double foodValueForItem(int itemType) {
    switch (itemType) {
    case 25: return 1.06; // dried meat
    case 26: return 1.2;  // bread
    case 27: return 1.38; // biscuits
    case 37: return 0.7;  // meat
    case 40: return 0.27; // berries
    case 41: return 0.18; // herbs
    case 44: return 0.2;  // cave moss
    case 45: return 0.75; // raw fish
    case 46: return 1.2;  // cooked fish
    case 47: return 1.0;  // dried fish
    case 48: return 1.2;  // cooked meat
    default: return 0.0;
    }
}

std::string formatItemLine(int count, const std::string& name) {
    constexpr size_t kMaxLine = 63;
    const char* padding = count <= 9 ? "00" : count <= 99 ? "0" : "";
    std::string line = formatString("%s%d x ", padding, count);
    line += name;
    if (line.size() > kMaxLine) {
        size_t end = kMaxLine;
        // Never split a UTF-8 sequence: back up to the start of the cut character.
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
        line.resize(end);
    }
    return line;
}

} // namespace game
