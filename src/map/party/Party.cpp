/*
 * Runs the expedition's roster: it builds members and ships, decides who is selected, and deletes
 * them again. Members refer to their vessel or camp by id, which is looked up when needed, and the
 * map controller is told to forget an object before it is deleted. Selecting a member also drives
 * the screen, from the available actions through the camera and panels to the palette and layer.
 * Random traits reseed the generator at each step, so a nonzero seed repeats them. A save holds
 * the party's fields with both counts, then the member and vessel records, and loading checks the
 * counts before it builds anything.
 */
#include "map/party/Party.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/random/Random.h"
#include "core/random/ThreadRandom.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"

namespace game {

namespace {

// The footsteps and the flag every member carries.
constexpr int kFlagGroup = 3;
constexpr int kFlagEntry = 3;
constexpr int8_t kMemberDrawOffsetY = 4;
constexpr int8_t kFlagSortOffsetY = -16;
// The palette of the caves.
constexpr int kCavePalette = 6;
// The camera's glide to a newly selected member.
constexpr int kSelectionGlideStep = 16;
constexpr float kSelectionGlideDelay = 0.01f;
// The smallest record a member or vessel in a party record can have: its tag.
constexpr int kMinimumEntryBytes = 4;

// Each step that draws traits seeds anew through this, so with a nonzero seed its result does not
// depend on how many numbers were drawn before it.
uint32_t seedOrClock(int seed) { return seed != 0 ? static_cast<uint32_t>(seed) : timeSeed(); }

int sumOfAttributes(const SPlayerParameters& params) {
    int sum = 0;
    for (uint8_t value : params.attributes) sum += value;
    return sum;
}

} // namespace

Party::Party(MapHosts* owner) : game(owner) {}

// In a destructor the virtual call reaches this class's own clear. Removal calls into the map
// controller, so a host that still has one must outlive the party.
Party::~Party() { clear(); }

int32_t Party::freshObjectId() { return game && game->mapController() ? game->mapController()->nextObjectId() : 0; }

// Builds the parts all members share but puts the member in no list, so the caller has to store it
// or own it. Without hosts the delegates stay null and no sprites or sounds are fetched.
Player* Party::createMember(bool swimmingFootstep) {
    Player* member = new Player;
    MapController* controller = game ? game->mapController() : nullptr;
    member->pathDelegate = controller ? controller->asPathDelegate() : nullptr;
    member->characterDelegate = controller ? controller->asCharacterDelegate() : nullptr;
    member->id = freshObjectId();
    member->game = game;
    member->drawOffsetY = kMemberDrawOffsetY;
    member->sortOffsetY = 0;
    // Until something sets this flag again, as addTutorialMember does, canBeSelected refuses the
    // member.
    member->params->flags &= uint16_t(~MEMBER_ACTIVE);
    member->params->skillSlots = kDefaultSkillSlots;

    SpriteManager* spriteManager = game ? game->sprites() : nullptr;
    SoundManager* soundManager = game ? game->sounds() : nullptr;
    if (spriteManager) member->sprites[0] = spriteManager->getSprite(Player::kAppearanceEntries[0], Player::kSpriteGroup);
    if (soundManager) {
        member->sounds[0] = soundManager->getSound(SOUND_FOOTSTEP, SOUND_BANK_EFFECTS);
        member->sounds[1] = soundManager->getSound(SOUND_FOOTSTEP_SNOW, SOUND_BANK_EFFECTS);
        if (swimmingFootstep) member->sounds[2] = soundManager->getSound(SOUND_SWIMMING, SOUND_BANK_EFFECTS);
    }

    // The flag object is made even without a sprite manager, with a null sprite, so
    // destinationFlag is set for each new member.
    auto* flag = new MapObject(spriteManager ? spriteManager->getSprite(kFlagEntry, kFlagGroup) : nullptr,
                               OBJECT_DESTINATION_FLAG);
    flag->game = game;
    flag->drawOffsetY = 0;
    flag->sortOffsetY = kFlagSortOffsetY;
    member->destinationFlag = flag;

    if (spriteManager) member->createSwimRipple(*spriteManager);
    return member;
}

Player* Party::addMember(int flags) {
    const bool first = members.empty();
    Player* member = createMember(true);
    if (first) {
        member->params->flags |= MEMBER_LEADER;
        generateName(member, 0);
        // The profession has to be set before the next two calls, because the attribute ranges and
        // the skill list are both looked up by it.
        member->params->profession = PROFESSION_SCOUT;
        rollAttributes(member, 0, 0);
        assignProfessionSkills(member);
    } else if (flags & ADD_MEMBER_RANDOM) {
        generateName(member, 0);
        randomProfession(member, 0);
        rollAttributes(member, 0, 0);
        assignProfessionSkills(member);
    }
    members.push_back(member);
    // Selection comes after the append, since getSelectedPlayer would turn an index past the end
    // into 0.
    if (!(flags & ADD_MEMBER_KEEP_SELECTION)) selectMember(int(members.size()) - 1, true);
    return member;
}

Player* Party::addTutorialMember() {
    Player* member = createMember(false);
    member->params->flags |= MEMBER_ACTIVE;
    members.push_back(member);
    return member;
}

// Averages the party's experience, skill slots, level and attributes, rolls a recruit around them,
// and then teaches it a few skills. With an empty party the averages stay 0, and a points value of
// 0 makes rollAttributes use its default.
Player* Party::generateRecruit(int seed) {
    double averageXp = 0.0;
    int averageSkillSlots = 0;
    int averageLevel = 0;
    int points = 0;
    if (!members.empty()) {
        const int count = int(members.size());
        double xp = 0.0;
        int slots = 0, levels = 0, attributes = 0;
        for (const Player* member : members) {
            xp += member->params->xp;
            slots += member->params->skillSlots;
            levels += member->params->level;
            attributes += sumOfAttributes(*member->params);
        }
        averageXp = xp / count;
        // Integer division rounds down: members with 3 and 4 slots give a recruit 3.
        averageSkillSlots = slots / count;
        averageLevel = levels / count;
        // The divisor puts the recruit at five sixths of the party's mean. Two members with 24 and
        // 18 points give 42 / 2.4 = 17.5, cut to 17.
        points = int(attributes / (count * 1.2));
    }
    std::printf("\taverageXP = %f\n", averageXp);
    std::printf("\tavererageSkillSlots = %d\n", averageSkillSlots);
    std::printf("\taverageLevel = %d\n", averageLevel);
    std::printf("\taverageTotalAttributePoints = %d\n", points);

    Player* recruit = createMember(false);
    SPlayerParameters& params = *recruit->params;
    generateName(recruit, seed);
    randomProfession(recruit, seed);
    rollAttributes(recruit, seed, points);
    assignProfessionSkills(recruit);
    params.skillSlots = uint8_t(averageSkillSlots);

    // Learned skills: some of those the recruit can learn without its bonus, at least one.
    MTRand_int32 random;
    // Seeded once more, so the choice of skills starts from the same point whatever the name and
    // attribute rolls consumed.
    random.seed(seedOrClock(seed));
    const int learnable = params.countLearnableSkills();
    int learnableNow = 0;
    for (int i = 0; i < learnable; ++i)
        if (canLearnSkill(params.learnableSkills[i], params, false)) ++learnableNow;
    if (learnableNow > 0) {
        const int n = std::min(learnableNow, int(params.skillSlots));
        std::printf("skillsToAdd #1 = %d\n", n);
        // With n = 3 the remainder runs from 0 to 3 and 0 is raised to 1, so a single skill comes
        // up twice as often as two or three.
        const int toAdd = std::max(1, int(random() % uint32_t(n + 1)));
        std::printf("skillsToAdd #2 = %d\n", toAdd);
        // Each round learns a new skill, and there are at least `toAdd` of them.
        for (int k = 0; k < toAdd; ++k) {
            int skill = 0;
            // Draws from the whole learnable list and throws away skills that cannot be learned
            // yet or are already known.
            do {
                skill = params.learnableSkills[random() % uint32_t(learnable)];
            } while (!canLearnSkill(skill, params, false) || params.hasSkill(skill));
            params.learnSkill(skill);
        }
    }
    // Experience and level are set last, so the skill checks above ran with the values a new
    // member starts with.
    params.xp = averageXp;
    params.level = uint8_t(averageLevel);
    return recruit;
}

Ship* Party::createShip() {
    Ship* ship = new Ship(freshObjectId());
    ship->game = game;
    ship->pathDelegate = game && game->mapController() ? game->mapController()->asPathDelegate() : nullptr;
    return ship;
}

// The index is corrected in the party itself, not just for this answer; selectMember and
// selectStepping rely on that.
Player* Party::getSelectedPlayer() {
    if (members.empty()) return nullptr;
    if (selected < 0 || size_t(selected) >= members.size()) selected = 0;
    return members[size_t(selected)];
}

MapObject* Party::getContainerOf(Player* member) {
    if (!member) return nullptr;
    const int32_t vesselId = member->params->vesselID;
    // An id of -1 means aboard nothing. A vessel takes precedence over a camp, and an id that
    // matches none of the party's vessels falls through to the camp.
    if (vesselId != -1) {
        if (Ship* ship = findVesselById(vesselId)) return ship;
    }
    const int32_t campId = member->params->campID;
    if (campId != -1 && game && game->mapController()) return game->mapController()->findObjectById(campId);
    return nullptr;
}

sf::Vector2f Party::getSelectedPosition(Player* member) {
    if (!member) member = getSelectedPlayer();
    if (!member) return sf::Vector2f(0.0f, 0.0f);
    if (const MapObject* container = getContainerOf(member)) return sf::Vector2f(container->x, container->y);
    return sf::Vector2f(member->x, member->y);
}

Player* Party::findMemberById(int32_t id) const {
    for (Player* member : members)
        if (member->id == id) return member;
    return nullptr;
}

Ship* Party::findVesselById(int32_t id) const {
    for (Ship* ship : vessels)
        if (ship->id == id) return ship;
    return nullptr;
}

int Party::countAboard(const Ship* ship) const {
    if (!ship) return 0;
    return int(std::count_if(members.begin(), members.end(),
                             [ship](const Player* member) { return member->params->vesselID == ship->id; }));
}

std::vector<Player*> Party::getMembersAboard(const Ship* ship) const {
    std::vector<Player*> aboard;
    if (!ship) return aboard;
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if ((*it)->params->vesselID == ship->id) aboard.push_back(*it);
    return aboard;
}

// When no vessel is chartered, *index is left untouched.
bool Party::hasCharteredShip(int* index) const {
    for (size_t i = 0; i < vessels.size(); ++i) {
        if (vessels[i]->state.flags & SHIP_CHARTERED) {
            if (index) *index = int(i);
            return true;
        }
    }
    return false;
}

bool Party::hasFinishedVessel() const {
    return std::any_of(vessels.begin(), vessels.end(),
                       [](const Ship* vessel) { return vessel && !(vessel->state.flags & SHIP_UNDER_CONSTRUCTION); });
}

// The indices hold only as long as the list does: removeVessel shifts the later ones down by one.
std::vector<int> Party::seagoingVessels() const {
    std::vector<int> seagoing;
    for (size_t i = 0; i < vessels.size(); ++i)
        if (vessels[i] && !(vessels[i]->state.flags & SHIP_UNDER_CONSTRUCTION)) seagoing.push_back(int(i));
    return seagoing;
}

bool Party::isEveryoneDead() const {
    return std::all_of(members.begin(), members.end(), [](const Player* member) { return member->isDead(); });
}

void Party::selectMember(int index, bool animate) {
    selected = index;
    // A dead member is never the selected one while another can be: the next living one in
    // the party's order takes its place.
    if (const Player* chosen = getSelectedPlayer(); chosen && chosen->params && chosen->isDead()) {
        const int count = int(members.size());
        // Tries each other member once: with four members and index 2 the order is 3, 0, 1. If
        // none qualifies, the dead member stays selected.
        for (int step = 1; step < count; ++step) {
            const int other = (selected + step) % count;
            if (canBeSelected(members[size_t(other)])) {
                selected = other;
                break;
            }
        }
    }
    if (!game || (!game->situation().exploring() && !game->situation().inTutorial())) return;
    Player* member = getSelectedPlayer();
    if (!member) return;
    if (game->mapController()) game->mapController()->refreshAvailableActions(true);

    const sf::Vector2f p = getSelectedPosition(member);
    MapSurroundings* world = game->surroundings();
    // Without surroundings the layer counts as the same, which is also what guarantees that world
    // is not null in the layer switch at the end.
    const bool sameLayer = !world || member->layer == world->currentLevel();
    if (animate && game->mapViewport()) {
        Viewport& viewport = *game->mapViewport();
        // Kept at 1 or more because the view's centre is divided by it.
        const float viewScale = float(std::max(1, viewport.scale));
        // The view's centre in map pixels: a position of 300 with a width of 800 at scale 2 gives
        // (300 + 400) / 2 = 350.
        const sf::Vector2f centre((viewport.position.x + viewport.view.width / 2.0f) / viewScale,
                                  (viewport.position.y + viewport.view.height / 2.0f) / viewScale);
        const float distance = std::hypot(p.x - centre.x, p.y - centre.y);
        // A member on another layer is jumped to however near it is, as the picture changes
        // anyway.
        if (sameLayer && distance < kAnimatedSelectionRange) {
            const float scale = float(scaleFactor());
            // The glide takes the position of the view, so half its size is subtracted to bring
            // the member to the middle; centerTo below takes the point itself.
            viewport.animateMoveTo(p.x * scale - viewport.view.width / 2.0f, p.y * scale - viewport.view.height / 2.0f,
                                   kSelectionGlideStep, kSelectionGlideDelay, 0);
        } else {
            viewport.centerTo(p.x * viewport.scale, p.y * viewport.scale);
        }
    }
    if (MapNotices* notices = game->mapNotices()) {
        notices->updatePlayerPanel(member);
        notices->updateInventorySpace(member->inventory);
    }
    if (game->mapController()) game->mapController()->onMemberSelected(member);
    if (game->objectView()) game->objectView()->selectedMemberChanged(member);
    if (!sameLayer) {
        if (game->sprites())
            game->setPalette(member->layer == LAYER_CAVE ? kCavePalette : game->situation().currentSeason());
        world->setCurrentLevel(member->layer);
    }
}

void Party::selectMemberObject(Player* member, bool animate) {
    if (!member) return;
    for (size_t i = 0; i < members.size(); ++i) {
        // Compares ids, not pointers, so another object carrying the same id also finds the
        // member.
        if (members[i]->id == member->id) {
            selectMember(int(i), animate);
            return;
        }
    }
}

// Reads the parameters without a check, so the member must not be null.
bool Party::canBeSelected(const Player* member) const {
    const uint16_t flags = member->params->flags;
    if ((flags & MEMBER_DEAD) || !(flags & MEMBER_ACTIVE) || (flags & MEMBER_NOT_SELECTABLE)) return false;
    return !(game && game->situation().atSea()) || member->params->vesselID != -1;
}

bool Party::selectStepping(int direction) {
    // This also answers for an empty party, so count below is at least 1 and the remainders are
    // defined.
    if (isEveryoneDead()) return true;
    getSelectedPlayer(); // an index past the members becomes 0
    const int count = int(members.size());
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the second one: from index
        // 0 of 4, a step back gives -1, then 3.
        const int index = ((selected + direction * step) % count + count) % count;
        if (!canBeSelected(members[size_t(index)])) continue;
        // The last step comes back to the selected member itself. Reaching it means nobody else
        // qualifies, and it is not selected afresh.
        if (index == selected) return false;
        selectMember(index, true);
        return true;
    }
    return false;
}

