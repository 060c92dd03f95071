/*
 * Keeps styled text as UTF-8 bytes plus an ordered list of spans measured in UTF-16 units. Each
 * span holds an index into a table of distinct attribute sets, interned through a hash multimap,
 * so equal attributes share one index. An edit splits spans at the range ends and rewrites each
 * affected set once. coalesce then merges neighbouring spans with the same index and drops sets no
 * span uses, renumbering the rest. Spans therefore stay maximal, which append and operator== rely
 * on. Ranges must fall on code-point boundaries before any change is made.
 */
#include "platform/ui/values/AttributedString.h"

#include <algorithm>
#include <functional>

#include "platform/ui/values/Utf16.h"

namespace halvoran::ui {
namespace {

template <class T>
void take(std::optional<T>& into, const std::optional<T>& from) {
  // An unset attribute in `from` leaves the value already in `into`.
  if (from) into = from;
}

// Hashes what tells attribute sets apart; equal sets hash alike.
class Hasher {
 public:
  template <class T>
  Hasher& add(const T& value) {
    // Mixes each value's std::hash into the running seed, so the order of adds changes the result.
    seed_ ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed_ << 6) + (seed_ >> 2);
    return *this;
  }
  template <class T>
  Hasher& add(const std::optional<T>& value) {
    // The presence flag goes in first, so an empty optional hashes apart from one holding a value.
    add(value.has_value());
    if (value) add(*value);
    return *this;
  }
  Hasher& add(const Color& color) { return add(color.hash()); }
  Hasher& add(const Font& font) {
    return add(font.fontName()).add(font.pointSize()).add(font.weight()).add(font.isItalic());
  }
  // Hashes only alignment, line spacing and line break mode; styles differing elsewhere hash
  // alike, but intern's == comparison still keeps them apart.
  Hasher& add(const ParagraphStyle& style) {
    return add(style.alignment).add(style.lineSpacing).add(style.lineBreakMode);
  }
  std::size_t value() const { return seed_; }

 private:
  std::size_t seed_ = 0;
};

std::size_t hashOf(const TextAttributes& a) {
  // A collision is harmless, since intern compares whole sets before reusing an index.
  return Hasher()
      .add(a.font)
      .add(a.foregroundColor)
      .add(a.backgroundColor)
      .add(a.underlineStyle)
      .add(a.underlineColor)
      .add(a.paragraphStyle)
      .add(a.link)
      .add(a.kern)
      .add(a.strokeColor)
      .add(a.strokeWidth)
      .value();
}

}  // namespace

// Fields that `other` sets win. For example, this {font A, red} merged with other {blue} gives
// {font A, blue}.
TextAttributes TextAttributes::merged(const TextAttributes& other) const {
  TextAttributes out = *this;
  take(out.font, other.font);
  take(out.foregroundColor, other.foregroundColor);
  take(out.backgroundColor, other.backgroundColor);
  take(out.underlineStyle, other.underlineStyle);
  take(out.underlineColor, other.underlineColor);
  take(out.paragraphStyle, other.paragraphStyle);
  take(out.link, other.link);
  take(out.kern, other.kern);
  take(out.strokeColor, other.strokeColor);
  take(out.strokeWidth, other.strokeWidth);
  return out;
}

AttributedString::AttributeSets::Index AttributedString::AttributeSets::intern(
    const TextAttributes& attributes) {
  const std::size_t hash = hashOf(attributes);
  // Only entries in the same hash bucket are compared in full.
  const auto [first, last] = byHash_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    if (entries_[it->second].attributes == attributes) return it->second;
  }
  // A new set always goes at the end, so the indices spans already hold stay valid.
  const auto index = static_cast<Index>(entries_.size());
  entries_.push_back({attributes, hash});
  byHash_.emplace(hash, index);
  return index;
}

std::vector<AttributedString::AttributeSets::Index> AttributedString::AttributeSets::keepOnly(
    const std::vector<bool>& used) {
  // Maps old index to new. Unused entries map to 0 and must no longer be referenced; for used
  // {true, false, true} it gives {0, 0, 1}.
  std::vector<Index> renumbered(entries_.size(), 0);
  std::vector<Entry> kept;
  // The hash index is rebuilt because every kept entry may move to a new position.
  byHash_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!used[i]) continue;
    renumbered[i] = static_cast<Index>(kept.size());
    byHash_.emplace(entries_[i].hash, renumbered[i]);
    kept.push_back(std::move(entries_[i]));
  }
  entries_ = std::move(kept);
  return renumbered;
}

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(utf16Length(text_)) {
  // Empty text gets no span and interns no set.
  if (length_ > 0) spans_.push_back({{0, length_}, sets_.intern(attributes)});
}

