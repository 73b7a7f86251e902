/*
 * Keeps named variables in four maps, one each for bool, int, double and text, and saves them as
 * one record. The record is the tag, a 16-byte block of four counts, then the groups in that same
 * order, which serialize and deserialize must both follow. deserialize starts after the tag, which
 * its caller has consumed. Getters and setters pass names through cutName, so a name in memory is
 * the one that a save can hold.
 */
#include "core/persistence/VarStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace game {

namespace {

// Cuts at the first zero byte, where readName would stop as well, and at the maximum length. Names
// that differ only beyond that point share one entry.
std::string cutName(const std::string& name) {
    size_t end = name.find('\0');
    if (end == std::string::npos) end = name.size();
    return name.substr(0, std::min(end, VarStore::kMaxNameLength));
}

// The whole block is written whatever the name's length, with zeros after the name, so entries
// keep a fixed name size.
void writeName(SaveStream& stream, const std::string& name) {
    char block[VarStore::kNameBlock] = {};
    std::memcpy(block, name.data(), std::min(name.size(), VarStore::kMaxNameLength));
    stream.write(block, sizeof block);
}

std::string readName(SaveStream& stream) {
    char block[VarStore::kNameBlock] = {};
    stream.read(block, sizeof block);
    // strnlen limits the search, so a block without a zero byte is not read beyond its end. After
    // a failed read the block is still zero and the name comes out empty.
    return std::string(block, strnlen(block, VarStore::kMaxNameLength));
}

// Whether `count` entries of at least `entrySize` bytes each fit in what is left of the file.
bool countFits(SaveStream& stream, int32_t count, int entrySize, const char* group) {
    // The product is formed in 64 bits, because a damaged count near two thousand million would
    // overflow an int and might appear to fit.
    if (count >= 0 && static_cast<int64_t>(count) * entrySize <= stream.remaining()) return true;
    std::printf("(VarStore) %d %s entries do not fit in the %d bytes left\n", count, group, stream.remaining());
    stream.fail();
    return false;
}

// The 2 is the uint16_t length in front of the text. With an empty text this is the whole entry,
// hence the least that one can take.
constexpr int kTextEntry = VarStore::kNameBlock + 2; // plus the text

// A group of fixed-size values, each saved as `Stored` after its name.
template <typename Stored, typename Map>
void writeGroup(SaveStream& stream, const Map& map) {
    for (const auto& [name, value] : map) {
        writeName(stream, name);
        // The cast fixes the width in the file: a bool takes one byte there whatever its size in
        // memory.
        const Stored stored = static_cast<Stored>(value);
        stream.write(&stored, sizeof stored);
    }
}

// Entries have a fixed size, so once countFits has passed, the whole group lies within the file
// and the loop needs no check of its own.
template <typename Stored, typename Set>
bool readGroup(SaveStream& stream, int32_t count, const char* group, Set set) {
    if (!countFits(stream, count, VarStore::kNameBlock + sizeof(Stored), group)) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string name = readName(stream);
        Stored value{};
        stream.read(&value, sizeof value);
        set(name, value);
    }
    return true;
}

} // namespace

VarStore::VarStore(Game* game) : game(game) {}

VarStore::~VarStore() = default;

void VarStore::registerFields(bool saving, int version) {
    fieldList.clear();
    static_assert(sizeof counts == 16, "the four counts are one 16-byte block");
    // Only the address is recorded: serialize fills the counts before this call, while deserialize
    // has them filled afterwards by readFields.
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
    writeGroup<uint8_t>(stream, boolVars); // 1 true, 0 false
    writeGroup<int32_t>(stream, intVars);
    writeGroup<double>(stream, doubleVars);
    for (const auto& [name, value] : stringVars) {
        writeName(stream, name);
        uint16_t length = static_cast<uint16_t>(std::min(value.size(), kMaxTextLength));
        stream.write(&length, 2);
        stream.write(value.data(), length);
    }
}

// When a later group fails, the entries read so far stay in the maps; the failed stream tells the
// caller that the record is incomplete.
void VarStore::deserialize(SaveStream& stream, int version) {
    std::printf("Reading: SERIALIZE_VARSTORE\n");
    std::memset(counts, 0, sizeof counts);
    // The maps themselves: clear() is what the save loader calls when the section is missing.
    clearMaps();
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) {
        std::printf("(VarStore) the entry counts are cut off\n");
        return;
    }

    // Any byte other than 0 is true.
    if (!readGroup<uint8_t>(stream, counts[0], "bool", [this](const std::string& n, uint8_t v) { setBool(n, v != 0); }))
        return;
    if (!readGroup<int32_t>(stream, counts[1], "int", [this](const std::string& n, int32_t v) { setInt(n, v); }))
        return;
    if (!readGroup<double>(stream, counts[2], "double", [this](const std::string& n, double v) { setDouble(n, v); }))
        return;
    if (!countFits(stream, counts[3], kTextEntry, "text")) return;
    for (int32_t i = 0; i < counts[3]; ++i) {
        std::string name = readName(stream);
        uint16_t length = 0;
        stream.read(&length, 2);
        // Tested before the string is allocated. good() covers a length that could not be read,
        // which would otherwise pass as an empty text.
        if (length > stream.remaining() || !stream.good()) {
            std::printf("(VarStore) text of %s is cut off\n", name.c_str());
            stream.fail();
            return;
        }
        std::string value(length, '\0');
        stream.read(value.data(), length);
        setString(name, value);
    }
}

// The getters look up with operator[], which in the standard maps inserts a zero or empty value
// for an unknown name; such an entry is then counted and saved like the others.
bool VarStore::getBool(const std::string& name) { return boolVars[cutName(name)]; }

int32_t VarStore::getInt(const std::string& name) { return intVars[cutName(name)]; }

double VarStore::getDouble(const std::string& name) { return doubleVars[cutName(name)]; }

std::string VarStore::getString(const std::string& name) { return stringVars[cutName(name)]; }

void VarStore::setBool(const std::string& name, bool value) { boolVars[cutName(name)] = value; }

void VarStore::setInt(const std::string& name, int32_t value) { intVars[cutName(name)] = value; }

void VarStore::setDouble(const std::string& name, double value) { doubleVars[cutName(name)] = value; }

void VarStore::setString(const std::string& name, const std::string& value) {
    // Cutting here keeps the text in memory equal to what serialize writes.
    stringVars[cutName(name)] = value.substr(0, kMaxTextLength);
}

void VarStore::clear() { clearMaps(); }

void VarStore::clearMaps() {
    boolVars.clear();
    intVars.clear();
    doubleVars.clear();
    stringVars.clear();
}

} // namespace game
