#pragma once
// A game object with every subsystem but no window, for tests of the frame, the state switch
// and save games. Tests swap a subsystem for a recording subclass with `replace`.
#include <cstdio>
#include <memory>
#include <string>

#include "FakeAudio.h"

#include "app/ConfigStore.h"
#include "app/DebugScreen.h"
#include "app/DialogManager.h"
#include "app/DialogScreen.h"
#include "app/Game.h"
#include "app/GlobalState.h"
#include "app/Localization.h"
#include "app/MainMenu.h"
#include "app/MiniGameBase.h"
#include "app/Random.h"
#include "app/SoundManager.h"
#include "app/SpriteManager.h"
#include "app/VarStore.h"
#include "exploration/Battle.h"
#include "exploration/Logic.h"
#include "map/ParticleSystem.h"
#include "map/Party.h"
#include "map/PathFinder.h"
#include "map/Screens.h"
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
#include "world/WorldMap.h"

namespace testsupport {

class HeadlessGame {
public:
    HeadlessGame() {
        using namespace game;
        Game& g = game;
        g.config = new ConfigStore();
        g.spriteManager = new SpriteManager(&g);
        g.varStore = new VarStore(&g);
        g.luaHandler = new ScriptHost(&g);
        g.viewport = new Viewport(&g, 0, 0, 703, 600, 1);
        g.pathFinder = new PathFinder(&g);
        g.gui = new GUI(&g);
        g.logic = new Logic(&g);
        g.party = new Party(&g);
        g.townState = new Town(&g);
        g.tutorial = new Tutorial(&g);
        g.screens = new Screens(&g);
        g.soundManager = new SoundManager(&g, std::make_unique<FakeDevice>());
        g.fonts = new FontManager(&g);
        g.particles = new ParticleSystem(&g);
        g.mainMenu = new MainMenu(&g);
        g.questsManager = new Quests(&g);
        g.overworld = new Overworld(&g);
        g.worldMap = new WorldMap(&g);
        g.world = new WorldInstance(&g);
        g.weather = new Weather(&g);
        g.battle = new Battle(&g);
        g.localization = new Localization(&g);
        g.travelScreen = new Travel(&g);
        g.dialogManager = new DialogManager(&g);
        g.dialogScreen = new DialogScreen(&g);
        g.globalState = new GlobalState(&g);
        g.journal = new Journal(&g);
        g.storybit = new Storybit(&g);
        g.debugScreen = new DebugScreen(&g);
        g.villageScreen = new VillageScreen(&g);
        g.symbols = new Symbols(&g);
        g.random = new MTRand_int32();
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
