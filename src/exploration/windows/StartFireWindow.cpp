// Lighting a campsite's fire: at once with the firemaking skill, else through the start-fire
// window and its choice.
#include "exploration/windows/StartFireWindow.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/SoundManager.h"
#include "exploration/Logic.h"
#include "exploration/windows/WindowSizes.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Window.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/layouts/FontManager.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace startfire {

// Less wood than this in the campsite's storage lights nothing.
constexpr double kWoodNeeded = 1.0;
// Skill points of a lighting: this many and up to three more.
constexpr int kSkillPointsLeast = 6;
constexpr int kSkillPointsSpread = 4;
// The energy a lighting costs, less for each point of stamina.
constexpr double kEnergyCost = 2.4;
constexpr double kEnergySavedPerStamina = 0.05;
// The two buttons share this part of the window's width, cut to whole scale steps.
constexpr double kButtonShare = 0.394;
constexpr int kListRows = 3;
constexpr int kButtonRise = 20; // unscaled: 18 high, 2 above the window's lower edge
constexpr int kListStyle = 1;
constexpr int32_t kListTextColour = 3;
constexpr int32_t kListSelectionColour = 1;
constexpr int kWindowFrame = 1;

// The member's campsite among the world's static objects; null when the world holds none.
Camp* campsiteOf(const Logic& logic, const Player& member) {
    WorldInstance* world = logic.getWorld();
    if (!world || member.params->campID == -1) return nullptr;
    MapObject* object = world->staticObjectForID(member.params->campID, false);
    return object && object->kind == OBJECT_CAMP ? dynamic_cast<Camp*>(object) : nullptr;
}

} // namespace startfire
} // namespace

int32_t StartFireWindow::cancelId() { return hash("clsFireWnd"); }
int32_t StartFireWindow::listId() { return hash("fireOptions"); }
int32_t StartFireWindow::sticksOption() { return hash("sticks"); }
int32_t StartFireWindow::lightningOption() { return hash("lightning"); }

void StartFireWindow::startFire(Logic& logic) {
    using namespace startfire;
    Game* game = logic.game;
    Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
    if (!member || !member->params || member->params->campID == -1) return;
    WindowKit* windows = game->windows();
    Camp* camp = campsiteOf(logic, *member);
    if (camp && camp->inventory.countItemOfTypeAndParam(ITEM_TYPE_WOOD, 0) < kWoodNeeded) {
        std::printf("Start fire: no wood in the campsite\n");
        if (windows) game->mapNotices()->showInfoMessage(translate("need_wood_for_fire"), Logic::kMessageDelay);
        return;
    }
    if (member->params->hasSkill(SKILL_FIREMAKING)) {
        levelUpSkill(member, SKILL_FIREMAKING, double(std::rand() % kSkillPointsSpread + kSkillPointsLeast));
        member->decreaseEnergy(
            float(kEnergyCost - kEnergySavedPerStamina * member->params->attributes[ATTRIBUTE_STAMINA]));
        if (camp) {
            camp->stateWords[stateword::kCampFire] = 1;
            if (game->soundManager) game->soundManager->playSound(SOUND_START_FIRE, SOUND_BANK_EFFECTS);
        }
        std::printf("Start fire: lit by skill\n");
        logic.refreshAvailableActions(true);
        return;
    }

    gui::Widget* root = windows ? windows->getRootWidget(game->state) : nullptr;
    if (!root) return;
    const int s = scaleFactor();
    const WindowRect rect =
        windows->getWindowRect(dialogLength(kHeight, s), WINDOW_BOTTOM_THIRD, dialogLength(kWidth, s));
    gui::Window* window = windows->createWindow(sf::IntRect(rect.x, rect.y, rect.width, rect.height), kWindowFrame, "", -1);
    window->setTitle(translate("fire_option_window_title"));
    const int W = window->width, H = window->height;
    int b = static_cast<int>(kButtonShare * W);
    b -= b % s;
    // The buttons rest inside the lower edge: the window stands low on the screen, and buttons
    // hanging out of it would cover the experience row beneath.
    const int buttonY = H - kButtonRise * s;

    gui::Button* cancel = windows->createButton(translate("cancel_button"),
                                            sf::IntRect(W / 2 - 2 * s - b, buttonY, b, 18 * s), cancelId(),
                                            FONT_BOLD1_B);
    windows->addBinding(BINDING_CLOSE, window, cancelId());
    gui::Button* choose = windows->createButton(translate("choose_button"),
                                            sf::IntRect(W / 2 + 2 * s, buttonY, b, 18 * s), kChooseId, FONT_BOLD1_B);
    windows->addBinding(BINDING_CONFIRM, choose, kChooseId);

    gui::List* list = windows->createList(7 * s, 19 * s, W - 14 * s, kListRows, nullptr, kListStyle);
    list->textColor = kListTextColour;
    list->selectionColor = kListSelectionColour;
    list->id = listId();
    list->getDataSource()->addItemIVal(translate("fire_option_1"), sticksOption(), 0);
    list->getDataSource()->addItemIVal(translate("fire_option_2"), lightningOption(), 0);
    list->selectRow(0);

    window->addWidget(list);
    window->addWidget(cancel);
    window->addWidget(choose);
    root->addWidget(window);
    std::printf("Start fire: the option window opened\n");
}

void StartFireWindow::chooseFireOption(Logic& logic, gui::Widget* window) {
    Game* game = logic.game;
    // Starting the game rebuilds the state's receivers while the choosing click is being
    // delivered, and the controller may be offered it again: a window already closing has had
    // its choice.
    if (!game || !window || window->pendingRemoval) return;
    auto* list = dynamic_cast<gui::List*>(window->getWidgetWithID(listId(), false));
    const gui::ListDataItem* row =
        list && list->getDataSource() ? list->getDataSource()->getItemAtIndex(list->getSelectedRow()) : nullptr;
    const bool sticks = row && row->iValue1 == sticksOption();
    std::printf("Start fire: option %s chosen\n", sticks ? "sticks" : row ? "lightning" : "none");
    if (game->windows()) game->windows()->scheduleForDeletion(window);
    if (sticks) game->startFireMiniGame(false);
}

} // namespace game
