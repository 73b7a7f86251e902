// Saving and loading the game: game.sav, the other section files and the archive.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/Game.h"
#include "app/core/Helpers.h"
#include "app/core/SaveGames.h"
#include "app/core/VarStore.h"
#include "exploration/Logic.h"
#include "map/Party.h"
#include "map/Screens.h"
#include "map/Viewport.h"
#include "story/Quests.h"
#include "story/Tutorial.h"
#include "towns/Overworld.h"
#include "towns/Town.h"
#include "ui/GUI.h"
#include "world/Symbols.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr float kSaveMessageDelay = 0.16f;
constexpr int kCavePalette = 6;
constexpr int32_t kLongestSeason = 1000;

const char* const kOldSaveMessage = "Sorry, this save file is from an older build of the game and cannot be opened.";
const char* const kUnreadableSaveMessage = "Sorry, this save file cannot be read.";
const char* const kSaveFailedMessage = "Sorry, the game could not be saved.";

// Opens a section file of the scratch folder for writing, from its first byte.
bool writeSectionFile(const std::string& fileName, const std::function<void(SaveStream&)>& write) {
    const std::string path = getScratchDir() + "/" + fileName;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        std::printf("Couldn't open %s for writing ...\n", fileName.c_str());
        return false;
    }
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    write(stream);
    file.flush();
    if (!stream.good() || !file) {
        std::printf("Couldn't write %s ...\n", fileName.c_str());
        return false;
    }
    return true;
}

// A section file of its own whose owner is emptied when the file or its tag is missing.
void readStoreSection(const std::string& folder, const char* fileName, int32_t tag, const char* tagName,
                      Serializable& owner, const std::function<void()>& clear, int version) {
    std::fstream file(folder + fileName, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        std::printf("Could not open: %s\n", fileName);
        clear();
    }
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    if (stream.readInt32(0) == tag) {
        owner.deserialize(stream, version);
    } else {
        std::printf("SECTION %s NOT FOUND!\n", tagName);
        clear();
    }
}

} // namespace

void Game::registerFields(bool saving, int version) {
    fieldList.clear();
    // The bytes after the season belong to no field: zeros on disk, dropped on reading.
    std::fill(std::begin(calendarPadding), std::end(calendarPadding), 0);
    addField(&state, 4);
    addField(&turn, 4);
    addField(&year, 4);
    addField(&season, 1);
    addField(calendarPadding, 3);
    addField(&statistics, sizeof(Statistics));
    addField(&tipFlags, 4);
    addField(&difficulty, 1);
}

void Game::serialize(SaveStream& stream, int version) {
    std::printf("Writing: SERIALIZE_GAME_OBJECT\n");
    stream.writeInt32(SERIALIZE_GAME_OBJECT);
    registerFields(true, version);
    writeFields(stream);
    party->serialize(stream, version);
    townState->serialize(stream, version);
    logic->serialize(stream, version);
    questsManager->serialize(stream, version);
    world->serialize(stream, version);
    weather->serialize(stream, version);
}

void Game::deserialize(SaveStream& stream, int version) { readGameObject(stream, version); }

bool Game::readGameObject(SaveStream& stream, int version) {
    const int previousState = state;
    // What the block overwrites, kept in case it holds values no game can be in.
    const int32_t keptTurn = turn, keptYear = year, keptTipFlags = tipFlags;
    const uint8_t keptSeason = season, keptDifficulty = difficulty;
    const Statistics keptStatistics = statistics;

    registerFields(false, version);
    readFields(stream);
    std::fill(std::begin(calendarPadding), std::end(calendarPadding), 0);
    if (!stream.good() || !isSavableState(state) || season > 3) {
        std::printf("Refusing the saved game object (state %d, season %d)\n", state, season);
        state = previousState;
        turn = keptTurn;
        year = keptYear;
        season = keptSeason;
        tipFlags = keptTipFlags;
        difficulty = keptDifficulty;
        statistics = keptStatistics;
        return false;
    }
    if (turn > kLongestSeason) turn = 0;
    if (state == STATE_TOWN && previousState != STATE_TOWN) townState->reset();

    struct Section {
        const char* name;
        int32_t tag;
        Serializable* owner;
    };
    const Section sections[] = {
        {"Party", SERIALIZE_PARTY, party},       {"Town", SERIALIZE_TOWN, townState},
        {"Logic", SERIALIZE_GAME_LOGIC, logic},  {"Quests", SERIALIZE_QUESTS, questsManager},
        {"World", SERIALIZE_WORLD, world},       {"Weather", SERIALIZE_WEATHER, weather},
    };
    for (const Section& section : sections) {
        const int32_t tag = stream.readInt32(0);
        std::printf("(%s) expected header %d, got %d\n", section.name, section.tag, tag);
        if (tag == section.tag) section.owner->deserialize(stream, version);
    }

    if (state == STATE_TUTORIAL) {
        tutorial->buildTutorialMap(1);
        generationStarted = true;
        // A tutorial saved before its world was finished brings no world along: the world is
        // made again from the saved arguments while the tutorial goes on.
        const GenerationArguments& arguments = world->generationArguments;
        if (arguments.width > 0 && arguments.height > 0 && !world->hasGeneratedFiles()) {
            std::printf("The saved world is incomplete: generating it again\n");
            resetWorldGeneration();
        }
    }
    setPalette(world->level == 0 ? season : kCavePalette);
    restoreLoadedState(previousState);
    return true;
}

