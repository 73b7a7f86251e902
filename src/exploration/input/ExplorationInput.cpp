/*
 * Turns keyboard and mouse events into orders for the party, the camera and the windows.
 * onEventSystem picks the handler and returns whether the event goes on to others. Mouse movement
 * leaves a hover action behind, which the next left click triggers before it reads the selected
 * action and acts on the tile under the pointer. Clicks and wheel steps are spaced by stored
 * times, and the handlers test for themselves whether the local map is shown, because the same
 * events arrive in other states.
 */
#include "exploration/input/ExplorationInput.h"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Combat.h"
#include "exploration/rules/FrameUpdate.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/TileTools.h"
#include "exploration/rules/Turns.h"
#include "exploration/view/CameraControl.h"
#include "exploration/windows/InspectionWindows.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/Screens.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "story/Tutorial.h"
#include "ui/HudView.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "ui/worldmap/WorldMap.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace input {

// Two left releases this close make a double click.
constexpr float kDoubleClickSeconds = 0.24f;
// Two wheel steps must lie further apart than this.
constexpr float kWheelStepSeconds = 0.01f;
// The tutorial's progress bits the input reads.
constexpr uint32_t kTutorialHudShown = 0x1;
constexpr uint32_t kTutorialBerriesStored = 0x1000;
constexpr uint32_t kTutorialRested = 0x2000;
// Stepping out of a container shakes the view this much.
constexpr float kLeaveShake = 0.3f;
// Tab's glide to the only member: pixels per step and seconds between steps.
constexpr int kGlideStep = 16;
// Sixteen pixels every hundredth of a second make about 1600 pixels a second.
constexpr float kGlideDelay = 0.01f;

// The tutorial is played on the local map too, so both states count.
bool onLocalMap(const Game* game) {
    return game && (game->state == STATE_EXPLORATION || game->state == STATE_TUTORIAL);
}

// All bits of the mask must be set: flags of 0x1000 fail a mask of 0x3000. Without a tutorial the
// answer is false.
bool tutorialHas(const Game* game, uint32_t bits) {
    return game && game->tutorial && (game->tutorial->stepFlags & bits) == bits;
}

Player* selectedMember(const Logic& logic) {
    Party* party = logic.getParty();
    return party ? party->getSelectedPlayer() : nullptr;
}

bool viewportControllable(const Logic& logic) {
    const Viewport* viewport = logic.getViewport();
    return viewport && viewport->userControllable;
}

void showInfo(Game* game, const char* key) {
    if (game && game->mapNotices()) game->mapNotices()->showInfoMessage(translate(key), Logic::kMessageDelay);
}

SpriteRecord* guiSprite(Game* game, int index) {
    return game && game->spriteManager ? game->spriteManager->getSprite(index, SPRITES_GUI) : nullptr;
}

// The range is tested before the table is read. Type 0 stands for no tool in hand and is refused
// here.
bool isToolType(int itemType) {
    return itemType > 0 && size_t(itemType) < ITEM_TYPE_COUNT && (itemDefinition(itemType).flags & ITEM_FLAG_TOOL);
}

} // namespace input
} // namespace

// Dividing by the tile size and then by the scale gives the same as dividing by their product.
// With 32-pixel tiles, scale 2, a view starting at 100 and a pointer at 540, 640 / 32 = 20 and 20
// / 2 = 10. A scale of zero or less counts as 1.
sf::Vector2i ExplorationInput::tileUnder(const Viewport& viewport, int x, int y) {
    const int s = viewport.scale > 0 ? viewport.scale : 1;
    return {((x + viewport.view.left) / kTileSize) / s, ((y + viewport.view.top) / kTileSize) / s};
}

// When a source function is set, it answers in place of the real mouse. Without one, a game that
// has no window reports no button as held.
bool ExplorationInput::isButtonHeld(const Logic& logic, int button) const {
    if (buttonHeldSource) return buttonHeldSource(button);
    if (!logic.game || !logic.game->window) return false;
    return sf::Mouse::isButtonPressed(static_cast<sf::Mouse::Button>(button));
}

