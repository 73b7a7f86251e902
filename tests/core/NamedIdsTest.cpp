// The named sprite positions, sound numbers and music streams agree with the tables that load them: every
// name lies inside its group and stands for the file its comment gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"

namespace {

// One expectation: the slot under test beside the file that slot must load. The struct has no
// constructors, so SPRITE fills it by position and the order of the fields must match the order in
// the macro. Both strings come from literals, which live as long as the program, so rows can be
// copied into the vector without owning any text.
struct NamedSprite {
    // Chooses the list that spriteGroupFiles returns. An index counts within that list alone, so a
    // row says nothing unless its group is the one the name belongs to.
    int group;
    // Position in the group's list, counted from 0, so the last valid value is one less than the
    // list's size. It is a signed int, which is why the loop casts when it compares it with a size
    // or uses it as a subscript.
    int index;
    // The index argument as the row spells it, used only in failure messages, where a bare number
    // would not tell which row failed. A row with an offset keeps the whole expression, for
    // example "IMAGE_WOODGRAIN_FIRST + 1".
    const char* name;
    // The path is written out in the row and not taken from the loading table, so a table entry
    // that moves or changes its file no longer agrees with the row and the test fails.
    const char* file;
};

// Plain index passes the value while #index turns the same argument into text without expanding
// it, so IMAGE_CURSOR yields both its number and the string "IMAGE_CURSOR", and the two cannot
// drift apart. Group and index are both integers, so the compiler may well accept a row with the
// two swapped, which would then look in the wrong list.
#define SPRITE(group, index, file) NamedSprite{group, index, #index, file}

// Each row passes three checks in turn: the index lies inside the group's list, the entry found
// there records that same index, and its file is the one the row gives. Inserting an entry in the
// middle of a group without renumbering the names shifts the later files by one place, and the
// rows for those names report it. A new name needs its own row here, because the test looks at
// nothing but the rows.
TEST(SpriteIds, EveryNameIsTheFileItSaysInsideItsGroup) {
    // The order of the rows does not matter, since each one carries its own group. The group does
    // not follow from the directory either: IMAGE_TITLE is in SPRITES_GUI but loads from
    // data/menu, and EFFECT_IMAGE_EAGLE is in SPRITES_EFFECTS but loads from data/map. Runs of
    // numbered files are reached by an offset from the first name, so MAP_IMAGE_MIXEDTREES_1 + 4
    // must be mixedtrees5.png: the files count from 1 and the offsets from 0. Such a row fails if
    // an entry is put into or taken out of the run before it.
    const std::vector<NamedSprite> names = {
        SPRITE(SPRITES_GUI, IMAGE_CURSOR, "data/gui/cursor.png"),
        SPRITE(SPRITES_GUI, IMAGE_CURSOR_ATTACK, "data/gui/cursor_attack.png"),
        SPRITE(SPRITES_GUI, IMAGE_PANEL_CORNER, "data/gui/panel_corner.png"),
        SPRITE(SPRITES_GUI, IMAGE_SIDEBAR_TITLE, "data/gui/sidebar_title.png"),
        SPRITE(SPRITES_GUI, IMAGE_SEPARATOR_LEFT, "data/gui/separator_line_left.png"),
        SPRITE(SPRITES_GUI, IMAGE_SEPARATOR_RIGHT, "data/gui/separator_line_right.png"),
        SPRITE(SPRITES_GUI, IMAGE_SEPARATOR_LEFT_DARK, "data/gui/separator_line_left_dark.png"),
        SPRITE(SPRITES_GUI, IMAGE_VALUEBAR_CORNER, "data/gui/valuebar_corner.png"),
        SPRITE(SPRITES_GUI, IMAGE_VALUEBAR_END, "data/gui/valuebar_end.png"),
        SPRITE(SPRITES_GUI, IMAGE_CHECKMARK, "data/gui/accessory_checkmark.png"),
        SPRITE(SPRITES_GUI, IMAGE_TITLE, "data/menu/title.png"),
        SPRITE(SPRITES_GUI, IMAGE_LETTER_PANEL, "data/gui/lettercut.png"),
        SPRITE(SPRITES_GUI, IMAGE_GRAVESTONE, "data/gui/rip.png"),
        SPRITE(SPRITES_GUI, IMAGE_ATTR_TAB_ACTIVE, "data/gui/attr_tab_active.png"),
        SPRITE(SPRITES_GUI, IMAGE_ATTR_TAB_INACTIVE, "data/gui/attr_tab_inactive.png"),
        SPRITE(SPRITES_GUI, IMAGE_SKILLS_TAB_ACTIVE, "data/gui/skills_tab_active.png"),
        SPRITE(SPRITES_GUI, IMAGE_SKILLS_TAB_INACTIVE, "data/gui/skills_tab_inactive.png"),
        SPRITE(SPRITES_GUI, IMAGE_SEPARATOR_RIGHT_DARK, "data/gui/separator_line_right_dark.png"),
        SPRITE(SPRITES_GUI, IMAGE_PANEL_PARAMS, "data/gui/player_panel_params.png"),
        SPRITE(SPRITES_GUI, IMAGE_ACTIONS_TAB_ACTIVE, "data/gui/actions_tab_active.png"),
        SPRITE(SPRITES_GUI, IMAGE_ACTIONS_TAB_INACTIVE, "data/gui/actions_tab_inactive.png"),
        SPRITE(SPRITES_GUI, IMAGE_ITEMS_TAB_ACTIVE, "data/gui/items_tab_active.png"),
        SPRITE(SPRITES_GUI, IMAGE_ITEMS_TAB_INACTIVE, "data/gui/items_tab_inactive.png"),
        SPRITE(SPRITES_GUI, IMAGE_INFO_TAB_ACTIVE, "data/gui/invinfo_tab_active.png"),
        SPRITE(SPRITES_GUI, IMAGE_INFO_TAB_INACTIVE, "data/gui/invinfo_tab_inactive.png"),
        SPRITE(SPRITES_GUI, IMAGE_PANEL_CORNER_2, "data/gui/panel_corner_2.png"),
        SPRITE(SPRITES_GUI, IMAGE_WOODGRAIN_FIRST, "data/gui/woodgrain1.png"),
        SPRITE(SPRITES_GUI, IMAGE_WOODGRAIN_FIRST + 1, "data/gui/woodgrain2.png"),
        SPRITE(SPRITES_GUI, IMAGE_WOODGRAIN_FIRST + 2, "data/gui/woodgrain3.png"),
        SPRITE(SPRITES_GUI, IMAGE_BINOCULARS_AREA, "data/gui/binoculars_area.png"),
        SPRITE(SPRITES_GUI, IMAGE_BIG_PANEL, "data/gui/bigpanel.png"),
        SPRITE(SPRITES_GUI, IMAGE_SMALL_PANEL_B, "data/gui/smallpanel_b.png"),
        SPRITE(SPRITES_GUI, IMAGE_ARROW_UP, "data/gui/arrow_up.png"),
        SPRITE(SPRITES_GUI, IMAGE_ARROW_DOWN, "data/gui/arrow_down.png"),
        SPRITE(SPRITES_GUI, IMAGE_FACE_BACKGROUND, "data/gui/character_face_background.png"),
        SPRITE(SPRITES_GUI, IMAGE_SIDEBAR_CORNER, "data/gui/sidebar_corner_detail.png"),
        SPRITE(SPRITES_GUI, IMAGE_NOTIFICATION_BG, "data/gui/notification_bg.png"),
        SPRITE(SPRITES_GUI, IMAGE_DIALOG_HEADER, "data/gui/character_dialog_header.png"),
        SPRITE(SPRITES_GUI, IMAGE_BIG_PANEL_GREYED, "data/gui/bigpanel_grayed_out.png"),
        SPRITE(SPRITES_GUI, IMAGE_BIG_PANEL_B, "data/gui/bigpanel_b.png"),
        SPRITE(SPRITES_GUI, IMAGE_REGULAR_MEMBER, "data/gui/regular_member.png"),
        SPRITE(SPRITES_GUI, IMAGE_LEADER_MEMBER, "data/gui/leader_member.png"),
        SPRITE(SPRITES_GUI, IMAGE_INFO_ICON, "data/gui/info_icon.png"),
        SPRITE(SPRITES_GUI, IMAGE_DISCLOSURE, "data/gui/accessory_disclosure.png"),
        SPRITE(SPRITES_GUI, IMAGE_CHECKMARK_DARK, "data/gui/accessory_checkmark_dark.png"),
        SPRITE(SPRITES_GUI, IMAGE_BACKPACK_BUTTON, "data/gui/backpack_button.png"),
        SPRITE(SPRITES_GUI, IMAGE_ITEM_FRAME, "data/gui/equip_item_bg.png"),
        SPRITE(SPRITES_GUI, IMAGE_XP_BAR, "data/gui/xpbar.png"),
        SPRITE(SPRITES_GUI, IMAGE_END_EXPEDITION, "data/gui/endexpeditionbutton.png"),
        SPRITE(SPRITES_GUI, IMAGE_END_EXPEDITION_OFF, "data/gui/endexpeditionbutton_disabled.png"),
        SPRITE(SPRITES_GUI, IMAGE_SUBSECTION, "data/gui/subsection.png"),
        SPRITE(SPRITES_GUI, IMAGE_BORDER_TOP, "data/screens/border_top.png"),
        SPRITE(SPRITES_GUI, IMAGE_BORDER_BOTTOM, "data/screens/border_bottom.png"),
        SPRITE(SPRITES_GUI, IMAGE_BORDER_LEFT, "data/screens/border_left.png"),
        SPRITE(SPRITES_GUI, IMAGE_BORDER_RIGHT, "data/screens/border_right.png"),
        SPRITE(SPRITES_GUI, IMAGE_BORDERED_WINDOW, "data/gui/detailed_window_bordered.png"),
        SPRITE(SPRITES_GUI, IMAGE_INV_PLACEHOLDER, "data/gui/inv_panel_placeholder.png"),
        SPRITE(SPRITES_GUI, IMAGE_INV_BLINKER, "data/gui/inv_panel_blinker.png"),
        SPRITE(SPRITES_GUI, IMAGE_BORDERED_SHADOW, "data/gui/detailed_window_bordered_shadow.png"),
        SPRITE(SPRITES_GUI, IMAGE_PRETTY_PANEL, "data/gui/pretty_panel.png"),
        SPRITE(SPRITES_GUI, IMAGE_PRETTY_SHADOW, "data/gui/pretty_panel_shadow.png"),
        SPRITE(SPRITES_GUI, IMAGE_FANCY_BAR, "data/gui/fancybar.png"),
        SPRITE(SPRITES_GUI, IMAGE_PORTRAIT, "data/gui/sidebar_portrait.png"),
        SPRITE(SPRITES_GUI, IMAGE_PREVIOUS_MEMBER, "data/gui/prev_member.png"),
        SPRITE(SPRITES_GUI, IMAGE_NEXT_MEMBER, "data/gui/next_member.png"),
        SPRITE(SPRITES_GUI, IMAGE_NAME_ORNAMENT, "data/gui/separator_detail.png"),
        SPRITE(SPRITES_GUI, IMAGE_CROSS, "data/gui/accessory_x.png"),
        SPRITE(SPRITES_GUI, IMAGE_CLOSE_DIAMOND, "data/gui/close_button_diamond.png"),
        SPRITE(SPRITES_GUI, IMAGE_VERTICAL_SEPARATOR, "data/gui/vertical_separator.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_TREE_SINGLE, "data/map/tree-single.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_TREE_MULTIPLE_1, "data/map/tree-multiple-1.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_TREE_MULTIPLE_2, "data/map/tree-multiple-2.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_TREE_5, "data/map/tree_5.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_STONE_GRASS, "data/map/stone-grass.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_STONE_WATER, "data/map/stone-water.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_PINETREES_1, "data/map/pinetrees1.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_PINETREES_1 + 2, "data/map/pinetrees3.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_FIRTREES_1, "data/map/firtrees1.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_FIRTREES_1 + 2, "data/map/firtrees3.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_MIXEDTREES_1, "data/map/mixedtrees1.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_MIXEDTREES_1 + 4, "data/map/mixedtrees5.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_BUSH_1, "data/map/bush1.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_BUSH_2, "data/map/bush2.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_PINETREE_SINGLE, "data/map/pinetree_1.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_GUARDIAN_EYE, "data/map/guardian_eye.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_ROPES, "data/map/ropes.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_STALAGMITE, "data/map/caves/staglamite.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_LIGHT_SHAFT, "data/map/caves/lightshaft.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_SMALL_LIGHT_SHAFT, "data/map/caves/lightshaftsmall.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_MOSS_ROCK, "data/map/caves/mossrock.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_TENT, "data/objects/camp/tent.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_CAMP_BASE, "data/objects/camp/base.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_MARKER, "data/objects/marker.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_BEAR, "data/animals/bear/bear.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_WOLF, "data/animals/wolf/wolf.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_VILLAGE_FIRST, "data/objects/village1.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_VILLAGE_FIRST + 1, "data/objects/village2.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_TEMPLE_FIRST, "data/temples/stonetemple.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_TEMPLE_FIRST + 1, "data/temples/owltemple.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_HUT1, "data/objects/hut1.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_HUT2, "data/objects/hut2.png"),
        SPRITE(SPRITES_OBJECTS, OBJECT_IMAGE_SHELTER1, "data/objects/shelter1.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_EAGLE, "data/map/eagle.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_CAMPFIRE, "data/objects/camp/campfire.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_CUTTING, "data/characters/states/cutting.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_CLIMBING, "data/characters/states/climbing.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_FISHING, "data/characters/states/fishing.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_DIGGING, "data/characters/states/digging.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_PICKAXING, "data/characters/states/pickaxing.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_FISTING, "data/characters/states/fisting.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_CAVE_SPIDER, "data/map/caves/spider_anim.png"),
        SPRITE(SPRITES_TOWN, TOWN_IMAGE_BACKGROUND, "data/town/background.png"),
        SPRITE(SPRITES_INTRO, INTRO_IMAGE_SPEECH_BUBBLE, "data/intro/speechbubble.png"),
        SPRITE(SPRITES_NOTIFICATIONS, NOTIFICATION_ICON_GENERAL, "data/gui/notifications/notification_general.png"),
        SPRITE(SPRITES_NOTIFICATIONS, NOTIFICATION_ICON_EAT, "data/gui/notifications/notification_eat.png"),
        SPRITE(SPRITES_NOTIFICATIONS, NOTIFICATION_ICON_DRINK, "data/gui/notifications/notification_drink.png"),
        SPRITE(SPRITES_NOTIFICATIONS, NOTIFICATION_ICON_MUSIC, "data/gui/notifications/notification_music.png"),
        SPRITE(SPRITES_GUI, IMAGE_EXPLORE_BUTTON, "data/gui/explorebutton.png"),
        SPRITE(SPRITES_BINOCULARS, BINOCULARS_IMAGE_SHADOW_DITHER, "data/binoculars_view/shadow_dither.png"),
        SPRITE(SPRITES_BINOCULARS, BINOCULARS_IMAGE_SKY_GRADIENT, "data/binoculars_view/sky_gradient.png"),
        SPRITE(SPRITES_BINOCULARS, BINOCULARS_IMAGE_SHADOW_DITHER_WINTER, "data/binoculars_view/shadow_dither_winter.png"),
        SPRITE(SPRITES_BINOCULARS, BINOCULARS_IMAGE_TREES, "data/binoculars_view/trees.png"),
        SPRITE(SPRITES_BINOCULARS, BINOCULARS_IMAGE_GLARE, "data/binoculars_view/binoculars_glare.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_MAP_COVER, "data/overworld/map_cover.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_SHIP, "data/overworld/ship.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_BACKGROUND, "data/overworld/overworld_background.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_DIRECTION_ARROW, "data/overworld/direction_arrow.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_TOWN, "data/overworld/town1.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_FOREST, "data/overworld/forest.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_FOREST2, "data/overworld/forest2.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_WIND_INDICATOR, "data/overworld/windindicator.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_TAILWIND, "data/overworld/tailwind.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_HEADWIND, "data/overworld/headwind.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_CLOUD_FIRST, "data/overworld/clouds/0.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_LAND, "data/overworld/land.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_POI, "data/overworld/poi.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_BARS_BACKGROUND, "data/overworld/bars_bg.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_MAP_BUTTON_LARGE, "data/overworld/mapbutton_large.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_JOURNAL_BUTTON_LARGE, "data/overworld/journalbutton_large.png"),
        SPRITE(SPRITES_OVERWORLD, OVERWORLD_IMAGE_OVERLAY, "data/overworld/overworld_overlay.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_LINE_H, "data/worldmap/line_h.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_LINE_V, "data/worldmap/line_v.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_EDGE1_LIGHT, "data/worldmap/edge1_light.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_EDGE1, "data/worldmap/edge1.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_EDGE2, "data/worldmap/edge2.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_CLEAR, "data/worldmap/clear1.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_EDGE3, "data/worldmap/edge3.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_UNDISCOVERED, "data/worldmap/undiscovered.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_EDGE2_LIGHT, "data/worldmap/edge2_light.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_EDGE3_LIGHT, "data/worldmap/edge3_light.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_EDGE4_LIGHT, "data/worldmap/edge4_light.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_EDGE5_LIGHT, "data/worldmap/edge5_light.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_CLOSE, "data/worldmap/close.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_ICONS, "data/worldmap/town.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_EDGE4, "data/worldmap/edge4.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_EDGE5, "data/worldmap/edge5.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_LAND_DETAIL, "data/worldmap/land_detail.png"),
        SPRITE(SPRITES_WORLDMAP, WORLDMAP_IMAGE_COMPASS, "data/worldmap/compass.png"),
        SPRITE(SPRITES_GUI, IMAGE_LOCATION_ARROW, "data/gui/location_arrow.png"),
        SPRITE(SPRITES_GUI, IMAGE_PICKUP_BACKGROUND, "data/map/overlay/pickup_indicator_bg.png"),
        SPRITE(SPRITES_GUI, IMAGE_ABOUT_TITLE, "data/gui/title_aboutscreen.png"),
        SPRITE(SPRITES_GUI, IMAGE_INV_ITEM_SELECTOR, "data/gui/inv_item_selector.png"),
        SPRITE(SPRITES_GUI, IMAGE_ADD_TO_INV, "data/gui/addtoinvbutton.png"),
        SPRITE(SPRITES_GUI, IMAGE_DETAIL_ARROW_DOWN, "data/gui/detailed_window_arrow_down.png"),
        SPRITE(SPRITES_GUI, IMAGE_ADD_TO_INV_OFF, "data/gui/addtoinvbutton_disabled.png"),
        SPRITE(SPRITES_GUI, IMAGE_DETAIL_ARROW_UP, "data/gui/detailed_window_arrow_up.png"),
        SPRITE(SPRITES_GUI, IMAGE_SINGLE_ITEM_BORDER, "data/gui/single_item_border.png"),
        SPRITE(SPRITES_GUI, IMAGE_CLOSE_SCREEN, "data/gui/close_screen_button.png"),
        SPRITE(SPRITES_GUI, IMAGE_PLAY_MUSIC, "data/gui/play_music_button.png"),
        SPRITE(SPRITES_GUI, IMAGE_PLAY_MUSIC_OFF, "data/gui/play_music_button_disabled.png"),
        SPRITE(SPRITES_GUI, IMAGE_MUTE, "data/gui/mute_button.png"),
        SPRITE(SPRITES_GUI, IMAGE_UNMUTE, "data/gui/unmute_button.png"),
        SPRITE(SPRITES_GUI, IMAGE_WEBSITE, "data/gui/website_button.png"),
        SPRITE(SPRITES_GUI, IMAGE_SOCIAL, "data/gui/twitter_button.png"),
        SPRITE(SPRITES_GUI, IMAGE_ITEM_FRAME_GREYED, "data/gui/equip_item_bg_inv_grayed.png"),
        SPRITE(SPRITES_GUI, IMAGE_UNARMED_FIST, "data/gui/unarmed_fist.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_UNEXPLORED, "data/map/unexplored-area.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_DISTANT, "data/map/distant-area.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_WAVES_HIGHLIGHT, "data/map/waves_highlight.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_WAVES_SHADOW, "data/map/waves_shadow.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_ICE_FIRST, "data/map/ice1.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_RAINDROP, "data/particles/rain.png"),
        SPRITE(SPRITES_EFFECTS, EFFECT_IMAGE_SNOWFLAKE, "data/particles/snowflake.png"),
        SPRITE(SPRITES_MAP, MAP_IMAGE_ICE_FIRST + 2, "data/map/ice3.png"),
    };
    // A wrong file or recorded index does not end the loop, so one run lists every such row. Only
    // an index past its group stops the test early, and the rows after it are then not looked at.
    for (const NamedSprite& named : names) {
        // The list is fetched anew for each row because neighbouring rows may belong to different
        // groups. Binding it to a const reference keeps it usable through the whole iteration,
        // even if the function were to return by value, so the reference taken into it below stays
        // valid.
        const std::vector<SpriteFileEntry>& files = spriteGroupFiles(named.group);
        // This has to be an ASSERT, which leaves the test at once, because the subscript below
        // does no bounds check of its own. In a group of three files, index 2 passes and index 3
        // fails, and an empty group fails even for index 0. The size is cast to int so that both
        // sides are signed; a mixed comparison would convert the index to unsigned.
        ASSERT_LT(named.index, static_cast<int>(files.size())) << named.name << " lies past its group";
        // Reads the entry by its position in the list, not by searching for its recorded index, so
        // the next check can compare the two. It relies on the assertion above for the upper
        // bound.
        const SpriteFileEntry& entry = files[static_cast<size_t>(named.index)];
        // The entry carries its own index besides its position in the list, and the two must
        // agree. If the entry in slot 5 recorded 6, this would fail even with the right file in
        // place. As an EXPECT it lets the file check run too, so a failure shows whether the
        // number, the file or both are off.
        EXPECT_EQ(entry.index, named.index) << named.name;
        // Making a std::string of the left side compares the characters. With two plain C strings
        // EXPECT_EQ would compare addresses, and equal paths stored in different places would
        // count as different.
        EXPECT_EQ(std::string(entry.file), named.file) << named.name;
    }
}

#undef SPRITE

// Works as SPRITE does, with the number's spelling kept for messages. It can stand before
// NamedSound because a macro body is not looked at until the macro is used, and by then the struct
// is declared. Its arguments must follow the order of that struct's fields.
#define SOUND(bank, number, file) NamedSound{bank, number, #number, file}

// The sound counterpart of NamedSprite: a place in a bank beside the file expected there. It too
// is filled by position from literals, so reordering its fields means changing SOUND as well.
struct NamedSound {
    // Selects the list that soundBankFiles returns. Numbers start again at 0 in each bank's list,
    // so a number has a meaning only together with its bank.
    int bank;
    // Subscript into the bank's list. No index recorded in the entry is compared for sounds, so
    // the position alone ties a name to its file.
    int number;
    // Spelling of the number argument, such as "AMBIENCE_THUNDER_FIRST + 1", which lets a failure
    // be traced to its row.
    const char* name;
    // The path expected in that slot, with its extension: a bank can mix .wav and .ogg files, and
    // a change of format alone makes the row fail.
    const char* file;
};

// Checks the sound names by position and file. The names are plain numbers, so a table entry that
// moves would make code using the name play another sound without any compile error; here it shows
// up as a wrong path.
TEST(SoundIds, EveryNameIsTheFileItSaysInsideItsBank) {
    // As with the sprites, the directory does not decide the bank: SOUND_QUEST_COMPLETE and
    // SOUND_NEW_LAND are effects although their files lie under data/music. AMBIENCE_THUNDER_FIRST
    // + 1 must be thunder2.wav, which holds only while the thunder files stay next to each other
    // in the bank. A name listed twice, as SOUND_DROP is, just repeats its check.
    const std::vector<NamedSound> names = {
        SOUND(SOUND_BANK_INTERFACE, UI_SOUND_CLICK, "data/sfx/click1.wav"),
        SOUND(SOUND_BANK_INTERFACE, UI_SOUND_LIST_SELECTION, "data/sfx/listselection.wav"),
        SOUND(SOUND_BANK_INTERFACE, UI_SOUND_END_TURN, "data/sfx/endturn.wav"),
        SOUND(SOUND_BANK_INTERFACE, UI_SOUND_PAGE, "data/sfx/page.wav"),
        SOUND(SOUND_BANK_INTERFACE, UI_SOUND_SCROLL, "data/sfx/scroll.wav"),
        SOUND(SOUND_BANK_AMBIENCE, AMBIENCE_EAGLE, "data/sfx/eagle.wav"),
        SOUND(SOUND_BANK_AMBIENCE, AMBIENCE_THUNDER_FIRST, "data/sfx/thunder1.wav"),
        SOUND(SOUND_BANK_AMBIENCE, AMBIENCE_THUNDER_FIRST + 1, "data/sfx/thunder2.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_DISEMBARK, "data/sfx/disembark.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_FOOTSTEP, "data/sfx/footstep.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_DROP, "data/sfx/drop.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_REST_COMPLETE, "data/sfx/restcomplete.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_DRINK, "data/sfx/drink.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_EAT, "data/sfx/eat.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_PICKUP, "data/sfx/pickup.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_TIMBER, "data/sfx/timber.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_RAIN, "data/sfx/rain.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_QUEST_COMPLETE, "data/music/questcomplete.ogg"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_VILLAGE_DISCOVERED, "data/music/villagediscovered.ogg"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_ATTACK_MELEE, "data/sfx/attack_melee.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_ATTACK_RANGED, "data/sfx/attack_ranged.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_BEAR_ATTACK, "data/sfx/bearattack.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_ARROW_LAND, "data/sfx/arrowland.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_NEW_LAND, "data/music/newland.ogg"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_LETTER_WRITING, "data/sfx/letterwriting.ogg"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_TOWN_EVENT, "data/sfx/townevent.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_ICE_CRACKING, "data/sfx/icecracking.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_NEXT_DIALOG, "data/sfx/nextdialog.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_FOOTSTEP_SNOW, "data/sfx/footstep_snow.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_DROP, "data/sfx/drop.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_JUMP_IN_WATER, "data/sfx/jumpinwater.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_GET_OUT_OF_WATER, "data/sfx/getoutofwater.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_FIRE_CRACKLING, "data/sfx/firecrackling.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_JUMP_IN_CAVE, "data/sfx/jumpincave.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_PUT_OUT_FIRE, "data/sfx/putoutfire.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_START_FIRE, "data/sfx/startfire.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_SWIMMING, "data/sfx/swimming.wav"),
        SOUND(SOUND_BANK_EFFECTS, SOUND_NEW_SYMBOL, "data/music/newsymbol.ogg"),
    };
    // A wrong file is reported and the loop goes on to the next row, while a number past its bank
    // ends the test there.
    for (const NamedSound& named : names) {
        // Looked up per row, since the rows run through several banks and each bank has a list of
        // its own.
        const std::vector<SoundFileEntry>& files = soundBankFiles(named.bank);
        // Must stop the test before the unchecked subscript on the next line. A bank of five files
        // accepts numbers up to 4, and number 5 is reported as past its bank.
        ASSERT_LT(named.number, static_cast<int>(files.size())) << named.name << " lies past its bank";
        // The string copy makes this a comparison of text and not of pointers. On failure the
        // message shows both paths, which usually tells how far the bank has shifted.
        EXPECT_EQ(std::string(files[static_cast<size_t>(named.number)].file), named.file) << named.name;
    }
}

#undef SOUND

// Two streams play the battle tune; the listed volume tells the combat stream from the other.
TEST(MusicTracks, EveryTrackIsItsStream) {
    // The struct has no name because only this array uses it, and the array's length follows from
    // its rows. No macro builds the rows, so each constant is written twice, once as a value and
    // once as text, and both must be changed together when a track is renamed.
    const struct {
        // Subscript into the single list of streams; there is no bank or group to choose first.
        int track;
        // Typed by hand and used only in failure messages, so a wrong spelling here misleads the
        // reader but does not change the result.
        const char* name;
        // Not enough on its own to identify a stream, since two streams can share one file; it is
        // checked together with the volume.
        const char* file;
        // Not unique by itself either: the menu and combat rows both expect 45. Only the pair of
        // file and volume singles out a stream, here battle.ogg at 45.
        float volume;
    } tracks[] = {
        {MUSIC_MENU, "MUSIC_MENU", "data/music/menu.ogg", 45.0f},
        {MUSIC_FIRST_TRACK, "MUSIC_FIRST_TRACK", "data/music/1.ogg", 54.0f},
        {MUSIC_DEATH, "MUSIC_DEATH", "data/music/death.ogg", 50.0f},
        {MUSIC_GAME_OVER, "MUSIC_GAME_OVER", "data/music/gameover.ogg", 30.0f},
        {MUSIC_COMBAT, "MUSIC_COMBAT", "data/music/battle.ogg", 45.0f},
    };
    // All tracks index this one list, so it is fetched once before the loop. Its entries have the
    // same type as those of the sound banks, but only this test looks at their volume.
    const std::vector<SoundFileEntry>& files = musicFiles();
    // The element type has to be deduced with auto because the struct has no name to write here.
    for (const auto& t : tracks) {
        // Guards the subscript below, so it must end the test and not merely record a failure. A
        // track equal to the number of streams is already too large.
        ASSERT_LT(t.track, static_cast<int>(files.size())) << t.name;
        // Kept as a reference because both the file and the volume of the same entry are compared
        // next.
        const SoundFileEntry& entry = files[static_cast<size_t>(t.track)];
        // Compares text, as in the tests above; for the combat track it passes on either of the
        // battle streams, so the volume still has to decide.
        EXPECT_EQ(std::string(entry.file), t.file) << t.name;
        // Exact equality is fine here: the expected volumes are small whole numbers, which a float
        // holds without rounding, so no tolerance is needed.
        EXPECT_EQ(entry.volume, t.volume) << t.name;
    }
}

} // namespace
