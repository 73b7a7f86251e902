#pragma once
// The intro story that opens every new game: four painted scenes with typewriter texts, the
// character creation in the middle, and the hand-over to the tutorial at the end. It runs in
// STATE_STORY; the main loop calls update and draw each frame.
#include <string>

#include "core/SystemEventReceiver.h"
#include "gui/Event.h"
#include "gui/WidgetRef.h"

namespace sf {
class RenderTarget;
}

namespace gui {
class Text;
class Widget;
} // namespace gui

namespace game {

class AnimatingSprite;
class StoryHost;

// The story's columns and rows for a window of W x H pixels at UI scale s.
struct IntroLayout {
    int leftX;   // left column of the letter and most texts
    int letterY; // top of the letter
    int textY;   // top of the story texts
    int middleX; // middle column (text 5)
};
IntroLayout introLayout(int width, int height, int scale);

// How text 3 addresses the first member: the part of the name after the first blank, or the
// whole name when it has none.
std::string memberSurname(const std::string& name);

class Storybit : public SystemEventReceiver, public gui::EventReceiver {
public:
    // The stages that wait for a click on the page.
    static bool isWaitingStage(int stage) {
        return stage == 2 || stage == 7 || stage == 12 || stage == 16 || stage == 20;
    }
    static constexpr int kLastStage = 22;

    explicit Storybit(StoryHost* game);
    virtual ~Storybit();
    Storybit(const Storybit&) = delete;
    Storybit& operator=(const Storybit&) = delete;

    bool onEventSystem(const sf::Event& event) override;
    bool onEventGUI(const gui::Event& event) override;

    // A new run: the texts of the last run go, new ones are made and the stages start at 0.
    virtual void setup();
    virtual void update();
    virtual void draw();
    void drawOn(sf::RenderTarget& target);

    void showCharacterCreation();
    void finishIntro();

    // Replaces the occurrences of pattern from left to right, searching on after each inserted
    // replacement; with firstOnly only the first.
    static std::string replaceText(const std::string& text, const std::string& pattern,
                                   const std::string& replacement, bool firstOnly);

    StoryHost* game;
    AnimatingSprite* pageIndicator = nullptr;
    gui::Text* letterText = nullptr;
    gui::Text* texts[6] = {};
    gui::Text* caption = nullptr;
    std::string letter;
    float timer = 0.0f;
    int stage = 0;
    int pictureOffsetX = 0;
    int pictureOffsetY = 0;
    int secondOffsetY = 0;
    bool skipPromptShown = false;
    // The skip prompt this story has open; null when it has none.
    const gui::Widget* skipPrompt() const { return skipBox; }

private:
    void releaseTexts();
    // Moves to a stage, with one line for whoever follows the story from outside.
    void enterStage(int next);
    // One frame of the accelerating scroll forward (span 2.5, or 2.6 in the last scroll) and
    // of the way back with a factor.
    void advanceTimer(float dt, float span);
    void returnTimer(float dt, float factor);
    void restartIndicator();
    void typeText(gui::Text* text, float start);
    void showText(gui::Text* text, int x, int y, float start);
    bool typed(const gui::Text* text) const;
    bool characterComplete() const;
    // The first member's name with text 3 built from it.
    void prepareAddressedText();
    void openSkipPrompt();
    void startClosingTransition();
    // A click in a waiting stage.
    void pageClicked();
    std::string wrapped(const char* key, const gui::Text* text, int width) const;

    // The skip prompt this story opened, so that the yes and no of other boxes are not taken
    // for its answers. Null once gone, whoever closed it (a script may empty the root).
    gui::WidgetRef<gui::Widget> skipBox;
};

} // namespace game
