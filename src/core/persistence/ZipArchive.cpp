#include "core/persistence/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/random/Parallel.h"

namespace game {

bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
    return true;
}

// ---- writer ----

ZipWriter::~ZipWriter() {
    if (handle) zipClose(static_cast<zipFile>(handle), nullptr);
}

bool ZipWriter::create(const std::string& path, int64_t when) {
    if (handle) close();
    failed = false;
    created = when >= 0 ? when : static_cast<int64_t>(std::time(nullptr));
    handle = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    return handle != nullptr;
}

namespace {

// The writer's Deflate settings: zlib's default level, its default memory level, a raw stream.
constexpr int kLevel = Z_DEFAULT_COMPRESSION;
constexpr int kMemLevel = 8;

// A file's bytes deflated whole, with what the entry's header records of them.
struct DeflatedFile {
    std::vector<unsigned char> bytes;
    uLong crc = 0;
    uint64_t size = 0;
    bool ok = false;
};

DeflatedFile deflateFile(const std::string& path) {
    DeflatedFile result;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return result;
    const std::streamoff length = in.tellg();
    // One call of the deflater takes at most 4 GiB; no file of a save comes near.
    if (length < 0 || static_cast<uint64_t>(length) > 0xFFFFFFFFull) return result;
    std::vector<unsigned char> plain(static_cast<size_t>(length));
    in.seekg(0);
    if (length > 0 && !in.read(reinterpret_cast<char*>(plain.data()), length)) return result;
    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) return result;
    result.bytes.resize(deflateBound(&z, static_cast<uLong>(plain.size())));
    z.next_in = plain.data();
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = result.bytes.data();
    z.avail_out = static_cast<uInt>(result.bytes.size());
    const int status = deflate(&z, Z_FINISH);
    result.bytes.resize(z.total_out);
    result.bytes.shrink_to_fit(); // a large world's streams wait for their turn together
    deflateEnd(&z);
    result.crc = crc32(0L, plain.data(), static_cast<uInt>(plain.size()));
    result.size = plain.size();
    result.ok = status == Z_STREAM_END;
    return result;
}

} // namespace

bool ZipWriter::openEntry(const std::string& entryName, bool raw) {
    zip_fileinfo info{};
    const std::time_t when = static_cast<std::time_t>(created);
    std::tm local{};
    localtime_r(&when, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return zipOpenNewFileInZip2(static_cast<zipFile>(handle), entryName.c_str(), &info, nullptr, 0, nullptr, 0,
                                nullptr, Z_DEFLATED, kLevel, raw ? 1 : 0) == ZIP_OK;
}

bool ZipWriter::addFile(const std::string& sourcePath, const std::string& entryName) {
    if (!handle) return false;
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        failed = true;
        return false;
    }
    zipFile zf = static_cast<zipFile>(handle);
    if (!openEntry(entryName, false)) {
        failed = true;
        return false;
    }
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    while (ok && in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        std::streamsize got = in.gcount();
        if (got > 0 && zipWriteInFileInZip(zf, buffer.data(), static_cast<unsigned>(got)) != ZIP_OK) ok = false;
    }
    if (in.bad()) ok = false;
    if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
    if (!ok) failed = true;
    return ok;
}

bool ZipWriter::addFiles(const std::vector<Source>& files) {
    if (!handle) return false;
    std::vector<DeflatedFile> deflated(files.size());
    zipFile zf = static_cast<zipFile>(handle);
    // Every core deflates; this thread writes each entry as soon as its stream is made, so the
    // writing of the early entries goes on while the later ones are still being deflated.
    const bool ok = makeOnThreadsUseInOrder(
        files.size(), availableCores(), [&](size_t i) { deflated[i] = deflateFile(files[i].path); },
        [&](size_t i) {
            DeflatedFile& file = deflated[i];
            bool written = file.ok && openEntry(files[i].entryName, true);
            if (written && !file.bytes.empty() &&
                zipWriteInFileInZip(zf, file.bytes.data(), static_cast<unsigned>(file.bytes.size())) != ZIP_OK)
                written = false;
            if (written && zipCloseFileInZipRaw(zf, static_cast<uLong>(file.size), file.crc) != ZIP_OK)
                written = false;
            std::vector<unsigned char>().swap(file.bytes);
            return written;
        });
    if (!ok) failed = true;
    return ok;
}

