// The tavern: the characters for hire, the tavern menu and the hire window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/VarStore.h"
#include "core/random/Random.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/party/Biography.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "towns/Town.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr int kHireRoot = 2;
// Season number that widens the roll in rollHires by two.
constexpr int kWinterSeason = 3;
// Cap on one roll. It has to stay at or below kHireSeedSlots, because rollHires writes one seed
// per candidate without checking the array's end.
constexpr int kHireLimit = 8;
// Slots of hireSeeds that hireCandidate closes up after a hire.
constexpr int kHireSeedSlots = 16;
constexpr int kHireSound = 7;
constexpr int kTavernMenuOrigin = 7; // bottom centre
// Town sprites of the menu.
constexpr int kPartyButtonSprite = 67;
constexpr int kPassSeasonSprite = 68;
constexpr int kHireButtonSprite = 69;
constexpr int kDialogButtonSprite = 70;
constexpr int kGreyedButtonSprite = 74;
// The pointer under a pinned menu, in the GUI sprites.
constexpr int kArrowDownSprite = 149;

gui::Widget* childNamed(gui::Widget* parent, const char* name) {
    return parent ? parent->getWidgetWithID(hash(name), false) : nullptr;
}

void showChild(gui::Widget* parent, const char* name, bool shown) {
    if (gui::Widget* child = childNamed(parent, name)) child->setIsVisible(shown);
}

void setChildText(gui::Widget* parent, const char* name, const std::string& text, int flags) {
    if (auto* label = dynamic_cast<gui::Text*>(childNamed(parent, name))) label->setText(text, flags);
}

// reputation / 100 truncated toward zero, held inside what an int64 carries: scripts lower the
// reputation without a floor, and a value that is no number counts as 0.
int64_t wholePart(double value) {
    // std::clamp lets a NaN through, and converting one to int64_t is undefined, so it is caught
    // first.
    if (std::isnan(value)) return 0;
    constexpr double kLimit = 1e15;
    // The clamp comes before the cast because a double outside the int64_t range has no defined
    // conversion.
    return int64_t(std::clamp(std::trunc(value), -kLimit, kLimit));
}
// 250 gives 2 and -150 gives -1; everything strictly between -100 and 100 gives 0.
int64_t reputationSteps(double reputation) { return wholePart(reputation / 100.0); }

} // namespace

// Draws how many candidates there are and stores one seed for each; the characters themselves are
// generated from the seeds when a page is shown or a hire is made. The generator is seeded with
// the clock, so two rolls in the same second with the same reputation and season give the same
// list.
void Town::rollHires() {
    const int64_t now = hireClock ? hireClock() : int64_t(std::time(nullptr));
    MTRand_int32 random;
    random.seed(uint32_t(now));
    const double reputation = host && model->mapParty() ? model->mapParty()->reputation : 0.0;
    // The remainder runs from 0 to divisor - 1. Reputation 350 gives 3 + 2 = 5, so 0 to 4
    // candidates; in winter the divisor is 7, so 0 to 6.
    int64_t divisor = reputationSteps(reputation) + 2;
    if (host && model->situation().currentSeason() == kWinterSeason) divisor += 2;
    // Stays 0 for a divisor below 1: zero cannot divide, and a negative one would turn into a huge
    // unsigned number.
    int count = 0;
    // A reputation of -200 or less (-400 in winter) leaves no one willing to be hired.
    if (divisor >= 1) count = int(std::min<uint64_t>(uint64_t(random()) % uint64_t(divisor), kHireLimit));
    // Consecutive seeds keep the candidates of one roll distinct: a clock of 1000 and a count of 3
    // store 1000, 1001 and 1002. Later slots keep old values, so only hireCount tells which ones
    // are valid.
    for (int k = 0; k < count; ++k) hireSeeds[k] = int32_t(now + k);
    hireCount = uint8_t(count);
}

