// Villages and temples that come into sight while the surface is drawn: announced once, also
// across a save and a load of their sector, only once lit and only while exploring; and the
// spice plant message, shown once per game when every condition holds.
#include <gtest/gtest.h>

#include <atomic>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "SectorFixtures.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/media/SoundManager.h"
#include "core/persistence/Serializable.h"
#include "core/persistence/VarStore.h"
#include "exploration/Logic.h"
#include "exploration/view/Sight.h"
#include "gui/Widget.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Temple.h"
#include "map/objects/Village.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;

namespace {

// Equality compares all four fields, the member by pointer, so a whole list of calls can be
// checked in one comparison.
struct RevealCall {
    int x, y, radius;
    Player* member;
    bool operator==(const RevealCall&) const = default;
};

// Stands in for the game's logic so that a discovery leaves a trace to check. The override does
// not call the base method, so no tile is revealed through it and the flags a test sets on its
// tiles stay as they were.
class RevealRecordingLogic : public Logic {
public:
    using Logic::Logic;
    void revealAround(int x, int y, int radius, Player* member) override { calls.push_back({x, y, radius, member}); }
    std::vector<RevealCall> calls;
};

// Catches the spice plant message only. The announcements of villages and temples do not pass
// through this override: they land in the GUI's own notifications list, which the sight tests read
// instead of shown.
class InfoRecordingGUI : public GUI {
public:
    using GUI::GUI;
    gui::Window* showInfoMessage(const std::string& text, float delay) override {
        shown.push_back({text, delay});
        // No window is built, so the caller gets null and the test has nothing to clean up.
        return nullptr;
    }
    std::vector<std::pair<std::string, float>> shown;
};

// A headless game exploring, with two members ashore (the second selected), the effects bank
// and the English texts loaded, and one sector of land tiles listed in a scratch folder of
// its own.
struct DiscoveryScene {
    // A method rather than a constructor because the ASSERT macros return from the function they
    // stand in, which a constructor does not allow. The order matters: the recorders replace the
    // game's logic and GUI before the party and the sector are made, and the sector needs the
    // world's size and folder.
    void build() {
        g.state = STATE_EXPLORATION;
        testsupport::captureStdout([&] {
            g.soundManager->load();
            g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr);
        });
        // The pointers are kept with their recording types, since calls and shown are not members
        // of Logic and GUI.
        logic = headless.replace(g.logic, new RevealRecordingLogic(&g));
        gui = headless.replace(g.gui, new InfoRecordingGUI(g.interfaceHost()));
        context.set(&g);
        first = g.party->addMember(0);
        second = g.party->addMember(0);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The selected member is deliberately not the first one. A reveal made for the first
        // member instead of the selected one would then show up as a wrong pointer in the recorded
        // call.
        g.party->selectMember(1, false);
        folder = dir.path().string() + "/";
        g.world->scratchFolder = folder;
        g.world->setWorldSize(256, 256);
        // The sector sits at (0, 0), so a tile's place in the sector equals its place in the
        // world. tile() and the expected world pixels rely on this.
        sector = loadedSectorByHand(*g.world, 0, 0, sf::Color(8, 0, 0, 255));
        // The save test copies this whole context into a second sector, which therefore uses the
        // same folder and save version as the one that was saved.
        sector->context.exploring = true;
        sector->context.folder = folder;
        sector->context.worldWidth = g.world->width;
        sector->context.saveVersion = SAVE_VERSION;
    }

    // A spice plant of the quest on tile (5, 5), explored and in sight, the quest accepted.
    void plantSpices() {
        g.varStore->setBool("q_spicerun_accepted", true);
        SMapTile& plant = tile(5, 5);
        // Assigned rather than added, so TILE_HIDDEN is surely clear. The cases of
        // NotShownWhenAnyConditionFails start from this state and undo one part of it each.
        plant.flags = TILE_EXPLORED;
        plant.features = FEATURE_SPICES;
        plant.yields[0] = {41, 2.0f, 1, 0, 1};
    }

