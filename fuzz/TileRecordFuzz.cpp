// Feeds arbitrary bytes to the readers of a sector's tile file: tile records with the objects
// on them (plain map objects, villages and temples with their goods), and goods records alone.
// Any crash, hang, out-of-bounds read or overflow is a finding, and so is a record that, read
// once and written again, does not read back to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/persistence/Serializable.h"
#include "map/items/Inventory.h"
#include "map/MapTile.h"

namespace {

std::string scratch;

std::fstream openFile(const std::string& content) {
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    return std::fstream(scratch, std::ios::in | std::ios::out | std::ios::binary);
}

std::string written(game::Serializable& record) {
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    }
    std::fstream file(scratch, std::ios::in | std::ios::out | std::ios::binary);
    game::SaveStream stream = game::SaveStream::create(file);
    stream.seek(0);
    record.serialize(stream, game::SAVE_VERSION);
    file.close();
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh record of the tag's kind, or null.
std::unique_ptr<game::Serializable> recordFor(int32_t tag) {
    if (tag == game::SERIALIZE_MAP_TILE) return std::make_unique<game::SMapTile>();
    if (tag == game::SERIALIZE_INVENTORY) return std::make_unique<game::Inventory>();
    return nullptr;
}

// Reads the records of `bytes` one after the other; returns the ones read whole.
template <typename Visit>
void readRecords(const std::string& bytes, Visit&& visit) {
    std::fstream file = openFile(bytes);
    game::SaveStream stream = game::SaveStream::create(file);
    stream.seek(0);
    while (stream.good() && stream.remaining() >= 4) {
        std::unique_ptr<game::Serializable> record = recordFor(stream.readInt32(0));
        if (!record) break;
        record->deserialize(stream, game::SAVE_VERSION);
        if (!stream.good()) break;
        visit(*record);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The readers' diagnostic lines would drown the fuzzer's own.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    char name[] = "/tmp/tile-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    scratch = name;
    std::atexit([] { std::filesystem::remove(scratch); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    readRecords(input, [](game::Serializable& record) {
        // What was accepted once is written in a settled form: reading that back and writing
        // it again gives the same bytes.
        const std::string first = written(record);
        int read = 0;
        std::string second;
        readRecords(first, [&](game::Serializable& again) {
            ++read;
            second = written(again);
        });
        if (read != 1 || second != first) {
            std::fprintf(stderr, "a record does not read back as it was written (%d read)\n", read);
            std::abort();
        }
    });
    return 0;
}
