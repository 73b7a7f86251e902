// The sailing panel's gauges and labels (built once, again after a HUD rebuild, each piece where
// the layout puts it at scales 1 and 2), the supply gauges against the lead vessel's type, and
// the texts the overworld supplies by id.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>
#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "GlobalContextScope.h"
#include "SeaGame.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/Contrast.h"
#include "core/media/SpriteManager.h"
#include "core/text/CheckedFormat.h"
#include "core/text/Localization.h"
#include "gui/text/Text.h"
#include "script/ScriptHost.h"
#include "gui/controls/ValueBar.h"
#include "ui/GUI.h"

namespace {

using namespace game;

constexpr int kMeatItem = 37, kBerryItem = 40, kWaterItem = 24; // item types: meat, berries, fresh water

class SailingPanel : public seatest::SeaGame {
protected:
    // The English texts are read once per program: from the source tree's table.
    static void SetUpTestSuite() {
        testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
        englishText("format_fleet_cargo");
    }
    gui::Widget* root() { return g.gui->getRootWidget(STATE_OVERWORLD); }
    // The root's texts with this content.
    std::vector<gui::Text*> textsSaying(const std::string& content) {
        std::vector<gui::Text*> found;
        for (gui::Widget* child : root()->children)
            if (auto* text = dynamic_cast<gui::Text*>(child); text && text->getText() == content) found.push_back(text);
        return found;
    }
    int valueBarCount() {
        int count = 0;
        for (gui::Widget* child : root()->children) count += dynamic_cast<gui::ValueBar*>(child) != nullptr;
        return count;
    }
};

TEST_F(SailingPanel, BuiltOnceAcrossSailingOutAndAnewAfterAHudRebuild) {
    addVessel(1);
    sea.enter(OVERWORLD_ENTER_FROM_TOWN, 0);
    sea.enter(OVERWORLD_ENTER_FROM_TOWN, 2);
    EXPECT_EQ(valueBarCount(), 4);
    EXPECT_EQ(textsSaying("Food").size(), 1u);
    EXPECT_EQ(textsSaying("Morale").size(), 1u);

    // The HUD rebuild empties the state's root; the kind-3 enter builds the panel again.
    root()->removeChildren();
    sea.enter(OVERWORLD_ENTER_HUD_REBUILT, -1);
    EXPECT_TRUE(sea.panelBuilt);
    EXPECT_EQ(valueBarCount(), 4);
    EXPECT_EQ(textsSaying("Crew health").size(), 1u);
    EXPECT_NE(sea.foodGauge, nullptr);

    // Back from the main menu the panel is forgotten and built at the next enter.
    sea.clear(true);
    EXPECT_FALSE(sea.panelBuilt);
    root()->removeChildren();
    sea.enter(OVERWORLD_ENTER_FROM_TOWN, 0);
    EXPECT_EQ(valueBarCount(), 4);
}

// Each label and gauge where the layout puts it, and the gauges drawn as bars of their value.
class SailingPanelScales : public SailingPanel, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override { setScaleFactor(1); }
};

