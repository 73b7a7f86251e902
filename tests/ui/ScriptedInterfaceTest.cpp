// Interfaces written as scripts: data/interfaces/scripts/<name>.lua registers a creation
// function under its name, the GUI runs the file and calls it; the script method of LuaGUI;
// the game's own quick-game window.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiScriptFixture.h"
#include "PartyMember.h"
#include "core/persistence/VarStore.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "exploration/rules/Departure.h"
#include "exploration/windows/ConsumeWindows.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "towns/Town.h"
#include "world/WorldInstance.h"

namespace {

using namespace game;

class ScriptedInterfaceTest : public guitest::GuiScriptTest {
protected:
    // Scripts assign into UI.Interfaces as they run, so the table must exist before the first
    // load; without it the assignment would index a nil value and the file would fail.
    void SetUp() override {
        GuiScriptTest::SetUp();
        // What the start-up script sets up for every state.
        ASSERT_EQ(run("UI = {Interfaces = {}}"), "");
    }
    // The order matters: frame() lets scheduled deletions happen, then the remaining widgets go
    // while the Lua state their callbacks live in is still open, and only then is the state
    // closed. Nothing may use L after this, which is why g.luaState is cleared as well.
    void TearDown() override {
        frame();
        for (gui::Widget* r : gui->roots) r->removeChildren();
        lua_close(L);
        g.luaState = nullptr;
    }
    void writeScript(const std::string& name, const std::string& text) {
        world.dir.write("data/interfaces/scripts/" + name + ".lua", text);
    }
    // Runs the loader and returns what it printed.
    std::string load(const std::string& name, bool create) {
        // Remembered so that a load which leaves a value on the Lua stack, or takes one too many,
        // fails in the test that did it, on the error paths too.
        const int top = lua_gettop(L);
        // gtest allows one stdout capture at a time, so load() must not be called between a test's
        // own CaptureStdout and GetCapturedStdout.
        testing::internal::CaptureStdout();
        gui->loadScriptedInterface(name, create);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(lua_gettop(L), top) << name;
        return out;
    }
};

// Two global counters tell running the file apart from calling its creation function: loaded grows
// with each run of the file, created only when the registered function is called.
const char* const kShopScript =
    "loaded = (loaded or 0) + 1\n"
    "UI.Interfaces['shop'] = {create = function()\n"
    "  created = (created or 0) + 1\n"
    "  LuaGUI(gGUI).createWindow({width = 120, height = 60, id = 'shopWnd'})\n"
    "end}\n";

// The window is looked up by the hash of the id string the script passed, which also proves that
// the loader's call reached the GUI. The second load moves loaded from 1 to 2 and leaves created
// at 1.
TEST_F(ScriptedInterfaceTest, RunsTheFileAndCallsTheRegisteredCreation) {
    writeScript("shop", kShopScript);
    EXPECT_EQ(load("shop", true), "");
    EXPECT_EQ(text("loaded"), "1");
    EXPECT_EQ(text("created"), "1");
    gui::Widget* window = root(g.state)->getWidgetWithID(hash("shopWnd"), true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->type, gui::WIDGET_WINDOW);
    // Without create only the file runs.
    EXPECT_EQ(load("shop", false), "");
    EXPECT_EQ(text("loaded"), "2");
    EXPECT_EQ(text("created"), "1");
}

// Four ways to fail, each ending in printed text and a normal return: no file, a file without a
// creation function, a syntax error, and an error raised inside the creation function.
TEST_F(ScriptedInterfaceTest, MissingFilesAndFunctionsChangeNothing) {
    const std::string missing = load("nowhere", true);
    // One line for the file and one for the absent creation function; nothing is built.
    EXPECT_NE(missing.find("nowhere.lua"), std::string::npos) << missing;
    // Counting newlines counts messages. The missing file does not end the attempt: the creation
    // function is still looked up, and its absence gives the second line.
    EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 2) << missing;
    EXPECT_EQ(root(g.state)->getChildrenCount(), 0u);
    EXPECT_EQ(text("UI.Interfaces['nowhere']"), "nil");

    // Here the file is found and runs, as ran shows, so only the message about the absent create
    // remains: one line instead of two.
    writeScript("bare", "UI.Interfaces['bare'] = {}\nran = true\n");
    const std::string bare = load("bare", true);
    EXPECT_EQ(text("ran"), "true");
    EXPECT_EQ(std::count(bare.begin(), bare.end(), '\n'), 1) << bare;

