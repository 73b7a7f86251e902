#pragma once
// The full-screen map of the discovered island (STATE_WORLD_MAP). It opens from the local map
// (view menu or key M), from a town and from the sailing map, and returns to the state it
// came from. One map cell stands for 1, 2 or 4 world tiles; the cells come from the saved
// sector images, one cached grid of cell codes per sector near the view (WorldMapImages.cpp).
// Towns, the party (or the fleet at sea) and labels are drawn over the land, then a compass
// and the borders.
#include <SFML/Graphics.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SystemEventReceiver.h"
#include "gui/Event.h"
#include "world/drawing/QuadBatch.h"

struct SpriteRecord;

namespace gui {
class BitmapFont;
}

namespace game {

class UiHost;

// The cell codes of a world map grid.
constexpr uint8_t kMapCellUndiscovered = 0x81;
constexpr uint8_t kMapCellClassMask = 0x0F;
constexpr uint8_t kMapCellCoast = 0x10;   // class 1 beside lower ground
constexpr uint8_t kMapCellContour = 0x20; // class 3 beside lower ground

// One sector's cell codes by [row][column]; at zoom z only the first 128 / z rows and columns
// are used.
struct WorldMapGrid {
    uint8_t cells[128][128] = {};
    int32_t sectorX = 0;
    int32_t sectorY = 0;
};

// A text placed on the map at a world tile.
struct WorldMapLabel {
    int32_t tileX = 0;
    int32_t tileY = 0;
    std::string text;
};

// The sector image's area holding the copy for a zoom: (0, 0) for the tiles themselves.
sf::Vector2i mipLevelOffset(int zoom);
// Whether pixel (x, y) of the zoom's area has R = 4·heightClass and a neighbour inside the
// area with a lower R. False for a pixel outside the image.
bool isContourPixel(const sf::Image& image, int x, int y, int heightClass, int zoom);
// Fills a grid's used cells from a sector image. An image without the 192 x 128 pixels of a
// sector (or none) leaves every cell undiscovered and answers false.
bool fillWorldMapGrid(WorldMapGrid& grid, const sf::Image* image, int zoom);

// The view centre along one axis kept inside a world of `worldCells` cells with `half` cells
// on either side; a world narrower than the view keeps the centre at the half.
float clampWorldMapCentre(float centre, int half, int worldCells);

// What one terrain pass draws for a cell: a position in the world map's sprite group (-1
// nothing) and the rotation in degrees.
struct WorldMapPiece {
    int image = -1;
    int rotation = 0;
};
constexpr int kWorldMapTerrainPasses = 5;
WorldMapPiece worldMapPiece(int pass, uint8_t code, int localX, int localY, int column, int row, int sectorCells);
// The scattered land detail of the last pass, by the cell's own column and row.
bool worldMapHasDetail(int column, int row, int sectorCells);

// The grid lines: the cell columns and rows that carry a line, and the latitude written at a row.
std::vector<int> worldMapLineColumns(int x0, int cellsW);
std::vector<int> worldMapLineRows(int y0, int cellsH);
int worldMapLatitude(int zoom, int row);

// Where the outlined labels of the map stand, in the order given (the towns' names first): each
// where it asks (centred over its icon, its top 20·s above the icon's centre) unless it would
// lie over a label placed before it or over an icon of another cell than its own (`anchors`: the
// centre of each label's cell; `icons`: the drawn icons); then in the first free of the places
// under its icon (its top 9·s below the icon's centre), one label further up, one further down,
// and so on; when none is free, where it asked. At the smallest zoom the towns' cells lie a few
// cells apart and their names would run into each other.
std::vector<sf::IntRect> placeMapLabels(const std::vector<sf::IntRect>& asked, const std::vector<sf::Vector2i>& anchors,
                                        const std::vector<sf::IntRect>& icons, int scale);

class WorldMap : public SystemEventReceiver, public gui::EventReceiver {
public:
    static constexpr int kIconTown = 0;
    static constexpr int kIconMember = 1;
    static constexpr int kIconVessel = 2;

    // `host` may be null (a bare map): it then draws and shows nothing of a game.
    explicit WorldMap(UiHost* host);
    virtual ~WorldMap();
    WorldMap(const WorldMap&) = delete;
    WorldMap& operator=(const WorldMap&) = delete;

