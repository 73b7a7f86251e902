// The examine window; see ExamineWindow.h.
#include "exploration/windows/ExamineWindow.h"

#include <cstdio>
#include <string>

#include "app/Game.h"
#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "exploration/Logic.h"
#include "gui/controls/Button.h"
#include "gui/controls/Image.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "ui/layouts/FontManager.h"
#include "ui/WindowKit.h"
#include "world/Symbols.h"

namespace game {

namespace {
namespace examine {

constexpr float kDiscoveryMessageDelay = 0.4f;
// The music steps back while the jingle plays.
constexpr float kDiscoveryMusicLevel = 0.02f;
constexpr float kDiscoveryMusicSeconds = 3.0f;

} // namespace examine
} // namespace

// Each early return comes before any change to the window or the sound. The kind test also guards
// the state word below, which is read as a direction only for a guardian eye.
void ExamineWindow::examineObject(Logic& logic, MapObject* object) {
    Game* game = logic.game;
    std::printf("Examine object\n");
    if (!object || object->kind != OBJECT_GUARDIAN_EYE) return;
    WindowKit* windows = game->windows();
    if (!windows) return;

    // The eye's word 0 is the direction it looks in; the symbol is that of the opposite one.
    // A direction outside 0-7 has no opposite and so no symbol: the window shows no glyph.
    const int symbol = oppositeDirection(object->stateWords[0]);
    std::printf("\tGuardian eye .. direction to temple: %d\n", symbol);

    // Loaded before the symbol is looked up, so a failed load ends here with no discovery message
    // or jingle.
    gui::Window* window = windows->loadInterface("examine_guardianeye");
    if (!window) return;

    // These defaults stand when there is no symbol table or the number is invalid: the glyph is
    // then hidden and nothing is announced.
    bool isNew = false;
    int sprite = -1;
    if (game->symbols && Symbols::isValidNumber(symbol)) sprite = game->symbols->spriteIndexForSymbol(symbol, &isNew);
    if (auto* image = dynamic_cast<gui::Image*>(window->getWidgetWithID(hash("symbolImage"), true))) {
        const SpriteManager* sprites = game->spriteManager;
        // The sign is tested before the cast, since -1 as a size_t would become a huge index. With
        // 8 glyphs loaded, 0 to 7 pass and 8 hides the image.
        const bool shown = sprites && sprite >= 0 && size_t(sprite) < sprites->groupSprites(SPRITES_GLYPHS).size();
        if (shown) image->setSprite(sprites->groupSprites(SPRITES_GLYPHS)[size_t(sprite)]);
        image->setIsVisible(shown);
    }
    // The cast gives null for a missing widget or one of another type, and the text is then
    // skipped.
    if (auto* meaning = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash("symbolMeaning"), true))) {
        const std::string definition =
            game->symbols && Symbols::isValidNumber(symbol) ? game->symbols->definitionForSymbol(symbol) : std::string();
        meaning->setText(definition.empty() ? std::string("?") : definition, gui::TEXT_WRAP);
    }

    // isNew is filled in by the sprite lookup above, so this must stay after it. The message does
    // not depend on a sound manager.
    if (isNew) {
        game->mapNotices()->showInfoMessage(translate("new_symbol_discovered_msg"), examine::kDiscoveryMessageDelay);
        if (SoundManager* sound = game->soundManager) {
            sound->playSound(SOUND_NEW_SYMBOL, SOUND_BANK_EFFECTS);
            sound->fadeTo(examine::kDiscoveryMusicLevel, examine::kDiscoveryMusicSeconds);
        }
    }

    // Centred across the bottom edge: at scale 2 in a 200 by 100 window the button spans x 20 to
    // 180 and y 74 to 110, 10 pixels past the edge.
    const int s = scaleFactor();
    const int closeId = hash("xExWnd");
    window->addWidget(windows->createButton(translate("close_button"),
                                        sf::IntRect(window->width / 2 - 40 * s, window->height - 13 * s, 80 * s, 18 * s),
                                        closeId, FONT_BOLD1_B));
    // Button and binding share closeId, so change both together.
    windows->addBinding(BINDING_CLOSE, window, closeId);
}

} // namespace game
