// The members' own meals at the end of a turn (where the water and food come from, how much is
// taken, what is told and heard) and dropping an item into a campsite's storage or a ship's
// cargo.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeAudio.h"
#include "GlobalContextScope.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"
#include "core/text/StringUtils.h"
#include "exploration/Logic.h"
#include "exploration/items/ItemActions.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Meals.h"
#include "exploration/windows/Screens.h"
#include "gui/lists/ListDataSource.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "world/WorldInstance.h"

using namespace game;
using testsupport::captureStdout;

namespace {

constexpr int kBread = 26;
constexpr int kSpices = 1, kHealing = 2;
// The member refers to its camp or ship by id alone. The two ids differ, so one kind of place
// can't be taken for the other.
constexpr int32_t kCampId = 7, kShipId = 8;

// Where the member spends the turn.
// A ship just landed from is the party's before the turn gathers the active objects.
enum class Place { Open, Camp, Ship, ShipJustLanded, LostCamp, LostShip };

// There is no default branch, so a compiler that checks switches over enums can point out a place
// added later without a name.
const char* placeName(Place place) {
    switch (place) {
    case Place::Open: return "open";
    case Place::Camp: return "camp";
    case Place::Ship: return "ship";
    case Place::ShipJustLanded: return "ship just landed";
    case Place::LostCamp: return "lost camp";
    case Place::LostShip: return "lost ship";
    }
    return "?";
}

// One item of a case: type, subtype, amount.
struct Stock {
    int type;
    int param1;
    // Ends up in the item's param3, which is a float, so the tests compare amounts as floats.
    // Single pieces such as knives are given 0.
    double amount;
};

// Builds a game with fake sound and a GUI that keeps its messages, so a test can check what a meal
// took, said and played. The table tests call restart for each case. The raw pointers all refer to
// the current game and are stale once it is replaced.
class Meals : public ::testing::Test {
protected:
    // Also called by restart, so everything has to be built on the current game pointer and
    // nothing may be kept from an earlier run.
    void SetUp() override {
        std::srand(1);
        game->state = STATE_EXPLORATION;
        game->config = new ConfigStore();
        game->config->loadDefaults();
        // Sounds and notifications are switched on here because the tests read both to see whether
        // a meal took place.
        game->config->setValue("sfx", "yes");
        game->config->setValue("notifications", "yes");
        game->soundManager = new SoundManager(game, std::make_unique<testsupport::FakeDevice>());
        for (int number = 0; number < 8; ++number) {
            auto voice = std::make_unique<testsupport::FakeVoice>(true, 1.0f);
            // The raw pointer is kept before the voice is moved into the sound manager, which owns
            // it from then on. The position in voices equals the sound number.
            voices.push_back(voice.get());
            // All sounds are placed at 50, so the 8 and 22 the tests expect can only come from the
            // code that plays them.
            game->soundManager->placeSound(SOUND_BANK_EFFECTS, "sound" + std::to_string(number), 50.0f, std::move(voice));
        }
        game->spriteManager = new SpriteManager(game);
        sf::Image icon;
        icon.create(2, 2, sf::Color::White);
        // The icons are kept in the order they were added, so that the NOTIFICATION_ICON constants
        // can index them.
        for (int i = 0; i < 3; ++i) icons.push_back(game->spriteManager->addSprite(icon, SPRITES_NOTIFICATIONS));
        game->world = world = new WorldInstance(game);
        game->party = new Party(game);
        game->screens = new Screens(game);
        game->gui = gui = new testsupport::MessageGui(game->interfaceHost());
        game->localization = new Localization(game);
        // The expected messages are written out in English, so the English strings must be loaded
        // before a meal is run.
        ASSERT_TRUE(game->localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        game->logic = logic = new Logic(game);
        context.set(game);

        captureStdout([&] { member = testsupport::addPartyMember(*game, 100); });
        // The full name appears in the expected messages.
        member->params->setName("Ada Stone");
    }
    // A fresh game for the next case of a table.
    void restart() {
        TearDown();
        // These point into the old game, so they are emptied before it goes. SetUp appends to both
        // lists, and leftovers would shift the sound and icon numbers.
        voices.clear();
        icons.clear();
        // The new game is built before the old one is destroyed. From here until SetUp has run,
        // world, logic and member still point into the old game and must not be used.
        owned = std::make_unique<Game>();
        game = owned.get();
        SetUp();
    }

    // The camp or ship the member is in; a lost one is named by the member but not there.
    Inventory* enter(Place place) {
        switch (place) {
        case Place::Open: return member->inventory;
        case Place::Camp: {
            auto* camp = new Camp();
            camp->game = game;
            camp->id = kCampId;
            // The camp is reached through the world's static objects and the id in the member's
            // parameters, so both have to be set.
            world->staticObjects.push_back(camp);
            member->params->campID = kCampId;
            return &camp->inventory;
        }
        case Place::Ship:
        case Place::ShipJustLanded: {
            auto* ship = new Ship(kShipId);
            ship->game = game;
            game->party->vessels.push_back(ship);
            // This is the only difference between the two ship places. After a landing the ship is
            // in the party's vessels but not yet among the active objects, and the turn has to
            // find it all the same.
            if (place == Place::Ship) logic->registry.activeObjects.push_back(ship);
            member->params->vesselID = kShipId;
            return &ship->inventory;
        }
        // The id is set but no object carries it, so there is no inventory to return. A table row
        // for a lost place must not ask for goods in it, since put would be handed null.
        case Place::LostCamp: member->params->campID = kCampId; return nullptr;
        case Place::LostShip: member->params->vesselID = kShipId; return nullptr;
        }
        return nullptr;
    }
    static InventoryItem* put(Inventory* inventory, const Stock& goods) {
        return inventory->addItem(createInventoryItem(goods.type, goods.param1, 0, goods.amount, 100.0));
    }
    // Uses at() so that a sound number outside the eight placed ones throws instead of reading
    // past the list.
    int plays(int number) const { return voices.at(size_t(number))->plays; }
    float volume(int number) const { return voices.at(size_t(number))->volume; }
    std::vector<std::string> notifications() const {
        std::vector<std::string> texts;
        for (const NotificationText& line : gui->notificationTexts) texts.push_back(line.text);
        return texts;
    }
    // Runs the meal part of a turn for one member and keeps what it prints out of the test log.
    std::string mealOf(Player* who) {
        return captureStdout([&] { logic->eatAndDrink(who); });
    }

    // Has to be declared before game, because members are initialised in the order of declaration
    // and game takes its pointer from here.
    std::unique_ptr<Game> owned = std::make_unique<Game>();
    Game* game = owned.get();
    WorldInstance* world = nullptr;
    Logic* logic = nullptr;
    testsupport::MessageGui* gui = nullptr;
    Player* member = nullptr;
    std::vector<testsupport::FakeVoice*> voices;
    std::vector<SpriteRecord*> icons;
    // Declared last and so destroyed first, while the game it was set to still exists.
    testsupport::GlobalContextScope context;
};

// --- Drinking: the threshold and draught by place, where the water comes from, too little.

struct DrinkCase {
    const char* what;
    Place place;
    double water;
    std::vector<double> ownFlasks;    // in the order they were packed
    double sourceWater;               // fresh water in the camp or ship; < 0: none
    double sourceFlask;               // a flask in the camp or ship; < 0: none
    const char* drunkFrom;            // "own flask" (the last), "source water", "source flask", "" none
    // The amount that must be missing from the item drunk from, and the one named in the message.
    double draught;
};

TEST_F(Meals, DrinksTheDraughtOfItsPlaceFromTheFirstWaterFound) {
    // The search stops at the first kind of source that is there, even if it holds too little. A
    // camp with 1.0 of water gives no draught of 2.5, and the 10.0 in the member's own flask stays
    // untouched.
    const DrinkCase cases[] = {
        {"open at the threshold, flask holds a draught", Place::Open, 20.0, {3.0}, -1, -1, "own flask", 3.0},
        {"open, flask holds too little", Place::Open, 20.0, {2.9}, -1, -1, "", 0.0},
        {"open, not thirsty yet", Place::Open, 20.1, {10.0}, -1, -1, "", 0.0},
        {"open, the last flask packed is used", Place::Open, 5.0, {10.0, 4.0}, -1, -1, "own flask", 3.0},
        {"open, no flask", Place::Open, 5.0, {}, -1, -1, "", 0.0},
        {"camp at its threshold: its water before the flask", Place::Camp, 40.0, {10.0}, 5.0, 4.0, "source water", 2.5},
        {"camp water too little: the flask is not tried", Place::Camp, 40.0, {10.0}, 1.0, -1, "", 0.0},
        {"camp without water: its flask", Place::Camp, 40.0, {10.0}, -1, 4.0, "source flask", 2.5},
        {"camp without water or flask: the own flask", Place::Camp, 40.0, {10.0}, -1, -1, "own flask", 2.5},
        {"camp, not thirsty yet", Place::Camp, 40.1, {10.0}, 5.0, -1, "", 0.0},
        {"ship: its water", Place::Ship, 40.0, {10.0}, 10.0, -1, "source water", 2.5},
        {"the first turn after landing: the ship's water", Place::ShipJustLanded, 40.0, {10.0}, 10.0, -1, "source water", 2.5},
        {"camp gone: sheltered, from the own flask", Place::LostCamp, 40.0, {10.0}, -1, -1, "own flask", 2.5},
        {"ship gone: sheltered, from the own flask", Place::LostShip, 40.0, {10.0}, -1, -1, "own flask", 2.5},
        {"a flask holding no number", Place::Open, 5.0, {testsupport::kNaN}, -1, -1, "", 0.0},
        {"a flask holding less than nothing", Place::Open, 5.0, {-5.0}, -1, -1, "", 0.0},
    };
    for (const DrinkCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + placeName(c.place) + ")");
        restart();

        Inventory* source = enter(c.place);
        member->params->water = c.water;
        // A full member doesn't eat, so the notifications and the dirty flags can only come from
        // drinking.
        member->params->food = 100.0;
        InventoryItem* ownFlask = nullptr;
        // Each flask packed replaces the pointer, so ownFlask ends as the last one. With {10.0,
        // 4.0} that is the 4.0, which goes down to 1.0.
        for (double amount : c.ownFlasks) ownFlask = put(member->inventory, {ITEM_TYPE_FLASK, 0, amount});
        // A negative amount means that no such item is put there. The test also keeps put away
        // from a source that is null.
        InventoryItem* sourceWater = c.sourceWater >= 0 ? put(source, {ITEM_TYPE_FRESH_WATER, 0, c.sourceWater}) : nullptr;
        InventoryItem* sourceFlask = c.sourceFlask >= 0 ? put(source, {ITEM_TYPE_FLASK, 0, c.sourceFlask}) : nullptr;
        const std::string expected = c.drunkFrom;
        InventoryItem* drunk = expected == "own flask"      ? ownFlask
                               : expected == "source water" ? sourceWater
                               : expected == "source flask" ? sourceFlask
                                                            : nullptr;
        std::map<InventoryItem*, double> before;
        // Items the case doesn't have are null and are left out, so the loop after the meal needs
        // no null check.
        for (InventoryItem* item : {ownFlask, sourceWater, sourceFlask})
            if (item) before[item] = item->param3;

        mealOf(member);

        for (auto [item, amount] : before) {
            // A missing number equals nothing, itself included, so such an amount is checked with
            // isnan instead of being compared.
            if (item == drunk) EXPECT_FLOAT_EQ(item->param3, float(amount - c.draught));
            else if (std::isnan(amount)) EXPECT_TRUE(std::isnan(item->param3));
            else EXPECT_FLOAT_EQ(item->param3, float(amount)) << "an item not drunk from changed";
        }
        if (drunk) {
            // Only the rise is checked. How much a draught adds to the member's water is not fixed
            // by this test.
            EXPECT_GT(member->params->water, c.water);
            char line[80];
            std::snprintf(line, sizeof line, "Ada Stone drank %.1f units of water.", c.draught);
            // An ASSERT, because the next line reads the first notification and needs it to exist.
            ASSERT_EQ(notifications(), std::vector<std::string>{line});
            EXPECT_EQ(gui->notificationTexts[0].icon, icons[NOTIFICATION_ICON_DRINK]);
            EXPECT_EQ(plays(4), 1);
            EXPECT_FLOAT_EQ(volume(4), 8.0f);
            EXPECT_TRUE(logic->hudDirty && logic->inventoryDirty);
        } else {
            EXPECT_DOUBLE_EQ(member->params->water, c.water);
            EXPECT_TRUE(notifications().empty());
            EXPECT_EQ(plays(4), 0);
            // Both flags must stay clear. A turn without a draught changes nothing, so it must not
            // ask for a redraw of the windows.
            EXPECT_FALSE(logic->hudDirty || logic->inventoryDirty);
        }
    }
}

// --- Eating: the threshold and largest meal by place, which food counts, amounts that are no
// meal.

struct EatCase {
    const char* what;
    Place place;
    double food;
    std::vector<Stock> pack;
    std::vector<Stock> source; // the camp's or ship's
    // One number tells both the list and the place in it: 0 is the first item of the pack, 100 the
    // first in the camp or ship.
    int eatenIndex;            // into pack, or 100 + index into source; -1 nothing eaten
    double meal;
    // The stack was no larger than a full meal, so the item itself must leave its inventory.
    bool eatenUp;
};

TEST_F(Meals, EatsUpToTheLargestMealOfPreparedFood) {
    // Food that doesn't count is passed over rather than ending the search. A camp holding only
    // raw meat sends the member to its own pack, where the berries go from 5.0 to 2.0.
    const EatCase cases[] = {
        {"open at the threshold", Place::Open, 25.0, {{ITEM_TYPE_BERRIES, 0, 10.0}}, {}, 0, 4.5, false},
        {"open, not hungry yet", Place::Open, 25.1, {{ITEM_TYPE_BERRIES, 0, 10.0}}, {}, -1, 0, false},
        {"open, a small stack is eaten up", Place::Open, 25.0, {{ITEM_TYPE_BERRIES, 0, 2.0}}, {}, 0, 2.0, true},
        {"open, only raw meat", Place::Open, 10.0, {{ITEM_TYPE_MEAT, 0, 5.0}}, {}, -1, 0, false},
        {"spices are never eaten", Place::Open, 10.0, {{ITEM_TYPE_HERBS, kSpices, 5.0}}, {}, -1, 0, false},
        {"healing herbs are", Place::Open, 10.0, {{ITEM_TYPE_HERBS, kHealing, 5.0}}, {}, 0, 4.5, false},
        {"camp at its threshold: its food first", Place::Camp, 35.0, {{ITEM_TYPE_BERRIES, 0, 5.0}}, {{kBread, 0, 10.0}}, 100, 3.0, false},
        {"camp, not hungry yet", Place::Camp, 35.1, {{ITEM_TYPE_BERRIES, 0, 5.0}}, {{kBread, 0, 10.0}}, -1, 0, false},
        {"camp with raw food only: the pack", Place::Camp, 35.0, {{ITEM_TYPE_BERRIES, 0, 5.0}}, {{ITEM_TYPE_MEAT, 0, 10.0}}, 0, 3.0, false},
        {"camp food eaten up", Place::Camp, 35.0, {}, {{kBread, 0, 1.5}}, 100, 1.5, true},
        {"ship: its cargo", Place::Ship, 35.0, {{ITEM_TYPE_BERRIES, 0, 5.0}}, {{ITEM_TYPE_BISCUITS, 0, 10.0}}, 100, 3.0, false},
        {"camp gone: sheltered, from the pack", Place::LostCamp, 35.0, {{ITEM_TYPE_BERRIES, 0, 5.0}}, {}, 0, 3.0, false},
        {"an empty stack", Place::Open, 10.0, {{ITEM_TYPE_BERRIES, 0, 0.0}}, {}, -1, 0, false},
        {"a stack below nothing", Place::Open, 10.0, {{ITEM_TYPE_BERRIES, 0, -2.0}}, {}, -1, 0, false},
        {"a stack holding no number", Place::Open, 10.0, {{ITEM_TYPE_BERRIES, 0, testsupport::kNaN}}, {}, -1, 0, false},
    };
    for (const EatCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + placeName(c.place) + ")");
        restart();

        Inventory* source = enter(c.place);
        // With its water full the member doesn't drink, so whatever is reported or played belongs
        // to the meal.
        member->params->water = 100.0;
        member->params->food = c.food;
        std::vector<InventoryItem*> packed, stored;
        for (const Stock& goods : c.pack) packed.push_back(put(member->inventory, goods));
        for (const Stock& goods : c.source) stored.push_back(put(source, goods));
        InventoryItem* eaten = c.eatenIndex < 0     ? nullptr
                               : c.eatenIndex >= 100 ? stored[size_t(c.eatenIndex - 100)]
                                                     : packed[size_t(c.eatenIndex)];
        // The holder and the type are taken before the meal, because an item that is eaten up
        // can't be read afterwards.
        Inventory* holder = eaten ? eaten->owner : nullptr;
        const int eatenType = eaten ? eaten->type : 0;
        std::map<InventoryItem*, double> before;
        for (InventoryItem* item : packed) before[item] = item->param3;
        for (InventoryItem* item : stored) before[item] = item->param3;

        mealOf(member);

        for (auto [item, amount] : before) {
            if (item == eaten) {
                // Only the pointer is compared here. The amount is read only when some of the
                // stack is left.
                if (c.eatenUp) EXPECT_LT(holder->indexOf(item), 0) << "an eaten-up item stays";
                else EXPECT_FLOAT_EQ(item->param3, float(amount - c.meal));
            } else if (std::isnan(amount)) {
                EXPECT_TRUE(std::isnan(item->param3));
            } else {
                EXPECT_FLOAT_EQ(item->param3, float(amount)) << "an item not eaten changed";
            }
        }
        if (eaten) {
            EXPECT_GT(member->params->food, c.food);
            char line[120];
            // The name is the translated one in lower case, as it stands in the middle of a
            // sentence, for example "Ada Stone ate 4.5 units of berries."
            std::snprintf(line, sizeof line, "Ada Stone ate %.1f units of %s.", c.meal,
                          utf8ToLower(translate(itemDefinition(eatenType).key)).c_str());
            ASSERT_EQ(notifications(), std::vector<std::string>{line});
            EXPECT_EQ(gui->notificationTexts[0].icon, icons[NOTIFICATION_ICON_EAT]);
            EXPECT_EQ(plays(5), 1);
            EXPECT_FLOAT_EQ(volume(5), 22.0f);
            EXPECT_TRUE(logic->hudDirty && logic->inventoryDirty);
        } else {
            EXPECT_DOUBLE_EQ(member->params->food, c.food);
            EXPECT_TRUE(notifications().empty());
            EXPECT_EQ(plays(5), 0);
            // An empty, negative or not-a-number stack must leave no trace at all: no message, no
            // sound, no redraw.
            EXPECT_FALSE(logic->hudDirty || logic->inventoryDirty);
        }
    }
}

