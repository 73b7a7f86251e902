// Sprite groups, palettes and recolouring. Textures need a display: these run under Xvfb.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"

namespace {

// The greys stand for palette colours 0 to 3 in this order: palette 1 turns kLight, the second,
// into 92,155,70. Tests that compare pixel x with colors[x] depend on that order.
const sf::Color kWhite(255, 255, 255), kLight(128, 128, 128), kDark(64, 64, 64), kBlack(0, 0, 0);

// Unless a fill is given, the picture is opaque kLight, so once loaded it shows colour 1 of the
// palette in force.
sf::Image greyImage(unsigned w, unsigned h, sf::Color fill = kLight) {
    sf::Image image;
    image.create(w, h, fill);
    return image;
}

// A working folder with data/ of its own and a game holding only a configuration.
class SpriteTest : public ::testing::Test {
protected:
    // The scale factor is set through a free function and outlives a fixture, so it is set before
    // each test; the sprite scale of 2 expected further down relies on it. The empty configuration
    // leaves pal unset, so palette requests go through as asked.
    void SetUp() override {
        game::setScaleFactor(2);
        useConfig("");
    }
    // One test raises the scale factor to 3; putting it back keeps that from reaching tests
    // outside this fixture.
    void TearDown() override { game::setScaleFactor(2); }

    // Replaces the configuration object itself, so a pointer taken from game.config earlier
    // dangles afterwards. The tests call this before they build the SpriteManager that is to see
    // the new lines.
    void useConfig(const std::string& lines) {
        dir.write("conf.dat", lines);
        delete game.config;
        game.config = new ConfigStore();
        game.config->load(dir.file("conf.dat"));
    }

    void writeImage(const std::string& path, const sf::Image& image) {
        // Saving an image does not create folders, so the parents of a path like
        // data/gui/loading.png have to exist first.
        std::filesystem::create_directories((dir.path() / path).parent_path());
        // A failed ASSERT here leaves only this helper; the calling test carries on and fails
        // later on the picture it lacks.
        ASSERT_TRUE(image.saveToFile(dir.file(path)));
    }

    // Every file the groups name, 4 x 2 pixels: the four grey levels in the top row, a
    // clear row below.
    void writeAllGroupImages() {
        // The lower row keeps alpha 0, so a recolouring that ignored alpha would show up there.
        sf::Image image = greyImage(4, 2, sf::Color::Transparent);
        image.setPixel(0, 0, kWhite);
        image.setPixel(1, 0, kLight);
        image.setPixel(2, 0, kDark);
        image.setPixel(3, 0, kBlack);
        // Several entries name the same file, data/empty.png for one, so the set lets each path be
        // written once.
        std::set<std::string> written;
        for (int group = 0; group < kSpriteGroupCount; ++group)
            for (const SpriteFileEntry& entry : spriteGroupFiles(group))
                if (written.insert(entry.file).second) writeImage(entry.file, image);
    }

    // Reads one pixel back from the texture. A null record, a missing texture or a position
    // outside the picture gives transparent, so a comparison with an opaque colour fails instead
    // of crashing the test.
    static sf::Color pixel(const SpriteRecord* record, unsigned x, unsigned y) {
        if (!record || !record->texture) return sf::Color::Transparent;
        const sf::Image image = record->texture->copyToImage();
        // sf::Image::getPixel does not check its coordinates, so the bounds are tested first. This
        // also covers the 0 x 0 texture of a missing image.
        if (x >= image.getSize().x || y >= image.getSize().y) return sf::Color::Transparent;
        return image.getPixel(x, y);
    }

