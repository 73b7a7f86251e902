/*
 * Exercises SaveStream on small files of known bytes, then the field and tag helpers of
 * Serializable on top of it. Each test writes its bytes through the fixture, wraps the opened file
 * in a SaveStream and follows position as it reads, writes and seeks. Because a failed read leaves
 * the stream failed, the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/persistence/Serializable.h"

using namespace game;

namespace {

class SaveStreamTest : public ::testing::Test {
protected:
    // The file must be written first, even when content is empty: opening with in and out neither
    // creates nor truncates a file. Binary mode keeps the bytes from being translated.
    std::fstream open(const std::string& content) {
        dir.write("s.bin", content);
        return std::fstream(dir.file("s.bin"), std::ios::in | std::ios::out | std::ios::binary);
    }
    testsupport::TempDir dir;
};

TEST_F(SaveStreamTest, CreateKnowsTheSizeAndSeekMovesBothPointers) {
    std::fstream file = open("abcdefgh");
    SaveStream s = SaveStream::create(file);
    EXPECT_EQ(s.size, 8);
    EXPECT_EQ(s.position, 0);
    s.seek(4);
    s.write("XY", 2);
    s.seek(4);
    char got[3] = {};
    s.read(got, 2);
    EXPECT_STREQ(got, "XY");
    EXPECT_EQ(s.position, 6);
    EXPECT_EQ(s.remaining(), 2);
}

TEST_F(SaveStreamTest, ReadPastTheEndLeavesTheDestinationAndFailsLaterReads) {
    // The explicit length is needed because the bytes contain zeros, which would otherwise end the
    // string early.
    std::fstream file = open(std::string("\x01\x00\x00\x00\x02\x00", 6));
    SaveStream s = SaveStream::create(file);
    s.seek(0);
    EXPECT_EQ(s.readInt32(-1), 1);
    int32_t value = 77;
    s.read(&value, 4); // only two bytes left
    EXPECT_EQ(value, 77);
    EXPECT_FALSE(s.good());
    s.seek(0);
    s.read(&value, 4); // the stream stays failed: nothing more is read
    EXPECT_EQ(value, 77);
    EXPECT_EQ(s.position, 4);
}

TEST_F(SaveStreamTest, SkipBackReturnsToTheStartOfWhatWasRead) {
    std::fstream file = open(std::string("\x05\x00\x00\x00\x06\x00\x00\x00", 8));
    SaveStream s = SaveStream::create(file);
    s.seek(0);
    s.readInt32();
    s.readInt32();
    s.skip(-4);
    EXPECT_EQ(s.position, 4);
    EXPECT_EQ(s.readInt32(), 6);
}

class Probe : public Serializable {
public:
    void registerFields(bool saving, int version) override {
        // Clearing first makes registration repeatable; without it a second call would leave four
        // fields instead of two.
        fieldList.clear();
        addField(&a, 4);
        addField(&b, 1);
    }
    void serialize(SaveStream& stream, int version) override {}
    void deserialize(SaveStream& stream, int version) override {}
    size_t fieldCount() const { return fieldList.size(); }
    int32_t a = 0;
    uint8_t b = 0;
};

TEST_F(SaveStreamTest, CheckTagPeeksWithoutMoving) {
    std::fstream file = open(std::string("\x0D\x00\x01\x00\x0C\x00", 6));
    SaveStream s = SaveStream::create(file);
    s.seek(0);
    Probe p;
    EXPECT_TRUE(p.checkTag(s, SERIALIZE_PARTY));
    EXPECT_EQ(s.position, 0);
    EXPECT_FALSE(p.checkTag(s, SERIALIZE_TOWN));
    EXPECT_EQ(s.position, 0);
    s.seek(4);
    EXPECT_FALSE(p.checkTag(s, SERIALIZE_TOWN)); // two bytes short of a tag
    EXPECT_EQ(s.position, 4);
    EXPECT_TRUE(s.good());
}

TEST_F(SaveStreamTest, FieldsGoOutAndComeBackInOrderAndRegisterOnce) {
    std::fstream file = open("");
    SaveStream s = SaveStream::create(file);
    s.seek(0);
    Probe out;
    // Four different bytes, so a changed byte order would show.
    out.a = 0x01020304;
    out.b = 9;
    out.registerFields(true, SAVE_VERSION);
    out.registerFields(true, SAVE_VERSION);
    EXPECT_EQ(out.fieldCount(), 2u);
    out.writeFields(s);
    // 4 + 1 bytes: fields are written without padding or header.
    EXPECT_EQ(s.position, 5);

    s.seek(0);
    Probe in;
    in.registerFields(false, SAVE_VERSION);
    in.readFields(s);
    EXPECT_EQ(in.a, 0x01020304);
    EXPECT_EQ(in.b, 9);
}

} // namespace
