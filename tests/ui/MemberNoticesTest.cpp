// What a player is told about a member's needs: a one-time hint the first time, then notices
// that repeat only every few turns of the season, the news of a death, and the hints about a
// running-empty flask, raw food and, in the tutorial, tiredness.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/CheckedFormat.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/party/Player.h"
#include "story/Tutorial.h"
#include "ui/GUI.h"

using namespace guitest;

namespace {

class MemberNotices : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        world.dir.write("conf.dat", "notifications=yes\n");
        ASSERT_TRUE(g.config->load(world.dir.file("conf.dat")));
        if (!g.tutorial) g.tutorial = new game::Tutorial(&g);
        g.state = game::STATE_EXPLORATION;
        g.season = 1;
        g.turn = 0;
        testsupport::captureStdout([&] { member = addMember("Ada Morrow", 5); });
    }

    // The English sentence of a key about this member.
    static std::string about(const char* key) {
        std::string text = game::englishText(key);
        const size_t at = text.find("%s");
        return at == std::string::npos ? text : text.replace(at, 2, "Ada Morrow");
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& n : gui->notificationTexts) out.push_back(n.text);
        return out;
    }
    // The texts of the info windows, shown or waiting for their delay, unwrapped.
    std::vector<std::string> infos() {
        std::vector<std::string> out;
        for (gui::Widget* child : root(game::GUI_ROOT_GLOBAL)->children) {
            auto* window = dynamic_cast<gui::Window*>(child);
            if (!window || window->userInts[3] != game::WINDOW_MODE_INFO) continue;
            for (gui::Widget* part : window->children)
                if (auto* text = dynamic_cast<gui::Text*>(part)) {
                    std::string unwrapped = text->text;
                    std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
                    out.push_back(unwrapped);
                }
        }
        return out;
    }
    game::SPlayerParameters& p() { return *member->params; }

    game::Player* member = nullptr;
};

TEST_F(MemberNotices, LowEnergyIsHintedOnceThenNoticedEveryEighthTurn) {
    p().energy = 30.0;
    member->decreaseEnergy(20.0f); // 18 left
    EXPECT_EQ(infos(), std::vector<std::string>{"low_energy_msg"});
    EXPECT_TRUE(g.tipFlags & 0x40);
    EXPECT_TRUE(notices().empty());

    const struct {
        int turn;
        double energy;
        const char* notice; // null: none
    } turns[] = {
        {7, 20, nullptr},   {8, 20, "notification_low_energy"}, {15, 20, nullptr},
        {16, 10, "notification_very_low_energy"}, {23, 10, nullptr},
        {30, 30, nullptr}, // rested enough: nothing to say, and the last notice stays turn 16
        {31, 24.0, "notification_low_energy"},
    };
    for (const auto& t : turns) {
        g.turn = t.turn;
        p().energy = t.energy;
        gui->notificationTexts.clear();
        member->decreaseEnergy(0.5f);
        if (t.notice) EXPECT_EQ(notices(), std::vector<std::string>{about(t.notice)}) << "turn " << t.turn;
        else EXPECT_TRUE(notices().empty()) << "turn " << t.turn;
    }
    EXPECT_EQ(member->lastLowEnergyTurn, 31);
    EXPECT_EQ(infos().size(), 1u) << "the hint is shown once";
}

// The turn restarts at 0 each season: a notice given late in one season must not keep quiet for
// most of the next.
TEST_F(MemberNotices, EveryThrottledNoticeShowsAgainEarlyInTheNextSeason) {
    InventoryItem* flask = member->inventory->addItem(game::createInventoryItem(22, 0, 0, 6.0, 100.0));
    const struct {
        const char* name;
        const char* key;
        std::function<void()> trigger;
    } kinds[] = {
        {"low energy", "notification_low_energy",
         [&] {
             p().energy = 20.0;
             member->decreaseEnergy(0.5f);
         }},
        {"low health", "notification_low_health",
         [&] {
             p().health = 25.0;
             member->checkHealth();
         }},
        {"flask", "notification_flask_running_empty",
         [&] {
             flask->param3 = 5.0f;
             member->drink(flask, 0.1);
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        g.tipFlags = 0x40 | 0x10;
        g.turn = 85;
        gui->notificationTexts.clear();
        kind.trigger();
        ASSERT_EQ(notices(), std::vector<std::string>{about(kind.key)});
        // The season changes.
        g.turn = 2;
        kind.trigger();
        EXPECT_EQ(notices().size(), 2u);
        g.turn = 3;
        kind.trigger();
        EXPECT_EQ(notices().size(), 2u) << "throttled again within the new season";
    }
}

TEST_F(MemberNotices, DeathIsAnnouncedOnceAndNothingElseAfterIt) {
    p().health = 40.0;
    g.turn = 5;
    member->damage(15.0f);
    g.turn = 6;
    member->damage(30.0f);
    ASSERT_EQ(notices(), (std::vector<std::string>{about("notification_low_health"), about("notification_ostrevan_dead")}));
    EXPECT_TRUE(member->isDead());
    g.turn = 40;
    member->damage(1.0f);
    member->checkHealth();
    EXPECT_EQ(notices().size(), 2u);
}

TEST_F(MemberNotices, FlaskRawFoodAndTutorialHintsShowOnce) {
    InventoryItem* flask = member->inventory->addItem(game::createInventoryItem(22, 0, 0, 8.0, 100.0));
    member->drink(flask, 1.0); // 7 left
    EXPECT_TRUE(infos().empty());
    member->drink(flask, 1.0); // 6 left
    EXPECT_EQ(infos(), std::vector<std::string>{about("flask_running_empty")});
    EXPECT_TRUE(g.tipFlags & 0x10);
    EXPECT_TRUE(notices().empty());

    InventoryItem* meat = member->inventory->addItem(game::createInventoryItem(37, 0, 0, 2.0, 100.0));
    testsupport::captureStdout([&] { member->eat(meat, 1.0); });
    EXPECT_EQ(infos().back(), "raw_food_is_bad");

    // The tutorial's hint waits for its step and then shows once.
    g.state = game::STATE_TUTORIAL;
    p().energy = 24.0;
    const size_t before = infos().size();
    member->decreaseEnergy(1.0f);
    EXPECT_EQ(infos().size(), before);
    g.tutorial->stepFlags |= 0x2000;
    member->decreaseEnergy(1.0f);
    EXPECT_EQ(infos().back(), "low_energy_msg_tutorial");
    EXPECT_TRUE(g.tipFlags & 0x400);
    EXPECT_FALSE(g.tipFlags & 0x40) << "the exploration hint is not the tutorial's";
    member->decreaseEnergy(1.0f);
    EXPECT_EQ(infos().size(), before + 1);
    EXPECT_TRUE(notices().empty());
}

} // namespace
