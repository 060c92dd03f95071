#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

enum class TextAlignment { left, center, right, justified, natural };
enum class LineBreakMode {
  byWordWrapping,
  byCharWrapping,
  byClipping,
  byTruncatingHead,
  byTruncatingTail,
  byTruncatingMiddle
};
enum class UnderlineStyle { none, single, thick, double_ };

struct ParagraphStyle {
  TextAlignment alignment = TextAlignment::natural;
  CGFloat lineSpacing = 0;
  CGFloat paragraphSpacing = 0;
  CGFloat paragraphSpacingBefore = 0;
  LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
  friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// The attributes of a run of text. An absent field is an absent key.
struct TextAttributes {
  std::optional<Font> font;
  std::optional<Color> foregroundColor;
  // Painted behind the glyphs of the run.
  std::optional<Color> backgroundColor;
  std::optional<UnderlineStyle> underlineStyle;
  std::optional<Color> underlineColor;
  std::optional<ParagraphStyle> paragraphStyle;
  std::optional<std::string> link;
  std::optional<CGFloat> kern;
  std::optional<Color> strokeColor;
  std::optional<CGFloat> strokeWidth;

  // Keys present in `other` replace ours.
  TextAttributes merged(const TextAttributes& other) const;
  bool isEmpty() const { return *this == TextAttributes{}; }
  friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// Text with attributes over UTF-16 ranges. A value: copies are independent.
class AttributedString {
 public:
  struct Run {
    Range16 range;
    TextAttributes attributes;
    friend bool operator==(const Run&, const Run&) = default;
  };

  AttributedString() = default;
  explicit AttributedString(std::string text, TextAttributes attributes = {});

  const std::string& string() const { return text_; }
  // In UTF-16 units.
  std::size_t length() const { return length_; }

  void append(const AttributedString& other);
  // Adds keys over `range`; false (and no change) when the range leaves the text or splits a
  // surrogate pair.
  bool addAttributes(const TextAttributes& attributes, Range16 range);
  // Replaces every key over `range`; false as above.
  bool setAttributes(const TextAttributes& attributes, Range16 range);
  // Adds each change's keys over its range, in one pass over the text and the runs however many
  // changes there are. False (and no change) when the ranges are out of text order or overlap,
  // or one leaves the text or splits a surrogate pair.
  struct Addition {
    Range16 range;
    TextAttributes attributes;
  };
  bool addAttributesInOrder(const std::vector<Addition>& changes);
  // The attributes at UTF-16 index `index` and, when asked, the whole run that carries them.
  // Nothing past the end.
  std::optional<TextAttributes> attributes(std::size_t index,
                                           Range16* effectiveRange = nullptr) const;
  // The range of the first occurrence of `needle`; `location` is Range16::notFound when absent.
  Range16 rangeOf(std::string_view needle) const;
  // Maximal runs of equal attributes, in order, covering the whole text.
  std::vector<Run> runs() const;

  // Size of the text laid out in lines no wider than `maxWidth` (a line breaks before the
  // character that would pass it, and at every newline),
  // with the fonts of the runs (17-point system font where none is set).
  Size boundingSize(CGFloat maxWidth) const;

  friend bool operator==(const AttributedString&, const AttributedString&) = default;

 private:
  bool isValidRange(Range16 range) const;
  bool areValidInOrder(const std::vector<Addition>& changes) const;
  template <class Change>
  void changeRange(Range16 range, Change change);
  void splitAt(std::size_t index);
  void coalesce();

  std::string text_;
  std::size_t length_ = 0;
  std::vector<Run> runs_;
};

}  // namespace halvoran::ui
