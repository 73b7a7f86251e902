// Fights on the local map: engaging, the damage of one attack, missiles, the animals' combat
// turns, ending fights and the battle music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeAudio.h"
#include "GlobalContextScope.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "SectorIsland.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/AudioDevice.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Combat.h"
#include "exploration/rules/FrameUpdate.h"
#include "exploration/rules/Turns.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/Widget.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

// Item type numbers passed to createInventoryItem. The expected damages and costs in the tables
// below belong to these particular types, so swapping a number here means working the expectations
// out again.
constexpr int kItemSword = 11;
constexpr int kItemBow = 12;
constexpr int kItemCrossbow = 13;
constexpr int kItemGreatSword = 15;
constexpr int kItemHalberd = 18;
constexpr int kItemDagger = 19;
constexpr int kItemKnife = 10;
constexpr int kItemMailArmour = 33;

// Logic with one behaviour replaced: a request to rebuild the action list is counted and goes no
// further. A test can thus check that a rebuild was asked for, and an availableActions list it
// fills by hand is not overwritten through this call.
class FightLogic : public Logic {
public:
    using Logic::Logic;
    void refreshAvailableActions(bool select) override { ++actionRefreshes; }
    int actionRefreshes = 0;
};

// Tiles are 32 units wide and the centre lies 16 in, so tile (3, 6) gives (112, 208). Placing two
// objects with the same tile numbers puts them on exactly the same point, which the melee tests
// rely on.
sf::Vector2f fightTileCentre(int x, int y) { return {float(x * 32 + 16), float(y * 32 + 16)}; }

// Returns a reference to the object's combat flags, so a test can both preset them and read them
// back. The value is a set of bits: COMBAT_ENGAGED, COMBAT_ACTED and COMBAT_TARGETED can be
// combined, and 0 means the object is in no fight.
int32_t& fightWord(MapObject* object) { return object->stateWords[stateword::kCombat]; }

// Fixture with a whole Game wired to a fake audio device and a GUI that records messages and
// floating texts. There is no map or path finder until a test calls buildIsland, so same-tile
// fights work right away, while an attacker that would have to walk finds no way and lets go.
class Combat : public ::testing::Test {
protected:
    void SetUp() override {
        // Hit chances, chase times and the energy cost of two weapons draw on rand, so the fixed
        // seed makes a run repeatable.
        std::srand(1);
        context.set(&game);
        game.state = STATE_EXPLORATION;
        game.config = new ConfigStore();
        game.config->loadDefaults();
        // The battle tune depends on this setting. It is read when a fight starts, which is why
        // one test can still switch it to "no" after SetUp has finished.
        game.config->setValue("music", "yes");
        game.soundManager = new SoundManager(&game, std::make_unique<testsupport::FakeDevice>());
        // Opens each stream that exists among the first 20 indexes and skips the ones for which
        // getMusic returns null, so the tests can watch tracks start and stop without sound files.
        for (int stream = 0; stream < 20; ++stream)
            if (MusicStream* music = game.soundManager->getMusic(stream)) music->open("stream");
        game.gui = gui = new testsupport::MessageGui(game.interfaceHost());
        game.viewport = new Viewport(&game, 0.0f, 0.0f, 640, 480, 1);
        game.particles = new ParticleSystem(&game);
        game.world = world = new testsupport::SectorIslandWorld(&game);
        world->setWorldSize(Map::kSectorTiles, Map::kSectorTiles);
        game.party = new Party(&game);
        game.logic = logic = new FightLogic(&game);
    }
    void TearDown() override {
        // The map belongs to the fixture's island pointer, which is declared after game and
        // therefore destroyed before it. Clearing the world's pointer first keeps the world from
        // holding a destroyed map while the game is torn down.
        world->map = nullptr;
    }
    // Land everywhere, with the path finder's graph over it.
    void buildIsland() {
        // The callback sets up the tiles of the map: uniform land at one height, so no water or
        // slope gets in the way of a path between two test objects.
        island = testsupport::makeSectorMap(game, [](SMapTile& t) {
            t.land = 1;
            t.height = 1;
        });
        world->map = island.get();
        game.pathFinder = new PathFinder(&game);
        game.pathFinder->build({island.get()});
    }

    // Ids count up from 100 with the size of the party, so they start over at 100 after the party
    // is cleared. The defaults, strength 5 and level 1, make a bare-handed blow worth 5 damage, a
    // figure several tests use directly.
    Player* addMember(int x, int y, int strength = 5, int level = 1) {
        Player* m = testsupport::addPartyMember(game, 100 + int(game.party->members.size()), fightTileCentre(x, y).x,
                                                fightTileCentre(x, y).y);
        m->params->attributes[ATTRIBUTE_STRENGTH] = uint8_t(strength);
        m->params->level = uint8_t(level);
        m->params->flags |= MEMBER_ACTIVE;
        return m;
    }
    // The animal gets its game pointer by hand because it is built outside the world's own code.
    // Its health of 100 lets expectations be written as what is left after a blow: 76 after a
    // bear's 24, for example.
    Animal* addAnimal(int x, int y, uint8_t species = ANIMAL_BEAR) {
        auto* a = new Animal(species);
        a->game = &game;
        a->id = 500 + world->getAnimalCount();
        a->health = 100.0f;
        a->setPosition(fightTileCentre(x, y).x, fightTileCentre(x, y).y);
        world->queueAnimal(a);
        return a;
    }
    // The same item pointer goes into both the inventory and the equipment slot. Slots 0 and 1 are
    // the two hands; the armour test uses slot 2.
    static InventoryItem* equip(Player* m, int type, int slot) {
        InventoryItem* item = createInventoryItem(type, 0, 1, 0.0, 100.0);
        m->inventory->addItem(item);
        m->equipment[slot] = item;
        return item;
    }
    // The skill is learned first and its level overwritten afterwards, so the final level is the
    // one asked for, whatever learnSkill sets.
    static void teach(Player* m, int skill, int level) {
        m->params->learnSkill(skill);
        m->params->skillLevels[skill] = uint8_t(level);
    }
    // The damage the attacker's one attack deals to its target.
    double strike(MapObject* attacker, MapObject* target) {
        // Sets the target directly and resolves the attack, skipping engageTarget with its checks,
        // its missile and its link between the two sides. Health is read through the target
        // parameter before and after, since resolveAttack may clear attacker->target. A miss, or
        // an attack that does not take place, gives exactly 0.
        attacker->target = target;
        const double before = healthOf(target);
        logic->combat.resolveAttack(*logic, attacker);
        return before - healthOf(target);
    }
    static double healthOf(MapObject* object) {
        // Animals and members keep their health in different places. Whatever is not an Animal is
        // taken to be a Player without a check, so pass no other kind of object.
        if (auto* animal = dynamic_cast<Animal*>(object)) return animal->health;
        return static_cast<Player*>(object)->params->health;
    }
    // The cast holds because SetUp built the sound manager on the fake device. The result is null
    // if the manager has no stream of that index.
    testsupport::FakeMusic* music(int stream) {
        return static_cast<testsupport::FakeMusic*>(game.soundManager->getMusic(stream));
    }
    testsupport::FakeMusic* battle() { return music(MUSIC_COMBAT); }
    // Looks up the current track at the moment of the call. A test that compares play counts over
    // time should keep the pointer, as the current index could move on.
    testsupport::FakeMusic* playlistTrack() { return music(game.soundManager->getCurrentTrack()); }
    // Needs at least one floating text: back() on an empty list is undefined, so call it after an
    // attack that showed something.
    const FloatingText& lastFloatingText() { return *gui->floatingTexts.back(); }

