#pragma once
// One or more lines of bitmap-font text inside a rectangle: wrapped on request, aligned,
// shadowed or outlined, coloured from the palette, optionally revealed letter by letter.
#include <string>
#include <vector>

#include "core/media/SoundManager.h"
#include "gui/Widget.h"

namespace gui {

enum TextHAlign { TEXT_ALIGN_LEFT = 0, TEXT_ALIGN_CENTER = 1, TEXT_ALIGN_RIGHT = 2 };
enum TextVAlign { TEXT_VALIGN_TOP = 10, TEXT_VALIGN_MIDDLE = 11, TEXT_VALIGN_BOTTOM = 12 };
enum ShadowDirection { SHADOW_DOWN = 0, SHADOW_DOWN_RIGHT = 1, SHADOW_DOWN_LEFT = 2, SHADOW_BORDER = 3 };

// Flags of Text::setText.
enum TextFlags { TEXT_WRAP = 1, TEXT_UPPER_CASE = 2 };

// Where line i of a block starts (screen pixels). Divisions truncate toward zero; the middle
// alignment adds the remainder of its offset divided by the scale.
int alignLineX(int hAlign, int px, int width, int lineWidth);
int alignLineY(int vAlign, int py, int height, int rowHeight, int lineIndex, int lineCount, int scale);
// The offsets at which the shadow of a direction is drawn, in drawing order.
std::vector<sf::Vector2i> shadowOffsets(int direction, int scale);
// The timer value after a letter is revealed: line is the animated line, visible the count
// of revealed bytes after the step, previous the line before it (null for the first line).
float typewriterPause(const std::string& line, int visible, const std::string* previous);

class Text : public Widget {
public:
    static constexpr int kTypingSound = SOUND_LETTER_WRITING; // in the effects bank

    Text();
    Text(game::Game* game, int x, int y, int width, int height);

    void draw(sf::RenderTarget& target, float dt) override;
    bool handleEvent(sf::Event& event, int& handled) override;

    void setText(const std::string& value, int flags);
    // Sets the text on one line, cut with dots where it is wider than the text's box, or than
    // `room` pixels when that is given and narrower.
    void setTextCut(const std::string& value, int room = -1);
    const std::string& getText() const { return text; }
    void setFont(int index);
    void setShadow(bool on, int direction, int colourIndex);
    void startAnimation(float delay, float initialTimer, bool withTypingSound);
    void pauseAnimation();
    void resumeAnimation();
    void stopAnimation();
    sf::Vector2i getTextSize() const;
    size_t getLineCount() const { return lines.size(); }
    const std::string& getLine(size_t index) const { return lines[index]; }
    sf::Vector2i getLineSize(size_t index) const { return index < lineSizes.size() ? lineSizes[index] : sf::Vector2i(); }
    // Where the letters of all lines stand on the screen, and the plate drawn behind them (empty
    // without a plate); both empty without words.
    sf::IntRect wordsArea() const;
    sf::IntRect plateArea() const;

    std::string text;
    std::vector<std::string> lines;
    std::vector<sf::Vector2i> lineSizes;
    int32_t hAlign = TEXT_ALIGN_LEFT;
    int32_t vAlign = TEXT_VALIGN_MIDDLE;
    TextSource* textSource = nullptr;
    int32_t shadowColorIndex = 3;
    int32_t colorIndex = 0;
    uint16_t fontIndex = 0;
    int32_t shadowDirection = SHADOW_DOWN;
    bool shadowed = false;
    // The palette entry that stands behind the letters, or -1 when the text names none: the
    // GUI gives such a text the entry that stands out most against it whenever the palette
    // changes. With `backdropPlate` the text draws it as a plate behind each line and its
    // shadow, so that a line over the map stands on it whatever the map shows there.
    int32_t backdropIndex = -1;
    bool backdropPlate = false;
    bool generateLineBreaks = false;
    bool clickSound = false;
    uint16_t visibleCharacters = 0;
    int16_t currentLine = 0;
    float animationTimer = 0.0f;
    float characterDelay = 0.0f;
    bool animating = false;
    bool typingSound = false;

protected:
    // How far right of the widget's left its letters begin (a text field's inner margin).
    virtual int wordsInset() const { return 0; }

private:
    // Where line `index` stands when the widget's corner is at `corner`.
    sf::IntRect lineArea(size_t index, sf::Vector2i corner, int rowHeight) const;
    void refreshContent();
    void measureLines();
    // One typewriter step on the animated line; returns the part of it to draw.
    std::string typewriterStep(float dt);
    void typingSoundCommand(int command);
};

} // namespace gui
