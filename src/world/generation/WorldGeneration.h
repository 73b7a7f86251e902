#pragma once
// One run of the world generator: the working images and lists it owns from its start to its
// end, the operations every phase shares, and the phases themselves (classification and height,
// water, placements, outputs; each phase lives in its own WorldGeneration<Phase>.cpp).
//
// The generation thread builds one of these from a copy of the arguments, so nothing it reads
// can change under it; the world instance publishes the results (towns, counts, discovery
// points, tiles discovered) under its progress mutex once the run has completed.
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/LargeBuffers.h"
#include "world/generation/GenerationArguments.h"

namespace game {

class ThreadTeam;

struct TilePoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TilePoint&) const = default;
};

// What the main thread and the generator workers share, each field under its mutex.
struct GenerationProgress {
    mutable std::mutex mutex;
    int32_t progress = 0;          // work units done: about width·height for the noise and each pass
    bool noiseDone = false;
    bool firstPhaseDone = false;   // pass 4 has ended (the progress screen's first phase)
    bool generationComplete = false;
    bool writeFailed = false;      // the run ended because its files could not be written whole
    std::atomic<bool> stop{false}; // a load, a new request or exit asks the workers to end

    void add(int32_t units) {
        std::lock_guard<std::mutex> lock(mutex);
        progress += units;
    }
};

// One stage of a run and the wall time it took, for the benchmark and the log.
struct GenerationStage {
    const char* name = "";
    double seconds = 0.0;
};

// Pixel values of the world image as the generator writes them.
inline const sf::Color kLandColor(4, 0, 0, 128);
inline const sf::Color kWaterColor(0, 0, 0, 128);

class WorldGeneration {
public:
    // `noise` holds width·height values row-major and must outlive the height passes; the
    // folders end with '/'. `shared` may be null (tests): progress then goes nowhere and
    // nothing stops the run.
    WorldGeneration(const GenerationArguments& arguments, const float* noise, std::string resourceFolder,
                    std::string scratchFolder, GenerationProgress* shared);
    // The same on a world image and contour flags made ready by the caller (all water, no
    // contour); buffers of another size are made ready here instead.
    WorldGeneration(const GenerationArguments& arguments, const float* noise, std::string resourceFolder,
                    std::string scratchFolder, GenerationProgress* shared, LargeBuffer<sf::Color>&& readyWorld,
                    LargeBuffer<uint8_t>&& readyContour);

    // ---- shared operations -------------------------------------------------------------
    // x and y are taken as u16: anything at or past the world's size (negative values too) is
    // not written, which clips stamps, eyes and rivers that fall off the world.
    void setWorldPixel(int x, int y, sf::Color color);
    // Callers keep x and y inside the world.
    sf::Color getWorldPixel(int x, int y) const { return world[size_t(y) * width + size_t(x)]; }
    // True when rand() % 25 is below 13.
    bool coinFlip();
    // A land tile without a feature at least `margin` tiles from every border, drawn x first.
    // False (with one line logged) when the world has none: the caller skips that placement.
    bool randomLandTile(int margin, int& x, int& y);
    // True once a stop was asked for; phases return early and nothing more is written.
    bool stopRequested() const { return shared && shared->stop.load(std::memory_order_relaxed); }
    void addProgress(int32_t units) { if (shared) shared->add(units); }
    // A step of progress for each tile index of row y that is a multiple of the step.
    void addRowProgress(int y);
    bool isContour(int x, int y) const { return contour[size_t(y) * width + size_t(x)] != 0; }
    void setContour(int x, int y, bool on) { contour[size_t(y) * width + size_t(x)] = on ? 255 : 0; }
    float noiseAt(int x, int y) const { return noise[size_t(y) * width + size_t(x)]; }

    // The whole run of the generation thread after its start; false when it was stopped or its
    // files could not be written (then `writeFailed` is set). The noise's owner, when given, is
    // emptied as soon as the height passes no longer need it.
    bool run(LargeBuffer<float>* noiseOwner = nullptr);
    bool writeFailed = false;
    // job(0) .. job(count - 1) on every core: on the run's team of threads while it runs,
    // otherwise on threads started for the call.
    void onEveryCore(size_t count, const std::function<void(size_t)>& job);