bool ExplorationInput::onEventSystem(Logic& logic, const sf::Event& event) {
    bool passOn = true;
    switch (event.type) {
    case sf::Event::KeyPressed: onKey(logic, event.key, passOn); break;
    case sf::Event::MouseWheelMoved: onWheel(logic, event); break;
    case sf::Event::MouseMoved: onMouseMove(logic, event.mouseMove.x, event.mouseMove.y); break;
    case sf::Event::MouseButtonPressed:
        // Only the GUI's own held flags; a press orders nothing.
        if (event.mouseButton.button == sf::Mouse::Left) leftMouseDown = 1;
        if (event.mouseButton.button == sf::Mouse::Right) rightMouseDown = 1;
        break;
    case sf::Event::MouseButtonReleased: {
        // The release that opened an inspection window is no map click; any release ends that.
        const bool ignore = logic.inspectionWindows.opened;
        logic.inspectionWindows.opened = false;
        // A click on the local map orders the party there; at sea, in town or on another
        // screen the same release must not walk the members of a map that is not shown.
        const bool mapShown = input::onLocalMap(logic.game);
        if (event.mouseButton.button == sf::Mouse::Left) {
            // Cleared even when the click itself is ignored, or the button would go on counting as
            // held.
            leftMouseDown = 0;
            if (!ignore && mapShown) onLeftClick(logic, event.mouseButton, false);
        } else if (event.mouseButton.button == sf::Mouse::Right) {
            rightMouseDown = 0;
            if (mapShown) onRightClick(logic, event.mouseButton);
        }
        break;
    }
    default: break;
    }
    return passOn;
}

