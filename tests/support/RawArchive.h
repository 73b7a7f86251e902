#pragma once
// Archives with exactly the entry names a test asks for, whatever they are: the kind of file
// a player could be handed.
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct RawEntry {
    std::string name;
    std::string content;
    // When set, the directory claims this many plain bytes whatever the content holds, with
    // the checksum of that many first bytes: a lie only the byte count can catch.
    int64_t declaredSize = -1;
};

// The content compressed as a bare Deflate stream, as it sits inside an archive entry.
inline std::string rawDeflate(const std::string& content) {
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, content.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    zs.avail_in = static_cast<uInt>(content.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

inline bool writeLyingEntry(zipFile zf, const RawEntry& e, int method) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip2(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                             method ? Z_DEFAULT_COMPRESSION : 0, 1) != ZIP_OK)
        return false;
    const std::string bytes = method ? rawDeflate(e.content) : e.content;
    zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size()));
    const size_t covered = std::min<size_t>(e.content.size(), static_cast<size_t>(e.declaredSize));
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(e.content.data()), static_cast<uInt>(covered));
    return zipCloseFileInZipRaw(zf, static_cast<uLong>(e.declaredSize), crc) == ZIP_OK;
}

inline bool writeRawArchive(const std::string& path, const std::vector<RawEntry>& entries, int method = Z_DEFLATED) {
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (const RawEntry& e : entries) {
        if (e.declaredSize >= 0) {
            ok = writeLyingEntry(zf, e, method) && ok;
            continue;
        }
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
