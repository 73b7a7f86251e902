#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>

#include "Recorders.h"
#include "TestSupport.h"

using namespace game;
using testsupport::CallLog;
using testsupport::captureStdout;
using testsupport::HeadlessGame;

namespace {

// Logs the per-frame calls of the subsystems the frame drives.
template <typename Base>
class Drawn : public testsupport::LoggingReceiver<Base> {
public:
    using testsupport::LoggingReceiver<Base>::LoggingReceiver;
    void update() override { this->log->push_back(this->name + ".update"); }
    void draw() override { this->log->push_back(this->name + ".draw"); }
};

class TitleScreen : public testsupport::LoggingReceiver<MainMenu> {
public:
    using testsupport::LoggingReceiver<MainMenu>::LoggingReceiver;
    void update(float dt) override { log->push_back(name + ".update"); }
    void drawScene() override { log->push_back(name + ".drawScene"); }
};

class Panels : public Screens {
public:
    Panels(Game* g, CallLog* log) : Screens(g), log(log) {}
    void update(float dt) override { log->push_back("screens.update"); }
    void draw() override { log->push_back("screens.draw"); }
    CallLog* log;
};

class World : public WorldInstance {
public:
    World(Game* g, CallLog* log) : WorldInstance(g), log(log) {}
    void draw() override { log->push_back("world.draw"); }
    bool isNoiseDone() override { return noiseDone; }
    unsigned getNoiseProgress() override { return noiseProgress; }
    void generateWorld() override { ++generations; }
    bool isFirstPhaseDone() override { return firstPhase; }
    bool isGenerationComplete() override { return complete; }
    bool hasGenerationFailed() override { return failed; }
    CallLog* log;
    bool noiseDone = false, firstPhase = false, complete = false, failed = false;
    unsigned noiseProgress = 0;
    std::atomic<int> generations{0};
};

class Book : public Journal {
public:
    Book(Game* g, CallLog* log) : Journal(g), log(log) {}
    bool isActive() override { return active; }
    void onUpdate(float dt) override { log->push_back("journal.update"); }
    int onDraw() override {
        log->push_back("journal.draw");
        return 0;
    }
    CallLog* log;
    bool active = false;
};

class Overlay : public MiniGameBase {
public:
    Overlay(Game* g, CallLog* log) : MiniGameBase(g), log(log) {}
    ~Overlay() override { log->push_back("overlay.deleted"); }
    void onUpdate(float dt) override { log->push_back("overlay.update"); }
    int onDraw() override {
        log->push_back("overlay.draw");
        return 0;
    }
    void onClear() override { log->push_back("overlay.clear"); }
    CallLog* log;
};

class FrameTest : public ::testing::Test {
protected:
    // What entering the title screen prints in a data folder without its layouts (the headless
    // game has none of the pictures their windows are framed with).
    static constexpr const char* kMenuWithoutLayouts =
        "STATE_MAIN_MENU\nMainmenu init\n"
        "Interface: cannot open layout data/interfaces/newgame.gui: no window made\n"
        "Mainmenu: no title menu, its layout \"newgame\" made no window\n"
        "Interface: cannot open layout data/interfaces/options.gui: no window made\n"
        "Mainmenu: no options window, its layout \"options\" made no window\n";

    void SetUp() override {
        gui = headless.replace(g.gui, new testsupport::LoggingGUI(&g, &log));
        testsupport::logScriptDelegates(g, &log);
        menu = headless.replace(g.mainMenu, new TitleScreen(&g, "menu", &log));
        logic = headless.replace(g.logic, new Drawn<Logic>(&g, "logic", &log));
        screens = headless.replace(g.screens, new Panels(&g, &log));
        world = headless.replace(g.world, new World(&g, &log));
        journal = headless.replace(g.journal, new Book(&g, &log));
        g.frameInput.restartClock = [this] {
            int ms = clock.empty() ? 16 : clock.front();
            if (!clock.empty()) clock.pop_front();
            return ms;
        };
        g.frameInput.pollEvent = [this](sf::Event& e) {
            if (events.empty()) return false;
            e = events.front();
            events.pop_front();
            return true;
        };
        g.frameInput.sleepMilliseconds = [this](int ms) { sleeps.push_back(ms); };
    }

    void enter(int state) {
        captureStdout([&] { g.setState(state); });
        log.clear();
    }
    static sf::Event eventOf(sf::Event::EventType type) {
        sf::Event e{};
        e.type = type;
        return e;
    }

