// Points of interest, and widgets pinned to world positions: their ids, their place on screen,
// the mouse presses they take before the map, and how they go when what they are about goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GuiRoutingFixture.h"
#include "SectorFixtures.h"
#include "TestSupport.h"

#include "map/Map.h"
#include "map/MapTile.h"
#include "map/objects/Animal.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;

namespace {

// A widget outside every tree, as the world holds pinned widgets: it notes the events it
// receives and answers as told.
struct PinProbe : gui::Widget {
    PinProbe(Game* g, sf::IntRect rect) : gui::Widget(g, rect.left, rect.top, rect.width, rect.height) {}
    bool handleEvent(sf::Event& event, int& handled) override {
        received.push_back(event.type);
        if (onEvent) onEvent();
        if (setsHandled) handled = 1;
        return takes;
    }
    std::vector<sf::Event::EventType> received;
    std::function<void()> onEvent;
    bool takes = false;
    bool setsHandled = false;
};

std::vector<int32_t> pinIds(const WorldInstance& world) {
    std::vector<int32_t> ids;
    for (const PinnedWidget* pin : world.pinnedWidgets) ids.push_back(pin->id);
    return ids;
}

} // namespace

TEST(PointsOfInterest, IdsAreCutAndTheFirstMatchIsDeleted) {
    Game game;
    WorldInstance world(&game);
    const std::string longId(70, 'q');
    std::string added = testsupport::captureStdout([&] {
        world.addPOI("camp", 1, 2);
        world.addPOI(longId, -5, 7);
        world.addPOI("camp", 3, 4);
    });
    EXPECT_EQ(added, "POIS: 1, 2\nPOIS: -5, 7\nPOIS: 3, 4\n");
    ASSERT_EQ(world.pois.size(), 3u);
    EXPECT_EQ(std::string(world.pois[1]->id), longId.substr(0, 63));
    EXPECT_EQ(world.pois[1]->flag, 0);

    struct Case {
        std::string id;
        std::vector<int32_t> xsLeft; // x of the points left, in order
    };
    const Case cases[] = {
        {"camp", {-5, 3}},  // the first of two with the same id
        {longId, {-5, 3}},  // the given id is compared whole: the stored one was cut
        {"cam", {-5, 3}},   // no prefix match
        {"", {-5, 3}},
        {longId.substr(0, 63), {3}},
        {"camp", {}},
        {"camp", {}},       // nothing left to delete
    };
    for (const Case& c : cases) {
        const std::string printed = testsupport::captureStdout([&] { world.deletePOI(c.id); });
        EXPECT_EQ(printed, "Delete POI (" + c.id + ")\n");
        std::vector<int32_t> xs;
        for (const SPOI* poi : world.pois) xs.push_back(poi->x);
        EXPECT_EQ(xs, c.xsLeft) << c.id;
    }
}

class PinnedWidgets : public guitest::GuiRoutingTest {
protected:
    void SetUp() override {
        GuiRoutingTest::SetUp();
        g.world = world_ = new WorldInstance(&g);
        // The world hears window events after the GUI, as in exploration.
        g.systemReceivers.push_back(world_);
    }

    PinProbe* probe(sf::IntRect rect) {
        probes.push_back(std::make_unique<PinProbe>(&g, rect));
        return probes.back().get();
    }
    PinnedWidget* pin(gui::Widget* widget, int32_t x = 0, int32_t y = 0, int32_t origin = 0) {
        return world_->pinWidgetToPosition(widget, x, y, origin, nullptr, nullptr);
    }
    // The event as the game's dispatcher hands it on: true when it passed every receiver.
    bool reachesMap(sf::Event event) {
        world.mouse = {event.mouseButton.x, event.mouseButton.y};
        return gui->onEventSystem(event) && world_->onEventSystem(event);
    }

    // Forgets the records without closing their widgets.
    void dropRecords() {
        for (PinnedWidget* record : world_->pinnedWidgets) delete record;
        world_->pinnedWidgets.clear();
    }

    WorldInstance* world_ = nullptr;
    std::vector<std::unique_ptr<PinProbe>> probes; // outside every tree: the test owns them
};

