#pragma once
// A fixed number of visible rows of a data source, with a scroll column, pressing, selecting
// and double-clicking rows, the mouse wheel and two auto-repeating scroll buttons. Everything
// is reported as GUI events to the list's event sender; the scroll buttons report to the list.
#include <string>

#include "gui/Widget.h"

namespace gui {

class Button;
class ListDataItem;
class ListDataSource;

// Scroll button looks.
enum ListStyle { LIST_STYLE_TEXT_BUTTONS = 0, LIST_STYLE_ARROW_BUTTONS = 1 };

// Ids of the scroll buttons.
constexpr int kListScrollUpId = 3;
constexpr int kListScrollDownId = 4;

// Calls a script callback of a widget with a row number and, when given, the row's item.
void callRowCallback(Widget* widget, int slot, int row, const ListDataItem* item, bool withItem);

class List : public Widget, public EventSender {
public:
    static constexpr int kDefaultRowHeight = 13;
    static constexpr float kDoubleClickTime = 0.4f;
    static constexpr float kWheelInterval = 0.01f;
    static constexpr float kScrollRepeatInterval = 0.095f;

    // A data source that another list owns already is not taken: the list then makes its own.
    List(game::Game* game, ListDataSource* dataSource, int x, int y, int width, int visibleRows);
    ~List() override;

    void draw(sf::RenderTarget& target, float dt) override;
    void build(int option) override;
    void layout() override;
    bool handleEvent(sf::Event& event, int& handled) override;
    void sendEvent(int32_t type, Widget* source, int32_t param1) override;

    void setStyle(int value) { style = value; }
    void setScrollButtonSize(int buttonWidth, int buttonHeight);
    void selectRow(int row);
    // The size that would show every row; the list keeps its own.
    sf::Vector2i fitToContent() const;
    ListDataItem* getSelectedItem() const;
    int getSelectedRow() const { return selectedRow; }
    ListDataSource* getDataSource() const { return dataSource; }
    int countRows() const;
    // The rows area that reacts to the mouse (screen pixels).
    sf::IntRect rowArea() const;
    // Height for a number of visible rows at the current row height.
    int heightForRows(int rows) const;
    // A row's title cut with dots to the room a row gives it when the list holds `rows` rows:
    // the width less the text indent and margin, and less the scroll column when the rows
    // are more than the list shows.
    std::string cutTitle(const std::string& title, int rows) const;

    ListDataSource* dataSource = nullptr;
    Button* upButton = nullptr;
    Button* downButton = nullptr;
    int32_t scrollButtonWidth;
    int32_t scrollButtonHeight;
    int32_t style = LIST_STYLE_TEXT_BUTTONS;
    int32_t firstVisibleRow = 0;
    int32_t visibleRows;
    int32_t selectedRow = -1;
    int32_t rowHeight = kDefaultRowHeight;
    int32_t separatorColor = 0;
    int32_t selectionColor = 2;
    int32_t textColor = 0;
    int32_t rowTextIndent = 0;
    uint16_t fontIndex = 0;
    bool pressedInside = false;
    bool showSelection = true;
    bool separators = true;
    bool selectable = true;
    bool scrollingAllowed = true;
    bool scrollColumnShown = false;
    bool outline = false;
    bool pressedOnRow = false;
    bool sounds = true;
    float lastWheelTime = 0.0f;
    float firstClickTime = 0.0f;
    int32_t firstClickRow = -1;
    int32_t clickCount = 0;

private:
    bool cornerPlacement() const;
    float totalTime() const;
    void playSound(int number) const;
    void send(int type, int param1);
    bool handlePress(const sf::Event& event, int handled);
    void handleRelease(const sf::Event& event);
    void handleWheel(const sf::Event& event);
    void drawRow(sf::RenderTarget& target, int row, int ax, int ay, bool headerShown);
    void drawScrollTrack(sf::RenderTarget& target, int ax, int ay);
};

} // namespace gui
