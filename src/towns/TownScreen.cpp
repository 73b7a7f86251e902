// The town screen: entering and resetting, the HUD texts, the frame and drawing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <SFML/Graphics.hpp>
#include <SFML/Window/Keyboard.hpp>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "script/LuaCalls.h"
#include "towns/Town.h"
#include "ui/HudView.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// Runs the town screen from entry to reset. enterTown first settles which town is meant, then does
// the set-up, places the camera over the harbour, makes the title texts and lets the script add
// its own part through onInit. After that onUpdate moves weather, smoke, scrolling and texts on,
// and drawOn paints the scene. Two flags guard the work done once per visit to the screen:
// townSetUp for state and effects, townUIBuilt for the texts; reset clears both. The tables by
// town have no range check of their own, so townIndex must name a town before they are read.
constexpr int kCharacterWindowId = GUI_ID_CHARACTER_WINDOW;
constexpr int kCharacterDoneButton = Town::kCharacterDoneId;
constexpr uint32_t kArrivalTextShown = 0x20;
constexpr float kArrivalTextSeconds = 13.4f;
constexpr float kWeatherTickSeconds = 2.0f;
constexpr int kWinter = 3;
constexpr int kBorderStep = 431;

// Town pictures as positions in the town image group.
constexpr int kPictureSprites[kTownCount] = {54, 75, 45};

// Places are in unscaled pixels of the town picture; the scale and the scroll position are applied
// when the figures are drawn.
const sf::Vector2i kMemberBase[kTownCount] = {{685, 323}, {692, 353}, {156, 315}};
const sf::Vector2i kMemberOffset[8] = {{0, 0}, {6, -3}, {10, 2}, {-5, 2}, {-10, 0}, {-15, 3}, {-19, -2}, {0, 0}};
const sf::Vector2i kVesselBase[kTownCount] = {{639, 322}, {736, 350}, {196, 318}};
const sf::Vector2i kVesselOffset[4] = {{0, 0}, {33, 16}, {0, 0}, {0, 0}};

SpriteRecord* sprite(TownHost* host, int index, int group) {
    return host && host->townModel().sprites() ? host->townModel().sprites()->loadedSprite(index, group) : nullptr;
}

} // namespace

sf::Vector2i Town::memberPlace(int town, int i) {
    // Past the eighth member the row goes on to the left, 5 pixels a member.
    const sf::Vector2i offset = i < 8 ? kMemberOffset[i] : sf::Vector2i(-19 - 5 * (i - 7), 0);
    // In town 0 the member with index 9 gets the offset -19 - 5 * 2 = -29 and stands at (656,
    // 323). The town is not checked, so callers pass a valid one.
    return kMemberBase[town] + offset;
}

sf::Vector2i Town::vesselPlace(int town, int i) {
    // Past the fourth vessel each lies 33 pixels further along the quay.
    const sf::Vector2i offset = i < 4 ? kVesselOffset[i] : sf::Vector2i(33 * (i - 2), 16 * (i - 2));
    // In town 0 the vessel with index 5 is moved by 33 * 3 and 16 * 3 and lies at (738, 370).
    return kVesselBase[town] + offset;
}

void Town::populateDialogList() { callScriptHook(scriptState(), "Town", "populateDialogList"); }

void Town::showArrivalText() {
    if (!host || !host->windows()) return;
    host->windows()->closeAllWindows();
    host->hud()->buildHUD();
    // Windows are closed and the HUD rebuilt on every call, but the text appears once: its bit
    // stays set in shownTips, which is saved with the town, until a new game clears it.
    if (shownTips & kArrivalTextShown) return;
    shownTips |= kArrivalTextShown;
    host->screenFlow()->showStoryText(translate("town_arrival_text"), kArrivalTextSeconds);
}

