// The texts the town's windows fill by id, the character creation window and the tavern's
// party window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/CheckedFormat.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "gui/windows/Window.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "towns/Town.h"
#include "ui/GUI.h"

namespace townwindows {

using namespace game;
using testsupport::captureStdout;

class TownWindows : public ::testing::Test {
protected:
    TownWindows() {
        g.gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
        g.state = STATE_OVERWORLD;
        town = g.townState;
        captureStdout([&] { town->enterTown(2); });
    }

    Player* addMember() {
        Player* member = nullptr;
        captureStdout([&] { member = g.party->addMember(1); });
        return member;
    }

    // A text with the id under a parent with the id, filled by the town.
    std::string textOf(int id, int parentId, gui::Text** out = nullptr) {
        gui::Widget* parent = g.gui->createWidget(0, 0);
        parent->id = parentId;
        g.gui->getRootWidget(kTownRoot)->addWidget(parent);
        gui::Text* text = g.gui->createStyledText(3, 0, sf::IntRect(0, 0, 50, 10), "before", id, 0);
        parent->addWidget(text);
        captureStdout([&] { town->updateText(text); });
        if (out) *out = text;
        return text->getText();
    }

    gui::Widget* current(int id) { return g.gui->getRootWidget(-1)->getWidgetWithID(id, false); }
    // The open boxes asking whether to finish with empty skill slots.
    std::vector<gui::Widget*> questions() {
        std::vector<gui::Widget*> open;
        for (gui::Widget* box : g.gui->getRootWidget(GUI_ROOT_GLOBAL)->children)
            if (box->id == hash("complChar") && !box->pendingRemoval) open.push_back(box);
        return open;
    }
    void click(int id) {
        gui::Button* button = g.gui->createButton("", sf::IntRect(0, 0, 5, 5), id, 0);
        g.gui->getRootWidget(-1)->addWidget(button);
        captureStdout([&] { town->onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, button, -1}); });
    }

    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    Town* town = nullptr;
};

// The bonus shows only where it is above 0 and never in the tavern's party window.
TEST_F(TownWindows, AttributesShowTheProfessionBonusOnlyWhereItCounts) {
    Player* member = addMember();
    member->params->profession = PROFESSION_SOLDIER;
    for (int a = 0; a < 5; ++a) member->params->attributes[a] = uint8_t(3 + a);
    struct Case {
        int id;
        int parent;
        std::string shown;
    };
    const Case cases[] = {{9003, 9001, "3 + 3"}, {9004, 9001, "4 + 2"}, {9005, 9001, "5"},
                          {9003, hash("tavernWnd"), "3"}, {9008, 9001, "(-8)"}, {9000, 9001, member->params->getName()}};
    for (const Case& c : cases) EXPECT_EQ(textOf(c.id, c.parent), c.shown) << c.id;
}

// A row of 3 pieces at price 10: 24 gold sold, 30 bought.
TEST_F(TownWindows, TradeRowsSellAtEightTenths) {
    town->prices[2][5] = 10.0;
    for (int mode : {0, 1}) {
        gui::Text* text = nullptr;
        textOf(9075, 77, &text);
        text->parent->userInts[0] = 3;
        text->parent->userInts[1] = 5;
        text->parent->userInts[2] = mode;
        town->updateText(text);
        EXPECT_EQ(text->getText(), std::string(mode ? "30 " : "24 ") + translate("price_suffix_gold")) << mode;
    }
}

