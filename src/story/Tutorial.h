#pragma once
// The tutorial every new game passes after the intro: on a small fixed island a guide leads
// the single member out of a camp through a fixed row of lessons (supplies, leaving camp,
// following, felling a tree, berries into the guide's camp, resting, the goal) and then
// sends it to town 2. A tick counter, progress bits and the member's and the guide's moves
// drive it; exploration mode does the real moving, acting and showing beside it.
// Tutorial.cpp holds the step machine, TutorialMap.cpp the island and the save section.
#include <cstdint>
#include <string>

#include "core/SystemEventReceiver.h"
#include "core/persistence/Serializable.h"
#include "gui/Event.h"
#include "map/MapDelegates.h"

namespace gui {
class Image;
class Text;
class Widget;
} // namespace gui

namespace game {

class Camp;
class DynamicMapObject;
class StoryHost;
class Player;

// The tutorial's progress bits. The tutorial sets most of them as its steps advance;
// exploration mode reads them to shape actions, menus and hints, and sets two itself.
enum TutorialStepFlag : uint32_t {
    TUTORIAL_HUD_SHOWN = 0x1,           // the tutorial built the HUD (the context menu opens)
    TUTORIAL_SUPPLIES_TAKEN = 0x4,      // the member carries the axe, the biscuits and the flask
    TUTORIAL_INVENTORY_CLOSED = 0x10,   // exploration mode saw the inventory window close
    TUTORIAL_GUIDE_OUTSIDE = 0x20,      // the guide's first walk out of the starting camp ended
    TUTORIAL_LEFT_CAMP = 0x40,          // the member is outside any camp for the first time
    TUTORIAL_AT_WAYPOINT_1 = 0x80,
    TUTORIAL_TREE_FELLED = 0x100,       // a tree beside the first waypoint was used up
    TUTORIAL_AT_WAYPOINT_2 = 0x200,
    TUTORIAL_GUIDE_CAMPED = 0x400,      // the guide made its camp at the second waypoint
    TUTORIAL_BERRIES_PICKED = 0x800,    // exploration mode saw the member pick up berries
    TUTORIAL_BERRIES_STORED = 0x1000,   // the guide camp's storage holds berries
    TUTORIAL_RESTED = 0x2000,           // the member ended a rest with energy 90 or more
    TUTORIAL_AT_WAYPOINT_3 = 0x4000,
    TUTORIAL_GOAL_REACHED = 0x8000,
    TUTORIAL_GUIDE_AT_GOAL = 0x10000,
    TUTORIAL_PLAYING = 0x20000,
    TUTORIAL_PROMPT_SHOWN = 0x40000,
    TUTORIAL_FINISHED = 0x80000,
};

// Fixed places of the tutorial island, in tiles.
struct TutorialTile {
    int x;
    int y;
};
namespace tutorialmap {
constexpr TutorialTile kStartCamp{10, 29};
constexpr TutorialTile kCampExit{10, 27};
constexpr TutorialTile kWaypoint1{12, 19};
constexpr TutorialTile kTrees[3] = {{13, 18}, {13, 19}, {13, 20}};
constexpr TutorialTile kWaypoint2{17, 14};
constexpr TutorialTile kWaypoint3{31, 10};
constexpr TutorialTile kGoal{40, 12};
constexpr TutorialTile kEndPoint{40, 7};
constexpr TutorialTile kBushes[2] = {{17, 13}, {8, 18}};
// The hand-set trail tiles and their bits.
struct TrailTile {
    TutorialTile tile;
    uint32_t bits;
};
constexpr TrailTile kTrails[4] = {{{33, 13}, 0x2000}, {{34, 16}, 0x8000}, {{37, 19}, 0x10000}, {{40, 13}, 0x2000}};
// The trail the start lays north of waypoint 3, as joined pairs of tiles.
constexpr TutorialTile kStartTrail[11] = {{29, 7}, {30, 8}, {30, 9}, {31, 9}, {32, 9}, {33, 9},
                                          {34, 9}, {34, 8}, {34, 7}, {34, 6}, {34, 5}};
} // namespace tutorialmap

class Tutorial : public SystemEventReceiver,
                 public gui::EventReceiver,
                 public PathMovementDelegate,
                 public Serializable {
public:
    static constexpr int32_t kTag = SERIALIZE_TUTORIAL;
    // The section's bytes, its tag included.
    static constexpr int kSectionBytes = 589;
    static constexpr int kRoutes = 4;
    static constexpr int kRouteCapacity = 32;
    static constexpr int kTicksPerSecond = 32;
    // The counter's value at init: the first dialog comes 100 ticks later at tick 44.
    static constexpr int32_t kStartTick = -56;
    static constexpr int32_t kGuideId = 999999999;
    // The objective banner's id in the state's root: the banner is looked up by it, so a GUI
    // reset that deleted it leaves no stale pointer behind.
    static constexpr int32_t kBannerId = 0x7475;
    // Item types the lessons ask for.
    static constexpr int kAxe = 1;
    static constexpr int kFlask = 22;
    static constexpr int kBiscuits = 27;
    static constexpr int kBerries = 40;

    explicit Tutorial(StoryHost* game);
    virtual ~Tutorial() = default;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // Prepares a run: counters, banner, guide, the first route, the view.
    virtual void init();
    // Once a frame in the tutorial while the game runs.
    virtual void update();
    // Ends the tutorial and starts the real game in town 2. May run more than once.
    virtual void finish();
    // Builds the island: a new game's from the source image (loading 0), or a loaded game's
    // from the saved copy, after which the section read last is applied.
    virtual void buildTutorialMap(int loading);

    // A released BackSpace ends the tutorial. Both pass every event on.
    bool onEventSystem(const sf::Event& event) override;
    bool onEventGUI(const gui::Event& event) override;
    // Every path step and end on the tutorial map, forwarded by exploration mode.
    virtual void onPathStep(DynamicMapObject* object, int fromX, int fromY, int toX, int toY);
    virtual void onPathFinished(DynamicMapObject* object, int arrivalAction, int targetId);
    void pathStep(DynamicMapObject* object, int fromX, int fromY, int toX, int toY) override {
        onPathStep(object, fromX, fromY, toX, toY);
    }
    void pathEnded(DynamicMapObject* object, int arrivalAction, int targetId) override {
        onPathFinished(object, arrivalAction, targetId);
    }

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Reads the section after its tag and checks it; a game's own tutorial keeps it for
    // buildTutorialMap(1), which applies it once the island stands. A value out of range
    // ends the read with one line and a failed stream.
    void deserialize(SaveStream& stream, int version) override;
    // The loaded section had another tag: the run starts afresh after the load.
    void sectionMissing() { pendingLoad = PendingLoad::InitOnly; }

    // The guide moves on when the member stops beside it, with the waypoint dialogs.
    void nextDialog();
    void moveGuideAlongPath(int route);
    void updateObjectives();
    void updateHighlights();

    bool hasStepFlag(uint32_t flag) const { return (stepFlags & flag) == flag; }
    // The tick on which a step `delay` seconds after `stamp` acts: trunc((stamp + d) * 32),
    // in float as the stamps are.
    static int32_t stepTick(float stamp, float delay);
    // The tick counter in seconds.
    float now() const { return float(ticks) * 0.03125f; }
    // The banner as it is now, or null when it is gone.
    gui::Widget* banner() const;
    gui::Text* bannerText() const;

    StoryHost* game;
    float suppliesTime = 0.0f, leftCampTime = 0.0f, treeFelledTime = 0.0f, waypoint2Time = 0.0f,
          berriesTime = 0.0f, restedTime = 0.0f, waypoint3Time = 0.0f, goalTime = 0.0f, playTime = 0.0f;
    float tickAccumulator = 0.0f;
    // TutorialStepFlag bits.
    uint32_t stepFlags = 0;
    int32_t ticks = 0;
    uint16_t blinkMode = 0; // 0 none, 1 inventory panel, 2 gear panel
    uint16_t blinkCount = 0;
    float blinkTimer = 0.0f;
    bool dialogOpen = false;
    Player* guide = nullptr; // party member 1; not owned
    int32_t guideCampId = 0; // 0: no guide camp; the camp is looked up by it
    // Routes goal first: entry 0 the goal, entry length - 1 the start. Grid indices of the
    // single tutorial sector as the path finder writes them.
    int32_t paths[kRoutes][kRouteCapacity] = {};
    uint8_t pathProgress[kRoutes] = {};
    uint8_t pathLength[kRoutes] = {};

protected:
    // The guide camp, found by its id among the world's static objects; null when gone.
    Camp* guideCamp() const;
    Player* member() const;
    // A route from one tile to another for the guide into the slot; an empty route or one
    // longer than a slot holds leaves the slot empty, with one line.
    void findRoute(int route, TutorialTile from, TutorialTile to);
    // Orders the guide to a tile with the tutorial's move flags.
    void orderGuide(int tileX, int tileY);
    bool guideMoving() const;
    bool guideOn(TutorialTile tile) const;
    std::string withSurname(const std::string& key) const;
    void showDialog(int number, float seconds);
    void hideDialog();
    void showInfo(const std::string& text, float delay);
    void showStoryText(const std::string& key);
    void buildHud();
    void guideLeavesStartCamp();
    void makeBanner();
    // The steps of update in their order.
    void introductionSteps();
    void lessonStartSteps();
    void goalSteps();
    void suppliesSteps();
    void leftCampSteps();
    void treeSteps();
    void guideCampSteps();
    void restSteps();
    // The island's parts; TutorialMap.cpp.
    bool buildSector(bool loading);
    void placeFixedContent();
    void applyLoadedSection();

private:
    enum class PendingLoad { None, Section, InitOnly };
    // What deserialize read, kept until the island stands.
    struct Record {
        int32_t guideCampId = 0;
        uint32_t flags = 0;
        int32_t ticks = 0;
        uint8_t progress[kRoutes] = {};
        uint8_t length[kRoutes] = {};
        uint8_t dialogOpen = 0;
        float tickAccumulator = 0.0f;
        int32_t paths[kRoutes][kRouteCapacity] = {};
        float stamps[9] = {};
    };
    // Registers the 18 blocks in save order over `record`'s storage.
    void registerRecord(Record& record);
    bool recordIsSound(const Record& record) const;
    void takeRecord(const Record& record);
    Record saved;
    Record loaded;
    PendingLoad pendingLoad = PendingLoad::None;
    // The island's image could not be read: the next init ends the tutorial at once.
    bool sourceMissing = false;
    uint8_t flagBlock[16] = {};
};

} // namespace game
