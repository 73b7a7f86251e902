// The binoculars view: what lies within 150 tiles in a 16-degree fan around the lead ship's
// heading, drawn as a panorama over a strip of sea and sky. Computed afresh every frame from the
// world's sector images, so it always shows the coast the fleet would land on.
#include "sea/OverworldBinoculars.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "map/view/Viewport.h"
#include "sea/Overworld.h"
#include "sea/OverworldSectorReader.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// Land met along 300 rays becomes a height and a distance per column, these become shadows on the
// water, and the result is emitted as rectangles and sprites in paint order.
// Overworld::drawBinocularsView runs the stages: cast, smooth the heights, shade, smooth the
// shadows, add the picture, then regroup it if drawing is batched, and paint. The stages share one
// BinocularsColumns, whose heights change unit midway when shading divides them by eight, so each
// stage must run once and in that order. A zero height means no land, and every stage keeps it
// zero.
constexpr double kBinocularsRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int kBinocularsRayTiles = 150;
constexpr int kBinocularsLandPoints = 24;
constexpr int kBinocularsTallClass = 4;

double binocularsSin(double degrees) { return std::sin(degrees * kBinocularsRadiansPerDegree); }

// The height class of a world-image red value; 0 is water.
int binocularsLandClass(int red) {
    // Reds from 128 up fold onto the lower half, so 16 and 144 both give class 4. The division
    // truncates, so reds 1 to 3 and 128 to 131 also come out as 0 and count as water.
    if (red == 0) return 0;
    return red >= 128 ? (red - 128) / 4 : red / 4;
}

int binocularsColumnX(const BinocularsGeometry& g, int k) { return overworldTrunc(g.cx - 150.0 * g.scale + double(g.scale) * k); }

// The fan's 16 degrees spread over 300 columns, so the value rises by one about every 19 columns,
// from hInt at k = 0 to hInt + 15 at k = 299. Shading bands, shore gaps and tree spacing all hang
// on it.
int binocularsColumnG(int k, int hInt) { return overworldTrunc(16.0 * k / 300.0) + hInt; }

} // namespace

int castBinocularsRays(WorldInstance* world, int tx, int ty, double h, BinocularsColumns& columns,
                       std::vector<sf::Vector2i>& points) {
    OverworldSectorReader reader(world);
    for (int k = 0; k < kBinocularsColumns; ++k) {
        columns.heights[size_t(k)] = 0;
        columns.distances[size_t(k)] = 0.0;
        // Headings count from north while cos and sin count from east, hence the -90. Column 0
        // looks 8 degrees left of the heading and column 150 straight along it.
        const double theta = (16.0 * k / 300.0 + h - 8.0 - 90.0) * kBinocularsRadiansPerDegree;
        WorldInstance::pointsOnLine(tx, ty, tx + overworldTrunc(kBinocularsRayTiles * std::cos(theta)),
                                    ty + overworldTrunc(kBinocularsRayTiles * std::sin(theta)), points);
        int land = 0, highest = 0;
        double d = 0.0;
        for (const sf::Vector2i& point : points) {
            // A point past the world's north or west edge is the ordinary end of a ray near the
            // coast of the map, met every frame: it is looked up (and found in no sector) without a line.
            if (!reader.select(point.x, point.y)) break; // land beyond an unloaded sector is not seen
            const int cls = binocularsLandClass(reader.pixel(reader.localX(point.x), reader.localY(point.y)).r);
            if (cls < 1) continue;
            // Only the first land point sets the distance. A land point on the view's own tile
            // measures 0 and leaves d unset, so the next land point sets it.
            if (d == 0.0) d = std::hypot(double(point.x - tx), double(point.y - ty));
            highest = std::max(highest, cls);
            // Water between land points does not reset the count, so islands in a row add up. The
            // class itself does not shape the silhouette: highest only tells whether land was met,
            // and the height comes from d.
            if (++land >= kBinocularsLandPoints || highest >= kBinocularsTallClass) break;
        }
        reader.release();
        if (highest < 1) continue;
        // Nearness fades out at 60 tiles. At d = 30, f is 0.5 and the base is trunc(12.5) = 12;
        // with a wave of 3.4 the height is 8 * 15 = 120. From 60 tiles on only the wave is left.
        const double f = std::min(d / 60.0, 1.0);
        const int hInt = overworldTrunc(h);
        // The ridge line depends on nothing but the whole-degree heading and the column, so it
        // does not flicker from frame to frame while the heading keeps its degree.
        const double wave = 7.0 * binocularsSin(2.0 * (double(hInt) + k + double(k / 8) * (k + 30)));
        int height = 8 * overworldTrunc(wave + overworldTrunc(25.0 * (1.0 - f)));
        // A wave that cancels the base would give 0 or less, and 0 would read as no land. The
        // floor of 8 also survives the later division by eight as 1.
        if (height < 1) height = 8;
        columns.heights[size_t(k)] = height;
        columns.distances[size_t(k)] = d;
    }
    return reader.lookupCount();
}

