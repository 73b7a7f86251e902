/*
 * Packs files into a ZIP archive and unpacks them again through minizip, with zlib inflating on
 * the way out. Writing runs as create, addFile for each file, then close, and a failed addition is
 * held in a flag until close reports it. Reading starts with open, after which goTo moves
 * minizip's single cursor to an entry before its name, sizes or bytes are read. Both classes keep
 * the minizip handle as an untyped pointer that is null while no archive is open.
 */
#include "app/core/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace game {

bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Two dots are refused anywhere in the name, so a harmless "a..b" fails as well.
    if (name.find("..") != std::string::npos) return false;
    // Unsigned, so that the bytes of UTF-8 letters count as 0x80 and up instead of as negative
    // values below 0x20.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
    return true;
}

// ---- writer ----

ZipWriter::~ZipWriter() {
    // The result is lost here; only an explicit close() tells whether the archive is complete.
    if (handle) zipClose(static_cast<zipFile>(handle), nullptr);
}

bool ZipWriter::create(const std::string& path) {
    if (handle) close();
    failed = false;
    handle = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    return handle != nullptr;
}

bool ZipWriter::addFile(const std::string& sourcePath, const std::string& entryName) {
    if (!handle) return false;
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        // One unreadable source marks the whole archive, so close() returns false even if all
        // other entries were written.
        failed = true;
        return false;
    }
    zip_fileinfo info{};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // tm_year counts from 1900, so 124 becomes 2024; tm_mon goes in unchanged, since both sides
    // count months from 0.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);

    zipFile zf = static_cast<zipFile>(handle);
    if (zipOpenNewFileInZip(zf, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION) != ZIP_OK) {
        failed = true;
        return false;
    }
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    // The last, short read puts the stream in a failed state but still delivers its bytes, so they
    // are written before the loop ends.
    while (ok && in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        std::streamsize got = in.gcount();
        if (got > 0 && zipWriteInFileInZip(zf, buffer.data(), static_cast<unsigned>(got)) != ZIP_OK) ok = false;
    }
    // Reaching the end of the file is normal; only bad() means that reading broke off.
    if (in.bad()) ok = false;
    // Closed after a failed write too, so that the entry does not stay open in the archive.
    if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
    if (!ok) failed = true;
    return ok;
}

bool ZipWriter::close() {
    if (!handle) return false;
    bool ok = zipClose(static_cast<zipFile>(handle), nullptr) == ZIP_OK;
    // Cleared even when zipClose failed, so the destructor does not close the same handle again.
    handle = nullptr;
    return ok && !failed;
}

// ---- reader ----

ZipReader::~ZipReader() { close(); }

bool ZipReader::open(const std::string& path) {
    close();
    unzFile uf = unzOpen(path.c_str());
    if (!uf) return false;
    unz_global_info global{};
    // 0x7FFFFFFF is the largest int, so the cast below keeps the count exact.
    if (unzGetGlobalInfo(uf, &global) != UNZ_OK || global.number_entry > 0x7FFFFFFF) {
        unzClose(uf);
        return false;
    }
    handle = uf;
    entryCount = static_cast<int>(global.number_entry);
    currentIndex = -1;
    // The extraction budget belongs to one opened archive; close() leaves it alone and the next
    // open starts it afresh.
    totalExtracted = 0;
    return true;
}

void ZipReader::close() {
    if (handle) unzClose(static_cast<unzFile>(handle));
    handle = nullptr;
    entryCount = 0;
    currentIndex = -1;
}

// From entry 5, a call for 7 takes two steps, while a call for 3 returns to the first entry and
// takes three.
bool ZipReader::goTo(int index) {
    if (!handle || index < 0 || index >= entryCount) return false;
    unzFile uf = static_cast<unzFile>(handle);
    if (index == currentIndex) return true;
    // Entries are walked in order; going back restarts from the first.
    if (currentIndex < 0 || index < currentIndex) {
        if (unzGoToFirstFile(uf) != UNZ_OK) return false;
        currentIndex = 0;
    }
    while (currentIndex < index) {
        if (unzGoToNextFile(uf) != UNZ_OK) {
            // After a failed step the position is unknown; -1 makes the next call start from the
            // first entry.
            currentIndex = -1;
            return false;
        }
        ++currentIndex;
    }
    return true;
}

