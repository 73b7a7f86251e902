#pragma once
// Base of every saved object. Tagged sections, field lists and the save stream grow here.

namespace game {

class Serializable {
public:
    virtual ~Serializable() = default;
};

} // namespace game
