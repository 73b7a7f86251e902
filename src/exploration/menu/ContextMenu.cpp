// The context action menu of the local map: what the selected member can do with the clicked
// tile and its objects, built by one row builder per group, and carrying out the chosen row.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/Seasons.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/PathArrivals.h"
#include "exploration/view/Sight.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/view/MapMemory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "story/Tutorial.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace contextmenu {

// Only a starting width: populate sets 60 * s on the list and later the width fitted to its rows.
constexpr int kListWidth = 280;
constexpr int kListVisibleRows = 6;
constexpr int kListStyle = 1;
constexpr int32_t kListTextColor = 3;
// The pointer under the menu: data/gui/detailed_window_arrow_down.png in the GUI image group.
// Pinned with its bottom centre at the point.
constexpr int32_t kPinOrigin = 7;
constexpr uint8_t kTitleAccessory = 3;

// Row ids.
constexpr int32_t kHeader = 0;
// These ids share one number space with the hash(...) ids of the cave rows. handleAction resolves
// the constants in its switch and the hashed ones in its default branch, so a new id has to differ
// from both kinds.
constexpr int32_t kMove = 1;
constexpr int32_t kSail = 2;
constexpr int32_t kEmbark = 5;
constexpr int32_t kEnter = 6;
constexpr int32_t kDisembark = 7;
constexpr int32_t kLeaveCamp = 8;
constexpr int32_t kTitle = 9;
constexpr int32_t kFillFlask = 10;
constexpr int32_t kDrink = 11;
constexpr int32_t kAttack = 12;
constexpr int32_t kClimb = 13;
constexpr int32_t kPickUpFlag = 14;
constexpr int32_t kSetUpCamp = 15;
constexpr int32_t kUseTool = 16;
constexpr int32_t kSwim = 17;
constexpr int32_t kExamine = 18;
// handleAction has no case for this id, so choosing the village title only closes the menu, unlike
// kTitle rows, which open an information window.
constexpr int32_t kVillageTitle = 9999;


// Feature bit of a puddle on the cave floor, and the herbs of a meadow.
constexpr uint32_t kCaveWater = FEATURE_CAVE_WATER;
constexpr uint32_t kHerbs = FEATURE_HEALING_HERBS | FEATURE_SPICES;

// Climbing needs the skill, this strength or a member in the water.
constexpr int kClimbStrength = 5;

// How the member steps out of what holds it (leaveContainerTo's mode).
constexpr int kLeaveCampsite = 1;
constexpr int kLeaveVessel = 2;

// The kind alone does not tell: a marker is a plain object whose marker state word holds
// kMarkerValue. Null gives false, so callers may pass an empty slot.
bool isMarker(const MapObject* object) {
    return object && object->kind == OBJECT_PLAIN && object->stateWords[stateword::kMarker] == kMarkerValue;
}

// One positive amount is enough; a tile with no yields, or with all of them used up, gives false.
bool hasYield(const SMapTile& tile) {
    for (const ResourceYield& yield : tile.yields)
        if (yield.amount > 0.0f) return true;
    return false;
}

// Gives null without a sprite manager or when the GUI group is too short to hold the arrow, which
// keeps the index within the group.
SpriteRecord* menuArrowSprite(const Game& game) {
    if (!game.spriteManager) return nullptr;
    const std::vector<SpriteRecord*>& sprites = game.spriteManager->groupSprites(SPRITES_GUI);
    return size_t(IMAGE_DETAIL_ARROW_DOWN) < sprites.size() ? sprites[size_t(IMAGE_DETAIL_ARROW_DOWN)] : nullptr;
}

// Also false when there is no tutorial object, so callers that want to allow something outside the
// tutorial must test for the tutorial state first, as leaveAllowed does.
bool hasTutorialFlag(const Game& game, uint32_t flag) { return game.tutorial && game.tutorial->hasStepFlag(flag); }

