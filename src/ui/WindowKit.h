#pragma once
// Windows by id, as a controller builds, finds and closes them: the roots, the widget factories
// with the game's look, the layout files, the click bindings, the deferred deletion, the places
// a window may take and the information window still waiting for its delay. The GUI implements
// it; a controller reaches it through Game::windows() (null while the game has no GUI), so it
// need not see the window manager itself.
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/GuiIds.h"

struct SpriteRecord;

namespace gui {
class Widget;
class Window;
class Button;
class Image;
class Text;
class CheckBox;
class TextField;
class Separator;
class ValueBar;
class TitleBar;
class List;
class ListDataSource;
class Table;
} // namespace gui

namespace game {

class WindowKit {
public:
    // --- Roots and windows ---
    // Root 0-16; -1 is the journal root while the journal is open, else the state's root.
    virtual gui::Widget* getRootWidget(int index) = 0;
    virtual sf::Vector2u getScreenSize() const = 0;
    // The one way to close a window or remove a widget (deferred to the next GUI frame).
    virtual void scheduleForDeletion(gui::Widget* widget) = 0;
    virtual void closeAllWindows() = 0;
    virtual WindowRect getWindowRect(int height, int verticalKind, int width) = 0;
    virtual WindowRect createWindowRectFullScreen(int height, int verticalKind, int width) = 0;
    // Moves a window placed beside another back inside the screen where it reaches past an edge.
    virtual void keepOnScreen(gui::Widget* window) const = 0;
    // The information window shown with a delay that has not shown yet, or null; forgetting it
    // keeps it from showing later.
    virtual gui::Window* waitingInfoWindow() const = 0;
    virtual void forgetWaitingInfoWindow() = 0;

    // --- Widget factories: see GUI (GUIFactories.cpp) ---
    virtual gui::Image* createImage(int x, int y, SpriteRecord* sprite) = 0;
    virtual gui::Button* createImageButton(SpriteRecord* sprite, int x, int y, int width, int height, int id) = 0;
    virtual gui::Button* createButton(const std::string& title, const sf::IntRect& rect, int id, int fontIndex) = 0;
    virtual gui::CheckBox* createCheckBox(int x, int y, const std::string& title, int id) = 0;
    virtual gui::Text* createText(const sf::IntRect& rect, const std::string& text, int hAlign, int id) = 0;
    virtual gui::Text* createLabel(const sf::IntRect& rect, const std::string& text, int id) = 0;
    virtual gui::Text* createStyledText(int colorIndex, int fontIndex, const sf::IntRect& rect,
                                        const std::string& text, int id, int hAlign) = 0;
    virtual gui::TextField* createTextField(int colorIndex, int fontIndex, const sf::IntRect& rect,
                                            const std::string& text, int id, int hAlign) = 0;
    virtual gui::Window* createWindow(const sf::IntRect& rect, int frameFlags, const std::string& title, int id) = 0;
    virtual gui::Separator* createSeparator(int x, int y, int length, int style) = 0;
    virtual gui::ValueBar* createValueBar(int x, int y, int width) = 0;
    virtual gui::TitleBar* createTitleBar(int x, int y, int width, const std::string& title) = 0;
    virtual gui::List* createList(int x, int y, int width, int visibleRows, gui::ListDataSource* dataSource,
                                  int style) = 0;
    virtual gui::Window* createItemPopup(gui::Widget* button, const std::string& title,
                                         const std::vector<std::pair<std::string, int32_t>>& actions,
                                         int32_t listId, int32_t index) = 0;
    virtual gui::Table* createTable(int x, int y, int visibleRows, int rowHeight) = 0;
    virtual gui::Widget* createWidget(int x, int y) = 0;

    // --- Layout files, bindings, clicks and timers ---
    virtual gui::Window* loadInterface(const std::string& name) = 0;
    virtual void loadScriptedInterface(const std::string& name, bool create) = 0;
    virtual void addBinding(int kind, gui::Widget* target, int widgetId) = 0;
    // Clicks the button with the id in the state's root, else in the global layer: the topmost
    // one the player sees, else (a script's click) the topmost hidden one.
    virtual void triggerButtonClickEvent(int id) = 0;
    // Clicks the topmost button with the id that the player sees; false when none is shown.
    virtual bool clickShownButton(int id) = 0;
    virtual void addTimer(float seconds, int id) = 0;

protected:
    ~WindowKit() = default;
};

} // namespace game