    // The order of these members matters: wd is built from dir.path(), and as members are
    // destroyed in reverse, wd goes before the folder it refers to.
    testsupport::TempDir dir;
    testsupport::WorkingDirectory wd{dir.path()};
    game::Game game;
};

// Text makes a failed comparison readable, as in "92,155,70,255" against "44,40,36,255". The alpha
// is included, so a change in opacity alone also fails.
std::string colour(sf::Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

} // namespace

TEST(SpriteTables, GroupSizes) {
    // The sizes add up to 583, the number of records the switch tests expect after a full load.
    // Groups 5 and 9 are empty.
    const size_t sizes[kSpriteGroupCount] = {68, 209, 24, 24, 49, 0, 82, 26, 26, 0, 8, 12, 3, 13, 6, 5, 24, 4};
    for (int group = 0; group < kSpriteGroupCount; ++group) {
        EXPECT_EQ(spriteGroupFiles(group).size(), sizes[group]) << group;
        // An entry's own index has to equal its position, since sprites are looked up by that
        // number.
        for (size_t i = 0; i < spriteGroupFiles(group).size(); ++i)
            EXPECT_EQ(spriteGroupFiles(group)[i].index, static_cast<int>(i));
    }
    // A group number just outside either end gives an empty list, so callers can loop over it
    // without checking first.
    EXPECT_TRUE(spriteGroupFiles(-1).empty());
    EXPECT_TRUE(spriteGroupFiles(18).empty());
    // The order is not plain counting: 11 comes right after 3, and 14 before 13. The empty groups
    // 5 and 9 are left out.
    EXPECT_EQ(spriteGroupLoadOrder(), (std::vector<int>{0, 1, 2, 3, 11, 4, 6, 7, 8, 10, 12, 14, 13, 15, 16, 17}));
}

TEST(SpriteTables, SpotChecks) {
    struct Case {
        int group, index;
        const char* file;
        int anchor;
        uint32_t flags;
    } cases[] = {
        {0, 0, "data/map/paths.png", 0, 0},
        {0, 14, "data/empty.png", 0, 0},
        {0, 15, "data/map/waves_highlight.png", 4, 0},
        {0, 43, "data/empty.png", 4, 0},
        {0, 57, "data/map/caves/top_right_corner.png", 2, 0},
        {0, 67, "data/map/caves/glowmushroom.png", 0, 0},
        {1, 14, "data/menu/title.png", 7, 0},
        {1, 30, "data/gui/attr_tab_active.png", 0, SPRITE_CLICK_TAB},
        {1, 54, "data/gui/actions_tab_inactive.png", 0, SPRITE_CLICK_TAB},
        {1, 55, "data/gui/inv_use_item.png", 0, 0},
        {1, 93, "data/gui/leader_member.png", 4, 0},
        {1, 94, "data/gui/leader_member.png", 4, 0},
        {1, 145, "data/map/overlay/pickup_indicator_bg.png", 4, 0},
        {1, 153, "data/screens/border_bottom.png", 6, 0},
        {1, 194, "data/gui/close_button_diamond.png", 4, 0},
        {1, 208, "data/gui/cursor_attack.png", 0, 0},
        {2, 0, "data/objects/large_ship.png", 7, 0},
        {2, 7, "data/animals/bear/bear.png", 0, 0},
        {2, 23, "data/objects/shelter1.png", 4, 0},
        {3, 2, "data/objects/flag_animset.png", 0, 0},
        {3, 9, "data/objects/large_ship_wave.png", 7, 0},
        {3, 22, "data/map/caves/spider_anim.png", 0, 0},
        {4, 0, "data/empty.png", 0, 0},
        {4, 48, "data/inventory/meat_cooked.png", 0, 0},
        {6, 6, "data/town/randomize_button.png", 0, SPRITE_CLICK_RANDOMIZE},
        {6, 8, "data/town/plus.png", 0, SPRITE_CLICK_CHANGE_VALUE},
        {6, 9, "data/town/minus.png", 0, SPRITE_CLICK_CHANGE_VALUE},
        {6, 39, "data/empty.png", 0, 0},
        {6, 81, "data/town/store_armor_button_inactive.png", 0, 0},
        {7, 0, "data/overworld/map_cover.png", 0, 0},
        {7, 2, "data/overworld/overworld_background.png", 4, 0},
        {8, 25, "data/worldmap/compass.png", 4, 0},
        {10, 0, "data/intro/letter.png", 7, 0},
        {11, 10, "data/screens/campsite/large_fire_animation.png", 0, 0},
        {12, 0, "data/battle/bg.png", 0, 0},
        {13, 10, "data/gfx/returnsafely_map.png", 7, 0},
        {14, 0, "data/dialogscreen/player_shape.png", 7, 0},
        {14, 5, "data/dialogscreen/other_actions_icon.png", 3, 0},
        {15, 4, "data/binoculars_view/binoculars_glare.png", 2, 0},
        {16, 0, "data/glyphs/1.png", 0, 0},
        {16, 23, "data/glyphs/24.png", 0, 0},
        {17, 3, "data/gui/notifications/notification_music.png", 4, 0},
    };
    for (const Case& c : cases) {
        // The subscript is unchecked, so a case must name an index below its group's size. For
        // example, 208 is the last valid one in group 1, which has 209 entries.
        const SpriteFileEntry& entry = spriteGroupFiles(c.group)[c.index];
        EXPECT_STREQ(entry.file, c.file) << c.group << "/" << c.index;
        EXPECT_EQ(entry.anchor, c.anchor) << c.group << "/" << c.index;
        EXPECT_EQ(entry.flags, c.flags) << c.group << "/" << c.index;
    }
    // Five of the cases above carry a flag, while the tables hold nine. Counting over every entry
    // catches a flag gained or lost on one that no case lists.
    int flagged = 0;
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (const SpriteFileEntry& entry : spriteGroupFiles(group)) flagged += entry.flags != 0;
    EXPECT_EQ(flagged, 9);
}

// A pal value from 1 to 8 overrides whatever palette is requested: pal=3 gives 9 for a request of
// 2 and of 0 alike. Other values let the request through, so pal=9 with a request of 3 stays 3,
// and "33" is not taken for 3.
TEST_F(SpriteTest, PalSettingFixesThePalette) {
    struct Case {
        const char* pal;
        int requested, expected;
    } cases[] = {
        {"1", 2, 7}, {"2", 2, 10}, {"3", 2, 9},  {"3", 0, 9},  {"4", 2, 8}, {"5", 2, 11}, {"6", 2, 12},
        {"7", 2, 14}, {"8", 2, 15}, {"0", 2, 2}, {"9", 3, 3},  {"33", 4, 4}, {"", 6, 6},
    };
    for (const Case& c : cases) {
        useConfig(std::string("pal=") + c.pal + "\n");
        // A new manager per case means each request is the first one it gets, which is why the
        // previous palette is expected to be the source palette every time.
        SpriteManager sprites(&game);
        sprites.applyPaletteSetting(c.requested);
        EXPECT_EQ(sprites.currentPalette(), c.expected) << "pal=" << c.pal;
        EXPECT_EQ(sprites.previousPalette(), SpriteManager::kSourcePalette);
    }
}

TEST_F(SpriteTest, PaletteIndexWithoutPaletteIsRefused) {
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    // 13 lies between 12 and 14, which are both usable, so comparing with a lowest and highest
    // index is not enough to refuse it. A refused request leaves the palette at 1.
    for (int bad : {-1, 13, 17, 20, 21, 1000}) {
        sprites.applyPaletteSetting(bad);
        EXPECT_EQ(sprites.currentPalette(), 1) << bad;
    }
    // A colour number past the end falls back to colour 3, the one the next test checks as the
    // background colour.
    EXPECT_EQ(colour(sprites.paletteColor(99)), colour(sprites.paletteColor(3)));
}

// The same colour number gives a new value after each palette change, with no sprite loaded:
// colour 3 goes from 44,40,36 to 66,64,60.
TEST_F(SpriteTest, BackgroundColourFollowsThePalette) {
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    EXPECT_EQ(colour(sprites.paletteColor(3)), "44,40,36,255");
    sprites.applyPaletteSetting(3);
    EXPECT_EQ(colour(sprites.paletteColor(3)), "66,64,60,255");
    EXPECT_EQ(colour(sprites.paletteColor(0)), "179,181,180,255");
}

TEST_F(SpriteTest, RecoloursOpaqueGreysAndRestoresThemOnTheWayBack) {
    sf::Image image = greyImage(6, 1, sf::Color::Transparent);
    image.setPixel(0, 0, kWhite);
    image.setPixel(1, 0, kLight);
    image.setPixel(2, 0, kDark);
    image.setPixel(3, 0, kBlack);
    image.setPixel(4, 0, sf::Color(128, 128, 128, 127)); // below half alpha: never recoloured
    image.setPixel(5, 0, sf::Color(128, 128, 128, 128)); // half alpha: recoloured
    writeImage("data/pic.png", image);

    SpriteManager sprites(&game);
    // The palette is chosen before the load, so the picture comes out of loadSprite already
    // recoloured from the source greys.
    sprites.applyPaletteSetting(1);
    SpriteRecord* record = sprites.loadSprite(SPRITES_MAP, "data/pic.png", 0, false);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(colour(pixel(record, 0, 0)), "232,221,194,255");
    EXPECT_EQ(colour(pixel(record, 1, 0)), "92,155,70,255");
    EXPECT_EQ(colour(pixel(record, 2, 0)), "74,101,134,255");
    EXPECT_EQ(colour(pixel(record, 3, 0)), "44,40,36,255");
    EXPECT_EQ(colour(pixel(record, 4, 0)), "128,128,128,127");
    // Only red, green and blue are replaced; the alpha of 128 is kept.
    EXPECT_EQ(colour(pixel(record, 5, 0)), "92,155,70,128");

    // The picture goes from one palette to another here, not from the greys: the pixel that showed
    // 92,155,70 now shows 206,207,203.
    sprites.switchPalette(3);
    EXPECT_EQ(colour(pixel(record, 1, 0)), "206,207,203,255");
    EXPECT_EQ(colour(pixel(record, 4, 0)), "128,128,128,127");

    // Back in palette 1 the four colours must match the first load exactly, and the pixel with
    // alpha 127 has stayed grey through both switches.
    sprites.switchPalette(1);
    EXPECT_EQ(colour(pixel(record, 0, 0)), "232,221,194,255");
    EXPECT_EQ(colour(pixel(record, 1, 0)), "92,155,70,255");
    EXPECT_EQ(colour(pixel(record, 2, 0)), "74,101,134,255");
    EXPECT_EQ(colour(pixel(record, 3, 0)), "44,40,36,255");
    EXPECT_EQ(colour(pixel(record, 4, 0)), "128,128,128,127");
}

// Every rule at every position of a row, so pixels handled together and one by one agree.
TEST_F(SpriteTest, RecolourRulesHoldAtEveryPosition) {
    // Each pair is a source pixel and what palette 1 makes of it. A colour that is no source grey
    // stays, and so does 92,155,70, which already equals a palette 1 colour. Grey with alpha 0
    // keeps its red, green and blue too.
    const std::pair<sf::Color, sf::Color> cases[] = {
        {kWhite, {232, 221, 194, 255}},
        {sf::Color(128, 128, 128, 127), sf::Color(128, 128, 128, 127)},
        {sf::Color(128, 128, 128, 128), sf::Color(92, 155, 70, 128)},
        {sf::Color(64, 64, 64, 0), sf::Color(64, 64, 64, 0)},
        {sf::Color(10, 20, 30), sf::Color(10, 20, 30)},
        {kBlack, {44, 40, 36, 255}},
        {sf::Color(92, 155, 70), sf::Color(92, 155, 70)},
        {kDark, {74, 101, 134, 255}},
    };
    const unsigned kinds = sizeof(cases) / sizeof(cases[0]);
    // With 8 kinds the width is 25, so one pixel is left over after groups of 2, 4 or 8 and has to
    // be handled as well.
    const unsigned width = kinds * 3 + 1;
    sf::Image image = greyImage(width, kinds);
    // Each row starts one kind later, so over the 8 rows every column meets every kind. At x=24,
    // y=7 the kind is 31 % 8 = 7, the dark grey.
    for (unsigned y = 0; y < kinds; ++y)
        for (unsigned x = 0; x < width; ++x) image.setPixel(x, y, cases[(x + y) % kinds].first);
    writeImage("data/rules.png", image);
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    SpriteRecord* record = sprites.loadSprite(SPRITES_MAP, "data/rules.png", 0, false);
    const sf::Image shown = record->texture->copyToImage();
    for (unsigned y = 0; y < kinds; ++y)
        for (unsigned x = 0; x < width; ++x)
            EXPECT_EQ(colour(shown.getPixel(x, y)), colour(cases[(x + y) % kinds].second)) << x << "," << y;
}

TEST_F(SpriteTest, EveryPaletteRoundTripRestoresTheColours) {
    // The fill supplies the light grey at x=1, so pixel x holds grey x and can be compared with
    // colors[x].
    writeImage("data/pic.png", [] {
        sf::Image image = greyImage(4, 1);
        image.setPixel(0, 0, kWhite);
        image.setPixel(2, 0, kDark);
        image.setPixel(3, 0, kBlack);
        return image;
    }());
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    SpriteRecord* record = sprites.loadSprite(SPRITES_MAP, "data/pic.png", 0, false);
    // copyToImage gives a separate copy, so later switches cannot alter the reference.
    const sf::Image before = record->texture->copyToImage();
    // Palette 1 is the start and end of each trip and so is not in the list; 13 is absent because
    // it is refused.
    for (int index : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16}) {
        sprites.switchPalette(index);
        for (unsigned x = 0; x < 4; ++x)
            EXPECT_EQ(colour(pixel(record, x, 0)), colour(sprites.palette(index)->colors[x])) << index;
        sprites.switchPalette(1);
        for (unsigned x = 0; x < 4; ++x)
            EXPECT_EQ(colour(pixel(record, x, 0)), colour(before.getPixel(x, 0))) << index;
    }
}

