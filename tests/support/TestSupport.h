#pragma once
// Small shared fixtures for the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

// Marks a suite whose code starts threads, on a line of its own at file scope:
//   THREAD_SUITE(SectorStreamingThreads);
// The build reads these lines (tests/CMakeLists.txt): the suite carries the ctest label
// "threads", which the thread sanitizer run selects, and that run's build compiles only the
// files that mark a suite.
#define THREAD_SUITE(suite) static_assert(sizeof(#suite) > 1, "THREAD_SUITE names a suite")
// Marks a suite that takes too long for every run, the same way:
//   LONG_SUITE(LargeWorlds);
// The suite carries the ctest label "long" instead of "unit": the plain build's run of the
// continuous integration takes it (-L 'unit|long'), the sanitizer runs and `ctest -L unit` leave
// it out.
#define LONG_SUITE(suite) static_assert(sizeof(#suite) > 1, "LONG_SUITE names a suite")

namespace testsupport {

// A quiet NaN, for amounts a broken record may hold.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A fresh folder under the system's temporary folder, removed again when it goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return dir; }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path dir;
};

// Runs a test body with the working directory switched to a folder, switched back after.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& dir);
    ~WorkingDirectory();

private:
    std::filesystem::path previous;
};

std::string sourceDir();

// How many lines of a captured output contain a text (all lines for the empty text).
int linesContaining(const std::string& output, const std::string& text);

// Every file directly in a folder, its bytes by its name.
std::map<std::string, std::string> folderFiles(const std::filesystem::path& folder);

// Bytes that are not text, the same on every run: a broken data file.
std::string noiseBytes(size_t count);

// Runs a block and returns what it printed on standard output.
template <class F>
std::string captureStdout(F body) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

} // namespace testsupport
