// The travel screen: the deck scene, its end by time or Escape, and the arrival.
#include "towns/harbour/Travel.h"

#include <cmath>
#include <cstdio>

#include <SFML/Graphics.hpp>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "gui/WidgetHost.h"
#include "gui/text/BitmapFont.h"
#include "map/party/Party.h"
#include "script/LuaCalls.h"
#include "script/LuaValues.h"
#include "script/ScriptHost.h"
#include "towns/Town.h"
#include "towns/TownHost.h"
#include "ui/HudView.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

constexpr int kEscapeKey = 36;
constexpr int kDeckBackground = 5; // data/screens/brig/background.png
constexpr int kDeckRailing = 7;    // data/screens/brig/railing.png
constexpr int kSeaBackground = 2;  // data/overworld/overworld_background.png
constexpr int kLineFont = 0;
constexpr int kNameFont = 4;
// Turns degrees into the radians that std::sin expects.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// Gives null for a missing manager, an index outside the group, or a record without a loaded
// texture. Each layer of the scene tests its own result, so one missing picture leaves out that
// layer alone.
const SpriteRecord* deckSprite(const SpriteManager* manager, int group, int index) {
    if (!manager) return nullptr;
    const std::vector<SpriteRecord*>& sprites = manager->groupSprites(group);
    if (index < 0 || index >= int(sprites.size())) return nullptr;
    const SpriteRecord* record = sprites[size_t(index)];
    return record && record->sprite && record->sprite->getTexture() ? record : nullptr;
}

} // namespace

Travel::Travel(TownHost* host) : host(host) {}

// A reference still held here belongs to a trip that ended without telling its script, so it is
// given back to the script state.
Travel::~Travel() {
    if (host && host->currentScriptState()) luaReleaseCallback(host->currentScriptState(), callback);
}

void Travel::setCompletionCallback(int ref) {
    // Setting the same reference again must not release it, or the trip would keep one that no
    // longer stands for the function.
    if (host && host->currentScriptState() && callback != ref) luaReleaseCallback(host->currentScriptState(), callback);
    callback = ref;
}

// Only the clock and the running flag are reset. Destination, fare and callback keep what the
// setters gave them, whether those were called before or after this.
void Travel::begin() {
    elapsed = 0.0f;
    active = true;
    if (host && host->hud()) host->hud()->setIsCursorVisible(false);
    std::printf("Travelling from %d to %d\n", departureId, destinationId);
}

void Travel::update() {
    if (!active || !host) return;
    elapsed += host->townModel().situation().getFrameTime();
    if (elapsed >= kTripSeconds) finish();
}

// Reached both from the clock and from Escape. The flag is cleared before the transition is
// requested, so whichever comes second finds the trip over and does nothing.
void Travel::finish() {
    if (!active) return;
    active = false;
    // The unsigned comparison tests both ends at once, since a negative id turns into a huge
    // number. Destination 2 is a town and sends the shared "travel_enter_town" id; a value outside
    // the towns is itself sent as the transition's id and comes back in onEventGUI.
    const int id = unsigned(destinationId) < unsigned(kTownCount) ? hash("travel_enter_town") : destinationId;
    if (host && host->screenFlow()) host->screenFlow()->doScreenTransition(1, 0.0f, id, 0.5f, 0.5f);
}

bool Travel::onEventSystem(const sf::Event& event) {
    if (event.type == sf::Event::KeyPressed && int(event.key.code) == kEscapeKey) {
        finish();
        return false;
    }
    return true;
}

// Runs the arrival while the screen is covered, so the change of state is not seen. The party is
// settled in the town first, then the fare is taken, and the script hears last, when both are
// done.
bool Travel::onEventGUI(const gui::Event& event) {
    if (event.type != gui::EVENT_TRANSITION_COVERED) return true;
    const int id = event.param1;
    // The deck is drawn from copies of the shared sprites, so their rectangles and anchors stay
    // as the other screens expect them.
    if (id == hash("travel_enter_town") && host) {
        host->setState(STATE_TOWN);
        if (host->hud()) {
            host->hud()->setIsCursorVisible(false);
            host->windows()->closeAllWindows();
        }
        Town* town = host->townScreen();
        if (town) {
            // A paid passage carried the goods kept in the departure town.
            if (travelCost > 0.0) town->carryGoodsAfterPassage(departureId, destinationId);
            town->updateSchedule();
            town->rollHires();
        }
        std::printf("Travel destinationID = %d\n", destinationId);
        if (town) town->enterTown(int(uint16_t(destinationId)));
    }
    Party* party = host ? host->townModel().mapParty() : nullptr;
    // The fare is taken here and not at departure, so a trip that has not reached its covering
    // transition has cost nothing.
    if (travelCost > 0.0 && party) party->treasure -= travelCost;
    if (callback >= 0) {
        const int ref = callback;
        // Cleared before the call, because the script may set a new callback for the next trip,
        // and clearing afterwards would lose it.
        callback = -1;
        if (host && host->currentScriptState()) callCallbackOnce(host->currentScriptState(), ref, id);
    }
    return false;
}

