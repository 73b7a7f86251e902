// The side column's panels: the season header, the player panel's children and tabs, the
// inventory panel, and the updates that show a party member in them.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "core/SharedTables.h"
#include "core/media/Contrast.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Panel.h"
#include "gui/controls/Separator.h"
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"

using namespace guitest;

namespace {

// Looks a record up by its index on the GUI sheet. The tests compare the pointers, so equality
// means the very same record and not just pixels that look alike.
SpriteRecord* guiImage(game::Game& g, int index) { return g.spriteManager->getSprite(index, SPRITES_GUI); }

// Looks through a button to its content first, so buttons and bare images can be checked alike.
// Anything that is no image gives null, a null widget included, since dynamic_cast of a null
// pointer is null.
SpriteRecord* pictureOf(gui::Widget* widget) {
    if (auto* button = dynamic_cast<gui::Button*>(widget)) widget = button->content;
    auto* image = dynamic_cast<gui::Image*>(widget);
    return image ? image->sprite : nullptr;
}

// Returns a marker instead of failing when the widget is missing or is no text, so the calling
// comparison reports it next to the expected words and the test goes on.
std::string textOf(gui::Widget* widget) {
    auto* text = dynamic_cast<gui::Text*>(widget);
    return text ? text->getText() : "<no text>";
}

} // namespace

// The numbers are plain pixels at scale 1: the header starts at 1280 - 96 = 1184 and is 95 wide,
// which leaves one pixel free at the window's right edge.
TEST_F(HudTest, TheSeasonHeaderTopsTheColumn) {
    build(game::STATE_EXPLORATION);
    gui::Panel* header = gui->seasonHeader;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(rectOf(header), sf::IntRect(1280 - 96, 1, 95, 28));
    EXPECT_EQ(header->cornerSprite, guiImage(g, 1));
    ASSERT_EQ(header->getChildrenCount(), 2u);
    EXPECT_EQ(pictureOf(header->getChildAt(0)), guiImage(g, 2));
    auto* calendar = dynamic_cast<gui::Text*>(header->getChildAt(1));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->id, 98);
    EXPECT_EQ(rectOf(calendar), sf::IntRect(0, 18, 95, 8));
    EXPECT_EQ(calendar->textSource, static_cast<gui::TextSource*>(g.logic));
}

