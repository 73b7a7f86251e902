// Operations of the town's tavern, store and conversation windows that the event routing
// calls. They do nothing until those windows are built.
#include "towns/Town.h"

namespace game {

void Town::startTownConversation() {}
void Town::showHireWindow() {}
void Town::showTownChatWindow() {}
void Town::refreshHireWindow() {}
void Town::hireCandidate() {}
void Town::closeTransactionWindow() {}
void Town::confirmTransaction() {}
void Town::changeTransactionAmount(bool) {}

} // namespace game
