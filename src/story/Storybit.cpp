// The intro story: its stages, layout, pictures, captions, skip prompt and hand-over.
#include "story/Storybit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SFML/Graphics.hpp>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/AnimatingSprite.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/WidgetHost.h"
#include "gui/text/BitmapFont.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "story/StoryHost.h"
#include "story/Tutorial.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "world/Weather.h"
#include "world/WorldHost.h"

namespace game {

namespace {

constexpr int kPageIndicatorImage = 7; // data/intro/ditheranim.png in SPRITES_INTRO
constexpr int kLetterPicture = 2;      // data/gfx/letter.png in SPRITES_GFX
constexpr int kShipDeckPicture = 4;    // data/gfx/shipdeck.png
constexpr int kStormPicture = 5;       // data/gfx/storm2.png
constexpr int kSurvivorsPicture = 6;   // data/gfx/survivors.png
// Distance between two border pieces along the window's width, before scaling.
constexpr int kBorderStep = 431;
constexpr float kTypingDelay = 0.0175f;
constexpr int kTextFont = 0;
constexpr int kCaptionFont = 2;
// The two tags are put on the skip prompt's window and read back when it is answered, to tell
// which question was asked.
constexpr int kSkipIntroTag = 1;
constexpr int kFinishIntroTag = 2;
constexpr int kStoryMusic = 6;

// Null without a game or a sprite manager. Group comes before index here, the reverse of
// loadedSprite.
SpriteRecord* groupSprite(StoryHost* game, int group, int index) {
    return game && game->storyWorld().sprites() ? game->storyWorld().sprites()->loadedSprite(index, group) : nullptr;
}

// Adds to a margin of 32 scaled pixels one factor for each doubling or halving of the size against
// the reference. At scale 1, a width of 800 against 400 with factor 20 gives 20 + 32 = 52. A size
// of zero or less gets the bare margin, as it cannot be divided by.
int distanceTerm(double reference, int size, double factor, int s) {
    if (size <= 0) return int(32 * s);
    return int(std::fabs(std::log2(reference / double(size))) * factor + 32.0 * s);
}

} // namespace

// Worked at scale 1 for 800 x 600: leftX 52, letterY 75, textY 101, middleX 400.
IntroLayout introLayout(int width, int height, int scale) {
    const int s = scale;
    IntroLayout layout{};
    layout.leftX = distanceTerm(400.0 * s, width, 20.0 * s, s);
    layout.letterY = distanceTerm(300.0 * s, height, 43.0 * s, s);
    layout.textY = distanceTerm(300.0 * s, height, 69.0 * s, s);
    // The middle text starts at half the width unless 265 scaled pixels no longer fit to its
    // right: at width 500, 250 + 265 is too wide, so it starts at 215.
    layout.middleX = width / 2 + 265 * s > width ? width - 285 * s : width / 2;
    return layout;
}

// Everything after the first blank counts, so "A B C" gives "B C"; a name without a blank is
// returned whole.
std::string memberSurname(const std::string& name) {
    const size_t blank = name.find(' ');
    return blank == std::string::npos ? name : name.substr(blank + 1);
}

std::string Storybit::replaceText(const std::string& text, const std::string& pattern, const std::string& replacement,
                                  bool firstOnly) {
    // An empty pattern would be found at every position, and the loop would not end.
    if (pattern.empty()) return text;
    std::string result = text;
    size_t at = 0;
    while ((at = result.find(pattern, at)) != std::string::npos) {
        result.replace(at, pattern.size(), replacement);
        // Continues behind the inserted text, so a replacement that contains the pattern is not
        // replaced again: "a" to "aa" turns "aba" into "aabaa".
        at += replacement.size();
        if (firstOnly) break;
    }
    return result;
}

Storybit::Storybit(StoryHost* owner) : game(owner) {}

Storybit::~Storybit() {
    releaseTexts();
    delete pageIndicator;
}

// Nulls each pointer after deleting it, since both setup and the destructor come through here.
void Storybit::releaseTexts() {
    delete letterText;
    letterText = nullptr;
    for (gui::Text*& text : texts) {
        delete text;
        text = nullptr;
    }
    delete caption;
    caption = nullptr;
}

// Measures with the font the text already carries, so setFont must come before this. Without a
// font the translation is returned unwrapped.
std::string Storybit::wrapped(const char* key, const gui::Text* text, int width) const {
    const std::string value = translate(key);
    gui::BitmapFont* font = game && game->fontTable() && text ? game->fontTable()->fontAt(text->fontIndex) : nullptr;
    return font ? font->wrapText(value, width) : value;
}

// Starts the story from the beginning and may be run again: it drops the last run's texts and
// rebuilds them at the current scale.
void Storybit::setup() {
    timer = 0.0f;
    stage = 0;
    secondOffsetY = 0;
    skipPromptShown = false;
    skipBox = nullptr;
    // No interface root owns the story's texts: the last run's go here, their typing sound
    // stopped first so that it does not loop on without them.
    for (gui::Text* text : texts)
        if (text && text->animating) text->stopAnimation();
    if (letterText && letterText->animating) letterText->stopAnimation();
    releaseTexts();
    // Without windows the text pointers stay null; the stages check for that and run on without
    // them.
    if (!game || !game->windows()) return;
    const int s = scaleFactor();
    WindowKit* ui = game->windows();
    auto makeText = [&]() {
        gui::Text* text = ui->createText(sf::IntRect(0, 0, 500, 500), "", gui::TEXT_ALIGN_LEFT, -1);
        text->setFont(kTextFont);
        text->colorIndex = 3;
        text->vAlign = gui::TEXT_VALIGN_TOP;
        return text;
    };
    for (gui::Text*& text : texts) text = makeText();
    letterText = makeText();
    caption = ui->createText(sf::IntRect(0, 0, 60 * s, 10 * s), "", gui::TEXT_ALIGN_LEFT, -1);
    caption->setFont(kCaptionFont);
    caption->colorIndex = 3;

    // Only stored here; the letter's text is set when the picture has slid in at the end of stage
    // 0.
    letter = wrapped("intro_letter_text", letterText, 225 * s);
    // Page 2 is missing on purpose: it addresses the player by surname, so prepareAddressedText
    // fills it once the character exists. Widths are in unscaled pixels.
    const struct {
        int index;
        const char* key;
        int width;
    } pages[] = {{0, "intro_text_1", 304}, {1, "intro_text_2", 187}, {3, "intro_text_4", 187},
                 {4, "intro_text_5", 265}, {5, "intro_text_6", 304}};
    for (const auto& page : pages) texts[page.index]->setText(wrapped(page.key, texts[page.index], page.width * s), 0);
    for (gui::Text* text : texts) text->setIsVisible(false);

    // Made once and kept over later runs, which only stop it.
    if (!pageIndicator)
        pageIndicator = new AnimatingSprite(groupSprite(game, SPRITES_INTRO, kPageIndicatorImage), 192, 16, 7, 0.085f,
                                            false);
    pageIndicator->playing = false;
}

// Leaves the timer alone, because some stages take over its value: stage 3 runs it up past 3.8 and
// stage 4 winds the same value back down.
void Storybit::enterStage(int next) {
    stage = next;
    std::printf("Intro stage %d\n", stage);
}

// Drives a page sliding out. The extra grows with the timer up to 0.084 a call, so the slide
// gathers speed: at timer 1.25 with span 2.5 a call adds dt + 0.042.
void Storybit::advanceTimer(float dt, float span) { timer = timer + dt + 0.084f * std::min(timer / span, 1.0f); }

// The way back for a picture sliding in. The extra shrinks with the timer, so the picture slows as
// it arrives, while the dt part still carries the timer to zero.
void Storybit::returnTimer(float dt, float factor) { timer = timer - (dt + 0.072f * std::min(timer / 2.5f, 1.0f)) * factor; }

void Storybit::restartIndicator() {
    if (!pageIndicator) return;
    pageIndicator->currentFrame = 0;
    pageIndicator->timer = 0.0f;
    pageIndicator->playing = true;
}

void Storybit::typeText(gui::Text* text, float start) {
    if (text) text->startAnimation(kTypingDelay, start, true);
}

void Storybit::showText(gui::Text* text, int x, int y, float start) {
    if (!text) return;
    text->setPosition(x, y, false);
    text->setIsVisible(true);
    typeText(text, start);
}

// A text that was not created counts as finished, or its stage would wait forever.
bool Storybit::typed(const gui::Text* text) const { return !text || !text->animating; }

// True only for a party of exactly one member whose active flag is set. Stage 9 waits for this,
// and the later skip prompt depends on it.
bool Storybit::characterComplete() const {
    if (!game || !game->storyWorld().mapParty() || game->storyWorld().mapParty()->members.size() != 1) return false;
    const Player* member = game->storyWorld().mapParty()->members[0];
    return member && member->params && (member->params->flags & MEMBER_ACTIVE) != 0;
}

// Called on leaving stage 9, when the player's name is known.
void Storybit::prepareAddressedText() {
    gui::Text* text = texts[2];
    if (!text || !game || !game->storyWorld().mapParty() || game->storyWorld().mapParty()->members.empty()) return;
    const Player* member = game->storyWorld().mapParty()->members[0];
    const std::string name = member && member->params ? std::string(member->params->name) : std::string();
    const std::string surname = memberSurname(name);
    std::printf("Intro addresses %s\n", surname.c_str());
    // The surname goes in before the wrapping below, because its length decides where the lines
    // break.
    const std::string line = replaceText(translate("intro_text_3"), "_LASTNAME_", surname, true);
    gui::BitmapFont* font = game->fontTable() ? game->fontTable()->fontAt(text->fontIndex) : nullptr;
    text->setText(font ? font->wrapText(line, 309 * scaleFactor()) : line, 0);
}

// Runs the story as a chain of numbered stages: a picture slides in, its texts type one after the
// other, the page waits, then everything slides out. Stages 2, 7, 12, 16 and 20 have no case here;
// pageClicked moves on from them.
void Storybit::update() {
    if (!game) return;
    const float dt = game->storyWorld().situation().getFrameTime();
    if (pageIndicator) pageIndicator->update(dt);
    const int s = scaleFactor();
    const sf::Vector2u screen = game->windows() ? game->windows()->getScreenSize() : sf::Vector2u(800, 600);
    const IntroLayout at = introLayout(int(screen.x), int(screen.y), s);

    switch (stage) {
    case 0:
        timer += dt;
        // Slides the letter picture in over 1.4 seconds: at 0.7 seconds and scale 1 it is still 34
        // pixels right of and 15 below its place.
        pictureOffsetX = int((1.0f - timer / 1.4f) * 68.0f * s);
        pictureOffsetY = int((1.0f - timer / 1.4f) * 30.0f * s);
        if (timer >= 1.4f) {
            // The last step overshoots 1.4, which would leave the offsets slightly off zero.
            pictureOffsetX = pictureOffsetY = 0;
            if (letterText) {
                letterText->setText(letter, 0);
                letterText->setPosition(at.leftX, at.letterY, false);
                typeText(letterText, 0.0f);
            }
            enterStage(1);
        }
        break;
    case 1:
        // Set again at each update, so the letter follows a change of window size while it types.
        if (letterText) letterText->setPosition(at.leftX, at.letterY, false);
        if (typed(letterText)) {
            pictureOffsetX = pictureOffsetY = 0;
            // Stage 3 measures its slide from zero, and the waiting stage between does not touch
            // the timer.
            timer = 0.0f;
            restartIndicator();
            enterStage(2);
        }
        break;
    case 3:
        advanceTimer(dt, 2.5f);
        // Letter and picture part in opposite directions: at timer 3.8 and scale 1 the letter has
        // gone 425 pixels left and the picture 478 right.
        if (letterText) letterText->setX(at.leftX - int(timer * 112.0f * s), false);
        pictureOffsetX = int(timer * 126.0f * s);
        pictureOffsetY = int(timer * 44.0f * s);
        if (timer > 3.8f) enterStage(4);
        break;
    case 4:
        returnTimer(dt, 0.5f);
        // drawOn already shows the ship deck from this stage on. The falling timer brings it in
        // along the same horizontal path the letter picture left by, at a flatter slope.
        pictureOffsetX = int(timer * 126.0f * s);
        pictureOffsetY = int(timer * 18.0f * s);
        if (timer <= 0.0f) {
            showText(texts[0], at.leftX, at.textY, -0.3f);
            enterStage(5);
        }
        break;
    case 5:
        if (typed(texts[0])) {
            showText(texts[1], at.leftX, at.textY + 110 * s, -0.4f);
            enterStage(6);
        }
        break;
    case 6:
        if (typed(texts[1])) {
            restartIndicator();
            enterStage(7);
        }
        break;
    case 8:
        advanceTimer(dt, 2.5f);
        for (int i : {0, 1})
            if (texts[i]) texts[i]->setX(at.leftX - int(timer * 112.0f * s), false);
        // The deck picture stays for the next pages, so this stage leaves the picture offsets
        // alone and keeps its movement in an offset of its own.
        secondOffsetY = int(timer * 44.0f * s);
        if (timer > 4.0f) {
            enterStage(9);
            // Also hides the two pages that have just slid away.
            showCharacterCreation();
        }
        break;
    case 9:
        if (characterComplete()) {
            // Must come before showText, which starts typing whatever the text holds at that
            // moment.
            prepareAddressedText();
            showText(texts[2], at.leftX, at.textY, -0.3f);
            enterStage(10);
        }
        break;
    case 10:
        if (typed(texts[2])) {
            showText(texts[3], at.leftX, at.textY + 110 * s, -0.8f);
            enterStage(11);
        }
        break;
    case 11:
        if (typed(texts[3])) {
            restartIndicator();
            enterStage(12);
        }
        break;
    case 13:
        advanceTimer(dt, 2.5f);
        for (int i : {2, 3})
            if (texts[i]) texts[i]->setX(at.leftX - int(timer * 112.0f * s), false);
        pictureOffsetX = int(timer * 126.0f * s);
        pictureOffsetY = int(timer * 44.0f * s);
        if (timer > 3.8f) enterStage(14);
        break;
    case 14:
        returnTimer(dt, 0.5f);
        pictureOffsetX = int(timer * 126.0f * s);
        pictureOffsetY = int(timer * 18.0f * s);
        if (timer <= 0.0f) {
            showText(texts[4], at.middleX, at.textY, -0.3f);
            enterStage(15);
        }
        break;
    case 15:
        if (typed(texts[4])) {
            restartIndicator();
            enterStage(16);
        }
        break;
    case 17:
        advanceTimer(dt, 2.5f);
        // This page leaves to the right, as drawOn subtracts the offset for the storm picture and
        // so moves it to the left.
        if (texts[4]) texts[4]->setX(at.middleX + int(timer * 300.0f * s), false);
        pictureOffsetX = int(timer * 126.0f * s);
        pictureOffsetY = int(timer * 44.0f * s);
        if (timer > 3.5f) {
            // Sets where the next picture begins: at scale 1, 3.2 x 85 puts it 272 pixels below
            // its place.
            timer = 3.2f;
            enterStage(18);
        }
        break;
    case 18:
        returnTimer(dt, 0.4f);
        // The survivors rise straight up, without any sideways movement.
        pictureOffsetX = 0;
        pictureOffsetY = int(timer * 85.0f * s);
        if (timer <= 0.0f) {
            showText(texts[5], at.leftX, at.textY, -0.2f);
            enterStage(19);
        }
        break;
    case 19:
        if (typed(texts[5])) {
            restartIndicator();
            enterStage(20);
        }
        break;
    case 21:
        advanceTimer(dt, 2.6f);
        if (texts[5]) texts[5]->setX(at.leftX - int(timer * 112.0f * s), false);
        pictureOffsetX = int(timer * 130.0f * s);
        pictureOffsetY = int(timer * 85.0f * s);
        if (timer > 3.9f) {
            // Moving to stage 22 first means the transition is started once and not at each later
            // update.
            enterStage(22);
            startClosingTransition();
        }
        break;
    default:
        // The waiting stages wait for a click; stage 22 for the covering transition.
        break;
    }
}

// Once the screen is covered, the transition's event comes back to onEventGUI with this hash, and
// finishIntro runs there.
void Storybit::startClosingTransition() {
    if (game && game->screenFlow()) game->screenFlow()->doScreenTransition(1, 0.0f, hash("introComplete"), 0.5f, 0.5f);
}

void Storybit::pageClicked() {
    if (pageIndicator) pageIndicator->playing = false;
    // Stage 8 leaves the timer above 4 and nothing winds it back; without this, stage 13 would end
    // on its first update.
    if (stage == 12) timer = 0.0f;
    enterStage(stage + 1);
}

void Storybit::draw() {
    if (game && game->storyWorld().screen()) drawOn(*game->storyWorld().screen());
}

// Paints from back to front: cleared background, picture, texts, caption with indicator, and the
// borders last so that they lie over the rest.
void Storybit::drawOn(sf::RenderTarget& target) {
    if (!game) return;
    const sf::Vector2u screen = game->windows() ? game->windows()->getScreenSize() : target.getSize();
    const int W = int(screen.x), H = int(screen.y);
    const int s = scaleFactor();
    const float dt = game->storyWorld().situation().getFrameTime();
    target.clear(game->storyWorld().sprites() ? game->storyWorld().sprites()->paletteColor(1) : sf::Color::White);

    // Each picture is kept through the stage in which it slides out: 3, 13 and 17 still show the
    // old one, and the next number brings in the new one.
    int pictureIndex;
    float px, py;
    if (stage <= 3) {
        pictureIndex = kLetterPicture;
        // The picture keeps to the right edge until the window gets narrow: at scale 1, width 800
        // puts it at 670, while width 500 holds it at 465, clear of the text.
        px = float(std::max(W - 130 * s, 465 * s) + pictureOffsetX);
        py = float(H - 110 * s + pictureOffsetY);
    } else if (stage <= 13) {
        pictureIndex = kShipDeckPicture;
        px = float(std::max(W - 205 * s, 452 * s) + pictureOffsetX);
        py = float(std::max(H - 148 * s, 182 * s) + pictureOffsetY);
    } else if (stage <= 17) {
        pictureIndex = kStormPicture;
        px = float(std::min(W - 425 * s, 157 * s) - pictureOffsetX);
        py = float(H - 148 * s);
    } else {
        pictureIndex = kSurvivorsPicture;
        px = float(std::max(W - 185 * s, 264 * s) + pictureOffsetX);
        py = float(std::max(H - 60 * s, 260 * s) + pictureOffsetY);
    }
    drawSpriteAt(target, groupSprite(game, SPRITES_GFX, pictureIndex), px, py);

    auto drawText = [&](gui::Text* text) {
        if (text) text->draw(target, dt);
    };
    if (stage <= 3) {
        drawText(letterText);
    } else if (stage <= 13) {
        for (int i = 0; i < 4; ++i) drawText(texts[i]);
    } else if (stage <= 17) {
        drawText(texts[4]);
    } else {
        drawText(texts[5]);
    }

    // The caption under the finished page, and the indicator on it while the page waits.
    const char* key = nullptr;
    const gui::Text* under = nullptr;
    int below = 0;
    int shift = pictureOffsetY;
    // Each pair is a waiting stage and the slide-out that follows it; in other stages key stays
    // null and no caption is drawn.
    if (stage == 2 || stage == 3) {
        key = "continue_button", under = letterText, below = 263;
    } else if (stage == 7 || stage == 8) {
        key = "create_character_button", under = texts[1], below = 160, shift = secondOffsetY;
    } else if (stage == 12 || stage == 13) {
        key = "continue_button", under = texts[3], below = 160;
    } else if (stage == 16 || stage == 17) {
        key = "continue_button", under = texts[4], below = 260;
    } else if (stage == 20 || stage == 21) {
        key = "continue_button", under = texts[5], below = 240;
    }
    if (key && caption) {
        const std::string label = translate(key);
        // Sets the text only when the label differs, not at each frame.
        if (caption->text != label) caption->setText(label, 0);
        // Placed only while the page waits; during the slide-out the caption stays where it last
        // stood.
        if (isWaitingStage(stage) && under) {
            caption->setX(under->x + under->offsetX, false);
            // On a low window the caption is held 29 scaled pixels above the bottom edge instead
            // of following its text out of view.
            caption->setY(std::min(under->y + under->offsetY + below * s, H - 29 * s) + shift, false);
        }
        caption->draw(target, dt);
        if (pageIndicator) pageIndicator->draw(target, float(caption->x), float(caption->y));
    }

    const SpriteRecord* top = groupSprite(game, SPRITES_GUI, IMAGE_BORDER_TOP);
    const SpriteRecord* bottom = groupSprite(game, SPRITES_GUI, IMAGE_BORDER_BOTTOM);
    // Repeats the border pieces until the width is covered: at scale 1 and width 800 they start at
    // 0 and 431.
    for (int x = 0; x < W; x += kBorderStep * s) {
        drawSpriteAt(target, top, float(x), 0.0f);
        drawSpriteAt(target, bottom, float(x), float(H));
    }
}

// Up to stage 8 the prompt offers to jump to the character window, afterwards to end the intro.
// While the character is still being made there is nothing to skip to, so no prompt opens.
void Storybit::openSkipPrompt() {
    if (!game || !game->windows()) return;
    int tag;
    const char* text;
    if (stage <= 8) {
        tag = kSkipIntroTag;
        text = "skip_intro_1";
    } else if (characterComplete()) {
        tag = kFinishIntroTag;
        text = "skip_intro_2";
    } else {
        return;
    }
    gui::Window* box = game->storyWorld().mapNotices()->showMessageBox(translate("title_skip_intro"), translate(text), 1);
    if (!box) return;
    box->tag = tag;
    skipBox = box;
    // Set only once a box exists, so that a failed attempt does not block the next Escape.
    skipPromptShown = true;
}

bool Storybit::onEventSystem(const sf::Event& event) {
    if (event.type == sf::Event::KeyPressed) {
        // The texts are offered a copy, so the Escape test below reads the event as it came in.
        sf::Event offered = event;
        int handled = 0;
        gui::Text* order[7] = {letterText, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]};
        // Texts come first: a key one of them takes goes no further, and an Escape taken this way
        // opens no prompt.
        for (gui::Text* text : order)
            if (text && text->handleEvent(offered, handled)) return false;
        if (event.key.code == sf::Keyboard::Escape) {
            std::printf("esc key\n");
            // A prompt that went without an answer (a script emptied its root) is asked again.
            if (!skipPromptShown || !skipBox) openSkipPrompt();
        }
        return true;
    }
    // Acts on the release of a button, and only while a page waits; in other stages the click
    // passes on.
    if (event.type == sf::Event::MouseButtonReleased && isWaitingStage(stage)) {
        pageClicked();
        return false;
    }
    return true;
}