    // Tiles are stored row by row: (5, 5) is entry 5 + 5 * kSectorSize. Both coordinates must lie
    // from 0 to kSectorSize - 1, as nothing is checked here.
    SMapTile& tile(int x, int y) { return *sector->map->tiles[size_t(x + y * kSectorSize)]; }

    // A sight on a tile the selected member has explored and sees now.
    template <typename Sight>
    Sight* placeSight(int x, int y) {
        auto* sight = new Sight();
        // The centre of the tile: for (7, 9) that is (240, 304). The reveal is expected at the
        // corner (224, 288), so the test can tell the tile's position from the sight's.
        sight->setPosition(float(32 * x + 16), float(32 * y + 16));
        tile(x, y).setObject(LAYER_SURFACE, sight);
        // This overwrites all earlier flags, including TILE_HIDDEN. A test that wants other flags
        // must set them after placing the sight.
        tile(x, y).flags = TILE_EXPLORED | TILE_OBSTACLE;
        return sight;
    }

    // One frame's surface drawing over the given tiles, its printed lines returned.
    std::string drawFrame(const std::vector<SMapTile*>& visible) {
        // The list is given by hand, so a test decides exactly which tiles the frame covers. It
        // stays in the world after the call, and its plain pointers must not outlive the tiles
        // they name.
        g.world->visibleTiles = visible;
        return testsupport::captureStdout([&] { g.world->drawSurface(); });
    }

    std::vector<std::string> notificationTexts() const {
        std::vector<std::string> texts;
        for (const auto& record : g.gui->notifications) texts.push_back(record->text);
        return texts;
    }

    // The body of a destructor runs before the members go, so the list is emptied while the game
    // and its sector still exist.
    ~DiscoveryScene() {
        if (g.world) g.world->visibleTiles.clear();
    }

    // Declared first because g refers into it. Members are destroyed in reverse order, so the game
    // also outlasts the context scope and the scratch folder.
    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    RevealRecordingLogic* logic = nullptr;
    InfoRecordingGUI* gui = nullptr;
    Player* first = nullptr;
    Player* second = nullptr;
    testsupport::TempDir dir;
    std::string folder;
    SSector* sector = nullptr;
    testsupport::GlobalContextScope context;
};

class SightDiscovery : public ::testing::Test, protected DiscoveryScene {
protected:
    // Building in SetUp means that a failed ASSERT in build() makes the framework skip the test
    // body, which would otherwise use null pointers.
    void SetUp() override { build(); }
};

TEST_F(SightDiscovery, EachKindIsMarkedCountedAnnouncedWithTheJingleAndLookedAround) {
    // The counter is an index into statistics.var1: 0 for villages, 1 for temples. The test also
    // reads entry 1 - counter, so a discovery booked under the wrong kind is noticed.
    const struct {
        MapObjectKind kind;
        int counter;
        const char* text;
        int radius;
    } cases[] = {
        {OBJECT_VILLAGE, 0, "A village has been discovered!", 1},
        {OBJECT_TEMPLE, 1, "An ancient temple has been discovered!", 2},
    };
    // Ties slot 15 to its file first, so that comparing the notification's sound with this slot's
    // pointer proves which jingle is used.
    ASSERT_STREQ(soundBankFiles(SOUND_BANK_EFFECTS).at(15).file, "data/music/villagediscovered.ogg");
    SoundSlot* jingle = g.soundManager->getSound(15, SOUND_BANK_EFFECTS);
    ASSERT_NE(jingle, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Banners not yet shown are the queue's to free.
        for (const auto& record : g.gui->notifications)
            if (!record->container->parent) delete record->container;
        g.gui->notifications.clear();
        logic->calls.clear();
        // Both cases use tile (7, 9) in the same game, so the counts, the calls and the queue have
        // to start from nothing each time.
        g.statistics = {};
        MapObject* sight = c.kind == OBJECT_VILLAGE ? static_cast<MapObject*>(placeSight<Village>(7, 9))
                                                    : static_cast<MapObject*>(placeSight<Temple>(7, 9));
        sight->stateWords[stateword::kSightState] = SIGHT_LOOTED; // other bits stay
        tile(7, 9).extraFlags = TILE_EXTRA_TRAIL;

        // The tile (6, 9) holds no sight and is drawn first. It must add no notification and no
        // reveal of its own.
        const std::string out = drawFrame({&tile(6, 9), &tile(7, 9)});
        EXPECT_EQ(sight->stateWords[stateword::kSightState], SIGHT_LOOTED | SIGHT_DISCOVERED);
        EXPECT_EQ(+tile(7, 9).extraFlags, TILE_EXTRA_TRAIL | TILE_EXTRA_CHANGED);
        EXPECT_EQ(g.statistics.var1[c.counter], 1);
        EXPECT_EQ(g.statistics.var1[1 - c.counter], 0);
        ASSERT_EQ(g.gui->notifications.size(), 1u);
        EXPECT_EQ(g.gui->notifications[0]->text, c.text);
        EXPECT_EQ(g.gui->notifications[0]->sound, jingle);
        // The tile's corner in world pixels, the kind's radius, the selected member.
        EXPECT_EQ(logic->calls, (std::vector<RevealCall>{{7 * 32, 9 * 32, c.radius, second}}));
        EXPECT_EQ(testsupport::linesContaining(out, "Discovered a "), 1);

        // Seen again on later frames: nothing more.
        drawFrame({&tile(7, 9)});
        drawFrame({&tile(7, 9)});
        EXPECT_EQ(g.statistics.var1[c.counter], 1);
        EXPECT_EQ(g.gui->notifications.size(), 1u);
        EXPECT_EQ(logic->calls.size(), 1u);
    }
}