// A member with 3 slots and one skill: in the character window the skill with its remove button,
// one clickable prompt, then empty slots; in the party window the free slots counted once.
TEST_F(TownWindows, SkillSlotsOfferOnePromptOrCountTheFreeSlots) {
    Player* member = addMember();
    member->params->skillSlots = 3;
    member->params->clearSkills();
    member->params->learnedSkills[0] = 2;
    gui::Window* window = g.gui->createWindow(sf::IntRect(0, 0, 100, 100), 1, "", 9001);
    g.gui->getRootWidget(kTownRoot)->addWidget(window);
    gui::Window* tavern = g.gui->createWindow(sf::IntRect(0, 0, 100, 100), 1, "", hash("tavernWnd"));
    g.gui->getRootWidget(kTownRoot)->addWidget(tavern);
    struct Case {
        int slot;
        std::string creation;
        bool clickable;
        bool removeShown;
        std::string party;
    };
    const Case cases[] = {
        {0, translate(SkillKeys[2]), false, true, translate(SkillKeys[2])},
        {1, translate("assign_skill_label"), true, false, formatTranslated("format_skill_slots_available", "d", 2)},
        {2, "", false, false, ""},
        {5, "", false, false, ""},
    };
    for (const Case& c : cases) {
        gui::Text* slot = g.gui->createStyledText(3, 0, sf::IntRect(0, 0, 50, 10), "", 9012 + c.slot, 0);
        window->addWidget(slot);
        gui::Button* remove = g.gui->createButton("", sf::IntRect(0, 0, 5, 5), 9022 + c.slot, 0);
        window->addWidget(remove);
        town->updateText(slot);
        EXPECT_EQ(slot->getText(), c.creation) << c.slot;
        EXPECT_EQ(slot->isEnabled(), c.clickable) << c.slot;
        EXPECT_EQ(remove->isVisible(), c.removeShown) << c.slot;
        gui::Text* listed = g.gui->createStyledText(3, 0, sf::IntRect(0, 0, 50, 10), "", 9012 + c.slot, 0);
        tavern->addWidget(listed);
        town->updateText(listed);
        EXPECT_EQ(listed->getText(), c.party) << c.slot;
        EXPECT_FALSE(listed->isEnabled()) << c.slot;
    }
    member->params->skillSlots = 0;
    EXPECT_EQ(textOf(9012, 9001), "");
}

// The docks' texts without a vessel stay empty.
TEST_F(TownWindows, DocksTextsWithoutAVesselAreEmpty) {
    for (int id = 9038; id <= 9041; ++id) EXPECT_EQ(textOf(id, 5), "") << id;
}

// Placement: on the title screen and in the story at the left; elsewhere in the middle third,
// 10 pixels lower; 46 on an 800-pixel screen. Done alone with one member outside the title.
TEST_F(TownWindows, TheCharacterWindowStandsByStateAndOffersCancelWithACompany) {
    struct Case {
        int state;
        unsigned width;
        int members;
        int left;
        bool cancel;
    };
    const int s = scaleFactor();
    const Case cases[] = {{STATE_MAIN_MENU, 1280, 1, 58 * s, true}, {STATE_STORY, 1280, 1, 58 * s, false},
                          {STATE_STORY, 800, 1, 46 * s, false},    {STATE_TOWN, 800, 2, 46 * s, true},
                          {STATE_TOWN, 1280, 1, -1, false}};
    for (const Case& c : cases) {
        g.party->clear();
        for (int i = 0; i < c.members; ++i) addMember();
        g.state = c.state;
        g.gui->screenSizeWithoutWindow = sf::Vector2u(c.width, 720);
        captureStdout([&] { town->showCharacterWindow(0); });
        gui::Widget* window = current(9001);
        ASSERT_NE(window, nullptr) << c.state;
        EXPECT_EQ(window->width, 181 * s);
        EXPECT_EQ(window->height, 260 * s);
        if (c.left >= 0) EXPECT_EQ(window->x, c.left) << c.state << " " << c.width;
        if (c.state == STATE_MAIN_MENU || c.state == STATE_STORY) EXPECT_EQ(window->y, 360 - 130 * s);
        EXPECT_EQ(window->getWidgetWithID(9035, false) != nullptr, c.cancel) << c.state << " " << c.members;
        EXPECT_NE(window->getWidgetWithID(9034, false), nullptr);
        EXPECT_TRUE(town->characterWindowOpen);
        window->parent->detachChild(window);
        delete window;
    }
}

