#pragma once
// Small helpers shared by the harbour's files (schedule, shipwright, docks, menu).
#include <string>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "gui/Widget.h"
#include "map/MapHost.h"
#include "ui/WindowKit.h"

namespace game::harbour {

constexpr float kInfoDelay = 0.16f;
constexpr int kTownRootIndex = 2;

inline SpriteRecord* groupSprite(const Game* game, int group, int index) {
    if (!game || !game->spriteManager) return nullptr;
    const std::vector<SpriteRecord*>& sprites = game->spriteManager->groupSprites(group);
    if (index < 0 || index >= int(sprites.size())) return nullptr;
    return sprites[size_t(index)];
}
inline SpriteRecord* townSprite(const Game* game, int index) { return groupSprite(game, SPRITES_TOWN, index); }
inline SpriteRecord* guiSprite(const Game* game, int index) { return groupSprite(game, SPRITES_GUI, index); }

// The current state's root, where the town's windows live.
inline gui::Widget* stateRoot(const Game* game) { return game && game->windows() ? game->windows()->getRootWidget(-1) : nullptr; }
// A window among the root's direct children that is not already on its way out.
inline gui::Widget* openWindow(const Game* game, const char* name) {
    gui::Widget* root = stateRoot(game);
    if (!root) return nullptr;
    const int32_t id = hash(name);
    for (auto it = root->children.rbegin(); it != root->children.rend(); ++it)
        if (*it && (*it)->id == id && !(*it)->pendingRemoval) return *it;
    return nullptr;
}
inline gui::Widget* child(gui::Widget* parent, const char* name, bool deep = false) {
    return parent ? parent->getWidgetWithID(hash(name), deep) : nullptr;
}
inline void show(gui::Widget* widget, bool visible) {
    if (widget) widget->setIsVisible(visible);
}
inline void info(const Game* game, const std::string& key) {
    if (game && game->mapNotices()) game->mapNotices()->showInfoMessage(translate(key), kInfoDelay);
}

} // namespace game::harbour
