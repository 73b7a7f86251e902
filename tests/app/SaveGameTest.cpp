#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include <SFML/Graphics/Image.hpp>
#include <sys/mount.h>
#include <unistd.h>

#include "RawArchive.h"
#include "Recorders.h"
#include "SaveFolderFixture.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/persistence/SaveGames.h"
#include "core/persistence/ZipArchive.h"
#include "exploration/Logic.h"
#include "map/objects/Camp.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "story/Quests.h"
#include "towns/Town.h"
#include "world/Symbols.h"
#include "world/Weather.h"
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
    void deserialize(SaveStream& stream, int version) override {
        ++reads;
        Tutorial::deserialize(stream, version);
    }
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
        // A load refuses a world of no size: the game's world has one, as the tutorial's does.
        g.world->setWorldSize(256, 256);
    }

    // The world's sector images, or the tutorial island's, as open water in the scratch
    // folder: a game on the island, at sea or in the tutorial is shown from them, and saves and
    // loads only with them.
    void writeSectorImages(bool tutorial = false) {
        sf::Image water;
        water.create(tutorial ? 128 : 192, 128, sf::Color(0, 0, 0, 255));
        const std::vector<std::string> names =
            tutorial ? std::vector<std::string>{"tut_0_0.png"}
                     : std::vector<std::string>{"m_0_0.png", "m_1_0.png", "m_0_1.png", "m_1_1.png"};
        for (const std::string& name : names) ASSERT_TRUE(water.saveToFile(scratch(name)));
    }

    void fillGame() {
        g.state = STATE_TOWN; // restored by the town, which enters itself
        // In town 2, entered, its arrival notice shown.
        g.townState->townIndex = 2;
        g.townState->shownTips = 0x20;
        g.townState->townSetUp = true;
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
        // A town in town 0 with nothing in it: its values, no departures and four empty
        // inventories; the controller's tag with its fixed record, the quests' tag with no
        // names and no records.
        s += int32Bytes(SERIALIZE_TOWN) + std::string(kTownFieldBytes, '\0');
        for (int k = 0; k < 4; ++k)
            s += int32Bytes(SERIALIZE_INVENTORY) + std::string(Inventory::kRecordSize - 4, '\0');
        s += int32Bytes(SERIALIZE_GAME_LOGIC) + std::string(Logic::kRecordBytes, '\0') +
             int32Bytes(SERIALIZE_QUESTS) + int32Bytes(0) + int32Bytes(0);
        // A world of 256 x 256 tiles, no towns and no generation arguments.
        s += int32Bytes(SERIALIZE_WORLD) + std::string("\0\1\0\1", 4) +
             std::string(WorldInstance::kSectionFieldBytes - 4, '\0');
        // A clear sky: timer, state and intensity at 0.
        s += int32Bytes(SERIALIZE_WEATHER) + std::string(9, '\0');
        return s;
    }

    // Two members (the first walking, with an axe in hand and goods) and a ship with the
    // second aboard and water in its hold.
    struct Band {
        Player* a = nullptr;
        Player* b = nullptr;
        Ship* ship = nullptr;
    };
    Band makeBand() {
        Band band;
        captureStdout([&] {
            band.a = party->addMember(0);
            band.b = party->addMember(ADD_MEMBER_RANDOM | ADD_MEMBER_KEEP_SELECTION);
        });
        band.a->setPosition(80.0f, 112.0f);
        band.a->stepTo(3, 3, 2);
        band.a->equipment[0] = band.a->inventory->addItem(createInventoryItem(1, 0, 0, 0.0, 80.0));
        band.a->quickSlots[4] = band.a->inventory->addItem(createInventoryItem(26, 0, 0, 6.0, 100.0));
        band.ship = party->createShip();
        captureStdout([&] { band.ship->setupGraphics(0); }); // as every ship the game makes
        party->vessels.push_back(band.ship);
        band.ship->setName("Long Reach");
        band.ship->embark(band.b);
        band.ship->inventory.addItem(createInventoryItem(24, 0, 0, 90.0, 100.0));
        return band;
    }

    // A party at sea: one vessel, and the sea's ship standing for it.
    void putToSea() {
        Ship* vessel = party->createShip();
        captureStdout([&] { vessel->setupGraphics(0); });
        party->vessels.push_back(vessel);
        SShipRepresentation ship;
        ship.vessel = 0;
        overworld->ships.push_back(ship);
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
    // The party's, the town's, the controller's, the world's and the weather's sections hold
    // their fields after their tags; the quests' section of a game without quests holds two
    // zero counts.
    constexpr size_t kPartyFields = Party::kRecordSize;
    constexpr size_t kTownFields = kTownFieldBytes + 4 * Inventory::kRecordSize;
    constexpr size_t kLogicFields = 24;
    constexpr size_t kWorldFields = WorldInstance::kSectionFieldBytes;
    constexpr size_t kQuestFields = 8;
    constexpr size_t kWeatherFields = 9;
    ASSERT_EQ(bytes.size(),
              669u + kPartyFields + kTownFields + kLogicFields + kQuestFields + kWorldFields + 6 * 4 + kWeatherFields);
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
        EXPECT_EQ(int32At(bytes, 669 + 4 * i + (i > 0 ? kPartyFields : 0) + (i > 1 ? kTownFields : 0) +
                                     (i > 2 ? kLogicFields : 0) + (i > 3 ? kQuestFields : 0) +
                                     (i > 4 ? kWorldFields : 0)),
                  sections[i])
            << i;

    EXPECT_EQ(int32At(readFile(scratch("overworld.sav")), 0), 0x10013);
    // No variables: the tag and four zero counts.
    EXPECT_EQ(readFile(scratch("vars.sav")), int32Bytes(SERIALIZE_VARSTORE) + std::string(16, '\0'));
    EXPECT_EQ(int32At(readFile(scratch("symbols.sav")), 0), 0x10027);
    EXPECT_EQ(output, "Save game with name: harbour\nWriting: SERIALIZE_GAME_OBJECT\nWriting: SERIALIZE_PARTY\n"
                      "Writing: SERIALIZE_GAME_LOGIC\nworldWidth = 256\nworldHeight = 256\nnumberOfTowns = 0\n"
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
    writeSectorImages(true); // the tutorial's map writes it at a new game
    ASSERT_TRUE(save("tut"));
    const std::string bytes = readFile(scratch("game.sav"));
    constexpr size_t kBeforeWeather = 669 + Party::kRecordSize + kTownFieldBytes + 4 * Inventory::kRecordSize + 24 +
                                      8 + WorldInstance::kSectionFieldBytes;
    // Five tags before the weather, its 13 bytes, then the tutorial's section.
    ASSERT_EQ(bytes.size(), kBeforeWeather + 5 * 4 + 13 + size_t(Tutorial::kSectionBytes));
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
        world->setWorldSize(4096, 4096); // as the tutorial's map sets it
        GenerationArguments& arguments = world->generationArguments;
        arguments.width = c.width;
        arguments.height = c.height;
        arguments.numberOfTemples = 32;
        arguments.perlinOctaves = 26;
        arguments.perlinThreshold = 0.45f;
        // meta.sav is read with the world: no discovery points.
        for (const std::string& file : c.files) dir.write(scratch(file), file == "meta.sav" ? int32Bytes(0) : "x");
        writeSectorImages(true);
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
    // The whole save is read twice: into blank objects to check it, then into the game.
    const std::string expectedTail =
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
        "Reading: SERIALIZE_VARSTORE\n"
        "Changing to pal 2\n";
    EXPECT_NE(output.find(expectedTail), std::string::npos) << output;
    // Then the town enters itself again and builds its texts.
    const std::string townTail = "QUESTS_BUTTON = 140\nGame restored!\n";
    ASSERT_GE(output.size(), townTail.size());
    EXPECT_EQ(output.substr(output.size() - townTail.size()), townTail);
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
    putToSea();
    writeSectorImages();
    ASSERT_TRUE(save("sea"));
    g.state = STATE_MAIN_MENU;
    log.clear();
    // The load reads the party afresh; this fixture's party only counts its clearings.
    party->Party::clear();
    ASSERT_TRUE(load("sea")) << output;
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

// The quest store's names and records come back from a save as they were (a name cut to the 31
// characters a field keeps).
TEST_F(SaveGameTest, QuestNamesAndRecordsComeBackFromASave) {
    fillGame();
    Quests& quests = *g.questsManager;
    quests.names = {"returnsafely", std::string(32, 'n')};
    auto* record = new SQuestState();
    std::memset(record->block, 0x5A, sizeof record->block);
    record->value = -7;
    quests.states.push_back(record);
    ASSERT_TRUE(save("quests"));
    quests.clear();
    // A load reads game.sav to its last byte or refuses it: the sections after the quests'
    // were read in line.
    ASSERT_TRUE(load("quests")) << output;
    EXPECT_EQ(quests.names, (std::vector<std::string>{"returnsafely", std::string(31, 'n')}));
    ASSERT_EQ(quests.states.size(), 1u);
    EXPECT_EQ(quests.states[0]->value, -7);
    EXPECT_EQ(quests.states[0]->block[15], 0x5A);
}

TEST_F(SaveGameTest, ATurnAboveAThousandLoadsAsZero) {
    g.turn = 5000;
    g.state = STATE_TOWN;
    ASSERT_TRUE(save("long"));
    ASSERT_TRUE(load("long"));
    EXPECT_EQ(g.turn, 0);
}

// The scratch folder read in place is checked whole as well: a wrong first tag or a section
// file that is missing or of another section changes nothing and restores nothing.
TEST_F(SaveGameTest, ScratchFolderSectionsAreCheckedBeforeAnyIsRead) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* section;
    };
    const std::string good = gameSav(12, 0xFFFF, STATE_TOWN, 3, 0);
    // The sea's section without ships: its tag, the save block, the seed and the reserved grid.
    const std::pair<std::string, std::string> overworldFile{"overworld.sav",
                                                            int32Bytes(SERIALIZE_OVERWORLD) + std::string(16 + 512 * 512, '\0')};
    const std::pair<std::string, std::string> varsFile{"vars.sav", int32Bytes(SERIALIZE_VARSTORE) + std::string(16, '\0')};
    const std::pair<std::string, std::string> symbolsFile{"symbols.sav", int32Bytes(SERIALIZE_SYMBOLS)};
    const Case cases[] = {
        {"wrong first tag", {{"game.sav", gameSav(12, 0x1234, 1, 3, 0)}, overworldFile, varsFile, symbolsFile}, nullptr},
        {"no overworld.sav", {{"game.sav", good}, varsFile, symbolsFile}, "overworld.sav"},
        {"vars.sav of the symbols", {{"game.sav", good}, overworldFile, {"vars.sav", int32Bytes(SERIALIZE_SYMBOLS)}, symbolsFile},
         "vars.sav"},
        {"no symbols.sav", {{"game.sav", good}, overworldFile, varsFile}, "symbols.sav"},
    };
    for (const Case& c : cases) {
        fs::remove_all(getScratchDir());
        createSaveFolders();
        for (const auto& [file, bytes] : c.files) dir.write(scratch(file), bytes);
        g.turn = 42;
        gui->messages.clear();
        bool restored = true;
        output = captureStdout([&] { restored = g.restoreSaveSections("x"); });
        EXPECT_FALSE(restored) << c.what;
        EXPECT_EQ(g.turn, 42) << c.what;
        EXPECT_EQ(party->reads + overworld->reads + vars->reads + symbols->reads, 0) << c.what;
        EXPECT_EQ(vars->clears + symbols->clears, 0) << c.what;
        EXPECT_EQ(output.find("Game restored!"), std::string::npos) << c.what;
        if (c.section)
            EXPECT_NE(output.find("Refusing save game x: its " + std::string(c.section) + " section is damaged\n"),
                      std::string::npos)
                << c.what << ": " << output;
        EXPECT_EQ(gui->messages, std::vector<std::string>{"Sorry, this save file cannot be read."}) << c.what;
    }
}

