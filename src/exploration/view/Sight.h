#pragma once
// Sight on the local map: what each member sees, remembers and forgets, climbing between
// heights, the way into and out of the cave level, the cave spiders (which it owns) and falls
// through holes in the ground. The controller holds one and forwards to it.
#include <SFML/System/Vector2.hpp>

#include <vector>

namespace game {

class Logic;
class MapObject;
class Player;
struct SMapTile;

class Sight {
public:
    // Newly seen land tiles per flag marker, by difficulty (easy, normal, hard).
    static constexpr int kDiscoveryThresholds[3] = {50, 64, 80};
    static constexpr int kMaxMarkers = 10;

    // The tile of the selected member, or of the vessel or camp it is in; null when none.
    SMapTile* tileUnderSelected(Logic& logic);
    // Whether the selected member may climb from its tile to this neighbouring one.
    bool canClimb(Logic& logic, const SMapTile* target);
    // One member's sight from the world pixel (x, y) with a base radius in tiles: 180 rays, longer
    // from high ground, stopped by trees and higher land; remembers, explores and discovers what it
    // sees.
    void revealAround(Logic& logic, int x, int y, int radius, Player* member);
    // At the end of a turn every member forgets a little (fadeMemory for each).
    void fadeMemories(Logic& logic);
    void fadeMemory(Logic& logic, Player* member);
    // The level change at the covered point of the cave transition.
    void enterCave(Logic& logic, Player* member);
    void exitCave(Logic& logic, Player* member);
    // Now and then a spider appears on a dim cave tile next to a member.
    void spawnCaveSpider(Logic& logic, SMapTile* tile);
    // A new cave spider of this game with its graphics set up.
    MapObject* createCaveSpider(Logic& logic);
    // A member may fall through a hole in the ground (member null: the selected one).
    void checkFallIntoCave(Logic& logic, SMapTile* tile, Player* member);
    // After the frame's light, for each tile a member stepped onto on the cave layer:
    // spawnCaveSpider for each tile around it that is cave floor on the rim of the light and not
    // hidden.
    void spawnCaveSpidersAround(Logic& logic, int tileX, int tileY);
    // The world lights the area around the member (its vessel or camp when in one) with the
    // member's sight less 1.
    void lightAround(Logic& logic, Player* member);

    std::vector<MapObject*> caveSpiders; // owned
    // Tiles members stepped onto in the cave since the last light: the spiders come out
    // around them once the frame's light is in.
    std::vector<sf::Vector2i> spiderSpawnTiles;

private:
    // One newly seen land tile of the member counts toward its next flag marker.
    void discoverTile(Logic& logic, Player* member);
};

} // namespace game
