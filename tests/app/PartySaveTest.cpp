// A whole game with a real party saved into an archive and loaded back: two members, one of
// them walking a path with equipment, quick slots, goods, remembered map and skills, the other
// aboard a chartered ship with cargo.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "Recorders.h"
#include "SaveFolderFixture.h"
#include "SpriteFiles.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/persistence/SaveGames.h"
#include "map/items/Inventory.h"
#include "map/view/MapMemory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"

using namespace game;
using testsupport::captureStdout;
namespace fs = std::filesystem;

namespace {

constexpr int kAxe = 1, kKnife = 10, kFlask = 22, kBread = 26, kLeatherArmor = 28, kWood = 35, kHerbs = 42;

// What a map object shows and sounds like, by slot.
struct Slots {
    std::array<SpriteRecord*, MapObject::kMaxSprites> sprites{};
    std::array<SoundSlot*, MapObject::kMaxSounds> sounds{};
    bool operator==(const Slots&) const = default;
};
Slots slotsOf(const MapObject& object) {
    Slots slots;
    std::copy(std::begin(object.sprites), std::end(object.sprites), slots.sprites.begin());
    std::copy(std::begin(object.sounds), std::end(object.sounds), slots.sounds.begin());
    return slots;
}

// The positions in the member's own inventory of the items its slots hold (-1: empty).
std::vector<int> slotPositions(const Player& member) {
    std::vector<int> positions;
    for (InventoryItem* item : member.equipment) positions.push_back(item ? member.inventory->indexOf(item) : -1);
    for (InventoryItem* item : member.quickSlots) positions.push_back(item ? member.inventory->indexOf(item) : -1);
    return positions;
}

// The offset of the first byte where two saves differ, for a readable failure.
size_t firstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

class PartySaveTest : public testsupport::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        sf::Image image;
        image.create(4, 2, sf::Color(128, 128, 128));
        ASSERT_TRUE(testsupport::writeSpriteFiles(dir.path(), image));
        captureStdout([&] { g.spriteManager->loadAll(false); });
        g.world->width = 100;
        g.world->height = 50;
        g.state = STATE_EXPLORATION;
    }

    Party& party() { return *g.party; }

    InventoryItem* give(Inventory& inventory, int type, int subtype, double amount) {
        return inventory.addItem(createInventoryItem(type, subtype, 0, amount, 87.5));
    }

    // The walker: on its way along a path, armed, with goods, three pieces of remembered map and
    // two skills.
    void equipWalker(Player& walker) {
        walker.setPosition(12 * 32 + 16, 7 * 32 + 16);
        walker.path = {{12, 7}, {13, 7}, {14, 8}, {15, 8}};
        walker.stepCosts = {1, 2, 3, 1};
        walker.pathIndex = 2;
        walker.stepFromX = 13;
        walker.stepFromY = 7;
        walker.stepTargetX = 14;
        walker.stepTargetY = 8;
        walker.stepping = 1;
        walker.facing = 3;
        walker.movesLeft = 2;
        walker.maxMoves = 6;

        InventoryItem* axe = give(*walker.inventory, kAxe, 0, 0.0);
        InventoryItem* armor = give(*walker.inventory, kLeatherArmor, 0, 0.0);
        InventoryItem* bread = give(*walker.inventory, kBread, 0, 3.0);
        give(*walker.inventory, kWood, 0, 4.0);
        InventoryItem* herbs = give(*walker.inventory, kHerbs, 2, 1.5);
        InventoryItem* knife = give(*walker.inventory, kKnife, 0, 0.0);
        walker.equipment[0] = axe;
        walker.equipment[2] = armor;
        walker.quickSlots[0] = bread;
        walker.quickSlots[4] = herbs;
        walker.quickSlots[8] = knife;

        walker.mapMemory->set(5, 6, 1);
        walker.mapMemory->set(40, 3, 2);
        walker.mapMemory->set(7, 70, 3);

        SPlayerParameters& p = *walker.params;
        p.learnSkill(4);
        p.learnSkill(13);
        p.skillLevels[13] = 3;
        p.skillProgress[13] = 42.5;
        p.xp = 1234.5;
        p.energy = 71.25;
        p.food = 55.0;
        p.water = 44.0;
        p.appearance = 3;
        p.markersCount = 2;
    }

    std::string savedGame() { return dir.read("data/savegames/current/game.sav"); }
};

} // namespace

