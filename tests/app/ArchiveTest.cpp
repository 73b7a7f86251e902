/*
 * Checks that a folder packed into a ZIP archive comes back unchanged, and that bad names, damaged
 * data and missing folders are turned down. The fixture gives each test its own temporary folder,
 * where the inputs, archives and unpacked files are laid out. Most tests pack or craft an archive
 * there, unpack it, and compare both the returned result and the files on disk. One test also
 * trades archives with unzip and Python in both directions.
 */
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <random>

#include "RawArchive.h"
#include "TestSupport.h"
#include "app/core/SaveGames.h"
#include "app/core/ZipArchive.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

using testsupport::writeRawArchive;

// The shell runs the command with its output discarded, so callers have only the status: 0 is
// success, and a tool that is not installed gives nonzero just as a failing one does.
int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// The same seed gives the same bytes on every run. The values are 0 to 6, so the content also
// holds NUL bytes.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() % 7); // compressible, like tile data
    return s;
}

class ArchiveTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

TEST_F(ArchiveTest, EntryNamesThatCouldLeaveTheFolderAreUnsafe) {
    struct Case {
        std::string name;
        bool safe;
    };
    // A single dot inside a name passes, but two in a row are refused even in mid-name. The last
    // case gives its length, 5, because a string built from the bare literal would end at the NUL
    // as "nul".
    const Case cases[] = {
        {"game.sav", true},     {"sector_12_3.png", true}, {"meta.sav", true},   {"", false},
        {".", false},           {"..", false},             {"../x", false},      {"/tmp/x", false},
        {"a\\..\\x", false},    {"a/b", false},            {"c:x", false},       {"x..y", false},
        {"line\nbreak", false}, {std::string("nul\0x", 5), false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSafeEntryName(c.name), c.safe) << c.name;
}

TEST_F(ArchiveTest, PackAndUnpackRoundTrip) {
    fs::create_directory(dir.path() / "in");
    dir.write("in/game.sav", randomBytes(700, 1));
    dir.write("in/sector_0_0.dat", randomBytes(96 * 1024, 2));
    dir.write("in/empty.sav", "");
    fs::create_directory(dir.path() / "in/sub"); // folders are not packed
    ASSERT_TRUE(packFolder(dir.file("in"), dir.file("a.sav")));
    EXPECT_FALSE(fs::exists(dir.path() / "~a.sav.partial"));

    ZipReader reader;
    ASSERT_TRUE(reader.open(dir.file("a.sav")));
    // The empty file counts as an entry and the folder does not. The indexes below follow name
    // order, not the order of writing.
    ASSERT_EQ(reader.count(), 3);
    EXPECT_EQ(reader.entryName(0), "empty.sav");
    EXPECT_EQ(reader.entryName(2), "sector_0_0.dat");
    EXPECT_EQ(reader.entryName(1), "game.sav"); // going back to an earlier entry
    reader.close();

    fs::create_directory(dir.path() / "out");
    UnpackResult r = unpackArchive(dir.file("a.sav"), dir.file("out"));
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.entries, 3);
    for (const char* name : {"game.sav", "sector_0_0.dat", "empty.sav"})
        EXPECT_EQ(dir.read(std::string("out/") + name), dir.read(std::string("in/") + name)) << name;
}

// Other ZIP tools must read what we write, and we must read what they write.
TEST_F(ArchiveTest, StandardToolsReadOurArchivesAndWeReadTheirs) {
    if (run("command -v unzip") != 0 || run("command -v python3") != 0) GTEST_SKIP() << "unzip or python3 missing";
    fs::create_directory(dir.path() / "in");
    dir.write("in/game.sav", randomBytes(5000, 3));
    dir.write("in/vars.sav", "%\x00\x01\x00");
    ASSERT_TRUE(packFolder(dir.file("in"), dir.file("ours.sav")));
    EXPECT_EQ(run("unzip -t " + dir.file("ours.sav")), 0);
    // A failed assert makes Python exit nonzero, which is how its findings reach the test.
    EXPECT_EQ(run("python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                  "assert z.testzip() is None; "
                  "assert all(i.compress_type==zipfile.ZIP_DEFLATED for i in z.infolist()); "
                  "assert z.read('game.sav')==open(sys.argv[2],'rb').read()\" " +
                  dir.file("ours.sav") + " " + dir.file("in/game.sav")),
              0);

    for (const char* method : {"ZIP_STORED", "ZIP_DEFLATED"}) {
        const std::string archive = dir.file(std::string("theirs_") + method + ".sav");
        ASSERT_EQ(run(std::string("python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w',zipfile.") + method +
                      "); z.writestr('game.sav', b'hello'*1000); z.writestr('objs.sav', b''); z.close()\" " + archive),
                  0);
        // Each method unpacks into its own folder, so files left by the first pass cannot satisfy
        // the second.
        const fs::path out = dir.path() / (std::string("out_") + method);
        fs::create_directory(out);
        UnpackResult r = unpackArchive(archive, out.string());
        EXPECT_TRUE(r.complete) << method;
        std::string expected;
        for (int i = 0; i < 1000; ++i) expected += "hello";
        EXPECT_EQ(dir.read(std::string("out_") + method + "/game.sav"), expected);
        EXPECT_TRUE(fs::exists(out / "objs.sav"));
    }
}

TEST_F(ArchiveTest, ACorruptEntryFailsTheUnpackingAndLeavesNoPartFile) {
    const std::string content = randomBytes(20000, 4);
    ASSERT_TRUE(writeRawArchive(dir.file("a.sav"), {{"game.sav", content}}, 0));
    // Flip a byte of the stored data: the checksum no longer matches.
    std::string bytes = dir.read("a.sav");
    // The search works only while the entry's data lies uncompressed in the archive. Starting 100
    // bytes into the content keeps the damage away from the headers.
    size_t at = bytes.find(content.substr(100, 32));
    ASSERT_NE(at, std::string::npos);
    // XOR with a nonzero value always changes the byte, 3 becoming 0x56 for example, and the
    // length stays the same.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    dir.write("a.sav", bytes);
    fs::create_directory(dir.path() / "out");
    UnpackResult r = unpackArchive(dir.file("a.sav"), dir.file("out"));
    // The archive itself still opens, so the failure is the entry's alone.
    EXPECT_TRUE(r.opened);
    EXPECT_FALSE(r.complete);
    EXPECT_FALSE(fs::exists(dir.path() / "out/game.sav"));
}

TEST_F(ArchiveTest, PackingAFolderThatIsNotThereFailsWithoutAnArchive) {
    EXPECT_FALSE(packFolder(dir.file("missing"), dir.file("a.sav")));
    EXPECT_FALSE(fs::exists(dir.path() / "a.sav"));
    fs::create_directory(dir.path() / "in");
    // The source folder exists this time, so only the missing parent folders of the target can
    // cause the failure.
    EXPECT_FALSE(packFolder(dir.file("in"), dir.file("no/such/folder/a.sav")));
}

} // namespace