// The number keys are dealt with first and return before the switch. passOn arrives as true, and
// only the save and load keys clear it.
void ExplorationInput::onKey(Logic& logic, const sf::Event::KeyEvent& key, bool& passOn) {
    Game* game = logic.game;
    if (!game) return;
    Party* party = logic.getParty();
    Player* member = input::selectedMember(logic);
    const SPlayerParameters* params = member ? member->params : nullptr;
    // Without a member both this and aboard are false, which looks like standing in the open. The
    // C and F keys therefore test params as well.
    const bool inCamp = params && params->campID != -1;
    const bool aboard = params && params->vesselID != -1;

    // The key codes follow one another, so the difference gives a direction from 0 to 8; numpad 5
    // gives 4.
    if (key.code >= sf::Keyboard::Numpad1 && key.code <= sf::Keyboard::Numpad9) {
        // Steps walk the members of the local map only: at sea or in town that map is not shown
        // and a step would send a vessel off from where the next landing puts it.
        if (input::onLocalMap(game)) logic.movement.stepSelected(logic, int(key.code - sf::Keyboard::Numpad1));
        return;
    }
    if (key.code >= sf::Keyboard::Num1 && key.code <= sf::Keyboard::Num5) {
        if (!member || !member->inventory) return;
        // Keys 1 to 5 read slots 0 to 4. The slot's pointer is only compared with the pack's items
        // and never followed, so an item that has left the pack simply matches nothing.
        InventoryItem* item = member->quickSlots[key.code - sf::Keyboard::Num1];
        if (!item) return;
        const std::vector<InventoryItem*>& items = member->inventory->items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) {
                member->inventory->selectedIndex = int32_t(i);
                logic.inventoryDirty = 1;
                break;
            }
        return;
    }
    switch (key.code) {
    case sf::Keyboard::E:
        // Shift is read by the end of the turn itself: it ends at once.
        if (!logic.frame.partyMoving && game->turnInProgress == 0) logic.turns.endTurn(logic);
        break;
    case sf::Keyboard::I:
        if (game->state != STATE_OVERWORLD) logic.toggleInventoryWindow();
        break;
    case sf::Keyboard::M:
        if (game->state == STATE_TUTORIAL || !game->worldMap) break;
        // A running transition (a fall into the cave, a load, sailing out) ends first: the
        // map's own would replace it and its covered step would never come.
        if (game->screenFlow() && game->screenFlow()->transitionRunning()) break;
        if (party) {
            // The member's position is in unscaled pixels, so dividing by the tile size gives the
            // tile to centre on. Without a party the map opens without being centred.
            const sf::Vector2f at = party->getSelectedPosition(nullptr);
            game->worldMap->centerOn(int(at.x) / kTileSize, int(at.y) / kTileSize);
        }
        game->worldMap->open();
        break;
    case sf::Keyboard::R:
        if (key.shift) break;
        // The key works as a switch: a resting member is woken and both the actions and the
        // inventory are refreshed, while in any other case the rest action is tried.
        if (member && member->action.actionState == ACTION_RESTING) {
            member->action.actionState = ACTION_IDLE;
            logic.refreshAvailableActions(true);
            logic.refreshInventoryWindow();
        } else {
            logic.triggerActionById(ACTION_REST);
        }
        break;
    case sf::Keyboard::U:
        if (member && member->inventory) {
            const std::vector<InventoryItem*>& items = member->inventory->items;
            const int32_t index = member->inventory->selectedIndex;
            // useSelectedItem takes no item and relies on the pack's selection, so the index and
            // the item's use are checked here first.
            if (index >= 0 && size_t(index) < items.size() && logic.movement.canUseItem(logic, items[size_t(index)]))
                logic.useSelectedItem();
        }
        break;
    case sf::Keyboard::J:
        if (game->screenFlow()) game->screenFlow()->toggleJournal();
        break;
    case sf::Keyboard::C:
        // Ctrl+C is left alone, so that combination never makes or leaves a camp.
        if (key.control || !params) break;
        // Inside a campsite the key leaves it. Elsewhere, unless the member is aboard, it tries to
        // make a camp, and only when that is refused does it try to enter one.
        if (inCamp) logic.triggerActionById(ACTION_LEAVE_CAMP);
        else if (!aboard && !logic.triggerActionById(ACTION_MAKE_CAMP)) logic.triggerActionById(ACTION_ENTER_CAMP);
        break;
    case sf::Keyboard::F:
        if (params && !inCamp && !aboard) logic.triggerActionById(ACTION_PLACE_FLAG);
        break;
    case sf::Keyboard::Tab: {
        WorldInstance* world = logic.getWorld();
        // Switching members moves the view, so the key waits until the world's sectors are loaded
        // and the player has control of the camera.
        if (!party || !world || !world->allSectorsLoaded() || !input::viewportControllable(logic)) break;
        // False means that there was no other member to switch to. A context menu left open would
        // belong to the member selected before, so a switch closes it.
        if (party->selectNextMember()) {
            logic.camera.updateVisibleRegion(logic, true);
            if (logic.contextMenu.menuWindow) logic.closeContextMenu();
        } else if (Viewport* viewport = logic.getViewport()) {
            // The camera glides to the one member there is.
            const sf::Vector2f at = party->getSelectedPosition(member);
            const float s = float(viewport->scale > 0 ? viewport->scale : 1);
            // The target is the view's top-left corner, so half the view is taken off the scaled
            // position: a member at 400 with scale 2 in a view 1024 wide gives 800 - 512 = 288.
            viewport->animateMoveTo(at.x * s - float(viewport->view.width) / 2.0f,
                                    at.y * s - float(viewport->view.height) / 2.0f, input::kGlideStep,
                                    input::kGlideDelay, 0);
        }
        break;
    }
    case sf::Keyboard::F5:
        if (!input::viewportControllable(logic)) break;
        if (game->screenFlow()) game->screenFlow()->showSaveWindow();
        // The key is used up here and does not reach other receivers. While the camera is not
        // under the player's control it passes on untouched.
        passOn = false;
        break;
    case sf::Keyboard::F6:
        if (!input::viewportControllable(logic)) break;
        if (game->screenFlow()) game->screenFlow()->showLoadWindow();
        passOn = false;
        break;
    default: break;
    }
}

