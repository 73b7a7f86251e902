// Seam: the camera moves between the town's locations come with the town screen's events.
#include "towns/Town.h"

namespace game {

void Town::moveToStore() {}

} // namespace game
