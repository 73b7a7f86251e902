#pragma once
// The title screen: a framed town picture with smoking chimneys and the current weather, the
// title floating above the new-game window, the build, footer and social texts, and the menu's
// windows (game type, difficulty, options, load, game over). At the first entry after start-up
// a curtain opens over it.
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SystemEventReceiver.h"
#include "gui/Event.h"
#include "gui/WidgetRef.h"

namespace gui {
class Widget;
class Window;
class Text;
class Image;
} // namespace gui

namespace game {

class Game;
class ParticleEmitter;

// One choice of the resolution list.
struct ResolutionRecord {
    int32_t width = 0;
    int32_t height = 0;
    int32_t scale = 0;
    bool operator==(const ResolutionRecord& other) const {
        return width == other.width && height == other.height && scale == other.scale;
    }
};

// The resolution list: the usual window sizes, then the desktop's own size.
struct ResolutionTable {
    static constexpr int kCapacity = 10;
    std::array<ResolutionRecord, kCapacity> records{};
    int count = 0;
};
ResolutionTable makeResolutionTable(int desktopWidth, int desktopHeight);
// The last row of that size, -1 when none matches.
int resolutionRowFor(const ResolutionTable& table, int width, int height);
// "1280 * 720 * 2x".
std::string resolutionRowText(const ResolutionRecord& record);

// One row of the palette list: its text key, the number stored as "pal", and the palette that
// number fixes (0: the game's own, which follows the season, the world map and the caves).
struct PaletteRow {
    const char* key;
    int setting;
    int palette;
};
constexpr int kPaletteRowCount = 9;
extern const PaletteRow kPaletteRows[kPaletteRowCount];

// The gap in pixels between the title's bottom and the new-game window's top, before the bob.
int titleGap(int screenHeight, int scale);
// Where the title's bottom centre stands: y from the new-game window's top, bobbing.
int titleBottom(int newGameTop, int screenHeight, int scale, float bobDegrees);
// The top-left corner of the title scene's picture on the screen.
sf::Vector2i sceneOrigin(int screenWidth, int screenHeight, int scale);
// The title picture's size in unscaled pixels, drawn from sceneOrigin.
constexpr int kScenePictureWidth = 960;
constexpr int kScenePictureHeight = 540;
// The two halves of the curtain at a progress: the upper and the lower, w x h/2 each.
std::array<sf::IntRect, 2> curtainHalves(float progress, int screenWidth, int screenHeight);

class MainMenu : public SystemEventReceiver, public gui::EventReceiver {
public:
    // Smoke plumes rising from the town picture.
    static constexpr int kPlumeCount = 4;
    // Widget ids of the menu's own buttons.
    static constexpr int kBackToMenuId = 8004;
    static constexpr int kCloseOptionsId = 8005;

    explicit MainMenu(Game* game);
    virtual ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Escape while the options window is open closes it; every event is passed on.
    bool onEventSystem(const sf::Event& event) override;
    // The menu's buttons, lists and check boxes; every event is passed on.
    bool onEventGUI(const gui::Event& event) override;

    // Called by the state switch when the title screen begins: the menu music when "music"
    // is "yes", then build().
    virtual void enterMainMenu();
    // Builds the menu's widgets in root 0; the soft reset calls it again after the GUI has
    // been rebuilt.
    virtual void build();
    // Per frame, before drawing: lays out the widgets and animates the scene.
    virtual void update(float dt);
    // Per frame, before the GUI is drawn.
    virtual void drawScene();
    // Per frame on the title screen, after the GUI is drawn.
    virtual void drawCurtain();
    // The same two into any target; the curtain advances by dt.
    void drawSceneOn(sf::RenderTarget& target);
    void drawCurtainOn(sf::RenderTarget* target, float dt);
    // The weather's shower over the title picture, clipped to it.
    void drawWeatherOnPicture(sf::Vector2i origin, int s);

    // The whole party is lost: the game-over window over the title scene.
    virtual void showGameOver();
    // The story's difficulty window in place of the game-type window.
    virtual void showDifficultyWindow();
    // The scripted quick-game window in place of the game-type window.
    virtual void startQuickGame();
    // The product's page on its social service, in the browser; a full screen is left first.
    virtual void openSocialPage();
    // The game has recreated its window; nothing depends on the old one, but the full-screen
    // setting may have changed under the options window (Alt+Return, a refused full screen).
    virtual void windowChanged();

    Game* game;
    // The menu's widgets in root 0; each reads as null once gone (a script may empty the root).
    gui::WidgetRef<gui::Window> newGameWindow;
    gui::WidgetRef<gui::Window> gameOverWindow;
    gui::WidgetRef<gui::Window> optionsWindow;
    gui::WidgetRef<gui::Text> footerText;
    gui::WidgetRef<gui::Text> buildText;
    gui::WidgetRef<gui::Text> socialText;
    gui::WidgetRef<gui::Image> titleImage;
    // Two emitters per plume, owned here: the particle system does not hold them.
    std::vector<std::unique_ptr<ParticleEmitter>> plumes[kPlumeCount];
    float weatherTimer = 0.0f;
    bool curtainActive = true;
    float curtainProgress = -0.035f;
    float bobAngle = 0.0f;
    ResolutionTable resolutions;

private:
    // The widget when it still exists in a tree: the GUI may have thrown the menu's widgets
    // away (a state switch resets it) before the menu is built again.
    template <class T>
    T* live(T* widget) const;
    template <class T>
    T* live(const gui::WidgetRef<T>& widget) const {
        return live(widget.get());
    }
    gui::Widget* menuRoot() const;
    gui::Widget* currentRoot() const;
    gui::Widget* findInCurrentRoot(const char* name) const;
    sf::Vector2i screenSize() const;
    void createTexts(int w, int h, int s);
    void createPlumes();
    void buildOptionsWindow();
    // Each check box of the options window shows whether its setting is "yes".
    void showSettingBoxes();
    void fillResolutionList();
    void fillPaletteList();
    void layoutTexts(int w, int h, int s);
    void setFrontPageVisible(bool visible);
    void checkBoxToggled(gui::Widget* box);
    void buttonClicked(gui::Widget* button);
    void listRowSelected(gui::Widget* list);
    void choosePalette(int row);
    void startStoryGame();
    void closeOptions();
};

} // namespace game
