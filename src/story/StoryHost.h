#pragma once
// What the story (the intro, the tutorial and the journal) asks of the game that runs it. The
// game implements it; the story never sees the game itself.
namespace gui {
class FontTable;
} // namespace gui

namespace game {

class HudView;
class MapDrawDelegate;
class ScreenFlow;
class Tutorial;
class TutorialIsland;
class WindowKit;
class WorldHosts;

class StoryHost {
public:
    // The model as the game holds it: the world, its sky, the party, the screen, sprites,
    // sounds, the camera, the paths, the notices and where the game stands.
    virtual WorldHosts& storyWorld() = 0;
    // The interface's narrow parts and its fonts; each null while the game has none.
    virtual WindowKit* windows() const = 0;
    virtual HudView* hud() const = 0;
    virtual ScreenFlow* screenFlow() const = 0;
    virtual const gui::FontTable* fontTable() const = 0;
    // The island's controller as the tutorial asks it and as the world's drawing asks it, and
    // the tutorial; each null while the game has none.
    virtual TutorialIsland* islandController() const = 0;
    virtual MapDrawDelegate* islandDrawing() const = 0;
    virtual Tutorial* storyTutorial() const = 0;
    // The object window shown is the campsite's; and the object window shown, if any, closes.
    virtual bool campsiteScreenShown() const = 0;
    virtual void closeObjectScreen() = 0;

    // The state the game is in (core/GameStateId.h), and the switch to another one.
    virtual int hostState() const = 0;
    virtual void setState(int newState) = 0;
    // The character window of a new game (an information message outside the title).
    virtual void showCharacterCreation() = 0;
    // The town screen: a town's index or one of its codes.
    virtual void enterTown(int code) = 0;
    // No turn is being played out: the next end of turn starts afresh.
    virtual void clearTurnInProgress() = 0;
    // The interface is laid out again before the next frame.
    virtual void requestRelayout() = 0;

protected:
    ~StoryHost() = default;
};

} // namespace game
