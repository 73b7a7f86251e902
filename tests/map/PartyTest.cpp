// The party: creating members and recruits, rolling attributes, lookup, selection with its
// camera and palette, wages, removal, items across members, vessels and town supplies, and
// the saved record with its members and vessels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "LoadedSpritesGame.h"
#include "RecordFile.h"
#include "ScriptFixture.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "exploration/Logic.h"
#include "map/objects/Camp.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "towns/Town.h"
#include "world/WorldInstance.h"

using namespace game;
using testsupport::captureStdout;
using testsupport::RecordFile;
using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// Items of this type are created below with amount 0.0, yet countItemOfType still gives 1.0 for
// one of them, so they count by piece and not by amount as wood does.
constexpr int kAxeItemType = 1;

// A controller that knows the campsites the test places and records what the party tells it.
struct PartyLogic : Logic {
    using Logic::Logic;
    // Borrowed pointers: the tests enter Camp objects that live on their own stack, so an entry is
    // good only until that test's body ends.
    std::map<int32_t, MapObject*> objects;
    std::vector<Player*> selectedMembers;
    int actionRefreshes = 0;
    // A member names its campsite by id alone, and the party turns that id into an object through
    // this call. An id that no test has entered gives nullptr.
    MapObject* findObjectById(int32_t id) override {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second;
    }
    void refreshAvailableActions(bool) override { ++actionRefreshes; }
    void onMemberSelected(Player* member) override { selectedMembers.push_back(member); }
};

// The start value 0 is an int, so the bytes are added as ints and a large sum cannot wrap at 256.
int attributeSum(const Player& member) {
    const uint8_t* a = member.params->attributes;
    return std::accumulate(a, a + kAttributeCount, 0);
}

// Id 0 marks an empty slot and is left out. The slot order is kept, so comparing two of these
// lists also compares the order in which the skills are stored.
std::vector<int> learnedSkills(const Player& member) {
    std::vector<int> skills;
    for (uint8_t id : member.params->learnedSkills)
        if (id) skills.push_back(id);
    return skills;
}

class PartyTest : public ::testing::Test {
protected:
    PartyTest() : g(loaded.game) {
        setScaleFactor(1);
        // In this state a selection moves the camera and reaches the controller; in STATE_TOWN
        // only the index changes. Tests that need another state set it themselves.
        g.state = STATE_EXPLORATION;
        // The palette number the layer test expects once the view is back on the surface.
        g.season = 1;
        g.logic = logic = new PartyLogic(&g);
        g.world = new WorldInstance(&g);
        g.viewport = new Viewport(&g, 0, 0, 640, 480, 1);
        g.townState = new Town(&g);
        g.party = party = new Party(&g);
    }

    // A member that can be selected, at a pixel position, without the creation's randomness.
    Player* addPlain(float x = 0.0f, float y = 0.0f, uint16_t flags = MEMBER_ACTIVE) {
        Player* member = nullptr;
        // The selection stays where it was, so a test can set party->selected itself and
        // selectedMembers holds only what the test caused.
        captureStdout([&] { member = party->addMember(ADD_MEMBER_KEEP_SELECTION); });
        // Replaces the whole word instead of adding bits, so anything the creation had set, such
        // as the leader bit of a party's first member, is gone and the member has exactly the
        // flags asked for.
        member->params->flags = flags;
        member->setPosition(x, y);
        return member;
    }
    Ship* addShip(float x = 0.0f, float y = 0.0f) {
        // createShip only builds the ship; putting it into vessels is left to the caller. Ships
        // added here therefore have the index of their call: the first is 0, the second 1.
        Ship* ship = party->createShip();
        ship->setPosition(x, y);
        party->vessels.push_back(ship);
        return ship;
    }

    // Must stay declared before g: members are initialised in declaration order, and the
    // constructor binds g to loaded.game.
    testsupport::LoadedSpritesGame loaded;
    Game& g;
    PartyLogic* logic;
    Party* party;
};

// ---- creation ----

TEST_F(PartyTest, FirstMemberLeadsAsANamedScoutAndLaterPlainMembersAreUnnamedSoldiers) {
    Player* first = nullptr;
    Player* second = nullptr;
    captureStdout([&] {
        first = party->addMember(0);
        second = party->addMember(0);
    });
    ASSERT_EQ(party->members.size(), 2u);
    EXPECT_TRUE(first->params->flags & MEMBER_LEADER);
    EXPECT_NE(first->params->getName(), "");
    EXPECT_EQ(first->params->profession, PROFESSION_SCOUT);
    EXPECT_EQ(attributeSum(*first), Party::kDefaultAttributePoints);
    EXPECT_EQ(first->params->countLearnableSkills(), ProfessionSkills[PROFESSION_SCOUT].count);

    EXPECT_FALSE(second->params->flags & MEMBER_LEADER);
    EXPECT_EQ(second->params->getName(), "");
    EXPECT_EQ(second->params->profession, PROFESSION_SOLDIER);
    EXPECT_EQ(attributeSum(*second), 0);
    EXPECT_EQ(second->params->countLearnableSkills(), 0);
    // Each was selected as it joined.
    EXPECT_EQ(party->selected, 1);
    EXPECT_EQ(logic->selectedMembers, (std::vector<Player*>{first, second}));
}

