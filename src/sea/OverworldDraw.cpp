// Painting the sailing map: the animated sea, the coast the lead ship can see (read from the
// blocked grid the update's survey left), towns and points of interest, clouds and ships, and the
// porthole overlay with its pointers and wind aids. Each drawing operation adds
// its items to the frame's picture and paints them at once, in runs of one image each.
#include "sea/Overworld.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/SharedTables.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/text/BitmapFont.h"
#include "gui/text/Text.h"
#include "map/view/Viewport.h"
#include "ui/layouts/FontManager.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// Multiplying turns degrees into radians; drawOverlay divides by it to bring an atan2 result back
// to degrees.
constexpr double kSeaRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The sight rays reach 24 tiles and stop at their 8th blocking cell.
constexpr int kRayReach = 24;
// Counts samples, not distinct cells: steps of one tile along a diagonal can land in the same cell
// twice, and each landing on a cell that is not water counts.
constexpr int kRayBlockingCells = 8;
constexpr int kTownLabelFont = 5;
// Tiles are 4 map units wide, so this reaches 480 units from the middle of the view.
constexpr int kPointerReachTiles = 120;

double seaSinDegrees(double degrees) { return std::sin(degrees * kSeaRadiansPerDegree); }

// The sines and cosines of the sight rays' whole degrees, computed once.
struct SeaRayDirections {
    // Indexed by whole degree. drawLand uses the sine for x and the cosine for y, so degree 0
    // points down the screen; the rays go full circle, so the starting side does not matter.
    double sine[360];
    double cosine[360];
    SeaRayDirections() {
        for (int a = 0; a < 360; ++a) {
            sine[a] = std::sin(a * kSeaRadiansPerDegree);
            cosine[a] = std::cos(a * kSeaRadiansPerDegree);
        }
    }
};

// The table is built on the first call and kept afterwards, so later frames pay only for look-ups.
const SeaRayDirections& seaRayDirections() {
    static const SeaRayDirections directions;
    return directions;
}

// The ship image's frame for a heading reduced into [0, 360): north 3, north-east 4, east 0,
// south-east 6, south 2, south-west 7, west 1, north-west 5.
int shipFrameForHeading(float heading) {
    // fmod keeps the sign, so -30 stays -30 and becomes 330 below. An infinite heading comes out
    // as NaN, which the self-comparison catches and turns into 0, north.
    double h = std::fmod(double(heading), 360.0);
    if (!(h == h)) h = 0.0;
    if (h < 0.0) h += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, hence this second check.
    if (h >= 360.0) h -= 360.0;
    static const int frames[8] = {3, 4, 0, 6, 2, 7, 1, 5};
    // The half-sector shift centres each 45-degree sector on its compass point: 30 gives 52.5 /
    // 45, sector 1, frame 4; 350 gives 372.5 / 45, sector 8, which the modulo brings back to 0,
    // north.
    const int sector = int((h + 22.5) / 45.0) % 8;
    return frames[sector];
}

// Depends on the order of the codes. drawLand drops a visible cell that fails here before it looks
// for features or towns, so a feature code must lie between SEA_LAND and SEA_TOWN_2 to be drawn.
bool isSeaGround(uint8_t code) { return code >= SEA_LAND && code <= SEA_TOWN_2; }
bool isSeaFeature(uint8_t code) { return code == SEA_FEATURE || code == SEA_SHORE_FEATURE; }

// The palette colour of the overlay's frame round the porthole.
constexpr int kOverlayColour = 3;

// The pixels a rectangle covers: one of negative width or height is filled between its corners
// all the same.
sf::IntRect coveredPixels(sf::IntRect r) {
    // The edge has to move before the width changes sign: left 10 with width -4 becomes left 6
    // with width 4.
    if (r.width < 0) {
        r.left += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.top += r.height;
        r.height = -r.height;
    }
    return r;
}

