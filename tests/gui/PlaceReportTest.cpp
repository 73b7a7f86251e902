// The place report: what an outside driver reads to find a window, a button or a list's row.
#include <gtest/gtest.h>

#include "GuiWorld.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/Image.h"
#include "gui/controls/ValueBar.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/PlaceReport.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"

using namespace guitest;

namespace {

struct PlaceReportTest : ::testing::Test {
    GuiWorld world{1};
    gui::Widget root;
    gui::Window* window = nullptr;
    gui::Button* yes = nullptr;
    gui::Button* no = nullptr;
    gui::List* list = nullptr;
    gui::PlaceReport report;
    sf::RenderTexture target;

    void SetUp() override {
        target.create(400, 300);
        window = new gui::Window(&world.game, 100, 50, 200, 120);
        window->build(0);
        window->setIDFromName("msgBox");
        window->setTitle("Trap");
        yes = new gui::Button(&world.game, sf::IntRect(10, 90, 80, 18), gui::BUTTON_TEXT);
        yes->build(0);
        yes->setTitle("Yes");
        yes->setIDFromName("yes");
        no = new gui::Button(&world.game, sf::IntRect(100, 90, 80, 18), gui::BUTTON_TEXT);
        no->build(0);
        no->setTitle("No");
        no->setIDFromName("no");
        list = new gui::List(&world.game, nullptr, 10, 20, 100, 2);
        list->build(0);
        for (const char* row : {"Walk here", "Set up camp here", "Attack"}) list->dataSource->addItem(row, 0);
        window->addWidget(yes);
        window->addWidget(no);
        window->addWidget(list);
        root.addWidget(window);
    }
    void TearDown() override { root.removeChildren(); }
    // As the game does: the report follows the frame's drawing, which settles what shows.
    std::vector<std::string> lines() {
        root.draw(target, 0.0f);
        return report.report({&root});
    }
};

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of a kind, e.g. "Placed text ".
std::vector<std::string> ofKind(const std::vector<std::string>& lines, const std::string& head) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.compare(0, head.size(), head) == 0) found.push_back(line);
    return found;
}

std::string at(const sf::IntRect& r) {
    return "at (" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}

// The smallest rectangle round the pixels of a colour in a picture.
sf::IntRect boundsOf(const sf::Image& picture, sf::Color colour) {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (unsigned y = 0; y < picture.getSize().y; ++y)
        for (unsigned x = 0; x < picture.getSize().x; ++x)
            if (picture.getPixel(x, y) == colour) {
                x0 = std::min(x0, int(x));
                y0 = std::min(y0, int(y));
                x1 = std::max(x1, int(x));
                y1 = std::max(y1, int(y));
            }
    return x1 < 0 ? sf::IntRect() : sf::IntRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

} // namespace

TEST_F(PlaceReportTest, TellsEachVisibleControlWithItsScreenRectangleAndWords) {
    const int32_t box = window->getID();
    const auto first = lines();
    EXPECT_TRUE(has(first, "Placed window " + std::to_string(box) + " in 0 at (100, 50, 200, 120) \"TRAP\""))
        << ::testing::PrintToString(first);
    EXPECT_TRUE(has(first, "Placed button " + std::to_string(no->getID()) + " in " + std::to_string(box) +
                               " at (200, 140, 80, 18) \"No\""));
    // Only the rows the list shows, each where a click selects it.
    EXPECT_TRUE(has(first, "Placed row 0 in " + std::to_string(box) + " at (110, 70, 89, 13) \"Walk here\""));
    EXPECT_TRUE(has(first, "Placed row 1 in " + std::to_string(box) + " at (110, 83, 89, 13) \"Set up camp here\""));
    EXPECT_EQ(first.size(), 7u) << ::testing::PrintToString(first); // and the scroll buttons of the list, which overflows
}