TEST_P(SailingPanelScales, EveryPieceStandsAtItsPlace) {
    const int s = GetParam();
    setScaleFactor(s);
    g.gui->screenSizeWithoutWindow = sf::Vector2u(unsigned(640 * s), unsigned(480 * s));
    sea.enter(OVERWORLD_ENTER_LOADED, -1);
    const int C = int(g.gui->getScreenSize().x) / 2;

    struct Label {
        const char* text;
        int x, y, align;
    };
    const Label labels[] = {{"Food", C - 140 * s, 38 * s, gui::TEXT_ALIGN_LEFT},
                            {"Crew health", C - 140 * s, 54 * s, gui::TEXT_ALIGN_LEFT},
                            {"Water", C + 112 * s, 38 * s, gui::TEXT_ALIGN_RIGHT},
                            {"Morale", C + 112 * s, 54 * s, gui::TEXT_ALIGN_RIGHT}};
    for (const Label& label : labels) {
        const std::vector<gui::Text*> found = textsSaying(label.text);
        ASSERT_EQ(found.size(), 1u) << label.text;
        const gui::Text& text = *found[0];
        EXPECT_EQ(text.getAbsolutePosition(), sf::Vector2i(label.x, label.y)) << label.text;
        EXPECT_EQ(text.width, 30 * s) << label.text;
        EXPECT_EQ(text.height, 12 * s) << label.text;
        EXPECT_EQ(text.hAlign, label.align) << label.text;
        EXPECT_EQ(text.fontIndex, 5) << label.text;
        EXPECT_EQ(text.colorIndex, 0) << label.text;
        EXPECT_EQ(text.getID(), -1) << label.text;
    }

    struct Gauge {
        gui::ValueBar* bar;
        int x, y;
        double value;
    };
    const Gauge gauges[] = {{sea.foodGauge, C - 142 * s, 48 * s, 65.0},
                            {sea.waterGauge, C, 48 * s, 45.0},
                            {sea.crewHealthGauge, C - 142 * s, 63 * s, 90.0},
                            {sea.moraleGauge, C, 63 * s, 85.0}};
    for (const Gauge& gauge : gauges) {
        ASSERT_NE(gauge.bar, nullptr);
        EXPECT_EQ(gauge.bar->getAbsolutePosition(), sf::Vector2i(gauge.x, gauge.y));
        EXPECT_EQ(gauge.bar->width, 143 * s);
        EXPECT_EQ(gauge.bar->maxValue, 100.0);
        EXPECT_EQ(gauge.bar->currentValue, gauge.value);
        // On the dark round the porthole, in the palette's entry that stands out most from it.
        EXPECT_EQ(gauge.bar->backdropIndex, 3);
        const Palette* colours =
            g.spriteManager->palette(g.spriteManager->shownPalette(g.spriteManager->currentPalette()));
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(gauge.bar->colorIndex, game::mostContrastingEntry(*colours, 3));
        EXPECT_FALSE(gauge.bar->drawFrame);

        // Drawn alone: the fill covers exactly the rectangle of its share of the bar.
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(unsigned(C * 2), unsigned(80 * s)));
        canvas.clear(sf::Color::Magenta);
        gauge.bar->draw(canvas, 0.0f);
        canvas.display();
        const sf::Image image = canvas.getTexture().copyToImage();
        const gui::FlatBarLayout layout = gui::flatBarLayout(gauge.x, gauge.y, 143 * s, gauge.value / 100.0, s);
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x)
                if (image.getPixel(x, y) != sf::Color::Magenta) {
                    left = std::min(left, int(x));
                    right = std::max(right, int(x));
                    top = std::min(top, int(y));
                    bottom = std::max(bottom, int(y));
                }
        EXPECT_EQ(left, layout.fill.left);
        EXPECT_EQ(top, layout.fill.top);
        EXPECT_EQ(right + 1, layout.fill.left + layout.fill.width);
        EXPECT_EQ(bottom + 1, layout.fill.top + layout.fill.height);
    }
}

// A player reads a bar by the label above it: in its half of the panel the nearest label whose
// top stands above the bar's fill is the bar's own.
TEST_P(SailingPanelScales, EachGaugeStandsUnderItsOwnLabel) {
    const int s = GetParam();
    setScaleFactor(s);
    g.gui->screenSizeWithoutWindow = sf::Vector2u(unsigned(640 * s), unsigned(480 * s));
    sea.enter(OVERWORLD_ENTER_LOADED, -1);
    const int C = int(g.gui->getScreenSize().x) / 2;
    const std::pair<gui::ValueBar*, const char*> gauges[] = {{sea.foodGauge, "Food"},
                                                              {sea.crewHealthGauge, "Crew health"},
                                                              {sea.waterGauge, "Water"},
                                                              {sea.moraleGauge, "Morale"}};
    for (const auto& [bar, own] : gauges) {
        ASSERT_NE(bar, nullptr) << own;
        const bool leftHalf = bar->getAbsolutePosition().x < C;
        const int fillTop = gui::flatBarLayout(bar->getAbsolutePosition().x, bar->getAbsolutePosition().y, bar->width,
                                               1.0, s).fill.top;
        std::string nearest;
        int nearestTop = INT_MIN;
        for (const char* label : {"Food", "Crew health", "Water", "Morale"}) {
            const std::vector<gui::Text*> found = textsSaying(label);
            ASSERT_EQ(found.size(), 1u) << label;
            const sf::Vector2i at = found[0]->getAbsolutePosition();
            if ((at.x < C) != leftHalf || at.y >= fillTop || at.y <= nearestTop) continue;
            nearest = label;
            nearestTop = at.y;
        }
        EXPECT_EQ(nearest, own) << "the bar of " << own << " at scale " << s;
    }
}

