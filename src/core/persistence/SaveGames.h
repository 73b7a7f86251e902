#pragma once
// Save folders, save names and the archive of a save game: the parts of saving and loading
// that do not need the game object.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// resourcePath() + "data/savegames/".
std::string getSaveDir();
// The save folder + "current": the world's streamed files and the section files live here.
std::string getScratchDir();

// Whether a typed save name stays inside the save folder: not empty, not "." or "..", not
// beginning with a dot, without "/", "\" or a control character.
bool isValidSaveName(const std::string& name);
// Whether the player may type this name for a new save: a valid save name without ".sav" or
// ".chk" anywhere, which would give an archive that the load list hides or names otherwise.
bool isValidTypedSaveName(const std::string& name);
// The archive path of a save name: the save folder + name, with ".sav" appended unless the
// name contains ".chk".
std::string saveArchivePath(const std::string& name);
// Loading is handed file names with their extension: a name containing ".sav" loses its last
// four characters.
std::string shortenLoadName(const std::string& name);

// The archive names in the save folder, sorted: names containing ".sav" but not ".chk".
std::vector<std::string> listSaveGames();
// Empties every sub-folder of the save folder (the scratch folder and any other), leaving
// the folders and the archives themselves.
void clearExtractedSaves();
// Removes the temporary archives ("~....partial") a save cut short left in the save folder.
void removeUnfinishedArchives();
// Creates the save folder and the scratch folder when missing.
void createSaveFolders();

// Packs every regular file of `folder` into a new archive at archivePath, one Deflate entry
// per file named by its file name. The archive is written under a temporary name in the same
// folder, read back (its directory must list every file with its size) and renamed into place
// only when complete; on failure nothing replaces archivePath.
bool packFolder(const std::string& folder, const std::string& archivePath);

struct UnpackResult {
    bool opened = false;  // the archive could be opened as a ZIP
    bool complete = false; // every entry was safe and extracted
    int entries = 0;
    int milliseconds = 0;
};
// Unpacks the archive into `folder` (which must exist). An archive with more entries or more
// declared bytes than a save holds is refused before anything is extracted; an entry with an
// unsafe name, an unreadable entry or more bytes than it declares fails the whole unpacking;
// nothing is ever written outside `folder`.
UnpackResult unpackArchive(const std::string& archivePath, const std::string& folder);

// What the first bytes of a game.sav promise, checked before a save replaces the scratch
// folder.
enum class SaveHeaderStatus {
    Ok,
    Missing,     // does not open
    OldVersion,  // version 1 to 11: an older build's
    BadVersion,  // a version no build wrote (0, negative, above 12)
    BadTag,      // not the game object's tag
    BadState,    // the saved state is not a game state
    BadSeason,   // the saved season is not 0-3
    Unrestorable, // a game state that a load cannot switch into
};
struct SaveHeader {
    SaveHeaderStatus status = SaveHeaderStatus::Missing;
    int32_t version = 0;
    int32_t tag = 0;
    int32_t state = 0;
    int32_t turn = 0;
    int32_t year = 0;
    uint8_t season = 0;
};
SaveHeader readSaveHeader(const std::string& gameSavPath);
// Whether a number is a state that a save may hold (0-12 and 16).
bool isSavableState(int32_t state);
// Whether a load can switch into the state: exploration, town, overworld and the tutorial,
// the states Game::restoreLoadedState enters. A save in any other leaves no working screen.
bool isRestorableState(int32_t state);

} // namespace game

namespace game {

// The folder a save is unpacked into before it may replace the scratch folder.
std::string getIncomingDir();
// Puts the unpacked folder in the scratch folder's place and empties the other sub-folders
// of the save folder. On failure the scratch folder is left as it was.
bool replaceScratchFolder(const std::string& incoming);

} // namespace game
