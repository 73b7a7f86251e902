// A window with every widget of the toolkit, for looking at and for clicking through xdotool.
//   widget_demo SCALE [SECONDS]
// Runs in the current folder; uses data/gui/fonts when they are there and otherwise writes
// a small font of its own first. Prints the button's rectangle, then one line per GUI event.
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "core/media/VideoMode.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/StringUtils.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/windows/Panel.h"
#include "gui/controls/Separator.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/controls/ValueBar.h"
#include "gui/windows/Window.h"
#include "ui/layouts/FontManager.h"

namespace {

// Brings up just enough of the game (window, palette, sprites, sound, fonts) to show one framed
// window of widgets, then feeds window events to a root widget and redraws until the window closes
// or the time runs out. Missing fonts are written before the font manager loads them, and the GUI
// sprites are added before any widget is built. The window, the buttons and the texts report to
// one printing sender, so a driver reads standard output to learn where to click and what came of
// it.
const sf::Color kGrey[4] = {{255, 255, 255}, {128, 128, 128}, {64, 64, 64}, {0, 0, 0}};

// A font of two bands, Latin and Cyrillic, written when the data folder has none.
void writeFallbackFont(const std::string& name, int band) {
    const std::string latin = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,!?+-:'";
    const std::string cyrillic = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
    // Converted to 16-bit units so that one step of the loop is one glyph; in UTF-8 each Cyrillic
    // letter takes two bytes.
    const std::u16string sets[2] = {game::utf8ToWide(latin), game::utf8ToWide(cyrillic)};
    sf::Image image;
    // 481 columns hold either set: 70 Latin letters at 5 columns plus the blank at 3 take 353, and
    // 64 Cyrillic letters take 320.
    image.create(1 + 6 * 80, static_cast<unsigned>(2 * band), sf::Color::Transparent);
    for (int k = 0; k < 2; ++k) {
        const int top = k * band;
        int x = 0;
        for (char16_t c : sets[k]) {
            // A magenta pixel in the band's top row marks the column before each glyph; the
            // glyph's own columns start at x + 1.
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(top), sf::Color::Magenta);
            const int w = c == u' ' ? 2 : 4;
            // A simple letter: a box outline, some with a bar, so words read as shapes. Its top
            // row is drawn (the blank's stays clear), never in the separator colour.
            for (int gx = 0; gx < w && c != u' '; ++gx)
                for (int gy = 0; gy < band - 1; ++gy) {
                    const bool edge = gx == 0 || gx == w - 1 || gy == 0 || gy == band - 2;
                    // The bar depends on the character code: B (66) divides by 3 and gets one, A
                    // (65) does not.
                    if (edge || (c % 3 == 0 && gy == band / 2))
                        image.setPixel(static_cast<unsigned>(x + 1 + gx), static_cast<unsigned>(top + gy), sf::Color::White);
                }
            x += w + 1;
        }
        // Marks the columns left over after the last glyph as separators too, up to the image's
        // right edge.
        for (; x < static_cast<int>(image.getSize().x); ++x) image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(top), sf::Color::Magenta);
    }
    std::filesystem::create_directories("data/gui/fonts");
    image.saveToFile("data/gui/fonts/" + name + ".png");
    std::ofstream dat("data/gui/fonts/" + name + ".dat");
    // One block per band, in the order the bands were drawn; the character list must match the
    // drawn glyphs one for one.
    for (int k = 0; k < 2; ++k)
        dat << "begin\n\tcharacters \"" << (k == 0 ? latin : cyrillic) << "\"\n\trowHeightBitmap " << band
            << "\n\trowHeight " << band + 1 << "\n\tletterSpacing 1\nend\n";
}

// Pixels whose x + y divides by 3 are mid grey; of the others, the top and bottom rows are dark
// and the rest white. So (0, 0) is mid grey, (1, 0) dark and (1, 1) white.
sf::Image stripes(unsigned w, unsigned h) {
    sf::Image image;
    image.create(w, h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) image.setPixel(x, y, kGrey[(x + y) % 3 == 0 ? 1 : (y == 0 || y + 1 == h ? 2 : 0)]);
    return image;
}

