// The tavern's party window: the members in a list, the selected one's values and skills, and
// sacking, adding a skill and creating a member from it.
#include <string>

#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SpriteManager.h"
#include "core/text/CheckedFormat.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "towns/Town.h"
#include "ui/HudView.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

// Builds the party window in the town root and acts on the member selected there. showPartyWindow
// lays out titles, pictures, the member list and empty texts, whose ids say which value the town,
// as their text source, is to give. The other methods keep no pointer to the window: they look it
// up by id on every call. Sacking and adding a skill take the list's selected row as an index into
// the party's members and check its range before use, and sacking is split into a question and the
// act itself.
constexpr int kPartyWidth = 276;
// Both sizes are in unscaled units: at scale 2 the window asks for 552 x 448 pixels.
constexpr int kPartyHeight = 224;
constexpr int kSkillColumnWidth = 70; // unscaled: the skills' two columns stand 72 apart
constexpr int kPartyMemberList = 9072;
// Seven rows of 12 units from 120 end at 206, above the Done and Sack buttons at 211; more
// members scroll.
constexpr int kPartyListRows = 7;
constexpr float kPartyMessageDelay = 0.16f;
constexpr int kPortraitBackground = 71;
constexpr int kPortraitForeground = 72;
constexpr int kPortraitSilhouette = 73;

// Null without a host, an interface, a town root or the window itself, so callers can use it to
// ask whether the window is open.
gui::Widget* tavernWindow(TownHost* host) {
    gui::Widget* root = host && host->windows() ? host->windows()->getRootWidget(kTownRoot) : nullptr;
    return root ? root->getWidgetWithID(hash("tavernWnd"), false) : nullptr;
}

// The cast gives null when the id belongs to a widget that is no list, so a missing list and a
// wrong one look the same to callers.
gui::List* memberList(TownHost* host) {
    gui::Widget* window = tavernWindow(host);
    return window ? dynamic_cast<gui::List*>(window->getWidgetWithID(kPartyMemberList, true)) : nullptr;
}

// The member at the list's selected row, or the party's selected one without the list.
int listedMember(TownHost* host) {
    // The host must not be null here, for the fallback reads the party through it. With neither
    // list nor party the answer is -1, which the callers turn away with their row checks.
    const gui::List* list = memberList(host);
    return list ? list->getSelectedRow() : (host->townModel().mapParty() ? host->townModel().mapParty()->selected : -1);
}

} // namespace

