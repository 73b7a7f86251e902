// Character creation: the window that shapes the party's selected member (name, profession,
// look, the 17 attribute points, skills), its edits, and completing or cancelling the member.
#include <string>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "script/ScriptHost.h"
#include "towns/Town.h"
#include "ui/HudView.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

constexpr int kCreationWindow = GUI_ID_CHARACTER_WINDOW;
constexpr int kCreationWidth = 181;
constexpr int kCreationHeight = 260;
constexpr int kSkillSlotWidth = 80; // unscaled: from a column's left to the next column or the frame
// A member must end creation with exactly 17 points spent, counting the points already in the
// minimums. The minimums below add up to 8, so 9 points are free to move.
constexpr int kCreationPointsTotal = 17;
// The lowest value the minus button may leave in each attribute, in the same order as
// AttributeKeys. As none is 0, a uint8_t value cannot wrap below zero.
constexpr uint8_t kAttributeMinimums[5] = {1, 2, 2, 1, 2};
constexpr int kNameBytes = 32;
constexpr float kCreationMessageDelay = 0.16f;
// The looks offered, as positions in the object images: scout, soldier, scholar, hunter,
// craftsman.
constexpr int kAppearanceImages[5] = {3, 9, 14, 15, 16};
constexpr int kTownRandomizeImage = 6;
constexpr int kTownChooseImage = 7;
constexpr int kTownPlusImage = 8;
constexpr int kTownMinusImage = 9;
constexpr int kGuiTriangleImage = 207;
constexpr int kGuiRemoveSkillImage = 172;
const char* const kNameCharacters =
    " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюяäöüõАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯÄÖÜÕ";

int pointsSpent(const SPlayerParameters& params) {
    int sum = 0;
    for (uint8_t value : params.attributes) sum += value;
    return sum;
}

// The next profession the button offers: soldier, scout, scholar, back to soldier.
uint8_t nextOffered(uint8_t profession) {
    // Hunter can be left through this button but is not reached by it, since no case returns it.
    // Scholar and every value not named here fall to soldier.
    switch (profession) {
    case PROFESSION_SOLDIER: return PROFESSION_SCOUT;
    case PROFESSION_SCOUT: return PROFESSION_SCHOLAR;
    case PROFESSION_HUNTER: return PROFESSION_SCHOLAR;
    default: return PROFESSION_SOLDIER;
    }
}

} // namespace

