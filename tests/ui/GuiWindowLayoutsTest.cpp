// The shipped layouts of the load, save, new-save and add-skill windows, the jukebox, the
// scroll-speed and about windows (and the battle screen's four at scales 1 and 2), opened through the GUI
// with the game's own fonts and English texts at every UI scale: every widget stays inside its
// window (buttons may rest on the lower frame edge, as the game's message windows do), no text
// is wider or taller than its place, no list row is wider than its list, and no two controls
// overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/SharedTables.h"
#include "core/media/SpriteManager.h"
#include "core/text/CheckedFormat.h"
#include "core/text/Localization.h"
#include "exploration/battle/Battle.h"

#include "core/text/CheckedFormat.h"
#include "core/text/StringUtils.h"
#include "exploration/Logic.h"
#include "exploration/windows/InspectionWindows.h"
#include "exploration/windows/LevelUpWindows.h"
#include "exploration/windows/PickupWindows.h"
#include "exploration/windows/SettingsWindows.h"
#include "exploration/windows/StartFireWindow.h"
#include "gui/text/BitmapFont.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Panel.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/layouts/FontManager.h"
#include "world/Symbols.h"
#include "world/WorldInstance.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

// The longest name the new-save window lets a player type, in the widest letters.
const std::string kLongSave(24, 'W');

sf::IntRect screenRectOf(const gui::Widget* widget) {
    const sf::Vector2i at = widget->getAbsolutePosition();
    return sf::IntRect(at.x, at.y, widget->width, widget->height);
}

std::string nameOf(const gui::Widget* widget) {
    for (const char* name : {"loadWndList", "noSaves", "noSavesTxt", "loadWndLoadBtn", "loadWndCancelBtn",
                             "saveWndList", "saveWndSaveBtn", "saveWndCancelBtn", "saveWndPrompt", "saveWndInput",
                             "newSaveConfirm", "newSaveCancel", "addSkillList", "reqTitle", "desc", "addSkillBtn",
                             "xAddSkill", "attr1", "val4", "symbolImage", "symbolMeaning", "xExWnd"})
        if (widget->id == hash(name)) return name;
    return "widget of type " + std::to_string(widget->type) + " id " + std::to_string(widget->id);
}

bool isControl(const gui::Widget* widget) {
    return widget->type == gui::WIDGET_BUTTON || widget->type == gui::WIDGET_LIST ||
           widget->type == gui::WIDGET_TEXT_FIELD;
}

// Every key has an English text, and so has every key the layouts show (their words that begin
// with %, more than one in each layout): a missing key would show as an empty text.
void expectEnglishTexts(std::vector<std::string> keys, std::initializer_list<const char*> layouts) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", table));
    for (const char* layout : layouts) {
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
        g.gui = gui = new GUI(g.interfaceHost());
        g.logic = new Logic(&g);
        g.screens = new Screens(&g);
        g.party = new Party(&g);
        g.localization = new Localization(&g);
        ASSERT_TRUE(g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(&g);
        g.state = STATE_TOWN;
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 1024);
        guitest::installLayouts(world, {"load_game.gui", "save_game.gui", "save_game_new.gui", "addskill.gui",
                                        "examine_guardianeye.gui"});
        member = g.party->addMember(0);
        for (int skill = 1; skill < static_cast<int>(SKILL_KEY_COUNT); ++skill)
            member->params->learnableSkills[skill - 1] = static_cast<uint8_t>(skill);
    }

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

    // `hanging` children are left out of the frame check: they are placed outside on purpose.
    void expectFits(gui::Widget* shown, const std::vector<const gui::Widget*>& hanging = {}) {
        ASSERT_NE(shown, nullptr);
        const sf::IntRect frame = screenRectOf(shown);
        // Inside the screen, whatever the scale.
        EXPECT_GE(frame.left, 0);
        EXPECT_GE(frame.top, 0);
        EXPECT_LE(frame.left + frame.width, 1280);
        EXPECT_LE(frame.top + frame.height, 1024);

        std::vector<gui::Widget*> controls;
        for (gui::Widget* child : shown->children) {
            SCOPED_TRACE(nameOf(child));
            const sf::IntRect r = screenRectOf(child);
            // A button may rest on the lower edge of the frame, at most 5 units below it.
            const int below = child->type == gui::WIDGET_BUTTON ? 5 * s : 0;
            if (std::find(hanging.begin(), hanging.end(), child) == hanging.end()) {
                EXPECT_GE(r.left, frame.left);
                EXPECT_GE(r.top, frame.top);
                EXPECT_LE(r.left + r.width, frame.left + frame.width);
                EXPECT_LE(r.top + r.height, frame.top + frame.height + below);
            }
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
                EXPECT_FALSE(screenRectOf(controls[i]).intersects(screenRectOf(controls[j])))
                    << nameOf(controls[i]) << " overlaps " << nameOf(controls[j]);
    }
    testsupport::GlobalContextScope context;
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

    // A typed name begins clear of the box's border: drawn alone, its first letter stands two
    // units or more inside the box's left edge.
    input->setText("Wreck", 0);
    const sf::IntRect box = screenRectOf(input);
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(unsigned(box.left + box.width + 8), unsigned(box.top + box.height + 8)));
    canvas.clear(sf::Color::Magenta);
    input->draw(canvas, 0.0f);
    canvas.display();
    const sf::Image picture = canvas.getTexture().copyToImage();
    ASSERT_NE(g.spriteManager, nullptr);
    const sf::Color letters = g.spriteManager->paletteColor(input->colorIndex);
    int first = -1;
    for (int x = box.left; x < box.left + box.width && first < 0; ++x)
        for (int y = box.top + 2 * s; y < box.top + box.height - 2 * s && first < 0; ++y)
            if (picture.getPixel(unsigned(x), unsigned(y)) == letters) first = x;
    ASSERT_GE(first, 0) << "the name was not drawn";
    EXPECT_GE(first - box.left, 2 * s) << "the first letter touches the border";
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

