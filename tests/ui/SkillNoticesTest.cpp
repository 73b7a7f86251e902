// What a player sees and hears when a member's practice pays off: the message box for a newly
// learned skill, the notification for each further level, the skill sound with both, and the
// experience that comes with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/GUI.h"

using namespace guitest;

namespace {

// Walks the subtree depth first, parent before children, and appends to the list without clearing
// it. The widget must not be null, since its children are read unconditionally.
void collectTexts(gui::Widget* widget, std::vector<std::string>& out) {
    if (auto* text = dynamic_cast<gui::Text*>(widget)) out.push_back(text->text);
    for (gui::Widget* child : widget->children) collectTexts(child, out);
}

class SkillNotices : public HudTest {
protected:
    // The base set-up runs first because the lines after it already use the world, the
    // configuration and the word table. The words are fixed here so that the expected sentences
    // depend on no language file.
    void SetUp() override {
        HudTest::SetUp();
        world.dir.write("conf.dat", "sfx=yes\nnotifications=yes\n");
        ASSERT_TRUE(g.config->load(world.dir.file("conf.dat")));
        words->texts["skilll_swimming"] = "Swimming";
        words->texts["title_level_up"] = "Level up!";
        words->texts["new_skill_available"] = "%s can now use %s.";
        words->texts["skill_level_up_notification"] = "%s got better at %s.";
        member.params->setName("Ada Morrow");
    }

    // Looks only at direct children of the global root, not deeper. The static cast relies on the
    // message window id being carried by nothing but a Window.
    std::vector<gui::Window*> messageBoxes() {
        std::vector<gui::Window*> out;
        for (gui::Widget* child : root(game::GUI_ROOT_GLOBAL)->children)
            if (child->id == game::GUI_ID_MESSAGE_WINDOW) out.push_back(static_cast<gui::Window*>(child));
        return out;
    }

    // A running total of plays rather than a count since the last call, so the test expects 1
    // after learning and 2 after the next level.
    int skillSounds() { return world.voice(7, SOUND_BANK_EFFECTS).plays; }

    game::Player member;
};

} // namespace

TEST_F(SkillNotices, LearningShowsAMessageBoxAndALevelShowsANotification) {
    bool learned = false;
    const std::string line = testsupport::captureStdout([&] { learned = game::levelUpSkill(&member, 13, 120.0); });
    ASSERT_TRUE(learned);
    // The line names the level held before the raise, hence 0 for a skill just being learned.
    EXPECT_NE(line.find("Level up skill Swimming [13] (level 0) by 120.000000 points\n"), std::string::npos) << line;
    const std::vector<gui::Window*> boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    std::vector<std::string> texts;
    collectTexts(boxes[0], texts);
    ASSERT_NE(boxes[0]->titleBar, nullptr);
    // The title comes from "Level up!" and is expected in capitals.
    EXPECT_EQ(boxes[0]->titleBar->getTitle(), "LEVEL UP!");
    bool sentence = false;
    for (const std::string& t : texts) sentence |= t.find("Ada Morrow can now use") != std::string::npos;
    EXPECT_TRUE(sentence);
    EXPECT_EQ(skillSounds(), 1);
    EXPECT_TRUE(gui->notificationTexts.empty());
    EXPECT_DOUBLE_EQ(member.params->xp, 20.0);

    // Progress 120 + 93 passes 200: the second level, told by a notification.
    testsupport::captureStdout([&] { EXPECT_FALSE(game::levelUpSkill(&member, 13, 100.0)); });
    // The call returned false although the level rose from 1 to 2: true marks a newly learned
    // skill, not every raise.
    EXPECT_EQ(member.params->skillLevels[13], 2);
    ASSERT_EQ(gui->notificationTexts.size(), 1u);
    EXPECT_EQ(gui->notificationTexts[0].text, "Ada Morrow got better at Swimming.");
    // The box from the first call is still open, so the count stays at one instead of falling to
    // zero.
    EXPECT_EQ(messageBoxes().size(), 1u) << "no second message box";
    EXPECT_EQ(skillSounds(), 2);
    // Experience adds up: 20 from learning plus 18 from this level makes 38.
    EXPECT_DOUBLE_EQ(member.params->xp, 20.0 + 18.0);

    // Practice that raises nothing is silent.
    testsupport::captureStdout([&] { game::levelUpSkill(&member, 13, 1.0); });
    EXPECT_EQ(gui->notificationTexts.size(), 1u);
    EXPECT_EQ(skillSounds(), 2);
}
