// A member's development while exploring: the add-skill window that starts the training of a
// new skill, and the level-up window that spends a new level's attribute points. Several
// members levelling at once wait in the level-up queue and get their windows in turn.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "exploration/windows/LevelUpWindows.h"
#include "gui/controls/Button.h"
#include "gui/lists/Menu.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/layouts/FontManager.h"
#include "ui/HudView.h"
#include "ui/WindowKit.h"

namespace game {

namespace levelup {


// The stats tab of the player panel, shown beside the add-skill window.
constexpr int kStatsTabButton = 46;
// The side panel the add-skill window stays left of, and the gap to it (unscaled).
constexpr int kSidePanelWidth = 97;
constexpr int kSidePanelGap = 17;
constexpr int kAddSkillTop = 30;

// Sound 21 of the effects bank greets a new level while the music steps back.
constexpr float kLevelUpMusicFactor = 0.02f;
constexpr float kLevelUpMusicHold = 1.8f;

// A member may hold at most this many skills; from level 11 on each level adds a slot up to it.
constexpr int kMaxSkillSlots = 10;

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

int LevelUpWindows::skillSlotsAfterLevel(int level, int slots) {
    if (level == 3 || level == 5 || level == 8 || level == 10) return slots + 1;
    if (level > 10 && slots <= levelup::kMaxSkillSlots - 1) return slots + 1;
    return slots;
}

int LevelUpWindows::attributePointsForLevel(int level) { return level <= 3 ? 2 : 1; }

int LevelUpWindows::pointsLeft() const {
    int left = state.points[0];
    for (int i = 1; i <= kAttributeCount; ++i) left -= state.points[i];
    return left;
}

// --- The queue ------------------------------------------------------------------------------

void LevelUpWindows::queue(Logic& owner, Player* member) {
    if (!member) return;
    // A member gains experience again while it waits; its level rises only when its window
    // opens, so a second entry would give it a level too many.
    if (std::find(waiting.begin(), waiting.end(), member) != waiting.end()) return;
    waiting.push_back(member);
    if (waiting.size() == 1) owner.showLevelUpWindow(member);
}

void LevelUpWindows::clear() {
    waiting.clear();
    state = State{};
}

void LevelUpWindows::forget(const MapObject* object) {
    // A dismissed member waiting for its window leaves the queue; a member made later at the
    // same address is not taken for it.
    std::erase_if(waiting, [object](const Player* member) { return static_cast<const MapObject*>(member) == object; });
    if (state.member && static_cast<const MapObject*>(state.member) == object) state = State{};
}

// --- Add-skill window -----------------------------------------------------------------------

void LevelUpWindows::showTrainSkill(Logic& owner, Player* member) {
    Game* game = owner.game;
    WindowKit* windows = game ? game->windows() : nullptr;
    if (!windows || !member || !member->params) return;
    if (member->params->countSkills() >= member->params->skillSlots) {
        game->mapNotices()->showInfoMessage(translate("no_skill_slots_available"), Logic::kMessageDelay);
        return;
    }
    gui::Widget* root = windows->getRootWidget(game->state);
    if (!root || levelup::openWindow(root, hash(kAddSkillWindowName))) return;
    gui::Window* window = windows->loadInterface("train_on_expd");
    if (!window) return;
    if (window->id != hash(kAddSkillWindowName)) {
        std::printf("Train skill: the layout holds no window addSkillWnd\n");
        windows->scheduleForDeletion(window);
        return;
    }
    const int s = scaleFactor();
    const int screenWidth = int(windows->getScreenSize().x);
    const int x = screenWidth - levelup::kSidePanelWidth * s - window->width - levelup::kSidePanelGap * s;
    window->setPosition(x, levelup::kAddSkillTop * s, true);
    const int closeId = hash("xAddSkill");
    window->addWidget(windows->createButton(translate("close_button"),
                                        sf::IntRect(16 * s, window->height - 13 * s, 56 * s, 18 * s), closeId,
                                        FONT_BOLD1_B));
    windows->addBinding(BINDING_CLOSE, window, closeId);
    game->hud()->updateAddSkillWindow(member);
    windows->triggerButtonClickEvent(levelup::kStatsTabButton);
}

// --- Level-up window ------------------------------------------------------------------------

void LevelUpWindows::showLevelUp(Logic& owner) {
    Game* game = owner.game;
    // Members that left the party while waiting have no window to get.
    while (!waiting.empty() && !levelup::inParty(game, waiting.front())) waiting.erase(waiting.begin());
    if (waiting.empty()) return;
    Player* member = waiting.front();
    if (!member->params) return;
    SPlayerParameters& params = *member->params;

    if (game && game->soundManager) {
        game->soundManager->playSound(SOUND_NEW_LAND, SOUND_BANK_EFFECTS);
        game->soundManager->fadeTo(levelup::kLevelUpMusicFactor, levelup::kLevelUpMusicHold);
    }
    // The level is a byte; the last one stays the last.
    if (params.level < 255) ++params.level;
    const int level = params.level;
    params.skillSlots = uint8_t(std::min(255, skillSlotsAfterLevel(level, params.skillSlots)));

    state = State{};
    state.member = member;
    state.points[0] = uint8_t(attributePointsForLevel(level));

    WindowKit* windows = game ? game->windows() : nullptr;
    if (!windows) return;
    // A window left from a map since dropped belongs to nobody now.
    if (gui::Widget* stale = levelup::openWindow(windows->getRootWidget(game->state), hash(kLevelUpWindowName)))
        windows->scheduleForDeletion(stale);
    gui::Window* window = windows->loadInterface("levelup");
    if (!window) return;
    if (window->id != hash(kLevelUpWindowName)) {
        std::printf("Level up: the layout holds no window lvlUpWnd\n");
        windows->scheduleForDeletion(window);
        return;
    }
    const int s = scaleFactor();
    const int W = window->width, H = window->height;
    window->addWidget(windows->createButton(translate("done_button"),
                                        sf::IntRect(W / 2 - 42 * s, H - 13 * s, 84 * s, 18 * s), hash("XLvlUpWnd"),
                                        FONT_BOLD1_B));

    levelup::setText(window, "name", std::string(params.name, strnlen(params.name, sizeof params.name)), gui::TEXT_WRAP);
    levelup::setText(window, "newLvl", levelup::numberText("%d", level), 0);
    for (int i = 0; i < kAttributeCount; ++i) {
        const std::string suffix = std::to_string(i + 1);
        levelup::setText(window, ("baseAttr" + suffix).c_str(), levelup::numberText("%d", params.attributes[i]), 0);
        if (auto* added = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash("addAttr" + suffix), true)))
            added->textSource = &owner;
    }
    if (auto* avail = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash("avail"), true)))
        avail->textSource = &owner;
}

