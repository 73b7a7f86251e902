// The quest store: running the quest scripts, and its save section.
#include "story/Quests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Helpers.h"
#include "script/ScriptGame.h"
#include "script/ScriptHost.h"

namespace game {

// The order here is the record's layout on disk. The list is emptied first, or a second save or
// load would register the fields twice.
void SQuestState::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(block, sizeof block);
    addField(&value, sizeof value);
}

void SQuestState::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_QUEST_STATE);
    registerFields(true, version);
    writeFields(stream);
}

// Reads no tag, though serialize writes one: Quests::deserialize has already taken it from the
// stream.
void SQuestState::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
}

Quests::Quests(ScriptGame* scripts) : scripts(scripts) { clear(); }

Quests::~Quests() { clear(); }

void Quests::clear() {
    for (SQuestState* state : states) delete state;
    states.clear();
    names.clear();
}

void Quests::runScript(const std::string& folder, const std::string& name) {
    lua_State* L = scripts ? scripts->currentScriptState() : nullptr;
    if (!L) return;
    doFile(L, resourcePath() + folder + name + ".lua");
}

void Quests::loadQuests(const std::string& name) { runScript("data/quests/", name); }

void Quests::loadSources(const std::string& name) { runScript("data/quests/sources/", name); }

void Quests::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(counts, sizeof counts);
}

void Quests::serialize(SaveStream& stream, int version) {
    stream.writeInt32(kTag);
    // The counts are written from this member, so they must match the lists before writeFields
    // runs.
    counts[0] = int32_t(names.size());
    counts[1] = int32_t(states.size());
    registerFields(true, version);
    writeFields(stream);
    for (const std::string& name : names) {
        char field[kNameBytes] = {};
        // A name longer than 31 bytes is cut; the zeroed field always keeps a closing null.
        std::memcpy(field, name.data(), std::min(name.size(), size_t(kNameBytes - 1)));
        stream.write(field, kNameBytes);
    }
    for (SQuestState* state : states) state->serialize(stream, version);
}

void Quests::deserialize(SaveStream& stream, int version) {
    clear();
    counts[0] = counts[1] = 0;
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    // Widened to 64 bits so that the size check below cannot overflow on huge counts. Two names
    // and three records, for example, need 2 x 32 + 3 x 24 = 136 bytes.
    const int64_t nameCount = counts[0], stateCount = counts[1];
    // Counts past the bytes left would read other sections as quests.
    if (nameCount < 0 || stateCount < 0 ||
        nameCount * kNameBytes + stateCount * SQuestState::kRecordSize > int64_t(stream.remaining())) {
        std::printf("(Quests) %d names and %d records do not fit the %d bytes left\n", int(counts[0]),
                    int(counts[1]), stream.remaining());
        // Nothing has been added to the lists yet, so a refused section leaves the store empty.
        stream.fail();
        return;
    }
    for (int64_t i = 0; i < nameCount; ++i) {
        char field[kNameBytes] = {};
        stream.read(field, kNameBytes);
        // The length is bounded, as a field read from a save may fill all 32 bytes without a null.
        names.emplace_back(field, strnlen(field, kNameBytes));
    }
    for (int64_t i = 0; i < stateCount; ++i) {
        // A record of another kind cannot be stepped over: every later record and section
        // would be read out of line.
        if (!readExpectedTag(stream, SERIALIZE_QUEST_STATE, "Quests")) return;
        auto* state = new SQuestState();
        state->deserialize(stream, version);
        // Appended only once read; when a later tag is wrong, the names and the records before it
        // stay in the store.
        states.push_back(state);
    }
}

} // namespace game
