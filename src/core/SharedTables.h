#pragma once
// The game's built-in vocabulary: read-only tables that turn the small numbers kept in game
// objects and save files into text keys and item properties. Save files store indices into
// these tables, so an entry never moves: new content goes at the end, nothing is reordered.
// Built before anything else runs and never written, so every thread may read them.
#include <cstddef>
#include <cstdint>

namespace game {

// Category and use bits of an item type. 0x40, 0x80, 0x400 and 0x1000 are the categories the
// inventory understands; no item uses 0x0800.
enum ItemFlag : uint16_t {
    ITEM_FLAG_TOOL = 0x0001,
    ITEM_FLAG_MARTIAL_ARMS = 0x0002,
    ITEM_FLAG_POLE_ARMS = 0x0004,
    ITEM_FLAG_HEAVY_ARMS = 0x0008,
    ITEM_FLAG_LIGHT_ARMS = 0x0010,
    ITEM_FLAG_BALLISTIC = 0x0020,
    ITEM_FLAG_FOOD = 0x0040,
    ITEM_FLAG_DRINK = 0x0080,
    ITEM_FLAG_EQUIPMENT = 0x0100,
    ITEM_FLAG_ARMOR = 0x0200,
    ITEM_FLAG_RESOURCE = 0x0400,
    ITEM_FLAG_RAW = 0x1000,
    ITEM_FLAG_TWO_HANDED = 0x2000,
    ITEM_FLAG_ONE_HANDED = 0x4000,
};

struct ItemDefinition {
    const char* key;
    double weight;
    uint16_t flags;  // ItemFlag bits
    int32_t value;   // damage of a weapon, protection of an armour, otherwise 0
};

struct SVesselType {
    const char* key;
    uint8_t crewCapacity;
    double cargoCapacity;
    double drinkCapacity;
    double foodCapacity;
    double hullUpgradeCosts[3]; // one per hull level, ascending
    double sailUpgradeCosts[3]; // one per sail level, ascending
};

constexpr size_t SEASON_COUNT = 4;
constexpr size_t SETTLER_NAME_COUNT = 40;
constexpr size_t PROFESSION_COUNT = 5;
constexpr size_t ATTRIBUTE_COUNT = 5;
constexpr size_t ANIMAL_COUNT = 5;
constexpr size_t HERB_KEY_COUNT = 3;
constexpr size_t TOWN_COUNT = 3;
constexpr size_t SKILL_KEY_COUNT = 27;  // index 0 is no skill; skills are 1-26
constexpr size_t ACTION_KEY_COUNT = 33; // index 0 is no action; actions are 1-32
constexpr size_t ITEM_TYPE_COUNT = 49;
constexpr size_t VESSEL_TYPE_COUNT = 1;

// Where an index means nothing the table holds the empty key "".
extern const char* const SeasonKeys[SEASON_COUNT];
// Literal names for the name generators, never translated.
extern const char* const SettlerFirstNames[SETTLER_NAME_COUNT];
extern const char* const SettlerSurnames[SETTLER_NAME_COUNT];
extern const char* const ProfessionKeys[PROFESSION_COUNT];
extern const char* const AttributeKeys[ATTRIBUTE_COUNT];
extern const char* const AnimalKeys[ANIMAL_COUNT];
// Indexed by the herb kind an item of type 41 carries in its first parameter.
extern const char* const HerbKeys[HERB_KEY_COUNT];
extern const char* const TownKeys[TOWN_COUNT];
extern const char* const SkillKeys[SKILL_KEY_COUNT];
extern const char* const ActionKeys[ACTION_KEY_COUNT];
extern const ItemDefinition ItemDefinitions[ITEM_TYPE_COUNT];
extern const SVesselType VesselTypes[VESSEL_TYPE_COUNT];

// The definition of an item type. Types come from save files and scripts, so every reader goes
// through here: a type outside the table gets the empty definition of type 0 (no key, no
// weight, no category).
const ItemDefinition& itemDefinition(int type);
// The row of a vessel type; null outside the table (a ship not set up yet).
const SVesselType* vesselType(int type);

} // namespace game
