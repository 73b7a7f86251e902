#pragma once
// Base of the states whose logic lives in a Lua table named after the state. Each hook forwards
// to that table unless a subclass overrides it; a missing table or a failing script never ends
// the game.
#include "core/SystemEventReceiver.h"
#include "core/persistence/Serializable.h"
#include "gui/Event.h"

struct lua_State;

namespace game {

struct SaveStream;

class Game;

class GameState : public SystemEventReceiver, public gui::EventReceiver, public Serializable {
public:
    GameState() = default;
    ~GameState() override = default;

    // tableName.onEventSystem(event): a true result passes the event on, false or nothing consumes it.
    bool onEventSystem(const sf::Event& event) override;
    // tableName.onInit(n): 0 when the hook ran, else the script library's status (a hook that
    // does not exist counts as a failed call). Errors are dropped.
    virtual int onInit(int n);
    // tableName.onClear()
    virtual void onClear();
    // tableName.onDraw(): as onInit.
    virtual int onDraw();
    // tableName.onUpdate(dt), dt rounded to six decimal places.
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
    // The script state the hooks run in: the game's, null without a game. A state that holds a
    // host of its own in place of the game answers from that host.
    virtual lua_State* scriptState() const;
};

} // namespace game