// Moves the pack's selection by one item per wheel step. The result is true only when the
// selection changed; each test before that leaves the pack as it was.
bool ExplorationInput::onWheel(Logic& logic, const sf::Event& event) {
    Game* game = logic.game;
    if (!game || event.type != sf::Event::MouseWheelMoved) return false;
    if (!game->config || !game->config->isValue("mouseinvscroll", "yes")) return false;
    if (!input::onLocalMap(game)) return false;
    if (isButtonHeld(logic, sf::Mouse::Left) || isButtonHeld(logic, sf::Mouse::Right)) return false;
    // The popup acts on an item by its place in the pack, so the selection holds still while it is
    // open.
    if (logic.inventoryWindow.popup) return false;
    Player* member = input::selectedMember(logic);
    if (!member || !member->inventory) return false;
    Inventory& pack = *member->inventory;
    const int32_t count = int32_t(pack.items.size());
    if (count < 2) return false;
    // A negative time means that no step has to be waited for, so the wheel works at once.
    if (lastWheelScrollTime >= 0.0f && !(game->totalTime - lastWheelScrollTime > input::kWheelStepSeconds)) return false;
    // A selection outside the pack counts as the first item, which keeps the sum below in range.
    const int32_t current = pack.selectedIndex < 0 || pack.selectedIndex >= count ? 0 : pack.selectedIndex;
    // Down (a negative delta) selects the next item, anything else the previous one.
    const int32_t step = event.mouseWheel.delta < 0 ? 1 : -1;
    // Adding count keeps the remainder from going negative: with five items, going back from 0
    // gives 4, and going on from 4 gives 10 % 5 = 0.
    pack.selectedIndex = (current + step + count) % count;
    logic.inventoryDirty = 1;
    lastWheelScrollTime = game->totalTime;
    return true;
}

// Each move first restores the plain cursor and clears the hover action, then sets both again if a
// living animal is under the pointer. Moving off the animal thus takes the attack away without a
// further event.
void ExplorationInput::onMouseMove(Logic& logic, int x, int y) {
    Game* game = logic.game;
    if (!game) return;
    if (game->hud()) game->hud()->setCursor(input::guiSprite(game, IMAGE_CURSOR));
    hoverAction = 0;
    const int32_t action = logic.selectedAction();
    if (action != ACTION_MOVE && action != ACTION_ATTACK) return;
    // Only over the local map: at sea or in town its animals are not shown.
    if (!input::onLocalMap(game)) return;
    // Holding Shift keeps the attack from being offered, so a click on an animal carries out the
    // action already selected.
    if (logic.camera.isKeyHeld(logic, sf::Keyboard::LShift) || logic.camera.isKeyHeld(logic, sf::Keyboard::RShift)) return;
    for (MapObject* object : logic.registry.getObjectsAt(logic, x, y)) {
        // The kind is tested before the cast, since only an animal may be read as one. Dead
        // animals offer no attack.
        if (!object || object->kind != OBJECT_ANIMAL || static_cast<Animal*>(object)->isDead()) continue;
        if (game->hud()) game->hud()->setCursor(input::guiSprite(game, IMAGE_CURSOR_ATTACK));
        hoverAction = ACTION_ATTACK;
    }
}