TEST_F(HudTest, ThePlayerPanelHasItsChildrenInOrder) {
    // Scale 2 makes a forgotten factor visible; at scale 1 a scaled and an unscaled position are
    // equal. It is set before build, which places the widgets.
    useScale(2);
    build(game::STATE_EXPLORATION);
    const int s = 2;
    gui::Panel* panel = gui->playerPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(rectOf(panel), sf::IntRect(1280 - 96 * s, 30 * s, 95 * s, 204 * s));
    // Built in this order; then tab 1 is selected, which puts the actions tab last and the
    // other two first.
    const struct {
        int type;
        int id;
    } built[] = {{gui::WIDGET_TEXT, 26},  {gui::WIDGET_IMAGE, -1},     {gui::WIDGET_IMAGE, -1},  {gui::WIDGET_IMAGE, -1},
                 {gui::WIDGET_VALUE_BAR, 31}, {gui::WIDGET_VALUE_BAR, 32}, {gui::WIDGET_VALUE_BAR, 33},
                 {gui::WIDGET_VALUE_BAR, 34}, {gui::WIDGET_IMAGE, -1},     {gui::WIDGET_TEXT, -1},
                 {gui::WIDGET_TEXT, -1},      {gui::WIDGET_TEXT, -1},      {gui::WIDGET_TEXT, -1},
                 {gui::WIDGET_BUTTON, 66},    {gui::WIDGET_BUTTON, 65},    {gui::WIDGET_IMAGE, 58},
                 {gui::WIDGET_TEXT, 56},      {gui::WIDGET_TEXT, 48},      {gui::WIDGET_TEXT, 49},
                 {gui::WIDGET_TEXT, 50},      {gui::WIDGET_SEPARATOR, 53}, {gui::WIDGET_TEXT, 40},
                 {gui::WIDGET_TEXT, 35},      {gui::WIDGET_TEXT, 41},      {gui::WIDGET_TEXT, 36},
                 {gui::WIDGET_TEXT, 42},      {gui::WIDGET_TEXT, 37},      {gui::WIDGET_TEXT, 43},
                 {gui::WIDGET_TEXT, 38},      {gui::WIDGET_TEXT, 44},      {gui::WIDGET_TEXT, 39},
                 {gui::WIDGET_BUTTON, 45},    {gui::WIDGET_BUTTON, 46},    {gui::WIDGET_BUTTON, 47},
                 {gui::WIDGET_LIST, 51},      {gui::WIDGET_LIST, 52}};
    ASSERT_EQ(panel->getChildrenCount(), 36u);
    std::vector<gui::Widget*> order(panel->children.begin(), panel->children.end());
    // A tab that is sent back goes to index 0. Tab 46 is sent first and 47 after it, so 47 ends up
    // in front of 46.
    EXPECT_EQ(order[0]->id, 47);
    EXPECT_EQ(order[1]->id, 46);
    EXPECT_EQ(order[35]->id, 45);
    // The others stay in the order they were built in.
    std::erase_if(order, [](const gui::Widget* w) { return w->id >= 45 && w->id <= 47; });
    // Without the three tabs both lists have 33 entries. Comparing whole vectors of type and id
    // shows a swapped, missing or extra widget in one message.
    std::vector<std::pair<int, int>> expected;
    for (const auto& b : built)
        if (b.id < 45 || b.id > 47) expected.push_back({b.type, b.id});
    std::vector<std::pair<int, int>> actual;
    for (const gui::Widget* w : order) actual.push_back({w->type, w->id});
    EXPECT_EQ(actual, expected);
    // The tabs are gone from this copy, so its indices follow the table again up to the place
    // where the tabs stood: 0 is the name, 1 to 3 are the images after it, 9 to 12 the names of
    // the bars.
    EXPECT_EQ(pictureOf(order[1]), guiImage(g, 187));
    EXPECT_EQ(pictureOf(order[2]), guiImage(g, 22));
    EXPECT_EQ(pictureOf(order[3]), guiImage(g, 184));

    // Placeholders until a member is shown.
    EXPECT_EQ(textOf(order[0]), "Name Surname");
    EXPECT_EQ(textOf(inPanel(panel, 56)), "Class");
    for (int id = 35; id <= 39; ++id) EXPECT_EQ(textOf(inPanel(panel, id)), "3");
    // The test sets no text for this key, so the key itself appears as the label. Labels have the
    // ids 40 to 44, each 5 above the id of its value.
    EXPECT_EQ(textOf(inPanel(panel, 40)), "attribute_strength");
    EXPECT_EQ(textOf(inPanel(panel, 44)), "attribute_perception");
    // Rows are 9 units apart, so the fifth begins at 124 + 4 * 9 = 160, which is 320 pixels at
    // scale 2.
    EXPECT_EQ(rectOf(inPanel(panel, 44)), sf::IntRect(5 * s, 124 * s + 36 * s, 50 * s, 9 * s));
    EXPECT_EQ(rectOf(inPanel(panel, 39)), sf::IntRect(95 * s - 24 * s, 124 * s + 36 * s, 20 * s, 9 * s));

    // The bars: where, how they blink and that they stand on the panel's fill, in the palette's
    // entry that stands out most against it; their names above and below them.
    const struct {
        int id, x, y;
        double blink;
    } bars[] = {{31, 8, 94, 20}, {32, 47, 94, 20}, {33, 8, 99, 15}, {34, 47, 99, 15}};
    // The current palette's index goes through shownPalette first, so the contrast below is
    // measured in the colours on show.
    const Palette* colours = g.spriteManager->palette(g.spriteManager->shownPalette(g.spriteManager->currentPalette()));
    ASSERT_NE(colours, nullptr);
    for (const auto& b : bars) {
        auto* bar = inPanel<gui::ValueBar>(panel, b.id);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(sf::Vector2i(bar->x, bar->y), sf::Vector2i(b.x * s, b.y * s));
        EXPECT_EQ(bar->width, 40 * s);
        EXPECT_EQ(bar->blinkThreshold, b.blink);
        EXPECT_EQ(bar->backdropIndex, 3);
        // Worked out from the palette and not written as a fixed index, so the check still holds
        // when the colours change. Entry 3 is the backdrop tested just above.
        EXPECT_EQ(bar->colorIndex, game::mostContrastingEntry(*colours, 3));
        EXPECT_FALSE(bar->drawFrame);
    }
    EXPECT_EQ(order[9]->y, 94 * s - 10 * s);
    EXPECT_EQ(order[11]->y, 99 * s + 6 * s);
    EXPECT_EQ(textOf(order[10]), "player_panel_energy");

    // Tabs stick out to the left; member buttons are the tutorial's group 11.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rectOf(inPanel(panel, 45 + i)), sf::IntRect(-10 * s, (120 + 16 * i) * s, 13 * s, 15 * s));
    EXPECT_EQ(inPanel(panel, 65)->group, 11);
    EXPECT_EQ(inPanel(panel, 66)->group, 11);
    EXPECT_EQ(rectOf(inPanel(panel, 65)), sf::IntRect(95 * s - 13 * s, 46 * s, 8 * s, 8 * s));

    // Both lists: eight rows of 9s, no separators; only the action list takes a choice.
    for (int id : {51, 52}) {
        auto* list = inPanel<gui::List>(panel, id);
        EXPECT_EQ(rectOf(list), sf::IntRect(2 * s, 124 * s, 91 * s, 74 * s));
        // The row height stays in unscaled units, 9 even at scale 2, while the list's rectangle
        // and its scroll buttons are in pixels. In a height of 74 units this gives eight whole
        // rows.
        EXPECT_EQ(list->rowHeight, 9);
        EXPECT_FALSE(list->separators);
        EXPECT_EQ(sf::Vector2i(list->scrollButtonWidth, list->scrollButtonHeight), sf::Vector2i(7 * s, 9 * s));
        EXPECT_EQ(list->selectable, id == 52);
    }
    // The action list takes a choice but does not mark it.
    EXPECT_FALSE(inPanel<gui::List>(panel, 52)->showSelection);
}

