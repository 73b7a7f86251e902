// Seasons in town: the calendar turning over, and the rats in the fresh water with their draws
// in order from the simple random source.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "MessageGui.h"
#include "core/text/Localization.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "ui/GUI.h"
#include "TestSupport.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/objects/Ship.h"
#include "towns/Town.h"

namespace townseasons {

using namespace game;
using testsupport::captureStdout;

// Replaces the four steps of a season's work with stubs that log their names in the order they are
// called, so a test can compare the whole sequence with one vector. The two fields below are what
// the stubs hand back to the base class.
class SeasonTown : public Town {
public:
    using Town::Town;
    bool advanceConstruction() override {
        calls.push_back("construction");
        return completes;
    }
    void updateSchedule() override { calls.push_back("schedule"); }
    void rollHires() override { calls.push_back("hires"); }
    int updateTravelButton() override {
        calls.push_back("travel");
        return travelMode;
    }
    std::vector<std::string> calls;
    // Returned by advanceConstruction(); true plays a season in which a ship was finished, and the
    // rats' countdown then stays where it was.
    bool completes = false;
    // Returned by updateTravelButton(); with 2 the season's work leads to one notice in the
    // message list, which the last test looks for.
    int travelMode = 0;
};

class TownSeasons : public ::testing::Test {
protected:
    TownSeasons() {
        gui = headless.replace(g.gui, new testsupport::MessageGui(g.interfaceHost()));
        captureStdout([&] {
            g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr);
        });
        context.set(&g);
        town = headless.replace(g.townState, new SeasonTown(&g));
        town->townIndex = 1;
    }
    // Adds one stack of type 24 with parameter 0, the same pair the tests pass to
    // countItemOfTypeAndParam() to read back what is left.
    static void water(Inventory& inventory, double amount) {
        captureStdout([&] { inventory.addItem(createInventoryItem(24, 0, 0, amount, 100.0)); });
    }
    // Ships are appended, so the order of calls is the order in the party's list; the rats test
    // relies on it for "first" and "second".
    Ship* vessel() {
        Ship* ship = g.party->createShip();
        g.party->vessels.push_back(ship);
        return ship;
    }

    // The message boxes open in the global layer (the title in small letters, then the texts
    // with their lines joined by spaces, each ended by "|"), and whether each stands in the
    // middle of the screen's height.
    std::vector<std::string> boxes(bool& centred) {
        std::vector<std::string> found;
        centred = true;
        gui::Widget* root = g.gui->getRootWidget(GUI_ROOT_GLOBAL);
        for (size_t i = 0; root && i < root->getChildrenCount(); ++i) {
            auto* box = dynamic_cast<gui::Window*>(root->getChildAt(i));
            // A box already marked for removal can still hang in the tree, and counting it would
            // upset the difference the rats test takes.
            if (!box || box->id != GUI_ID_MESSAGE_WINDOW || box->pendingRemoval) continue;
            std::string text = box->titleBar ? box->titleBar->getTitle() + "|" : "|";
            // Runs before the texts are appended, so only the title loses its capitals. The cast
            // is needed because tolower() is undefined for negative char values.
            for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
            for (size_t k = 0; k < box->getChildrenCount(); ++k)
                if (auto* t = dynamic_cast<gui::Text*>(box->getChildAt(k))) text += t->getText() + "|";
            for (char& c : text)
                if (c == '\n') c = ' ';
            found.push_back(text);
            // One box off the middle turns the result false for the whole call, while no boxes at
            // all leave it true. The screen height is cast to int so that a box taller than the
            // screen gives a negative offset instead of wrapping around.
            centred &= box->y == (int(g.gui->getScreenSize().y) - box->height) / 2;
        }
        return found;
    }

    // Declared first because g refers into it and the constructor uses it; members are destroyed
    // in reverse order, so the game outlives the context.
    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    testsupport::GlobalContextScope context;
    testsupport::MessageGui* gui = nullptr;
    SeasonTown* town = nullptr;
};

// The second call shows that the year rises only when the season wraps from 3 to 0, not with every
// season.
TEST_F(TownSeasons, WinterTurnsIntoSpringOfTheNextYear) {
    g.season = 3;
    g.year = 1502;
    g.turn = 55;
    captureStdout([&] { town->passSeason(); });
    EXPECT_EQ(g.season, 0);
    EXPECT_EQ(g.year, 1503);
    EXPECT_EQ(g.turn, 0);
    captureStdout([&] { town->passSeason(); });
    EXPECT_EQ(g.season, 1);
    EXPECT_EQ(g.year, 1503);
}

// The draws the event makes, in order, from a seed: the next countdown, the chance, the loss.
struct Draws {
    int countdown;
    bool happens;
    int loss;
};
// Takes all three draws even when the rats stay out, and leaves the global generator three draws
// further on, so a caller must seed again before running the event.
Draws drawsFor(unsigned seed) {
    std::srand(seed);
    Draws d;
    d.countdown = 2 + std::rand() % 2;
    // Remainders 0 to 7 let the rats in, 8 cases of 30.
    d.happens = std::rand() % 30 <= 7;
    // Gives 60, 70, 80, 90 or 100; a remainder of 3, for example, loses 90.
    d.loss = 60 + 10 * (std::rand() % 5);
    return d;
}
// A seed whose chance draw lets the rats in, or keeps them out.
unsigned seedWhere(bool happens) {
    // Has no upper bound: the search ends at the first seed that fits, and the same answer comes
    // back on every run.
    for (unsigned seed = 1;; ++seed)
        if (drawsFor(seed).happens == happens) return seed;
}