    writeScript("broken", "this is not lua (\n");
    const std::string broken = load("broken", false);
    EXPECT_NE(broken.find("broken.lua:1:"), std::string::npos) << broken;

    // The file itself is fine and registers its function; the error comes only from the call. It
    // has to be caught and printed with its own text rather than leave the loader as a Lua error.
    writeScript("failing", "UI.Interfaces['failing'] = {create = function() error('no room') end}\n");
    const std::string failing = load("failing", true);
    EXPECT_NE(failing.find("no room"), std::string::npos) << failing;
}

TEST_F(ScriptedInterfaceTest, TheNameReachesTheScriptAsAValue) {
    // Quotes and brackets in a name would break out of a pasted chunk; as a value they are
    // just the name.
    const std::string name = "we\"ird'] os.exit() --";
    // The name is escaped twice, once for C++ and once for Lua, so the key the script registers
    // equals the C++ string exactly. Were the name pasted between single quotes, its '] would end
    // the key and os.exit() would run and end the test process.
    writeScript(name, "UI.Interfaces[\"we\\\"ird'] os.exit() --\"] = {create = function() made = 'yes' end}\n");
    EXPECT_EQ(load(name, true), "");
    EXPECT_EQ(text("made"), "yes");
}

TEST_F(ScriptedInterfaceTest, NamesLeavingTheScriptFolderAreRefused) {
    // Files that would run if the name were taken as it stands.
    const char* const outside = "ran = (ran or 0) + 1\nUI.Interfaces['x'] = {create = function() made = true end}\n";
    // Both files exist with the .lua ending the loader adds, so a refusal cannot be mistaken for a
    // missing file. From the scripts folder, ../outside leads to the first, and the absolute name
    // without its ending leads to the second.
    world.dir.write("data/interfaces/outside.lua", outside);
    world.dir.write("elsewhere.lua", outside);
    const std::string absolute = world.dir.file("elsewhere");
    for (const std::string& name : {std::string("../outside"), std::string("scripts/../../outside"), absolute,
                                     std::string()}) {
        // The whole output is compared, so the refusal must be the only message: no second line
        // about a missing file or creation function may follow. The empty name is refused in the
        // same words.
        EXPECT_EQ(load(name, true), "Interface: refused script name \"" + name + "\"\n") << name;
    }
    // The refusal must come before the file is run: the first statement of either file would
    // already have set ran.
    EXPECT_EQ(text("ran"), "nil");
    EXPECT_EQ(text("made"), "nil");
}

// The printed flag shows what the method passes on. One argument gives 0, two with true give 1,
// and three give 0 again although the second is still true. Without arguments only the count is
// printed and no value is returned.
TEST_F(ScriptedInterfaceTest, TheScriptMethodCreatesOnlyWithExactlyTwoArguments) {
    writeScript("shop", kShopScript);
    ASSERT_EQ(run("ui = LuaGUI(gGUI)"), "");
    testing::internal::CaptureStdout();
    ASSERT_EQ(run("a = ui.loadScriptedInterface('shop')\n"
                  "b = ui.loadScriptedInterface('shop', true)\n"
                  "c = ui.loadScriptedInterface('shop', true, 'extra')\n"
                  "d = select('#', ui.loadScriptedInterface())\n"),
              "");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "argumentCount 1\nloadScriptedInterface(shop, 0)\n"
                   "argumentCount 2\nloadScriptedInterface(shop, 1)\n"
                   "argumentCount 3\nloadScriptedInterface(shop, 0)\n"
                   "argumentCount 0\n");
    // The three calls with a name each ran the file; the call without one did not. Only the
    // two-argument call reached the creation function.
    EXPECT_EQ(text("loaded"), "3");
    EXPECT_EQ(text("created"), "1");
    EXPECT_EQ(text("d"), "0");
    // One value, a null object reference.
    EXPECT_EQ(text("type(b)"), "userdata");
}

