// The shipped layouts of the load, save, new-save and add-skill windows, opened through the GUI
// with the game's own fonts and English texts at every UI scale: every widget stays inside its
// window (buttons may rest on the lower frame edge, as the game's message windows do), no text
// is wider or taller than its place, no list row is wider than its list, and no two controls
// overlap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "GuiRoutingFixture.h"
#include "TestSupport.h"
#include "app/core/Helpers.h"
#include "app/core/Localization.h"
#include "app/core/SharedTables.h"
#include "app/core/StringUtils.h"
#include "gui/BitmapFont.h"
#include "gui/List.h"
#include "gui/ListDataSource.h"
#include "gui/Text.h"
#include "gui/TitleBar.h"
#include "map/Player.h"
#include "ui/FontManager.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

// The longest name the new-save window lets a player type, in the widest letters.
const std::string kLongSave(24, 'W');

sf::IntRect rectOf(const gui::Widget* widget) {
    const sf::Vector2i at = widget->getAbsolutePosition();
    return sf::IntRect(at.x, at.y, widget->width, widget->height);
}

std::string nameOf(const gui::Widget* widget) {
    for (const char* name : {"loadWndList", "noSaves", "noSavesTxt", "loadWndLoadBtn", "loadWndCancelBtn",
                             "saveWndList", "saveWndSaveBtn", "saveWndCancelBtn", "saveWndPrompt", "saveWndInput",
                             "newSaveConfirm", "newSaveCancel", "addSkillList", "reqTitle", "desc", "addSkillBtn",
                             "xAddSkill", "attr1", "val4"})
        if (widget->id == hash(name)) return name;
    return "widget of type " + std::to_string(widget->type) + " id " + std::to_string(widget->id);
}

bool isControl(const gui::Widget* widget) {
    return widget->type == gui::WIDGET_BUTTON || widget->type == gui::WIDGET_LIST ||
           widget->type == gui::WIDGET_TEXT_FIELD;
}

class GuiWindowLayoutsTest : public ::testing::TestWithParam<int> {
protected:
    guitest::GuiWorld world{GetParam()};
    Game& g = world.game;
    GUI* gui = nullptr;
    Player* member = nullptr;
    const int s = GetParam();