// A guardian eye's window with its glyph, and with the longest definition the game's scripts
// give a symbol.
TEST_P(GuiWindowLayoutsTest, ExamineWindowWithGlyphAndDefinition) {
    g.symbols = new Symbols(&g);
    sf::Image glyph;
    glyph.create(32, 32, sf::Color(0, 0, 0));
    for (int i = 0; i < Symbols::kGlyphCount; ++i) g.spriteManager->addSprite(glyph, SPRITES_GLYPHS);
    MapObject eye;
    eye.kind = OBJECT_GUARDIAN_EYE;
    eye.stateWords[0] = 3; // symbol 2
    for (const char* definition : {"", "The way back to the old temple below the northern cliffs"}) {
        SCOPED_TRACE(definition);
        testsupport::captureStdout([&] {
            g.symbols->spriteIndexForSymbol(2);
            g.symbols->defineSymbol(2, definition);
            g.logic->examineObject(&eye);
        });
        gui::Widget* shown = window("examineEyeWnd");
        ASSERT_NE(shown, nullptr);
        EXPECT_LE(shown->width, 300 * s);
        EXPECT_LE(shown->height, 240 * s);
        gui::Widget* image = shown->getWidgetWithID(hash("symbolImage"), false);
        ASSERT_TRUE(image && image->visible);
        EXPECT_EQ(image->width, 32 * s);
        expectFits(shown);
        gui->scheduleForDeletion(shown);
        gui->updateAndDrawOn(nullptr, g.state);
    }
}

// Every text the four windows show has an English text: the keys of their layout files and
// the keys the GUI translates for them. A missing key would show as an empty text.
TEST(WindowTexts, EveryKeyOfTheFourWindowsHasAnEnglishText) {
    expectEnglishTexts({"save_list_new", "save_name_invalid", "close_button", "add_button", "all_slots_filled",
                        "skill_trained", "new_symbol_discovered_msg"},
                       {"load_game", "save_game", "save_game_new", "addskill"});
}

// The settings and help menus' windows in exploration, with their real texts and rows.
TEST_P(GuiWindowLayoutsTest, JukeboxWithMusicOnAndOff) {
    guitest::installLayouts(world, {"jukebox.gui"});
    g.state = STATE_EXPLORATION;
    g.config->loadDefaults();
    for (const char* music : {"yes", "no"}) {
        SCOPED_TRACE(music);
        g.config->setValue("music", music);
        g.logic->showJukeboxWindow(false);
        gui::Widget* jukebox = window("jukeboxWnd");
        ASSERT_NE(jukebox, nullptr);
        auto* list = static_cast<gui::List*>(jukebox->getWidgetWithID(hash("tunesList"), false));
        ASSERT_EQ(list->getDataSource()->countItems(), 15);
        // Every tune's row fits, the playing mark included.
        for (int row = 0; row < 15; ++row) list->getDataSource()->getItemAtIndex(row)->accessoryType = gui::ACCESSORY_CHECKMARK_DARK;
        expectFits(jukebox);
    }
}

TEST_P(GuiWindowLayoutsTest, ScrollSpeedWindow) {
    g.state = STATE_EXPLORATION;
    g.logic->settingsWindows.showScrollSpeedWindow(*g.logic);
    gui::Widget* shown = gui->getRootWidget(-1)->getWidgetWithID(119, false);
    expectFits(shown);
    // The window holds its controls without a wide empty margin, at scale 1 too.
    int right = 0;
    for (const gui::Widget* child : shown->children) right = std::max(right, child->x + child->width);
    EXPECT_LE(shown->width - right, 16 * s) << "the window stands mostly empty beside its controls";
    // The value bar (the third child) stays clear of the "+" button.
    ASSERT_GT(shown->children.size(), 2u);
    EXPECT_LT(screenRectOf(shown->children[2]).left + screenRectOf(shown->children[2]).width,
              screenRectOf(shown->getWidgetWithID(131, false)).left);
}

