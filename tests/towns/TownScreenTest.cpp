// Entering the town screen by each code: what each code sets, empties and starts, the camera's
// first place, the state switch of the first entry, and the reset that lets the next entry
// build the HUD texts again.
#include <string>
#include <vector>

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "SeaGame.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "gui/text/Text.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "towns/Town.h"
#include "ui/GUI.h"
#include "world/Weather.h"

namespace townscreen {

using namespace game;
using testsupport::captureStdout;

// A town whose harbour, tavern and conversation seams say when they run.
class SeamTown : public Town {
public:
    using Town::Town;
    void updateSchedule() override { calls.push_back("schedule"); }
    void rollHires() override { calls.push_back("hires"); }
    int updateTravelButton() override {
        calls.push_back("travel");
        return 0;
    }
    void populateDialogList() override { calls.push_back("dialog"); }
    std::vector<std::string> calls;
};

class TownScreen : public ::testing::Test {
protected:
    TownScreen() {
        town = headless.replace(g.townState, new SeamTown(&g));
        g.state = STATE_OVERWORLD;
    }
    // A town left between visits: town 1 current, a schedule, hires, goods kept everywhere.
    void prepare() {
        town->townIndex = 1;
        town->departures.resize(2);
        town->hireCount = 5;
        town->hireCursor = 3;
        town->shownTips = 0;
        town->docksVesselIndex = 2;
        for (Inventory& supplies : town->supplies) {
            supplies.clear();
            captureStdout([&] { supplies.addItem(createInventoryItem(1, 0, 0, 0.0, 80.0)); });
        }
        town->calls.clear();
    }

    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    SeamTown* town = nullptr;
};

TEST_F(TownScreen, EachEnterCodeDoesItsOwnPart) {
    struct Case {
        int code;
        int townIndex;
        size_t departures;     // left in the list (the schedule seam adds none)
        int hireCount;
        bool suppliesCleared;  // towns 0-2; the spare fourth is never touched
        bool entered;          // the state switch, the arrival notice and the HUD texts
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {-5, 1, 2, 5, false, true, {"travel", "travel"}},
        {-4, 1, 2, 5, false, true, {"travel", "travel"}},
        {-3, 1, 2, 5, false, false, {"dialog", "travel"}},
        {-2, 2, 2, 0, true, true, {"schedule", "hires", "travel", "travel"}},
        {-1, 1, 2, 5, false, true, {"travel", "travel"}},
        {0, 0, 0, 5, false, true, {"schedule", "hires", "travel", "travel"}},
        {1, 1, 0, 5, false, true, {"schedule", "hires", "travel", "travel"}},
        {2, 2, 0, 5, false, true, {"schedule", "hires", "travel", "travel"}},
    };
    for (const Case& c : cases) {
        town->reset();
        g.state = STATE_OVERWORLD;
        prepare();
        captureStdout([&] { town->enterTown(c.code); });
        EXPECT_EQ(town->townIndex, c.townIndex) << c.code;
        EXPECT_EQ(town->departures.size(), c.departures) << c.code;
        EXPECT_EQ(town->hireCount, c.hireCount) << c.code;
        EXPECT_EQ(town->calls, c.calls) << c.code;
        for (int t = 0; t < kTownCount; ++t)
            EXPECT_EQ(town->supplies[t].items.empty(), c.suppliesCleared) << c.code << " town " << t;
        EXPECT_EQ(town->supplies[3].items.size(), 1u) << c.code;
        EXPECT_EQ(town->docksVesselIndex, c.code == -2 ? 0 : 2) << c.code;
        EXPECT_EQ(g.state, c.entered ? STATE_TOWN : STATE_OVERWORLD) << c.code;
        EXPECT_EQ(town->townSetUp, c.entered) << c.code;
        EXPECT_EQ(town->townUIBuilt, c.entered) << c.code;
        EXPECT_EQ(town->shownTips, c.entered ? 0x20u : 0u) << c.code;
        EXPECT_EQ(town->hireCursor, c.entered ? 0 : 3) << c.code;
        if (c.code == -2) {
            EXPECT_TRUE(town->ratsCountdown == 1 || town->ratsCountdown == 2);
            EXPECT_EQ(town->unlockedLocations[0], 3u);
            EXPECT_EQ(town->unlockedLocations[1], 11u);
            EXPECT_EQ(town->unlockedLocations[2], 7u);
        }
    }
}

// Entering without a town (a code past the three, or -1 with the index between towns) enters
// nothing: the per-town tables would be read past their ends.
TEST_F(TownScreen, EnteringWithoutATownEntersNothing) {
    for (int code : {3, -1}) {
        prepare();
        town->townIndex = kOutsideTown;
        const std::string out = captureStdout([&] { town->enterTown(code); });
        EXPECT_NE(out.find(code == 3 ? "Town: no town 3 to enter\n" : "Town: entered (-1) without a town\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(g.state, STATE_OVERWORLD) << code;
        EXPECT_FALSE(town->townSetUp) << code;
    }
}

// The camera starts at the harbour, 5 pixels higher, with the view size it had before the
// screen size was taken; the bounds are the picture at the UI scale.
TEST_F(TownScreen, TheCameraStartsAtTheHarbourInsideThePicture) {
    const int s = scaleFactor();
    for (int t = 0; t < kTownCount; ++t) {
        town->reset();
        g.viewport->setSize(200, 100);
        g.viewport->bounds = {};
        captureStdout([&] { town->enterTown(t); });
        const ViewportBounds bounds{0, 0, kTownPictures[t].width * s, kTownPictures[t].height * s};
        EXPECT_EQ(g.viewport->bounds, bounds) << t;
        const sf::Vector2u screen = g.gui->getScreenSize();
        EXPECT_EQ(g.viewport->view.width, int(screen.x)) << t;
        const float x = float(kTownHarbourViews[t].x * s - 100);
        const float y = float((kTownHarbourViews[t].y - 5) * s - 50);
        const float right = float(bounds.right) - float(screen.x), bottom = float(bounds.bottom) - float(screen.y);
        EXPECT_EQ(g.viewport->position.x, std::max(0.0f, std::min(x, right))) << t;
        EXPECT_EQ(g.viewport->position.y, std::max(0.0f, std::min(y, bottom))) << t;
    }
}

// The main menu empties the town root; the reset forgets the texts so the next entry makes them.
TEST_F(TownScreen, AResetLetsTheNextEntryBuildTheTextsAgain) {
    captureStdout([&] { town->enterTown(2); });
    ASSERT_NE(town->townNameText, nullptr);
    captureStdout([&] { g.party->addMember(0); });
    town->reset();
    EXPECT_EQ(town->townNameText, nullptr);
    EXPECT_EQ(town->dateText, nullptr);
    EXPECT_FALSE(town->townUIBuilt);
    EXPECT_FALSE(town->townSetUp);
    EXPECT_TRUE(g.party->members.empty());
    const std::string out = captureStdout([&] { town->enterTown(2); });
    EXPECT_NE(out.find("### CREATE TOWN UI ###\n"), std::string::npos);
    EXPECT_NE(town->townNameText, nullptr);
    // The frame fills them: the town's name and the season with the year.
    g.season = 1;
    g.year = 1502;
    captureStdout([&] { town->onUpdate(0.0f); });
    EXPECT_EQ(town->dateText->text.empty(), false);
}

// A game loaded at sea resets the town without the main menu emptying its root: the texts of
// the last visit go, so the next town's name is not drawn under the old one.
TEST_F(TownScreen, AResetAwayFromTheMainMenuTakesTheOldTextsAlong) {
    captureStdout([&] { town->enterTown(2); });
    gui::Text* oldName = town->townNameText;
    gui::Text* oldDate = town->dateText;
    ASSERT_NE(oldName, nullptr);
    g.state = STATE_OVERWORLD;
    town->reset();
    EXPECT_TRUE(oldName->pendingRemoval);
    EXPECT_TRUE(oldDate->pendingRemoval);
    captureStdout([&] { town->enterTown(1); });
    gui::Widget* root = g.gui->getRootWidget(kTownRoot);
    int names = 0;
    for (const gui::Widget* child : root->children)
        if (const auto* text = dynamic_cast<const gui::Text*>(child); text && !text->pendingRemoval && text->fontIndex == 4)
            ++names;
    EXPECT_EQ(names, 2) << "one name and one date";
}

// The banners come down where the town's name and date stand: while one shows both give way,
// and they come back once it has gone, six seconds later.
TEST_F(TownScreen, TheNameAndDateGiveWayWhileABannerShows) {
    captureStdout([&] { town->enterTown(2); });
    ASSERT_NE(town->townNameText, nullptr);
    gui::Text* name = town->townNameText;
    gui::Text* date = town->dateText;
    std::string out;
    const auto run = [&](float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
            out += captureStdout([&] {
                g.frameTime = 0.05f;
                g.totalTime += 0.05f;
                g.gui->updateAndDrawOn(nullptr, g.state);
                town->onUpdate(0.05f);
            });
    };
    run(0.2f);
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(date->isVisible());
    g.gui->showNotification("Quest started: The Castaways", nullptr, 0);
    run(0.5f);
    ASSERT_NE(out.find("Banner shown at"), std::string::npos);
    EXPECT_FALSE(name->isVisible());
    EXPECT_FALSE(date->isVisible());
    EXPECT_NE(out.find("give way to a banner\n"), std::string::npos);
    run(5.0f);
    EXPECT_FALSE(name->isVisible()) << "the banner stands six seconds";
    run(1.0f);
    EXPECT_TRUE(g.gui->notifications.empty());
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(date->isVisible());
    EXPECT_NE(out.find("show again\n"), std::string::npos);
}

// In town the weather moves on by itself: one tick at the first frame whose gathered time reaches
// 2 seconds, the time then starting again from 0 (what passed 2 seconds is not kept).
TEST_F(TownScreen, TheWeatherTicksOnceEveryTwoSecondsOfFrames) {
    class CountingWeather : public Weather {
    public:
        using Weather::Weather;
        void tick() override { ++ticks; }
        int ticks = 0;
    };
    auto* weather = headless.replace(g.weather, new CountingWeather(&g));
    const struct {
        float frame;
        int ticks; // after that frame
    } frames[] = {{1.5f, 0}, {0.25f, 0}, {0.25f, 1}, {1.75f, 1}, {0.25f, 2}, {2.5f, 3}, {1.75f, 3}, {0.25f, 4}};
    for (const auto& f : frames) {
        captureStdout([&] { town->onUpdate(f.frame); });
        EXPECT_EQ(weather->ticks, f.ticks) << "after " << town->weatherTimer;
    }
}

// Members past the eighth and vessels past the fourth get places of their own.
TEST_F(TownScreen, EveryMemberAndVesselHasAPlace) {
    for (int t = 0; t < kTownCount; ++t) {
        EXPECT_EQ(Town::memberPlace(t, 1) - Town::memberPlace(t, 0), sf::Vector2i(6, -3));
        EXPECT_EQ(Town::vesselPlace(t, 1) - Town::vesselPlace(t, 0), sf::Vector2i(33, 16));
        EXPECT_NE(Town::memberPlace(t, 8), Town::memberPlace(t, 7));
        EXPECT_NE(Town::memberPlace(t, 9), Town::memberPlace(t, 8));
        EXPECT_NE(Town::vesselPlace(t, 4), Town::vesselPlace(t, 1));
        EXPECT_NE(Town::vesselPlace(t, 5), Town::vesselPlace(t, 4));
    }
}

} // namespace townscreen

namespace townscreen {

// Sailing into town 1 enters the town screen itself: town 1 current, its screen set up, the
// schedule of the town left behind replaced by town 1's own.
class SailIntoTown : public seatest::SeaGame {};

TEST_F(SailIntoTown, TheTownCallEntersTheTownScreen) {
    Town* real = headless.replace(g.townState, new Town(&g));
    town = nullptr; // the recording town is gone
    real->townIndex = kOutsideTown;
    real->departures.resize(1);
    addVessel(1);
    addShip(4 * 50 + 2.0f, 4 * 60 + 2.0f, 0.0f, 10.0f, 0);
    g.world->numberOfTowns = 2;
    g.world->townX[1] = 55;
    g.world->townY[1] = 62;
    gui::Event covered{gui::EVENT_TRANSITION_COVERED, nullptr, TRANSITION_ID_BACK_TO_TOWN};
    captureStdout([&] { EXPECT_TRUE(sea.onEventGUI(covered)); });
    EXPECT_EQ(g.state, STATE_TOWN);
    EXPECT_EQ(real->townIndex, 1);
    EXPECT_TRUE(real->townSetUp);
    // The departure left behind (to town 0, due this season) is gone; town 1's own are new,
    // so none is due yet.
    for (const SDeparture& d : real->departures) {
        EXPECT_NE(d.destination, 1);
        EXPECT_GE(d.seasonsUntilDeparture, 1);
    }
    EXPECT_NE(real->currentSupplies(), nullptr);
}

} // namespace townscreen

namespace townscreen {

// Drawn into a texture: members stand in the harbour but not in winter; a vessel in the yard is
// not put in the water, and the next vessel keeps its own place in the row.
TEST_F(TownScreen, WinterHidesTheMembersAndAVesselInBuildIsNotDrawn) {
    captureStdout([&] { town->enterTown(0); });
    Player* member = nullptr;
    captureStdout([&] { member = g.party->addMember(0); });
    Ship* building = g.party->createShip();
    g.party->vessels.push_back(building);
    building->state.flags |= SHIP_UNDER_CONSTRUCTION;
    Ship* afloat = g.party->createShip();
    g.party->vessels.push_back(afloat);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(64, 64));
    for (int season : {3, 1}) {
        g.season = uint8_t(season);
        member->setPosition(-1.0f, -1.0f);
        building->setPosition(-1.0f, -1.0f);
        captureStdout([&] { town->drawOn(target); });
        const sf::Vector2i place = Town::memberPlace(0, 0);
        EXPECT_EQ(member->x == float(place.x) && member->y == float(place.y), season != 3) << season;
        EXPECT_EQ(building->x, -1.0f) << season;
        EXPECT_EQ(afloat->x, float(Town::vesselPlace(0, 1).x)) << season;
        EXPECT_EQ(afloat->facing, 5) << season;
    }
}

} // namespace townscreen
