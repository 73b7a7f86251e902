#pragma once
// Base of every on-screen element. Widgets form trees: a widget owns its children, draws them
// first to last and offers them events last to first (the topmost first).
#include <SFML/Graphics.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/LiveObjects.h"
#include "gui/Event.h"
#include "gui/WidgetHost.h"
#include "gui/WidgetRef.h"

struct lua_State;
struct SpriteRecord;

struct InventoryItem;

namespace game {
class Game;
class SpriteBatch;
class Inventory;
}

namespace gui {

class Widget;
class BitmapFont;

// Replaces the drawing of a widget's children when installed.
class CustomDrawer {
public:
    virtual void draw(Widget* widget, sf::RenderTarget& target, float dt) = 0;

protected:
    ~CustomDrawer() = default;
};

// The live pointer position inside the game window. Buttons test it instead of the event's
// coordinates; tests install their own source. An empty source restores the real mouse.
using MousePositionSource = std::function<sf::Vector2i(const game::Game*)>;
void setMousePositionSource(MousePositionSource source);
sf::Vector2i currentMousePosition(const game::Game* game);

class Widget {
public:
    static constexpr int kLuaRefCount = 8;

    Widget();
    explicit Widget(game::Game* game);
    Widget(game::Game* game, int x, int y, int width, int height);
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    virtual ~Widget();
    virtual void draw(sf::RenderTarget& target, float dt);
    virtual void build(int option) {}
    virtual void layout() {}
    // handled is shared by every widget that sees the same event; returns true when this
    // widget or one of its descendants took the event.
    virtual bool handleEvent(sf::Event& event, int& handled);
    virtual void setPosition(int x, int y, bool relayout);
    virtual void setX(int x, bool relayout);
    virtual void setY(int y, bool relayout);
    virtual void setWidth(int width, bool relayout);
    virtual void setHeight(int height, bool relayout);
    virtual void setIsVisible(bool visible);
    virtual void setIsEnabled(bool enabled);
    // Topmost, deepest visible and enabled widget containing the point (screen pixels).
    virtual Widget* widgetAt(int x, int y, Widget* current);
    virtual void addWidget(Widget* child);
    virtual void setGroupVisible(int group, bool visible);

    sf::Vector2i getAbsolutePosition() const;
    Widget* getRoot();
    Widget* getWidgetWithID(int32_t id, bool recursive);
    void setChildrenVisible(bool visible);
    void setIDFromName(const std::string& name);
    void bringToFront();
    void sendToBack();
    void addWidgetAtBottom(Widget* child);
    void removeChild(Widget* child);
    void removeFromParent();
    void detachChild(Widget* child);
    // Destroys the children and empties the list. Children that a deletion queue holds are only
    // dropped from the list; the queue destroys them. While the tree is walked, every child is
    // only marked, and goes at the next draw.
    void removeChildren();
    void removeChildrenInGroup(int group);

