// The shipped bitmap fonts: every description must match its glyph strip, band by band, when
// both are read the way the game's font loader reads them. A glyph too many or too few in a
// band shifts every later character onto the wrong picture.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/text/StringUtils.h"

namespace {

struct Set {
    game::WideString characters;
    int rowHeight = 9;
    int rowOffset = 0;
    int letterSpacing = 0;
    int rowHeightBitmap = 0;
};

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

std::vector<Set> readDescription(const std::string& path) {
    std::vector<Set> sets;
    std::ifstream in(path);
    std::string line;
    Set current;
    bool open = false;
    while (std::getline(in, line)) {
        line.erase(std::remove(line.begin(), line.end(), '\t'), line.end());
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        std::vector<std::string> tokens = game::splitQuoted(line, ' ');
        const std::string& key = tokens[0];
        std::string value = tokens.size() > 1 ? tokens[1] : "";
        if (key == "begin") {
            current = Set{};
            open = true;
        } else if (!open) {
            continue;
        } else if (key == "characters") {
            current.characters = game::utf8ToWide(value);
        } else if (key == "rowHeight") {
            current.rowHeight = std::atoi(value.c_str());
        } else if (key == "rowOffset") {
            current.rowOffset = std::atoi(value.c_str());
        } else if (key == "letterSpacing") {
            current.letterSpacing = std::atoi(value.c_str());
        } else if (key == "rowHeightBitmap") {
            current.rowHeightBitmap = std::atoi(value.c_str());
        } else if (key == "end") {
            sets.push_back(current);
            open = false;
        }
    }
    return sets;
}

bool isSeparator(const sf::Image& img, unsigned x, unsigned y, sf::Color sep) { return img.getPixel(x, y) == sep; }

// The loader's glyph cut for one band whose top row is y.
std::vector<Rect> cutBand(const sf::Image& img, unsigned y, const Set& set) {
    const sf::Color sep = img.getPixel(0, 0);
    const int width = static_cast<int>(img.getSize().x);
    std::vector<Rect> rects(set.characters.size());
    int start = 0, x = 1;
    bool inGlyph = true;
    for (size_t j = 0; j < set.characters.size(); ++j) {
        for (x = start + 1; x < width; ++x) {
            if (inGlyph) {
                if (x == width - 1 || isSeparator(img, static_cast<unsigned>(x), y, sep)) {
                    rects[j] = {start + 1, static_cast<int>(y), x - start - 1, set.rowHeightBitmap};
                    inGlyph = x + 1 < width && !isSeparator(img, static_cast<unsigned>(x + 1), y, sep);
                    start = x;
                    break;
                }
            } else if (!isSeparator(img, static_cast<unsigned>(x), y, sep)) {
                start = x - 1;
                inGlyph = true;
            }
        }
        if (x >= width) break;
    }
    return rects;
}

// Number of glyph columns runs in a band's top row (runs of non-separator pixels after column 0).
int glyphRuns(const sf::Image& img, unsigned y) {
    const sf::Color sep = img.getPixel(0, 0);
    int runs = 0;
    bool inRun = false;
    for (unsigned x = 1; x < img.getSize().x; ++x) {
        bool glyph = !isSeparator(img, x, y, sep);
        if (glyph && !inRun) ++runs;
        inRun = glyph;
    }
    return runs;
}

bool hasInk(const sf::Image& img, const Rect& r) {
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x)
            if (img.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a != 0) return true;
    return false;
}

struct FontCase {
    const char* name;
    int maxRowHeight; // the text rows the font must fit
};

class FontFiles : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override {
        base = testsupport::sourceDir() + "/data/gui/fonts/" + GetParam().name;
        sets = readDescription(base + ".dat");
        ASSERT_TRUE(image.loadFromFile(base + ".png")) << base << ".png";
    }
    size_t setOf(char16_t c) const {
        for (size_t i = 0; i < sets.size(); ++i)
            if (sets[i].characters.find(c) != game::WideString::npos) return i;
        return sets.size();
    }
    std::string base;
    std::vector<Set> sets;
    sf::Image image;
};

