#pragma once
// Base of the states whose logic lives in a Lua table named after the state. Each hook forwards
// to that table unless a subclass overrides it; a missing table or a failing script never ends
// the game.
#include "app/SystemEventReceiver.h"
#include "app/core/persistence/Serializable.h"
#include "gui/Event.h"

namespace game {

struct SaveStream;

class Game;

class GameState : public SystemEventReceiver, public gui::EventReceiver, public Serializable {
public:
    GameState() = default;
    ~GameState() override = default;

    // tableName.onEventSystem(event): a true result passes the event on, false or nothing consumes it.
    bool onEventSystem(const sf::Event& event) override;
    // "%s.onInit(%d)": 0 when the chunk loaded and ran, else the script library's status.
    virtual int onInit(int n);
    // "%s.onClear()"
    virtual void onClear();
    // "%s.onDraw()": as onInit.
    virtual int onDraw();
    // "%s.onUpdate(%f)"
    virtual void onUpdate(float dt);
    // tableName.onEventGUI(event), with the result rule of onEventSystem.
    bool onEventGUI(const gui::Event& event) override;

    // The scripted states save nothing of their own.
    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;

    Game* game = nullptr;
    // The global Lua table the hooks go to; null: every hook does nothing and events pass on.
    const char* tableName = nullptr;

protected:
    // Loads and runs a formatted chunk; errors are dropped and the stack is left as it was.
    int runChunk(const char* chunk);
};

} // namespace game
