/*
 * Implements the base widget: a tree in which each parent owns its children, and through which
 * drawing, events, positions and lookups pass. The order of the child list is the stacking order,
 * first drawn at the bottom and last on top, so events and id searches run through it backwards.
 * Drawing and event delivery hold a TreeWalkGuard, and while one exists removals only mark a
 * child; the parent deletes marked children at the start of its next drawChildren. The rest keeps
 * script callback references and pointer watches in order and supplies the rectangle and sprite
 * helpers that other widgets draw with.
 */
#include "gui/Widget.h"

#include <algorithm>
#include <cstdio>

#include "core/Helpers.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteManager.h"
#include "gui/ScriptCallbacks.h"
#include "gui/WidgetHost.h"

namespace gui {

namespace {

MousePositionSource g_mouseSource;
// A count and not a flag, because walks nest: each container on the way down adds its own guard.
// It is shared by all trees, so a walk in one also defers removals in another.
int g_treeWalkDepth = 0;

// The position of the last occurrence of a child, or -1.
long lastIndexOf(const std::vector<Widget*>& list, const Widget* child) {
    // Testing before decrementing lets the unsigned index stop at zero without wrapping.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == child) return static_cast<long>(i);
    return -1;
}

// Takes out the pointer only; deleting the child or giving it away is up to the caller.
bool eraseLast(std::vector<Widget*>& list, const Widget* child) {
    long at = lastIndexOf(list, child);
    if (at < 0) return false;
    list.erase(list.begin() + at);
    return true;
}

} // namespace

void setMousePositionSource(MousePositionSource source) { g_mouseSource = std::move(source); }

// An installed source wins, then the game's own services. The last resort is SFML's position,
// which is relative to the desktop and not to a window.
sf::Vector2i currentMousePosition(const game::Game* game) {
    if (g_mouseSource) return g_mouseSource(game);
    if (const WidgetServices* host = servicesOf(game)) return host->pointerPosition();
    return sf::Mouse::getPosition();
}

TreeWalkGuard::TreeWalkGuard() { ++g_treeWalkDepth; }
TreeWalkGuard::~TreeWalkGuard() { --g_treeWalkDepth; }
bool TreeWalkGuard::active() { return g_treeWalkDepth > 0; }

Widget::Widget() = default;

Widget::Widget(game::Game* game) : game(game) {}

Widget::Widget(game::Game* game, int x, int y, int width, int height)
    : game(game), x(x), y(y), width(width), height(height) {}

Widget::~Widget() {
    // Every pointer kept to this widget learns first that it goes.
    while (firstWatch) firstWatch->watch(nullptr);
    for (Widget* child : children) delete child;
    children.clear();
    if (luaState)
        for (int32_t& ref : luaRefs) releaseScriptCallback(luaState, ref);
}

// The watches of a widget form a doubly linked list threaded through the watches themselves, so
// joining and leaving take constant time and need no allocation.
void WidgetWatch::watch(Widget* widget) {
    if (watched == widget) return;
    if (watched) {
        // Without a previous watch this one is the head, so the widget's own pointer has to move
        // on.
        if (previous) previous->next = next;
        else watched->firstWatch = next;
        if (next) next->previous = previous;
    }
    previous = next = nullptr;
    watched = widget;
    if (widget) {
        next = widget->firstWatch;
        if (next) next->previous = this;
        widget->firstWatch = this;
    }
}

// The script object carries the same code as its subtype; setting both here keeps them equal.
void Widget::setType(int code) {
    type = code;
    scriptObject.setSubtype(code);
}

void Widget::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    drawChildren(target, dt);
}

void Widget::drawChildren(sf::RenderTarget& target, float dt) {
    // Marked children are deleted before this widget starts its own walk. Going backwards, an
    // erase shifts only entries already looked at.
    for (size_t i = children.size(); i-- > 0;) {
        Widget* child = children[i];
        if (!child->pendingRemoval) continue;
        children.erase(children.begin() + static_cast<long>(i));
        delete child;
    }
    // A custom drawer replaces both the drawing of the children and the debug overlay.
    if (customDrawer) {
        customDrawer->draw(this, target, dt);
        return;
    }
    {
        TreeWalkGuard guard;
        // The copy keeps the loop valid when a child's draw adds or reorders siblings; one added
        // meanwhile is first drawn next time. The guard keeps the copied pointers alive by turning
        // removals into marks.
        const std::vector<Widget*> snapshot = children;
        for (Widget* child : snapshot) child->draw(target, dt);
    }
    if (debug) drawDebugOverlay(target);
}

