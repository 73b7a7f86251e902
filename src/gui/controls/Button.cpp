/*
 * Turns mouse presses and releases into clicks, and shows either a framed label or a picture.
 * build() has to run first, as it makes the children that the title, picture and icon setters work
 * on. handleEvent() moves pressState, and draw() reads it to shift the button and to repeat clicks
 * during a hold. Releases, repeats and direct calls to click() meet in sendClick(), which plays
 * the sound, tells the event sender and then calls the script; a right click reaches only the
 * sender.
 */
#include "gui/controls/Button.h"

#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Image.h"
#include "gui/windows/Panel.h"
#include "gui/text/Text.h"

namespace gui {

Button::Button(game::Game* game, const sf::IntRect& rect, int kindValue)
    : Widget(game, rect.left, rect.top, rect.width, rect.height), kind(kindValue) {
    setType(WIDGET_BUTTON);
}

Button::~Button() = default;

// kind alone decides the cast, so it must not change once build() has made content. Before build()
// content is null and so is the result, which callers have to test.
Text* Button::label() const { return kind == BUTTON_TEXT ? static_cast<Text*>(content) : nullptr; }
Image* Button::picture() const { return kind == BUTTON_IMAGE ? static_cast<Image*>(content) : nullptr; }

void Button::build(int shortLabel) {
    const int s = game::scaleFactor();
    // The icon is added first and is therefore drawn beneath the other children; it stays hidden
    // until setIcon() gets a sprite.
    icon = new Image(game, 0, 0, nullptr);
    icon->setWidth(width, false);
    icon->setHeight(height, false);
    icon->setIsVisible(false);
    addWidget(icon);
    if (kind == BUTTON_TEXT) {
        framePanel = new Panel(game, 0, 0, width, height);
        addWidget(framePanel);
        auto* text = new Text(game, 0, 0, width + s, shortLabel == 1 ? height - s : height);
        text->hAlign = TEXT_ALIGN_CENTER;
        text->vAlign = TEXT_VALIGN_MIDDLE;
        content = text;
        addWidget(text);
    } else {
        auto* image = new Image(game, 0, 0, nullptr);
        image->centerOrigin = true;
        content = image;
        addWidget(image);
    }
}

void Button::setTitle(const std::string& title) {
    if (Text* text = label()) text->setText(title, 0);
}

void Button::setImage(SpriteRecord* sprite) {
    Image* image = picture();
    if (!image) return;
    image->setSprite(sprite);
    if (sprite && sprite->sprite) {
        const sf::FloatRect local = sprite->sprite->getLocalBounds();
        centreImage(static_cast<int>(local.width), static_cast<int>(local.height));
    }
}

void Button::setImagePart(SpriteRecord* sprite, const sf::IntRect& part) {
    Image* image = picture();
    if (!image) return;
    // setSprite() sizes the image to the whole sprite, so the part has to come second for its own
    // size to remain.
    image->setSprite(sprite);
    image->setSourceRect(part);
    if (sprite && sprite->sprite) centreImage(part.width, part.height);
}

void Button::centreImage(int texelsWide, int texelsHigh) {
    const int s = game::scaleFactor();
    // A picture 16 texels wide at scale 2 in a button 40 wide lands at (40 - 32) / 2 = 4. One
    // wider than the button gets a negative offset and sticks out on both sides.
    if (Image* image = picture()) image->setPosition((width - texelsWide * s) / 2, (height - texelsHigh * s) / 2, true);
}

void Button::setIcon(SpriteRecord* sprite) {
    if (!icon) return;
    icon->setSprite(sprite);
    icon->setIsVisible(sprite != nullptr);
    // Icon and frame exclude each other, and a null sprite brings the frame back. A picture button
    // has no frame.
    if (framePanel) framePanel->setIsVisible(!icon->isVisible());
}

void Button::setButtonWidth(int value) {
    width = value;
    layout();
    if (framePanel) framePanel->setWidth(value, true);
    if (icon) icon->setWidth(value, true);
    if (Text* text = label()) text->setWidth(value, true);
}

void Button::setButtonHeight(int value) {
    height = value;
    layout();
    if (framePanel) framePanel->setHeight(value, true);
    if (icon) icon->setHeight(value, true);
    if (Text* text = label()) text->setHeight(value, true);
}

int Button::clickSoundNumber() const {
    if (kind == BUTTON_IMAGE) {
        const Image* image = picture();
        const SpriteRecord* sprite = image ? image->getSprite() : nullptr;
        if (!sprite) return 0;
        if (sprite->flags & SPRITE_CLICK_RANDOMIZE) return 3;
        if (sprite->flags & SPRITE_CLICK_CHANGE_VALUE) return 9;
        if (sprite->flags & SPRITE_CLICK_TAB) return 11;
        return 0;
    }
    const Text* text = label();
    if (text && (text->getText() == "+" || text->getText() == "-")) return 9;
    return 0;
}

void Button::playClickSound() {
    if (WidgetServices* host = services()) host->playClickSound(clickSoundNumber());
}

void Button::playSoundOfClick() {
    if (clickSound) {
        if (WidgetServices* host = services()) host->playSoundSlot(clickSound);
        return;
    }
    playClickSound();
}

void Button::sendClick(int eventType) {
    TreeWalkGuard guard; // whatever the receivers remove stays alive until the click is over
    playSoundOfClick();
    if (eventSender) eventSender->sendEvent(eventType, this, -1);
    // The event always goes first, then the script.
    if (eventType == EVENT_BUTTON_CLICKED) callLuaRef(0, 0);
}

void Button::click() { sendClick(EVENT_BUTTON_CLICKED); }

bool Button::handleEvent(sf::Event& event, int& handled) {
    if (!enabled) return false;
    // A click's receivers may remove this button; it stays alive until delivery is over.
    TreeWalkGuard guard;
    if (event.type != sf::Event::MouseButtonPressed && event.type != sf::Event::MouseButtonReleased) return false;
    // Where the press or release happened: on a slow frame the pointer has moved on by now.
    const bool inside = containsPoint(event.mouseButton.x, event.mouseButton.y);
    if (event.type == sf::Event::MouseButtonPressed) {
        if (!inside) return false;
        // A latched button (state 2) refuses the press, so pressedInside stays false and the
        // release that unlatches it sends no click.
        if (handled != 0 || pressState != 0) return false;
        pressState = 1;
        pressedInside = true;
        holdTime = 0.0f;
        repeatCount = 0;
        return true;
    }
    if (event.type == sf::Event::MouseButtonReleased) {
        // Latching takes two rounds: the first release turns 1 into 2 wherever the pointer is, and
        // a later release over the button turns 2 into 0.
        if (!latching)
            pressState = 0;
        else if (pressState == 1)
            pressState = 2;
        else if (inside)
            pressState = 0;
        // repeatCount is above zero when draw() has already clicked during this hold; the release
        // then adds no further click.
        if (inside && pressedInside && repeatCount == 0 && eventSender) {
            pressedInside = false;
            if (event.mouseButton.button == sf::Mouse::Right) {
                playSoundOfClick();
                eventSender->sendEvent(EVENT_BUTTON_RIGHT_CLICKED, this, -1);
            } else {
                click();
            }
            return false;
        }
        pressedInside = false;
        return false;
    }
    return false;
}

// The button answers for its children, so a hit on the label or picture is reported as the button
// itself.
Widget* Button::widgetAt(int px, int py, Widget* current) { return containsPoint(px, py) ? this : current; }

void Button::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    TreeWalkGuard guard; // a repeated click may remove this button; it goes at the next draw
    const bool down = pressState == 1 || pressState == 2;
    const int baseX = x, baseY = y;
    // The shift lasts only for this drawing and is undone below, so hit tests between draws use
    // the resting rectangle.
    if (down && pressOffset) setPosition(baseX + 1, baseY + 1, true);
    if (down && autoRepeat) {
        holdTime += dt;
        // With an interval of 0.25 and draws 0.1 apart, the click comes at the third draw and the
        // reset drops the surplus 0.05. An interval of 0 clicks at every draw.
        if (holdTime >= repeatInterval) {
            click();
            ++repeatCount;
            holdTime = 0.0f;
        }
    }
    drawChildren(target, dt);
    if (down && pressOffset) setPosition(baseX, baseY, true);
}

} // namespace gui