void smoothBinocularsHeights(std::array<int, kBinocularsColumns>& heights) {
    for (int pass = 0; pass < 4; ++pass)
        for (int k = 0; k < kBinocularsColumns; ++k) {
            // Gaps of open water stay open: a zero is never filled in, though it does pull its
            // neighbours down.
            if (heights[size_t(k)] == 0) continue;
            const int left = k > 0 ? heights[size_t(k - 1)] : 0;
            const int right = k + 1 < kBinocularsColumns ? heights[size_t(k + 1)] : 0;
            // The column's own height is left out of the mean. The left neighbour already holds
            // this pass's value and the right one still the last pass's, so the sweep direction
            // affects the result. Between 0 and 40 a column becomes 20; alone between two gaps it
            // becomes 8.
            heights[size_t(k)] = std::max(8, (left + right) / 2);
        }
}

void computeBinocularsShadows(BinocularsColumns& columns, int hInt, int scale) {
    shadeBinocularsColumns(columns, hInt, scale);
    smoothBinocularsShadows(columns.shadows);
}

void shadeBinocularsColumns(BinocularsColumns& columns, int hInt, int scale) {
    const int s = std::max(1, scale);
    for (int k = 0; k < kBinocularsColumns; ++k) {
        // This overwrites the heights in place, so a second call on the same columns would divide
        // them again.
        const int hk = columns.heights[size_t(k)] / 8;
        columns.heights[size_t(k)] = hk;
        const double d = columns.distances[size_t(k)];
        double shadow;
        // Near land throws a shadow that deepens as it approaches, less a share for its height.
        // With d = 10, hk = 12 and s = 2: ln 10 is 2.30, 1.25 times its square is 6.63, minus 0.54
        // * 6 leaves 3.39. Between 19 and 20 tiles the logarithm is negative and is taken as 0,
        // since squaring would make it positive.
        if (d > 0.0 && d < 20.0) {
            const double log = std::log(20.0 - d);
            shadow = (log < 0.0 ? 0.0 : 1.25 * log * log) - 0.54 * (hk / s);
        } else {
            // Columns without land come here too, with hk = 0, and get the exact 0 that the
            // smoothing skips.
            shadow = 0.6 * hk;
        }
        // Half of every 30 degrees is deepened, which breaks the coast into bands that shift
        // across the view as the ship turns. With hInt = 10 the band starts at column 94, where
        // the value reaches 15.
        if (binocularsColumnG(k, hInt) % 30 >= 15) shadow *= 3.5;
        columns.shadows[size_t(k)] = shadow;
    }
}

void smoothBinocularsShadows(std::array<double, kBinocularsColumns>& shadows) {
    for (int pass = 0; pass < 12; ++pass)
        for (int k = 0; k < kBinocularsColumns; ++k) {
            if (shadows[size_t(k)] == 0.0) continue;
            double sum = 0.0;
            int count = 0;
            // The window is nine columns, cut short at the edges, so column 0 averages five.
            // Landless zeros inside it are counted, which tapers the shadow towards a gap.
            for (int i = std::max(0, k - 4); i <= std::min(kBinocularsColumns - 1, k + 4); ++i) {
                sum += shadows[size_t(i)];
                ++count;
            }
            // The floor keeps a smoothed shadow at least one row deep and lifts negative ones from
            // the shading. A lone 18 among zeros becomes 2 in the first pass and 1 in the next.
            shadows[size_t(k)] = std::max(1.0, sum / count);
        }
}

