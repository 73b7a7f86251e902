// The tutorial's step machine: ticks, the steps in their order, the guide's moves, the
// objective banner and the HUD highlights.
#include "story/Tutorial.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/text/CheckedFormat.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/MapHost.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "story/StoryHost.h"
#include "story/TutorialIsland.h"
#include "ui/HudView.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

namespace {

// One tick lasts 1/32 s, and stepTick multiplies by the same 32, so the two have to change
// together or the delays shift against the counter.
constexpr float kTickSeconds = 1.0f / 32.0f;
// Member flags the tutorial switches.
constexpr uint16_t kMemberLeader = 0x01;
constexpr uint16_t kMemberOnMap = 0x04;
constexpr uint16_t kMemberGuide = 0x10;
// The guide's look among the members' appearances, and its sprite in the members' group.
constexpr int kGuideAppearance = 5;
constexpr int kGuideSpriteEntry = 13;
constexpr int kGuideMoves = 999;
// The move flags of every order the tutorial gives.
constexpr int kMoveFlags = 5;
// Sounds of the effects bank: the guide sets off, the guide camps.
constexpr int kGuideLeavesSound = 0;
constexpr int kGuideCampsSound = 2;
// Trails the start lays are of this stage.
constexpr int kStartTrailStage = 3;
// HUD widgets and groups the highlights switch.
constexpr int32_t kPlayerPanel = 23, kInventoryPanel = 24, kGearPanel = 25, kEndTurnButton = GUI_ID_END_TURN;
constexpr int kGroupGearLabel = 10, kGroupMemberButtons = 11, kGroupPlaceholder = 15, kGroupBlinker = 16,
              kGroupPlayerExtras = 80;
// The ids from first to last are walked as one unbroken range in updateHighlights, both ends
// included.
constexpr int32_t kGearChildFirst = 91, kGearChildLast = 96;
// A blink period counts down from 0.6 s and is lit while less than 0.3 s is left, so the first
// half is dark and the second half lit.
constexpr float kBlinkOnBelow = 0.3f, kBlinkPeriod = 0.6f;
constexpr int kBlinkPeriods = 8;
// Energy at which a finished rest counts in restSteps; a rest broken off at 89 does not move the
// tutorial on.
constexpr float kEnergyRested = 90.0f;

sf::Vector2i tileOf(const DynamicMapObject& object) { return tileOfObject(object); }

// A null object stands on no tile, so callers may pass the guide before it exists.
bool onTile(const DynamicMapObject* object, TutorialTile tile) {
    if (!object) return false;
    const sf::Vector2i at = tileOf(*object);
    return at.x == tile.x && at.y == tile.y;
}

// All three items must be in the pack at the same moment; a missing member or inventory counts as
// not having them.
bool holdsSupplies(const Player* member) {
    return member && member->inventory && member->inventory->hasItemOfType(Tutorial::kAxe) &&
           member->inventory->hasItemOfType(Tutorial::kBiscuits) && member->inventory->hasItemOfType(Tutorial::kFlask);
}

// The two failures are kept apart because leftCampSteps prints a line for NoGrid alone. Both leave
// the caller's tile untouched.
enum class RouteTile { Found, NoGrid, Outside };

// The tile a route entry names: a grid index of the first listed sector, read under the list
// mutex since loader threads of other sectors may insert theirs.
RouteTile routeTile(WorldInstance& world, int32_t index, sf::Vector2i& tile) {
    // The lock covers the lookup and the copy of the coordinates. Callers get plain numbers and
    // give their move order after it is released.
    std::lock_guard<std::mutex> lock(world.sectorListMutex);
    const SSector* first = world.sectors.empty() ? nullptr : world.sectors.front();
    if (!first || !first->map || first->map->tiles.empty()) return RouteTile::NoGrid;
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index. A null slot in the grid counts as outside too.
    if (index < 0 || size_t(index) >= first->map->tiles.size() || !first->map->tiles[size_t(index)])
        return RouteTile::Outside;
    const SMapTile* found = first->map->tiles[size_t(index)];
    tile = sf::Vector2i(found->x, found->y);
    return RouteTile::Found;
}

} // namespace

Tutorial::Tutorial(StoryHost* game) : game(game) {}

// Turns a time stamp plus a delay, both in seconds, into the tick at which a step is due, with the
// fraction cut off: stamp 10.0 and delay 1.6 give 371.2, so tick 371. Most steps compare ticks
// with this for equality, and at 60 frames a second a tick value lasts two frames. A step that
// must not run twice therefore adds one to ticks itself or is held back by a flag.
int32_t Tutorial::stepTick(float stamp, float delay) { return int32_t((stamp + delay) * 32.0f); }

// The player's own character is the first in the party. The answer is null without a world party
// or with an empty one, so callers test it on each use.
Player* Tutorial::member() const {
    if (!game || !game->storyWorld().mapParty() || game->storyWorld().mapParty()->members.empty()) return nullptr;
    return game->storyWorld().mapParty()->members[0];
}

// The camp is remembered by id and looked up again on each call, so no pointer to it is kept
// between frames. Id 0 means the guide has not camped yet, and an object of another type under
// that id also gives null.
Camp* Tutorial::guideCamp() const {
    if (guideCampId == 0 || !game || !game->storyWorld().worldInstance()) return nullptr;
    return dynamic_cast<Camp*>(game->storyWorld().worldInstance()->staticObjectForID(guideCampId, false));
}

// Searched by id in the tutorial's root on each call; null until makeBanner has run.
gui::Widget* Tutorial::banner() const {
    if (!game || !game->windows()) return nullptr;
    gui::Widget* root = game->windows()->getRootWidget(STATE_TUTORIAL);
    return root ? root->getWidgetWithID(kBannerId, false) : nullptr;
}

