#include "exploration/Logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "app/core/Seasons.h"
#include "app/core/media/SoundManager.h"
#include "app/core/media/SpriteIds.h"
#include "app/core/media/SpriteManager.h"
#include "exploration/ScreenTile.h"
#include "exploration/windows/Screens.h"
#include "gui/Button.h"
#include "gui/Menu.h"
#include "map/Character.h"
#include "map/DynamicMapObject.h"
#include "map/MapObject.h"
#include "map/Party.h"
#include "map/Player.h"
#include "map/PlayerParameters.h"
#include "map/Ship.h"
#include "map/Viewport.h"
#include "map/objects/Animal.h"
#include "script/ScriptHost.h"
#include "ui/GUI.h"
#include "ui/WorldMap.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// The ambient bird: sprite 4 of the third sprite group, drawn above the other objects.
// Seconds between two steps of a running binoculars sweep.
// The HUD's end-turn button.
constexpr int32_t kEndTurnButtonId = 99;
constexpr int32_t kSailOutButtonId = 101;
// Effect 5 of the interface bank greets each new turn.
constexpr int kNextTurnSoundBank = 0;

} // namespace

Logic::Logic(Game* game) : game(game) {}

Logic::~Logic() {
    reset();
    activeObjects.clear();
    removalQueue.clear();
    levelUp.waiting.clear();
}

bool Logic::onEventGUI(const gui::Event& event) {
    if (!game) return true;
    if (event.type == gui::EVENT_TRANSITION_COVERED && event.param1 == TRANSITION_ID_WORLD_GENERATED) {
        std::printf("NEW_GAME_NOISE_GENERATED\n");
        game->startNewGame(1, true);
    }
    if (event.type == gui::EVENT_TRANSITION_COVERED && event.param1 == TRANSITION_ID_CAVE && game->party) {
        // The covered screen of the cave transition: the selected member goes down or up.
        if (Player* member = game->party->getSelectedPlayer(); member && member->params) {
            const bool inCave = member->layer == LAYER_CAVE || (member->params->flags & MEMBER_IN_CAVE);
            if (inCave) exitCave(member);
            else enterCave(member);
        }
    }
    if (event.type == gui::EVENT_BUTTON_CLICKED && event.source && event.source->id == kSailOutButtonId) sailOut();
    if (event.type == gui::EVENT_TRANSITION_COVERED && event.param1 == TRANSITION_ID_SAIL_OUT) exitExplorationMode(true);
    if (event.type == gui::EVENT_BUTTON_CLICKED && event.source && event.source->id == kEndTurnButtonId &&
        game->turnInProgress == 0)
        endTurn();
    // A row of the open context menu was chosen.
    if (event.type == gui::EVENT_LIST_ITEM_SELECTED && event.source && event.source == contextMenu.menuList &&
        event.source->id == kContextListId && event.param1 >= 0)
        handleContextAction(unsigned(event.param1));
    if (event.type == gui::EVENT_TRANSITION_FINISHED && event.param1 == TRANSITION_ID_SEASON_CHANGE)
        applySeasonToObjects();
    handleSettingsEvent(event);
    actionMenu.handleEvent(*this, event);
    actionStates.handleEvent(*this, event);
    handleLevelUpEvent(event);
    handleConsumeAndRestEvent(event);
    handlePickupEvent(event);
    handleInspectionEvent(event);
    handleInventoryEvent(event);
    // Whatever the chosen row did, its menu closes behind it.
    if (event.type == gui::EVENT_MENU_ITEM_CHOSEN && event.source)
        if (auto* menu = dynamic_cast<gui::Menu*>(event.source->parent)) menu->setIsVisible(false);
    return true;
}

void Logic::endTurn() {
    // A stand-in until the turn is ended in two phases (the animals walking their planned
    // moves in between): for now the button ends the turn at once.
    GUI* gui = game ? game->gui : nullptr;
    if (!gui || !gui->endTurnButton || !gui->endTurnButton->isEnabled() || !getParty()) return;
    fadeMemories();
    updateCombatTurns(nullptr);
    nextTurn(0);
}

void Logic::nextTurn(int kind) {
    if (!game) return;
    if (kind != 1 && game->soundManager) game->soundManager->playSound(UI_SOUND_END_TURN, kNextTurnSoundBank);
    Party* party = getParty();
    // By index here and below: a hook may add to the list it is called from.
    if (party) {
        // A member halted for lack of moves walks on along the path it kept.
        for (size_t i = 0; i < party->members.size(); ++i) {
            Player* member = party->members[i];
            if (!member) continue;
            member->newTurn();
            updateActionState(member);
            eatAndDrink(member);
        }
    }
    if (WorldInstance* world = getWorld())
        for (size_t i = 0; i < world->staticObjects.size(); ++i)
            if (MapObject* object = world->staticObjects[i]) object->onNewTurn();
    if (party) {
        for (size_t i = 0; i < party->vessels.size(); ++i) {
            Ship* vessel = party->vessels[i];
            if (!vessel) continue;
            vessel->newTurn();
            vessel->onNewTurn();
        }
    }
    updateAI();
    rebuildActiveObjects();
    updateVisibleRegion(false);
    if (game->screens) game->screens->onNewTurn();
    game->turnInProgress = 0;
    if (game->weather) game->weather->tick();
    // Entering a map begins a turn without counting one.
    if (kind != 1) ++game->turn;
}