// Interfaces of the game's own data, with its English texts.
class GameDataInterfaceTest : public ScriptedInterfaceTest {
protected:
    // Copies the named scripts and the English texts from the source tree into the test world, so
    // the tests see the data the game ships with. The files must be in place before the language
    // is set. Call it once per test: copy_file throws when the target already exists.
    void installGameData(std::initializer_list<const char*> scripts) {
        namespace fs = std::filesystem;
        const fs::path data = world.dir.path() / "data";
        fs::create_directories(data / "interfaces" / "scripts");
        for (const char* name : scripts)
            fs::copy_file(fs::path(DERORARIV_SOURCE_DIR) / "data" / "interfaces" / "scripts" / name,
                          data / "interfaces" / "scripts" / name);
        fs::create_directories(data / "localization" / "en");
        for (const char* name : {"strings.dat", "meta.dat"})
            fs::copy_file(fs::path(DERORARIV_SOURCE_DIR) / "data" / "localization" / "en" / name,
                          data / "localization" / "en" / name);
        g.localization = new Localization(&g);
        g.localization->setLanguage("en");
        context.set(&g);
    }
    // The texts are deleted last because the parent's TearDown still runs a frame, in which
    // widgets may ask for translations.
    void TearDown() override {
        ScriptedInterfaceTest::TearDown();
        delete g.localization;
        g.localization = nullptr;
    }
    // As a member it lasts through TearDown, and as a member of the derived class it is destroyed
    // before the base fixture's members.
    testsupport::GlobalContextScope context;
};

// The quick-game window of the game's data: it asks the game for a world with the chosen size
// and season.
class QuickGameTest : public GameDataInterfaceTest {
protected:
    // Replaces what the window's script expects from the game with plain Lua. Requests are kept in
    // a Lua table, so a test can read single fields with expressions such as requests[1].width,
    // and no world is really generated.
    void SetUp() override {
        ScriptedInterfaceTest::SetUp();
        installGameData({"quickgame.lua"});
        // The point the game hands to scripts, as the start-up script defines it.
        ASSERT_EQ(run("Vector2 = {}\nVector2.__index = Vector2\n"
                      "function Vector2:new(x, y) return setmetatable({x = x or 0, y = y or 0}, self) end\n"),
                  "");
        // The world request and the character window's opening are caught on their way to the game.
        ASSERT_EQ(run("requests = {}\n"
                      "creations = 0\n"
                      "LuaGame = function() return {generateWorld = function(t) requests[#requests + 1] = t end,\n"
                      "                             showCharacterCreation = function() creations = creations + 1 end} end\n"),
                  "");
    }
    // Windows and scripts go first, since they may still read the party; only then are the members
    // deleted. The list is cleared at once so that no dangling pointers stay in it.
    void TearDown() override {
        GameDataInterfaceTest::TearDown();
        for (Player* gone : g.party->members) delete gone;
        g.party->members.clear();
    }
    Player* addMember(const char* name) {
        Player* member = testsupport::addPartyMember(g);
        member->params->setName(name);
        return member;
    }
    // The character window the game opens beside the quick-game window for a member being made.
    gui::Window* openCharacterWindow() { return addWindow(g.state, 9001, sf::IntRect(10, 10, 181, 260)); }
    // The game's showCharacterCreation stood in for: the character window opens where the game
    // puts it on the title screen.
    static inline QuickGameTest* openingTest = nullptr;
    // A function registered with Lua is a plain function pointer and carries no object, so the
    // fixture is reached through openingTest, which must be set before a script can call this. The
    // returned 0 tells Lua that there are no results.
    static int openTitleCharacterWindow(lua_State*) {
        openingTest->addWindow(openingTest->g.state, 9001,
                               Town::titleCharacterWindowPlace(openingTest->gui->getScreenSize(), scaleFactor()));
        return 0;
    }
    // The crew rows as the window shows them once drawn: each drawing asks the texts with a
    // script content for it.
    std::vector<std::string> crewRows() {
        // The rows are refreshed by drawing, so a real canvas is drawn to before they are read;
        // reading the data source without it would give the rows of the previous drawing. The
        // quick-game window must be open.
        sf::RenderTexture canvas;
        EXPECT_TRUE(canvas.create(1280, 720));
        g.frameTime = 0.016f;
        gui->updateAndDrawOn(&canvas, g.state);
        std::vector<std::string> rows;
        for (const gui::ListDataItem* row : listAt(2)->getDataSource()->items) rows.push_back(row->title);
        return rows;
    }
    template <class T>
    T* find(const char* name) {
        // Gives null both when no widget has the id and when the widget is of another type, so a
        // single null check in a test covers both.
        return dynamic_cast<T*>(root(g.state)->getWidgetWithID(hash(name), true));
    }
    // Counts only the lists among the window's direct children, in child order: 0 is the sizes, 1
    // the seasons, 2 the crew. Moving a list in the script changes these numbers. Needs the window
    // open; gives null when there are fewer lists.
    gui::List* listAt(int index) {
        gui::Widget* window = find<gui::Window>("quickGameWnd");
        int seen = 0;
        for (gui::Widget* child : window->children)
            if (auto* list = dynamic_cast<gui::List*>(child))
                if (seen++ == index) return list;
        return nullptr;
    }
};