    // The state's update: the held arrow keys and W, A, S, D move the view.
    virtual void scrollByKeyboard();
    virtual void draw();
    // Drops the grids far from the view and builds the missing ones near it.
    virtual void buildSectorImages();
    // Saves the discoveries, rebuilds the labels and buttons and starts the opening transition.
    virtual void open();
    // Restores the palette and the state the map was opened from.
    virtual void close();
    virtual void centerOn(int tileX, int tileY);
    void setZoom(int z);
    void clampView();

    bool onEventSystem(const sf::Event& event) override;
    bool onEventGUI(const gui::Event& event) override;

    void drawTerrain();
    void drawIcons();
    // The land as draw() shows it (the paper, the terrain, the grid lines and latitudes): the
    // paper and terrain from the land texture, made again first when the view, the zoom, the
    // scale, the palette or the grids changed, or directly when `cacheLand` is off.
    void drawLand();
    // The land texture is drawn again at the next frame, its pieces' pictures read anew.
    void invalidateLand();

    WorldMapGrid* findCachedSector(int sectorX, int sectorY) const;
    int sectorPixelSize() const;

    // Geometry of the current screen: cells in view and the first visible column and row.
    sf::Vector2u screenSize() const;
    int cellsWide() const;
    int cellsHigh() const;
    int firstColumn() const;
    int firstRow() const;
    // The screen centre of a cell.
    sf::Vector2f cellCentre(int column, int row) const;
    // Whether a cell lies inside the rectangle in which icons and labels are drawn.
    bool insideIconArea(int column, int row) const;

    UiHost* host;
    int32_t savedPalette = 0;
    uint16_t zoom = 1;
    int32_t savedState = 0;
    float centreX = 0.0f;
    float centreY = 0.0f;
    std::vector<WorldMapGrid*> grids;   // owned
    std::vector<WorldMapLabel*> labels; // owned
    uint8_t dragging = 0;
    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
    float dragCentreX = 0.0f;
    float dragCentreY = 0.0f;

