#pragma once
// Opens web pages in the player's browser through the desktop's `xdg-open`, started from an
// argument vector (never through a shell). Only plain http:// and https:// addresses are
// handed over, so nothing from outside can make it open a file or run a program.
#include <string>
#include <vector>

namespace game {

// Starts a program from an argument vector (argv[0] is looked up on PATH) without waiting
// for it. 0 when it started, else an errno value.
using SpawnFunction = int (*)(const std::vector<std::string>& argv);

// The real one: posix_spawnp with the game's environment, no inherited descriptors beyond the
// standard three. The children are reaped later (`reapLaunchedPrograms`).
int spawnProgram(const std::vector<std::string>& argv);

// Replaces the starter (tests); nullptr restores `spawnProgram`. Returns the previous one.
SpawnFunction setSpawnFunction(SpawnFunction spawn);

// An address the launcher hands over: "http://" or "https://" followed by at least one
// byte, and no control character, blank or DEL anywhere.
bool isOpenableWebAddress(const std::string& address);

// The argument vector that opens an address: {"xdg-open", address}.
std::vector<std::string> webPageLaunchArguments(const std::string& address);

// Opens an address in the browser. False, with one diagnostic line, when the address is
// refused or the opener cannot start.
bool openWebPage(const std::string& address);

// Collects the exit status of started programs that have ended; with `wait`, waits for all of
// them. The number still running.
int reapLaunchedPrograms(bool wait);

} // namespace game
