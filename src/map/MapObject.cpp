#include "map/MapObject.h"

#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Helpers.h"
#include "core/media/AnimatingSprite.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteManager.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"

namespace game {

namespace {

constexpr uint8_t kEmptyMediaGroup = 255;

// A tile distance in float, as combat compares it before truncating.
double objectTileDistance(const MapObject& a, const MapObject& b) {
    const sf::Vector2i ta = tileOfObject(a);
    const sf::Vector2i tb = tileOfObject(b);
    const double dx = double(ta.x) - double(tb.x);
    const double dy = double(ta.y) - double(tb.y);
    return std::sqrt(dx * dx + dy * dy);
}

template <typename Slot, size_t N>
uint8_t countSetMediaSlots(Slot* const (&slots)[N]) {
    return uint8_t(std::count_if(std::begin(slots), std::end(slots), [](Slot* s) { return s != nullptr; }));
}

// No saved links until a record is read: relinking an object that was never loaded finds
// nothing.
MapObjectLinks noSavedLinks() {
    MapObjectLinks none{};
    std::fill(std::begin(none.opponentIds), std::end(none.opponentIds), -1);
    none.targetId = -1;
    none.previousTargetId = -1;
    return none;
}

} // namespace

namespace {
thread_local int t_saveChecks = 0;
} // namespace

SaveCheckScope::SaveCheckScope() { ++t_saveChecks; }
SaveCheckScope::~SaveCheckScope() { --t_saveChecks; }
bool SaveCheckScope::active() { return t_saveChecks > 0; }

bool kindHasClass(uint8_t kind) {
    switch (kind) {
    case OBJECT_SHIP:
    case OBJECT_PLAYER:
    case OBJECT_CAMP:
    case OBJECT_ANIMAL:
    case OBJECT_VILLAGE:
    case OBJECT_TEMPLE:
    case OBJECT_CAVE_SPIDER:
        return true;
    default:
        return false;
    }
}

bool isKnownKind(uint8_t kind) {
    switch (kind) {
    case OBJECT_PLAIN:
    case OBJECT_TREE:
    case OBJECT_BUSH:
    case OBJECT_ROCK:
    case OBJECT_WATER_ROCK:
    case OBJECT_DESTINATION_FLAG:
    case OBJECT_GUARDIAN_EYE:
    case OBJECT_STALAGMITE:
    case OBJECT_LIGHT_SHAFT:
    case OBJECT_SMALL_LIGHT_SHAFT:
    case OBJECT_MOSSY_ROCK:
        return true;
    default:
        return kindHasClass(kind);
    }
}

bool acceptsSavedKind(uint8_t ownKind, uint8_t savedKind) {
    // An object of a class with a kind of its own reads only that kind; a plain one reads any
    // kind that has no class of its own (a tree, a rock, a marker).
    if (kindHasClass(ownKind)) return savedKind == ownKind;
    return isKnownKind(savedKind) && !kindHasClass(savedKind);
}

MapObject::MapObject() : links(noSavedLinks()) {}

MapObject::MapObject(SpriteRecord* sprite, uint8_t kind) : kind(kind), links(noSavedLinks()) { sprites[0] = sprite; }

MapObject::~MapObject() {
    for (AnimatingSprite*& animation : animations) {
        delete animation;
        animation = nullptr;
    }
}

void MapObject::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(&id, 4);
    addField(&links, sizeof links);
    addField(&x, 4);
    addField(&y, 4);
    addField(&sortOffsetY, 1);
    addField(&drawOffsetX, 1);
    addField(&drawOffsetY, 1);
    addField(&kind, 1);
    addField(stateWords, sizeof stateWords);
    addField(yields, int(sizeof(ResourceYield)) * yieldCount);
    addField(savedSprites, int(sizeof(SavedMediaRef)) * spriteCount);
    addField(savedSounds, int(sizeof(SavedMediaRef)) * soundCount);
    addField(&attackTimer, 4);
    addField(&layer, 1);
}

