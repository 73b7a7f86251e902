/*
 * Checks a web address, starts a desktop program to open it and keeps track of the child
 * processes. openWebPage first collects children that have ended, then tests the address, builds
 * the argument vector and passes it to the current spawn function. With the default one, each
 * started pid joins a mutex-guarded list, where it stays until reapLaunchedPrograms finds that the
 * child is gone.
 */
#include "core/platform/Launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

extern char** environ;

namespace game {

namespace {

std::mutex g_launchMutex;
std::vector<pid_t> g_launched; // started and not yet reaped
SpawnFunction g_spawn = &spawnProgram;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

int spawnProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return EINVAL;
    // These pointers borrow the strings' own storage, so argv must stay unchanged until the spawn
    // call returns.
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser gets no window, sound or socket descriptor of ours.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A child inherits the calling thread's blocked signals, even across exec; the empty mask lets
    // it start with none blocked.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const int error = posix_spawnp(&pid, pointers[0], &actions, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return error;
    std::lock_guard<std::mutex> lock(g_launchMutex);
    g_launched.push_back(pid);
    return 0;
}

SpawnFunction setSpawnFunction(SpawnFunction spawn) {
    SpawnFunction previous = g_spawn;
    g_spawn = spawn ? spawn : &spawnProgram;
    return previous;
}

bool isOpenableWebAddress(const std::string& address) {
    size_t schemeLength = 0;
    if (startsWith(address, "http://"))
        schemeLength = 7;
    else if (startsWith(address, "https://"))
        schemeLength = 8;
    else
        return false;
    if (address.size() == schemeLength) return false;
    for (char c : address) {
        // Where char is signed, byte 0xC3 would be -61 and count as a control character; as
        // unsigned it is 195 and passes.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::vector<std::string> webPageLaunchArguments(const std::string& address) { return {"xdg-open", address}; }

bool openWebPage(const std::string& address) {
    reapLaunchedPrograms(false);
    if (!isOpenableWebAddress(address)) {
        // The address itself is not printed: it may hold control characters.
        std::printf("(Launcher) refused to open an address that is not a plain http:// or https:// address\n");
        return false;
    }
    const std::vector<std::string> argv = webPageLaunchArguments(address);
    const int error = g_spawn(argv);
    if (error != 0) {
        std::printf("(Launcher) cannot start %s for %s: %s\n", argv[0].c_str(), address.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

int reapLaunchedPrograms(bool wait) {
    std::lock_guard<std::mutex> lock(g_launchMutex);
    // Erasing moves the next pid into slot i, so i advances only past a child still running.
    for (size_t i = 0; i < g_launched.size();) {
        pid_t done;
        do {
            done = ::waitpid(g_launched[i], nullptr, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        // Ended, or no longer our child to wait for: forget it either way.
        if (done != 0)
            g_launched.erase(g_launched.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return static_cast<int>(g_launched.size());
}

} // namespace game
