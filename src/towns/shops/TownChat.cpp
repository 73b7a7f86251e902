// The town chat: whom the party can talk to in the tavern, and the way into a conversation.
#include "core/Helpers.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Window.h"
#include "towns/Town.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

constexpr int kChatRoot = 2;

} // namespace

void Town::showTownChatWindow() {
    if (!host || !host->windows()) return;
    WindowKit& windows = *host->windows();
    gui::Widget* root = windows.getRootWidget(kChatRoot);
    // An open chat window stays as it is; without this check a second call would stack another one
    // on it.
    if (root && root->getWidgetWithID(hash("townchatWnd"), false)) return;
    gui::Window* window = windows.loadInterface("townchat");
    if (!window) return;
    // The id set here is the one that the check above and startTownConversation search for.
    window->id = hash("townchatWnd");
    const int s = scaleFactor();
    window->addWidget(windows.createButton(translate("close_button"),
                                       sf::IntRect(window->width / 2 - 45 * s, window->height - 13 * s, 90 * s, 18 * s),
                                       hash("closeChat"), 3));
    windows.addBinding(BINDING_CLOSE, window, hash("closeChat"));
    populateDialogList();
}

// Turns the selected row into a conversation: the row's str1 is the key that tells the host which
// one to start.
void Town::startTownConversation() {
    if (!host || !host->windows()) return;
    gui::Widget* root = host->windows()->getRootWidget(kChatRoot);
    gui::Widget* window = root ? root->getWidgetWithID(hash("townchatWnd"), false) : nullptr;
    auto* list = dynamic_cast<gui::List*>(window ? window->getWidgetWithID(hash("personsList"), false) : nullptr);
    if (!list || !list->getDataSource()) return;
    // Only a row of the list names a conversation; anything else starts none.
    const gui::ListDataItem* row = list->getDataSource()->getItemAtIndex(list->getSelectedRow());
    if (!row) return;
    // The key is stored before the transition is requested, so it is in place when "init_dialog"
    // arrives. The window is scheduled for deletion last, because the key is read from a row of
    // its list.
    host->setConversationKey(row->str1.c_str());
    host->screenFlow()->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, hash("init_dialog"), 0.5f, 0.5f);
    host->windows()->scheduleForDeletion(window);
}

} // namespace game
