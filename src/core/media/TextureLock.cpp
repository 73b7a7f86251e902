/*
 * Builds the one shared mutex on first use, so even a caller during static initialization finds it
 * ready.
 */
#include "core/media/TextureLock.h"

namespace game {

std::recursive_mutex& textureMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace game
