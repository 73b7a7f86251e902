/*
 * Builds and runs the title screen: a town picture with smoke and weather, the title menu, the
 * options, game-type and difficulty windows, and the game-over notice. build creates the widgets,
 * update repositions them each frame from the current screen size and scale, and the draw methods
 * paint scene and curtain. Clicks and list choices arrive through onEventGUI, which hands them to
 * one handler per control type. The widget pointers may outlive their widgets, so they go through
 * live before use. Starting a story or showing the game-over notice waits until a screen
 * transition has covered the picture.
 */
#include "app/states/MainMenu.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/AudioDevice.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/platform/WebAddresses.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/view/ParticleSystem.h"
#include "ui/layouts/FontManager.h"
#include "ui/HudView.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "world/Weather.h"

namespace game {

// The row order is a contract: fillPaletteList adds the rows in this order and choosePalette uses
// the selected row number as an index here. The stored setting and the applied palette are
// separate numbers, and neither is the row number.
const PaletteRow kPaletteRows[kPaletteRowCount] = {
    {"pal0", 0, 1}, {"pal1", 6, 12}, {"pal2", 5, 11}, {"pal3", 1, 7}, {"pal4", 2, 10},
    {"pal5", 4, 8}, {"pal6", 3, 9},  {"pal7", 7, 14}, {"pal8", 8, 15},
};

namespace {

constexpr int kTextShadowBorder = 3;
constexpr float kWeatherStepSeconds = 2.0f;
// Slightly past 1, where the halves have moved by half the screen height, so both are fully
// outside the picture before the curtain is switched off.
constexpr float kCurtainEnd = 1.12f;
constexpr int kGameOverWidth = 628;
constexpr int kGameOverHeight = 444;
constexpr const char* kBuildLabel = "Dev Build 7";
constexpr const char* kGameOverText = "Sadly, all of your men died ...";
constexpr const char* kBackToMenuText = "Back to main menu";

// Where each plume rises, in pixels of the town picture.
constexpr int kPlumeSpots[MainMenu::kPlumeCount][2] = {{275, 380}, {82, 454}, {819, 356}, {896, 419}};

// The settings the options window's check boxes show and write.
struct SettingBox {
    const char* box;
    const char* setting;
};
// showSettingBoxes reads through this table, while checkBoxToggled handles each box in a branch of
// its own, so a new box needs an entry here and a branch there.
constexpr SettingBox kSettingBoxes[] = {
    {"fullCB", "fullscreen"}, {"warmCB", "warmcolors"}, {"musCB", "music"}, {"sfxCB", "sfx"}};

const char* yesNo(bool on) { return on ? "yes" : "no"; }

// Text that does not start with a number reads as 0, the same answer as without a settings store.
int settingNumber(const Game* game, const char* key) {
    if (!game || !game->config) return 0;
    return std::atoi(game->config->getValue(key).c_str());
}

// A sprite the scene draws, or null without a message while the images are not loaded.
SpriteRecord* sceneSprite(const Game* game, int index, int group) {
    return game && game->spriteManager ? game->spriteManager->loadedSprite(index, group) : nullptr;
}

MusicStream* musicStream(const Game* game, int stream) {
    return game && game->soundManager ? game->soundManager->getMusic(stream) : nullptr;
}

} // namespace

// --- Pure layout rules ---------------------------------------------------------------------------

ResolutionTable makeResolutionTable(int desktopWidth, int desktopHeight) {
    // Sizes offered on any desktop, each with the scale used for it. The desktop's own size is
    // appended after them, so a table holds at most ten rows.
    static const ResolutionRecord kUsual[] = {{800, 600, 2},   {1024, 768, 2}, {1280, 720, 2},
                                              {1280, 768, 2},  {1280, 800, 2}, {1440, 900, 2},
                                              {1600, 900, 2},  {1680, 1050, 3}, {1920, 1080, 3}};
    ResolutionTable table;
    for (const ResolutionRecord& record : kUsual) {
        // On a desktop 1080 pixels high the desktop's own row stands in for the full-HD one.
        if (record.height == 1080 && desktopHeight == 1080) continue;
        table.records[static_cast<size_t>(table.count++)] = record;
    }
    // The desktop row's scale follows its size: 1366 by 768 gives 2, 2560 by 1440 gives 3, and a
    // width of 2880 or more gives 4 whatever the height.
    int scale = desktopHeight >= 1024 || desktopHeight == 1080 ? 3 : 2;
    if (desktopWidth > 2879) scale = 4;
    table.records[static_cast<size_t>(table.count++)] = {desktopWidth, desktopHeight, scale};
    return table;
}

// Looks through the whole table and keeps the last match. A 1440 by 900 desktop appears twice, as
// a usual size and as the desktop row, and the desktop row is the one returned. The scale is not
// compared; -1 means the size is not listed.
int resolutionRowFor(const ResolutionTable& table, int width, int height) {
    int found = -1;
    for (int i = 0; i < table.count; ++i) {
        const ResolutionRecord& record = table.records[static_cast<size_t>(i)];
        if (record.width == width && record.height == height) found = i;
    }
    return found;
}

std::string resolutionRowText(const ResolutionRecord& record) {
    return std::to_string(record.width) + " * " + std::to_string(record.height) + " * " +
           std::to_string(record.scale) + "x";
}

// The space kept between title and menu, growing with the height left over by 300 scaled rows. For
// 1080 at scale 3: (1080 - 900) * 0.08 is cut to 14, and (31 + 14) * 3 gives 135. For 600 at scale
// 2 the leftover is 0, the correction makes it -12, and the gap is 38.
int titleGap(int screenHeight, int scale) {
    int t = static_cast<int>((screenHeight - 300 * scale) * 0.08);
    if (screenHeight == 600) t -= 6 * scale;
    return (31 + t) * scale;
}

int titleBottom(int newGameTop, int screenHeight, int scale, float bobDegrees) {
    // The lower bound keeps the title from sliding off the top when the menu stands high. With the
    // menu at 500 on a 1080 screen at scale 3, 500 - 135 = 365 beats the bound of 210.
    const int resting = std::max(newGameTop - titleGap(screenHeight, scale), 70 * scale);
    // The title swings 5 scaled pixels either way around its resting place: at scale 3 an angle of
    // 90 degrees adds 15, and 270 takes 15 away.
    const double bob = 5.0 * scale * std::sin(bobDegrees * 3.14159265358979 / 180.0);
    return static_cast<int>(resting + bob);
}

// Centres a picture whose middle is at 480, 270 before scaling. The origin turns negative when the
// picture is larger than the screen: 1920 by 1080 at scale 3 gives -480, -270, and the edges are
// cut off evenly.
sf::Vector2i sceneOrigin(int screenWidth, int screenHeight, int scale) {
    sf::Vector2i origin(screenWidth / 2 - 480 * scale, screenHeight / 2 - 270 * scale);
    // These three heights move the picture up a little from the centre; at 720 and scale 2 the
    // origin goes from -180 to -196.
    if (screenHeight == 600) origin.y -= 10 * scale;
    else if (screenHeight == 720) origin.y -= 8 * scale;
    else if (screenHeight == 768) origin.y -= 20 * scale;
    return origin;
}

// Both halves slide away from the middle by the same distance. At progress 0.5 on a height of 1080
// each has moved 270 pixels: the upper one starts at -270, the lower one at 810. A negative
// progress counts as 0, so the curtain stays shut until it reaches zero.
std::array<sf::IntRect, 2> curtainHalves(float progress, int screenWidth, int screenHeight) {
    const float q = std::max(progress, 0.0f);
    const int half = screenHeight / 2;
    const int opened = static_cast<int>(q * screenHeight / 2.0f);
    // The lower half takes the odd row of an odd height, so nothing shows through at rest.
    return {sf::IntRect(0, -opened, screenWidth, half),
            sf::IntRect(0, half + opened, screenWidth, screenHeight - half)};
}

// --- The menu --------------------------------------------------------------------------------------

MainMenu::MainMenu(Game* game) : game(game) {}

MainMenu::~MainMenu() = default;

// Turns a remembered pointer into one that may be used, or null. The liveness check goes first
// because the widget may already be gone; pendingRemoval is read only after it. A widget scheduled
// for deletion counts as absent, although it still exists.
template <class T>
T* MainMenu::live(T* widget) const {
    if (!widget || !isScriptObjectLive(widget, ScriptObjectKind::Widget) || widget->pendingRemoval) return nullptr;
    return widget;
}

gui::Widget* MainMenu::menuRoot() const {
    return game && game->windows() ? game->windows()->getRootWidget(STATE_MAIN_MENU) : nullptr;
}

gui::Widget* MainMenu::currentRoot() const {
    return game && game->windows() ? game->windows()->getRootWidget(-1) : nullptr;
}

// Used for the windows the buttons open, which are not kept as members: they are looked up by id
// whenever they are needed. Null covers a missing root, a missing window and one already scheduled
// for deletion.
gui::Widget* MainMenu::findInCurrentRoot(const char* name) const {
    gui::Widget* root = currentRoot();
    return root ? live(root->getWidgetWithID(hash(name), true)) : nullptr;
}

// Converted to signed numbers because the layout subtracts from them and may go below zero, where
// unsigned values would wrap round. Without a window kit the size is 0 by 0.
sf::Vector2i MainMenu::screenSize() const {
    if (!game || !game->windows()) return sf::Vector2i(0, 0);
    const sf::Vector2u size = game->windows()->getScreenSize();
    return sf::Vector2i(static_cast<int>(size.x), static_cast<int>(size.y));
}

void MainMenu::enterMainMenu() {
    if (game && game->config && game->config->isValue("music", "yes"))
        if (MusicStream* menuMusic = musicStream(game, MUSIC_MENU)) menuMusic->play();
    build();
}

// Creates the widgets in a fixed order: replaced ones are scheduled for deletion, then come the
// title menu, texts and title, smoke, and the options window. The curtain check stands last
// because it hides the menu window made above.
void MainMenu::build() {
    if (!game || !game->windows()) return;
    std::printf("Mainmenu init\n");
    WindowKit& windows = *game->windows();
    gui::Widget* root = menuRoot();
    // A second build without a reset of the GUI in between replaces the first one's widgets.
    for (gui::Widget* old : {static_cast<gui::Widget*>(newGameWindow), static_cast<gui::Widget*>(optionsWindow),
                             static_cast<gui::Widget*>(footerText), static_cast<gui::Widget*>(buildText),
                             static_cast<gui::Widget*>(socialText), static_cast<gui::Widget*>(titleImage)})
        if (live(old)) windows.scheduleForDeletion(old);
    newGameWindow = nullptr;
    optionsWindow = nullptr;

    const sf::Vector2i size = screenSize();
    const int w = size.x, h = size.y, s = scaleFactor();
    if (MusicStream* menuMusic = musicStream(game, MUSIC_MENU)) menuMusic->setLoop(true);

    newGameWindow = windows.loadInterface("newgame");
    // A missing layout is reported but not fatal: the rest of the page is still built, and update
    // then places the title against 0.8 of the screen height instead of the menu's top.
    if (newGameWindow)
        newGameWindow->setY(static_cast<int>(0.8 * h - newGameWindow->height + 5 * s), true);
    else
        std::printf("Mainmenu: no title menu, its layout \"newgame\" made no window\n");

    createTexts(w, h, s);
    titleImage = windows.createImage(0, 0, sceneSprite(game, IMAGE_TITLE, SPRITES_GUI));
    if (root) {
        root->addWidget(buildText);
        root->addWidget(footerText);
        // Last of the three, so the full-width footer does not take the link's clicks.
        root->addWidget(socialText);
        root->addWidget(titleImage);
    }
    createPlumes();
    buildOptionsWindow();

    // drawCurtainOn undoes both of these when the curtain has opened; a change to what is hidden
    // here needs its counterpart there.
    if (curtainActive) {
        if (newGameWindow) newGameWindow->setIsVisible(false);
        if (game->hud()) game->hud()->setIsCursorVisible(false);
    }
}

void MainMenu::createTexts(int w, int h, int s) {
    WindowKit& windows = *game->windows();
    buildText = windows.createStyledText(0, 0, sf::IntRect(0, h - 25 * s, w - 15 * s, 15 * s), kBuildLabel, -1,
                                         gui::TEXT_ALIGN_RIGHT);
    socialText = windows.createStyledText(0, 0, sf::IntRect(15 * s, h - 25 * s, 100 * s, 15 * s), kSocialHandle,
                                          -1, gui::TEXT_ALIGN_LEFT);
    footerText = windows.createStyledText(0, 0, sf::IntRect(0, h - 25 * s, w, 15 * s), translate("main_footer"),
                                          -1, gui::TEXT_ALIGN_CENTER);
    for (gui::Text* text : {buildText, socialText, footerText}) text->setShadow(true, kTextShadowBorder, 3);
    // Only the link answers clicks.
    buildText->eventSender = nullptr;
    footerText->eventSender = nullptr;
}

void MainMenu::createPlumes() {
    if (!game || !game->particles) return;
    const sf::Vector2i size = screenSize();
    const int s = scaleFactor();
    const sf::Vector2i origin = sceneOrigin(size.x, size.y, s);
    for (int i = 0; i < kPlumeCount; ++i) {
        // A plume that already has emitters is kept, so building the page again does not double
        // the smoke.
        if (!plumes[i].empty()) continue;
        for (ParticleEmitter* emitter : game->particles->createPreset(PARTICLES_CHIMNEY_SMOKE, 0.0f, 0.0f))
            plumes[i].emplace_back(emitter);
        // Already smoking when the curtain opens: each plume is run for a few seconds at its
        // chimney before it is first shown.
        for (auto& emitter : plumes[i]) {
            // Emitters work in unscaled picture units while the origin is in screen pixels, hence
            // the division; draw receives the scale later. With an origin of -480, -270 at scale
            // 3, the first plume stands at -160 + 275 = 115 and -90 + 380 = 290.
            emitter->setPosition(static_cast<float>(origin.x) / s + kPlumeSpots[i][0],
                                 static_cast<float>(origin.y) / s + kPlumeSpots[i][1]);
            // 150 steps of a thirtieth of a second run the smoke ahead by five seconds.
            for (int step = 0; step < 150; ++step) emitter->update(1.0f / 30.0f);
        }
    }
}

// The two list fillers called at the end use optionsWindow without a check of their own, so they
// rely on the early return here when the layout made no window.
void MainMenu::buildOptionsWindow() {
    WindowKit& windows = *game->windows();
    const int s = scaleFactor();
    optionsWindow = windows.loadInterface("options");
    if (!optionsWindow) {
        std::printf("Mainmenu: no options window, its layout \"options\" made no window\n");
        return;
    }
    // The window is built once and kept hidden; the options button and closeOptions then merely
    // switch its visibility.
    optionsWindow->setIsVisible(false);
    // The button straddles the window's lower edge: it starts 13 scaled pixels above it and is 18
    // tall, so 5 hang below. Its width of 140 is centred by starting 70 left of the middle.
    gui::Button* close = windows.createButton(
        translate("close_button"),
        sf::IntRect(optionsWindow->width / 2 - 70 * s, optionsWindow->height - 13 * s, 140 * s, 18 * s),
        hash("closeOptions"), FONT_BOLD1_B);
    optionsWindow->addWidget(close);

    showSettingBoxes();
    fillResolutionList();
    fillPaletteList();
}

// Without a settings store every box found is shown off. A box the layout lacks is skipped,
// because the cast of a null or differently typed widget gives null.
void MainMenu::showSettingBoxes() {
    gui::Window* options = live(optionsWindow);
    if (!options) return;
    for (const SettingBox& entry : kSettingBoxes) {
        auto* box = dynamic_cast<gui::CheckBox*>(options->getWidgetWithID(hash(entry.box), true));
        if (box) box->setOn(game->config && game->config->isValue(entry.setting, "yes"));
    }
}

// Re-reads the settings, so the boxes also follow a change that was not made by clicking them.
void MainMenu::windowChanged() { showSettingBoxes(); }

void MainMenu::fillResolutionList() {
    // The table is kept as a member because listRowSelected turns a row number back into a size
    // through it; rows must be added in table order.
    resolutions = makeResolutionTable(static_cast<int>(game->desktopWidth), static_cast<int>(game->desktopHeight));
    auto* list = dynamic_cast<gui::List*>(optionsWindow->getWidgetWithID(hash("resList"), true));
    if (!list || !list->getDataSource()) return;
    gui::ListDataSource& rows = *list->getDataSource();
    rows.removeAllItems();
    for (int i = 0; i < resolutions.count; ++i)
        rows.addItem(resolutionRowText(resolutions.records[static_cast<size_t>(i)]), gui::ACCESSORY_NONE);
    // The row is -1 when the stored width and height match no entry.
    list->selectRow(resolutionRowFor(resolutions, settingNumber(game, "width"), settingNumber(game, "height")));
}

void MainMenu::fillPaletteList() {
    auto* list = dynamic_cast<gui::List*>(optionsWindow->getWidgetWithID(hash("palList"), true));
    if (!list || !list->getDataSource()) return;
    gui::ListDataSource& rows = *list->getDataSource();
    rows.removeAllItems();
    for (const PaletteRow& row : kPaletteRows) rows.addItemIVal(translate(row.key), row.setting, gui::ACCESSORY_NONE);
    const int fixed = settingNumber(game, "pal");
    // A stored number that fits no entry leaves the first row selected, as does a missing settings
    // store if no entry matches 0.
    int selected = 0;
    for (int i = 0; i < kPaletteRowCount; ++i)
        if (kPaletteRows[i].setting == fixed) {
            selected = i;
            break;
        }
    list->selectRow(selected);
}

// The weather step is tied to the main menu state, while smoke, title motion and layout advance on
// every call. Laying out each frame lets the page follow a changed resolution without being
// rebuilt.
void MainMenu::update(float dt) {
    if (!game) return;
    if (game->state == STATE_MAIN_MENU) {
        weatherTimer += dt;
        if (weatherTimer >= kWeatherStepSeconds) {
            // The timer restarts from zero instead of keeping the remainder, so one long frame of
            // 5 seconds causes a single tick, not two.
            weatherTimer = 0.0f;
            if (game->weather) game->weather->tick();
        }
    }
    for (auto& plume : plumes)
        for (auto& emitter : plume) emitter->update(dt);
    // At 70 degrees a second one full swing takes a little over five seconds. Taking off 360 keeps
    // the angle small without a jump, since the sine repeats there.
    bobAngle += 70.0f * dt;
    if (bobAngle > 360.0f) bobAngle -= 360.0f;

    const sf::Vector2i size = screenSize();
    const int w = size.x, h = size.y, s = scaleFactor();
    gui::Window* newGame = live(newGameWindow);
    // The window's lower edge is held 5 scaled pixels below 0.8 of the screen height: at 1080 and
    // scale 3 that is 864 + 15 = 879. It has to be placed before the title, which reads its y
    // below.
    if (newGame) newGame->setPosition(w / 2 - newGame->width / 2, static_cast<int>(0.8 * h - newGame->height + 5 * s), true);
    if (gui::Window* options = live(optionsWindow))
        options->setPosition(w / 2 - options->width / 2, static_cast<int>(0.8 * h - options->height + 35 * s), true);
    if (gui::Image* title = live(titleImage)) {
        const int top = newGame ? newGame->y : static_cast<int>(0.8 * h);
        title->setPosition(w / 2, titleBottom(top, h, s, bobAngle), true);
    }
    layoutTexts(w, h, s);
}

void MainMenu::layoutTexts(int w, int h, int s) {
    const struct {
        gui::Text* text;
        sf::IntRect rect;
    } placements[] = {{buildText, {0, h - 25 * s, w - 15 * s, 15 * s}},
                      {footerText, {0, h - 25 * s, w, 15 * s}},
                      {socialText, {15 * s, h - 25 * s, 100 * s, 15 * s}}};
    for (const auto& placement : placements) {
        gui::Text* text = live(placement.text);
        if (!text) continue;
        text->setPosition(placement.rect.left, placement.rect.top, false);
        text->setWidth(placement.rect.width, false);
        text->setHeight(placement.rect.height, false);
        // Runs once position, width and height are all set, so the text is laid out for the final
        // rectangle.
        text->layout();
    }
}

void MainMenu::drawScene() {
    if (game && game->window) drawSceneOn(*game->window);
}

// Requires game->weather, which the caller has checked. Each path calls the weather's update
// exactly once, even with no target or no visible part of the picture, so an early return does not
// skip a weather step.
void MainMenu::drawWeatherOnPicture(sf::Vector2i origin, int s) {
    // The shower falls on the picture only: on a screen larger than the picture (scale 1) the
    // dark frame around it stays dry. A view over the picture's rectangle clips the drawing.
    sf::RenderTarget* sky = game->weather->drawTarget ? game->weather->drawTarget : game->window;
    if (!sky) {
        game->weather->update();
        return;
    }
    const sf::Vector2u size = sky->getSize();
    const float w = float(size.x), h = float(size.y);
    // The picture's rectangle is cut to the target, since a negative origin or a large scale puts
    // its edges outside.
    const float left = std::max(0.0f, float(origin.x)), top = std::max(0.0f, float(origin.y));
    const float right = std::min(w, float(origin.x + kScenePictureWidth * s));
    const float bottom = std::min(h, float(origin.y + kScenePictureHeight * s));
    if (w <= 0.0f || h <= 0.0f || right <= left || bottom <= top) {
        game->weather->update();
        return;
    }
    const sf::View before = sky->getView();
    sf::View picture(sf::FloatRect(left, top, right - left, bottom - top));
    // The viewport is given in fractions of the target and covers the same rectangle as the view,
    // so screen coordinates still land on their own pixels. A left edge of 480 on a width of 1920
    // becomes 0.25.
    picture.setViewport(sf::FloatRect(left / w, top / h, (right - left) / w, (bottom - top) / h));
    sky->setView(picture);
    game->weather->update();
    // The earlier view is put back, or the frame strips and whatever follows on this target would
    // be clipped to the picture as well.
    sky->setView(before);
}

// Paints from back to front: town picture, smoke, weather, then the frame, which has to come last
// to cover the edges of the others.
void MainMenu::drawSceneOn(sf::RenderTarget& target) {
    if (!game) return;
    const sf::Vector2i size = screenSize();
    const int w = size.x, h = size.y, s = scaleFactor();
    const sf::Vector2i origin = sceneOrigin(w, h, s);
    drawSpriteAt(target, sceneSprite(game, TOWN_IMAGE_BACKGROUND, SPRITES_TOWN), static_cast<float>(origin.x),
                 static_cast<float>(origin.y));
    for (int i = 0; i < kPlumeCount; ++i)
        for (auto& emitter : plumes[i]) {
            // Set again on each draw, because the origin and scale change with the resolution
            // while the emitters stay the same.
            emitter->setPosition(static_cast<float>(origin.x) / s + kPlumeSpots[i][0],
                                 static_cast<float>(origin.y) / s + kPlumeSpots[i][1]);
            emitter->draw(target, static_cast<float>(s), 0, 0);
        }
    if (game->weather) drawWeatherOnPicture(origin, s);

    // The frame around the screen; the bottom and right strips are anchored at their far
    // edges, so they stand inside the screen.
    const SpriteRecord* top = sceneSprite(game, IMAGE_BORDER_TOP, SPRITES_GUI);
    const SpriteRecord* bottom = sceneSprite(game, IMAGE_BORDER_BOTTOM, SPRITES_GUI);
    const SpriteRecord* left = sceneSprite(game, IMAGE_BORDER_LEFT, SPRITES_GUI);
    const SpriteRecord* right = sceneSprite(game, IMAGE_BORDER_RIGHT, SPRITES_GUI);
    // Strips are repeated every 431 scaled pixels and the last may run past the edge: a width of
    // 1920 at scale 3 takes two, at 0 and 1293. The scale must be above zero for the loop to
    // advance.
    for (int x = 0; x < w; x += 431 * s) {
        drawSpriteAt(target, top, static_cast<float>(x), 0.0f);
        drawSpriteAt(target, bottom, static_cast<float>(x), static_cast<float>(h));
    }
    for (int y = 0; y < h; y += 350 * s) {
        drawSpriteAt(target, left, 0.0f, static_cast<float>(y));
        drawSpriteAt(target, right, static_cast<float>(w), static_cast<float>(y));
    }
}

void MainMenu::drawCurtain() {
    if (game && game->window) drawCurtainOn(game->window, game->frameTime);
    else if (game) drawCurtainOn(nullptr, game->frameTime);
}

// Draws the current position first and then moves it on by dt. Without a target nothing is
// painted, but the progress still runs, so the menu and cursor hidden by build come back all the
// same.
void MainMenu::drawCurtainOn(sf::RenderTarget* target, float dt) {
    if (!curtainActive || !game) return;
    const sf::Vector2i size = screenSize();
    if (target && game->spriteManager) {
        const sf::Color colour = game->spriteManager->paletteColor(3);
        for (const sf::IntRect& half : curtainHalves(curtainProgress, size.x, size.y)) {
            sf::RectangleShape shape(sf::Vector2f(static_cast<float>(half.width), static_cast<float>(half.height)));
            shape.setPosition(static_cast<float>(half.left), static_cast<float>(half.top));
            shape.setFillColor(colour);
            target->draw(shape);
        }
    }
    const float q = std::max(curtainProgress, 0.0f);
    // The curtain speeds up as it opens, from 0.16 a second when shut to 0.6 at progress 1, and
    // needs about 3.2 seconds from 0 to the end. A negative start delays it at the steady 0.16:
    // from -0.16 it stays shut for one second.
    curtainProgress += dt * (0.44f * q + 0.16f);
    if (curtainProgress > kCurtainEnd) {
        // Back to 0, so that switching the curtain on again starts from the closed position.
        curtainProgress = 0.0f;
        curtainActive = false;
        if (gui::Window* newGame = live(newGameWindow)) newGame->setIsVisible(true);
        if (game->hud()) game->hud()->setIsCursorVisible(true);
    }
}

// --- Events ------------------------------------------------------------------------------------------

bool MainMenu::onEventSystem(const sf::Event& event) {
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) {
        gui::Window* options = live(optionsWindow);
        // Escape sends the close button's click instead of hiding the window directly, so both
        // ways of closing run through buttonClicked. The key event is passed on in either case.
        if (options && options->visible && game->windows())
            game->windows()->triggerButtonClickEvent(hash("closeOptions"));
    }
    return true;
}