void Logic::setTargetIndicator(float x, float y) {
    if (!game || !game->world) return;
    game->world->targetIndicatorX = int32_t(x);
    game->world->targetIndicatorY = int32_t(y);
}

void Logic::update() {
    if (!game) return;
    const float dt = game->getFrameTime();
    processRemovalQueue();
    keyboardScroll();
    mouseEdgeScroll();
    if (game->world) {
        // Finished sector loads are completed here (their animals, the path graph, the map
        // memory), once per frame whoever else asks.
        game->world->allSectorsLoaded();
        game->world->update();
    }
    updateObjects(dt);
    updateAmbience();
    updateBird();
    executePendingMove();
    if (approachTarget) {
        approachTimer -= dt;
        if (approachTimer <= 0.0f) {
            MapObject* target = approachTarget;
            approachTarget = nullptr;
            moveSelectedTo(target, MOVE_ONTO_TARGET);
        }
    }
    if (combatTimer >= 0.0f) {
        combatTimer -= dt;
        if (combatTimer <= 0.0f) {
            combatTimer = -1.0f;
            updateCombatTurns(nullptr);
        }
    }
    Player* member = game->party ? game->party->getSelectedPlayer() : nullptr;
    if (inventoryDirty) {
        if (member) {
            member->validateEquipment();
            if (game->gui) game->gui->updateInventorySpace(member->inventory);
        }
        refreshInventoryWindow();
        inventoryDirty = 0;
    }
    noteInventoryWindowClosed();
    if (hudDirty) {
        if (member && game->gui) game->gui->updatePlayerPanel(member);
        hudDirty = 0;
    }
    if (binoculars.active) binoculars.update(dt, getWorld(), getParty());
}

void Logic::updateObjects(float dt) {
    Party* party = getParty();
    WorldInstance* world = getWorld();
    if (!party) return;
    // The world's draw lists are rebuilt every frame; tile objects are offered again by their
    // grids, the vessels here and the members in view by queueVisibleMembers.
    for (Player* member : party->members) member->update(dt);
    for (Ship* vessel : party->vessels) {
        vessel->update(dt);
        vessel->onScreen = 0;
        if (world) world->addToDrawList(vessel);
    }
    for (Player* member : party->members) {
        // Aboard, the member looks out from its vessel, one tile further.
        const MapObject* from = member;
        int radius = member->getSightRadius();
        if (member->params && member->params->vesselID != -1) {
            if (Ship* vessel = party->findVesselById(member->params->vesselID)) {
                from = vessel;
                radius += 1;
            }
        }
        revealAround(int(from->x), int(from->y), radius, member);
        lightAround(member);
    }
    if (world) world->updateCaveLighting();
    for (const sf::Vector2i& tile : spiderSpawnTiles) spawnCaveSpidersAround(tile.x, tile.y);
    spiderSpawnTiles.clear();
    listVisibleStaticObjects();
    // After the light: an animal shows only on tiles the party sees this frame.
    updateAnimals(dt);
    if (Player* selected = party->getSelectedPlayer()) {
        const sf::Vector2f at = party->getSelectedPosition(selected);
        setTargetIndicator(at.x, at.y - 32.0f);
    }
    moveTargetDrop = std::max(0.0f, moveTargetDrop - kMoveTargetDropSpeed * dt);
    queueVisibleMembers();
}

void Logic::listVisibleStaticObjects() {
    WorldInstance* world = getWorld();
    Viewport* viewport = getViewport();
    if (!world || !viewport) return;
    // Camps, markers and ropes belong to no tile's grid: they are offered for drawing here,
    // on the level they stand on.
    const float scale = float(std::max(1, viewport->scale));
    const uint8_t shownLayer = world->level == LEVEL_CAVE ? LAYER_CAVE : LAYER_SURFACE;
    for (MapObject* object : world->visibleStaticObjects) {
        if (!object) continue;
        object->onScreen = 0;
        if (object->layer != shownLayer || !viewport->isVisible(object->x * scale, object->y * scale)) continue;
        world->addToDrawList(object);
    }
}

int Logic::trailStage(const MapObject& object, int season) {
    if (object.kind == OBJECT_ANIMAL) {
        const auto& animal = static_cast<const Animal&>(object);
        if (animal.species == ANIMAL_BEAR) return 2;
        if (animal.species == ANIMAL_WOLF) return 3;
    }
    if (season == kSeasonWinter) return 5;
    return object.kind == OBJECT_PLAYER ? 1 : 0;
}

void Logic::characterChanged(Character* character) { hudDirty = 1; }

void Logic::characterActionEnded(Character* character) { refreshAvailableActions(false); }

void Logic::endCharacterAction(Character* character) {
    if (!character) return;
    character->action.previousActionState = character->action.actionState;
    character->action.actionState = ACTION_IDLE;
    characterActionEnded(character);
    inventoryDirty = 1;
    hudDirty = 1;
}

