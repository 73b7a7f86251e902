// Item icons, 16 x 16: each item is drawn as filled shapes, then given the common black
// outline, then small details, so the whole set shares one look and every item reads apart.
#include <cmath>
#include <functional>

#include "Generators.h"
#include "PictureDraw.h"

namespace contentgen {
namespace {

using namespace pic;
using Icon = std::function<void(Canvas&)>;

// A shaft or handle of 2 pixels from (x0, y0) to (x1, y1).
void shaft(Canvas& c, int x0, int y0, int x1, int y1, Grey g) {
    c.line(x0, y0, x1, y1, g);
    c.line(x0 + 1, y0, x1 + 1, y1, g);
}

// A straight blade running up and right from a hilt, for swords and knives.
void blade(Canvas& c, int hx, int hy, int length, int width) {
    for (int i = 0; i < length; ++i) {
        c.set(hx + i, hy - i, WHITE);
        if (width > 1) c.set(hx + i + 1, hy - i, LIGHT);
        if (width > 2) c.set(hx + i, hy - i - 1, WHITE);
    }
}

void torso(Canvas& c, Grey fill) {
    fillPolygon(c, {{3, 2}, {6, 2}, {8, 4}, {10, 2}, {13, 2}, {15, 5}, {13, 7}, {13, 14}, {3, 14}, {3, 7}, {1, 5}}, fill);
}

void drawItem(int index, Canvas& c) {
    switch (index) {
    case 1: // axe
        shaft(c, 4, 14, 10, 4, LIGHT);
        fillPolygon(c, {{3, 2}, {10, 3}, {10, 7}, {3, 9}}, DARK);
        c.fillRect(3, 3, 2, 6, WHITE);
        outline(c, BLACK);
        break;
    case 2: // machete: broad, slightly curved blade
        fillPolygon(c, {{4, 11}, {11, 3}, {14, 2}, {13, 5}, {6, 13}}, WHITE);
        c.line(6, 12, 13, 4, LIGHT);
        fillPolygon(c, {{1, 14}, {4, 11}, {6, 13}, {3, 15}}, DARK);
        outline(c, BLACK);
        break;
    case 3: // flint stone and a steel striker, with sparks
        fillPolygon(c, {{1, 12}, {3, 8}, {7, 7}, {9, 10}, {7, 14}, {2, 14}}, LIGHT);
        fillPolygon(c, {{9, 6}, {14, 6}, {14, 9}, {9, 9}}, DARK);
        outline(c, BLACK);
        c.fillRect(10, 7, 3, 1, WHITE);
        c.set(3, 10, WHITE), c.set(4, 9, WHITE);
        for (auto [x, y] : {std::pair{8, 2}, {10, 1}, {6, 3}, {11, 3}, {8, 4}}) c.set(x, y, DARK);
        c.set(8, 3, BLACK);
        break;
    case 4: // fishing rod with line and hook
        c.line(1, 14, 12, 2, LIGHT);
        c.line(2, 14, 13, 2, DARK);
        outline(c, BLACK);
        c.line(13, 2, 13, 11, DARK);
        c.set(13, 12, BLACK), c.set(12, 13, BLACK), c.set(11, 12, BLACK);
        c.fillRect(1, 13, 3, 2, BLACK);
        break;
    case 5: // hand saw: tapering toothed blade, closed handle
        fillPolygon(c, {{1, 9}, {10, 4}, {10, 11}, {1, 11}}, WHITE);
        c.line(2, 10, 9, 6, LIGHT);
        fillPolygon(c, {{10, 3}, {15, 3}, {15, 12}, {10, 12}}, LIGHT);
        outline(c, BLACK);
        c.fillRect(12, 6, 2, 3, BLACK);
        for (int x = 1; x <= 9; x += 2) c.set(x, 12, BLACK);
        break;
    case 6: // shovel
        shaft(c, 7, 1, 7, 9, LIGHT);
        c.fillRect(5, 1, 6, 1, LIGHT);
        fillPolygon(c, {{4, 9}, {12, 9}, {12, 12}, {8, 15}, {4, 12}}, DARK);
        c.fillRect(5, 10, 2, 2, WHITE);
        outline(c, BLACK);
        break;
    case 7: // pickaxe
        shaft(c, 7, 4, 7, 14, LIGHT);
        fillPolygon(c, {{1, 6}, {5, 2}, {11, 2}, {15, 6}, {11, 4}, {5, 4}}, DARK);
        c.line(5, 3, 11, 3, WHITE);
        outline(c, BLACK);
        break;
    case 8: { // rope: a coil of two turns around a dark middle, its loose end hanging down
        fillEllipse(c, 7, 7, 6, 5, LIGHT);
        // The strands' twist: short diagonal shading across the coil.
        for (int y = 2; y <= 12; ++y)
            for (int x = 1; x <= 13; ++x)
                if (pixelAt(c, x, y) == LIGHT && (x + y) % 3 == 0) c.set(x, y, DARK);
        // Where the outer turn lies on the inner one.
        for (int a = 0; a < 64; ++a) {
            const double t = a * 2 * 3.14159265 / 64;
            c.set(7 + int(std::lround(4 * std::cos(t))), 7 + int(std::lround(3 * std::sin(t))), BLACK);
        }
        c.line(12, 10, 14, 14, LIGHT);
        c.line(11, 11, 13, 15, WHITE);
        outline(c, BLACK);
        fillEllipse(c, 7, 7, 2, 1, BLACK);
        c.set(4, 4, WHITE), c.set(5, 3, WHITE), c.set(3, 5, WHITE);
        break;
    }
    case 9: // binoculars
        fillEllipse(c, 4, 10, 3, 3, DARK);
        fillEllipse(c, 11, 10, 3, 3, DARK);
        c.fillRect(3, 3, 3, 6, LIGHT);
        c.fillRect(10, 3, 3, 6, LIGHT);
        c.fillRect(6, 6, 4, 2, DARK);
        outline(c, BLACK);
        fillEllipse(c, 4, 10, 1, 1, WHITE);
        fillEllipse(c, 11, 10, 1, 1, WHITE);
        break;
    case 10: // knife: short blade, plain handle
        fillPolygon(c, {{6, 9}, {12, 3}, {13, 3}, {13, 5}, {8, 11}}, WHITE);
        shaft(c, 3, 13, 6, 10, DARK);
        outline(c, BLACK);
        break;
    case 11: // sword: long blade, cross guard
        blade(c, 5, 10, 9, 2);
        c.line(3, 8, 7, 12, DARK);
        shaft(c, 2, 14, 4, 12, LIGHT);
        outline(c, BLACK);
        break;
    case 12: // bow and string
        for (int y = 1; y <= 14; ++y) {
            int x = 4 + static_cast<int>(std::round(6 * std::sin(3.14159 * (y - 1) / 13.0)));
            c.set(x, y, LIGHT);
            c.set(x + 1, y, LIGHT);
        }
        outline(c, BLACK);
        c.line(5, 1, 5, 14, WHITE);
        c.line(3, 8, 13, 8, DARK); // arrow
        c.set(13, 7, BLACK), c.set(13, 9, BLACK), c.set(14, 8, BLACK);
        break;
    case 13: // crossbow: stock and a bow across
        c.fillRect(7, 3, 2, 11, LIGHT);
        for (int x = 1; x <= 14; ++x) c.set(x, 5 - static_cast<int>(std::round(2 * std::sin(3.14159 * (x - 1) / 13.0))), DARK);
        for (int x = 1; x <= 14; ++x) c.set(x, 6 - static_cast<int>(std::round(2 * std::sin(3.14159 * (x - 1) / 13.0))), DARK);
        outline(c, BLACK);
        c.line(1, 5, 7, 9, WHITE);
        c.line(14, 5, 8, 9, WHITE);
        c.fillRect(7, 10, 2, 2, BLACK);
        break;
    case 14: // musket: long thin barrel, wooden stock
        c.line(4, 11, 15, 0, DARK);
        fillPolygon(c, {{0, 13}, {4, 10}, {6, 10}, {6, 12}, {2, 15}, {0, 15}}, LIGHT);
        outline(c, BLACK);
        c.set(6, 12, BLACK), c.set(7, 12, BLACK), c.set(7, 11, BLACK);
        c.set(14, 0, BLACK);
        break;
    case 15: // greatsword: wide long blade, big guard
        for (int i = 0; i < 10; ++i) {
            c.set(5 + i, 10 - i, WHITE);
            c.set(6 + i, 10 - i, WHITE);
            c.set(5 + i, 9 - i, LIGHT);
        }
        c.line(2, 8, 7, 13, DARK);
        c.line(3, 8, 8, 13, DARK);
        shaft(c, 1, 15, 3, 13, LIGHT);
        outline(c, BLACK);
        break;
    case 16: // mace: spiked ball on a handle
        shaft(c, 3, 14, 7, 9, LIGHT);
        fillEllipse(c, 10, 6, 4, 4, DARK);
        for (auto [x, y] : {std::pair{10, 1}, {15, 6}, {10, 11}, {5, 6}, {13, 3}, {13, 9}, {7, 3}}) c.set(x, y, DARK);
        outline(c, BLACK);
        c.set(9, 5, WHITE), c.set(8, 4, WHITE);
        break;
    case 17: // spear: long shaft, leaf point
        c.line(1, 15, 10, 6, LIGHT);
        fillPolygon(c, {{9, 5}, {12, 2}, {15, 1}, {14, 4}, {11, 7}}, WHITE);
        outline(c, BLACK);
        c.line(10, 6, 14, 2, LIGHT);
        break;
    case 18: // halberd: shaft with axe blade and spike
        shaft(c, 3, 15, 10, 2, LIGHT);
        fillPolygon(c, {{10, 3}, {15, 4}, {15, 9}, {10, 7}}, DARK);
        c.fillRect(14, 4, 1, 5, WHITE);
        fillPolygon(c, {{9, 1}, {12, 0}, {11, 3}}, WHITE);
        fillPolygon(c, {{6, 6}, {8, 6}, {9, 8}, {5, 9}}, DARK);
        outline(c, BLACK);
        break;
    case 19: // dagger: short blade with guard, pointing up
        fillPolygon(c, {{7, 1}, {9, 1}, {9, 9}, {7, 9}}, WHITE);
        c.set(8, 0, WHITE);
        c.fillRect(8, 2, 1, 7, LIGHT);
        c.fillRect(4, 9, 8, 2, DARK);
        c.fillRect(7, 11, 2, 3, LIGHT);
        c.fillRect(6, 14, 4, 1, DARK);
        outline(c, BLACK);
        break;
    case 20: // battle axe: double head
        shaft(c, 7, 1, 7, 15, LIGHT);
        fillPolygon(c, {{1, 2}, {6, 4}, {6, 8}, {1, 10}}, DARK);
        fillPolygon(c, {{14, 2}, {9, 4}, {9, 8}, {14, 10}}, DARK);
        c.fillRect(1, 3, 1, 7, WHITE);
        c.fillRect(14, 3, 1, 7, WHITE);
        outline(c, BLACK);
        break;
    case 21: // tobacco: a pipe with smoke
        fillPolygon(c, {{2, 9}, {6, 9}, {6, 14}, {3, 14}, {2, 12}}, LIGHT);
        c.line(6, 12, 13, 9, DARK);
        c.line(6, 13, 13, 10, DARK);
        outline(c, BLACK);
        c.fillRect(3, 9, 3, 1, BLACK);
        for (auto [x, y] : {std::pair{4, 7}, {5, 6}, {4, 5}, {3, 4}, {4, 3}, {5, 2}}) c.set(x, y, LIGHT);
        break;
    case 22: // flask: round bottle with a cork
        fillEllipse(c, 8, 10, 5, 4, DARK);
        c.fillRect(6, 3, 4, 4, DARK);
        c.fillRect(6, 1, 4, 2, LIGHT);
        c.fillRect(4, 10, 9, 4, LIGHT);
        outline(c, BLACK);
        c.set(6, 8, WHITE), c.set(5, 9, WHITE), c.set(7, 4, WHITE);
        break;
    case 23: // tent
        fillPolygon(c, {{8, 2}, {15, 14}, {1, 14}}, LIGHT);
        fillPolygon(c, {{8, 6}, {11, 14}, {5, 14}}, BLACK);
        c.line(8, 2, 2, 13, WHITE);
        outline(c, BLACK);
        c.set(8, 1, BLACK), c.set(8, 0, DARK);
        break;
    case 24: // water: a skin bag with a drop
        fillEllipse(c, 8, 10, 6, 4, DARK);
        c.fillRect(6, 4, 3, 3, DARK);
        outline(c, BLACK);
        c.fillRect(4, 9, 3, 1, WHITE);
        c.set(12, 2, WHITE), c.set(12, 3, WHITE), c.set(11, 4, WHITE);
        c.set(13, 4, WHITE), c.set(12, 5, WHITE), c.set(12, 1, BLACK);
        break;
    case 25: // dried meat: three dark strips
        for (int i = 0; i < 3; ++i) fillPolygon(c, {{2 + i * 4, 3 + i}, {5 + i * 4, 2 + i}, {6 + i * 4, 13}, {3 + i * 4, 14}}, DARK);
        outline(c, BLACK);
        for (int i = 0; i < 3; ++i) c.line(4 + i * 4, 5 + i, 4 + i * 4, 11, LIGHT);
        break;
    case 26: // bread loaf with cuts
        fillEllipse(c, 8, 9, 6, 4, LIGHT);
        c.fillRect(3, 10, 11, 3, DARK);
        outline(c, BLACK);
        for (int x : {5, 8, 11}) c.line(x, 6, x + 1, 8, WHITE);
        break;
    case 27: // biscuits: a stack of round crackers
        for (int i = 0; i < 3; ++i) {
            fillEllipse(c, 8, 12 - i * 3, 6, 2, i == 2 ? WHITE : LIGHT);
        }
        outline(c, BLACK);
        for (int x : {5, 8, 11}) c.set(x, 6, DARK);
        c.line(3, 10, 12, 10, DARK);
        c.line(3, 13, 12, 13, DARK);
        break;
    case 28: // leather armour: plain jerkin
        torso(c, LIGHT);
        outline(c, BLACK);
        c.line(8, 5, 8, 13, DARK);
        for (int y = 6; y <= 12; y += 2) c.set(7, y, BLACK), c.set(9, y, BLACK);
        break;
    case 29: // scale armour: rows of scales
        torso(c, DARK);
        outline(c, BLACK);
        for (int y = 5; y <= 13; y += 2)
            for (int x = 3 + (y / 2) % 2; x <= 13; x += 2) c.set(x, y, WHITE);
        break;
    case 30: // brigandine: cloth with rivets
        torso(c, LIGHT);
        outline(c, BLACK);
        for (int y = 5; y <= 13; y += 3)
            for (int x = 4; x <= 12; x += 3) c.set(x, y, BLACK);
        break;
    case 31: // coat of plates: horizontal plates
        torso(c, DARK);
        outline(c, BLACK);
        for (int y = 6; y <= 13; y += 2) c.line(3, y, 13, y, WHITE);
        break;
    case 32: // splinted armour: vertical splints
        torso(c, DARK);
        outline(c, BLACK);
        for (int x = 4; x <= 12; x += 2) c.line(x, 6, x, 13, WHITE);
        break;
    case 33: // mail: fine rings
        torso(c, LIGHT);
        outline(c, BLACK);
        checker(c, 3, 5, 11, 9, DARK);
        break;
    case 34: // plate armour: shiny breastplate
        torso(c, WHITE);
        outline(c, BLACK);
        c.line(8, 5, 8, 13, LIGHT);
        c.fillRect(10, 5, 3, 9, LIGHT);
        c.fillRect(3, 11, 11, 1, DARK);
        break;
    case 35: // wood: three logs seen end on
        for (auto [x, y] : {std::pair{4, 11}, {11, 11}, {8, 5}}) fillEllipse(c, x, y, 3, 3, LIGHT);
        outline(c, BLACK);
        for (auto [x, y] : {std::pair{4, 11}, {11, 11}, {8, 5}}) {
            c.frameRect(x - 1, y - 1, 3, 3, WHITE);
            c.set(x, y, DARK);
        }
        break;
    case 36: // stone
        fillPolygon(c, {{2, 12}, {4, 6}, {8, 3}, {12, 5}, {14, 11}, {11, 14}, {4, 14}}, LIGHT);
        fillPolygon(c, {{8, 8}, {14, 11}, {11, 14}, {6, 14}}, DARK);
        outline(c, BLACK);
        c.set(6, 6, WHITE), c.set(5, 7, WHITE), c.set(7, 5, WHITE);
        break;
    case 37: // raw meat: a steak with a bone
        fillEllipse(c, 7, 9, 6, 5, DARK);
        fillEllipse(c, 7, 9, 3, 2, LIGHT);
        c.fillRect(12, 3, 2, 5, WHITE);
        outline(c, BLACK);
        c.set(6, 8, WHITE), c.set(4, 7, WHITE);
        break;
    case 38: // fur: a stretched pelt
        fillPolygon(c, {{4, 2}, {12, 2}, {14, 5}, {12, 8}, {14, 14}, {10, 12}, {8, 15}, {6, 12}, {2, 14}, {4, 8}, {2, 5}}, LIGHT);
        outline(c, BLACK);
        ditherRect(c, 4, 4, 8, 8, DARK, 0.4);
        break;
    case 39: // bark: curled strips
        for (int i = 0; i < 2; ++i) {
            fillPolygon(c, {{3 + i * 6, 2}, {7 + i * 6, 3}, {6 + i * 6, 14}, {2 + i * 6, 13}}, DARK);
            c.line(4 + i * 6, 3, 4 + i * 6, 12, LIGHT);
        }
        outline(c, BLACK);
        break;
    case 40: // berries: a cluster with a leaf
        fillPolygon(c, {{8, 1}, {13, 2}, {10, 5}}, LIGHT);
        for (auto [x, y] : {std::pair{6, 7}, {10, 7}, {4, 11}, {8, 11}, {12, 11}}) fillEllipse(c, x, y, 2, 2, DARK);
        outline(c, BLACK);
        for (auto [x, y] : {std::pair{6, 7}, {10, 7}, {4, 11}, {8, 11}, {12, 11}}) c.set(x - 1, y - 1, WHITE);
        c.line(8, 3, 8, 5, BLACK);
        break;
    case 41: // herbs: a leafy sprig
        c.line(8, 14, 8, 2, LIGHT);
        for (int y = 3; y <= 11; y += 4) {
            fillEllipse(c, 5, y + 1, 2, 1, LIGHT);
            fillEllipse(c, 11, y + 2, 2, 1, LIGHT);
        }
        outline(c, BLACK);
        c.line(8, 14, 8, 2, DARK);
        break;
    case 42: // cave mushroom
        fillEllipse(c, 8, 6, 6, 4, WHITE);
        c.fillRect(2, 6, 13, 2, WHITE);
        c.fillRect(6, 8, 4, 6, LIGHT);
        outline(c, BLACK);
        for (auto [x, y] : {std::pair{5, 4}, {9, 3}, {11, 6}, {7, 6}}) c.set(x, y, DARK);
        break;
    case 43: // cave plants: pale fronds with glowing tips
        for (int i = -2; i <= 2; ++i) c.line(8, 14, 8 + i * 3, 4 + std::abs(i) * 2, LIGHT);
        outline(c, BLACK);
        for (int i = -2; i <= 2; ++i) {
            c.set(8 + i * 3, 3 + std::abs(i) * 2, WHITE);
            c.set(8 + i * 3, 4 + std::abs(i) * 2, WHITE);
        }
        break;
    case 44: // cave moss: a soft mound
        fillEllipse(c, 8, 11, 6, 3, LIGHT);
        fillEllipse(c, 6, 9, 3, 2, LIGHT);
        fillEllipse(c, 10, 9, 3, 3, LIGHT);
        outline(c, BLACK);
        ditherRect(c, 3, 7, 11, 7, DARK, 0.3);
        c.fillRect(2, 14, 13, 1, BLACK);
        break;
    case 45: // raw fish
    case 46: // cooked fish
    case 47: // dried fish
    {
        Grey body = index == 45 ? LIGHT : index == 46 ? DARK : WHITE;
        fillEllipse(c, 7, 8, 5, 3, body);
        fillPolygon(c, {{11, 8}, {15, 4}, {15, 12}}, body);
        outline(c, BLACK);
        c.set(4, 7, BLACK);
        if (index == 45) c.line(3, 10, 10, 10, WHITE);
        if (index == 46)
            for (int x = 5; x <= 10; x += 3) c.line(x, 6, x - 1, 10, WHITE);
        if (index == 47) {
            ditherRect(c, 3, 6, 9, 5, LIGHT, 0.35);
            c.line(7, 1, 7, 4, BLACK); // hung on a string
        }
        break;
    }
    case 48: // cooked meat: a drumstick
        fillEllipse(c, 6, 7, 5, 5, DARK);
        c.line(9, 10, 12, 13, WHITE);
        c.line(10, 10, 13, 13, WHITE);
        fillEllipse(c, 13, 14, 1, 1, WHITE);
        outline(c, BLACK);
        c.set(4, 5, LIGHT), c.set(5, 4, LIGHT), c.set(3, 6, LIGHT);
        break;
    default: break;
    }
}

const char* const kItemFiles[] = {
    nullptr, "axe", "machete", "flint", "fishingrod", "saw", "shovel", "pickaxe", "unknown", "binoculars", "knife",
    "sword", "bow", "crossbow", "musket", "greatsword", "mace", "spear", "halberd", "dagger", "battleaxe",
    "tobacco", "flask", "tent", "water", "driedmeat", "bread", "biscuits", "armorleather", "armorscale",
    "armorbrigandine", "armorcoatofplates", "armorsplinted", "armormail", "armorplate", "reswood", "resstone",
    "resmeat", "resfur", "resbark", "resberries", "resherbs", "rescavemushroom", "rescaveplants", "rescavemoss",
    "fish_raw", "fish_cooked", "fish_dried", "meat_cooked"};

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(inventory_images) {
    using namespace contentgen;
    // Besides the files, a sheet of all icons enlarged four times, for review.
    Canvas preview(8 * 80, 6 * 80);
    for (int i = 1; i < 49; ++i) {
        Canvas c(16, 16);
        drawItem(i, c);
        out.write(c, std::string("inventory/") + kItemFiles[i] + ".png", "inventory");
        int px = ((i - 1) % 8) * 80 + 8, py = ((i - 1) / 8) * 80 + 8;
        preview.fillRect(px - 2, py - 2, 68, 68, WHITE);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                Grey g = pic::pixelAt(c, x, y);
                if (g != CLEAR) preview.fillRect(px + x * 4, py + y * 4, 4, 4, g);
            }
    }
    out.sheetEntries.push_back({"inventory", "ALL ICONS X4", preview.image()});
}
