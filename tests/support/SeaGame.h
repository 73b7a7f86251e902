#pragma once
// A headless game at sea for the sailing tests: a small world (below one sector, so nothing
// streams), a GUI that records transitions and information messages, a town screen that
// records the town it is asked to enter, and helpers for vessels, cargo and ships.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "MessageGui.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "sea/Overworld.h"
#include "towns/Town.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace seatest {

class RecordingGui : public testsupport::MessageGui {
public:
    using MessageGui::MessageGui;
    void doScreenTransition(int type, float delay, int callbackId, float focusX, float focusY) override {
        transitions.push_back(callbackId);
    }
    std::vector<int> transitions;
};

class RecordingTown : public game::Town {
public:
    using Town::Town;
    void enterTown(int index) override { entered.push_back(index); }
    std::vector<int> entered;
};

class SeaGame : public ::testing::Test {
protected:
    SeaGame() {
        gui = headless.replace(g.gui, new RecordingGui(g.interfaceHost()));
        town = headless.replace(g.townState, new RecordingTown(&g));
        g.world->width = kWorldTiles;
        g.world->height = kWorldTiles;
        g.state = game::STATE_OVERWORLD;
        g.season = 1;
        // The wind of every frame's sailing test: from the south, blowing north.
        sea.windDirection = sea.targetWindDirection = 0.0f;
        hold({});
    }

    // A party vessel with crew members aboard, at a sail level.
    game::Ship* addVessel(int crew = 0, int sailLevel = 0) {
        game::Ship* ship = g.party->createShip();
        ship->stateWords[game::stateword::kShipSails] = sailLevel;
        ship->setName("Test Vessel");
        g.party->vessels.push_back(ship);
        for (int i = 0; i < crew; ++i) ship->embark(g.party->addMember(0));
        return ship;
    }

    // Deletes the party's vessels (the party owns them).
    void dropVessels() {
        for (game::Ship* vessel : g.party->vessels) delete vessel;
        g.party->vessels.clear();
    }

    game::SShipRepresentation& addShip(float x, float y, float heading, float speed = 0.0f, int vessel = 0) {
        game::SShipRepresentation ship;
        ship.x = x;
        ship.y = y;
        ship.heading = heading;
        ship.speed = speed;
        ship.vessel = vessel;
        sea.ships.push_back(ship);
        return sea.ships.back();
    }

    static InventoryItem* stock(game::Ship* ship, int type, double amount) {
        return ship->inventory.addItem(game::createInventoryItem(type, 0, 0, amount, 100.0));
    }

    // The world's one sector is read: open water, as the update's survey finds it round the view.
    void openWater() {
        auto* sector = new game::SSector(&g, 0, 0);
        sector->image.create(game::kSectorSize, game::kSectorSize, sf::Color(0, 0, 0, 255));
        sector->finished = true;
        g.world->insertSector(sector);
    }

    // The blocked grid covers the whole small world, all water unless marked.
    void openGrid() {
        sea.gridOrigin = {0, 0};
        sea.gridSize = {kWorldTiles < 60 ? kWorldTiles : 60, kWorldTiles < 60 ? kWorldTiles : 60};
    }

    // Held keys for the steering.
    void hold(std::vector<sf::Keyboard::Key> keys) {
        held = std::move(keys);
        sea.keyHeld = [this](sf::Keyboard::Key key) {
            for (sf::Keyboard::Key k : held)
                if (k == key) return true;
            return false;
        };
    }

    static constexpr int kWorldTiles = 100;
    testsupport::HeadlessGame headless;
    game::Game& g = headless.game;
    game::Overworld& sea = *g.overworld;
    RecordingGui* gui = nullptr;
    RecordingTown* town = nullptr;
    std::vector<sf::Keyboard::Key> held;
};

} // namespace seatest