void Town::enterTown(int code) {
    // Coming back from a conversation refreshes just the list and the button. Returning here skips
    // showArrivalText, which would close all windows, and leaves the camera where it was.
    if (code == TOWN_ENTER_AFTER_CONVERSATION) {
        populateDialogList();
        updateTravelButton();
        return;
    }
    // A code that matches none of the branches changes nothing here and goes on with the townIndex
    // already set, as a loaded game needs.
    if (code == TOWN_ENTER_REBUILD_INTERFACE) {
        townUIBuilt = false;
    } else if (code == TOWN_ENTER_NEW_GAME) {
        shownTips = 0;
        hireCount = 0;
        // The remainder is 0 or 1, so the countdown starts at 1 or 2.
        ratsCountdown = int16_t(1 + std::rand() % 2);
        townIndex = 2;
        for (int t = 0; t < kTownCount; ++t) unlockedLocations[t] = kTownStartLocations[t];
        setInitialStoreStock();
    } else if (code >= 0 && code < kTownCount) {
        townIndex = uint16_t(code);
        // The departures of the town just left are dropped before the schedule is made for the new
        // one.
        departures.clear();
        updateSchedule();
        rollHires();
    } else if (code >= kTownCount) {
        std::printf("Town: no town %d to enter\n", code);
        return;
    }
    // The camera and the per-town tables need a town: a load that names none was refused, and
    // any other way here without one enters nothing.
    if (!inTown()) {
        std::printf("Town: entered (%d) without a town\n", code);
        return;
    }

    hireCursor = 0;
    if (host && host->hud()) host->hud()->setIsCursorVisible(true);
    if (!townSetUp && host) {
        // Set before the state is switched, so that an entry made from within setState would not
        // repeat the set-up.
        townSetUp = true;
        if (model->weatherSystem()) model->weatherSystem()->restart();
        characterWindowOpen = false;
        // The viewport reports finished camera moves to the town, and viewportAnimationFinished
        // opens the tavern's or the harbour's menu in answer.
        if (model->mapViewport()) model->mapViewport()->animationDelegate = this;
        host->setState(STATE_TOWN);
        // The chimney smoke is made once and reused: later entries only empty its particles.
        if (townEffects[0].empty() && model->particleSystem()) {
            // The position given is of no account, as drawOn places every emitter at the current
            // town's points before drawing it.
            for (std::vector<ParticleEmitter*>& list : townEffects)
                list = model->particleSystem()->createPreset(PARTICLES_CHIMNEY_SMOKE, 0.0f, 0.0f);
        } else {
            // Old particles would otherwise show up again in the new visit, perhaps in another
            // town.
            for (std::vector<ParticleEmitter*>& list : townEffects)
                for (ParticleEmitter* emitter : list) emitter->particles.clear();
        }
    }
    // The rest of a new game's start: the schedule and the hires are made once townIndex, the
    // stock and the cleared hire count are in place.
    if (code == TOWN_ENTER_NEW_GAME) {
        for (int t = 0; t < kTownCount; ++t) supplies[t].clear();
        docksVesselIndex = 0;
        updateSchedule();
        rollHires();
    }
    showArrivalText();

    if (host && model->mapViewport() && host->windows()) {
        Viewport& viewport = *model->mapViewport();
        const int s = scaleFactor();
        const int w = viewport.view.width, h = viewport.view.height;
        const TownPicture& picture = kTownPictures[townIndex];
        viewport.bounds = {0, 0, picture.width * s, picture.height * s};
        const sf::Vector2u screen = host->windows()->getScreenSize();
        viewport.setSize(int(screen.x), int(screen.y));
        const TownPoint harbour = kTownHarbourViews[townIndex];
        // Centres the view on the harbour with the same 5 units of lift as moveToHarbour. With a
        // harbour at (300, 200), scale 2 and a view of 800 x 600 the position is (200, 90).
        viewport.setPosition(float(harbour.x * s - w / 2), float((harbour.y - 5) * s - h / 2));
    }
    updateTravelButton();
    createTownUI();
    onInit(code);
    // The travel button is made by the script's onInit: it shows its state once it exists.
    updateTravelButton();
}

void Town::reset() {
    if (host && host->windows()) {
        if (gui::Widget* root = host->windows()->getRootWidget(kTownRoot)) {
            for (int32_t id : {hash("tavernWnd"), hash("storeWnd"), hash("harbourWnd"), int32_t(kCharacterWindowId)})
                if (gui::Widget* window = root->getWidgetWithID(id, false)) host->windows()->scheduleForDeletion(window);
        }
    }
    // The party goes as well, so this belongs to giving up the running game and not to sailing out
    // of a town.
    if (host && model->mapParty()) model->mapParty()->clear();
    if (host && host->windows()) {
        // A game loaded elsewhere (at sea) leaves the town root as it was: the texts of the last
        // visit would stay under the new ones, the old town's name over the new town's. Only a
        // text still in the root is removed; the main menu has emptied it already.
        if (gui::Widget* root = host->windows()->getRootWidget(kTownRoot))
            for (gui::Text* text : {townNameText, dateText})
                if (text && std::find(root->children.begin(), root->children.end(), text) != root->children.end())
                    host->windows()->scheduleForDeletion(text);
        host->windows()->closeAllWindows();
    }
    townSetUp = false;
    // The main menu empties the town root: the HUD texts are made again on the next entry.
    townUIBuilt = false;
    // buildTitleTexts leaves a text alone while its reference is set; without clearing both, the
    // next entry could keep texts already scheduled for deletion.
    townNameText = nullptr;
    dateText = nullptr;
}

