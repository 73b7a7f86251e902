#include "exploration/Logic.h"

#include <cmath>
#include <cstdio>

#include "app/Game.h"
#include "ui/GUI.h"

namespace game {

Logic::Logic(Game* game) : game(game) {}

Logic::~Logic() = default;

bool Logic::onEventSystem(const sf::Event& event) { return true; }

void Logic::update() {}

bool Logic::onEventGUI(const gui::Event& event) {
    if (event.type == gui::EVENT_TRANSITION_COVERED && event.param1 == TRANSITION_ID_WORLD_GENERATED && game) {
        std::printf("NEW_GAME_NOISE_GENERATED\n");
        game->startNewGame(1, true);
    }
    return true;
}

void Logic::pathStep(DynamicMapObject* object, int fromX, int fromY, int toX, int toY) {}

void Logic::characterChanged(Character* character) { hudDirty = 1; }

void Logic::characterActionEnded(Character* character) {}

void Logic::registerFields(bool saving, int version) { fieldList.clear(); }

void Logic::serialize(SaveStream& stream, int version) { stream.writeInt32(kTag); }

void Logic::deserialize(SaveStream& stream, int version) {}

void Logic::reset() {}

void Logic::clearLeftMouseDown() { leftMouseDown = 0; }

void Logic::clearRightMouseDown() { rightMouseDown = 0; }

void Logic::endCharacterAction(Character* character) {}

PathFinder* Logic::getPathFinder() const { return game ? game->pathFinder : nullptr; }
WorldInstance* Logic::getWorld() const { return game ? game->world : nullptr; }
Party* Logic::getParty() const { return game ? game->party : nullptr; }
Viewport* Logic::getViewport() const { return game ? game->viewport : nullptr; }

void Logic::updateObjects(float dt) {}

void Logic::handleMapLeftRelease(int screenX, int screenY) {}

int32_t xpForLevel(int level) { return 0; }

void getLevelXpBounds(Player* member, double* lower, double* upper) {}

} // namespace game