TEST_F(HudTest, ATabComesForwardWithItsActivePicture) {
    // 45 actions, 46 stats, 47 skills; active and inactive pictures of each.
    const int active[3] = {53, 30, 32};
    const int inactive[3] = {54, 31, 33};
    build(game::STATE_EXPLORATION);
    gui::Panel* panel = gui->playerPanel;
    // Starts with 2 because build leaves tab 1 selected, so the first step is a real change. It
    // ends with 1, which the checks after the loop rely on: picture 53 is the active one of button
    // 45.
    for (int tab : {2, 3, 1}) {
        SCOPED_TRACE(tab);
        gui->selectPlayerPanelTab(tab);
        EXPECT_EQ(gui->selectedPlayerTab, tab);
        EXPECT_EQ(panel->children.back()->id, 44 + tab);
        // For tab 2 this collects 45 and 47, so 47 is expected at index 0 and 45 at index 1.
        std::vector<int> others;
        for (int i = 1; i <= 3; ++i)
            if (i != tab) others.push_back(44 + i);
        // Sent back in order, so the later one is first.
        EXPECT_EQ(panel->children[0]->id, others[1]);
        EXPECT_EQ(panel->children[1]->id, others[0]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pictureOf(inPanel(panel, 45 + i)), guiImage(g, i + 1 == tab ? active[i] : inactive[i]));
    }
    // An unknown tab is stored and changes nothing.
    const std::vector<gui::Widget*> before = panel->children;
    gui->selectPlayerPanelTab(4);
    EXPECT_EQ(gui->selectedPlayerTab, 4);
    EXPECT_EQ(panel->children, before);
    EXPECT_EQ(pictureOf(inPanel(panel, 45)), guiImage(g, 53));
    // Without a panel only the tab is stored.
    gui->reset();
    // The selection has to notice that the panel is gone; using the old pointer here would touch a
    // destroyed widget.
    gui->selectPlayerPanelTab(2);
    EXPECT_EQ(gui->selectedPlayerTab, 2);
}

