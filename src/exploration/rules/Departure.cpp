// Leaving the local map; see Departure.h.
#include "exploration/rules/Departure.h"

#include <cstdio>

#include "app/Game.h"
#include "core/persistence/VarStore.h"
#include "exploration/Logic.h"
#include "map/party/Character.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "ui/HudView.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace departure {

// Takes the party off the local map in two stages. sailOut answers the button by opening a
// scripted window or starting a screen transition, and does not leave the map itself.
// exitExplorationMode does the leaving: it saves the world, dissolves fights, settles who stays
// active and resets the controller.
constexpr float kTransitionFocus = 0.5f;

} // namespace departure
} // namespace

// With toSea false the state, windows and sailing are left alone, but saving, ending fights and
// the reset still happen. A member keeps MEMBER_ACTIVE only when aboard a vessel and not in a
// camp: vessel 2 with camp -1 stays active, vessel 2 with camp 5 does not.
void Departure::exitExplorationMode(Logic& logic, bool toSea) {
    std::printf("LOGIC::exitExplorationMode\n");
    Game* game = logic.game;
    if (!game) return;
    WorldInstance* world = logic.getWorld();
    Party* party = logic.getParty();
    WindowKit* windows = game->windows();
    if (world) world->saveAllSectors();

    game->fitViewportToSea();
    if (Viewport* viewport = logic.getViewport()) viewport->userControllable = true;
    if (HudView* hud = game->hud()) hud->setIsCursorVisible(true);

    if (toSea) game->setState(STATE_OVERWORLD);

    if (world)
        for (int i = 0, count = world->getAnimalCount(); i < count; ++i)
            if (Animal* animal = world->getAnimal(i)) animal->clearOpponents();
    if (party)
        for (Player* member : party->members) member->clearOpponents();
    logic.checkCombatEnd();
    if (party)
        for (Player* member : party->members) member->stopMoving(true);

    // Who stays ashore, or stays in a camp, no longer takes part in the expedition.
    if (party)
        for (Player* member : party->members)
            if (member->params && (member->params->vesselID == -1 || member->params->campID != -1))
                member->params->flags = uint16_t(member->params->flags & ~MEMBER_ACTIVE);

    if (toSea) {
        if (windows) {
            windows->closeAllWindows();
            game->hud()->buildHUD();
        }
        game->sailFromLocalMap();
    }
    // Comes last, since the steps above still reach the viewport and the combat check through the
    // controller.
    logic.reset();
}

void Departure::sailOut(Logic& logic) {
    Game* game = logic.game;
    WindowKit* windows = game ? game->windows() : nullptr;
    // Without a window kit the button does nothing, not even the transition.
    if (!windows) return;
    if (game->varStore && game->varStore->getBool("durazi_hired")) {
        windows->loadScriptedInterface("sailout", true);
        return;
    }
    game->screenFlow()->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_SAIL_OUT, departure::kTransitionFocus,
                            departure::kTransitionFocus);
}

} // namespace game
