// The generated pictures under data/ must use only the four grey levels that the palettes
// replace (any other colour would show unrecoloured in every palette) and alpha 0 or 255;
// transparent pixels are written as (0, 0, 0, 0). The interface pictures must all be there.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Both the paths in interfaceImages and the recursive walk start from this folder, so a picture
// has the same relative name in every failure message.
const std::filesystem::path dataDir = std::filesystem::path(DERORARIV_SOURCE_DIR) / "data";

// Tells whether one pixel is allowed: (128, 128, 128, 255) and (0, 0, 0, 0) pass, while (128, 128,
// 129, 255) fails because its blue differs from its green.
bool isPaletteGrey(const sf::Color& c) {
    // Alpha 0 has to be settled first: a transparent black pixel is valid, yet the opacity test on
    // the next line would reject it.
    if (c.a == 0) return c.r == 0 && c.g == 0 && c.b == 0;
    // Alpha is nonzero from here on, so this rejects every partly transparent pixel. It also
    // leaves the three channels equal, which is why the last line needs to look at red alone.
    if (c.a != 255 || c.r != c.g || c.g != c.b) return false;
    return c.r == 255 || c.r == 128 || c.r == 64 || c.r == 0;
}

// Returns an empty string when every pixel is fine, otherwise where the first bad one is.
std::string firstStrayPixel(const sf::Image& image) {
    // An image without pixels never enters the loops and gives the same empty string as a good
    // one, so a caller that cares must check the size itself.
    const sf::Vector2u size = image.getSize();
    // SFML hands out the pixels as R, G, B, A bytes, row after row from the top with no padding.
    // The pointer therefore moves on by 4 in the inner loop and is never reset at a new row; x and
    // y serve only the report.
    const sf::Uint8* p = image.getPixelsPtr();
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x, p += 4) {
            sf::Color c(p[0], p[1], p[2], p[3]);
            if (!isPaletteGrey(c))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(c.r) + "," +
                       std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
        }
    return "";
}

