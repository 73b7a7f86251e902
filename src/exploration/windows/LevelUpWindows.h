#pragma once
// The level-up and add-skill windows of the local map and the queue of members waiting for
// their level-up window. The controller holds one and forwards its named operations to it;
// each call gets the controller, whose game, refreshes and texts the windows use.
#include <cstdint>
#include <vector>

namespace gui {
struct Event;
}

namespace game {

class Logic;

// The windows' names in their layouts ("levelup", "train_on_expd"): a window's id is
// hash(name). The GUI fills the add-skill window's list of skills.
constexpr const char* kLevelUpWindowName = "lvlUpWnd";
constexpr const char* kAddSkillWindowName = "addSkillWnd";
constexpr const char* kAddSkillListName = "addSkillList";
class MapObject;
class Player;

class LevelUpWindows {
public:
    // The open level-up window's member and points: the points to give, then allocations 1-5.
    struct State {
        Player* member = nullptr;
        uint8_t points[6] = {};
    };

    // The skill slots after reaching a level: one more at 3, 5, 8 and 10, and at every level
    // above 10 while there are at most 9.
    static int skillSlotsAfterLevel(int level, int slots);
    // Attribute points a new level brings: 2 up to level 3, then 1.
    static int attributePointsForLevel(int level);
    // The open window's points less its five allocations (negative when overspent).
    int pointsLeft() const;

    // A member joins the queue once; the first one waiting gets its window
    // (Logic::showLevelUpWindow).
    void queue(Logic& owner, Player* member);
    // Forgets every waiting member and the open window's points: the members may be deleted
    // next (a load, a new game, the main menu), and a queue left waiting would never open its
    // window again.
    void clear();
    // An object going away leaves the queue and the open window's state.
    void forget(const MapObject* object);
    // Raises the level of the member at the front of the queue and opens its window.
    void showLevelUp(Logic& owner);
    // The add-skill window left of the side panel, or a message when every slot is used; a
    // second call while it is open does nothing.
    void showTrainSkill(Logic& owner, Player* member);
    // The level-up window's +, - and Done buttons; true when the event was one of them.
    bool handleEvent(Logic& owner, const gui::Event& event);

    std::vector<Player*> waiting; // not owned
    // Set when a confirmation applied its points: that click is not offered to the receivers
    // after the controller.
    bool confirmationApplied = false;
    State state;
};

} // namespace game