// What the rows are decided from: the member, its tile and the clicked tile.
struct Facts {
    bool tutorial = false;
    bool inCave = false;
    // The member's tile in whole tiles, from its position at 32 units a tile: a position of 100
    // lies on tile 3.
    int mtx = 0, mty = 0;
    bool onVessel = false;
    bool inCamp = false;
    bool swimming = false;
    bool land = false;
    bool winter = false;
    // Land in any season, and water too in winter.
    bool walkable = false;
    bool sameTile = false;
    // Whether a single step joins the clicked tile and the member's; disembarking requires it,
    // whereas walking requires a route.
    bool neighbour = false;
    bool isVillage = false;
    bool stump = false;
    // True for a tile without a tree and for one with a stump, so a stump does not block moving,
    // camping or stepping ashore.
    bool noStandingTree = true;
    bool campHere = false;
    // Type of the item selected in the inventory; stays 0 when the member has no inventory. Most
    // tool rows appear only when the fitting tool is already selected.
    int tool = 0;
    bool hasFlask = false;
    bool leaveAllowed = false;
    bool idle = false;
    // A route of at least one step was found, or the tile is the member's own, for which no walk
    // is needed.
    bool reachable = false;
    // Aboard, in a campsite or in the water: no work with tools or hands.
    bool free() const { return !onVessel && !inCamp && !swimming; }
};

// Collects the rows of one menu: titles and ids side by side.
class MenuRows {
public:
    // Holds references only, so it must not outlive the list's data source or the id vector. Every
    // method appends exactly one item and one id: handleAction looks up the id by row number, and
    // an item added past this class would shift all later rows to the wrong action.
    MenuRows(gui::ListDataSource& source, std::vector<int32_t>& ids) : source(source), ids(ids) {}

    void action(const std::string& key, int32_t id) {
        source.addItem(translate(key), 0);
        ids.push_back(id);
    }
    // The integer value is the row's position in menu.objects, from which handleAction finds the
    // object. Rows that act on the tile alone pass 0, and their cases ignore the object.
    void action(const std::string& key, int32_t iValue, int32_t id) {
        source.addItemIVal(translate(key), iValue, 0);
        ids.push_back(id);
    }
    // A value of -1 marks a title for the tile itself: handleAction then finds no object and shows
    // the tile's inspection window.
    void title(const std::string& key, int32_t iValue, int32_t id) {
        gui::ListDataItem* item = source.addItemIVal(translate(key), iValue, 0);
        item->accessoryType = kTitleAccessory;
        ids.push_back(id);
    }
    // Must be the first row added. It takes index 0, and populate counts on it when it treats
    // fewer than two ids as an empty menu.
    void header() {
        gui::ListDataItem* item = source.addItem("Actions", 0);
        item->special = gui::kHeaderRow;
        ids.push_back(kHeader);
    }

private:
    gui::ListDataSource& source;
    std::vector<int32_t>& ids;
};


// The rows, in the order of their groups. In a cave only the cave's own rows.
void addCaveRows(ContextMenu& menu, Logic& logic, const Facts& f, MenuRows& rows, const Player& member) {
    if (f.free()) {
        const uint16_t flags = menu.tile->flags;
        // Both flags are needed: the shaft marks the way out, but only a floor tile can be used as
        // one.
        if ((flags & TILE_CAVE_FLOOR) && (flags & TILE_LIGHT_SHAFT)) rows.action("ctx_action_exit_cave", hash("exitCave"));
        // A tile without the floor flag counts as wall and can be dug only with the pickaxe
        // selected.
        if (f.tool == ITEM_TYPE_PICKAXE && !(flags & TILE_CAVE_FLOOR)) {
            rows.action("ctx_action_excavate_wall", hash("digOut"));
            menu.tool = ITEM_TYPE_PICKAXE;
        }
        // A stalagmite blocks the floor and can be cleared with or without a pickaxe. The title is
        // the same, but the id and the remembered tool differ, so the bare-handed way reaches
        // useToolOnTile with tool 0.
        const MapObject* caveObject = menu.tile->objects[LAYER_CAVE];
        if ((flags & TILE_CAVE_FLOOR) && caveObject && caveObject->kind == OBJECT_STALAGMITE) {
            if (f.tool == ITEM_TYPE_PICKAXE) {
                rows.action("ctx_action_clear_way", hash("digOut"));
                menu.tool = ITEM_TYPE_PICKAXE;
            } else {
                rows.action("ctx_action_clear_way", hash("lemmeSmash"));
                menu.tool = 0;
            }
        }
        // Drinking needs no flask, so a member without one still gets that row.
        if (menu.tile->features & kCaveWater) {
            if (f.hasFlask) rows.action("action_fill_up_flask", kFillFlask);
            rows.action("action_drink", kDrink);
        }
        for (size_t i = 0; i < menu.objects.size(); ++i) {
            const MapObject* object = menu.objects[i];
            const int32_t index = int32_t(i);
            if (!object) continue;
            if (object->kind == OBJECT_MOSSY_ROCK) {
                rows.title("ctx_object_mossy_rock", index, kTitle);
            } else if (f.reachable && isMarker(object)) {
                rows.action("ctx_action_pick_up_flag", index, kPickUpFlag);
            } else if (object->kind == OBJECT_CAMP) {
                rows.title("ctx_object_campsite", index, kTitle);
                rows.action("ctx_action_enter", index, kEnter);
            }
        }
        if (hasYield(*menu.tile)) rows.title("ctx_tile_cavefloor", -1, kTitle);
    }
}

