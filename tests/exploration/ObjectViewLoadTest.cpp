// An object view open over a camp or ship of the fixture island closes when another save is
// loaded, before the load replaces the world and the party that own what it shows; the frame
// after the load touches nothing of the old objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HeadlessGame.h"
#include "IslandFixture.h"
#include "IslandSaveFixture.h"
#include "TestSupport.h"
#include "core/persistence/SaveGames.h"
#include "exploration/windows/Screens.h"
#include "map/objects/Camp.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/objects/Ship.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

using namespace game;
using testsupport::captureStdout;
namespace fs = std::filesystem;
namespace island = testsupport::island;

namespace {

class ObjectViewLoad : public testsupport::IslandSaveTest {
protected:
    void SetUp() override {
        IslandSaveTest::SetUp();
        copySave(island::kCampSaveName, DERORARIV_ISLAND_CAMP_SAVE);
        copySave(island::kShipSaveName, DERORARIV_ISLAND_SHIP_SAVE);
    }
    Camp* loadedCamp() {
        for (MapObject* object : g.world->staticObjects)
            if (object && object->kind == OBJECT_CAMP) return static_cast<Camp*>(object);
        return nullptr;
    }
    // A frame and a turn of the view after the load.
    void runTheView() {
        g.screens->update(0.1f);
        g.screens->onNewTurn();
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(32, 32));
        g.screens->draw(canvas);
    }
};

} // namespace

TEST_F(ObjectViewLoad, ALoadClosesTheCampsiteViewAndTheShipDeck) {
    struct Case {
        const char* first;
        const char* second;
        int view;
    };
    const Case cases[] = {
        {island::kCampSaveName, island::kShipSaveName, SCREEN_CAMPSITE},
        {island::kShipSaveName, island::kCampSaveName, SCREEN_SHIP_DECK},
        // The same save again: the camp read back is a new object.
        {island::kCampSaveName, island::kCampSaveName, SCREEN_CAMPSITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        ASSERT_TRUE(load(c.first));
        MapObject* shown = c.view == SCREEN_CAMPSITE ? static_cast<MapObject*>(loadedCamp())
                                                     : (g.party->vessels.empty() ? nullptr : g.party->vessels.front());
        ASSERT_NE(shown, nullptr);
        g.screens->object = shown;
        g.screens->showScreen(c.view);
        ASSERT_EQ(g.screens->currentView, c.view);
        ASSERT_TRUE(load(c.second));
        EXPECT_EQ(g.screens->currentView, SCREEN_NONE);
        EXPECT_EQ(g.screens->object, nullptr);
        EXPECT_TRUE(g.screens->smoke.empty());
        runTheView();
    }
}