void Widget::drawDebugOverlay(sf::RenderTarget& target) {
    sf::Vector2i p = getAbsolutePosition();
    drawRectangle(target, p.x, p.y, width, height, sf::Color(255, 0, 0, 30));
    const sf::Color red(255, 0, 0, 255);
    drawRectangle(target, p.x, p.y, width, 1, red);
    drawRectangle(target, p.x, p.y + height - 1, width, 1, red);
    drawRectangle(target, p.x, p.y, 1, height, red);
    drawRectangle(target, p.x + width - 1, p.y, 1, height, red);
}

// A disabled widget shuts events off from its whole subtree. Visibility is not tested here but by
// the parent in deliverToChildren.
bool Widget::handleEvent(sf::Event& event, int& handled) {
    if (!enabled) return false;
    return deliverToChildren(event, handled);
}

bool Widget::deliverToChildren(sf::Event& event, int& handled) {
    TreeWalkGuard guard;
    // Only the children present when delivery began; a removal meanwhile only marks them.
    const std::vector<Widget*> snapshot = children;
    bool took = false;
    // The topmost child is asked first. Taking the event does not stop the loop: the children
    // below still receive it and can tell from `handled` that it was taken.
    for (size_t i = snapshot.size(); i-- > 0;) {
        Widget* child = snapshot[i];
        if (!child->visible) continue;
        if (child->handleEvent(event, handled)) {
            handled = 1;
            took = true;
        }
    }
    return took;
}

// The setters store first and lay out afterwards; passing false for relayout lets a caller change
// several values and lay out once.
void Widget::setPosition(int newX, int newY, bool relayout) {
    x = newX;
    y = newY;
    if (relayout) layout();
}

void Widget::setX(int value, bool relayout) {
    x = value;
    if (relayout) layout();
}

void Widget::setY(int value, bool relayout) {
    y = value;
    if (relayout) layout();
}

void Widget::setWidth(int value, bool relayout) {
    width = value;
    if (relayout) layout();
}

void Widget::setHeight(int value, bool relayout) {
    height = value;
    if (relayout) layout();
}

// Children keep their own flag, since drawing, event delivery and widgetAt all stop at a hidden
// parent.
void Widget::setIsVisible(bool value) { visible = value; }

// Unlike visibility this is written down the tree, so enabling a parent also enables children that
// had been disabled on their own.
void Widget::setIsEnabled(bool value) {
    enabled = value;
    for (size_t i = children.size(); i-- > 0;) children[i]->setIsEnabled(value);
}

bool Widget::containsPoint(int px, int py) const {
    sf::Vector2i p = getAbsolutePosition();
    // The right and bottom sides are exclusive: at x 10 with width 5 the points 10 to 14 are
    // inside and 15 is not, so adjacent widgets never share a point.
    return px >= p.x && py >= p.y && px < p.x + width && py < p.y + height;
}

// `current` is the best hit so far and comes back when nothing here matches. Later children
// overwrite earlier ones, so the topmost hit wins. Children are asked even when the point lies
// outside this widget, which finds those that reach beyond it.
Widget* Widget::widgetAt(int px, int py, Widget* current) {
    if (!visible || !enabled) return current;
    Widget* result = containsPoint(px, py) ? this : current;
    for (Widget* child : children) result = child->widgetAt(px, py, result);
    return result;
}

// Takes ownership and puts the child on top. It is not removed from a former parent's list, so it
// must be detached there first, or both parents would delete it.
void Widget::addWidget(Widget* child) {
    if (!child) return;
    child->parent = this;
    children.push_back(child);
}

void Widget::setGroupVisible(int groupNumber, bool value) {
    for (Widget* child : children)
        if (child->group == groupNumber) child->setIsVisible(value);
}

sf::Vector2i Widget::getAbsolutePosition() const {
    sf::Vector2i p(0, 0);
    // Sums position and offset up to the root: a child at 20 with offset -5 in a parent at 100
    // stands at 115.
    for (const Widget* w = this; w; w = w->parent) {
        p.x += w->x + w->offsetX;
        p.y += w->y + w->offsetY;
    }
    return p;
}

