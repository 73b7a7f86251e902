/*
 * Splits a string into lines, measures and aligns them in the widget's box and draws them with
 * plate, shadow and letters, letter by letter while an animation runs. Each line has its measured
 * size in lineSizes, which placement relies on. draw first lets a text source or script replace
 * the content, then moves the animation on, so a text that is not drawn stands still.
 */
#include "gui/text/Text.h"

#include <algorithm>

#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "gui/text/BitmapFont.h"
#include "gui/ScriptCallbacks.h"

namespace gui {

namespace {

enum { SOUND_PLAY_LOOPED, SOUND_PAUSE, SOUND_RESUME, SOUND_STOP };

bool bytesAt(const std::string& line, int position, const char* wanted, int length) {
    if (position < 0 || position + length > static_cast<int>(line.size())) return false;
    return line.compare(static_cast<size_t>(position), static_cast<size_t>(length), wanted) == 0;
}

} // namespace

int alignLineX(int hAlign, int px, int width, int lineWidth) {
    if (hAlign == TEXT_ALIGN_CENTER) return px + (width - lineWidth) / 2;
    if (hAlign == TEXT_ALIGN_RIGHT) return px + width - lineWidth;
    return px;
}

int alignLineY(int vAlign, int py, int height, int rowHeight, int lineIndex, int lineCount, int scale) {
    const int total = rowHeight * lineCount;
    int y = py + rowHeight * lineIndex;
    if (vAlign == TEXT_VALIGN_MIDDLE) {
        const int t = (height - total) / 2;
        // With scale 2 the remainder makes the offset even: height 50 and one row of 20 give t =
        // 15, then 15 + 15 % 2 = 16. The scale must not be zero.
        y += t + t % scale;
    } else if (vAlign == TEXT_VALIGN_BOTTOM) {
        y += height - total;
    }
    return y;
}

std::vector<sf::Vector2i> shadowOffsets(int direction, int s) {
    switch (direction) {
    case SHADOW_DOWN:
        return {{0, s}};
    case SHADOW_DOWN_RIGHT:
        return {{s, s}};
    case SHADOW_DOWN_LEFT:
        return {{-s, s}};
    case SHADOW_BORDER:
        return {{0, -s}, {0, s}, {s, -s}, {-s, -s}, {s, 0}, {-s, 0}, {-s, s}, {s, s}};
    default:
        return {{0, 0}};
    }
}

// The result becomes the new timer value, so a negative one lengthens the wait: with a delay of
// 0.05 a comma's -0.13 makes it 0.18. The first matching test decides.
float typewriterPause(const std::string& line, int v, const std::string* previous) {
    const int n = static_cast<int>(line.size());
    // The limits keep pauses off the last bytes of a line: "Hi. Al" (n = 6, v = 3) passes 2 < 3
    // and pauses, "Hi. A" (n = 5) fails 2 < 2.
    const bool fitPair = n > 2 && v - 1 < n - 3;
    const bool fitEllipsisAhead = n > 2 && v < n - 4;
    const bool fitEllipsisEnded = n > 2 && v > 1 && v - 2 < n - 3;
    const bool fitTitle = n > 3 && v > 2 && v - 3 < n - 4;
    if (fitEllipsisAhead && bytesAt(line, v, "...", 3)) return 0.0f;
    // Must stay before the ". " test, or "Mr. Fox" would pause by 0.52 after the title.
    if (fitTitle && (bytesAt(line, v - 3, "Mr.", 3) || bytesAt(line, v - 3, "mr.", 3))) return 0.0f;
    if (fitPair) {
        if (bytesAt(line, v - 1, "..", 2)) return 0.0f;
        if (bytesAt(line, v - 1, ", ", 2)) return -0.13f;
        if (bytesAt(line, v - 1, ". ", 2)) return -0.52f;
        if (bytesAt(line, v - 1, ".]", 2)) return 0.0f;
        if (bytesAt(line, v - 1, "^ ", 2)) return -0.4f;
        if (bytesAt(line, v - 1, "! ", 2)) return -0.51f;
        if (bytesAt(line, v - 1, "- ", 2)) return -0.42f;
    }
    // Serves dots without a space after them: "Wait...no" gets -0.4 at v = 7, while "Wait... no"
    // has already matched ". ".
    if (fitEllipsisEnded && bytesAt(line, v - 2, "..", 2)) return -0.4f;
    if (fitPair && bytesAt(line, v - 1, "? ", 2)) return -0.56f;
    if (n == 0 && previous && *previous != "[") return -0.5f;
    return 0.0f;
}

Text::Text() { setType(WIDGET_TEXT); }

Text::Text(game::Game* game, int x, int y, int width, int height) : Widget(game, x, y, width, height) {
    setType(WIDGET_TEXT);
}

// `text` ends up holding the cut version, so getText does not give the full value back. A negative
// room means the box width.
void Text::setTextCut(const std::string& value, int room) {
    const BitmapFont* font = fontAt(fontIndex);
    const int limit = room < 0 ? width : std::min(room, width);
    setText(font ? font->cutToWidth(value, limit) : value, 0);
}

// `text` keeps the value as given; wrapping and capitals change only the lines. The animation
// counters stay, and draw stops an animation whose line is gone.
void Text::setText(const std::string& value, int flags) {
    lines.clear();
    text = value;
    BitmapFont* font = fontAt(fontIndex);
    std::string work = value;
    if (font && ((flags & TEXT_WRAP) || generateLineBreaks)) work = font->wrapText(work, width);
    if (flags & TEXT_UPPER_CASE) work = font ? font->toUpper(work) : BitmapFont::upperCase(work);
    size_t start = 0;
    // "a\n\nb" gives three lines with an empty one between; an empty string gives one empty line.
    for (;;) {
        size_t cut = work.find('\n', start);
        if (cut == std::string::npos) {
            // A line feed at the very end gives no empty last line.
            if (start < work.size() || lines.empty()) lines.push_back(work.substr(start));
            break;
        }
        lines.push_back(work.substr(start, cut - start));
        start = cut + 1;
    }
    measureLines();
}

void Text::measureLines() {
    lineSizes.clear();
    BitmapFont* font = fontAt(fontIndex);
    for (const std::string& line : lines) lineSizes.push_back(font ? font->measureText(line) : sf::Vector2i(0, 0));
}

// Only measures again: line breaks stay where the former font put them until the next setText.
void Text::setFont(int index) {
    fontIndex = static_cast<uint16_t>(index);
    measureLines();
}

void Text::setShadow(bool on, int direction, int colourIndex) {
    shadowed = on;
    shadowDirection = direction;
    if (on) shadowColorIndex = colourIndex;
}

void Text::typingSoundCommand(int command) {
    if (!services()) return;
    SoundSlot* slot = services()->effectSound(kTypingSound);
    if (!slot || !slot->sound) return;
    game::SoundVoice* sound = slot->sound;
    switch (command) {
    case SOUND_PLAY_LOOPED:
        // typewriterStep asks for this at each letter of the first line; restarting a playing
        // sound would make it stutter.
        if (sound->getStatus() == game::AudioStatus::Playing) return;
        sound->stop();
        sound->setLoop(true);
        sound->play();
        break;
    case SOUND_PAUSE:
        sound->pause();
        break;
    case SOUND_RESUME:
        sound->play();
        break;
    case SOUND_STOP:
        sound->stop();
        break;
    }
}

// A negative initial timer adds to the wait for the first letter. The sound is not started here
// but by typewriterStep.
void Text::startAnimation(float delay, float initialTimer, bool withTypingSound) {
    currentLine = 0;
    visibleCharacters = 0;
    animationTimer = initialTimer;
    characterDelay = delay;
    animating = true;
    typingSound = withTypingSound;
}

void Text::pauseAnimation() {
    animating = false;
    if (typingSound) typingSoundCommand(SOUND_PAUSE);
}

void Text::resumeAnimation() {
    // stopAnimation leaves the count at zero, so a finished text does not start over.
    if (animating || visibleCharacters == 0) return;
    animating = true;
    if (typingSound) typingSoundCommand(SOUND_RESUME);
}

// Ends with the whole text shown, because draw shortens lines only while animating. Also called by
// typewriterStep after the last line.
void Text::stopAnimation() {
    animating = false;
    visibleCharacters = 0;
    currentLine = 0;
    animationTimer = 0.0f;
    if (typingSound) typingSoundCommand(SOUND_STOP);
}

sf::Vector2i Text::getTextSize() const {
    int widest = 0;
    for (const sf::Vector2i& size : lineSizes) widest = std::max(widest, size.x);
    BitmapFont* font = fontAt(fontIndex);
    return sf::Vector2i(widest, static_cast<int>(lines.size()) * (font ? font->getRowHeight() : 0));
}

void Text::refreshContent() {
    if (textSource) {
        textSource->updateText(this);
        return;
    }
    // Neither a text nor a number gives nothing to show: the last text stays.
    std::string result;
    if (callScriptTextCallback(luaState, luaRefs[0], result)) setText(result, 0);
}

std::string Text::typewriterStep(float dt) {
    const size_t index = static_cast<size_t>(currentLine);
    const std::string line = lines[index];
    const int n = static_cast<int>(line.size());
    animationTimer += dt;
    // Taken before the count goes up, so this draw still shows the earlier length: for "Hey" the
    // third step returns "He", and the next draw shows the line whole.
    const int shown = std::min(n - 1, static_cast<int>(visibleCharacters));
    if (animationTimer >= characterDelay) {
        const int v = visibleCharacters + 1;
        visibleCharacters = static_cast<uint16_t>(v);
        if (currentLine == 0 && typingSound) typingSoundCommand(SOUND_PLAY_LOOPED);
        animationTimer = typewriterPause(line, v, index > 0 ? &lines[index - 1] : nullptr);
        // An empty line ends at once (v = 1, n = 0), and its pause then delays the next line.
        if (v >= n) {
            ++currentLine;
            visibleCharacters = 0;
        }
        if (static_cast<size_t>(currentLine) >= lines.size()) stopAnimation();
    }
    if (n == 0) return line;
    return line.substr(0, static_cast<size_t>(std::max(shown, 0)));
}

// Uses the full width and line count even while letters are being revealed, so aligned text does
// not move as it grows.
sf::IntRect Text::lineArea(size_t index, sf::Vector2i corner, int rowHeight) const {
    const int lineWidth = index < lineSizes.size() ? lineSizes[index].x : 0;
    return sf::IntRect(alignLineX(hAlign, corner.x, width, lineWidth),
                       alignLineY(vAlign, corner.y, height, rowHeight, static_cast<int>(index),
                                  static_cast<int>(lines.size()), game::scaleFactor()),
                       lineWidth, rowHeight);
}

namespace {

sf::IntRect unite(const sf::IntRect& a, const sf::IntRect& b) {
    // Lets an empty start rectangle drop out; otherwise its corner (0, 0) would stretch the
    // result.
    if (a.width <= 0 || a.height <= 0) return b;
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    return sf::IntRect(left, top, std::max(a.left + a.width, b.left + b.width) - left,
                       std::max(a.top + a.height, b.top + b.height) - top);
}

} // namespace

sf::IntRect Text::wordsArea() const {
    const BitmapFont* font = fontAt(fontIndex);
    const int rowHeight = font ? font->getRowHeight() : 0;
    sf::Vector2i corner = getAbsolutePosition();
    // TextField::draw shifts x by the same inset while drawing, so both must agree.
    corner.x += wordsInset();
    sf::IntRect all;
    for (size_t i = 0; i < lines.size(); ++i) {
        const sf::IntRect line = lineArea(i, corner, rowHeight);
        if (line.width > 0 && line.height > 0) all = unite(all, line);
    }
    return all;
}

sf::IntRect Text::plateArea() const {
    if (!backdropPlate || backdropIndex < 0) return {};
    const sf::IntRect words = wordsArea();
    if (words.width <= 0) return {};
    // As draw() lays each line's plate: two scale units either side, one above and below.
    const int s = game::scaleFactor();
    // At scale 2, words at (100, 50) sized 80 by 16 give a plate at (96, 48) sized 88 by 20. The
    // margins must match those in draw.
    return sf::IntRect(words.left - 2 * s, words.top - s, words.width + 4 * s, words.height + 2 * s);
}

void Text::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    refreshContent();
    // A text replaced under a running animation may have fewer lines than it had.
    if (animating && (currentLine < 0 || static_cast<size_t>(currentLine) >= lines.size())) stopAnimation();