void MapObject::serialize(SaveStream& stream, int version) {
    // Yields are counted up to the first empty slot: a reader restores slots from the first.
    yieldCount = 0;
    while (yieldCount < kMaxYields && yields[yieldCount].itemType != 0) ++yieldCount;
    spriteCount = countSetMediaSlots(sprites);
    soundCount = countSetMediaSlots(sounds);

    // Set slots are saved in slot order from the first; slots are filled without gaps.
    int saved = 0;
    for (SpriteRecord* record : sprites) {
        if (!record) continue;
        savedSprites[saved++] = SavedMediaRef{record->group, uint16_t(record->index)};
    }
    saved = 0;
    for (SoundSlot* slot : sounds) {
        if (!slot) continue;
        savedSounds[saved++] = SavedMediaRef{slot->bank, uint16_t(slot->number)};
    }

    links = noSavedLinks();
    links.targetId = target ? target->id : -1;
    links.previousTargetId = previousTarget ? previousTarget->id : -1;
    links.opponentCount = uint8_t(opponents.size() & 0xFF);
    for (size_t i = 0; i < opponents.size() && i < kMaxSavedOpponents; ++i) links.opponentIds[i] = opponents[i]->id;

    stream.writeInt32(SERIALIZE_MAP_OBJECT);
    stream.write(&yieldCount, 1);
    stream.write(&spriteCount, 1);
    stream.write(&soundCount, 1);
    // The base part's own fields, also when a subclass has fields of its own.
    MapObject::registerFields(true, version);
    writeFields(stream);
}

void MapObject::deserialize(SaveStream& stream, int version) {
    uint8_t counts[3] = {};
    stream.read(counts, 3);
    if (!stream.good()) return;
    if (counts[0] > kMaxYields || counts[1] > kMaxSprites || counts[2] > kMaxSounds) {
        std::printf("(MapObject) record counts %u yields, %u sprites, %u sounds are out of range\n",
                    unsigned(counts[0]), unsigned(counts[1]), unsigned(counts[2]));
        stream.fail();
        return;
    }
    yieldCount = counts[0];
    spriteCount = counts[1];
    soundCount = counts[2];
    // The class decides the kind; the byte on file is only compared with it. A member saved
    // as an animal, or a ship as anything else, would be handled as the wrong class.
    const uint8_t ownKind = kind;
    MapObject::registerFields(false, version);
    readFields(stream);
    const uint8_t savedKind = kind;
    kind = ownKind;
    if (!stream.good()) return;
    if (!acceptsSavedKind(ownKind, savedKind)) {
        std::printf("(MapObject) a record of kind %u cannot be read as an object of kind %u\n", unsigned(savedKind),
                    unsigned(ownKind));
        stream.fail();
        return;
    }
    kind = savedKind;
    // A yield is goods an item is made of when taken: its type obeys the items' rule.
    for (int i = 0; i < yieldCount; ++i) {
        if (isItemType(yields[i].itemType)) continue;
        std::printf("(MapObject) yield %d is of type %u, which no item has\n", i, unsigned(yields[i].itemType));
        stream.fail();
        return;
    }
    // Only the three combat bits mean anything; a save with others set (damaged, or written by
    // a faulty build) must not leave "has acted" stuck and the object unable to walk.
    stateWords[stateword::kCombat] &= int32_t(COMBAT_ENGAGED | COMBAT_ACTED | COMBAT_TARGETED);
    if (SaveCheckScope::active()) return;
    if (MapHosts* owner = contextHosts(); owner && owner->mapController())
        owner->mapController()->noteLoadedObjectId(id);
}

void MapObject::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    if (firstSpriteView.width > 0) {
        sf::Sprite shown;
        if (viewedFirstSprite(shown, scale, viewX, viewY)) target.draw(shown);
        return;
    }
    drawFirstSprite(target, scale * x - float(viewX) + float(drawOffsetX), scale * y - float(viewY) + float(drawOffsetY));
}

bool MapObject::addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) {
    if (firstSpriteView.width > 0) {
        sf::Sprite shown;
        if (viewedFirstSprite(shown, scale, viewX, viewY)) batch.add(shown);
        return true;
    }
    addFirstSprite(batch, scale * x - float(viewX) + float(drawOffsetX), scale * y - float(viewY) + float(drawOffsetY));
    return true;
}

