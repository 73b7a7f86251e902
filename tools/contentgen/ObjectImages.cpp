// Things standing on the local map: the ship from five sides, the party members' sheets, the
// camp and its shelters, bears and wolves, villages, temples and the flag marker.
#include <cmath>
#include <map>
#include <string>

#include "Generators.h"
#include "SceneryDraw.h"

namespace contentgen {
namespace {

using namespace scenery;

// ---------------------------------------------------------------------------------------------
// Party members: eight 16 x 16 facings (down, up, right, left, up-right, up-left, down-right,
// down-left) and the swimming pose at x = 128.
//
// Template letters: b outline, h hair or hat, s skin, e eye, c clothes, a accent (belt, trim),
// p trousers, f feet, k pack or gear on the back.

const char* const FRONT[16] = {
    "................", "......bbbb......", ".....bhhhhb.....", "....bhhhhhhb....", "....bhsssshb....",
    "....bsessesb....", ".....bssssb.....", "...bccccccccb...", "..bcaccccccacb..", "..bcaccccccacb..",
    "..bsbaaaaaabsb..", "...bbppppppbb...", "....bppbbppb....", "....bppbbppb....", "....bffbbffb....",
    "....bbb..bbb....",
};
// The head outline keeps the columns it has in FRONT through rows 1 to 4, while the eyes and the
// right leg sit a pixel further right. The turn shows, yet front gear drawn for FRONT still fits
// the head. The down-left facing reads the same rows backwards.
const char* const FRONT_DIAG[16] = {
    "................", "......bbbb......", ".....bhhhhb.....", "....bhhhhhhb....", "....bhhssssb....",
    "....bhsessesb...", ".....bssssb.....", "...bccccccccb...", "..bcaccccccacb..", "..bcaccccccacb..",
    "..bsbaaaaaabsb..", "...bbppppppbb...", "....bppbbppb....", "....bppb.bppb...", "....bffb.bffb...",
    "....bbb..bbbb...",
};
// Rows 7 to 10 carry the pack letter k. The head stays within columns 4 to 11 in rows 0 to 6, so
// shifting it by one pixel for the upward diagonals cannot push it out of its 16-pixel cell.
const char* const BACK[16] = {
    "................", "......bbbb......", ".....bhhhhb.....", "....bhhhhhhb....", "....bhhhhhhb....",
    "....bhhhhhhb....", ".....bhhhhb.....", "...bcckkkkccb...", "..bcckkkkkkccb..", "..bcckkkkkkccb..",
    "..bsbakkkkabsb..", "...bbppppppbb...", "....bppbbppb....", "....bppbbppb....", "....bffbbffb....",
    "....bbb..bbb....",
};
// Faces right, with the pack on the left edge. Mirroring gives the left facing: the pack pixel at
// column 3 of row 7 lands at column 15 - 3 = 12.
const char* const SIDE[16] = {
    "................", ".....bbbb.......", "....bhhhhb......", "...bhhhhhhb.....", "...bhhhssssb....",
    "...bkhhsesb.....", "...bk.bsssb.....", "..bkkbcccccb....", "..bkkbccaccb....", "..bkkbccaccb....",
    "...bbaaasaab....", "....bppppb......", "....bpbbpb......", "...bpb..bpb.....", "...bfb..bffb....",
    "...bb....bbb....",
};
// The head starts at row 4, three rows lower than in FRONT, and rows 13 to 15 stay clear.
// memberSheet lowers the headgear by the same three rows, so moving the head here means changing
// that offset too.
const char* const SWIM[16] = {
    "................", "................", "................", "................", "......bbbb......",
    ".....bhhhhb.....", "....bhhhhhhb....", "....bhsssshb....", "....bsessesb....", ".....bssssb.....",
    "...bbccccccbb...", "..bscccccccccb..", "..bbbbbbbbbbbb..", "................", "................",
    "................",
};

// Borrows a table of row strings without owning it. The tables are constants with static lifetime,
// so a Pose can be copied freely.
struct Pose {
    const char* const* rows;
    int count;
};

// Takes the array by reference so that the row count comes from its type: SCOUT_FRONT gives 8,
// SCOUT_BACK 13. Rows can be added to a table without a count to keep in step; a plain pointer
// would have lost the length.
template <size_t N>
Pose pose(const char* const (&rows)[N]) {
    return {rows, static_cast<int>(N)};
}

// One grey for each template letter of the same name, filled by position in makeMembers, so
// reordering the fields silently recolours every member. The letters b and e have no field because
// stampMember paints both black.
struct Outfit {
    Grey h, s, c, a, p, f, k;
};

// What each trade carries, seen from the front, from behind and from the right side, drawn over
// the body in fixed greys so that the silhouettes differ, not only the colours: the scout's
// broad hat and big pack with a bedroll, the soldier's helmet and crossbow, the scholar's flat
// cap, book and long robe, the hunter's pointed hood, bow and quiver, the craftsman's cap,
// apron and hammer, the vuriri's feathers and spear. Letters as for Canvas::stamp.
const char* const SCOUT_FRONT[] = {
    ".....bbbbbb.....",
    ".....bddddb.....",
    "..bbbbddddbbbb..",
    ".bddddddddddddb.",
    ".bbbb......bbbb.",
    ".bb..........bb.",
    "bwwb........bwwb",
    ".bb..........bb.",
};
// The hat takes rows 0 to 4, the bedroll 6 and 7, the pack 8 to 12. Rows 0 to 6 count as head rows
// in stampGear, so the upper bedroll row moves with the head on the diagonals.
const char* const SCOUT_BACK[] = {
    ".....bbbbbb.....",
    ".....bddddb.....",
    "..bbbbddddbbbb..",
    ".bddddddddddddb.",
    ".bbbbbbbbbbbbbb.",
    "................",
    ".bwwwwwwwwwwwwb.",
    "..bbbbbbbbbbbb..",
    "...bddddddddb...",
    "...bdddwwdddb...",
    "...bddddddddb...",
    "...bddddddddb...",
    "...bbbbbbbbbb...",
};
const char* const SCOUT_SIDE[] = {
    ".....bbbbbb.....",
    ".....bddddb.....",
    ".bbbbbddddbbbb..",
    "bddddddddddddb..",
    "bbbbb......bbb..",
    "bwwwb...........",
    "bdddb...........",
    "bdddb...........",
    "bdwdb...........",
    "bdddb...........",
    "bdddb...........",
    "bdddb...........",
    "bbbbb...........",
};
// Row 5 has pixels only at columns 3, 4, 11 and 12, which leaves the eyes of FRONT, at columns 6
// and 9 of that row, uncovered.
const char* const SOLDIER_FRONT[] = {
    ".......bb.......",
    "......bwwb......",
    ".....bwwddb.....",
    "...bbbbbbbbbb...",
    "..bddddddddddb..",
    "...bb......bb...",
    "................",
    "................",
    ".bb..........bb.",
    "..bbbbbbbbbbbb..",
    ".......bb.......",
    ".......bb.......",
};
const char* const SOLDIER_BACK[] = {
    ".......bb.......",
    "......bddb......",
    ".....bwwddb.....",
    "...bbbbbbbbbb...",
    "..bddddddddddb..",
    "...bb......bb...",
    ".......bb.......",
    ".bbbbbbbbbbbbbb.",
    ".b.....bb.....b.",
    ".......bb.......",
    ".......bb.......",
    ".......bb.......",
};
const char* const SOLDIER_SIDE[] = {
    "......bb........",
    ".....bwwb.......",
    "....bwwddb......",
    "..bbbbbbbbbb....",
    ".bddddddddddb...",
    "..bb.....bb.....",
    "..............b.",
    "..............b.",
    "..............b.",
    ".......bbbbbbbb.",
    "..............b.",
    "..............b.",
    "..............b.",
};
// The blank rows 4 to 8 let the face and shoulders of the body show through. The robe in rows 12
// to 15 is wider than the legs of FRONT and hides them, so the trouser and foot greys do not show
// in this view.
const char* const SCHOLAR_FRONT[] = {
    "................",
    "..bbbbbbbbbbbb..",
    "...bbbddddbbb.b.",
    ".....bddddb...w.",
    "................",
    "................",
    "................",
    "................",
    "................",
    "....bbbbbbbbb...",
    "....bwwwbwwwb...",
    "....bbbbbbbbb...",
    "...bddddddddb...",
    "...bddddddddb...",
    "..bddddddddddb..",
    "..bbbbbbbbbbbb..",
};
// The tassel hangs at column 1 here and at column 14 in the front view, since walking round the
// figure swaps left and right.
const char* const SCHOLAR_BACK[] = {
    "................",
    "..bbbbbbbbbbbb..",
    ".b.bbbddddbbb...",
    ".w...bddddb.....",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "...bddddddddb...",
    "...bddddddddb...",
    "...bddddddddb...",
    "..bddddddddddb..",
    "..bbbbbbbbbbbb..",
};
const char* const SCHOLAR_SIDE[] = {
    "................",
    ".bbbbbbbbbbbb...",
    "..bbbddddbbb....",
    "b..bddddb.......",
    "w...............",
    "................",
    "................",
    "................",
    ".........bbbb...",
    ".........bwwbb..",
    ".........bwwwb..",
    "....bddddbbbbb..",
    "...bdddddb......",
    "...bddddddb.....",
    "..bdddddddb.....",
    "..bbbbbbbbb.....",
};
// The hood leaves columns 6 to 9 of rows 4 and 5 open, matching the four skin pixels in row 4 of
// FRONT and the span of its eyes in row 5.
const char* const HUNTER_FRONT[] = {
    ".......b........",
    "......blbb......",
    ".....blllb......",
    "....bllllllb....",
    "...blb....blb...",
    ".bbblb....blb...",
    "bdbb.bl..lb.....",
    "bwb.............",
    "bwb.............",
    "bwb.............",
    "bwb.............",
    "bwb.............",
    "bdb.............",
    ".bb.............",
};
const char* const HUNTER_BACK[] = {
    ".......b........",
    "......blbb......",
    ".....bllllb.....",
    "....bllllllb....",
    "...bllllllllb...",
    ".bbbllllllllb...",
    "bdb.blllllbwbw..",
    "bwb........bdb..",
    "bwb........bdb..",
    "bwb........bdb..",
    "bwb........bdb..",
    "bwb.............",
    "bdb.............",
    ".bb.............",
};
const char* const HUNTER_SIDE[] = {
    ".....bb.........",
    "...bbllb........",
    "..bllllb........",
    ".blllllllb......",
    ".bllllll.b......",
    "..blllb..b..bb..",
    "..bwwb......bdb.",
    "..bdbb.......bdb",
    "..bdb.......bwdb",
    "..bdb.......bwdb",
    "..bdb.......bwdb",
    "..bbb.......bwdb",
    ".............bdb",
    "............bdb.",
    "............bb..",
};
const char* const CRAFTSMAN_FRONT[] = {
    "...........bbbbb",
    ".....bbbbbbbwwwb",
    "....bddddddbbdbb",
    "...bbbbbbbbbbdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    ".....bwwwwb.bdb.",
    ".....bwwwwb.bdb.",
    ".....bwwwwb.....",
    ".....bwwwwb.....",
};
// The hammer's handle is centred on column 2 here and on column 13 in the front view (15 - 13 =
// 2), so it stays in the same hand when the figure turns round.
const char* const CRAFTSMAN_BACK[] = {
    "bbbbb...........",
    "bwwwbbbbbbb.....",
    "bbdbbddddddb....",
    ".bdbbbbbbbbbb...",
    ".bdb............",
    ".bdb............",
    ".bdb............",
    ".bdb............",
    ".bdb............",
    ".bdb............",
};
const char* const CRAFTSMAN_SIDE[] = {
    "................",
    "....bbbbbb......",
    "...bddddddb.....",
    "..bbbbbbbbbbbb..",
    "bbbb............",
    "bwwb............",
    "bwwbb...........",
    "bbbbdb..........",
    ".....bdb........",
    "......bdb.......",
    ".......bdb......",
    "........bb......",
};
const char* const VURIRI_FRONT[] = {
    "......b..b...b..",
    ".....bwbbwb.bwb.",
    ".....bwbbwb.bwb.",
    "....bddddddbbdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    "............bdb.",
    "............bbb.",
};
// The spear changes sides against the front view for the same reason as the hammer: one hand holds
// it, seen from behind.
const char* const VURIRI_BACK[] = {
    ".b....b..b......",
    "bwb..bwbbwb.....",
    "bwb..bwbbwb.....",
    "bdbbbddddddb....",
    "bdb.............",
    "bdb.............",
    "bdb.............",
    "bdb.............",
    "bdb.............",
    "bdb.............",
    "bdb.............",
    "bdb.............",
    "bdb.............",
    "bdb.............",
    "bdb.............",
    "bbb.............",
};
const char* const VURIRI_SIDE[] = {
    "..b.........b...",
    ".bwbb......bwb..",
    ".bwbwb.....bwb..",
    "..bddbb....bdb..",
    "...b.......bdb..",
    "...........bdb..",
    "...........bdb..",
    "...........bdb..",
    "...........bdb..",
    "...........bdb..",
    "...........bdb..",
    "...........bdb..",
    "...........bdb..",
    "...........bdb..",
    "...........bdb..",
    "...........bbb..",
};

// Three views dress nine cells: front serves down, both downward diagonals and the swimmer, back
// serves up and both upward diagonals, side serves right and left. The initialisers are
// positional, and swapping two views still compiles.
struct Gear {
    Pose front, back, side; // rows below the last given are clear
};

// Paints one body template into the cell starting at ox. No row count is passed, so rows must
// point to 16 strings of at least 16 characters each; the shorter gear tables have to go through
// stampGear instead.
void stampMember(Canvas& c, int ox, const char* const* rows, const Outfit& o, bool mirror, int shiftHead = 0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Mirroring reads the row from its far end and leaves the destination alone, so the
            // cell position and the head shift mean the same for both directions.
            char ch = rows[y][mirror ? 15 - x : x];
            Grey g = CLEAR;
            switch (ch) {
            case 'b': g = BLACK; break;
            case 'h': g = o.h; break;
            case 's': g = o.s; break;
            case 'e': g = BLACK; break;
            case 'c': g = o.c; break;
            case 'a': g = o.a; break;
            case 'p': g = o.p; break;
            case 'f': g = o.f; break;
            case 'k': g = o.k; break;
            // The dot and any unknown letter leave g clear, and clear pixels are skipped below, so
            // what is already on the canvas stays.
            default: break;
            }
            // Rows 0 to 6 are the head in the walking templates. Moving them against the still
            // body by one pixel suggests a turned head without another template.
            int dx = (y <= 6) ? shiftHead : 0;
            if (g != CLEAR) c.set(ox + x + dx, y, g);
        }
}

// The gear over a frame at x = ox: mirrored for the facings to the left, the head rows shifted
// with the head, and only rows 0 .. lastRow drawn, dy lower (the swimmer shows its head alone).
void stampGear(Canvas& c, int ox, const Pose& gear, bool mirror, int shiftHead = 0, int lastRow = 15, int dy = 0) {
    // A canvas of its own keeps shifted gear inside its cell. CRAFTSMAN_BACK has pixels in column
    // 0 of its head rows; shifted by -1 for the up-left cell at 80, they would land on column 79,
    // in the facing next door, if stamped straight onto the sheet.
    Canvas g(16, 16);
    // Two limits apply, the caller's and the table's own: SCOUT_FRONT ends after its 8 rows
    // although lastRow defaults to 15, so short tables are never read past their end.
    for (int y = 0; y <= lastRow && y < gear.count; ++y) {
        // Rows are stamped one at a time because the shift depends on the row. The string copy is
        // needed since the table is constant and mirroring reverses the row in place.
        std::string row(gear.rows[y]);
        if (mirror) row.assign(row.rbegin(), row.rend());
        // Points into row, which must stay alive and unchanged until the stamp below has used it.
        const char* line = row.c_str();
        // The head test uses the row number in the table, not the lowered one: with dy = 3, table
        // row 5 is drawn at 8 and still counts as head.
        g.stamp(y <= 6 ? shiftHead : 0, y + dy, &line, 1);
    }
    // The body is already on the sheet, so this layering depends on blit leaving the pixels alone
    // where the gear canvas is clear.
    blit(c, g, ox, 0);
}

// Builds a strip of nine 16-pixel cells. Bodies go down first and gear over them, and each gear
// call must repeat the offset, mirroring and head shift of the body in its cell, or hat and head
// come apart.
void memberSheet(Output& out, const std::string& path, const Outfit& o, const Gear& gear) {
    Canvas c(144, 16);
    stampMember(c, 0, FRONT, o, false);           // 0 down
    stampMember(c, 16, BACK, o, false);           // 1 up
    stampMember(c, 32, SIDE, o, false);           // 2 right
    stampMember(c, 48, SIDE, o, true);            // 3 left
    // There is no diagonal back template: BACK serves with its head moved one pixel toward the
    // side the member turns to, +1 for right and -1 for left.
    stampMember(c, 64, BACK, o, false, 1);        // 4 up-right
    stampMember(c, 80, BACK, o, false, -1);       // 5 up-left
    stampMember(c, 96, FRONT_DIAG, o, false);     // 6 down-right
    stampMember(c, 112, FRONT_DIAG, o, true);     // 7 down-left
    stampMember(c, 128, SWIM, o, false);          // swimming
    stampGear(c, 0, gear.front, false);
    stampGear(c, 16, gear.back, false);
    stampGear(c, 32, gear.side, false);
    stampGear(c, 48, gear.side, true);
    stampGear(c, 64, gear.back, false, 1);
    stampGear(c, 80, gear.back, false, -1);
    // The front gear needs no head shift here, because FRONT_DIAG turns the face inside an unmoved
    // head outline.
    stampGear(c, 96, gear.front, false);
    stampGear(c, 112, gear.front, true);
    // the swimmer's head sits three rows lower than the walker's: its headgear goes there too
    stampGear(c, 128, gear.front, false, 0, 5, 3);
    out.write(c, path, "objects");
}

// Pairs each member's greys with its gear. The greys follow the order of Outfit: for the scout,
// dark hair, white skin, light clothes, dark accent and trousers, black feet and a white pack.
// Skin is white and feet are black for all six, so the members differ in the other five greys and
// in their gear.
void makeMembers(Output& out) {
    memberSheet(out, "characters/scout.png", {DARK, WHITE, LIGHT, DARK, DARK, BLACK, WHITE},
                {pose(SCOUT_FRONT), pose(SCOUT_BACK), pose(SCOUT_SIDE)});
    memberSheet(out, "characters/soldier.png", {DARK, WHITE, WHITE, DARK, DARK, BLACK, DARK},
                {pose(SOLDIER_FRONT), pose(SOLDIER_BACK), pose(SOLDIER_SIDE)});
    memberSheet(out, "characters/scholar.png", {WHITE, WHITE, DARK, WHITE, DARK, BLACK, WHITE},
                {pose(SCHOLAR_FRONT), pose(SCHOLAR_BACK), pose(SCHOLAR_SIDE)});
    memberSheet(out, "characters/hunter.png", {LIGHT, WHITE, DARK, LIGHT, LIGHT, BLACK, LIGHT},
                {pose(HUNTER_FRONT), pose(HUNTER_BACK), pose(HUNTER_SIDE)});
    memberSheet(out, "characters/craftsman.png", {DARK, WHITE, LIGHT, WHITE, DARK, BLACK, DARK},
                {pose(CRAFTSMAN_FRONT), pose(CRAFTSMAN_BACK), pose(CRAFTSMAN_SIDE)});
    memberSheet(out, "characters/vuriri.png", {BLACK, WHITE, WHITE, DARK, LIGHT, BLACK, LIGHT},
                {pose(VURIRI_FRONT), pose(VURIRI_BACK), pose(VURIRI_SIDE)});

    // The dead member's marker: a wooden cross on a mound.
    Canvas g(16, 16);
    // The mound goes first so that the foot of the upright, which reaches row 12, stands in front
    // of it.
    fillEllipse(g, 8, 13, 6, 2, LIGHT);
    g.fillRect(7, 2, 2, 11, WHITE);
    g.fillRect(4, 5, 8, 2, WHITE);
    g.set(8, 3, DARK); g.set(8, 7, DARK); g.set(11, 6, DARK);
    // The outline comes after all the parts, so it follows the joined silhouette and not each
    // piece.
    outline(g, BLACK);
    out.write(g, "characters/grave.png", "objects");
}

// ---------------------------------------------------------------------------------------------
// The ship. The hull is dark wood with a light rail; the sails are light cloth with dark folds.
// The masts stand where the flags are drawn (a flag's pole is its right column).

void sail(Canvas& c, int x0, int y0, int w, int h, bool bellyRight) {
    // Draws the cloth row by row, widening it by up to two pixels halfway down. h must be at least
    // 2, because the curve divides by h - 1.
    for (int y = 0; y < h; ++y) {
        // Half a sine wave over the height, rounded to whole pixels. With h = 18 the bulge is 0 at
        // rows 0 and 17, 1 at row 2 and 2 from row 5 to row 12, so a sail 13 wide grows to 15 in
        // the middle.
        int bulge = static_cast<int>(std::round(std::sin(3.14159 * y / (h - 1)) * 2));
        for (int x = 0; x < w + bulge; ++x) {
            // Rows grow away from a straight edge, which is x0 when the belly is to the right and
            // x0 + w - 1 when it is to the left.
            int xx = bellyRight ? x0 + x : x0 + w - 1 - x;
            // Two kinds of fold: a centre seam broken at every third row, and dithered shade on
            // the last three columns of the row. With w = 13 and a bulge of 2 those are x = 12 to
            // 14, so the shade follows the curved edge.
            bool fold = (x == w / 2 && y % 3 != 0) || (x > w - 2 + bulge - 2 && dither(xx, y0 + y, 8));
            c.set(xx, y0 + y, fold ? DARK : WHITE);
        }
    }
}

void mast(Canvas& c, int x, int top, int bottom) {
    // The bottom row is excluded: a mast from 4 to 29 covers rows 4 to 28.
    c.fillRect(x, top, 1, bottom - top, BLACK);
}

void hullPlanks(Canvas& c, int x0, int y0, int w, int h) {
    // Turns the dark hull black except for every third row, which stays dark as a plank seam. Only
    // dark pixels are touched, so call it after the hull polygon and before the sails, whose dark
    // folds it would blacken wherever they fall inside the box.
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (greyAt(c, x, y) == DARK && !((y - y0) % 3 == 2 && (x + y) % 9 != 0)) c.set(x, y, BLACK);
}

// Each view has its own canvas and is built from back to front: hull, planks, rail and openings,
// sails, then masts and yards over the cloth, and the outline last. Heights are counted up from
// base, the bottom edge of the canvas, so the views share one waterline anchor although their
// widths differ.
void makeShips(Output& out) {
    // Sideways, bow to the right. Anchor: bottom centre (28, 44).
    {
        Canvas c(56, 44);
        int cx = 28, base = 44;
        int mA = cx - 5, mB = cx + 6;
        fillPolygon(c, {{4, 29}, {53, 27}, {49, 35}, {44, 41}, {12, 41}, {6, 35}}, DARK);
        hullPlanks(c, 4, 29, 50, 13);
        c.line(4, 29, 53, 27, WHITE);
        c.line(5, 30, 52, 28, WHITE);
        // Gives five windows, at x = 14, 20, 26, 32 and 38. They are white and so must come after
        // hullPlanks has darkened the wood around them.
        for (int x = 14; x < 44; x += 6) c.fillRect(x, 33, 2, 2, WHITE); // windows
        c.line(53, 27, 55, 24, BLACK);                                 // bowsprit
        sail(c, mA - 7, base - 36, 13, 18, true);
        // The second sail starts at x = 28, inside the first one's bulge, and covers it there
        // because it is drawn later.
        sail(c, mB - 6, base - 33, 12, 16, true);
        fillPolygon(c, {{mB + 2, base - 33}, {54, base - 20}, {mB + 2, base - 18}}, WHITE); // jib
        c.line(mB + 2, base - 33, 54, base - 20, DARK);
        // Both masts are drawn after the sails, otherwise the cloth would hide them. If they move,
        // the flag positions that rely on their columns have to move with them.
        mast(c, mA, base - 40, 29);
        mast(c, mB, base - 37, 28);
        c.line(mA - 8, base - 36, mA + 6, base - 36, BLACK); // yards
        c.line(mB - 7, base - 33, mB + 6, base - 33, BLACK);
        outline(c, BLACK);
        out.write(c, "objects/large_ship.png", "objects");
    }
    // Stern view, sailing away (up).
    {
        Canvas c(36, 44);
        int cx = 18, base = 44, m = cx - 1;
        fillPolygon(c, {{6, 27}, {30, 27}, {28, 37}, {23, 42}, {13, 42}, {8, 37}}, DARK);
        hullPlanks(c, 6, 27, 25, 16);
        c.line(6, 27, 30, 27, WHITE);
        c.fillRect(13, 30, 3, 3, WHITE);
        c.fillRect(20, 30, 3, 3, WHITE); // stern windows
        c.set(14, 31, BLACK); c.set(21, 31, BLACK);
        sail(c, 5, base - 35, 25, 17, true);
        // The sail stands between the viewer and the mast, so the mast shows through as a dark
        // line on rows 9 to 25. The solid mast below covers only rows 4 to 8, above the yard.
        for (int y = base - 35; y < base - 18; ++y) c.set(m, y, DARK);
        mast(c, m, base - 40, base - 35);
        c.line(4, base - 35, 31, base - 35, BLACK);
        outline(c, BLACK);
        out.write(c, "objects/large_ship_up.png", "objects");
    }
    // Bow view, sailing toward the viewer (down).
    {
        Canvas c(36, 44);
        int cx = 18, base = 44, m = cx + 1;
        fillPolygon(c, {{8, 28}, {28, 28}, {26, 36}, {19, 43}, {17, 43}, {10, 36}}, DARK);
        hullPlanks(c, 8, 28, 21, 16);
        c.line(8, 28, 28, 28, WHITE);
        c.line(18, 29, 18, 42, BLACK); // stem
        sail(c, 6, base - 35, 24, 17, true);
        // Every second row only, which makes the line fainter than the unbroken one in the stern
        // view.
        for (int y = base - 35; y < base - 18; y += 2) c.set(m, y, DARK);
        mast(c, m, base - 40, base - 35);
        c.line(5, base - 35, 31, base - 35, BLACK);
        // Runs over rows 26 to 28, from just under the sail to the top of the stem, crossing the
        // white rail.
        c.line(18, base - 16, 18, 26, BLACK);
        outline(c, BLACK);
        out.write(c, "objects/large_ship_down.png", "objects");
    }
    // Diagonals: up-right (away, turned) and down-right (toward, turned). Anchor bottom centre.
    {
        Canvas c(48, 44);
        int cx = 24, base = 44, mA = cx - 4, mB = cx + 5;
        fillPolygon(c, {{5, 33}, {14, 27}, {44, 22}, {40, 31}, {30, 40}, {12, 42}}, DARK);
        // The box spans the full extent of the slanted polygon, x from 5 to 44 and y from 22 to
        // 42. Pixels of the box outside the hull are not dark at this point, so they are left
        // alone.
        hullPlanks(c, 5, 22, 40, 21);
        c.line(5, 33, 14, 27, WHITE);
        c.line(14, 27, 44, 22, WHITE);
        c.fillRect(8, 35, 2, 2, WHITE); c.fillRect(12, 36, 2, 2, WHITE);
        sail(c, mA - 8, base - 37, 15, 17, true);
        sail(c, mB - 6, base - 36, 13, 15, true);
        mast(c, mA, base - 41, 30);
        mast(c, mB, base - 40, 26);
        c.line(mA - 9, base - 37, mA + 7, base - 37, BLACK);
        c.line(mB - 7, base - 36, mB + 7, base - 36, BLACK);
        outline(c, BLACK);
        out.write(c, "objects/large_ship_diagonal_up.png", "objects");
    }
    {
        Canvas c(48, 44);
        int cx = 24, base = 44, mA = cx - 6, mB = cx + 3;
        fillPolygon(c, {{4, 26}, {34, 27}, {45, 31}, {38, 40}, {26, 43}, {8, 36}}, DARK);
        hullPlanks(c, 4, 26, 42, 18);
        c.line(4, 26, 34, 27, WHITE);
        c.line(34, 27, 45, 31, WHITE);
        c.line(45, 31, 47, 28, BLACK);
        sail(c, mA - 7, base - 35, 14, 16, true);
        // This sail hangs five rows lower than the first, and its mast and yard below use the same
        // lowered heights; the three have to move together.
        sail(c, mB - 5, base - 30, 12, 14, true);
        mast(c, mA, base - 39, 27);
        mast(c, mB, base - 34, 28);
        c.line(mA - 8, base - 35, mA + 7, base - 35, BLACK);
        c.line(mB - 6, base - 30, mB + 6, base - 30, BLACK);
        outline(c, BLACK);
        out.write(c, "objects/large_ship_diagonal_down.png", "objects");
    }
}

// ---------------------------------------------------------------------------------------------
// Animals: one row of eight facings, and the dead animal at (0, frame height). Drawn pixel by
// pixel, since at these sizes only a hand-set silhouette reads: the bear a black mass with the
// hump over its shoulders, a low head with small round ears and a pale short muzzle, thick
// legs; the wolf a grey body with a black saddle, pointed upright ears, a long muzzle, a pale
// deep chest, long legs and a bushy tail held low. The dark grey of the wolf keeps it apart
// from the light ground of every season. The side view has two leg phases, a stride and the
// legs passing each other, so the animal changes its gait as it turns.
//
// Letters as for Canvas::stamp; rows are set on the bottom of their frame.

const char* const BEAR_SIDE[] = {
    "..........ddddd.........",
    "........ddbbbbbd........",
    "......ddbbbbbbbbd..db...",
    "....ddbbbbbbbbbbbd.dbbd.",
    "..ddbbbbbbbbbbbbbbdbbbbd",
    ".dbbbbbbbbbbbbbbbbbbdbbd",
    ".bbbbbbbbbbbbbbbbbbbbwwb",
    "bbbbbbbbbbbbbbbbbbbbwwww",
    "bbbbbbbbbbbbbbbbbbbbbbb.",
    "bbbbbbbbbbbbbbbbbbbb....",
    ".bbbbbbbbbbbbbbbbbb.....",
    ".bbbbbbbbbbbbbbbbbb.....",
};
// Stamped directly under BEAR_SIDE from the same left edge, so the leg columns must meet the belly
// in its last row. The legs lettered d are a shade lighter than the body and read as the far pair.
const char* const BEAR_LEGS_STRIDE[] = {
    ".bbbb.ddd...ddbbbb......",
    "bbbb..ddd...ddd.bbbb....",
    "bbb...ddd...ddd..bbbb...",
    "bbb..dddd..dddd..bbbbb..",
};
const char* const BEAR_LEGS_PASS[] = {
    ".ddbbbb....bbbbddd......",
    ".ddd.bbbb..bbbb.ddd.....",
    "ddd...bbbb.bbbb..ddd....",
    "ddd..bbbbb.bbbbb.dddd...",
};
const char* const BEAR_FRONT[] = {
    "......bb........bb......",
    ".....bdbb.dddd.bbdb.....",
    ".....bbbbbbbbbbbbbb.....",
    "...ddbbbbbbbbbbbbbbdd...",
    "..dbbdbbbbbbbbbbbbdbbd..",
    "..bbbdbbwbbbbbbwbbdbbb..",
    "..bbbdbbbbbbbbbbbbdbbb..",
    "..bbbbdbbbwwwwbbbdbbbb..",
    "..bbbbbdbbwbbwbbdbbbbb..",
    "..bbbbbbddwwwwddbbbbbb..",
    "..bbbbbbbbddddbbbbbbbb..",
    "..bbbbbbbbbbbbbbbbbbbb..",
    "..bbbbbbbbbbbbbbbbbbbb..",
    "..bbbbb..bbbbbb..bbbbb..",
    "..bbbbb..........bbbbb..",
    "..bbbbb..........bbbbb..",
    ".bbbbbb..........bbbbbb.",
};
const char* const BEAR_BACK[] = {
    "......bb........bb......",
    ".....bbbb.dddd.bbbb.....",
    ".....bbbbbbbbbbbbbb.....",
    "...ddbbbbbbbbbbbbbbdd...",
    "..dbbbbbbbbbbbbbbbbbbd..",
    "..bbbbbbbbbbbbbbbbbbbb..",
    "..bbbbbbbbbbbbbbbbbbbb..",
    "..bbbbbbbbbbbbbbbbbbbb..",
    "..bbbbbbbbbddbbbbbbbbb..",
    "..bbbbbbbbbddbbbbbbbbb..",
    "..bbbbbbbbbbbbbbbbbbbb..",
    "..bbbbbbbbbbbbbbbbbbbb..",
    "..bbbbbbbbbbbbbbbbbbbb..",
    "..bbbbb..bbbbbb..bbbbb..",
    "..bbbbb..........bbbbb..",
    "..bbbbb..........bbbbb..",
    "..bbbbb..........bbbbb..",
};
// The clear rows at the bottom are part of the pose: animalPose sets the table on the floor of the
// frame, and these rows lift the body three pixels off it.
const char* const BEAR_DEAD[] = {
    "........................",
    "..bbb..bbb..............",
    "..bbbb.bbbb.............",
    "...bbbddbbbdddd.........",
    "...dbbbbbbbbbbbdd.......",
    "..dbbbbbbbbbbbbbbd...db.",
    ".dbbbbbbbbbbbbbbbbd.dbbd",
    ".bbbbbbbbbbbbbbbbbbbbddb",
    "bbbbbbbbbbbbbbbbbbbbbwww",
    ".bbbbbbbbbbbbbbbbbbbbbb.",
    "..bbbbbbbbbbbbbbbbbbbb..",
    "........................",
    "........................",
    "........................",
};
const char* const WOLF_SIDE[] = {
    "..................b.b...",
    ".................bdbdb..",
    "....bbbbbbbbbbbbbdddddb.",
    "..bbddddddddddddddbddbbb",
    ".bddddddddddddddddddwwwb",
    "bddbdddddddddddddwwbbbb.",
    "bddb.bddb....bddwwb.....",
};
// Columns 0 to 2 hold the tip of the tail that begins in WOLF_SIDE. Both leg tables repeat it, so
// a change to the tail has to be made in each.
const char* const WOLF_LEGS_STRIDE[] = {
    "bwb..bd.bd...bd..bd.....",
    ".b..bd...bd.bd....bd....",
    "....bb....bbbb.....bb...",
};
const char* const WOLF_LEGS_PASS[] = {
    "bwb...bdbd....bdbd......",
    ".b....bdbd....bdbd......",
    "......bbbb....bbbb......",
};
// Ten rows fill the wolf's frame completely. One more row would make animalPose start the stamp at
// y = -1.
const char* const WOLF_FRONT[] = {
    ".......b........b.......",
    ".......bdb....bdb.......",
    ".......bddbbbbddb.......",
    ".......bddbddbddb.......",
    "........bddwwddb........",
    ".........bdwwdb.........",
    ".......bdb.bb.bdb.......",
    ".......bdbbwwbbdb.......",
    ".......bdb.bb.bdb.......",
    ".......bbb....bbb.......",
};
const char* const WOLF_BACK[] = {
    "........b......b........",
    ".......bdb....bdb.......",
    ".......bddbbbbddb.......",
    "........bddddddb........",
    ".......bbbbbbbbbb.......",
    ".......bddddddddb.......",
    ".......bddbddbddb.......",
    ".......bdbbddbbdb.......",
    ".......bdbbwwbbdb.......",
    ".......bbb.bb.bbb.......",
};
const char* const WOLF_DEAD[] = {
    "........................",
    "........................",
    "......b...b.............",
    ".....bdb.bdb.......b.b..",
    "..bbbbbbbbbbbbbbbbbbdbb.",
    "bbddddddddddddddddddbdbb",
    "bddbdddddwwwwwwdddddwwwb",
    "bwbbbbbbbbbbbbbbbbbbbbb.",
    ".b......................",
    "........................",
};


// The frame size and the poses are given by position. The body and leg tables together must not be
// taller than fh: the bear uses 12 + 4 of its 24 rows, the wolf 7 + 3 of its 10.
struct AnimalArt {
    int fw, fh;
    Pose side, stride, pass, front, back, dead; // side: the body seen from the right, legs apart
};

// A pose on the bottom of the frame at (ox, oy), standing on legs when given, mirrored for the
// facings to the left.
void animalPose(Canvas& c, int ox, int oy, const AnimalArt& a, const Pose& pose, bool mirror, const Pose* legs = nullptr) {
    // The pose is put together in a canvas of one frame, so that body and legs are mirrored as a
    // single picture when it is copied to the sheet.
    Canvas s(static_cast<unsigned>(a.fw), static_cast<unsigned>(a.fh));
    int legRows = legs ? legs->count : 0;
    // Counts up from the floor of the frame. The bear's side view has 4 leg rows and 12 body rows,
    // so the body starts at 24 - 4 - 12 = 8 and the legs at 20; the front view has no legs table
    // and starts at 24 - 17 = 7.
    s.stamp(0, a.fh - legRows - pose.count, pose.rows, pose.count);
    if (legs) s.stamp(0, a.fh - legRows, legs->rows, legs->count);
    blit(c, s, ox, oy, mirror);
}

void animalSheet(Output& out, const std::string& path, const AnimalArt& a) {
    // Eight frames by two rows, so 192 x 48 for the bear. The second row holds just the dead
    // animal in its first cell, and the rest of it stays clear.
    Canvas c(static_cast<unsigned>(a.fw * 8), static_cast<unsigned>(a.fh * 2));
    animalPose(c, 0, 0, a, a.front, false);          // 0 down
    animalPose(c, a.fw, 0, a, a.back, false);        // 1 up
    animalPose(c, 2 * a.fw, 0, a, a.side, false, &a.stride); // 2 right
    animalPose(c, 3 * a.fw, 0, a, a.side, true, &a.stride);  // 3 left
    // The diagonals have no art of their own: they reuse the side body with the passing legs.
    // Up-right and down-right therefore look the same, as do up-left and down-left.
    animalPose(c, 4 * a.fw, 0, a, a.side, false, &a.pass);   // 4 up-right
    animalPose(c, 5 * a.fw, 0, a, a.side, true, &a.pass);    // 5 up-left
    animalPose(c, 6 * a.fw, 0, a, a.side, false, &a.pass);   // 6 down-right
    animalPose(c, 7 * a.fw, 0, a, a.side, true, &a.pass);    // 7 down-left
    animalPose(c, 0, a.fh, a, a.dead, false);        // lying on its side
    out.write(c, path, "objects");
}

void makeAnimals(Output& out) {
    animalSheet(out, "animals/bear/bear.png",
                {24, 24, pose(BEAR_SIDE), pose(BEAR_LEGS_STRIDE), pose(BEAR_LEGS_PASS), pose(BEAR_FRONT), pose(BEAR_BACK),
                 pose(BEAR_DEAD)});
    animalSheet(out, "animals/wolf/wolf.png",
                {24, 10, pose(WOLF_SIDE), pose(WOLF_LEGS_STRIDE), pose(WOLF_LEGS_PASS), pose(WOLF_FRONT), pose(WOLF_BACK),
                 pose(WOLF_DEAD)});
}

// ---------------------------------------------------------------------------------------------
// Camp, shelters, villages and temples.

void thatchRoof(Canvas& c, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
        // Whole-number steps from the ridge to the eaves, with the product taken before the
        // division by h. For w = 26 and h = 14 the half width is 13 * 1 / 14 = 0 in the first row
        // and 13 in the last, so the eaves span 27 pixels, one more than w.
        int half = w / 2 * (y + 1) / h;
        for (int x = -half; x <= half; ++x) {
            // Light falls from the left: the right slope is dithered dark, while the ridge and the
            // left slope start white.
            Grey g = x > 0 ? (dither(x0 + w / 2 + x, y0 + y, 9) ? DARK : WHITE) : WHITE;
            // Marks every third row of the left slope with straw, offset by one row between odd
            // and even columns so that the lines look rough.
            if ((y + (x & 1)) % 3 == 0 && x < 0) g = LIGHT;
            c.set(x0 + w / 2 + x, y0 + y, g);
        }
    }
}

