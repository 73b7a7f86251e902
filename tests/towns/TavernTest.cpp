// The tavern: how many characters are for hire and their seeds, the tavern menu pinned over the
// town, and the hire window's pages and hiring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "TownShopsFixture.h"
#include "core/random/Random.h"
#include "gui/controls/Button.h"
#include "map/MapObject.h"
#include "map/party/Player.h"
#include "world/WorldInstance.h"

namespace {

using namespace game;

// The time the town sees through testClock. It is shared by the whole program run and keeps its
// value from one test to the next, so a test that calls rollHires sets it first.
int64_t gClock = 0;
int64_t testClock() { return gClock; }

// Runs the tavern of a real town on a clock the tests control. Candidates exist only as a count
// and a list of seeds, so a test either lets rollHires fill them from the clock or writes them
// itself with deal, then compares what the town shows with a recruit generated from the same seed.
class Tavern : public ::testing::Test, public townshops::TownShopsGame {
protected:
    Tavern() : TownShopsGame(1) {}
    void SetUp() override {
        setUp();
        town->hireClock = testClock;
    }
    void TearDown() override { tearDown(); }

    // Candidates dealt at `now` with seeds now, now + 1, ...
    void deal(int count, int64_t now = 1000) {
        // Written straight into the town, past rollHires, so neither reputation nor the generator
        // plays a part. hireCursor is left as it was.
        town->hireCount = uint8_t(count);
        for (int k = 0; k < count; ++k) town->hireSeeds[k] = int32_t(now + k);
    }
    std::string nameOfSeed(int32_t seed) {
        // The recruit belongs to the caller, so the name is copied out before the delete.
        Player* candidate = g.party->generateRecruit(seed);
        std::string name = candidate->params->name;
        delete candidate;
        return name;
    }
};

// The reference draw: the generator seeded with the time, its first output modulo the divisor.
uint32_t firstDraw(int64_t now) {
    // The time is cut to its low 32 bits to make the seed.
    std::mt19937 engine{uint32_t(now)};
    return engine();
}

TEST_F(Tavern, HiresDealtByReputationAndSeason) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double reputation;
        int season;
        int64_t divisor; // 0 or less: nobody is for hire and nothing is drawn
    };
    // From -500 to 1000 the divisors fit 2 plus reputation / 100 cut toward zero, plus 2 more in
    // season 3: -399 in season 3 gives 2 - 3 + 2 = 1, and 250 in season 1 gives 4. NaN counts like
    // a reputation of 0.
    const Case cases[] = {
        {0.0, 0, 2},     {99.9, 0, 2},   {250.0, 1, 4},  {250.0, 3, 6},  {1000.0, 0, 12}, {1000.0, 3, 14},
        {-150.0, 0, 1},  {-199.0, 0, 1}, {-250.0, 0, 0}, {-200.0, 0, 0}, {-500.0, 3, -1}, {-399.0, 3, 1},
        {-1e300, 0, -1}, {kInf, 0, 1000}, {-kInf, 3, -1}, {std::nan(""), 0, 2},
    };
    for (const Case& c : cases) {
        for (int64_t now : {1700000000LL, 1700000001LL, 1700000007LL}) {
            SCOPED_TRACE(testing::Message() << "reputation " << c.reputation << " season " << c.season << " time " << now);
            g.party->reputation = c.reputation;
            g.season = c.season;
            gClock = now;
            // A leftover count, so that the cases expecting 0 show that rollHires really writes
            // it.
            town->hireCount = 5;
            town->rollHires();
            std::mt19937 expectedEngine{uint32_t(now)};
            int expected = 0;
            // The draw happens only for a divisor of 1 or more, which keeps this engine in step
            // with the shared one for the comparison below. A divisor of 1 still uses up a draw
            // although the remainder is 0. A remainder of 11 is capped to 8.
            if (c.divisor >= 1) expected = int(std::min<uint64_t>(expectedEngine() % uint64_t(c.divisor), 8));
            EXPECT_EQ(town->hireCount, expected);
            for (int k = 0; k < expected; ++k) EXPECT_EQ(town->hireSeeds[k], int32_t(now + k));
            // The shared generator was reseeded with the time and drawn once (or not at all).
            EXPECT_EQ(MTRand_int32::engine()(), expectedEngine());
        }
    }
}

TEST_F(Tavern, AHighDrawStillGivesEightCandidates) {
    g.party->reputation = 1000.0;
    g.season = 0;
    // Reputation 1000 in season 0 divides by 12. The search stops at a time whose remainder is 9,
    // 10 or 11, because a remainder of 8 would give eight candidates even without the cap.
    int64_t now = 1000;
    while (firstDraw(now) % 12 < 9) ++now;
    gClock = now;
    town->rollHires();
    EXPECT_EQ(town->hireCount, 8);
}

