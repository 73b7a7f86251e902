#pragma once
// Seam: holds only what the frame's helpers need today; the local-map subsystem replaces it
// with the whole saved record of a member's person.
#include <cstdint>

namespace game {

class SPlayerParameters {
public:
    virtual ~SPlayerParameters() = default;

    double xp = 0.0;
    uint8_t level = 1;
};

} // namespace game
