#pragma once
// The live texts of the local map: the party panel's numbers, the calendar, the action line
// and the status line above it, the amounts of the consume, rest and pick-up windows, the
// level-up window's points and the experience line. Each text asks for its content every time
// it is drawn; the only state kept is the status line the action state last wrote. The
// controller holds one and forwards updateText to it.
#include <string>

namespace gui {
class Text;
}

namespace game {

class Logic;
class Player;

class Hud {
public:
    // Writes a HUD text by its id (and for some by its window) each time it is drawn:
    // calendar, activity, gear values, window amounts, level-up points, experience. Nothing
    // changes while sectors load.
    void updateText(Logic& logic, gui::Text* text);
    // The status line told of a member of a map being dropped.
    void forgetStatusLine() { stateStatusLine.clear(); }

    // The status line as the selected member's action state last wrote it; an idle member
    // takes it down again unless something else has written the line since.
    std::string stateStatusLine;

private:
    // The action line (text 107) by the selected member's action state, and while idle by
    // the action chosen in the action bar.
    void updateActionLine(Logic& logic, gui::Text* text, Player* member);
    void updateIdleActionLine(Logic& logic, gui::Text* text, Player* member);
    // Writes the status line for the member's state, or takes the state's line down.
    void showStateStatus(Logic& logic, const std::string& line);
    void clearStateStatus(Logic& logic);
};

} // namespace game