// One finished member is added first, because without a crew the start button would refuse and
// send no request.
TEST_F(QuickGameTest, StartAsksForTheChosenWorldWithEveryKey) {
    addMember("Ada Stone");
    EXPECT_EQ(load("quickgame", true), "");
    auto* window = find<gui::Window>("quickGameWnd");
    ASSERT_NE(window, nullptr);
    gui::List* sizes = listAt(0);
    gui::List* seasons = listAt(1);
    ASSERT_TRUE(sizes && seasons);
    EXPECT_EQ(sizes->getDataSource()->getItemAtIndex(2)->title, "Large");
    EXPECT_EQ(seasons->getDataSource()->getItemAtIndex(3)->title, "Winter");
    sizes->selectRow(1);
    // Rows count from zero and the season is sent as its row number: row 3, Winter, arrives as
    // season 3. Size row 1 is the second size and arrives as width 2048.
    seasons->selectRow(3);
    auto* start = find<gui::Button>("quickGameStart");
    ASSERT_NE(start, nullptr);
    start->click();
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_EQ(text("#requests"), "1");
    const char* keys[] = {"width", "height", "numberOfTemples", "numberOfVillages", "perlinOctaves",
                          "perlinFrequency", "perlinAmplitude", "perlinThreshold", "season"};
    for (const char* key : keys) EXPECT_EQ(text(std::string("type(requests[1].") + key + ")"), "number") << key;
    EXPECT_EQ(text("requests[1].width"), "2048");
    EXPECT_EQ(text("requests[1].season"), "3");
    // A selection outside the rows falls back to the first size and summer.
    seasons->selectRow(-1);
    sizes->selectRow(7);
    // The first click only marked the window for removal. No frame has run since, so the button
    // and lists still exist and a second click sends a second request.
    start->click();
    EXPECT_EQ(text("requests[2].width"), "1024");
    EXPECT_EQ(text("requests[2].season"), "1");
}

TEST_F(QuickGameTest, CancelClosesTheWindowWithoutAWorld) {
    load("quickgame", true);
    auto* window = find<gui::Window>("quickGameWnd");
    auto* cancel = find<gui::Button>("quickGameCancel");
    ASSERT_TRUE(window && cancel);
    cancel->click();
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_EQ(text("#requests"), "0");
}