bool Storybit::onEventGUI(const gui::Event& event) {
    if (event.type == gui::EVENT_TRANSITION_COVERED) {
        if (event.param1 == hash("introComplete")) finishIntro();
        return true;
    }
    // Buttons are matched through their parent, so this works for buttons placed directly on the
    // prompt's window.
    const gui::Widget* window = event.source ? event.source->parent : nullptr;
    // Only the answers of the story's own prompt count: another box's "yes" (a script's, or
    // one the character window opened) must not skip the story.
    const bool ownBox = skipPromptShown && window && window == skipBox;
    if (event.type == gui::EVENT_BUTTON_CLICKED && event.source && ownBox) {
        const int id = event.source->id;
        if (id == GUI_ID_YES) {
            // The prompt is forgotten before acting on the answer; the local window pointer still
            // gives the tag.
            skipPromptShown = false;
            skipBox = nullptr;
            const int tag = window->tag;
            std::printf("button tag = %d\n", tag);
            // From stage 9 on the character window is open or done: adding another member
            // would leave stage 9 waiting for a party of one forever.
            if (tag == kSkipIntroTag && stage <= 8) {
                enterStage(9);
                showCharacterCreation();
            } else if (tag == kFinishIntroTag) {
                startClosingTransition();
            }
        } else if (id == GUI_ID_NO) {
            // After a no the story simply goes on, as the stages kept running behind the prompt,
            // and Escape may ask again.
            skipPromptShown = false;
            skipBox = nullptr;
        }
    } else if (event.type == gui::EVENT_WINDOW_CLOSED && event.source && event.source->id == GUI_ID_MESSAGE_WINDOW &&
               (event.source == skipBox || !skipBox)) {
        // The prompt was closed without an answer, so it counts as gone and the next Escape opens
        // a new one.
        skipPromptShown = false;
        skipBox = nullptr;
    }
    return true;
}

