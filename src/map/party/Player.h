#pragma once
// One settler of the party on the local map: the character the user moves and works with. It
// carries the survival model (energy spent per step and action, food and water falling each
// turn, rest, winter cold, damage from hunger, thirst and exhaustion, death) and the notices
// that warn about them. It owns its parameters, inventory, map memory and health, and keeps
// equipment and quick slots that point into its inventory.
#include <cstdint>
#include <string>

#include "core/LiveObjects.h"
#include "map/party/Character.h"
#include "map/party/Health.h"
#include "map/items/Inventory.h"
#include "map/view/MapMemory.h"
#include "map/party/PlayerParameters.h"

namespace game {

class MapHosts;

class Player : public Character, public InventoryItemHolder {
public:
    static constexpr int kEquipmentSlots = 8; // 0 left hand, 1 right hand, 2 armour; 3-7 unused
    static constexpr int kQuickSlots = 9;
    static constexpr int kSpareWords = 13;
    // Bytes of slot indices at the start of the record, after its tag.
    static constexpr int kSlotIndexBytes = 4 * (kEquipmentSlots + kQuickSlots);
    // The tutorial's guide: it spends no energy and its new turn only refills its moves.
    static constexpr int32_t kGuideId = 999999999;
    // The sprite manager's group of the members' looks, the look entries by appearance, and
    // the entry a dead member shows.
    static constexpr int kSpriteGroup = 2;
    static constexpr int kAppearanceEntries[kAppearanceCount] = {3, 9, 14, 15, 16, 13};
    static constexpr int kDeadEntry = 5;

    Player();
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Entered after the tag: the slot indices, then the parameters, inventory, memory and
    // character, each only behind its own tag. An index that is -1 or no position in the
    // loaded inventory leaves its slot empty. Health is not saved: a loaded member is unhurt.
    void deserialize(SaveStream& stream, int version) override;

    // Nothing aboard a vessel or inside a campsite; otherwise the look of the appearance (a
    // dead member's sprite once dead) in sprite slot 0, drawn by the character.
    void draw(sf::RenderTarget& target, float scale, int viewX, int viewY) override;
    bool addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) override;
    // Nothing once dead; half speed while swimming.
    void update(float dt) override;
    // The end of a turn: moves, cold, food and water, rest, recovery and exhaustion.
    void newTurn() override;
    void onPathFinished() override {}
    // A step: marks the member as moved and, except for the guide, pays the step's energy.
    void onMove(int stepIndex) override;
    // maxMoves from agility.
    virtual void updateMovesPerTurn();

    // Spends energy (less in the tutorial, where it never falls below 20), may hurt through
    // exhaustion, and warns about low energy. Nothing for a member that cannot be selected.
    void decreaseEnergy(float amount);
    void damage(float amount);
    // Water from a drink; a flask running low is announced.
    void drink(InventoryItem* item, double amount);
    // Food, the effects of herbs and raw food; the item's amount falls by what was eaten.
    void eat(InventoryItem* item, double amount);
    // Hunger, thirst and exhaustion hurt, scaled by `factor`.
    void needsDamage(double factor);
    // Death at 0 health, once; otherwise a throttled low-health notice.
    void checkHealth();
    uint8_t getSightRadius() const;
    // Clears every equipment and quick slot whose item has left the inventory.
    void validateEquipment();
    // The own inventory lets go of an item: the slots that point at it are emptied at once.
    void itemLeaving(const InventoryItem* item) override;
    bool isInQuickSlots(const InventoryItem* item) const;
    bool isDead() const { return (params->flags & MEMBER_DEAD) != 0; }

    // A recruit's price and seasonal wage in gold.
    static int hireCost(const Player& member);

    SPlayerParameters* params; // owned
    InventoryItem* equipment[kEquipmentSlots] = {}; // items of the own inventory
    InventoryItem* quickSlots[kQuickSlots] = {};    // items of the own inventory
    Inventory* inventory;  // owned
    MapMemory* mapMemory;  // owned
    Health* health;        // owned, not saved
    int32_t lastLowEnergyTurn = 0; // turn within the season of the last notice
    int32_t lastLowHealthTurn = 0;
    int32_t lastFlaskTurn = 0;
    int32_t spareWords[kSpareWords] = {};
    // The slots' inventory positions, -1 for empty; filled while saving.
    int32_t equipmentIndex[kEquipmentSlots] = {};
    int32_t quickSlotIndex[kQuickSlots] = {};
    // Scripts hold members as plain pointers: a deleted member must read as gone.
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Player};

private:
    // The member's game, or the global one when the party has not set it.
    MapHosts* currentGame() const;
    // False aboard a vessel or inside a campsite, where the member is not drawn; otherwise
    // puts the look of the appearance into sprite slot 0.
    bool takeLook();
    // A notice throttled by the turn within the season: it shows when more than `gap` turns
    // have passed since `lastTurn`, or when `lastTurn` lies ahead (an earlier season's turn).
    bool noticeDue(int32_t& lastTurn, int gap) const;
    void notify(const char* key) const;
    std::string memberName() const;
};

} // namespace game
