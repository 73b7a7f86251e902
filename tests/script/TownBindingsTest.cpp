// The town as scripts reach it through gTownState: supply totals (the town's share and the
// vessels' cargo, never what members carry), locations in and between towns, the town index
// and the supplies inventories by index.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "PartyMember.h"
#include "ScriptFixture.h"
#include "exploration/Logic.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "towns/Town.h"

namespace townbindings {

// The tests rely on this type also falling in category 0x40, as both ways of counting must give
// the same totals.
constexpr int kBread = 26; // food: counted by amount

// Stands in for the window that announces an unlocked location: the mask is noted and nothing is
// drawn. The list therefore shows how often the announcement was made and for which mask.
class RecordingTown : public game::Town {
public:
    using Town::Town;
    void showLocationUnlockedWindow(uint32_t mask) override { shown.push_back(mask); }
    std::vector<uint32_t> shown;
};

class TownBindings : public testsupport::ScriptFixture {
protected:
    // The town, party and logic are placed in game before the base SetUp, and the wrapper town is
    // made from gTownState after it. The stock put in here is what the totals in the tests are
    // worked out from, so changing an amount changes their expected numbers.
    void SetUp() override {
        game.logic = new game::Logic(&game);
        game.party = new game::Party(&game);
        town = new RecordingTown(&game);
        game.townState = town;
        ScriptFixture::SetUp();
        ASSERT_EQ(run("town = LuaTownState(gTownState)"), "");
        town->townIndex = 2;
        // 7 is the bits 1, 2 and 4, so location 4 starts open in town 2 and 0x10 starts closed.
        town->unlockedLocations[2] = 7;
        give(town->supplies[2], 2.7);
        give(town->supplies[0], 50.0); // another town's goods never count
        game::Ship* ship = game.party->createShip();
        game.party->vessels.push_back(ship);
        give(ship->inventory, 3.6);
        game::Player* member = nullptr;
        testsupport::captureStdout([&] { member = testsupport::addPartyMember(game); });
        // A large amount, so that a total which wrongly included the member's goods would be far
        // from 5.
        give(*member->inventory, 40.0);
    }
    static void give(game::Inventory& inventory, double amount) {
        inventory.addItem(game::createInventoryItem(kBread, 0, 0, amount, 100.0));
    }
    // Returns the script error, empty on success, and hands over the printed text only when the
    // caller passes a place for it.
    std::string quietly(const std::string& code, std::string* out = nullptr) {
        std::string error;
        const std::string printed = testsupport::captureStdout([&] { error = run(code); });
        if (out) *out = printed;
        return error;
    }

