#pragma once
// The clickable element: a framed panel with a centred label, or a picture. A click is a press
// and a release on the same button, tested with the live pointer position.
#include <string>

#include "gui/Widget.h"

struct SoundSlot;

namespace gui {

class Panel;
class Image;
class Text;

enum ButtonKind { BUTTON_TEXT = 0, BUTTON_IMAGE = 1 };

class Button : public Widget {
public:
    Button(game::Game* game, const sf::IntRect& rect, int kind);
    ~Button() override;

    void draw(sf::RenderTarget& target, float dt) override;
    // shortLabel 1 makes the label one scaled pixel lower than the button.
    void build(int shortLabel) override;
    bool handleEvent(sf::Event& event, int& handled) override;
    Widget* widgetAt(int x, int y, Widget* current) override;
    virtual void setButtonWidth(int value);
    virtual void setButtonHeight(int value);

    void setTitle(const std::string& title);
    void setImage(SpriteRecord* sprite);
    // Shows only a part of the sprite (texels, e.g. one frame of a sheet), centred like a whole
    // picture: the sheet's size and whatever frame the shared sprite last showed do not count.
    void setImagePart(SpriteRecord* sprite, const sf::IntRect& part);
    void setIcon(SpriteRecord* sprite);
    void click();
    void playClickSound();
    // The interface sound a click plays without a sound of its own.
    int clickSoundNumber() const;

    Panel* framePanel = nullptr;
    Image* icon = nullptr;
    int32_t kind;
    Widget* content = nullptr; // the label (Text) or the picture (Image)
    SoundSlot* clickSound = nullptr;
    int32_t pressState = 0; // 0 up, 1 pressed, 2 latched
    float holdTime = 0.0f;
    float repeatInterval = 0.0f;
    int32_t repeatCount = 0;
    bool pressOffset = true;
    bool pressedInside = false;
    bool autoRepeat = false;
    bool latching = false;

private:
    // Places the picture of a part this many texels in size in the button's middle.
    void centreImage(int texelsWide, int texelsHigh);
    void playSoundOfClick();
    void sendClick(int eventType);
    Text* label() const;
    Image* picture() const;
};

} // namespace gui
