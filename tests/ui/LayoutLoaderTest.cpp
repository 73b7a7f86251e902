// Interface layout files: the block record that carries over, quoting, translated keys, the
// parent rules, close bindings and the refusals of bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "GuiRoutingFixture.h"
#include "TestSupport.h"
#include "core/media/SpriteManager.h"
#include "core/text/Localization.h"
#include "gui/controls/CheckBox.h"
#include "gui/windows/DropReceiver.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Panel.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "gui/windows/TitleBar.h"
#include "ui/layouts/LayoutLoader.h"

namespace {

// Stands in for the real translations so that the tests need no language files. It knows one key
// and answers an empty string for the rest.
struct FixedLocalization : game::Localization {
    using Localization::Localization;
    std::string getTranslation(const std::string& key) override {
        // The doubled backslash makes this a backslash followed by the letter n, two characters
        // and not a line break. The test of translated keys depends on that difference.
        if (key == "greeting") return "Hello\\n there";
        return std::string();
    }
};

// Gives each test a fresh GUI and a temporary data folder. Tests write a layout with load() and
// then look up the built widgets by id with find().
class LayoutTest : public guitest::GuiRoutingTest {
protected:
    // The base class goes first, because the localization is built on top of the game state it
    // prepares. The object made here belongs to this fixture until TearDown.
    void SetUp() override {
        GuiRoutingTest::SetUp();
        g.localization = new FixedLocalization(&g);
    }
    // The pointer is cleared after the delete so that whatever is torn down later with the game
    // state does not find a dead object.
    void TearDown() override {
        delete g.localization;
        g.localization = nullptr;
    }

    // Overwrites the same fixture file on each call, but widgets built by earlier calls in the
    // same test stay. The result is the first window of the file, or null if the text makes none.
    gui::Window* load(const std::string& text) {
        world.dir.write("data/interfaces/fixture.gui", text);
        return gui->loadInterface("fixture");
    }
    gui::Widget* stateRoot() { return root(g.state); }
    // Looks up a widget by the hash of its layout id, at any depth below the state's root. A
    // widget of another type gives null as well, so a non-null result also proves the type.
    template <class T>
    T* find(const char* name) {
        return dynamic_cast<T*>(stateRoot()->getWidgetWithID(game::hash(name), true));
    }
};

TEST_F(LayoutTest, MissingFileBuildsNothing) {
    EXPECT_EQ(gui->loadInterface("no_such_layout"), nullptr);
    EXPECT_EQ(stateRoot()->getChildrenCount(), 0u);
}

TEST_F(LayoutTest, NamesLeavingTheFolderAreRefused) {
    // The file really exists one folder above the layouts, so the null result below comes from
    // refusing the name and not from a failed open.
    world.dir.write("data/outside.gui", "begin window\nwidth 10\nheight 10\nend\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(gui->loadInterface("../outside"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Interface: refused layout name \"../outside\"\n");
    // A subfolder inside the layout folder is allowed. An absolute name yields an empty path
    // instead of being joined to the folder.
    EXPECT_EQ(game::layoutPath("town/shop"), "data/interfaces/town/shop.gui");
    EXPECT_EQ(game::layoutPath("/etc/passwd"), "");
}

TEST_F(LayoutTest, WindowWithoutParentIsCentredAndReturned) {
    // The text also covers CRLF line ends, tab indents and a comment line. The x and vAlign lines
    // are there to be overruled: without a parent line the window is centred whatever they say.
    gui::Window* window = load("// a comment\r\n"
                               "begin window\r\n"
                               "\tid mainWnd\r\n"
                               "\twidth 200\r\n"
                               "\theight 100\r\n"
                               "\tx 999\r\n"
                               "\tvAlign top\r\n"
                               "\toffsetx -5\r\n"
                               "\ttitle \"Big title\"\r\n"
                               "end\r\n");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent, stateRoot());
    EXPECT_EQ(window->id, game::hash("mainWnd"));
    // The expected place is asked from the GUI instead of being written as numbers, so the test
    // holds for any screen size. The block's height, 100, is the first argument and its width,
    // 200, the last.
    const game::WindowRect centred = gui->getWindowRect(100, 10, 200);
    // The offset is a magnitude: -5 moves right, like 5.
    EXPECT_EQ(window->x, centred.x + 5);
    EXPECT_EQ(window->y, centred.y);
    EXPECT_EQ(window->width, 200);
    EXPECT_EQ(window->titleBar->getTitle(), "BIG TITLE");
    // The block has no shadow line, so the shadow and its offset of 2 are what a window gets by
    // default.
    EXPECT_TRUE(window->framePanel->shadowed);
    EXPECT_EQ(window->shadowOffsetX, 2);
}