    RecordingTown* town = nullptr;
};

// Truncated per step: 2.7 kept in town gives 2, then 2 + 3.6 in the hold gives 5.
TEST_F(TownBindings, SupplyTotalsCountTheTownAndTheCargoButNotTheMembers) {
    // Adding first and truncating once would give 6 from 6.3, so the expected 5 pins down the
    // truncation at each step.
    runCases({
        {"a parameter table, keys in any order", "n = town.countSupplyTypeTotal({secondary = 0, primary = 26})",
         "n == 5"},
        {"a type", "n = town.countSupplyTypeTotal(26)", "n == 5"},
        {"a category", "n = town.countSupplyCategoryTotal(0x40)", "n == 5"},
    });
    // Between towns only the cargo counts.
    town->townIndex = game::kOutsideTown;
    // The town's 2.7 drops out and 3.6 in the hold truncates to 3.
    runCases({
        {"between towns", "n = town.countSupplyTypeTotal(26)", "n == 3"},
        {"a category between towns", "n = town.countSupplyCategoryTotal(0x40)", "n == 3"},
    });
}

TEST_F(TownBindings, LocationsOpenOncePerTownAndNeverBetweenTowns) {
    // The cases build on one another. After 0x10 is unlocked the mask is 0x17, and 0x14 is made of
    // bits already set in it, so the last call neither changes the mask nor announces anything.
    runCases({
        {"the store is open in town 2", "a = town.isLocationAvailable(4)", "a == true"},
        {"a location not yet open", "a = town.isLocationAvailable(0x10)", "a == false"},
        {"unlocking it", "town.unlockLocation(0x10); a = town.isLocationAvailable(0x10)", "a == true"},
        {"a mask sharing a bit changes nothing", "town.unlockLocation(0x14)", "not town.isLocationAvailable(0x20)"},
    });
    EXPECT_EQ(town->unlockedLocations[2], 7u | 0x10u);
    // One entry proves that the second unlock, with 0x14, did not open the window again.
    EXPECT_EQ(town->shown, std::vector<uint32_t>{0x10u});

    town->townIndex = game::kOutsideTown;
    std::string out;
    // 0xFFFF asks for sixteen locations at once, so a false answer means that none of them is open
    // between towns.
    EXPECT_EQ(quietly("town.unlockLocation(0x40); a = town.isLocationAvailable(0xFFFF)", &out), "");
    EXPECT_EQ(out, "Town: no location 64 to unlock between towns\n");
    EXPECT_TRUE(check("a == false"));
    EXPECT_EQ(town->shown.size(), 1u);
    // Looks through all four masks, in case the unlock was written to some town even though none
    // was current.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(town->unlockedLocations[t] & 0x40u, 0u) << t;
}

TEST_F(TownBindings, TheTownIndexTakesATownOrNone) {
    runCases({
        {"reading", "i = town.getTownIndex()", "i == 2"},
        {"another town", "town.setTownIndex(1); i = town.getTownIndex()", "i == 1"},
        {"between towns", "town.setTownIndex(9999); i = town.getTownIndex()", "i == 9999"},
    });
    // The values just past the towns and just below 9999, and two that would change if cut to 16
    // bits: 65536 would become town 0 and -1 would become 65535. The check must therefore come
    // before any narrowing.
    for (const char* index : {"3", "-1", "9998", "65536"}) {
        const std::string error = run(std::string("town.setTownIndex(") + index + ")");
        EXPECT_NE(error.find("is no town"), std::string::npos) << index << ": " << error;
        // The last case above left the index at 9999, and a refused call must leave it there.
        EXPECT_EQ(town->townIndex, game::kOutsideTown) << index;
    }
}

TEST_F(TownBindings, SuppliesByIndexIncludeTheSpareOne) {
    // The inventories' addresses become script globals, so the cases can compare identity and not
    // just contents. The one item counted in town 0 is the bread SetUp put there.
    setPointer("spare", &town->supplies[3]);
    setPointer("first", &town->supplies[0]);
    runCases({
        {"town 0", "s = town.getSupplies(0)", "s == first"},
        {"the spare fourth", "s = town.getSupplies(3)", "s == spare"},
        {"past the four", "s = town.getSupplies(4)", "s == nil"},
        {"below them", "s = town.getSupplies(-1)", "s == nil"},
        {"usable as an inventory", "n = LuaInventory(town.getSupplies(0)).countItems()", "n == 1"},
    });
}

// The tavern's two windows open in a town; between towns the call only says so, in one line.
class TavernWindowTown : public game::Town {
public:
    using Town::Town;
    // Both overrides write to one list, so the test sees the order of the calls as well as which
    // windows opened.
    void showHireWindow() override { opened.push_back("hire"); }
    void showTownChatWindow() override { opened.push_back("chat"); }
    std::vector<std::string> opened;
};

TEST_F(TownBindings, TavernWindowsOpenOnlyInATown) {
    auto* tavern = new TavernWindowTown(&game);
    // The fixture's town is freed before the new one takes its place. The member town is cleared
    // too, since it would otherwise point to the freed object and cannot hold a TavernWindowTown.
    delete game.townState;
    game.townState = town = nullptr;
    game.townState = tavern;
    // The script's earlier wrapper was made for the town just deleted, so the new object gets its
    // own global and town is bound again from it.
    setPointer("tavern", tavern);
    ASSERT_EQ(run("town = LuaTownState(tavern)"), "");
    for (int index : {2, 9999}) {
        tavern->townIndex = uint16_t(index);
        tavern->opened.clear();
        std::string printed;
        EXPECT_EQ(quietly("town.showHireWindow(); town.showTownChatWindow()", &printed), "");
        if (index == 2) {
            EXPECT_EQ(tavern->opened, (std::vector<std::string>{"hire", "chat"}));
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_TRUE(tavern->opened.empty());
            // Two calls were made, so two line ends mean one line of output for each.
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
        }
    }
}

} // namespace townbindings
