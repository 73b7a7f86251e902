/*
 * Builds, draws and takes down the battle screen: four windows loaded from layouts, two buttons
 * and a framed background. start stores both sides and calls createWindows, which resets first, so
 * a second call replaces the windows instead of stacking them. The draw path paints the background
 * and the frame strips and leaves the windows alone. end closes the windows before it changes the
 * game's state.
 */
#include "exploration/battle/Battle.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Button.h"
#include "gui/windows/Window.h"
#include "ui/layouts/FontManager.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

constexpr int kBattleBackground = 0; // data/battle/bg.png

// The GUI may have thrown the windows away (a reset of every root) behind the screen's back.
bool battleWidgetLive(const gui::Widget* widget) {
    return widget && isScriptObjectLive(widget, ScriptObjectKind::Widget);
}

// Finds a sprite by its position in the group. A missing manager, an index out of range and a
// record without a sprite or texture all give null, which drawBattleSprite accepts and skips.
const SpriteRecord* battleSprite(const Game* game, int index, int group) {
    if (!game || !game->spriteManager) return nullptr;
    const std::vector<SpriteRecord*>& sprites = game->spriteManager->groupSprites(group);
    if (index < 0 || index >= static_cast<int>(sprites.size())) return nullptr;
    const SpriteRecord* record = sprites[static_cast<size_t>(index)];
    return record && record->sprite && record->sprite->getTexture() ? record : nullptr;
}

// The position is set on a copy, so the record held by the sprite manager stays as it was for its
// other users.
void drawBattleSprite(sf::RenderTarget& target, const SpriteRecord* record, float x, float y) {
    if (!record) return;
    sf::Sprite picture = *record->sprite;
    picture.setPosition(x, y);
    target.draw(picture);
}

int bottomOf(const gui::Widget* window) { return window ? window->y + window->height : 0; }

} // namespace

Battle::Battle(Game* game) : game(game) {}

Battle::~Battle() = default;

bool Battle::onEventSystem(const sf::Event& event) {
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::C && event.key.control) end();
    return true;
}

// Both lists are stored before the windows are built, so they stay set even when createWindows
// gives up.
void Battle::start(const std::vector<Player*>& members, const std::vector<MapObject*>& enemies) {
    party = members;
    opponents = enemies;
    createWindows();
}

void Battle::createWindows() {
    if (!game || !game->windows()) return;
    WindowKit& windows = *game->windows();
    // Must come before the loading below: overwriting the references would leave the old windows
    // in the root with nothing here to close them.
    reset();
    const sf::Vector2u size = windows.getScreenSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Half of the extra width and all of the extra height: a 1024 by 768 screen gives b = 112 and
    // e = 168, and 800 by 600 gives 0 for both.
    const int b = (w - kDesignWidth) / 2;
    const int e = h - kDesignHeight;

    playerWindow = windows.loadInterface("battle_player");
    actionsWindow = windows.loadInterface("battle_actions");
    opponentWindow = windows.loadInterface("battle_opponent");
    logWindow = windows.loadInterface("battle_log");
    // All four or none: when one layout fails, reset closes those that did load, and the code
    // below can use every window unchecked.
    if (!playerWindow || !actionsWindow || !opponentWindow || !logWindow) {
        std::printf("Battle: a window layout is missing, no battle screen\n");
        reset();
        return;
    }
    playerWindow->setPosition(kEdgeMargin, kEdgeMargin, true);
    // The upper window of each column is placed before the lower one, whose height on the screen
    // is taken from it. An upper window ending at y 220 puts the lower one at 230 when e is 0.
    actionsWindow->setPosition(b + kEdgeMargin, e + bottomOf(playerWindow) + kWindowGap, true);
    opponentWindow->setPosition(w - kEdgeMargin - opponentWindow->width, kEdgeMargin, true);
    logWindow->setPosition(w - kEdgeMargin - logWindow->width - b, e + bottomOf(opponentWindow) + kWindowGap, true);

    // The buttons' actions belong to whatever runs the fight; the screen attaches none.
    const int s = scaleFactor();
    const int width = playerWindow->width;
    const int below = actionsWindow->height;
    // The rectangles count from the top of the actions window, so a y beyond its height lies below
    // it. Flee covers 6 to 44 pixels under the edge and End turn starts at 50, which leaves 6
    // between them.
    endTurnButton = windows.createButton("End turn", sf::IntRect(0, below + kEndTurnOffset, width, kButtonHeight), -1,
                                     FONT_BOLD1_B);
    fleeButton = windows.createButton("Flee", sf::IntRect(0, below + kFleeOffset, width, kButtonHeight), -1, FONT_BOLD1_B);
    for (gui::Button* button : {endTurnButton, fleeButton}) {
        if (button->content) button->content->setY(button->content->y + s, true);
        actionsWindow->addWidget(button);
    }
}

void Battle::draw() {
    if (game && game->window) drawOn(*game->window);
}

void Battle::drawOn(sf::RenderTarget& target) {
    if (!game || !game->windows()) return;
    const sf::Vector2u size = game->windows()->getScreenSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y), s = scaleFactor();
    // Half of the scaled picture is taken from the middle of the screen: at 1024 by 768 and scale
    // 1 its corner lands at 512 - 320 = 192 and 384 - 250 = 134.
    drawBattleSprite(target, battleSprite(game, kBattleBackground, SPRITES_BATTLE),
                     static_cast<float>(w / 2 - kBackgroundWidth * s / 2),
                     static_cast<float>(h / 2 - kBackgroundHeight * s / 2));
    // The bottom and right strips are anchored at their far edges, so they stand inside.
    const SpriteRecord* top = battleSprite(game, IMAGE_BORDER_TOP, SPRITES_GUI);
    const SpriteRecord* bottom = battleSprite(game, IMAGE_BORDER_BOTTOM, SPRITES_GUI);
    const SpriteRecord* left = battleSprite(game, IMAGE_BORDER_LEFT, SPRITES_GUI);
    const SpriteRecord* right = battleSprite(game, IMAGE_BORDER_RIGHT, SPRITES_GUI);
    // The strips repeat until one starts past the edge, so the last may run over it: at width 1024
    // and scale 1 they start at 0, 431 and 862. The scale must be positive for x to advance.
    for (int x = 0; x < w; x += kBorderStepX * s) {
        drawBattleSprite(target, top, static_cast<float>(x), 0.0f);
        drawBattleSprite(target, bottom, static_cast<float>(x), static_cast<float>(h));
    }
    for (int y = 0; y < h; y += kBorderStepY * s) {
        drawBattleSprite(target, left, 0.0f, static_cast<float>(y));
        drawBattleSprite(target, right, static_cast<float>(w), static_cast<float>(y));
    }
}

// Deletion is only scheduled here, and the references are dropped at once, so a repeated call
// finds nothing left to close.
void Battle::reset() {
    WindowKit* windows = game ? game->windows() : nullptr;
    for (gui::Window* window : {playerWindow, opponentWindow, actionsWindow, logWindow})
        if (windows && battleWidgetLive(window)) windows->scheduleForDeletion(window);
    playerWindow = opponentWindow = actionsWindow = logWindow = nullptr;
    // The buttons were added to the actions window as its children, so they are forgotten here and
    // not scheduled on their own.
    fleeButton = endTurnButton = nullptr;
}

void Battle::end() {
    reset();
    if (game) game->setState(STATE_EXPLORATION);
}

} // namespace game
