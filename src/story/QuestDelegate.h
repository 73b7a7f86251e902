#pragma once
// Told when a quest changes its state; the quests manager calls its delegates.

namespace game {

class QuestDelegate {
public:
    virtual void questStateChanged(int questIndex) = 0;

protected:
    ~QuestDelegate() = default;
};

} // namespace game
