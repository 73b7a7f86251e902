// The merchant: what each town's store stocks and asks, the store table, and buying and selling
// through the transaction window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "towns/Town.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

constexpr int kStoreRoot = 2;
// A mark rather than a quantity: the table shows it as "$", and neither buying nor selling changes
// it. As a number it still serves as the upper limit of a single purchase.
constexpr int32_t kUnlimited = 99999;
constexpr int kFirstStoreType = 1;
// The table walks the types from first to last in this order, which is also the order of its rows.
constexpr int kLastStoreType = 48;
constexpr int kFirstArmour = 28;
constexpr uint16_t kToolBit = 0x1;
// Covers five category bits, 0x2 to 0x20, so one tab gathers all of them. kFoodBits joins 0x40 and
// 0x80 in the same way.
constexpr uint16_t kWeaponBits = 0x3E;
constexpr uint16_t kFoodBits = 0xC0;
constexpr uint16_t kEquipmentBit = 0x100;
constexpr uint16_t kResourceBit = 0x400;
constexpr uint32_t kStockTipShown = 0x2;
constexpr uint32_t kWeaponsTipShown = 0x8;
constexpr float kNoticeDelay = 0.16f;
constexpr int kCloseDialogButton = 141;
constexpr int kAmountText = 9074;
constexpr int kTotalText = 9075;
constexpr int kConfirmButton = 9077;
constexpr int kIncreaseButton = 9078;
constexpr int kDecreaseButton = 9079;
constexpr float kFoodRepeatSeconds = 0.065f;
constexpr float kPieceRepeatSeconds = 0.095f;
// Pieces or units a window trades at once, and the step it moves by, kept in its user integers.
enum TransactionSlot { SLOT_AMOUNT = 0, SLOT_TYPE = 1, SLOT_MODE = 2, SLOT_STEP = 3 };
// GUI sprites of the table's section headers.
constexpr int kArmourHeaderSprite = 99;
constexpr int kWeaponsHeaderSprite = 100;
constexpr int kToolsHeaderSprite = 104;

// What every town's merchant has when a game starts, and asks. Town 1 has no store, town 0's
// opens on the party's first visit; fresh water is always to be had where there is a store.
struct StoreGoods {
    int type;
    double price;
    // One entry for each town, in town order. The price beside it is a single value that
    // setInitialStoreStock gives to every town.
    int32_t stock[kTownCount];
};
// A type without a row here keeps the zero stock and zero price that setInitialStoreStock writes
// first.
const StoreGoods kStoreGoods[] = {
    {1, 12, {4, 0, 6}},      // axe
    {2, 10, {2, 0, 3}},      // machete
    {3, 2, {10, 0, 10}},     // flint
    {4, 6, {3, 0, 4}},       // fishing rod
    {5, 9, {0, 0, 2}},       // saw
    {6, 8, {2, 0, 4}},       // shovel
    {7, 14, {1, 0, 3}},      // pickaxe
    {8, 3, {6, 0, 8}},       // rope
    {9, 40, {0, 0, 1}},      // binoculars
    {10, 4, {5, 0, 6}},      // knife
    {11, 30, {1, 0, 2}},     // sword
    {12, 22, {1, 0, 2}},     // bow
    {13, 45, {0, 0, 1}},     // crossbow
    {14, 80, {0, 0, 1}},     // musket
    {15, 55, {0, 0, 1}},     // great sword
    {16, 28, {0, 0, 2}},     // mace
    {17, 18, {2, 0, 2}},     // spear
    {18, 32, {0, 0, 1}},     // halberd
    {19, 9, {2, 0, 3}},      // dagger
    {20, 38, {0, 0, 1}},     // battle axe
    {21, 1.5, {20, 0, 30}},  // tobacco
    {22, 3, {4, 0, 6}},      // flask
    {23, 25, {1, 0, 2}},     // tent
    {24, 0.2, {kUnlimited, 0, kUnlimited}}, // fresh water
    {25, 0.8, {200, 0, 400}}, // dried meat
    {26, 0.5, {300, 0, kUnlimited}}, // bread
    {27, 0.6, {200, 0, 500}}, // biscuits
    {28, 20, {1, 0, 2}},     // leather armour
    {29, 35, {0, 0, 1}},     // scale armour
    {30, 45, {0, 0, 1}},     // brigandine
    {31, 70, {0, 0, 1}},     // coat of plates
    {32, 65, {0, 0, 1}},     // splinted armour
    {33, 55, {0, 0, 1}},     // mail
    {34, 90, {0, 0, 1}},     // plate
    {46, 0.7, {100, 0, 150}}, // cooked fish
    {47, 0.9, {150, 0, 200}}, // dried fish
    {48, 1.1, {50, 0, 80}},  // cooked meat
};