TEST_F(Meals, ChoosesAmongTheFoodAtRandomEachAlike) {
    member->params->water = 100.0;
    // The stacks have to outlast the test. Even if all 200 meals of 4.5 came from one of them,
    // that would take 900 of its 1000 units.
    InventoryItem* bread = put(member->inventory, {kBread, 0, 1000.0});
    InventoryItem* berries = put(member->inventory, {ITEM_TYPE_BERRIES, 0, 1000.0});
    // Never eaten although there is plenty. If a turn picked the spices, neither counter would
    // rise and the sum below would fall short of 200.
    put(member->inventory, {ITEM_TYPE_HERBS, kSpices, 1000.0});
    int breadMeals = 0, berryMeals = 0;
    for (int turn = 0; turn < 200; ++turn) {
        // Each meal raises the member's food, so it is set back to keep the member hungry on all
        // 200 turns.
        member->params->food = 0.0;
        const float breadBefore = bread->param3, berriesBefore = berries->param3;
        mealOf(member);
        // The comparison counts as 0 or 1, so a turn adds one to the counter of the stack that
        // shrank.
        breadMeals += bread->param3 < breadBefore;
        berryMeals += berries->param3 < berriesBefore;
    }
    EXPECT_EQ(breadMeals + berryMeals, 200);
    // An even choice gives about 100 each. The limit of 60 leaves wide room for chance but would
    // catch a choice that mostly takes the first item.
    EXPECT_GT(breadMeals, 60);
    EXPECT_GT(berryMeals, 60);
}

