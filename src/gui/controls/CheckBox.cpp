/*
 * Draws a small box with its label and flips a flag on a mouse release over either. setTitle()
 * stretches the widget's width over the label and handleEvent() tests that same rectangle, so the
 * clickable area follows the text. Without an event sender, or while disabled, a release does not
 * flip the flag.
 */
#include "gui/controls/CheckBox.h"

#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "gui/text/BitmapFont.h"
#include "gui/WidgetHost.h"

namespace gui {

CheckBox::CheckBox(game::Game* game, int x, int y)
    : Widget(game, x, y, 9 * game::scaleFactor(), 9 * game::scaleFactor()) {
    setType(WIDGET_CHECK_BOX);
}

CheckBox::~CheckBox() = default;

void CheckBox::setTitle(const std::string& value) {
    title = value;
    const BitmapFont* font = fontAt(FONT_NORMAL);
    // The label starts 13 scaled pixels in, past the box: text 40 wide at scale 2 gives 40 + 26 =
    // 66.
    width = (font ? font->measureText(title).x : 0) + 13 * game::scaleFactor();
}

bool CheckBox::handleEvent(sf::Event& event, int& handled) {
    // A release toggles wherever the press was; the press itself is not looked at.
    if (event.type == sf::Event::MouseButtonReleased && containsPoint(event.mouseButton.x, event.mouseButton.y) &&
        enabled && eventSender) {
        TreeWalkGuard guard; // the receiver may remove the box
        // Flipped before the event goes out, so a receiver that asks isOn() gets the new state.
        on = !on;
        if (WidgetServices* host = services()) host->playClickSound(0);
        eventSender->sendEvent(EVENT_CHECKBOX_TOGGLED, this, -1);
        return true;
    }
    deliverToChildren(event, handled);
    return false;
}

void CheckBox::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    const sf::Vector2i p = getAbsolutePosition();
    sf::RectangleShape box(sf::Vector2f(static_cast<float>(9 * s), static_cast<float>(9 * s)));
    box.setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
    box.setFillColor(paletteColor(0));
    // A positive outline grows outwards: at scale 2 the 18 pixel box is 22 across with its border,
    // and the 14 pixel mark sits 2 inside the box.
    box.setOutlineThickness(static_cast<float>(s));
    box.setOutlineColor(paletteColor(3));
    target.draw(box);
    if (on) drawRectangle(target, p.x + s, p.y + s, 7 * s, 7 * s, paletteColor(1));
    if (BitmapFont* font = fontAt(FONT_NORMAL)) {
        const sf::Color previous = font->getColor();
        font->setColor(paletteColor(3));
        font->drawText(title, sf::IntRect(p.x + 13 * s, p.y, 0, 0), target);
        font->setColor(previous);
    }
    drawChildren(target, dt);
}

} // namespace gui
