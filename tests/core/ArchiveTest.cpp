#include <gtest/gtest.h>


#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>

#include "RawArchive.h"
#include "TestSupport.h"
#include "core/persistence/SaveGames.h"
#include "core/persistence/ZipArchive.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

using testsupport::writeRawArchive;

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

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

// Deflating the entries side by side changes nothing in the archive: the same bytes as adding
// them one at a time, through the writer's own streaming deflate.
class ArchiveOnEveryCore : public ArchiveTest {};
THREAD_SUITE(ArchiveOnEveryCore);

TEST_F(ArchiveOnEveryCore, EntriesDeflatedSideBySideMakeTheArchiveOneAtATimeMakes) {
    fs::create_directory(dir.path() / "in");
    std::vector<ZipWriter::Source> files;
    std::mt19937 noise(9);
    for (int i = 0; i < 24; ++i) {
        // Empty, small, several of the stream's 64 KiB chunks, and bytes that do not compress.
        std::string bytes = i % 6 == 0 ? std::string() : randomBytes(size_t(i) * 7 * 1024 + 17, unsigned(i));
        if (i % 5 == 4)
            for (char& c : bytes) c = static_cast<char>(noise());
        const std::string name = "m_" + std::to_string(i) + ".dat";
        dir.write("in/" + name, bytes);
        files.push_back({dir.file("in/" + name), name});
    }
    const std::time_t when = 1765000000; // both archives dated alike
    ZipWriter a, b;
    ASSERT_TRUE(a.create(dir.file("a.zip"), when));
    for (const auto& f : files) ASSERT_TRUE(a.addFile(f.path, f.entryName));
    ASSERT_TRUE(a.close());
    ASSERT_TRUE(b.create(dir.file("b.zip"), when));
    ASSERT_TRUE(b.addFiles(files));
    ASSERT_TRUE(b.close());
    const std::string oneAtATime = dir.read("a.zip"), sideBySide = dir.read("b.zip");
    EXPECT_GT(oneAtATime.size(), 50000u);
    EXPECT_TRUE(oneAtATime == sideBySide);

    // A file that cannot be read fails the archive.
    files.insert(files.begin() + 3, {dir.file("in/missing.dat"), "missing.dat"});
    ZipWriter c;
    ASSERT_TRUE(c.create(dir.file("c.zip")));
    EXPECT_FALSE(c.addFiles(files));
    EXPECT_FALSE(c.close());
}

// Other ZIP tools must read what we write, and we must read what they write.
TEST_F(ArchiveTest, StandardToolsReadOurArchivesAndWeReadTheirs) {
    if (run("command -v unzip") != 0 || run("command -v python3") != 0) GTEST_SKIP() << "unzip or python3 missing";
    fs::create_directory(dir.path() / "in");
    dir.write("in/game.sav", randomBytes(5000, 3));
    dir.write("in/vars.sav", "%\x00\x01\x00");
    ASSERT_TRUE(packFolder(dir.file("in"), dir.file("ours.sav")));
    EXPECT_EQ(run("unzip -t " + dir.file("ours.sav")), 0);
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
    size_t at = bytes.find(content.substr(100, 32));
    ASSERT_NE(at, std::string::npos);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    dir.write("a.sav", bytes);
    fs::create_directory(dir.path() / "out");
    UnpackResult r = unpackArchive(dir.file("a.sav"), dir.file("out"));
    EXPECT_TRUE(r.opened);
    EXPECT_FALSE(r.complete);
    EXPECT_FALSE(fs::exists(dir.path() / "out/game.sav"));
}

