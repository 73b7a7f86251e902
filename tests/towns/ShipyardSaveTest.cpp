// The shipwright in a saved game: "Load game" of the party ashore in town 1 with gold and no
// vessel, a build started, two seasons passed the way the town passes them, the finished ship
// named, and the named ship kept through a save and a load.
#include <filesystem>

#include "SeaSaveLoading.h"
#include "core/Helpers.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/party/Party.h"
#include "map/objects/Ship.h"
#include "towns/Town.h"

namespace shipyardsave {

using namespace game;

// Loads a saved game into a real Town and takes one ship from the order at the shipwright to a
// name that survives saving. The fixture swaps the real town in before anything is loaded and
// copies the two layouts it needs into the temporary folder the game runs in. The test then
// depends on its order: load, start the build, pass two seasons, name the ship in the window that
// opens, save, and load again from a copy of the archive.
class ShipyardSave : public seatest::SeaSaveLoading {
protected:
    void SetUp() override {
        SeaSaveLoading::SetUp();
        // The real town has to be in place before load(), which fills g.townState. The inherited
        // town pointer is then cleared, and the test works through real.
        real = headless.replace(g.townState, new Town(&g));
        town = nullptr;
        namespace fs = std::filesystem;
        const fs::path layouts = fs::path(DERORARIV_SOURCE_DIR) / "data" / "interfaces";
        fs::create_directories(dir.path() / "data" / "interfaces");
        for (const char* name : {"shipwright.gui", "ship_build_complete.gui"})
            fs::copy_file(layouts / name, dir.path() / "data" / "interfaces" / name);
    }
    gui::Widget* namingWindow() {
        gui::Widget* root = g.gui->getRootWidget(-1);
        return root ? root->getWidgetWithID(hash("buildComplWnd"), false) : nullptr;
    }
    Town* real = nullptr;
};

TEST_F(ShipyardSave, AShipBuiltInTownOneIsNamedAndKept) {
    ASSERT_TRUE(load("town1", DERORARIV_TOWN_ONE_SAVE)) << output;
    ASSERT_EQ(g.state, STATE_TOWN);
    ASSERT_EQ(real->townIndex, 1);
    ASSERT_TRUE(g.party->vessels.empty());
    const double gold = g.party->treasure;
    EXPECT_GT(gold, 0.0);

    testsupport::captureStdout([&] {
        real->showShipwrightWindow();
        real->startShipConstruction();
    });
    ASSERT_EQ(g.party->vessels.size(), 1u);
    // The amount of gold in the save is not fixed here, only that there is some; an unchanged sum
    // shows that the build is free.
    EXPECT_EQ(g.party->treasure, gold);
    for (int season = 0; season < 2; ++season) {
        // Checked before each season, so the window may appear only after the second one.
        EXPECT_EQ(namingWindow(), nullptr) << "season " << season;
        testsupport::captureStdout([&] {
            real->passSeason();
            real->onSeasonPassed();
        });
    }
    gui::Widget* window = namingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g.party->vessels[0]->state.flags, 0u);
    auto* field = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash("nameField"), false));
    ASSERT_NE(field, nullptr);
    field->setText("Saltwind", 0);
    testsupport::captureStdout(
        [&] { real->closeShipConstructionCompleteWindow(window->getWidgetWithID(hash("clBldCmplWnd"), false)); });
    EXPECT_STREQ(g.party->vessels[0]->state.name, "Saltwind");

    bool saved = false;
    testsupport::captureStdout([&] { saved = g.saveGame("named"); });
    ASSERT_TRUE(saved);
    const std::filesystem::path archive = dir.path() / "data/savegames/named.sav";
    const std::filesystem::path copy = dir.path() / "named_copy.sav";
    // load() copies its source into the save folder under the new name, so the archive is first
    // set aside and then comes back as "again", a save of its own.
    std::filesystem::copy_file(archive, copy);
    ASSERT_TRUE(load("again", copy.string().c_str())) << output;
    ASSERT_EQ(g.party->vessels.size(), 1u);
    EXPECT_STREQ(g.party->vessels[0]->state.name, "Saltwind");
    EXPECT_EQ(g.party->vessels[0]->state.flags, 0u);
}

} // namespace shipyardsave