void hut(Canvas& c, int x, int y, int w, int wallH, int roofH) {
    // The wall begins on the last row of the roof, so no gap can open between them, and is inset
    // by two pixels so that the eaves overhang.
    c.fillRect(x + 2, y + roofH - 1, w - 4, wallH, WHITE);
    for (int j = 0; j < wallH; ++j) c.set(x + w - 3, y + roofH - 1 + j, DARK);
    // The door ends on the last wall row: with y = 1, roofH = 14 and wallH = 10 the wall covers
    // rows 14 to 23 and the door 19 to 23. wallH should be at least 6, or the roof drawn next
    // covers the top of the door.
    c.fillRect(x + w / 2 - 2, y + roofH + wallH - 6, 4, 5, BLACK); // door
    thatchRoof(c, x, y, w, roofH);
}

void makeCamp(Output& out) {
    Canvas tent(20, 16);
    // Three overlapping triangles, each painted over the one before: the lit front, the shaded
    // right side, then the black opening.
    fillPolygon(tent, {{1, 15}, {10, 1}, {19, 15}}, WHITE);
    fillPolygon(tent, {{10, 1}, {19, 15}, {12, 15}}, DARK);
    fillPolygon(tent, {{7, 15}, {10, 7}, {12, 15}}, BLACK);
    outline(tent, BLACK);
    out.write(tent, "objects/camp/tent.png", "objects");

    Canvas base(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Distance from the middle measured in ellipse radii: 0 at the centre, 1 on the rim.
            // The trodden ground is solid below 0.8, and from there the dither level falls from
            // about 12 to 0 at the rim, so the edge has no hard line.
            double d = std::hypot((x - 19.5) / 19.0, (y - 14.5) / 14.0);
            if (d < 0.8 || (d < 1.0 && dither(x, y, static_cast<int>((1.0 - d) * 60)))) base.set(x, y, WHITE);
            if (d < 0.9 && noise(x, y, 70) < 0.05) base.set(x, y, LIGHT);
        }
    // the ring of stones round the fire (the fire burns at +4, +2 from the middle)
    for (int a = 0; a < 360; a += 40) {
        // Steps of 40 degrees give nine stones on an ellipse of 5 by 3 pixels around (26, 23),
        // flattened to suit the slanting view of the ground. The stone at angle 0 lies at (31,
        // 23).
        int sx = 26 + static_cast<int>(std::round(std::cos(a * 3.14159 / 180) * 5));
        int sy = 23 + static_cast<int>(std::round(std::sin(a * 3.14159 / 180) * 3));
        base.fillRect(sx, sy, 2, 1, DARK);
        base.set(sx, sy - 1, WHITE);
        base.set(sx + 1, sy + 1, BLACK);
    }
    base.fillRect(24, 22, 5, 2, BLACK); // ashes
    base.line(3, 20, 8, 22, DARK);      // a log to sit on
    base.line(3, 21, 8, 23, DARK);
    out.write(base, "objects/camp/base.png", "objects");

    Canvas shelter(24, 18);
    fillPolygon(shelter, {{2, 17}, {6, 3}, {22, 3}, {22, 17}}, WHITE);
    // The light rows start further right near the top, because the shelter's left edge slopes: at
    // y = 3 the first light pixel is at x = 8, at y = 15 it is at x = 6. The black opening below
    // covers part of them.
    for (int y = 3; y < 17; ++y) for (int x = 6; x < 22; ++x) if (y % 3 == 0 && x > 4 + (17 - y) / 4) shelter.set(x, y, LIGHT);
    fillPolygon(shelter, {{8, 17}, {10, 9}, {20, 9}, {20, 17}}, BLACK);
    shelter.line(6, 3, 2, 17, DARK);
    outline(shelter, BLACK);
    out.write(shelter, "objects/shelter1.png", "objects");

    Canvas h2(28, 26);
    // Starting at (1, 1) leaves a free row above and a free column to the left for the outline.
    hut(h2, 1, 1, 26, 10, 14);
    outline(h2, BLACK);
    out.write(h2, "objects/hut2.png", "objects");

    Canvas h1(34, 30);
    hut(h1, 1, 1, 32, 12, 16);
    // The window has to be drawn after hut, whose wall fill would erase it.
    h1.fillRect(5, 19, 3, 3, BLACK); // window
    h1.fillRect(5, 19, 3, 1, DARK);
    h1.fillRect(16, 0, 2, 4, DARK);  // chimney
    outline(h1, BLACK);
    out.write(h1, "objects/hut1.png", "objects");

    // A flag on a pole.
    Canvas m(12, 24);
    m.fillRect(2, 1, 1, 23, DARK);
    fillPolygon(m, {{3, 1}, {11, 4}, {3, 8}}, WHITE);
    m.line(4, 4, 8, 4, DARK);
    outline(m, BLACK);
    out.write(m, "objects/marker.png", "objects");
}

