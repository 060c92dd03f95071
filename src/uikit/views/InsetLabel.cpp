/*
 * Shrinks the drawing rectangle by the insets and grows every reported size by them, so layout
 * reserves the text's space plus the insets.
 */
#include "uikit/views/InsetLabel.h"

namespace halvoran::uikit {

void InsetLabel::drawText(ui::Rect rect) {
  // Width 100 with left 8 and right 4 draws the text in 88 points, starting at x + 8.
  ui::Label::drawText({rect.origin.x + insets_.left, rect.origin.y + insets_.top,
                       rect.width() - (insets_.left + insets_.right),
                       rect.height() - (insets_.top + insets_.bottom)});
}

ui::Size InsetLabel::sizeThatFits(ui::Size size) const {
  return padded(ui::Label::sizeThatFits(size));
}

ui::Size InsetLabel::intrinsicContentSize() const {
  return padded(ui::Label::intrinsicContentSize());
}

ui::Size InsetLabel::padded(ui::Size size) const {
  return {size.width + insets_.left + insets_.right, size.height + insets_.top + insets_.bottom};
}

}  // namespace halvoran::uikit
