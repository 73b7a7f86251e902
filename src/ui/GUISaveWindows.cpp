// The load, save and new-save windows: built from their layout files, filled with the save
// archives of the save folder, and remembering the chosen save name across openings. And the
// add-skill window, through which a member picks a new skill to learn.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/core/GameStateId.h"
#include "app/core/Helpers.h"
#include "app/core/SaveGames.h"
#include "app/core/SharedTables.h"
#include "exploration/Logic.h"
#include "gui/Button.h"
#include "gui/List.h"
#include "gui/ListDataSource.h"
#include "gui/Text.h"
#include "gui/TextField.h"
#include "gui/Widget.h"
#include "gui/Window.h"
#include "map/Player.h"
#include "ui/FontManager.h"
#include "ui/GUI.h"

namespace game {

namespace {

constexpr int kSkillRowColor = 3;
constexpr float kAllSlotsFilledDelay = 0.16f;
constexpr float kSkillTrainedDelay = 0.6f;

gui::Widget* directChild(gui::Widget* root, const char* name) {
    return root ? root->getWidgetWithID(hash(name), false) : nullptr;
}

gui::List* asList(gui::Widget* widget) {
    return widget && widget->type == gui::WIDGET_LIST ? static_cast<gui::List*>(widget) : nullptr;
}

// A skill id the key table names; ids from a damaged save may not.
bool isKnownSkill(int skillId) { return skillId > 0 && skillId < static_cast<int>(SKILL_KEY_COUNT); }

} // namespace

void GUI::showLoadWindow() {
    gui::Widget* root = stateRoot();
    if (!root || (game && game->state == STATE_TUTORIAL)) return;
    if (directChild(root, "loadWnd")) return;
    loadInterface("load_game");
    gui::Widget* window = directChild(root, "loadWnd");
    if (!window) return;
    gui::List* list = asList(directChild(window, "loadWndList"));
    gui::Widget* noSaves = directChild(window, "noSaves");
    gui::Widget* noSavesText = directChild(window, "noSavesTxt");
    if (!list || !list->getDataSource()) return;
    gui::ListDataSource* rows = list->getDataSource();
    rows->removeAllItems();
    selectedSaveRow = 0;
    const std::vector<std::string> saves = listSaveGames();
    for (size_t i = 0; i < saves.size(); ++i) {
        rows->addItem(saves[i], gui::ACCESSORY_NONE);
        if (shortenLoadName(saves[i]) == selectedSaveName) selectedSaveRow = static_cast<int32_t>(i);
    }
    if (!saves.empty()) {
        list->selectRow(selectedSaveRow);
        if (noSaves) noSaves->setIsVisible(false);
        if (noSavesText) noSavesText->setIsVisible(false);
        if (gui::ListDataItem* row = rows->getItemAtIndex(selectedSaveRow)) selectedSaveName = shortenLoadName(row->title);
    } else {
        list->selectRow(-1);
        selectedSaveName.clear();
        if (noSaves) noSaves->setIsVisible(true);
        if (noSavesText) noSavesText->setIsVisible(true);
    }
}

void GUI::showSaveWindow() {
    gui::Widget* root = stateRoot();
    if (!root || (game && game->state == STATE_TUTORIAL)) return;
    if (directChild(root, "saveWnd")) return;
    loadInterface("save_game");
    gui::Widget* window = directChild(root, "saveWnd");
    gui::List* list = asList(window ? window->getWidgetWithID(hash("saveWndList"), false) : nullptr);
    if (!list || !list->getDataSource()) return;
    gui::ListDataSource* rows = list->getDataSource();
    rows->removeAllItems();
    rows->addItemIVal(translate("save_list_new"), 1, gui::ACCESSORY_NONE);
    selectedSaveRow = 1;
    const std::vector<std::string> saves = listSaveGames();
    for (size_t i = 0; i < saves.size(); ++i) {
        rows->addItemIVal(saves[i], 0, gui::ACCESSORY_NONE);
        if (shortenLoadName(saves[i]) == selectedSaveName) selectedSaveRow = static_cast<int32_t>(i) + 1;
    }
    if (!saves.empty()) {
        list->selectRow(selectedSaveRow);
    } else {
        list->selectRow(-1);
        selectedSaveName.clear();
    }
}

void GUI::showNewSaveWindow() {
    gui::Widget* root = stateRoot();
    if (!root) return;
    if (!directChild(root, "saveWndNew")) loadInterface("save_game_new");
    gui::Widget* window = root->getWidgetWithID(hash("saveWndNew"), true);
    gui::Widget* input = window ? window->getWidgetWithID(hash("saveWndInput"), true) : nullptr;
    if (!input || input->type != gui::WIDGET_TEXT_FIELD) return;
    auto* field = static_cast<gui::TextField*>(input);
    field->setHasFocus(true);
    field->caretTime = 0.0f;
}

void GUI::loadSelectedSave() {
    if (selectedSaveName.empty()) return;
    gui::Widget* root = stateRoot();
    if (!root) return;
    if (gui::List* list = asList(root->getWidgetWithID(hash("loadWndList"), true))) selectedSaveRow = list->getSelectedRow();
    scheduleForDeletion(directChild(root, "loadWnd"));
    doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_LOAD_GAME, 0.5f, 0.5f);
}

void GUI::saveSelectedSave() {
    if (selectedSaveName.empty()) {
        showNewSaveWindow();
        return;
    }
    scheduleForDeletion(directChild(stateRoot(), "saveWnd"));
    if (game) game->saveGame(selectedSaveName);
}

