#pragma once
// The floor the drawing benchmarks compare against: the same quads in one vertex array, drawn
// with one call into the canvas.
#include <SFML/Graphics.hpp>

namespace benchtiming {

inline void drawBaselineFrame(sf::RenderTexture& canvas, const sf::VertexArray& quads, const sf::Texture* texture) {
    canvas.clear();
    sf::RenderStates states;
    states.texture = texture;
    canvas.draw(quads, states);
    canvas.display();
}

} // namespace benchtiming