TEST_F(HudTest, TheInventoryPanelSitsUnderThePlayerPanel) {
    words->texts["gear"] = "Gear";
    build(game::STATE_EXPLORATION);
    gui::Panel* panel = gui->inventoryPanel;
    ASSERT_NE(panel, nullptr);
    // The player panel covers the rows from 30 up to 234, and one free pixel separates the two
    // panels, so this one starts at 235.
    EXPECT_EQ(rectOf(panel), sf::IntRect(1280 - 96, 30 + 204 + 1, 95, 48));
    const struct {
        int type, id, group;
        bool visible;
    } built[] = {{gui::WIDGET_SEPARATOR, -1, 10, true}, {gui::WIDGET_TEXT, -1, 10, true}, {gui::WIDGET_BUTTON, 153, -1, true},
                 {gui::WIDGET_TEXT, -1, -1, true},      {gui::WIDGET_TEXT, 89, -1, true}, {gui::WIDGET_TEXT, -1, -1, true},
                 {gui::WIDGET_TEXT, 90, -1, true},      {gui::WIDGET_IMAGE, -1, 15, false},
                 {gui::WIDGET_IMAGE, -1, 16, false},    {gui::WIDGET_IMAGE, -1, -1, true}};
    ASSERT_EQ(panel->getChildrenCount(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(panel->children[i]->type, built[i].type) << i;
        EXPECT_EQ(panel->children[i]->id, built[i].id) << i;
        EXPECT_EQ(panel->children[i]->group, built[i].group) << i;
        EXPECT_EQ(panel->children[i]->visible, built[i].visible) << i;
    }
    // Index 4 is the item count and index 6 the free space. Both hold placeholders until
    // updateInventorySpace writes them by their ids 89 and 90.
    EXPECT_EQ(textOf(panel->children[4]), "0");
    EXPECT_EQ(textOf(panel->children[6]), "10.0 u.");
    EXPECT_EQ(pictureOf(panel->children[2]), guiImage(g, 122));
    // The line ends 8s before the label: 97 - 3 - label width - 8.
    auto* gear = dynamic_cast<gui::Text*>(panel->children[1]);
    const int labelWidth = gear->getLineSize(0).x;
    EXPECT_EQ(panel->children[0]->width, 97 - 3 - labelWidth - 8);
    // The item picture lies in its frame.
    gui::Widget* frame = panel->children[9];
    ASSERT_EQ(frame->getChildrenCount(), 1u);
    EXPECT_EQ(frame->getChildAt(0), gui->itemImage);
    EXPECT_EQ(sf::Vector2i(gui->itemImage->x, gui->itemImage->y), sf::Vector2i(4, 4));

    // A longer label shortens the line.
    gui->reset();
    words->texts["gear"] = "Much more gear";
    // The length of the line is worked out during build, so the panel is built anew after the
    // label's text has changed.
    build(game::STATE_EXPLORATION);
    auto* longer = dynamic_cast<gui::Text*>(gui->inventoryPanel->children[1]);
    EXPECT_EQ(gui->inventoryPanel->children[0]->width, 97 - 3 - longer->getLineSize(0).x - 8);
    // The length above is derived from the new label itself; this comparison makes sure that the
    // two labels really differ in width.
    EXPECT_LT(gui->inventoryPanel->children[0]->width, 97 - 3 - labelWidth - 8);

    EXPECT_EQ(rectOf(gui->itemActionsMenu).left, 1280 - 100);
    EXPECT_EQ(rectOf(gui->itemActionsMenu).top, 200);
    EXPECT_EQ(gui->itemActionsMenu->width, 90);
}

TEST_F(HudTest, InventorySpaceCountAndSelectedItem) {
    // Three pictures on the inventory sheet: the third is the one an item of type 2 must show, and
    // the two before it make a wrong index visible.
    g.spriteManager->addSprite(solidImage(4, 4), SPRITES_INVENTORY);
    g.spriteManager->addSprite(solidImage(4, 4), SPRITES_INVENTORY);
    SpriteRecord* rope = g.spriteManager->addSprite(solidImage(4, 4), SPRITES_INVENTORY);
    // The update is handed the pack alone, so the strength that sets the capacity has to come from
    // the party. The member is therefore added first.
    game::Player* member = addMember("Ann", 3);
    build(game::STATE_EXPLORATION);
    game::Inventory pack;
    gui->updateInventorySpace(&pack);
    // Strength 3 carries ((3 - 1) * 0.21 + 1.75) * 3 + 9 = 15.51 units.
    EXPECT_EQ(textOf(gui->inventoryPanel->getWidgetWithID(90, false)), "15.5 u.");
    EXPECT_EQ(textOf(gui->inventoryPanel->getWidgetWithID(89, false)), "0");
    EXPECT_FALSE(gui->itemImage->visible);

    // Two flints (0.5 each) and a machete (3.0) weigh 4 units.
    pack.addItem(game::createInventoryItem(3, 0, 0, 0.0, 100.0));
    pack.addItem(game::createInventoryItem(3, 0, 0, 0.0, 100.0));
    pack.addItem(game::createInventoryItem(2, 0, 0, 0.0, 100.0));
    pack.selectedIndex = 7; // limited to the last item
    gui->updateInventorySpace(&pack);
    EXPECT_EQ(textOf(gui->inventoryPanel->getWidgetWithID(90, false)), "11.5 u.");
    EXPECT_EQ(textOf(gui->inventoryPanel->getWidgetWithID(89, false)), "3");
    EXPECT_TRUE(gui->itemImage->visible);
    // The index 7 came down to 2, the machete, and its type 2 leads to the third picture.
    EXPECT_EQ(gui->itemImage->sprite, rope);

    // A translation that asks for other values falls back to the English text ("%.1f u.").
    words->texts["format_inv_empty_space"] = "%s free";
    pack.addItem(game::createInventoryItem(35, 0, 0, 80.0, 100.0)); // 80 wood at 0.2: 20 units
    gui->updateInventorySpace(&pack);
    // The wood adds 80 * 0.2 = 16 to the 4 units already packed: 15.51 - 20 = -4.49. An overloaded
    // pack shows the negative number and is not cut off at zero. Passing a double to %s would be
    // undefined behaviour, which is why the translated format must not be used.
    EXPECT_EQ(textOf(gui->inventoryPanel->getWidgetWithID(90, false)), "-4.5 u.");
    (void)member;
}

TEST_F(HudTest, TheExperienceBarKeepsTheValueInsideTheLevel) {
    game::Player* member = addMember("Ann");
    gui->updateExperienceBar(member); // no HUD: nothing to do
    build(game::STATE_EXPLORATION);
    // The member's first level spans 0 to 100, so -5 is raised to 0, 42 passes through and 250 is
    // lowered to 100.
    const struct {
        double xp, shown;
    } cases[] = {{-5.0, 0.0}, {42.0, 42.0}, {250.0, 100.0}};
    for (const auto& c : cases) {
        member->params->xp = c.xp;
        gui->updateExperienceBar(member);
        EXPECT_EQ(gui->xpBar->currentValue, c.shown) << c.xp;
    }
    member->params->level = 3; // the bar spans the level: 280 to 510
    // The experience is still 250 from the last case, which lies below the start of this level, so
    // the bar's value is raised to 280.
    gui->updateExperienceBar(member);
    EXPECT_EQ(gui->xpBar->minValue, 280.0);
    EXPECT_EQ(gui->xpBar->maxValue, 510.0);
    EXPECT_EQ(gui->xpBar->currentValue, 280.0);
}

// Gives its tests a party member whose values mostly differ from the panel's placeholders, with
// the local map's HUD already built. SetUp does not call updatePlayerPanel, so a test begins with
// the placeholders on show and makes the first update itself.
class PlayerPanelUpdateTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        words->texts["profession_hunter"] = "Hunter";
        member = addMember("Ann Ashdown", 4);
        game::SPlayerParameters& p = *member->params;
        p.flags = game::MEMBER_LEADER | game::MEMBER_ACTIVE;
        p.profession = 2;
        // Three of the five differ from the placeholder 3, so a value that the update leaves
        // unwritten shows up.
        const uint8_t attributes[5] = {4, 5, 3, 2, 3};
        std::copy(attributes, attributes + 5, p.attributes);
        p.health = 40;
        p.maxHealth = 80;
        p.energy = 90;
        p.maxEnergy = 50; // more than the maximum: shown full
        p.food = 12;
        p.water = 70;
        p.vesselID = 3;
        build(game::STATE_EXPLORATION);
        // The pointer stays usable for the whole test as long as the test neither resets nor
        // rebuilds the HUD.
        panel = gui->playerPanel;
    }
    gui::ValueBar* bar(int id) { return inPanel<gui::ValueBar>(panel, id); }
    bool shown(int id) { return inPanel(panel, id)->visible; }

    game::Player* member = nullptr;
    gui::Panel* panel = nullptr;
};

