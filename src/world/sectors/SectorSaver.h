#pragma once
// Writing a sector's files off the main thread. Everything a save needs (the image's pixels,
// the changed tiles' records already serialised into bytes) is copied on the main thread into
// a job; one worker thread then encodes the image and writes the files, each under a
// temporary name renamed into place, and deletes the tiles of sectors that have left the world.
//
// Whoever reads a sector's files first waits for that sector's jobs (a loader of a sector
// requested again), and the game's save and the clearing of the sectors wait for every job, so
// nobody sees the files between the unload and the write.
#include <SFML/Graphics/Image.hpp>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game {

struct SMapTile;
struct SSector;

// What to do with a sector's changed-tile file.
enum class SectorRecordsAction : uint8_t {
    Keep,   // not touched (a sector without a loaded grid)
    Write,  // `recordBytes` replaces it
    Remove, // no changed tile is left
};

struct SectorSaveJob {
    std::string folder; // ends with '/'
    std::string name;   // without extension: "m_3_4"; empty for a job that only deletes tiles
    bool writeImage = false;
    sf::Image image;
    SectorRecordsAction records = SectorRecordsAction::Keep;
    std::string recordBytes;
    // The changed tiles could not be serialised: the ".dat" on disk is left alone and the
    // save fails.
    bool recordsFailed = false;
    // Tiles of a sector that has left the world, deleted with their objects after the files.
    // Only tiles nobody else can reach and whose objects have no destructor of their own are
    // handed over here.
    std::vector<SMapTile*> garbage;
};

// A changed tile and its place in the sector.
struct SectorChangedTile {
    SMapTile* tile;
    uint8_t localX;
    uint8_t localY;
};

// A loaded sector that has left the world's list, its save gathered on the main thread a few
// rows at a time: nothing else reaches its tiles any more, so they stay as they were when it left.
struct LeavingSector {
    SSector* sector = nullptr; // owned from the moment it left the list
    bool force = false;
    bool imageChanged = false;
    bool pixelsChanged = false;
    int nextRow = 0;
    std::vector<SectorChangedTile> changed;
    SectorSaveJob job; // folder and name as they were at the unload; the tiles handed over so far
};

// The outcome of writing a job's files.
struct SectorSaveResult {
    bool imageWritten = false; // the image file is in place (false also when none was asked)
    bool ok = true;            // every file asked for is in place
};

// Whether the tile and its objects may be deleted on the saver's thread once their sector has
// left the world: a plain object's destructor frees only its own animations. Villages and
// temples own goods that scripts reach through the live-object registry until they are
// deleted, and a camp is registered itself: those go on the main thread.
bool tileDeletableOffMainThread(const SMapTile& tile);

// Writes the job's files on the calling thread, with the lines "\tSaving image ... ok!" /
// "failed.." and "Couldn't write %s ...": the image encoded in memory, each file written whole
// under a temporary name and renamed into place (core/CheckedFiles.h), so a full disk
// fails the job and keeps the previous file. An empty image is not written (the file on disk
// is still the sector's): "failed.." but ok.
SectorSaveResult writeSectorFiles(const SectorSaveJob& job);

// Makes the job leave the sector's files as they are: for a sector whose image could not be
// read (SECTOR_IMAGE_UNREADABLE), which is open water only in play.
void keepUnreadableSectorFiles(SectorSaveJob& job);

class SectorSaver {
public:
    SectorSaver() = default;
    // Finishes every queued job and joins the worker.
    ~SectorSaver();
    SectorSaver(const SectorSaver&) = delete;
    SectorSaver& operator=(const SectorSaver&) = delete;

    // Queues the job; the worker starts on the first one. It fulfils one expectation of its
    // folder + name.
    void submit(SectorSaveJob job);
    // A job for folder + name will be submitted (its sector's files are still being gathered):
    // waitFor waits for it as for a queued one. Every expectation must be fulfilled by a
    // submit, or a waiting loader never returns.
    void expect(const std::string& folder, const std::string& name);
    // Returns once no job for folder + name is expected, queued or being written. Any thread
    // but the worker.
    void waitFor(const std::string& folder, const std::string& name);
    // Returns once every job is done.
    void waitAll();
    // waitAll, then whether every background write since the last call went through; a failed
    // one is reported once.
    bool finishAndTakeResult();
    // Forgets a failed write without reporting it (a new world begins).
    void forgetFailures();
    bool busy();

private:
    void run();
    bool holds(const std::string& key) const; // under mutex

    std::mutex mutex;
    std::condition_variable wake; // a job or the stop arrived
    std::condition_variable done; // a job finished
    std::deque<SectorSaveJob> queue;
    std::vector<std::string> expected; // folder + name of jobs still to be submitted
    std::string runningKey; // folder + name of the job being written; empty when none
    bool running = false;
    bool stopping = false;
    bool failed = false;
    std::thread worker;
};

} // namespace game