    int getX() const { return x; }
    int getY() const { return y; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getType() const { return type; }
    int32_t getID() const { return id; }
    int32_t getTag() const { return tag; }
    bool isVisible() const { return visible; }
    bool isEnabled() const { return enabled; }
    Widget* getParent() const { return parent; }
    size_t getChildrenCount() const { return children.size(); }
    Widget* getChildAt(size_t index) const { return index < children.size() ? children[index] : nullptr; }
    // True when the point lies in the absolute rectangle (right and bottom edges outside).
    bool containsPoint(int px, int py) const;

    // Stores a script callback, releasing the reference it replaces.
    void setLuaRef(int slot, lua_State* state, int ref);
    // Calls the script function of a callback slot in protected mode. On success its results
    // are left on the script stack for the caller to read and pop; an error is printed as one
    // line and popped. False when there is no such function or the call failed.
    bool callLuaRef(int slot, int results);

    game::Game* game = nullptr;
    // What the widget reads of its game (media, pointer, clock); null for no game.
    WidgetServices* services() const { return servicesOf(game); }
    int32_t id = -1;
    int32_t tag = 0;
    int32_t group = -1;
    Widget* parent = nullptr;
    std::vector<Widget*> children;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t offsetX = 0, offsetY = 0;
    int32_t type = WIDGET_PLAIN;
    bool visible = true;
    bool enabled = true;
    bool debug = false;
    // Set by the interface's deletion queue, which then destroys the widget itself (unless its
    // parent's next draw comes first). A removal while the tree is walked sets it as well, and
    // also removalLeftToParent: no queue holds such a widget, its parent must destroy it.
    bool pendingRemoval = false;
    bool removalLeftToParent = false;
    // A widget outside every tree (a window pinned over the map, drawn by the world) that the
    // deletion queue frees; a queued widget without a parent is otherwise only dropped.
    bool freedOutsideTree = false;
    bool draggable = false;
    // The place report (PlaceReport) passes over texts, pictures and title bars unless this is
    // set: set where a driver from outside checks where such a thing stands.
    bool tellPlace = false;
    EventSender* eventSender = nullptr;
    CustomDrawer* customDrawer = nullptr;
    int32_t userInts[4] = {0, 0, 0, 0};
    double userDoubles[4] = {0.0, 0.0, 0.0, 0.0};
    // An item and the inventory holding it, for windows that act on one item. The toolkit
    // never dereferences them: they are the owner's, like the numbers above.
    InventoryItem* userItem = nullptr;
    game::Inventory* userInventory = nullptr;
    lua_State* luaState = nullptr;
    int32_t luaRefs[kLuaRefCount] = {-1, -1, -1, -1, -1, -1, -1, -1};

protected:
    // Stores the widget type code, which is also what scripts see of the widget's class.
    void setType(int code);
    // Palette colour 0-3 of the current palette (black without a sprite manager).
    sf::Color paletteColor(int index) const;
    // The font manager's font at an index, or null for an index outside its table.
    BitmapFont* fontAt(int index) const;
    // The base drawing steps after the widget's own picture: pending children, then the
    // custom drawer or the children, then the debug overlay.
    void drawChildren(sf::RenderTarget& target, float dt);
    // The base delivery of an event to the visible children, last to first.
    bool deliverToChildren(sf::Event& event, int& handled);

private:
    friend class WidgetWatch;

    void destroyChild(Widget* child);
    // Marks a child for destruction at this widget's next draw (a removal while the tree is walked).
    static void leaveRemovalToParent(Widget* child);
    void drawDebugOverlay(sf::RenderTarget& target);

    // The pointers kept to this widget (WidgetRef), told when it goes.
    WidgetWatch* firstWatch = nullptr;
    // Scripts may reach the widget while it lives; the last member, so it goes first.
    game::ScriptObjectRegistration scriptObject{this, game::ScriptObjectKind::Widget, WIDGET_PLAIN};
};

// While a tree is walked for drawing or event delivery nothing below it may be destroyed:
// removals then only mark the widget pending, and its parent's next draw destroys it.
class TreeWalkGuard {
public:
    TreeWalkGuard();
    ~TreeWalkGuard();
    static bool active();
};

// Drawing helpers shared by the widgets. Sprites are drawn through a copy, so the shared
// sprite of a record keeps its own rectangle, position and scale.
void drawRectangle(sf::RenderTarget& target, int x, int y, int width, int height, const sf::Color& color);
// Many filled rectangles of one colour in one draw call, each exactly as drawRectangle fills it.
void drawRectangles(sf::RenderTarget& target, const std::vector<sf::IntRect>& rectangles, const sf::Color& color);
void drawSpritePiece(sf::RenderTarget& target, const SpriteRecord* record, const sf::IntRect& textureRect,
                     int x, int y, int scale, const sf::Color& tint = sf::Color::White);
// The same piece added to a batch: the many pieces of one texture (a frame's corners and edges)
// then go out in one draw call.
void addSpritePiece(game::SpriteBatch& batch, const SpriteRecord* record, const sf::IntRect& textureRect, int x,
                    int y, int scale, const sf::Color& tint = sf::Color::White);
bool spriteDrawable(const SpriteRecord* record);

// True when `widget` is `ancestor` or lies below it.
bool isWidgetInside(const Widget* widget, const Widget* ancestor);

} // namespace gui
