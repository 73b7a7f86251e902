#pragma once
// A save archive damaged on purpose: a fixture save unpacked into a folder of its own, changed
// there by the test, and packed again into the game's save folder under a name of its own.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

#include "core/persistence/SaveGames.h"

namespace testsupport {

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Writes data/savegames/<name>.sav (relative to the working folder): the files of `archive`
// after `change` had them in `work` (a folder made empty first). False when a step failed.
inline bool repackSave(const std::string& archive, const std::string& name, const std::filesystem::path& work,
                       const std::function<void(const std::filesystem::path& folder)>& change) {
    std::error_code error;
    std::filesystem::remove_all(work, error);
    std::filesystem::create_directories(work, error);
    if (!game::unpackArchive(archive, work.string()).complete) return false;
    change(work);
    const std::string target = "data/savegames/" + name + ".sav";
    std::filesystem::remove(target, error);
    const bool packed = game::packFolder(work.string(), target);
    std::filesystem::remove_all(work, error);
    return packed;
}

} // namespace testsupport
