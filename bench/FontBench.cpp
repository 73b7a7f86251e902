// Measuring and wrapping a few kilobytes of mixed Latin and Cyrillic text with a bitmap font,
// each timed in turns with its floor in the same run: the UTF-8 to wide conversion that both
// operations start with. Reported: the operation's and the floor's mean time in microseconds
// and their ratio. Aim: each within 2 x the floor. Fonts need a graphics context: run under
// xvfb-run.
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "BenchTiming.h"
#include "core/Helpers.h"
#include "core/text/StringUtils.h"
#include "gui/text/BitmapFont.h"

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

void BM_MeasureText(benchmark::State& state) {
    const std::string text = mixedText();
    gui::BitmapFont& f = font();
    benchtiming::timeBoth(
        state, [&] { benchmark::DoNotOptimize(f.measureText(text)); },
        [&] { benchmark::DoNotOptimize(game::utf8ToWide(text)); }, "measure_us", "ratio_to_conversion");
    state.SetLabel("aim: ratio within 2");
}
BENCHMARK(BM_MeasureText)->Unit(benchmark::kMicrosecond);

void BM_WrapText(benchmark::State& state) {
    const std::string text = mixedText();
    gui::BitmapFont& f = font();
    benchtiming::timeBoth(
        state, [&] { benchmark::DoNotOptimize(f.wrapText(text, 300)); },
        [&] { benchmark::DoNotOptimize(game::utf8ToWide(text)); }, "wrap_us", "ratio_to_conversion");
    state.SetLabel("aim: ratio within 2");
}
BENCHMARK(BM_WrapText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