TEST_F(PlayerPanelUpdateTest, ALivingMemberFillsThePanelForTheSelectedTab) {
    // Chosen before the update, because the update decides by the selected tab which widgets are
    // visible.
    gui->selectPlayerPanelTab(2);
    gui->updatePlayerPanel(member);
    EXPECT_EQ(textOf(inPanel(panel, 26)), "Ann Ashdown");
    EXPECT_EQ(textOf(inPanel(panel, 56)), "Hunter");
    // Picture 93 goes with the leader flag; further down, where the member is active but no
    // leader, 92 is expected.
    EXPECT_EQ(pictureOf(inPanel(panel, 58)), guiImage(g, 93));
    const char* values[5] = {"4", "5", "3", "2", "3"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(textOf(inPanel(panel, 35 + i)), values[i]);
        EXPECT_TRUE(shown(35 + i));
        EXPECT_TRUE(shown(40 + i));
    }
    EXPECT_EQ(std::make_pair(bar(31)->currentValue, bar(31)->maxValue), std::make_pair(40.0, 80.0));
    EXPECT_EQ(std::make_pair(bar(32)->currentValue, bar(32)->maxValue), std::make_pair(50.0, 50.0));
    EXPECT_EQ(bar(33)->currentValue, 12.0);
    EXPECT_EQ(bar(34)->currentValue, 70.0);
    EXPECT_FALSE(shown(51));
    EXPECT_FALSE(shown(52));
    EXPECT_EQ(std::vector<bool>({shown(48), shown(49), shown(50)}), std::vector<bool>({false, true, false}));
    EXPECT_FALSE(gui->gravestoneImage->visible);
    EXPECT_TRUE(gui->endExpeditionButton->enabled);
    EXPECT_EQ(pictureOf(gui->endExpeditionButton), guiImage(g, 129));
    // The line beside the title ends 7s before it.
    auto* title = inPanel<gui::Text>(panel, 49);
    EXPECT_EQ(inPanel(panel, 53)->width, 97 - 3 - title->getLineSize(0).x - 7);

    // The skills tab lists the learned skills up to the first free entry.
    member->params->learnedSkills[0] = 7;
    // Levels are indexed by skill number and not by the place in the learned list: skill 7 sits at
    // place 0, but its level is at index 7.
    member->params->skillLevels[7] = 2;
    member->params->learnedSkills[1] = 1;
    member->params->learnedSkills[3] = 5; // after a free entry: not listed
    gui->selectPlayerPanelTab(3);
    gui->updatePlayerPanel(member);
    auto* skills = inPanel<gui::List>(panel, 51);
    EXPECT_TRUE(skills->visible);
    EXPECT_FALSE(shown(35));
    ASSERT_EQ(skills->countRows(), 2);
    EXPECT_EQ(skills->dataSource->getItemAtIndex(0)->valueText, "2");
    EXPECT_EQ(skills->dataSource->getItemAtIndex(0)->valueColor, 2);
    EXPECT_EQ(skills->dataSource->getItemAtIndex(1)->title, game::translate(game::SkillKeys[1]));

    // A full list shows all 64, and a second update does not add to it.
    std::fill(std::begin(member->params->learnedSkills), std::end(member->params->learnedSkills), 1);
    // No free entry is left to end the walk, so it has to stop at the array's length. The second
    // call shows that the old rows are cleared first; appending would give 128.
    gui->updatePlayerPanel(member);
    gui->updatePlayerPanel(member);
    EXPECT_EQ(skills->countRows(), 64);

    // On no vessel the party cannot sail from here.
    member->params->vesselID = -1;
    member->params->flags = game::MEMBER_ACTIVE;
    gui->selectPlayerPanelTab(1);
    gui->updatePlayerPanel(member);
    EXPECT_TRUE(shown(52));
    // Updates refill and hide the same list object and do not replace it, so the pointer taken on
    // the skills tab is still good.
    EXPECT_FALSE(skills->visible);
    EXPECT_FALSE(gui->endExpeditionButton->enabled);
    EXPECT_EQ(pictureOf(gui->endExpeditionButton), guiImage(g, 139));
    EXPECT_EQ(pictureOf(inPanel(panel, 58)), guiImage(g, 92));
}