// A release passes several gates before it becomes an order: pinned widgets, the double click
// test, control of the view and an open full-screen view. Only then does the selected action
// decide what the tile under the pointer means.
void ExplorationInput::onLeftClick(Logic& logic, const sf::Event::MouseButtonEvent& button, bool isRepeat) {
    Game* game = logic.game;
    if (!game || game->state == STATE_WORLD_GENERATION) return;
    WorldInstance* world = logic.getWorld();
    Viewport* viewport = logic.getViewport();
    if (!world || !viewport) return;
    if (!world->pinnedWidgets.empty()) {
        // Closing the pinned widgets uses up the click. It gives no order and does not start the
        // double click time.
        world->clearPinnedWidgets();
        return;
    }
    // The second release of a double click: the first one placed the order already.
    if (timeSinceLeftRelease <= input::kDoubleClickSeconds && !isRepeat) {
        // The inner call skips the double click test because isRepeat is set, restarts the time
        // and then returns before any order. A release 0.1 seconds after the first therefore moves
        // nobody.
        onLeftClick(logic, button, true);
        return;
    }
    // Restarted before the gate below, so a click refused there still counts as the first of a
    // pair.
    timeSinceLeftRelease = 0.0f;
    if (!viewport->userControllable || (game->screens && game->screens->viewShown()) || isRepeat) return;
    // Must come before the selected action is read: triggering the hover action can change the
    // selection from move to attack, and the switch has to see the new one.
    if (hoverAction != 0) logic.triggerActionById(hoverAction);

    const int32_t action = logic.selectedAction();
    Player* member = input::selectedMember(logic);
    if (!member || !member->params) return;
    // One rule for walks and tools: the tile under the pointer at any scale.
    const sf::Vector2i tile = tileUnder(*viewport, button.x, button.y);
    switch (action) {
    case ACTION_SAIL: logic.movement.orderMove(logic, tile.x, tile.y, true, nullptr, 0); break;
    case ACTION_MOVE:
        // A walk is ordered only for an idle member; one that is resting, for example, stays at it
        // and the click has no effect.
        if (member->action.actionState == ACTION_IDLE) logic.movement.orderMove(logic, tile.x, tile.y, false, nullptr, 0);
        break;
    case ACTION_ENTER: {
        const std::vector<MapObject*> objects = logic.registry.getObjectsAt(logic, button.x, button.y);
        // Only the first object under the pointer is approached, even when several overlap.
        if (!objects.empty()) logic.approachObject(objects.front(), member);
        break;
    }
    // The last argument names the container: 1 is the campsite, 2 the ship.
    case ACTION_LEAVE_CAMP: leaveContainerTo(logic, tile.x, tile.y, 1); break;
    case ACTION_DISEMBARK: leaveContainerTo(logic, tile.x, tile.y, 2); break;
    case ACTION_ATTACK:
        // A member waiting for its combat turn has acted already.
        if (member->stateWords[stateword::kCombat] & COMBAT_ACTED) break;
        for (MapObject* object : logic.registry.getObjectsAt(logic, button.x, button.y))
            if (object && object->kind == OBJECT_ANIMAL) logic.engageTarget(member, object);
        break;
    case ACTION_NONE:
        // With no action selected the click goes to the tool in hand, together with the objects
        // under the pointer.
        if (input::isToolType(logic.tools.activeType))
            logic.useToolOnTile(logic.tools.activeType, tile.x, tile.y, logic.registry.getObjectsAt(logic, button.x, button.y));
        break;
    default: break;
    }
    // A tool stays in hand while no action is selected, for the next tile.
    if (action != ACTION_NONE) logic.tools.activeType = 0;
}

// Each click does one thing, in this order: it closes pinned widgets, else puts away the tool in
// hand, else opens the context menu.
void ExplorationInput::onRightClick(Logic& logic, const sf::Event::MouseButtonEvent& button) {
    Game* game = logic.game;
    if (!input::onLocalMap(game)) return;
    WorldInstance* world = logic.getWorld();
    if (world && !world->pinnedWidgets.empty()) {
        world->clearPinnedWidgets();
        return;
    }
    // In the tutorial the menu is available as soon as the HUD has been shown, even while the
    // player does not control the camera.
    const bool mayAct = input::viewportControllable(logic) ||
                        (game->state == STATE_TUTORIAL && input::tutorialHas(game, input::kTutorialHudShown));
    if (!mayAct) return;
    if (logic.tools.activeType != 0) {
        logic.tools.activeType = 0;
        logic.selectAction(0);
        return;
    }
    logic.populateContextSensitiveActionMenu(sf::Vector2i(button.x, button.y));
}