// Damaged saves a player could be handed. Each is refused through "Load game" with the
// damaged-save message and a line naming the section, before the scratch folder or the game
// being played changes: never half a game and "Game restored!".
TEST_F(SaveGameTest, ADamagedSaveIsRefusedWholeBeforeAnythingChanges) {
    fillGame();
    Band band = makeBand();
    auto* marker = new MapObject(nullptr, OBJECT_PLAIN);
    marker->id = 500;
    g.world->staticObjects.push_back(marker);

    // Saves the game wrote itself with something no game can hold in them.
    struct Spoiled {
        const char* name;
        std::function<void()> spoil, mend;
    };
    InventoryItem* axe = band.a->equipment[0];
    const Spoiled spoiled[] = {
        {"type60", [&] { axe->type = 60; }, [&] { axe->type = 1; }},
        {"shipasplayer", [&] { band.ship->kind = OBJECT_PLAYER; }, [&] { band.ship->kind = OBJECT_SHIP; }},
        {"memberasanimal", [&] { band.b->kind = OBJECT_ANIMAL; }, [&] { band.b->kind = OBJECT_PLAYER; }},
    };
    for (const Spoiled& s : spoiled) {
        s.spoil();
        ASSERT_TRUE(save(s.name)) << s.name;
        s.mend();
    }
    ASSERT_TRUE(save("good"));
    std::map<std::string, std::string> files;
    for (const char* file : {"game.sav", "overworld.sav", "vars.sav", "symbols.sav", "objs.sav"})
        files[file] = readFile(scratch(file));
    const std::string& game = files["game.sav"];
    const size_t world = game.find(int32Bytes(SERIALIZE_WORLD) + std::string("\0\1\0\1", 4));
    ASSERT_NE(world, std::string::npos);
    constexpr size_t kParty = 669;
    const size_t quests = game.find(int32Bytes(SERIALIZE_QUESTS) + int32Bytes(0) + int32Bytes(0) +
                                    int32Bytes(SERIALIZE_WORLD));
    ASSERT_NE(quests, std::string::npos);
    auto patched = [&](size_t at, const std::string& value) {
        std::string bytes = game;
        return bytes.replace(at, value.size(), value);
    };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };

    struct Case {
        const char* what;
        std::string file, bytes; // the file of the good save replaced (empty bytes: left out)
        const char* section;
    };
    const Case cases[] = {
        {"cut in the party", "game.sav", game.substr(0, kParty + 200), "Party"},
        {"cut in the world", "game.sav", game.substr(0, world + 30), "World"},
        {"cut in the weather", "game.sav", game.substr(0, game.size() - 5), "Weather"},
        {"2^31-1 members", "game.sav", patched(kParty + 88, int32Bytes(0x7FFFFFFF)), "Party"},
        {"-5 vessels", "game.sav", patched(kParty + 92, int32Bytes(-5)), "Party"},
        {"65,535 points of interest", "game.sav", patched(world + 47, u16(65535)), "World"},
        {"quest records where the world begins", "game.sav", patched(quests + 8, int32Bytes(2)), "Quests"},
        {"2^31-1 quest names", "game.sav", patched(quests + 4, int32Bytes(0x7FFFFFFF)), "Quests"},
        {"a world of 0 x 0", "game.sav", patched(world + 4, u16(0) + u16(0)), "World"},
        {"a world of 65,535 x 65,535", "game.sav", patched(world + 4, u16(65535) + u16(65535)), "World"},
        {"weather state 9", "game.sav", patched(game.size() - 5, std::string(1, '\x09')), "Weather"},
        {"bytes after the last section", "game.sav", game + "tail", "game.sav"},
        {"no overworld.sav", "overworld.sav", "", "overworld.sav"},
        {"vars.sav of another section", "vars.sav", int32Bytes(SERIALIZE_SYMBOLS), "vars.sav"},
        {"vars.sav cut short", "vars.sav", files["vars.sav"].substr(0, 10), "vars.sav"},
        {"symbols.sav with a symbol that is not there", "symbols.sav", int32Bytes(SERIALIZE_SYMBOLS) + int32Bytes(1),
         "symbols.sav"},
        {"objs.sav cut short", "objs.sav", files["objs.sav"].substr(0, 40), "World"},
        {"objs.sav of another record", "objs.sav", int32Bytes(SERIALIZE_OBJECT_SHIP), "World"},
        {"meta.sav counting past its bytes", "meta.sav", int32Bytes(1000), "World"},
    };
    auto check = [&](const std::string& what, const std::string& archive, const std::string& section) {
        playSomething();
        gui->messages.clear();
        const int32_t nextId = g.logic->upcomingObjectId();
        EXPECT_FALSE(load(archive)) << what;
        expectUntouched();
        EXPECT_EQ(g.logic->upcomingObjectId(), nextId) << what << ": the check took ids of the running game";
        EXPECT_EQ(gui->messages, std::vector<std::string>{"Sorry, this save file cannot be read."}) << what;
        EXPECT_NE(output.find("Refusing save game " + archive + ": its " + section + " section is damaged\n"),
                  std::string::npos)
            << what << ": " << output;
        EXPECT_EQ(output.find("Game restored!"), std::string::npos) << what;
        // The party being played is the one it was.
        ASSERT_EQ(party->members.size(), 2u) << what;
        EXPECT_EQ(party->members[0], band.a) << what;
        EXPECT_EQ(party->vessels.size(), 1u) << what;
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> archive;
        for (const auto& [file, bytes] : files)
            if (file != c.file) archive.push_back({file, bytes});
        if (!c.bytes.empty()) archive.push_back({c.file, c.bytes});
        makeArchive("bad.sav", archive);
        check(c.what, "bad", c.section);
    }
    for (const Spoiled& s : spoiled) check(s.name, s.name, "Party");

    // A version no build wrote is damaged, not older.
    for (int32_t version : {-5, 0, 1000000}) {
        makeArchive("bad.sav", {{"game.sav", patched(0, int32Bytes(version))}, {"overworld.sav", files["overworld.sav"]},
                                {"vars.sav", files["vars.sav"]}, {"symbols.sav", files["symbols.sav"]}});
        playSomething();
        gui->messages.clear();
        EXPECT_FALSE(load("bad")) << version;
        expectUntouched();
        EXPECT_EQ(gui->messages, std::vector<std::string>{"Sorry, this save file cannot be read."}) << version;
        EXPECT_NE(output.find("Refusing save game bad: its game.sav is damaged\n"), std::string::npos) << output;
    }

    // The good save still loads, whole (this fixture's party is emptied by hand).
    party->Party::clear();
    ASSERT_TRUE(load("good")) << output;
    EXPECT_EQ(party->members.size(), 2u);
    EXPECT_EQ(party->vessels.size(), 1u);
    ASSERT_EQ(g.world->staticObjects.size(), 1u);
    EXPECT_EQ(g.world->staticObjects[0]->id, 500);
}