// Moving: sailing on, walking to, setting up a camp.
void addMoveRows(ContextMenu& menu, Logic& logic, const Facts& f, MenuRows& rows, const Player& member) {
    if (f.onVessel) {
        // Sailing needs open water: no land, no winter, and no object at the clicked point, which
        // also leaves the click on the vessel's own tile without a sail row.
        if (!f.land && !f.winter && menu.objects.empty() && !f.sameTile) {
            rows.action("ctx_action_sail_to", kSail);
            if (!f.tutorial) rows.action("action_swim", kSwim);
        }
    } else if (!f.inCamp && f.walkable && f.noStandingTree && !f.isVillage && f.idle && f.reachable) {
        // On the member's own tile the move row is left out, but a camp can still be offered,
        // since that tile counts as reachable with a route of length 0.
        if (!f.sameTile) rows.action("ctx_action_move_to", kMove);
        if (!f.campHere && logic.movement.isTileWalkable(logic, menu.tile)) rows.action("ctx_action_set_up_camp", kSetUpCamp);
    }
}

// Climbing up or down to a neighbouring height.
void addClimbRows(ContextMenu& menu, Logic& logic, const Facts& f, MenuRows& rows, const Player& member) {
    if (!f.tutorial && !f.inCamp && !f.onVessel && logic.sight.canClimb(logic, menu.tile)) {
        const SMapTile* own = logic.sight.tileUnderSelected(logic);
        // Equal heights read as down: from height 3 to a tile of height 3 or 2 the row says climb
        // down, from 2 to 3 it says climb up. Without an own tile it says climb up.
        const bool down = own && own->height >= menu.tile->height;
        rows.action(down ? "ctx_action_climb_down" : "ctx_action_climb_up", kClimb);
    }
}

// The herbs of a meadow.
void addHerbRows(ContextMenu& menu, Logic& logic, const Facts& f, MenuRows& rows, const Player& member) {
    // Either herb is enough for the title, but the tile must be explored and not hidden, so the
    // menu does not give away herbs the player has yet to discover.
    if (f.reachable && (menu.tile->features & kHerbs) && (menu.tile->flags & TILE_EXPLORED) &&
        !(menu.tile->flags & TILE_HIDDEN))
        rows.title("ctx_tile_meadow", -1, kTitle);
}

// Leaving a vessel or a campsite.
void addLeaveRows(ContextMenu& menu, Logic& logic, const Facts& f, MenuRows& rows, const Player& member) {
    // A vessel is left for a neighbouring tile that can be stood on, without asking for a route,
    // because populate searches none from a vessel onto land.
    if (f.onVessel && !f.sameTile && f.neighbour && f.noStandingTree && !f.isVillage && f.walkable) {
        rows.action("action_disembark", 0, kDisembark);
    } else if (f.reachable && f.inCamp) {
        // Leaving a campsite for another tile costs movement, so at least one move must be left.
        // The direct step is checked here as well, because a longer route alone would not do.
        if (logic.movement.canStepBetween(logic, menu.tileX, menu.tileY, f.mtx, f.mty, true) && f.noStandingTree && !f.isVillage &&
            f.walkable && f.leaveAllowed && !f.sameTile && member.movesLeft >= 1)
            rows.action("ctx_action_leave_to", 0, kLeaveCamp);
    }
}

