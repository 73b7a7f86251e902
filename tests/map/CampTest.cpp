// A campsite: its save record (the members inside, its storage and the map-object part, each
// part checked for its tag when read), members moving in and out with their tents, cooking and
// building housing, the fire burning wood turn by turn, the smoke that follows the fire, and
// what the camp draws.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GlobalContextScope.h"
#include "MessageGui.h"
#include "RecordFile.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/AnimatingSprite.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "exploration/rules/Turns.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/items/ItemRules.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

using namespace game;

// --- The record.

TEST(CampRecord, LayoutRoundTripAndAtMostThirtyTwoMembers) {
    struct Case {
        const char* name;
        int members;
        int saved;
    };
    // The third case goes one past the limit: ids 100 to 132 are inside, but only 100 to 131 are
    // written and the count says 32.
    const Case cases[] = {{"nobody inside", 0, 0}, {"two inside", 2, 2}, {"thirty-three inside", 33, 32}};
    for (const Case& c : cases) {
        Camp camp;
        camp.id = 12;
        camp.stateWords[stateword::kCampHousing] = 2;
        for (int i = 0; i < c.members; ++i) camp.members.push_back(100 + i);
        camp.inventory.addItem(createInventoryItem(35, 0, 0, 4.0, 100.0));
        testsupport::RecordFile records;
        const std::string bytes = records.save(camp);

        using testsupport::valueAt;
        EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x10009) << c.name;
        EXPECT_EQ(valueAt<int32_t>(bytes, 4), c.saved) << c.name;
        // All 32 slots are written however many members there are, and the unused ones hold -1.
        // With two inside, the slots read 100, 101, -1 and so on, which keeps the parts behind
        // them at fixed offsets.
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(valueAt<int32_t>(bytes, 8 + 4 * size_t(i)), i < c.saved ? 100 + i : -1) << c.name << " " << i;
        EXPECT_EQ(valueAt<int32_t>(bytes, 136), 0x1000B) << c.name;
        // The id slots end at 8 + 32 * 4 = 136. The storage record has a fixed size too, so the
        // map-object part can be found without reading the items.
        const size_t objectPart = 136 + size_t(Inventory::kRecordSize);
        EXPECT_EQ(valueAt<int32_t>(bytes, objectPart), 0x10001) << c.name;

        Camp back;
        ASSERT_TRUE(records.load(back, 0x10009, bytes)) << c.name;
        // The size must equal the saved count, so the -1 fillers do not come back as members.
        EXPECT_EQ(back.members.size(), size_t(c.saved)) << c.name;
        EXPECT_EQ(back.id, 12) << c.name;
        EXPECT_EQ(back.stateWords[stateword::kCampHousing], 2) << c.name;
        EXPECT_EQ(back.inventory.items.size(), 1u) << c.name;
    }
}

// The camp has no fields of its own for fire and housing in the record. They are four state words
// of the map-object part, so moving that part's fields would change what a saved camp loads as.
TEST(CampRecord, TheFireAndHousingWordsTravelInTheMapObjectPart) {
    Camp camp;
    const int32_t words[4] = {1, 5, 2, 1}; // burning, five turns left building level 2 over level 1
    for (int i = 0; i < 4; ++i) camp.stateWords[i] = words[i];
    testsupport::RecordFile records;
    const std::string bytes = records.save(camp);
    // The map-object part: its tag, then the fixed fields; the kind byte at 98, the words at 99.
    const size_t objectPart = 136 + size_t(Inventory::kRecordSize);
    using testsupport::valueAt;
    EXPECT_EQ(valueAt<uint8_t>(bytes, objectPart + 98), 9);
    // The words follow the one-byte kind with no padding, at 99, 103, 107 and 111 from the start
    // of the part, so none of them is aligned to four bytes there.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(valueAt<int32_t>(bytes, objectPart + 99 + 4 * size_t(i)), words[i]) << i;
    Camp back;
    ASSERT_TRUE(records.load(back, 0x10009, bytes));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.stateWords[i], words[i]) << i;
    // hasFire answers from the loaded word alone; this camp never had its graphics set up.
    EXPECT_TRUE(back.hasFire());
}