// The speed figure and its unit against the journal button: apart at every window size and scale
// the options offer, the button whole on the screen; where they never meet the button keeps its
// place low at the screen's left, where lowering clears the figure it stands lower, and where
// even that cannot (800 x 600 at scale 2) it stands on the map button, clear of it and of the
// figure's dial.
TEST_F(SailingPanel, TheSpeedFigureAndTheJournalButtonStandApart) {
    enum Place { USUAL, LOWERED, ON_MAP_BUTTON };
    struct Case {
        unsigned width, height;
        int scale;
        Place place;
    } const cases[] = {{800, 720, 2, LOWERED},  {800, 720, 1, USUAL},    {1280, 720, 2, USUAL},
                       {1280, 720, 1, USUAL},   {1024, 768, 2, USUAL},   {1024, 768, 1, USUAL},
                       {800, 600, 1, USUAL},    {800, 600, 2, ON_MAP_BUTTON}, {1280, 768, 2, USUAL},
                       {1280, 800, 2, USUAL},   {1440, 900, 2, USUAL},   {1920, 1080, 2, USUAL},
                       {1920, 1080, 3, USUAL}};
    bool built = false;
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " at scale " +
                                 std::to_string(c.scale);
        setScaleFactor(c.scale);
        g.gui->screenSizeWithoutWindow = sf::Vector2u(c.width, c.height);
        if (built) root()->removeChildren();
        sea.enter(built ? OVERWORLD_ENTER_HUD_REBUILT : OVERWORLD_ENTER_LOADED, -1);
        built = true;
        ASSERT_TRUE(sea.speedText && sea.speedUnitText && sea.journalButton && sea.mapButton) << name;
        const auto placeOf = [](const gui::Widget* w) {
            const sf::Vector2i at = w->getAbsolutePosition();
            return sf::IntRect(at.x, at.y, w->getWidth(), w->getHeight());
        };
        const sf::IntRect journal = placeOf(sea.journalButton);
        const int s = c.scale, W = int(c.width), H = int(c.height);
        EXPECT_FALSE(journal.intersects(placeOf(sea.speedText))) << name;
        EXPECT_FALSE(journal.intersects(placeOf(sea.speedUnitText))) << name;
        EXPECT_GE(journal.left, 0) << name;
        EXPECT_GE(journal.top, 0) << name;
        EXPECT_LE(journal.top + journal.height, H) << name;
        EXPECT_EQ(journal.width, 75 * s) << name;
        EXPECT_EQ(journal.height, 50 * s) << name;
        switch (c.place) {
        case USUAL:
            EXPECT_EQ(journal.left, 70 * s) << name;
            EXPECT_EQ(journal.top, H - 56 * s) << name;
            break;
        case LOWERED:
            EXPECT_EQ(journal.left, 70 * s) << name;
            EXPECT_GT(journal.top, H - 56 * s) << name;
            break;
        case ON_MAP_BUTTON:
            EXPECT_EQ(journal.left, 6 * s) << name;
            EXPECT_EQ(journal.top + journal.height, H - 83 * s) << name;
            // Where it stands instead it keeps off the map button and the dial too.
            EXPECT_FALSE(journal.intersects(placeOf(sea.mapButton))) << name;
            EXPECT_FALSE(journal.intersects(Overworld::speedDialPlace(W, H, s))) << name;
            break;
        }
        // The figure keeps its own place, inside its dial.
        EXPECT_EQ(placeOf(sea.speedText), sf::IntRect(W / 2 - 106 * s, H / 2 + 113 * s, 20 * s, 10 * s)) << name;
        const sf::IntRect dial = Overworld::speedDialPlace(W, H, s), figure = Overworld::speedFigurePlace(W, H, s);
        EXPECT_TRUE(dial.contains(figure.left, figure.top)) << name;
        EXPECT_TRUE(dial.contains(figure.left + figure.width - 1, figure.top + figure.height - 1)) << name;
    }
    setScaleFactor(1);
}

INSTANTIATE_TEST_SUITE_P(Scales, SailingPanelScales, ::testing::Values(1, 2));