void village(Output& out, const std::string& path, int seed) {
    Canvas c(72, 52);
    struct H { int x, y, w; };
    // The seed picks one of two fixed layouts: 1 gives five huts, any other value the four of the
    // second list. Huts later in the list are drawn over earlier ones.
    std::vector<H> huts = seed == 1 ? std::vector<H>{{4, 2, 22}, {40, 0, 26}, {22, 16, 26}, {2, 26, 20}, {46, 24, 22}}
                                    : std::vector<H>{{10, 0, 24}, {38, 6, 22}, {2, 22, 22}, {28, 24, 28}};
    // trodden ground
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 72; ++x) {
            double d = std::hypot((x - 35.5) / 34.0, (y - 30.0) / 22.0);
            // The level falls from about 33 in the middle to 0 at 0.85 of the ellipse, so the bare
            // ground thins out toward the edge of the village.
            if (d < 0.85 && dither(x, y, static_cast<int>((0.85 - d) * 40))) c.set(x, y, WHITE);
        }
    for (const H& h : huts) {
        // Each hut gets a full-size canvas of its own, so it keeps its village coordinates and its
        // outline runs round that hut alone. Outlining the shared canvas would also trace the
        // speckled ground and lose the border where huts overlap.
        Canvas s(72, 52);
        // The roof height follows the width, w / 2 + 2, so wide and narrow huts have much the same
        // slope. The largest, 28 wide at y = 24, ends at row 46 and fits the 52 rows.
        hut(s, h.x, h.y, h.w, 8, h.w / 2 + 2);
        outline(s, BLACK);
        blit(c, s, 0, 0);
    }
    // a fire pit and a fence
    fillEllipse(c, 36, 47, 2, 1, BLACK);
    c.set(36, 45, WHITE);
    // The posts stand at x = 2 to 23 and 50 to 68, every third pixel. The gap between the two runs
    // is the entrance, with the fire pit in it; the rails below have the same gap.
    for (int x = 2; x < 70; x += 3) if (x < 24 || x > 48) { c.set(x, 50, DARK); c.set(x, 49, DARK); }
    c.line(2, 49, 23, 49, DARK);
    c.line(49, 49, 69, 49, DARK);
    out.write(c, path, "objects");
}