TEST(CampRecord, APartUnderAnotherTagEndsTheReadWithOneLine) {
    Camp camp;
    testsupport::RecordFile records;
    const std::string bytes = records.save(camp);
    const size_t objectPart = 136 + size_t(Inventory::kRecordSize);
    struct Case {
        const char* name;
        size_t offset;
        const char* line;
    };
    // The offsets are those of the two inner tags. The camp's own tag at 0 stays intact, so the
    // read gets past it and fails at the part under test.
    const Case cases[] = {{"storage", 136, "(Camp) expected the storage record"},
                          {"map object", objectPart, "(Camp) expected the map-object record"}};
    for (const Case& c : cases) {
        Camp back;
        // Starts as true, so the check below passes only if load really returned false.
        bool loaded = true;
        const std::string printed = testsupport::captureStdout(
            [&] { loaded = records.load(back, 0x10009, testsupport::withValueAt(bytes, c.offset, int32_t(0x10008))); });
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(testsupport::linesContaining(printed, ""), 1) << c.name << ": " << printed;
        EXPECT_NE(printed.find(c.line), std::string::npos) << c.name << ": " << printed;
    }
}

namespace {

using Messages = std::vector<std::pair<std::string, float>>;

// Stands in for the real logic and counts the requests to refresh the action list. The override
// does not call the base class, so no refresh work happens, and a test can tell one request from
// two or none.
class RefreshCountingLogic : public Logic {
public:
    using Logic::Logic;
    void refreshAvailableActions(bool select) override { ++refreshes; }
    int refreshes = 0;
};

// Flat colours by sprite, so that a picture tells which sprite stands where.
const sf::Color kBackground(1, 2, 3);
// The colours all differ from each other and from the background, because the drawing tests
// recognise a sprite by exact pixel equality.
const sf::Color kGroundColor(200, 0, 0);
const sf::Color kTentColor(0, 200, 0);
const sf::Color kShelterColor(0, 0, 200);
const sf::Color kSmallHutColor(200, 200, 0);
const sf::Color kLargeHutColor(0, 200, 200);
const sf::Color kFireColor(200, 0, 200);

sf::Image solid(unsigned width, unsigned height, sf::Color color) {
    sf::Image image;
    image.create(width, height, color);
    return image;
}

// A game with the camp's sprites in their groups (2 x 2 squares, the fire a strip of five
// 5 x 8 frames), a particle system, weather, the English texts and a GUI and controller that
// record what they are asked.
class CampFixture : public ::testing::Test {
protected:
    // Builds the game piece by piece. The sprites must be in place before makeCamp looks them up,
    // and the texts must be loaded because the tests compare whole English messages. If a fatal
    // assertion fails here, googletest skips the test body but still runs TearDown.
    void SetUp() override {
        setScaleFactor(2);
        g.config = new ConfigStore();
        g.spriteManager = new SpriteManager(&g);
        // Sprites are looked up by their index in the group, so every index up to the last one
        // needed gets a sprite. Those the camp does not draw stay white.
        for (int i = 0; i <= OBJECT_IMAGE_SHELTER1; ++i) {
            sf::Color color = sf::Color::White;
            if (i == OBJECT_IMAGE_TENT) color = kTentColor;
            if (i == OBJECT_IMAGE_CAMP_BASE) color = kGroundColor;
            if (i == OBJECT_IMAGE_SHELTER1) color = kShelterColor;
            if (i == OBJECT_IMAGE_HUT2) color = kSmallHutColor;
            if (i == OBJECT_IMAGE_HUT1) color = kLargeHutColor;
            g.spriteManager->addSprite(solid(2, 2, color), SPRITES_OBJECTS);
        }
        // The same filling for the effects: one white pixel for each index before the campfire,
        // then the strip whose 25 pixels of width make five frames of 5.
        for (int i = 0; i <= EFFECT_IMAGE_CAMPFIRE; ++i)
            g.spriteManager->addSprite(i == EFFECT_IMAGE_CAMPFIRE ? solid(25, 8, kFireColor) : solid(1, 1, sf::Color::White),
                                       SPRITES_EFFECTS);
        g.particles = new ParticleSystem(&g);
        g.weather = new Weather(&g);
        g.weather->timer = -4; // a clear sky unless a test says otherwise
        g.localization = new Localization(&g);
        ASSERT_TRUE(g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        // The same object is kept under two pointers: the game uses the one in g, while the tests
        // read the recorded messages through the derived type.
        g.gui = gui = new testsupport::MessageGui(g.interfaceHost());
        g.logic = logic = new RefreshCountingLogic(&g);
        g.state = STATE_EXPLORATION;
        context.set(&g);
    }
    // The scale factor is set through a free function and not held in g, so it would otherwise
    // stay at 2 for the tests that run afterwards.
    void TearDown() override {
        setScaleFactor(1);
    }

    // A camp made as the controller makes one: sprites, id, game and position, then graphics.
    Camp* makeCamp(float x = 100.0f, float y = 80.0f) {
        // The caller owns the camp and must destroy it while the game still exists, since its
        // destruction takes its smoke out of the particle system. The tests hold it in a
        // unique_ptr local to the body, or delete it themselves.
        auto* camp = new Camp();
        camp->game = &g;
        camp->id = 12;
        camp->sprites[0] = g.spriteManager->getSprite(OBJECT_IMAGE_TENT, SPRITES_OBJECTS);
        camp->sprites[1] = g.spriteManager->getSprite(OBJECT_IMAGE_CAMP_BASE, SPRITES_OBJECTS);
        camp->setPosition(x, y);
        camp->setupGraphics();
        return camp;
    }
    // The fixture keeps each player on the heap, so a pointer handed out earlier stays valid when
    // the vector grows with the next member.
    Player* makeMember(int32_t id) {
        members.push_back(std::make_unique<Player>());
        Player* member = members.back().get();
        member->game = &g;
        member->id = id;
        return member;
    }
    // Gives the amount of wood, not the number of item entries: one entry of 10.0 counts as 10.
    double wood(const Camp& camp) { return camp.inventory.countItemOfTypeAndParam(ITEM_TYPE_WOOD, 0); }

    Game g;
    testsupport::MessageGui* gui = nullptr;
    RefreshCountingLogic* logic = nullptr;
    std::vector<std::unique_ptr<Player>> members;
    // Declared after g and so destroyed before it: the scope that was given the game's address
    // ends while the game is still there.
    testsupport::GlobalContextScope context;
};

// --- Members inside.

TEST_F(CampFixture, EnteringWhileInACampChangesNothingAndSaysWhereTheMemberIs) {
    std::unique_ptr<Camp> camp(makeCamp());
    Player* member = makeMember(40);
    std::string printed = testsupport::captureStdout([&] { camp->enter(member); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(member->params->campID, 12);
    EXPECT_EQ(camp->members, std::vector<int32_t>{40});

    // Only the member's own note of its camp is changed; camp 12 still lists it. Entering must be
    // decided by that note, and a refusal must neither overwrite the 7 nor add a second 40 to the
    // list.
    member->params->campID = 7; // inside another camp
    printed = testsupport::captureStdout([&] { camp->enter(member); });
    EXPECT_EQ(printed, "Player trying to enter camp (12). Already there (7)\n");
    EXPECT_EQ(member->params->campID, 7);
    EXPECT_EQ(camp->members, std::vector<int32_t>{40});
}

TEST_F(CampFixture, LeavingTakesOnlyTheMembersOwnTentsAndItsLastEntry) {
    std::unique_ptr<Camp> camp(makeCamp());
    // The ids differ by 65536: an owner cut to 16 bits would take the other member's tent.
    Player* leaving = makeMember(70000);
    const int32_t other = 70000 - 65536;
    // Stores a tent marked with its owner's id and with param2 set to 1, so that the test can see
    // both being reset when the tent is handed back. The returned pointer is the item the
    // inventory holds.
    auto addTent = [&](int32_t owner) {
        InventoryItem* tent = camp->inventory.addItem(createInventoryItem(ITEM_TYPE_TENT, 0, 0, 0.0, 100.0));
        tent->ownerId = owner;
        tent->param2 = 1;
        return tent;
    };
    InventoryItem* mine = addTent(70000);
    InventoryItem* theirs = addTent(other);
    InventoryItem* mineToo = addTent(70000);
    camp->inventory.addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 3.0, 100.0));
    // The member is listed twice on purpose. One call to leave removes one entry, the last, so
    // {70000, 4464, 70000} becomes {70000, 4464}.
    camp->members = {70000, other, 70000};
    leaving->params->campID = 12;
    leaving->setPosition(5.0f, 6.0f);

    camp->leave(leaving, false);
    EXPECT_EQ(camp->members, (std::vector<int32_t>{70000, other}));
    EXPECT_EQ(leaving->params->campID, -1);
    EXPECT_EQ(leaving->x, 5.0f) << "without placeHere the member stays where it is";
    // Comparing pointers shows that the very same items moved over, in their old order, and were
    // not copied.
    EXPECT_EQ(leaving->inventory->items, (std::vector<InventoryItem*>{mine, mineToo}));
    for (const InventoryItem* tent : {mine, mineToo}) {
        EXPECT_EQ(tent->ownerId, 0);
        EXPECT_EQ(tent->param2, 0);
        EXPECT_EQ(tent->owner, leaving->inventory);
    }
    // The tents at positions 0 and 2 are gone, so the other member's tent has moved up from 1 to
    // 0, with the wood behind it.
    EXPECT_EQ(camp->inventory.indexOf(theirs), 0);
    EXPECT_EQ(theirs->ownerId, other);
    EXPECT_EQ(camp->inventory.items.size(), 2u) << "the other tent and the wood stay";

    // The first call set the member's camp to -1, so it is put back inside for the second call.
    // That one removes the remaining entry and, with placeHere true, moves the member from (5, 6)
    // to the camp's position.
    leaving->params->campID = 12;
    camp->leave(leaving, true);
    EXPECT_EQ(camp->members, std::vector<int32_t>{other});
    EXPECT_EQ(sf::Vector2f(leaving->x, leaving->y), sf::Vector2f(100.0f, 80.0f));
}

// --- Cooking and building.

TEST_F(CampFixture, CookingStartsOnlyForAnIdleMember) {
    std::unique_ptr<Camp> camp(makeCamp());
    Player* cook = makeMember(3);
    // Progress left over from earlier work, which starting to cook must set back to 0; otherwise
    // the meal would begin half done.
    cook->action.actionProgress = 0.5;
    // The item code goes into the action's parameter unchanged: type 37 with parameter 0 reads
    // back as 37. The action's target is the camp's id.
    camp->startCooking(cook, itemCode(37, 0), 2.5);
    EXPECT_EQ(cook->action.actionState, ACTION_COOKING);
    EXPECT_EQ(cook->action.actionTarget, 12);
    EXPECT_EQ(cook->action.actionParameter, 37);
    EXPECT_EQ(double(cook->action.actionProgress), 0.0);
    EXPECT_EQ(double(cook->action.actionAmount), 2.5);
    EXPECT_EQ(logic->refreshes, 1);
    EXPECT_TRUE(gui->messages.empty());

    // Busy now: told so, and nothing changes.
    camp->startCooking(cook, itemCode(45, 0), 1.0);
    EXPECT_EQ(gui->messages, (Messages{{"This explorer is busy with something else.", 0.16f}}));
    EXPECT_EQ(cook->action.actionParameter, 37);
    EXPECT_EQ(double(cook->action.actionAmount), 2.5);
    EXPECT_EQ(logic->refreshes, 1);
}

// Each case asks for a level with 10 wood in store and a cost of 4. A new building takes the wood
// and sets the turns; a building under way is resumed at no cost; a level that stands already or
// does not exist leaves wood and member alone.
TEST_F(CampFixture, BuildingHousingStartsResumesOrIsRefused) {
    struct Case {
        const char* name;
        int housing;    // built before
        int turnsLeft;  // of a building under way
        int building;   // level under way
        int level;      // asked for
        double woodLeft;
        int turnsAfter;
        int buildingAfter;
        bool working; // the member builds afterwards
        // Expected console output, empty when the call must print nothing.
        const char* line;
        // Expected message to the player, or null for none.
        const char* message;
    };
    // A building under way wins over the level asked for: asking for level 0 resumes level 2 with
    // its 5 turns. The two refusals differ in where they report: a standing shelter is told to the
    // player, an unknown level only to the console.
    const Case cases[] = {
        {"level 1", 0, 0, 0, 1, 6.0, 2, 1, true,
         "Have 10.000000 left to remove 4.000000\nBuilding housing level 1. Will take 2 turns.\n", nullptr},
        {"level 2", 1, 0, 0, 2, 6.0, 8, 2, true,
         "Have 10.000000 left to remove 4.000000\nBuilding housing level 2. Will take 8 turns.\n", nullptr},
        {"level 3", 2, 0, 0, 3, 6.0, 12, 3, true,
         "Have 10.000000 left to remove 4.000000\nBuilding housing level 3. Will take 12 turns.\n", nullptr},
        {"resumed while turns are left", 1, 5, 2, 2, 10.0, 5, 2, true,
         "Resuming building housing level 2. Turns left: 5\n", nullptr},
        {"resumed with level 0", 1, 5, 2, 0, 10.0, 5, 2, true, "Resuming building housing level 2. Turns left: 5\n",
         nullptr},
        {"level 2 while level 2 stands", 2, 0, 0, 2, 10.0, 0, 0, false, "", "This shelter stands already."},
        {"no level 4", 3, 0, 0, 4, 10.0, 0, 0, false, "(Camp) no housing level 4 to build\n", nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Camp> camp(makeCamp());
        camp->inventory.addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 10.0, 100.0));
        camp->stateWords[stateword::kCampHousing] = c.housing;
        camp->stateWords[stateword::kCampTurnsLeft] = c.turnsLeft;
        camp->stateWords[stateword::kCampBuilding] = c.building;
        Player* builder = makeMember(9);
        // The camp and the builder are new for each case, but the GUI and the logic are shared, so
        // what they recorded has to be cleared.
        gui->messages.clear();
        logic->refreshes = 0;

        const std::string printed = testsupport::captureStdout([&] { camp->buildHousing(builder, 4.0, c.level); });
        EXPECT_EQ(printed, c.line) << c.name;
        EXPECT_DOUBLE_EQ(wood(*camp), c.woodLeft) << c.name;
        EXPECT_EQ(camp->stateWords[stateword::kCampTurnsLeft], c.turnsAfter) << c.name;
        EXPECT_EQ(camp->stateWords[stateword::kCampBuilding], c.buildingAfter) << c.name;
        // The housing level does not change when work starts or resumes; it rises only when the
        // last turn has been counted down.
        EXPECT_EQ(camp->stateWords[stateword::kCampHousing], c.housing) << c.name;
        EXPECT_EQ(builder->action.actionState, c.working ? ACTION_BUILDING_HOUSING : ACTION_IDLE) << c.name;
        // The target is the camp's id, 12; a refused member keeps its initial 0 and stays idle.
        EXPECT_EQ(builder->action.actionTarget, c.working ? 12 : 0) << c.name;
        EXPECT_EQ(logic->refreshes, c.working ? 1 : 0) << c.name;
        const Messages expected = c.message ? Messages{{c.message, 0.16f}} : Messages{};
        EXPECT_EQ(gui->messages, expected) << c.name;
    }
}

// --- Turns.

TEST_F(CampFixture, ConstructionCountsDownAndTheLastTurnBuildsTheLevel) {
    std::unique_ptr<Camp> camp(makeCamp());
    Player* builder = makeMember(9);
    camp->inventory.addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 5.0, 100.0));
    testsupport::captureStdout([&] { camp->buildHousing(builder, 1.0, 1); });
    std::string printed = testsupport::captureStdout([&] { camp->onNewTurn(); });
    EXPECT_EQ(printed, "Construction turns left: 1\n");
    EXPECT_EQ(camp->stateWords[stateword::kCampHousing], 0);
    printed = testsupport::captureStdout([&] { camp->onNewTurn(); });
    EXPECT_EQ(printed, "Construction turns left: 0\nNew level: 1\n");
    EXPECT_EQ(camp->stateWords[stateword::kCampHousing], 1);
    printed = testsupport::captureStdout([&] { camp->onNewTurn(); });
    EXPECT_EQ(printed, "") << "nothing is being built any more";
    EXPECT_EQ(camp->stateWords[stateword::kCampHousing], 1);
}