bool MainMenu::onEventGUI(const gui::Event& event) {
    if (!game) return true;
    // Transitions are handled ahead of the source check, because they are told apart by param1 and
    // need no widget. The events below are about a widget and are ignored without one.
    if (event.type == gui::EVENT_TRANSITION_COVERED) {
        if (event.param1 == TRANSITION_ID_PARTY_LOST) showGameOver();
        else if (event.param1 == TRANSITION_ID_NEW_STORY_GAME) startStoryGame();
        return true;
    }
    gui::Widget* source = event.source;
    if (!source) return true;
    switch (event.type) {
    case gui::EVENT_CHECKBOX_TOGGLED:
        checkBoxToggled(source);
        break;
    case gui::EVENT_TEXT_CLICKED:
        // Compared by pointer, so a click on another text of the page does nothing.
        if (source == socialText) openSocialPage();
        break;
    case gui::EVENT_BUTTON_CLICKED:
        buttonClicked(source);
        break;
    case gui::EVENT_LIST_ITEM_SELECTED:
        listRowSelected(source);
        break;
    default:
        break;
    }
    return true;
}

void MainMenu::checkBoxToggled(gui::Widget* source) {
    auto* box = dynamic_cast<gui::CheckBox*>(source);
    if (!box || !game->config) return;
    // The event arrives after the toggle, so this is the new state and is stored as it stands.
    const bool on = box->isOn();
    if (box->id == hash("fullCB")) {
        game->setFullscreen(on);
    } else if (box->id == hash("warmCB")) {
        game->config->setValue("warmcolors", yesNo(on));
        // A fixed palette keeps its own colours; the game's own palette is warmed at once.
        if (settingNumber(game, "pal") == 0) game->reapplyPalette();
    } else if (box->id == hash("musCB")) {
        // The choice is stored even when there is no sound manager to act on it.
        game->config->setValue("music", yesNo(on));
        if (game->soundManager) {
            if (on) game->soundManager->playCurrentTrack();
            else game->soundManager->pauseMusic(false);
        }
    } else if (box->id == hash("sfxCB")) {
        game->config->setValue("sfx", yesNo(on));
    }
}