TEST_F(Meals, DrinksBeforeEatingInOneTurn) {
    member->params->water = 0.0;
    member->params->food = 0.0;
    put(member->inventory, {ITEM_TYPE_FLASK, 0, 10.0});
    put(member->inventory, {kBread, 0, 10.0});
    mealOf(member);
    // The order of the messages shows the order of the acts. The member is in the open, hence the
    // larger draught and meal.
    const std::vector<std::string> expected = {"Ada Stone drank 3.0 units of water.", "Ada Stone ate 4.5 units of bread."};
    EXPECT_EQ(notifications(), expected);
    EXPECT_EQ(plays(4), 1);
    EXPECT_EQ(plays(5), 1);
}

// A cook is busy at the fire; the dead stay in the party until dismissed.
TEST_F(Meals, NeitherACookNorTheDeadEatOrDrink) {
    for (const char* who : {"cook", "dead"}) {
        SCOPED_TRACE(who);
        restart();
        // With both values at 0 and supplies at hand, another member would drink and eat here, so
        // only the state set below can hold this one back.
        member->params->water = 0.0;
        member->params->food = 0.0;
        InventoryItem* flask = put(member->inventory, {ITEM_TYPE_FLASK, 0, 10.0});
        InventoryItem* bread = put(member->inventory, {kBread, 0, 10.0});
        // The cook is held back by its current action and the dead by a flag in its parameters,
        // two separate conditions that are each tried alone.
        if (std::string(who) == "cook") member->action.actionState = ACTION_COOKING;
        else member->params->flags |= MEMBER_DEAD;
        mealOf(member);
        EXPECT_FLOAT_EQ(flask->param3, 10.0f);
        EXPECT_FLOAT_EQ(bread->param3, 10.0f);
        EXPECT_TRUE(notifications().empty());
    }
}

