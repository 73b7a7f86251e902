#pragma once
// The trip between towns by scheduled ship (or from a coast to a town): a short scene of a
// ship's deck passing the sea, for ten seconds or until Escape; then a screen transition
// covers the screen and, for a town, the party arrives there and pays the fare. A script
// callback learns that the trip is over. Not saved.
#include <cstdint>
#include <string>

#include "core/LiveObjects.h"
#include "core/SystemEventReceiver.h"
#include "gui/Event.h"

namespace sf {
class RenderTarget;
}

namespace game {

class TownHost;

class Travel : public SystemEventReceiver, public gui::EventReceiver {
public:
    static constexpr float kTripSeconds = 10.0f;

    explicit Travel(TownHost* host);
    virtual ~Travel();
    Travel(const Travel&) = delete;
    Travel& operator=(const Travel&) = delete;

    // Entering the travel state: the clock starts again and the trip runs.
    virtual void begin();
    // Counts the trip's time while it runs; at ten seconds the trip is finished.
    virtual void update();
    virtual void draw();
    // Draws into a target (draw uses the window).
    void drawOn(sf::RenderTarget& target);
    // Starts the covering transition once; nothing when the trip is not running.
    void finish();

    // Escape finishes the trip and is consumed, also once it has finished.
    bool onEventSystem(const sf::Event& event) override;
    // The covering transition: a town trip arrives there and pays; the callback hears the id.
    bool onEventGUI(const gui::Event& event) override;

    void setDestinationId(int id) { destinationId = id; }
    void setDepartureId(int id) { departureId = id; }
    void setTravelCost(double cost) { travelCost = cost; }
    void setDestinationName(const std::string& name) { destinationName = name; }

    // A script function (a registry reference) to call once at the end of the trip; the
    // reference it replaces is released.
    void setCompletionCallback(int ref);
    int completionCallback() const { return callback; }

    // What the trip asks of the game; null: a trip that draws and tells nothing.
    TownHost* host;
    int destinationId = 0;
    int departureId = 0;
    float elapsed = 0.0f;
    bool active = false;
    double travelCost = 0.0;
    std::string destinationName;

private:
    int callback = -1;

public:
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Travel};
};

} // namespace game
