#pragma once
// A drop-down list of entries on a shadowed panel. Its populator fills it each time it opens;
// it hides itself on a release outside it or when it has nothing to show, and turns the list's
// selection into EVENT_MENU_ITEM_CHOSEN.
#include <string>

#include "gui/Widget.h"

namespace gui {

class Button;
class List;
class ListDataItem;
class Panel;

class Menu : public Widget, public EventSender {
public:
    // Width of an emptied auto-sized menu (not scaled).
    static constexpr int kEmptyWidth = 50;

    Menu(game::Game* game, const std::string& title, int id);
    ~Menu() override;

    void draw(sf::RenderTarget& target, float dt) override;
    void build(int option) override;
    void layout() override;
    bool handleEvent(sf::Event& event, int& handled) override;
    // Changes the visibility at most once between two draws.
    void setIsVisible(bool visible) override;
    void sendEvent(int32_t type, Widget* source, int32_t param1) override;

    ListDataItem* addItem(const std::string& text, int32_t value, uint8_t accessoryType);
    void removeAllItems();
    int countItems() const;

    std::string title;
    Panel* framePanel = nullptr;
    List* list = nullptr;
    Button* titleButton = nullptr;
    MenuPopulator* populator = nullptr;
    bool autoSize = true;
    bool visibilityChanged = false;
};

} // namespace gui
