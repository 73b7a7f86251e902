#include "ContactSheet.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace contentgen {

namespace {

sf::Color summer(sf::Color c) {
    if (c.a == 0) return sf::Color(200, 190, 170);
    static const sf::Color palette[4] = {{232, 221, 194}, {92, 155, 70}, {74, 101, 134}, {44, 40, 36}};
    int level = c.r >= 192 ? 0 : c.r >= 96 ? 1 : c.r >= 32 ? 2 : 3;
    return palette[level];
}

// Splits a label into lines of at most maxChars, breaking after a '/', '_' or '-' where one is
// near enough to the end of the line and anywhere else when none is, so each label fits its cell.
std::vector<std::string> wrapLabel(const std::string& label, size_t maxChars) {
    std::vector<std::string> lines;
    size_t start = 0;
    maxChars = std::max<size_t>(maxChars, 1);
    while (label.size() - start > maxChars) {
        size_t cut = start + maxChars;
        for (size_t i = cut; i > start + maxChars / 2; --i)
            if (label[i - 1] == '/' || label[i - 1] == '_' || label[i - 1] == '-') { cut = i; break; }
        lines.push_back(label.substr(start, cut - start));
        start = cut;
    }
    lines.push_back(label.substr(start));
    return lines;
}

} // namespace

int writeContactSheets(const Output& out, const std::string& folder) {
    std::map<std::string, std::vector<const SheetEntry*>> sheets;
    for (const SheetEntry& e : out.sheetEntries) sheets[e.sheet].push_back(&e);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int failures = 0;
    for (auto& [name, entries] : sheets) {
        const unsigned cellW = 200, labelH = 9, width = 1000, charW = 6;
        // Lay the images out in rows; an image wider than a cell takes the whole row. Each label
        // is wrapped to the width of its cell and the row grows to hold its lines.
        struct Place { const SheetEntry* e; unsigned x, y, w; std::vector<std::string> label; };
        std::vector<Place> places;
        unsigned x = 0, y = 0, rowH = 0;
        for (const SheetEntry* e : entries) {
            sf::Vector2u size = e->image.getSize();
            unsigned w = std::max(cellW, std::min(width, size.x + 4));
            if (x + w > width) { x = 0; y += rowH; rowH = 0; }
            std::string label = e->relativePath;
            std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) { return std::toupper(c); });
            places.push_back({e, x, y, w, wrapLabel(label, (w - 2) / charW)});
            x += w;
            rowH = std::max(rowH, std::min(size.y, 2048u) + labelH * static_cast<unsigned>(places.back().label.size()) + 9);
        }
        unsigned height = y + rowH + 1;
        sf::Image sheet;
        sheet.create(width, height, sf::Color(255, 255, 255));
        for (const Place& p : places) {
            sf::Vector2u size = p.e->image.getSize();
            for (unsigned j = 0; j < size.y && p.y + 2 + j < height; ++j)
                for (unsigned i = 0; i < size.x && p.x + 2 + i < width; ++i)
                    sheet.setPixel(p.x + 2 + i, p.y + 2 + j, summer(p.e->image.getPixel(i, j)));
            for (size_t line = 0; line < p.label.size(); ++line) {
                Canvas text(p.w, labelH);
                text.text(0, 1, p.label[line], BLACK);
                unsigned ly = p.y + 4 + std::min(size.y, 2048u) + labelH * static_cast<unsigned>(line);
                for (unsigned j = 0; j < labelH && ly + j < height; ++j)
                    for (unsigned i = 0; i < p.w && p.x + i < width; ++i)
                        if (text.image().getPixel(i, j).a) sheet.setPixel(p.x + i, ly + j, sf::Color::Black);
            }
        }
        std::string path = folder + "/" + name + ".png";
        if (!sheet.saveToFile(path)) ++failures;
    }
    return failures;
}

} // namespace contentgen
