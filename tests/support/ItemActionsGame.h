#pragma once
// A game for the controller's actions on items a member carries or finds in a container: the
// start of exploration with every subsystem, a member with nothing in the pack, an empty
// campsite. The test makes the GUI and the controller it wants before the start.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessGame.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "world/WorldInstance.h"

namespace testsupport {

// Makes every subsystem the game does not have yet, loads the shipped settings with the sounds
// on and the English strings, then makes the game the global context, in exploration. When the
// strings cannot be read it fails before the last two steps.
inline ::testing::AssertionResult startExploring(game::Game& g) {
    using namespace game;
    addMissingSubsystems(g);
    g.config->loadDefaults();
    g.config->setValue("sfx", "yes");
    const std::string strings = sourceDir() + "/data/localization/en/strings.dat";
    if (!g.localization->loadFile(strings, nullptr)) return ::testing::AssertionFailure() << "cannot read " << strings;
    setGlobalContext(&g);
    g.state = STATE_EXPLORATION;
    return ::testing::AssertionSuccess();
}

// The party's first member with an empty pack and strength 5, which carries 21.95.
inline game::Player* addPackMember(game::Game& g) {
    game::Player* member = g.party->addMember(0);
    member->inventory->clear();
    member->params->attributes[game::ATTRIBUTE_STRENGTH] = 5;
    return member;
}

// An empty campsite among the world's static objects, id 77; nobody is in it.
inline game::Camp* addCamp(game::Game& g) {
    auto* camp = new game::Camp();
    camp->game = &g;
    camp->id = 77;
    g.world->staticObjects.push_back(camp);
    return camp;
}

} // namespace testsupport
