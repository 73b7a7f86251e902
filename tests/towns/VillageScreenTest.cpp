// The village state's screen shows nothing and reacts to nothing: every system and GUI event
// passes it on to the next receiver.
#include <gtest/gtest.h>

#include "towns/VillageScreen.h"

namespace {

TEST(VillageScreen, PassesEveryEventOn) {
    game::VillageScreen village;
    for (sf::Event::EventType type : {sf::Event::KeyPressed, sf::Event::MouseButtonPressed, sf::Event::MouseMoved,
                                      sf::Event::TextEntered, sf::Event::Closed}) {
        sf::Event event{};
        event.type = type;
        EXPECT_TRUE(village.onEventSystem(event)) << type;
    }
    for (int type : {gui::EVENT_BUTTON_CLICKED, gui::EVENT_TRANSITION_COVERED, gui::EVENT_LIST_ITEM_SELECTED}) {
        gui::Event event{};
        event.type = type;
        EXPECT_TRUE(village.onEventGUI(event)) << type;
    }
    village.update();
    village.draw();
}

} // namespace
