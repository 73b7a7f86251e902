#include "exploration/Logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "core/Seasons.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "exploration/ScreenTile.h"
#include "exploration/events/GuiEvents.h"
#include "exploration/input/ExplorationInput.h"
#include "exploration/items/ContainerItems.h"
#include "exploration/items/ItemActions.h"
#include "exploration/menu/ActionBar.h"
#include "exploration/menu/AvailableActions.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/menu/MenuBar.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/ActionStates.h"
#include "exploration/rules/Animals.h"
#include "exploration/rules/Combat.h"
#include "exploration/rules/Departure.h"
#include "exploration/rules/FrameUpdate.h"
#include "exploration/rules/Meals.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/PathArrivals.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/rules/TileTools.h"
#include "exploration/rules/Turns.h"
#include "exploration/view/AmbientBird.h"
#include "exploration/view/BinocularsSweep.h"
#include "exploration/view/CameraControl.h"
#include "exploration/view/Hud.h"
#include "exploration/view/Sight.h"
#include "exploration/windows/ConsumeWindows.h"
#include "exploration/windows/ExamineWindow.h"
#include "exploration/windows/InspectionWindows.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/LevelUpWindows.h"
#include "exploration/windows/PickupWindows.h"
#include "exploration/windows/SettingsWindows.h"
#include "exploration/windows/StartFireWindow.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/Menu.h"
#include "map/party/Character.h"
#include "map/DynamicMapObject.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "script/ScriptHost.h"
#include "ui/GuiIds.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// The HUD's end-turn button.
constexpr int32_t kEndTurnButtonId = GUI_ID_END_TURN;

} // namespace

// The parts in their order of construction; they go in the reverse order, after the controller's
// own destructor has run.
struct LogicParts {
    ObjectRegistry registry;
    Sight sight;
    Animals animals;
    Combat combat;
    Movement movement;
    AmbientBird bird;
    CameraControl camera;
    Hud hud;
    SettingsWindows settingsWindows;
    ConsumeWindows consumeWindows;
    PickupWindows pickupWindows;
    InspectionWindows inspectionWindows;
    ExamineWindow examineWindow;
    StartFireWindow fireWindow;
    BinocularsSweep binoculars;
    LevelUpWindows levelUp;
    PendingMove pendingMove;
    ContextMenu contextMenu;
    AvailableActions actionMenu;
    ActionBar actionBar;
    ActionStates actionStates;
    TileTools tools;
    Meals meals;
    Departure departure;
    InventoryWindow inventoryWindow;
    ItemActions items;
    ContainerItems containerItems;
    MenuBar menuBar;
    GuiEvents guiEvents;
    Turns turns;
    FrameUpdate frame;
    ExplorationInput input;
    PathArrivals arrivals;
};

Logic::Logic(Game* game)
    : parts(std::make_unique<LogicParts>()), game(game), registry(parts->registry), sight(parts->sight),
      animals(parts->animals), combat(parts->combat), movement(parts->movement), bird(parts->bird),
      camera(parts->camera), hud(parts->hud), settingsWindows(parts->settingsWindows),
      consumeWindows(parts->consumeWindows), pickupWindows(parts->pickupWindows),
      inspectionWindows(parts->inspectionWindows), examineWindow(parts->examineWindow),
      fireWindow(parts->fireWindow), binoculars(parts->binoculars), levelUp(parts->levelUp),
      pendingMove(parts->pendingMove), contextMenu(parts->contextMenu), actionMenu(parts->actionMenu),
      actionBar(parts->actionBar), actionStates(parts->actionStates), tools(parts->tools), meals(parts->meals),
      departure(parts->departure), inventoryWindow(parts->inventoryWindow), items(parts->items),
      containerItems(parts->containerItems), menuBar(parts->menuBar), guiEvents(parts->guiEvents),
      turns(parts->turns), frame(parts->frame), input(parts->input), arrivals(parts->arrivals) {}

Logic::~Logic() {
    reset();
    registry.activeObjects.clear();
    registry.removalQueue.clear();
    levelUp.waiting.clear();
}

