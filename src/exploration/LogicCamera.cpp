// The camera on the local map (following, edge and key scrolling, the loaded region around
// the view) and what the controller draws between the map's layers: particles, the binoculars
// sweep, members at work, the ambient eagle.
#include "app/Game.h"
#include "exploration/Logic.h"
#include "map/MapObject.h"
#include "map/Party.h"
#include "map/Player.h"
#include "map/Viewport.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// The click clock restarts low before it could lose its precision.
constexpr float kClickClockLimit = 9999.0f;

} // namespace

void Logic::objectMoved(DynamicMapObject* object, float dx, float dy) {}

void Logic::keyboardScroll() {}

void Logic::mouseEdgeScroll() {
    if (!game || game->paused) return;
    clickClock += game->getFrameTime();
    if (clickClock > kClickClockLimit) clickClock = 1.0f;
}

void Logic::updateVisibleRegion(bool force) {}

void Logic::onMemberSelected(Player* member) {}

void Logic::queueVisibleMembers() {}

void Logic::drawMapLayer(int pass) {}

void Logic::startBirdFlight() {}

void Logic::updateBird() {}

void Logic::applySeasonToObjects() {}

} // namespace game