    // Declared first and so destroyed last, after the map and the global context scope. The raw
    // pointers below refer to the same objects that SetUp handed to the game, kept here under
    // their test types to reach the recorded data.
    Game game;
    testsupport::MessageGui* gui = nullptr;
    testsupport::SectorIslandWorld* world = nullptr;
    FightLogic* logic = nullptr;
    std::unique_ptr<Map> island;
    testsupport::GlobalContextScope context;
};

// --- The damage of one attack.

TEST_F(Combat, MeleeDamageFollowsWeaponsSkillsAndArmour) {
    // One fighter's setup and the damage its single blow should do. Strength and level count for
    // bare hands, while the armed rows all use strength 5 and level 1 and vary the weapons and
    // skills.
    struct Case {
        const char* what;
        int strength, level;
        std::vector<std::pair<int, int>> weapons; // item type, hand
        std::vector<std::pair<int, int>> skills;  // skill, level
        double damage;
    };
    // The products are left unmultiplied so that each factor shows. The sword's 21 with martial
    // arms 2 becomes 21 * 1.12 = 23.52. Heavy arms at level 1 lowers the great sword from 30 to
    // 27.3, so learning it at first costs damage. Two weapons start from 22.5 and multiply in the
    // factor of each weapon's own skill: 22.5 * 1.084 * 1.046 is about 25.51.
    const Case cases[] = {
        {"sword, no martial skill", 5, 1, {{kItemSword, 0}}, {}, 21.0},
        {"sword in the other hand", 5, 1, {{kItemSword, 1}}, {}, 21.0},
        {"sword, martial arms 2", 5, 1, {{kItemSword, 0}}, {{SKILL_MARTIAL_ARMS, 2}}, 21.0 * (0.98 + 0.14)},
        {"knife, light arms 1", 5, 1, {{kItemKnife, 0}}, {{SKILL_LIGHT_ARMS, 1}}, 6.0 * (0.95 + 0.068)},
        {"halberd, pole arms 1", 5, 1, {{kItemHalberd, 0}}, {{SKILL_POLE_ARMS, 1}}, 24.0 * 1.06},
        {"great sword, heavy arms 1", 5, 1, {{kItemGreatSword, 0}}, {{SKILL_HEAVY_ARMS, 1}}, 30.0 * 0.91},
        {"great sword, heavy arms not learned", 5, 1, {{kItemGreatSword, 0}}, {}, 30.0},
        {"bare hands", 4, 2, {}, {}, 5.0},
        {"bare hands, unarmed 2", 4, 2, {}, {{SKILL_UNARMED, 2}}, 5.5},
        {"sword and dagger", 5, 1, {{kItemSword, 0}, {kItemDagger, 1}}, {}, 0.45 * 10 * 5},
        {"sword and dagger, dual 1", 5, 1, {{kItemSword, 0}, {kItemDagger, 1}}, {{SKILL_DUAL_WIELDING, 1}}, 22.5 * 1.14},
        {"sword and dagger, martial 2 and light 1",
         5,
         1,
         {{kItemSword, 0}, {kItemDagger, 1}},
         {{SKILL_MARTIAL_ARMS, 2}, {SKILL_LIGHT_ARMS, 1}},
         22.5 * 1.084 * 1.046},
    };
    // Each case uses its own column, so its member and bear share a tile with nobody from an
    // earlier case. The column advances when the bear is placed, after the member has already used
    // it.
    int x = 0;
    for (const Case& c : cases) {
        Player* m = addMember(x, 3, c.strength, c.level);
        for (auto [type, hand] : c.weapons) equip(m, type, hand);
        for (auto [skill, level] : c.skills) teach(m, skill, level);
        Animal* bear = addAnimal(x++, 3);
        EXPECT_NEAR(strike(m, bear), c.damage, 1e-3) << c.what;
        // Kind 0 is the damage text, whose value must agree with the health lost; a miss shows
        // kind 2 instead.
        EXPECT_EQ(lastFloatingText().kind, 0) << c.what;
        EXPECT_NEAR(lastFloatingText().value, c.damage, 1e-3) << c.what;
        EXPECT_FLOAT_EQ(lastFloatingText().y, bear->y - 8.0f * float(scaleFactor())) << c.what;
    }
}

TEST_F(Combat, AMeleeStrikeCostsEnergyLessWithStaminaAndTrainsTheWeaponsSkill) {
    Player* m = addMember(3, 3);
    // Ten points of stamina take 0.36 off the sword's 2.4, leaving 2.04, of which 0.6 is charged:
    // 1.224 energy for the blow.
    m->params->attributes[ATTRIBUTE_STAMINA] = 10;
    equip(m, kItemSword, 0);
    Animal* bear = addAnimal(3, 3);
    const double energy = m->params->energy;
    strike(m, bear);
    // Decreasing energy takes 0.6 of the amount outside the tutorial.
    EXPECT_NEAR(energy - m->params->energy, 0.6 * (2.4 - 0.36), 1e-4);
    // Practice goes to the skill of the weapon in hand even though the member has not learned it,
    // and a skill for other weapons must stay at exactly zero.
    EXPECT_GT(m->params->skillProgress[SKILL_MARTIAL_ARMS], 0.0);
    EXPECT_EQ(m->params->skillProgress[SKILL_LIGHT_ARMS], 0.0);
}

// What one strike costs by what the hands hold, less 0.036 per point of stamina, of which
// 0.6 is taken outside the tutorial; two weapons cost 5 and a random hundredth up to 0.39.
TEST_F(Combat, AStrikeCostsTheEnergyOfWhatTheHandsHold) {
    // The cost is given as a range because fighting with two weapons has a random part. For the
    // other rows both ends are equal and the check becomes an exact one.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> weapons; // item type, hand
        bool unarmedLearned;
        double least, most; // the cost before stamina
    };
    const Case cases[] = {
        {"one sword", {{kItemSword, 0}}, false, 2.4, 2.4},
        {"sword and dagger", {{kItemSword, 0}, {kItemDagger, 1}}, false, 5.0, 5.39},
        {"bare hands", {}, false, 1.8, 1.8},
        {"bare hands, unarmed learned", {}, true, 1.62, 1.62},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several seeds sample the random part of the two-weapon cost. Each round adds a new
        // member and bear in a new column, so energy spent in one round does not affect the next.
        for (int seed : {1, 2, 3}) {
            std::srand(unsigned(seed));
            Player* m = addMember(x, 3);
            m->params->attributes[ATTRIBUTE_STAMINA] = 10;
            for (auto [type, hand] : c.weapons) equip(m, type, hand);
            if (c.unarmedLearned) teach(m, SKILL_UNARMED, 1);
            Animal* bear = addAnimal(x++, 3);
            const double energy = m->params->energy;
            strike(m, bear);
            const double cost = energy - m->params->energy;
            // Both limits go through the same steps as the real cost. For sword and dagger they
            // are 0.6 * (5.0 - 0.36) = 2.784 and 0.6 * (5.39 - 0.36) = 3.018; bare hands drop from
            // 0.864 to 0.756 once unarmed is learned.
            EXPECT_GE(cost, 0.6 * (c.least - 0.36) - 1e-4);
            EXPECT_LE(cost, 0.6 * (c.most - 0.36) + 1e-4);
        }
    }
}

