// The town's routing of its windows' events, the camera moves between its locations, sailing
// out to sea (and waiting for a world still being made), and the town script's own buttons.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "HeadlessGame.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/windows/Window.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "towns/Town.h"
#include "towns/harbour/Travel.h"
#include "ui/GUI.h"

namespace townevents {

using namespace game;
using testsupport::captureStdout;

// A town whose script handler answers and whose neighbours' operations say when they run.
class RoutedTown : public Town {
public:
    using Town::Town;
    void updateSchedule() override {}
    void rollHires() override {}
    void startTownConversation() override { calls.push_back("conversation"); }
    void updateScheduleTable() override { calls.push_back("scheduleTable"); }
    void dismissSelectedMember() override { calls.push_back("dismiss"); }
    void completeCharacter() override { calls.push_back("complete"); }
    void applySailUpgrade() override { calls.push_back("sails"); }
    void showPartyWindow() override { calls.push_back("party"); }
    void refreshHireWindow() override { calls.push_back("refreshHire"); }
    void hireCandidate() override { calls.push_back("hire"); }
    void startTownTravel() override { calls.push_back("travel"); }
    std::vector<std::string> calls;
};

class TownEvents : public ::testing::Test {
protected:
    TownEvents() {
        town = headless.replace(g.townState, new RoutedTown(&g));
        g.state = STATE_OVERWORLD;
        g.gui->screenSizeWithoutWindow = sf::Vector2u(800, 600);
        captureStdout([&] { town->enterTown(2); });
    }

    gui::Widget* townRoot() { return g.gui->getRootWidget(kTownRoot); }

    gui::Window* openWindow(const char* name) {
        gui::Window* window = g.gui->createWindow(sf::IntRect(10, 10, 100, 60), 1, "", hash(name));
        townRoot()->addWidget(window);
        return window;
    }

    gui::Button* button(gui::Widget* parent, int id) {
        gui::Button* b = g.gui->createButton("", sf::IntRect(0, 0, 10, 10), id, 0);
        parent->addWidget(b);
        return b;
    }

