// The local map's view: the per-frame rebuild of what is in view (visible tiles, draw lists,
// resource indicators) and the frame's layers drawn over the sea.
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "core/Helpers.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/Widget.h"
#include "map/Map.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/view/Viewport.h"
#include "map/view/VisibleRow.h"
#include "world/MapDrawDelegate.h"
#include "world/drawing/QuadBatch.h"
#include "world/drawing/ViewDrawing.h"
#include "world/Weather.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

namespace {

constexpr int kViewSeasonAutumn = 2;
constexpr int kViewSeasonWinter = 3;
constexpr int kDrawListCount = 3;
constexpr int kDefaultDrawList = 1;

// Positions in SPRITES_MAP.
constexpr int kMergedTilesSheet = 1;  // data/map/mergedtiles.png
// Positions in SPRITES_GUI.

constexpr float kIndicatorStepSeconds = 0.95f;
constexpr float kTargetPhasePerSecond = 230.0f;
constexpr float kTargetBobPixels = 2.5f;
constexpr float kBobDegreesToRadians = 3.14159265358979f / 180.0f;

void fillViewRect(sf::RenderTarget& target, float x, float y, float w, float h, const sf::Color& color,
                  uint32_t& calls) {
    sf::RectangleShape shape(sf::Vector2f(w, h));
    shape.setPosition(x, y);
    shape.setFillColor(color);
    shape.setOutlineThickness(0.0f);
    target.draw(shape);
    ++calls;
}

// One cover image centred on every visible tile with or without a flag, in one batch.
void drawTileCovers(sf::RenderTarget& target, SpriteRecord* cover, const std::vector<SMapTile*>& tiles,
                    uint16_t flag, bool withFlag, const ViewFrame& view, uint32_t& calls) {
    if (!cover) return;
    QuadBatch batch;
    batch.begin(cover->sprite->getTexture());
    const int s = view.s;
    for (const SMapTile* tile : tiles) {
        if (((tile->flags & flag) != 0) != withFlag) continue;
        cover->sprite->setPosition(float(32 * s * tile->x - view.vx + 16 * s), float(32 * s * tile->y - view.vy + 16 * s));
        batch.add(*cover->sprite);
    }
    batch.draw(target, &calls);
}

sf::Color viewPaletteColor(const WorldHosts* game, int index) {
    return game && game->sprites() ? game->sprites()->paletteColor(index) : sf::Color::Black;
}

// Yields that can be picked up now, in slot order.
static_assert(ResourceIndicator::Entries::kCapacity >= size_t(MapObject::kMaxYields) &&
              ResourceIndicator::Entries::kCapacity >= size_t(SMapTile::kYields));

void listPickableYields(ResourceIndicator& record, const ResourceYield* yields, int count) {
    for (int i = 0; i < count; ++i)
        if (yields[i].available != 0 && yields[i].amount > 0.0f) record.entries.add(yields, &yields[i]);
}

int drawKeyOf(const MapObject& object) {
    return int(float(object.sortOffsetY) + object.y + float(object.drawOffsetY));
}

// A byte read from a file may name no list: such an object stands with the others.
int drawListIndex(const MapObject& object) { return object.drawList < kDrawListCount ? object.drawList : kDefaultDrawList; }

// The bobbing arrow follows the player's own moves only: while the camera is driven by a
// scene or an animation nobody is steering.
bool targetIndicatorAllowed(const WorldHosts* game) {
    return game && game->mapViewport() && game->mapViewport()->userControllable;
}

} // namespace

sf::RenderTarget* WorldInstance::renderTarget() const {
    if (drawTarget) return drawTarget;
    return game ? game->screen() : nullptr;
}

void WorldInstance::setIndicatorsShown(bool shown) {
    indicatorsShown = shown ? 1 : 0;
    if (shown) return;
    indicatorStep = 0;
    indicatorTimer = 0.0f;
}

// ---- The view of this frame ----

