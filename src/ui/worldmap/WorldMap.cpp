// The world map screen: opening and closing through the dissolving transition, the view
// (centre, zoom, clamping), panning by drag and keys, and the drawing of the screen with its
// icons and labels. The land itself is built and drawn in WorldMapImages.cpp.
#include "ui/worldmap/WorldMap.h"

#include <SFML/OpenGL.hpp>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/media/TextureLock.h"
#include "core/persistence/SaveGames.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/PlaceReport.h"
#include "gui/Widget.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "ui/layouts/FontManager.h"
#include "ui/ScreenFlow.h"
#include "ui/UiHost.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// The dissolve that covers the screen while the map opens or closes.
constexpr int kMapTransitionType = 1;
constexpr float kMapTransitionFocus = 0.5f;
// A map cell is this many unscaled pixels square.
constexpr int kMapCellPixels = 8;
// The label with the island's name, at a world tile.
constexpr int32_t kMapIslandLabelX = 494;
constexpr int32_t kMapIslandLabelY = 3946;
// Icons: 15 x 15 frames side by side, turned about their middle pixel.
constexpr int kMapIconSize = 15;
constexpr float kMapIconOrigin = 7.0f;
// The font slot of names and labels, and the colours of their outline and text.
constexpr int kMapLabelFont = 4;
constexpr int kMapLabelOutlineColour = 3;
constexpr int kMapLabelTextColour = 0;
// The owner the labels' places are told with: the map is no window of its own.
const int32_t kMapLabelOwner = int32_t(hash("worldMap"));
// A drag starts to move the view beyond this many pixels and moves a cell per 10 pixels.
constexpr int kMapDragThreshold = 2;
constexpr float kMapDragPixelsPerCell = 10.0f;
// Cells per second per UI scale that the keys scroll.
constexpr float kMapKeyScrollSpeed = 15.0f;
// Borders repeat every 431 unscaled pixels.
constexpr int kMapBorderStep = 431;
constexpr int kMapZoomButtonFont = 3;

bool mapHoldsKey(const std::function<bool(sf::Keyboard::Key)>& held, sf::Keyboard::Key a, sf::Keyboard::Key b) {
    return held && (held(a) || held(b));
}

} // namespace

float clampWorldMapCentre(float centre, int half, int worldCells) {
    const int upper = worldCells - half;
    // A world narrower than the view has no room to move: the view starts at its edge.
    if (upper < half) return float(half);
    if (centre < float(half)) return float(half);
    if (centre > float(upper)) return float(upper);
    return centre;
}

std::vector<sf::IntRect> placeMapLabels(const std::vector<sf::IntRect>& asked, const std::vector<sf::Vector2i>& anchors,
                                        const std::vector<sf::IntRect>& icons, int scale) {
    std::vector<sf::IntRect> placed;
    placed.reserve(asked.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        const sf::IntRect& want = asked[i];
        const sf::Vector2i anchor = i < anchors.size() ? anchors[i] : sf::Vector2i(want.left + want.width / 2, want.top);
        const auto free = [&](const sf::IntRect& rect) {
            // The outline reaches one scaled pixel round the letters; a second keeps them apart.
            const sf::IntRect room(rect.left - 2 * scale, rect.top - 2 * scale, rect.width + 4 * scale,
                                   rect.height + 4 * scale);
            const auto meets = [&room](const sf::IntRect& other) { return room.intersects(other); };
            if (std::any_of(placed.begin(), placed.end(), meets)) return false;
            for (const sf::IntRect& icon : icons)
                if (!icon.contains(anchor) && meets(icon)) return false;
            return true;
        };
        const int under = 29 * scale; // from a top 20·s above the icon's centre to one 9·s below it
        const int step = want.height + 3 * scale;
        sf::IntRect chosen = want;
        if (!free(want)) {
            for (int k = 0; k <= 4; ++k) {
                sf::IntRect below = want, above = want;
                below.top += under + k * step;
                above.top -= (k + 1) * step;
                if (free(below)) {
                    chosen = below;
                    break;
                }
                if (free(above)) {
                    chosen = above;
                    break;
                }
            }
        }
        placed.push_back(chosen);
    }
    return placed;
}

WorldMap::WorldMap(UiHost* host)
    : host(host), imageFolder(getScratchDir() + "/"),
      keyHeld([](sf::Keyboard::Key key) { return sf::Keyboard::isKeyPressed(key); }),
      leftButtonHeld([] { return sf::Mouse::isButtonPressed(sf::Mouse::Left); }) {}

