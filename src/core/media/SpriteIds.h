#pragma once
// Names for the sprites the code draws by position, one enum per sprite group. A position is
// bound to its image file in SpriteTables.cpp; scripts and saves use the same numbers, so none
// of these values may change. The GUI group, which most of the code draws from, names its
// sprites IMAGE_*; the other groups carry the group's name in the prefix.

// Positions in SPRITES_GUI.
enum GuiImage {
    IMAGE_CURSOR = 0,                // data/gui/cursor.png
    IMAGE_PANEL_CORNER = 1,          // data/gui/panel_corner.png
    IMAGE_SIDEBAR_TITLE = 2,         // data/gui/sidebar_title.png
    IMAGE_SEPARATOR_LEFT = 4,        // data/gui/separator_line_left.png
    IMAGE_SEPARATOR_RIGHT = 5,       // data/gui/separator_line_right.png
    IMAGE_SEPARATOR_LEFT_DARK = 6,   // data/gui/separator_line_left_dark.png
    IMAGE_VALUEBAR_CORNER = 9,       // data/gui/valuebar_corner.png
    IMAGE_VALUEBAR_END = 10,         // data/gui/valuebar_end.png
    IMAGE_LOCATION_ARROW = 12,       // data/gui/location_arrow.png
    IMAGE_CHECKMARK = 13,            // data/gui/accessory_checkmark.png
    IMAGE_TITLE = 14,                // data/menu/title.png
    IMAGE_LETTER_PANEL = 21,         // data/gui/lettercut.png
    IMAGE_GRAVESTONE = 22,           // data/gui/rip.png
    IMAGE_ATTR_TAB_ACTIVE = 30,      // data/gui/attr_tab_active.png
    IMAGE_ATTR_TAB_INACTIVE = 31,    // data/gui/attr_tab_inactive.png
    IMAGE_SKILLS_TAB_ACTIVE = 32,    // data/gui/skills_tab_active.png
    IMAGE_SKILLS_TAB_INACTIVE = 33,  // data/gui/skills_tab_inactive.png
    IMAGE_MAP_LAND = 36,             // data/gui/map/map_land.png
    IMAGE_MAP_LAND_SHADOW = 38,      // data/gui/map/map_land_shadow.png
    IMAGE_MAP_OBJECTS = 40,          // data/gui/map/map_objects.png
    IMAGE_SEPARATOR_RIGHT_DARK = 42, // data/gui/separator_line_right_dark.png
    IMAGE_PANEL_PARAMS = 49,         // data/gui/player_panel_params.png
    IMAGE_ACTIONS_TAB_ACTIVE = 53,   // data/gui/actions_tab_active.png
    IMAGE_ACTIONS_TAB_INACTIVE = 54, // data/gui/actions_tab_inactive.png
    IMAGE_ITEMS_TAB_ACTIVE = 61,     // data/gui/items_tab_active.png
    IMAGE_ITEMS_TAB_INACTIVE = 62,   // data/gui/items_tab_inactive.png
    IMAGE_INFO_TAB_ACTIVE = 63,      // data/gui/invinfo_tab_active.png
    IMAGE_INFO_TAB_INACTIVE = 64,    // data/gui/invinfo_tab_inactive.png
    IMAGE_PANEL_CORNER_2 = 65,       // data/gui/panel_corner_2.png
    IMAGE_WOODGRAIN_FIRST = 66,      // data/gui/woodgrain1.png .. woodgrain3.png
    IMAGE_BINOCULARS_AREA = 69,      // data/gui/binoculars_area.png
    IMAGE_BIG_PANEL = 73,            // data/gui/bigpanel.png
    IMAGE_SMALL_PANEL_B = 76,        // data/gui/smallpanel_b.png
    IMAGE_ARROW_UP = 79,             // data/gui/arrow_up.png
    IMAGE_ARROW_DOWN = 80,           // data/gui/arrow_down.png
    IMAGE_FACE_BACKGROUND = 81,      // data/gui/character_face_background.png
    IMAGE_SIDEBAR_CORNER = 82,       // data/gui/sidebar_corner_detail.png
    IMAGE_NOTIFICATION_BG = 83,      // data/gui/notification_bg.png
    IMAGE_DIALOG_HEADER = 84,        // data/gui/character_dialog_header.png
    IMAGE_BIG_PANEL_GREYED = 85,     // data/gui/bigpanel_grayed_out.png
    IMAGE_BIG_PANEL_B = 86,          // data/gui/bigpanel_b.png
    IMAGE_REGULAR_MEMBER = 92,       // data/gui/regular_member.png
    IMAGE_LEADER_MEMBER = 93,        // data/gui/leader_member.png
    IMAGE_ATTACK_ICON = 95,          // data/gui/attack_icon.png
    IMAGE_ARMOR_ICON = 96,           // data/gui/armor_icon.png
    IMAGE_INFO_ICON = 101,           // data/gui/info_icon.png
    IMAGE_DISCLOSURE = 106,          // data/gui/accessory_disclosure.png
    IMAGE_ABOUT_TITLE = 119,         // data/gui/title_aboutscreen.png
    IMAGE_CHECKMARK_DARK = 120,      // data/gui/accessory_checkmark_dark.png
    IMAGE_BACKPACK_BUTTON = 122,     // data/gui/backpack_button.png
    IMAGE_ITEM_FRAME = 123,          // data/gui/equip_item_bg.png
    IMAGE_INV_ITEM_SELECTOR = 127,   // data/gui/inv_item_selector.png
    IMAGE_XP_BAR = 128,              // data/gui/xpbar.png
    IMAGE_END_EXPEDITION = 129,      // data/gui/endexpeditionbutton.png
    IMAGE_EXPLORE_BUTTON = 132,      // data/gui/explorebutton.png
    IMAGE_END_EXPEDITION_OFF = 139,  // data/gui/endexpeditionbutton_disabled.png
    IMAGE_EQUIPMENT_VALUE_BG = 144,  // data/gui/equipment_numvalue_bg.png
    IMAGE_PICKUP_BACKGROUND = 145,   // data/map/overlay/pickup_indicator_bg.png
    IMAGE_ADD_TO_INV = 148,          // data/gui/addtoinvbutton.png
    IMAGE_DETAIL_ARROW_DOWN = 149,   // data/gui/detailed_window_arrow_down.png
    IMAGE_ADD_TO_INV_OFF = 150,      // data/gui/addtoinvbutton_disabled.png
    IMAGE_SUBSECTION = 151,          // data/gui/subsection.png
    IMAGE_BORDER_TOP = 152,          // data/screens/border_top.png; bottom, left and right follow
    IMAGE_BORDER_BOTTOM = 153,       // data/screens/border_bottom.png
    IMAGE_BORDER_LEFT = 154,         // data/screens/border_left.png
    IMAGE_BORDER_RIGHT = 155,        // data/screens/border_right.png
    IMAGE_BORDERED_WINDOW = 157,     // data/gui/detailed_window_bordered.png
    IMAGE_DETAIL_ARROW_UP = 158,     // data/gui/detailed_window_arrow_up.png
    IMAGE_INV_PLACEHOLDER = 160,     // data/gui/inv_panel_placeholder.png
    IMAGE_INV_BLINKER = 161,         // data/gui/inv_panel_blinker.png
    IMAGE_SINGLE_ITEM_BORDER = 163,  // data/gui/single_item_border.png
    IMAGE_CLOSE_SCREEN = 164,        // data/gui/close_screen_button.png
    IMAGE_BORDERED_SHADOW = 165,     // data/gui/detailed_window_bordered_shadow.png
    IMAGE_PRETTY_PANEL = 168,        // data/gui/pretty_panel.png
    IMAGE_PRETTY_SHADOW = 169,       // data/gui/pretty_panel_shadow.png
    IMAGE_PLAY_MUSIC = 175,          // data/gui/play_music_button.png
    IMAGE_PLAY_MUSIC_OFF = 176,      // data/gui/play_music_button_disabled.png
    IMAGE_MUTE = 177,                // data/gui/mute_button.png
    IMAGE_UNMUTE = 178,              // data/gui/unmute_button.png
    IMAGE_WEBSITE = 180,             // data/gui/website_button.png
    IMAGE_SOCIAL = 181,              // data/gui/twitter_button.png
    IMAGE_FANCY_BAR = 182,           // data/gui/fancybar.png
    IMAGE_PORTRAIT = 184,            // data/gui/sidebar_portrait.png
    IMAGE_PREVIOUS_MEMBER = 185,     // data/gui/prev_member.png
    IMAGE_NEXT_MEMBER = 186,         // data/gui/next_member.png
    IMAGE_NAME_ORNAMENT = 187,       // data/gui/separator_detail.png
    IMAGE_CROSS = 190,               // data/gui/accessory_x.png
    IMAGE_CLOSE_DIAMOND = 193,       // data/gui/close_button_diamond.png
    IMAGE_VERTICAL_SEPARATOR = 197,  // data/gui/vertical_separator.png
    IMAGE_ITEM_FRAME_GREYED = 205,   // data/gui/equip_item_bg_inv_grayed.png
    IMAGE_UNARMED_FIST = 206,        // data/gui/unarmed_fist.png
    IMAGE_CURSOR_ATTACK = 208,       // data/gui/cursor_attack.png
};