void addBinocularsPicture(OverworldPicture& picture, const BinocularsGeometry& g, const BinocularsColumns* columns,
                          bool forBatching) {
    const int s = std::max(1, g.scale);
    // The top is the horizon: the sea hangs 150 x scale below it and the sky stands as far above,
    // so both rock together with panelTop.
    const int left = g.cx - 150 * s, top = g.panelTop;
    constexpr uint8_t L = OVERWORLD_LAYER_BINOCULARS;

    // Sea and waves: the wave cells lie 96 x scale apart, as on the sailing map.
    picture.fill(OVERWORLD_LAYER_WATER, sf::IntRect(left, top, 300 * s, 150 * s), g.winter ? 1 : 2);
    const int wave = g.winter ? MAP_IMAGE_WAVES_SHADOW_2 : MAP_IMAGE_WAVES_SHADOW;
    // Shadows and highlights sway by different phases and widths, up to 4 and 1.8 pixels, so they
    // slide against each other.
    const double waveDx = 4.0 * binocularsSin(g.phaseA + 125.0), highlightDx = 1.8 * binocularsSin(g.phaseB);
    for (int r : {0, 96, 192})
        for (int c : {0, 96, 192}) {
            const int X = overworldTrunc(left + double(s) * c), Y = top + s * r;
            picture.sprite(OVERWORLD_LAYER_WAVES, SPRITES_MAP, wave, float(16 * s + overworldTrunc(X + waveDx)), float(16 * s + Y));
            picture.sprite(OVERWORLD_LAYER_WAVES, SPRITES_MAP, MAP_IMAGE_WAVES_HIGHLIGHT_2, float(16 * s + overworldTrunc(X + highlightDx)),
                           float(16 * s + Y));
        }

    // Sky.
    picture.fill(L, sf::IntRect(left, top - 150 * s, 300 * s, 150 * s), 0);
    picture.sprite(L, SPRITES_BINOCULARS, BINOCULARS_IMAGE_SKY_GRADIENT, float(g.cx), float(top - 14 * s));

    if (columns) {
        const int dither = g.winter ? BINOCULARS_IMAGE_SHADOW_DITHER_WINTER : BINOCULARS_IMAGE_SHADOW_DITHER;
        auto ditherOf = [&](int k) {
            const int Lk = columns->heights[size_t(k)];
            const double v = columns->shadows[size_t(k)];
            // The rows grow with both height and shadow. At scale 1, a height of 12 and a shadow
            // of 6 give (18 + 9.6) * 0.7 = 19.32, so 19 rows. Odd and even columns take
            // neighbouring texture columns to keep the pattern.
            const int rows = overworldTrunc(((Lk / s) * 1.5 + 1.6 * v) * 0.7);
            picture.sprite(L, SPRITES_BINOCULARS, dither, sf::IntRect(k % 2, 0, 1, rows), float(binocularsColumnX(g, k) + 3 * s),
                           float(top));
        };
        // Pass 1. A column's dither starts at the horizon three columns to its right, where
        // nothing earlier in the pass lies (silhouettes stand above the horizon, shadows in
        // their own column), so for batching the dithers all go first.
        if (forBatching)
            for (int k = 0; k < kBinocularsColumns; ++k)
                if (columns->heights[size_t(k)] != 0 && columns->shadows[size_t(k)] >= 1.0) ditherOf(k);
        for (int k = 0; k < kBinocularsColumns; ++k) {
            const int Lk = columns->heights[size_t(k)];
            if (Lk == 0) continue;
            const int x = binocularsColumnX(g, k);
            const double v = columns->shadows[size_t(k)];
            picture.fill(L, sf::IntRect(x, top - Lk, s, Lk), 1);
            // A land column can still have a shadow of exactly 0, for instance at 19.5 tiles with
            // a height below the scale, so this is tested apart from the height.
            if (v >= 1.0) {
                if (!forBatching) ditherOf(k);
                picture.fill(L, sf::IntRect(x, top, s, s * overworldTrunc(v)), 1);
            }
        }
        // Pass 2: the shore, its steps and the trees.
        int p = 0;
        for (int k = 0; k < kBinocularsColumns; ++k) {
            const int Lk = columns->heights[size_t(k)];
            const double v = columns->shadows[size_t(k)];
            if (Lk == 0 || v < 1.0) continue;
            const int x = binocularsColumnX(g, k), vs = overworldTrunc(v), gk = binocularsColumnG(k, g.hInt);
            const bool even = gk % 2 == 0;
            // Shallow shores are drawn only on odd degrees, leaving gaps of about 19 columns. The
            // depth is still recorded, so the shore after a gap is compared with its direct
            // neighbour.
            if (v < 6.0 && even) {
                p = vs;
                continue;
            }
            if (v >= 6.0)
                picture.fill(L, sf::IntRect(x, top + s * vs - s, s, 2 * s), 3);
            else
                picture.fill(L, sf::IntRect(x, top + s * vs, s, s), 3);
            // The step goes one row higher when the shadow deepens than when it shrinks. Going
            // from 6 to 8 puts it on row 6, just above the thick shore on rows 7 and 8.
            if (vs != p) picture.fill(L, sf::IntRect(x, p < vs ? top + s * vs - 2 * s : top + s * vs - s, s, s), 2);
            // One column in nine carries trees, and the remainder switches with the degree's
            // parity so the stands do not line up in one even rhythm.
            if (v >= 6.0 && ((even && k % 9 == 1) || (!even && k % 9 == 4))) {
                picture.fill(L, sf::IntRect(x, top + s * vs, s, s), 2);
                picture.fill(L, sf::IntRect(x - 2 * s, top + s * vs - 2 * s, 5 * s, s), 2);
                picture.fill(L, sf::IntRect(x - s, top + s * vs - 2 * s, 3 * s, s), 3);
                // Two steps always exceed n, so a stand has one or two trees. At scale 1 with a
                // height of 12 and vs = 6, n is 14 and step 9, giving trees at j = 0 and 9; q
                // lifts the stand by up to four rows.
                const int t = Lk / s, n = t + vs / 3, step = n / 2 + 2, q = k % 5;
                for (int j = 0; j < n; j += step)
                    picture.sprite(L, SPRITES_BINOCULARS, BINOCULARS_IMAGE_TREES, float(x + 1.2 * j * s),
                                   float(top + s * (10 + j - t - q)));
            }
            p = vs;
        }
    }

    // The glare stays where it is while the sea rocks.
    picture.sprite(L, SPRITES_BINOCULARS, BINOCULARS_IMAGE_GLARE, float(g.cx + 98 * s), float(g.cyBase - 104 * s));
}