TEST_F(Tavern, MenuPinnedAtTheTavernWithPassSeasonGreyedUntilAsked) {
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        g.varStore->setBool("askedseasonpass", asked);
        // The fraction tells cutting from rounding: the menu must show 312, not 313.
        g.party->reputation = 312.7;
        town->showTavernMenu();
        // This holds on the second pass too, so showing the menu again must not leave two pins.
        ASSERT_EQ(g.world->pinnedWidgets.size(), 1u);
        const PinnedWidget& pin = *g.world->pinnedWidgets.front();
        EXPECT_EQ(pin.x, kTownTavernViews[2].x);
        EXPECT_EQ(pin.y, kTownTavernViews[2].y - 16);
        EXPECT_EQ(pin.origin, 7);
        gui::Widget* menu = pin.widget;
        EXPECT_EQ(menu->width, 223);
        EXPECT_EQ(menu->height, 90);
        gui::Widget* pass = menu->getWidgetWithID(hash("passSeasonBtn"), false);
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(pass->enabled, asked);
        for (const char* name : {"showPartyBtn", "availHireBtn", "townchatBtn"})
            EXPECT_TRUE(menu->getWidgetWithID(hash(name), false)->enabled) << name;
        bool reputationShown = false;
        for (gui::Widget* child : menu->children)
            if (auto* text = dynamic_cast<gui::Text*>(child)) reputationShown |= text->text == "312";
        EXPECT_TRUE(reputationShown);
    }
}

TEST_F(Tavern, HireWindowPagesAndHiring) {
    g.party->reputation = 150.0;
    g.party->addMember(0);
    const double gold = g.party->treasure = 40.0;
    deal(5);
    town->showHireWindow();
    gui::Widget* window = townWindow("hireWnd");
    ASSERT_NE(window, nullptr);
    gui::Widget* content = window->getWidgetWithID(hash("content"), false);
    EXPECT_EQ(textOf(content, "num"), "1/5");
    EXPECT_EQ(textOf(content, "name"), nameOfSeed(1000));
    // Showing a candidate again with the party unchanged gives the same page.
    const std::string fee = textOf(content, "feeValue");
    town->refreshHireWindow();
    EXPECT_EQ(textOf(content, "feeValue"), fee);
    EXPECT_EQ(textOf(content, "name"), nameOfSeed(1000));

    // Hiring candidate 2 of 5: the page shows the former third, numbered 2/4.
    town->hireCursor = 1;
    town->refreshHireWindow();
    EXPECT_EQ(textOf(content, "num"), "2/5");
    // Generated before the hire, while the party still has one member, so the wage is worked out
    // for the same party that hireCandidate finds.
    Player* expected = g.party->generateRecruit(1001);
    const int wage = Player::hireCost(*expected);
    const std::string expectedName = expected->params->name;
    delete expected;
    town->hireCandidate();
    ASSERT_EQ(g.party->members.size(), 2u);
    EXPECT_EQ(g.party->members.back()->params->name, expectedName);
    EXPECT_EQ(g.party->members.back()->stateWords[stateword::kMemberWage], wage);
    EXPECT_EQ(g.party->selected, 0);
    // Hiring takes nothing from the treasure; the cost is only recorded as the new member's wage.
    EXPECT_EQ(g.party->treasure, gold);
    EXPECT_EQ(town->hireCount, 4);
    // The seeds close up over the gap: 1000, 1001, 1002, 1003, 1004 become 1000, 1002, 1003, 1004.
    // The cursor stays at 1 and so points at the next candidate.
    EXPECT_EQ(town->hireSeeds[1], 1002);
    EXPECT_EQ(textOf(content, "num"), "2/4");
    EXPECT_EQ(textOf(content, "name"), nameOfSeed(1002));
}

TEST_F(Tavern, HiringTheLastLeavesNobodyAndNothingOutsideTheList) {
    g.party->reputation = 150.0;
    deal(1);
    town->showHireWindow();
    gui::Widget* window = townWindow("hireWnd");
    ASSERT_NE(window, nullptr);
    town->hireCandidate();
    EXPECT_EQ(town->hireCount, 0);
    EXPECT_EQ(town->hireCursor, -1);
    EXPECT_EQ(g.party->members.size(), 1u);
    EXPECT_TRUE(window->getWidgetWithID(hash("noHires"), false)->visible);
    for (const char* name : {"content", "prev", "next", "tb1", "tb2", "unavailContent"})
        EXPECT_FALSE(window->getWidgetWithID(hash(name), false)->visible) << name;
    EXPECT_FALSE(window->getWidgetWithID(hash("hireBtn"), false)->enabled);
    // With the cursor outside the list nothing is hired, whatever the seeds hold.
    for (int cursor : {-1, 0, 3, 16, 1000}) {
        // Cursor 0 is outside only when the list is empty, so that case deals nobody. The others
        // deal three, where 0 to 2 would be valid and 3 is the first position past the end.
        deal(cursor == 0 ? 0 : 3);
        town->hireCursor = cursor;
        town->hireCandidate();
        EXPECT_EQ(g.party->members.size(), 1u) << cursor;
    }
}

TEST_F(Tavern, LowReputationShowsNoPage) {
    for (double reputation : {0.5, 0.0, -300.0, std::nan("")}) {
        SCOPED_TRACE(reputation);
        g.party->reputation = reputation;
        // Candidates are present, so the window must say that they are unavailable rather than
        // that there are none.
        deal(3);
        town->showHireWindow();
        gui::Widget* window = townWindow("hireWnd");
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->getWidgetWithID(hash("unavailContent"), false)->visible);
        EXPECT_FALSE(window->getWidgetWithID(hash("noHires"), false)->visible);
        EXPECT_FALSE(window->getWidgetWithID(hash("content"), false)->visible);
        EXPECT_FALSE(window->getWidgetWithID(hash("hireBtn"), false)->enabled);
        // Removal is only scheduled here and frame() carries it out, so the next reputation starts
        // with a new window.
        gui->scheduleForDeletion(window);
        frame();
    }
}

} // namespace