TEST_F(PlayerPanelUpdateTest, ADeadMemberShowsOnlyItsNameAndGravestone) {
    gui->updatePlayerPanel(member);
    member->params->flags |= game::MEMBER_DEAD;
    // Health and food change after the first update, so bars that still followed the member would
    // read 0 and 99 instead of 40 and 12.
    member->params->health = 0;
    member->params->food = 99;
    gui->updatePlayerPanel(member);
    for (gui::Widget* widget : panel->children) {
        // The gravestone and the ornament are recognised by pointer, because several children
        // share the id -1 and could not be told apart by it.
        const bool stays = widget->id == 26 || widget == gui->gravestoneImage || widget == gui->nameOrnament;
        EXPECT_EQ(widget->visible, stays) << widget->id;
    }
    EXPECT_EQ(textOf(inPanel(panel, 26)), "Ann Ashdown");
    // The bars keep what they showed of the living member.
    EXPECT_EQ(bar(31)->currentValue, 40.0);
    EXPECT_EQ(bar(33)->currentValue, 12.0);
    EXPECT_FALSE(gui->endExpeditionButton->enabled);
    EXPECT_EQ(pictureOf(gui->endExpeditionButton), guiImage(g, 139));
}

// A name as long as a save holds is cut with dots to its place above the portrait, so it runs
// neither over the panel's edge nor under the member buttons.
TEST_F(PlayerPanelUpdateTest, ALongNameIsCutToItsPlace) {
    member->params->setName("Bartholomew Featherstonehaugh-W");
    gui->updatePlayerPanel(member);
    auto* name = inPanel<gui::Text>(panel, 26);
    EXPECT_EQ(name->getText().substr(0, 11), "Bartholomew");
    EXPECT_NE(name->getText().find("..."), std::string::npos) << name->getText();
    EXPECT_LE(name->getTextSize().x, name->width) << name->getText();
    EXPECT_GE(name->x, 0);
    EXPECT_LE(name->x + name->width, panel->width);
}