TEST_F(SpriteTest, PalThreeTurnsEveryRequestIntoPaletteNine) {
    useConfig("pal=3\n");
    writeImage("data/pic.png", greyImage(1, 1));
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    SpriteRecord* record = sprites.loadSprite(SPRITES_MAP, "data/pic.png", 0, false);
    EXPECT_EQ(colour(pixel(record, 0, 0)), "170,0,170,255");
    // The request for 2 is again turned into 9, the palette already in force, so the pixels must
    // come through unchanged.
    sprites.switchPalette(2);
    EXPECT_EQ(sprites.currentPalette(), 9);
    EXPECT_EQ(colour(pixel(record, 0, 0)), "170,0,170,255");
}

TEST_F(SpriteTest, SwitchKeepsRecordsSpritesAndTextureRectangles) {
    writeAllGroupImages();
    writeImage("data/gui/loading.png", greyImage(3, 3));
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    // This sprite belongs to no group list. It is found by its path with namedSprite, and a switch
    // has to reach it as well.
    SpriteRecord* loading = sprites.loadSpriteFile("data/gui/loading.png", 4, false);
    sprites.loadAll(false);

    // The pointers are kept in group order, so the running count n below meets each record in the
    // same place after the switch.
    std::vector<SpriteRecord*> records;
    std::vector<sf::Sprite*> spritePointers;
    for (int group = 0; group < kSpriteGroupCount; ++group) {
        const auto& list = sprites.groupSprites(group);
        ASSERT_EQ(list.size(), spriteGroupFiles(group).size()) << group;
        for (size_t i = 0; i < list.size(); ++i) {
            const SpriteFileEntry& entry = spriteGroupFiles(group)[i];
            EXPECT_EQ(list[i]->index, static_cast<int>(i));
            EXPECT_EQ(list[i]->group, group);
            EXPECT_EQ(list[i]->anchor, entry.anchor);
            EXPECT_EQ(list[i]->flags, entry.flags);
            EXPECT_EQ(list[i]->sprite->getScale(), sf::Vector2f(2, 2));
            records.push_back(list[i]);
            spritePointers.push_back(list[i]->sprite);
        }
    }
    EXPECT_EQ(records.size(), 583u);
    // Anchors place the origin on the 4 x 2 picture.
    EXPECT_EQ(sprites.getSprite(16, SPRITES_MAP)->sprite->getOrigin(), sf::Vector2f(2, 2)); // bottom centre
    // Anchor 2 puts the origin at the full width and the top edge, (4, 0). The next one, anchor 3,
    // is the left edge at half the height, (0, 1).
    EXPECT_EQ(sprites.getSprite(57, SPRITES_MAP)->sprite->getOrigin(), sf::Vector2f(4, 0)); // top right
    EXPECT_EQ(sprites.getSprite(5, SPRITES_DIALOGSCREEN)->sprite->getOrigin(), sf::Vector2f(0, 1));

    SpriteRecord* animated = sprites.getSprite(2, SPRITES_EFFECTS);
    // A rectangle smaller than the picture stands for one frame of an animation. If the switch
    // reset it to the full texture, the sprite would show the whole 4 x 2 picture.
    animated->sprite->setTextureRect(sf::IntRect(1, 0, 1, 2));

    sprites.switchPalette(3);
    size_t n = 0;
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (SpriteRecord* record : sprites.groupSprites(group)) {
            // Code that holds a record or sprite pointer from before the switch may go on using
            // it, so both must be the same objects and not equal copies.
            EXPECT_EQ(record, records[n]);
            EXPECT_EQ(record->sprite, spritePointers[n]);
            ASSERT_NE(record->texture, nullptr);
            EXPECT_EQ(record->sprite->getTexture(), record->texture);
            ++n;
        }
    EXPECT_EQ(animated->sprite->getTextureRect(), sf::IntRect(1, 0, 1, 2));
    EXPECT_EQ(sprites.namedSprite("data/gui/loading.png"), loading);
    EXPECT_EQ(colour(pixel(loading, 1, 0)), "206,207,203,255");
    EXPECT_EQ(colour(pixel(sprites.getSprite(0, SPRITES_NOTIFICATIONS), 1, 0)), "206,207,203,255");
}