void WorldInstance::update() {
    visibleTiles.clear();
    for (std::vector<MapObject*>& list : drawLists) list.clear();
    std::memset(viewCounters, 0, sizeof viewCounters);
    resourceIndicators.clear();

    // Only the main thread changes the list, so a copy stays valid; the grids' passes run
    // without the list's lock, which the tile look-ups they may reach take themselves.
    std::vector<SSector*> listed;
    {
        std::lock_guard<std::mutex> lock(sectorListMutex);
        listed = sectors;
    }
    std::vector<Map*> grids;
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        SSector* sector = *it;
        std::lock_guard<std::mutex> lock(sector->mutex);
        if ((sector->flags & SECTOR_LOADED) && sector->map) grids.push_back(sector->map);
    }
    collectVisibleTiles(grids);

    computeTileTransitions();

    const float dt = game ? game->situation().getFrameTime() : 0.0f;
    // By index: an update may take an object out of the list.
    for (size_t i = 0; i < visibleStaticObjects.size(); ++i)
        if (MapObject* object = visibleStaticObjects[i]) object->update(dt);
}

namespace {

// A tile's or an object's place in the order the grids hand them over one at a time: the grid's
// place in the list, then the tile's in the grid.
constexpr int kTilePlaceBits = 14;
static_assert((1 << kTilePlaceBits) == Map::kSectorTiles * Map::kSectorTiles);

uint32_t arrivalTag(size_t grid, size_t tile) { return uint32_t(grid << kTilePlaceBits) | uint32_t(tile); }

// Sorts by key pairs that are nearly in order, so that most move a step or two; a list far
// from order is sorted the usual way.
template <typename Key, typename Value>
void sortNearlyOrdered(std::vector<std::pair<Key, Value>>& keyed) {
    size_t moves = 0;
    const size_t budget = 16 * keyed.size() + 64;
    for (size_t i = 1; i < keyed.size(); ++i) {
        if (!(keyed[i].first < keyed[i - 1].first)) continue;
        const std::pair<Key, Value> moving = keyed[i];
        size_t at = i;
        while (at > 0 && moving.first < keyed[at - 1].first) {
            keyed[at] = keyed[at - 1];
            --at;
        }
        keyed[at] = moving;
        moves += i - at;
        if (moves > budget) {
            std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            return;
        }
    }
}

// Sorts objects keyed with their draw key in the upper half and their place in the grids' order
// in the lower. A view's draw keys span a few screens of pixels: the objects are counted into
// buckets of a few pixels first (keeping the order they came in), and then only neighbours
// within a bucket, or of equal keys from different grids, still move.
void sortByDrawKey(std::vector<std::pair<int64_t, MapObject*>>& keyed, std::vector<std::pair<int64_t, MapObject*>>& scratch,
                   std::vector<uint32_t>& counts) {
    if (keyed.size() < 2) return;
    constexpr int kBucketShift = 3;
    int64_t low = keyed[0].first >> 32, high = low;
    for (const auto& entry : keyed) {
        low = std::min(low, entry.first >> 32);
        high = std::max(high, entry.first >> 32);
    }
    const uint64_t buckets = (uint64_t(high - low) >> kBucketShift) + 1;
    if (buckets <= keyed.size() + 1024) {
        auto bucketOf = [low](const std::pair<int64_t, MapObject*>& entry) {
            return size_t(uint64_t((entry.first >> 32) - low) >> kBucketShift);
        };
        counts.assign(size_t(buckets) + 1, 0);
        for (const auto& entry : keyed) ++counts[bucketOf(entry) + 1];
        for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
        scratch.resize(keyed.size());
        for (const auto& entry : keyed) scratch[counts[bucketOf(entry)]++] = entry;
        keyed.swap(scratch);
    }
    sortNearlyOrdered(keyed);
}

bool listsPickableYields(const ResourceYield* yields, int count) {
    for (int i = 0; i < count; ++i)
        if (yields[i].available != 0 && yields[i].amount > 0.0f) return true;
    return false;
}

} // namespace

