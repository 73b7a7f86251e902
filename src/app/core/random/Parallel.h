#pragma once
// Runs job(0) .. job(count - 1) on every core: the calling thread and up to one worker per
// further core each take the next index nobody has taken, until none is left. Returns when
// every job has finished. A job touches only what belongs to its own index.
#include <cstddef>
#include <functional>

namespace game {

// The cores this process may run on (its affinity mask), at least 1.
size_t availableCores();

void forEachOnEveryCore(size_t count, const std::function<void(size_t)>& job);
// The same on `threads` threads in all, the calling one included (at least that one).
void forEachOnThreads(size_t count, size_t threads, const std::function<void(size_t)>& job);

} // namespace game
