#include "app/states/DebugScreen.h"

namespace game {

// The test record is made by prepare() once health records exist; until then there is none to
// free and the keys have nothing to act on.
DebugScreen::~DebugScreen() = default;

bool DebugScreen::onEventSystem(const sf::Event&) { return true; }

bool DebugScreen::onEventGUI(const gui::Event&) { return true; }

void DebugScreen::prepare() {}

} // namespace game
