/*
 * Checks how string tables are read, looked up and replaced, and what remains in use when a file
 * is missing or damaged. Each test writes small tables into a temporary folder; those that call
 * setLanguage also move the working directory there, because it looks for data/localization
 * relative to it. Loading depends on what came before: a repeated code reads nothing, a failed one
 * leads to English, and if English fails too the earlier texts stay. The last two tests read the
 * shipped English files from the source tree instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "TestSupport.h"
#include "core/text/Localization.h"

using game::Localization;

namespace {

// Most keys are named after the rule they try. In "lines" the doubled backslash puts a backslash
// and an n into the file, and the reader has to turn these two characters into a line break.
const char* const kTable =
    "// comment: not a key\n"
    "plain:text\n"
    "spaced: \t  with blanks\n"
    "colons:a: b: c\n"
    "lines:first\\nsecond\n"
    "\n"
    "\r\n"
    "twice:first\n"
    "twice:second\n"
    "crlf:keeps\r\n"
    "empty:\n"
    "no colon here\n";

} // namespace

TEST(Localization, ReadsTheLineRules) {
    testsupport::TempDir dir;
    dir.write("t/strings.dat", kTable);
    Localization loc(nullptr);
    ASSERT_TRUE(loc.loadFile(dir.file("t/strings.dat"), nullptr));
    // The key ends at the first colon, so "colons" keeps the later ones in its text. Blanks and
    // tabs before a text are dropped, a carriage return at its end stays, and of two equal keys
    // the first wins.
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"plain", "text"},         {"spaced", "with blanks"}, {"colons", "a: b: c"},
        {"lines", "first\nsecond"}, {"twice", "first"},       {"crlf", "keeps\r"},
        {"empty", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(loc.getTranslation(c.key), c.text) << c.key;
    // This line holds a colon too, so it would become a key if comment lines were not skipped.
    EXPECT_EQ(loc.table().count("// comment"), 0u);
    EXPECT_EQ(loc.table().count("no colon here"), 0u);
    EXPECT_EQ(loc.getLanguage(), ""); // no code given, none stored
}

TEST(Localization, MissingKeyGivesEmptyTextAndIsRemembered) {
    Localization loc(nullptr);
    EXPECT_EQ(loc.translate("never_written"), "");
    // translate() adds a missing key with an empty text, so after lookups the table can hold keys
    // that no file contains.
    EXPECT_EQ(loc.table().count("never_written"), 1u);
}

TEST(Localization, FolderFormReadsTheCodeSubfolder) {
    testsupport::TempDir dir;
    dir.write("tables/de/strings.dat", "hello:Hallo\n");
    Localization loc(nullptr);
    ASSERT_TRUE(loc.loadFile(dir.path().string() + "/tables", "de"));
    EXPECT_EQ(loc.getTranslation("hello"), "Hallo");
    EXPECT_EQ(loc.getLanguage(), "de");
    ASSERT_TRUE(loc.loadFile(dir.path().string() + "/tables/", "de")); // trailing slash kept single
    // A path ending in ".dat" is a file, whatever code comes with it.
    EXPECT_TRUE(loc.loadFile(dir.file("tables/de/strings.dat"), "fr"));
    // The code passed along is stored as given, even though the file lies in the de folder.
    EXPECT_EQ(loc.getLanguage(), "fr");
}

TEST(Localization, UnreadableFileKeepsTheTable) {
    testsupport::TempDir dir;
    dir.write("a.dat", "k:v\n");
    Localization loc(nullptr);
    ASSERT_TRUE(loc.loadFile(dir.file("a.dat"), nullptr));
    // The read has to succeed before the old table is given up; lookups in an emptied one would
    // give empty texts.
    EXPECT_FALSE(loc.loadFile(dir.file("missing.dat"), nullptr));
    EXPECT_EQ(loc.getTranslation("k"), "v");
}

TEST(Localization, SetLanguageReadsTablesAndMeta) {
    testsupport::TempDir dir;
    dir.write("data/localization/en/strings.dat", "k:english\n");
    // Meta lines follow the same blank rule as string tables, an empty translator is valid, and a
    // key such as "other" does no harm.
    dir.write("data/localization/en/meta.dat", "name: English\ntranslator:\nother:x\n");
    dir.write("data/localization/de/strings.dat", "k:deutsch\n");
    dir.write("data/localization/de/meta.dat", "name:Deutsch\ntranslator:" + std::string(80, 't') + "\n");
    testsupport::WorkingDirectory wd(dir.path());

    Localization loc(nullptr);
    loc.setLanguage("de");
    EXPECT_EQ(loc.getLanguage(), "de");
    EXPECT_EQ(loc.getTranslation("k"), "deutsch");
    // Stops the test here if there is no meta, because the next lines go through the pointer.
    ASSERT_NE(loc.getMeta(), nullptr);
    EXPECT_STREQ(loc.getMeta()->name, "Deutsch");
    EXPECT_EQ(std::string(loc.getMeta()->translator), std::string(63, 't')); // cut to 63

    // The same code reloads nothing, even when the file changed on disk.
    dir.write("data/localization/de/strings.dat", "k:changed\n");
    loc.setLanguage("de");
    EXPECT_EQ(loc.getTranslation("k"), "deutsch");

    // An unreadable language falls back to English; the failed code is not stored.
    loc.setLanguage("xx");
    EXPECT_EQ(loc.getLanguage(), "en");
    EXPECT_EQ(loc.getTranslation("k"), "english");
    EXPECT_STREQ(loc.getMeta()->name, "English");
    // The empty value also shows that the long German translator was replaced and not left over
    // from the earlier load.
    EXPECT_STREQ(loc.getMeta()->translator, "");
}

TEST(Localization, UnreadableEnglishKeepsTheTableWithoutMeta) {
    testsupport::TempDir dir;
    dir.write("data/localization/de/strings.dat", "k:deutsch\n");
    dir.write("data/localization/de/meta.dat", "name:Deutsch\n");
    testsupport::WorkingDirectory wd(dir.path());
    Localization loc(nullptr);
    loc.setLanguage("de");
    loc.setLanguage("xx");
    // Code and texts can disagree: the code now says en while the German table is still in use.
    // The German meta is gone as well, so getMeta() can return null after setLanguage and its
    // callers must check.
    EXPECT_EQ(loc.getLanguage(), "en");
    EXPECT_EQ(loc.getTranslation("k"), "deutsch");
    EXPECT_EQ(loc.getMeta(), nullptr);
}

TEST(Localization, ATableThatIsNotTextIsRefusedWholeAndReportedOnce) {
    testsupport::TempDir dir;
    dir.write("data/localization/en/strings.dat", "k:english\n");
    // Good lines first: none of them may be taken from a file that is refused.
    dir.write("data/localization/de/strings.dat", "k:deutsch\nother:x\n" + testsupport::noiseBytes(4000));
    testsupport::WorkingDirectory wd(dir.path());
    Localization loc(nullptr);
    testing::internal::CaptureStdout();
    loc.setLanguage("de");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testsupport::linesContaining(out, "data/localization/de/strings.dat"), 1) << out;
    EXPECT_EQ(testsupport::linesContaining(out, ""), 1) << out;
    EXPECT_NE(out.find("is not text (byte 0x"), std::string::npos) << out;
    // As for any table that cannot be read: English.
    EXPECT_EQ(loc.getLanguage(), "en");
    EXPECT_EQ(loc.getTranslation("k"), "english");
    // This key stands on a good line ahead of the noise. A reader that stored lines as it went
    // would have left it in the table.
    EXPECT_EQ(loc.table().count("other"), 0u);

    // A broken English table leaves the table in use as it was.
    dir.write("data/localization/en/strings.dat", std::string("k:broken\0\n", 10));
    // A single NUL byte in an otherwise good line is enough to refuse the file. The message counts
    // lines from 1.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loc.loadFile("data/localization/en/strings.dat", nullptr));
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Localization: string table data/localization/en/strings.dat is not text (byte 0x00 on line 1): "
                   "its texts are not used\n");
    EXPECT_EQ(loc.getTranslation("k"), "english");
}

TEST(Localization, LongCodesAreCutToThreeCharacters) {
    testsupport::TempDir dir;
    dir.write("data/localization/english/strings.dat", "k:v\n");
    testsupport::WorkingDirectory wd(dir.path());
    Localization loc(nullptr);
    loc.setLanguage("english");
    // The folder is found by the full code, since only "english" exists here and its text arrives,
    // but the stored code is "eng". getLanguage() therefore can't be used to rebuild the folder
    // path of a longer code.
    EXPECT_EQ(loc.getLanguage(), "eng");
    EXPECT_EQ(loc.getTranslation("k"), "v");
}

// The shipped English table gives every key the game announces a text a player can read.
TEST(ShippedEnglish, HasTextsForTheKeysInUse) {
    std::map<std::string, std::string> table;
    ASSERT_TRUE(game::readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", table));
    std::vector<std::string> keys = {"credits_translated_by"};
    // Builds track_1 to track_15, numbered from 1 and without padding.
    for (int track = 1; track <= 15; ++track) keys.push_back("track_" + std::to_string(track));
    for (const std::string& key : keys) {
        // Ends the test on a missing key, because table[key] below would otherwise insert an empty
        // entry.
        ASSERT_EQ(table.count(key), 1u) << key;
        EXPECT_FALSE(table[key].empty()) << key;
        // The reader keeps carriage returns, so a table saved with Windows line ends would carry
        // one in each text.
        EXPECT_EQ(table[key].find('\r'), std::string::npos) << key;
    }
    std::map<std::string, std::string> meta;
    ASSERT_TRUE(game::readKeyTextFile(testsupport::sourceDir() + "/data/localization/en/meta.dat", meta));
    EXPECT_EQ(meta["name"], "English");
}

// A key written twice leaves one of its texts unused without a word: the table gives each key
// once.
TEST(ShippedEnglish, GivesEachKeyOnce) {
    // Reads the raw lines because a map filled by readKeyTextFile holds each key once and would
    // hide a repeated one.
    std::ifstream file(testsupport::sourceDir() + "/data/localization/en/strings.dat");
    ASSERT_TRUE(file.good());
    std::set<std::string> seen;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // Searching backwards from position 0 can match only at the start of the line, so a "//"
        // inside a text does not make it a comment.
        if (line.rfind("//", 0) == 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, colon);
        // insert() reports false in second when the key is already in the set; the line number
        // then leads to the later of the two entries.
        EXPECT_TRUE(seen.insert(key).second) << "line " << number << ": " << key;
    }
    // Without a lower bound, a file in which no key was found would pass unchecked.
    EXPECT_GT(seen.size(), 100u);
}
