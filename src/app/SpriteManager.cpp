/*
 * Loads single pictures from disk, repaints their four source colours in the palette in force and
 * hands them out as sprites that the manager owns. setPalette chooses the palette; loadSpriteFile
 * reads, recolours and uploads a file once, then answers later requests for that path from
 * namedSprites. A palette must therefore be chosen before a picture is first loaded, because a
 * record already made keeps its colours. Textures and sprites live until the manager is destroyed.
 */
#include "app/SpriteManager.h"

#include <cstdio>

#include "app/Helpers.h"

namespace {

struct Palette {
    bool present;
    sf::Color colors[4];
};

const Palette kPalettes[SpriteManager::kPaletteCount] = {
    {true, {{239, 219, 193}, {114, 142, 78}, {81, 103, 133}, {43, 40, 37}}},
    {true, {{232, 221, 194}, {92, 155, 70}, {74, 101, 134}, {44, 40, 36}}},
    {true, {{242, 224, 190}, {121, 119, 69}, {83, 82, 110}, {43, 42, 39}}},
    {true, {{179, 181, 180}, {206, 207, 203}, {145, 148, 151}, {66, 64, 60}}},
    {true, {{234, 224, 200}, {172, 169, 152}, {158, 155, 136}, {44, 40, 36}}},
    {true, {{234, 224, 200}, {158, 155, 134}, {111, 109, 95}, {44, 40, 36}}},
    {true, {{190, 185, 125}, {138, 83, 50}, {89, 56, 58}, {36, 33, 30}}},
    {true, {{255, 255, 85}, {85, 255, 85}, {255, 85, 85}, {0, 0, 0}}},
    {true, {{255, 255, 255}, {255, 85, 255}, {85, 255, 255}, {0, 0, 0}}},
    {true, {{170, 170, 170}, {170, 0, 170}, {0, 170, 170}, {0, 0, 0}}},
    {true, {{170, 85, 0}, {0, 170, 0}, {170, 0, 0}, {0, 0, 0}}},
    {true, {{78, 67, 60}, {55, 58, 46}, {121, 106, 95}, {210, 203, 198}}},
    {true, {{248, 235, 218}, {178, 120, 88}, {121, 87, 95}, {37, 49, 43}}},
    {false, {}},
    {true, {{226, 220, 187}, {162, 151, 132}, {114, 109, 88}, {71, 63, 52}}},
    {true, {{254, 200, 92}, {118, 141, 97}, {157, 78, 110}, {8, 67, 104}}},
    {true, {{255, 255, 255}, {128, 128, 128}, {64, 64, 64}, {0, 0, 0}}},
    {false, {}},
    {false, {}},
    {false, {}},
    {false, {}},
};

} // namespace

SpriteManager::SpriteManager(game::Game* game) : game(game) {}

SpriteManager::~SpriteManager() {
    for (auto& [path, record] : namedSprites) {
        delete record->sprite;
        delete record->texture;
        delete record;
    }
}

void SpriteManager::setPalette(int index) {
    // Only a present palette gets in, so paletteColor and recolor can index the table without
    // checking again.
    if (index < 0 || index >= kPaletteCount || !kPalettes[index].present) {
        std::printf("(SpriteManager) no palette %d\n", index);
        return;
    }
    currentPaletteIndex = index;
}

sf::Color SpriteManager::paletteColor(int index) const {
    if (index < 0 || index > 3) index = 3;
    return kPalettes[currentPaletteIndex].colors[index];
}

void SpriteManager::recolor(sf::Image& image, int from, int to) const {
    if (from == to) return;
    const sf::Color* src = kPalettes[from].colors;
    const sf::Color* dst = kPalettes[to].colors;
    sf::Vector2u size = image.getSize();
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x) {
            sf::Color c = image.getPixel(x, y);
            // Pixels with any transparency keep their colour; only alpha 255 is compared. With
            // palette 1 in force, a grey (128, 128, 128) pixel becomes (92, 155, 70).
            if (c.a != 255) continue;
            for (int i = 0; i < 4; ++i)
                if (c.r == src[i].r && c.g == src[i].g && c.b == src[i].b) {
                    image.setPixel(x, y, dst[i]);
                    break;
                }
        }
}

SpriteRecord* SpriteManager::loadSpriteFile(const std::string& path, int anchor) {
    auto found = namedSprites.find(path);
    // The first call fixes the anchor: a later one with another anchor gets the same record
    // unchanged.
    if (found != namedSprites.end()) return found->second;

    auto image = std::make_unique<sf::Image>();
    if (!image->loadFromFile(game::resourcePath() + path)) {
        std::printf("(SpriteManager) could not load %s\n", path.c_str());
        // A 1 by 1 transparent picture takes its place, so the caller still gets a usable record
        // instead of null.
        image->create(1, 1, sf::Color::Transparent);
    }
    recolor(*image, kSourcePalette, currentPaletteIndex);

    auto* record = new SpriteRecord();
    record->texture = new sf::Texture();
    record->texture->loadFromImage(*image);
    record->sprite = new sf::Sprite(*record->texture);
    record->anchor = anchor;
    sf::Vector2u size = record->texture->getSize();
    // Origins count in unscaled pixels, and the halves are whole: a width of 33 gives 16.
    if (anchor == 4) record->sprite->setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
    float scale = static_cast<float>(game::scaleFactor());
    record->sprite->setScale(scale, scale);
    imageCache[path] = std::move(image);
    namedSprites[path] = record;
    return record;
}