TEST_F(SailingPanel, SupplyGaugesFollowTheLeadVesselsCargoAndType) {
    Ship* vessel = addVessel(3);
    vessel->vesselType = 0;
    addShip(200.0f, 200.0f, 0.0f);
    sea.enter(OVERWORLD_ENTER_LOADED, -1);
    const SVesselType& type = VesselTypes[0];
    ASSERT_EQ(type.drinkCapacity, 300.0);
    ASSERT_EQ(type.foodCapacity, 200.0);

    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> cargo;
        double food, water;
    };
    const Case cases[] = {
        {"drink beyond the capacity stands full", {{kWaterItem, 400.0}, {kMeatItem, 150.0}}, 150.0, 300.0},
        {"food stacks sum", {{kMeatItem, 20.0}, {kBerryItem, 12.5}, {kWaterItem, 30.0}}, 32.5, 30.0},
        {"nothing aboard", {}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        vessel->inventory.clear();
        for (const auto& [type, amount] : c.cargo) stock(vessel, type, amount);
        sea.updateSupplyGauges();
        EXPECT_EQ(sea.foodGauge->maxValue, 200.0) << c.what;
        EXPECT_EQ(sea.waterGauge->maxValue, 300.0) << c.what;
        EXPECT_DOUBLE_EQ(sea.foodGauge->currentValue, c.food) << c.what;
        EXPECT_DOUBLE_EQ(sea.waterGauge->currentValue, c.water) << c.what;
        // Crew health and morale never move.
        EXPECT_EQ(sea.crewHealthGauge->currentValue, 90.0) << c.what;
        EXPECT_EQ(sea.crewHealthGauge->maxValue, 100.0) << c.what;
        EXPECT_EQ(sea.moraleGauge->currentValue, 85.0) << c.what;
        EXPECT_EQ(sea.moraleGauge->maxValue, 100.0) << c.what;
    }

    // A frame keeps them current too.
    vessel->inventory.clear();
    stock(vessel, kWaterItem, 90.0);
    sea.onUpdate(0.0f);
    EXPECT_DOUBLE_EQ(sea.waterGauge->currentValue, 90.0);
}

TEST_F(SailingPanel, WithoutALeadVesselOfAKnownTypeTheGaugesStayAsTheyAre) {
    Ship* vessel = addVessel(1);
    stock(vessel, kWaterItem, 250.0);
    addShip(200.0f, 200.0f, 0.0f);
    sea.enter(OVERWORLD_ENTER_LOADED, -1);

    struct Case {
        const char* what;
        int type;
        int vesselIndex;
        bool withShip;
    };
    const Case cases[] = {{"type never set", -1, 0, true},
                          {"type past the table", int(VESSEL_TYPE_COUNT), 0, true},
                          {"vessel index past the list", 0, 5, true},
                          {"vessel index below 0", 0, -1, true},
                          {"no ship", 0, 0, false}};
    for (const Case& c : cases) {
        vessel->vesselType = c.type;
        sea.ships.clear();
        if (c.withShip) addShip(200.0f, 200.0f, 0.0f, 0.0f, c.vesselIndex);
        sea.foodGauge->maxValue = sea.waterGauge->maxValue = 100.0;
        sea.foodGauge->currentValue = 65.0;
        sea.waterGauge->currentValue = 45.0;
        sea.updateSupplyGauges();
        EXPECT_EQ(sea.waterGauge->maxValue, 100.0) << c.what;
        EXPECT_EQ(sea.waterGauge->currentValue, 45.0) << c.what;
        EXPECT_EQ(sea.foodGauge->currentValue, 65.0) << c.what;
    }
}

// Every key reads as itself but the cargo line, which reads `cargo`.
class KeyNames : public Localization {
public:
    KeyNames(Game* game, std::string cargo) : Localization(game), cargo(std::move(cargo)) {}
    std::string getTranslation(const std::string& key) override { return key == "format_fleet_cargo" ? cargo : key; }
    std::string cargo;
};

