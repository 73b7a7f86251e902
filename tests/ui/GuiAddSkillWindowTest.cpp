// The add-skill window over its real layout file: which skills it offers, what it says about
// the chosen one, and what training does in a town, in exploration and with every slot taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/Localization.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "map/party/Player.h"

namespace {

using namespace game;

// Remembers the trainings exploration was asked to start.
struct TrainingLogic : guitest::CountingLogic {
    using CountingLogic::CountingLogic;
    // One recorded request, holding exactly what the window passed on. The member pointer is
    // borrowed from the party and is not owned here.
    struct Start {
        Player* member;
        int skill;
    };
    std::vector<Start> starts;
    // Only records and never calls the base method, so a skill that turns up on the member in
    // these tests was put there by the window itself.
    void startSkillTraining(Player* member, int skillId) override { starts.push_back({member, skillId}); }
};

// Puts the window in a town with a single party member whose skill arrays each test fills by hand.
// Tests that need another state or no member change that before they open the window.
class GuiAddSkillWindowTest : public guitest::GuiRoutingTest {
protected:
    TrainingLogic* training = nullptr;
    Player* member = nullptr;

    void SetUp() override {
        GuiRoutingTest::SetUp();
        // The logic made by the base SetUp is replaced, so it has to be deleted first. Afterwards
        // g.logic, logic and training all point to the same object, which lets the inherited
        // helpers and the checks on starts see the same calls.
        delete g.logic;
        g.logic = logic = training = new TrainingLogic(&g);
        g.localization = new Localization(&g);
        ASSERT_TRUE(g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(&g);
        guitest::installLayouts(world, {"addskill.gui"});
        member = g.party->addMember(0);
        g.state = STATE_TOWN;
    }

    // Clears the whole array before writing from the front, so what follows the given ids is zero,
    // and a zero ends the list. There is no bounds check: ids must not be longer than
    // learnableSkills. Ids are stored as bytes, which is why 255 is the largest usable value.
    void setLearnable(std::vector<int> ids) {
        std::fill(std::begin(member->params->learnableSkills), std::end(member->params->learnableSkills), 0);
        for (size_t i = 0; i < ids.size(); ++i) member->params->learnableSkills[i] = static_cast<uint8_t>(ids[i]);
    }
    // Works like setLearnable, with the same limit on length. Here a zero entry stands for a free
    // place, so {1, 0, 0} means one learned skill.
    void setLearned(std::vector<int> ids) {
        std::fill(std::begin(member->params->learnedSkills), std::end(member->params->learnedSkills), 0);
        for (size_t i = 0; i < ids.size(); ++i) member->params->learnedSkills[i] = static_cast<uint8_t>(ids[i]);
    }

    // Looks the widget up again on each call by the hash of its layout name, searching the whole
    // tree below the current root. It gives null once the window is gone, so tests should not hold
    // on to old pointers across a frame.
    gui::Widget* live(const char* name) {
        gui::Widget* root = gui->getRootWidget(-1);
        return root ? root->getWidgetWithID(hash(name), true) : nullptr;
    }
    // The cast is unchecked and the result is null while the window is closed, so tests make sure
    // it is open before they use list(), desc() or offered().
    gui::List* list() { return static_cast<gui::List*>(live("addSkillList")); }
    gui::Text* desc() { return static_cast<gui::Text*>(live("desc")); }
    std::vector<int> offered() {
        std::vector<int> ids;
        for (const gui::ListDataItem* row : list()->getDataSource()->items) ids.push_back(row->iValue1);
        return ids;
    }
    // Returns "?" when the widget is missing, is no button or carries no text, so a broken layout
    // shows up as a failed comparison and not as a crash.
    std::string buttonTitle(const char* name) {
        auto* button = dynamic_cast<gui::Button*>(live(name));
        auto* label = button ? dynamic_cast<gui::Text*>(button->content) : nullptr;
        return label ? label->text : "?";
    }
    static std::string described(int skill) { return translate(std::string(SkillKeys[skill]) + "_desc"); }
    // Wrapping puts line breaks into the text a widget holds. Turning them back into spaces lets
    // it be compared with the translation, which has none at those places.
    static std::string unwrapped(std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }
    // The information window of the global layer, or null.
    gui::Widget* infoWindow() {
        // A closed window stays among the children until the next frame sweeps it out, so those
        // marked for removal are skipped. Hidden windows do count, which lets a test see a message
        // still waiting for its delay.
        for (gui::Widget* child : root(GUI_ROOT_GLOBAL)->children)
            if (child->userInts[3] == WINDOW_MODE_INFO && !child->pendingRemoval) return child;
        return nullptr;
    }
    std::string infoText() {
        gui::Widget* window = infoWindow();
        if (!window) return "";
        for (gui::Widget* child : window->children)
            if (auto* text = dynamic_cast<gui::Text*>(child)) return unwrapped(text->text);
        return "";
    }
    // The info window appears `delay` seconds after the request, not a frame earlier.
    void expectInfoAfter(float delay, const std::string& key) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_NE(infoWindow(), nullptr);
        EXPECT_EQ(infoText(), translate(key));
        EXPECT_FALSE(infoWindow()->visible);
        // With a delay of 0.16 the first frame reaches 0.14 s and the window must still be hidden;
        // the second reaches 0.17 s and it must show.
        frame(delay - 0.02f);
        EXPECT_FALSE(infoWindow()->visible);
        frame(0.03f);
        EXPECT_TRUE(infoWindow()->visible);
    }
    testsupport::GlobalContextScope context;
};

TEST_F(GuiAddSkillWindowTest, OffersTheLearnableSkillsNotYetLearnedUpToTheFirstZero) {
    setLearnable({3, 5, 9, 0, 7});
    setLearned({5});
    gui->showAddSkillWindow();
    ASSERT_NE(live("addSkillWnd"), nullptr);
    // Of 3, 5, 9, 0, 7 the 5 drops out as learned and the 0 ends the list before 7 is reached,
    // which leaves 3 and 9.
    EXPECT_EQ(offered(), (std::vector<int>{3, 9}));
    const gui::ListDataItem* first = list()->getDataSource()->getItemAtIndex(0);
    EXPECT_EQ(first->title, translate(SkillKeys[3]));
    EXPECT_FALSE(first->title.empty());
    // This 3 is a text colour index; that it equals the skill id of the row is a coincidence.
    EXPECT_EQ(first->overwriteTextColorIndex, 3);
    EXPECT_EQ(list()->getSelectedRow(), 0);
    EXPECT_EQ(unwrapped(desc()->text), described(3));
    EXPECT_GT(desc()->getLineCount(), 1u) << "the description wraps to the text's width";
    for (const char* name : {"attr1", "attr2", "attr3", "attr4", "val1", "val2", "val3", "val4"}) {
        ASSERT_NE(live(name), nullptr) << name;
        EXPECT_FALSE(live(name)->visible) << name;
    }
    // Without the tavern's member panel the button is the plain "Train".
    EXPECT_EQ(buttonTitle("addSkillBtn"), "Train");

    // A second call opens no second window.
    gui->showAddSkillWindow();
    int windows = 0;
    for (gui::Widget* child : root(STATE_TOWN)->children) windows += child->id == hash("addSkillWnd");
    EXPECT_EQ(windows, 1);
}

TEST_F(GuiAddSkillWindowTest, SkillIdsOutsideTheKeyTableAreNotOffered) {
    // A damaged save could carry any byte here; there is no name or level entry for it.
    setLearnable({40, 255, 26, 27});
    gui->showAddSkillWindow();
    // 26 is the last id with a key and 27 the first without one, so both sides of the limit are
    // covered. A refused id is skipped and does not end the list: 26 is found after 40 and 255.
    EXPECT_EQ(offered(), (std::vector<int>{26}));
}

TEST_F(GuiAddSkillWindowTest, ARefillKeepsTheChosenRowWhileItStillExists) {
    setLearnable({1, 2, 3, 4});
    gui->showAddSkillWindow();
    // Choosing a row describes its skill.
    list()->selectRow(2);
    // The test sends the selection event itself, since it is the GUI's handling of this event that
    // rewrites the description.
    gui->handleEvent(gui::Event{gui::EVENT_LIST_ITEM_SELECTED, list(), 2});
    EXPECT_EQ(list()->getSelectedRow(), 2);
    EXPECT_EQ(unwrapped(desc()->text), described(3));

    // Two skills learned elsewhere: row 2 is gone, the first row is chosen again.
    setLearned({3, 4});
    gui->updateAddSkillWindow(member);
    EXPECT_EQ(offered(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list()->getSelectedRow(), 0);
    EXPECT_EQ(unwrapped(desc()->text), described(1));

    // Nothing left to learn: no row, and the description keeps what it said.
    setLearned({1, 2, 3, 4});
    gui->updateAddSkillWindow(member);
    EXPECT_TRUE(offered().empty());
    EXPECT_EQ(list()->getSelectedItem(), nullptr);
    EXPECT_EQ(unwrapped(desc()->text), described(1));
    EXPECT_FALSE(gui->trainSelectedSkill(member));
    EXPECT_NE(live("addSkillWnd"), nullptr);
}

TEST_F(GuiAddSkillWindowTest, BesideTheTavernPanelTheWindowOpensNextToItWithTheAddButton) {
    gui::Window* panel = addWindow(STATE_TOWN, GUI_ID_CHARACTER_WINDOW, sf::IntRect(40, 60, 150, 200));
    // The panel's offsets are not zero, so a window placed from x and y alone would miss the
    // expected position.
    panel->offsetX = 3;
    panel->offsetY = 4;
    setLearnable({2});
    gui->showAddSkillWindow();
    gui::Widget* window = live("addSkillWnd");
    ASSERT_NE(window, nullptr);
    // This gives x = 228 and, on the next line, y = 60: the panel's position plus its offset, then
    // 185 to the right and 4 up.
    EXPECT_EQ(window->x, 40 + 3 + 185);
    EXPECT_EQ(window->y, 60 + 4 - 4);
    EXPECT_EQ(buttonTitle("addSkillBtn"), translate("add_button"));
    EXPECT_FALSE(translate("add_button").empty());

    // The close button at the lower left closes the window.
    gui::Widget* close = live("xAddSkill");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->x, 16);
    EXPECT_EQ(close->y, window->height - 13);
    gui->triggerButtonClickEvent(hash("xAddSkill"));
    frame();
    EXPECT_EQ(live("addSkillWnd"), nullptr);
    EXPECT_EQ(root(STATE_TOWN)->getWidgetWithID(GUI_ID_CHARACTER_WINDOW, false), panel) << "the panel stays";
}

TEST_F(GuiAddSkillWindowTest, WithEverySlotTakenTrainingOnlyExplains) {
    // Three ways of having no room: all three slots used, no slots at all with an empty list, and
    // a count of 255 over an array filled to its end, where reading must stop at kSkillListSize.
    struct Case {
        int slots;
        std::vector<int> learned;
    } cases[] = {
        {3, {1, 2, 3}},
        {0, {}},
        // A slot count beyond the list (damaged save) stops at the list's end.
        {255, std::vector<int>(kSkillListSize, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        member->params->skillSlots = static_cast<uint8_t>(c.slots);
        setLearned(c.learned);
        setLearnable({20});
        gui->showAddSkillWindow();
        EXPECT_FALSE(gui->trainSelectedSkill(member));
        expectInfoAfter(0.16f, "all_slots_filled");
        frame();
        EXPECT_NE(live("addSkillWnd"), nullptr) << "the window stays open";
        EXPECT_FALSE(member->params->hasSkill(20));
        EXPECT_EQ(member->params->skillLevels[20], 0);
        EXPECT_TRUE(training->starts.empty());
        // The cases share one GUI, so the message is dismissed and swept out here; otherwise
        // infoWindow() could find the old one in the next round.
        gui->triggerButtonClickEvent(GUI_ID_DISMISS);
        frame();
    }
}

TEST_F(GuiAddSkillWindowTest, InATownTheSkillIsLearnedAtOnce) {
    setLearned({1, 0, 0});
    setLearnable({2, 6});
    gui->showAddSkillWindow();
    // Only the row is selected and no event is sent: training reads the list's current row, here
    // skill 6, when the button is clicked.
    list()->selectRow(1);
    gui->triggerButtonClickEvent(hash("addSkillBtn"));
    EXPECT_EQ(member->params->learnedSkills[1], 6);
    EXPECT_EQ(member->params->skillLevels[6], 1);
    // Entry 0 was taken, so 6 went into entry 1, the first free one. Entry 2 still being zero
    // shows that it was written just once.
    EXPECT_EQ(member->params->learnedSkills[2], 0);
    EXPECT_TRUE(training->starts.empty());
    expectInfoAfter(0.6f, "skill_trained");
    EXPECT_EQ(live("addSkillWnd"), nullptr);
}

TEST_F(GuiAddSkillWindowTest, ADoubleClickedRowTrainsAndOutsideTownsNoMessageFollows) {
    g.state = STATE_OVERWORLD;
    setLearnable({8});
    gui->showAddSkillWindow();
    gui->handleEvent(gui::Event{gui::EVENT_LIST_ITEM_DOUBLE_CLICKED, list(), 0});
    EXPECT_EQ(member->params->learnedSkills[0], 8);
    EXPECT_EQ(member->params->skillLevels[8], 1);
    frame(1.0f);
    EXPECT_EQ(live("addSkillWnd"), nullptr);
    // infoWindow() finds hidden windows too, so null means that no message was even requested, not
    // merely that its delay is still running.
    EXPECT_EQ(infoWindow(), nullptr);
}

TEST_F(GuiAddSkillWindowTest, InExplorationTheMemberStartsTrainingOverTheComingTurns) {
    g.state = STATE_EXPLORATION;
    setLearnable({11, 12});
    gui->showAddSkillWindow();
    list()->selectRow(1);
    EXPECT_TRUE(gui->trainSelectedSkill(member));
    ASSERT_EQ(training->starts.size(), 1u);
    EXPECT_EQ(training->starts[0].member, member);
    EXPECT_EQ(training->starts[0].skill, 12);
    // Learning happens over the turns, not now.
    EXPECT_FALSE(member->params->hasSkill(12));
    EXPECT_EQ(member->params->skillLevels[12], 0);
    frame(1.0f);
    EXPECT_EQ(live("addSkillWnd"), nullptr);
    EXPECT_EQ(infoWindow(), nullptr);
}

TEST_F(GuiAddSkillWindowTest, WithoutAMemberNothingIsListedOrTrained) {
    g.party->clear();
    // The fixture's pointer is dropped together with the party, so nothing can reach the removed
    // member through it.
    member = nullptr;
    gui->showAddSkillWindow();
    ASSERT_NE(live("addSkillWnd"), nullptr);
    EXPECT_TRUE(offered().empty());
    gui->triggerButtonClickEvent(hash("addSkillBtn"));
    frame();
    EXPECT_NE(live("addSkillWnd"), nullptr);
}

} // namespace
