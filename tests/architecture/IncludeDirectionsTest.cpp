// The include directions of docs/architecture.md, read from the sources themselves, so the map
// stays true as code is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file; // relative to src/
    int line = 0;
    std::string target; // as written between the quotes or angle brackets
};

std::vector<Include> readIncludes(const fs::path& root) {
    std::vector<Include> found;
    const std::regex directive(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string ext = path.extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(path);
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch match;
            if (std::regex_search(text, match, directive))
                found.push_back({fs::relative(path, root).generic_string(), number, match[1].str()});
        }
    }
    return found;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool isLuaHeader(const std::string& target) {
    return target == "lua.hpp" || target == "lua.h" || target == "lauxlib.h" || target == "lualib.h" ||
           target == "luaconf.h";
}

// One rule: files under `from` must not include what `forbidden` says of a target.
struct Rule {
    const char* name;
    const char* from; // folder prefix under src/
    bool (*forbidden)(const std::string& target);
};

bool outsideCore(const std::string& target) {
    // Project headers are written with their folder; everything else is a library's.
    static const char* const kProjectFolders[] = {"app/",  "gui/",   "ui/",         "script/", "bindings/", "map/",
                                                  "world/", "exploration/", "towns/", "sea/", "story/"};
    for (const char* folder : kProjectFolders)
        if (startsWith(target, folder)) return true;
    return false;
}

bool gameUiOrScript(const std::string& target) {
    for (const char* folder : {"ui/", "script/", "bindings/", "map/", "world/", "exploration/", "towns/", "sea/", "story/"})
        if (startsWith(target, folder)) return true;
    return false;
}

bool gameObjectOrAbove(const std::string& target) { return target == "app/Game.h" || gameUiOrScript(target); }

bool controllerOrInterface(const std::string& target) {
    for (const char* folder : {"exploration/", "ui/", "towns/", "sea/", "story/"})
        if (startsWith(target, folder)) return true;
    return false;
}

// The game object, its states and its seams: the composition at the top.
bool gameObject(const std::string& target) { return startsWith(target, "app/"); }

// What the world may not see: anything of app/ (the game object, its states, its seams), the
// scripts, the controllers and the interface.
bool gameOrAboveTheWorld(const std::string& target) {
    return gameObject(target) || startsWith(target, "script/") || startsWith(target, "bindings/") ||
           controllerOrInterface(target);
}

bool worldOrAbove(const std::string& target) { return startsWith(target, "world/") || gameOrAboveTheWorld(target); }

// The window manager itself: a controller reaches the interface through its narrow parts
// (ui/WindowKit.h, ui/HudView.h, ui/ScreenFlow.h, MapNotices) and names its ids in ui/GuiIds.h.
bool windowManager(const std::string& target) { return target == "ui/GUI.h"; }

// The game object itself: a controller that no longer includes it asks its hosts instead.
bool gameHeader(const std::string& target) { return target == "app/Game.h"; }

// The bound classes stand above everything they bind: the script host registers them by a call,
// and nothing includes them but their own folder.
bool binding(const std::string& target) { return startsWith(target, "bindings/"); }

// What the script host may not see: it serves the game through the host the game implements
// (script/ScriptGame.h), below the game object, the controllers and the interface.
bool gameObjectOrController(const std::string& target) { return gameObject(target) || controllerOrInterface(target); }

// What the story may not see: the game object (it asks the game through a host of its own
// folder) and the island's controller, which asks the tutorial and implements the tutorial's
// questions in turn.
bool theGameOrTheIsland(const std::string& target) {
    return target == "app/Game.h" || startsWith(target, "exploration/");
}

const Rule kRules[] = {
    {"the services see nothing but the services", "core/", &outsideCore},
    {"the widget toolkit sees neither the game object, its interface, the scripts nor a subsystem", "gui/",
     &gameObjectOrAbove},
    {"only the script layer talks to Lua", "", &isLuaHeader},
    {"the local map sees neither the world, the game object, the scripts, the controllers, the interface nor the story",
     "map/", &worldOrAbove},
    {"the world sees neither app/, the scripts, the controllers, the interface nor the story", "world/",
     &gameOrAboveTheWorld},
    {"the exploration controller reaches the interface only through its narrow parts", "exploration/", &windowManager},
    {"the towns reach the interface only through its narrow parts", "towns/", &windowManager},
    {"the story reaches the interface only through its narrow parts", "story/", &windowManager},
    {"the sea reaches the interface only through its narrow parts", "sea/", &windowManager},
    {"nothing but the bindings includes a binding", "", &binding},
    {"the states reach the interface only through its narrow parts", "app/states/", &windowManager},
    {"the script host sees neither the game object, its states, the controllers nor the interface", "script/",
     &gameObjectOrController},
    {"the towns reach the game only through their hosts", "towns/", &gameHeader},
    {"the story reaches the game and the island's controller only through hosts of its own", "story/",
     &theGameOrTheIsland},
    {"the interface reaches the game through its host (ui/UiHost.h), never app/", "ui/", &gameObject},
    {"the sea reaches the game only through its host", "sea/", &gameHeader},
};