// Every picture of the interface sprite group and the notification icons, plus the two
// start-up pictures.
const std::vector<std::string> interfaceImages = {
    "gui/appicon.png", "gui/loading.png",
    "gui/cursor.png", "gui/panel_corner.png", "gui/sidebar_title.png", "gui/button_corner.png",
    "gui/separator_line_left.png", "gui/separator_line_right.png", "gui/separator_line_left_dark.png",
    "gui/small_arrow_left.png", "gui/small_arrow_right.png", "gui/valuebar_corner.png", "gui/valuebar_end.png",
    "gui/window_corner.png", "gui/location_arrow.png", "gui/accessory_checkmark.png", "menu/title.png",
    "menu/map1.png", "menu/map2.png", "menu/map3.png", "menu/map4.png", "gui/plus.png", "gui/minus.png",
    "gui/lettercut.png", "gui/rip.png", "gui/row_icon_dead.png", "gui/row_icon_camp.png", "gui/row_icon_ship.png",
    "gui/row_icon_walking.png", "menu/mapborder.png", "gui/inventory_selection_outline.png",
    "gui/playerpanel_tab_border.png", "gui/attr_tab_active.png", "gui/attr_tab_inactive.png",
    "gui/skills_tab_active.png", "gui/skills_tab_inactive.png", "gui/map/map_background.png",
    "gui/map/close_button.png", "gui/map/map_land.png", "gui/map/map_water.png", "gui/map/map_land_shadow.png",
    "gui/map/map_water_shadow.png", "gui/map/map_objects.png", "gui/map/title.png",
    "gui/separator_line_right_dark.png", "gui/list_bulletin.png", "gui/map/scroll_down.png", "gui/map/scroll_up.png",
    "gui/map/scroll_left.png", "gui/map/scroll_right.png", "gui/map/map_unit.png", "gui/player_panel_params.png",
    "gui/movesleft_icon.png", "gui/flask_icon.png", "gui/backpack_icon.png", "gui/actions_tab_active.png",
    "gui/actions_tab_inactive.png", "gui/inv_use_item.png", "gui/inv_drop_item.png", "gui/help/section.png",
    "gui/invpanel_tab_border.png", "gui/inv_prev.png", "gui/inv_next.png", "gui/items_tab_active.png",
    "gui/items_tab_inactive.png", "gui/invinfo_tab_active.png", "gui/invinfo_tab_inactive.png",
    "gui/panel_corner_2.png", "gui/woodgrain1.png", "gui/woodgrain2.png", "gui/woodgrain3.png",
    "gui/binoculars_area.png", "gui/treasure_icon.png", "gui/mencount_icon.png", "gui/shipcount_icon.png",
    "gui/bigpanel.png", "gui/smallpanel.png", "gui/siderope.png", "gui/smallpanel_b.png", "gui/modal_background.png",
    "gui/dismiss.png", "gui/arrow_up.png", "gui/arrow_down.png", "gui/character_face_background.png",
    "gui/sidebar_corner_detail.png", "gui/notification_bg.png", "gui/character_dialog_header.png",
    "gui/bigpanel_grayed_out.png", "gui/bigpanel_b.png", "gui/soldier_icon.png", "gui/scout_icon.png",
    "gui/hunter_icon.png", "gui/scholar_icon.png", "gui/craftsman_icon.png", "gui/regular_member.png",
    "gui/leader_member.png", "gui/attack_icon.png", "gui/armor_icon.png", "gui/inv_equip.png", "gui/inv_unequip.png",
    "gui/table_section_header_armor.png", "gui/table_section_header_weapons.png", "gui/info_icon.png",
    "gui/small_dialog.png", "gui/small_dialog_button.png", "gui/table_section_header_tools.png",
    "gui/inv_actions.png", "gui/accessory_disclosure.png", "gui/object_detail_background.png",
    "gui/identify_button.png", "gui/take_button.png", "gui/clearwindow.png", "gui/book.png",
    "gui/book_close_button.png", "gui/book_quests_button.png", "gui/book_desc_button.png", "gui/book_obj_button.png",
    "gui/book_rew_button.png", "gui/smallpanel_noshadow.png", "gui/take_button_disabled.png",
    "gui/title_aboutscreen.png", "gui/accessory_checkmark_dark.png", "gui/objective_list_dot.png",
    "gui/backpack_button.png", "gui/equip_item_bg.png", "gui/prev_pl_button.png", "gui/next_pl_button.png",
    "gui/inv_grid.png", "gui/inv_item_selector.png", "gui/xpbar.png", "gui/endexpeditionbutton.png",
    "gui/crewpanel_tab_border.png", "gui/fleet_ship_box.png", "gui/explorebutton.png", "gui/entertownbutton.png",
    "gui/emptybutton.png", "gui/fleetshipicons.png", "gui/headingicon.png", "gui/list_dot_dark.png",
    "gui/clearpanel.png", "gui/endexpeditionbutton_disabled.png", "gui/map/posdot.png", "gui/map/posdotv.png",
    "gui/difficulty_wnd_header.png", "gui/markers_icon.png", "gui/equipment_numvalue_bg.png",
    "map/overlay/pickup_indicator_bg.png", "gui/detailed_window.png", "gui/inv_grid_4x3.png",
    "gui/addtoinvbutton.png", "gui/detailed_window_arrow_down.png", "gui/addtoinvbutton_disabled.png",
    "gui/subsection.png", "screens/border_top.png", "screens/border_bottom.png", "screens/border_left.png",
    "screens/border_right.png", "gui/inv_grid_6x5.png", "gui/detailed_window_bordered.png",
    "gui/detailed_window_arrow_up.png", "gui/gear_panel_placeholder.png", "gui/inv_panel_placeholder.png",
    "gui/inv_panel_blinker.png", "gui/gear_panel_blinker.png", "gui/single_item_border.png",
    "gui/close_screen_button.png", "gui/detailed_window_bordered_shadow.png", "gui/inv_quicklist.png",
    "gui/inv_quicklist_bottom.png", "gui/pretty_panel.png", "gui/pretty_panel_shadow.png", "gui/questbook_button.png",
    "gui/continue_arrow_button.png", "gui/remove_skill_btn.png", "gui/large_triangle_left.png",
    "gui/large_triangle_right.png", "gui/play_music_button.png", "gui/play_music_button_disabled.png",
    "gui/mute_button.png", "gui/unmute_button.png", "gui/book_stats_button.png", "gui/website_button.png",
    "gui/twitter_button.png", "gui/fancybar.png", "gui/journal_horizontal_bg.png", "gui/sidebar_portrait.png",
    "gui/prev_member.png", "gui/next_member.png", "gui/separator_detail.png", "gui/forest_horizontal_bg.png",
    "gui/book_sym_button.png", "gui/accessory_x.png", "gui/triangle_up.png", "gui/separator_detail_black.png",
    "gui/close_button_diamond.png", "menu/gamemode_story.png", "menu/gamemode_quick.png",
    "gui/vertical_separator.png", "gui/add_button_diamond.png", "gui/remove_button_diamond.png",
    "gui/inv_grid_12x5.png", "gui/backback_icon_small.png", "gui/fire_icon_flame.png", "gui/fire_icon_noflame.png",
    "gui/equip_item_bg_inv.png", "gui/equip_item_bg_inv_grayed.png", "gui/unarmed_fist.png",
    "gui/triangle_down_small.png", "gui/cursor_attack.png",
    "gui/notifications/notification_general.png", "gui/notifications/notification_eat.png",
    "gui/notifications/notification_drink.png", "gui/notifications/notification_music.png",
};

// Collects all absent paths before judging, so one failure gives the total as well as the first
// name.
TEST(ContentGreys, InterfacePicturesAreAllThere) {
    std::vector<std::string> missing;
    for (const std::string& path : interfaceImages)
        if (!std::filesystem::is_regular_file(dataDir / path)) missing.push_back(path);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << (missing.empty() ? "" : missing.front());
}