std::string Town::cutName(const std::string& name) {
    // The name field holds 31 bytes and a NUL: cut before the first character that would not
    // fit whole (a continuation byte is 10xxxxxx).
    if (name.size() < size_t(kNameBytes)) return name;
    // Starts at byte 31 and steps back while that byte is inside a character. Twenty two-byte
    // Cyrillic letters make 40 bytes: byte 31 is the second half of the sixteenth letter, so end
    // drops to 30 and 15 whole letters stay. Forty ASCII letters keep 31.
    size_t end = kNameBytes - 1;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// Centres the window vertically: 130 is half of the unscaled height 260. A 1024 x 768 screen at
// scale 2 gives left 116, top 384 - 260 = 124, and a size of 362 x 520.
sf::IntRect Town::titleCharacterWindowPlace(sf::Vector2u screen, int scale) {
    return sf::IntRect((screen.x == 800 ? 46 : 58) * scale, int(screen.y) / 2 - 130 * scale, kCreationWidth * scale,
                       kCreationHeight * scale);
}

// The member being shaped is whichever one the party has selected, so a change of selection
// redirects every edit below to another member. The model is read only when there is a host.
// Callers must expect null.
Player* Town::creationMember() const { return host && model->mapParty() ? model->mapParty()->getSelectedPlayer() : nullptr; }

// Builds the window around the selected member and does nothing if the host, root, member or its
// parameters are absent. The ids given to the widgets here are the ones Town's event routing
// switches on, so a changed id must be changed there too.
void Town::showCharacterWindow(int) {
    if (!host || !host->windows()) return;
    WindowKit& windows = *host->windows();
    gui::Widget* root = windows.getRootWidget(-1);
    Player* member = creationMember();
    if (!root || !member || !member->params) return;
    SPlayerParameters& params = *member->params;
    const int s = scaleFactor();
    const sf::Vector2u screen = windows.getScreenSize();
    const int state = host->hostState();
    sf::IntRect place;
    if (state == STATE_MAIN_MENU || state == STATE_STORY) {
        place = titleCharacterWindowPlace(screen, s);
    } else {
        const WindowRect rect = windows.getWindowRect(kCreationHeight * s, WINDOW_MIDDLE_THIRD, kCreationWidth * s);
        // The 10 added to the top is in screen pixels and does not grow with the scale. On an
        // 800-wide screen the left edge is then replaced by the one the title screen uses.
        place = sf::IntRect(rect.x, rect.y + 10, rect.width, rect.height);
        if (screen.x == 800) place.left = 46 * s;
    }
    gui::Window* window = windows.createWindow(place, 1, "", kCreationWindow);
    const int W = window->width;
    const auto add = [window](gui::Widget* widget) {
        window->addWidget(widget);
        return widget;
    };
    // Texts created with an empty string get Town as their text source, and their ids tell them
    // apart: 9002 for the profession, 9003 to 9007 for attribute values, 9012 to 9021 for skill
    // slots. A text passed by without this keeps its empty string.
    const auto bound = [this](gui::Text* text) {
        text->textSource = this;
        return text;
    };
    add(windows.createTitleBar(5 * s, 7 * s, W - 10 * s, translate("character_creation_title")));

    // Done alone for the first member of a new game outside the title screen.
    if (model->mapParty()->members.size() == 1 && state != STATE_MAIN_MENU) {
        // Cancelling dismisses the last member of the party, which here would be the only one, so
        // no Cancel button is offered.
        add(windows.createButton(translate("done_button"), sf::IntRect(W / 2 - 42 * s, 247 * s, 84 * s, 18 * s), kCharacterDoneId, 3));
    } else {
        add(windows.createButton(translate("cancel_button"), sf::IntRect(W / 2 - 70 * s, 247 * s, 66 * s, 18 * s), 9035, 3));
        add(windows.createButton(translate("done_button"), sf::IntRect(W / 2 + 2 * s, 247 * s, 68 * s, 18 * s), kCharacterDoneId, 3));
    }

    // Typing changes only this field. The member's own name is set from it in completeCharacter,
    // which finds the field by the id hash("nameTF"), as newRandomName does.
    gui::TextField* name =
        windows.createTextField(3, 0, sf::IntRect(6 * s, 20 * s, 110 * s, 10 * s), params.getName(), hash("nameTF"), 0);
    name->outlineColor = 0;
    // cutName still trims the text to 31 bytes on completion, since many of the allowed characters
    // take two bytes in UTF-8.
    name->maxLength = kNameBytes;
    name->allowedCharacters = kNameCharacters;
    add(name);
    add(windows.createImageButton(townSprite(host, kTownRandomizeImage, SPRITES_TOWN), 153 * s, 19 * s, 15 * s, 14 * s, 9009));

    add(windows.createTitleBar(5 * s, 36 * s, W - 10 * s, translate("profession_label")));
    add(bound(windows.createStyledText(3, 0, sf::IntRect(10 * s, 49 * s, 50 * s, 10 * s), "", 9002, 0)));
    add(windows.createImageButton(townSprite(host, kTownChooseImage, SPRITES_TOWN), 153 * s, 48 * s, 16 * s, 14 * s, 9011));

    add(windows.createTitleBar(5 * s, 63 * s, W - 10 * s, translate("appearance_label")));
    gui::Image* triangle = windows.createImage(13 * s, 72 * s, townSprite(host, kGuiTriangleImage, SPRITES_GUI));
    triangle->setIDFromName("charAppearanceTri");
    add(triangle);
    for (int i = 0; i < 5; ++i) {
        gui::Button* look = windows.createImageButton(nullptr, (8 + 20 * i) * s, 75 * s, 20 * s, 20 * s,
                                                  hash("charAppearanceBtn"));
        // The sheet's first frame, the member seen from the front.
        look->setImagePart(townSprite(host, kAppearanceImages[i], SPRITES_OBJECTS), sf::IntRect(0, 0, 16, 16));
        // The five look buttons share one id, so the tag is what tells setAppearance which look
        // was clicked.
        look->tag = i;
        add(look);
    }
    // Puts the triangle 5 units into the chosen look's button: look 2 at scale 2 gives (8 + 40 +
    // 5) * 2 = 106. For a value outside 0 to 4 it stays where it was created, at 13 units, which
    // is under the first look.
    if (params.appearance >= 0 && params.appearance < 5) triangle->setX((8 + 20 * params.appearance + 5) * s, true);

    add(windows.createTitleBar(5 * s, 98 * s, W - 10 * s, translate("attributes_label")));
    // The attributes' places are 100 x 21 pixels at the usual scale 2, and grow with the scale.
    const int textW = 100 * s / 2, textH = 21 * s / 2;
    for (int i = 0; i < 5; ++i) {
        gui::Text* label = windows.createStyledText(3, 0, sf::IntRect(10 * s, (111 + 10 * i) * s, textW, textH), "", -1, 0);
        label->setTextCut(translate(AttributeKeys[i]));
        add(label);
        const int top = (112 + 10 * i) * s;
        add(bound(windows.createStyledText(3, 3, sf::IntRect(70 * s, top, textW, textH), "", 9003 + i, 0)));
        // The buttons stand 10 units apart: their 11-unit pictures overlap by one, their
        // clickable boxes are 10 high so that a click finds one row.
        gui::Button* plus = windows.createImageButton(townSprite(host, kTownPlusImage, SPRITES_TOWN), 70 * s + 80 * s, top - s,
                                                  9 * s, 10 * s, 9032);
        // All plus buttons share id 9032 and all minus buttons 9033. The row number stored here is
        // the attribute index handed to changeAttribute.
        plus->userInts[0] = i;
        add(plus);
        gui::Button* minus = windows.createImageButton(townSprite(host, kTownMinusImage, SPRITES_TOWN), 70 * s + 92 * s,
                                                   top - s, 9 * s, 10 * s, 9033);
        minus->userInts[0] = i;
        add(minus);
    }
    add(bound(windows.createStyledText(0, 3, sf::IntRect(66 * s, 98 * s, 50 * s, 10 * s), "", 9008, 0)));
    add(windows.createImageButton(townSprite(host, kTownRandomizeImage, SPRITES_TOWN), 153 * s, 164 * s, 15 * s, 14 * s, 9010));

    add(windows.createTitleBar(5 * s, 182 * s, W - 10 * s, translate("skills_label")));
    // Slots 0 to 4 fill the left column and 5 to 9 the right. Slot 7 stands at left 93, top 195 +
    // 20 = 215, with text id 9019 and remove button id 9029.
    for (int slot = 0; slot < 10; ++slot) {
        const int left = (slot < 5 ? 10 : 93) * s;
        const int top = (195 + 10 * (slot % 5)) * s;
        // As wide as the column, so that the prompt "Assign a skill" is read whole; the remove
        // button, shown only beside a learned skill, stands inside that width.
        gui::Text* slotText = windows.createStyledText(3, 0, sf::IntRect(left, top, kSkillSlotWidth * s, 10 * s), "", 9012 + slot, 0);
        slotText->tellPlace = true; // where its words stand is told, so a driver sees them whole
        add(bound(slotText));
        add(windows.createImageButton(townSprite(host, kGuiRemoveSkillImage, SPRITES_GUI), left + 69 * s, top, 13 * s, 10 * s,
                                  9022 + slot));
    }
    root->addWidget(window);
    // Confirming and completing do nothing unless this is set, and both completing and cancelling
    // clear it.
    characterWindowOpen = true;
}

// The new name must also go into the text field, because completeCharacter takes the name from
// there and would otherwise put the old text back.
void Town::newRandomName() {
    Player* member = creationMember();
    if (!member || !member->params) return;
    model->mapParty()->generateName(member, 0);
    if (gui::Widget* root = host->windows() ? host->windows()->getRootWidget(-1) : nullptr)
        if (auto* field = dynamic_cast<gui::TextField*>(root->getWidgetWithID(hash("nameTF"), true)))
            field->setText(member->params->getName(), 0);
}

void Town::rerollAttributes() {
    if (Player* member = creationMember()) model->mapParty()->rollAttributes(member, 0, 0);
}

// The profession is stored first because the party's calls are given only the member. The
// attributes are rolled anew and the learned skills cleared, so earlier edits to both are lost.
// The add-skill window is updated last, when the member is in its final state.
void Town::nextProfession() {
    Player* member = creationMember();
    if (!member || !member->params) return;
    member->params->profession = nextOffered(member->params->profession);
    model->mapParty()->assignProfessionSkills(member);
    model->mapParty()->rollAttributes(member, 0, 0);
    member->params->clearSkills();
    if (host->hud()) host->hud()->updateAddSkillWindow(member);
}

// Only the sign of delta counts: one point moves per call, and zero acts as minus. With attributes
// 3, 4, 3, 3, 4 all 17 points are spent and plus is refused. A minus on the second makes it 3 and
// frees one point for any attribute.
void Town::changeAttribute(int attribute, int delta) {
    Player* member = creationMember();
    if (!member || !member->params || attribute < 0 || attribute >= 5) return;
    uint8_t& value = member->params->attributes[attribute];
    if (delta > 0) {
        if (kCreationPointsTotal - pointsSpent(*member->params) <= 0) return;
        ++value;
    } else {
        // The second attribute, for example, has minimum 2: from 3 it goes to 2, and the next
        // click changes nothing.
        if (value <= kAttributeMinimums[attribute]) return;
        --value;
    }
    model->mapParty()->assignProfessionSkills(member);
    if (host->hud()) host->hud()->updateAddSkillWindow(member);
}

// Relies on the tag set when the window was built and on the triangle being a child of the same
// window. The 5-unit offset must match the one used there, or the triangle would jump between
// opening and clicking.
void Town::setAppearance(gui::Widget* button) {
    Player* member = creationMember();
    if (!member || !member->params || !button) return;
    member->params->appearance = button->tag;
    if (gui::Widget* window = button->parent)
        if (gui::Widget* triangle = window->getWidgetWithID(hash("charAppearanceTri"), false))
            triangle->setX(button->x + 5 * scaleFactor(), true);
}

void Town::removeSkill(int slot) {
    Player* member = creationMember();
    if (!member || !member->params || slot < 0 || slot >= 10) return;
    member->params->removeSkillAt(slot);
    if (host->hud()) host->hud()->updateAddSkillWindow(member);
}

// The open question whether to finish with empty skill slots, if any.
gui::Widget* Town::openCompletionQuestion() const {
    // Without a global root the count starts at 0 and the loop is skipped. Children are searched
    // from the last to the first, and a box already pending removal does not count as open, so the
    // question can be asked again.
    gui::Widget* global = host && host->windows() ? host->windows()->getRootWidget(GUI_ROOT_GLOBAL) : nullptr;
    for (size_t i = global ? global->getChildrenCount() : 0; i-- > 0;) {
        gui::Widget* box = global->getChildAt(i);
        if (box && box->id == hash("complChar") && !box->pendingRemoval) return box;
    }
    return nullptr;
}

void Town::closeCompletionQuestion() {
    if (gui::Widget* box = openCompletionQuestion()) host->windows()->scheduleForDeletion(box);
}

// Finishes at once when every available skill slot is filled, otherwise asks first. The Yes answer
// comes back through onButtonClicked, which calls completeCharacter.
void Town::confirmCharacter() {
    // Return clicks Done again while the question is open: it is asked once, and a member
    // already made is not asked about.
    if (!characterWindowOpen || openCompletionQuestion()) return;
    Player* member = creationMember();
    if (!member || !member->params || !host->windows()) return;
    const SPlayerParameters& params = *member->params;
    bool filled = true;
    // Only the slots the member has are checked, and 0 marks an empty one. With 3 slots holding 5,
    // 0 and 7 the question is asked; with no slots the member counts as filled.
    for (int i = 0; i < params.skillSlots && i < int(sizeof params.learnedSkills); ++i)
        if (params.learnedSkills[i] == 0) filled = false;
    if (filled) {
        completeCharacter();
        return;
    }
    if (gui::Window* box =
            model->mapNotices()->showMessageBox(translate("continue_msg_title"), translate("skill_slots_continue_msg"), 1))
        box->id = hash("complChar");
}

void Town::completeCharacter() {
    // A member is made once: an answer left over from a window already closed changes nothing.
    if (!characterWindowOpen) return;
    Player* member = creationMember();
    if (!member || !member->params || !host->windows()) return;
    WindowKit& windows = *host->windows();
    SPlayerParameters& params = *member->params;
    // The total is compared before the profession bonus is added, since the bonus would change the
    // sum. On a mismatch the window stays open and the member is not altered.
    if (pointsSpent(params) != kCreationPointsTotal) {
        model->mapNotices()->showInfoMessage(translate("unassigned_attr_points"), kCreationMessageDelay);
        return;
    }
    gui::Widget* root = windows.getRootWidget(-1);
    auto* field = root ? dynamic_cast<gui::TextField*>(root->getWidgetWithID(hash("nameTF"), true)) : nullptr;
    // The typed text wins over the name stored in the member. A missing field or an empty text
    // leads to a generated name.
    const std::string typed = field ? cutName(field->getText()) : std::string();
    if (typed.empty()) model->mapParty()->generateName(member, 0);
    else params.setName(typed.c_str());
    // Cleared before the member is changed further, so that a repeated answer returns at the top
    // and the profession bonus is not added twice.
    characterWindowOpen = false;
    closeCompletionQuestion();
    if (gui::Widget* tavern = root ? root->getWidgetWithID(hash("tavernWnd"), false) : nullptr) {
        refreshPartyList(nullptr);
        tavern->setIsVisible(true);
    }
    params.flags |= MEMBER_ACTIVE;
    // The bonus goes on top of the 17 points and is written into the attributes for good. The
    // remainder by 5 keeps the table row between 0 and 4.
    for (int i = 0; i < 5; ++i) params.attributes[i] = uint8_t(params.attributes[i] + kProfessionBonus[params.profession % 5][i]);
    if (root) {
        if (gui::Widget* window = root->getWidgetWithID(kCreationWindow, false)) windows.scheduleForDeletion(window);
        if (gui::Widget* skills = root->getWidgetWithID(hash("addSkillWnd"), false)) windows.scheduleForDeletion(skills);
    }
    // Scripts are told last, when the name, flag and attributes are already final.
    if (host->scripts()) host->scripts()->dispatchPartyMemberChanged(member, true);
}

// Undoes the creation: clears the open flag, closes the question and the windows, and drops the
// new member. Unlike completion it needs no selected member.
void Town::cancelCharacterCreation() {
    if (!host || !host->windows() || !model->mapParty()) return;
    WindowKit& windows = *host->windows();
    characterWindowOpen = false;
    closeCompletionQuestion();
    gui::Widget* root = windows.getRootWidget(-1);
    if (root)
        if (gui::Widget* window = root->getWidgetWithID(kCreationWindow, false)) windows.scheduleForDeletion(window);
    // Dismisses the last member in the list, not the selected one, so the member being created has
    // to be the latest added. An empty party is left alone. This comes before the tavern list is
    // refreshed, which would otherwise still show the member.
    if (!model->mapParty()->members.empty()) model->mapParty()->dismissMember(int(model->mapParty()->members.size()) - 1);
    if (gui::Widget* town = windows.getRootWidget(kTownRoot))
        if (gui::Widget* tavern = town->getWidgetWithID(hash("tavernWnd"), false)) {
            refreshPartyList(nullptr);
            tavern->setIsVisible(true);
        }
    if (root)
        if (gui::Widget* skills = root->getWidgetWithID(hash("addSkillWnd"), false)) windows.scheduleForDeletion(skills);
}

} // namespace game
