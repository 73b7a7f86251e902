// The camera on the local map (following, edge and key scrolling, the loaded region around
// the view) and what the controller draws between the map's layers: particles, the binoculars
// sweep, members at work, the ambient eagle (CameraControl.h).
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/Logic.h"
#include "exploration/input/ExplorationInput.h"
#include "exploration/view/AmbientBird.h"
#include "exploration/view/BinocularsSweep.h"
#include "exploration/view/CameraControl.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/Screens.h"
#include "gui/text/TextField.h"
#include "gui/Widget.h"
#include "map/party/Character.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "ui/WindowKit.h"
#include "world/drawing/ViewDrawing.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// The click clock restarts low before it could lose its precision.
constexpr float kClickClockLimit = 9999.0f;

// Mouse edge scrolling: the zone along each window edge, and how long the mouse rests there
// before the view moves.
constexpr int kEdgeZone = 2;
constexpr float kEdgeScrollDelay = 0.115f;

// The loaded region: a square of tiles centred on the view.
constexpr int kRegionTiles = 128;
constexpr int kRegionTilePixels = 32;

// The window an open member view lives in; it closes when another member is selected.
constexpr int32_t kMemberViewWindowId = 116;

// At most one work sound every this many seconds, however many members work.
constexpr float kWorkSoundInterval = 1.95f;

// The binoculars' sweep area turns with the sweep; its image points this far off the angle.
constexpr float kBinocularsImageAngle = 225.0f;

// What a member at work shows over its sprite, and the sound and shake of the work.
struct WorkOverlay {
    int32_t actionState;
    int sprite;         // EffectImage; the pickaxe rows use fistSprite without a tool
    int fistSprite;     // -1: the same sprite with or without a tool
    int raise;          // unscaled pixels above the member's position
    bool whileStill;    // drawn only once the member stands with no waypoints left
    int firstSound;     // bank 3; -1: silent
    int soundChoices;   // the sound is firstSound + rand mod soundChoices
    float shake;        // 0: none
};

constexpr WorkOverlay kWorkOverlays[] = {
    {ACTION_CUTTING_FOREST, EFFECT_IMAGE_CUTTING, -1, 6, true, 8, 4, 0.15f},
    {ACTION_CLIMBING, EFFECT_IMAGE_CLIMBING, -1, 0, false, -1, 1, 0.0f},
    {ACTION_LOWERING_ROPE, EFFECT_IMAGE_CLIMBING, -1, 0, false, -1, 1, 0.0f},
    {ACTION_FISHING, EFFECT_IMAGE_FISHING, -1, 0, false, -1, 1, 0.0f},
    {ACTION_REMOVING_STUMP, EFFECT_IMAGE_DIGGING, -1, 0, false, 36, 2, 0.0f},
    {ACTION_EXPANDING_CAVE_OPENING, EFFECT_IMAGE_DIGGING, -1, 0, false, 36, 2, 0.0f},
    {ACTION_BREAKING_ICE, EFFECT_IMAGE_PICKAXING, EFFECT_IMAGE_FISTING, 0, false, 30, 3, 0.15f},
    {ACTION_EXCAVATING_WALL, EFFECT_IMAGE_PICKAXING, EFFECT_IMAGE_FISTING, 0, false, 30, 3, 0.15f},
    {ACTION_CLEARING_CAVE_WAY, EFFECT_IMAGE_PICKAXING, EFFECT_IMAGE_FISTING, 0, false, 30, 3, 0.15f},
};

const WorkOverlay* workOverlayFor(int32_t actionState) {
    for (const WorkOverlay& overlay : kWorkOverlays)
        if (overlay.actionState == actionState) return &overlay;
    return nullptr;
}

// The sprite of a group that can be drawn, or null.
sf::Sprite* drawableSprite(const Game* game, int group, int index) {
    SpriteRecord* record = viewSprite(game, group, index);
    return record ? record->sprite : nullptr;
}

// The sprite drawn at a screen point with a rotation; shared sprites are left unrotated.
void drawSpriteAt(sf::RenderTarget& target, sf::Sprite* sprite, float x, float y, float rotation) {
    if (!sprite) return;
    sprite->setPosition(x, y);
    sprite->setRotation(rotation);
    target.draw(*sprite);
    sprite->setRotation(0.0f);
}


bool settingIsYes(const Game* game, const char* key) { return game && game->config && game->config->isValue(key, "yes"); }

} // namespace

bool CameraControl::isKeyHeld(const Logic& logic, int key) const {
    const Game* game = logic.game;
    if (gui::TextField::typingInProgress()) return false;
    if (keyHeldSource) return keyHeldSource(key);
    // The keyboard is read through the display; without a window there is nothing to read.
    if (!game || !game->window) return false;
    return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
}

