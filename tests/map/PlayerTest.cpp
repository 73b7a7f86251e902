// A party member's survival model: moves from agility, the energy of a step, the end of a turn
// with cold, food, water, rest and recovery, eating and drinking, death, and its saved record.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoadedSpritesGame.h"
#include "RecordFile.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "WhiteSprite.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/SharedTables.h"
#include "core/media/SpriteManager.h"
#include "exploration/Logic.h"
#include "map/objects/Camp.h"
#include "map/MapDelegates.h"
#include "map/party/Player.h"
#include "story/Tutorial.h"
#include "world/WorldInstance.h"

using namespace game;
using testsupport::RecordFile;
using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// What the member's values were at each report it made.
struct Report {
    std::string event;
    double energy, food, water, health;
    int32_t actionState, movesLeft;
};

// Copies the member's values at the moment of each report. A turn changes them several times, so
// the list lets a test look at states between the steps that are gone once newTurn returns.
struct MemberRecorder : CharacterDelegate {
    std::vector<Report> reports;
    void add(const char* event, Character* c) {
        // The cast holds because the recorder is attached only to Player objects; the delegate
        // interface itself passes any Character.
        const SPlayerParameters& p = *static_cast<Player*>(c)->params;
        reports.push_back({event, p.energy, p.food, p.water, p.health, c->action.actionState, c->movesLeft});
    }
    void characterChanged(Character* c) override { add("changed", c); }
    void characterActionEnded(Character* c) override { add("ended", c); }
    void characterDied(Character* c) override { add("died", c); }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const Report& r : reports) out.push_back(r.event);
        return out;
    }
};

// Counts the calls to checkCombatEnd in place of the real check, so a test can tell that a death
// asked for it, and how often.
struct CombatLogic : Logic {
    using Logic::Logic;
    int combatEndChecks = 0;
    void checkCombatEnd() override { ++combatEndChecks; }
};

class MemberTest : public ::testing::Test {
protected:
    // Builds a game in the exploration state with a world, a tutorial and logic, then a member
    // tied to it. logic is kept beside g.logic with its own type, so tests can read
    // combatEndChecks.
    MemberTest() {
        g.state = STATE_EXPLORATION;
        g.season = 1;
        g.world = new WorldInstance(&g);
        g.tutorial = new Tutorial(&g);
        g.logic = logic = new CombatLogic(&g);
        // The constructor prints a line, which is captured to keep it out of the test output.
        testsupport::captureStdout([&] { member = std::make_unique<Player>(); });
        member->game = &g;
        member->characterDelegate = &recorder;
        // An ordinary id: kGuideId would switch off step costs, hunger and cold.
        member->id = 7;
        SPlayerParameters& p = *member->params;
        // The expected numbers below build on these: strength 5 and stamina 5 enter the costs of
        // cold and food, and agility 10 gives 9 moves a turn.
        p.attributes[ATTRIBUTE_STRENGTH] = 5;
        p.attributes[ATTRIBUTE_STAMINA] = 5;
        p.attributes[ATTRIBUTE_AGILITY] = 10;
        p.attributes[ATTRIBUTE_PERCEPTION] = 6;
    }
    // A turn, its lines kept away from the test's output.
    std::string turn() {
        return testsupport::captureStdout([&] { member->newTurn(); });
    }
    SPlayerParameters& p() { return *member->params; }

    // The order matters on destruction, which runs backwards: the member goes first, while the
    // recorder and the game it points at still exist.
    Game g;
    CombatLogic* logic = nullptr;
    MemberRecorder recorder;
    std::unique_ptr<Player> member;
};

TEST(MemberCreation, StartsWithNoTurnPlayedAndItsOwnParts) {
    std::unique_ptr<Player> member;
    const std::string out = testsupport::captureStdout([&] { member = std::make_unique<Player>(); });
    EXPECT_EQ(out, "Created empty player\n");
    EXPECT_EQ(member->kind, OBJECT_PLAYER);
    // -1 stands for a member that has not played a turn, as distinct from 0, a member whose moves
    // are used up. Tests set it back to -1 to get a first turn again.
    EXPECT_EQ(member->movesLeft, -1);
    EXPECT_FLOAT_EQ(member->stepSoundPeriod, 0.45f);
    EXPECT_FLOAT_EQ(member->stepSoundTimer, 1.0f);
    EXPECT_NE(member->params, nullptr);
    EXPECT_NE(member->inventory, nullptr);
    EXPECT_NE(member->mapMemory, nullptr);
    EXPECT_NE(member->health, nullptr);
    for (InventoryItem* slot : member->equipment) EXPECT_EQ(slot, nullptr);
    for (InventoryItem* slot : member->quickSlots) EXPECT_EQ(slot, nullptr);
}

TEST_F(MemberTest, MovesPerTurnFollowAgility) {
    // Growth slows as agility rises: 10, 20 and 30 give 0.9, 0.75 and 0.7 moves a point. 21 still
    // gives 15, so the moves do not drop where the rate changes.
    const struct {
        int agility, moves;
    } cases[] = {{0, 0}, {1, 1}, {10, 9}, {20, 15}, {21, 15}, {30, 21}, {50, 35}};
    for (const auto& c : cases) {
        p().attributes[ATTRIBUTE_AGILITY] = uint8_t(c.agility);
        member->updateMovesPerTurn();
        EXPECT_EQ(member->maxMoves, c.moves) << "agility " << c.agility;
    }
}

