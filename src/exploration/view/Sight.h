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
    SMapTile* tileUnderSelected(Logic& logic);
    bool canClimb(Logic& logic, const SMapTile* target);
    void revealAround(Logic& logic, int x, int y, int radius, Player* member);
    void fadeMemories(Logic& logic);
    void fadeMemory(Logic& logic, Player* member);
    void enterCave(Logic& logic, Player* member);
    void exitCave(Logic& logic, Player* member);
    void spawnCaveSpider(Logic& logic, SMapTile* tile);
    MapObject* createCaveSpider(Logic& logic);
    void checkFallIntoCave(Logic& logic, SMapTile* tile, Player* member);
    void spawnCaveSpidersAround(Logic& logic, int tileX, int tileY);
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
