#pragma once
// Small helpers shared by the harbour's files (schedule, shipwright, docks, menu).
#include <string>

#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "gui/Widget.h"
#include "map/MapHost.h"
#include "towns/TownHost.h"
#include "ui/WindowKit.h"

namespace game::harbour {

constexpr float kInfoDelay = 0.16f;
constexpr int kTownRootIndex = 2;

inline SpriteRecord* groupSprite(TownHost* host, int group, int index) {
    if (!host || !host->townModel().sprites()) return nullptr;
    const std::vector<SpriteRecord*>& sprites = host->townModel().sprites()->groupSprites(group);
    if (index < 0 || index >= int(sprites.size())) return nullptr;
    return sprites[size_t(index)];
}
inline SpriteRecord* townSprite(TownHost* host, int index) { return groupSprite(host, SPRITES_TOWN, index); }
inline SpriteRecord* guiSprite(TownHost* host, int index) { return groupSprite(host, SPRITES_GUI, index); }

// The current state's root, where the town's windows live.
inline gui::Widget* stateRoot(TownHost* host) { return host && host->windows() ? host->windows()->getRootWidget(-1) : nullptr; }
// A window among the root's direct children that is not already on its way out.
inline gui::Widget* openWindow(TownHost* host, const char* name) {
    gui::Widget* root = stateRoot(host);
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
inline void info(TownHost* host, const std::string& key) {
    if (host && host->townModel().mapNotices()) host->townModel().mapNotices()->showInfoMessage(translate(key), kInfoDelay);
}

} // namespace game::harbour
