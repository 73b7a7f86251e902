#pragma once

namespace game {

// The season numbers the calendar counts through (`Game::season`): winter is the last of the
// four, the one that freezes water and puts bears to sleep.
constexpr int kSeasonWinter = 3;

} // namespace game
