// Saving and loading the game: game.sav, the other section files and the archive.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/persistence/CheckedFiles.h"
#include "core/persistence/SaveGames.h"
#include "core/persistence/VarStore.h"
#include "exploration/Logic.h"
#include "exploration/windows/Screens.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "story/Quests.h"
#include "story/Tutorial.h"
#include "sea/Overworld.h"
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
const char* const kUnwritableFolderMessage = "Sorry, the save folder cannot be written, so no save can be loaded.";

// Writes a section file of the scratch folder: serialised in memory, then written whole under a
// temporary name and renamed into place, so a full disk fails the save and keeps the old file.
bool writeSectionFile(const std::string& fileName, const std::function<void(SaveStream&)>& write) {
    const std::string path = getScratchDir() + "/" + fileName;
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    std::fstream file;
    // The stream never opens a file: every read and write goes to the buffer.
    static_cast<std::iostream&>(file).rdbuf(&buffer);
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    write(stream);
    const std::string bytes = buffer.str();
    if (!stream.good() || !file ||
        !replaceFileWhole(getScratchDir() + "/tmp_" + fileName, path, bytes.data(), bytes.size())) {
        std::printf("Couldn't write %s ...\n", fileName.c_str());
        return false;
    }
    return true;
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

// The fields of the game object as a record of their own: the check reads them without
// touching the game, and the load copies them in once the whole save has read cleanly.
struct SavedGameRecord {
    int32_t state = 0;
    int32_t turn = 0;
    int32_t year = 0;
    uint8_t season = 0;
    uint8_t padding[3] = {};
    Statistics statistics{};
    int32_t tipFlags = 0;
    uint8_t difficulty = 0;
};

namespace {

// Reads the record in the layout Game::registerFields writes.
class SavedGameRecordReader : public Serializable {
public:
    explicit SavedGameRecordReader(SavedGameRecord& record) : record(record) {}
    void registerFields(bool saving, int version) override {
        fieldList.clear();
        addField(&record.state, 4);
        addField(&record.turn, 4);
        addField(&record.year, 4);
        addField(&record.season, 1);
        addField(record.padding, 3);
        addField(&record.statistics, sizeof(Statistics));
        addField(&record.tipFlags, 4);
        addField(&record.difficulty, 1);
    }
    void serialize(SaveStream&, int) override {}
    void deserialize(SaveStream& stream, int version) override {
        registerFields(false, version);
        readFields(stream);
    }

private:
    SavedGameRecord& record;
};

// The game object's own fields, once the whole save has been found sound.
void takeGameRecord(Game& game, const SavedGameRecord& record) {
    game.state = record.state;
    game.turn = record.turn;
    game.year = record.year;
    game.season = record.season;
    game.statistics = record.statistics;
    game.tipFlags = record.tipFlags;
    game.difficulty = record.difficulty;
}

// A section of a save: its name (in the line that refuses a damaged save) and its reader,
// which reads it whole or returns false. Each reader checks its own tag.
struct SaveSectionReader {
    const char* name;
    std::function<bool(SaveStream&)> read;
};

// Reads a section's tag, then the section into its owner; false when the tag is another or
// the owner refused what it read.
bool readTaggedSection(SaveStream& stream, const char* name, int32_t tag, Serializable& owner, int version) {
    const int32_t read = stream.readInt32(0);
    std::printf("(%s) expected header %d, got %d\n", name, tag, read);
    if (!stream.good() || read != tag) return false;
    owner.deserialize(stream, version);
    return stream.good();
}

// A section file of its own: it must be there and begin with its tag.
bool readSectionFile(const std::string& folder, const char* fileName, int32_t tag, const char* tagName,
                     Serializable& owner, int version) {
    std::fstream file(folder + fileName, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        std::printf("Could not open: %s\n", fileName);
        return false;
    }
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    if (stream.readInt32(0) != tag || !stream.good()) {
        std::printf("SECTION %s NOT FOUND!\n", tagName);
        return false;
    }
    owner.deserialize(stream, version);
    return stream.good();
}

// Every vessel and campsite a member's record names is one the save holds, of that kind: a
// member aboard a ship or inside a campsite that is not there could neither leave nor be shown.
bool memberPlacesExist(const Party& party, const WorldInstance& world) {
    for (size_t i = 0; i < party.members.size(); ++i) {
        const Player* member = party.members[i];
        if (!member || !member->params) continue;
        const int32_t vessel = member->params->vesselID, camp = member->params->campID;
        if (vessel != -1 && !party.findVesselById(vessel)) {
            std::printf("Party section refused: member %zu is aboard vessel %d, which the party does not own\n", i,
                        int(vessel));
            return false;
        }
        const bool campThere = camp == -1 || std::any_of(world.staticObjects.begin(), world.staticObjects.end(),
                                                         [camp](const MapObject* object) {
                                                             return object && object->id == camp &&
                                                                    object->kind == OBJECT_CAMP;
                                                         });
        if (!campThere) {
            std::printf("Party section refused: member %zu is inside campsite %d, which the world does not hold\n", i,
                        int(camp));
            return false;
        }
    }
    return true;
}

} // namespace

// Every object one read of a save fills. A load reads the save twice: first into blank objects
// made for the check, which leaves the running game as it was, then, once every section has
// read cleanly, into the game's own objects. A new section gets its owner here and its reader
// in Game::readSaveFolder; both reads then take it.
struct SaveReadTargets {
    SavedGameRecord record;
    Party* party = nullptr;
    Town* town = nullptr;
    Logic* logic = nullptr; // null in the check: the section is a fixed record of plain values
    Quests* quests = nullptr;
    WorldInstance* world = nullptr;
    Weather* weather = nullptr;
    Tutorial* tutorial = nullptr;
    Overworld* overworld = nullptr;
    VarStore* vars = nullptr;
    Symbols* symbols = nullptr;
    // Called once the game object's own fields have been read and found sound, before any
    // section: the load applies them here.
    std::function<void(const SavedGameRecord&)> recordRead;
    // Whether the sector images and tile records are read whole too (the check does; the load
    // that follows it streams them).
    bool checkSectorFiles = false;
};

void Game::deserialize(SaveStream& stream, int version) {
    SaveReadTargets live = liveSaveTargets();
    live.recordRead = [this](const SavedGameRecord& record) { takeGameRecord(*this, record); };
    std::string damaged;
    readGameObject(stream, version, live, damaged);
}

bool Game::readGameObject(SaveStream& stream, int version, SaveReadTargets& targets, std::string& damaged) {
    SavedGameRecord& record = targets.record;
    SavedGameRecordReader reader(record);
    reader.deserialize(stream, version);
    if (!stream.good() || !isSavableState(record.state) || record.season > 3) {
        std::printf("Refusing the saved game object (state %d, season %d)\n", record.state, record.season);
        damaged = "game object";
        return false;
    }
    if (record.turn > kLongestSeason) record.turn = 0;
    if (targets.recordRead) targets.recordRead(record);

    const SaveSectionReader sections[] = {
        {"Party", [&](SaveStream& s) { return readTaggedSection(s, "Party", SERIALIZE_PARTY, *targets.party, version); }},
        {"Town",
         [&](SaveStream& s) {
             if (!readTaggedSection(s, "Town", SERIALIZE_TOWN, *targets.town, version)) return false;
             // A game saved in town must name the town it was in.
             if (record.state == STATE_TOWN && !targets.town->inTown()) {
                 std::printf("Town section refused: a game saved in town names no town (%d)\n",
                             targets.town->townIndex);
                 return false;
             }
             return true;
         }},
        {"Logic",
         [&](SaveStream& s) {
             if (targets.logic) return readTaggedSection(s, "Logic", SERIALIZE_GAME_LOGIC, *targets.logic, version);
             const int32_t tag = s.readInt32(0);
             std::printf("(Logic) expected header %d, got %d\n", SERIALIZE_GAME_LOGIC, tag);
             if (!s.good() || tag != SERIALIZE_GAME_LOGIC || s.remaining() < Logic::kRecordBytes) return false;
             s.skip(Logic::kRecordBytes);
             return s.good();
         }},
        {"Quests",
         [&](SaveStream& s) { return readTaggedSection(s, "Quests", SERIALIZE_QUESTS, *targets.quests, version); }},
        {"World", [&](SaveStream& s) { return readTaggedSection(s, "World", SERIALIZE_WORLD, *targets.world, version); }},
        {"Weather",
         [&](SaveStream& s) { return readTaggedSection(s, "Weather", SERIALIZE_WEATHER, *targets.weather, version); }},
    };
    for (const SaveSectionReader& section : sections) {
        if (!section.read(stream)) {
            damaged = section.name;
            return false;
        }
    }
    return true;
}

bool Game::readSaveFolder(const std::string& folder, SaveReadTargets& targets, std::string& damaged) {
    std::fstream gameFile(folder + "game.sav", std::ios::in | std::ios::binary);
    if (!gameFile.is_open()) {
        std::printf("ERROR: Failed to open %s\n", (folder + "game.sav").c_str());
        damaged = "game.sav";
        return false;
    }
    SaveStream stream = SaveStream::create(gameFile);
    stream.seek(0);
    const int32_t version = stream.readInt32(0);
    if (!stream.good() || version != SAVE_VERSION) {
        damaged = "version";
        return false;
    }
    const int32_t tag = stream.readInt32(0);
    std::printf("1) expected header %d, got %d\n", SERIALIZE_GAME_OBJECT, tag);
    if (!stream.good() || tag != SERIALIZE_GAME_OBJECT) {
        damaged = "game object";
        return false;
    }
    if (!readGameObject(stream, version, targets, damaged)) return false;
    if (targets.record.state == STATE_TUTORIAL) {
        // The tutorial's island is rebuilt from its saved image: without it the save cannot
        // be played, and it is refused here, before the scratch folder is replaced.
        std::error_code imageError;
        if (!std::filesystem::is_regular_file(folder + "tut_0_0.png", imageError)) {
            std::printf("A tutorial save without its island image %s\n", (folder + "tut_0_0.png").c_str());
            damaged = "Tutorial";
            return false;
        }
        const int32_t tutorialTag = stream.readInt32(0);
        std::printf("2) expected header %d, got %d\n", SERIALIZE_TUTORIAL, tutorialTag);
        if (!stream.good()) {
            damaged = "Tutorial";
            return false;
        }
        if (tutorialTag != SERIALIZE_TUTORIAL) {
            // Not an error in itself: the run starts afresh once the island stands.
            targets.tutorial->sectionMissing();
        } else {
            targets.tutorial->deserialize(stream, version);
            if (!stream.good()) {
                damaged = "Tutorial";
                return false;
            }
        }
    }
    // What is left of game.sav belongs to no section: a save this build wrote ends here.
    if (stream.remaining() > 0) {
        std::printf("game.sav holds %d bytes after its last section\n", stream.remaining());
        damaged = "game.sav";
        return false;
    }

    // The sea's ships are checked against the size of the world just read.
    if (targets.overworld) targets.overworld->readWorld = targets.world;
    const SaveSectionReader files[] = {
        {"overworld.sav",
         [&](SaveStream&) {
             return readSectionFile(folder, "overworld.sav", SERIALIZE_OVERWORLD, "SERIALIZE_OVERWORLD",
                                    *targets.overworld, version);
         }},
        {"vars.sav",
         [&](SaveStream&) {
             return readSectionFile(folder, "vars.sav", SERIALIZE_VARSTORE, "SERIALIZE_VARSTORE", *targets.vars,
                                    version);
         }},
        {"symbols.sav",
         [&](SaveStream&) {
             return readSectionFile(folder, "symbols.sav", SERIALIZE_SYMBOLS, "SERIALIZE_SYMBOLS", *targets.symbols,
                                    version);
         }},
    };
    for (const SaveSectionReader& file : files) {
        if (!file.read(stream)) {
            damaged = file.name;
            return false;
        }
    }

    // What one section names stands in another, of the right kind.
    if (targets.record.state == STATE_OVERWORLD && !targets.overworld->fleetIsWhole(*targets.party)) {
        damaged = "overworld.sav";
        return false;
    }
    if (!memberPlacesExist(*targets.party, *targets.world)) {
        damaged = "Party";
        return false;
    }
    // The sector files are read by the streaming later on: the check reads them whole now.
    if (targets.checkSectorFiles && !targets.world->savedSectorsAreWhole(folder, targets.record.state, version)) {
        damaged = "sector";
        return false;
    }
    return true;
}

SaveReadTargets Game::liveSaveTargets() {
    SaveReadTargets live;
    live.party = party;
    live.town = townState;
    live.logic = logic;
    live.quests = questsManager;
    live.world = world;
    live.weather = weather;
    live.tutorial = tutorial;
    live.overworld = overworld;
    live.vars = varStore;
    live.symbols = symbols;
    return live;
}

bool Game::checkSaveFolder(const std::string& name, const std::string& folder) {
    // Blank objects with no game: reading them plays no sound, takes no id and opens nothing.
    SaveCheckScope checking;
    Party blankParty(nullptr);
    Town blankTown(nullptr);
    Quests blankQuests(nullptr);
    WorldInstance blankWorld(nullptr);
    blankWorld.scratchFolder = folder;
    Weather blankWeather(nullptr);
    Tutorial blankTutorial(nullptr);
    Overworld blankOverworld(nullptr);
    VarStore blankVars(nullptr);
    Symbols blankSymbols(nullptr);
    SaveReadTargets blank;
    blank.checkSectorFiles = true;
    blank.party = &blankParty;
    blank.town = &blankTown;
    blank.quests = &blankQuests;
    blank.world = &blankWorld;
    blank.weather = &blankWeather;
    blank.tutorial = &blankTutorial;
    blank.overworld = &blankOverworld;
    blank.vars = &blankVars;
    blank.symbols = &blankSymbols;
    std::string damaged;
    if (readSaveFolder(folder, blank, damaged)) return true;
    std::printf("Refusing save game %s: its %s section is damaged\n", name.c_str(), damaged.c_str());
    gui->showInfoMessage(kUnreadableSaveMessage, kSaveMessageDelay);
    return false;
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
        townState->enterTown(TOWN_ENTER_AFTER_LOAD);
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
    // A save that would not load as the world played is no save: a sector whose image could
    // not be read stays as it was on disk, and the load would refuse it. The earlier archive
    // stays.
    if (!world->savedSectorsAreWhole(getScratchDir() + "/", state, SAVE_VERSION)) {
        std::printf("Game not saved: its sector files would not load\n");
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

bool Game::acceptSaveHeader(const std::string& name, const SaveHeader& header, const std::string& path) {
    if (header.status == SaveHeaderStatus::Missing) {
        std::printf("ERROR: Failed to open save game %s\n\tPath: %s\n", name.c_str(), path.c_str());
    } else {
        std::printf("Save file version: %d Current: %d\n", header.version, SAVE_VERSION);
    }
    if (header.status == SaveHeaderStatus::Ok) return true;
    if (header.status == SaveHeaderStatus::Unrestorable)
        std::printf("Refusing save game %s: its state %d cannot be restored\n", name.c_str(), header.state);
    else if (header.status != SaveHeaderStatus::Missing && header.status != SaveHeaderStatus::OldVersion)
        std::printf("Refusing save game %s: its game.sav is damaged\n", name.c_str());
    gui->showInfoMessage(header.status == SaveHeaderStatus::OldVersion ? kOldSaveMessage : kUnreadableSaveMessage,
                         kSaveMessageDelay);
    return false;
}

bool Game::loadGame(std::string& name) {
    name = shortenLoadName(name);
    if (!isValidSaveName(name)) {
        std::printf("Refusing the save name \"%s\"\n", name.c_str());
        gui->showInfoMessage(kUnreadableSaveMessage, kSaveMessageDelay);
        return false;
    }
    createSaveFolders();

    // Unpack beside the scratch folder and read the whole save there, into blank objects,
    // before the game's files or objects change.
    const std::string incoming = getIncomingDir();
    std::error_code ec;
    std::filesystem::remove_all(incoming, ec);
    std::filesystem::create_directory(incoming, ec);
    if (ec) {
        // The game is played from the scratch folder inside the save folder: a save is loaded
        // by writing it there, and a folder that takes no writing takes no load.
        std::printf("The save folder %s cannot be written (%s): save game %s not loaded\n", getSaveDir().c_str(),
                    ec.message().c_str(), name.c_str());
        gui->showInfoMessage(kUnwritableFolderMessage, kSaveMessageDelay);
        return false;
    }
    UnpackResult unpacked = unpackArchive(saveArchivePath(name), incoming);
    if (unpacked.opened) std::printf("unzipping %d files took %d ms\n", unpacked.entries, unpacked.milliseconds);

    SaveHeader header;
    if (unpacked.complete) header = readSaveHeader(incoming + "/game.sav");
    if (!acceptSaveHeader(name, header, incoming + "/game.sav") || !checkSaveFolder(name, incoming + "/")) {
        std::filesystem::remove_all(incoming, ec);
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
    return commitSaveFolder(name);
}

bool Game::restoreSaveSections(const std::string& name) {
    const std::string folder = getScratchDir() + "/";
    if (!acceptSaveHeader(name, readSaveHeader(folder + "game.sav"), folder + "game.sav")) return false;
    if (!checkSaveFolder(name, folder)) return false;
    return commitSaveFolder(name);
}

bool Game::commitSaveFolder(const std::string& name) {
    const std::string folder = getScratchDir() + "/";
    saveVersion = SAVE_VERSION;
    logic->reset();
    logic->resetObjectIds();
    // The status line told of the game being replaced: the loaded one starts without one.
    gui->setStatusText("");

    const int previousState = state;
    // The sailing tips of the game being replaced, one perhaps still waiting to show.
    overworld->dropSailingTips();
    SaveReadTargets live = liveSaveTargets();
    live.recordRead = [this, previousState](const SavedGameRecord& record) {
        takeGameRecord(*this, record);
        // The town lets its party go before the saved one is read.
        if (state == STATE_TOWN && previousState != STATE_TOWN) townState->reset();
    };
    std::string damaged;
    if (!readSaveFolder(folder, live, damaged)) {
        // The check read the same files: only a file changed under the game can get here.
        std::printf("ERROR: save game %s changed while loading: its %s section could not be read\n", name.c_str(),
                    damaged.c_str());
        gui->showInfoMessage(kUnreadableSaveMessage, kSaveMessageDelay);
        return false;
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
    if (state == STATE_OVERWORLD) {
        fitViewportToSea();
        overworld->enter(0, -1);
    }
    relinkLoadedObjects();
    std::printf("Game restored!\n");
    return true;
}

void Game::relinkLoadedObjects() {
    // Every object of the loaded game exists now: the saved ids become pointers again.
    std::vector<MapObject*> loaded;
    for (Player* member : party->members) loaded.push_back(member);
    for (Ship* vessel : party->vessels) loaded.push_back(vessel);
    for (MapObject* object : world->staticObjects) loaded.push_back(object);
    int32_t highest = 0;
    for (MapObject* object : loaded) {
        if (!object) continue;
        object->relinkReferences();
        highest = std::max(highest, object->id);
    }
    // A saved counter at or below an id in use would hand that id out again.
    const int32_t upcoming = logic->upcomingObjectId();
    if (highest >= upcoming) {
        std::printf("The saved object id counter %d lags id %d in use: counting on from %d\n", upcoming, highest,
                    highest < INT32_MAX ? highest + 1 : INT32_MAX);
        logic->noteLoadedObjectId(highest);
    }
}

} // namespace game
