// The load, save and new-save windows in a running game with every subsystem, driven through
// xdotool. The menus that open these windows are not built yet, so the demo opens them through
// the GUI calls themselves: the save window at start, the save window again on F5 and the load
// window on F9. It reports on standard output what a driving script needs to find and check:
//   (demo) opened NAME x y w h          a window appeared (and each named widget: "(demo) widget")
//   (demo) row LIST i TITLE             the rows of an opened list
//   (demo) closed NAME                  a window went
//   (demo) chosen NAME                  the chosen save name changed
//   (demo) played on                    the typed save was written; the demo's values change
//   (demo) loaded marker M turn T year Y   then a load brought other values back
//   (demo) message TEXT                 a message window appeared with the text (wrapped lines
//                                       joined by spaces), its button as "(demo) widget messageOkay"
//   (demo) closed message               a message window went
//   (demo) values marker M turn T year Y   the demo's values, on F10
// The saves folder holds "older" and "damaged", a copy of "older" whose game.sav is cut short
// inside the party, as a player might be handed it.
// With "show NAME" it only opens one of the four windows (load_game, save_game, save_game_new,
// addskill), for screenshots.
//   save_demo SCALE flow|show [NAME] [SECONDS]
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "GuiDemo.h"
#include "HeadlessGame.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/persistence/SaveGames.h"
#include "core/persistence/VarStore.h"
#include "core/text/Localization.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"
#include "world/sectors/SectorTileBuilder.h"
#include "map/party/Player.h"

namespace {

const char* const kWindows[] = {"saveWnd", "saveWndNew", "loadWnd", "addSkillWnd"};
const char* const kWidgets[] = {"saveWndList", "saveWndSaveBtn", "saveWndCancelBtn", "saveWndInput", "newSaveConfirm",
                                "newSaveCancel", "loadWndList", "loadWndLoadBtn", "loadWndCancelBtn", "noSavesTxt",
                                "addSkillList", "addSkillBtn", "xAddSkill", "desc"};

void printRect(const char* what, const char* name, const gui::Widget* widget) {
    const sf::Vector2i at = widget->getAbsolutePosition();
    std::printf("(demo) %s %s %d %d %d %d\n", what, name, at.x, at.y, widget->width, widget->height);
}

// Prints the windows that appeared or went since the last frame, and the chosen save name.
class WindowWatcher {
public:
    explicit WindowWatcher(game::Game& g) : g(g) {}

    void look() {
        gui::Widget* root = g.gui->getRootWidget(-1);
        for (const char* name : kWindows) {
            gui::Widget* window = root->getWidgetWithID(game::hash(name), false);
            if (window == shown[name]) continue;
            if (shown[name]) std::printf("(demo) closed %s\n", name);
            shown[name] = window;
            if (window) describe(name, window);
        }
        if (g.gui->selectedSaveName != chosen) {
            chosen = g.gui->selectedSaveName;
            std::printf("(demo) chosen %s\n", chosen.c_str());
        }
        std::set<gui::Widget*> messages;
        for (gui::Widget* child : g.gui->getRootWidget(game::GUI_ROOT_GLOBAL)->children) {
            // Reported once shown: a message window waits a moment before it appears.
            if (child->type != gui::WIDGET_WINDOW || child->userInts[3] != game::WINDOW_MODE_INFO || !child->visible)
                continue;
            messages.insert(child);
            if (shownMessages.count(child)) continue;
            for (const gui::Widget* part : child->children) {
                if (const auto* text = dynamic_cast<const gui::Text*>(part)) {
                    std::string line = text->text;
                    for (char& c : line)
                        if (c == '\n') c = ' ';
                    std::printf("(demo) message %s\n", line.c_str());
                }
            }
            for (const gui::Widget* part : child->children)
                if (dynamic_cast<const gui::Button*>(part)) printRect("widget", "messageOkay", part);
        }
        for (gui::Widget* gone : shownMessages)
            if (!messages.count(gone)) std::printf("(demo) closed message\n");
        shownMessages.swap(messages);
        std::fflush(stdout);
    }

private:
    void describe(const char* name, gui::Widget* window) {
        printRect("opened", name, window);
        for (const char* widgetName : kWidgets) {
            gui::Widget* widget = window->getWidgetWithID(game::hash(widgetName), true);
            if (!widget) continue;
            printRect("widget", widgetName, widget);
            auto* list = dynamic_cast<gui::List*>(widget);
            if (!list || !list->getDataSource()) continue;
            std::printf("(demo) rowheight %s %d\n", widgetName, list->rowHeight * game::scaleFactor());
            for (int i = 0; i < list->getDataSource()->countItems(); ++i)
                std::printf("(demo) row %s %d %s\n", widgetName, i, list->getDataSource()->getItemAtIndex(i)->title.c_str());
        }
    }