namespace {

// What an item covers on the target, as the painter would place it.
sf::FloatRect binocularsItemBounds(const OverworldDrawItem& item, SpriteManager* sprites) {
    if (item.kind == OVERWORLD_FILL)
        return sf::FloatRect(float(item.rect.left), float(item.rect.top), float(item.rect.width), float(item.rect.height));
    // An empty rectangle intersects nothing, so an item without a drawable image never keeps
    // others from being regrouped.
    if (item.kind != OVERWORLD_SPRITE || !sprites || item.index < 0) return sf::FloatRect();
    const std::vector<SpriteRecord*>& group = sprites->groupSprites(item.group);
    if (size_t(item.index) >= group.size() || !group[size_t(item.index)] || !group[size_t(item.index)]->sprite)
        return sf::FloatRect();
    const sf::Sprite& sprite = *group[size_t(item.index)]->sprite;
    // A zero width stands for the sprite's whole texture rectangle. Widths may be negative for
    // mirrored images, hence the abs below.
    const sf::IntRect r = item.rect.width != 0 ? item.rect : sprite.getTextureRect();
    sf::Transformable placed;
    placed.setOrigin(item.ownOrigin ? item.origin : sprite.getOrigin());
    placed.setScale(sprite.getScale());
    placed.setRotation(item.rotation);
    placed.setPosition(item.position);
    return placed.getTransform().transformRect(sf::FloatRect(0.0f, 0.0f, float(std::abs(r.width)), float(std::abs(r.height))));
}

// Items of one key go out in one call: every filled rectangle shares one, a sprite its image.
int binocularsItemKey(const OverworldDrawItem& item) {
    if (item.kind == OVERWORLD_FILL) return 0;
    // The added 1 keeps group 0, index 0 apart from the fills' key 0. Group 2, index 5 gives 1 +
    // 131072 + 5 = 131078.
    return 1 + (int(item.group) << 16) + int(uint16_t(item.index));
}

} // namespace