bool exempt(const Rule& rule, const Include& include) {
    if (&rule == &kRules[2]) return startsWith(include.file, "script/") || startsWith(include.file, "bindings/");
    if (&rule == &kRules[9]) return startsWith(include.file, "bindings/");
    return false;
}

TEST(IncludeDirections, EveryFileFollowsTheMap) {
    const fs::path src = fs::path(DERORARIV_SOURCE_DIR) / "src";
    const std::vector<Include> includes = readIncludes(src);
    ASSERT_GT(includes.size(), 100u) << "no sources found under " << src;
    for (const Rule& rule : kRules) {
        for (const Include& include : includes) {
            if (!startsWith(include.file, rule.from) || exempt(rule, include)) continue;
            EXPECT_FALSE(rule.forbidden(include.target))
                << rule.name << ": src/" << include.file << ":" << include.line << " includes " << include.target;
        }
    }
}

// The rules themselves, on made-up lines, so a rule that matches nothing cannot pass unseen.
TEST(IncludeDirections, RulesCatchWhatTheyName) {
    struct Case {
        int rule;
        const char* target;
        bool forbidden;
    };
    const Case cases[] = {
        {0, "app/Game.h", true},         {0, "ui/GUI.h", true},          {0, "script/ScriptHost.h", true},
        {0, "map/party/Player.h", true},       {0, "app/states/MainMenu.h", true}, {0, "core/Helpers.h", false}, {0, "core/media/SpriteIds.h", false},
        {0, "SFML/Graphics.hpp", false}, {0, "vector", false},           {1, "ui/layouts/FontManager.h", true},
        {1, "script/LuaValues.h", true}, {1, "world/Weather.h", true},    {1, "app/Game.h", true},
        {1, "core/LiveObjects.h", false}, {1, "gui/Widget.h", false}, {2, "lua.hpp", true},
        {2, "lauxlib.h", true},          {2, "SFML/Window.hpp", false},  {1, "core/media/SoundManager.h", false},
        {3, "exploration/Logic.h", true}, {3, "world/WorldInstance.h", true}, {3, "ui/GUI.h", true},
        {3, "towns/Town.h", true},       {3, "story/Tutorial.h", true},  {3, "map/MapHost.h", false},
        {3, "app/Game.h", true},         {3, "app/states/MainMenu.h", true}, {3, "script/ScriptHost.h", true},
        {3, "core/media/SpriteManager.h", false}, {3, "gui/Widget.h", false},     {4, "exploration/Logic.h", true},
        {4, "ui/GUI.h", true},           {4, "sea/Overworld.h", true}, {4, "story/Quests.h", true},
        {4, "map/MapHost.h", false},     {4, "world/Weather.h", false},  {4, "app/Game.h", true},
        {4, "script/ScriptHost.h", true}, {4, "ui/worldmap/WorldMap.h", true},    {4, "core/media/SpriteManager.h", false},
        {4, "gui/Widget.h", false},      {4, "app/SectionSeam.h", true}, {4, "app/states/GameState.h", true},
        {4, "core/SystemEventReceiver.h", false}, {3, "app/SectionSeam.h", true},
        {5, "ui/GUI.h", true},           {5, "ui/WindowKit.h", false},
        {5, "ui/GuiIds.h", false},       {5, "map/MapHost.h", false},    {6, "ui/GUI.h", true},
        {6, "ui/ScreenFlow.h", false},   {7, "ui/GUI.h", true},          {7, "ui/HudView.h", false},
        {8, "ui/GUI.h", true},           {8, "ui/WindowKit.h", false},   {3, "sea/Overworld.h", true},
        {1, "sea/Overworld.h", true},    {0, "sea/Overworld.h", true},   {9, "bindings/GameBindings.h", true},
        {9, "script/ScriptHost.h", false}, {10, "ui/GUI.h", true},      {10, "ui/WindowKit.h", false}, {4, "bindings/WorldBindings.h", true}, {1, "bindings/GuiBindings.h", true},
        {11, "app/Game.h", true},        {11, "app/states/GameState.h", true}, {11, "ui/GUI.h", true},
        {11, "story/Quests.h", true},    {11, "exploration/Logic.h", true}, {11, "towns/Town.h", true},
        {11, "sea/Overworld.h", true},   {11, "script/ScriptGame.h", false}, {11, "core/LiveObjects.h", false},
        {11, "gui/Event.h", false},
        {12, "app/Game.h", true},        {12, "towns/TownHost.h", false}, {12, "world/WorldHost.h", false},
        {13, "app/Game.h", true},        {13, "story/StoryHost.h", false}, {13, "world/WorldHost.h", false},
        {13, "exploration/Logic.h", true}, {13, "exploration/windows/Screens.h", true}, {13, "map/MapHost.h", false},
        {14, "app/Game.h", true},        {14, "app/GameInterfaceHost.h", true}, {14, "app/states/MainMenu.h", true},
        {14, "ui/UiHost.h", false},      {14, "map/party/Party.h", false}, {14, "script/ScriptHost.h", false},
        {15, "app/Game.h", true},        {15, "sea/SeaHost.h", false},   {15, "ui/ScreenFlow.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kRules[c.rule].forbidden(c.target), c.forbidden) << kRules[c.rule].name << ": " << c.target;
}

} // namespace
