#include "ui/GUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/AudioDevice.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/persistence/SaveGames.h"
#include "core/platform/WebAddresses.h"
#include "exploration/windows/LevelUpWindows.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "gui/windows/Panel.h"
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "script/LuaValues.h"
#include "script/ScriptHost.h"
#include "ui/layouts/FontManager.h"
#include "ui/layouts/LayoutLoader.h"
#include "ui/worldmap/WorldMap.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr float kDragThreshold = 4.0f;
constexpr double kConfirmGuardSeconds = 1.5;
constexpr int kMenuEntryWorldMap = 8;
constexpr int kMenuEntryJournal = 9;

// Rounds toward zero to an even number: -3 becomes -2, 7 becomes 6.
int evenTowardZero(int value) { return value - value % 2; }

bool isLiveWidget(const gui::Widget* widget) {
    return widget && isScriptObjectLive(widget, ScriptObjectKind::Widget);
}

// The topmost button with the id below `root` that the player sees: it and every widget above it
// are shown. Searched in the order of `Widget::getWidgetWithID`, newest child first.
gui::Button* topmostShownButton(gui::Widget* root, int32_t id) {
    if (!root || !root->isVisible()) return nullptr;
    for (size_t i = root->children.size(); i-- > 0;) {
        gui::Widget* child = root->children[i];
        if (!child || child->pendingRemoval || !child->isVisible()) continue;
        if (child->id == id)
            if (auto* button = dynamic_cast<gui::Button*>(child)) return button;
        if (gui::Button* found = topmostShownButton(child, id)) return found;
    }
    return nullptr;
}

// The topmost direct child of `parent` with the id that is shown and not on its way out.
gui::Widget* topmostShownChild(gui::Widget* parent, int32_t id) {
    if (!parent) return nullptr;
    for (size_t i = parent->children.size(); i-- > 0;) {
        gui::Widget* child = parent->children[i];
        if (child && child->id == id && !child->pendingRemoval && child->isVisible()) return child;
    }
    return nullptr;
}

// The selected row of a list as the GUI reads it.
struct SelectedListRow {
    int32_t row = -1;
    std::string title;
    int32_t iValue1 = 0;
};

// False when the widget is not a list or has no valid selected row.
bool readSelectedListRow(gui::Widget* widget, SelectedListRow& out) {
    auto* list = dynamic_cast<gui::List*>(widget);
    const gui::ListDataItem* item = list ? list->getSelectedItem() : nullptr;
    if (!item) return false;
    out.row = list->getSelectedRow();
    out.title = item->title;
    out.iValue1 = item->iValue1;
    return true;
}

// Title button n of a menu bar: closes every menu when menu n is the open one, else opens it.
void toggleMenuBarMenu(gui::Widget* widget, int index) {
    auto* bar = dynamic_cast<gui::MenuBar*>(widget);
    if (!bar) return;
    if (bar->getOpenMenuIndex() == index) bar->closeMenus();
    else bar->openMenu(index);
}

// A widget whose parent let go of it while it was queued (it emptied its children list): the
// queue is the widget's only owner. A widget outside any tree belongs to whoever took it out.
bool droppedByParent(const gui::Widget* widget) {
    const gui::Widget* parent = widget->parent;
    if (!parent) return false;
    if (!isLiveWidget(parent)) return true;
    return std::find(parent->children.begin(), parent->children.end(), widget) == parent->children.end();
}

} // namespace


GUI::GUI(UiHost* owner) : host(owner), widgetOwner(owner ? owner->widgetOwner() : nullptr) {
    for (gui::Widget*& root : roots) {
        root = new gui::Widget();
        root->setPosition(0, 0, false);
        root->setWidth(0, false);
        root->setHeight(0, false);
        root->layout();
        root->tag = -1;
    }
}

GUI::~GUI() {
    releaseMessageWidgets();
    dropDeletionQueue();
    // Banners still waiting for their turn never reached the tree, so no root frees them.
    for (auto& notification : notifications) {
        gui::Widget* container = notification->container;
        if (container && isLiveWidget(container) && !container->parent) delete container;
    }
    notifications.clear();
    for (gui::Widget*& root : roots) {
        delete root;
        root = nullptr;
    }
}

// --- Roots and windows -------------------------------------------------------------------------

gui::Widget* GUI::getRootWidget(int index) {
    if (index == -1) return activeRoot();
    if (index < 0 || index >= GUI_ROOT_COUNT) return nullptr;
    return roots[index];
}

gui::Widget* GUI::stateRoot() {
    const int state = host ? host->state() : 0;
    if (state < 0 || state >= GUI_ROOT_COUNT) return nullptr;
    return roots[state];
}

gui::Widget* GUI::activeRoot() {
    if (host && host->journalOpen()) return roots[GUI_ROOT_JOURNAL];
    return stateRoot();
}

sf::Vector2u GUI::getScreenSize() const {
    if (host && host->window()) return host->window()->getSize();
    return screenSizeWithoutWindow;
}

void GUI::scheduleForDeletion(gui::Widget* widget) {
    if (!widget || widget->pendingRemoval) return;
    // The roots live as long as the GUI.
    for (gui::Widget* root : roots)
        if (widget == root) return;
    widget->pendingRemoval = true;
    deletionQueue.push_back(widget);
    removeBindingsFor(widget);
}

void GUI::closeAllWindows() {
    for (gui::Widget* widget : hudWidgets) scheduleForDeletion(widget);
    hudWidgets.clear();
    forgetHudWidgets();
    explorationHud = false;
}

void GUI::forgetHudWidgets() {
    playerPanel = nullptr;
    inventoryPanel = nullptr;
    seasonHeader = nullptr;
    gearPanel = nullptr;
    actionsMenu = nullptr;
    explorersMenu = nullptr;
    itemActionsMenu = nullptr;
    statusText = nullptr;
    infoText = nullptr;
    menuBar = nullptr;
    itemImage = nullptr;
    endTurnButton = nullptr;
    endExpeditionButton = nullptr;
    xpContainer = nullptr;
    xpBar = nullptr;
    xpLevelText = nullptr;
    xpValueText = nullptr;
    nameOrnament = nullptr;
    gravestoneImage = nullptr;
    sideFiller = nullptr;
    inventoryItemsPage = nullptr;
    inventoryInfoPage = nullptr;
}