TEST_F(Combat, ABallisticHitScalesWithLevelPerceptionAndTheWeaponInTheFirstHandHolding) {
    // The hand varies as well as the weapon: the second row holds the crossbow in hand 1 with hand
    // 0 empty, so the damage must come from whichever hand holds the weapon.
    struct Case {
        int level, perception, hand, weapon;
        double damage;
    };
    // Damage is 0.7 * level * perception * the weapon's factor, 4 for the bow and 7 for the
    // crossbow: 28 for the first row and 39.2 for the second.
    const Case cases[] = {{2, 5, 0, kItemBow, 0.7 * 2 * 5 * 4}, {1, 8, 1, kItemCrossbow, 0.7 * 1 * 8 * 7}};
    for (const Case& c : cases) {
        Player* m = addMember(3, 3, 5, c.level);
        m->params->attributes[ATTRIBUTE_PERCEPTION] = uint8_t(c.perception);
        // At level 4 every shot hits, so the damage can be checked from a single attack.
        teach(m, SKILL_BALLISTIC_ARMS, 4);
        equip(m, c.weapon, c.hand);
        // From (3, 3) to (6, 7) is 3 tiles across and 4 down, hence the distance of 5 in the
        // practice check: 9.2 * 0.72 = 6.624.
        Animal* bear = addAnimal(6, 7);
        EXPECT_NEAR(strike(m, bear), c.damage, 1e-3) << c.weapon;
        // Practice by the distance: 5 tiles away, plus 4.2, slowed by 28 % at level 4.
        EXPECT_NEAR(m->params->skillProgress[SKILL_BALLISTIC_ARMS], (5.0 + 4.2) * 0.72, 1e-6);
    }
}

TEST_F(Combat, BallisticShotsHitAsOftenAsTheSkillLevelAllows) {
    struct Case {
        int level;
        double chance;
    };
    // Level 0 stands for the skill not being learned, which still leaves one shot in four. From
    // level 4 on the chance is 1, and level 7 checks that going higher changes nothing.
    const Case cases[] = {{0, 1.0 / 4}, {1, 1.0 / 3}, {2, 2.0 / 3}, {3, 6.0 / 7}, {4, 1.0}, {7, 1.0}};
    constexpr int kShots = 1200;
    for (const Case& c : cases) {
        // A seed for each level keeps its count repeatable and independent of how many random
        // numbers the earlier levels used.
        std::srand(7 + c.level);
        Player* m = addMember(3, 3);
        m->params->attributes[ATTRIBUTE_PERCEPTION] = 5;
        equip(m, kItemBow, 0);
        Animal* bear = addAnimal(5, 3);
        // A hit does 0.7 * 1 * 5 * 4 = 14, so even 1200 hits take 16,800 and the bear outlives the
        // count. With much more health, a loss of 14 would begin to vanish in float rounding.
        bear->health = 1e6f; // small enough that a float still shows every hit
        int hits = 0;
        testing::internal::CaptureStdout(); // a line of practice for every shot
        for (int shot = 0; shot < kShots; ++shot) {
            // Each shot from the same skill: the practice must not lift the level mid-count.
            m->params->clearSkills();
            // Progress and level are zeroed by hand after clearSkills, so level 0 is really tested
            // as not learned; the other levels are then taught afresh.
            m->params->skillProgress[SKILL_BALLISTIC_ARMS] = 0.0;
            m->params->skillLevels[SKILL_BALLISTIC_ARMS] = 0;
            if (c.level > 0) teach(m, SKILL_BALLISTIC_ARMS, c.level);
            if (strike(m, bear) > 0.0) ++hits;
        }
        testing::internal::GetCapturedStdout();
        // A certain hit is compared exactly, since even one miss in 1200 would be wrong. The lower
        // chances are random and need a tolerance.
        if (c.chance == 1.0)
            EXPECT_EQ(hits, kShots) << c.level;
        else // five standard deviations apart from the neighbouring levels' chances
            EXPECT_NEAR(double(hits) / kShots, c.chance, 0.045) << c.level;
    }
}

TEST_F(Combat, AMissShowsTheMissTextAndStillEndsTheTurn) {
    Player* m = addMember(3, 3);
    m->params->attributes[ATTRIBUTE_PERCEPTION] = 5;
    equip(m, kItemBow, 0);
    Animal* bear = addAnimal(5, 3);
    bool missed = false;
    // Without the skill about three shots in four miss, so 40 tries are far more than needed. The
    // loop stops at the first miss, which leaves that shot's text and flags as the last ones to
    // inspect.
    for (int shot = 0; shot < 40 && !missed; ++shot) {
        // Resetting the flags before each shot removes the COMBAT_ACTED left by an earlier hit, so
        // the flag checked below must come from the shot that missed.
        fightWord(m) = COMBAT_ENGAGED;
        if (strike(m, bear) == 0.0) missed = true;
    }
    ASSERT_TRUE(missed);
    EXPECT_EQ(lastFloatingText().kind, 2);
    EXPECT_FLOAT_EQ(lastFloatingText().y, bear->y - 8.0f * float(scaleFactor()));
    EXPECT_EQ(fightWord(m) & COMBAT_ACTED, COMBAT_ACTED);
    // Resolving the attack lets go of the target but remembers it as the previous one, just as
    // after a hit, so the fight can be taken up again next turn.
    EXPECT_EQ(m->target, nullptr);
    EXPECT_EQ(m->previousTarget, bear);
}