std::string ZipReader::entryName(int index) {
    if (!goTo(index)) return std::string();
    char name[1024];
    unz_file_info info{};
    if (unzGetCurrentFileInfo(static_cast<unzFile>(handle), &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return std::string();
    // A name longer than the buffer would come back cut short: refuse it as a whole.
    if (info.size_filename >= sizeof name) return std::string();
    return std::string(name, info.size_filename);
}

// Judges the archive by its declared sizes alone, unpacking nothing; extract later holds the real
// bytes to those sizes. Eight entries of 512 MiB make exactly 4 GiB and pass, and one more byte
// gives TooLarge.
ZipReader::Bounds ZipReader::checkBounds() {
    if (!handle) return Bounds::Unreadable;
    if (entryCount > kMaxEntries) return Bounds::TooManyEntries;
    uint64_t total = 0;
    for (int i = 0; i < entryCount; ++i) {
        if (!goTo(i)) return Bounds::Unreadable;
        unz_file_info info{};
        if (unzGetCurrentFileInfo(static_cast<unzFile>(handle), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Bounds::Unreadable;
        if (info.uncompressed_size > kMaxEntryBytes) return Bounds::EntryTooLarge;
        total += info.uncompressed_size;
        if (total > kMaxTotalBytes) return Bounds::TooLarge;
    }
    return Bounds::Ok;
}

bool ZipReader::extract(int index, const std::string& destinationPath) {
    if (!goTo(index)) return false;
    unzFile uf = static_cast<unzFile>(handle);
    unz_file_info info{};
    if (unzGetCurrentFileInfo(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return false;
    const uint64_t declared = info.uncompressed_size;
    // With 3.75 GiB already extracted, an entry of 512 MiB is refused. This comes before the
    // destination is opened, so a file already there stays untouched.
    if (declared > kMaxEntryBytes || totalExtracted + declared > kMaxTotalBytes) return false;
    // The entry is read raw and inflated here, so that the plain bytes can be counted against
    // the declared size as they come: the reader alone would cut them off at that size and
    // could accept a shortened file whose checksum was made to match.
    int method = 0;
    // The final 1 asks for the raw bytes, which leaves the checksum to this function as well.
    if (unzOpenCurrentFile2(uf, &method, nullptr, 1) != UNZ_OK) return false;
    const bool deflated = method == Z_DEFLATED;

    input.resize(1 << 16);
    output.resize(1 << 18);
    z_stream zs{};
    // Negative window bits tell zlib to expect bare Deflate data, as ZIP stores it, without a zlib
    // header.
    bool ok = !deflated || inflateInit2(&zs, -MAX_WBITS) == Z_OK;
    // Kept apart from ok, which may turn false later while the inflate state still has to be
    // freed.
    const bool inflating = deflated && ok;
    std::FILE* out = ok ? std::fopen(destinationPath.c_str(), "wb") : nullptr;
    if (!out) ok = false;
    uint64_t written = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    // Stored data has no end marker of its own, so it counts as ended from the start.
    bool streamEnded = !deflated;
    auto emit = [&](const unsigned char* bytes, size_t n) {
        written += n;
        // The stored size is not trusted: the bytes themselves are counted.
        if (written > declared) return false;
        // Reached only within the declared size: with 100 declared and 90 written, a piece of 20
        // is refused before any of it goes to the file.
        crc = crc32(crc, bytes, static_cast<uInt>(n));
        return std::fwrite(bytes, 1, n, out) == n;
    };
    while (ok) {
        int got = unzReadCurrentFile(uf, input.data(), static_cast<unsigned>(input.size()));
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        if (!deflated) {
            ok = emit(input.data(), static_cast<size_t>(got));
            continue;
        }
        zs.next_in = input.data();
        zs.avail_in = static_cast<uInt>(got);
        // Inflate until this input is used up and nothing is left waiting for room.
        do {
            zs.next_out = output.data();
            zs.avail_out = static_cast<uInt>(output.size());
            int z = inflate(&zs, Z_NO_FLUSH);
            // If the previous round used all input and exactly filled the output, one more round
            // is made to fetch waiting bytes; when there are none, zlib reports Z_BUF_ERROR, which
            // is no failure.
            if (z == Z_BUF_ERROR && zs.avail_in == 0) break; // wants the next input
            if (z != Z_OK && z != Z_STREAM_END) {
                ok = false;
                break;
            }
            if (z == Z_STREAM_END) streamEnded = true;
            const size_t produced = output.size() - zs.avail_out;
            if (produced > 0) ok = emit(output.data(), produced);
        } while (ok && !streamEnded && (zs.avail_in > 0 || zs.avail_out == 0));
    }
    // Data that simply stops leaves the loop with ok still true, so a missing end marker, a short
    // count or a wrong checksum is caught here.
    if (ok && (!streamEnded || written != declared || crc != info.crc)) ok = false;
    if (inflating) inflateEnd(&zs);
    // Failed extractions use up the budget too.
    totalExtracted += written;
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    if (out && std::fclose(out) != 0) ok = false;
    if (unzCloseCurrentFile(uf) != UNZ_OK) ok = false;
    if (!ok) {
        std::error_code ec;
        // The error code form does not throw when there is no file to remove.
        std::filesystem::remove(destinationPath, ec);
    }
    return ok;
}

} // namespace game
