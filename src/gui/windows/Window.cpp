/*
 * Builds a window out of a full-size frame panel and a title bar, keeps both fitted to its size
 * and draws shadows beneath its children. build must run before the two parts exist; layout and
 * setTitle skip a part that is still null. Events go to the children first, and the window claims
 * a left press only afterwards.
 */
#include "gui/windows/Window.h"

#include "core/Helpers.h"
#include "gui/controls/Button.h"
#include "gui/windows/Panel.h"
#include "gui/windows/TitleBar.h"

namespace gui {

Window::Window(game::Game* game, int x, int y, int width, int height)
    : Widget(game, x, y, width, height), shadowOffsetX(game::scaleFactor()), shadowOffsetY(game::scaleFactor()) {
    setType(WIDGET_WINDOW);
}

Window::~Window() = default;

void Window::build(int option) {
    const int s = game::scaleFactor();
    for (int32_t& value : userInts) value = 0;
    framePanel = new Panel(game, 0, 0, width, height);
    framePanel->eventSender = eventSender;
    addWidget(framePanel);
    titleBar = new TitleBar(game, 5 * s, 7 * s, width - 10 * s);
    // The bar stays hidden until setTitle is given a title that is not empty.
    titleBar->setIsVisible(false);
    addWidget(titleBar);
}

void Window::layout() {
    const int s = game::scaleFactor();
    if (framePanel) {
        framePanel->setWidth(width, true);
        framePanel->setHeight(height, true);
    }
    if (titleBar) titleBar->setWidth(width - 10 * s, true);
}

void Window::setTitle(const std::string& title) {
    if (!titleBar) return;
    if (title.empty()) {
        titleBar->setIsVisible(false);
        return;
    }
    titleBar->setIsVisible(true);
    titleBar->setTitle(title, true);
}

void Window::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    // Shadows first, so that they lie below every child.
    for (size_t i = children.size(); i-- > 0;) {
        Widget* child = children[i];
        Panel* candidate = dynamic_cast<Panel*>(child);
        if (!candidate) {
            if (auto* button = dynamic_cast<Button*>(child)) candidate = button->framePanel;
        }
        if (!candidate || !candidate->shadowed || !candidate->shadowFrame || !candidate->frame.on) continue;
        // The shadow works on a copy of the frame, so swapping the texture leaves the panel's own
        // picture alone while the measures stay the same.
        PanelFrame shadow = candidate->frame;
        shadow.texture = candidate->shadowFrame;
        const sf::Vector2i p = candidate->getAbsolutePosition();
        drawFrame(target, shadow, p.x + s * shadowOffsetX, p.y + s * shadowOffsetY, candidate->width,
                  candidate->height, true, s, paletteColor(0));
    }
    drawChildren(target, dt);
}

bool Window::handleEvent(sf::Event& event, int& handled) {
    const bool took = deliverToChildren(event, handled);
    // The press is reported as taken even if no child wanted it, so it does not reach what lies
    // behind the window; handled itself is left unchanged here.
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left &&
        containsPoint(event.mouseButton.x, event.mouseButton.y) && handled == 0)
        return true;
    return took;
}

} // namespace gui