// The profession button cycles soldier, scout, scholar; hunter goes to scholar, craftsman to
// soldier; each press deals the points again and clears the skills.
TEST_F(TownWindows, TheProfessionCycleRedealsThePointsAndClearsTheSkills) {
    Player* member = addMember();
    const uint8_t cycle[][2] = {{0, 1}, {1, 3}, {3, 0}, {2, 3}, {4, 0}};
    for (const auto& step : cycle) {
        member->params->profession = step[0];
        member->params->learnedSkills[0] = 4;
        for (uint8_t& a : member->params->attributes) a = 1;
        click(9011);
        EXPECT_EQ(member->params->profession, step[1]) << int(step[0]);
        EXPECT_EQ(member->params->countSkills(), 0) << int(step[0]);
        int sum = 0;
        for (uint8_t a : member->params->attributes) sum += a;
        EXPECT_EQ(sum, 17) << int(step[0]);
    }
}

// Plus stops at 17 points spent, minus at the attribute's minimum.
TEST_F(TownWindows, PlusAndMinusKeepToThePointsAndTheMinima) {
    Player* member = addMember();
    const uint8_t minima[5] = {1, 2, 2, 1, 2};
    for (int a = 0; a < 5; ++a) {
        for (uint8_t& v : member->params->attributes) v = 3;
        member->params->attributes[a] = minima[a];
        captureStdout([&] { town->changeAttribute(a, -1); });
        EXPECT_EQ(member->params->attributes[a], minima[a]) << a;
        captureStdout([&] { town->changeAttribute(a, 1); });
        EXPECT_EQ(member->params->attributes[a], minima[a] + 1) << a;
    }
    for (uint8_t& v : member->params->attributes) v = 3;
    member->params->attributes[0] = 5;
    captureStdout([&] { town->changeAttribute(1, 1); });
    EXPECT_EQ(member->params->attributes[1], 3) << "17 spent";
}

// Completion: refused with points left; the scholar's bonus added; the typed name taken (cut at
// a whole character), an empty one drawn at random; the member active and the window closed.
TEST_F(TownWindows, CompletionAddsTheBonusAndTakesTheName) {
    addMember();
    Player* member = addMember();
    g.state = STATE_TOWN;
    captureStdout([&] { town->showCharacterWindow(0); });
    member->params->profession = PROFESSION_SCHOLAR;
    const uint8_t values[5] = {3, 3, 3, 4, 3};
    for (int a = 0; a < 5; ++a) member->params->attributes[a] = values[a];
    captureStdout([&] { town->completeCharacter(); });
    EXPECT_TRUE(town->characterWindowOpen) << "16 points spent";
    member->params->attributes[4] = 4;
    gui::Widget* window = current(9001);
    ASSERT_NE(window, nullptr);
    auto* field = dynamic_cast<gui::TextField*>(window->getWidgetWithID(hash("nameTF"), false));
    ASSERT_NE(field, nullptr);
    std::string name(30, 'a');
    name += "жж";
    field->setText(name, 0);
    captureStdout([&] { town->completeCharacter(); });
    EXPECT_FALSE(town->characterWindowOpen);
    const uint8_t expected[5] = {3, 3, 3, 7, 6};
    for (int a = 0; a < 5; ++a) EXPECT_EQ(member->params->attributes[a], expected[a]) << a;
    EXPECT_EQ(member->params->getName(), std::string(30, 'a')) << "the Cyrillic letter does not fit whole";
    EXPECT_TRUE(member->params->flags & MEMBER_ACTIVE);
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_EQ(Town::cutName(std::string(29, 'b') + "жж"), std::string(29, 'b') + "ж");

    // Each profession's bonus, strength to perception, over the same 3, 3, 3, 4, 4.
    const struct {
        int profession;
        uint8_t made[5];
    } bonuses[] = {{PROFESSION_SOLDIER, {6, 5, 3, 4, 4}},
                   {PROFESSION_SCOUT, {3, 5, 6, 4, 4}},
                   {PROFESSION_HUNTER, {3, 3, 5, 4, 7}},
                   {PROFESSION_CRAFTSMAN, {5, 4, 3, 5, 5}}};
    for (const auto& b : bonuses) {
        SCOPED_TRACE(b.profession);
        captureStdout([&] { town->showCharacterWindow(0); });
        member->params->profession = uint8_t(b.profession);
        const uint8_t spread[5] = {3, 3, 3, 4, 4};
        for (int a = 0; a < 5; ++a) member->params->attributes[a] = spread[a];
        captureStdout([&] { town->completeCharacter(); });
        for (int a = 0; a < 5; ++a) EXPECT_EQ(member->params->attributes[a], b.made[a]) << a;
    }
}

