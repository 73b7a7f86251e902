#pragma once
// Owner of every image of the game. Each image file is read once and kept in a cache; every
// sprite lives at a fixed index of one of eighteen groups. Images are drawn in four grey levels
// and recoloured through the current four-colour palette; a palette switch recolours the
// cached pixels in place and hands every sprite a fresh texture, so the record and sprite
// pointers that widgets, map objects and scripts hold never go stale.
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/media/ImagePrefetch.h"
#include "core/media/TextureAtlas.h"

namespace game {
class ServiceHost;
}

// Group numbers, also the numbers scripts pass to getSprite. Groups 5 and 9 stay empty.
enum SpriteGroup {
    SPRITES_MAP = 0,
    SPRITES_GUI = 1,
    SPRITES_OBJECTS = 2,
    SPRITES_EFFECTS = 3,
    SPRITES_INVENTORY = 4,
    SPRITES_TOWN = 6,
    SPRITES_OVERWORLD = 7,
    SPRITES_WORLDMAP = 8,
    SPRITES_INTRO = 10,
    SPRITES_SCREENS = 11,
    SPRITES_BATTLE = 12,
    SPRITES_GFX = 13,
    SPRITES_DIALOGSCREEN = 14,
    SPRITES_BINOCULARS = 15,
    SPRITES_GLYPHS = 16,
    SPRITES_NOTIFICATIONS = 17,
};

constexpr int kSpriteGroupCount = 18;
// The group number a sprite loaded by path (the loading picture) carries.
constexpr int kNamedSpriteGroup = 19;

// Bits image buttons read to choose their click sound.
enum SpriteFlag : uint32_t {
    SPRITE_CLICK_RANDOMIZE = 1,
    SPRITE_CLICK_CHANGE_VALUE = 2,
    SPRITE_CLICK_TAB = 4,
};

// One image file of a group: the path below the resource path ("data/..."), the sprite's
// index in its group, its anchor and the flags it receives after loading.
struct SpriteFileEntry {
    const char* file;
    int index;
    int anchor;
    uint32_t flags;
};

// Every file of a group in index order (empty for groups 5 and 9 and numbers out of range).
const std::vector<SpriteFileEntry>& spriteGroupFiles(int group);
// The order in which a load pass visits the groups.
const std::vector<int>& spriteGroupLoadOrder();

// The handle every other part of the game holds for a sprite; it lives as long as the manager.
struct SpriteRecord {
    sf::Sprite* sprite = nullptr;
    sf::Texture* texture = nullptr;
    int16_t index = 0;
    uint8_t group = kNamedSpriteGroup;
    uint32_t flags = 0;
    int32_t anchor = 0;
};

struct Palette {
    int count = 4;
    sf::Color colors[4];
};

class SpriteManager {
public:
    static constexpr int kPaletteCount = 21;
    // The four grey levels the image files are drawn in.
    static constexpr int kSourcePalette = 16;

    // The host's settings give the fixed palette ("pal") and the language of localized
    // pictures ("lang"); without a host neither applies.
    explicit SpriteManager(game::ServiceHost* host);
    virtual ~SpriteManager();
    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    // Chooses the palette for a request: the setting "pal" may fix another one. Recolours
    // nothing; the previous index remembers the palette in force before.
    void applyPaletteSetting(int index);
    // The palette a request for `index` shows: the one the setting "pal" fixes, or `index`.
    int shownPalette(int index) const;
    // Colour i (0-3) of the current palette; colour 3 is the window's background.
    sf::Color paletteColor(int i) const;
    const Palette* palette(int index) const;

    SpriteRecord* loadSprite(int group, const std::string& path, int anchor, bool noRecolour);
    SpriteRecord* loadSpriteFile(const std::string& path, int anchor, bool noRecolour);
    sf::Image* getImage(const std::string& path);
    // Recolours the image in place to palette index and makes a new texture of it.
    sf::Texture* createRecolouredTexture(sf::Image* image, int index);
    void loadAll(bool reload);
    // The image files a first load reads for a language, each once, in the order it reads them.
    static std::vector<std::string> firstLoadFiles(const std::string& language);
    // Takes images decoded elsewhere into the cache; a path already cached keeps its image. A
    // texture made ahead with an image serves the first record made from it.
    void adoptImages(std::vector<game::ImagePrefetch::Decoded> decoded);
    void freeTextures();
    void rescaleSprites();
    static void setSpriteOrigin(sf::Sprite* sprite, int anchor);
    // Appends a sprite made from an image drawn in the grey levels; the manager keeps its own
    // copy of the pixels so that palette switches recolour it too.
    SpriteRecord* addSprite(const sf::Image& image, int group);
    static bool isPowerOfTwo(unsigned n);

