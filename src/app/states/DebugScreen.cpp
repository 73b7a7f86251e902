/*
 * Exercises one owned health record from the keyboard and prints the results to the console;
 * prepare must have run before a key has an effect, since without a record onEventSystem returns
 * at once.
 */
#include "app/states/DebugScreen.h"

#include <cstdio>

#include "map/party/Health.h"

namespace game {

DebugScreen::~DebugScreen() { delete testHealth; }

bool DebugScreen::onEventSystem(const sf::Event& event) {
    if (event.type != sf::Event::KeyReleased || !testHealth) return true;
    if (event.key.code == sf::Keyboard::H) {
        std::printf("Calculated health: %f\n", testHealth->getEffectiveHealth(100.0));
    } else if (event.key.code == sf::Keyboard::E) {
        std::printf("End turn.\n");
        testHealth->updateDiseases();
    } else if (event.key.code == sf::Keyboard::Num1 && event.key.control) {
        std::printf("Added fever\n");
        testHealth->addDisease(kDiseaseFever, 0);
    }
    return true;
}

bool DebugScreen::onEventGUI(const gui::Event&) { return true; }

void DebugScreen::prepare() {
    // Deleting null does nothing, so the first entry and a later one take the same path, and a
    // re-entry drops the diseases added before.
    delete testHealth;
    testHealth = new Health;
}

} // namespace game
