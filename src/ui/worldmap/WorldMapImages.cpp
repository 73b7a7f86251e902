// The land of the world map: one grid of cell codes per sector near the view, read from the
// sector's saved image, and the terrain drawn from the cached grids in five passes, with the
// grid lines and latitudes on top.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/media/TextureLock.h"
#include "core/random/Parallel.h"
#include "gui/text/BitmapFont.h"
#include "ui/UiHost.h"
#include "ui/layouts/FontManager.h"
#include "ui/worldmap/WorldMap.h"
#include "world/drawing/QuadBatch.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// A sector image: the 128 x 128 tile pixels and, right of them, the zoomed copies.
constexpr unsigned kMapSectorImageWidth = 192;
constexpr unsigned kMapSectorImageHeight = 128;
constexpr int kMapSectorTiles = 128;
// Grids are kept while they stay this many cells around the view.
constexpr int kMapKeepMargin = 30;
// Decoded sector images kept at most beyond those in view (a sector image is about 100 kB).
constexpr size_t kMapKeptSectorImages = 256;
// Alpha of a tile pixel at or below which the tile is undiscovered.
constexpr uint8_t kMapUndiscoveredAlpha = 128;
// Font slot and palette colour of the latitudes.
constexpr int kMapLatitudeFont = 4;
constexpr int kMapLatitudeColour = 2;

bool isWorldMapZoom(int zoom) { return zoom == 1 || zoom == 2 || zoom == 4 || zoom == 8; }

// Cells per side of a sector's zoom area.
int mapZoomAreaSize(int zoom) { return isWorldMapZoom(zoom) ? kMapSectorTiles / zoom : kMapSectorTiles; }

int clampMapInt(int v, int low, int high) { return std::max(low, std::min(v, high)); }

// An edge piece by its position in the sector: the sector's borders get straight pieces, the
// inside a piece turned by the cell's fixed rotation.
WorldMapPiece mapEdgePiece(bool light, int localX, int localY) {
    const int rotation = 90 * (localX + (128 * localY) / 90);
    if (localX == 0) return {light ? WORLDMAP_IMAGE_EDGE2_LIGHT : WORLDMAP_IMAGE_EDGE2, 0};
    if (localY == 0) return {light ? WORLDMAP_IMAGE_EDGE5_LIGHT : WORLDMAP_IMAGE_EDGE5, 0};
    if (localX == 127) return {light ? WORLDMAP_IMAGE_EDGE3_LIGHT : WORLDMAP_IMAGE_EDGE3, 0};
    if (localY == 127) return {light ? WORLDMAP_IMAGE_EDGE4_LIGHT : WORLDMAP_IMAGE_EDGE4, 0};
    return {light ? WORLDMAP_IMAGE_EDGE1_LIGHT : WORLDMAP_IMAGE_EDGE1, rotation};
}

// The images each pass may draw, in the order their batches are drawn.
constexpr std::array<std::array<int, 6>, kWorldMapTerrainPasses> kMapPassImages = {{
    {WORLDMAP_IMAGE_UNDISCOVERED, WORLDMAP_IMAGE_EDGE1, WORLDMAP_IMAGE_EDGE2, WORLDMAP_IMAGE_EDGE3,
     WORLDMAP_IMAGE_EDGE4, WORLDMAP_IMAGE_EDGE5},
    {WORLDMAP_IMAGE_CLEAR, -1, -1, -1, -1, -1},
    {WORLDMAP_IMAGE_EDGE1_LIGHT, WORLDMAP_IMAGE_EDGE2_LIGHT, WORLDMAP_IMAGE_EDGE3_LIGHT, WORLDMAP_IMAGE_EDGE4_LIGHT,
     WORLDMAP_IMAGE_EDGE5_LIGHT, -1},
    {WORLDMAP_IMAGE_CLEAR, -1, -1, -1, -1, -1},
    {WORLDMAP_IMAGE_LAND_DETAIL, -1, -1, -1, -1, -1},
}};

struct MapCellRecord {
    int column;
    int row;
    int localX;
    int localY;
    uint8_t code;
};

} // namespace

sf::Vector2i mipLevelOffset(int zoom) {
    switch (zoom) {
    case 2: return {128, 0};
    case 4: return {128, 64};
    case 8: return {128, 96};
    default: return {0, 0};
    }
}