void CameraControl::objectMoved(Logic& logic, DynamicMapObject* object, float dx, float dy) {
    Game* game = logic.game;
    if (!object || !settingIsYes(game, "viewfollow")) return;
    Viewport* viewport = logic.getViewport();
    Party* party = logic.getParty();
    if (!viewport || !party) return;
    Player* selected = party->getSelectedPlayer();
    if (!selected) return;
    if (object->kind == OBJECT_PLAYER) {
        if (object != selected || selected->action.actionState != ACTION_IDLE) return;
    } else if (object->kind == OBJECT_SHIP) {
        if (!selected->params || selected->params->vesselID == -1 || object->id != selected->params->vesselID) return;
    } else {
        return;
    }
    const float scale = float(std::max(1, viewport->scale));
    viewport->setPosition(viewport->position.x + dx * scale, viewport->position.y + dy * scale);
    // A glide under way (a new turn selects the member again) aims at where the member stood:
    // its aim moves along, or the glide would pull the view back off the walking member.
    if (viewport->animating) viewport->target += sf::Vector2f(dx * scale, dy * scale);
}

void CameraControl::keyboardScroll(Logic& logic) {
    Game* game = logic.game;
    Viewport* viewport = logic.getViewport();
    if (!game || !viewport) return;
    if (game->screens && game->screens->currentView != 0) return;
    int flags = 0;
    if (isKeyHeld(logic, sf::Keyboard::Up) || isKeyHeld(logic, sf::Keyboard::W))
        flags = SCROLL_UP;
    else if (isKeyHeld(logic, sf::Keyboard::Down) || isKeyHeld(logic, sf::Keyboard::S))
        flags = SCROLL_DOWN;
    if (isKeyHeld(logic, sf::Keyboard::Left) || isKeyHeld(logic, sf::Keyboard::A))
        flags |= SCROLL_LEFT;
    else if (isKeyHeld(logic, sf::Keyboard::Right) || isKeyHeld(logic, sf::Keyboard::D))
        flags |= SCROLL_RIGHT;
    viewport->scrollDirections = flags;
    if (flags != 0) updateVisibleRegion(logic, false);
    if (WorldInstance* world = logic.getWorld())
        world->setIndicatorsShown(isKeyHeld(logic, sf::Keyboard::LControl) || isKeyHeld(logic, sf::Keyboard::RControl));
}

void CameraControl::mouseEdgeScroll(Logic& logic) {
    Game* game = logic.game;
    if (!game || game->paused) return;
    const float dt = game->getFrameTime();
    logic.input.timeSinceLeftRelease += dt;
    if (logic.input.timeSinceLeftRelease > kClickClockLimit) logic.input.timeSinceLeftRelease = 1.0f;
    if (game->screens && game->screens->currentView != 0) return;
    if (!settingIsYes(game, "mousemapscroll")) return;
    Viewport* viewport = logic.getViewport();
    if (!viewport || !game->windows()) return;

    const sf::Vector2i mouse = gui::currentMousePosition(game);
    const sf::Vector2u window = game->windows()->getScreenSize();
    const int height = int(window.y), width = int(window.x);
    const bool ready = edgeScrollTimer >= kEdgeScrollDelay;
    int flags = viewport->scrollDirections;
    bool inZone = false;
    if (mouse.y <= kEdgeZone - 1) {
        inZone = true;
        if (ready) flags |= SCROLL_UP;
    } else if (mouse.y >= height - 1) {
        inZone = true;
        if (ready) flags |= SCROLL_DOWN;
    }
    if (mouse.x <= kEdgeZone - 1) {
        inZone = true;
        if (ready) flags |= SCROLL_LEFT;
    } else if (mouse.x >= width - 1) {
        inZone = true;
        if (ready) flags |= SCROLL_RIGHT;
    }
    if (inZone) {
        edgeScrollTimer += dt;
    } else {
        edgeScrollTimer = 0.0f;
        const int keys[] = {sf::Keyboard::Up, sf::Keyboard::W, sf::Keyboard::Down,  sf::Keyboard::S,
                            sf::Keyboard::Left, sf::Keyboard::A, sf::Keyboard::Right, sf::Keyboard::D};
        bool scrollKeyHeld = false;
        for (int key : keys) scrollKeyHeld = scrollKeyHeld || isKeyHeld(logic, key);
        if (!scrollKeyHeld) flags = 0;
    }
    viewport->scrollDirections = flags;
}

void CameraControl::updateVisibleRegion(Logic& logic, bool force) {
    Viewport* viewport = logic.getViewport();
    WorldInstance* world = logic.getWorld();
    if (!viewport || !world) return;
    const int scale = std::max(1, viewport->scale);
    const int cx = ((viewport->view.left + viewport->view.width / 2) / scale) / kRegionTilePixels;
    const int cy = ((viewport->view.top + viewport->view.height / 2) / scale) / kRegionTilePixels;
    world->beforeVisibleAreaUpdate();
    world->updateVisibleArea(cx - kRegionTiles / 2, cy - kRegionTiles / 2, kRegionTiles, kRegionTiles, force);
}

