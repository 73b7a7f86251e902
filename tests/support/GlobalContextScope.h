#pragma once
// The global context pointed at a test's game for as long as the scope lives, and at no game
// once it ends, so that no later test in the same program reaches a game that has gone.
#include "app/Game.h"

namespace testsupport {

class GlobalContextScope {
public:
    // A scope with no game: free code sees no context until `set`.
    GlobalContextScope() { game::setGlobalContext(nullptr); }
    explicit GlobalContextScope(game::Game* g) { set(g); }
    ~GlobalContextScope() { game::setGlobalContext(nullptr); }
    GlobalContextScope(const GlobalContextScope&) = delete;
    GlobalContextScope& operator=(const GlobalContextScope&) = delete;

    // Takes `g`'s subsystems as they are now: call it after a test has replaced any of them.
    void set(game::Game* g) { game::setGlobalContext(g); }
};

} // namespace testsupport
