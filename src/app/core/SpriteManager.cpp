/*
 * Turns image files into palette-coloured sprites, kept in numbered groups or under their path.
 * Decoded pixels stay in imageCache, and imagePalette remembers which palette each image is
 * painted in; textures are made from those pixels. loadAll fills the groups in order.
 * switchPalette picks a palette, frees the textures and runs loadAll in reload mode, which
 * repaints the pixels in place and gives the existing records new textures. Records and sprites
 * therefore keep their addresses through a palette switch, while texture pointers do not.
 */
#include "app/core/SpriteManager.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "app/core/ConfigStore.h"
#include "app/core/ErrorStream.h"
#include "app/core/Helpers.h"
#include "app/core/ImagePrefetch.h"
#include "app/core/ServiceHost.h"
#include "app/core/TextureLock.h"

namespace {

// Indexed by palette index; null where no palette exists (13 and 17-20).
const Palette kPaletteTable[] = {
    {4, {{239, 219, 193}, {114, 142, 78}, {81, 103, 133}, {43, 40, 37}}},   // 0 spring
    {4, {{232, 221, 194}, {92, 155, 70}, {74, 101, 134}, {44, 40, 36}}},    // 1 summer
    {4, {{242, 224, 190}, {121, 119, 69}, {83, 82, 110}, {43, 42, 39}}},    // 2 autumn
    {4, {{179, 181, 180}, {206, 207, 203}, {145, 148, 151}, {66, 64, 60}}}, // 3 winter
    {4, {{234, 224, 200}, {172, 169, 152}, {158, 155, 136}, {44, 40, 36}}}, // 4 world map
    {4, {{234, 224, 200}, {158, 155, 134}, {111, 109, 95}, {44, 40, 36}}},  // 5 new game
    {4, {{190, 185, 125}, {138, 83, 50}, {89, 56, 58}, {36, 33, 30}}},      // 6 caves
    {4, {{255, 255, 85}, {85, 255, 85}, {255, 85, 85}, {0, 0, 0}}},         // 7 "pal" 1
    {4, {{255, 255, 255}, {255, 85, 255}, {85, 255, 255}, {0, 0, 0}}},      // 8 "pal" 4
    {4, {{170, 170, 170}, {170, 0, 170}, {0, 170, 170}, {0, 0, 0}}},        // 9 "pal" 3
    {4, {{170, 85, 0}, {0, 170, 0}, {170, 0, 0}, {0, 0, 0}}},               // 10 "pal" 2
    {4, {{78, 67, 60}, {55, 58, 46}, {121, 106, 95}, {210, 203, 198}}},     // 11 "pal" 5
    {4, {{248, 235, 218}, {178, 120, 88}, {121, 87, 95}, {37, 49, 43}}},    // 12 "pal" 6
    {4, {}},                                                                // 13 unused
    {4, {{226, 220, 187}, {162, 151, 132}, {114, 109, 88}, {71, 63, 52}}},  // 14 "pal" 7
    {4, {{254, 200, 92}, {118, 141, 97}, {157, 78, 110}, {8, 67, 104}}},    // 15 "pal" 8
    {4, {{255, 255, 255}, {128, 128, 128}, {64, 64, 64}, {0, 0, 0}}},       // 16 grey levels
};
constexpr int kPaletteTableSize = static_cast<int>(sizeof(kPaletteTable) / sizeof(kPaletteTable[0]));

// The values of "pal" that fix a palette, in the order they are compared.
struct FixedPalette {
    const char* setting;
    int index;
};
// Each row is compared with the whole "pal" text, so "10" matches none of them, while "2" fixes
// palette 10.
const FixedPalette kFixedPalettes[] = {{"1", 7}, {"3", 9}, {"4", 8}, {"5", 11},
                                       {"6", 12}, {"7", 14}, {"8", 15}, {"2", 10}};

const std::vector<SpriteRecord*> kNoSprites;

std::string configValue(const game::ServiceHost* host, const char* key) {
    const ConfigStore* config = host ? host->hostSettings() : nullptr;
    if (!config) return std::string();
    return config->getValue(key);
}

} // namespace

SpriteManager::SpriteManager(game::ServiceHost* host) : host(host) {
    // Images are decoded on several threads, and failures are reported by the library.
    game::useThreadSafeLibraryErrors();
    // Row 13 only keeps the later rows at their own index; it is not entered, so palette(13) finds
    // none.
    for (int i = 0; i < kPaletteTableSize; ++i)
        if (i != 13) palettes[i] = &kPaletteTable[i];
    recolouringOn = true;
}

