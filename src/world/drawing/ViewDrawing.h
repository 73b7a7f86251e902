#pragma once
// What every layer of the local map's frame reads to draw: the view in screen pixels with the
// UI scale, and the sprites of a group that can be drawn. Main thread, inside the frame.
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "map/view/Viewport.h"
#include "world/drawing/QuadBatch.h"
#include "world/WorldHost.h"

namespace game {

// The view in screen pixels and the UI scale.
struct ViewFrame {
    int s = 1;
    int vx = 0;
    int vy = 0;
    int vw = 0;
    int vh = 0;
};

inline ViewFrame currentViewFrame(const WorldHosts* game) {
    ViewFrame frame;
    frame.s = std::max(1, scaleFactor());
    if (game && game->mapViewport()) {
        const sf::IntRect& view = game->mapViewport()->view;
        frame.vx = view.left;
        frame.vy = view.top;
        frame.vw = view.width;
        frame.vh = view.height;
    }
    return frame;
}

// A sprite of a group that can be drawn, or null; no line is printed, since a missing sprite
// would repeat it every frame.
inline SpriteRecord* viewSprite(const WorldHosts* game, int group, int index) {
    if (!game || !game->sprites() || index < 0) return nullptr;
    const std::vector<SpriteRecord*>& sprites = game->sprites()->groupSprites(group);
    if (size_t(index) >= sprites.size()) return nullptr;
    SpriteRecord* record = sprites[size_t(index)];
    return record && record->sprite && record->sprite->getTexture() ? record : nullptr;
}

inline void drawViewSprite(sf::RenderTarget& target, SpriteRecord* record, float x, float y, uint32_t& calls) {
    if (!record) return;
    record->sprite->setPosition(x, y);
    target.draw(*record->sprite);
    ++calls;
}

inline void batchSheetPiece(QuadBatch& batch, SpriteRecord* sheet, const sf::IntRect& piece, int x, int y) {
    if (!sheet) return;
    sheet->sprite->setTextureRect(piece);
    sheet->sprite->setPosition(float(x), float(y));
    batch.add(*sheet->sprite);
}

} // namespace game