TEST_P(FontFiles, EveryBandHoldsExactlyTheGlyphsItsCharacterLineNames) {
    ASSERT_FALSE(sets.empty());
    ASSERT_LE(sets.size(), 16u);
    const sf::Color sep = image.getPixel(0, 0);
    EXPECT_EQ(sep.a, 255) << "the separator must differ from the transparent glyph background";
    unsigned y = 0;
    for (size_t s = 0; s < sets.size(); ++s) {
        SCOPED_TRACE("set " + std::to_string(s));
        ASSERT_GT(sets[s].rowHeightBitmap, 0);
        ASSERT_LT(y, image.getSize().y);
        EXPECT_EQ(glyphRuns(image, y), static_cast<int>(sets[s].characters.size()));
        std::vector<Rect> rects = cutBand(image, y, sets[s]);
        for (size_t j = 0; j < rects.size(); ++j)
            EXPECT_GT(rects[j].width, 0) << "character " << j << " has no glyph";
        EXPECT_EQ(image.getPixel(0, y), sep) << "glyph 0 must start at column 1";
        y += static_cast<unsigned>(sets[s].rowHeightBitmap);
    }
    EXPECT_EQ(y, image.getSize().y) << "the bands must cover the image exactly";
}

TEST_P(FontFiles, CoversTheLettersTheGameWrites) {
    game::WideString wanted;
    for (char16_t c = 32; c < 127; ++c)
        if (c != u'"' && c != u'#') wanted += c; // the description format cannot name these two
    for (char16_t c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7) wanted += c; // every Latin-1 letter
    for (char16_t c = 0x410; c <= 0x44F; ++c) wanted += c;
    wanted += u"\u0401\u0451";
    for (char16_t c : wanted) EXPECT_LT(setOf(c), sets.size()) << "missing U+" << std::hex << static_cast<int>(c);
}

TEST_P(FontFiles, BlankIsARealEmptyGlyph) {
    size_t s = setOf(u' ');
    ASSERT_LT(s, sets.size());
    unsigned y = 0;
    for (size_t i = 0; i < s; ++i) y += static_cast<unsigned>(sets[i].rowHeightBitmap);
    std::vector<Rect> rects = cutBand(image, y, sets[s]);
    const Rect& blank = rects[sets[s].characters.find(u' ')];
    EXPECT_GT(blank.width, 0);
    EXPECT_FALSE(hasInk(image, blank));
    const Rect& letter = rects[sets[s].characters.find(u'A')];
    EXPECT_TRUE(hasInk(image, letter));
}

TEST_P(FontFiles, GlyphsAreWhiteOnClearAndFitTheirTextRows) {
    unsigned y = 0;
    for (const Set& set : sets) {
        EXPECT_LE(set.rowHeight, GetParam().maxRowHeight);
        EXPECT_LE(set.rowHeightBitmap + set.rowOffset, GetParam().maxRowHeight);
        for (const Rect& r : cutBand(image, y, set))
            for (int py = r.top; py < r.top + r.height; ++py)
                for (int px = r.left; px < r.left + r.width; ++px) {
                    sf::Color c = image.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
                    ASSERT_TRUE(c.a == 0 || c == sf::Color::White) << "pixel " << px << "," << py;
                }
        y += static_cast<unsigned>(set.rowHeightBitmap);
    }
}

