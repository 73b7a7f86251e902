#pragma once
// The work a party member is busy with over several turns (its action state): one step per
// new turn for each kind of work, with its energy, experience, skill points, changes to the
// map and its end; skill training; the temple search with its own random generator; and the
// tools that start work on a tile. The controller holds one and forwards to it.
#include <cstdint>
#include <random>
#include <vector>

namespace gui {
struct Event;
}

namespace game {

class Logic;
class MapObject;
class Player;
struct SMapTile;

class ActionStates {
public:
    // Turns a skill training lasts.
    static constexpr int kTrainingTurns = 10;
    // Tags of the two trap questions of the temple search.
    static constexpr int32_t kFirstTrapTag = 100;
    static constexpr int32_t kSecondTrapTag = 101;
    // Work left per tree size (1-16) when it falls, for the experience of felling it.
    static constexpr int kTreeWork[16] = {1, 2, 2, 3, 2, 3, 3, 2, 3, 4, 3, 2, 2, 2, 2, 1};

    // Once per turn for each member, after its newTurn: one turn of its work; nothing while
    // it walks.
    void update(Logic& logic, Player* member);
    // Puts the member into the skill-training action state for the skill, for 10 turns, and
    // refreshes the actions; each new turn counts one down and the last teaches the skill.
    void startSkillTraining(Logic& logic, Player* member, int skill);
    void completeSkillTraining(Logic& logic, Player* member);
    // One turn of a temple search.
    void updateTempleSearch(Logic& logic, Player* member);
    // The tool (item type; 0 bare hands) on the tile and its objects for the selected
    // member: the axe, the fishing rod and the rope here, the hands, pickaxe and shovel
    // through TileTools.
    void useToolOnTile(Logic& logic, int tool, int tileX, int tileY, const std::vector<MapObject*>& objects);
    // "No" to a trap question stops the search of the member the question was put to; true
    // when the event was that answer.
    bool handleEvent(Logic& logic, const gui::Event& event);
    // The member's work stops (the stop action, for any member): the state goes idle and some
    // kinds of work step back to the return tile.
    void stopActionState(Logic& logic, Player* member);

    // Uniform draws of the search from its generator, by division with rejection.
    static int drawBelow5(std::mt19937& generator);
    static int drawBelow3(std::mt19937& generator);
    static int drawBelow100(std::mt19937& generator);

private:
    void cutForest(Logic& logic, Player* member);
    void climb(Logic& logic, Player* member);
    void fish(Logic& logic, Player* member);
    void removeStump(Logic& logic, Player* member);
    void breakIce(Logic& logic, Player* member);
    void expandCaveOpening(Logic& logic, Player* member);
    void excavateWall(Logic& logic, Player* member);
    void clearCaveWay(Logic& logic, Player* member);
    void buildHousing(Logic& logic, Player* member);
    void cook(Logic& logic, Player* member);
    void emerge(Logic& logic, Player* member);
    void useAxe(Logic& logic, int tileX, int tileY, const std::vector<MapObject*>& objects);
    // The tile of the member's work; null when it is not loaded.
    SMapTile* targetTile(Logic& logic, const Player* member, int* tileX = nullptr, int* tileY = nullptr);
};

} // namespace game