// The game reads back everything it writes: a game holding every kind of item, members with
// equipment, paths and memories, a ship with cargo, a campsite with its storage and members,
// a plain object, points of interest, variables, symbols and rain is saved, loaded and saved
// again, and every section file comes out byte for byte the same.
TEST_F(SaveGameTest, EverythingTheGameHoldsSavesLoadsAndSavesAgainToTheSameBytes) {
    sf::Image glyph;
    glyph.create(32, 32, sf::Color(128, 128, 128));
    for (int i = 0; i < Symbols::kGlyphCount; ++i) g.spriteManager->addSprite(glyph, SPRITES_GLYPHS);
    fillGame();
    Band band = makeBand();
    band.a->params->learnSkill(SKILL_FISHING);
    band.a->params->skillProgress[SKILL_HIKING] = 42.5;
    band.a->mapMemory->set(40, 2, 2);
    band.b->equipment[2] = band.b->inventory->addItem(createInventoryItem(19, 0, 1, 0.0, 55.0));
    // Every item type, spread over a pack, the cargo and a campsite's storage.
    auto* camp = new Camp();
    camp->id = g.logic->nextObjectId();
    camp->setPosition(48.0f, 80.0f);
    camp->members = {band.a->id};
    camp->stateWords[stateword::kCampHousing] = 1;
    for (int type = 2; type <= 48; ++type) {
        Inventory& holder = type % 3 == 0 ? *band.a->inventory : type % 3 == 1 ? band.ship->inventory : camp->inventory;
        holder.addItem(createInventoryItem(type, type % 4, 0, type % 2 ? 3.5 : 0.0, 10.0 + type));
    }
    g.world->staticObjects.push_back(camp);
    auto* marker = new MapObject(nullptr, OBJECT_PLAIN);
    marker->id = g.logic->nextObjectId();
    marker->yields[0] = ResourceYield{35, 4.0f, 0, 0, 1};
    g.world->staticObjects.push_back(marker);
    auto* poi = new SPOI();
    std::snprintf(poi->id, sizeof poi->id, "%s", "old_well");
    poi->x = 300;
    poi->y = 41;
    g.world->pois.push_back(poi);
    g.world->level = LEVEL_SURFACE;
    vars->setBool("met_ferryman", true);
    vars->setInt("quest_stage", 3);
    vars->setDouble("debt", 12.75);
    vars->setString("captain", "Reuben");
    captureStdout([&] {
        symbols->spriteIndexForSymbol(7);
        symbols->spriteIndexForSymbol(2);
        symbols->defineSymbol(7, "the old well");
    });
    g.weather->timer = 5;
    g.weather->state = WEATHER_FALLING;
    g.weather->intensity = 0.5f;

    const char* const files[] = {"game.sav", "overworld.sav", "vars.sav", "symbols.sav", "objs.sav"};
    ASSERT_TRUE(save("whole"));
    std::map<std::string, std::string> first;
    for (const char* file : files) first[file] = readFile(scratch(file));
    // The first save holds what was put in: every item type among its bytes.
    EXPECT_EQ(int32At(first["game.sav"], 669 + 88), 2); // members
    EXPECT_EQ(int32At(first["game.sav"], 669 + 92), 1); // vessels

    party->Party::clear(); // this fixture's party counts its clears instead
    ASSERT_TRUE(load("whole")) << output;
    ASSERT_EQ(g.world->staticObjects.size(), 2u);
    ASSERT_TRUE(save("again"));
    for (const char* file : files) {
        const std::string again = readFile(scratch(file));
        const auto differ = std::mismatch(again.begin(), again.end(), first[file].begin(), first[file].end());
        EXPECT_TRUE(again == first[file]) << file << ": " << again.size() << " bytes against " << first[file].size()
                                          << ", the first difference at " << (differ.first - again.begin());
    }
    int types = 0;
    for (Inventory* inventory : {party->members[0]->inventory, &party->vessels[0]->inventory,
                                 &static_cast<Camp*>(g.world->staticObjects[0])->inventory})
        types += int(inventory->items.size());
    EXPECT_GE(types, 47);
}

