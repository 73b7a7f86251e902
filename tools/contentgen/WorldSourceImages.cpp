// The tutorial's 128 x 128 tile sector, intro/tutorialmap.png: not a picture but terrain
// code, so it uses the pixel codes the world reads rather than the four grey levels.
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

// The tutorial island: one flat height class, forests kept off the guide's routes.
void tutorialMap(Output& out) {
    const int n = 128;
    const sf::Color water(0, 0, 0, 255);
    const sf::Uint8 landRed = 4; // height class 1
    sf::Image img;
    img.create(n, n, water);
    // The fixed places the tutorial walks through, in order.
    const std::vector<std::pair<int, int>> route = {{10, 29}, {10, 27}, {12, 19}, {17, 14}, {31, 10}, {40, 12}, {40, 7}};
    // The bushes, the hand-set trail tiles, a tile the member crosses toward the goal, and the
    // trail the tutorial lays north of waypoint 3 when it starts.
    const std::vector<std::pair<int, int>> keepClear = {{17, 13}, {8, 18}, {33, 13}, {34, 16}, {37, 19}, {40, 13},
                                                        {38, 17}, {29, 7},  {30, 8},  {30, 9},  {31, 9},  {32, 9},
                                                        {33, 9},  {34, 9},  {34, 8},  {34, 7},  {34, 6},  {34, 5}};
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
    // A narrow inlet of the sea runs in from the east coast along the goal's row and ends at
    // the goal's eastern side: the goal is the one tile where the inlet meets the land head on,
    // which the guide's last words point the player to.
    const std::pair<int, int> goal = route[route.size() - 2];
    for (int x = goal.first + 1; x < n && img.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(goal.second)) != water; ++x)
        img.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(goal.second), water);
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
    contentgen::tutorialMap(out);
}
