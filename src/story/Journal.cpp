#include "story/Journal.h"

#include "app/Game.h"
#include "script/LuaCalls.h"
#include "ui/ScreenFlow.h"

namespace game {

bool Journal::isActive() {
    if (!game || !game->luaState || !game->luaHandler) return false;
    return scriptHookIsTrue(game->luaState, "Journal", "isActive");
}

bool Journal::onEventSystem(const sf::Event& event) {
    if (event.type != sf::Event::KeyPressed || event.key.code != sf::Keyboard::Escape || !isActive()) return true;
    if (game && game->screenFlow()) game->screenFlow()->toggleJournal();
    return false;
}

bool Journal::onEventGUI(const gui::Event& event) { return true; }

} // namespace game