Widget* Widget::getRoot() {
    Widget* w = this;
    while (w->parent) w = w->parent;
    return w;
}

// Finds the topmost match among the descendants, never this widget itself. Each child's subtree is
// searched before the next sibling. A child awaiting removal is not returned, though the widgets
// below it are still searched.
Widget* Widget::getWidgetWithID(int32_t wanted, bool recursive) {
    for (size_t i = children.size(); i-- > 0;) {
        Widget* child = children[i];
        if (child->id == wanted && !child->pendingRemoval) return child;
        if (recursive) {
            if (Widget* found = child->getWidgetWithID(wanted, true)) return found;
        }
    }
    return nullptr;
}

void Widget::setChildrenVisible(bool value) {
    for (Widget* child : children) child->setIsVisible(value);
}

void Widget::setIDFromName(const std::string& name) { id = game::hash(name); }

void Widget::bringToFront() {
    if (!parent) return;
    Widget* owner = parent;
    // A widget missing from its parent's list is left alone, as adding it anyway would make the
    // parent own it.
    if (!eraseLast(owner->children, this)) return;
    owner->addWidget(this);
}

void Widget::sendToBack() {
    if (!parent) return;
    Widget* owner = parent;
    if (!eraseLast(owner->children, this)) return;
    owner->addWidgetAtBottom(this);
}

// The front of the list is drawn first, so the new child lies beneath its siblings.
void Widget::addWidgetAtBottom(Widget* child) {
    if (!child) return;
    child->parent = this;
    children.insert(children.begin(), child);
}

// The second flag records that the mark came from here, which is how removeChildren later knows
// that the parent has to delete the child.
void Widget::leaveRemovalToParent(Widget* child) {
    // A child the deletion queue holds already stays the queue's.
    if (child->pendingRemoval) return;
    child->pendingRemoval = true;
    child->removalLeftToParent = true;
}

void Widget::destroyChild(Widget* child) {
    if (TreeWalkGuard::active()) {
        // Someone up the stack may still hold this child: it goes at our next draw.
        leaveRemovalToParent(child);
        return;
    }
    // Outside a walk the child is gone when this returns, so callers must not use the pointer
    // afterwards.
    eraseLast(children, child);
    delete child;
}

void Widget::removeChild(Widget* child) {
    // destroyChild deletes whatever it is given, so a widget that is not a child here has to be
    // turned away first.
    if (lastIndexOf(children, child) < 0) return;
    destroyChild(child);
}

// May delete this widget before returning; nothing of it may be used after the call.
void Widget::removeFromParent() {
    if (parent) parent->removeChild(this);
}

// Hands ownership to the caller, who has to delete the child or add it elsewhere.
void Widget::detachChild(Widget* child) {
    if (eraseLast(children, child)) child->parent = nullptr;
}

void Widget::removeChildren() {
    if (TreeWalkGuard::active()) {
        for (Widget* child : children) leaveRemovalToParent(child);
        return;
    }
    std::vector<Widget*> old;
    // Emptying the list first means that code run by a child's destructor finds no half-deleted
    // siblings in it.
    old.swap(children);
    // A child marked by the deletion queue is only dropped from the list, because the queue owns
    // its deletion.
    for (Widget* child : old)
        if (!child->pendingRemoval || child->removalLeftToParent) delete child;
}

void Widget::removeChildrenInGroup(int groupNumber) {
    // Collected first, because destroyChild may erase from the list being searched.
    std::vector<Widget*> doomed;
    for (Widget* child : children)
        if (child->group == groupNumber) doomed.push_back(child);
    for (Widget* child : doomed) destroyChild(child);
}

void Widget::setLuaRef(int slot, lua_State* state, int ref) {
    if (slot < 0 || slot >= kLuaRefCount) return;
    // The old reference is released in the state it belongs to, hence before luaState changes.
    // Storing the same reference again must not release it: replacing 7 by 9 frees 7, but setting
    // 7 over 7 keeps it.
    if (luaState && luaRefs[slot] != -1 && !(state == luaState && ref == luaRefs[slot]))
        releaseScriptCallback(luaState, luaRefs[slot]);
    if (state) luaState = state;
    luaRefs[slot] = ref;
}

// False stands for an empty slot as well as for a failed call; either way there are no results to
// pop.
bool Widget::callLuaRef(int slot, int results) {
    if (!luaState || slot < 0 || slot >= kLuaRefCount || luaRefs[slot] == -1) return false;
    return callScriptCallback(luaState, luaRefs[slot], results);
}

