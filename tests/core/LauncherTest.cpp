// Opening web pages: which addresses are handed to the desktop at all, the exact argument
// vector, the diagnostic of a start that fails, and a real start through PATH with no shell.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/platform/Launcher.h"
#include "core/platform/WebAddresses.h"

namespace {

// The replacement starter is a plain function and can't hold state of its own, so its record and
// its result live here and SetUp resets them.
std::vector<std::vector<std::string>> g_spawned;
int g_spawnResult = 0;

// Starts nothing. Returning 0 reports a successful start, and an errno value reports a failure.
int recordingSpawn(const std::vector<std::string>& argv) {
    g_spawned.push_back(argv);
    return g_spawnResult;
}

// Swaps the process starter for the recording one during each test. setSpawnFunction returns the
// earlier function, and TearDown puts it back so that the LauncherSpawn tests below run the real
// one in whatever order they come.
class Launcher : public testing::Test {
protected:
    void SetUp() override {
        g_spawned.clear();
        g_spawnResult = 0;
        previous = game::setSpawnFunction(&recordingSpawn);
    }
    void TearDown() override { game::setSpawnFunction(previous); }

    // Opens an address and returns what was printed.
    std::string open(const std::string& address, bool& opened) {
        testing::internal::CaptureStdout();
        opened = game::openWebPage(address);
        // Empties the stdio buffer while the capture is still on, so that the line ends up in the
        // captured text.
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    game::SpawnFunction previous = nullptr;
};

TEST_F(Launcher, OnlyPlainWebAddressesAreHandedOver) {
    struct Case {
        std::string address;
        bool accepted;
    };
    // A scheme with nothing behind it is refused, and so is a blank or control byte at the start,
    // in the middle or at the end. The NUL row states its length, 18 + 2 = 20, because a plain
    // literal would end at the NUL and lose the part under test.
    const Case cases[] = {
        {game::kWebSiteAddress, true},
        {game::kForumAddress, true},
        {game::kSocialPageAddress, true},
        {"http://a.example/?q=1&r=$(id);`id`|x", true}, // never seen by a shell, so harmless
        {"", false},
        {"http://", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"ftp://files.example/", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"www.derorariv.example", false},
        {" https://a.example/", false},
        {"https://a.example/ --help", false},
        {"https://a.example/\n", false},
        {"https://a.example/\r\nfile:///etc/passwd", false},
        {"https://a.example/\tx", false},
        {std::string("https://a.example/\0x", 20), false},
        {"https://a.example/\x7f", false},
        {"https://a.example/\x1b[2J", false},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so a size of 1 below means that this very address was handed over
        // once.
        g_spawned.clear();
        bool opened = false;
        const std::string printed = open(c.address, opened);
        EXPECT_EQ(opened, c.accepted) << c.address;
        if (c.accepted) {
            ASSERT_EQ(g_spawned.size(), 1u) << c.address;
            EXPECT_EQ(g_spawned[0], (std::vector<std::string>{"xdg-open", c.address}));
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_TRUE(g_spawned.empty()) << c.address;
            // One line, and none of the refused address (it may hold terminal controls).
            EXPECT_EQ(printed,
                      "(Launcher) refused to open an address that is not a plain http:// or https:// address\n");
        }
    }
}

TEST_F(Launcher, StartThatFailsPrintsOneLine) {
    g_spawnResult = ENOENT;
    // Starts as true so that the false below has to come from the call.
    bool opened = true;
    const std::string printed = open("https://www.derorariv.example/", opened);
    EXPECT_FALSE(opened);
    EXPECT_EQ(printed, std::string("(Launcher) cannot start xdg-open for https://www.derorariv.example/: ") +
                           std::strerror(ENOENT) + "\n");
}

TEST(LauncherSpawn, MissingProgramIsAnError) {
    EXPECT_EQ(game::spawnProgram({"derorariv-no-such-program"}), ENOENT);
    // An empty list names no program at all, which is reported as EINVAL instead of ENOENT.
    EXPECT_EQ(game::spawnProgram({}), EINVAL);
}

// The real starter finds "xdg-open" on PATH and passes the address as one argument, untouched.
TEST(LauncherSpawn, AddressReachesTheOpenerAsOneArgument) {
    testsupport::TempDir dir;
    const std::string out = dir.file("arguments.txt");
    dir.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out + "'\n");
    ::chmod(dir.file("xdg-open").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    // Copied because the setenv call below may invalidate the pointer from getenv.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.path().string() + ":" + savedPath).c_str(), 1);

    // ${IFS} takes the place of blanks, which would get the address refused. If a shell did expand
    // it, a file named pwned would appear in the working directory, which is the temporary folder
    // checked at the end.
    const std::string address = "https://a.example/?x=$(touch${IFS}pwned)&y=`touch${IFS}pwned`;touch|pwned";
    {
        testsupport::WorkingDirectory here(dir.path());
        EXPECT_TRUE(game::openWebPage(address));
        // Waits for the script to finish; without this, arguments.txt could be read before it is
        // written.
        EXPECT_EQ(game::reapLaunchedPrograms(true), 0);
    }
    ::setenv("PATH", savedPath.c_str(), 1);

    EXPECT_EQ(dir.read("arguments.txt"), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
}

} // namespace
