#pragma once
// A small game for widget tests: sprite, sound and font managers over fixture files written
// into a temporary data folder, at a chosen UI scale, with an injectable mouse position.
#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeAudio.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "gui/Widget.h"
#include "ui/layouts/FontManager.h"

namespace guitest {


// Palette 1, the one the widgets draw in during the tests.
inline sf::Color pal(int index) {
    static const sf::Color colors[4] = {{232, 221, 194}, {92, 155, 70}, {74, 101, 134}, {44, 40, 36}};
    return colors[index];
}

// One band of a fixture font: glyphs are solid white blocks of the given widths.
struct FixtureSet {
    std::string characters; // UTF-8
    std::vector<int> widths;
    int bandHeight = 8;
    int rowHeight = 8;
    int letterSpacing = 1;
    int rowOffset = 0;
    bool writeRowHeight = true;
};

inline const sf::Color kSeparator(255, 0, 255);

// The font image of a list of sets: pixel (0, 0) and the gaps of each band's top row in the
// separator colour, every glyph a white block as high as its band.
inline sf::Image fixtureFontImage(const std::vector<FixtureSet>& sets) {
    int width = 1, height = 0;
    for (const FixtureSet& set : sets) {
        int w = 1;
        for (int g : set.widths) w += g + 1;
        width = std::max(width, w);
        height += set.bandHeight;
    }
    sf::Image image;
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(std::max(height, 1)), sf::Color::Transparent);
    int y = 0;
    for (const FixtureSet& set : sets) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, kSeparator);
        int x = 1;
        for (int g : set.widths) {
            for (int gx = 0; gx < g; ++gx)
                for (int gy = 0; gy < set.bandHeight; ++gy) image.setPixel(x + gx, y + gy, sf::Color::White);
            x += g + 1;
        }
        y += set.bandHeight;
    }
    return image;
}

inline std::string fixtureFontDescription(const std::vector<FixtureSet>& sets) {
    std::string text = "// fixture font\n";
    for (const FixtureSet& set : sets) {
        text += "begin\n";
        text += "\tcharacters \"" + set.characters + "\"\n";
        text += "\trowHeightBitmap " + std::to_string(set.bandHeight) + "\n";
        if (set.writeRowHeight) text += "\trowHeight " + std::to_string(set.rowHeight) + "\n";
        text += "\tletterSpacing " + std::to_string(set.letterSpacing) + "\n";
        text += "\trowOffset " + std::to_string(set.rowOffset) + "\n";
        text += "end\n";
    }
    return text;
}

inline void writeFixtureFont(const testsupport::TempDir& dir, const std::string& name, const std::vector<FixtureSet>& sets) {
    dir.write("data/gui/fonts/" + name + ".dat", fixtureFontDescription(sets));
    fixtureFontImage(sets).saveToFile(dir.file("data/gui/fonts/" + name + ".png"));
}

// The standard fixture alphabet: Latin letters 3 pixels wide (M and W 5), the blank 2, the
// digits 3, a few marks 1; Cyrillic letters in a second band, 4 pixels wide.
inline std::vector<FixtureSet> standardFontSets(int bandHeight) {
    FixtureSet latin;
    latin.characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,!?+-:'";
    for (char c : latin.characters) {
        if (c == 'M' || c == 'W' || c == 'm' || c == 'w') latin.widths.push_back(5);
        else if (c == ' ') latin.widths.push_back(2);
        else if (c == '.' || c == ',' || c == '!' || c == ':' || c == '\'') latin.widths.push_back(1);
        else latin.widths.push_back(3);
    }
    latin.bandHeight = bandHeight;
    latin.rowHeight = bandHeight + 1;
    FixtureSet cyrillic;
    cyrillic.characters = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
    cyrillic.widths.assign(64, 4);
    cyrillic.bandHeight = bandHeight;
    cyrillic.rowHeight = bandHeight + 1;
    return {latin, cyrillic};
}

inline sf::Image solidImage(unsigned w, unsigned h, sf::Color color = sf::Color::White) {
    sf::Image image;
    image.create(w, h, color);
    return image;
}

