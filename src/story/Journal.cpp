/*
 * Turns Escape into the journal's toggle, asking the script afresh at each press whether the
 * journal is open; such a press is swallowed even when no screen flow exists.
 */
#include "story/Journal.h"

#include "script/LuaCalls.h"
#include "story/StoryHost.h"
#include "ui/ScreenFlow.h"

namespace game {

bool Journal::isActive() {
    lua_State* L = scriptState();
    if (!L) return false;
    return scriptHookIsTrue(L, "Journal", "isActive");
}

bool Journal::onEventSystem(const sf::Event& event) {
    if (event.type != sf::Event::KeyPressed || event.key.code != sf::Keyboard::Escape || !isActive()) return true;
    if (story && story->screenFlow()) story->screenFlow()->toggleJournal();
    return false;
}

bool Journal::onEventGUI(const gui::Event& event) { return true; }

} // namespace game