// The parts of `area` that none of `covers` covers, as rectangles that do not overlap.
template <size_t N>
std::vector<sf::IntRect> rectanglesOutside(const sf::IntRect& area, const std::array<sf::IntRect, N>& covers) {
    // Starts from the whole area and lets each cover in turn cut the pieces still left. An empty
    // area gives no parts at all.
    std::vector<sf::IntRect> parts;
    if (area.width > 0 && area.height > 0) parts.push_back(area);
    for (const sf::IntRect& given : covers) {
        const sf::IntRect cover = coveredPixels(given);
        std::vector<sf::IntRect> left;
        for (const sf::IntRect& part : parts) {
            sf::IntRect inside;
            // Rectangles that only touch do not intersect, and a cover of zero size meets nothing,
            // so such parts pass through uncut.
            if (!part.intersects(cover, inside)) {
                left.push_back(part);
                continue;
            }
            const int right = part.left + part.width, bottom = part.top + part.height;
            const int insideRight = inside.left + inside.width, insideBottom = inside.top + inside.height;
            // The strips above and below take the part's full width, those at the sides only the
            // height of the cut, so no corner is filled twice. A 100 by 100 part with a 50 by 40
            // hole at (20, 30) leaves 3000 + 3000 + 800 + 1200 = 8000 pixels.
            if (inside.top > part.top) left.push_back({part.left, part.top, part.width, inside.top - part.top});
            if (insideBottom < bottom) left.push_back({part.left, insideBottom, part.width, bottom - insideBottom});
            if (inside.left > part.left) left.push_back({part.left, inside.top, inside.left - part.left, inside.height});
            if (insideRight < right) left.push_back({insideRight, inside.top, right - insideRight, inside.height});
        }
        parts = std::move(left);
    }
    return parts;
}

} // namespace

namespace {

// Paints what a drawing operation added, unless the frame has nowhere to go (tests read the
// picture alone).
void paintNewItems(Overworld& overworld, sf::RenderTarget* target, size_t first) {
    // The caller passes as first the item count it noted before adding anything, so that what
    // earlier operations painted is not painted again.
    SeaHost* host = overworld.host;
    if (!host || !target) return;
    paintOverworldPicture(*target, host->sprites(), host->fontManager(), overworld.picture, first,
                          overworld.batchedDrawing, &overworld.frameDrawCalls);
}

} // namespace

// Rebuilds the picture from nothing each frame. The call order is the stacking order: cloud
// shadows fall on sea and land but under the ships, clouds pass over the ships, and the overlay
// covers them all. Without a target the picture is still filled, except for the binoculars view,
// which needs one to draw on.
int Overworld::onDraw() {
    picture.clear();
    frameDrawCalls = 0;
    sf::RenderTarget* target = drawTarget ? drawTarget : static_cast<sf::RenderTarget*>(host ? host->screen() : nullptr);
    if (binocularsMode) {
        if (target) drawBinocularsView(*target);
    } else {
        drawSea(target);
        drawLand(target);
        drawCloudShadows(target);
        drawShips(target);
        drawClouds(target);
    }
    drawOverlay(target);
    return GameState::onDraw();
}

