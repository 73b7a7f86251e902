#pragma once
// The one window manager of the game. It owns one root widget per game state plus the global,
// journal and mini-game layers, closes every widget through a deletion queue that is emptied
// at the start of its next frame, runs the GUI timers, routes window events into the widget
// trees and the widgets' events through its bindings to the game and the scripts.
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SystemEventReceiver.h"
#include "gui/Event.h"
#include "gui/PlaceReport.h"
#include "gui/Widget.h"
#include "gui/WidgetHost.h"
#include "map/MapHost.h"
#include "story/QuestDelegate.h"
#include "ui/GuiIds.h"
#include "ui/HudView.h"
#include "ui/ScreenFlow.h"
#include "ui/UiHost.h"
#include "ui/WindowKit.h"

struct SpriteRecord;
struct SoundSlot;

// The rest of the toolkit's classes named here come with ui/WindowKit.h and ui/HudView.h.
namespace gui {
class Panel;
class DropReceiver;
} // namespace gui

namespace game {

class Game;
class Localization;
class Player;
class Inventory;

struct GuiTimer {
    float seconds;
    int32_t id;
};

struct GuiBinding {
    int32_t kind;
    int32_t widgetId;
    gui::WidgetRef<gui::Widget> target;
};

// One queued notification window; its container is a plain widget made with the record.
struct GuiNotification {
    std::string text;
    SoundSlot* sound = nullptr;
    gui::WidgetRef<gui::Widget> container;
    bool laidOut = false;
};

// One line of the notification log.
struct NotificationText {
    std::string text;
    SpriteRecord* icon = nullptr;
    float slide = 0.0f;
    float age = 0.0f;
};

// Damage (0), experience (1) or a miss (2) rising above the map; x and y in map pixels at scale 1.
struct FloatingText {
    int32_t kind;
    float x;
    float y;
    float age;
    double value;
};

// A dialog window waiting to be shown.
struct GuiTextRecord {
    float delay = 0.0f;
    bool pending = false;
    std::string speaker;
    std::string text;
    std::vector<std::string> options;
    std::vector<int32_t> optionIds;
};

class GUI : public gui::EventSender,
            public gui::WidgetHost,
            public SystemEventReceiver,
            public QuestDelegate,
            public MapNotices,
            public WindowKit,
            public HudView,
            public ScreenFlow {
public:
    // `host` may be null (a bare GUI): every use of the game then checks and skips.
    explicit GUI(UiHost* host);
    // The roots and everything below them go with the GUI.
    virtual ~GUI();
    GUI(const GUI&) = delete;
    GUI& operator=(const GUI&) = delete;

    // --- Frame ---------------------------------------------------------------------------
    void sendEvent(int32_t type, gui::Widget* source, int32_t param1) override;
    // Updates and draws one root (the state's, or 14 while the journal is open), then the
    // mini-game layer, the global layer, the dragged widget, cursor, transition and timers,
    // into the game's window.
    virtual void updateAndDraw(int rootIndex);
    // The same into any target (null: update only, nothing is drawn).
    void updateAndDrawOn(sf::RenderTarget* target, int rootIndex);
    bool onEventSystem(const sf::Event& event) override;
    void questStateChanged(int questIndex) override {}

    // --- What the widgets ask of the interface ---------------------------------------------
    gui::Widget* widgetInDrag() const override { return dragging ? draggedWidget : nullptr; }
    void showHoverCaption(const std::string& caption) override { hoverCaption = caption; }
    gui::EventSender& dropEvents() override { return *this; }
    bool sidePanelShown() const override { return sidePanelDrawn; }

    // --- Roots and windows -----------------------------------------------------------------
    // Root 0-16; -1 is the journal root while the journal is open, else the state's root.
    gui::Widget* getRootWidget(int index) override;
    sf::Vector2u getScreenSize() const override;
    // The one way to close a window or remove a widget: flagged now, removed at the start of
    // the next GUI frame (a window after EVENT_WINDOW_CLOSED).
    void scheduleForDeletion(gui::Widget* widget) override;
    virtual void closeAllWindows() override;
    WindowRect getWindowRect(int height, int verticalKind, int width) override;
    WindowRect createWindowRect(int height, int verticalKind, int width) {
        return getWindowRect(height, verticalKind, width);
    }
    WindowRect createWindowRectFullScreen(int height, int verticalKind, int width) override;
    // Moves a window placed beside another back inside the screen where it reaches past an edge.
    void keepOnScreen(gui::Widget* window) const override;
    static int getTextureTypeIndex(const std::string& name);
    SpriteRecord* getTexture(const std::string& numberText, const std::string& groupWord);
    void disableWidget(gui::Widget* widget);

    // --- What the controllers read through the narrow interfaces -----------------------------
    gui::Window* waitingInfoWindow() const override { return pendingInfoWindow.get(); }
    void forgetWaitingInfoWindow() override;
    const std::string& statusLine() const override { return statusString; }
    bool explorationHudShown() const override { return explorationHud; }
    gui::Menu* hudActionsMenu() const override { return actionsMenu.get(); }
    gui::MenuBar* hudMenuBar() const override { return menuBar.get(); }
    gui::Widget* experienceBar() const override { return xpContainer.get(); }
    bool transitionRunning() const override { return transitionActive; }
    bool storyTextShown() const override { return storyPanel.get() != nullptr; }
    bool tutorialDialogShown() const override { return tutorialDialog && tutorialDialog->isVisible(); }

    // --- Widget factories (GUIFactories.cpp) ----------------------------------------------------
    // Each builds a widget with the game's look for its kind, makes this GUI its event sender
    // (unless noted) and returns it unattached: the caller adds it to a parent. Every length is
    // in screen pixels, already scaled; a texture index is a position in the GUI image group,
    // -1 none; an id of -1 means none.
    Localization* getLocalization();
    gui::Panel* createPanel(const sf::IntRect& rect, int textureIndex);
    // Style 1 big panel, 2 small panel, 3 the dimmed cover of a disabled widget, 4 big panel b,
    // 6 bordered window frame; any other style no frame.
    gui::Panel* createFramedPanel(const sf::IntRect& rect, int style);
    // x and y are made even first.
    gui::Image* createImage(int x, int y, SpriteRecord* sprite) override;
    gui::Button* createImageButton(SpriteRecord* sprite, int x, int y, int width, int height, int id) override;
    gui::Button* createFramedButton(const std::string& title, const sf::IntRect& rect, int textureIndex, int id);
    gui::Button* createButton(const std::string& title, const sf::IntRect& rect, int id, int fontIndex) override;
    gui::CheckBox* createCheckBox(int x, int y, const std::string& title, int id) override;
    gui::Text* createText(const sf::IntRect& rect, const std::string& text, int hAlign, int id) override;
    // A text without event sender, colour 3, top-aligned.
    gui::Text* createLabel(const sf::IntRect& rect, const std::string& text, int id) override;
    gui::Text* createStyledText(int colorIndex, int fontIndex, const sf::IntRect& rect, const std::string& text, int id,
                                int hAlign) override;
    gui::TextField* createTextField(int colorIndex, int fontIndex, const sf::IntRect& rect, const std::string& text,
                                    int id, int hAlign) override;
    // Frame flags: 1 shadow, 2 pretty frame, 4 no visible frame (ignored with 2).
    gui::Window* createWindow(const sf::IntRect& rect, int frameFlags, const std::string& title, int id) override;
    // Style 0 light caps, 1 dark caps, other styles none. No event sender.
    gui::Separator* createSeparator(int x, int y, int length, int style) override;
    // 50 of 0..100 until the caller sets its values.
    gui::ValueBar* createValueBar(int x, int y, int width) override;
    // No event sender; the title in capitals.
    gui::TitleBar* createTitleBar(int x, int y, int width, const std::string& title) override;
    // A null data source makes the list create its own.
    gui::List* createList(int x, int y, int width, int visibleRows, gui::ListDataSource* dataSource, int style) override;
    // The small popup under an item's button: an arrow, the item's title as a header row, one
    // row per (text, action), an empty row and the dismiss row; sized to its rows and put under
    // the button in the top root. Its list has `listId` and the item's index in userInts[0].
    gui::Window* createItemPopup(gui::Widget* button, const std::string& title,
                                 const std::vector<std::pair<std::string, int32_t>>& actions, int32_t listId,
                                 int32_t index) override;
    gui::MenuBar* createMenuBar(int width);
    gui::Menu* createMenu(const std::string& title, int id);
    gui::Table* createTable(int x, int y, int visibleRows, int rowHeight) override;
    // No event sender.
    gui::DropReceiver* createDropReceiver(const sf::IntRect& rect, int id, int tag);
    // A plain container at (x, y), 0 x 0, without owner and event sender.
    gui::Widget* createWidget(int x, int y) override;

    // --- Layout files (LayoutLoader.cpp) ----------------------------------------------------
    // Builds the widgets of data/interfaces/<name>.gui into the current state's root; returns
    // the first window of the file, or null when it holds none or cannot be opened.
    gui::Window* loadInterface(const std::string& name) override;
    // Runs data/interfaces/scripts/<name>.lua in the game's script state; with `create`, then
    // calls the creation function the file registered as UI.Interfaces[name].create. A file
    // or function that is missing or fails is reported as one line and changes nothing more.
    void loadScriptedInterface(const std::string& name, bool create) override;

    // --- Timers -----------------------------------------------------------------------------
    void addTimer(float seconds, int id) override;
    void removeTimer(int id);

    // --- Bindings and clicks ----------------------------------------------------------------
    // The GUI's own handling of a widget event; true when consumed.
    bool handleEvent(const gui::Event& event);
    void addBinding(int kind, gui::Widget* target, int widgetId) override;
    void removeBindingsFor(gui::Widget* widget);
    void removeAllBindings();
    void createCloseButton(gui::Window* window, int id);
    // Clicks the button with the id in the state's root, else in the global layer: the topmost
    // one the player sees, else (a script's click) the topmost hidden one.
    void triggerButtonClickEvent(int id) override;
    // Clicks the topmost button with the id that the player sees, in the state's root, else in
    // the global layer; false when none is shown.
    bool clickShownButton(int id) override;
    bool triggerConfirmationBinding();

    // Bindings, the children of all roots, notification texts; the GUI forgets its pointers
    // into the trees.
    virtual void reset();
    void setIsCursorVisible(bool visible) override { cursorVisible = visible; }
    void setCursor(SpriteRecord* sprite) override;
    // Puts the default cursor sprite back.
    virtual void resetCursor();
    void toggleJournal() override;
    // The product's web site, the forum and the social-service page, in the browser; a full
    // screen is left first.
    void visitWebsite();
    void visitForum();
    void visitTwitter();
    void redrawLoading();

    // --- Message windows, notifications, the notification log and floating texts ----------
    // A question or statement in the global layer: kind 0 one dismiss button, 1 yes and no,
    // any other kind no buttons.
    gui::Window* showMessageBox(const std::string& title, const std::string& text, int kind) override;
    // The information window of the global layer, shown after `delay` seconds (at once for 0
    // or less). While a window with the same text is open, that one comes to the front instead.
    gui::Window* showInfoMessage(const std::string& text, float delay) override;
    // Queues a one-line banner; a null sound with useDefault 1 takes the quest jingle.
    void showNotification(const std::string& text, SoundSlot* sound, int useDefault) override;
    // A line of the log at the top left; a null icon is the general notification image.
    void addNotificationText(const std::string& text, SpriteRecord* icon) override;
    // Damage (0), experience (1) or a miss (2) at a map position in pixels at scale 1.
    void addFloatingText(int kind, float x, float y, double value) override;
    void layoutNotification(bool next);
    void removeOldestNotification();
    // While the world map is open the banners wait: those shown are hidden and the queue's
    // timers stand still, so that the map shows whole and no banner goes by unseen.
    void holdNotifications(bool held);
    bool notificationsHeld = false;
    // True while a banner stands on the screen (laid out, in the tree and not held back).
    bool bannerShown() const override;
    void shiftNotificationsUp();
    void showPendingInfoWindow();
    // The information windows wait their turn: the oldest one that fell due shows when none is
    // on the screen. `infoClock` counts the GUI's seconds for their due times.
    void showNextInfoWindow();
    double infoClock = 0.0;
    // The top of an information window `height` high whose drawing (its okay button) reaches
    // `reach` pixels below that top.
    int infoWindowY(int height, int reach) const;
    void drawNotificationTexts(sf::RenderTarget& target);
    void drawFloatingTexts(sf::RenderTarget& target);
    // Tells where the drawn roots' windows and controls stand, when they appear or change.
    void reportPlaces(int rootIndex);
    gui::Window* showOkayBox(SpriteRecord* face, const std::string& name, const std::string& text, int verticalKind);
    // Frees the notification containers that never reached a tree and the log's text widget.
    void releaseMessageWidgets();

    // --- HUD (GUIHud.cpp, GUIPanels.cpp) ------------------------------------------------------
    // Builds the HUD of the current state into its root: the full HUD in exploration and the
    // tutorial, a menu bar in a town and at sea, nothing elsewhere. Then lays it out.
    virtual void buildHUD() override;
    // Re-places the HUD widgets for the current window size and UI scale.
    virtual void layoutHUD() override;
    // Rebuilds the woodgrain filler between the inventory panel and the end-turn button.
    virtual void layoutSidePanel();
    // Throws every widget of every root away and builds the HUD again.
    virtual void rebuildHUD() override;
    void buildSeasonHeader();
    void buildPlayerPanel();
    // Needs the player panel: it starts right under it.
    void buildInventoryPanel();
    // The values of the weapons in hand and the worn armour, each beside its icon.
    void buildGearPanel();
    // Builds the hidden tutorial speech bubble in the active root, replacing an earlier one.
    virtual void createTutorialDialog() override;
    // Screen transitions (GUIScreenTransition.cpp). A new one replaces a running one at once,
    // but for a game's load and another one: the later of those waits (deferredTransition).
    virtual void doScreenTransition(int type, float delay, int callbackId, float focusX, float focusY) override;
    // The running transition ends: its finished event, then a transition that waited for it.
    void finishTransition();
    // One frame of the running transition, drawn over everything else.
    void drawTransition(sf::RenderTarget& target);
    // The same frame without drawing; `cover` receives the rectangles in window pixels.
    void stepTransition(float dt, int width, int height, std::vector<sf::IntRect>& cover);
    // Story text, tutorial dialog and dialog windows (GUIStoryText.cpp).
    void showStoryText(const std::string& text, float closeTime) override;
    void advanceStoryText(float dt);
    void closeStoryText();
    // The story panel's close callback, once: released before it runs.
    void runStoryCloseCallback();
    // The story panel has gone: receivers hear that it slid out, then the script's close
    // callback runs, once for each panel shown.
    void storyPanelGone();
    void showTutorialDialog(const std::string& speaker, const std::string& text, float seconds) override;
    void hideTutorialDialog() override;
    void updateTutorialDialogTime(float dt);
    void queueDialog(const std::string& speaker, const std::string& text, const std::vector<std::string>& options,
                     const std::vector<int32_t>& optionIds);
    void closeDialog();
    void showDialog(const std::string& speaker, const std::string& text, const std::vector<std::string>& options,
                    const std::vector<int32_t>& optionIds);
    // Counts the queued dialog window's delay down and shows it when it has run out.
    void showQueuedDialog(float dt);
    // --- Panel updates (GUIPanels.cpp) --------------------------------------------------------
    // 1 actions, 2 stats, 3 skills: the tab's button comes forward with its active picture.
    void selectPlayerPanelTab(int tab);
    // 1 items, 2 info; acts only on a panel that has the tab buttons and pages.
    void selectInventoryPanelTab(int tab);
    // The selected member's free carrying space, the item count and the selected item's picture.
    void updateInventorySpace(Inventory* inventory) override;
    // Sets the HUD's experience bar to the member's level bounds and experience.
    void updateExperienceBar(Player* member) override;
    // Shows a member in the player panel: a dead one only as a gravestone.
    void updatePlayerPanel(Player* member) override;
    // Stores the status line and shows it when the HUD has one.
    void setStatusText(const std::string& text) override;
    // Undoes disableWidget: enabled again, its cover goes with the next frame.
    void enableWidget(gui::Widget* widget);
    // After a palette change: widgets take their colours from the palette as they draw; the
    // texts written straight over the map pick the palette's colours that stand out from its
    // land (GUIHud.cpp).
    void paletteChanged(int palette);
    // The menu open in the current root's menu bar, drawn above the global root (GUI.cpp).
    void drawOpenBarMenu(sf::RenderTarget& target, int rootIndex);
    // Every text and value bar below `widget` that names what stands behind it (its
    // `backdropIndex`) takes the entry of the palette shown for `palette` that stands out most
    // against that.
    void fitToBackdrops(gui::Widget* widget, int palette) override;
    // The texts of the HUD that stand on the map itself, not on a panel.
    std::vector<gui::Text*> mapTexts() const;
    // --- Load and save windows (GUISaveWindows.cpp) -----------------------------------------
    // Each opens its window unless it is already a direct child of the state's root; the load
    // and save windows never open in the tutorial.
    void showLoadWindow() override;
    void showSaveWindow() override;
    void showNewSaveWindow();
    // The load button: closes the load window and loads the chosen save behind a transition.
    void loadSelectedSave();
    // The save button: the "new" row opens the new-save window, a save row is overwritten.
    void saveSelectedSave();
    // The new-save window's confirm button. A name that would leave the save folder is
    // refused with a message and the window stays open; returns whether the game was saved.
    bool saveUnderTypedName();
    // --- Add-skill window (GUIAddSkillWindow.cpp) ---------------------------------------------
    // Opens the window for the selected member, beside the tavern's member panel when it shows.
    void showAddSkillWindow() override;
    // Lists the member's learnable skills it does not have yet and describes the selected one.
    void updateAddSkillWindow(Player* member) override;
    // Teaches the selected skill: at once outside exploration, over the coming turns in it.
    // False when the member has no free skill slot or no row is selected.
    bool trainSelectedSkill(Player* member);

    // --- Data -----------------------------------------------------------------------------
    UiHost* host;
    // The handle the widgets made here are given (UiHost::widgetOwner); null without a host.
    Game* widgetOwner;
    gui::Widget* roots[GUI_ROOT_COUNT] = {};
    gui::PlaceReport places;
    // The HUD's parts this GUI reaches itself; null while they do not exist. Every one of them
    // is a widget of the state's root or lies below one, and reads as null once it is freed (a
    // script may empty the root).
    gui::WidgetRef<gui::Panel> playerPanel;
    gui::WidgetRef<gui::Panel> inventoryPanel;
    gui::WidgetRef<gui::Panel> seasonHeader;
    gui::WidgetRef<gui::Panel> gearPanel; // under the inventory panel: hands and armour
    gui::WidgetRef<gui::Menu> actionsMenu;
    gui::WidgetRef<gui::Menu> explorersMenu;
    gui::WidgetRef<gui::Menu> itemActionsMenu;
    gui::WidgetRef<gui::Text> statusText;
    gui::WidgetRef<gui::Text> infoText;
    gui::WidgetRef<gui::MenuBar> menuBar;
    gui::WidgetRef<gui::Image> itemImage;
    gui::WidgetRef<gui::Button> endTurnButton;
    gui::WidgetRef<gui::Button> endExpeditionButton;
    gui::WidgetRef<gui::Widget> xpContainer;
    gui::WidgetRef<gui::ValueBar> xpBar;
    gui::WidgetRef<gui::Text> xpLevelText;
    gui::WidgetRef<gui::Text> xpValueText;
    // The player panel's parts that show also for a dead member, besides its name.
    gui::WidgetRef<gui::Image> nameOrnament;
    gui::WidgetRef<gui::Image> gravestoneImage;
    gui::WidgetRef<gui::Window> pendingInfoWindow;
    gui::Text* notificationTextWidget = nullptr;
    bool menuDismissed = false;
    bool explorationHud = false;
    bool cursorVisible = true;
    SpriteRecord* cursorSprite = nullptr;
    float tutorialDialogTime = 0.0f;
    std::string statusString;
    std::string selectedSaveName;
    // Drawn beside the mouse for one frame, then emptied; drop receivers write it while hovered.
    std::string hoverCaption;
    int32_t selectedSaveRow = 1;
    gui::WidgetRef<gui::Widget> tutorialDialog;
    gui::WidgetRef<gui::Image> tutorialDialogImage;
    gui::WidgetRef<gui::Text> tutorialDialogName;
    gui::WidgetRef<gui::Text> tutorialDialogText;
    int32_t selectedPlayerTab = 1;
    int32_t selectedInventoryTab = 1;
    gui::WidgetRef<gui::Widget> sideFiller;
    gui::WidgetRef<gui::Widget> inventoryItemsPage;
    gui::WidgetRef<gui::Widget> inventoryInfoPage;
    // A transition asked for while a game's load is under its own transition (or a load asked
    // for while another runs): started when the running one finishes, dropped when the load
    // replaced the game that asked for it.
    struct DeferredTransition {
        int type = 0;
        float delay = 0.0f;
        int callbackId = 0;
        float focusX = 0.5f;
        float focusY = 0.5f;
    };
    std::optional<DeferredTransition> deferredTransition;
    bool transitionActive = false;
    int32_t transitionType = 0;
    bool transitionCovered = false;
    int32_t transitionId = 0;
    float transitionDelay = 0.0f;
    std::vector<uint8_t> transitionCells; // one per 32 x 32 cell, row by row: 1 covered
    int32_t transitionFlipped = 0;
    int32_t transitionColumns = 0;
    int32_t transitionRows = 0;
    float transitionProgress = 0.0f;
    float transitionFocusX = 0.5f;
    float transitionFocusY = 0.5f;
    int32_t storyCloseCallback = -1;
    std::vector<std::unique_ptr<GuiTimer>> timers;
    std::vector<gui::Widget*> deletionQueue;
    std::vector<gui::WidgetRef<gui::Widget>> hudWidgets;
    std::vector<std::unique_ptr<GuiNotification>> notifications; // newest first
    int32_t notificationSlot = 1;
    bool sidePanelDrawn = false;
    std::vector<NotificationText> notificationTexts;
    gui::WidgetRef<gui::Image> storyPanel;
    gui::WidgetRef<gui::Text> storyText;
    gui::WidgetRef<gui::Button> storyCloseButton;
    int32_t storyBaseY = 0;
    float storySlide = 1.0f; // share of the slide still to go: 1 lowered, 0 raised
    int16_t storySlideState = 0; // 0 still, 1 sliding in, 2 sliding out, 3 close requested
    int32_t storyPanelId = 0;
    // A panel was shown and its slide-out not yet told: a panel freed by other hands (a script
    // emptying the layer) is told at the next frame, so that the story waiting on it goes on.
    bool storySlideOutOwed = false;
    GuiTextRecord pendingDialog;
    gui::WidgetRef<gui::Widget> draggedWidget;
    int32_t pressX = 0;
    int32_t pressY = 0;
    bool dragging = false;
    std::vector<std::unique_ptr<GuiBinding>> bindings;
    std::vector<std::unique_ptr<FloatingText>> floatingTexts;
    // The screen size answered while the game has no window (headless runs and tests).
    sf::Vector2u screenSizeWithoutWindow{0, 0};

private:
    // The root the window events go to: the journal's while it is open, else the state's.
    gui::Widget* activeRoot();
    gui::Widget* stateRoot();
    void runDeletionQueue();
    // Empties the deletion queue without closing anything: queued widgets still in the tree
    // become ordinary children again (they go with the tree), those their parent already let go
    // of are freed here.
    void dropDeletionQueue();
    void updateTimers(float dt);
    gui::Widget* openDialogWindow();
    void drawSidePanel(sf::RenderTarget& target);
    void drawCursor(sf::RenderTarget& target);
    void drawHoverCaption(sf::RenderTarget& target, sf::Vector2i mouse);
    // Nulls every pointer of the GUI that leads to the widget or below it.
    void forgetWidgetsInside(gui::Widget* doomed);
    void forgetAllTreeWidgets();
    // Nulls the HUD members (their widgets go or went by other means).
    void forgetHudWidgets();
    // Bindings and every widget below the roots, at once; the HUD is gone afterwards.
    void clearRoots();
    // Releases the script function waiting for the story panel to slide out; the panel's
    // slide-out is then told to nobody.
    void dropStoryCloseCallback();
    // The GUI image at a position of its group; null past the group.
    SpriteRecord* guiSprite(int index) const;
    // Where the HUD's side column and bottom bar go for the current window: W, H and s.
    struct HudFrame {
        int W, H, s;
    };
    HudFrame hudFrame() const;
    bool applyBinding(const gui::Event& event);
    bool handleButtonClick(const gui::Event& event);
    bool handleReservedId(gui::Widget* source, int id, bool& consumed);
    void handleMessageButton(gui::Widget* button, int id);
    bool handleNamedButton(gui::Widget* source);
    bool handleListEvent(const gui::Event& event);
    void handleViewMenuChoice(int value);
    void handleKeyPressed(const sf::Event& event, gui::Widget* root);
    void confirmWindows(gui::Widget* root);
    void cancelWindows(gui::Widget* root);
    // Escape's last resort on the local map: the newest pinned window closes.
    void closeNewestPinnedWindow();
    // The dismiss button of the newest shown notice of the global layer (an information window,
    // or a message box whose one button dismisses it), or null. Questions are no notices.
    gui::Button* newestNoticeDismissButton();
    static bool onShownWindow(gui::Widget* layer, sf::Vector2i at);
    void dragBookkeeping(const sf::Event& event, gui::Widget* hit);
    void closeWindowNamed(const char* name, bool anywhere);
    Player* selectedMember();
};

// What a floating text shows: "-7" for damage 7.9, "+1.5 XP", or the translated miss.
std::string floatingTextContent(const FloatingText& text);

using gui::isWidgetInside;

} // namespace game