void Logic::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(&selectedActionIndex, 4);
    addField(&savedNextObjectId, 4);
    addField(savedView, sizeof savedView);
}

void Logic::serialize(SaveStream& stream, int version) {
    std::printf("Writing: SERIALIZE_GAME_LOGIC\n");
    stream.writeInt32(kTag);
    const Viewport* viewport = getViewport();
    savedView[0] = 0;
    savedView[1] = viewport ? viewport->view.left : 0;
    savedView[2] = viewport ? viewport->view.top : 0;
    savedView[3] = 0;
    savedNextObjectId = objectIdCounter.load();
    registerFields(true, version);
    writeFields(stream);
}

void Logic::deserialize(SaveStream& stream, int version) {
    reset();
    savedNextObjectId = 1;
    std::fill(std::begin(savedView), std::end(savedView), 0);
    const int32_t keptActionIndex = selectedActionIndex;
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) selectedActionIndex = keptActionIndex;
    if (selectedActionIndex < -1) selectedActionIndex = -1;
    // The saved counter holds exactly (ids taken while the party was read are thrown away
    // with it); a damaged one below 1 would hand out 0 or repeat ids.
    objectIdCounter.store(std::max<int32_t>(savedNextObjectId, 1));
    if (game && game->state == STATE_EXPLORATION && game->party)
        for (Ship* vessel : game->party->vessels) activeObjects.push_back(vessel);
    if (Viewport* viewport = getViewport()) viewport->setPosition(float(savedView[1]), float(savedView[2]));
    if (game && game->screens) game->screens->showScreen(0);
}

int32_t Logic::selectedAction() const {
    if (selectedActionIndex < 0 || size_t(selectedActionIndex) >= availableActions.size()) return 0;
    return availableActions[size_t(selectedActionIndex)];
}

void Logic::reset() {
    // 1. Vessels belong to the party; anything else listed here is the controller's. The class
    // tells a vessel, never the kind byte a file brought.
    for (MapObject* object : activeObjects)
        if (object && !dynamic_cast<Ship*>(object)) delete object;
    activeObjects.clear();
    // 2. The spiders of the cave level, last first.
    while (!caveSpiders.empty()) {
        delete caveSpiders.back();
        caveSpiders.pop_back();
    }
    spiderSpawnTiles.clear();
    // Whatever waits for removal belongs to the map being dropped; its owners free it.
    removalQueue.clear();
    // 3. Looping map sounds and the combat music.
    if (game && game->soundManager) {
        SoundManager* sounds = game->soundManager;
        // Only sounds that were loaded can be playing; asking for others would report them.
        for (int number = 0; number <= 14 && number < sounds->getLoadedCount(1); ++number)
            if (SoundSlot* slot = sounds->getSound(number, 1); slot && slot->sound) slot->sound->stop();
        if (SOUND_FIRE_CRACKLING < sounds->getLoadedCount(SOUND_BANK_EFFECTS))
            if (SoundSlot* slot = sounds->getSound(SOUND_FIRE_CRACKLING, SOUND_BANK_EFFECTS); slot && slot->sound)
                slot->sound->stop();
        if (MusicStream* combat = sounds->getMusic(MUSIC_COMBAT)) combat->stop();
    }
    // 4.
    moveTargetDrop = 0.0f;
    // Orders and targets point into the map being dropped.
    pendingMove.clear();
    approachTarget = nullptr;
    // The context menu's window went with the map's pinned widgets; its tile goes with the map.
    contextMenu.objects.clear();
    contextMenu.entryIds.clear();
    contextMenu.menuWindow = nullptr;
    contextMenu.menuList = nullptr;
    contextMenu.tile = nullptr;
    contextMenu.pathLength = 0;
    // A load, a new game and the main menu all come through here, and the party's members
    // may be deleted next; the level-up window went with the old map's windows.
    clearLevelUpQueue();
    // The status line told of a member of the map being dropped (the load empties it).
    stateStatusLine.clear();
    // 5. A fresh ambient bird, resting until its first flight.
    bird.renew(game);
}

void Logic::clearLeftMouseDown() { leftMouseDown = 0; }

void Logic::clearRightMouseDown() {
    rightMouseDown = 0;
    if (!inventoryWindow.popup) return;
    // The release that opened the popup passes; the next one closes it.
    if (!inventoryWindow.popupFirstRelease) {
        inventoryWindow.popupFirstRelease = 1;
        return;
    }
    if (game && game->gui) game->gui->scheduleForDeletion(inventoryWindow.popup);
    inventoryWindow.popup = nullptr;
    inventoryWindow.popupFirstRelease = 0;
}

PathFinder* Logic::getPathFinder() const { return game ? game->pathFinder : nullptr; }
WorldInstance* Logic::getWorld() const { return game ? game->world : nullptr; }
Party* Logic::getParty() const { return game ? game->party : nullptr; }
Viewport* Logic::getViewport() const { return game ? game->viewport : nullptr; }


} // namespace game
