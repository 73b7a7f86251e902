#include "app/core/ImagePrefetch.h"

#include <fstream>
#include <iterator>

#include "app/core/ErrorStream.h"
#include "app/core/Helpers.h"
#include "app/core/Parallel.h"

namespace game {

ImagePrefetch::~ImagePrefetch() {
    if (worker.joinable()) worker.join();
}

void ImagePrefetch::start(std::vector<std::string> paths) {
    if (worker.joinable()) worker.join();
    results.clear();
    // Failed decodes are reported on the library's shared error stream, from the workers.
    useThreadSafeLibraryErrors();
    worker = std::thread([this, paths = std::move(paths)] { results = decodeNow(paths); });
}

std::vector<ImagePrefetch::Decoded> ImagePrefetch::take() {
    if (worker.joinable()) worker.join();
    return std::move(results);
}

std::vector<ImagePrefetch::Decoded> ImagePrefetch::decodeNow(const std::vector<std::string>& paths) {
    std::vector<Decoded> decoded(paths.size());
    forEachOnEveryCore(paths.size(), [&](size_t i) {
        Decoded& entry = decoded[i];
        entry.path = paths[i];
        entry.image = std::make_unique<sf::Image>();
        // A file that cannot be opened is not handed to the decoder at all.
        std::ifstream file(resourcePath() + paths[i], std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        entry.loaded = !bytes.empty() && entry.image->loadFromMemory(bytes.data(), bytes.size());
    });
    return decoded;
}

} // namespace game
