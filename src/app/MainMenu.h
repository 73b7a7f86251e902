#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the title scene and its windows grow here.
#include "app/SectionSeam.h"

namespace game {

class Game;

class MainMenu : public PassEventsOn {
public:
    explicit MainMenu(Game* game) : game(game) {}
    virtual ~MainMenu() = default;

    virtual void update() {}
    virtual void draw() {}
    // The main menu's part of entering its state: the menu music when "music" is "yes"; the
    // title scene's widgets come with the scene.
    virtual void enter();
    // Drawing done after everything else of the frame while the main menu is shown.
    virtual void drawEndOfFrame() {}

    Game* game;
};

} // namespace game
