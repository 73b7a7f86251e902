// Moving between the town's locations and leaving the town for the open sea.
#include <cstdio>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "gui/Widget.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "towns/Town.h"
#include "ui/HudView.h"
#include "ui/WindowKit.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr int kCameraStep = 16;
constexpr float kCameraDelay = 0.002f;

// The windows of the town's locations; a camera move leaves none of them open.
constexpr const char* kLocationWindows[] = {"storeWnd",    "tavernWnd",   "harbourWnd", "shipwrightWnd",
                                            "scheduleWnd", "townchatWnd", "hireWnd"};

} // namespace

void Town::moveCamera(int x, int y, int id) {
    if (!inTown() || !host || !model->mapViewport()) return;
    Viewport& viewport = *model->mapViewport();
    const int s = scaleFactor();
    const int w = viewport.view.width, h = viewport.view.height;
    viewport.animateMoveTo(float(x * s - w / 2), float(y * s - h / 2), kCameraStep, kCameraDelay, id);
    closeTownWindows();
}

// The tavern's and the harbour's menus open where their moves end; the store's move is
// answered by its script (TownShops.lua), which reads the id as TownCamera.TO_STORE.
void Town::viewportAnimationFinished(int id) {
    if (id == kCameraToTavern) showTavernMenu();
    else if (id == kCameraToHarbour) showHarbourMenu();
}

void Town::moveToTavern() {
    if (!inTown()) return;
    const TownPoint p = kTownTavernViews[townIndex];
    moveCamera(p.x, p.y, kCameraToTavern);
}

void Town::moveToStore() {
    if (!inTown()) return;
    const TownPoint p = kTownStoreViews[townIndex];
    moveCamera(p.x, p.y, kCameraToStore);
}

void Town::moveToHarbour() {
    if (!inTown()) return;
    const TownPoint p = kTownHarbourViews[townIndex];
    moveCamera(p.x, p.y - 5, kCameraToHarbour);
}

void Town::closeTownWindows() {
    if (!host || !host->windows()) return;
    WindowKit& windows = *host->windows();
    if (gui::Widget* root = windows.getRootWidget(kTownRoot)) {
        for (const char* name : kLocationWindows)
            if (gui::Widget* window = root->getWidgetWithID(hash(name), false)) windows.scheduleForDeletion(window);
    }
    windows.triggerButtonClickEvent(hash("closeJournal"));
    if (model->worldInstance()) model->worldInstance()->clearPinnedWidgets();
}

void Town::leaveTown() {
    if (!host) return;
    // A story world still being made: the party waits on the generation screen, which sails
    // out once the world is there.
    if (host->worldGenerationPending()) {
        std::printf("Town: waiting for the world before sailing out\n");
        sailOutWaiting = true;
        host->setState(STATE_WORLD_GENERATION);
        return;
    }
    sailOutWaiting = false;
    std::printf("Town: sailing out of town %d\n", int(townIndex));
    if (model->worldInstance()) model->worldInstance()->clearPinnedWidgets();
    if (model->mapParty()) {
        Party& party = *model->mapParty();
        for (size_t i = 0; i < party.members.size(); ++i) {
            Player* member = party.members[i];
            if (!member || !member->params) continue;
            SPlayerParameters& params = *member->params;
            params.health = params.maxHealth;
            params.energy = params.maxEnergy;
            member->updateMovesPerTurn();
            if (params.vesselID == -1) {
                params.flags &= uint16_t(~MEMBER_ACTIVE);
            } else {
                params.flags |= MEMBER_ACTIVE;
                party.selectMember(int(i), false);
            }
        }
    }
    host->setState(STATE_OVERWORLD);
    host->fitViewportToSea();
    if (model->weatherSystem()) model->weatherSystem()->reset();
    if (host->windows()) {
        host->windows()->closeAllWindows();
        host->hud()->buildHUD();
    }
    host->sailFromTown(townIndex);
    if (model->mapViewport()) model->mapViewport()->bounds = {0, 0, 0, 0};
    townIndex = kOutsideTown;
}

} // namespace game