// The member eating is not the selected one, so the frame would not clear its slots: the meal
// itself must, before anything reads them.
TEST_F(Meals, FoodEatenUpLeavesNoSlotPointingAtIt) {
    Player* selected = nullptr;
    captureStdout([&] { selected = new Player(); });
    selected->game = game;
    selected->id = 101;
    // The new member goes in front, which moves the eating one to index 1, so that selected = 0
    // names someone else.
    game->party->members.insert(game->party->members.begin(), selected);
    game->party->selected = 0;
    member->params->water = 100.0;
    member->params->food = 0.0;
    InventoryItem* knife = put(member->inventory, {ITEM_TYPE_KNIFE, 0, 0.0});
    // 1.0 is less than the 4.5 of a full meal, so the stack is eaten up and its item goes.
    InventoryItem* berries = put(member->inventory, {ITEM_TYPE_BERRIES, 0, 1.0});
    member->quickSlots[2] = berries;
    member->equipment[1] = berries;
    // The knife shares both kinds of slots with the berries, to show that only the entries of the
    // eaten item are cleared.
    member->equipment[0] = knife;
    member->quickSlots[0] = knife;

    mealOf(member);

    EXPECT_EQ(member->inventory->items, std::vector<InventoryItem*>{knife});
    EXPECT_EQ(member->quickSlots[2], nullptr);
    EXPECT_EQ(member->equipment[1], nullptr);
    EXPECT_EQ(member->equipment[0], knife);
    EXPECT_EQ(member->quickSlots[0], knife);
}

