#include "exploration/rules/Turns.h"

#include <SFML/Window/Keyboard.hpp>

#include <cstdio>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/media/AudioDevice.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Animals.h"
#include "exploration/rules/Combat.h"
#include "exploration/view/CameraControl.h"
#include "exploration/view/Sight.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"
#include "map/objects/Camp.h"
#include "map/DynamicMapObject.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "script/ScriptHost.h"
#include "story/Tutorial.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr int32_t kEndTurnButtonId = GUI_ID_END_TURN;
// The label's colours: the palette's usual text colour, and the one of the waiting label.
constexpr int kLabelColour = 0;
constexpr int kWaitingColour = 2;
constexpr float kTransitionFocus = 0.5f;
constexpr float kThawShake = 0.25f;
// The music dims to this share of its volume for the death music's first seconds.
constexpr float kDeathMusicDim = 0.3f;
constexpr float kDeathMusicDimSeconds = 3.4f;

bool turnDone(const Player& member) { return (member.params->flags & MEMBER_TURN_FINISHED) != 0; }

} // namespace

gui::Widget* Turns::endTurnButton(Game& game) {
    gui::Widget* root = game.windows() ? game.windows()->getRootWidget(-1) : nullptr;
    return root ? root->getWidgetWithID(kEndTurnButtonId, true) : nullptr;
}

void Turns::setEndTurnLabel(Game& game, const std::string& key, int colourIndex) {
    auto* button = dynamic_cast<gui::Button*>(endTurnButton(game));
    auto* label = button ? dynamic_cast<gui::Text*>(button->content) : nullptr;
    if (!label) return;
    label->setText(translate(key), 0);
    label->colorIndex = colourIndex;
    // The label tells when an ended turn waits for the animals and when it has gone on.
    std::printf("End-turn button shows %s\n", key.c_str());
}

void Turns::endTurn(Logic& logic) {
    Game* game = logic.game;
    if (!game || !game->screenFlow()) return;
    gui::Widget* button = endTurnButton(*game);
    if (!button || !button->isEnabled() || game->screenFlow()->transitionRunning()) return;
    if (game->turnInProgress == 0) beginEnding(logic);
    else completeEnding(logic);
}

void Turns::beginEnding(Logic& logic) {
    Game& game = *logic.game;
    Party* party = logic.getParty();
    if (Player* selected = party ? party->getSelectedPlayer() : nullptr; selected && selected->params)
        selected->params->flags |= MEMBER_TURN_FINISHED;

    if (logic.camera.isKeyHeld(logic, sf::Keyboard::LShift) || logic.camera.isKeyHeld(logic, sf::Keyboard::RShift)) {
        advanceSelectionAfterTurn = false;
    } else {
        advanceSelectionAfterTurn = true;
        // Only members the player moves on the map count: the guide and those aboard never
        // hold the turn up.
        bool counted = false, everyoneDone = true;
        if (party)
            for (Player* member : party->members) {
                if (!member || !member->params) continue;
                if (member->params->flags & MEMBER_NOT_SELECTABLE) continue;
                if (member->params->vesselID != -1) continue;
                counted = true;
                if (!turnDone(*member)) {
                    everyoneDone = false;
                    break;
                }
            }
        if (everyoneDone) {
            if (!counted) advanceSelectionAfterTurn = false;
        } else {
            // The player goes on with the next member still to act, when one can be selected.
            for (size_t i = 0; i < party->members.size(); ++i) {
                party->selectNextMember();
                Player* next = party->getSelectedPlayer();
                if (next && next->params && !turnDone(*next)) return;
            }
        }
    }

    game.turnInProgress = 1;
    setEndTurnLabel(game, "end_turn_please_wait", kWaitingColour);
    logic.combat.updateCombatTurns(logic, nullptr);
    logic.animals.updateAI(logic);
    logic.sight.fadeMemories(logic);
}

void Turns::completeEnding(Logic& logic) {
    Game& game = *logic.game;
    if (advanceSelectionAfterTurn)
        if (Party* party = logic.getParty()) party->selectNextMember();
    game.turnInProgress = 0;
    setEndTurnLabel(game, "end_turn_button", kLabelColour);
    logic.nextTurn(0);
}

