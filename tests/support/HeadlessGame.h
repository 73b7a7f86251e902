#pragma once
// A game object with every subsystem but no window, for tests of the frame, the state switch
// and save games. Tests swap a subsystem for a recording subclass with `replace`.
#include <cstdio>
#include <memory>
#include <string>

#include "FakeAudio.h"

#include "app/DialogManager.h"
#include "app/Game.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/persistence/VarStore.h"
#include "core/random/Random.h"
#include "core/text/Localization.h"
#include "app/states/DebugScreen.h"
#include "app/states/DialogScreen.h"
#include "app/states/GlobalState.h"
#include "app/states/MainMenu.h"
#include "app/states/MiniGameBase.h"
#include "exploration/Logic.h"
#include "exploration/battle/Battle.h"
#include "exploration/windows/Screens.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/view/Viewport.h"
#include "script/ScriptHost.h"
#include "story/Journal.h"
#include "story/Quests.h"
#include "story/Storybit.h"
#include "story/Tutorial.h"
#include "sea/Overworld.h"
#include "towns/Town.h"
#include "towns/harbour/Travel.h"
#include "towns/VillageScreen.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "ui/worldmap/WorldMap.h"
#include "world/Symbols.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace testsupport {

// Makes every subsystem the game does not have yet through the game's own list, with the
// viewport of an 800 x 600 window at scale 1, so that saving, loading and the state switch find
// all of them. The caller makes the sound manager it wants.
inline void addMissingSubsystems(game::Game& g) {
    g.createSubsystems(800 - game::kHudSidePanelWidth, 600, 1, nullptr);
}

class HeadlessGame {
public:
    HeadlessGame() {
        using namespace game;
        Game& g = game;
        g.createSubsystems(800 - kHudSidePanelWidth, 600, 1, std::make_unique<FakeDevice>());
        // A headless game never leaves the machine: its update check asks a port of this
        // machine where nothing listens, and so finds no answer.
        g.updateCheck.server.host = "127.0.0.1";
        g.updateCheck.server.port = 1;
    }

    // Puts `replacement` in the place of the subsystem `slot` points at; the game owns it.
    template <typename Base, typename Derived>
    Derived* replace(Base*& slot, Derived* replacement) {
        delete slot;
        slot = replacement;
        return replacement;
    }

    game::Game game;
};

} // namespace testsupport