SpriteManager::~SpriteManager() {
    game::TextureLock lock;
    freeTextures();
    for (auto& group : groups) {
        for (SpriteRecord* record : group) deleteRecord(record);
        group.clear();
    }
    for (auto& [path, record] : namedSprites) deleteRecord(record);
    namedSprites.clear();
}

void SpriteManager::deleteRecord(SpriteRecord* record) {
    delete record->sprite;
    delete record->texture;
    delete record;
}

const Palette* SpriteManager::palette(int index) const {
    if (index < 0 || index >= kPaletteCount) return nullptr;
    return palettes[index];
}

// A "pal" setting that names a fixed palette beats the index asked for: with "pal" at "4", asking
// for 1 gives 8. previousPaletteIndex is noted first, even when the palette then stays the same.
void SpriteManager::applyPaletteSetting(int index) {
    previousPaletteIndex = currentPaletteIndex;
    const std::string fixed = configValue(host, "pal");
    for (const FixedPalette& entry : kFixedPalettes) {
        if (fixed == entry.setting) {
            currentPaletteIndex = entry.index;
            return;
        }
    }
    if (!palette(index)) {
        // Indexing past the table would read garbage colours; the palette in force stays.
        std::printf("(SpriteManager) no palette %d, keeping palette %d\n", index, currentPaletteIndex);
        return;
    }
    currentPaletteIndex = index;
}

sf::Color SpriteManager::paletteColor(int i) const {
    if (i < 0 || i > 3) {
        std::printf("(SpriteManager) palette colour %d out of range\n", i);
        i = 3;
    }
    return palettes[currentPaletteIndex]->colors[i];
}

// Repaints pixels in place from the four colours of one palette to those of another. Alpha is
// kept, and a pixel below alpha 128 or of any other colour stays as it is. From 16 to 3, for
// example, an opaque (128, 128, 128) becomes (206, 207, 203).
void SpriteManager::recolour(sf::Image& image, int from, int to) const {
    const Palette* p = palette(from);
    const Palette* q = palette(to);
    if (!p || !q || from == to) return;
    const sf::Vector2u size = image.getSize();
    if (size.x == 0 || size.y == 0) return;
    // Pixels are rewritten through the image's own buffer as 32-bit words: a palette switch
    // touches every pixel of every loaded image and must fit in a frame.
    auto pack = [](const sf::Color& c) {
        const uint8_t bytes[4] = {c.r, c.g, c.b, 0};
        uint32_t word;
        // Copying bytes, here and for the alpha mask, gives the words the same layout as the pixel
        // buffer on machines of either byte order.
        std::memcpy(&word, bytes, 4);
        return word;
    };
    const uint8_t alphaBytes[4] = {0, 0, 0, 0xFF};
    uint32_t alphaMask;
    std::memcpy(&alphaMask, alphaBytes, 4);
    const uint32_t colourMask = ~alphaMask;
    uint32_t source[4], target[4];
    for (int c = 0; c < 4; ++c) {
        source[c] = pack(p->colors[c]);
        target[c] = pack(q->colors[c]);
    }
    uint8_t* pixels = const_cast<uint8_t*>(image.getPixelsPtr());
    const size_t count = static_cast<size_t>(size.x) * size.y;
    // Bit 7 of the alpha byte: set for alpha 128 and above.
    const uint32_t halfAlpha = alphaMask & 0x80808080u;

    // Four pixels at a time, without branches; the colours are tried last to first so that
    // the first match wins, and pixels below half alpha keep their word.
    typedef uint32_t Pixels __attribute__((vector_size(16)));
    constexpr size_t kLanes = sizeof(Pixels) / 4;
    const Pixels zero = {};
    size_t n = 0;
    // Takes whole groups of four; the plain loop below does the up to three left over. Ten pixels
    // are done as 0 to 3, 4 to 7, then 8 and 9 singly.
    for (; n + kLanes <= count; n += kLanes) {
        Pixels word;
        std::memcpy(&word, pixels + n * 4, sizeof(word));
        const Pixels rgb = word & colourMask;
        const Pixels alpha = word & alphaMask;
        Pixels out = word;
        for (int c = 3; c >= 0; --c) {
            // Each lane turns to all ones on a match and to zero otherwise, so it works as a mask.
            // The comparison uses rgb from the untouched word, so a colour just written is not
            // matched again as another source colour.
            const Pixels match = (Pixels)(rgb == zero + source[c]);
            out = (match & (alpha | target[c])) | (~match & out);
        }
        const Pixels opaque = (Pixels)((word & halfAlpha) != zero);
        out = (opaque & out) | (~opaque & word);
        std::memcpy(pixels + n * 4, &out, sizeof(out));
    }
    for (; n < count; ++n) {
        uint32_t word;
        std::memcpy(&word, pixels + n * 4, 4);
        if (!(word & halfAlpha)) continue;
        const uint32_t rgb = word & colourMask;
        for (int c = 0; c < 4; ++c) {
            if (rgb == source[c]) {
                word = (word & alphaMask) | target[c];
                std::memcpy(pixels + n * 4, &word, 4);
                break;
            }
        }
    }
}