TEST_F(MemberTest, AStepCostsEnergyByStaminaHungerThirstAndSwimming) {
    const struct {
        // The step's base cost is 2.65 at stamina 5 and 1.0 at stamina 40, and exploring charges
        // 0.6 of it: 2.65 × 0.6 = 1.59. Food and water at 40 add 0.9 before that factor. Swimming
        // triples the base, or takes it 1.5 times once the skill is learned.
        const char* name;
        int stamina;
        double food, water;
        bool swimming, swimmer;
        int32_t id;
        double spent;
    } cases[] = {
        {"rested and fed", 5, 100, 100, false, false, 7, 2.65 * 0.6},
        {"tough", 40, 100, 100, false, false, 7, 1.0 * 0.6},
        {"hungry and thirsty", 5, 40, 40, false, false, 7, (2.65 + 0.9) * 0.6},
        {"swimming untrained", 5, 100, 100, true, false, 7, 2.65 * 3 * 0.6},
        {"swimming trained", 5, 100, 100, true, true, 7, 2.65 * 1.5 * 0.6},
        {"the guide", 5, 100, 100, false, false, Player::kGuideId, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One member serves all cases, and a step changes its energy, its counter and its flags,
        // so each input is set again.
        p().energy = 80.0;
        p().energyUsed = 0.0;
        p().flags = 0;
        p().attributes[ATTRIBUTE_STAMINA] = uint8_t(c.stamina);
        p().food = c.food;
        p().water = c.water;
        p().clearSkills();
        if (c.swimmer) p().learnSkill(SKILL_SWIMMING);
        member->swimming = c.swimming;
        member->id = c.id;
        // onMove is called directly, so one step is charged without a path or a frame of walking.
        const std::string out = testsupport::captureStdout([&] { member->onMove(0); });
        EXPECT_NEAR(80.0 - p().energy, c.spent, 1e-4);
        EXPECT_NEAR(p().energyUsed, c.spent, 1e-4);
        // The step is marked for the guide as well, although it costs the guide nothing.
        EXPECT_TRUE(p().flags & MEMBER_MOVED);
        EXPECT_EQ(out.find("swimming energy multiplier") != std::string::npos, c.swimming && c.id != Player::kGuideId);
    }
}

TEST_F(MemberTest, EnergyIsSpentMoreGentlyInTheTutorialAndNotAtAllByTheUnselectable) {
    const struct {
        // Exploring charges 0.6 of the amount and stops at 0: 50 - 6 = 44, and 3 - 6 becomes 0.
        // The tutorial charges 0.33 and stops at 20: 50 - 3.3 = 46.7, while 21 - 3.3 = 17.7 is
        // held at 20. A member that is not selectable pays nothing.
        const char* name;
        int state;
        uint16_t flags;
        double before, amount, after;
    } cases[] = {
        {"exploring", STATE_EXPLORATION, 0, 50, 10, 44},
        {"exploring to empty", STATE_EXPLORATION, 0, 3, 10, 0},
        {"tutorial", STATE_TUTORIAL, 0, 50, 10, 46.7},
        {"tutorial floor", STATE_TUTORIAL, 0, 21, 10, 20},
        {"not selectable", STATE_EXPLORATION, MEMBER_NOT_SELECTABLE, 50, 10, 50},
        {"nothing to spend", STATE_EXPLORATION, 0, 50, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.state = c.state;
        p().flags = c.flags;
        p().energy = c.before;
        g.tipFlags = 0x40 | 0x400;
        member->decreaseEnergy(float(c.amount));
        EXPECT_NEAR(p().energy, c.after, 1e-4);
    }
}

TEST_F(MemberTest, HungerThirstAndExhaustionHurtUntilDeathWhichComesOnce) {
    const struct {
        // Each need at a critical value has its own damage: thirst 5.5, hunger 4.5, exhaustion 8,
        // together 18. The factor scales the sum, 18 × 0.4 = 7.2, and the tutorial takes 0.65 of
        // it, 11.7.
        double water, food, energy, factor, state, lost;
    } cases[] = {
        {100, 100, 50, 1.0, STATE_EXPLORATION, 0},
        {5, 100, 50, 1.0, STATE_EXPLORATION, 5.5},
        {100, 5, 50, 1.0, STATE_EXPLORATION, 4.5},
        {100, 100, 2, 1.0, STATE_EXPLORATION, 8},
        {0, 0, 0, 0.4, STATE_EXPLORATION, 18 * 0.4},
        {0, 0, 0, 1.0, STATE_TUTORIAL, 18 * 0.65},
    };
    for (const auto& c : cases) {
        // The table holds only doubles, so the state goes through one and is cast back here.
        g.state = int(c.state);
        p().health = 80.0;
        p().water = c.water;
        p().food = c.food;
        p().energy = c.energy;
        member->needsDamage(c.factor);
        EXPECT_NEAR(80.0 - p().health, c.lost, 1e-9) << c.water << " " << c.food << " " << c.energy;
    }

    g.state = STATE_TUTORIAL;
    // Food, water and energy are still 0 from the last case, so 11.7 would leave 4.3. The tutorial
    // holds health at 15 instead.
    p().health = 16.0;
    member->needsDamage(1.0);
    EXPECT_DOUBLE_EQ(p().health, 15.0) << "the tutorial never lets its guide's pupil starve";

    g.state = STATE_EXPLORATION;
    // The cases above have reported too; without this their entries would mix with those of the
    // death.
    recorder.reports.clear();
    // A step on the path and a running fight give the death something to clear, so the empty path
    // and the zero combat word below prove something.
    member->stepTo(3, 3, 1);
    member->stateWords[stateword::kCombat] = COMBAT_ENGAGED;
    p().health = 3.0;
    // All three needs are still 0, so 18 points meet a health of 3 and kill. The two calls after
    // it hit a member already dead and must neither report the death nor ask for the end of combat
    // again.
    member->needsDamage(1.0);
    member->damage(5.0f);
    member->checkHealth();
    EXPECT_TRUE(member->isDead());
    EXPECT_EQ(member->facing, FACING_NONE);
    EXPECT_EQ(member->stateWords[stateword::kCombat], 0);
    EXPECT_TRUE(member->path.empty());
    EXPECT_EQ(logic->combatEndChecks, 1);
    const std::vector<std::string> events = recorder.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "died"), 1);
}