bool isContourPixel(const sf::Image& image, int x, int y, int heightClass, int zoom) {
    const int last = mapZoomAreaSize(zoom) - 1;
    const sf::Vector2i origin = mipLevelOffset(zoom);
    const sf::Vector2u size = image.getSize();
    auto red = [&](int px, int py) -> int {
        const int ix = origin.x + px, iy = origin.y + py;
        if (ix < 0 || iy < 0 || unsigned(ix) >= size.x || unsigned(iy) >= size.y) return -1;
        return image.getPixel(unsigned(ix), unsigned(iy)).r;
    };
    if (x < 0 || y < 0 || x > last || y > last) return false;
    const int level = 4 * heightClass;
    if (red(x, y) != level) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx > last || ny > last) continue;
            const int r = red(nx, ny);
            if (r >= 0 && r < level) return true;
        }
    return false;
}

bool fillWorldMapGrid(WorldMapGrid& grid, const sf::Image* image, int zoom) {
    for (auto& row : grid.cells) std::fill(std::begin(row), std::end(row), kMapCellUndiscovered);
    if (!image || !isWorldMapZoom(zoom)) return false;
    const sf::Vector2u size = image->getSize();
    if (size.x < kMapSectorImageWidth || size.y < kMapSectorImageHeight) return false;
    const int m = kMapSectorTiles / zoom;
    const sf::Vector2i origin = mipLevelOffset(zoom);
    // The pixels read directly: the zoom's area lies inside an image of at least the sector's
    // size, so every pixel isContourPixel would read is there (a zoom of 4 or 8 opens the
    // map with dozens of sectors, each read here).
    const uint8_t* pixels = image->getPixelsPtr();
    const size_t stride = size_t(size.x) * 4;
    auto red = [&](int x, int y) { return int(pixels[size_t(origin.y + y) * stride + size_t(origin.x + x) * 4]); };
    // isContourPixel for the classes 1 and 3: the pixel's red is 4 x the class and a
    // neighbour inside the area is lower.
    auto contour = [&](int x, int y, int level) {
        if (red(x, y) != level) return false;
        for (int ny = std::max(0, y - 1); ny <= std::min(m - 1, y + 1); ++ny)
            for (int nx = std::max(0, x - 1); nx <= std::min(m - 1, x + 1); ++nx)
                if ((nx != x || ny != y) && red(nx, ny) < level) return true;
        return false;
    };
    for (int y = 0; y < m; ++y)
        for (int x = 0; x < m; ++x) {
            if (pixels[size_t(zoom * y) * stride + size_t(zoom * x) * 4 + 3] <= kMapUndiscoveredAlpha) continue;
            const int c = red(x, y) / 4;
            int e = contour(x, y, 4) ? 1 : 0;
            if (contour(x, y, 12)) e += 2;
            grid.cells[y][x] = uint8_t(e * 16 + (c % 16));
        }
    return true;
}

bool worldMapHasDetail(int column, int row, int sectorCells) {
    const long long b = (long long)sectorCells * row + column;
    const long long factor = (long long)(row % 6) + 5;
    return (b + (b % 23) * factor) % 105 == 9;
}

WorldMapPiece worldMapPiece(int pass, uint8_t code, int localX, int localY, int column, int row, int sectorCells) {
    const bool undiscovered = code == kMapCellUndiscovered;
    const int heightClass = code & kMapCellClassMask;
    const int rotation = 90 * (localX + (128 * localY) / 90);
    switch (pass) {
    case 0:
        if (undiscovered) return {WORLDMAP_IMAGE_UNDISCOVERED, 0};
        if (code & kMapCellCoast) return mapEdgePiece(false, localX, localY);
        return {};
    case 1:
        if (!undiscovered && !(code & kMapCellCoast) && (heightClass == 1 || heightClass == 2))
            return {WORLDMAP_IMAGE_CLEAR, rotation};
        return {};
    case 2:
        if (!undiscovered && (code & kMapCellContour)) return mapEdgePiece(true, localX, localY);
        return {};
    case 3:
        if (!undiscovered && !(code & kMapCellContour) && heightClass >= 3) return {WORLDMAP_IMAGE_CLEAR, rotation};
        return {};
    case 4:
        if (!undiscovered && heightClass >= 1 && worldMapHasDetail(column, row, sectorCells))
            return {WORLDMAP_IMAGE_LAND_DETAIL, 0};
        return {};
    default: return {};
    }
}

