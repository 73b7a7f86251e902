/*
 * Checks how an AnimatingSprite steps through its frames and which part of the strip it draws.
 * Most tests pass no sprite record, as update() works from the frame count, frame time and loop
 * flag alone, and then read currentFrame, timer and playing. The last test uses real textures and
 * reads back what draw() left on the sf::Sprite.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/media/AnimatingSprite.h"
#include "core/media/SpriteManager.h"

using game::AnimatingSprite;

namespace {

// Records the frame after each update, so the list begins with the result of the first step, not
// with the starting frame.
std::vector<int> framesOver(AnimatingSprite& animation, int steps, float dt) {
    std::vector<int> frames;
    for (int i = 0; i < steps; ++i) {
        animation.update(dt);
        frames.push_back(animation.currentFrame);
    }
    return frames;
}

} // namespace

TEST(AnimatingSprite, ChangesFrameWhenTheTimerPassesTheFrameTimeAndDropsTheRest) {
    AnimatingSprite animation(nullptr, 6, 5, 4, 0.25f, true);
    // 0.1 s steps: the change comes on the third step, and again three steps later.
    EXPECT_EQ(framesOver(animation, 6, 0.1f), (std::vector<int>{0, 0, 1, 1, 1, 2}));
    // Six steps make 0.6 s; carrying over the excess past 0.25 s would leave about 0.1 here.
    EXPECT_FLOAT_EQ(animation.timer, 0.0f);
}

TEST(AnimatingSprite, LoopingWrapsAround) {
    AnimatingSprite animation(nullptr, 5, 8, 5, 0.175f, true);
    EXPECT_EQ(framesOver(animation, 7, 0.2f), (std::vector<int>{1, 2, 3, 4, 0, 1, 2}));
    EXPECT_TRUE(animation.playing);
}

// Seven frames have indices 0 to 6, so the index 7 marks a finished run and further updates leave
// it there.
TEST(AnimatingSprite, WithoutLoopStopsPastTheLastFrameUntilRestarted) {
    AnimatingSprite animation(nullptr, 192, 16, 7, 0.085f, false);
    EXPECT_EQ(framesOver(animation, 9, 0.1f), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 7, 7}));
    EXPECT_FALSE(animation.playing);
    // Drawing now selects the rectangle just past the strip's last frame.
    EXPECT_EQ(animation.frameRect(), sf::IntRect(0, 7 * 16, 192, 16));
    // Stopping leaves the index at 7, so a restart sets the frame back as well as the flag.
    animation.currentFrame = 0;
    animation.playing = true;
    EXPECT_EQ(framesOver(animation, 2, 0.1f), (std::vector<int>{1, 2}));
}

TEST(AnimatingSprite, StoppedAnimationDoesNotCount) {
    AnimatingSprite animation(nullptr, 16, 16, 2, 0.24f, true);
    animation.playing = false;
    EXPECT_EQ(framesOver(animation, 5, 1.0f), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(animation.timer, 0.0f);
}

TEST(AnimatingSprite, RandomOrderNeverRepeatsAFrame) {
    for (int frames : {2, 3, 6}) {
        std::srand(static_cast<unsigned>(frames));
        AnimatingSprite animation(nullptr, 16, 16, frames, 0.1f, true);
        animation.randomOrder = true;
        int previous = animation.currentFrame;
        std::vector<int> seen(frames, 0);
        for (int i = 0; i < 200; ++i) {
            // Each step exceeds the 0.1 s frame time, so each must change the frame; with two
            // frames that means strict alternation.
            animation.update(0.2f);
            ASSERT_NE(animation.currentFrame, previous) << frames;
            ASSERT_GE(animation.currentFrame, 0);
            ASSERT_LT(animation.currentFrame, frames);
            seen[animation.currentFrame]++;
            previous = animation.currentFrame;
        }
        for (int f = 0; f < frames; ++f) EXPECT_GT(seen[f], 0) << frames;
    }
    // With one frame there is no different one to pick: the update must still return, and stay on
    // 0.
    AnimatingSprite single(nullptr, 16, 16, 1, 0.1f, true);
    single.randomOrder = true;
    single.update(0.2f);
    EXPECT_EQ(single.currentFrame, 0);
}

// The strip's direction comes from the texture: wider than one frame is a horizontal strip.
TEST(AnimatingSprite, DrawsTheFrameOfAHorizontalOrVerticalStrip) {
    sf::Texture wide, narrow;
    ASSERT_TRUE(wide.create(25, 8));
    ASSERT_TRUE(narrow.create(16, 48));
    sf::Sprite wideSprite(wide), narrowSprite(narrow);
    SpriteRecord wideRecord{&wideSprite, &wide, 0, 3, 0, 0};
    SpriteRecord narrowRecord{&narrowSprite, &narrow, 0, 3, 0, 0};

    // The 25-pixel texture holds five frames of 5. firstFrame is added to currentFrame, so 1 + 2 =
    // 3 gives x = 15 below.
    AnimatingSprite fire(&wideRecord, 5, 8, 5, 0.175f, true);
    fire.currentFrame = 2;
    fire.firstFrame = 1;
    AnimatingSprite ripple(&narrowRecord, 16, 16, 3, 0.34f, true);
    ripple.currentFrame = 2;

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(64, 64));
    fire.draw(target, 10, 12);
    EXPECT_EQ(wideSprite.getTextureRect(), sf::IntRect(15, 0, 5, 8));
    EXPECT_EQ(wideSprite.getPosition(), sf::Vector2f(10, 12));
    ripple.draw(target, 3, 4);
    EXPECT_EQ(narrowSprite.getTextureRect(), sf::IntRect(0, 32, 16, 16));
}