// Positions in SPRITES_MAP: the trees, bushes, rocks and cave objects a sector's map makes,
// the covers of unexplored and distant tiles, and the sea's waves and ice.
enum MapImage {
    MAP_IMAGE_WAVES_HIGHLIGHT = 15,   // data/map/waves_highlight.png
    MAP_IMAGE_TREE_SINGLE = 16,       // data/map/tree-single.png
    MAP_IMAGE_TREE_MULTIPLE_1 = 17,   // data/map/tree-multiple-1.png
    MAP_IMAGE_TREE_MULTIPLE_2 = 18,   // data/map/tree-multiple-2.png
    MAP_IMAGE_TREE_5 = 19,            // data/map/tree_5.png
    MAP_IMAGE_STONE_GRASS = 20,       // data/map/stone-grass.png
    MAP_IMAGE_STONE_WATER = 21,       // data/map/stone-water.png
    MAP_IMAGE_WAVES_SHADOW_2 = 24,    // data/map/waves_shadow_2.png
    MAP_IMAGE_UNEXPLORED = 25,        // data/map/unexplored-area.png
    MAP_IMAGE_WAVES_SHADOW = 26,      // data/map/waves_shadow.png
    MAP_IMAGE_PINETREES_1 = 27,       // data/map/pinetrees1.png; 2 and 3 follow
    MAP_IMAGE_FIRTREES_1 = 30,        // data/map/firtrees1.png; 2 and 3 follow
    MAP_IMAGE_MIXEDTREES_1 = 33,      // data/map/mixedtrees1.png; 2 to 5 follow
    MAP_IMAGE_DISTANT = 38,           // data/map/distant-area.png
    MAP_IMAGE_BUSH_1 = 39,            // data/map/bush1.png
    MAP_IMAGE_BUSH_2 = 40,            // data/map/bush2.png
    MAP_IMAGE_PINETREE_SINGLE = 42,   // data/map/pinetree_1.png
    MAP_IMAGE_WAVES_HIGHLIGHT_2 = 44, // data/map/waves_highlight_2.png
    MAP_IMAGE_ROPES = 45,             // data/map/ropes.png
    MAP_IMAGE_ICE_FIRST = 46,         // data/map/ice1.png; ice2 and ice3 follow
    MAP_IMAGE_GUARDIAN_EYE = 49,      // data/map/guardian_eye.png
    MAP_IMAGE_STALAGMITE = 56,        // data/map/caves/staglamite.png
    MAP_IMAGE_LIGHT_SHAFT = 59,       // data/map/caves/lightshaft.png
    MAP_IMAGE_SMALL_LIGHT_SHAFT = 62, // data/map/caves/lightshaftsmall.png
    MAP_IMAGE_MOSS_ROCK = 66,         // data/map/caves/mossrock.png
};

