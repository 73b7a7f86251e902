/*
 * Stores tile values in 32 x 32 chunks that are made on the first non-zero write and keeps the
 * owning list and the position index in step. Each chunk enters through append() and leaves
 * through removeChunk() or clear(), which update both. Saving writes a tag, the chunk count and
 * then the chunks in list order, so loading through append() rebuilds the same order and index.
 */
#include "map/view/MapMemory.h"

#include <algorithm>
#include <cstdio>

namespace game {

void SMemoryChunk::registerFields(bool, int) {
    fieldList.clear();
    addField(&chunkX, 1);
    addField(&chunkY, 1);
    addField(cells, sizeof(cells));
}

void SMemoryChunk::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_MEMORY_CHUNK);
    registerFields(true, version);
    writeFields(stream);
}

void SMemoryChunk::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
}

MapMemory::~MapMemory() { clear(); }

void MapMemory::changeChunks(int tileX, int tileY, uint8_t value) {
    if (!covers(tileX, tileY)) return;
    SMemoryChunk* chunk = findChunk(tileX, tileY);
    if (value == 0) {
        if (!chunk) return;
        const bool empty = std::all_of(std::begin(chunk->cells), std::end(chunk->cells), [](uint8_t c) { return c == 0; });
        if (empty) removeChunk(chunk);
        else chunk->cells[cellIndex(tileX, tileY)] = 0;
        return;
    }
    if (!chunk) {
        chunk = new SMemoryChunk;
        // Fits a byte because covers() has limited the tile to 8191, and 8191 / 32 is 255. Tile
        // (70, 5) gives chunk (2, 0) and cell 6 * 32 + 5 = 197.
        chunk->chunkX = static_cast<uint8_t>(tileX / kMemoryChunkTiles);
        chunk->chunkY = static_cast<uint8_t>(tileY / kMemoryChunkTiles);
        append(chunk);
    }
    chunk->cells[cellIndex(tileX, tileY)] = value;
}

void MapMemory::clear() {
    for (SMemoryChunk* chunk : chunks) delete chunk;
    chunks.clear();
    // The columns hold bare pointers to the chunks just deleted, so they must go too.
    for (auto& column : index) column.reset();
}

SMemoryChunk*& MapMemory::slot(int chunkX, int chunkY) {
    std::unique_ptr<IndexColumn>& column = index[static_cast<size_t>(chunkX)];
    if (!column) column = std::make_unique<IndexColumn>(IndexColumn{});
    return (*column)[static_cast<size_t>(chunkY)];
}

// A second chunk at a taken position joins the list but not the index, so lookups keep finding the
// earlier one.
void MapMemory::append(SMemoryChunk* chunk) {
    chunks.push_back(chunk);
    SMemoryChunk*& first = slot(chunk->chunkX, chunk->chunkY);
    if (!first) first = chunk;
}

// The chunk leaves the list first so that the search below cannot pick it again, and is deleted
// last because its coordinates are still read there.
void MapMemory::removeChunk(SMemoryChunk* chunk) {
    chunks.erase(std::find(chunks.begin(), chunks.end(), chunk));
    SMemoryChunk*& first = slot(chunk->chunkX, chunk->chunkY);
    first = nullptr;
    // A loaded memory may hold the same position twice: the next one takes over.
    for (SMemoryChunk* other : chunks)
        if (other->chunkX == chunk->chunkX && other->chunkY == chunk->chunkY) {
            first = other;
            break;
        }
    delete chunk;
}

void MapMemory::registerFields(bool, int) {
    fieldList.clear();
    addField(&count, 4);
}

void MapMemory::serialize(SaveStream& stream, int version) {
    count = static_cast<int32_t>(chunks.size());
    stream.writeInt32(SERIALIZE_MAP_MEMORY);
    registerFields(true, version);
    writeFields(stream);
    for (SMemoryChunk* chunk : chunks) chunk->serialize(stream, version);
}

void MapMemory::deserialize(SaveStream& stream, int version) {
    count = 0;
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    // Bounds the count before anything is allocated: with 5000 bytes left, at most 5000 / 1030 = 4
    // chunks are accepted.
    if (count < 0 || count > stream.remaining() / kMemoryChunkRecordSize) {
        std::printf("(MapMemory) chunk count %d outside 0-%d\n", count, stream.remaining() / kMemoryChunkRecordSize);
        stream.fail();
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t tag = stream.readInt32(0);
        if (tag != SERIALIZE_MEMORY_CHUNK) {
            std::printf("(MapMemory) chunk %d has tag 0x%X, not 0x%X\n", i, static_cast<unsigned>(tag),
                        static_cast<unsigned>(SERIALIZE_MEMORY_CHUNK));
            stream.fail();
            return;
        }
        auto* chunk = new SMemoryChunk;
        chunk->deserialize(stream, version);
        append(chunk);
    }
}

} // namespace game
