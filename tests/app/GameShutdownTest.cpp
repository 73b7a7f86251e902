// Closing the game in the middle of a fight: as the party goes, its member leaves the fight,
// and the fight's end resumes the playlist and announces the tune by its translated name. The
// localization went before the party, so the global context must not still name it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "TestSupport.h"
#include "core/media/AudioDevice.h"
#include "core/media/SoundManager.h"
#include "core/Helpers.h"
#include "map/MapObject.h"
#include "map/party/Player.h"

namespace {

// What free code would reach through the global context while the party is torn down.
struct ContextAtPartyTeardown {
    bool seen = false;
    bool localizationLive = false;
    bool guiLive = false;
    bool logicLive = false;
};

class WatchedParty : public game::Party {
public:
    WatchedParty(game::Game* g, ContextAtPartyTeardown* seen) : Party(g), owner(g), seen(seen) {}
    ~WatchedParty() override {
        seen->seen = true;
        seen->localizationLive = game::contextLocalization() == owner->localization;
        seen->guiLive = game::contextGUI() == owner->gui;
        seen->logicLive = game::contextLogic() == owner->logic;
    }

private:
    game::Game* owner;
    ContextAtPartyTeardown* seen;
};

} // namespace

TEST(GameShutdown, AGameClosedDuringAFightLeavesTheContextNamingOnlyLiveSubsystems) {
    using namespace game;
    testsupport::GlobalContextScope scope;
    ContextAtPartyTeardown seen;
    std::vector<std::string> announced;
    testsupport::TempDir dir;
    dir.write("conf.dat", "music=yes\n");
    {
        auto headless = std::make_unique<testsupport::HeadlessGame>();
        Game& g = headless->game;
        g.config->load(dir.file("conf.dat"));
        g.state = STATE_EXPLORATION;
        g.soundManager->load();
        headless->replace(g.party, new WatchedParty(&g, &seen));
        scope.set(&g);
        g.soundManager->hooks.announce = [&announced](const std::string& text, SpriteRecord*) {
            announced.push_back(text);
        };
        // A member in the fight, with the battle music playing, as the window closes.
        Player* member = g.party->addTutorialMember();
        member->stateWords[stateword::kCombat] = COMBAT_ENGAGED;
        MusicStream* battleMusic = g.soundManager->getMusic(MUSIC_COMBAT);
        ASSERT_NE(battleMusic, nullptr);
        battleMusic->play();
        // The game's end of the program.
        headless.reset();
    }
    ASSERT_TRUE(seen.seen);
    EXPECT_TRUE(seen.localizationLive);
    EXPECT_TRUE(seen.guiLive);
    EXPECT_TRUE(seen.logicLive);
    // The fight's end did resume the playlist during the teardown: the path that read the
    // freed localization was taken, and now finds none.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], "^^");
}
