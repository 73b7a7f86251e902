#pragma once
// Turns on the local map: the end-turn order in its two phases (the members report done, the
// animals walk their planned moves, then the new turn), the new turn's per-object work, the
// change of season once its transition covers the screen, and a member's death. The calendar
// step is shared with the sea, whose season passes through the same transition.
#include <string>

namespace gui {
class Widget;
}

namespace game {

class Game;
class Logic;
class Player;

class Turns {
public:
    // Turns in a season: the new turn that makes the counter pass this starts the season's
    // transition.
    static constexpr int kLastTurnOfSeason = 89;
    // Seconds before the party-lost transition covers the screen.
    static constexpr float kPartyLostDelay = 4.0f;

    // The end-turn order: phase 0 (the player's) while no turn is ending, phase 1 (the new
    // turn) once the frame update finds no animal in sight walking. Refused without an
    // enabled end-turn button in the current interface and during a screen transition.
    void endTurn(Logic& logic);
    // Starts a turn; firstTurn on entering a map (the active objects, the animals' plans and
    // the loaded region renewed, the counter stays), else counted with its sound; then the
    // active objects, campsites and members (new turn, work, meals) in this order, the object
    // screens, the weather.
    void nextTurn(Logic& logic, bool firstTurn);
    // The covered season transition on the local map (exploration and tutorial only): the
    // calendar, thaw or freeze under the members, the world's season, path graph and palette,
    // the scripts.
    void advanceSeason(Logic& logic);
    // A member's death: its work stops, the death music plays, the selection passes to a
    // living member, and the last death ends the game after a pause.
    void characterDied(Logic& logic, Player* member);

    // The calendar's season step: turn 0, the next season, after winter the next year.
    static void stepCalendar(Game& game);
    // What follows a season step everywhere: the weather starts over, the season's palette,
    // the scripts' season handlers.
    static void announceSeason(Game& game);
    // The end-turn button (id 99) of the current interface, searched through its tree; null
    // when there is none.
    static gui::Widget* endTurnButton(Game& game);
    // The button's label from a key, in a colour of the palette.
    static void setEndTurnLabel(Game& game, const std::string& key, int colourIndex);

    // When the waiting end of turn completes, the next member is selected first.
    bool advanceSelectionAfterTurn = false;

private:
    void beginEnding(Logic& logic);
    void completeEnding(Logic& logic);
};

} // namespace game
