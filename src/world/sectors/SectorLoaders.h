#pragma once
// The threads that run sector loads. Starting a thread per request cost the main thread a few
// hundred microseconds each (three requests when the view crosses a border), sometimes
// milliseconds: a few threads are started with the first load and then take the sectors
// requested after, in request order.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace game {

struct SSector;

class SectorLoaders {
public:
    // At most `threads` loads run at once (at least one).
    explicit SectorLoaders(unsigned threads = defaultThreadCount());
    // Runs the loads still queued, then joins the threads.
    ~SectorLoaders();
    SectorLoaders(const SectorLoaders&) = delete;
    SectorLoaders& operator=(const SectorLoaders&) = delete;

    // Queues sector->load(); the first call starts every thread.
    void submit(SSector* sector);
    // Returns once the sector's load has returned (at once when it was never queued). Any
    // thread but the loaders'; the sector must stay alive until then.
    void wait(const SSector* sector);

    // One fewer than the processor's threads, between one and four: a crossing requests up
    // to three sectors, and the main thread keeps a core.
    static unsigned defaultThreadCount();

private:
    void run();
    bool holds(const SSector* sector) const; // under mutex

    std::mutex mutex;
    std::condition_variable wake; // a sector or the stop arrived
    std::condition_variable done; // a load returned
    std::deque<SSector*> queue;
    std::vector<const SSector*> running;
    std::vector<std::thread> threads;
    unsigned limit;
    bool stopping = false;
};

} // namespace game