TEST_F(PartyTest, FlagsChooseRandomTraitsAndWhetherTheNewMemberIsSelected) {
    // Takes index 0 and the leader's role, so the two members added next are ordinary ones and a
    // selection that wrongly moved would show as 1 or 2.
    captureStdout([&] { party->addMember(0); });
    Player* random = nullptr;
    Player* kept = nullptr;
    captureStdout([&] {
        random = party->addMember(ADD_MEMBER_RANDOM | ADD_MEMBER_KEEP_SELECTION);
        kept = party->addMember(ADD_MEMBER_KEEP_SELECTION);
    });
    EXPECT_EQ(party->selected, 0);
    EXPECT_NE(random->params->getName(), "");
    const uint8_t profession = random->params->profession;
    EXPECT_TRUE(profession == PROFESSION_SOLDIER || profession == PROFESSION_SCOUT || profession == PROFESSION_SCHOLAR);
    // The unseeded roll meets the total exactly, with no profession bonus on top, unlike the
    // seeded recruits further down.
    EXPECT_EQ(attributeSum(*random), Party::kDefaultAttributePoints);
    EXPECT_EQ(random->params->countLearnableSkills(), ProfessionSkills[profession].count);
    EXPECT_FALSE(random->params->flags & MEMBER_LEADER);
    EXPECT_EQ(kept->params->getName(), "");
}

TEST_F(PartyTest, EveryNewMemberIsWiredToTheGameControllerSpritesAndFlag) {
    Player* member = nullptr;
    Player* tutorial = nullptr;
    Player* recruit = nullptr;
    captureStdout([&] {
        member = party->addMember(0);
        tutorial = party->addTutorialMember();
        recruit = party->generateRecruit(5);
    });
    // generateRecruit hands back a member that is not in party->members, so the test has to free
    // it; the other two belong to the party.
    std::unique_ptr<Player> recruitOwner(recruit);
    std::vector<int32_t> ids;
    for (Player* m : {member, tutorial, recruit}) {
        ids.push_back(m->id);
        EXPECT_EQ(m->game, &g);
        // The cast selects the base part of the controller. With several bases that part can lie
        // at another address than logic itself, so the pointers are compared as the delegate's
        // type.
        EXPECT_EQ(m->pathDelegate, static_cast<PathMovementDelegate*>(logic));
        EXPECT_EQ(m->characterDelegate, static_cast<CharacterDelegate*>(logic));
        EXPECT_EQ(m->sprites[0], g.spriteManager->getSprite(3, Player::kSpriteGroup));
        EXPECT_EQ(m->drawOffsetY, 4);
        EXPECT_EQ(m->sortOffsetY, 0);
        EXPECT_NE(m->animations[0], nullptr); // the swimming ripple
        ASSERT_NE(m->destinationFlag, nullptr);
        EXPECT_EQ(m->destinationFlag->kind, OBJECT_DESTINATION_FLAG);
        EXPECT_EQ(m->destinationFlag->sprites[0], g.spriteManager->getSprite(3, 3));
        EXPECT_EQ(m->destinationFlag->drawOffsetY, 0);
        EXPECT_EQ(m->destinationFlag->sortOffsetY, -16);
    }
    // Fresh ids from the controller's counter, never repeated.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(member->params->skillSlots, Party::kDefaultSkillSlots);
    EXPECT_FALSE(member->params->flags & MEMBER_ACTIVE);
    // The tutorial's member is active, bare and not selected; the recruit stays outside.
    EXPECT_TRUE(tutorial->params->flags & MEMBER_ACTIVE);
    EXPECT_EQ(tutorial->params->getName(), "");
    EXPECT_EQ(attributeSum(*tutorial), 0);
    EXPECT_EQ(tutorial->params->countLearnableSkills(), 0);
    EXPECT_EQ(party->selected, 0);
    EXPECT_EQ(party->members.size(), 2u);
}

TEST_F(PartyTest, ShipsGetFreshIdsTheGameAndTheController) {
    Player* member = addPlain();
    Ship* ship = party->createShip();
    // A ship fresh from createShip is not among the vessels, as the last check shows, so the test
    // owns it.
    std::unique_ptr<Ship> owner(ship);
    EXPECT_GT(ship->id, member->id);
    EXPECT_EQ(ship->game, &g);
    EXPECT_EQ(ship->pathDelegate, static_cast<PathMovementDelegate*>(logic));
    EXPECT_TRUE(party->vessels.empty());
}

// ---- recruits and attributes ----

TEST_F(PartyTest, TheSameSeedGivesTheSameRecruitForTheSameParty) {
    captureStdout([&] { party->addMember(0); });
    // With a single member, whatever the recruit is matched to is this member's own value, so xp
    // 300.0 and level 3 must come out unchanged.
    party->members[0]->params->xp = 300.0;
    party->members[0]->params->level = 3;
    Player* a = nullptr;
    Player* b = nullptr;
    captureStdout([&] {
        a = party->generateRecruit(4242);
        // The first recruit did not join the members, so this call sees the same party and has the
        // same seed. If recruits joined, the second would be matched to a different party.
        b = party->generateRecruit(4242);
    });
    std::unique_ptr<Player> ownA(a), ownB(b);
    EXPECT_EQ(a->params->getName(), b->params->getName());
    EXPECT_EQ(a->params->profession, b->params->profession);
    EXPECT_TRUE(std::equal(a->params->attributes, a->params->attributes + kAttributeCount, b->params->attributes));
    EXPECT_EQ(learnedSkills(*a), learnedSkills(*b));
    EXPECT_EQ(party->members.size(), 1u);

    // Matched to the party: its experience, level and skill slots, skills it may learn.
    EXPECT_EQ(a->params->xp, 300.0);
    EXPECT_EQ(a->params->level, 3);
    EXPECT_EQ(a->params->skillSlots, Party::kDefaultSkillSlots);
    const std::vector<int> skills = learnedSkills(*a);
    for (int skill : skills) {
        EXPECT_TRUE(a->params->hasSkillAvailable(skill)) << skill;
        EXPECT_TRUE(canLearnSkill(skill, *a->params, false)) << skill;
    }
    // An upper bound only: a recruit may have learned fewer skills than it has slots.
    EXPECT_LE(skills.size(), size_t(Party::kDefaultSkillSlots));
}