    bool send(int type, gui::Widget* source, int param1 = -1) {
        bool result = false;
        captureStdout([&] { result = town->onEventGUI(gui::Event{type, source, param1}); });
        return result;
    }

    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    RoutedTown* town = nullptr;
};

// The tavern and harbour buttons move the camera to the tavern and to the harbour (5 pixels above its view point)
// and close the location windows before the menus of the new place open.
TEST_F(TownEvents, TheTavernAndHarbourButtonsMoveTheCameraAndCloseTheWindows) {
    struct Case {
        int button;
        TownPoint view;
        int dy;
        int id;
    };
    const Case cases[] = {{GUI_ID_TOWN_TAVERN, kTownTavernViews[2], 0, Town::kCameraToTavern},
                          {GUI_ID_TOWN_HARBOUR, kTownHarbourViews[2], -5, Town::kCameraToHarbour}};
    for (const Case& c : cases) {
        gui::Window* store = openWindow("storeWnd");
        gui::Window* other = openWindow("otherWnd");
        gui::Button* hud = button(townRoot(), c.button);
        g.viewport->animating = false;
        EXPECT_TRUE(send(gui::EVENT_BUTTON_CLICKED, hud)) << "the script handler hears it too";
        const Viewport& view = *g.viewport;
        EXPECT_TRUE(view.animating) << c.button;
        EXPECT_EQ(view.animationId, c.id) << c.button;
        EXPECT_EQ(view.step, 16);
        EXPECT_FLOAT_EQ(view.delay, 0.002f);
        const int s = scaleFactor();
        EXPECT_FLOAT_EQ(view.target.x, float(c.view.x * s - view.view.width / 2)) << c.button;
        EXPECT_FLOAT_EQ(view.target.y, float((c.view.y + c.dy) * s - view.view.height / 2)) << c.button;
        EXPECT_TRUE(store->pendingRemoval) << c.button;
        EXPECT_FALSE(other->pendingRemoval) << c.button;
    }
}

// A location chosen in the locations menu (22) moves the camera, hides the menu and is consumed;
// a row past the three only hides it.
TEST_F(TownEvents, TheLocationsMenuMovesTheCameraHidesItselfAndConsumesTheChoice) {
    const int ids[] = {2, 3, 4, -1};
    for (int row = 0; row < 4; ++row) {
        // The locations menu as a script or layout would make it: a menu with id 22 and a row
        // per place; choosing a row sends the menu's own event from its list.
        gui::Menu* menu = g.gui->createMenu("Places", 22);
        for (const char* place : {"Tavern", "Store", "Harbour", "Nowhere"}) menu->addItem(place, 0, 0);
        townRoot()->addWidget(menu);
        // Open, as a click on its title leaves it once a frame has been drawn.
        menu->visible = true;
        gui::Widget* list = menu->list;
        ASSERT_NE(list, nullptr);
        g.viewport->animating = false;
        g.viewport->animationId = -1;
        captureStdout([&] { menu->sendEvent(gui::EVENT_LIST_ITEM_SELECTED, list, row); });
        EXPECT_FALSE(menu->isVisible()) << row;
        EXPECT_EQ(g.viewport->animationId, ids[row]) << row;
        menu->visible = true;
        menu->visibilityChanged = false;
        EXPECT_FALSE(send(gui::EVENT_MENU_ITEM_CHOSEN, list, row)) << row;
        EXPECT_FALSE(menu->isVisible()) << row;
        EXPECT_EQ(g.viewport->animating, ids[row] >= 0) << row;
        EXPECT_EQ(g.viewport->animationId, ids[row]) << row;
    }
}

// The yes button of a message box acts by its box; a box of nobody's does nothing.
TEST_F(TownEvents, TheYesButtonActsByItsBox) {
    struct Case {
        const char* box;
        int tag;
        std::vector<std::string> calls;
    };
    const Case cases[] = {{"disMemConfBox", 0, {"dismiss"}},
                          {"complChar", 0, {"complete"}},
                          {"someBox", 200, {"sails"}},
                          {"someBox", 0, {}}};
    for (const Case& c : cases) {
        town->calls.clear();
        gui::Window* box = openWindow(c.box);
        box->tag = c.tag;
        send(gui::EVENT_BUTTON_CLICKED, button(box, 143));
        EXPECT_EQ(town->calls, c.calls) << c.box << " " << c.tag;
    }
}

// Rows of the store table are remembered by category group; armour alone is not; the schedule
// table refreshes itself.
TEST_F(TownEvents, ActivatedStoreRowsAreRememberedByGroup) {
    struct Case {
        uint16_t category;
        int entry;
    };
    const Case cases[] = {{0x1, 0}, {0x2, 1}, {0x20, 1}, {0x40, 2}, {0x80, 2}, {0x100, 3}, {0x200, -1}, {0x3, 0}};
    gui::Widget* table = g.gui->createWidget(0, 0);
    townRoot()->addWidget(table);
    for (const Case& c : cases) {
        for (int32_t& row : town->storeSelectedRows) row = -7;
        town->storeCategory = c.category;
        send(gui::EVENT_TABLE_ROW_ACTIVATED, table, 5);
        for (int entry = 0; entry < 4; ++entry)
            EXPECT_EQ(town->storeSelectedRows[entry], entry == c.entry ? 5 : -7) << c.category << " " << entry;
    }
    table->setIDFromName("scheduleTable");
    town->calls.clear();
    send(gui::EVENT_TABLE_ROW_ACTIVATED, table, 1);
    EXPECT_EQ(town->calls, std::vector<std::string>{"scheduleTable"});
}

// The docks' vessel buttons step the index inside the fleet; without vessels it stays 0.
TEST_F(TownEvents, TheDocksVesselButtonsStayInsideTheFleet) {
    struct Case {
        int vessels;
        int start;
        int button;
        int index;
    };
    const Case cases[] = {{0, 0, 9042, 0}, {0, 0, 9043, 0}, {0, 3, 9042, 0}, {2, 0, 9042, 1},
                          {2, 1, 9042, 1}, {2, 1, 9043, 0}, {2, 0, 9043, 0}, {3, 7, 9043, 2}};
    for (const Case& c : cases) {
        g.party->clear();
        for (int v = 0; v < c.vessels; ++v) g.party->vessels.push_back(g.party->createShip());
        town->docksVesselIndex = uint16_t(c.start);
        send(gui::EVENT_BUTTON_CLICKED, button(townRoot(), c.button));
        EXPECT_EQ(town->docksVesselIndex, c.index) << c.vessels << " " << c.start << " " << c.button;
    }
}

// Buttons by name: the hire window's own, the tavern menu's, and a button that matches nothing.
TEST_F(TownEvents, NamedButtonsRouteByTheirNameAndTheHireWindowByItsParent) {
    gui::Window* hire = openWindow("hireWnd");
    town->hireCount = 3;
    town->hireCursor = 2;
    struct Case {
        gui::Widget* parent;
        const char* name;
        int cursor;
        std::vector<std::string> calls;
    };
    const Case cases[] = {{hire, "next", 2, {"refreshHire"}},
                          {hire, "prev", 1, {"refreshHire"}},
                          {hire, "prev", 0, {"refreshHire"}},
                          {hire, "prev", 0, {"refreshHire"}},
                          {hire, "hireBtn", 0, {"hire", "refreshHire"}},
                          {townRoot(), "showPartyBtn", 0, {"party"}},
                          {townRoot(), "travelBtn", 0, {"travel"}},
                          {townRoot(), "nothingBtn", 0, {}}};
    for (const Case& c : cases) {
        town->calls.clear();
        gui::Button* b = button(c.parent, -1);
        b->setIDFromName(c.name);
        EXPECT_TRUE(send(gui::EVENT_BUTTON_CLICKED, b)) << c.name;
        EXPECT_EQ(town->hireCursor, c.cursor) << c.name;
        EXPECT_EQ(town->calls, c.calls) << c.name;
    }
}

// A destination chosen in "townDests" closes the sailing windows, sets the free trip and starts
// its transition; the event goes no further. "dests" is consumed without effect.
TEST_F(TownEvents, ADestinationStartsTheFreeTripAndIsConsumed) {
    g.party->vessels.push_back(g.party->createShip());
    gui::Widget* root = g.gui->getRootWidget(-1);
    gui::Window* window = g.gui->createWindow(sf::IntRect(0, 0, 100, 80), 1, "", hash("sailTWnd"));
    root->addWidget(window);
    gui::List* list = g.gui->createList(0, 0, 80, 3, nullptr, 0);
    list->setIDFromName("townDests");
    window->addWidget(list);
    list->dataSource->addItem("Harrowmouth", 0)->iValue1 = 0;
    list->dataSource->addItem("Other", 0)->iValue1 = 1;
    list->selectRow(1);
    g.travelScreen->setTravelCost(12.0);
    EXPECT_FALSE(send(gui::EVENT_LIST_ITEM_SELECTED, list, 1));
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_EQ(g.travelScreen->destinationId, 1);
    EXPECT_EQ(g.travelScreen->departureId, 2);
    EXPECT_EQ(g.travelScreen->travelCost, 0.0);
    EXPECT_EQ(g.travelScreen->destinationName, translate("town2"));
    EXPECT_TRUE(g.gui->transitionActive);

    gui::Widget* dests = g.gui->createWidget(0, 0);
    dests->setIDFromName("dests");
    root->addWidget(dests);
    EXPECT_FALSE(send(gui::EVENT_LIST_ITEM_SELECTED, dests, 0));
}

// A ship still on the slipway belongs to the party but does not sail: a destination chosen with
// no finished vessel starts no trip and says why. A finished ship beside it sails.
TEST_F(TownEvents, AShipOnTheSlipwaySailsNowhere) {
    Ship* building = g.party->createShip();
    building->state.flags |= SHIP_UNDER_CONSTRUCTION;
    g.party->vessels.push_back(building);
    gui::List* list = g.gui->createList(0, 0, 80, 3, nullptr, 0);
    list->setIDFromName("townDests");
    g.gui->getRootWidget(-1)->addWidget(list);
    list->dataSource->addItem("Harrowmouth", 0)->iValue1 = 0;
    list->selectRow(0);
    g.travelScreen->setDestinationId(2);
    EXPECT_FALSE(send(gui::EVENT_LIST_ITEM_SELECTED, list, 0));
    EXPECT_FALSE(g.gui->transitionActive);
    EXPECT_EQ(g.travelScreen->destinationId, 2);
    ASSERT_NE(g.gui->pendingInfoWindow, nullptr);

    g.party->vessels.push_back(g.party->createShip());
    EXPECT_FALSE(send(gui::EVENT_LIST_ITEM_SELECTED, list, 0));
    EXPECT_TRUE(g.gui->transitionActive);
    EXPECT_EQ(g.travelScreen->destinationId, 0);
}

// The covered trip transitions leave the town for the travel screen.
TEST_F(TownEvents, ATripCoveredLeavesTheTownForTheTravelScreen) {
    for (const char* id : {"transBeginTravelToTown", "transBeginTravelFromTown"}) {
        g.state = STATE_TOWN;
        town->townIndex = 2;
        send(gui::EVENT_TRANSITION_COVERED, nullptr, hash(id));
        EXPECT_EQ(g.state, STATE_TRAVEL) << id;
        EXPECT_EQ(town->townIndex, kOutsideTown) << id;
    }
}

// Sailing out (transition 4): members healed and rested, those aboard taking part and the last of
// them selected, the others ashore not; the sea around the town; no town current.
TEST_F(TownEvents, SailingOutPutsTheCrewToSea) {
    Player* ashore = nullptr;
    Player* aboard1 = nullptr;
    Player* aboard2 = nullptr;
    captureStdout([&] {
        ashore = g.party->addMember(0);
        aboard1 = g.party->addMember(0);
        aboard2 = g.party->addMember(0);
    });
    Ship* ship = g.party->createShip();
    g.party->vessels.push_back(ship);
    ship->embark(aboard1);
    ship->embark(aboard2);
    for (Player* member : {ashore, aboard1, aboard2}) {
        member->params->health = 10.0;
        member->params->energy = 5.0;
    }
    ashore->params->flags |= MEMBER_ACTIVE;
    g.party->selectMember(0, false);
    g.world->numberOfTowns = 3;
    g.world->townX[2] = 40;
    g.world->townY[2] = 50;
    send(gui::EVENT_TRANSITION_COVERED, nullptr, 4);
    EXPECT_EQ(g.state, STATE_OVERWORLD);
    EXPECT_EQ(town->townIndex, kOutsideTown);
    EXPECT_FALSE(town->sailOutWaiting);
    for (Player* member : {ashore, aboard1, aboard2}) {
        EXPECT_EQ(member->params->health, member->params->maxHealth);
        EXPECT_EQ(member->params->energy, member->params->maxEnergy);
    }
    EXPECT_FALSE(ashore->params->flags & MEMBER_ACTIVE);
    EXPECT_TRUE(aboard1->params->flags & MEMBER_ACTIVE);
    EXPECT_EQ(g.party->getSelectedPlayer(), aboard2);
    EXPECT_EQ(g.viewport->bounds, ViewportBounds{});
}

// A world asked for and not yet made: the party waits on the generation screen, in its town.
TEST_F(TownEvents, SailingOutBeforeTheWorldIsMadeWaitsForIt) {
    g.generationRequested = true;
    send(gui::EVENT_TRANSITION_COVERED, nullptr, 4);
    EXPECT_EQ(g.state, STATE_WORLD_GENERATION);
    EXPECT_TRUE(town->sailOutWaiting);
    EXPECT_EQ(town->townIndex, 2);
    g.generationRequested = false;
}

// The town script: its buttons in the town root once per interface; the travel button sails the
// party's own vessels (out to sea only with crew aboard) or, without any, goes to the harbour.
class TownScript : public TownEvents {
protected:
    TownScript() : cwd(DERORARIV_SOURCE_DIR) {
        captureStdout([&] { g.createLuaState(); });
        g.state = STATE_OVERWORLD;
        town->reset();
        captureStdout([&] { town->enterTown(2); });
    }
    ~TownScript() override {
        g.state = STATE_OVERWORLD;
    }
    gui::Widget* sailWindow() { return g.gui->getRootWidget(-1)->getWidgetWithID(hash("sailTWnd"), false); }
    void clickTravel() {
        gui::Widget* travel = townRoot()->getWidgetWithID(GUI_ID_TOWN_TRAVEL, false);
        ASSERT_NE(travel, nullptr);
        send(gui::EVENT_BUTTON_CLICKED, travel);
    }