void MainMenu::buttonClicked(gui::Widget* source) {
    WindowKit* windows = game->windows();
    if (!windows) return;
    const int32_t id = source->id;
    if (id == kBackToMenuId) {
        // Reverses showGameOver: the front page returns, the music changes back if the settings
        // allow it, and the notice is removed.
        setFrontPageVisible(true);
        if (MusicStream* gameOver = musicStream(game, MUSIC_GAME_OVER)) gameOver->stop();
        if (game->config && game->config->isValue("music", "yes"))
            if (MusicStream* menuMusic = musicStream(game, MUSIC_MENU)) menuMusic->play();
        if (live(gameOverWindow)) windows->scheduleForDeletion(gameOverWindow);
        // Cleared even when the window was no longer live, so the member does not keep an old
        // address.
        gameOverWindow = nullptr;
    } else if (id == hash("startBtn")) {
        windows->loadInterface("gametype");
        if (gui::Widget* gameType = findInCurrentRoot("gameModeWnd"))
            windows->addBinding(BINDING_CLOSE, gameType, hash("closeModeWnd"));
    } else if (id == hash("closeOptions") || id == kCloseOptionsId) {
        closeOptions();
    } else if (id == hash("loadBtn")) {
        if (game->screenFlow()) game->screenFlow()->showLoadWindow();
    } else if (id == hash("optsBtn")) {
        // Options and title menu take turns in the same area: one is shown as the other is hidden,
        // and closeOptions swaps them back.
        if (gui::Window* options = live(optionsWindow)) options->setIsVisible(true);
        if (gui::Window* newGame = live(newGameWindow)) newGame->setIsVisible(false);
    } else if (id == hash("exitBtn")) {
        if (game->window) game->window->close();
    } else if (id == hash("beginGameStory")) {
        // Nothing starts yet. The transition carries this id, and when it has covered the screen
        // onEventGUI calls startStoryGame; the difficulty window has to stay until then, because
        // the choice is read from it.
        if (game->screenFlow())
            game->screenFlow()->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_NEW_STORY_GAME,
                                                   0.5f, 0.5f);
    } else if (id == hash("gmStory")) {
        showDifficultyWindow();
    } else if (id == hash("gmQuickGame")) {
        startQuickGame();
    }
}