    // Where the sector images are read; the save folder's scratch folder unless a test says otherwise.
    std::string imageFolder;
    // Not owned; tests draw into a texture. Null draws into the game's window.
    sf::RenderTarget* drawTarget = nullptr;
    // Whether a key is held; tests replace it.
    std::function<bool(sf::Keyboard::Key)> keyHeld;
    // Whether the left mouse button is held; tests replace it. A release over one of the
    // map's buttons goes to the button, so a drag also ends at the first move without it.
    std::function<bool()> leftButtonHeld;
    // Draw calls of the last terrain drawing.
    uint32_t terrainDrawCalls = 0;
    // Whether draw() keeps the land in a texture of the screen's size and draws the land
    // again only when it changes (a still map then costs one full-screen texture a frame);
    // off, every frame draws the land's pieces directly, as tests compare.
    bool cacheLand = true;
    // Times the land was drawn into its texture.
    uint32_t landRedraws = 0;

private:
    sf::RenderTarget* target() const;
    // A picture of the world map's sprite group with its sprite, or null.
    SpriteRecord* mapSprite(int index) const;
    void startClosing();
    void clearGrids();
    // Builds the grids near the view, then clamps it; sectors a clamped view reveals are built too.
    void buildAndClamp();
    void clearLabels();
    void buildButtons();
    void drawIcon(sf::RenderTarget& target, int frame, int column, int row);
    // Each icon of the map, in drawing order, with its frame and cell (the icon area not yet
    // applied): the towns, then the party in its town, the fleet at sea or the members and vessels.
    void forEachIcon(const std::function<void(int frame, int column, int row)>& visit) const;
    // A text drawn with its outline, its top-left corner at `at`.
    void drawOutlinedLabel(sf::RenderTarget& target, gui::BitmapFont* font, const std::string& text, sf::Vector2i at);
    // The labels' places as drawn, told on standard output when they change (the end-to-end
    // runs read them as they read the windows' places).
    void reportLabelPlaces(const std::vector<std::string>& texts, const std::vector<sf::IntRect>& places);
    std::vector<std::string> toldLabels;
    void drawGridLines(sf::RenderTarget& target);
    void drawTerrainPieces(sf::RenderTarget& target);
    void drawPaperAndTerrain(sf::RenderTarget& target);
    // A terrain piece on screen: its cell's centre and its turn in quarters (clockwise).
    struct PlacedPiece {
        int32_t x = 0, y = 0;
        int32_t quarter = 0;
    };
    static constexpr int kPieceBatches = 6;
    using PassPieces = std::array<std::vector<PlacedPiece>, kPieceBatches>;
    // Calls visit(pass, images, pieces) for each terrain pass in drawing order, with the pass's
    // images by batch (null where none) and its pieces by batch in drawing order.
    template <typename Visit> void forEachTerrainPass(Visit visit);
    // A piece's picture turned and scaled as the screen shows it, its pixels by row; the box
    // is placed relative to the cell's centre. Unusable where the processor cannot copy what
    // the graphics card draws: a partly transparent pixel, a tint or an origin between pixels.
    struct PieceStamp {
        bool usable = false;
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<uint32_t> pixels; // RGBA in memory order; alpha 0 or 255
        // The opaque pixels as runs along the rows (row, first, end column), which a copy
        // takes whole instead of testing each pixel.
        struct Run {
            int y = 0, first = 0, end = 0;
        };
        std::vector<Run> runs;
    };
    const PieceStamp& pieceStamp(const SpriteRecord* image, int quarter);
    // The cells (their places in the list of the view's cells) by band of rows, kept between
    // compositions.
    std::vector<std::vector<uint32_t>> composeBands;
    // Sector images decoded since the map opened, by path, with the file's size and time of
    // writing when read: a change of zoom builds its grids from them instead of decoding the
    // files again. Opening the map (which saves the latest discoveries) forgets them.
    struct DecodedSector {
        bool exists = false, loaded = false;
        uintmax_t fileSize = 0;
        int64_t writeTime = 0;
        uint64_t lastBuild = 0; // the last build that asked for it
        sf::Image image;
    };
    std::map<std::string, DecodedSector> decodedSectors;
    uint64_t sectorBuilds = 0;
    // Whether the kept decoding of a sector file still stands for the file as it is.
    bool sectorDecodingCurrent(const std::string& path) const;
    // Reads a sector file into a slot; safe on several threads for different slots.
    static void decodeSectorFile(const std::string& path, DecodedSector& slot);
    // Composes the paper and the terrain's pieces into landPixels on the processor, exactly as
    // the graphics card would draw them one on another (their pixels are opaque or clear, so
    // a drawn pixel replaces the one below); false when a piece's picture is not of that kind.
    // The rows are kept bottom row first, as the graphics card keeps a target's rows, so that
    // the texture can be copied onto the screen row for row. `composed` (on the calling
    // thread) gets each band of screen rows (top, rows) once it is done, top to bottom.
    bool composeTerrain(sf::Vector2u size, const std::function<void(int, int)>& composed);
    // Makes the land's texture (the paper and the pieces): composed on the processor and
    // uploaded when it can be, instead of tens of thousands of small quads, otherwise drawn
    // piece by piece into a texture. Null when no texture could be made.
    const sf::Texture* redrawLand(sf::Vector2u size);
    // Copies the composed land (landPieces) over the target by the graphics card's copy, which
    // costs a software rasterizer a fraction of drawing it; false, having drawn nothing, where
    // the target's view or size or the driver does not allow it.
    bool copyComposedLand(sf::RenderTarget& canvas);
    // What the land's picture depends on besides the grids' contents.
    struct LandKey {
        sf::Vector2u size;
        int scale = 0;
        int zoom = 0;
        float centreX = 0.0f, centreY = 0.0f;
        int palette = -1;
        uint64_t gridGeneration = 0;
        size_t gridCount = 0;
        const void* sprites = nullptr;
        size_t spriteCount = 0;
        bool operator==(const LandKey& other) const;
    };
    LandKey currentLandKey() const;
    uint16_t worldWidth() const;
    uint16_t worldHeight() const;

    // The terrain's batches, one per image a pass draws, kept between frames.
    QuadBatch terrainBatches[kPieceBatches];
    // The land's texture shown (one of the two below) and what it was drawn for; grids built
    // or dropped count up the generation.
    const sf::Texture* landShown = nullptr;
    std::unique_ptr<sf::RenderTexture> landTexture;
    LandKey landKey;
    bool landValid = false;
    uint64_t gridGeneration = 0;
    // The composed land's pixels and their texture, both bottom row first.
    std::vector<uint8_t> landPixels;
    std::unique_ptr<sf::Texture> landPieces;
    // The framebuffer copyComposedLand reads landPieces through, one per context (a framebuffer
    // belongs to the context that made it), and the texture each has attached.
    struct LandCopySource {
        unsigned framebuffer = 0;
        unsigned texture = 0;
    };
    std::map<sf::Uint64, LandCopySource> landCopySources;
    // The stamps by group index and quarter, and the palette, images and scale they were cut for.
    std::vector<std::array<std::unique_ptr<PieceStamp>, 4>> stamps;
    LandKey stampKey;
};

} // namespace game