void GUI::forgetWidgetsInside(gui::Widget* doomed) {
    // A widget freed by other means has nulled its pointers already.
    auto forget = [doomed](auto& pointer) {
        if (pointer && isWidgetInside(pointer, doomed)) pointer = nullptr;
    };
    forget(playerPanel);
    forget(inventoryPanel);
    forget(seasonHeader);
    forget(gearPanel);
    forget(actionsMenu);
    forget(explorersMenu);
    forget(itemActionsMenu);
    forget(statusText);
    forget(infoText);
    forget(menuBar);
    forget(itemImage);
    forget(endTurnButton);
    forget(endExpeditionButton);
    forget(xpContainer);
    forget(xpBar);
    forget(xpLevelText);
    forget(xpValueText);
    forget(nameOrnament);
    forget(gravestoneImage);
    forget(pendingInfoWindow);
    forget(notificationTextWidget);
    forget(tutorialDialog);
    forget(tutorialDialogImage);
    forget(tutorialDialogName);
    forget(tutorialDialogText);
    forget(sideFiller);
    forget(inventoryItemsPage);
    forget(inventoryInfoPage);
    forget(storyPanel);
    forget(storyText);
    forget(storyCloseButton);
    if (draggedWidget && isWidgetInside(draggedWidget, doomed)) {
        draggedWidget = nullptr;
        dragging = false;
    }
    for (auto& notification : notifications) forget(notification->container);
    for (auto& hud : hudWidgets) forget(hud);
    std::erase(hudWidgets, nullptr);
    // A pinned widget closed by other hands than the world's loses its record.
    if (host && host->world()) host->world()->forgetPinnedWidgetsInside(doomed);
}

void GUI::forgetAllTreeWidgets() {
    for (gui::Widget* root : roots) forgetWidgetsInside(root);
}

void GUI::runDeletionQueue() {
    std::vector<gui::Widget*> batch;
    batch.swap(deletionQueue);
    for (size_t i = batch.size(); i-- > 0;) {
        gui::Widget* widget = batch[i];
        // Gone already: with an ancestor freed earlier in this pass, or by other means.
        if (!isLiveWidget(widget) || !widget->pendingRemoval) continue;
        if (widget->type == gui::WIDGET_WINDOW) {
            // Nothing the handlers remove is destroyed under our feet.
            gui::TreeWalkGuard guard;
            sendEvent(gui::EVENT_WINDOW_CLOSED, widget, -1);
        }
        if (!isLiveWidget(widget)) continue;
        forgetWidgetsInside(widget);
        // Queued descendants go with this widget: they must not be freed a second time.
        for (size_t j = 0; j < i; ++j)
            if (batch[j] && isLiveWidget(batch[j]) && isWidgetInside(batch[j], widget)) batch[j] = nullptr;
        if (!widget->parent) {
            // Not in a tree: only dropped from the queue, unless nothing else owns it.
            if (widget->freedOutsideTree) delete widget;
            continue;
        }
        if (droppedByParent(widget))
            delete widget;
        else
            widget->removeFromParent();
    }
    // Widgets flagged while the windows' events were delivered are not in this pass; their
    // parents' next draw removes them. The GUI lets go of them now.
    for (gui::Widget* late : deletionQueue) {
        if (!isLiveWidget(late)) continue;
        forgetWidgetsInside(late);
        late->removalLeftToParent = true;
    }
    deletionQueue.clear();
}

void GUI::dropDeletionQueue() {
    std::vector<gui::Widget*> queued;
    queued.swap(deletionQueue);
    for (gui::Widget* widget : queued) {
        // Gone already, with a widget freed earlier in this loop or by other means.
        if (!isLiveWidget(widget)) continue;
        widget->pendingRemoval = false;
        if (droppedByParent(widget) || (!widget->parent && widget->freedOutsideTree)) delete widget;
    }
}

void GUI::clearRoots() {
    removeAllBindings();
    forgetAllTreeWidgets();
    // Everything below the roots goes now; queued widgets go with it, each once.
    if (!gui::TreeWalkGuard::active()) dropDeletionQueue();
    for (gui::Widget* root : roots) root->removeChildren();
    hudWidgets.clear();
    // The HUD went with the roots; the windows are centred on the whole screen again.
    explorationHud = false;
}

void GUI::dropStoryCloseCallback() {
    if (host && host->scriptState()) luaReleaseCallback(host->scriptState(), storyCloseCallback);
    storyCloseCallback = -1;
    storySlideOutOwed = false;
}

void GUI::reset() {
    clearRoots();
    notificationTexts.clear();
    dropStoryCloseCallback();
}

WindowRect GUI::getWindowRect(int h, int verticalKind, int w) {
    const sf::Vector2u size = getScreenSize();
    int W = static_cast<int>(size.x);
    const int H = static_cast<int>(size.y);
    const int s = scaleFactor();
    const int t = H / 3;
    const int u = t / 2;
    const bool journalOpen = host && host->journalOpen();
    const bool sidePanelLeftOut = w < W - kHudSidePanelWidth * s - 16 && explorationHud &&
                                  !(host && host->relayoutRequested()) && !(host && host->state() == STATE_DIALOG) &&
                                  !journalOpen;
    if (sidePanelLeftOut) W -= kHudSidePanelWidth * s;
    int y = 0;
    if (verticalKind == WINDOW_TOP_THIRD) y = u - h / 2;
    else if (verticalKind == WINDOW_MIDDLE_THIRD) y = u + t - h / 2;
    else if (verticalKind == WINDOW_BOTTOM_THIRD) y = u + 2 * t - h / 2;
    int x = (W - w) / 2;
    if (!sidePanelLeftOut && explorationHud && x < 20) x = 20;
    return WindowRect{evenTowardZero(x), evenTowardZero(y), w, h};
}

