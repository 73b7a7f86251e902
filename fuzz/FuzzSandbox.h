#pragma once
// The working folder of a fuzzer: a fresh folder of its own under the system's temporary
// folder, removed when the fuzzer exits. The game's diagnostic lines go to /dev/null, where
// they cannot drown the fuzzer's own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fuzzsupport {

inline std::filesystem::path& sandboxPath() {
    static std::filesystem::path path;
    return path;
}

// Makes the folder "<name>-<process id>" and returns its path.
inline const std::filesystem::path& openSandbox(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path& path = sandboxPath();
    path = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(sandboxPath(), ec);
    });
    if (!std::freopen("/dev/null", "w", stdout)) std::fprintf(stderr, "stdout stays open\n");
    return path;
}

} // namespace fuzzsupport
