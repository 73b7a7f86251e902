/*
 * Keeps named values in four maps, one per type, and writes them to and reads them from a save
 * stream. A section is the tag, a block of four counts, then the bool, int, double and text
 * entries in that order, and both directions must keep to it. Names pass through cutName on each
 * access, so a name in memory has the same form as one read back from a file. deserialize starts
 * with the counts, so the tag must have been consumed before it is called.
 */
#include "app/VarStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace game {

namespace {

// Ends a name at its first zero byte or at kMaxNameLength, whichever comes first. Two names that
// agree up to that point share one entry.
std::string cutName(const std::string& name) {
    size_t end = name.find('\0');
    if (end == std::string::npos) end = name.size();
    return name.substr(0, std::min(end, VarStore::kMaxNameLength));
}

// The block is zeroed first, so the bytes after a short name are zeros, which is where readName
// stops.
void writeName(SaveStream& stream, const std::string& name) {
    char block[VarStore::kNameBlock] = {};
    std::memcpy(block, name.data(), std::min(name.size(), VarStore::kMaxNameLength));
    stream.write(block, sizeof block);
}

std::string readName(SaveStream& stream) {
    char block[VarStore::kNameBlock] = {};
    stream.read(block, sizeof block);
    return std::string(block, strnlen(block, VarStore::kMaxNameLength));
}

// Whether `count` entries of at least `entrySize` bytes each fit in what is left of the file.
bool countFits(SaveStream& stream, int32_t count, int entrySize, const char* group) {
    // The product is taken in 64 bits, so a huge count from a damaged file cannot wrap round and
    // pass; a negative count is refused first.
    if (count >= 0 && static_cast<int64_t>(count) * entrySize <= stream.remaining()) return true;
    std::printf("(VarStore) %d %s entries do not fit in the %d bytes left\n", count, group, stream.remaining());
    return false;
}

constexpr int kBoolEntry = VarStore::kNameBlock + 1;
constexpr int kIntEntry = VarStore::kNameBlock + 4;
constexpr int kDoubleEntry = VarStore::kNameBlock + 8;
constexpr int kTextEntry = VarStore::kNameBlock + 2; // plus the text

} // namespace

VarStore::VarStore(Game* game) : game(game) {}

VarStore::~VarStore() = default;

void VarStore::registerFields(bool saving, int version) {
    fieldList.clear();
    static_assert(sizeof counts == 16, "the four counts are one 16-byte block");
    addField(counts, sizeof counts);
}

void VarStore::serialize(SaveStream& stream, int version) {
    std::printf("Writing: SERIALIZE_VARSTORE\n");
    stream.writeInt32(SERIALIZE_VARSTORE);
    counts[0] = static_cast<int32_t>(boolVars.size());
    counts[1] = static_cast<int32_t>(intVars.size());
    counts[2] = static_cast<int32_t>(doubleVars.size());
    counts[3] = static_cast<int32_t>(stringVars.size());
    registerFields(true, version);
    writeFields(stream);
    for (const auto& [name, value] : boolVars) {
        writeName(stream, name);
        uint8_t byte = value ? 1 : 0;
        stream.write(&byte, 1);
    }
    for (const auto& [name, value] : intVars) {
        writeName(stream, name);
        stream.write(&value, 4);
    }
    for (const auto& [name, value] : doubleVars) {
        writeName(stream, name);
        stream.write(&value, 8);
    }
    for (const auto& [name, value] : stringVars) {
        writeName(stream, name);
        // The text is cut before its length is narrowed to two bytes, and the same length then
        // governs how many bytes follow.
        uint16_t length = static_cast<uint16_t>(std::min(value.size(), kMaxTextLength));
        stream.write(&length, 2);
        stream.write(value.data(), length);
    }
}

// Replaces all variables with those of the stream. When a group does not fit, reading stops there
// and the entries already read stay in the maps.
void VarStore::deserialize(SaveStream& stream, int version) {
    std::printf("Reading: SERIALIZE_VARSTORE\n");
    std::memset(counts, 0, sizeof counts);
    clear();
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) {
        std::printf("(VarStore) the entry counts are cut off\n");
        return;
    }

    if (!countFits(stream, counts[0], kBoolEntry, "bool")) return;
    for (int32_t i = 0; i < counts[0]; ++i) {
        std::string name = readName(stream);
        uint8_t byte = 0;
        stream.read(&byte, 1);
        setBool(name, byte != 0);
    }
    if (!countFits(stream, counts[1], kIntEntry, "int")) return;
    for (int32_t i = 0; i < counts[1]; ++i) {
        std::string name = readName(stream);
        int32_t value = 0;
        stream.read(&value, 4);
        setInt(name, value);
    }
    if (!countFits(stream, counts[2], kDoubleEntry, "double")) return;
    for (int32_t i = 0; i < counts[2]; ++i) {
        std::string name = readName(stream);
        double value = 0.0;
        stream.read(&value, 8);
        setDouble(name, value);
    }
    if (!countFits(stream, counts[3], kTextEntry, "text")) return;
    for (int32_t i = 0; i < counts[3]; ++i) {
        std::string name = readName(stream);
        uint16_t length = 0;
        stream.read(&length, 2);
        // kTextEntry covers only the name and the length, so countFits cannot vouch for the texts;
        // each length is checked before its buffer is made.
        if (length > stream.remaining() || !stream.good()) {
            std::printf("(VarStore) text of %s is cut off\n", name.c_str());
            return;
        }
        std::string value(length, '\0');
        stream.read(value.data(), length);
        setString(name, value);
    }
}

// Indexing the map adds a missing name with the value false, so a mere look-up makes an entry that
// the next serialize writes. The other getters do the same with 0, 0.0 and an empty text.
bool VarStore::getBool(const std::string& name) { return boolVars[cutName(name)]; }

int32_t VarStore::getInt(const std::string& name) { return intVars[cutName(name)]; }

double VarStore::getDouble(const std::string& name) { return doubleVars[cutName(name)]; }

std::string VarStore::getString(const std::string& name) { return stringVars[cutName(name)]; }

void VarStore::setBool(const std::string& name, bool value) { boolVars[cutName(name)] = value; }

void VarStore::setInt(const std::string& name, int32_t value) { intVars[cutName(name)] = value; }

void VarStore::setDouble(const std::string& name, double value) { doubleVars[cutName(name)] = value; }

void VarStore::setString(const std::string& name, const std::string& value) {
    stringVars[cutName(name)] = value.substr(0, kMaxTextLength);
}

void VarStore::clear() {
    boolVars.clear();
    intVars.clear();
    doubleVars.clear();
    stringVars.clear();
}

} // namespace game