// Moves the selected member out of a campsite (mode 1) or a ship (mode 2) onto a neighbouring
// tile. All tests run before the position changes, so a refused step leaves the member inside,
// although its action has been set to idle by then.
void ExplorationInput::leaveContainerTo(Logic& logic, int tileX, int tileY, int mode) {
    Game* game = logic.game;
    Player* member = input::selectedMember(logic);
    if (!game || !member || !member->params) return;
    // Between storing the berries and having rested, the tutorial keeps the member inside and
    // shows a message instead.
    if (game->state == STATE_TUTORIAL && input::tutorialHas(game, input::kTutorialBerriesStored) &&
        !input::tutorialHas(game, input::kTutorialRested)) {
        input::showInfo(game, "tut_rest_more");
        return;
    }
    member->action.actionState = ACTION_IDLE;
    WorldInstance* world = logic.getWorld();
    Camp* camp = nullptr;
    Ship* ship = nullptr;
    sf::Vector2i from{0, 0};
    bool step = true;
    if (mode == 1) {
        // The cast gives null for an id that finds nothing or finds another kind of object, so
        // camp is tested before each use.
        camp = world ? dynamic_cast<Camp*>(world->staticObjectForID(member->params->campID, false)) : nullptr;
        if (camp) from = tileOfObject(*camp);
    } else if (mode == 2) {
        ship = dynamic_cast<Ship*>(logic.registry.findActiveObjectById(member->params->vesselID));
        // A ship under way cannot be left.
        if (ship && (ship->hasWaypointsLeft() || ship->stepping)) step = false;
        else if (ship) from = tileOfObject(*ship);
    }
    // The offset from the container's tile decides three things below: whether the target is near
    // enough, whether the step costs a move and which way the member faces.
    const int dx = tileX - from.x, dy = tileY - from.y;
    if (step) {
        const SMapTile* tile = world ? world->getTile(tileX, tileY) : nullptr;
        // A tile whose land value is 0 can be entered only in winter or by a member on the cave
        // layer.
        const bool frozenOrCave = game->season == kSeasonWinter || member->layer == LAYER_CAVE;
        // One tile in each direction is the limit, diagonals included: from (10, 10) the member
        // reaches (11, 9) but not (12, 10). Tiles that do not exist and obstacles are refused as
        // well.
        if (std::abs(dx) > 1 || std::abs(dy) > 1 || !tile || (tile->flags & TILE_OBSTACLE) ||
            (tile->land == 0 && !frozenOrCave)) {
            std::printf("Can NOT go there\n");
            step = false;
        }
    }
    if (step) {
        // Toward the right or downward out of a campsite costs a move; without one the member
        // stays inside and nothing else happens.
        const bool moveDue = mode == 1 && (dx > 0 || dy > 0);
        // Offsets (1, -1) and (0, 1) cost a move, while (-1, 0) and (0, -1) are free. Leaving a
        // ship is never charged here.
        if (moveDue && member->movesLeft <= 0) return;
        const sf::Vector2f spot = logic.findFreeSpotInTile(tileX, tileY);
        member->setPosition(spot.x, spot.y);
        if (dx > 0) member->facing = FACING_RIGHT;
        else if (dx < 0) member->facing = FACING_LEFT;
        // The vertical direction is set last and wins on a diagonal: an offset of (1, 1) ends
        // facing down, not right.
        if (dy > 0) member->facing = FACING_DOWN;
        else if (dy < 0) member->facing = FACING_UP;
        if (mode == 2 && ship) {
            ship->disembark(member);
        } else if (mode == 1) {
            if (moveDue) member->movesLeft -= 1;
            if (camp) camp->leave(member, false);
        }
        if (game->soundManager) game->soundManager->playSound(SOUND_DISEMBARK, SOUND_BANK_EFFECTS);
        std::printf("Member %d left the %s for (%d, %d)\n", int(member->id), mode == 2 ? "ship" : "campsite", tileX,
                    tileY);
        // What a member can do differs inside and outside a container, so the actions are worked
        // out again once it has left.
        logic.refreshAvailableActions(true);
        logic.inventoryDirty = 1;
        if (Viewport* viewport = logic.getViewport()) viewport->shake(input::kLeaveShake);
    }
    // Runs after a refused step too; only the early returns above skip it.
    logic.combat.updateCombatTurns(logic, member);
}

// Clears the held flag in every case, then counts right releases for an open item popup.
void ExplorationInput::clearRightMouseDown(Logic& logic) {
    rightMouseDown = 0;
    InventoryWindow& inventory = logic.inventoryWindow;
    if (!inventory.popup) return;
    // The release that opened the popup passes; the next one closes it.
    if (!inventory.popupFirstRelease) {
        inventory.popupFirstRelease = 1;
        return;
    }
    if (logic.game && logic.game->windows()) logic.game->windows()->scheduleForDeletion(inventory.popup);
    // Forgotten at once, since the popup is about to be deleted and a pointer left here would also
    // keep blocking the wheel. Resetting the release flag lets the next popup start its count
    // afresh.
    inventory.popup = nullptr;
    inventory.popupFirstRelease = 0;
}

} // namespace game
