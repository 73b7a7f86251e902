#pragma once
// Our small interface over the ZIP reader and writer: exactly what saving and loading need.
// Entries are plain file names; the archive holds no folders.
#include <cstdint>
#include <string>

namespace game {

// A name an archive may give an entry: not empty, not "." or "..", no "/", "\", ":" or "..",
// no control character. Anything else could lead an extraction outside its folder.
bool isSafeEntryName(const std::string& name);

class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Creates (or replaces) the archive at path, without a password.
    bool create(const std::string& path);
    // Adds the file at sourcePath, compressed with Deflate, under entryName.
    bool addFile(const std::string& sourcePath, const std::string& entryName);
    // Writes the central directory; false when anything in this archive failed.
    bool close();

private:
    void* handle = nullptr;
    bool failed = false;
};

class ZipReader {
public:
    // Largest entry and largest archive content we unpack; a save is far below both.
    static constexpr uint64_t kMaxEntryBytes = 512ull << 20;
    static constexpr uint64_t kMaxTotalBytes = 4ull << 30;

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens an archive without a password.
    bool open(const std::string& path);
    int count() const { return entryCount; }
    // The name of entry i as stored; "" when i is out of range.
    std::string entryName(int index);
    // Extracts entry i into the file destinationPath. Stored and Deflate entries are read;
    // a bad checksum, an oversized entry or a write failure gives false and removes the file.
    bool extract(int index, const std::string& destinationPath);
    void close();

private:
    bool goTo(int index);

    void* handle = nullptr;
    int entryCount = 0;
    int currentIndex = -1;
    uint64_t totalExtracted = 0;
};

} // namespace game