TEST_F(MemberTest, TheFirstTurnLeavesFoodAndWaterAndLaterTurnsUseThem) {
    // The member has movesLeft -1 here, so this turn counts as its first: food, water and the
    // printed line are left out, but the moves are filled and the energy counter is cleared.
    p().energy = 50.0;
    p().energyUsed = 10.0;
    const std::string first = turn();
    EXPECT_EQ(first.find("Energy used"), std::string::npos);
    EXPECT_DOUBLE_EQ(p().food, 100.0);
    EXPECT_DOUBLE_EQ(p().water, 100.0);
    // 9 comes from agility 10. No test line has called updateMovesPerTurn, so newTurn works out
    // the maximum itself.
    EXPECT_EQ(member->movesLeft, 9);
    EXPECT_DOUBLE_EQ(p().energyUsed, 0.0);

    // The first turn cleared the counter, so it is set again to give food and water their share
    // for effort.
    p().energyUsed = 10.0;
    EXPECT_EQ(turn(), "Energy used on this turn: 10.000000\n");
    // Strength 5: food 4 × 0.85 + 4.2 + 10 × 0.091, water 4 × 0.75 + 6 + 10 × 0.105.
    EXPECT_NEAR(p().food, 100.0 - 8.51, 1e-9);
    EXPECT_NEAR(p().water, 100.0 - 10.05, 1e-9);

    // Resting halves what a turn eats and drinks.
    p().food = p().water = 50.0;
    // The last turn cleared energyUsed, so only the fixed parts remain to be halved: (3.4 + 4.2) /
    // 2 = 3.8 for food and (3 + 6) / 2 = 4.5 for water.
    member->action.actionState = ACTION_RESTING;
    // A counter of 5 keeps the rest from ending in this turn.
    member->action.actionTarget = 5;
    turn();
    EXPECT_NEAR(p().food, 50.0 - 3.8, 1e-9);
    EXPECT_NEAR(p().water, 50.0 - 4.5, 1e-9);
}

TEST_F(MemberTest, TheGuideOnlyGetsItsMovesBack) {
    member->id = Player::kGuideId;
    // 4 differs from the 9 that agility 10 would give, so the check below shows that the guide's
    // maximum is used as it stands and not worked out again.
    member->maxMoves = 4;
    member->movesLeft = 0;
    // Winter, low energy and almost no food would cost any other member something in this turn.
    // The guide's values must all stay.
    g.season = 3;
    p().energy = 10.0;
    p().food = 1.0;
    p().flags = MEMBER_MOVED | MEMBER_TURN_FINISHED;
    turn();
    EXPECT_EQ(member->movesLeft, 4);
    EXPECT_DOUBLE_EQ(p().energy, 10.0);
    EXPECT_DOUBLE_EQ(p().food, 1.0);
    EXPECT_DOUBLE_EQ(p().health, 100.0);
    // Other members lose both flags at the turn; the guide keeps them, and no report is sent for
    // it.
    EXPECT_EQ(p().flags, MEMBER_MOVED | MEMBER_TURN_FINISHED);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(MemberTest, WinterColdDependsOnDifficultyShelterFireAndCave) {
    // Strength 5 and stamina 5: 4 + 5 − 0.075 awake, 3.75 + 5 − 0.075 resting.
    const struct {
        // cost is the cold before the exploring factor of 0.6. Housing 1 takes 0.65 of it, housing
        // 2 takes 0.3, and fire and cave 0.85 each, all multiplied: 8.925 × 0.65 × 0.85 is about
        // 4.93. Housing 3 replaces the sum with a flat 0.1. A camp id without its camp shelters
        // nobody on the surface, yet in a cave it still counts as housing 2.
        const char* name;
        int difficulty, housing, fire;
        bool inCamp, campExists, cave, resting;
        double cost;
    } cases[] = {
        {"in the open", 1, 0, 0, false, false, false, false, 8.925},
        {"resting", 1, 0, 0, false, false, false, true, 8.675},
        {"easy", 0, 0, 0, false, false, false, false, 8.925 * 0.75},
        {"hard", 2, 0, 0, false, false, false, false, 8.925 * 1.1},
        {"housing 1 with fire", 1, 1, 1, true, true, false, false, 8.925 * 0.65 * 0.85},
        {"housing 2", 1, 2, 0, true, true, false, false, 8.925 * 0.3},
        {"housing 3", 1, 3, 0, true, true, false, false, 0.1},
        {"housing 3 in a cave", 1, 3, 0, true, true, true, false, 0.1 * 0.85},
        {"camp in a cave counts as housing 2", 1, 0, 0, true, true, true, false, 8.925 * 0.3 * 0.85},
        {"lost camp in a cave", 1, 0, 0, true, false, true, false, 8.925 * 0.3 * 0.85},
        {"lost camp", 1, 0, 0, true, false, false, false, 8.925},
        {"cave without camp", 1, 0, 0, false, false, true, false, 8.925 * 0.85},
    };
    Camp camp;
    // The member finds its camp by this id, so p().campID must be the same 500.
    camp.id = 500;
    // The world owns its static objects: this camp lives on the stack and leaves its list first.
    struct Unlist {
        WorldInstance* world;
        // Being a destructor, this also runs when an ASSERT leaves the test early. It is declared
        // after the camp and so runs before the camp is gone.
        ~Unlist() { world->staticObjects.clear(); }
    } unlist{g.world};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.season = 3;
        g.difficulty = uint8_t(c.difficulty);
        g.tipFlags = 0x40;
        camp.stateWords[stateword::kCampHousing] = c.housing;
        camp.stateWords[stateword::kCampFire] = c.fire;
        // Cleared for each case, so the camp is never listed twice and the lost camp cases find a
        // world without it.
        g.world->staticObjects.clear();
        if (c.campExists) g.world->staticObjects.push_back(&camp);
        p().campID = c.inCamp ? 500 : -1;
        member->layer = c.cave ? LAYER_CAVE : LAYER_SURFACE;
        member->action.actionState = c.resting ? ACTION_RESTING : ACTION_IDLE;
        // The counter is high enough that a resting case does not end in this turn.
        member->action.actionTarget = 9;
        p().energy = 50.0;
        p().maxEnergy = 100.0;
        p().energyUsed = 0.0;
        // Makes each case a first turn, so food and water stay full through all twelve and no
        // hunger or thirst adds to what is measured.
        member->movesLeft = -1;
        recorder.reports.clear();
        turn();
        ASSERT_FALSE(recorder.reports.empty());
        // The first report comes right after the cold is charged. The energy at the end of the
        // turn would not do, since a resting member has by then gained some back. In the open,
        // 8.925 × 0.6 = 5.355 leaves 44.645.
        EXPECT_NEAR(50.0 - recorder.reports[0].energy, c.cost * 0.6, 1e-5);
    }
}

