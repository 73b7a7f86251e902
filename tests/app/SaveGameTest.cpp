#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "RawArchive.h"
#include "Recorders.h"
#include "SaveFolderFixture.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "app/core/Helpers.h"
#include "app/core/SaveGames.h"
#include "app/core/ZipArchive.h"
#include "map/Party.h"
#include "map/Player.h"
#include "map/Ship.h"
#include "world/Symbols.h"
#include "world/WorldInstance.h"

using namespace game;
using testsupport::CallLog;
using testsupport::captureStdout;
namespace fs = std::filesystem;

namespace {

// A section owner that counts how often it was read and emptied.
template <typename Base>
class CountingSection : public Base {
public:
    using Base::Base;
    void deserialize(SaveStream& stream, int version) override {
        ++reads;
        Base::deserialize(stream, version);
    }
    void clear() override { ++clears; }
    int reads = 0;
    int clears = 0;
};

class CountingOverworld : public Overworld {
public:
    using Overworld::Overworld;
    void deserialize(SaveStream& stream, int version) override { ++reads; }
    void enter(int kind, int town) override { entered.push_back(kind); }
    int reads = 0;
    std::vector<int> entered;
};

class CountingTutorial : public Tutorial {
public:
    using Tutorial::Tutorial;
    void deserialize(SaveStream& stream, int version) override { ++reads; }
    void buildTutorialMap(int kind) override { ++builds; }
    int reads = 0, builds = 0;
};

// A world that notes each request for new noise instead of starting the workers.
class NoiseRequestWorld : public WorldInstance {
public:
    using WorldInstance::WorldInstance;
    void generateNoise(int kind) override { requested.push_back(generationArguments); }
    std::vector<GenerationArguments> requested;
};

int32_t int32At(const std::string& bytes, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

std::string int32Bytes(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

class SaveGameTest : public testsupport::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        party = headless.replace(g.party, new CountingSection<Party>(&g));
        vars = headless.replace(g.varStore, new CountingSection<VarStore>(&g));
        symbols = headless.replace(g.symbols, new CountingSection<Symbols>(&g));
        overworld = headless.replace(g.overworld, new CountingOverworld(&g));
        tutorial = headless.replace(g.tutorial, new CountingTutorial(&g));
    }

    void fillGame() {
        g.state = STATE_TOWN; // restored by the town, which enters itself
        g.turn = 7;
        g.year = 1503;
        g.season = 2;
        g.statistics.var1[0] = -3;
        g.statistics.var1[63] = 5;
        g.statistics.var2[0] = 123456;
        g.statistics.var3[0] = 1.5f;
        g.statistics.var3[63] = -2.25f;
        g.tipFlags = 0x1108;
        g.difficulty = 2;
    }

    std::string scratch(const std::string& file) { return "data/savegames/current/" + file; }
    std::string readFile(const std::string& path) { return dir.read(path); }

    // A save archive holding these files, made by packing a folder of our own.
    void makeArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
        fs::create_directories(dir.path() / "build");
        for (const auto& [file, content] : files) dir.write("build/" + file, content);
        ASSERT_TRUE(packFolder(dir.file("build"), "data/savegames/" + name));
        fs::remove_all(dir.path() / "build");
    }
    std::string gameSav(int32_t version, int32_t tag, int32_t state, int32_t turn, uint8_t season) {
        std::string s = int32Bytes(version) + int32Bytes(tag) + int32Bytes(state) + int32Bytes(turn) +
                        int32Bytes(1500) + std::string(1, static_cast<char>(season)) + std::string(3, '\0') +
                        std::string(640, '\0') + int32Bytes(0) + std::string(1, '\0');
        // An empty party: its fields are zeros.
        s += int32Bytes(SERIALIZE_PARTY) + std::string(Party::kRecordSize, '\0');
        for (int32_t t : {SERIALIZE_TOWN, SERIALIZE_GAME_LOGIC, SERIALIZE_QUESTS}) s += int32Bytes(t);
        // A world of no size, no towns and no generation arguments.
        s += int32Bytes(SERIALIZE_WORLD) + std::string(WorldInstance::kSectionFieldBytes, '\0');
        // A clear sky: timer, state and intensity at 0.
        s += int32Bytes(SERIALIZE_WEATHER) + std::string(9, '\0');
        return s;
    }

    // Puts a known game in the scratch folder and in the game object, for tests of refusals.
    void playSomething() {
        dir.write(scratch("sector_3_4.png"), "streamed");
        g.turn = 42;
        g.state = STATE_DEBUG;
    }
    void expectUntouched() {
        EXPECT_EQ(readFile(scratch("sector_3_4.png")), "streamed");
        EXPECT_EQ(g.turn, 42);
        EXPECT_EQ(g.state, STATE_DEBUG);
        EXPECT_FALSE(fs::exists(getIncomingDir()));
        EXPECT_EQ(party->reads + vars->reads + symbols->reads + overworld->reads, 0);
        ASSERT_FALSE(gui->messages.empty());
    }