// Relies on makeBanner adding the text as the image's first child; another widget put in front of
// it would make the cast fail or find the wrong text.
gui::Text* Tutorial::bannerText() const {
    gui::Widget* image = banner();
    if (!image || image->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<gui::Text*>(image->getChildAt(0));
}

// A guide between two tiles still counts as moving after its last waypoint is taken, which keeps
// new orders from cutting into a step.
bool Tutorial::guideMoving() const { return guide && (guide->hasWaypointsLeft() || guide->stepping); }

bool Tutorial::guideOn(TutorialTile tile) const { return onTile(guide, tile); }

// Fills the translated text with what follows the first blank of the member's name: "Anna Maria
// Berg" gives "Maria Berg", and "Anna" stays whole. Without a member the name is empty.
std::string Tutorial::withSurname(const std::string& key) const {
    const Player* m = member();
    std::string name = m && m->params ? std::string(m->params->name) : std::string();
    const size_t blank = name.find(' ');
    if (blank != std::string::npos) name = name.substr(blank + 1);
    return formatTranslated(key, "s", name.c_str());
}

// The number picks the text, so 4 shows tut_dlg_4. Steps that pass 0 seconds close the dialog
// themselves through hideDialog, the others pass its duration. dialogOpen is left alone here;
// callers set it when later steps have to wait.
void Tutorial::showDialog(int number, float seconds) {
    if (!game || !game->screenFlow()) return;
    game->screenFlow()->showTutorialDialog(translate("character_vuriri"), withSurname("tut_dlg_" + std::to_string(number)),
                                  seconds);
}

void Tutorial::hideDialog() {
    if (game && game->screenFlow()) game->screenFlow()->hideTutorialDialog();
}

void Tutorial::showInfo(const std::string& text, float delay) {
    if (game && game->storyWorld().mapNotices()) game->storyWorld().mapNotices()->showInfoMessage(text, delay);
}

// Callers set dialogOpen after this, and the page sliding out clears it again in onEventGUI. That
// is how the steps behind a page wait for the reader.
void Tutorial::showStoryText(const std::string& key) {
    std::printf("Tutorial: story page %s\n", key.c_str());
    if (game && game->screenFlow()) game->screenFlow()->showStoryText(translate(key), 0.0f);
}

void Tutorial::orderGuide(int tileX, int tileY) {
    if (guide && game && game->islandController()) game->islandController()->moveObjectTo(guide, tileX, tileY, kMoveFlags);
}

void Tutorial::findRoute(int route, TutorialTile from, TutorialTile to) {
    // Cleared before the search, so every failure below leaves an empty route, which
    // moveGuideAlongPath takes as nothing to walk.
    pathLength[route] = 0;
    PathFinder* finder = game ? game->storyWorld().paths() : nullptr;
    if (!finder) return;
    // Sized for the longest answer of the finder, not for a route slot, because the count can be
    // checked against kRouteCapacity only after the search has written its steps.
    int32_t steps[PathFinder::kMaxSteps] = {};
    const int count = finder->findPath(steps, from.x, from.y, to.x, to.y, guide, 1, 0);
    if (count <= 0 || count > kRouteCapacity) {
        // The guide walks only routes that fit a slot; without one it stays and the member
        // finds the way alone.
        std::printf("Tutorial: no route %d from (%d, %d) to (%d, %d) (%d steps)\n", route, from.x, from.y, to.x, to.y,
                    count);
        return;
    }
    std::copy(steps, steps + count, paths[route]);
    // The length is kept in one byte, so kRouteCapacity must not grow beyond 255.
    pathLength[route] = uint8_t(count);
}

void Tutorial::makeBanner() {
    // An existing banner ends the call, so running init again does not stack a second one on the
    // root.
    if (!game || !game->windows() || banner()) return;
    WindowKit* windows = game->windows();
    gui::Widget* root = windows->getRootWidget(STATE_TUTORIAL);
    if (!root) return;
    const int s = std::max(1, scaleFactor());
    const int width = int(windows->getScreenSize().x);
    SpriteRecord* sprite =
        game->storyWorld().sprites() ? game->storyWorld().sprites()->getSprite(IMAGE_NOTIFICATION_BG, SPRITES_GUI) : nullptr;
    // Centres a strip of 347 scaled pixels: at width 1280 and scale 1 the left edge is (1280 -
    // 347) / 2 = 466.
    gui::Image* image = windows->createImage((width - 250 * s - 97 * s) / 2, 0, sprite);
    image->id = kBannerId;
    gui::Text* text = windows->createStyledText(3, 0, sf::IntRect(18 * s, 3 * s, 200 * s, 10 * s), "", -1, 0);
    image->addWidget(text);
    // Starts hidden; updateObjectives shows it once there is an objective to name.
    image->setIsVisible(false);
    root->addWidget(image);
}

// --- Start and end ----------------------------------------------------------------------------

void Tutorial::init() {
    // Brings the step machine back to its start: no highlight, the start tick, no open dialog and
    // no step flags. This comes before the early returns, so a run that ends at once also leaves a
    // fresh state.
    std::printf("Tutorial::init()\n");
    blinkMode = 0;
    blinkCount = 0;
    blinkTimer = 0.0f;
    ticks = kStartTick;
    tickAccumulator = 0.0f;
    leftCampTime = 0.0f;
    dialogOpen = false;
    stepFlags = 0;
    if (!game) return;
    if (sourceMissing) {
        // Cleared before finish, so that the next init is not ended by the same mark.
        sourceMissing = false;
        std::printf("Tutorial: no island to play on\n");
        finish();
        return;
    }
    makeBanner();

    Party* party = game->storyWorld().mapParty();
    SpriteRecord* look =
        game->storyWorld().sprites() ? game->storyWorld().sprites()->getSprite(kGuideSpriteEntry, Player::kSpriteGroup) : nullptr;
    // The guide is added only to a party of exactly one. With more members the second one is taken
    // as the guide, so a repeated init reuses it, and any other party leaves the guide null and
    // most steps idle.
    guide = nullptr;
    if (party && party->members.size() == 1) {
        guide = party->addTutorialMember();
        guideCampId = 0;
        if (guide && guide->params) {
            // Takes away the on-map flag and adds the guide flag: 0x05 becomes 0x11. The guide
            // stays off the map until guideLeavesStartCamp sets the flag again.
            guide->params->flags = uint16_t((guide->params->flags & ~kMemberOnMap) | kMemberGuide);
            guide->params->appearance = kGuideAppearance;
        }
        if (game->islandController())
            for (size_t i = 0; i + 1 < std::size(tutorialmap::kStartTrail); ++i) {
                // Neighbouring points are joined in pairs, so five points would make four
                // stretches of trail.
                const TutorialTile a = tutorialmap::kStartTrail[i], b = tutorialmap::kStartTrail[i + 1];
                game->islandController()->markTrail(a.x, a.y, b.x, b.y, kStartTrailStage);
            }
    } else if (party && party->members.size() > 1) {
        guide = party->members[1];
    }
    if (guide && look) guide->sprites[0] = look;

    // Progress 1 means the guide has not yet been led along a route; leftCampSteps tests for this
    // value. Lengths of 0 mark the routes as not searched, and routes 1 and 2 get theirs when
    // their lessons begin.
    std::fill(std::begin(pathProgress), std::end(pathProgress), uint8_t(1));
    std::fill(std::begin(pathLength), std::end(pathLength), uint8_t(0));
    findRoute(0, tutorialmap::kCampExit, tutorialmap::kWaypoint1);
    std::printf("path_length[0] = %d\n", pathLength[0]);

    if (Viewport* viewport = game->storyWorld().mapViewport()) {
        const int s = std::max(1, scaleFactor());
        const sf::Vector2u size = game->windows() ? game->windows()->getScreenSize() : sf::Vector2u(0, 0);
        viewport->setSize(int(size.x), int(size.y));
        viewport->bounds = ViewportBounds{0, 0, 4096 * s, 4096 * s};
    }
}

void Tutorial::finish() {
    std::printf("Tutorial::finish()\n");
    // Set first, because goalSteps tests it before calling finish and would otherwise end the
    // tutorial again on a later frame.
    stepFlags |= TUTORIAL_FINISHED;
    if (!game) return;
    Party* party = game->storyWorld().mapParty();
    // The guide is the second member, as init set it up. The pointer to it is dropped further down
    // and must not be used after this.
    if (party && party->members.size() > 1) party->dismissMember(1);
    if (Player* m = member()) {
        // The member goes into the real game with full health and energy, in no camp or vessel,
        // and with the leader flag alone; whatever was gathered on the island is lost.
        m->stopMoving(true);
        if (m->params) {
            m->params->health = m->params->maxHealth;
            m->params->energy = m->params->maxEnergy;
            m->params->vesselID = -1;
            m->params->campID = -1;
            m->params->flagProgress = 0;
            m->params->flags = kMemberLeader;
        }
        if (m->inventory) m->inventory->clear();
        // Runs after the pack is emptied, so that the equipment is checked against what is left.
        m->validateEquipment();
    }
    // With no guide, update stops before the lesson steps, which use the pointer without testing
    // it.
    guide = nullptr;
    guideCampId = 0;
    game->enterTown(-2);
    if (WorldInstance* world = game->storyWorld().worldInstance()) {
        world->clear(true);
        // The island was one sector wide; the sea, its edges, its towns and the world map go by
        // the size the real world is made at.
        const GenerationArguments& made = world->generationArguments;
        if (made.width > 0 && made.height > 0) world->setWorldSize(made.width, made.height);
    }
    if (game->screenFlow()) game->screenFlow()->doScreenTransition(0, 0.0f, 0, 0.5f, 0.5f);
    // Undoes the switch made at the goal or after the rest, whichever was the last to take the
    // view from the player.
    if (game->storyWorld().mapViewport()) game->storyWorld().mapViewport()->userControllable = true;
}

// --- Events -----------------------------------------------------------------------------------

bool Tutorial::onEventSystem(const sf::Event& event) {
    // Releasing Backspace ends the tutorial at once, whatever step it is at.
    if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::BackSpace) finish();
    return true;
}