TEST_F(PartyTest, RecruitAveragesAreReportedAndSeededBonusesApply) {
    // Two members with 20 and 16 attribute points: 36 / 2.4 = 15 points for the recruit.
    Player* a = addPlain();
    Player* b = addPlain();
    // Both members get all their attributes overwritten, as the first member of a party may arrive
    // with rolled ones. Five attributes of 4 make 20; five of 3, with the first raised to 4, make
    // 16.
    std::fill_n(a->params->attributes, kAttributeCount, uint8_t(4));
    std::fill_n(b->params->attributes, kAttributeCount, uint8_t(3));
    b->params->attributes[0] = 4;
    // The slots average (4 + 1) / 2 = 2.5, which is cut to 2 and not rounded up, both in the
    // printed line and in the recruit.
    a->params->skillSlots = 4;
    b->params->skillSlots = 1;
    Player* recruit = nullptr;
    const std::string out = captureStdout([&] { recruit = party->generateRecruit(77); });
    std::unique_ptr<Player> own(recruit);
    // The label is matched letter for letter as it is printed, so its spelling can only be changed
    // here and in the printing code together.
    EXPECT_NE(out.find("\tavererageSkillSlots = 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\taverageTotalAttributePoints = 15\n"), std::string::npos) << out;
    EXPECT_EQ(recruit->params->skillSlots, 2);
    const int32_t* bonus = ProfessionAttributeBonus[recruit->params->profession];
    // The 15 points are what the roll itself must reach; the recruit's seed then brings the
    // profession's bonus on top.
    EXPECT_EQ(attributeSum(*recruit), 15 + std::accumulate(bonus, bonus + kAttributeCount, 0));
}

TEST_F(PartyTest, RollAttributesMeetsEveryReachableTargetAndClampsTheRest) {
    // Every attribute has a base of at least 1 or 2 plus c: with c 1 no sum lies below 13.
    struct Case {
        int points;
        int expected;
    };
    // Asking for 0 points means the default of 17. The requests 7, 1 and -5 lie below the least
    // reachable sum and are raised to 13, while 13 and above are met exactly, tried here up to 80.
    const Case cases[] = {{0, 17}, {7, 13}, {1, 13}, {-5, 13}, {13, 13}, {17, 17}, {30, 30}, {80, 80}};
    for (int profession = 0; profession < kProfessionCount; ++profession) {
        for (const Case& c : cases) {
            Player member;
            member.params->profession = uint8_t(profession);
            // Seed 0 is the unseeded roll: the sum is the clamped target and nothing more.
            captureStdout([&] { party->rollAttributes(&member, 0, c.points); });
            EXPECT_EQ(attributeSum(member), c.expected) << "profession " << profession << " points " << c.points;
            const int32_t* bonus = ProfessionAttributeBonus[profession];
            Player seeded;
            seeded.params->profession = uint8_t(profession);
            // Any other seed, here 99, adds the profession's bonus on top of the same clamped
            // target. A second Player is used so that nothing from the unseeded roll can carry
            // over.
            party->rollAttributes(&seeded, 99, c.points);
            EXPECT_EQ(attributeSum(seeded), c.expected + std::accumulate(bonus, bonus + kAttributeCount, 0))
                << "seeded, profession " << profession << " points " << c.points;
        }
    }
}

TEST_F(PartyTest, ARecruitForAPartyHoldingABareMemberStillArrives) {
    // The leader and the tutorial's bare member average 17 / 2.4 = 7 points.
    captureStdout([&] {
        party->addMember(0);
        party->addTutorialMember();
    });
    Player* recruit = nullptr;
    captureStdout([&] { recruit = party->generateRecruit(3); });
    std::unique_ptr<Player> own(recruit);
    const int32_t* bonus = ProfessionAttributeBonus[recruit->params->profession];
    // The average of 7 lies under the least sum a roll can give, so the roll ends at 13, like the
    // case of 7 points in the roll test, and the bonus is added to that.
    EXPECT_EQ(attributeSum(*recruit), 13 + std::accumulate(bonus, bonus + kAttributeCount, 0));
}

TEST_F(PartyTest, AssignedSkillsAreExactlyTheProfessionsList) {
    for (int profession = 0; profession < kProfessionCount; ++profession) {
        Player member;
        member.params->learnableSkills[20] = SKILL_SAILING; // left over from before
        member.params->profession = uint8_t(profession);
        party->assignProfessionSkills(&member);
        const ProfessionSkillList& list = ProfessionSkills[profession];
        EXPECT_TRUE(std::equal(list.skills, list.skills + list.count, member.params->learnableSkills));
        // The slots behind the list must be cleared as well. Without that, the old id at index 20
        // would stay learnable for a profession whose list is shorter.
        EXPECT_TRUE(std::all_of(member.params->learnableSkills + list.count, std::end(member.params->learnableSkills),
                                [](uint8_t id) { return id == 0; }));
    }
}

// ---- lookup ----