    // The steps of a palette switch: choose the palette, recolour every cached image once and
    // put its pixels into the textures of the sprites showing it. Records, sprites, texture
    // objects and texture rectangles stay.
    void switchPalette(int index);

    // Where the copy of one of this manager's textures lies on the shared pages, made the
    // first time it is asked for. Null page for a texture this manager does not own or that
    // cannot be copied. Every change to a texture of this manager drops all copies.
    game::AtlasPlace atlasPlace(const sf::Texture* texture);
    // The parts of a rectangle of a texture already on a page that hold all its pixels that
    // are not fully clear (TextureAtlas::cover), or null.
    const std::vector<sf::IntRect>* atlasCover(const sf::Texture* texture, const sf::IntRect& rect);

    // Sprite index of a group, or null (with one diagnostic line) when there is none.
    SpriteRecord* getSprite(int index, int group) const;
    // The same without a message, and only once its texture is loaded: scenes drawn while the
    // images still load skip what is not there yet.
    SpriteRecord* loadedSprite(int index, int group) const;
    const std::vector<SpriteRecord*>& groupSprites(int group) const;
    int currentPalette() const { return currentPaletteIndex; }
    int previousPalette() const { return previousPaletteIndex; }
    SpriteRecord* namedSprite(const std::string& path) const;

    game::ServiceHost* host;

private:
    // The file a path resolves to: a file of the same name in the current language's
    // "sprites" folder wins over the path itself.
    std::string localizedPath(const std::string& path) const;
    sf::Texture* makeTexture(sf::Image* image, bool noRecolour);
    // A texture of the image's size for a new record: the one made ahead for the image if it
    // is still unused, else a new one. Its pixels are not yet given.
    sf::Texture* newTextureFor(const sf::Image* image);
    static std::string localizedPathFor(const std::string& language, const std::string& path);
    // Reads the image files of the paths not yet cached into the cache, on every core: each
    // worker decodes images of its own, and the cache is filled in path order afterwards.
    void decodeImages(const std::vector<std::string>& paths);
    // Recolours an image from palette from to palette to.
    void recolour(sf::Image& image, int from, int to) const;
    // The palette a cached image is coloured in at the moment.
    int cachedPalette(const sf::Image* image) const;
    // Recolours a cached image to palette index unless it is coloured so already.
    void recolourCached(sf::Image* image, int index);
    // Gives a record the pixels of its image (recoloured unless noRecolour) in its own texture.
    void refreshTexture(SpriteRecord* record, sf::Image* image, bool noRecolour);
    void refreshAllTextures();
    // Hands an image whose pixels are ready to a record's own texture.
    void uploadTexture(SpriteRecord* record, sf::Image* image);
    sf::Image* shownImage(const SpriteRecord* record) const;
    void deleteRecord(SpriteRecord* record);

    bool ownsTexture(const sf::Texture* texture) const;

    game::TextureAtlas atlas;
    std::map<std::string, SpriteRecord*> namedSprites;
    std::map<std::string, std::unique_ptr<sf::Image>> imageCache;
    std::vector<SpriteRecord*> groups[kSpriteGroupCount];
    int32_t loadCounters[kSpriteGroupCount] = {};
    const Palette* palettes[kPaletteCount] = {};
    int currentPaletteIndex = kSourcePalette;
    int previousPaletteIndex = kSourcePalette;
    bool reloading = false;
    bool recolouringOn = false;

    // The palette each cached image is coloured in at the moment, so that an image shared by
    // several sprites, or read after the first pass, is recoloured from its real colours.
    std::map<const sf::Image*, int> imagePalette;
    // The cached image each sprite made from a file shows.
    std::map<const SpriteRecord*, sf::Image*> shownImages;
    // Textures made ahead with decoded images (see adoptImages), by image, until a record takes them.
    std::map<const sf::Image*, std::unique_ptr<sf::Texture>> spareTextures;
    // Images handed to addSprite, owned here, by their record.
    std::map<SpriteRecord*, std::unique_ptr<sf::Image>> addedImages;
};

// The record's sprite drawn with its anchor at a point, through a copy: the shared sprite keeps
// its own place for its other users.
void drawSpriteAt(sf::RenderTarget& target, const SpriteRecord* record, float x, float y);