// One resting winter turn in a camp, seen through the member's reports: the cold comes first,
// then food and water, then the rest, then the harm of standing still, then the final report.
TEST_F(MemberTest, ATurnRunsItsStepsInOrder) {
    Camp camp;
    camp.id = 500;
    // The world owns its static objects: this camp lives on the stack and leaves its list first.
    struct Unlist {
        WorldInstance* world;
        ~Unlist() { world->staticObjects.clear(); }
    } unlist{g.world};
    // Housing 2 matters twice in this turn: it cuts the cold to 0.3 and it raises what the rest
    // gives back.
    camp.stateWords[stateword::kCampHousing] = 2;
    g.world->staticObjects.push_back(&camp);
    g.season = 3;
    g.difficulty = 1;
    g.tipFlags = 0x40;
    p().campID = 500;
    p().energy = 40.0;
    // Food starts above 5 and water below it. So the cold's damage comes from thirst alone, and
    // only after the meal, about 3.8 for a resting member, is food low enough to hurt as well.
    p().food = 8.0;
    p().water = 4.0;
    p().health = 60.0;
    p().energyUsed = 0.0;
    p().flags = MEMBER_TURN_FINISHED;
    // Any value but -1 makes this a later turn, in which food and water are used.
    member->movesLeft = 2;
    member->action.actionState = ACTION_RESTING;
    // One turn is left on the counter, so the rest ends here and the "ended" report shows its
    // place in the order.
    member->action.actionTarget = 1;
    turn();

    // The resting cold 8.675, cut to 0.3 by housing 2 and to 0.6 by exploring, is about 1.56
    // energy.
    const double cold = 8.675 * 0.3 * 0.6;
    const double coldDamage = 5.5; // water ≤ 5 hurts at once, inside the energy's own report
    // One charge of cold makes the first two reports. The end of the rest comes third, the harm of
    // standing still fourth, and the closing report of the turn last.
    ASSERT_EQ(recorder.events(), (std::vector<std::string>{"changed", "changed", "ended", "changed", "changed"}));
    // needsDamage inside decreaseEnergy reports first, then decreaseEnergy itself.
    EXPECT_NEAR(recorder.reports[0].energy, 40.0 - cold, 1e-5);
    EXPECT_NEAR(recorder.reports[0].health, 60.0 - coldDamage, 1e-9);
    EXPECT_DOUBLE_EQ(recorder.reports[1].food, 8.0) << "food is eaten after the cold";
    // The rest: winter and housing 2 make 100 × 0.25 × 0.4 × 1.3; the counter runs out.
    const Report& ended = recorder.reports[2];
    EXPECT_NEAR(ended.energy, 40.0 - cold + 13.0, 1e-5);
    // The action is already idle when the report goes out, so a delegate that wants to know what
    // ended has to read previousActionState.
    EXPECT_EQ(ended.actionState, ACTION_IDLE);
    EXPECT_LT(ended.food, 8.0);
    EXPECT_EQ(member->action.previousActionState, ACTION_RESTING);
    // Standing still: food ≤ 5 and water ≤ 5 hurt at 0.4.
    EXPECT_NEAR(recorder.reports[3].health, 60.0 - coldDamage - 10.0 * 0.4, 1e-9);
    // The moves are filled before the closing report, so whoever listens to it sees the new turn's
    // 9 and not the 2 left over.
    EXPECT_EQ(recorder.reports[4].movesLeft, 9);
    EXPECT_EQ(p().flags & MEMBER_TURN_FINISHED, 0);
}

TEST_F(MemberTest, RestingGoesOnUntilItsCounterOrFullEnergyEndsIt) {
    const struct {
        const char* name;
        // A turn of rest gives a quarter of the maximum energy, 25, times a factor for the place:
        // 0.61 outdoors, 0.8 in a camp without a tent, 1 with a tent or aboard, 1.45 in housing 3.
        // From 90 the gain is cut at 100; this full rest also heals 2.5 and ends with turns still
        // on the counter.
        int vessel, camp, housing, season, target;
        bool tent;
        double energy, afterEnergy, health;
        bool goesOn;
    } cases[] = {
        {"outdoors", -1, -1, 0, 1, 3, false, 50, 50 + 25 * 0.61, 80, true},
        {"aboard", 4, -1, 0, 1, 3, false, 50, 75, 80, true},
        {"in winter outdoors", -1, -1, 0, 3, 3, false, 50, 0, 80, true},
        {"camp without tent", -1, 500, 0, 1, 3, false, 50, 70, 80, true},
        {"camp with tent", -1, 500, 0, 1, 3, true, 50, 75, 80, true},
        {"housing 3", -1, 500, 3, 1, 3, false, 50, 50 + 25 * 1.45, 80, true},
        {"counter runs out", -1, -1, 0, 1, 1, false, 50, 50 + 25 * 0.61, 80, false},
        {"full energy", 4, -1, 0, 1, 3, false, 90, 100, 82.5, false},
    };
    Camp camp;
    camp.id = 500;
    // The world owns its static objects: this camp lives on the stack and leaves its list first.
    struct Unlist {
        WorldInstance* world;
        ~Unlist() { world->staticObjects.clear(); }
    } unlist{g.world};
    g.world->staticObjects.push_back(&camp);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.season = uint8_t(c.season);
        camp.stateWords[stateword::kCampHousing] = c.housing;
        // The camp and its inventory serve every case, so a tent from the case before has to go
        // first.
        camp.inventory.removeItemOfType(23);
        if (c.tent) camp.inventory.addItem(createInventoryItem(23, 0, 0, 0, 100));
        p().vesselID = c.vessel;
        p().campID = c.camp;
        p().energy = c.energy;
        // Health is reset, but food and water carry over. Eight resting turns use about 30 and 36
        // of the 100, so neither gets low enough to cost health.
        p().health = 80.0;
        p().flags = MEMBER_MOVED;
        member->movesLeft = 3;
        // A fresh action also drops the previous state that an ended rest leaves behind.
        member->action = CharacterAction{};
        member->action.actionState = ACTION_RESTING;
        member->action.actionTarget = c.target;
        recorder.reports.clear();
        turn();
        // The winter turn charges the cold as well, so its energy is not compared. That row checks
        // health, the counter and that the rest goes on.
        if (c.season != 3) EXPECT_NEAR(p().energy, c.afterEnergy, 1e-9);
        EXPECT_DOUBLE_EQ(p().health, c.health);
        EXPECT_EQ(member->action.actionState, c.goesOn ? ACTION_RESTING : ACTION_IDLE);
        // The counter goes down by one in every case, also when full energy ends the rest: 3
        // becomes 2 and the action is idle all the same.
        EXPECT_EQ(member->action.actionTarget, c.target - 1);
        const std::vector<std::string> events = recorder.events();
        EXPECT_EQ(std::count(events.begin(), events.end(), "ended"), c.goesOn ? 0 : 1);
    }
}

