// The town screen: the three harbour-town pictures the camera scrolls over, the location
// buttons and the small parts of the town windows.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Generators.h"
#include "PictureDraw.h"

namespace contentgen {
namespace {

using namespace pic;
using Point = std::pair<int, int>;

// ---------------------------------------------------------------- town pictures

struct TownLayout {
    const char* file;
    // Size of the finished picture in pixels. The generator makes its canvas from these two
    // values, and the loops and margin tests in drawTown rely on them, so they have to agree with
    // the canvas passed in.
    int width, height;
    // The sea: an ellipse of water cut into the land.
    int seaX, seaY, seaRx, seaRy;
    Point harbour, tavern, store; // store (0, 0): none
    // Each point is fixed, so drawTown fits something under it: a chimney on a building already
    // there, a boat if the spot is water, or a small house if there is room on land. If none of
    // these fits, nothing is drawn there.
    Point smoke[4];               // chimney tops (where the town's smoke effects sit)
    Point lighthouse;
    // One number drives the coast's wobble, the ground noise and the random placement. Changing it
    // therefore moves the shoreline as well as the houses, and the points above must then be
    // checked against the new coast.
    uint32_t seed;
};

// The sea ellipses run past the picture edge on purpose. In the first entry the water spans about
// x 380 to 1020 in a picture 960 wide, so it reads as a bay open to the right and to the bottom
// rather than a lake.
const TownLayout kTowns[] = {
    {"town/background2.png", 960, 640, 700, 580, 320, 250, {686, 323}, {270, 412}, {913, 320},
     {{63, 444}, {302, 532}, {624, 466}, {814, 232}}, {560, 600}, 11},
    {"town/background3.png", 960, 640, 840, 540, 280, 200, {693, 353}, {118, 578}, {0, 0},
     {{127, 558}, {754, 462}, {238, 374}, {64, 465}}, {930, 380}, 23},
    {"town/background.png", 960, 540, -30, 320, 190, 230, {150, 300}, {262, 409}, {790, 465},
     {{275, 380}, {82, 454}, {819, 356}, {896, 419}}, {60, 90}, 37},
};

// Tests the squared distance from the sea's centre, scaled so that 1.0 is the plain ellipse. The
// wobble stays within 0.11 either way, which moves the shore between about 94% and 105% of the
// radius. The result depends only on the arguments, so every drawing pass sees the same coast, and
// points outside the picture are valid input, which the neighbour tests in drawTown use.
bool isSea(const TownLayout& t, int x, int y) {
    double dx = (x - t.seaX) / double(t.seaRx), dy = (y - t.seaY) / double(t.seaRy);
    // A slightly wavy coast.
    double wobble = 0.06 * std::sin(x * 0.05 + t.seed) + 0.05 * std::sin(y * 0.07);
    return dx * dx + dy * dy < 1.0 + wobble;
}

// A rectangle on the ground in picture coordinates, reaching from y - h down to y. Because y is
// the bottom edge, it can go straight to the drawing calls as the ground line.
struct Lot {
    int x, y, w, h; // footprint, bottom at y
};

// Two lots clash unless they are 6 px apart sideways, or one's top lies 18 px (14 for the roof
// plus 4) below the other's bottom. For a lot at x 100 that is 40 wide, a neighbour at x 145 still
// clashes and one at x 146 is free. Touching the limit exactly counts as free.
bool overlaps(const std::vector<Lot>& lots, const Lot& l) {
    for (const Lot& o : lots)
        if (l.x < o.x + o.w + 6 && o.x < l.x + l.w + 6 && l.y - l.h - 14 < o.y + 4 && o.y - o.h - 14 < l.y + 4) return true;
    return false;
}

// Samples the lot and a small margin on a 4 px grid, which is enough for a coast this smooth and
// much cheaper than testing each pixel. The extra 12 px at the top leave room for the roof. The
// last line keeps the lot inside the picture, with more space at the top than at the other edges.
bool lotOnLand(const TownLayout& t, const Lot& l) {
    for (int x = l.x - 4; x <= l.x + l.w + 4; x += 4)
        for (int y = l.y - l.h - 12; y <= l.y + 6; y += 4)
            if (isSea(t, x, y)) return false;
    return l.x > 4 && l.x + l.w < t.width - 4 && l.y - l.h > 20 && l.y < t.height - 4;
}

void chimney(Canvas& c, int x, int topY, int h) {
    c.fillRect(x, topY, 5, h, DARK);
    c.frameRect(x, topY, 5, h, BLACK);
    // The cap is one pixel wider than the shaft on both sides and comes last, so that it covers
    // the top of the shaft's frame.
    c.fillRect(x - 1, topY, 7, 2, BLACK);
}

// A fishing boat moored off the coast, the top of its stove pipe at (cx, cy): smoke that rises
// over the water comes from its galley.
void smokingBoat(Canvas& c, int cx, int cy) {
    // Everything on the boat hangs from the deck line, 12 px below the pipe top. With cy = 100 the
    // deck is at 112 and the wheelhouse roof at 103, which leaves a pipe of 3 px. drawTown tests
    // for water at the same 12 px offset, so change both together.
    const int deck = cy + 12;
    fillEllipse(c, cx, deck + 2, 17, 4, BLACK);
    fillEllipse(c, cx, deck + 1, 16, 3, LIGHT);
    c.fillRect(cx - 16, deck - 1, 33, 2, BLACK);
    c.fillRect(cx - 14, deck, 29, 1, WHITE);
    // the wheelhouse and the galley's pipe
    c.fillRect(cx - 8, deck - 9, 12, 9, WHITE);
    c.frameRect(cx - 8, deck - 9, 12, 9, BLACK);
    c.fillRect(cx - 6, deck - 7, 3, 3, DARK);
    c.fillRect(cx - 1, deck - 7, 3, 3, DARK);
    c.fillRect(cx - 1, cy, 3, deck - 9 - cy, DARK);
    c.frameRect(cx - 1, cy, 3, deck - 9 - cy, BLACK);
    // a short mast astern with its furled sail
    c.fillRect(cx + 10, deck - 16, 1, 16, BLACK);
    c.fillRect(cx + 7, deck - 12, 7, 2, WHITE);
    c.frameRect(cx + 7, deck - 12, 7, 2, BLACK);
    // ripples along the waterline
    for (int i = -20; i <= 20; i += 4) c.set(cx + i, deck + 7, WHITE);
}

// A house whose chimney top sits at (cx, cy).
void smokingHouse(Canvas& c, int cx, int cy, int w, Grey roof) {
    // The ground line is 34 px under the chimney top, the same offset drawTown uses for the lot it
    // checks beforehand. That lot is 44 wide for a house of 40, so the tested ground is the ground
    // the house covers. The chimney follows the house because it has to stand in front of the
    // roof.
    int baseY = cy + 34;
    drawHouse(c, cx - w / 2, baseY, w, 18, 14, WHITE, roof);
    chimney(c, cx - 2, cy, 10);
}

// Draws from the ground line up, with cx as the middle of the house. Bench and barrel stick out to
// cx - 50 and cx + 52, so the lot reserved in drawTown is 112 wide, not the 72 of the house
// itself. The same routine draws the separate tavern picture, so a change here shows in both.
void tavernBuilding(Canvas& c, int cx, int baseY) {
    drawHouse(c, cx - 36, baseY, 72, 30, 20, WHITE, DARK);
    // timber frame
    for (int x = cx - 30; x < cx + 36; x += 12) c.fillRect(x, baseY - 29, 1, 28, LIGHT);
    c.fillRect(cx - 35, baseY - 16, 70, 1, LIGHT);
    // hanging sign with a mug
    c.fillRect(cx + 36, baseY - 26, 10, 1, BLACK);
    c.fillRect(cx + 38, baseY - 25, 9, 9, WHITE);
    c.frameRect(cx + 38, baseY - 25, 9, 9, BLACK);
    c.fillRect(cx + 40, baseY - 23, 4, 5, DARK);
    c.fillRect(cx + 44, baseY - 22, 1, 3, DARK);
    // benches and a barrel
    c.fillRect(cx - 50, baseY - 4, 10, 2, LIGHT);
    c.frameRect(cx - 50, baseY - 4, 10, 2, BLACK);
    fillEllipse(c, cx + 48, baseY - 4, 4, 4, LIGHT);
    c.fillRect(cx + 44, baseY - 5, 9, 1, BLACK);
}

// The crates start at cx - 44 and the barrel ends at cx + 41, which is why drawTown reserves 48 px
// on each side although the house is only 56 wide.
void storeBuilding(Canvas& c, int cx, int baseY) {
    drawHouse(c, cx - 28, baseY, 56, 24, 16, WHITE, LIGHT);
    // striped awning
    for (int i = 0; i < 60; ++i) {
        // Integer division groups the columns in sixes, so i = 0 to 5 is dark, 6 to 11 white and
        // so on, giving ten stripes over the 60 px awning.
        Grey g = (i / 6) % 2 ? WHITE : DARK;
        c.fillRect(cx - 30 + i, baseY - 14, 1, 4, g);
    }
    c.fillRect(cx - 30, baseY - 10, 60, 1, BLACK);
    // crates and barrels in front
    for (int i = 0; i < 3; ++i) {
        // Crates are 8 px wide at a pitch of 9, which leaves one pixel between them. The brace
        // runs from the top left pixel to the bottom right one, 7 across and 6 down.
        c.fillRect(cx - 44 + i * 9, baseY - 7, 8, 7, LIGHT);
        c.frameRect(cx - 44 + i * 9, baseY - 7, 8, 7, BLACK);
        c.line(cx - 44 + i * 9, baseY - 7, cx - 37 + i * 9, baseY - 1, BLACK);
    }
    fillEllipse(c, cx + 36, baseY - 5, 5, 5, DARK);
    c.fillRect(cx + 31, baseY - 6, 11, 1, BLACK);
}

// h is the height of the tower alone; lamp room and roof add another 18 px. With h = 56 the tip is
// 74 px above baseY, inside the 80 px lot drawTown records. In the separate picture, base 72 and h
// = 48 put the tip at row 6.
void lighthouse(Canvas& c, int cx, int baseY, int h) {
    fillPolygon(c, {{cx - 9, baseY}, {cx - 5, baseY - h}, {cx + 5, baseY - h}, {cx + 9, baseY}}, WHITE);
    for (int y = baseY - h + 8; y < baseY; y += 16) c.fillRect(cx - 9, y, 19, 6, DARK);
    c.fillRect(cx - 7, baseY - h - 10, 15, 10, BLACK);
    c.fillRect(cx - 5, baseY - h - 8, 11, 6, WHITE);
    fillPolygon(c, {{cx - 8, baseY - h - 10}, {cx, baseY - h - 18}, {cx + 8, baseY - h - 10}}, DARK);
    // beams
    c.line(cx + 8, baseY - h - 6, cx + 40, baseY - h - 14, WHITE);
    c.line(cx - 8, baseY - h - 6, cx - 40, baseY - h - 14, WHITE);
}

// A wooden pier from a point on the coast straight into the sea, with ships moored beside it.
void pier(Canvas& c, const TownLayout& t, Point start) {
    // Aims the pier at the centre of the sea, so it leaves the shore roughly at a right angle
    // whatever the coast looks like. The start must not be that centre itself, as the vector is
    // divided by its length.
    double dx = t.seaX - start.first, dy = t.seaY - start.second;
    double len = std::sqrt(dx * dx + dy * dy);
    dx /= len, dy /= len;
    const int length = 120, half = 7;
    double nx = -dy, ny = dx; // across the pier
    // Starts 6 px before the given point, so that the deck overlaps the shore and no gap shows
    // between lane and pier. i runs along the pier and k across it, with the black edge boards at
    // k = -7 and 7.
    for (int i = -6; i < length; ++i)
        for (int k = -half; k <= half; ++k) {
            int x = static_cast<int>(std::lround(start.first + dx * i + nx * k));
            int y = static_cast<int>(std::lround(start.second + dy * i + ny * k));
            Grey g = std::abs(k) == half ? BLACK : (i % 5 == 0 ? DARK : WHITE);
            c.set(x, y, g);
            // Stepping along a slanted pier and rounding to whole pixels skips some of them.
            // Painting the right-hand neighbour too closes those holes.
            c.set(x + 1, y, g);
        }
    // posts on both sides
    for (int i = 4; i < length; i += 16)
        for (int side : {-1, 1}) {
            int x = static_cast<int>(start.first + dx * i + nx * (half + 1) * side);
            int y = static_cast<int>(start.second + dy * i + ny * (half + 1) * side);
            c.fillRect(x - 1, y - 1, 3, 4, BLACK);
        }
    int ex = static_cast<int>(start.first + dx * length), ey = static_cast<int>(start.second + dy * length);
    int mx = static_cast<int>(start.first + dx * length * 0.55), my = static_cast<int>(start.second + dy * length * 0.55);
    // The two ships lie on opposite sides, one at the far end and one 55% of the way out, so they
    // don't cover each other. In the first town the pier starts at (686, 335) and runs almost
    // straight down to (692, 454); the ships are then drawn at (645, 466) and (730, 410). The
    // rowing boat shares the first ship's side but lies closer to the deck.
    drawSailShip(c, ex + static_cast<int>(nx * 48), ey + static_cast<int>(ny * 48) + 10, 64, false);
    drawSailShip(c, mx - static_cast<int>(nx * 42), my - static_cast<int>(ny * 42) + 12, 48, false);
    // a rowing boat
    int bx = mx + static_cast<int>(nx * 30), by = my + static_cast<int>(ny * 30);
    fillEllipse(c, bx, by, 7, 2, LIGHT);
    c.fillRect(bx - 7, by - 2, 15, 1, BLACK);
    c.fillRect(bx - 5, by + 2, 11, 1, BLACK);
}

// A small rock island for a lighthouse standing in the sea.
void rockIsland(Canvas& c, int cx, int cy) {
    fillEllipse(c, cx, cy, 22, 9, BLACK);
    fillEllipse(c, cx, cy - 1, 21, 8, LIGHT);
    // i & 3 gives 0 to 3 for negative i as well, so the specks are lifted by varying amounts and
    // don't form a straight row; i = -18 gives 2.
    for (int i = -18; i <= 18; i += 5) c.set(cx + i, cy + 3 - (i & 3), DARK);
    for (int i = -20; i <= 20; i += 3) c.set(cx + i, cy + 9, WHITE);
}

// Paints from back to front: ground, coast, waves, lanes, fixed buildings, then random houses,
// fields and trees. Each thing that takes up land adds a lot, and the random steps read those lots
// to keep clear, so anything with a fixed place must be drawn and recorded before the first random
// one.
void drawTown(Canvas& c, const TownLayout& t) {
    // One generator serves all random placement, so the result is repeatable with the same
    // standard library. An added or removed draw shifts every later one and rearranges the rest of
    // the town.
    std::mt19937 rng(t.seed);
    // Ground and sea.
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            bool sea = isSea(t, x, y);
            // Looks 10 px away in four directions, which makes a beach about that wide along the
            // shore. Near the picture edge the probes fall outside, which isSea accepts.
            bool nearSea = !sea && (isSea(t, x + 10, y) || isSea(t, x - 10, y) || isSea(t, x, y + 10) || isSea(t, x, y - 10));
            if (sea) {
                // The same probing from the water side, 14 px out. Only this strip gets the
                // lighter dither, so the water looks shallower towards the land.
                bool shallow = !isSea(t, x + 14, y) || !isSea(t, x - 14, y) || !isSea(t, x, y + 14) || !isSea(t, x, y - 14);
                c.set(x, y, DARK);
                if (shallow && ditherOn(x, y, 0.3)) c.set(x, y, LIGHT);
            } else if (nearSea) {
                c.set(x, y, ditherOn(x, y, 0.2) ? LIGHT : WHITE); // sand
            } else {
                c.set(x, y, LIGHT);
                // Meadow texture: short grass strokes and a few flowers.
                double n = noise(x, y, t.seed);
                // A grass stroke grows upwards, because the row above is already painted while the
                // row below would still overwrite it. The two noise limits leave most of the
                // meadow plain.
                if (n < 0.035) c.set(x, y, DARK), c.set(x, y - 1, DARK);
                else if (n > 0.996) c.set(x, y, WHITE);
            }
        }
    // Coast line.
    for (int y = 1; y < t.height - 1; ++y)
        for (int x = 1; x < t.width - 1; ++x)
            if (isSea(t, x, y) && !isSea(t, x, y - 1)) c.set(x, y, BLACK);
    // Waves on the sea.
    for (int y = 0; y < t.height; y += 9)
        for (int x = 0; x < t.width; x += 1)
            if (isSea(t, x, y) && noise(x / 5, y, t.seed + 1) < 0.22) c.set(x, y, WHITE);

