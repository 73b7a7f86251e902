// The place report: what an outside driver reads to find a window, a button or a list's row.
#include <gtest/gtest.h>

#include "GuiWorld.h"
#include "gui/Button.h"
#include "gui/List.h"
#include "gui/ListDataSource.h"
#include "gui/PlaceReport.h"
#include "gui/Window.h"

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