WorldMap::~WorldMap() {
    clearGrids();
    clearLabels();
    TextureLock lock;
    landTexture.reset();
    landPieces.reset();
}

sf::RenderTarget* WorldMap::target() const {
    if (drawTarget) return drawTarget;
    return host ? host->window() : nullptr;
}

SpriteRecord* WorldMap::mapSprite(int index) const {
    if (!host || !host->sprites() || index < 0) return nullptr;
    const std::vector<SpriteRecord*>& group = host->sprites()->groupSprites(SPRITES_WORLDMAP);
    if (size_t(index) >= group.size() || !group[size_t(index)] || !group[size_t(index)]->sprite) return nullptr;
    return group[size_t(index)];
}

uint16_t WorldMap::worldWidth() const { return host && host->world() ? host->world()->width : 0; }
uint16_t WorldMap::worldHeight() const { return host && host->world() ? host->world()->height : 0; }

sf::Vector2u WorldMap::screenSize() const {
    if (host && host->windows()) {
        const sf::Vector2u size = host->windows()->getScreenSize();
        if (size.x > 0 && size.y > 0) return size;
    }
    if (const sf::RenderTarget* canvas = target()) return canvas->getSize();
    return {0, 0};
}

int WorldMap::cellsWide() const { return int(screenSize().x) / (kMapCellPixels * scaleFactor()); }
int WorldMap::cellsHigh() const { return int(screenSize().y) / (kMapCellPixels * scaleFactor()); }

int WorldMap::firstColumn() const { return int(float(int(centreX)) - float(cellsWide()) / 2.0f); }
int WorldMap::firstRow() const { return int(float(int(centreY)) - float(cellsHigh()) / 2.0f); }

sf::Vector2f WorldMap::cellCentre(int column, int row) const {
    const float s = float(scaleFactor());
    const float cell = float(kMapCellPixels) * s;
    const float left = centreX - float(cellsWide() / 2);
    const float top = centreY - float(cellsHigh() / 2);
    return {float(int((float(column) - left) * cell + 4.0f * s)), float(int((float(row) - top) * cell + 4.0f * s))};
}

bool WorldMap::insideIconArea(int column, int row) const {
    const sf::Vector2u size = screenSize();
    const int cw = (int(size.x) - 120) / 12;
    const int ch = (int(size.y) - 150) / 12;
    const int left = int(centreX) - cw / 2;
    const int top = int(centreY) - ch / 2;
    return column >= left && column < left + cw && row >= top && row < top + ch;
}

void WorldMap::clearGrids() {
    for (WorldMapGrid* grid : grids) delete grid;
    grids.clear();
    ++gridGeneration;
}

void WorldMap::clearLabels() {
    for (WorldMapLabel* label : labels) delete label;
    labels.clear();
}

void WorldMap::open() {
    if (!host) return;
    if (host->screenFlow())
        host->screenFlow()->doScreenTransition(kMapTransitionType, 0.0f, TRANSITION_ID_OPEN_WORLD_MAP, kMapTransitionFocus,
                                      kMapTransitionFocus);
    if (host->world() && !host->world()->saveSectorImages())
        std::printf("(WorldMap) the latest discoveries could not be saved for the map\n");
    dragging = 0;
    clearGrids();
    decodedSectors.clear();
    clearLabels();
    toldLabels.clear();
    labels.push_back(new WorldMapLabel{kMapIslandLabelX, kMapIslandLabelY, translate("hios_island")});
    buildButtons();
    if (host->sprites()) savedPalette = host->sprites()->currentPalette();
    savedState = host->state();
}

void WorldMap::buildButtons() {
    WindowKit* gui = host ? host->windows() : nullptr;
    gui::Widget* root = gui ? gui->getRootWidget(STATE_WORLD_MAP) : nullptr;
    if (!root) return;
    const int s = scaleFactor();
    const int W = int(screenSize().x);
    const sf::IntRect closeRect(W - 33 * s, 18 * s, 16 * s, 18 * s);
    const auto zoomRect = [s](int i) { return sf::IntRect((16 + 28 * i) * s, 16 * s, 24 * s, 22 * s); };
    if (root->getChildrenCount() > 0) {
        // Later openings reuse the buttons, placed again: the window's size or the scale may
        // have changed since, and the close button belongs at the right edge.
        for (size_t i = 0; i < root->getChildrenCount() && i < 4; ++i) {
            gui::Widget* button = root->getChildAt(i);
            const sf::IntRect rect = i == 0 ? closeRect : zoomRect(int(i) - 1);
            button->setPosition(rect.left, rect.top, false);
            button->setWidth(rect.width, false);
            button->setHeight(rect.height, true);
        }
        return;
    }
    root->addWidget(gui->createImageButton(mapSprite(WORLDMAP_IMAGE_CLOSE), closeRect.left, closeRect.top,
                                           closeRect.width, closeRect.height, hash("wmapclose")));
    const int zooms[3] = {1, 2, 4};
    const char* titles[3] = {"1x", "2x", "4x"};
    for (int i = 0; i < 3; ++i) {
        gui::Button* button = gui->createButton(titles[i], zoomRect(i), hash("zoomBtn"), kMapZoomButtonFont);
        button->userInts[0] = zooms[i];
        root->addWidget(button);
    }
}