void GUI::keepOnScreen(gui::Widget* window) const {
    if (!window) return;
    const sf::Vector2u screen = getScreenSize();
    const int left = window->x + window->offsetX, top = window->y + window->offsetY;
    const int x = std::max(0, std::min(left, int(screen.x) - window->width));
    const int y = std::max(0, std::min(top, int(screen.y) - window->height));
    if (x != left || y != top) window->setPosition(x - window->offsetX, y - window->offsetY, true);
}

WindowRect GUI::createWindowRectFullScreen(int h, int verticalKind, int w) {
    std::printf("createWindowRectFullScreen\n");
    const sf::Vector2u size = getScreenSize();
    const int W = static_cast<int>(size.x);
    const int H = static_cast<int>(size.y);
    const int t = H / 3;
    const int u = t / 2;
    int y = 0;
    if (verticalKind == WINDOW_TOP_THIRD) y = u - h / 2;
    else if (verticalKind == WINDOW_MIDDLE_THIRD) y = u + t - h / 2;
    else if (verticalKind == WINDOW_BOTTOM_THIRD) y = u + 2 * t - h / 2;
    return WindowRect{evenTowardZero((W - w) / 2), evenTowardZero(y), w, h};
}

int GUI::getTextureTypeIndex(const std::string& name) {
    static const struct {
        const char* word;
        int group;
    } kGroups[] = {{"map", 0},    {"gui", 1},    {"object", 2}, {"header", 5},  {"town", 6},
                   {"intro", 10}, {"screen", 11}, {"battle", 12}, {"gfx", 13}};
    for (const auto& entry : kGroups)
        if (name == entry.word) return entry.group;
    return SPRITES_EFFECTS;
}

SpriteRecord* GUI::getTexture(const std::string& numberText, const std::string& groupWord) {
    if (!host || !host->sprites()) return nullptr;
    const int group = getTextureTypeIndex(groupWord);
    const int index = std::atoi(numberText.c_str());
    const std::vector<SpriteRecord*>& sprites = host->sprites()->groupSprites(group);
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) return nullptr;
    return sprites[static_cast<size_t>(index)];
}

void GUI::disableWidget(gui::Widget* widget) {
    if (!widget) return;
    widget->setIsEnabled(false);
    // The dimmed cover of a disabled widget: an unfilled grey frame over its whole area.
    auto* cover = new gui::Panel(widgetOwner, 0, 0, widget->width, widget->height);
    cover->eventSender = this;
    SpriteRecord* frame = getTexture(std::to_string(IMAGE_BIG_PANEL_GREYED), "gui");
    cover->setFrame(true, frame, 24, false);
    widget->addWidget(cover);
}

// --- Timers ------------------------------------------------------------------------------------

void GUI::addTimer(float seconds, int id) { timers.push_back(std::make_unique<GuiTimer>(GuiTimer{seconds, id})); }

void GUI::removeTimer(int id) {
    for (size_t i = timers.size(); i-- > 0;) {
        if (timers[i]->id != id) continue;
        timers.erase(timers.begin() + static_cast<long>(i));
        return;
    }
}

void GUI::updateTimers(float dt) {
    // Only the timers present now; those a handler adds are first counted down next frame.
    std::vector<GuiTimer*> walk;
    for (auto& timer : timers) walk.push_back(timer.get());
    for (size_t i = walk.size(); i-- > 0;) {
        GuiTimer* timer = walk[i];
        auto at = std::find_if(timers.begin(), timers.end(), [timer](const auto& t) { return t.get() == timer; });
        if (at == timers.end()) continue; // removed by a handler meanwhile
        const bool banner = timer->id == GUI_TIMER_REMOVE_NOTIFICATION || timer->id == GUI_TIMER_NEXT_NOTIFICATION ||
                            timer->id == GUI_TIMER_FIRST_NOTIFICATION;
        if (banner && notificationsHeld) continue;
        timer->seconds -= dt;
        if (timer->seconds > 0.0f) continue;
        const int id = timer->id;
        // Out of the list before the handler runs, so that it cannot be removed twice.
        timers.erase(at);
        sendEvent(gui::EVENT_TIMER, nullptr, id);
    }
}

// --- Frame ---------------------------------------------------------------------------------------

void GUI::updateAndDraw(int rootIndex) {
    updateAndDrawOn(host ? host->window() : nullptr, rootIndex);
}

void GUI::updateAndDrawOn(sf::RenderTarget* target, int rootIndex) {
    const float dt = host ? host->frameTime() : 0.0f;
    holdNotifications(rootIndex == STATE_WORLD_MAP);
    if (storyPanel) advanceStoryText(dt);
    else storyPanelGone();
    runDeletionQueue();
    infoClock += dt;
    showNextInfoWindow();
    updateTutorialDialogTime(dt);
    showQueuedDialog(dt);
    if (target) {
        if (explorationHud && (rootIndex == 1 || rootIndex == 2 || rootIndex == 3 || rootIndex == 5)) {
            drawSidePanel(*target);
            sidePanelDrawn = true;
        } else {
            sidePanelDrawn = false;
        }
        drawNotificationTexts(*target);
        if (gui::Widget* root = getRootWidget(rootIndex)) root->draw(*target, dt);
        if (host && host->miniGameRunning()) roots[GUI_ROOT_MINIGAME]->draw(*target, dt);
        if (transitionCovered) {
            const sf::Vector2u size = getScreenSize();
            gui::drawRectangle(*target, 0, 0, static_cast<int>(size.x), static_cast<int>(size.y),
                               host->sprites()->paletteColor(3));
        }
        roots[GUI_ROOT_GLOBAL]->draw(*target, dt);
        drawOpenBarMenu(*target, rootIndex);
        if (cursorVisible) drawCursor(*target);
        if (transitionActive) drawTransition(*target);
    }
    updateTimers(dt);
    if (target) {
        drawFloatingTexts(*target);
        reportPlaces(rootIndex);
    }
}