// The objects on the tile, each with its title and what can be done with it. True when a
// ship is among them.
bool addObjectRows(ContextMenu& menu, Logic& logic, const Facts& f, MenuRows& rows, const Player& member) {
    // Reported back so that addWaterRows offers no swimming, drinking or fishing on a water tile
    // where the ship was clicked.
    bool shipListed = false;
    for (size_t i = 0; i < menu.objects.size(); ++i) {
        MapObject* object = menu.objects[i];
        // Null entries are skipped but still counted, so the index stays the position in
        // menu.objects that handleAction uses.
        const int32_t index = int32_t(i);
        if (!object) continue;
        if (object->kind == OBJECT_TREE) {
            // The title comes before the reach test: a forest out of reach can still be inspected,
            // while working on it needs a route and a member that is free.
            rows.title("ctx_tile_forest", index, kTitle);
            if (f.reachable && f.free()) {
                // Axe for a standing tree, shovel for a stump; any other pairing gives the title
                // alone. menu.tool keeps the choice for handleAction.
                if (!f.stump && f.tool == ITEM_TYPE_AXE) {
                    rows.action("ctx_action_cut_down", index, kUseTool);
                    menu.tool = ITEM_TYPE_AXE;
                } else if (f.stump && f.tool == ITEM_TYPE_SHOVEL) {
                    rows.action("ctx_action_remove_stump", index, kUseTool);
                    menu.tool = ITEM_TYPE_SHOVEL;
                }
            }
            continue;
        }
        if (object->kind == OBJECT_SHIP) {
            rows.title("ctx_object_chatellin", index, kTitle);
            // Offered without the reach test, because the ship stands on water where a walking
            // route may not end; approachObject takes care of getting there.
            if (!f.onVessel && !f.inCamp) rows.action("ctx_action_embark", index, kEmbark);
            shipListed = true;
            continue;
        }
        // Trees and ships are dealt with above; the objects below get rows only when the member
        // can get to the tile.
        if (!f.reachable) continue;
        switch (object->kind) {
        case OBJECT_VILLAGE: rows.title("ctx_object_village", index, kVillageTitle); break;
        case OBJECT_TEMPLE: rows.action("ctx_action_enter", index, kEnter); break;
        case OBJECT_ROCK: rows.title("ctx_object_stone", index, kTitle); break;
        case OBJECT_CAMP:
            rows.title("ctx_object_campsite", index, kTitle);
            // A member outside may enter any campsite. One already in a camp or aboard gets no
            // entry row, and may leave only if this is the very camp it belongs to, matched by id.
            if (!f.inCamp && !f.onVessel)
                rows.action("ctx_action_enter", index, kEnter);
            else if (object->id == member.params->campID && f.leaveAllowed)
                rows.action("ctx_action_leave", 0, kLeaveCamp);
            break;
        case OBJECT_BUSH:
            rows.title("ctx_object_bush", index, kTitle);
            if (f.tool == ITEM_TYPE_SHOVEL && f.free()) {
                rows.action("ctx_action_dig_out", index, kUseTool);
                menu.tool = ITEM_TYPE_SHOVEL;
            }
            break;
        case OBJECT_ANIMAL: {
            rows.title("ctx_object_animal", index, kTitle);
            const auto* animal = dynamic_cast<const Animal*>(object);
            // A carcass keeps its title but loses the attack row.
            if (!animal || !animal->isDead()) rows.action("ctx_action_attack", index, kAttack);
            break;
        }
        case OBJECT_GUARDIAN_EYE: rows.action("ctx_action_examine_object", index, kExamine); break;
        case OBJECT_PLAIN:
            if (isMarker(object) && f.free()) rows.action("ctx_action_pick_up_flag", index, kPickUpFlag);
            break;
        default: break;
        }
    }
    return shipListed;
}

