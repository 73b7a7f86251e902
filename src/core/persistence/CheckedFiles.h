#pragma once
// Files that count as written only when every byte is on disk: written with checked writes,
// closed with a checked close, and their size on disk compared with what was meant, so a full
// disk is always a failure and never a short or empty file taken for a good one. Images are
// encoded to memory first (the PNG writer of the image library does not check its writes).
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace game {

// Encodes `width` x `height` RGBA pixels (row-major, 4 bytes each) as an 8-bit RGBA PNG into
// `png`. False (and `png` empty) for an empty image or when compression fails.
bool encodePngRgba(const uint8_t* pixels, unsigned width, unsigned height, std::string& png);

// Writes the bytes to `path` (created, or emptied first) with checked writes, closes it and
// checks its size on disk. On any failure the file is removed and the result is false.
bool writeWholeFile(const std::string& path, const void* bytes, size_t size);

// writeWholeFile to `temporary`, then renamed over `path`. A failure removes the temporary
// file and leaves `path` as it was.
bool replaceFileWhole(const std::string& temporary, const std::string& path, const void* bytes, size_t size);

// Whether the file at `path` is a regular file of exactly `size` bytes.
bool fileHasSize(const std::string& path, uint64_t size);

// The call that writes file bytes, write(2) unless a test puts one that fails (a full disk)
// in its place; null restores write(2). Every writer here goes through it.
using FileWriteCall = ssize_t (*)(int fd, const void* bytes, size_t size);
void setFileWriteCall(FileWriteCall call);
// Writes all `size` bytes to the open descriptor through the write call, retrying short
// writes and interruptions; false on the first failure.
bool writeAllToDescriptor(int fd, const void* bytes, size_t size);

} // namespace game