TEST_F(PlayerPanelUpdateTest, OutsideTheLocalMapOnlyTheExperienceBarFollows) {
    member->params->xp = 33;
    // The state changes without a rebuild, so the local map's widgets still exist. The update must
    // decide by the state to leave them alone, not by whether they are there.
    g.state = game::STATE_TOWN;
    gui->updatePlayerPanel(member);
    EXPECT_EQ(gui->xpBar->currentValue, 33.0);
    EXPECT_EQ(textOf(inPanel(panel, 26)), "Name Surname");
    // The bar was built with 50; a value of 40, the member's health, would show that the panel had
    // been filled after all.
    EXPECT_EQ(bar(31)->currentValue, 50.0);
}

TEST_F(PlayerPanelUpdateTest, TheTabButtonsAndMemberButtonsRefreshThePanel) {
    addMember("Bo Brook");
    g.party->selected = 0; // back to the first member, which the click must show
    gui::Button* stats = inPanel<gui::Button>(panel, 46);
    // Goes through the button's own click handling. The GUI has to recognise the id 46, select tab
    // 2 and refresh the panel by itself, as the test makes no call to updatePlayerPanel.
    stats->click();
    EXPECT_EQ(gui->selectedPlayerTab, 2);
    EXPECT_EQ(textOf(inPanel(panel, 26)), "Ann Ashdown");
    EXPECT_TRUE(shown(40));
    // Not passed on to the game's receivers.
    EXPECT_TRUE(receiver.clickedIds().empty());
}