TEST_P(GuiWindowLayoutsTest, AboutWindowWithAndWithoutATranslator) {
    g.state = STATE_EXPLORATION;
    g.logic->settingsWindows.showAboutWindow(*g.logic);
    expectFits(gui->getRootWidget(-1)->getWidgetWithID(122, false));
    gui->scheduleForDeletion(gui->getRootWidget(-1)->getWidgetWithID(122, false));
    gui->updateAndDrawOn(nullptr, g.state);

    const fs::path english = fs::path(DERORARIV_SOURCE_DIR) / "data" / "localization" / "en" / "strings.dat";
    fs::create_directories("data/localization/xx");
    fs::copy_file(english, "data/localization/xx/strings.dat", fs::copy_options::overwrite_existing);
    std::ofstream("data/localization/xx/meta.dat") << "name: Test\ntranslator: Wilhelmina Marwood\n";
    g.localization->setLanguage("xx");
    g.logic->settingsWindows.showAboutWindow(*g.logic);
    expectFits(gui->getRootWidget(-1)->getWidgetWithID(122, false));
}

// The settings menu, the jukebox, the scroll-speed and the about window show no empty text.
TEST(WindowTexts, EveryKeyOfTheSettingsWindowsHasAnEnglishText) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", table));
    std::vector<std::string> keys = {"scroll_speed",   "title_about",        "credits_1_a",  "credits_1_b",
                                     "credits_2_a",    "credits_2_b",        "credits_powered_by", "credits_sfml",
                                     "credits_translated_by", "close_button"};
    for (const char* setting : {"scroll_speed", "music", "sfx", "follow", "map_scrolling", "inventory_scroll",
                                "fullscreen", "notifications"})
        keys.push_back(std::string("menu_settings_") + setting);
    for (int track = 1; track <= 15; ++track) keys.push_back("track_" + std::to_string(track));
    for (const std::string& key : keys) EXPECT_FALSE(table[key].empty()) << key;
}

// The battle screen's window titles and texts are translated.
TEST(WindowTexts, EveryKeyOfTheBattleWindowsHasAnEnglishText) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", table));
    for (const char* key : {"battle_actions_title", "battle_actions_hint", "battle_log_title", "battle_log_start",
                            "battle_opponents_title", "battle_party_title"})
        EXPECT_FALSE(table[key].empty()) << key;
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

// The consume window for food and for water, with the largest amounts and a whole number of
// scales: 288 x 192 at scales 1 and 2, half the scale times that above, with the title clear of
// the item's icon; the rest window at its longest duration.
TEST_P(GuiWindowLayoutsTest, ConsumeWindowForFoodAndDrink) {
    g.state = STATE_EXPLORATION;
    for (int type : {40, 24}) {
        SCOPED_TRACE(type);
        InventoryItem* item = createInventoryItem(type, 0, 0, 999.9, 100.0);
        member->inventory->addItem(item);
        g.logic->showConsumeWindow(item, member->inventory);
        gui::Widget* shown = gui->getRootWidget(-1)->getWidgetWithID(117, false);
        ASSERT_NE(shown, nullptr);
        const int grow = s >= 3 ? s : 2;
        EXPECT_EQ(shown->width, 288 * grow / 2);
        EXPECT_EQ(shown->height, 192 * grow / 2);
        shown->userDoubles[0] = 999.9;
        for (gui::Widget* child : shown->children)
            if (child->type == gui::WIDGET_TEXT && child->id == 106) g.logic->updateText(static_cast<gui::Text*>(child));
        expectFits(shown);
        // The title's lines end above the item's framed icon, which is drawn over whatever it
        // covers.
        const std::string titleText = translate(type == 24 ? "consume_drink" : "consume_eat");
        const gui::Text* title = nullptr;
        for (const gui::Widget* child : shown->children)
            if (child->type == gui::WIDGET_TEXT && static_cast<const gui::Text*>(child)->text == titleText)
                title = static_cast<const gui::Text*>(child);
        ASSERT_NE(title, nullptr) << titleText;
        int images = 0;
        for (const gui::Widget* child : shown->children)
            if (child->type == gui::WIDGET_IMAGE) {
                ++images;
                EXPECT_LE(screenRectOf(title).top + title->getTextSize().y, screenRectOf(child).top)
                    << "the title \"" << title->text << "\" runs into the icon";
            }
        EXPECT_EQ(images, 2);
        gui->scheduleForDeletion(shown);
        gui->updateAndDrawOn(nullptr, g.state);
    }
}