    CountingSection<Party>* party = nullptr;
    CountingSection<VarStore>* vars = nullptr;
    CountingSection<Symbols>* symbols = nullptr;
    CountingOverworld* overworld = nullptr;
    CountingTutorial* tutorial = nullptr;
};

TEST_F(SaveGameTest, GameSavIsByteExact) {
    fillGame();
    ASSERT_TRUE(save("harbour"));
    const std::string bytes = readFile(scratch("game.sav"));
    // The party's, the controller's, the world's and the weather's sections hold their fields
    // after their tags; every other section is a tag today.
    constexpr size_t kPartyFields = Party::kRecordSize;
    constexpr size_t kLogicFields = 24;
    constexpr size_t kWorldFields = WorldInstance::kSectionFieldBytes;
    constexpr size_t kWeatherFields = 9;
    ASSERT_EQ(bytes.size(), 669u + kPartyFields + kLogicFields + kWorldFields + 6 * 4 + kWeatherFields);
    EXPECT_EQ(int32At(bytes, 0), 12);
    EXPECT_EQ(int32At(bytes, 4), 0xFFFF);
    EXPECT_EQ(int32At(bytes, 8), STATE_TOWN);
    EXPECT_EQ(int32At(bytes, 12), 7);
    EXPECT_EQ(int32At(bytes, 16), 1503);
    EXPECT_EQ(bytes[20], 2);
    EXPECT_EQ(bytes.substr(21, 3), std::string(3, '\0'));
    int16_t first16 = 0, last16 = 0;
    std::memcpy(&first16, bytes.data() + 24, 2);
    std::memcpy(&last16, bytes.data() + 24 + 126, 2);
    EXPECT_EQ(first16, -3);
    EXPECT_EQ(last16, 5);
    EXPECT_EQ(int32At(bytes, 152), 123456);
    float f0 = 0, f63 = 0;
    std::memcpy(&f0, bytes.data() + 408, 4);
    std::memcpy(&f63, bytes.data() + 408 + 252, 4);
    EXPECT_EQ(f0, 1.5f);
    EXPECT_EQ(f63, -2.25f);
    EXPECT_EQ(int32At(bytes, 664), 0x1108);
    EXPECT_EQ(bytes[668], 2);
    const int32_t sections[] = {0x1000D, 0x1000C, 0x10000, 0x10011, 0x1001B, 0x1001E};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(int32At(bytes, 669 + 4 * i + (i > 0 ? kPartyFields : 0) + (i > 2 ? kLogicFields : 0) +
                                     (i > 4 ? kWorldFields : 0)),
                  sections[i])
            << i;

    EXPECT_EQ(int32At(readFile(scratch("overworld.sav")), 0), 0x10013);
    // No variables: the tag and four zero counts.
    EXPECT_EQ(readFile(scratch("vars.sav")), int32Bytes(SERIALIZE_VARSTORE) + std::string(16, '\0'));
    EXPECT_EQ(int32At(readFile(scratch("symbols.sav")), 0), 0x10027);
    EXPECT_EQ(output, "Save game with name: harbour\nWriting: SERIALIZE_GAME_OBJECT\nWriting: SERIALIZE_PARTY\n"
                      "Writing: SERIALIZE_GAME_LOGIC\nworldWidth = 0\nworldHeight = 0\nnumberOfTowns = 0\n"
                      "writeStaticObjects 0\nWriting: SERIALIZE_VARSTORE\nGame saved!\n");
    EXPECT_TRUE(fs::is_regular_file("data/savegames/harbour.sav"));
}