void GUI::drawOpenBarMenu(sf::RenderTarget& target, int rootIndex) {
    // A menu opened from the bar (the party's names, the actions) is what the player reads: it
    // is drawn again above the notification banners of the global root, which would otherwise
    // run across its rows. Drawn a second time with no time passing, it animates nothing twice.
    if (transitionCovered || !menuBar || !isLiveWidget(menuBar) || !menuBar->isVisible()) return;
    if (menuBar->getParent() != getRootWidget(rootIndex)) return;
    const int open = menuBar->getOpenMenuIndex();
    if (open >= 0) menuBar->menus[static_cast<size_t>(open)]->draw(target, 0.0f);
}

void GUI::reportPlaces(int rootIndex) {
    std::vector<const gui::Widget*> shown{getRootWidget(rootIndex)};
    if (host && host->miniGameRunning()) shown.push_back(roots[GUI_ROOT_MINIGAME]);
    shown.push_back(roots[GUI_ROOT_GLOBAL]);
    // The menus pinned over the town or the map that stand in no root (the tavern's, the
    // harbour's) are told too.
    std::vector<const gui::Widget*> pinned;
    if (host && host->world())
        for (const PinnedWidget* pin : host->world()->pinnedWidgets)
            if (pin && pin->widget && !pin->widget->getParent()) pinned.push_back(pin->widget);
    for (const std::string& line : places.report(shown, pinned)) std::printf("%s\n", line.c_str());
}

void GUI::drawSidePanel(sf::RenderTarget& target) {
    const sf::Vector2u size = getScreenSize();
    const int W = static_cast<int>(size.x);
    const int H = static_cast<int>(size.y);
    const int s = scaleFactor();
    const sf::Color background = host->sprites()->paletteColor(3);
    gui::drawRectangle(target, W - 99 * s, 12 * s, s, H, background);
    sf::RectangleShape panel(sf::Vector2f(static_cast<float>(kHudSidePanelWidth * s), static_cast<float>(H)));
    panel.setPosition(static_cast<float>(W - kHudSidePanelWidth * s), 0.0f);
    panel.setFillColor(background);
    panel.setOutlineThickness(static_cast<float>(s));
    panel.setOutlineColor(host->sprites()->paletteColor(0));
    target.draw(panel);
}

void GUI::drawCursor(sf::RenderTarget& target) {
    if (dragging && isLiveWidget(draggedWidget)) draggedWidget->draw(target, host ? host->frameTime() : 0.0f);
    const sf::Vector2i mouse = gui::currentMousePosition(widgetOwner);
    if (gui::spriteDrawable(cursorSprite)) {
        sf::Sprite picture = *cursorSprite->sprite;
        picture.setPosition(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
        target.draw(picture);
    }
    if (!hoverCaption.empty()) {
        drawHoverCaption(target, mouse);
        hoverCaption.clear();
    }
}

void GUI::drawHoverCaption(sf::RenderTarget& target, sf::Vector2i mouse) {
    if (!host || !host->fonts() || !host->sprites()) return;
    gui::BitmapFont* font = host->fonts()->getFont(FONT_SMALL);
    if (!font) return;
    const int s = scaleFactor();
    const sf::Vector2i size = font->measureText(hoverCaption);
    const int x = mouse.x - size.x / 2 + 4 * s;
    const int y = mouse.y + size.y + 5 * s;
    const sf::Color outline = host->sprites()->paletteColor(3);
    static const int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& offset : kOffsets)
        host->fonts()->drawText(target, FONT_SMALL, hoverCaption, static_cast<float>(x + offset[0] * s),
                              static_cast<float>(y + offset[1] * s), outline);
    host->fonts()->drawText(target, FONT_SMALL, hoverCaption, static_cast<float>(x), static_cast<float>(y),
                          host->sprites()->paletteColor(0));
}

void GUI::setCursor(SpriteRecord* sprite) {
    // Quietly none while the interface images are not loaded.
    if (!sprite) sprite = getTexture(std::to_string(IMAGE_CURSOR), "gui");
    cursorSprite = sprite;
}

void GUI::resetCursor() { setCursor(nullptr); }

void GUI::toggleJournal() {
    if (!host || host->state() == STATE_TUTORIAL || !host->scriptHost() || !host->scriptState()) return;
    callScriptHook(host->scriptState(), "Journal", "toggle");
}

void GUI::loadScriptedInterface(const std::string& name, bool create) {
    lua_State* L = host ? host->scriptState() : nullptr;
    if (!L) return;
    if (!isInterfaceName(name)) {
        std::printf("Interface: refused script name \"%s\"\n", name.c_str());
        return;
    }
    doFile(L, resourcePath() + "data/interfaces/scripts/" + name + ".lua");
    // The name goes to the script as a value, never into its source.
    if (create) callScriptedInterface(L, name.c_str());
}

void GUI::visitWebsite() {
    if (host) host->openPage(kWebSiteAddress);
}
void GUI::visitForum() {
    if (host) host->openPage(kForumAddress);
}
void GUI::visitTwitter() {
    if (host) host->openPage(kSocialPageAddress);
}

void GUI::redrawLoading() {
    if (host) host->showLoadingPicture();
}

// --- Window events ---------------------------------------------------------------------------

bool GUI::onEventSystem(const sf::Event& received) {
    switch (received.type) {
    case sf::Event::TextEntered:
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
    case sf::Event::MouseWheelMoved:
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
    case sf::Event::MouseMoved:
        break;
    default:
        return true;
    }
    // A text field rewrites the key it typed so that no later receiver acts on it as a
    // shortcut. The dispatcher hands every receiver the frame's own event object, so the
    // rewrite is copied back into it.
    sf::Event event = received;
    gui::Widget* root = activeRoot();
    // A press or release is tested where it happened: on a slow frame the pointer has moved
    // on by the time the event is handled, and the widget under it now is not the one clicked.
    const bool buttonEvent =
        event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased;
    const sf::Vector2i mouse = buttonEvent ? sf::Vector2i(event.mouseButton.x, event.mouseButton.y)
                                           : gui::currentMousePosition(widgetOwner);
    gui::Widget* hit = root ? root->widgetAt(mouse.x, mouse.y, nullptr) : nullptr;
    // A window of the global layer (a note, a question) lies over every state's screen. Its
    // buttons take the press but act on the release, which closes the window: that release
    // must not reach the map beneath and order a walk to the tile under the button.
    const bool onGlobalWindow = buttonEvent && onShownWindow(roots[GUI_ROOT_GLOBAL], mouse);
    menuDismissed = false;
    int handled = 0;
    if (host && host->miniGameRunning() && roots[GUI_ROOT_MINIGAME]->handleEvent(event, handled)) handled = 1;
    if (roots[GUI_ROOT_GLOBAL]->handleEvent(event, handled)) handled = 1;
    if (!handled && root && root->handleEvent(event, handled)) handled = 1;
    if (event.type == sf::Event::KeyPressed && event.key.code != received.key.code)
        const_cast<sf::Event&>(received).key.code = event.key.code;

    dragBookkeeping(event, hit);

    if ((hit && buttonEvent) || onGlobalWindow || menuDismissed || handled) return false;
    if (event.type != sf::Event::KeyPressed) return true;
    // The state may have changed while the trees saw the event.
    handleKeyPressed(event, activeRoot());
    return true;
}