    // Ground already taken. It holds more than buildings: lane samples, the pier's landing and the
    // lighthouse are in it too, and overlaps treats them alike.
    std::vector<Lot> lots;
    // Samples of the lane's centre line. Later houses are scattered around them, and fields
    // measure their distance from them.
    std::vector<Point> roadPoints;
    // Roads: cobbled lanes joining the locations.
    std::vector<Point> places = {t.tavern, t.harbour};
    // Lanes join neighbouring entries, so the route is tavern, harbour, store. Without a store a
    // single lane remains.
    if (t.store.first || t.store.second) places.push_back(t.store);
    for (size_t i = 0; i + 1 < places.size(); ++i) {
        Point a = places[i], b = places[i + 1];
        // Taking the longer axis as the step count keeps the straight line's points at most one
        // pixel apart on either axis. Two consecutive places must differ, since the count is a
        // divisor below.
        int steps = std::max(std::abs(b.first - a.first), std::abs(b.second - a.second));
        for (int s = 0; s <= steps; ++s) {
            double f = s / double(steps);
            int x = static_cast<int>(a.first + (b.first - a.first) * f);
            // The sine makes the lane sag by up to 18 px halfway and lets it meet both ends
            // exactly. From (270, 412) to (686, 323) the middle is at (478, 385), and the lane is
            // painted 20 px under that, at 405. The cobble shade depends on the pixel's position,
            // not on the step, so the overlapping 11 x 11 stamps agree with each other.
            int y = static_cast<int>(a.second + (b.second - a.second) * f + 18 * std::sin(f * 3.14159));
            for (int j = -5; j <= 5; ++j)
                for (int k = -5; k <= 5; ++k)
                    if (!isSea(t, x + k, y + j + 20)) c.set(x + k, y + j + 20, ((x + k) / 3 + (y + j) / 3) % 2 ? WHITE : LIGHT);
            if (s % 8 == 0) {
                // The lane covers y + 15 to y + 25 around this sample. Samples come every 8 steps
                // and each lot is 16 wide, so along a mostly level lane the lots overlap and leave
                // no gap for a house.
                lots.push_back({x - 8, y + 28, 16, 4}); // keeps houses off the lane
                roadPoints.push_back({x, y + 20});
            }
        }
    }