TEST_F(CampFixture, TheFireBurnsWoodByTheWeatherAndGoesOutOnlyWithSomeoneInside) {
    struct Case {
        const char* name;
        int32_t weatherTimer;
        int32_t flakes;
        int state;
        double wood;
        bool inside;
        double woodAfter;
        bool burningAfter;
    };
    // A turn burns 0.1 wood, or 0.2 in a shower, which needs both a timer of at least 0 and some
    // flakes. With 0.15 left, a shower takes the store to 0 and not to -0.05, while a clear sky
    // leaves 0.05 and the fire burning. An empty store puts the fire out only if someone is
    // inside.
    const Case cases[] = {
        {"clear sky", -3, 14, STATE_EXPLORATION, 1.0, true, 0.9, true},
        {"shower", 2, 14, STATE_EXPLORATION, 1.0, true, 0.8, true},
        {"the turn a shower starts", 0, 14, STATE_EXPLORATION, 1.0, true, 0.8, true},
        {"a timer without flakes", 2, 0, STATE_EXPLORATION, 1.0, true, 0.9, true},
        {"the tutorial burns nothing", 2, 14, STATE_TUTORIAL, 1.0, true, 1.0, true},
        {"0.15 in a shower, someone inside", 2, 14, STATE_EXPLORATION, 0.15, true, 0.0, false},
        {"0.15 in a shower, nobody inside", 2, 14, STATE_EXPLORATION, 0.15, false, 0.0, true},
        {"0.15 under a clear sky", -3, 14, STATE_EXPLORATION, 0.15, true, 0.05, true},
        {"no wood at all, someone inside", -3, 14, STATE_EXPLORATION, 0.0, true, 0.0, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Camp> camp(makeCamp());
        camp->stateWords[stateword::kCampFire] = 1;
        // With no wood, no item is added at all, so that case covers a missing entry and not an
        // entry of amount 0.
        if (c.wood > 0.0) camp->inventory.addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, c.wood, 100.0));
        // An id in the list is enough to count as someone inside; no player with id 9 is made
        // here.
        if (c.inside) camp->members = {9};
        g.weather->timer = c.weatherTimer;
        g.weather->flakeCount = c.flakes;
        g.state = c.state;
        gui->messages.clear();

        camp->onNewTurn();
        // Tenths have no exact binary form, so the amounts are compared with a small tolerance.
        EXPECT_NEAR(wood(*camp), c.woodAfter, 1e-6) << c.name;
        EXPECT_EQ(camp->hasFire(), c.burningAfter) << c.name;
        const Messages expected =
            c.burningAfter ? Messages{} : Messages{{"The campfire went out: there is no firewood left.", 0.16f}};
        EXPECT_EQ(gui->messages, expected) << c.name;
    }
    // The check below needs the normal state: in the tutorial no fire burns wood, so it would pass
    // there for the wrong reason.
    g.state = STATE_EXPLORATION;

    // An unlit fire burns nothing.
    std::unique_ptr<Camp> cold(makeCamp());
    cold->inventory.addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 1.0, 100.0));
    cold->onNewTurn();
    EXPECT_DOUBLE_EQ(wood(*cold), 1.0);
}