void WorldMap::close() {
    if (!host) return;
    host->setPalette(savedPalette);
    host->setState(savedState);
}

void WorldMap::startClosing() {
    if (host && host->screenFlow())
        host->screenFlow()->doScreenTransition(kMapTransitionType, 0.0f, TRANSITION_ID_CLOSE_WORLD_MAP, kMapTransitionFocus,
                                      kMapTransitionFocus);
}

void WorldMap::centerOn(int tileX, int tileY) {
    if (zoom == 1 || zoom == 2 || zoom == 4 || zoom == 8) {
        centreX = float(tileX / int(zoom));
        centreY = float(tileY / int(zoom));
    }
    clampView();
}

void WorldMap::setZoom(int z) {
    if (z == zoom) return;
    // Only the map's own zoom levels: a cell stands for 1, 2, 4 or 8 tiles.
    if (z != 1 && z != 2 && z != 4 && z != 8) return;
    centreX = centreX * float(zoom) / float(z);
    centreY = centreY * float(zoom) / float(z);
    zoom = uint16_t(z);
    clearGrids();
    buildAndClamp();
}

void WorldMap::buildAndClamp() {
    buildSectorImages();
    const float x = centreX, y = centreY;
    clampView();
    // The grids were built around the unclamped view; where clamping moved it, the sectors
    // that came into view are built now rather than at the next move.
    if (centreX != x || centreY != y) buildSectorImages();
}

void WorldMap::clampView() {
    centreX = clampWorldMapCentre(centreX, cellsWide() / 2, int(worldWidth() / zoom));
    centreY = clampWorldMapCentre(centreY, cellsHigh() / 2, int(worldHeight() / zoom));
}

bool WorldMap::onEventSystem(const sf::Event& event) {
    switch (event.type) {
    case sf::Event::KeyPressed:
        if (event.key.code == sf::Keyboard::Escape) startClosing();
        else if (event.key.code == sf::Keyboard::Num1) setZoom(1);
        else if (event.key.code == sf::Keyboard::Num2) setZoom(2);
        else if (event.key.code == sf::Keyboard::Num3) setZoom(4);
        break;
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button == sf::Mouse::Left) {
            dragging = 1;
            dragStartX = event.mouseButton.x;
            dragStartY = event.mouseButton.y;
            dragCentreX = centreX;
            dragCentreY = centreY;
        }
        break;
    case sf::Event::MouseButtonReleased:
        if (event.mouseButton.button == sf::Mouse::Left) dragging = 0;
        break;
    case sf::Event::MouseMoved:
        if (dragging && leftButtonHeld && !leftButtonHeld()) dragging = 0;
        if (dragging) {
            const int dx = dragStartX - event.mouseMove.x;
            const int dy = dragStartY - event.mouseMove.y;
            if (std::abs(dx) > kMapDragThreshold || std::abs(dy) > kMapDragThreshold) {
                centreX = dragCentreX + float(dx) / kMapDragPixelsPerCell;
                centreY = dragCentreY + float(dy) / kMapDragPixelsPerCell;
                buildAndClamp();
            }
        }
        break;
    default: break;
    }
    return true;
}

bool WorldMap::onEventGUI(const gui::Event& event) {
    if (event.type != gui::EVENT_BUTTON_CLICKED || !event.source) return true;
    if (event.source->id == hash("wmapclose")) startClosing();
    else if (event.source->id == hash("zoomBtn")) setZoom(event.source->userInts[0]);
    return true;
}

