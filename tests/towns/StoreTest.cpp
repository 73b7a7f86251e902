// The merchant: the store table of each category, the transaction window's refusals, steps and
// caps, buying and selling, the goods that go into the town's supplies, and the store's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TownShopsFixture.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Table.h"
#include "map/items/Inventory.h"
#include "map/party/Player.h"

namespace {

using namespace game;

// Works the merchant's window the way a player does: choose a category, select a row, open the
// transaction window, change the amount and confirm. The fixture loads the store layout once per
// test and keeps its table; the tests then set stock, prices, supplies and treasure directly and
// read the effect from the table cells, the transaction window and the town. Stock, prices and
// supplies are all used at index 2. The table is a snapshot, so a change made by hand shows only
// after updateStoreTable, which openFor calls first.
constexpr int kAxe = 1, kSaw = 5, kWater = 24, kBread = 26;

class Store : public ::testing::Test, public townshops::TownShopsGame {
protected:
    Store() : TownShopsGame(1) {}
    void SetUp() override {
        setUp();
        ASSERT_NE(gui->loadInterface("store"), nullptr);
        table = dynamic_cast<gui::Table*>(townWindow("storeTable"));
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override { tearDown(); }

    std::string cell(int column, int row) {
        const gui::ListDataItem* item = table->getColumn(column)->getDataSource()->getItemAtIndex(row);
        return item ? item->title : "<none>";
    }
    // Column 0 carries the item type in iValue1. Rows that are not enabled are passed over, so a
    // header row is not taken for an item; -1 means the type is not on offer in the current
    // category.
    int rowOf(int type) {
        for (int row = 0; row < table->getColumn(0)->getDataSource()->countItems(); ++row)
            if (table->getColumn(0)->getDataSource()->getItemAtIndex(row)->iValue1 == type &&
                table->getColumn(0)->getDataSource()->getItemAtIndex(row)->enabled)
                return row;
        return -1;
    }
    // Refreshes the table before selecting, because the row of a type depends on the category and
    // the stock just set. A refusal opens no window, so the result is then null.
    gui::Widget* openFor(int type, bool buy) {
        town->updateStoreTable();
        table->setSelectedRow(rowOf(type));
        town->showTransactionWindow(buy);
        return townWindow("transactionWnd");
    }
    // Adds separate pieces, each taking a slot of its own; the limit of 128 goods is tested by
    // filling slots this way.
    void addPieces(Inventory& inventory, int type, int count) {
        for (int i = 0; i < count; ++i) inventory.addItem(createInventoryItem(type, 0, 0, 0.0, 100.0));
    }
    // Whether an information message with the translated text is shown anywhere.
    bool noticeShown(const char* key) {
        const std::string text = translate(key);
        // The notice may hang under any of the GUI's roots, so all fourteen are searched, skipping
        // those that do not exist.
        for (int root = 0; root < 14; ++root)
            if (gui::Widget* r = gui->getRootWidget(root))
                if (findText(r, text)) return true;
        return false;
    }
    // Searches the widget and everything below it. Children waiting for removal are skipped, so a
    // notice that was already closed does not count as shown.
    static bool findText(gui::Widget* widget, const std::string& text) {
        // The message window breaks its text into lines.
        if (auto* t = dynamic_cast<gui::Text*>(widget)) {
            std::string shown = t->text;
            for (char& c : shown)
                if (c == '\n') c = ' ';
            if (shown == text) return true;
        }
        for (gui::Widget* child : widget->children)
            if (!child->pendingRemoval && findText(child, text)) return true;
        return false;
    }

    static std::string totalText(gui::Widget* window) {
        auto* text = dynamic_cast<gui::Text*>(window->getWidgetWithID(9075, true));
        return text ? text->text : "<none>";
    }

    gui::Table* table = nullptr;
};

TEST_F(Store, TableOfEachCategory) {
    struct Case {
        uint16_t mask;
        const char* header; // the first row's sprite: "tools", "weapons", "armour" or ""
        int firstType;
        int selected;
    };
    // The row last selected is remembered per category: index 0 belongs to the tools, index 2 to
    // mask 0xC0. The table must come back with rows 3 and 2 selected there.
    town->storeSelectedRows[0] = 3;
    town->storeSelectedRows[2] = 2;
    const Case cases[] = {{0x1, "tools", kAxe, 3}, {0x3E, "weapons", kAxe, 1}, {0xC0, "", kWater, 2},
                          {0x200, "armour", 28, 0}, {0x100, "", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        town->storeCategory = c.mask;
        town->updateStoreTable();
        // An empty string in the case means a table without a header. The header takes row 0 and
        // moves the first item to row 1; without it the items start at row 0.
        const bool header = *c.header != 0;
        EXPECT_EQ(table->spriteRows.empty(), !header);
        if (header) {
            EXPECT_EQ(table->spriteRows.front().row, 0);
            const int sprite = std::string(c.header) == "tools" ? 104 : std::string(c.header) == "weapons" ? 100 : 99;
            EXPECT_EQ(table->spriteRows.front().sprite, g.spriteManager->getSprite(sprite, SPRITES_GUI));
        }
        const gui::ListDataItem* first = table->getColumn(0)->getDataSource()->getItemAtIndex(header ? 1 : 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->iValue1, c.firstType);
        EXPECT_EQ(table->getSelectedRow(), c.selected);
        // No resource is ever offered.
        for (int row = 0; row < table->getColumn(0)->getDataSource()->countItems(); ++row) {
            const int type = table->getColumn(0)->getDataSource()->getItemAtIndex(row)->iValue1;
            // Bit 0x400 marks a resource. The check covers every row, since one could slip in
            // through the other category bits of its flags.
            EXPECT_EQ(itemDefinition(type).flags & 0x400, 0) << type;
        }
    }
    // The weapons tip was shown once, with the first weapons table.
    EXPECT_EQ(town->shownTips & 0x8, 0x8u);
}

// The axe and the saw take the opposite extremes: a stock of 99999 reads "$" and one of 0 reads
// "-", while a price of 0 becomes the word for free. A price shows its decimals only when it has
// some, 12.5 but then 12.
TEST_F(Store, CellsShowHoldingsStockAndPrice) {
    addPieces(town->supplies[2], kAxe, 2);
    town->stock[2][kSaw] = 0;
    town->stock[2][kAxe] = 99999;
    town->prices[2][kSaw] = 0.0;
    town->prices[2][kAxe] = 12.5;
    town->storeCategory = 0x1;
    town->updateStoreTable();
    EXPECT_EQ(cell(1, rowOf(kAxe)), "2");
    EXPECT_EQ(cell(2, rowOf(kAxe)), "$");
    EXPECT_EQ(cell(3, rowOf(kAxe)), "12.5");
    EXPECT_EQ(cell(1, rowOf(kSaw)), "-");
    EXPECT_EQ(cell(2, rowOf(kSaw)), "-");
    EXPECT_EQ(cell(3, rowOf(kSaw)), translate("cost_free"));
    town->prices[2][kAxe] = 12.0;
    town->stock[2][kAxe] = 4;
    town->updateStoreTable();
    EXPECT_EQ(cell(2, rowOf(kAxe)), "4");
    EXPECT_EQ(cell(3, rowOf(kAxe)), "12");
}

// Every case has its own reason: the merchant has no saw left, the only saw of the party is in a
// member's inventory, and bread is owned (20 in the supplies) but the merchant will not take it.
TEST_F(Store, OpeningRefusals) {
    Player* member = g.party->addMember(0);
    ASSERT_NE(member->inventory, nullptr);
    addPieces(*member->inventory, kSaw, 1);
    town->supplies[2].addItem(createInventoryItem(kBread, 0, 0, 20.0, 100.0));
    town->stock[2][kSaw] = 0;
    struct Case {
        int type;
        bool buy;
        const char* notice;
    };
    const Case cases[] = {{kSaw, true, "merchant_does_not_have_item"},
                          // What a member carries is not counted as holdings.
                          {kSaw, false, "no_item_in_possession"},
                          {kBread, false, "merchants_are_dicks"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // The mask joins the tools (0x1) with 0xC0 and 0x100, so saw and bread are both in the
        // table and one category serves all three cases.
        town->storeCategory = 0x1C1;
        EXPECT_EQ(openFor(c.type, c.buy), nullptr);
        EXPECT_TRUE(noticeShown(c.notice));
    }
    // A header row is no item: nothing opens.
    town->storeCategory = 0x1;
    town->updateStoreTable();
    table->setSelectedRow(0);
    town->showTransactionWindow(true);
    EXPECT_EQ(townWindow("transactionWnd"), nullptr);
}

// The treasure has to exceed the cost: 12 gold do not buy one axe at 12. The refusal must leave
// gold, stock and both windows as they were.
TEST_F(Store, BuyingNeedsMoreGoldThanTheCost) {
    town->stock[2][kAxe] = 6;
    town->prices[2][kAxe] = 12.0;
    g.party->treasure = 12.0;
    town->storeCategory = 0x1;
    gui::Widget* window = openFor(kAxe, true);
    ASSERT_NE(window, nullptr);
    // In this window userInts[0] is the amount and userInts[3] the step, 1 for tools and 5 for
    // food; userInts[2] is 1 when buying and 0 when selling.
    EXPECT_EQ(window->userInts[0], 1);
    EXPECT_EQ(window->userInts[3], 1);
    // A dialog window over the store, which a purchase closes through its button 141.
    gui::Widget* dialog = gui->showOkayBox(nullptr, "Merchant", "Welcome", game::WINDOW_BOTTOM_THIRD);
    ASSERT_NE(dialog, nullptr);
    town->confirmTransaction();
    EXPECT_TRUE(noticeShown("not_enough_gold"));
    EXPECT_EQ(g.party->treasure, 12.0);
    EXPECT_EQ(town->stock[2][kAxe], 6);
    EXPECT_FALSE(window->pendingRemoval);
    EXPECT_FALSE(dialog->pendingRemoval) << "a refused purchase closes nothing";

    g.party->treasure = 40.0;
    town->changeTransactionAmount(true);
    town->changeTransactionAmount(true);
    EXPECT_EQ(window->userInts[0], 3);
    EXPECT_EQ(totalText(window), "36 " + translate("price_suffix_gold"));
    town->confirmTransaction();
    // Three axes at 12 cost 36, which leaves 4 of the 40 gold and 3 of the 6 in stock.
    EXPECT_EQ(g.party->treasure, 4.0);
    EXPECT_EQ(town->stock[2][kAxe], 3);
    // Three separate pieces in the town's supplies.
    EXPECT_EQ(town->supplies[2].items.size(), 3u);
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_TRUE(dialog->pendingRemoval) << "the purchase clicks the dialog's close button";
    // Nothing in the test refreshes the table after the purchase, so confirmTransaction has to do
    // it for the new holdings to appear.
    EXPECT_EQ(cell(1, rowOf(kAxe)), "3");
}

TEST_F(Store, FoodStepsByFiveAndStacks) {
    town->stock[2][kBread] = 99999;
    town->prices[2][kBread] = 0.5;
    town->supplies[2].addItem(createInventoryItem(kBread, 0, 0, 4.0, 100.0));
    g.party->treasure = 100.0;
    town->storeCategory = 0xC0;
    gui::Widget* window = openFor(kBread, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->userInts[0], 5);
    EXPECT_EQ(window->userInts[3], 5);
    // From 5 a step down would reach 0, so the amount stays. From 7, set by hand below, it goes to
    // 2: what is prevented is an amount of nothing, not one below the step.
    town->changeTransactionAmount(false);
    EXPECT_EQ(window->userInts[0], 5);
    window->userInts[0] = 7;
    town->changeTransactionAmount(false);
    EXPECT_EQ(window->userInts[0], 2);
    window->userInts[0] = 10;
    town->confirmTransaction();
    // A stock of 99999 stands for one that never runs out, so selling from it does not lower it.
    EXPECT_EQ(town->stock[2][kBread], 99999);
    ASSERT_EQ(town->supplies[2].items.size(), 1u);
    // The 10 rations bought join the 4 already there: one item whose param3 is 14, not a second
    // stack.
    EXPECT_FLOAT_EQ(town->supplies[2].items[0]->param3, 14.0f);
    // A small stock caps the first amount.
    frame();
    // With three in stock the first amount is 3 instead of the usual 5, and a step up cannot pass
    // it.
    town->stock[2][kBread] = 3;
    window = openFor(kBread, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->userInts[0], 3);
    town->changeTransactionAmount(true);
    EXPECT_EQ(window->userInts[0], 3);
}

TEST_F(Store, TheSuppliesKeepAtMost128Goods) {
    struct Case {
        int held;
        int amount;
        bool bought;
    };
    // A purchase is taken whole or not at all: 127 + 2 would be 129, so not even the one axe that
    // fits is bought. 127 + 1 reaches 128 exactly and goes through.
    const Case cases[] = {{128, 1, false}, {127, 2, false}, {127, 1, true}, {0, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " + " << c.amount);
        town->supplies[2].clear();
        addPieces(town->supplies[2], kSaw, c.held);
        town->stock[2][kAxe] = 10;
        g.party->treasure = 1000.0;
        town->storeCategory = 0x1;
        gui::Widget* window = openFor(kAxe, true);
        ASSERT_NE(window, nullptr);
        // Written directly into the window, so the case does not depend on how the buttons step.
        window->userInts[0] = c.amount;
        town->confirmTransaction();
        EXPECT_EQ(int(town->supplies[2].items.size()), c.bought ? c.held + c.amount : c.held);
        // An axe costs 12 here, so five of them leave 1000 - 60 = 940 gold.
        EXPECT_EQ(g.party->treasure, c.bought ? 1000.0 - 12.0 * c.amount : 1000.0);
        EXPECT_EQ(town->stock[2][kAxe], c.bought ? 10 - c.amount : 10);
        if (!c.bought) EXPECT_TRUE(noticeShown("not_enough_space"));
        // A refused purchase leaves its window open. It is removed by hand and a frame is run, so
        // that the next round finds only its own.
        gui->scheduleForDeletion(window);
        frame();
    }
    // addBoughtGoods itself stops at the last slot, and a food stack still grows there.
    town->supplies[2].clear();
    addPieces(town->supplies[2], kSaw, 126);
    town->supplies[2].addItem(createInventoryItem(kBread, 0, 0, 5.0, 100.0));
    // 126 saws and a bread stack fill 127 slots. Of three axes one gets the last slot, and the
    // return value is the number added. Bread then still grows its stack by 5, while water has
    // neither a stack nor a slot and adds 0.
    EXPECT_EQ(town->addBoughtGoods(kAxe, 3), 1);
    EXPECT_EQ(town->addBoughtGoods(kBread, 5), 5);
    EXPECT_EQ(town->addBoughtGoods(kWater, 5), 0);
    EXPECT_EQ(town->supplies[2].items.size(), 128u);
}

TEST_F(Store, SellingPaysFourFifthsAndTakesFromMembersFirst) {
    Player* member = g.party->addMember(0);
    ASSERT_NE(member->inventory, nullptr);
    // A new member may already carry something, so the count is taken before the axe is added and
    // compared after the sale.
    const size_t carried = member->inventory->items.size();
    addPieces(*member->inventory, kAxe, 1);
    addPieces(town->supplies[2], kAxe, 2);
    town->stock[2][kAxe] = 5;
    town->prices[2][kAxe] = 10.0;
    g.party->treasure = 0.0;
    town->storeCategory = 0x1;
    gui::Widget* window = openFor(kAxe, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->userInts[2], 0);
    town->changeTransactionAmount(true);
    town->changeTransactionAmount(true);
    // The amount starts at 1 and is raised twice, but stops at 2, the pieces in the supplies. The
    // axe the member carries does not raise this limit.
    EXPECT_EQ(window->userInts[0], 2); // the holdings in town and aboard
    EXPECT_EQ(totalText(window), "16 " + translate("price_suffix_gold"));
    town->confirmTransaction();
    EXPECT_DOUBLE_EQ(g.party->treasure, 16.0);
    EXPECT_EQ(town->stock[2][kAxe], 7);
    EXPECT_EQ(member->inventory->items.size(), carried);
    // Two axes are sold: the member's goes first and one comes from the supplies, so one of the
    // two there is left. The member is back at the count from before.
    EXPECT_EQ(town->supplies[2].items.size(), 1u);
}

// The window says in words what its figures leave open: the store's "$" is a stock that never
// runs out (under the table, and beside the "$" when buying such goods), and a sale's total is
// four fifths of the price shown, cut to whole gold (a note shown only when selling).
TEST_F(Store, TheWindowsSayWhatTheirFiguresMean) {
    gui::Widget* store = townWindow("storeWnd");
    ASSERT_NE(store, nullptr);
    const std::string legend = textOf(store, "storeLegend");
    EXPECT_EQ(legend, translate("store_unlimited_legend"));
    EXPECT_EQ(legend.find('$'), 0u) << legend;
    g.party->treasure = 1000.0;
    addPieces(town->supplies[2], kAxe, 1);
    town->prices[2][kAxe] = 3.0;
    // A null stock or total is not checked in that case, while an empty note demands an empty
    // text. Selling an axe at 3 gives 3 * 0.8 = 2.4, shown as 2 gold; buying it shows the full 3.
    const struct {
        int type;
        bool buy;
        const char* stock, *stockLabel, *note, *total;
    } cases[] = {
        {kWater, true, "$", "transaction_available_unlimited", "", nullptr},
        {kAxe, true, nullptr, "transaction_available", "", "3 gold"},
        {kAxe, false, "1 owned", "transaction_available", "transaction_selling_note", "2 gold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.buy ? " buying" : " selling"));
        // Keeps the ten category bits of the item's flags and drops the higher ones, so the table
        // opens in the category the item belongs to.
        town->storeCategory = itemDefinition(c.type).flags & 0x3FF;
        gui::Widget* window = openFor(c.type, c.buy);
        ASSERT_NE(window, nullptr);
        if (c.stock) EXPECT_EQ(textOf(window, "stockAmount"), c.stock);
        EXPECT_EQ(textOf(window, "stockLbl"), translate(c.stockLabel));
        EXPECT_EQ(textOf(window, "sellNote"), *c.note ? translate(c.note) : "");
        if (c.total) EXPECT_EQ(totalText(window), c.total);
        town->closeTransactionWindow();
        frame();
    }
    // The note's wording is tied to the rate: a text that no longer names 80% fails here even if
    // it is displayed correctly.
    EXPECT_NE(translate("transaction_selling_note").find("80%"), std::string::npos);
}

TEST_F(Store, ButtonsOfTheStore) {
    const struct {
        const char* tab;
        uint16_t mask;
        int selected, unselected; // the tab's pictures
    } tabs[] = {{"storeTab1", 0x1, 21, 22},
                {"storeTab2", 0x3E, 23, 24},
                {"storeTab3", 0xC0, 35, 36},
                {"storeTab4", 0x100, 37, 38},
                {"storeTab5", 0x200, 80, 81}};
    // Gives null when the tab is not a button or its content is no image, so the comparison with
    // the expected sprite fails instead of crashing.
    auto picture = [&](const char* tab) -> const SpriteRecord* {
        auto* button = dynamic_cast<gui::Button*>(townWindow(tab));
        auto* image = button ? dynamic_cast<gui::Image*>(button->content) : nullptr;
        return image ? image->sprite : nullptr;
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        // The method returns true when the id was one of the store's buttons and was dealt with.
        EXPECT_TRUE(town->routeStoreButton(hash(t.tab)));
        EXPECT_EQ(town->storeCategory, t.mask);
        EXPECT_GT(table->getColumn(0)->getDataSource()->countItems(), 0);
        // The clicked tab alone shows itself chosen.
        for (const auto& other : tabs) {
            // Both references point into the same array, so equal addresses mean the tab that was
            // just clicked.
            const int expected = &other == &t ? other.selected : other.unselected;
            EXPECT_EQ(picture(other.tab), g.spriteManager->getSprite(expected, SPRITES_TOWN)) << other.tab;
        }
    }
    town->storeCategory = 0x1;
    town->updateStoreTable();
    table->setSelectedRow(rowOf(kAxe));
    g.party->treasure = 5.0;
    EXPECT_TRUE(town->routeStoreButton(hash("storeBuyBtn")));
    gui::Widget* window = townWindow("transactionWnd");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->userInts[2], 1);
    EXPECT_EQ(textOf(window, "itemName"), translate("item_axe"));
    EXPECT_EQ(textOf(window, "treasureAmount"), "5 GOLD");
    town->closeTransactionWindow();
    EXPECT_TRUE(window->pendingRemoval);
    frame();
    // Without an axe in the supplies the sale would be refused. The row chosen for the purchase is
    // not selected again, so selling works on the selection that remained.
    addPieces(town->supplies[2], kAxe, 1);
    EXPECT_TRUE(town->routeStoreButton(hash("storeSellBtn")));
    window = townWindow("transactionWnd");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->userInts[2], 0);
    EXPECT_TRUE(town->routeStoreButton(hash("storeBtn")));
    // The id of the window itself is no button, so it is not handled and the caller learns that
    // from false.
    EXPECT_FALSE(town->routeStoreButton(hash("storeWnd")));
}

} // namespace
