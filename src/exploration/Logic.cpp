#include "exploration/Logic.h"

#include <cstdio>

#include "app/Game.h"
#include "ui/GUI.h"

namespace game {

bool Logic::onEventGUI(const gui::Event& event) {
    if (event.type == gui::EVENT_TRANSITION_COVERED && event.param1 == TRANSITION_ID_WORLD_GENERATED && game) {
        std::printf("NEW_GAME_NOISE_GENERATED\n");
        game->startNewGame(1, true);
    }
    return true;
}

} // namespace game
