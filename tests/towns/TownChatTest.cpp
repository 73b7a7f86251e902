// The town chat and the conversations it leads to, through the game's own scripts: who is in each
// tavern, the way into the dialog state, and what each conversation sets; the store opened by the
// scripts when the camera reaches it; the keys the town takes before its script.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <string>

#include "TownShopsFixture.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "map/party/Party.h"
#include "map/objects/Ship.h"

namespace {

using namespace game;
namespace fs = std::filesystem;

class TownChat : public ::testing::Test, public townshops::TownShopsGame {
protected:
    TownChat() : TownShopsGame(1) {}
    void SetUp() override {
        setUp();
        const fs::path from = fs::path(DERORARIV_SOURCE_DIR) / "data";
        for (const char* folder : {"scripts", "dialogs"})
            fs::copy(from / folder, world.dir.path() / "data" / folder,
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        g.luaState = L = luaL_newstate();
        testing::internal::CaptureStdout();
        g.luaHandler->initGlobalState(L);
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override { tearDown(); }

    gui::List* personsList() {
        gui::Widget* window = townWindow("townchatWnd");
        return dynamic_cast<gui::List*>(window ? window->getWidgetWithID(hash("personsList"), false) : nullptr);
    }
    std::string script(const std::string& expression) {
        const int top = lua_gettop(L);
        std::string value = "<error>";
        if (luaL_loadstring(L, ("return tostring(" + expression + ")").c_str()) == LUA_OK && lua_pcall(L, 0, 1, 0) == LUA_OK)
            value = lua_tostring(L, -1);
        lua_settop(L, top);
        return value;
    }
    // Chooses the person of a row of the chat, as the list's selection does.
    void choose(int row) {
        personsList()->selectedRow = row;
        town->startTownConversation();
    }
    // The conversation as the player runs it: each answer button in turn, by its number.
    void answer(int option) {
        gui::Widget* root = gui->getRootWidget(STATE_DIALOG);
        auto* button = dynamic_cast<gui::Button*>(
            root->getWidgetWithID(hash("dialogOption" + std::to_string(option)), true));
        ASSERT_NE(button, nullptr) << option;
        button->click();
        frame();
    }
    void converse(const char* key, int town_) {
        town->townIndex = uint16_t(town_);
        g.state = STATE_TOWN;
        town->showTownChatWindow();
        gui::List* list = personsList();
        ASSERT_NE(list, nullptr);
        int row = -1;
        for (int i = 0; i < list->getDataSource()->countItems(); ++i)
            if (list->getDataSource()->getItemAtIndex(i)->str1 == key) row = i;
        ASSERT_GE(row, 0) << key << " in town " << town_;
        choose(row);
        EXPECT_EQ(script("DialogManager.CurrentDialogKey"), key);
        g.state = STATE_DIALOG;
        g.dialogScreen->onInit(0);
        ASSERT_NE(gui->getRootWidget(STATE_DIALOG)->getWidgetWithID(hash("dialogWnd"), true), nullptr);
    }

    lua_State* L = nullptr;
};

TEST_F(TownChat, EachTavernListsItsPeople) {
    const struct {
        int town;
        std::vector<std::string> keys;
    } cases[] = {{0, {"innkeeper", "captain"}}, {1, {"innkeeper"}}, {2, {"innkeeper", "harbourmaster", "captain"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.town);
        town->townIndex = uint16_t(c.town);
        town->showTownChatWindow();
        gui::List* list = personsList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getDataSource()->countItems(), int(c.keys.size()));
        for (size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(list->getDataSource()->getItemAtIndex(int(i))->str1, c.keys[i]);
        // A second call changes nothing: one window, its list not refilled.
        list->getDataSource()->removeAllItems();
        town->showTownChatWindow();
        EXPECT_EQ(list->getDataSource()->countItems(), 0);
        int windows = 0;
        for (gui::Widget* child : gui->getRootWidget(2)->children) windows += child->id == hash("townchatWnd");
        EXPECT_EQ(windows, 1);
        gui->scheduleForDeletion(townWindow("townchatWnd"));
        frame();
    }
}

TEST_F(TownChat, ChoosingStartsTheTransitionAndClosesTheWindow) {
    town->showTownChatWindow();
    gui::Widget* window = townWindow("townchatWnd");
    // A row outside the list starts nothing.
    for (int row : {-1, 3, 99}) {
        choose(row);
        EXPECT_FALSE(window->pendingRemoval) << row;
        EXPECT_EQ(script("DialogManager.CurrentDialogKey"), "");
    }
    choose(1);
    EXPECT_EQ(script("DialogManager.CurrentDialogKey"), "harbourmaster");
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_EQ(g.state, STATE_TOWN);
}

TEST_F(TownChat, EachConversationSetsItsVariable) {
    const struct {
        const char* key;
        int town;
        const char* variable;
        int leave; // the answer that leaves after the variable is set
    } cases[] = {{"innkeeper", 1, "askedseasonpass", 2}, {"harbourmaster", 2, "harbmasterale", 1},
                 {"captain", 0, "durazi_hired", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(g.varStore->getBool(c.variable));
        converse(c.key, c.town);
        answer(1);
        EXPECT_TRUE(g.varStore->getBool(c.variable));
        // Leaving removes the page and starts the way back to the town.
        answer(c.leave);
        EXPECT_EQ(gui->getRootWidget(STATE_DIALOG)->getWidgetWithID(hash("dialogWnd"), true), nullptr);
    }
    // The captain's ship is the party's, chartered, once.
    ASSERT_EQ(g.party->vessels.size(), 1u);
    EXPECT_TRUE(g.party->vessels[0]->state.flags & SHIP_CHARTERED);
    converse("captain", 2);
    answer(1); // he has nothing more to give: the only answer is leaving
    EXPECT_EQ(g.party->vessels.size(), 1u);
}

TEST_F(TownChat, TheInnkeeperVouchesForThePartyOnce) {
    g.party->reputation = 0.0;
    for (int visit = 0; visit < 2; ++visit) {
        converse("innkeeper", 2);
        answer(2);
        EXPECT_EQ(g.party->reputation, 100.0) << visit;
        answer(1);
    }
    EXPECT_FALSE(g.varStore->getBool("askedseasonpass"));
}

TEST_F(TownChat, TheStoreOpensWhenTheCameraArrives) {
    g.luaHandler->dispatchViewportAnimationFinished(game::Town::kCameraToTavern);
    EXPECT_EQ(townWindow("storeWnd"), nullptr);
    g.luaHandler->dispatchViewportAnimationFinished(game::Town::kCameraToStore);
    ASSERT_NE(townWindow("storeWnd"), nullptr);
    ASSERT_NE(townWindow("storeTable"), nullptr);
    // Once open it is not opened again.
    g.luaHandler->dispatchViewportAnimationFinished(game::Town::kCameraToStore);
    int windows = 0;
    for (gui::Widget* child : gui->getRootWidget(2)->children) windows += child->id == hash("storeWnd");
    EXPECT_EQ(windows, 1);
}

TEST_F(TownChat, TheFirstArrivalInTownZeroOpensItsStore) {
    town->resetForNewGame();
    town->townIndex = 0;
    EXPECT_FALSE(town->isLocationAvailable(4));
    ASSERT_EQ(script("(function() Town.onInit(0) return true end)()"), "true");
    EXPECT_TRUE(town->isLocationAvailable(4));
    EXPECT_NE(gui->getRootWidget(2)->getWidgetWithID(hash("storeBtn"), true), nullptr);
    // Town 1 has none, and gets no button.
    town->townIndex = 1;
    gui->getRootWidget(2)->removeChildren();
    ASSERT_EQ(script("(function() Town.onInit(1) return true end)()"), "true");
    EXPECT_EQ(gui->getRootWidget(2)->getWidgetWithID(hash("storeBtn"), true), nullptr);
}

// The town's row of buttons stays over a trip between towns: arriving where the store is not open
// to the party takes the last town's store button away, and coming back brings it again.
TEST_F(TownChat, TheStoreButtonFollowsTheTownArrivedIn) {
    town->resetForNewGame();
    auto storeButton = [&]() -> gui::Widget* {
        gui::Widget* button = gui->getRootWidget(2)->getWidgetWithID(hash("storeBtn"), true);
        return button && !button->pendingRemoval ? button : nullptr;
    };
    const struct {
        int town;
        bool button;
    } trips[] = {{0, true}, {1, false}, {2, true}, {1, false}};
    for (const auto& trip : trips) {
        SCOPED_TRACE(trip.town);
        town->townIndex = uint16_t(trip.town);
        ASSERT_EQ(script("(function() Town.onInit(" + std::to_string(trip.town) + ") return true end)()"), "true");
        frame();
        EXPECT_EQ(storeButton() != nullptr, trip.button);
    }
}

// F5 opens the save window and goes no further; other keys reach the town's script.
TEST_F(TownChat, F5OpensTheSaveWindow) {
    guitest::installLayouts(world, {"save_game.gui"});
    auto key = [](sf::Keyboard::Key code) {
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = code;
        return event;
    };
    auto saveWindow = [&] { return gui->getRootWidget(2)->getWidgetWithID(hash("saveWnd"), false); };
    EXPECT_TRUE(town->onEventSystem(key(sf::Keyboard::F6)));
    EXPECT_EQ(saveWindow(), nullptr);
    EXPECT_FALSE(town->onEventSystem(key(sf::Keyboard::F5)));
    EXPECT_NE(saveWindow(), nullptr);
}

} // namespace
