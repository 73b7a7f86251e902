// The harbour's windows with the game's own fonts and English texts at every UI scale: each
// stays on a 1280 x 1024 screen, every widget inside its window or container (buttons may rest
// on the lower frame edge), no text wider or taller than its place, no list row wider than its
// list, and no two controls overlapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/persistence/VarStore.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/PlaceReport.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "towns/Town.h"
#include "ui/layouts/FontManager.h"

namespace harbourlayouts {

namespace fs = std::filesystem;
using namespace game;

// Positions are absolute, so rectangles of widgets under different parents can be compared with
// each other and with the screen.
sf::IntRect rectOf(const gui::Widget* widget) {
    const sf::Vector2i at = widget->getAbsolutePosition();
    return sf::IntRect(at.x, at.y, widget->width, widget->height);
}

// Only these four types take part in the overlap check; texts, images, title bars and plain
// containers may share space with other widgets.
bool isControl(const gui::Widget* widget) {
    return widget->type == gui::WIDGET_BUTTON || widget->type == gui::WIDGET_LIST ||
           widget->type == gui::WIDGET_TEXT_FIELD || widget->type == gui::WIDGET_TABLE;
}

// The parameter is the UI scale. The world is built with it, and s repeats it for tolerances that
// grow with the scale, while the screen stays 1280 x 1024, so the largest scale leaves the least
// room.
class HarbourLayouts : public ::testing::TestWithParam<int> {
protected:
    guitest::GuiWorld world{GetParam()};
    Game& g = world.game;
    Town* town = nullptr;
    const int s = GetParam();