bool GUI::saveUnderTypedName() {
    gui::Widget* root = stateRoot();
    if (!root) return false;
    gui::Widget* input = root->getWidgetWithID(hash("saveWndInput"), true);
    if (!input || input->type != gui::WIDGET_TEXT_FIELD) return false;
    const std::string name = static_cast<gui::TextField*>(input)->text;
    // A typed name becomes a file name: one that is empty, could leave the save folder or
    // carries an archive extension is refused here, and the window stays open so the player
    // can correct it.
    if (!isValidTypedSaveName(name)) {
        showInfoMessage(translate("save_name_invalid"), 0.0f);
        return false;
    }
    const bool saved = game && game->saveGame(name);
    selectedSaveName = name;
    scheduleForDeletion(directChild(root, "saveWnd"));
    scheduleForDeletion(root->getWidgetWithID(hash("saveWndNew"), true));
    return saved;
}

// --- Add-skill window ------------------------------------------------------------------------

void GUI::showAddSkillWindow() {
    gui::Widget* current = getRootWidget(-1);
    if (!current || directChild(current, "addSkillWnd")) return;
    gui::Widget* root = stateRoot();
    if (!root) return;
    gui::Widget* anchor = root->getWidgetWithID(GUI_ID_ADD_SKILL_ANCHOR, false);
    gui::Window* window = loadInterface("addskill");
    if (!window || window->id != hash("addSkillWnd")) return;
    const int s = scaleFactor();
    // In the tavern the window opens beside the member's panel.
    if (anchor)
        window->setPosition(anchor->x + anchor->offsetX + 185 * s, anchor->y + anchor->offsetY - 4 * s, true);
    const int closeId = hash("xAddSkill");
    window->addWidget(
        createButton(translate("close_button"), sf::IntRect(16 * s, window->height - 13 * s, 56 * s, 18 * s), closeId,
                     FONT_BOLD1_B));
    addBinding(BINDING_CLOSE, window, closeId);
    updateAddSkillWindow(selectedMember());
}

void GUI::updateAddSkillWindow(Player* member) {
    gui::Widget* root = stateRoot();
    gui::Widget* window = directChild(root, "addSkillWnd");
    if (!window) return;
    gui::List* list = asList(window->getWidgetWithID(hash("addSkillList"), true));
    auto* desc = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash("desc"), true));
    if (auto* button = dynamic_cast<gui::Button*>(window->getWidgetWithID(hash("addSkillBtn"), true))) {
        gui::Widget* current = getRootWidget(-1);
        const bool inTavern = current && current->getWidgetWithID(GUI_ID_ADD_SKILL_ANCHOR, false);
        button->setTitle(inTavern ? translate("add_button") : "Train");
    }
    if (list && list->getDataSource()) {
        gui::ListDataSource* rows = list->getDataSource();
        const int remembered = list->getSelectedRow();
        rows->removeAllItems();
        if (member) {
            const SPlayerParameters& params = *member->params;
            for (int i = 0; i < kSkillListSize && params.learnableSkills[i] != 0; ++i) {
                const int skill = params.learnableSkills[i];
                if (params.hasSkill(skill) || !isKnownSkill(skill)) continue;
                gui::ListDataItem* row = rows->addItemIVal(translate(SkillKeys[skill]), skill, gui::ACCESSORY_NONE);
                row->overwriteTextColorIndex = kSkillRowColor;
            }
        }
        list->selectRow(remembered == -1 || remembered >= rows->countItems() ? 0 : remembered);
        const gui::ListDataItem* selected = list->getSelectedItem();
        if (selected && desc && isKnownSkill(selected->iValue1))
            desc->setText(translate(std::string(SkillKeys[selected->iValue1]) + "_desc"), gui::TEXT_WRAP);
    }
    // The attribute requirements are not shown.
    for (const char* name : {"attr1", "attr2", "attr3", "attr4", "val1", "val2", "val3", "val4"})
        if (gui::Widget* widget = window->getWidgetWithID(hash(name), true)) widget->setIsVisible(false);
}

bool GUI::trainSelectedSkill(Player* member) {
    if (!member) return false;
    SPlayerParameters& params = *member->params;
    // The slot count is a byte from the save; the list holds no more than its own size.
    const int slots = std::min<int>(params.skillSlots, kSkillListSize);
    int freeEntry = -1;
    for (int i = 0; i < slots && freeEntry < 0; ++i)
        if (params.learnedSkills[i] == 0) freeEntry = i;
    if (freeEntry < 0) {
        showInfoMessage(translate("all_slots_filled"), kAllSlotsFilledDelay);
        return false;
    }
    gui::Widget* root = stateRoot();
    gui::Widget* window = directChild(root, "addSkillWnd");
    gui::List* list = asList(window ? window->getWidgetWithID(hash("addSkillList"), true) : nullptr);
    const gui::ListDataItem* selected = list ? list->getSelectedItem() : nullptr;
    if (!selected || !isKnownSkill(selected->iValue1)) return false;
    const int skill = selected->iValue1;
    if (game && game->state == STATE_EXPLORATION) {
        if (game->logic) game->logic->startSkillTraining(member, skill);
        scheduleForDeletion(window);
        return true;
    }
    params.learnedSkills[freeEntry] = static_cast<uint8_t>(skill);
    params.skillLevels[skill] = 1;
    scheduleForDeletion(window);
    if (game && game->state == STATE_TOWN) showInfoMessage(translate("skill_trained"), kSkillTrainedDelay);
    return true;
}

} // namespace game