TEST_F(PinnedWidgets, IdsOnlyGrowAndUnpinningStartsFromTheLast) {
    PinProbe* a = probe({0, 0, 10, 10});
    PinProbe* b = probe({0, 0, 10, 10});
    pin(a);
    pin(b);
    pin(a);
    EXPECT_EQ(pinIds(*world_), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(world_->pinnedWidgetForID(2)->widget, b);
    EXPECT_EQ(world_->pinnedWidgetForID(4), nullptr);

    world_->unpinWidget(a); // the later of a's two records
    EXPECT_EQ(pinIds(*world_), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(a->pendingRemoval);
    PinProbe* stranger = probe({0, 0, 10, 10});
    world_->unpinWidget(stranger);
    EXPECT_EQ(pinIds(*world_), (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(stranger->pendingRemoval);

    world_->clearPinnedWidgets();
    EXPECT_TRUE(world_->pinnedWidgets.empty());
    EXPECT_TRUE(b->pendingRemoval);
    EXPECT_EQ(pin(stranger)->id, 4);
}

TEST_F(PinnedWidgets, PlacedFromTheWorldPositionScaleAndView) {
    PinProbe* widget = probe({0, 0, 40, 30});
    struct Case {
        int32_t x, y, origin, scale, viewX, viewY;
        sf::Vector2i topLeft;
    };
    const Case cases[] = {
        {100, 200, 7, 2, 0, 0, {200 - 20, 368 - 30}}, // bottom centre at (200, 368)
        {100, 200, 0, 2, 0, 0, {200, 368}},
        {100, 200, 1, 1, 30, 50, {70, 134}},
        {10, 10, 7, 3, 100, 0, {-70 - 20, -18 - 30}},
    };
    for (const Case& c : cases) {
        PinnedWidget record;
        record.widget = widget;
        record.x = c.x;
        record.y = c.y;
        record.origin = c.origin;
        WorldInstance::placePinnedWidget(record, c.scale, c.viewX, c.viewY);
        EXPECT_EQ(sf::Vector2i(widget->getX(), widget->getY()), c.topLeft) << c.origin << " scale " << c.scale;
    }
}

TEST_F(PinnedWidgets, MouseButtonsReachPinnedWidgetsBeforeTheMap) {
    using guitest::mouseEvent;
    constexpr auto Press = sf::Event::MouseButtonPressed;
    constexpr auto Release = sf::Event::MouseButtonReleased;
    struct Case {
        const char* name;
        sf::Event event;
        bool takes;
        bool setsHandled;
        bool passes;
        size_t received;
        size_t pinsLeft;
    };
    const Case cases[] = {
        {"right press over it", mouseEvent(Press, 510, 510, sf::Mouse::Right), false, false, false, 1, 1},
        {"left click outside, unhandled", mouseEvent(Release, 50, 50), false, false, true, 1, 1},
        {"left press outside, taken", mouseEvent(Press, 50, 50), true, false, false, 1, 1},
        {"left press outside, handled flag", mouseEvent(Press, 50, 50), false, true, false, 1, 1},
        {"right release anywhere", mouseEvent(Release, 50, 50, sf::Mouse::Right), true, true, false, 0, 0},
        {"middle release outside", mouseEvent(Release, 50, 50, sf::Mouse::Middle), false, false, true, 1, 1},
        {"mouse moved over it", moveTo(510, 510), true, true, true, 0, 1},
        {"key", guitest::keyEvent(sf::Keyboard::A), true, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        dropRecords(); // the last case's: a fresh widget each time
        PinProbe* widget = probe({500, 500, 20, 20});
        widget->takes = c.takes;
        widget->setsHandled = c.setsHandled;
        pin(widget);
        sf::Event event = c.event;
        if (event.type == sf::Event::MouseMoved) world.mouse = {event.mouseMove.x, event.mouseMove.y};
        else if (event.type == Press || event.type == Release) world.mouse = {event.mouseButton.x, event.mouseButton.y};
        EXPECT_EQ(gui->onEventSystem(event) && world_->onEventSystem(event), c.passes) << c.name;
        EXPECT_EQ(widget->received.size(), c.received) << c.name;
        EXPECT_EQ(world_->pinnedWidgets.size(), c.pinsLeft) << c.name;
    }
    dropRecords();

    // Without pins even the right release reaches the map.
    EXPECT_TRUE(reachesMap(mouseEvent(Release, 50, 50, sf::Mouse::Right)));
}

// On a slow frame the pointer has moved on by the time a press or release is handled: whether
// it was over a pinned widget is told by where it happened.
TEST_F(PinnedWidgets, APressIsTestedWhereItHappenedNotWhereThePointerIsNow) {
    using guitest::mouseEvent;
    struct Case {
        const char* name;
        sf::Event event;
        sf::Vector2i pointerNow;
        bool passes;
    };
    const Case cases[] = {
        {"press over it, pointer gone", mouseEvent(sf::Event::MouseButtonPressed, 510, 510), {50, 50}, false},
        {"release over it, pointer gone", mouseEvent(sf::Event::MouseButtonReleased, 510, 510), {50, 50}, false},
        {"press beside it, pointer over it now", mouseEvent(sf::Event::MouseButtonPressed, 50, 50), {510, 510}, true},
        {"release beside it, pointer over it now", mouseEvent(sf::Event::MouseButtonReleased, 50, 50), {510, 510},
         true},
    };
    for (const Case& c : cases) {
        dropRecords();
        pin(probe({500, 500, 20, 20})); // takes nothing: only its place counts
        world.mouse = c.pointerNow;
        EXPECT_EQ(world_->onEventSystem(c.event), c.passes) << c.name;
    }
    dropRecords();
}

TEST_F(PinnedWidgets, AWidgetUnpinningWhileHandlingCountsAsAHit) {
    using guitest::mouseEvent;
    // Every widget lies away from the mouse and takes nothing.
    PinProbe* first = probe({500, 500, 20, 20});
    PinProbe* last = probe({600, 600, 20, 20});
    PinProbe* after = probe({700, 700, 20, 20});
    pin(first);
    pin(last);
    last->onEvent = [&] { world_->unpinWidget(last); };
    EXPECT_FALSE(reachesMap(mouseEvent(sf::Event::MouseButtonPressed, 50, 50)));
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_EQ(pinIds(*world_), (std::vector<int32_t>{1}));

    // A widget that closes all of them ends the delivery: the rest never sees the event.
    world_->clearPinnedWidgets();
    first->received.clear();
    first->onEvent = [&] { world_->clearPinnedWidgets(); };
    pin(first);
    pin(after);
    EXPECT_FALSE(reachesMap(mouseEvent(sf::Event::MouseButtonPressed, 50, 50)));
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_TRUE(after->received.empty());
    EXPECT_TRUE(world_->pinnedWidgets.empty());
}

TEST_F(PinnedWidgets, AWidgetClosedByTheGuiLosesItsRecord) {
    gui::Window* window = addWindow(1, 900);
    auto* inner = new gui::Widget(&g, 0, 0, 10, 10);
    window->addWidget(inner);
    PinProbe* elsewhere = probe({0, 0, 10, 10});
    pin(inner);
    pin(elsewhere);
    pin(window);
    gui->scheduleForDeletion(window);
    frame();
    EXPECT_EQ(pinIds(*world_), (std::vector<int32_t>{2}));
    EXPECT_FALSE(elsewhere->pendingRemoval);

    // A reset of the interface takes every tree, and every record about them.
    gui::Window* other = addWindow(1, 901);
    pin(other);
    gui->reset();
    EXPECT_EQ(pinIds(*world_), (std::vector<int32_t>{2}));
}

namespace {

struct ForgettingLogic : guitest::CountingLogic {
    using CountingLogic::CountingLogic;
    void forgetObject(MapObject* object) override {
        forgotten.push_back(object);
        pinsAtForget.push_back(game->world->pinnedWidgets.size());
    }
    std::vector<MapObject*> forgotten;
    std::vector<size_t> pinsAtForget;
};

} // namespace

TEST_F(PinnedWidgets, AnimalsLeavingTheAreaTakeTheirPinsAlong) {
    auto* forgetting = new ForgettingLogic(&g);
    delete g.logic;
    g.logic = logic = forgetting;
    Animal* near = world_->createAnimal(ANIMAL_WOLF);
    Animal* far = world_->createAnimal(ANIMAL_WOLF);
    near->setPosition(32 * 5 + 16, 32 * 5 + 16);
    far->setPosition(32 * 50 + 16, 32 * 5 + 16);
    world_->queueAnimal(near);
    world_->queueAnimal(far);
    PinProbe* aboutFar = probe({0, 0, 10, 10});
    PinProbe* aboutNear = probe({0, 0, 10, 10});
    world_->pinWidgetToPosition(aboutFar, 0, 0, 0, far, nullptr);
    world_->pinWidgetToPosition(aboutNear, 0, 0, 0, near, nullptr);

    world_->removeAnimalsOutside(0, 0, 20, 20);
    ASSERT_EQ(forgetting->forgotten, (std::vector<MapObject*>{far}));
    EXPECT_EQ(forgetting->pinsAtForget, (std::vector<size_t>{2})); // the controller hears first
    EXPECT_EQ(pinIds(*world_), (std::vector<int32_t>{2}));
    EXPECT_TRUE(aboutFar->pendingRemoval);
    EXPECT_FALSE(aboutNear->pendingRemoval);
    EXPECT_EQ(world_->getAnimalCount(), 1);
    EXPECT_EQ(world_->getAnimal(0), near);
}

TEST_F(PinnedWidgets, SectorsLeavingTheListTakeThePinsAboutTheirTiles) {
    g.state = STATE_OVERWORLD; // no member keeps a sector
    world_->width = world_->height = 4 * kSectorSize;
    SSector* kept = loadedSectorByHand(*world_, 0, 0);
    SSector* leaving = loadedSectorByHand(*world_, 3, 3);
    PinProbe* aboutKept = probe({0, 0, 10, 10});
    PinProbe* aboutLeaving = probe({0, 0, 10, 10});
    PinProbe* aboutNothing = probe({0, 0, 10, 10});
    world_->pinWidgetToPosition(aboutKept, 0, 0, 0, nullptr, kept->map->tiles[5]);
    world_->pinWidgetToPosition(aboutLeaving, 0, 0, 0, nullptr, leaving->map->tiles[200]);
    world_->pinWidgetToPosition(aboutNothing, 0, 0, 0, nullptr, nullptr);

    testsupport::captureStdout([&] { world_->unloadDistantSectors(0, 0, 10, 10); });
    ASSERT_EQ(world_->sectors.size(), 1u);
    EXPECT_EQ(pinIds(*world_), (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(aboutLeaving->pendingRemoval);

    world_->clearSectors();
    EXPECT_EQ(pinIds(*world_), (std::vector<int32_t>{3}));
    EXPECT_TRUE(aboutKept->pendingRemoval);
    EXPECT_FALSE(aboutNothing->pendingRemoval);
}
