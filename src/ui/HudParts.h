#pragma once
// What the files that build the HUD share: the positions of the interface images they draw
// and two measurements of placed widgets.
#include "gui/Text.h"
#include "gui/Widget.h"

namespace game {

// Positions in the GUI image group.
enum HudImage {
    IMAGE_PANEL_CORNER = 1,        // data/gui/panel_corner.png
    IMAGE_SIDEBAR_TITLE = 2,       // data/gui/sidebar_title.png
    IMAGE_GRAVESTONE = 22,         // data/gui/rip.png
    IMAGE_ATTR_TAB_ACTIVE = 30,    // data/gui/attr_tab_active.png
    IMAGE_ATTR_TAB_INACTIVE = 31,
    IMAGE_SKILLS_TAB_ACTIVE = 32,  // data/gui/skills_tab_active.png
    IMAGE_SKILLS_TAB_INACTIVE = 33,
    IMAGE_PANEL_PARAMS = 49,       // data/gui/player_panel_params.png
    IMAGE_ACTIONS_TAB_ACTIVE = 53, // data/gui/actions_tab_active.png
    IMAGE_ACTIONS_TAB_INACTIVE = 54,
    IMAGE_ITEMS_TAB_ACTIVE = 61,   // data/gui/items_tab_active.png
    IMAGE_ITEMS_TAB_INACTIVE = 62,
    IMAGE_INFO_TAB_ACTIVE = 63,    // data/gui/invinfo_tab_active.png
    IMAGE_INFO_TAB_INACTIVE = 64,
    IMAGE_PANEL_CORNER_2 = 65,     // data/gui/panel_corner_2.png
    IMAGE_WOODGRAIN_FIRST = 66,    // data/gui/woodgrain1.png .. woodgrain3.png
    IMAGE_REGULAR_MEMBER = 92,     // data/gui/regular_member.png
    IMAGE_LEADER_MEMBER = 93,      // data/gui/leader_member.png
    IMAGE_BACKPACK_BUTTON = 122,   // data/gui/backpack_button.png
    IMAGE_ITEM_FRAME = 123,        // data/gui/equip_item_bg.png
    IMAGE_XP_BAR = 128,            // data/gui/xpbar.png
    IMAGE_END_EXPEDITION = 129,    // data/gui/endexpeditionbutton.png
    IMAGE_END_EXPEDITION_OFF = 139,
    IMAGE_INV_PLACEHOLDER = 160,   // data/gui/inv_panel_placeholder.png
    IMAGE_INV_BLINKER = 161,       // data/gui/inv_panel_blinker.png
    IMAGE_PORTRAIT = 184,          // data/gui/sidebar_portrait.png
    IMAGE_PREVIOUS_MEMBER = 185,   // data/gui/prev_member.png
    IMAGE_NEXT_MEMBER = 186,       // data/gui/next_member.png
    IMAGE_NAME_ORNAMENT = 187,     // data/gui/separator_detail.png
};

// The width of a text's first line as drawn, 0 when it has none.
inline int firstLineWidth(const gui::Text* text) {
    return text && text->getLineCount() > 0 ? text->getLineSize(0).x : 0;
}

// Where a widget's top edge lies in its parent.
inline int topOf(const gui::Widget* widget) { return widget->y + widget->offsetY; }

} // namespace game
