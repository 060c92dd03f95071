/*
 * Computes how far a form page scrolls to lift the active field above the keyboard, and where it
 * returns afterwards. The builder keeps the KeyboardScroll from a show and passes it back when the
 * keyboard hides.
 */
#include "forms/page/KeyboardScroll.h"

namespace halvoran::forms {
namespace {

// Room kept between the field's bottom and the keyboard.
constexpr ui::CGFloat kKeyboardMargin = 30;
// Room kept above the keyboard under the modal's card.
constexpr ui::CGFloat kModalKeyboardMargin = 50;

}  // namespace

std::optional<KeyboardScroll> scrollForKeyboard(const std::optional<ui::Rect>& activeFieldFrame,
                                                ui::Rect viewFrame, ui::CGFloat contentOffsetY,
                                                ui::Rect keyboardFrame) {
  if (!activeFieldFrame) return std::nullopt;
  // Example: a view height of 800, an offset of 0 and a keyboard height of 300 give 800 + 0 - 330
  // = 470 visible. A field ending at 600 lies outside, so the distance is 130.
  const ui::CGFloat visible =
      viewFrame.height() + contentOffsetY - (keyboardFrame.height() + kKeyboardMargin);
  const ui::Rect shown(viewFrame.origin, {viewFrame.width(), visible});
  const ui::CGFloat bottom = activeFieldFrame->maxY();
  if (shown.contains({0, bottom})) return std::nullopt;
  return KeyboardScroll{contentOffsetY, bottom - visible};
}

std::optional<KeyboardScroll> modalScrollForKeyboard(
    const std::optional<ui::Rect>& activeFieldFrame, ui::Rect contentFrame, ui::CGFloat viewHeight,
    ui::CGFloat contentOffsetY, ui::Rect keyboardFrame, bool compactPhone) {
  if (!activeFieldFrame) return std::nullopt;
  const ui::CGFloat gap = viewHeight - contentFrame.height();
  // Only the part of the keyboard's height beyond half the gap around the card counts as covering
  // it.
  const ui::CGFloat overlap = keyboardFrame.height() - gap / 2;
  const ui::CGFloat visible =
      contentFrame.height() + contentOffsetY - (overlap + kModalKeyboardMargin);
  const ui::Rect shown(contentFrame.origin, {contentFrame.width(), visible});
  const ui::CGFloat bottom = activeFieldFrame->maxY();
  if (shown.contains({0, bottom}) && !compactPhone) return std::nullopt;
  return KeyboardScroll{contentOffsetY, bottom - visible};
}

std::optional<ui::CGFloat> scrollBackAfterKeyboard(const KeyboardScroll& scroll) {
  // A zero distance means nothing moved, which also covers a default value after a reset.
  if (scroll.scrollDistance == 0) return std::nullopt;
  return scroll.scrollOffset;
}

}  // namespace halvoran::forms