std::vector<int> worldMapLineColumns(int x0, int cellsW) {
    std::vector<int> columns;
    const int start = x0 - (x0 % 32);
    const int end = start + (cellsW - cellsW % 32) + 64;
    for (int g = start; g < end; g += 32) columns.push_back(g);
    return columns;
}

std::vector<int> worldMapLineRows(int y0, int cellsH) {
    std::vector<int> rows;
    const int start = y0 - (y0 % 90);
    const int end = start + (cellsH / 90) * 90 + 180;
    for (int g = start; g < end; g += 45) rows.push_back(g);
    return rows;
}

int worldMapLatitude(int zoom, int row) { return 90 - (zoom * row) / 45; }

WorldMapGrid* WorldMap::findCachedSector(int sectorX, int sectorY) const {
    for (WorldMapGrid* grid : grids)
        if (grid->sectorX == sectorX && grid->sectorY == sectorY) return grid;
    return nullptr;
}

namespace {

// Whether a file is there, and its size and time of writing.
bool sectorFileStamp(const std::string& path, uintmax_t& size, int64_t& writeTime) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    size = std::filesystem::file_size(path, error);
    if (error) return false;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return false;
    writeTime = int64_t(written.time_since_epoch().count());
    return true;
}

} // namespace

bool WorldMap::sectorDecodingCurrent(const std::string& path) const {
    const auto found = decodedSectors.find(path);
    if (found == decodedSectors.end()) return false;
    uintmax_t size = 0;
    int64_t writeTime = 0;
    const bool exists = sectorFileStamp(path, size, writeTime);
    const DecodedSector& kept = found->second;
    return exists == kept.exists && (!exists || (size == kept.fileSize && writeTime == kept.writeTime));
}

void WorldMap::decodeSectorFile(const std::string& path, DecodedSector& slot) {
    slot.exists = sectorFileStamp(path, slot.fileSize, slot.writeTime);
    slot.loaded = slot.exists && slot.image.loadFromFile(path);
}

int WorldMap::sectorPixelSize() const { return mapZoomAreaSize(zoom); }

void WorldMap::buildSectorImages() {
    const int n = sectorPixelSize();
    const int cellsW = cellsWide(), cellsH = cellsHigh();
    const int x0 = firstColumn(), y0 = firstRow();
    const int x1 = x0 + cellsW, y1 = y0 + cellsH;
    const sf::IntRect keep(x0 - kMapKeepMargin, y0 - kMapKeepMargin, cellsW + 2 * kMapKeepMargin, cellsH + 2 * kMapKeepMargin);
    for (size_t i = grids.size(); i-- > 0;) {
        WorldMapGrid* grid = grids[i];
        const sf::IntRect cells(n * grid->sectorX, n * grid->sectorY, n, n);
        if (cells.intersects(keep)) continue;
        delete grid;
        grids.erase(grids.begin() + long(i));
        ++gridGeneration;
    }

    const int worldW = worldWidth(), worldH = worldHeight();
    const int firstI = std::max(x0, 0), endI = std::min(x1, worldW);
    const int firstJ = std::max(y0, 0), endJ = std::min(y1, worldH);
    if (firstI >= endI || firstJ >= endJ) return;
    // Column by column, as the cells come: the sectors of a column of sectors top to bottom.
    std::vector<sf::Vector2i> missing;
    for (int sx = firstI / n; sx <= (endI - 1) / n; ++sx) {
        if (sx >= worldW / kMapSectorTiles) break;
        for (int sy = firstJ / n; sy <= (endJ - 1) / n; ++sy) {
            if (sy >= worldH / kMapSectorTiles) break;
            if (!findCachedSector(sx, sy)) missing.push_back({sx, sy});
        }
    }
    auto pathOf = [&](const sf::Vector2i& sector) {
        char name[48];
        std::snprintf(name, sizeof name, "m_%d_%d.png", sector.x, sector.y);
        return imageFolder + name;
    };
    // The grids are filled side by side (a zoom out brings dozens), each from its file as
    // decoded before or, when that is missing or the file changed since, decoded now.
    std::vector<std::string> paths;
    std::vector<DecodedSector*> slots;
    std::vector<uint8_t> stale;
    ++sectorBuilds;
    for (const sf::Vector2i& sector : missing) {
        paths.push_back(pathOf(sector));
        stale.push_back(sectorDecodingCurrent(paths.back()) ? 0 : 1);
        slots.push_back(&decodedSectors[paths.back()]);
        slots.back()->lastBuild = sectorBuilds;
    }
    std::vector<WorldMapGrid*> built(missing.size(), nullptr);
    std::vector<uint8_t> usable(missing.size(), 0);
    forEachOnEveryCore(missing.size(), [&](size_t i) {
        if (stale[i]) decodeSectorFile(paths[i], *slots[i]);
        auto* grid = new WorldMapGrid();
        grid->sectorX = missing[i].x;
        grid->sectorY = missing[i].y;
        usable[i] = fillWorldMapGrid(*grid, slots[i]->loaded ? &slots[i]->image : nullptr, zoom) ? 1 : 0;
        built[i] = grid;
    });
    for (size_t i = 0; i < missing.size(); ++i) {
        std::printf("Sector (%d, %d)\n", missing[i].x, missing[i].y);
        // A missing file is only this one line; the image library reports a broken one itself.
        if (!usable[i]) std::printf("(WorldMap) sector image %s unusable: shown undiscovered\n", paths[i].c_str());
        grids.push_back(built[i]);
        ++gridGeneration;
    }
    // Scrolling far over a large world would keep every image it passed: past a bound, only
    // those this build asked for stay.
    if (decodedSectors.size() > kMapKeptSectorImages)
        for (auto it = decodedSectors.begin(); it != decodedSectors.end();)
            it = it->second.lastBuild == sectorBuilds ? std::next(it) : decodedSectors.erase(it);
}