void MainMenu::closeOptions() {
    if (gui::Window* options = live(optionsWindow)) options->setIsVisible(false);
    if (gui::Window* newGame = live(newGameWindow)) newGame->setIsVisible(true);
}

void MainMenu::listRowSelected(gui::Widget* source) {
    auto* list = dynamic_cast<gui::List*>(source);
    if (!list) return;
    const int row = list->getSelectedRow();
    if (list->id == hash("resList")) {
        // No selected row gives a negative number, which must not be used as an index.
        if (row < 0 || row >= resolutions.count) return;
        const ResolutionRecord record = resolutions.records[static_cast<size_t>(row)];
        game->setResolution(record.width, record.height, record.scale);
    } else if (list->id == hash("palList")) {
        choosePalette(row);
    }
}

void MainMenu::choosePalette(int row) {
    if (row < 0 || row >= kPaletteRowCount) return;
    const PaletteRow& choice = kPaletteRows[row];
    // The stored setting lets fillPaletteList find the row again. Without a settings store the
    // palette still changes but is not remembered.
    if (game->config) game->config->setInt("pal", choice.setting);
    // The row's own palette is applied, never an index outside the palette table: with "pal"
    // missing from the settings there is nothing that could map such an index to a palette.
    game->setPalette(choice.palette);
}