// A picture left fully transparent draws nothing wherever it is used (a list's tick, an
// icon): every interface picture shows at least one opaque pixel.
TEST(ContentGreys, EveryInterfacePictureShowsSomething) {
    // A picture with no pixels at all also lands in this list, since the scan below never finds
    // anything to show.
    std::vector<std::string> blank;
    for (const std::string& path : interfaceImages) {
        sf::Image image;
        // A file that is present but does not decode is skipped here too; the palette test below
        // fails on it when its walk reaches it.
        if (!image.loadFromFile((dataDir / path).string())) continue; // reported by the test above
        const sf::Vector2u size = image.getSize();
        const sf::Uint8* p = image.getPixelsPtr();
        bool shows = false;
        // Byte 3 of each group of four is the alpha, so pixel 2 is judged by byte 11. Any nonzero
        // alpha counts as showing, and the scan stops at the first one. Widening size.x first
        // makes the multiplication run in size_t.
        for (size_t i = 0; i < size_t(size.x) * size.y && !shows; ++i) shows = p[4 * i + 3] != 0;
        if (!shows) blank.push_back(path);
    }
    EXPECT_TRUE(blank.empty()) << blank.size() << " fully transparent, first " << (blank.empty() ? "" : blank.front());
}

TEST(ContentGreys, EveryPictureUsesOnlyThePaletteGreys) {
    // The walk reports trouble through this code instead of throwing. An error ends the loop
    // early, which would look like a finished walk if the code were not checked after it.
    std::error_code ec;
    int checked = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(dataDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The extension is compared exactly, so only names ending in lower-case .png are examined.
        if (!it->is_regular_file() || it->path().extension() != ".png") continue;
        const std::string relative = std::filesystem::relative(it->path(), dataDir).string();
        // The world generator's source maps and the tutorial island are read by colour code,
        // never drawn or recoloured.
        if (relative.rfind("map/world/", 0) == 0 || relative == "intro/tutorialmap.png") continue;
        sf::Image image;
        // The failure is recorded without leaving the test, so the remaining pictures are still
        // checked; this one is not counted.
        if (!image.loadFromFile(it->path().string())) {
            ADD_FAILURE() << relative << " does not decode";
            continue;
        }
        // Needed beside the colour check, because firstStrayPixel has nothing to object to in an
        // image of size zero.
        EXPECT_GT(image.getSize().x * image.getSize().y, 0u) << relative << " is empty";
        const std::string stray = firstStrayPixel(image);
        EXPECT_TRUE(stray.empty()) << relative << ": pixel " << stray;
        // Counts every decoded picture, including those that just failed the colour check, since
        // the total measures how far the walk got.
        ++checked;
    }
    EXPECT_FALSE(ec) << ec.message();
    // Keeps the test from passing on an empty or half-read folder: the listed interface pictures
    // all lie under data/ and outside the skipped paths, so a full walk meets at least that many.
    EXPECT_GE(checked, static_cast<int>(interfaceImages.size()));
}

TEST(ContentGreys, RecognisesStrayColours) {
    // The check itself: greys of the palette pass, anything else (a near grey, a tint, half
    // transparency, a coloured transparent pixel) is reported with its position.
    sf::Image image;
    // Pixels (1, 1) and (2, 1) keep this fill at first, so the clean pass below covers transparent
    // black along with the four opaque greys.
    image.create(3, 2, sf::Color(0, 0, 0, 0));
    // The three-argument colour has alpha 255, which makes this and the next three pixels opaque.
    image.setPixel(0, 0, sf::Color(255, 255, 255));
    image.setPixel(1, 0, sf::Color(128, 128, 128));
    image.setPixel(2, 0, sf::Color(64, 64, 64));
    image.setPixel(0, 1, sf::Color(0, 0, 0));
    // The picture must be clean before a bad pixel goes in; otherwise the scan could stop at an
    // earlier position than the one expected below.
    EXPECT_EQ(firstStrayPixel(image), "");
    // Each colour fails a different condition: 127 is an equal-channel grey outside the four
    // levels, 129 breaks the channel equality, alpha 128 is neither 0 nor 255, and the last is
    // transparent but not black.
    const sf::Color bad[] = {{127, 127, 127, 255}, {128, 128, 129, 255}, {255, 255, 255, 128}, {255, 0, 255, 0}};
    for (const sf::Color& c : bad) {
        // Overwriting the same pixel each time leaves exactly one bad pixel per round. It is the
        // last one scanned, and its unequal coordinates would expose x and y being swapped in the
        // report.
        image.setPixel(2, 1, c);
        // Only the start of the message is compared, as the colour values follow it. An empty
        // result gives npos rather than 0 and so fails. The int casts print the channels as
        // numbers instead of characters.
        EXPECT_EQ(firstStrayPixel(image).rfind("(2, 1)", 0), 0u) << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
    }
}

} // namespace
