#pragma once
// A small ambient creature of the cave level: it scurries from tile to tile over open cave
// floor and asks to be removed once it has lived a while and nobody sees it. The exploration
// controller makes and owns spiders; they are never part of a save.
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>

#include "map/DynamicMapObject.h"

namespace game {

class CaveSpider : public DynamicMapObject {
public:
    // Seconds a spider lives before it may be removed (once out of view).
    static constexpr float kLifetime = 15.0f;
    static constexpr int kFrameSize = 16;
    static constexpr int kFrameCount = 2;
    static constexpr float kFrameTime = 0.24f;

    CaveSpider();

    // The running animation (slot 0) and the spider's own look and pace: a vertical offset of
    // -4..4, a horizontal one of -2..2, a speed of 18..22; no target chosen yet.
    void setupGraphics();
    // Animation and age; on an empty path a step to a random open cave-floor neighbour; the
    // removal request once old enough and out of view; then the path following.
    void update(float dt) override;
    // The map object's own drawing, then the animation's frame centred on the spider's point
    // (shifted by both draw offsets).
    void draw(sf::RenderTarget& target, float scale, int viewX, int viewY) override;
    bool addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) override;

    // The pixel spot chosen inside the next tile; (-1, -1) until the first choice. Named apart
    // from the combat target every map object has.
    sf::Vector2f targetSpot{0.0f, 0.0f};
    float age = 0.0f;
    uint8_t removed = 0;

private:
    // Chooses the next tile and starts the one-step walk to a free spot in it.
    void pickNextTile();
    // The animation's sprite posed for the frame as draw() shows it; null when there is none.
    sf::Sprite* posedFrame(float scale, int viewX, int viewY);
};

} // namespace game