// Does nothing if the difficulty window has gone. The row number is itself the difficulty, 0 easy,
// 1 normal, 2 hard, in the order in which showDifficultyWindow adds the rows.
void MainMenu::startStoryGame() {
    gui::Widget* window = findInCurrentRoot("difficultyWnd");
    if (!window) return;
    auto* list = dynamic_cast<gui::List*>(window->getWidgetWithID(hash("optionsList"), true));
    int difficulty = list ? list->getSelectedRow() : -1;
    // Without a chosen row the story starts at the normal difficulty.
    if (difficulty < 0 || difficulty > 2) difficulty = 1;
    // The selection was read above, before the window holding the list is given up for deletion.
    if (game->windows()) game->windows()->scheduleForDeletion(window);
    game->startNewGame(static_cast<uint8_t>(difficulty), false);
}

// Covers the footer, the build label and the title menu; the title picture and the link keep their
// state. Widgets that are gone are skipped.
void MainMenu::setFrontPageVisible(bool visible) {
    for (gui::Widget* widget : {static_cast<gui::Widget*>(footerText), static_cast<gui::Widget*>(buildText),
                                static_cast<gui::Widget*>(newGameWindow)})
        if (gui::Widget* shown = live(widget)) shown->setIsVisible(visible);
}

// --- Actions -------------------------------------------------------------------------------------