TEST_F(Combat, AnAnimalStrikesOnlyFromItsTargetsTile) {
    Player* m = addMember(3, 3);
    Animal* bear = addAnimal(4, 3);
    // A known value makes it visible that a refused strike does not extend the chase.
    bear->chaseTimer = 20.0f;
    EXPECT_EQ(strike(bear, m), 0.0);
    EXPECT_TRUE(gui->floatingTexts.empty());
    EXPECT_EQ(bear->target, m) << "nothing at all happens off the tile";
    EXPECT_EQ(bear->chaseTimer, 20.0f);

    struct Case {
        uint8_t species;
        bool mail;
        double damage;
    };
    // Mail in slot 2 takes 30 % off the bear's blow: 24 * 0.7 = 16.8. Species is the other thing
    // that varies, with the wolf at 15.
    const Case cases[] = {{ANIMAL_BEAR, false, 24.0}, {ANIMAL_BEAR, true, 16.8}, {ANIMAL_WOLF, false, 15.0}};
    for (const Case& c : cases) {
        Player* target = addMember(6, 6);
        if (c.mail) equip(target, kItemMailArmour, 2);
        Animal* animal = addAnimal(6, 6, c.species);
        // Even the smallest gain, 95 + 10, passes 100, so the limit applies whatever the random
        // draw.
        animal->chaseTimer = 95.0f;
        EXPECT_NEAR(strike(animal, target), c.damage, 1e-4) << int(c.species) << c.mail;
        EXPECT_EQ(animal->chaseTimer, 100.0f) << "the chase grows by 10-16 s, at most to 100";
    }
    Animal* wolf = addAnimal(8, 8, ANIMAL_WOLF);
    Player* other = addMember(8, 8);
    // Starting low shows the gain itself without the limit: 20 + 10 = 30 at least and 20 + 15.9 =
    // 35.9 at most.
    wolf->chaseTimer = 20.0f;
    strike(wolf, other);
    EXPECT_GE(wolf->chaseTimer, 30.0f);
    EXPECT_LE(wolf->chaseTimer, 35.9f + 1e-4f);
}

TEST_F(Combat, AStruckAnimalStrikesBackAndItsOtherAttackersMayActAgain) {
    Player* m = addMember(3, 3);
    Player* second = addMember(3, 3);
    Animal* bear = addAnimal(3, 3);
    bear->opponents = {m, second};
    // The second attacker has already used its turn. The blow struck by m should give that turn
    // back, which is visible because the flag is set beforehand.
    fightWord(second) = COMBAT_ENGAGED | COMBAT_ACTED;
    fightWord(m) = COMBAT_ENGAGED;
    strike(m, bear);
    EXPECT_EQ(bear->attackTimer, 0.9f);
    EXPECT_GE(bear->chaseTimer, 70.0f);
    EXPECT_LE(bear->chaseTimer, 99.9f + 1e-4f);
    // Being struck frees the bear to act. COMBAT_ACTED is also lifted from its other attacker,
    // while the one that just struck keeps it, so clearing the flag for all attackers after
    // marking the striker would break the order of turns.
    EXPECT_EQ(fightWord(bear) & (COMBAT_ACTED | COMBAT_TARGETED), 0);
    EXPECT_EQ(fightWord(second), COMBAT_ENGAGED);
    EXPECT_EQ(fightWord(m) & COMBAT_ACTED, COMBAT_ACTED);
    EXPECT_FLOAT_EQ(logic->combat.combatTimer, 0.8f);
    EXPECT_EQ(logic->hudDirty, 1);
    // The shake is random between 0.25 and 0.39; the limits are a thousandth wider on both sides
    // to allow for float rounding.
    EXPECT_GT(game.viewport->shakeIntensity, 0.249f);
    EXPECT_LT(game.viewport->shakeIntensity, 0.391f);
}

TEST_F(Combat, AKilledAnimalLeavesEveryFightAndTheActionsAreRebuilt) {
    Player* m = addMember(3, 3);
    Player* second = addMember(4, 3);
    Animal* bear = addAnimal(3, 3);
    equip(m, kItemSword, 0);
    // The second member is linked in both directions without striking, so it shows that a kill
    // also frees the fighters who did not deal the blow.
    second->target = bear;
    bear->addOpponent(second);
    fightWord(second) = COMBAT_ENGAGED;
    bear->health = 10.0f;
    // Killed by this blow (set ahead, so the check needs no particular death rule).
    bear->stateFlags |= ANIMAL_DEAD;
    fightWord(m) = COMBAT_ENGAGED;
    bear->addOpponent(m);
    strike(m, bear);
    EXPECT_TRUE(bear->opponents.empty());
    EXPECT_EQ(fightWord(bear), 0);
    for (Player* p : {m, second}) {
        EXPECT_EQ(p->target, nullptr);
        EXPECT_TRUE(std::find(bear->opponents.begin(), bear->opponents.end(), p) == bear->opponents.end());
    }
    // After an ordinary blow the previous target is remembered. After a kill it has to be null, or
    // the member would later turn back to a dead animal.
    EXPECT_EQ(m->previousTarget, nullptr);
    // One rebuild for the whole kill, however many fighters were released from it.
    EXPECT_EQ(logic->actionRefreshes, 1);
}

TEST_F(Combat, AKilledMemberEndsTheFightsAgainstItsKiller) {
    Player* victim = addMember(3, 3);
    Player* avenger = addMember(5, 5);
    Animal* bear = addAnimal(3, 3);
    // Less than the bear's 24, so this blow kills the member.
    victim->params->health = 10.0;
    // The avenger stands on another tile and takes no part in the blow. It is there to show that
    // the killer's own attackers are released too.
    bear->addOpponent(avenger);
    avenger->target = bear;
    fightWord(avenger) = COMBAT_ENGAGED | COMBAT_ACTED;
    victim->addOpponent(bear);
    strike(bear, victim);
    EXPECT_TRUE(victim->isDead());
    EXPECT_EQ(avenger->target, nullptr);
    // The killer is still alive, so unlike after an animal's death it stays remembered as the
    // previous target.
    EXPECT_EQ(avenger->previousTarget, bear);
    EXPECT_TRUE(bear->opponents.empty());
    EXPECT_TRUE(victim->opponents.empty());
    EXPECT_EQ(bear->target, nullptr);
}

// --- Engaging.