TEST_P(GuiWindowLayoutsTest, RestWindowAtEveryDuration) {
    guitest::installLayouts(world, {"rest.gui"});
    g.state = STATE_EXPLORATION;
    gui->sidePanelDrawn = true;
    g.logic->showRestWindow();
    gui::Widget* shown = window("restWnd");
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(shown->width, 300 * s);
    EXPECT_LE(shown->height, 240 * s);
    auto* duration = static_cast<gui::Text*>(shown->getWidgetWithID(108, false));
    ASSERT_NE(duration, nullptr);
    for (int turns : {1, 7}) {
        shown->userInts[0] = turns;
        g.logic->updateText(duration);
        expectFits(shown);
    }
}

TEST(WindowTexts, TheConsumeAndRestWindowsHaveEnglishTexts) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", table));
    for (const char* key : {"consume_drink", "consume_eat", "consume_drink_label", "consume_eat_label", "drink_button",
                            "eat_button", "rest_button", "rest_title", "tutorial_well_rested", "cancel_button",
                            "format_drink_amount", "format_rest_duration_single", "format_rest_duration_multiple"})
        EXPECT_FALSE(table[key].empty()) << key;
}

// The inventory window empty, with 30 items (the longest names and widest numbers shown in
// turn), and moved beside an object view: its parts stay inside it and on the screen.
TEST_P(GuiWindowLayoutsTest, InventoryWindowEmptyFullAndBesideAnObjectView) {
    guitest::installLayouts(world, {"master_inv.gui"});
    member->params->attributes[ATTRIBUTE_STRENGTH] = 10;
    auto expectInventoryFits = [&] {
        gui::Widget* shown = window("invWnd");
        ASSERT_NE(shown, nullptr);
        expectFits(shown);
        gui::Widget* content = shown->getWidgetWithID(hash("content"), false);
        ASSERT_NE(content, nullptr);
        expectFits(content);
        // The grid's five rows of six cells and the quick column's five cells.
        gui::Widget* grid = content->getWidgetWithID(hash("gridBg"), false);
        gui::Widget* quick = content->getWidgetWithID(hash("gridBgQuick"), false);
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(quick, nullptr);
        EXPECT_GE(grid->width, 17 * s * 5 + 2 * s + 16 * s);
        EXPECT_GE(grid->height, 17 * s * 4 + 2 * s + 16 * s);
        EXPECT_GE(quick->height, 17 * s * 4 + 2 * s + 16 * s);
    };
    g.logic->toggleInventoryWindow();
    expectInventoryFits();
    g.logic->toggleInventoryWindow();

    Inventory* pack = member->inventory;
    for (int i = 0; i < 30; ++i) pack->addItem(createInventoryItem(1 + i % 20, 0, 0, 0.0, 100.0));
    g.screens->currentView = 1;
    gui->updateAndDrawOn(nullptr, g.state);
    g.logic->toggleInventoryWindow();
    expectInventoryFits();
    gui::Widget* shown = window("invWnd");
    auto* amount = dynamic_cast<gui::Text*>(shown->getWidgetWithID(hash("itemAmount"), true));
    auto* weight = dynamic_cast<gui::Text*>(shown->getWidgetWithID(hash("itemWeight"), true));
    auto* name = dynamic_cast<gui::TitleBar*>(shown->getWidgetWithID(hash("itemName"), true));
    auto* space = dynamic_cast<gui::Text*>(shown->getWidgetWithID(hash("invSpace"), false));
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(weight, nullptr);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(space, nullptr);
    std::vector<std::string> names;
    for (int type = 1; type < static_cast<int>(ITEM_TYPE_COUNT); ++type)
        names.push_back(translate(itemDefinition(type).key));
    for (size_t herb = 1; herb < HERB_KEY_COUNT; ++herb)
        names.push_back(translate(std::string("item_herbs") + HerbKeys[herb]));
    for (const std::string& text : names) {
        SCOPED_TRACE(text);
        name->setTitle(text, false);
        expectInventoryFits();
    }
    amount->setText(formatTranslated("format_amount_units", "f", 999.9), 0);
    weight->setText(formatTranslated("format_weight_units", "f", 999.9), 0);
    space->setText(formatTranslated("format_amount_units", "f", -99.9), 0);
    expectInventoryFits();
}