void WorldMap::drawTerrain() {
    terrainDrawCalls = 0;
    sf::RenderTarget* canvas = target();
    if (!canvas || !host || !host->sprites()) return;
    drawTerrainPieces(*canvas);
    drawGridLines(*canvas);
}

namespace {

// The discovered cells around the view (two cells beyond it left and above, four right and
// below), grid by grid, row by row.
std::vector<MapCellRecord> viewRecords(const std::vector<WorldMapGrid*>& grids, int n, int x0, int y0, int x1, int y1) {
    std::vector<MapCellRecord> records;
    for (const WorldMapGrid* grid : grids) {
        const int gx = n * grid->sectorX, gy = n * grid->sectorY;
        const int firstX = clampMapInt(x0 - gx - 2, 0, n), endX = clampMapInt(x1 - gx + 4, 0, n);
        const int firstY = clampMapInt(y0 - gy - 2, 0, n), endY = clampMapInt(y1 - gy + 4, 0, n);
        for (int y = firstY; y < endY; ++y)
            for (int x = firstX; x < endX; ++x) {
                const uint8_t code = grid->cells[y][x];
                if (code & kMapCellClassMask) records.push_back({gx + x, gy + y, x, y, code});
            }
    }
    return records;
}

// The batch of a pass that draws a piece's image, or kPieceBatches when none does.
int passBatch(int pass, int image, int batches) {
    int k = 0;
    while (k < batches && kMapPassImages[size_t(pass)][size_t(k)] != image) ++k;
    return k;
}

// The view's cells and where each one's centre lies on screen, as cellCentre gives it.
struct TerrainView {
    int n = 0;
    std::vector<MapCellRecord> records;
    float left = 0.0f, top = 0.0f, cell = 0.0f, half = 0.0f;
    sf::Vector2i centreOf(const MapCellRecord& record) const {
        return sf::Vector2i(int((float(record.column) - left) * cell + half), int((float(record.row) - top) * cell + half));
    }
};

TerrainView makeTerrainView(const std::vector<WorldMapGrid*>& grids, int n, int x0, int y0, int cellsW, int cellsH,
                            float centreX, float centreY, float s) {
    TerrainView view;
    view.n = n;
    view.records = viewRecords(grids, n, x0, y0, x0 + cellsW, y0 + cellsH);
    view.left = centreX - float(cellsW / 2);
    view.top = centreY - float(cellsH / 2);
    view.cell = 8.0f * s;
    view.half = 4.0f * s;
    return view;
}

// The batch K (of BATCHES) and quarter turn of the piece a cell shows in a pass; false when it
// shows none or its batch has no image.
bool passPiece(int pass, const MapCellRecord& record, int n, const SpriteRecord* const* images, int batches, int& k,
               int& quarter) {
    const WorldMapPiece piece = worldMapPiece(pass, record.code, record.localX, record.localY, record.column, record.row, n);
    if (piece.image < 0) return false;
    k = passBatch(pass, piece.image, batches);
    if (k == batches || !images[k]) return false;
    quarter = (piece.rotation % 360) / 90;
    return true;
}

} // namespace

