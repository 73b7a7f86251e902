// The fixture island's saves damaged the ways shared saves arrive: the objects file gone or
// empty, a member aboard a ship or inside a campsite that is not there (or is another kind of
// object), a sector's image gone, cut short or garbage, its tile records cut short. Each is
// refused through "Load game" with the game in play as it was: the same map, and saving it
// again writes the same game.sav.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "IslandFixture.h"
#include "IslandSaveFixture.h"
#include "RepackedSave.h"
#include "TestSupport.h"
#include "core/persistence/SaveGames.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "ui/GUI.h"

using namespace game;
namespace fs = std::filesystem;
namespace island = testsupport::island;

namespace {

std::string int32Bytes(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

class DamagedIslandSaves : public testsupport::IslandSaveTest {
protected:
    void SetUp() override {
        IslandSaveTest::SetUp();
        copySave(island::kSaveName, DERORARIV_ISLAND_SAVE);
        copySave(island::kCampSaveName, DERORARIV_ISLAND_CAMP_SAVE);
        copySave(island::kShipSaveName, DERORARIV_ISLAND_SHIP_SAVE);
    }

    // The game.sav a save of the game in play writes now.
    std::string savedGame(const char* name) {
        bool saved = false;
        testsupport::captureStdout([&] { saved = g.saveGame(name); });
        EXPECT_TRUE(saved) << name;
        const fs::path folder = dir.path() / "saved";
        fs::remove_all(folder);
        fs::create_directories(folder);
        EXPECT_TRUE(unpackArchive(saveArchivePath(name), folder.string()).complete);
        return testsupport::readWholeFile(folder / "game.sav");
    }

    // The fixture archive changed by `change`, loaded over the island in play: refused with a
    // message and the refusal's line, the game as it was.
    void expectRefused(const char* what, const char* archive, const std::function<void(const fs::path&)>& change,
                       const std::string& line) {
        ASSERT_TRUE(testsupport::repackSave(archive, "damaged", dir.path() / "work", change)) << what;
        EXPECT_FALSE(load("damaged")) << what;
        EXPECT_NE(output.find(line), std::string::npos) << what << ":\n" << output;
        EXPECT_NE(output.find("Refusing save game damaged"), std::string::npos) << what;
        EXPECT_EQ(output.find("Game restored!"), std::string::npos) << what;
        EXPECT_TRUE(refusalShown()) << what;
        EXPECT_EQ(g.state, STATE_EXPLORATION) << what;
        EXPECT_TRUE(savedGame("after") == before) << what << ": the game changed";
    }

    void loadIsland() {
        ASSERT_TRUE(load(island::kSaveName)) << output;
        ASSERT_FALSE(refusalShown());
        before = savedGame("before");
    }

    // An information window tells the player that the save cannot be read.
    bool refusalShown() {
        for (const gui::Widget* child : g.gui->getRootWidget(GUI_ROOT_GLOBAL)->children) {
            if (child->type != gui::WIDGET_WINDOW || child->userInts[3] != WINDOW_MODE_INFO || child->pendingRemoval)
                continue;
            for (const gui::Widget* part : child->children)
                if (const auto* text = dynamic_cast<const gui::Text*>(part); text && text->text.find("cannot") != std::string::npos)
                    return true;
        }
        return false;
    }

    // The id of the member's camp or vessel as the fixture save holds it, read by loading it.
    Player* selectedOf(const char* save) {
        EXPECT_TRUE(load(save)) << output;
        return g.party->getSelectedPlayer();
    }

    std::string before;
};

TEST_F(DamagedIslandSaves, AnObjectsFileMissingOrEmptyIsRefused) {
    loadIsland();
    expectRefused("objs.sav missing", DERORARIV_ISLAND_CAMP_SAVE, [](const fs::path& f) { fs::remove(f / "objs.sav"); },
                  "(World) objs.sav holds 0 objects, the world section counts 1");
    expectRefused("objs.sav empty", DERORARIV_ISLAND_CAMP_SAVE,
                  [](const fs::path& f) { testsupport::writeWholeFile(f / "objs.sav", ""); },
                  "(World) objs.sav holds 0 objects, the world section counts 1");
}

TEST_F(DamagedIslandSaves, AMemberInAPlaceTheSaveDoesNotHoldIsRefused) {
    // The selected member's campsite and ship in the two saves, and a member's own id.
    const Player* camper = selectedOf(island::kCampSaveName);
    ASSERT_TRUE(camper && camper->params);
    const int32_t camp = camper->params->campID, memberId = camper->id;
    ASSERT_NE(camp, -1);
    const Player* sailor = selectedOf(island::kShipSaveName);
    ASSERT_TRUE(sailor && sailor->params);
    const int32_t vessel = sailor->params->vesselID;
    ASSERT_NE(vessel, -1);
    loadIsland();

    // In a member's record the vessel id is followed by the campsite id.
    const std::string inCamp = int32Bytes(-1) + int32Bytes(camp);
    const std::string aboard = int32Bytes(vessel) + int32Bytes(-1);
    struct Case {
        const char* what;
        const char* archive;
        std::string from;
        std::string to;
        const char* line;
    };
    const Case cases[] = {
        {"a campsite id that names nothing", DERORARIV_ISLAND_CAMP_SAVE, inCamp, int32Bytes(-1) + int32Bytes(777777),
         "is inside campsite 777777, which the world does not hold"},
        {"a campsite id that names a member", DERORARIV_ISLAND_CAMP_SAVE, inCamp, int32Bytes(-1) + int32Bytes(memberId),
         "which the world does not hold"},
        {"a vessel id that names nothing", DERORARIV_ISLAND_SHIP_SAVE, aboard, int32Bytes(777777) + int32Bytes(-1),
         "is aboard vessel 777777, which the party does not own"},
        {"a vessel id that names the campsite", DERORARIV_ISLAND_CAMP_SAVE, inCamp, int32Bytes(camp) + int32Bytes(-1),
         "which the party does not own"},
    };
    for (const Case& c : cases) {
        expectRefused(
            c.what, c.archive,
            [&](const fs::path& f) {
                std::string bytes = testsupport::readWholeFile(f / "game.sav");
                // The members' records come first in the party's section.
                const size_t at = bytes.find(c.from);
                ASSERT_NE(at, std::string::npos) << c.what;
                bytes.replace(at, c.to.size(), c.to);
                testsupport::writeWholeFile(f / "game.sav", bytes);
            },
            c.line);
    }
}

TEST_F(DamagedIslandSaves, SectorFilesMissingCutShortOrGarbageAreRefused) {
    loadIsland();
    const auto cutInHalf = [](const fs::path& file) {
        const std::string bytes = testsupport::readWholeFile(file);
        testsupport::writeWholeFile(file, bytes.substr(0, bytes.size() / 2));
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        const char* line;
    };
    const Case cases[] = {
        {"an image missing", [](const fs::path& f) { fs::remove(f / "m_1_1.png"); }, "no readable image"},
        {"an image cut short", [&](const fs::path& f) { cutInHalf(f / "m_0_1.png"); }, "could not be decoded"},
        {"an image of garbage", [](const fs::path& f) { testsupport::writeWholeFile(f / "m_1_0.png", std::string(5000, '\x5a')); },
         "is not a 192x128 PNG"},
        {"the campsite's tile records cut short", [&](const fs::path& f) {
             for (const auto& entry : fs::directory_iterator(f))
                 if (entry.path().extension() == ".dat") cutInHalf(entry.path());
         },
         "is cut short"},
        {"the campsite's tile records gone", [](const fs::path& f) {
             for (const auto& entry : fs::directory_iterator(f))
                 if (entry.path().extension() == ".dat") fs::remove(entry.path());
         },
         "has no record"},
    };
    for (const Case& c : cases) {
        expectRefused(c.what, DERORARIV_ISLAND_CAMP_SAVE, c.change, c.line);
        EXPECT_NE(output.find("cannot be shown as it was played"), std::string::npos) << c.what;
    }
}

} // namespace
