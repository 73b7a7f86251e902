// The sea saves (written by make_sea through the game's own code) loaded as "Load game" does:
// the game is at sea with the fleet, the wind and the calendar as saved; nine seconds under
// sail end the summer; a town in reach is called at; the map's edge turns the ship back; and
// saving and loading again gives the same section.
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>

#include "SeaFixture.h"
#include "RecordFile.h"
#include "RepackedSave.h"
#include "SeaSaveLoading.h"
#include "core/persistence/SaveGames.h"
#include "core/persistence/Serializable.h"
#include "gui/Widget.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "world/WorldInstance.h"

namespace {

using namespace game;
namespace sea = testsupport::sea;

// Loads packed sea saves into a running game and then drives it with frames, buttons and GUI
// events, or saves it again. Two kinds of bytes serve for comparison: section takes the live sea
// straight from memory, while savedSections goes through a real save and unpacks the archive. The
// refusal tests first load a good save, then try a damaged copy on top of it, and check that the
// game in play has not moved. The damaged copies are made by repackSave, which is given a function
// that edits the unpacked files in a folder.
class SeaSaves : public seatest::SeaSaveLoading {
protected:
    // Writes the live sea into memory, tag included, with no archive in between, so two results
    // can be compared with ==.
    std::string section() {
        std::stringstream file(std::ios::in | std::ios::out | std::ios::binary);
        SaveStream stream = SaveStream::create(file);
        stream.seek(0);
        sea.serialize(stream, SAVE_VERSION);
        return file.str();
    }
};

TEST_F(SeaSaves, TheVoyageLoadsAtSeaDownTheWind) {
    ASSERT_TRUE(load(sea::kSaveName, DERORARIV_SEA_SAVE)) << output;
    EXPECT_EQ(g.state, STATE_OVERWORLD);
    EXPECT_NE(output.find("\tShip count: 1\n"), std::string::npos);
    EXPECT_EQ(g.turn, sea::kTurn);
    EXPECT_EQ(g.season, sea::kSeason);
    EXPECT_EQ(sea.seed, sea::kSeed);
    ASSERT_EQ(sea.ships.size(), 1u);
    const SShipRepresentation& ship = sea.ships.front();
    // A tile is four units wide and the cast drops the fraction, so an x of 403.9 lies in tile
    // 100.
    EXPECT_EQ(int(ship.x) / 4, sea::kShip.x);
    EXPECT_EQ(int(ship.y) / 4, sea::kShip.y);
    EXPECT_EQ(ship.heading, sea.targetWindDirection) << "the wind is made again from the seed and season";
    // The view centre takes the ship's position cut to whole units, so the fraction must be
    // dropped before comparing.
    EXPECT_EQ(sea.viewCentre, sf::Vector2f(float(int(ship.x)), float(int(ship.y))));
    EXPECT_FALSE(sea.clouds.empty());
    ASSERT_EQ(g.party->vessels.size(), 1u);
    EXPECT_EQ(g.party->countAboard(g.party->vessels.front()), 2);

    // Nine seconds under sail: the last turn of summer passes and the season's end begins.
    sea.windDirection = sea.targetWindDirection;
    hold({sf::Keyboard::Up});
    // The stock is counted before the first frame, so the later difference is what the voyage used
    // up.
    const double food = g.party->vessels.front()->inventory.countItemsWithCategory(0x40);
    // The limit of 100 frames is ten seconds, a little over the nine expected, so the loop ends
    // even if the season never turns.
    for (int frame = 0; frame < 100 && !sea.seasonTransitionRunning; ++frame) sea.onUpdate(0.1f);
    EXPECT_TRUE(sea.seasonTransitionRunning);
    EXPECT_EQ(g.turn, 90);
    EXPECT_EQ(gui->transitions, std::vector<int>{TRANSITION_ID_SEASON_CHANGE});
    // Two are aboard, as checked above, so 2 * 0.78 = 1.56 is gone from the stock.
    EXPECT_NEAR(g.party->vessels.front()->inventory.countItemsWithCategory(0x40), food - 2 * 0.78, 1e-3);
    EXPECT_GT(ship.x + ship.y, 0.0f);
}

TEST_F(SeaSaves, SavingAndLoadingAgainGivesTheSameSection) {
    ASSERT_TRUE(load(sea::kSaveName, DERORARIV_SEA_SAVE)) << output;
    const std::string first = section();
    // 20 + 262144 + 26 = 262190 bytes: the head and a single ship record.
    ASSERT_EQ(first.size(), 20u + 512u * 512u + 26u);
    bool saved = false;
    output = testsupport::captureStdout([&] { saved = g.saveGame("again"); });
    ASSERT_TRUE(saved) << output;
    std::string name = "again";
    // A failed ASSERT inside the lambda leaves just the lambda; the test is marked as failed, but
    // the comparison below still runs.
    output = testsupport::captureStdout([&] { ASSERT_TRUE(g.loadGame(name)); });
    EXPECT_EQ(section(), first);
}

TEST_F(SeaSaves, ASaveWithAShipOffTheWorldIsRefusedWhole) {
    ASSERT_TRUE(load(sea::kSaveName, DERORARIV_SEA_SAVE)) << output;
    // The position is copied because the load below might replace the ship it comes from.
    const float x = sea.ships.front().x;
    // The same save with its ship east of the world (a game never saves one there).
    const float far = 4.0f * g.world->width + 8.0f;
    // The position lies 8 units, or two tiles, beyond the east edge; the function captures it by
    // value and patches the unpacked section before it is packed again.
    ASSERT_TRUE(testsupport::repackSave(DERORARIV_SEA_SAVE, "far", dir.path() / "work", [far](const std::filesystem::path& f) {
        std::string bytes = testsupport::readWholeFile(f / "overworld.sav");
        // Byte 20 + 262144 + 4 is the x of the first record, just after that record's tag.
        testsupport::setValueAt<float>(bytes, 20 + 512 * 512 + 4, far);
        testsupport::writeWholeFile(f / "overworld.sav", bytes);
    }));
    // The turn is changed after the good load, so a refused save that had already restored its
    // calendar would overwrite the 5.
    g.turn = 5;
    std::string name = "far";
    bool loaded = true;
    output = testsupport::captureStdout([&] { loaded = g.loadGame(name); });
    EXPECT_FALSE(loaded);
    EXPECT_NE(output.find("Overworld section: ship record 0 refused: its position lies outside the world\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("its overworld.sav section is damaged"), std::string::npos) << output;
    EXPECT_EQ(output.find("Game restored!"), std::string::npos);
    EXPECT_EQ(g.turn, 5);
    ASSERT_EQ(sea.ships.size(), 1u);
    EXPECT_EQ(sea.ships.front().x, x);
}

// The sections a save of the game in play writes now: game.sav and overworld.sav.
std::string savedSections(game::Game& g, const char* name, const std::filesystem::path& folder) {
    bool saved = false;
    testsupport::captureStdout([&] { saved = g.saveGame(name); });
    EXPECT_TRUE(saved) << name;
    // The folder is emptied first, so files left by an earlier call cannot be taken for this
    // save's.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // EXPECT is needed here, since the ASSERT macros return without a value and this function
    // returns a string.
    EXPECT_TRUE(unpackArchive(saveArchivePath(name), folder.string()).complete);
    return testsupport::readWholeFile(folder / "game.sav") + testsupport::readWholeFile(folder / "overworld.sav");
}

TEST_F(SeaSaves, ASeaSaveThatLostItsShipOrItsSectorsIsRefusedWhole) {
    ASSERT_TRUE(load(sea::kSaveName, DERORARIV_SEA_SAVE)) << output;
    // Taken once, before the first damaged load; every case is compared with this same text.
    const std::string before = savedSections(g, "before", dir.path() / "saved");
    constexpr size_t kRecords = 20 + 512 * 512;
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> change;
        const char* line;
    };
    // The returned function copies change, because it runs later, when the reference passed in
    // here may no longer be valid.
    const auto changeSection = [](const std::function<void(std::string&)>& change) {
        return [change](const std::filesystem::path& folder) {
            std::string bytes = testsupport::readWholeFile(folder / "overworld.sav");
            change(bytes);
            testsupport::writeWholeFile(folder / "overworld.sav", bytes);
        };
    };
    // The party's record with its one vessel gone and its members ashore: its own fields and
    // its members' records as the game writes them, taken from the loaded game and replaced in
    // game.sav; the ship's record, which closes the party's, is cut out.
    const auto noVessel = [this](const std::filesystem::path& folder) {
        testsupport::RecordFile records;
        std::string bytes = testsupport::readWholeFile(folder / "game.sav");
        // The vessel's record is written separately just to learn its length, which is needed to
        // cut it off the party's record.
        const size_t shipSize = records.save(*g.party->vessels.front()).size();
        std::string changed = records.save(*g.party);
        // The ship closes the party's record, so shortening the text by its length removes exactly
        // that record.
        changed.resize(changed.size() - shipSize);
        // The search works only while the game in play still writes the party as the save holds
        // it, so it also relies on earlier refusals having changed nothing.
        const size_t party = bytes.find(changed);
        ASSERT_NE(party, std::string::npos);
        // A town's tag straight after the cut ship confirms that the party's record ends where the
        // lengths say.
        ASSERT_EQ(testsupport::valueAt<int32_t>(bytes, party + changed.size() + shipSize), SERIALIZE_TOWN);
        size_t members = 0;
        for (Player* member : g.party->members) {
            const std::string aboard = records.save(*member);
            // The member of the live game is altered just long enough to write the ashore record,
            // then put back; otherwise the later comparison with before would fail.
            const int32_t kept = member->params->vesselID;
            member->params->vesselID = -1;
            const std::string ashore = records.save(*member);
            member->params->vesselID = kept;
            const size_t at = changed.find(aboard);
            ASSERT_NE(at, std::string::npos);
            // The ashore record must be as long as the one it replaces, since the offsets below
            // are worked out from the length of changed.
            changed.replace(at, aboard.size(), ashore);
            members += aboard.size();
        }
        // The vessel count closes the party's own fields, which come before the members.
        const size_t count = changed.size() - members - 4;
        // Reading a 1 here confirms that the offset found is the count of the single vessel before
        // it is overwritten.
        ASSERT_EQ(testsupport::valueAt<int32_t>(changed, count), 1);
        testsupport::setValueAt<int32_t>(changed, count, 0);
        // The replaced stretch is longer than the new text by the ship's record, so the towns move
        // up to follow the party directly.
        bytes.replace(party, changed.size() + shipSize, changed);
        testsupport::writeWholeFile(folder / "game.sav", bytes);
    };
    const Case cases[] = {
        {"the party at sea without a vessel, its ship kept", noVessel,
         "Overworld section: the party is at sea without a vessel"},
        {"the party at sea without a vessel or a ship",
         [&](const std::filesystem::path& folder) {
             // The game's record is changed first, then the sea's section in the same folder, so
             // both files agree that there is no ship.
             noVessel(folder);
             changeSection([](std::string& bytes) {
                 testsupport::setValueAt<int32_t>(bytes, 4, 0);
                 bytes.resize(kRecords);
             })(folder);
         },
         "Overworld section: the party is at sea without a vessel"},
        {"no ship for the vessel at sea", changeSection([](std::string& bytes) {
             // Count and length are reduced together; with the record left in place, the section
             // would be refused for trailing bytes instead.
             testsupport::setValueAt<int32_t>(bytes, 4, 0);
             bytes.resize(kRecords);
         }),
         "Overworld section: 0 ships for a fleet of 1 vessels at sea"},
        {"two ships for the one vessel", changeSection([](std::string& bytes) {
             // The single record is appended again and the count raised to match, so the section
             // reads well; both ships then name vessel 0, and the second is the one refused.
             testsupport::setValueAt<int32_t>(bytes, 4, 2);
             bytes += bytes.substr(kRecords);
         }),
         "Overworld section: ship 1 stands for vessel 0 at sea"},
        {"a sector image missing", [](const std::filesystem::path& folder) { std::filesystem::remove(folder / "m_0_1.png"); },
         "the saved sector m_0_1 cannot be shown as it was played"},
        {"a sector image of garbage",
         [](const std::filesystem::path& folder) { testsupport::writeWholeFile(folder / "m_1_1.png", std::string(900, 'x')); },
         "the saved sector m_1_1 cannot be shown as it was played"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::repackSave(DERORARIV_SEA_SAVE, "damaged", dir.path() / "work", c.change)) << c.what;
        std::string name = "damaged";
        bool loaded = true;
        output = testsupport::captureStdout([&] { loaded = g.loadGame(name); });
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_NE(output.find(c.line), std::string::npos) << c.what << ":\n" << output;
        EXPECT_EQ(output.find("Game restored!"), std::string::npos) << c.what;
        EXPECT_EQ(g.state, STATE_OVERWORLD) << c.what;
        // An empty list must stop the test here, because back() on it would be undefined.
        ASSERT_FALSE(gui->messages.empty()) << c.what;
        EXPECT_EQ(gui->messages.back().first, "Sorry, this save file cannot be read.") << c.what;
        // Messages are cleared so that one case's apology cannot satisfy the next case.
        gui->messages.clear();
        // The strings are compared inside EXPECT_TRUE; EXPECT_EQ would print both, each over
        // 262144 bytes long, on a mismatch.
        EXPECT_TRUE(savedSections(g, "after", dir.path() / "saved") == before) << c.what << ": the game changed";
    }
}

TEST_F(SeaSaves, ASaveWhoseSectorImagesCannotBeReadFailsAndKeepsTheEarlierSave) {
    ASSERT_TRUE(load(sea::kSaveName, DERORARIV_SEA_SAVE)) << output;
    bool saved = false;
    output = testsupport::captureStdout([&] { saved = g.saveGame("voyage"); });
    ASSERT_TRUE(saved) << output;
    // The bytes of the good archive are kept to show that the failed save leaves it as it was.
    const std::string earlier = testsupport::readWholeFile(saveArchivePath("voyage"));
    // While the fleet sails, a sector's image becomes a folder: the sector stays as it was
    // read, but its file on disk can no longer be.
    const std::filesystem::path image = std::filesystem::path(getScratchDir()) / "m_1_0.png";
    // The image has to go first, since a folder cannot be created where a file of that name
    // exists.
    std::filesystem::remove(image);
    std::filesystem::create_directory(image);
    output = testsupport::captureStdout([&] { saved = g.saveGame("voyage"); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(output.find("Game saved!"), std::string::npos) << output;
    EXPECT_NE(output.find("Game not saved: its sector files would not load"), std::string::npos) << output;
    EXPECT_EQ(testsupport::readWholeFile(saveArchivePath("voyage")), earlier);
    ASSERT_FALSE(gui->messages.empty());
    EXPECT_EQ(gui->messages.back().first, "Sorry, the game could not be saved.");
}

TEST_F(SeaSaves, ATownInReachIsCalledAt) {
    ASSERT_TRUE(load(sea::kTownSaveName, DERORARIV_SEA_TOWN_SAVE)) << output;
    EXPECT_EQ(sea.findTownInReach(), 0);
    sea.onLandButton();
    EXPECT_EQ(gui->transitions, std::vector<int>{TRANSITION_ID_BACK_TO_TOWN});
    // The land button merely starts the transition; the town is entered when the covered event
    // arrives, which the test sends itself.
    sea.onEventGUI({gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_BACK_TO_TOWN});
    EXPECT_EQ(g.state, STATE_TOWN);
    EXPECT_EQ(town->entered, std::vector<int>{0});
}

TEST_F(SeaSaves, TheEdgeTurnsTheShipBack) {
    ASSERT_TRUE(load(sea::kEdgeSaveName, DERORARIV_SEA_EDGE_SAVE)) << output;
    gui::Widget* global = gui->getRootWidget(GUI_ROOT_GLOBAL);
    // Counted before sailing, so the check at the end sees the one window that the turn adds.
    const size_t windows = global->children.size();
    ASSERT_TRUE(landWindowRead());
    // At most 50 frames of 0.05 s, or 2.5 seconds, are sailed, and the loop stops at the frame
    // that turns the ship.
    for (int frame = 0; frame < 50 && !sea.edgeTurned; ++frame) sailFrame(0.05f);
    EXPECT_TRUE(sea.edgeTurned);
    EXPECT_EQ(sea.ships.front().heading, 0.0f);
    EXPECT_EQ(global->children.size(), windows + 1);
}

} // namespace