// --- Dropping into the storage or cargo around the member.

struct DropCase {
    const char* what;
    Place place;
    std::vector<Stock> pack;
    // Used only when no item is handed over. It may lie past the end, in which case the last item
    // is taken: 9 in a pack of two drops the one at index 1.
    int selected;               // the pack's selected index
    int given;                  // index into pack of the item handed over; -1 none (the selected one)
    std::vector<Stock> stored;  // in the destination before
    int dropped;                // index into pack of the item that leaves; -1 nothing happens
    // If set, the destination keeps its number of items and the first stack grows. Otherwise the
    // dropped item itself is added at the end.
    bool merged;                // it joined the stored stack at index 0
};

// An item joins a stack of its kind if it can be counted together, as with berries: 2.0 dropped on
// 3.0 gives 5.0. Flasks and single pieces stay items of their own even beside one of the same
// type.
TEST_F(Meals, DropsIntoTheStorageOrCargoAroundTheMember) {
    const DropCase cases[] = {
        {"berries join the camp's berries", Place::Camp, {{ITEM_TYPE_BERRIES, 0, 2.0}}, 0, -1, {{ITEM_TYPE_BERRIES, 0, 3.0}}, 0, true},
        {"a given item", Place::Camp, {{kBread, 0, 1.0}, {ITEM_TYPE_KNIFE, 0, 0.0}}, 0, 1, {}, 1, false},
        {"a flask never merges", Place::Camp, {{ITEM_TYPE_FLASK, 0, 2.0}}, 0, -1, {{ITEM_TYPE_FLASK, 0, 5.0}}, 0, false},
        {"a single piece moves itself", Place::Camp, {{ITEM_TYPE_KNIFE, 0, 0.0}}, 0, -1, {{ITEM_TYPE_KNIFE, 0, 0.0}}, 0, false},
        {"into a ship's cargo", Place::Ship, {{ITEM_TYPE_BERRIES, 0, 2.0}}, 0, -1, {{ITEM_TYPE_BERRIES, 0, 3.0}}, 0, true},
        {"a selection past the end drops the last item", Place::Camp, {{kBread, 0, 1.0}, {ITEM_TYPE_KNIFE, 0, 0.0}}, 9, -1, {}, 1, false},
        {"an amount that is no number adds nothing", Place::Camp, {{ITEM_TYPE_BERRIES, 0, testsupport::kNaN}}, 0, -1, {{ITEM_TYPE_BERRIES, 0, 3.0}}, 0, true},
        {"in the open", Place::Open, {{ITEM_TYPE_KNIFE, 0, 0.0}}, 0, -1, {}, -1, false},
        {"camp gone", Place::LostCamp, {{ITEM_TYPE_KNIFE, 0, 0.0}}, 0, -1, {}, -1, false},
        {"ship gone", Place::LostShip, {{ITEM_TYPE_KNIFE, 0, 0.0}}, 0, -1, {}, -1, false},
        {"empty pack", Place::Camp, {}, 0, -1, {}, -1, false},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + placeName(c.place) + ")");
        restart();

        // Out in the open there is nothing to drop into (enter names the pack there).
        Inventory* destination = c.place == Place::Open ? nullptr : enter(c.place);
        std::vector<InventoryItem*> packed, stored;
        for (const Stock& goods : c.pack) packed.push_back(put(member->inventory, goods));
        if (destination)
            for (const Stock& goods : c.stored) stored.push_back(put(destination, goods));
        // Set after the packing, so that adding items can't change the selection the case asks
        // for.
        member->inventory->selectedIndex = c.selected;
        InventoryItem* leaving = c.dropped >= 0 ? packed[size_t(c.dropped)] : nullptr;
        // Read before the drop, because an item that merges into a stack can't be read afterwards.
        const double leavingAmount = leaving ? leaving->param3 : 0.0;
        const double stackBefore = stored.empty() ? 0.0 : stored[0]->param3;

        // Passing null asks dropItem to take the selected item instead.
        const std::string out = captureStdout(
            [&] { logic->dropItem(member, c.given >= 0 ? packed[size_t(c.given)] : nullptr); });

        const bool placed = c.place == Place::Camp || c.place == Place::Ship;
        // The message is due only when there is something to drop and nowhere to put it. An empty
        // pack in a camp does nothing and says nothing.
        EXPECT_EQ(out.find("LOGIC: Can't drop item here") != std::string::npos, !placed && !c.pack.empty()) << out;
        if (!leaving) {
            EXPECT_EQ(member->inventory->items, packed);
            if (destination) EXPECT_EQ(destination->items, stored);
            EXPECT_EQ(plays(3), 0);
            // A refused drop must not ask for a refresh of the screens either.
            EXPECT_FALSE(game->screens->refreshPending);
            EXPECT_FALSE(logic->inventoryDirty);
            continue;
        }
        EXPECT_LT(member->inventory->indexOf(leaving), 0) << "the item stayed in the pack";
        EXPECT_EQ(member->inventory->items.size(), packed.size() - 1);
        if (c.merged) {
            EXPECT_EQ(destination->items, stored);
            // Adding a value that is not a number would spoil the whole stack, so such an amount
            // counts as 0: the item goes and the 3.0 stays.
            EXPECT_FLOAT_EQ(stored[0]->param3, float(stackBefore + (std::isfinite(leavingAmount) ? leavingAmount : 0.0)));
        } else {
            // An ASSERT, because back() below needs at least one item.
            ASSERT_EQ(destination->items.size(), stored.size() + 1);
            // The same object must change hands, not a copy, and its owner has to follow, since
            // the owner tells which inventory an item is in.
            EXPECT_EQ(destination->items.back(), leaving);
            EXPECT_EQ(leaving->owner, destination);
            if (!stored.empty()) EXPECT_FLOAT_EQ(stored[0]->param3, float(stackBefore));
        }
        EXPECT_EQ(plays(3), 1);
        EXPECT_TRUE(game->screens->refreshPending);
        EXPECT_TRUE(logic->inventoryDirty);
    }
}