    // The harbour.
    pier(c, t, {t.harbour.first, t.harbour.second + 12});
    // Keeps the landing clear. Only the shore end needs this, as lotOnLand already refuses
    // anything that touches the water.
    lots.push_back({t.harbour.first - 30, t.harbour.second + 20, 60, 30});

    // The tavern and the store, centred under their view points.
    tavernBuilding(c, t.tavern.first, t.tavern.second + 30);
    lots.push_back({t.tavern.first - 56, t.tavern.second + 30, 112, 56});
    if (t.store.first || t.store.second) {
        // Keeps a store near the right edge inside the picture. In the first town 913 becomes 910,
        // so the barrel ends at 951 of 960. The lot must use the shifted value too, or it would no
        // longer match the building.
        int sx = std::min(t.store.first, t.width - 50);
        storeBuilding(c, sx, t.store.second + 26);
        lots.push_back({sx - 48, t.store.second + 26, 96, 46});
    }
    // Houses under the chimneys of the smoke effects that stand on land.
    for (const Point& p : t.smoke) {
        // The footprint the small house would have. It is built first but used only if the two
        // cases below don't apply.
        Lot l{p.first - 22, p.second + 34, 44, 50};
        // Smoke rising over the tavern or the store comes out of that building's own chimney.
        bool onBuilding = false;
        for (size_t b = 1; b < lots.size(); ++b)
            if (p.first >= lots[b].x && p.first < lots[b].x + lots[b].w && p.second >= lots[b].y - lots[b].h - 30 && p.second < lots[b].y)
                onBuilding = true;
        // Only the chimney is added, and no lot, since the building has one already. In the third
        // town the smoke at (275, 380) falls in the tavern's range, x 206 to 318 and y 353 to 439
        // with the 30 px allowed above the lot, so it gets a chimney on that roof.
        if (onBuilding) {
            chimney(c, p.first - 2, p.second, 16);
            continue;
        }
        // Tests the boat's deck line, not the smoke point, since the hull is what must float. No
        // lot is recorded, because nothing placed later can stand on water.
        if (isSea(t, p.first, p.second + 12)) {
            smokingBoat(c, p.first, p.second);
            continue;
        }
        if (!lotOnLand(t, l)) continue;
        // The roof shade comes from the position and not from rng, so these houses leave the
        // random sequence alone. For x = 63 the quotient 9 is odd and the roof is dark; for x =
        // 814 it is 116 and the roof is black.
        smokingHouse(c, p.first, p.second, 40, (p.first / 7) % 2 ? DARK : BLACK);
        lots.push_back(l);
    }
    // The rock goes first so that the tower stands on it. In the first two towns the lighthouse
    // point is in the water and gets an island; in the third it is on land and the tower stands
    // directly on the ground.
    if (isSea(t, t.lighthouse.first, t.lighthouse.second)) rockIsland(c, t.lighthouse.first, t.lighthouse.second);
    lighthouse(c, t.lighthouse.first, t.lighthouse.second, 56);
    lots.push_back({t.lighthouse.first - 12, t.lighthouse.second, 24, 80});

