// The load, save and new-save windows: built from their layout files, filled with the save
// archives of the save folder, and remembering the chosen save name across openings.
#include <algorithm>
#include <string>
#include <vector>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/persistence/SaveGames.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/party/Player.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"

namespace game {

namespace {

// A null root gives null, so one lookup can feed the next without a check in between.
gui::Widget* directChild(gui::Widget* root, const char* name) {
    return root ? root->getWidgetWithID(hash(name), false) : nullptr;
}

// Checks the type tag before the static cast: null or a widget of another type gives null, never a
// wrongly cast list.
gui::List* asList(gui::Widget* widget) {
    return widget && widget->type == gui::WIDGET_LIST ? static_cast<gui::List*>(widget) : nullptr;
}

} // namespace

// Does nothing during the tutorial or while the window is already open. Otherwise it loads the
// layout, refills the list and turns the remembered name back into a row: with saves A, B, C and
// "B" remembered, row 1 is selected.
void GUI::showLoadWindow() {
    gui::Widget* root = stateRoot();
    if (!root || (host && host->state() == STATE_TUTORIAL)) return;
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
    // Row 0 is the fallback when no archive matches the remembered name.
    selectedSaveRow = 0;
    const std::vector<std::string> saves = listSaveGames();
    for (size_t i = 0; i < saves.size(); ++i) {
        rows->addItem(saves[i], gui::ACCESSORY_NONE);
        // The remembered name is kept in shortened form, so each archive name is shortened before
        // comparing. If two shorten alike, the later row wins.
        if (shortenLoadName(saves[i]) == selectedSaveName) selectedSaveRow = static_cast<int32_t>(i);
    }
    if (!saves.empty()) {
        list->selectRow(selectedSaveRow);
        if (noSaves) noSaves->setIsVisible(false);
        if (noSavesText) noSavesText->setIsVisible(false);
        // Takes the name back from the chosen row. After a fallback to row 0 this replaces the
        // stale name, and loadSelectedSave refuses to run on an empty one.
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
    if (!root || (host && host->state() == STATE_TUTORIAL)) return;
    if (directChild(root, "saveWnd")) return;
    loadInterface("save_game");
    gui::Widget* window = directChild(root, "saveWnd");
    gui::List* list = asList(window ? window->getWidgetWithID(hash("saveWndList"), false) : nullptr);
    if (!list || !list->getDataSource()) return;
    gui::ListDataSource* rows = list->getDataSource();
    rows->removeAllItems();
    // The "new save" entry holds row 0 and carries the value 1, while archive rows carry 0. It
    // shifts the archives down by one: saves[2] stands in row 3.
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
        // An empty name makes saveSelectedSave open the new-save window instead of writing an
        // archive.
        selectedSaveName.clear();
    }
}

void GUI::showNewSaveWindow() {
    gui::Widget* root = stateRoot();
    if (!root) return;
    // An open window is kept and only gets its focus and caret reset below.
    if (!directChild(root, "saveWndNew")) loadInterface("save_game_new");
    gui::Widget* window = root->getWidgetWithID(hash("saveWndNew"), true);
    gui::Widget* input = window ? window->getWidgetWithID(hash("saveWndInput"), true) : nullptr;
    if (!input || input->type != gui::WIDGET_TEXT_FIELD) return;
    auto* field = static_cast<gui::TextField*>(input);
    field->setHasFocus(true);
    field->caretTime = 0.0f;
}

// Reads no archive itself: it notes the list's row while the window still exists, schedules the
// window for deletion and starts the transition that carries the load id.
void GUI::loadSelectedSave() {
    if (selectedSaveName.empty()) return;
    gui::Widget* root = stateRoot();
    if (!root) return;
    if (gui::List* list = asList(root->getWidgetWithID(hash("loadWndList"), true))) selectedSaveRow = list->getSelectedRow();
    scheduleForDeletion(directChild(root, "loadWnd"));
    doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_LOAD_GAME, 0.5f, 0.5f);
}

// With no name remembered, the save window stays open beneath the new-save window;
// saveUnderTypedName later closes both.
void GUI::saveSelectedSave() {
    if (selectedSaveName.empty()) {
        showNewSaveWindow();
        return;
    }
    scheduleForDeletion(directChild(stateRoot(), "saveWnd"));
    if (host) host->saveGame(selectedSaveName);
}

// False covers both a refused name, which leaves the windows open, and a save that did not
// succeed, which still closes them.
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
    const bool saved = host && host->saveGame(name);
    // The next opening of the load or save window compares this name with the shortened archive
    // names to pick its row.
    selectedSaveName = name;
    scheduleForDeletion(directChild(root, "saveWnd"));
    scheduleForDeletion(root->getWidgetWithID(hash("saveWndNew"), true));
    return saved;
}

} // namespace game
