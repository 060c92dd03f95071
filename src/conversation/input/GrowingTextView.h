#pragma once

#include <memory>

#include "platform/ui/values/Color.h"
#include "platform/ui/view/TextView.h"

namespace halvoran::conversation {

// The message field of the input bar: a text view that reports one line's height and, when
// editing ends, drops the blanks around its text.
class GrowingTextView : public ui::TextView {
  struct Tag {};

 public:
  static constexpr int kMaxInputLines = 5;
  static constexpr int kMaxInputLinesRegular = 8;
  static constexpr ui::CGFloat kIntrinsicHeight = 30;
  static constexpr ui::EdgeInsets kTextInset{9, 8, 9, 8};

  explicit GrowingTextView(Tag);
  // Takes 8 lines before it scrolls when made in a regular vertical size class, else 5.
  static std::shared_ptr<GrowingTextView> make();

  int maxInputLines() const { return maxInputLines_; }
  void setMaxInputLines(int lines) { maxInputLines_ = lines; }
  // 0: no bound.
  ui::CGFloat minHeight() const { return minHeight_; }
  void setMinHeight(ui::CGFloat height) { minHeight_ = height; }
  ui::CGFloat maxHeight() const { return maxHeight_; }
  void setMaxHeight(ui::CGFloat height) { maxHeight_ = height; }
  bool trimWhiteSpaceWhenEndEditing() const { return trimWhenEndEditing_; }
  void setTrimWhiteSpaceWhenEndEditing(bool on) { trimWhenEndEditing_ = on; }
  const ui::Color& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(ui::Color color) { placeholderColor_ = std::move(color); }

  // No intrinsic width; 30 points high.
  ui::Size intrinsicContentSize() const override;

 protected:
  void didEndResponding() override;

 private:
  int maxInputLines_ = kMaxInputLines;
  ui::CGFloat minHeight_ = 0;
  ui::CGFloat maxHeight_ = 0;
  bool trimWhenEndEditing_ = true;
  ui::Color placeholderColor_ = ui::Color::white(0.8, 1);
};

}  // namespace halvoran::conversation