// Both run lists are already maximal, so only the seam can join: an append costs the length of
// `other`, never of the text so far.
void AttributedString::append(const AttributedString& other) {
  // Self-append works on a copy, since the loops below read other.spans_ while pushing onto
  // spans_.
  if (&other == this) {
    const AttributedString copy = other;
    append(copy);
    return;
  }
  // Translates each of other's set indices into this text's table, interning any set not yet
  // present.
  std::vector<AttributeSets::Index> ours(other.sets_.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    ours[i] = sets_.intern(other.sets_.at(static_cast<AttributeSets::Index>(i)));
  }
  auto span = other.spans_.begin();
  // Only other's first span can join our last span.
  if (span != other.spans_.end() && !spans_.empty() && spans_.back().set == ours[span->set]) {
    spans_.back().range.length += span->range.length;
    ++span;
  }
  for (; span != other.spans_.end(); ++span) {
    // Shifted by our old length, so length_ must grow only after this loop.
    spans_.push_back({{span->range.location + length_, span->range.length}, ours[span->set]});
  }
  text_ += other.text_;
  length_ += other.length_;
}

bool AttributedString::isValidRange(Range16 range) const {
  // Written as a subtraction so location plus length cannot overflow.
  if (range.location > length_ || range.length > length_ - range.location) return false;
  // Both ends must also convert to a byte offset in the text.
  return utf8Offset(text_, range.location) && utf8Offset(text_, range.end());
}

std::vector<AttributedString::Span>::const_iterator AttributedString::spanAfter(
    std::size_t index) const {
  // Binary search for the first span ending after index. With spans [0,5) and [5,9), index 5 gives
  // the second span.
  return std::partition_point(spans_.begin(), spans_.end(),
                              [&](const Span& span) { return span.range.end() <= index; });
}

void AttributedString::splitAt(std::size_t index) {
  const auto at = spanAfter(index);
  // Nothing to split when index is past the last span or already a span start.
  if (at == spans_.end() || index <= at->range.location) return;
  // For example, splitting [2,10) at 6 gives [2,6) and [6,10), both with the same set.
  const Span tail{{index, at->range.end() - index}, at->set};
  const auto head = spans_.begin() + (at - spans_.cbegin());
  head->range.length = index - head->range.location;
  spans_.insert(head + 1, tail);
}

// Each distinct set in the range is changed once, however many runs carry it.
template <class Change>
void AttributedString::changeRange(Range16 range, Change change) {
  // After both splits, every span lies wholly inside or wholly outside the range.
  splitAt(range.location);
  splitAt(range.end());
  // Maps each old set to its changed, interned set, so repeated runs reuse the first result.
  std::unordered_map<AttributeSets::Index, AttributeSets::Index> changed;
  for (Span& span : spans_) {
    if (span.range.location < range.location || span.range.end() > range.end()) continue;
    auto found = changed.find(span.set);
    if (found == changed.end()) {
      const TextAttributes after = change(sets_.at(span.set));
      found = changed.emplace(span.set, sets_.intern(after)).first;
    }
    span.set = found->second;
  }
  // Merges spans the change made equal and drops sets no span uses.
  coalesce();
}

bool AttributedString::addAttributes(const TextAttributes& attributes, Range16 range) {
  if (!isValidRange(range)) return false;
  changeRange(range, [&](const TextAttributes& a) { return a.merged(attributes); });
  return true;
}

bool AttributedString::setAttributes(const TextAttributes& attributes, Range16 range) {
  if (!isValidRange(range)) return false;
  changeRange(range, [&](const TextAttributes&) { return attributes; });
  return true;
}
// Changes must be in order and must not overlap: each starts at or after the previous end, so one
// forward walk can check every boundary.
bool AttributedString::areValidInOrder(const std::vector<Addition>& changes) const {
  // The boundaries rise through the text, so one walk over its code points checks them all.
  std::size_t pos = 0;
  std::size_t units = 0;
  // Advances a shared cursor by whole code points, so a position inside a code point is overshot
  // and fails.
  const auto isBoundary = [&](std::size_t at) {
    while (units < at && pos < text_.size()) units += utf16Length(decodeUtf8(text_, pos));
    return units == at;
  };
  std::size_t last = 0;
  for (const auto& change : changes) {
    const auto range = change.range;
    if (range.location < last || range.location > length_ ||
        range.length > length_ - range.location) {
      return false;
    }
    if (!isBoundary(range.location) || !isBoundary(range.end())) return false;
    last = range.end();
  }
  return true;
}

bool AttributedString::addAttributesInOrder(const std::vector<Addition>& changes) {
  // Rebuilds the span list in one pass. For span [0,10) S and change [3,5), the result is [0,3) S,
  // [3,5) S merged, [5,10) S.
  if (!areValidInOrder(changes)) return false;
  std::vector<Span> out;
  out.reserve(spans_.size() + 2 * changes.size());
  auto change = changes.begin();
  for (const Span& span : spans_) {
    for (std::size_t at = span.range.location; at < span.range.end();) {
      while (change != changes.end() && change->range.end() <= at) ++change;
      // The current change covers `at` once it has started; otherwise its start is the next cut.
      const bool inside = change != changes.end() && change->range.location <= at;
      std::size_t end = span.range.end();
      if (change != changes.end()) {
        end = std::min(end, inside ? change->range.end() : change->range.location);
      }
      const auto set =
          inside ? sets_.intern(sets_.at(span.set).merged(change->attributes)) : span.set;
      out.push_back({{at, end - at}, set});
      at = end;
    }
  }
  spans_ = std::move(out);
  coalesce();
  return true;
}

