// The main loop: one frame after the other until the window is closed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/media/VideoMode.h"
#include "core/persistence/ConfigStore.h"
#include "core/persistence/SaveGames.h"
#include "app/states/DebugScreen.h"
#include "app/states/DialogScreen.h"
#include "app/states/MainMenu.h"
#include "app/states/MiniGameBase.h"
#include "exploration/Logic.h"
#include "exploration/battle/Battle.h"
#include "exploration/windows/Screens.h"
#include "map/view/ParticleSystem.h"
#include "map/view/Viewport.h"
#include "story/Journal.h"
#include "story/Storybit.h"
#include "story/Tutorial.h"
#include "sea/Overworld.h"
#include "towns/Town.h"
#include "towns/harbour/Travel.h"
#include "towns/VillageScreen.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "ui/worldmap/WorldMap.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// A step this long (a dragged window, a breakpoint) is not handed to the updates.
constexpr float kLongestStep = 0.25f;
constexpr int kPausedSleepMs = 30;
constexpr int kBarWidth = 283;
constexpr float kWeatherFadeProgress = 0.45f;
constexpr float kGenerationFailedDelay = 0.16f;
// The generation screen's frames are at least this long (ten a second): the software renderers
// of machines without a graphics card spend a few milliseconds of every core on each frame.
constexpr int kGenerationFrameMs = 100;
// A still loading picture is drawn again at least this often (the window may have been
// uncovered); a frame that does not draw it waits at most this long for the loader.
constexpr int32_t kLoadingRedrawMs = 250;
constexpr int kLoadingWaitMs = 1000 / kFrameRateLimit;
const char* const kGenerationFailedMessage =
    "Sorry, the new world could not be written to disk. Please free some disk space and try again.";

} // namespace

GenerationBarLayout layoutGenerationBar(unsigned noiseProgress, unsigned worldWidth, unsigned worldHeight,
                                        unsigned windowWidth, unsigned windowHeight, int scale) {
    GenerationBarLayout layout;
    const double total = static_cast<double>(worldWidth) * worldHeight * 6.0;
    float progress = total > 0.0 ? static_cast<float>(noiseProgress / total) : 0.0f;
    if (progress > 1.0f) progress = 1.0f;
    layout.progress = progress;
    const int W = static_cast<int>(windowWidth);
    const int H = static_cast<int>(windowHeight);
    const int s = scale;
    layout.framePosition = sf::Vector2f(static_cast<float>(W / 2 - (kBarWidth * s) / 2), static_cast<float>(H - 26 * s));
    layout.barPosition =
        sf::Vector2f(static_cast<float>(W / 2 + 6 * s - (kBarWidth * s) / 2), static_cast<float>(H - 22 * s));
    layout.barSize = sf::Vector2f(progress * kBarWidth * s, 2.0f * s);
    layout.textTop = static_cast<float>(H - 44 * s);
    return layout;
}

void Game::run() {
    restartFrameClock();
    while (window && window->isOpen()) runFrame();
    shutdown();
}

int32_t Game::restartFrameClock() {
    if (frameInput.restartClock) return frameInput.restartClock();
    return frameClock.restart().asMilliseconds();
}

bool Game::pollWindowEvent(sf::Event& event) {
    if (frameInput.pollEvent) return frameInput.pollEvent(event);
    return window && window->pollEvent(event);
}

sf::Vector2u Game::windowSize() const { return window ? window->getSize() : sf::Vector2u(0, 0); }