// Saved links come back when the load completes: a member saved while fighting another finds
// it again as opponent and target; one whose opponent was not saved (animals are not) is out
// of the fight instead of keeping combat bits with nobody to fight.
TEST_F(SaveGameTest, TargetsAndOpponentsComeBackWithTheLoad) {
    fillGame();
    Band band = makeBand();
    MapObject bear(nullptr, OBJECT_PLAIN);
    bear.id = 4321;
    band.a->addOpponent(band.b);
    band.a->target = band.b;
    band.a->previousTarget = band.ship;
    band.a->stateWords[stateword::kCombat] = COMBAT_ENGAGED | COMBAT_TARGETED;
    band.b->opponents = {&bear};
    band.b->stateWords[stateword::kCombat] = COMBAT_ENGAGED | COMBAT_ACTED;
    ASSERT_TRUE(save("fight"));
    band.b->clearOpponents();
    party->Party::clear();

    ASSERT_TRUE(load("fight")) << output;
    ASSERT_EQ(party->members.size(), 2u);
    Player* a = party->members[0];
    Player* b = party->members[1];
    EXPECT_EQ(a->opponents, std::vector<MapObject*>{b});
    EXPECT_EQ(a->target, b);
    EXPECT_EQ(a->previousTarget, party->vessels[0]);
    EXPECT_EQ(a->stateWords[stateword::kCombat], COMBAT_ENGAGED | COMBAT_TARGETED);
    EXPECT_TRUE(b->opponents.empty());
    EXPECT_EQ(b->stateWords[stateword::kCombat], 0);
}

