/*
 * Ends a scripted conversation in two steps: Escape runs the script's onClear and starts a
 * dissolve, and the town becomes the active state once that transition reports the screen covered.
 * The swap is therefore hidden from the player.
 */
#include "app/states/DialogScreen.h"

#include "app/Game.h"
#include "core/Helpers.h"
#include "script/ScriptHost.h"
#include "towns/Town.h"
#include "ui/GuiIds.h"
#include "ui/ScreenFlow.h"

namespace game {

DialogScreen::DialogScreen(Game* owner) {
    game = owner;
    tableName = "DialogManager";
}

// Replaces the base handler without calling it, so key events do not reach the script's
// onEventSystem from here.
bool DialogScreen::onEventSystem(const sf::Event& event) {
    if (event.type != sf::Event::KeyPressed) return true;
    if (event.key.code == sf::Keyboard::Escape) {
        onClear();
        return false;
    }
    if (event.key.code == sf::Keyboard::J && game && game->screenFlow()) game->screenFlow()->toggleJournal();
    return true;
}

void DialogScreen::onClear() {
    GameState::onClear();
    if (game && game->screenFlow())
        game->screenFlow()->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, hash("end_dialog"), 0.5f, 0.5f);
}

bool DialogScreen::onEventGUI(const gui::Event& event) {
    if (event.type == gui::EVENT_TRANSITION_COVERED && game) {
        // The state is switched before enterTown, which then runs with the town already current.
        game->setState(STATE_TOWN);
        // The town refreshes its screen after the conversation.
        if (game->townState) game->townState->enterTown(TOWN_ENTER_AFTER_CONVERSATION);
    }
    return true;
}

void DialogScreen::setDialogKey(const char* key) {
    // The key goes through the Lua API, never into Lua source text.
    setScriptTableField(game ? game->luaState : nullptr, tableName, "CurrentDialogKey", key);
}

} // namespace game