bool Game::runFrame() {
    // The time step, from whole milliseconds.
    const int32_t stepMs = restartFrameClock();
    const float step = static_cast<float>(stepMs) / 1000.0f;
    if (step < kLongestStep) frameTime = step;
    totalTime += frameTime;

    // Window events. A focus change ends this frame's polling; the rest wait.
    sf::Event event;
    bool eventsSeen = false;
    while (pollWindowEvent(event)) {
        eventsSeen = true;
        if (focusPausing && event.type == sf::Event::LostFocus) {
            std::printf("Window focus lost\n");
            paused = true;
            break;
        }
        if (focusPausing && event.type == sf::Event::GainedFocus) {
            std::printf("Window focus gained\n");
            paused = false;
            break;
        }
        if (event.type == sf::Event::Closed) {
            if (window) window->close();
            // Nothing more is drawn into a closed window.
            return false;
        }
        dispatchSystemEvent(event);
    }

    if (state == STATE_LOADING && waitInsteadOfLoadingFrame(stepMs, eventsSeen)) return true;

    // Clear.
    if (window) window->clear(spriteManager->paletteColor(3));

    // The state. A world asked for starts being made once its noise is ready, whatever the
    // state: the story and the tutorial may end before it is.
    if (state != STATE_MAIN_MENU && state != STATE_LOADING) startGenerationThreadIfReady();
    if (state == STATE_LOADING) {
        // The loading screen's last frame is not shown: the main menu follows at once.
        if (drawLoadingScreen()) return true;
    } else {
        updateAndDrawState();
    }

    // Journal, overlay, GUI.
    if (journal->isActive()) {
        if (!paused) journal->onUpdate(frameTime);
        journal->onDraw();
        gui->updateAndDraw(GUI_ROOT_JOURNAL);
    } else {
        if (miniGame) {
            if (!paused) miniGame->onUpdate(frameTime);
            miniGame->onDraw();
        }
        gui->updateAndDraw(state);
    }

    // 6-10. What must not happen while an event is delivered.
    if (relayoutRequested) {
        relayoutRequested = false;
        sf::Vector2u size = windowSize();
        viewport->setSize(static_cast<int>(size.x), static_cast<int>(size.y));
        gui->closeAllWindows();
    }
    if (endMiniGameRequested) {
        endCurrentMiniGame(true);
        endMiniGameRequested = false;
    }
    applyUpdateCheckResult();
    if (state == STATE_MAIN_MENU) mainMenu->drawCurtain();
    if (pendingState <= STATE_DEBUG) {
        setState(pendingState);
        pendingState = STATE_NONE;
        // Shown after the switch, which closes every window of the state it leaves.
        if (generationFailureMessagePending && state == STATE_MAIN_MENU) {
            generationFailureMessagePending = false;
            gui->showInfoMessage(kGenerationFailedMessage, kGenerationFailedDelay);
        }
    }

    // 11-12. Show it; a paused game does not spin.
    if (window) window->display();
    if (paused) {
        if (frameInput.sleepMilliseconds)
            frameInput.sleepMilliseconds(kPausedSleepMs);
        else
            sf::sleep(sf::milliseconds(kPausedSleepMs));
    }
    return window == nullptr || window->isOpen();
}

void Game::updateAndDrawExplorationView(bool inTutorial) {
    const float dt = frameTime;
    if (!paused) {
        logic->update();
        if (inTutorial) tutorial->update();
        viewport->update(dt);
        particles->update(dt);
        soundManager->update(dt, state);
        screens->update(dt);
    }
    if (screens->currentView != 0)
        screens->draw();
    else
        world->draw();
    if (inTutorial) leaveFailedGeneration();
    logic->draw();
}

void Game::updateAndDrawState() {
    const float dt = frameTime;
    const bool run = !paused;
    switch (state) {
    case STATE_MAIN_MENU:
        mainMenu->update(dt); // also while paused: the title keeps moving
        mainMenu->drawScene();
        break;
    case STATE_EXPLORATION:
        updateAndDrawExplorationView(false);
        break;
    case STATE_TOWN:
        if (run) {
            townState->onUpdate(dt);
            viewport->update(dt);
            particles->update(dt);
            soundManager->update(dt, state);
        }
        townState->onDraw();
        break;
    case STATE_OVERWORLD:
        if (run) {
            overworld->onUpdate(dt);
            viewport->update(dt);
            particles->update(dt);
            soundManager->update(dt, state);
        }
        overworld->onDraw();
        break;
    case STATE_WORLD_MAP:
        if (run) {
            worldMap->scrollByKeyboard();
            soundManager->update(dt, state);
        }
        worldMap->draw();
        break;
    case STATE_TUTORIAL:
        updateAndDrawExplorationView(true);
        break;
    case STATE_WORLD_GENERATION:
        // The title scene stands still behind the bar: the generator has the machine.
        drawGenerationScreen();
        break;
    case STATE_STORY:
        if (run) {
            storybit->update();
            soundManager->update(dt, state);
        }
        leaveFailedGeneration();
        storybit->draw();
        break;
    case STATE_BATTLE:
        if (run) battle->update();
        battle->draw();
        break;
    case STATE_TRAVEL:
        if (run) {
            travelScreen->update();
            soundManager->update(dt, state);
        }
        travelScreen->draw();
        break;
    case STATE_DIALOG:
        if (run) {
            dialogScreen->onUpdate(dt);
            soundManager->update(dt, state);
        }
        dialogScreen->onDraw();
        break;
    case STATE_VILLAGE:
        if (run) villageScreen->update();
        villageScreen->draw();
        break;
    case STATE_DEBUG:
        if (run) debugScreen->update();
        debugScreen->draw();
        break;
    default:
        std::printf("Unknown state: %d\n", state);
        break;
    }
}

bool Game::drawLoadingScreen() {
    drawLoadingSprite();
    bool done;
    {
        sf::Lock lock(mutex);
        done = loadingDone;
    }
    if (done) onLoadingFinished();
    else loadingPictureAgeMs = 0; // shown at the end of this frame
    return done;
}

