#pragma once
// What widgets ask of the game's interface without knowing it. The game UI implements these
// (the GUI the drag, the pointer caption and the side panel; the font manager the fonts) and
// a widget reaches them through its game, which has none of them in a bare test world.
#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

struct SpriteRecord;
struct SoundSlot;

namespace game {
class Game;
}

namespace gui {

class BitmapFont;
class EventSender;
class Widget;

// The font slots, in load order. Slots 0 and 1 are two separately loaded copies of the same
// font, and so are 2 and 3. Layout files and scripts pass these numbers.
enum FontIndex {
    FONT_NORMAL = 0,
    FONT_NORMAL_B = 1,
    FONT_BOLD1 = 2,
    FONT_BOLD1_B = 3,
    FONT_LARGE = 4,
    FONT_SMALL = 5,
};

// The fonts by slot number.
class FontTable {
public:
    // The font at a slot, or null for a slot that does not exist.
    virtual BitmapFont* fontAt(int index) const = 0;

protected:
    ~FontTable() = default;
};

class WidgetHost {
public:
    // The widget being dragged, or null while no drag is under way.
    virtual Widget* widgetInDrag() const = 0;
    // Shows a caption by the pointer (what a drop receiver under it would do).
    virtual void showHoverCaption(const std::string& caption) = 0;
    // Where a drop is reported: to the interface itself, not to the receiver's own sender.
    virtual EventSender& dropEvents() = 0;
    // Whether the side panel is on screen, which the menu bar joins with a corner piece.
    virtual bool sidePanelShown() const = 0;

protected:
    ~WidgetHost() = default;
};

// What every widget reads of the game it was made for: media, the pointer and the clock. The
// game object implements it; a widget of a bare test world, made without sprites or sounds,
// gets no sprite, black and silence.
class WidgetServices {
public:
    // A sprite of the interface group by index (core/media/SpriteIds.h), or null.
    virtual SpriteRecord* interfaceSprite(int index) const = 0;
    // A colour of the current palette; black without a sprite manager.
    virtual sf::Color paletteColour(int index) const = 0;
    // A sound of the interface bank by number: the clicks of buttons, boxes and lists.
    virtual void playClickSound(int number) = 0;
    // A sound a widget was given to play instead of its click, when sounds are on.
    virtual void playSoundSlot(SoundSlot* slot) = 0;
    // A sound of the effects bank that a widget starts and stops itself (typing).
    virtual SoundSlot* effectSound(int number) const = 0;
    // The pointer in the game window's pixels (on the screen while there is no window).
    virtual sf::Vector2i pointerPosition() const = 0;
    // Seconds the game has run, the widgets' animation clock.
    virtual float clock() const = 0;
    // The game's interface and its fonts as the toolkit sees them; null while it has none.
    virtual WidgetHost* widgetHost() const = 0;
    virtual const FontTable* fontTable() const = 0;

protected:
    ~WidgetServices() = default;
};

// The services of a widget's game, or null for none. The application defines it, so the
// toolkit never includes the game object.
WidgetServices* servicesOf(const game::Game* game);

} // namespace gui