bool ZipWriter::close() {
    if (!handle) return false;
    bool ok = zipClose(static_cast<zipFile>(handle), nullptr) == ZIP_OK;
    handle = nullptr;
    return ok && !failed;
}

// ---- reader ----

namespace {

constexpr size_t kBlockBytes = 1 << 16;

// The archive as the ZIP reader sees it. The reader takes its headers a few bytes at a time
// and goes back and forth between the central directory and each entry's local header; two
// windows read with pread (one settles on the directory, the other walks the entries) serve
// those reads from memory, and an entry's first bytes are taken from the window its local
// header was read into.
struct ArchiveSource {
    struct Window {
        uint64_t start = 0;
        size_t length = 0;
        unsigned long lastUse = 0;
        unsigned char bytes[kBlockBytes];
    };
    int fd = -1;
    uint64_t size = 0;
    uint64_t position = 0;
    unsigned long uses = 0;
    bool failed = false;
    Window windows[2];

    // The window holding the byte at offset, or nullptr.
    Window* holding(uint64_t offset) {
        for (Window& w : windows)
            if (offset >= w.start && offset < w.start + w.length) {
                w.lastUse = ++uses;
                return &w;
            }
        return nullptr;
    }
};

voidpf ZCALLBACK archiveSourceOpen(voidpf opaque, const void* filename, int mode) {
    auto* src = static_cast<ArchiveSource*>(opaque);
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    src->fd = ::open(static_cast<const char*>(filename), O_RDONLY | O_CLOEXEC);
    if (src->fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(src->fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(src->fd);
        src->fd = -1;
        return nullptr;
    }
    src->size = static_cast<uint64_t>(info.st_size);
    src->position = 0;
    src->failed = false;
    for (ArchiveSource::Window& w : src->windows) w.length = 0;
    return src;
}

// Reads up to n bytes at offset; fewer only at the end of the file or on an error.
size_t readAt(int fd, void* into, size_t n, uint64_t offset) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, static_cast<unsigned char*>(into) + done, n - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

uLong ZCALLBACK archiveSourceRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* src = static_cast<ArchiveSource*>(stream);
    auto* out = static_cast<unsigned char*>(buf);
    uLong done = 0;
    while (done < size) {
        ArchiveSource::Window* w = src->holding(src->position);
        if (!w) {
            // A request larger than a window goes straight to the file.
            if (size - done >= kBlockBytes) {
                const size_t got = readAt(src->fd, out + done, size - done, src->position);
                if (got < size - done) src->failed = src->position + got < src->size;
                src->position += got;
                return done + static_cast<uLong>(got);
            }
            w = src->windows[0].lastUse <= src->windows[1].lastUse ? &src->windows[0] : &src->windows[1];
            w->lastUse = ++src->uses;
            w->start = src->position;
            w->length = readAt(src->fd, w->bytes, kBlockBytes, src->position);
            if (w->length == 0) {
                src->failed = src->position < src->size;
                break;
            }
        }
        const size_t at = static_cast<size_t>(src->position - w->start);
        const size_t n = std::min<size_t>(w->length - at, size - done);
        std::memcpy(out + done, w->bytes + at, n);
        done += static_cast<uLong>(n);
        src->position += n;
    }
    return done;
}

uLong ZCALLBACK archiveSourceWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK archiveSourceTell(voidpf, voidpf stream) { return static_cast<ArchiveSource*>(stream)->position; }

long ZCALLBACK archiveSourceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* src = static_cast<ArchiveSource*>(stream);
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = src->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = src->size;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
    src->position = base + offset;
    return 0;
}

int ZCALLBACK archiveSourceClose(voidpf, voidpf stream) {
    auto* src = static_cast<ArchiveSource*>(stream);
    const int result = src->fd >= 0 ? ::close(src->fd) : 0;
    src->fd = -1;
    return result;
}

