// Screen transitions: dissolves in 32-pixel cells and bars closing towards or opening from a
// point, drawn over everything in the window. The starter passes an id that comes back with
// EVENT_TRANSITION_COVERED (do the switch now) and EVENT_TRANSITION_FINISHED; the GUI consumes
// neither, so they reach the game's receivers and the scripts as well.
#include <algorithm>
#include <cstdio>
#include <random>

#include "core/media/SpriteManager.h"
#include "gui/Event.h"
#include "gui/Widget.h"
#include "ui/GUI.h"

namespace game {

namespace {

constexpr int kCellSize = 32; // window pixels; the cells do not grow with the UI scale
constexpr int kPixelsPerFlip = 12000;
constexpr float kBarSpeed = 1.7f;          // share of the way per second
constexpr float kBarFullCover = 0.96f;     // a closing frame hides the rounding gap from here on
constexpr float kDissolveInDelay = 0.5f;   // full cover between the two halves of type 1

// Picking cells needs any uniform generator; its own keeps the game's sequences untouched.
std::minstd_rand& cellPicker() {
    static std::minstd_rand engine(12345u);
    return engine;
}

} // namespace

void GUI::doScreenTransition(int type, float delay, int callbackId, float focusX, float focusY) {
    // A load and another transition never replace each other: the load's covered event would
    // never come (the window gone, nothing loaded, nothing said), or the other's callback (a
    // season at sea) would be lost. The later one waits for the running one to finish.
    if (transitionActive && (transitionId == TRANSITION_ID_LOAD_GAME) != (callbackId == TRANSITION_ID_LOAD_GAME)) {
        std::printf("Transition %d waits for transition %d\n", callbackId, transitionId);
        deferredTransition = DeferredTransition{type, delay, callbackId, focusX, focusY};
        return;
    }
    transitionType = type;
    transitionActive = true;
    transitionCovered = false;
    transitionId = callbackId;
    transitionFocusX = focusX;
    transitionFocusY = focusY;
    transitionDelay = delay;
    if (type == TRANSITION_DISSOLVE_IN || type == TRANSITION_DISSOLVE_OUT_IN || type == TRANSITION_DISSOLVE_OUT) {
        const sf::Vector2u size = getScreenSize();
        transitionColumns = static_cast<int32_t>(size.x) / kCellSize + 1;
        transitionRows = static_cast<int32_t>(size.y) / kCellSize + 1;
        transitionCells.assign(static_cast<size_t>(transitionColumns) * static_cast<size_t>(transitionRows),
                               type == TRANSITION_DISSOLVE_IN ? 1 : 0);
        transitionFlipped = 0;
    } else if (type == TRANSITION_BARS_OPEN || type == TRANSITION_BARS_CLOSE_OPEN) {
        transitionProgress = 0.0f;
    }
}

void GUI::stepTransition(float dt, int W, int H, std::vector<sf::IntRect>& cover) {
    const sf::IntRect whole(0, 0, W, H);
    if (transitionDelay > 0.0f) {
        transitionDelay -= dt;
        if (transitionType == TRANSITION_DISSOLVE_IN) cover.push_back(whole);
        return;
    }
    if (transitionType == TRANSITION_DISSOLVE_IN || transitionType == TRANSITION_DISSOLVE_OUT_IN ||
        transitionType == TRANSITION_DISSOLVE_OUT) {
        const int total = static_cast<int>(transitionCells.size());
        if (transitionFlipped >= total) {
            if (transitionType == TRANSITION_DISSOLVE_IN) {
                finishTransition();
                return;
            }
            cover.push_back(whole);
            if (!transitionCovered) {
                transitionCovered = true;
                transitionActive = false;
                const int id = transitionId;
                const bool thenOpen = transitionType == TRANSITION_DISSOLVE_OUT_IN;
                sendEvent(gui::EVENT_TRANSITION_COVERED, nullptr, id);
                // Whatever a receiver started meanwhile gives way to the second half.
                if (thenOpen) doScreenTransition(TRANSITION_DISSOLVE_IN, kDissolveInDelay, id, 0.5f, 0.5f);
            }
            return;
        }
        // A window under 12000 pixels would flip nothing and never end: one cell at least.
        const int perFrame = std::max(1, (W * H) / kPixelsPerFlip);
        const uint8_t starting = transitionType == TRANSITION_DISSOLVE_IN ? 1 : 0;
        std::uniform_int_distribution<int> pick(0, total - 1);
        for (int n = 0; n < perFrame && transitionFlipped < total; ++n) {
            int cell = pick(cellPicker());
            while (transitionCells[static_cast<size_t>(cell)] != starting) cell = pick(cellPicker());
            transitionCells[static_cast<size_t>(cell)] = static_cast<uint8_t>(1 - starting);
            ++transitionFlipped;
        }
        for (int row = 0; row < transitionRows; ++row)
            for (int column = 0; column < transitionColumns; ++column)
                if (transitionCells[static_cast<size_t>(row * transitionColumns + column)])
                    cover.emplace_back(column * kCellSize, row * kCellSize, kCellSize, kCellSize);
        return;
    }
    // An unknown type draws nothing.
    if (transitionType != TRANSITION_BARS_OPEN && transitionType != TRANSITION_BARS_CLOSE_OPEN) return;
    transitionProgress = std::min(1.0f, transitionProgress + kBarSpeed * dt);
    const float open = transitionType == TRANSITION_BARS_OPEN ? transitionProgress : 1.0f - transitionProgress;
    const int a = static_cast<int>(static_cast<float>(W) * open);
    const int b = static_cast<int>(static_cast<float>(H) * open);
    const int left = static_cast<int>(static_cast<float>(W - a) * transitionFocusX);
    const int right = static_cast<int>(static_cast<float>(W - a) * (1.0f - transitionFocusX));
    const int top = static_cast<int>(static_cast<float>(H - b) * transitionFocusY);
    const int bottom = static_cast<int>(static_cast<float>(H - b) * (1.0f - transitionFocusY));
    cover.emplace_back(0, 0, W, top);
    cover.emplace_back(0, H - bottom, W, bottom);
    cover.emplace_back(0, 0, left, H);
    cover.emplace_back(W - right, 0, right, H);
    if (transitionType == TRANSITION_BARS_CLOSE_OPEN && transitionProgress >= kBarFullCover) cover.push_back(whole);
    if (transitionProgress < 1.0f) return;
    if (transitionType == TRANSITION_BARS_CLOSE_OPEN) {
        transitionType = TRANSITION_BARS_OPEN;
        transitionProgress = 0.0f;
        sendEvent(gui::EVENT_TRANSITION_COVERED, nullptr, transitionId);
    } else {
        finishTransition();
    }
}

void GUI::finishTransition() {
    transitionActive = false;
    sendEvent(gui::EVENT_TRANSITION_FINISHED, nullptr, transitionId);
    if (!deferredTransition || transitionActive) return;
    const DeferredTransition next = *deferredTransition;
    deferredTransition.reset();
    doScreenTransition(next.type, next.delay, next.callbackId, next.focusX, next.focusY);
}

void GUI::drawTransition(sf::RenderTarget& target) {
    const sf::Vector2u size = getScreenSize();
    std::vector<sf::IntRect> cover;
    stepTransition(host ? host->frameTime() : 0.0f, static_cast<int>(size.x), static_cast<int>(size.y), cover);
    const sf::Color colour = host && host->sprites() ? host->sprites()->paletteColor(3) : sf::Color::Black;
    // A dissolve covers up to a few thousand cells: one draw call for all of them.
    gui::drawRectangles(target, cover, colour);
}

} // namespace game
