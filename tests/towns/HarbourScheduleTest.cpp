// The harbour's departures: the season step with its draws in order, the table that lists and
// books them, the trip's price and refusals, the start of a trip and the travel button.
#include <cmath>
#include <cstdlib>

#include "HarbourFixture.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"

namespace harbourtest {

using game::SDeparture;

class HarbourSchedule : public HarbourFixture {
protected:
    static SDeparture departure(int destination, int delay, double fare = 20, double cargo = 5) {
        SDeparture d;
        d.destination = uint8_t(destination);
        d.seasonsUntilDeparture = uint8_t(delay);
        d.farePerMember = fare;
        d.cargoFare = cargo;
        return d;
    }
    void openSchedule() { quietly([&] { town->showScheduleAndCharterWindow(); }); }
    gui::Table* table() { return find<gui::Table>(window("scheduleWnd"), "scheduleTable"); }
    std::string cell(int column, int row) {
        gui::ListDataSource* rows = table()->getColumn(column)->getDataSource();
        return row < rows->countItems() ? rows->getItemAtIndex(row)->title : "<none>";
    }
    std::string text(const char* name) {
        auto* t = find<gui::Text>(window("scheduleWnd"), name);
        return t ? t->getText() : "<none>";
    }
};

// The step's draws, replayed from the same seed: what each town's step appends.
TEST_F(HarbourSchedule, SeasonStepsDrawInOrderForEachTown) {
    struct Case {
        const char* what;
        int town;
        std::vector<SDeparture> before;
    };
    const Case cases[] = {
        {"town 2 with the due departure", 2, {departure(0, 0)}},
        {"town 2 with nothing listed", 2, {}},
        {"town 0 with nothing listed", 0, {}},
        {"town 1 with nothing listed", 1, {}},
        {"town 1 still listing town 2", 1, {departure(2, 2)}},
        {"between towns", int(game::kOutsideTown), {departure(2, 2), departure(0, 0)}},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            // The expected list: counted down, then the same draws.
            std::vector<SDeparture> expected;
            for (SDeparture d : c.before)
                if (d.seasonsUntilDeparture > 0) {
                    --d.seasonsUntilDeparture;
                    expected.push_back(d);
                }
            std::srand(seed);
            auto r = [](int n) { return std::rand() % n; };
            if (c.town == 2) {
                const double fare = 20 + r(16);
                expected.push_back(departure(0, 0, fare, 5 + r(11)));
            } else if (expected.empty() || r(3) == 1) {
                std::vector<int> candidates = c.town == 0 ? std::vector<int>{2} : c.town == 1 ? std::vector<int>{2, 0}
                                                                                            : std::vector<int>{};
                for (int candidate : candidates) {
                    bool listed = false;
                    for (const SDeparture& d : expected) listed |= d.destination == candidate;
                    if (listed || r(5) > 2) continue;
                    const int delay = r(10) / 5 + 1;
                    const double fare = 20 + r(16);
                    expected.push_back(departure(candidate, delay, fare, 3 + r(13)));
                }
            }

            town->townIndex = uint16_t(c.town);
            town->departures = c.before;
            std::srand(seed);
            quietly([&] { town->updateSchedule(); });
            ASSERT_EQ(town->departures.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                const SDeparture& d = town->departures[i];
                EXPECT_EQ(d.destination, expected[i].destination);
                EXPECT_EQ(d.seasonsUntilDeparture, expected[i].seasonsUntilDeparture);
                EXPECT_EQ(d.farePerMember, expected[i].farePerMember);
                EXPECT_EQ(d.cargoFare, expected[i].cargoFare);
                EXPECT_GE(d.farePerMember, 20);
                EXPECT_LE(d.farePerMember, 35);
                EXPECT_LE(d.seasonsUntilDeparture, 2);
            }
            // Town 2 always lists exactly one new departure to town 0 this season; town 1
            // lists town 2 before town 0.
            if (c.town == 2) EXPECT_TRUE(town->departures.back().cargoFare >= 5 && town->departures.back().cargoFare <= 15);
            if (c.town == 1 && town->departures.size() == 2 && c.before.empty()) EXPECT_EQ(town->departures[0].destination, 2);
        }
    }
}

