#pragma once
// The selected member's work with the items of a campsite's storage or a ship's cargo: which
// actions an item offers there and carrying out the chosen one (eat, drink, pack up the tent,
// fill the flask, pick up); taking an amount of an offered item; and a member dropping an
// item of its pack into the storage or cargo around it. The controller holds one and forwards
// its named operations to it.
#include <cstdint>
#include <vector>

struct InventoryItem;

namespace game {

class Inventory;
class Logic;
class MapObject;
class Player;

class ContainerItems {
public:
    // The actions (ActionType) an item type offers in a container of a kind (MapObjectKind),
    // in the order the object screen lists them.
    std::vector<int32_t> getItemActions(Logic& logic, int itemType, int objectKind);
    // Carries out an item action of the selected member on the container's item at the
    // index: eat or drink (the consume window), pack up the tent, fill the flask, pick up. An
    // index outside the container does nothing. False after a direct move or fill.
    bool performItemAction(Logic& logic, Inventory* container, int index, int action, MapObject* containerObject);
    // The last tent of the campsite's storage goes to the selected member; a storage left
    // empty sends the member out of the camp and closes an open campsite view.
    void packUpTent(Logic& logic, MapObject* campsite);
    // Moves an amount of an offered item into the selected member's inventory (fresh water
    // into its flask); never more than the offer holds.
    void takeItem(Logic& logic, InventoryItem* item, double amount);
    // Puts an item of the member's pack (null: its selected item) into the storage of the
    // campsite or the cargo of the ship the member is in.
    void dropItem(Logic& logic, Player* member, InventoryItem* item);

    // The storage of the campsite or the cargo of the ship the member is in; null when it is
    // in neither or that place has gone.
    static Inventory* storeAround(Logic& logic, const Player& member);
};

} // namespace game
