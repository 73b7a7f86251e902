// Source images of the world generator and the tutorial: not pictures but terrain codes,
// so they use the pixel codes the world reads rather than the four grey levels.
//   map/waterstamps/1..9.png           32 x 32 lake shapes, opaque = water
//   map/world/townsmap.png             the home waters with the three towns (pasted at the
//                                      world's south-west corner)
//   map/world/quickgame_startarea.png  a bay cut into the world of a scripted quick game
//   intro/tutorialmap.png              the tutorial's 128 x 128 tile sector
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <vector>

#include "Generators.h"
#include "PictureDraw.h"

namespace contentgen {
namespace {

using namespace pic;

bool saveImage(Output& out, const sf::Image& img, const std::string& relativePath) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(out.path(relativePath)).parent_path(), ec);
    if (img.saveToFile(out.path(relativePath))) return true;
    out.failed(relativePath);
    return false;
}

// A review picture in greys: water dark, land light, marks black.
void preview(Output& out, const sf::Image& img, const std::string& name,
             const std::function<Grey(sf::Color)>& classify) {
    Canvas c(img.getSize().x, img.getSize().y);
    for (unsigned y = 0; y < img.getSize().y; ++y)
        for (unsigned x = 0; x < img.getSize().x; ++x) c.set(static_cast<int>(x), static_cast<int>(y), classify(img.getPixel(x, y)));
    out.sheetEntries.push_back({"worldsource", name, c.image()});
}

// Lake shapes: blobs of a few overlapping discs, each different.
void waterStamps(Output& out) {
    for (int n = 1; n <= 9; ++n) {
        sf::Image img;
        img.create(32, 32, sf::Color(0, 0, 0, 0));
        int discs = 2 + n % 4;
        for (int d = 0; d < discs; ++d) {
            double cx = 8 + noise(n, d, 101) * 16, cy = 8 + noise(d, n, 102) * 16;
            double r = 4 + noise(n * 7, d, 103) * (3 + n * 0.6);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    double dx = x - cx, dy = (y - cy) * (1.0 + 0.3 * ((n + d) % 3));
                    if (dx * dx + dy * dy <= r * r && x > 0 && y > 0 && x < 31 && y < 31) img.setPixel(x, y, sf::Color(64, 64, 64, 255));
                }
        }
        std::string path = "map/waterstamps/" + std::to_string(n) + ".png";
        saveImage(out, img, path);
        preview(out, img, path, [](sf::Color p) { return p.a ? DARK : CLEAR; });
    }
}

// The home waters: three islands, one town each, inside a rounded region; outside it the
// map is clear and the generated world shows through.
void townsMap(Output& out) {
    const int w = 320, h = 240;
    sf::Image img;
    img.create(w, h, sf::Color(0, 0, 0, 0));
    struct Isle { double x, y, rx, ry; };
    const Isle isles[] = {{70, 130, 52, 40}, {170, 80, 44, 34}, {250, 160, 50, 38}};
    auto land = [&](int x, int y) {
        for (const Isle& i : isles) {
            double dx = (x - i.x) / i.rx, dy = (y - i.y) / i.ry;
            if (dx * dx + dy * dy < 1.0 + 0.35 * (smoothNoise(x, y, 9, 61) - 0.5)) return true;
        }
        return false;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            double edge = dx * dx + dy * dy + 0.2 * (smoothNoise(x, y, 14, 62) - 0.5);
            if (x < 4) edge = std::min(edge, 0.5); // reaches the west edge the map is pasted against
            if (edge > 1.0) continue;
            // Near the towns the waters start discovered.
            bool discovered = false;
            for (const Isle& i : isles)
                if (std::hypot(x - i.x, y - i.y) < i.rx + 18) discovered = true;
            sf::Uint8 alpha = discovered ? 255 : 128;
            img.setPixel(x, y, land(x, y) ? sf::Color(128, 128, 128, alpha) : sf::Color(0, 0, 0, alpha));
        }
    // Each town on its island's coast: the land pixel nearest the sea toward the middle.
    const sf::Uint8 townRed[3] = {255, 254, 253};
    for (int t = 0; t < 3; ++t) {
        const Isle& i = isles[t];
        // walk from the island's centre outward until the next step is sea
        double dirX = (w / 2.0 - i.x) + 0.001, dirY = (h / 2.0 - i.y) + 0.001;
        double len = std::hypot(dirX, dirY);
        dirX /= len, dirY /= len;
        int px = static_cast<int>(i.x), py = static_cast<int>(i.y);
        for (double s = 0; s < 80; s += 0.5) {
            int nx = static_cast<int>(i.x + dirX * s), ny = static_cast<int>(i.y + dirY * s);
            if (!land(nx, ny)) break;
            px = nx, py = ny;
        }
        sf::Color p = img.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
        img.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(py), sf::Color(townRed[t], 0, 0, p.a ? p.a : 255));
    }
    saveImage(out, img, "map/world/townsmap.png");
    preview(out, img, "map/world/townsmap.png", [](sf::Color p) {
        if (p.a == 0) return CLEAR;
        if (p.r >= 253 && p.g == 0) return BLACK;
        return p.r ? LIGHT : (p.a > 128 ? DARK : WHITE);
    });
}