// The id counter of a save never hands out an id that a loaded object has: one that lags is
// raised, with one line.
TEST_F(SaveGameTest, ASavedIdCounterBelowAnIdInUseIsRaised) {
    fillGame();
    Band band = makeBand();
    ASSERT_TRUE(save("ids"));
    const int32_t highest = std::max({band.a->id, band.b->id, band.ship->id});
    std::string game = readFile(scratch("game.sav"));
    // The town section before it holds no departures: its values and four inventories.
    const size_t town = game.find(int32Bytes(SERIALIZE_TOWN));
    ASSERT_NE(town, std::string::npos);
    const size_t logic = town + kTownFieldBytes + 4 * Inventory::kRecordSize;
    ASSERT_EQ(game.substr(logic + 4, 4), int32Bytes(SERIALIZE_GAME_LOGIC));
    game.replace(logic + 12, 4, int32Bytes(1)); // after the two tags and the selected action
    makeArchive("lagging.sav", {{"game.sav", game}, {"overworld.sav", readFile(scratch("overworld.sav"))},
                                {"vars.sav", readFile(scratch("vars.sav"))}, {"symbols.sav", readFile(scratch("symbols.sav"))}});
    ASSERT_TRUE(load("lagging")) << output;
    EXPECT_NE(output.find("The saved object id counter 1 lags id " + std::to_string(highest) + " in use: counting on from " +
                          std::to_string(highest + 1) + "\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(g.logic->nextObjectId(), highest + 1);

    // A counter ahead of every id stays as saved, without a line.
    ASSERT_TRUE(load("ids")) << output;
    EXPECT_EQ(output.find("lags id"), std::string::npos);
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

// A save folder that takes no writing: the load says so (not that the save is unreadable) and
// leaves the game as it is.
TEST_F(SaveGameTest, AReadOnlySaveFolderIsNamedAndTheGameGoesOn) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a read-only folder takes root";
    fillGame();
    ASSERT_TRUE(save("kept"));
    const std::string archive = readFile("data/savegames/kept.sav");
    // The save folder becomes a disk of its own holding the save and the scratch folder, then
    // is made read-only.
    const std::string folder = fs::absolute("data/savegames").string();
    ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4m"), 0);
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{folder};
    fs::create_directory("data/savegames/current");
    dir.write("data/savegames/kept.sav", archive);
    dir.write(scratch("sector_3_4.png"), "streamed");
    ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    g.turn = 42;
    gui->messages.clear();
    EXPECT_FALSE(load("kept"));
    EXPECT_NE(output.find("The save folder data/savegames/ cannot be written"), std::string::npos) << output;
    EXPECT_EQ(output.find("Game restored!"), std::string::npos);
    ASSERT_EQ(gui->messages.size(), 1u);
    EXPECT_EQ(gui->messages[0], "Sorry, the save folder cannot be written, so no save can be loaded.");
    EXPECT_EQ(g.turn, 42);
    EXPECT_EQ(readFile(scratch("sector_3_4.png")), "streamed");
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

// A town section the town cannot use, or a game saved in town that names no town, is refused
// in the check, before the scratch folder or the game changes.
TEST_F(SaveGameTest, ADamagedTownSectionIsRefusedBeforeTheScratchFolderIsReplaced) {
    g.state = STATE_TOWN;
    g.townState->townIndex = 2;
    ASSERT_TRUE(save("intown"));
    const std::string game = readFile(scratch("game.sav"));
    const size_t town = game.find(int32Bytes(SERIALIZE_TOWN));
    ASSERT_NE(town, std::string::npos);
    const size_t fields = town + 4;
    auto patched = [&](size_t offset, const std::string& bytes) {
        std::string copy = game;
        copy.replace(fields + offset, bytes.size(), bytes);
        return copy;
    };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    const double nan = std::nan("");
    struct Case {
        const char* what;
        std::string gameSav;
        const char* line;
    };
    const Case cases[] = {
        {"saved in town between towns", patched(6237, u16(kOutsideTown)),
         "Town section refused: a game saved in town names no town (9999)\n"},
        {"town 3", patched(6237, u16(3)), "Town section refused: its town index names no town\n"},
        {"nine hires", patched(65, std::string(1, '\x09')),
         "Town section refused: more characters for hire than a town deals\n"},
        {"a price of NaN", patched(2141, std::string(reinterpret_cast<const char*>(&nan), 8)),
         "Town section refused: a price is not a number\n"},
        {"supplies of another kind", patched(kTownFieldBytes, int32Bytes(SERIALIZE_MAP)),
         "Town section refused: supplies 0 begin with 65546, not an inventory\n"},
    };
    for (const Case& c : cases) {
        makeArchive("badtown.sav", {{"game.sav", c.gameSav},
                                    {"overworld.sav", readFile(scratch("overworld.sav"))},
                                    {"vars.sav", readFile(scratch("vars.sav"))},
                                    {"symbols.sav", readFile(scratch("symbols.sav"))}});
        playSomething();
        gui->messages.clear();
        EXPECT_FALSE(load("badtown")) << c.what;
        EXPECT_NE(output.find(c.line), std::string::npos) << c.what << "\n" << output;
        EXPECT_NE(output.find("Refusing save game badtown: its Town section is damaged\n"), std::string::npos)
            << c.what;
        expectUntouched();
    }
    // The same save outside the town state names no town and loads.
    g.state = STATE_OVERWORLD;
    g.townState->townIndex = kOutsideTown;
    putToSea();
    writeSectorImages();
    ASSERT_TRUE(save("atsea"));
    party->Party::clear();
    ASSERT_TRUE(load("atsea")) << output;
    EXPECT_EQ(g.townState->townIndex, kOutsideTown);
}