void WorldInstance::collectVisibleTiles(const std::vector<Map*>& grids) {
    // Handing the grids' tiles and objects over one at a time, each inserted in its place, gives
    // the tiles in index order, the objects in draw-key order (among equal keys, in the order
    // they came: grid by grid, each grid's tiles in index order) and the resource records in
    // that order too. Walking the view's rows across the grids side by side gives the tiles in
    // index order as they come; the objects and records carry their place in the grids' order
    // and are put in it once at the end.
    using Part = VisiblePart;
    std::vector<Part>& parts = visibleParts;
    parts.clear();
    for (size_t i = 0; i < grids.size(); ++i) {
        Map::ViewWindow window;
        if (grids[i] && grids[i]->visibleWindow(window) && window.xFrom < window.xTo && window.yFrom < window.yTo)
            parts.push_back({grids[i], window, i});
    }
    // Row by row of sectors, left to right; grids of one sector in the order they came.
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
        if (a.grid->sectorY != b.grid->sectorY) return a.grid->sectorY < b.grid->sectorY;
        return a.grid->sectorX != b.grid->sectorX ? a.grid->sectorX < b.grid->sectorX : a.place < b.place;
    });

    const size_t firstTile = visibleTiles.size();
    const size_t firstRecord = resourceIndicators.size();
    recordTags.clear();
    for (auto& keyed : keyedObjects) keyed.clear();
    struct Walk {
        WorldInstance& world;
        const int layer;
        size_t grid = 0;
        void tile(SMapTile* tile, size_t index) {
            world.visibleTiles.push_back(tile);
            if (!world.indicatorsShown) return;
            const size_t records = world.resourceIndicators.size();
            world.listResourceIndicators(*tile, layer);
            for (size_t i = records; i < world.resourceIndicators.size(); ++i)
                world.recordTags.push_back(int64_t(arrivalTag(grid, index)) * 2 + int64_t(i - records));
        }
        void count(ViewCounter counter) { ++world.viewCounters[counter]; }
        void object(MapObject* object, size_t index) {
            if (object->onScreen) return;
            object->onScreen = 1;
            world.keyedObjects[drawListIndex(*object)].emplace_back(
                int64_t(drawKeyOf(*object)) * (int64_t(1) << 32) + int64_t(arrivalTag(grid, index)), object);
        }
    } walk{*this, level == LEVEL_CAVE ? LAYER_CAVE : LAYER_SURFACE};

    // Each grid's tiles come in index order, as they lie in the world: the walk's tiles are in
    // order when each row's run begins after the one before it ends.
    const int64_t worldWidth = width;
    auto key = [worldWidth](const SMapTile* tile) { return int64_t(tile->y) * worldWidth + tile->x; };
    int64_t lastKey = -1;
    bool ordered = true;

    for (size_t first = 0; first < parts.size();) {
        // The grids of one row of sectors share their rows.
        size_t last = first + 1;
        while (last < parts.size() && parts[last].grid->sectorY == parts[first].grid->sectorY) ++last;
        int yFrom = parts[first].window.yFrom, yTo = parts[first].window.yTo;
        for (size_t p = first; p < last; ++p) {
            yFrom = std::min(yFrom, parts[p].window.yFrom);
            yTo = std::max(yTo, parts[p].window.yTo);
        }
        for (int y = yFrom; y < yTo; ++y)
            for (size_t p = first; p < last; ++p) {
                const Part& part = parts[p];
                if (y < part.window.yFrom || y >= part.window.yTo) continue;
                walk.grid = part.place;
                const size_t runStart = visibleTiles.size();
                passVisibleRow(*part.grid, y, part.window.xFrom, part.window.xTo, part.window.layer, walk);
                if (visibleTiles.size() == runStart) continue;
                ordered = ordered && key(visibleTiles[runStart]) > lastKey;
                lastKey = key(visibleTiles.back());
            }
        first = last;
    }

    // Tiles whose coordinates do not follow their grids' places came out of order.
    if (!ordered) orderVisibleTiles(firstTile);
    // The records, in the grids' order.
    if (!std::is_sorted(recordTags.begin(), recordTags.end())) {
        keyedRecords.clear();
        for (size_t i = 0; i < recordTags.size(); ++i) keyedRecords.emplace_back(recordTags[i], resourceIndicators[firstRecord + i]);
        std::sort(keyedRecords.begin(), keyedRecords.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyedRecords.size(); ++i) resourceIndicators[firstRecord + i] = keyedRecords[i].second;
    }
    for (int i = 0; i < kDrawListCount; ++i) appendInDrawOrder(drawLists[i], keyedObjects[i]);
}

