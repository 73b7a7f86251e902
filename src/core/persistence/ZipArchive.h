#pragma once
// Our small interface over the ZIP reader and writer: exactly what saving and loading need.
// Entries are plain file names; the archive holds no folders.
#include <cstdint>
#include <string>
#include <vector>

struct z_stream_s; // zlib's inflater state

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

    // Creates (or replaces) the archive at path, without a password. Its entries are dated
    // `when` (seconds since the epoch; now when not given).
    bool create(const std::string& path, int64_t when = -1);
    // Adds the file at sourcePath, compressed with Deflate, under entryName.
    bool addFile(const std::string& sourcePath, const std::string& entryName);
    struct Source {
        std::string path;
        std::string entryName;
    };
    // Adds the files in their order, each exactly as addFile would: the entries are
    // independent, so their Deflate streams are made side by side on every core, and only the
    // writing goes one after the other, on the calling thread, while the later streams are
    // still being made. Stops at the first file that fails.
    bool addFiles(const std::vector<Source>& files);
    // Writes the central directory; false when anything in this archive failed.
    bool close();

private:
    // The entry's header, dated when the archive was created: every entry of one archive
    // carries the same moment.
    bool openEntry(const std::string& entryName, bool raw);

    void* handle = nullptr;
    bool failed = false;
    int64_t created = 0;
};

class ZipReader {
public:
    // The largest world a game makes is 4096 x 4096 tiles: 32 x 32 sectors of 128 x 128 tiles,
    // each with an image and a tile-record file, plus the tutorial's sector and a handful of
    // section files (game, overworld, vars, symbols, objs, meta): about 2,060 entries. Four
    // times that leaves room for anything a later save writes, and refuses the archives of tens
    // of thousands of tiny entries that would keep the game extracting for minutes.
    static constexpr int kMaxEntries = 8192;
    // A sector image is 192 x 128 RGBA (under 100 KiB); a tile-record file with every one of
    // its 16,384 tiles changed stays far below 64 MiB. The whole of such a world's images and
    // well-travelled tile files fits in 1 GiB many times over.
    static constexpr uint64_t kMaxEntryBytes = 64ull << 20;
    static constexpr uint64_t kMaxTotalBytes = 1ull << 30;

    // What the central directory promises, checked before anything is extracted.
    enum class Bounds { Ok, Unreadable, TooManyEntries, EntryTooLarge, TooLarge };

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens an archive without a password. The central directory is read once here (when the
    // entry count is within kMaxEntries); the other operations work from that copy.
    bool open(const std::string& path);
    int count() const { return entryCount; }
    // Checks the entry count against kMaxEntries, then every entry's declared size against
    // kMaxEntryBytes and their sum against kMaxTotalBytes, without extracting anything.
    Bounds checkBounds();
    // The name of entry i as stored; "" when i is out of range, the name does not fit 1 KiB or
    // the directory was not read (unreadable, or more entries than kMaxEntries).
    std::string entryName(int index);
    // The uncompressed size entry i declares; 0 when i is out of range or the directory was
    // not read.
    uint64_t declaredSize(int index) const;
    // Extracts entry i into the file destinationPath. Stored and Deflate entries are read;
    // a bad checksum, an oversized entry, more or fewer bytes than the entry declares, bytes
    // placed past the end of the archive or a write failure gives false and removes the file. Reading stops as soon as the bytes pass
    // the declared size.
    bool extract(int index, const std::string& destinationPath);
    void close();

private:
    struct Entry {
        std::string name;
        int method = 0;
        uint32_t crc = 0;
        uint64_t declared = 0; // uncompressed size
        uint64_t packed = 0;   // compressed size
        // Where the entry's record lies in the central directory, to go back to it directly.
        uint64_t directoryOffset = 0;
        uint64_t number = 0;
    };
    bool readDirectory();

    void* handle = nullptr;
    // The open archive file: the ZIP reader reads its headers through this, and the entries'
    // bytes are read from it directly at their offsets.
    void* source = nullptr;
    int entryCount = 0;
    bool directoryRead = false;
    std::vector<Entry> entries;
    uint64_t totalExtracted = 0;
    // Reused by every extraction: the inflater, compressed bytes in, plain bytes out.
    ::z_stream_s* inflater = nullptr;
    std::vector<unsigned char> input;
    std::vector<unsigned char> output;
};

} // namespace game
