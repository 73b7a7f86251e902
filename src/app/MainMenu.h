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

    // Called by the state switch when the title screen begins: the menu music when "music"
    // is "yes", then build().
    virtual void enterMainMenu();
    // Builds the menu's widgets in root 0; the soft reset calls it again after the GUI has
    // been rebuilt.
    virtual void build() {}
    // Per frame, before drawing: lays out the widgets and animates the scene.
    virtual void update(float dt) {}
    // Per frame, before the GUI is drawn.
    virtual void drawScene() {}
    // Per frame on the title screen, after the GUI is drawn.
    virtual void drawCurtain() {}
    virtual void showGameOver() {}
    virtual void showDifficultyWindow() {}
    virtual void startQuickGame() {}
    virtual void openSocialPage() {}
    // The game has recreated its window.
    virtual void windowChanged() {}

    Game* game;
};

} // namespace game