TEST_F(MemberTest, IdleMembersAboardOrInCampRecoverOutsideWinterAndExhaustionCostsAMove) {
    const struct {
        // An idle member aboard or in camp gets back 100 / 9.3, about 10.75, while a busy one or
        // one on land gets nothing. Energy of 5 or 20 costs one of the 9 moves and 50 does not;
        // aboard, 5 recovers only to 15.75 and the move is still lost.
        const char* name;
        int vessel, camp, season, state;
        double energy, after;
        int moves;
    } cases[] = {
        {"aboard and idle", 4, -1, 1, ACTION_IDLE, 50, 50 + 100 / 9.3, 9},
        {"in camp and idle", -1, 500, 2, ACTION_IDLE, 50, 50 + 100 / 9.3, 9},
        {"aboard and busy", 4, -1, 1, ACTION_FISHING, 50, 50, 9},
        {"on land", -1, -1, 1, ACTION_IDLE, 50, 50, 9},
        {"aboard and exhausted", 4, -1, 1, ACTION_IDLE, 5, 5 + 100 / 9.3, 8},
        {"exhausted on land", -1, -1, 1, ACTION_IDLE, 20, 20, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.season = uint8_t(c.season);
        p().vesselID = c.vessel;
        p().campID = c.camp;
        p().energy = c.energy;
        p().flags = MEMBER_MOVED;
        member->action.actionState = c.state;
        turn();
        EXPECT_NEAR(p().energy, c.after, 1e-9);
        EXPECT_EQ(member->movesLeft, c.moves);
        // The mark set by a step lasts for one turn only; newTurn clears it.
        EXPECT_EQ(p().flags & MEMBER_MOVED, 0);
    }

    // However few moves agility gives, one is always left.
    p().attributes[ATTRIBUTE_AGILITY] = 0;
    // Agility 0 gives 0 moves and the exhaustion would take another, so the 1 below is the floor
    // at work.
    p().energy = 1.0;
    turn();
    EXPECT_EQ(member->movesLeft, 1);
}

TEST_F(MemberTest, EatingAndDrinkingFillTheMemberAndUseTheItem) {
    InventoryItem* water = createInventoryItem(22, 0, 0, 20.0, 100.0);
    p().food = 50.0;
    p().water = 40.0;
    // Each unit is worth 21 - 0.5 × 2.9 = 19.55, so two lift 40 to 79.1 and are taken from the
    // item's param3, 20 down to 18.
    member->drink(water, 2.0);
    EXPECT_NEAR(p().water, 40.0 + 2.0 * (21.0 - 0.5 * 2.9), 1e-9);
    EXPECT_FLOAT_EQ(water->param3, 18.0f);
    // Without an item the member still drinks and nothing is charged. The result stops at 100.
    member->drink(nullptr, 10.0);
    EXPECT_DOUBLE_EQ(p().water, 100.0);

    const struct {
        // A unit of food is worth 17.5 - 1.6 = 15.9 times the share of its type: bread gives 1.2 ×
        // 15.9 = 19.08. Raw meat gives 0.7 of it and costs 5.6 health. Type 41 feeds little, 0.18,
        // and param1 picks its effect: 1 gives 3.4 energy for 1.1 health, 2 heals 10. Food and
        // health stop at 100.
        const char* name;
        int type, param1;
        double food, health, energy, amount;
        double afterFood, afterHealth, afterEnergy;
    } cases[] = {
        {"bread", 26, 0, 50, 80, 50, 1, 50 + 1.2 * (17.5 - 1.6), 80, 50},
        {"bread to the full", 26, 0, 95, 80, 50, 1, 100, 80, 50},
        {"raw meat", 37, 0, 50, 80, 50, 1, 50 + 0.7 * (17.5 - 1.6), 80 - 0.7 * 8, 50},
        {"spices", 41, 1, 50, 80, 50, 2, 50 + 0.18 * 2 * (17.5 - 1.6), 80 - 1.1, 53.4},
        {"healing herbs", 41, 2, 50, 80, 50, 2, 50 + 0.18 * 2 * (17.5 - 1.6), 90, 50},
        {"healing herbs to the full", 41, 2, 50, 98, 50, 2, 50 + 0.18 * 2 * (17.5 - 1.6), 100, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p().food = c.food;
        p().health = c.health;
        p().energy = c.energy;
        InventoryItem* item = createInventoryItem(c.type, c.param1, 0, 5.0, 100.0);
        const std::string out = testsupport::captureStdout([&] { member->eat(item, c.amount); });
        EXPECT_NEAR(p().food, c.afterFood, 1e-9);
        EXPECT_NEAR(p().health, c.afterHealth, 1e-6);
        EXPECT_NEAR(p().energy, c.afterEnergy, 1e-9);
        // The whole amount is taken from the item even when the member was nearly full and part of
        // it had no effect.
        EXPECT_FLOAT_EQ(item->param3, float(5.0 - c.amount));
        char line[64];
        std::snprintf(line, sizeof line, "Item left after eating: %.2f\n", 5.0 - c.amount);
        EXPECT_EQ(out, line);
        // eat lowers the item's amount but leaves the object to its owner, which is the test here.
        delete item;
    }
    delete water;
}

TEST_F(MemberTest, SightAndHirePriceAndSlots) {
    const struct {
        // On the surface the radius is the perception, one less in a camp and one more aboard. In
        // a cave or in the tutorial it is 3 even with perception 9. A camp with perception 1 would
        // give 0 and is held at 2.
        int state, layer, vessel, camp, perception, radius;
    } sight[] = {
        {STATE_EXPLORATION, LAYER_SURFACE, -1, -1, 6, 6}, {STATE_EXPLORATION, LAYER_SURFACE, -1, 3, 6, 5},
        {STATE_EXPLORATION, LAYER_SURFACE, 4, -1, 6, 7},  {STATE_EXPLORATION, LAYER_CAVE, 4, -1, 9, 3},
        {STATE_TUTORIAL, LAYER_SURFACE, -1, -1, 9, 3},    {STATE_EXPLORATION, LAYER_SURFACE, -1, 3, 1, 2},
    };
    for (const auto& c : sight) {
        g.state = c.state;
        member->layer = uint8_t(c.layer);
        p().vesselID = c.vessel;
        p().campID = c.camp;
        p().attributes[ATTRIBUTE_PERCEPTION] = uint8_t(c.perception);
        EXPECT_EQ(member->getSightRadius(), c.radius) << c.state << " " << c.layer << " " << c.vessel << " " << c.camp;
    }

    const struct {
        int level, skills, cost;
    } prices[] = {{1, 0, 3}, {1, 4, 4}, {5, 3, 23}, {10, 0, 58}};
    for (const auto& c : prices) {
        // The skills of the case before would raise the price, so the list is emptied before ids 1
        // to n are learned.
        p().clearSkills();
        for (int s = 1; s <= c.skills; ++s) p().learnSkill(s);
        p().level = uint8_t(c.level);
        EXPECT_EQ(Player::hireCost(*member), c.cost) << c.level << " " << c.skills;
    }

    InventoryItem* sword = member->inventory->addItem(createInventoryItem(1, 0, 0, 0, 100));
    InventoryItem* rope = member->inventory->addItem(createInventoryItem(2, 0, 0, 0, 100));
    member->equipment[1] = sword;
    member->quickSlots[4] = sword;
    member->quickSlots[0] = rope;
    EXPECT_TRUE(member->isInQuickSlots(sword));
    // Most quick slots are null at this point, so a plain comparison would find a match; null must
    // still answer false.
    EXPECT_FALSE(member->isInQuickSlots(nullptr));
    // removeItem hands the sword back without destroying it, which is why the test deletes it at
    // the end. The pointer stays valid for the checks in between.
    member->inventory->removeItem(sword);
    member->validateEquipment();
    EXPECT_EQ(member->equipment[1], nullptr);
    EXPECT_EQ(member->quickSlots[4], nullptr);
    // The rope is still in the pack, so emptying the sword's slots must not touch it.
    EXPECT_EQ(member->quickSlots[0], rope);
    EXPECT_FALSE(member->isInQuickSlots(sword));
    delete sword;
}

// Members share their sprite records; drawing puts the member's own look into slot 0 each time.
TEST_F(MemberTest, DrawsItsLookOnLandAndNothingAboardOrInCamp) {
    testsupport::WhiteSprite look(16);
    ASSERT_TRUE(look.loaded);
    // The record belongs to look; the member only points at it, so look must outlive every draw.
    member->sprites[0] = &look.record;
    member->x = 32.0f;
    member->y = 40.0f;
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(64, 64));
    // Draws the member on a black canvas and counts the pixels that are no longer black. display()
    // has to come before the copy, since it is what brings the drawing into the texture.
    const auto drawnPixels = [&] {
        canvas.clear(sf::Color::Black);
        member->draw(canvas, 1.0f, 0, 0);
        canvas.display();
        const sf::Image image = canvas.getTexture().copyToImage();
        int lit = 0;
        for (unsigned y = 0; y < 64; ++y)
            for (unsigned x = 0; x < 64; ++x) lit += image.getPixel(x, y) != sf::Color::Black;
        return lit;
    };
    // The white sprite is 16 by 16 and lies wholly inside the 64 by 64 canvas, so all 256 pixels
    // show.
    EXPECT_EQ(drawnPixels(), 16 * 16);
    p().vesselID = 4;
    EXPECT_EQ(drawnPixels(), 0);
    // The vessel is cleared before the camp is set, so each of the two is shown to hide the member
    // by itself.
    p().vesselID = -1;
    p().campID = 2;
    EXPECT_EQ(drawnPixels(), 0);
}

TEST_F(MemberTest, ADeadMemberNeitherMovesNorSwims) {
    // With a step to go and swimming on, a living member would move in update, so standing still
    // can only come from the dead flag.
    member->stepTo(5, 5, 1);
    member->swimming = 1;
    member->speedFactor = 1.0f;
    const float x = member->x, y = member->y;
    p().flags |= MEMBER_DEAD;
    member->update(0.5f);
    EXPECT_FLOAT_EQ(member->x, x);
    EXPECT_FLOAT_EQ(member->y, y);
    EXPECT_FLOAT_EQ(member->swimPhase, 0.0f);
    // The same member with the same path goes on once the flag is gone: swimming halves the speed
    // factor and the swim phase starts to run.
    p().flags = 0;
    member->update(0.01f);
    EXPECT_FLOAT_EQ(member->speedFactor, 0.5f);
    EXPECT_GT(member->swimPhase, 0.0f);
}

// Sprite records are shared by every member of a look: each draw puts the member's own record
// into slot 0, and a dead member's sprite is shown whole, not with a frame left by another.
TEST(MemberLook, EachAppearanceHasItsSpriteAndTheDeadShowTheirsWhole) {
    testsupport::LoadedSpritesGame loaded;
    ASSERT_TRUE(loaded.filesWritten);
    SpriteManager& sprites = *loaded.game.spriteManager;
    std::unique_ptr<Player> member;
    testsupport::captureStdout([&] { member = std::make_unique<Player>(); });
    member->game = &loaded.game;
    member->x = 20.0f;
    member->y = 30.0f;
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(64, 64));

    // The sprite entry for each appearance, 0 to 5. The numbers follow no rule, so the order of
    // this table is what links a look to its picture.
    const int entries[kAppearanceCount] = {3, 9, 14, 15, 16, 13};
    for (int look = 0; look < kAppearanceCount; ++look) {
        member->params->appearance = look;
        member->facing = FACING_LEFT;
        member->draw(canvas, 1.0f, 0, 0);
        // An ASSERT, because the lines below read through the record. Comparing pointers then
        // shows that the member uses the shared record and not a copy.
        ASSERT_NE(sprites.getSprite(entries[look], 2), nullptr);
        EXPECT_EQ(member->sprites[0], sprites.getSprite(entries[look], 2)) << "look " << look;
        // Facing left selects the frame that starts at x = 48, the fourth of the 16-pixel frames.
        EXPECT_EQ(member->sprites[0]->sprite->getTextureRect(), sf::IntRect(48, 0, 16, 16));
    }

    // Another member of the same look leaves its frame on the shared record.
    SpriteRecord* dead = sprites.getSprite(Player::kDeadEntry, 2);
    ASSERT_NE(dead, nullptr);
    // Stands in for another member's draw: the shared record is left showing only its second
    // frame.
    dead->sprite->setTextureRect({16, 0, 16, 16});
    member->params->health = 0.0;
    // Setting health to 0 is not enough by itself; checkHealth turns it into a death, and only
    // then does draw choose the dead sprite.
    testsupport::captureStdout([&] { member->checkHealth(); });
    member->draw(canvas, 1.0f, 0, 0);
    EXPECT_EQ(member->sprites[0], dead);
    const sf::Vector2u size = dead->sprite->getTexture()->getSize();
    // The expected rectangle is taken from the texture's own size, so the check holds whatever the
    // size of the picture.
    EXPECT_EQ(dead->sprite->getTextureRect(), sf::IntRect(0, 0, int(size.x), int(size.y)));
}