// Every texture object, and the OpenGL texture behind it, outlives a switch; what changes are
// the pixels, read back from the texture itself.
TEST_F(SpriteTest, SwitchRecoloursEveryTextureInPlace) {
    writeAllGroupImages();
    writeImage("data/gui/loading.png", greyImage(3, 3, kWhite));
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    sprites.loadSpriteFile("data/gui/loading.png", 4, false);
    sprites.loadAll(false);
    // This record comes from an image in memory with no file behind it, so a switch cannot get its
    // pixels by reading a file again.
    SpriteRecord* added = sprites.addSprite(greyImage(2, 1, kDark), SPRITES_GLYPHS);

    struct Held {
        SpriteRecord* record;
        const sf::Texture* texture;
        // An sf::Texture can be given a new OpenGL texture while its own address stays the same,
        // so the handle is compared as well as the pointer.
        unsigned handle;
    };
    std::vector<Held> held;
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (SpriteRecord* record : sprites.groupSprites(group))
            held.push_back({record, record->texture, record->texture->getNativeHandle()});
    // The loops over the groups do not meet the named sprite, so it is added by hand. With the
    // added glyph that makes 583 + 2 records.
    SpriteRecord* loading = sprites.namedSprite("data/gui/loading.png");
    held.push_back({loading, loading->texture, loading->texture->getNativeHandle()});
    ASSERT_EQ(held.size(), 583u + 2u);

    // Each switch starts from the colours the one before left: 1 to 3, 3 to 6, then 6 back to 1.
    for (int index : {3, 6, 1}) {
        sprites.switchPalette(index);
        const Palette* palette = sprites.palette(index);
        for (const Held& h : held) {
            SCOPED_TRACE(std::to_string(index) + " " + std::to_string(h.record->group) + "/" +
                         std::to_string(h.record->index));
            // An ASSERT, because the lines below read through the old pointer, which could dangle
            // if the record had been given another texture.
            ASSERT_EQ(h.record->texture, h.texture);
            EXPECT_NE(h.texture->getNativeHandle(), 0u);
            EXPECT_EQ(h.texture->getNativeHandle(), h.handle);
            EXPECT_EQ(h.record->sprite->getTexture(), h.texture);
            const sf::Image shown = h.texture->copyToImage();
            // The named and the added sprite have sizes and fills of their own, so they are told
            // apart before the 4 x 2 check. For the 3 x 3 white one the last pixel is read, which
            // needs the whole picture updated.
            if (h.record == loading) {
                EXPECT_EQ(colour(shown.getPixel(2, 2)), colour(palette->colors[0]));
            } else if (h.record == added) {
                EXPECT_EQ(colour(shown.getPixel(1, 0)), colour(palette->colors[2]));
            } else {
                ASSERT_EQ(shown.getSize(), sf::Vector2u(4, 2));
                for (unsigned x = 0; x < 4; ++x) {
                    EXPECT_EQ(colour(shown.getPixel(x, 0)), colour(palette->colors[x])) << x;
                    EXPECT_EQ(shown.getPixel(x, 1).a, 0) << x;
                }
            }
        }
        // The cached pixels, as getImage hands them out, are in the same colours.
        EXPECT_EQ(colour(sprites.getImage("data/empty.png")->getPixel(1, 0)), colour(palette->colors[1]));
    }
}