bool Party::selectNextMember() {
    if (!isEveryoneDead() && members.size() == 1) return false;
    return selectStepping(1);
}

bool Party::selectPreviousMember() { return selectStepping(-1); }

void Party::payWages() {
    for (const Player* member : members) {
        const int32_t wage = member->stateWords[stateword::kMemberWage];
        // A member who cannot be paid is passed over and the next is still tried: a treasure of 10
        // with wages of 6, 5 and 3 pays the first and the third and leaves 1.
        if (wage > 0 && treasure > wage) treasure -= wage;
    }
}

void Party::dismissMember(int index) {
    if (index < 0 || size_t(index) >= members.size()) return;
    // The controller's orders, targets and lists let go of it first.
    if (game && game->mapController()) game->mapController()->forgetObject(members[size_t(index)]);
    delete members[size_t(index)];
    members.erase(members.begin() + index);
    // Removing the only member leaves -1 here, which getSelectedPlayer turns back into 0.
    if (selected >= int(members.size())) selected = int(members.size()) - 1;
}

// Members keep the id of the deleted vessel in vesselID; findVesselById then returns null for it.
void Party::removeVessel(int index) {
    if (index < 0 || size_t(index) >= vessels.size()) return;
    // The ship takes its wake out of the particle system as it goes.
    if (game && game->mapController()) game->mapController()->forgetObject(vessels[size_t(index)]);
    delete vessels[size_t(index)];
    vessels.erase(vessels.begin() + index);
}

