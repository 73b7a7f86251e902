/*
 * Draws a title strip nine texels high from two end caps cut out of one interface sprite, a flat
 * rectangle between them and the title text on top. The height is fixed from the UI scale at
 * construction, while the width may change later, since drawing reads it afresh.
 */
#include "gui/windows/TitleBar.h"

#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/text/BitmapFont.h"
#include "gui/WidgetHost.h"

namespace gui {

TitleBar::TitleBar(game::Game* game, int x, int y, int width)
    : Widget(game, x, y, width, 9 * game::scaleFactor()) {
    setType(WIDGET_TITLE_BAR);
}

void TitleBar::setTitle(const std::string& text, bool upperCase) {
    if (!upperCase) {
        title = text;
        return;
    }
    // The capitals are made once, when the title is set, so drawing uses the stored text as it is;
    // without the small font a general conversion stands in.
    const BitmapFont* font = fontAt(FONT_SMALL);
    title = font ? font->toUpper(text) : BitmapFont::upperCase(text);
}

void TitleBar::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    const sf::Vector2i p = getAbsolutePosition();
    SpriteRecord* ends =
        services() ? services()->interfaceSprite(IMAGE_SUBSECTION) : nullptr;
    drawSpritePiece(target, ends, sf::IntRect(0, 0, 4, 9), p.x, p.y, s);
    drawSpritePiece(target, ends, sf::IntRect(20, 0, 4, 9), p.x + width - 4 * s, p.y, s);
    drawRectangle(target, p.x + 4 * s, p.y, width - 8 * s, 9 * s, paletteColor(3));
    if (BitmapFont* font = fontAt(FONT_SMALL)) {
        font->setColor(paletteColor(0));
        font->drawText(title, sf::IntRect(p.x + 6 * s, p.y + 2 * s, 0, 0), target);
    }
    drawChildren(target, dt);
}

} // namespace gui