TEST_F(LayoutTest, TheThreeParentRules) {
    // The anchor must be in the tree before the load, since a parent name is resolved against
    // widgets that exist when the block is built.
    gui::Widget* anchor = gui->createWidget(0, 0);
    anchor->id = game::hash("anchor");
    stateRoot()->addWidget(anchor);
    // Two windows are built at top level or under the anchor besides this one, yet load() returns
    // the first, which also serves as the default parent for later blocks.
    gui::Window* window = load("begin window\nwidth 300\nheight 200\nend\n"
                               "begin window\nid inner\nwidth 50\nheight 40\nend\n"
                               "begin panel\nid onAnchor\nparent anchor\nx 3\ny 4\nwidth 10\nheight 10\nend\n"
                               "begin panel\nid lost\nparent nobody\nend\n"
                               "begin window\nid placed\nparent anchor\nx 7\ny 8\nwidth 20\nheight 20\nend\n");
    ASSERT_NE(window, nullptr);
    // Without a parent line: the first window of the file.
    EXPECT_EQ(find<gui::Window>("inner")->parent, window);
    // A named parent, searched in the state's root.
    gui::Panel* onAnchor = find<gui::Panel>("onAnchor");
    ASSERT_NE(onAnchor, nullptr);
    EXPECT_EQ(onAnchor->parent, anchor);
    EXPECT_EQ(sf::Vector2i(onAnchor->x, onAnchor->y), sf::Vector2i(3, 4));
    // A parent that matches nothing: the state's root.
    EXPECT_EQ(find<gui::Panel>("lost")->parent, stateRoot());
    // A window with a parent line keeps its own place.
    gui::Window* placed = find<gui::Window>("placed");
    EXPECT_EQ(sf::IntRect(placed->x, placed->y, placed->width, placed->height), sf::IntRect(7, 8, 20, 20));
}