TEST_F(PartySaveTest, TwoMembersAndAShipComeBackWhole) {
    Player* walker = nullptr;
    Player* sailor = nullptr;
    Ship* ship = nullptr;
    captureStdout([&] {
        walker = party().addMember(1);
        sailor = party().addMember(1 | 2);
        ship = party().createShip();
        party().vessels.push_back(ship);
        ship->setupGraphics(0);
    });
    ASSERT_TRUE(walker && sailor && ship);
    equipWalker(*walker);
    sailor->params->appearance = 1;
    // Every inventory holds something: an empty one reads its selection back as -1, by design.
    give(*sailor->inventory, kFlask, 0, 0.0);
    sailor->params->flags |= MEMBER_NOT_SELECTABLE;
    ship->setName("Grey Gull");
    ship->state.flags |= SHIP_CHARTERED;
    ship->setPosition(30 * 32, 20 * 32);
    ship->embark(sailor);
    give(ship->inventory, kWood, 0, 12.0);
    give(ship->inventory, kBread, 0, 8.0);
    // Selected with the view centred on it, as loading leaves the view; a view scrolled
    // elsewhere is saved, then replaced by that centring when the game is loaded.
    captureStdout([&] {
        g.fitViewportToLocalMap();
        party().selectMember(1, true);
    });
    party().treasure = 321.5;
    party().reputation = -4.0;

    // What the objects show, sound like and hold in their slots, and where things are.
    const std::vector<Slots> slotsBefore = {slotsOf(*walker), slotsOf(*sailor), slotsOf(*ship)};
    const std::vector<int> walkerSlots = slotPositions(*walker);
    const std::vector<sf::Vector2i> walkerPath = walker->path;
    const int32_t walkerId = walker->id, sailorId = sailor->id, shipId = ship->id;

    ASSERT_TRUE(save("expedition")) << output;
    const std::string first = savedGame();

    // Another party in its place, so nothing found afterwards is a leftover.
    captureStdout([&] {
        party().clear();
        party().addMember(1);
    });
    ASSERT_TRUE(load("expedition")) << output;
    ASSERT_EQ(party().members.size(), 2u);
    ASSERT_EQ(party().vessels.size(), 1u);
    walker = party().members[0];
    sailor = party().members[1];
    ship = party().vessels[0];

    // Every saved byte comes back: saving the loaded game writes the same file.
    ASSERT_TRUE(save("again")) << output;
    const std::string second = savedGame();
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the saves differ from byte " << firstDifference(first, second);

    // The members as the game uses them, not only as bytes.
    EXPECT_EQ(walker->id, walkerId);
    EXPECT_EQ(sailor->id, sailorId);
    EXPECT_EQ(ship->id, shipId);
    EXPECT_EQ(party().getSelectedPlayer(), sailor);
    EXPECT_DOUBLE_EQ(party().treasure, 321.5);
    EXPECT_DOUBLE_EQ(party().reputation, -4.0);

    EXPECT_EQ(walker->path, walkerPath);
    EXPECT_EQ(walker->stepCosts, (std::vector<uint8_t>{1, 2, 3, 1}));
    EXPECT_EQ(walker->pathIndex, 2);
    EXPECT_EQ(walker->stepTargetX, 14);
    EXPECT_EQ(walker->stepTargetY, 8);
    EXPECT_EQ(walker->facing, 3);
    EXPECT_EQ(slotPositions(*walker), walkerSlots);
    EXPECT_EQ(walker->equipment[0]->type, kAxe);
    EXPECT_EQ(walker->quickSlots[4]->param1, 2);
    EXPECT_EQ(walker->quickSlots[0]->owner, walker->inventory) << "a slot holds an item of the member's own";
    EXPECT_DOUBLE_EQ(walker->inventory->countItemOfType(kBread), 3.0);
    EXPECT_EQ(walker->mapMemory->chunks.size(), 3u);
    EXPECT_EQ(walker->mapMemory->get(5, 6), 1);
    EXPECT_EQ(walker->mapMemory->get(40, 3), 2);
    EXPECT_EQ(walker->mapMemory->get(7, 70), 3);
    EXPECT_TRUE(walker->params->hasSkill(4) && walker->params->hasSkill(13));
    EXPECT_EQ(walker->params->skillLevels[13], 3);
    EXPECT_EQ(walker->params->getName().empty(), false);

    EXPECT_EQ(sailor->params->vesselID, shipId);
    EXPECT_EQ(ship->aboard, std::vector<int32_t>{sailorId});
    EXPECT_STREQ(ship->state.name, "Grey Gull");
    EXPECT_TRUE(ship->state.flags & SHIP_CHARTERED);
    EXPECT_EQ(ship->vesselType, 0);
    EXPECT_DOUBLE_EQ(ship->inventory.countItemOfType(kWood), 12.0);

    // The same sprites and sounds of the game's managers, slot by slot.
    EXPECT_TRUE(slotsOf(*walker) == slotsBefore[0]) << "the walker's sprites and sounds";
    EXPECT_TRUE(slotsOf(*sailor) == slotsBefore[1]) << "the sailor's sprites and sounds";
    EXPECT_TRUE(slotsOf(*ship) == slotsBefore[2]) << "the ship's sprites and sounds";
    EXPECT_NE(walker->sprites[0], nullptr);
}