bool Tutorial::onEventGUI(const gui::Event& event) {
    if (event.type == gui::EVENT_BUTTON_CLICKED && event.source && hasStepFlag(TUTORIAL_PROMPT_SHOWN)) {
        // Only the prompt's own answer counts: a yes/no box a script opens later has the same
        // button ids.
        const int32_t id = event.source->getID();
        if (id == GUI_ID_YES || id == GUI_ID_NO) {
            dialogOpen = false;
            stepFlags &= ~uint32_t(TUTORIAL_PROMPT_SHOWN);
            if (id == GUI_ID_YES) {
                // This flag moves update from the introduction to the lessons, and playTime is the
                // moment their first delays count from.
                stepFlags |= TUTORIAL_PLAYING;
                playTime = now();
            } else {
                finish();
            }
        }
    } else if (event.type == gui::EVENT_PANEL_SLID_OUT) {
        // Frees the steps waiting on dialogOpen: the question after the first story page and the
        // ending after the second.
        dialogOpen = false;
        // After the rest the delays in restSteps count from the panel's leaving, not from its
        // opening, so a slow reader misses none of them.
        if (hasStepFlag(TUTORIAL_RESTED)) restedTime = now();
    }
    return true;
}

// Called with pixel positions for a moving object. It reacts to the member alone, compared by id,
// and does two things: it looks for a lesson when the moves run out, and it starts the ending at
// the goal.
void Tutorial::onPathStep(DynamicMapObject* object, int fromX, int fromY, int toX, int toY) {
    Player* m = member();
    if (!object || !m || object->id != m->id || object == guide) return;
    const int tileX = toX / kTileSize, tileY = toY / kTileSize;
    std::printf("Tutorial: the member steps onto %d, %d (%d moves left)\n", tileX, tileY, m->movesLeft);
    // The last move may be spent in the middle of a path, so the lesson is looked for here as well
    // as in onPathFinished.
    if (m->movesLeft <= 0) nextDialog();
    if (tileX != tutorialmap::kGoal.x || tileY != tutorialmap::kGoal.y || hasStepFlag(TUTORIAL_GOAL_REACHED)) return;
    // The member is at the goal; the guide comes up from the shore.
    std::printf("Tutorial: the member reached the goal\n");
    stepFlags |= TUTORIAL_GOAL_REACHED;
    if (guide) {
        // The guide's old walk has to end before it is moved, and the order comes last so that it
        // starts from the new place. Its arrival comes back through onPathFinished, which stamps
        // goalTime for goalSteps.
        guide->stopMoving(true);
        guide->setPosition(1232.0f, 560.0f);
        orderGuide(tutorialmap::kGoal.x, tutorialmap::kGoal.y);
    }
    if (Viewport* viewport = game->storyWorld().mapViewport()) {
        // The player cannot steer the view during the ending; finish gives it back.
        viewport->userControllable = false;
        if (game->windows()) {
            const sf::Vector2u size = game->windows()->getScreenSize();
            viewport->setSize(int(size.x), int(size.y));
        }
    }
    if (game->storyWorld().worldInstance()) game->storyWorld().worldInstance()->targetIndicatorShown = 0;
    if (game->windows()) game->windows()->closeAllWindows();
    if (game->storyWorld().worldInstance()) game->storyWorld().worldInstance()->drawNow();
}

