/*
 * Turns a folder of section files into a single ZIP archive per save and back, and manages the
 * save folder around that. Saving goes through packFolder, which builds a temporary archive, reads
 * its directory back and renames it over the old one. For loading, unpackArchive fills an existing
 * folder, readSaveHeader judges a game.sav by its first fields, and replaceScratchFolder then
 * swaps the unpacked folder in, so those checks belong before the swap. The functions share no
 * variables; what connects them is the directory tree under getSaveDir() and its naming rules.
 */
#include "core/persistence/SaveGames.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/persistence/Serializable.h"
#include "core/persistence/ZipArchive.h"

namespace fs = std::filesystem;

namespace game {

namespace {

// Matches the extension anywhere in the name, not just at its end, so "a.sav.old" counts as an
// archive name too.
bool isArchiveName(const std::string& name) {
    return name.find(".sav") != std::string::npos || name.find(".chk") != std::string::npos;
}

// Works on one level only: sub-folders stay with their contents. A file that cannot be removed is
// passed over and the rest still go.
void removeFilesInside(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        // Only files go; a symbolic link is removed as a link and never followed.
        if (it->is_directory(typeError) && !it->is_symlink(typeError)) continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

// Removes the files inside every sub-folder of the save folder except the one named `except`.
void emptySubfolders(const std::string& except) {
    std::error_code ec;
    fs::directory_iterator it(getSaveDir(), ec);
    if (ec) return;
    // The folders are collected first and emptied afterwards, so nothing is deleted while the save
    // folder is still being walked.
    std::vector<fs::path> folders;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (name == "." || name == ".." || name == ".DS_Store" || isArchiveName(name) || name == except) continue;
        std::error_code typeError;
        if (it->is_directory(typeError) && !it->is_symlink(typeError)) folders.push_back(it->path());
    }
    for (const fs::path& folder : folders) removeFilesInside(folder);
}

// Whether the archive's directory lists exactly the files, in order, with their sizes.
bool archiveHoldsFiles(const std::string& archive, const std::vector<fs::path>& files,
                       const std::vector<uint64_t>& sizes) {
    // The counts are compared before the loop, which keeps the index within both vectors. files
    // and sizes must run in the order in which the entries were added.
    ZipReader reader;
    if (!reader.open(archive) || reader.count() != int(files.size())) return false;
    for (int i = 0; i < reader.count(); ++i)
        if (reader.entryName(i) != files[size_t(i)].filename().string() || reader.declaredSize(i) != sizes[size_t(i)])
            return false;
    return true;
}

} // namespace

std::string getSaveDir() { return resourcePath() + "data/savegames/"; }
std::string getScratchDir() { return getSaveDir() + "current"; }

bool isValidSaveName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name[0] == '.') return false;
    // The unsigned type matters: bytes from 0x80 up, as in UTF-8 names, compare as large values
    // and pass. As negative signed chars they would fall below 0x20 and be refused.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

bool isValidTypedSaveName(const std::string& name) { return isValidSaveName(name) && !isArchiveName(name); }

// "camp" becomes "camp.sav" in the save folder, while "camp.chk" keeps its name. Passing
// "camp.sav" would give "camp.sav.sav", so a listed file name goes through shortenLoadName first.
std::string saveArchivePath(const std::string& name) {
    std::string path = getSaveDir() + name;
    if (name.find(".chk") == std::string::npos) path += ".sav";
    return path;
}

// "camp.sav" has eight characters and keeps the first four, "camp"; a name without ".sav", such as
// "camp.chk", comes back unchanged.
std::string shortenLoadName(const std::string& name) {
    if (name.find(".sav") != std::string::npos && name.size() >= 4) return name.substr(0, name.size() - 4);
    return name;
}

std::vector<std::string> listSaveGames() {
    std::vector<std::string> names;
    for (const std::string& name : listDirectory(getSaveDir(), "sav"))
        if (name.find(".chk") == std::string::npos) names.push_back(name);
    return names;
}

void clearExtractedSaves() { emptySubfolders(std::string()); }

// Must not run while packFolder is writing, because the archive in progress matches the same name
// pattern.
void removeUnfinishedArchives() {
    std::error_code ec;
    fs::directory_iterator it(getSaveDir(), ec);
    if (ec) return;
    std::vector<fs::path> unfinished;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // The pattern's fixed parts are "~" and the eight characters of ".partial", nine in all; a
        // size above 9 therefore asks for at least one character between them.
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // Only the temporary archives packFolder names: "~" ... ".partial".
        if (name.size() > 9 && name[0] == '~' && name.compare(name.size() - 8, 8, ".partial") == 0 &&
            it->is_regular_file(typeError))
            unfinished.push_back(it->path());
    }
    for (const fs::path& path : unfinished) {
        std::printf("Removing the unfinished archive %s\n", path.filename().string().c_str());
        fs::remove(path, ec);
    }
}

