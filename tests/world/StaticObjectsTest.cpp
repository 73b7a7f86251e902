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
