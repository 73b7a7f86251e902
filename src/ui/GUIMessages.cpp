// The GUI's voice towards the player: message boxes and information windows in the global
// layer, the queue of notification banners that lowers the music while it runs, the log of
// small lines at the top left, and the texts that rise above the map in combat.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/view/Viewport.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"

namespace game {

namespace {

constexpr int kOkayBoxMode = 10;
// Notification windows are placed in unscaled pixels, one slot under the other.
constexpr int kNotificationSlotHeight = 38;
constexpr float kNotificationShowSeconds = 6.0f;
constexpr float kNotificationNextSeconds = 2.5f;
constexpr float kFloatingTextLifetime = 2.0f;

// A widget the GUI remembers may have been freed by other hands than its deletion queue.
bool isLive(const gui::Widget* widget) { return widget && isScriptObjectLive(widget, ScriptObjectKind::Widget); }

SpriteRecord* guiImage(UiHost* host, int index) {
    return host && host->sprites() ? host->sprites()->getSprite(index, SPRITES_GUI) : nullptr;
}

sf::IntRect toIntRect(const WindowRect& rect) { return sf::IntRect(rect.x, rect.y, rect.width, rect.height); }

// The text broken into lines that fit a width in one of the game's fonts; unchanged while the
// fonts are not loaded.
std::string wrapInFont(UiHost* host, int font, const std::string& text, int width) {
    gui::BitmapFont* bitmapFont = host && host->fonts() ? host->fonts()->getFont(font) : nullptr;
    return bitmapFont ? bitmapFont->wrapText(text, width) : text;
}

// The text of an information window as its text widget holds it: wrapped to the widget.
const gui::Text* infoWindowText(const gui::Widget* window) {
    for (const gui::Widget* child : window->children)
        if (const auto* text = dynamic_cast<const gui::Text*>(child)) return text;
    return nullptr;
}

void playMessageSound(UiHost* host) {
    if (host && host->sounds()) host->sounds()->playSound(SOUND_NEXT_DIALOG, SOUND_BANK_EFFECTS);
}

} // namespace

// --- Message box and information window ------------------------------------------------------

gui::Window* GUI::showMessageBox(const std::string& title, const std::string& text, int kind) {
    playMessageSound(host);
    const int s = scaleFactor();
    const WindowRect rect = getWindowRect(90 * s, WINDOW_BOTTOM_THIRD, 230 * s);
    gui::Window* window = createWindow(toIntRect(rect), 1, title, GUI_ID_MESSAGE_WINDOW);
    window->userInts[3] = WINDOW_MODE_MESSAGE_BOX;
    window->userInts[2] = kind;
    window->userDoubles[0] = host ? host->clock() : 0.0;

    const int textY = title.empty() ? 12 * s : 20 * s;
    gui::Text* message = createStyledText(3, FONT_NORMAL, sf::IntRect(9 * s, textY, rect.width - 12 * s, 64 * s), "",
                                          -1, gui::TEXT_ALIGN_LEFT);
    message->setText(wrapInFont(host, message->fontIndex, text, message->width - 12 * s), 0);
    message->vAlign = gui::TEXT_VALIGN_TOP;

    int h = message->getTextSize().y + 25 * s;
    if (!title.empty()) h += 25 * s;
    window->setHeight(h, true);
    window->setY(static_cast<int>(getScreenSize().y) - h - 25 * s, true);

    const int w = window->width;
    std::vector<gui::Button*> buttons;
    if (kind == 0) {
        buttons.push_back(createButton(translate("dismiss_button"),
                                       sf::IntRect(w / 2 - 70 * s, h - 13 * s, 140 * s, 18 * s), GUI_ID_DISMISS,
                                       FONT_BOLD1_B));
    } else if (kind == 1) {
        buttons.push_back(createButton(translate("yes"), sf::IntRect(w / 2 - 82 * s, h - 13 * s, 80 * s, 18 * s),
                                       GUI_ID_YES, FONT_BOLD1_B));
        buttons.push_back(createButton(translate("no"), sf::IntRect(w / 2 + 2 * s, h - 13 * s, 80 * s, 18 * s),
                                       GUI_ID_NO, FONT_BOLD1_B));
    }
    for (gui::Button* button : buttons) window->addWidget(button);
    window->addWidget(message);
    roots[GUI_ROOT_GLOBAL]->addWidget(window);
    return window;
}

namespace {
// User int 2 of an information window waiting its turn; 0 once it has shown.
constexpr int kInfoQueued = 1;
constexpr int kInfoQueuedWithSound = 2; // shown after a delay, so with the message sound
} // namespace

void GUI::forgetWaitingInfoWindow() { pendingInfoWindow = nullptr; }

gui::Window* GUI::showInfoMessage(const std::string& text, float delay) {
    const int s = scaleFactor();
    const WindowRect rect = getWindowRect(71 * s, WINDOW_BOTTOM_THIRD, 233 * s);
    const int textWidth = rect.width - 49 * s;
    const std::string wrapped = wrapInFont(host, FONT_NORMAL, text, textWidth);
    // The same note twice is shown once: the open window comes forward. A window already on
    // its way out does not count, or the note would vanish with it.
    for (gui::Widget* child : roots[GUI_ROOT_GLOBAL]->children) {
        if (child->type != gui::WIDGET_WINDOW || child->userInts[3] != WINDOW_MODE_INFO || child->pendingRemoval)
            continue;
        const gui::Text* shown = infoWindowText(child);
        if (!shown || (shown->text != wrapped && shown->text != text)) continue;
        child->bringToFront();
        return static_cast<gui::Window*>(child);
    }

    gui::Window* window = createWindow(toIntRect(rect), 1, translate("info_window_title"), GUI_ID_MESSAGE_WINDOW);
    pendingInfoWindow = window;
    window->userInts[3] = WINDOW_MODE_INFO;
    gui::Image* icon = createImage(9 * s, 6 * s, guiImage(host, IMAGE_INFO_ICON));
    gui::Text* message =
        createStyledText(3, FONT_NORMAL, sf::IntRect(34 * s, 20 * s, textWidth, 64 * s), "", -1, gui::TEXT_ALIGN_LEFT);
    message->setText(wrapped, 0);
    message->vAlign = gui::TEXT_VALIGN_TOP;

    const int t = message->getTextSize().y;
    const int h = t + 44 * s;
    window->setHeight(h, true);
    icon->setY(t / 2 + 12 * s, true);

    const int w = window->width;
    gui::Button* okay = createButton(translate("okay"), sf::IntRect(w / 2 - 60 * s, h - 12 * s, 120 * s, 18 * s),
                                     GUI_ID_DISMISS, FONT_BOLD1_B);
    // The okay button hangs below the frame: the window ends where the button does.
    window->setY(infoWindowY(h, std::max(h, okay->y + okay->height)), true);
    window->addWidget(okay);
    window->addWidget(message);
    window->addWidget(icon);
    roots[GUI_ROOT_GLOBAL]->addWidget(window);
    // One note at a time, in the order they fell due: a note waits hidden until the one on the
    // screen is closed, or the windows would lie on one another at the same place.
    window->userDoubles[1] = infoClock + std::max(0.0f, delay);
    window->userInts[2] = delay > 0.0f ? kInfoQueuedWithSound : kInfoQueued;
    window->setIsVisible(false);
    if (delay > 0.0f)
        addTimer(delay, GUI_TIMER_PENDING_INFO);
    else
        showNextInfoWindow();
    return window;
}

int GUI::infoWindowY(int height, int reach) const {
    const int s = scaleFactor();
    int y = static_cast<int>(getScreenSize().y) - height - 30 * s;
    // Over the local map the HUD's lines under the view (the status and the moves left) stay
    // readable: the note ends above the higher of them.
    if (explorationHud && host && (host->state() == STATE_EXPLORATION || host->state() == STATE_TUTORIAL))
        for (const gui::Text* line : {statusText.get(), infoText.get()})
            if (line && line->isVisible()) y = std::min(y, line->getAbsolutePosition().y - reach - 2 * s);
    return y;
}

void GUI::showNextInfoWindow() {
    gui::Window* next = nullptr;
    for (gui::Widget* child : roots[GUI_ROOT_GLOBAL]->children) {
        if (child->type != gui::WIDGET_WINDOW || child->userInts[3] != WINDOW_MODE_INFO || child->pendingRemoval)
            continue;
        if (child->isVisible()) return; // one is being read
        if (child->userInts[2] == 0 || child->userDoubles[1] > infoClock + 1e-6) continue;
        if (!next || child->userDoubles[1] < next->userDoubles[1]) next = static_cast<gui::Window*>(child);
    }
    if (!next) return;
    if (next->userInts[2] == kInfoQueuedWithSound) playMessageSound(host);
    next->userInts[2] = 0;
    next->setIsVisible(true);
    // Which note the player now reads: its words on one line, as they were given.
    if (const gui::Text* shown = infoWindowText(next)) {
        std::string words = shown->text;
        std::replace(words.begin(), words.end(), '\n', ' ');
        std::printf("Note shown \"%s\"\n", words.c_str());
    }
}

void GUI::showPendingInfoWindow() { showNextInfoWindow(); }

gui::Window* GUI::showOkayBox(SpriteRecord* face, const std::string& name, const std::string& text,
                              int verticalKind) {
    const WindowRect rect = getWindowRect(180, verticalKind, 512);
    gui::Window* window = createWindow(toIntRect(rect), 1, "", GUI_ID_DIALOG_WINDOW);
    window->userInts[3] = kOkayBoxMode;
    gui::Image* portrait = createImage(16, 16, guiImage(host, IMAGE_FACE_BACKGROUND));
    gui::Image* faceImage = createImage(0, 0, face);
    faceImage->setPosition((portrait->width - faceImage->width) / 2, (portrait->height - faceImage->height) / 2, true);
    portrait->addWidget(faceImage);
    gui::Image* header = createImage(310, 28, guiImage(host, IMAGE_DIALOG_HEADER));
    header->addWidget(createStyledText(3, FONT_BOLD1_B, sf::IntRect(0, 0, header->width, 21), name, -1,
                                       gui::TEXT_ALIGN_CENTER));
    gui::Text* message = createStyledText(3, FONT_NORMAL, sf::IntRect(130, 50, 436, 128), "", -1, gui::TEXT_ALIGN_LEFT);
    message->setText(wrapInFont(host, FONT_NORMAL, text, message->width / 2), 0);
    const int textHeight = message->getTextSize().y;
    const int h = textHeight + 100;
    window->setHeight(h, true);
    if (verticalKind == WINDOW_BOTTOM_THIRD) {
        const int screenHeight = static_cast<int>(getScreenSize().y);
        window->setY(screenHeight - textHeight - static_cast<int>(screenHeight * 0.08) - 108, true);
    }
    gui::Button* okay =
        createButton("Okay", sf::IntRect(window->width / 2 - 150, h - 26, 300, 36), GUI_ID_CLOSE_DIALOG, FONT_BOLD1_B);
    window->addWidget(portrait);
    window->addWidget(header);
    window->addWidget(message);
    window->addWidget(okay);
    if (gui::Widget* root = getRootWidget(host ? host->state() : 0)) root->addWidget(window);
    return window;
}

// --- Notification windows --------------------------------------------------------------------

void GUI::showNotification(const std::string& text, SoundSlot* sound, int useDefault) {
    if (!sound && useDefault == 1 && host && host->sounds())
        sound = host->sounds()->getSound(SOUND_QUEST_COMPLETE, SOUND_BANK_EFFECTS);
    auto record = std::make_unique<GuiNotification>();
    record->text = text;
    record->sound = sound;
    record->container = createWidget(0, 0);
    notifications.insert(notifications.begin(), std::move(record));
    const float seconds = sound ? 0.4f : 0.1f;
    if (notifications.size() != 1) {
        // Each banner shown asks for the next one once; a banner that arrives after the last
        // of those asks went out would wait for ever, and the music with it.
        const bool asked = std::any_of(timers.begin(), timers.end(), [](const auto& timer) {
            return timer->id == GUI_TIMER_NEXT_NOTIFICATION || timer->id == GUI_TIMER_FIRST_NOTIFICATION;
        });
        if (!asked) addTimer(seconds, GUI_TIMER_NEXT_NOTIFICATION);
        return;
    }
    // The first of a queue lowers the music until the last one has gone.
    if (host && host->sounds()) host->sounds()->fadeTo(seconds, -1.0f);
    addTimer(seconds, GUI_TIMER_FIRST_NOTIFICATION);
}

void GUI::layoutNotification(bool next) {
    if (notifications.empty()) return;
    GuiNotification* record = nullptr;
    if (!next) {
        record = notifications.back().get();
    } else {
        for (size_t i = notifications.size(); i-- > 0 && !record;)
            if (!notifications[i]->laidOut) record = notifications[i].get();
    }
    if (!record || record->laidOut || !isLive(record->container)) return;
    const WindowRect rect = getWindowRect(32, WINDOW_TOP_THIRD, 500);
    const int s = scaleFactor();
    gui::Image* background =
        createImage(rect.x, notificationSlot * kNotificationSlotHeight, guiImage(host, IMAGE_NOTIFICATION_BG));
    gui::Text* words = createStyledText(3, FONT_NORMAL, sf::IntRect(18 * s, 3 * s, 200 * s, 10 * s), record->text, -1,
                                        gui::TEXT_ALIGN_LEFT);
    // Where the banner and its words stand is told: a driver checks what they cover.
    background->tellPlace = words->tellPlace = true;
    background->addWidget(words);
    record->container->addWidget(background);
    record->laidOut = true;
    roots[GUI_ROOT_GLOBAL]->addWidget(record->container);
    std::printf("Banner shown at (%d, %d, %d, %d) \"%s\"\n", background->x, background->y, background->width,
                background->height, record->text.c_str());
    addTimer(kNotificationShowSeconds, GUI_TIMER_REMOVE_NOTIFICATION);
    addTimer(kNotificationNextSeconds, GUI_TIMER_NEXT_NOTIFICATION);
    ++notificationSlot;
    if (record->sound && host && host->sounds()) host->sounds()->playIfEnabled(record->sound);
}

void GUI::removeOldestNotification() {
    if (notifications.empty()) return;
    gui::Widget* container = notifications.back()->container;
    // A container that never reached the tree is not the queue's to delete.
    if (!isLive(container)) container = nullptr;
    if (container && !container->parent) delete container;
    else scheduleForDeletion(container);
    notifications.pop_back();
    notificationSlot = std::max(1, notificationSlot - 1);
    shiftNotificationsUp();
    if (notifications.empty() && host && host->sounds()) host->sounds()->fadeInMusic(0.0f);
}

void GUI::holdNotifications(bool held) {
    if (held == notificationsHeld) return;
    notificationsHeld = held;
    for (auto& record : notifications)
        if (record->laidOut && isLive(record->container)) record->container->setIsVisible(!held);
}

bool GUI::bannerShown() const {
    if (notificationsHeld) return false;
    for (const auto& record : notifications)
        if (record->laidOut && isLive(record->container) && record->container->parent && !record->container->pendingRemoval)
            return true;
    return false;
}

void GUI::shiftNotificationsUp() {
    // Only the banners on screen move up; one still waiting takes its slot when it is shown,
    // and moving it now as well would lay it over the one above it.
    for (auto& record : notifications) {
        gui::Widget* container = record->container;
        if (!isLive(container) || !record->laidOut) continue;
        container->setY(container->y + container->offsetY - kNotificationSlotHeight, true);
    }
}

void GUI::releaseMessageWidgets() {
    for (auto& record : notifications)
        if (isLive(record->container) && !record->container->parent) {
            delete record->container;
            record->container = nullptr;
        }
    if (isLive(notificationTextWidget)) delete notificationTextWidget;
    notificationTextWidget = nullptr;
}

// --- Notification log --------------------------------------------------------------------------

void GUI::addNotificationText(const std::string& text, SpriteRecord* icon) {
    if (text.empty()) return;
    if (host && host->settings() && host->settings()->isValue("notifications", "no")) return;
    if (!icon && host && host->sprites())
        icon = host->sprites()->getSprite(NOTIFICATION_ICON_GENERAL, SPRITES_NOTIFICATIONS);
    notificationTexts.push_back(NotificationText{text, icon, 0.0f, 0.0f});
}

void GUI::drawNotificationTexts(sf::RenderTarget& target) {
    if (notificationTexts.empty()) return;
    const int s = scaleFactor();
    if (!isLive(notificationTextWidget)) {
        notificationTextWidget =
            createStyledText(0, FONT_NORMAL, sf::IntRect(23 * s, 0, 140 * s, 25 * s), "", -1, gui::TEXT_ALIGN_LEFT);
        notificationTextWidget->setShadow(true, gui::SHADOW_BORDER, 3);
    }
    const float dt = host ? host->frameTime() : 0.0f;
    for (size_t i = 0; i < notificationTexts.size();) {
        NotificationText& line = notificationTexts[i];
        const int length = static_cast<int>(line.text.size());
        const float hold = std::max(2.0f, static_cast<float>(length / 5) * 0.88f);
        int offset = 0;
        if (line.age <= 0.0f && line.slide < 1.0f) {
            offset = static_cast<int>((1.0f - line.slide) * 240.0f * s);
            line.slide = std::min(1.0f, line.slide + 4.0f * dt);
        } else if (line.age < hold) {
            line.age += dt;
        } else if (line.slide > 0.0f) {
            offset = static_cast<int>((1.0f - line.slide) * 240.0f * s);
            line.slide -= 7.0f * dt;
            if (line.slide <= 0.0f) {
                // The lines below move up at once: the log is drawn again from the top.
                notificationTexts.erase(notificationTexts.begin() + static_cast<long>(i));
                i = 0;
                continue;
            }
        }
        const int row = 16 * s * static_cast<int>(i);
        if (gui::spriteDrawable(line.icon)) {
            sf::Sprite picture = *line.icon->sprite;
            picture.setPosition(static_cast<float>(12 * s - offset), static_cast<float>(25 * s + row));
            target.draw(picture);
        }
        notificationTextWidget->setText(wrapInFont(host, FONT_NORMAL, line.text, 190 * s), 0);
        notificationTextWidget->setPosition(23 * s - offset, 13 * s + row, true);
        notificationTextWidget->draw(target, dt);
        ++i;
    }
}

// --- Floating texts ----------------------------------------------------------------------------

void GUI::addFloatingText(int kind, float x, float y, double value) {
    floatingTexts.push_back(std::make_unique<FloatingText>(FloatingText{kind, x, y, 0.0f, value}));
}

std::string floatingTextContent(const FloatingText& text) {
    char buffer[64] = "";
    if (text.kind == 0) std::snprintf(buffer, sizeof(buffer), "-%d", static_cast<int>(std::trunc(text.value)));
    else if (text.kind == 1) std::snprintf(buffer, sizeof(buffer), "+%.1f XP", text.value);
    else if (text.kind == 2) return translate("hit_miss");
    return buffer;
}

void GUI::drawFloatingTexts(sf::RenderTarget& target) {
    const float dt = host ? host->frameTime() : 0.0f;
    const int s = scaleFactor();
    const float cx = host && host->mapViewport() ? host->mapViewport()->position.x : 0.0f;
    const float cy = host && host->mapViewport() ? host->mapViewport()->position.y : 0.0f;
    for (size_t i = floatingTexts.size(); i-- > 0;) {
        FloatingText& text = *floatingTexts[i];
        if (text.age >= kFloatingTextLifetime) {
            floatingTexts.erase(floatingTexts.begin() + static_cast<long>(i));
            continue;
        }
        const std::string content = floatingTextContent(text);
        const int w = 12 * static_cast<int>(content.size());
        const float sway = 4.0f * std::sin(text.age / 1.8f * 360.0f * 0.0174532925f);
        const float x = std::trunc(text.x * s - cx - w / 2 + sway);
        const float y = text.y * s - cy;
        if (host && host->fonts() && host->sprites()) {
            host->fonts()->drawText(target, FONT_BOLD1_B, content, x, std::trunc(y + 2.0f),
                                  host->sprites()->paletteColor(3));
            host->fonts()->drawText(target, FONT_BOLD1_B, content, x, std::trunc(y),
                                  host->sprites()->paletteColor(0));
        }
        text.age += dt;
        text.y -= 21.0f * dt;
    }
}

} // namespace game
