// The local map's view: the per-frame rebuild of what is in view (visible tiles, draw lists,
// resource indicators) and the frame's layers drawn over the sea.
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "app/core/Helpers.h"
#include "app/core/media/SpriteBatch.h"
#include "app/core/media/SpriteIds.h"
#include "app/core/media/SpriteManager.h"
#include "gui/Widget.h"
#include "map/Map.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/Viewport.h"
#include "world/MapDrawDelegate.h"
#include "world/QuadBatch.h"
#include "world/ViewDrawing.h"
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

void WorldInstance::collectVisibleTiles(const std::vector<Map*>& grids) {
    // The grids hand their tiles and objects over grid by grid, and each would be inserted in
    // its place as it comes. Appending them and ordering them once at the end gives the same
    // lists: each grid's tiles come in index order, so the grids' runs are merged; the objects
    // are ordered by draw key, keeping the order they came in among equal keys.
    size_t listed[kDrawListCount];
    for (int i = 0; i < kDrawListCount; ++i) listed[i] = drawLists[i].size();
    visibleTileRuns.clear();
    appendingVisibleTiles = true;
    for (Map* grid : grids) {
        if (!grid) continue;
        visibleTileRuns.push_back(visibleTiles.size());
        grid->updateVisibleTiles();
    }
    appendingVisibleTiles = false;
    mergeVisibleTileRuns();
    for (int i = 0; i < kDrawListCount; ++i) orderAppendedObjects(drawLists[i], listed[i], keyedObjects);
}

void WorldInstance::mergeVisibleTileRuns() {
    const int64_t worldWidth = width;
    auto before = [worldWidth](const SMapTile* a, const SMapTile* b) {
        return int64_t(a->y) * worldWidth + a->x < int64_t(b->y) * worldWidth + b->x;
    };
    // Neighbouring runs are merged pairwise until one is left; a merge keeps the earlier run's
    // tile first where two keys are equal, as inserting them one after the other would.
    std::vector<size_t>& runs = visibleTileRuns;
    runs.push_back(visibleTiles.size());
    while (runs.size() > 2) {
        size_t kept = 0;
        for (size_t r = 0; r + 1 < runs.size(); r += 2) {
            const size_t from = runs[r], middle = runs[r + 1];
            const size_t to = r + 2 < runs.size() ? runs[r + 2] : middle;
            if (middle < to && from < middle && before(visibleTiles[middle], visibleTiles[middle - 1])) {
                mergedTiles.clear();
                std::merge(visibleTiles.begin() + std::ptrdiff_t(from), visibleTiles.begin() + std::ptrdiff_t(middle),
                           visibleTiles.begin() + std::ptrdiff_t(middle), visibleTiles.begin() + std::ptrdiff_t(to),
                           std::back_inserter(mergedTiles), before);
                std::copy(mergedTiles.begin(), mergedTiles.end(), visibleTiles.begin() + std::ptrdiff_t(from));
            }
            runs[kept++] = from;
        }
        runs[kept++] = runs.back();
        runs.resize(kept);
    }
}

void WorldInstance::orderAppendedObjects(std::vector<MapObject*>& list, size_t sorted,
                                         std::vector<std::pair<int64_t, MapObject*>>& keyed) {
    if (list.size() == sorted) return;
    keyed.clear();
    // The key above, the place the object came in below: no two are equal, so a plain sort
    // (which needs no buffer of its own) keeps the arrival order among equal keys.
    for (size_t i = sorted; i < list.size(); ++i)
        keyed.emplace_back(int64_t(drawKeyOf(*list[i])) * (int64_t(1) << 32) + int64_t(i), list[i]);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) list[sorted + i] = keyed[i].second;
    // What the list held before goes first among equal keys.
    if (sorted > 0)
        std::inplace_merge(list.begin(), list.begin() + std::ptrdiff_t(sorted), list.end(),
                           [](const MapObject* a, const MapObject* b) { return drawKeyOf(*a) < drawKeyOf(*b); });
}

void WorldInstance::addVisibleTile(SMapTile* tile) {
    if (!tile) return;
    const int64_t key = int64_t(tile->y) * width + tile->x;
    size_t place = visibleTiles.size();
    while (!appendingVisibleTiles && place > 0) {
        const SMapTile* before = visibleTiles[place - 1];
        if (int64_t(before->y) * width + before->x <= key) break;
        --place;
    }
    visibleTiles.insert(visibleTiles.begin() + std::ptrdiff_t(place), tile);

    ResourceIndicator& ground = resourceIndicators.emplace_back();
    ground.tileX = tile->x;
    ground.tileY = tile->y;
    listPickableYields(ground, tile->yields, SMapTile::kYields);

    const int layer = level == LEVEL_CAVE ? LAYER_CAVE : LAYER_SURFACE;
    if (MapObject* object = tile->objects[layer]) {
        ResourceIndicator& onObject = resourceIndicators.emplace_back();
        onObject.tileX = tile->x;
        onObject.tileY = tile->y;
        // An object waiting for removal is destroyed right after this call; its yields must
        // not be listed.
        if (!tile->isFlaggedForRemoval(layer)) listPickableYields(onObject, object->yields, MapObject::kMaxYields);
    }
}

void WorldInstance::addToDrawList(MapObject* object) {
    if (!object || object->onScreen) return;
    object->onScreen = 1;
    // A byte read from a file may name no list: such an object stands with the others.
    const int index = object->drawList < kDrawListCount ? object->drawList : kDefaultDrawList;
    std::vector<MapObject*>& list = drawLists[index];
    // The grids' objects are put in order together once they are all in.
    if (appendingVisibleTiles) {
        list.push_back(object);
        return;
    }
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
