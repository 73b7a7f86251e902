// Measuring and wrapping text with a bitmap font, in characters per microsecond, beside a
// baseline of the UTF-8 to wide conversion that both operations start with. Fonts need a
// graphics context: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/core/Helpers.h"
#include "app/core/text/StringUtils.h"
#include "gui/BitmapFont.h"

namespace {

const char* const kLatin = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!? ";
const char* const kCyrillic = "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";

// A font of two bands, Latin and Cyrillic, every glyph 4 pixels wide, in a temporary folder.
std::unique_ptr<gui::BitmapFont> makeFont() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "derorariv-fontbench";
    std::filesystem::create_directories(dir / "data/gui/fonts");
    const std::u16string latin = game::utf8ToWide(kLatin), cyrillic = game::utf8ToWide(kCyrillic);
    const unsigned width = static_cast<unsigned>(1 + 5 * std::max(latin.size(), cyrillic.size()));
    sf::Image image;
    image.create(width, 16, sf::Color::White);
    for (unsigned x = 0; x < width; x += 5) {
        image.setPixel(x, 0, sf::Color::Magenta);
        image.setPixel(x, 8, sf::Color::Magenta);
    }
    image.saveToFile((dir / "data/gui/fonts/bench.png").string());
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    auto* description = new gui::FontDescription();
    description->setName("bench");
    description->fontSets.push_back(gui::FontSet{9, 0, 0, 1, 8, latin});
    description->fontSets.push_back(gui::FontSet{9, 0, 0, 1, 8, cyrillic});
    auto font = std::make_unique<gui::BitmapFont>(description);
    std::filesystem::current_path(previous);
    return font;
}

// A few kilobytes of mixed words.
std::string mixedText() {
    const char* words[] = {"survival", "остров", "harbour", "погода", "settlers", "карта", "winter,", "лодка!"};
    std::string text;
    for (int i = 0; text.size() < 4096; ++i) {
        text += words[i % 8];
        text += ' ';
    }
    return text;
}

gui::BitmapFont& font() {
    static std::unique_ptr<gui::BitmapFont> shared = makeFont();
    return *shared;
}

// Items are characters: the reported "M/s" is characters per microsecond.
void report(benchmark::State& state, size_t characters) {
    state.SetItemsProcessed(static_cast<int64_t>(characters) * static_cast<int64_t>(state.iterations()));
}

void BM_Utf8ToWideBaseline(benchmark::State& state) {
    const std::string text = mixedText();
    for (auto _ : state) benchmark::DoNotOptimize(game::utf8ToWide(text));
    report(state, game::utf8CharCount(text));
}
BENCHMARK(BM_Utf8ToWideBaseline);

void BM_MeasureText(benchmark::State& state) {
    const std::string text = mixedText();
    gui::BitmapFont& f = font();
    for (auto _ : state) benchmark::DoNotOptimize(f.measureText(text));
    report(state, game::utf8CharCount(text));
}
BENCHMARK(BM_MeasureText);

void BM_WrapText(benchmark::State& state) {
    const std::string text = mixedText();
    gui::BitmapFont& f = font();
    for (auto _ : state) benchmark::DoNotOptimize(f.wrapText(text, 300));
    report(state, game::utf8CharCount(text));
}
BENCHMARK(BM_WrapText);

} // namespace

BENCHMARK_MAIN();