// Whether a member is finished shows in the character window: while it is open, the member being
// made blocks the start, even beside a finished one. The cases share one fixture, so each ends by
// clearing its requests, windows and members.
TEST_F(QuickGameTest, StartMakesTheWorldOnlyForAFinishedCrew) {
    struct Case {
        const char* name;
        int finished;        // members kept or done before
        bool making;         // one more member in the character window
        const char* refusal; // the message key, or null when the world is asked for
    } const cases[] = {
        {"nobody", 0, false, "quickgame_no_crew"},
        {"the first member still being made", 0, true, "quickgame_member_unfinished"},
        {"a kept member and one being made", 1, true, "quickgame_member_unfinished"},
        {"one member done", 1, false, nullptr},
        {"two members kept from the game before", 2, false, nullptr},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.finished; ++i) addMember("Ada Stone");
        if (c.making) {
            addMember("Bram Hill");
            openCharacterWindow();
        }
        EXPECT_EQ(load("quickgame", true), "") << c.name;
        auto* window = find<gui::Window>("quickGameWnd");
        ASSERT_NE(window, nullptr) << c.name;
        // Started only after load() has ended its own capture, and around the click alone, so the
        // output compared below is just the refusal line, or nothing of interest when the world is
        // asked for.
        testing::internal::CaptureStdout();
        find<gui::Button>("quickGameStart")->click();
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.refusal) {
            EXPECT_EQ(text("#requests"), "0") << c.name;
            EXPECT_FALSE(window->pendingRemoval) << c.name << ": the window stays for the crew";
            EXPECT_EQ(out, std::string("Quick game: no world yet, ") + c.refusal + "\n") << c.name;
            // The player reads why.
            const std::string message = translate(c.refusal);
            // Keeps the search below meaningful: if the text were equal to its key, a raw key on
            // the screen would pass for a readable message.
            EXPECT_NE(message, c.refusal) << c.name;
            bool shown = false;
            // The message appears under the global root, not in the quick-game window's own root,
            // as a text one level inside a child of that root.
            for (gui::Widget* info : root(GUI_ROOT_GLOBAL)->children)
                for (gui::Widget* line : info->children)
                    if (auto* t = dynamic_cast<gui::Text*>(line)) {
                        std::string words = t->getText();
                        // The displayed text may be broken into lines to fit its box. Turning the
                        // breaks back into spaces lets it match the unbroken translation.
                        std::replace(words.begin(), words.end(), '\n', ' ');
                        shown = shown || words == message;
                    }
            EXPECT_TRUE(shown) << c.name;
        } else {
            EXPECT_EQ(text("#requests"), "1") << c.name;
            EXPECT_TRUE(window->pendingRemoval) << c.name;
        }
        run("requests = {}");
        // Both roots are emptied, since a message left from one case would be found by the next.
        // The windows go in frame(), before the members they may read are deleted.
        for (int r : {static_cast<int>(g.state), static_cast<int>(GUI_ROOT_GLOBAL)})
            for (gui::Widget* child : root(r)->children) gui->scheduleForDeletion(child);
        frame();
        for (Player* gone : g.party->members) delete gone;
        g.party->members.clear();
    }
}

// Follows one list through the party's changes without reloading the script: each drawing works
// out the rows anew from the current members.
TEST_F(QuickGameTest, TheCrewListShowsTheFinishedMembersAsThePartyChanges) {
    addMember("Ada Stone");
    load("quickgame", true);
    EXPECT_EQ(crewRows(), std::vector<std::string>{"Ada Stone"}) << "kept from the game before";
    // New member asks the game for the character window, which adds the member being made.
    find<gui::Button>("quickGameNewMember")->click();
    EXPECT_EQ(text("creations"), "1");
    addMember("Bram Hill");
    gui::Window* making = openCharacterWindow();
    EXPECT_EQ(crewRows(), std::vector<std::string>{"Ada Stone"}) << "not yet done";
    // Done: the window goes and the member stays.
    gui->scheduleForDeletion(making);
    // Until this frame the window is merely scheduled to go; after it, no character window marks
    // the last member as unfinished and Bram Hill joins the rows.
    frame();
    EXPECT_EQ(crewRows(), (std::vector<std::string>{"Ada Stone", "Bram Hill"}));
    // Cancel throws the member away.
    delete g.party->members.back();
    g.party->members.pop_back();
    EXPECT_EQ(crewRows(), std::vector<std::string>{"Ada Stone"});
}

