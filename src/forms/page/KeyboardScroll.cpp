#include "forms/page/KeyboardScroll.h"

namespace halvoran::forms {
namespace {

// Room kept between the field's bottom and the keyboard.
constexpr ui::CGFloat kKeyboardMargin = 30;

}  // namespace

std::optional<KeyboardScroll> scrollForKeyboard(const std::optional<ui::Rect>& activeFieldFrame,
                                                ui::Rect viewFrame, ui::CGFloat contentOffsetY,
                                                ui::Rect keyboardFrame) {
  if (!activeFieldFrame) return std::nullopt;
  const ui::CGFloat visible =
      viewFrame.height() + contentOffsetY - (keyboardFrame.height() + kKeyboardMargin);
  const ui::Rect shown(viewFrame.origin, {viewFrame.width(), visible});
  const ui::CGFloat bottom = activeFieldFrame->maxY();
  if (shown.contains({0, bottom})) return std::nullopt;
  return KeyboardScroll{contentOffsetY, bottom - visible};
}

std::optional<ui::CGFloat> scrollBackAfterKeyboard(const KeyboardScroll& scroll) {
  if (scroll.scrollDistance == 0) return std::nullopt;
  return scroll.scrollOffset;
}

}  // namespace halvoran::forms