void MainMenu::showGameOver() {
    if (!game || !game->windows()) return;
    WindowKit& windows = *game->windows();
    const int s = scaleFactor();
    // The front page is hidden, not deleted, so the back button can show the same widgets again.
    setFrontPageVisible(false);
    if (MusicStream* gameOver = musicStream(game, MUSIC_GAME_OVER)) {
        gameOver->setLoop(false);
        gameOver->play();
    }
    if (MusicStream* menuMusic = musicStream(game, MUSIC_MENU)) menuMusic->stop();

    const WindowRect rect = windows.getWindowRect(kGameOverHeight, WINDOW_MIDDLE_THIRD, kGameOverWidth);
    gui::Window* window = windows.createWindow(sf::IntRect(rect.x, rect.y - 12, rect.width, rect.height), 1, "", -1);
    window->addWidget(windows.createStyledText(3, FONT_BOLD1, sf::IntRect(0, 50, window->width, 80),
                                               kGameOverText, -1, gui::TEXT_ALIGN_CENTER));
    // The button leaves 10 scaled pixels free on each side, hence 20 off the width. It starts 28
    // above the lower edge and is 19 tall, which leaves 9 below it.
    window->addWidget(
        windows.createButton(kBackToMenuText, sf::IntRect(10 * s, window->height - 28 * s, window->width - 20 * s, 19 * s),
                             kBackToMenuId, FONT_BOLD1_B));
    if (gui::Widget* root = menuRoot()) root->addWidget(window);
    // Remembered so that the back button can find the window and remove it.
    gameOverWindow = window;
}