void WorldInstance::orderVisibleTiles(size_t first) {
    // The one-at-a-time insertion keeps the tiles of equal index in the order they came: grid
    // by grid, each grid's rows in order. The same tiles are taken again in that order.
    std::sort(visibleParts.begin(), visibleParts.end(), [](const VisiblePart& a, const VisiblePart& b) { return a.place < b.place; });
    const int64_t worldWidth = width;
    keyedTiles.clear();
    for (const VisiblePart& part : visibleParts)
        for (int y = part.window.yFrom; y < part.window.yTo; ++y)
            for (int x = part.window.xFrom; x < part.window.xTo; ++x) {
                const size_t index = size_t(x) + size_t(y) * Map::kSectorTiles;
                if (index >= part.grid->tiles.size()) break;
                SMapTile* tile = part.grid->tiles[index];
                if (!tile) continue;
                const int64_t key = int64_t(tile->y) * worldWidth + tile->x;
                keyedTiles.emplace_back(key * (int64_t(1) << 32) + int64_t(keyedTiles.size()), tile);
            }
    if (keyedTiles.size() != visibleTiles.size() - first) return;
    std::sort(keyedTiles.begin(), keyedTiles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyedTiles.size(); ++i) visibleTiles[first + i] = keyedTiles[i].second;
}

void WorldInstance::appendInDrawOrder(std::vector<MapObject*>& list, std::vector<std::pair<int64_t, MapObject*>>& keyed) {
    if (keyed.empty()) return;
    sortByDrawKey(keyed, scratchObjects, drawKeyCounts);
    const size_t sorted = list.size();
    for (const auto& entry : keyed) list.push_back(entry.second);
    // What the list held before goes first among equal keys.
    if (sorted > 0)
        std::inplace_merge(list.begin(), list.begin() + std::ptrdiff_t(sorted), list.end(),
                           [](const MapObject* a, const MapObject* b) { return drawKeyOf(*a) < drawKeyOf(*b); });
}

void WorldInstance::listResourceIndicators(const SMapTile& tile, int layer) {
    // They are drawn only while shown, which the frame decides before the view is rebuilt.
    if (!indicatorsShown) return;
    if (listsPickableYields(tile.yields, SMapTile::kYields)) {
        ResourceIndicator& ground = resourceIndicators.emplace_back();
        ground.tileX = tile.x;
        ground.tileY = tile.y;
        listPickableYields(ground, tile.yields, SMapTile::kYields);
    }
    // An object waiting for removal is destroyed right after the tile is handed over; its
    // yields must not be listed.
    const MapObject* object = tile.objects[layer];
    if (object && !tile.isFlaggedForRemoval(layer) && listsPickableYields(object->yields, MapObject::kMaxYields)) {
        ResourceIndicator& onObject = resourceIndicators.emplace_back();
        onObject.tileX = tile.x;
        onObject.tileY = tile.y;
        listPickableYields(onObject, object->yields, MapObject::kMaxYields);
    }
}

void WorldInstance::addVisibleTile(SMapTile* tile) {
    if (!tile) return;
    const int64_t key = int64_t(tile->y) * width + tile->x;
    size_t place = visibleTiles.size();
    while (place > 0) {
        const SMapTile* before = visibleTiles[place - 1];
        if (int64_t(before->y) * width + before->x <= key) break;
        --place;
    }
    visibleTiles.insert(visibleTiles.begin() + std::ptrdiff_t(place), tile);
    listResourceIndicators(*tile, level == LEVEL_CAVE ? LAYER_CAVE : LAYER_SURFACE);
}

void WorldInstance::addToDrawList(MapObject* object) {
    if (!object || object->onScreen) return;
    object->onScreen = 1;
    std::vector<MapObject*>& list = drawLists[drawListIndex(*object)];
    const int key = drawKeyOf(*object);
    size_t place = list.size();
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] == object) continue;
        if (drawKeyOf(*list[i]) <= key) break;
        place = i;
    }
    list.insert(list.begin() + std::ptrdiff_t(place), object);
}

// ---- The frame ----

void WorldInstance::draw() {
    if (!renderTarget()) return;
    frameDrawCalls = 0;
    if (game && !game->situation().inTown() && level == LEVEL_SURFACE) drawSea();
    drawWorld();
}