// Water and cave entrances.
void addWaterRows(ContextMenu& menu, Logic& logic, const Facts& f, MenuRows& rows, const Player& member, bool shipListed) {
    // Leaving the water is a climb: the row carries kClimb, and handleAction lets a swimmer climb
    // whatever its skill or strength. On a water tile it adds nothing.
    auto exitWater = [&] {
        if (f.land) rows.action("ctx_action_exit_water", 0, kClimb);
    };
    if (f.inCamp || f.onVessel) {
        if (f.swimming) exitWater();
    } else {
        // Set once the open-water rows were handled; it then suppresses both the exit row and the
        // cave entrance below.
        bool done = false;
        if (!f.land && !shipListed) {
            // In winter water counts as ice unless the tile has the obstacle flag. Ice gets one
            // row at most, breaking it with a pickaxe; flagged winter tiles are treated like
            // summer water, with fishing named ice fishing.
            if (!f.winter || (menu.tile->flags & TILE_OBSTACLE)) {
                if (f.swimming) {
                    rows.action("ctx_action_swim_to", kMove);
                } else {
                    if (!f.tutorial) rows.action("action_swim", kSwim);
                    if (f.hasFlask) rows.action("action_fill_up_flask", kFillFlask);
                    rows.action("action_drink", kDrink);
                    if (f.tool == ITEM_TYPE_FISHING_ROD) {
                        rows.action(f.winter ? "ctx_action_ice_fish" : "ctx_action_fish", 0, kUseTool);
                        menu.tool = ITEM_TYPE_FISHING_ROD;
                    }
                }
                done = true;
            } else if (f.tool == ITEM_TYPE_PICKAXE && !f.swimming) {
                rows.action("ctx_action_break_ice", 0, kUseTool);
                menu.tool = ITEM_TYPE_PICKAXE;
            }
        }
        if (!done && f.swimming) {
            exitWater();
        } else if (!done && f.land && (menu.tile->flags & TILE_CAVE_FLOOR)) {
            // On the surface these flags mark an entrance below the land. A full shaft can be
            // entered at once; a small one must first be widened, which takes the shovel.
            if (menu.tile->flags & TILE_LIGHT_SHAFT) {
                rows.action("ctx_action_enter_cave", 0, hash("enterCave"));
            } else if ((menu.tile->flags & TILE_SMALL_LIGHT_SHAFT) && f.tool == ITEM_TYPE_SHOVEL) {
                rows.action("ctx_expand_cave_entrance", 0, hash("expandCaveEnt"));
                menu.tool = ITEM_TYPE_SHOVEL;
            }
        }
    }
}

} // namespace contextmenu
} // namespace