    testsupport::WorkingDirectory cwd;
};

TEST_F(TownScript, TheTownButtonsAreMadeOncePerInterface) {
    for (int id : {GUI_ID_TOWN_TAVERN, GUI_ID_TOWN_HARBOUR, GUI_ID_TOWN_TRAVEL, GUI_ID_TOWN_WORLD_MAP,
                   GUI_ID_TOWN_QUESTS}) {
        EXPECT_NE(townRoot()->getWidgetWithID(id, false), nullptr) << id;
    }
    const size_t children = townRoot()->getChildrenCount();
    captureStdout([&] { town->onInit(0); });
    EXPECT_EQ(townRoot()->getChildrenCount(), children);
}

TEST_F(TownScript, TheTravelButtonSailsOwnVesselsOrGoesToTheHarbour) {
    g.viewport->animating = false;
    clickTravel();
    EXPECT_EQ(sailWindow(), nullptr);
    EXPECT_TRUE(g.viewport->animating) << "no vessel: to the harbour";
    EXPECT_EQ(g.viewport->animationId, Town::kCameraToHarbour);

    Ship* ship = g.party->createShip();
    g.party->vessels.push_back(ship);
    clickTravel();
    gui::Widget* window = sailWindow();
    ASSERT_NE(window, nullptr);
    auto* list = dynamic_cast<gui::List*>(window->getWidgetWithID(hash("townDests"), true));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->dataSource->countItems(), 2);
    EXPECT_EQ(list->dataSource->getItemAtIndex(0)->iValue1, 0);
    EXPECT_EQ(list->dataSource->getItemAtIndex(1)->iValue1, 1);
    EXPECT_EQ(window->getWidgetWithID(hash("sailOutTownBtn"), true), nullptr) << "no crew aboard";