template <typename Visit> void WorldMap::forEachTerrainPass(Visit visit) {
    const TerrainView view = makeTerrainView(grids, sectorPixelSize(), firstColumn(), firstRow(), cellsWide(),
                                             cellsHigh(), centreX, centreY, float(scaleFactor()));
    // Each pass gathers its pieces into one list per image, drawn in a fixed order; the
    // passes stay in order, so later passes lie on top of earlier ones.
    PassPieces pieces;
    for (int pass = 0; pass < kWorldMapTerrainPasses; ++pass) {
        const SpriteRecord* images[kPieceBatches] = {};
        for (int k = 0; k < kPieceBatches; ++k) {
            images[k] = mapSprite(kMapPassImages[size_t(pass)][size_t(k)]);
            pieces[size_t(k)].clear();
        }
        for (const MapCellRecord& record : view.records) {
            int k = 0, quarter = 0;
            if (!passPiece(pass, record, view.n, images, kPieceBatches, k, quarter)) continue;
            const sf::Vector2i centre = view.centreOf(record);
            PlacedPiece placed;
            placed.x = centre.x;
            placed.y = centre.y;
            placed.quarter = quarter;
            pieces[size_t(k)].push_back(placed);
        }
        visit(pass, images, pieces);
    }
}

void WorldMap::drawTerrainPieces(sf::RenderTarget& canvas) {
    const float s = float(scaleFactor());
    forEachTerrainPass([&](int, const SpriteRecord* const* images, const PassPieces& pieces) {
        for (int k = 0; k < kPieceBatches; ++k) {
            QuadBatch& batch = terrainBatches[k];
            batch.begin(images[k] ? images[k]->texture : nullptr);
            if (!images[k]) continue;
            const sf::Sprite& sprite = *images[k]->sprite;
            for (const PlacedPiece& piece : pieces[size_t(k)]) {
                sf::Transform transform;
                transform.translate(float(piece.x), float(piece.y));
                if (piece.quarter != 0) transform.rotate(float(90 * piece.quarter));
                transform.scale(s, s);
                transform.translate(-sprite.getOrigin());
                batch.add(sprite.getTextureRect(), transform, sprite.getColor());
            }
        }
        for (int k = 0; k < kPieceBatches; ++k) terrainBatches[k].draw(canvas, &terrainDrawCalls);
    });
}

