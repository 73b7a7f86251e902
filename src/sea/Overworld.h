#pragma once
// The sailing map between islands (STATE_OVERWORLD): the party's vessels sail as ship
// representations under a seasonal wind field over the same world the local map walks on. One
// overworld unit is a quarter of a tile. Sailing, turns at sea, landing and the save section
// live in Overworld.cpp; the wind field and the clouds in OverworldWind.cpp; keys and buttons in
// OverworldInput.cpp; the sailing panel in OverworldPanel.cpp; what the rules read of the waters
// round the view (the blocked grid), worked out by the update, in OverworldSurvey.cpp; painting,
// which only reads, in OverworldDraw.cpp.
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include "core/persistence/Serializable.h"
#include "app/states/GameState.h"
#include "gui/Event.h"
#include "gui/WidgetRef.h"
#include "sea/OverworldPaint.h"
#include "sea/SeaHost.h"

namespace gui {
class Widget;
class Text;
class Button;
class ValueBar;
} // namespace gui

namespace game {

class Party;
class Ship;
class WorldInstance;

// Truncation toward zero that stays defined for positions far off the map (0 for NaN).
inline int overworldTrunc(double value) {
    if (!(value == value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return int(value);
}

// How the sea is entered (Overworld::enter).
enum OverworldEnterKind {
    OVERWORLD_ENTER_LOADED = 0,      // restored after loading a game saved at sea
    OVERWORLD_ENTER_FROM_TOWN = 1,   // sailing out of a town
    OVERWORLD_ENTER_FROM_MAP = 2,    // back to sea from the local map
    OVERWORLD_ENTER_HUD_REBUILT = 3, // the GUI rebuilt its HUD in this state
};

// The codes of Overworld::blockedGrid. Any non-zero cell blocks a ship.
enum SeaCell : uint8_t {
    SEA_WATER = 0,
    SEA_LAND = 1,
    SEA_FEATURE = 2,
    SEA_SHORE_FEATURE = 3,
    SEA_TOWN_0 = 4,
    SEA_TOWN_1 = 5,
    SEA_TOWN_2 = 6,
    SEA_LAND_OUTER = 10, // land outside the inner area
    // A tile whose sector image is not loaded yet: nobody knows whether it is land, so it blocks;
    // it is not drawn.
    SEA_UNKNOWN = 11,
};

// A ship of the sailing map, one per party vessel.
class SShipRepresentation : public Serializable {
public:
    float x = 0.0f;       // units
    float y = 0.0f;
    float heading = 0.0f; // degrees, 0 north, clockwise; never kept in 0-360
    float speed = 0.0f;   // units per second are speed x 0.92
    uint8_t sail = 0;     // the sail key is held
    uint8_t brake = 0;    // the brake key is held
    int32_t vessel = 0;   // index into the party's vessel list

    // Bytes of one saved record: tag, four floats, two bytes, one int.
    static constexpr int kRecordSize = 26;

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // The fields only: the overworld has read the tag.
    void deserialize(SaveStream& stream, int version) override;
};

// One cell of the wind field.
class SWindAffector : public Serializable {
public:
    int32_t x = 0;          // cell centre in units
    int32_t y = 0;
    float direction = 0.0f; // degrees: 90 x season + 0-359, never normalised
    float strength = 1.0f;  // read by nothing

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;
};

// A declared record class that nothing creates; kept so its tag keeps its meaning.
class SWorldChunk : public Serializable {
public:
    uint8_t first = 0;
    uint8_t second = 0;
    std::array<uint8_t, 64 * 64> cells{};

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;
};

// A cloud drifting over the sea; never saved.
struct OverworldCloud {
    float x = 0.0f;      // units
    float y = 0.0f;
    int32_t height = 60; // 60-99: drawn that many pixels x scale above its shadow
    uint8_t variant = 0; // 0-4: the cloud and shadow images
    float age = 0.0f;    // seconds since spawned
};

// A discovery-point pointer of the overlay; current -999 until first aimed.
struct OverworldPointerAngle {
    float current = -999.0f;
    float target = 0.0f;
};

class Overworld : public GameState, public gui::TextSource {
public:
    static constexpr int kWindCells = 32;
    static constexpr int kGridCells = 64;
    static constexpr int kReservedCells = 512;
    static constexpr int kPointerRecords = 2048;
    // Seconds of sailing in one turn at sea, and turns in one season.
    static constexpr float kTurnSeconds = 9.0f;
    static constexpr int kTurnsPerSeason = 90;
    // Tiles within which a town can be called at.
    static constexpr float kTownReach = 16.0f;
    // The sailing panel's land button.
    static constexpr int kLandButtonId = 102;

    // The sea asks the game only through its host (null: no game).
    explicit Overworld(SeaHost* owner);

    // Keys and buttons (OverworldInput.cpp): true passes the event on.
    bool onEventSystem(const sf::Event& event) override;
    bool onEventGUI(const gui::Event& event) override;
    // One frame of sailing.
    void onUpdate(float dt) override;
    // Paints the sailing map (OverworldDraw.cpp).
    int onDraw() override;
    void updateText(gui::Text* text) override;

    // Deletes every ship representation, cloud and wind affector; with true also forgets the
    // sailing panel.
    virtual void clear(bool withPanel);
    // Kinds of OverworldEnterKind; townIndex only for kind 1 (callers pass -1 otherwise).
    virtual void enter(int kind, int townIndex);
    // Zeroes the reserved grid.
    virtual void clearGrid();

    // One turn at sea: the crews eat and drink from their vessel's cargo.
    void consumeSupplies();
    // The season change once transition 3 has covered the screen.
    void passSeasonAtSea();
    void centreViewOn(const SShipRepresentation& ship);
    // A town index 0-2 within reach of the lead ship, or -1.
    int findTownInReach() const;
    // Whether the blocked-grid cell of the tile is non-zero (land, or not known yet); tiles
    // outside the window the grid was last built for never block.
    bool isBlocked(int tileX, int tileY) const;
    // Whether the tile's cell is known to be land (not water, not unknown, inside the window).
    bool isKnownLand(int tileX, int tileY) const;
    // The window of tiles round the view centre that the blocked grid covers: its top-left tile
    // and its size, clamped to the world.
    void gridWindow(sf::Vector2i& origin, sf::Vector2i& size) const;
    // Forgets what the grid knew: it covers the window round the view centre with every cell
    // unknown, so that nothing of another place or world lets a ship through before the land
    // is read again.
    void forgetGrid();
    // What the rules need of the waters round the view, once a frame at the end of the update
    // (OverworldSurvey.cpp): the blocked grid, whether land lies in view, and the sightings.
    void surveyWaters();
    // Raises the discovered-location event of each point of interest that came into the grid's
    // window since the last survey, and marks it discovered; points outside the window are
    // marked out of view, so coming back raises the event again.
    void sightPlaces();
    // Asks the world for the sectors of the 180 x 180 tiles round the lead ship (not forced);
    // with the wind, on every enter and whenever a ship reaches a new tile.
    void streamSectors();
    // Rebuilds the blocked grid and landInView from the world image for the window round the
    // view centre.
    void classifyWindow();
    // The effect of transition 7: stop the fleet and go ashore.
    void land();
    // The effect of transition 6: call at the town in reach.
    void callAtTown();
    // The land button (id 102): town, castaway notice or landing.
    void onLandButton();
    // The turn of a ship on tile (tx, ty) at the map's edges, for a world of worldW x worldH
    // tiles: the first edge the ship is on whose way its course leads turns its heading; false
    // when none does.
    static bool turnAtEdge(float& heading, int tx, int ty, int worldW, int worldH);
    // The message box of a turn at the edge, unless one is open already.
    void showEdgeBox();
    // Removes the sailing tips, shown or still waiting, when the game leaves the sea.
    void dropSailingTips();
    // Closes the edge's message box (Return at sea; Escape closes it as the GUI closes every
    // notice); false when none is open.
    bool closeEdgeBox();
    // The tag the edge's message box carries.
    static constexpr int32_t kEdgeBoxTag = 0x45444745;
    void setViewTile(int tileX, int tileY);

    // Wind and clouds (OverworldWind.cpp).
    void generateWind();
    void computeWindAt(int x, int y);
    // The wind at the lead ship (targetWindDirection).
    void updateWind();
    void spawnClouds();
    void moveClouds(float dt);
    bool isCloudNear(float x, float y) const;
    void shiftClouds(float dx, float dy);

    // Held keys, read every frame (OverworldInput.cpp).
    void handleSteeringKeys(float dt);

    // The sailing panel (OverworldPanel.cpp).
    void buildSailingPanel();
    // On a W x H screen at scale s: the speed figure with its unit, the dial the porthole's
    // overlay picture draws round them, and the journal button, which keeps off the figure.
    // The porthole's middle on a screen H pixels high at scale s: 24s below the screen's middle,
    // raised on a screen too low for the 256-unit picture so that the picture ends at the
    // screen's foot. The overlay, its fills, the dial and figure, the binoculars and the view
    // round the lead ship all stand by it.
    static int portholeMiddleY(int H, int s);
    static sf::IntRect speedFigurePlace(int W, int H, int s);
    static sf::IntRect speedDialPlace(int W, int H, int s);
    static sf::IntRect journalButtonPlace(int W, int H, int s);
    // The panel's labels and gauges, added after its buttons (OverworldGauges.cpp).
    void buildSupplyGauges(gui::Widget* root, int screenWidth);
    // Food and water of the lead vessel against its type's capacities (OverworldGauges.cpp).
    void updateSupplyGauges();

    // Painting (OverworldDraw.cpp): each operation adds its items to the frame's picture and
    // paints them into the target, if there is one.
    void drawSea(sf::RenderTarget* target);
    void drawLand(sf::RenderTarget* target);
    void drawCloudShadows(sf::RenderTarget* target);
    void drawShips(sf::RenderTarget* target);
    void drawClouds(sf::RenderTarget* target);
    void drawOverlay(sf::RenderTarget* target);
    // The overlay's four fills round the porthole, in pixels, in the order they are painted.
    std::array<sf::IntRect, 4> overlayFrame() const;
    // The binoculars view (OverworldBinoculars.cpp).
    void drawBinocularsView(sf::RenderTarget& target);
    // Indices, in list order, of the world's discovery points within radius tiles.
    std::vector<int> findDiscoveryPointsNear(int tileX, int tileY, int radius) const;

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Reads the section after its tag (deserializeChecked, failing the stream when damaged).
    void deserialize(SaveStream& stream, int version) override;
    // False, after one diagnostic line, when the section is damaged: the caller refuses the
    // save. The ships read so far are then dropped again.
    bool deserializeChecked(SaveStream& stream, int version);
    // A game saved at sea: whether the party has vessels and the ships read stand for them,
    // one each and in their order (one diagnostic line when not).
    bool fleetIsWhole(const Party& party) const;

    // The party vessel a ship represents, or null (an index below 0 or past the list).
    Ship* vesselOf(const SShipRepresentation& ship) const;
    // The vessel the lead ship stands for, or null without a lead ship or its vessel.
    Ship* leadVessel() const;
    // The sail level of the lead ship's vessel, 0 without one or outside 0-2. A vessel still in
    // the yard has no ship at sea, so the first vessel is not always the one that sails.
    int leadVesselSailLevel() const;
    // The speed rule of one frame for one ship.
    void updateShipSpeed(SShipRepresentation& ship, float dt, int sailLevel) const;
    // About once a second, a line with the lead ship's place, tile, heading, speed and the
    // wind, when any of the first four changed since the last one.
    void logLeadShip(float dt);
    // Stops every ship and lists where each goes ashore (one line per ship).
    std::vector<EntryPoint> landingEntries();

    // The lead ship, or null without ships.
    SShipRepresentation* leadShip() { return ships.empty() ? nullptr : &ships.front(); }
    const SShipRepresentation* leadShip() const { return ships.empty() ? nullptr : &ships.front(); }

    // What the sea asks of the game; not owned.
    SeaHost* host = nullptr;

    // --- Members, in the order of the data model.
    float seaPhases[2] = {0.0f, 0.0f};
    float turnClock = 0.0f;
    // Travels only through saving and loading; setViewTile is the only setter.
    sf::Vector2i savedView{0, 0};
    sf::Vector2i visibleTiles{0, 0};
    // Seed of the wind field: 123 until a new game sets it from the clock; saved.
    uint32_t seed = 123;
    sf::Vector2i cloudSpawnTile{0, 0};
    float cloudClock = 0.0f;
    float creakMeter = 0.0f;
    sf::Vector2f viewCentre{0.0f, 0.0f};
    sf::Vector2f viewOrigin{0.0f, 0.0f};
    // The sailing panel, owned by the GUI. A script may empty the root the panel stands in:
    // each pointer turns null when its widget goes.
    gui::WidgetRef<gui::Text> speedText;
    gui::WidgetRef<gui::Text> speedUnitText;
    gui::WidgetRef<gui::Text> vesselNameText;
    gui::WidgetRef<gui::Text> seasonText;
    gui::WidgetRef<gui::Button> landButton;
    gui::WidgetRef<gui::Button> mapButton;
    gui::WidgetRef<gui::Button> journalButton;
    gui::WidgetRef<gui::ValueBar> foodGauge;
    gui::WidgetRef<gui::ValueBar> waterGauge;
    gui::WidgetRef<gui::ValueBar> crewHealthGauge;
    gui::WidgetRef<gui::ValueBar> moraleGauge;
    // SeaCell codes of the tiles around the view centre: [tx - origin x][ty - origin y].
    uint8_t blockedGrid[kGridCells][kGridCells] = {};
    // Saved and restored, read by nothing.
    uint8_t reservedGrid[kReservedCells][kReservedCells] = {};
    // Element 0 is the lead ship; the world map's fleet reads the same list.
    std::vector<SShipRepresentation> ships;
    float windDirection = 0.0f;       // the wind shown and sailed by
    float targetWindDirection = 0.0f; // the wind computed at the lead ship
    std::vector<OverworldCloud> clouds;
    // Column-major: slot [column x 32 + row].
    std::array<std::unique_ptr<SWindAffector>, kWindCells * kWindCells> windAffectors;
    bool panelBuilt = false;
    bool seasonTransitionRunning = false;
    bool landInView = false; // set by the survey
    bool edgeTurned = false;
    bool binocularsMode = false;
    // The town the land button called at, carried to the covered transition: -1 none.
    int calledTown = -1;
    std::array<OverworldPointerAngle, kPointerRecords> pointerAngles{};
    // Ship count, saved view x, saved view y; filled just before saving.
    int32_t saveBlock[3] = {0, 0, 0};

    // The window of tiles the blocked grid was last built for (set by the survey): its top-left
    // tile and its size in tiles; size 0 until the first build.
    sf::Vector2i gridOrigin{0, 0};
    sf::Vector2i gridSize{0, 0};
    // The world whose size a read checks the ships' positions against; null: the game's world.
    // A save is checked into blank objects first, whose world is the save's own.
    const WorldInstance* readWorld = nullptr;
    // Seconds since the last line of logLeadShip, and the lead ship's x, y, heading and speed
    // then.
    static constexpr float kPositionLogSeconds = 1.0f;
    float positionLogClock = 0.0f;
    float lastLoggedLead[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    // The held-key state the steering reads; empty: the real keyboard. Tests put their own in.
    std::function<bool(sf::Keyboard::Key)> keyHeld;
    // The binoculars' ray points, one buffer reused by every ray of every frame.
    std::vector<sf::Vector2i> binocularsPoints;

    // Painting (OverworldDraw.cpp). onDraw paints into drawTarget (null: the game window; tests
    // draw into a texture); with neither it builds the picture and paints nothing. The frame's picture stays readable until the next frame; with
    // batchedDrawing clear it goes out item by item. frameDrawCalls counts the last frame's calls.
    sf::RenderTarget* drawTarget = nullptr; // not owned
    OverworldPicture picture;
    bool batchedDrawing = true;
    uint32_t frameDrawCalls = 0;
    // The water is filled only where the overlay's opaque frame leaves it in sight; cleared, it
    // fills the whole view under the frame.
    bool seaSparesOverlay = true;

protected:
    // The state's script hooks run in the host's script state.
    lua_State* scriptState() const override;
};

} // namespace game