    g.gui->scheduleForDeletion(window);
    captureStdout([&] { g.gui->updateAndDraw(g.state); });
    Player* member = nullptr;
    captureStdout([&] { member = g.party->addMember(0); });
    ship->embark(member);
    clickTravel();
    ASSERT_NE(sailWindow(), nullptr);
    EXPECT_NE(sailWindow()->getWidgetWithID(hash("sailOutTownBtn"), true), nullptr);
}

// The travel button with the party's only ship on the slipway opens no sailing window and does
// not send the party to the harbour: it tells the player the ship is not finished.
TEST_F(TownScript, TheTravelButtonSaysAShipOnTheSlipwayCannotSail) {
    g.viewport->animating = false;
    Ship* ship = g.party->createShip();
    ship->state.flags |= SHIP_UNDER_CONSTRUCTION;
    g.party->vessels.push_back(ship);
    g.gui->pendingInfoWindow = nullptr;
    clickTravel();
    EXPECT_EQ(sailWindow(), nullptr);
    EXPECT_FALSE(g.viewport->animating);
    EXPECT_NE(g.gui->pendingInfoWindow, nullptr) << "a notice";
}

// The party window shown from the tavern gains the script's new-member and add-skill buttons.
TEST_F(TownScript, ThePartyWindowGainsTheScriptsButtons) {
    gui::Button* show = g.gui->createButton("", sf::IntRect(0, 0, 5, 5), hash("showPartyBtn"), 0);
    townRoot()->addWidget(show);
    town->calls.clear();
    send(gui::EVENT_BUTTON_CLICKED, show);
    EXPECT_EQ(town->calls, std::vector<std::string>{"party"});
    // The recording town opens no window: the script adds nothing without one.
    EXPECT_EQ(townRoot()->getWidgetWithID(9068, true), nullptr);
    gui::Window* window = g.gui->createWindow(sf::IntRect(0, 0, 276, 224), 1, "", hash("tavernWnd"));
    townRoot()->addWidget(window);
    send(gui::EVENT_BUTTON_CLICKED, show);
    send(gui::EVENT_BUTTON_CLICKED, show);
    int made = 0;
    for (gui::Widget* child : window->children) made += child->id == 9068 || child->id == 9071;
    EXPECT_EQ(made, 2);
}

} // namespace townevents
