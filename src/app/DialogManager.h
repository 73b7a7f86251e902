#pragma once
// Holder of the scripted conversations. The conversations themselves live in the script table
// "DialogManager"; this object saves nothing and is written to no save file.
#include "core/persistence/Serializable.h"

namespace game {

struct SaveStream;

class Game;

class DialogManager : public Serializable {
public:
    explicit DialogManager(Game* game) : game(game) {}

    virtual void registerFields(bool saving, int version);
    virtual void serialize(SaveStream& stream, int version);
    virtual void deserialize(SaveStream& stream, int version);

    Game* game;
};

} // namespace game