bool GUI::onShownWindow(gui::Widget* layer, sf::Vector2i at) {
    // Banners in the layer are no windows: a click on the map beside their words goes through.
    for (gui::Widget* widget = layer->widgetAt(at.x, at.y, nullptr); widget && widget != layer; widget = widget->parent)
        if (widget->type == gui::WIDGET_WINDOW) return true;
    return false;
}

void GUI::dragBookkeeping(const sf::Event& event, gui::Widget* hit) {
    // Freed by its parent outside the deletion queue, the widget ends its drag.
    if (!draggedWidget) dragging = false;
    if (event.type == sf::Event::MouseButtonReleased) {
        if (event.mouseButton.button == sf::Mouse::Left) {
            if (host) host->mouseButtonReleased(true);
            if (draggedWidget) {
                draggedWidget->setIsEnabled(true);
                draggedWidget->offsetX = 0;
                draggedWidget->offsetY = 0;
                draggedWidget = nullptr;
            }
            dragging = false;
        } else if (event.mouseButton.button == sf::Mouse::Right) {
            if (host) host->mouseButtonReleased(false);
        }
    } else if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left) {
        // The hit test ran before delivery; a widget the delivery removed is not taken.
        if (hit && hit->draggable && !hit->pendingRemoval && isLiveWidget(hit)) {
            draggedWidget = hit;
            pressX = event.mouseButton.x;
            pressY = event.mouseButton.y;
            hit->bringToFront();
        } else {
            draggedWidget = nullptr;
        }
    } else if (event.type == sf::Event::MouseMoved && draggedWidget) {
        const int dx = event.mouseMove.x - pressX;
        const int dy = event.mouseMove.y - pressY;
        const double distance = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
        if (distance >= kDragThreshold) {
            dragging = true;
            draggedWidget->setIsEnabled(false);
            draggedWidget->offsetX = dx;
            draggedWidget->offsetY = dy;
        } else {
            dragging = false;
            draggedWidget->setIsEnabled(true);
            draggedWidget->offsetX = 0;
            draggedWidget->offsetY = 0;
        }
    }
}

void GUI::handleKeyPressed(const sf::Event& event, gui::Widget* root) {
    const sf::Keyboard::Key key = event.key.code;
    if (key == sf::Keyboard::Return && event.key.alt) {
        if (host) host->setFullscreen(!(host->settings() && host->settings()->isValue("fullscreen", "yes")));
        return;
    }
    if (key == sf::Keyboard::Space || key == sf::Keyboard::Return) {
        confirmWindows(root);
        return;
    }
    if (key == sf::Keyboard::Escape) cancelWindows(root);
}

void GUI::confirmWindows(gui::Widget* root) {
    // Notes show one at a time: one still waiting lies hidden above the note the player reads,
    // and the key answers the window on the screen.
    gui::Widget* message = topmostShownChild(root, GUI_ID_MESSAGE_WINDOW);
    if (!message) message = topmostShownChild(roots[GUI_ROOT_GLOBAL], GUI_ID_MESSAGE_WINDOW);
    gui::Widget* dialog = root ? root->getWidgetWithID(GUI_ID_DIALOG_WINDOW, false) : nullptr;
    if (!dialog) dialog = roots[GUI_ROOT_GLOBAL]->getWidgetWithID(GUI_ID_DIALOG_WINDOW, false);
    if (message) {
        const int mode = message->userInts[3];
        if (mode == WINDOW_MODE_INFO) {
            triggerButtonClickEvent(GUI_ID_DISMISS);
        } else if (mode == WINDOW_MODE_MESSAGE_BOX) {
            // A box that has just appeared is not confirmed by a key meant for the game.
            const double age = static_cast<double>(host ? host->clock() : 0.0f) - message->userDoubles[0];
            if (age >= kConfirmGuardSeconds) {
                if (message->userInts[2] == 0) triggerButtonClickEvent(GUI_ID_DISMISS);
                else if (message->userInts[2] == 1) triggerButtonClickEvent(GUI_ID_YES);
            }
        }
        return;
    }
    if (dialog) {
        triggerButtonClickEvent(GUI_ID_CLOSE_DIALOG);
        return;
    }
    triggerConfirmationBinding();
}

void GUI::cancelWindows(gui::Widget* root) {
    const int state = host ? host->state() : 0;
    // An open menu of the menu bar lies over everything else: Escape closes it first.
    if (menuBar && isLiveWidget(menuBar) && menuBar->getOpenMenuIndex() >= 0) {
        menuBar->closeMenus();
        return;
    }
    if (state >= 0 && state <= STATE_DEBUG && root) {
        gui::Widget* message = root->getWidgetWithID(GUI_ID_MESSAGE_WINDOW, false);
        if (message && message->visible) {
            const int mode = message->userInts[3];
            if (mode == WINDOW_MODE_INFO) {
                triggerButtonClickEvent(GUI_ID_DISMISS);
                return;
            }
            if (mode == WINDOW_MODE_MESSAGE_BOX) {
                if (message->userInts[2] == 0) triggerButtonClickEvent(GUI_ID_DISMISS);
                else if (message->userInts[2] == 1) triggerButtonClickEvent(GUI_ID_NO);
                return;
            }
        }
        if (root->getWidgetWithID(GUI_ID_DIALOG_WINDOW, false)) {
            triggerButtonClickEvent(GUI_ID_CLOSE_DIALOG);
            return;
        }
        // A notice of the global layer lies over every window of the state: it goes first, by
        // its own dismiss button, as a click would close it.
        if (gui::Button* dismiss = newestNoticeDismissButton()) {
            std::printf("Escape closes window %d\n", dismiss->parent->getID());
            dismiss->click();
            return;
        }
    }
    gui::Widget* current = getRootWidget(-1);
    for (size_t i = bindings.size(); i-- > 0;) {
        GuiBinding& binding = *bindings[i];
        if (binding.kind != BINDING_CLOSE || !isLiveWidget(binding.target)) continue;
        if (!isWidgetInside(binding.target, current)) continue;
        std::printf("Escape closes window %d\n", binding.target->getID());
        scheduleForDeletion(binding.target);
        return;
    }
    if (host && host->closeObjectView()) return;
    closeNewestPinnedWindow();
}