bool isFoodOrDrink(int type) { return (itemDefinition(type).flags & kFoodBits) != 0; }

// The remembered-row entry of a category mask; -1 for a mask of no group.
int storeGroupOf(uint16_t mask) {
    // The first match wins, so a mask with bits of several groups gets the lowest number. The last
    // tab's mask, 0x200, belongs to none of them and gives -1.
    if (mask & kToolBit) return 0;
    if (mask & kWeaponBits) return 1;
    if (mask & kFoodBits) return 2;
    if (mask & kEquipmentBit) return 3;
    return -1;
}

// "%.1f" for a price with a fraction, else "%d".
std::string priceText(double price) {
    char text[48];
    // A price of 1.5 prints as "1.5" and 12 as "12". The clamp keeps the conversion to int within
    // range, as converting a larger double is undefined.
    if (price != std::trunc(price)) std::snprintf(text, sizeof text, "%.1f", price);
    else std::snprintf(text, sizeof text, "%d", int(std::clamp(price, -2e9, 2e9)));
    return text;
}

std::string wholeText(double value) {
    char text[32];
    // Rounds towards zero, so 28.8 becomes "28". A value that is not a number is turned into 0
    // before the clamp, which needs values it can order.
    std::snprintf(text, sizeof text, "%d", int(std::clamp(std::isnan(value) ? 0.0 : std::trunc(value), -2e9, 2e9)));
    return text;
}

gui::Widget* townRoot(TownHost* host) { return host && host->windows() ? host->windows()->getRootWidget(kStoreRoot) : nullptr; }

gui::Table* storeTable(TownHost* host) {
    gui::Widget* root = townRoot(host);
    return dynamic_cast<gui::Table*>(root ? root->getWidgetWithID(hash("storeTable"), true) : nullptr);
}

gui::Widget* transactionWindow(TownHost* host) {
    gui::Widget* root = townRoot(host);
    return root ? root->getWidgetWithID(hash("transactionWnd"), true) : nullptr;
}

// The store's tabs, left to right: the category each chooses and its pictures when chosen and not.
struct StoreTab {
    uint16_t mask;
    int selected, unselected;
};
// The position in this array is the tab's number less one: showStoreTabs and routeStoreButton both
// build the name "storeTab1" from index 0, and so on to "storeTab5".
constexpr StoreTab kStoreTabs[] = {
    {kToolBit, 21, 22}, {kWeaponBits, 23, 24}, {kFoodBits, 35, 36}, {kEquipmentBit, 37, 38}, {0x200, 80, 81}};

// The chosen category's tab shows itself selected and every other tab not.
void showStoreTabs(TownHost* host, uint16_t mask) {
    gui::Widget* root = townRoot(host);
    gui::Widget* window = root ? root->getWidgetWithID(hash("storeWnd"), true) : nullptr;
    if (!window || !host->townModel().sprites()) return;
    for (size_t tab = 0; tab < std::size(kStoreTabs); ++tab) {
        auto* button = dynamic_cast<gui::Button*>(window->getWidgetWithID(hash("storeTab" + std::to_string(tab + 1)), true));
        const StoreTab& t = kStoreTabs[tab];
        // The whole mask is compared, not single bits, so a tab lights up only if the category is
        // exactly the one it chooses.
        if (button) button->setImage(host->townModel().sprites()->getSprite(t.mask == mask ? t.selected : t.unselected, SPRITES_TOWN));
    }
}

void setNamedText(gui::Widget* window, const char* name, const std::string& text) {
    if (auto* label = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash(name), false))) label->setText(text, 0);
}

} // namespace

