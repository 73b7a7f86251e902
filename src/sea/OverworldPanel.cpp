// The sailing panel: the lead ship's speed under the sea view, the first vessel's name and the
// date at the top centre, the gauges' background and the land, journal and map buttons. The
// GUI owns the widgets; the overworld keeps pointers to those it changes later.
#include <algorithm>
#include <cstdio>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/PlaceReport.h"
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"
#include "sea/Overworld.h"
#include "ui/HudView.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

constexpr int kPortholeHalf = 128; // unscaled: half the overlay picture's height
constexpr int kPanelBackdrop = 3; // the palette entry of the fills round the porthole
constexpr int kMapButtonLeft = 6, kMapButtonRise = 83; // unscaled: its left, its top above the screen's foot

} // namespace

int Overworld::portholeMiddleY(int H, int s) { return std::min(H / 2 + 24 * s, H - kPortholeHalf * s); }

sf::IntRect Overworld::speedFigurePlace(int W, int H, int s) {
    // The figure (C - 106s, M + 89s, 20s, 10s) and its unit (C - 104s, M + 96s, 20s, 10s)
    // together, M the porthole's middle; the dial of the overlay surrounds them.
    const int C = W / 2, M = portholeMiddleY(H, s);
    return sf::IntRect(C - 106 * s, M + 89 * s, 22 * s, 17 * s);
}

sf::IntRect Overworld::speedDialPlace(int W, int H, int s) {
    // The overlay picture (256 x 256, its middle at (C, M)) draws the dial as a ring 25 pixels
    // across whose corner stands at (20, 213) of the picture.
    const int C = W / 2, M = portholeMiddleY(H, s);
    return sf::IntRect(C + (20 - 128) * s, M + (213 - 128) * s, 25 * s, 25 * s);
}

sf::IntRect Overworld::journalButtonPlace(int W, int H, int s) {
    const sf::IntRect figure = speedFigurePlace(W, H, s);
    const sf::IntRect usual(70 * s, H - 56 * s, 75 * s, 50 * s);
    if (!figure.intersects(usual)) return usual;
    // In a window narrow and low for its scale (800 x 720 at scale 2) the figure's unit and its
    // dial reach down onto the journal: the button then stands lower, clear of the figure, but
    // never below the screen's edge, where the book keeps clear of the dial.
    const sf::IntRect lowered(usual.left, std::min(figure.top + figure.height, H - 50 * s), usual.width, usual.height);
    if (!figure.intersects(lowered)) return lowered;
    // Lower still (800 x 600 at scale 2) the figure stands over the button's whole height: the
    // button stands on the map button, at its left, where the porthole's frame leaves room.
    return sf::IntRect(kMapButtonLeft * s, H - (kMapButtonRise + 50) * s, usual.width, usual.height);
}

void Overworld::buildSailingPanel() {
    if (panelBuilt || !host || !host->windows()) return;
    WindowKit* windows = host->windows();
    gui::Widget* root = windows->getRootWidget(STATE_OVERWORLD);
    if (!root) return;
    panelBuilt = true;
    const sf::Vector2u screen = windows->getScreenSize();
    const int W = int(screen.x), H = int(screen.y), s = std::max(1, scaleFactor()), C = W / 2;

    speedText = windows->createStyledText(0, 3, sf::IntRect(C - 106 * s, H / 2 + 113 * s, 20 * s, 10 * s), "", -1, 0);
    speedText->hAlign = gui::TEXT_ALIGN_CENTER;
    root->addWidget(speedText);
    speedUnitText = windows->createStyledText(0, 0, sf::IntRect(C - 104 * s, H / 2 + 120 * s, 20 * s, 10 * s), "kt", -1, 0);
    speedUnitText->hAlign = gui::TEXT_ALIGN_CENTER;
    root->addWidget(speedUnitText);
    vesselNameText =
        windows->createStyledText(0, 0, sf::IntRect(C - 80 * s, 16 * s, 160 * s, 21 * s), "Spirit Of The Wind", -1, 0);
    vesselNameText->hAlign = gui::TEXT_ALIGN_CENTER;
    vesselNameText->setFont(4);
    vesselNameText->colorIndex = 0;
    root->addWidget(vesselNameText);
    seasonText = windows->createStyledText(0, 0, sf::IntRect(C - 80 * s, 27 * s, 160 * s, 21 * s), "Summer, t. 6, 1500", -1, 0);
    seasonText->hAlign = gui::TEXT_ALIGN_CENTER;
    seasonText->colorIndex = 0;
    root->addWidget(seasonText);

    SpriteManager* sprites = host->sprites();
    auto overworldSprite = [sprites](int index) { return sprites ? sprites->getSprite(index, SPRITES_OVERWORLD) : nullptr; };
    if (gui::Image* bars = windows->createImage(C, 50 * s, overworldSprite(OVERWORLD_IMAGE_BARS_BACKGROUND))) {
        root->addWidget(bars);
    }
    landButton = windows->createImageButton(sprites ? sprites->getSprite(IMAGE_EXPLORE_BUTTON, SPRITES_GUI) : nullptr,
                                        W - 61 * s, H - 66 * s, 64 * s, 64 * s, kLandButtonId);
    const sf::IntRect journal = journalButtonPlace(W, H, s);
    journalButton = windows->createImageButton(overworldSprite(OVERWORLD_IMAGE_JOURNAL_BUTTON_LARGE), journal.left,
                                           journal.top, journal.width, journal.height, hash("toggleJournal"));
    mapButton = windows->createImageButton(overworldSprite(OVERWORLD_IMAGE_MAP_BUTTON_LARGE), kMapButtonLeft * s,
                                       H - kMapButtonRise * s, 79 * s, 77 * s, hash("toggleMap"));
    for (gui::Button* button : {landButton, journalButton, mapButton}) {
        if (!button) continue;
        if (host->sounds()) button->clickSound = host->sounds()->getSound(UI_SOUND_PAGE, SOUND_BANK_INTERFACE);
        root->addWidget(button);
    }
    buildSupplyGauges(root, W);
    // The panel's texts and gauges stand on the dark round the porthole (the figure on its
    // dial): each takes the palette's entry that stands out most from it.
    for (gui::Widget* child : root->children) {
        if (child->getType() == gui::WIDGET_TEXT) static_cast<gui::Text*>(child)->backdropIndex = kPanelBackdrop;
        if (child->getType() == gui::WIDGET_VALUE_BAR) static_cast<gui::ValueBar*>(child)->backdropIndex = kPanelBackdrop;
    }
    host->hud()->fitToBackdrops(root, sprites ? sprites->currentPalette() : 0);
    // Where the readout's words and its dial stand is told, for a driver to see them together.
    for (gui::Text* readout : {speedText, speedUnitText})
        if (readout) readout->tellPlace = true;
    gui::Place dial;
    dial.kind = "dial";
    const sf::IntRect dialPlace = speedDialPlace(W, H, s);
    dial.x = dialPlace.left;
    dial.y = dialPlace.top;
    dial.width = dialPlace.width;
    dial.height = dialPlace.height;
    std::printf("%s\n", gui::describePlace(dial).c_str());
}

} // namespace game