void Overworld::drawSea(sf::RenderTarget* target) {
    if (!host) return;
    const size_t first = picture.items.size();
    const int s = std::max(1, scaleFactor());
    const bool winter = host->situation().currentSeason() == kSeasonWinter;
    const sf::IntRect view = host->mapViewport() ? host->mapViewport()->view : sf::IntRect();

    // Water under the overlay's opaque frame would never show, and on a large screen that is
    // nearly all of it: the frame's fills are taken out of the view, and the parts left are
    // filled, one rectangle each.
    const sf::IntRect whole(0, 0, view.width, view.height);
    // A see-through frame colour would let missing water show, so the cutting is done only at full
    // alpha. Without a sprite manager the frame counts as opaque.
    const bool frameOpaque = !host->sprites() || host->sprites()->paletteColor(kOverlayColour).a == 255;
    if (seaSparesOverlay && frameOpaque) {
        for (const sf::IntRect& part : rectanglesOutside(whole, overlayFrame()))
            picture.fill(OVERWORLD_LAYER_WATER, part, winter ? 1 : 2);
    } else {
        picture.fill(OVERWORLD_LAYER_WATER, whole, winter ? 1 : 2);
    }

    // Waves repeat every 96 map units, taken here as 32 times 3. An origin of 500 gives 15, then
    // column 5, which starts at 480, so the first tile begins 20 units left of the view.
    int c = overworldTrunc(viewOrigin.x / 32.0) / 3;
    int r = overworldTrunc(viewOrigin.y / 32.0) / 3;
    // At the map's edge the grid starts one tile early: with an origin of 50 the first column
    // stands at -96 instead of 0.
    if (c <= 0) c = -1;
    if (r <= 0) r = -1;
    const double a = seaPhases[0], b = seaPhases[1];
    // The sways are in screen pixels, added after the scaling, so they stay the same size at every
    // scale. Differing phases and amplitudes keep waves and highlights from moving as one sheet.
    const double waveDx = 4.0 * seaSinDegrees(a + 125.0);
    const double waveDy = 1.5 * seaSinDegrees(b + 55.0);
    const double highlightDx = 1.8 * seaSinDegrees(b);
    const double highlightDyOdd = 2.7 * seaSinDegrees(a + 75.0);
    const double highlightDyEven = 2.7 * seaSinDegrees(a);
    const int wave = winter ? MAP_IMAGE_WAVES_SHADOW_2 : MAP_IMAGE_WAVES_SHADOW;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 11; ++j) {
            const int X = overworldTrunc((96.0 * (c + j) - viewOrigin.x) * s);
            const int Y = overworldTrunc((96.0 * (r + i) - viewOrigin.y) * s);
            const int row = r + i;
            // Odd rows run 75 degrees ahead: at phase 15 they are shifted by 2.7 and even rows by
            // about 0.7. Row -1 goes with the even ones.
            const double highlightDy = row >= 0 && row % 2 == 1 ? highlightDyOdd : highlightDyEven;
            picture.sprite(OVERWORLD_LAYER_WAVES, SPRITES_MAP, wave, float(16 * s + overworldTrunc(X + waveDx)),
                           float(16 * s + overworldTrunc(Y + waveDy)));
            picture.sprite(OVERWORLD_LAYER_WAVES, SPRITES_MAP, MAP_IMAGE_WAVES_HIGHLIGHT_2,
                           float(16 * s + overworldTrunc(X + highlightDx)),
                           float(16 * s + overworldTrunc(Y + highlightDy)));
        }

    // In winter the phases stand still and the sea freezes in its last position. Otherwise they
    // advance after the drawing, so the new values show from the next frame; the first completes a
    // circle in 3.6 seconds, the second in 7.2.
    if (!winter) {
        const float dt = host->situation().getFrameTime();
        seaPhases[0] += 100.0f * dt;
        seaPhases[1] += 50.0f * dt;
        for (float& phase : seaPhases)
            if (phase > 360.0f) phase -= 360.0f;
    }
    paintNewItems(*this, target, first);
}