void Party::clear() {
    while (!members.empty()) dismissMember(int(members.size()) - 1);
    while (!vessels.empty()) removeVessel(int(vessels.size()) - 1);
    // Dismissing the last member has left the index at -1.
    selected = 0;
}

void Party::afterVoyage() {
    // Goes backwards because dismissMember erases from the list being walked.
    for (int i = int(members.size()) - 1; i >= 0; --i) {
        Player* member = members[size_t(i)];
        SPlayerParameters& params = *member->params;
        if (params.vesselID == -1) {
            dismissMember(i);
            continue;
        }
        // Inactive members aboard stay in the party, but keep their items and are not restored.
        if (!(params.flags & MEMBER_ACTIVE)) continue;
        if (Ship* vessel = findVesselById(params.vesselID)) {
            member->inventory->transferAll(&vessel->inventory);
            // The slots pointed into the inventory just emptied.
            member->validateEquipment();
        }
        params.health = params.maxHealth;
        params.energy = params.maxEnergy;
        params.food = 100.0;
        params.water = 100.0;
    }
}

void Party::enableCampfire(bool lit) {
    Player* member = getSelectedPlayer();
    MapController* controller = game ? game->mapController() : nullptr;
    // The fire belongs to the camp object, not to the member, so there is nothing to light without
    // a camp id and a controller to find the camp.
    if (!member || member->params->campID == -1 || !controller) return;
    MapObject* camp = controller->findObjectById(member->params->campID);
    if (!camp) return;
    camp->stateWords[stateword::kCampFire] = lit ? 1 : 0;
    controller->refreshAvailableActions(true);
}