// Positions in SPRITES_OBJECTS.
enum ObjectImage {
    OBJECT_IMAGE_TENT = 4,           // data/objects/camp/tent.png
    OBJECT_IMAGE_CAMP_BASE = 6,      // data/objects/camp/base.png
    OBJECT_IMAGE_BEAR = 7,           // data/animals/bear/bear.png
    OBJECT_IMAGE_WOLF = 8,           // data/animals/wolf/wolf.png
    OBJECT_IMAGE_VILLAGE_FIRST = 10, // data/objects/village1.png, village2.png
    OBJECT_IMAGE_MARKER = 12,        // data/objects/marker.png
    OBJECT_IMAGE_TEMPLE_FIRST = 19,  // data/temples/stonetemple.png, owltemple.png
    OBJECT_IMAGE_HUT1 = 21,          // data/objects/hut1.png
    OBJECT_IMAGE_HUT2 = 22,          // data/objects/hut2.png
    OBJECT_IMAGE_SHELTER1 = 23,      // data/objects/shelter1.png
};

// Positions in SPRITES_EFFECTS: the ambient eagle, the weather's particles, the overlays of
// members at work and the cave spider.
enum EffectImage {
    EFFECT_IMAGE_EAGLE = 4,      // data/map/eagle.png
    EFFECT_IMAGE_RAINDROP = 10,      // data/particles/rain.png
    EFFECT_IMAGE_CAMPFIRE = 11,  // data/objects/camp/campfire.png
    EFFECT_IMAGE_CUTTING = 12,   // data/characters/states/cutting.png
    EFFECT_IMAGE_CLIMBING = 13,  // data/characters/states/climbing.png
    EFFECT_IMAGE_FISHING = 14,   // data/characters/states/fishing.png
    EFFECT_IMAGE_SNOWFLAKE = 17,    // data/particles/snowflake.png
    EFFECT_IMAGE_DIGGING = 19,   // data/characters/states/digging.png
    EFFECT_IMAGE_PICKAXING = 20, // data/characters/states/pickaxing.png
    EFFECT_IMAGE_CAVE_SPIDER = 22, // data/map/caves/spider_anim.png
    EFFECT_IMAGE_FISTING = 23,   // data/characters/states/fisting.png
};