class MemberRecord : public MemberTest {
protected:
    std::string save(Player& m) {
        return file.write([&](SaveStream& s) { m.serialize(s, SAVE_VERSION); });
    }
    // Builds an empty member, reads the tag as the caller of deserialize must, then the rest. good
    // also asks that the position is at the end of the bytes, so a reader that stops early or runs
    // on is caught even when the stream itself reports no error.
    std::unique_ptr<Player> load(const std::string& bytes, bool* good = nullptr) {
        std::unique_ptr<Player> loaded;
        testsupport::captureStdout([&] { loaded = std::make_unique<Player>(); });
        SaveStream& s = file.open(bytes);
        EXPECT_EQ(s.readInt32(), SERIALIZE_OBJECT_PLAYER);
        testsupport::captureStdout([&] { loaded->deserialize(s, SAVE_VERSION); });
        if (good) *good = s.good() && s.position == int(bytes.size());
        return loaded;
    }
    // A member in the middle of a walk, armed, with a quick bar, goods and a remembered area.
    void equip() {
        member->x = 100.0f;
        member->y = 200.0f;
        // Three steps with different costs, and pathIndex at 1, so path, costs and progress each
        // have to come back by themselves.
        member->stepTo(4, 6, 2);
        member->stepTo(5, 6, 3);
        member->stepTo(6, 7, 1);
        member->pathIndex = 1;
        member->facing = FACING_RIGHT;
        member->action.actionState = ACTION_FISHING;
        member->action.actionTarget = 33;
        p().setName("Ada Morrow");
        p().energy = 61.5;
        p().learnSkill(SKILL_SWIMMING);
        // The order of adding sets the indices: types 1, 2, 22 and 26 become items 0 to 3, and the
        // saved slots refer to those.
        for (int type : {1, 2, 22, 26}) member->inventory->addItem(createInventoryItem(type, 0, 0, 3.0, 100.0));
        member->equipment[0] = member->inventory->items[0];
        member->equipment[2] = member->inventory->items[1];
        member->quickSlots[3] = member->inventory->items[2];
        member->quickSlots[8] = member->inventory->items[3];
        // The three cells lie far enough apart to fall into three chunks, which is the count the
        // record tests expect.
        member->mapMemory->set(1, 1, 7);
        member->mapMemory->set(40, 1, 8);
        member->mapMemory->set(1, 70, 9);
    }
    RecordFile file;
};

