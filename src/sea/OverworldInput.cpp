// How the player commands the fleet at sea: held keys steer, set sail and brake the lead ship;
// pressed keys open the binoculars, journal, world map and save windows and dismiss the sailing
// tips; the sailing panel's buttons land, call at a town or open the journal and the map.
#include <cstdio>

#include "core/Helpers.h"
#include "core/Seasons.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/TextField.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/MapHost.h"
#include "sea/Overworld.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

// Degrees per second the lead ship turns, by the sail level of the first vessel.
constexpr float kTurnRate[3] = {35.5f, 44.0f, 55.0f};
// Degrees added per click, whatever the frame time, unlike the held keys' rates.
constexpr float kTurnButtonStep = 5.0f;
constexpr int kHelpMenuId = 19;
constexpr int kHelpSailOverviewRow = 5;
constexpr int kInfoOkayButton = 142;
constexpr float kTipDelay = 0.16f;

} // namespace

// Winter or a missing lead ship leaves heading, sail and brake as they were. Otherwise sail and
// brake are set afresh on each call, so letting go of a key clears them.
void Overworld::handleSteeringKeys(float dt) {
    if (host && host->situation().currentSeason() == kSeasonWinter) return;
    SShipRepresentation* lead = leadShip();
    if (!lead) return;
    // While text is being typed every key counts as released, so letters such as W or A do not
    // steer, and sail and brake drop to 0.
    const bool typing = gui::TextField::typingInProgress();
    const auto held = [this, typing](sf::Keyboard::Key key) {
        if (typing) return false;
        // A keyHeld function, when set, replaces the real keyboard.
        return keyHeld ? keyHeld(key) : sf::Keyboard::isKeyPressed(key);
    };
    using K = sf::Keyboard;
    // The sail level must be 0, 1 or 2 to index the table. At level 0, half a second of turning
    // changes the heading by 17.75 degrees.
    const float rate = kTurnRate[leadVesselSailLevel()];
    // Left wins when both sides are held. The heading is not wrapped here; shipFrameForHeading
    // reduces it when drawing.
    if (held(K::Left) || held(K::A)) lead->heading -= dt * rate;
    else if (held(K::Right) || held(K::D)) lead->heading += dt * rate;
    lead->sail = (held(K::Up) || held(K::W)) ? 1 : 0;
    lead->brake = (held(K::Down) || held(K::S)) ? 1 : 0;
}

bool Overworld::onEventSystem(const sf::Event& event) {
    if (event.type != sf::Event::KeyPressed) return true;
    WindowKit* windows = host ? host->windows() : nullptr;
    switch (event.key.code) {
    case sf::Keyboard::B:
        // onDraw reads this flag to choose between the binoculars view and the map.
        binocularsMode = !binocularsMode;
        std::printf("Binoculars %s\n", binocularsMode ? "up" : "down");
        return true;
    case sf::Keyboard::J:
        if (ScreenFlow* flow = host ? host->screenFlow() : nullptr) flow->toggleJournal();
        return false;
    case sf::Keyboard::M:
        if (host) host->openWorldMap();
        return false;
    case sf::Keyboard::Return:
        // Return closes an open edge box first and does nothing more; only if there was none to
        // close does it go on to the tips, as Space does.
        if (closeEdgeBox()) return false;
        [[fallthrough]];
    case sf::Keyboard::Space:
        if (windows)
            if (gui::Widget* global = windows->getRootWidget(GUI_ROOT_GLOBAL))
                for (gui::Widget* child : global->children)
                    if (child && (child->id == hash("sail1") || child->id == hash("sail2") || child->id == hash("sail3"))) {
                        // The tip the player reads, never a note still waiting unseen.
                        windows->clickShownButton(kInfoOkayButton);
                        // One press dismisses one tip. Leaving the loop at once also avoids
                        // walking on through a child list that the click may have changed.
                        break;
                    }
        return false;
    case sf::Keyboard::F5:
        if (ScreenFlow* flow = host ? host->screenFlow() : nullptr) flow->showSaveWindow();
        return false;
    case sf::Keyboard::F6:
        if (ScreenFlow* flow = host ? host->screenFlow() : nullptr) flow->showLoadWindow();
        return false;
    default:
        return true;
    }
}

bool Overworld::onEventGUI(const gui::Event& event) {
    if (!host) return true;
    if (event.type == gui::EVENT_MENU_ITEM_CHOSEN && event.source && event.source->parent &&
        event.source->parent->id == kHelpMenuId) {
        auto* list = dynamic_cast<gui::List*>(event.source);
        gui::ListDataSource* rows = list ? list->getDataSource() : nullptr;
        const gui::ListDataItem* row = rows ? rows->getItemAtIndex(event.param1) : nullptr;
        // If the event's index yields no row, the list's selected item stands in for it.
        if (!row && list) row = list->getSelectedItem();
        if (row && row->iValue1 == kHelpSailOverviewRow && host->mapNotices()) {
            host->mapNotices()->showInfoMessage(translate("sailing_tip_1_b"), kTipDelay);
            // The id can be set only once the message has created its window. It is what lets
            // Return and Space recognise the window as a sailing tip.
            if (host->windows()->waitingInfoWindow()) host->windows()->waitingInfoWindow()->id = hash("sail1");
        }
        return true;
    }
    // Landing, the season change and the call at a town take place when the transition reports the
    // screen covered, so the player does not see the switch.
    if (event.type == gui::EVENT_TRANSITION_COVERED) {
        if (event.param1 == TRANSITION_ID_LAND_ON_ISLAND) land();
        else if (event.param1 == TRANSITION_ID_SEASON_CHANGE) passSeasonAtSea();
        else if (event.param1 == TRANSITION_ID_BACK_TO_TOWN) callAtTown();
        return true;
    }
    if (event.type != gui::EVENT_BUTTON_CLICKED || !event.source) return true;
    const int32_t id = event.source->id;
    // The button's sign matches the keys: left lowers the heading, right raises it, so from 2 a
    // left click gives -3, which the drawing shows as 357.
    if (id == hash("turnShipL") || id == hash("turnShipR")) {
        SShipRepresentation* lead = leadShip();
        if (!lead) std::printf("Overworld: no ship to turn\n");
        else lead->heading += id == hash("turnShipL") ? -kTurnButtonStep : kTurnButtonStep;
        return false;
    }
    if (id == hash("toggleJournal")) {
        if (host->screenFlow()) host->screenFlow()->toggleJournal();
        return true;
    }
    if (id == hash("toggleMap")) {
        host->openWorldMap();
        return true;
    }
    // The land button only starts onLandButton; land() itself is run from the covered transition
    // above.
    if (id == kLandButtonId) {
        onLandButton();
        return false;
    }
    return true;
}

} // namespace game
