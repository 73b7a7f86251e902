// The four bitmap fonts: glyph strips plus their description files.
//
// The glyphs come from the "misc-fixed" pixel fonts of the X Window System (Debian package
// xfonts-base, public domain), read through FreeType. Each cell is trimmed to its ink so the
// text runs proportionally; the game finds the glyph boundaries from a separator colour in the
// top pixel row of every band, so the strip layout below is what the font loader cuts.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Generators.h"

namespace contentgen {
namespace {

const char* const kFontFolder = "/usr/share/fonts/X11/misc/";

// One font set, one band of the strip. '"' and '#' cannot appear: the description's tokenizer
// strips double quotes and reads '#' as a blank. '^' stands in for the double quote.
struct CharacterSet {
    const char* label;
    std::vector<uint32_t> codePoints;
};

std::vector<CharacterSet> characterSets() {
    std::vector<CharacterSet> sets;
    CharacterSet ascii{"ASCII", {}};
    for (uint32_t c = 32; c < 127; ++c)
        if (c != '"' && c != '#') ascii.codePoints.push_back(c);
    sets.push_back(ascii);

    CharacterSet latin{"Latin-1 letters and signs", {}};
    for (uint32_t c = 0xA1; c <= 0xFF; ++c)
        if (c != 0xAD) latin.codePoints.push_back(c); // the soft hyphen draws nothing
    sets.push_back(latin);

    CharacterSet cyrillic{"Cyrillic", {0x401}};
    for (uint32_t c = 0x410; c <= 0x44F; ++c) cyrillic.codePoints.push_back(c);
    for (uint32_t c : {0x451u, 0x404u, 0x406u, 0x407u, 0x40Eu, 0x454u, 0x456u, 0x457u, 0x45Eu, 0x490u, 0x491u})
        cyrillic.codePoints.push_back(c);
    sets.push_back(cyrillic);

    CharacterSet punctuation{"Punctuation", {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
                                             0x2022, 0x2026, 0x2116, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193}};
    sets.push_back(punctuation);
    return sets;
}

struct FontSpec {
    const char* name;
    const char* file;    // misc-fixed font file
    unsigned pixelSize;  // its one bitmap strike
    bool bold;           // thicken the strokes by one pixel (embolden)
    int spaceWidth;      // width of the blank glyph
    int rowHeight;       // line height
    int letterSpacing;
    int rowOffset;       // glyphs drawn this many pixels below the text's top
};

// The small font writes the titles of the 9-pixel strips (title bars, list headers and the
// texts beside them), which draw their text 1 to 2 pixels below the strip's top. Its cells
// begin with the row the accents use, blank in most letters; drawn a pixel higher, the
// descenders' row still falls inside the strip instead of under it.
const FontSpec kFonts[] = {
    {"normal", "6x9.pcf.gz", 9, false, 3, 9, 1, 0},
    {"bold1", "6x9.pcf.gz", 9, true, 3, 9, 1, 0},
    {"large", "7x13B.pcf.gz", 13, false, 4, 13, 1, 0},
    {"small", "5x8.pcf.gz", 8, false, 2, 8, 1, -1},
};

// A glyph as rows of ink, already trimmed to its used columns.
struct Glyph {
    int width = 0;
    std::vector<std::vector<bool>> ink; // [row][column], cellHeight rows
};

std::string utf8(uint32_t c) {
    std::string s;
    if (c < 0x80) s += static_cast<char>(c);
    else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

class FaceReader {
public:
    FaceReader() { ok = FT_Init_FreeType(&library) == 0; }
    ~FaceReader() {
        if (face) FT_Done_Face(face);
        if (ok) FT_Done_FreeType(library);
    }
    bool open(const std::string& path, unsigned pixelSize) {
        if (!ok || FT_New_Face(library, path.c_str(), 0, &face) != 0) return false;
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return false;
        if (FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) return false;
        ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        cellHeight = ascent - static_cast<int>(face->size->metrics.descender >> 6);
        return true;
    }
    // The glyph's ink in a cell of cellHeight rows; false when the font lacks the character.
    bool read(uint32_t codePoint, std::vector<std::vector<bool>>& ink, int& cellWidth) {
        FT_UInt index = FT_Get_Char_Index(face, codePoint);
        if (index == 0) return false;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
        FT_GlyphSlot slot = face->glyph;
        cellWidth = std::max<int>(static_cast<int>(slot->advance.x >> 6),
                                  slot->bitmap_left + static_cast<int>(slot->bitmap.width));
        ink.assign(cellHeight, std::vector<bool>(cellWidth, false));
        const FT_Bitmap& bm = slot->bitmap;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned col = 0; col < bm.width; ++col) {
                bool on;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO) on = (bm.buffer[r * bm.pitch + col / 8] >> (7 - col % 8)) & 1;
                else on = bm.buffer[r * bm.pitch + col] >= 128; // grey coverage, thresholded
                int y = ascent - slot->bitmap_top + static_cast<int>(r);
                int x = slot->bitmap_left + static_cast<int>(col);
                if (on && y >= 0 && y < cellHeight && x >= 0 && x < cellWidth) ink[y][x] = true;
            }
        return true;
    }
    int ascent = 0, cellHeight = 0;

private:
    bool ok = false;
    FT_Library library{};
    FT_Face face = nullptr;
};

// Whether two rows that differ in `before` have become equal in `after`: a row's shape is what
// tells N from H or the steps of a diagonal apart.
bool mergesRows(const std::vector<std::vector<bool>>& before, const std::vector<std::vector<bool>>& after) {
    for (size_t a = 0; a < before.size(); ++a)
        for (size_t b = a + 1; b < before.size(); ++b)
            if (before[a] != before[b] && after[a] == after[b]) return true;
    return false;
}

// The bold face: each column of ink grows by one column to the right, or to the left where the
// right is taken, for the whole column at once, so a stroke keeps its shape (the left stem of a W
// grows left, as its right stem grows right). A column does not
// grow where it would close the one-pixel gap to the next stroke (N, W, m) or make two rows
// alike that differ in the regular face (the diagonal of N). A glyph of one row of ink (the
// dashes) keeps its length, or the hyphen would grow into the dash.
void embolden(std::vector<std::vector<bool>>& ink, int& cellWidth) {
    const int rows = static_cast<int>(ink.size());
    int inkedRows = 0;
    for (const auto& row : ink) inkedRows += std::find(row.begin(), row.end(), true) != row.end();
    if (inkedRows <= 1) return;
    // Two blank columns on each side, so a stroke may grow outward and the gap test never
    // reads past the edge.
    std::vector<std::vector<bool>> source(ink.size());
    for (int y = 0; y < rows; ++y) {
        source[y].assign(static_cast<size_t>(cellWidth + 4), false);
        for (int x = 0; x < cellWidth; ++x) source[y][static_cast<size_t>(x + 2)] = ink[y][static_cast<size_t>(x)];
    }
    std::vector<std::vector<bool>> out = source;
    for (int c = 2; c < cellWidth + 2; ++c) {
        for (int d : {1, -1}) {
            const int t = c + d;
            std::vector<int> fill;
            bool gapClosed = false;
            for (int y = 0; y < rows; ++y) {
                if (!source[y][c] || out[y][t]) continue;
                fill.push_back(y);
                if (out[y][t + d]) gapClosed = true;
            }
            if (fill.empty()) break; // already as thick as it gets
            if (gapClosed) continue;
            std::vector<std::vector<bool>> trial = out;
            for (int y : fill) trial[y][t] = true;
            if (mergesRows(source, trial)) continue;
            out = std::move(trial);
            break;
        }
    }
    ink = std::move(out);
    cellWidth += 4;
}

Glyph makeGlyph(const FontSpec& spec, uint32_t codePoint, std::vector<std::vector<bool>> ink, int cellWidth) {
    Glyph g;
    int rows = static_cast<int>(ink.size());
    if (spec.bold) embolden(ink, cellWidth);
    int first = cellWidth, last = -1;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cellWidth; ++x)
            if (ink[y][x]) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    if (last < 0) { // a blank: no ink, a fixed width
        g.width = codePoint == 0xA0 || codePoint == ' ' ? spec.spaceWidth : std::max(1, cellWidth / 2);
        g.ink.assign(rows, std::vector<bool>(g.width, false));
        return g;
    }
    g.width = last - first + 1;
    g.ink.assign(rows, std::vector<bool>(g.width, false));
    for (int y = 0; y < rows; ++y)
        for (int x = first; x <= last; ++x) g.ink[y][x - first] = ink[y][x];
    return g;
}