TEST_F(Meals, ADroppedItemIsNoLongerEquippedOrInAQuickSlot) {
    enter(Place::Camp);
    InventoryItem* knife = put(member->inventory, {ITEM_TYPE_KNIFE, 0, 0.0});
    InventoryItem* berries = put(member->inventory, {ITEM_TYPE_BERRIES, 0, 2.0});
    InventoryItem* bread = put(member->inventory, {kBread, 0, 2.0});
    // Bit 0 is set together with the equipment slot, and the drop has to clear both.
    knife->param2 = 1;
    member->equipment[1] = knife;
    member->quickSlots[4] = knife;
    member->quickSlots[0] = berries;
    member->quickSlots[1] = bread;
    // The world is new, so the camp that enter added is its first static object. Its berries give
    // the dropped ones a stack to join.
    put(&dynamic_cast<Camp*>(world->staticObjects[0])->inventory, {ITEM_TYPE_BERRIES, 0, 1.0});

    captureStdout([&] {
        logic->dropItem(member, knife);
        logic->dropItem(member, berries); // merged into the stored stack: gone altogether
    });

    // The knife can still be read because it moved into the storage as itself. The berries merged,
    // so only the slot that held them is looked at.
    EXPECT_EQ(knife->param2 & 1, 0);
    EXPECT_EQ(member->equipment[1], nullptr);
    EXPECT_EQ(member->quickSlots[4], nullptr);
    EXPECT_EQ(member->quickSlots[0], nullptr);
    // The bread stays in the pack, so clearing the slots must go by item and not empty them all.
    EXPECT_EQ(member->quickSlots[1], bread);
}

