// A script may empty any root through its widget binding, freeing whatever the game's own
// screens keep pointers to: the HUD, the title screen, the battle screen, the story, the town's
// texts and the camp and deck views. Each owner's pointers then read as gone, and its frames,
// refreshes and closing go on without touching the freed widgets.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "app/states/MainMenu.h"
#include "exploration/battle/Battle.h"
#include "exploration/windows/Screens.h"
#include "gui/text/Text.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "story/Storybit.h"

namespace {

using namespace game;

// Declared ahead because each needs the other: Owner's function pointers take the fixture by
// reference, and the fixture names Owner as its parameter type.
class ScriptEmptiedRoot;

// One owner of kept widget pointers: how it is built, the pointers it keeps, and what it does
// with them afterwards (frames, refreshes, closing).
struct Owner {
    // Also becomes the suffix of the generated test's name, with spaces turned into underscores,
    // so it has to be unique among the rows.
    const char* name;
    // Assigned to g.state before build runs. It decides which state's root is emptied and which
    // state the drawn frames show.
    int state;
    // Plain function pointers, so the row lambdas cannot capture anything; whatever build leaves
    // for the later steps has to live in the fixture or in the game it holds.
    void (*build)(ScriptEmptiedRoot&);
    // Called after the roots are emptied, so it reads the owner's members afresh. A list taken
    // before that would still hold the old addresses, whatever the owner had done. Untyped
    // pointers let one list mix widget classes.
    std::vector<const void*> (*kept)(ScriptEmptiedRoot&);
    void (*use)(ScriptEmptiedRoot&);
};

// Serves both the parameterized test and a plain TEST_F. The plain one has no Owner set, so it
// must not call GetParam().
class ScriptEmptiedRoot : public guitest::HudTest, public ::testing::WithParamInterface<Owner> {
public:
    // The rows below reach the fixture's game, GUI, town and helpers.
    using HudTest::addMember;
    using HudTest::build;
    using HudTest::g;
    using HudTest::gui;
    using HudTest::town;
    using HudTest::world;

    // The order matters: the camp row hands its camp to g.screens as a raw pointer, so the screen
    // is closed while the camp still exists, then the camp is deleted, and the base fixture is
    // torn down last. In the other rows camp is null and the delete does nothing.
    void TearDown() override {
        if (g.screens) g.screens->showScreen(0);
        delete camp;
        camp = nullptr;
        HudTest::TearDown();
    }

    // The state's root and the layer above every state, emptied by a script.
    void emptyRootsByScript() {
        // g.state has to be set before this call, since the checks below look at that state's root
        // as well as the global one.
        ASSERT_EQ(run("for _, index in ipairs({-1, 13}) do\n"
                      "  LuaWidget(LuaGUI(gGUI).getRootWidget(index)).removeChildren()\n"
                      "end"),
                  "");
        // A failed ASSERT leaves only this helper, not the test that called it, which is why the
        // parameterized test asks HasFatalFailure() afterwards.
        ASSERT_TRUE(root(g.state)->children.empty());
        ASSERT_TRUE(root(GUI_ROOT_GLOBAL)->children.empty());
    }
    // A frame of the GUI drawn into a texture of the screen's size.
    void drawnFrame() {
        gui->updateAndDrawOn(&canvas(), g.state);
    }
    // Made on first use and then shared by the later frames of the same test. No row reads the
    // pixels back; drawing is only there to make the owner and the GUI walk their widgets.
    sf::RenderTexture& canvas() {
        if (!texture) {
            texture = std::make_unique<sf::RenderTexture>();
            texture->create(1280, 720);
        }
        return *texture;
    }
    static sf::Event keyPress(sf::Keyboard::Key code) { return guitest::keyEvent(code); }

