#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the sea-travel subsystem replaces it with sailing under the wind. The overworld draws,
// updates and handles events in its own code; only onInit and onClear go to the script table
// "Overworld".
#include <cstdint>
#include <vector>

#include "app/states/GameState.h"

namespace game {

// A ship of the sailing map; its position in quarter tiles.
struct SShipRepresentation {
    float x = 0.0f;
    float y = 0.0f;
};

class Overworld : public GameState {
public:
    explicit Overworld(Game* owner) {
        game = owner;
        tableName = "Overworld";
    }

    bool onEventSystem(const sf::Event& event) override { return true; }
    bool onEventGUI(const gui::Event& event) override { return true; }
    void onUpdate(float dt) override {}
    int onDraw() override { return 0; }
    // Removes ships, clouds and wind affectors; with true also rebuilds the sailing panel.
    virtual void clear(bool withPanel) {}
    // Kind 0 after loading, 2 back from the local map, 3 (town -1) only rebuilds the sailing
    // panel after the HUD was rebuilt.
    virtual void enter(int kind, int town) {}
    // Clears the saved 512 x 512 grid.
    virtual void clearGrid() {}

    // Set from the clock at a new game.
    uint32_t seed = 0;
    // The fleet on the sailing map, which the world map shows when opened at sea; empty until
    // sailing fills it.
    std::vector<SShipRepresentation> ships;

    void registerFields(bool saving, int version) override { fieldList.clear(); }
    void serialize(SaveStream& stream, int version) override { stream.writeInt32(SERIALIZE_OVERWORLD); }
    void deserialize(SaveStream& stream, int version) override {}
};

} // namespace game