void WorldInstance::drawWorld() {
    if (!renderTarget()) return;
    if (level == LEVEL_SURFACE)
        drawSurface();
    else
        drawCaveLevel();
    drawObjects();
    if (mapDrawDelegate) mapDrawDelegate->drawMapLayer(100);
    if (game && game->weatherSystem()) game->weatherSystem()->update();
    drawResourceIndicators();
    if (level == LEVEL_SURFACE)
        drawSurfaceOverlay();
    else
        drawCaveOverlay();
    drawTargetIndicator();
    drawPinnedWidgets();
    if (mapDrawDelegate) mapDrawDelegate->onMapDrawn();
}

bool WorldInstance::prepareObjectSprite(MapObject& object) {
    SpriteRecord* record = object.sprites[0];
    sf::Sprite* sprite = record ? record->sprite : nullptr;
    switch (object.kind) {
    case OBJECT_TREE: {
        if (!sprite || !sprite->getTexture()) return true;
        const sf::Vector2u size = sprite->getTexture()->getSize();
        const int w = int(size.x);
        const int h = int(size.y);
        sprite->setOrigin(float(w / 6), float(h - 5));
        const int season = game ? game->situation().currentSeason() : 0;
        int frame = 0;
        if (object.stateWords[stateword::kTreeStock] < 0)
            frame = 1;
        else if (season == kViewSeasonAutumn || season == kViewSeasonWinter)
            frame = 2;
        sprite->setTextureRect({frame * (w / 3), 0, w / 3, h});
        return true;
    }
    case OBJECT_STALAGMITE: {
        if (!sprite) return true;
        sprite->setOrigin(16.0f, 16.0f);
        const int column = int(object.x / 32.0f);
        const int row = int(object.y / 32.0f);
        const bool sameParity = (column % 2 == 0) == (row % 2 == 0);
        sprite->setTextureRect({sameParity ? 32 : 0, 0, 32, 32});
        return true;
    }
    case OBJECT_MOSSY_ROCK:
        if (!sprite) return true;
        sprite->setOrigin(12.0f, 12.0f);
        sprite->setTextureRect({object.yields[0].amount >= 2.0f ? 0 : 24, 0, 24, 24});
        return true;
    case OBJECT_SMALL_LIGHT_SHAFT: {
        // The opening is covered while a standing tree grows over it.
        const sf::Vector2i at = tileOfObject(object);
        const SMapTile* tile = getTile(at.x, at.y);
        const MapObject* above = tile ? tile->objects[LAYER_SURFACE] : nullptr;
        return !(above && above->kind == OBJECT_TREE && above->stateWords[stateword::kTreeStock] >= 0);
    }
    default: return true;
    }
}

void WorldInstance::drawObjects() {
    sf::RenderTarget* target = renderTarget();
    if (!target) return;
    const ViewFrame view = currentViewFrame(game);
    // Runs of sprites that share a texture (or a page of the atlas) go out in one call; an
    // object that draws more than plain sprites ends the run and draws itself in its turn.
    SpriteBatch batch(*target, game ? game->sprites() : nullptr, &frameDrawCalls);
    for (const std::vector<MapObject*>& list : drawLists)
        for (MapObject* object : list) {
            if (!object || object->layer != level) continue;
            if (!prepareObjectSprite(*object)) continue;
            if (object->addToBatch(batch, float(view.s), view.vx, view.vy)) continue;
            batch.flush();
            object->draw(*target, float(view.s), view.vx, view.vy);
            ++frameDrawCalls;
        }
    batch.flush();
}