void Overworld::drawLand(sf::RenderTarget* target) {
    if (!host) return;
    const size_t first = picture.items.size();
    WorldInstance* world = host->worldInstance();
    const int s = std::max(1, scaleFactor());

    // The window and its cells are the ones the update's survey left.
    const int left = gridOrigin.x, top = gridOrigin.y;
    // Limits the window to the size of the local visibility array. Both arrays are indexed by
    // column, then row, relative to the window's corner and not by map tile.
    const int width = std::min(gridSize.x, int(kGridCells)), height = std::min(gridSize.y, int(kGridCells));

    bool visible[kGridCells][kGridCells];
    std::memset(visible, 0, sizeof visible);

    // Visibility: rays from the tile below the lead ship. Without a lead ship nothing is seen.
    if (const SShipRepresentation* lead = leadShip()) {
        // The ship's position is in map units, four to a tile; the added 1.0 is the step to the
        // tile below.
        const double ox = overworldTrunc(lead->x / 4.0), oy = overworldTrunc(lead->y / 4.0 + 1.0);
        const SeaRayDirections& rays = seaRayDirections();
        for (int a = 0; a < 360; ++a) {
            int blocking = 0;
            for (int r = 0; r <= kRayReach; ++r) {
                const int px = overworldTrunc(r * rays.sine[a] + ox), py = overworldTrunc(r * rays.cosine[a] + oy);
                // Cells outside the window are skipped without ending the ray, since a ray that
                // starts outside may still enter it. They do not count as blocking.
                if (px < left || py < top || px >= left + width || py >= top + height) continue;
                visible[px - left][py - top] = true;
                // The cell is marked before this test, so the eighth blocking cell is itself still
                // seen. Water never raises the count, because the increment is reached only for
                // other codes.
                if (blockedGrid[px - left][py - top] != SEA_WATER && ++blocking >= kRayBlockingCells) break;
            }
        }
    }

    // The four passes over the visible tiles, rows outer.
    auto forVisible = [&](auto&& visit) {
        // Each visit gets the tile's top-left corner in screen pixels: tile 100 with the view at
        // 350 and scale 2 lands at (400 - 350) * 2 = 100.
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) {
                if (!visible[x - left][y - top]) continue;
                const uint8_t code = blockedGrid[x - left][y - top];
                if (!isSeaGround(code)) continue;
                visit(x, y, code, float((4.0 * x - viewOrigin.x) * s), float((4.0 * y - viewOrigin.y) * s));
            }
    };
    const float fs = float(s);
    // Shadows get a pass of their own so that all of them enter the picture before any land; mixed
    // in one pass, a tile's shadow could follow its neighbour's land.
    forVisible([&](int, int, uint8_t, float X, float Y) {
        picture.sprite(OVERWORLD_LAYER_LAND_SHADOW, SPRITES_GUI, IMAGE_MAP_LAND_SHADOW, X - fs, Y);
    });
    forVisible([&](int x, int y, uint8_t code, float X, float Y) {
        picture.sprite(OVERWORLD_LAYER_LAND, SPRITES_GUI, IMAGE_MAP_LAND, X - fs, Y - fs);
        // Picks one tile in twelve, for instance (5, 9), where both leave 1 by four and 9 divides
        // by three. Map coordinates are used, so the details stay on their tiles while the view
        // scrolls.
        if (x % 4 == y % 4 && y % 3 == 0 && !isSeaFeature(code))
            picture.sprite(OVERWORLD_LAYER_LAND, SPRITES_GUI, IMAGE_MAP_OBJECTS, sf::IntRect(16, 0, 4, 4), X - fs, Y - fs);
    });
    forVisible([&](int, int, uint8_t code, float X, float Y) {
        if (code == SEA_FEATURE)
            picture.sprite(OVERWORLD_LAYER_FORESTS, SPRITES_OVERWORLD, OVERWORLD_IMAGE_FOREST, X + 3 * fs, Y + 3 * fs);
        else if (code == SEA_SHORE_FEATURE)
            picture.sprite(OVERWORLD_LAYER_FORESTS, SPRITES_OVERWORLD, OVERWORLD_IMAGE_FOREST2, X + 3 * fs, Y + 3 * fs);
    });
    gui::BitmapFont* font = host->fontManager() ? host->fontManager()->getFont(kTownLabelFont) : nullptr;
    forVisible([&](int, int, uint8_t code, float X, float Y) {
        if (code < SEA_TOWN_0 || code > SEA_TOWN_2) return;
        const sf::Vector2f townOrigin(32.0f, 16.0f);
        if (code == SEA_TOWN_1)
            picture.sprite(OVERWORLD_LAYER_TOWNS, SPRITES_OVERWORLD, OVERWORLD_IMAGE_TOWN, sf::IntRect(64, 0, 64, 32),
                           X + 8 * fs, Y + 2 * fs, townOrigin, 0.0f);
        else
            picture.sprite(OVERWORLD_LAYER_TOWNS, SPRITES_OVERWORLD, OVERWORLD_IMAGE_TOWN, sf::IntRect(0, 0, 64, 32),
                           X - 2 * fs, Y + 2 * fs, townOrigin, 0.0f);
        // The town codes must be consecutive and in the order of TownKeys for this index to hold.
        const std::string name = translate(TownKeys[code - SEA_TOWN_0]);
        // Without a font the size is zero, so the label is still added but starts at the point
        // where it would have been centred.
        const sf::Vector2i size = font ? font->measureText(name) : sf::Vector2i();
        const int textX = overworldTrunc(X - size.x / 2.0 + 8 * s), textY = overworldTrunc(Y - 16 * s);
        // The plate goes in before the label so that the text lies on top. Text of 40 by 9 at
        // scale 2 gets a plate of 42 by 7, set 2 pixels up and left.
        picture.fill(OVERWORLD_LAYER_TOWNS, sf::IntRect(textX - s, textY - s, size.x + s, size.y - s), 3);
        picture.label(OVERWORLD_LAYER_TOWNS, name, kTownLabelFont, float(textX), float(textY), 0);
    });

    // Points of interest in the window.
    if (world)
        for (const SPOI* poi : world->pois) {
            // Points are tested against the window only, not against what the rays saw. The added
            // 2.0 below is half a tile and places the image at the tile's middle.
            if (!poi || poi->x < left || poi->x >= left + width || poi->y < top || poi->y >= top + height) continue;
            picture.sprite(OVERWORLD_LAYER_POIS, SPRITES_OVERWORLD, OVERWORLD_IMAGE_POI,
                           float((4.0 * poi->x + 2.0 - viewOrigin.x) * s), float((4.0 * poi->y + 2.0 - viewOrigin.y) * s));
        }
    paintNewItems(*this, target, first);
}