void Game::restoreLoadedState(int previousState) {
    // loadGame refuses a save whose state has no case here (isRestorableState): keep the two
    // in step.
    switch (state) {
    case STATE_EXPLORATION:
    case STATE_TUTORIAL: {
        setState(state);
        turnInProgress = 0;
        if (!gui->explorationHud) {
            gui->buildHUD();
        } else if (previousState != state) {
            gui->closeAllWindows();
            gui->buildHUD();
        }
        fitViewportToLocalMap();
        world->setMapDrawDelegate(logic);
        party->selectMember(party->selected, true);
        gui->createTutorialDialog();
        break;
    }
    case STATE_TOWN:
        townState->enterTown(-1);
        break;
    case STATE_OVERWORLD:
        if (previousState != STATE_OVERWORLD) {
            gui->closeAllWindows();
            gui->buildHUD();
        }
        setState(STATE_OVERWORLD);
        break;
    default:
        // The state number stays as read; no switch.
        break;
    }
}

bool Game::saveGame(const std::string& name) {
    std::printf("Save game with name: %s\n", name.c_str());
    if (!isValidSaveName(name)) {
        std::printf("Refusing the save name \"%s\"\n", name.c_str());
        gui->showInfoMessage(kSaveFailedMessage, kSaveMessageDelay);
        return false;
    }
    createSaveFolders();

    bool written = writeSectionFile("game.sav", [this](SaveStream& stream) {
        stream.writeInt32(SAVE_VERSION);
        serialize(stream, SAVE_VERSION);
        if (state == STATE_TUTORIAL) tutorial->serialize(stream, SAVE_VERSION);
    });
    written &= writeSectionFile("overworld.sav", [this](SaveStream& s) { overworld->serialize(s, SAVE_VERSION); });
    written &= writeSectionFile("vars.sav", [this](SaveStream& s) { varStore->serialize(s, SAVE_VERSION); });
    written &= writeSectionFile("symbols.sav", [this](SaveStream& s) { symbols->serialize(s, SAVE_VERSION); });
    // A save with a stale or missing section would not load as the game that was played:
    // the earlier archive of that name stays as it was.
    if (!written) {
        std::printf("Game not saved: a section could not be written\n");
        gui->showInfoMessage(kSaveFailedMessage, kSaveMessageDelay);
        return false;
    }
    const std::string archive = saveArchivePath(name);
    if (!packFolder(getScratchDir(), archive)) {
        std::printf("Couldn't write the save archive %s\n", archive.c_str());
        gui->showInfoMessage(kSaveFailedMessage, kSaveMessageDelay);
        return false;
    }
    std::printf("Game saved!\n");
    return true;
}

