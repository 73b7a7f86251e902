/*
 * Plays music track 0 when the title screen begins, if the "music" setting is "yes" and the track
 * exists.
 */
#include "app/MainMenu.h"

#include "app/AudioDevice.h"
#include "app/ConfigStore.h"
#include "app/Game.h"
#include "app/SoundManager.h"

namespace game {

void MainMenu::enterMainMenu() {
    if (!game || !game->config || !game->soundManager) return;
    if (!game->config->isValue("music", "yes")) return;
    if (MusicStream* menuMusic = game->soundManager->getMusic(0)) menuMusic->play();
}

} // namespace game
