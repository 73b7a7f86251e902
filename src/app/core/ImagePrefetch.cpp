#include "app/core/ImagePrefetch.h"

#include <SFML/Window/Context.hpp>

#include <fstream>
#include <iterator>

#include "app/core/ErrorStream.h"
#include "app/core/Helpers.h"
#include "app/core/Parallel.h"
#include "app/core/TextureLock.h"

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

// Gives every decoded image a texture of its size, through a context of this thread's own so
// that no texture operation here activates the shared one. Each texture is made under the
// texture lock on its own, so that a texture wanted meanwhile elsewhere waits for one at most.
void makeTextureStorage(std::vector<ImagePrefetch::Decoded>& images) {
    sf::Context context;
    for (ImagePrefetch::Decoded& entry : images) {
        if (!entry.loaded) continue;
        const sf::Vector2u size = entry.image->getSize();
        if (size.x == 0 || size.y == 0) continue;
        TextureLock lock;
        auto texture = std::make_unique<sf::Texture>();
        if (texture->create(size.x, size.y)) entry.texture = std::move(texture);
    }
}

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
        forEachOnEveryCore(soundPaths.size() + paths.size(), [&](size_t i) {
            if (i < soundPaths.size())
                voices[i] = device->loadSound(resourcePath() + soundPaths[i]);
            else
                decodeImage(paths[i - soundPaths.size()], images[i - soundPaths.size()]);
        });
        if (withTextures) makeTextureStorage(images);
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