TEST_P(GuiWindowLayoutsTest, TheCalendarLineStaysBetweenTheSeasonHeadersFrameLines) {
    g.state = STATE_EXPLORATION;
    gui->buildSeasonHeader();
    ASSERT_NE(gui->seasonHeader, nullptr);
    auto* calendar = dynamic_cast<gui::Text*>(gui->seasonHeader->getWidgetWithID(98, false));
    ASSERT_NE(calendar, nullptr);
    // The line is centred in the header; the header's frame lines are two units wide.
    const int frameLine = 2 * s;
    for (int season = 0; season < SEASON_COUNT; ++season)
        for (int turn : {0, 89}) {
            g.season = static_cast<uint8_t>(season);
            g.turn = turn;
            g.year = 1599;
            g.logic->updateText(calendar);
            SCOPED_TRACE(calendar->text);
            ASSERT_FALSE(calendar->text.empty());
            const int width = calendar->getTextSize().x;
            const int left = calendar->x + (calendar->width - width) / 2;
            EXPECT_GE(left, frameLine) << "the line reaches over the left frame line";
            EXPECT_LE(left + width, gui->seasonHeader->width - frameLine) << "the line reaches over the right one";
        }
}

// The lines the HUD writes straight over the map: the status line, the action line and the
// experience row under them. Their longest texts stay inside their places and apart from each
// other, and in every season's palette the letters stand out from the land they are written on
// (winter draws its snow in the palette's two light greys).
TEST_P(GuiWindowLayoutsTest, TheLinesOverTheMapKeepApartAndReadInEverySeason) {
    g.state = STATE_EXPLORATION;
    gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
    gui->buildHUD();
    ASSERT_NE(gui->statusText, nullptr);
    ASSERT_NE(gui->infoText, nullptr);
    ASSERT_NE(gui->xpValueText, nullptr);
    gui->statusText->setText(translate("action_state_expanding_cave_opening"), 0);
    gui->infoText->setText(translate("waiting_combat_turn"), 0);
    gui->xpValueText->setText("99999 / 100000", 0);
    gui->xpLevelText->setText(formatTranslated("format_character_level", "d", 10), 0);
    const std::vector<gui::Text*> texts = gui->mapTexts();
    ASSERT_EQ(texts.size(), 5u);
    // Where each text's letters stand, by its alignment.
    auto inkOf = [](const gui::Text* text) {
        const sf::Vector2i at = text->getAbsolutePosition();
        const sf::Vector2i size = text->getTextSize();
        int left = at.x, top = at.y;
        if (text->hAlign == gui::TEXT_ALIGN_CENTER) left += (text->width - size.x) / 2;
        if (text->hAlign == gui::TEXT_ALIGN_RIGHT) left += text->width - size.x;
        if (text->vAlign == gui::TEXT_VALIGN_MIDDLE) top += (text->height - size.y) / 2;
        if (text->vAlign == gui::TEXT_VALIGN_BOTTOM) top += text->height - size.y;
        return sf::IntRect(left, top, size.x, size.y);
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]->text);
        expectTextFits(texts[i], 0);
        const sf::IntRect ink = inkOf(texts[i]);
        EXPECT_GE(ink.top + ink.height, 16 * s) << "below the menu bar";
        EXPECT_LE(ink.top + ink.height, 720);
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(ink.intersects(inkOf(texts[j]))) << "runs into \"" << texts[j]->text << "\"";
    }
    // Letters and their border against the land: the land's colour index per season (winter's
    // snow dithers two of them).
    auto luminance = [](sf::Color c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; };
    for (int season = 0; season < SEASON_COUNT; ++season) {
        SCOPED_TRACE("season " + std::to_string(season));
        gui->paletteChanged(season);
        const Palette* palette = g.spriteManager->palette(season);
        ASSERT_NE(palette, nullptr);
        const std::vector<int> land = season == kSeasonWinter ? std::vector<int>{0, 1} : std::vector<int>{1};
        for (const gui::Text* text : texts)
            for (int ground : land) {
                const int letters = luminance(palette->colors[text->colorIndex]);
                EXPECT_GE(std::abs(letters - luminance(palette->colors[ground])), 60)
                    << "letters of colour " << text->colorIndex << " on land of colour " << ground;
            }
    }
}

// The box between the side column's panels and the end-turn button holds a few grains of wood,
// however tall it is (at scale 1 it takes most of the column).
TEST_P(GuiWindowLayoutsTest, TheSideColumnsFillerHoldsAFewGrains) {
    if (s > 2) GTEST_SKIP() << "a window 720 pixels high leaves the column no box from scale 3 on";
    g.state = STATE_EXPLORATION;
    gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
    gui->buildHUD();
    for (int build = 0; build < 10; ++build) {
        gui->layoutSidePanel();
        ASSERT_NE(gui->sideFiller, nullptr);
        ASSERT_EQ(gui->sideFiller->children.size(), 1u);
        EXPECT_LE(gui->sideFiller->children[0]->children.size(), 3u);
    }
}

TEST(WindowTexts, TheInventoryWindowTextsHaveEnglishTexts) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", table));
    for (const char* key : {"inventory_title", "inventory_empty", "inventory_usage_hint", "inventory_capacity",
                            "inventory_markers", "inv_panel_space", "format_amount_units", "format_weight_units",
                            "format_suffix_piece", "item_herbsherbs_spices", "item_herbsherbs_healing",
                            "menu_view_inventory", "close_button", "dismiss_button"})
        EXPECT_FALSE(table[key].empty()) << key;
    EXPECT_TRUE(formatMatches(table["format_amount_units"].c_str(), "f"));
    EXPECT_TRUE(formatMatches(table["format_weight_units"].c_str(), "f"));
}

