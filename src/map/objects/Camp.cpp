/*
 * Runs a campsite from turn to turn and from frame to frame. Fire and housing live in state words:
 * buildHousing starts a countdown, onNewTurn finishes it and feeds the fire from the storage, and
 * update and the drawing code only read the result. enter and leave keep the members list and a
 * member's campID in step, and the list also decides whether an unfed fire goes out. setupGraphics
 * has to run before fire, housing or smoke can show.
 */
#include "map/objects/Camp.h"

#include <algorithm>
#include <cstdio>

#include "core/Helpers.h"
#include "core/media/AnimatingSprite.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "map/items/ItemRules.h"
#include "map/MapHost.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"

namespace game {

namespace {

constexpr float kCampMessageDelay = 0.16f;
// Turns a housing level takes to build, levels 1 to 3.
constexpr int kHousingTurns[Camp::kMaxHousingLevel] = {2, 8, 12};
// Where each housing level stands from the ground's position, in units of the view scale.
struct HousingPlacement {
    int image;
    float dx;
    float dy;
};
// Entry level - 1 belongs to a level, as in kHousingTurns: level 2 uses entry 1 in both, so the
// two tables must keep the same order.
constexpr HousingPlacement kHousingPlacements[Camp::kMaxHousingLevel] = {
    {OBJECT_IMAGE_SHELTER1, -1.0f, -4.0f},
    {OBJECT_IMAGE_HUT2, -1.0f, -9.0f},
    {OBJECT_IMAGE_HUT1, 4.0f, -11.0f},
};
constexpr float kTentDx = -5.0f;
constexpr float kTentDy = -4.0f;
constexpr float kFireDx = 4.0f;
constexpr float kFireDy = 2.0f;

SpriteRecord* campSprite(MapHosts* game, int index, int group) {
    return game && game->sprites() ? game->sprites()->getSprite(index, group) : nullptr;
}

bool showerFalling(const MapHosts* game) {
    const MapWeather* weather = game ? game->mapWeather() : nullptr;
    return weather && weather->snowFalling();
}

void refreshActionsOf(MapHosts* game) {
    if (MapController* controller = game ? game->mapController() : nullptr) controller->refreshAvailableActions(true);
}

} // namespace

Camp::Camp() {
    kind = OBJECT_CAMP;
    drawOffsetY = 0;
    sortOffsetY = 0;
}

Camp::~Camp() { releaseGraphics(); }

void Camp::releaseGraphics() {
    // The particle system lists the smoke; it deletes each emitter as it unlists it.
    if (game && game->particleSystem())
        for (ParticleEmitter* emitter : smoke) game->particleSystem()->removeEmitter(emitter);
    smoke.clear();
    delete animations[0];
    animations[0] = nullptr;
}

void Camp::setupGraphics() {
    releaseGraphics();
    animations[0] = new AnimatingSprite(campSprite(game, EFFECT_IMAGE_CAMPFIRE, SPRITES_EFFECTS), kFireFrameWidth,
                                        kFireFrameHeight, kFireFrames, kFireFrameTime, true);
    // All levels are looked up at once, so onNewTurn can raise the housing by changing a state
    // word alone.
    for (int level = 0; level < kMaxHousingLevel; ++level)
        housingSprites[level] = campSprite(game, kHousingPlacements[level].image, SPRITES_OBJECTS);
    if (!game || !game->particleSystem()) return;
    smoke = game->particleSystem()->createPreset(PARTICLES_CAMP_SMOKE, x + kSmokeOffsetX, y + kSmokeOffsetY);
    for (ParticleEmitter* emitter : smoke) {
        emitter->active = hasFire() ? 1 : 0;
        game->particleSystem()->hold(emitter, kSmokeLayer);
    }
}

void Camp::tell(const char* key) const {
    if (MapNotices* notices = game ? game->mapNotices() : nullptr) notices->showInfoMessage(translate(key), kCampMessageDelay);
}

void Camp::enter(Player* member) {
    if (!member || !member->params) return;
    if (member->params->campID != -1) {
        std::printf("Player trying to enter camp (%d). Already there (%d)\n", id, member->params->campID);
        return;
    }
    member->params->campID = id;
    members.push_back(member->id);
}

void Camp::leave(Player* member, bool placeHere) {
    if (!member || !member->params) return;
    const auto last = std::find(members.rbegin(), members.rend(), member->id);
    // A reverse iterator's base() lies one past its element, hence std::next. With members {4, 7,
    // 4} and member 4 leaving, the last entry is erased and {4, 7} stays.
    if (last != members.rend()) members.erase(std::next(last).base());
    if (placeHere) member->setPosition(x, y);
    // The owner is the member's whole id: ids grow past what 16 bits hold in a long game.
    std::vector<InventoryItem*> own;
    // Collected first and moved afterwards, because removeItem changes the very list this loop
    // walks.
    for (InventoryItem* item : inventory.items)
        if (item->type == ITEM_TYPE_TENT && item->ownerId == member->id) own.push_back(item);
    // A member without an inventory leaves its tents in the storage, still marked with its id.
    if (member->inventory)
        for (InventoryItem* tent : own) {
            tent->ownerId = 0;
            tent->param2 = 0;
            inventory.removeItem(tent);
            member->inventory->addItem(tent);
        }
    member->params->campID = -1;
}

void Camp::startCooking(Player* member, int32_t item, double amount) {
    if (!member) return;
    if (member->action.actionState != ACTION_IDLE) {
        tell("explorer_is_busy");
        return;
    }
    member->action.actionState = ACTION_COOKING;
    member->action.actionTarget = id;
    member->action.actionParameter = item;
    member->action.actionProgress = 0.0;
    member->action.actionAmount = amount;
    refreshActionsOf(game);
}

// Sorts a request into resume, refuse or start. The resume test comes first, so while turns are
// left the level and cost passed in are ignored: with 5 turns left on level 2, a request for level
// 3 takes no wood and puts the member to work on level 2.
void Camp::buildHousing(Player* member, double woodCost, int level) {
    if (!member) return;
    int32_t& turnsLeft = stateWords[stateword::kCampTurnsLeft];
    int32_t& building = stateWords[stateword::kCampBuilding];
    if (level < 1 || turnsLeft > 0) {
        std::printf("Resuming building housing level %d. Turns left: %d\n", building, turnsLeft);
    } else if (level > kMaxHousingLevel) {
        // A script asking for a level no camp has: nothing is taken and nobody starts work.
        std::printf("(Camp) no housing level %d to build\n", level);
        return;
    } else if (level == stateWords[stateword::kCampHousing]) {
        tell("housing_already_built");
        return;
    } else {
        inventory.removeAmount(itemCode(ITEM_TYPE_WOOD, 0), woodCost);
        turnsLeft = kHousingTurns[level - 1];
        building = level;
        std::printf("Building housing level %d. Will take %d turns.\n", level, turnsLeft);
    }
    member->action.actionState = ACTION_BUILDING_HOUSING;
    member->action.actionTarget = id;
    refreshActionsOf(game);
}

void Camp::onNewTurn() {
    int32_t& turnsLeft = stateWords[stateword::kCampTurnsLeft];
    // Counts down whether or not a member is building. Level 1 starts at 2: the first turn leaves
    // 1, the second leaves 0 and the new level takes effect.
    if (turnsLeft > 0) {
        --turnsLeft;
        std::printf("Construction turns left: %d\n", turnsLeft);
        if (turnsLeft == 0) {
            std::printf("New level: %d\n", stateWords[stateword::kCampBuilding]);
            stateWords[stateword::kCampHousing] = stateWords[stateword::kCampBuilding];
        }
    }
    // In the tutorial the fire burns without using wood and can't go out here.
    if (!hasFire() || (game && game->situation().inTutorial())) return;
    // Removed before the test below, so the turn that burns the last wood is also the one that
    // puts the fire out. One unit lasts about ten turns, or five in a shower.
    inventory.removeAmount(itemCode(ITEM_TYPE_WOOD, 0), showerFalling(game) ? kWoodPerTurnInShower : kWoodPerTurn);
    // Nobody inside: the fire keeps burning without wood.
    if (inventory.countItemOfTypeAndParam(ITEM_TYPE_WOOD, 0) <= 0.0 && !members.empty()) {
        // Makes hasFire() false, which stops the smoke in update() and drops the fire from
        // showParts.
        stateWords[stateword::kCampFire] = 0;
        tell("out_of_firewood");
    }
}

void Camp::update(float dt) {
    const bool burning = hasFire();
    if (burning && animations[0]) animations[0]->update(dt);
    // The particle layers draw over whichever level is shown: a camp's smoke rises only on its own.
    const bool ownLevelShown =
        !game || !game->surroundings() || (layer == LAYER_CAVE) == (game->surroundings()->currentLevel() == LEVEL_CAVE);
    for (ParticleEmitter* emitter : smoke) {
        // Emitters stand in map pixels: the view scale is applied when they are drawn.
        if (burning) emitter->setPosition(x + kSmokeOffsetX, y + kSmokeOffsetY);
        // A camp on LAYER_CAVE smokes only while LEVEL_CAVE is shown, one on another layer only
        // while it is not; without surroundings the level counts as shown.
        emitter->active = burning && ownLevelShown ? 1 : 0;
    }
}

// Poses each part and hands it to the sink at once, so draw and addToBatch show the same picture.
// The pose lives in the record's sprite, so a sink must use it before that sprite is posed again.
template <typename Sink>
void Camp::showParts(float scale, int viewX, int viewY, Sink&& sink) {
    const float groundX = scale * x - float(viewX);
    const float groundY = scale * y - float(viewY) + float(drawOffsetY);
    auto place = [&](SpriteRecord* record, float dx, float dy) {
        if (!record || !record->sprite) return;
        // Part offsets grow with the view: the shelter's (-1, -4) becomes 2 pixels left and 8 up
        // at scale 2.
        record->sprite->setPosition(groundX + dx * scale, groundY + dy * scale);
        sink(*record->sprite);
    };
    place(sprites[1], 0.0f, 0.0f);
    const int32_t housing = stateWords[stateword::kCampHousing];
    // The range test keeps a state word outside 1 to 3 from indexing past the tables.
    if (housing >= 1 && housing <= kMaxHousingLevel) {
        const HousingPlacement& at = kHousingPlacements[housing - 1];
        place(housingSprites[housing - 1], at.dx, at.dy);
    } else if (housing == 0 && inventory.hasItemOfType(ITEM_TYPE_TENT)) {
        place(sprites[0], kTentDx, kTentDy);
    }
    AnimatingSprite* fire = animations[0];
    if (!hasFire() || !fire || !fire->sprite || !fire->sprite->sprite) return;
    fire->sprite->sprite->setTextureRect(fire->frameRect());
    place(fire->sprite, kFireDx, kFireDy);
}

void Camp::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    showParts(scale, viewX, viewY, [&](const sf::Sprite& sprite) { target.draw(sprite); });
}