TEST_F(LayoutTest, TheRecordCarriesTextIntoTheNextBlock) {
    // The button block has no text line of its own. Its caption can only come from the text block
    // before it, because the record is not emptied between blocks.
    load("begin window\nwidth 300\nheight 200\nend\n"
         "begin text\nid label\ntext \"Carried over\"\nwidth 100\nheight 12\nend\n"
         "begin button\nid okBtn\nwidth 60\nheight 18\nend\n"
         "begin checkbox\nid box\nend\n");
    auto* button = find<gui::Button>("okBtn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(dynamic_cast<gui::Text*>(button->content)->getText(), "Carried over");
    EXPECT_EQ(dynamic_cast<gui::Text*>(button->content)->fontIndex, 3);
    // A check box block starts with an empty text.
    EXPECT_EQ(find<gui::CheckBox>("box")->title, "");
}

TEST_F(LayoutTest, QuotedBlanksTranslatedKeysAndLineBreaks) {
    // A doubled backslash in these literals reaches the layout as a backslash and an n. The
    // loader, not the C++ compiler, has to turn that into a line break.
    load("begin window\nwidth 300\nheight 200\nend\n"
         "begin text\nid quoted\ntext \"two  words\"\nend\n"
         "begin text\nid unquoted\ntext two words\nend\n"
         "begin text\nid keyed\ntext %greeting\nend\n"
         "begin text\nid broken\ntext \"first\\nsecond\"\nend\n"
         "begin text\nid missingKey\ntext %nothing\nend\n"
         "begin text\nid hashes\ntext a#b\nend\n");
    EXPECT_EQ(find<gui::Text>("quoted")->getText(), "two  words");
    // Without quotes a value ends at the first blank, so the second word is dropped.
    EXPECT_EQ(find<gui::Text>("unquoted")->getText(), "two");
    // A translation is taken as it stands: no line breaks are made in it.
    EXPECT_EQ(find<gui::Text>("keyed")->getText(), "Hello\\n there");
    EXPECT_EQ(find<gui::Text>("broken")->getText(), "first\nsecond");
    EXPECT_EQ(find<gui::Text>("broken")->getLineCount(), 2u);
    // An unknown key gives whatever the localization answers, here an empty string, and not the
    // key's own name.
    EXPECT_EQ(find<gui::Text>("missingKey")->getText(), "");
    // A hash sign is read as a blank that does not split the value, so "a#b" becomes "a b" even
    // without quotes.
    EXPECT_EQ(find<gui::Text>("hashes")->getText(), "a b");
}

TEST_F(LayoutTest, CloseBindingClosesTheParentWindow) {
    gui::Window* window = load("begin window\nwidth 300\nheight 200\nend\n"
                               "begin button\nid closeBtn\ntext Close\nbinding close\nx 10\ny 10\nwidth 60\nheight 18\nend\n"
                               "begin button\nid otherBtn\ntext Other\nbinding open\nx 80\ny 10\nwidth 60\nheight 18\nend\n");
    ASSERT_NE(window, nullptr);
    // Both buttons carry a binding line, but only the word close makes a binding. The button with
    // "binding open" adds none.
    ASSERT_EQ(gui->bindings.size(), 1u);
    EXPECT_EQ(gui->bindings[0]->kind, game::BINDING_CLOSE);
    EXPECT_EQ(gui->bindings[0]->widgetId, game::hash("closeBtn"));
    EXPECT_EQ(gui->bindings[0]->target, window);
    // The click only marks the window for removal, so the pointer can still be read on the next
    // line.
    find<gui::Button>("closeBtn")->click();
    EXPECT_TRUE(window->pendingRemoval);
}

TEST_F(LayoutTest, ListHeightFollowsRowsWhateverTheHeightLineSays) {
    // This test needs its own world and GUI, built with 2, to show scaling: sizes from the file
    // come out doubled. The larger screen size is set by hand because no real window exists.
    guitest::GuiWorld big{2};
    big.game.state = game::STATE_EXPLORATION;
    game::GUI bigGui(big.game.interfaceHost());
    bigGui.screenSizeWithoutWindow = sf::Vector2u(1280, 720);
    big.dir.write("data/interfaces/list.gui",
                  "begin list\nid rows\nwidth 50\nheight 500\nvisibleRows 3\nrowHeight 10\ndebugData 4\n"
                  "separator yes 2\nselectionColor 0\nend\n"
                  "begin text\nvisibleRows 9\nend\n"
                  "begin list\nid five\nend\n");
    EXPECT_EQ(bigGui.loadInterface("list"), nullptr); // no window in the file
    gui::Widget* root = bigGui.getRootWidget(game::STATE_EXPLORATION);
    auto* list = dynamic_cast<gui::List*>(root->getWidgetWithID(game::hash("rows"), true));
    ASSERT_NE(list, nullptr);
    // Rows decide the height: 2 * 10 * 3 + 4 = 64, although the height line asks for 500. The
    // width line is obeyed and only doubled, from 50 to 100.
    EXPECT_EQ(list->height, 2 * 10 * 3 + 4);
    EXPECT_EQ(list->width, 100);
    // debugData fills the list with placeholder rows, one more here than the three that are
    // visible, so row count and visible rows are independent.
    EXPECT_EQ(list->countRows(), 4);
    EXPECT_EQ(list->dataSource->getItemAtIndex(0)->title, "List row");
    EXPECT_TRUE(list->separators);
    EXPECT_EQ(list->separatorColor, 2);
    EXPECT_EQ(list->selectionColor, 0);
    EXPECT_EQ(list->style, gui::LIST_STYLE_ARROW_BUTTONS);
    // A new list block starts from five rows of 13.
    auto* five = dynamic_cast<gui::List*>(root->getWidgetWithID(game::hash("five"), true));
    // The text block in between sets visibleRows to 9. If a list block did not reset the record,
    // nine rows would show up here instead of five.
    EXPECT_EQ(five->visibleRows, 5);
    EXPECT_EQ(five->height, 2 * 13 * 5 + 4);
}

TEST_F(LayoutTest, SpritesTablesAndReceivers) {
    // Fetched before the load so that the image can be compared by pointer: the loader must use
    // the manager's own sprite. Numbers count from 0, so 12 is the thirteenth.
    SpriteRecord* thirteenth = g.spriteManager->getSprite(12, SPRITES_GUI);
    load("begin window\nwidth 300\nheight 200\nend\n"
         "begin image\nid pic\nsprite 12 gui\nx 7\ny 9\ncenterOrigin yes\nend\n"
         "begin button\nid picBtn\nsprite 12 gui\nwidth 16\nheight 16\ntoggle yes\nclickAdjust no\nend\n"
         "begin table\nid tbl\ncolumns 3\ncolumnWidths 10 20 30\nend\n"
         "begin dropreceiver\nid drop\ntag 4\ntext Slot\nsource sword\nsource shield\ngrid 2 3\nwidth 20\nheight 20\nend\n"
         "begin titlebar\nid bar\ntext caption\nend\n"
         "begin textfield\nid field\nmaxLength 12\nallowed abc\nhOffset 3\nallowedFontSet 1\nshadow border 2\nend\n");
    auto* image = find<gui::Image>("pic");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, thirteenth);
    // The image ends up one less than its lines say on both axes: 7 and 9 become 6 and 8.
    EXPECT_EQ(sf::Vector2i(image->x, image->y), sf::Vector2i(6, 8));
    EXPECT_TRUE(image->centerOrigin);
    auto* button = find<gui::Button>("picBtn");
    // The sprite line turns the button into an image button. "toggle yes" makes it latch, and
    // "clickAdjust no" switches off the shift while it is pressed.
    EXPECT_EQ(button->kind, gui::BUTTON_IMAGE);
    EXPECT_TRUE(button->latching);
    EXPECT_FALSE(button->pressOffset);
    auto* table = find<gui::Table>("tbl");
    ASSERT_EQ(table->getColumnCount(), 3);
    EXPECT_EQ(table->getColumn(2)->width, 30);
    auto* drop = find<gui::DropReceiver>("drop");
    EXPECT_EQ(drop->tag, 4);
    EXPECT_EQ(drop->label, "Slot");
    // Each source line adds one entry, in file order, hashed in the same way as widget ids.
    EXPECT_EQ(drop->acceptedTags, (std::vector<int32_t>{game::hash("sword"), game::hash("shield")}));
    EXPECT_EQ(drop->gridColumns, 2);
    EXPECT_EQ(drop->gridRows, 3);
    auto* bar = find<gui::TitleBar>("bar");
    // The block gives neither x nor width, so the bar fits itself into its window of 300: 5 from
    // the left and 300 - 2 * 5 = 290 wide. Its title is put in capitals, as a window's is.
    EXPECT_EQ(sf::Vector2i(bar->x, bar->width), sf::Vector2i(5, 290));
    EXPECT_EQ(bar->getTitle(), "CAPTION");
    auto* field = find<gui::TextField>("field");
    EXPECT_EQ(field->maxLength, 12);
    EXPECT_EQ(field->allowedCharacters, "abc");
    EXPECT_EQ(field->hOffset, 3);
    EXPECT_EQ(field->allowedFontSets, std::vector<int32_t>{1});
    EXPECT_TRUE(field->shadowed);
    // "shadow border 2" sets three things at once: the shadow is on, its direction is the border
    // form and its colour index is 2.
    EXPECT_EQ(field->shadowDirection, gui::SHADOW_BORDER);
    EXPECT_EQ(field->shadowColorIndex, 2);
}