// Paints the image in the palette, then makes a texture that the caller owns. The image itself
// changes, and imagePalette records its new state so that the next switch starts from the right
// colours. When several records share one image, the first call repaints it and the later ones
// find it already in that palette. An empty image gives an empty texture, not null.
sf::Texture* SpriteManager::createRecolouredTexture(sf::Image* image, int index) {
    auto known = imagePalette.find(image);
    const int from = known != imagePalette.end() ? known->second : previousPaletteIndex;
    if (palette(index)) {
        recolour(*image, from, index);
        imagePalette[image] = index;
    }
    auto* texture = new sf::Texture();
    const sf::Vector2u size = image->getSize();
    if (size.x > 0 && size.y > 0 && texture->create(size.x, size.y)) texture->update(*image);
    return texture;
}

sf::Image* SpriteManager::getImage(const std::string& path) {
    auto found = imageCache.find(path);
    if (found != imageCache.end()) return found->second.get();
    auto image = std::make_unique<sf::Image>();
    // A file that cannot be read leaves an empty image: its sprite keeps its index and draws
    // nothing. Each path is read once, so this is said once per file.
    if (!image->loadFromFile(game::resourcePath() + path))
        std::printf("(SpriteManager) cannot load image %s\n", path.c_str());
    // The plain pointer is taken before the move; the image stays at that address, which
    // imagePalette uses as its key.
    sf::Image* result = image.get();
    imagePalette[result] = kSourcePalette;
    imageCache[path] = std::move(image);
    return result;
}

void SpriteManager::decodeImages(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const std::string& path : paths)
        if (!imageCache.count(path) && seen.insert(path).second) files.push_back(path);
    if (!files.empty()) adoptImages(game::ImagePrefetch::decodeNow(files));
}

void SpriteManager::adoptImages(std::vector<game::ImagePrefetch::Decoded> decoded) {
    for (game::ImagePrefetch::Decoded& entry : decoded) {
        // An image already cached stays, since imagePalette knows it by address and its pixels may
        // already be repainted.
        if (!entry.image || imageCache.count(entry.path)) continue;
        // The same line, once per file, as when the file is read on its own.
        if (!entry.loaded) std::printf("(SpriteManager) cannot load image %s\n", entry.path.c_str());
        imagePalette[entry.image.get()] = kSourcePalette;
        imageCache[entry.path] = std::move(entry.image);
    }
}

// Lists the files of the groups in load order, each once. Repeats are dropped after the language
// lookup, since files of the same name in different directories can lead to one localized file.
std::vector<std::string> SpriteManager::firstLoadFiles(const std::string& language) {
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (int group : spriteGroupLoadOrder())
        for (const SpriteFileEntry& entry : spriteGroupFiles(group)) {
            std::string path = localizedPathFor(language, entry.file);
            if (seen.insert(path).second) files.push_back(std::move(path));
        }
    return files;
}

// Only the file name counts for the lookup: for language "de", "a/b.png" becomes
// "data/localization/de/sprites/b.png" if that file exists, and stays "a/b.png" if not.
std::string SpriteManager::localizedPathFor(const std::string& language, const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string localized = "data/localization/" + language + "/sprites/" + fileName;
    if (game::fileExists(game::resourcePath() + localized)) return localized;
    return path;
}

std::string SpriteManager::localizedPath(const std::string& path) const {
    return localizedPathFor(configValue(host, "lang"), path);
}

sf::Texture* SpriteManager::makeTexture(sf::Image* image, bool noRecolour) {
    if (recolouringOn && !noRecolour) return createRecolouredTexture(image, currentPaletteIndex);
    auto* texture = new sf::Texture();
    const sf::Vector2u size = image->getSize();
    if (size.x > 0 && size.y > 0) texture->loadFromImage(*image);
    return texture;
}

