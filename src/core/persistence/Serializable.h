#pragma once
// Base of every saved object, the save stream over an open section file and the type tags
// that stand in front of every saved object.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

namespace game {

// The version every section is written with; older saves are refused.
constexpr int SAVE_VERSION = 12;

// The 4-byte little-endian tag in front of each saved object. The numbers are fixed by
// existing save files; numbers missing between 0x10000 and 0x10027 are never written.
enum SerializeTag : int32_t {
    SERIALIZE_GAME_OBJECT = 0xFFFF,
    SERIALIZE_GAME_LOGIC = 0x10000,
    SERIALIZE_MAP_OBJECT = 0x10001,
    SERIALIZE_OBJECT_PLAYER = 0x10002,
    SERIALIZE_OBJECT_CHARACTER = 0x10003,
    SERIALIZE_PLAYER_PARAMETERS = 0x10004,
    SERIALIZE_DYNAMIC_OBJECT = 0x10005,
    SERIALIZE_OBJECT_SHIP = 0x10007,
    SERIALIZE_OBJECT_ANIMAL = 0x10008,
    SERIALIZE_OBJECT_CAMP = 0x10009,
    SERIALIZE_MAP = 0x1000A,
    SERIALIZE_INVENTORY = 0x1000B,
    SERIALIZE_TOWN = 0x1000C,
    SERIALIZE_PARTY = 0x1000D,
    SERIALIZE_MAP_TILE = 0x1000E,
    SERIALIZE_OBJECT_VILLAGE = 0x10010,
    SERIALIZE_QUESTS = 0x10011,
    SERIALIZE_OVERWORLD = 0x10013,
    SERIALIZE_SHIP_REPRESENTATION = 0x10014,
    SERIALIZE_WORLD_CHUNK = 0x10015,
    SERIALIZE_WIND_AFFECTOR = 0x10017,
    SERIALIZE_QUEST_STATE = 0x10018,
    SERIALIZE_MAP_MEMORY = 0x10019,
    SERIALIZE_TUTORIAL = 0x1001A,
    SERIALIZE_WORLD = 0x1001B,
    SERIALIZE_MEMORY_CHUNK = 0x1001D,
    SERIALIZE_WEATHER = 0x1001E,
    SERIALIZE_OBJECT_TEMPLE = 0x10021,
    SERIALIZE_HEALTH = 0x10022,
    SERIALIZE_HEALTH_CONDITION = 0x10024,
    SERIALIZE_VARSTORE = 0x10025,
    SERIALIZE_POI = 0x10026,
    SERIALIZE_SYMBOLS = 0x10027,
};

// A cursor over an open binary file, or a string stream standing in for one: every read and
// write happens at `position`.
// A read past the end leaves its destination unchanged and fails the stream, so every later
// read of the same file changes nothing either; callers that must tell a failed read from
// data put a known value (usually 0) into the destination first.
struct SaveStream {
    int position = 0;
    int size = 0;
    std::iostream* stream = nullptr; // opened and owned by the caller

    // Position 0 and the file's length; the caller then calls seek(0).
    static SaveStream create(std::iostream& file);

    void seek(int offset);
    void write(const void* address, int n);
    void read(void* address, int n);
    void skip(int n);

    // Whether every read and write so far went through.
    bool good() const;
    // Ends the read here: a reader that finds a value it cannot accept fails the stream, so
    // every later read of the file changes nothing and the caller sees good() false.
    void fail();
    // Bytes between the position and the end of the file as it was when the stream was made.
    int remaining() const { return position < size ? size - position : 0; }

    // Little helpers for the common fixed-width values.
    void writeInt32(int32_t value) { write(&value, 4); }
    // The value read, or `fallback` when the bytes are not there.
    int32_t readInt32(int32_t fallback = 0);
};

// Reads the 4-byte tag in front of a sub-record. A record whose tag is missing or another one
// cannot be read on: the stream fails, with one line naming `reader`, and false comes back.
bool readExpectedTag(SaveStream& stream, int32_t tag, const char* reader);

class Serializable {
public:
    virtual ~Serializable() = default;

    // Empties the field list, then lists the object's saved blocks in their fixed order.
    virtual void registerFields(bool saving, int version) = 0;
    virtual void addField(void* address, int byteSize);
    virtual void writeFields(SaveStream& stream);
    virtual void readFields(SaveStream& stream);
    // Reads 4 bytes, steps back over them and tells whether they are `tag`.
    virtual bool checkTag(SaveStream& stream, int tag);
    // Writes the tag, the registered fields, then the owned sub-objects.
    virtual void serialize(SaveStream& stream, int version) = 0;
    // Entered after the tag has been consumed: the fields, then the sub-objects.
    virtual void deserialize(SaveStream& stream, int version) = 0;

protected:
    std::vector<std::pair<void*, int>> fieldList;
};

} // namespace game
