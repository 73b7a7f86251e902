// Animals that a sector's loader asks for are placed while the main thread moves the party:
// the free-spot search, which reads the party, runs on the main thread only.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <thread>

#include "PartyMember.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "exploration/Logic.h"
#include "exploration/rules/Animals.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Animal.h"
#include "world/WorldInstance.h"

using namespace game;

THREAD_SUITE(SectorStreamingThreads);

TEST(SectorStreamingThreads, LoaderAnimalsTakeAFreeSpotBesideTheParty) {
    testsupport::TempDir folder;
    sf::Image image;
    image.create(192, 128, sf::Color(0, 0, 0, 128));
    image.setPixel(9, 4, sf::Color(4, 200, 0, 255)); // a bear on tile (9, 4)
    ASSERT_TRUE(image.saveToFile(folder.file("m_0_0.png")));

    Game game;
    game.state = STATE_EXPLORATION;
    game.season = 0;
    game.logic = new Logic(&game);
    game.party = new Party(&game);
    Player* member = testsupport::addPartyMember(game);
    game.world = new WorldInstance(&game);
    WorldInstance& world = *game.world;
    world.setWorldSize(256, 256);
    world.scratchFolder = folder.path().string() + "/";

    const float centreX = 9 * 32 + 16, centreY = 4 * 32 + 16;
    // Already there when the loader starts: a load may finish before the first poll.
    member->setPosition(centreX, centreY);
    world.updateVisibleArea(0, 0, 100, 100, false);
    // The member paces about the tile's centre while the loader runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int frame = 0; !world.allSectorsLoaded(); ++frame) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        member->setPosition(centreX + float(frame % 3 - 1), centreY);
        std::this_thread::yield();
    }
    ASSERT_EQ(world.getAnimalCount(), 1);
    const Animal* bear = world.getAnimal(0);
    EXPECT_EQ(int(bear->x) / 32, 9);
    EXPECT_EQ(int(bear->y) / 32, 4);
    EXPECT_TRUE(bear->x != centreX || bear->y != centreY) << "the member holds the centre";
}
