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
#include "app/core/LiveObjects.h"
#include "app/core/Localization.h"
#include "app/core/SoundManager.h"
#include "map/Camp.h"
#include "map/Inventory.h"
#include "map/Player.h"
#include "map/PlayerParameters.h"
#include "map/Ship.h"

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
    holder.items.resize(1);
    expectGoneAfter("item", &holder.items[0], "LuaInventoryItem(p).type()", [&] { holder.items.clear(); });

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

TEST_F(LiveObjectKinds, ItemsMovingInsideTheirInventoryAreLiveOnlyWhereTheyAre) {
    const int before = game::countScriptObjects();
    {
        game::Inventory inventory;
        inventory.items.resize(1);
        inventory.items[0].type = 12;
        const void* first = &inventory.items[0];
        // Growing the vector moves the item: the old address is gone, the new one is live.
        inventory.items.resize(64);
        EXPECT_NE(static_cast<const void*>(&inventory.items[0]), first);
        EXPECT_FALSE(game::isScriptObjectLive(first, ScriptObjectKind::InventoryItem));
        for (const InventoryItem& item : inventory.items)
            EXPECT_TRUE(game::isScriptObjectLive(&item, ScriptObjectKind::InventoryItem));
        EXPECT_EQ(inventory.items[0].type, 12);

        // A copy is an item of its own; assigning keeps each where it is.
        InventoryItem copy = inventory.items[0];
        EXPECT_TRUE(game::isScriptObjectLive(&copy, ScriptObjectKind::InventoryItem));
        inventory.items[1] = copy;
        EXPECT_TRUE(game::isScriptObjectLive(&inventory.items[1], ScriptObjectKind::InventoryItem));
        EXPECT_EQ(inventory.items[1].type, 12);
        // Removing an item leaves the last place empty.
        const void* last = &inventory.items.back();
        inventory.items.erase(inventory.items.begin());
        EXPECT_FALSE(game::isScriptObjectLive(last, ScriptObjectKind::InventoryItem));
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