// Reached from the end of stage 8 or by a skip from any earlier stage. After a skip the letter or
// a page may still be typing, so they are stopped as well as hidden. The later pages have not been
// shown yet.
void Storybit::showCharacterCreation() {
    if (!game) return;
    game->showCharacterCreation();
    if (letterText) {
        letterText->stopAnimation();
        letterText->setIsVisible(false);
    }
    for (int i : {0, 1}) {
        if (!texts[i]) continue;
        texts[i]->setIsVisible(false);
        texts[i]->stopAnimation();
    }
}

// Hands over to the tutorial, called while the transition covers the screen so that the change of
// state and the new map are not seen.
void Storybit::finishIntro() {
    if (!game) return;
    if (game->storyWorld().weatherSystem()) game->storyWorld().weatherSystem()->reset();
    Party* party = game->storyWorld().mapParty();
    // The tutorial needs someone to play, so an empty party gets a member here; an existing one is
    // kept.
    if (party && party->members.empty()) party->addMember(1);
    if (stage == 1 && letterText) letterText->pauseAnimation();
    if (game->storyWorld().sounds()) game->storyWorld().sounds()->playMusic(kStoryMusic);
    // The finish prompt can lead here while a page is still typing.
    for (gui::Text* text : texts)
        if (text && text->animating) text->pauseAnimation();
    if (party && !party->members.empty() && party->members[0] && party->members[0]->params) {
        Player* member = party->members[0];
        SPlayerParameters& params = *member->params;
        // The castaway starts worn out: maxima of 100 leave 70 health and 90 energy.
        params.health = 0.7 * params.maxHealth;
        params.energy = 0.9 * params.maxEnergy;
        params.food = 65.0;
        params.water = 90.0;
        params.vesselID = -1;
        params.campID = -1;
        // Called after the new values are in place, so that it works from them.
        member->updateMovesPerTurn();
    }
    game->storyWorld().setPalette(0);
    if (game->storyWorld().mapViewport()) {
        game->storyWorld().mapViewport()->userControllable = false;
        game->storyWorld().mapViewport()->animating = false;
    }
    game->setState(STATE_TUTORIAL);
    std::printf("Intro finished: STATE_TUTORIAL\n");
    game->clearTurnInProgress();
    if (game->windows()) game->windows()->closeAllWindows();
    // The map is built before the dialog is created and init runs.
    if (game->storyTutorial()) game->storyTutorial()->buildTutorialMap(0);
    if (game->screenFlow()) game->screenFlow()->createTutorialDialog();
    if (game->storyTutorial()) game->storyTutorial()->init();
}

} // namespace game