    CallLog log; // outlives the game: its subsystems log as they go
    HeadlessGame headless;
    Game& g = headless.game;
    std::deque<int> clock;
    std::deque<sf::Event> events;
    std::vector<int> sleeps;
    testsupport::LoggingGUI* gui = nullptr;
    TitleScreen* menu = nullptr;
    Drawn<Logic>* logic = nullptr;
    Panels* screens = nullptr;
    World* world = nullptr;
    Book* journal = nullptr;
};

THREAD_SUITE(FrameTest);

TEST_F(FrameTest, TimeStepIsWholeMillisecondsAndLongStepsKeepThePreviousOne) {
    enter(STATE_DEBUG);
    struct Step {
        int ms;
        float frameTime;
    };
    const Step steps[] = {{16, 0.016f}, {300, 0.016f}, {20, 0.020f}, {250, 0.020f}, {249, 0.249f}, {0, 0.0f}};
    float total = 0.0f;
    for (const Step& step : steps) {
        clock.push_back(step.ms);
        g.runFrame();
        total += step.frameTime;
        EXPECT_FLOAT_EQ(g.frameTime, step.frameTime) << step.ms << " ms";
    }
    EXPECT_NEAR(g.totalTime, total, 1e-5);
}

TEST_F(FrameTest, FocusEventsPauseResumeAndEndThePolling) {
    enter(STATE_DEBUG);
    events = {eventOf(sf::Event::LostFocus), eventOf(sf::Event::KeyPressed), eventOf(sf::Event::KeyPressed)};
    std::string out = captureStdout([&] { g.runFrame(); });
    EXPECT_EQ(out, "Window focus lost\n");
    EXPECT_TRUE(g.paused);
    EXPECT_EQ(std::count(log.begin(), log.end(), "scripts"), 0);
    EXPECT_EQ(sleeps, std::vector<int>{30});

    // The two keys were not dropped: they come in the next frame.
    g.runFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "scripts"), 2);

    events = {eventOf(sf::Event::GainedFocus), eventOf(sf::Event::KeyPressed)};
    out = captureStdout([&] { g.runFrame(); });
    EXPECT_EQ(out, "Window focus gained\n");
    EXPECT_FALSE(g.paused);
    EXPECT_EQ(sleeps.size(), 2u); // the frame that resumed does not sleep
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(FrameTest, WithoutFocusPausingFocusEventsAreOrdinaryEvents) {
    enter(STATE_DEBUG);
    g.focusPausing = false;
    events = {eventOf(sf::Event::LostFocus), eventOf(sf::Event::KeyPressed)};
    g.runFrame();
    EXPECT_FALSE(g.paused);
    EXPECT_EQ(std::count(log.begin(), log.end(), "scripts"), 2);
}

TEST_F(FrameTest, ExplorationFrameOrder) {
    enter(STATE_EXPLORATION);
    g.runFrame();
    EXPECT_EQ(log, (CallLog{"logic.update", "screens.update", "world.draw", "logic.draw", "gui.updateAndDraw(1)"}));

    log.clear();
    screens->currentView = 2; // a full-screen view replaces the map
    g.paused = true;
    g.runFrame();
    EXPECT_EQ(log, (CallLog{"screens.draw", "logic.draw", "gui.updateAndDraw(1)"}));
}

TEST_F(FrameTest, WhilePausedOnlyTheMainMenuKeepsUpdating) {
    enter(STATE_MAIN_MENU);
    g.paused = true;
    g.runFrame();
    EXPECT_EQ(log, (CallLog{"menu.update", "menu.drawScene", "gui.updateAndDraw(0)"}));
}

TEST_F(FrameTest, JournalOrOverlayThenTheGui) {
    enter(STATE_DEBUG);
    g.miniGame = new Overlay(&g, &log);
    g.runFrame();
    EXPECT_EQ(log, (CallLog{"overlay.update", "overlay.draw", "gui.updateAndDraw(16)"}));

    log.clear();
    journal->active = true;
    g.runFrame();
    EXPECT_EQ(log, (CallLog{"journal.update", "journal.draw", "gui.updateAndDraw(14)"}));

    log.clear();
    g.paused = true;
    g.runFrame();
    EXPECT_EQ(log, (CallLog{"journal.draw", "gui.updateAndDraw(14)"}));
}

