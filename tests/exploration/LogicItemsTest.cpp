// The actions an item offers in a campsite's storage or a ship's cargo, and what the name of
// an object chosen in the context menu opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "PartyMember.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/items/ContainerItems.h"
#include "exploration/items/ItemActions.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "exploration/windows/Screens.h"
#include "ui/GUI.h"

using namespace game;

namespace {
namespace itemstest {


// Checks two decisions of the exploration controller: which actions an item in a container offers,
// in which order, and what opens when the information of a map object is asked for. Both fixtures
// take the game from a headless host, set it as the global context and put it in the exploration
// state before a test body runs. The item tests compare whole action lists, with the member's
// inventory as the only state that changes between rows. The object tests put recording subclasses
// in place of the logic and the screens, call showObjectInfo and read back which object, tile and
// view arrived there.
std::vector<int32_t> acts(std::initializer_list<int32_t> list) { return list; }

// One party member is enough here: what he carries decides whether water can be filled into a
// flask, so the tests change his inventory and leave the rest of the game alone.
class ItemActions : public ::testing::Test {
protected:
    void SetUp() override {
        game = &headless.game;
        context.set(game);
        game->state = STATE_EXPLORATION;
        member = testsupport::addPartyMember(*game);
    }

    // Members are destroyed in reverse order, so the context goes before the headless game whose
    // pointer it was given.
    testsupport::HeadlessGame headless;
    Game* game = nullptr;
    Player* member = nullptr;
    testsupport::GlobalContextScope context;
};

// The lists are compared as vectors, so a row fails on a wrong order or an extra action as well as
// on a missing one.
TEST_F(ItemActions, OfferedInTheirOrderByItemAndContainer) {
    struct Case {
        const char* what;
        int itemType;
        int container;
        // This is about the member's inventory, not the item asked about: the first row asks about
        // a flask in the camp while the member carries none.
        bool carriesFlask;
        std::vector<int32_t> actions;
    };
    // Only two types depend on more than themselves. Type 23 gives pack up in a camp and pick up
    // in a ship, and type 24 gains the fill action when a flask is carried. Type 200 shows that an
    // unlisted type falls back to plain pick up.
    const Case cases[] = {
        {"a flask: drink before pick up", 22, OBJECT_CAMP, false, acts({ACTION_DRINK, ACTION_PICK_UP})},
        {"a flask in cargo", 22, OBJECT_SHIP, true, acts({ACTION_DRINK, ACTION_PICK_UP})},
        {"a tent in a campsite is packed up", 23, OBJECT_CAMP, false, acts({ACTION_PACK_UP})},
        {"a tent in cargo is picked up", 23, OBJECT_SHIP, false, acts({ACTION_PICK_UP})},
        {"fresh water with a flask carried", 24, OBJECT_CAMP, true, acts({ACTION_FILL_UP_FLASK, ACTION_DRINK})},
        {"fresh water without a flask", 24, OBJECT_SHIP, false, acts({ACTION_DRINK})},
        {"dried meat", 25, OBJECT_CAMP, false, acts({ACTION_PICK_UP, ACTION_EAT})},
        {"bread", 26, OBJECT_SHIP, false, acts({ACTION_PICK_UP, ACTION_EAT})},
        {"biscuits", 27, OBJECT_CAMP, false, acts({ACTION_PICK_UP, ACTION_EAT})},
        {"meat", 37, OBJECT_CAMP, false, acts({ACTION_PICK_UP, ACTION_EAT})},
        {"berries", 40, OBJECT_CAMP, false, acts({ACTION_PICK_UP, ACTION_EAT})},
        {"herbs", 41, OBJECT_CAMP, false, acts({ACTION_PICK_UP, ACTION_EAT})},
        {"raw fish", 45, OBJECT_CAMP, false, acts({ACTION_PICK_UP, ACTION_EAT})},
        {"cooked fish", 46, OBJECT_CAMP, false, acts({ACTION_PICK_UP, ACTION_EAT})},
        {"dried fish", 47, OBJECT_SHIP, false, acts({ACTION_PICK_UP, ACTION_EAT})},
        {"cooked meat", 48, OBJECT_CAMP, false, acts({ACTION_PICK_UP, ACTION_EAT})},
        {"cave glow mushrooms", 42, OBJECT_CAMP, false, acts({ACTION_PICK_UP})},
        {"wood", 35, OBJECT_CAMP, false, acts({ACTION_PICK_UP})},
        {"stone", 36, OBJECT_SHIP, false, acts({ACTION_PICK_UP})},
        {"fur", 38, OBJECT_CAMP, false, acts({ACTION_PICK_UP})},
        {"bark", 39, OBJECT_CAMP, false, acts({ACTION_PICK_UP})},
        {"an axe", 1, OBJECT_CAMP, true, acts({ACTION_PICK_UP})},
        {"a type outside the table", 200, OBJECT_CAMP, false, acts({ACTION_PICK_UP})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one member. Without this the flask given for "fresh water with a flask
        // carried" would still be there in the next row, which expects drinking alone.
        member->inventory->clear();
        if (c.carriesFlask) {
            auto* flask = new InventoryItem();
            flask->type = ITEM_TYPE_FLASK;
            member->inventory->addItem(flask);
        }
        EXPECT_EQ(game->logic->containerItems.getItemActions(*game->logic, c.itemType, c.container), c.actions);
    }
}

TEST_F(ItemActions, FreshWaterWithoutAnyMemberOffersOnlyDrinking) {
    // The list is emptied before the member is deleted, so the party keeps no pointer to him for
    // the query below or for the teardown.
    game->party->members.clear();
    delete member;
    // With nobody in the party there is no inventory to search for a flask, so the query has to
    // manage without a member and leave the fill action out.
    EXPECT_EQ(game->logic->containerItems.getItemActions(*game->logic, 24, OBJECT_CAMP), acts({ACTION_DRINK}));
}

// --- What an object's name opens.

class InspectionLogic : public Logic {
public:
    using Logic::Logic;
    // The base is not called, so no real window is built; the two pointers are all a test needs to
    // see that an inspection was asked for and for what.
    void showInspectionWindow(MapObject* object, SMapTile* tile) override {
        inspected = object;
        inspectedTile = tile;
    }
    MapObject* inspected = nullptr;
    SMapTile* inspectedTile = nullptr;
};

// Notes the screens' object at the moment a view is opened. Reading it only afterwards could not
// tell whether it was set before or after the call.
class ViewRecordingScreens : public Screens {
public:
    using Screens::Screens;
    void showScreen(int view) override {
        shownObject = object;
        // The real method still runs, since the tests read currentView afterwards.
        Screens::showScreen(view);
    }
    MapObject* shownObject = nullptr;
};

class ObjectInfo : public ::testing::Test {
protected:
    void SetUp() override {
        game = &headless.game;
        context.set(game);
        game->state = STATE_EXPLORATION;
        logic = headless.replace(game->logic, new InspectionLogic(game));
        screens = headless.replace(game->screens, new ViewRecordingScreens(game));
    }

    testsupport::HeadlessGame headless;
    Game* game = nullptr;
    InspectionLogic* logic = nullptr;
    ViewRecordingScreens* screens = nullptr;
    testsupport::GlobalContextScope context;
};

// Each row checks both ways of opening, so a kind that opens a screen must not open the inspection
// window too, and the other way round.
TEST_F(ObjectInfo, TheObjectsKindChoosesWhatOpens) {
    struct Case {
        uint8_t kind;
        int view;       // the object screen opened, 0 none
        bool inspected; // the inspection window opened
    };
    // Ships and camps have a screen of their own, five kinds are inspected, and the remaining
    // seven open nothing.
    const Case cases[] = {
        {OBJECT_SHIP, 2, false},     {OBJECT_CAMP, 1, false},          {OBJECT_TREE, 0, true},
        {OBJECT_BUSH, 0, true},      {OBJECT_ROCK, 0, true},           {OBJECT_ANIMAL, 0, true},
        {OBJECT_MOSSY_ROCK, 0, true}, {OBJECT_VILLAGE, 0, false},      {OBJECT_TEMPLE, 0, false},
        {OBJECT_PLAIN, 0, false},    {OBJECT_GUARDIAN_EYE, 0, false}, {OBJECT_STALAGMITE, 0, false},
        {OBJECT_PLAYER, 0, false},   {OBJECT_WATER_ROCK, 0, false},
    };
    SMapTile tile;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        MapObject object(nullptr, c.kind);
        // The recorders outlive a row. Without the reset the ship's view 2 would still stand when
        // a tree, which expects 0, is checked.
        screens->currentView = 0;
        screens->object = nullptr;
        screens->shownObject = nullptr;
        logic->inspected = nullptr;
        logic->inspectedTile = nullptr;

        logic->showObjectInfo(&object, &tile);

        EXPECT_EQ(screens->currentView, c.view);
        EXPECT_EQ(screens->shownObject, c.view ? &object : nullptr) << "the view's object is set before it opens";
        EXPECT_EQ(logic->inspected, c.inspected ? &object : nullptr);
        EXPECT_EQ(logic->inspectedTile, c.inspected ? &tile : nullptr);
        // The object lives on this pass's stack, so the pointer must not stay behind in the
        // screens once the pass ends.
        screens->object = nullptr;
    }
}

// The lookup of the old window must stop at the root's direct children: two windows share the id,
// and only the one placed on the root may close.
TEST_F(ObjectInfo, AnOpenInformationWindowGoesFirst) {
    gui::Widget* root = game->gui->getRootWidget(STATE_EXPLORATION);
    auto* info = new gui::Window(game, 0, 0, 100, 100);
    info->id = hash("objInfoWnd");
    root->addWidget(info);
    // A window of that id deeper down is somebody else's.
    auto* holder = new gui::Widget();
    auto* nested = new gui::Window(game, 0, 0, 100, 100);
    nested->id = hash("objInfoWnd");
    holder->addWidget(nested);
    root->addWidget(holder);

    // A village opens neither a screen nor an inspection, so closing the old window is the only
    // effect to be seen.
    MapObject village(nullptr, OBJECT_VILLAGE);
    logic->showObjectInfo(&village, nullptr);

    // Closing only marks the window here, which is why both pointers can still be read after the
    // call.
    EXPECT_TRUE(info->pendingRemoval);
    EXPECT_FALSE(nested->pendingRemoval);
    EXPECT_EQ(screens->currentView, 0);
}

// A null object has to end the call before the old window is closed, not merely before something
// new opens.
TEST_F(ObjectInfo, NoObjectDoesNothing) {
    gui::Widget* root = game->gui->getRootWidget(STATE_EXPLORATION);
    auto* info = new gui::Window(game, 0, 0, 100, 100);
    info->id = hash("objInfoWnd");
    root->addWidget(info);
    // A real tile is passed so that a null inspectedTile afterwards proves the inspection was not
    // reached.
    SMapTile tile;

    logic->showObjectInfo(nullptr, &tile);

    EXPECT_FALSE(info->pendingRemoval);
    EXPECT_EQ(logic->inspectedTile, nullptr);
    EXPECT_EQ(screens->currentView, 0);
}

} // namespace itemstest
} // namespace
