// The context action menu of the local map: what the selected member can do with the clicked
// tile and its objects, and carrying out the chosen row.
#include "exploration/Logic.h"

namespace game {

bool Logic::handleRightClick(const sf::Event& event) { return true; }
void Logic::populateContextSensitiveActionMenu() {}
bool Logic::handleContextAction(unsigned rowIndex) { return true; }

} // namespace game