// Done with empty slots asks first, whether clicked or reached by Return (which clicks Done while
// the window is open). Pressed again, Done asks no second time; yes completes the member once,
// closing the question, and later Returns do nothing. Cancel deletes the member being made.
TEST_F(TownWindows, DoneAsksOnceAboutEmptySlotsAndCancelDeletesTheNewMember) {
    struct Case {
        const char* how;
        bool byReturn;
        bool cancel; // answered by Cancel instead of yes
    };
    const Case cases[] = {
        {"Done clicked, yes", false, false}, {"Return pressed, yes", true, false}, {"Done clicked, Cancel", false, true}};
    // The town's arrival text types itself out first: a Return finishes it and goes no further.
    sf::Event key{};
    key.type = sf::Event::KeyPressed;
    key.key.code = sf::Keyboard::Return;
    captureStdout([&] { g.dispatchSystemEvent(key); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        captureStdout([&] { g.gui->updateAndDrawOn(nullptr, g.state); });
        g.party->clear();
        Player* leader = addMember();
        leader->params->flags |= MEMBER_LEADER;
        Player* member = addMember();
        ASSERT_EQ(g.party->getSelectedPlayer(), member);
        member->params->skillSlots = 3;
        member->params->clearSkills();
        for (uint8_t& value : member->params->attributes) value = 3;
        member->params->attributes[0] = 5;
        g.state = STATE_TOWN;
        captureStdout([&] { town->showCharacterWindow(0); });
        const auto done = [&] {
            if (!c.byReturn) return click(9034);
            captureStdout([&] { g.dispatchSystemEvent(key); });
        };
        done();
        EXPECT_TRUE(town->characterWindowOpen);
        ASSERT_EQ(questions().size(), 1u) << "Done asks about the empty slots";
        done();
        ASSERT_EQ(questions().size(), 1u) << "asked once";
        gui::Widget* question = questions().front();
        if (c.cancel) {
            click(9035);
            EXPECT_FALSE(town->characterWindowOpen);
            EXPECT_EQ(g.party->members, std::vector<Player*>{leader}) << "the new member goes, never another";
            EXPECT_TRUE(question->pendingRemoval) << "the question goes with the window";
            continue;
        }
        auto* yes = dynamic_cast<gui::Button*>(question->getWidgetWithID(GUI_ID_YES, false));
        ASSERT_NE(yes, nullptr);
        captureStdout([&] { yes->click(); });
        EXPECT_FALSE(town->characterWindowOpen);
        EXPECT_TRUE(member->params->flags & MEMBER_ACTIVE);
        int sum = 0;
        for (uint8_t value : member->params->attributes) sum += value;
        EXPECT_EQ(sum, 17 + 5) << "every profession adds 5 points";
        EXPECT_TRUE(questions().empty());
        // Return after the member is made asks nothing, and a yes left over changes nothing.
        const std::vector<uint8_t> made(member->params->attributes, member->params->attributes + 5);
        const size_t windows = g.gui->getRootWidget(GUI_ROOT_GLOBAL)->getChildrenCount();
        done();
        captureStdout([&] { town->completeCharacter(); });
        EXPECT_TRUE(questions().empty());
        EXPECT_EQ(g.gui->getRootWidget(GUI_ROOT_GLOBAL)->getChildrenCount(), windows) << "no message";
        EXPECT_EQ(std::vector<uint8_t>(member->params->attributes, member->params->attributes + 5), made);
        EXPECT_EQ(g.party->members.size(), 2u);
    }
}

// The party window: one at a time, 276 x 224, its list of every member; sacking needs two
// members and passes the leader's flag on to the new first.
TEST_F(TownWindows, ThePartyWindowListsTheMembersAndSacksWithCare) {
    Player* leader = addMember();
    leader->params->flags |= MEMBER_LEADER;
    click(9070);
    EXPECT_EQ(g.party->members.size(), 1u) << "the only member stays";
    Player* second = addMember();
    addMember();
    g.party->selectMember(0, false);
    captureStdout([&] { town->showPartyWindow(); });
    captureStdout([&] { town->showPartyWindow(); });
    gui::Widget* root = g.gui->getRootWidget(kTownRoot);
    int windows = 0;
    for (gui::Widget* child : root->children) windows += child->id == hash("tavernWnd");
    EXPECT_EQ(windows, 1);
    gui::Widget* window = root->getWidgetWithID(hash("tavernWnd"), false);
    const int s = scaleFactor();
    EXPECT_EQ(window->width, 276 * s);
    EXPECT_EQ(window->height, 224 * s);
    auto* list = dynamic_cast<gui::List*>(window->getWidgetWithID(9072, true));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->dataSource->countItems(), 3);
    // Its rows end above the Done button.
    gui::Widget* done = window->getWidgetWithID(9069, true);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(list->rowHeight, 12);
    EXPECT_LE(list->y + list->height, done->y);
    list->selectRow(0);
    captureStdout([&] { town->dismissSelectedMember(); });
    EXPECT_EQ(g.party->members.size(), 2u);
    EXPECT_EQ(g.party->members.front(), second);
    EXPECT_TRUE(second->params->flags & MEMBER_LEADER);
    EXPECT_EQ(list->dataSource->countItems(), 2);
}

