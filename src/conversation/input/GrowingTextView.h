#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/TextView.h"

namespace halvoran::conversation {

// The message field of the input bar: a text view that grows with its text, line by line, up to
// `maxHeight` and scrolls beyond it, and drops the blanks around its text when editing ends. It
// draws no placeholder of its own; the placeholder fields are kept for its owner.
class GrowingTextView : public ui::TextView {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kMaxInputLines = 5;
  static constexpr ui::CGFloat kMaxInputLinesRegular = 8;
  static constexpr ui::CGFloat kIntrinsicHeight = 30;
  // The smallest height that `maxHeight` leaves for the lines.
  static constexpr ui::CGFloat kMinLinesHeight = 30;
  static constexpr ui::EdgeInsets kTextInset{9, 8, 9, 8};

  explicit GrowingTextView(Tag);
  // Takes 8 lines before it scrolls when made in a regular vertical size class, else 5. Hears
  // the end of its own editing until it is released.
  static std::shared_ptr<GrowingTextView> make();
  ~GrowingTextView() override;

  ui::CGFloat maxInputLines() const { return maxInputLines_; }
  void setMaxInputLines(ui::CGFloat lines) { maxInputLines_ = lines; }
  // 0: no bound.
  ui::CGFloat minHeight() const { return minHeight_; }
  void setMinHeight(ui::CGFloat height) { minHeight_ = height; }
  ui::CGFloat maxHeight() const { return maxHeight_; }
  void setMaxHeight(ui::CGFloat height) { maxHeight_ = height; }
  bool trimWhiteSpaceWhenEndEditing() const { return trimWhenEndEditing_; }
  void setTrimWhiteSpaceWhenEndEditing(bool on) { trimWhenEndEditing_ = on; }
  const std::optional<std::string>& placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<std::string> text) { placeholder_ = std::move(text); }
  const ui::Color& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(ui::Color color) { placeholderColor_ = std::move(color); }
  const std::optional<ui::AttributedString>& attributedPlaceholder() const {
    return attributedPlaceholder_;
  }
  void setAttributedPlaceholder(std::optional<ui::AttributedString> text) {
    attributedPlaceholder_ = std::move(text);
  }
  // The constraint that holds the view's height; none before the first layout pass.
  const ui::ConstraintPtr& heightConstraint() const { return heightConstraint_; }

  // Marks the view for redisplay too.
  void setText(std::string text) override;
  // Recomputes `maxHeight` for the new font.
  void setFont(std::optional<ui::Font> font) override;
  // maxHeight = the larger of 30 and maxInputLines line heights, plus the top and bottom insets;
  // then the height is worked out afresh at once.
  void updateMaxHeight();

  // No intrinsic width; 30 points high.
  ui::Size intrinsicContentSize() const override;
  // Fits the height to the text within the bounds, unless neither changed since the last pass.
  void layoutSubviews() override;
  // How many passes have measured the text; for tests.
  std::size_t fittingPasses() const { return fittingPasses_; }

 private:
  void observeEndOfEditing();
  void textDidEndEditing();
  ui::CGFloat fittedHeight();
  void adoptHeightConstraint(ui::CGFloat height);
  // To the end of the text while it is edited, else to its start.
  void scrollAfterHeightChange();

  ui::ConstraintPtr heightConstraint_;
  ui::CGFloat maxInputLines_ = kMaxInputLines;
  bool trimWhenEndEditing_ = true;
  ui::CGFloat minHeight_ = 0;
  ui::CGFloat maxHeight_ = 0;
  std::optional<std::string> placeholder_;
  ui::Color placeholderColor_ = ui::Color::white(0.8, 1);
  std::optional<ui::AttributedString> attributedPlaceholder_;
  std::string oldText_;
  ui::Size oldSize_;
  bool shouldScrollAfterHeightChanged_ = false;
  std::size_t fittingPasses_ = 0;
};

}  // namespace halvoran::conversation