// --- The start-fire window.

// 440 x 160 at scales 1 and 2, half the scale times that above (the consume window's rule), low
// on the screen, with its list, its two buttons and their texts inside.
TEST_P(GuiWindowLayoutsTest, StartFireWindow) {
    g.state = STATE_EXPLORATION;
    member->params->campID = 1;
    testsupport::captureStdout([&] { g.logic->startFire(); });
    gui::Widget* shown = nullptr;
    for (gui::Widget* child : gui->getRootWidget(-1)->children)
        if (child->getWidgetWithID(hash("fireOptions"), false)) shown = child;
    ASSERT_NE(shown, nullptr);
    const int grow = s >= 3 ? s : 2;
    EXPECT_EQ(shown->width, 440 * grow / 2);
    EXPECT_EQ(shown->height, 160 * grow / 2);
    EXPECT_GT(shown->y, 1024 / 2);
    expectFits(shown);
}

TEST(WindowTexts, TheStartFireTextsHaveEnglishTexts) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", table));
    for (const char* key : {"choose_button", "cancel_button", "fire_option_window_title", "fire_option_1",
                            "fire_option_2", "need_wood_for_fire", "minigame_fire_title", "minigame_fire_help",
                            "minigame_fire_twirl", "minigame_fire_twirls_left", "minigame_fire_lit",
                            "minigame_fire_failed"})
        EXPECT_FALSE(table[key].empty()) << key;
}

INSTANTIATE_TEST_SUITE_P(Scales, GuiWindowLayoutsTest, ::testing::Values(1, 2, 3, 4));

// The battle screen's four windows on a 1280 x 1024 screen: inside it, apart from each other,
// their contents inside their frames; End turn and Flee hang below the actions window, on the
// screen and clear of every window.
class BattleWindowLayoutsTest : public GuiWindowLayoutsTest {};

TEST_P(BattleWindowLayoutsTest, FourWindowsAndTwoButtons) {
    guitest::installLayouts(world, {"battle_player.gui", "battle_actions.gui", "battle_opponent.gui", "battle_log.gui"});
    g.state = STATE_BATTLE;
    Battle battle(&g);
    battle.start({}, {});
    const std::vector<gui::Widget*> windows = {battle.playerWindow, battle.actionsWindow, battle.opponentWindow,
                                               battle.logWindow};
    for (gui::Widget* shown : windows) {
        ASSERT_NE(shown, nullptr);
        SCOPED_TRACE(shown->id);
        expectFits(shown, {battle.endTurnButton, battle.fleeButton});
    }
    for (size_t i = 0; i < windows.size(); ++i)
        for (size_t j = i + 1; j < windows.size(); ++j)
            EXPECT_FALSE(screenRectOf(windows[i]).intersects(screenRectOf(windows[j]))) << i << " overlaps " << j;
    for (gui::Button* button : {battle.endTurnButton, battle.fleeButton}) {
        ASSERT_NE(button, nullptr);
        const sf::IntRect r = screenRectOf(button);
        EXPECT_LE(r.top + r.height, 1024);
        EXPECT_LE(r.left + r.width, 1280);
        for (gui::Widget* shown : windows) EXPECT_FALSE(r.intersects(screenRectOf(shown)));
        for (gui::Widget* part : button->children)
            if (part->type == gui::WIDGET_TEXT) expectTextFits(static_cast<gui::Text*>(part), 3 * s);
    }
    EXPECT_FALSE(screenRectOf(battle.endTurnButton).intersects(screenRectOf(battle.fleeButton)));
}

INSTANTIATE_TEST_SUITE_P(Scales, BattleWindowLayoutsTest, ::testing::Values(1, 2));

// The add-skill window of the local map, left of the side panel, with every skill described;
// and the level-up window with the longest name a member holds and the widest numbers.
TEST_P(GuiWindowLayoutsTest, TrainSkillWindowBesideTheSidePanel) {
    guitest::installLayouts(world, {"train_on_expd.gui"});
    g.state = STATE_EXPLORATION;
    g.logic->showTrainSkillWindow(member);
    gui::Widget* shown = window("addSkillWnd");
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(shown->width, 206 * s);
    EXPECT_LE(shown->height, 240 * s);
    EXPECT_EQ(shown->x + shown->width, 1280 - 97 * s - 17 * s);
    auto* list = static_cast<gui::List*>(shown->getWidgetWithID(hash("addSkillList"), false));
    for (int row = 0; row < list->getDataSource()->countItems(); ++row) {
        SCOPED_TRACE(list->getDataSource()->getItemAtIndex(row)->title);
        list->selectRow(row);
        gui->updateAddSkillWindow(member);
        expectFits(shown);
    }
}

