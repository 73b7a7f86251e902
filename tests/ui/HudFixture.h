#pragma once
// The GUI with a script state, a logic that can fill menus, a town and a sea that remember being
// entered, and texts that read as their keys: for building and laying out the HUD.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiScriptFixture.h"
#include "core/Helpers.h"
#include "core/text/Localization.h"
#include "gui/lists/Menu.h"
#include "map/party/Player.h"
#include "sea/Overworld.h"
#include "towns/Town.h"

namespace guitest {

// Every key reads as itself unless the test gave it a text.
struct KeyLocalization : game::Localization {
    using Localization::Localization;
    std::map<std::string, std::string> texts;
    std::string getTranslation(const std::string& key) override {
        auto found = texts.find(key);
        return found == texts.end() ? key : found->second;
    }
};

// Fills every menu it is asked for with one entry, when the test set one.
struct MenuFillingLogic : CountingLogic {
    using CountingLogic::CountingLogic;
    std::string entry;
    std::vector<int> filled;
    void populateMenu(gui::Menu* menu) override {
        filled.push_back(menu->id);
        menu->removeAllItems();
        if (!entry.empty()) menu->addItem(entry, 0, 0);
    }
};

struct EnteredTown : game::Town {
    using Town::Town;
    std::vector<int> entered;
    void enterTown(int index) override { entered.push_back(index); }
};

struct EnteredSea : game::Overworld {
    using Overworld::Overworld;
    std::vector<std::pair<int, int>> entered;
    void enter(int kind, int town) override { entered.push_back({kind, town}); }
};

class HudTest : public GuiScriptTest {
protected:
    void SetUp() override {
        GuiScriptTest::SetUp();
        delete g.logic;
        g.logic = logic = menus = new MenuFillingLogic(&g);
        g.localization = words = new KeyLocalization(&g);
        words->texts["format_inv_empty_space"] = "%.1f u.";
        // The English table, where a translated format that does not fit falls back to. It is
        // read once per process, so every HUD test offers the same one.
        const std::filesystem::path english = std::filesystem::path("data") / "localization" / "en";
        std::filesystem::create_directories(world.dir.path() / english);
        std::filesystem::copy_file(std::filesystem::path(testsupport::sourceDir()) / english / "strings.dat",
                                   world.dir.path() / english / "strings.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        g.townState = town = new EnteredTown(&g);
        g.overworld = sea = new EnteredSea(&g);
        context.set(&g);
    }

    // Another UI scale; the fonts follow it.
    void useScale(int s) {
        game::setScaleFactor(s);
        g.fonts->reloadFonts();
    }
    void build(int state, unsigned W = 1280, unsigned H = 720) {
        g.state = state;
        gui->screenSizeWithoutWindow = sf::Vector2u(W, H);
        gui->buildHUD();
    }
    // A party of one selected member, named and with a strength.
    game::Player* addMember(const char* name, uint8_t strength = 3) {
        game::Player* member = g.party->addMember(0);
        member->params->setName(name);
        member->params->attributes[0] = strength;
        return member;
    }
    template <class T = gui::Widget>
    T* inPanel(gui::Widget* panel, int id) {
        return dynamic_cast<T*>(panel->getWidgetWithID(id, false));
    }
    static sf::IntRect rectOf(const gui::Widget* w) {
        return sf::IntRect(w->x + w->offsetX, w->y + w->offsetY, w->width, w->height);
    }

    MenuFillingLogic* menus = nullptr;
    KeyLocalization* words = nullptr;
    EnteredTown* town = nullptr;
    EnteredSea* sea = nullptr;
    testsupport::GlobalContextScope context;
};

} // namespace guitest