gui::Button* GUI::newestNoticeDismissButton() {
    gui::Widget* global = roots[GUI_ROOT_GLOBAL];
    for (size_t i = global->children.size(); i-- > 0;) {
        gui::Widget* window = global->children[i];
        if (!window || window->pendingRemoval || !window->visible || window->type != gui::WIDGET_WINDOW) continue;
        const int mode = window->userInts[3];
        if (mode != WINDOW_MODE_INFO && !(mode == WINDOW_MODE_MESSAGE_BOX && window->userInts[2] == 0)) continue;
        if (auto* button = dynamic_cast<gui::Button*>(window->getWidgetWithID(GUI_ID_DISMISS, false))) return button;
    }
    return nullptr;
}

void GUI::closeNewestPinnedWindow() {
    // The windows pinned over the local map (the context menu, inspection windows) and over the
    // town picture (the harbour's and the tavern's menus) have no close button of their own;
    // the newest lies on top.
    if (!host || (host->state() != STATE_EXPLORATION && host->state() != STATE_TUTORIAL && host->state() != STATE_TOWN))
        return;
    WorldInstance* world = host->world();
    if (!world || world->pinnedWidgets.empty()) return;
    gui::Widget* newest = world->pinnedWidgets.back()->widget;
    if (newest) std::printf("Escape closes window %d\n", newest->getID());
    if (!host->closeContextMenu(newest)) world->unpinWidget(newest);
}

// --- Widget events ---------------------------------------------------------------------------

void GUI::sendEvent(int32_t type, gui::Widget* source, int32_t param1) {
    const gui::Event event{type, source, param1};
    if (handleEvent(event)) return;
    if (host) host->passGuiEvent(event);
}

void GUI::addBinding(int kind, gui::Widget* target, int widgetId) {
    for (auto& binding : bindings) {
        if (binding->kind == kind && binding->widgetId == widgetId) {
            binding->target = target;
            return;
        }
    }
    bindings.push_back(std::make_unique<GuiBinding>(GuiBinding{kind, widgetId, target}));
}

void GUI::removeBindingsFor(gui::Widget* widget) {
    for (size_t i = bindings.size(); i-- > 0;)
        if (bindings[i]->target && isWidgetInside(bindings[i]->target, widget))
            bindings.erase(bindings.begin() + static_cast<long>(i));
}

void GUI::removeAllBindings() { bindings.clear(); }

void GUI::createCloseButton(gui::Window* window, int id) {
    if (!window) return;
    const int s = scaleFactor();
    const sf::IntRect rect(window->width / 2 - 44 * s, window->height - 13 * s, 88 * s, 18 * s);
    window->addWidget(createButton(translate("close_button"), rect, id, FONT_BOLD1_B));
    addBinding(BINDING_CLOSE, window, id);
}

bool GUI::clickShownButton(int id) {
    gui::Button* shown = topmostShownButton(stateRoot(), id);
    if (!shown) shown = topmostShownButton(roots[GUI_ROOT_GLOBAL], id);
    if (shown) shown->click();
    return shown != nullptr;
}

void GUI::triggerButtonClickEvent(int id) {
    // The button the player sees, over a hidden one with the same id (a note still waiting for
    // its delay holds an Okay too); a script may still click a button nobody sees.
    if (clickShownButton(id)) return;
    gui::Widget* found = nullptr;
    if (gui::Widget* root = stateRoot()) found = root->getWidgetWithID(id, true);
    if (!found) found = roots[GUI_ROOT_GLOBAL]->getWidgetWithID(id, true);
    if (auto* button = dynamic_cast<gui::Button*>(found)) button->click();
}

bool GUI::triggerConfirmationBinding() {
    for (size_t i = bindings.size(); i-- > 0;) {
        if (bindings[i]->kind != BINDING_CONFIRM || !isLiveWidget(bindings[i]->target)) continue;
        triggerButtonClickEvent(bindings[i]->target->id);
        return true;
    }
    return false;
}

bool GUI::applyBinding(const gui::Event& event) {
    for (size_t i = bindings.size(); i-- > 0;) {
        GuiBinding& binding = *bindings[i];
        if (binding.kind < BINDING_CLOSE || binding.kind > BINDING_DOUBLE_DOWN || !isLiveWidget(binding.target)) continue;
        if (binding.widgetId != event.source->id) continue;
        gui::Widget* target = binding.target;
        switch (binding.kind) {
        case BINDING_CLOSE:
            scheduleForDeletion(target);
            break;
        case BINDING_INT_UP:
            target->userInts[0] += 1;
            if (target->userInts[0] >= target->userDoubles[3])
                target->userInts[0] = static_cast<int32_t>(target->userDoubles[3]);
            break;
        case BINDING_INT_DOWN:
            target->userInts[0] -= 1;
            if (target->userInts[0] < 1) target->userInts[0] = 1;
            break;
        case BINDING_DOUBLE_UP:
            target->userDoubles[0] += 0.5;
            if (target->userDoubles[0] >= target->userDoubles[3]) target->userDoubles[0] = target->userDoubles[3];
            break;
        case BINDING_DOUBLE_DOWN: {
            // The floor is 0.5, or the whole offer when less is on offer: the range never
            // crosses, and "-" never climbs above what there is.
            const double floor = std::clamp(target->userDoubles[3], 0.0, 0.5);
            target->userDoubles[0] -= 0.5;
            if (!(target->userDoubles[0] >= floor)) target->userDoubles[0] = floor;
            break;
        }
        default:
            break;
        }
        return true;
    }
    return false;
}

