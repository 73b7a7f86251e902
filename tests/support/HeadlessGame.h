#pragma once
// A game object with every subsystem but no window, for tests of the frame, the state switch
// and save games. Tests swap a subsystem for a recording subclass with `replace`.
#include <cstdio>
#include <memory>
#include <string>

#include "FakeAudio.h"

#include "app/core/ConfigStore.h"
#include "app/states/DebugScreen.h"
#include "app/DialogManager.h"
#include "app/states/DialogScreen.h"
#include "app/Game.h"
#include "app/states/GlobalState.h"
#include "app/core/Localization.h"
#include "app/states/MainMenu.h"
#include "app/states/MiniGameBase.h"
#include "app/core/Random.h"
#include "app/core/SoundManager.h"
#include "app/core/SpriteManager.h"
#include "app/core/VarStore.h"
#include "exploration/battle/Battle.h"
#include "exploration/Logic.h"
#include "map/ParticleSystem.h"
#include "map/Party.h"
#include "map/PathFinder.h"
#include "exploration/windows/Screens.h"
#include "map/Viewport.h"
#include "script/ScriptHost.h"
#include "story/Journal.h"
#include "story/Quests.h"
#include "story/Storybit.h"
#include "story/Tutorial.h"
#include "towns/Overworld.h"
#include "towns/Town.h"
#include "towns/Travel.h"
#include "towns/VillageScreen.h"
#include "ui/FontManager.h"
#include "ui/GUI.h"
#include "world/Symbols.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"
#include "ui/WorldMap.h"

namespace testsupport {

// Makes every subsystem the game does not have yet, in the game's own order, so that saving,
// loading and the state switch find all of them. The caller makes the sound manager it wants.
inline void addMissingSubsystems(game::Game& g) {
    using namespace game;
    if (!g.config) g.config = new ConfigStore();
    if (!g.spriteManager) g.spriteManager = new SpriteManager(&g);
    if (!g.varStore) g.varStore = new VarStore(&g);
    if (!g.luaHandler) g.luaHandler = new ScriptHost(&g);
    if (!g.viewport) g.viewport = new Viewport(&g, 0, 0, 703, 600, 1);
    if (!g.pathFinder) g.pathFinder = new PathFinder(&g);
    if (!g.gui) g.gui = new GUI(&g);
    if (!g.logic) g.logic = new Logic(&g);
    if (!g.party) g.party = new Party(&g);
    if (!g.townState) g.townState = new Town(&g);
    if (!g.tutorial) g.tutorial = new Tutorial(&g);
    if (!g.screens) g.screens = new Screens(&g);
    if (!g.fonts) g.fonts = new FontManager(&g);
    if (!g.particles) g.particles = new ParticleSystem(&g);
    if (!g.mainMenu) g.mainMenu = new MainMenu(&g);
    if (!g.questsManager) g.questsManager = new Quests(&g);
    if (!g.overworld) g.overworld = new Overworld(&g);
    if (!g.worldMap) g.worldMap = new WorldMap(&g);
    if (!g.world) g.world = new WorldInstance(&g);
    if (!g.weather) g.weather = new Weather(&g);
    if (!g.battle) g.battle = new Battle(&g);
    if (!g.localization) g.localization = new Localization(&g);
    if (!g.travelScreen) g.travelScreen = new Travel(&g);
    if (!g.dialogManager) g.dialogManager = new DialogManager(&g);
    if (!g.dialogScreen) g.dialogScreen = new DialogScreen(&g);
    if (!g.globalState) g.globalState = new GlobalState(&g);
    if (!g.journal) g.journal = new Journal(&g);
    if (!g.storybit) g.storybit = new Storybit(&g);
    if (!g.debugScreen) g.debugScreen = new DebugScreen(&g);
    if (!g.villageScreen) g.villageScreen = new VillageScreen(&g);
    if (!g.symbols) g.symbols = new Symbols(&g);
    if (!g.random) g.random = new MTRand_int32();
}

class HeadlessGame {
public:
    HeadlessGame() {
        using namespace game;
        Game& g = game;
        g.config = new ConfigStore();
        g.spriteManager = new SpriteManager(&g);
        g.soundManager = new SoundManager(&g, std::make_unique<FakeDevice>());
        addMissingSubsystems(g);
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
