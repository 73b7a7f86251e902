// The two small dialogs that ask for a quantity before an action: how much of a food or a
// drink the selected member takes (the consume window), and for how many turns a member rests
// (the rest window), with the events of their buttons.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/text/CheckedFormat.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/rules/Turns.h"
#include "exploration/windows/ConsumeWindows.h"
#include "exploration/windows/WindowSizes.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "story/Tutorial.h"
#include "ui/layouts/FontManager.h"
#include "ui/WindowKit.h"

namespace game {

namespace {
namespace consume {

constexpr int32_t kConsumeWindowId = 117;
constexpr int32_t kPlusId = 131;
constexpr int32_t kMinusId = 132;
constexpr int32_t kRestId = 130;
constexpr int32_t kDrinkId = 133;
constexpr int32_t kEatId = 134;
constexpr int32_t kAmountTextId = 106;
constexpr int32_t kDurationTextId = 108;

// "+" and "-" keep counting while held.
constexpr float kRepeatSeconds = 0.095f;

// The chosen amount moves in half units; a first offer is at most one unit.
constexpr double kAmountStep = 0.5;
constexpr double kSmallestAmount = 0.5;
constexpr double kFirstOffer = 1.0;

// The consume window's own size and its title's place, in screen pixels at scale 2. From scale
// 3 on both grow by half the scale so that the scaled content stays inside (dialogLength). At scale 1 the
// window keeps its size, but the title shrinks by half like the icon below it: left at its
// scale-2 place it would run into the icon's frame and be hidden under it.
constexpr int kConsumeWidth = 288;
constexpr int kConsumeHeight = 192;
constexpr int kTitleTop = 12;
constexpr int kTitleHeight = 25;

// Pictures: the frame around the item's icon in the GUI group; the icon is the item type's
// picture in the inventory group.

constexpr float kDrinkVolume = 22.0f;
constexpr float kEatVolume = 63.0f;

// Turns of rest on offer.
constexpr int kRestFirst = 1;
constexpr int kRestLongest = 7;
constexpr int kRestShortest = 1;
// The rest window's two buttons share this part of its width, cut to whole scale steps.
constexpr double kRestButtonShare = 0.394;

// Colour and font numbers of the window's texts.
constexpr int kColourValue = 2;
constexpr int kColourLabel = 3;

bool isDrink(const InventoryItem& item) { return item.type == ITEM_TYPE_FLASK || item.type == ITEM_TYPE_FRESH_WATER; }

int restWindowId() { return hash("restWnd"); }

gui::Widget* liveChildWithId(gui::Widget* root, int32_t id) {
    gui::Widget* found = root ? root->getWidgetWithID(id, false) : nullptr;
    return found && !found->pendingRemoval ? found : nullptr;
}

// The lower bound of the chosen amount: half a unit, or all there is when less is on offer,
// so the range never turns over and nothing is taken that the item does not hold.
double smallestAmount(double offer) { return std::min(kSmallestAmount, std::max(offer, 0.0)); }

void playSoundAt(Game* game, int number, float volume) {
    if (game && game->soundManager) game->soundManager->playSound(number, SOUND_BANK_EFFECTS, volume);
}

gui::Button* repeatingButton(WindowKit* windows, const char* title, const sf::IntRect& rect, int32_t id) {
    gui::Button* button = windows->createButton(title, rect, id, FONT_BOLD1_B);
    button->autoRepeat = true;
    button->repeatInterval = kRepeatSeconds;
    return button;
}

// The item the window was opened for, when it still lies in the same inventory; null once it
// was used up, moved or its inventory has gone.
InventoryItem* consumeTarget(const gui::Widget* window) {
    Inventory* inventory = window->userInventory;
    InventoryItem* item = window->userItem;
    if (!item || !inventory || !isScriptObjectLive(inventory, ScriptObjectKind::Inventory)) return nullptr;
    // Only the inventory's own list is read until the item is known to be in it.
    if (inventory->indexOf(item) < 0) return nullptr;
    if (item->type != window->userInts[1] || item->param1 != window->userInts[2]) return nullptr;
    return item;
}

} // namespace consume
} // namespace

// --- The consume window.

void ConsumeWindows::showConsumeWindow(Logic& logic, InventoryItem* item, Inventory* container) {
    Game* game = logic.game;
    using namespace consume;
    WindowKit* windows = game ? game->windows() : nullptr;
    gui::Widget* root = windows ? windows->getRootWidget(game->state) : nullptr;
    if (!root || !item) return;
    if (!container) container = item->owner;
    if (!container || container->indexOf(item) < 0) {
        std::printf("Consume: the item is not in the inventory it was offered from\n");
        return;
    }
    // Opening again replaces the window; one already on its way out may still be listed first.
    for (gui::Widget* old : root->children)
        if (old && old->id == kConsumeWindowId && !old->pendingRemoval) windows->scheduleForDeletion(old);

    const int s = scaleFactor();
    const bool drink = isDrink(*item);
    const WindowRect rect =
        windows->getWindowRect(dialogLength(kConsumeHeight, s), WINDOW_MIDDLE_THIRD, dialogLength(kConsumeWidth, s));
    gui::Window* window =
        windows->createWindow(sf::IntRect(rect.x, rect.y, rect.width, rect.height), 1, "", kConsumeWindowId);
    window->userItem = item;
    window->userInventory = container;
    // What the item was, so that another item left at the same address is not mistaken for it.
    window->userInts[1] = item->type;
    window->userInts[2] = item->param1;
    const int W = window->width, H = window->height;

    const int titleGrow = std::max(s, 1);
    window->addWidget(windows->createStyledText(kColourLabel, FONT_BOLD1_B,
                                            sf::IntRect(0, kTitleTop * titleGrow / 2, W, kTitleHeight * titleGrow / 2),
                                            translate(drink ? "consume_drink" : "consume_eat"), -1,
                                            gui::TEXT_ALIGN_CENTER));

    const int closeId = hash("consCloseBtn");
    window->addWidget(windows->createButton(translate("cancel_button"),
                                        sf::IntRect(W / 2 - 59 * s, H - 13 * s, 53 * s, 18 * s), closeId,
                                        FONT_BOLD1_B));
    windows->addBinding(BINDING_CLOSE, window, closeId);
    const int confirmId = drink ? kDrinkId : kEatId;
    gui::Button* confirm =
        windows->createButton(translate(drink ? "drink_button" : "eat_button"),
                          sf::IntRect(W / 2 - 2 * s, H - 13 * s, 62 * s, 18 * s), confirmId, FONT_BOLD1_B);
    window->addWidget(confirm);
    windows->addBinding(BINDING_CONFIRM, confirm, confirmId);

    root->addWidget(window);
    const double offer = item->usableAmount();
    window->userDoubles[0] = std::min(offer, kFirstOffer);
    window->userDoubles[1] = offer;

    SpriteManager* sprites = game->spriteManager;
    window->addWidget(windows->createImage(W / 2 - 9 * s, 19 * s, sprites ? sprites->getSprite(IMAGE_SINGLE_ITEM_BORDER, SPRITES_GUI) : nullptr));
    window->addWidget(windows->createImage(W / 2 - 8 * s, 20 * s, sprites ? sprites->getSprite(item->type, SPRITES_INVENTORY) : nullptr));
    // Wide enough for the largest amounts a stack holds ("999.9 units").
    window->addWidget(windows->createStyledText(kColourValue, FONT_SMALL, sf::IntRect(W / 2 - 30 * s, 40 * s, 60 * s, 10 * s),
                                            formatTranslated("format_drink_amount", "f", offer), -1,
                                            gui::TEXT_ALIGN_CENTER));
    gui::Text* label = windows->createLabel(sf::IntRect(15 * s, 56 * s, 50 * s, 9 * s),
                                        translate(drink ? "consume_drink_label" : "consume_eat_label"), -1);
    label->colorIndex = kColourLabel;
    window->addWidget(label);
    gui::Text* chosen = windows->createStyledText(kColourValue, FONT_SMALL, sf::IntRect(19 * s, 66 * s, 50 * s, 9 * s),
                                              "1.0 UNITS", kAmountTextId, gui::TEXT_ALIGN_LEFT);
    chosen->textSource = &logic;
    window->addWidget(chosen);
    window->addWidget(repeatingButton(windows, "-", sf::IntRect(W - 32 * s, 56 * s, 20 * s, 18 * s), kMinusId));
    window->addWidget(repeatingButton(windows, "+", sf::IntRect(W - 56 * s, 56 * s, 20 * s, 18 * s), kPlusId));
}

void ConsumeWindows::consumeChosenAmount(Logic& logic, gui::Widget* window, bool eat) {
    Game* game = logic.game;
    using namespace consume;
    WindowKit* windows = game ? game->windows() : nullptr;
    if (!window || !windows) return;
    Player* member = game->party ? game->party->getSelectedPlayer() : nullptr;
    InventoryItem* item = consumeTarget(window);
    if (!item || !member || !member->params) {
        // Something else took the item meanwhile (a meal at the end of the turn, a drop):
        // nothing is eaten or drunk.
        std::printf("Consume: the item is gone; nothing is %s\n", eat ? "eaten" : "drunk");
        windows->scheduleForDeletion(window);
        return;
    }
    // Never more than the item holds now, which may be less than when the window opened.
    const double amount = std::clamp(window->userDoubles[0], 0.0, item->usableAmount());
    Inventory* inventory = window->userInventory;
    if (eat) {
        member->eat(item, amount);
        std::printf("Consume: %.2f eaten, %.2f left\n", amount, std::max(0.0, double(item->param3)));
        if (!(item->param3 > 0.0f)) {
            inventory->removeItem(item);
            delete item;
            member->validateEquipment();
        }
        playSoundAt(game, SOUND_EAT, kEatVolume);
    } else {
        member->drink(item, amount);
        if (item->param3 < 0.0f) item->param3 = 0.0f;
        std::printf("Consume: %.2f drunk, %.2f left\n", amount, double(item->param3));
        playSoundAt(game, SOUND_DRINK, kDrinkVolume);
    }
    logic.hudDirty = 1;
    logic.inventoryDirty = 1;
    windows->scheduleForDeletion(window);
}

// --- The rest window.

void ConsumeWindows::showRestWindow(Logic& logic) {
    Game* game = logic.game;
    using namespace consume;
    WindowKit* windows = game ? game->windows() : nullptr;
    gui::Widget* root = windows ? windows->getRootWidget(game->state) : nullptr;
    if (!root || !game->mapNotices()->sidePanelShown()) return;
    if (game->state == STATE_TUTORIAL &&
        !(game->tutorial && game->tutorial->hasStepFlag(TUTORIAL_LEFT_CAMP | TUTORIAL_BERRIES_STORED))) {
        game->mapNotices()->showInfoMessage(translate("tutorial_well_rested"), Logic::kMessageDelay);
        return;
    }
    if (liveChildWithId(root, restWindowId())) return;

    gui::Window* window = windows->loadInterface("rest");
    if (!window) return;
    gui::Widget* decrease = window->getWidgetWithID(hash("decrease"), true);
    gui::Widget* increase = window->getWidgetWithID(hash("increase"), true);
    auto* duration = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash("durLbl"), true));
    if (window->id != restWindowId() || !decrease || !increase || !duration) {
        std::printf("Rest: the layout lacks restWnd, decrease, increase or durLbl\n");
        windows->scheduleForDeletion(window);
        return;
    }
    decrease->id = kMinusId;
    increase->id = kPlusId;
    duration->id = kDurationTextId;
    duration->textSource = &logic;
    duration->setText(formatTranslated("format_rest_duration_single", "d", kRestFirst), 0);

    const int s = scaleFactor();
    const int W = window->width, H = window->height;
    int B = static_cast<int>(kRestButtonShare * W);
    B -= B % s;
    const int closeId = hash("clsRestWnd");
    window->addWidget(windows->createButton(translate("cancel_button"), sf::IntRect(W / 2 - 2 * s - B, H - 13 * s, B, 18 * s),
                                        closeId, FONT_BOLD1_B));
    windows->addBinding(BINDING_CLOSE, window, closeId);
    gui::Button* rest = windows->createButton(translate("rest_button"), sf::IntRect(W / 2 + 2 * s, H - 13 * s, B, 18 * s),
                                          kRestId, FONT_BOLD1_B);
    window->addWidget(rest);
    windows->addBinding(BINDING_CONFIRM, rest, kRestId);

    window->userInts[0] = kRestFirst;
    window->userInts[1] = kRestLongest;
    window->userInts[2] = kRestShortest;
    window->userInts[3] = game->party ? game->party->selected : 0;
}

