/*
 * Builds a small exploration game by hand and lets a test play it through events. SetUp wires
 * world, controller, party, path finder and GUI into one Game, then adds a map and a party member.
 * A test places objects and sets actions with the helpers, sends made-up SFML events into the
 * controller's onEventSystem, and reads the strings in calls or the entries in transitions. Held
 * buttons and the shift key come from fields of the fixture instead of the real devices, so a test
 * sets them before it sends the event that depends on them.
 */
#pragma once
// A local map of one loaded sector (land west of column 30, sea east of it) with one member,
// under a controller that records the orders other parts carry out and a GUI that keeps the
// messages and screen transitions asked of it: the input and arrival suites drive the
// controller through it and read what it ordered.
#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FakeAudio.h"
#include "GlobalContextScope.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "SectorIsland.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/input/ExplorationInput.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/view/CameraControl.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "story/Tutorial.h"
#include "world/WorldInstance.h"

#include <set>

namespace localmaptest {

using namespace game;

// Records the orders other parts carry out; the list of actions is the test's own.
// Keeps the screen transitions it is asked to run.
class TransitionGui : public testsupport::MessageGui {
public:
    using MessageGui::MessageGui;
    // The request is noted and goes no further: the base is not called and the callback id is
    // stored, not run. The unnamed float is dropped, so a test cannot check it.
    void doScreenTransition(int type, float, int callbackId, float focusX, float focusY) override {
        transitions.push_back({type, callbackId, focusX, focusY});
    }
    struct Transition {
        int type, callbackId;
        float x, y;
    };
    std::vector<Transition> transitions;
};

class RecordingLogic : public Logic {
public:
    using Logic::Logic;
    // Recording without calling the base keeps the list set by offer() in place when the
    // controller asks for a refresh.
    void refreshAvailableActions(bool) override { calls.push_back("refresh"); }
    // The attempt is recorded before it is judged, so a refused action shows up too. With offered
    // holding {5}, a trigger of 7 adds "trigger 7" and returns false. For an offered action the
    // answer is true whatever the base returns.
    bool triggerActionById(int action) override {
        calls.push_back("trigger " + std::to_string(action));
        if (!offered.count(action)) return false;
        Logic::triggerActionById(action); // selects it when the list holds it
        return true;
    }
    // Unlike the tool and engage orders, this one still reaches the base after it is recorded.
    void selectAction(int index) override {
        calls.push_back("selectAction " + std::to_string(index));
        Logic::selectAction(index);
    }
    void useToolOnTile(int tool, int x, int y, const std::vector<MapObject*>&) override {
        calls.push_back("tool " + std::to_string(tool) + " (" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    // A null target is recorded as "engage 0"; who engages is not recorded.
    void engageTarget(MapObject*, MapObject* target) override {
        calls.push_back("engage " + std::to_string(target ? target->id : 0));
    }
    void toggleInventoryWindow() override { calls.push_back("inventory"); }
    void approachObject(MapObject* object, Player*) override {
        calls.push_back("approach " + std::to_string(object ? object->id : 0));
    }
    int useSelectedItem() override {
        calls.push_back("use");
        return 0;
    }
    void populateMenuAt(sf::Vector2i) {}
    std::vector<std::string> calls;
    std::set<int> offered;
};

class RecordingLocalMap : public ::testing::Test {
protected:
    // The party, viewport and other parts take a pointer to the game, and addPartyMember runs once
    // world, party and map are in place. Keep this order when adding a part.
    void SetUp() override {
        std::srand(1);
        setScaleFactor(1);
        game.state = STATE_EXPLORATION;
        game.season = 1;
        world = new testsupport::SectorIslandWorld(&game);
        world->setWorldSize(Map::kSectorTiles, Map::kSectorTiles);
        game.world = world;
        game.logic = logic = new RecordingLogic(&game);
        game.party = new Party(&game);
        game.pathFinder = new PathFinder(&game);
        game.gui = messages = transitions = new TransitionGui(game.interfaceHost());
        game.viewport = new Viewport(&game, 0, 0, 640, 480, 1);
        game.viewport->bounds = {0, 0, 100000, 100000};
        game.tutorial = new Tutorial(&game);
        game.config = new ConfigStore();
        game.config->loadDefaults();
        game.soundManager = new SoundManager(&game, std::make_unique<testsupport::FakeDevice>());
        context.set(&game);
        map = testsupport::makeSectorMap(game, [](SMapTile& t) { t.land = t.x < 30 ? 1 : 0; });
        world->map = map.get();
        member = testsupport::addPartyMember(game, 100);
        place(member, 10, 10);
        member->movesLeft = 3;
        // Both sources read the fixture's fields at the moment of the call, so a test can change
        // them between events. The button is used as an index without a check, and keys other than
        // left shift read as up.
        logic->input.buttonHeldSource = [this](int button) { return held[button]; };
        logic->camera.keyHeldSource = [this](int key) { return key == sf::Keyboard::LShift && shift; };
    }
    // The world holds a bare pointer to a map the fixture owns. The map is destroyed before game,
    // which is declared first, so the pointer is cleared here; getTile then answers null.
    void TearDown() override { world->map = nullptr; }

    // Tiles are 32 units wide and the object goes to the middle: tile 10 gives 10 * 32 + 16 = 336.
    static void place(MapObject* object, int x, int y) { object->setPosition(float(x * 32 + 16), float(y * 32 + 16)); }
    static sf::Vector2i tileOf(const MapObject& object) { return tileOfObject(object); }
    // Here selected is a position in the list, not an action id. The same ids go into offered, so
    // triggerActionById accepts them.
    void offer(std::vector<int32_t> actions, int selected) {
        logic->availableActions = actions;
        logic->selectedActionIndex = selected;
        logic->offered = std::set<int>(actions.begin(), actions.end());
    }
    // The modifiers travel in the event alone; the shift field, which the camera asks, stays as it
    // was.
    bool key(sf::Keyboard::Key code, bool shiftKey = false, bool control = false) {
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = code;
        event.key.shift = shiftKey;
        event.key.control = control;
        return logic->onEventSystem(event);
    }
    void release(int x, int y, sf::Mouse::Button button = sf::Mouse::Left) {
        sf::Event event{};
        event.type = sf::Event::MouseButtonReleased;
        event.mouseButton = {button, x, y};
        logic->onEventSystem(event);
    }
    void moveMouse(int x, int y) {
        sf::Event event{};
        event.type = sf::Event::MouseMoved;
        event.mouseMove = {x, y};
        logic->onEventSystem(event);
    }
    // The id is fixed, so two camps in one test would share 700.
    Camp* addCamp(int x, int y) {
        auto* camp = new Camp();
        camp->game = &game;
        camp->id = 700;
        place(camp, x, y);
        world->staticObjects.push_back(camp);
        world->visibleStaticObjects.push_back(camp);
        return camp;
    }
    Ship* addShip(int x, int y) {
        auto* ship = new Ship(800);
        ship->game = &game;
        place(ship, x, y);
        game.party->vessels.push_back(ship);
        logic->registry.activeObjects.push_back(ship);
        return ship;
    }

    Game game;
    testsupport::SectorIslandWorld* world = nullptr;
    RecordingLogic* logic = nullptr;
    testsupport::MessageGui* messages = nullptr;
    TransitionGui* transitions = nullptr;
    std::unique_ptr<Map> map;
    Player* member = nullptr;
    bool held[sf::Mouse::ButtonCount] = {};
    bool shift = false;
    testsupport::GlobalContextScope context;
};

} // namespace localmaptest