    // Set by the rows that add a party member, so that their use step can refresh panels for the
    // same one.
    Player* member = nullptr;
    // Owned by the fixture and set only by the camp row; TearDown deletes it.
    Camp* camp = nullptr;
    std::unique_ptr<sf::RenderTexture> texture;
};

// Each row runs as build, script empties the roots, kept, use. A new owner of widget pointers is
// covered by adding a row here.
const Owner kOwners[] = {
    {"hud", STATE_EXPLORATION,
     [](ScriptEmptiedRoot& t) {
         t.member = t.addMember("Ann");
         t.build(STATE_EXPLORATION);
         t.gui->createTutorialDialog();
         // The dialog, story text and info message are opened before the roots are emptied,
         // because a pointer that was never set would read null afterwards too and show nothing
         // about forgetting.
         t.gui->showTutorialDialog("Ann", "Hello", 5.0f);
         t.gui->showStoryText("A letter", 5.0f);
         t.gui->showInfoMessage("A note", 1.0f);
     },
     [](ScriptEmptiedRoot& t) -> std::vector<const void*> {
         GUI& u = *t.gui;
         // A failure reports the zero-based position in this list: "kept pointer 11" is
         // endTurnButton.
         return {u.playerPanel,    u.inventoryPanel,      u.seasonHeader,       u.gearPanel,
                 u.actionsMenu,    u.explorersMenu,       u.itemActionsMenu,    u.statusText,
                 u.infoText,       u.menuBar,             u.itemImage,          u.endTurnButton,
                 u.endExpeditionButton, u.xpContainer,    u.xpBar,              u.xpLevelText,
                 u.xpValueText,    u.nameOrnament,        u.gravestoneImage,    u.pendingInfoWindow,
                 u.tutorialDialog, u.tutorialDialogImage, u.tutorialDialogName, u.tutorialDialogText,
                 u.sideFiller,     u.inventoryItemsPage,  u.inventoryInfoPage,  u.storyPanel,
                 u.storyText,      u.storyCloseButton};
     },
     [](ScriptEmptiedRoot& t) {
         GUI& u = *t.gui;
         u.updatePlayerPanel(t.member);
         u.updateExperienceBar(t.member);
         u.updateInventorySpace(t.member->inventory);
         u.setStatusText("Status");
         u.selectPlayerPanelTab(2);
         u.selectInventoryPanelTab(2);
         u.layoutHUD();
         u.paletteChanged(1);
         // Shows the dialog again after its widgets were freed, then runs 1 of its 5 seconds and
         // hides it, so each stage of its life is passed through.
         u.showTutorialDialog("Ann", "Again", 5.0f);
         u.updateTutorialDialogTime(1.0f);
         u.hideTutorialDialog();
         u.showPendingInfoWindow();
         u.advanceStoryText(0.5f);
         u.closeStoryText();
         // One frame is drawn before the windows are closed and one after, so drawing is tried in
         // both conditions.
         t.drawnFrame();
         u.closeAllWindows();
         t.drawnFrame();
     }},
    {"town", STATE_TOWN,
     [](ScriptEmptiedRoot& t) {
         t.town->townIndex = 0;
         t.town->createTownUI();
     },
     [](ScriptEmptiedRoot& t) -> std::vector<const void*> { return {t.town->townNameText, t.town->dateText}; },
     [](ScriptEmptiedRoot& t) {
         // This update makes the name and date again, so the frame draws new texts and reset has
         // live ones to let go.
         t.town->onUpdate(0.1f);
         t.drawnFrame();
         t.town->reset();
     }},
    {"main menu", STATE_MAIN_MENU,
     [](ScriptEmptiedRoot& t) {
         guitest::installLayouts(t.world, {"newgame.gui", "options.gui"});
         t.g.mainMenu = new MainMenu(&t.g);
         t.g.mainMenu->curtainActive = false;
         t.g.mainMenu->build();
     },
     [](ScriptEmptiedRoot& t) -> std::vector<const void*> {
         MainMenu& m = *t.g.mainMenu;
         return {m.newGameWindow, m.optionsWindow, m.footerText, m.buildText, m.socialText, m.titleImage};
     },
     [](ScriptEmptiedRoot& t) {
         MainMenu& m = *t.g.mainMenu;
         m.update(0.1f);
         t.drawnFrame();
         m.showGameOver();
         m.windowChanged();
         // Builds the menu a second time over the emptied root; the update and frame that follow
         // work on the result.
         m.build();
         m.update(0.1f);
         t.drawnFrame();
     }},
    {"battle", STATE_BATTLE,
     [](ScriptEmptiedRoot& t) {
         guitest::installLayouts(t.world,
                                 {"battle_player.gui", "battle_actions.gui", "battle_opponent.gui", "battle_log.gui"});
         t.g.battle = new Battle(&t.g);
         t.g.battle->start({}, {});
         // Proves the layouts really produced a window, so that a null pointer later means it was
         // forgotten and not that it was never built.
         ASSERT_NE(t.g.battle->actionsWindow, nullptr);
     },
     [](ScriptEmptiedRoot& t) -> std::vector<const void*> {
         Battle& b = *t.g.battle;
         return {b.playerWindow, b.opponentWindow, b.actionsWindow, b.logWindow, b.fleeButton, b.endTurnButton};
     },
     [](ScriptEmptiedRoot& t) {
         t.g.battle->update();
         t.g.battle->drawOn(t.canvas());
         t.drawnFrame();
         t.g.battle->reset();
         t.drawnFrame();
     }},
    {"story", STATE_STORY,
     [](ScriptEmptiedRoot& t) {
         t.g.storybit = new Storybit(&t.g);
         t.g.storybit->setup();
         // Escape asks whether to skip the story.
         t.g.storybit->onEventSystem(ScriptEmptiedRoot::keyPress(sf::Keyboard::Escape));
         ASSERT_TRUE(t.g.storybit->skipPromptShown);
     },
     [](ScriptEmptiedRoot& t) -> std::vector<const void*> { return {t.g.storybit->skipPrompt()}; },
     [](ScriptEmptiedRoot& t) {
         Storybit& story = *t.g.storybit;
         story.update();
         story.drawOn(t.canvas());
         t.drawnFrame();
         // With its prompt gone, Escape asks again.
         story.onEventSystem(ScriptEmptiedRoot::keyPress(sf::Keyboard::Escape));
         // The kept check has already seen this pointer as null, so a non-null value here can only
         // be a newly made prompt.
         EXPECT_NE(story.skipPrompt(), nullptr);
     }},
    {"camp view", STATE_EXPLORATION,
     [](ScriptEmptiedRoot& t) {
         guitest::installLayouts(t.world, {"object_screen_inv.gui"});
         t.member = t.addMember("Ann");
         t.build(STATE_EXPLORATION);
         t.camp = new Camp();
         t.camp->game = &t.g;
         t.camp->id = 77;
         t.camp->inventory.addItem(createInventoryItem(37, 0, 0, 1.0, 100.0));
         // The screen is given its object before it is shown, and the camp already holds one item
         // by then.
         t.g.screens->object = t.camp;
         t.g.screens->showScreen(SCREEN_CAMPSITE);
         ASSERT_NE(t.g.screens->inventoryWindow, nullptr);
     },
     [](ScriptEmptiedRoot& t) -> std::vector<const void*> {
         Screens& v = *t.g.screens;
         std::vector<const void*> kept{v.inventoryWindow, v.actionsPopup, v.closeButton};
         // The number of grid buttons is not fixed here, so they are appended. An owner passes
         // either by nulling the entries or by emptying the list.
         for (gui::Widget* button : v.gridButtons) kept.push_back(button);
         return kept;
     },
     [](ScriptEmptiedRoot& t) {
         Screens& v = *t.g.screens;
         v.update(0.1f);
         v.refreshInventory();
         v.updateSelectionDetail();
         v.onNewTurn();
         v.draw(t.canvas());
         t.drawnFrame();
         v.showScreen(0);
         t.drawnFrame();
     }},
};

TEST_P(ScriptEmptiedRoot, TheOwnerForgetsTheFreedWidgetsAndGoesOn) {
    const Owner& owner = GetParam();
    g.state = owner.state;
    owner.build(*this);
    // An ASSERT inside a row's lambda returns from that lambda alone; without this check the test
    // would go on with a half-built owner.
    if (HasFatalFailure()) return;
    emptyRootsByScript();
    if (HasFatalFailure()) return;
    int i = 0;
    // EXPECT rather than ASSERT, so one run lists every pointer that was not cleared.
    for (const void* pointer : owner.kept(*this)) EXPECT_EQ(pointer, nullptr) << "kept pointer " << i++;
    testsupport::captureStdout([&] { owner.use(*this); });
}

// The town's name and date, freed with the town's root, are made again at the next update, once,
// and show the town and the season again.
TEST_F(ScriptEmptiedRoot, TheTownsNameAndDateComeBackAtTheNextUpdate) {
    g.state = STATE_TOWN;
    g.season = 2;
    g.year = 1503;
    town->townIndex = 1;
    town->createTownUI();
    emptyRootsByScript();
    ASSERT_EQ(town->townNameText, nullptr);
    ASSERT_EQ(town->dateText, nullptr);
    // Three updates, to catch texts being made anew each time: that would leave six under the
    // root, where the count below wants two.
    for (int frame = 0; frame < 3; ++frame) town->onUpdate(0.1f);
    ASSERT_NE(town->townNameText, nullptr);
    ASSERT_NE(town->dateText, nullptr);
    EXPECT_EQ(town->townNameText->parent, root(STATE_TOWN));
    EXPECT_EQ(town->dateText->parent, root(STATE_TOWN));
    EXPECT_EQ(town->townNameText->getText(), translate(TownKeys[1]));
    // Season 2 and year 1503 were set before the texts were first made, so the expected date is
    // the translated SeasonKeys[2] followed by ", 1503".
    EXPECT_EQ(town->dateText->getText(), translate(SeasonKeys[2]) + ", 1503");
    int texts = 0;
    // The cast is non-null only for Text widgets, and each such child adds one; other kinds of
    // children do not disturb the count.
    for (gui::Widget* child : root(STATE_TOWN)->children) texts += dynamic_cast<gui::Text*>(child) != nullptr;
    EXPECT_EQ(texts, 2);
    // A reset lets them go as before.
    testsupport::captureStdout([&] { town->reset(); });
    EXPECT_EQ(town->townNameText, nullptr);
}

// Makes one test per row. GoogleTest accepts only letters, digits and underscores in these names,
// so "main menu" becomes "main_menu".
INSTANTIATE_TEST_SUITE_P(Owners, ScriptEmptiedRoot, ::testing::ValuesIn(kOwners),
                         [](const ::testing::TestParamInfo<Owner>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

} // namespace
