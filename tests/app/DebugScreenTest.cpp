#include <gtest/gtest.h>

#include "app/states/DebugScreen.h"
#include "map/party/Health.h"

using namespace game;

namespace {

sf::Event keyReleased(sf::Keyboard::Key key, bool control = false) {
    sf::Event event{};
    event.type = sf::Event::KeyReleased;
    event.key.code = key;
    event.key.control = control;
    return event;
}

// What the screen prints for a key, which it always passes on.
std::string press(DebugScreen& screen, const sf::Event& event) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(screen.onEventSystem(event));
    return testing::internal::GetCapturedStdout();
}

TEST(DebugScreenKeys, ReportAdvanceAndSickenTheTestRecord) {
    DebugScreen screen(nullptr);
    // Before the state is entered there is no record to act on.
    EXPECT_EQ(press(screen, keyReleased(sf::Keyboard::H)), "");

    screen.prepare();
    struct Step {
        sf::Event event;
        const char* printed;
    };
    sf::Event pressed = keyReleased(sf::Keyboard::Num1, true);
    pressed.type = sf::Event::KeyPressed;
    const Step steps[] = {
        {keyReleased(sf::Keyboard::H), "Calculated health: 100.000000\n"},
        {keyReleased(sf::Keyboard::Num1), ""}, // without Control
        {pressed, ""},                         // only releases count
        {keyReleased(sf::Keyboard::Num1, true), "Added fever\n"},
        {keyReleased(sf::Keyboard::H), "Calculated health: 82.000000\n"},
        {keyReleased(sf::Keyboard::E), "End turn.\n"},
        {keyReleased(sf::Keyboard::H), "Calculated health: 83.080000\n"},
    };
    for (const Step& step : steps) EXPECT_EQ(press(screen, step.event), step.printed);

    // Entering the state again starts a fresh record.
    screen.prepare();
    EXPECT_EQ(press(screen, keyReleased(sf::Keyboard::H)), "Calculated health: 100.000000\n");
}

} // namespace