// Works in a fixed order: checks, clicked tile, window, facts, route, rows, then size and
// position. The row builders read tile, objects and the facts, so these must be complete before
// the first builder runs. The window is created before it is known whether there are rows, and is
// discarded if there are none.
void ContextMenu::populate(Logic& logic, sf::Vector2i mouse) {
    Game* game = logic.game;
    using namespace contextmenu;
    std::printf("populateContextSensitiveActionMenu\n");
    if (!game) return;
    Facts f;
    f.tutorial = game->state == STATE_TUTORIAL;
    // In the tutorial no menu opens until the step flag for the HUD is set.
    if (f.tutorial && !hasTutorialFlag(*game, TUTORIAL_HUD_SHOWN)) return;

    WorldInstance* world = logic.getWorld();
    Viewport* viewport = logic.getViewport();
    Party* party = logic.getParty();
    Player* member = party ? party->getSelectedPlayer() : nullptr;
    WindowKit* windows = game->windows();
    if (!world || !viewport || !member || !member->params || !windows) return;
    if (member->isDead()) return; // the dead take no orders
    const SPlayerParameters& params = *member->params;

    const int s = scaleFactor();
    const int vx = viewport->view.left, vy = viewport->view.top;
    // Screen pixels plus the view's offset, divided by the size of a drawn tile. With s = 2, a
    // mouse x of 100 and a view offset of 540, 640 / 64 gives tile 10.
    tileX = (mouse.x + vx) / (32 * s);
    tileY = (mouse.y + vy) / (32 * s);
    tile = world->getTile(tileX, tileY);
    if (!tile) {
        std::printf("NULL tile at %d %d\n", tileX, tileY);
        return;
    }
    f.inCave = (params.flags & MEMBER_IN_CAVE) != 0;
    // Outside caves, a tile whose entry in the member's map memory is 0 gets no menu. The ids and
    // the tile are cleared so that nothing of a previous menu can be chosen.
    if (!f.inCave && member->mapMemory && member->mapMemory->get(tileX, tileY) == 0) {
        entryIds.clear();
        tile = nullptr;
        return;
    }
    entryIds.clear();
    pathLength = 0;
    // Looked up by the mouse position rather than the tile. The order of this vector is what the
    // rows' integer values refer to, so it must not change while the menu is open.
    objects = logic.registry.getObjectsAt(logic, mouse.x, mouse.y);
    tool = 0;

    // The window, its list and the pointer under it.
    gui::Window* window = windows->createWindow(sf::IntRect(0, 0, 0, 0), 0, "", -1);
    window->id = 0;
    // The GUI owns the menu through its root: its deletion pass frees it once it is closed.
    if (gui::Widget* root = windows->getRootWidget(-1)) root->addWidget(window);
    menuWindow = window;
    gui::List* list = windows->createList(4 * s, 6 * s, kListWidth, kListVisibleRows, nullptr, kListStyle);
    menuList = list;
    list->separators = false;
    list->showSelection = false;
    list->textColor = kListTextColor;
    list->rowHeight = 13 - s;
    // Provisional, for six rows: with s = 2 this is 2 * 11 * 6 + 4 = 136. It is set again once the
    // number of rows is known.
    list->setHeight(s * (13 - s) * kListVisibleRows + 2 * s, true);
    list->id = ContextMenu::kContextListId;
    list->setWidth(60 * s, true);
    list->sounds = false;
    window->addWidget(list);
    gui::Image* arrow = windows->createImage(0, 0, menuArrowSprite(*game));
    window->addWidget(arrow);

    // The facts.
    const sf::Vector2f at = party->getSelectedPosition(member);
    f.mtx = int(at.x) / 32;
    f.mty = int(at.y) / 32;
    f.onVessel = params.vesselID != -1;
    f.inCamp = params.campID != -1;
    f.swimming = member->swimming != 0;
    f.land = tile->land == 1;
    f.winter = game->season == kSeasonWinter;
    f.walkable = f.land || f.winter;
    f.sameTile = tileX == f.mtx && tileY == f.mty;
    f.neighbour = logic.movement.canStepBetween(logic, tileX, tileY, f.mtx, f.mty, false);
    const MapObject* surf = tile->objects[LAYER_SURFACE];
    f.isVillage = surf && surf->kind == OBJECT_VILLAGE;
    const bool treeHere = surf && surf->kind == OBJECT_TREE;
    // A tree whose stock word is -1 has been felled and counts as a stump.
    f.stump = treeHere && surf->stateWords[stateword::kTreeStock] == -1;
    f.noStandingTree = !treeHere || f.stump;
    for (const MapObject* object : objects)
        if (object && object->kind == OBJECT_CAMP) f.campHere = true;
    if (member->inventory) {
        f.tool = member->inventory->getSelectedItemType();
        f.hasFlask = member->inventory->hasItemOfType(ITEM_TYPE_FLASK);
    }
    // Outside the tutorial leaving is always allowed; within it, only once the step flag for going
    // outside is set.
    f.leaveAllowed = !f.tutorial || hasTutorialFlag(*game, TUTORIAL_GUIDE_OUTSIDE);
    f.idle = member->action.actionState == 0;

    // The route, which the move rows reuse. A vessel or a swimmer has no route onto land.
    bool search = true;
    int kind = f.inCave ? MOVE_CAVE : MOVE_WALK;
    if (f.onVessel || f.swimming) {
        // With no search pathLength stays 0, so land is unreachable for a vessel or a swimmer,
        // unless it is the member's own tile. Leaving is then left to the disembark and exit-water
        // rows.
        search = !f.land;
        kind = MOVE_SAIL;
    }
    if (search && game->pathFinder) {
        PathFinder& finder = *game->pathFinder;
        // The route may end on a blocked tile (a tree, a rock, a campsite): only that flag is
        // lifted, and only for this search.
        finder.withFlagLifted(tile->x, tile->y, NODE_BLOCKED, [&] {
            pathLength = finder.findPath(path, f.mtx, f.mty, tile->x, tile->y, member, kind, 1);
        });
        // Kept with the route because its nodes are meaningful only for the grid position they
        // were found on; handleAction compares the two before reusing the route.
        pathOrigin = {finder.originX, finder.originY};
    }
    f.reachable = pathLength >= 1 || f.sameTile;

    MenuRows rows(*list->getDataSource(), entryIds);
    rows.header();
    if (f.inCave) {
        addCaveRows(*this, logic, f, rows, *member);
    } else {
        addMoveRows(*this, logic, f, rows, *member);
        addClimbRows(*this, logic, f, rows, *member);
        addHerbRows(*this, logic, f, rows, *member);
        addLeaveRows(*this, logic, f, rows, *member);
        // Must run before the water rows, which depend on whether a ship was listed.
        const bool shipListed = addObjectRows(*this, logic, f, rows, *member);
        addWaterRows(*this, logic, f, rows, *member, shipListed);
    }

    // Showing.
    if (entryIds.size() < 2) {
        windows->scheduleForDeletion(window);
        menuWindow = nullptr;
        menuList = nullptr;
        return;
    }
    const int n = int(entryIds.size());
    list->visibleRows = n;
    // Now for the real number of rows: with s = 2 and four rows, 2 * 11 * 4 + 4 = 92. fitToContent
    // then measures the list, and the window is made larger than the result to leave a margin and
    // room for the arrow.
    list->setHeight(s * (13 - s) * n + 2 * s, true);
    const sf::Vector2i fit = list->fitToContent();
    list->setWidth(fit.x + 10 * s, true);
    list->setHeight(fit.y, true);
    window->setWidth(fit.x + 18 * s, true);
    window->setHeight(fit.y + 13 * s, true);
    arrow->setPosition(window->getWidth() / 2 - 6 * s, window->getHeight() - 4 * s, false);
    if (game->soundManager) game->soundManager->playSound(UI_SOUND_LIST_SELECTION, SOUND_BANK_INTERFACE);
    // Guards the divisions below against a scale of zero.
    const int k = viewport->scale > 0 ? viewport->scale : 1;
    // Back from screen to world position: the view offset is divided as a double, the mouse in
    // whole numbers, and the sum is cut. With vx = 301, k = 2, s = 2 and mouse.x = 101, 150.5 + 2
    // + 50 gives 202.
    const int px = int(double(vx) / k + s + mouse.x / k);
    const int py = int(double(vy) / k + 6 * s + mouse.y / k);
    // Pinned about the clicked tile: the menu closes when the tile's sector leaves the world.
    world->pinWidgetToPosition(window, px, py, kPinOrigin, nullptr, tile);
}

