/*
 * Empty overrides: a stream passed in is neither read nor advanced.
 */
#include "app/DialogManager.h"

namespace game {

void DialogManager::registerFields(bool, int) {}
void DialogManager::serialize(SaveStream&, int) {}
void DialogManager::deserialize(SaveStream&, int) {}

} // namespace game