// Works in two ways. Normally it appends a new record to the group; while reloading is set it
// gives the next existing record a new texture, with loadCounters[group] as the position. Calls
// during a reload must therefore come in the order of the group's records.
SpriteRecord* SpriteManager::loadSprite(int group, const std::string& path, int anchor, bool noRecolour) {
    if (group < 0 || group >= kSpriteGroupCount) {
        std::printf("(SpriteManager) no sprite group %d for %s\n", group, path.c_str());
        return nullptr;
    }
    sf::Image* image = getImage(localizedPath(path));
    if (reloading) {
        const int32_t position = loadCounters[group];
        if (position >= static_cast<int32_t>(groups[group].size())) {
            std::printf("(SpriteManager) reload of group %d found no sprite %d\n", group, position);
            return nullptr;
        }
        SpriteRecord* record = groups[group][position];
        delete record->texture;
        record->texture = makeTexture(image, noRecolour);
        // With false the sprite keeps its texture rectangle; the call also stops it pointing at
        // the texture just deleted.
        record->sprite->setTexture(*record->texture, false);
        ++loadCounters[group];
        return record;
    }
    sf::Texture* texture = makeTexture(image, noRecolour);
    auto* record = new SpriteRecord();
    record->texture = texture;
    // Taken before the push_back, so the index is the record's own position, as getSprite expects.
    record->index = static_cast<int16_t>(groups[group].size());
    record->group = static_cast<uint8_t>(group);
    record->flags = 0;
    record->anchor = anchor;
    record->sprite = new sf::Sprite(*texture);
    const float scale = static_cast<float>(game::scaleFactor());
    record->sprite->setScale(scale, scale);
    setSpriteOrigin(record->sprite, anchor);
    groups[group].push_back(record);
    // The path is stored before localization, so a reload looks it up again under the language
    // then set. groupPaths must stay in step with groups.
    groupPaths[group].push_back(path);
    ++loadCounters[group];
    return record;
}

// Named sprites are filed under the path as asked for, not the localized one. A repeated call
// swaps only the texture: the record, its anchor, origin and scale stay, and the new anchor
// argument is not used.
SpriteRecord* SpriteManager::loadSpriteFile(const std::string& path, int anchor, bool noRecolour) {
    sf::Image* image = getImage(localizedPath(path));
    game::TextureLock lock;
    auto found = namedSprites.find(path);
    if (found != namedSprites.end()) {
        // Loading the same path twice (or reloading it) refreshes the record the caller holds.
        SpriteRecord* record = found->second;
        delete record->texture;
        record->texture = makeTexture(image, noRecolour);
        record->sprite->setTexture(*record->texture, false);
        return record;
    }
    auto* record = new SpriteRecord();
    record->texture = makeTexture(image, noRecolour);
    record->index = 0;
    record->group = kNamedSpriteGroup;
    record->flags = 0;
    record->anchor = anchor;
    record->sprite = new sf::Sprite(*record->texture);
    const float scale = static_cast<float>(game::scaleFactor());
    record->sprite->setScale(scale, scale);
    namedSprites[path] = record;
    setSpriteOrigin(record->sprite, anchor);
    return record;
}

// A first load appends new records to the groups. A reload makes none: it renews the textures of
// those that exist, so record pointers held elsewhere stay valid.
void SpriteManager::loadAll(bool reload) {
    if (!reload) {
        // The files are decoded on every core first; the groups are then filled one after the
        // other in their order, each record with its texture, exactly as a file-by-file pass would.
        decodeImages(firstLoadFiles(configValue(host, "lang")));
    }
    // In a first load this comes after the decoding, so others wait for the lock only while
    // textures are made.
    game::TextureLock lock;
    reloading = reload;
    for (int32_t& counter : loadCounters) counter = 0;
    for (int group : spriteGroupLoadOrder()) {
        if (!reload) {
            for (const SpriteFileEntry& entry : spriteGroupFiles(group)) {
                SpriteRecord* record = loadSprite(group, entry.file, entry.anchor, false);
                if (record && entry.flags) record->flags |= entry.flags;
            }
            continue;
        }
        // A reload visits the records the group holds, each from the path it was made from,
        // so the counters always find their record.
        for (size_t i = 0; i < groups[group].size(); ++i) {
            SpriteRecord* record = groups[group][i];
            auto added = addedImages.find(record);
            if (added != addedImages.end()) {
                delete record->texture;
                record->texture = createRecolouredTexture(added->second.get(), currentPaletteIndex);
                record->sprite->setTexture(*record->texture, false);
                // Counted here because loadSprite is skipped. With an added sprite at position 1,
                // the file sprite at 2 would otherwise renew record 1.
                ++loadCounters[group];
                continue;
            }
            loadSprite(group, groupPaths[group][i], record->anchor, false);
        }
    }
    // Each path is already in the map, so loadSpriteFile adds nothing to it while the loop runs.
    if (reload)
        for (auto& [path, record] : namedSprites) loadSpriteFile(path, record->anchor, false);
    reloading = false;
}