// Clears every town and type before filling in the goods, so nothing from an earlier game remains.
// It picks the tools category as well but draws nothing; the table shows it at its next update.
void Town::setInitialStoreStock() {
    for (int t = 0; t < kTownCount; ++t)
        for (int type = 0; type < kTownItemTypes; ++type) {
            stock[t][type] = 0;
            prices[t][type] = 0.0;
        }
    for (const StoreGoods& goods : kStoreGoods)
        for (int t = 0; t < kTownCount; ++t) {
            stock[t][goods.type] = goods.stock[t];
            prices[t][goods.type] = goods.price;
        }
    storeCategory = kToolBit;
}

void Town::setStoreCategory(uint16_t mask) {
    // Stored first, because updateStoreTable reads the category from the member and not from an
    // argument.
    storeCategory = mask;
    showStoreTabs(host, mask);
    updateStoreTable();
}

// Returns true if the id was one of the store's own, so the caller can tell whether the click
// still needs handling.
bool Town::routeStoreButton(int32_t id) {
    if (id == hash("storeBtn")) {
        moveToStore();
        return true;
    }
    if (id == hash("storeBuyBtn") || id == hash("storeSellBtn")) {
        showTransactionWindow(id == hash("storeBuyBtn"));
        return true;
    }
    for (int tab = 0; tab < 5; ++tab) {
        if (id != hash("storeTab" + std::to_string(tab + 1))) continue;
        setStoreCategory(kStoreTabs[tab].mask);
        return true;
    }
    return false;
}

// Rebuilds the whole table from the current town's stock and prices and the party's goods. It has
// to run again after a trade or a change of category, since the rows are copies of those numbers.
void Town::updateStoreTable() {
    gui::Table* table = storeTable(host);
    if (!table || !inTown()) return;
    table->removeAllRows();
    SpriteManager* sprites = model->sprites();
    auto header = [&](int index) { table->addSpriteRow(sprites ? sprites->getSprite(index, SPRITES_GUI) : nullptr); };
    for (int type = kFirstStoreType; type <= kLastStoreType; ++type) {
        const ItemDefinition& item = itemDefinition(type);
        // An item is listed if it shares at least one bit with the category, unless it is a
        // resource, which is kept out whatever else it is.
        if (!(item.flags & storeCategory) || (item.flags & kResourceBit)) continue;
        // These headers stand before type 1 and come after the filter, so they appear only if that
        // type is itself in the category. The weapon test comes first and decides between the two.
        if (type == 1) {
            if (storeCategory & kWeaponBits) header(kWeaponsHeaderSprite);
            else if (storeCategory & kToolBit) header(kToolsHeaderSprite);
        }
        if (type == kFirstArmour) header(kArmourHeaderSprite);
        // The type goes into the row's integer value, from which showTransactionWindow later
        // learns what was selected. The row's position would not do, because headers and filtered
        // items shift it.
        table->addItemIVal(0, translate(item.key), type, 0);
        const int held = countSupplyTypeTotal(type);
        table->addItem(1, held < 1 ? "-" : wholeText(held), 0);
        const int32_t have = stock[townIndex][type];
        // An unlimited stock shows as "$", an empty one as "-", and anything else as its number.
        table->addItem(2, have == kUnlimited ? "$" : have == 0 ? "-" : wholeText(have), 0);
        const double price = prices[townIndex][type];
        table->addItem(3, price == 0.0 ? translate("cost_free") : priceText(price), 0);
    }
    const int group = storeGroupOf(storeCategory);
    // Restores the row remembered for this group; a category without a group starts at the top.
    table->setSelectedRow(group < 0 ? 0 : storeSelectedRows[group]);
    if ((storeCategory & kWeaponBits) && !(shownTips & kWeaponsTipShown) && model->mapNotices()) {
        model->mapNotices()->showInfoMessage(translate("weapons_category_description"), kNoticeDelay);
        // The bit records that the tip has been seen, so choosing weapons again does not repeat
        // it.
        shownTips |= kWeaponsTipShown;
    }
}

