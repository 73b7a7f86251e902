#include "gui/text/TextField.h"

#include <algorithm>
#include <vector>

#include "core/Helpers.h"
#include "core/text/StringUtils.h"
#include "gui/text/BitmapFont.h"

namespace gui {

namespace {
// Every field alive, on the main thread only, where the widgets live.
std::vector<TextField*>& liveFields() {
    static std::vector<TextField*> fields;
    return fields;
}
} // namespace

TextField::TextField(game::Game* game, int x, int y, int fieldWidth, int fieldHeight)
    : Text(game, x, y, fieldWidth, fieldHeight), hOffset(4 * game::scaleFactor()) {
    setType(WIDGET_TEXT_FIELD);
    hAlign = TEXT_ALIGN_LEFT;
    vAlign = TEXT_VALIGN_MIDDLE;
    colorIndex = 0;
    shadowed = false;
    shadowColorIndex = 3;
    textSource = nullptr;
    liveFields().push_back(this);
}

TextField::~TextField() {
    auto& fields = liveFields();
    fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
}

bool TextField::typingInProgress() {
    for (const TextField* field : liveFields()) {
        if (!field->hasFocus) continue;
        bool shown = true;
        for (const Widget* w = field; w && shown; w = w->getParent()) shown = w->isVisible();
        if (shown) return true;
    }
    return false;
}

void TextField::setHasFocus(bool value) {
    hasFocus = value;
    if (value) caretTime = 0.0f;
}

void TextField::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    if (hasFocus) {
        caretTime += dt;
        if (caretTime > kCaretPeriod) caretTime = 0.0f;
    }
    const sf::Vector2i p = getAbsolutePosition();
    sf::RectangleShape frame(sf::Vector2f(static_cast<float>(width), static_cast<float>(height)));
    frame.setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
    frame.setFillColor(paletteColor(0));
    frame.setOutlineThickness(2.0f);
    frame.setOutlineColor(paletteColor(outlineColor));
    target.draw(frame);

    // The text base draws the lines shifted by the inner margin; the children are drawn once,
    // unshifted, after the caret.
    std::vector<Widget*> ownChildren;
    ownChildren.swap(children);
    CustomDrawer* drawer = customDrawer;
    const bool overlay = debug;
    customDrawer = nullptr;
    debug = false;
    // A text wider than the field is shown cut with dots, as long names are elsewhere, so that
    // it never runs out under what stands beside the field; while typing, its end shows, where
    // the caret is. The field keeps the whole text.
    const std::string whole = text;
    const std::vector<std::string> wholeLines = lines;
    const std::vector<sf::Vector2i> wholeSizes = lineSizes;
    if (const BitmapFont* font = fontAt(fontIndex); font && !lines.empty()) {
        const int room = width - 2 * hOffset;
        if (lineSizes[0].x > room) {
            lines[0] = font->cutToWidth(lines[0], room, hasFocus ? BitmapFont::Keep::End : BitmapFont::Keep::Start);
            lineSizes[0] = font->measureText(lines[0]);
        }
    }
    x += hOffset;
    Text::draw(target, dt);
    x -= hOffset;
    const int lineWidth = lineSizes.empty() ? 0 : lineSizes[0].x;
    // A script's text callback may have set a new text while drawing: that one stays.
    if (text == whole) {
        lines = wholeLines;
        lineSizes = wholeSizes;
    }
    children.swap(ownChildren);
    customDrawer = drawer;
    debug = overlay;

    if (hasFocus && caretTime <= kCaretShown) {
        const int caretHeight = static_cast<int>(0.75f * static_cast<float>(height));
        drawRectangle(target, p.x + hOffset + lineWidth, p.y + (height - caretHeight) / 2, s, caretHeight,
                      paletteColor(colorIndex));
    }
    drawChildren(target, dt);
}

bool TextField::acceptsCharacter(uint32_t codePoint) const {
    // The fonts hold 16-bit characters only, and control characters (Tab, Ctrl+letter) are
    // no text.
    if (codePoint < 32 || codePoint == 127 || codePoint > 0xFFFF) return false;
    if (allowedFontSets.empty()) return true;
    const BitmapFont* font = fontAt(fontIndex);
    // A character the font lacks counts as font set 0.
    const int32_t reference = font ? font->findGlyph(static_cast<char16_t>(codePoint)) : BitmapFont::kNoGlyph;
    const int32_t fontSet = reference & 0xFFFF;
    return std::find(allowedFontSets.begin(), allowedFontSets.end(), fontSet) != allowedFontSets.end();
}

void TextField::typeCharacter(uint32_t codePoint) {
    if (!acceptsCharacter(codePoint)) return;
    if (static_cast<int>(game::utf8CharCount(text)) >= maxLength) return;
    char bytes[4];
    const int length = game::utf8Encode(codePoint, bytes);
    if (length <= 0) return;
    setText(text + std::string(bytes, static_cast<size_t>(length)), 0);
}

void TextField::handleKey(sf::Event& event) {
    acceptText = false;
    switch (event.key.code) {
    case sf::Keyboard::BackSpace: {
        game::WideString wide = game::utf8ToWide(text);
        if (wide.empty()) return;
        wide.pop_back();
        setText(game::wideToUtf8(wide), 0);
        return;
    }
    case sf::Keyboard::Escape:
    case sf::Keyboard::Return:
    case sf::Keyboard::LShift:
    case sf::Keyboard::RShift:
        return;
    default:
        acceptText = true;
        // Whoever sees the event after the field no longer recognises the key.
        event.key.code = sf::Keyboard::KeyCount;
        return;
    }
}

bool TextField::handleEvent(sf::Event& event, int& handled) {
    switch (event.type) {
    case sf::Event::MouseButtonPressed:
        if (handled == 1) {
            hasFocus = false;
        } else {
            hasFocus = containsPoint(event.mouseButton.x, event.mouseButton.y);
            if (hasFocus) caretTime = 0.0f;
        }
        break;
    case sf::Event::TextEntered:
        if (hasFocus && acceptText) typeCharacter(event.text.unicode);
        break;
    case sf::Event::KeyPressed:
        if (hasFocus) handleKey(event);
        break;
    default:
        break;
    }
    Widget::handleEvent(event, handled);
    return false;
}

} // namespace gui
