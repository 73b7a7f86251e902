// The texts the party's rules show: every language's table has them, and those used as
// formats take exactly the arguments the code passes, so none falls back or shows blank.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/text/CheckedFormat.h"
#include "core/text/Localization.h"

namespace {

struct KeyKinds {
    const char* key;
    const char* kinds; // the conversions the code formats the text with
};

const KeyKinds kPartyTexts[] = {
    {"notification_very_low_energy", "s"},
    {"notification_low_energy", "s"},
    {"notification_low_health", "s"},
    {"notification_ostrevan_dead", "s"},
    {"notification_flask_running_empty", "s"},
    {"flask_running_empty", "s"},
    {"skill_level_up_notification", "ss"},
    {"new_skill_available", "ss"},
    {"low_energy_msg", ""},
    {"low_energy_msg_tutorial", ""},
    {"raw_food_is_bad", ""},
    {"title_level_up", ""},
    // Sights and spice plants found on the local map.
    {"new_village_discovered", ""},
    {"new_temple_discovered", ""},
    {"spices_found_msg", ""},
    // Campsites: cooking, building and the fire.
    {"explorer_is_busy", ""},
    {"housing_already_built", ""},
    {"out_of_firewood", ""},
    // At sea: the sailing tips, the edge of the map and the castaways' notice.
    {"sailing_tip_1", ""},
    {"sailing_tip_1_b", ""},
    {"sailing_tip_2", ""},
    {"sailing_tip_3", ""},
    {"sailing_tip_3_hardcore", ""},
    {"disaster_adverted_title", ""},
    {"disaster_adverted_msg", ""},
    {"return_castaways_text", ""},
    // Work over turns: training's end and the temple search.
    {"skill_training_complete_a", "ss"},
    {"skill_training_complete_b", "ss"},
    {"temple_death", "s"},
};

// Texts formatted with numbers too: present, and taking exactly what the code passes.
const KeyKinds kNumberTexts[] = {
    {"out_of_raw_material_cook_end", "fs"},
    {"temple_trap_1", "d"},
    {"temple_trap_2", "d"},
    {"temple_emerge", "sd"},
    {"campsite_upgrade_wood", "d"},
    {"campsite_upgrade_row", "sd"},
};

} // namespace

TEST(StringTables, EveryLanguageHasThePartyTextsWithTheirPlaceholders) {
    const std::filesystem::path root = std::filesystem::path(DERORARIV_SOURCE_DIR) / "data" / "localization";
    int languages = 0;
    for (const auto& folder : std::filesystem::directory_iterator(root)) {
        const std::filesystem::path file = folder.path() / "strings.dat";
        if (!std::filesystem::exists(file)) continue;
        ++languages;
        game::Localization table(nullptr);
        ASSERT_TRUE(table.loadFile(file.string(), nullptr)) << file;
        for (const KeyKinds& entry : kPartyTexts) {
            const std::string text = table.getTranslation(entry.key);
            const std::string where = file.string() + ": " + entry.key;
            EXPECT_FALSE(text.empty()) << where;
            EXPECT_TRUE(game::formatMatches(text.c_str(), entry.kinds)) << where << " = " << text;
            const std::string shown = game::formatChecked(text, "", entry.kinds, "Ada", "Fishing");
            if (entry.kinds[0] == 's') EXPECT_NE(shown.find("Ada"), std::string::npos) << where;
            if (entry.kinds[0] != 0 && entry.kinds[1] == 's') EXPECT_NE(shown.find("Fishing"), std::string::npos) << where;
        }
        for (const KeyKinds& entry : kNumberTexts) {
            const std::string text = table.getTranslation(entry.key);
            EXPECT_TRUE(!text.empty() && game::formatMatches(text.c_str(), entry.kinds)) << file << ": " << entry.key;
        }
    }
    EXPECT_GE(languages, 1);
}