void makeTemples(Output& out) {
    // Stone temple: a stepped pyramid with a dark doorway.
    {
        Canvas c(72, 72);
        for (int step = 0; step < 5; ++step) {
            // The widths shrink by 11 a step: 64, 53, 42, 31, 20.
            int w = 64 - step * 11, h = 10;
            // Step tops lie 12 rows apart, at y = 60, 48, 36, 24 and 12, which equals the h + 2
            // rows filled for each step, so the steps meet without a gap and the lowest ends on
            // row 71.
            int x = 36 - w / 2, y = 70 - (step + 1) * h - step * 2;
            c.fillRect(x, y, w, h + 2, WHITE);
            for (int j = 0; j < h + 2; ++j) {
                for (int i = 0; i < w; ++i) {
                    if (i > w - 8 && dither(x + i, y + j, 9)) c.set(x + i, y + j, DARK);
                    // Mortar lines over the shading: a level joint every fifth row, and upright
                    // joints every 8 pixels that move by 4 from one course to the next, at i = 0,
                    // 8, 16 and then 4, 12, 20.
                    if ((j % 5 == 4) || ((i + (j / 5) * 4) % 8 == 0)) c.set(x + i, y + j, LIGHT);
                }
            }
            // Goes last, to restore the bright upper edge that the upright joints and the shading
            // have broken.
            c.fillRect(x, y, w, 1, WHITE);
        }
        c.fillRect(31, 52, 10, 18, BLACK);
        // A shorter row above the doorway takes the corners off its square top.
        c.fillRect(32, 51, 8, 1, BLACK);
        for (int y = 52; y < 70; y += 3) c.fillRect(28, y, 2, 2, DARK);
        outline(c, BLACK);
        out.write(c, "temples/stonetemple.png", "objects");
    }
    // Owl temple: a stone block with a carved owl face over the door.
    {
        Canvas c(64, 72);
        fillPolygon(c, {{6, 71}, {6, 22}, {14, 10}, {50, 10}, {58, 22}, {58, 71}}, WHITE);
        for (int y = 10; y < 71; ++y)
            for (int x = 6; x < 59; ++x)
                if (opaque(c, x, y)) {
                    if (x > 50 && dither(x, y, 9)) c.set(x, y, DARK);
                    // Courses are 8 rows high, and the upright joints, 11 pixels apart, move with
                    // the course number: in rows 16 to 23 they fall at x = 12 and 23, in rows 24
                    // to 31 at x = 7, 18 and 29.
                    if (y % 8 == 7 || (x + (y / 8) * 5) % 11 == 0) c.set(x, y, LIGHT);
                }
        // ear tufts
        fillPolygon(c, {{14, 10}, {12, 1}, {22, 10}}, WHITE);
        fillPolygon(c, {{42, 10}, {52, 1}, {50, 10}}, WHITE);
        // eyes
        fillEllipse(c, 22, 26, 7, 7, BLACK);
        fillEllipse(c, 42, 26, 7, 7, BLACK);
        fillEllipse(c, 22, 26, 5, 5, WHITE);
        fillEllipse(c, 42, 26, 5, 5, WHITE);
        fillEllipse(c, 22, 26, 2, 2, BLACK);
        fillEllipse(c, 42, 26, 2, 2, BLACK);
        fillPolygon(c, {{29, 33}, {35, 33}, {32, 40}}, DARK); // beak
        c.fillRect(25, 50, 14, 21, BLACK);                   // door
        // An ellipse centred on the top edge of the door; its upper half makes the arch and its
        // lower half disappears into the black.
        fillEllipse(c, 32, 50, 7, 4, BLACK);
        outline(c, BLACK);
        out.write(c, "temples/owltemple.png", "objects");
    }
}

} // namespace
} // namespace contentgen

// The macro supplies out, the one thing these calls share, since each function builds its own
// canvases. The using directive is needed because the body stands outside contentgen; it also
// reaches the functions in the unnamed namespace inside it.
CONTENT_GENERATOR(object_images) {
    using namespace contentgen;
    makeShips(out);
    makeMembers(out);
    makeAnimals(out);
    makeCamp(out);
    village(out, "objects/village1.png", 1);
    village(out, "objects/village2.png", 2);
    makeTemples(out);
}
