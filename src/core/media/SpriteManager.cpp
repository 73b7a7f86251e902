#include "core/media/SpriteManager.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>
#include <unordered_map>

#include "core/Helpers.h"
#include "core/ServiceHost.h"
#include "core/media/ImagePrefetch.h"
#include "core/media/TextureLock.h"
#include "core/persistence/ConfigStore.h"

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
const FixedPalette kFixedPalettes[] = {{"1", 7}, {"3", 9}, {"4", 8}, {"5", 11},
                                       {"6", 12}, {"7", 14}, {"8", 15}, {"2", 10}};

const std::vector<SpriteRecord*> kNoSprites;

// How a palette switch rewrites one pixel: a pixel whose key bits equal match[c] takes the
// colour of the new palette by flipping the colour bits in flip[c]; alpha never changes.
struct RecolourTable {
    uint32_t key;
    uint32_t match[4];
    uint32_t flip[4];
};

// A switch rewrites every pixel of every loaded image and has to fit in a frame: the pixels
// go through as vectors of 32-bit words, without branches. The colours of a palette differ,
// so at most one match holds per pixel and the flips never add up.
template <typename Words>
inline __attribute__((always_inline)) size_t recolourWords(uint8_t* pixels, size_t count, const RecolourTable& t) {
    constexpr size_t kLanes = sizeof(Words) / 4;
    const Words zero = {};
    const Words key = zero + t.key;
    const Words match0 = zero + t.match[0], match1 = zero + t.match[1];
    const Words match2 = zero + t.match[2], match3 = zero + t.match[3];
    const Words flip0 = zero + t.flip[0], flip1 = zero + t.flip[1];
    const Words flip2 = zero + t.flip[2], flip3 = zero + t.flip[3];
    size_t n = 0;
    for (; n + kLanes <= count; n += kLanes) {
        Words word;
        std::memcpy(&word, pixels + n * 4, sizeof(word));
        const Words keyed = word & key;
        word ^= ((Words)(keyed == match0) & flip0) ^ ((Words)(keyed == match1) & flip1) ^
                ((Words)(keyed == match2) & flip2) ^ ((Words)(keyed == match3) & flip3);
        std::memcpy(pixels + n * 4, &word, sizeof(word));
    }
    return n;
}

typedef uint32_t Words4 __attribute__((vector_size(16)));
typedef uint32_t Words8 __attribute__((vector_size(32)));

size_t recolourWordsBaseline(uint8_t* pixels, size_t count, const RecolourTable& t) {
    return recolourWords<Words4>(pixels, count, t);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) size_t recolourWordsAvx2(uint8_t* pixels, size_t count, const RecolourTable& t) {
    return recolourWords<Words8>(pixels, count, t);
}
#endif

void recolourPixels(uint8_t* pixels, size_t count, const RecolourTable& t) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool wide = __builtin_cpu_supports("avx2");
    size_t n = wide ? recolourWordsAvx2(pixels, count, t) : recolourWordsBaseline(pixels, count, t);
#else
    size_t n = recolourWordsBaseline(pixels, count, t);
#endif
    for (; n < count; ++n) {
        uint32_t word;
        std::memcpy(&word, pixels + n * 4, 4);
        const uint32_t keyed = word & t.key;
        for (int c = 0; c < 4; ++c)
            if (keyed == t.match[c]) {
                word ^= t.flip[c];
                break;
            }
        std::memcpy(pixels + n * 4, &word, 4);
    }
}

std::string configValue(const game::ServiceHost* host, const char* key) {
    const ConfigStore* config = host ? host->hostSettings() : nullptr;
    if (!config) return std::string();
    return config->getValue(key);
}

} // namespace

SpriteManager::SpriteManager(game::ServiceHost* host) : host(host) {
    for (int i = 0; i < kPaletteTableSize; ++i)
        if (i != 13) palettes[i] = &kPaletteTable[i];
    recolouringOn = true;
}

SpriteManager::~SpriteManager() {
    game::TextureLock lock;
    spareTextures.clear();
    freeTextures();
    for (auto& group : groups) {
        for (SpriteRecord* record : group) deleteRecord(record);
        group.clear();
    }
    for (auto& [path, record] : namedSprites) deleteRecord(record);
    namedSprites.clear();
}

