#pragma once
// Decodes image files on every core, on a thread of its own, so that its starter can go on
// with other work (opening the window) meanwhile. Only pixels are made here, never a texture.
#include <SFML/Graphics/Image.hpp>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace game {

class ImagePrefetch {
public:
    struct Decoded {
        std::string path;
        std::unique_ptr<sf::Image> image;
        bool loaded = false;
    };

    ImagePrefetch() = default;
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;
    // Waits for a decoding still running.
    ~ImagePrefetch();

    // Starts decoding the files (paths below the resource path, each once, in this order).
    // A second start while one runs waits for the first, whose images are dropped.
    void start(std::vector<std::string> paths);
    // Waits until every file is decoded and hands them over in the order given; an image whose
    // file could not be read is empty and not loaded. Empty when nothing was started.
    std::vector<Decoded> take();

    // Decodes the files on every core and returns at the end.
    static std::vector<Decoded> decodeNow(const std::vector<std::string>& paths);

private:
    std::thread worker;
    std::vector<Decoded> results;
};

} // namespace game