struct PrintingSender : gui::EventSender {
    void sendEvent(int32_t type, gui::Widget* source, int32_t param1) override {
        // A null source prints as -1. The flush lets a reader on a pipe see the event at once.
        std::printf("(demo) event %d from widget %d param %d\n", type, source ? source->getID() : -1, param1);
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv) {
    // The scale is held to 1 to 4: 9 becomes 4, text that is no number becomes 1, and no argument
    // means 2.
    const int s = argc > 1 ? std::max(1, std::min(4, std::atoi(argv[1]))) : 2;
    const float seconds = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 60.0f;
    game::setScaleFactor(s);
    const char* fontNames[4] = {"normal", "bold1", "large", "small"};
    const int bands[4] = {8, 9, 12, 6};
    // Each font is checked by its .dat file alone, so existing fonts are kept and only the absent
    // ones are generated.
    for (int i = 0; i < 4; ++i)
        if (!std::filesystem::exists(std::string("data/gui/fonts/") + fontNames[i] + ".dat")) writeFallbackFont(fontNames[i], bands[i]);

    game::Game game;
    game.config = new ConfigStore();
    game.window = new sf::RenderWindow(sf::VideoMode(200 * s, 150 * s), "Derorariv widgets", sf::Style::Close);
    game::keepGraphicsDriversLoaded();
    game.window->setFramerateLimit(60);
    game.spriteManager = new SpriteManager(&game);
    game.spriteManager->applyPaletteSetting(1);
    game.soundManager = new SoundManager(&game);
    game.fonts = new game::FontManager(&game);
    game.fonts->reloadFonts();
    // Sprites are added in index order, so a fixed index finds the image made for it; 4 and 5 are
    // the small caps that the rule below fetches.
    for (int i = 0; i < 209; ++i) {
        sf::Image image = stripes(4, 4);
        if (i == 151) image = stripes(24, 9);
        if (i == 182) image = stripes(13, 11);
        if (i == 197) image = stripes(15, 15);
        if (i == 4 || i == 5) image = stripes(3, 3);
        game.spriteManager->addSprite(image, SPRITES_GUI);
    }

    PrintingSender sender;
    // Declared after the game and the sender, so it is destroyed before both, while the pointers
    // its widgets hold to them are still valid.
    gui::Widget root(&game, 0, 0, 200 * s, 150 * s);
    auto* window = new gui::Window(&game, 5 * s, 5 * s, 190 * s, 140 * s);
    window->eventSender = &sender;
    window->build(1);
    window->setTitle("Widgets");
    root.addWidget(window);

    auto* button = new gui::Button(&game, sf::IntRect(10 * s, 20 * s, 50 * s, 14 * s), gui::BUTTON_TEXT);
    button->build(0);
    button->framePanel->style = 1;
    button->setTitle("Click me");
    button->setIDFromName("clickMe");
    button->eventSender = &sender;
    window->addWidget(button);

    auto* imageButton = new gui::Button(&game, sf::IntRect(65 * s, 20 * s, 16 * s, 14 * s), gui::BUTTON_IMAGE);
    imageButton->build(0);
    imageButton->setImage(game.spriteManager->addSprite(stripes(10, 8), SPRITES_GFX));
    imageButton->setIDFromName("imageButton");
    imageButton->eventSender = &sender;
    window->addWidget(imageButton);

    auto* picture = new gui::Image(&game, 90 * s, 20 * s, game.spriteManager->addSprite(stripes(12, 12), SPRITES_GFX));
    window->addWidget(picture);

    // The value 30 lies under the blink threshold of 40 set below; the segmented bar at 65 keeps
    // its default threshold.
    auto* flat = new gui::ValueBar(&game, 110 * s, 22 * s, 70 * s, 0, 100, 30);
    flat->build(0);
    flat->colorIndex = 1;
    flat->blinkThreshold = 40;
    window->addWidget(flat);
    auto* segmented = new gui::ValueBar(&game, 110 * s, 27 * s, 70 * s, 0, 100, 65);
    segmented->build(0);
    segmented->style = 1;
    window->addWidget(segmented);

    auto* rule = new gui::Separator(&game, 10 * s, 39 * s, 170 * s, 0);
    rule->leftCap = game.spriteManager->getSprite(4, SPRITES_GUI);
    rule->rightCap = game.spriteManager->getSprite(5, SPRITES_GUI);
    window->addWidget(rule);
    auto* vertical = new gui::Separator(&game, 92 * s, 43 * s, 5 * s, 1);
    vertical->height = 95 * s;
    vertical->vertical = true;
    window->addWidget(vertical);

    // Two columns by three rows: slot 3 lands at (100, 74) before scaling. Both alignments cycle
    // with slot % 3, and odd slots get the shadow.
    for (int slot = 0; slot < 6; ++slot) {
        auto* text = new gui::Text(&game, (10 + (slot % 2) * 90) * s, (43 + (slot / 2) * 31) * s, 80 * s, 28 * s);
        text->setFont(slot);
        text->hAlign = slot % 3;
        text->vAlign = gui::TEXT_VALIGN_TOP + slot % 3;
        text->setShadow(slot % 2 == 1, gui::SHADOW_DOWN_RIGHT, 2);
        text->eventSender = &sender;
        text->setIDFromName("text" + std::to_string(slot));
        text->setText("Font " + std::to_string(slot) + ": fox, ёж", gui::TEXT_WRAP);
        if (slot == 0) text->startAnimation(0.05f, 0.0f, false);
        window->addWidget(text);
    }

    // The button was placed relative to its window, so a clicking driver needs the absolute
    // position.
    const sf::Vector2i b = button->getAbsolutePosition();
    std::printf("(demo) button %d %d %d %d\n", b.x, b.y, button->width, button->height);
    std::fflush(stdout);

    // The first clock restarts every frame to give the frame time; the second runs on and measures
    // the deadline.
    sf::Clock clock, total;
    while (game.window->isOpen() && total.getElapsedTime().asSeconds() < seconds) {
        sf::Event event;
        while (game.window->pollEvent(event)) {
            if (event.type == sf::Event::Closed) {
                game.window->close();
                break;
            }
            int handled = 0;
            root.handleEvent(event, handled);
        }
        // Closing only leaves the inner loop, so this keeps the frame from being drawn to a closed
        // window.
        if (!game.window->isOpen()) break;
        game.window->clear(game.spriteManager->paletteColor(3));
        root.draw(*game.window, clock.restart().asSeconds());
        game.window->display();
    }
    std::printf("(demo) closed\n");
    return 0;
}