void SpriteManager::deleteRecord(SpriteRecord* record) {
    atlas.forget();
    delete record->sprite;
    delete record->texture;
    delete record;
}

const Palette* SpriteManager::palette(int index) const {
    if (index < 0 || index >= kPaletteCount) return nullptr;
    return palettes[index];
}

int SpriteManager::shownPalette(int index) const {
    const std::string fixed = configValue(host, "pal");
    for (const FixedPalette& entry : kFixedPalettes)
        if (fixed == entry.setting) return entry.index;
    return index;
}

void SpriteManager::applyPaletteSetting(int index) {
    previousPaletteIndex = currentPaletteIndex;
    const int shown = shownPalette(index);
    if (shown != index) {
        currentPaletteIndex = shown;
        return;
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

void SpriteManager::recolour(sf::Image& image, int from, int to) const {
    const Palette* p = palette(from);
    const Palette* q = palette(to);
    if (!p || !q || from == to) return;
    const sf::Vector2u size = image.getSize();
    if (size.x == 0 || size.y == 0) return;
    RecolourTable table;
    auto pack = [](const sf::Color& c, uint8_t alpha) {
        const uint8_t bytes[4] = {c.r, c.g, c.b, alpha};
        uint32_t word;
        std::memcpy(&word, bytes, 4);
        return word;
    };
    // A pixel is recoloured when its red, green and blue equal a colour of the old palette and
    // bit 7 of its alpha is set (alpha 128 and above): the key keeps exactly those bits.
    table.key = pack(sf::Color(255, 255, 255), 0x80);
    for (int c = 0; c < 4; ++c) {
        table.match[c] = pack(p->colors[c], 0x80);
        table.flip[c] = pack(p->colors[c], 0) ^ pack(q->colors[c], 0);
        // Where two old colours are the same the first wins: the later one changes nothing.
        for (int earlier = 0; earlier < c; ++earlier)
            if (table.match[earlier] == table.match[c]) table.flip[c] = 0;
    }
    uint8_t* pixels = const_cast<uint8_t*>(image.getPixelsPtr());
    recolourPixels(pixels, static_cast<size_t>(size.x) * size.y, table);
}

sf::Texture* SpriteManager::createRecolouredTexture(sf::Image* image, int index) {
    atlas.forget();
    recolourCached(image, index);
    sf::Texture* texture = newTextureFor(image);
    const sf::Vector2u size = image->getSize();
    if (size.x > 0 && size.y > 0 && texture->getSize() == size) texture->update(*image);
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
    game::TextureLock lock; // textures of entries not taken go with the list
    for (game::ImagePrefetch::Decoded& entry : decoded) {
        if (!entry.image || imageCache.count(entry.path)) continue;
        // The same line, once per file, as when the file is read on its own.
        if (!entry.loaded) std::printf("(SpriteManager) cannot load image %s\n", entry.path.c_str());
        imagePalette[entry.image.get()] = kSourcePalette;
        if (entry.texture && entry.texture->getSize() == entry.image->getSize())
            spareTextures[entry.image.get()] = std::move(entry.texture);
        imageCache[entry.path] = std::move(entry.image);
    }
}

sf::Texture* SpriteManager::newTextureFor(const sf::Image* image) {
    const sf::Vector2u size = image->getSize();
    auto spare = spareTextures.find(image);
    if (spare != spareTextures.end()) {
        std::unique_ptr<sf::Texture> texture = std::move(spare->second);
        spareTextures.erase(spare);
        if (texture->getSize() == size) return texture.release();
    }
    auto* texture = new sf::Texture();
    if (size.x > 0 && size.y > 0) texture->create(size.x, size.y);
    return texture;
}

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
    atlas.forget();
    if (recolouringOn && !noRecolour) return createRecolouredTexture(image, currentPaletteIndex);
    sf::Texture* texture = newTextureFor(image);
    const sf::Vector2u size = image->getSize();
    if (size.x > 0 && size.y > 0 && texture->getSize() == size) texture->update(*image);
    return texture;
}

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
        refreshTexture(record, image, noRecolour);
        ++loadCounters[group];
        return record;
    }
    sf::Texture* texture = makeTexture(image, noRecolour);
    auto* record = new SpriteRecord();
    record->texture = texture;
    record->index = static_cast<int16_t>(groups[group].size());
    record->group = static_cast<uint8_t>(group);
    record->flags = 0;
    record->anchor = anchor;
    record->sprite = new sf::Sprite(*texture);
    const float scale = static_cast<float>(game::scaleFactor());
    record->sprite->setScale(scale, scale);
    setSpriteOrigin(record->sprite, anchor);
    groups[group].push_back(record);
    shownImages[record] = image;
    ++loadCounters[group];
    return record;
}