// Sprites still point at the freed textures afterwards, so none may be drawn until loadAll(true)
// has given them new ones. The null lets that reload delete the pointer again without harm.
void SpriteManager::freeTextures() {
    for (auto& group : groups)
        for (SpriteRecord* record : group) {
            delete record->texture;
            record->texture = nullptr;
        }
    for (auto& [path, record] : namedSprites) {
        delete record->texture;
        record->texture = nullptr;
    }
}

// Origins are untouched: they count in unscaled pixels, so the anchor point holds at any scale.
void SpriteManager::rescaleSprites() {
    const float scale = static_cast<float>(game::scaleFactor());
    for (auto& group : groups)
        for (SpriteRecord* record : group) record->sprite->setScale(scale, scale);
    for (auto& [path, record] : namedSprites) record->sprite->setScale(scale, scale);
}

// Anchors number a three by three grid row by row, from 0 at the top left to 8 at the bottom
// right; another number leaves the origin alone. Halves are whole pixels, so a 33 by 20 texture
// with anchor 7 gets (16, 20).
void SpriteManager::setSpriteOrigin(sf::Sprite* sprite, int anchor) {
    if (!sprite || !sprite->getTexture()) return;
    const sf::Vector2u size = sprite->getTexture()->getSize();
    const float w = static_cast<float>(size.x);
    const float h = static_cast<float>(size.y);
    const float halfW = static_cast<float>(size.x / 2);
    const float halfH = static_cast<float>(size.y / 2);
    switch (anchor) {
    case 0: sprite->setOrigin(0, 0); break;
    case 1: sprite->setOrigin(halfW, 0); break;
    case 2: sprite->setOrigin(w, 0); break;
    case 3: sprite->setOrigin(0, halfH); break;
    case 4: sprite->setOrigin(halfW, halfH); break;
    case 5: sprite->setOrigin(w, halfH); break;
    case 6: sprite->setOrigin(0, h); break;
    case 7: sprite->setOrigin(halfW, h); break;
    case 8: sprite->setOrigin(w, h); break;
    default: break;
    }
}

// Adds a sprite made from pixels in memory, which must be in the colours of kSourcePalette. The
// manager keeps its own copy, because there is no file from which a palette switch could make the
// texture again.
SpriteRecord* SpriteManager::addSprite(const sf::Image& image, int group) {
    if (group < 0 || group >= kSpriteGroupCount) {
        std::printf("(SpriteManager) no sprite group %d\n", group);
        return nullptr;
    }
    auto copy = std::make_unique<sf::Image>(image);
    imagePalette[copy.get()] = kSourcePalette;
    game::TextureLock lock;
    auto* record = new SpriteRecord();
    record->texture = createRecolouredTexture(copy.get(), currentPaletteIndex);
    record->index = static_cast<int16_t>(groups[group].size());
    record->group = static_cast<uint8_t>(group);
    record->sprite = new sf::Sprite(*record->texture);
    const float scale = static_cast<float>(game::scaleFactor());
    record->sprite->setScale(scale, scale);
    groups[group].push_back(record);
    // An empty path keeps groupPaths in step; loadAll finds such records in addedImages and does
    // not use it.
    groupPaths[group].emplace_back();
    addedImages[record] = std::move(copy);
    return record;
}

// Taking n & (n - 1) clears the lowest set bit: 8 gives 0, 12 gives 8. Zero would pass that test
// and is excluded.
bool SpriteManager::isPowerOfTwo(unsigned n) { return n > 0 && (n & (n - 1)) == 0; }

// The palette is chosen first because loadAll paints with the current index. The textures are
// rebuilt even when the choice leaves the palette as it was.
void SpriteManager::switchPalette(int index) {
    applyPaletteSetting(index);
    freeTextures();
    loadAll(true);
}

SpriteRecord* SpriteManager::getSprite(int index, int group) const {
    if (group < 0 || group >= kSpriteGroupCount || index < 0 ||
        index >= static_cast<int>(groups[group].size())) {
        std::printf("(SpriteManager) no sprite %d in group %d\n", index, group);
        return nullptr;
    }
    return groups[group][index];
}

const std::vector<SpriteRecord*>& SpriteManager::groupSprites(int group) const {
    if (group < 0 || group >= kSpriteGroupCount) return kNoSprites;
    return groups[group];
}

SpriteRecord* SpriteManager::namedSprite(const std::string& path) const {
    auto found = namedSprites.find(path);
    return found == namedSprites.end() ? nullptr : found->second;
}