// Positions in SPRITES_TOWN.
enum TownImage {
    TOWN_IMAGE_SUPPLY_STORE = 11, // data/town/supplystore.png
    TOWN_IMAGE_BACKGROUND = 45, // data/town/background.png
};

// Positions in SPRITES_INTRO.
enum IntroImage {
    INTRO_IMAGE_SPEECH_BUBBLE = 1, // data/intro/speechbubble.png
};

// Positions in SPRITES_NOTIFICATIONS: the icons of the notification log.
enum NotificationIcon {
    NOTIFICATION_ICON_GENERAL = 0, // data/gui/notifications/notification_general.png
    NOTIFICATION_ICON_EAT = 1,     // data/gui/notifications/notification_eat.png
    NOTIFICATION_ICON_DRINK = 2,   // data/gui/notifications/notification_drink.png
    NOTIFICATION_ICON_MUSIC = 3,   // data/gui/notifications/notification_music.png
};

// Positions in SPRITES_OVERWORLD: the sailing map, its clouds, overlay and panel.
enum OverworldImage {
    OVERWORLD_IMAGE_MAP_COVER = 0,            // data/overworld/map_cover.png
    OVERWORLD_IMAGE_SHIP = 1,                 // data/overworld/ship.png
    OVERWORLD_IMAGE_BACKGROUND = 2,           // data/overworld/overworld_background.png
    OVERWORLD_IMAGE_DIRECTION_ARROW = 3,      // data/overworld/direction_arrow.png
    OVERWORLD_IMAGE_TOWN = 4,                 // data/overworld/town1.png
    OVERWORLD_IMAGE_FOREST = 5,               // data/overworld/forest.png
    OVERWORLD_IMAGE_FOREST2 = 6,              // data/overworld/forest2.png
    OVERWORLD_IMAGE_WIND_INDICATOR = 7,       // data/overworld/windindicator.png
    OVERWORLD_IMAGE_TAILWIND = 8,             // data/overworld/tailwind.png
    OVERWORLD_IMAGE_HEADWIND = 9,             // data/overworld/headwind.png
    OVERWORLD_IMAGE_CLOUD_FIRST = 10,         // data/overworld/clouds/0.png; each cloud, then its shadow
    OVERWORLD_IMAGE_LAND = 20,                // data/overworld/land.png
    OVERWORLD_IMAGE_POI = 21,                 // data/overworld/poi.png
    OVERWORLD_IMAGE_BARS_BACKGROUND = 22,     // data/overworld/bars_bg.png
    OVERWORLD_IMAGE_MAP_BUTTON_LARGE = 23,    // data/overworld/mapbutton_large.png
    OVERWORLD_IMAGE_JOURNAL_BUTTON_LARGE = 24, // data/overworld/journalbutton_large.png
    OVERWORLD_IMAGE_OVERLAY = 25,             // data/overworld/overworld_overlay.png
};