// Discovery needs three things at once: the explored flag, no hidden flag, and a game state of
// exploration or tutorial. The light rim alone is not enough, even in the tutorial.
TEST_F(SightDiscovery, OnlyOnExploredLitTilesWhileExploringOrInTheTutorial) {
    const struct {
        const char* name;
        int state;
        uint16_t flags;
        bool found;
    } cases[] = {
        {"exploring, explored and lit", STATE_EXPLORATION, TILE_EXPLORED, true},
        {"tutorial", STATE_TUTORIAL, TILE_EXPLORED, true},
        {"hidden this frame", STATE_EXPLORATION, TILE_EXPLORED | TILE_HIDDEN, false},
        {"never explored", STATE_EXPLORATION, 0, false},
        {"lit but never explored", STATE_TUTORIAL, TILE_LIGHT_RIM, false},
        {"in a town", STATE_TOWN, TILE_EXPLORED, false},
        {"on the world map", STATE_WORLD_MAP, TILE_EXPLORED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new village for each case, because one found in an earlier case would already carry
        // the discovered bit and stay silent.
        Village* village = placeSight<Village>(3, 4);
        // Must follow placeSight(), which sets the flags itself. The extra flags are cleared as
        // well, since a case that found its village leaves the changed mark on this tile.
        tile(3, 4).flags = c.flags;
        tile(3, 4).extraFlags = 0;
        g.state = c.state;
        g.statistics = {};
        drawFrame({&tile(3, 4)});
        EXPECT_EQ((village->stateWords[stateword::kSightState] & SIGHT_DISCOVERED) != 0, c.found);
        EXPECT_EQ(tile(3, 4).extraFlags != 0, c.found);
        EXPECT_EQ(g.statistics.var1[0], c.found ? 1 : 0);
    }
    // The queue is not cleared between cases, so it holds one entry for each of the two cases
    // marked true.
    EXPECT_EQ(g.gui->notifications.size(), 2u);
}

TEST_F(SightDiscovery, AVillageInSightOnAHiddenTileWaitsUntilItIsLit) {
    Village* village = placeSight<Village>(10, 2);
    tile(10, 2).flags |= TILE_HIDDEN;
    for (int frame = 0; frame < 3; ++frame) drawFrame({&tile(9, 2), &tile(10, 2)});
    // The state word is still zero after three frames, so a hidden sight is not silently marked as
    // found. If it were, the announcement below would never come.
    EXPECT_EQ(village->stateWords[stateword::kSightState], 0);
    EXPECT_TRUE(g.gui->notifications.empty());

    // Clears only the hidden bit and leaves the explored one. The complement is an int, hence the
    // cast back to the width of the flags.
    tile(10, 2).flags &= uint16_t(~TILE_HIDDEN);
    drawFrame({&tile(9, 2), &tile(10, 2)});
    EXPECT_EQ(notificationTexts(), std::vector<std::string>{"A village has been discovered!"});

    // Out of sight and back in: no second notification.
    tile(10, 2).flags |= TILE_HIDDEN;
    drawFrame({&tile(10, 2)});
    tile(10, 2).flags &= uint16_t(~TILE_HIDDEN);
    drawFrame({&tile(10, 2)});
    EXPECT_EQ(g.gui->notifications.size(), 1u);
    EXPECT_EQ(g.statistics.var1[0], 1);
}

TEST_F(SightDiscovery, AnnouncedOnceAcrossSavingAndLoadingTheSector) {
    // The sector image places the sights (village and temple codes in the green channel); a
    // loader builds them undiscovered unless the tile's saved record says otherwise.
    const struct {
        // Green 254 stands for a village and 240 for a temple. The codes must match the sights
        // placed by hand below, because the reloaded sector builds its sights from the image and
        // not from these objects.
        int x, y;
        uint8_t green;
    } sights[] = {{20, 30, 254}, {21, 30, 240}, {40, 41, 254}};
    for (const auto& sight : sights)
        sector->image.setPixel(unsigned(sight.x), unsigned(sight.y), sf::Color(8, sight.green, 0, 255));
    placeSight<Village>(20, 30);
    placeSight<Temple>(21, 30);
    // Only the first two sights are drawn before the save. The village at (40, 41) is placed
    // afterwards, so it is saved without the discovered bit.
    drawFrame({&tile(20, 30), &tile(21, 30)});
    ASSERT_EQ(g.gui->notifications.size(), 2u);
    // A sight not yet in view when the sector goes.
    placeSight<Village>(40, 41);

    testsupport::captureStdout([&] { ASSERT_TRUE(g.world->saveSector(sector, false)); });
    // A second sector with the same coordinates and a copy of the context, so it reads back what
    // was just saved. It starts with no objects from the scene, and whatever it knows of a
    // discovery must come from the save.
    SSector reloaded(&g, 0, 0);
    reloaded.context = sector->context;
    std::atomic<uint32_t> finished{0};
    // The copied pointer is replaced by a counter local to this test, which has to exist before
    // load() is called.
    reloaded.context.finishedLoads = &finished;
    testsupport::captureStdout([&] { reloaded.load(); });
    ASSERT_NE(reloaded.map, nullptr);

    std::vector<SMapTile*> visible;
    // Only the first entry names std::tuple; the element type of the list is taken from it and the
    // braced entries follow.
    for (const auto& [x, y, kind] : {std::tuple{20, 30, OBJECT_VILLAGE}, {21, 30, OBJECT_TEMPLE}, {40, 41, OBJECT_VILLAGE}}) {
        SMapTile* back = reloaded.map->getTile(x, y);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->objects[LAYER_SURFACE], nullptr) << x << ", " << y;
        EXPECT_EQ(+back->objects[LAYER_SURFACE]->kind, +kind);
        back->flags |= TILE_EXPLORED; // explored again from the members' memory
        visible.push_back(back);
    }
    EXPECT_EQ(reloaded.map->getTile(20, 30)->objects[LAYER_SURFACE]->stateWords[stateword::kSightState],
              SIGHT_DISCOVERED);
    // The changed mark set at discovery has to come back with the tile, not just the bit in the
    // sight's state word.
    EXPECT_TRUE(reloaded.map->getTile(21, 30)->extraFlags & TILE_EXTRA_CHANGED);

    // Only the sight never seen before is announced.
    drawFrame(visible);
    // The notifications belong to the game, not to the sector, so the first two texts date from
    // before the save. The third is the village at (40, 41).
    EXPECT_EQ(notificationTexts(), (std::vector<std::string>{"A village has been discovered!",
                                                             "An ancient temple has been discovered!",
                                                             "A village has been discovered!"}));
    // One village before the save and one after the load make 2. The temple was counted before the
    // save and stays at 1.
    EXPECT_EQ(g.statistics.var1[0], 2);
    EXPECT_EQ(g.statistics.var1[1], 1);
    g.world->visibleTiles.clear(); // the reloaded grid goes before the scene
}