SpriteRecord* SpriteManager::loadSpriteFile(const std::string& path, int anchor, bool noRecolour) {
    sf::Image* image = getImage(localizedPath(path));
    game::TextureLock lock;
    auto found = namedSprites.find(path);
    if (found != namedSprites.end()) {
        // Loading the same path twice (or reloading it) refreshes the record the caller holds.
        SpriteRecord* record = found->second;
        refreshTexture(record, image, noRecolour);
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
    shownImages[record] = image;
    setSpriteOrigin(record->sprite, anchor);
    return record;
}

void SpriteManager::loadAll(bool reload) {
    if (!reload) {
        // The files are decoded on every core first; the groups are then filled one after the
        // other in their order, each record with its texture, exactly as a file-by-file pass would.
        decodeImages(firstLoadFiles(configValue(host, "lang")));
    }
    game::TextureLock lock;
    reloading = reload;
    for (int32_t& counter : loadCounters) counter = 0;
    if (reload) {
        refreshAllTextures();
        reloading = false;
        return;
    }
    for (int group : spriteGroupLoadOrder())
        for (const SpriteFileEntry& entry : spriteGroupFiles(group)) {
            SpriteRecord* record = loadSprite(group, entry.file, entry.anchor, false);
            if (record && entry.flags) record->flags |= entry.flags;
        }
    reloading = false;
}

// A reload visits every record in load order and gives it the pixels of the image it was made
// from, recoloured to the current palette. Each image is recoloured once however many sprites
// share it, and each texture keeps its object and its OpenGL name: only the pixels move.
// Images stay where they were first found, so no file is looked up again.
void SpriteManager::refreshAllTextures() {
    // Every record in the order a switch visits them, and each image to recolour once, in the
    // order its first record needs it.
    std::vector<std::pair<SpriteRecord*, sf::Image*>> shown;
    for (int group : spriteGroupLoadOrder())
        for (SpriteRecord* record : groups[group]) {
            shown.emplace_back(record, shownImage(record));
            ++loadCounters[group];
        }
    for (auto& [path, record] : namedSprites) shown.emplace_back(record, shownImage(record));
    struct Recolouring {
        sf::Image* image;
        int from;
    };
    std::vector<Recolouring> work;
    std::unordered_map<const sf::Image*, size_t> ready; // image -> jobs done before it is ready
    ready.reserve(shown.size() + imageCache.size() + addedImages.size());
    const int to = currentPaletteIndex;
    const bool recolouring = recolouringOn && palette(to);
    auto plan = [&](sf::Image* image) {
        if (!recolouring || !image || ready.count(image)) return;
        const int from = cachedPalette(image);
        if (from == to) return;
        work.push_back({image, from});
        ready[image] = work.size();
    };
    for (auto& [record, image] : shown) plan(image);
    // Cached images that no sprite shows follow the palette too.
    for (auto& [path, image] : imageCache) plan(image.get());
    for (auto& [record, image] : addedImages) plan(image.get());

    // A worker recolours the pixels while this thread hands each finished image to its
    // textures, so the recolouring hides behind the uploads. The worker touches pixels only;
    // the bookkeeping stays on this thread and the textures with the lock this thread holds.
    std::atomic<size_t> done{0};
    std::thread worker;
    if (!work.empty())
        worker = std::thread([this, &work, &done, to] {
            for (size_t i = 0; i < work.size(); ++i) {
                recolour(*work[i].image, work[i].from, to);
                done.store(i + 1, std::memory_order_release);
            }
        });
    for (auto& [record, image] : shown) {
        if (!image) continue;
        if (auto job = ready.find(image); job != ready.end())
            while (done.load(std::memory_order_acquire) < job->second) std::this_thread::yield();
        uploadTexture(record, image);
    }
    if (worker.joinable()) worker.join();
    for (const Recolouring& job : work) imagePalette[job.image] = to;
}

sf::Image* SpriteManager::shownImage(const SpriteRecord* record) const {
    auto found = shownImages.find(record);
    if (found != shownImages.end()) return found->second;
    auto added = addedImages.find(const_cast<SpriteRecord*>(record));
    return added != addedImages.end() ? added->second.get() : nullptr;
}

int SpriteManager::cachedPalette(const sf::Image* image) const {
    auto known = imagePalette.find(image);
    return known != imagePalette.end() ? known->second : previousPaletteIndex;
}

void SpriteManager::recolourCached(sf::Image* image, int index) {
    if (!palette(index)) return;
    const int from = cachedPalette(image);
    if (from == index) return;
    recolour(*image, from, index);
    imagePalette[image] = index;
}

void SpriteManager::refreshTexture(SpriteRecord* record, sf::Image* image, bool noRecolour) {
    if (!image) return;
    shownImages[record] = image;
    if (recolouringOn && !noRecolour) recolourCached(image, currentPaletteIndex);
    uploadTexture(record, image);
}

void SpriteManager::uploadTexture(SpriteRecord* record, sf::Image* image) {
    atlas.forget();
    // A texture freed by freeTextures() is made anew; otherwise the record keeps its own. Same
    // size: the pixels are replaced in place. Another size (a record handed another picture)
    // re-specifies the storage of the same texture object and name.
    if (!record->texture) record->texture = new sf::Texture();
    sf::Texture* texture = record->texture;
    const sf::Vector2u size = image->getSize();
    if (size.x > 0 && size.y > 0 && (texture->getSize() == size || texture->create(size.x, size.y)))
        texture->update(*image);
    if (record->sprite->getTexture() != texture) record->sprite->setTexture(*texture, false);
}

void SpriteManager::freeTextures() {
    atlas.forget();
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

void SpriteManager::rescaleSprites() {
    const float scale = static_cast<float>(game::scaleFactor());
    for (auto& group : groups)
        for (SpriteRecord* record : group) record->sprite->setScale(scale, scale);
    for (auto& [path, record] : namedSprites) record->sprite->setScale(scale, scale);
}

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
    addedImages[record] = std::move(copy);
    return record;
}

bool SpriteManager::ownsTexture(const sf::Texture* texture) const {
    for (const auto& group : groups)
        for (const SpriteRecord* record : group)
            if (record->texture == texture) return true;
    for (const auto& [path, record] : namedSprites)
        if (record->texture == texture) return true;
    return false;
}

game::AtlasPlace SpriteManager::atlasPlace(const sf::Texture* texture) {
    if (!texture) return {};
    game::TextureLock lock;
    if (const game::AtlasPlace* known = atlas.find(texture)) return *known;
    // Asked once per texture until the next change, so the search through the records is rare.
    if (!ownsTexture(texture)) {
        atlas.refuse(texture);
        return {};
    }
    return atlas.place(*texture);
}

const std::vector<sf::IntRect>* SpriteManager::atlasCover(const sf::Texture* texture, const sf::IntRect& rect) {
    if (!texture) return nullptr;
    game::TextureLock lock;
    return atlas.cover(*texture, rect);
}

bool SpriteManager::isPowerOfTwo(unsigned n) { return n > 0 && (n & (n - 1)) == 0; }

void SpriteManager::switchPalette(int index) {
    applyPaletteSetting(index);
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

SpriteRecord* SpriteManager::loadedSprite(int index, int group) const {
    const std::vector<SpriteRecord*>& sprites = groupSprites(group);
    if (index < 0 || index >= static_cast<int>(sprites.size())) return nullptr;
    SpriteRecord* record = sprites[static_cast<size_t>(index)];
    return record && record->sprite && record->sprite->getTexture() ? record : nullptr;
}

void drawSpriteAt(sf::RenderTarget& target, const SpriteRecord* record, float x, float y) {
    if (!record || !record->sprite) return;
    sf::Sprite picture = *record->sprite;
    picture.setPosition(x, y);
    target.draw(picture);
}

const std::vector<SpriteRecord*>& SpriteManager::groupSprites(int group) const {
    if (group < 0 || group >= kSpriteGroupCount) return kNoSprites;
    return groups[group];
}

SpriteRecord* SpriteManager::namedSprite(const std::string& path) const {
    auto found = namedSprites.find(path);
    return found == namedSprites.end() ? nullptr : found->second;
}