void Town::showTavernMenu() {
    if (!host || !host->windows() || !inTown()) return;
    WindowKit& windows = *host->windows();
    const int s = scaleFactor();
    gui::Window* menu = windows.createWindow(sf::IntRect(0, 0, 223 * s, 90 * s), 0, "", hash("tavernMenu"));
    const int W = menu->width, H = menu->height;
    // One table drives both the image buttons and their captions, which keeps each caption under
    // its button. x is in unscaled units: columns of 44 at a step of 53 leave a margin of 10 on
    // both sides of the 223 wide menu.
    struct MenuButton {
        int x;
        const char* id;
        int sprite;
        const char* label;
    };
    const MenuButton buttons[] = {
        {10, "showPartyBtn", kPartyButtonSprite, "tavern_party"},
        {63, "passSeasonBtn", kPassSeasonSprite, "tavern_pass_season"},
        {116, "availHireBtn", kHireButtonSprite, "tavern_hire"},
        {169, "townchatBtn", kDialogButtonSprite, "tavern_converse_people"},
    };
    gui::Button* passSeason = nullptr;
    for (const MenuButton& b : buttons) {
        gui::Button* button =
            windows.createImageButton(townSprite(host, b.sprite, SPRITES_TOWN), b.x * s, 22 * s, 44 * s, 45 * s, hash(b.id));
        menu->addWidget(button);
        if (b.sprite == kPassSeasonSprite) passSeason = button;
    }
    menu->addWidget(windows.createImage(W / 2 - 5 * s, H - 3 * s, townSprite(host, kArrowDownSprite, SPRITES_GUI)));
    // The title bar is a list holding a single row, which is marked as a header.
    gui::List* title = windows.createList(4 * s, 5 * s, W - 8 * s, 6, nullptr, 1);
    if (gui::ListDataItem* row = title->dataSource->addItemIVal(translate("town_location_tavern"), 0, 0))
        row->special = gui::kHeaderRow;
    menu->addWidget(title);
    for (const MenuButton& b : buttons) {
        gui::Text* label = windows.createStyledText(3, 5, sf::IntRect(b.x * s, 69 * s, 44 * s, 17 * s), "", -1,
                                                gui::TEXT_ALIGN_CENTER);
        label->setText(translate(b.label), gui::TEXT_UPPER_CASE);
        menu->addWidget(label);
    }
    menu->addWidget(windows.createStyledText(0, 5, sf::IntRect(124 * s, 8 * s, 60 * s, 9 * s),
                                         translate("tavern_reputation"), -1, gui::TEXT_ALIGN_LEFT));
    // The figure is the reputation itself without its fraction, not the hundreds that rollHires
    // works with: 250.9 shows as 250.
    const double reputation = model->mapParty() ? model->mapParty()->reputation : 0.0;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%lld", static_cast<long long>(wholePart(reputation)));
    menu->addWidget(windows.createStyledText(1, 5, sf::IntRect(185 * s, 8 * s, 20 * s, 9 * s), figure, -1,
                                         gui::TEXT_ALIGN_LEFT));
    // The season button works only once the script variable "askedseasonpass" is true. A missing
    // variable store counts as false, and the greyed sprite is then placed at the button's
    // position.
    if (passSeason && !(model->variables() && model->variables()->getBool("askedseasonpass"))) {
        passSeason->setIsEnabled(false);
        menu->addWidget(windows.createImage(passSeason->x, passSeason->y, townSprite(host, kGreyedButtonSprite, SPRITES_TOWN)));
    }
    if (!model->worldInstance()) return;
    // Has to run before the new menu is pinned, or it would clear that one too.
    model->worldInstance()->clearPinnedWidgets();
    const TownPoint view = kTownTavernViews[townIndex];
    model->worldInstance()->pinWidgetToPosition(menu, view.x, view.y - 16, kTavernMenuOrigin, nullptr, nullptr);
}

void Town::showHireWindow() {
    if (!host || !host->windows()) return;
    WindowKit& windows = *host->windows();
    gui::Window* window = windows.loadInterface("hire");
    if (!window) return;
    // refreshHireWindow finds the window by this id, so it must be set before the refresh below.
    window->id = hash("hireWnd");
    const int s = scaleFactor();
    const int W = window->width, H = window->height;
    gui::Button* close =
        windows.createButton(translate("close_button"), sf::IntRect(W / 2 - 85 * s, H - 13 * s, 81 * s, 18 * s), hash("closeHire"), 3);
    window->addWidget(close);
    windows.addBinding(BINDING_CLOSE, window, hash("closeHire"));
    window->addWidget(
        windows.createButton(translate("hire_button"), sf::IntRect(W / 2 + 4 * s, H - 13 * s, 81 * s, 18 * s), hash("hireBtn"), 3));
    // Each opening starts at the first candidate, whatever page was shown last.
    hireCursor = 0;
    refreshHireWindow();
}

