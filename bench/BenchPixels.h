#pragma once
// The pixels a piece of drawing paints, counted by the graphics driver: an occlusion query
// counts every fragment the rasterizer produces (no depth or stencil test is on), clear ones
// and those painted over later included, which is what a software renderer shades. Divided
// by the canvas's pixels it gives the frame's overdraw: 1.0 paints each pixel once. The
// triangles the driver sets up are counted beside them: each costs it about as much as a few
// dozen pixels.
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <GL/glext.h>

#include <cstdint>

namespace benchpixels {

class PaintedPixels {
public:
    // The canvas's context must be the active one while counting.
    explicit PaintedPixels(sf::RenderTexture& canvas) : canvas(canvas) {
        canvas.setActive(true);
        gen = reinterpret_cast<PFNGLGENQUERIESPROC>(sf::Context::getFunction("glGenQueries"));
        begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(sf::Context::getFunction("glBeginQuery"));
        end = reinterpret_cast<PFNGLENDQUERYPROC>(sf::Context::getFunction("glEndQuery"));
        result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(sf::Context::getFunction("glGetQueryObjectuiv"));
        remove = reinterpret_cast<PFNGLDELETEQUERIESPROC>(sf::Context::getFunction("glDeleteQueries"));
        if (gen) gen(2, queries);
    }
    ~PaintedPixels() {
        if (remove && queries[0]) {
            canvas.setActive(true);
            remove(2, queries);
        }
    }
    PaintedPixels(const PaintedPixels&) = delete;
    PaintedPixels& operator=(const PaintedPixels&) = delete;

    bool usable() const { return queries[0] != 0 && begin && end && result; }

    // The fragments WORK paints into the canvas; 0 where the driver cannot count.
    template <typename Work>
    uint64_t count(Work work) {
        if (!usable()) return 0;
        canvas.setActive(true);
        begin(GL_SAMPLES_PASSED, queries[0]);
        begin(GL_PRIMITIVES_GENERATED, queries[1]);
        work();
        canvas.setActive(true);
        end(GL_PRIMITIVES_GENERATED);
        end(GL_SAMPLES_PASSED);
        GLuint samples = 0, primitives = 0;
        result(queries[0], GL_QUERY_RESULT, &samples);
        result(queries[1], GL_QUERY_RESULT, &primitives);
        lastTriangles = primitives;
        return samples;
    }

    // The triangles of the last count's work.
    uint64_t triangles() const { return lastTriangles; }

    // As count, per pixel of the canvas.
    template <typename Work>
    double perPixel(Work work) {
        const sf::Vector2u size = canvas.getSize();
        return double(count(work)) / (double(size.x) * double(size.y));
    }

private:
    sf::RenderTexture& canvas;
    GLuint queries[2] = {0, 0};
    uint64_t lastTriangles = 0;
    PFNGLGENQUERIESPROC gen = nullptr;
    PFNGLBEGINQUERYPROC begin = nullptr;
    PFNGLENDQUERYPROC end = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC result = nullptr;
    PFNGLDELETEQUERIESPROC remove = nullptr;
};

} // namespace benchpixels