void CameraControl::onMemberSelected(Logic& logic, Player* member) {
    Game* game = logic.game;
    // The member panel shows the newly selected member.
    logic.hudDirty = 1;
    updateVisibleRegion(logic, false);
    // An open inventory window always shows the selected member.
    logic.refreshInventoryWindow();
    if (WorldInstance* world = logic.getWorld()) {
        // Last first; each call takes one record off the list.
        while (!world->pinnedWidgets.empty()) {
            const size_t before = world->pinnedWidgets.size();
            world->unpinWidget(world->pinnedWidgets.back()->widget);
            if (world->pinnedWidgets.size() >= before) break;
        }
    }
    WindowKit* windows = game ? game->windows() : nullptr;
    if (!windows) return;
    gui::Widget* root = windows->getRootWidget(game->state);
    if (logic.inventoryWindow.popup && !(root && root->getWidgetWithID(hash(kInventoryWindowName), false))) {
        windows->scheduleForDeletion(logic.inventoryWindow.popup);
        logic.inventoryWindow.popup = nullptr;
        logic.inventoryWindow.popupFirstRelease = 0;
    }
    if (root)
        if (gui::Widget* view = root->getWidgetWithID(kMemberViewWindowId, false)) windows->scheduleForDeletion(view);
}

void CameraControl::queueVisibleMembers(Logic& logic) {
    Party* party = logic.getParty();
    Viewport* viewport = logic.getViewport();
    WorldInstance* world = logic.getWorld();
    if (!party || !viewport || !world) return;
    const float scale = float(std::max(1, viewport->scale));
    for (Player* member : party->members) {
        if (member->params && (member->params->vesselID != -1 || member->params->campID != -1)) continue;
        member->onScreen = 0;
        if (!viewport->isVisible(member->x * scale, member->y * scale)) continue;
        if (member->layer == LAYER_CAVE && world->level == LEVEL_CAVE) {
            world->addToDrawList(member);
            continue;
        }
        const SMapTile* tile = world->getTile(int(member->x) / kRegionTilePixels, int(member->y) / kRegionTilePixels);
        if (tile && (tile->flags & TILE_EXPLORED) && !(tile->flags & TILE_HIDDEN)) world->addToDrawList(member);
    }
}

void CameraControl::drawMapLayer(Logic& logic, int pass) {
    Game* game = logic.game;
    if (!game) return;
    WorldInstance* world = logic.getWorld();
    sf::RenderTarget* target = world ? world->renderTarget() : nullptr;
    if (pass == 1 || pass == 4) {
        if (target && game->particles) game->particles->drawLayer(*target, pass == 1 ? 0 : 1);
        return;
    }
    if (pass != 100) return;
    if (target && game->particles) game->particles->drawLayer(*target, 2);
    actionSoundTimer += game->getFrameTime();

    Party* party = logic.getParty();
    Viewport* viewport = logic.getViewport();
    if (!party || !viewport) return;
    const float scale = float(std::max(1, viewport->scale));
    const float viewX = float(viewport->view.left), viewY = float(viewport->view.top);

    if (logic.binoculars.active && target) {
        if (Player* selected = party->getSelectedPlayer()) {
            const sf::Vector2f at = party->getSelectedPosition(selected);
            drawSpriteAt(*target, drawableSprite(game, SPRITES_GUI, IMAGE_BINOCULARS_AREA), at.x * scale - viewX,
                         at.y * scale - viewY, float(logic.binoculars.angle) + kBinocularsImageAngle);
        }
    }

    for (Player* member : party->members) {
        const WorkOverlay* overlay = workOverlayFor(member->action.actionState);
        if (!overlay) continue;
        if (overlay->whileStill && (member->stepping || member->hasWaypointsLeft())) continue;
        const bool withTool = member->action.actionWord5 != 0;
        const int sprite = overlay->fistSprite >= 0 && !withTool ? overlay->fistSprite : overlay->sprite;
        if (target)
            drawSpriteAt(*target, drawableSprite(game, SPRITES_EFFECTS, sprite), member->x * scale - viewX,
                         (member->y - float(overlay->raise)) * scale - viewY, 0.0f);
        if (overlay->firstSound < 0 || actionSoundTimer <= kWorkSoundInterval || !member->onScreen) continue;
        actionSoundTimer = 0.0f;
        const int sound = overlay->firstSound + std::rand() % overlay->soundChoices;
        if (game->soundManager) game->soundManager->playSound(sound, SOUND_BANK_EFFECTS);
        if (overlay->shake > 0.0f) viewport->shake(overlay->shake);
    }
}

void CameraControl::startBirdFlight(Logic& logic) {
    if (logic.bird.object) logic.bird.startFlight(logic.getParty() ? logic.getParty()->getSelectedPosition(nullptr) : sf::Vector2f(0.0f, 0.0f));
}

void CameraControl::updateBird(Logic& logic) {
    if (logic.bird.update(logic.game, logic.getWorld())) startBirdFlight(logic);
}

void CameraControl::applySeasonToObjects(Logic& logic) {
    Game* game = logic.game;
    if (!game || (game->state != STATE_EXPLORATION && game->state != STATE_TUTORIAL)) return;
    startBirdFlight(logic);
    if (Party* party = logic.getParty()) party->payWages();
}

} // namespace game