TEST_F(SailingPanel, TextsBySourceIdShowTheLeadShipAndTheCalendar) {
    KeyNames keys(&g, "Hold %d");
    struct Lend { // the game gets its own table back, whatever happens
        Game& g;
        Localization* own;
        ~Lend() { g.localization = own; }
    } lend{g, g.localization};
    g.localization = &keys;
    testsupport::GlobalContextScope context(&g);
    Ship* vessel = addVessel(3);
    vessel->vesselType = 0;
    vessel->state.sailed = 12.34f;
    stock(vessel, kWaterItem, 10.0);
    stock(vessel, kMeatItem, 7.0);
    const double weight = vessel->inventory.getTotalWeight();
    SShipRepresentation& lead = addShip(200.0f, 200.0f, 0.0f);
    g.season = 2;
    g.turn = 41;
    g.year = 1503;
    const std::string autumn = SeasonKeys[2];
    const std::string cargoLine = "Hold " + std::to_string(int(weight));
    ASSERT_GT(int(weight), 0);

    struct Case {
        const char* what;
        int id;
        float heading;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"357.5 wraps to 0", 67, 357.5f, "000"},
        {"6.5 reads 9", 67, 6.5f, "009"},
        {"96.9 reads 99", 67, 96.9f, "099"},
        {"97 reads 100", 67, 97.0f, "100"},
        {"357 reaches exactly 360, which stays", 67, 357.0f, "360"},
        {"-3 reaches 0", 67, -3.0f, "000"},
        {"a heading far past a turn", 67, 725.0f, "008"},
        {"337.4 is north-west", 68, 337.4f, "ordinal_north_west_short"},
        {"337.5 wraps to north", 68, 337.5f, "cardinal_north_short"},
        {"22.5 is north-east", 68, 22.5f, "ordinal_north_east_short"},
        {"a turn and a half west", 68, -450.0f, "cardinal_west_short"},
        {"south", 68, 180.0f, "cardinal_south_short"},
        {"the lead vessel's sailed distance", 69, 0.0f, "12.3"},
        {"the cargo's whole weight", 70, 0.0f, cargoLine},
        {"the members aboard", 71, 0.0f, "3"},
        {"season, turn + 1 and year", 98, 0.0f, autumn + ", t. 42, 1503"},
        {"an id of nobody's", 66, 0.0f, "untouched"},
    };
    for (const Case& c : cases) {
        lead.heading = c.heading;
        gui::Text text(&g, 0, 0, 50, 10);
        text.id = c.id;
        text.setText("untouched", 0);
        sea.updateText(&text);
        EXPECT_EQ(text.getText(), c.expected) << c.what;
    }

    // A translated cargo line that does not fit the number falls back to the English one.
    {
        keys.cargo = "Cargo %s of %d";
        gui::Text text(&g, 0, 0, 50, 10);
        text.id = 70;
        sea.updateText(&text);
        ASSERT_NE(englishText("format_fleet_cargo"), "");
        EXPECT_EQ(text.getText(), formatChecked(englishText("format_fleet_cargo"), "", "d", int(weight)));
        EXPECT_NE(text.getText().find(std::to_string(int(weight))), std::string::npos);
    }

    // No widget to fill: nothing happens.
    sea.updateText(nullptr);

    // Without a lead ship the texts that need it stay.
    sea.ships.clear();
    for (int id : {67, 68, 69, 70, 71}) {
        gui::Text text(&g, 0, 0, 50, 10);
        text.id = id;
        text.setText("untouched", 0);
        sea.updateText(&text);
        EXPECT_EQ(text.getText(), "untouched") << id;
    }
}

} // namespace

// A script may empty the root the sailing panel stands in; the panel's pointers learn that their
// widgets went, and the frames at sea go on without them.
TEST_F(SailingPanel, AScriptThatEmptiesTheRootLeavesTheSeaWithoutDanglingWidgets) {
    addVessel(1);
    addShip(200.0f, 200.0f, 0.0f, 10.0f, 0);
    sea.enter(OVERWORLD_ENTER_FROM_TOWN, 0);
    ASSERT_NE(sea.speedText, nullptr);
    ASSERT_NE(sea.foodGauge, nullptr);
    if (!g.luaHandler) g.luaHandler = new ScriptHost(&g);
    g.luaState = luaL_newstate();
    g.luaHandler->registerBindings(g.luaState);
    ASSERT_EQ(luaL_dostring(g.luaState, "LuaWidget(LuaGUI(gGUI).getRootWidget()).removeChildren()"), LUA_OK)
        << lua_tostring(g.luaState, -1);
    ASSERT_EQ(root()->children.size(), 0u);
    for (const void* pointer : {static_cast<const void*>(sea.speedText), static_cast<const void*>(sea.speedUnitText),
                                static_cast<const void*>(sea.vesselNameText), static_cast<const void*>(sea.seasonText),
                                static_cast<const void*>(sea.landButton), static_cast<const void*>(sea.mapButton),
                                static_cast<const void*>(sea.journalButton), static_cast<const void*>(sea.foodGauge),
                                static_cast<const void*>(sea.waterGauge), static_cast<const void*>(sea.crewHealthGauge),
                                static_cast<const void*>(sea.moraleGauge)})
        EXPECT_EQ(pointer, nullptr);
    // The frame writes the speed, the vessel's name, the season and the gauges.
    testsupport::captureStdout([&] {
        sea.onUpdate(0.5f);
        sea.updateSupplyGauges();
    });
}