// The texts write a quotation mark as '^' (a notification quotes the title of the tune that
// starts playing): its glyph is two strokes side by side in the upper half of the row, never a
// caret, whose top is a single point.
TEST_P(FontFiles, CaretCharacterDrawsAQuotationMark) {
    const size_t s = setOf(u'^');
    ASSERT_LT(s, sets.size());
    unsigned y = 0;
    for (size_t i = 0; i < s; ++i) y += static_cast<unsigned>(sets[i].rowHeightBitmap);
    const Rect mark = cutBand(image, y, sets[s])[sets[s].characters.find(u'^')];
    ASSERT_TRUE(hasInk(image, mark));
    auto ink = [&](int px, int py) {
        return image.getPixel(static_cast<unsigned>(mark.left + px), static_cast<unsigned>(mark.top + py)).a != 0;
    };
    int topRow = -1, bottomRow = -1;
    for (int py = 0; py < mark.height; ++py)
        for (int px = 0; px < mark.width; ++px)
            if (ink(px, py)) {
                if (topRow < 0) topRow = py;
                bottomRow = py;
            }
    EXPECT_LT(bottomRow, mark.height / 2) << "the mark sits high in the row";
    int strokes = 0;
    for (int px = 0; px < mark.width; ++px) strokes += ink(px, topRow) && (px == 0 || !ink(px - 1, topRow));
    EXPECT_EQ(strokes, 2) << "two strokes begin in the mark's top row";
    // Every row of the mark holds both strokes.
    for (int py = topRow; py <= bottomRow; ++py) {
        int runs = 0;
        for (int px = 0; px < mark.width; ++px) runs += ink(px, py) && (px == 0 || !ink(px - 1, py));
        EXPECT_EQ(runs, 2) << "row " << py;
    }
}

// The glyphs of one font as ink pictures, keyed by character.
struct GlyphInk {
    int width = 0;
    std::vector<bool> ink; // row by row, width columns
    bool operator==(const GlyphInk& o) const { return width == o.width && ink == o.ink; }
    bool blank() const { return std::find(ink.begin(), ink.end(), true) == ink.end(); }
};

std::vector<std::pair<char16_t, GlyphInk>> readGlyphs(const std::string& name) {
    const std::string base = testsupport::sourceDir() + "/data/gui/fonts/" + name;
    std::vector<std::pair<char16_t, GlyphInk>> glyphs;
    std::vector<Set> sets = readDescription(base + ".dat");
    sf::Image image;
    if (!image.loadFromFile(base + ".png")) return glyphs;
    unsigned y = 0;
    for (const Set& set : sets) {
        std::vector<Rect> rects = cutBand(image, y, set);
        for (size_t j = 0; j < rects.size() && j < set.characters.size(); ++j) {
            GlyphInk g;
            g.width = rects[j].width;
            for (int py = rects[j].top; py < rects[j].top + rects[j].height; ++py)
                for (int px = rects[j].left; px < rects[j].left + rects[j].width; ++px)
                    g.ink.push_back(image.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py)).a != 0);
            glyphs.emplace_back(set.characters[j], g);
        }
        y += static_cast<unsigned>(set.rowHeightBitmap);
    }
    return glyphs;
}

