/*
 * Pins the contents of the shared tables that other code and save files address by number. The
 * first tests compare chosen entries with literal values: keys by position, item properties, and
 * the one vessel's capacities and costs. The last test gathers the keys of the tables and looks
 * each one up in the English text file, so a key that is renamed in only one of the two places is
 * caught.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/SharedTables.h"
#include "core/text/Localization.h"

using namespace game;

// Save files hold indices into these tables: the entries at the edges and at the odd
// places must stay exactly where they are.
TEST(SharedTables, KeysAtTheEdgesStayInPlace) {
    struct Case {
        const char* table;
        const char* actual;
        const char* expected;
    };
    // Surnames 13 and 18 are both "Putnam". The repeat has to stay, because dropping one would
    // move every later surname down by one index.
    const Case cases[] = {
        {"season 0", SeasonKeys[0], "season_spring"},
        {"season 3", SeasonKeys[3], "season_winter"},
        {"first name 0", SettlerFirstNames[0], "John"},
        {"first name 39", SettlerFirstNames[39], "Clement"},
        {"surname 0", SettlerSurnames[0], "Durazi"},
        {"surname 13", SettlerSurnames[13], "Putnam"},
        {"surname 18", SettlerSurnames[18], "Putnam"},
        {"surname 39", SettlerSurnames[39], "Jackson"},
        {"profession 0", ProfessionKeys[0], "profession_soldier"},
        {"profession 4", ProfessionKeys[4], "profession_craftsman"},
        {"attribute 0", AttributeKeys[0], "attribute_strength"},
        {"attribute 4", AttributeKeys[4], "attribute_perception"},
        {"animal 0", AnimalKeys[0], "animal_bear"},
        {"animal 4", AnimalKeys[4], "animal_deer"},
        {"herb 0", HerbKeys[0], ""},
        {"herb 2", HerbKeys[2], "herbs_healing"},
        {"town 0", TownKeys[0], "town1"},
        {"town 2", TownKeys[2], "town3"},
        {"skill 0", SkillKeys[0], ""},
        {"skill 1", SkillKeys[1], "skill_hunting"},
        {"skill 13", SkillKeys[13], "skilll_swimming"},
        {"skill 26", SkillKeys[26], "skill_dual_wielding"},
        {"action 0", ActionKeys[0], ""},
        {"action 1", ActionKeys[1], "action_move"},
        {"action 15", ActionKeys[15], "#STOPACTIONSTATE#"},
        {"action 19", ActionKeys[19], "Engage combat"},
        {"action 32", ActionKeys[32], "action_melt_snow"},
        {"item 0", ItemDefinitions[0].key, ""},
        {"item 1", ItemDefinitions[1].key, "item_axe"},
        {"item 41", ItemDefinitions[41].key, "item_herbs"},
        {"item 48", ItemDefinitions[48].key, "item_cooked_meat"},
        {"vessel 0", VesselTypes[0].key, "vessel_type_chatellin"},
    };
    // The members are C strings, so EXPECT_STREQ is needed to compare characters and not
    // addresses.
    for (const Case& c : cases) EXPECT_STREQ(c.actual, c.expected) << c.table;
}

TEST(SharedTables, ItemPropertiesAtTheEdgesAndTheRawFoods) {
    struct Case {
        int type;
        double weight;
        uint16_t flags;
        int32_t value;
    };
    const Case cases[] = {
        {0, 0.0, 0x0000, 0},
        {1, 4.0, ITEM_FLAG_ONE_HANDED | ITEM_FLAG_MARTIAL_ARMS | ITEM_FLAG_TOOL, 4},
        {14, 5.0, ITEM_FLAG_TWO_HANDED | ITEM_FLAG_BALLISTIC, 13},
        {24, 0.065, ITEM_FLAG_DRINK, 0},
        {34, 5.0, ITEM_FLAG_ARMOR, 6},
        // Meat and the glow mushroom are food, resource and raw; raw fish is not a resource.
        {37, 0.12, ITEM_FLAG_RAW | ITEM_FLAG_RESOURCE | ITEM_FLAG_FOOD, 0},
        {42, 0.02, ITEM_FLAG_RAW | ITEM_FLAG_RESOURCE | ITEM_FLAG_FOOD, 0},
        {45, 0.09, ITEM_FLAG_RAW | ITEM_FLAG_FOOD, 0},
        {48, 0.135, ITEM_FLAG_FOOD, 0},
    };
    for (const Case& c : cases) {
        const ItemDefinition& item = ItemDefinitions[c.type];
        // The weights are the decimal values as doubles, not widened from float.
        EXPECT_EQ(item.weight, c.weight) << c.type;
        // Compares the whole flag word, so an extra bit fails just as a lost one does.
        EXPECT_EQ(item.flags, c.flags) << c.type;
        EXPECT_EQ(item.value, c.value) << c.type;
    }
    // 0.2f widened to double is about 0.200000003, which differs from the double 0.2, so a float
    // weight would be noticed here.
    EXPECT_NE(ItemDefinitions[21].weight, static_cast<double>(0.2f));
    for (const ItemDefinition& item : ItemDefinitions) EXPECT_EQ(item.flags & 0x0800, 0) << item.key;
}

TEST(SharedTables, VesselType) {
    const SVesselType& v = VesselTypes[0];
    EXPECT_EQ(v.crewCapacity, 5);
    EXPECT_EQ(v.cargoCapacity, 300.0);
    EXPECT_EQ(v.drinkCapacity, 300.0);
    EXPECT_EQ(v.foodCapacity, 200.0);
    // The costs are plain arrays; copying three elements into a vector compares them by value. The
    // extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(std::vector<double>(v.hullUpgradeCosts, v.hullUpgradeCosts + 3), (std::vector<double>{1400, 1800, 2400}));
    EXPECT_EQ(std::vector<double>(v.sailUpgradeCosts, v.sailUpgradeCosts + 3), (std::vector<double>{900, 1400, 1900}));
}

// Every key a player can come across has an English text in the shipped table, and every
// skill a description under "<skill>_desc".
TEST(SharedTables, EveryKeyHasAnEnglishText) {
    std::map<std::string, std::string> english;
    // Stops here on failure, since every lookup below would fail without the table.
    ASSERT_TRUE(readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", english));

    std::vector<std::string> keys;
    // Collects a table's keys but skips empty ones, such as entry 0 of the skills and actions,
    // which have no text to look up.
    auto add = [&](const char* const* table, size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (table[i][0]) keys.push_back(table[i]);
    };
    add(SeasonKeys, SEASON_COUNT);
    add(ProfessionKeys, PROFESSION_COUNT);
    add(AttributeKeys, ATTRIBUTE_COUNT);
    add(AnimalKeys, ANIMAL_COUNT);
    add(HerbKeys, HERB_KEY_COUNT);
    add(TownKeys, TOWN_COUNT);
    add(SkillKeys, SKILL_KEY_COUNT);
    add(ActionKeys, ACTION_KEY_COUNT);
    for (const ItemDefinition& item : ItemDefinitions)
        if (item.key[0]) keys.push_back(item.key);
    keys.push_back(VesselTypes[0].key);
    // Starts at 1 because skill 0 is the empty key and would give a bare "_desc".
    for (size_t i = 1; i < SKILL_KEY_COUNT; ++i) keys.push_back(std::string(SkillKeys[i]) + "_desc");

    // Guards the collection itself: 157 keys in all, with one description for each of the 26
    // skills. Adding an entry to a table means changing its term here.
    EXPECT_EQ(keys.size(), 4u + 5 + 5 + 5 + 2 + 3 + 26 + 32 + 48 + 1 + 26);
    for (const std::string& key : keys) {
        auto it = english.find(key);
        // Must be an ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(it, english.end()) << key;
        EXPECT_FALSE(it->second.empty()) << key;
    }
}
