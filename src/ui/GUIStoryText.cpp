// The narrative surfaces of the GUI: the letter-shaped story panel that slides up, types its
// text and slides away when closed; the tutorial's speech bubble; and the speaker windows with
// a list of replies, shown from a short queue.
#include <algorithm>
#include <cstdio>

#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "script/LuaCalls.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"

namespace game {

namespace {

// The height of the slide. storySlide runs from 1 (this far below the resting place) to 0
// (raised), and advanceStoryText turns it into the panel's y.
constexpr int kStorySlideDistance = 140;    // × the UI scale
constexpr float kStoryRaiseRate = 4.1f;     // of the remaining way, per second
constexpr float kStoryLowerRate = 5.0f;     // of the way covered, per second
constexpr float kStoryLowerMinimum = 0.08f; // per second, so that the slide-out starts moving
constexpr float kStoryRaisedAt = 0.005f;
constexpr float kStoryTypingDelay = 0.032f; // seconds per character
constexpr float kStoryTypingStart = -0.5f;  // the first character comes after half a second
constexpr float kDialogReplaceDelay = 0.3f; // time for the previous dialog window to go
constexpr float kDialogDelay = 0.1f;

SpriteRecord* spriteOf(UiHost* host, int index, int group) {
    return host && host->sprites() ? host->sprites()->getSprite(index, group) : nullptr;
}

gui::BitmapFont* fontOf(UiHost* host, int index) { return host && host->fonts() ? host->fonts()->getFont(index) : nullptr; }

} // namespace

// --- Story text ----------------------------------------------------------------------------------

void GUI::showStoryText(const std::string& text, float closeTime) {
    // The close time is accepted for the scripts' sake; the panel closes only through its button.
    (void)closeTime;
    const int s = scaleFactor();
    if (storyPanel) scheduleForDeletion(storyPanel);
    // The arguments are height, placement and width; 12 is the value of WINDOW_BOTTOM_THIRD.
    const WindowRect rect = getWindowRect(84 * s, 12, 260 * s);
    storyBaseY = rect.y - 15 * s;
    storySlide = 1.0f;
    // The slide states are 1 for rising, 2 for sinking and 0 for resting; only advanceStoryText
    // moves the panel.
    storySlideState = 1;
    storyPanelId = 0;
    // Each shown panel owes one slid-out event and one run of the close callback; storyPanelGone
    // settles the debt.
    storySlideOutOwed = true;
    storyPanel = createImage(rect.x, storyBaseY, spriteOf(host, IMAGE_LETTER_PANEL, SPRITES_GUI));
    storyText = createText(sf::IntRect(25 * s, 11 * s, 215 * s, 77 * s), "", gui::TEXT_ALIGN_LEFT, -1);
    storyText->colorIndex = 3;
    storyText->vAlign = gui::TEXT_VALIGN_TOP;
    storyCloseButton = createImageButton(spriteOf(host, IMAGE_CLOSE_DIAMOND, SPRITES_GUI), 221 * s, 67 * s, 32 * s,
                                         32 * s, static_cast<int>(hash("txtCloseBtn")));
    // Hidden until the text has been typed out; advanceStoryText shows it once the panel rests and
    // the animation is over.
    storyCloseButton->setIsVisible(false);
    gui::BitmapFont* font = fontOf(host, storyText->fontIndex);
    // The line breaks are put in here, to the width of the text box, so setText gets no wrap flag.
    // Without a font the text goes in unwrapped.
    storyText->setText(font ? font->wrapText(text, storyText->width) : text, 0);
    storyPanel->addWidget(storyText);
    storyPanel->addWidget(storyCloseButton);
    const bool typingSound = host && host->sounds() && host->sounds()->sfxEnabled();
    // A text of 100 characters takes about 3.7 seconds: half a second of waiting, then 100 ×
    // 0.032.
    storyText->startAnimation(kStoryTypingDelay, kStoryTypingStart, typingSound);
    roots[GUI_ROOT_GLOBAL]->addWidget(storyPanel);
}

// Takes one frame's step of the slide. Resting frames return before the move at the end, and so
// does the frame that finishes the slide-out, since the panel pointer is null by then.
void GUI::advanceStoryText(float dt) {
    if (!storyPanel) return;
    const int s = scaleFactor();
    switch (storySlideState) {
    case 1:
        // The step shrinks with the way left, so the panel slows down as it rises and would never
        // quite arrive; kStoryRaisedAt ends it after about 1.3 seconds. A frame longer than 0.244
        // seconds overshoots below 0, which the same test sets back to 0.
        storySlide -= dt * kStoryRaiseRate * storySlide;
        if (storySlide <= kStoryRaisedAt) {
            storySlide = 0.0f;
            storySlideState = 0;
        }
        break;
    case 2:
        // From 0 a purely proportional step would stay 0 for ever. The minimum carries the slide
        // to 0.016 in about 0.2 seconds, where 5 × 0.016 equals 0.08, and from there it speeds up
        // by itself; the whole way takes about a second.
        storySlide += dt * std::max(kStoryLowerRate * storySlide, kStoryLowerMinimum);
        if (storySlide >= 1.0f) {
            storySlideState = 0;
            storySlide = 1.0f;
            scheduleForDeletion(storyPanel);
            // The pointers are cleared before storyPanelGone, because its event or callback may
            // call showStoryText; clearing them afterwards would lose the new panel.
            storyPanel = nullptr;
            storyText = nullptr;
            storyCloseButton = nullptr;
            storyPanelGone();
            return;
        }
        break;
    case 0:
        if (storyText && !storyText->animating && storyCloseButton) storyCloseButton->setIsVisible(true);
        return;
    default:
        return;
    }
    // At UI scale 2 and storySlide 0.5 the panel stands 140 pixels below storyBaseY.
    storyPanel->setY(storyBaseY + static_cast<int>(static_cast<float>(kStorySlideDistance * s) * storySlide), true);
}

void GUI::storyPanelGone() {
    if (!storySlideOutOwed) return;
    // Cleared before the event goes out, so that a receiver showing the next story text can set it
    // again for that panel. A second call for the same panel does nothing.
    storySlideOutOwed = false;
    storySlideState = 0;
    std::printf("Story text closed\n");
    sendEvent(gui::EVENT_PANEL_SLID_OUT, nullptr, storyPanelId);
    runStoryCloseCallback();
}

void GUI::runStoryCloseCallback() {
    // Only references above 0 count as registered; -1 stands for none.
    if (storyCloseCallback <= 0) return;
    // Taken out before the call, so that a function registered by the callback itself stays.
    const int ref = storyCloseCallback;
    storyCloseCallback = -1;
    callCallbackOnce(host ? host->scriptState() : nullptr, ref);
}

void GUI::closeStoryText() {
    if (!storyPanel) return;
    // Sinking starts from the raised position, even when the panel was still on its way up. The
    // panel stays alive until advanceStoryText has moved it all the way down.
    storySlide = 0.0f;
    storySlideState = 2;
}

// --- Tutorial dialog -----------------------------------------------------------------------------

void GUI::createTutorialDialog() {
    const int s = scaleFactor();
    if (tutorialDialog) scheduleForDeletion(tutorialDialog);
    // An empty parent for bubble, name and text, so that the three are placed, shown and raised as
    // one.
    tutorialDialog = createWidget(0, 0);
    tutorialDialogImage = createImage(0, 0, spriteOf(host, INTRO_IMAGE_SPEECH_BUBBLE, SPRITES_INTRO));
    // Name and text are laid out from where the picture is really drawn, which includes its
    // offset, and not from the parent's corner.
    const int x = tutorialDialogImage->x + tutorialDialogImage->offsetX;
    const int y = tutorialDialogImage->y + tutorialDialogImage->offsetY;
    tutorialDialogName = createStyledText(1, 0, sf::IntRect(x, y, 68 * s, 42 * s), "Name", -1, gui::TEXT_ALIGN_LEFT);
    tutorialDialogName->setShadow(true, gui::SHADOW_DOWN, 3);
    tutorialDialogName->vAlign = gui::TEXT_VALIGN_MIDDLE;
    tutorialDialogName->hAlign = gui::TEXT_ALIGN_CENTER;
    tutorialDialogText =
        createStyledText(3, 0, sf::IntRect(x + 73 * s, y, 184 * s, 42 * s), "", -1, gui::TEXT_ALIGN_LEFT);
    tutorialDialogText->vAlign = gui::TEXT_VALIGN_MIDDLE;
    tutorialDialog->addWidget(tutorialDialogImage);
    tutorialDialog->addWidget(tutorialDialogName);
    tutorialDialog->addWidget(tutorialDialogText);
    if (gui::Widget* root = getRootWidget(-1)) root->addWidget(tutorialDialog);
    tutorialDialog->setIsVisible(false);
}

void GUI::showTutorialDialog(const std::string& speaker, const std::string& text, float seconds) {
    // A time of 0 or less means no time limit: updateTutorialDialogTime then leaves the bubble up
    // until hideTutorialDialog is called.
    tutorialDialogTime = seconds;
    if (!tutorialDialog) return;
    const sf::Vector2u size = getScreenSize();
    const int W = static_cast<int>(size.x);
    const int H = static_cast<int>(size.y);
    const int s = scaleFactor();
    int x0 = (W - 400 * s) / 2;
    // Half the side column's width moves the 400 × 300 frame to the middle of the map view. With W
    // = 1280 and scale 2, x0 goes from 240 to 143, and the bubble lands at 143 + 126 = 269.
    if (explorationHud) x0 = static_cast<int>(static_cast<float>(x0) - 0.5f * static_cast<float>(kHudSidePanelWidth * s));
    const int y0 = (H - 300 * s) / 2;
    tutorialDialog->setPosition(x0 + 63 * s, y0 + 26 * s, true);
    tutorialDialog->setIsVisible(true);
    if (tutorialDialogName) tutorialDialogName->setText(speaker, 0);
    if (tutorialDialogText) tutorialDialogText->setText(text, gui::TEXT_WRAP);
    if (host && host->sounds()) host->sounds()->playSound(SOUND_NEXT_DIALOG, SOUND_BANK_EFFECTS);
    tutorialDialog->bringToFront();
}

void GUI::hideTutorialDialog() {
    if (tutorialDialog) tutorialDialog->setIsVisible(false);
}

void GUI::updateTutorialDialogTime(float dt) {
    // The time runs only while the bubble is visible, so hiding it early also stops the countdown.
    if (tutorialDialogTime <= 0.0f || !tutorialDialog || !tutorialDialog->isVisible()) return;
    tutorialDialogTime -= dt;
    if (tutorialDialogTime > 0.0f) return;
    tutorialDialogTime = 0.0f;
    hideTutorialDialog();
}

// --- Dialog windows ------------------------------------------------------------------------------

gui::Widget* GUI::openDialogWindow() {
    // Looked for where it is shown, the global layer, as well as in the active root.
    const int32_t id = static_cast<int32_t>(hash("dialogWindow"));
    gui::Widget* root = getRootWidget(-1);
    gui::Widget* open = root ? root->getWidgetWithID(id, false) : nullptr;
    return open ? open : roots[GUI_ROOT_GLOBAL]->getWidgetWithID(id, false);
}

void GUI::queueDialog(const std::string& speaker, const std::string& text, const std::vector<std::string>& options,
                      const std::vector<int32_t>& optionIds) {
    // There is a single waiting place: a second call before the first dialog is shown overwrites
    // it. A window already open is removed now and gives the new one a longer delay.
    gui::Widget* open = openDialogWindow();
    if (open) scheduleForDeletion(open);
    pendingDialog.delay = open ? kDialogReplaceDelay : kDialogDelay;
    pendingDialog.pending = true;
    pendingDialog.speaker = speaker;
    pendingDialog.text = text;
    pendingDialog.options = options;
    pendingDialog.optionIds = optionIds;
}

void GUI::showQueuedDialog(float dt) {
    if (!pendingDialog.pending) return;
    if (pendingDialog.delay > 0.0f) pendingDialog.delay -= dt;
    // The dialog comes in the same frame in which the delay runs out: 0.1 seconds at 0.016 per
    // frame means the seventh call.
    if (pendingDialog.delay > 0.0f) return;
    pendingDialog.pending = false;
    // showDialog takes its strings by reference, so it works on a copy while pendingDialog is free
    // for the next queueDialog.
    const GuiTextRecord shown = pendingDialog;
    showDialog(shown.speaker, shown.text, shown.options, shown.optionIds);
}

void GUI::closeDialog() {
    // Only the open window goes; a dialog still waiting in pendingDialog will be shown all the
    // same.
    if (gui::Widget* open = openDialogWindow()) scheduleForDeletion(open);
}

void GUI::showDialog(const std::string& speaker, const std::string& text, const std::vector<std::string>& options,
                     const std::vector<int32_t>& optionIds) {
    const int s = scaleFactor();
    const sf::Vector2u size = getScreenSize();
    const int H = static_cast<int>(size.y);
    constexpr int kTextWidth = 165;
    gui::BitmapFont* font = fontOf(host, 0);
    const std::string wrapped = font ? font->wrapText(text, kTextWidth * s) : text;
    int textHeight = 0;
    if (font) {
        // Wrapping marks each break with a newline, so two newlines make three lines. Without a
        // font the height falls back to the minimum of 60 units below.
        const size_t lines = static_cast<size_t>(std::count(wrapped.begin(), wrapped.end(), '\n')) + 1;
        textHeight = static_cast<int>(lines) * font->getRowHeight();
    }
    textHeight = std::max(textHeight, 60 * s);
    const int portraitSize = 48 * s;
    // The 30 units are three gaps of 10: left of the portrait, between portrait and text, and
    // right of the text. At scale 1 the window is 165 + 48 + 30 = 243 wide.
    const int width = kTextWidth * s + portraitSize + 30 * s;
    const int height = textHeight + 30 * s;
    const WindowRect rect = getWindowRect(height, WINDOW_TOP_THIRD, width);

    gui::Window* window = createWindow(sf::IntRect(rect.x, rect.y, width, height), 1,
                                       "", static_cast<int>(hash("dialogWindow")));
    window->addWidget(createTitleBar(5 * s, 7 * s, width - 10 * s, speaker));
    // No portraits ship with the game: the frame keeps the portrait's place.
    window->addWidget(createImage(10 * s, 22 * s, nullptr));
    gui::Text* body =
        createText(sf::IntRect(portraitSize + 20 * s, 22 * s, kTextWidth * s, textHeight), wrapped, gui::TEXT_ALIGN_LEFT, -1);
    body->colorIndex = 3;
    body->vAlign = gui::TEXT_VALIGN_TOP;
    window->addWidget(body);

    const int rows = static_cast<int>(options.size());
    // The list is at least one row high, so the reply window keeps its shape when there are no
    // options.
    gui::List* list = createList(10 * s, 22 * s, width - 20 * s, std::max(rows, 1), nullptr, 0);
    list->id = static_cast<int>(hash("dialogOptions"));
    for (size_t i = 0; i < options.size(); ++i) {
        gui::ListDataItem* item = list->dataSource->addItem(" " + options[i], 0);
        // The row carries the reply's id in iValue1. Options beyond the end of optionIds keep the
        // value addItem gave them.
        if (item && i < optionIds.size()) item->iValue1 = optionIds[i];
    }
    // No reply is selected beforehand.
    list->selectedRow = -1;
    const int replyHeight = list->height + 32 * s;
    const int replyY = H - 40 * s - replyHeight;
    // The reply window is a child of the dialog window, so its screen position is made relative by
    // taking off rect.y. With H = 720, scale 2 and a height of 150, its top is at 490 on the
    // screen, 80 pixels of space remaining below it.
    gui::Window* replies = createWindow(sf::IntRect(0, replyY - rect.y, width, replyHeight), 1, "", -1);
    replies->addWidget(createTitleBar(5 * s, 7 * s, width - 10 * s, "You reply"));
    replies->addWidget(list);
    window->addWidget(replies);
    roots[GUI_ROOT_GLOBAL]->addWidget(window);
}

} // namespace game
