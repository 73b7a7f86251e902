#pragma once
// Leaving the local map: for the sea (the sail-out button, a hired guide's window or the
// transition, then the overworld) or for another state. The controller holds one.
#include "ui/GuiIds.h"

namespace game {

class Logic;

class Departure {
public:
    // The HUD's sail-out button.
    static constexpr int kSailOutButtonId = GUI_ID_END_EXPEDITION;

    // Leaves the local map (for the sea with true): saves the sectors, ends every fight,
    // leaves members in camps behind, closes all windows, builds the HUD of the overworld and
    // enters it.
    void exitExplorationMode(Logic& logic, bool toSea);
    // The sail-out button: with the guide hired its window asks first, else the transition
    // to the sea starts.
    void sailOut(Logic& logic);
};

} // namespace game