void ConsumeWindows::startRestFromWindow(Logic& logic, gui::Widget* window) {
    Game* game = logic.game;
    using namespace consume;
    WindowKit* windows = game ? game->windows() : nullptr;
    if (!window || !windows) return;
    Party* party = logic.getParty();
    const int index = window->userInts[3];
    Player* member = party && index >= 0 && size_t(index) < party->members.size() ? party->members[size_t(index)] : nullptr;
    if (member && !member->isDead()) {
        member->action.actionState = ACTION_RESTING;
        member->action.actionTarget = std::clamp(window->userInts[0], kRestShortest, kRestLongest);
        if (member->hasWaypointsLeft()) member->stopMoving(false);
        std::printf("Rest: member %d rests %d turns\n", index, member->action.actionTarget);
    } else {
        std::printf("Rest: member %d is not in the party\n", index);
    }
    logic.refreshAvailableActions(true);
    windows->scheduleForDeletion(window);
}

// --- Events.

bool ConsumeWindows::handleConsumeAndRestEvent(Logic& logic, const gui::Event& event) {
    Game* game = logic.game;
    using namespace consume;
    gui::Widget* source = event.source;
    if (!game || !source) return false;
    if (event.type != gui::EVENT_BUTTON_CLICKED || !source->parent) return false;
    gui::Widget* window = source->parent;
    const bool consumeWindow = window->id == kConsumeWindowId;
    const bool restWindow = window->id == restWindowId();
    if (!consumeWindow && !restWindow) return false;
    switch (source->id) {
    case kPlusId:
    case kMinusId:
        if (consumeWindow) {
            const double offer = window->userDoubles[1];
            double& chosen = window->userDoubles[0];
            chosen += source->id == kPlusId ? kAmountStep : -kAmountStep;
            chosen = std::clamp(chosen, smallestAmount(offer), std::max(offer, 0.0));
        } else {
            int& turns = window->userInts[0];
            if (source->id == kPlusId && turns < window->userInts[1]) ++turns;
            if (source->id == kMinusId && turns > window->userInts[2]) --turns;
        }
        return true;
    case kDrinkId:
    case kEatId:
        if (!consumeWindow) return false;
        consumeChosenAmount(logic, window, source->id == kEatId);
        return true;
    case kRestId:
        if (!restWindow) return false;
        startRestFromWindow(logic, window);
        return true;
    default:
        return false;
    }
}

void ConsumeWindows::openCookingWindow(Logic& logic) {
    Game* game = logic.game;
    if (!game || !game->windows()) return;
    gui::Widget* root = game->windows()->getRootWidget(game->state);
    if (root && root->getWidgetWithID(hash("cookWnd"), true)) return;
    game->windows()->loadScriptedInterface("cooking", true);
}

} // namespace game