void createSaveFolders() {
    // The save folder comes first because the scratch folder lies inside it.
    makeDirectory(getSaveDir());
    makeDirectory(getScratchDir());
}

bool packFolder(const std::string& folder, const std::string& archivePath) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path());
    }
    // Directory iteration has no defined order, so sorting gives the archive a repeatable one. It
    // has to happen before sizes is filled, since index i must mean the same file in both vectors
    // when the archive is read back.
    std::sort(files.begin(), files.end());
    std::vector<uint64_t> sizes;
    for (const fs::path& file : files) {
        const uint64_t size = fs::file_size(file, ec);
        if (ec) return false;
        sizes.push_back(size);
    }

    // The temporary name carries no ".sav", so a leftover never shows in the load list.
    fs::path target(archivePath);
    // For "camp.chk" this gives "~camp.chk.partial". For "camp.sav" the result would contain
    // ".sav", so the fixed name below takes its place; all such archives share it, and only one
    // may be packed in a folder at a time.
    fs::path temporary = target.parent_path() / ("~" + target.filename().string() + ".partial");
    if (temporary.filename().string().find(".sav") != std::string::npos)
        temporary = target.parent_path() / "~archive-in-progress.partial";
    ZipWriter writer;
    if (!writer.create(temporary.string())) return false;
    std::vector<ZipWriter::Source> sources;
    // From here on a failure is noted in ok instead of returned, so that the writer is still
    // closed and the temporary file still removed at the end.
    bool ok = true;
    for (const fs::path& file : files) {
        std::string entry = file.filename().string();
        if (!isSafeEntryName(entry)) ok = false;
        sources.push_back({file.string(), std::move(entry)});
    }
    // A large world's folder holds two thousand files: they are deflated on every core.
    if (ok && !writer.addFiles(sources)) ok = false;
    // The archive must be closed before archiveHoldsFiles opens it and before the rename.
    if (!writer.close()) ok = false;
    // Read back before it may replace a good archive: a full disk that cut it short or lost an
    // entry shows in its directory.
    if (ok && !archiveHoldsFiles(temporary.string(), files, sizes)) {
        std::printf("The archive %s did not read back whole\n", temporary.filename().string().c_str());
        ok = false;
    }
    if (ok) {
        // The temporary file lies in the target's own folder, so the rename replaces an older
        // archive without copying data.
        fs::rename(temporary, target, ec);
        if (ec) ok = false;
    }
    if (!ok) fs::remove(temporary, ec);
    return ok;
}

// On failure the files already extracted stay in the folder; the caller may use its contents only
// when complete is true. An archive that does not open returns at once, with both flags false and
// both numbers 0.
UnpackResult unpackArchive(const std::string& archivePath, const std::string& folder) {
    UnpackResult result;
    auto start = std::chrono::steady_clock::now();
    ZipReader reader;
    if (!reader.open(archivePath)) return result;
    result.opened = true;
    result.entries = reader.count();
    bool ok = true;
    // The central directory is checked whole first: an archive that promises more than a save
    // ever holds is refused before a single file is written.
    switch (reader.checkBounds()) {
    case ZipReader::Bounds::Ok:
        break;
    case ZipReader::Bounds::Unreadable:
        std::printf("Refusing an archive whose entry list cannot be read\n");
        ok = false;
        break;
    case ZipReader::Bounds::TooManyEntries:
        std::printf("Refusing an archive of %d entries (a save has at most %d)\n", reader.count(),
                    ZipReader::kMaxEntries);
        ok = false;
        break;
    case ZipReader::Bounds::EntryTooLarge:
        std::printf("Refusing an archive with an entry declaring more than %llu bytes\n",
                    static_cast<unsigned long long>(ZipReader::kMaxEntryBytes));
        ok = false;
        break;
    case ZipReader::Bounds::TooLarge:
        std::printf("Refusing an archive declaring more than %llu bytes in all\n",
                    static_cast<unsigned long long>(ZipReader::kMaxTotalBytes));
        ok = false;
        break;
    }
    // Two entries of one name would extract over each other: which of them the game then reads
    // depends on their order, so such an archive is refused whole.
    std::vector<std::string> names;
    // After a refusal above ok is false and no names are read. Sorting a copy brings equal names
    // together: "b", "a", "b" becomes "a", "b", "b", and adjacent_find stops at the pair.
    for (int i = 0; i < reader.count() && ok; ++i) names.push_back(reader.entryName(i));
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    if (ok && std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        std::printf("Refusing an archive with two entries named %s\n",
                    std::adjacent_find(sorted.begin(), sorted.end())->c_str());
        ok = false;
    }
    // Names are checked one by one just before extraction, so a bad name at entry 5 stops the loop
    // with entries 0 to 4 already written.
    for (int i = 0; i < reader.count() && ok; ++i) {
        std::string name = reader.entryName(i);
        if (!isSafeEntryName(name)) {
            std::printf("Refusing archive entry %d with an unsafe name\n", i);
            ok = false;
            break;
        }
        if (!reader.extract(i, folder + "/" + name)) {
            std::printf("Could not extract archive entry %d (%s)\n", i, name.c_str());
            ok = false;
        }
    }
    reader.close();
    result.complete = ok;
    result.milliseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    return result;
}

