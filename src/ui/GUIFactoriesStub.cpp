// Minimal widget factories for the message windows. The full set of factories replaces this
// file; names, arguments and settings are the same.
#include "app/Game.h"
#include "app/Helpers.h"
#include "app/SpriteManager.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/Panel.h"
#include "gui/Text.h"
#include "gui/Widget.h"
#include "gui/Window.h"
#include "ui/GUI.h"

namespace game {

namespace {

// GUI images by their load position.
constexpr int kDetailedFrameImage = 157;       // data/gui/detailed_window_bordered.png
constexpr int kDetailedFrameShadowImage = 165; // data/gui/detailed_window_bordered_shadow.png
constexpr int kPrettyFrameImage = 168;         // data/gui/pretty_panel.png
constexpr int kPrettyFrameShadowImage = 169;   // data/gui/pretty_panel_shadow.png

SpriteRecord* guiImage(Game* game, int index) {
    return game && game->spriteManager ? game->spriteManager->getSprite(index, SPRITES_GUI) : nullptr;
}

} // namespace

gui::Widget* GUI::createWidget(int x, int y) {
    auto* widget = new gui::Widget();
    widget->setPosition(x, y, false);
    return widget;
}

gui::Window* GUI::createWindow(const sf::IntRect& rect, int frameFlags, const std::string& title, int id) {
    auto* window = new gui::Window(game, rect.left, rect.top, rect.width, rect.height);
    window->eventSender = this;
    window->id = id;
    window->build(1);
    window->setTitle(title);
    gui::Panel* frame = window->framePanel;
    if (!frame) return window;
    if (frameFlags & 2) {
        if (frameFlags & 1) {
            frame->shadowed = true;
            frame->shadowFrame = guiImage(game, kPrettyFrameShadowImage);
        }
        frame->setFrameBorders(true, 28, 28, 28, 28, 26, 28, 28, 20, guiImage(game, kPrettyFrameImage));
        return window;
    }
    if (frameFlags & 1) {
        frame->shadowed = true;
        frame->shadowFrame = guiImage(game, kDetailedFrameShadowImage);
    }
    if (frameFlags & 4) frame->setIsVisible(false);
    else frame->setFrameBorders(true, 9, 9, 9, 9, 1, 9, 9, 1, guiImage(game, kDetailedFrameImage));
    return window;
}

gui::Button* GUI::createButton(const std::string& title, const sf::IntRect& rect, int id, int font) {
    auto* button = new gui::Button(game, rect, gui::BUTTON_TEXT);
    button->eventSender = this;
    button->build(1);
    if (gui::Panel* frame = button->framePanel) {
        frame->shadowed = true;
        frame->shadowFrame = guiImage(game, kDetailedFrameShadowImage);
        frame->setFrameBorders(true, 9, 9, 9, 9, 1, 9, 9, 1, guiImage(game, kDetailedFrameImage));
    }
    button->setTitle(title);
    for (gui::Widget* child : button->children)
        if (auto* label = dynamic_cast<gui::Text*>(child)) {
            label->setFont(font);
            label->colorIndex = 3;
        }
    button->id = id;
    return button;
}

gui::Image* GUI::createImage(int x, int y, SpriteRecord* sprite) {
    auto* image = new gui::Image(game, x - x % 2, y - y % 2, sprite);
    image->eventSender = this;
    return image;
}

gui::Text* GUI::createStyledText(int colour, int font, const sf::IntRect& rect, const std::string& text, int id,
                                 int hAlign) {
    auto* label = new gui::Text(game, rect.left, rect.top, rect.width, rect.height);
    label->eventSender = this;
    label->hAlign = hAlign;
    label->id = id;
    label->setFont(font);
    label->colorIndex = colour;
    label->setText(text, 0);
    return label;
}

} // namespace game
