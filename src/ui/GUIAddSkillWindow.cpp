// The add-skill window, through which a member picks a new skill to learn: its list of the
// skills the member may still take, and training the chosen one.
#include <algorithm>
#include <string>
#include <vector>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "exploration/windows/LevelUpWindows.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"

namespace game {

namespace {

// Fills a window with the skills a member can still learn and trains the selected one, either by
// writing it into the member's first empty slot or by handing it to the host. Opening ends with a
// call to updateAddSkillWindow, which can be called again to refresh the rows. Training reads its
// choice from the list's selected row, so the window must still be open under the state root. The
// window is found by hashed name each time instead of through a kept pointer.
constexpr int kSkillRowColor = 3;
constexpr float kAllSlotsFilledDelay = 0.16f;
constexpr float kSkillTrainedDelay = 0.6f;

gui::Widget* skillWindowChild(gui::Widget* root, const char* name) {
    return root ? root->getWidgetWithID(hash(name), false) : nullptr;
}

// The static_cast is not checked at run time, so the type tag has to be tested first. A null
// widget stays null.
gui::List* asSkillList(gui::Widget* widget) {
    return widget && widget->type == gui::WIDGET_LIST ? static_cast<gui::List*>(widget) : nullptr;
}

// A skill id the key table names; ids from a damaged save may not.
bool isKnownSkill(int skillId) { return skillId > 0 && skillId < static_cast<int>(SKILL_KEY_COUNT); }

} // namespace

void GUI::showAddSkillWindow() {
    gui::Widget* current = getRootWidget(-1);
    if (!current || skillWindowChild(current, kAddSkillWindowName)) return;
    gui::Widget* root = stateRoot();
    if (!root) return;
    gui::Widget* anchor = root->getWidgetWithID(GUI_ID_CHARACTER_WINDOW, false);
    gui::Window* window = loadInterface("addskill");
    // Later lookups find the window by this hash, so one loaded under another id could be neither
    // filled nor read.
    if (!window || window->id != hash(kAddSkillWindowName)) return;
    const int s = scaleFactor();
    // In the tavern the window opens beside the member's panel.
    if (anchor) {
        // At scale 2 this is 370 pixels right of the anchor and 8 above it, which may pass the
        // screen edge, hence keepOnScreen afterwards.
        window->setPosition(anchor->x + anchor->offsetX + 185 * s, anchor->y + anchor->offsetY - 4 * s, true);
        keepOnScreen(window);
    }
    const int closeId = hash("xAddSkill");
    // The button starts 13 units above the window's bottom edge and is 18 tall, so its last 5
    // units hang below the edge.
    window->addWidget(
        createButton(translate("close_button"), sf::IntRect(16 * s, window->height - 13 * s, 56 * s, 18 * s), closeId,
                     FONT_BOLD1_B));
    addBinding(BINDING_CLOSE, window, closeId);
    updateAddSkillWindow(selectedMember());
}

void GUI::updateAddSkillWindow(Player* member) {
    gui::Widget* root = stateRoot();
    gui::Widget* window = skillWindowChild(root, kAddSkillWindowName);
    if (!window) return;
    gui::List* list = asSkillList(window->getWidgetWithID(hash(kAddSkillListName), true));
    auto* desc = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash("desc"), true));
    if (auto* button = dynamic_cast<gui::Button*>(window->getWidgetWithID(hash("addSkillBtn"), true))) {
        gui::Widget* current = getRootWidget(-1);
        const bool inTavern = current && current->getWidgetWithID(GUI_ID_CHARACTER_WINDOW, false);
        button->setTitle(inTavern ? translate("add_button") : "Train");
    }
    if (list && list->getDataSource()) {
        gui::ListDataSource* rows = list->getDataSource();
        // Read before the rows are removed, since the position is restored from it after the
        // rebuild.
        const int remembered = list->getSelectedRow();
        rows->removeAllItems();
        if (member) {
            const SPlayerParameters& params = *member->params;
            // The learnable list ends at its first 0 or at full size, so entries behind a 0 are
            // not offered.
            for (int i = 0; i < kSkillListSize && params.learnableSkills[i] != 0; ++i) {
                const int skill = params.learnableSkills[i];
                // With learnable skills 5, 9, 12 and 9 already learned, the rows hold 5 and 12.
                // Row positions therefore differ from list positions, and the id has to travel in
                // the row.
                if (params.hasSkill(skill) || !isKnownSkill(skill)) continue;
                gui::ListDataItem* row = rows->addItemIVal(translate(SkillKeys[skill]), skill, gui::ACCESSORY_NONE);
                row->overwriteTextColorIndex = kSkillRowColor;
            }
        }
        // The position is kept, not the skill. If row 2 of three was selected and one skill has
        // gone, 2 is no longer below the count of 2 and row 0 is selected.
        list->selectRow(remembered == -1 || remembered >= rows->countItems() ? 0 : remembered);
        const gui::ListDataItem* selected = list->getSelectedItem();
        if (selected && desc && isKnownSkill(selected->iValue1))
            desc->setText(translate(std::string(SkillKeys[selected->iValue1]) + "_desc"), gui::TEXT_WRAP);
    }
    // The attribute requirements are not shown.
    for (const char* name : {"attr1", "attr2", "attr3", "attr4", "val1", "val2", "val3", "val4"})
        if (gui::Widget* widget = window->getWidgetWithID(hash(name), true)) widget->setIsVisible(false);
}

// Returns true when the skill was recorded or its training was handed over. Slots are checked
// before the selection, so a member with none free gets the message even if no row is selected.
bool GUI::trainSelectedSkill(Player* member) {
    if (!member) return false;
    SPlayerParameters& params = *member->params;
    // The slot count is a byte from the save; the list holds no more than its own size.
    const int slots = std::min<int>(params.skillSlots, kSkillListSize);
    // Learned skills may have gaps: 7, 0, 3, 0 with four slots gives entry 1. With zero slots the
    // loop never runs and -1 remains.
    int freeEntry = -1;
    for (int i = 0; i < slots && freeEntry < 0; ++i)
        if (params.learnedSkills[i] == 0) freeEntry = i;
    if (freeEntry < 0) {
        showInfoMessage(translate("all_slots_filled"), kAllSlotsFilledDelay);
        return false;
    }
    gui::Widget* root = stateRoot();
    gui::Widget* window = skillWindowChild(root, kAddSkillWindowName);
    gui::List* list = asSkillList(window ? window->getWidgetWithID(hash(kAddSkillListName), true) : nullptr);
    const gui::ListDataItem* selected = list ? list->getSelectedItem() : nullptr;
    if (!selected || !isKnownSkill(selected->iValue1)) return false;
    const int skill = selected->iValue1;
    // While exploring, the host receives the member and skill, and neither the slot nor the level
    // is written here.
    if (host && host->state() == STATE_EXPLORATION) {
        host->startSkillTraining(member, skill);
        scheduleForDeletion(window);
        return true;
    }
    // The two arrays are indexed differently: learnedSkills by slot, skillLevels by skill id. Both
    // are written so that the new skill starts at level 1.
    params.learnedSkills[freeEntry] = static_cast<uint8_t>(skill);
    params.skillLevels[skill] = 1;
    scheduleForDeletion(window);
    if (host && host->state() == STATE_TOWN) showInfoMessage(translate("skill_trained"), kSkillTrainedDelay);
    return true;
}

} // namespace game