// ---- The spice plant message ----

class SpicePlants : public SightDiscovery {
protected:
    // The base class comes first, since plantSpices() writes to a tile of the sector that build()
    // creates.
    void SetUp() override {
        SightDiscovery::SetUp();
        plantSpices();
    }
};

TEST_F(SpicePlants, ShownOnceWhenEveryConditionHolds) {
    drawFrame({&tile(5, 5)});
    ASSERT_EQ(gui->shown.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks how the text
    // begins and leaves the rest of the wording free.
    EXPECT_EQ(gui->shown[0].first.rfind("These plants give off a sharp, warm smell", 0), 0u) << gui->shown[0].first;
    EXPECT_FLOAT_EQ(gui->shown[0].second, 0.16f);
    // The message leaves 2 in tipFlags. The "already shown" case below sets the same bit in
    // advance and expects silence.
    EXPECT_EQ(g.tipFlags, 2);

    // Later frames and other plants in sight: never again in this game.
    tile(6, 5).flags = TILE_EXPLORED;
    tile(6, 5).features = FEATURE_SPICES;
    // With the same yield, flags and feature the second plant meets the conditions too, so only
    // the remembered tip keeps it quiet.
    tile(6, 5).yields[0] = tile(5, 5).yields[0];
    drawFrame({&tile(5, 5), &tile(6, 5)});
    drawFrame({&tile(6, 5)});
    EXPECT_EQ(gui->shown.size(), 1u);
}

// A plain test without the fixture, because each case builds a whole scene of its own. Spoiling
// one condition at a time shows that each is needed: if two failed together, a missing check for
// one would go unnoticed.
TEST(SpicePlantMessage, NotShownWhenAnyConditionFails) {
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. The player passed in is
        // the selected member. Setting campID to 0 puts that member in a camp, so 0 is a real camp
        // and not the mark for none.
        void (*spoil)(Game&, SMapTile&, Player&);
    } cases[] = {
        {"no spice feature", [](Game&, SMapTile& t, Player&) { t.features = FEATURE_HEALING_HERBS; }},
        {"already shown", [](Game& g, SMapTile&, Player&) { g.tipFlags = 2 | 1; }},
        {"quest not accepted", [](Game& g, SMapTile&, Player&) { g.varStore->setBool("q_spicerun_accepted", false); }},
        {"aboard a vessel", [](Game&, SMapTile&, Player& m) { m.params->vesselID = 3; }},
        {"in a camp", [](Game&, SMapTile&, Player& m) { m.params->campID = 0; }},
        {"another plant", [](Game&, SMapTile& t, Player&) { t.yields[0].parameter = 2; }},
        {"no plant at all", [](Game&, SMapTile& t, Player&) { t.yields[0] = {}; }},
        {"hidden", [](Game&, SMapTile& t, Player&) { t.flags |= TILE_HIDDEN; }},
        {"unexplored", [](Game&, SMapTile& t, Player&) { t.flags = 0; }},
        {"in a town", [](Game& g, SMapTile&, Player&) { g.state = STATE_TOWN; }},
        {"nobody in the party", [](Game& g, SMapTile&, Player&) { g.party->clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same scene in a game of its own, spoiled in one way.
        DiscoveryScene scene;
        scene.build();
        scene.plantSpices();
        c.spoil(scene.g, scene.tile(5, 5), *scene.second);
        // Compared with the value before the frame rather than with 0, because the "already shown"
        // case starts at 3.
        const int flagsBefore = scene.g.tipFlags;
        scene.drawFrame({&scene.tile(5, 5)});
        EXPECT_TRUE(scene.gui->shown.empty());
        EXPECT_EQ(scene.g.tipFlags, flagsBefore);
    }
}

} // namespace
