// The quest store: its save section carried unchanged, refused when damaged, and the quest
// files scripts run through it.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "HeadlessGame.h"
#include "TestSupport.h"
#include "core/LiveObjects.h"
#include "core/persistence/Serializable.h"
#include "script/ScriptHost.h"
#include "story/Quests.h"

namespace queststest {

using namespace game;
using testsupport::captureStdout;

// Copies the four bytes as they lie in memory, so the expected sections use the byte order of the
// machine that runs the test.
std::string int32Bytes(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Builds one 32-byte name field: longer names are cut, shorter ones are filled up with zeros. A
// name of exactly 32 characters leaves no zero at the end, which is the full field the round trip
// test needs.
std::string nameField(const std::string& name) {
    std::string field = name.substr(0, 32);
    field.resize(32, '\0');
    return field;
}

// A record takes 24 bytes: a 4-byte tag, a 16-byte block filled with one character, and a 4-byte
// value.
std::string record(int32_t tag, char fill, int32_t value) {
    return int32Bytes(tag) + std::string(16, fill) + int32Bytes(value);
}

// Saves the store into an empty in-memory file and returns all its bytes, tag included, so that
// whole sections can be compared byte for byte.
std::string written(Quests& quests) {
    std::stringstream file(std::ios::in | std::ios::out | std::ios::binary);
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    quests.serialize(stream, SAVE_VERSION);
    return file.str();
}

// Reads a section (after its tag, as the game does) followed by `after`, the next section's
// bytes; the stream's state and the position reached come back.
struct ReadResult {
    bool good;
    int position;
    std::string output;
};
ReadResult readInto(Quests& quests, const std::string& section, const std::string& after = "") {
    std::stringstream file(section + after, std::ios::in | std::ios::out | std::ios::binary);
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    ReadResult result{};
    result.output = captureStdout([&] {
        // The tag is consumed here because deserialize starts just behind it. A wrong tag is
        // recorded as a failure, but the read still goes on.
        EXPECT_EQ(stream.readInt32(0), SERIALIZE_QUESTS);
        quests.deserialize(stream, SAVE_VERSION);
    });
    result.good = stream.good();
    result.position = stream.position;
    return result;
}

TEST(QuestSection, ANewGameWritesTwelveBytes) {
    Quests quests(nullptr);
    // The tag and two zero counts, names first and then records, at four bytes each.
    EXPECT_EQ(written(quests), int32Bytes(0x10011) + int32Bytes(0) + int32Bytes(0));
}

TEST(QuestSection, NamesAndRecordsComeBackUnchanged) {
    const std::string longName(32, 'q'); // one character more than a field keeps
    // The header's 12 bytes, three names of 32 and two records of 24 make 156 bytes. The records
    // differ in fill and value, so swapped records would show.
    const std::string section = int32Bytes(0x10011) + int32Bytes(3) + int32Bytes(2) + nameField("returnsafely") +
                                nameField(longName) + nameField("") + record(0x10018, '\x7f', -5) +
                                record(0x10018, '\0', 123456);
    Quests quests(nullptr);
    // The extra tag leaves bytes to read behind the section, so reading too far shows up as a
    // wrong position and not merely as a failed stream.
    const ReadResult read = readInto(quests, section, int32Bytes(0x1001B));
    ASSERT_TRUE(read.good) << read.output;
    EXPECT_EQ(read.position, int(section.size())) << "the next section starts where this one ended";
    ASSERT_EQ(quests.names.size(), 3u);
    EXPECT_EQ(quests.names[0], "returnsafely");
    EXPECT_EQ(quests.names[1], longName) << "a full field reads as 32 characters";
    EXPECT_EQ(quests.names[2], "");
    ASSERT_EQ(quests.states.size(), 2u);
    EXPECT_EQ(quests.states[0]->value, -5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(quests.states[0]->block), 16), std::string(16, '\x7f'));

    // Written back: the same bytes, but the 32-character name cut to 31 and a zero.
    std::string expected = section;
    // Offset 75 is the last character of the second name: 12 bytes of header, 32 of the first
    // name, then the 31 characters that are kept.
    expected[12 + 32 + 31] = '\0';
    EXPECT_EQ(written(quests), expected);

    // Reading again starts from empty lists.
    ASSERT_TRUE(readInto(quests, int32Bytes(0x10011) + int32Bytes(0) + int32Bytes(0)).good);
    EXPECT_TRUE(quests.names.empty());
    EXPECT_TRUE(quests.states.empty());
}

// A skipped record would leave every later record and section out of line, and counts larger
// than the section would read the following sections as quests: both end the read.
TEST(QuestSection, DamagedSectionsEndTheRead) {
    struct Case {
        const char* what;
        std::string section;
        // Part of the message the read must print; null where only the failed stream is checked.
        const char* line;
    };
    const std::string head = int32Bytes(0x10011);
    // The counts promise more than follows: four names need 128 bytes where 32 are there, three
    // records need 72 where 24 are there. The huge count times 24 does not even fit in 32 bits. In
    // the cut-off case the five bytes hold the first count and one byte of the second.
    const Case cases[] = {
        {"a record of another tag", head + int32Bytes(0) + int32Bytes(2) + record(0x10018, 'a', 1) + record(0x10019, 'b', 2),
         "expected a 0x10018 record, got 0x10019"},
        {"more names than bytes", head + int32Bytes(4) + int32Bytes(0) + nameField("one"), "do not fit"},
        {"more records than bytes", head + int32Bytes(0) + int32Bytes(3) + record(0x10018, 'a', 1), "do not fit"},
        {"a negative count", head + int32Bytes(-1) + int32Bytes(0), "do not fit"},
        {"a huge count", head + int32Bytes(0) + int32Bytes(0x7fffffff), "do not fit"},
        {"counts cut off", head + std::string(5, '\0'), nullptr},
    };
    for (const Case& c : cases) {
        Quests quests(nullptr);
        const ReadResult read = readInto(quests, c.section);
        EXPECT_FALSE(read.good) << c.what;
        if (c.line) EXPECT_NE(read.output.find(c.line), std::string::npos) << c.what << ": " << read.output;
        // In the first case a good record comes before the wrong one, so one state may remain, but
        // the record with the other tag must not be added.
        EXPECT_LE(quests.states.size(), 1u) << c.what;
    }
}

TEST(QuestSection, TheStoreIsReachableFromScriptsWhileItLives) {
    // Held outside the block so that the address can still be looked up once the store is
    // destroyed.
    const void* address = nullptr;
    {
        Quests quests(nullptr);
        address = &quests;
        EXPECT_TRUE(isScriptObjectLive(address, ScriptObjectKind::Quests));
    }
    EXPECT_FALSE(isScriptObjectLive(address, ScriptObjectKind::Quests));
}

// --- Quest files run from scripts ----------------------------------------------------------------

class QuestFiles : public ::testing::Test {
protected:
    // Each file appends its own mark to the global `ran`, q: from the quest folder and s: from the
    // sources folder. The final string therefore shows which files ran, from where and in what
    // order.
    QuestFiles() {
        for (const char* name : {"alpha", "beta", "7"}) {
            dir.write(std::string("data/quests/") + name + ".lua", std::string("ran = (ran or '') .. 'q:") + name + " '\n");
            dir.write(std::string("data/quests/sources/") + name + ".lua",
                      std::string("ran = (ran or '') .. 's:") + name + " '\n");
        }
        // The open bracket is a syntax error, so this file exists but cannot be compiled, unlike
        // 'gone', which has no file at all.
        dir.write("data/quests/broken.lua", "this is not lua (\n");
        g.luaState = ScriptHost::openState();
        g.luaHandler->registerBindings(g.luaState);
    }