void Town::createTownUI() {
    if (townUIBuilt || !host || !host->windows()) return;
    // Stays set even if the root is missing and no text can be made; onUpdate then tries again
    // each frame.
    townUIBuilt = true;
    WindowKit& windows = *host->windows();
    std::printf("### CREATE TOWN UI ###\n");
    std::printf("%p %p\n", static_cast<void*>(windows.getRootWidget(-1)), static_cast<void*>(windows.getRootWidget(kTownRoot)));
    // The row of location buttons by their ids, for an outside driver to find them.
    std::printf("TAVERN_BUTTON = %d\n", int(GUI_ID_TOWN_TAVERN));
    std::printf("HARBOUR_BUTTON = %d\n", int(GUI_ID_TOWN_HARBOUR));
    std::printf("TRAVEL_BUTTON = %d\n", int(GUI_ID_TOWN_TRAVEL));
    std::printf("WORLD_MAP_BUTTON = %d\n", int(GUI_ID_TOWN_WORLD_MAP));
    std::printf("QUESTS_BUTTON = %d\n", int(GUI_ID_TOWN_QUESTS));
    buildTitleTexts();
}

void Town::buildTitleTexts() {
    WindowKit& windows = *host->windows();
    gui::Widget* root = windows.getRootWidget(kTownRoot);
    if (!root) return;
    const int s = scaleFactor();
    const int w = int(windows.getScreenSize().x);
    auto build = [&](gui::WidgetRef<gui::Text>& text, int y, const char* initial) {
        // Only a missing text is made, so losing one of the two does not double the other.
        if (text) return;
        // The box is 120 units wide about the screen's middle: at 1024 pixels and scale 2 it runs
        // from 392 to 632.
        text = windows.createText(sf::IntRect(w / 2 - 60 * s, y * s, 120 * s, 15 * s), initial, gui::TEXT_ALIGN_CENTER, -1);
        text->setFont(4);
        text->colorIndex = 0;
        text->setShadow(true, 1, 3);
        root->addWidget(text);
    };
    // These words stand only until onUpdate writes the real town and date over them.
    build(townNameText, 28, "Oldden");
    build(dateText, 45, "Spring, 1500");
}

void Town::giveWayToBanners() {
    const bool shown = !(host->screenFlow() && host->screenFlow()->bannerShown());
    // Nothing happens unless one of the texts differs from the wanted state, so the line below is
    // printed once per change and not every frame. Both texts must exist; onUpdate sees to that.
    if (townNameText->isVisible() == shown && dateText->isVisible() == shown) return;
    townNameText->setIsVisible(shown);
    dateText->setIsVisible(shown);
    const sf::Vector2i name = townNameText->getAbsolutePosition(), date = dateText->getAbsolutePosition();
    std::printf("Town: the name at (%d, %d, %d, %d) and the date at (%d, %d, %d, %d) %s\n", name.x, name.y,
                townNameText->getWidth(), townNameText->getHeight(), date.x, date.y, dateText->getWidth(),
                dateText->getHeight(),
                shown ? "show again" : "give way to a banner");
}

void Town::onUpdate(float dt) {
    if (!host) return;
    weatherTimer += dt;
    if (weatherTimer >= kWeatherTickSeconds) {
        // The timer restarts at zero and drops the excess: a single frame of 5 seconds gives one
        // tick, not two.
        weatherTimer = 0.0f;
        if (model->weatherSystem()) model->weatherSystem()->tick();
    }
    for (int i = 0; i < kTownEffectPointsUsed; ++i)
        for (ParticleEmitter* emitter : townEffects[i]) emitter->update(dt);
    if (model->mapViewport()) {
        using sf::Keyboard;
        // Opposite keys do not cancel out: up wins over down and left over right, while W and D
        // together scroll diagonally. Starting from 0 each frame stops the scrolling when the keys
        // are released.
        int flags = 0;
        if (Keyboard::isKeyPressed(Keyboard::Up) || Keyboard::isKeyPressed(Keyboard::W)) flags = SCROLL_UP;
        else if (Keyboard::isKeyPressed(Keyboard::Down) || Keyboard::isKeyPressed(Keyboard::S)) flags = SCROLL_DOWN;
        if (Keyboard::isKeyPressed(Keyboard::Left) || Keyboard::isKeyPressed(Keyboard::A)) flags |= SCROLL_LEFT;
        else if (Keyboard::isKeyPressed(Keyboard::Right) || Keyboard::isKeyPressed(Keyboard::D)) flags |= SCROLL_RIGHT;
        model->mapViewport()->scrollDirections = flags;
    }
    if (model->sounds()) model->sounds()->updateAmbience(dt, model->situation().currentSeason(), host->hostState());
    // A script that empties the town's root takes the name and the date along: they come back.
    if (townUIBuilt && host->windows() && (!townNameText || !dateText)) buildTitleTexts();
    if (inTown() && townNameText && dateText) {
        townNameText->setText(translate(TownKeys[townIndex]), 0);
        char date[128];
        // The season is wrapped to the four keys, and snprintf cuts a long translation to the
        // buffer instead of writing past it.
        std::snprintf(date, sizeof date, "%s, %d", translate(SeasonKeys[model->situation().currentSeason() % 4]).c_str(), int(host->currentYear()));
        dateText->setText(date, 0);
        giveWayToBanners();
    }
    GameState::onUpdate(dt);
}