// A large picture is recoloured and handed to its texture a band of rows at a time: every row,
// the last partial band included, and every position within a row end up in the new colours.
TEST_F(SpriteTest, SwitchRecoloursLargeImagesThroughout) {
    // The last two must never change: one has an alpha of 100, below the limit of 128, and the
    // other is no source grey.
    const sf::Color greys[] = {kWhite, kLight, kDark, kBlack, sf::Color(128, 128, 128, 100), sf::Color(5, 6, 7)};
    const unsigned kinds = sizeof(greys) / sizeof(greys[0]);
    // 131 is prime, so no band height from 2 to 130 divides it and the last band is partial. The
    // width leaves 3 pixels over after groups of 4, 8 or 16.
    const unsigned width = 1027, height = 131;
    sf::Image image = greyImage(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) image.setPixel(x, y, greys[(x + y) % kinds]);
    writeImage("data/big.png", image);
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    SpriteRecord* record = sprites.loadSprite(SPRITES_GFX, "data/big.png", 0, false);
    for (int index : {3, 1}) {
        sprites.switchPalette(index);
        const Palette* palette = sprites.palette(index);
        // The order follows greys, so the formula (x + y) % kinds that chose the source pixel also
        // finds its expected colour.
        const sf::Color expected[] = {palette->colors[0], palette->colors[1], palette->colors[2],
                                      palette->colors[3], greys[4],           greys[5]};
        const sf::Image shown = record->texture->copyToImage();
        // Every differing pixel is counted but only the first five are reported; otherwise a
        // failure could print a line for each of the 134537 pixels.
        int wrong = 0;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                if (shown.getPixel(x, y) != expected[(x + y) % kinds] && wrong++ < 5)
                    ADD_FAILURE() << index << " at " << x << "," << y << ": " << colour(shown.getPixel(x, y));
        EXPECT_EQ(wrong, 0) << index;
    }
}

