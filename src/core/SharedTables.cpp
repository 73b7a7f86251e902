/*
 * Holds the constant data behind the small indices that game objects carry, plus two lookups that
 * check an index before using it. The name and key arrays have no such check, so whoever reads
 * them directly must stay below the matching count in the header. Each array is declared with that
 * count: an extra entry without a raised count does not compile, but a raised count without a new
 * entry compiles and leaves a null key at the end.
 */
#include "core/SharedTables.h"

namespace game {

// Counts from 0 with no empty entry in front, so index 3 has to stay winter to agree with
// kSeasonWinter.
const char* const SeasonKeys[SEASON_COUNT] = {"season_spring", "season_summer", "season_fall", "season_winter"};

// Both name tables share SETTLER_NAME_COUNT, so a new first name needs a new surname too: with the
// count at 41 and only one table extended, the other would end in a null pointer.
const char* const SettlerFirstNames[SETTLER_NAME_COUNT] = {
    "John",    "Daniel",   "Isaac",   "William", "Samuel", "Hezekiah", "Benjamin", "Henry",
    "Joseph",  "Phineas",  "Gilbert", "Allen",   "Haffield", "James",  "Edmund",   "Auguste",
    "Hans",    "George",   "Alexander", "Anthony", "Rufus", "Peletiah", "Asa",     "Abraham",
    "Elder",   "Hunt",     "Douglas", "Emerson", "Rutherford", "Horace", "Wilbur", "Obediah",
    "Oscar",   "Franklin", "Ezekiel", "Ambrose", "Warren", "Reuben",   "Gabriel",  "Clement",
};

// "Putnam" stands twice on purpose: that surname comes up twice as often.
const char* const SettlerSurnames[SETTLER_NAME_COUNT] = {
    "Durazi",   "Bushnell", "Coburn",     "Corey",     "Dodge",       "Cutler",   "Burrage",  "Felshaw",
    "Shaw",     "Flint",    "Cobbald",    "Lincoln",   "Miller",      "Putnam",   "Moulton",  "Wells",
    "White",    "Whitridge", "Putnam",    "Foster",    "Cooper",      "Sherrard", "Mathews",  "Forbes",
    "Hodgkinson", "Hudson", "Livingstone", "Piccard",  "Thompson",    "Mitchell", "Stuart",   "Munroe",
    "Utteridge", "Gardner", "Cotton",     "Dukes",     "Clark",       "Graham",   "Blake",    "Jackson",
};

// Index 0 is a real profession here, unlike in the skill and action tables where 0 means none, so
// a zeroed index reads as the soldier.
const char* const ProfessionKeys[PROFESSION_COUNT] = {
    "profession_soldier", "profession_scout", "profession_hunter", "profession_scholar", "profession_craftsman",
};

// Also without an empty entry: 0 is strength and 4, the last valid index, is perception.
const char* const AttributeKeys[ATTRIBUTE_COUNT] = {
    "attribute_strength", "attribute_stamina", "attribute_agility", "attribute_intellect", "attribute_perception",
};

const char* const AnimalKeys[ANIMAL_COUNT] = {"animal_bear", "animal_wolf", "animal_rabbit", "animal_snake", "animal_deer"};

// Kind 0 gives the empty key; 1 is spices and 2 is healing herbs.
const char* const HerbKeys[HERB_KEY_COUNT] = {"", "herbs_spices", "herbs_healing"};

// The keys count from 1 but the index from 0: index 0 gives town1 and index 2 gives town3.
const char* const TownKeys[TOWN_COUNT] = {"town1", "town2", "town3"};

// Swimming's key really has three l: the string tables use the same spelling.
const char* const SkillKeys[SKILL_KEY_COUNT] = {
    "",
    "skill_hunting",      // 1
    "skill_fishing",      // 2
    "skill_construction", // 3
    "skill_ironworks",    // 4
    "skill_martial_arms", // 5
    "skill_pole_arms",    // 6
    "skill_heavy_arms",   // 7
    "skill_unarmed",      // 8
    "skill_light_arms",   // 9
    "skill_ballistic_arms", // 10
    "skill_stealth",      // 11
    "skill_acrobatics",   // 12
    "skilll_swimming",    // 13
    "skill_cartography",  // 14
    "skill_cooking",      // 15
    "skill_botany",       // 16
    "skill_medical",      // 17
    "skill_polyglotism",  // 18
    "skill_sailing",      // 19
    "skill_hiking",       // 20
    "skill_climbing",     // 21
    "skill_diplomacy",    // 22
    "skill_mercantile",   // 23
    "skill_firemaking",   // 24
    "skill_carpentry",    // 25
    "skill_dual_wielding", // 26
};

// 15 ends the member's current action state; 19 is a plain label. Both still go through
// translate like every other entry.
const char* const ActionKeys[ACTION_KEY_COUNT] = {
    "",
    "action_move",                // 1
    "action_sail",                // 2
    "action_disembark",           // 3
    "action_rest",                // 4
    "action_make_camp",           // 5
    "action_enter_camp",          // 6
    "action_craft",               // 7
    "action_build",               // 8
    "action_leave_camp",          // 9
    "action_enter",               // 10
    "action_eat",                 // 11
    "action_drink",               // 12
    "action_stop_resting",        // 13
    "action_stop_training",       // 14
    "#STOPACTIONSTATE#",          // 15
    "action_use",                 // 16
    "action_swim",                // 17
    "action_details",             // 18
    "Engage combat",              // 19
    "action_attack",              // 20
    "action_place_flag",          // 21
    "action_train_skill",         // 22
    "action_pack_up",             // 23
    "action_fill_up_flask",       // 24
    "action_pick_up",             // 25
    "action_collect_rainwater",   // 26
    "action_start_fire",          // 27
    "action_put_out_fire",        // 28
    "action_upgrade_campsite",    // 29
    "action_resume_construction", // 30
    "action_cook",                // 31
    "action_melt_snow",           // 32
};

// The row number is the item type, and nothing else ties a saved type to its data; row 41, for
// one, has to stay the herbs that HerbKeys belongs to. Flags are ORed together: the axe's 0x4003
// is 0x4000 + 0x0002 + 0x0001, a one-handed martial weapon that is also a tool, and the 0x1440 of
// meat is 0x1000 + 0x0400 + 0x0040, so raw, a resource and food at once. Row 0 must stay empty,
// because itemDefinition hands it out for unknown types.
const ItemDefinition ItemDefinitions[ITEM_TYPE_COUNT] = {
    {"", 0.0, 0x0000, 0},
    {"item_axe", 4.0, 0x4003, 4},
    {"item_machete", 3.0, 0x4003, 4},
    {"item_flint", 0.5, 0x0100, 0},
    {"item_fishing_rod", 1.5, 0x0001, 0},
    {"item_saw", 2.0, 0x0001, 0},
    {"item_shovel", 3.5, 0x4003, 1},
    {"item_pickaxe", 4.0, 0x4003, 2},
    {"item_rope", 1.0, 0x0001, 0},
    {"item_binoculars", 1.0, 0x0100, 0},
    {"item_knife", 0.5, 0x4011, 2},
    {"item_sword", 3.5, 0x4002, 7},
    {"item_bow", 2.0, 0x2020, 4},
    {"item_crossbow", 3.0, 0x2020, 7},
    {"item_musket", 5.0, 0x2020, 13},
    {"item_great_sword", 5.0, 0x2008, 10},
    {"item_mace", 3.0, 0x4002, 9},
    {"item_spear", 2.0, 0x2004, 8},
    {"item_halberd", 3.5, 0x4004, 8},
    {"item_dagger", 0.5, 0x4010, 3},
    {"item_battle_axe", 4.5, 0x2008, 9},
    {"item_tobacco", 0.2, 0x0100, 0},
    {"item_flask", 0.1, 0x0100, 0},
    {"item_tent", 6.0, 0x0100, 0},
    {"item_fresh_water", 0.065, 0x0080, 0},
    {"item_dried_meat", 0.1, 0x0040, 0},
    {"item_bread", 0.2, 0x0040, 0},
    {"item_biscuits", 0.28, 0x0040, 0},
    {"item_leather_armor", 1.5, 0x0200, 1},
    {"item_scale_armor", 2.5, 0x0200, 2},
    {"item_brigandine_armor", 3.0, 0x0200, 3},
    {"item_coat_of_plates_armor", 4.0, 0x0200, 5},
    {"item_splinted_armor", 3.0, 0x0200, 5},
    {"item_mail_armor", 2.0, 0x0200, 4},
    {"item_plate_armor", 5.0, 0x0200, 6},
    {"item_wood", 0.2, 0x0400, 0},
    {"item_stone", 0.35, 0x0400, 0},
    {"item_meat", 0.12, 0x1440, 0},
    {"item_fur", 0.05, 0x0400, 0},
    {"item_bark", 0.09, 0x0400, 0},
    {"item_berries", 0.05, 0x0440, 0},
    {"item_herbs", 0.03, 0x0440, 0},
    {"item_caveglowmushroom", 0.02, 0x1440, 0},
    {"item_caveflowers", 0.03, 0x0440, 0},
    {"item_cavemoss", 0.04, 0x0440, 0},
    {"item_raw_fish", 0.09, 0x1040, 0},
    {"item_cooked_fish", 0.12, 0x0040, 0},
    {"item_dried_fish", 0.09, 0x0040, 0},
    {"item_cooked_meat", 0.135, 0x0040, 0},
};

// Drink capacity stands before food capacity, and as both are doubles, swapped numbers would
// compile unnoticed. The hull costs come before the sail costs: the first hull level costs 1400,
// the third 2400.
const SVesselType VesselTypes[VESSEL_TYPE_COUNT] = {
    {"vessel_type_chatellin", 5, 300.0, 300.0, 200.0, {1400.0, 1800.0, 2400.0}, {900.0, 1400.0, 1900.0}},
};

// The reference points into the constant table, so it stays valid for the whole run. Type 48 gives
// cooked meat, while -1 and 49 both give row 0, which a caller can tell by its empty key.
const ItemDefinition& itemDefinition(int type) {
    if (type < 0 || static_cast<size_t>(type) >= ITEM_TYPE_COUNT) return ItemDefinitions[0];
    return ItemDefinitions[type];
}

// Type 0 is a real vessel, so there is no empty row to fall back on and null has to mark a bad
// type. With a single row, 0 is the only type that gives a pointer; callers test the result before
// reading it.
const SVesselType* vesselType(int type) {
    if (type < 0 || static_cast<size_t>(type) >= VESSEL_TYPE_COUNT) return nullptr;
    return &VesselTypes[type];
}

} // namespace game