// Uses the place the title screen really gives the character window. At each size and scale both
// windows must lie fully on the screen without overlapping, so it is the quick-game window that
// has to give way.
TEST_F(QuickGameTest, NewMemberLeavesTheCharacterWindowAndTheQuickGameWindowBothWhole) {
    openingTest = this;
    lua_register(L, "openCharacterWindow", openTitleCharacterWindow);
    ASSERT_EQ(run("LuaGame = function() return {showCharacterCreation = function() openCharacterWindow() end} end"), "");
    struct Case {
        unsigned width, height;
        int scale;
    } const cases[] = {{1280, 720, 2}, {1280, 720, 1}, {1024, 768, 2}, {1024, 768, 1},
                       {800, 720, 1},  {800, 600, 1},  {1920, 1080, 2}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " at scale " +
                                 std::to_string(c.scale);
        // Scale and screen size must be set before the load, because the script lays out its
        // window when it is created.
        setScaleFactor(c.scale);
        gui->screenSizeWithoutWindow = sf::Vector2u(c.width, c.height);
        EXPECT_EQ(load("quickgame", true), "") << name;
        gui::Widget* quick = find<gui::Window>("quickGameWnd");
        ASSERT_NE(quick, nullptr) << name;
        find<gui::Button>("quickGameNewMember")->click();
        gui::Widget* made = root(g.state)->getWidgetWithID(9001, true);
        ASSERT_NE(made, nullptr) << name;
        const sf::IntRect screen(0, 0, int(c.width), int(c.height));
        const auto placeOf = [](const gui::Widget* w) {
            const sf::Vector2i at = w->getAbsolutePosition();
            return sf::IntRect(at.x, at.y, w->getWidth(), w->getHeight());
        };
        const sf::IntRect quickPlace = placeOf(quick), madePlace = placeOf(made);
        // The expected place is worked out from the case's own numbers, while the window was
        // opened with the GUI's current size and scale, so this also shows that the settings above
        // took effect.
        EXPECT_EQ(madePlace, Town::titleCharacterWindowPlace(sf::Vector2u(c.width, c.height), c.scale))
            << name << ": the character window keeps its place";
        // Windows that merely share an edge pass: SFML's intersects needs an overlap of at least
        // one pixel.
        EXPECT_FALSE(quickPlace.intersects(madePlace)) << name;
        for (const sf::IntRect& place : {quickPlace, madePlace}) {
            sf::IntRect inside;
            // A place lies inside the screen when cutting it to the screen changes nothing. On a
            // screen 1280 wide, a window 200 wide at x 1100 would be cut to 180 and fail.
            EXPECT_TRUE(place.intersects(screen, inside) && inside == place) << name;
        }
        // Both windows must be gone before the next case, or the searches by id could find the old
        // ones with the old layout.
        for (gui::Widget* child : root(g.state)->children) gui->scheduleForDeletion(child);
        frame();
    }
}

// The game's own windows the controller opens from the local map: cooking at a campsite and
// the pilot's question before sailing out.
class ControllerWindowsTest : public GameDataInterfaceTest {
protected:
    void SetUp() override {
        // The scripts find the world through their globals, made with the script state.
        g.world = new WorldInstance(&g);
        ScriptedInterfaceTest::SetUp();
        installGameData({"cooking.lua", "sailout.lua", "campsite_upgrade.lua"});
        // The campsite windows' shared functions, which every game state loads at its start.
        const std::string shared = std::string(DERORARIV_SOURCE_DIR) + "/data/scripts/campsites.lua";
        ASSERT_EQ(run("dofile('" + shared + "')"), "");
    }
    template <class T>
    T* find(const char* name) {
        return dynamic_cast<T*>(root(g.state)->getWidgetWithID(hash(name), true));
    }
    // A campsite of the world with that id.
    Camp* addCamp(int32_t id) {
        auto* camp = new Camp();
        camp->id = id;
        camp->game = &g;
        g.world->staticObjects.push_back(camp);
        return camp;
    }
    // The camp id ties a member to a campsite: it matches the id given to addCamp, and -1 stands
    // for being at none.
    Player* addMember(const char* name, int32_t campID) {
        Player* member = testsupport::addPartyMember(g);
        member->params->setName(name);
        member->params->campID = campID;
        return member;
    }
    // Skips windows already marked for removal, so a closed window counts as gone right after the
    // click, without a frame in between.
    int countWindows(const char* name) {
        int count = 0;
        for (gui::Widget* child : root(g.state)->children)
            if (child->getID() == hash(name) && !child->pendingRemoval) ++count;
        return count;
    }
    // Joins the rows of the lists directly inside the window, in child order. A window that is not
    // there gives an empty result, the same as one whose lists are empty.
    std::vector<std::string> rowsOf(const char* windowName) {
        std::vector<std::string> rows;
        gui::Widget* window = root(g.state)->getWidgetWithID(hash(windowName), false);
        if (!window) return rows;
        for (gui::Widget* child : window->children)
            if (auto* list = dynamic_cast<gui::List*>(child))
                for (const gui::ListDataItem* row : list->getDataSource()->items) rows.push_back(row->title);
        return rows;
    }
};