int ZCALLBACK archiveSourceError(voidpf, voidpf stream) { return static_cast<ArchiveSource*>(stream)->failed ? 1 : 0; }

} // namespace

ZipReader::~ZipReader() {
    close();
    if (inflater) inflateEnd(inflater);
    delete inflater;
    delete static_cast<ArchiveSource*>(source);
}

bool ZipReader::open(const std::string& path) {
    close();
    if (!source) source = new ArchiveSource;
    zlib_filefunc64_def io{};
    io.zopen64_file = archiveSourceOpen;
    io.zread_file = archiveSourceRead;
    io.zwrite_file = archiveSourceWrite;
    io.ztell64_file = archiveSourceTell;
    io.zseek64_file = archiveSourceSeek;
    io.zclose_file = archiveSourceClose;
    io.zerror_file = archiveSourceError;
    io.opaque = source;
    unzFile uf = unzOpen2_64(path.c_str(), &io);
    if (!uf) return false;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(uf, &global) != UNZ_OK || global.number_entry > 0x7FFFFFFF) {
        unzClose(uf);
        return false;
    }
    handle = uf;
    entryCount = static_cast<int>(global.number_entry);
    totalExtracted = 0;
    // A directory of more entries than a save holds is never walked: checkBounds refuses it.
    directoryRead = entryCount <= kMaxEntries && readDirectory();
    return true;
}

bool ZipReader::readDirectory() {
    unzFile uf = static_cast<unzFile>(handle);
    entries.clear();
    entries.reserve(static_cast<size_t>(entryCount));
    for (int i = 0; i < entryCount; ++i) {
        if ((i == 0 ? unzGoToFirstFile(uf) : unzGoToNextFile(uf)) != UNZ_OK) return false;
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        unz64_file_pos position{};
        if (unzGetFilePos64(uf, &position) != UNZ_OK) return false;
        Entry entry;
        // A name longer than the buffer would come back cut short: it stays empty and unsafe.
        if (info.size_filename < sizeof name) entry.name.assign(name, info.size_filename);
        entry.method = static_cast<int>(info.compression_method);
        entry.crc = static_cast<uint32_t>(info.crc);
        entry.declared = info.uncompressed_size;
        entry.packed = info.compressed_size;
        entry.directoryOffset = position.pos_in_zip_directory;
        entry.number = position.num_of_file;
        entries.push_back(std::move(entry));
    }
    return true;
}

void ZipReader::close() {
    if (handle) unzClose(static_cast<unzFile>(handle));
    handle = nullptr;
    entryCount = 0;
    directoryRead = false;
    entries.clear();
}

std::string ZipReader::entryName(int index) {
    if (!directoryRead || index < 0 || index >= entryCount) return std::string();
    return entries[static_cast<size_t>(index)].name;
}

ZipReader::Bounds ZipReader::checkBounds() {
    if (!handle) return Bounds::Unreadable;
    if (entryCount > kMaxEntries) return Bounds::TooManyEntries;
    if (!directoryRead) return Bounds::Unreadable;
    uint64_t total = 0;
    for (const Entry& entry : entries) {
        if (entry.declared > kMaxEntryBytes) return Bounds::EntryTooLarge;
        total += entry.declared;
        if (total > kMaxTotalBytes) return Bounds::TooLarge;
    }
    return Bounds::Ok;
}

uint64_t ZipReader::declaredSize(int index) const {
    if (!directoryRead || index < 0 || index >= int(entries.size())) return 0;
    return entries[size_t(index)].declared;
}