TEST_F(PartyTest, PositionAndContainerFollowTheVesselThenTheCampsite) {
    // With no members there is nobody to fall back on for null: the position is the origin and the
    // selected player is nullptr.
    EXPECT_EQ(party->getSelectedPosition(nullptr), sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(party->getSelectedPlayer(), nullptr);
    Player* walker = addPlain(10.0f, 20.0f);
    Player* sailor = addPlain(30.0f, 40.0f);
    Player* camper = addPlain(50.0f, 60.0f);
    Ship* ship = addShip(320.0f, 96.0f);
    ship->embark(sailor);
    Camp camp;
    camp.id = 500;
    camp.setPosition(64.0f, 80.0f);
    logic->objects[camp.id] = &camp;
    // The link to a campsite is only this id, which the party looks up through the controller, so
    // the camp has to be entered in objects as well.
    camper->params->campID = camp.id;

    EXPECT_EQ(party->getSelectedPosition(walker), sf::Vector2f(10.0f, 20.0f));
    // The ship's place counts, not the sailor's own (30, 40). The camper in the same way reports
    // the camp's (64, 80) and not (50, 60).
    EXPECT_EQ(party->getSelectedPosition(sailor), sf::Vector2f(320.0f, 96.0f));
    EXPECT_EQ(party->getSelectedPosition(camper), sf::Vector2f(64.0f, 80.0f));
    EXPECT_EQ(party->getContainerOf(walker), nullptr);
    EXPECT_EQ(party->getContainerOf(sailor), ship);
    EXPECT_EQ(party->getContainerOf(camper), &camp);
    // Null asks about the selected member.
    party->selected = 1;
    EXPECT_EQ(party->getSelectedPosition(nullptr), sf::Vector2f(320.0f, 96.0f));
    // A selection past the members becomes 0.
    party->selected = 7;
    // This getter also repairs the index: it writes 0 back into selected, which is why the next
    // check holds only after this call.
    EXPECT_EQ(party->getSelectedPlayer(), walker);
    EXPECT_EQ(party->selected, 0);
    // The fixture outlives camp, which is a local of this body, so the member that names it is
    // dropped while the pointer in objects is still good.
    party->clear();
}

TEST_F(PartyTest, MembersAboardAreCountedAndListedInReverseOrder) {
    Player* a = addPlain();
    Player* b = addPlain();
    Player* c = addPlain();
    Ship* first = addShip();
    Ship* second = addShip();
    first->embark(a);
    second->embark(b);
    first->embark(c);
    EXPECT_EQ(party->countAboard(first), 2);
    EXPECT_EQ(party->countAboard(second), 1);
    // Here a precedes c both among the members and in boarding order, so the list is the reverse
    // of either.
    EXPECT_EQ(party->getMembersAboard(first), (std::vector<Player*>{c, a}));
    EXPECT_EQ(party->findMemberById(b->id), b);
    EXPECT_EQ(party->findMemberById(9999), nullptr);

    int index = -1;
    EXPECT_FALSE(party->hasCharteredShip(&index));
    second->state.flags = SHIP_CHARTERED;
    EXPECT_TRUE(party->hasCharteredShip(&index));
    // The index is the ship's place in vessels and not its id: second was added after first, so it
    // is 1.
    EXPECT_EQ(index, 1);
}

TEST_F(PartyTest, EveryoneIsDeadOnlyWhenNoMemberLives) {
    // An empty party counts as dead too, since it has no living member.
    EXPECT_TRUE(party->isEveryoneDead());
    Player* a = addPlain(0, 0, MEMBER_DEAD);
    Player* b = addPlain(0, 0, MEMBER_ACTIVE);
    EXPECT_FALSE(party->isEveryoneDead());
    b->params->flags |= MEMBER_DEAD;
    EXPECT_TRUE(party->isEveryoneDead());
    (void)a;
}

// ---- selection ----

TEST_F(PartyTest, NextAndPreviousSkipMembersThatCannotBeSelectedAndWrap) {
    // DEAD and LOCKED also carry the active bit, so in those cases it is the dead or the locked
    // bit alone that rules the member out.
    constexpr uint16_t A = MEMBER_ACTIVE, DEAD = MEMBER_DEAD | MEMBER_ACTIVE, OFF = 0,
                       LOCKED = MEMBER_ACTIVE | MEMBER_NOT_SELECTABLE;
    struct Case {
        const char* name;
        std::vector<uint16_t> flags;
        int start;
        bool next;
        int expected;
        bool result;
    };
    // The last column is the return value, and it does not simply say whether the index moved:
    // with everyone dead the call gives true although the selection stays at 1. A selection of 5
    // among two members behaves like one of 0, so the next member is 1.
    const Case cases[] = {
        {"next wraps", {A, A, A}, 2, true, 0, true},
        {"previous wraps", {A, A, A}, 0, false, 2, true},
        {"skips the dead", {A, DEAD, A}, 0, true, 2, true},
        {"skips the inactive", {A, OFF, A}, 2, false, 0, true},
        {"skips the locked", {A, LOCKED, LOCKED, A}, 3, false, 0, true},
        {"no one else: next", {A, OFF, OFF}, 0, true, 0, false},
        {"no one else: previous", {A, OFF, OFF}, 0, false, 0, false},
        {"party of one", {A}, 0, true, 0, false},
        {"party of one, previous", {A}, 0, false, 0, false},
        {"everyone dead", {DEAD, DEAD}, 1, true, 1, true},
        {"selection past the end", {A, A}, 5, true, 1, true},
    };
    for (const Case& c : cases) {
        party->clear();
        for (uint16_t flags : c.flags) addPlain(0, 0, flags);
        party->selected = c.start;
        bool result = false;
        captureStdout([&] { result = c.next ? party->selectNextMember() : party->selectPreviousMember(); });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(party->selected, c.expected) << c.name;
    }
}

TEST_F(PartyTest, OnTheSeaOnlyMembersAboardCanBeSelected) {
    g.state = STATE_OVERWORLD;
    addPlain();
    Player* ashore = addPlain();
    Player* aboard = addPlain();
    addShip()->embark(aboard);
    // Index 0 is ashore as well, but it still serves as a starting point. The step passes index 1,
    // also ashore, and ends at index 2, the member on the ship.
    party->selected = 0;
    EXPECT_TRUE(party->selectNextMember());
    EXPECT_EQ(party->members[size_t(party->selected)], aboard);
    EXPECT_FALSE(party->canBeSelected(ashore));
}

TEST_F(PartyTest, TheCameraGlidesToANearMemberAndJumpsToAFarOne) {
    // The view is 640 x 480 at the origin: its centre is (320, 240).
    struct Case {
        const char* name;
        sf::Vector2f at;
        bool animate;
        bool glides;
        sf::Vector2f position; // the view's corner right after the selection
    };
    // Distances are from the view's centre. The near member is off by (80, 60), which is 100
    // pixels, and the camera glides; at 200 pixels straight to the right it already jumps. A jump
    // puts the member in the centre, so 520 - 320 = 200 and 240 - 240 = 0 give the new corner.
    // Without animation the view stays where it is.
    const Case cases[] = {
        {"near", {400.0f, 300.0f}, true, true, {0.0f, 0.0f}},
        {"far", {900.0f, 700.0f}, true, false, {900.0f - 320.0f, 700.0f - 240.0f}},
        {"just out of range", {520.0f, 240.0f}, true, false, {200.0f, 0.0f}},
        {"without animation", {900.0f, 700.0f}, false, false, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        party->clear();
        addPlain();
        Player* member = addPlain(c.at.x, c.at.y);
        // Brings the corner back to (0, 0), because a jump in the case before has moved the view
        // and the distances above would no longer fit.
        g.viewport->centerTo(320.0f, 240.0f);
        party->selectMember(1, c.animate);
        EXPECT_EQ(g.viewport->animating, c.glides) << c.name;
        EXPECT_EQ(g.viewport->position, c.position) << c.name;
        if (c.glides) {
            // The target is a corner like position, not a centre: for the member at (400, 300) it
            // is (80, 60). The position itself is still (0, 0), since the glide has only been
            // started.
            EXPECT_EQ(g.viewport->target, sf::Vector2f(c.at.x - 320.0f, c.at.y - 240.0f)) << c.name;
            EXPECT_EQ(g.viewport->step, 16) << c.name;
            EXPECT_FLOAT_EQ(g.viewport->delay, 0.01f) << c.name;
        }
        // Only the newest entry is compared; the older ones point at members of earlier cases,
        // which clear() has dropped.
        EXPECT_EQ(logic->selectedMembers.back(), member) << c.name;
    }
}

TEST_F(PartyTest, SelectingAMemberOnAnotherLayerSwitchesLayerAndPalette) {
    addPlain();
    Player* below = addPlain(100.0f, 100.0f);
    // Only the member's layer is set. The world's level and the palette must follow from selecting
    // it.
    below->layer = LAYER_CAVE;
    std::string out = captureStdout([&] { party->selectMember(1, true); });
    EXPECT_EQ(g.world->level, LEVEL_CAVE);
    EXPECT_EQ(g.spriteManager->currentPalette(), 6);
    // Across layers the camera never glides, however near.
    EXPECT_FALSE(g.viewport->animating);
    out = captureStdout([&] { party->selectMember(0, true); });
    EXPECT_EQ(g.world->level, LEVEL_SURFACE);
    // The surface takes its palette from the season, so coming up has to undo the cave's 6 and not
    // just switch the level.
    EXPECT_EQ(g.spriteManager->currentPalette(), g.season);
}

TEST_F(PartyTest, OutsideTheMapSelectingOnlyChangesTheIndex) {
    g.state = STATE_TOWN;
    addPlain();
    // During exploration a member this far off would make the camera jump, so the unmoved view
    // below shows that the town state prevents it.
    addPlain(900.0f, 900.0f);
    party->selectMember(1, true);
    EXPECT_EQ(party->selected, 1);
    EXPECT_EQ(g.viewport->position, sf::Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(logic->selectedMembers.empty());
    EXPECT_EQ(logic->actionRefreshes, 0);
}

TEST_F(PartyTest, SelectMemberObjectFindsTheMemberById) {
    addPlain();
    Player* b = addPlain();
    party->selectMemberObject(b, false);
    EXPECT_EQ(party->selected, 1);
    Player stranger;
    stranger.id = 4711;
    // An unknown id leaves the selection at 1; it does not fall back to 0.
    party->selectMemberObject(&stranger, false);
    EXPECT_EQ(party->selected, 1);
}

// ---- wages ----

TEST_F(PartyTest, WagesAreTakenOnlyFromAStrictlyGreaterTreasure) {
    struct Case {
        std::vector<int32_t> wages;
        double treasure;
        double expected;
    };
    // Wages are paid one by one in member order, each tested against what is left. From 31, paying
    // 10 leaves 21, which is greater than 20, so 1 remains. A treasure of 10 does not pay a wage
    // of 10. The order matters: 20 before 10 takes 25 down to 5, and the 10 is then skipped. A
    // wage of -5 must not add to the treasure.
    const Case cases[] = {
        {{10, 20}, 25.0, 15.0}, // 15 is not greater than 20
        {{10, 20}, 31.0, 1.0},
        {{10}, 10.0, 10.0},
        {{20, 10}, 25.0, 5.0},
        {{0, -5, 7}, 100.0, 93.0}, // only wages above 0 count
        {{}, 50.0, 50.0},
    };
    for (const Case& c : cases) {
        party->clear();
        for (int32_t wage : c.wages) addPlain()->stateWords[stateword::kMemberWage] = wage;
        party->treasure = c.treasure;
        party->payWages();
        EXPECT_EQ(party->treasure, c.expected) << c.treasure;
    }
}

// ---- removal ----

TEST_F(PartyTest, DismissingMovesASelectionPastTheEndToTheLastMember) {
    Player* a = addPlain();
    addPlain();
    Player* c = addPlain();
    party->selected = 2;
    // Two members are left, so index 2 is past the end and becomes 1, which still names c. The
    // next dismissal leaves one member and the index drops to 0.
    party->dismissMember(1);
    EXPECT_EQ(party->members, (std::vector<Player*>{a, c}));
    EXPECT_EQ(party->selected, 1);
    party->dismissMember(1);
    EXPECT_EQ(party->selected, 0);
    party->dismissMember(5); // no such member
    EXPECT_EQ(party->members.size(), 1u);
}

TEST_F(PartyTest, RemovingVesselsAndClearingDropTheirWakeEmitters) {
    g.particles = new ParticleSystem(&g);
    Ship* first = addShip();
    Ship* second = addShip();
    // The particle system has to exist by now, because this is where each ship gets its wake
    // emitter on layer 0.
    for (Ship* ship : {first, second}) ship->setupGraphics(0);
    g.particles->createEmitter(0, true, PARTICLE_SPRITE_WHITE); // someone else's
    party->removeVessel(0);
    EXPECT_EQ(party->vessels, (std::vector<Ship*>{second}));
    // Three emitters were on the layer, one for each ship and the loose one. Removing the first
    // ship takes away its own only.
    EXPECT_EQ(g.particles->layers[0].size(), 2u);
    addPlain();
    // Deliberately past the single member, so that clear() is seen to reset the index too.
    party->selected = 1;
    party->clear();
    EXPECT_TRUE(party->members.empty());
    EXPECT_TRUE(party->vessels.empty());
    EXPECT_EQ(party->selected, 0);
    ASSERT_EQ(g.particles->layers[0].size(), 1u);
    // Tells that the one left over is the emitter created directly and not one belonging to a
    // ship.
    EXPECT_FALSE(g.particles->layers[0][0]->held);
}

TEST_F(PartyTest, AfterAVoyageMembersAshoreLeaveAndActiveMembersAboardUnload) {
    Player* ashore = addPlain();
    Player* active = addPlain();
    // Flags 0 make this member inactive though it is aboard. It separates the two rules: being
    // aboard decides who stays in the party, being active decides who unloads and recovers.
    Player* resting = addPlain(0, 0, 0);
    Ship* ship = addShip();
    ship->embark(active);
    ship->embark(resting);
    for (Player* m : {active, resting}) {
        m->params->health = 10.0;
        m->params->energy = 5.0;
        m->params->food = 20.0;
        m->params->water = 30.0;
        m->params->maxHealth = 90.0;
        m->params->maxEnergy = 80.0;
        m->inventory->addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 12.0, 100.0));
    }
    // The slot points at the very item the inventory holds. Once the goods move to the ship the
    // slot has to become null, or the member would go on using an item that is no longer its own.
    active->equipment[0] = active->inventory->addItem(createInventoryItem(kAxeItemType, 0, 0, 0.0, 100.0));
    party->afterVoyage();
    EXPECT_EQ(party->members, (std::vector<Player*>{active, resting}));
    (void)ashore;
    EXPECT_TRUE(active->inventory->items.empty());
    EXPECT_EQ(active->equipment[0], nullptr);
    EXPECT_EQ(ship->inventory.countItemOfType(kAxeItemType), 1.0);
    // Health and energy rise to the member's own maxima, 90 and 80, while food and water go to
    // 100.
    EXPECT_EQ(active->params->health, 90.0);
    EXPECT_EQ(active->params->energy, 80.0);
    EXPECT_EQ(active->params->food, 100.0);
    EXPECT_EQ(active->params->water, 100.0);
    // An inactive member aboard keeps its goods and its state.
    EXPECT_EQ(resting->inventory->items.size(), 1u);
    EXPECT_EQ(resting->params->health, 10.0);
}

TEST_F(PartyTest, TheCampfireOfTheSelectedMembersCampsiteIsLitAndPutOut) {
    // This is index 0, where the selection of a new party stands, so enableCampfire acts on it
    // without a selection first.
    Player* member = addPlain();
    party->enableCampfire(true); // no campsite: nothing
    EXPECT_EQ(logic->actionRefreshes, 0);
    Camp camp;
    camp.id = 300;
    logic->objects[camp.id] = &camp;
    member->params->campID = camp.id;
    party->enableCampfire(true);
    EXPECT_EQ(camp.stateWords[stateword::kCampFire], 1);
    party->enableCampfire(false);
    EXPECT_EQ(camp.stateWords[stateword::kCampFire], 0);
    // One refresh for lighting and one for putting out; the first call, made without a campsite,
    // added none.
    EXPECT_EQ(logic->actionRefreshes, 2);
}

// ---- items across the party ----

TEST_F(PartyTest, CountResourceTruncatesTheRunningSumAfterEachInventory) {
    struct Case {
        std::vector<double> amounts; // one member each
        double expected;
    };
    // The sum is cut to a whole number after each member. For 2.5 and 2.5 it goes 2, then 4.5 cut
    // to 4, where plain adding gives 5. For 0.6 and 0.6 it is 0 after both steps.
    const Case cases[] = {
        {{0.6, 0.6}, 0.0}, // 1.2 summed plainly
        {{2.5, 2.5}, 4.0},
        {{1.0, 2.0, 3.0}, 6.0},
        {{}, 0.0},
    };
    for (const Case& c : cases) {
        party->clear();
        for (double amount : c.amounts) addPlain()->inventory->addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, amount, 100.0));
        EXPECT_EQ(party->countResource(ITEM_TYPE_WOOD), c.expected) << c.amounts.size();
    }
}