void Turns::nextTurn(Logic& logic, bool firstTurn) {
    Game* game = logic.game;
    if (!game) return;
    if (firstTurn) {
        logic.registry.rebuildActiveObjects(logic);
        logic.animals.updateAI(logic);
        logic.camera.updateVisibleRegion(logic, true);
    } else {
        if (game->soundManager) game->soundManager->playSound(UI_SOUND_END_TURN, SOUND_BANK_INTERFACE);
        // Past the season's last turn every new turn starts the transition again, until the
        // covered screen has changed the season.
        if (++game->turn > kLastTurnOfSeason && game->screenFlow())
            game->screenFlow()->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_SEASON_CHANGE,
                                          kTransitionFocus, kTransitionFocus);
    }
    // By index here and below: a hook may add to the list it is called from.
    for (size_t i = 0; i < logic.registry.activeObjects.size(); ++i)
        if (auto* mover = dynamic_cast<DynamicMapObject*>(logic.registry.activeObjects[i])) mover->newTurn();
    if (WorldInstance* world = logic.getWorld())
        for (size_t i = 0; i < world->staticObjects.size(); ++i)
            if (MapObject* object = world->staticObjects[i]; object && object->kind == OBJECT_CAMP) object->onNewTurn();
    if (Party* party = logic.getParty())
        for (size_t i = 0; i < party->members.size(); ++i) {
            Player* member = party->members[i];
            if (!member) continue;
            member->newTurn();
            logic.updateActionState(member);
            logic.eatAndDrink(member);
        }
    if (game->screens) game->screens->onNewTurn();
    game->turnInProgress = 0;
    if (game->weather) game->weather->tick();
    // The member panel shows the turn's moves, meals and work.
    logic.hudDirty = 1;
}

void Turns::stepCalendar(Game& game) {
    game.turn = 0;
    if (++game.season > kSeasonWinter) {
        game.season = 0;
        ++game.year;
    }
}

void Turns::announceSeason(Game& game) {
    std::printf("Season %d of the year %d begins\n", int(game.season), int(game.year));
    game.setPalette(game.season);
    if (game.luaHandler) game.luaHandler->dispatchSeasonChanged(game.season, game.year);
}

void Turns::advanceSeason(Logic& logic) {
    Game* game = logic.game;
    if (!game || (game->state != STATE_EXPLORATION && game->state != STATE_TUTORIAL)) return;
    stepCalendar(*game);
    if (game->weather) game->weather->restart();

    Party* party = logic.getParty();
    WorldInstance* world = logic.getWorld();
    if (party && world)
        for (size_t i = 0; i < party->members.size(); ++i) {
            Player* member = party->members[i];
            if (!member || !member->params) continue;
            if (member->layer == LAYER_CAVE || (member->params->flags & MEMBER_IN_CAVE)) continue;
            // Aboard or camped, the member is where its ship or campsite lies.
            const sf::Vector2f at = party->getSelectedPosition(member);
            const SMapTile* tile = world->getTile(int(at.x / 32.0f), int(at.y / 32.0f));
            // A tile not loaded cannot be told from land: the member is left as it is.
            if (!tile || tile->land != 0) continue;
            if (game->season == 0) {
                if (member->params->campID != -1) {
                    auto* camp = dynamic_cast<Camp*>(world->staticObjectForID(member->params->campID, false));
                    if (camp) camp->leave(member, false);
                    else member->params->campID = -1;
                }
                if (game->soundManager) game->soundManager->playSound(SOUND_JUMP_IN_WATER, SOUND_BANK_EFFECTS);
                if (game->viewport) game->viewport->shake(kThawShake);
                member->swimming = 1;
                std::printf("Member %d swims: the ice melted\n", int(member->id));
            } else if (game->season == kSeasonWinter) {
                if (game->soundManager) game->soundManager->playSound(SOUND_GET_OUT_OF_WATER, SOUND_BANK_EFFECTS);
                member->swimming = 0;
            }
            logic.refreshAvailableActions(true);
        }
    if (world) {
        world->onSeasonChanged(game->season);
        world->rebuildPathGraph();
    }
    announceSeason(*game);
}

void Turns::characterDied(Logic& logic, Player* member) {
    Game* game = logic.game;
    Party* party = logic.getParty();
    if (!game || !member || !party) return;
    std::printf("Member %d died\n", int(member->id));
    // The dead member's picture comes with its dead flag (Player draws it).
    if (game->state == STATE_TUTORIAL) {
        if (game->tutorial) game->tutorial->finish();
        return;
    }
    logic.refreshAvailableActions(true);
    member->action.actionState = ACTION_IDLE;
    if (game->soundManager) {
        game->soundManager->fadeTo(kDeathMusicDim, kDeathMusicDimSeconds);
        // The death tune is no entry of the playlist (playMusic would start the playlist's
        // first track instead): its own stream plays over the dimmed music.
        MusicStream* death = game->soundManager->getMusic(MUSIC_DEATH);
        if (death && game->config && game->config->isValue("music", "yes")) death->play();
    }
    logic.checkCombatEnd();
    // Selecting again hands the selection to a living member while one is left.
    if (party->getSelectedPlayer() == member) party->selectMember(party->selected, false);
    if (party->isEveryoneDead() && game->screenFlow())
        game->screenFlow()->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, kPartyLostDelay, TRANSITION_ID_PARTY_LOST,
                                      kTransitionFocus, kTransitionFocus);
}

} // namespace game