TEST_F(ControllerWindowsTest, TheCookingWindowOffersTheCampsitesRawFoodAndStartsCooking) {
    Camp* camp = addCamp(4);
    camp->inventory.addItem(createInventoryItem(45, 0, 0, 0.5, 100.0)); // raw fish
    camp->inventory.addItem(createInventoryItem(26, 0, 0, 2.0, 100.0)); // bread: cooked already
    camp->inventory.addItem(createInventoryItem(35, 0, 0, 9.0, 100.0)); // wood
    camp->inventory.addItem(createInventoryItem(37, 0, 0, 3.5, 100.0)); // raw meat
    addMember("Bram Hill", -1);
    Player* cook = addMember("Ada Stone", 4);
    // An index into the party, so 1 is Ada Stone, added second. Bram Hill at index 0 is at no
    // campsite, so the window would have no food to offer if the selection were ignored.
    g.party->selected = 1;
    g.logic->consumeWindows.openCookingWindow(*g.logic);
    ASSERT_EQ(countWindows("cookWnd"), 1);
    // The last stack first, as the storage lists them.
    EXPECT_EQ(rowsOf("cookWnd"), (std::vector<std::string>{"Raw meat (3.5)", "Raw fish (0.5)"}));
    // Open already: nothing more.
    g.logic->consumeWindows.openCookingWindow(*g.logic);
    EXPECT_EQ(countWindows("cookWnd"), 1);

    // Whole units up to the stack: 1, 2, 3, then the 3.5 there are, and one less.
    auto* amount = find<gui::Text>("cookAmount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getText(), "Amount: 1.0");
    // Traced from 1.0: the clicks give 2.0, 3.0 and 3.5, the fourth changes nothing because the
    // stack is used up, and one less gives 2.5. Stepping down takes off a whole unit and does not
    // return to 3.0.
    for (const char* step : {"cookMoreBtn", "cookMoreBtn", "cookMoreBtn", "cookMoreBtn", "cookLessBtn"})
        find<gui::Button>(step)->click();
    EXPECT_EQ(amount->getText(), "Amount: 2.5");
    find<gui::Button>("cookStartBtn")->click();
    EXPECT_EQ(cook->action.actionState, ACTION_COOKING);
    // The target is the campsite's id, not its index or the member's.
    EXPECT_EQ(cook->action.actionTarget, 4);
    EXPECT_EQ(cook->action.actionParameter, 1) << "the recipe of cooked meat";
    EXPECT_EQ(double(cook->action.actionAmount), 2.5);
    EXPECT_EQ(countWindows("cookWnd"), 0) << "cooking closes the window";
}

TEST_F(ControllerWindowsTest, TheCookingWindowChoosesAmongTheFoodsAndClosesWithItsButton) {
    Camp* camp = addCamp(4);
    camp->inventory.addItem(createInventoryItem(45, 0, 0, 0.5, 100.0));
    camp->inventory.addItem(createInventoryItem(37, 0, 0, 3.0, 100.0));
    Player* cook = addMember("Ada Stone", 4);
    g.logic->consumeWindows.openCookingWindow(*g.logic);
    // Less than a unit of fish: all of it.
    find<gui::List>("cookFoodList")->selectRow(1);
    // Fish was stored first and so is listed second, at row 1. Its stack of 0.5 is below the usual
    // first amount of 1.0, so the amount starts at the whole stack and asking for more cannot
    // raise it.
    find<gui::Button>("cookMoreBtn")->click();
    EXPECT_EQ(find<gui::Text>("cookAmount")->getText(), "Amount: 0.5");
    find<gui::Button>("cookCloseBtn")->click();
    EXPECT_EQ(countWindows("cookWnd"), 0);
    EXPECT_EQ(cook->action.actionState, ACTION_IDLE) << "closing cooks nothing";
}

// The refused choice comes first on purpose: it must leave the window open with a note and the
// member idle, so that the second choice can be made in the same window.
TEST_F(ControllerWindowsTest, TheUpgradeWindowBuildsTheChosenHousingWithItsWood) {
    Camp* camp = addCamp(4);
    camp->inventory.addItem(createInventoryItem(35, 0, 0, 10.0, 100.0)); // wood
    Player* builder = addMember("Ada Stone", 4);
    g.gui->loadScriptedInterface("campsite_upgrade", true);
    ASSERT_EQ(countWindows("campUpgradeWnd"), 1);
    ASSERT_EQ(rowsOf("campUpgradeWnd").size(), 3u);

    // The large hut wants more wood than the storage holds: nothing is built.
    find<gui::List>("campUpgradeList")->selectRow(2);
    find<gui::Button>("campUpgradeBuildBtn")->click();
    EXPECT_EQ(builder->action.actionState, ACTION_IDLE);
    EXPECT_EQ(countWindows("campUpgradeWnd"), 1);
    EXPECT_FALSE(find<gui::Text>("campUpgradeNote")->getText().empty());

    // The shelter takes its wood and sets the member building.
    find<gui::List>("campUpgradeList")->selectRow(0);
    find<gui::Button>("campUpgradeBuildBtn")->click();
    EXPECT_EQ(builder->action.actionState, ACTION_BUILDING_HOUSING);
    EXPECT_EQ(camp->stateWords[stateword::kCampBuilding], 1);
    // Only checks that some wood was taken, so the test does not depend on the shelter's exact
    // price.
    EXPECT_LT(camp->inventory.countItemOfTypeAndParam(35, 0), 10.0);
    EXPECT_EQ(countWindows("campUpgradeWnd"), 0);
}

// Each reason appears as the single row of the food list, where a food would stand. The start
// button must then do nothing, although there is a row that could be selected.
TEST_F(ControllerWindowsTest, TheCookingWindowSaysWhyThereIsNothingToCook) {
    struct Case {
        const char* name;
        int32_t campID;
        bool rawFood;
        const char* row;
    };
    const Case cases[] = {
        {"in no campsite", -1, true, "The selected explorer is at no campsite."},
        {"in a campsite the world does not have", 8, true, "The selected explorer is at no campsite."},
        {"no raw food stored", 4, false, "No raw food is stored here."},
    };
    for (const Case& c : cases) {
        Camp* camp = addCamp(4);
        camp->inventory.addItem(createInventoryItem(c.rawFood ? 37 : 26, 0, 0, 2.0, 100.0));
        Player* member = addMember("Bram Hill", c.campID);
        g.logic->consumeWindows.openCookingWindow(*g.logic);
        EXPECT_EQ(rowsOf("cookWnd"), std::vector<std::string>{c.row}) << c.name;
        find<gui::Button>("cookStartBtn")->click();
        EXPECT_EQ(member->action.actionState, ACTION_IDLE) << c.name;
        EXPECT_EQ(countWindows("cookWnd"), 1) << c.name << ": nothing to cook keeps the window";
        find<gui::Button>("cookCloseBtn")->click();
        frame();
        for (Player* gone : g.party->members) delete gone;
        g.party->members.clear();
        // The next case adds a campsite with id 4 again, so the world is emptied to keep a single
        // one with that id.
        g.world->clear(true);
    }
}

// The flag is set before sailing out, since it decides whether the question comes up. No
// transition may be running yet: the departure waits for the answer.
TEST_F(ControllerWindowsTest, WithAPilotAboardSailingOutAsksFirst) {
    g.varStore = new VarStore(&g);
    g.varStore->setBool("durazi_hired", true);
    g.logic->departure.sailOut(*g.logic);
    EXPECT_EQ(countWindows("sailOutWnd"), 1);
    EXPECT_FALSE(gui->transitionActive);
}

// The check must find the window by its id beside another one, but only among the direct children
// of the state's root.
TEST_F(ControllerWindowsTest, TheInventoryWindowIsOpenOnlyAsAWindowOfTheRoot) {
    EXPECT_FALSE(g.logic->isInventoryWindowOpen());
    addWindow(g.state, hash("someWnd"));
    addWindow(g.state, hash("invWnd"));
    EXPECT_TRUE(g.logic->isInventoryWindowOpen());
    root(g.state)->removeChildren();
    // Deeper in the tree it is not the inventory window.
    gui::Window* other = addWindow(g.state, hash("someWnd"));
    // The nested window has the same id and type as the real one, so only its depth in the tree
    // can make the answer false.
    auto* nested = new gui::Window(&g, 0, 0, 10, 10);
    nested->id = hash("invWnd");
    other->addWidget(nested);
    EXPECT_FALSE(g.logic->isInventoryWindowOpen());
}

} // namespace