namespace {

// The amount's and the total's texts of a transaction window.
void refreshTransactionTexts(const Town& town, gui::Widget* window) {
    const int amount = window->userInts[SLOT_AMOUNT];
    const int type = window->userInts[SLOT_TYPE];
    const bool buying = window->userInts[SLOT_MODE] != 0;
    // Outside a town, or with a type beyond the arrays, the price counts as 0 instead of being
    // read out of range.
    const double price = town.inTown() && type >= 0 && type < kTownItemTypes ? town.prices[town.townIndex][type] : 0.0;
    const std::string units = translate(isFoodOrDrink(type) ? "format_suffix_units" : "format_suffix_pieces");
    if (auto* text = dynamic_cast<gui::Text*>(window->getWidgetWithID(kAmountText, true)))
        text->setText(wholeText(amount) + " " + units, 0);
    // A sale pays four fifths of the price. Three axes at 12 cost 36 to buy and bring 28.8 when
    // sold, shown here as 28, while confirmTransaction adds the full 28.8.
    const double value = buying ? amount * price : amount * price * 0.8;
    if (auto* text = dynamic_cast<gui::Text*>(window->getWidgetWithID(kTotalText, true)))
        text->setText(wholeText(value) + " " + translate("price_suffix_gold"), 0);
}

} // namespace

// What may be traded at most: the merchant's stock when buying, the party's goods when selling.
static int transactionCap(const Town& town, int type, bool buying) {
    // The town must already be known to be valid when buying, as the index is used unchecked; the
    // callers test inTown first.
    if (!buying) return town.countSupplyTypeTotal(type);
    return town.stock[town.townIndex][type];
}