void Tutorial::onPathFinished(DynamicMapObject* object, int arrivalAction, int targetId) {
    if (!object) return;
    if (object->id == kGuideId) {
        // The guide's first arrival is the one outside the start camp, and it is never taken for
        // the goal even if it happened there. Later arrivals count only on the goal tile, and only
        // once.
        if (!hasStepFlag(TUTORIAL_GUIDE_OUTSIDE)) {
            stepFlags |= TUTORIAL_GUIDE_OUTSIDE;
            std::printf("Tutorial: the guide waits outside the camp\n");
            if (game && game->islandController()) game->islandController()->refreshAvailableActions(false);
        } else if (onTile(object, tutorialmap::kGoal) && !hasStepFlag(TUTORIAL_GUIDE_AT_GOAL)) {
            stepFlags |= TUTORIAL_GUIDE_AT_GOAL;
            goalTime = now();
        }
        return;
    }
    Player* m = member();
    // The member coming to rest is the usual moment for a lesson or for the guide to lead on.
    if (m && object->id == m->id) nextDialog();
}

// --- The guide ----------------------------------------------------------------------------------

void Tutorial::moveGuideAlongPath(int route) {
    // Sends the guide one stretch further along a stored route. Nothing happens while it still
    // walks, when the route is empty or when its end has been reached, so callers may ask as often
    // as they like.
    if (route < 0 || route >= kRoutes || !guide || !game || !game->storyWorld().worldInstance()) return;
    const int length = pathLength[route];
    if (length == 0 || pathProgress[route] >= length - 1 || guideMoving()) return;
    Player* m = member();
    if (!m || !m->params) return;
    // The stretch is as long as the member can still walk; with no moves left, the agility stands
    // in for the next turn.
    const int step = m->movesLeft > 0 ? m->movesLeft : m->params->attributes[ATTRIBUTE_AGILITY];
    // Capped at the end of the route: with length 12, progress 1 and 5 moves it becomes 6, and
    // from 9 it stops at 11 instead of 14.
    pathProgress[route] = uint8_t(std::min(pathProgress[route] + std::max(step, 0), length - 1));
    // Routes are stored with the destination first, so progress counts from the back: with length
    // 12, progress 6 reads entry 5 and progress 11 reads entry 0, the destination.
    const int32_t index = paths[route][length - 1 - pathProgress[route]];
    sf::Vector2i target;
    if (routeTile(*game->storyWorld().worldInstance(), index, target) != RouteTile::Found) return;
    std::printf("Tutorial: the guide leads on to %d, %d\n", target.x, target.y);
    orderGuide(target.x, target.y);
}

// Puts the guide on the map beside the start camp and sends it to the exit. Its id must be set
// before it arrives, since onPathFinished knows the guide by kGuideId. The on-map flag also closes
// the second half of suppliesSteps, so the guide leaves once.
void Tutorial::guideLeavesStartCamp() {
    std::printf("vuriri leaves camp..\n");
    if (guide && guide->params) {
        guide->params->flags |= kMemberOnMap;
        guide->setPosition(336.0f, 944.0f);
        guide->maxMoves = kGuideMoves;
        guide->id = kGuideId;
        guide->params->appearance = kGuideAppearance;
        guide->newTurn();
        orderGuide(tutorialmap::kCampExit.x, tutorialmap::kCampExit.y);
    }
    if (game->storyWorld().sounds()) game->storyWorld().sounds()->playSound(kGuideLeavesSound, SOUND_BANK_EFFECTS);
    if (game->storyWorld().mapViewport()) game->storyWorld().mapViewport()->userControllable = true;
    if (game->islandController()) game->islandController()->refreshAvailableActions(false);
    // Moves past the tick that suppliesSteps tested, so the next frame does not match it again.
    ++ticks;
}