void makeFont(Output& out, const FontSpec& spec) {
    FaceReader reader;
    std::string source = std::string(kFontFolder) + spec.file;
    if (!reader.open(source, spec.pixelSize)) {
        std::printf("contentgen: cannot read the font %s\n", source.c_str());
        out.failed("gui/fonts/" + std::string(spec.name) + ".png");
        return;
    }
    const int bandHeight = reader.cellHeight;
    std::vector<CharacterSet> sets = characterSets();
    std::vector<std::vector<Glyph>> bands;
    std::vector<std::string> characterLines;
    int width = 1;
    for (const CharacterSet& set : sets) {
        std::vector<Glyph> glyphs;
        std::string chars;
        int bandWidth = 1;
        for (uint32_t c : set.codePoints) {
            std::vector<std::vector<bool>> ink;
            int cellWidth = 0;
            // The game's texts write a quotation mark as '^' (the description cannot hold '"'),
            // as around the title of the tune that starts playing: '^' draws the '"' glyph.
            const uint32_t drawn = c == '^' ? '"' : c;
            if (!reader.read(drawn, ink, cellWidth)) continue; // not in this font: left out of the set
            glyphs.push_back(makeGlyph(spec, c, std::move(ink), cellWidth));
            chars += utf8(c);
            bandWidth += glyphs.back().width + 1;
        }
        width = std::max(width, bandWidth);
        bands.push_back(std::move(glyphs));
        characterLines.push_back(chars);
    }

    // Each band: a separator column, then every glyph followed by a separator column.
    Canvas strip(static_cast<unsigned>(width), static_cast<unsigned>(bandHeight * static_cast<int>(bands.size())));
    for (size_t b = 0; b < bands.size(); ++b) {
        int top = static_cast<int>(b) * bandHeight;
        strip.fillRect(0, top, width, 1, BLACK); // unused tail of the row stays separator
        strip.fillRect(0, top, 1, bandHeight, BLACK);
        int x = 1;
        for (const Glyph& g : bands[b]) {
            strip.fillRect(x, top, g.width, 1, CLEAR);
            for (int y = 0; y < bandHeight; ++y)
                for (int i = 0; i < g.width; ++i)
                    if (g.ink[y][i]) strip.set(x + i, top + y, WHITE);
            x += g.width;
            strip.fillRect(x, top, 1, bandHeight, BLACK);
            ++x;
        }
    }
    std::string base = "gui/fonts/" + std::string(spec.name);
    out.write(strip, base + ".png", "fonts");

    std::ofstream dat(out.path(base + ".dat"), std::ios::binary);
    dat << "// Font " << spec.name << ": glyphs of the misc-fixed " << spec.file
        << " pixel font (public domain), one band per set.\n";
    for (size_t b = 0; b < bands.size(); ++b) {
        dat << "// " << sets[b].label << "\n";
        dat << "begin\n";
        dat << "characters \"" << characterLines[b] << "\"\n";
        dat << "rowHeightBitmap " << bandHeight << "\n";
        dat << "rowHeight " << spec.rowHeight << "\n";
        dat << "rowOffset " << spec.rowOffset << "\n";
        dat << "lineOffset 0\n";
        dat << "letterSpacing " << spec.letterSpacing << "\n";
        dat << "end\n";
    }
    if (!dat) out.failed(base + ".dat");

    // A sample line for the contact sheet, laid out as the game lays out a line of text.
    const char* const samples[] = {"The quick brown fox: 0123456789 (a+b)=[c]!",
                                   "\xC3\x84r \xC3\xB5un \xC3\xB6\xC3\xB6 \xC3\xBC \xC3\x96 \xC3\x9C \xC3\x95 "
                                   "\xC3\xA7\xC3\xA9\xC3\xA8\xC3\xB1\xC3\x9F\xC3\xA5\xC3\xB8",
                                   "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB6\xD0\xB5 \xD0\xB5\xD1\x89\xD1\x91 "
                                   "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 \xD0\x96\xD0\xA9\xD0\xAF"};
    Canvas preview(420, static_cast<unsigned>(spec.rowHeight * 3 + 4));
    preview.fillRect(0, 0, 420, spec.rowHeight * 3 + 4, BLACK);
    for (int line = 0; line < 3; ++line) {
        int x = 2;
        const std::string text = samples[line];
        for (size_t i = 0; i < text.size();) {
            uint32_t c = static_cast<unsigned char>(text[i]);
            int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
            if (len == 2) c = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
            if (len == 3) c = ((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            i += static_cast<size_t>(len);
            std::string key = utf8(c);
            for (size_t b = 0; b < bands.size(); ++b) {
                size_t pos = 0, index = 0;
                bool found = false;
                while (pos < characterLines[b].size()) {
                    unsigned char lead = static_cast<unsigned char>(characterLines[b][pos]);
                    size_t l = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
                    if (characterLines[b].compare(pos, l, key) == 0) { found = true; break; }
                    pos += l;
                    ++index;
                }
                if (!found) continue;
                const Glyph& g = bands[b][index];
                for (int y = 0; y < bandHeight; ++y)
                    for (int gx = 0; gx < g.width; ++gx)
                        if (g.ink[y][gx]) preview.set(x + gx, 2 + line * spec.rowHeight + y, WHITE);
                x += g.width + spec.letterSpacing;
                break;
            }
        }
    }
    out.sheetEntries.push_back({"fonts", "SAMPLE " + std::string(spec.name), preview.image()});
}

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(fonts) {
    for (const contentgen::FontSpec& spec : contentgen::kFonts) contentgen::makeFont(out, spec);
}
