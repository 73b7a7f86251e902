/*
 * Saves variable stores to a temporary file, compares the bytes with blocks built by hand and
 * loads them back. The layout is a tag and four counts, then the bools, ints, doubles and texts,
 * each entry led by a 128-byte name block. The fixture's save() and load() take a store through a
 * real file, while the free functions build expected or damaged bytes. Reading a missing variable
 * creates it, so tests that ask whether a name exists look into the maps instead of calling a
 * getter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "core/persistence/VarStore.h"

using namespace game;

namespace {

// Copies the bytes as the machine holds them, so the result is little-endian only on a
// little-endian machine. The two helpers below work the same way.
std::string le32(int32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

std::string le16(uint16_t v) {
    std::string s(2, '\0');
    std::memcpy(s.data(), &v, 2);
    return s;
}

std::string leDouble(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}

// The name must fit in the block: replace() puts in the whole name, so one over 128 bytes would
// make the block longer and shift what follows.
std::string nameBlock(const std::string& name) {
    std::string block(128, '\0');
    block.replace(0, name.size(), name);
    return block;
}

std::string header(int32_t bools, int32_t ints, int32_t doubles, int32_t texts) {
    // The tag is spelled out instead of using SERIALIZE_VARSTORE, so changing the constant fails
    // the byte comparisons. Five values of four bytes make the 20-byte header.
    return le32(0x10025) + le32(bools) + le32(ints) + le32(doubles) + le32(texts);
}

class VarStoreFile : public ::testing::Test {
protected:
    std::string save(VarStore& store) {
        const std::string path = dir.file("vars.sav");
        {
            // The inner scope closes the file, which flushes it, before it is read back.
            // Truncating keeps the tail of a longer earlier save out of the result.
            std::fstream file(path, std::ios::out | std::ios::trunc | std::ios::binary);
            SaveStream stream = SaveStream::create(file);
            stream.seek(0);
            store.serialize(stream, SAVE_VERSION);
        }
        return dir.read("vars.sav");
    }

    // Loads as the save loader does: the tag first, then the section. Returns the tag.
    int32_t load(VarStore& store, const std::string& bytes) {
        dir.write("in.sav", bytes);
        std::fstream file(dir.file("in.sav"), std::ios::in | std::ios::binary);
        SaveStream stream = SaveStream::create(file);
        stream.seek(0);
        int32_t tag = stream.readInt32(0);
        // deserialize() starts behind the tag, so the tag has to be read first. With another tag
        // the store is left as it was.
        if (tag == SERIALIZE_VARSTORE) store.deserialize(stream, SAVE_VERSION);
        return tag;
    }

    // GoogleTest builds a new fixture for each test, so the fixed file names do not clash between
    // tests.
    testsupport::TempDir dir;
};

} // namespace

TEST(VarStore, ReadingCreatesTheDefaultAndTypesAreSeparate) {
    VarStore store(nullptr);
    EXPECT_FALSE(store.getBool("seen"));
    EXPECT_EQ(store.getInt("seen"), 0);
    EXPECT_EQ(store.getDouble("seen"), 0.0);
    EXPECT_EQ(store.getString("seen"), "");
    // The reads above were enough to create the entries, one in each type's own map.
    EXPECT_EQ(store.bools().count("seen"), 1u);
    EXPECT_EQ(store.strings().count("seen"), 1u);

    store.setBool("x", true);
    store.setInt("x", 7);
    store.setInt("x", 8);
    EXPECT_TRUE(store.getBool("x"));
    EXPECT_EQ(store.getInt("x"), 8);
    EXPECT_EQ(store.getDouble("x"), 0.0);

    store.clear();
    EXPECT_TRUE(store.bools().empty() && store.ints().empty() && store.doubles().empty() && store.strings().empty());
}

TEST_F(VarStoreFile, EmptyStoreIsTwentyBytes) {
    VarStore store(nullptr);
    // Saving prints a line; it is captured here so that its exact text can be checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(save(store), header(0, 0, 0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Writing: SERIALIZE_VARSTORE\n");
}

TEST_F(VarStoreFile, OneOfEachKindByteForByte) {
    VarStore store(nullptr);
    // Set in the reverse of the file's order, so the order in the file cannot come from the order
    // of the calls.
    store.setString("greeting", "ahoy");
    store.setDouble("wind", 2.5);
    store.setInt("quest", -3);
    store.setBool("met", true);
    const std::string expected = header(1, 1, 1, 1) +
                                 nameBlock("met") + "\x01" +
                                 nameBlock("quest") + le32(-3) +
                                 nameBlock("wind") + leDouble(2.5) +
                                 nameBlock("greeting") + le16(4) + "ahoy";
    const std::string bytes = save(store);
    EXPECT_EQ(bytes, expected);
    // After the header: 128 + 1 for the bool, 128 + 4 for the int, 128 + 8 for the double, 128 + 2
    // for the text's length, then its 4 bytes without a terminator.
    EXPECT_EQ(bytes.size(), 20u + 129 + 132 + 136 + 130 + 4);

    VarStore loaded(nullptr);
    loaded.setInt("stale", 1); // loading replaces, never merges
    testing::internal::CaptureStdout();
    EXPECT_EQ(load(loaded, bytes), SERIALIZE_VARSTORE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reading: SERIALIZE_VARSTORE\n");
    // Looks into the map, because getInt() would create the entry and hide the answer.
    EXPECT_EQ(loaded.ints().count("stale"), 0u);
    EXPECT_TRUE(loaded.getBool("met"));
    EXPECT_EQ(loaded.getInt("quest"), -3);
    EXPECT_EQ(loaded.getDouble("wind"), 2.5);
    EXPECT_EQ(loaded.getString("greeting"), "ahoy");
    EXPECT_EQ(save(loaded), expected);
}

TEST_F(VarStoreFile, EntriesInByteOrderOfNames) {
    VarStore store(nullptr);
    for (const char* name : {"b", "\xC3\xA9t\xC3\xA9", "ab", "a", "B"}) store.setInt(name, 1);
    const std::string bytes = save(store);
    std::string order;
    // An int entry takes 128 + 4 = 132 bytes, so the names start at 20, 152, 284 and so on.
    // Building the string from a pointer stops at the name's NUL.
    for (size_t i = 0; i < 5; ++i) order += std::string(bytes.c_str() + 20 + i * 132) + "|";
    // Capitals first, a prefix before its extensions, bytes above 0x7F last.
    EXPECT_EQ(order, "B|a|ab|b|\xC3\xA9t\xC3\xA9|");
}

TEST_F(VarStoreFile, ReadNamesAreSavedAndOneNameInTwoGroupsTwice) {
    VarStore store(nullptr);
    store.getInt("asked");
    store.setBool("flag", false);
    store.setInt("flag", 5);
    store.setString("empty", "");
    // Two ints: "asked" was only read, yet it is saved with its default 0. "flag" appears once as
    // a bool and once as an int.
    EXPECT_EQ(save(store), header(1, 2, 0, 1) +
                               nameBlock("flag") + std::string(1, '\0') +
                               nameBlock("asked") + le32(0) +
                               nameBlock("flag") + le32(5) +
                               nameBlock("empty") + le16(0));
}

TEST_F(VarStoreFile, LongNamesAreCutTo127Bytes) {
    VarStore store(nullptr);
    const std::string longName(200, 'n');
    store.setInt(longName, 4);
    // Shares its first 127 bytes with longName, so both are the same variable and 9 overwrites 4.
    // The last byte of the block stays free for the NUL.
    store.setInt(longName.substr(0, 127) + "different tail", 9);
    EXPECT_EQ(store.ints().size(), 1u);
    EXPECT_EQ(store.getInt(longName), 9);

    const std::string bytes = save(store);
    ASSERT_EQ(bytes.size(), 20u + 132);
    EXPECT_EQ(bytes.substr(20, 128), std::string(127, 'n') + '\0');

    // A block without any NUL in a file still gives a 127-byte name.
    VarStore loaded(nullptr);
    load(loaded, header(0, 1, 0, 0) + std::string(128, 'm') + le32(3));
    EXPECT_EQ(loaded.ints().begin()->first, std::string(127, 'm'));
    EXPECT_EQ(loaded.getInt(std::string(127, 'm')), 3);
}

TEST_F(VarStoreFile, AnyNonZeroByteIsTrueAndTheNameEndsAtItsNul) {
    VarStore loaded(nullptr);
    std::string block = nameBlock("on");
    block[10] = 'x'; // bytes after the NUL are not part of the name
    // The zero byte is built as a string of length 1, because a "\0" literal would append nothing.
    load(loaded, header(2, 0, 0, 0) + block + "\x07" + nameBlock("off") + std::string(1, '\0'));
    EXPECT_EQ(loaded.bools().size(), 2u);
    EXPECT_TRUE(loaded.getBool("on"));
    EXPECT_FALSE(loaded.getBool("off"));
}

// Every prefix of a good file loads without reading past its end, and what it gives back
// is part of what was saved.
TEST_F(VarStoreFile, TruncatedFileLoadsOnlyWhatIsThere) {
    VarStore store(nullptr);
    store.setBool("b1", true);
    store.setBool("b2", false);
    store.setInt("i", 77);
    store.setDouble("d", -1.25);
    store.setString("s1", "first text");
    store.setString("s2", "second");
    const std::string full = save(store);

    // Starts at 4 so that the tag is whole and deserialize() runs for each cut.
    for (size_t cut = 4; cut < full.size(); ++cut) {
        VarStore loaded(nullptr);
        testing::internal::CaptureStdout();
        load(loaded, full.substr(0, cut));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("(VarStore)"), std::string::npos) << "no diagnostic at cut " << cut;
        // The getter would add an unknown name to the store, but the loop is not disturbed, since
        // the full bytes were taken before it.
        for (const auto& [name, value] : loaded.bools()) EXPECT_EQ(value, store.getBool(name)) << cut;
        for (const auto& [name, value] : loaded.ints()) EXPECT_EQ(value, store.getInt(name)) << cut;
        for (const auto& [name, value] : loaded.doubles()) EXPECT_EQ(value, store.getDouble(name)) << cut;
        for (const auto& [name, value] : loaded.strings()) EXPECT_EQ(value, store.getString(name)) << cut;
    }
    // Cut inside the last text: everything before it is kept.
    VarStore loaded(nullptr);
    testing::internal::CaptureStdout();
    // Leaves "seco" of "second" behind a length of 6: the entry is dropped whole, not kept
    // shortened.
    load(loaded, full.substr(0, full.size() - 2));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded.bools().size(), 2u);
    EXPECT_EQ(loaded.getString("s1"), "first text");
    EXPECT_EQ(loaded.strings().count("s2"), 0u);
}

TEST_F(VarStoreFile, CountsTheFileCannotHoldEndTheRead) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The huge count times 129 bytes an entry does not fit in 32 bits. In the third case the one
    // double present is complete, yet it is not kept, because the count of 2 needs 272 bytes and
    // 136 are there.
    const Case cases[] = {
        {"huge bool count", header(0x7FFFFFFF, 0, 0, 0) + nameBlock("a") + "\x01"},
        {"negative int count", header(0, -1, 0, 0)},
        {"double count one too many", header(0, 0, 2, 0) + nameBlock("d") + leDouble(1.0)},
        {"text longer than the file", header(0, 0, 0, 1) + nameBlock("t") + le16(60000) + "abc"},
    };
    for (const Case& c : cases) {
        VarStore loaded(nullptr);
        testing::internal::CaptureStdout();
        // The tag is good in all four cases, so the section is read and has to report the problem
        // itself.
        load(loaded, c.bytes);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("(VarStore)"), std::string::npos) << c.what;
        EXPECT_TRUE(loaded.bools().empty() && loaded.ints().empty() && loaded.doubles().empty() &&
                    loaded.strings().empty())
            << c.what;
    }
}