TEST_F(SaveGameTest, APartyOfTwoMembersAndAShipComesBackWhole) {
    fillGame();
    Player* a = nullptr;
    Player* b = nullptr;
    captureStdout([&] {
        a = party->addMember(0);
        b = party->addMember(ADD_MEMBER_RANDOM | ADD_MEMBER_KEEP_SELECTION);
    });
    a->params->setName("Ida Marsh");
    a->setPosition(80.0f, 112.0f);
    a->stepTo(3, 3, 2);
    a->stepTo(4, 3, 1);
    a->equipment[0] = a->inventory->addItem(createInventoryItem(1, 0, 0, 0.0, 80.0));
    a->quickSlots[4] = a->inventory->addItem(createInventoryItem(26, 0, 0, 6.0, 100.0));
    a->inventory->addItem(createInventoryItem(35, 0, 0, 14.0, 100.0));
    for (const sf::Vector2i tile : {sf::Vector2i(1, 1), sf::Vector2i(40, 2), sf::Vector2i(5, 70)})
        a->mapMemory->set(tile.x, tile.y, 2);
    a->params->learnSkill(SKILL_FISHING);
    a->params->skillLevels[SKILL_FISHING] = 3;
    a->params->skillProgress[SKILL_HIKING] = 42.5;
    Ship* ship = party->createShip();
    party->vessels.push_back(ship);
    ship->setName("Long Reach");
    ship->setPosition(256.0f, 64.0f);
    ship->embark(b);
    ship->inventory.addItem(createInventoryItem(24, 0, 0, 90.0, 100.0));
    party->selected = 1;
    party->treasure = 640.0;
    party->reputation = 12.0;
    const std::string nameB = b->params->getName();
    const std::vector<int32_t> ids = {a->id, b->id, ship->id};

    ASSERT_TRUE(save("band"));
    party->Party::clear();
    ASSERT_TRUE(load("band.sav")) << output;

    ASSERT_EQ(party->members.size(), 2u);
    ASSERT_EQ(party->vessels.size(), 1u);
    EXPECT_EQ(party->selected, 1);
    EXPECT_EQ(party->treasure, 640.0);
    EXPECT_EQ(party->reputation, 12.0);
    a = party->members[0];
    b = party->members[1];
    ship = party->vessels[0];
    EXPECT_EQ((std::vector<int32_t>{a->id, b->id, ship->id}), ids);
    EXPECT_EQ(a->params->getName(), "Ida Marsh");
    EXPECT_EQ(b->params->getName(), nameB);
    EXPECT_EQ(a->path, (std::vector<sf::Vector2i>{{3, 3}, {4, 3}}));
    ASSERT_NE(a->equipment[0], nullptr);
    EXPECT_EQ(a->equipment[0]->type, 1);
    EXPECT_EQ(a->equipment[0]->condition, 80.0f);
    ASSERT_NE(a->quickSlots[4], nullptr);
    EXPECT_EQ(a->quickSlots[4]->type, 26);
    EXPECT_EQ(a->inventory->countItemOfType(35), 14.0);
    EXPECT_EQ(a->mapMemory->chunks.size(), 3u);
    EXPECT_EQ(a->mapMemory->get(40, 2), 2);
    EXPECT_TRUE(a->params->hasSkill(SKILL_FISHING));
    EXPECT_EQ(a->params->skillLevels[SKILL_FISHING], 3);
    EXPECT_EQ(a->params->skillProgress[SKILL_HIKING], 42.5);
    EXPECT_EQ(std::string(ship->state.name), "Long Reach");
    EXPECT_EQ(ship->x, 256.0f);
    EXPECT_EQ(ship->aboard, (std::vector<int32_t>{b->id}));
    EXPECT_EQ(b->params->vesselID, ship->id);
    EXPECT_EQ(ship->inventory.countItemOfType(24), 90.0);
    EXPECT_EQ(party->getSelectedPlayer(), b);
}

TEST_F(SaveGameTest, InTheTutorialTheTutorialSectionComesLast) {
    g.state = STATE_TUTORIAL;
    ASSERT_TRUE(save("tut"));
    const std::string bytes = readFile(scratch("game.sav"));
    constexpr size_t kBeforeWeather = 669 + Party::kRecordSize + 24 + WorldInstance::kSectionFieldBytes;
    // Five tags before the weather, its 13 bytes, then the tutorial's tag.
    ASSERT_EQ(bytes.size(), kBeforeWeather + 5 * 4 + 13 + 4);
    EXPECT_EQ(int32At(bytes, kBeforeWeather + 20), 0x1001E);
    EXPECT_EQ(int32At(bytes, kBeforeWeather + 33), 0x1001A);

    ASSERT_TRUE(load("tut.sav"));
    EXPECT_EQ(tutorial->reads, 1);
    EXPECT_EQ(tutorial->builds, 1);
    EXPECT_TRUE(g.generationStarted);
    EXPECT_NE(output.find("2) expected header 65562, got 65562\n"), std::string::npos);
}