// The range test relies on the order of the enumerators: a state inserted between the main menu
// and the village becomes savable by itself, one added elsewhere has to be named here.
bool isSavableState(int32_t state) { return (state >= STATE_MAIN_MENU && state <= STATE_VILLAGE) || state == STATE_DEBUG; }

bool isRestorableState(int32_t state) {
    return state == STATE_EXPLORATION || state == STATE_TOWN || state == STATE_OVERWORLD || state == STATE_TUTORIAL;
}

// The checks run in file order and the first that fails sets the status. Fields read up to then
// keep their values, the later ones their defaults.
SaveHeader readSaveHeader(const std::string& gameSavPath) {
    SaveHeader header;
    std::fstream file(gameSavPath, std::ios::in | std::ios::binary);
    if (!file.is_open()) return header;
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    // A file shorter than four bytes yields the fallback 0, which ends as BadVersion.
    header.version = stream.readInt32(0);
    // Builds before this one numbered their saves from 1 up to 11; no build wrote 0 or less.
    if (header.version >= 1 && header.version < SAVE_VERSION) {
        header.status = SaveHeaderStatus::OldVersion;
        return header;
    }
    if (header.version != SAVE_VERSION) {
        header.status = SaveHeaderStatus::BadVersion;
        return header;
    }
    header.tag = stream.readInt32(0);
    if (header.tag != SERIALIZE_GAME_OBJECT) {
        header.status = SaveHeaderStatus::BadTag;
        return header;
    }
    // The game object's own block must be there whole.
    if (stream.remaining() < 4 + 12 + 640 + 4 + 1) {
        // The sum is 661 bytes, counted after the 8 bytes of version and tag, so a file shorter
        // than 669 bytes ends here. The 13 bytes read below are therefore present.
        header.status = SaveHeaderStatus::BadTag;
        return header;
    }
    header.state = stream.readInt32(-1);
    header.turn = stream.readInt32(0);
    header.year = stream.readInt32(0);
    stream.read(&header.season, 1);
    // Tested before isRestorableState so that a number that is no savable state is told apart from
    // a real state that a load cannot enter.
    if (!isSavableState(header.state)) {
        header.status = SaveHeaderStatus::BadState;
        return header;
    }
    // season is unsigned, so the upper limit is the only one to test.
    if (header.season > 3) {
        header.status = SaveHeaderStatus::BadSeason;
        return header;
    }
    if (!isRestorableState(header.state)) {
        header.status = SaveHeaderStatus::Unrestorable;
        return header;
    }
    header.status = SaveHeaderStatus::Ok;
    return header;
}

} // namespace game

namespace game {

// Lies beside the scratch folder, so replaceScratchFolder can move it into place by renaming.
std::string getIncomingDir() { return getSaveDir() + "~incoming"; }

// The old scratch folder is moved aside, the incoming one takes its name, and the old one is
// deleted only after that has worked. The incoming folder must be complete beforehand, as success
// discards the previous world.
bool replaceScratchFolder(const std::string& incoming) {
    const fs::path scratch(getScratchDir());
    const fs::path previous(getSaveDir() + "~previous");
    std::error_code ec;
    // A "~previous" left by an earlier run would block the rename below, since a folder cannot be
    // renamed onto one that still has contents.
    fs::remove_all(previous, ec);
    bool hadScratch = fs::exists(fs::symlink_status(scratch, ec));
    if (hadScratch) {
        fs::rename(scratch, previous, ec);
        if (ec) return false;
    }
    fs::rename(incoming, scratch, ec);
    if (ec) {
        std::error_code back;
        // The way back: the old folder regains its name. Without an earlier scratch folder there
        // is nothing to restore.
        if (hadScratch) fs::rename(previous, scratch, back);
        return false;
    }
    fs::remove_all(previous, ec);
    // The rest of the save folder's sub-folders are emptied as at every load.
    emptySubfolders(scratch.filename().string());
    return true;
}

} // namespace game