sf::Color Widget::paletteColor(int index) const {
    if (const WidgetServices* host = services()) return host->paletteColour(index);
    return sf::Color::Black;
}

BitmapFont* Widget::fontAt(int index) const {
    const FontTable* fonts = services() ? services()->fontTable() : nullptr;
    return fonts ? fonts->fontAt(index) : nullptr;
}

void drawRectangle(sf::RenderTarget& target, int x, int y, int width, int height, const sf::Color& color) {
    // Callers count on this: insets on a very small panel come out at zero or less and simply draw
    // nothing.
    if (width <= 0 || height <= 0) return;
    sf::RectangleShape shape(sf::Vector2f(static_cast<float>(width), static_cast<float>(height)));
    shape.setPosition(static_cast<float>(x), static_cast<float>(y));
    shape.setFillColor(color);
    shape.setOutlineThickness(0.0f);
    target.draw(shape);
}

void drawRectangles(sf::RenderTarget& target, const std::vector<sf::IntRect>& rectangles, const sf::Color& color) {
    // All rectangles go into one vertex array and so cost a single draw call.
    sf::VertexArray triangles(sf::Triangles);
    for (const sf::IntRect& r : rectangles) {
        if (r.width <= 0 || r.height <= 0) continue;
        const float left = static_cast<float>(r.left), top = static_cast<float>(r.top);
        const float right = static_cast<float>(r.left + r.width), bottom = static_cast<float>(r.top + r.height);
        // The two triangles a rectangle shape's fan makes: (0, 1, 2) and (0, 2, 3).
        for (const sf::Vector2f corner : {sf::Vector2f(left, top), sf::Vector2f(right, top), sf::Vector2f(right, bottom),
                                          sf::Vector2f(left, top), sf::Vector2f(right, bottom), sf::Vector2f(left, bottom)})
            triangles.append(sf::Vertex(corner, color));
    }
    if (triangles.getVertexCount() > 0) target.draw(triangles);
}

bool spriteDrawable(const SpriteRecord* record) {
    // The order of the tests matters, as each pointer is reached through the one before it.
    return record && record->sprite && record->sprite->getTexture();
}

namespace {

bool pieceDrawable(const SpriteRecord* record, const sf::IntRect& textureRect) {
    return spriteDrawable(record) && textureRect.width > 0 && textureRect.height > 0;
}

// Reads through the record unchecked, so pieceDrawable must have passed. The rectangle is in
// texture pixels and the scale enlarges it on the screen.
sf::Sprite pieceSprite(const SpriteRecord* record, const sf::IntRect& textureRect, int x, int y, int scale,
                       const sf::Color& tint) {
    sf::Sprite piece(*record->sprite->getTexture(), textureRect);
    piece.setScale(static_cast<float>(scale), static_cast<float>(scale));
    piece.setPosition(static_cast<float>(x), static_cast<float>(y));
    piece.setColor(tint);
    return piece;
}

} // namespace

void drawSpritePiece(sf::RenderTarget& target, const SpriteRecord* record, const sf::IntRect& textureRect, int x,
                     int y, int scale, const sf::Color& tint) {
    if (pieceDrawable(record, textureRect)) target.draw(pieceSprite(record, textureRect, x, y, scale, tint));
}

// Builds the same piece as drawSpritePiece but hands it to a batch in place of drawing it at once.
void addSpritePiece(game::SpriteBatch& batch, const SpriteRecord* record, const sf::IntRect& textureRect, int x,
                    int y, int scale, const sf::Color& tint) {
    if (pieceDrawable(record, textureRect)) batch.add(pieceSprite(record, textureRect, x, y, scale, tint));
}

bool isWidgetInside(const Widget* widget, const Widget* ancestor) {
    // A pointer may outlive its widget (freed by its parent outside the deletion queue): nothing
    // is read from a widget that no longer exists.
    for (const Widget* w = widget; w; w = w->parent) {
        // Compares addresses only, so it may come before the liveness test; that test in turn has
        // to precede the loop's step, which reads the parent. A widget counts as inside itself.
        if (w == ancestor) return true;
        if (!game::isScriptObjectLive(w, game::ScriptObjectKind::Widget)) return false;
    }
    return false;
}

} // namespace gui