TEST_F(FrameTest, DeferredRequestsRunAtTheEndOfTheFrame) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.path() / "data");
    testsupport::WorkingDirectory cwd(dir.path());
    enter(STATE_EXPLORATION);
    g.miniGame = new Overlay(&g, &log);
    captureStdout([&] { g.setState(STATE_EXPLORATION); });
    g.relayoutRequested = true;
    g.endMiniGameRequested = true;
    g.pendingState = STATE_MAIN_MENU;
    std::string out = captureStdout([&] { g.runFrame(); });
    EXPECT_EQ(log, (CallLog{"logic.update", "screens.update", "world.draw", "logic.draw", "overlay.update",
                            "overlay.draw", "gui.updateAndDraw(1)", "gui.closeAllWindows", "overlay.clear",
                            "overlay.deleted", "gui.closeAllWindows", "gui.reset"}));
    EXPECT_EQ(out, kMenuWithoutLayouts);
    EXPECT_FALSE(g.relayoutRequested);
    EXPECT_FALSE(g.endMiniGameRequested);
    EXPECT_EQ(g.miniGame, nullptr);
    EXPECT_EQ(g.state, STATE_MAIN_MENU);
    EXPECT_EQ(g.pendingState, STATE_NONE);
    // The overlay left both lists when it went.
    EXPECT_EQ(std::count(g.guiReceivers.begin(), g.guiReceivers.end(), nullptr), 0);
    EXPECT_EQ(g.guiReceivers.size(), 4u);
}

TEST_F(FrameTest, PendingGlobalStateIsRefusedAndCleared) {
    enter(STATE_DEBUG);
    g.pendingState = STATE_GLOBAL;
    std::string out = captureStdout([&] { g.runFrame(); });
    EXPECT_EQ(out, "STATE_GLOBAL is a special state, not to be set directly.\n");
    EXPECT_EQ(g.state, STATE_DEBUG);
    EXPECT_EQ(g.pendingState, STATE_NONE);
}

TEST_F(FrameTest, UnknownStateIsReportedAndTheGuiStillRuns) {
    enter(14);
    std::string out = captureStdout([&] { g.runFrame(); });
    EXPECT_EQ(out, "Unknown state: 14\n");
    EXPECT_EQ(log, (CallLog{"gui.updateAndDraw(14)"}));
}

TEST_F(FrameTest, LoadingScreenSkipsTheRestOfItsLastFrame) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.path() / "data");
    testsupport::WorkingDirectory cwd(dir.path());
    enter(STATE_LOADING);
    g.runFrame();
    EXPECT_EQ(log, (CallLog{"gui.updateAndDraw(11)"}));

    log.clear();
    g.loadingDone = true;
    std::string out = captureStdout([&] { g.runFrame(); });
    EXPECT_EQ(g.state, STATE_MAIN_MENU);
    EXPECT_EQ(out, kMenuWithoutLayouts);
    // Nothing of the frame after the loading screen: no GUI, no menu drawing; the town's reset
    // closes the windows on the way to the menu.
    EXPECT_EQ(log, (CallLog{"gui.closeAllWindows", "gui.reset"}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "data/savegames/current"));
}

// The loading picture stands still: it is drawn once, then again only after a window event (a
// resize, a focus change) or when a quarter of a second has passed (a window uncovered tells
// nothing), and a frame in between draws and shows nothing.
TEST_F(FrameTest, StillLoadingPictureIsDrawnAgainOnlyAfterAnEventOrAQuarterSecond) {
    testsupport::TempDir dir; // the title, once loaded, makes its save folders here
    std::filesystem::create_directory(dir.path() / "data");
    testsupport::WorkingDirectory cwd(dir.path());
    enter(STATE_LOADING);
    auto drawnFrames = [&] { return std::count(log.begin(), log.end(), "gui.updateAndDraw(11)"); };
    g.runFrame();
    EXPECT_EQ(drawnFrames(), 1);

    log.clear();
    clock = {16, 16, 16};
    for (int i = 0; i < 3; ++i) g.runFrame();
    EXPECT_EQ(log, CallLog{});

    events = {eventOf(sf::Event::MouseMoved)};
    g.runFrame();
    EXPECT_EQ(drawnFrames(), 1) << "an event draws the picture again";

    log.clear();
    clock = {100, 100, 49, 1};
    for (int i = 0; i < 3; ++i) g.runFrame();
    EXPECT_EQ(drawnFrames(), 0) << "249 ms after the picture";
    g.runFrame();
    EXPECT_EQ(drawnFrames(), 1) << "250 ms after the picture";
    EXPECT_EQ(g.state, STATE_LOADING);

    // A frame that draws nothing still finds the loader done: the title follows at once.
    log.clear();
    g.loadingDone = true;
    captureStdout([&] { g.runFrame(); });
    EXPECT_EQ(g.state, STATE_MAIN_MENU);
    EXPECT_EQ(drawnFrames(), 0);

    // A loading screen entered anew shows its picture in its first frame.
    g.loadingDone = false;
    enter(STATE_LOADING);
    clock = {16};
    g.runFrame();
    EXPECT_EQ(drawnFrames(), 1) << "the first frame of a loading screen entered again";
}