// The pointers are borrowed from the members, ships and town, so the list must not be kept past
// the removal of one of them. Its order decides whose stock removeResource uses up first.
std::vector<Inventory*> Party::resourceInventories() {
    std::vector<Inventory*> inventories;
    for (Player* member : members) inventories.push_back(member->inventory);
    for (Ship* ship : vessels) inventories.push_back(&ship->inventory);
    if (game && game->situation().inTown()) {
        if (Inventory* supplies = game->shownTownSupplies()) inventories.push_back(supplies);
    }
    return inventories;
}

double Party::countResource(int32_t code) {
    double sum = 0.0;
    // Truncating at each step can give less than truncating the total: two inventories with 1.6
    // each count 1, then 2.6 cut to 2, not 3.
    for (const Inventory* inventory : resourceInventories()) sum = std::trunc(sum + inventory->countItemOfType(code));
    return sum;
}

double Party::removeResource(int32_t code, double amount) {
    const std::vector<Inventory*> inventories = resourceInventories();
    // More inventories than members and vessels together can only mean that the town's supplies
    // were appended.
    if (inventories.size() > members.size() + vessels.size()) std::printf("ADDED TOWN SUPPLY\n");
    double left = amount;
    for (Inventory* inventory : inventories) {
        if (left <= 0.0) break;
        // The result is what still has to be found, and it is passed on to the next inventory
        // until nothing is left.
        left = inventory->removeAmount(code, left);
        std::printf("leftToRemove = %d\n", int(left));
    }
    return left;
}

