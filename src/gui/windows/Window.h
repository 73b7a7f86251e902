#pragma once
// The top-level container of every window: a full-size frame panel, a title bar, the texture
// shadows of its framed children, and a left press inside it ends there.
#include <string>

#include "gui/Widget.h"

namespace gui {

class Panel;
class TitleBar;

class Window : public Widget {
public:
    Window(game::Game* game, int x, int y, int width, int height);
    ~Window() override;

    void draw(sf::RenderTarget& target, float dt) override;
    void build(int option) override;
    void layout() override;
    bool handleEvent(sf::Event& event, int& handled) override;

    // A title shows the title bar with the title in capitals; an empty one hides it.
    void setTitle(const std::string& title);

    Panel* framePanel = nullptr;
    TitleBar* titleBar = nullptr;
    // Unscaled pixels; drawing multiplies them by the scale again.
    int32_t shadowOffsetX;
    int32_t shadowOffsetY;
};

} // namespace gui
