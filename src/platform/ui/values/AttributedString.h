#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

  // Calls `visit(range, attributes)` for each run, in order, without copying its attributes.
  template <class Visit>
  void forEachRun(Visit&& visit) const {
    for (const Span& span : spans_) visit(span.range, sets_.at(span.set));
  }

  friend bool operator==(const AttributedString& a, const AttributedString& b);

 private:
  // The distinct attribute sets of one text, each held once however many runs carry it, so that
  // a run costs a range and an index.
  class AttributeSets {
   public:
    using Index = std::uint32_t;
    // The index of a set equal to `attributes`, added when there is none.
    Index intern(const TextAttributes& attributes);
    const TextAttributes& at(Index index) const { return entries_[index].attributes; }
    std::size_t hashAt(Index index) const { return entries_[index].hash; }
    std::size_t size() const { return entries_.size(); }
    // Keeps the sets `used` marks, in order; returns each old index's new one.
    std::vector<Index> keepOnly(const std::vector<bool>& used);

   private:
    struct Entry {
      TextAttributes attributes;
      std::size_t hash = 0;
    };
    std::vector<Entry> entries_;
    std::unordered_multimap<std::size_t, Index> byHash_;
  };

  struct Span {
    Range16 range;
    AttributeSets::Index set = 0;
  };

  bool isValidRange(Range16 range) const;
  bool areValidInOrder(const std::vector<Addition>& changes) const;
  template <class Change>
  void changeRange(Range16 range, Change change);
  // The first run that ends after `index`.
  std::vector<Span>::const_iterator spanAfter(std::size_t index) const;
  void splitAt(std::size_t index);
  void coalesce();
  void dropUnusedSets();

  std::string text_;
  std::size_t length_ = 0;
  std::vector<Span> spans_;
  AttributeSets sets_;
};

}  // namespace halvoran::ui
