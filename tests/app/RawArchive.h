#pragma once
// Archives with exactly the entry names a test asks for, whatever they are: the kind of file
// a player could be handed.
#include <minizip/zip.h>

#include <string>
#include <vector>

namespace testsupport {

struct RawEntry {
    std::string name;
    std::string content;
};

inline bool writeRawArchive(const std::string& path, const std::vector<RawEntry>& entries, int method = Z_DEFLATED) {
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (const RawEntry& e : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                method ? Z_DEFAULT_COMPRESSION : 0) != ZIP_OK) {
            ok = false;
            continue;
        }
        zipWriteInFileInZip(zf, e.content.data(), static_cast<unsigned>(e.content.size()));
        zipCloseFileInZip(zf);
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

} // namespace testsupport