void arrangeBinocularsRuns(OverworldPicture& picture, size_t first, SpriteManager* sprites) {
    struct Run {
        int key;
        sf::FloatRect area; // the union of its items' bounds
        std::vector<size_t> items;
    };
    std::vector<OverworldDrawItem>& items = picture.items;
    if (first >= items.size()) return;
    std::vector<sf::FloatRect> bounds(items.size() - first);
    std::vector<Run> runs;
    for (size_t i = first; i < items.size(); ++i) {
        const sf::FloatRect area = binocularsItemBounds(items[i], sprites);
        bounds[i - first] = area;
        const int key = binocularsItemKey(items[i]);
        // Walk back over the later runs until one of this key: the item may join it as long as
        // nothing in between overlaps it.
        size_t target = runs.size();
        for (size_t r = runs.size(); r-- > 0;) {
            // The key is compared before the overlap: joining a run of the same key appends the
            // item after that run's others, so their mutual order holds even where they overlap.
            if (runs[r].key == key) {
                target = r;
                break;
            }
            // The union is a cheap first test. It may cover empty space between items, so a hit is
            // confirmed item by item below.
            if (!runs[r].area.intersects(area)) continue;
            bool blocked = false;
            for (size_t j = runs[r].items.size(); j-- > 0;)
                if (bounds[runs[r].items[j] - first].intersects(area)) {
                    blocked = true;
                    break;
                }
            // Leaving target at runs.size() opens a new run at the end, which keeps the item above
            // what it overlaps. A fill, a sprite and a second fill clear of the sprite make two
            // runs; if the second fill touches the sprite, three.
            if (blocked) break;
        }
        if (target == runs.size()) {
            runs.push_back(Run{key, area, {}});
        } else {
            Run& run = runs[target];
            const float l = std::min(run.area.left, area.left), t = std::min(run.area.top, area.top);
            const float r = std::max(run.area.left + run.area.width, area.left + area.width);
            const float b = std::max(run.area.top + run.area.height, area.top + area.height);
            run.area = sf::FloatRect(l, t, r - l, b - t);
        }
        runs[target].items.push_back(i);
    }
    std::vector<OverworldDrawItem> arranged;
    arranged.reserve(items.size() - first);
    for (const Run& run : runs)
        for (size_t i : run.items) arranged.push_back(items[i]);
    // The same items go back into the same slots, so the picture's size and everything before
    // first are unchanged.
    std::copy(arranged.begin(), arranged.end(), items.begin() + std::ptrdiff_t(first));
}

void Overworld::drawBinocularsView(sf::RenderTarget& target) {
    if (!host) return;
    // Marks where this view's items begin, so earlier ones in the picture are neither regrouped
    // nor passed to this paint as its start.
    const size_t first = picture.items.size();
    BinocularsGeometry g;
    g.scale = std::max(1, scaleFactor());
    const int s = g.scale;
    g.cx = host->windows() ? int(host->windows()->getScreenSize().x) / 2 : 0;
    g.cyBase = portholeMiddleY(host->mapViewport() ? host->mapViewport()->view.height : 0, s);
    g.phaseA = seaPhases[0];
    g.phaseB = seaPhases[1];
    g.panelTop = overworldTrunc(g.cyBase + 5.0 * s * binocularsSin(g.phaseB));
    g.winter = host->situation().currentSeason() == kSeasonWinter;

    // The rays need a heading: without a lead ship only sea, sky and glare are drawn.
    BinocularsColumns columns;
    const SShipRepresentation* lead = leadShip();
    if (lead) {
        const double h = normalizeAngle(lead->heading);
        g.hInt = overworldTrunc(h);
        // The view centre is divided by four to get from its own units to tiles.
        castBinocularsRays(host->worldInstance(), overworldTrunc(viewCentre.x / 4.0), overworldTrunc(viewCentre.y / 4.0), h, columns,
                           binocularsPoints);
        // Smoothing relies on the floor of 8 and so has to come before the shadows turn the
        // heights into eighths.
        smoothBinocularsHeights(columns.heights);
        computeBinocularsShadows(columns, g.hInt, s);
    }

    // The geometry copied the phases above, so the advance shows from the next frame on. In winter
    // the phases stand still, and with them the waves and the horizon.
    if (!g.winter) {
        const float dt = host->situation().getFrameTime();
        seaPhases[0] += 100.0f * dt;
        seaPhases[1] += 50.0f * dt;
        for (float& phase : seaPhases)
            if (phase > 360.0f) phase -= 360.0f;
    }

    addBinocularsPicture(picture, g, lead ? &columns : nullptr, batchedDrawing);
    if (batchedDrawing) {
        // Sea and waves are on earlier layers and keep their order; regrouping starts at the first
        // item of the binoculars layer, the sky.
        size_t own = first;
        while (own < picture.items.size() && picture.items[own].layer != OVERWORLD_LAYER_BINOCULARS) ++own;
        arrangeBinocularsRuns(picture, own, host->sprites());
    }
    paintOverworldPicture(target, host->sprites(), host->fontManager(), picture, first, batchedDrawing, &frameDrawCalls);
}

} // namespace game