void MainMenu::showDifficultyWindow() {
    if (!game || !game->windows()) return;
    WindowKit& windows = *game->windows();
    // The game-type window goes before its successor is loaded, so the two do not remain open
    // together.
    if (gui::Widget* gameType = findInCurrentRoot("gameModeWnd")) windows.scheduleForDeletion(gameType);
    windows.loadInterface("difficulty_options");
    gui::Widget* window = findInCurrentRoot("difficultyWnd");
    if (!window) return;
    const int h = screenSize().y;
    const gui::Window* newGame = live(newGameWindow);
    // Five scaled pixels above the title menu's top, since that menu adds 5 to the same formula.
    // Without the menu the window starts at 0.8 of the height.
    window->setY(static_cast<int>(0.8 * h - (newGame ? newGame->height : 0)), true);
    windows.addBinding(BINDING_CLOSE, window, hash("closeDiffWnd"));
    auto* list = dynamic_cast<gui::List*>(window->getWidgetWithID(hash("optionsList"), true));
    if (!list || !list->getDataSource()) return;
    gui::ListDataSource& rows = *list->getDataSource();
    rows.removeAllItems();
    // The order of the keys fixes the difficulty numbers startStoryGame reads from the selected
    // row; reordering them would change what each choice starts.
    for (const char* key : {"difficulty_easy", "difficulty_normal", "difficulty_hard"})
        rows.addItem(translate(key), gui::ACCESSORY_NONE)->textAlignment = gui::TEXT_ALIGN_CENTER;
    // Row 1 is the normal difficulty, the same value startStoryGame falls back to.
    list->selectRow(1);
}

void MainMenu::startQuickGame() {
    WindowKit* windows = game ? game->windows() : nullptr;
    if (!windows) return;
    // Found by id and closed first, as on the way to the difficulty window; if it is already gone
    // the quick game's interface is loaded all the same.
    if (gui::Widget* gameType = findInCurrentRoot("gameModeWnd")) windows->scheduleForDeletion(gameType);
    windows->loadScriptedInterface("quickgame", true);
}

void MainMenu::openSocialPage() {
    // As the settings' link to the same page, it leaves a full screen first.
    if (game) game->openPage(kSocialPageAddress);
}

} // namespace game
