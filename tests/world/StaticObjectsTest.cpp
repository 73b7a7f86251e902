#include <gtest/gtest.h>

#include "app/Game.h"
#include "map/MapObject.h"
#include "world/WorldInstance.h"

using namespace game;

TEST(WorldStaticObjects, LookupByIdSearchesTheVisibleOrAllObjects) {
    Game game;
    WorldInstance world(&game);
    MapObject near, far, twin;
    near.id = 5;
    far.id = 9;
    twin.id = 5; // a second object with a taken id is never found: the first match wins
    world.staticObjects = {&near, &far, &twin};
    world.visibleStaticObjects = {&near};
    // The world owns its static objects: these live on the stack and leave its lists first.
    struct Unlist {
        WorldInstance& world;
        ~Unlist() { world.staticObjects.clear(), world.visibleStaticObjects.clear(); }
    } unlist{world};

    struct Case {
        int32_t id;
        bool visibleOnly;
        MapObject* found;
    };
    const Case cases[] = {
        {5, false, &near}, {5, true, &near}, {9, false, &far}, {9, true, nullptr}, {3, false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.staticObjectForID(c.id, c.visibleOnly), c.found) << c.id << " visibleOnly " << c.visibleOnly;
}

TEST(WorldDiscoveredShare, TwoDecimalsAndAPercentSign) {
    struct Case {
        uint16_t width;
        uint16_t height;
        int32_t discovered;
        const char* text;
    };
    const Case cases[] = {
        {100, 100, 1, "0.01%"}, {100, 100, 10000, "100.00%"}, {64, 32, 1024, "50.00%"},
        {0, 0, 0, "0.00%"},     {0, 100, 5, "0.00%"}, // no tiles: nothing to divide by
        {4096, 4096, 1, "0.00%"},
    };
    Game game;
    WorldInstance world(&game);
    for (const Case& c : cases) {
        world.setWorldSize(c.width, c.height);
        world.tilesDiscovered = c.discovered;
        EXPECT_EQ(world.getDiscoveredPercentString(), c.text) << c.width << "x" << c.height << " " << c.discovered;
    }
}