void Party::generateName(Player* member, int seed) {
    const auto draw = [seed] { return seed != 0 ? randomPersonNameSeeded(seed) : randomPersonName(); };
    std::string name = draw();
    // The member may already be in the list, so its own name does not count as taken.
    const bool taken = std::any_of(members.begin(), members.end(), [&](const Player* other) {
        return other != member && other->params->getName() == name;
    });
    if (taken) name = draw();
    member->params->setName(name.c_str());
}

void Party::randomProfession(Player* member, int seed) {
    static constexpr uint8_t kRandomProfessions[3] = {PROFESSION_SOLDIER, PROFESSION_SCOUT, PROFESSION_SCHOLAR};
    MTRand_int32 random;
    random.seed(seedOrClock(seed));
    member->params->profession = kRandomProfessions[random() % 3];
}

// Rolls all attributes together and repeats until their sum hits the target, so the total is fixed
// while its spread stays random. The profession must be set before the call, as its bonuses shape
// the ranges.
void Party::rollAttributes(Player* member, int seed, int points) {
    SPlayerParameters& params = *member->params;
    MTRand_int32 random;
    random.seed(seedOrClock(seed));
    // c lifts the floor of each attribute for strong parties. At 17 points or fewer it stays 1; at
    // 32 points it is 15 / 5 = 3.
    int c = 1;
    if (points == 0) points = kDefaultAttributePoints;
    else c = std::max(1, std::max(0, points - kDefaultAttributePoints) / 5);

    // An unknown profession is treated as a soldier, which keeps the table lookup in bounds.
    const int profession = params.profession < kProfessionCount ? params.profession : static_cast<int>(PROFESSION_SOLDIER);
    const int32_t* b = ProfessionAttributeBonus[profession];
    // Each attribute is value mod range + base + c.
    const int range[kAttributeCount] = {
        7 - b[ATTRIBUTE_STRENGTH] - b[ATTRIBUTE_INTELLECT], 8 - b[ATTRIBUTE_STAMINA], 8 - b[ATTRIBUTE_AGILITY],
        b[ATTRIBUTE_INTELLECT] + 5, 6 - b[ATTRIBUTE_PERCEPTION]};
    const int base[kAttributeCount] = {1, 2, 2, 1, 2};
    // Only sums the formula can reach end the rolling.
    int lowest = 0, highest = 0;
    for (int i = 0; i < kAttributeCount; ++i) {
        lowest += base[i] + c;
        highest += base[i] + c + range[i] - 1;
    }
    // Without bonuses and with c = 1 the sums run from 13 to 42, so a request for 10 becomes 13.
    const int target = std::clamp(points, lowest, highest);

    int rolled[kAttributeCount] = {};
    int sum = 0;
    // Each attribute covers an unbroken run of values, so every sum between the two limits can
    // come up and the loop ends.
    do {
        sum = 0;
        for (int i = 0; i < kAttributeCount; ++i) {
            // The profession bonuses must leave each range at 1 or more, since a remainder by 0 is
            // undefined.
            rolled[i] = int(random() % uint32_t(range[i])) + base[i] + c;
            sum += rolled[i];
        }
    } while (sum != target);
    // Bonuses are added after the sum was matched, so the total of a seeded member is the target
    // plus its profession's bonuses.
    for (int i = 0; i < kAttributeCount; ++i)
        params.attributes[i] = uint8_t(rolled[i] + (seed != 0 ? b[i] : 0));
}