// A caller may hand over an item that is not in the member's pack. The drop must then do nothing
// but print a line naming the member, and leave all three inventories as they were.
TEST_F(Meals, AnItemOfAnotherHolderIsNotDropped) {
    Inventory* storage = enter(Place::Camp);
    InventoryItem* mine = put(member->inventory, {ITEM_TYPE_BERRIES, 0, 2.0});
    Inventory elsewhere;
    InventoryItem* foreign = put(&elsewhere, {ITEM_TYPE_BERRIES, 0, 5.0});
    // Berries again, so that a foreign item wrongly accepted would merge and change this amount.
    InventoryItem* stack = put(storage, {ITEM_TYPE_BERRIES, 0, 1.0});

    const std::string out = captureStdout([&] { logic->dropItem(member, foreign); });

    EXPECT_EQ(testsupport::linesContaining(out, "not in Ada Stone's pack"), 1) << out;
    EXPECT_FLOAT_EQ(stack->param3, 1.0f);
    EXPECT_EQ(elsewhere.items, std::vector<InventoryItem*>{foreign});
    EXPECT_EQ(member->inventory->items, std::vector<InventoryItem*>{mine});
}

// The tutorial's lessons need the axe, the flask and the biscuits: they stay with a message
// however the drop comes, picked from the selection, from the item's Drop row or dragged out
// (which hands the item over by name).
TEST_F(Meals, TheTutorialKeepsTheItemsItsLessonsNeed) {
    enum class Route { Selected, DropRow, Dragged };
    struct Case {
        int type;
        Route route;
        bool refused;
    };
    // Each of the four types is tried by each of the three routes. The knife is needed by no
    // lesson and shows that the tutorial doesn't stop drops in general.
    const Case cases[] = {
        {ITEM_TYPE_AXE, Route::Selected, true},     {ITEM_TYPE_FLASK, Route::Selected, true},
        {ITEM_TYPE_BISCUITS, Route::Selected, true}, {ITEM_TYPE_KNIFE, Route::Selected, false},
        {ITEM_TYPE_AXE, Route::DropRow, true},      {ITEM_TYPE_FLASK, Route::DropRow, true},
        {ITEM_TYPE_BISCUITS, Route::DropRow, true},  {ITEM_TYPE_KNIFE, Route::DropRow, false},
        {ITEM_TYPE_AXE, Route::Dragged, true},      {ITEM_TYPE_FLASK, Route::Dragged, true},
        {ITEM_TYPE_BISCUITS, Route::Dragged, true},  {ITEM_TYPE_KNIFE, Route::Dragged, false},
    };
    for (const Case& c : cases) {
        const char* route = c.route == Route::Selected ? " selected" : c.route == Route::DropRow ? " drop row" : " dragged";
        SCOPED_TRACE("type " + std::to_string(c.type) + route);
        restart();
        game->state = STATE_TUTORIAL;
        Inventory* storage = enter(Place::Camp);
        // The only item in the pack, so the route that names no item can only mean this one.
        InventoryItem* item = put(member->inventory, {c.type, 0, c.type == ITEM_TYPE_FLASK ? 5.0 : 0.0});

        captureStdout([&] {
            if (c.route == Route::Selected) {
                logic->dropItem(member, nullptr);
            } else if (c.route == Route::Dragged) {
                logic->dropItem(member, item);
            } else {
                // This route hands over neither the member nor the item, just a row with the
                // action number. The refusal therefore has to hold behind the row's handler as
                // well as for direct calls.
                gui::ListDataItem row("Drop", 0, 0);
                row.iValue1 = ITEM_ACTION_DROP;
                logic->handleItemAction(&row);
            }
        });

        if (c.refused) {
            // Exactly one message, also on the row's route, where a check made both in the handler
            // and in the drop would show it twice.
            ASSERT_EQ(gui->messages.size(), 1u);
            EXPECT_EQ(gui->messages[0].first, translate("tut_cannot_drop_needed_item"));
            // Without this, a key with no text could pass the comparison above by being empty on
            // both sides.
            EXPECT_FALSE(gui->messages[0].first.empty());
            EXPECT_FLOAT_EQ(gui->messages[0].second, 0.16f);
            EXPECT_EQ(member->inventory->items, std::vector<InventoryItem*>{item});
            EXPECT_TRUE(storage->items.empty());
        } else {
            EXPECT_TRUE(gui->messages.empty());
            EXPECT_EQ(storage->items, std::vector<InventoryItem*>{item});
        }
    }
}

} // namespace