TEST_F(PlaceReportTest, TellsAgainOnlyWhatMovedChangedOrCameBack) {
    lines();
    EXPECT_TRUE(lines().empty());
    no->setTitle("Never");
    auto changed = lines();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_NE(changed[0].find("\"Never\""), std::string::npos);

    window->setIsVisible(false);
    EXPECT_EQ(lines(), std::vector<std::string>{"Gone window " + std::to_string(window->getID())})
        << "hidden: a driver that pressed its close button knows the press was taken";
    EXPECT_TRUE(lines().empty());
    window->setIsVisible(true);
    EXPECT_EQ(lines().size(), 7u); // shown again: a driver waiting for it sees it again

    list->firstVisibleRow = 1;
    auto scrolled = lines();
    EXPECT_TRUE(has(scrolled, "Placed row 2 in " + std::to_string(window->getID()) + " at (110, 83, 89, 13) \"Attack\""));
}

// A check box is told again whenever it is ticked or cleared, its state in its kind: a driver
// knows its click was taken, and what the box shows, without looking at its colours.
TEST_F(PlaceReportTest, TellsACheckBoxAgainWhenItIsTickedOrCleared) {
    auto* music = new gui::CheckBox(&world.game, 10, 60);
    music->setIDFromName("musCB");
    music->setTitle("Music");
    window->addWidget(music);
    const std::string where = " " + std::to_string(music->getID()) + " in " + std::to_string(window->getID()) +
                              " " + at(sf::IntRect(music->getAbsolutePosition().x, music->getAbsolutePosition().y,
                                                   music->getWidth(), music->getHeight())) + " \"Music\"";
    EXPECT_TRUE(has(lines(), "Placed checkbox" + where));
    music->setOn(true);
    EXPECT_EQ(lines(), std::vector<std::string>{"Placed checkedbox" + where});
    EXPECT_TRUE(lines().empty());
    music->setOn(false);
    EXPECT_EQ(lines(), std::vector<std::string>{"Placed checkbox" + where});
}

// A menu pinned over the map stands in no root: handed over on its own, it is told itself, with
// its buttons inside it.
TEST_F(PlaceReportTest, TellsAWindowOfNoRootWithItsControls) {
    root.detachChild(window);
    window->draw(target, 0.0f);
    const auto told = report.report({&root}, {window});
    const int32_t box = window->getID();
    EXPECT_TRUE(has(told, "Placed window " + std::to_string(box) + " in 0 at (100, 50, 200, 120) \"TRAP\""))
        << ::testing::PrintToString(told);
    EXPECT_TRUE(has(told, "Placed button " + std::to_string(yes->getID()) + " in " + std::to_string(box) +
                              " at (110, 140, 80, 18) \"Yes\""));
    EXPECT_EQ(told.size(), 7u);
    window->setIsVisible(false);
    EXPECT_EQ(report.report({&root}, {window}), std::vector<std::string>{"Gone window " + std::to_string(box)});
    delete window;
}

TEST(PlaceText, QuotesAndLineBreaksCannotBreakTheLine) {
    gui::Place place;
    place.kind = "button";
    place.text = "say \"hi\"\nthere";
    EXPECT_EQ(gui::describePlace(place), "Placed button 0 in 0 at (0, 0, 0, 0) \"say  hi  there\"");
}