TEST_F(Combat, ABowIsRefusedOnTheTargetsTileAndResolvesOnlyOnArrivalFromFurther) {
    Player* m = addMember(3, 3);
    m->params->attributes[ATTRIBUTE_PERCEPTION] = 5;
    // Level 4 makes each shot a sure hit, so the damage after the missile's arrival can be checked
    // exactly.
    teach(m, SKILL_BALLISTIC_ARMS, 4);
    equip(m, kItemBow, 0);
    Animal* near = addAnimal(3, 3);
    logic->engageTarget(m, near);
    ASSERT_EQ(gui->messages.size(), 1u);
    EXPECT_EQ(gui->messages[0].first, "Ranged weapons are ineffective on such close range. Switch to a melee weapon or move "
                                "further away from the target.");
    EXPECT_FLOAT_EQ(gui->messages[0].second, 0.16f);
    EXPECT_TRUE(game.particles->projectiles.empty());
    EXPECT_EQ(near->health, 100.0f);
    // A refused shot does not use up the turn: the member may switch weapons or move and then
    // attack.
    EXPECT_EQ(fightWord(m) & COMBAT_ACTED, 0);

    Player* archer = addMember(3, 6);
    archer->params->attributes[ATTRIBUTE_PERCEPTION] = 5;
    archer->params->attributes[ATTRIBUTE_STAMINA] = 10;
    teach(archer, SKILL_BALLISTIC_ARMS, 4);
    equip(archer, kItemBow, 0);
    // Three tiles away, so the bow is allowed and the attack splits into a release now and a hit
    // on arrival.
    Animal* far = addAnimal(3, 9);
    const double energy = archer->params->energy;
    logic->engageTarget(archer, far);
    ASSERT_EQ(game.particles->projectiles.size(), 1u);
    const Projectile& shot = *game.particles->projectiles[0];
    EXPECT_EQ(shot.kind, 0);
    EXPECT_EQ(shot.arcHeight, 18.0f);
    EXPECT_EQ(sf::Vector2f(shot.fromX, shot.fromY), fightTileCentre(3, 6));
    EXPECT_EQ(sf::Vector2f(shot.toX, shot.toY), fightTileCentre(3, 9));
    EXPECT_EQ(shot.source, archer);
    EXPECT_EQ(shot.delegate, logic);
    // Energy is paid when the arrow leaves. A shot costs 1.9, less 0.35 for ten points of stamina,
    // and 0.6 of the remaining 1.55 is charged: 0.93.
    EXPECT_NEAR(energy - archer->params->energy, 0.6 * (1.9 - 0.35), 1e-4);
    EXPECT_EQ(fightWord(archer), COMBAT_ENGAGED | COMBAT_ACTED);
    // The target has to be kept while the missile is in the air, because its arrival resolves the
    // attack on whatever the archer targets at that moment.
    EXPECT_EQ(archer->target, far);
    EXPECT_EQ(far->health, 100.0f) << "nothing lands before the missile";
    EXPECT_EQ(battle()->status, AudioStatus::Playing);

    // The next order waits for the turn.
    testing::internal::CaptureStdout();
    // COMBAT_ACTED is still set from the first shot, so this order neither releases a second arrow
    // nor charges for one.
    logic->engageTarget(archer, far);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "waiting turn...\n");
    EXPECT_EQ(game.particles->projectiles.size(), 1u);

    // Nothing moves the missile in this test, so its arrival is reported by hand. The hit then
    // does 0.7 * 1 * 5 * 4 = 14 and leaves 86.
    logic->projectileArrived(game.particles->projectiles[0].get());
    EXPECT_NEAR(far->health, 100.0f - 0.7f * 5 * 4, 1e-4);
}

TEST_F(Combat, OnlyAMembersMissileResolvesAnAttack) {
    Player* m = addMember(3, 3);
    Animal* bear = addAnimal(3, 3);
    Animal* wolf = addAnimal(5, 5, ANIMAL_WOLF);
    // The member is ready to strike the bear on its own tile, so an attack wrongly resolved for it
    // would show up as a floating text.
    m->target = bear;
    wolf->target = m;
    Projectile fromAnimal;
    fromAnimal.source = wolf;
    // Has no source, as a missile does once its shooter has been withdrawn from the game; the null
    // projectile after it is the third input that must be ignored.
    Projectile orphan;
    logic->projectileArrived(&fromAnimal);
    logic->projectileArrived(&orphan);
    logic->projectileArrived(nullptr);
    EXPECT_TRUE(gui->floatingTexts.empty());
    EXPECT_EQ(wolf->target, m);
}

TEST_F(Combat, EngagingWithoutATargetPicksTheNearestOpponent) {
    Animal* bear = addAnimal(10, 10);
    Player* far = addMember(14, 10);
    Player* nearA = addMember(11, 11);
    Player* nearB = addMember(12, 10); // as near as nearA: the first one listed wins
    // The farthest member is listed first, so simply taking the first entry would give the wrong
    // one. Counted in tile steps the distances are 4, 2 and 2.
    bear->opponents = {far, nearA, nearB};
    testing::internal::CaptureStdout();
    logic->engageTarget(bear, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("source->getAttackerCount() = 3\n"), std::string::npos);
    EXPECT_EQ(bear->target, nullptr) << "no path there: disengaged again";
    // The choice is read from previousTarget, since letting go again has already emptied target.
    EXPECT_EQ(bear->previousTarget, nearA);

    // No opponents: only the previous target is let go.
    Animal* wolf = addAnimal(20, 20, ANIMAL_WOLF);
    Player* old = addMember(21, 20);
    // The link runs one way here: the wolf remembers the member and the member lists the wolf as
    // its opponent. Letting go must clean up the member's side as well, including its flags, as
    // nobody else fights it.
    wolf->previousTarget = old;
    old->opponents = {wolf};
    fightWord(old) = COMBAT_TARGETED;
    logic->engageTarget(wolf, nullptr);
    EXPECT_TRUE(old->opponents.empty());
    EXPECT_EQ(fightWord(old), 0);
}

TEST_F(Combat, MembersThatCannotBeFoughtEndTheFight) {
    // A way in which a member stops being a possible target. The function changes the member
    // before the fight is set up, so each case is the same except for that one condition.
    struct Case {
        const char* what;
        std::function<void(Player*)> make;
    };
    const Case cases[] = {
        {"dead", [](Player* p) { p->params->flags |= MEMBER_DEAD; }},
        {"in a camp", [](Player* p) { p->params->campID = 4; }},
        {"aboard", [](Player* p) { p->params->vesselID = 2; }},
        {"swimming", [](Player* p) { p->swimming = 1; }},
        {"in the cave", [](Player* p) { p->layer = LAYER_CAVE; }},
    };
    for (const Case& c : cases) {
        Player* m = addMember(3, 3);
        Animal* bear = addAnimal(3, 3);
        c.make(m);
        m->addOpponent(bear);
        bear->target = m;
        // Set as well as target, because an opponent that cannot be fought must not be remembered;
        // a plain disengage would keep it here.
        bear->previousTarget = m;
        fightWord(m) = COMBAT_TARGETED;
        // A value that engageTarget would not leave by itself, so the 0.8 found afterwards must
        // have been set by this call, even though no blow was struck.
        logic->combat.combatTimer = -1.0f;
        logic->engageTarget(bear, m);
        EXPECT_EQ(bear->target, nullptr) << c.what;
        EXPECT_EQ(bear->previousTarget, nullptr) << c.what;
        EXPECT_TRUE(m->opponents.empty()) << c.what;
        EXPECT_EQ(fightWord(m), 0) << c.what;
        // The bear stands on the member's tile and would have taken 24 if the engagement had gone
        // through.
        EXPECT_EQ(m->params->health, 100.0) << c.what;
        EXPECT_FLOAT_EQ(logic->combat.combatTimer, 0.8f) << c.what;
    }
    // A dead animal is no target either.
    Player* m = addMember(6, 6);
    Animal* carcass = addAnimal(6, 6);
    carcass->stateFlags |= ANIMAL_DEAD;
    fightWord(carcass) = COMBAT_TARGETED;
    logic->engageTarget(m, carcass);
    EXPECT_EQ(m->target, nullptr);
    EXPECT_EQ(fightWord(carcass), 0);
    EXPECT_EQ(carcass->health, 100.0f);
}

