// Character creation in the town's character window.
#include "towns/Town.h"

namespace game {

void Town::newRandomName() {}
void Town::rerollAttributes() {}
void Town::nextProfession() {}
void Town::removeSkill(int) {}
void Town::changeAttribute(int, int) {}
void Town::confirmCharacter() {}
void Town::cancelCharacterCreation() {}
void Town::completeCharacter() {}
void Town::setAppearance(gui::Widget*) {}

} // namespace game
