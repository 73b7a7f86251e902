// Commanding the fleet: held keys steer, set sail and brake the lead ship; pressed keys and the
// panel's buttons answer with their fixed results; winter and the binoculars hold the fleet.
#include <string>

#include "SeaGame.h"
#include "core/Helpers.h"
#include "gui/controls/Button.h"
#include "gui/text/TextField.h"
#include "gui/windows/Window.h"
#include "ui/GUI.h"

namespace {

using namespace game;
using seatest::SeaGame;
using K = sf::Keyboard;

using SeaInput = SeaGame;

// Builds a press with only the type and key code set, to be handed straight to onEventSystem.
// Pressed keys reach the sea this way, while held keys are set through hold and read when the sea
// steers.
sf::Event keyPress(K::Key key) {
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

TEST_F(SeaInput, HeldKeysTurnTheLeadShipByTheSailLevelsRate) {
    const struct {
        int level;
        std::vector<K::Key> keys;
        float heading;
    } cases[] = {{0, {K::Left}, 100.0f - 35.5f}, {1, {K::A}, 100.0f - 44.0f},         {2, {K::Right}, 100.0f + 55.0f},
                 {0, {K::D}, 135.5f},         {0, {K::Left, K::Right}, 64.5f}, {0, {}, 100.0f}};
    for (const auto& c : cases) {
        // Vessels and ships are cleared for each case because the turn rate comes from the
        // vessel's level and the heading must start at 100 again.
        dropVessels();
        sea.ships.clear();
        addVessel(0, c.level);
        addShip(200.0f, 200.0f, 100.0f, 0.0f, 0);
        // An identical second ship shows that steering does not spread to the rest of the fleet.
        addShip(200.0f, 200.0f, 100.0f, 0.0f, 0);
        hold(c.keys);
        sea.handleSteeringKeys(1.0f);
        EXPECT_FLOAT_EQ(sea.ships[0].heading, c.heading) << c.level;
        EXPECT_EQ(sea.ships[1].heading, 100.0f) << "only the lead ship is steered";
    }
}

// Runs the whole update rather than the key handler alone, so turning, sail and speed are checked
// together.
TEST_F(SeaInput, UpAndLeftForASecondTurnToPortWhileGainingWay) {
    addVessel(0, 0);
    SShipRepresentation& lead = addShip(200.0f, 200.0f, 100.0f, 0.0f, 0);
    // The wind is set to the heading the ship will have after the turn, 100 - 35.5 = 64.5, so the
    // expected speed is for a ship lined up with it. The target matches too, leaving the wind
    // nothing to swing towards.
    sea.windDirection = sea.targetWindDirection = 64.5f;
    hold({K::Up, K::Left});
    sea.onUpdate(1.0f);
    EXPECT_FLOAT_EQ(lead.heading, 64.5f);
    EXPECT_EQ(lead.sail, 1);
    EXPECT_FLOAT_EQ(lead.speed, 13.0f);
    // Half a second of Down lowers the sail from 1 to 0, sets the brake and takes the speed from
    // 13 to 8.
    hold({K::Down});
    sea.onUpdate(0.5f);
    EXPECT_EQ(lead.sail, 0);
    EXPECT_EQ(lead.brake, 1);
    EXPECT_FLOAT_EQ(lead.speed, 8.0f);
}

TEST_F(SeaInput, LettersTypedIntoAFieldAreNoOrders) {
    addVessel(0, 0);
    SShipRepresentation& lead = addShip(200.0f, 200.0f, 100.0f, 0.0f, 0);
    hold({K::W, K::A});
    {
        // The inner block ends the window's life before the last check, so steering must not
        // depend on a field that no longer exists.
        gui::Window window(&g, 0, 0, 100, 40);
        auto* field = new gui::TextField(&g, 0, 0, 80, 20);
        window.addWidget(field);
        field->setHasFocus(true);
        sea.handleSteeringKeys(1.0f);
        EXPECT_EQ(lead.heading, 100.0f) << "typing a save name steered the ship";
        EXPECT_EQ(lead.sail, 0);
        window.setIsVisible(false);
        sea.handleSteeringKeys(1.0f);
        EXPECT_FLOAT_EQ(lead.heading, 100.0f - 35.5f) << "a hidden field holds no keys";
        window.setIsVisible(true);
        field->setHasFocus(false);
        sea.handleSteeringKeys(1.0f);
        // Each free second takes another 35.5 off: 64.5, then 29, then -6.5 after the block. The
        // handler does not wrap the heading into 0 to 360.
        EXPECT_FLOAT_EQ(lead.heading, 100.0f - 2 * 35.5f);
    }
    sea.handleSteeringKeys(1.0f);
    EXPECT_FLOAT_EQ(lead.heading, 100.0f - 3 * 35.5f) << "a field gone holds no keys";
}

// Season 3 stops onUpdate before it applies held keys, so neither heading nor sail changes. The
// event handlers do not go through that path and still answer.
TEST_F(SeaInput, WinterHoldsTheFleetButTheKeysAndButtonsStillWork) {
    g.season = 3;
    SShipRepresentation& lead = addShip(200.0f, 200.0f, 100.0f, 0.0f, -1);
    hold({K::Up, K::Left});
    sea.onUpdate(1.0f);
    EXPECT_EQ(lead.sail, 0);
    EXPECT_EQ(lead.heading, 100.0f);
    EXPECT_EQ(lead.y, 200.0f);
    EXPECT_TRUE(sea.onEventSystem(keyPress(K::B)));
    EXPECT_TRUE(sea.binocularsMode);
    gui::Button left(&g, sf::IntRect(0, 0, 1, 1), gui::BUTTON_IMAGE);
    left.id = hash("turnShipL");
    EXPECT_FALSE(sea.onEventGUI({gui::EVENT_BUTTON_CLICKED, &left, 0}));
    // A click turns by a fixed 5 degrees, whatever the frame time, unlike a held key.
    EXPECT_EQ(lead.heading, 95.0f);
}

TEST_F(SeaInput, TheBinocularsPauseSailingWhileTheKeysStillSteer) {
    // Vessel index -1 gives the ship no vessel; it still turns at 35.5 degrees per second, the
    // same as level 0.
    SShipRepresentation& lead = addShip(200.0f, 200.0f, 100.0f, 10.0f, -1);
    EXPECT_TRUE(sea.onEventSystem(keyPress(K::B)));
    hold({K::Up, K::Left});
    sea.onUpdate(1.0f);
    EXPECT_FLOAT_EQ(lead.heading, 64.5f);
    EXPECT_EQ(lead.sail, 1);
    EXPECT_EQ(lead.x, 200.0f);
    // Position, speed and turn clock all stand still, although the sail order has already been
    // taken.
    EXPECT_EQ(lead.speed, 10.0f);
    EXPECT_EQ(sea.turnClock, 0.0f);
    // A second B leaves binoculars mode, and a tenth of a second is then enough to move the ship.
    EXPECT_TRUE(sea.onEventSystem(keyPress(K::B)));
    sea.onUpdate(0.1f);
    EXPECT_NE(lead.x, 200.0f);
}

// A true result lets the event go on to other handlers; false means the sea has consumed it. B and
// Up pass even though the sea acts on B itself.
TEST_F(SeaInput, PressedKeysPassOrAreConsumed) {
    const struct {
        K::Key key;
        bool passes;
    } cases[] = {{K::B, true},       {K::M, false},  {K::Space, false}, {K::Return, false},
                 {K::F6, false},     {K::X, true},   {K::Up, true}};
    // The keys go to one sea in turn, so the cases after B start with binoculars mode already
    // switched on.
    for (const auto& c : cases) EXPECT_EQ(sea.onEventSystem(keyPress(c.key)), c.passes) << int(c.key);
    // M is consumed when pressed, so its passing here shows that only the press counts.
    sf::Event released = keyPress(K::M);
    released.type = sf::Event::KeyReleased;
    EXPECT_TRUE(sea.onEventSystem(released));
}

TEST_F(SeaInput, SpaceClicksTheOkayButtonOfAnOpenSailingTip) {
    gui::Window* tip = gui->showMessageBox("", "tip", 0);
    ASSERT_NE(tip, nullptr);
    // The id marks the box as a sailing tip, which the key handler looks for; it must be set
    // before the key is sent.
    tip->id = hash("sail1");
    EXPECT_FALSE(sea.onEventSystem(keyPress(K::Space)));
    // The first tip's okay button opens the second.
    ASSERT_EQ(gui->messages.size(), 1u);
    // The box opened by the test itself is not counted in messages, so the single entry is the one
    // the okay button produced.
    EXPECT_EQ(gui->messages.front().first, translate("sailing_tip_2"));
}

// A note still waiting for its delay stands hidden over the tip the player reads: Return presses
// the tip's Okay, and with only the waiting note nothing is pressed.
TEST_F(SeaInput, ReturnPressesTheShownTipNeverANoteStillWaiting) {
    gui::Window* tip = gui->showMessageBox("", "tip", 0);
    ASSERT_NE(tip, nullptr);
    tip->id = hash("sail1");
    gui::Window* waiting = gui->showMessageBox("", "later", 0);
    ASSERT_NE(waiting, nullptr);
    waiting->setIsVisible(false);
    EXPECT_FALSE(sea.onEventSystem(keyPress(K::Return)));
    ASSERT_EQ(gui->messages.size(), 1u);
    EXPECT_EQ(gui->messages.front().first, translate("sailing_tip_2"));
    // A closed window is only flagged for removal, so the pointer can still be read here.
    EXPECT_TRUE(tip->pendingRemoval);
    EXPECT_FALSE(waiting->pendingRemoval);

    // This one has a tip's id but is hidden, so visibility alone decides. Space is still consumed,
    // yet no new message appears and nothing is closed.
    gui::Window* unseenTip = gui->showMessageBox("", "tip", 0);
    unseenTip->id = hash("sail2");
    unseenTip->setIsVisible(false);
    EXPECT_FALSE(sea.onEventSystem(keyPress(K::Space)));
    EXPECT_EQ(gui->messages.size(), 1u);
    EXPECT_FALSE(unseenTip->pendingRemoval);
    EXPECT_FALSE(waiting->pendingRemoval);
}

TEST_F(SeaInput, ThePanelsButtonsAnswerByTheirIds) {
    addShip(200.0f, 200.0f, 100.0f, 0.0f, -1);
    const struct {
        int32_t id;
        bool passes;
        float heading;
    } cases[] = {{hash("turnShipL"), false, 95.0f},  {hash("turnShipR"), false, 100.0f},
                 {hash("toggleMap"), true, 100.0f},   {Overworld::kLandButtonId, false, 100.0f},
                 {555, true, 100.0f}};
    // The ship is shared by all cases, so headings carry over: the left button takes 100 to 95 and
    // the right button brings it back to 100. The remaining ids must leave it there, and an
    // unknown id such as 555 passes on.
    for (const auto& c : cases) {
        gui::Button button(&g, sf::IntRect(0, 0, 1, 1), gui::BUTTON_IMAGE);
        button.id = c.id;
        EXPECT_EQ(sea.onEventGUI({gui::EVENT_BUTTON_CLICKED, &button, 0}), c.passes) << c.id;
        EXPECT_EQ(sea.ships.front().heading, c.heading) << c.id;
    }
    // A timer event carries no sender, so the event type has to be checked before the sender's id
    // is read.
    EXPECT_TRUE(sea.onEventGUI({gui::EVENT_TIMER, nullptr, 3}));
}

// An empty fleet has no lead ship to turn. The click is still consumed, and one line on standard
// output reports it.
TEST_F(SeaInput, WithoutShipsTheTurnButtonsSayWhyOnce) {
    gui::Button button(&g, sf::IntRect(0, 0, 1, 1), gui::BUTTON_IMAGE);
    button.id = hash("turnShipR");
    const std::string out =
        testsupport::captureStdout([&] { EXPECT_FALSE(sea.onEventGUI({gui::EVENT_BUTTON_CLICKED, &button, 0})); });
    EXPECT_EQ(testsupport::linesContaining(out, "Overworld:"), 1);
    hold({K::Left, K::Up});
    sea.onUpdate(1.0f); // steering without a lead ship does nothing
}

} // namespace