TEST_F(PartyTest, ResourcesComeFromMembersThenVesselsThenTownSuppliesOnlyInTown) {
    struct Case {
        int state;
        double removed;
        double memberLeft, shipLeft, townLeft, unremoved;
        bool townNamed;
    };
    // Each case starts with 5 on the member, 10 on the ship and 10 in the town. Removing 12 takes
    // 5 and then 7, so the ship keeps 3. Removing 30 outside a town finds 15 and reports 15 as not
    // removed; in town it finds 25 and reports 5. Removing 18 in town takes 5, 10 and 3, which
    // leaves 7.
    const Case cases[] = {
        {STATE_EXPLORATION, 3.0, 2.0, 10.0, 10.0, 0.0, false},
        {STATE_EXPLORATION, 12.0, 0.0, 3.0, 10.0, 0.0, false},
        {STATE_EXPLORATION, 30.0, 0.0, 0.0, 10.0, 15.0, false},
        {STATE_TOWN, 30.0, 0.0, 0.0, 0.0, 5.0, true},
        {STATE_TOWN, 18.0, 0.0, 0.0, 7.0, 0.0, true},
    };
    // Selects which supplies the town state refers to; the cases fill and check supplies[1] to
    // match.
    g.townState->townIndex = 1;
    for (const Case& c : cases) {
        party->clear();
        g.townState->supplies[1].clear();
        g.townState->supplies[1].addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 10.0, 100.0));
        // The case before may have left STATE_TOWN, so the members and ship are set up in the same
        // state each time and the state under test is set afterwards.
        g.state = STATE_EXPLORATION;
        addPlain()->inventory->addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 5.0, 100.0));
        addShip()->inventory.addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 10.0, 100.0));
        g.state = c.state;
        double unremoved = -1.0;
        const std::string out = captureStdout([&] { unremoved = party->removeResource(ITEM_TYPE_WOOD, c.removed); });
        EXPECT_EQ(unremoved, c.unremoved) << c.removed;
        EXPECT_EQ(party->members[0]->inventory->countItemOfType(ITEM_TYPE_WOOD), c.memberLeft) << c.removed;
        EXPECT_EQ(party->vessels[0]->inventory.countItemOfType(ITEM_TYPE_WOOD), c.shipLeft) << c.removed;
        EXPECT_EQ(g.townState->supplies[1].countItemOfType(ITEM_TYPE_WOOD), c.townLeft) << c.removed;
        EXPECT_EQ(out.find("ADDED TOWN SUPPLY\n") != std::string::npos, c.townNamed) << c.removed;
        EXPECT_NE(out.find("leftToRemove = "), std::string::npos);
    }
}

