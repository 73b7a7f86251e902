#pragma once
// The one-line text entry: a framed text with a blinking caret that takes the keyboard focus
// when clicked, appends typed characters up to a maximum length and removes the last one with
// BackSpace. The keys it types with are hidden from whoever sees the event after it, so game
// shortcuts stay quiet while the player types.
#include <string>
#include <vector>

#include "gui/text/Text.h"

namespace gui {

class TextField : public Text {
public:
    static constexpr float kCaretPeriod = 0.8f;
    static constexpr float kCaretShown = 0.4f;

    TextField(game::Game* game, int x, int y, int width, int height);
    ~TextField() override;

    void draw(sf::RenderTarget& target, float dt) override;
    bool handleEvent(sf::Event& event, int& handled) override;

    void setHasFocus(bool value);
    // True while a shown field has the keyboard focus. Keys that the game reads as held (the
    // camera, steering) ignore the keyboard then: the letters typed into a save name are not
    // orders.
    static bool typingInProgress();
    // True when typing may add this code point now (focus and length aside).
    bool acceptsCharacter(uint32_t codePoint) const;

    int32_t outlineColor = 3;
    int32_t hOffset;
    int32_t maxLength = 32;
    float caretTime = 0.0f;
    std::string allowedCharacters;
    bool hasFocus = false;
    bool acceptText = false;
    std::vector<int32_t> allowedFontSets;

protected:
    int wordsInset() const override { return hOffset; }

private:
    void typeCharacter(uint32_t codePoint);
    void handleKey(sf::Event& event);
};

} // namespace gui
