#pragma once
// A members' campsite on the local map: the members inside, a storage for goods and the tents
// of those who stay, a fire that burns firewood every turn and smokes while it burns, and
// shelters of three housing levels that members build over several turns. Its fire and
// housing live in the map object's state words 0-3, which the base saves.
#include <SFML/Graphics/Sprite.hpp>

#include <cstdint>
#include <vector>

#include "core/LiveObjects.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"

struct SpriteRecord;

namespace game {

class ParticleEmitter;
class Player;

class Camp : public MapObject {
public:
    static constexpr int kSavedMembers = 32;
    static constexpr int kMaxHousingLevel = 3;
    // Firewood burnt per turn, and during a shower.
    static constexpr double kWoodPerTurn = 0.1;
    static constexpr double kWoodPerTurnInShower = 0.2;
    // Frames of the fire: 5 x 8 pixels, five of them.
    static constexpr int kFireFrameWidth = 5;
    static constexpr int kFireFrameHeight = 8;
    static constexpr int kFireFrames = 5;
    static constexpr float kFireFrameTime = 0.175f;
    // The smoke rises from this point, in map pixels from the camp's position.
    static constexpr float kSmokeOffsetX = 3.0f;
    static constexpr float kSmokeOffsetY = 2.0f;
    // The particle layer the smoke is listed on: above the objects.
    static constexpr int kSmokeLayer = 2;

    Camp();
    // Takes the smoke out of the particle system; the storage goes with the camp.
    ~Camp() override;
    Camp(const Camp&) = delete;
    Camp& operator=(const Camp&) = delete;

    // The fire animation and the two smoke emitters, listed (not owned) on the particle
    // system's layer 2. Called by whoever makes the camp once it has its game and position, a
    // camp read from a save included; a second call replaces what the first made.
    virtual void setupGraphics();

    // The member moves in unless it is in a camp already (then one line, nothing else).
    void enter(Player* member);
    // The member's id leaves the list (its last occurrence), its own tents go back into its
    // pack, and it is in no camp any more; with `placeHere` it stands on the camp.
    void leave(Player* member, bool placeHere);
    // An idle member starts cooking `amount` of the item code here; a busy one is told so.
    void startCooking(Player* member, int32_t item, double amount);
    // Starts building housing `level` (1-3) with `woodCost` units of wood from the storage,
    // or resumes a building under way (also for a level below 1).
    void buildHousing(Player* member, double woodCost, int level);
    // A cook leaving the fire: the food already cooked stays in the storage, nothing to undo.
    void stopCooking() {}

    bool hasFire() const { return stateWords[stateword::kCampFire] == 1; }

    // Construction counts down; the fire burns wood and goes out without it while someone is
    // inside.
    void onNewTurn() override;
    // The fire flickers and the smoke follows it while it burns; the smoke stops otherwise.
    void update(float dt) override;
    // The ground, the housing (or the tent while the storage holds one), then the fire.
    void draw(sf::RenderTarget& target, float scale, int viewX, int viewY) override;
    bool addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) override;

    // The members' ids at most, then nothing of its own: the record is block, storage, base.
    void registerFields(bool saving, int version) override;
    // Tag, the member count and 32 member ids (-1 after the members; at most the first 32),
    // the storage's record, then the map-object record.
    void serialize(SaveStream& stream, int version) override;
    // Ids up to the first -1; a storage or map-object part under another tag ends the read
    // with one line and a failed stream.
    void deserialize(SaveStream& stream, int version) override;

    std::vector<int32_t> members;          // unique ids of the party members inside
    std::vector<ParticleEmitter*> smoke;   // listed on the particle system, removed with the camp

    Inventory inventory; // the storage
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Camp};

private:
    // Every sprite the camp shows, in drawing order, posed for the screen.
    template <typename Sink>
    void showParts(float scale, int viewX, int viewY, Sink&& sink);
    void releaseGraphics();
    // An information message through the game's GUI, when there is one.
    void tell(const char* key) const;

    // Shelter, small hut, large hut: looked up once by setupGraphics, not saved.
    SpriteRecord* housingSprites[kMaxHousingLevel] = {};
    // The save block: the count, then the ids.
    int32_t savedMembers[1 + kSavedMembers] = {};
};

} // namespace game
