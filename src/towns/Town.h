#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the towns subsystem replaces it with merchant, tavern and harbour. The town draws, updates
// and handles events in its own code; only onInit and onClear go to the script table "Town".
#include "app/states/GameState.h"
#include "map/Inventory.h"

namespace game {

constexpr int kTownCount = 3;

class Town : public GameState {
public:
    explicit Town(Game* owner) {
        game = owner;
        tableName = "Town";
    }

    bool onEventSystem(const sf::Event& event) override { return true; }
    bool onEventGUI(const gui::Event& event) override { return true; }
    void onUpdate(float dt) override {}
    int onDraw() override { return 0; }
    // Closes the town's windows, clears the party and closes all windows.
    virtual void reset() {}
    // 0-2 arrives in that town; -1 after loading, -3 after a conversation; -4 rebuilds the
    // town screen's own interface after the HUD was rebuilt, without arriving.
    virtual void enterTown(int index) {}
    // Kind 0: the character window (id 9001) for the newest member.
    virtual void showCharacterWindow(int kind) {}

    // The supplies of the town the party is in, or null outside one.
    Inventory* currentSupplies() {
        return currentTown >= 0 && currentTown < kTownCount ? &supplies[currentTown] : nullptr;
    }

    // Each town's supplies, which the party's resource counts reach in town. Stand-in until the
    // towns land: empty, and not saved yet.
    Inventory supplies[kTownCount];
    int currentTown = -1;

    void registerFields(bool saving, int version) override { fieldList.clear(); }
    void serialize(SaveStream& stream, int version) override { stream.writeInt32(SERIALIZE_TOWN); }
    void deserialize(SaveStream& stream, int version) override {}
};

} // namespace game