bool GUI::handleEvent(const gui::Event& event) {
    if (event.source && event.type == gui::EVENT_BUTTON_CLICKED && applyBinding(event)) return true;
    switch (event.type) {
    case gui::EVENT_BUTTON_CLICKED:
        return event.source && handleButtonClick(event);
    case gui::EVENT_LIST_ITEM_SELECTED:
    case gui::EVENT_LIST_ITEM_DOUBLE_CLICKED:
    case gui::EVENT_MENU_ITEM_CHOSEN:
        return event.source && handleListEvent(event);
    case gui::EVENT_MENU_DISMISSED:
        menuDismissed = true;
        return false;
    case gui::EVENT_TRANSITION_COVERED:
        if (event.param1 == TRANSITION_ID_LOAD_GAME) {
            redrawLoading();
            if (host) {
                std::string name = selectedSaveName;
                // What the replaced game asked for meanwhile (its season at sea) is not the
                // loaded game's.
                if (host->loadGame(name) && deferredTransition) {
                    std::printf("Transition %d dropped with the game it belonged to\n", deferredTransition->callbackId);
                    deferredTransition.reset();
                }
                if (host->sounds())
                    if (MusicStream* music = host->sounds()->getMusic(MUSIC_MENU)) music->stop();
            }
        } else if (event.param1 == TRANSITION_ID_OPEN_WORLD_MAP) {
            if (host) host->setState(STATE_WORLD_MAP);
        } else if (event.param1 == TRANSITION_ID_CLOSE_WORLD_MAP) {
            if (host && host->worldMap()) host->worldMap()->close();
        }
        return false;
    case gui::EVENT_TRANSITION_FINISHED:
        // The screen is whole again: what a player sees from here takes input.
        std::printf("Transition finished (ID: %d)\n", event.param1);
        return false;
    case gui::EVENT_TIMER:
        switch (event.param1) {
        case GUI_TIMER_REMOVE_NOTIFICATION: removeOldestNotification(); break;
        case GUI_TIMER_NEXT_NOTIFICATION: layoutNotification(true); break;
        case GUI_TIMER_FIRST_NOTIFICATION: layoutNotification(false); break;
        case GUI_TIMER_PENDING_INFO: showPendingInfoWindow(); break;
        default: break;
        }
        return false;
    default:
        return false;
    }
}

bool GUI::handleButtonClick(const gui::Event& event) {
    gui::Widget* source = event.source;
    bool consumed = false;
    if (handleReservedId(source, source->id, consumed)) return consumed;
    return handleNamedButton(source);
}

bool GUI::handleReservedId(gui::Widget* source, int id, bool& consumed) {
    consumed = true;
    switch (id) {
    case GUI_ID_CLOSE_PARENT:
        scheduleForDeletion(source->parent);
        consumed = false;
        return true;
    case GUI_ID_LIST_SCROLL_UP:
    case GUI_ID_LIST_SCROLL_DOWN:
        return true;
    case GUI_ID_PLAYER_TAB_ACTIONS:
    case GUI_ID_PLAYER_TAB_STATS:
    case GUI_ID_PLAYER_TAB_SKILLS:
        selectPlayerPanelTab(id - GUI_ID_PLAYER_TAB_ACTIONS + 1);
        updatePlayerPanel(selectedMember());
        return true;
    case GUI_ID_NEXT_MEMBER:
    case GUI_ID_PREVIOUS_MEMBER:
        if (host && host->party()) {
            if (id == GUI_ID_NEXT_MEMBER) host->party()->selectNextMember();
            else host->party()->selectPreviousMember();
        }
        updatePlayerPanel(selectedMember());
        return true;
    case GUI_ID_ITEM_ACTIONS:
        if (itemActionsMenu) {
            itemActionsMenu->bringToFront();
            itemActionsMenu->setIsVisible(!itemActionsMenu->visible);
        }
        return true;
    case GUI_ID_INVENTORY_TAB_ITEMS:
    case GUI_ID_INVENTORY_TAB_INFO:
        selectInventoryPanelTab(id - GUI_ID_INVENTORY_TAB_ITEMS + 1);
        if (Player* member = selectedMember()) updateInventorySpace(member->inventory);
        return true;
    case GUI_ID_CLOSE_DIALOG:
        if (gui::Widget* root = stateRoot()) scheduleForDeletion(root->getWidgetWithID(GUI_ID_DIALOG_WINDOW, false));
        return true;
    case GUI_ID_DISMISS:
    case GUI_ID_YES:
    case GUI_ID_NO:
        handleMessageButton(source, id);
        consumed = false;
        return true;
    default:
        break;
    }
    if (id >= GUI_ID_MENU_TITLE_FIRST && id <= GUI_ID_MENU_TITLE_LAST) {
        if (source->parent && source->parent->type == gui::WIDGET_MENU_BAR)
            toggleMenuBarMenu(source->parent, id - GUI_ID_MENU_TITLE_FIRST);
        return true;
    }
    consumed = false;
    return false;
}

void GUI::handleMessageButton(gui::Widget* button, int id) {
    gui::Widget* window = button->parent;
    if (!window) return;
    if (id == GUI_ID_YES && window->id == hash("vUpdateWnd")) visitWebsite();
    if (id == GUI_ID_YES && window->id == hash("goBackWnd"))
        doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_BACK_TO_TOWN, 0.5f, 0.5f);
    // The sailing tips follow one another, each window opening the next.
    if (window->id == hash("sail1")) {
        showInfoMessage(translate("sailing_tip_2"), 0.65f);
        if (pendingInfoWindow) pendingInfoWindow->id = hash("sail2");
    } else if (window->id == hash("sail2")) {
        showInfoMessage(translate("sailing_tip_3"), 2.5f);
        if (pendingInfoWindow) pendingInfoWindow->id = hash("sail3");
    } else if (window->id == hash("sail3")) {
        if (host && host->difficulty() == 2) showInfoMessage(translate("sailing_tip_3_hardcore"), 0.5f);
    }
    callButtonCallback(window->luaState, window->luaRefs[0], messageButtonCode(id));
    if (host && host->scriptHost()) host->scriptHost()->dispatchButtonPressed(window->id, id);
    if (window == pendingInfoWindow) pendingInfoWindow = nullptr;
    scheduleForDeletion(window);
}

