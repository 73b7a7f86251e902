// The game's side of the update check: starting the exchange on its own thread, taking its
// answer on the main thread, and asking the player about a new build.
#include <SFML/System/Lock.hpp>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/platform/UpdateCheck.h"
#include "gui/windows/Window.h"

namespace game {

void Game::startUpdateCheck() {
    // One check per run.
    if (updateCheck.started) return;
    updateCheck.started = true;
    updateCheck.cancelled = false;
    {
        sf::Lock lock(mutex);
        updateCheck.finished = false;
        updateCheck.result = UpdateCheckResult();
    }
    updateThread = new sf::Thread(&Game::checkForUpdates, this);
    updateThread->launch();
}

void Game::checkForUpdates() {
    // Touches nothing of the game but its own record: `server` is fixed before the launch.
    const UpdateCheckResult result = parseUpdateAnswer(fetchUpdateAnswer(updateCheck.server, &updateCheck.cancelled));
    sf::Lock lock(mutex);
    updateCheck.result = result;
    updateCheck.finished = true;
}

void Game::applyUpdateCheckResult() {
    if (!updateThread) return;
    UpdateCheckResult result;
    {
        sf::Lock lock(mutex);
        if (!updateCheck.finished) return; // still asking: the frame goes on without waiting
        result = updateCheck.result;
    }
    updateThread->wait();
    delete updateThread;
    updateThread = nullptr;
    applyUpdateAnswer(result);
}

void Game::applyUpdateAnswer(const UpdateCheckResult& result) {
    if (result.focusCheck == FocusCheck::Yes) {
        focusPausing = true;
    } else if (result.focusCheck == FocusCheck::No) {
        focusPausing = false;
        paused = false;
    }
    if (result.newBuildAvailable) showNewBuildMessage();
}

void Game::stopUpdateCheck() {
    if (!updateThread) return;
    // The exchange, name lookup included, gives up within one wait slice.
    updateCheck.cancelled = true;
    updateThread->wait();
    delete updateThread;
    updateThread = nullptr;
}

// The question whether to fetch the new build; the GUI's "yes" of this window opens the web
// site.
void Game::showNewBuildMessage() {
    if (!gui) return;
    gui::Window* window = gui->showMessageBox(translate("new_build_townload_title"),
                                              translate("new_build_download_msg"), 1);
    window->id = hash("vUpdateWnd");
}

} // namespace game
