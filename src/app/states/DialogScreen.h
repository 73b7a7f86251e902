#pragma once
// The conversation state: its content is the script table "DialogManager". Escape ends the
// conversation through a screen transition, after which the game returns to the town.
#include "app/states/GameState.h"

namespace game {

class DialogScreen : public GameState {
public:
    explicit DialogScreen(Game* game);

    // Escape ends the conversation (consumed); J toggles the journal (passed on).
    bool onEventSystem(const sf::Event& event) override;
    // The script's onClear, then the "end_dialog" transition.
    void onClear() override;
    // When the transition covers the screen: back to the town. Every event passes on.
    bool onEventGUI(const gui::Event& event) override;

    // Chooses the conversation: DialogManager.CurrentDialogKey = key.
    void setDialogKey(const char* key);
};

} // namespace game