// Carries out the row and then closes the menu, whatever the outcome; the result is true even when
// nothing could be done. If the member is missing or has died since the menu opened, only the
// closing takes place.
bool ContextMenu::handleAction(Logic& logic, unsigned rowIndex) {
    Game* game = logic.game;
    using namespace contextmenu;
    // A row outside the list is taken for the header, which has no action.
    const int32_t id = rowIndex < entryIds.size() ? entryIds[rowIndex] : kHeader;
    std::printf("handleContextAction = %d\n", id);

    Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
    WorldInstance* world = logic.getWorld();
    if (member && member->params && world && !member->isDead()) {
        const int x = tileX, y = tileY;
        // Tiles are numbered row by row: on a world 100 wide, tile (5, 3) is 305. Arrival actions
        // that concern a tile receive this number.
        const int32_t tileIndex = x + y * int32_t(world->width);
        // The row's object: the one its integer value indexes, if the list still stands.
        MapObject* object = nullptr;
        // The GUI can delete the list on its own, so the pointer is checked for life before it is
        // followed. A value outside objects, such as the -1 of tile titles, leaves object null.
        if (menuList && isScriptObjectLive(menuList, ScriptObjectKind::Widget) && menuList->getDataSource())
            if (const gui::ListDataItem* item = menuList->getDataSource()->getItemAtIndex(int(rowIndex)))
                if (item->iValue1 >= 0 && size_t(item->iValue1) < objects.size()) object = objects[size_t(item->iValue1)];
        // The arrival action is carried out at once when nothing is left to walk.
        auto arrive = [&](int action, int32_t target) { logic.movement.arriveNowOrLater(logic, member, action, target); };
        auto message = [&](const char* key) {
            if (game->mapNotices()) game->mapNotices()->showInfoMessage(translate(key), Logic::kMessageDelay);
        };

        switch (id) {
        case kMove:
        case kSail: {
            // A grid adopted since the menu opened numbers its nodes anew: search again.
            const PathFinder* finder = game->pathFinder;
            const bool fresh = finder && sf::Vector2i(finder->originX, finder->originY) == pathOrigin;
            logic.movement.orderMove(logic, x, y, id == kSail, fresh ? path : nullptr, fresh ? pathLength : 0);
            break;
        }
        case kEmbark:
        case kEnter:
            // Null stands for the selected member, which walks there and boards or enters on
            // arrival.
            if (object) logic.approachObject(object, nullptr);
            break;
        case kDisembark: logic.leaveContainerTo(x, y, kLeaveVessel); break;
        case kLeaveCamp:
            // In the tutorial the member stays in the camp, with a message, until the supplies
            // have been taken.
            if (game->state == STATE_TUTORIAL && !hasTutorialFlag(*game, TUTORIAL_SUPPLIES_TAKEN))
                message("tut_take_all_stuff");
            else
                logic.leaveContainerTo(x, y, kLeaveCampsite);
            break;
        case kTitle:
            if (game->soundManager) game->soundManager->playSound(UI_SOUND_PAGE, SOUND_BANK_INTERFACE);
            if (object)
                logic.showObjectInfo(object, tile);
            else
                logic.showInspectionWindow(nullptr, tile);
            break;
        case kFillFlask:
        case kDrink:
        case kSwim: {
            if (id == kSwim && member->params->vesselID != -1) {
                // From a vessel the member goes straight into the water.
                arrive(ARRIVE_SWIM, tileIndex);
                break;
            }
            // In winter and at a cave puddle the member walks onto the tile itself; otherwise the
            // move is ordered without that flag.
            const bool onto = game->season == kSeasonWinter || (tile && (tile->features & kCaveWater));
            // The walk is ordered before the arrival action, because arrive decides by what is
            // left to walk whether to act now or later.
            logic.moveObjectTo(member, x, y, onto ? Movement::MOVE_ONTO_TARGET : 0);
            if (id == kFillFlask) arrive(ARRIVE_FILL_FLASK, -1);
            else if (id == kDrink) arrive(ARRIVE_DRINK, -1);
            else arrive(ARRIVE_SWIM, tileIndex);
            break;
        }
        case kAttack:
            if (object) {
                // The foe is set first, so that Attack is selected for a member that already has
                // its target.
                logic.engageTarget(member, object);
                logic.triggerActionById(ACTION_ATTACK);
            }
            break;
        case kClimb:
            // Any one of the three is enough; a swimmer must be able to get out even without skill
            // or strength.
            if (member->params->hasSkill(SKILL_CLIMBING) ||
                member->params->attributes[ATTRIBUTE_STRENGTH] >= kClimbStrength || member->swimming) {
                // The arrival places the member halfway toward this tile: it is known before
                // the walk, which may end at once.
                logic.arrivals.climbTarget = sf::Vector2i(x, y);
                logic.moveObjectTo(member, x, y, Movement::MOVE_ORTHOGONAL_ONLY);
                arrive(ARRIVE_CLIMB, tileIndex);
            } else {
                message("not_strong_enough_msg");
            }
            break;
        case kPickUpFlag:
            if (object) {
                logic.moveObjectTo(member, x, y, Movement::MOVE_ONTO_TARGET);
                // The flag is named by its id, not by pointer, since the walk may take a while and
                // the object may be gone by then.
                arrive(ARRIVE_PICK_UP_FLAG, object->id);
            }
            break;
        case kSetUpCamp:
            logic.moveObjectTo(member, x, y, Movement::MOVE_ONTO_TARGET);
            arrive(ARRIVE_ENTER_CAMP, -1);
            break;
        case kUseTool: {
            // A copy, so the tool's work keeps its list of objects even if the menu is closed or
            // filled anew during the call.
            const std::vector<MapObject*> chosen = objects;
            // Uses the tool noted when the row was built, not whatever is selected in the
            // inventory now.
            logic.useToolOnTile(tool, x, y, chosen);
            break;
        }
        case kExamine:
            if (object) logic.examineObject(object);
            break;
        default:
            if (id == hash("enterCave") || id == hash("exitCave")) {
                logic.moveObjectTo(member, x, y, Movement::MOVE_ONTO_TARGET);
                // The row's hashed id doubles as the arrival action, so the name used in the row
                // builder must match the one the arrival code knows.
                arrive(id, tileIndex);
            } else if (id == hash("digOut") || id == hash("expandCaveEnt")) {
                // Digging concerns the tile alone, so no objects are passed; the tool is the
                // pickaxe or shovel noted by the row builder.
                logic.useToolOnTile(tool, x, y, {});
            } else if (id == hash("lemmeSmash")) {
                logic.useToolOnTile(0, x, y, {});
            }
            break;
        }
    }

    close(logic.getWorld());
    return true;
}

// Unpins the window before the pointer is dropped, since the pointer is the only handle to it
// here. Without a world the unpinning is skipped but the menu's state is still cleared. Calling it
// again with no menu open does no harm.
void ContextMenu::close(WorldInstance* world) {
    if (menuWindow && world) world->unpinWidget(menuWindow);
    menuWindow = nullptr;
    menuList = nullptr;
    tile = nullptr;
    objects.clear();
    entryIds.clear();
    pathLength = 0;
}


// --- The controller's operations -----------------------------------------------------------------

void Logic::populateContextSensitiveActionMenu() {
    // Opens the menu at the current mouse position; the overload below takes a given point.
    populateContextSensitiveActionMenu(gui::currentMousePosition(game));
}
void Logic::populateContextSensitiveActionMenu(sf::Vector2i pointer) { contextMenu.populate(*this, pointer); }
bool Logic::handleContextAction(unsigned rowIndex) { return contextMenu.handleAction(*this, rowIndex); }
void Logic::closeContextMenu() { contextMenu.close(getWorld()); }

} // namespace game