// Decides what happens when the member stops near the guide: it picks the current route, leads the
// guide on, and gives the lesson of a waypoint once. One step away is close enough for the guide
// to go on, but a lesson needs both on the same tile.
void Tutorial::nextDialog() {
    Player* m = member();
    if (!m || !guide || !game || !game->islandController()) return;
    const sf::Vector2i memberTile = tileOf(*m), guideTile = tileOf(*guide);
    // The finder answers 0 both for the same tile and for no route: only the same tile is
    // beside the guide.
    int distance = 0;
    if (memberTile != guideTile) {
        distance = game->islandController()->getPathLength(memberTile.x, memberTile.y, guideTile.x, guideTile.y, 1, false);
        if (distance == 0) return;
    }
    if (distance > 1) return;

    // After the rest route 2 is led until the third waypoint, and after the felling route 1;
    // before that it is route 0. Once waypoint 3 is reached the choice falls back to 1.
    const int route = hasStepFlag(TUTORIAL_RESTED) && !hasStepFlag(TUTORIAL_AT_WAYPOINT_3) ? 2
                      : hasStepFlag(TUTORIAL_TREE_FELLED)                                   ? 1
                                                                                            : 0;
    // The waypoint checks below look at where the guide stood before this order.
    moveGuideAlongPath(route);

    auto at = [&](TutorialTile tile) { return guideTile.x == tile.x && guideTile.y == tile.y; };
    const bool memberAtWaypoint1 = memberTile.x == tutorialmap::kWaypoint1.x && memberTile.y == tutorialmap::kWaypoint1.y;
    if (at(tutorialmap::kWaypoint1) || memberAtWaypoint1) {
        // The lesson is over for good after the felling: treeSteps clears the waypoint flag then,
        // so without the second test it would be given again.
        if (!hasStepFlag(TUTORIAL_AT_WAYPOINT_1) && !hasStepFlag(TUTORIAL_TREE_FELLED) && distance == 0) {
            std::printf("Tutorial: the lesson at waypoint 1\n");
            showDialog(9, 5.0f);
            stepFlags |= TUTORIAL_AT_WAYPOINT_1;
            showInfo(translate("tut_info_4"), 5.4f);
            // Mode 2 blinks the gear panel. The timer starts at 3.5 s and lights below 0.3 s, so
            // the first flash comes about 3.2 s after the dialog opens.
            blinkMode = 2;
            blinkTimer = 3.5f;
            blinkCount = 0;
        }
    } else if (at(tutorialmap::kWaypoint2) && !hasStepFlag(TUTORIAL_AT_WAYPOINT_2) && distance == 0) {
        std::printf("Tutorial: the lesson at waypoint 2\n");
        // guideCampSteps counts from here to the moment the guide makes camp.
        waypoint2Time = now();
        showDialog(10, 7.0f);
        showInfo(translate("tut_info_5"), 5.4f);
        stepFlags |= TUTORIAL_AT_WAYPOINT_2;
    } else if (at(tutorialmap::kWaypoint3) && distance == 0 && !hasStepFlag(TUTORIAL_AT_WAYPOINT_3)) {
        std::printf("Tutorial: the lesson at waypoint 3\n");
        waypoint3Time = now();
        stepFlags |= TUTORIAL_AT_WAYPOINT_3;
        showDialog(11, 6.0f);
        showInfo(translate("tut_info_6"), 5.1f);
    }
}

// --- The frame ----------------------------------------------------------------------------------

void Tutorial::update() {
    if (!game) return;
    // At most one tick a frame, and the remainder is dropped: at 60 frames a second the
    // counter runs at 30 ticks a second.
    tickAccumulator += game->storyWorld().situation().getFrameTime();
    if (tickAccumulator > kTickSeconds) {
        tickAccumulator = 0.0f;
        // Steps may add to ticks as well, so the counter can move by more than one in a frame.
        ++ticks;
    }
    // Comes before the steps, so the banner shows the state the last frame left.
    updateObjectives();
    if (!hasStepFlag(TUTORIAL_PLAYING))
        introductionSteps();
    else
        lessonStartSteps();
    // Has to stay above the guide test: its last step calls finish, which drops the guide, and the
    // lesson steps below would then use a null pointer.
    if (hasStepFlag(TUTORIAL_GUIDE_AT_GOAL)) goalSteps();
    if (!guide) return;
    suppliesSteps();
    leftCampSteps();
    treeSteps();
    guideCampSteps();
    restSteps();
    updateHighlights();
}

// Runs on fixed ticks rather than on stamps, since nothing the player does comes before it. At
// about 30 ticks a second the first dialog stands from tick 44 to 224, some 6 s. dialogOpen keeps
// the second frame of the same tick from opening a dialog twice.
void Tutorial::introductionSteps() {
    if (ticks == 44 && !dialogOpen) {
        showDialog(1, 0.0f);
        dialogOpen = true;
    }
    if (ticks == 224) {
        hideDialog();
        dialogOpen = false;
    }
    if (ticks == 243 && !dialogOpen) {
        showDialog(2, 0.0f);
        dialogOpen = true;
    }
    if (ticks == 454) {
        hideDialog();
        dialogOpen = false;
    }
    if (ticks == 460 && !dialogOpen) {
        showStoryText("tut_text_1");
        dialogOpen = true;
    }
    // Tested with "greater than" because the page before it closes whenever the reader is done,
    // perhaps long after tick 480. The prompt flag keeps the question from being asked again while
    // it waits for an answer.
    if (ticks > 480 && !dialogOpen && !hasStepFlag(TUTORIAL_PROMPT_SHOWN)) {
        stepFlags |= TUTORIAL_PROMPT_SHOWN;
        dialogOpen = true;
        std::printf("Tutorial: asking whether to play\n");
        if (game->storyWorld().mapNotices()) game->storyWorld().mapNotices()->showMessageBox(translate("tutorial_mode"), translate("play_tutorial_msg"), 1);
    }
}

// Used at the start of the lessons and again after the rest. The panels are filled after the HUD
// is built, and the flag at the end lets updateObjectives show its banner again.
void Tutorial::buildHud() {
    WindowKit* windows = game->windows();
    Player* m = member();
    if (windows) {
        game->hud()->buildHUD();
        if (game->hud()->experienceBar()) game->hud()->experienceBar()->setIsVisible(false);
        if (m) {
            game->storyWorld().mapNotices()->updatePlayerPanel(m);
            game->storyWorld().mapNotices()->updateInventorySpace(m->inventory);
        }
    }
    if (game->islandController()) game->islandController()->refreshAvailableActions(false);
    stepFlags |= TUTORIAL_HUD_SHOWN;
    std::printf("Tutorial: the HUD is shown\n");
}

void Tutorial::lessonStartSteps() {
    // With playTime at 20.0 dialog 3 opens at tick 691 and closes at 912, and the HUD follows at
    // 928. dialogOpen protects the opening from a repeat, while the other two steps add to ticks
    // for that.
    if (ticks == stepTick(playTime, 1.6f) && !dialogOpen) {
        showDialog(3, 0.0f);
        dialogOpen = true;
    }
    if (ticks == stepTick(playTime, 8.5f)) {
        hideDialog();
        dialogOpen = false;
        ++ticks;
    }
    if (ticks == stepTick(playTime, 9.0f)) {
        buildHud();
        const Player* m = member();
        showInfo(formatTranslated("tut_info_1", "s", m && m->params ? m->params->name : ""), 0.4f);
        ++ticks;
    }
}