void Overworld::drawCloudShadows(sf::RenderTarget* target) {
    if (!host) return;
    const size_t first = picture.items.size();
    const int s = std::max(1, scaleFactor());
    // Images come in pairs, each cloud followed by its shadow: variant 7 wraps to 2, giving offset
    // 4 for the cloud and 5 for the shadow. The shadow stays at the cloud's map position, while
    // drawClouds lifts the cloud by its height.
    for (const OverworldCloud& cloud : clouds)
        picture.sprite(OVERWORLD_LAYER_CLOUD_SHADOWS, SPRITES_OVERWORLD, OVERWORLD_IMAGE_CLOUD_FIRST + 2 * (cloud.variant % 5) + 1,
                       float(overworldTrunc(cloud.x - viewOrigin.x) * s), float(overworldTrunc(cloud.y - viewOrigin.y) * s));
    paintNewItems(*this, target, first);
}

void Overworld::drawClouds(sf::RenderTarget* target) {
    if (!host) return;
    const size_t first = picture.items.size();
    const int s = std::max(1, scaleFactor());
    for (const OverworldCloud& cloud : clouds)
        picture.sprite(OVERWORLD_LAYER_CLOUDS, SPRITES_OVERWORLD, OVERWORLD_IMAGE_CLOUD_FIRST + 2 * (cloud.variant % 5),
                       float(overworldTrunc(cloud.x - viewOrigin.x) * s),
                       float((overworldTrunc(cloud.y - viewOrigin.y) - cloud.height) * s));
    paintNewItems(*this, target, first);
}

void Overworld::drawShips(sf::RenderTarget* target) {
    if (!host) return;
    const size_t first = picture.items.size();
    const int s = std::max(1, scaleFactor());
    for (const SShipRepresentation& ship : ships) {
        const int frame = shipFrameForHeading(ship.heading);
        // The ship image is a strip of frames 11 pixels wide, so south-east, frame 6, starts at
        // 66. The heading picks a frame and the sprite itself is not rotated.
        picture.sprite(OVERWORLD_LAYER_SHIPS, SPRITES_OVERWORLD, OVERWORLD_IMAGE_SHIP, sf::IntRect(11 * frame, 0, 11, 16),
                       float(overworldTrunc(ship.x - viewOrigin.x - s) * s),
                       float(overworldTrunc(ship.y - viewOrigin.y - s) * s), sf::Vector2f(5.0f, 10.0f), 0.0f);
    }
    paintNewItems(*this, target, first);
}