TEST_F(HarbourSchedule, ADepartureIsNextSeasonThenThisSeasonThenGone) {
    town->townIndex = 0;
    town->departures = {departure(2, 1)};
    openSchedule();
    EXPECT_EQ(cell(1, 0), "Next season");
    std::srand(7);
    // No new departure while one is listed, unless the one-in-three draw allows it.
    quietly([&] { town->updateSchedule(); });
    ASSERT_GE(town->departures.size(), 1u);
    EXPECT_EQ(cell(1, 0), "This season");
    EXPECT_EQ(cell(0, 0), game::translate("town3"));
    town->departures.resize(1);
    town->departures[0].seasonsUntilDeparture = 0;
    // A step with the list then empty always tries town 2 again; its delay is 1 or 2.
    quietly([&] { town->updateSchedule(); });
    for (const SDeparture& d : town->departures) EXPECT_GE(d.seasonsUntilDeparture, 1);
}

TEST_F(HarbourSchedule, TheTableBooksItsFirstRowAndShowsWhatTheTripCosts) {
    struct Case {
        double weight;
        const char* cargo;
    };
    // Goods weighing 0 add no cargo fare; 50 units count once, 50.5 twice.
    const Case cases[] = {{0.0, "0 gold"}, {50.0, "7 gold"}, {50.5, "14 gold"}};
    addMember();
    addMember();
    town->departures = {departure(0, 0, 21, 7), departure(1, 1, 30, 3)};
    openSchedule();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        town->supplies[2].clear();
        // Ropes weigh 1 each, a flint half of that.
        for (int i = 0; i < int(c.weight); ++i) give(town->supplies[2], 8, 1.0);
        if (c.weight != int(c.weight)) give(town->supplies[2], 3, 1.0);
        town->departures[0].booked = 0;
        town->departures[1].booked = 1;
        table()->setSelectedRow(1);
        quietly([&] { town->updateScheduleTable(); });
        EXPECT_EQ(table()->getSelectedRow(), 0);
        EXPECT_TRUE(town->departures[0].booked);
        EXPECT_FALSE(town->departures[1].booked);
        EXPECT_EQ(text("costParty"), "42 gold");
        EXPECT_EQ(text("costCargo"), c.cargo);
        EXPECT_EQ(town->tripCost(town->departures[0]), 42 + std::ceil(c.weight / 50) * 7);
    }
    EXPECT_TRUE(find(window("scheduleWnd"), "tblCont")->visible);
    EXPECT_FALSE(find(window("scheduleWnd"), "noTrvlCont")->visible);

    // An empty schedule shows its notice and selects nothing.
    town->departures.clear();
    quietly([&] { town->updateScheduleTable(); });
    EXPECT_FALSE(find(window("scheduleWnd"), "tblCont")->visible);
    EXPECT_TRUE(find(window("scheduleWnd"), "noTrvlCont")->visible);
    EXPECT_EQ(table()->getSelectedRow(), -1);
}