    const int s = game::scaleFactor();
    const sf::Vector2i p = getAbsolutePosition();
    BitmapFont* font = fontAt(fontIndex);
    const int rowHeight = font ? font->getRowHeight() : 0;
    // Copied first, since typewriterStep may advance currentLine or stop the animation during the
    // loop.
    const bool wasAnimating = animating;
    const size_t animatedLine = static_cast<size_t>(currentLine);
    const size_t count = wasAnimating ? std::min(lines.size(), animatedLine + 1) : lines.size();

    for (size_t i = 0; i < count; ++i) {
        const sf::IntRect area = lineArea(i, p, rowHeight);
        const int lineWidth = area.width, x = area.left, y = area.top;
        const std::string shown = wasAnimating && i == animatedLine ? typewriterStep(dt) : lines[i];
        if (!font) continue;
        if (backdropPlate && backdropIndex >= 0 && lineWidth > 0)
            drawRectangle(target, x - 2 * s, y - s, lineWidth + 4 * s, rowHeight + 2 * s, paletteColor(backdropIndex));
        // The font holds the colour, so each pass sets its own; the letters go last to lie on top.
        if (shadowed) {
            font->setColor(paletteColor(shadowColorIndex));
            for (const sf::Vector2i& offset : shadowOffsets(shadowDirection, s))
                font->drawText(shown, sf::IntRect(x + offset.x, y + offset.y, 0, 0), target);
        }
        font->setColor(paletteColor(colorIndex));
        font->drawText(shown, sf::IntRect(x, y, 0, 0), target);
    }
    drawChildren(target, dt);
}

bool Text::handleEvent(sf::Event& event, int& handled) {
    TreeWalkGuard guard; // the click's receiver may remove this text
    // A click during the reveal only completes it; the next one sends the event. Without an event
    // sender clicks do neither.
    if (event.type == sf::Event::MouseButtonReleased && event.mouseButton.button == sf::Mouse::Left &&
        containsPoint(event.mouseButton.x, event.mouseButton.y) && enabled && handled == 0 && eventSender) {
        if (animating) {
            stopAnimation();
            return true;
        }
        if (clickSound && services()) services()->playClickSound(0);
        eventSender->sendEvent(EVENT_TEXT_CLICKED, this, -1);
        return true;
    }
    if (event.type == sf::Event::KeyPressed && animating &&
        (event.key.code == sf::Keyboard::Escape || event.key.code == sf::Keyboard::Return)) {
        stopAnimation();
        return true;
    }
    Widget::handleEvent(event, handled);
    return false;
}

} // namespace gui
