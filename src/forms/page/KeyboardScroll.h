#pragma once

#include <optional>

#include "platform/ui/values/Geometry.h"

namespace halvoran::forms {

// How far a form page scrolled to keep the active field above the keyboard, and from where.
struct KeyboardScroll {
  ui::CGFloat scrollOffset = 0;
  ui::CGFloat scrollDistance = 0;
  friend bool operator==(const KeyboardScroll&, const KeyboardScroll&) = default;
};

// With the keyboard about to show: the visible height is H = view height + contentOffsetY -
// (keyboard height + 30). Nothing without an active field, or when (0, bottom of the field) lies
// inside the rectangle at the view's origin, of the view's width and height H; otherwise the
// scroll from contentOffsetY by the field's bottom - H (the page scrolls to the sum). The field is
// in the page's coordinates and is compared with the view's frame as given.
std::optional<KeyboardScroll> scrollForKeyboard(const std::optional<ui::Rect>& activeFieldFrame,
                                                ui::Rect viewFrame, ui::CGFloat contentOffsetY,
                                                ui::Rect keyboardFrame);

// The centred modal's card with the keyboard about to show, after the card moved to the top: with
// C the content frame, the gap = viewHeight - C's height, the overlap = keyboard height - half the
// gap, and the visible height H = C's height + contentOffsetY - (overlap + 50). Nothing without an
// active field, or when (0, bottom of the field) lies inside the rectangle at C's origin, of C's
// width and height H, unless `compactPhone` (a phone in compact height), which always scrolls the
// field's bottom onto H, possibly backwards.
std::optional<KeyboardScroll> modalScrollForKeyboard(
    const std::optional<ui::Rect>& activeFieldFrame, ui::Rect contentFrame, ui::CGFloat viewHeight,
    ui::CGFloat contentOffsetY, ui::Rect keyboardFrame, bool compactPhone);

// With the keyboard about to hide: the offset to go back to, or nothing when nothing moved.
std::optional<ui::CGFloat> scrollBackAfterKeyboard(const KeyboardScroll& scroll);

}  // namespace halvoran::forms
