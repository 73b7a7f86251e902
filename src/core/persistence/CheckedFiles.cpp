/*
 * Builds PNG images in memory and writes files so that success means the full length arrived.
 * replaceFileWhole relies on writeWholeFile, which sends its bytes through writeAllToDescriptor
 * and then checks the close and the size. The only shared state is the atomic write call; a writer
 * reads it once before its loop, so a swap affects later runs and not one under way.
 */
#include "core/persistence/CheckedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace game {

namespace {

std::atomic<FileWriteCall> checkedWriteCall{nullptr};

// PNG integers go out most significant byte first, whatever the machine's own order: 13 becomes 00
// 00 00 0D.
void pngAppend32(std::string& out, uint32_t value) {
    out.push_back(char(value >> 24));
    out.push_back(char(value >> 16));
    out.push_back(char(value >> 8));
    out.push_back(char(value));
}

// The length counts the data alone, but the checksum also covers the four type bytes, so start is
// taken after the length is appended. For a 13-byte IHDR the length says 13 and the checksum runs
// over 17 bytes.
void pngAppendChunk(std::string& out, const char* type, const unsigned char* data, size_t size) {
    pngAppend32(out, uint32_t(size));
    const size_t start = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), size);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + start), uInt(size + 4));
    pngAppend32(out, uint32_t(crc));
}

} // namespace

bool encodePngRgba(const uint8_t* pixels, unsigned width, unsigned height, std::string& png) {
    png.clear();
    if (!pixels || width == 0 || height == 0) return false;
    // Each row with the "Sub" filter: the world's images are long runs of one colour, which
    // become runs of zeros that compress to almost nothing even at the fastest level.
    const size_t rowBytes = size_t(width) * 4;
    // The extra byte in each row holds its filter type.
    std::vector<unsigned char> filtered((rowBytes + 1) * height);
    for (unsigned y = 0; y < height; ++y) {
        unsigned char* out = filtered.data() + size_t(y) * (rowBytes + 1);
        const uint8_t* row = pixels + size_t(y) * rowBytes;
        out[0] = 1;
        // The first pixel has no left neighbour and is kept as it is. Later bytes are differences,
        // modulo 256, from the same channel one pixel to the left: 10 after 250 is stored as 16.
        for (size_t i = 0; i < rowBytes; ++i) out[1 + i] = uint8_t(row[i] - (i >= 4 ? row[i - 4] : 0));
    }
    // The worst-case size leaves compress2 enough room. packedSize goes in as the capacity and
    // comes back as the length used, which is what IDAT must be given.
    uLongf packedSize = compressBound(uLong(filtered.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), uLong(filtered.size()), Z_BEST_SPEED) != Z_OK)
        return false;

    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.assign(reinterpret_cast<const char*>(kSignature), 8);
    // The last three bytes stay zero: deflate compression, the standard filter set and no
    // interlacing.
    unsigned char header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = uint8_t(width >> (24 - 8 * i));
        header[4 + i] = uint8_t(height >> (24 - 8 * i));
    }
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    pngAppendChunk(png, "IHDR", header, sizeof header);
    pngAppendChunk(png, "IDAT", packed.data(), packedSize);
    pngAppendChunk(png, "IEND", nullptr, 0);
    return true;
}

void setFileWriteCall(FileWriteCall call) { checkedWriteCall.store(call); }

bool writeAllToDescriptor(int fd, const void* bytes, size_t size) {
    const FileWriteCall call = checkedWriteCall.load();
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = call ? call(fd, at, size) : ::write(fd, at, size);
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing would never end: a full disk says so with 0 or -1.
        if (written <= 0) return false;
        // A short write moves on by what was taken: 4096 of 10000 bytes leaves 5904 for the next
        // call.
        at += written;
        size -= size_t(written);
    }
    return true;
}

bool fileHasSize(const std::string& path, uint64_t size) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) == size;
}

bool writeWholeFile(const std::string& path, const void* bytes, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAllToDescriptor(fd, bytes, size);
    // The close runs even after a failed write, so the descriptor is not leaked. Its result counts
    // because some file systems report a delayed write error only here.
    if (::close(fd) != 0) ok = false;
    if (ok && !fileHasSize(path, size)) ok = false;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool replaceFileWhole(const std::string& temporary, const std::string& path, const void* bytes, size_t size) {
    if (!writeWholeFile(temporary, bytes, size)) return false;
    // Within one file system the rename swaps the file in a single step, so a reader sees the old
    // content or the new. Across file systems it fails and the old file stays.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace game
