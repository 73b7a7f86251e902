#include "core/media/ImagePrefetch.h"

#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include <malloc.h>
#include <unistd.h>

#include "core/Helpers.h"
#include "core/media/TextureLock.h"
#include "core/random/Parallel.h"
#include "core/text/ErrorStream.h"

namespace game {

namespace {

void decodeImage(const std::string& path, ImagePrefetch::Decoded& entry) {
    entry.path = path;
    entry.image = std::make_unique<sf::Image>();
    // A file that cannot be opened is not handed to the decoder at all.
    std::ifstream file(resourcePath() + path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    entry.loaded = !bytes.empty() && entry.image->loadFromMemory(bytes.data(), bytes.size());
}

// Bytes of pixels (RGBA) that a PNG file decodes to, from the size in its header; 0 when the
// file cannot be read or is no PNG file.
size_t pngPixelBytes(const std::string& path) {
    unsigned char header[24] = {};
    std::ifstream file(resourcePath() + path, std::ios::binary);
    uint32_t width = 0, height = 0;
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) ||
        !readPngSize(header, sizeof header, width, height))
        return 0;
    // A header claiming more than the largest texture counts for nothing.
    if (width > 16384 || height > 16384) return 0;
    return size_t(width) * height * 4;
}

// The software graphics driver clears the storage of every new texture, and the first touch of
// each fresh page of memory costs a fault that here dwarfs the clearing. This touches, ahead,
// memory of this thread's allocator for `bytes` of texture storage and hands it back to the
// allocator, which keeps it: the textures made on this thread then take it without a fault.
// The allocator keeps blocks up to the size of the largest textures in its own pools and returns
// freed memory to the system only past 64 MB, the thresholds its own adjustment reaches when
// blocks that large come and go.
void touchMemoryAhead(size_t bytes) {
    constexpr size_t kPiece = size_t(8) << 20;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    const long page = sysconf(_SC_PAGESIZE);
    const size_t step = page > 0 ? static_cast<size_t>(page) : 4096;
    std::vector<void*> pieces;
    for (size_t done = 0; done < bytes; done += kPiece) {
        const size_t size = std::min(kPiece, bytes - done);
        auto* piece = static_cast<volatile char*>(std::malloc(size));
        if (!piece) break;
        for (size_t at = 0; at < size; at += step) piece[at] = 0;
        pieces.push_back(const_cast<char*>(piece));
    }
    for (void* piece : pieces) std::free(piece);
}

// Gives each decoded image a texture of its size as soon as its file is decoded, on a thread
// of its own beside the decoders, so that the storage is made while other files still decode
// and the window opens instead of after the last file. The thread has a context of its own, so
// that no texture operation here activates the shared one. Each texture is made under the
// texture lock on its own, so that a texture wanted meanwhile elsewhere waits for one at most.
class TextureStorageMaker {
public:
    TextureStorageMaker(std::vector<ImagePrefetch::Decoded>& images, const std::vector<std::string>& paths)
        : images(images), decoded(images.size(), 0) {
        thread = std::thread([this, &paths] { makeInOrder(paths); });
    }
    TextureStorageMaker(const TextureStorageMaker&) = delete;
    TextureStorageMaker& operator=(const TextureStorageMaker&) = delete;
    ~TextureStorageMaker() { finish(); }

    // Image `index` is decoded (or failed to): its entry is not written again.
    void markDecoded(size_t index) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            decoded[index] = 1;
        }
        wake.notify_one();
    }

    // Waits until every image marked decoded has its storage. Every image must be marked.
    void finish() {
        if (thread.joinable()) thread.join();
    }

private:
    void makeInOrder(const std::vector<std::string>& paths) {
        // Before the context, which waits for the window's: the pages are touched meanwhile.
        size_t bytes = 0;
        for (const std::string& path : paths) bytes += pngPixelBytes(path);
        // Room besides for the context's own memory and the allocator's bookkeeping.
        touchMemoryAhead(bytes + bytes / 8 + (size_t(4) << 20));
        sf::Context context;
        for (size_t i = 0; i < images.size(); ++i) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return decoded[i] != 0; });
            }
            makeStorage(images[i]);
        }
    }

    static void makeStorage(ImagePrefetch::Decoded& entry) {
        if (!entry.loaded) return;
        const sf::Vector2u size = entry.image->getSize();
        if (size.x == 0 || size.y == 0) return;
        TextureLock lock;
        auto texture = std::make_unique<sf::Texture>();
        if (texture->create(size.x, size.y)) entry.texture = std::move(texture);
    }

    std::vector<ImagePrefetch::Decoded>& images;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<char> decoded;
    std::thread thread;
};

} // namespace

ImagePrefetch::~ImagePrefetch() {
    if (worker.joinable()) worker.join();
}

void ImagePrefetch::start(std::vector<std::string> paths, std::vector<std::string> soundPaths, AudioDevice* device,
                          bool withTextures) {
    if (worker.joinable()) worker.join();
    results.clear();
    sounds.clear();
    if (!device) soundPaths.clear();
    // Failed decodes are reported on the library's shared error stream, from the workers.
    useThreadSafeLibraryErrors();
    worker = std::thread([this, device, withTextures, paths = std::move(paths), soundPaths = std::move(soundPaths)] {
        std::vector<Decoded> images(paths.size());
        std::vector<std::unique_ptr<SoundVoice>> voices(soundPaths.size());
        std::unique_ptr<TextureStorageMaker> storage;
        if (withTextures) storage = std::make_unique<TextureStorageMaker>(images, paths);
        // The starter opens the window meanwhile: with textures asked for (the game's start),
        // the decoders leave it a core.
        const size_t cores = availableCores();
        const size_t threads = withTextures && cores > 1 ? cores - 1 : cores;
        forEachOnThreads(soundPaths.size() + paths.size(), threads, [&](size_t i) {
            if (i < soundPaths.size()) {
                voices[i] = device->loadSound(resourcePath() + soundPaths[i]);
                return;
            }
            const size_t k = i - soundPaths.size();
            decodeImage(paths[k], images[k]);
            if (storage) storage->markDecoded(k);
        });
        if (storage) storage->finish();
        results = std::move(images);
        sounds = std::move(voices);
    });
}

std::vector<ImagePrefetch::Decoded> ImagePrefetch::take() {
    if (worker.joinable()) worker.join();
    return std::move(results);
}

std::vector<std::unique_ptr<SoundVoice>> ImagePrefetch::takeSounds() {
    if (worker.joinable()) worker.join();
    return std::move(sounds);
}

std::vector<ImagePrefetch::Decoded> ImagePrefetch::decodeNow(const std::vector<std::string>& paths) {
    std::vector<Decoded> decoded(paths.size());
    forEachOnEveryCore(paths.size(), [&](size_t i) { decodeImage(paths[i], decoded[i]); });
    return decoded;
}

} // namespace game
