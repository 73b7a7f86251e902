/*
 * Sector loads wait in a queue that a fixed set of threads serves in request order. submit adds a
 * sector, run moves it to the running list and calls load() with the mutex released, and wait
 * sleeps until neither list holds it.
 */
#include "world/sectors/SectorLoaders.h"

#include <algorithm>

#include "world/sectors/Sector.h"

namespace game {

SectorLoaders::SectorLoaders(unsigned threads) : limit(std::max(1u, threads)) {}

unsigned SectorLoaders::defaultThreadCount() {
    // May be 0 when unknown; 0 - 1 would wrap and clamp to 4 instead of 1.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

SectorLoaders::~SectorLoaders() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // Joined with the mutex free: run needs it to empty the queue.
    for (std::thread& thread : threads) thread.join();
}

void SectorLoaders::submit(SSector* sector) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(sector);
        // Every thread starts with the first load, which enters a map behind its transition:
        // starting one later, in the middle of play, can cost a frame milliseconds.
        while (threads.size() < limit) threads.emplace_back([this] { run(); });
    }
    wake.notify_one();
}

bool SectorLoaders::holds(const SSector* sector) const {
    return std::find(queue.begin(), queue.end(), sector) != queue.end() ||
           std::find(running.begin(), running.end(), sector) != running.end();
}

void SectorLoaders::wait(const SSector* sector) {
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return !holds(sector); });
}

void SectorLoaders::run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) return; // stopping, nothing left
        SSector* sector = queue.front();
        queue.pop_front();
        // Same lock as the pop, so wait can't miss a sector between the lists.
        running.push_back(sector);
        lock.unlock();

        sector->load();

        lock.lock();
        running.erase(std::find(running.begin(), running.end(), sector));
        // Wakes all, as waiters may want different sectors.
        done.notify_all();
    }
}

} // namespace game