TEST_F(HarbourSchedule, BookingRefusalsTheTipAndTheTravelButton) {
    gui::Button* travelButton = g.gui->createImageButton(nullptr, 0, 0, 10, 10, 138);
    g.gui->getRootWidget(-1)->addWidget(travelButton);
    addMember();
    town->departures = {departure(0, 1), departure(1, 0)};
    openSchedule();

    // Booking the booked first row unbooks it, yet the refresh books row 0 again; the button
    // keeps the state computed before that refresh.
    quietly([&] { town->toggleDepartureBooking(); });
    EXPECT_TRUE(town->departures[0].booked);
    EXPECT_EQ(travelButton->userInts[0], 0);
    EXPECT_FALSE(travelButton->isEnabled());
    // Booking the second, which leaves this season: the tip, once, and the button offers the
    // trip to town 1 until the refresh moves the booking back to row 0.
    for (int i = 0; i < 2; ++i) {
        table()->setSelectedRow(1);
        quietly([&] { town->toggleDepartureBooking(); });
        EXPECT_EQ(travelButton->userInts[0], 1);
        EXPECT_EQ(travelButton->userInts[1], 1);
        EXPECT_TRUE(travelButton->isEnabled());
        EXPECT_TRUE(town->departures[0].booked);
        EXPECT_FALSE(town->departures[1].booked);
    }
    EXPECT_EQ(gui->keys(), std::vector<std::string>{game::translate("travel_tip")});
    EXPECT_TRUE(g.tipFlags & 0x800);
    EXPECT_EQ(town->updateTravelButton(), 0) << "row 0 leaves next season";

    // A vessel of its own: booking refused; the button still shows the booked ship first.
    gui->messages.clear();
    addVessel();
    quietly([&] { town->toggleDepartureBooking(); });
    EXPECT_EQ(gui->keys(), std::vector<std::string>{game::translate("skip_travel_party_has_owned_ships")});
    for (SDeparture& d : town->departures) d.booked = 0;
    EXPECT_EQ(town->updateTravelButton(), 1);
    EXPECT_EQ(travelButton->userInts[0], 2);

    // A chartered one: booking and trip refused with the same words.
    gui->messages.clear();
    g.party->vessels[0]->state.flags = game::SHIP_CHARTERED;
    town->departures[0].booked = 1;
    g.party->treasure = 1000;
    quietly([&] {
        town->toggleDepartureBooking();
        town->startTownTravel();
    });
    const std::string chartered = game::translate("skip_travel_party_has_chartered_ships");
    EXPECT_EQ(gui->keys(), (std::vector<std::string>{chartered, chartered}));
    EXPECT_TRUE(gui->transitions.empty());
}

TEST_F(HarbourSchedule, ATripStartsWhenTheGoldCoversItAndTakesTheFirstBookedDeparture) {
    addMember();
    addMember();
    town->departures = {departure(0, 1, 25, 5), departure(1, 0, 30, 5)};
    openSchedule();
    table()->setSelectedRow(1);
    quietly([&] { town->toggleDepartureBooking(); });
    // Every refresh books row 0: the trip takes it, though not leaving this season.
    EXPECT_TRUE(town->departures[0].booked);

    struct Case {
        double gold;
        bool starts;
    };
    for (const Case& c : {Case{49.0, false}, Case{50.0, true}}) {
        SCOPED_TRACE(c.gold);
        gui->messages.clear();
        gui->transitions.clear();
        g.party->treasure = c.gold;
        const int closedBefore = town->closed;
        quietly([&] { town->startTownTravel(); });
        EXPECT_EQ(town->closed, closedBefore + 1) << "the town's windows close first";
        if (c.starts) {
            EXPECT_EQ(gui->transitions, std::vector<int>{game::hash("transBeginTravelToTown")});
            EXPECT_EQ(g.travelScreen->destinationId, 0);
            EXPECT_EQ(g.travelScreen->departureId, 2);
            EXPECT_EQ(g.travelScreen->travelCost, 50.0);
            EXPECT_EQ(g.travelScreen->destinationName, game::translate("town1"));
        } else {
            EXPECT_EQ(gui->keys(), std::vector<std::string>{game::translate("not_enough_gold_for_travel")});
            EXPECT_TRUE(gui->transitions.empty());
        }
        EXPECT_EQ(g.party->treasure, c.gold) << "the fare is paid on arrival";
    }
    // Nothing booked: no trip and no message.
    gui->messages.clear();
    gui->transitions.clear();
    for (SDeparture& d : town->departures) d.booked = 0;
    quietly([&] { town->startTownTravel(); });
    EXPECT_TRUE(gui->messages.empty());
    EXPECT_TRUE(gui->transitions.empty());
}

} // namespace harbourtest
