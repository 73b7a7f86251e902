// The live texts the controller writes (party panel numbers, calendar, window amounts,
// level-up points, experience, the action line with the status line) and the level-up queue.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "IslandFixture.h"
#include "IslandSaveFixture.h"
#include "LooseTileWorld.h"
#include "PartyMember.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/persistence/SaveGames.h"
#include "core/text/Localization.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/TileTools.h"
#include "exploration/rules/Turns.h"
#include "exploration/windows/LevelUpWindows.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;

namespace {
namespace hudtest {

// Item type numbers as the item table knows them. The value or weight noted beside each is what
// the expected texts rest on: 3.0 units of bread at 0.2 must read "Weight: 0.6", and the sword's 7
// is the text of the first hand. A change in the table's data changes these expectations too.
constexpr int kSword = 11;      // value 7
constexpr int kDagger = 19;     // value 3
constexpr int kScaleArmor = 29; // value 2
constexpr int kBread = 26;      // weight 0.2
// Also the factor in tile indices: an action target is x + y * 64, so the tile (5, 6) is 5 + 384 =
// 389. SetUp gives the world the same width, otherwise the controller would look up a different
// tile.
constexpr int kWorldWidth = 64;
// Put into a text before the controller is asked. It tells a text left alone apart from one
// deliberately written as empty, which a blank start could not do.
constexpr const char* kUnchanged = "(unchanged)";

// Stands in for the controller and notes whose level-up window was asked for instead of building
// one. The queue tests can then compare the order and number of openings. The noted pointers stay
// after a reset or a load, so compare them by address and do not read through them once the member
// may be gone.
class LevelUpWindowLogic : public Logic {
public:
    using Logic::Logic;
    void showLevelUpWindow(Player* member) override { opened.push_back(member); }
    std::vector<Player*> opened;
};

// Puts an item into the member's pack and returns what addItem hands back, which is the pointer an
// equipment slot should hold. The equipped mark alone does not fill a hand: the weapon cases
// assign the slot themselves, while armour counts by this mark.
InventoryItem* give(Player& member, int type, bool equipped) {
    auto* item = new InventoryItem();
    item->type = uint8_t(type);
    item->param2 = equipped ? 1 : 0;
    return member.inventory->addItem(item);
}

// A game without a display, with a world of loose tiles, the recording controller and one party
// member. The plain pointers are shortcuts into that game, set in SetUp. As context is declared
// last it is destroyed first, while the headless game still exists.
class HudTexts : public ::testing::Test {
protected:
    void SetUp() override {
        game = &headless.game;
        // The expected texts are the English ones, so nothing can be compared without this file. A
        // fatal failure here also keeps the test body from running.
        ASSERT_TRUE(game->localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(game);
        game->state = STATE_EXPLORATION;
        world = headless.replace(game->world, new testsupport::LooseTileWorld(game));
        world->setWorldSize(kWorldWidth, kWorldWidth);
        // The controller is replaced before any test queues a member or updates a text, and the
        // typed pointer gives access to the list of opened windows.
        logic = headless.replace(game->logic, new LevelUpWindowLogic(game));
        member = testsupport::addPartyMember(*game);
        // The icons beside the gear values, deep in the HUD as a panel holds them.
        auto* panel = new gui::Widget();
        // Icon and text ids run in parallel: 91 belongs to the text 94, 92 to 95 and 93 to 96. The
        // index is the id minus 91, so icons[2] is the armour's icon.
        for (int id : {91, 92, 93}) {
            icons[id - 91] = new gui::Widget();
            icons[id - 91]->id = id;
            panel->addWidget(icons[id - 91]);
        }
        // The icons have to hang below the exploration screen's root, since the texts under test
        // sit in a separate holder and the controller must find the icons by id.
        game->gui->getRootWidget(STATE_EXPLORATION)->addWidget(panel);
    }

    testsupport::HeadlessGame headless;
    Game* game = nullptr;
    testsupport::LooseTileWorld* world = nullptr;
    LevelUpWindowLogic* logic = nullptr;
    Player* member = nullptr;
    gui::Widget* icons[3] = {};
    testsupport::GlobalContextScope context;
};

// One text as a window or a panel of the HUD holds it.
struct TextHolder {
    int32_t windowId = -1; // -1: a plain container, no window
    // For window texts, userInts[0] carries the turns to rest, userInts[1] the item type and
    // userDoubles[0] the amount. The zeros are what a plain panel has.
    int32_t userInts[4] = {};
    double userDoubles[4] = {};
};

// One row of a table test: the text asked for, what holds it, the state to prepare and the result
// expected. The test's loop has to run setUp itself, because askFor reads only the holder and the
// text id; that is why a row with an empty setUp can still be passed to it.
struct TextCase {
    const char* what;
    int32_t textId;
    TextHolder holder;
    std::function<void(Game&, Logic&, Player&)> setUp;
    std::string text;
    std::optional<std::string> status; // the status line afterwards, when it matters
};

// Builds the holder and its text (showing kUnchanged), asks the controller, returns the text.
std::string askFor(Logic& logic, Game& game, const TextCase& c, gui::Widget** holderOut = nullptr) {
    // The holder's kind matters as well as its id: the controller takes amounts and the level-up
    // context from a window above the text. With the id -1 a bare widget is built, which stands
    // for a fixed panel.
    gui::Widget* holder = c.holder.windowId != -1 ? new gui::Window(&game, 0, 0, 200, 100) : new gui::Widget();
    holder->id = c.holder.windowId;
    for (int i = 0; i < 4; ++i) {
        holder->userInts[i] = c.holder.userInts[i];
        holder->userDoubles[i] = c.holder.userDoubles[i];
    }
    // Texts may sit in a panel inside their window.
    auto* inner = new gui::Widget();
    // The text is two levels below the holder, so the controller has to climb past the inner panel
    // to reach the window.
    holder->addWidget(inner);
    auto* text = new gui::Text(&game, 0, 0, 100, 10);
    text->id = c.textId;
    text->setText(kUnchanged, 0);
    inner->addWidget(text);
    // The text must already hang in its holder here, since the window's id and user values are
    // found through its parents.
    logic.updateText(text);
    // Copied into a string of its own, because the holder may be deleted before the return.
    const std::string shown = text->getText();
    // A caller that passes holderOut takes over the holder and must delete it. This lets it look
    // at the widgets after the update.
    if (holderOut) *holderOut = holder;
    else delete holder;
    return shown;
}

TEST_F(HudTexts, EachIdShowsItsValue) {
    auto noSetUp = [](Game&, Logic&, Player&) {};
    const TextHolder plain;
    // The id 7 merely differs from -1, so that askFor builds a real window, and from the level-up
    // window's id. The same helper serves drinks, rests and items; a text ignores the values it
    // has no use for.
    auto window = [](double amount, int turnsOrNothing, int itemType) {
        TextHolder holder;
        holder.windowId = 7;
        holder.userDoubles[0] = amount;
        holder.userInts[0] = turnsOrNothing;
        holder.userInts[1] = itemType;
        return holder;
    };
    // points[0] is the number of points to give and points[1] to points[5] are the allocations.
    // The points left are the first minus the sum of the others: {2, 1, 0, 1, 0, 0} gives 2 - 1 -
    // 1 = 0. The entries are stored as unsigned bytes, yet {1, 2, 0, 0, 0, 0} must show -1, so the
    // difference has to be taken in a signed type.
    auto levelUp = [](std::vector<int> points) {
        return [points](Game&, Logic& logic, Player&) {
            for (size_t i = 0; i < points.size(); ++i) logic.levelUp.state.points[i] = uint8_t(points[i]);
        };
    };
    TextHolder lvlUp;
    lvlUp.windowId = hash("lvlUpWnd");

    // The calendar counts turns from 0 but shows them from 1, so turn 41 reads "t. 42". Experience
    // is cut, not rounded: 150.9 reads 150, beside the bound 280 of level 2. An expected
    // kUnchanged means that the controller must not touch the text, while "" means that it must
    // blank it. The same id can differ by holder: xpLevel is written in a panel but left alone in
    // the level-up window.
    const std::vector<TextCase> cases = {
        {"moves left", 54, plain, [](Game&, Logic&, Player& m) { m.movesLeft = 3; }, "3", {}},
        {"markers", 55, plain, [](Game&, Logic&, Player& m) { m.params->markersCount = 2; }, "2", {}},
        {"calendar, first turn of spring", 98, plain,
         [](Game& g, Logic&, Player&) { g.season = 0, g.turn = 0, g.year = 1523; }, "Spring, t. 1, 1523", {}},
        {"calendar, winter", 98, plain, [](Game& g, Logic&, Player&) { g.season = 3, g.turn = 41, g.year = 1500; },
         "Winter, t. 42, 1500", {}},
        {"drink amount", 106, window(2.5, 0, 0), noSetUp, "2.5 units", {}},
        {"rest of 0 turns is the single form", 108, window(0, 0, 0), noSetUp, "Rest for 0 turn", {}},
        {"rest of 1 turn", 108, window(0, 1, 0), noSetUp, "Rest for 1 turn", {}},
        {"rest of 2 turns", 108, window(0, 2, 0), noSetUp, "Rest for 2 turns", {}},
        {"item amount", 109, window(3.0, 0, kBread), noSetUp, "Take 3.0 units", {}},
        {"item weight: amount times the type's weight", 110, window(3.0, 0, kBread), noSetUp, "Weight: 0.6", {}},
        {"resource amount", 111, window(5.0, 0, ITEM_TYPE_WOOD), noSetUp, "Gather 5.0 units", {}},
        {"resource weight", 112, window(5.0, 0, ITEM_TYPE_WOOD), noSetUp, "Weight: 1.0", {}},
        {"weight of a type outside the table is 0", 112, window(5.0, 0, 200), noSetUp, "Weight: 0.0", {}},
        {"level", hash("xpLevel"), plain, [](Game&, Logic&, Player& m) { m.params->level = 3; }, "Lvl. 3", {}},
        {"experience truncated against the level's bound", hash("xpValue"), plain,
         [](Game&, Logic&, Player& m) { m.params->level = 2, m.params->xp = 150.9; }, "150 / 280", {}},
        {"experience that is no number shows 0", hash("xpValue"), plain,
         [](Game&, Logic&, Player& m) { m.params->level = 1, m.params->xp = std::nan(""); }, "0 / 100", {}},
        {"another id outside the level-up window", 4711, plain, noSetUp, kUnchanged, {}},
        {"points left", hash("avail"), lvlUp, levelUp({2, 1, 0, 0, 0, 0}), "(1)", {}},
        {"all points given", hash("avail"), lvlUp, levelUp({2, 1, 0, 1, 0, 0}), "(0)", {}},
        {"points overspent stay signed", hash("avail"), lvlUp, levelUp({1, 2, 0, 0, 0, 0}), "(-1)", {}},
        {"an allocation", hash("addAttr1"), lvlUp, levelUp({2, 1, 0, 0, 0, 0}), "+ 1", {}},
        {"the fifth allocation", hash("addAttr5"), lvlUp, levelUp({3, 0, 0, 0, 0, 2}), "+ 2", {}},
        {"no allocation is empty", hash("addAttr2"), lvlUp, levelUp({2, 1, 0, 0, 0, 0}), "", {}},
        {"the level inside the level-up window is left alone", hash("xpLevel"), lvlUp, noSetUp, kUnchanged, {}},
        {"another text of the level-up window", 4711, lvlUp, noSetUp, kUnchanged, {}},
        {"the table's ids win inside the level-up window", 98, lvlUp,
         [](Game& g, Logic&, Player&) { g.season = 1, g.turn = 0, g.year = 1500; }, "Summer, t. 1, 1500", {}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Party and calendar values stay from one row to the next, so a row that depends on them
        // sets them itself.
        c.setUp(*game, *logic, *member);
        EXPECT_EQ(askFor(*logic, *game, c), c.text);
        // The allocations are taken back after each row, so that points left by one row cannot
        // leak into the next level-up text.
        logic->levelUp.state = LevelUpWindows::State{};
    }
}

TEST_F(HudTexts, GearValuesShowAndHideTheirIcons) {
    struct Case {
        const char* what;
        std::function<void(Player&)> setUp;
        int32_t textId;
        std::string text;
        bool iconShown[3]; // 91, 92, 93 afterwards; all start shown
    };
    // Each row updates a single text, and just that text's icon may change. With both hands empty,
    // asking for 94 hides icon 91 but leaves 92 shown, because text 95 was not updated. Hands are
    // read from the equipment slots; armour is found in the pack by its worn mark, so the same
    // piece unworn gives an empty text and a hidden icon.
    const Case cases[] = {
        {"weapon in hand 0", [](Player& m) { m.equipment[0] = give(m, kSword, true); }, 94, "7", {true, true, true}},
        {"hand 1 empty while hand 0 holds a weapon", [](Player& m) { m.equipment[0] = give(m, kSword, true); }, 95, "",
         {true, false, true}},
        {"weapon in hand 1", [](Player& m) { m.equipment[1] = give(m, kDagger, true); }, 95, "3", {true, true, true}},
        {"hand 0 empty", [](Player&) {}, 94, "", {false, true, true}},
        {"worn armour", [](Player& m) { give(m, kScaleArmor, true); }, 96, "2", {true, true, true}},
        {"armour in the pack but not worn", [](Player& m) { give(m, kScaleArmor, false); }, 96, "", {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The icons start shown, so a hidden one at the end was hidden by the update of this row.
        for (gui::Widget* icon : icons) icon->setIsVisible(true);
        // The slots are emptied before the pack, so that no hand still points at an item the pack
        // has let go.
        for (InventoryItem*& slot : member->equipment) slot = nullptr;
        member->inventory->clear();
        c.setUp(*member);
        // The row's preparation has already run on the member, so the text case carries an empty
        // setUp.
        TextCase text{c.what, c.textId, {}, {}, c.text, {}};
        EXPECT_EQ(askFor(*logic, *game, text), c.text);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(icons[i]->isVisible(), c.iconShown[i]) << "icon " << 91 + i;
    }
    // Without its icon only the text changes.
    icons[0]->removeFromParent();
    icons[0] = nullptr;
    member->equipment[0] = give(*member, kSword, true);
    EXPECT_EQ(askFor(*logic, *game, TextCase{"", 94, {}, {}, "", {}}), "7");
}

TEST_F(HudTexts, ActionLineFollowsTheMembersState) {
    // What target and parameter mean depends on the state. Resting and training count their turns
    // in the target, and training names its skill by the parameter; digging and clearing count in
    // the parameter. Cutting takes a tile index as target and building a camp's id. Fishing and
    // cooking report the progress as units.
    auto state = [](int actionState, int target, int parameter, double progress) {
        return [=](Game&, Logic&, Player& m) {
            m.action.actionState = actionState;
            m.action.actionTarget = target;
            m.action.actionParameter = parameter;
            m.action.actionProgress = progress;
        };
    };
    // Leaves the member idle and chooses the given action. It sits at index 1 behind Rest, so a
    // controller that took the first entry instead of the selected one would fail. An empty
    // function counts as false, so rows without further preparation can leave out the second
    // argument.
    auto idleWith = [](int action, std::function<void(Game&, Logic&, Player&)> more = {}) {
        return [=](Game& g, Logic& l, Player& m) {
            l.availableActions = {ACTION_REST, action};
            l.selectedActionIndex = 1;
            if (more) more(g, l, m);
        };
    };
    const TextHolder plain;
    // Text and status line are checked separately, as one can change without the other: on a tile
    // that is not loaded, the text stays but "Cutting down trees" is still written. One turn or
    // fewer reads "next turn", and two or more show the number, so training with 0 and with 1 give
    // the same text. Skills 0 and 27 have no name and leave "Training " with its trailing blank.
    const std::vector<TextCase> cases = {
        {"idle, nothing selected", 107, plain, [](Game&, Logic&, Player&) {}, "", "(status)"},
        {"idle, an item in use", 107, plain,
         [](Game&, Logic& l, Player&) { l.tools.activeType = 1, l.tools.helpText = "Click a tile to use the rope."; },
         "Click a tile to use the rope.", "(status)"},
        {"moving", 107, plain, idleWith(ACTION_MOVE, [](Game&, Logic&, Player& m) { m.movesLeft = 4; }),
         "Moves left: 4", "(status)"},
        {"moving while swimming", 107, plain,
         idleWith(ACTION_MOVE, [](Game&, Logic&, Player& m) { m.movesLeft = 2, m.swimming = 1; }), "Moves left: 2",
         "Swimming"},
        {"sailing: the vessel's moves", 107, plain,
         idleWith(ACTION_SAIL,
                  [](Game& g, Logic& l, Player& m) {
                      // The vessel is matched by the id 77 in the member's parameters and is in
                      // both the party's list and the active objects. Its 6 moves must be shown,
                      // not the member's, which the loop set to 0. The following row uses 78,
                      // because ship 77 stays in the party's list.
                      auto* ship = new Ship(77);
                      ship->movesLeft = 6;
                      g.party->vessels.push_back(ship);
                      l.registry.activeObjects.push_back(ship);
                      m.params->vesselID = 77;
                  }),
         "Moves left: 6", "(status)"},
        {"sailing without the vessel in play", 107, plain,
         idleWith(ACTION_SAIL, [](Game&, Logic&, Player& m) { m.params->vesselID = 78; }), kUnchanged, "(status)"},
        {"disembarking", 107, plain, idleWith(ACTION_DISEMBARK),
         "Click a free shore tile next to the ship to go ashore.", "(status)"},
        {"entering", 107, plain, idleWith(ACTION_ENTER), "Click a campsite or a temple to enter it.", "(status)"},
        {"attack while waiting for the combat turn", 107, plain,
         idleWith(ACTION_ATTACK, [](Game&, Logic&, Player& m) { m.stateWords[stateword::kCombat] = COMBAT_ACTED; }),
         "Waiting for your turn in combat...", "(status)"},
        {"attack on the member's turn", 107, plain,
         idleWith(ACTION_ATTACK, [](Game&, Logic&, Player& m) { m.stateWords[stateword::kCombat] = COMBAT_ENGAGED; }),
         "Your turn in combat!", "(status)"},
        {"another action leaves the line", 107, plain, idleWith(ACTION_REST), kUnchanged, "(status)"},
        {"resting", 107, plain, state(1, 3, 0, 0), "Turns left: 3", "Resting"},
        {"cutting forest: the tree's stock", 107, plain, state(2, 5 + 6 * kWorldWidth, 0, 0), "Done in 4 turns",
         "Cutting down trees"},
        {"cutting forest: last wood", 107, plain,
         [=](Game& g, Logic& l, Player& m) {
             // Calls the function that state() returns, to set the action first. The loop has
             // already refilled the tree to 4, so the lower stock set next is what the controller
             // sees: 1 wood left means "Done next turn".
             state(2, 5 + 6 * kWorldWidth, 0, 0)(g, l, m);
             static_cast<testsupport::LooseTileWorld*>(g.world)->getTile(5, 6)->objects[0]->stateWords[0] = 1;
         },
         "Done next turn", "Cutting down trees"},
        {"cutting forest on a tile not loaded", 107, plain, state(2, 9 + 9 * kWorldWidth, 0, 0), kUnchanged,
         "Cutting down trees"},
        {"climbing", 107, plain, state(3, 0, 0, 0), "Done next turn", "Climbing"},
        {"fishing", 107, plain, state(4, 0, 0, 1.5), "Fish caught: 1.5 units", "Fishing"},
        {"lowering a rope", 107, plain, state(5, 0, 0, 0), "The rope will be down next turn", "Lowering a rope"},
        {"removing a stump", 107, plain, state(6, 0, 0, 0), "The stump will be gone next turn", "Removing a stump"},
        {"searching a temple", 107, plain, state(7, 0, 0, 0), "The search ends next turn", "Searching the temple"},
        {"breaking ice", 107, plain, state(8, 0, 0, 0), "Done next turn", "Breaking the ice"},
        {"training, one turn left", 107, plain, state(9, 1, 1, 0), "Done next turn", "Training hunting"},
        {"training, two turns left: the count from two on", 107, plain, state(9, 2, 1, 0), "Done in 2 turns",
         "Training hunting"},
        {"training, five turns left", 107, plain, state(9, 5, 2, 0), "Done in 5 turns", "Training fishing"},
        {"training a skill outside the skills", 107, plain, state(9, 5, 27, 0), "Done in 5 turns", "Training "},
        {"training skill 0", 107, plain, state(9, 0, 0, 0), "Done next turn", "Training "},
        {"widening a cave opening", 107, plain, state(10, 0, 0, 0), "The opening will be wide enough next turn",
         "Widening the cave opening"},
        {"excavating", 107, plain, state(11, 0, 3, 0), "Done in 3 turns", "Digging through rock"},
        {"clearing a way", 107, plain, state(12, 0, 1, 0), "Done next turn", "Clearing the way"},
        {"building housing: the camp's turns", 107, plain, state(13, 55, 0, 0), "Done in 6 turns", "Building housing"},
        {"building housing at a camp that is gone", 107, plain, state(13, 56, 0, 0), kUnchanged, "Building housing"},
        {"cooking", 107, plain, state(14, 0, 0, 2.25), "Food cooked: 2.2 units", "Cooking"},
        {"state 15", 107, plain, state(15, 0, 0, 0), "ADDME!", "Unknown state"},
        {"a negative state", 107, plain, state(-1, 0, 0, 0), "ADDME!", "Unknown state"},
    };
    // A tree with 4 wood at (5, 6) and a camp with 6 construction turns left.
    SMapTile* tile = world->add(5, 6);
    // This is the one tile in the world. The target 5 + 6 * 64 leads to it, while 9 + 9 * 64 leads
    // to a place without a tile.
    tile->objects[0] = new MapObject(nullptr, OBJECT_TREE);
    auto* camp = new Camp();
    // Matches the target of the building row; the row with 56 finds no camp and must leave the
    // text alone. The turns shown come from the camp, not from the member's action.
    camp->id = 55;
    camp->stateWords[stateword::kCampTurnsLeft] = 6;
    world->staticObjects.push_back(camp);

    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything a row may have changed is set back before its setUp runs, so the rows do not
        // depend on their order. The stock needs it because the last-wood row lowers it to 1.
        tile->objects[0]->stateWords[stateword::kTreeStock] = 4;
        member->action = CharacterAction{};
        member->movesLeft = 0;
        member->swimming = 0;
        member->stateWords[stateword::kCombat] = 0;
        member->params->vesselID = -1;
        logic->availableActions.clear();
        // Together with the empty list this means that no action is chosen, as the first row
        // expects.
        logic->selectedActionIndex = -1;
        logic->tools.activeType = 0;
        logic->registry.activeObjects.clear();
        // A marker that the controller did not write. It must survive where the member has nothing
        // to report, and must be replaced even if the previous row ended with the same state, as
        // the rows for cutting forest do.
        game->gui->setStatusText("(status)");
        c.setUp(*game, *logic, *member);
        gui::Widget* holder = nullptr;
        EXPECT_EQ(askFor(*logic, *game, c, &holder), c.text);
        // From the holder over the inner panel to the text. The action line must stay visible even
        // when it is empty, which is why the holder is kept until after this check.
        EXPECT_TRUE(holder->getChildAt(0)->getChildAt(0)->isVisible());
        delete holder;
        if (c.status) EXPECT_EQ(game->gui->statusString, *c.status);
    }
}

// The status line tells what the selected member is doing, at every change: a state that ends
// takes its line down, another member selected shows its own state, and a line something else
// wrote meanwhile is left alone.
TEST_F(HudTexts, TheStatusLineFollowsTheSelectedMembersState) {
    // Joins by hand as the second member, so selected = 1 means this one and selected = 0 the
    // fixture's member.
    auto* other = new Player();
    other->game = game;
    game->party->members.push_back(other);
    // One text serves the whole sequence and has no parent, so the test deletes it itself at the
    // end.
    auto* text = new gui::Text(game, 0, 0, 100, 10);
    text->id = 107;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string status;
    };
    // Unlike the rows of the other tables, these steps build on each other and nothing is set back
    // between them. Moving or removing a step changes what the following ones start from.
    const Step steps[] = {
        {"resting", [&] { member->action.actionState = ACTION_RESTING; }, "Resting"},
        {"rested: idle again", [&] { member->action.actionState = ACTION_IDLE; }, ""},
        {"training", [&] { member->action = CharacterAction{ACTION_TRAINING_SKILL, 0, 5, 1}; }, "Training hunting"},
        {"the idle member selected", [&] { game->party->selected = 1; }, ""},
        {"the trainer selected again", [&] { game->party->selected = 0; }, "Training hunting"},
        {"another line written meanwhile stays", [&] {
             // Both changes happen before the next update. The controller then finds its training
             // over but a line that is no longer its own, and must not clear it.
             member->action.actionState = ACTION_IDLE;
             game->gui->setStatusText("(status)");
         }, "(status)"},
        {"swimming with Move chosen", [&] {
             // Swimming is reported for an idle member with Move chosen. The choice stays for the
             // remaining steps, so "ashore" differs by the swimming mark alone.
             logic->availableActions = {ACTION_MOVE};
             logic->selectedActionIndex = 0;
             member->swimming = 1;
         }, "Swimming"},
        {"ashore", [&] { member->swimming = 0; }, ""},
        {"the second member rests", [&] {
             // The state and the selection change together, so one update has to pass from the
             // first member's empty line straight to the second's.
             other->action.actionState = ACTION_RESTING;
             game->party->selected = 1;
         }, "Resting"},
        {"the first selected, idle", [&] { game->party->selected = 0; }, ""},
    };
    game->gui->setStatusText("");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        logic->updateText(text);
        EXPECT_EQ(game->gui->statusString, step.status);
    }
    delete text;
}

// A dead member has no turn, in combat or out of it, and no action to tell of.
TEST_F(HudTexts, TheDeadHaveNoActionLine) {
    // Without the dead flag this setting would read "Your turn in combat!", so the flag is what
    // decides. The line is expected to be blanked, not left as it was.
    logic->availableActions = {ACTION_ATTACK};
    logic->selectedActionIndex = 0;
    member->stateWords[stateword::kCombat] = COMBAT_ENGAGED;
    member->params->flags |= MEMBER_DEAD;
    EXPECT_EQ(askFor(*logic, *game, TextCase{"", 107, {}, {}, "", {}}), "");
}

TEST_F(HudTexts, TheActionLineIsShownEvenWhenItWasHidden) {
    auto* text = new gui::Text(game, 0, 0, 100, 10);
    text->id = 107;
    // The member is idle with nothing chosen, so the text ends up empty and must be made visible
    // all the same.
    text->setIsVisible(false);
    logic->updateText(text);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getText(), "");
    delete text;
}

TEST_F(HudTexts, NothingChangesWhileSectorsLoad) {
    world->sectors.push_back(new SSector(game, 0, 0)); // requested, never loaded
    // The world now counts as still loading. The update has to stop before it writes a text or the
    // status line.
    world->allLoaded = 0;
    // Values that would show if the update went on: "5" for the moves, and "ADDME!" with "Unknown
    // state" for state 15.
    member->movesLeft = 5;
    member->action.actionState = 15;
    game->gui->setStatusText("(status)");
    for (int32_t id : {54, 98, 107, hash("xpLevel")}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(askFor(*logic, *game, TextCase{"", id, {}, {}, "", {}}), kUnchanged);
    }
    EXPECT_EQ(game->gui->statusString, "(status)");
}

TEST_F(HudTexts, WithoutMembersOnlyTheCalendarAndWindowsSpeak) {
    // The party lets go of the member before it is deleted, so the controller cannot reach a dead
    // pointer. Clearing the list does not delete what it points to.
    game->party->members.clear();
    delete member;
    member = nullptr;
    game->season = 2, game->turn = 9, game->year = 1501;
    EXPECT_EQ(askFor(*logic, *game, TextCase{"", 98, {}, {}, "", {}}), "Fall, t. 10, 1501");
    for (int32_t id : {54, 55, 94, 95, 96, hash("xpLevel"), hash("xpValue")}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(askFor(*logic, *game, TextCase{"", id, {}, {}, "", {}}), kUnchanged);
    }
    // With nobody to tell of, the action line is left alone, whereas a dead member's line is
    // blanked.
    EXPECT_EQ(askFor(*logic, *game, TextCase{"", 107, {}, {}, "", {}}), kUnchanged);
}

// --- The level-up queue.

TEST_F(HudTexts, OnlyTheFirstOfAnEmptyQueueGetsTheWindow) {
    Player* second = testsupport::addPartyMember(*game);

    // The queue is empty at this call, so the member's window opens at once. The second call finds
    // somebody waiting and just adds to the list.
    logic->queueLevelUp(member);
    logic->queueLevelUp(second);
    EXPECT_EQ(logic->levelUp.waiting, (std::vector<Player*>{member, second}));
    EXPECT_EQ(logic->opened, (std::vector<Player*>{member}));
}

TEST_F(HudTexts, AWaitingMemberIsNotQueuedTwice) {
    Player* second = testsupport::addPartyMember(*game);

    logic->queueLevelUp(member);
    logic->queueLevelUp(second);
    // Repeats both places, the member at the front whose window was opened and the one behind.
    // Neither may be added again or open another window.
    logic->queueLevelUp(member);
    logic->queueLevelUp(second);
    EXPECT_EQ(logic->levelUp.waiting, (std::vector<Player*>{member, second}));
    EXPECT_EQ(logic->opened.size(), 1u);
    // A null member is ignored: the queue keeps its two entries.
    logic->queueLevelUp(nullptr);
    EXPECT_EQ(logic->levelUp.waiting.size(), 2u);
}

TEST_F(HudTexts, AnEmptiedQueueOpensTheWindowAgain) {
    logic->queueLevelUp(member);
    // Filled in by hand, because the recording controller opens no real window that would do it.
    logic->levelUp.state.member = member;
    logic->levelUp.state.points[0] = 2;
    // The map goes (a load, a new game, the main menu): the waiting members are forgotten.
    logic->reset();
    EXPECT_TRUE(logic->levelUp.waiting.empty());
    EXPECT_EQ(logic->levelUp.state.member, nullptr);
    EXPECT_EQ(logic->levelUp.state.points[0], 0);
    // Had the old entry survived the reset, this member would be refused as a duplicate and no
    // second window would be noted.
    logic->queueLevelUp(member);
    EXPECT_EQ(logic->opened, (std::vector<Player*>{member, member}));
}

TEST_F(HudTexts, AForgottenMemberLeavesTheQueue) {
    Player* second = testsupport::addPartyMember(*game);
    logic->queueLevelUp(member);
    logic->queueLevelUp(second);
    // The allocation in progress belongs to the member about to go, so it must be dropped together
    // with the queue entry.
    logic->levelUp.state.member = member;
    logic->levelUp.state.points[0] = 1;
    // Dismissing a member forgets it before it is deleted.
    logic->forgetObject(member);
    EXPECT_EQ(logic->levelUp.waiting, (std::vector<Player*>{second}));
    EXPECT_EQ(logic->levelUp.state.member, nullptr);
    EXPECT_EQ(logic->levelUp.state.points[0], 0);
}

// A real load deletes the members the queue held; the queue forgets them, and the first
// member to level up afterwards gets its window at once.
class LevelUpQueueLoad : public testsupport::IslandSaveTest {};

TEST_F(LevelUpQueueLoad, ALoadEmptiesTheQueue) {
    // A fatal assertion inside a helper leaves just that helper. The wrapper ends the test too, so
    // it does not go on without a save to load.
    ASSERT_NO_FATAL_FAILURE(copySave(testsupport::island::kSaveName, DERORARIV_ISLAND_SAVE));
    // Replaced before the load, and the same controller is asked again after it, so the noted
    // openings span both games.
    auto* logic = headless.replace(g.logic, new LevelUpWindowLogic(&g));
    Player* waiting = testsupport::addPartyMember(g);
    logic->queueLevelUp(waiting);
    ASSERT_EQ(logic->levelUp.waiting.size(), 1u);

    ASSERT_TRUE(load()) << output;

    EXPECT_TRUE(logic->levelUp.waiting.empty());
    // Must be fatal, as the next line takes the first member.
    ASSERT_FALSE(g.party->members.empty());
    Player* loadedMember = g.party->members[0];
    logic->queueLevelUp(loadedMember);
    // The first pointer belongs to the game before the load and is compared by address, without
    // being read.
    EXPECT_EQ(logic->opened, (std::vector<Player*>{waiting, loadedMember}));
}

// The status line told of the game that was playing: the loaded one starts without it.
TEST_F(LevelUpQueueLoad, ALoadEmptiesTheStatusLine) {
    ASSERT_NO_FATAL_FAILURE(copySave(testsupport::island::kSaveName, DERORARIV_ISLAND_SAVE));
    // Written before the load, so that the empty line afterwards is the load's doing.
    g.gui->setStatusText("Training unarmed");
    ASSERT_TRUE(load()) << output;
    EXPECT_EQ(g.gui->statusString, "");
}

} // namespace hudtest
} // namespace