TEST_F(SaveGameTest, ATutorialSavedBeforeItsWorldWasFinishedMakesTheWorldAgain) {
    struct Case {
        const char* name;
        uint16_t width, height;
        std::vector<std::string> files;
        bool again;
    };
    const std::vector<std::string> all = {"meta.sav", "m_0_0.png", "m_1_0.png", "m_0_1.png", "m_1_1.png"};
    const Case cases[] = {
        {"nothing written yet", 256, 256, {}, true},
        {"no meta.sav", 256, 256, {"m_0_0.png", "m_1_0.png", "m_0_1.png", "m_1_1.png"}, true},
        {"a sector image missing", 256, 256, {"meta.sav", "m_0_0.png", "m_1_0.png", "m_0_1.png"}, true},
        {"the whole world", 256, 256, all, false},
        {"a world wider than tall", 256, 128, {"meta.sav", "m_0_0.png", "m_1_0.png"}, false},
        {"no arguments saved", 0, 0, {}, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(getScratchDir());
        createSaveFolders();
        auto* world = headless.replace(g.world, new NoiseRequestWorld(&g));
        GenerationArguments& arguments = world->generationArguments;
        arguments.width = c.width;
        arguments.height = c.height;
        arguments.numberOfTemples = 32;
        arguments.perlinOctaves = 26;
        arguments.perlinThreshold = 0.45f;
        for (const std::string& file : c.files) dir.write(scratch(file), "x");
        g.state = STATE_TUTORIAL;
        ASSERT_TRUE(save("tut")) << c.name;

        // What the game asks of its next world has changed since: the save's arguments count.
        arguments.width = 4096;
        arguments.perlinOctaves = 3;
        g.generationStarted = false;
        ASSERT_TRUE(load("tut.sav")) << c.name;
        ASSERT_EQ(world->requested.size(), c.again ? 1u : 0u) << c.name;
        EXPECT_EQ(g.generationStarted, !c.again) << c.name;
        EXPECT_EQ(g.state, STATE_TUTORIAL) << c.name;
        if (!c.again) continue;
        EXPECT_EQ(+world->requested[0].width, c.width) << c.name;
        EXPECT_EQ(+world->requested[0].perlinOctaves, 26) << c.name;
        EXPECT_EQ(+world->requested[0].perlinThreshold, 0.45f) << c.name;
        EXPECT_NE(output.find("The saved world is incomplete: generating it again\n"), std::string::npos) << c.name;
    }
}

// The symbols travel in symbols.sav: the discovery order, glyphs and definitions of the save
// come back, and what was discovered since is gone.
TEST_F(SaveGameTest, SymbolsComeBackWithTheSave) {
    sf::Image glyph;
    glyph.create(32, 32, sf::Color(128, 128, 128));
    for (int i = 0; i < Symbols::kGlyphCount; ++i) g.spriteManager->addSprite(glyph, SPRITES_GLYPHS);
    fillGame();
    int seven = -1, two = -1;
    captureStdout([&] {
        seven = symbols->spriteIndexForSymbol(7);
        two = symbols->spriteIndexForSymbol(2);
        symbols->defineSymbol(7, "the old well");
    });
    ASSERT_TRUE(save("symbols"));
    captureStdout([&] {
        symbols->spriteIndexForSymbol(9);
        symbols->defineSymbol(2, "later");
    });
    ASSERT_TRUE(load("symbols.sav"));
    EXPECT_EQ(symbols->discoveryOrder(), (std::vector<int32_t>{7, 2}));
    EXPECT_EQ(symbols->record(7).sprite, seven);
    EXPECT_EQ(symbols->record(2).sprite, two);
    EXPECT_EQ(symbols->definitionForSymbol(7), "the old well");
    EXPECT_EQ(symbols->definitionForSymbol(2), "");
    EXPECT_EQ(symbols->record(9).sprite, -1);
    EXPECT_NE(output.find("READ SYM: the old well\n"), std::string::npos);
}

TEST_F(SaveGameTest, RoundTripThroughTheArchive) {
    fillGame();
    dir.write(scratch("sector_1_1.png"), "a streamed sector");
    vars->setInt("quest_stage", 3);
    vars->setString("captain", "Reuben");
    ASSERT_TRUE(save("harbour"));

    const Statistics saved = g.statistics;
    vars->setInt("quest_stage", 9);
    vars->setBool("played_after_saving", true);
    g.turn = 80;
    g.year = 1600;
    g.season = 0;
    g.statistics = Statistics{};
    g.tipFlags = 0;
    g.difficulty = 0;
    g.saveVersion = 0;
    fs::remove(scratch("sector_1_1.png"));
    dir.write(scratch("from_another_game.dat"), "x");

    ASSERT_TRUE(load("harbour.sav"));
    EXPECT_EQ(loadedName, "harbour");
    EXPECT_EQ(g.state, STATE_TOWN);
    EXPECT_EQ(g.turn, 7);
    EXPECT_EQ(g.year, 1503);
    EXPECT_EQ(g.season, 2);
    EXPECT_EQ(std::memcmp(&g.statistics, &saved, sizeof saved), 0);
    EXPECT_EQ(g.tipFlags, 0x1108);
    EXPECT_EQ(g.difficulty, 2);
    EXPECT_EQ(g.saveVersion, 12);
    EXPECT_EQ(readFile(scratch("sector_1_1.png")), "a streamed sector");
    EXPECT_FALSE(fs::exists(scratch("from_another_game.dat")));
    EXPECT_EQ(party->reads, 1);
    EXPECT_EQ(overworld->reads, 1);
    EXPECT_EQ(vars->reads, 1);
    EXPECT_EQ(symbols->reads, 1);
    EXPECT_EQ(vars->clears + symbols->clears, 0);
    // The variables are those of the save, not those set since.
    EXPECT_EQ(vars->getInt("quest_stage"), 3);
    EXPECT_EQ(vars->getString("captain"), "Reuben");
    EXPECT_EQ(vars->bools().count("played_after_saving"), 0u);
    // game.sav, the three other sections, the world's objs.sav and the sector image.
    EXPECT_EQ(output.substr(0, 23), "unzipping 6 files took ");
    const std::string expectedTail =
        "Save file version: 12 Current: 12\n"
        "1) expected header 65535, got 65535\n"
        "(Party) expected header 65549, got 65549\n"
        "\tTreasure: 0.00\n"
        "\tMembers: 0\n"
        "\tVessels: 0\n"
        "(Town) expected header 65548, got 65548\n"
        "(Logic) expected header 65536, got 65536\n"
        "(Quests) expected header 65553, got 65553\n"
        "(World) expected header 65563, got 65563\n"
        "(Weather) expected header 65566, got 65566\n"
        "Changing to pal 2\n"
        "Reading: SERIALIZE_VARSTORE\n"
        "Game restored!\n";
    ASSERT_GE(output.size(), expectedTail.size());
    EXPECT_EQ(output.substr(output.size() - expectedTail.size()), expectedTail);
}

TEST_F(SaveGameTest, LoadingIntoExplorationRestoresTheMapView) {
    setScaleFactor(2);
    g.world->width = 100;
    g.world->height = 50;
    g.state = STATE_EXPLORATION;
    g.turnInProgress = 1;
    ASSERT_TRUE(save("camp"));
    g.state = STATE_MAIN_MENU;
    log.clear();
    ASSERT_TRUE(load("camp"));
    EXPECT_EQ(g.state, STATE_EXPLORATION);
    EXPECT_EQ(g.turnInProgress, 0);
    EXPECT_EQ(g.systemReceivers.back(), static_cast<SystemEventReceiver*>(g.logic));
    EXPECT_EQ(g.viewport->bounds, (ViewportBounds{0, 0, 100 * 32 * 2, 50 * 32 * 2}));
    EXPECT_EQ(g.world->mapDrawDelegate, static_cast<MapDrawDelegate*>(g.logic));
    EXPECT_EQ(log, (CallLog{"gui.buildHUD", "gui.createTutorialDialog"}));
    setScaleFactor(1);
}

TEST_F(SaveGameTest, LoadingIntoTheOverworldEntersIt) {
    g.state = STATE_OVERWORLD;
    ASSERT_TRUE(save("sea"));
    g.state = STATE_MAIN_MENU;
    log.clear();
    ASSERT_TRUE(load("sea"));
    EXPECT_EQ(g.state, STATE_OVERWORLD);
    EXPECT_EQ(log, (CallLog{"gui.closeAllWindows", "gui.buildHUD"}));
    EXPECT_EQ(overworld->entered, std::vector<int>{0});
}

TEST_F(SaveGameTest, NamesAndArchivePaths) {
    struct Case {
        std::string name, archive, shortened;
    };
    const Case cases[] = {
        {"harbour", "data/savegames/harbour.sav", "harbour"},
        {"harbour.chk", "data/savegames/harbour.chk", "harbour.chk"},
        {"harbour.sav", "data/savegames/harbour.sav.sav", "harbour"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saveArchivePath(c.name), c.archive);
        EXPECT_EQ(shortenLoadName(c.name), c.shortened);
    }
    ASSERT_TRUE(save("harbour.chk"));
    EXPECT_TRUE(fs::exists("data/savegames/harbour.chk"));
    EXPECT_FALSE(fs::exists("data/savegames/harbour.chk.sav"));
}

TEST_F(SaveGameTest, SaveNamesThatWouldLeaveTheSaveFolderAreRefused) {
    dir.write("data/victim.sav", "keep");
    for (const std::string& name : std::vector<std::string>{"", ".", "..", ".hidden", "../victim", "a/b", "..\\x", "a\x01"}) {
        EXPECT_FALSE(isValidSaveName(name)) << name;
        EXPECT_FALSE(save(name)) << name;
        EXPECT_EQ(output.find("Game saved!"), std::string::npos);
        EXPECT_FALSE(load(name)) << name;
    }
    EXPECT_EQ(readFile("data/victim.sav"), "keep");
    EXPECT_TRUE(listSaveGames().empty());
    EXPECT_TRUE(isValidSaveName("my harbour 2"));
}

TEST_F(SaveGameTest, ListingShowsOnlyArchives) {
    for (const char* file : {"b.sav", "a.sav", "harbour.chk", "x.chk.sav", ".DS_Store", "notes.txt"})
        dir.write(std::string("data/savegames/") + file, "");
    EXPECT_EQ(listSaveGames(), (std::vector<std::string>{"a.sav", "b.sav"}));
}

TEST_F(SaveGameTest, ClearingEmptiesTheSubFoldersOnly) {
    dir.write(scratch("sector.png"), "x");
    dir.write(scratch("inner/deep.dat"), "x");
    dir.write("data/savegames/other/file.dat", "x");
    dir.write("data/savegames/old.sav", "archive");
    dir.write("data/savegames/kept.sav/inside.dat", "x");
    clearExtractedSaves();
    EXPECT_FALSE(fs::exists(scratch("sector.png")));
    EXPECT_FALSE(fs::exists("data/savegames/other/file.dat"));
    EXPECT_TRUE(fs::is_directory(scratch("")));
    EXPECT_TRUE(fs::is_directory("data/savegames/other"));
    EXPECT_TRUE(fs::exists(scratch("inner/deep.dat"))); // only the files right inside go
    EXPECT_EQ(readFile("data/savegames/old.sav"), "archive");
    EXPECT_TRUE(fs::exists("data/savegames/kept.sav/inside.dat"));
}

TEST_F(SaveGameTest, OldVersionIsRefusedWithItsMessage) {
    playSomething();
    makeArchive("old.sav", {{"game.sav", gameSav(11, 0xFFFF, 1, 3, 0)}});
    EXPECT_FALSE(load("old"));
    EXPECT_NE(output.find("Save file version: 11 Current: 12\n"), std::string::npos);
    expectUntouched();
    EXPECT_EQ(gui->messages.back(),
              "Sorry, this save file is from an older build of the game and cannot be opened.");
}

TEST_F(SaveGameTest, ATurnAboveAThousandLoadsAsZero) {
    g.turn = 5000;
    g.state = STATE_TOWN;
    ASSERT_TRUE(save("long"));
    ASSERT_TRUE(load("long"));
    EXPECT_EQ(g.turn, 0);
}

// Reading the scratch folder: a game.sav whose first tag is wrong gives no game fields and no
// game sections, but the three other files are still read.
TEST_F(SaveGameTest, WrongFirstTagStillReadsTheOtherThreeFiles) {
    g.turn = 42;
    dir.write(scratch("game.sav"), gameSav(12, 0x1234, 1, 3, 0));
    dir.write(scratch("overworld.sav"), int32Bytes(SERIALIZE_OVERWORLD));
    dir.write(scratch("vars.sav"), int32Bytes(SERIALIZE_VARSTORE) + std::string(16, '\0'));
    dir.write(scratch("symbols.sav"), int32Bytes(SERIALIZE_SYMBOLS));
    output = captureStdout([&] { g.restoreSaveSections("x"); });
    EXPECT_EQ(g.turn, 42);
    EXPECT_EQ(party->reads, 0);
    EXPECT_EQ(overworld->reads, 1);
    EXPECT_EQ(vars->reads, 1);
    EXPECT_EQ(symbols->reads, 1);
    EXPECT_EQ(output, "1) expected header 65535, got 4660\nReading: SERIALIZE_VARSTORE\nGame restored!\n");
}

TEST_F(SaveGameTest, MissingOrForeignSectionFilesEmptyTheStores) {
    dir.write(scratch("game.sav"), gameSav(12, 0xFFFF, STATE_DEBUG, 3, 0));
    dir.write(scratch("vars.sav"), int32Bytes(SERIALIZE_SYMBOLS));
    output = captureStdout([&] { g.restoreSaveSections("x"); });
    EXPECT_EQ(vars->clears, 1);
    EXPECT_EQ(symbols->clears, 2);
    EXPECT_NE(output.find("SECTION SERIALIZE_OVERWORLD NOT FOUND!\n"
                          "SECTION SERIALIZE_VARSTORE NOT FOUND!\n"
                          "Could not open: symbols.sav\n"
                          "SECTION SERIALIZE_SYMBOLS NOT FOUND!\n"
                          "Game restored!\n"),
              std::string::npos);
}

// Before the scratch folder is replaced, game.sav must be a game this build can enter.
TEST_F(SaveGameTest, ADamagedGameSavIsRefusedBeforeTheScratchFolderIsReplaced) {
    struct Case {
        const char* what;
        std::string gameSav;
    };
    const Case cases[] = {
        {"wrong first tag", gameSav(12, 0x1234, 1, 3, 0)},
        {"unknown version", gameSav(13, 0xFFFF, 1, 3, 0)},
        {"global state", gameSav(12, 0xFFFF, STATE_GLOBAL, 3, 0)},
        {"no such state", gameSav(12, 0xFFFF, 14, 3, 0)},
        {"negative state", gameSav(12, 0xFFFF, -1, 3, 0)},
        {"season 4", gameSav(12, 0xFFFF, 1, 3, 4)},
        {"cut short", gameSav(12, 0xFFFF, 1, 3, 0).substr(0, 100)},
        {"empty", ""},
    };
    playSomething();
    for (const Case& c : cases) {
        makeArchive("bad.sav", {{"game.sav", c.gameSav}, {"vars.sav", int32Bytes(SERIALIZE_VARSTORE)}});
        EXPECT_FALSE(load("bad")) << c.what;
        expectUntouched();
    }
}

// A save made in a state that a load cannot switch into would leave a screen that answers
// nothing: it is refused like a damaged one, before the scratch folder is replaced.
TEST_F(SaveGameTest, ASaveInAStateTheLoadCannotEnterIsRefusedBeforeTheScratchFolderIsReplaced) {
    const int states[] = {STATE_MAIN_MENU, STATE_WORLD_MAP, STATE_WORLD_GENERATION, STATE_STORY, STATE_BATTLE,
                          STATE_TRAVEL,    STATE_DIALOG,    STATE_LOADING,          STATE_VILLAGE, STATE_DEBUG};
    for (int state : states) {
        g.state = state;
        ASSERT_TRUE(save("elsewhere")) << state;
        playSomething();
        gui->messages.clear();
        EXPECT_FALSE(load("elsewhere")) << state;
        EXPECT_NE(output.find("Refusing save game elsewhere: its state " + std::to_string(state) + " cannot be restored\n"),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("Game restored!"), std::string::npos) << state;
        expectUntouched();
        EXPECT_EQ(gui->messages, std::vector<std::string>{"Sorry, this save file cannot be read."}) << state;
    }
}

// Archives a player could be handed: none of them may write outside the scratch folder, and
// each leaves the game being played as it was.
TEST_F(SaveGameTest, HostileArchivesAreRefused) {
    const std::string outside = (dir.path() / "escaped").string();
    const std::string good = gameSav(12, 0xFFFF, STATE_TOWN, 3, 0);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    auto entries = [&](std::vector<testsupport::RawEntry> list) {
        return [list](const std::string& path) { ASSERT_TRUE(testsupport::writeRawArchive(path, list)); };
    };
    const Case cases[] = {
        {"parent folder", entries({{"game.sav", good}, {"../x", "evil"}})},
        {"absolute path", entries({{"game.sav", good}, {outside, "evil"}})},
        {"backslashes", entries({{"game.sav", good}, {"a\\..\\x", "evil"}})},
        {"empty name", entries({{"game.sav", good}, {"", "evil"}})},
        {"drive letter", entries({{"c:x", "evil"}, {"game.sav", good}})},
        {"truncated archive",
         [&](const std::string& path) {
             ASSERT_TRUE(testsupport::writeRawArchive(path, {{"game.sav", good}, {"x", std::string(5000, 'x')}}));
             std::string bytes = dir.read(path);
             dir.write(path, bytes.substr(0, bytes.size() / 2));
         }},
        {"not a ZIP", [&](const std::string& path) { dir.write(path, "this is not an archive at all"); }},
        {"too many entries",
         [&](const std::string& path) {
             std::vector<testsupport::RawEntry> list{{"game.sav", good}};
             for (int i = 0; i < ZipReader::kMaxEntries; ++i) list.push_back({"s" + std::to_string(i), ""});
             ASSERT_TRUE(testsupport::writeRawArchive(path, list, 0));
         }},
        {"declared sizes too large", entries({{"game.sav", good}, {"x", "", 480ll << 20}, {"y", "", 480ll << 20}})},
        {"real size past the declared one", entries({{"game.sav", good}, {"x", std::string(5000, 'x'), 100}})},
        {"two entries of one name", entries({{"game.sav", good}, {"m_0_0.dat", "first"}, {"m_0_0.dat", "second"}})},
    };
    playSomething();
    for (const Case& c : cases) {
        c.make("data/savegames/hostile.sav");
        EXPECT_FALSE(load("hostile")) << c.what;
        expectUntouched();
        EXPECT_FALSE(fs::exists("data/savegames/x")) << c.what;
        EXPECT_FALSE(fs::exists("data/x")) << c.what;
        EXPECT_FALSE(fs::exists(outside)) << c.what;
        EXPECT_EQ(output.find("Game restored!"), std::string::npos) << c.what;
        std::vector<std::string> inScratch;
        for (const auto& e : fs::directory_iterator(scratch(""))) inScratch.push_back(e.path().filename().string());
        EXPECT_EQ(inScratch, std::vector<std::string>{"sector_3_4.png"}) << c.what;
    }
}

TEST_F(SaveGameTest, AMissingArchiveIsReportedAndChangesNothing) {
    playSomething();
    EXPECT_FALSE(load("nothing"));
    EXPECT_EQ(output, "ERROR: Failed to open save game nothing\n\tPath: data/savegames/~incoming/game.sav\n");
    expectUntouched();
}

TEST_F(SaveGameTest, ASectionThatCannotBeWrittenKeepsTheEarlierSave) {
    ASSERT_TRUE(save("harbour"));
    const std::string before = readFile("data/savegames/harbour.sav");
    fs::remove(scratch("vars.sav"));
    fs::create_directory(scratch("vars.sav")); // cannot be opened as a file
    g.turn = 99;
    EXPECT_FALSE(save("harbour"));
    EXPECT_NE(output.find("Couldn't write vars.sav ...\n"), std::string::npos);
    EXPECT_EQ(output.find("Game saved!"), std::string::npos);
    EXPECT_EQ(readFile("data/savegames/harbour.sav"), before);
    EXPECT_FALSE(gui->messages.empty());
}

TEST_F(SaveGameTest, AnArchiveThatCannotBeWrittenIsReported) {
    fs::create_directories("data/savegames/blocked.sav/inside"); // a folder where the archive would go
    EXPECT_FALSE(save("blocked"));
    EXPECT_NE(output.find("Couldn't write the save archive data/savegames/blocked.sav\n"), std::string::npos);
    EXPECT_EQ(output.find("Game saved!"), std::string::npos);
    for (const auto& e : fs::directory_iterator("data/savegames"))
        EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos);
}