    // ---- terrain: classification, height passes, cliffs ----------------------------------
    void classifyTile(int x, int y);           // pass 0, one tile
    // Pass 0 in two parts, with classifyTile's result over the whole world: first, on every
    // core, the contour flags and the land tiles (a bit a tile, waterWords words a row; no
    // draws), then along each row in order the draws and writes of its land tiles.
    LargeBuffer<uint64_t> classifyLand();
    void plantRow(int y, const uint64_t* landRow);
    void raiseTile(int x, int y, int pass);    // passes 1-4, one tile
    // Passes 1-4 over row y, tile by tile in order: tile x reads the pass's noise at
    // noiseRow[columns[x]] (the row and columns passCoordinates gives), as raiseTile would.
    void raiseRow(int y, int pass, const int32_t* columns, const float* noiseRow);
    // The row's candidates of a pass, a bit a tile (waterWords words): the land tiles whose
    // noise passes the pass's test. Only a tile's own visit changes its class, so the
    // candidates of every row can be found before the pass, on every core. Returns how many of
    // them draw (those of classes 0 and 1), so a pass knows where each row's draws begin before
    // it visits any.
    int findRaiseCandidates(int y, int pass, const int32_t* columns, const float* noiseRow, uint64_t* candidates) const;
    // A whole height pass on `threads` threads (the calling one included), leaving the world
    // and the thread's draws as raiseRow over rows 0 to height − 1 in order does: each row's
    // draws start where the rows before it leave off, and the raises are found in rounds that
    // judge the tiles on every thread until no new raise turns up. Adds the rows' progress;
    // false when a stop was asked for.
    bool raisePass(int pass, size_t threads);
    // Where a height pass reads the noise along an axis of `size` tiles: each position scaled by
    // 1 + 0.45·pass and folded back into the world by mirroring. The same for every row (or
    // column), so a pass takes it once instead of once a tile.
    static std::vector<int32_t> passCoordinates(int pass, int size);
    void plantTile(int x, int y); // pass 0's draws and writes on one land tile
    bool canRaiseHeight(int x, int y) const;
    bool isWaterNear(int x, int y, int r) const;
    // While kept, isWaterNear reads a bit a tile (set for R 0) instead of the pixels: the
    // height passes and the discovery points ask it millions of times. setWorldPixel keeps the
    // bits true; a write to `world` past it (tests do) needs keepWaterBits(true) again.
    // `inParallel` finds the bits of the rows on every core (the run does; tests need no threads).
    void keepWaterBits(bool keep, bool inParallel = false);
    // While kept, randomLandTile reads a bit a tile (set for water and for a tile that holds a
    // feature) instead of the pixels: the placements draw tens of thousands of tiles at random
    // places of the world. setWorldPixel keeps the bits true. Found on every core.
    void keepTakenBits(bool keep);
    size_t rowWords() const { return (size_t(width) + 63) / 64; } // words of a bit-a-tile row
    bool hasClassNear(int x, int y, int cls, int r) const;
    void widenContours();
    void applyCliffs();

    // ---- water: lakes, edge strips, rivers ------------------------------------------------
    void loadWaterStamps();
    void addWater(); // lakes, then edge strips, then the rivers of riverSources
    // Stamps `groups` lake groups from the first `stampCount` stamps, then `singles` water tiles.
    void addBodiesOfWater(const sf::Image* stamps, int stampCount, int groups, int singles);
    // Mirrors the land at the east and west edges onto each other within a wandering band.
    void addEdgeStrips();
    // A river (length >= 1000) with side branches, or a two-tile-wide branch (shorter).
    void drawRiver(int x, int y, int direction, int length);
    // trunc(tiles·perTile) plus rand() % trunc(spreadShare · that); no draw when the spread is 0.
    static int waterBodyCount(int64_t tiles, double perTile, double spreadShare);

    // ---- placements: towns, animals, villages, temples, discovery points ------------------
    void pasteTownMap();   // a new game
    void pasteStartArea(); // a scripted world
    void populateAnimals();
    void populateVillages();
    void populateTemples();
    void createDiscoveryPoints();
    bool canPlaceTemple(int x, int y) const;
    bool isNearSettlement(int x, int y) const;     // a site within 30 tiles (squared 900)
    bool isNearDiscoveryPoint(int x, int y) const; // a point within 105 tiles (squared 11,025)

    // ---- outputs: meta.sav, sector images, counts ------------------------------------------
    // Each false when a file could not be written whole (a full disk) or a stop was asked for.
    bool writeMeta();
    // Builds, encodes and writes the sector images on every core, then stores the counts of
    // villages and temples they hold in the arguments.
    bool writeSectorImages();
    // The image of sector (sx, sy) as RGBA rows of kSectorImageWidth pixels: its tiles' pixels
    // and the zoomed-out copies, the rest water, with the village and temple tiles it holds.
    // Reads the world image only.
    static constexpr int kSectorImageWidth = 192;
    static constexpr int kSectorImageHeight = 128;
    void buildSectorImage(int sx, int sy, std::vector<uint8_t>& pixels, int& villages, int& temples) const;
    static void buildSectorMipLevels(sf::Image& image, int zoom);
    // The same on RGBA rows of `stride` pixels.
    static void buildSectorMipLevels(uint8_t* pixels, unsigned stride, int zoom);

private:
    bool runStages(LargeBuffer<float>* noiseOwner); // run's body, with the team in place

public:
    // ---- state -----------------------------------------------------------------------------
    GenerationArguments arguments; // a copy; the counts found are written back at the end
    uint16_t width = 0;
    uint16_t height = 0;
    const float* noise = nullptr; // not owned; null once the height passes have ended
    std::string resourceFolder;   // prefix of "data/..." paths
    std::string scratchFolder;    // the save folder's "current/"
    GenerationProgress* shared = nullptr;
    ThreadTeam* team = nullptr; // the run's threads, kept from its first parallel step to its last

    LargeBuffer<sf::Color> world;  // the world image, one pixel per tile, row-major
    LargeBuffer<uint8_t> contour;  // 255 flags a contour candidate
    std::vector<uint64_t> waterBits; // while kept: bit x % 64 of word y·waterWords + x / 64 is a water tile
    std::vector<uint64_t> takenBits; // while kept: set for a tile randomLandTile cannot take (as waterBits)
    std::vector<LargeBuffer<uint64_t>> raisePlanes; // the height passes' work, kept from one to the next
    size_t waterWords = 0;
    std::array<sf::Image, 16> waterStamps;
    std::vector<TilePoint> riverSources;
    std::vector<TilePoint> discoveryPoints;
    std::vector<TilePoint> settlementSites;
    uint16_t townX[8] = {};
    uint16_t townY[8] = {};
    uint8_t numberOfTowns = 0;
    int32_t tilesDiscovered = 0;
    std::vector<GenerationStage> stages; // the run's stages so far, in order
};

} // namespace game