// What the central directory promises is checked before anything is written, and an entry
// whose bytes run past what it declares is stopped there: none of these leaves a file.
TEST_F(ArchiveTest, ArchivesBeyondWhatASaveHoldsAreRefusedWithNothingLeft) {
    using testsupport::RawEntry;
    std::vector<RawEntry> many;
    for (int i = 0; i <= ZipReader::kMaxEntries; ++i) many.push_back({"e" + std::to_string(i), "x"});
    std::vector<RawEntry> eachAtTheLimit;
    for (uint64_t sum = 0; sum <= ZipReader::kMaxTotalBytes; sum += ZipReader::kMaxEntryBytes)
        eachAtTheLimit.push_back({"e" + std::to_string(eachAtTheLimit.size()), "x",
                                  static_cast<int64_t>(ZipReader::kMaxEntryBytes)});
    const std::string plain = randomBytes(5000, 5);
    struct Case {
        const char* what;
        std::vector<RawEntry> entries;
        int method;
        const char* said;
    };
    const Case cases[] = {
        {"one entry too many", many, 0, "Refusing an archive of 8193 entries"},
        {"an entry declaring too much", {{"game.sav", "x", static_cast<int64_t>(ZipReader::kMaxEntryBytes) + 1}},
         Z_DEFLATED, "Refusing an archive with an entry declaring"},
        {"declared sizes summing too much", eachAtTheLimit, Z_DEFLATED, "Refusing an archive declaring more"},
        {"deflated bytes past the declared size", {{"game.sav", plain, 10}}, Z_DEFLATED, "Could not extract"},
        {"stored bytes past the declared size", {{"game.sav", plain, 10}}, 0, "Could not extract"},
        {"bytes where none are declared", {{"game.sav", plain, 0}}, Z_DEFLATED, "Could not extract"},
        {"two entries of one name", {{"game.sav", "x"}, {"m_0_0.dat", "first"}, {"m_0_0.dat", "second"}}, Z_DEFLATED,
         "Refusing an archive with two entries named m_0_0.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path() / "out");
        fs::create_directory(dir.path() / "out");
        ASSERT_TRUE(writeRawArchive(dir.file("a.sav"), c.entries, c.method));
        UnpackResult r;
        std::string said = testsupport::captureStdout([&] { r = unpackArchive(dir.file("a.sav"), dir.file("out")); });
        EXPECT_TRUE(r.opened);
        EXPECT_FALSE(r.complete);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_TRUE(fs::is_empty(dir.path() / "out"));
    }

    // The same lying writer telling the truth is read: the refusals above are the lies'.
    for (int method : {0, Z_DEFLATED}) {
        ASSERT_TRUE(writeRawArchive(dir.file("a.sav"), {{"game.sav", plain, static_cast<int64_t>(plain.size())}}, method));
        UnpackResult r = unpackArchive(dir.file("a.sav"), dir.file("out"));
        EXPECT_TRUE(r.complete) << method;
        EXPECT_EQ(dir.read("out/game.sav"), plain) << method;
    }
}

// Entries are read and inflated in blocks through one inflater that every extraction reuses:
// entries of many blocks, an entry after one that failed half-way, and a second archive
// opened with the same reader must all come out whole.
TEST_F(ArchiveTest, ReadingInBlocksSurvivesLargeEntriesFailuresAndReuse) {
    std::mt19937 rng(9);
    std::string noise(700 * 1024, '\0'); // does not compress: many blocks in
    for (char& c : noise) c = static_cast<char>(rng());
    const std::string tiles = randomBytes(3 << 20, 6); // compresses well: many blocks out
    fs::create_directory(dir.path() / "in");
    dir.write("in/m_0_0.png", noise);
    dir.write("in/m_0_0.dat", tiles);
    ASSERT_TRUE(packFolder(dir.file("in"), dir.file("a.sav")));
    ASSERT_TRUE(writeRawArchive(dir.file("b.sav"), {{"bad", tiles, 1000}, {"noise", noise}, {"tiles", tiles}}));
    ASSERT_TRUE(writeRawArchive(dir.file("c.sav"), {{"noise", noise}}, 0));

    ZipReader reader;
    ASSERT_TRUE(reader.open(dir.file("b.sav")));
    ASSERT_EQ(reader.checkBounds(), ZipReader::Bounds::Ok);
    EXPECT_FALSE(reader.extract(0, dir.file("bad")));
    EXPECT_FALSE(fs::exists(dir.path() / "bad"));
    ASSERT_TRUE(reader.extract(2, dir.file("tiles")));
    ASSERT_TRUE(reader.extract(1, dir.file("noise")));
    EXPECT_EQ(dir.read("tiles"), tiles);
    EXPECT_EQ(dir.read("noise"), noise);

    ASSERT_TRUE(reader.open(dir.file("a.sav")));
    ASSERT_EQ(reader.count(), 2);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(reader.extract(i, dir.file(reader.entryName(i))));
    EXPECT_EQ(dir.read("m_0_0.png"), noise);
    EXPECT_EQ(dir.read("m_0_0.dat"), tiles);

    ASSERT_TRUE(reader.open(dir.file("c.sav"))); // stored
    ASSERT_TRUE(reader.extract(0, dir.file("stored")));
    EXPECT_EQ(dir.read("stored"), noise);
}

// An entry whose headers say its bytes run past the end of the file is refused, not waited on.
TEST_F(ArchiveTest, AnEntryRunningPastTheEndOfTheFileFailsAndLeavesNoFile) {
    const std::string content = randomBytes(50000, 8);
    for (int method : {0, Z_DEFLATED}) {
        SCOPED_TRACE(method);
        ASSERT_TRUE(writeRawArchive(dir.file("a.sav"), {{"game.sav", content}}, method));
        std::string bytes = dir.read("a.sav");
        // The compressed size sits at byte 18 of the local header and byte 20 of the directory
        // record; both must agree or the reader refuses the entry before reading it.
        auto claim = [&](size_t at) {
            ASSERT_NE(at, std::string::npos);
            const uint32_t huge = 0x7FFFFF00u;
            for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((huge >> (8 * i)) & 0xFF);
        };
        claim(bytes.find(std::string("PK\x03\x04", 4)) + 18);
        claim(bytes.find(std::string("PK\x01\x02", 4)) + 20);
        dir.write("a.sav", bytes);
        fs::remove_all(dir.path() / "out");
        fs::create_directory(dir.path() / "out");
        UnpackResult r;
        testsupport::captureStdout([&] { r = unpackArchive(dir.file("a.sav"), dir.file("out")); });
        EXPECT_TRUE(r.opened);
        EXPECT_FALSE(r.complete);
        EXPECT_TRUE(fs::is_empty(dir.path() / "out"));
    }
}

TEST_F(ArchiveTest, PackingAFolderThatIsNotThereFailsWithoutAnArchive) {
    EXPECT_FALSE(packFolder(dir.file("missing"), dir.file("a.sav")));
    EXPECT_FALSE(fs::exists(dir.path() / "a.sav"));
    fs::create_directory(dir.path() / "in");
    EXPECT_FALSE(packFolder(dir.file("in"), dir.file("no/such/folder/a.sav")));
}

} // namespace

