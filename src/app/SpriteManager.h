#pragma once
// Owner of every image. Start-up needs the palettes and the loading picture so far; the
// sprite groups, palette switching in place and per-language images grow here.
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace game {
class Game;
}

struct SpriteRecord {
    sf::Sprite* sprite = nullptr;
    sf::Texture* texture = nullptr;
    int16_t index = 0;
    uint8_t group = 19;
    uint32_t flags = 0;
    int32_t anchor = 0;
};

class SpriteManager {
public:
    static constexpr int kPaletteCount = 21;
    static constexpr int kSourcePalette = 16;

    explicit SpriteManager(game::Game* game);
    virtual ~SpriteManager();

    // Loads an image outside the groups under its path; anchor 4 centres the origin.
    SpriteRecord* loadSpriteFile(const std::string& path, int anchor);
    void setPalette(int index);
    sf::Color paletteColor(int index) const;
    int currentPalette() const { return currentPaletteIndex; }

    game::Game* game;

private:
    void recolor(sf::Image& image, int from, int to) const;

    std::map<std::string, SpriteRecord*> namedSprites;
    std::map<std::string, std::unique_ptr<sf::Image>> imageCache;
    int currentPaletteIndex = kSourcePalette;
    int previousPaletteIndex = kSourcePalette;
};