    game::Game& g;
    std::map<std::string, gui::Widget*> shown;
    std::set<gui::Widget*> shownMessages;
    std::string chosen;
};

// F5 opens the save window and F9 the load window, standing in for the game's menus.
struct MenuKeys : game::SystemEventReceiver {
    explicit MenuKeys(game::Game& g) : g(g) {}
    bool onEventSystem(const sf::Event& event) override {
        if (event.type != sf::Event::KeyPressed) return true;
        if (event.key.code == sf::Keyboard::F5) g.gui->showSaveWindow();
        if (event.key.code == sf::Keyboard::F9) g.gui->showLoadWindow();
        if (event.key.code == sf::Keyboard::F10)
            std::printf("(demo) values marker %d turn %d year %d\n", g.varStore->getInt("demoMarker"), g.turn, g.year);
        return true;
    }
    game::Game& g;
};

} // namespace

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    const bool flow = argc <= 2 || std::strcmp(argv[2], "flow") == 0;
    const std::string layout = !flow && argc > 3 ? argv[3] : "";
    const float seconds = argc > (flow ? 3 : 4) ? static_cast<float>(std::atof(argv[flow ? 3 : 4])) : 60.0f;
    game::setScaleFactor(scale);
    game::Game g;
    setUpGuiDemo(g, "Derorariv saves", 400 * scale, 250 * scale, true);
    testsupport::addMissingSubsystems(g);
    game::setGlobalContext(&g);
    g.localization->setLanguage("en");

    WindowWatcher watcher(g);
    MenuKeys keys(g);
    g.systemReceivers.push_back(&keys);

    if (flow) {
        // An older save to choose past, holding other values than the game saved later.
        g.varStore->setInt("demoMarker", 7);
        g.turn = 3;
        g.year = 1490;
        // A load refuses a world of no size, and a save holds the image of every sector its
        // world is shown from: here open water in each.
        g.world->setWorldSize(256, 256);
        std::filesystem::create_directories(game::getScratchDir());
        sf::Image water;
        water.create(game::kSectorImageWidth, game::kSectorImageHeight, sf::Color(0, 0, 0, 255));
        for (int sy = 0; sy < 256 / game::kSectorSize; ++sy)
            for (int sx = 0; sx < 256 / game::kSectorSize; ++sx)
                if (!water.saveToFile(game::getScratchDir() + "/m_" + std::to_string(sx) + "_" + std::to_string(sy) + ".png"))
                    return 1;
        if (!g.saveGame("older")) return 1;
        // The same save with its game.sav cut short inside the party.
        namespace fs = std::filesystem;
        const fs::path copy = "data/damaged_copy";
        fs::remove_all(copy);
        fs::copy(game::getScratchDir(), copy);
        fs::resize_file(copy / "game.sav", 700);
        const bool packed = game::packFolder(copy.string(), "data/savegames/damaged.sav");
        fs::remove_all(copy);
        if (!packed) return 1;
        g.varStore->setInt("demoMarker", 41);
        g.turn = 17;
        g.year = 1502;
        g.gui->selectedSaveName.clear();
        g.gui->showSaveWindow();
        // What is played after saving must not survive the load; a load shows as other values.
        bool saved = false, loaded = false;
        runGuiDemoLoop(g, seconds, g.spriteManager->paletteColor(3), [&] {
            watcher.look();
            if (!saved && g.gui->selectedSaveName != "" && g.gui->selectedSaveName != "older" &&
                !g.gui->getRootWidget(-1)->getWidgetWithID(game::hash("saveWnd"), false)) {
                saved = true;
                g.varStore->setInt("demoMarker", 99);
                g.turn = 40;
                g.year = 1510;
                std::printf("(demo) played on\n");
            } else if (saved && !loaded && (g.varStore->getInt("demoMarker") != 99 || g.turn != 40)) {
                loaded = true;
                std::printf("(demo) loaded marker %d turn %d year %d\n", g.varStore->getInt("demoMarker"), g.turn,
                            g.year);
            }
            std::fflush(stdout);
        });
    } else {
        game::Player* member = g.party->addMember(0);
        for (int skill = 1; skill < static_cast<int>(game::SKILL_KEY_COUNT); ++skill)
            member->params->learnableSkills[skill - 1] = static_cast<uint8_t>(skill);
        member->params->learnedSkills[0] = 2;
        g.saveGame("harbour");
        g.saveGame("Northern_Lighthouse_24");
        if (layout == "load_game") g.gui->showLoadWindow();
        else if (layout == "save_game") g.gui->showSaveWindow();
        else if (layout == "save_game_new") g.gui->showNewSaveWindow();
        else if (layout == "addskill") g.gui->showAddSkillWindow();
        else if (layout == "load_game_empty") {
            std::remove("data/savegames/harbour.sav");
            std::remove("data/savegames/Northern_Lighthouse_24.sav");
            g.gui->showLoadWindow();
        }
        runGuiDemoLoop(g, seconds, g.spriteManager->paletteColor(3), [&] { watcher.look(); });
    }
    return 0;
}
