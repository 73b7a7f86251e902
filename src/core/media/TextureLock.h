#pragma once
// One lock for every texture the game creates, updates or frees. OpenGL objects made from two
// threads at once take the graphics library's own locks in opposite orders; with this lock
// held around each of our texture operations, only one thread at a time ever does so. The
// loader holds it for its whole sprite pass, so the loading picture drawn meanwhile by the
// main thread (which creates no texture then) never waits on it.
#include <mutex>

namespace game {

std::recursive_mutex& textureMutex();

// Held for one texture operation or a run of them; a thread may take it again inside.
class TextureLock {
public:
    TextureLock() : lock(textureMutex()) {}

private:
    std::lock_guard<std::recursive_mutex> lock;
};

} // namespace game