    // Runs a chunk through the real host; the global `ran` afterwards.
    std::string run(const std::string& code) {
        std::string ran;
        output = captureStdout([&] {
            lua_State* L = g.luaState;
            // Clearing `ran` in the same chunk keeps the marks of an earlier run out of the
            // result. On an error, the message on top of the stack goes into the failure text.
            EXPECT_EQ(g.luaHandler->doString(("ran = ''\n" + code).c_str(), false), LUA_OK)
                << (lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
            lua_settop(L, 0);
            lua_getglobal(L, "ran");
            ran = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
            // Leaves the stack empty, which the later check of its height relies on.
            lua_settop(L, 0);
        });
        return ran;
    }

    testsupport::HeadlessGame headless;
    game::Game& g = headless.game;
    testsupport::TempDir dir;
    // Members are built in the order declared, so `dir` has to stand above this line, which uses
    // its path.
    testsupport::WorkingDirectory cwd{dir.path()};
    std::string output;
};

TEST_F(QuestFiles, EveryTextOrNumberValueNamesAFileRunEachTime) {
    struct Case {
        const char* what;
        const char* code;
        const char* ran;
    };
    const Case cases[] = {
        {"names in order", "LuaQuests(gQuestsManager).loadQuests({'alpha', 'beta'})", "q:alpha q:beta "},
        {"sources from their folder", "LuaQuests(gQuestsManager).loadSources({'beta', 'alpha'})", "s:beta s:alpha "},
        {"a number is a name", "LuaQuests(gQuestsManager).loadQuests({7})", "q:7 "},
        {"keys are not used", "LuaQuests(gQuestsManager).loadQuests({first = 'alpha'})", "q:alpha "},
        {"a table value is skipped", "LuaQuests(gQuestsManager).loadQuests({{}, 'beta', true, 'alpha'})", "q:beta q:alpha "},
        {"each call runs again", "local q = LuaQuests(gQuestsManager) q.loadQuests({'alpha'}) q.loadQuests({'alpha'})",
         "q:alpha q:alpha "},
        {"a missing or broken file, then the next", "LuaQuests(gQuestsManager).loadQuests({'gone', 'broken', 'beta'})",
         "q:beta "},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.code), c.ran) << c.what << ": " << output;
    EXPECT_EQ(lua_gettop(g.luaState), 0);
    // A name where the table of names belongs runs nothing and is a script error.
    ASSERT_NE(g.luaHandler->doString("ran = '' LuaQuests(gQuestsManager).loadQuests('alpha')", false), LUA_OK);
    // The failing chunk is not sent through run(), which expects success and clears the stack: the
    // error message must still be on top here.
    EXPECT_NE(std::string(lua_tostring(g.luaState, -1)).find("LuaQuests.loadQuests: argument 1 (names): table expected"),
              std::string::npos);
    lua_settop(g.luaState, 0);
    lua_getglobal(g.luaState, "ran");
    // Still the empty string set at the start of the chunk, so no file ran before the error.
    EXPECT_STREQ(lua_tostring(g.luaState, -1), "");
    lua_settop(g.luaState, 0);
}

} // namespace queststest
