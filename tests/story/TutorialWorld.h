#pragma once
// A headless game in the tutorial on the real tutorial island: the source image is copied into
// a folder of the test's own, where the game also keeps its saves. A run starts as the intro's
// end starts it (state, island, speech bubble, init) with a member of a known name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/persistence/SaveGames.h"
#include "map/DynamicMapObject.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "story/Tutorial.h"

namespace testsupport {

class TutorialWorldTest : public ::testing::Test {
protected:
    TutorialWorldTest() : cwd(prepare(dir.path())) {}

    // The island's image and the English texts, from the sources.
    static std::filesystem::path prepare(const std::filesystem::path& folder) {
        for (const char* file : {"data/intro/tutorialmap.png", "data/localization/en/strings.dat", "data/interfaces"}) {
            std::filesystem::create_directories((folder / file).parent_path());
            std::filesystem::copy(sourceDir() + "/" + file, folder / file, std::filesystem::copy_options::recursive);
        }
        return folder;
    }

    void SetUp() override {
        game::createSaveFolders();
        game::setScaleFactor(1);
        g.localization->setLanguage("en");
        context.set(&g);
        tutorial = g.tutorial;
    }

    // The intro's end: one member, the tutorial state, the island, the bubble, a fresh run.
    void startRun(const char* name = "Ana Brightwater") {
        output += captureStdout([&] {
            game::Player* member = g.party->addMember(0);
            std::strncpy(member->params->name, name, sizeof member->params->name - 1);
            g.setState(game::STATE_TUTORIAL);
            tutorial->buildTutorialMap(0);
            g.gui->createTutorialDialog();
            tutorial->init();
        });
    }

    // One frame of the tutorial state without drawing, a tick long.
    void frame(float seconds = 0.05f) {
        g.frameTime = seconds;
        g.logic->update();
        tutorial->update();
        g.particles->update(seconds);
    }

    game::Player* member() const { return g.party->members.empty() ? nullptr : g.party->members[0]; }
    game::Player* guide() const { return tutorial->guide; }
    static sf::Vector2i tileOf(const game::MapObject& object) { return game::tileOfObject(object); }

    TempDir dir;
    WorkingDirectory cwd;
    HeadlessGame headless;
    game::Game& g = headless.game;
    GlobalContextScope context;
    game::Tutorial* tutorial = nullptr;
    std::string output;
};

} // namespace testsupport