void Party::assignProfessionSkills(Player* member) {
    SPlayerParameters& params = *member->params;
    // Zeroed first because the new profession's list may be shorter than the old one and would
    // leave its tail behind.
    std::fill(std::begin(params.learnableSkills), std::end(params.learnableSkills), uint8_t(0));
    const int profession = params.profession < kProfessionCount ? params.profession : static_cast<int>(PROFESSION_SOLDIER);
    const ProfessionSkillList& list = ProfessionSkills[profession];
    std::copy_n(list.skills, list.count, params.learnableSkills);
}

void Party::registerFields(bool saving, int version) {
    // The order and sizes below are the save layout, shared by reading and writing; a change to
    // one of them shifts everything after it in existing saves.
    fieldList.clear();
    addField(&selected, 4);
    addField(&treasure, 8);
    addField(&reputation, 8);
    addField(reserved, sizeof reserved);
    addField(&memberCount, 4);
    addField(&vesselCount, 4);
}

void Party::serialize(SaveStream& stream, int version) {
    std::printf("Writing: SERIALIZE_PARTY\n");
    // The registered fields are these two members, not the vectors' sizes, so they must be brought
    // up to date before writeFields.
    memberCount = int32_t(members.size());
    vesselCount = int32_t(vessels.size());
    stream.writeInt32(SERIALIZE_PARTY);
    registerFields(true, version);
    writeFields(stream);
    // Members come before vessels, and deserialize reads them back in that order.
    for (Player* member : members) member->serialize(stream, version);
    for (Ship* ship : vessels) ship->serialize(stream, version);
}