// Positions in SPRITES_BINOCULARS: the binoculars view at sea.
enum BinocularsImage {
    BINOCULARS_IMAGE_SHADOW_DITHER = 0,        // data/binoculars_view/shadow_dither.png
    BINOCULARS_IMAGE_SKY_GRADIENT = 1,         // data/binoculars_view/sky_gradient.png
    BINOCULARS_IMAGE_SHADOW_DITHER_WINTER = 2, // data/binoculars_view/shadow_dither_winter.png
    BINOCULARS_IMAGE_TREES = 3,                // data/binoculars_view/trees.png
    BINOCULARS_IMAGE_GLARE = 4,                // data/binoculars_view/binoculars_glare.png
};

// Positions in SPRITES_WORLDMAP: the world map's land cells, lines, icons and frame.
enum WorldMapImage {
    WORLDMAP_IMAGE_LINE_H = 0,            // data/worldmap/line_h.png
    WORLDMAP_IMAGE_LINE_V = 1,            // data/worldmap/line_v.png
    WORLDMAP_IMAGE_EDGE1_LIGHT = 3,       // data/worldmap/edge1_light.png
    WORLDMAP_IMAGE_EDGE1 = 4,             // data/worldmap/edge1.png
    WORLDMAP_IMAGE_EDGE2 = 5,             // data/worldmap/edge2.png
    WORLDMAP_IMAGE_CLEAR = 6,             // data/worldmap/clear1.png
    WORLDMAP_IMAGE_EDGE3 = 7,             // data/worldmap/edge3.png
    WORLDMAP_IMAGE_UNDISCOVERED = 8,      // data/worldmap/undiscovered.png
    WORLDMAP_IMAGE_EDGE2_LIGHT = 13,      // data/worldmap/edge2_light.png
    WORLDMAP_IMAGE_EDGE3_LIGHT = 16,      // data/worldmap/edge3_light.png
    WORLDMAP_IMAGE_EDGE4_LIGHT = 17,      // data/worldmap/edge4_light.png
    WORLDMAP_IMAGE_EDGE5_LIGHT = 18,      // data/worldmap/edge5_light.png
    WORLDMAP_IMAGE_CLOSE = 20,            // data/worldmap/close.png
    WORLDMAP_IMAGE_ICONS = 21,            // data/worldmap/town.png
    WORLDMAP_IMAGE_EDGE4 = 22,            // data/worldmap/edge4.png
    WORLDMAP_IMAGE_EDGE5 = 23,            // data/worldmap/edge5.png
    WORLDMAP_IMAGE_LAND_DETAIL = 24,      // data/worldmap/land_detail.png
    WORLDMAP_IMAGE_COMPASS = 25,          // data/worldmap/compass.png
};
