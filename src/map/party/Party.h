#pragma once
// The player's expedition: the members in order of joining, the vessels, which member is
// selected, the treasure and the reputation. It creates members (the first settler, hired
// recruits, the tutorial's member), generates recruits matched to the party, selects members
// (moving the camera and switching the palette between surface and caves), pays the season's
// wages, and counts or removes items across all members, vessels and a town's supplies.
//
// Main thread only: names, professions and attributes reseed the shared random sequence.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

#include "core/persistence/Serializable.h"

namespace game {

class MapHosts;
class Inventory;
class MapObject;
class Player;
class Ship;

// Flags of Party::addMember.
enum AddMemberFlags : int {
    ADD_MEMBER_RANDOM = 1, // a random name, profession, attributes and learnable skills
    ADD_MEMBER_KEEP_SELECTION = 2,
};

class Party : public Serializable {
public:
    static constexpr int kReservedCount = 8;
    // Bytes of the record after its tag, before the member and vessel records.
    static constexpr int kRecordSize = 4 + 8 + 8 + 8 * kReservedCount + 4 + 4;
    // The camera glides to a newly selected member nearer than this (map pixels) to the view's
    // centre; farther away it jumps.
    static constexpr float kAnimatedSelectionRange = 200.0f;
    // A party's default number of skills a member may hold.
    static constexpr int kDefaultSkillSlots = 3;
    // Attribute points of a member rolled without a target.
    static constexpr int kDefaultAttributePoints = 17;

    explicit Party(MapHosts* game);
    ~Party() override;
    Party(const Party&) = delete;
    Party& operator=(const Party&) = delete;

    // Member creation. The very first member always leads: a random name, the scout's
    // profession, rolled attributes and the scout's skills, whatever the flags. Otherwise
    // ADD_MEMBER_RANDOM gives a random name, profession, attributes and learnable skills.
    // Without ADD_MEMBER_KEEP_SELECTION the new member is selected with the camera gliding.
    virtual Player* addMember(int flags);
    // The tutorial's member: active, nameless, without profession, attributes or skills, and
    // not selected.
    Player* addTutorialMember();
    // A new member matched to the party, not added to it: the same seed and party give the same
    // recruit. The caller owns it until it joins.
    Player* generateRecruit(int seed);
    // A new ship with a fresh object id; the caller appends it to the vessels.
    virtual Ship* createShip();

    // Lookup. Null for an empty party; a selection past the members first becomes 0.
    virtual Player* getSelectedPlayer();
    // Map pixels of the vessel the member (null: the selected one) is aboard, else of its
    // campsite, else its own; (0, 0) for an empty party.
    virtual sf::Vector2f getSelectedPosition(Player* member);
    // The vessel the member is aboard, else the campsite it is in, else null.
    MapObject* getContainerOf(Player* member);
    Player* findMemberById(int32_t id) const;
    Ship* findVesselById(int32_t id) const;
    int countAboard(const Ship* ship) const;
    // The members aboard the ship, in reverse member order.
    std::vector<Player*> getMembersAboard(const Ship* ship) const;
    // Whether a vessel is chartered, and the index of the first such into *index.
    bool hasCharteredShip(int* index) const;
    // Whether a vessel is finished: one still on the slipway belongs to the party but cannot
    // sail.
    bool hasFinishedVessel() const;
    // The indices, in list order, of the vessels that can put to sea: every one but those still
    // in the yard, which stay in the harbour.
    std::vector<int> seagoingVessels() const;
    // Every member is dead; true for an empty party.
    bool isEveryoneDead() const;

    // Selection. Outside exploration and the tutorial only the index changes.
    virtual void selectMember(int index, bool animate);
    // Selects the member by its id; nothing when it is not in the party.
    void selectMemberObject(Player* member, bool animate);
    // The next (previous) selectable member after (before) the selected one, wrapping round, is
    // selected with the camera gliding. False when none other can be; true with everyone dead.
    virtual bool selectNextMember();
    virtual bool selectPreviousMember();
    // Alive, active, selectable and, on the sea, aboard a vessel.
    bool canBeSelected(const Player* member) const;

    // Each member's wage in order, only from a treasure strictly greater than the wage.
    void payWages();

    // Removal. The selection moves to the last member when it is past the end.
    void dismissMember(int index);
    void removeVessel(int index);
    // Deletes every member, then every vessel, last first; the selection becomes 0.
    virtual void clear();
    // Back from a voyage: members ashore leave; active members aboard hand their items to the
    // vessel's cargo and are restored.
    void afterVoyage();
    // Lights or puts out the fire of the selected member's campsite.
    void enableCampfire(bool lit);

    // Items across the party: every member's inventory, every vessel's cargo, and in a town
    // its supplies. The sum is truncated to whole units after each inventory.
    double countResource(int32_t code);
    // Takes from those inventories in that order; returns what could not be taken.
    double removeResource(int32_t code, double amount);
    // The inventories searched, in order.
    std::vector<Inventory*> resourceInventories();

    // Random traits. A seed of 0 seeds the shared generator from the clock.
    // A random name; a name some member already has is drawn once more.
    void generateName(Player* member, int seed);
    // Soldier, scout or scholar.
    void randomProfession(Player* member, int seed);
    // Attributes adding up to `points` (0: 17), within the profession's reachable range;
    // with a seed the profession's bonus is added afterwards.
    void rollAttributes(Player* member, int seed, int points);
    // The profession's learnable skills.
    void assignProfessionSkills(Player* member);

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Entered after the tag: clears the party, then reads the fields, the members and the
    // vessels. A negative or oversized member or vessel count ends the read with one line
    // and a failed stream; a negative selection reads as 0.
    void deserialize(SaveStream& stream, int version) override;

    MapHosts* game;
    std::vector<Player*> members; // owned, in order of joining
    std::vector<Ship*> vessels;   // owned
    int32_t selected = 0;
    double treasure = 0.0;
    double reputation = 0.0;
    double reserved[kReservedCount] = {}; // saved, unused
    int32_t memberCount = 0;              // set while saving, read first while loading
    int32_t vesselCount = 0;

private:
    // A member with everything every new member gets; recruits and the tutorial member lack
    // the swimming footstep.
    Player* createMember(bool swimmingFootstep);
    int32_t freshObjectId();
    // The first selectable member stepping by `direction` from the selection, wrapping round.
    bool selectStepping(int direction);
};

} // namespace game