void AttributedString::coalesce() {
  std::vector<Span> out;
  out.reserve(spans_.size());
  for (const Span& span : spans_) {
    // Empty spans are dropped; equal neighbouring indices mean equal attributes, thanks to
    // interning.
    if (span.range.length == 0) continue;
    if (!out.empty() && out.back().set == span.set) {
      out.back().range.length += span.range.length;
    } else {
      out.push_back(span);
    }
  }
  spans_ = std::move(out);
  dropUnusedSets();
}

// A change may leave sets that no run carries any more; they go, so that a text never holds
// more sets than runs.
void AttributedString::dropUnusedSets() {
  std::vector<bool> used(sets_.size(), false);
  std::size_t count = 0;
  for (const Span& span : spans_) {
    if (!used[span.set]) ++count;
    used[span.set] = true;
  }
  // Skips renumbering when every set is still used.
  if (count == sets_.size()) return;
  const auto renumbered = sets_.keepOnly(used);
  for (Span& span : spans_) span.set = renumbered[span.set];
}

std::optional<TextAttributes> AttributedString::attributes(std::size_t index,
                                                           Range16* effectiveRange) const {
  const auto span = spanAfter(index);
  // Nothing for an index at or past the end; effectiveRange gets the whole run.
  if (span == spans_.end() || !span->range.contains(index)) return std::nullopt;
  if (effectiveRange) *effectiveRange = span->range;
  return sets_.at(span->set);
}

Range16 AttributedString::rangeOf(std::string_view needle) const {
  // An empty needle is reported as not found. Otherwise the byte position found is converted to
  // UTF-16 units.
  const auto at = needle.empty() ? std::string::npos : text_.find(needle);
  if (at == std::string::npos) return {Range16::notFound, 0};
  const std::string_view text(text_);
  return {utf16Length(text.substr(0, at)), utf16Length(needle)};
}

std::vector<AttributedString::Run> AttributedString::runs() const {
  std::vector<Run> out;
  out.reserve(spans_.size());
  forEachRun([&](Range16 range, const TextAttributes& attributes) {
    out.push_back({range, attributes});
  });
  return out;
}

// Sets are compared by their hashes first: two texts of many runs compare at the cost of their
// ranges.
bool operator==(const AttributedString& a, const AttributedString& b) {
  // Since spans are maximal, equal texts always have equal span lists, so a count mismatch decides
  // at once.
  if (a.text_ != b.text_ || a.spans_.size() != b.spans_.size()) return false;
  for (std::size_t i = 0; i < a.spans_.size(); ++i) {
    const auto& x = a.spans_[i];
    const auto& y = b.spans_[i];
    // Indices differ between texts, so sets are compared by value, with the cheap hash check
    // first.
    if (x.range != y.range || a.sets_.hashAt(x.set) != b.sets_.hashAt(y.set) ||
        a.sets_.at(x.set) != b.sets_.at(y.set)) {
      return false;
    }
  }
  return true;
}

// One walk over the text beside the runs: the font of each character is that of the run the walk
// is in, never looked up.
Size AttributedString::boundingSize(CGFloat maxWidth) const {
  // Runs without a font are measured with the 17-point system font.
  const Font fallback = Font::systemFont(17);
  CGFloat widest = 0, lineWidth = 0, height = 0, lineHeight = 0;
  const auto newLine = [&] {
    widest = std::max(widest, lineWidth);
    height += lineHeight;
    lineWidth = 0;
    lineHeight = 0;
  };
  std::size_t pos = 0;
  forEachRun([&](Range16 range, const TextAttributes& attrs) {
    const Font& font = attrs.font ? *attrs.font : fallback;
    const CGFloat kern = attrs.kern.value_or(0);
    // pos walks the UTF-8 bytes in step with unit, which counts UTF-16 units.
    for (std::size_t unit = range.location; unit < range.end() && pos < text_.size();) {
      const std::size_t start = pos;
      const char32_t cp = decodeUtf8(text_, pos);
      unit += utf16Length(cp);
      // A newline closes the line at least as tall as this run's font.
      if (cp == U'\n') {
        lineHeight = std::max(lineHeight, font.lineHeight());
        newLine();
        continue;
      }
      const CGFloat w = font.advance(std::string_view(text_).substr(start, pos - start)) + kern;
      // A character that moves to the next line counts only there.
      if (lineWidth + w > maxWidth && lineWidth > 0) newLine();
      lineHeight = std::max(lineHeight, font.lineHeight());
      lineWidth += w;
    }
  });
  // Counts the last line unless a trailing newline already closed it.
  if (lineWidth > 0 || lineHeight > 0) newLine();
  return {widest, height};
}

}  // namespace halvoran::ui