void Town::showPartyWindow() {
    // An open window makes a second call do nothing; two windows with the same id could not be
    // told apart by tavernWindow.
    if (!host || !host->windows() || tavernWindow(host)) return;
    WindowKit& windows = *host->windows();
    const int s = scaleFactor();
    const WindowRect rect = windows.createWindowRectFullScreen(kPartyHeight * s, WINDOW_MIDDLE_THIRD, kPartyWidth * s);
    gui::Window* window =
        windows.createWindow(sf::IntRect(rect.x, rect.y, rect.width, rect.height), 1, "", hash("tavernWnd"));
    // The layout below is measured from the size the window really got, not from the constants.
    const int W = window->width, H = window->height;
    const auto add = [window](gui::Widget* widget) { window->addWidget(widget); };
    // An id of -1 marks a fixed label, whose words are set here once. With any other id the town
    // becomes the text's source, so such an id must be one the town knows.
    const auto text = [&](int colour, int font, sf::IntRect place, const std::string& content, int id) {
        gui::Text* t = windows.createStyledText(colour, font, place, "", id, 0);
        t->setTextCut(content);
        if (id != -1) t->textSource = this;
        window->addWidget(t);
        return t;
    };
    const auto sprite = [this](int index) {
        return model->sprites() ? model->sprites()->getSprite(index, SPRITES_TOWN) : nullptr;
    };
    add(windows.createTitleBar(5 * s, 7 * s, W - 10 * s, translate("party_window_title")));
    // The two buttons leave 6 units between them about the middle: in a window 276 wide Sack spans
    // 45 to 135 and Done 141 to 231.
    add(windows.createButton(translate("done_button"), sf::IntRect(W / 2 + 3 * s, H - 13 * s, 90 * s, 18 * s), 9069, 3));
    add(windows.createButton(translate("sack_from_party_button"), sf::IntRect(W / 2 - 93 * s, H - 13 * s, 90 * s, 18 * s),
                         9070, 3));
    add(windows.createImage(W - 60 * s, 70 * s, sprite(kPortraitBackground)));
    add(windows.createImage(W - 62 * s, 80 * s, sprite(kPortraitSilhouette)));
    add(windows.createImage(W - 60 * s, 70 * s, sprite(kPortraitForeground)));
    gui::List* list = windows.createList(W - 106 * s, 120 * s, 95 * s, kPartyListRows, nullptr, 1);
    list->id = kPartyMemberList;
    list->rowHeight = 12;
    // The row height is given unscaled but the list's height in pixels: 7 * 12 + 2 is 86 units,
    // 172 pixels at scale 2.
    list->setHeight((kPartyListRows * 12 + 2) * s, true);
    list->textColor = 3;
    list->selectionColor = 1;
    list->separators = false;
    list->showSelection = true;
    add(list);
    // The list is handed over directly because the window joins the town root only at the end of
    // this method; until then memberList cannot find it.
    refreshPartyList(list);

    text(3, 2, sf::IntRect(9 * s, 15 * s, 200 * s, 25 * s), "", 9000);
    // The figures' places are 100 x 21 pixels at the usual scale 2, and grow with the scale.
    const int textW = 100 * s / 2, textH = 21 * s / 2;
    const int tbLeft = 5 * s;
    int tbTop = 40 * s;
    add(windows.createTitleBar(tbLeft, tbTop, W - 120 * s, translate("profession_label")));
    text(0, 5, sf::IntRect(tbLeft + 77 * s, tbTop + s, 40 * s, 10 * s), translate("level_label_uc"), -1);
    text(0, 5, sf::IntRect(tbLeft + 115 * s, tbTop + s, 40 * s, 10 * s), translate("experience_points_short"), -1);
    text(3, 0, sf::IntRect(tbLeft + 5 * s, tbTop + 13 * s, textW, textH), "", 9002);
    text(3, 3, sf::IntRect(tbLeft + 77 * s, tbTop + 13 * s, textW, textH), "", hash("tpLvl"));
    text(3, 3, sf::IntRect(tbLeft + 115 * s, tbTop + 13 * s, textW, textH), "", hash("tpXP"));
    tbTop = 68 * s;
    add(windows.createTitleBar(tbLeft, tbTop, W - 120 * s, translate("attributes_label")));
    // Row i puts its value under id 9003 + i, so the five take 9003 to 9007. The last label stands
    // at 68 + 53 = 121, clear of the skills' title at 140.
    for (int i = 0; i < 5; ++i) {
        const int top = tbTop + (13 + 10 * i) * s;
        text(3, 0, sf::IntRect(tbLeft + 5 * s, top, textW, textH), translate(AttributeKeys[i]), -1);
        text(3, 3, sf::IntRect(tbLeft + 77 * s, tbTop + (14 + 10 * i) * s, textW, textH), "", 9003 + i);
    }
    tbTop = 140 * s;
    add(windows.createTitleBar(tbLeft, tbTop, W - 120 * s, translate("skills_label")));
    // Slots 0 to 4 fill the left column and 5 to 9 the right one. Slot 7, for example, gets id
    // 9019 and stands in the right column at 140 + 13 + 20 = 173.
    for (int slot = 0; slot < 10; ++slot) {
        const int left = tbLeft + (slot < 5 ? 5 : 77) * s;
        // A slot is as wide as its column, so that the free slots' count is read whole.
        gui::Text* t =
            text(3, 0, sf::IntRect(left, tbTop + (13 + 10 * (slot % 5)) * s, kSkillColumnWidth * s, textH), "", 9012 + slot);
        t->setIsEnabled(false);
        t->tellPlace = true; // where its words stand is told, so a driver sees them whole
    }
    windows.getRootWidget(kTownRoot)->addWidget(window);
}