// Checks the selected row and the refusals before loading anything, then fills the window and
// stores the deal in its user integers. changeTransactionAmount and confirmTransaction work from
// those integers, not from the table's selection.
void Town::showTransactionWindow(bool buy) {
    if (!host || !host->windows() || !inTown()) return;
    WindowKit& windows = *host->windows();
    gui::Table* table = storeTable(host);
    if (!table || table->getColumnCount() == 0) return;
    const gui::ListDataItem* row = table->getColumn(0)->getDataSource()->getItemAtIndex(table->getSelectedRow());
    // Rows that are not goods, such as section headers, have to be turned away, so the row must be
    // enabled and carry a valid item type.
    if (!row || !row->enabled || !isItemType(row->iValue1)) return;
    const int type = row->iValue1;
    const bool food = isFoodOrDrink(type);
    const int held = countSupplyTypeTotal(type);
    const char* refusal = nullptr;
    // At most one refusal is given, in this order. Goods the merchant lacks cannot be bought,
    // goods the party lacks cannot be sold, and food or drink cannot be sold even when the party
    // has some.
    if (buy && stock[townIndex][type] == 0) refusal = "merchant_does_not_have_item";
    else if (!buy && held == 0) refusal = "no_item_in_possession";
    else if (!buy && food) refusal = "merchants_are_dicks";
    if (refusal) {
        model->mapNotices()->showInfoMessage(translate(refusal), kNoticeDelay);
        return;
    }

    gui::Window* window = windows.loadInterface("buysellwindow");
    if (!window) return;
    window->id = hash("transactionWnd");
    const sf::Vector2u screen = windows.getScreenSize();
    if (gui::Widget* P = table->parent) {
        int x = P->width / 2 + P->x + P->offsetX - 210;
        int y = P->height + P->y + P->offsetY - 142;
        if (y + 172 > int(screen.y) - 10) y = int(screen.y) - 182;
        // The place is reckoned in unscaled pixels; at any scale the window stays on screen,
        // with the buttons that overhang its lower edge.
        const int overhang = 5 * scaleFactor();
        // The upper limit is applied before the lower one, so a window larger than the screen
        // starts at 0 and its upper left corner stays visible.
        x = std::max(0, std::min(x, int(screen.x) - window->width));
        y = std::max(0, std::min(y, int(screen.y) - window->height - overhang));
        window->setPosition(x, y, true);
    }
    const int s = scaleFactor();
    const int W = window->width, H = window->height;
    window->addWidget(windows.createButton(translate("close_button"), sf::IntRect(W / 2 - 75 * s, H - 13 * s, 72 * s, 18 * s),
                                       hash("closeTransactionWnd"), 3));
    windows.addBinding(BINDING_CLOSE, window, hash("closeTransactionWnd"));
    window->addWidget(windows.createButton(translate(buy ? "buy_button" : "sell_button"),
                                       sf::IntRect(W / 2 + 3 * s, H - 13 * s, 72 * s, 18 * s), kConfirmButton, 3));
    windows.addBinding(BINDING_CONFIRM, window, kConfirmButton);
    window->userInts[SLOT_AMOUNT] = 1;
    window->userInts[SLOT_TYPE] = type;
    window->userInts[SLOT_MODE] = buy ? 1 : 0;
    window->userInts[SLOT_STEP] = 1;

    const double price = prices[townIndex][type];
    setNamedText(window, "itemCost", (price == 0.0 ? translate("cost_free_uc") : priceText(price)) + " GOLD");
    setNamedText(window, "treasureAmount", wholeText(model->mapParty() ? model->mapParty()->treasure : 0.0) + " GOLD");
    std::string stockText;
    if (buy) {
        const int32_t have = stock[townIndex][type];
        // The label beside the "$" says what it means.
        if (have == kUnlimited) setNamedText(window, "stockLbl", translate("transaction_available_unlimited"));
        if (have == kUnlimited) stockText = "$";
        else stockText = wholeText(have) + " " + translate(food ? "buying_stock_units" : "buying_stock_pieces");
    } else {
        stockText = wholeText(held) + " " + translate("selling_owned_pieces");
    }
    setNamedText(window, "stockAmount", stockText);
    // The price shown is the merchant's; a sale pays less, and its total drops the fraction.
    if (!buy) setNamedText(window, "sellNote", translate("transaction_selling_note"));
    setNamedText(window, "itemName", translate(itemDefinition(type).key));
    if (gui::Widget* background = window->getWidgetWithID(hash("itemBg"), false)) {
        SpriteRecord* picture = model->sprites() ? model->sprites()->getSprite(type, SPRITES_INVENTORY) : nullptr;
        background->addWidget(windows.createImage(s, s, picture));
    }
    for (auto [name, id] : {std::pair{"increase", kIncreaseButton}, std::pair{"decrease", kDecreaseButton}}) {
        auto* button = dynamic_cast<gui::Button*>(window->getWidgetWithID(hash(name), false));
        if (!button) continue;
        // The layout's named widgets get fixed numeric ids here. The texts are renamed the same
        // way below, and refreshTransactionTexts finds them by those numbers, so this must come
        // before its first call.
        button->id = id;
        button->autoRepeat = true;
        button->repeatInterval = food ? kFoodRepeatSeconds : kPieceRepeatSeconds;
    }
    if (gui::Widget* amount = window->getWidgetWithID(hash("amount"), false)) amount->id = kAmountText;
    if (gui::Widget* total = window->getWidgetWithID(hash("totalCost"), false)) total->id = kTotalText;
    if (food) {
        // Food and drink are traded five units at a time, other goods piece by piece.
        window->userInts[SLOT_STEP] = 5;
        window->userInts[SLOT_AMOUNT] = 5;
    }
    // The opening amount is held within what can be traded. With 3 units of bread in stock, the 5
    // set above becomes 3.
    window->userInts[SLOT_AMOUNT] =
        std::max(0, std::min(window->userInts[SLOT_AMOUNT], transactionCap(*this, type, buy)));
    refreshTransactionTexts(*this, window);
    if (!(shownTips & kStockTipShown)) {
        if (gui::Window* tip = model->mapNotices()->showInfoMessage(translate("merchant_stock_tip"), kNoticeDelay))
            tip->setY(int(0.15 * screen.y), true);
        shownTips |= kStockTipShown;
    }
}

void Town::closeTransactionWindow() {
    if (gui::Widget* window = transactionWindow(host)) host->windows()->scheduleForDeletion(window);
}

