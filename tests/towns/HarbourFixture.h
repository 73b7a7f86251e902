/*
 * The fixture's constructor copies three window layouts into a temporary data folder, swaps the
 * headless game's GUI and town for recording subclasses, loads the strings and sets the game as
 * the global context, so a test body starts in town 2. A test then calls the town's own methods
 * and reads what the two recorders collected, or looks up widgets by the hash of their names.
 * Helpers add members, vessels and goods while capturing what the game prints.
 */
#pragma once
// A headless game in a town with the harbour's layouts and the English texts, whose GUI keeps
// the information messages and the screen transitions it is asked for.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "MessageGui.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/text/Localization.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "towns/Town.h"
#include "towns/harbour/Travel.h"

namespace harbourtest {

class RecordingGui : public testsupport::MessageGui {
public:
    using MessageGui::MessageGui;
    // Nothing is forwarded to the base, so no transition runs; a test compares the kept id with
    // the hash of the callback it expects.
    void doScreenTransition(int type, float delay, int callbackId, float focusX, float focusY) override {
        transitions.push_back(callbackId);
    }
    std::vector<int> transitions;
    std::vector<std::string> keys() const {
        std::vector<std::string> texts;
        for (const auto& message : messages) texts.push_back(message.first);
        return texts;
    }
};

class HarbourTown : public game::Town {
public:
    using Town::Town;
    // Counting replaces the closing itself, so a window opened by a test is still there to inspect
    // after a trip has started.
    void closeTownWindows() override { ++closed; }
    void enterTown(int index) override { entered.push_back(index); }
    void rollHires() override { ++rolled; }
    int closed = 0;
    int rolled = 0;
    std::vector<int> entered;
};

class HarbourFixture : public ::testing::Test {
protected:
    HarbourFixture() : cwd(dir.path()) {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(DERORARIV_SOURCE_DIR) / "data" / "interfaces";
        fs::create_directories(dir.path() / "data" / "interfaces");
        for (const char* name : {"harbour_schedule.gui", "shipwright.gui", "ship_build_complete.gui"})
            fs::copy_file(from / name, dir.path() / "data" / "interfaces" / name);
        gui = headless.replace(g.gui, new RecordingGui(g.interfaceHost()));
        town = headless.replace(g.townState, new HarbourTown(&g));
        testsupport::captureStdout([&] {
            g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr);
        });
        context.set(&g);
        g.state = game::STATE_TOWN;
        town->townIndex = 2;
    }

    game::Player* addMember() {
        game::Player* member = nullptr;
        testsupport::captureStdout([&] { member = g.party->addMember(0); });
        return member;
    }
    game::Ship* addVessel(uint32_t flags = 0) {
        game::Ship* ship = g.party->createShip();
        testsupport::captureStdout([&] { ship->setupGraphics(0); });
        ship->state.flags = flags;
        g.party->vessels.push_back(ship);
        return ship;
    }
    static void give(game::Inventory& inventory, int type, double amount) {
        testsupport::captureStdout(
            [&] { inventory.addItem(game::createInventoryItem(type, 0, 0, amount, 100.0)); });
    }
    // Searches from the newest child back and passes over windows waiting for removal, so a
    // reopened window is found rather than its predecessor.
    gui::Widget* window(const char* name) {
        gui::Widget* root = g.gui->getRootWidget(-1);
        for (auto it = root->children.rbegin(); it != root->children.rend(); ++it)
            if ((*it)->id == game::hash(name) && !(*it)->pendingRemoval) return *it;
        return nullptr;
    }
    // Gives null for a null parent, an unknown name or a widget of another type, so it can be
    // chained onto window() directly.
    template <class W = gui::Widget>
    W* find(gui::Widget* parent, const char* name) {
        return parent ? dynamic_cast<W*>(parent->getWidgetWithID(game::hash(name), true)) : nullptr;
    }
    template <class F>
    void quietly(F body) {
        testsupport::captureStdout(body);
    }

    // Declaration order matters: the folder must exist before cwd is built from its path, and cwd
    // is destroyed before it.
    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd;
    testsupport::HeadlessGame headless;
    game::Game& g = headless.game;
    RecordingGui* gui = nullptr;
    HarbourTown* town = nullptr;
    testsupport::GlobalContextScope context;
};

} // namespace harbourtest