std::string glyphName(char16_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// The bold face is the regular face made heavier. Thickening must never blur what tells one
// letter from another: a bold glyph equal to another character's glyph (bold or regular) reads
// as that character, and a bold glyph whose rows have grown alike where the regular rows differ
// has lost the step of a diagonal (a bold N reads as H, a bold W as N: "WOOD" reads "NOOD").
// Two characters may share a picture only where the regular face already draws them alike (the
// Latin A and the Cyrillic A are one letter shape).
TEST(BoldFace, EveryGlyphStaysDistinctAndKeepsTheRowsThatTellItApart) {
    const auto regular = readGlyphs("normal");
    const auto bold = readGlyphs("bold1");
    ASSERT_FALSE(regular.empty());
    ASSERT_EQ(bold.size(), regular.size()) << "the bold face draws the regular face's characters";
    auto regularOf = [&](char16_t c) -> const GlyphInk* {
        for (const auto& [ch, g] : regular)
            if (ch == c) return &g;
        return nullptr;
    };
    auto row = [](const GlyphInk& g, int y) {
        return std::vector<bool>(g.ink.begin() + y * g.width, g.ink.begin() + (y + 1) * g.width);
    };
    int faults = 0;
    for (size_t i = 0; i < bold.size(); ++i) {
        const auto& [c, g] = bold[i];
        const GlyphInk* plainC = regularOf(c);
        ASSERT_NE(plainC, nullptr) << glyphName(c);
        if (g.blank()) continue;
        for (size_t j = 0; j < bold.size(); ++j) {
            const auto& [d, h] = bold[j];
            if (j == i) continue;
            const GlyphInk* plainD = regularOf(d);
            ASSERT_NE(plainD, nullptr) << glyphName(d);
            if (*plainC == *plainD) continue; // alike in the regular face too
            if (j > i && g == h) {
                ADD_FAILURE() << "bold " << glyphName(c) << " equals bold " << glyphName(d);
                ++faults;
            }
            if (g == *plainD) {
                ADD_FAILURE() << "bold " << glyphName(c) << " equals regular " << glyphName(d);
                ++faults;
            }
        }
        const int rows = static_cast<int>(g.ink.size()) / std::max(1, g.width);
        const int plainRows = static_cast<int>(plainC->ink.size()) / std::max(1, plainC->width);
        ASSERT_EQ(rows, plainRows) << glyphName(c);
        for (int a = 0; a < rows; ++a)
            for (int b = a + 1; b < rows; ++b)
                if (row(*plainC, a) != row(*plainC, b) && row(g, a) == row(g, b)) {
                    ADD_FAILURE() << "bold " << glyphName(c) << " draws rows " << a << " and " << b
                                  << " alike, which differ in the regular face";
                    ++faults;
                    a = b = rows; // one report per glyph
                }
    }
    EXPECT_EQ(faults, 0);
}

// A letter the regular face draws mirror-symmetric with a stem on each side (H, M, W, U) keeps
// its two stems alike in bold, in every row of the stems: a W whose left stem stays thin where
// the right one grows leans like an N.
TEST(BoldFace, SymmetricLettersKeepTheirSideStemsAlike) {
    const auto regular = readGlyphs("normal");
    const auto bold = readGlyphs("bold1");
    ASSERT_EQ(bold.size(), regular.size());
    int checked = 0;
    for (size_t i = 0; i < regular.size(); ++i) {
        const GlyphInk& plain = regular[i].second;
        const GlyphInk& heavy = bold[i].second;
        ASSERT_EQ(bold[i].first, regular[i].first);
        const int w = plain.width, rows = w > 0 ? static_cast<int>(plain.ink.size()) / w : 0;
        if (w < 4 || plain.blank()) continue;
        auto at = [](const GlyphInk& g, int x, int y) { return g.ink[static_cast<size_t>(y * g.width + x)]; };
        bool symmetric = true;
        int stem = 0;
        for (int y = 0; y < rows; ++y) {
            stem += at(plain, 0, y);
            for (int x = 0; x < w; ++x) symmetric = symmetric && at(plain, x, y) == at(plain, w - 1 - x, y);
        }
        if (!symmetric || stem < 3) continue;
        ++checked;
        const int hw = heavy.width;
        ASSERT_GE(hw, 2) << glyphName(regular[i].first);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 2 && at(plain, 0, y); ++x)
                EXPECT_EQ(at(heavy, x, y), at(heavy, hw - 1 - x, y))
                    << "bold " << glyphName(regular[i].first) << " row " << y << " column " << x;
    }
    EXPECT_GT(checked, 10) << "the letters with two stems were found";
}

INSTANTIATE_TEST_SUITE_P(AllFonts, FontFiles,
                         ::testing::Values(FontCase{"normal", 9}, FontCase{"bold1", 9}, FontCase{"large", 16},
                                           FontCase{"small", 9}),
                         [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

} // namespace
