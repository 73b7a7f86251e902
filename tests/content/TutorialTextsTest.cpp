// The tutorial's own texts in the shipped fonts: each objective shows whole on the banner's one
// line, and each of the guide's speeches fits the speech bubble's text box once wrapped, at
// every interface scale the options offer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/text/CheckedFormat.h"
#include "core/text/Localization.h"
#include "gui/text/BitmapFont.h"
#include "ui/layouts/FontManager.h"

namespace {

// The banner's text box and the bubble's body text box, in units (scaled by the interface
// scale), and the font both draw with.
constexpr int kBannerTextWidth = 200;
constexpr int kBubbleTextWidth = 184, kBubbleTextHeight = 42;
constexpr int kFont = 0;
// A surname as long as a player is likely to type.
constexpr const char* kLongSurname = "Brightwater-Hollowmere";

class TutorialTexts : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        data = std::filesystem::path(testsupport::sourceDir());
        if (!std::filesystem::exists(data / "data/gui/fonts/normal.dat")) GTEST_SKIP() << "fonts not generated";
        ASSERT_TRUE(game::readKeyTextFile((data / "data/localization/en/strings.dat").string(), strings));
        s = GetParam();
        cwd = std::make_unique<testsupport::WorkingDirectory>(data);
        game::setScaleFactor(s);
        fonts = std::make_unique<game::FontManager>(&g);
        fonts->reloadFonts();
        font = fonts->getFont(kFont);
        ASSERT_TRUE(font && font->isLoaded());
    }
    void TearDown() override {
        fonts.reset();
        cwd.reset();
        game::setScaleFactor(2);
    }
    std::string text(const std::string& key) const {
        const auto found = strings.find(key);
        return found == strings.end() ? std::string() : found->second;
    }
    std::filesystem::path data;
    std::map<std::string, std::string> strings;
    int s = 1;
    std::unique_ptr<testsupport::WorkingDirectory> cwd;
    game::Game g;
    std::unique_ptr<game::FontManager> fonts;
    const gui::BitmapFont* font = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Scales, TutorialTexts, ::testing::Values(1, 2, 3));

TEST_P(TutorialTexts, EachObjectiveFitsTheBannerWhole) {
    for (int k = 1; k <= 11; ++k) {
        const std::string key = "tut_obj_" + std::to_string(k);
        const std::string words = text(key);
        ASSERT_FALSE(words.empty()) << key;
        EXPECT_EQ(words.find('\n'), std::string::npos) << key;
        EXPECT_LE(font->measureText(words).x, kBannerTextWidth * s) << key << ": \"" << words << "\"";
    }
}

TEST_P(TutorialTexts, EachSpeechOfTheGuideFitsTheBubbleWrapped) {
    for (int k = 1; k <= 11; ++k) {
        const std::string key = "tut_dlg_" + std::to_string(k);
        const std::string format = text(key);
        ASSERT_FALSE(format.empty()) << key;
        ASSERT_TRUE(game::formatMatches(format.c_str(), "s")) << key;
        const std::string said = game::formatChecked(format, "", "s", kLongSurname);
        const std::string wrapped = font->wrapText(said, kBubbleTextWidth * s);
        int rows = 0;
        size_t start = 0;
        for (;;) {
            const size_t end = wrapped.find('\n', start);
            const std::string line = wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start);
            EXPECT_LE(font->measureText(line).x, kBubbleTextWidth * s) << key << ": " << line;
            ++rows;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        EXPECT_LE(rows * font->getRowHeight(), kBubbleTextHeight * s) << key << ":\n" << wrapped;
    }
}

} // namespace