void WorldMap::scrollByKeyboard() {
    using K = sf::Keyboard;
    const bool up = mapHoldsKey(keyHeld, K::Up, K::W);
    const bool down = mapHoldsKey(keyHeld, K::Down, K::S);
    const bool left = mapHoldsKey(keyHeld, K::Left, K::A);
    const bool right = mapHoldsKey(keyHeld, K::Right, K::D);
    if (!up && !down && !left && !right) return;
    const float d = (host ? host->frameTime() : 0.0f) * kMapKeyScrollSpeed * float(scaleFactor());
    if (left) centreX -= d;
    else if (right) centreX += d;
    if (up) centreY -= d;
    else if (down) centreY += d;
    buildAndClamp();
}

void WorldMap::draw() {
    sf::RenderTarget* canvas = target();
    if (!canvas || !host || !host->sprites()) return;
    const sf::Vector2u size = screenSize();
    const float W = float(size.x), H = float(size.y);
    const int s = scaleFactor();
    drawLand();
    drawIcons();
    if (SpriteRecord* compass = mapSprite(WORLDMAP_IMAGE_COMPASS)) {
        compass->sprite->setPosition(W - float(50 * s), H - float(54 * s));
        canvas->draw(*compass->sprite);
    }
    const std::vector<SpriteRecord*>& gui = host->sprites()->groupSprites(SPRITES_GUI);
    SpriteRecord* top = gui.size() > IMAGE_BORDER_TOP ? gui[IMAGE_BORDER_TOP] : nullptr;
    SpriteRecord* bottom = gui.size() > IMAGE_BORDER_BOTTOM ? gui[IMAGE_BORDER_BOTTOM] : nullptr;
    for (int x = 0; x < int(size.x); x += kMapBorderStep * s) {
        if (top && top->sprite) {
            top->sprite->setPosition(float(x), 0.0f);
            canvas->draw(*top->sprite);
        }
        if (bottom && bottom->sprite) {
            bottom->sprite->setPosition(float(x), H);
            canvas->draw(*bottom->sprite);
        }
    }
}

bool WorldMap::LandKey::operator==(const LandKey& other) const {
    return size == other.size && scale == other.scale && zoom == other.zoom && centreX == other.centreX &&
           centreY == other.centreY && palette == other.palette && gridGeneration == other.gridGeneration &&
           gridCount == other.gridCount && sprites == other.sprites && spriteCount == other.spriteCount;
}

WorldMap::LandKey WorldMap::currentLandKey() const {
    LandKey key;
    key.size = screenSize();
    key.scale = scaleFactor();
    key.zoom = zoom;
    key.centreX = centreX;
    key.centreY = centreY;
    key.palette = host->sprites()->currentPalette();
    key.gridGeneration = gridGeneration;
    key.gridCount = grids.size();
    const std::vector<SpriteRecord*>& group = host->sprites()->groupSprites(SPRITES_WORLDMAP);
    key.sprites = group.data();
    key.spriteCount = group.size();
    return key;
}

void WorldMap::drawPaperAndTerrain(sf::RenderTarget& canvas) {
    const sf::Vector2u size = screenSize();
    sf::RectangleShape paper({float(size.x), float(size.y)});
    paper.setFillColor(host->sprites()->paletteColor(0));
    canvas.draw(paper);
    drawTerrainPieces(canvas);
}

void WorldMap::invalidateLand() {
    landValid = false;
    stamps.clear();
}

void WorldMap::drawLand() {
    sf::RenderTarget* canvas = target();
    if (!canvas || !host || !host->sprites()) return;
    const LandKey key = currentLandKey();
    // Only an opaque paper lets the kept land be copied over the screen as it stands.
    if (!cacheLand || key.size.x == 0 || key.size.y == 0 || host->sprites()->paletteColor(0).a != 255) {
        drawPaperAndTerrain(*canvas);
        drawGridLines(*canvas);
        return;
    }
    if (!landValid || !(key == landKey) || !landShown) {
        landShown = redrawLand(key.size);
        landKey = key;
        landValid = landShown != nullptr;
        ++landRedraws;
    }
    if (!landShown) {
        drawPaperAndTerrain(*canvas);
        drawGridLines(*canvas);
        return;
    }
    // The paper is opaque, so the texture holds exactly the colours the screen would, and
    // copying it over the screen (no blending) gives the same picture. The grid lines and
    // latitudes, a few dozen quads, are drawn over it every frame.
    terrainDrawCalls = 1;
    if (landShown == landPieces.get()) {
        if (!copyComposedLand(*canvas)) {
            // The composed land is kept bottom row first: drawn turned upright.
            const sf::Vector2u size = landShown->getSize();
            const sf::Sprite upright(*landShown, sf::IntRect(0, int(size.y), int(size.x), -int(size.y)));
            canvas->draw(upright, sf::RenderStates(sf::BlendNone));
        }
    } else {
        canvas->draw(sf::Sprite(*landShown), sf::RenderStates(sf::BlendNone));
    }
    drawGridLines(*canvas);
}