void Town::askDismissSelectedMember() {
    if (!host || !model->mapNotices() || !model->mapParty()) return;
    Party& party = *model->mapParty();
    // An empty party is caught here too, so the row is looked up only when somebody would remain.
    if (party.members.size() < 2) {
        model->mapNotices()->showInfoMessage(translate("dismissing_only_member"), kPartyMessageDelay);
        return;
    }
    const int row = listedMember(host);
    if (row < 0 || row >= int(party.members.size()) || !party.members[size_t(row)]->params) return;
    const std::string name = party.members[size_t(row)]->params->getName();
    if (gui::Window* box = model->mapNotices()->showMessageBox(translate("dismiss_member_confirm_title"),
                                                     formatTranslated("dismiss_member_confirm_msg", "s", name.c_str()), 1))
        box->id = hash("disMemConfBox");
}

// Reads the selection and repeats the checks itself, as the question asked beforehand passes
// nothing on.
void Town::dismissSelectedMember() {
    if (!host || !model->mapParty()) return;
    Party& party = *model->mapParty();
    const int row = listedMember(host);
    // The last member is never sacked: the party would be empty.
    if (row < 0 || row >= int(party.members.size()) || party.members.size() < 2) return;
    const Player* member = party.members[size_t(row)];
    // The flag is read before the dismissal, because the member may no longer exist after it.
    const bool leader = member->params && (member->params->flags & MEMBER_LEADER);
    party.dismissMember(row);
    // A party keeps a leader: when the leader in row 0 of three goes, the former row 1 is now in
    // front and takes the flag.
    if (leader && !party.members.empty() && party.members.front()->params)
        party.members.front()->params->flags |= MEMBER_LEADER;
    refreshPartyList(nullptr);
}

void Town::showPartyAddSkillWindow() {
    if (!host || !host->windows() || !model->mapParty()) return;
    WindowKit& windows = *host->windows();
    const int row = listedMember(host);
    if (row < 0 || row >= int(model->mapParty()->members.size())) return;
    Player* member = model->mapParty()->members[size_t(row)];
    if (!member || !member->params) return;
    // Full slots end it with a message: three skills in three slots open no window, and neither
    // would more skills than slots.
    if (member->params->countSkills() >= member->params->skillSlots) {
        model->mapNotices()->showInfoMessage(translate("no_skill_slots_available"), kPartyMessageDelay);
        return;
    }
    gui::Widget* current = windows.getRootWidget(-1);
    if (!current || current->getWidgetWithID(hash("addSkillWnd"), false)) return;
    gui::Window* window = windows.loadInterface("addskill");
    if (!window) return;
    const int s = scaleFactor();
    if (gui::Widget* party = tavernWindow(host)) {
        const int right = party->x + party->offsetX + party->width;
        const unsigned screen = windows.getScreenSize().x;
        // The offset from the party window's right edge depends on the screen's width. At scale 2
        // it is -108 pixels on a screen 800 wide, which overlaps the party window, -6 at 1024 and
        // +8 at any other width.
        const int offset = screen == 800 ? -54 * s : screen == 1024 ? -3 * s : 4 * s;
        window->setX(right + offset, true);
        // Beside the party window where there is room, else as far right as the screen allows.
        windows.keepOnScreen(window);
    }
    const int closeId = hash("xAddSkill");
    window->addWidget(
        windows.createButton(translate("close_button"), sf::IntRect(16 * s, window->height - 13 * s, 56 * s, 18 * s), closeId, 3));
    windows.addBinding(BINDING_CLOSE, window, closeId);
    host->hud()->updateAddSkillWindow(model->mapParty()->getSelectedPlayer());
}

void Town::createPartyMember() {
    if (!host || !model->mapParty()) return;
    // The party window is only hidden, not deleted, so it still exists while the character is
    // being made.
    if (gui::Widget* window = tavernWindow(host)) window->setIsVisible(false);
    model->mapParty()->addMember(1);
    // The selection goes to the last index, where the new member is expected: with four members
    // after the addition that is index 3. It comes before the character window opens.
    model->mapParty()->selectMember(int(model->mapParty()->members.size()) - 1, false);
    showCharacterWindow(0);
}

} // namespace game