void GUI::closeWindowNamed(const char* name, bool anywhere) {
    if (gui::Widget* root = stateRoot()) scheduleForDeletion(root->getWidgetWithID(hash(name), anywhere));
}

bool GUI::handleNamedButton(gui::Widget* source) {
    const int32_t id = source->id;
    if (id == -1) return false;
    // Buttons that close a window of the state's root: the window's name, searched among the
    // root's direct children or anywhere below it.
    static const struct {
        const char* button;
        const char* window;
        bool anywhere;
    } kClosers[] = {{"loadWndCancelBtn", "loadWnd", false},
                    {"newSaveCancel", "saveWndNew", true},
                    {"saveWndCancelBtn", "saveWnd", false}};
    for (const auto& closer : kClosers) {
        if (id != hash(closer.button)) continue;
        closeWindowNamed(closer.window, closer.anywhere);
        return true;
    }
    static const struct {
        const char* button;
        void (GUI::*action)();
        bool consumed;
    } kCommands[] = {{"loadWndLoadBtn", &GUI::loadSelectedSave, true},
                     {"saveWndSaveBtn", &GUI::saveSelectedSave, true},
                     {"visitWebsite", &GUI::visitWebsite, false},
                     {"visitForum", &GUI::visitForum, false},
                     {"visitTwitter", &GUI::visitTwitter, false}};
    for (const auto& command : kCommands) {
        if (id != hash(command.button)) continue;
        (this->*command.action)();
        return command.consumed;
    }
    if (id == hash("newSaveConfirm")) {
        saveUnderTypedName();
        return true;
    }
    if (id == hash("txtCloseBtn")) {
        storySlideState = 3;
        closeStoryText();
        return true;
    }
    if (id == hash("toggleMuteBtn")) {
        if (host && host->settings() && host->sounds()) {
            if (host->settings()->isValue("music", "yes")) {
                host->settings()->setValue("music", "no");
                host->sounds()->pauseMusic(false);
            } else {
                host->settings()->setValue("music", "yes");
                host->sounds()->playCurrentTrack();
            }
        }
        if (host) host->showJukeboxWindow();
        return false;
    }
    if (id == hash("playTuneBtn")) {
        gui::Widget* current = getRootWidget(-1);
        gui::Widget* list = current ? current->getWidgetWithID(hash("tunesList"), true) : nullptr;
        SelectedListRow row;
        if (!readSelectedListRow(list, row) || !host || !host->sounds()) return false;
        SoundManager& sound = *host->sounds();
        const int position = sound.indexOfTrack(row.iValue1);
        sound.pauseMusic(true);
        sound.setPlaylistPosition(position);
        sound.playCurrentTrack();
        // The played tune is ticked, every other row cleared.
        if (gui::ListDataSource* rows = static_cast<gui::List*>(list)->getDataSource())
            for (int i = 0; i < rows->countItems(); ++i) {
                gui::ListDataItem* item = rows->getItemAtIndex(i);
                item->accessoryType = item->iValue1 == row.iValue1 ? gui::ACCESSORY_CHECKMARK_DARK : gui::ACCESSORY_NONE;
            }
        return false;
    }
    if (id == hash("addSkillBtn")) {
        trainSelectedSkill(selectedMember());
        return true;
    }
    return false;
}

bool GUI::handleListEvent(const gui::Event& event) {
    gui::Widget* list = event.source;
    SelectedListRow row;
    if (event.type == gui::EVENT_MENU_ITEM_CHOSEN) {
        if (list->parent && list->parent->id == GUI_ID_VIEW_MENU && readSelectedListRow(list, row))
            handleViewMenuChoice(row.iValue1);
        return false;
    }
    if (event.type == gui::EVENT_LIST_ITEM_DOUBLE_CLICKED) {
        if (list->id == hash(kAddSkillListName) && readSelectedListRow(list, row)) trainSelectedSkill(selectedMember());
        return false;
    }
    if (list->id == hash("loadWndList")) {
        if (readSelectedListRow(list, row)) selectedSaveName = shortenLoadName(row.title);
        return true;
    }
    if (list->id == hash("saveWndList")) {
        if (readSelectedListRow(list, row)) {
            if (row.iValue1 != 0) {
                selectedSaveName.clear();
                selectedSaveRow = 1;
            } else {
                selectedSaveName = shortenLoadName(row.title);
                selectedSaveRow = row.row;
            }
        }
        return true;
    }
    if (list->id == hash(kAddSkillListName) && readSelectedListRow(list, row)) updateAddSkillWindow(selectedMember());
    return false;
}

void GUI::handleViewMenuChoice(int value) {
    if (value == kMenuEntryJournal) {
        toggleJournal();
        return;
    }
    if (value != kMenuEntryWorldMap || !host) return;
    if (host->state() == STATE_TOWN) {
        triggerButtonClickEvent(GUI_ID_TOWN_WORLD_MAP);
        return;
    }
    // A running transition ends first: the map's own would replace it and drop its covered step.
    if (!host->worldMap() || transitionActive) return;
    if (host->state() == STATE_EXPLORATION && host->party()) {
        const sf::Vector2f position = host->party()->getSelectedPosition(selectedMember());
        // Map pixels to tiles: a tile is 32 pixels.
        host->worldMap()->centerOn(static_cast<int>(position.x * 0.03125f), static_cast<int>(position.y * 0.03125f));
    }
    host->worldMap()->open();
}

Player* GUI::selectedMember() { return host && host->party() ? host->party()->getSelectedPlayer() : nullptr; }

} // namespace game
