#pragma once
// What the files that build the HUD share: the positions of the interface images they draw
// (SpriteIds.h) and two measurements of placed widgets.
#include "core/media/SpriteIds.h"
#include "gui/text/Text.h"
#include "gui/Widget.h"

namespace game {

// The width of a text's first line as drawn, 0 when it has none.
inline int firstLineWidth(const gui::Text* text) {
    return text && text->getLineCount() > 0 ? text->getLineSize(0).x : 0;
}

// Where a widget's top edge lies in its parent.
inline int topOf(const gui::Widget* widget) { return widget->y + widget->offsetY; }

} // namespace game
