/*
 * Checks the store that keeps conf.dat as an ordered list of key and value records. Tests write a
 * small file, load it, change values and compare either the records or the bytes that save()
 * writes back. Order and duplicates survive that round trip, while comments and very short lines
 * do not. The later tests cover the built-in defaults, which loadOrDefaults() puts in place when a
 * file is missing or has no key it knows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptFixture.h"
#include "TestSupport.h"
#include "core/persistence/ConfigStore.h"

// Of the eight lines, the comment, "x", the blank one and "ab" give no record, which leaves four.
// A line without an equals sign becomes a record whose key and value are both the whole line.
TEST(ConfigStore, LoadsInFileOrderAndSkipsCommentsAndShortLines) {
    testsupport::TempDir dir;
    dir.write("conf.dat", "// comment\r\nwidth=800\r\nx\n\nab\nfullscreen=no\r\nnoequals\nlang=\n");
    ConfigStore store;
    ASSERT_TRUE(store.load(dir.file("conf.dat")));
    ASSERT_EQ(store.size(), 4u);
    EXPECT_STREQ(store.entry(0).key, "width");
    EXPECT_STREQ(store.entry(0).value, "800"); // carriage return stripped
    EXPECT_STREQ(store.entry(1).key, "fullscreen");
    EXPECT_STREQ(store.entry(2).key, "noequals");
    EXPECT_STREQ(store.entry(2).value, "noequals");
    EXPECT_STREQ(store.entry(3).key, "lang");
    EXPECT_EQ(store.getValue("lang"), "");
    // getValue() gives an empty text both for an empty value and for an absent key, so only
    // hasKey() tells the two apart.
    EXPECT_TRUE(store.hasKey("lang"));
    EXPECT_EQ(store.getValue("absent"), "");
}

// Nothing is trimmed around the equals sign: "width = 800" is stored under "width " with its
// trailing blank, and a lookup of "width" misses it.
TEST(ConfigStore, BlanksAroundEqualsBelongToKeyAndValue) {
    testsupport::TempDir dir;
    dir.write("conf.dat", "width = 800\n");
    ConfigStore store;
    store.load(dir.file("conf.dat"));
    EXPECT_EQ(store.getValue("width"), "");
    EXPECT_EQ(store.getValue("width "), " 800");
}

// A lookup stops at the first record of a key, but setValue() changes each record that has it, so
// the duplicates agree after a write.
TEST(ConfigStore, DuplicatesReadFirstAndWriteAll) {
    testsupport::TempDir dir;
    dir.write("conf.dat", "sfx=yes\nsfx=no\n");
    ConfigStore store;
    store.load(dir.file("conf.dat"));
    EXPECT_EQ(store.getValue("sfx"), "yes");
    store.setValue("sfx", "maybe");
    EXPECT_STREQ(store.entry(0).value, "maybe");
    EXPECT_STREQ(store.entry(1).value, "maybe");
}

// The setters only update existing records. A new setting therefore has to be in the file or the
// defaults before it can be changed.
TEST(ConfigStore, SettingAnAbsentKeyChangesNothing) {
    ConfigStore store;
    store.setValue("width", "800");
    store.setInt("height", 600);
    store.toggle("music");
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(store.hasKey("width"));
}

TEST(ConfigStore, ToggleAndIntegers) {
    testsupport::TempDir dir;
    dir.write("conf.dat", "a=yes\nb=YES\nc=no\nn=1\n");
    ConfigStore store;
    store.load(dir.file("conf.dat"));
    store.toggle("a");
    // Only the exact text "yes" toggles to "no"; "YES" does not match it and so becomes "yes".
    store.toggle("b");
    store.toggle("c");
    store.setInt("n", -42);
    EXPECT_EQ(store.getValue("a"), "no");
    EXPECT_EQ(store.getValue("b"), "yes");
    EXPECT_EQ(store.getValue("c"), "yes");
    EXPECT_EQ(store.getValue("n"), "-42");
    EXPECT_TRUE(store.isValue("a", "no"));
}

// The line is split before it is cut: the key of 50 characters keeps 31 and the value of 300 keeps
// 127. setValue() applies the same limit to values, so a long text is shortened without an error.
TEST(ConfigStore, CutsLongTextsToTheFieldWidths) {
    testsupport::TempDir dir;
    std::string longKey(50, 'k');
    std::string longValue(300, 'v');
    dir.write("conf.dat", longKey + "=" + longValue + "\nshort=x\n");
    ConfigStore store;
    store.load(dir.file("conf.dat"));
    EXPECT_EQ(std::string(store.entry(0).key), std::string(31, 'k'));
    EXPECT_EQ(std::string(store.entry(0).value), std::string(127, 'v'));
    store.setValue("short", longValue);
    EXPECT_EQ(store.getValue("short"), std::string(127, 'v'));
}

TEST(ConfigStore, SavesEveryRecordInOrderWithoutComments) {
    testsupport::TempDir dir;
    dir.write("conf.dat", "// keep out\nwidth=0\nsfx=yes\nwidth=1\n");
    ConfigStore store;
    store.load(dir.file("conf.dat"));
    // Both width records take the new number, and sfx keeps its place between them in the saved
    // file.
    store.setInt("width", 1024);
    ASSERT_TRUE(store.save(dir.file("conf.dat")));
    EXPECT_EQ(dir.read("conf.dat"), "width=1024\nsfx=yes\nwidth=1024\n");
}

TEST(ConfigStore, MissingFileGivesEmptyStoreAndUnwritableTargetIsLeftAlone) {
    testsupport::TempDir dir;
    ConfigStore store;
    EXPECT_FALSE(store.load(dir.file("absent.dat")));
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(store.save(dir.file("no/such/folder/conf.dat")));
    // Saving an empty store succeeds and creates an empty file, unlike the save above, whose
    // folder does not exist.
    ASSERT_TRUE(store.save(dir.file("empty.dat")));
    EXPECT_EQ(dir.read("empty.dat"), "");
}

namespace {

// The shipped defaults as conf.dat lines, in their order.
std::string defaultLines() {
    // Uses the same "key=value" line form as save(), so the result can be compared with a saved
    // file byte for byte.
    std::string text;
    for (size_t i = 0; i < kConfigDefaultCount; ++i)
        text += std::string(kConfigDefaults[i].key) + "=" + kConfigDefaults[i].value + "\n";
    return text;
}

} // namespace

TEST(ConfigStore, DefaultsHoldEveryKeyOnceWithAValue) {
    ConfigStore store;
    store.loadDefaults();
    ASSERT_EQ(store.size(), kConfigDefaultCount);
    for (size_t i = 0; i < kConfigDefaultCount; ++i) {
        EXPECT_STREQ(store.entry(i).key, kConfigDefaults[i].key);
        // An empty default could not be told from an absent key through getValue().
        EXPECT_NE(std::string(store.entry(i).value), "") << kConfigDefaults[i].key;
        // Compares each key with those before it. Since lookups take the first record, a second
        // default for a key would never be read.
        for (size_t j = 0; j < i; ++j) EXPECT_STRNE(kConfigDefaults[i].key, kConfigDefaults[j].key);
    }
    // A first run starts windowed at the desktop-fitted size, in English, with sound on.
    EXPECT_EQ(store.getValue("fullscreen"), "no");
    EXPECT_EQ(store.getValue("width"), "0");
    EXPECT_EQ(store.getValue("scale"), "2");
    EXPECT_EQ(store.getValue("lang"), "en");
    EXPECT_EQ(store.getValue("music"), "yes");
    EXPECT_EQ(store.getValue("sfx"), "yes");
    EXPECT_EQ(store.getValue("pal"), "0");
}

TEST(ConfigStore, AFileWithoutSettingsGivesTheDefaultsAndAFileWithSomeIsKept) {
    // The expected text is what save() writes after loading. A null diagnostic means that loading
    // must print nothing.
    struct Case {
        const char* name;
        const char* file; // null: no file at all
        std::string expected;
        const char* diagnostic;
    };
    const Case cases[] = {
        {"missing", nullptr, defaultLines(), "cannot read"},
        {"empty", "", defaultLines(), "holds no known setting"},
        {"only unknown keys and comments", "// mine\ncolour=red\nnoequals\n", defaultLines(),
         "holds no known setting"},
        {"a known key in a different case", "SFX=no\n", defaultLines(), "holds no known setting"},
        // A file with any setting is the player's: nothing is added to it or dropped from it.
        {"one known key", "sfx=no\ncolour=red\n", "sfx=no\ncolour=red\n", nullptr},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the file saved by one from being found by the next,
        // which matters for the case with no file.
        testsupport::TempDir dir;
        if (c.file) dir.write("conf.dat", c.file);
        ConfigStore store;
        const std::string out = testsupport::captureStdout([&] { store.loadOrDefaults(dir.file("conf.dat")); });
        if (c.diagnostic) {
            EXPECT_NE(out.find(c.diagnostic), std::string::npos) << c.name << ": " << out;
            // Exactly one line is printed, so falling back to the defaults reports one reason and
            // not several.
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name << ": " << out;
        } else {
            EXPECT_EQ(out, "") << c.name;
        }
        ASSERT_TRUE(store.save(dir.file("conf.dat"))) << c.name;
        EXPECT_EQ(dir.read("conf.dat"), c.expected) << c.name;
    }
}

// The absent file first fills the store with defaults, where sfx is "yes". If the second load only
// appended, the size would exceed one and the lookup would still find that earlier "yes" instead
// of "no".
TEST(ConfigStore, LoadingAgainReplacesTheRecordsInsteadOfAddingToThem) {
    testsupport::TempDir dir;
    dir.write("conf.dat", "sfx=no\n");
    ConfigStore store;
    store.loadOrDefaults(dir.file("absent.dat"));
    store.loadOrDefaults(dir.file("conf.dat"));
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store.getValue("sfx"), "no");
}