// A save on a disk that fills: the sections or the archive cannot be written whole, the save
// says so, and the archive saved before stays as it was, with nothing unfinished beside it.
TEST_F(SaveGameTest, ASaveThatCannotBeWrittenWholeLeavesThePreviousArchive) {
    struct Case {
        const char* what;
        int64_t injectedBudget; // -1: a real small disk
    };
    const Case cases[] = {{"no byte fits", 0}, {"a section half written", 200}, {"a real full disk", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SmallDisk disk(512);
        if (c.injectedBudget < 0) {
            if (!disk.available()) {
                std::printf("[ SKIPPED ] %s: mounting a small disk needs root\n", c.what);
                continue;
            }
            // The save folder lives on the small disk.
            fs::remove_all("data/savegames");
            fs::create_directory_symlink(disk.path(), "data/savegames");
            createSaveFolders();
        }
        dir.write(scratch("m_0_0.png"), "a small sector");
        ASSERT_TRUE(save("harbour"));
        const std::string before = readFile("data/savegames/harbour.sav");
        g.turn = 99;
        bool saved = true;
        if (c.injectedBudget >= 0) {
            testsupport::InjectedFullDisk full(c.injectedBudget);
            saved = save("harbour");
        } else {
            disk.fillLeaving(24 * 1024);
            dir.write(scratch("m_1_0.png"), testsupport::noiseBytes(48 * 1024)); // does not compress
            saved = save("harbour");
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(output.find("Game saved!"), std::string::npos) << output;
        EXPECT_EQ(readFile("data/savegames/harbour.sav"), before);
        EXPECT_FALSE(gui->messages.empty());
        for (const auto& e : fs::directory_iterator("data/savegames"))
            EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos);
        for (const auto& e : fs::directory_iterator(scratch("")))
            EXPECT_NE(e.path().filename().string().rfind("tmp_", 0), 0u) << e.path();
        if (c.injectedBudget < 0) fs::remove("data/savegames");
        fs::create_directories(scratch(""));
    }
}

// An archive a save left unfinished (the game was killed while it was written) is removed at
// the next start; archives and other files stay.
TEST_F(SaveGameTest, UnfinishedArchivesAreRemovedAtTheNextStart) {
    dir.write("data/savegames/~archive-in-progress.partial", "cut short");
    dir.write("data/savegames/~old.chk.partial", "cut short");
    dir.write("data/savegames/harbour.sav", "an archive");
    dir.write("data/savegames/~notes.txt", "not ours");
    fs::create_directories("data/savegames/~folder.partial");
    std::string said = testsupport::captureStdout([] { removeUnfinishedArchives(); });
    EXPECT_FALSE(fs::exists("data/savegames/~archive-in-progress.partial"));
    EXPECT_FALSE(fs::exists("data/savegames/~old.chk.partial"));
    EXPECT_EQ(readFile("data/savegames/harbour.sav"), "an archive");
    EXPECT_TRUE(fs::exists("data/savegames/~notes.txt"));
    EXPECT_TRUE(fs::is_directory("data/savegames/~folder.partial"));
    EXPECT_EQ(testsupport::linesContaining(said, "Removing the unfinished archive"), 2) << said;
}

} // namespace
