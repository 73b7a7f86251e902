// The tavern's party window.
#include "towns/Town.h"

namespace game {

void Town::showPartyWindow() {}
void Town::createPartyMember() {}
void Town::askDismissSelectedMember() {}
void Town::dismissSelectedMember() {}
void Town::showPartyAddSkillWindow() {}
void Town::refreshPartyList(gui::Widget*) {}

} // namespace game
