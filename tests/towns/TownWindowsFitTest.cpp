// The tavern's, chat's, store's, party and character-creation windows with the game's own fonts
// and English texts at every UI scale on a 1280 x 1024 screen (a larger one where a window needs
// it): each stays on screen, every widget inside its window (buttons may rest on the lower edge),
// no text wider or taller than its place, no two controls overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TownShopsFixture.h"
#include "core/SharedTables.h"
#include "core/media/SpriteManager.h"
#include "core/text/CheckedFormat.h"
#include "app/states/MainMenu.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "towns/Town.h"

namespace {

using namespace game;

sf::IntRect rectOf(const gui::Widget* widget) {
    const sf::Vector2i at = widget->getAbsolutePosition();
    return sf::IntRect(at.x, at.y, widget->width, widget->height);
}

bool isControl(const gui::Widget* widget) {
    return widget->type == gui::WIDGET_BUTTON || widget->type == gui::WIDGET_LIST ||
           widget->type == gui::WIDGET_TABLE;
}

class TownWindowsFit : public ::testing::TestWithParam<int>, public townshops::TownShopsGame {
protected:
    TownWindowsFit() : TownShopsGame(GetParam()) {}
    void SetUp() override { setUp(); }
    void TearDown() override { tearDown(); }

    void expectTextFits(const gui::Text* text, int padding) {
        const sf::Vector2i size = text->getTextSize();
        EXPECT_LE(size.x + 2 * padding, text->width) << "\"" << text->text << "\" is too wide";
        EXPECT_LE(size.y, text->height) << "\"" << text->text << "\" is too tall";
    }
    // Every visible text of a subtree fits its place.
    void expectTextsFit(gui::Widget* widget) {
        for (gui::Widget* child : widget->children) {
            if (!child->visible) continue;
            if (child->type == gui::WIDGET_TEXT) expectTextFits(static_cast<gui::Text*>(child), 0);
            if (child->type != gui::WIDGET_BUTTON && child->type != gui::WIDGET_LIST) expectTextsFit(child);
        }
    }
    void expectFits(gui::Widget* shown) {
        ASSERT_NE(shown, nullptr);
        const int s = GetParam();
        const sf::IntRect frame = rectOf(shown);
        EXPECT_GE(frame.left, 0);
        EXPECT_GE(frame.top, 0);
        const sf::Vector2u screen = gui->getScreenSize();
        EXPECT_LE(frame.left + frame.width, int(screen.x));
        EXPECT_LE(frame.top + frame.height, int(screen.y));
        std::vector<gui::Widget*> controls;
        for (gui::Widget* child : shown->children) {
            const sf::IntRect r = rectOf(child);
            const int below = child->type == gui::WIDGET_BUTTON ? 5 * s : 0;
            SCOPED_TRACE(testing::Message() << "child of type " << child->type << " id " << child->id);
            EXPECT_GE(r.left, frame.left);
            EXPECT_GE(r.top, frame.top);
            EXPECT_LE(r.left + r.width, frame.left + frame.width);
            EXPECT_LE(r.top + r.height, frame.top + frame.height + below);
            if (!child->visible) continue;
            if (isControl(child)) controls.push_back(child);
            if (child->type == gui::WIDGET_BUTTON)
                for (gui::Widget* part : child->children)
                    if (part->type == gui::WIDGET_TEXT) expectTextFits(static_cast<gui::Text*>(part), 3 * s);
        }
        expectTextsFit(shown);
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(rectOf(controls[i]).intersects(rectOf(controls[j])))
                    << controls[i]->id << " overlaps " << controls[j]->id;
    }
};

TEST_P(TownWindowsFit, HireWindowWithAPageNobodyAndLowReputation) {
    g.party->addMember(0);
    for (double reputation : {500.0, 0.0}) {
        for (int count : {3, 0}) {
            SCOPED_TRACE(testing::Message() << reputation << " " << count);
            g.party->reputation = reputation;
            town->hireCount = uint8_t(count);
            for (int k = 0; k < count; ++k) town->hireSeeds[k] = 77 + k;
            town->showHireWindow();
            expectFits(townWindow("hireWnd"));
            gui->scheduleForDeletion(townWindow("hireWnd"));
            frame();
        }
    }
}

TEST_P(TownWindowsFit, ChatStoreAndTransactionWindows) {
    town->showTownChatWindow();
    expectFits(townWindow("townchatWnd"));
    gui::Widget* store = gui->loadInterface("store");
    ASSERT_NE(store, nullptr);
    g.party->treasure = 123456.0;
    for (uint16_t mask : {0x1, 0x3E, 0xC0, 0x100, 0x200}) {
        town->setStoreCategory(mask);
        expectFits(store);
    }
    auto* table = dynamic_cast<gui::Table*>(townWindow("storeTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_LE(table->getColumn(0)->fitToContent().x, table->getColumn(0)->width);
    for (bool buy : {true, false}) {
        for (int type : {1, 26, 31}) {
            SCOPED_TRACE(testing::Message() << type << (buy ? " buying" : " selling"));
            town->supplies[2].addItem(createInventoryItem(type, 0, 0, buy ? 0.0 : 1.0, 100.0));
            town->storeCategory = itemDefinition(type).flags & 0x3FF;
            town->updateStoreTable();
            for (int row = 0; row < table->getColumn(0)->getDataSource()->countItems(); ++row)
                if (table->getColumn(0)->getDataSource()->getItemAtIndex(row)->iValue1 == type) table->setSelectedRow(row);
            town->showTransactionWindow(buy);
            gui::Widget* window = townWindow("transactionWnd");
            if (!buy && type == 26) {
                EXPECT_EQ(window, nullptr); // the merchant buys no food
                continue;
            }
            expectFits(window);
            gui->scheduleForDeletion(window);
            frame();
        }
    }
}

// A full party with the longest names, its first member holding ten skills: every skill name
// passes through every slot of the party window, no name is wider than the member list, and
// the chosen member's name stops before the buttons the town's script sets beside it.
TEST_P(TownWindowsFit, PartyWindowWithLongNamesAndEverySkill) {
    const std::string longest = Town::cutName(std::string(40, 'W'));
    for (int k = 0; k < 9; ++k) g.party->addMember(0)->params->setName(longest.c_str());
    g.party->selectMember(0, false);
    SPlayerParameters& params = *g.party->members.front()->params;
    params.skillSlots = 10;
    town->showPartyWindow();
    gui::Widget* window = townWindow("tavernWnd");
    ASSERT_NE(window, nullptr);
    // "New member" where the script places it: 106 units from the right edge, 20 down.
    const int s = GetParam();
    gui::Button* newMember = gui->createButton("New member", sf::IntRect(window->width - 106 * s, 20 * s, 95 * s, 18 * s), 9068, 3);
    window->addWidget(newMember);
    guitest::Canvas canvas(1280, 1024);
    window->draw(canvas.target(), 0.0f); // the texts fill themselves as they are drawn
    auto* name = dynamic_cast<gui::Text*>(window->getWidgetWithID(9000, false));
    ASSERT_NE(name, nullptr);
    EXPECT_NE(name->getText().find("..."), std::string::npos) << name->getText();
    EXPECT_LE(name->x + name->getTextSize().x, newMember->x) << "\"" << name->getText() << "\" runs under the button";
    auto* list = dynamic_cast<gui::List*>(window->getWidgetWithID(9072, false));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getDataSource()->countItems(), 9);
    EXPECT_LE(list->fitToContent().x, list->width) << "a name is wider than the list";
    for (size_t first = 1; first < SKILL_KEY_COUNT; first += 10) {
        for (int slot = 0; slot < 10; ++slot)
            params.learnedSkills[slot] = uint8_t(1 + (first - 1 + slot) % (SKILL_KEY_COUNT - 1));
        frame();
        SCOPED_TRACE(testing::Message() << "skills from " << first);
        expectFits(window);
    }
}

// The creation window alone (the first member) and with Cancel (a further one), with the
// longest name and every skill name in each of its ten slots.
// The window is 260 units high: at scale 4 it needs the larger screens that scale is chosen
// for, as a 1024-pixel screen holds 256 units.
TEST_P(TownWindowsFit, CharacterCreationWithEverySkill) {
    if (GetParam() == 4) gui->screenSizeWithoutWindow = sf::Vector2u(2880, 1620);
    for (int members : {1, 2}) {
        SCOPED_TRACE(testing::Message() << members << " members");
        while (int(g.party->members.size()) < members) g.party->addMember(0);
        g.party->selectMember(members - 1, false);
        SPlayerParameters& params = *g.party->getSelectedPlayer()->params;
        params.setName(Town::cutName(std::string(40, 'W')).c_str());
        params.skillSlots = 10;
        town->showCharacterWindow(0);
        gui::Widget* window = gui->getRootWidget(-1)->getWidgetWithID(9001, false);
        ASSERT_NE(window, nullptr);
        for (size_t first = 1; first < SKILL_KEY_COUNT; first += 10) {
            for (int slot = 0; slot < 10; ++slot)
                params.learnedSkills[slot] = uint8_t(1 + (first - 1 + slot) % (SKILL_KEY_COUNT - 1));
            frame();
            SCOPED_TRACE(testing::Message() << "skills from " << first);
            expectFits(window);
        }
        gui->scheduleForDeletion(window);
        frame();
    }
}

// A member with three skill slots and one skill: the character window offers its next slot
// with the whole prompt, the party window counts the free slots in words read whole, and a
// learned skill's name keeps clear of its remove button.
TEST_P(TownWindowsFit, TheSkillSlotPromptsAreReadWhole) {
    if (GetParam() == 4) gui->screenSizeWithoutWindow = sf::Vector2u(2880, 1620);
    g.party->addMember(0);
    g.party->addMember(0);
    g.party->selectMember(1, false);
    SPlayerParameters& params = *g.party->getSelectedPlayer()->params;
    params.skillSlots = 3;
    params.clearSkills();
    params.learnedSkills[0] = 7;

    town->showCharacterWindow(0);
    gui::Widget* creation = gui->getRootWidget(-1)->getWidgetWithID(9001, false);
    ASSERT_NE(creation, nullptr);
    frame();
    // The bound texts take their words as they are drawn.
    const auto shown = [](gui::Text* text) {
        if (text->textSource) text->textSource->updateText(text);
        return text->getText();
    };
    auto* prompt = dynamic_cast<gui::Text*>(creation->getWidgetWithID(9013, false));
    ASSERT_NE(prompt, nullptr);
    shown(prompt);
    EXPECT_EQ(prompt->getText(), translate("assign_skill_label"));
    expectFits(creation);
    auto* skill = dynamic_cast<gui::Text*>(creation->getWidgetWithID(9012, false));
    const gui::Widget* remove = creation->getWidgetWithID(9022, false);
    ASSERT_NE(skill, nullptr);
    ASSERT_NE(remove, nullptr);
    shown(skill);
    EXPECT_TRUE(remove->visible);
    for (size_t id = 1; id < SKILL_KEY_COUNT; ++id) {
        params.learnedSkills[0] = uint8_t(id);
        shown(skill);
        EXPECT_LE(skill->x + skill->getTextSize().x, remove->x) << skill->getText() << " runs under its remove button";
    }
    params.learnedSkills[0] = 7;
    gui->scheduleForDeletion(creation);
    frame();

    town->showPartyWindow();
    gui::Widget* party = townWindow("tavernWnd");
    ASSERT_NE(party, nullptr);
    frame();
    auto* free = dynamic_cast<gui::Text*>(party->getWidgetWithID(9013, false));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(shown(free), formatTranslated("format_skill_slots_available", "d", 2));
    expectFits(party);
}

// Each of the five looks shows the first 16 x 16 frame of its member sheet (144 x 16, nine
// frames) in the middle of its 20 x 20 button, whether or not the map has shown that sheet's
// shared sprite as a single frame before.
TEST_P(TownWindowsFit, EachLookStandsInsideItsButton) {
    const int s = GetParam();
    if (s == 4) gui->screenSizeWithoutWindow = sf::Vector2u(2880, 1620);
    for (int i = 0; i < 17; ++i) g.spriteManager->addSprite(guitest::solidImage(144, 16), SPRITES_OBJECTS);
    // The scout's and the soldier's sheets as members on the map leave them: one frame.
    for (int index : {3, 9}) g.spriteManager->getSprite(index, SPRITES_OBJECTS)->sprite->setTextureRect({16, 0, 16, 16});
    g.party->addMember(0);
    town->showCharacterWindow(0);
    gui::Widget* window = gui->getRootWidget(-1)->getWidgetWithID(9001, false);
    ASSERT_NE(window, nullptr);
    int looks = 0;
    for (gui::Widget* child : window->children) {
        if (child->id != hash("charAppearanceBtn")) continue;
        auto* look = static_cast<gui::Button*>(child);
        SCOPED_TRACE(testing::Message() << "look " << look->tag);
        ++looks;
        auto* picture = dynamic_cast<gui::Image*>(look->content);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->getSprite(), nullptr);
        EXPECT_EQ(picture->sourceRect, sf::IntRect(0, 0, 16, 16));
        const sf::IntRect button = rectOf(look);
        EXPECT_EQ(rectOf(picture), sf::IntRect(button.left + 2 * s, button.top + 2 * s, 16 * s, 16 * s));
    }
    EXPECT_EQ(looks, 5);
}

// The add-skill window opens beside the party window, or beside the character window in the
// tavern; at every window size and scale the options offer, it stays whole on the screen.
class AddSkillWindowPlace : public ::testing::Test, public townshops::TownShopsGame {
protected:
    AddSkillWindowPlace() : TownShopsGame(2) {}
    void SetUp() override {
        setUp();
        guitest::installLayouts(world, {"addskill.gui"});
    }
    void TearDown() override {
        tearDown();
        setScaleFactor(1);
    }
    void expectOnScreen(const char* what, const sf::Vector2u& screen) {
        gui::Widget* window = gui->getRootWidget(-1)->getWidgetWithID(hash("addSkillWnd"), false);
        ASSERT_NE(window, nullptr) << what;
        const sf::IntRect r = rectOf(window);
        EXPECT_GE(r.left, 0) << what;
        EXPECT_GE(r.top, 0) << what;
        EXPECT_LE(r.left + r.width, int(screen.x)) << what;
        EXPECT_LE(r.top + r.height, int(screen.y)) << what;
    }
};

TEST_F(AddSkillWindowPlace, EveryOfferedWindowSizeHoldsIt) {
    g.party->addMember(0);
    g.party->selectMember(0, false);
    SPlayerParameters& params = *g.party->members.front()->params;
    params.skillSlots = 10;
    for (int slot = 0; slot < 10; ++slot) params.learnedSkills[slot] = 0;
    for (const sf::Vector2u desktop : {sf::Vector2u(1920, 1080), sf::Vector2u(2880, 1620)}) {
        const ResolutionTable table = makeResolutionTable(int(desktop.x), int(desktop.y));
        for (int row = 0; row < table.count; ++row) {
            const ResolutionRecord& size = table.records[size_t(row)];
            SCOPED_TRACE(resolutionRowText(size));
            setScaleFactor(size.scale);
            gui->screenSizeWithoutWindow = sf::Vector2u(unsigned(size.width), unsigned(size.height));
            const sf::Vector2u screen = gui->getScreenSize();
            town->showPartyWindow();
            ASSERT_NE(townWindow("tavernWnd"), nullptr);
            town->showPartyAddSkillWindow();
            expectOnScreen("beside the party window", screen);
            gui->closeAllWindows();
            frame();

            town->showCharacterWindow(0);
            gui->showAddSkillWindow();
            expectOnScreen("beside the character window", screen);
            gui->closeAllWindows();
            frame();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, TownWindowsFit, ::testing::Values(1, 2, 3, 4));

} // namespace