TEST_P(GuiWindowLayoutsTest, LevelUpWindowWithTheLongestName) {
    guitest::installLayouts(world, {"levelup.gui"});
    g.state = STATE_EXPLORATION;
    const std::string longest = "Wenceslas Wolmar Whitmoreleigh";
    ASSERT_LT(longest.size(), sizeof member->params->name);
    std::copy(longest.begin(), longest.end(), member->params->name);
    member->params->level = 254;
    for (uint8_t& value : member->params->attributes) value = 255;
    testsupport::captureStdout([&] { g.logic->queueLevelUp(member); });
    gui::Widget* shown = window("lvlUpWnd");
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(shown->width, 300 * s);
    EXPECT_LE(shown->height, 240 * s);
    g.logic->levelUp.state.points[0] = 2;
    for (int i = 1; i <= 5; ++i) g.logic->levelUp.state.points[i] = 2;
    for (gui::Widget* child : shown->children)
        if (auto* text = dynamic_cast<gui::Text*>(child); text && text->textSource) text->textSource->updateText(text);
    auto* added = dynamic_cast<gui::Text*>(shown->getWidgetWithID(hash("addAttr5"), false));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text, "+ 2");
    expectFits(shown);
}

TEST(WindowTexts, TheLevelUpAndTrainSkillTextsHaveEnglishTexts) {
    expectEnglishTexts({"no_skill_slots_available", "done_button", "add_all_attribute_points", "close_button",
                        "menu_view_map", "menu_view_journal", "menu_view_inventory"},
                       {"levelup", "train_on_expd"});
}

// The pick-up windows and the inspection window with the longest texts the game puts in
// them: every item's name (herbs with their kind), the widest amounts, every title.
class PickupLayoutsTest : public GuiWindowLayoutsTest {
protected:
    // One tile at (5, 5), with a bush on it, for the resource window's slot.
    struct OneTileWorld : WorldInstance {
        using WorldInstance::WorldInstance;
        SMapTile tile;
        SMapTile* getTile(int x, int y) const override {
            return x == 5 && y == 5 ? const_cast<SMapTile*>(&tile) : nullptr;
        }
    };
    void SetUp() override {
        GuiWindowLayoutsTest::SetUp();
        guitest::installLayouts(world, {"itempickupwindow.gui", "respickupwindow.gui", "inspection.gui"});
        g.state = STATE_EXPLORATION;
        delete g.world;
        g.world = tiles = new OneTileWorld(&g);
        tiles->width = 64;
        tiles->height = 64;
        tiles->tile.x = 5;
        tiles->tile.y = 5;
    }
    std::vector<std::string> itemNames() {
        std::vector<std::string> names;
        for (int type = 1; type < static_cast<int>(ITEM_TYPE_COUNT); ++type)
            names.push_back(utf8ToUpper(translate(itemDefinition(type).key)));
        for (size_t herb = 1; herb < HERB_KEY_COUNT; ++herb) {
            names.push_back(utf8ToUpper(translate(std::string("item_herbs") + HerbKeys[herb])));
            names.push_back(utf8ToUpper(translate("item_herbs") + translate(HerbKeys[herb])));
        }
        return names;
    }
    void setText(gui::Widget* window, const char* name, const std::string& value) {
        auto* text = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash(name), false));
        ASSERT_NE(text, nullptr) << name;
        text->setText(value, 0);
    }
    // Every text of the window at its longest.
    void expectFitsWithLongestTexts(gui::Widget* shown) {
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->getWidgetWithID(hash("itemBg"), false), nullptr);
        ASSERT_NE(shown->getWidgetWithID(hash("increase"), false), nullptr);
        ASSERT_NE(shown->getWidgetWithID(hash("decrease"), false), nullptr);
        setText(shown, "itemAmount", "999.9 " + translate("format_suffix_units"));
        setText(shown, "space", "-99.9 " + translate("format_suffix_units"));
        for (gui::Widget* live : {shown->getWidgetWithID(111, false), shown->getWidgetWithID(112, false)}) {
            auto* text = dynamic_cast<gui::Text*>(live);
            ASSERT_NE(text, nullptr);
            text->textSource = nullptr;
        }
        static_cast<gui::Text*>(shown->getWidgetWithID(111, false))
            ->setText(formatTranslated("format_resource_pick_up_amount", "f", 999.9), 0);
        static_cast<gui::Text*>(shown->getWidgetWithID(112, false))
            ->setText(formatTranslated("format_resource_pick_up_weight_amount", "f", 999.9), 0);
        for (const std::string& name : itemNames()) {
            SCOPED_TRACE(name);
            setText(shown, "itemName", name);
            expectFits(shown);
        }
    }
    OneTileWorld* tiles = nullptr;
};

