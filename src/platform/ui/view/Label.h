#pragma once

#include <optional>
#include <string>

#include "platform/ui/values/AttributedString.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

enum class BaselineAdjustment { alignBaselines, alignCenters, none };

// A read-only text. Plain text and attributed text are two views of one value: setting either
// replaces the other.
class Label : public View {
 public:
  Label();
  explicit Label(Rect frame);

  std::optional<std::string> text() const;
  void setText(std::optional<std::string> text);
  // The attributed text set, or the plain text with the label's font and colour.
  std::optional<AttributedString> attributedText() const;
  void setAttributedText(std::optional<AttributedString> text);
  bool hasAttributedText() const { return attributed_.has_value(); }

  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = std::move(font); }
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color color) { textColor_ = std::move(color); }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
  // 0 means as many as needed.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines) { numberOfLines_ = lines; }
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool on) { adjustsFontSize_ = on; }
  CGFloat minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(CGFloat factor) { minimumScaleFactor_ = factor; }
  BaselineAdjustment baselineAdjustment() const { return baselineAdjustment_; }
  void setBaselineAdjustment(BaselineAdjustment a) { baselineAdjustment_ = a; }
  bool adjustsFontForContentSizeCategory() const { return adjustsForCategory_; }
  void setAdjustsFontForContentSizeCategory(bool on) { adjustsForCategory_ = on; }

  // The font the text is drawn in when `width` is all the room there is: the label's own, or, for
  // a one-line label that shrinks to fit, the largest size down to minimumScaleFactor at which
  // the text fits.
  Font fittedFont(CGFloat width) const;

  // The text's size on one line (or wrapped at `size.width`), limited to numberOfLines lines.
  Size sizeThatFits(Size size) const override;
  Size intrinsicContentSize() const override;

  // A display pass draws the text into the bounds through drawText, which subclasses may narrow;
  // the rectangle the text last went into is kept (nothing before the first pass).
  void draw(Rect rect) override { drawText(rect); }
  virtual void drawText(Rect rect) { lastTextRect_ = rect; }
  std::optional<Rect> lastTextRect() const { return lastTextRect_; }

 private:
  void setDefaults();
  AttributedString content() const;

  std::optional<std::string> text_;
  std::optional<AttributedString> attributed_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::label();
  TextAlignment alignment_ = TextAlignment::natural;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::byTruncatingTail;
  bool adjustsFontSize_ = false;
  CGFloat minimumScaleFactor_ = 0;
  BaselineAdjustment baselineAdjustment_ = BaselineAdjustment::alignBaselines;
  bool adjustsForCategory_ = false;
  std::optional<Rect> lastTextRect_;
};

}  // namespace halvoran::ui