TEST_F(LayoutTest, BadInputIsRefusedWithOneLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Both table cases use 17, the first number over the limit of 16. The message is compared
    // whole, so a second line of output would fail the test too.
    const Case cases[] = {
        {"sprite 100000 gui", "Interface: no sprite 100000 in group \"gui\", line ignored\n"},
        {"sprite 0 header", "Interface: no sprite 0 in group \"header\", line ignored\n"},
        {"columns 17", "Interface: a table holds at most 16 columns, \"columns 17\" ignored\n"},
        {"columnWidths 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17",
         "Interface: a table holds at most 16 column widths, line with 17 ignored\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStdout();
        load(std::string("begin table\n") + c.line + "\nend\n");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    }
    // Lines without their values, an end outside a block and unknown words build nothing odd.
    testing::internal::CaptureStdout();
    // The first line puts settings outside any block or without enough values, and all of it must
    // pass silently. The height has too many digits for an int and must end at the limit instead
    // of wrapping.
    gui::Window* window = load("end\nbegin\nx\nshadowOffset 1\ngrid 3\nsprite 4\nbogus 1 2\n"
                               "begin window\nwidth 40\nheight 99999999999999999999\nend\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->height, game::kLayoutMaxExtent);
}

TEST_F(LayoutTest, HugeSizesAreHeldToWhatCanBeShownAndDrawnByTheScreenful) {
    // This is the largest 32-bit signed value, so any addition or multiplication done before
    // clamping would overflow. The minus signs put before it below test the negative side.
    const std::string huge = "2147483647";
    gui::Window* window = load("begin window\nwidth " + huge + "\nheight " + huge + "\noffsetx " + huge +
                               "\nshadowOffset " + huge + " -" + huge + "\nend\n"
                               "begin panel\nid far\nx -" + huge + "\ny " + huge + "\nwidth " + huge + "\nend\n"
                               "begin list\nid tall\nvisibleRows " + huge + "\nrowHeight " + huge + "\nend\n"
                               "begin table\nid wide\nvisibleRows " + huge + "\ncolumns 1\ncolumnWidths " + huge +
                               "\nend\n"
                               "begin dropreceiver\nid fine\ngrid " + huge + " " + huge + "\nwidth 64\nheight 64\nend\n");
    ASSERT_NE(window, nullptr);
    const int most = game::kLayoutMaxExtent;
    EXPECT_EQ(sf::Vector2i(window->width, window->height), sf::Vector2i(most, most));
    EXPECT_EQ(sf::Vector2i(window->shadowOffsetX, window->shadowOffsetY), sf::Vector2i(most, -most));
    auto* far = find<gui::Panel>("far");
    EXPECT_EQ(sf::Vector3i(far->x, far->y, far->width), sf::Vector3i(-most, most, most));
    auto* tall = find<gui::List>("tall");
    // Rows and row height are both huge, so limiting each alone would still leave an enormous
    // product. The total height is what stays bounded, and at least one row must remain.
    EXPECT_GE(tall->visibleRows, 1);
    EXPECT_LE(tall->height, most + 2);
    EXPECT_LE(find<gui::Table>("wide")->getColumn(0)->width, most);
    EXPECT_EQ(find<gui::DropReceiver>("fine")->gridColumns, most);

    // Drawn, the window's frame is cut to the screen: no more pieces than tiles fit on it.
    find<gui::DropReceiver>("fine")->debug = true;
    // The window is now far larger than this 320 by 240 canvas, so drawing it also shows that the
    // work follows the visible area and not the window's size.
    guitest::Canvas canvas(320, 240);
    gui->updateAndDrawOn(&canvas.target(), g.state);
    const gui::Panel& frame = *window->framePanel;
    ASSERT_TRUE(frame.frame.on);
    const sf::IntRect seen = gui::visibleArea(canvas.target());
    EXPECT_EQ(seen, sf::IntRect(0, 0, 320, 240));
    // Pieces are laid out in canvas coordinates, so the frame's position has to be absolute before
    // it can be compared with the visible area.
    const sf::Vector2i at = frame.getAbsolutePosition();
    const gui::FrameLayout pieces =
        gui::frameLayout(frame.frame, at.x, at.y, frame.width, frame.height, false, 1, &seen);
    for (const gui::FramePiece& p : pieces.pieces)
        EXPECT_TRUE(sf::IntRect(p.x, p.y, p.textureRect.width, p.textureRect.height).intersects(seen));
    // The same layout without a clip area covers the whole clamped window. Needing strictly fewer
    // pieces proves that the clip leaves pieces out and does not just hide them.
    EXPECT_LT(pieces.pieces.size(), gui::frameLayout(frame.frame, at.x, at.y, frame.width, frame.height, false, 1)
                                        .pieces.size());
}

TEST_F(LayoutTest, ReaderSurvivesBinaryInput) {
    std::string junk;
    // The formula is repeatable, so a failure can be reproduced. As 131 is odd, each run of 256
    // steps yields every byte value once, and 4096 bytes hold sixteen such runs.
    for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 131 + 7) % 256));
    // The 0x01 byte sits on the fourth line, ahead of the junk, which fixes the line number in the
    // message. The list block before it is valid on purpose, to show that the check runs before
    // anything is built.
    std::istringstream in("begin list\ndebugData 50000\nend\nbegin\x01 window\n\"\"\"\n" + junk);
    testing::internal::CaptureStdout();
    // Reads from a stream directly, without a file, which is why the message names the layout
    // "(stream)".
    game::readLayout(*gui, in);
    // Refused before its first block is built.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Interface: layout (stream) refused, it is not text (byte 0x01 on line 4): no window made\n");
    EXPECT_EQ(stateRoot()->getChildrenCount(), 0u);
}

