// Key M opens the world map centred on the selected member's tile, but not in the tutorial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PartyMember.h"
#include "app/Game.h"
#include "exploration/Logic.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "ui/GUI.h"
#include "ui/worldmap/WorldMap.h"

using namespace game;

namespace {

struct RecordingMap : WorldMap {
    using WorldMap::WorldMap;
    void centerOn(int tileX, int tileY) override { calls.push_back("centre " + std::to_string(tileX) + "," + std::to_string(tileY)); }
    void open() override { calls.push_back("open"); }
    std::vector<std::string> calls;
};

TEST(WorldMapKey, MOpensTheMapOnTheSelectedMembersTileOutsideTheTutorial) {
    Game game;
    game.party = new Party(&game);
    game.logic = new Logic(&game);
    auto* map = new RecordingMap(game.interfaceHost());
    game.worldMap = map;
    for (float x : {40.0f, 330.0f}) {
        Player* member = testsupport::addPartyMember(game);
        member->x = x;
        member->y = 1000.0f; // tile 31
    }
    game.party->selected = 1;

    sf::Event m{};
    m.type = sf::Event::KeyPressed;
    m.key.code = sf::Keyboard::M;
    sf::Event other = m;
    other.key.code = sf::Keyboard::N;

    struct Case {
        int state;
        const sf::Event* event;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {STATE_EXPLORATION, &m, {"centre 10,31", "open"}},
        {STATE_EXPLORATION, &other, {}},
        {STATE_TUTORIAL, &m, {}},
        // Wherever else the controller hears M (at sea the overworld takes it first).
        {STATE_TOWN, &m, {"centre 10,31", "open"}},
    };
    for (const Case& c : cases) {
        map->calls.clear();
        game.state = c.state;
        EXPECT_TRUE(game.logic->onEventSystem(*c.event));
        EXPECT_EQ(map->calls, c.want) << c.state;
    }

    // While a transition runs (a fall into the cave, a load, sailing out), M waits for it.
    game.gui = new GUI(game.interfaceHost());
    game.gui->transitionActive = true;
    map->calls.clear();
    game.state = STATE_EXPLORATION;
    EXPECT_TRUE(game.logic->onEventSystem(m));
    EXPECT_TRUE(map->calls.empty());
}

} // namespace
