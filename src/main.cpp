#include <cstdio>

#include "app/Game.h"

int main() {
    // Diagnostics are whole lines; keep them whole and in order when stdout is a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto* game = new game::Game();
    game->init();
    game->run();
    delete game;
    return 0;
}
