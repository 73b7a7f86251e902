#pragma once
// Every host and web address the game ever contacts or opens, in one place.

namespace game {

// The server asked once per run whether a newer build exists (plain HTTP, default port).
inline constexpr const char* kUpdateHost = "update.derorariv.example";
inline constexpr unsigned short kUpdatePort = 80;

// Pages opened in the player's browser.
inline constexpr const char* kWebSiteAddress = "https://www.derorariv.example/";
inline constexpr const char* kForumAddress = "https://forum.derorariv.example/";
inline constexpr const char* kSocialPageAddress = "https://social.derorariv.example/derorariv";
// The game's name on that social service, shown on the title screen as the link to the page.
inline constexpr const char* kSocialHandle = "@derorariv";

} // namespace game