    // Houses crowd along the lanes; a few farms stand further out among fenced fields; trees
    // fill the rest of the land.
    std::uniform_int_distribution<int> rx(20, t.width - 60), ry(60, t.height - 10);
    // Offsets from a lane sample, in pixels. About two thirds of the draws fall within 55 px on
    // each axis, so houses are dense at the lane and thin out away from it.
    std::normal_distribution<double> spread(0.0, 55.0);
    auto nearRoad = [&](int x, int y) {
        // Returns a distance in pixels, not a yes or no. With no lane samples it returns the huge
        // start value, which counts as far from any road.
        double best = 1e9;
        for (const Point& p : roadPoints) best = std::min(best, std::hypot(double(x - p.first), double(y - p.second)));
        return best;
    };
    auto house = [&](const Lot& l) {
        // Three walls in four are white and two roofs in three are dark. l.h is not used for the
        // drawing; the sizes come from rng, at most 19 and 15, which together stay below the 42 px
        // that the callers reserve.
        Grey wall = rng() % 4 ? WHITE : LIGHT;
        drawHouse(c, l.x, l.y, l.w, 14 + static_cast<int>(rng() % 6), 10 + static_cast<int>(rng() % 6), wall,
                  rng() % 3 ? DARK : BLACK);
    };
    // Stops at 40 houses or 4000 attempts, so a crowded town with no room left still ends. The
    // check for empty roadPoints comes before the body, where its size is a divisor.
    for (int tries = 0, built = 0; tries < 4000 && built < 40 && !roadPoints.empty(); ++tries) {
        int w = 30 + static_cast<int>(rng() % 20);
        const Point& near = roadPoints[rng() % roadPoints.size()];
        Lot l{near.first + static_cast<int>(spread(rng)) - w / 2, near.second + static_cast<int>(spread(rng)), w, 42};
        // A bad spot is dropped and a fresh one drawn, not shifted. The accepted lot is recorded
        // at once, so the next house already keeps its distance.
        if (!lotOnLand(t, l) || overlaps(lots, l)) continue;
        house(l);
        lots.push_back(l);
        ++built;
    }
    for (int tries = 0, fields = 0; tries < 800 && fields < 6; ++tries) {
        Lot f{rx(rng), ry(rng), 56 + static_cast<int>(rng() % 30), 30 + static_cast<int>(rng() % 14)};
        // Distance is measured from the field's lower left corner only. The 130 px keep farmland
        // outside the built-up strip along the lanes.
        if (!lotOnLand(t, f) || overlaps(lots, f) || nearRoad(f.x, f.y) < 130) continue;
        int top = f.y - f.h;
        // Picks the direction of the furrows. Every third line is dark, and the ground between
        // them alternates between light and white with the number of fields placed so far.
        bool rowsAcross = rng() % 2;
        for (int y = top; y < f.y; ++y)
            for (int x = f.x; x < f.x + f.w; ++x)
                c.set(x, y, ((rowsAcross ? y : x) % 3 == 0) ? DARK : (fields % 2 ? WHITE : LIGHT));
        // The fence lies one pixel outside the crop so that it hides no furrow. Posts rise above
        // the upper side only.
        c.frameRect(f.x - 1, top - 1, f.w + 2, f.h + 2, BLACK);
        for (int x = f.x - 1; x <= f.x + f.w; x += 6) c.fillRect(x, top - 3, 1, 3, BLACK);
        Lot farm{f.x + f.w + 8, f.y, 30, 42};
        // The farmhouse is optional: if the spot 8 px to the right is wet or taken, the field
        // stays without one. Those 8 px exceed the 6 px gap that overlaps demands, so field and
        // farm don't clash.
        if (lotOnLand(t, farm) && !overlaps(lots, farm)) {
            house(farm);
            lots.push_back(farm);
        }
        lots.push_back(f);
        ++fields;
    }
    for (int tries = 0; tries < 3000; ++tries) {
        // Trees come last and take what is left. There is no target number, just 3000 attempts, so
        // open land ends up with more of them.
        Lot l{rx(rng), ry(rng), 14, 26};
        if (!lotOnLand(t, l) || overlaps(lots, l)) continue;
        if (rng() % 2) drawPine(c, l.x + 7, l.y, 24 + static_cast<int>(rng() % 10), DARK);
        else drawLeafTree(c, l.x + 7, l.y, 6 + static_cast<int>(rng() % 3), DARK);
        // Records a narrower lot than the one tested, so that trees can stand closer together. Two
        // at the same height may be 17 px apart, where the full 14 px width would demand 20.
        lots.push_back({l.x + 3, l.y, 8, 20});
    }
}

// ---------------------------------------------------------------- buttons and parts

// The 44 x 45 location buttons: a bevelled face with a picture.
Canvas bigButton(const std::function<void(Canvas&)>& picture, bool outlined = false) {
    Canvas c(44, 45);
    buttonFace(c, 0, 0, 44, 45, WHITE);
    // The picture gets its own canvas so that an outline follows the drawing and not the button
    // face. Pictures that need an outline around only some of their parts call outline themselves
    // and leave the flag off.
    Canvas p(44, 45);
    picture(p);
    if (outlined) outline(p, BLACK);
    blit(c, p, 0, 0);
    return c;
}

// Fills the box from (x, y) to (x + w, y + h) with the tip halfway down. With w = 5 and h = 8 a
// right arrow has its tip at (x + 5, y + 4). An even h puts the tip exactly in the middle.
void arrow(Canvas& c, int x, int y, int w, int h, bool right, Grey g) {
    if (right) fillPolygon(c, {{x, y}, {x + w, y + h / 2}, {x, y + h}}, g);
    else fillPolygon(c, {{x + w, y}, {x, y + h / 2}, {x + w, y + h}}, g);
}

// A small square button with a face and a symbol.
Canvas smallButton(int w, int h, const std::function<void(Canvas&)>& symbol) {
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    // Unlike bigButton, the symbol is drawn straight onto the face, so its callback must paint
    // only the symbol's own pixels.
    buttonFace(c, 0, 0, w, h, LIGHT);
    symbol(c);
    return c;
}

// A store category tab, 34 x 18, with a little picture.
Canvas storeTab(bool active, const std::function<void(Canvas&, Grey)>& picture) {
    Canvas c(34, 18);
    // The face and the picture's shade are chosen as opposites, black on white or white on dark,
    // so one drawing routine serves both states.
    Grey face = active ? WHITE : DARK;
    c.fillRect(1, 1, 32, 17, face);
    c.fillRect(1, 0, 32, 1, BLACK);
    c.fillRect(0, 1, 1, 17, BLACK);
    c.fillRect(33, 1, 1, 17, BLACK);
    // Only an inactive tab is closed at the bottom. The active one stays open, so it seems to run
    // into the panel beneath it.
    if (!active) c.fillRect(0, 17, 34, 1, BLACK);
    else c.fillRect(1, 1, 32, 1, WHITE);
    picture(c, active ? BLACK : WHITE);
    return c;
}


// All measures are units times scale: the figure is 19 units tall and 18 wide at the shoulders. At
// scale 2 with top = 4 it ends at row 42, which fits the 46 px high portrait silhouette.
void personBust(Canvas& c, int cx, int top, int scale, Grey body) {
    fillEllipse(c, cx, top + 5 * scale, 4 * scale, 4 * scale, body);
    fillPolygon(c, {{cx - 9 * scale, top + 19 * scale}, {cx - 6 * scale, top + 10 * scale}, {cx + 6 * scale, top + 10 * scale},
                    {cx + 9 * scale, top + 19 * scale}},
                body);
}

// Sky with a cloud over the sea, behind the ship pictures.
Canvas seaView(int w, int h, int horizon, uint32_t seed) {
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    // Sky fills the rows above horizon and water the rest, so horizon must lie between 0 and h.
    // The waves use seed + 1, so they don't repeat the cloud's pattern.
    c.fillRect(0, 0, w, horizon, WHITE);
    drawCloud(c, w / 4, horizon / 3, w / 4, horizon / 3, LIGHT, seed);
    c.fillRect(0, horizon, w, h - horizon, DARK);
    drawWaves(c, 0, horizon, w, h - horizon, seed + 1);
    return c;
}

Canvas bar(int w, int h, int filledPercent) {
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    c.fillRect(0, 0, w, h, BLACK);
    c.fillRect(1, 1, w - 2, h - 2, WHITE);
    // Multiplies before dividing to keep the precision. A 100 px bar at 50 percent gives 98 * 50 /
    // 100 = 49 filled pixels. Values from 0 to 100 keep the fill inside the frame.
    int f = (w - 2) * filledPercent / 100;
    c.fillRect(1, 1, f, h - 2, DARK);
    c.fillRect(1, 1, f, 1, LIGHT);
    return c;
}

Canvas mapPicture(int w, int h, bool bordersOnly, uint32_t seed) {
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    // Three islands on a sea; the towns sit on them.
    struct Island { int x, y, rx, ry; };
    // Places and radii are fractions of the picture, so the layout is the same at any size. At 220
    // x 140 the first island is centred on (55, 46) with radii 36 and 28. Pictures under 7 px in
    // either direction would give a radius of zero, which land divides by.
    const Island islands[] = {{w / 4, h / 3, w / 6, h / 5}, {w * 2 / 3, h / 4, w / 7, h / 7}, {w * 3 / 5, h * 2 / 3, w / 5, h / 6}};
    auto land = [&](int x, int y) {
        for (const Island& i : islands) {
            double dx = (x - i.x) / double(i.rx), dy = (y - i.y) / double(i.ry);
            // Noise is read per 6 x 6 block, so the coast gets notches instead of single stray
            // pixels. The noise depends only on position and seed, so repeated questions about one
            // pixel agree.
            if (dx * dx + dy * dy < 1.0 + 0.25 * (noise(x / 6, y / 6, seed) - 0.5)) return true;
        }
        return false;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool l = land(x, y);
            // An edge is a land pixel with water on at least one of its four sides, so the border
            // line lies inside the island and adds nothing to its size.
            bool edge = l && (!land(x + 1, y) || !land(x - 1, y) || !land(x, y + 1) || !land(x, y - 1));
            // Pixels off the border stay untouched here, so that the result can be laid over the
            // full map.
            if (bordersOnly) {
                if (edge) c.set(x, y, BLACK);
            } else if (edge) c.set(x, y, BLACK);
            else if (l) c.set(x, y, ditherOn(x, y, 0.15) ? DARK : LIGHT);
            else c.set(x, y, ditherOn(x, y, 0.1) ? DARK : WHITE);
        }
    if (!bordersOnly) {
        c.frameRect(0, 0, w, h, BLACK);
        c.frameRect(2, 2, w - 4, h - 4, DARK);
        // dotted routes between the islands
        for (int i = 0; i < 3; ++i) {
            const Island& a = islands[i];
            const Island& b = islands[(i + 1) % 3];
            for (int s = 0; s < 60; s += 2) {
                int x = a.x + (b.x - a.x) * s / 60, y = a.y + (b.y - a.y) * s / 60;
                // Routes run from centre to centre but are dotted only over water, so they seem to
                // start at the coasts. The modulo above joins the last island back to the first.
                if (!land(x, y)) c.set(x, y, BLACK);
            }
        }
    }
    return c;
}

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(town_images) {
    using namespace contentgen;
    using namespace contentgen::pic;
    // All pictures below are written with this one sheet name. The blocks and lambdas are
    // independent, so their order matters only inside each one, where later shapes cover earlier
    // ones.
    const std::string sheet = "town";

    for (const TownLayout& t : kTowns) {
        Canvas c(static_cast<unsigned>(t.width), static_cast<unsigned>(t.height));
        drawTown(c, t);
        out.write(c, t.file, sheet);
    }

    // Location pictures.
    {
        Canvas c(200, 120); // frame around the town's arrival picture
        c.frameRect(0, 0, 200, 120, BLACK);
        c.frameRect(1, 1, 198, 118, WHITE);
        c.frameRect(2, 2, 196, 116, DARK);
        c.frameRect(3, 3, 194, 114, BLACK);
        for (int x = 6; x < 194; x += 6) c.set(x, 1, BLACK), c.set(x, 118, BLACK);
        for (int y = 6; y < 114; y += 6) c.set(1, y, BLACK), c.set(198, y, BLACK);
        // The first corner is spelled out as a pair to settle the type of the list; the rest can
        // then be plain braces. The corner blocks come last to cover the joints of the four
        // frames.
        for (auto [x, y] : {std::pair{0, 0}, {192, 0}, {0, 112}, {192, 112}}) {
            c.fillRect(x, y, 8, 8, DARK);
            c.frameRect(x, y, 8, 8, BLACK);
            c.set(x + 3, y + 3, WHITE), c.set(x + 4, y + 4, WHITE);
        }
        out.write(c, "town/intro_border.png", sheet);
    }
    {
        Canvas c(96, 64);
        tavernBuilding(c, 44, 60);
        out.write(c, "town/tavern.png", sheet);
    }
    {
        Canvas c(40, 80);
        c.fillRect(4, 72, 32, 8, DARK);
        c.frameRect(4, 72, 32, 8, BLACK);
        lighthouse(c, 20, 72, 48);
        out.write(c, "town/lighthouse.png", sheet);
    }
    {
        Canvas c(96, 56);
        c.fillRect(0, 40, 96, 16, DARK);
        drawWaves(c, 0, 40, 96, 16, 3);
        c.fillRect(0, 36, 40, 6, LIGHT);
        c.frameRect(0, 36, 40, 6, BLACK);
        // The piles come after the waves so that they stand in front of the water.
        for (int x = 4; x < 40; x += 8) c.fillRect(x, 42, 2, 10, BLACK);
        drawSailShip(c, 66, 46, 40, false);
        out.write(c, "town/port.png", sheet);
    }
    {
        Canvas c(220, 64);
        c.fillRect(2, 2, 216, 60, WHITE);
        c.frameRect(1, 1, 218, 62, BLACK);
        c.frameRect(3, 3, 214, 58, LIGHT);
        for (auto [x, y] : {std::pair{0, 0}, {216, 0}, {0, 60}, {216, 60}}) c.fillRect(x, y, 4, 4, DARK);
        out.write(c, "town/message_bg.png", sheet);
    }
    {
        Canvas c(72, 56);
        storeBuilding(c, 36, 54);
        out.write(c, "town/supplystore.png", sheet);
    }
    {
        Canvas c(56, 48);
        drawHouse(c, 8, 46, 40, 20, 16, WHITE, DARK);
        chimney(c, 34, 10, 10);
        out.write(c, "town/house1.png", sheet);
        Canvas d(48, 56);
        drawHouse(d, 6, 54, 36, 28, 16, WHITE, BLACK);
        d.fillRect(20, 40, 8, 2, LIGHT); // flower box
        out.write(d, "town/house2.png", sheet);
    }

    // Location buttons, 44 x 45.
    out.write(bigButton([](Canvas& c) { // docks: pier and ship
                  c.fillRect(3, 30, 38, 11, DARK);
                  drawWaves(c, 3, 30, 38, 11, 5);
                  c.fillRect(3, 28, 16, 4, LIGHT);
                  c.frameRect(3, 28, 16, 4, BLACK);
                  c.fillRect(6, 32, 2, 7, BLACK);
                  c.fillRect(14, 32, 2, 7, BLACK);
                  drawSailShip(c, 28, 33, 22, false);
              }),
              "town/docks_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // schedule: a timetable sheet
                  c.fillRect(10, 6, 24, 32, WHITE);
                  c.frameRect(10, 6, 24, 32, BLACK);
                  for (int y = 12; y < 36; y += 5) {
                      c.fillRect(13, y, 6, 2, DARK);
                      c.fillRect(21, y, 10, 1, BLACK);
                  }
                  drawSailShip(c, 30, 40, 12, true);
              }),
              "town/schedule_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // shipwright: hull on stocks with a hammer
                  fillPolygon(c, {{6, 22}, {38, 22}, {33, 32}, {11, 32}}, LIGHT);
                  for (int x = 8; x < 38; x += 5) c.fillRect(x, 22, 1, 10, BLACK);
                  c.frameRect(6, 22, 33, 1, BLACK);
                  c.fillRect(10, 32, 3, 8, BLACK);
                  c.fillRect(31, 32, 3, 8, BLACK);
                  thickLine(c, 24, 18, 32, 6, 2, DARK);
                  c.fillRect(28, 4, 8, 5, BLACK);
              }),
              "town/shipwright_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // tavern: a mug of ale
                  c.fillRect(12, 12, 16, 24, LIGHT);
                  c.fillRect(12, 10, 16, 5, WHITE);
                  fillEllipse(c, 14, 9, 3, 2, WHITE);
                  fillEllipse(c, 22, 9, 4, 3, WHITE);
                  c.frameRect(28, 16, 6, 14, BLACK);
                  c.frameRect(29, 17, 4, 12, BLACK);
                  c.frameRect(12, 12, 16, 24, BLACK);
                  for (int y = 16; y < 34; y += 6) c.fillRect(12, y, 16, 1, DARK);
              }),
              "town/tavern_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // store: a sack and a barrel
                  fillPolygon(c, {{8, 38}, {6, 24}, {12, 14}, {18, 14}, {24, 24}, {22, 38}}, LIGHT);
                  c.fillRect(11, 12, 8, 3, BLACK);
                  fillEllipse(c, 31, 30, 7, 9, DARK);
                  c.fillRect(24, 24, 15, 1, BLACK);
                  c.fillRect(24, 35, 15, 1, BLACK);
                  c.line(13, 24, 17, 30, BLACK);
                  c.line(17, 24, 13, 30, BLACK);
              }),
              "town/supplystore_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // harbour: an anchor
                  c.fillRect(21, 8, 3, 26, BLACK);
                  c.frameRect(19, 4, 7, 5, BLACK);
                  c.fillRect(14, 12, 17, 2, BLACK);
                  for (int x = -12; x <= 12; ++x) {
                      int y = 34 - static_cast<int>(std::sqrt(144.0 - x * x) * 0.5);
                      c.fillRect(22 + x, y, 1, 3, BLACK);
                  }
                  arrow(c, 8, 24, 5, 8, false, BLACK);
                  arrow(c, 31, 24, 5, 8, true, BLACK);
              }),
              "town/harbour_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // sail out: ship on waves heading right
                  c.fillRect(3, 32, 38, 9, DARK);
                  drawWaves(c, 3, 32, 38, 9, 8);
                  drawSailShip(c, 22, 35, 24, true);
                  arrow(c, 34, 8, 5, 8, true, BLACK);
              }),
              "town/sailout_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // travel: ship with a dotted course
                  // x % 7 scatters the dots between rows 30 and 36: x = 6, 9 and 12 give rows 30,
                  // 34 and 31.
                  for (int x = 6; x < 38; x += 3) c.set(x, 36 - (x % 7), BLACK);
                  drawSailShip(c, 22, 30, 22, true);
                  fillEllipse(c, 36, 34, 3, 3, DARK);
              }),
              "town/travel_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // map: folded chart
                  fillPolygon(c, {{6, 10}, {16, 7}, {28, 10}, {38, 7}, {38, 36}, {28, 39}, {16, 36}, {6, 39}}, WHITE);
                  c.line(16, 7, 16, 36, LIGHT);
                  c.line(28, 10, 28, 39, LIGHT);
                  fillEllipse(c, 20, 22, 6, 5, LIGHT);
                  c.line(30, 16, 34, 20, BLACK);
                  c.line(34, 16, 30, 20, BLACK);
                  c.line(6, 10, 16, 7, BLACK), c.line(16, 7, 28, 10, BLACK), c.line(28, 10, 38, 7, BLACK);
                  c.line(6, 39, 16, 36, BLACK), c.line(16, 36, 28, 39, BLACK), c.line(28, 39, 38, 36, BLACK);
                  c.line(6, 10, 6, 39, BLACK), c.line(38, 7, 38, 36, BLACK);
              }),
              "town/map_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // quests: a book with a bookmark
                  c.fillRect(9, 8, 26, 30, DARK);
                  c.frameRect(9, 8, 26, 30, BLACK);
                  c.fillRect(12, 10, 21, 26, WHITE);
                  c.fillRect(21, 10, 1, 26, LIGHT);
                  for (int y = 14; y < 34; y += 4) c.fillRect(14, y, 5, 1, BLACK), c.fillRect(24, y, 7, 1, BLACK);
                  c.fillRect(28, 6, 3, 10, LIGHT);
              }),
              "town/quests_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // party: three heads
                  personBust(c, 12, 12, 1, LIGHT);
                  personBust(c, 32, 12, 1, LIGHT);
                  // Outlines the two rear heads before the front one exists, so their line passes
                  // behind it. The flag passed to bigButton then runs outline again on the
                  // finished group.
                  outline(c, BLACK);
                  personBust(c, 22, 17, 1, DARK);
              }, true),
              "town/party_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // pass season: hourglass
                  fillPolygon(c, {{12, 8}, {32, 8}, {22, 22}}, LIGHT);
                  fillPolygon(c, {{22, 22}, {32, 36}, {12, 36}}, WHITE);
                  fillPolygon(c, {{17, 30}, {27, 30}, {30, 35}, {14, 35}}, LIGHT);
                  c.line(12, 8, 22, 22, BLACK), c.line(32, 8, 22, 22, BLACK);
                  c.line(12, 36, 22, 22, BLACK), c.line(32, 36, 22, 22, BLACK);
                  c.fillRect(9, 6, 26, 2, DARK);
                  c.fillRect(9, 36, 26, 2, DARK);
                  c.fillRect(22, 22, 1, 8, LIGHT);
              }),
              "town/pass_season_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // hire: a figure with a plus
                  personBust(c, 18, 14, 1, DARK);
                  // Runs before the plus is drawn, so the plus keeps its plain bars, 3 px thick.
                  outline(c, BLACK);
                  c.fillRect(30, 12, 3, 11, BLACK);
                  c.fillRect(26, 16, 11, 3, BLACK);
              }),
              "town/hire_button.png", sheet);
    out.write(bigButton([](Canvas& c) { // dialog: two speech bubbles
                  fillEllipse(c, 28, 27, 10, 7, LIGHT);
                  fillPolygon(c, {{32, 32}, {36, 31}, {38, 39}}, LIGHT);
                  // Only the rear bubble is outlined this way. The front one makes its own border
                  // from a black shape with a slightly smaller white one on top, which also covers
                  // the part of the rear bubble behind it.
                  outline(c, BLACK);
                  fillEllipse(c, 16, 15, 11, 8, BLACK);
                  fillEllipse(c, 16, 15, 10, 7, WHITE);
                  fillPolygon(c, {{10, 21}, {14, 22}, {7, 29}}, BLACK);
                  fillPolygon(c, {{11, 21}, {13, 21}, {9, 26}}, WHITE);
                  for (int x = 10; x <= 22; x += 4) c.set(x, 15, BLACK);
                  for (int x = 24; x <= 32; x += 4) c.set(x, 28, BLACK);
              }),
              "town/dialog_button.png", sheet);
    out.write(bigButton([](Canvas&) {}), "town/emptybutton.png", sheet);
    {
        Canvas c(44, 45); // laid over a disabled button
        // Only the checker is painted on the new canvas, so the button beneath stays partly
        // visible.
        checker(c, 0, 0, 44, 45, BLACK);
        out.write(c, "town/button_grayed_out.png", sheet);
    }

    // Character creation and small arrows.
    out.write(smallButton(15, 14, [](Canvas& c) { // dice
                  c.fillRect(3, 3, 9, 8, WHITE);
                  c.frameRect(3, 3, 9, 8, BLACK);
                  c.set(5, 5, BLACK), c.set(7, 7, BLACK), c.set(9, 8, BLACK);
              }),
              "town/randomize_button.png", sheet);
    out.write(smallButton(16, 14, [](Canvas& c) { arrow(c, 6, 3, 4, 7, true, BLACK); }), "town/choose_button.png", sheet);
    out.write(smallButton(9, 11, [](Canvas& c) {
                  c.fillRect(2, 5, 5, 1, BLACK);
                  c.fillRect(4, 3, 1, 5, BLACK);
              }),
              "town/plus.png", sheet);
    out.write(smallButton(9, 11, [](Canvas& c) { c.fillRect(2, 5, 5, 1, BLACK); }), "town/minus.png", sheet);
    out.write(smallButton(9, 11, [](Canvas& c) { arrow(c, 3, 3, 3, 5, true, BLACK); }), "town/hire_next.png", sheet);
    out.write(smallButton(9, 11, [](Canvas& c) { arrow(c, 3, 3, 3, 5, false, BLACK); }), "town/hire_prev.png", sheet);
    {
        Canvas r(9, 9), l(9, 9);
        arrow(r, 2, 0, 5, 8, true, BLACK);
        // Cuts a smaller triangle out of the solid one, which leaves a hollow arrow. The left
        // arrow's cut starts at x = 4 instead of 3 so that the two are mirror images.
        arrow(r, 3, 2, 2, 4, true, CLEAR);
        arrow(l, 2, 0, 5, 8, false, BLACK);
        arrow(l, 4, 2, 2, 4, false, CLEAR);
        out.write(r, "town/arrow_right.png", sheet);
        out.write(l, "town/arrow_left.png", sheet);
    }
    out.write(smallButton(16, 14, [](Canvas& c) { arrow(c, 5, 3, 6, 7, true, BLACK); }), "town/arrow_right_filled.png", sheet);
    out.write(smallButton(16, 14, [](Canvas& c) { arrow(c, 5, 3, 6, 7, false, BLACK); }), "town/arrow_left_filled.png", sheet);
    out.write(smallButton(16, 14, [](Canvas& c) {
                  arrow(c, 2, 3, 5, 7, false, BLACK);
                  arrow(c, 8, 3, 5, 7, false, BLACK);
              }),
              "town/add_all.png", sheet);
    out.write(smallButton(16, 14, [](Canvas& c) {
                  arrow(c, 3, 3, 5, 7, true, BLACK);
                  arrow(c, 9, 3, 5, 7, true, BLACK);
              }),
              "town/remove_all.png", sheet);

    // Store category tabs.
    auto toolsPic = [](Canvas& c, Grey g) {
        // The tab pictures use only the shade they are given, since storeTab picks it to stand out
        // from the face. They also stay above row 17, where an inactive tab has its bottom line.
        thickLine(c, 10, 13, 20, 4, 1, g);
        c.fillRect(17, 2, 6, 4, g);
    };
    auto weaponsPic = [](Canvas& c, Grey g) {
        c.line(10, 14, 22, 3, g);
        c.line(11, 14, 23, 3, g);
        c.line(11, 9, 15, 13, g);
    };
    auto consumablesPic = [](Canvas& c, Grey g) {
        fillEllipse(c, 17, 10, 7, 4, g);
        c.fillRect(10, 14, 15, 1, g);
    };
    auto miscPic = [](Canvas& c, Grey g) {
        c.frameRect(11, 4, 12, 10, g);
        c.fillRect(11, 8, 12, 1, g);
        c.fillRect(16, 7, 2, 3, g);
    };
    auto armorPic = [](Canvas& c, Grey g) {
        fillPolygon(c, {{11, 4}, {23, 4}, {23, 9}, {17, 15}, {11, 9}}, g);
    };
    // Each lambda has a type of its own, so std::function is needed to keep them in one array. The
    // first member becomes part of the file name.
    const std::pair<const char*, std::function<void(Canvas&, Grey)>> tabs[] = {
        {"tools", toolsPic}, {"weapons", weaponsPic}, {"consumables", consumablesPic}, {"misc", miscPic}, {"armor", armorPic}};
    // Inside this loop pic means the drawing function and hides the namespace of that name.
    for (const auto& [name, pic] : tabs) {
        out.write(storeTab(true, pic), std::string("town/store_") + name + "_button_active.png", sheet);
        out.write(storeTab(false, pic), std::string("town/store_") + name + "_button_inactive.png", sheet);
    }
    {
        Canvas c(5, 5);
        fillPolygon(c, {{0, 0}, {5, 0}, {2, 4}}, BLACK);
        // Sets the tip explicitly, so that it is there however the polygon fill treats its lowest
        // point.
        c.fillRect(2, 4, 1, 1, BLACK);
        out.write(c, "town/store_category_indicator.png", sheet);
    }
    {
        Canvas c(9, 9); // coin
        fillEllipse(c, 4, 4, 4, 4, BLACK);
        fillEllipse(c, 4, 4, 3, 3, WHITE);
        c.fillRect(4, 2, 1, 5, LIGHT);
        c.fillRect(3, 3, 3, 1, LIGHT);
        c.fillRect(3, 5, 3, 1, LIGHT);
        out.write(c, "town/buy_icon.png", sheet);
    }
    {
        Canvas c(56, 56); // the merchant
        c.fillRect(0, 0, 56, 56, DARK);
        checker(c, 0, 0, 56, 56, BLACK);
        fillEllipse(c, 28, 24, 12, 14, WHITE);
        fillPolygon(c, {{6, 56}, {12, 42}, {44, 42}, {50, 56}}, LIGHT);
        // The hat goes over the top of the head, which reaches up to row 10, so it must follow the
        // face. Likewise the mouth is drawn after the beard.
        c.fillRect(14, 10, 28, 4, BLACK); // hat brim
        c.fillRect(18, 3, 20, 8, BLACK);
        c.fillRect(22, 22, 3, 2, BLACK), c.fillRect(32, 22, 3, 2, BLACK);
        fillPolygon(c, {{20, 30}, {36, 30}, {34, 40}, {28, 42}, {22, 40}}, LIGHT); // beard
        c.fillRect(25, 32, 6, 1, BLACK);
        c.frameRect(0, 0, 56, 56, BLACK);
        out.write(c, "town/store_face.png", sheet);
    }

    // Harbour and ship parts.
    {
        Canvas c = seaView(96, 40, 24, 2);
        c.frameRect(0, 0, 96, 40, BLACK);
        out.write(c, "town/harbour_ship_bg.png", sheet);
    }
    {
        Canvas c(120, 12);
        c.fillRect(0, 0, 120, 12, DARK);
        c.frameRect(0, 0, 120, 12, BLACK);
        c.fillRect(2, 2, 116, 1, LIGHT);
        out.write(c, "town/small_title_border.png", sheet);
        Canvas f(140, 16);
        // The points at (132, 8) and (8, 8) cut a notch 8 px deep into each end, like a ribbon.
        // The two lines start at 10 and end at 129, clear of the notches.
        fillPolygon(f, {{0, 0}, {140, 0}, {132, 8}, {140, 16}, {0, 16}, {8, 8}}, DARK);
        f.fillRect(10, 2, 120, 1, LIGHT);
        f.fillRect(10, 13, 120, 1, BLACK);
        out.write(f, "town/harbour_fleet_title.png", sheet);
    }
    {
        Canvas c(120, 3);
        c.fillRect(0, 0, 120, 1, DARK);
        c.fillRect(0, 1, 120, 1, WHITE);
        c.fillRect(0, 2, 120, 1, DARK);
        out.write(c, "town/harbour_separator_line.png", sheet);
        Canvas h(120, 1);
        for (int x = 0; x < 120; x += 2) h.set(x, 0, DARK);
        out.write(h, "town/harbour_hor_line.png", sheet);
        Canvas v(1, 120);
        for (int y = 0; y < 120; y += 2) v.set(0, y, DARK);
        out.write(v, "town/tavern_vertical_line.png", sheet);
        Canvas hl(240, 4);
        hl.fillRect(0, 0, 240, 1, BLACK);
        hl.fillRect(0, 1, 240, 2, DARK);
        hl.fillRect(0, 3, 240, 1, BLACK);
        for (int x = 0; x < 240; x += 8) hl.set(x + 3, 1, WHITE);
        out.write(hl, "town/charcreation_bg_header_line.png", sheet);
    }
    {
        Canvas c(20, 20);
        // Three rings leave the inner 14 x 14 pixels unpainted, so that an icon can show through.
        c.frameRect(0, 0, 20, 20, BLACK);
        c.frameRect(1, 1, 18, 18, WHITE);
        c.frameRect(2, 2, 16, 16, BLACK);
        out.write(c, "town/location_icon_border.png", sheet);
        Canvas a(11, 11);
        fillEllipse(a, 5, 5, 5, 5, BLACK);
        fillEllipse(a, 5, 5, 4, 4, WHITE);
        fillEllipse(a, 5, 5, 2, 2, DARK);
        out.write(a, "town/active_town_circle.png", sheet);
        Canvas t(12, 12);
        drawSailShip(t, 6, 10, 10, true);
        out.write(t, "town/travel_icon.png", sheet);
        Canvas d(18, 14);
        drawSailShip(d, 9, 12, 14, true);
        out.write(d, "town/docks_ship_icon.png", sheet);
        Canvas k(8, 8);
        k.fillRect(0, 0, 8, 2, BLACK);
        k.fillRect(0, 0, 2, 8, BLACK);
        k.set(3, 3, DARK);
        out.write(k, "town/townchat_corner.png", sheet);
    }
    out.write(mapPicture(220, 140, false, 5), "town/schedules_map.png", sheet);
    out.write(mapPicture(320, 200, false, 9), "town/travel/travelmap.png", sheet);
    // Must keep the size and seed of the travel map above, because both decide the coastline;
    // otherwise the borders would not lie on its islands.
    out.write(mapPicture(320, 200, true, 9), "town/travel/travelmap_justborders.png", sheet);

    // Shipwright.
    for (int sel = 0; sel < 2; ++sel)
        for (int side = 0; side < 2; ++side) {
            Canvas c(64, 16);
            Grey face = sel ? WHITE : DARK;
            c.fillRect(1, 1, 62, 15, face);
            c.fillRect(1, 0, 62, 1, BLACK);
            c.fillRect(0, 1, 1, 15, BLACK);
            c.fillRect(63, 1, 1, 15, BLACK);
            // Same rule as for the store tabs: only the tab that is not selected gets a closing
            // line at the bottom.
            if (!sel) c.fillRect(0, 15, 64, 1, BLACK);
            if (side == 0) drawSailShip(c, 32, 13, 16, false); // build a new hull
            else {
                c.fillRect(24, 3, 16, 9, sel ? LIGHT : WHITE); // upgrade the sails
                c.frameRect(24, 3, 16, 9, BLACK);
                arrow(c, 29, 4, 6, 6, true, BLACK);
            }
            // Starts from a std::string because two character literals cannot be joined with +.
            // With side = 1 and sel = 1 the name is town/shipwright/tab_right_selected.png.
            std::string name = std::string("town/shipwright/tab_") + (side ? "right_" : "left_") + (sel ? "selected" : "unselected") + ".png";
            out.write(c, name, sheet);
        }
    for (int level = 1; level <= 3; ++level) {
        Canvas c(62, 8);
        for (int i = 0; i < 3; ++i) {
            // Cells are 20 px wide at a pitch of 21, so three cells and two gaps fill the 62 px
            // exactly. The cells with i below level are filled, so level 3 has no white one.
            c.fillRect(i * 21, 0, 20, 8, BLACK);
            c.fillRect(i * 21 + 1, 1, 18, 6, i < level ? DARK : WHITE);
            if (i < level) c.fillRect(i * 21 + 1, 1, 18, 1, LIGHT);
        }
        out.write(c, "town/shipwright/upgrade_bar_" + std::to_string(level) + ".png", sheet);
    }
    out.write(bar(100, 8, 0), "town/shipwright/build_progress_bar.png", sheet);
    out.write(bar(100, 8, 50), "town/build_progress_bar_50.png", sheet);

    // Portraits.
    {
        Canvas bg(50, 56);
        bg.fillRect(0, 0, 50, 56, LIGHT);
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 50; ++x)
                if (ditherOn(x, y, y / 70.0)) bg.set(x, y, DARK);
        out.write(bg, "town/party_portrait_background.png", sheet);
        Canvas fg(50, 56);
        fg.frameRect(0, 0, 50, 56, BLACK);
        fg.frameRect(1, 1, 48, 54, WHITE);
        fg.frameRect(2, 2, 46, 52, DARK);
        for (auto [x, y] : {std::pair{0, 0}, {45, 0}, {0, 51}, {45, 51}}) {
            fg.fillRect(x, y, 5, 5, WHITE);
            fg.frameRect(x, y, 5, 5, BLACK);
        }
        out.write(fg, "town/party_portrait_foreground.png", sheet);
        Canvas sil(40, 46);
        personBust(sil, 20, 4, 2, BLACK);
        out.write(sil, "town/party_portrait_shilouette.png", sheet);
        Canvas sbg = seaView(64, 48, 30, 6);
        out.write(sbg, "town/ship_portrait_background.png", sheet);
        Canvas ship(60, 44);
        drawSailShip(ship, 30, 40, 40, true);
        // Turns the three lighter greys black one after another, which leaves only the ship's
        // outer shape. A further shade used by drawSailShip would need its own call here.
        recolour(ship, 0, 0, 60, 44, WHITE, BLACK);
        recolour(ship, 0, 0, 60, 44, DARK, BLACK);
        recolour(ship, 0, 0, 60, 44, LIGHT, BLACK);
        out.write(ship, "town/docks_ship_shilouette.png", sheet);
    }
}