    void SetUp() override {
        const fs::path fonts = fs::path(DERORARIV_SOURCE_DIR) / "data" / "gui" / "fonts";
        ASSERT_TRUE(fs::exists(fonts / "normal.dat")) << "the build makes the fonts";
        // The built fonts overwrite those of the same name in the world's folder and are then
        // reloaded; without both steps the text sizes would not be measured with the glyphs the
        // game shows.
        fs::copy(fonts, world.dir.path() / "data" / "gui" / "fonts",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        g.fonts->reloadFonts();
        g.luaHandler = new ScriptHost(&g);
        g.gui = new GUI(g.interfaceHost());
        g.logic = new Logic(&g);
        g.party = new Party(&g);
        g.varStore = new VarStore(&g);
        g.localization = new Localization(&g);
        ASSERT_TRUE(g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        g.townState = town = new Town(&g);
        context.set(&g);
        g.state = STATE_TOWN;
        g.gui->screenSizeWithoutWindow = sf::Vector2u(1280, 1024);
        guitest::installLayouts(world, {"harbour_schedule.gui", "shipwright.gui", "ship_build_complete.gui"});
        // With town 1 current, the goods the tests put into supplies[1] are the ones its windows
        // list.
        town->townIndex = 1;
    }

    gui::Widget* window(const char* name) {
        return g.gui->getRootWidget(-1)->getWidgetWithID(hash(name), false);
    }

    // The padding counts on both sides of the width and not at all in the height. A button label
    // at scale 2 gets 6, so a label 100 wide may hold text of at most 88. Empty text passes
    // unmeasured, so a test that needs words must check for them itself.
    void expectTextFits(const gui::Text* text, int padding) {
        if (text->text.empty()) return;
        const sf::Vector2i size = text->getTextSize();
        EXPECT_LE(size.x + 2 * padding, text->width) << "\"" << text->text << "\" is too wide";
        EXPECT_LE(size.y, text->height) << "\"" << text->text << "\" is too tall";
    }

    // The frame holds its children (and, for containers, theirs); `screen` also asks that it
    // lies on the screen.
    void expectFits(gui::Widget* shown, bool screen = true) {
        // A fatal assertion leaves only this function: a window that was not found is reported
        // here, and the calling test goes on to its next step.
        ASSERT_NE(shown, nullptr);
        const sf::IntRect frame = rectOf(shown);
        if (screen) {
            EXPECT_GE(frame.left, 0);
            EXPECT_GE(frame.top, 0);
            EXPECT_LE(frame.left + frame.width, 1280);
            EXPECT_LE(frame.top + frame.height, 1024);
        }
        std::vector<gui::Widget*> controls;
        for (gui::Widget* child : shown->children) {
            // Hidden children are skipped because alternatives, such as a table and its notice,
            // may share one place. The title bar is exempt only as the first child; a later one,
            // heading a section, is checked like other widgets.
            if (!child->visible || child->type == gui::WIDGET_TITLE_BAR && child == shown->children.front()) continue;
            SCOPED_TRACE("widget " + std::to_string(child->id) + " of type " + std::to_string(child->type));
            const sf::IntRect r = rectOf(child);
            // The allowance applies to the bottom edge alone: at scale 3 a button may reach 15
            // pixels below the frame, but not past its sides or top.
            const int below = child->type == gui::WIDGET_BUTTON ? 5 * s : 0;
            EXPECT_GE(r.left, frame.left);
            EXPECT_GE(r.top, frame.top);
            EXPECT_LE(r.left + r.width, frame.left + frame.width);
            EXPECT_LE(r.top + r.height, frame.top + frame.height + below);
            if (isControl(child)) controls.push_back(child);
            if (child->type == gui::WIDGET_TEXT || child->type == gui::WIDGET_TEXT_FIELD)
                expectTextFits(static_cast<gui::Text*>(child), 0);
            if (child->type == gui::WIDGET_BUTTON)
                for (gui::Widget* part : child->children)
                    if (part->type == gui::WIDGET_TEXT) expectTextFits(static_cast<gui::Text*>(part), 3 * s);
            if (child->type == gui::WIDGET_LIST) {
                auto* list = static_cast<gui::List*>(child);
                EXPECT_LE(list->fitToContent().x, list->width) << "a row is wider than the list";
            }
            // A container is measured as a frame of its own. The screen is not asked about again,
            // since the container has just been held against the outer frame. Each call gathers
            // its own controls, so overlaps are looked for among siblings, not between a
            // container's contents and widgets outside it.
            if (child->type == gui::WIDGET_PLAIN && !child->children.empty()) expectFits(child, false);
        }
        // Each pair is compared once. Rectangles that merely share an edge do not intersect, so
        // controls may touch.
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(rectOf(controls[i]).intersects(rectOf(controls[j])))
                    << controls[i]->id << " overlaps " << controls[j]->id;
    }

    Ship* addVessel(const char* name) {
        Ship* ship = g.party->createShip();
        testsupport::captureStdout([&] { ship->setupGraphics(0); });
        ship->setName(name);
        g.party->vessels.push_back(ship);
        return ship;
    }
    template <class F>
    void quietly(F body) {
        testsupport::captureStdout(body);
    }

    testsupport::GlobalContextScope context;
};

TEST_P(HarbourLayouts, ScheduleWithTwoDeparturesAndWithNone) {
    for (int i = 0; i < 8; ++i) testsupport::captureStdout([&] { g.party->addMember(0); });
    // These are the highest values the season step can draw: a fare of 20 + 15 = 35, a cargo fare
    // of 15 and a delay of 2. Listed first, this departure is the one the refresh books, so with
    // eight members the party's cost reads 280 gold.
    SDeparture far;
    far.destination = 1;
    far.seasonsUntilDeparture = 2;
    far.farePerMember = 35;
    far.cargoFare = 15;
    SDeparture near = far;
    near.destination = 0;
    near.seasonsUntilDeparture = 1;
    town->departures = {far, near};
    for (int i = 0; i < 100; ++i) testsupport::captureStdout([&] { town->supplies[1].addItem(createInventoryItem(15, 0, 0, 1, 100)); });
    quietly([&] { town->showScheduleAndCharterWindow(); });
    expectFits(window("scheduleWnd"));
    // Emptying the list under the open window makes the refresh swap the table for its notice, so
    // the second check measures the container that was hidden during the first.
    town->departures.clear();
    quietly([&] { town->updateScheduleTable(); });
    expectFits(window("scheduleWnd"));
}

// One window is taken through its states in turn: no vessel, a vessel with a long name, then the
// same vessel under construction. Each update is followed by a fresh check because the contents
// change while the window stays open.
TEST_P(HarbourLayouts, ShipwrightTabsAndTheNamingWindow) {
    quietly([&] { town->showShipwrightWindow(); });
    expectFits(window("shipwrightWnd"));
    quietly([&] { town->updateShipwrightWindow(1); });
    expectFits(window("shipwrightWnd"));
    addVessel("Queen Of The Silver Sea");
    quietly([&] { town->updateShipwrightWindow(1); });
    expectFits(window("shipwrightWnd"));
    g.party->vessels[0]->state.flags = SHIP_UNDER_CONSTRUCTION;
    g.party->vessels[0]->stateWords[0] = 2;
    quietly([&] { town->updateShipwrightWindow(0); });
    expectFits(window("shipwrightWnd"));
    quietly([&] { town->showShipConstructionCompleteWindow(); });
    auto* field = dynamic_cast<gui::Text*>(window("buildComplWnd")->getWidgetWithID(hash("nameField"), false));
    ASSERT_NE(field, nullptr);
    // Needed before the fit check, which lets empty text pass and so would prove nothing about an
    // empty field.
    EXPECT_FALSE(field->text.empty()) << "a random name is offered";
    expectFits(window("buildComplWnd"));
}

TEST_P(HarbourLayouts, DocksAndCargoWindows) {
    // The first check sees the window with no vessel and no members; the refresh further down
    // fills the same window.
    quietly([&] { town->showDocksWindow(); });
    expectFits(window("harbourWnd"));
    Ship* ship = addVessel("Gull");
    for (int i = 0; i < 7; ++i) testsupport::captureStdout([&] { g.party->addMember(0); });
    // Two of the seven members go aboard and five stay ashore, so both crew lists have rows to
    // measure.
    for (int i = 0; i < 2; ++i) ship->embark(g.party->members[size_t(i)]);
    for (int type : {1, 26, 24, 35, 41})
        testsupport::captureStdout([&] { town->supplies[1].addItem(createInventoryItem(type, 0, 0, 200, 100)); });
    testsupport::captureStdout([&] { ship->inventory.addItem(createInventoryItem(27, 0, 0, 999, 100)); });
    quietly([&] { town->updateDocksWindow(); });
    expectFits(window("harbourWnd"));
    // Names as long as a save holds: each list's rows keep inside it, those aboard and ashore.
    for (Player* member : g.party->members) member->params->setName(Town::cutName(std::string(40, 'W')).c_str());
    quietly([&] { town->updateDocksWindow(); });
    // List 9044 holds those aboard and 9045 those ashore. The row count is asserted first, since
    // an empty list would meet the width limit without showing a name.
    for (int id : {9044, 9045}) {
        auto* list = dynamic_cast<gui::List*>(window("harbourWnd")->getWidgetWithID(id, false));
        ASSERT_NE(list, nullptr) << id;
        ASSERT_GT(list->countRows(), 0) << id;
        EXPECT_LE(list->fitToContent().x, list->width) << "a name is wider than list " << id;
    }
    // The ship's pictures stand in the band between the window's title bar and the crew's,
    // covering neither.
    auto* docks = static_cast<gui::Window*>(window("harbourWnd"));
    ASSERT_NE(docks->titleBar, nullptr);
    const gui::Widget* crewBar = nullptr;
    // Keeps the first title bar, in child order, that is not the window's own; later ones do not
    // replace it.
    for (const gui::Widget* child : docks->children)
        if (child->type == gui::WIDGET_TITLE_BAR && child != docks->titleBar && !crewBar) crewBar = child;
    int pictures = 0;
    for (const gui::Widget* child : docks->children) {
        if (child->type != gui::WIDGET_IMAGE || !child->visible) continue;
        ++pictures;
        const sf::IntRect r = rectOf(child);
        EXPECT_GE(r.top, rectOf(docks->titleBar).top + rectOf(docks->titleBar).height) << "a picture over the title";
        ASSERT_NE(crewBar, nullptr);
        EXPECT_LE(r.top + r.height, rectOf(crewBar).top) << "a picture under the crew's title bar";
    }
    // Without the exact count, a window showing no pictures would pass the loop above untested.
    EXPECT_EQ(pictures, 3);
    auto* supplies = dynamic_cast<gui::List*>(window("harbourWnd")->getWidgetWithID(9047, false));
    ASSERT_NE(supplies, nullptr);
    supplies->selectRow(1);
    quietly([&] { town->showCargoTransferWindow(true); });
    // This window is looked up by its numeric id, as window() can only search for the hash of a
    // name.
    gui::Widget* cargo = g.gui->getRootWidget(-1)->getWidgetWithID(game::Town::kCargoWindowId, false);
    ASSERT_NE(cargo, nullptr);
    town->changeTransferAmount(0);
    expectFits(cargo);
}

// Five members aboard and two ashore with their goods: every row of the four docks lists shows
// its words on the window's ground, not only the chosen row (the place report gives each row's
// rectangle, as a player sees it).
TEST_P(HarbourLayouts, EveryRowOfTheDocksListsShowsItsWords) {
    Ship* ship = addVessel("Gull");
    const char* names[7] = {"Ada Moor", "Bram Lee", "Cole Ash", "Dora Fen", "Ewan Roe", "Fay Hale", "Gil Ward"};
    for (const char* name : names)
        testsupport::captureStdout([&] { g.party->addMember(0)->params->setName(name); });
    for (int i = 0; i < 5; ++i) ship->embark(g.party->members[size_t(i)]);
    for (int type : {1, 24, 35})
        testsupport::captureStdout([&] { town->supplies[1].addItem(createInventoryItem(type, 0, 0, 200, 100)); });
    for (int type : {26, 27})
        testsupport::captureStdout([&] { ship->inventory.addItem(createInventoryItem(type, 0, 0, 50, 100)); });
    quietly([&] { town->showDocksWindow(); });
    gui::Widget* docks = window("harbourWnd");
    ASSERT_NE(docks, nullptr);
    // The canvas is as large as the screen, so the rectangles in the place report serve directly
    // as pixel coordinates in the picture.
    guitest::Canvas canvas(1280, 1024);
    docks->draw(canvas.target(), 0.0f);
    const sf::Image& shot = canvas.image();
    std::vector<gui::Place> places;
    gui::collectPlaces(docks, places);
    // Pairs of list id and row count: five aboard, two ashore, two goods in the ship's hold and
    // three in the town's store. The count catches a row absent from the report, which the pixel
    // test alone would never look at.
    const std::vector<std::pair<int, int>> expected = {{9044, 5}, {9045, 2}, {9046, 2}, {9047, 3}};
    for (const auto& [list, rows] : expected) {
        int seen = 0;
        for (const gui::Place& place : places) {
            if (std::string(place.kind) != "row" || place.owner != list) continue;
            ++seen;
            SCOPED_TRACE(testing::Message() << "list " << list << " row " << place.id << " \"" << place.text << "\"");
            // The ground: the row's own colour at its right end, where no word reaches.
            const sf::Color ground = shot.getPixel(unsigned(place.x + place.width - 2), unsigned(place.y + place.height / 2));
            // Counts the pixels in the row's left half that differ from its ground. Comparing with
            // the row's own colour lets a chosen row, with its different background, pass by the
            // same rule. The threshold grows with the square of the scale, as the area of the
            // letters does: 10 pixels at scale 1, 160 at scale 4.
            int inked = 0;
            for (int y = place.y; y < place.y + place.height; ++y)
                for (int x = place.x; x < place.x + place.width / 2; ++x)
                    if (shot.getPixel(unsigned(x), unsigned(y)) != ground) ++inked;
            EXPECT_GE(inked, 10 * s * s) << "the row's words do not show";
        }
        EXPECT_EQ(seen, rows) << "list " << list;
    }
}

TEST_P(HarbourLayouts, HarbourMenus) {
    for (int t : {1, 2}) {
        town->townIndex = uint16_t(t);
        quietly([&] { town->showHarbourMenu(); });
        gui::Widget* menu = window("harbourMenu");
        ASSERT_NE(menu, nullptr);
        // A fixed spot keeps the screen check independent of where the menu happened to open.
        menu->setPosition(100, 100, false);
        expectFits(menu);
        // Clears the first town's menu, so that the next round's lookup by the same name cannot
        // find it.
        g.gui->getRootWidget(-1)->removeChildren();
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, HarbourLayouts, ::testing::Values(1, 2, 3, 4));

} // namespace harbourlayouts