// Creating a member hides the party window until the creation ends; cancelling gives it back.
TEST_F(TownWindows, CreatingAMemberHidesThePartyWindowUntilTheCreationEnds) {
    addMember();
    g.state = STATE_TOWN;
    captureStdout([&] { town->showPartyWindow(); });
    gui::Widget* window = g.gui->getRootWidget(kTownRoot)->getWidgetWithID(hash("tavernWnd"), false);
    click(9068);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(g.party->members.size(), 2u);
    EXPECT_TRUE(town->characterWindowOpen);
    click(9035);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(g.party->members.size(), 1u);
}

} // namespace townwindows

#include <SFML/Graphics/RenderTexture.hpp>

#include "SeaSaveLoading.h"
#include "TownFixture.h"
#include "map/objects/Ship.h"

namespace townwindows {

// "Load game" of the town saves: the town, its two members and two ships come back; the ship in
// the yard is not drawn, and in winter nobody stands on the quay.
class TownSaves : public seatest::SeaSaveLoading {};

TEST_F(TownSaves, TheShipInTheYardIsNotDrawnAndWinterEmptiesTheQuay) {
    namespace town = testsupport::town;
    for (const char* name : {town::kTown2SaveName, town::kTown2WinterSaveName}) {
        const std::string archive = std::string(DERORARIV_TOWN_DIR) + "/data/savegames/" + name + ".sav";
        ASSERT_TRUE(load(name, archive.c_str())) << name << output;
        ASSERT_EQ(g.state, STATE_TOWN) << name;
        ASSERT_EQ(g.townState->townIndex, 2) << name;
        ASSERT_EQ(g.party->members.size(), 2u) << name;
        ASSERT_EQ(g.party->vessels.size(), 2u) << name;
        Ship* afloat = g.party->vessels[0];
        Ship* building = g.party->vessels[1];
        EXPECT_EQ(g.party->countAboard(afloat), 1) << name;
        EXPECT_TRUE(building->state.flags & SHIP_UNDER_CONSTRUCTION) << name;
        const bool winter = std::string(name) == town::kTown2WinterSaveName;
        EXPECT_EQ(g.season, winter ? 3 : 1) << name;
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(64, 64));
        Player* member = g.party->members[1];
        member->setPosition(-1.0f, -1.0f);
        building->setPosition(-1.0f, -1.0f);
        testsupport::captureStdout([&] { g.townState->drawOn(target); });
        const sf::Vector2i place = Town::memberPlace(2, 1);
        EXPECT_EQ(member->x == float(place.x), !winter) << name;
        EXPECT_EQ(building->x, -1.0f) << name;
        EXPECT_EQ(afloat->x, float(Town::vesselPlace(2, 0).x)) << name;
    }
}

} // namespace townwindows
