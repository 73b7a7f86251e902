#pragma once
// Decodes the image and sound files of the first load on every core, on a thread of its own,
// so that its starter can go on with other work (opening the window) meanwhile. Images and
// sounds share one job list, the sounds (the longest jobs) first, so that no core idles while
// another still has a queue. When asked, a further thread makes each image a texture of its
// size, pixels not yet given, as soon as the image is decoded: allocating texture storage is the
// slow part of making a texture, and here it overlaps the decoding and the window's opening
// instead of following them. The decoders then leave one core to the starter.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/media/AudioDevice.h"

namespace game {

class ImagePrefetch {
public:
    struct Decoded {
        std::string path;
        std::unique_ptr<sf::Image> image;
        bool loaded = false;
        // Storage of the image's size, made ahead when asked; its pixels are not yet given.
        std::unique_ptr<sf::Texture> texture;
    };

    ImagePrefetch() = default;
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;
    // Waits for a decoding still running.
    ~ImagePrefetch();

    // Starts decoding the image files (paths below the resource path, each once, in this
    // order) and, through `device`, the sound files (each entry its own voice, in this order);
    // with `withTextures`, then a texture for each image that decoded. A second start while
    // one runs waits for the first, whose results are dropped.
    void start(std::vector<std::string> paths, std::vector<std::string> soundPaths = {},
               AudioDevice* device = nullptr, bool withTextures = false);
    // Waits until every file is decoded and hands the images over in the order given; an
    // image whose file could not be read is empty and not loaded. Empty when nothing was started.
    std::vector<Decoded> take();
    // Waits likewise and hands the sounds over in the order given; empty when none were asked for.
    std::vector<std::unique_ptr<SoundVoice>> takeSounds();

    // Decodes the files on every core and returns at the end.
    static std::vector<Decoded> decodeNow(const std::vector<std::string>& paths);

private:
    std::thread worker;
    std::vector<Decoded> results;
    std::vector<std::unique_ptr<SoundVoice>> sounds;
};

} // namespace game
