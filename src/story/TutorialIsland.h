#pragma once
// What the tutorial asks of the island's controller while it leads the member across its
// island: a fresh map and a first turn, the guide's camp, orders and path lengths, the trail
// the start lays, the actions and the inventory window. The controller implements it; the
// tutorial never sees the controller itself.
namespace game {

class Camp;
class DynamicMapObject;
class Player;

class TutorialIsland {
public:
    // Drops the previous map's state; then the first turn of a kind (Turns).
    virtual void reset() = 0;
    virtual void nextTurn(int kind) = 0;
    // The camp on a tile, made for `member` when none stands there; null when none can.
    virtual Camp* getOrCreateCampAt(int tileX, int tileY, Player* member) = 0;
    virtual void moveObjectTo(DynamicMapObject* object, int tileX, int tileY, int flags) = 0;
    virtual int getPathLength(int fromX, int fromY, int toX, int toY, int kind, bool flag) = 0;
    virtual void markTrail(int fromX, int fromY, int toX, int toY, int stage) = 0;
    virtual void refreshAvailableActions(bool select) = 0;
    virtual bool isInventoryWindowOpen() = 0;
    virtual void toggleInventoryWindow() = 0;

protected:
    ~TutorialIsland() = default;
};

} // namespace game