TEST_F(HudTest, InventoryTabsActOnlyOnAPanelThatHasThem) {
    build(game::STATE_EXPLORATION);
    const std::vector<gui::Widget*> before = gui->inventoryPanel->children;
    // The panel as built has neither tab buttons nor pages, so the number is stored and the
    // children keep their order.
    gui->selectInventoryPanelTab(2);
    EXPECT_EQ(gui->selectedInventoryTab, 2);
    EXPECT_EQ(gui->inventoryPanel->children, before);
    // A panel with the two tab buttons and pages.
    gui::Button* items = gui->createImageButton(nullptr, 0, 0, 10, 10, game::GUI_ID_INVENTORY_TAB_ITEMS);
    gui::Button* info = gui->createImageButton(nullptr, 0, 12, 10, 10, game::GUI_ID_INVENTORY_TAB_INFO);
    gui->inventoryPanel->addWidget(items);
    gui->inventoryPanel->addWidget(info);
    gui->inventoryItemsPage = gui->createWidget(0, 0);
    gui->inventoryInfoPage = gui->createWidget(0, 0);
    gui->inventoryPanel->addWidget(gui->inventoryItemsPage);
    gui->inventoryPanel->addWidget(gui->inventoryInfoPage);
    const struct {
        int tab, front, back, itemsImage, infoImage;
        bool itemsShown;
    } cases[] = {{2, game::GUI_ID_INVENTORY_TAB_INFO, game::GUI_ID_INVENTORY_TAB_ITEMS, 62, 63, false},
                 {1, game::GUI_ID_INVENTORY_TAB_ITEMS, game::GUI_ID_INVENTORY_TAB_INFO, 61, 64, true}};
    // The first case selects 2, which is already stored from the call above, so choosing the
    // stored tab again must still do the whole work. The second case then swaps everything back.
    for (const auto& c : cases) {
        gui->selectInventoryPanelTab(c.tab);
        EXPECT_EQ(gui->inventoryPanel->children.back()->id, c.front);
        EXPECT_EQ(gui->inventoryPanel->children.front()->id, c.back);
        EXPECT_EQ(pictureOf(items), guiImage(g, c.itemsImage));
        EXPECT_EQ(pictureOf(info), guiImage(g, c.infoImage));
        EXPECT_EQ(gui->inventoryItemsPage->visible, c.itemsShown);
        EXPECT_EQ(gui->inventoryInfoPage->visible, !c.itemsShown);
    }
}