bool Game::loadGame(std::string& name) {
    name = shortenLoadName(name);
    if (!isValidSaveName(name)) {
        std::printf("Refusing the save name \"%s\"\n", name.c_str());
        gui->showInfoMessage(kUnreadableSaveMessage, kSaveMessageDelay);
        return false;
    }
    createSaveFolders();

    // Unpack beside the scratch folder and look at game.sav before the game's files go.
    const std::string incoming = getIncomingDir();
    std::error_code ec;
    std::filesystem::remove_all(incoming, ec);
    std::filesystem::create_directory(incoming, ec);
    UnpackResult unpacked = unpackArchive(saveArchivePath(name), incoming);
    if (unpacked.opened) std::printf("unzipping %d files took %d ms\n", unpacked.entries, unpacked.milliseconds);

    SaveHeader header;
    if (unpacked.complete) header = readSaveHeader(incoming + "/game.sav");
    if (header.status == SaveHeaderStatus::Missing) {
        std::printf("ERROR: Failed to open save game %s\n\tPath: %s\n", name.c_str(), (incoming + "/game.sav").c_str());
    } else {
        std::printf("Save file version: %d Current: %d\n", header.version, SAVE_VERSION);
    }
    if (header.status != SaveHeaderStatus::Ok) {
        if (header.status == SaveHeaderStatus::Unrestorable)
            std::printf("Refusing save game %s: its state %d cannot be restored\n", name.c_str(), header.state);
        else if (header.status != SaveHeaderStatus::Missing && header.status != SaveHeaderStatus::OldVersion)
            std::printf("Refusing save game %s: its game.sav is damaged\n", name.c_str());
        std::filesystem::remove_all(incoming, ec);
        gui->showInfoMessage(header.status == SaveHeaderStatus::OldVersion ? kOldSaveMessage : kUnreadableSaveMessage,
                             kSaveMessageDelay);
        return false;
    }
    // An open object view shows a camp or ship that the load is about to replace.
    if (screens) screens->showScreen(0);
    // The world generator writes into the scratch folder and sector loaders read from it: both
    // stop before it is replaced.
    stopWorldGeneration();
    world->clearSectors();
    if (!replaceScratchFolder(incoming)) {
        std::printf("ERROR: Could not move save game %s into place\n", name.c_str());
        gui->showInfoMessage(kUnreadableSaveMessage, kSaveMessageDelay);
        return false;
    }
    return restoreSaveSections(name);
}

bool Game::restoreSaveSections(const std::string& name) {
    const std::string folder = getScratchDir() + "/";
    std::fstream gameFile(folder + "game.sav", std::ios::in | std::ios::binary);
    if (!gameFile.is_open()) {
        std::printf("ERROR: Failed to open save game %s\n\tPath: %s\n", name.c_str(), (folder + "game.sav").c_str());
        return false;
    }
    SaveStream stream = SaveStream::create(gameFile);
    stream.seek(0);
    const int32_t version = stream.readInt32(0);
    saveVersion = version;
    if (version <= 11) {
        gui->showInfoMessage(kOldSaveMessage, kSaveMessageDelay);
        return false;
    }
    logic->reset();
    logic->resetObjectIds();
    // The status line told of the game being replaced: the loaded one starts without one.
    gui->setStatusText("");

    int32_t tag = stream.readInt32(0);
    std::printf("1) expected header %d, got %d\n", SERIALIZE_GAME_OBJECT, tag);
    bool restored = true;
    if (tag == SERIALIZE_GAME_OBJECT) restored = readGameObject(stream, version);
    if (state == STATE_TUTORIAL) {
        tag = stream.readInt32(0);
        std::printf("2) expected header %d, got %d\n", SERIALIZE_TUTORIAL, tag);
        if (tag == SERIALIZE_TUTORIAL) tutorial->deserialize(stream, version);
    }

    {
        std::fstream file(folder + "overworld.sav", std::ios::in | std::ios::binary);
        SaveStream s = SaveStream::create(file);
        s.seek(0);
        if (s.readInt32(0) == SERIALIZE_OVERWORLD)
            overworld->deserialize(s, version);
        else
            std::printf("SECTION SERIALIZE_OVERWORLD NOT FOUND!\n");
        if (state == STATE_OVERWORLD) overworld->enter(0, -1);
    }
    readStoreSection(folder, "vars.sav", SERIALIZE_VARSTORE, "SERIALIZE_VARSTORE", *varStore,
                     [this] { varStore->clear(); }, version);
    readStoreSection(folder, "symbols.sav", SERIALIZE_SYMBOLS, "SERIALIZE_SYMBOLS", *symbols,
                     [this] { symbols->clear(); }, version);
    std::printf("Game restored!\n");
    return restored;
}

} // namespace game
