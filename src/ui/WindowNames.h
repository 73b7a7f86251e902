#pragma once
// The names of the windows (and their parts) that more than one file finds by id, written
// once: a window's id is hash(name) of the name its layout file gives it.
namespace game {

// The selected member's inventory window (layout "master_inv").
constexpr const char* kInventoryWindowName = "invWnd";
// The level-up window (layout "levelup").
constexpr const char* kLevelUpWindowName = "lvlUpWnd";
// The add-skill window (layout "train_on_expd") and its list of skills.
constexpr const char* kAddSkillWindowName = "addSkillWnd";
constexpr const char* kAddSkillListName = "addSkillList";

} // namespace game