TEST_F(MemberRecord, SlotIndicesThenParametersInventoryMemoryAndCharacter) {
    equip();
    const std::string bytes = save(*member);
    // Each part starts where the one before it ends, so the sums follow the order of writing. A
    // part added or resized in serialize moves all that come after it.
    const size_t params = 4 + Player::kSlotIndexBytes;
    const size_t inventory = params + 4 + kPlayerParametersRecordSize;
    const size_t memory = inventory + Inventory::kRecordSize; // the size counts its tag
    // The memory part is its tag, the chunk count and three chunks, hence 8 bytes plus three chunk
    // sizes.
    const size_t character = memory + 8 + 3 * kMemoryChunkRecordSize;
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), SERIALIZE_OBJECT_PLAYER);
    // Slots are saved as indices into the inventory. 0 is a real item, so an empty slot needs -1.
    // The eight equipment indices take bytes 4 to 35 and the nine quick slots 36 to 71.
    const int32_t equipment[8] = {0, -1, 1, -1, -1, -1, -1, -1};
    const int32_t quick[9] = {-1, -1, -1, 2, -1, -1, -1, -1, 3};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(valueAt<int32_t>(bytes, 4 + 4 * i), equipment[i]) << "equipment " << i;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(valueAt<int32_t>(bytes, 36 + 4 * i), quick[i]) << "quick slot " << i;
    EXPECT_EQ(valueAt<int32_t>(bytes, params), SERIALIZE_PLAYER_PARAMETERS);
    EXPECT_EQ(valueAt<int32_t>(bytes, inventory), SERIALIZE_INVENTORY);
    EXPECT_EQ(valueAt<int32_t>(bytes, memory), SERIALIZE_MAP_MEMORY);
    EXPECT_EQ(valueAt<int32_t>(bytes, memory + 4), 3);
    EXPECT_EQ(valueAt<int32_t>(bytes, character), SERIALIZE_OBJECT_CHARACTER);
    EXPECT_EQ(valueAt<int32_t>(bytes, character + 4), ACTION_FISHING);
}