TEST_F(TownSeasons, RatsSpoilTheWaterKeptInTownOrInTheFirstVesselHoldingSome) {
    struct Case {
        const char* what;
        double inTown, first, second;
        bool happens;
        // What is left in town, on the first and the second vessel; -1: as drawn.
        double townLeft, firstLeft, secondLeft;
        // Null means no box may open; "%d" stands for the drawn loss and is filled in before
        // comparing.
        const char* message;
    };
    // 50 and 51 units sit on either side of a limit: up to 50 the message names the whole stock,
    // above it the drawn loss.
    const Case cases[] = {
        {"51 units: 60-100 are lost, so all go", 51.0, 0.0, 0.0, true, 0.0, 0.0, 0.0,
         "Rats got into the fresh water. %d units are spoiled."},
        {"120 units lose the drawn amount", 120.0, 0.0, 0.0, true, -1.0, 0.0, 0.0,
         "Rats got into the fresh water. %d units are spoiled."},
        {"exactly 50 units all go", 50.0, 0.0, 0.0, true, 0.0, 0.0, 0.0,
         "Rats got into the fresh water. All 50 units are spoiled."},
        {"no water in town: the first vessel with some", 0.0, 10.0, 80.0, true, 0.0, 0.0, 80.0,
         "Rats got into the fresh water. All 10 units are spoiled."},
        {"half a unit in town counts as none", 0.5, 0.0, 30.0, true, 0.5, 0.0, 0.0,
         "Rats got into the fresh water. All 30 units are spoiled."},
        {"the draw keeps them out", 40.0, 0.0, 0.0, false, 40.0, 0.0, 0.0, nullptr},
        {"no water anywhere", 0.0, 0.0, 0.0, true, 0.0, 0.0, 0.0, nullptr},
    };
    for (const Case& c : cases) {
        for (int t = 0; t < 4; ++t) town->supplies[t].clear();
        // The ships are freed before the list is cleared, as the list holds the only pointers left
        // from the previous case.
        for (Ship* ship : g.party->vessels) delete ship;
        g.party->vessels.clear();
        Ship* first = vessel();
        Ship* second = vessel();
        if (c.inTown > 0) water(town->supplies[1], c.inTown);
        if (c.first > 0) water(first->inventory, c.first);
        if (c.second > 0) water(second->inventory, c.second);
        bool ignored = false;
        // Boxes of earlier cases are still open, so only the growth in number tells what this case
        // showed.
        const size_t before = boxes(ignored).size();
        // At 1 the next call reaches the draws instead of merely counting down.
        town->ratsCountdown = 1;
        const unsigned seed = seedWhere(c.happens);
        const Draws draws = drawsFor(seed);
        // drawsFor() has used up the first three numbers; without this the event would get the
        // fourth onwards and the expected values would not match.
        std::srand(seed);
        captureStdout([&] { town->ratsEvent(); });
        // A new countdown is expected in every case, also when the rats stay out or find no water.
        EXPECT_EQ(town->ratsCountdown, draws.countdown) << c.what;
        // For 120 units and a drawn loss of 70, 50 must remain.
        const double townLeft = c.townLeft < 0 ? c.inTown - draws.loss : c.townLeft;
        EXPECT_DOUBLE_EQ(town->supplies[1].countItemOfTypeAndParam(24, 0), townLeft) << c.what;
        EXPECT_DOUBLE_EQ(first->inventory.countItemOfTypeAndParam(24, 0), c.firstLeft) << c.what;
        EXPECT_DOUBLE_EQ(second->inventory.countItemOfTypeAndParam(24, 0), c.secondLeft) << c.what;
        bool centred = false;
        const std::vector<std::string> shown = boxes(centred);
        // One box, centred, when the rats got in: "Rats!" and what was lost.
        ASSERT_EQ(shown.size() - before, c.message ? 1u : 0u) << c.what;
        EXPECT_TRUE(centred) << c.what;
        if (!c.message) continue;
        std::string message = c.message;
        if (const size_t at = message.find("%d"); at != std::string::npos)
            message.replace(at, 2, std::to_string(draws.loss));
        EXPECT_EQ(shown.back(), "rats!|" + message + "|") << c.what;
    }
    // Clearing the list after the deletes keeps the party from holding dangling pointers when the
    // fixture is torn down.
    for (Ship* ship : g.party->vessels) delete ship;
    g.party->vessels.clear();
}

// Seasons between draws only count down; a season that completed a ship leaves the rats for
// the build-complete window, counting down once.
TEST_F(TownSeasons, TheSeasonsWorkRunsInOrder) {
    town->ratsCountdown = 3;
    captureStdout([&] { town->onSeasonPassed(); });
    EXPECT_EQ(town->ratsCountdown, 2);
    EXPECT_EQ(town->calls, (std::vector<std::string>{"construction", "schedule", "hires", "travel"}));
    town->calls.clear();
    town->completes = true;
    captureStdout([&] { town->onSeasonPassed(); });
    EXPECT_EQ(town->ratsCountdown, 2) << "the rats wait for the window";
    town->completes = false;
    town->travelMode = 2;
    // Drops notices from the two earlier seasons, so the single message expected below can only
    // come from the third.
    gui->messages.clear();
    captureStdout([&] { town->onSeasonPassed(); });
    EXPECT_EQ(town->ratsCountdown, 1);
    ASSERT_EQ(gui->messages.size(), 1u);
    EXPECT_EQ(gui->messages[0].second, 0.16f) << "the travel_ready notice";
}

} // namespace townseasons