void Tutorial::goalSteps() {
    Player* m = member();
    // One step of the ending runs per call. With goalTime at 50.0 the dialog comes at tick 1607,
    // the guide walks at 1830, the member follows at 1856, the screen changes at 1926 and the
    // story page opens at 1942.
    if (ticks == stepTick(goalTime, 0.22f)) {
        showDialog(4, 7.8f);
        ++ticks;
    } else if (ticks == stepTick(goalTime, 7.2f)) {
        orderGuide(tutorialmap::kEndPoint.x, tutorialmap::kEndPoint.y);
        ++ticks;
    } else if (ticks == stepTick(goalTime, 8.0f)) {
        if (m) {
            m->newTurn();
            // Written after newTurn, so that the new turn cannot replace the 5 moves meant for the
            // walk to the end point.
            m->movesLeft = 5;
            if (game->islandController()) game->islandController()->moveObjectTo(m, tutorialmap::kEndPoint.x, tutorialmap::kEndPoint.y, kMoveFlags);
        }
        ++ticks;
    } else if (ticks == stepTick(goalTime, 10.2f)) {
        if (game->screenFlow()) game->screenFlow()->doScreenTransition(2, 0.0f, 0, 0.5f, 0.5f);
        ++ticks;
    } else if (ticks == stepTick(goalTime, 10.7f)) {
        showStoryText("tut_text_2");
        dialogOpen = true;
        // Waits from 11.0 s on until the story page is gone, so this is no exact tick; the
        // finished flag keeps it from running twice.
        ++ticks;
    } else if (ticks >= stepTick(goalTime, 11.0f) && !dialogOpen && !hasStepFlag(TUTORIAL_FINISHED)) {
        finish();
        ++ticks;
    }
}

void Tutorial::suppliesSteps() {
    Player* m = member();
    const bool screenOpen = game->storyWorld().objectView() && game->storyWorld().objectView()->viewShown();
    // Waits for the object screen to close even when all three items are already in the pack, so
    // that the hint and the blinking are not hidden behind it.
    if (!hasStepFlag(TUTORIAL_SUPPLIES_TAKEN) && holdsSupplies(m) && !screenOpen) {
        stepFlags |= TUTORIAL_SUPPLIES_TAKEN;
        std::printf("Tutorial: the supplies are taken\n");
        suppliesTime = now();
        dialogOpen = false;
        showInfo(translate("tut_info_2"), 0.25f);
        // Mode 1 blinks the inventory panel. Its timer of 0.25 s is already below the lit limit,
        // so the first flash comes at once.
        blinkMode = 1;
        blinkTimer = 0.25f;
        blinkCount = 0;
    }
    // Ends here once the guide is on the map; the countdown below belongs to its departure.
    if (!hasStepFlag(TUTORIAL_SUPPLIES_TAKEN) || !guide->params || (guide->params->flags & kMemberOnMap)) return;
    bool messageOpen = false;
    if (game->windows())
        for (int root : {int(game->hostState()), int(GUI_ROOT_GLOBAL)})
            if (gui::Widget* widget = game->windows()->getRootWidget(root))
                messageOpen = messageOpen || widget->getWidgetWithID(GUI_ID_MESSAGE_WINDOW, false) != nullptr;
    // The guide waits until the player has looked at the pack and closed every window.
    if (screenOpen || messageOpen || !hasStepFlag(TUTORIAL_INVENTORY_CLOSED)) suppliesTime = now();
    if (ticks == stepTick(suppliesTime, 1.0f) && !dialogOpen) {
        showDialog(5, 0.0f);
        dialogOpen = true;
    }
    // Counted from the dialog's opening: with suppliesTime at 30.0 it opens at tick 992 and closes
    // at 1148, and the guide leaves at 1164.
    if (ticks == stepTick(suppliesTime + 1.0f, 4.9f)) {
        hideDialog();
        dialogOpen = false;
    }
    if (ticks == stepTick(suppliesTime + 1.0f, 5.4f)) guideLeavesStartCamp();
}

void Tutorial::leftCampSteps() {
    Player* m = member();
    if (!m || !m->params) return;
    // A campID of -1 means the member is in no camp, so the first time it is seen marks the way
    // out of the start camp.
    if (!hasStepFlag(TUTORIAL_LEFT_CAMP) && m->params->campID == -1) {
        stepFlags |= TUTORIAL_LEFT_CAMP;
        pathProgress[0] = 1;
        leftCampTime = now();
    }
    if (!hasStepFlag(TUTORIAL_LEFT_CAMP)) return;
    // Left out when the guide has already been led along route 0, because progress is then above
    // 1.
    if (ticks == stepTick(leftCampTime, 0.5f) && pathProgress[0] <= 1) {
        showDialog(6, 0.0f);
        ++ticks;
    } else if (ticks == stepTick(leftCampTime, 3.8f)) {
        hideDialog();
        dialogOpen = false;
    }
    // Due before the dialog closes at 3.8 s, though written after it. The order given below sets
    // the guide moving, which keeps the second frame of this tick from giving another.
    if (ticks != stepTick(leftCampTime, 1.8f) || guideMoving()) return;
    const int length = pathLength[0];
    if (length == 0) {
        std::printf("Tutorial: the guide has no route to lead along\n");
        return;
    }
    const sf::Vector2i guideTile = tileOf(*guide), memberTile = tileOf(*m);
    // The larger of the two axis distances, as a diagonal step covers one tile on both.
    const int distance = std::max(std::abs(guideTile.x - memberTile.x), std::abs(guideTile.y - memberTile.y));
    // A quick member far ahead would put the target before the route's first entry.
    const int progress = std::clamp(m->params->attributes[ATTRIBUTE_AGILITY] - distance, 1, std::max(1, length - 1));
    pathProgress[0] = uint8_t(progress);
    const int32_t index = paths[0][length - 1 - progress];
    if (!game->storyWorld().worldInstance()) return;
    sf::Vector2i target;
    const RouteTile found = routeTile(*game->storyWorld().worldInstance(), index, target);
    if (found == RouteTile::NoGrid) std::printf("no map data...  \n");
    if (found != RouteTile::Found) return;
    std::printf("\tto %d, %d\n", target.x, target.y);
    orderGuide(target.x, target.y);
}