// A record may be made to show another sprite's texture (tests and tools swap them); a switch
// then fills each texture with the pixels of the record now holding it, at that image's size.
TEST_F(SpriteTest, SwitchRefillsTexturesOfAnotherSize) {
    writeImage("data/a.png", greyImage(3, 2, kWhite));
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    SpriteRecord* fromFile = sprites.loadSprite(SPRITES_GFX, "data/a.png", 0, false);
    SpriteRecord* added = sprites.addSprite(greyImage(5, 4, kBlack), SPRITES_GFX);
    // Sprite and texture are swapped together, so each sprite still points at the texture its
    // record holds and each pointer still has one holder.
    std::swap(fromFile->sprite, added->sprite);
    std::swap(fromFile->texture, added->texture);
    sprites.switchPalette(3);
    // The texture now held by fromFile was 5 x 4. It must take the 3 x 2 size of that record's own
    // image, and the other one grows the opposite way.
    EXPECT_EQ(fromFile->texture->getSize(), sf::Vector2u(3, 2));
    EXPECT_EQ(added->texture->getSize(), sf::Vector2u(5, 4));
    EXPECT_EQ(colour(pixel(fromFile, 2, 1)), "179,181,180,255");
    EXPECT_EQ(colour(pixel(added, 4, 3)), "66,64,60,255");
    EXPECT_EQ(fromFile->sprite->getTexture(), fromFile->texture);
}