// Fills the window from hireCursor, hireCount and the reputation, and does nothing while no hire
// window is open. It looks the window up anew on each call, so hireCandidate can call it without
// holding a pointer.
void Town::refreshHireWindow() {
    if (!host || !host->windows()) return;
    gui::Widget* root = host->windows()->getRootWidget(kHireRoot);
    gui::Widget* window = childNamed(root, "hireWnd");
    if (!window) return;
    const double reputation = model->mapParty() ? model->mapParty()->reputation : 0.0;
    // Written as a negation so that NaN also counts as low. 0.9 is low, 1.0 is not, and a missing
    // party counts as 0.
    const bool low = !(reputation >= 1.0);
    gui::Widget* hire = childNamed(window, "hireBtn");
    // The page shows a candidate only while the cursor stands on one.
    const bool onList = hireCursor >= 0 && hireCursor < hireCount;
    if (hireCount == 0 || low || !onList) {
        for (const char* name : {"content", "prev", "next", "tb1", "tb2"}) showChild(window, name, false);
        // Low reputation takes precedence over an empty list: "noHires" appears only when this
        // message is not visible, so this child must be updated first.
        showChild(window, "unavailContent", low);
        if (hire) hire->setIsEnabled(false);
        gui::Widget* unavailable = childNamed(window, "unavailContent");
        showChild(window, "noHires", hireCount == 0 && !(unavailable && unavailable->visible));
        return;
    }
    for (const char* name : {"content", "prev", "next", "tb1", "tb2"}) showChild(window, name, true);
    showChild(window, "unavailContent", false);
    showChild(window, "noHires", false);
    if (hire) hire->setIsEnabled(true);
    gui::Widget* content = childNamed(window, "content");
    char line[64];
    // The cursor counts from 0 and the page from 1: cursor 0 of 3 candidates reads "1/3".
    std::snprintf(line, sizeof line, "%d/%d", hireCursor + 1, int(hireCount));
    setChildText(content, "num", line, 0);
    if (!model->mapParty()) return;
    const int32_t seed = hireSeeds[hireCursor];
    // A temporary character for display, deleted at the end. hireCandidate generates its own from
    // the same seed, so the seed must not change between showing and hiring.
    Player* candidate = model->mapParty()->generateRecruit(seed);
    if (!candidate) return;
    setChildText(content, "name", candidate->params->name, 0);
    setChildText(content, "bio", generateBiography(*candidate, uint32_t(seed)), gui::TEXT_WRAP);
    std::snprintf(line, sizeof line, "%d %s", Player::hireCost(*candidate), translate("price_suffix_gold_lc").c_str());
    setChildText(content, "feeValue", line, 0);
    delete candidate;
}

// Moves the candidate under the cursor into the party and takes the seed off the list. The guard
// ensures that hireCount is at least 1, so the decrement below cannot wrap.
void Town::hireCandidate() {
    if (!host || !model->mapParty() || hireCursor < 0 || hireCursor >= hireCount || hireCursor >= kHireSeedSlots) return;
    if (model->sounds()) model->sounds()->playSound(kHireSound, SOUND_BANK_EFFECTS);
    Player* recruit = model->mapParty()->generateRecruit(hireSeeds[hireCursor]);
    if (recruit) {
        // The wage is the same hireCost figure that the page shows as the fee.
        recruit->stateWords[stateword::kMemberWage] = Player::hireCost(*recruit);
        // The party's member list holds the pointer from here on, so it is not deleted as the
        // preview is.
        model->mapParty()->members.push_back(recruit);
    }
    // Closes the gap and keeps the order: seeds A, B, C with the cursor on 1 become A, C.
    for (int k = hireCursor; k + 1 < kHireSeedSlots; ++k) hireSeeds[k] = hireSeeds[k + 1];
    --hireCount;
    // Hiring the last of three moves the cursor from 2 to 1. Hiring the only one leaves -1, which
    // the refresh treats as standing on no candidate.
    if (hireCursor >= hireCount) hireCursor = int(hireCount) - 1;
    refreshHireWindow();
}

} // namespace game
