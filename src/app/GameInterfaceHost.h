/*
 * Adapts one Game to the abstract UiHost, so interface code can query and command it through
 * virtual calls. The queries are const and the commands are not, and the only state held here is a
 * reference to the game.
 */
#pragma once
// The game as its interface sees it (ui/UiHost.h): every answer read from the game's own
// members at the moment it is asked, so that the GUI and the world map need not hold the game.
#include "ui/UiHost.h"

namespace game {

// A forward declaration is enough, since this header only binds a reference and takes an address.
class Game;

class GameInterfaceHost final : public UiHost {
public:
    // Nothing is copied or owned: the game must outlive this host.
    explicit GameInterfaceHost(Game& game) : game(game) {}

    // Const protects only the host; the caller still gets a game it can modify.
    Game* widgetOwner() const override { return &game; }
    SpriteManager* sprites() const override;
    SoundManager* sounds() const override;
    FontManager* fonts() const override;
    Localization* localization() const override;
    ConfigStore* settings() const override;
    sf::RenderWindow* window() const override;
    Viewport* mapViewport() const override;
    WorldMap* worldMap() const override;
    WindowKit* windows() const override;
    ScreenFlow* screenFlow() const override;

    int state() const override;
    float frameTime() const override;
    float clock() const override;
    int difficulty() const override;
    bool relayoutRequested() const override;
    bool miniGameRunning() const override;
    bool journalOpen() const override;

    Party* party() const override;
    WorldInstance* world() const override;
    int townShown() const override;
    std::vector<sf::Vector2f> fleetAtSea() const override;

    lua_State* scriptState() const override;
    ScriptHost* scriptHost() const override;

    // The name given to loadGame is a mutable reference: Game::loadGame, with the same signature,
    // writes the shortened name back before validating it, so it can change even when loading
    // fails.
    void setState(int state) override;
    void setPalette(int index) override;
    void setFullscreen(bool on) override;
    void openPage(const char* address) override;
    bool loadGame(std::string& name) override;
    bool saveGame(const std::string& name) override;
    void showLoadingPicture() override;
    void passGuiEvent(const gui::Event& event) override;
    void hudRebuilt() override;
    bool closeObjectView() override;

    gui::MenuPopulator* hudMenus() const override;
    gui::TextSource* hudTexts() const override;
    void mouseButtonReleased(bool left) override;
    bool closeContextMenu(gui::Widget* window) override;
    void showJukeboxWindow() override;
    void refreshActionBar() override;
    void startSkillTraining(Player* member, int skill) override;

private:
    // Being a reference, it cannot be rebound, which also rules out assigning one host to another.
    Game& game;
};

} // namespace game
