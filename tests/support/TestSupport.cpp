#include "TestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>
#include <SFML/Window/Context.hpp>

#include "core/Helpers.h"

namespace testsupport {

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        dir = std::filesystem::temp_directory_path() /
              ("derorariv-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        if (std::filesystem::create_directories(dir)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    std::filesystem::path p = dir / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

WorkingDirectory::WorkingDirectory(const std::filesystem::path& dir) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

WorkingDirectory::~WorkingDirectory() { std::filesystem::current_path(previous); }

std::string sourceDir() { return DERORARIV_SOURCE_DIR; }

int linesContaining(const std::string& output, const std::string& text) {
    int count = 0;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        count += output.substr(start, end - start).find(text) != std::string::npos;
        start = end + 1;
    }
    return count;
}

std::map<std::string, std::string> folderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

std::string noiseBytes(size_t count) {
    std::string noise;
    uint32_t seed = 12345;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise.push_back(static_cast<char>(seed >> 24));
    }
    return noise;
}

} // namespace testsupport

// Tests that draw load the software GL driver, which the GL library unloads again when its
// last context goes and which leaves allocations behind that LeakSanitizer can then no longer
// attribute to any module. Keeping the driver loaded for the whole run lets the driver's own
// allocations be named and set aside, while leaks of the game's code are still reported.
#include <dlfcn.h>

namespace {

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
        for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
            if (dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL)) break;
    }
} keepGlDriverLoaded;

} // namespace

// The suites of a program run in one process. Each starts from the game's start-up interface
// scale, as it would in a process of its own: many tests set the scale they draw at and leave it.
namespace {

class StartUpScale : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite&) override { game::setScaleFactor(2); }
};

// Each test starts with a GL context active on its thread, as the game's window keeps one.
// Without it every render texture a test makes opens a context of its own, and opening one
// reads every visual the X server offers: that was most of the time of the tests that draw.
// The context is never destroyed: it would outlive the library's own shared context.
class ActiveGlContext : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (!std::getenv("DISPLAY")) return;
        if (!context) context = new sf::Context;
        context->setActive(true);
    }
    sf::Context* context = nullptr;
};

struct AddListeners {
    AddListeners() {
        ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
        listeners.Append(new StartUpScale);
#if !defined(__SANITIZE_THREAD__)
        // Not under ThreadSanitizer: the graphics library takes two of its own locks in an order
        // that depends on whether the calling thread has a context, so a test's thread with one
        // and a loader thread without one make it report a lock-order inversion inside the
        // library. The suites that start threads run there as they were written, without one.
        listeners.Append(new ActiveGlContext);
#endif
    }
} addListeners;

} // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n";
}
