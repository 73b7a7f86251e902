// Stand-in for the widget factories of the GUI: only the ones the story panel, the tutorial
// dialog and the dialog windows call, with the look the game gives those widgets. The full set
// of factories replaces this file.
#include <string>

#include "app/Game.h"
#include "app/SpriteManager.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/List.h"
#include "gui/Panel.h"
#include "gui/Text.h"
#include "gui/TitleBar.h"
#include "gui/Window.h"
#include "ui/GUI.h"

namespace game {

namespace {

// Builds a few kinds of widget with the game as their owner and returns each one unattached. Frame
// pictures are fetched by path from the game's sprite manager, and a null game or manager gives a
// null picture while the widget is still made. Texts, images, buttons, lists and windows name this
// GUI as their event sender; title bars and plain widgets do not.
SpriteRecord* guiImageNamed(Game* game, const char* path) {
    return game && game->spriteManager ? game->spriteManager->namedSprite(path) : nullptr;
}

} // namespace

gui::Image* GUI::createImage(int x, int y, SpriteRecord* sprite) {
    // Odd coordinates move one pixel towards zero, because the remainder takes the sign of the
    // number: 7 becomes 6 and -7 becomes -6.
    x -= x % 2;
    y -= y % 2;
    auto* image = new gui::Image(game, x, y, sprite);
    image->eventSender = this;
    return image;
}

gui::Button* GUI::createImageButton(SpriteRecord* sprite, int x, int y, int width, int height, int id) {
    auto* button = new gui::Button(game, sf::IntRect(x, y, width, height), gui::BUTTON_IMAGE);
    button->eventSender = this;
    button->build(0);
    button->id = id;
    button->setImage(sprite);
    return button;
}

// Uses font 0 and leaves the colour as the Text constructor set it. createStyledText is the
// variant that takes both from the caller.
gui::Text* GUI::createText(const sf::IntRect& rect, const std::string& text, int hAlign, int id) {
    auto* widget = new gui::Text(game, rect.left, rect.top, rect.width, rect.height);
    widget->eventSender = this;
    widget->hAlign = hAlign;
    widget->id = id;
    widget->setFont(0);
    widget->setText(text, 0);
    return widget;
}

gui::Text* GUI::createStyledText(int colour, int fontIndex, const sf::IntRect& rect, const std::string& text, int id,
                                 int hAlign) {
    auto* widget = new gui::Text(game, rect.left, rect.top, rect.width, rect.height);
    widget->eventSender = this;
    widget->hAlign = hAlign;
    widget->id = id;
    widget->setFont(fontIndex);
    widget->colorIndex = colour;
    widget->setText(text, 0);
    return widget;
}

// The frame flags are bits: 1 adds a shadow, 2 picks the pretty frame, 4 hides the frame. With 0
// the window gets the plain border and no shadow.
gui::Window* GUI::createWindow(const sf::IntRect& rect, int frameFlags, const std::string& title, int id) {
    auto* window = new gui::Window(game, rect.left, rect.top, rect.width, rect.height);
    window->eventSender = this;
    window->id = id;
    window->build(1);
    window->setTitle(title);
    gui::Panel* frame = window->framePanel;
    // A window without a frame panel is returned with only its id and title, whatever the flags
    // ask for.
    if (!frame) return window;
    // Tested first and left by its own return, so bit 4 has no effect together with bit 2: 6 looks
    // like 2.
    if (frameFlags & 2) {
        if (frameFlags & 1) {
            frame->shadowed = true;
            frame->shadowFrame = guiImageNamed(game, "data/gui/pretty_panel_shadow.png");
        }
        frame->setFrameBorders(true, 28, 28, 28, 28, 26, 28, 28, 20, guiImageNamed(game, "data/gui/pretty_panel.png"));
        return window;
    }
    if (frameFlags & 1) {
        frame->shadowed = true;
        frame->shadowFrame = guiImageNamed(game, "data/gui/detailed_window_bordered_shadow.png");
    }
    // With 5 the shadow fields are filled and the frame is then hidden, so no border is set on it.
    if (frameFlags & 4)
        frame->setIsVisible(false);
    else
        frame->setFrameBorders(true, 9, 9, 9, 9, 1, 9, 9, 1, guiImageNamed(game, "data/gui/detailed_window_bordered.png"));
    return window;
}

gui::TitleBar* GUI::createTitleBar(int x, int y, int width, const std::string& title) {
    auto* bar = new gui::TitleBar(game, x, y, width);
    bar->setTitle(title, true);
    return bar;
}

gui::List* GUI::createList(int x, int y, int width, int visibleRows, gui::ListDataSource* source, int style) {
    auto* list = new gui::List(game, source, x, y, width, visibleRows);
    list->eventSender = this;
    list->setStyle(style);
    // The style and font are set before build, so they are already in place when it runs.
    list->fontIndex = 0;
    list->build(0);
    return list;
}

// Only the position is set. Width and height stay as the Widget constructor leaves them.
gui::Widget* GUI::createWidget(int x, int y) {
    auto* widget = new gui::Widget();
    widget->setPosition(x, y, false);
    return widget;
}

} // namespace game