TEST_F(Combat, AMeleeEngagementOnTheSameTileStrikesAtOnceAndLinksBothSides) {
    Player* m = addMember(3, 3);
    Animal* bear = addAnimal(3, 3);
    logic->engageTarget(m, bear);
    // The strike happens inside engageTarget: on a shared tile there is no path and no waiting for
    // an arrival.
    EXPECT_NEAR(bear->health, 100.0f - 5.0f, 1e-4); // bare hands, strength 5, level 1
    // Counted rather than searched for, so a duplicate entry is caught too; one left over after
    // removal would keep the bear in a fight that has ended.
    EXPECT_EQ(std::count(bear->opponents.begin(), bear->opponents.end(), m), 1);
    EXPECT_EQ(fightWord(m), COMBAT_ENGAGED | COMBAT_ACTED);
    EXPECT_EQ(m->previousTarget, bear);
    EXPECT_EQ(battle()->status, AudioStatus::Playing);
    EXPECT_TRUE(battle()->loop);
}

TEST_F(Combat, AMeleeAttackerOffTheTileWalksThereAndStrikesOnArrival) {
    buildIsland();
    Player* m = addMember(8, 5);
    Animal* bear = addAnimal(5, 5);
    testing::internal::CaptureStdout();
    logic->engageTarget(bear, m);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("GOT HERE...\n"), std::string::npos);
    ASSERT_FALSE(bear->path.empty());
    // The path ends on the member's own tile rather than beside it, because an animal can strike
    // only from there.
    EXPECT_EQ(bear->path.back(), sf::Vector2i(8, 5));
    EXPECT_EQ(bear->arrivalAction, ARRIVE_ATTACK);
    // No id is needed for this arrival: the victim is found through bear->target, which therefore
    // has to survive the walk.
    EXPECT_EQ(bear->arrivalTargetId, -1);
    EXPECT_EQ(bear->target, m);
    EXPECT_EQ(m->params->health, 100.0) << "not struck before it arrives";
    EXPECT_EQ(battle()->status, AudioStatus::Playing) << "the member is fought";

    // The bear is placed by hand instead of being walked, and must share the tile for the strike
    // on arrival to count. One bear's blow takes 24 and leaves 76.
    bear->setPosition(m->x, m->y);
    logic->pathEnded(bear, ARRIVE_ATTACK, -1);
    EXPECT_NEAR(m->params->health, 76.0, 1e-6);

    // A member that remembers no way there lets go at once.
    Player* stranger = addMember(20, 20);
    Animal* wolf = addAnimal(24, 20, ANIMAL_WOLF);
    logic->engageTarget(stranger, wolf);
    EXPECT_TRUE(stranger->path.empty());
    EXPECT_EQ(stranger->target, nullptr);
    EXPECT_TRUE(wolf->opponents.empty());
    EXPECT_EQ(fightWord(wolf), 0);
}