TEST_F(FrameTest, GenerationBarNeverGrowsPastItsFrame) {
    struct Case {
        unsigned progress, width, height;
        float expected;
    };
    const Case cases[] = {{0, 64, 64, 0.0f}, {64 * 64 * 3, 64, 64, 0.5f}, {64 * 64 * 6, 64, 64, 1.0f},
                          {64 * 64 * 60, 64, 64, 1.0f}, {100, 0, 0, 0.0f}};
    for (const Case& c : cases) {
        GenerationBarLayout bar = layoutGenerationBar(c.progress, c.width, c.height, 800, 600, 2);
        EXPECT_FLOAT_EQ(bar.progress, c.expected);
        EXPECT_LE(bar.barSize.x, 283.0f * 2);
        EXPECT_FLOAT_EQ(bar.barSize.y, 4.0f);
    }
    GenerationBarLayout bar = layoutGenerationBar(0, 1, 1, 801, 600, 3);
    EXPECT_EQ(bar.framePosition, sf::Vector2f(400 - 424, 600 - 78)); // 283 * 3 / 2 = 424
    EXPECT_EQ(bar.barPosition, sf::Vector2f(400 + 18 - 424, 600 - 66));
    EXPECT_FLOAT_EQ(bar.textTop, 600 - 132);
}

TEST_F(FrameTest, GenerationScreenStartsTheThreadAndFiresItsTransitionOnce) {
    enter(STATE_WORLD_GENERATION);
    auto transitions = [&] { return std::count(log.begin(), log.end(), "transition 1 11"); };
    world->complete = true; // a finished flag before the thread is even started counts for nothing
    g.runFrame();
    EXPECT_FALSE(g.generationStarted);

    world->noiseDone = true;
    g.runFrame(); // starts the thread, nothing else
    EXPECT_TRUE(g.generationStarted);
    EXPECT_EQ(transitions(), 0);
    g.runFrame(); // the first phase is not done yet
    EXPECT_FALSE(g.generationPhaseSeen);
    world->firstPhase = true;
    g.runFrame(); // only notes the first phase
    EXPECT_TRUE(g.generationPhaseSeen);
    EXPECT_EQ(transitions(), 0);
    std::string out = captureStdout([&] {
        g.runFrame();
        g.runFrame();
    });
    EXPECT_EQ(out, "FIRE TRANSITION...\n");
    EXPECT_EQ(transitions(), 1);
    g.generationThread->wait();
    EXPECT_EQ(world->generations, 1);
}

TEST_F(FrameTest, StoryAndTutorialStartTheGenerationThreadAlsoWhilePaused) {
    for (int state : {STATE_STORY, STATE_TUTORIAL}) {
        enter(state);
        g.generationStarted = false;
        g.paused = true;
        world->noiseDone = true;
        g.runFrame();
        EXPECT_TRUE(g.generationStarted) << state;
        g.generationThread->wait();
    }
    EXPECT_EQ(world->generations, 2);
}

// A world asked for starts being made in whatever state its noise is ready, but on the title
// screen, which stops it.
TEST_F(FrameTest, EveryStateButTheTitleStartsTheGenerationThread) {
    int started = 0;
    for (int state : {STATE_TOWN, STATE_OVERWORLD, STATE_MAIN_MENU}) {
        enter(state);
        g.generationStarted = false;
        world->noiseDone = true;
        captureStdout([&] { g.runFrame(); });
        EXPECT_EQ(g.generationStarted, state != STATE_MAIN_MENU) << state;
        if (g.generationThread && g.generationStarted) {
            g.generationThread->wait();
            ++started;
        }
    }
    EXPECT_EQ(world->generations, started);
}