// --- Fire and smoke.

TEST_F(CampFixture, SmokeIsListedOverTheObjectsAndRisesOnlyWhileTheFireBurns) {
    // Held by a plain pointer because the test deletes the camp itself, to look at the smoke layer
    // afterwards.
    auto* camp = makeCamp(100.0f, 80.0f);
    ASSERT_EQ(camp->smoke.size(), 2u);
    auto& smokeLayer = g.particles->layers[Camp::kSmokeLayer];
    ASSERT_EQ(smokeLayer.size(), 2u);
    // The particle layer owns the emitters and the camp keeps plain pointers to them. The held
    // mark lets them outlast the clearing of the particles further down, so the camp's pointers
    // stay valid.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(smokeLayer[i].get(), camp->smoke[i]);
        EXPECT_EQ(camp->smoke[i]->held, 1);
        EXPECT_EQ(camp->smoke[i]->active, 0) << "the camp starts with its fire out";
    }
    const AnimatingSprite* fire = camp->animations[0];
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->sprite, g.spriteManager->getSprite(EFFECT_IMAGE_CAMPFIRE, SPRITES_EFFECTS));
    EXPECT_EQ(fire->frameWidth, 5);
    EXPECT_EQ(fire->frameHeight, 8);
    EXPECT_EQ(fire->frameCount, 5);
    EXPECT_FLOAT_EQ(fire->frameTime, 0.175f);
    EXPECT_TRUE(fire->loop);

    // Lit: the smoke follows the camp in map pixels (scale 2 changes nothing) and runs.
    camp->stateWords[stateword::kCampFire] = 1;
    // The emitters are moved by update, not by setPosition. They end up 3 right of and 2 below the
    // camp: (200, 90) gives (203, 92).
    camp->setPosition(200.0f, 90.0f);
    camp->update(0.2f);
    for (const ParticleEmitter* emitter : camp->smoke) {
        EXPECT_EQ(emitter->active, 1);
        EXPECT_EQ(sf::Vector2f(emitter->x, emitter->y), sf::Vector2f(203.0f, 92.0f));
    }
    // 0.2 seconds is more than one frame time of 0.175 and less than two, so the fire stands at
    // its second frame.
    EXPECT_EQ(camp->animations[0]->currentFrame, 1);
    g.particles->update(1.0f);
    size_t live = 0;
    for (const ParticleEmitter* emitter : camp->smoke) live += emitter->particles.size();
    EXPECT_GT(live, 0u) << "a burning fire smokes";

    // The particle layers draw over whichever level is shown: a surface camp's smoke waits
    // while the cave is shown.
    g.world = new WorldInstance(&g);
    // The surface comes last, so the smoke is running again before the fire is put out. The zero
    // time step leaves the fire's frame at 1 for the check after that.
    for (int level : {LEVEL_CAVE, LEVEL_SURFACE}) {
        g.world->level = uint8_t(level);
        camp->update(0.0f);
        for (const ParticleEmitter* emitter : camp->smoke)
            EXPECT_EQ(emitter->active, level == LEVEL_SURFACE ? 1 : 0) << "level " << level;
    }

    // Out: the smoke stops and the fire stands still.
    camp->stateWords[stateword::kCampFire] = 0;
    // A burning fire would reach frame 2 here, as 0.4 seconds in all is more than two frame times.
    // Staying at 1 shows that the animation is not advanced.
    camp->update(0.2f);
    for (const ParticleEmitter* emitter : camp->smoke) EXPECT_EQ(emitter->active, 0);
    EXPECT_EQ(camp->animations[0]->currentFrame, 1);

    // A state switch keeps the smoke; the camp's destruction takes it away.
    g.particles->clear();
    EXPECT_EQ(smokeLayer.size(), 2u);
    delete camp;
    EXPECT_TRUE(smokeLayer.empty());
}

