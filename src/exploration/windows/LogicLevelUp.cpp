// A member's development while exploring: the add-skill window that starts the training of a
// new skill, and the level-up window that spends a new level's attribute points. Several
// members levelling at once wait in the level-up queue and get their windows in turn. Also the
// View menu's rows.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Game.h"
#include "app/core/GameStateId.h"
#include "app/core/Helpers.h"
#include "app/core/media/SoundManager.h"
#include "app/core/text/Localization.h"
#include "exploration/Logic.h"
#include "gui/Button.h"
#include "gui/Menu.h"
#include "gui/Text.h"
#include "gui/Window.h"
#include "map/Party.h"
#include "map/Player.h"
#include "map/PlayerParameters.h"
#include "ui/FontManager.h"
#include "ui/GUI.h"
#include "ui/WindowNames.h"

namespace game {

namespace levelup {


// The stats tab of the player panel, shown beside the add-skill window.
constexpr int kStatsTabButton = 46;
// The side panel the add-skill window stays left of, and the gap to it (unscaled).
constexpr int kSidePanelWidth = 97;
constexpr int kSidePanelGap = 17;
constexpr int kAddSkillTop = 30;

// Sound 21 of the effects bank greets a new level while the music steps back.
constexpr int kLevelUpSoundBank = 3;
constexpr float kLevelUpMusicFactor = 0.02f;
constexpr float kLevelUpMusicHold = 1.8f;

// A member may hold at most this many skills; from level 11 on each level adds a slot up to it.
constexpr int kMaxSkillSlots = 10;
constexpr int kTrainingTurns = 10;

gui::Widget* openWindow(gui::Widget* root, int32_t id) {
    gui::Widget* window = root ? root->getWidgetWithID(id, false) : nullptr;
    return window && !window->pendingRemoval ? window : nullptr;
}

void setText(gui::Widget* window, const char* name, const std::string& value, int flags) {
    if (auto* text = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash(name), true))) text->setText(value, flags);
}

std::string numberText(const char* format, int value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

bool inParty(Game* game, const Player* member) {
    // Without a party (a bare controller) nobody can have left it.
    if (!game || !game->party) return member != nullptr;
    const auto& members = game->party->members;
    return member && std::find(members.begin(), members.end(), member) != members.end();
}

} // namespace levelup

// --- Levels ---------------------------------------------------------------------------------

int Logic::skillSlotsAfterLevel(int level, int slots) {
    if (level == 3 || level == 5 || level == 8 || level == 10) return slots + 1;
    if (level > 10 && slots <= levelup::kMaxSkillSlots - 1) return slots + 1;
    return slots;
}

int Logic::attributePointsForLevel(int level) { return level <= 3 ? 2 : 1; }

int Logic::levelUpPointsLeft() const {
    int left = levelUpState.points[0];
    for (int i = 1; i <= kAttributeCount; ++i) left -= levelUpState.points[i];
    return left;
}

// --- Add-skill window -----------------------------------------------------------------------

void Logic::showTrainSkillWindow(Player* member) {
    GUI* gui = game ? game->gui : nullptr;
    if (!gui || !member || !member->params) return;
    if (member->params->countSkills() >= member->params->skillSlots) {
        gui->showInfoMessage(translate("no_skill_slots_available"), kMessageDelay);
        return;
    }
    gui::Widget* root = gui->getRootWidget(game->state);
    if (!root || levelup::openWindow(root, hash(kAddSkillWindowName))) return;
    gui::Window* window = gui->loadInterface("train_on_expd");
    if (!window) return;
    if (window->id != hash(kAddSkillWindowName)) {
        std::printf("Train skill: the layout holds no window addSkillWnd\n");
        gui->scheduleForDeletion(window);
        return;
    }
    const int s = scaleFactor();
    const int screenWidth = int(gui->getScreenSize().x);
    const int x = screenWidth - levelup::kSidePanelWidth * s - window->width - levelup::kSidePanelGap * s;
    window->setPosition(x, levelup::kAddSkillTop * s, true);
    const int closeId = hash("xAddSkill");
    window->addWidget(gui->createButton(translate("close_button"),
                                        sf::IntRect(16 * s, window->height - 13 * s, 56 * s, 18 * s), closeId,
                                        FONT_BOLD1_B));
    gui->addBinding(BINDING_CLOSE, window, closeId);
    gui->updateAddSkillWindow(member);
    gui->triggerButtonClickEvent(levelup::kStatsTabButton);
}

void Logic::startSkillTraining(Player* member, int skillId) {
    if (!member) return;
    member->action.actionState = ACTION_TRAINING_SKILL;
    member->action.actionTarget = levelup::kTrainingTurns;
    member->action.actionParameter = skillId;
    std::printf("Train skill: member %d trains skill %d for %d turns\n", member->id, skillId, member->action.actionTarget);
    refreshAvailableActions(false);
}

// --- Level-up window ------------------------------------------------------------------------