void Travel::draw() {
    if (host && host->townModel().screen()) drawOn(*host->townModel().screen());
}

void Travel::drawOn(sf::RenderTarget& target) {
    if (!host || !host->windows()) return;
    const sf::Vector2u screen = host->windows()->getScreenSize();
    const SpriteManager* sprites = host->townModel().sprites();
    const int W = int(screen.x), H = int(screen.y);
    const int s = scaleFactor();
    const float fs = float(s);
    // Places a square of 240 scaled units in the middle of the screen. On a screen 800 wide at
    // scale 2, x0 is 400 - 240 = 160.
    const int x0 = W / 2 - 120 * s, y0 = H / 2 - 120 * s;
    const float t = elapsed;

    if (const SpriteRecord* record = deckSprite(sprites, SPRITES_SCREENS, kDeckBackground)) {
        sf::Sprite sea(*record->sprite);
        // The visible part of the texture moves 10 pixels a second, so after the full ten seconds
        // its left edge is at 100.
        sea.setTextureRect(sf::IntRect(int(10.0f * t), 10, 240, 240));
        sea.setOrigin(0.0f, 0.0f);
        sea.setScale(fs, fs);
        sea.setPosition(float(x0), float(y0));
        target.draw(sea);
    }
    if (const SpriteRecord* record = deckSprite(sprites, SPRITES_SCREENS, kDeckRailing)) {
        sf::Sprite railing(*record->sprite);
        // The railing sways by 4 texture pixels around row 90 with a period of four seconds: 90 at
        // the start, 86 after one second, 94 after three.
        railing.setTextureRect(sf::IntRect(0, int(90.0 - 4.0 * std::sin(90.0 * double(t) * kDegrees)), 240, 240));
        railing.setOrigin(0.0f, 0.0f);
        railing.setScale(fs, fs);
        railing.setPosition(float(x0), float(y0));
        target.draw(railing);
    }
    if (const SpriteRecord* record = deckSprite(sprites, SPRITES_OVERWORLD, kSeaBackground)) {
        // Drawn after the sea and the railing, so its opaque parts cover them.
        sf::Sprite frame(*record->sprite);
        SpriteManager::setSpriteOrigin(&frame, 4);
        frame.setScale(fs, fs);
        frame.setPosition(float(W / 2), float(H / 2));
        target.draw(frame);
    }
    const gui::FontTable* fonts = host->fontTable();
    if (!fonts) return;
    struct Line {
        std::string text;
        int font;
        int top;
    };
    const Line lines[2] = {{translate("travelling_to"), kLineFont, H / 2 + 135 * s},
                           {destinationName, kNameFont, H / 2 + 146 * s}};
    for (const Line& line : lines) {
        gui::BitmapFont* font = fonts->fontAt(line.font);
        if (!font || line.text.empty()) continue;
        const sf::Vector2i size = font->measureText(line.text);
        const int x = W / 2 - size.x / 2;
        // The font object is shared, so its colour is put back after the two draws.
        const sf::Color previous = font->getColor();
        font->setColor(sprites ? sprites->paletteColor(3) : sf::Color::Black);
        // The shadow goes first, one scaled pixel lower, and the line itself is then drawn over
        // it.
        font->drawText(line.text, sf::IntRect(x, line.top + s, size.x, size.y), target);
        font->setColor(sprites ? sprites->paletteColor(0) : sf::Color::White);
        font->drawText(line.text, sf::IntRect(x, line.top, size.x, size.y), target);
        font->setColor(previous);
    }
}

} // namespace game
