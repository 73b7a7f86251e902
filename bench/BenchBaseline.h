#pragma once
// The floors the drawing benchmarks compare against: the same quads in one vertex array, drawn
// with one call into the canvas; or one texture the size of the canvas drawn over all of it.
#include <SFML/Graphics.hpp>

#include "BenchTiming.h"

namespace benchtiming {

inline void drawBaselineFrame(sf::RenderTexture& canvas, const sf::VertexArray& quads, const sf::Texture* texture) {
    canvas.clear();
    sf::RenderStates states;
    states.texture = texture;
    canvas.draw(quads, states);
    canvas.display();
}

// A texture as large as the canvas in the four greys of the game's images, in bands, drawn once
// over the cleared canvas: what any frame that shows a full screen of pixels must do.
struct FullScreenTexture {
    sf::Texture texture;

    explicit FullScreenTexture(sf::Vector2u size) {
        sf::Image image;
        image.create(size.x, size.y);
        const sf::Color greys[4] = {{255, 255, 255}, {128, 128, 128}, {64, 64, 64}, {0, 0, 0}};
        for (unsigned y = 0; y < size.y; ++y)
            for (unsigned x = 0; x < size.x; ++x) image.setPixel(x, y, greys[(x / 16 + y / 16) % 4]);
        texture.loadFromImage(image);
    }

    void draw(sf::RenderTexture& canvas) const {
        canvas.clear();
        canvas.draw(sf::Sprite(texture));
        canvas.display();
    }
};

// A frame timed against that texture, both in the process's processor time; `finish` waits
// for the driver (glFinish) after each.
template <typename Frame, typename Finish>
void timeAgainstFullScreenTexture(benchmark::State& state, sf::RenderTexture& canvas, Frame frame, Finish finish) {
    const FullScreenTexture floor(canvas.getSize());
    finish();
    timeBothProcessCpu(
        state,
        [&] {
            frame();
            finish();
        },
        [&] {
            floor.draw(canvas);
            finish();
        },
        "frame_cpu_us", "ratio_to_full_screen_texture");
}

} // namespace benchtiming
