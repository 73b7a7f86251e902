#pragma once
// A small square with a label that flips its on flag on a release over it (label included).
#include <string>

#include "gui/Widget.h"

namespace gui {

class CheckBox : public Widget {
public:
    CheckBox(game::Game* game, int x, int y);
    ~CheckBox() override;

    void draw(sf::RenderTarget& target, float dt) override;
    bool handleEvent(sf::Event& event, int& handled) override;

    // Widens the box over its label, so a click on the label counts.
    void setTitle(const std::string& value);
    bool isOn() const { return on; }
    void setOn(bool value) { on = value; }

    std::string title;
    bool on = false;
};

} // namespace gui