// ---- the record ----

class PartyRecordTest : public PartyTest {
protected:
    // Two members, the second selected and aboard a ship that has cargo.
    void fill() {
        Player* first = nullptr;
        captureStdout([&] {
            first = party->addMember(0);
            party->addMember(ADD_MEMBER_RANDOM);
        });
        Player* second = party->members[1];
        first->setPosition(48.0f, 80.0f);
        first->params->setName("Ada Ferro");
        second->params->setName("Bo Lind");
        first->inventory->addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 4.0, 100.0));
        first->equipment[0] = first->inventory->addItem(createInventoryItem(kAxeItemType, 0, 0, 0.0, 100.0));
        first->stepTo(2, 2, 1);
        first->stepTo(3, 2, 1);
        second->stateWords[stateword::kMemberWage] = 25;
        Ship* ship = addShip(320.0f, 96.0f);
        ship->setName("Slow Otter");
        ship->embark(second);
        ship->inventory.addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 30.0, 100.0));
        party->selected = 1;
        party->treasure = 1234.5;
        party->reputation = -3.25;
        // The last of the eight reserved doubles, which lie at offsets 24 to 80 in the record.
        party->reserved[7] = 0.0;
    }
    std::string save() {
        std::string bytes;
        captureStdout([&] { bytes = file.save(*party); });
        return bytes;
    }
    bool load(const std::string& bytes, std::string* out = nullptr) {
        bool ok = false;
        // The record is read into the same party that wrote it, so a load has to replace what is
        // there. Two members after loading, and not four, show that it does.
        const std::string printed = captureStdout([&] { ok = file.load(*party, SERIALIZE_PARTY, bytes); });
        if (out) *out = printed;
        return ok;
    }
    RecordFile file;
};

