#pragma once
// The quest store behind the quest scripts (gQuestsManager): it runs the quest and quest-source
// files on request and carries a save section of quest names and quest state records. The game
// never adds to the lists; a loaded save's lists are written back unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "core/LiveObjects.h"
#include "core/persistence/Serializable.h"

namespace game {

class ScriptGame;

// One quest state record: a 16-byte block and an int32 the game carries without reading them.
class SQuestState : public Serializable {
public:
    static constexpr int kRecordSize = 4 + 16 + 4; // with its tag

    ~SQuestState() override = default;
    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;

    uint8_t block[16] = {};
    int32_t value = 0;
};

class Quests : public Serializable {
public:
    static constexpr int32_t kTag = SERIALIZE_QUESTS;
    static constexpr int kNameBytes = 32;

    // Runs the scripts on `scripts`' current state; null: the store runs none.
    explicit Quests(ScriptGame* scripts);
    ~Quests() override;
    Quests(const Quests&) = delete;
    Quests& operator=(const Quests&) = delete;

    // Deletes every state record and empties both lists.
    virtual void clear();
    // Runs data/quests/<name>.lua (or data/quests/sources/<name>.lua) on the game's script
    // state, each call again; a missing or failing file is left unreported.
    void loadQuests(const std::string& name);
    void loadSources(const std::string& name);

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Entered after the section's tag. A record whose tag is wrong, or counts that promise more
    // bytes than the section has left, end the read with one line: the stream fails.
    void deserialize(SaveStream& stream, int version) override;

    ScriptGame* scripts;
    std::vector<std::string> names;
    std::vector<SQuestState*> states; // owned
    int32_t counts[2] = {0, 0};       // names, states; refreshed before a save

private:
    void runScript(const std::string& folder, const std::string& name);

    // Last member: scripts reach the store through gQuestsManager for as long as it lives.
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Quests};
};

} // namespace game