TEST_P(PickupLayoutsTest, ItemPickupWindow) {
    Inventory storage;
    InventoryItem* stack = storage.addItem(createInventoryItem(41, 2, 0, 999.9, 100.0));
    g.logic->showItemPickUpWindow(stack, &storage);
    expectFitsWithLongestTexts(gui->getRootWidget(g.state)->getWidgetWithID(hash("ipickupWnd"), false));
}

TEST_P(PickupLayoutsTest, ResourcePickupWindow) {
    tiles->tile.yields[0] = {41, 999.9f, 2, 0, 1};
    PickupWindows::YieldHandle handle;
    handle.tileX = 5;
    handle.tileY = 5;
    handle.slot = 0;
    handle.itemType = 41;
    gui::Widget* shown = g.logic->pickupWindows.showResourcePickupWindow(*g.logic, handle);
    ASSERT_NE(shown, nullptr);
    expectFitsWithLongestTexts(shown);
}

TEST_P(PickupLayoutsTest, InspectionWindowWithEightIcons) {
    auto* bush = new MapObject(nullptr, OBJECT_BUSH);
    bush->x = 5 * 32 + 16;
    bush->y = 5 * 32 + 16;
    tiles->tile.setObject(LAYER_SURFACE, bush);
    for (int slot = 0; slot < MapObject::kMaxYields; ++slot) bush->yields[slot] = {uint16_t(35 + slot % 7), 999.9f, 2, 0, 1};
    g.logic->showInspectionWindow(bush, &tiles->tile);
    ASSERT_FALSE(g.world->pinnedWidgets.empty());
    gui::Widget* shown = g.world->pinnedWidgets.back()->widget;
    WorldInstance::placePinnedWidget(*g.world->pinnedWidgets.back(), s, 0, 0);
    gui::Widget* grid = shown->getWidgetWithID(hash("gridBg"), false);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->children.size(), 8u);
    const sf::IntRect frame = screenRectOf(grid);
    for (const gui::Widget* icon : grid->children) {
        const sf::IntRect r = screenRectOf(icon);
        EXPECT_GE(r.left, frame.left);
        EXPECT_GE(r.top, frame.top);
        EXPECT_LE(r.left + r.width, frame.left + frame.width);
        EXPECT_LE(r.top + r.height, frame.top + frame.height);
    }
    std::vector<std::string> titles;
    for (const char* key : {"inspect_forest", "inspect_rock", "inspect_bush", "inspect_mossy_rock", "inspect_meadow",
                            "inspect_ground", "inspect_object"})
        titles.push_back(translate(key));
    for (const char* key : AnimalKeys) titles.push_back(translate(key));
    auto* window = static_cast<gui::Window*>(shown);
    std::vector<std::string> names = {utf8ToUpper(translate("herbs_spices")), utf8ToUpper(translate("herbs_healing"))};
    for (int type = 1; type < static_cast<int>(ITEM_TYPE_COUNT); ++type)
        names.push_back(utf8ToUpper(translate(itemDefinition(type).key)));
    setText(shown, "resourceAmount", "999.9 " + translate("format_suffix_units"));
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        window->setTitle(title);
        expectFits(shown);
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        setText(shown, "resourceTitle", name);
        expectFits(shown);
    }
    // The selector framing the last icon stays inside the window.
    for (int index = 0; index < 8; ++index) {
        g.logic->inspectionWindows.showResourceDetails(*g.logic, index, g.world->pinnedWidgets.back());
        gui::Widget* selector = shown->getWidgetWithID(hash("itemSelector"), false);
        ASSERT_NE(selector, nullptr);
        const sf::IntRect r = screenRectOf(selector);
        EXPECT_GE(r.left, screenRectOf(shown).left);
        EXPECT_LE(r.top + r.height, screenRectOf(shown).top + screenRectOf(shown).height);
    }
}

TEST(WindowTexts, ThePickupAndInspectionTextsHaveEnglishTexts) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", table));
    for (const char* key : {"format_amount_units", "format_suffix_units", "take_button", "cancel_button",
                            "unable_to_carry_weight", "not_enough_space", "tutorial_berries_tip", "inspect_forest",
                            "inspect_rock", "inspect_bush", "inspect_mossy_rock", "inspect_meadow", "inspect_ground",
                            "inspect_object", "not_near_enough", "need_to_extract_resources",
                            "item_herbsherbs_spices", "item_herbsherbs_healing", "format_resource_pick_up_amount",
                            "format_resource_pick_up_weight_amount"})
        EXPECT_FALSE(table[key].empty()) << key;
}

INSTANTIATE_TEST_SUITE_P(Scales, PickupLayoutsTest, ::testing::Values(1, 2, 3, 4));

} // namespace
