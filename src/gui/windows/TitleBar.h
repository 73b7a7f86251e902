#pragma once
// The strip at the top of a window that shows its title in the small font.
#include <string>

#include "gui/Widget.h"

namespace gui {

class TitleBar : public Widget {
public:
    TitleBar(game::Game* game, int x, int y, int width);

    void draw(sf::RenderTarget& target, float dt) override;
    // upperCase stores the capital form made by the small font.
    void setTitle(const std::string& text, bool upperCase);
    const std::string& getTitle() const { return title; }

    std::string title;
};

} // namespace gui