const WorldMap::PieceStamp& WorldMap::pieceStamp(const SpriteRecord* image, int quarter) {
    const size_t index = size_t(std::max<int>(image->index, 0));
    if (stamps.size() <= index) stamps.resize(index + 1);
    std::unique_ptr<PieceStamp>& slot = stamps[index][size_t(quarter & 3)];
    if (slot) return *slot;
    slot = std::make_unique<PieceStamp>();
    PieceStamp& stamp = *slot;
    const sf::Sprite& sprite = *image->sprite;
    const sf::IntRect rect = sprite.getTextureRect();
    const sf::Vector2f origin = sprite.getOrigin();
    const int ox = int(origin.x), oy = int(origin.y);
    if (!image->texture || rect.width <= 0 || rect.height <= 0 || float(ox) != origin.x || float(oy) != origin.y ||
        sprite.getColor() != sf::Color::White)
        return stamp;
    sf::Image pixels;
    {
        TextureLock lock;
        pixels = image->texture->copyToImage();
    }
    const sf::Vector2u size = pixels.getSize();
    if (rect.left < 0 || rect.top < 0 || unsigned(rect.left + rect.width) > size.x ||
        unsigned(rect.top + rect.height) > size.y)
        return stamp;
    const int s = scaleFactor();
    // A texel (tx, ty) covers s x s screen pixels; its block's top left corner relative to
    // the centre, for the turn the transform gives (x to y is clockwise on screen).
    auto blockCorner = [&](int tx, int ty) -> sf::Vector2i {
        switch (quarter & 3) {
        case 1: return {-s * (ty + 1 - oy), s * (tx - ox)};
        case 2: return {-s * (tx + 1 - ox), -s * (ty + 1 - oy)};
        case 3: return {s * (ty - oy), -s * (tx + 1 - ox)};
        default: return {s * (tx - ox), s * (ty - oy)};
        }
    };
    const sf::Vector2i a = blockCorner(0, 0), b = blockCorner(rect.width - 1, rect.height - 1);
    stamp.left = std::min(a.x, b.x);
    stamp.top = std::min(a.y, b.y);
    stamp.width = s * ((quarter & 1) ? rect.height : rect.width);
    stamp.height = s * ((quarter & 1) ? rect.width : rect.height);
    stamp.pixels.assign(size_t(stamp.width) * size_t(stamp.height), 0);
    const uint8_t* source = pixels.getPixelsPtr();
    for (int ty = 0; ty < rect.height; ++ty)
        for (int tx = 0; tx < rect.width; ++tx) {
            const uint8_t* texel = source + 4 * (size_t(rect.top + ty) * size.x + size_t(rect.left + tx));
            if (texel[3] != 0 && texel[3] != 255) return stamp; // blending would mix colours
            uint32_t value;
            std::memcpy(&value, texel, 4);
            if (texel[3] == 0) value = 0;
            const sf::Vector2i corner = blockCorner(tx, ty);
            for (int dy = 0; dy < s; ++dy)
                for (int dx = 0; dx < s; ++dx)
                    stamp.pixels[size_t(corner.y - stamp.top + dy) * size_t(stamp.width) +
                                 size_t(corner.x - stamp.left + dx)] = value;
        }
    for (int y = 0; y < stamp.height; ++y) {
        const uint32_t* row = stamp.pixels.data() + size_t(y) * size_t(stamp.width);
        for (int x = 0; x < stamp.width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < stamp.width && row[x] != 0) ++x;
            stamp.runs.push_back({y, first, x});
        }
    }
    stamp.usable = true;
    return stamp;
}

