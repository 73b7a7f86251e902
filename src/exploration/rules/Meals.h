#pragma once
// The members' own meals at the end of a turn: water first, then food, from the campsite or
// ship they are in or from their pack. Out in the open a member waits longer and eats more at
// once than when a campsite or a ship keeps it sheltered. The controller holds one.
namespace game {

class Logic;
class Player;

class Meals {
public:
    // Once per turn for each member, after its work: it drinks and eats when it has fallen
    // low; nothing while it cooks, nothing for the dead.
    void eatAndDrink(Logic& logic, Player* member);
};

} // namespace game