TEST_F(MemberRecord, ASavedMemberComesBackFieldByField) {
    equip();
    const std::string bytes = save(*member);
    bool good = false;
    std::unique_ptr<Player> loaded = load(bytes, &good);
    ASSERT_TRUE(good);
    EXPECT_STREQ(loaded->params->name, "Ada Morrow");
    EXPECT_DOUBLE_EQ(loaded->params->energy, 61.5);
    EXPECT_TRUE(loaded->params->hasSkill(SKILL_SWIMMING));
    // An ASSERT, because the lines below index the four items directly.
    ASSERT_EQ(loaded->inventory->items.size(), 4u);
    const std::vector<int> types = {1, 2, 22, 26};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(loaded->inventory->items[i]->type, types[i]);
    // The slots must point into the loaded member's own inventory. That works only if they are
    // filled in after the inventory is read, although their indices come first in the record.
    EXPECT_EQ(loaded->equipment[0], loaded->inventory->items[0]);
    EXPECT_EQ(loaded->equipment[1], nullptr);
    EXPECT_EQ(loaded->equipment[2], loaded->inventory->items[1]);
    EXPECT_EQ(loaded->quickSlots[3], loaded->inventory->items[2]);
    EXPECT_EQ(loaded->quickSlots[8], loaded->inventory->items[3]);
    EXPECT_EQ(loaded->quickSlots[0], nullptr);
    EXPECT_EQ(loaded->mapMemory->chunks.size(), 3u);
    EXPECT_EQ(loaded->mapMemory->get(1, 1), 7);
    EXPECT_EQ(loaded->mapMemory->get(40, 1), 8);
    EXPECT_EQ(loaded->mapMemory->get(1, 70), 9);
    EXPECT_EQ(loaded->path, member->path);
    EXPECT_EQ(loaded->pathIndex, 1);
    EXPECT_EQ(loaded->stepCosts, member->stepCosts);
    EXPECT_EQ(loaded->facing, FACING_RIGHT);
    EXPECT_FLOAT_EQ(loaded->x, 100.0f);
    EXPECT_FLOAT_EQ(loaded->y, 200.0f);
    EXPECT_EQ(loaded->action.actionState, ACTION_FISHING);
    EXPECT_EQ(loaded->action.actionTarget, 33);
    EXPECT_EQ(loaded->kind, OBJECT_PLAYER);
    EXPECT_TRUE(loaded->health->injuries.empty() && loaded->health->diseases.empty());
}

TEST_F(MemberRecord, IndicesOutsideTheInventoryLeaveTheirSlotsEmpty) {
    equip();
    const std::string bytes = save(*member);
    // Four items make 3 the last valid index and 4 the first bad one. Offset 4 is equipment slot 0
    // and 36 + 4 * 8 is quick slot 8. Negative values other than -1, down to INT32_MIN, must be
    // handled like an empty slot.
    const struct {
        size_t offset;
        int32_t index;
        bool filled;
    } cases[] = {
        {4, 3, true}, {4, 4, false}, {4, -1, false}, {4, -7, false}, {4, 1000000, false}, {36 + 4 * 8, 0, true},
        {36 + 4 * 8, INT32_MIN, false},
    };
    for (const auto& c : cases) {
        bool good = false;
        std::unique_ptr<Player> loaded = load(withValueAt<int32_t>(bytes, c.offset, c.index), &good);
        // A bad index costs only its own slot: the rest of the record is still read to its end.
        EXPECT_TRUE(good);
        InventoryItem* slot = c.offset == 4 ? loaded->equipment[0] : loaded->quickSlots[8];
        if (c.filled) EXPECT_EQ(slot, loaded->inventory->items[size_t(c.index)]) << c.index;
        else EXPECT_EQ(slot, nullptr) << c.index;
    }
}

TEST_F(MemberRecord, APartBehindAnotherTagIsSkipped) {
    equip();
    std::string bytes = save(*member);
    const size_t params = 4 + Player::kSlotIndexBytes;
    // Only the tag in front of the parameters is changed, so the name, saved as "Ada Morrow",
    // stays at the empty default of a new member.
    std::unique_ptr<Player> loaded = load(withValueAt<int32_t>(bytes, params, 0x12345));
    EXPECT_EQ(loaded->params->name[0], '\0') << "the parameters were not read";
}

} // namespace

namespace {

// Every way an item leaves a member's pack empties the slots that point at it in that call:
// nothing waits for the frame's re-check of the selected member.
TEST(MemberSlots, AnItemThatLeavesThePackLeavesEverySlot) {
    // One way of taking the axe out of the pack. take gets the member, the axe and a second
    // inventory, and uses what it needs of them.
    struct Case {
        const char* what;
        std::function<void(game::Player&, InventoryItem*, game::Inventory&)> take;
    };
    const Case cases[] = {
        {"removeAmount destroys it", [](game::Player& m, InventoryItem*, game::Inventory&) {
             m.inventory->removeAmount(1, 1.0);
         }},
        {"removeItemOfType destroys it", [](game::Player& m, InventoryItem*, game::Inventory&) {
             m.inventory->removeItemOfType(1);
         }},
        {"removeItem detaches it", [](game::Player& m, InventoryItem* axe, game::Inventory&) {
             m.inventory->removeItem(axe);
             // The detached item belongs to the caller, so it is deleted here. The checks below
             // look only at the slots and never through the axe, which several cases have
             // destroyed.
             delete axe;
         }},
        {"moveItem hands it on", [](game::Player& m, InventoryItem* axe, game::Inventory& other) {
             m.inventory->moveItem(axe, &other, false);
         }},
        {"transfer moves it", [](game::Player& m, InventoryItem*, game::Inventory& other) {
             game::Inventory::transfer(1, -1, m.inventory, &other, nullptr);
         }},
        {"transferAll empties the pack", [](game::Player& m, InventoryItem*, game::Inventory& other) {
             m.inventory->transferAll(&other);
         }},
        {"clear destroys everything", [](game::Player& m, InventoryItem*, game::Inventory&) {
             m.inventory->clear();
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<game::Player> member;
        testsupport::captureStdout([&] { member = std::make_unique<game::Player>(); });
        // A new inventory for each case receives the moved items, so nothing is carried from one
        // case to the next.
        game::Inventory elsewhere;
        InventoryItem* axe = member->inventory->addItem(game::createInventoryItem(1, 0, 1, 0.0, 100.0));
        InventoryItem* rope = member->inventory->addItem(game::createInventoryItem(8, 0, 0, 0.0, 100.0));
        // The axe sits in three slots, two of them of the same kind, so a search that stops at its
        // first match would fail.
        member->equipment[0] = axe;
        member->equipment[1] = axe;
        member->quickSlots[2] = axe;
        member->quickSlots[5] = rope;
        testsupport::captureStdout([&] { c.take(*member, axe, elsewhere); });
        EXPECT_EQ(member->equipment[0], nullptr) << c.what;
        EXPECT_EQ(member->equipment[1], nullptr) << c.what;
        EXPECT_EQ(member->quickSlots[2], nullptr) << c.what;
        // The rope is the control. It stays in the pack in the first five cases, where its slot
        // must be kept, and leaves with transferAll and clear, where its slot must be emptied too.
        const bool ropeStays = member->inventory->indexOf(rope) >= 0;
        EXPECT_EQ(member->quickSlots[5], ropeStays ? rope : nullptr) << c.what;
    }
}

} // namespace