void Overworld::drawOverlay(sf::RenderTarget* target) {
    if (!host) return;
    const size_t first = picture.items.size();
    const int s = std::max(1, scaleFactor());
    const int W = host->windows() ? int(host->windows()->getScreenSize().x) : 0;
    const int V = host->mapViewport() ? host->mapViewport()->view.height : 0;
    const float cxs = float(W / 2), cys = float(portholeMiddleY(V, s));
    constexpr uint8_t L = OVERWORLD_LAYER_OVERLAY;

    for (const sf::IntRect& cover : overlayFrame()) picture.fill(L, cover, kOverlayColour);
    picture.sprite(L, SPRITES_OVERWORLD, OVERWORLD_IMAGE_BACKGROUND, cxs, cys);

    auto showText = [](gui::Text* text, bool shown) {
        if (text) text->setIsVisible(shown);
    };
    // The binoculars view keeps only the frame and background. Its items must be painted here,
    // because the return skips the call at the end.
    if (binocularsMode) {
        showText(speedText, false);
        showText(speedUnitText, false);
        paintNewItems(*this, target, first);
        return;
    }
    showText(speedText, true);
    showText(speedUnitText, true);
    picture.sprite(L, SPRITES_OVERWORLD, OVERWORLD_IMAGE_OVERLAY, cxs, cys);

    const SShipRepresentation* lead = leadShip();
    // With the origin 126 image pixels below the sprite's top, a sprite placed at the porthole's
    // middle swings round its rim when rotated.
    const sf::Vector2f rimOrigin(0.0f, 126.0f);
    if (!landInView && lead && host->worldInstance()) {
        const int leadX = overworldTrunc(lead->x / 4.0), leadY = overworldTrunc(lead->y / 4.0);
        const float dt = host->situation().getFrameTime();
        // The search is centred on the view, but the angles below are measured from the lead
        // ship's tile.
        const std::vector<int> near = findDiscoveryPointsNear(overworldTrunc(viewCentre.x / 4.0),
                                                              overworldTrunc(viewCentre.y / 4.0), kPointerReachTiles);
        for (int i : near) {
            // Points with an index past the pointer records get no pointer.
            if (i < 0 || i >= kPointerRecords) continue;
            const TilePoint& point = host->worldInstance()->discoveryPoints[size_t(i)];
            // atan2 gives 0 for east and, with y growing downwards, turns clockwise; adding 90
            // makes north 0. A point due east gives 90, one due north -90 + 90 = 0.
            const float aim = float(std::atan2(double(point.y - leadY), double(point.x - leadX)) / kSeaRadiansPerDegree + 90.0);
            OverworldPointerAngle& pointer = pointerAngles[size_t(i)];
            pointer.target = aim;
            // -999 marks a pointer that has no angle yet. It takes its aim at once instead of
            // swinging in from a meaningless direction.
            if (overworldTrunc(pointer.current) == -999)
                pointer.current = aim;
            else
                turnTowards(pointer.current, aim, 0.78f * dt);
            picture.sprite(L, SPRITES_OVERWORLD, OVERWORLD_IMAGE_LAND, sf::IntRect(), cxs, cys, rimOrigin, pointer.current);
        }
    }

    if (host->situation().currentSeason() != kSeasonWinter) {
        if (lead)
            picture.sprite(L, SPRITES_OVERWORLD, OVERWORLD_IMAGE_DIRECTION_ARROW, sf::IntRect(), cxs, cys,
                           sf::Vector2f(0.0f, 114.0f), lead->heading);
        if (host->situation().difficultyLevel() <= 1) {
            picture.sprite(L, SPRITES_OVERWORLD, OVERWORLD_IMAGE_WIND_INDICATOR, sf::IntRect(), float(W / 2 + 95 * s),
                           float(V / 2 + 118 * s), sf::Vector2f(4.0f, 9.0f), windDirection);
            picture.sprite(L, SPRITES_OVERWORLD, OVERWORLD_IMAGE_TAILWIND, sf::IntRect(), cxs, cys, rimOrigin, windDirection);
            // The two headwind marks stand 38 degrees either side of the direction opposite the
            // tailwind mark: a wind direction of 90 gives -128 and -52, which are 232 and 308,
            // around 270.
            picture.sprite(L, SPRITES_OVERWORLD, OVERWORLD_IMAGE_HEADWIND, sf::IntRect(), cxs, cys, rimOrigin,
                           windDirection - 180.0f - 38.0f);
            picture.sprite(L, SPRITES_OVERWORLD, OVERWORLD_IMAGE_HEADWIND, sf::IntRect(), cxs, cys, rimOrigin,
                           windDirection - 180.0f + 38.0f);
        }
    }
    paintNewItems(*this, target, first);
}

// drawOverlay fills these four rectangles and drawSea leaves water out of them, so both must use
// the same result. At 1280 by 720 and scale 2 the side fills are 390 wide with 500 between them.
// On a screen narrower than 250 scaled pixels the side widths turn negative, which coveredPixels
// allows for.
std::array<sf::IntRect, 4> Overworld::overlayFrame() const {
    const int s = std::max(1, scaleFactor());
    const int W = host && host->windows() ? int(host->windows()->getScreenSize().x) : 0;
    const int V = host && host->mapViewport() ? host->mapViewport()->view.height : 0;
    const int left = (W - 250 * s) / 2, top = (V - 255 * s) / 2;
    // The fills above and below the porthole follow it where it is raised off the screen's foot.
    const int raised = V / 2 + 24 * s - portholeMiddleY(V, s);
    return {sf::IntRect(0, 13 * s, left, V), sf::IntRect(W - left, 13 * s, left, V),
            sf::IntRect(left, 13 * s, W - 2 * left, top + 11 * s - raised),
            sf::IntRect(left, V - top + 16 * s - raised, W - 2 * left, top - 11 * s + raised)};
}

std::vector<int> Overworld::findDiscoveryPointsNear(int tileX, int tileY, int radius) const {
    std::vector<int> found;
    if (!host || !host->worldInstance()) return found;
    const std::vector<TilePoint>& points = host->worldInstance()->discoveryPoints;
    // Compares squared distances in doubles, which avoids both a root and integer overflow. The
    // limit is included: offsets of 72 and 96 give 14400, exactly 120 squared. The results are
    // indices because drawOverlay uses them for the points and the pointer angles alike.
    const double limit = double(radius) * double(radius);
    for (size_t i = 0; i < points.size(); ++i) {
        const double dx = double(points[i].x) - tileX, dy = double(points[i].y) - tileY;
        if (dx * dx + dy * dy <= limit) found.push_back(int(i));
    }
    return found;
}

} // namespace game