bool WorldMap::copyComposedLand(sf::RenderTarget& canvas) {
    if (!landPieces) return false;
    const sf::Vector2u size = landPieces->getSize();
    const sf::View& view = canvas.getView();
    const sf::Vector2f pixels(canvas.getSize());
    // The copy lays texel (x, y) on pixel (x, y) of the target, as the sprite over the whole
    // target at the view that maps its coordinates one to one onto its pixels would.
    if (canvas.getSize() != size || view.getSize() != pixels || view.getCenter() != pixels / 2.0f ||
        view.getRotation() != 0.0f || view.getViewport() != sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f))
        return false;
    if (!canvas.setActive(true)) return false;
    // Through the context, as the graphics library itself asks for them: the game links no
    // OpenGL library of its own.
    using GetIntegers = void (*)(GLenum, GLint*);
    static const auto getIntegers = reinterpret_cast<GetIntegers>(sf::Context::getFunction("glGetIntegerv"));
    static const auto genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(sf::Context::getFunction("glGenFramebuffers"));
    static const auto bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(sf::Context::getFunction("glBindFramebuffer"));
    static const auto attachTexture =
        reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(sf::Context::getFunction("glFramebufferTexture2D"));
    static const auto framebufferStatus =
        reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(sf::Context::getFunction("glCheckFramebufferStatus"));
    static const auto blitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(sf::Context::getFunction("glBlitFramebuffer"));
    static const auto deleteFramebuffers =
        reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(sf::Context::getFunction("glDeleteFramebuffers"));
    if (!getIntegers || !genFramebuffers || !bindFramebuffer || !attachTexture || !framebufferStatus || !blitFramebuffer ||
        !deleteFramebuffers)
        return false;
    // A framebuffer belongs to the context that made it: this context's own, kept for the
    // next frame, is read from while the target's own stays bound for drawing.
    GLint reading = 0;
    getIntegers(GL_READ_FRAMEBUFFER_BINDING, &reading);
    LandCopySource& source = landCopySources[sf::Context::getActiveContextId()];
    if (source.framebuffer == 0) {
        GLuint made = 0;
        genFramebuffers(1, &made);
        source = {made, 0};
    }
    bindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer);
    if (source.texture != landPieces->getNativeHandle()) {
        source.texture = landPieces->getNativeHandle();
        attachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.texture, 0);
    }
    const bool complete = framebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Row for row, unturned and unscaled: the driver copies the memory as it stands.
    if (complete)
        blitFramebuffer(0, 0, GLint(size.x), GLint(size.y), 0, 0, GLint(size.x), GLint(size.y), GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    bindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(reading));
    if (!complete) {
        deleteFramebuffers(1, &source.framebuffer);
        source = {};
    }
    return complete;
}

void WorldMap::drawIcon(sf::RenderTarget& canvas, int frame, int column, int row) {
    SpriteRecord* sheet = mapSprite(WORLDMAP_IMAGE_ICONS);
    if (!sheet) return;
    sf::Sprite icon(*sheet->sprite);
    icon.setTextureRect(sf::IntRect(frame * kMapIconSize, 0, kMapIconSize, kMapIconSize));
    icon.setOrigin(kMapIconOrigin, kMapIconOrigin);
    icon.setPosition(cellCentre(column, row));
    canvas.draw(icon);
}

void WorldMap::drawOutlinedLabel(sf::RenderTarget& canvas, gui::BitmapFont* font, const std::string& text,
                                 sf::Vector2i at) {
    if (!font) return;
    const int s = scaleFactor();
    const sf::Vector2i size = font->measureText(text);
    const int x = at.x, y = at.y;
    font->setColor(host->sprites()->paletteColor(kMapLabelOutlineColour));
    const int offsets[8][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& o : offsets)
        font->drawText(text, sf::IntRect(x + o[0] * s, y + o[1] * s, size.x, size.y), canvas);
    font->setColor(host->sprites()->paletteColor(kMapLabelTextColour));
    font->drawText(text, sf::IntRect(x, y, size.x, size.y), canvas);
}