bool ZipReader::extract(int index, const std::string& destinationPath) {
    if (!directoryRead || index < 0 || index >= entryCount) return false;
    const Entry& entry = entries[static_cast<size_t>(index)];
    if (entry.method != 0 && entry.method != Z_DEFLATED) return false;
    const uint64_t declared = entry.declared;
    if (declared > kMaxEntryBytes || totalExtracted + declared > kMaxTotalBytes) return false;

    // The reader checks the entry's local header against the directory and says where its
    // bytes begin. The bytes are then read here in large blocks and inflated here, so that the
    // plain bytes can be counted against the declared size as they come: the reader alone
    // would cut them off at that size and could accept a shortened file whose checksum was
    // made to match.
    unzFile uf = static_cast<unzFile>(handle);
    unz64_file_pos position{entry.directoryOffset, entry.number};
    if (unzGoToFilePos64(uf, &position) != UNZ_OK) return false;
    int method = 0;
    if (unzOpenCurrentFile2(uf, &method, nullptr, 1) != UNZ_OK) return false;
    const uint64_t dataStart = unzGetCurrentFileZStreamPos64(uf);
    if (unzCloseCurrentFile(uf) != UNZ_OK || method != entry.method) return false;
    // Headers that place the entry's bytes past the end of the file describe a damaged archive,
    // whatever the bytes that are there would inflate to.
    ArchiveSource* src = static_cast<ArchiveSource*>(source);
    if (dataStart > src->size || entry.packed > src->size - dataStart) return false;
    const bool deflated = method == Z_DEFLATED;

    if (deflated) {
        if (!inflater) {
            inflater = new z_stream{};
            if (inflateInit2(inflater, -MAX_WBITS) != Z_OK) {
                delete inflater;
                inflater = nullptr;
                return false;
            }
        } else if (inflateReset(inflater) != Z_OK) {
            return false;
        }
    }
    // Blocks of the writer's size, small enough to come from the heap rather than be mapped
    // and unmapped at every load.
    input.resize(kBlockBytes);
    output.resize(kBlockBytes);
    std::FILE* out = std::fopen(destinationPath.c_str(), "wb");
    if (!out) return false;
    bool ok = true;
    uint64_t written = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    bool streamEnded = !deflated;
    auto emit = [&](const unsigned char* bytes, size_t n) {
        written += n;
        // The stored size is not trusted: the bytes themselves are counted.
        if (written > declared) return false;
        crc = crc32(crc, bytes, static_cast<uInt>(n));
        return std::fwrite(bytes, 1, n, out) == n;
    };
    uint64_t at = dataStart;
    uint64_t left = entry.packed;
    // Compressed bytes after the end of the Deflate stream carry nothing and are not read.
    while (ok && left > 0 && !(deflated && streamEnded)) {
        const unsigned char* block = nullptr;
        size_t got = 0;
        if (const ArchiveSource::Window* w = src->holding(at)) {
            // The first bytes usually came in with the local header.
            block = w->bytes + (at - w->start);
            got = static_cast<size_t>(std::min<uint64_t>(left, w->start + w->length - at));
        } else {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(left, input.size()));
            got = readAt(src->fd, input.data(), want, at);
            block = input.data();
            if (got < want) {
                ok = false; // the archive ends before the entry's bytes do
                break;
            }
        }
        at += got;
        left -= got;
        if (!deflated) {
            ok = emit(block, got);
            continue;
        }
        inflater->next_in = const_cast<unsigned char*>(block);
        inflater->avail_in = static_cast<uInt>(got);
        // Inflate until this input is used up and nothing is left waiting for room.
        do {
            inflater->next_out = output.data();
            inflater->avail_out = static_cast<uInt>(output.size());
            int z = inflate(inflater, Z_NO_FLUSH);
            if (z == Z_BUF_ERROR && inflater->avail_in == 0) break; // wants the next input
            if (z != Z_OK && z != Z_STREAM_END) {
                ok = false;
                break;
            }
            if (z == Z_STREAM_END) streamEnded = true;
            const size_t produced = output.size() - inflater->avail_out;
            if (produced > 0) ok = emit(output.data(), produced);
        } while (ok && !streamEnded && (inflater->avail_in > 0 || inflater->avail_out == 0));
    }
    if (ok && (!streamEnded || written != declared || crc != entry.crc)) ok = false;
    totalExtracted += written;
    if (std::fclose(out) != 0) ok = false;
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(destinationPath, ec);
    }
    return ok;
}

} // namespace game