// The amount is a reference into the window, so the change is stored there for confirmTransaction.
// With a step of 5 and a stock of 12, going up gives 5, 10, 12; going down from there gives 7,
// then 2, and stops, because an amount not above the step is left alone.
void Town::changeTransactionAmount(bool up) {
    gui::Widget* window = transactionWindow(host);
    if (!window || !inTown()) return;
    int& amount = window->userInts[SLOT_AMOUNT];
    const int step = window->userInts[SLOT_STEP];
    if (up) amount += step;
    else if (amount > step) amount -= step;
    const int type = window->userInts[SLOT_TYPE];
    if (type < 0 || type >= kTownItemTypes) return;
    // Applied after each change, so holding the button down cannot carry the amount beyond the
    // stock or the party's goods.
    amount = std::min(amount, transactionCap(*this, type, window->userInts[SLOT_MODE] != 0));
    refreshTransactionTexts(*this, window);
}

// Carries out the deal stored in the window. A purchase passes its checks on gold and space before
// anything is changed, so a refusal leaves the window open and both sides as they were.
void Town::confirmTransaction() {
    gui::Widget* window = transactionWindow(host);
    if (!window || !inTown() || !model->mapParty()) return;
    const int amount = window->userInts[SLOT_AMOUNT];
    const int type = window->userInts[SLOT_TYPE];
    if (!isItemType(type) || amount <= 0) return;
    int32_t& have = stock[townIndex][type];
    const double price = prices[townIndex][type];
    Party& party = *model->mapParty();
    if (window->userInts[SLOT_MODE] != 0) {
        const double cost = amount * price;
        // The party must have more than the cost; exactly the cost is refused.
        if (!(party.treasure > cost)) {
            model->mapNotices()->showInfoMessage(translate("not_enough_gold"), kNoticeDelay);
            return;
        }
        // A save keeps the first 128 goods of the supplies: a purchase that would not all be
        // kept is refused whole.
        Inventory& goods = supplies[townIndex];
        const bool joinsStack = isFoodOrDrink(type) && goods.getItemOfType(type);
        // A stack of food or drink needs one new slot at most, whatever the amount, while other
        // goods need one each. With 126 items kept, two ropes still fit and three are refused.
        const size_t needed = isFoodOrDrink(type) ? (joinsStack ? 0 : 1) : size_t(amount);
        if (goods.items.size() + needed > size_t(Inventory::kSlotCount)) {
            model->mapNotices()->showInfoMessage(translate("not_enough_space"), kNoticeDelay);
            return;
        }
        party.treasure -= cost;
        // The returned count is not needed, because the space check above has shown that the whole
        // amount fits.
        addBoughtGoods(type, amount);
        // An unlimited stock must keep its exact value, or it would turn into an ordinary number.
        // The sale below follows the same rule.
        if (have != kUnlimited) have -= amount;
        closeTransactionWindow();
        updateStoreTable();
        host->windows()->triggerButtonClickEvent(kCloseDialogButton);
        return;
    }
    party.treasure += amount * 0.8 * price;
    party.removeResource(type, amount);
    if (have != kUnlimited) have += amount;
    closeTransactionWindow();
    // Comes after the goods and the stock have changed, so the rows show the new counts.
    updateStoreTable();
}

// Puts goods into the current town's supplies without touching gold or the merchant's stock, and
// returns how many were really added. That is less than asked for if the supplies fill up.
int Town::addBoughtGoods(int type, int amount) {
    if (!inTown() || !isItemType(type) || amount <= 0) return 0;
    Inventory& goods = supplies[townIndex];
    if (isFoodOrDrink(type)) {
        if (InventoryItem* stack = goods.getItemOfType(type)) {
            // Joining a stack takes no slot, so this works even when the supplies are full. The
            // new amount is built on usableAmount, not on the raw param3.
            stack->param3 = float(stack->usableAmount() + amount);
            return amount;
        }
        if (goods.items.size() >= size_t(Inventory::kSlotCount)) return 0;
        // A new stack carries the whole amount in a single item, whereas the loop below creates
        // one item for each piece.
        goods.addItem(createInventoryItem(type, 0, 0, amount, 100.0), false);
        return amount;
    }
    int added = 0;
    // The limit is tested before each piece, so a long order stops at the last free slot and the
    // pieces already added stay.
    while (added < amount && goods.items.size() < size_t(Inventory::kSlotCount)) {
        goods.addItem(createInventoryItem(type, 0, 0, 0.0, 100.0), false);
        ++added;
    }
    return added;
}

} // namespace game