// A bay at the bottom centre of a scripted world: R 255 marks water.
void quickGameStartArea(Output& out) {
    const int w = 160, h = 96;
    sf::Image img;
    img.create(w, h, sf::Color(0, 0, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h) / double(h);
            double d = dx * dx + dy * dy + 0.25 * (smoothNoise(x, y, 8, 71) - 0.5);
            if (d < 0.8) img.setPixel(x, y, sf::Color(255, 255, 255, 255));
        }
    saveImage(out, img, "map/world/quickgame_startarea.png");
    preview(out, img, "map/world/quickgame_startarea.png", [](sf::Color p) { return p.a ? DARK : CLEAR; });
}

// The tutorial island: one flat height class, forests kept off the guide's routes.
void tutorialMap(Output& out) {
    const int n = 128;
    const sf::Color water(0, 0, 0, 255);
    const sf::Uint8 landRed = 4; // height class 1
    sf::Image img;
    img.create(n, n, water);
    // The fixed places the tutorial walks through, in order.
    const std::vector<std::pair<int, int>> route = {{10, 29}, {10, 27}, {12, 19}, {17, 14}, {31, 10}, {40, 12}, {40, 7}};
    const std::vector<std::pair<int, int>> keepClear = {{17, 13}, {8, 18}, {33, 13}, {34, 16}, {37, 19}, {40, 13}};
    auto distToRoute = [&](int x, int y) {
        double best = 1e9;
        for (size_t i = 0; i + 1 < route.size(); ++i) {
            double ax = route[i].first, ay = route[i].second, bx = route[i + 1].first, by = route[i + 1].second;
            double vx = bx - ax, vy = by - ay, t = ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy);
            t = std::max(0.0, std::min(1.0, t));
            best = std::min(best, std::hypot(x - (ax + t * vx), y - (ay + t * vy)));
        }
        for (auto [kx, ky] : keepClear) best = std::min(best, std::hypot(x - kx, y - ky));
        return best;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // island around the routes, about tiles 1..56 by 1..40
            double dx = (x - 28) / 27.0, dy = (y - 20) / 19.0;
            double d = dx * dx + dy * dy + 0.3 * (smoothNoise(x, y, 6, 81) - 0.5);
            bool isLand = d < 1.0 || distToRoute(x, y) < 4;
            if (!isLand) continue;
            sf::Uint8 g = 0;
            double r = distToRoute(x, y);
            double forest = smoothNoise(x, y, 5, 82);
            if (r > 2.5 && forest > 0.5 && noise(x, y, 83) < 0.75) g = static_cast<sf::Uint8>(1 + (x * 7 + y * 3) % 15);
            img.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color(landRed, g, 0, 255));
        }
    // The trees beside waypoint 1, which the player is asked to fell.
    for (int y : {18, 19, 20}) img.setPixel(13, static_cast<unsigned>(y), sf::Color(landRed, 8, 0, 255));
    saveImage(out, img, "intro/tutorialmap.png");
    preview(out, img, "intro/tutorialmap.png", [](sf::Color p) {
        if (p.r == 0) return DARK;
        return p.g ? BLACK : LIGHT;
    });
}

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(world_source_images) {
    contentgen::waterStamps(out);
    contentgen::townsMap(out);
    contentgen::quickGameStartArea(out);
    contentgen::tutorialMap(out);
}
