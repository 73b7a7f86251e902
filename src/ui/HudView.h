#pragma once
// The HUD as a controller changes it: building and placing it, the status line, the panels'
// menus, the experience bar, floating texts over the map, the cursor and the add-skill window.
// The GUI implements it; a controller reaches it through Game::hud() (null while the game has
// no GUI).
#include <string>

struct SpriteRecord;

namespace gui {
class Widget;
class Menu;
class MenuBar;
} // namespace gui

namespace game {

class Player;

class HudView {
public:
    // Builds the HUD of the current state into its root, then lays it out.
    virtual void buildHUD() = 0;
    // Re-places the HUD widgets for the current window size and UI scale.
    virtual void layoutHUD() = 0;
    // Throws every widget of every root away and builds the HUD again.
    virtual void rebuildHUD() = 0;
    // Stores the status line and shows it when the HUD has one; the line stored.
    virtual void setStatusText(const std::string& text) = 0;
    virtual const std::string& statusLine() const = 0;
    // Whether the full HUD of exploration and the tutorial stands.
    virtual bool explorationHudShown() const = 0;
    // The HUD's parts a controller fills or hides; null while they do not exist.
    virtual gui::Menu* hudActionsMenu() const = 0;
    virtual gui::MenuBar* hudMenuBar() const = 0;
    virtual gui::Widget* experienceBar() const = 0;
    // Damage (0), experience (1) or a miss (2) at a map position in pixels at scale 1.
    virtual void addFloatingText(int kind, float x, float y, double value) = 0;
    // Every text and value bar below `widget` that names what stands behind it takes the
    // palette's entry that stands out most against that.
    virtual void fitToBackdrops(gui::Widget* widget, int palette) = 0;
    virtual void setIsCursorVisible(bool visible) = 0;
    virtual void setCursor(SpriteRecord* sprite) = 0;
    virtual void showAddSkillWindow() = 0;
    virtual void updateAddSkillWindow(Player* member) = 0;

protected:
    ~HudView() = default;
};

} // namespace game