// The Part's own steps, freeing every texture before the reload, still end with every record
// showing a texture in the new colours.
TEST_F(SpriteTest, ReloadAfterFreeingTexturesMakesThemAgain) {
    writeImage("data/a.png", greyImage(2, 2, kLight));
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    SpriteRecord* record = sprites.loadSprite(SPRITES_GFX, "data/a.png", 0, false);
    // The order counts: the new palette is set first, then the textures are freed, and the reload
    // makes them in the colours of palette 3.
    sprites.applyPaletteSetting(3);
    sprites.freeTextures();
    // The record itself survives with a null texture, so between this step and the reload nothing
    // may draw or read it.
    EXPECT_EQ(record->texture, nullptr);
    // With true the load works on the records that exist: the pointer taken before is still valid
    // and gets a texture again.
    sprites.loadAll(true);
    ASSERT_NE(record->texture, nullptr);
    EXPECT_EQ(record->sprite->getTexture(), record->texture);
    EXPECT_EQ(colour(pixel(record, 1, 1)), "206,207,203,255");
}

TEST_F(SpriteTest, SharedFilesGiveSeparateSpritesOnOneImage) {
    writeAllGroupImages();
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    sprites.loadAll(false);
    // The first four show data/empty.png from three different groups; the last two are neighbours
    // in one group that share data/gui/leader_member.png.
    SpriteRecord* shared[] = {sprites.getSprite(2, SPRITES_MAP), sprites.getSprite(43, SPRITES_MAP),
                              sprites.getSprite(0, SPRITES_INVENTORY), sprites.getSprite(39, SPRITES_TOWN),
                              sprites.getSprite(93, SPRITES_GUI), sprites.getSprite(94, SPRITES_GUI)};
    EXPECT_NE(shared[0], shared[1]);
    EXPECT_NE(shared[4]->sprite, shared[5]->sprite);
    // Asking twice for a path gives the same image object, so the pixels are kept once however
    // many records show them.
    EXPECT_EQ(sprites.getImage("data/empty.png"), sprites.getImage("data/empty.png"));
    // All six must match after each switch. A shared image skipped for later records, or changed
    // more than once, could leave some of them in other colours.
    for (int index : {3, 0, 6}) {
        sprites.switchPalette(index);
        for (SpriteRecord* record : shared)
            for (unsigned x = 0; x < 4; ++x)
                EXPECT_EQ(colour(pixel(record, x, 0)), colour(sprites.palette(index)->colors[x]))
                    << index << " " << int(record->group) << "/" << record->index;
    }
}

TEST_F(SpriteTest, LanguageImageReplacesTheTitle) {
    // The two pictures differ in size, so the texture size alone tells which file was used.
    writeImage("data/menu/title.png", greyImage(8, 2));
    writeImage("data/localization/xx/sprites/title.png", greyImage(6, 3));
    {
        // No picture exists for en, so the load falls back to data/menu/title.png. The inner block
        // ends this manager before the configuration is replaced.
        useConfig("lang=en\n");
        SpriteManager sprites(&game);
        // The other files are not there, yet each still gets a record, which is why the title is
        // found at index 14.
        sprites.loadAll(false);
        EXPECT_EQ(sprites.getSprite(14, SPRITES_GUI)->texture->getSize(), sf::Vector2u(8, 2));
    }
    useConfig("lang=xx\n");
    SpriteManager sprites(&game);
    sprites.loadAll(false);
    SpriteRecord* title = sprites.getSprite(14, SPRITES_GUI);
    EXPECT_EQ(title->texture->getSize(), sf::Vector2u(6, 3));
    EXPECT_EQ(title->sprite->getOrigin(), sf::Vector2f(3, 3)); // anchor 7 on the localized picture
    // A switch must not go back to the default title, which would bring the size to 8 x 2.
    sprites.switchPalette(2);
    EXPECT_EQ(title->texture->getSize(), sf::Vector2u(6, 3));
}

