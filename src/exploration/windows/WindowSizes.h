#pragma once
// The size rule of the small fixed-size dialogs built in code (the consume window, the
// start-fire window): their lengths are screen pixels at scales 1 and 2, and from scale 3 on
// they grow by half the scale, so that their scaled contents stay inside.

namespace game {

inline int dialogLength(int length, int scale) { return length * (scale >= 3 ? scale : 2) / 2; }

} // namespace game