bool WorldMap::composeTerrain(sf::Vector2u size, const std::function<void(int, int)>& composed) {
    const sf::Color paper = host->sprites()->paletteColor(0);
    if (paper.a != 255) return false;
    LandKey key = currentLandKey();
    if (!(stampKey.palette == key.palette && stampKey.sprites == key.sprites &&
          stampKey.spriteCount == key.spriteCount && stampKey.scale == key.scale)) {
        stamps.clear();
        stampKey = key;
    }
    const int W = int(size.x), H = int(size.y);
    if (W <= 0 || H <= 0) return false;
    // The images of each pass's batches and their stamps by quarter, cut here on this thread
    // (cutting one reads its texture back); how far the usable ones reach above and below a
    // cell's centre.
    const SpriteRecord* images[kWorldMapTerrainPasses][kPieceBatches] = {};
    const PieceStamp* cut[kWorldMapTerrainPasses][kPieceBatches][4] = {};
    int reachUp = 0, reachDown = 1;
    for (int pass = 0; pass < kWorldMapTerrainPasses; ++pass)
        for (int k = 0; k < kPieceBatches; ++k) {
            images[pass][k] = mapSprite(kMapPassImages[size_t(pass)][size_t(k)]);
            if (!images[pass][k]) continue;
            for (int q = 0; q < 4; ++q) {
                const PieceStamp& stamp = pieceStamp(images[pass][k], q);
                cut[pass][k][q] = &stamp;
                if (!stamp.usable) continue;
                reachUp = std::min(reachUp, stamp.top);
                reachDown = std::max(reachDown, stamp.top + stamp.height);
            }
        }
    const TerrainView view = makeTerrainView(grids, sectorPixelSize(), firstColumn(), firstRow(), cellsWide(),
                                             cellsHigh(), centreX, centreY, float(scaleFactor()));
    const std::vector<MapCellRecord>& records = view.records;

    // The cells listed in every band of rows their pieces may reach, in their order, so that
    // the bands can be composed side by side, each laying its pieces pass by pass, batch by
    // batch, cell by cell as drawing them one on another would.
    constexpr int kBandRows = 64;
    const int bandCount = (H + kBandRows - 1) / kBandRows;
    std::vector<std::vector<uint32_t>>& bands = composeBands;
    bands.resize(size_t(bandCount));
    for (std::vector<uint32_t>& band : bands) band.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        const int y = view.centreOf(records[i]).y;
        const int first = std::max(0, y + reachUp), last = std::min(H - 1, y + reachDown - 1);
        for (int b = first / kBandRows; first <= last && b <= last / kBandRows; ++b) bands[size_t(b)].push_back(uint32_t(i));
    }

    landPixels.resize(size_t(W) * size_t(H) * 4);
    uint32_t paperValue;
    const uint8_t paperBytes[4] = {paper.r, paper.g, paper.b, 255};
    std::memcpy(&paperValue, paperBytes, 4);
    uint32_t* out = reinterpret_cast<uint32_t*>(landPixels.data());
    std::atomic<bool> unusable{false};
    auto composeBand = [&](size_t b) {
        const int bandTop = int(b) * kBandRows, bandEnd = std::min(H, bandTop + kBandRows);
        std::fill(out + size_t(H - bandEnd) * size_t(W), out + size_t(H - bandTop) * size_t(W), paperValue);
        struct Piece {
            int k;
            sf::Vector2i centre;
            int quarter;
        };
        std::vector<Piece> pieces;
        for (int pass = 0; pass < kWorldMapTerrainPasses; ++pass) {
            pieces.clear();
            for (uint32_t i : bands[b]) {
                const MapCellRecord& record = records[i];
                int k = 0, quarter = 0;
                if (!passPiece(pass, record, view.n, images[pass], kPieceBatches, k, quarter)) continue;
                pieces.push_back({k, view.centreOf(record), quarter});
            }
            for (int k = 0; k < kPieceBatches; ++k)
                for (const Piece& piece : pieces) {
                    if (piece.k != k) continue;
                    const PieceStamp& stamp = *cut[pass][k][piece.quarter & 3];
                    if (!stamp.usable) {
                        unusable = true;
                        return;
                    }
                    // A stamp's pixel is opaque or clear: its opaque runs replace the pixels below.
                    const int left = piece.centre.x + stamp.left, top = piece.centre.y + stamp.top;
                    for (const PieceStamp::Run& run : stamp.runs) {
                        const int y = top + run.y;
                        if (y < bandTop || y >= bandEnd) continue;
                        const int first = std::max(left + run.first, 0), end = std::min(left + run.end, W);
                        if (first >= end) continue;
                        std::memcpy(out + size_t(H - 1 - y) * size_t(W) + size_t(first),
                                    stamp.pixels.data() + size_t(run.y) * size_t(stamp.width) + size_t(first - left),
                                    size_t(end - first) * 4);
                    }
                }
        }
    };

    // The bands are composed on every core; this thread hands each finished band to `composed`
    // in order (the upload overlaps the composing of the bands below) and composes bands
    // itself while the next one to hand over is not ready.
    std::atomic<size_t> next{0};
    std::vector<uint8_t> done(size_t(bandCount), 0);
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    auto takeBand = [&] {
        const size_t b = next++;
        if (b >= size_t(bandCount)) return false;
        composeBand(b);
        {
            std::lock_guard<std::mutex> lock(doneMutex);
            done[b] = 1;
        }
        doneChanged.notify_all();
        return true;
    };
    std::vector<std::thread> workers;
    const size_t helpers = std::min(availableCores(), size_t(bandCount)) - 1;
    for (size_t w = 0; w < helpers; ++w)
        workers.emplace_back([&] {
            while (takeBand()) {
            }
        });
    for (size_t b = 0; b < size_t(bandCount); ++b) {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(doneMutex);
                if (done[b]) break;
                if (next >= size_t(bandCount)) {
                    doneChanged.wait(lock, [&] { return done[b] != 0; });
                    break;
                }
            }
            takeBand();
        }
        const int bandTop = int(b) * kBandRows;
        if (composed && !unusable) composed(bandTop, std::min(H, bandTop + kBandRows) - bandTop);
    }
    for (std::thread& worker : workers) worker.join();
    return !unusable;
}

