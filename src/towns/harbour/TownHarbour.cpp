// The harbour menu pinned over the town picture, the menus a camera move opens, and the goods
// that follow a party travelling by scheduled ship.
#include <cstdio>

#include "core/Helpers.h"
#include "core/persistence/VarStore.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "core/SharedTables.h"
#include "map/items/Inventory.h"
#include "map/items/ItemRules.h"
#include "towns/Town.h"
#include "towns/harbour/TownHarbourParts.h"
#include "world/WorldInstance.h"

namespace game {

using namespace harbour;

namespace {

// Builds the harbour menu for the current town and, separately, moves stored goods from one town's
// supplies to another's. The menu is put together as a window of image buttons with labels, a
// header row and an arrow, then added to the root and, when there is a world instance, pinned to
// that town's harbour position. The transfer works on the supplies array, indexed by town, and
// leaves behind what the target has no slot for.
constexpr int kDocksButtonImage = 5, kScheduleButtonImage = 47, kShipwrightButtonImage = 48, kGreyedImage = 74;
constexpr int kMenuArrowImage = 149; // gui group
constexpr int kPinBottomCentre = 7;
constexpr int kShipwrightTown = 1;
constexpr int kHarbourMasterTown = 2;

} // namespace

void Town::showHarbourMenu() {
    if (!host || !host->windows() || !inTown()) return;
    WindowKit& g = *host->windows();
    const int s = scaleFactor();
    const int t = townIndex;
    const bool shipwright = t == kShipwrightTown;
    // Two buttons end at 107, three at 160; the margin matches the left one.
    const int width = (shipwright ? 173 : 120) * s;
    const int height = 90 * s;
    gui::Window* window = g.createWindow(sf::IntRect(0, 0, width, height), 0, "", hash("harbourMenu"));

    struct Entry {
        const char* name;
        int image;
        const char* label;
    };
    const Entry entries[3] = {{"showDocksBtn", kDocksButtonImage, "harbour_docks"},
                              {"showScheduleBtn", kScheduleButtonImage, "harbour_schedule_charter"},
                              {"showShipwrightBtn", kShipwrightButtonImage, "harbour_shipwright"}};
    gui::Button* schedule = nullptr;
    // Columns are 53 units apart, so the buttons start at x 10, 63 and 116 before scaling. Only
    // the shipwright town reaches the third entry, so the order of the array matters.
    for (int i = 0; i < (shipwright ? 3 : 2); ++i) {
        const int x = (10 + 53 * i) * s;
        gui::Button* button = g.createImageButton(townSprite(host, entries[i].image), x, 22 * s, 44 * s, 45 * s,
                                                  hash(entries[i].name));
        window->addWidget(button);
        if (i == 1) schedule = button;
        gui::Text* label = g.createStyledText(3, gui::FONT_SMALL, sf::IntRect(x, 69 * s, 44 * s, 17 * s), "", -1,
                                              gui::TEXT_ALIGN_CENTER);
        label->setText(translate(entries[i].label), gui::TEXT_UPPER_CASE);
        window->addWidget(label);
    }
    gui::List* title = g.createList(4 * s, 5 * s, width - 8 * s, 6, nullptr, gui::LIST_STYLE_ARROW_BUTTONS);
    gui::ListDataItem* row = title->getDataSource()->addItemIVal(translate("town_location_harbour"), 0, 0);
    if (row) row->special = gui::kHeaderRow;
    // The list is created with a token height of 6; its real height is set here from the row
    // height plus 2 units.
    title->setHeight(title->rowHeight * s + 2 * s, true);
    window->addWidget(title);
    window->addWidget(g.createImage(width / 2 - 5 * s, height - 3 * s, guiSprite(host, kMenuArrowImage)));
    // In this town the schedule button stays disabled until harbmasterale is true, and a missing
    // variable store counts as false.
    if (t == kHarbourMasterTown && schedule && !(model->variables() && model->variables()->getBool("harbmasterale"))) {
        schedule->setIsEnabled(false);
        window->addWidget(g.createImage(schedule->x, schedule->y, townSprite(host, kGreyedImage)));
    }
    if (!model->worldInstance()) {
        g.getRootWidget(-1)->addWidget(window);
        return;
    }
    // Old pins go before the new one is made, so that clearing them cannot remove it.
    model->worldInstance()->clearPinnedWidgets();
    g.getRootWidget(-1)->addWidget(window);
    model->worldInstance()->pinWidgetToPosition(window, kTownHarbourViews[t].x, kTownHarbourViews[t].y, kPinBottomCentre, nullptr,
                                     nullptr);
}

void Town::carryGoodsAfterPassage(int from, int to) {
    if (from < 0 || from >= kTownCount || to < 0 || to >= kTownCount || from == to) return;
    Inventory& source = supplies[from];
    Inventory& target = supplies[to];
    // Item by item, so that the destination never holds more than it can save.
    for (size_t i = source.items.size(); i-- > 0;) {
        // Walking from the back keeps the indexes still to be visited valid when a moved item
        // leaves the source list.
        InventoryItem* item = source.items[i];
        if (!item) continue;
        const bool stacks = (itemDefinition(item->type).flags & (ITEM_FLAG_FOOD | ITEM_FLAG_DRINK)) &&
                            !target.getItemsOfCode(codeOfItem(*item)).empty();
        // The target's size is read again for each item, so earlier moves count. With all slots
        // taken, food whose code is already there still moves while other items stay; hence
        // continue, not break.
        if (!stacks && int(target.items.size()) >= Inventory::kSlotCount) continue;
        source.moveItem(item, &target, false);
    }
}

} // namespace game