TEST_F(CampFixture, SettingUpAgainReplacesTheSmokeAndACampWithoutParticlesHasNone) {
    std::unique_ptr<Camp> camp(makeCamp());
    // makeCamp has set up the graphics once already. If the second call did not remove the first
    // pair of emitters, the layer would hold four.
    camp->setupGraphics();
    EXPECT_EQ(camp->smoke.size(), 2u);
    EXPECT_EQ(g.particles->layers[Camp::kSmokeLayer].size(), 2u);

    delete g.particles;
    g.particles = nullptr;
    // This camp has no sprites assigned and no particle system to use, yet it still gets its fire
    // animation, which comes from the sprite manager.
    Camp bare;
    bare.game = &g;
    bare.setupGraphics();
    EXPECT_TRUE(bare.smoke.empty());
    EXPECT_NE(bare.animations[0], nullptr);
}

// --- Drawing.

class CampDrawing : public CampFixture {
protected:
    // The base class comes first, since the camps drawn here need its game and sprites. The canvas
    // is large enough for the ground at (220, 170) and all the offsets around it.
    void SetUp() override {
        CampFixture::SetUp();
        ASSERT_TRUE(canvas.create(320, 240));
    }
    // Clears, draws and reads back one picture. display has to come before the texture is read,
    // because SFML finishes the render texture's contents there.
    template <typename Draw>
    sf::Image picture(Draw&& draw) {
        canvas.clear(kBackground);
        draw();
        canvas.display();
        return canvas.getTexture().copyToImage();
    }
    sf::RenderTexture canvas;
};

