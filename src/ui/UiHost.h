#pragma once
// What the interface (the GUI, its layout files and the world map) reads and asks of the game
// that owns it, without knowing the game: the services it draws and sounds with, where the game
// stands as plain values, the party and the world it shows, the script layer through its host,
// the commands its buttons give and the few questions it puts to the island's controller. The
// game implements it and hands it over when it makes the GUI and the world map; a GUI made
// without one (a bare test) checks and skips.
#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

struct lua_State;
class ConfigStore;
class ScriptHost;
class SoundManager;
class SpriteManager;

namespace sf {
class RenderWindow;
}

namespace gui {
class MenuPopulator;
class TextSource;
class Widget;
struct Event;
} // namespace gui

namespace game {

class FontManager;
class Game;
class Localization;
class Party;
class Player;
class Viewport;
class WorldInstance;
class WorldMap;
class WindowKit;
class ScreenFlow;

class UiHost {
public:
    // --- Services, each null while the game has none ---
    // The game the widgets are made for: a handle the toolkit turns into its services
    // (gui::servicesOf); the interface never reads it.
    virtual Game* widgetOwner() const = 0;
    virtual SpriteManager* sprites() const = 0;
    virtual SoundManager* sounds() const = 0;
    virtual FontManager* fonts() const = 0;
    virtual Localization* localization() const = 0;
    virtual ConfigStore* settings() const = 0;
    virtual sf::RenderWindow* window() const = 0;
    // The local map's camera (the floating texts stand on the map).
    virtual Viewport* mapViewport() const = 0;
    virtual WorldMap* worldMap() const = 0;
    // The interface's own narrow parts, as the world map builds its buttons and transitions.
    virtual WindowKit* windows() const = 0;
    virtual ScreenFlow* screenFlow() const = 0;

    // --- Where the game stands ---
    // A GameStateId.
    virtual int state() const = 0;
    // Seconds the frame being run covers, and seconds since the game started.
    virtual float frameTime() const = 0;
    virtual float clock() const = 0;
    virtual int difficulty() const = 0;
    // The window changed its size and the interface is laid out again this frame.
    virtual bool relayoutRequested() const = 0;
    virtual bool miniGameRunning() const = 0;
    virtual bool journalOpen() const = 0;

    // --- What the interface shows ---
    virtual Party* party() const = 0;
    virtual WorldInstance* world() const = 0;
    // The index of the town the town screen stands in, or -1.
    virtual int townShown() const = 0;
    // Where the fleet's ships stand at sea, in the sea's pixels.
    virtual std::vector<sf::Vector2f> fleetAtSea() const = 0;

    // --- The script layer ---
    virtual lua_State* scriptState() const = 0;
    virtual ScriptHost* scriptHost() const = 0;

    // --- Commands ---
    virtual void setState(int state) = 0;
    virtual void setPalette(int index) = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual void openPage(const char* address) = 0;
    // See Game::loadGame and Game::saveGame.
    virtual bool loadGame(std::string& name) = 0;
    virtual bool saveGame(const std::string& name) = 0;
    // Draws the loading picture into the window and shows it at once.
    virtual void showLoadingPicture() = 0;
    // A widget's event the interface did not take: the state's receivers and the scripts.
    virtual void passGuiEvent(const gui::Event& event) = 0;
    // The HUD was built again: the screen shown (a town, the sea) builds its own parts again.
    virtual void hudRebuilt() = 0;
    // Closes the full-screen object view; false when none was shown.
    virtual bool closeObjectView() = 0;

    // --- The island's controller ---
    // What fills the HUD's menus and names its texts as they are shown.
    virtual gui::MenuPopulator* hudMenus() const = 0;
    virtual gui::TextSource* hudTexts() const = 0;
    // A mouse button went up: the controller forgets the press it held.
    virtual void mouseButtonReleased(bool left) = 0;
    // Closes the controller's context menu when `window` is it; false otherwise.
    virtual bool closeContextMenu(gui::Widget* window) = 0;
    virtual void showJukeboxWindow() = 0;
    virtual void refreshActionBar() = 0;
    // Starts training a skill over the coming turns (on the local map).
    virtual void startSkillTraining(Player* member, int skill) = 0;

protected:
    ~UiHost() = default;
};

} // namespace game