void Tutorial::treeSteps() {
    if (hasStepFlag(TUTORIAL_AT_WAYPOINT_1) && !hasStepFlag(TUTORIAL_TREE_FELLED) && game->storyWorld().worldInstance()) {
        bool usedUp = false;
        for (TutorialTile tree : tutorialmap::kTrees) {
            const SMapTile* tile = game->storyWorld().worldInstance()->getTile(tree.x, tree.y);
            const MapObject* object = tile ? tile->objects[LAYER_SURFACE] : nullptr;
            // A stock below zero marks a tree as used up, and one such tree from the list is
            // enough.
            if (object && object->stateWords[stateword::kTreeStock] < 0) usedUp = true;
        }
        if (usedUp) {
            // The waypoint flag gives way to the felled flag, which stops this search and makes
            // nextDialog lead along route 1. That route is searched here, before the move 0.6 s
            // later needs it.
            stepFlags &= ~uint32_t(TUTORIAL_AT_WAYPOINT_1);
            stepFlags |= TUTORIAL_TREE_FELLED;
            std::printf("Tutorial: the tree is felled\n");
            treeFelledTime = now();
            findRoute(1, tutorialmap::kWaypoint1, tutorialmap::kWaypoint2);
            showDialog(6, 3.4f);
        }
    } else if (hasStepFlag(TUTORIAL_TREE_FELLED) && ticks == stepTick(treeFelledTime, 0.6f)) {
        // Added before the order, so the guide is not led two stretches on the two frames of one
        // tick.
        ++ticks;
        moveGuideAlongPath(1);
    }
}

void Tutorial::guideCampSteps() {
    if (hasStepFlag(TUTORIAL_AT_WAYPOINT_2) && ticks == stepTick(waypoint2Time, 3.5f)) {
        stepFlags |= TUTORIAL_GUIDE_CAMPED;
        std::printf("Tutorial: the guide camps at %d, %d\n", tutorialmap::kWaypoint2.x, tutorialmap::kWaypoint2.y);
        if (game->islandController())
            if (Camp* camp = game->islandController()->getOrCreateCampAt(tutorialmap::kWaypoint2.x, tutorialmap::kWaypoint2.y, guide)) {
                // The id is what guideCamp looks up later, for the berries, the objectives and the
                // guide's leaving.
                guideCampId = camp->id;
                camp->enter(guide);
            }
        if (game->storyWorld().sounds()) game->storyWorld().sounds()->playSound(kGuideCampsSound, SOUND_BANK_EFFECTS);
        ++ticks;
    }
    if (hasStepFlag(TUTORIAL_AT_WAYPOINT_2 | TUTORIAL_BERRIES_PICKED) && !hasStepFlag(TUTORIAL_BERRIES_STORED)) {
        const Camp* camp = guideCamp();
        // The berries must lie in the guide's camp; those in the member's own pack do not count.
        if (camp && camp->inventory.hasItemOfType(kBerries)) {
            berriesTime = now();
            // The banner stays hidden while this flag is clear; buildHud sets it again.
            stepFlags &= ~uint32_t(TUTORIAL_HUD_SHOWN);
            stepFlags |= TUTORIAL_BERRIES_STORED;
            std::printf("Tutorial: the berries are stored\n");
        }
    }
}

void Tutorial::restSteps() {
    if (!hasStepFlag(TUTORIAL_BERRIES_STORED)) return;
    Player* m = member();
    if (ticks == stepTick(berriesTime, 0.2f)) {
        if (game->islandController() && game->islandController()->isInventoryWindowOpen()) game->islandController()->toggleInventoryWindow();
        ++ticks;
        return;
    }
    if (ticks == stepTick(berriesTime, 0.7f)) {
        showDialog(7, 3.5f);
        showInfo(translate("tut_info_3"), 2.7f);
        ++ticks;
        return;
    }
    // A rest counts when it was the action before the present one and has brought the energy to 90
    // or more. The test is made on each frame and also guards the timed steps further down.
    if (!m || !m->params || m->action.actionState == ACTION_RESTING || m->action.previousActionState != ACTION_RESTING ||
        m->params->energy < kEnergyRested)
        return;
    if (!hasStepFlag(TUTORIAL_RESTED)) {
        stepFlags |= TUTORIAL_RESTED;
        std::printf("Tutorial: the member has rested\n");
        game->requestRelayout();
        if (game->storyWorld().mapViewport()) game->storyWorld().mapViewport()->userControllable = false;
        game->closeObjectScreen();
        showStoryText("tut_text_3");
        dialogOpen = true;
        // Nothing more may run now: restedTime is stamped only when the page slides out.
        return;
    }
    if (game->screenFlow() && game->screenFlow()->storyTextShown()) return;
    // With restedTime at 100.0 the HUD is rebuilt at tick 3225, dialog 8 opens at 3235, the object
    // screen closes at 3299 and the guide breaks camp at 3312.
    if (ticks == stepTick(restedTime, 0.8f)) {
        buildHud();
        ++ticks;
    }
    if (ticks == stepTick(restedTime, 1.1f)) {
        showDialog(8, 4.5f);
        ++ticks;
    }
    if (ticks == stepTick(restedTime, 3.1f)) {
        game->closeObjectScreen();
        ++ticks;
    }
    if (ticks == stepTick(restedTime, 3.5f)) {
        // The guide leaves the camp before it is placed on the map, and route 2 is searched before
        // the move along it, which would find an empty route otherwise.
        if (Camp* camp = guideCamp()) camp->leave(guide, false);
        if (guide->params) guide->params->campID = -1;
        guide->setPosition(560.0f, 464.0f);
        if (game->storyWorld().mapViewport()) game->storyWorld().mapViewport()->userControllable = true;
        ++ticks;
        findRoute(2, tutorialmap::kWaypoint2, tutorialmap::kWaypoint3);
        moveGuideAlongPath(2);
    }
}

// --- Banner and highlights --------------------------------------------------------------------

