// Every kind of object a script can hold is registered while it exists: a script that keeps one
// after it went gets a script error, never a crash (the sanitizer run reads freed memory
// otherwise).
#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeAudio.h"
#include "ScriptFixture.h"
#include "core/LiveObjects.h"
#include "core/media/SoundManager.h"
#include "core/text/Localization.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"

namespace {

using game::ScriptObjectKind;

class LiveObjectKinds : public testsupport::ScriptFixture {
protected:
    // Hands the object to a script, calls `call` on it while it lives (any answer but an
    // error), then deletes it and calls again: the second call must be a script error.
    void expectGoneAfter(const char* name, const void* object, const std::string& call,
                         const std::function<void()>& remove) {
        setPointer("p", object);
        ASSERT_EQ(run("held = " + call.substr(0, call.find(')') + 1)), "") << name;
        const std::string method = call.substr(call.find(')') + 1);
        testsupport::captureStdout([&] { EXPECT_EQ(run("held" + method), "") << name; });
        remove();
        const std::string error = run("held" + method);
        EXPECT_NE(error.find("no longer exists"), std::string::npos) << name << ": " << error;
    }
};

TEST_F(LiveObjectKinds, EveryKindReadsAsGoneOnceDeleted) {
    auto* member = new game::Player;
    expectGoneAfter("member", member, "LuaPlayer(p).isInCamp()", [&] { delete member; });

    auto* params = new game::SPlayerParameters;
    expectGoneAfter("parameters", params, "LuaPlayerParams(p).health()", [&] { delete params; });

    auto* inventory = new game::Inventory;
    expectGoneAfter("inventory", inventory, "LuaInventory(p).countItems()", [&] { delete inventory; });

    auto* ship = new game::Ship(4);
    expectGoneAfter("ship", ship, "LuaShip(p).checkStateFlag(1)", [&] { delete ship; });

    auto* camp = new game::Camp;
    expectGoneAfter("camp", camp, "LuaMapObjCamp(p).hasFire()", [&] { delete camp; });

    auto* strings = new game::Localization(&game);
    expectGoneAfter("localization", strings, "LuaLocalization(p).getTranslation('x')", [&] { delete strings; });

    game::Inventory holder;
    InventoryItem* held = holder.addItem(game::createInventoryItem(1, 0, 0, 0.0, 100.0));
    expectGoneAfter("item", held, "LuaInventoryItem(p).type()", [&] { holder.clear(); });

    SoundManager sounds(nullptr, std::make_unique<testsupport::FakeDevice>());
    sounds.loadSound(0, "data/sfx/click1.wav", 50.0f);
    expectGoneAfter("sound slot", sounds.getSound(0, 0), "LuaSound(p).play()", [&] { sounds.releaseSounds(); });
}

TEST_F(LiveObjectKinds, AMemberOwnsLiveParametersAndInventory) {
    auto member = std::make_unique<game::Player>();
    const void* params = member->params;
    const void* inventory = member->inventory;
    EXPECT_TRUE(game::isScriptObjectLive(member.get(), ScriptObjectKind::Player));
    EXPECT_TRUE(game::isScriptObjectLive(params, ScriptObjectKind::PlayerParams));
    EXPECT_TRUE(game::isScriptObjectLive(inventory, ScriptObjectKind::Inventory));
    // A ship's and a camp's own inventories are live with them.
    game::Ship ship(1);
    game::Camp camp;
    EXPECT_TRUE(game::isScriptObjectLive(&ship.inventory, ScriptObjectKind::Inventory));
    EXPECT_TRUE(game::isScriptObjectLive(&camp.inventory, ScriptObjectKind::Inventory));
    member.reset();
    EXPECT_FALSE(game::isScriptObjectLive(params, ScriptObjectKind::PlayerParams));
    EXPECT_FALSE(game::isScriptObjectLive(inventory, ScriptObjectKind::Inventory));
}

TEST_F(LiveObjectKinds, ItemsAreLiveUntilDestroyedWhereverTheyAre) {
    const int before = game::countScriptObjects();
    {
        game::Inventory inventory;
        game::Inventory other;
        InventoryItem* axe = inventory.addItem(game::createInventoryItem(1, 0, 0, 0.0, 100.0));
        InventoryItem* bread = inventory.addItem(game::createInventoryItem(26, 0, 0, 3.0, 100.0));
        InventoryItem* wood = inventory.addItem(game::createInventoryItem(35, 0, 0, 20.0, 100.0));
        // Items stay where they were made: many more items move none of them.
        for (int i = 0; i < 64; ++i) inventory.addItem(game::createInventoryItem(3, 0, 0, 0.0, 100.0));
        for (const InventoryItem* item : {axe, bread, wood})
            EXPECT_TRUE(game::isScriptObjectLive(item, ScriptObjectKind::InventoryItem));

        // Merged into a stack: the offered item is gone, the stack holds the goods.
        InventoryItem* more = game::createInventoryItem(26, 0, 0, 2.0, 100.0);
        EXPECT_EQ(inventory.addItem(more), bread);
        EXPECT_FALSE(game::isScriptObjectLive(more, ScriptObjectKind::InventoryItem));

        // Detached and moved items live on; taken amounts and cleared lists are gone.
        inventory.moveItem(axe, &other, false);
        EXPECT_TRUE(game::isScriptObjectLive(axe, ScriptObjectKind::InventoryItem));
        EXPECT_EQ(inventory.removeAmount(35, 20.0), 0.0);
        EXPECT_FALSE(game::isScriptObjectLive(wood, ScriptObjectKind::InventoryItem));
        inventory.clear();
        EXPECT_FALSE(game::isScriptObjectLive(bread, ScriptObjectKind::InventoryItem));

        // A copy is an item of its own.
        InventoryItem copy = *axe;
        EXPECT_TRUE(game::isScriptObjectLive(&copy, ScriptObjectKind::InventoryItem));
    }
    EXPECT_EQ(game::countScriptObjects(), before);
}

TEST_F(LiveObjectKinds, SoundSlotsAreLiveFromLoadingUntilReleased) {
    const int before = game::countScriptObjects();
    {
        SoundManager sounds(nullptr, std::make_unique<testsupport::FakeDevice>());
        EXPECT_EQ(game::countScriptObjects(), before);
        sounds.loadSound(0, "data/sfx/click1.wav", 50.0f);
        sounds.loadSound(3, "data/sfx/drop.wav", 50.0f);
        EXPECT_TRUE(game::isScriptObjectLive(sounds.getSound(0, 0), ScriptObjectKind::Sound));
        EXPECT_TRUE(game::isScriptObjectLive(sounds.getSound(0, 3), ScriptObjectKind::Sound));
        EXPECT_EQ(game::countScriptObjects(), before + 2);
    }
    // The manager's destructor released them.
    EXPECT_EQ(game::countScriptObjects(), before);
}

} // namespace
