#pragma once
// What one party member remembers of the map: for each tile the number of turns it stays
// remembered (0 = not remembered), kept as a sparse list of 32 x 32-tile chunks in creation
// order. The list order is what is saved; an index beside it finds a chunk without a scan.
#include <cstdint>
#include <array>
#include <memory>
#include <vector>

#include "core/persistence/Serializable.h"

namespace game {

constexpr int kMemoryChunkTiles = 32;
// Chunk coordinates are bytes: the memory covers tiles 0 .. 8191 on each axis.
constexpr int kMemoryTileLimit = 256 * kMemoryChunkTiles;
// Bytes of a saved chunk, its tag included.
constexpr int kMemoryChunkRecordSize = 1030;

class SMemoryChunk : public Serializable {
public:
    uint8_t chunkX = 0; // in units of 32 tiles
    uint8_t chunkY = 0;
    uint8_t cells[kMemoryChunkTiles * kMemoryChunkTiles] = {}; // [x * 32 + y], x-major

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;
};

class MapMemory : public Serializable {
    using IndexColumn = std::array<SMemoryChunk*, 256>;

public:
    MapMemory() = default;
    ~MapMemory() override;
    MapMemory(const MapMemory&) = delete;
    MapMemory& operator=(const MapMemory&) = delete;

    // The first chunk in the list holding the tile, or null.
    SMemoryChunk* findChunk(int tileX, int tileY) const {
        if (!covers(tileX, tileY)) return nullptr;
        const IndexColumn* column = index[static_cast<size_t>(tileX / kMemoryChunkTiles)].get();
        return column ? (*column)[static_cast<size_t>(tileY / kMemoryChunkTiles)] : nullptr;
    }
    // The tile's value; 0 for a tile no chunk holds.
    uint8_t get(int tileX, int tileY) const {
        const SMemoryChunk* chunk = findChunk(tileX, tileY);
        return chunk ? chunk->cells[cellIndex(tileX, tileY)] : 0;
    }
    // Chunk coordinates are bytes: tiles outside 0 .. 8191 have no chunk.
    static bool covers(int tileX, int tileY) {
        return tileX >= 0 && tileY >= 0 && tileX < kMemoryTileLimit && tileY < kMemoryTileLimit;
    }
    // The tile's cell inside its chunk.
    static int cellIndex(int tileX, int tileY) {
        return tileX % kMemoryChunkTiles * kMemoryChunkTiles + tileY % kMemoryChunkTiles;
    }
    // A value other than 0 creates the tile's chunk when needed. 0 into a chunk that is all 0
    // already deletes the chunk; otherwise it clears the cell. Tiles off the covered area are
    // never remembered.
    void set(int tileX, int tileY, uint8_t value) {
        SMemoryChunk* chunk = value != 0 ? findChunk(tileX, tileY) : nullptr;
        if (chunk) chunk->cells[cellIndex(tileX, tileY)] = value;
        else changeChunks(tileX, tileY, value);
    }
    // Deletes every chunk.
    void clear();

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Entered after the tag; appends the saved chunks to those present. A negative count or one
    // past the bytes left ends the read with one line; a chunk without its tag ends the memory
    // there, and the read goes on after the memory's record.
    void deserialize(SaveStream& stream, int version) override;

    std::vector<SMemoryChunk*> chunks; // owned, in creation order
    int32_t count = 0;                 // the number of chunks, set while saving

private:
    // set() where a chunk comes or goes, or a cell is cleared.
    void changeChunks(int tileX, int tileY, uint8_t value);
    SMemoryChunk*& slot(int chunkX, int chunkY);
    void append(SMemoryChunk* chunk);
    void removeChunk(SMemoryChunk* chunk);

    // The first chunk of the list at each chunk position, by chunkX then chunkY; a column is
    // made when its first chunk is.
    std::array<std::unique_ptr<IndexColumn>, 256> index;
};

} // namespace game