class GuiWorld {
public:
    explicit GuiWorld(int scale = 1) : cwd(dir.path()) {
        game::setScaleFactor(scale);
        writeFixtureFont(dir, "normal", standardFontSets(6));
        writeFixtureFont(dir, "bold1", standardFontSets(7));
        writeFixtureFont(dir, "large", standardFontSets(10));
        writeFixtureFont(dir, "small", standardFontSets(5));
        game.config = new ConfigStore();
        game.spriteManager = new SpriteManager(&game);
        game.spriteManager->applyPaletteSetting(1);
        // Every sound of the banks, as fakes that remember being played.
        game.soundManager = new SoundManager(&game, std::make_unique<testsupport::FakeDevice>());
        game.soundManager->load();
        game.fonts = new game::FontManager(&game);
        game.fonts->reloadFonts();
        // Placeholders up to the end of the gui group, replaced where a test needs a picture.
        for (int i = 0; i < 209; ++i) game.spriteManager->addSprite(solidImage(1, 1, sf::Color::Transparent), SPRITES_GUI);
        gui::setMousePositionSource([this](const game::Game*) { return mouse; });
    }
    ~GuiWorld() {
        gui::setMousePositionSource(nullptr);
        game::setScaleFactor(2);
    }

    // The fake behind a sound of the banks.
    testsupport::FakeVoice& voice(int number, int bank) {
        return *static_cast<testsupport::FakeVoice*>(game.soundManager->getSound(number, bank)->sound);
    }

    // A record in another group, so it can stand for any gui sprite the test names.
    SpriteRecord* sprite(const sf::Image& image) { return game.spriteManager->addSprite(image, SPRITES_GFX); }
    // Makes gui sprite `index` show the image.
    SpriteRecord* setGuiSprite(int index, const sf::Image& image) {
        SpriteRecord* record = game.spriteManager->getSprite(index, SPRITES_GUI);
        SpriteRecord* made = sprite(image);
        std::swap(record->sprite, made->sprite);
        std::swap(record->texture, made->texture);
        return record;
    }

    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd;
    game::Game game;
    sf::Vector2i mouse{-1000, -1000};
};

inline sf::Event mouseEvent(sf::Event::EventType type, int x, int y, sf::Mouse::Button button = sf::Mouse::Left) {
    sf::Event event;
    event.type = type;
    event.mouseButton.button = button;
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

inline sf::Event keyEvent(sf::Keyboard::Key code) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    event.key.code = code;
    event.key.alt = event.key.control = event.key.shift = event.key.system = false;
    return event;
}

// Records every event a widget sends.
struct RecordingSender : gui::EventSender {
    struct Sent {
        int type;
        gui::Widget* source;
        int param1;
    };
    std::vector<Sent> sent;
    void sendEvent(int32_t type, gui::Widget* source, int32_t param1) override { sent.push_back({type, source, param1}); }
};

// A render texture of a size, cleared to a colour no widget uses.
class Canvas {
public:
    Canvas(unsigned w, unsigned h) {
        texture.create(w, h);
        texture.clear(sf::Color(1, 2, 3));
    }
    sf::RenderTexture& target() { return texture; }
    const sf::Image& image() {
        texture.display();
        shot = texture.getTexture().copyToImage();
        return shot;
    }
    sf::Color at(int x, int y) { return image().getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)); }

    sf::RenderTexture texture;
    sf::Image shot;
};

inline const sf::Color kBackground(1, 2, 3);

// Blending and tinting round differently on different renderers: one step either way.
inline ::testing::AssertionResult colorNear(const sf::Color& actual, const sf::Color& expected) {
    auto close = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << "," << int(actual.a) << ") is not near (" << int(expected.r) << ","
                                         << int(expected.g) << "," << int(expected.b) << "," << int(expected.a) << ")";
}

// Whether a widget still exists (it is registered as a live script object while it does).
inline bool alive(const void* widget) { return game::isScriptObjectLive(widget, game::ScriptObjectKind::Widget); }

} // namespace guitest
