// The town's own small windows.
#include <cstdio>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Image.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "towns/Town.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

// Announces a newly unlocked town location in a small window with a sound, and starts the timer
// that ends it. The mask decides the contents, which are laid out from the picture's width. The
// window joins the global root before the sound and the timer start.
constexpr uint32_t kStoreLocation = 0x4;
constexpr int kUnlockedSound = 15;
constexpr float kUnlockedWindowSeconds = 6.0f;

} // namespace

void Town::showLocationUnlockedWindow(uint32_t mask) {
    if (!host || !host->windows()) return;
    WindowKit* windows = host->windows();
    const int s = scaleFactor();
    WindowRect rect = windows->getWindowRect(66 * s, WINDOW_TOP_THIRD, 210 * s);
    // This replaces the height chosen by getWindowRect: 21 units down during a dialog, otherwise
    // 30.
    rect.y = (host->hostState() == STATE_DIALOG ? 21 : 30) * s;
    gui::Window* window = windows->createWindow(sf::IntRect(rect.x, rect.y, rect.width, rect.height), 1, "",
                                            hash("newLocWnd"));
    // Only the store has a picture and a name; any other location leaves the window empty.
    if (mask == kStoreLocation) {
        SpriteRecord* picture =
            model->sprites() ? model->sprites()->getSprite(TOWN_IMAGE_SUPPLY_STORE, SPRITES_TOWN) : nullptr;
        // The width is in unscaled pixels. For a width of 60 at scale 2 the picture is placed at x
        // 68 and the words start at 140; without a picture the width is 0 and they start at 20.
        const int w = picture && picture->sprite ? picture->sprite->getTextureRect().width : 0;
        if (picture) window->addWidget(windows->createImage(int(w * 0.5 * s + 4 * s), 57 * s, picture));
        const int left = int(double(w) * s + 10 * s);
        const int width = window->width - left - 9 * s;
        window->addWidget(windows->createStyledText(3, gui::FONT_NORMAL, sf::IntRect(left, 18 * s, width, 12 * s),
                                                translate("location_unlocked"), -1, gui::TEXT_ALIGN_CENTER));
        window->addWidget(windows->createStyledText(2, gui::FONT_BOLD1_B, sf::IntRect(left, 32 * s, width, 12 * s),
                                                translate("menu_town_store"), -1, gui::TEXT_ALIGN_CENTER));
    }
    windows->getRootWidget(GUI_ROOT_GLOBAL)->addWidget(window);
    if (model->sounds()) {
        model->sounds()->fadeTo(0.3f, 1.7f);
        model->sounds()->playSound(kUnlockedSound, SOUND_BANK_EFFECTS);
    }
    // Nothing here closes the window; the timer carries the id CloseNewLocWnd for that after six
    // seconds.
    windows->addTimer(kUnlockedWindowSeconds, hash("CloseNewLocWnd"));
}

} // namespace game
