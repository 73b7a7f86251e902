#pragma once
// What passes over the whole screen, as a controller starts or reads it: the screen
// transitions, the journal, the load and save windows, the story text, the tutorial's speech
// bubble and the notification banners. The GUI implements it; a controller reaches it through
// Game::screenFlow() (null while the game has no GUI).
#include <string>

namespace game {

class ScreenFlow {
public:
    // See GUI::doScreenTransition; the kinds and callback ids in ui/GuiIds.h.
    virtual void doScreenTransition(int type, float delay, int callbackId, float focusX, float focusY) = 0;
    virtual bool transitionRunning() const = 0;
    virtual void toggleJournal() = 0;
    virtual void showLoadWindow() = 0;
    virtual void showSaveWindow() = 0;
    virtual void showStoryText(const std::string& text, float closeTime) = 0;
    virtual bool storyTextShown() const = 0;
    virtual void createTutorialDialog() = 0;
    virtual void showTutorialDialog(const std::string& speaker, const std::string& text, float seconds) = 0;
    virtual void hideTutorialDialog() = 0;
    virtual bool tutorialDialogShown() const = 0;
    // Whether a notification banner stands on the screen (laid out, in the tree, not held back).
    virtual bool bannerShown() const = 0;

protected:
    ~ScreenFlow() = default;
};

} // namespace game