TEST_F(PartyRecordTest, FieldsLieAtTheirOffsetsBeforeTheMembersAndVessels) {
    // The size leaves out the 4-byte tag in front: 4 for the selection, 8 for the treasure, 8 for
    // the reputation, 64 reserved and 8 for the two counts make 92. With the tag, the first
    // member's record starts at offset 96.
    static_assert(Party::kRecordSize == 92);
    fill();
    const std::string bytes = save();
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), SERIALIZE_PARTY);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4), 1);
    EXPECT_EQ(valueAt<double>(bytes, 8), 1234.5);
    EXPECT_EQ(valueAt<double>(bytes, 16), -3.25);
    for (size_t offset = 24; offset < 88; offset += 8) EXPECT_EQ(valueAt<double>(bytes, offset), 0.0) << offset;
    EXPECT_EQ(valueAt<int32_t>(bytes, 88), 2);
    EXPECT_EQ(valueAt<int32_t>(bytes, 92), 1);
    EXPECT_EQ(valueAt<int32_t>(bytes, 96), SERIALIZE_OBJECT_PLAYER);
    // The vessel's record closes the file.
    const std::string shipBytes = file.save(*party->vessels[0]);
    // Guards the subtraction below: the sizes are unsigned, so a file shorter than the ship's
    // record would wrap to a huge offset.
    ASSERT_GT(bytes.size(), shipBytes.size());
    EXPECT_EQ(bytes.substr(bytes.size() - shipBytes.size()), shipBytes);
}