bool MapObject::viewedFirstSprite(sf::Sprite& shown, float scale, int viewX, int viewY) const {
    const SpriteRecord* record = sprites[0];
    if (!record || !record->sprite) return false;
    // A copy: the record's sprite is shared by every object showing the picture.
    shown = *record->sprite;
    shown.setTextureRect(firstSpriteView);
    shown.setOrigin(0.0f, 0.0f);
    shown.setPosition(scale * (x + firstSpriteOffset.x) - float(viewX), scale * (y + firstSpriteOffset.y) - float(viewY));
    return true;
}

void MapObject::addFirstSprite(SpriteBatch& batch, float screenX, float screenY) {
    SpriteRecord* record = sprites[0];
    if (!record || !record->sprite) return;
    record->sprite->setPosition(screenX, screenY);
    batch.add(*record->sprite);
}

void MapObject::drawFirstSprite(sf::RenderTarget& target, float screenX, float screenY) {
    SpriteRecord* record = sprites[0];
    if (!record || !record->sprite) return;
    record->sprite->setPosition(screenX, screenY);
    target.draw(*record->sprite);
}

void MapObject::relinkSprites(SpriteManager* spriteManager, SoundManager* soundManager) {
    for (int i = 0; i < spriteCount && i < kMaxSprites; ++i) {
        const SavedMediaRef& ref = savedSprites[i];
        sprites[i] = nullptr;
        if (spriteManager && ref.group != kEmptyMediaGroup) sprites[i] = spriteManager->getSprite(ref.number, ref.group);
    }
    for (int i = 0; i < soundCount && i < kMaxSounds; ++i) {
        const SavedMediaRef& ref = savedSounds[i];
        sounds[i] = nullptr;
        if (soundManager && ref.group != kEmptyMediaGroup) sounds[i] = soundManager->getSound(ref.number, ref.group);
    }
}

void MapObject::relinkReferences() {
    MapController* controller = game ? game->mapController() : nullptr;
    auto find = [controller](int32_t savedId) -> MapObject* {
        if (savedId == -1 || !controller) return nullptr;
        return controller->findObjectById(savedId);
    };
    target = find(links.targetId);
    previousTarget = find(links.previousTargetId);
    opponents.clear();
    for (int32_t savedId : links.opponentIds) {
        MapObject* opponent = find(savedId);
        if (opponent && std::find(opponents.begin(), opponents.end(), opponent) == opponents.end())
            opponents.push_back(opponent);
    }
    // Opponents that did not come back (animals are not saved) end the fight as losing the
    // last one does: combat bits with nobody to fight would keep the object from walking.
    if (opponents.empty()) leaveCombat();
}

void MapObject::leaveCombat() {
    if (target)
        stateWords[stateword::kCombat] &= ~int32_t(COMBAT_TARGETED);
    else
        stateWords[stateword::kCombat] = 0;
}

int MapObject::distanceTo(const MapObject& other) const {
    const double distance = objectTileDistance(*this, other);
    return int(std::min(distance, double(std::numeric_limits<int>::max())));
}

bool MapObject::addOpponent(MapObject* object) {
    if (!object || std::find(opponents.begin(), opponents.end(), object) != opponents.end()) return false;
    opponents.push_back(object);
    if (target && objectTileDistance(*this, *object) < objectTileDistance(*this, *target)) {
        target = object;
        previousTarget = nullptr;
    }
    return true;
}

int MapObject::removeOpponent(MapObject* object) {
    auto found = std::find(opponents.begin(), opponents.end(), object);
    if (found != opponents.end()) opponents.erase(found);
    // Combat clears "engaged" and "has acted" itself once no enemy is left; setting every
    // other bit here would leave "has acted" on for good and freeze the object's path.
    if (opponents.empty()) leaveCombat();
    return int(opponents.size());
}

void MapObject::setAttackTimer(float seconds) {
    attackTimer = seconds;
    std::printf("attackTimer = %f\n", double(seconds));
}

} // namespace game