TEST_F(LayoutTest, ALayoutThatCannotBeReadMakesNothingAndSaysSoOnce) {
    const std::string noise = testsupport::noiseBytes(2000);
    const std::string goodBlock = "begin window\nid early\nwidth 40\nheight 30\nend\n";
    struct Case {
        const char* what;
        bool written;
        std::string content;
        const char* says;
    } cases[] = {
        {"random bytes", true, noise, "is not text"},
        {"a good block, then bytes that are not text", true, goodBlock + std::string("x 1\0\0\0", 7), "line 6"},
        {"text without a block", true, "this is no layout\nat all\n", "holds no block"},
        {"empty", true, "", "holds no block"},
        {"missing", false, "", "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the case before must go first, or the missing case would find it and never
        // reach the failed open.
        std::filesystem::remove(world.dir.path() / "data/interfaces/fixture.gui");
        if (c.written) world.dir.write("data/interfaces/fixture.gui", c.content);
        testing::internal::CaptureStdout();
        EXPECT_EQ(gui->loadInterface("fixture"), nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        // The two counts work together: one line names the file, and there is one line in all, so
        // the refusal is neither silent nor reported twice.
        EXPECT_EQ(testsupport::linesContaining(out, "data/interfaces/fixture.gui"), 1) << out;
        EXPECT_EQ(testsupport::linesContaining(out, ""), 1) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        // For the second case this matters most: its good first block must not leave a window
        // behind when a later line is refused.
        EXPECT_EQ(stateRoot()->getChildrenCount(), 0u);
    }
}

} // namespace
