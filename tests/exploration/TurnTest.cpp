// The new turn in its order: on entering a map the active objects, the animals' plans and
// the loaded region first, else the count; then the active objects' moves, the campsites (no
// other static object), the members (new turn, work, meals), the object screens and the
// weather.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "LooseTileWorld.h"
#include "PartyMember.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Turns.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "exploration/windows/Screens.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

using namespace game;
using testsupport::captureStdout;

namespace {

// What every hook of the turn sees, written down as it is called.
struct TurnWitness {
    Game* game = nullptr;
    Animal* animal = nullptr;
    // While this object still heads the active list, later() reports "stale".
    MapObject* staleActive = nullptr;
    std::vector<std::string> log;

    // Both members start each case with the finished flag set, so the count rises only as the turn
    // clears it. Logging 1 during member 1's meal and 2 from member 2's action on proves that one
    // member is done completely before the next is renewed.
    int renewedMembers() const {
        int renewed = 0;
        for (const Player* member : game->party->members)
            if (!(member->params->flags & MEMBER_TURN_FINISHED)) ++renewed;
        return renewed;
    }
    // Whether the animals have planned (updateAI gives them their moves) and the active
    // objects have been rebuilt from the vessels.
    std::string later() const {
        // The animal's moves are zeroed before each case, so a positive value can only come from
        // the turn itself.
        const bool planned = animal->movesLeft > 0;
        // One stale entry and one vessel give equal sizes even before a rebuild, so the pointer
        // comparison is what tells the two lists apart. The empty check must come before index 0
        // is read.
        const bool rebuilt = game->logic->registry.activeObjects.size() == game->party->vessels.size() &&
                             !game->logic->registry.activeObjects.empty() && game->logic->registry.activeObjects[0] != staleActive;
        return std::string(planned ? "planned" : "unplanned") + (rebuilt ? ", rebuilt" : ", stale") +
               ", vessel " + std::to_string(game->party->vessels[0]->movesLeft);
    }
    void note(const std::string& line) { log.push_back(line); }
};

class TurnRecordingLogic : public Logic {
public:
    TurnRecordingLogic(Game* game, TurnWitness* witness) : Logic(game), witness(witness) {}
    // Replaces the real work with a log line. The member's own flag must already be cleared here,
    // since the first call is expected to count 1, not 0.
    void updateActionState(Player* member) override {
        witness->note("action " + std::to_string(member->id) + " renewed " + std::to_string(witness->renewedMembers()));
    }
    void eatAndDrink(Player* member) override {
        witness->note("meal " + std::to_string(member->id) + " renewed " + std::to_string(witness->renewedMembers()));
    }
    // Logs nothing, so a call during the turn does not disturb the expected lists.
    void refreshAvailableActions(bool select) override {}
    TurnWitness* witness;
};

class TurnHookObject : public MapObject {
public:
    explicit TurnHookObject(TurnWitness* witness) : witness(witness) {}
    void onNewTurn() override { witness->note("object " + std::to_string(id) + " " + witness->later()); }
    TurnWitness* witness;
};

class TurnHookShip : public Ship {
public:
    TurnHookShip(int32_t shipId, TurnWitness* witness) : Ship(shipId), witness(witness) {}
    // The expected lists hold no "vessel moves" line, so a turn that called this hook would fail
    // the comparison. The refill from 0 to 8 has to show up through later() instead.
    void onNewTurn() override {
        witness->note("vessel moves " + std::to_string(movesLeft) + " " + witness->later());
    }
    TurnWitness* witness;
};

class TurnHookWorld : public testsupport::LooseTileWorld {
public:
    TurnHookWorld(Game* game, TurnWitness* witness) : LooseTileWorld(game), witness(witness) {}
    void beforeVisibleAreaUpdate() override { witness->note("region " + witness->later()); }
    TurnWitness* witness;
};

class TurnHookScreens : public Screens {
public:
    TurnHookScreens(Game* game, TurnWitness* witness) : Screens(game), witness(witness) {}
    void onNewTurn() override { witness->note("screens " + witness->later()); }
    TurnWitness* witness;
};

class TurnHookWeather : public Weather {
public:
    TurnHookWeather(Game* game, TurnWitness* witness) : Weather(game), witness(witness) {}
    // Logs the turn number rather than later(), which shows that the count has already moved when
    // the weather runs: 6 after a start at 5 for kind 0, still 5 for kind 1.
    void tick() override { witness->note("weather at turn " + std::to_string(game->situation().currentTurn())); }
    TurnWitness* witness;
};

class Turns : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes whatever draws from std::rand during the turn repeat from run to run.
        std::srand(1);
        witness.game = &game;
        game.world = world = new TurnHookWorld(&game, &witness);
        game.party = new Party(&game);
        game.viewport = new Viewport(&game, 0.0f, 0.0f, 640, 480, 1);
        game.screens = new TurnHookScreens(&game, &witness);
        game.weather = new TurnHookWeather(&game, &witness);
        game.logic = logic = new TurnRecordingLogic(&game, &witness);
        context.set(&game);
        game.turn = 5;

