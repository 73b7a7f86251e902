#pragma once
// The full-screen views of one map object in place of the local map: the campsite view of a
// camp and the deck view of a ship, each with a window listing the object's storage or cargo.
// From that window the selected member takes items, or eats, drinks, fills the flask and packs
// up the tent. The views are drawn in screen pixels at the UI scale; their widgets belong to
// the GUI, their fire animation and smoke to the view itself.
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/SystemEventReceiver.h"
#include "core/media/SoundManager.h"
#include "gui/Event.h"
#include "gui/WidgetRef.h"
#include "map/MapHost.h"
#include "ui/GuiIds.h"

struct InventoryItem;

namespace gui {
class Widget;
}

namespace game {

class AnimatingSprite;
class Game;
class Inventory;
class MapObject;
class ParticleEmitter;
class Player;

// Which view is open.
enum ScreenView {
    SCREEN_NONE = 0,
    SCREEN_CAMPSITE = 1,
    SCREEN_SHIP_DECK = 2,
};

// Where a view and its inventory window lie on a window of W x H pixels at UI scale s.
struct ScreenPlacement {
    int left = 0; // L, snapped down to a multiple of s
    int top = 0;  // T, snapped down to a multiple of s
    int windowX = 0;
    int windowY = 0;
};
ScreenPlacement screenPlacement(int width, int height, int s);

class Screens : public SystemEventReceiver, public gui::EventReceiver, public ObjectView {
public:
    // The picture of a view, in unscaled pixels.
    static constexpr int kViewWidth = 600;
    static constexpr int kViewHeight = 350;
    // The grid: six columns of 17-pixel cells.
    static constexpr int kGridColumns = 6;
    static constexpr int kCellSize = 17;
    // The fire's crackling: sound 38 of the effects bank, looping while the view is open.
    static constexpr int kCracklingSound = SOUND_FIRE_CRACKLING;
    // The HUD's end-expedition button, hidden while a view is open.
    static constexpr int kEndExpeditionButton = GUI_ID_END_EXPEDITION;
    // Seconds between two flips of the rain-on-water picture, and the railing's sway speed.
    static constexpr float kMirrorSeconds = 0.25f;
    static constexpr float kRailingDegreesPerSecond = 60.0f;

    explicit Screens(Game* game);
    // Frees the fire animation and the smoke; the widgets belong to the GUI.
    virtual ~Screens();
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    // 1 opens the campsite view, 2 the deck view, for the object stored beforehand; 0 closes
    // the open view. The open kind again does nothing; the other kind closes the open one first.
    virtual void showScreen(int view);
    // The camp's storage (view 1) or the ship's cargo (view 2); null with no view or object.
    Inventory* getObjectInventory() const;
    // Whether the selected member is in the shown camp or aboard the shown ship; true with no
    // view open.
    bool isSelectedMemberInside() const;
    // Rebuilds the grid of item buttons, then the selection detail.
    void refreshInventory();
    // The title, amount, take button and selector frame of the selected item.
    void updateSelectionDetail();
    // The take button depends on the member.
    void selectedMemberChanged(Player* member) override;
    bool viewShown() const override { return currentView != SCREEN_NONE; }
    // Once per turn: an open view refreshes its grid.
    virtual void onNewTurn();
    virtual void update(float dt);
    // Draws the open view into the game's window.
    virtual void draw();
    void draw(sf::RenderTarget& target);
    // Both pass every event on.
    bool onEventSystem(const sf::Event& event) override;
    bool onEventGUI(const gui::Event& event) override;

    // The item the selection or a popup names, when the index still lies inside the shown
    // inventory (a turn's meals may take items away under an open view); else null.
    InventoryItem* itemAt(int index) const;
    // Keeps the selection on an existing button: past the last one it becomes the last one.
    void clampSelection();
    void closePopup();
    // The item-actions popup for a grid button.
    void openPopup(gui::Widget* button);

    Game* game;
    int currentView = SCREEN_NONE;
    // Owned by the GUI; null once gone (a script may empty the root).
    gui::WidgetRef<gui::Widget> inventoryWindow;
    gui::WidgetRef<gui::Widget> actionsPopup;
    gui::WidgetRef<gui::Widget> closeButton;
    AnimatingSprite* fireAnimation = nullptr; // owned
    // The fireplace's smoke: owned by the view, placed and drawn in screen pixels.
    std::vector<ParticleEmitter*> smoke;
    MapObject* object = nullptr; // the shown camp or ship; not owned
    int32_t selection = -1;
    float railingPhase = 0.0f;
    float blinkTimer = 0.0f;
    bool mirror = false;
    bool refreshPending = false;
    // The grid's buttons in cell order, with the inventory index each shows.
    std::vector<gui::WidgetRef<gui::Widget>> gridButtons;
    std::vector<int32_t> gridItems;

private:
    // What the object was when it was last looked at, and the address its class registered as
    // a live object: a camp or ship deleted under the view is noticed without touching it.
    void noteShownObject();
    MapObject* shownObject = nullptr;
    const void* shownKey = nullptr;

    void open(int view);
    void close();
    // Drops every widget pointer whose widget went (closed with its window, or by a reset).
    void forgetGoneWidgets();
    // Closes the view when its object no longer exists.
    bool objectStillThere();
    int gridCellOf(int32_t inventoryIndex) const;
    std::string itemTitle(const InventoryItem& item) const;
    void runAction(int32_t index, int action);
    void drawCampsite(sf::RenderTarget& target, const ScreenPlacement& at, int width, int height, int s);
    void drawShipDeck(sf::RenderTarget& target, const ScreenPlacement& at, int width, int height, int s);
    void drawFrame(sf::RenderTarget& target, const ScreenPlacement& at, int width, int height, int s);
    void setCrackling(bool on);
    void runWeatherFrame();
};

} // namespace game