void WorldMap::reportLabelPlaces(const std::vector<std::string>& texts, const std::vector<sf::IntRect>& places) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < texts.size() && i < places.size(); ++i) {
        gui::Place place;
        place.kind = "label";
        place.id = int32_t(i);
        place.owner = kMapLabelOwner;
        place.x = places[i].left;
        place.y = places[i].top;
        place.width = places[i].width;
        place.height = places[i].height;
        place.text = texts[i];
        lines.push_back(gui::describePlace(place));
    }
    if (lines == toldLabels) return;
    for (const std::string& line : lines)
        if (std::find(toldLabels.begin(), toldLabels.end(), line) == toldLabels.end()) std::printf("%s\n", line.c_str());
    toldLabels = std::move(lines);
}

void WorldMap::forEachIcon(const std::function<void(int frame, int column, int row)>& visit) const {
    if (!host) return;
    const int z = zoom;
    WorldInstance* world = host->world();
    if (world) {
        const int towns = std::min<int>(world->numberOfTowns, int(sizeof world->townX / sizeof world->townX[0]));
        for (int i = 0; i < towns; ++i) visit(kIconTown, world->townX[i] / z, world->townY[i] / z);
    }
    const int town = host->townShown();
    if (savedState == STATE_TOWN && town >= 0 && world && town < world->numberOfTowns) {
        // In town the party stands in the town: its members and vessels keep the places they had
        // on the map they left, which say nothing of where the party is now.
        visit(kIconMember, world->townX[town] / z, world->townY[town] / z);
    } else if (savedState == STATE_OVERWORLD) {
        for (const sf::Vector2f& ship : host->fleetAtSea())
            visit(kIconMember, int(ship.x * 0.25f) / z, int(ship.y * 0.25f) / z);
    } else if (Party* party = host->party()) {
        for (const Player* member : party->members)
            if (member) visit(kIconMember, int(member->x / 32.0f) / z, int(member->y / 32.0f) / z);
        // A vessel still in the yard lies in a town's harbour: it has no place on this map.
        for (int index : party->seagoingVessels()) {
            const Ship* vessel = party->vessels[size_t(index)];
            visit(kIconVessel, int(vessel->x / 32.0f) / z, int(vessel->y / 32.0f) / z);
        }
    }
}

void WorldMap::drawIcons() {
    sf::RenderTarget* canvas = target();
    if (!canvas || !host || !host->sprites()) return;
    const int z = zoom;
    const int s = scaleFactor();
    gui::BitmapFont* font = host->fonts() ? host->fonts()->getFont(kMapLabelFont) : nullptr;
    // The labels in view, the towns' names first, each asking for the place over its cell.
    std::vector<std::string> texts;
    std::vector<sf::IntRect> asked;
    std::vector<sf::Vector2i> anchors;
    const auto addLabel = [&](const std::string& text, int column, int row) {
        if (!insideIconArea(column, row)) return;
        const sf::Vector2f centre = cellCentre(column, row);
        const sf::Vector2i size = font ? font->measureText(text) : sf::Vector2i();
        texts.push_back(text);
        asked.emplace_back(int(centre.x) - size.x / 2, int(centre.y) - 20 * s, size.x, size.y);
        anchors.emplace_back(int(centre.x), int(centre.y));
    };
    if (const WorldInstance* world = host->world()) {
        static const char* const kTownKeys[] = {"town1", "town2", "town3"};
        const int towns = std::min<int>(world->numberOfTowns, 3);
        for (int i = 0; i < towns; ++i) addLabel(translate(kTownKeys[i]), world->townX[i] / z, world->townY[i] / z);
    }
    for (const WorldMapLabel* label : labels) addLabel(label->text, label->tileX / z, label->tileY / z);

    // The icons, which the labels keep off but for their own.
    std::vector<sf::IntRect> icons;
    forEachIcon([&](int frame, int column, int row) {
        if (!insideIconArea(column, row)) return;
        drawIcon(*canvas, frame, column, row);
        const sf::Vector2f centre = cellCentre(column, row);
        const int origin = int(kMapIconOrigin) * s;
        icons.emplace_back(int(centre.x) - origin, int(centre.y) - origin, kMapIconSize * s, kMapIconSize * s);
    });
    if (!font) return;
    const std::vector<sf::IntRect> places = placeMapLabels(asked, anchors, icons, s);
    reportLabelPlaces(texts, places);
    for (size_t i = 0; i < texts.size(); ++i)
        drawOutlinedLabel(*canvas, font, texts[i], sf::Vector2i(places[i].left, places[i].top));
}

} // namespace game