TEST_F(PartyRecordTest, TwoMembersAndAShipComeBack) {
    fill();
    // Copied as numbers before the load, because the load replaces the objects they come from.
    const std::vector<int32_t> ids = {party->members[0]->id, party->members[1]->id, party->vessels[0]->id};
    const std::string bytes = save();
    std::string out;
    ASSERT_TRUE(load(bytes, &out));
    EXPECT_NE(out.find("\tTreasure: 1234.50\n\tMembers: 2\n\tVessels: 1\n"), std::string::npos) << out;

    ASSERT_EQ(party->members.size(), 2u);
    ASSERT_EQ(party->vessels.size(), 1u);
    EXPECT_EQ(party->selected, 1);
    EXPECT_EQ(party->treasure, 1234.5);
    EXPECT_EQ(party->reputation, -3.25);
    Player* first = party->members[0];
    Player* second = party->members[1];
    Ship* ship = party->vessels[0];
    EXPECT_EQ((std::vector<int32_t>{first->id, second->id, ship->id}), ids);
    EXPECT_EQ(first->params->getName(), "Ada Ferro");
    EXPECT_EQ(second->params->getName(), "Bo Lind");
    EXPECT_TRUE(first->params->flags & MEMBER_LEADER);
    EXPECT_EQ(first->x, 48.0f);
    EXPECT_EQ(first->path.size(), 2u);
    ASSERT_NE(first->equipment[0], nullptr);
    EXPECT_EQ(first->equipment[0]->type, kAxeItemType);
    EXPECT_EQ(first->inventory->countItemOfType(ITEM_TYPE_WOOD), 4.0);
    EXPECT_EQ(second->stateWords[stateword::kMemberWage], 25);
    EXPECT_EQ(first->sprites[0], g.spriteManager->getSprite(3, Player::kSpriteGroup));
    EXPECT_EQ(std::string(ship->state.name), "Slow Otter");
    // The ship stores the ids of those aboard and not pointers, so the link to the member holds
    // after a reload only because the ids come back unchanged.
    EXPECT_EQ(ship->aboard, (std::vector<int32_t>{second->id}));
    EXPECT_EQ(ship->inventory.countItemOfType(ITEM_TYPE_WOOD), 30.0);
    EXPECT_EQ(ship->game, &g);
    EXPECT_EQ(ship->pathDelegate, static_cast<PathMovementDelegate*>(logic));
    EXPECT_EQ(party->getContainerOf(second), ship);
    // Ids taken after the load never repeat a loaded one.
    EXPECT_GT(logic->nextObjectId(), *std::max_element(ids.begin(), ids.end()));
}

TEST_F(PartyRecordTest, BadCountsEndTheReadWithOneLineAndNoMembers) {
    fill();
    // Saved once before the loop: a failed load leaves the party empty, so it could not be saved
    // again for the next case.
    const std::string bytes = save();
    struct Case {
        size_t offset;
        int32_t value;
    };
    // Offset 88 holds the member count and 92 the vessel count. Negative counts and counts far
    // beyond what the file holds are both refused, and a bad vessel count alone also leaves the
    // members empty.
    const Case cases[] = {{88, -1}, {92, -1}, {88, 2000000000}, {92, 100000}, {88, INT32_MIN}};
    for (const Case& c : cases) {
        std::string out;
        EXPECT_FALSE(load(withValueAt(bytes, c.offset, c.value), &out)) << c.offset << " " << c.value;
        EXPECT_TRUE(party->members.empty()) << c.value;
        EXPECT_TRUE(party->vessels.empty()) << c.value;
        EXPECT_NE(out.find("(Party)"), std::string::npos) << out;
    }
}

TEST_F(PartyRecordTest, ANegativeSelectionReadsAsZero) {
    fill();
    // Offset 4 holds the selection. A negative one is corrected and, unlike a negative count, does
    // not fail the load.
    ASSERT_TRUE(load(withValueAt(save(), 4, int32_t(-4))));
    EXPECT_EQ(party->selected, 0);
}

TEST_F(PartyRecordTest, AnEntryWithTheWrongTagFailsTheRecord) {
    // One member and no vessel, with the counts claiming one vessel more: its tag is a member's.
    addPlain();
    std::string bytes = save();
    // The four bytes have to be appended before the tag is written, since the next line fills the
    // last four bytes of the file and would otherwise overwrite the end of the member's record.
    bytes = withValueAt(bytes, 92, int32_t(1)) + std::string(4, '\0');
    bytes = withValueAt(bytes, bytes.size() - 4, int32_t(SERIALIZE_OBJECT_PLAYER));
    std::string out;
    EXPECT_FALSE(load(bytes, &out));
    // 0x10002 is the member's tag planted above, and 0x10007 is the tag the reader wants for a
    // vessel.
    EXPECT_NE(out.find("(Party) expected a 0x10007 record, got 0x10002\n"), std::string::npos) << out;
}

} // namespace