void WorldInstance::drawSurfaceOverlay() {
    sf::RenderTarget* target = renderTarget();
    if (!target) return;
    const ViewFrame view = currentViewFrame(game);
    drawTileCovers(*target, viewSprite(game, SPRITES_MAP, MAP_IMAGE_UNEXPLORED), visibleTiles, TILE_EXPLORED, false, view,
                   frameDrawCalls);
    drawTileCovers(*target, viewSprite(game, SPRITES_MAP, MAP_IMAGE_DISTANT), visibleTiles, TILE_HIDDEN, true, view,
                   frameDrawCalls);

    const sf::Vector2u screen = game && game->mapNotices() ? game->mapNotices()->getScreenSize() : target->getSize();
    const float W = float(screen.x);
    const float H = float(screen.y);
    const sf::Color margin = viewPaletteColor(game, 3);
    if (W - float(view.vw) > 0) fillViewRect(*target, float(view.vw), 0, W - float(view.vw), H, margin, frameDrawCalls);
    if (H - float(view.vh) > 0) fillViewRect(*target, 0, float(view.vh), W, H - float(view.vh), margin, frameDrawCalls);
    if (view.vx < 0) fillViewRect(*target, 0, 0, float(-view.vx), H, margin, frameDrawCalls);
    if (view.vy < 0) fillViewRect(*target, 0, 0, W, float(-view.vy), margin, frameDrawCalls);
}

void WorldInstance::drawCaveOverlay() {
    sf::RenderTarget* target = renderTarget();
    if (!target) return;
    const ViewFrame view = currentViewFrame(game);
    drawTileCovers(*target, viewSprite(game, SPRITES_MAP, MAP_IMAGE_UNEXPLORED), visibleTiles, TILE_HIDDEN, true, view,
                   frameDrawCalls);
    drawTileCovers(*target, viewSprite(game, SPRITES_MAP, MAP_IMAGE_DISTANT), visibleTiles, TILE_LIGHT_RIM, true, view,
                   frameDrawCalls);
}

void WorldInstance::drawTargetIndicator() {
    sf::RenderTarget* target = renderTarget();
    if (!target || !targetIndicatorShown || !targetIndicatorAllowed(game)) return;
    targetIndicatorPhase += kTargetPhasePerSecond * (game ? game->situation().getFrameTime() : 0.0f);
    if (targetIndicatorPhase > 360.0f) targetIndicatorPhase -= 360.0f;
    const ViewFrame view = currentViewFrame(game);
    const float s = float(view.s);
    drawViewSprite(*target, viewSprite(game, SPRITES_GUI, IMAGE_LOCATION_ARROW), s * float(targetIndicatorX) - float(view.vx),
                   s * float(targetIndicatorY) - float(view.vy) +
                       kTargetBobPixels * s * std::sin(targetIndicatorPhase * kBobDegreesToRadians),
                   frameDrawCalls);
}

void WorldInstance::drawPinnedWidgets() {
    sf::RenderTarget* target = renderTarget();
    if (!target) return;
    const ViewFrame view = currentViewFrame(game);
    const float dt = game ? game->situation().getFrameTime() : 0.0f;
    for (const PinnedWidget* pin : pinnedWidgets) {
        if (!pin || !pin->widget) continue;
        placePinnedWidget(*pin, view.s, view.vx, view.vy);
        pin->widget->draw(*target, dt);
        ++frameDrawCalls;
    }
}

void WorldInstance::drawResourceIndicators() {
    sf::RenderTarget* target = renderTarget();
    if (!target || !indicatorsShown) return;
    indicatorTimer += game ? game->situation().getFrameTime() : 0.0f;
    if (indicatorTimer >= kIndicatorStepSeconds) {
        ++indicatorStep;
        indicatorTimer = 0.0f;
    }
    const ViewFrame view = currentViewFrame(game);
    const int s = view.s;
    SpriteRecord* background = viewSprite(game, SPRITES_GUI, IMAGE_PICKUP_BACKGROUND);
    for (const ResourceIndicator& record : resourceIndicators) {
        if (record.entries.empty()) continue;
        const SMapTile* tile = getTile(record.tileX, record.tileY);
        if (!tile || (tile->flags & TILE_HIDDEN)) continue;
        const int cx = (32 * record.tileX + 16) * s - view.vx;
        const int cy = (32 * record.tileY + 16) * s - view.vy;
        drawViewSprite(*target, background, float(cx), float(cy), frameDrawCalls);
        const int count = int(record.entries.size());
        const int shown = ((indicatorStep % count) + count) % count;
        drawViewSprite(*target, viewSprite(game, SPRITES_INVENTORY, record.entries[size_t(shown)]->itemType),
                       float(cx - 8 * s), float(cy - 8 * s), frameDrawCalls);
    }
}

} // namespace game