// The Attack entry chosen by the player: in a fight, on the member's combat turn, it strikes the
// foe at once (through the action bar's row or the Actions menu's); otherwise it only becomes the
// selection, which waits for a click on an animal.
TEST_F(Combat, TheAttackEntryChosenInAFightStrikesTheFoeOnTheMembersTurn) {
    // A situation of the member and the menu entry the player picks in it. Being in a fight,
    // having the turn and choosing Attack must all hold for a blow to fall at once; the last three
    // rows each break one of them.
    struct Case {
        const char* what;
        bool fought;     // the bear has struck the member: it is the member's foe
        bool waiting;    // the member has acted this combat turn
        int32_t entry;   // the entry chosen
        bool byMenu;     // the Actions menu's row, else the action bar's
        bool strikes;
    };
    const Case cases[] = {
        {"fought, its turn: the bar's Attack strikes", true, false, ACTION_ATTACK, false, true},
        {"fought, its turn: the menu's Attack strikes", true, false, ACTION_ATTACK, true, true},
        {"fought, waiting for its turn: only selected", true, true, ACTION_ATTACK, false, false},
        {"in no fight: only selected", false, false, ACTION_ATTACK, false, false},
        {"fought, Move chosen: no strike", true, false, ACTION_MOVE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves the member added next as the only one in the party, so the chosen entry can
        // concern no member from an earlier case.
        game.party->clear();
        Player* m = addMember(3, 3);
        Animal* bear = addAnimal(3, 3);
        // The bear strikes on the shared tile, which makes it the member's foe and leaves the
        // member free to act.
        if (c.fought) logic->engageTarget(bear, m); // the bear strikes: the member's turn comes
        ASSERT_EQ(m->opponents.empty(), !c.fought);
        if (c.waiting) fightWord(m) |= COMBAT_ACTED;
        // Filled by hand, and it stays as it is because FightLogic's refresh only counts. Attack
        // sits at index 2 and Move at index 0, which is what the chosen row number below refers
        // to.
        logic->availableActions = {ACTION_MOVE, ACTION_MAKE_CAMP, ACTION_ATTACK};
        logic->selectedActionIndex = 0;
        const int index = c.entry == ACTION_ATTACK ? 2 : 0;
        // Read after the bear's own attack, so the difference later comes from the player's choice
        // alone.
        const float health = bear->health;

        // A bare widget with the id expected of the action bar; the event carries the row number,
        // so no real list is needed behind it.
        gui::Widget bar;
        bar.id = 52;
        gui::Menu actions(&game, "", 16);
        actions.build(0);
        // Each menu row stores its index into availableActions in iValue2, linking the row chosen
        // in the menu with an action.
        for (size_t i = 0; i < logic->availableActions.size(); ++i)
            actions.addItem("entry", 0, 0)->iValue2 = int32_t(i);
        if (c.byMenu)
            logic->onEventGUI(gui::Event{gui::EVENT_MENU_ITEM_CHOSEN, actions.list, index});
        else
            logic->onEventGUI(gui::Event{gui::EVENT_LIST_ITEM_SELECTED, &bar, index});

        // The selection changes whether or not a blow falls, so the strike comes on top of the
        // choice and does not replace it.
        EXPECT_EQ(logic->selectedAction(), c.entry);
        if (c.strikes) {
            EXPECT_NEAR(bear->health, health - 5.0f, 1e-4) << "bare hands, strength 5, level 1";
            EXPECT_TRUE(fightWord(m) & COMBAT_ACTED) << "the member waits for its next turn";
        } else {
            EXPECT_EQ(bear->health, health);
        }
    }
}

// --- Turns, disengaging and the end of a fight.

TEST_F(Combat, DisengagingUnlinksBothSides) {
    Player* m = addMember(3, 3);
    Animal* bear = addAnimal(3, 3);
    Animal* wolf = addAnimal(3, 3, ANIMAL_WOLF);
    m->target = bear;
    bear->target = m;
    // The wolf is a second opponent of the member, while the bear has none but the member. One
    // call thus shows both outcomes: flags kept where a fight goes on and cleared where none is
    // left.
    m->opponents = {bear, wolf};
    bear->opponents = {m};
    fightWord(m) = COMBAT_ENGAGED | COMBAT_TARGETED;
    fightWord(bear) = COMBAT_ENGAGED | COMBAT_TARGETED;
    logic->combat.disengage(*logic, m, bear);
    EXPECT_EQ(m->target, nullptr);
    EXPECT_EQ(m->previousTarget, bear);
    EXPECT_EQ(bear->target, nullptr);
    EXPECT_EQ(bear->previousTarget, m);
    EXPECT_EQ(m->opponents, std::vector<MapObject*>{wolf});
    EXPECT_TRUE(bear->opponents.empty());
    EXPECT_EQ(fightWord(m), COMBAT_ENGAGED | COMBAT_TARGETED) << "the wolf still fights it";
    EXPECT_EQ(fightWord(bear), 0);
}

TEST_F(Combat, AnAnimalThatActedGivesUpBelowTenSecondsOfChase) {
    // What the animal finds on its turn and what it should do. The chase time is checked first;
    // after that, whether the member has acted and whether it still shares the tile decide between
    // striking, waiting and following.
    struct Case {
        float chase;
        bool memberActed;
        bool sameTile;
        bool engaged; // the animal still fights
        bool struck;
    };
    // 9.9 and 10.0 stand on either side of the limit with all else equal: below 10 the bear gives
    // up even with its target in reach, at exactly 10 it still strikes.
    const Case cases[] = {
        {9.9f, true, true, false, false},
        {10.0f, true, true, true, true},   // the member has acted: the animal strikes
        {50.0f, false, true, true, false}, // neither acted nor moved away: waits for its timer
        {50.0f, false, false, false, false}, // it would walk there, but no way leads there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chase);
        Player* m = addMember(3, 3);
        Animal* bear = addAnimal(c.sameTile ? 3 : 4, 3);
        bear->chaseTimer = c.chase;
        bear->target = m;
        m->addOpponent(bear);
        fightWord(bear) = COMBAT_ENGAGED | COMBAT_ACTED;
        fightWord(m) = COMBAT_TARGETED | (c.memberActed ? COMBAT_ACTED : 0);
        // Starts at zero so that the single move granted with the new turn can be told apart from
        // one left over.
        bear->movesLeft = 0;
        testing::internal::CaptureStdout();
        // Passing the member limits the turns to the animals fighting it, which keeps the bears of
        // earlier cases out of the way.
        logic->combat.updateCombatTurns(*logic, m);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("WAITING COMBAT TURN.."), std::string::npos);
        EXPECT_EQ((fightWord(bear) & COMBAT_ENGAGED) != 0, c.engaged);
        if (!c.engaged) {
            EXPECT_EQ(fightWord(bear), 0);
            EXPECT_EQ(bear->target, nullptr);
            // Giving up still remembers the member, as any disengagement from a living target
            // does.
            EXPECT_EQ(bear->previousTarget, m);
        } else {
            EXPECT_EQ(bear->movesLeft, 1);
        }
        EXPECT_EQ(m->params->health < 100.0, c.struck);
    }
    // Without a target or a previous one it turns on the nearest of those that attack it.
    Player* attacker = addMember(15, 15);
    Animal* lone = addAnimal(15, 15);
    lone->chaseTimer = 50.0f;
    // The attacker is known only through this list, since neither target nor previousTarget is
    // set.
    lone->opponents = {attacker};
    fightWord(lone) = COMBAT_ENGAGED | COMBAT_ACTED;
    // With null instead of a member there is no filter, so the lone animal takes its turn although
    // it has no target yet.
    logic->combat.updateCombatTurns(*logic, nullptr);
    EXPECT_NEAR(attacker->params->health, 76.0, 1e-6);
    EXPECT_EQ(lone->previousTarget, attacker);

    // The filter leaves out animals fighting someone else.
    Player* bystander = addMember(9, 9);
    Animal* wolf = addAnimal(9, 9, ANIMAL_WOLF);
    Player* other = addMember(12, 12);
    wolf->target = other;
    // Far below the limit of 10: if the wolf were given a turn it would give up, so its unchanged
    // flags prove that it was passed over.
    wolf->chaseTimer = 1.0f;
    fightWord(wolf) = COMBAT_ENGAGED | COMBAT_ACTED;
    logic->combat.updateCombatTurns(*logic, bystander);
    EXPECT_EQ(fightWord(wolf), COMBAT_ENGAGED | COMBAT_ACTED);
}

TEST_F(Combat, AnAnimalThatHasNotActedWaitsForItsTimerBesideItsTarget) {
    Player* m = addMember(3, 3);
    Animal* bear = addAnimal(3, 3);
    bear->target = m;
    // Engaged but without COMBAT_ACTED: the bear still has its attack to make, so the turn starts
    // the 0.9 countdown and no blow falls yet.
    fightWord(bear) = COMBAT_ENGAGED;
    logic->combat.updateCombatTurns(*logic, nullptr);
    EXPECT_EQ(bear->attackTimer, 0.9f);
    EXPECT_EQ(m->params->health, 100.0);
    // An idle animal takes no turn.
    Animal* idle = addAnimal(6, 6);
    // A target alone is not enough. Without COMBAT_ENGAGED in its flags the animal is not part of
    // a fight and its timer stays at 0.
    idle->target = m;
    logic->combat.updateCombatTurns(*logic, nullptr);
    EXPECT_EQ(idle->attackTimer, 0.0f);
}

TEST_F(Combat, AnAttackOnArrivalStrikesAndAPathEndGivesTheTurns) {
    Player* m = addMember(3, 3);
    Animal* bear = addAnimal(3, 3);
    bear->target = m;
    bear->chaseTimer = 50.0f;
    // The same end of a path means different things by its arrival action: ARRIVE_ATTACK strikes
    // the target held by the animal, while ARRIVE_NOTHING further down leaves the member's health
    // alone.
    logic->pathEnded(bear, ARRIVE_ATTACK, -1);
    EXPECT_NEAR(m->params->health, 76.0, 1e-6);
    logic->pathEnded(bear, ARRIVE_NOTHING, 0);
    EXPECT_NEAR(m->params->health, 76.0, 1e-6);

    // The end of a member's path gives the animals fighting it their turn.
    Player* walker = addMember(7, 7);
    Animal* wolf = addAnimal(7, 7, ANIMAL_WOLF);
    // Stands on the walker's tile but fights someone else. Its untouched timer shows that turns
    // are given by target and not by place.
    Animal* elsewhere = addAnimal(7, 7, ANIMAL_WOLF);
    wolf->target = walker;
    fightWord(wolf) = COMBAT_ENGAGED;
    elsewhere->target = m;
    fightWord(elsewhere) = COMBAT_ENGAGED;
    logic->pathEnded(walker, ARRIVE_NOTHING, 0);
    EXPECT_EQ(wolf->attackTimer, 0.9f);
    EXPECT_EQ(elsewhere->attackTimer, 0.0f);
}