bool Game::waitInsteadOfLoadingFrame(int32_t stepMs, bool eventsSeen) {
    // An event may have changed what the window shows (a resize, a focus change), and the
    // window may have been uncovered meanwhile, which no event tells: then the picture is
    // drawn again, and at least a few times a second.
    if (loadingPictureAgeMs < 0 || eventsSeen) return false;
    loadingPictureAgeMs += std::max(stepMs, 0);
    if (loadingPictureAgeMs >= kLoadingRedrawMs) return false;
    bool done;
    {
        std::unique_lock<sf::Mutex> lock(mutex);
        done = loadingSignal.wait_for(lock, std::chrono::milliseconds(kLoadingWaitMs), [this] { return loadingDone; });
    }
    // As when a drawn loading frame finds it done: the title shows from the next frame on.
    if (done) onLoadingFinished();
    return true;
}

bool Game::startGenerationThreadIfReady() {
    if (generationStarted || !world->isNoiseDone()) return false;
    generationStarted = true;
    if (generationThread) {
        // A previous world's generator is joined before its object is reused.
        generationThread->wait();
        delete generationThread;
    }
    generationThread = new sf::Thread(&WorldInstance::generateWorld, world);
    generationThread->launch();
    return true;
}

bool Game::leaveFailedGeneration() {
    if (!generationStarted || generationFailureSeen || !world->hasGenerationFailed()) return false;
    generationFailureSeen = true;
    std::printf("World generation failed: back to the title\n");
    generationFailureMessagePending = true;
    pendingState = STATE_MAIN_MENU;
    return true;
}

void Game::drawGenerationBackdrop() {
    const sf::Vector2u size = windowSize();
    if (generationBackdropReady && (!window || (generationBackdrop && generationBackdrop->getSize() == size))) {
        if (window) window->draw(sf::Sprite(*generationBackdrop));
        return;
    }
    // Drawn once (and again only when the window's size changes), then kept as one picture.
    mainMenu->drawScene();
    generationBackdropReady = true;
    if (!window || size.x == 0 || size.y == 0) return;
    if (!generationBackdrop) generationBackdrop = std::make_unique<sf::Texture>();
    if (generationBackdrop->create(size.x, size.y))
        generationBackdrop->update(*window);
    else
        generationBackdropReady = false; // drawn again next frame
}

void Game::paceGenerationFrame() {
    // The screen shows a bar that moves by a pixel now and then: a few frames a second leave
    // the cores to the generator. While the noise is being made the wait ends as soon as it
    // is done, so that the generator starts at once rather than at the next frame.
    const int left = kGenerationFrameMs - generationFrameClock.getElapsedTime().asMilliseconds();
    if (left > 0 && (generationStarted || !world->isNoiseDone())) {
        if (frameInput.sleepMilliseconds)
            frameInput.sleepMilliseconds(left); // a test's sleep takes no time
        else if (generationStarted)
            sf::sleep(sf::milliseconds(left));
        else
            world->waitForNoise(left);
    }
    generationFrameClock.restart();
}

void Game::drawGenerationScreen() {
    // Once the world is done the closing transition plays at the full frame rate.
    if (!generationDoneSeen) paceGenerationFrame();
    drawGenerationBackdrop();
    const sf::Vector2u size = windowSize();
    const int s = scaleFactor();
    GenerationBarLayout bar =
        layoutGenerationBar(world->getNoiseProgress(), world->width, world->height, size.x, size.y, s);
    if (bar.progress >= kWeatherFadeProgress) weather->setState(3);

    if (window) {
        // Looked up quietly: the frame is drawn every frame, also before the sprites exist.
        const std::vector<SpriteRecord*>& guiSprites = spriteManager->groupSprites(SPRITES_GUI);
        SpriteRecord* frame = IMAGE_XP_BAR < static_cast<int>(guiSprites.size()) ? guiSprites[IMAGE_XP_BAR] : nullptr;
        if (frame && frame->sprite) {
            frame->sprite->setPosition(bar.framePosition);
            window->draw(*frame->sprite);
        }
        sf::RectangleShape fill(bar.barSize);
        fill.setPosition(bar.barPosition);
        fill.setFillColor(spriteManager->paletteColor(1));
        fill.setOutlineThickness(0.0f);
        window->draw(fill);

        const std::string text = "Generating world";
        const float x = static_cast<float>(static_cast<int>(size.x) / 2) - fonts->measureText(FONT_LARGE, text) / 2.0f;
        const float y = bar.textTop;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    fonts->drawText(*window, FONT_LARGE, text, x + dx * s, y + dy * s, spriteManager->paletteColor(3));
        fonts->drawText(*window, FONT_LARGE, text, x, y, spriteManager->paletteColor(0));
    }

    if (!generationStarted) return;
    if (leaveFailedGeneration()) return;
    if (!generationPhaseSeen) {
        if (world->isFirstPhaseDone()) generationPhaseSeen = true;
    } else if (!generationDoneSeen && world->isGenerationComplete()) {
        generationDoneSeen = true;
        // A party that wanted to sail out of town before the world was there sails now.
        if (townState && townState->sailOutWaiting) {
            townState->leaveTown();
            return;
        }
        std::printf("FIRE TRANSITION...\n");
        gui->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_WORLD_GENERATED, 0.5f, 0.5f);
    }
}

} // namespace game
