// The members' meals; see Meals.h.
#include "exploration/rules/Meals.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/text/CheckedFormat.h"
#include "core/text/StringUtils.h"
#include "exploration/Logic.h"
#include "exploration/items/ContainerItems.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"

namespace game {

namespace {

// How a member takes its meal: out in the open it waits longer and eats more at once than
// when a campsite or a ship keeps it sheltered.
struct MealRule {
    double drinkBelow; // drinks when the water level is at or below this
    double draught;    // what one drink takes from the source
    double eatBelow;   // eats when the food level is at or below this
    double largestMeal;
};
constexpr MealRule kMealInTheOpen{20.0, 3.0, 25.0, 4.5};
constexpr MealRule kMealSheltered{40.0, 2.5, 35.0, 3.0};

constexpr int kMealSoundBank = SOUND_BANK_EFFECTS;
constexpr float kDrinkSoundVolume = 8.0f;
constexpr float kEatSoundVolume = 22.0f;

// Spices are herbs of kind 1: they sting, so nobody eats them unasked.
constexpr int kSpicesKind = 1;

void playMealSound(Game* game, int number, float volume) {
    if (game && game->soundManager) game->soundManager->playSound(number, kMealSoundBank, volume);
}

void notifyMeal(Game* game, const std::string& text, int icon) {
    MapNotices* notices = game ? game->mapNotices() : nullptr;
    if (!notices) return;
    SpriteRecord* sprite = game->spriteManager ? game->spriteManager->getSprite(icon, SPRITES_NOTIFICATIONS) : nullptr;
    notices->addNotificationText(text, sprite);
}

} // namespace

void Meals::eatAndDrink(Logic& logic, Player* member) {
    Game* game = logic.game;
    if (!game || !member || !member->params || !member->inventory) return;
    if (member->action.actionState == ACTION_COOKING) return;
    // The dead stay in the party until dismissed; they must not go on emptying its stores.
    if (member->isDead()) return;
    SPlayerParameters& p = *member->params;
    Inventory* own = member->inventory;

    // Where the meal comes from: the campsite's storage or the ship's cargo when the member
    // is in one (its own pack when that place has gone), else its pack.
    const bool sheltered = p.campID != -1 || p.vesselID != -1;
    Inventory* source = own;
    if (Inventory* store = ContainerItems::storeAround(logic, *member)) source = store;
    const MealRule& rule = sheltered ? kMealSheltered : kMealInTheOpen;
    const std::string name = p.getName();

    if (p.water <= rule.drinkBelow) {
        // The first water found is the one drunk from, even when it holds too little: the
        // member does not hunt through every container for a full draught.
        InventoryItem* water = source->findItemOfType(ITEM_TYPE_FRESH_WATER);
        if (!water) water = source->findItemOfType(ITEM_TYPE_FLASK);
        if (!water) water = own->findItemOfType(ITEM_TYPE_FLASK);
        if (water && water->usableAmount() >= rule.draught) {
            notifyMeal(game, formatTranslated("notification_drink", "sf", name.c_str(), rule.draught),
                       NOTIFICATION_ICON_DRINK);
            member->drink(water, rule.draught);
            playMealSound(game, SOUND_DRINK, kDrinkSoundVolume);
            logic.hudDirty = 1;
            logic.inventoryDirty = 1;
        }
    }

    if (p.food <= rule.eatBelow) {
        std::vector<InventoryItem*> food = source->getItemsWithCategory(ITEM_FLAG_FOOD, ITEM_FLAG_RAW);
        if (food.empty() && source != own) food = own->getItemsWithCategory(ITEM_FLAG_FOOD, ITEM_FLAG_RAW);
        food.erase(std::remove_if(food.begin(), food.end(),
                                  [](const InventoryItem* item) {
                                      return item->type == ITEM_TYPE_HERBS && item->param1 == kSpicesKind;
                                  }),
                   food.end());
        if (!food.empty()) {
            InventoryItem* item = food[size_t(std::rand()) % food.size()];
            const double meal = std::min(rule.largestMeal, item->usableAmount());
            if (meal > 0.0) {
                // What the notification names is read now: an eaten-up item is gone after.
                const std::string what = utf8ToLower(translate(itemDefinition(item->type).key));
                member->eat(item, meal);
                Inventory* holder = item->owner;
                if (!(item->param3 > 0.0f) && holder && holder->indexOf(item) >= 0) {
                    holder->removeItem(item);
                    delete item;
                    // The member's slots may have pointed at it; the frame only checks the
                    // selected member's, and this one may not be selected.
                    member->validateEquipment();
                }
                playMealSound(game, SOUND_EAT, kEatSoundVolume);
                logic.hudDirty = 1;
                logic.inventoryDirty = 1;
                notifyMeal(game, formatTranslated("notification_eat", "sfs", name.c_str(), meal, what.c_str()),
                           NOTIFICATION_ICON_EAT);
            }
        }
    }
}

} // namespace game