void Party::deserialize(SaveStream& stream, int version) {
    clear();
    // Zeroed so that counts from an earlier save cannot linger if the read breaks off.
    memberCount = 0;
    vesselCount = 0;
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    if (selected < 0) selected = 0;
    std::printf("\tTreasure: %.2f\n", treasure);
    std::printf("\tMembers: %d\n", int(memberCount));
    std::printf("\tVessels: %d\n", int(vesselCount));
    // Summed in 64 bits: two counts of 2,000,000,000 would overflow an int32_t.
    const int64_t entries = int64_t(memberCount) + int64_t(vesselCount);
    // Each entry takes at least its 4-byte tag, so 40 remaining bytes can hold no more than 10
    // entries. The check comes before any allocation.
    if (memberCount < 0 || vesselCount < 0 || entries * kMinimumEntryBytes > stream.remaining()) {
        std::printf("(Party) %d members and %d vessels do not fit the %d bytes left\n", int(memberCount),
                    int(vesselCount), stream.remaining());
        stream.fail();
        return;
    }

    SpriteManager* spriteManager = game ? game->sprites() : nullptr;
    SoundManager* soundManager = game ? game->sounds() : nullptr;
    // A record that is not a member or a ship where one is due ends the read: what follows it
    // can no longer be told apart. The member is made blank (its record sets everything), so
    // reading draws no names or attributes from the game's random numbers.
    for (int32_t i = 0; i < memberCount && stream.good(); ++i) {
        if (!readExpectedTag(stream, SERIALIZE_OBJECT_PLAYER, "Party")) return;
        Player* member = createMember(true);
        // Appended before its record is read, so the party owns the member even if the stream
        // fails halfway.
        members.push_back(member);
        member->deserialize(stream, version);
        member->relinkSprites(spriteManager, soundManager);
    }
    for (int32_t i = 0; i < vesselCount && stream.good(); ++i) {
        if (!readExpectedTag(stream, SERIALIZE_OBJECT_SHIP, "Party")) return;
        Ship* ship = createShip();
        vessels.push_back(ship);
        ship->deserialize(stream, version);
        // Needs the vessel type, so it has to wait until the record has been read.
        ship->setupGraphics(ship->vesselType);
    }
    // With no members the upper limit is still 1, so 0 is the one index accepted for an empty
    // party.
    if (stream.good() && (selected < 0 || selected >= std::max<int32_t>(memberCount, 1))) selected = 0;
}

} // namespace game