bool Logic::onEventGUI(const gui::Event& event) {
    if (!game) return true;
    if (event.type == gui::EVENT_TRANSITION_COVERED) std::printf("LOGIC TRANS END (ID: %d)\n", event.param1);
    if (event.type == gui::EVENT_TRANSITION_COVERED && event.param1 == TRANSITION_ID_WORLD_GENERATED) {
        std::printf("NEW_GAME_NOISE_GENERATED\n");
        game->startNewGame(1, true);
        // Consumed: the receivers after the controller do not hear of the new world.
        return false;
    }
    if (event.type == gui::EVENT_TRANSITION_COVERED && event.param1 == TRANSITION_ID_CAVE && game->party) {
        // The covered screen of the cave transition: the selected member goes down or up.
        if (Player* member = game->party->getSelectedPlayer(); member && member->params) {
            const bool inCave = member->layer == LAYER_CAVE || (member->params->flags & MEMBER_IN_CAVE);
            if (inCave) sight.exitCave(*this, member);
            else sight.enterCave(*this, member);
        }
    }
    if (event.type == gui::EVENT_BUTTON_CLICKED && event.source && event.source->id == Departure::kSailOutButtonId) departure.sailOut(*this);
    if (event.type == gui::EVENT_TRANSITION_COVERED && event.param1 == TRANSITION_ID_SAIL_OUT) exitExplorationMode(true);
    if (event.type == gui::EVENT_BUTTON_CLICKED && event.source && event.source->id == kEndTurnButtonId &&
        !frame.partyMoving && game->turnInProgress == 0)
        turns.endTurn(*this);
    if (event.type == gui::EVENT_TRANSITION_COVERED) {
        // The whole party is lost: back to the title at the end of the frame.
        if (event.param1 == TRANSITION_ID_PARTY_LOST) game->pendingState = STATE_MAIN_MENU;
        // At sea the sailing map passes the season itself.
        if (event.param1 == TRANSITION_ID_SEASON_CHANGE) turns.advanceSeason(*this);
    }
    // A row of the open context menu was chosen.
    if (event.type == gui::EVENT_LIST_ITEM_SELECTED && event.source && event.source == contextMenu.menuList &&
        event.source->id == ContextMenu::kContextListId && event.param1 >= 0)
        handleContextAction(unsigned(event.param1));
    if (event.type == gui::EVENT_TRANSITION_FINISHED && event.param1 == TRANSITION_ID_SEASON_CHANGE)
        camera.applySeasonToObjects(*this);
    settingsWindows.handleSettingsEvent(*this, event);
    actionMenu.handleEvent(*this, event);
    actionStates.handleEvent(*this, event);
    levelUp.confirmationApplied = false;
    levelUp.handleEvent(*this, event);
    consumeWindows.handleConsumeAndRestEvent(*this, event);
    pickupWindows.handlePickupEvent(*this, event);
    inspectionWindows.handleInspectionEvent(*this, event);
    inventoryWindow.handleEvent(*this, event);
    guiEvents.handleEvent(*this, event);
    // Whatever the chosen row did, its menu closes behind it.
    if (event.type == gui::EVENT_MENU_ITEM_CHOSEN && event.source)
        if (auto* menu = dynamic_cast<gui::Menu*>(event.source->parent)) menu->setIsVisible(false);
    // A level-up confirmation that raised the attributes is consumed.
    if (levelUp.confirmationApplied) {
        levelUp.confirmationApplied = false;
        return false;
    }
    return true;
}

void Logic::nextTurn(int kind) { turns.nextTurn(*this, kind == 1); }

void Logic::setTargetIndicator(float x, float y) {
    if (!game || !game->world) return;
    game->world->targetIndicatorX = int32_t(x);
    game->world->targetIndicatorY = int32_t(y);
}

void Logic::update() { frame.update(*this); }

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

void Logic::characterActionEnded(Character* character) { refreshAvailableActions(true); }

void Logic::characterDied(Character* character) { turns.characterDied(*this, dynamic_cast<Player*>(character)); }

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
    addField(&registry.savedNextObjectId, 4);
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
    registry.stageSavedCounter();
    registerFields(true, version);
    writeFields(stream);
}

void Logic::deserialize(SaveStream& stream, int version) {
    reset();
    registry.savedNextObjectId = 1;
    std::fill(std::begin(savedView), std::end(savedView), 0);
    const int32_t keptActionIndex = selectedActionIndex;
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) selectedActionIndex = keptActionIndex;
    if (selectedActionIndex < -1) selectedActionIndex = -1;
    // The saved counter holds exactly (ids taken while the party was read are thrown away
    // with it); a damaged one below 1 would hand out 0 or repeat ids.
    registry.restoreSavedCounter();
    if (game && game->state == STATE_EXPLORATION && game->party)
        registry.listVesselsOnTheMap(*game->party);
    if (Viewport* viewport = getViewport()) viewport->setPosition(float(savedView[1]), float(savedView[2]));
    if (game && game->screens) game->screens->showScreen(0);
}

int32_t Logic::selectedAction() const {
    if (selectedActionIndex < 0 || size_t(selectedActionIndex) >= availableActions.size()) return 0;
    return availableActions[size_t(selectedActionIndex)];
}

void Logic::reset() {
    // Vessels belong to the party; anything else listed here is the controller's. The class
    // tells a vessel, never the kind byte a file brought.
    for (MapObject* object : registry.activeObjects)
        if (object && !dynamic_cast<Ship*>(object)) delete object;
    registry.activeObjects.clear();
    // The spiders of the cave level, last first.
    while (!sight.caveSpiders.empty()) {
        delete sight.caveSpiders.back();
        sight.caveSpiders.pop_back();
    }
    sight.spiderSpawnTiles.clear();
    // Whatever waits for removal belongs to the map being dropped; its owners free it.
    registry.removalQueue.clear();
    // Looping map sounds and the combat music.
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
    // The target sign of the old map goes.
    movement.moveTargetDrop = 0.0f;
    // Orders and targets point into the map being dropped.
    pendingMove.clear();
    frame.approachTarget = nullptr;
    // The context menu's window went with the map's pinned widgets; its tile goes with the map.
    contextMenu.objects.clear();
    contextMenu.entryIds.clear();
    contextMenu.menuWindow = nullptr;
    contextMenu.menuList = nullptr;
    contextMenu.tile = nullptr;
    contextMenu.pathLength = 0;
    // A load, a new game and the main menu all come through here, and the party's members
    // may be deleted next; the level-up window went with the old map's windows.
    levelUp.clear();
    // The status line told of a member of the map being dropped (the load empties it).
    hud.forgetStatusLine();
    // A fresh ambient bird, resting until its first flight.
    bird.renew(game);
}

PathFinder* Logic::getPathFinder() const { return game ? game->pathFinder : nullptr; }
WorldInstance* Logic::getWorld() const { return game ? game->world : nullptr; }
Party* Logic::getParty() const { return game ? game->party : nullptr; }
Viewport* Logic::getViewport() const { return game ? game->viewport : nullptr; }


} // namespace game