TEST_F(Combat, TheBattleMusicRunsWhileAMemberFightsAndThePlaylistReturnsUnlessAllAreDead) {
    // The playlist track must be playing first, so that there is something to fade out now and to
    // bring back after the fight.
    game.soundManager->playCurrentTrack();
    testsupport::FakeMusic* track = playlistTrack();
    Player* m = addMember(3, 3);
    Player* second = addMember(8, 8);
    Animal* bear = addAnimal(3, 3);
    logic->engageTarget(m, bear);
    EXPECT_EQ(battle()->status, AudioStatus::Playing);
    EXPECT_TRUE(battle()->loop);
    EXPECT_TRUE(game.soundManager->isFading());
    // The fake stream counts its starts. Comparing the count before and after shows that a second
    // call during a fight leaves the tune running instead of restarting it.
    const int battlePlays = battle()->plays;
    logic->combat.startBattleMusic(*logic);
    EXPECT_EQ(battle()->plays, battlePlays) << "started once";

    const int trackPlays = track->plays;
    logic->checkCombatEnd();
    EXPECT_EQ(battle()->status, AudioStatus::Playing) << "m still fights the bear";
    // Nothing calls checkCombatEnd after this: disengaging the last fighter ends the battle music
    // itself and starts the playlist track once more.
    logic->combat.disengage(*logic, m, bear);
    EXPECT_NE(battle()->status, AudioStatus::Playing);
    EXPECT_EQ(track->plays, trackPlays + 1);

    // The whole party dead: the battle tune stops and the playlist stays silent.
    bear->setPosition(second->x, second->y);
    logic->engageTarget(second, bear);
    EXPECT_EQ(battle()->status, AudioStatus::Playing);
    m->params->flags |= MEMBER_DEAD;
    second->params->flags |= MEMBER_DEAD;
    logic->checkCombatEnd();
    EXPECT_NE(battle()->status, AudioStatus::Playing);
    // The same count as after the first fight: the track has not been started again.
    EXPECT_EQ(track->plays, trackPlays + 1);
}

TEST_F(Combat, NoBattleTunePlaysWithTheMusicSwitchedOff) {
    // Changed before the engagement, as the setting matters when the tune would start. The
    // playlist must not fade either, or it would go quiet with nothing to replace it.
    game.config->setValue("music", "no");
    Player* m = addMember(3, 3);
    Animal* bear = addAnimal(3, 3);
    logic->engageTarget(m, bear);
    EXPECT_NE(battle()->status, AudioStatus::Playing);
    EXPECT_FALSE(game.soundManager->isFading());
}

TEST_F(Combat, AWithdrawnObjectLeavesNoPointerBehind) {
    Player* m = addMember(3, 3);
    Player* second = addMember(5, 5);
    Animal* bear = addAnimal(3, 3);
    Animal* wolf = addAnimal(4, 4, ANIMAL_WOLF);
    // From here on the bear is planted in each place the test knows to hold object pointers:
    // targets, previous targets, opponent lists, a missile, the removal queue, the context menu
    // and the approach target. A new place that stores such a pointer should be added both here
    // and to withdrawFromCombat.
    m->target = bear;
    fightWord(m) = COMBAT_ENGAGED | COMBAT_TARGETED;
    m->opponents = {bear, wolf};
    bear->opponents = {m};
    bear->target = m;
    second->previousTarget = bear;
    wolf->previousTarget = bear;
    bear->opponents.push_back(wolf);
    game.particles->addProjectile(0, 0, 0, 10, 10, 18, bear, logic);
    // The wolf goes into the queue and the menu next to the bear, to show that withdrawing one
    // object does not throw out the others.
    logic->registry.removalQueue = {bear, wolf};
    logic->contextMenu.objects = {wolf, bear};
    logic->contextMenu.entryIds = {0, 12};
    // The menu belongs to this unique_ptr. Withdrawing the bear has to unpin it and clear
    // menuWindow, but deleting it there would free it twice.
    auto menu = std::make_unique<gui::Widget>(&game, 0, 0, 10, 10);
    logic->contextMenu.menuWindow = menu.get();
    world->pinWidgetToPosition(menu.get(), 0, 0, 7, nullptr, nullptr);
    logic->frame.approachTarget = bear;
    // Started directly, because the links above were set by hand and no engagement has begun the
    // tune.
    battle()->play();

    logic->withdrawFromCombat(bear);

    for (MapObject* other : std::vector<MapObject*>{m, second, wolf}) {
        EXPECT_NE(other->target, bear);
        EXPECT_NE(other->previousTarget, bear);
        EXPECT_EQ(std::count(other->opponents.begin(), other->opponents.end(), bear), 0);
    }
    EXPECT_EQ(m->opponents, std::vector<MapObject*>{wolf});
    EXPECT_EQ(bear->target, nullptr);
    EXPECT_EQ(bear->previousTarget, nullptr);
    EXPECT_TRUE(bear->opponents.empty());
    EXPECT_EQ(logic->registry.removalQueue, std::vector<MapObject*>{wolf});
    EXPECT_EQ(std::count(logic->contextMenu.objects.begin(), logic->contextMenu.objects.end(), bear), 0);
    EXPECT_EQ(logic->contextMenu.menuWindow, nullptr);
    EXPECT_TRUE(world->pinnedWidgets.empty());
    EXPECT_EQ(logic->frame.approachTarget, nullptr);
    // The missile itself stays in flight. With its source cleared, its arrival finds no attacker
    // and resolves nothing.
    EXPECT_EQ(game.particles->projectiles[0]->source, nullptr);
    EXPECT_EQ(battle()->status, AudioStatus::Playing) << "the wolf still fights m";
    // The wolf is the member's last opponent, so this withdrawal ends the fight and stops the
    // tune.
    logic->withdrawFromCombat(wolf);
    EXPECT_NE(battle()->status, AudioStatus::Playing);
}

// A member the party lets go of mid-fight: its missile flies on without it, and the animal
// it fought is free to wander again rather than stay engaged with nobody.
TEST_F(Combat, AForgottenMemberLeavesItsFightsAndItsMissilesBehind) {
    Player* m = addMember(3, 3);
    Animal* bear = addAnimal(4, 3);
    bear->target = m;
    // Both directions of the fight are linked, so the test can tell whether forgetting the member
    // clears the bear's side as well as its own.
    fightWord(bear) = COMBAT_ENGAGED;
    m->addOpponent(bear);
    m->target = bear;
    bear->addOpponent(m);
    game.particles->addProjectile(0, 0, 0, 10, 10, 18, m, logic);
    battle()->play();

    logic->forgetObject(m);

    EXPECT_EQ(game.particles->projectiles[0]->source, nullptr);
    EXPECT_EQ(bear->target, nullptr);
    EXPECT_TRUE(bear->opponents.empty());
    EXPECT_EQ(std::count(m->opponents.begin(), m->opponents.end(), bear), 0);
    // An engaged bit left behind would go on giving the bear combat turns although it has neither
    // a target nor opponents.
    EXPECT_EQ(fightWord(bear) & COMBAT_ENGAGED, 0) << "nobody left to fight";
    logic->projectileArrived(game.particles->projectiles[0].get()); // nothing to resolve
}

} // namespace