TEST_F(CampDrawing, HousingTentAndFireStandAtTheirOffsetsFromTheGround) {
    // The camp at map (100, 80) with scale 2 and the view at (-20, -10): ground at (220, 170).
    const sf::Vector2i ground(220, 170);
    struct Spot {
        sf::Color color;
        sf::Vector2i offset; // from the ground, in screen pixels at scale 2
    };
    const Spot tent{kTentColor, {-10, -8}};
    const Spot shelter{kShelterColor, {-2, -8}};
    const Spot smallHut{kSmallHutColor, {-2, -18}};
    const Spot largeHut{kLargeHutColor, {8, -22}};
    const Spot fire{kFireColor, {8, 4}};
    const Spot spots[] = {tent, shelter, smallHut, largeHut, fire};
    struct Case {
        const char* name;
        int housing;
        bool tentStored;
        bool burning;
        std::vector<sf::Color> shown;
    };
    // Housing decides what stands beside the fire. Level 0 shows a tent if one is stored, levels 1
    // to 3 show their building and hide a stored tent, and an unknown level such as 7 shows
    // neither. The fire depends only on its own word.
    const Case cases[] = {
        {"bare ground", 0, false, false, {}},
        {"a tent", 0, true, false, {kTentColor}},
        {"a tent and a fire", 0, true, true, {kTentColor, kFireColor}},
        {"shelter over a stored tent", 1, true, false, {kShelterColor}},
        {"small hut", 2, false, true, {kSmallHutColor, kFireColor}},
        {"large hut", 3, true, false, {kLargeHutColor}},
        {"a level no camp has", 7, true, false, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Camp> camp(makeCamp());
        camp->stateWords[stateword::kCampHousing] = c.housing;
        camp->stateWords[stateword::kCampFire] = c.burning ? 1 : 0;
        if (c.tentStored) camp->inventory.addItem(createInventoryItem(ITEM_TYPE_TENT, 0, 0, 0.0, 100.0));
        camp->update(0.2f); // the fire's second frame, when it burns
        const sf::Image drawn = picture([&] { camp->draw(canvas, 2.0f, -20, -10); });
        EXPECT_EQ(drawn.getPixel(ground.x + 1, ground.y + 1), kGroundColor) << c.name;
        // Every spot is checked in every case, so a sprite that should be hidden fails the test
        // just as a missing one does.
        for (const Spot& spot : spots) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), spot.color) != c.shown.end();
            // One pixel in from the corner lies inside the 2 x 2 square. The tent's is read at
            // (220 - 10 + 1, 170 - 8 + 1) = (211, 163).
            const sf::Color at = drawn.getPixel(unsigned(ground.x + spot.offset.x + 1), unsigned(ground.y + spot.offset.y + 1));
            EXPECT_EQ(at == spot.color, expected) << c.name << ": colour " << int(spot.color.r) << ","
                                                  << int(spot.color.g) << "," << int(spot.color.b);
        }

        // The batch shows the same pixels.
        const sf::Image batched = picture([&] {
            // The batch lives only inside this function, so it is gone before picture calls
            // display and reads the canvas.
            SpriteBatch batch(canvas, g.spriteManager, nullptr);
            EXPECT_TRUE(camp->addToBatch(batch, 2.0f, -20, -10));
        });
        // Compares all 320 * 240 pixels at four bytes each. The explicit length matters, since a
        // colour byte of 0 would otherwise end the string early.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(batched.getPixelsPtr()), 320 * 240 * 4),
                  std::string(reinterpret_cast<const char*>(drawn.getPixelsPtr()), 320 * 240 * 4))
            << c.name;
    }
}

} // namespace