const sf::Texture* WorldMap::redrawLand(sf::Vector2u size) {
    TextureLock lock;
    if (!landPieces || landPieces->getSize() != size) {
        landPieces = std::make_unique<sf::Texture>();
        // A new texture may get the old one's name: every copy framebuffer attaches it afresh.
        for (auto& kept : landCopySources) kept.second.texture = 0;
        if (!landPieces->create(size.x, size.y)) landPieces.reset();
    }
    // Each band of rows goes up as soon as it is composed, bottom row first.
    if (landPieces && composeTerrain(size, [&](int top, int rows) {
            const unsigned first = size.y - unsigned(top + rows);
            landPieces->update(landPixels.data() + size_t(first) * size.x * 4, size.x, unsigned(rows), 0, first);
        }))
        return landPieces.get();
    if (!landTexture || landTexture->getSize() != size) {
        landTexture = std::make_unique<sf::RenderTexture>();
        if (!landTexture->create(size.x, size.y)) {
            std::printf("(WorldMap) no texture of %ux%u for the land: drawn directly\n", size.x, size.y);
            landTexture.reset();
            return nullptr;
        }
    }
    landTexture->clear(sf::Color::Transparent);
    drawPaperAndTerrain(*landTexture);
    landTexture->display();
    return &landTexture->getTexture();
}

void WorldMap::drawGridLines(sf::RenderTarget& canvas) {
    const int s = scaleFactor();
    const sf::Vector2u size = screenSize();
    const int W = int(size.x), H = int(size.y);
    const int cellsW = cellsWide(), cellsH = cellsHigh();
    const std::vector<int> columns = worldMapLineColumns(firstColumn(), cellsW);
    const std::vector<int> rows = worldMapLineRows(firstRow(), cellsH);
    auto lineX = [&](int g) { return int((float(g) - (centreX - float(cellsW / 2))) * 8.0f * float(s)); };
    auto lineY = [&](int g) { return int((float(g) - (centreY - float(cellsH / 2))) * 8.0f * float(s)); };

    gui::BitmapFont* font = host->fonts() ? host->fonts()->getFont(kMapLatitudeFont) : nullptr;
    if (font) font->setColor(host->sprites()->paletteColor(kMapLatitudeColour));

    const SpriteRecord* lineV = mapSprite(WORLDMAP_IMAGE_LINE_V);
    const SpriteRecord* lineH = mapSprite(WORLDMAP_IMAGE_LINE_H);
    const int step = 256 * s;
    const int firstRowY = rows.empty() ? 0 : lineY(rows.front());
    const int firstColumnX = columns.empty() ? 0 : lineX(columns.front());
    if (lineV && lineV->sprite) {
        QuadBatch batch;
        batch.begin(lineV->texture);
        sf::Sprite sprite = *lineV->sprite;
        // The first row line can lie up to 89 cells above the screen, more than two pieces'
        // length; counting the pieces from that line down to the bottom edge keeps the column
        // lines reaching the bottom wherever the view stands.
        for (int g : columns)
            for (int k = 0; k * step < H + 2 * step || firstRowY + k * step < H; ++k) {
                sprite.setPosition(float(lineX(g)), float(firstRowY + k * step));
                batch.add(sprite);
            }
        batch.draw(canvas, &terrainDrawCalls);
    }
    if (lineH && lineH->sprite) {
        QuadBatch batch;
        batch.begin(lineH->texture);
        sf::Sprite sprite = *lineH->sprite;
        for (int g : rows)
            for (int k = 0; k * step < W + step; ++k) {
                sprite.setPosition(float(firstColumnX + k * step), float(lineY(g)));
                batch.add(sprite);
            }
        batch.draw(canvas, &terrainDrawCalls);
    }
    if (!font) return;
    for (int g : rows) {
        char text[24];
        std::snprintf(text, sizeof text, "%d'N", worldMapLatitude(zoom, g));
        font->drawText(text, sf::IntRect(17 * s, lineY(g) - 18 * s, 60 * s, 12 * s), canvas);
    }
}

} // namespace game