bool LevelUpWindows::handleEvent(Logic& owner, const gui::Event& event) {
    Game* game = owner.game;
    gui::Widget* source = event.source;
    if (event.type != gui::EVENT_BUTTON_CLICKED || !source || !source->parent ||
        source->parent->id != hash(kLevelUpWindowName))
        return false;
    gui::Widget* window = source->parent;
    for (int i = 1; i <= kAttributeCount; ++i) {
        const std::string suffix = std::to_string(i);
        if (source->id == hash("inc" + suffix)) {
            if (pointsLeft() >= 1) ++state.points[i];
            return true;
        }
        if (source->id == hash("dec" + suffix)) {
            const int given = state.points[0] - pointsLeft();
            if (given >= 1 && state.points[i] > 0) --state.points[i];
            return true;
        }
    }
    if (source->id != hash("XLvlUpWnd")) return false;
    WindowKit* windows = game ? game->windows() : nullptr;
    Player* member = state.member;
    // The window of a member no longer waiting (the map was left since) only closes.
    if (!member || waiting.empty() || waiting.front() != member || !levelup::inParty(game, member)) {
        if (windows) windows->scheduleForDeletion(window);
        if (!waiting.empty() && waiting.front() == member) waiting.erase(waiting.begin());
        state = State{};
        if (!waiting.empty()) owner.showLevelUpWindow(waiting.front());
        return true;
    }
    if (pointsLeft() >= 1) {
        if (windows) game->mapNotices()->showInfoMessage(translate("add_all_attribute_points"), Logic::kMessageDelay);
        return true;
    }
    if (member->params)
        for (int i = 1; i <= kAttributeCount; ++i)
            // A value read from a save may already stand at the byte's top; it stays there.
            member->params->attributes[i - 1] =
                uint8_t(std::min(255, member->params->attributes[i - 1] + state.points[i]));
    member->updateMovesPerTurn();
    // The pack's free space follows the new strength, the side panel's stats tab the new values.
    owner.inventoryDirty = 1;
    owner.hudDirty = 1;
    if (windows) windows->scheduleForDeletion(window);
    waiting.erase(waiting.begin());
    state = State{};
    confirmationApplied = true;
    if (!waiting.empty()) owner.showLevelUpWindow(waiting.front());
    return true;
}

// --- The controller's operations -----------------------------------------------------------------

void Logic::queueLevelUp(Player* member) { levelUp.queue(*this, member); }
void Logic::showTrainSkillWindow(Player* member) { levelUp.showTrainSkill(*this, member); }
void Logic::showLevelUpWindow(Player*) { levelUp.showLevelUp(*this); }

} // namespace game
