#include "app/core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "app/core/ErrorStream.h"

namespace game {

void forEachOnEveryCore(size_t count, const std::function<void(size_t)>& job) {
    // The jobs decode files, whose failures go to the library's shared error stream.
    useThreadSafeLibraryErrors();
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) job(i);
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (size_t w = 1; w < std::min(cores, count); ++w) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
}

} // namespace game