int Town::onDraw() {
    if (host && model->screen()) drawOn(*model->screen());
    return 0;
}

void Town::drawOn(sf::RenderTarget& target) {
    if (!host) return;
    // Painting goes from back to front: the picture, smoke, members, vessels, weather, pinned
    // widgets, then the base state, and the borders last so that they cover the edges of the rest.
    const int s = scaleFactor();
    const float fs = float(s);
    const int vx = model->mapViewport() ? int(model->mapViewport()->position.x) : 0;
    const int vy = model->mapViewport() ? int(model->mapViewport()->position.y) : 0;
    if (inTown()) {
        drawSpriteAt(target, sprite(host, kPictureSprites[townIndex], SPRITES_TOWN), float(-vx), float(-vy));
        for (int i = 0; i < kTownEffectPointsUsed; ++i) {
            const float* point = kTownEffectPositions[townIndex][i];
            for (ParticleEmitter* emitter : townEffects[i]) {
                // The same emitters serve every town, so they are moved to this town's points on
                // each draw.
                emitter->setPosition(point[0], point[1]);
                emitter->draw(target, fs, vx, vy);
            }
        }
        // In winter the members are not drawn outdoors; the vessels below still are.
        if (model->mapParty() && model->situation().currentSeason() != kWinter) {
            for (size_t i = 0; i < model->mapParty()->members.size(); ++i) {
                Player* member = model->mapParty()->members[i];
                if (!member) continue;
                const sf::Vector2i place = memberPlace(townIndex, int(i));
                member->setPosition(float(place.x), float(place.y));
                member->facing = 0;
                member->draw(target, fs, vx, vy);
            }
        }
        if (model->mapParty()) {
            for (size_t i = 0; i < model->mapParty()->vessels.size(); ++i) {
                Ship* vessel = model->mapParty()->vessels[i];
                // A vessel in the yard is not in the water yet; it keeps its place in the row.
                if (!vessel || (vessel->state.flags & SHIP_UNDER_CONSTRUCTION)) continue;
                vessel->facing = townIndex == 0 ? 5 : 4;
                const sf::Vector2i place = vesselPlace(townIndex, int(i));
                vessel->setPosition(float(place.x), float(place.y));
                // The vessels advance here, at half the frame's time, and not in onUpdate: drawing
                // twice in a frame would move them on twice.
                vessel->update(model->situation().getFrameTime() * 0.5f);
                vessel->draw(target, fs, vx, vy);
            }
        }
    }
    if (model->weatherSystem()) model->weatherSystem()->update();
    if (model->worldInstance()) model->worldInstance()->drawPinnedWidgets();
    GameState::onDraw();
    const sf::Vector2u size = target.getSize();
    const SpriteRecord* top = sprite(host, IMAGE_BORDER_TOP, SPRITES_GUI);
    const SpriteRecord* bottom = sprite(host, IMAGE_BORDER_BOTTOM, SPRITES_GUI);
    // The border pictures are repeated every 431 units: at scale 2 a screen 1920 wide takes copies
    // at 0, 862 and 1724.
    for (int x = 0; x < int(size.x); x += kBorderStep * s) {
        drawSpriteAt(target, top, float(x), float(13 * s));
        drawSpriteAt(target, bottom, float(x), float(size.y));
    }
}

void Town::drawMapLayer(int pass) {
    if (!host || !model->particleSystem() || !model->screen()) return;
    // Only two passes draw anything: 1 the particle layer 0, and 100 the layer 2.
    if (pass == 1) model->particleSystem()->drawLayer(*model->screen(), 0);
    else if (pass == 100) model->particleSystem()->drawLayer(*model->screen(), 2);
}

bool Town::onEventSystem(const sf::Event& event) {
    // Return presses the character window's Done button and the event still goes on to the base
    // state, whereas F5 ends here.
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Return && characterWindowOpen && host &&
        host->windows())
        host->windows()->triggerButtonClickEvent(kCharacterDoneButton);
    // F5 saves in town as it does on the island and at sea.
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::F5 && host && host->screenFlow()) {
        host->screenFlow()->showSaveWindow();
        return false;
    }
    return GameState::onEventSystem(event);
}

} // namespace game
