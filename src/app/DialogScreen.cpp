#include "app/DialogScreen.h"

#include "app/Game.h"
#include "app/Helpers.h"
#include "script/ScriptHost.h"

namespace game {

DialogScreen::DialogScreen(Game* owner) {
    game = owner;
    tableName = "DialogManager";
}

bool DialogScreen::onEventSystem(const sf::Event& event) {
    if (event.type != sf::Event::KeyPressed) return true;
    if (event.key.code == sf::Keyboard::Escape) {
        onClear();
        return false;
    }
    if (event.key.code == sf::Keyboard::J) {
        // The journal is toggled here once the GUI offers toggleJournal.
    }
    return true;
}

void DialogScreen::onClear() {
    GameState::onClear();
    // The screen transition (type 1, delay 0, callback hash("end_dialog"), focus (0.5, 0.5))
    // starts here once the GUI runs screen transitions.
}

bool DialogScreen::onEventGUI(const gui::Event& event) {
    if (event.type == gui::EVENT_TRANSITION_COVERED && game) {
        game->setState(STATE_TOWN);
        // The town refreshes its screen after the conversation (Town::enterTown(-3)) once the
        // town exists.
    }
    return true;
}

void DialogScreen::setDialogKey(const char* key) {
    // The key goes through the Lua API, never into Lua source text.
    setScriptTableField(game ? game->luaState : nullptr, tableName, "CurrentDialogKey", key);
}

} // namespace game