TEST_F(SpriteTest, MissingImageKeepsItsIndexAndDrawsNothing) {
    writeImage("data/b.png", greyImage(2, 2));
    SpriteManager sprites(&game);
    // A file that cannot be read still takes a place in its group. Without that, the next picture
    // would get index 0 and every later lookup by number would be off by one.
    SpriteRecord* missing = sprites.loadSprite(SPRITES_GFX, "data/missing.png", 4, false);
    SpriteRecord* present = sprites.loadSprite(SPRITES_GFX, "data/b.png", 4, false);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->index, 0);
    EXPECT_EQ(present->index, 1);
    // The texture is there but empty, so code may follow the pointer without a null check.
    EXPECT_EQ(missing->texture->getSize(), sf::Vector2u(0, 0));
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(8, 8));
    // The target is filled with red, so anything the sprite drew at its position would show as
    // another colour.
    target.clear(sf::Color::Red);
    missing->sprite->setPosition(4, 4);
    target.draw(*missing->sprite);
    // display() finishes the drawing; the contents of the target's texture are only defined after
    // it.
    target.display();
    EXPECT_EQ(colour(target.getTexture().copyToImage().getPixel(4, 4)), "255,0,0,255");
}

TEST_F(SpriteTest, GetSpriteOutOfRangeGivesNull) {
    writeImage("data/b.png", greyImage(2, 2));
    SpriteManager sprites(&game);
    SpriteRecord* record = sprites.loadSprite(SPRITES_GFX, "data/b.png", 0, false);
    EXPECT_EQ(sprites.getSprite(0, SPRITES_GFX), record);
    // Index 1 equals the size of the group, the first position past its end.
    EXPECT_EQ(sprites.getSprite(1, SPRITES_GFX), nullptr);
    EXPECT_EQ(sprites.getSprite(-1, SPRITES_GFX), nullptr);
    // Group 5 is a valid number with no sprites, while 18 and -3 are no groups at all; callers get
    // null for each.
    EXPECT_EQ(sprites.getSprite(0, 5), nullptr);
    EXPECT_EQ(sprites.getSprite(0, 18), nullptr);
    EXPECT_EQ(sprites.getSprite(0, -3), nullptr);
    // The file exists, so the null comes from the group number alone.
    EXPECT_EQ(sprites.loadSprite(18, "data/b.png", 0, false), nullptr);
}

TEST_F(SpriteTest, AnchorsSetTheOrigin) {
    writeImage("data/odd.png", greyImage(5, 3));
    SpriteManager sprites(&game);
    // Anchors count along rows of three: left, centre, right for the top, then the middle, then
    // the bottom. Halves are rounded down to whole pixels, so on 5 x 3 the centre is (2, 1) and
    // not (2.5, 1.5).
    const sf::Vector2f expected[] = {{0, 0}, {2, 0}, {5, 0}, {0, 1}, {2, 1}, {5, 1}, {0, 3}, {2, 3}, {5, 3}};
    for (int anchor = 0; anchor < 9; ++anchor) {
        SpriteRecord* record = sprites.loadSprite(SPRITES_GFX, "data/odd.png", anchor, false);
        EXPECT_EQ(record->sprite->getOrigin(), expected[anchor]) << anchor;
    }
    // The first number past the nine anchors leaves the origin at the top left, as anchor 0 does.
    SpriteRecord* other = sprites.loadSprite(SPRITES_GFX, "data/odd.png", 9, false);
    EXPECT_EQ(other->sprite->getOrigin(), sf::Vector2f(0, 0));
}

TEST_F(SpriteTest, AddedSpritesAndRescaleFollowTheManager) {
    SpriteManager sprites(&game);
    sprites.applyPaletteSetting(1);
    // No group has been loaded here, so the added sprite is the first in its group and gets index
    // 0. It is recoloured at once, like one read from a file.
    SpriteRecord* added = sprites.addSprite(greyImage(2, 2), SPRITES_GLYPHS);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->index, 0);
    EXPECT_EQ(colour(pixel(added, 0, 0)), "92,155,70,255");
    sprites.switchPalette(3);
    ASSERT_NE(added->texture, nullptr);
    EXPECT_EQ(added->sprite->getTexture(), added->texture);
    EXPECT_EQ(colour(pixel(added, 0, 0)), "206,207,203,255");

    // The new factor is set before rescaleSprites, which then brings the existing sprite from 2 to
    // 3. TearDown puts the factor back.
    game::setScaleFactor(3);
    sprites.rescaleSprites();
    EXPECT_EQ(added->sprite->getScale(), sf::Vector2f(3, 3));
}

TEST(SpriteManagerStatic, PowerOfTwo) {
    // 0x80000000 is the top bit of a 32-bit unsigned, which would be negative as a signed int.
    for (unsigned n : {1u, 2u, 4u, 64u, 1024u, 0x80000000u}) EXPECT_TRUE(SpriteManager::isPowerOfTwo(n)) << n;
    // Zero needs care, since the usual test n & (n - 1) also gives 0 for it. 0xFFFFFFFF has every
    // bit set, and adding one would wrap to 0.
    for (unsigned n : {0u, 3u, 6u, 100u, 0xFFFFFFFFu}) EXPECT_FALSE(SpriteManager::isPowerOfTwo(n)) << n;
}
