#pragma once
// The journal: a scripted state, the script table "Journal". It is second in both receiver
// lists of every state; while it is open the frame draws it instead of the state's interface.
#include "app/states/GameState.h"

namespace game {

class StoryHost;

class Journal : public GameState {
public:
    // A scripted state of the game `owner`, which it asks for the journal's window as its story
    // host: the caller, which knows the game, hands over the one pointer as both.
    template <class Owner>
    explicit Journal(Owner* owner) : story(owner) {
        game = owner;
        tableName = "Journal";
    }

    // The truth of Journal.isActive(); false without a script state or when the hook is
    // missing or fails.
    virtual bool isActive();

    // Escape while the journal is open toggles it (the tutorial's toggle does nothing) and is
    // consumed; every other event passes on.
    bool onEventSystem(const sf::Event& event) override;
    // GUI events pass on without reaching the script table.
    bool onEventGUI(const gui::Event& event) override;

private:
    StoryHost* story;
};

} // namespace game
