#pragma once
// Runs job(0) .. job(count - 1) on every core: the calling thread and up to one worker per
// further core each take the next index nobody has taken, until none is left. Returns when
// every job has finished. A job touches only what belongs to its own index.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace game {

// The cores this process may run on (its affinity mask), at least 1.
size_t availableCores();

void forEachOnEveryCore(size_t count, const std::function<void(size_t)>& job);
// The same on `threads` threads in all, the calling one included (at least that one).
void forEachOnThreads(size_t count, size_t threads, const std::function<void(size_t)>& job);

// Makes item 0 .. count - 1 on `threads` worker threads, each taking the next index nobody has
// taken, while the calling thread uses them in index order, each as soon as it is made: the
// calling thread only waits and uses, so every core is left to the making, and using item i
// overlaps the making of later ones. A use that returns false ends the run: no making starts
// after it, the workers finish what they hold, and the call returns false. A make touches only
// what belongs to its own index; a use may touch anything the makes do not.
bool makeOnThreadsUseInOrder(size_t count, size_t threads, const std::function<void(size_t)>& make,
                             const std::function<bool(size_t)>& use);

// A barrier for threads that each hold a core and work in steps of a millisecond or less: a
// thread that arrives looks for the step's end for up to 200 microseconds before it sleeps,
// since waking a sleeping thread costs a good part of such a step. The last to arrive runs
// `completion` before any thread goes on.
class StepBarrier {
public:
    StepBarrier(size_t threads, std::function<void()> completion);
    void arriveAndWait();

private:
    const size_t threads;
    const std::function<void()> completion;
    std::atomic<size_t> arrived{0};
    std::atomic<uint32_t> phase{0};
};

// Threads kept for a run of many parallel steps, each a few milliseconds or less: starting and
// joining a thread per core for each step costs about as much as a short step's work. Between
// steps the threads sleep. One caller at a time; a job never calls forEach of its own team.
class ThreadTeam {
public:
    // `threads` in all, the calling thread included (at least that one).
    explicit ThreadTeam(size_t threads);
    ~ThreadTeam();
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    size_t size() const { return members.size() + 1; }
    // job(0) .. job(count - 1) as forEachOnThreads does, on the team. With count at most
    // size(), every index runs on a thread of its own at once, so the jobs may wait for each
    // other (at a barrier).
    void forEach(size_t count, const std::function<void(size_t)>& job);

private:
    void member();
    void work();

    std::vector<std::thread> members;
    std::mutex mutex;
    std::condition_variable wake, done;
    const std::function<void(size_t)>* job = nullptr;
    size_t count = 0;    // job and count change only while no member works
    std::atomic<size_t> next{0}; // the next index nobody has taken
    uint64_t step = 0;   // counts the calls of forEach; a member wakes for each new one
    std::atomic<size_t> working{0}; // members not yet back from the current step; changed under the mutex
    bool leaving = false;
};

} // namespace game