// Texts, pictures and title bars are told only where they are marked; a marked text tells where
// its letters stand and the plate drawn behind them, as drawing paints them.
TEST_F(PlaceReportTest, TellsMarkedTextsWhereTheirLettersAndPlateAreDrawn) {
    auto* label = new gui::Text(&world.game, 20, 30, 160, 14);
    label->hAlign = gui::TEXT_ALIGN_CENTER;
    label->setText("Lvl. 1", 0);
    label->colorIndex = 0;
    label->backdropIndex = 3;
    label->backdropPlate = true;
    auto* picture = new gui::Image(&world.game, 10, 60, nullptr);
    picture->setWidth(30, false);
    picture->setHeight(20, false);
    auto* bar = new gui::TitleBar(&world.game, 5, 80, 120);
    bar->setTitle("Crew", true);
    auto* health = new gui::ValueBar(&world.game, 8, 4, 40, 0.0, 20.0, 12.0);
    health->build(0);
    health->id = 31;
    for (gui::Widget* w : {static_cast<gui::Widget*>(label), static_cast<gui::Widget*>(picture),
                           static_cast<gui::Widget*>(bar), static_cast<gui::Widget*>(health)})
        window->addWidget(w);
    const std::string in = " in " + std::to_string(window->getID()) + " ";
    const auto unmarked = lines();
    EXPECT_TRUE(ofKind(unmarked, "Placed text ").empty()) << ::testing::PrintToString(unmarked);
    EXPECT_TRUE(ofKind(unmarked, "Placed image ").empty());
    EXPECT_TRUE(ofKind(unmarked, "Placed titlebar ").empty());
    EXPECT_TRUE(ofKind(unmarked, "Placed bar ").empty());

    label->tellPlace = picture->tellPlace = bar->tellPlace = health->tellPlace = true;
    const auto told = lines();
    EXPECT_TRUE(has(told, "Placed image -1" + in + "at (110, 110, 30, 20) \"\"")) << ::testing::PrintToString(told);
    EXPECT_TRUE(has(told, "Placed bar 31" + in + "at (108, 54, 40, " + std::to_string(health->getHeight()) + ") \"\""));
    EXPECT_TRUE(has(told, "Placed titlebar -1" + in + "at (105, 130, 120, " + std::to_string(bar->getHeight()) +
                              ") \"" + bar->getTitle() + "\""));

    // The letters and the plate as drawing paints them on a ground of no palette colour.
    sf::RenderTexture alone;
    ASSERT_TRUE(alone.create(400, 300));
    alone.clear(sf::Color(255, 0, 255));
    label->draw(alone, 0.0f);
    alone.display();
    const sf::Image painted = alone.getTexture().copyToImage();
    const sf::IntRect letters = boundsOf(painted, world.game.spriteManager->paletteColor(0));
    const sf::IntRect plate = boundsOf(painted, world.game.spriteManager->paletteColor(3));
    ASSERT_GT(letters.width, 0);
    ASSERT_GT(plate.width, 0);
    const sf::IntRect words = label->wordsArea();
    EXPECT_TRUE(has(told, "Placed text -1" + in + at(words) + " \"Lvl. 1\""));
    EXPECT_TRUE(has(told, "Placed plate -1" + in + at(plate) + " \"Lvl. 1\""));
    // The letters stand inside the told place, centred in their box as the text aligns them.
    EXPECT_TRUE(words.contains(letters.left, letters.top) &&
                words.contains(letters.left + letters.width - 1, letters.top + letters.height - 1))
        << at(letters) << " outside " << at(words);
    EXPECT_LE(std::abs((words.left - 120) - (280 - words.left - words.width)), 1) << at(words);

    // A marked picture that goes is told gone, as a window is.
    picture->setIsVisible(false);
    EXPECT_EQ(lines(), std::vector<std::string>{"Gone image -1"});
}

// A text field tells what is typed in it and where that begins: its inner margin inside the
// field's left edge, clear of the border drawn round it.
TEST_F(PlaceReportTest, TellsWhatIsTypedInAFieldAndWhereItBegins) {
    auto* field = new gui::TextField(&world.game, 20, 30, 150, 18);
    field->build(0);
    field->setIDFromName("saveName");
    field->hOffset = 4;
    window->addWidget(field);
    const std::string id = std::to_string(field->getID()), in = " in " + std::to_string(window->getID()) + " ";
    const auto empty = lines();
    EXPECT_TRUE(has(empty, "Placed textfield " + id + in + "at (120, 80, 150, 18) \"\""))
        << ::testing::PrintToString(empty);
    EXPECT_TRUE(ofKind(empty, "Placed text ").empty());

    field->setText("Harbour", 0);
    const auto typed = lines();
    EXPECT_TRUE(has(typed, "Placed textfield " + id + in + "at (120, 80, 150, 18) \"Harbour\""))
        << ::testing::PrintToString(typed);
    const auto words = ofKind(typed, "Placed text " + id + in + "at (124, ");
    ASSERT_EQ(words.size(), 1u) << ::testing::PrintToString(typed);
    EXPECT_NE(words[0].find("\"Harbour\""), std::string::npos);
}
