#include "ContactSheet.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace contentgen {

namespace {

sf::Color summer(sf::Color c) {
    if (c.a == 0) return sf::Color(200, 190, 170);
    static const sf::Color palette[4] = {{232, 221, 194}, {92, 155, 70}, {74, 101, 134}, {44, 40, 36}};
    int level = c.r >= 192 ? 0 : c.r >= 96 ? 1 : c.r >= 32 ? 2 : 3;
    return palette[level];
}

} // namespace

int writeContactSheets(const Output& out, const std::string& folder) {
    std::map<std::string, std::vector<const SheetEntry*>> sheets;
    for (const SheetEntry& e : out.sheetEntries) sheets[e.sheet].push_back(&e);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int failures = 0;
    for (auto& [name, entries] : sheets) {
        const unsigned cellW = 200, labelH = 12, width = 1000;
        // Lay the images out in rows; an image wider than a cell takes the whole row.
        struct Place { const SheetEntry* e; unsigned x, y; };
        std::vector<Place> places;
        unsigned x = 0, y = 0, rowH = 0;
        for (const SheetEntry* e : entries) {
            sf::Vector2u size = e->image.getSize();
            unsigned w = std::max(cellW, std::min(width, size.x + 4));
            if (x + w > width) { x = 0; y += rowH; rowH = 0; }
            places.push_back({e, x, y});
            x += w;
            rowH = std::max(rowH, std::min(size.y, 2048u) + labelH + 6);
        }
        unsigned height = y + rowH + 1;
        sf::Image sheet;
        sheet.create(width, height, sf::Color(255, 255, 255));
        for (const Place& p : places) {
            sf::Vector2u size = p.e->image.getSize();
            for (unsigned j = 0; j < size.y && p.y + 2 + j < height; ++j)
                for (unsigned i = 0; i < size.x && p.x + 2 + i < width; ++i)
                    sheet.setPixel(p.x + 2 + i, p.y + 2 + j, summer(p.e->image.getPixel(i, j)));
            std::string label = p.e->relativePath;
            std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) { return std::toupper(c); });
            Canvas text(cellW * 5, labelH);
            text.text(0, 2, label, BLACK);
            unsigned ly = p.y + 4 + std::min(size.y, 2048u);
            for (unsigned j = 0; j < labelH && ly + j < height; ++j)
                for (unsigned i = 0; i < text.image().getSize().x && p.x + i < width; ++i)
                    if (text.image().getPixel(i, j).a) sheet.setPixel(p.x + i, ly + j, sf::Color::Black);
        }
        std::string path = folder + "/" + name + ".png";
        if (!sheet.saveToFile(path)) ++failures;
    }
    return failures;
}

} // namespace contentgen