void Logic::showLevelUpWindow(Player*) {
    // Members that left the party while waiting have no window to get.
    while (!levelUpQueue.empty() && !levelup::inParty(game, levelUpQueue.front()))
        levelUpQueue.erase(levelUpQueue.begin());
    if (levelUpQueue.empty()) return;
    Player* member = levelUpQueue.front();
    if (!member->params) return;
    SPlayerParameters& params = *member->params;

    if (game && game->soundManager) {
        game->soundManager->playSound(SOUND_NEW_LAND, levelup::kLevelUpSoundBank);
        game->soundManager->fadeTo(levelup::kLevelUpMusicFactor, levelup::kLevelUpMusicHold);
    }
    // The level is a byte; the last one stays the last.
    if (params.level < 255) ++params.level;
    const int level = params.level;
    params.skillSlots = uint8_t(std::min(255, skillSlotsAfterLevel(level, params.skillSlots)));

    levelUpState = LevelUpState{};
    levelUpState.member = member;
    levelUpState.points[0] = uint8_t(attributePointsForLevel(level));

    GUI* gui = game ? game->gui : nullptr;
    if (!gui) return;
    // A window left from a map since dropped belongs to nobody now.
    if (gui::Widget* stale = levelup::openWindow(gui->getRootWidget(game->state), hash(kLevelUpWindowName)))
        gui->scheduleForDeletion(stale);
    gui::Window* window = gui->loadInterface("levelup");
    if (!window) return;
    if (window->id != hash(kLevelUpWindowName)) {
        std::printf("Level up: the layout holds no window lvlUpWnd\n");
        gui->scheduleForDeletion(window);
        return;
    }
    const int s = scaleFactor();
    const int W = window->width, H = window->height;
    window->addWidget(gui->createButton(translate("done_button"),
                                        sf::IntRect(W / 2 - 42 * s, H - 13 * s, 84 * s, 18 * s), hash("XLvlUpWnd"),
                                        FONT_BOLD1_B));

    levelup::setText(window, "name", std::string(params.name, strnlen(params.name, sizeof params.name)), gui::TEXT_WRAP);
    levelup::setText(window, "newLvl", levelup::numberText("%d", level), 0);
    for (int i = 0; i < kAttributeCount; ++i) {
        const std::string suffix = std::to_string(i + 1);
        levelup::setText(window, ("baseAttr" + suffix).c_str(), levelup::numberText("%d", params.attributes[i]), 0);
        if (auto* added = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash("addAttr" + suffix), true)))
            added->textSource = this;
    }
    if (auto* avail = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash("avail"), true)))
        avail->textSource = this;
}

bool Logic::handleLevelUpEvent(const gui::Event& event) {
    gui::Widget* source = event.source;
    if (event.type != gui::EVENT_BUTTON_CLICKED || !source || !source->parent ||
        source->parent->id != hash(kLevelUpWindowName))
        return false;
    gui::Widget* window = source->parent;
    for (int i = 1; i <= kAttributeCount; ++i) {
        const std::string suffix = std::to_string(i);
        if (source->id == hash("inc" + suffix)) {
            if (levelUpPointsLeft() >= 1) ++levelUpState.points[i];
            return true;
        }
        if (source->id == hash("dec" + suffix)) {
            const int given = levelUpState.points[0] - levelUpPointsLeft();
            if (given >= 1 && levelUpState.points[i] > 0) --levelUpState.points[i];
            return true;
        }
    }
    if (source->id != hash("XLvlUpWnd")) return false;
    GUI* gui = game ? game->gui : nullptr;
    Player* member = levelUpState.member;
    // The window of a member no longer waiting (the map was left since) only closes.
    if (!member || levelUpQueue.empty() || levelUpQueue.front() != member || !levelup::inParty(game, member)) {
        if (gui) gui->scheduleForDeletion(window);
        if (!levelUpQueue.empty() && levelUpQueue.front() == member) levelUpQueue.erase(levelUpQueue.begin());
        levelUpState = LevelUpState{};
        if (!levelUpQueue.empty()) showLevelUpWindow(levelUpQueue.front());
        return true;
    }
    if (levelUpPointsLeft() >= 1) {
        if (gui) gui->showInfoMessage(translate("add_all_attribute_points"), kMessageDelay);
        return true;
    }
    if (member->params)
        for (int i = 1; i <= kAttributeCount; ++i)
            // A value read from a save may already stand at the byte's top; it stays there.
            member->params->attributes[i - 1] =
                uint8_t(std::min(255, member->params->attributes[i - 1] + levelUpState.points[i]));
    member->updateMovesPerTurn();
    // The pack's free space follows the new strength, the side panel's stats tab the new values.
    inventoryDirty = 1;
    hudDirty = 1;
    if (gui) gui->scheduleForDeletion(window);
    levelUpQueue.erase(levelUpQueue.begin());
    levelUpState = LevelUpState{};
    if (!levelUpQueue.empty()) showLevelUpWindow(levelUpQueue.front());
    return true;
}

} // namespace game
