/*
 * A label keeps either plain text or attributed text, never both. content() turns whichever is set
 * into one attributed string, styling plain text with the label's font and colour, and both sizing
 * and font fitting measure that string.
 */
#include "platform/ui/view/Label.h"

#include <algorithm>
#include <limits>

namespace halvoran::ui {

Label::Label() {
  setDefaults();
}

Label::Label(Rect frame) : View(frame) {
  setDefaults();
}

void Label::setDefaults() {
  setIsAccessibilityElement(true);
  setAccessibilityTraits(accessibilityTraitStaticText);
  setUserInteractionEnabled(false);
}

std::optional<std::string> Label::text() const {
  return attributed_ ? std::optional(attributed_->string()) : text_;
}

void Label::setText(std::optional<std::string> text) {
  attributed_.reset();
  text_ = std::move(text);
}

std::optional<AttributedString> Label::attributedText() const {
  if (attributed_) return attributed_;
  if (!text_) return std::nullopt;
  return content();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  text_.reset();
  attributed_ = std::move(text);
}

AttributedString Label::content() const {
  if (attributed_) return *attributed_;
  TextAttributes base;
  base.font = font_;
  base.foregroundColor = textColor_;
  return AttributedString(text_.value_or(""), base);
}

Size Label::sizeThatFits(Size size) const {
  // The text wraps only when more than one line (or 0, unlimited) is allowed and the width is
  // positive; otherwise it is measured on one unbounded line.
  const bool wraps = numberOfLines_ != 1 && size.width > 0;
  const CGFloat width = wraps ? size.width : std::numeric_limits<CGFloat>::infinity();
  Size fit = content().boundingSize(width);
  if (numberOfLines_ > 0) {
    fit.height = std::min(fit.height, font_.lineHeight() * numberOfLines_);
  }
  return fit;
}

Font Label::fittedFont(CGFloat width) const {
  if (!adjustsFontSize_ || numberOfLines_ != 1 || width <= 0) return font_;
  const CGFloat natural = content().boundingSize(std::numeric_limits<CGFloat>::infinity()).width;
  if (natural <= width) return font_;
  // Scales down to the ratio that fits, but not below minimumScaleFactor clamped to 0…1. With
  // natural width 200, width 150 and factor 0.5, the scale is 0.75; with factor 0.8 it is 0.8,
  // which is still too wide.
  const CGFloat scale = std::max(width / natural, std::clamp<CGFloat>(minimumScaleFactor_, 0, 1));
  return font_.withSize(font_.pointSize() * scale);
}

Size Label::intrinsicContentSize() const {
  // Our own measure: a subclass's sizeThatFits does not change the intrinsic size.
  return Label::sizeThatFits({0, 0});
}

}  // namespace halvoran::ui