bool Camp::addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) {
    showParts(scale, viewX, viewY, [&](const sf::Sprite& sprite) { batch.add(sprite); });
    return true;
}

void Camp::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(savedMembers, sizeof savedMembers);
}

void Camp::serialize(SaveStream& stream, int version) {
    const size_t saved = std::min<size_t>(members.size(), kSavedMembers);
    savedMembers[0] = int32_t(saved);
    // Unused slots get -1, which ends the list when reading and overwrites ids left from an
    // earlier save.
    for (size_t i = 0; i < size_t(kSavedMembers); ++i) savedMembers[1 + i] = i < saved ? members[i] : -1;
    stream.writeInt32(SERIALIZE_OBJECT_CAMP);
    Camp::registerFields(true, version);
    writeFields(stream);
    inventory.serialize(stream, version);
    MapObject::serialize(stream, version);
}

// Starts at the member block: the camp's own tag must already have been read. The order has to
// match serialize.
void Camp::deserialize(SaveStream& stream, int version) {
    Camp::registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    members.clear();
    // The stored count isn't consulted: a block of 2, 5, 9, -1 gives members 5 and 9.
    for (int i = 1; i <= kSavedMembers && savedMembers[i] != -1; ++i) members.push_back(savedMembers[i]);

    int32_t tag = stream.readInt32(0);
    if (!stream.good()) return;
    if (tag != SERIALIZE_INVENTORY) {
        std::printf("(Camp) expected the storage record, got 0x%X\n", unsigned(tag));
        stream.fail();
        return;
    }
    inventory.deserialize(stream, version);
    if (!stream.good()) return;
    tag = stream.readInt32(0);
    if (!stream.good()) return;
    if (tag != SERIALIZE_MAP_OBJECT) {
        std::printf("(Camp) expected the map-object record, got 0x%X\n", unsigned(tag));
        stream.fail();
        return;
    }
    MapObject::deserialize(stream, version);
}

} // namespace game