// A party that wanted to sail out of town before the world was made waits on the generation
// screen; once the world is there it sails, and no new quick game begins.
TEST_F(FrameTest, AWaitingSailOutSailsWhenTheWorldIsDone) {
    enter(STATE_WORLD_GENERATION);
    g.townState->sailOutWaiting = true;
    g.townState->townIndex = 2;
    world->noiseDone = true;
    world->firstPhase = true;
    captureStdout([&] { g.runFrame(); }); // starts the thread
    g.generationThread->wait();
    captureStdout([&] { g.runFrame(); }); // notes the first phase
    world->complete = true;
    const std::string out = captureStdout([&] { g.runFrame(); });
    EXPECT_NE(out.find("Town: sailing out of town 2\n"), std::string::npos) << out;
    EXPECT_EQ(std::count(log.begin(), log.end(), "transition 1 11"), 0);
    EXPECT_EQ(g.state, STATE_OVERWORLD);
    EXPECT_FALSE(g.townState->sailOutWaiting);
    EXPECT_EQ(g.townState->townIndex, kOutsideTown);
}

// The generation screen draws the title scene once, keeps it still, and paces its frames so
// that the generator has the machine: a frame's rest is slept, never more than a frame.
TEST_F(FrameTest, TheGenerationScreenDrawsItsSceneOnceAndPacesItsFrames) {
    enter(STATE_WORLD_GENERATION);
    for (int i = 0; i < 5; ++i) g.runFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu.drawScene"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu.update"), 0);
    ASSERT_FALSE(sleeps.empty());
    for (int ms : sleeps) {
        EXPECT_GT(ms, 0);
        EXPECT_LE(ms, 100);
    }
    // The closing transition of a finished world plays at the full frame rate.
    g.generationDoneSeen = true;
    sleeps.clear();
    for (int i = 0; i < 3; ++i) g.runFrame();
    EXPECT_TRUE(sleeps.empty());
    // A new world draws its scene again.
    log.clear();
    captureStdout([&] { g.resetWorldGeneration(); });
    g.runFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu.drawScene"), 1);
}

// A generation that could not write its files (a full disk) ends on the title screen with a
// message, from the generation screen as from the story and the tutorial it runs behind; it
// never fires the transition into the new world.
TEST_F(FrameTest, AGenerationThatCannotWriteItsFilesReturnsToTheTitleWithAMessage) {
    for (int state : {STATE_WORLD_GENERATION, STATE_STORY, STATE_TUTORIAL}) {
        SCOPED_TRACE(state);
        enter(state);
        world->noiseDone = true;
        world->failed = false;
        world->firstPhase = true;
        g.generationStarted = false;
        g.generationFailureSeen = false;
        captureStdout([&] { g.runFrame(); }); // starts the thread
        ASSERT_TRUE(g.generationStarted);
        g.generationThread->wait();
        world->failed = true;
        log.clear();
        const std::string said = captureStdout([&] { g.runFrame(); });
        EXPECT_NE(said.find("World generation failed: back to the title\n"), std::string::npos) << said;
        EXPECT_EQ(g.state, STATE_MAIN_MENU);
        const auto reset = std::find(log.begin(), log.end(), "gui.reset");
        const auto message = std::find_if(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("info: Sorry, the new world could not be written", 0) == 0;
        });
        EXPECT_NE(message, log.end());
        EXPECT_LT(reset - log.begin(), message - log.begin()); // shown after the title's reset
        EXPECT_EQ(std::count(log.begin(), log.end(), "transition 1 11"), 0);
        // Once only.
        log.clear();
        captureStdout([&] { g.runFrame(); });
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("info:", 0) == 0; }), 0);
    }
}

} // namespace

namespace {

// The journal asks its script table whether it is open.
TEST(JournalTest, IsOpenWhenItsScriptSaysSo) {
    HeadlessGame headless;
    Game& g = headless.game;
    EXPECT_FALSE(g.journal->isActive()); // no script state yet
    g.luaState = luaL_newstate();
    lua_State* L = g.luaState;
    struct Case {
        const char* script;
        bool open;
    };
    const Case cases[] = {
        {"Journal = { isActive = function() return true end }", true},
        {"Journal = { isActive = function() return false end }", false},
        {"Journal = { isActive = function() end }", false},
        {"Journal = { isActive = function() return 1, 2, 3 end }", true},
        {"Journal = { isActive = function() error('broken') end }", false},
        {"Journal = nil", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(luaL_dostring(L, c.script), LUA_OK);
        const int top = lua_gettop(L);
        EXPECT_EQ(g.journal->isActive(), c.open) << c.script;
        EXPECT_EQ(lua_gettop(L), top) << c.script;
    }
}

} // namespace