        captureStdout([&] {
            for (int32_t id : {1, 2}) {
                // Tile centres on a 32-pixel grid: id 1 stands at x 48 and id 2 at x 80, both in
                // tile row 1.
                Player* member = testsupport::addPartyMember(game, id, float(id * 32 + 16), 48.0f);
                member->params->flags |= MEMBER_TURN_FINISHED;
            }
        });
        auto* camp = new TurnHookObject(&witness);
        camp->id = 7;
        camp->kind = OBJECT_CAMP;
        world->staticObjects.push_back(camp);
        // Only campsites hear of the turn.
        auto* marker = new TurnHookObject(&witness);
        // The kind stays at its default, and id 8 would appear in the log if the turn called this
        // object.
        marker->id = 8;
        world->staticObjects.push_back(marker);
        auto* ship = new TurnHookShip(3, &witness);
        ship->game = &game;
        // The allowance differs from the starting 0, so "vessel 0" and "vessel 8" separate the
        // time before the refill from the time after it.
        ship->maxMoves = 8;
        ship->movesLeft = 0;
        game.party->vessels.push_back(ship);

        // Far from everyone, so it plans a walk and engages nobody.
        witness.animal = new Animal(ANIMAL_WOLF);
        witness.animal->game = &game;
        witness.animal->setPosition(40 * 32 + 16, 40 * 32 + 16);
        witness.animal->maxMoves = 3;
        witness.animal->movesLeft = 0;
        world->queueAnimal(witness.animal);
        // A stale active object from before the turn, which the rebuild drops.
        witness.staleActive = &stale;
        logic->registry.activeObjects = {&stale};
    }
    void TearDown() override {
        // The list may still point at stale, a fixture member that is destroyed before game.
        // Clearing it keeps a dangling pointer out of the registry while game is torn down.
        logic->registry.activeObjects.clear();
    }

    Game game;
    TurnWitness witness;
    TurnHookWorld* world = nullptr;
    TurnRecordingLogic* logic = nullptr;
    MapObject stale;
    // Declared last and so destroyed first, while the game it was given still exists.
    testsupport::GlobalContextScope context;
};

TEST_F(Turns, EachStepRunsInItsOrder) {
    struct Case {
        int kind;
        int32_t turnAfter;
        std::vector<std::string> expected;
    };
    // With kind 0 the active list keeps only the stale object, so the ship gets no moves and stays
    // at 0. With kind 1 the region hook sees the rebuilt list before the refill, and the camp sees
    // it after.
    const Case cases[] = {
        {0, 6, {"object 7 unplanned, stale, vessel 0", "action 1 renewed 1", "meal 1 renewed 1", "action 2 renewed 2",
                "meal 2 renewed 2", "screens unplanned, stale, vessel 0", "weather at turn 6"}},
        {1, 5, {"region planned, rebuilt, vessel 0", "object 7 planned, rebuilt, vessel 8", "action 1 renewed 1",
                "meal 1 renewed 1", "action 2 renewed 2", "meal 2 renewed 2", "screens planned, rebuilt, vessel 8",
                "weather at turn 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both cases share one fixture, so everything the turn changes is put back first and
        // neither case depends on the other.
        witness.log.clear();
        game.turn = 5;
        // Set to 1 so that the 0 checked below must come from nextTurn.
        game.turnInProgress = 1;
        for (Player* member : game.party->members) member->params->flags |= MEMBER_TURN_FINISHED;
        witness.animal->movesLeft = 0;
        game.party->vessels[0]->movesLeft = 0;
        logic->registry.activeObjects = {&stale};
        logic->hudDirty = 0;

        const std::string out = captureStdout([&] { logic->nextTurn(c.kind); });
        // Comparing whole lists catches a missing, extra or misplaced step alike.
        EXPECT_EQ(witness.log, c.expected);
        EXPECT_EQ(game.turn, c.turnAfter);
        EXPECT_EQ(game.turnInProgress, 0);
        // Checks both ways: the line must be printed for kind 1 and must be absent for kind 0.
        EXPECT_EQ(out.find("Logic::updateAI\n") != std::string::npos, c.kind == 1);
        EXPECT_EQ(logic->hudDirty, 1) << "the member panel shows the new turn";
    }
}

} // namespace