    void SetUp() override {
        // The game's own fonts in place of the fixture fonts.
        const fs::path fonts = fs::path(DERORARIV_SOURCE_DIR) / "data" / "gui" / "fonts";
        ASSERT_TRUE(fs::exists(fonts / "normal.dat")) << "the build makes the fonts";
        fs::copy(fonts, world.dir.path() / "data" / "gui" / "fonts", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        g.fonts->reloadFonts();
        g.luaHandler = new ScriptHost(&g);
        g.gui = gui = new GUI(&g);
        g.logic = new Logic(&g);
        g.screens = new Screens(&g);
        g.party = new Party(&g);
        g.localization = new Localization(&g);
        ASSERT_TRUE(g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        setGlobalContext(&g);
        g.state = STATE_TOWN;
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 1024);
        guitest::installLayouts(world, {"load_game.gui", "save_game.gui", "save_game_new.gui", "addskill.gui"});
        member = g.party->addMember(0);
        for (int skill = 1; skill < static_cast<int>(SKILL_KEY_COUNT); ++skill)
            member->params->learnableSkills[skill - 1] = static_cast<uint8_t>(skill);
    }
    void TearDown() override { setGlobalContext(nullptr); }

    gui::Widget* window(const char* name) { return gui->getRootWidget(-1)->getWidgetWithID(hash(name), false); }
    void addSaves() {
        fs::create_directories("data/savegames");
        for (const std::string& name : {std::string("harbour"), kLongSave, std::string("m") + std::string(23, 'M')})
            std::ofstream("data/savegames/" + name + ".sav") << "x";
    }

    // A visible text whose lines are wider or taller than its rectangle is cut when drawn.
    void expectTextFits(const gui::Text* text, int padding) {
        const sf::Vector2i size = text->getTextSize();
        EXPECT_LE(size.x + 2 * padding, text->width) << "\"" << text->text << "\" is too wide";
        EXPECT_LE(size.y, text->height) << "\"" << text->text << "\" is too tall";
    }

    void expectFits(gui::Widget* shown) {
        ASSERT_NE(shown, nullptr);
        const sf::IntRect frame = rectOf(shown);
        // Inside the screen, whatever the scale.
        EXPECT_GE(frame.left, 0);
        EXPECT_GE(frame.top, 0);
        EXPECT_LE(frame.left + frame.width, 1280);
        EXPECT_LE(frame.top + frame.height, 1024);

        std::vector<gui::Widget*> controls;
        for (gui::Widget* child : shown->children) {
            SCOPED_TRACE(nameOf(child));
            const sf::IntRect r = rectOf(child);
            // A button may rest on the lower edge of the frame, at most 5 units below it.
            const int below = child->type == gui::WIDGET_BUTTON ? 5 * s : 0;
            EXPECT_GE(r.left, frame.left);
            EXPECT_GE(r.top, frame.top);
            EXPECT_LE(r.left + r.width, frame.left + frame.width);
            EXPECT_LE(r.top + r.height, frame.top + frame.height + below);
            if (!child->visible) continue;
            if (isControl(child)) controls.push_back(child);
            if (child->type == gui::WIDGET_TEXT) expectTextFits(static_cast<gui::Text*>(child), 0);
            if (child->type == gui::WIDGET_BUTTON)
                for (gui::Widget* part : child->children)
                    if (part->type == gui::WIDGET_TEXT) expectTextFits(static_cast<gui::Text*>(part), 3 * s);
            if (child->type == gui::WIDGET_LIST) {
                auto* list = static_cast<gui::List*>(child);
                EXPECT_LE(list->fitToContent().x, list->width) << "a row is wider than the list";
            }
            if (child->type == gui::WIDGET_TITLE_BAR) {
                auto* bar = static_cast<gui::TitleBar*>(child);
                gui::BitmapFont* font = g.fonts->getFont(game::FONT_SMALL);
                ASSERT_NE(font, nullptr);
                EXPECT_LE(font->measureText(bar->title).x + 12 * s, bar->width) << bar->title;
            }
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(rectOf(controls[i]).intersects(rectOf(controls[j])))
                    << nameOf(controls[i]) << " overlaps " << nameOf(controls[j]);
    }
};

TEST_P(GuiWindowLayoutsTest, LoadWindowWithAndWithoutSaves) {
    gui->showLoadWindow();
    ASSERT_TRUE(window("loadWnd")->getWidgetWithID(hash("noSavesTxt"), false)->visible);
    expectFits(window("loadWnd"));
    gui->scheduleForDeletion(window("loadWnd"));
    addSaves();
    gui->showLoadWindow();
    expectFits(window("loadWnd"));
}

TEST_P(GuiWindowLayoutsTest, SaveAndNewSaveWindows) {
    addSaves();
    gui->showSaveWindow();
    expectFits(window("saveWnd"));
    gui->showNewSaveWindow();
    gui::Widget* newSave = window("saveWndNew");
    ASSERT_NE(newSave, nullptr);
    // The longest name that can be typed fits the field.
    auto* input = static_cast<gui::Text*>(newSave->getWidgetWithID(hash("saveWndInput"), false));
    input->setText(kLongSave, 0);
    expectTextFits(input, 2 * s);
    expectFits(newSave);
}

TEST_P(GuiWindowLayoutsTest, AddSkillWindowWithEverySkillDescribed) {
    gui->showAddSkillWindow();
    gui::Widget* shown = window("addSkillWnd");
    ASSERT_NE(shown, nullptr);
    auto* list = static_cast<gui::List*>(shown->getWidgetWithID(hash("addSkillList"), false));
    ASSERT_EQ(list->getDataSource()->countItems(), static_cast<int>(SKILL_KEY_COUNT) - 1);
    for (int row = 0; row < list->getDataSource()->countItems(); ++row) {
        SCOPED_TRACE(list->getDataSource()->getItemAtIndex(row)->title);
        list->selectRow(row);
        gui->updateAddSkillWindow(member);
        expectFits(shown);
    }
    // With nothing left to learn, the window says so.
    for (int i = 0; i < kSkillListSize; ++i) member->params->learnedSkills[i] = member->params->learnableSkills[i];
    gui->scheduleForDeletion(shown);
    gui->updateAndDrawOn(nullptr, g.state);
    gui->showAddSkillWindow();
    expectFits(window("addSkillWnd"));
}

// Every text the four windows show has an English text: the keys of their layout files and
// the keys the GUI translates for them. A missing key would show as an empty text.
TEST(WindowTexts, EveryKeyOfTheFourWindowsHasAnEnglishText) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", table));
    std::vector<std::string> keys = {"save_list_new", "save_name_invalid", "close_button",
                                     "add_button",    "all_slots_filled",  "skill_trained"};
    for (const char* layout : {"load_game", "save_game", "save_game_new", "addskill"}) {
        std::ifstream in(testsupport::sourceDir() + "/data/interfaces/" + layout + ".gui");
        ASSERT_TRUE(in) << layout;
        std::string word;
        int found = 0;
        while (in >> word)
            if (word.size() > 1 && word[0] == '%') {
                keys.push_back(word.substr(1));
                ++found;
            }
        EXPECT_GT(found, 1) << layout;
    }
    for (const std::string& key : keys) EXPECT_FALSE(table[key].empty()) << key;
}

// The window beside a campsite or ship-deck view, with the longest item title the game makes
// (any item's name in capitals, herbs with their kind) and the widest amounts.
TEST_P(GuiWindowLayoutsTest, ObjectScreenWindowWithEveryItemTitle) {
    guitest::installLayouts(world, {"object_screen_inv.gui"});
    gui->loadInterface("object_screen_inv");
    gui::Widget* shown = window("objScrInvWnd");
    ASSERT_NE(shown, nullptr);
    auto* title = dynamic_cast<gui::Text*>(shown->getWidgetWithID(hash("title"), false));
    auto* amount = dynamic_cast<gui::Text*>(shown->getWidgetWithID(hash("amount"), false));
    gui::Widget* grid = shown->getWidgetWithID(hash("scrInvBg"), false);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(shown->getWidgetWithID(hash("getBtn"), false), nullptr);
    ASSERT_NE(grid->getWidgetWithID(hash("itemSelector"), false), nullptr);
    ASSERT_NE(shown->getWidgetWithID(hash("objInvDrop"), false), nullptr);
    // Six 17-pixel columns and their 4-pixel margin fit the grid's width.
    EXPECT_GE(grid->width, 17 * s * 5 + 4 + 16 * s);
    std::vector<std::string> titles;
    for (int type = 1; type < static_cast<int>(ITEM_TYPE_COUNT); ++type)
        titles.push_back(utf8ToUpper(translate(itemDefinition(type).key)));
    for (size_t herb = 1; herb < HERB_KEY_COUNT; ++herb)
        titles.push_back(utf8ToUpper(translate("item_herbs") + translate(HerbKeys[herb])));
    for (const std::string& text : titles) {
        SCOPED_TRACE(text);
        title->setText(text, 0);
        expectFits(shown);
    }
    for (const std::string& text : {std::string("999.9 UNITS"), "1 " + translate("format_suffix_piece")}) {
        SCOPED_TRACE(text);
        amount->setText(text, 0);
        expectFits(shown);
    }
}

TEST(WindowTexts, TheObjectScreenTextsHaveEnglishTexts) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", table));
    for (const char* key : {"screen_campsite", "screen_chatellin", "format_suffix_piece", "dismiss_button"})
        EXPECT_FALSE(table[key].empty()) << key;
}

INSTANTIATE_TEST_SUITE_P(Scales, GuiWindowLayoutsTest, ::testing::Values(1, 2, 3, 4));

} // namespace
