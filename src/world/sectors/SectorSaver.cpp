#include "world/sectors/SectorSaver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <typeinfo>

#include "core/persistence/CheckedFiles.h"
#include "map/MapObject.h"
#include "map/MapTile.h"

namespace game {

bool tileDeletableOffMainThread(const SMapTile& tile) {
    for (const MapObject* object : tile.objects)
        if (object && typeid(*object) != typeid(MapObject)) return false;
    return true;
}

void keepUnreadableSectorFiles(SectorSaveJob& job) {
    // The sector is open water only because its image could not be read: what is on disk (a
    // good file the player may put back, or the damaged one) stays, image and records alike.
    job.writeImage = false;
    job.image = sf::Image();
    job.records = SectorRecordsAction::Keep;
    job.recordBytes.clear();
    job.recordsFailed = false;
}

SectorSaveResult writeSectorFiles(const SectorSaveJob& job) {
    SectorSaveResult result;
    if (job.name.empty()) return result;
    if (job.writeImage) {
        if (job.image.getSize().x == 0 || job.image.getSize().y == 0) {
            // Its loader never read it: the file on disk is still the sector's.
            std::printf("\tSaving image ... failed..\n");
        } else {
            // Encoded here and written with checked writes: the file counts only when every byte of
            // it is on disk, so a full disk never leaves an empty image taken for the sector's.
            const std::string name = job.name + ".png";
            std::string png;
            const sf::Vector2u size = job.image.getSize();
            result.imageWritten = encodePngRgba(job.image.getPixelsPtr(), size.x, size.y, png) &&
                                  replaceFileWhole(job.folder + "tmp_" + name, job.folder + name, png.data(), png.size());
            result.ok = result.imageWritten;
            // One line, so that it stays whole beside the main thread's output.
            std::printf(result.imageWritten ? "\tSaving image ... ok!\n" : "\tSaving image ... failed..\n");
        }
    }
    if (job.recordsFailed) {
        std::printf("Couldn't write %s.dat ...\n", job.name.c_str());
        result.ok = false;
    }
    const std::string datName = job.name + ".dat";
    if (job.records == SectorRecordsAction::Write) {
        if (!replaceFileWhole(job.folder + "tmp_" + datName, job.folder + datName, job.recordBytes.data(),
                              job.recordBytes.size())) {
            std::printf("Couldn't write %s ...\n", datName.c_str());
            result.ok = false;
        }
    } else if (job.records == SectorRecordsAction::Remove) {
        std::error_code error;
        std::filesystem::remove(job.folder + datName, error);
    }
    return result;
}

SectorSaver::~SectorSaver() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // The worker empties the queue before it ends: no file is left half-saved.
    if (worker.joinable()) worker.join();
}

void SectorSaver::expect(const std::string& folder, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    expected.push_back(folder + name);
}

void SectorSaver::submit(SectorSaveJob job) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto promised = std::find(expected.begin(), expected.end(), job.folder + job.name);
        if (promised != expected.end()) expected.erase(promised);
        queue.push_back(std::move(job));
        if (!worker.joinable()) worker = std::thread([this] { run(); });
    }
    wake.notify_one();
}

bool SectorSaver::holds(const std::string& key) const {
    if (running && runningKey == key) return true;
    if (std::find(expected.begin(), expected.end(), key) != expected.end()) return true;
    for (const SectorSaveJob& job : queue)
        if (!job.name.empty() && job.folder + job.name == key) return true;
    return false;
}

void SectorSaver::waitFor(const std::string& folder, const std::string& name) {
    const std::string key = folder + name;
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return !holds(key); });
}

void SectorSaver::waitAll() {
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return queue.empty() && !running; });
}

bool SectorSaver::finishAndTakeResult() {
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return queue.empty() && !running; });
    const bool ok = !failed;
    failed = false;
    return ok;
}

void SectorSaver::forgetFailures() {
    std::lock_guard<std::mutex> lock(mutex);
    failed = false;
}

bool SectorSaver::busy() {
    std::lock_guard<std::mutex> lock(mutex);
    return running || !queue.empty();
}

void SectorSaver::run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) return; // stopping, nothing left
        SectorSaveJob job = std::move(queue.front());
        queue.pop_front();
        running = true;
        runningKey = job.name.empty() ? std::string() : job.folder + job.name;
        lock.unlock();

        const bool ok = writeSectorFiles(job).ok;
        for (SMapTile* tile : job.garbage) delete tile;
        job.garbage.clear();

        lock.lock();
        if (!ok) failed = true;
        running = false;
        runningKey.clear();
        done.notify_all();
    }
}

} // namespace game