void Tutorial::updateObjectives() {
    gui::Widget* image = banner();
    if (!image || !game->windows()) return;
    WindowKit* windows = game->windows();
    // Hidden first, so each early return below leaves no old objective on the screen.
    image->setIsVisible(false);
    const int s = std::max(1, scaleFactor());
    const bool screenOpen = game->storyWorld().objectView() && game->storyWorld().objectView()->viewShown();
    // Sits below the top edge, or at the bottom while an object screen is open: at scale 2 and
    // height 720 that is y 38 or y 674.
    image->setY(screenOpen ? int(windows->getScreenSize().y) - 23 * s : 19 * s, true);
    const bool dialogShown = game->screenFlow()->tutorialDialogShown();
    if (!hasStepFlag(TUTORIAL_HUD_SHOWN) || dialogShown || !game->hud()->explorationHudShown()) return;

    const Player* m = member();
    const int32_t campId = m && m->params ? m->params->campID : -1;
    const Camp* camp = guideCamp();
    // The first condition that holds wins, so the order of the tests is part of their meaning: an
    // earlier objective hides the later ones. A null key leaves the banner hidden.
    const char* key = nullptr;
    if (!holdsSupplies(m) && !hasStepFlag(TUTORIAL_SUPPLIES_TAKEN))
        key = "tut_obj_1";
    else if (game->campsiteScreenShown())
        key = hasStepFlag(TUTORIAL_SUPPLIES_TAKEN) ? nullptr : "tut_obj_2";
    else if (hasStepFlag(TUTORIAL_GUIDE_OUTSIDE) && campId != -1 && (!camp || campId != camp->id))
        key = "tut_obj_4";
    else if (!hasStepFlag(TUTORIAL_GUIDE_OUTSIDE) && !hasStepFlag(TUTORIAL_INVENTORY_CLOSED))
        key = "tut_obj_3";
    else if (hasStepFlag(TUTORIAL_AT_WAYPOINT_1) && m && m->action.actionState != ACTION_CUTTING_FOREST)
        key = "tut_obj_5";
    else if (hasStepFlag(TUTORIAL_GUIDE_CAMPED | TUTORIAL_TREE_FELLED) && !hasStepFlag(TUTORIAL_BERRIES_PICKED))
        key = "tut_obj_6";
    else if (!hasStepFlag(TUTORIAL_RESTED) && camp && campId != camp->id)
        key = "tut_obj_7";
    else if (!hasStepFlag(TUTORIAL_RESTED) && camp && !hasStepFlag(TUTORIAL_BERRIES_STORED))
        key = "tut_obj_8";
    else if (!hasStepFlag(TUTORIAL_RESTED) && hasStepFlag(TUTORIAL_BERRIES_STORED))
        key = "tut_obj_9";
    else if (!hasStepFlag(TUTORIAL_GUIDE_AT_GOAL) && hasStepFlag(TUTORIAL_AT_WAYPOINT_3))
        key = "tut_obj_10";
    else if (!hasStepFlag(TUTORIAL_GUIDE_AT_GOAL) && guideMoving())
        key = "tut_obj_11";
    if (!key) return;
    if (gui::Text* text = bannerText()) text->setText(translate(key), 0);
    image->setIsVisible(true);
}

void Tutorial::updateHighlights() {
    bool blinkOn = false;
    // The countdown starts again at 0.6 s each time it drops below zero, and each restart is
    // counted. The first delay is counted as well, so a highlight flashes nine times before its
    // mode is cleared.
    if (blinkTimer >= 0.0f) {
        blinkTimer -= game->storyWorld().situation().getFrameTime();
        blinkOn = blinkTimer < kBlinkOnBelow;
        if (blinkTimer < 0.0f) {
            blinkTimer = kBlinkPeriod;
            ++blinkCount;
        }
    }
    if (blinkMode != 0 && blinkCount > kBlinkPeriods) blinkMode = 0;

    gui::Widget* root = game->windows() ? game->windows()->getRootWidget(game->hostState()) : nullptr;
    if (!root) return;
    // All children are switched first and single groups after, because the group calls make the
    // exceptions. A panel not yet taught shows just its label and its placeholder.
    auto highlight = [&](gui::Widget* panel, bool shown, int mode) {
        if (!panel) return;
        if (shown) {
            panel->setChildrenVisible(true);
            panel->setGroupVisible(kGroupPlaceholder, false);
            panel->setGroupVisible(kGroupBlinker, blinkMode == mode && blinkOn);
        } else {
            panel->setChildrenVisible(false);
            panel->setGroupVisible(kGroupGearLabel, true);
            panel->setGroupVisible(kGroupPlaceholder, true);
        }
    };
    highlight(root->getWidgetWithID(kInventoryPanel, true), hasStepFlag(TUTORIAL_SUPPLIES_TAKEN), 1);
    if (gui::Widget* gear = root->getWidgetWithID(kGearPanel, true)) {
        // Either flag is enough, since treeSteps clears the waypoint flag when it sets the felled
        // one; testing one alone would hide the gear again.
        highlight(gear, (stepFlags & (TUTORIAL_AT_WAYPOINT_1 | TUTORIAL_TREE_FELLED)) != 0, 2);
        // Comes after highlight, which makes all children of a shown panel visible, these
        // included.
        for (int32_t id = kGearChildFirst; id <= kGearChildLast; ++id)
            if (gui::Widget* child = gear->getWidgetWithID(id, true)) child->setIsVisible(false);
    }
    if (gui::Widget* panel = root->getWidgetWithID(kPlayerPanel, true)) {
        panel->setGroupVisible(kGroupPlayerExtras, false);
        panel->setGroupVisible(kGroupMemberButtons, false);
    }
    const Player* m = member();
    gui::Widget* endTurn = root->getWidgetWithID(kEndTurnButton, true);
    if (!endTurn || !m || !m->params) return;
    auto* caption = dynamic_cast<gui::Button*>(endTurn) ? dynamic_cast<gui::Text*>(static_cast<gui::Button*>(endTurn)->content)
                                                          : nullptr;
    // Outside a camp the turn can be ended, but not in the start camp before the member has first
    // left it. In a camp entered later the button keeps the state it had.
    if (m->params->campID == -1) {
        endTurn->setIsEnabled(true);
        if (caption) caption->colorIndex = 0;
    } else if (!hasStepFlag(TUTORIAL_LEFT_CAMP)) {
        endTurn->setIsEnabled(false);
        if (caption) caption->colorIndex = 2;
    }
}

} // namespace game
